#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelUtility/XLiteral.h"
#include <functional>

/*  Steps that the Cabrelon panel devices (touch, PC and mini panels) and the site master take
    the same way: the message lines of their compile and push, the end of a compile (a failed one
    holds no images and always says why), the validation before a save, and the push file, which
    is the device's own panel file written for the unit and read back into the image it travels
    in.

    A push file holds the pages' passwords: it is its owner's alone from the moment it exists,
    and it lives only inside the push that made it. Message thread only. */
namespace XCabrelonPanelDeviceSteps
{
    // Message rows of the panel devices' compile and push; those the DSP processors use too are
    // theirs, and so are the lines made of them.
    using XDSPDeviceSteps::C_deviceQuoteLiteral;        // 12: "Device \""
    using XDSPDeviceSteps::C_notMappedLiteral;          // 15: "\" is NOT mapped to a physical device Yet. ..."
    using XDSPDeviceSteps::C_loadNetlistErrorLiteral;   // 67
    using XDSPDeviceSteps::C_noCompiledDataLiteral;     // 68: "Cannot obtain compiled data for Device:"
    using XDSPDeviceSteps::C_saveDesignErrorLiteral;    // 70: "Cannot save design for Device:"
    using XDSPDeviceSteps::C_internalErrorLiteral;      // 71: "Internal Error. Code="
    constexpr XLiteralID C_invalidFileLiteral = 2;      // "Invalid Project File. Cannot Open. ..."
    constexpr XLiteralID C_cannotSavePanelLiteral = 74; // "Cannot save panel configuration for Device:"
    constexpr XLiteralID C_loadRefusedPanelLiteral = 75; // "Error Loading Panel Config to Device:"

    //==============================================================================
    // Message lines.
    // The row's text, the device name and a line end.
    using XDSPDeviceSteps::XappendLine;
    // The "Device "<name>" is NOT mapped to a physical device ..." line.
    using XDSPDeviceSteps::XappendNotMapped;
    // Row 71 ("Internal Error. Code=") followed by the code and a line end.
    void XappendInternalError (String& message, const String& code);

    //==============================================================================
    // Compile and validate.
    // Runs the compile steps of a device. When they fail: status becomes 2, the message gets the
    // internal-error line of `code` unless the steps added a line of their own, and `release`
    // drops the images the compile made (nothing half-filled is kept for a push). Answers the
    // steps' result.
    bool XrunCompile (const String& code, KorvelResultStatus& status, String& message, const std::function<bool()>& steps,
                      const std::function<void()>& release);
    // The panel devices have nothing to check before a save: true, and neither the caller's
    // status nor the message is touched (a step never sets 0 over what another step reported).
    bool XvalidateForSave (KorvelResultStatus& status, String& message);

    //==============================================================================
    // Push files.
    // The push file of a unit: the mapped device ID in decimal, "temp_" and the kind's name, in
    // the system data folder.
    File XgetPushFile (int64 deviceID, const String& fileName);
    // Writes the push file anew with `save` (which writes the whole file, flushes, closes and
    // checks it, else answers false) and reads it back whole with `readBack`. The file is made
    // its owner's alone before anything is written and is deleted on every path. A failed save
    // appends the `saveFailedLiteral` line, a file not read back whole the row 68 line; false
    // then.
    bool XwritePushFile (const File& pushFile, const std::function<bool (const File&)>& save,
                         const std::function<bool (const File&)>& readBack, XLiteralID saveFailedLiteral,
                         const String& deviceName, String& message);
    // The same for a panel image: the file is read back whole into the image's panel buffer,
    // which is then hashed (XTaldorControlDevice::XloadPanelBuffer). A failed save gives the row
    // 74 line.
    bool XwritePanelPushFile (XCabrelonPanelConfig& image, const File& pushFile, const std::function<bool (const File&)>& save,
                              const String& deviceName, String& message);
}
