#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectSiteMasterContainers.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonMiniDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonPanelDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonPanelDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonSMDevice.h"
#include "KorvelDataModel/KorvelDevice/XConsoleDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

/*  The console's validation, compile and push: by its shape, the static steps of the device
    kind it imitates, on the console's own children, name, unit and images. */

namespace PanelSteps = XCabrelonPanelDeviceSteps;
namespace ConsoleSteps = XConsoleDeviceSteps;

const String XOzkConsoleDevice::C_compileErrorCode ("COM0001");
const String XOzkConsoleDevice::C_validateErrorCode ("VAL0001");
const String XOzkConsoleDevice::C_pushErrorCode ("PSH0001");

struct XOzkConsoleDevice::XPushFileKind
{
    String fileName;        // after the device ID and "temp_"
    KorvelXMLType type;     // of the file header
    String elementTag;
    bool rawRanges;         // the model writer's second flag: the controls' raw ranges
};

void XOzkConsoleDevice::xreleaseImages()
{
    images = XImages();
}

//==============================================================================
// Validation and the save's pre-processing.
bool XOzkConsoleDevice::XvalidateDeviceForSave (KorvelResultStatus& status, String& message)
{
    if (xgetCabrelonDefinition() == nullptr)
    {
        PanelSteps::XappendInternalError (message, C_validateErrorCode);
        status = KorvelResultStatusError;
        return false;
    }

    switch (xgetCompileType())
    {
        case ConsoleSteps::C_compileTypeDSP:            return XCabrelonDSPDevice::XgenericValidateDeviceForSave (this, XgetAllChildrenArray(), status, message);
        case ConsoleSteps::C_compileTypeTouch:          return XCabrelonTouchDevice::XgenericValidateDeviceForSave (status, message);
        case ConsoleSteps::C_compileTypeMini:           return XCabrelonMiniDevice::XgenericValidateDeviceForSave (status, message);
        case ConsoleSteps::C_compileTypePC:             return XCabrelonPCDevice::XgenericValidateDeviceForSave (status, message);
        case ConsoleSteps::C_compileTypeSiteManager:    return XCabrelonSMDevice::XgenericValidateDeviceForSave (status, message);
        case ConsoleSteps::C_compileTypeTaldorControl:
        {
            // The controller's step reports its success as status 0; the project's status must
            // keep what an earlier device's step reported.
            KorvelResultStatus own = status;
            const bool valid = XTaldorControlDevice::XgenericValidateDeviceForSave (own, message);
            if (own != KorvelResultStatusOK)
                status = own;
            return valid;
        }
        default:                          return true;
    }
}

void XOzkConsoleDevice::XsaveDevicePreProcessing (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                                  XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes)
{
    // The saved file carries the controls' current bindings; what the compile says is for a
    // compile before going online, not for a save.
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    auto& children = XgetAllChildrenArray();

    switch (xgetCompileType())
    {
        case ConsoleSteps::C_compileTypeTouch:
            XCabrelonTouchDevice::XgenericCompileTouchDevice (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, children, status, message);
            break;
        case ConsoleSteps::C_compileTypePC:
            XCabrelonPCDevice::XgenericCompileTouchDevice (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, children, status, message);
            break;
        case ConsoleSteps::C_compileTypeTaldorControl:
            XTaldorControlDevice::XgenericCompileTaldorControlDevice (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, children,
                                                                      status, message);
            break;
        default:
            break;
    }
}

//==============================================================================
// Compile.
bool XOzkConsoleDevice::XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                        XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes, bool& mapped,
                                        String& physicalDeviceName, bool& online, KorvelDSPNetlistModifiedType& modifiedType,
                                        String& message, KorvelResultStatus& status)
{
    const String name = XgetComponentName();
    auto* unit = xgetMappedPhysicalDevice();
    const auto deviceID = (uint64) XgetMappedDeviceID();

    if (deviceID == 0 || unit == nullptr)
    {
        mapped = false;
        status = KorvelResultStatusWarning;
        return true;
    }

    mapped = true;
    physicalDeviceName = unit->XgetDeviceName();

    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());
    if (xgetCabrelonDefinition() == nullptr || project == nullptr)
    {
        PanelSteps::XappendInternalError (message, C_compileErrorCode);
        status = KorvelResultStatusError;
        return false;
    }

    const int type = xgetCompileType();
    if (type == ConsoleSteps::C_compileTypeDSP)
        return xcompileProcessor (*project, unit, online, modifiedType, message, status);

    // Images of an earlier compile of another shape are never sent with these.
    xreleaseImages();
    auto& children = XgetAllChildrenArray();
    std::function<bool()> steps;

    switch (type)
    {
        case ConsoleSteps::C_compileTypeTouch:
        case ConsoleSteps::C_compileTypePC:
        {
            images.panel = new XCabrelonPanelConfig();
            images.panel->XsetDeviceID (deviceID);
            images.panelImages = new XCabrelonPanelImageConfig();
            images.panelImages->XsetDeviceID (deviceID);
            images.panelImages->XclearBuffer();
            // The twins take the same steps, each with its own page kind.
            const bool touch = type == ConsoleSteps::C_compileTypeTouch;
            const auto compilePages = touch ? &XCabrelonTouchDevice::XgenericCompileTouchDevice : &XCabrelonPCDevice::XgenericCompileTouchDevice;
            const auto collectImages = touch ? &XCabrelonTouchDevice::XgenericGenerateImageList : &XCabrelonPCDevice::XgenericGenerateImageList;
            steps = [&, compilePages, collectImages]
            {
                return compilePages (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, children, status, message)
                    && collectImages (children, images.panelImages.get(), status, message);
            };
            break;
        }

        case ConsoleSteps::C_compileTypeMini:
            images.miniPanel = new XCabrelonMiniPanelConfig();
            images.miniPanel->XsetDeviceID (deviceID);
            images.schematic = new XDSPKorvelSchematic();
            images.schematic->XsetDeviceID (deviceID, String(), project->XgetProjectPowerOnPreset());
            steps = [&]
            {
                return XCabrelonMiniDevice::XgenericCompileMiniDevice (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, children, name,
                                                                       unit, images.miniPanel.get(), status, message);
            };
            break;

        case ConsoleSteps::C_compileTypeSiteManager:
            images.webFiles = new XCabrelonWebFileListConfig();
            images.webFiles->XsetDeviceID (deviceID);
            images.webFiles->XclearArrays();
            images.panelImages = new XCabrelonPanelImageConfig();
            images.panelImages->XsetDeviceID (deviceID);
            images.panelImages->XclearBuffer();
            steps = [&]
            {
                return xcompileSiteManager (*project, deviceIDs, dspDeviceIDs, genericParameters, dspTypes, status, message);
            };
            break;

        case ConsoleSteps::C_compileTypeTaldorControl:
            images.panel = new XCabrelonPanelConfig();
            images.panel->XsetDeviceID (deviceID);
            steps = [&]
            {
                return XTaldorControlDevice::XgenericCompileTaldorControlDevice (deviceIDs, dspDeviceIDs, genericParameters, dspTypes,
                                                                                 children, status, message);
            };
            break;

        default:
            // A shape with nothing of its own compiles nothing.
            return true;
    }

    // A failure always reads as one (status 2 and a line) and leaves nothing half-filled to push.
    if (! PanelSteps::XrunCompile (C_compileErrorCode, status, message, steps, [this] { xreleaseImages(); }))
        return false;

    if (auto* cabrelonUnit = dynamic_cast<XCabrelonPhysicalDevice*> (unit))
        if (cabrelonUnit->XisDeviceOnline())
            online = true;
    return true;
}

bool XOzkConsoleDevice::xcompileProcessor (XProjectContainer& project, XPhysicalDevice* unit, bool& online,
                                           KorvelDSPNetlistModifiedType& modifiedType, String& message, KorvelResultStatus& status)
{
    xreleaseImages();

    auto* processor = dynamic_cast<XCabrelonDSPPhysicalDevice*> (unit);
    XCabrelonDSPDevice::XCompileImages made;
    if (processor == nullptr || ! XCabrelonDSPDevice::XcreateCompileImages (&project, (uint64) XgetMappedDeviceID(), made))
    {
        status = KorvelResultStatusError;
        return false;
    }

    images.netlist = made.netlist;
    images.preset = made.preset;
    images.schematic = made.schematic;
    images.configuration = made.configuration;

    if (! XCabrelonDSPDevice::XgenericCompileDSPDevice (this, XgetAllChildrenArray(), XgetComponentName(), processor, images.netlist.get(),
                                                        images.preset.get(), images.schematic.get(), images.configuration.get(), status,
                                                        message))
    {
        xreleaseImages();
        return false;
    }

    if (processor->XisDeviceOnline())
    {
        online = true;
        modifiedType = XCabrelonDSPDevice::XcompareWithUnit (*processor, *images.netlist, *images.preset, *images.schematic);
    }
    return true;
}

bool XOzkConsoleDevice::xcompileSiteManager (XProjectContainer& project, XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                             XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                             KorvelResultStatus& status, String& message)
{
    auto* web = XgetWebServerContainer();
    auto* schedule = XgetScheduleContainer();
    auto* thirdParty = XgetThirdPartyControlContainer();
    if (web == nullptr || schedule == nullptr || thirdParty == nullptr)
        return false;

    // The unit's own folder: another site master's compile never writes over what this one's
    // push may still be sending.
    const File folder = XCabrelonSMDevice::XgetDeviceFolder ((int64) XgetMappedDeviceID());
    if (! folder.createDirectory().wasOk())
    {
        XLogger::Xlog (XLogLevelError, "XOzkConsoleDevice::XcompileDevice: Cannot create the folder " + folder.getFullPathName());
        return false;
    }

    auto& pages = web->XgetAllChildrenArray();
    return XCabrelonSMDevice::XgenericCompileWebPanels (folder, &project, deviceIDs, dspDeviceIDs, genericParameters, dspTypes, pages,
                                                        status, message)
        && XCabrelonSMDevice::XgenericGenerateImageList (pages, images.panelImages.get(), status, message)
        && XCabrelonSMDevice::XgenericCompileScheduler (folder, schedule->XgetAllChildrenArray(), status, message)
        && XCabrelonSMDevice::XgenericCompile3rdPartyControl (folder, thirdParty->XgetAllChildrenArray(), deviceIDs, status, message);
}

//==============================================================================
// Push.
bool XOzkConsoleDevice::xsavePushFile (const File& file, const XPushFileKind& kind)
{
    // A working file, read back at once and deleted: made anew at its name, its owner's alone
    // from its first byte, checked whole, neither synced nor renamed.
    XUtility::XFileWriteOptions options;
    options.ownerOnly = true;
    options.workingFile = true;
    return XUtility::XwriteFile (file, [this, &kind] (FileOutputStream& stream)
    {
        return XXMLUtility::XwriteXMLHeader (&stream, kind.type)
            && XupdateXMLWithNodeName (&stream, kind.elementTag, false, kind.rawRanges, true)
            && XXMLUtility::XwriteXMLFooter (&stream);
    }, options) == XUtility::XFileWriteResult::written;
}

bool XOzkConsoleDevice::XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool load, bool keepDanteConfiguration,
                                                      String& message)
{
    const String name = XgetComponentName();
    auto* unit = xgetMappedPhysicalDevice();
    const auto deviceID = (int64) XgetMappedDeviceID();

    // Whatever happens below, what the last compile made is sent at most once.
    XImages held;
    std::swap (held, images);

    if (deviceID == 0 || unit == nullptr)
    {
        PanelSteps::XappendNotMapped (message, name);
        return false;
    }

    if (xgetCabrelonDefinition() == nullptr)
    {
        PanelSteps::XappendInternalError (message, C_pushErrorCode);
        return false;
    }

    // The console written as the panel file of its shape, read back whole into `readBack`'s image.
    const auto written = [&] (const XPushFileKind& kind, const std::function<bool (const File&)>& readBack)
    {
        return PanelSteps::XwritePushFile (PanelSteps::XgetPushFile (deviceID, kind.fileName),
                                           [this, &kind] (const File& file) { return xsavePushFile (file, kind); }, readBack,
                                           PanelSteps::C_saveDesignErrorLiteral, name, message);
    };
    const auto intoPanel = [&held] (const File& file) { return XTaldorControlDevice::XloadPanelBuffer (*held.panel, file); };
    const auto missing = [&]
    {
        PanelSteps::XappendLine (message, PanelSteps::C_noCompiledDataLiteral, name);
        return false;
    };

    const int type = xgetCompileType();
    bool sent = true;
    switch (type)
    {
        case ConsoleSteps::C_compileTypeDSP:
            sent = XCabrelonDSPDevice::XgenericPushProjectToPhysicalDevice (name, XgetAllChildrenArray(), deviceID, unit, held.netlist.get(),
                                                                            held.preset.get(), held.schematic.get(),
                                                                            held.configuration.get(), physicalDevices, load, message);
            break;

        case ConsoleSteps::C_compileTypeTouch:
        case ConsoleSteps::C_compileTypePC:
        {
            const bool touch = type == ConsoleSteps::C_compileTypeTouch;
            const auto& kind = touch ? XCabrelonTouchDevice::C_kind : XCabrelonPCDevice::C_kind;
            const auto push = touch ? &XCabrelonTouchDevice::XgenericPushProjectToPhysicalDevice
                                    : &XCabrelonPCDevice::XgenericPushProjectToPhysicalDevice;
            sent = held.panel != nullptr && held.panelImages != nullptr
                 ? written ({ kind.pushFileName, KorvelXMLTypeControlPanel, kind.elementTag, kind.writesRawRanges }, intoPanel)
                       && push (name, unit, held.panel.get(), held.panelImages.get(), physicalDevices, message)
                 : missing();
            break;
        }

        case ConsoleSteps::C_compileTypeMini:
        {
            const auto intoSchematic = [&held] (const File& file)
            {
                if (! XDSPDeviceSteps::XreadWholeFile (file, [&held] (unsigned int size)
                    { return size <= XCabrelonMiniDevice::C_settings.maxPushFileBytes ? held.schematic->XcreateSchematicBuffer (size) : nullptr; }))
                    return false;
                held.schematic->XgenerateHash();
                return true;
            };
            sent = held.miniPanel != nullptr && held.schematic != nullptr
                 ? written ({ XCabrelonMiniDevice::C_pushFileName, KorvelXMLTypeMiniPanel, XCabrelonMiniDevice::C_elementTag, false },
                            intoSchematic)
                       && XCabrelonMiniDevice::XgenericPushProjectToPhysicalDevice (name, unit, held.miniPanel.get(), held.schematic.get(),
                                                                                    physicalDevices, message)
                 : missing();
            break;
        }

        case ConsoleSteps::C_compileTypeSiteManager:
        {
            auto* web = XgetWebServerContainer();
            sent = held.webFiles != nullptr && held.panelImages != nullptr && web != nullptr
                 ? XCabrelonSMDevice::XgenericPushProjectToPhysicalDevice (name, unit, XCabrelonSMDevice::XgetDeviceFolder (deviceID),
                                                                           web->XgetAllChildrenArray(), held.webFiles.get(),
                                                                           held.panelImages.get(), physicalDevices, message)
                 : missing();
            break;
        }

        case ConsoleSteps::C_compileTypeTaldorControl:
            sent = held.panel != nullptr
                 ? written ({ XTaldorControlDevice::C_pushPanelFileName, KorvelXMLTypeControlPanel, XTaldorControlDevice::C_elementTag,
                              true }, intoPanel)
                       && XTaldorControlDevice::XgenericPushProjectToPhysicalDevice (name, unit, held.panel.get(), physicalDevices, String(),
                                                                                     message)
                 : missing();
            break;

        default:
            break;
    }

    if (! sent)
        return false;

    return XCabrelonBaseDevice::XpushProjectToPhysicalDevice (physicalDevices, load, keepDanteConfiguration, message);
}
