#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XKorvelFirmware.h"
#include "KorvelID/XKorvelNetworkConfig.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

XCabrelonDeviceProxySettings XCabrelonDeviceProxy::C_settings;

XCabrelonDeviceProxy::XCabrelonDeviceProxy (const XDeviceID* record)
    : XDeviceProxy (record)
{
}

XCabrelonDeviceProxy::~XCabrelonDeviceProxy() = default;

void XCabrelonDeviceProxy::XobjectInitialize()
{
    {
        const ScopedLock lock (versionTextLock);
        fullVersionText.clear();
    }

    tcpTestStatus.store (KorvelNetworkTestReady);
    {
        const ScopedLock lock (udpTestLock);
        udpTestStatus = KorvelNetworkTestReady;
        udpTestTicks = -1;
        udpTestInterface.clear();
        udpLoopTestRunning = false;
        udpPacketsSent = 0;
        udpRepliesReceived = 0;
        udpPacketsLost = 0;
        udpResponseBuckets.fill (0);
        ++udpTestCountRound;
        xnextUDPTestMark();
    }
    {
        const ScopedLock lock (usbLock);
        usbUpgradeStatusText.clear();
        usbUpgradeProgress = 0.0;
    }
    usbUpgradeInProgress.store (false);

    XDeviceProxy::XobjectInitialize();
}

std::shared_ptr<XCabrelonDeviceID> XCabrelonDeviceProxy::xgetCabrelonRecord() const
{
    return std::dynamic_pointer_cast<XCabrelonDeviceID> (XgetDeviceIDObj());
}

//==============================================================================
// Remote commands.
bool XCabrelonDeviceProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    const int count = arguments.XgetCount();

    switch ((int) command)
    {
        case XCabrelonDeviceCommandReset:
            if (count == 0) return xremoteResetDevice();
            break;

        case XCabrelonDeviceCommandSetName:
            if (count == 1) return xsetDeviceName (arguments[0].toString());
            break;

        case XCabrelonDeviceCommandFlash:
            if (count == 1) return xflashDeviceFrontPanel ((bool) arguments[0]);
            break;

        case XCabrelonDeviceCommandMute:
            if (count == 1) return xmuteDevice ((bool) arguments[0]);
            break;

        case XCabrelonDeviceCommandSetPassword:
            if (count == 1) return xsetDevicePassword (arguments[0].toString());
            break;

        case XCabrelonDeviceCommandSetEthernet:
            if (count == 1)
            {
                auto* config = dynamic_cast<XKorvelNetworkConfig*> (arguments[0].getObject());
                return config != nullptr && xsetDeviceEthernet (config);
            }
            break;

        case XProxyCommandDeviceOnline:
            if (count == 1)
            {
                XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
                return true;
            }
            break;

        case XCabrelonDeviceCommandTCPTest:
            if (count == 0)
            {
                const bool passed = xperformTCPTest();
                XsendActionMessage (XProxyActionTCPTest);
                return passed;
            }
            break;

        case XCabrelonDeviceCommandUDPTest:
            if (count == 0)
            {
                const bool sent = xperformUDPTest();
                XsendActionMessage (XProxyActionUDPTest);
                return sent;
            }
            break;

        case XCabrelonDeviceCommandUDPLoopStart:
            if (count == 1)
            {
                const bool sent = xstartUDPLoopTest (arguments[0].toString());
                XsendActionMessage (XProxyActionUDPTest);
                return sent;
            }
            break;

        case XCabrelonDeviceCommandUDPLoopStop:
            if (count == 0)
            {
                xstopUDPLoopTest();
                XsendActionMessage (XProxyActionUDPTest);
                return true;
            }
            break;

        case XCabrelonDeviceCommandClearUserData:
            if (count == 0) return xperformClearAllUserData();
            break;

        case XCabrelonDeviceCommandLoadFirmware:
            if (count == 1)
            {
                auto* firmware = dynamic_cast<XKorvelFirmware*> (arguments[0].getObject());

                // Nothing to load is a failed load, not a successful one.
                if (firmware == nullptr)
                {
                    XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxy->XperformRemoteCommand: No firmware to load!");
                    return false;
                }

                if ((int) firmware->XgetFirmwareType() == C_androidFirmwareTypeCode)
                    return xloadAndroidDeviceFirmware (firmware);

                return xloadDeviceFirmware (firmware);
            }
            break;

        case XCabrelonDeviceCommandLoadUSBFirmware:
            if (count == 1)
            {
                auto* firmware = dynamic_cast<XKorvelFirmware*> (arguments[0].getObject());

                if (firmware != nullptr && (int) firmware->XgetFirmwareType() == C_usbFirmwareTypeCode)
                    return xloadDeviceUSBFirmware (firmware);

                // A USB upgrade of anything else does nothing, and says so.
                XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxy->XperformRemoteCommand: No USB firmware to load!");
                return false;
            }
            break;

        case XCabrelonDeviceCommandSyncClock:
            if (count == 0) return xsyncDeviceRealTimeClock();
            break;

        case XCabrelonDeviceCommandSetDNS:
            if (count == 1) return xsetDNSIP ((uint32) (int64) arguments[0]);
            break;

        case XCabrelonDeviceCommandSetTimeZone:
            if (count == 2) return xsetTimeZone ((bool) arguments[0], arguments[1].toString());
            break;

        default:
            break;
    }

    return XDeviceProxy::XperformRemoteCommand (command, arguments);
}

//==============================================================================
// Online state and identity.
bool XCabrelonDeviceProxy::XsetProxyOnlineStatus (bool online)
{
    if (! XDeviceProxy::XsetProxyOnlineStatus (online))
        return false;

    XsendActionMessage (XProxyActionOnlineStatus);
    return true;
}

void XCabrelonDeviceProxy::XsetDeviceOnlineStatus (bool online)
{
    const bool wasOnline = XgetProxyOnlineStatus();
    XDeviceProxy::XsetDeviceOnlineStatus (online);

    if (online != wasOnline)
        XprocessRemoteCommand (XProxyProcessingModeAsynchronous,
                               online ? XProxyCommandDeviceOnline : XProxyCommandDeviceOffline, {});
}

void XCabrelonDeviceProxy::XtimerCallback()
{
    XDeviceProxy::XtimerCallback();
    xtickUDPTest();
}

bool XCabrelonDeviceProxy::XcheckAndUpdateDeviceID (const XDeviceID* newer)
{
    // The comparison and the update it belongs to are one step for the writers.
    const ScopedLock writer (recordWriterLock);

    const auto current = xgetCabrelonRecord();
    const auto* newerCabrelon = dynamic_cast<const XCabrelonDeviceID*> (newer);
    const bool upgradeStateChanged = current != nullptr && newerCabrelon != nullptr
                                       && ! current->XisTheSameFirmwareUpgradeStatus (newerCabrelon);

    const bool changed = XDeviceProxy::XcheckAndUpdateDeviceID (newer);

    if (changed)
        XupdateDeviceFirmwareStatus();

    if (upgradeStateChanged)
        XsendActionMessage (XProxyActionFirmware);

    return changed;
}

String XCabrelonDeviceProxy::XgetDeviceModelDescription() const
{
    if (const auto definition = XgetDeviceDefinitionCache())
        return definition->XgetDefinitionDescription();

    return XDeviceProxy::XgetDeviceModelDescription();
}

int XCabrelonDeviceProxy::XgetNetworkViewGUIObjectID() const
{
    if (const auto definition = XgetDeviceDefinitionCache())
        return definition->XgetDeviceNetworkViewObjectID();

    return XDeviceProxy::XgetNetworkViewGUIObjectID();
}

String XCabrelonDeviceProxy::XgetDeviceImageName() const
{
    if (const auto definition = XgetDeviceDefinitionCache())
        return definition->XgetDefinitionImageFile();

    return XDeviceProxy::XgetDeviceImageName();
}

int XCabrelonDeviceProxy::XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour) const
{
    const auto definition = XgetDeviceDefinitionCache();

    if (definition != nullptr && (behaviour == KorvelIOBehaviorInput || behaviour == KorvelIOBehaviorOutput))
    {
        const bool input = behaviour == KorvelIOBehaviorInput;

        switch (type)
        {
            case KorvelIOTypeSystemAudio:   return input ? definition->XgetNumIn() : definition->XgetNumOut();
            case KorvelIOTypeNetworkAudio:  return input ? definition->XgetNumNetworkIn() : definition->XgetNumNetworkOut();
            case KorvelIOTypeSystemLogic:   return input ? definition->XgetNumLogicIn() : definition->XgetNumLogicOut();
            default:                        break;
        }
    }

    return XDeviceProxy::XgetNumIOPoints (type, behaviour);
}

String XCabrelonDeviceProxy::XgetDeviceFullVersionString() const
{
    const auto record = xgetCabrelonRecord();

    if (record == nullptr)
        return {};

    const auto* analog = record->XgetDeviceAnalogInfo();
    const auto* panel = record->XgetDeviceFrontPanelInfo();
    const String text = "Digital(" + record->XgetDeviceVersion() + ") Analog(" + String ((int) analog[0]) + ":"
                        + String ((int) analog[1]) + ") Panel(" + String ((int) panel[0]) + ":" + String ((int) panel[1]) + ")";

    const ScopedLock lock (versionTextLock);
    fullVersionText = text;
    return text;
}

//==============================================================================
// The definition and the model's features.
void XCabrelonDeviceProxy::XsetDeviceDefinitionCache (XTaldorDeviceDefinition* definition)
{
    {
        const ScopedLock lock (definitionLock);
        deviceDefinition = definition;
    }

    XupdateDeviceFirmwareStatus();
}

XTaldorDeviceDefinition::Ptr XCabrelonDeviceProxy::XgetDeviceDefinitionCache() const
{
    const ScopedLock lock (definitionLock);
    return deviceDefinition;
}

template <typename Answer, typename Read>
Answer XCabrelonDeviceProxy::xfromDefinition (Answer none, Read&& read) const
{
    if (const auto definition = XgetDeviceDefinitionCache())
        return read (*definition);

    return none;
}

bool XCabrelonDeviceProxy::XisSupportClearAllUserData() const  { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportClearAllUserData(); }); }
bool XCabrelonDeviceProxy::XisSupportImportDesign() const      { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportImportDesign(); }); }
bool XCabrelonDeviceProxy::XisSupportExportDesign() const      { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportExportDesign(); }); }
bool XCabrelonDeviceProxy::XisSupportConfigMapping() const     { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportConfigMapping(); }); }
bool XCabrelonDeviceProxy::XisSupportControlMapping() const    { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportControlMapping(); }); }
bool XCabrelonDeviceProxy::XisSupportFlash() const             { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportFlash(); }); }
bool XCabrelonDeviceProxy::XisSupportMute() const              { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportMute(); }); }
bool XCabrelonDeviceProxy::XisSupportFWUpgrade() const         { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportFWUpgrade(); }); }
bool XCabrelonDeviceProxy::XisSupportFPFWUpgrade() const       { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportFPFWUpgrade(); }); }
bool XCabrelonDeviceProxy::XisSupportIOFWUpgrade() const       { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportIOFWUpgrade(); }); }
bool XCabrelonDeviceProxy::XisSupportSetNetwork() const        { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportSetNetwork(); }); }
bool XCabrelonDeviceProxy::XisSupportNetworkTest() const       { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportNetworkTest(); }); }
bool XCabrelonDeviceProxy::XisSupportSetName() const           { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportSetName(); }); }
bool XCabrelonDeviceProxy::XisSupportPassword() const          { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportPassword(); }); }
bool XCabrelonDeviceProxy::XisSupportOnlineCheckClock() const  { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisOnlineCheckClock(); }); }
bool XCabrelonDeviceProxy::XisSupportRemoteReset() const       { return xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportRemoteReset(); }); }
int XCabrelonDeviceProxy::XgetDeviceFirmwareType() const       { return xfromDefinition (0, [] (const XTaldorDeviceDefinition& d) { return d.XgetFWType(); }); }
String XCabrelonDeviceProxy::XgetDeviceModelBaseName() const   { return xfromDefinition (String(), [] (const XTaldorDeviceDefinition& d) { return d.XgetModelBaseName(); }); }
uint16 XCabrelonDeviceProxy::XgetDeviceBootID() const          { return xfromDefinition ((uint16) 0, [] (const XTaldorDeviceDefinition& d) { return d.XgetBootID(); }); }

bool XCabrelonDeviceProxy::XisSupportPebarRecovery() const
{
    const auto record = XgetDeviceIDObj();
    const auto* taldor = dynamic_cast<const XTaldorDeviceID*> (record.get());

    return taldor != nullptr && taldor->XgetDeviceSupportPebarRecovery()
        && xfromDefinition (false, [] (const XTaldorDeviceDefinition& d) { return d.XisSupportPebarRecovery(); });
}

bool XCabrelonDeviceProxy::XisDanteDefined() const
{
    const auto definition = XgetDeviceDefinitionCache();

    if (definition == nullptr)
        return false;

    const auto record = XgetDeviceIDObj();

    if (const auto* taldor = dynamic_cast<const XTaldorDeviceID*> (record.get()))
        return definition->XisDante() && definition->XisDanteOptionAvailable() && taldor->XgetCardDanteID() != 0;

    return definition->XisDante();
}

//==============================================================================
// Passwords and log-in. Nothing here logs a password.
String XCabrelonDeviceProxy::XgetDevicePassword() const
{
    return xfromRecord<XCabrelonDeviceID> (String(), [] (const XCabrelonDeviceID& r) { return r.XgetDevicePassword(); });
}

String XCabrelonDeviceProxy::XgetDeviceLocalPassword() const
{
    return xfromRecord<XCabrelonDeviceID> (String(), [] (const XCabrelonDeviceID& r) { return r.XgetDeviceLocalPassword(); });
}

bool XCabrelonDeviceProxy::XisDeviceHasPassword() const
{
    return XgetDevicePassword().isNotEmpty();
}

bool XCabrelonDeviceProxy::XisDevicePasswordValid() const
{
    return xfromRecord<XCabrelonDeviceID> (false, [] (const XCabrelonDeviceID& r)
    {
        return r.XgetDevicePassword().isEmpty() || r.XgetDevicePassword() == r.XgetDeviceLocalPassword();
    });
}

bool XCabrelonDeviceProxy::XloginToDevice (const String& password, bool force)
{
    String devicePassword;

    const bool stored = xupdateRecord ([&] (XDeviceID& copy)
    {
        auto* cabrelon = dynamic_cast<XCabrelonDeviceID*> (&copy);

        if (cabrelon == nullptr)
            return false;

        cabrelon->XsetDeviceLocalPassword (password);
        devicePassword = cabrelon->XgetDevicePassword();
        return true;
    });

    if (! stored)
        return false;

    return force || devicePassword.isEmpty() || devicePassword == password;
}

//==============================================================================
// Firmware.
void XCabrelonDeviceProxy::XupdateDeviceFirmwareStatus()
{
    const auto definition = XgetDeviceDefinitionCache();
    const auto record = XgetDeviceIDObj();

    if (definition == nullptr || record == nullptr)
        return;

    const String& required = definition->XgetMinimumFWVersion();
    const String actual = record->XgetDeviceVersion();

    bool outdated = false, incompatible = false;

    if (! XUtility::XcheckDeviceVersion (required, actual))
    {
        outdated = XUtility::XcheckDeviceMajorVersion (required, actual);
        incompatible = ! outdated;
    }

    XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusFirmwareOutdated, outdated);
    XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusFirmwareMajorOutdated, incompatible);
}

KorvelDeviceFirmwareStatus XCabrelonDeviceProxy::XgetDeviceFirmwareStatus() const
{
    const auto word = XgetDeviceLocalStatusFlag();

    if ((word & KorvelDeviceLocalStatusFirmwareMajorOutdated) != 0)
        return KorvelDeviceFirmwareIncompatible;

    if ((word & KorvelDeviceLocalStatusFirmwareOutdated) != 0)
        return KorvelDeviceFirmwareOutdated;

    return KorvelDeviceFirmwareUpToDate;
}

bool XCabrelonDeviceProxy::XisFirmwareUpgrading() const
{
    return xfromRecord<XCabrelonDeviceID> (false, [] (const XCabrelonDeviceID& r) { return r.XgetDeviceUpgrading(); });
}

String XCabrelonDeviceProxy::XgetDeviceUSBUpgradeStatusMessage() const
{
    const ScopedLock lock (usbLock);
    return usbUpgradeStatusText;
}

double XCabrelonDeviceProxy::XgetDeviceUSBUpgradeProgress() const
{
    const ScopedLock lock (usbLock);
    return usbUpgradeProgress;
}

namespace
{
    bool xqueueFirmwareLoad (XCabrelonDeviceProxy& proxy, XCabrelonDeviceCommand command, XKorvelFirmware* firmware,
                             String& error)
    {
        if (firmware == nullptr)
            return false;

        // The variant holds a counted reference, so the firmware lives as long as the command.
        if (! proxy.XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) command,
                                           { var (static_cast<ReferenceCountedObject*> (firmware)) }))
        {
            error = XLiteral::XgetString (XCabrelonDeviceProxy::C_firmwareLoadErrorMessageID);
            return false;
        }

        return true;
    }
}

bool XCabrelonDeviceProxy::XloadFirmwareFile (XKorvelFirmware* firmware, String& error)
{
    return xqueueFirmwareLoad (*this, XCabrelonDeviceCommandLoadFirmware, firmware, error);
}

bool XCabrelonDeviceProxy::XloadUSBFirmwareFile (XKorvelFirmware* firmware, String& error)
{
    return xqueueFirmwareLoad (*this, XCabrelonDeviceCommandLoadUSBFirmware, firmware, error);
}

//==============================================================================
// The unit's network settings.
namespace
{
    XDeviceIPv4Address xaddress (const unsigned char* bytes)
    {
        XDeviceIPv4Address address {};

        if (bytes != nullptr)
            std::memcpy (address.data(), bytes, address.size());

        return address;
    }
}

std::optional<XDeviceMacAddress> XCabrelonDeviceProxy::XgetDeviceDante1MacAddress() const  { return std::nullopt; }
std::optional<XDeviceMacAddress> XCabrelonDeviceProxy::XgetDeviceDante2MacAddress() const  { return std::nullopt; }

#define KORVEL_CABRELON_RECORD_ADDRESS(Getter, RecordGetter)                                   \
    XDeviceIPv4Address XCabrelonDeviceProxy::Getter() const                                    \
    {                                                                                          \
        return xfromRecord<XCabrelonDeviceID> (XDeviceIPv4Address {}, [] (const XCabrelonDeviceID& r) \
                                               { return xaddress (r.RecordGetter()); });       \
    }

KORVEL_CABRELON_RECORD_ADDRESS (XgetDeviceDante1IPAddress, XgetDeviceDante1IP)
KORVEL_CABRELON_RECORD_ADDRESS (XgetDeviceDante1SubnetMaskAddress, XgetDeviceDante1SubnetMask)
KORVEL_CABRELON_RECORD_ADDRESS (XgetDeviceDante1GatewayAddress, XgetDeviceDante1Gateway)
KORVEL_CABRELON_RECORD_ADDRESS (XgetDeviceDante2IPAddress, XgetDeviceDante2IP)
KORVEL_CABRELON_RECORD_ADDRESS (XgetDeviceDante2SubnetMaskAddress, XgetDeviceDante2SubnetMask)
KORVEL_CABRELON_RECORD_ADDRESS (XgetDeviceDante2GatewayAddress, XgetDeviceDante2Gateway)
KORVEL_CABRELON_RECORD_ADDRESS (XgetDeviceDNSIP, XgetDeviceDNSIP)

#undef KORVEL_CABRELON_RECORD_ADDRESS

bool XCabrelonDeviceProxy::XgetDeviceDante1DHCPEnableFlag() const
{
    return xfromRecord<XCabrelonDeviceID> (false, [] (const XCabrelonDeviceID& r) { return r.XgetDeviceDante1DHCPEnabled(); });
}

bool XCabrelonDeviceProxy::XgetDeviceDante2DHCPEnableFlag() const
{
    return xfromRecord<XCabrelonDeviceID> (false, [] (const XCabrelonDeviceID& r) { return r.XgetDeviceDante2DHCPEnabled(); });
}

bool XCabrelonDeviceProxy::XgetDeviceNTPEnabled() const
{
    return xfromRecord<XCabrelonDeviceID> (false, [] (const XCabrelonDeviceID& r) { return r.XgetDeviceNTPEnabled(); });
}

String XCabrelonDeviceProxy::XgetDeviceTimeZone() const
{
    return xfromRecord<XCabrelonDeviceID> (String(), [] (const XCabrelonDeviceID& r) { return r.XgetDeviceTimeZone(); });
}

//==============================================================================
// The work of the remote commands: one request each through the Cabrelon service, to the unit
// of the record as it is when the command runs.
bool XCabrelonDeviceProxy::xremoteResetDevice()
{
    const auto record = XgetDeviceIDObj();
    return XCabrelonService::XgetInstance()->XsendRemoteResetRequest (record.get(), true, true);
}

bool XCabrelonDeviceProxy::xperformClearAllUserData()
{
    const auto record = XgetDeviceIDObj();
    const bool cleared = XCabrelonService::XgetInstance()->XsendDeviceClearUserDataRequest (record.get());
    XsetDeviceReadyStatus (KorvelDeviceReadyStatusWaitingForProject);
    return cleared;
}

bool XCabrelonDeviceProxy::xsetDeviceName (const String& name)
{
    const auto record = XgetDeviceIDObj();
    return XCabrelonService::XgetInstance()->XsendDeviceNameChangeRequest (record.get(), name);
}

bool XCabrelonDeviceProxy::xsetDevicePassword (const String& password)
{
    const auto record = XgetDeviceIDObj();
    return XCabrelonService::XgetInstance()->XsendDevicePasswordChangeRequest (record.get(), password);
}

bool XCabrelonDeviceProxy::xflashDeviceFrontPanel (bool on)
{
    const auto record = XgetDeviceIDObj();
    return XCabrelonService::XgetInstance()->XsendDeviceFrontPanelFlashRequest (record.get(), on);
}

bool XCabrelonDeviceProxy::xmuteDevice (bool on)
{
    const auto record = XgetDeviceIDObj();
    return XCabrelonService::XgetInstance()->XsendDeviceMuteRequest (record.get(), on);
}

bool XCabrelonDeviceProxy::xsetDeviceEthernet (XKorvelNetworkConfig* config)
{
    const auto record = XgetDeviceIDObj();

    if (config == nullptr || record == nullptr)
        return false;

    auto* service = XCabrelonService::XgetInstance();
    const bool sent = service->XsendDeviceEthernetSetupRequest (record.get(),
                                                                config->ip, config->gateway, config->subnetMask, config->dhcp,
                                                                config->danteIP[0], config->danteGateway[0],
                                                                config->danteSubnetMask[0], config->danteDHCP[0],
                                                                config->danteIP[1], config->danteGateway[1],
                                                                config->danteSubnetMask[1], config->danteDHCP[1]);

    // The unit may have taken its new address even when the reply was lost: its next device
    // information, from wherever it comes, makes it known again.
    service->xforgetDeviceAddress (record->XgetDeviceID());
    return sent;
}

bool XCabrelonDeviceProxy::xsendUDPTestResponse()
{
    const auto record = XgetDeviceIDObj();
    return XCabrelonService::XgetInstance()->XsendDeviceUDPTestResponse (record.get());
}

bool XCabrelonDeviceProxy::xsetDNSIP (uint32 address)
{
    const auto record = xgetCabrelonRecord();

    if (record == nullptr)
        return false;

    const unsigned char bytes[4] = { (unsigned char) (address >> 24), (unsigned char) (address >> 16),
                                     (unsigned char) (address >> 8), (unsigned char) address };
    return XCabrelonService::XgetInstance()->XloadDNSIPToDevice (record.get(), bytes);
}

bool XCabrelonDeviceProxy::xsetTimeZone (bool ntpOn, const String& timeZone)
{
    const auto record = xgetCabrelonRecord();

    if (record == nullptr)
        return false;

    if (! XCabrelonService::XgetInstance()->XloadTimeZoneToDevice (record.get(), timeZone, ntpOn))
        return false;

    return xcheckDNSTimeZoneFromDevice();
}

bool XCabrelonDeviceProxy::xcheckDNSTimeZoneFromDevice()
{
    const auto record = xgetCabrelonRecord();

    if (record == nullptr)
        return false;

    unsigned char dns[4] = {};
    String timeZone, unused[6];
    bool ntpOn = false;

    if (! XCabrelonService::XgetInstance()->XreadDevicePirlacInfo (record.get(), dns, timeZone, &ntpOn, unused[0],
                                                                   unused[1], unused[2], unused[3], unused[4], unused[5]))
        return false;

    const bool changed = xupdateRecord ([&] (XDeviceID& copy)
    {
        auto* cabrelon = dynamic_cast<XCabrelonDeviceID*> (&copy);

        if (cabrelon == nullptr)
            return false;

        bool stored = false;

        if (std::memcmp (cabrelon->XgetDeviceDNSIP(), dns, sizeof (dns)) != 0)
        {
            cabrelon->XsetDeviceDNSIP (dns);
            stored = true;
        }

        if (cabrelon->XgetDeviceNTPEnabled() != ntpOn)
        {
            cabrelon->XsetDeviceNTPEnabled (ntpOn);
            stored = true;
        }

        if (cabrelon->XgetDeviceTimeZone() != timeZone)
        {
            cabrelon->XsetDeviceTimeZone (timeZone);
            stored = true;
        }

        return stored;
    });

    if (changed)
        XsendActionMessage (XProxyActionNetworkSettings);

    return true;
}

bool XCabrelonDeviceProxy::xsyncDeviceRealTimeClock()
{
    const auto now = Time::getCurrentTime();
    const auto record = xgetCabrelonRecord();

    if (record == nullptr)
        return false;

    auto* service = XCabrelonService::XgetInstance();
    String deviceClock;

    if (! service->XloadRTClockToDevice (record.get(), XUtility::XformatClockText (now))
        || ! service->XreadDeviceRTClock (record.get(), deviceClock))
        return false;

    bool ahead = false;
    const bool valid = XUtility::XvalidateTimeWithSystemClock (deviceClock, ahead, now);

    XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusRTCError, ! valid);
    XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusRTCAhead, ahead);
    return true;
}
