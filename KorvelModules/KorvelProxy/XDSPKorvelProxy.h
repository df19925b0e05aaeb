#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelUtility/KorvelValueDataType.h"

class XDSPKorvelParameterID;

// Told by a Korvel value proxy whenever its subscription to the device's pushed values starts
// (true) or ends (false). The target is the proxy's own target string: the same text object for
// the proxy's whole life, so a list may keep its address. Called on the proxy worker that sent
// the Subscribe or Unsubscribe, after the send, with no lock of the proxy held.
class XDSPKorvelProxyListener
{
public:
    virtual ~XDSPKorvelProxyListener() = default;
    virtual void XDSPSubscriptionStateChangedHandler (unsigned long long deviceID, const String& target,
                                                      bool subscribed) = 0;
};

/*  The value proxy of one parameter of a DSP module or control-logic block in one of our own
    processors (object ID 310001). Cabrelon processors (DSP type 0) are written and read by the
    numbers of the address through the Cabrelon service; Taldor processors (DSP type 1) by the
    address's target string through the Taldor service: "/DSP/" values as numbers, "/CTL/" and
    "/D_B/" values as text in the form of the parameter's value type, which the DSP proxy manager's
    type cache gives when the proxy is initialised.

    Taldor parameters whose module pushes its changes can be subscribed: the first subscription
    sends Subscribe, the last withdrawal sends Unsubscribe, and the listeners (the manager, which
    keeps the per-device lists) are told of both. The displays count on the message thread, which
    never waits on a device: the send goes to a proxy worker (command 102), which brings the
    device in line with the count as it stands when the worker runs, so that announcements never
    overtake each other and a subscription withdrawn before its worker ran sends nothing. The
    destructor sends nothing; withdrawing the subscription of a proxy being deleted is the
    manager's.

    The device record comes from the Cabrelon device proxy manager or, when that knows none, the
    Taldor device proxy manager. */
class XDSPKorvelProxy : public XDSPProxy
{
public:
    XDSPKorvelProxy();
    ~XDSPKorvelProxy() override;

    //==============================================================================
    // Copies a Korvel address (anything else is logged and leaves the proxy without one), looks
    // the device record up and takes the value type from the manager's cache.
    void XinitializeDSPProxyObject (XDSPParameterID* address) override;

    void XobtainDSPWriteCommandString (var value, String& text) override;
    void XobtainDSPReadCommandString (String& text) override;

    // On the worker, without arguments: 102 announces the subscription; every other command goes
    // to the value proxy.
    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;

    //==============================================================================
    // The own address's target string; the empty protocol string without a Korvel address.
    const String& XgetProtocolControlString() const;
    // True for Taldor parameters whose module type pushes its changes.
    bool XsupportUpdateSubscription() const;
    KorvelValueDataType XgetProxyValueType() const noexcept     { return valueType; }
    XDSPKorvelParameterID* XgetKorvelParameter() const;

    // A listener is added once at most.
    void XaddSubscriptionListener (XDSPKorvelProxyListener* listener);
    void XremoteSubscriptionListener (XDSPKorvelProxyListener* listener);

    // A display showing a control bound to the proxy switched its subscription on or off. Does
    // nothing unless the address supports subscriptions. Counts at once and never waits: the
    // first subscription and the last withdrawal queue the announcement on a proxy worker.
    void XsubscribeDSPNetworkUpdate (bool subscribe);
    int XgetSubscriptionCount() const;
    bool XneedSubscriptionToNetworkUpdate() const               { return XgetSubscriptionCount() > 0; }

protected:
    bool xDSPWrite() override;
    bool xDSPRead() override;
    std::shared_ptr<XDeviceID> xlookUpDeviceRecord() override;

private:
    // The device record for a command text; null (logged, text emptied) without an address or
    // a record.
    std::shared_ptr<XDeviceID> xrecordForCommandString (const char* failure, String& text);
    // On the worker: when the count and the device's last announced state differ, sends
    // Subscribe or Unsubscribe of the target and tells the listeners.
    void xannounceSubscription();

    KorvelValueDataType valueType = KorvelValueDataTypeInteger;

    CriticalSection subscriptionLock;   // guards the count, the announced state and the listener list
    int subscriptionCount = 0;
    bool announced = false;             // what the device was last told
    CriticalSection announceLock;       // one announcement at a time, held across its send; no getter takes it
    Array<XDSPKorvelProxyListener*> subscriptionListeners;

    JUCE_LEAK_DETECTOR (XDSPKorvelProxy)
};
