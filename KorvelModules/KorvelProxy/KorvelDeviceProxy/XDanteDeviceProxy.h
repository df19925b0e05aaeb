#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxy.h"

#include <array>
#include <atomic>
#include <optional>

class XDanteDeviceID;

// The clock state of one Dante interface as the device reports it; only its number is kept.
enum KorvelDanteClockState : int
{
    KorvelDanteClockStateUnknown = 0
};

// The state of the device's clock servo; 6 until the device reports one.
enum KorvelDanteClockServoState : int
{
    KorvelDanteClockServoStateUnknown = 6
};

/*  The controller's view of one Dante network-audio device: identity and versions (in its
    XDanteDeviceID record), its one or two network interfaces, clocking and latency, rates and
    encodings, and up to 128 transmit and 128 receive channels with their names, labels, rates,
    mute and enable states and receive subscriptions.

    The update operations are the entry points of a Dante monitoring component: each compares
    what it is given with what is stored, stores what changed and announces each kind of change
    as one action letter (per channel with "@" and the channel, per interface statistics with
    "@" and the interface). A channel setting whose change was requested and is awaited
    (pending-confirmation bit) is announced as confirmed when the device reports the value
    already held.

    No Dante control component exists in this program: the configuration and command operations
    reach no device, change nothing and answer false ("not supported", logged), so that no caller
    takes a request that went nowhere for a success.

    The proxy takes no lock of its own: its updates and reads run on the message thread. */
class XDanteDeviceProxy : public XDeviceProxy
{
public:
    // Keeps its own copy of `record` (see XDeviceProxy).
    explicit XDanteDeviceProxy (const XDeviceID* record);
    ~XDanteDeviceProxy() override;

    //==============================================================================
    // Overrides of the device proxy base, in slot order.
    // Sends action 16 when the flag changes (true then).
    bool XsetProxyOnlineStatus (bool online) override;
    // Interface 0's MAC, IP address and DHCP flag.
    XDeviceMacAddress XgetDeviceMacAddress() const override;
    XDeviceIPv4Address XgetDeviceIPAddress() const override;
    bool XgetDeviceDHCPEnableFlag() const override;
    int XgetNetworkViewGUIObjectID() const override         { return C_networkViewGUIObjectID; }
    String XgetDeviceImageName() const override             { return C_defaultDanteDeviceImageName; }
    // Network audio: inputs are the receive channels, outputs the transmit channels.
    int XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour) const override;
    // Queries the interface statistics when the periodic query is on. The device goes offline
    // only through its updates: the countdown of the base is not counted here.
    void XtimerCallback() override;

    //==============================================================================
    // Reads of the record: defaults (0, empty, false) without a Dante record.
    unsigned long long XgetDanteDeviceManufacturerID() const;
    unsigned long long XgetDanteDeviceModelID() const;
    String XgetDanteDeviceVendor() const;
    String XgetDanteDeviceProductType() const;
    String XgetDanteDeviceProductVersion() const;
    String XgetDanteDeviceModelName() const;
    String XgetDanteDeviceSWVersion() const;
    String XgetDanteDeviceFWVersion() const;
    unsigned long long XgetDanteDeviceSRate() const;
    unsigned long long XgetDanteDeviceEnc() const;
    Array<unsigned long long> XgetDanteDeviceAvailableSRate() const;
    Array<unsigned long long> XgetDanteDeviceAvailabeEnc() const;
    unsigned int XgetDanteDeviceCapability() const;
    bool XgetDanteDeviceClockPreferredMaster() const;
    int XgetDanteNumOfInterface() const;
    int XgetDanteNumOfInput() const;
    int XgetDanteNumOfOutput() const;

    // Reads of the proxy's own items.
    unsigned long long XgetDanteDeviceUnicastLatency() const    { return unicastLatency; }
    unsigned long long XgetDanteDeviceLatencyFPP() const        { return latencyFramesPerPacket; }
    unsigned long long XgetDanteDeviceLatencyMin() const        { return minimumLatency; }
    KorvelDanteClockServoState XgetDanteDeviceClockServoState() const   { return servoState; }
    String XgetDanteDeviceClockServoStateName() const           { return servoStateName; }
    int XgetDanteDeviceClockDrift() const                       { return clockDrift; }
    int XgetDanteDeviceClockMaxDrift() const                    { return maximumClockDrift; }
    uint16 XgetDanteDeviceClockCapabilityFlag() const           { return clockCapabilityFlags; }

    static constexpr int C_maxChannels = 128;
    static constexpr int C_maxInterfaces = 2;
    template <typename Item> using XChannelArray = std::array<Item, C_maxChannels>;

    const XChannelArray<String>& XgetDanteTransmitChannelNames() const          { return txNames; }
    const XChannelArray<String>& XgetDanteTransmitChannelLabels() const         { return txLabels; }
    const XChannelArray<int>& XgetDanteTransmitChannelSamplingRates() const     { return txRates; }
    const XChannelArray<bool>& XgetDanteTransmitChannelMuteStates() const       { return txMuted; }
    const XChannelArray<bool>& XgetDanteTransmitChannelEnableStates() const     { return txEnabled; }
    const XChannelArray<String>& XgetDanteReceiveChannelNames() const           { return rxNames; }
    const XChannelArray<int>& XgetDanteReceiveChannelSamplingRates() const      { return rxRates; }
    const XChannelArray<bool>& XgetDanteReceiveChannelMuteStates() const        { return rxMuted; }
    const XChannelArray<String>& XgetDanteReceiveConnectionNames() const        { return rxConnections; }

    // Per interface (0 or 1; another number is logged and gives the default).
    bool XgetDanteInterfaceOnline (int interface) const;
    int XgetDanteInterfaceSpeed (int interface) const;
    KorvelDanteClockState XgetDanteDeviceClockState (int interface) const;
    String XgetDanteDeviceClockStateName (int interface) const;
    int XgetDanteIfstatTxUtilitization (int interface) const;
    int XgetDanteIfstatRxUtilitization (int interface) const;
    int XgetDanteIfstatTxErrorCount (int interface) const;
    int XgetDanteIfstatRxErrorCount (int interface) const;
    uint16 XgetDanteIfstatFlags (int interface) const;
    // The record's addresses of the interface; none without a Dante record.
    std::optional<XDeviceIPv4Address> XgetDanteDeviceIp (int interface) const;
    std::optional<XDeviceIPv4Address> XgetDanteDeviceSubnetMask (int interface) const;
    std::optional<XDeviceIPv4Address> XgetDanteDeviceGateway (int interface) const;
    std::optional<XDeviceIPv4Address> XgetDanteDeviceDNS (int interface) const;
    std::optional<XDeviceMacAddress> XgetDanteDeviceMac (int interface) const;
    bool XgetDanteDeviceDHCP (int interface) const;

    // Per channel: an index not below the record's channel count of the direction is logged;
    // outside 0 to 127 the default is given in any case.
    String XgetDanteTransmitChannelName (int channel) const;
    String XgetDanteTransmitChannelLabel (int channel) const;
    int XgetDanteTransmitChannelSamplingRate (int channel) const;
    bool XgetDanteTransmitChannelMuteState (int channel) const;
    bool XgetDanteTransmitChannelEnableState (int channel) const;
    String XgetDanteReceiveChannelName (int channel) const;
    String XgetDanteReceiveConnectionName (int channel) const;
    int XgetDanteReceiveChannelSamplingRate (int channel) const;
    bool XgetDanteReceiveChannelMuteState (int channel) const;

    //==============================================================================
    // Flags of the manager: set once, never cleared (atomic: the manager reads them on the
    // thread that files the proxy).
    bool XisNumIOReady() const noexcept                 { return numIOReady.load(); }
    void XsetNumIOReady() noexcept                      { numIOReady = true; }
    bool XisProductTypeReady() const noexcept           { return productTypeReady.load(); }
    void XsetProductTypeReady() noexcept                { productTypeReady = true; }
    bool XisProxyAddedToManager() const noexcept        { return addedToManager.load(); }
    void XsetProxyAddedToManager() noexcept             { addedToManager = true; }
    void XenableIfstatPeriodicQuery (bool on) noexcept  { periodicIfstatQuery = on; }
    bool XisIfstatPeriodicQueryEnabled() const noexcept { return periodicIfstatQuery.load(); }

    // Channel counts into the record, without a message.
    void XsetNumOfDanteInput (int count);
    void XsetNumOfDanteOutput (int count);
    void XsetDanteInterfaceOnline (int interface, bool online);

    //==============================================================================
    // Updates of a Dante monitoring component (see the class comment). Without a Dante record
    // they do nothing, except the latency update.
    void XdeviceOnlineStatusUpdate (const String& name, bool online);
    void XdeviceIdentityUpdate (const String& name, const String& vendor, unsigned long long manufacturerID,
                                const String& productType, unsigned long long modelID, const String& productVersion);
    // `mac` holds 6 bytes.
    void XdeviceInterfaceUpdate (int interfaceCount, int interface, const unsigned char* mac, unsigned int ip);
    void XdeviceInterfaceOnlineStatusUpdate (int interface, bool online, int linkSpeed);
    void XdeviceInterfaceDetailUpdate (int interface, unsigned int subnetMask, unsigned int gateway, unsigned int dns, bool dhcp);
    void XdeviceVersionUpdate (const String& modelName, const String& softwareVersion, const String& firmwareVersion,
                               unsigned int capability);
    void XdeviceSamplingRateUpdate (unsigned long long rate, const Array<unsigned long long>& available);
    void XdeviceEncodingUpdate (unsigned long long encoding, const Array<unsigned long long>& available);
    void XdeviceClockingDetailUpdate (KorvelDanteClockServoState servo, bool preferredMaster, int drift, int maximumDrift,
                                      uint16 capabilityFlags);
    void XdeviceClockingStateUpdate (int interface, KorvelDanteClockState state);
    // Utilisation in the high 32 bits of each word, the error count in the low 32 bits.
    void XdeviceIfstatUpdate (int interface, uint64 transmitWord, uint64 receiveWord, uint16 flags);
    void XdeviceUnicastLatencyUpdate (unsigned long long latency, unsigned long long framesPerPacket,
                                      unsigned long long minimumLatency);
    void XdeviceNumberOfDanteIOUpdate (int receiveCount, int transmitCount);
    void XdeviceDanteTransmitChannelNameChanged (int channel, const String& name, const String& label);
    void XdeviceDanteTransmitChannelInfoChanged (int channel, int samplingRate, bool enabled, bool muted);
    void XdeviceDanteReceiveChannelNameChanged (int channel, const String& name);
    void XdeviceDanteReceiveChannelConnectionChanged (int channel, const String& connection);
    void XdeviceDanteReceiveChannelInfoChanged (int channel, int samplingRate, bool muted);

    // The pending-confirmation bits of a channel setting (see the class comment).
    enum XPendingBit : uint16
    {
        C_pendingTxName = 0x01,
        C_pendingTxLabel = 0x02,
        C_pendingTxEnable = 0x04,
        C_pendingTxMute = 0x08,
        C_pendingRxName = 0x20,
        C_pendingRxMute = 0x40,
        C_pendingRxConnection = 0x80
    };
    uint16 XgetPendingConfirmation (int channel) const;
    // Marks a requested change as awaited: for a component that sends requests to the device.
    void XmarkPendingConfirmation (int channel, uint16 bits);

    //==============================================================================
    // Configuration and commands: not supported here; each logs and answers false.
    bool XcleanupAndDisconnectDevice();
    bool XsendDeviceSoftReset();
    bool XsendDeviceIdentify();
    bool XsendDeviceIfstatQuery();
    bool XsendDeviceIfstatClearError();
    bool XconfigDeviceClockingPerferredMaster (bool on);
    bool XconfigDeviceClockingSlaveOnly (bool on);
    bool XconfigDeviceSamplingRate (unsigned long long rate);
    bool XconfigDeviceEncodingFormat (unsigned long long encoding);
    bool XconfigDeviceInterfaceDynamic (int interface);
    bool XconfigDeviceInterfaceStatic (int interface, unsigned int address, unsigned int mask, unsigned int gateway,
                                       unsigned int dns);
    bool XconfigDeviceUnicastPerformance (unsigned long long latency, unsigned long long framesPerPacket);
    bool XconfigConnectDeviceReceiveChannel (unsigned int channel, const String& transmitterChannel,
                                             const String& transmitterDevice);
    bool XconfigClearDeviceReceiveChannel (unsigned int channel);
    bool XconfigSetDeviceReceiveChannelName (int channel, const String& name);
    bool XconfigSetDeviceTransmitChannelLabel (int channel, const String& label);
    bool XconfigSetDeviceReceiveChannelMute (int channel, bool muted);
    bool XconfigSetDeviceTransmitChannelMute (int channel, bool muted);
    bool XconfigSetDeviceTransmitChannelEnable (int channel, bool enabled);
    bool XconfigSetDeviceName (const String& name);

    static const String C_defaultDanteDeviceImageName;      // "device_dante_png"
    static constexpr int C_networkViewGUIObjectID = 410007;
    static const Array<unsigned long long> C_emptyAvailableList;

private:
    // Runs `change` on a copy of the Dante record and publishes it when it returns true; false
    // without a Dante record.
    bool xupdateDante (const std::function<bool (XDanteDeviceID&)>& change);
    bool xhasDanteRecord() const;
    // False (logged with the operation) for an interface other than 0 and 1.
    static bool xvalidInterface (int interface, const char* operation);
    // For the interface updates: 0 or 1 and below the record's interface count.
    bool xexistingInterface (int interface, const char* operation) const;
    // For the channel reads: false (logged past the record's count) when there is nothing to give.
    bool xreadableChannel (int channel, bool transmit, const char* operation) const;
    // For the channel updates: 0 to 127, else logged.
    static bool xwritableChannel (int channel, bool transmit, const char* operation);
    // The online state the interfaces give, applied with the ready status.
    void xapplyOnlineState (bool online);
    // One channel setting with a pending bit: the change action when the value differs, the
    // confirmation when it is equal and awaited.
    template <typename Item>
    void xupdateConfirmed (int channel, Item& stored, const Item& reported, uint16 bit, XProxyActionType changed,
                           XProxyActionType confirmed);
    template <typename Item>
    void xupdateUnconfirmed (int channel, Item& stored, const Item& reported, XProxyActionType changed);
    static bool xnotSupported (const char* operation);

    std::atomic<bool> numIOReady { false };
    std::atomic<bool> productTypeReady { false };
    std::atomic<bool> addedToManager { false };
    std::atomic<bool> periodicIfstatQuery { false };

    std::array<bool, C_maxInterfaces> interfaceOnline {};
    unsigned long long unicastLatency = 0;
    unsigned long long latencyFramesPerPacket = 0;
    unsigned long long minimumLatency = 0;
    std::array<KorvelDanteClockState, C_maxInterfaces> clockStates {};
    std::array<String, C_maxInterfaces> clockStateNames;
    KorvelDanteClockServoState servoState = KorvelDanteClockServoStateUnknown;
    String servoStateName;
    int clockDrift = 0;
    int maximumClockDrift = 0;
    uint16 clockCapabilityFlags = 0;
    std::array<int, C_maxInterfaces> txUtilisation {};
    std::array<int, C_maxInterfaces> rxUtilisation {};
    std::array<int, C_maxInterfaces> txErrors {};
    std::array<int, C_maxInterfaces> rxErrors {};
    std::array<uint16, C_maxInterfaces> ifstatFlags {};
    std::array<int, C_maxInterfaces> linkSpeeds {};

    XChannelArray<String> txNames;
    XChannelArray<String> txLabels;
    XChannelArray<int> txRates {};
    XChannelArray<bool> txEnabled {};
    XChannelArray<bool> txMuted {};
    XChannelArray<String> rxNames;
    XChannelArray<String> rxConnections;
    XChannelArray<int> rxRates {};
    XChannelArray<bool> rxMuted {};
    XChannelArray<uint16> pending {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDeviceProxy)
};
