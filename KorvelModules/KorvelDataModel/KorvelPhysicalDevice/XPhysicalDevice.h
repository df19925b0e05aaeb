#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceListener.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

/*  The registry entry of one device seen on the network: a thin face over the device proxy that
    feeds it. The device models, the network view and the setup dialogs reach a networked device
    only through its entry. Queries are answered by the bound proxy at the moment they are asked
    (a fixed default without one); the proxy's action letters become calls on the entry's
    listeners. A processor whose Dante module is a network device of its own also carries that
    module's proxy as its auxiliary Dante proxy, which answers the Dante queries and commands.

    The entry owns neither proxy: the registry deletes an entry before the proxy it is bound to.
    The bound proxy is fixed for the entry's life; the auxiliary Dante proxy can be set, replaced
    or cleared at any time.

    Threads: the action and change callbacks, and so every listener call, run on the message
    thread; the listener lists are registered and removed there. Queries may come from any
    thread and read the proxies without a lock of the entry's own (it takes none); the stored
    online flag, ready status and auxiliary proxy are atomics for that reason. */
class XPhysicalDevice : public XNamedComponent
{
public:
    // Registers with `proxy` (may be null) as its change and action listener and takes its
    // online state and ready status as the last reported ones. Needs the message-thread lock
    // when `proxy` is not null (the framework's change broadcaster requires it).
    explicit XPhysicalDevice (XDeviceProxy* proxy);
    // Tells the online-status listeners (XdeviceDestroyedHandler), then leaves both proxies.
    ~XPhysicalDevice() override;

    //==============================================================================
    // Object protocol.
    // The named component's defaults, then the bound proxy's device name as the entry's name.
    void XobjectInitialize() override;
    // Entries are bound to live proxies and cannot be cloned: logs and copies nothing.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // Decodes the proxies' action letters into listener calls (see the .cpp). A subclass that
    // decodes further letters compares them first and passes every other message here.
    void actionListenerCallback (const String& message) override;

    //==============================================================================
    // The entry's own virtual operations, in slot order.
    virtual int XgetNetworkViewGUIObjectID() const;
    virtual String XgetDeviceVendor() const;
    virtual String XgetDeviceImageName() const;
    virtual String XgetDeviceSerialNumber() const;
    virtual String XgetDeviceVersionString() const;
    virtual String XgetDeviceFullVersionString() const;

    // The Dante side: answered by the Dante answerer only (xgetDanteAnswerer), with the defaults noted.
    virtual String XgetDanteDeviceName() const;                         // empty
    virtual String XgetDanteDeviceVendor() const;                       // empty
    virtual String XgetDanteDeviceProductType() const;                  // empty
    virtual String XgetDanteDeviceProductVersion() const;               // empty
    virtual String XgetDanteDeviceModelName() const;                    // empty
    virtual String XgetDanteDeviceSWVersion() const;                    // empty
    virtual String XgetDanteDeviceFWVersion() const;                    // empty
    virtual unsigned long long XgetDanteDeviceSRate() const;            // 0
    virtual Array<unsigned long long> XgetDanteDeviceAvailableSRate() const;    // C_emptyAvailableList
    virtual unsigned long long XgetDanteDeviceEnc() const;              // 0
    virtual Array<unsigned long long> XgetDanteDeviceAvailabeEnc() const;       // C_emptyAvailableList
    virtual unsigned long long XgetDanteDeviceUnicastLatency() const;   // 0
    virtual unsigned long long XgetDanteDeviceLatencyFPP() const;       // 0
    virtual unsigned long long XgetDanteDeviceLatencyMin() const;       // 0
    virtual unsigned int XgetDanteDeviceCapability() const;             // 0
    // Per interface (0 or 1): another number is logged and gives the default, unasked.
    virtual int XgetDanteDeviceClockState (int interface) const;        // 0
    virtual int XgetDanteDeviceClockServoState() const;                 // 6
    virtual String XgetDanteDeviceClockStateName (int interface) const; // empty
    virtual String XgetDanteDeviceClockServoStateName() const;          // empty
    virtual bool XgetDanteDeviceClockPreferredMaster() const;           // false
    virtual int XgetDanteDeviceClockDrift() const;                      // 0
    virtual int XgetDanteDeviceClockMaxDrift() const;                   // 0
    virtual uint16 XgetDanteDeviceClockCapabilityFlag() const;          // 0
    virtual int XgetDanteNumOfInterface() const;                        // 0
    virtual bool XgetDanteInterfaceOnline (int interface) const;        // false
    virtual std::optional<XDeviceIPv4Address> XgetDanteDeviceIp (int interface) const;          // none
    virtual std::optional<XDeviceIPv4Address> XgetDanteDeviceSubnetMask (int interface) const;  // none
    virtual std::optional<XDeviceIPv4Address> XgetDanteDeviceGateway (int interface) const;     // none
    virtual std::optional<XDeviceIPv4Address> XgetDanteDeviceDNS (int interface) const;         // none
    virtual bool XgetDanteDeviceDHCP (int interface) const;             // false
    virtual std::optional<XDeviceMacAddress> XgetDanteDeviceMac (int interface) const;          // none
    virtual int XgetDanteInterfaceSpeed (int interface) const;          // 0
    virtual int XgetDanteInterfaceTxUtil (int interface) const;         // 0
    virtual int XgetDanteInterfaceTxError (int interface) const;        // 0
    virtual int XgetDanteInterfaceRxUtil (int interface) const;         // 0
    virtual int XgetDanteInterfaceRxError (int interface) const;        // 0
    virtual uint16 XgetDanteInterfaceFlags (int interface) const;       // 0
    virtual int XgetDanteNumOfInput() const;                            // 0
    virtual int XgetDanteNumOfOutput() const;                           // 0

    // The proxy's per-channel tables (not owned; valid while the proxy lives); null without one.
    using XTextChannels = XDanteDeviceProxy::XChannelArray<String>;
    using XFlagChannels = XDanteDeviceProxy::XChannelArray<bool>;
    using XRateChannels = XDanteDeviceProxy::XChannelArray<int>;
    virtual const XTextChannels* XgetDanteTransmitChannelNames() const;
    virtual const XTextChannels* XgetDanteTransmitChannelLabels() const;
    virtual const XFlagChannels* XgetDanteTransmitChannelMuteStates() const;
    virtual const XFlagChannels* XgetDanteTransmitChannelEnableStates() const;
    virtual const XRateChannels* XgetDanteTransmitChannelSamplingRates() const;
    virtual const XTextChannels* XgetDanteReceiveChannelNames() const;
    virtual const XTextChannels* XgetDanteReceiveConnectionNames() const;
    virtual const XFlagChannels* XgetDanteReceiveChannelMuteStates() const;
    virtual const XRateChannels* XgetDanteReceiveChannelSamplingRates() const;

    // One channel; without a Dante proxy: empty, muted (true), disabled (false), rate 0.
    virtual String XgetDanteTransmitChannelName (int channel) const;
    virtual String XgetDanteTransmitChannelLabel (int channel) const;
    virtual bool XgetDanteTransmitChannelMuteState (int channel) const;
    virtual bool XgetDanteTransmitChannelEnableState (int channel) const;
    virtual int XgetDanteTransmitChannelSamplingRate (int channel) const;
    virtual String XgetDanteReceiveChannelName (int channel) const;
    virtual String XgetDanteReceiveConnectionName (int channel) const;
    virtual bool XgetDanteReceiveChannelMuteState (int channel) const;
    virtual int XgetDanteReceiveChannelSamplingRate (int channel) const;

    // The number of IO points of that type and direction; 0 without a proxy.
    virtual int XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour) const;

    // Dante commands, passed with their arguments to the Dante answerer's operation of the
    // same name. Each gives the proxy's answer, and false without a Dante proxy, so that no
    // caller takes a command that reached nothing for a success.
    virtual void XenableDanteIfstatPeriodicQuery (bool on);
    virtual bool XcleanupAndDisconnectDevice();
    virtual bool XsendDeviceSoftReset();
    virtual bool XsendDeviceIdentify();
    virtual bool XsendDeviceIfstatQuery();
    virtual bool XsendDeviceIfstatClearError();
    virtual bool XconfigDeviceClockingPerferredMaster (bool on);
    virtual bool XconfigDeviceClockingSlaveOnly (bool on);
    virtual bool XconfigDeviceSamplingRate (unsigned long long rate);
    virtual bool XconfigDeviceEncodingFormat (unsigned long long encoding);
    virtual bool XconfigDeviceInterfaceDynamic (int interface);
    // The proxy's order, unchanged: interface, address, mask, gateway, DNS server.
    virtual bool XconfigDeviceInterfaceStatic (int interface, int address, int mask, int gateway, int dns);
    virtual bool XconfigDeviceUnicastPerformance (unsigned long long latency, unsigned long long framesPerPacket);
    // The proxy's order, unchanged.
    virtual bool XconfigConnectDeviceReceiveChannel (unsigned int channel, const String& transmitterChannel,
                                                     const String& transmitterDevice);
    virtual bool XconfigClearDeviceReceiveChannel (unsigned int channel);
    virtual bool XconfigSetDeviceReceiveChannelName (unsigned int channel, const String& name);
    virtual bool XconfigSetDeviceTransmitChannelLabel (unsigned int channel, const String& label);
    virtual bool XconfigSetDeviceReceiveChannelMute (unsigned int channel, bool muted);
    virtual bool XconfigSetDeviceTransmitChannelMute (unsigned int channel, bool muted);
    virtual bool XconfigSetDeviceTransmitChannelEnable (unsigned int channel, bool enabled);
    virtual bool XconfigSetDeviceName (const String& name);

    //==============================================================================
    // Answered by the bound proxy; the default without one is noted.
    XDeviceProxy* XgetDeviceProxy() const noexcept              { return proxy; }
    int64 XgetDeviceID() const;                                 // 0
    // A snapshot of the proxy's identity record; null.
    std::shared_ptr<XDeviceID> XgetDeviceIDObj() const;
    String XgetDeviceName() const;                              // empty
    String XgetDeviceModel() const;                             // empty
    String XgetDeviceModelDescription() const;                  // empty
    std::optional<XDeviceMacAddress> XgetDeviceMac() const;     // none
    std::optional<XDeviceIPv4Address> XgetDeviceIp() const;     // none
    std::optional<XDeviceIPv4Address> XgetDeviceSubnetMask() const;     // none
    std::optional<XDeviceIPv4Address> XgetDeviceGateway() const;        // none
    bool XgetDeviceDHCPEnableFlag() const;                      // false
    bool XisWanBasedDevice() const;                             // false

    // The proxy's online state; the stored online flag without a proxy.
    bool XisDeviceOnline() const;
    // The proxy's online state; false without a proxy.
    bool XgetDeviceOnline() const;
    KorvelDeviceReadyStatus XisDeviceReady() const;             // 0
    unsigned int XgetDeviceStatusFlag() const;                  // 0
    unsigned int XgetDeviceLocalStatusFlag() const;             // 0

    // The proxy's status flags of the same names; false without a proxy.
    bool XisDeviceBusy() const;
    bool XisDeviceFlashing() const;
    bool XisDeviceMute() const;
    bool XisDeviceOverheat() const;
    bool XisDeviceDSPError() const;
    bool XisDeviceDSPCore1Overload() const;
    bool XisDeviceDSPCore2Overload() const;
    bool XisDeviceSamplingRateMismatch() const;
    bool XisDeviceRecoveryInProgress() const;
    bool XisDeviceFirmwareUpgradeError() const;
    bool XisDeviceFaultDCVoltage() const;
    bool XisDeviceFaultOverCurrent() const;
    bool XisDeviceFaultOverVoltage() const;
    bool XisDeviceFaultUnderVoltage() const;
    bool XisDeviceFaultOverTempShutdown() const;
    bool XisDeviceFaultOverTempWarning() const;
    bool XisDeviceFaultAmpShutdown() const;
    bool XisDeviceLoadingInProgress() const;
    // The proxy's clock-error flag; `clockAhead` is set by the proxy, or to false without one.
    bool XisDeviceRTCError (bool& clockAhead) const;

    // Stores `status` as the last reported one, then hands it to the proxy (which announces a
    // change). Stored first on purpose: the entry's listeners hear only the changes the proxy
    // makes by itself. Does nothing without a proxy.
    void XsetDeviceReadyStatus (KorvelDeviceReadyStatus status);

    //==============================================================================
    // The auxiliary Dante proxy. Setting leaves the previous one, joins the new one (null
    // allowed) and in every case tells the online-status listeners XdeviceDanteComponentAddedHandler.
    // Needs the message-thread lock (the framework's change broadcaster requires it).
    void XsetDanteAuxDeviceProxy (XDanteDeviceProxy* danteProxy);
    // True when an auxiliary Dante proxy is set (not when the bound proxy is itself one).
    bool XhasDanteProxy() const noexcept                        { return auxDanteProxy.load() != nullptr; }
    XDanteDeviceProxy* XgetAuxDanteProxy() const noexcept       { return auxDanteProxy.load(); }

    //==============================================================================
    // Listener lists (message thread). Adding a listener twice keeps one entry.
    void XaddOnlineStatusChangedListener (XPhysicalDeviceStatusListener* listener);
    void XremoveOnlineStatusChangedListener (XPhysicalDeviceStatusListener* listener);
    // Kept for the listeners that ask for it; the entry itself tells this list nothing.
    void XaddNameChangedListener (XPhysicalDeviceStatusListener* listener);
    void XremoveNameChangedListener (XPhysicalDeviceStatusListener* listener);
    void XaddDanteUpdatedListener (XPhysicalDanteDeviceStatusListener* listener);
    void XremoveDanteUpdatedListener (XPhysicalDanteDeviceStatusListener* listener);
    void XaddDanteDetailUpdatedListener (XPhysicalDanteDeviceStatusListener* listener);
    void XremoveDanteDetailUpdatedListener (XPhysicalDanteDeviceStatusListener* listener);

    //==============================================================================
    static const String& C_deviceDefaultImageName;              // "device_default_png"
    static const String C_3rdPartyVendorName;                   // "Unknown"
    static const Array<unsigned long long>& C_emptyAvailableList;

protected:
    // Calls every online-status listener (for the subclasses' own action letters).
    void xnotifyStatusListeners (const std::function<void (XPhysicalDeviceStatusListener&)>& call);

    // The bound proxy when it is a Dante proxy, else null.
    XDanteDeviceProxy* xgetBoundDanteProxy() const;

    // True for interface 0 or 1; otherwise logs "<prefix><operation>: Invalid interface Number <n>"
    // at level 1 and gives false.
    static bool xcheckInterface (int interface, const char* prefix, const char* operation);

    // `ask` (a callable or a member of the Dante proxy) applied to `dante` when it is not null,
    // else `none`.
    template <typename Answer, typename Ask, typename... Arguments>
    static Answer xaskDante (const XDanteDeviceProxy* dante, Answer none, Ask&& ask, Arguments&&... arguments)
    {
        return dante != nullptr ? Answer (std::invoke (ask, *dante, std::forward<Arguments> (arguments)...)) : none;
    }

    static const char* const C_logPrefix;                       // "XPhysicalDevice->"

    // The proxy that answers the Dante queries and takes the Dante commands: the auxiliary one
    // here; an entry whose own device is the Dante unit gives its bound proxy.
    virtual XDanteDeviceProxy* xgetDanteAnswerer() const        { return auxDanteProxy.load(); }

private:
    // The Dante source of the second decoding table: the bound proxy when it is a Dante proxy,
    // else the auxiliary one.
    XDanteDeviceProxy* xgetDanteSource() const;
    // The first decoding table; true when `message` was one of its letters.
    bool xhandleDeviceAction (const String& message);
    // The second decoding table; true when `message` was one of its letters.
    bool xhandleDanteAction (XDanteDeviceProxy& dante, const String& message);
    void xupdateOnlineStatus();
    void xupdateReadyStatus();
    // Joins or leaves a proxy as change and action listener.
    void xattach (XBaseProxy* source);
    void xdetach (XBaseProxy* source);

    template <typename Answer, typename Ask, typename... Arguments>
    Answer xaskProxy (Answer none, Ask&& ask, Arguments&&... arguments) const
    {
        return proxy != nullptr ? Answer (std::invoke (ask, *proxy, std::forward<Arguments> (arguments)...)) : none;
    }

    template <typename Answer, typename Ask, typename... Arguments>
    Answer xaskAux (Answer none, Ask&& ask, Arguments&&... arguments) const
    {
        return xaskDante (xgetDanteAnswerer(), none, std::forward<Ask> (ask), std::forward<Arguments> (arguments)...);
    }

    // The auxiliary proxy's answer for interface 0 or 1; the default (logged) for another
    // number, the default without an auxiliary proxy.
    template <typename Answer, typename Ask>
    Answer xaskAuxInterface (int interface, const char* operation, Answer none, Ask&& ask) const
    {
        if (! xcheckInterface (interface, C_logPrefix, operation))
            return none;

        return xaskAux (none, std::forward<Ask> (ask), interface);
    }

    // A Dante command: the auxiliary proxy's answer, false without one.
    template <typename Command, typename... Arguments>
    bool xcommandAux (Command command, Arguments&&... arguments)
    {
        auto* dante = xgetDanteAnswerer();
        return dante != nullptr && std::invoke (command, *dante, std::forward<Arguments> (arguments)...);
    }

    XDeviceProxy* const proxy;
    std::atomic<XDanteDeviceProxy*> auxDanteProxy { nullptr };
    std::atomic<bool> onlineFlag { false };
    std::atomic<int> readyStatus { KorvelDeviceReadyStatusNotSet };

    ListenerList<XPhysicalDeviceStatusListener> onlineStatusListeners;
    ListenerList<XPhysicalDeviceStatusListener> nameChangedListeners;
    ListenerList<XPhysicalDanteDeviceStatusListener> danteUpdatedListeners;
    ListenerList<XPhysicalDanteDeviceStatusListener> danteDetailListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XPhysicalDevice)
};
