#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

// GCC 12 takes juce::ListenerList's registration of its call iterator (removed again when the
// call returns) for a dangling pointer.
#if defined (__GNUC__) && ! defined (__clang__) && __GNUC__ >= 12
 #pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

// Bound by reference to the proxies' constants: one text and one list for the whole program.
const String& XPhysicalDevice::C_deviceDefaultImageName = XDeviceProxy::C_defaultDeviceImageName;
const String XPhysicalDevice::C_3rdPartyVendorName ("Unknown");
const Array<unsigned long long>& XPhysicalDevice::C_emptyAvailableList = XDanteDeviceProxy::C_emptyAvailableList;
const char* const XPhysicalDevice::C_logPrefix = "XPhysicalDevice->";

namespace
{
    // The action whose whole text is `text`, or -1.
    int xactionOf (const String& text)
    {
        for (int action = 0; action < XBaseProxy::C_actionCount; ++action)
            if (text == XBaseProxy::C_actionText[action])
                return action;

        return -1;
    }

    // A listener's view of optional address bytes: the bytes, or null.
    template <size_t Size>
    const unsigned char* xbytesOrNull (const std::optional<std::array<unsigned char, Size>>& bytes)
    {
        return bytes.has_value() ? bytes->data() : nullptr;
    }
}

//==============================================================================
XPhysicalDevice::XPhysicalDevice (XDeviceProxy* boundProxy)
    : proxy (boundProxy)
{
    if (proxy != nullptr)
    {
        xattach (proxy);
        onlineFlag = proxy->XgetProxyOnlineStatus();
        readyStatus = (int) proxy->XisDeviceReady();
    }

    XsetComponentSize (200, 300);
}

XPhysicalDevice::~XPhysicalDevice()
{
    onlineStatusListeners.call ([this] (XPhysicalDeviceStatusListener& l) { l.XdeviceDestroyedHandler (this); });

    if (proxy != nullptr)
        xdetach (proxy);

    if (auto* dante = auxDanteProxy.exchange (nullptr))
        xdetach (dante);
}

void XPhysicalDevice::xattach (XBaseProxy* source)
{
    source->addChangeListener (this);
    source->addActionListener (this);
}

void XPhysicalDevice::xdetach (XBaseProxy* source)
{
    source->removeChangeListener (this);
    source->removeActionListener (this);
}

//==============================================================================
void XPhysicalDevice::XobjectInitialize()
{
    XNamedComponent::XobjectInitialize();

    if (proxy != nullptr)
        XsetName (proxy->XgetDeviceName());
}

void XPhysicalDevice::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLogLevelError, "XPhysicalDevice::XobjectClone: Does NOT support object clone for Physical Device!");
}

//==============================================================================
// Action letters. The entry hears its bound proxy and its auxiliary Dante proxy on the same
// callback; the device letters are answered from the bound proxy whoever sent them, the Dante
// letters from the Dante source.
void XPhysicalDevice::actionListenerCallback (const String& message)
{
    if (proxy == nullptr || xhandleDeviceAction (message))
        return;

    auto* dante = xgetDanteSource();
    if (dante == nullptr)
        return;

    if (! xhandleDanteAction (*dante, message))
        XNamedComponent::actionListenerCallback (message);
}

bool XPhysicalDevice::xhandleDeviceAction (const String& message)
{
    switch (xactionOf (message))
    {
        case XProxyActionIdentity:
        case XProxyActionFirmware:
        case XProxyActionNetworkSettings:
            break;

        case XProxyActionReadyStatus:
            xupdateReadyStatus();
            return true;

        case XProxyActionOnlineStatus:
        case XProxyActionIP232Online:
            xupdateOnlineStatus();
            return true;

        case XProxyActionName:
        {
            const auto name = proxy->XgetDeviceName();
            if (name != XgetComponentName())
                XsetName (name);
            break;
        }

        case XProxyActionDeviceStatus:
            xnotifyStatusListeners ([this] (XPhysicalDeviceStatusListener& l) { l.XdeviceStatusFlagChangedHandler (this); });
            return true;

        case XProxyActionLocalStatus:
            xnotifyStatusListeners ([this] (XPhysicalDeviceStatusListener& l) { l.XdeviceLocalStatusFlagChangedHandler (this); });
            return true;

        case XProxyActionTCPTest:
        case XProxyActionUDPTest:
            xnotifyStatusListeners ([this] (XPhysicalDeviceStatusListener& l) { l.XdeviceNetworkTestResultChangedHandler (this); });
            return true;

        case XProxyActionConfiguration:
            return true;

        default:
            return false;
    }

    XinvokeDataModelUpdatedCallback();
    return true;
}

void XPhysicalDevice::xupdateOnlineStatus()
{
    const bool online = proxy->XgetProxyOnlineStatus();
    if (onlineFlag.exchange (online) == online)
        return;

    xnotifyStatusListeners ([this, online] (XPhysicalDeviceStatusListener& l) { l.XdeviceOnlineStatusChangedHandler (this, online); });
}

void XPhysicalDevice::xupdateReadyStatus()
{
    const auto status = proxy->XisDeviceReady();
    if (readyStatus.exchange ((int) status) == (int) status)
        return;

    xnotifyStatusListeners ([this, status] (XPhysicalDeviceStatusListener& l) { l.XdeviceReadyStatusChangedHandler (this, status); });
}

bool XPhysicalDevice::xhandleDanteAction (XDanteDeviceProxy& dante, const String& message)
{
    auto updated = [this] (const std::function<void (XPhysicalDanteDeviceStatusListener&)>& call)
    {
        danteUpdatedListeners.call (call);
    };

    switch (xactionOf (message))
    {
        case XProxyActionDanteIdentity:
            updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                     { l.XdeviceDanteIdentityChangedHandler (dante.XgetDeviceName(), dante.XgetDanteDeviceVendor(),
                                                             dante.XgetDanteDeviceModelName()); });
            return true;

        case XProxyActionDanteOnline:
            updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                     { l.XdeviceDanteDeviceOnlineStatusChangedHandler (this, dante.XgetProxyOnlineStatus()); });
            XinvokeDataModelUpdatedCallback();
            return true;

        case XProxyActionDanteInterfaceAddress:
        {
            const int count = dante.XgetDanteNumOfInterface();
            for (int i = 0; i < jmin (count, XDanteDeviceProxy::C_maxInterfaces); ++i)
            {
                const auto mac = dante.XgetDanteDeviceMac (i);
                const auto ip = dante.XgetDanteDeviceIp (i);
                updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                         { l.XdeviceDanteInterfaceChangedHandler (count, i, xbytesOrNull (mac), xbytesOrNull (ip)); });
            }
            return true;
        }

        // Each interface's own link state: a listener told "offline" for a live link would show
        // every Dante port as down.
        case XProxyActionDanteInterfaceOnline:
        {
            const int count = jmin (dante.XgetDanteNumOfInterface(), XDanteDeviceProxy::C_maxInterfaces);
            for (int i = 0; i < count; ++i)
                updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                         { l.XdeviceDanteInterfaceOnlineStatusChangedHandler (i, dante.XgetDanteInterfaceOnline (i),
                                                                              dante.XgetDanteInterfaceSpeed (i)); });
            XinvokeDataModelUpdatedCallback();
            return true;
        }

        case XProxyActionDanteDetails:
        case XProxyActionDanteLatency:
        case XProxyActionDanteClocking:
            danteDetailListeners.call ([] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteDeviceDetailChangedHandler(); });
            return true;

        case XProxyActionDanteChannelCount:
            updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                     { l.XdeviceDanteNumberIOChangedHandler (dante.XgetDanteNumOfInput(), dante.XgetDanteNumOfOutput()); });
            return true;

        default:
            break;
    }

    // The per-channel letters, compared without the "@" and number that follow them.
    String letter;
    int n = 0;
    XUtility::XbreakActionEventString (message, letter, n);

    const auto txName = [&] (bool confirmed)
    {
        updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                 { l.XdeviceDanteTransmitNameChanged (confirmed, n, dante.XgetDanteTransmitChannelName (n)); });
    };
    const auto txLabel = [&] (bool confirmed)
    {
        updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                 { l.XdeviceDanteTransmitLabelChanged (confirmed, n, dante.XgetDanteTransmitChannelLabel (n)); });
    };
    const auto txMute = [&] (bool confirmed)
    {
        updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                 { l.XdeviceDanteTransmitMuteChanged (confirmed, n, dante.XgetDanteTransmitChannelMuteState (n)); });
    };
    const auto txEnable = [&] (bool confirmed)
    {
        updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                 { l.XdeviceDanteTransmitEnabledChanged (confirmed, n, dante.XgetDanteTransmitChannelEnableState (n)); });
    };
    // A receive channel's name event carries that channel's name: its subscription has an event
    // of its own.
    const auto rxName = [&] (bool confirmed)
    {
        updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                 { l.XdeviceDanteReceiveNameChanged (confirmed, n, dante.XgetDanteReceiveChannelName (n)); });
    };
    const auto rxMute = [&] (bool confirmed)
    {
        updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                 { l.XdeviceDanteReceiveMuteChanged (confirmed, n, dante.XgetDanteReceiveChannelMuteState (n)); });
    };
    const auto rxConnection = [&] (bool confirmed)
    {
        updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                 { l.XdeviceDanteReceiveConnectionChanged (confirmed, n, dante.XgetDanteReceiveConnectionName (n)); });
    };

    switch (xactionOf (letter))
    {
        case XProxyActionTxName:                txName (false); break;
        case XProxyActionTxLabel:               txLabel (false); break;
        case XProxyActionTxMute:                txMute (false); break;
        case XProxyActionTxEnable:              txEnable (false); break;
        case XProxyActionRxName:                rxName (false); break;
        case XProxyActionRxMute:                rxMute (false); break;
        case XProxyActionRxConnection:          rxConnection (false); break;
        case XProxyActionTxNameConfirmed:       txName (true); break;
        case XProxyActionTxLabelConfirmed:      txLabel (true); break;
        case XProxyActionTxMuteConfirmed:       txMute (true); break;
        case XProxyActionTxEnableConfirmed:     txEnable (true); break;
        case XProxyActionRxNameConfirmed:       rxName (true); break;
        case XProxyActionRxMuteConfirmed:       rxMute (true); break;
        case XProxyActionRxConnectionConfirmed: rxConnection (true); break;

        case XProxyActionTxSamplingRate:
            updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                     { l.XdeviceDanteTransmitSamplingChanged (n, dante.XgetDanteTransmitChannelSamplingRate (n)); });
            break;

        case XProxyActionRxSamplingRate:
            updated ([&] (XPhysicalDanteDeviceStatusListener& l)
                     { l.XdeviceDanteReceiveSamplingChanged (n, dante.XgetDanteReceiveChannelSamplingRate (n)); });
            break;

        case XProxyActionDanteStatistics:
            danteDetailListeners.call ([] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteDeviceDetailChangedHandler(); });
            break;

        default:
            return false;
    }

    return true;
}

//==============================================================================
XDanteDeviceProxy* XPhysicalDevice::xgetBoundDanteProxy() const
{
    return dynamic_cast<XDanteDeviceProxy*> (proxy);
}

XDanteDeviceProxy* XPhysicalDevice::xgetDanteSource() const
{
    if (auto* bound = xgetBoundDanteProxy())
        return bound;

    return auxDanteProxy.load();
}

void XPhysicalDevice::xnotifyStatusListeners (const std::function<void (XPhysicalDeviceStatusListener&)>& call)
{
    onlineStatusListeners.call (call);
}

bool XPhysicalDevice::xcheckInterface (int interface, const char* prefix, const char* operation)
{
    if (interface == 0 || interface == 1)
        return true;

    XLogger::Xlog (XLogLevelError, String (prefix) + operation + ": Invalid interface Number " + String (interface));
    return false;
}

//==============================================================================
// Answered by the bound proxy.
int XPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return xaskProxy (XDeviceProxy::C_defaultNetworkViewGUIObjectID, &XDeviceProxy::XgetNetworkViewGUIObjectID);
}

String XPhysicalDevice::XgetDeviceVendor() const
{
    return C_3rdPartyVendorName;
}

String XPhysicalDevice::XgetDeviceImageName() const
{
    return xaskProxy (C_deviceDefaultImageName, &XDeviceProxy::XgetDeviceImageName);
}

String XPhysicalDevice::XgetDeviceSerialNumber() const
{
    return xaskProxy (String(), &XDeviceProxy::XgetDeviceSerialNumber);
}

String XPhysicalDevice::XgetDeviceVersionString() const
{
    return xaskProxy (String(), &XDeviceProxy::XgetDeviceVersionString);
}

String XPhysicalDevice::XgetDeviceFullVersionString() const
{
    return xaskProxy (String(), &XDeviceProxy::XgetDeviceFullVersionString);
}

int XPhysicalDevice::XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour) const
{
    return xaskProxy (0, &XDeviceProxy::XgetNumIOPoints, type, behaviour);
}

int64 XPhysicalDevice::XgetDeviceID() const
{
    return xaskProxy ((int64) 0, &XDeviceProxy::XgetDeviceID);
}

std::shared_ptr<XDeviceID> XPhysicalDevice::XgetDeviceIDObj() const
{
    return xaskProxy (std::shared_ptr<XDeviceID>(), &XDeviceProxy::XgetDeviceIDObj);
}

String XPhysicalDevice::XgetDeviceName() const
{
    return xaskProxy (String(), &XDeviceProxy::XgetDeviceName);
}

String XPhysicalDevice::XgetDeviceModel() const
{
    return xaskProxy (String(), &XDeviceProxy::XgetDeviceModelName);
}

String XPhysicalDevice::XgetDeviceModelDescription() const
{
    return xaskProxy (String(), &XDeviceProxy::XgetDeviceModelDescription);
}

std::optional<XDeviceMacAddress> XPhysicalDevice::XgetDeviceMac() const
{
    return xaskProxy (std::optional<XDeviceMacAddress>(), &XDeviceProxy::XgetDeviceMacAddress);
}

std::optional<XDeviceIPv4Address> XPhysicalDevice::XgetDeviceIp() const
{
    return xaskProxy (std::optional<XDeviceIPv4Address>(), &XDeviceProxy::XgetDeviceIPAddress);
}

std::optional<XDeviceIPv4Address> XPhysicalDevice::XgetDeviceSubnetMask() const
{
    return xaskProxy (std::optional<XDeviceIPv4Address>(), &XDeviceProxy::XgetDeviceSubnetMaskAddress);
}

std::optional<XDeviceIPv4Address> XPhysicalDevice::XgetDeviceGateway() const
{
    return xaskProxy (std::optional<XDeviceIPv4Address>(), &XDeviceProxy::XgetDeviceGatewayAddress);
}

bool XPhysicalDevice::XgetDeviceDHCPEnableFlag() const
{
    return xaskProxy (false, &XDeviceProxy::XgetDeviceDHCPEnableFlag);
}

bool XPhysicalDevice::XisWanBasedDevice() const
{
    return xaskProxy (false, &XDeviceProxy::XisWanBasedDevice);
}

bool XPhysicalDevice::XisDeviceOnline() const
{
    return xaskProxy (onlineFlag.load(), &XDeviceProxy::XgetProxyOnlineStatus);
}

bool XPhysicalDevice::XgetDeviceOnline() const
{
    return xaskProxy (false, &XDeviceProxy::XgetProxyOnlineStatus);
}

KorvelDeviceReadyStatus XPhysicalDevice::XisDeviceReady() const
{
    return xaskProxy (KorvelDeviceReadyStatusNotSet, &XDeviceProxy::XisDeviceReady);
}

unsigned int XPhysicalDevice::XgetDeviceStatusFlag() const
{
    return xaskProxy (0u, &XDeviceProxy::XgetDeviceStatusFlag);
}

unsigned int XPhysicalDevice::XgetDeviceLocalStatusFlag() const
{
    return xaskProxy (0u, &XDeviceProxy::XgetDeviceLocalStatusFlag);
}

bool XPhysicalDevice::XisDeviceBusy() const                     { return xaskProxy (false, &XDeviceProxy::XisDeviceBusy); }
bool XPhysicalDevice::XisDeviceFlashing() const                 { return xaskProxy (false, &XDeviceProxy::XisDeviceFlashing); }
bool XPhysicalDevice::XisDeviceMute() const                     { return xaskProxy (false, &XDeviceProxy::XisDeviceMute); }
bool XPhysicalDevice::XisDeviceOverheat() const                 { return xaskProxy (false, &XDeviceProxy::XisDeviceOverheat); }
bool XPhysicalDevice::XisDeviceDSPError() const                 { return xaskProxy (false, &XDeviceProxy::XisDeviceDSPError); }
bool XPhysicalDevice::XisDeviceDSPCore1Overload() const         { return xaskProxy (false, &XDeviceProxy::XisDeviceDSPCore1Overload); }
bool XPhysicalDevice::XisDeviceDSPCore2Overload() const         { return xaskProxy (false, &XDeviceProxy::XisDeviceDSPCore2Overload); }
bool XPhysicalDevice::XisDeviceSamplingRateMismatch() const     { return xaskProxy (false, &XDeviceProxy::XisDeviceSamplingRateMismatch); }
bool XPhysicalDevice::XisDeviceRecoveryInProgress() const       { return xaskProxy (false, &XDeviceProxy::XisDeviceRecoveryInProgress); }
bool XPhysicalDevice::XisDeviceFirmwareUpgradeError() const     { return xaskProxy (false, &XDeviceProxy::XisDeviceFirmwareUpgradeError); }
bool XPhysicalDevice::XisDeviceFaultDCVoltage() const           { return xaskProxy (false, &XDeviceProxy::XisDeviceFaultDCVoltage); }
bool XPhysicalDevice::XisDeviceFaultOverCurrent() const         { return xaskProxy (false, &XDeviceProxy::XisDeviceFaultOverCurrent); }
bool XPhysicalDevice::XisDeviceFaultOverVoltage() const         { return xaskProxy (false, &XDeviceProxy::XisDeviceFaultOverVoltage); }
bool XPhysicalDevice::XisDeviceFaultUnderVoltage() const        { return xaskProxy (false, &XDeviceProxy::XisDeviceFaultUnderVoltage); }
bool XPhysicalDevice::XisDeviceFaultOverTempShutdown() const    { return xaskProxy (false, &XDeviceProxy::XisDeviceFaultOverTempShutdown); }
bool XPhysicalDevice::XisDeviceFaultOverTempWarning() const     { return xaskProxy (false, &XDeviceProxy::XisDeviceFaultOverTempWarning); }
bool XPhysicalDevice::XisDeviceFaultAmpShutdown() const         { return xaskProxy (false, &XDeviceProxy::XisDeviceFaultAmpShutdown); }
bool XPhysicalDevice::XisDeviceLoadingInProgress() const        { return xaskProxy (false, &XDeviceProxy::XisDeviceLoadingInProgress); }

bool XPhysicalDevice::XisDeviceRTCError (bool& clockAhead) const
{
    clockAhead = false;
    return xaskProxy (false, &XDeviceProxy::XisDeviceRTCError, clockAhead);
}

void XPhysicalDevice::XsetDeviceReadyStatus (KorvelDeviceReadyStatus status)
{
    if (proxy == nullptr)
        return;

    readyStatus = (int) status;
    proxy->XsetDeviceReadyStatus (status);
}

//==============================================================================
void XPhysicalDevice::XsetDanteAuxDeviceProxy (XDanteDeviceProxy* danteProxy)
{
    if (auto* previous = auxDanteProxy.exchange (nullptr))
        xdetach (previous);

    auxDanteProxy = danteProxy;

    if (danteProxy != nullptr)
        xattach (danteProxy);

    xnotifyStatusListeners ([this] (XPhysicalDeviceStatusListener& l) { l.XdeviceDanteComponentAddedHandler (this); });
}

//==============================================================================
// The Dante side, from the auxiliary Dante proxy.
String XPhysicalDevice::XgetDanteDeviceName() const
{
    return xaskAux (String(), &XDanteDeviceProxy::XgetDeviceName);
}

String XPhysicalDevice::XgetDanteDeviceVendor() const
{
    return xaskAux (String(), &XDanteDeviceProxy::XgetDanteDeviceVendor);
}

String XPhysicalDevice::XgetDanteDeviceProductType() const
{
    return xaskAux (String(), &XDanteDeviceProxy::XgetDanteDeviceProductType);
}

String XPhysicalDevice::XgetDanteDeviceProductVersion() const
{
    return xaskAux (String(), &XDanteDeviceProxy::XgetDanteDeviceProductVersion);
}

String XPhysicalDevice::XgetDanteDeviceModelName() const
{
    return xaskAux (String(), &XDanteDeviceProxy::XgetDanteDeviceModelName);
}

String XPhysicalDevice::XgetDanteDeviceSWVersion() const
{
    return xaskAux (String(), &XDanteDeviceProxy::XgetDanteDeviceSWVersion);
}

String XPhysicalDevice::XgetDanteDeviceFWVersion() const
{
    return xaskAux (String(), &XDanteDeviceProxy::XgetDanteDeviceFWVersion);
}

unsigned long long XPhysicalDevice::XgetDanteDeviceSRate() const
{
    return xaskAux (0ull, &XDanteDeviceProxy::XgetDanteDeviceSRate);
}

Array<unsigned long long> XPhysicalDevice::XgetDanteDeviceAvailableSRate() const
{
    return xaskAux (C_emptyAvailableList, &XDanteDeviceProxy::XgetDanteDeviceAvailableSRate);
}

unsigned long long XPhysicalDevice::XgetDanteDeviceEnc() const
{
    return xaskAux (0ull, &XDanteDeviceProxy::XgetDanteDeviceEnc);
}

Array<unsigned long long> XPhysicalDevice::XgetDanteDeviceAvailabeEnc() const
{
    return xaskAux (C_emptyAvailableList, &XDanteDeviceProxy::XgetDanteDeviceAvailabeEnc);
}

unsigned long long XPhysicalDevice::XgetDanteDeviceUnicastLatency() const
{
    return xaskAux (0ull, &XDanteDeviceProxy::XgetDanteDeviceUnicastLatency);
}

unsigned long long XPhysicalDevice::XgetDanteDeviceLatencyFPP() const
{
    return xaskAux (0ull, &XDanteDeviceProxy::XgetDanteDeviceLatencyFPP);
}

unsigned long long XPhysicalDevice::XgetDanteDeviceLatencyMin() const
{
    return xaskAux (0ull, &XDanteDeviceProxy::XgetDanteDeviceLatencyMin);
}

unsigned int XPhysicalDevice::XgetDanteDeviceCapability() const
{
    return xaskAux (0u, &XDanteDeviceProxy::XgetDanteDeviceCapability);
}

int XPhysicalDevice::XgetDanteDeviceClockServoState() const
{
    return xaskAux ((int) KorvelDanteClockServoStateUnknown, &XDanteDeviceProxy::XgetDanteDeviceClockServoState);
}

String XPhysicalDevice::XgetDanteDeviceClockServoStateName() const
{
    return xaskAux (String(), &XDanteDeviceProxy::XgetDanteDeviceClockServoStateName);
}

bool XPhysicalDevice::XgetDanteDeviceClockPreferredMaster() const
{
    return xaskAux (false, &XDanteDeviceProxy::XgetDanteDeviceClockPreferredMaster);
}

int XPhysicalDevice::XgetDanteDeviceClockDrift() const
{
    return xaskAux (0, &XDanteDeviceProxy::XgetDanteDeviceClockDrift);
}

int XPhysicalDevice::XgetDanteDeviceClockMaxDrift() const
{
    return xaskAux (0, &XDanteDeviceProxy::XgetDanteDeviceClockMaxDrift);
}

uint16 XPhysicalDevice::XgetDanteDeviceClockCapabilityFlag() const
{
    return xaskAux ((uint16) 0, &XDanteDeviceProxy::XgetDanteDeviceClockCapabilityFlag);
}

int XPhysicalDevice::XgetDanteNumOfInterface() const
{
    return xaskAux (0, &XDanteDeviceProxy::XgetDanteNumOfInterface);
}

int XPhysicalDevice::XgetDanteNumOfInput() const
{
    return xaskAux (0, &XDanteDeviceProxy::XgetDanteNumOfInput);
}

int XPhysicalDevice::XgetDanteNumOfOutput() const
{
    return xaskAux (0, &XDanteDeviceProxy::XgetDanteNumOfOutput);
}

// Per interface: the entry's operation name in the log, the proxy's operation asked.
int XPhysicalDevice::XgetDanteDeviceClockState (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteDeviceClockState", 0, &XDanteDeviceProxy::XgetDanteDeviceClockState);
}

String XPhysicalDevice::XgetDanteDeviceClockStateName (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteDeviceClockStateName", String(), &XDanteDeviceProxy::XgetDanteDeviceClockStateName);
}

bool XPhysicalDevice::XgetDanteInterfaceOnline (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteInterfaceOnline", false, &XDanteDeviceProxy::XgetDanteInterfaceOnline);
}

std::optional<XDeviceIPv4Address> XPhysicalDevice::XgetDanteDeviceIp (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteDeviceIp", std::optional<XDeviceIPv4Address>(), &XDanteDeviceProxy::XgetDanteDeviceIp);
}

std::optional<XDeviceIPv4Address> XPhysicalDevice::XgetDanteDeviceSubnetMask (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteDeviceSubnetMask", std::optional<XDeviceIPv4Address>(), &XDanteDeviceProxy::XgetDanteDeviceSubnetMask);
}

std::optional<XDeviceIPv4Address> XPhysicalDevice::XgetDanteDeviceGateway (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteDeviceGateway", std::optional<XDeviceIPv4Address>(), &XDanteDeviceProxy::XgetDanteDeviceGateway);
}

std::optional<XDeviceIPv4Address> XPhysicalDevice::XgetDanteDeviceDNS (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteDeviceDNS", std::optional<XDeviceIPv4Address>(), &XDanteDeviceProxy::XgetDanteDeviceDNS);
}

bool XPhysicalDevice::XgetDanteDeviceDHCP (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteDeviceDHCP", false, &XDanteDeviceProxy::XgetDanteDeviceDHCP);
}

std::optional<XDeviceMacAddress> XPhysicalDevice::XgetDanteDeviceMac (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteDeviceMac", std::optional<XDeviceMacAddress>(), &XDanteDeviceProxy::XgetDanteDeviceMac);
}

int XPhysicalDevice::XgetDanteInterfaceSpeed (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteInterfaceSpeed", 0, &XDanteDeviceProxy::XgetDanteInterfaceSpeed);
}

int XPhysicalDevice::XgetDanteInterfaceTxUtil (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteInterfaceTxUtil", 0, &XDanteDeviceProxy::XgetDanteIfstatTxUtilitization);
}

int XPhysicalDevice::XgetDanteInterfaceTxError (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteInterfaceTxError", 0, &XDanteDeviceProxy::XgetDanteIfstatTxErrorCount);
}

int XPhysicalDevice::XgetDanteInterfaceRxUtil (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteInterfaceRxUtil", 0, &XDanteDeviceProxy::XgetDanteIfstatRxUtilitization);
}

int XPhysicalDevice::XgetDanteInterfaceRxError (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteInterfaceRxError", 0, &XDanteDeviceProxy::XgetDanteIfstatRxErrorCount);
}

uint16 XPhysicalDevice::XgetDanteInterfaceFlags (int interface) const
{
    return xaskAuxInterface (interface, "XgetDanteInterfaceFlags", (uint16) 0, &XDanteDeviceProxy::XgetDanteIfstatFlags);
}

// The proxy's whole tables, by address.
const XPhysicalDevice::XTextChannels* XPhysicalDevice::XgetDanteTransmitChannelNames() const
{
    return xaskAux ((const XTextChannels*) nullptr, [] (const XDanteDeviceProxy& d) { return &d.XgetDanteTransmitChannelNames(); });
}

const XPhysicalDevice::XTextChannels* XPhysicalDevice::XgetDanteTransmitChannelLabels() const
{
    return xaskAux ((const XTextChannels*) nullptr, [] (const XDanteDeviceProxy& d) { return &d.XgetDanteTransmitChannelLabels(); });
}

const XPhysicalDevice::XFlagChannels* XPhysicalDevice::XgetDanteTransmitChannelMuteStates() const
{
    return xaskAux ((const XFlagChannels*) nullptr, [] (const XDanteDeviceProxy& d) { return &d.XgetDanteTransmitChannelMuteStates(); });
}

const XPhysicalDevice::XFlagChannels* XPhysicalDevice::XgetDanteTransmitChannelEnableStates() const
{
    return xaskAux ((const XFlagChannels*) nullptr, [] (const XDanteDeviceProxy& d) { return &d.XgetDanteTransmitChannelEnableStates(); });
}

const XPhysicalDevice::XRateChannels* XPhysicalDevice::XgetDanteTransmitChannelSamplingRates() const
{
    return xaskAux ((const XRateChannels*) nullptr, [] (const XDanteDeviceProxy& d) { return &d.XgetDanteTransmitChannelSamplingRates(); });
}

const XPhysicalDevice::XTextChannels* XPhysicalDevice::XgetDanteReceiveChannelNames() const
{
    return xaskAux ((const XTextChannels*) nullptr, [] (const XDanteDeviceProxy& d) { return &d.XgetDanteReceiveChannelNames(); });
}

const XPhysicalDevice::XTextChannels* XPhysicalDevice::XgetDanteReceiveConnectionNames() const
{
    return xaskAux ((const XTextChannels*) nullptr, [] (const XDanteDeviceProxy& d) { return &d.XgetDanteReceiveConnectionNames(); });
}

const XPhysicalDevice::XFlagChannels* XPhysicalDevice::XgetDanteReceiveChannelMuteStates() const
{
    return xaskAux ((const XFlagChannels*) nullptr, [] (const XDanteDeviceProxy& d) { return &d.XgetDanteReceiveChannelMuteStates(); });
}

const XPhysicalDevice::XRateChannels* XPhysicalDevice::XgetDanteReceiveChannelSamplingRates() const
{
    return xaskAux ((const XRateChannels*) nullptr, [] (const XDanteDeviceProxy& d) { return &d.XgetDanteReceiveChannelSamplingRates(); });
}

// One channel of the proxy's tables.
String XPhysicalDevice::XgetDanteTransmitChannelName (int channel) const
{
    return xaskAux (String(), &XDanteDeviceProxy::XgetDanteTransmitChannelName, channel);
}

String XPhysicalDevice::XgetDanteTransmitChannelLabel (int channel) const
{
    return xaskAux (String(), &XDanteDeviceProxy::XgetDanteTransmitChannelLabel, channel);
}

bool XPhysicalDevice::XgetDanteTransmitChannelMuteState (int channel) const
{
    return xaskAux (true, &XDanteDeviceProxy::XgetDanteTransmitChannelMuteState, channel);
}

bool XPhysicalDevice::XgetDanteTransmitChannelEnableState (int channel) const
{
    return xaskAux (false, &XDanteDeviceProxy::XgetDanteTransmitChannelEnableState, channel);
}

int XPhysicalDevice::XgetDanteTransmitChannelSamplingRate (int channel) const
{
    return xaskAux (0, &XDanteDeviceProxy::XgetDanteTransmitChannelSamplingRate, channel);
}

String XPhysicalDevice::XgetDanteReceiveChannelName (int channel) const
{
    return xaskAux (String(), &XDanteDeviceProxy::XgetDanteReceiveChannelName, channel);
}

String XPhysicalDevice::XgetDanteReceiveConnectionName (int channel) const
{
    return xaskAux (String(), &XDanteDeviceProxy::XgetDanteReceiveConnectionName, channel);
}

bool XPhysicalDevice::XgetDanteReceiveChannelMuteState (int channel) const
{
    return xaskAux (true, &XDanteDeviceProxy::XgetDanteReceiveChannelMuteState, channel);
}

int XPhysicalDevice::XgetDanteReceiveChannelSamplingRate (int channel) const
{
    return xaskAux (0, &XDanteDeviceProxy::XgetDanteReceiveChannelSamplingRate, channel);
}

//==============================================================================
// Dante commands: the auxiliary Dante proxy's answer, false without one.
void XPhysicalDevice::XenableDanteIfstatPeriodicQuery (bool on)
{
    if (auto* dante = xgetDanteAnswerer())
        dante->XenableIfstatPeriodicQuery (on);
}

bool XPhysicalDevice::XcleanupAndDisconnectDevice()
{
    return xcommandAux (&XDanteDeviceProxy::XcleanupAndDisconnectDevice);
}

bool XPhysicalDevice::XsendDeviceSoftReset()
{
    return xcommandAux (&XDanteDeviceProxy::XsendDeviceSoftReset);
}

bool XPhysicalDevice::XsendDeviceIdentify()
{
    return xcommandAux (&XDanteDeviceProxy::XsendDeviceIdentify);
}

bool XPhysicalDevice::XsendDeviceIfstatQuery()
{
    return xcommandAux (&XDanteDeviceProxy::XsendDeviceIfstatQuery);
}

bool XPhysicalDevice::XsendDeviceIfstatClearError()
{
    return xcommandAux (&XDanteDeviceProxy::XsendDeviceIfstatClearError);
}

bool XPhysicalDevice::XconfigDeviceClockingPerferredMaster (bool on)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigDeviceClockingPerferredMaster, on);
}

bool XPhysicalDevice::XconfigDeviceClockingSlaveOnly (bool on)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigDeviceClockingSlaveOnly, on);
}

bool XPhysicalDevice::XconfigDeviceSamplingRate (unsigned long long rate)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigDeviceSamplingRate, rate);
}

bool XPhysicalDevice::XconfigDeviceEncodingFormat (unsigned long long encoding)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigDeviceEncodingFormat, encoding);
}

bool XPhysicalDevice::XconfigDeviceInterfaceDynamic (int interface)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigDeviceInterfaceDynamic, interface);
}

bool XPhysicalDevice::XconfigDeviceInterfaceStatic (int interface, int address, int mask, int gateway, int dns)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigDeviceInterfaceStatic, interface, (unsigned int) address, (unsigned int) mask, (unsigned int) gateway, (unsigned int) dns);
}

bool XPhysicalDevice::XconfigDeviceUnicastPerformance (unsigned long long latency, unsigned long long framesPerPacket)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigDeviceUnicastPerformance, latency, framesPerPacket);
}

bool XPhysicalDevice::XconfigConnectDeviceReceiveChannel (unsigned int channel, const String& transmitterChannel, const String& transmitterDevice)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigConnectDeviceReceiveChannel, channel, transmitterChannel, transmitterDevice);
}

bool XPhysicalDevice::XconfigClearDeviceReceiveChannel (unsigned int channel)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigClearDeviceReceiveChannel, channel);
}

bool XPhysicalDevice::XconfigSetDeviceReceiveChannelName (unsigned int channel, const String& name)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigSetDeviceReceiveChannelName, (int) channel, name);
}

bool XPhysicalDevice::XconfigSetDeviceTransmitChannelLabel (unsigned int channel, const String& label)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigSetDeviceTransmitChannelLabel, (int) channel, label);
}

bool XPhysicalDevice::XconfigSetDeviceReceiveChannelMute (unsigned int channel, bool muted)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigSetDeviceReceiveChannelMute, (int) channel, muted);
}

bool XPhysicalDevice::XconfigSetDeviceTransmitChannelMute (unsigned int channel, bool muted)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigSetDeviceTransmitChannelMute, (int) channel, muted);
}

bool XPhysicalDevice::XconfigSetDeviceTransmitChannelEnable (unsigned int channel, bool enabled)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigSetDeviceTransmitChannelEnable, (int) channel, enabled);
}

bool XPhysicalDevice::XconfigSetDeviceName (const String& name)
{
    return xcommandAux (&XDanteDeviceProxy::XconfigSetDeviceName, name);
}

//==============================================================================
void XPhysicalDevice::XaddOnlineStatusChangedListener (XPhysicalDeviceStatusListener* listener)      { onlineStatusListeners.add (listener); }
void XPhysicalDevice::XremoveOnlineStatusChangedListener (XPhysicalDeviceStatusListener* listener)   { onlineStatusListeners.remove (listener); }
void XPhysicalDevice::XaddNameChangedListener (XPhysicalDeviceStatusListener* listener)              { nameChangedListeners.add (listener); }
void XPhysicalDevice::XremoveNameChangedListener (XPhysicalDeviceStatusListener* listener)           { nameChangedListeners.remove (listener); }
void XPhysicalDevice::XaddDanteUpdatedListener (XPhysicalDanteDeviceStatusListener* listener)        { danteUpdatedListeners.add (listener); }
void XPhysicalDevice::XremoveDanteUpdatedListener (XPhysicalDanteDeviceStatusListener* listener)     { danteUpdatedListeners.remove (listener); }
void XPhysicalDevice::XaddDanteDetailUpdatedListener (XPhysicalDanteDeviceStatusListener* listener)  { danteDetailListeners.add (listener); }
void XPhysicalDevice::XremoveDanteDetailUpdatedListener (XPhysicalDanteDeviceStatusListener* listener) { danteDetailListeners.remove (listener); }
