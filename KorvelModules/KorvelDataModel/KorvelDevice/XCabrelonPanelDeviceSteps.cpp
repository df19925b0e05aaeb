#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonPanelDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelUtility/XUtility.h"

namespace XCabrelonPanelDeviceSteps
{
    void XappendInternalError (String& message, const String& code)
    {
        message << XLiteral::XgetString (C_internalErrorLiteral) << code << "\n";
    }

    bool XrunCompile (const String& code, KorvelResultStatus& status, String& message, const std::function<bool()>& steps,
                      const std::function<void()>& release)
    {
        const int lengthBefore = message.length();
        if (steps())
            return true;

        // The project decides by the status and shows the message: a failure that left either
        // untouched would read as a compile that went well.
        status = KorvelResultStatusError;
        if (message.length() == lengthBefore)
            XappendInternalError (message, code);

        if (release != nullptr)
            release();
        return false;
    }

    bool XvalidateForSave (KorvelResultStatus&, String&)
    {
        return true;
    }

    File XgetPushFile (int64 deviceID, const String& fileName)
    {
        return XTaldorControlDevice::XgetWorkingFile (deviceID, fileName);
    }

    bool XwritePushFile (const File& pushFile, const std::function<bool (const File&)>& save,
                         const std::function<bool (const File&)>& readBack, XLiteralID saveFailedLiteral,
                         const String& deviceName, String& message)
    {
        // A leftover of an earlier push is never taken for this one's. The save makes the file
        // anew, its owner's alone from its first byte (a password may be written into it), and
        // never over a file: a rename over one would have the file system start writing the
        // working file's data to the disk, which the deletion below would then wait for.
        if (pushFile.exists())
            pushFile.deleteFile();

        const bool saved = save (pushFile);
        const bool read = saved && readBack (pushFile);
        pushFile.deleteFile();

        if (! saved)
            XappendLine (message, saveFailedLiteral, deviceName);
        else if (! read)
            XappendLine (message, C_noCompiledDataLiteral, deviceName);
        return read;
    }

    bool XwritePanelPushFile (XCabrelonPanelConfig& image, const File& pushFile, const std::function<bool (const File&)>& save,
                              const String& deviceName, String& message)
    {
        return XwritePushFile (pushFile, save,
                               [&image] (const File& file) { return XTaldorControlDevice::XloadPanelBuffer (image, file); },
                               C_cannotSavePanelLiteral, deviceName, message);
    }
}
