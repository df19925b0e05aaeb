#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceSchematicExport.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIODeviceProxy.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XTaldorDeviceID.h"

namespace
{
    const char* const C_exportPrefix = "XTaldorDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ";

    // Stores the values of every preset the image holds into the container. Each preset's data
    // is a run of records decoded one after the other until one does not decode.
    void xstorePresetValues (XDSPTaldorPreset& preset, XSchematicContainer& container)
    {
        XDSPKorvelParameterID address;
        address.XsetDSPDeviceType (KorvelDSPTypeTaldor);

        for (unsigned short presetNumber = 0; presetNumber < XTaldorDSPDeviceProxy::C_numberOfPresets; ++presetNumber)
        {
            if (! preset.XhasPreset (presetNumber))
                continue;

            unsigned int position = 0;
            int value = 0;

            for (;;)
            {
                const unsigned int start = position;

                if (! preset.XobtainParamIDAndDateFromBuffer (presetNumber, position, address, value))
                    break;

                container.XsetDataValueToPreset (presetNumber, address.XgetModulePermID(), address.XgetDSPModType(),
                                                 address.XgetDSPChannelID(), address.XgetDSPAuxID(),
                                                 address.XgetDSPParamID(), value);

                // A record always moves the position on; one that did not would repeat forever.
                if (position <= start)
                    break;
            }
        }
    }
}

//==============================================================================
XTaldorDSPPhysicalDevice::XTaldorDSPPhysicalDevice (XDeviceProxy* boundProxy) : XTaldorPhysicalDevice (boundProxy) {}
XTaldorDSPPhysicalDevice::~XTaldorDSPPhysicalDevice() = default;

int XTaldorDSPPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

//==============================================================================
// Queries.
String XTaldorDSPPhysicalDevice::XgetPhysicalDeviceNetlistHash() const     { return xaskAs<XTaldorDSPDeviceProxy> (String(), &XTaldorDSPDeviceProxy::XgetDeviceNetlistHash); }
String XTaldorDSPPhysicalDevice::XgetPhysicalDeviceSchematicHash() const   { return xaskAs<XTaldorDSPDeviceProxy> (String(), &XTaldorDSPDeviceProxy::XgetDeviceSchematicHash); }
bool XTaldorDSPPhysicalDevice::XgetPhysicalDeviceSchedulerEnabled() const  { return xaskAs<XTaldorDSPDeviceProxy> (false, &XTaldorDSPDeviceProxy::XgetDeviceSchedulerEnabled); }
bool XTaldorDSPPhysicalDevice::XgetPhysicalDeviceControllerEnabled() const { return xaskAs<XTaldorDSPDeviceProxy> (false, &XTaldorDSPDeviceProxy::XgetDeviceControllerEnabled); }
String XTaldorDSPPhysicalDevice::XgetPhysicalDeviceSchedulerHash() const   { return xaskAs<XTaldorDSPDeviceProxy> (String(), &XTaldorDSPDeviceProxy::XgetDeviceSchedulerHash); }
String XTaldorDSPPhysicalDevice::XgetPhysicalDeviceControllerHash() const  { return xaskAs<XTaldorDSPDeviceProxy> (String(), &XTaldorDSPDeviceProxy::XgetDeviceControllerHash); }
String XTaldorDSPPhysicalDevice::XgetPhysicalDeviceProjectFileHash() const { return xaskAs<XTaldorDSPDeviceProxy> (String(), &XTaldorDSPDeviceProxy::XgetDeviceProjectFileHash); }
String XTaldorDSPPhysicalDevice::XgetPhysicalPalvetConfigFileHash() const  { return xaskAs<XTaldorDSPDeviceProxy> (String(), &XTaldorDSPDeviceProxy::XgetDevicePalvetConfigFileHash); }
String XTaldorDSPPhysicalDevice::XgetPhysicalDeviceSchematicFileName() const { return xaskAs<XTaldorDSPDeviceProxy> (String(), &XTaldorDSPDeviceProxy::XgetDeviceSchematicFileName); }
bool XTaldorDSPPhysicalDevice::XhasDiagnosticResult() const                { return xaskAs<XTaldorDSPDeviceProxy> (false, &XTaldorDSPDeviceProxy::XhasDiagnosticResult); }
bool XTaldorDSPPhysicalDevice::XhasProjectBackupFile() const               { return xaskAs<XTaldorDSPDeviceProxy> (false, &XTaldorDSPDeviceProxy::XhasProjectBackupFile); }
bool XTaldorDSPPhysicalDevice::XhasPalvetConfigFile() const                { return xaskAs<XTaldorDSPDeviceProxy> (false, &XTaldorDSPDeviceProxy::XhasPalvetConfigFile); }
int XTaldorDSPPhysicalDevice::XgetPhysicalDeviceTemperature() const        { return xaskAs<XTaldorDSPDeviceProxy> (0, &XTaldorDSPDeviceProxy::XgetDeviceTemperature); }
int XTaldorDSPPhysicalDevice::XgetPhysicalDeviceDSPWriteErrroCount() const { return xaskAs<XTaldorDSPDeviceProxy> (0, &XTaldorDSPDeviceProxy::XgetDeviceDSPWriteErrorCount); }
int XTaldorDSPPhysicalDevice::XgetPhysicalDeviceSamplingRate() const       { return xaskAs<XTaldorDSPDeviceProxy> (0, &XTaldorDSPDeviceProxy::XgetDeviceSamplingRate); }
bool XTaldorDSPPhysicalDevice::XhasDanteOptionCardInstalled() const        { return xaskAs<XTaldorDSPDeviceProxy> (false, &XTaldorDSPDeviceProxy::XhasDanteOptionCardInstalled); }
bool XTaldorDSPPhysicalDevice::XexportDeviceSchematicToFile (File& file)   { return xaskAs<XTaldorDSPDeviceProxy> (false, &XTaldorDSPDeviceProxy::XexportDeviceSchematicToFile, file); }

String XTaldorDSPPhysicalDevice::XgetPhysicalDevicePresetHash (unsigned short presetNumber) const
{
    return xaskAs<XTaldorDSPDeviceProxy> (String(), &XTaldorDSPDeviceProxy::XgetDevicePresetHash, (uint16) presetNumber);
}

MemoryBlock XTaldorDSPPhysicalDevice::XgetPhysicalDeviceSchematicBuffer() const
{
    return xaskAs<XTaldorDSPDeviceProxy> (MemoryBlock(), &XTaldorDSPDeviceProxy::XgetDeviceSchematicBuffer);
}

void XTaldorDSPPhysicalDevice::XgetPhysicalDeviceMemoryUsage (int& dm1, int& dm2, int& pm1, int& pm2, int& em1, int& em2) const
{
    if (auto* dsp = xgetProxyAs<XTaldorDSPDeviceProxy>())
        dsp->XgetDeviceMemoryUsage (dm1, dm2, pm1, pm2, em1, em2);
}

const Array<KorvelDSPSamplingRate>& XTaldorDSPPhysicalDevice::XgetPhysicalDeviceSupportedSamplingRate() const
{
    auto* dsp = xgetProxyAs<XTaldorDSPDeviceProxy>();
    return dsp != nullptr ? dsp->XgetDeviceSupportedSamplingRate() : XTaldorDSPDeviceProxy::C_emptySamplingRateList;
}

//==============================================================================
// Commands.
bool XTaldorDSPPhysicalDevice::XloadDeviceNetlistSchematic (XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                                            XDSPKorvelSchematic* schematic, XDSPKorvel3rdPartyControlConfig* config,
                                                            bool withControllerConfig, const String& deviceName,
                                                            const String& projectText, bool force)
{
    return xloadAs<XTaldorDSPDeviceProxy> (force ? XProxyCommandLoadProjectForced : XProxyCommandLoadProject,
                                           { var (netlist), var (schematic), var (preset), var (config),
                                             var (withControllerConfig), var (deviceName), var (projectText) });
}

bool XTaldorDSPPhysicalDevice::XrecallDevicePreset (unsigned short presetNumber)
{
    return xcommandAs<XTaldorDSPDeviceProxy> (XProxyCommandRecallPreset, { var ((int) presetNumber) });
}

bool XTaldorDSPPhysicalDevice::XreadDiagnosticResult (String& localPath)
{
    return xcommandAs<XTaldorDSPDeviceProxy> (XTaldorDSPDeviceCommandReadDiagnostic, { var (localPath) });
}

bool XTaldorDSPPhysicalDevice::XreadDeviceResourceUsage()
{
    return xcommandAs<XTaldorDSPDeviceProxy> (XTaldorDSPDeviceCommandUsageInfo, {});
}

bool XTaldorDSPPhysicalDevice::XsetDeviceSamplingRate (KorvelDSPSamplingRate rate)
{
    return xcommandAs<XTaldorDSPDeviceProxy> (XTaldorDSPDeviceCommandSamplingRate, { var ((int) rate) });
}

bool XTaldorDSPPhysicalDevice::XreadProjectBackupFile (String& localPath)
{
    return xcommandAs<XTaldorDSPDeviceProxy> (XTaldorDSPDeviceCommandReadBackup, { var (localPath) });
}

//==============================================================================
// Export.
bool XTaldorDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile (File& file)
{
    return XPhysicalDeviceSchematicExport::XexportFromProxy<XDSPTaldorNetlist, XDSPTaldorPreset> (
        C_exportPrefix, xgetProxyAs<XTaldorDSPDeviceProxy>(), XgetDeviceID(), file,
        [] (XDSPTaldorNetlist&, XDSPTaldorPreset& preset, XSchematicContainer& container) { xstorePresetValues (preset, container); });
}

//==============================================================================
// Firmware.
bool XTaldorDSPPhysicalDevice::xvalidate (XTaldorFirmware& image, int bootID, String& errorText)
{
    if (image.XvalidateFirmwareData (bootID, 0, errorText))
        return true;

    xsetFirmware (nullptr);
    return false;
}

bool XTaldorDSPPhysicalDevice::XperformDeviceFirmwareUpgrade (KorvelFirmwareType type, KorvelTaldorFWUpgradeType upgradeType,
                                                              File& file, String& errorText)
{
    if (type != KorvelFirmwareTypeTaldor)
        return false;

    auto* dsp = xgetProxyAs<XTaldorDSPDeviceProxy>();
    if (dsp == nullptr || dsp->XgetDeviceDefinitionCache() == nullptr)
        return false;

    const int bootID = dsp->XgetDeviceBootID();
    const auto record = dsp->XgetDeviceIDObj();
    const auto* taldor = dynamic_cast<const XTaldorDeviceID*> (record.get());

    if (bootID == 0 || taldor == nullptr)
        return false;

    if (! xisOnlineForFirmware (*dsp, errorText))
        return false;

    XTaldorFirmware::Ptr image (new XTaldorFirmware());
    xsetFirmware (image.get());

    const bool newCommand = XTaldorFirmware::XsupportNewNetworkUpgradeCommand (taldor->XgetDeviceVersion());
    const bool mainBoard = XTaldorFirmware::XsupportNetworkMainBoardUpgrade (bootID, taldor->XextractMainBoardVersionFromVersionString());
    String loaderMessage;

    switch (upgradeType)
    {
        case KorvelTaldorFWUpgradeCPUAndMainBoard:
            if (image->XisFirmwareIncludeCPUAndMain (bootID, file, errorText))
            {
                if (! image->XloadFirmwareIncludeCPUAndMain (bootID, KorvelFirmwareTypeTaldor, upgradeType, file))
                    return xrefuseLoad ({}, errorText);
            }
            else if (! image->XloadFirmwareFile (KorvelFirmwareTypeTaldor, file, loaderMessage))
            {
                return xrefuseLoad (loaderMessage, errorText);
            }

            if (! xvalidate (*image, bootID, errorText))
                return false;
            break;

        case KorvelTaldorFWUpgradeCPU:
            if (! image->XloadFirmwareFile (KorvelFirmwareTypeTaldor, file, loaderMessage))
                return xrefuseLoad (loaderMessage, errorText);

            if (! xvalidate (*image, bootID, errorText))
                return false;
            break;

        case KorvelTaldorFWUpgradeMainBoard:
        case KorvelTaldorFWUpgradeFrontPanel:
            if (! newCommand || ! mainBoard)
            {
                // The new, empty image stays the entry's: the user is told what to upgrade first.
                errorText = XLiteral::XgetString (C_noNetworkUpgradeMessageID);
                if (! newCommand)
                    errorText << XLiteral::XgetString (C_upgradeFirmwareFirstMessageID);
                if (! mainBoard)
                    errorText << XLiteral::XgetString (C_upgradeMainBoardMessageID);
                return false;
            }

            if (! image->XloadXFWFirmwareFile (upgradeType, file, loaderMessage))
                return xrefuseLoad (loaderMessage, errorText);
            break;

        case KorvelTaldorFWUpgradeAllIOCards:
            if (! image->XloadDataFromPlainZipFirmwareFile (KorvelFirmwareTypeTaldor, file, upgradeType, loaderMessage))
                return xrefuseLoad (loaderMessage, errorText);
            break;

        default:
            // No load for this kind of upgrade: an empty image is never queued.
            return xrefuseLoad ({}, errorText);
    }

    return dsp->XloadFirmwareFile (image.get(), errorText);
}

//==============================================================================
XTaldorQvdIOPhysicalDevice::XTaldorQvdIOPhysicalDevice (XDeviceProxy* boundProxy) : XTaldorDSPPhysicalDevice (boundProxy) {}
XTaldorQvdIOPhysicalDevice::~XTaldorQvdIOPhysicalDevice() = default;

int XTaldorQvdIOPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

bool XTaldorQvdIOPhysicalDevice::XperformDeviceFirmwareUpgrade (KorvelFirmwareType type, KorvelTaldorFWUpgradeType upgradeType,
                                                                File& file, String& errorText)
{
    return xperformCPUAndMainBoardUpgrade (xgetProxyAs<XTaldorQvdIODeviceProxy>(), type, upgradeType, file, errorText);
}

bool XTaldorQvdIOPhysicalDevice::XreadDeviceBluetoothInfo() { return xcommandAs<XTaldorQvdIODeviceProxy> (XTaldorQvdIODeviceCommandReadBluetooth, {}); }
bool XTaldorQvdIOPhysicalDevice::XreadDeviceUSBInfo()       { return xcommandAs<XTaldorQvdIODeviceProxy> (XTaldorQvdIODeviceCommandReadUSB, {}); }
bool XTaldorQvdIOPhysicalDevice::XreadDeviceAmpInfo()
{
    auto* wallPlate = xgetProxyAs<XTaldorQvdIODeviceProxy>();
    return wallPlate != nullptr && wallPlate->XqueueAmpRead();
}

bool XTaldorQvdIOPhysicalDevice::XsendPhysicalDeviceSettings (XTaldorQvdIOSends sends)
{
    auto* wallPlate = xgetProxyAs<XTaldorQvdIODeviceProxy>();
    return wallPlate != nullptr && wallPlate->XqueueSettingSends (std::move (sends));
}

void XTaldorQvdIOPhysicalDevice::XgetPhysicalDeviceBluetoothInfo (bool& enabled, String& broadcastName, bool& pairing, bool& ledEnabled,
                                                                  KorvelBluetoothConnectMode& mode, KorvelBluetoothProfile& profile,
                                                                  bool& pinEnabled, String& pinCode) const
{
    if (auto* wallPlate = xgetProxyAs<XTaldorQvdIODeviceProxy>())
        wallPlate->XgetDeviceBluetoothInfo (enabled, broadcastName, pairing, ledEnabled, mode, profile, pinEnabled, pinCode);
}

void XTaldorQvdIOPhysicalDevice::XgetPhysicalDeviceUSBInfo (bool& enabled, String& name, KorvelUSBConnectionType& type) const
{
    if (auto* wallPlate = xgetProxyAs<XTaldorQvdIODeviceProxy>())
        wallPlate->XgetDeviceUSBInfo (enabled, name, type);
}

void XTaldorQvdIOPhysicalDevice::XgetPhysicalDeviceAmpInfo (String& micName, String& ch1Name, String& ch2Name, String& ch3Name,
                                                            String& ch4Name, int& micStatus, int& ch1Status, int& ch2Status,
                                                            int& ch3Status, int& ch4Status, int& ch1Test, int& ch2Test,
                                                            int& ch3Test, int& ch4Test, int& testTone, int& testVolume,
                                                            int& startTest) const
{
    if (auto* wallPlate = xgetProxyAs<XTaldorQvdIODeviceProxy>())
        wallPlate->XgetDeviceAmpInfo (micName, ch1Name, ch2Name, ch3Name, ch4Name, micStatus, ch1Status, ch2Status, ch3Status,
                                      ch4Status, ch1Test, ch2Test, ch3Test, ch4Test, testTone, testVolume, startTest);
}

// Each setter is the wall-plate proxy's own, sent at once; false without one.
#define KORVEL_WALL_PLATE_SETTER(Name, Parameter) \
    bool XTaldorQvdIOPhysicalDevice::XsetPhysicalDevice##Name (Parameter value) \
    { return xaskAs<XTaldorQvdIODeviceProxy> (false, &XTaldorQvdIODeviceProxy::XsetDevice##Name, value); }
#define KORVEL_WALL_PLATE_ACTION(Name) \
    bool XTaldorQvdIOPhysicalDevice::XsetPhysicalDevice##Name() \
    { return xaskAs<XTaldorQvdIODeviceProxy> (false, &XTaldorQvdIODeviceProxy::XsetDevice##Name); }

KORVEL_WALL_PLATE_SETTER (BTEnable, bool)
KORVEL_WALL_PLATE_SETTER (BTBroadcastName, String&)
KORVEL_WALL_PLATE_SETTER (BTPairing, bool)
KORVEL_WALL_PLATE_SETTER (BTConnectionMode, KorvelBluetoothConnectMode)
KORVEL_WALL_PLATE_SETTER (BTLEDEnable, bool)
KORVEL_WALL_PLATE_SETTER (BTSupportedProfile, KorvelBluetoothProfile)
KORVEL_WALL_PLATE_SETTER (BTPINEnable, bool)
KORVEL_WALL_PLATE_SETTER (BTPINCode, String&)
KORVEL_WALL_PLATE_ACTION (BTClearPairing)
KORVEL_WALL_PLATE_ACTION (BTDisconnect)
KORVEL_WALL_PLATE_ACTION (BTConfigApply)
KORVEL_WALL_PLATE_SETTER (USBEnable, bool)
KORVEL_WALL_PLATE_SETTER (USBName, String&)
KORVEL_WALL_PLATE_SETTER (USBConnectionType, KorvelUSBConnectionType)
KORVEL_WALL_PLATE_ACTION (USBConfigApply)
KORVEL_WALL_PLATE_SETTER (AmpMicName, String&)
KORVEL_WALL_PLATE_SETTER (AmpCh1Name, String&)
KORVEL_WALL_PLATE_SETTER (AmpCh2Name, String&)
KORVEL_WALL_PLATE_SETTER (AmpCh3Name, String&)
KORVEL_WALL_PLATE_SETTER (AmpCh4Name, String&)
KORVEL_WALL_PLATE_SETTER (AmpCh1Test, int)
KORVEL_WALL_PLATE_SETTER (AmpCh2Test, int)
KORVEL_WALL_PLATE_SETTER (AmpCh3Test, int)
KORVEL_WALL_PLATE_SETTER (AmpCh4Test, int)
KORVEL_WALL_PLATE_SETTER (AmpTestTone, int)
KORVEL_WALL_PLATE_SETTER (AmpTestVolume, int)
KORVEL_WALL_PLATE_SETTER (AmpStartTest, int)

#undef KORVEL_WALL_PLATE_SETTER
#undef KORVEL_WALL_PLATE_ACTION
