#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XBaseProxy.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"
#include "KorvelID/XDeviceID.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class XDeviceRecordRegistry;

// A unit's readiness as the controller sees it; a change is announced as action 1.
enum KorvelDeviceReadyStatus : int
{
    KorvelDeviceReadyStatusNotSet = 0,
    KorvelDeviceReadyStatusReady = 1,
    KorvelDeviceReadyStatusFailed = 2,           // a read of the unit's images or a load failed
    KorvelDeviceReadyStatusWaitingForProject = 3 // a load was queued, or the unit holds no design
};

// How the DSP device proxies read values back when a processor comes online or is re-read.
enum KorvelDSPDeviceProxyBehaviour : int
{
    KorvelDSPDeviceProxyBehaviourFullRead = 0,   // the unit's whole current-value image or buffer
    KorvelDSPDeviceProxyBehaviourPartialRead = 1 // only the parameters that have value proxies
};

// Addresses are handed out by value: the record they come from may be replaced at any moment.
using XDeviceMacAddress = std::array<unsigned char, 6>;
using XDeviceIPv4Address = std::array<unsigned char, 4>;
using XDeviceMacAddress = std::array<unsigned char, 6>;

/*  The controller's live view of one networked unit: its identity record, its readiness and load
    progress, and the countdown that declares it offline. Each heartbeat restarts the countdown
    (XsetDeviceOnlineStatus (true), on a service's receiving thread); the network tick counts it
    down on the message thread, and the unit goes offline on the tick after it reached 0. Every
    change is announced as an action message of the proxy base.

    The identity record is copy-on-write: readers take a snapshot (XgetDeviceIDObj) that stays
    valid and unchanged for as long as they hold it; a writer copies the current record under
    recordWriterLock, changes the copy and publishes it whole under recordLock. Writers never
    lose one another's changes, and a reader on another thread never sees a record half changed.

    A proxy is pinned while anything that found it still uses it: every command queued on the
    worker pool holds a pin from XcommandQueued to the end of XfinishProxyObjectForAsyncProcessing,
    and a manager that uses a proxy after releasing its own lock holds an XDeviceProxyPin. A
    removed proxy is deleted only once no pin is held.

    Lock order: recordWriterLock -> the DSP proxy manager's lock -> the record index's lock ->
    recordLock. recordWriterLock is never held while calling a device proxy manager, a listener or
    the message-thread lock; proxyLock and recordLock are leaves. */
class XDeviceProxy : public XBaseProxy,
                     public XNetworkTimerListener
{
public:
    // Keeps its own copy of `record` (null: a proxy without a record, which answers every query
    // with false, 0 or empty text). The caller keeps and frees its record.
    explicit XDeviceProxy (const XDeviceID* record);
    // Leaves the network timer's listeners first. The record index is not touched: the manager
    // that files the proxy removes its ID there.
    ~XDeviceProxy() override;

    void XobjectInitialize() override;
    // The base's setter; sends nothing here.
    bool XsetProxyOnlineStatus (bool online) override;
    // Pin for the queued command (counts only, as the pool requires); subclasses that override
    // either hook call these. The unpin is the last thing the proxy does for the command.
    void XcommandQueued() override;
    void XfinishProxyObjectForAsyncProcessing() override;

    //==============================================================================
    // The device proxy's own virtual operations, in slot order.
    // True when `newer` held something new and was copied in (action 0 for a new ID, 3 for a
    // new name); false and nothing sent otherwise.
    virtual bool XcheckAndUpdateDeviceID (const XDeviceID* newer);
    virtual String XgetDeviceModelDescription() const;
    virtual bool XisWanBasedDevice() const;
    virtual XDeviceMacAddress XgetDeviceMacAddress() const;
    virtual String XgetDeviceIPAddressString() const;
    virtual XDeviceIPv4Address XgetDeviceIPAddress() const;
    virtual XDeviceIPv4Address XgetDeviceSubnetMaskAddress() const;
    virtual XDeviceIPv4Address XgetDeviceGatewayAddress() const;
    virtual bool XgetDeviceDHCPEnableFlag() const;
    virtual int XgetNetworkViewGUIObjectID() const;
    virtual String XgetDeviceImageName() const;
    virtual String XgetDeviceSerialNumber() const;
    virtual String XgetDeviceVersionString() const;
    virtual String XgetDeviceFullVersionString() const;
    virtual int XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour) const;
    // Goes online or offline (see the class comment); true restarts the countdown every time.
    virtual void XsetDeviceOnlineStatus (bool online);
    virtual void XsetDeviceAsWanBased (bool wanBased);
    // Stores a different word and sends action 4 (true); false and nothing sent for the same
    // word or without a record. The word of a heartbeat numbered by its arrival
    // (XDatagramSource::arrival) is also dropped (false) when one of a later arrival was stored
    // before it; 0: no number, stored as it comes, and the newest stored arrival stays.
    virtual bool XsetDeviceIDStatusFlag (unsigned int word, uint64 arrival = 0);
    // One network tick: counts down and goes offline on the tick after the countdown reached 0.
    void XtimerCallback() override;

    //==============================================================================
    // Identity: answers from the current record; 0, false or empty without one.
    int64 XgetDeviceID() const;
    // A snapshot of the record: read-only for the caller, valid as long as it is held; null
    // without a record.
    std::shared_ptr<XDeviceID> XgetDeviceIDObj() const;
    String XgetDeviceName() const;
    String XgetDeviceModelName() const;
    // True when `other` names the same model as this proxy's record.
    bool XcheckDeviceModelValid (const XDeviceID* other) const;
    // Stores the name and sends action 3, always.
    void XsetDeviceName (const String& name);
    // Stores a new device ID (a warning when it overrides another one that was not 0).
    void XsetDeviceID (int64 deviceID);
    // Copies `newer` in, keeping the preset hashes and local passwords of the current record.
    void XupdateDeviceID (const XDeviceID* newer);

    //==============================================================================
    // Readiness, loads and the status words.
    // Stores and sends action 1 only when the status changes.
    void XsetDeviceReadyStatus (KorvelDeviceReadyStatus status);
    KorvelDeviceReadyStatus XisDeviceReady() const          { return (KorvelDeviceReadyStatus) readyStatus.load(); }
    bool XisDeviceLoadingInProgress() const                 { return loadingInProgress.load(); }
    int XgetProgressStepCount() const                       { return progressStepCount.load(); }
    int XgetProgressStepsDone() const                       { return progressStepsDone.load(); }

    unsigned int XgetDeviceStatusFlag() const;
    unsigned int XgetDeviceLocalStatusFlag() const;

    bool XisDeviceBusy() const;
    bool XisDeviceFlashing() const;
    bool XisDeviceMute() const;
    bool XisDeviceOverheat() const;
    bool XisDeviceDSPError() const;
    bool XisDeviceDSPCore1Overload() const;
    bool XisDeviceDSPCore2Overload() const;
    bool XisDeviceRecoveryInProgress() const;
    bool XisDeviceSamplingRateMismatch() const;
    bool XisDeviceFirmwareUpgradeError() const;
    bool XisDeviceFaultDCVoltage() const;
    bool XisDeviceFaultOverCurrent() const;
    bool XisDeviceFaultOverVoltage() const;
    bool XisDeviceFaultUnderVoltage() const;
    bool XisDeviceFaultOverTempShutdown() const;
    bool XisDeviceFaultOverTempWarning() const;
    bool XisDeviceFaultAmpShutdown() const;
    // Local bit 1; `clockAhead` receives local bit 4 (false without a record).
    bool XisDeviceRTCError (bool& clockAhead) const;

    // Sets or clears the bits and sends action 4, changed or not; false without a record.
    bool XupdateDeviceIDStatusFlag (KorvelDeviceStatusFlag bits, bool set);
    // The same two on the local status word, announced as action 5. The word setter sends only
    // when the word changes.
    bool XsetDeviceIDLocalStatusFlag (unsigned int word);
    bool XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusFlag bits, bool set);
    // One progress report of a running load (see the .cpp); sends action 5; false without a
    // record.
    bool XupdateDeviceIDLocalProgress (bool started, bool stepDone, const String& text, double fraction);

    //==============================================================================
    // Online state.
    // Stores the extra ticks and restarts the countdown at tolerance + ticks at once.
    void XsetDeviceSpecialOnlineDetectionDelay (int ticks);
    int XgetDeviceSpecialOnlineDetectionDelay() const       { return specialOnlineDetectionDelay.load(); }
    // Ticks left before the unit is declared offline; -1 while not counting.
    int XgetOnlineCountdown() const                         { return onlineCountdown.load(); }
    // The setting OFFLINE_TORANCE (ticks; 3 by default), never below 0.
    static int XgetOfflineTolerance();

    //==============================================================================
    // The record index that the value proxies read the device's record from: after every
    // publish and online change the proxy files its snapshot and online state there. Setting an
    // index files them at once; null detaches (the proxy no longer touches the index once this
    // returns). Removing the ID from the index is the manager's task.
    void XsetRecordIndex (XDeviceRecordRegistry* index);

    //==============================================================================
    // Pins (see the class comment).
    void XpinProxy() noexcept                               { pinCount.fetch_add (1); }
    void XunpinProxy() noexcept;
    int XgetPinCount() const noexcept                       { return pinCount.load(); }
    bool XisPinned() const noexcept                         { return pinCount.load() > 0; }

    static const String C_defaultDeviceImageName;           // "device_default_png"
    static constexpr int C_defaultNetworkViewGUIObjectID = 410000;

protected:
    // Brackets a going-online check: false (logged) when one runs already.
    bool xstartOnlineCheckProcess();
    void xfinishOnlineCheckProcess();
    bool xisOnlineCheckInProgress() const;

    // The copy-on-write step: under recordWriterLock, runs `change` on a copy of the current
    // record and publishes the copy when `change` returns true. Returns what `change` returned;
    // false without a record. `change` must not call out of the proxy.
    bool xupdateRecord (const std::function<bool (XDeviceID& copy)>& change);

    // `read` applied to a snapshot of the record when it is a `Record`, else `none`.
    template <typename Record = XDeviceID, typename Answer, typename Read>
    Answer xfromRecord (Answer none, Read&& read) const
    {
        const auto record = XgetDeviceIDObj();

        if (const auto* typed = dynamic_cast<const Record*> (record.get()))
            return read (*typed);

        return none;
    }

    // Subclasses hold it to make a read of the record and the update that depends on it one
    // step (it is recursive).
    CriticalSection recordWriterLock;

    // Called by every store of the status word just before the record takes it, on the storing
    // thread with no lock of the proxy held; does nothing here.
    virtual void xstatusWordAboutToBeStored (unsigned int word) { ignoreUnused (word); }

    // Run on the copy of the record that takes a new status word, with the word it replaces.
    using XStatusWordChange = std::function<void (XDeviceID& copy, unsigned int previous)>;
    // Run, in the same locked step, instead of the store when a numbered word is refused as
    // older than the newest stored: with the record as it stands and the newest stored arrival.
    // What the refused word showed happened before what the record holds, and a subclass that
    // acts on a bit's passing (a load that began and ended between two heartbeats handled out of
    // order) would otherwise never see it. It must not call out of the proxy.
    using XStatusWordRefusal = std::function<void (const XDeviceID& current, uint64 newestArrival)>;

    // XsetDeviceIDStatusFlag's store (a different word, then action 4), giving the word it
    // replaced in `previous` (0 without a record): read in the same locked step as the store, so
    // that of two words stored at once each store sees the change it made itself, and what a
    // subclass decides from the bits that changed happens once. The arrival is compared in that
    // step too (see XsetDeviceIDStatusFlag). `alongside`, when given, runs in that step under
    // recordWriterLock, before any reader can see the new word; it must not call out of the
    // proxy. `refused` as for XStatusWordRefusal.
    bool xstoreDeviceStatusWord (unsigned int word, uint64 arrival, unsigned int& previous,
                                 const XStatusWordChange& alongside = nullptr, const XStatusWordRefusal& refused = nullptr);

    // Set by the subclasses around their loads; the base only reads them.
    std::atomic<bool> loadingInProgress { false };
    std::atomic<int> progressStepCount { 0 };
    std::atomic<int> progressStepsDone { 0 };

private:
    // With recordWriterLock held.
    void xpublishRecord (std::shared_ptr<XDeviceID> record);
    void xfileInRecordIndex();
    // Stores a different status word (or local status word) and sends its action; true then.
    // `arrival`, `previous` and `alongside` as for xstoreDeviceStatusWord (the local word has no
    // arrival).
    bool xstoreStatusWord (bool local, unsigned int word, uint64 arrival = 0, unsigned int* previous = nullptr,
                           const XStatusWordChange& alongside = nullptr, const XStatusWordRefusal& refused = nullptr);
    // Sets or clears bits of either word and sends its action, changed or not; false without a
    // record.
    bool xchangeStatusBits (bool local, unsigned int bits, bool set);
    bool xhasStatus (KorvelDeviceStatusFlag bits) const;
    void xrestartCountdown();

    mutable CriticalSection recordLock;                     // guards the pointer only
    std::shared_ptr<XDeviceID> deviceIDObject;
    XDeviceRecordRegistry* recordIndex = nullptr;           // guarded by recordWriterLock
    uint64 newestStatusArrival = 0;                         // guarded by recordWriterLock

    // Restarted by heartbeats on the receiving threads, counted down on the message thread.
    std::atomic<int> onlineCountdown { -1 };
    std::atomic<int> specialOnlineDetectionDelay { 0 };
    std::atomic<int> readyStatus { KorvelDeviceReadyStatusNotSet };

    mutable CriticalSection proxyLock;                      // guards onlineCheckInProgress
    bool onlineCheckInProgress = false;

    std::atomic<int> pinCount { 0 };
    std::atomic<bool> timerRegistered { false };            // a listener of the network tick

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceProxy)
};

//==============================================================================
// Holds one pin on a device proxy for as long as it lives (null: holds nothing). A manager takes
// it under its own lock, releases the lock and then uses the proxy.
class XDeviceProxyPin
{
public:
    XDeviceProxyPin() noexcept = default;
    explicit XDeviceProxyPin (XDeviceProxy* proxyToPin) noexcept;
    XDeviceProxyPin (XDeviceProxyPin&& other) noexcept;
    XDeviceProxyPin& operator= (XDeviceProxyPin&& other) noexcept;
    ~XDeviceProxyPin();

    XDeviceProxy* get() const noexcept                      { return proxy; }
    XDeviceProxy* operator->() const noexcept               { return proxy; }
    explicit operator bool() const noexcept                 { return proxy != nullptr; }
    // Drops the pin now.
    void reset() noexcept;

private:
    XDeviceProxy* proxy = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XDeviceProxyPin)
};
