#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XBaseProxy.h"

#include <atomic>
#include <memory>

class XDSPParameterID;
class XDeviceID;

// The timing of the value proxies' writes. The defaults are the values the system runs with;
// tests may shorten them.
struct XDSPProxySettings
{
    int defaultWriteGapMs = 100;   // the least time between two writes of one proxy
    int settleMs = 200;            // after a sent write, device values are dropped this long
};

/*  The shared value proxy of one addressed parameter of one device. Every control bound to the
    parameter uses the same proxy, which the DSP proxy manager creates per device and proxy key.

    Two streams meet here: the user's values going to the device (XupdateNetwork), coalesced and
    written at a paced rate on a pooled worker, and the device's values coming back
    (XupdateUIObject), shown unless a user's write is pending or in flight. The state machine:
      0 idle, 1 write pending, 2 update being delivered, 3 write in flight.
    A failed or impossible write goes back to idle (device values show again) and is not retried;
    the next user value queues a new write even when it equals the failed one.

    Lifetime: users hold references (XaddReference / XremoveReference). Each command queued on a
    worker (100 write, 101 read) holds one more reference from the moment it is queued until the
    worker is done with it, so the manager's sweep never deletes a proxy that still has work.
    The device record is held by shared ownership: a worker takes its own reference for the
    length of a send, so a device record removed meanwhile stays alive until the send ends.

    The families supply the address copy, the device record look-up and the two network
    operations; the shared pieces of a write and a read (pacing, settling, giving up, delivering
    a read value) are here for them. */
class XDSPProxy : public XBaseProxy
{
public:
    enum XDSPProxyState : int
    {
        XDSPProxyStateIdle = 0,
        XDSPProxyStateWritePending = 1,
        XDSPProxyStateDelivering = 2,
        XDSPProxyStateWriteInFlight = 3
    };

    XDSPProxy();
    ~XDSPProxy() override;

    //==============================================================================
    // XBaseProxy.
    void XobjectInitialize() override;
    // The lifetime hooks of a queued command (see XBaseProxy): the reference is taken when the
    // pool accepts the command and given back when the worker is done with it.
    void XcommandQueued() override;
    void XpreppareProxyObjectForAsyncProcessing() override;
    void XfinishProxyObjectForAsyncProcessing() override;

    // Value proxies take no commands from outside: logs and returns false. The proxy queues its
    // own commands 100 and 101.
    bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command,
                                const XProxyCommandArguments& arguments) override;

    // On the worker, without arguments: 100 writes, 101 reads, both true whatever the operation
    // gave; any other code is logged and false. Commands with arguments go to the base.
    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;

    // A change sends the change message; going offline marks the value unconfirmed.
    bool XsetProxyOnlineStatus (bool online) override;

    //==============================================================================
    // The base part sets the user count to 0; the family copies the address and looks the
    // device record up.
    virtual void XinitializeDSPProxyObject (XDSPParameterID* address);

    // The device record, looked up through the family (xlookUpDeviceRecord) when none is held
    // or a record was replaced or removed in a registry since it was looked up.
    // The shared form pins the record for as long as the caller keeps it; use it for anything
    // that outlives the call. The plain pointer is the same record, valid only while the proxy
    // holds it (a concurrent XclearDeviceIDCache may release it).
    std::shared_ptr<XDeviceID> XgetDeviceIDRecord();
    XDeviceID* XgetDeviceIDCache();
    // Forgets the record, so that the next use asks the device proxy managers again. Safe from
    // any thread.
    virtual void XclearDeviceIDCache();

    //==============================================================================
    // A user's value for the device. False only when the write could not be queued.
    virtual bool XupdateNetwork (var& value, bool force);
    // The same after setting the proxy's write interval: 100 to 2000 ms, anything else the
    // default (-1).
    virtual bool XupdateNetwork (var& value, bool force, int interval);
    // A value reported by the device; always true.
    virtual bool XupdateUIObject (var& value);

    // Queues a read (command 101); false, logged, when it could not be queued.
    bool XreadProxyDSPValueFromNetwork();
    // True while a read of this proxy is queued or running (a periodic re-read need not queue
    // another).
    bool XisProxyReadQueued() const noexcept            { return readsQueued.load() > 0; }

    // The text of the command that would write the value or read the parameter; the base has
    // none (logged, empty text).
    virtual void XobtainDSPWriteCommandString (var value, String& text);
    virtual void XobtainDSPReadCommandString (String& text);

    //==============================================================================
    // Users. A count that drops to 0 sets the clean-up flag.
    XDSPProxy* XaddReference();
    XDSPProxy* XremoveReference();
    bool XisProxyHasReference() const noexcept          { return userCount.load() > 0; }
    int XgetReferenceCount() const noexcept             { return userCount.load(); }

    // A copy of the value as it stood under the value lock.
    var XgetProxyDSPValue() const;
    // The value when it is an int, read without the value lock (what the lock would have
    // handed out at a moment of the call): true and the number; false for a value of any other
    // type, which XgetProxyDSPValue copies. The controls following the proxy read it so.
    bool XgetProxyIntValue (int& number) const noexcept
    {
        const auto shadow = intShadow.load (std::memory_order_acquire);
        number = (int) (uint32) shadow;
        return (shadow & C_intShadowFlag) != 0;
    }
    XDSPParameterID* XgetProxyDSPParameter() const noexcept   { return ownAddress.get(); }
    // Asks for the lines that a reader of the online state, the confirmation and the int form
    // reads, without waiting for them; changes nothing.
    void XprefetchForReaders() const noexcept;

    void XsetProxyValueValidated();
    bool XgetProxyValueValidatedState() const noexcept  { return valueConfirmed.load(); }

    XDSPProxyState XgetProxyState() const;
    int XgetWriteInterval() const noexcept              { return writeInterval.load(); }

    // Set when any proxy's user count drops to 0; read and cleared by the manager's sweep.
    static std::atomic<bool> C_needDSPProxyCleanup;
    static XDSPProxySettings C_settings;

protected:
    //==============================================================================
    // The family's network side, run on a worker for commands 100 and 101.
    virtual bool xDSPWrite() = 0;
    virtual bool xDSPRead() = 0;
    // The device record of the own address, from the family's device proxy managers; null when
    // none is known.
    virtual std::shared_ptr<XDeviceID> xlookUpDeviceRecord() = 0;

    // Takes the pending value: write pending -> write in flight. False in any other state.
    bool xprocessPendingNetworkCommand (var& out);
    // Settles: write in flight or idle -> idle (true: the caller sends the change message);
    // false while a newer write is pending or an update is delivered.
    bool xprocessPandingUIUpdate();

    //==============================================================================
    // The pieces every family's write and read share. A write goes:
    //   xpaceWrite(); xtakePendingWrite (value, serial) (none: done, true);
    //   no address or device record: xabandonWrite (text, value, serial), false;
    //   { XSendGuard guard (*this, true); send; guard.XrequestEnded(); }
    //   failed: xabandonWrite (text, value, serial), false; sent: xfinishSentWrite (serial), true.
    // Every write that took a value ends in xfinishSentWrite or xabandonWrite.

    // The pacing before a write: when the last write is less than the gap ago, sleeps the whole
    // gap (the write interval above 100 ms, else the default gap); then notes the time.
    void xpaceWrite();
    // xprocessPendingNetworkCommand, giving the write's serial for its ending.
    bool xtakePendingWrite (var& out, int& serial);

    // Serialises the family's requests to its service (one request of a proxy on the wire at a
    // time) and keeps consecutive writes apart by the gap as the device sees them: a write that
    // comes to the wire behind a slow one waits out the rest of the gap, counted from the end
    // of the earlier write.
    class XSendGuard
    {
    public:
        XSendGuard (XDSPProxy& proxy, bool write);
        ~XSendGuard();
        // Call when the request has ended.
        void XrequestEnded();

    private:
        XDSPProxy& owner;
        bool isWrite;
        JUCE_DECLARE_NON_COPYABLE (XSendGuard)
    };

    // After a sent write: the settle time (device values dropped), then settling and the
    // change message.
    void xfinishSentWrite (int serial);
    // A write that failed or could not be made: logs the text and the value that was not
    // written, goes back to idle (unless a newer write is pending or in flight) and sends the
    // change message, so device values show again. Nothing is retried; the next user value
    // queues a new write, also when it equals the failed one.
    void xabandonWrite (const String& text, const var& unsent, int serial);
    // The end of a write that took a value: with no failure text xfinishSentWrite and true,
    // else xabandonWrite with that text and false.
    bool xendWrite (const char* failure, const var& unsent, int serial);
    // The ending of a successful read: the value to the UI side, online, confirmed, and the
    // change message. A write in flight keeps its state.
    void xdeliverReadValue (var& readValue);

    // Announces a device value while it is being delivered (state 2): the change message. A
    // user value may arrive meanwhile and is kept (it becomes the pending write).
    virtual void xannounceDeviceValue();

    // The proxy's own copy of the address, made by the family.
    std::unique_ptr<XDSPParameterID> ownAddress;

private:
    // The int form of the value: the flag bit above the low 32 bits, which hold the number.
    static constexpr uint64 C_intShadowFlag = (uint64) 1 << 32;
    static uint64 xintShadowOf (const var& held) noexcept;
    // Under valueLock: the value and its int form.
    void xassignValue (const var& held);

    bool xqueueCommand (XProxyCommandType command);
    int xwriteGap() const noexcept;
    bool xsettleWrite (int serial, bool failed);

    // What a control reads of a device value, first: beside the online state of the base, in
    // the line after it.
    std::atomic<uint64> intShadow { C_intShadowFlag };   // the value's int form, written with it under valueLock
    std::atomic<bool> valueConfirmed { false };

    CriticalSection valueLock;          // guards state, value and writeFailed
    XDSPProxyState state = XDSPProxyStateIdle;
    var value { 0 };
    bool writeFailed = false;           // the held value is a user value that never reached the device
    int writeSerial = 0;                // of the last write that took a value

    std::atomic<int> userCount { 0 };
    std::atomic<int> readsQueued { 0 };
    std::atomic<int64> lastWriteTime { 0 };
    std::atomic<int> writeInterval { -1 };

    CriticalSection sendLock;           // one request of this proxy on the wire at a time
    double lastWriteEnd = 0.0;          // monotonic ms at the end of the last write; under sendLock

    SpinLock recordLock;                // guards deviceRecord and recordGeneration only; never held while calling out
    std::shared_ptr<XDeviceID> deviceRecord;
    uint64 recordGeneration = 0;        // the registries' generation before deviceRecord was looked up

    JUCE_LEAK_DETECTOR (XDSPProxy)
};
