#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    constexpr XLiteralID C_onlineDeviceLiteral = 12;            // Device "
    constexpr XLiteralID C_onlineSamplingRateLiteral = 216;     //  - Sampling Rate:
    constexpr XLiteralID C_onlineRateMismatchLiteral = 218;     // Dante System Sampling Rate not match
    constexpr XLiteralID C_onlineFirmwareLiteral = 228;         // " has detected a firmware mismatch. ...
    constexpr XLiteralID C_onlinePasswordLiteral = 229;         // " is password protected. ...
    constexpr XLiteralID C_onlineInternalErrorLiteral = 71;     // Internal Error. Code=

    // The codes of the project compile's own steps that fail without a line of their own.
    const char* const C_schedulerCompileErrorCode = "PRJ0001";
    const char* const C_controlLogicCompileErrorCode = "PRJ0002";

    // The firmware status that means the unit's firmware does not fit this program.
    constexpr int C_firmwareMismatchStatus = 0;

    File xonlineDataFile (const char* name)
    {
        const String folder = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
        return File::isAbsolutePath (folder) ? File (folder).getChildFile (name) : File();
    }

    // A step of the project compile failed: the compile is an error, and the user always gets a
    // line, the step's own or the internal code when the step left none.
    void xfailProjectCompileStep (KorvelResultStatus& status, String& message, int messageLength, const char* code)
    {
        status = KorvelResultStatusError;
        if (message.length() == messageLength)
            message << XLiteral::XgetString (C_onlineInternalErrorLiteral) << code << "\n";
    }

    // The unit's firmware and password state as a Taldor-based or Cabrelon-based device reports
    // it; devices of other kinds pass both.
    struct XUnitAccessState
    {
        bool firmwareFailed = false;
        bool passwordFailed = false;
    };

    template <typename DeviceBase>
    XUnitAccessState xunitAccessStateOf (const DeviceBase& device)
    {
        return { device.XgetPhysicalDeviceFirmwareStatus() == C_firmwareMismatchStatus,
                 device.XisPhysicalDeviceHasPassword() && ! device.XisPhysicalDevicePasswordValid() };
    }

    XUnitAccessState xunitAccessState (XBaseDevice& device)
    {
        if (auto* taldor = dynamic_cast<XTaldorBaseDevice*> (&device))
            return xunitAccessStateOf (*taldor);
        if (auto* cabrelon = dynamic_cast<XCabrelonBaseDevice*> (&device))
            return xunitAccessStateOf (*cabrelon);
        return {};
    }

    // The component name of a Taldor-based or Cabrelon-based device; empty for other kinds.
    String xonlineDeviceName (XBaseDevice& device)
    {
        if (dynamic_cast<XTaldorBaseDevice*> (&device) == nullptr && dynamic_cast<XCabrelonBaseDevice*> (&device) == nullptr)
            return {};
        auto* named = dynamic_cast<XNamedComponent*> (&device);
        return named != nullptr ? named->XgetComponentName() : String();
    }
}

//==============================================================================
void XProjectContainer::xbuildDeviceMaps (XDeviceMaps& maps)
{
    // Over the device children in child order; the compile and the save hand every device the
    // same maps.
    for (auto* child : XgetAllChildrenArray())
    {
        auto* device = dynamic_cast<XBaseDevice*> (child);
        if (device == nullptr)
            continue;

        const short componentID = (short) child->XgetComponentID();
        const int64 id = device->XisSupportControlMapping() ? device->XgetControlMappedDeviceID()
                                                            : (int64) device->XgetMappedDeviceID();
        maps.deviceIDs.set (componentID, id);

        // A console is a DSP device only while it acts as one.
        auto* console = dynamic_cast<XOzkConsoleDevice*> (child);
        if (dynamic_cast<XDSPBaseDevice*> (child) != nullptr && (console == nullptr || console->XisDSPDevice()))
        {
            maps.dspDeviceIDs.set (componentID, id);
            maps.dspTypes.set (componentID, device->XgetDSPDeviceType());
        }
        maps.genericParameters.set (componentID, device->XgetGenericControlDeviceParameter());
    }
}

//==============================================================================
bool XProjectContainer::XgoOnlinePreProcessingCheck (Array<XBaseDevice*>& devices, Array<String>& names, Array<bool>& mappedFlags,
                                                     Array<String>& unitNames, Array<bool>& onlineFlags, Array<bool>& selectionFlags,
                                                     Array<KorvelDSPNetlistModifiedType>& modifiedTypes, Array<bool>& loadFlags,
                                                     Array<bool>& backupFlags, String& backupMessage, bool& backupAllowed,
                                                     String& message, KorvelResultStatus& status)
{
    return xcompileProject (devices, names, mappedFlags, unitNames, onlineFlags, selectionFlags, modifiedTypes, loadFlags,
                            backupFlags, backupMessage, backupAllowed, message, status)
        && xcheckOnlineMode (message, status);
}

bool XProjectContainer::xcompileProject (Array<XBaseDevice*>& devices, Array<String>& names, Array<bool>& mappedFlags,
                                         Array<String>& unitNames, Array<bool>& onlineFlags, Array<bool>& selectionFlags,
                                         Array<KorvelDSPNetlistModifiedType>& modifiedTypes, Array<bool>& loadFlags,
                                         Array<bool>& backupFlags, String& backupMessage, bool& backupAllowed,
                                         String& message, KorvelResultStatus& status)
{
    for (auto* list : { &mappedFlags, &onlineFlags, &selectionFlags, &loadFlags, &backupFlags })
        list->clearQuick();
    devices.clearQuick();
    names.clearQuick();
    unitNames.clearQuick();
    modifiedTypes.clearQuick();

    XDeviceMaps maps;
    xbuildDeviceMaps (maps);

    // The Palvet controllers compile first: a processor's compile writes the configuration of
    // the controllers it serves from what their compile left.
    Array<XBaseDevice*> order;
    for (const bool controllers : { true, false })
        for (auto* child : XgetAllChildrenArray())
            if (auto* device = dynamic_cast<XBaseDevice*> (child))
                if ((dynamic_cast<XTaldorControlDevice*> (child) != nullptr) == controllers)
                    order.add (device);

    for (auto* device : order)
    {
        KorvelDSPNetlistModifiedType modified = KorvelDSPNetlistNotChecked;
        bool mapped = false, online = false;
        String unitName;

        if (! device->XcompileDevice (maps.deviceIDs, maps.dspDeviceIDs, maps.genericParameters, maps.dspTypes, mapped, unitName,
                                      online, modified, message, status))
            return false;

        devices.add (device);
        names.add (xonlineDeviceName (*device));
        mappedFlags.add (mapped);
        unitNames.add (unitName);
        onlineFlags.add (online);
        selectionFlags.add (mapped);
        modifiedTypes.add (modified);
        loadFlags.add (modified != KorvelDSPNetlistUnchanged);
        backupFlags.add (false);
    }

    String schedulerHash;
    int messageLength = message.length();
    auto* schedules = XgetProjectScheduleContainer();
    if (schedules == nullptr || ! schedules->XcompileScheduler (schedulerHash, status, message))
    {
        xfailProjectCompileStep (status, message, messageLength, C_schedulerCompileErrorCode);
        return false;
    }

    String controllerHash;
    messageLength = message.length();
    auto* controlLogic = XgetProjectControlSchematicContainer();
    const File controlLogicFile = xonlineDataFile (C_controlSchematicFileName);
    if (controlLogic == nullptr || controlLogicFile == File()
        || ! controlLogic->XcompileSchematic (controlLogicFile.getFullPathName(), maps.deviceIDs, maps.dspDeviceIDs,
                                              maps.genericParameters, maps.dspTypes, controllerHash, status, message))
    {
        xfailProjectCompileStep (status, message, messageLength, C_controlLogicCompileErrorCode);
        return false;
    }

    backupAllowed = XcheckProjectBackupFileSizeLimit (backupMessage);

    for (int index = 0; index < devices.size(); ++index)
    {
        auto* processor = dynamic_cast<XTaldorDSPDevice*> (devices.getUnchecked (index));
        if (processor == nullptr)
            continue;

        if (! loadFlags[index] && (processor->XcheckSchedulerConfigChanged (schedulerHash)
                                   || processor->XcheckControllerConfigChanged (controllerHash)))
            loadFlags.set (index, true);

        if (backupAllowed && processor->XhasScheduleOption())
            backupFlags.set (index, true);
    }

    return true;
}

bool XProjectContainer::xcheckOnlineMode (String& message, KorvelResultStatus& status)
{
    bool passed = true;
    bool ratesDiffer = false;
    // Every rate is compared with the first non-zero one: a unit that reports no rate between
    // two of different rates must not hide their difference.
    unsigned long long firstRate = 0;
    String rateList;

    for (auto* child : XgetAllChildrenArray())
    {
        auto* device = dynamic_cast<XBaseDevice*> (child);
        if (device == nullptr || ! device->XisSupportConfigMapping() || ! device->XisDeviceMappedAndConnected()
            || ! device->XisOnline())
            continue;

        const auto access = xunitAccessState (*device);
        const String unitName = device->XgetDevicePhysicalName();

        if (access.firmwareFailed)
        {
            passed = false;
            status = KorvelResultStatusError;
            message << "\n" << XLiteral::XgetString (C_onlineDeviceLiteral) << unitName << XLiteral::XgetString (C_onlineFirmwareLiteral);
        }

        if (access.passwordFailed)
        {
            passed = false;
            status = KorvelResultStatusError;
            message << "\n" << XLiteral::XgetString (C_onlineDeviceLiteral) << unitName << XLiteral::XgetString (C_onlinePasswordLiteral);
        }

        if (device->XhasDanteProxy())
        {
            const unsigned long long rate = device->XgetDanteDeviceSRate();
            if (rate != 0 && firstRate != 0 && rate != firstRate)
                ratesDiffer = true;
            if (firstRate == 0)
                firstRate = rate;

            rateList << "\n" << unitName << XLiteral::XgetString (C_onlineSamplingRateLiteral) << String (rate);
        }
    }

    if (ratesDiffer)
    {
        passed = false;
        message << "\n" << XLiteral::XgetString (C_onlineRateMismatchLiteral) << rateList;
        if (status == KorvelResultStatusOK)
            status = KorvelResultStatusWarning;
    }

    return passed;
}

//==============================================================================
bool XProjectContainer::XgoOnline (Array<XPhysicalDevice*>& physicalDevices, Array<XBaseDevice*>& devices, Array<bool>& reachFlags,
                                   Array<bool>& selectionFlags, Array<KorvelDSPNetlistModifiedType>& modifiedTypes,
                                   Array<bool>& loadFlags, bool& pushOption, String& message)
{
    return xpushProjectToPhysicalDevice (physicalDevices, devices, reachFlags, selectionFlags, modifiedTypes, loadFlags, pushOption,
                                         message);
}

void XProjectContainer::xmakeProjectBackupArchive()
{
    const File archive = xonlineDataFile (C_projectBackupArchiveName);
    if (archive == File())
    {
        XLogger::Xlog (XLogLevelError, "XProjectContainer::XgoOnline: No data folder for the project backup archive");
        return;
    }

    if (archive.existsAsFile() && ! archive.deleteFile())
        XLogger::Xlog (XLogLevelError, "XProjectContainer::XgoOnline: Cannot delete " + archive.getFullPathName());

    String sizeMessage;
    if (! XcheckProjectBackupFileSizeLimit (sizeMessage))
        return;

    if (! XUtility::XgenerateZipFileWithDefaultName (archive.getFullPathName(), File (XgetProjectFileName()), true))
        XLogger::Xlog (XLogLevelError, "XProjectContainer::XgoOnline: Cannot create " + archive.getFullPathName());
}

bool XProjectContainer::xpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, Array<XBaseDevice*>& devices,
                                                      Array<bool>& reachFlags, Array<bool>& selectionFlags,
                                                      Array<KorvelDSPNetlistModifiedType>& modifiedTypes, Array<bool>& loadFlags,
                                                      bool pushOption, String& message)
{
    if (XgetProjectFileName().isNotEmpty())
        xmakeProjectBackupArchive();

    // The controllers look their processors up among the devices pushed, by what those compiled.
    Array<XBaseObject*> pushedObjects;
    for (auto* device : devices)
        if (auto* object = dynamic_cast<XBaseObject*> (device))
            pushedObjects.add (object);

    const XTaldorControlDevice::XCompiledNetlistHashOf hashOf = [] (XBaseObject& device) -> std::optional<String>
    {
        if (auto* processor = dynamic_cast<XTaldorDSPDevice*> (&device))
            return processor->XgetCompiledDSPNetlistHash();
        return std::nullopt;
    };

    bool pushed = true;
    for (int index = 0; index < devices.size(); ++index)
    {
        auto* device = devices.getUnchecked (index);
        if (auto* controller = dynamic_cast<XTaldorControlDevice*> (device))
            controller->XsetupTaldorDSPDeviceList (pushedObjects, hashOf);

        if (device == nullptr)
            continue;
        // A device reached by its control IP address is pushed without being discovered.
        if (! reachFlags[index] && modifiedTypes[index] != KorvelDSPNetlistControlIP)
            continue;
        if (! selectionFlags[index])
            continue;

        if (! device->XpushProjectToPhysicalDevice (physicalDevices, loadFlags[index], pushOption, message))
            pushed = false;
    }

    return pushed;
}

bool XProjectContainer::XgoOnlineSuccessPostProcessing (KorvelResultStatus& status, String& message)
{
    return xpushProjectSuccessPostProcessing (status, message);
}

bool XProjectContainer::xpushProjectSuccessPostProcessing (KorvelResultStatus& status, String& message)
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* device = dynamic_cast<XBaseDevice*> (child); device != nullptr && device->XisOnline())
            if (! device->XpushProjectPostProcessing (status, message))
                return false;
    return true;
}

//==============================================================================
bool XProjectContainer::XgoOffline (KorvelResultStatus& status, String&)
{
    XGenericDSPService::XgetInstance()->XclearAllGenericProtocolProcessing();
    if (const auto luaDrivers = XLuaDeviceDriverManager::XgetInstance())
        luaDrivers->XclearAllLuaDeviceDriverProcessing();
    status = KorvelResultStatusOK;
    return true;
}

bool XProjectContainer::XgoOfflineSuccessPostProcessing (bool retrieve, KorvelResultStatus& status, String& message)
{
    return ! retrieve || xretrieveProjectDataFromPhysicalDevice (status, message);
}

bool XProjectContainer::xretrieveProjectDataFromPhysicalDevice (KorvelResultStatus& status, String& message)
{
    bool retrieved = true;
    bool anyOnline = false;
    auto* controlLogic = XgetProjectControlSchematicContainer();

    // A device that fails does not stop the others: each reads what it can.
    for (auto* child : XgetAllChildrenArray())
    {
        auto* device = dynamic_cast<XBaseDevice*> (child);
        if (device == nullptr || ! device->XisOnline())
            continue;

        anyOnline = true;
        retrieved = device->XretreveDataFromPhysicalDevice (status, message) && retrieved;

        auto* processor = dynamic_cast<XTaldorDSPDevice*> (child);
        if (controlLogic != nullptr && processor != nullptr && processor->XhasControllerOption())
            retrieved = controlLogic->XsetCurrentValueFromPhysicalDevice (processor->XgetMappedDeviceID()) && retrieved;
    }

    if (anyOnline)
        XpropagateParentModifiedState (true);

    return retrieved;
}
