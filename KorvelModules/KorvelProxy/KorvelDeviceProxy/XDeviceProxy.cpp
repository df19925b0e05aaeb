/*
 * Holds the state of one device as a record that is replaced, not edited: readers take a shared
 * snapshot, while a writer clones it, changes the clone and publishes it through xupdateRecord.
 * Setters send their action messages after that step, so receivers read the new record. If a
 * record index is attached, each published record is filed there too. Online state runs on a
 * countdown that online reports restart and timer ticks lower. A pin count, raised by queued
 * commands and by XDeviceProxyPin, marks the proxy as in use.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceRecordRegistry.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

const String XDeviceProxy::C_defaultDeviceImageName ("device_default_png");

XDeviceProxy::XDeviceProxy (const XDeviceID* record)
{
    // The proxy works on its own clone, so later changes never touch the caller's record. A null
    // record is allowed and leaves the proxy without one; updates then return false.
    if (record != nullptr)
        deviceIDObject = record->XcloneDeviceID();
}

XDeviceProxy::~XDeviceProxy()
{
    // The timer must not keep a pointer to a destroyed listener. The flag spares proxies that
    // never went online the call to the timer manager.
    if (timerRegistered.load())
        if (auto timer = XNetworkTimerManager::XgetInstance())
            timer->XremoveTimerListener (this);
}

void XDeviceProxy::XobjectInitialize()
{
    // -1 is the idle value, stored again whenever the device goes offline.
    onlineCountdown.store (-1);
    readyStatus.store (KorvelDeviceReadyStatusNotSet);
    XBaseProxy::XobjectInitialize();
}

bool XDeviceProxy::XsetProxyOnlineStatus (bool online)
{
    return XBaseProxy::XsetProxyOnlineStatus (online);
}

void XDeviceProxy::XcommandQueued()
{
    XBaseProxy::XcommandQueued();
    // Keeps the proxy alive while the command waits and runs; XfinishProxyObjectForAsyncProcessing
    // gives this pin back, so the two calls must stay paired.
    XpinProxy();
}

void XDeviceProxy::XfinishProxyObjectForAsyncProcessing()
{
    XBaseProxy::XfinishProxyObjectForAsyncProcessing();
    // Last: once the pin is gone the proxy may be deleted.
    XunpinProxy();
}

void XDeviceProxy::XunpinProxy() noexcept
{
    // fetch_sub returns the count before the step: 1 is the last pin going, while 0 means an unpin
    // without a pin and trips the assertion. ignoreUnused covers builds where jassert compiles to
    // nothing.
    const auto before = pinCount.fetch_sub (1);
    jassert (before > 0);
    ignoreUnused (before);
}

//==============================================================================
// The record.
std::shared_ptr<XDeviceID> XDeviceProxy::XgetDeviceIDObj() const
{
    // Held just long enough to copy the pointer. The caller's copy keeps that snapshot alive and
    // unchanged even if a writer publishes a newer one right after.
    const ScopedLock lock (recordLock);
    return deviceIDObject;
}

bool XDeviceProxy::xupdateRecord (const std::function<bool (XDeviceID&)>& change)
{
    // Held from reading the record to publishing it; otherwise two writers could clone the same
    // snapshot and the second would wipe out the first one's change. Readers take only recordLock,
    // so they do not wait while `change` runs.
    const ScopedLock writer (recordWriterLock);
    const auto current = XgetDeviceIDObj();

    if (current == nullptr)
        return false;

    std::shared_ptr<XDeviceID> copy (current->XcloneDeviceID());

    // A change function that returns false drops the clone and publishes nothing. Callers get the
    // same false when there is no record.
    if (! change (*copy))
        return false;

    xpublishRecord (std::move (copy));
    return true;
}

void XDeviceProxy::xpublishRecord (std::shared_ptr<XDeviceID> record)
{
    // Read before the swap, since afterwards the old ID can no longer be asked for. If the ID goes
    // from 5 to 7, entry 5 is taken out of the index and the record is then registered under 7.
    // Callers hold recordWriterLock, which also guards recordIndex.
    const auto formerID = XgetDeviceID();
    {
        const ScopedLock lock (recordLock);
        std::swap (deviceIDObject, record);
    }

    // `record` now holds the former snapshot; readers that still hold it keep it alive.
    if (recordIndex != nullptr && formerID != XgetDeviceID())
        recordIndex->XremoveDeviceIDObj (formerID);

    xfileInRecordIndex();
}

void XDeviceProxy::xfileInRecordIndex()
{
    if (recordIndex == nullptr)
        return;

    if (auto record = XgetDeviceIDObj())
        recordIndex->XregisterDeviceIDObj (std::move (record), XgetProxyOnlineStatus());
}

void XDeviceProxy::XsetRecordIndex (XDeviceRecordRegistry* index)
{
    // Under the writer lock no record can be published between setting the index and filing the
    // current record, so the new index does not miss one. Null detaches the proxy from its index.
    const ScopedLock writer (recordWriterLock);
    recordIndex = index;
    xfileInRecordIndex();
}

//==============================================================================
// Identity.
int64 XDeviceProxy::XgetDeviceID() const
{
    return xfromRecord ((int64) 0, [] (const XDeviceID& r) { return (int64) r.XgetDeviceID(); });
}

String XDeviceProxy::XgetDeviceName() const
{
    return xfromRecord (String(), [] (const XDeviceID& r) { return r.XgetDeviceName(); });
}

String XDeviceProxy::XgetDeviceModelName() const
{
    return xfromRecord (String(), [] (const XDeviceID& r) { return r.XgetDeviceModelName(); });
}

String XDeviceProxy::XgetDeviceModelDescription() const
{
    return XgetDeviceModelName();
}

bool XDeviceProxy::XisWanBasedDevice() const
{
    return false;
}

void XDeviceProxy::XsetDeviceAsWanBased (bool)
{
}

namespace
{
    template <size_t Size>
    std::array<unsigned char, Size> xaddressOf (const XDeviceID* record, const unsigned char* (XDeviceID::*field)() const)
    {
        // Value-initialised, so a missing record yields an address of all zeros. The accessor must
        // point to at least Size bytes, as that many are copied.
        std::array<unsigned char, Size> address {};

        if (record != nullptr)
            std::memcpy (address.data(), (record->*field)(), Size);

        return address;
    }
}

XDeviceMacAddress XDeviceProxy::XgetDeviceMacAddress() const
{
    // The temporary shared pointer lives until the whole expression ends, so the record cannot be
    // freed while its bytes are copied. The other address getters rely on the same.
    return xaddressOf<6> (XgetDeviceIDObj().get(), &XDeviceID::XgetDeviceMac);
}

XDeviceIPv4Address XDeviceProxy::XgetDeviceIPAddress() const
{
    return xaddressOf<4> (XgetDeviceIDObj().get(), &XDeviceID::XgetDeviceIP);
}

XDeviceIPv4Address XDeviceProxy::XgetDeviceSubnetMaskAddress() const
{
    return xaddressOf<4> (XgetDeviceIDObj().get(), &XDeviceID::XgetDeviceSubnetMask);
}

XDeviceIPv4Address XDeviceProxy::XgetDeviceGatewayAddress() const
{
    return xaddressOf<4> (XgetDeviceIDObj().get(), &XDeviceID::XgetDeviceGateway);
}

String XDeviceProxy::XgetDeviceIPAddressString() const
{
    return xfromRecord (String(), [] (const XDeviceID& r) { return r.XgetDeviceIPString(); });
}

bool XDeviceProxy::XgetDeviceDHCPEnableFlag() const
{
    return xfromRecord (false, [] (const XDeviceID& r) { return r.XgetDeviceDHCPEnabled(); });
}

int XDeviceProxy::XgetNetworkViewGUIObjectID() const
{
    return C_defaultNetworkViewGUIObjectID;
}

String XDeviceProxy::XgetDeviceImageName() const
{
    return C_defaultDeviceImageName;
}

String XDeviceProxy::XgetDeviceSerialNumber() const
{
    return xfromRecord<XTaldorDeviceID> (String(), [] (const XTaldorDeviceID& r) { return r.XgetDeviceSerialNumber(); });
}

String XDeviceProxy::XgetDeviceVersionString() const
{
    return xfromRecord (String(), [] (const XDeviceID& r) { return r.XgetDeviceVersion(); });
}

String XDeviceProxy::XgetDeviceFullVersionString() const
{
    return XgetDeviceVersionString();
}

int XDeviceProxy::XgetNumIOPoints (KorvelIOType, KorvelIOBehavior) const
{
    return 0;
}

bool XDeviceProxy::XcheckDeviceModelValid (const XDeviceID* other) const
{
    const auto record = XgetDeviceIDObj();
    return record != nullptr && other != nullptr && record->XisTheSameDeviceModelName (other);
}

void XDeviceProxy::XsetDeviceName (const String& name)
{
    xupdateRecord ([&name] (XDeviceID& copy)
    {
        copy.XsetDeviceName (name);
        return true;
    });

    // Sent once the writer lock is released, and also when the name is unchanged or there is no
    // record.
    XsendActionMessage (XProxyActionName);
}

void XDeviceProxy::XsetDeviceID (int64 deviceID)
{
    xupdateRecord ([deviceID] (XDeviceID& copy)
    {
        const auto former = (int64) copy.XgetDeviceID();

        // A former ID of 0 counts as not yet set, so the first assignment is silent, as is storing
        // the same ID again. Going from 5 to 7 is logged but still carried out.
        if (former != 0 && former != deviceID)
            XLogger::Xlog (XLogLevelWarning, "XDeviceProxy->XsetDeviceID: Overriding Deivce ID Old " + String (former)
                                             + ", New " + String (deviceID) + " for device \"" + copy.XgetDeviceName() + "\"");

        copy.XsetDeviceID ((unsigned long long) deviceID);
        return true;
    });
}

void XDeviceProxy::XupdateDeviceID (const XDeviceID* newer)
{
    if (newer == nullptr)
        return;

    // Publishes without comparing and sends no action; XcheckAndUpdateDeviceID is the variant that
    // does both.
    xupdateRecord ([newer] (XDeviceID& copy)
    {
        copy.XcopyFromIDObject (newer, true);
        return true;
    });
}

bool XDeviceProxy::XcheckAndUpdateDeviceID (const XDeviceID* newer)
{
    if (newer == nullptr)
        return false;

    // Captured by reference, which works because xupdateRecord runs the function before it
    // returns. They stay true unless a differing record is found.
    bool sameID = true, sameName = true;

    const bool changed = xupdateRecord ([&] (XDeviceID& copy)
    {
        if (copy.XisTheSameID (newer))
            return false;

        // Both comparisons must precede the copy, after which the two records would agree.
        sameID = copy.XisTheSameDeviceIDNumber (newer);
        sameName = copy.XisTheSameName (newer);
        copy.XcopyFromIDObject (newer, true);
        return true;
    });

    if (! changed)
        return false;

    // Identity and name are reported separately, so one update may send both actions. A difference
    // in other fields alone sends neither but still returns true.
    if (! sameID)
        XsendActionMessage (XProxyActionIdentity);

    if (! sameName)
        XsendActionMessage (XProxyActionName);

    return true;
}

//==============================================================================
// Readiness and the status words.
void XDeviceProxy::XsetDeviceReadyStatus (KorvelDeviceReadyStatus status)
{
    // The exchange stores and compares in one atomic step, so when two threads set the same new
    // status only one of them sends the action.
    if (readyStatus.exchange (status) != status)
        XsendActionMessage (XProxyActionReadyStatus);
}

unsigned int XDeviceProxy::XgetDeviceStatusFlag() const
{
    return xfromRecord (0u, [] (const XDeviceID& r) { return r.XgetDeviceStatusFlag(); });
}

unsigned int XDeviceProxy::XgetDeviceLocalStatusFlag() const
{
    return xfromRecord (0u, [] (const XDeviceID& r) { return r.XgetDeviceLocalStatusFlag(); });
}

bool XDeviceProxy::xhasStatus (KorvelDeviceStatusFlag bits) const
{
    // One matching bit is enough: for bits 0x6, a word of 0x4 gives true.
    return (XgetDeviceStatusFlag() & (unsigned int) bits) != 0;
}

bool XDeviceProxy::XisDeviceBusy() const                  { return xhasStatus (KorvelDeviceStatusBusy); }
bool XDeviceProxy::XisDeviceFlashing() const              { return xhasStatus (KorvelDeviceStatusFlashing); }
bool XDeviceProxy::XisDeviceMute() const                  { return xhasStatus (KorvelDeviceStatusMute); }
bool XDeviceProxy::XisDeviceOverheat() const              { return xhasStatus (KorvelDeviceStatusOverheat); }
bool XDeviceProxy::XisDeviceDSPError() const              { return xhasStatus (KorvelDeviceStatusDSPError); }
bool XDeviceProxy::XisDeviceDSPCore1Overload() const      { return xhasStatus (KorvelDeviceStatusDSPCore1Overload); }
bool XDeviceProxy::XisDeviceDSPCore2Overload() const      { return xhasStatus (KorvelDeviceStatusDSPCore2Overload); }
bool XDeviceProxy::XisDeviceRecoveryInProgress() const    { return xhasStatus (KorvelDeviceStatusRecoveryInProgress); }
bool XDeviceProxy::XisDeviceSamplingRateMismatch() const  { return xhasStatus (KorvelDeviceStatusSamplingRateMismatch); }
bool XDeviceProxy::XisDeviceFirmwareUpgradeError() const  { return xhasStatus (KorvelDeviceStatusFirmwareUpgradeError); }
bool XDeviceProxy::XisDeviceFaultDCVoltage() const        { return xhasStatus (KorvelDeviceStatusFaultDCVoltage); }
bool XDeviceProxy::XisDeviceFaultOverCurrent() const      { return xhasStatus (KorvelDeviceStatusFaultOverCurrent); }
bool XDeviceProxy::XisDeviceFaultOverVoltage() const      { return xhasStatus (KorvelDeviceStatusFaultOverVoltage); }
bool XDeviceProxy::XisDeviceFaultUnderVoltage() const     { return xhasStatus (KorvelDeviceStatusFaultUnderVoltage); }
bool XDeviceProxy::XisDeviceFaultOverTempShutdown() const { return xhasStatus (KorvelDeviceStatusFaultOverTempShutdown); }
bool XDeviceProxy::XisDeviceFaultOverTempWarning() const  { return xhasStatus (KorvelDeviceStatusFaultOverTempWarning); }
bool XDeviceProxy::XisDeviceFaultAmpShutdown() const      { return xhasStatus (KorvelDeviceStatusFaultAmpShutdown); }

bool XDeviceProxy::XisDeviceRTCError (bool& clockAhead) const
{
    // Set first so that the caller gets a defined value even without a record.
    clockAhead = false;
    const auto record = XgetDeviceIDObj();
    return record != nullptr && record->XisDeviceRTCError (clockAhead);
}

bool XDeviceProxy::XsetDeviceIDStatusFlag (unsigned int word, uint64 arrival)
{
    return xstoreStatusWord (false, word, arrival);
}

bool XDeviceProxy::XupdateDeviceIDStatusFlag (KorvelDeviceStatusFlag bits, bool set)
{
    return xchangeStatusBits (false, (unsigned int) bits, set);
}

bool XDeviceProxy::XsetDeviceIDLocalStatusFlag (unsigned int word)
{
    return xstoreStatusWord (true, word);
}

bool XDeviceProxy::XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusFlag bits, bool set)
{
    return xchangeStatusBits (true, (unsigned int) bits, set);
}

namespace
{
    unsigned int xstatusWord (const XDeviceID& record, bool local)
    {
        return local ? record.XgetDeviceLocalStatusFlag() : record.XgetDeviceStatusFlag();
    }

    void xsetStatusWord (XDeviceID& record, bool local, unsigned int word)
    {
        if (local)
            record.XsetDeviceLocalStatusFlag (word);
        else
            record.XsetDeviceStatusFlag (word);
    }
}

bool XDeviceProxy::xstoreDeviceStatusWord (unsigned int word, uint64 arrival, unsigned int& previous,
                                           const XStatusWordChange& alongside, const XStatusWordRefusal& refused)
{
    return xstoreStatusWord (false, word, arrival, &previous, alongside, refused);
}

bool XDeviceProxy::xstoreStatusWord (bool local, unsigned int word, uint64 arrival, unsigned int* previous,
                                     const XStatusWordChange& alongside, const XStatusWordRefusal& refused)
{
    // Called for the device word only, before the writer lock is taken, and so even for a word
    // that is then refused or found unchanged.
    if (! local)
        xstatusWordAboutToBeStored (word);

    unsigned int replaced = 0;
    const bool changed = xupdateRecord ([this, local, word, arrival, &replaced, &alongside, &refused] (XDeviceID& copy)
    {
        // Taken before the checks, so `previous` reports the stored word even when the new one is
        // refused. Without a record it stays 0.
        replaced = xstatusWord (copy, local);

        // Heartbeats are handled on several threads at once: one that arrived before the
        // heartbeat whose word was stored last is older news and puts back nothing. Compared in
        // the step that stores, so that of two stored at once the later arrival stands.
        if (arrival != 0)
        {
            // With 200 stored as newest, an arrival of 150 is refused while a second 200 passes.
            // An arrival of 0 skips this check and leaves the newest one as it is.
            if (arrival < newestStatusArrival)
            {
                if (refused)
                    refused (copy, newestStatusArrival);

                // Whatever `refused` did to the copy is lost here, as the copy is not published.
                return false;
            }

            // Moves on even when the word turns out equal. If 300 repeats the current word, a
            // different word from 250 is still refused afterwards.
            newestStatusArrival = arrival;
        }

        if (replaced == word)
            return false;

        xsetStatusWord (copy, local, word);

        // Works on the same copy, so readers see the new word and these changes appear together in
        // one snapshot.
        if (alongside)
            alongside (copy, replaced);

        return true;
    });

    if (previous != nullptr)
        *previous = replaced;

    if (changed)
        XsendActionMessage (local ? XProxyActionLocalStatus : XProxyActionDeviceStatus);

    return changed;
}

bool XDeviceProxy::xchangeStatusBits (bool local, unsigned int bits, bool set)
{
    // Checked separately because false from xupdateRecord could also mean that the bits already
    // had the wanted value.
    if (XgetDeviceIDObj() == nullptr)
        return false;

    // Publishes only a real change; the action goes out either way.
    xupdateRecord ([local, bits, set] (XDeviceID& copy)
    {
        const auto word = xstatusWord (copy, local);
        // From 0101, setting 0010 gives 0111, and clearing 0100 gives 0001; the other bits keep
        // their values.
        const auto changed = set ? (word | bits) : (word & ~bits);
        xsetStatusWord (copy, local, changed);
        return changed != word;
    });

    XsendActionMessage (local ? XProxyActionLocalStatus : XProxyActionDeviceStatus);
    return true;
}

/*  A load of n steps (progressStepCount, set by the subclass) reports its progress step by
    step: a report within a step stores (steps done + fraction) / n, a finished step moves on to
    the next, and the last finished step (or the end of a single-step operation) clears the
    progress. */
bool XDeviceProxy::XupdateDeviceIDLocalProgress (bool started, bool stepDone, const String& text, double fraction)
{
    ignoreUnused (started);

    if (XgetDeviceIDObj() == nullptr)
        return false;

    xupdateRecord ([&] (XDeviceID& copy)
    {
        // With 4 steps, 2 done and a fraction of 0.5, the value is 2.5 / 4 = 0.625. Finishing the
        // third step stores 0.75, and finishing the fourth clears the progress. With a count of 0
        // the fraction is stored as it is and the first finished step clears.
        const int steps = progressStepCount.load();

        if (stepDone)
        {
            const int done = steps > 0 ? progressStepsDone.fetch_add (1) + 1 : 0;

            if (steps > 0 && done < steps)
                copy.XupdateDeviceCurrentProgress ((double) done / (double) steps, text);
            else
                copy.XclearDeviceCurrentProgress();
        }
        else
        {
            const double value = steps > 0 ? ((double) progressStepsDone.load() + fraction) / (double) steps : fraction;
            copy.XupdateDeviceCurrentProgress (value, text);
        }

        return true;
    });

    XsendActionMessage (XProxyActionLocalStatus);
    return true;
}

//==============================================================================
// Online state.
int XDeviceProxy::XgetOfflineTolerance()
{
    // A negative setting counts as 0.
    return jmax (0, XSystemSetting::XgetInstance()->OFFLINE_TORANCE);
}

void XDeviceProxy::xrestartCountdown()
{
    // A tolerance of 5 and a special delay of 3 start the countdown at 8 ticks.
    onlineCountdown.store (XgetOfflineTolerance() + specialOnlineDetectionDelay.load());
}

void XDeviceProxy::XsetDeviceOnlineStatus (bool online)
{
    // The timer, log and index work below runs only when this returns true; other online reports
    // just restart the countdown.
    if (XsetProxyOnlineStatus (online))
    {
        auto timer = XNetworkTimerManager::XgetInstance();

        if (online)
        {
            XLogger::Xlog (XLogLevelDebug, "XDeviceProxy->XsetDeviceOnlineStatus: Device " + String (XgetDeviceID()) + " Go ONLINE");

            if (timer != nullptr)
            {
                // Raised before the listener is added and lowered after it is removed, so the flag
                // covers the whole time the timer may hold this proxy, which the destructor
                // depends on.
                timerRegistered.store (true);
                timer->XaddTimerListener (this);
            }
        }
        else
        {
            XLogger::Xlog (XLogLevelDebug, "XDeviceProxy->XsetDeviceOnlineStatus: Device " + String (XgetDeviceID()) + " Go OFFLINE");

            if (timer != nullptr)
            {
                timer->XremoveTimerListener (this);
                timerRegistered.store (false);
            }

            onlineCountdown.store (-1);
        }

        // Keeps XsetRecordIndex from swapping the index, and a writer from changing the device ID,
        // during the call.
        const ScopedLock writer (recordWriterLock);

        if (recordIndex != nullptr)
            recordIndex->XsetDeviceOnlineStatus (XgetDeviceID(), XgetProxyOnlineStatus());
    }

    if (online)
        xrestartCountdown();
}

// Tests the value before the decrement: a countdown of 8 survives eight ticks and the ninth, which
// finds 0, takes the device offline. That removes the timer listener and puts the countdown back
// to -1.
void XDeviceProxy::XtimerCallback()
{
    // A heartbeat on another thread may restart the countdown between the two steps; either
    // order is right.
    if (onlineCountdown.fetch_sub (1) <= 0)
        XsetDeviceOnlineStatus (false);
}

void XDeviceProxy::XsetDeviceSpecialOnlineDetectionDelay (int ticks)
{
    // Restarting at once applies the new delay now instead of at the next online report.
    specialOnlineDetectionDelay.store (ticks);
    xrestartCountdown();
}

bool XDeviceProxy::xstartOnlineCheckProcess()
{
    // Test and set share one lock, so of two threads only one gets true. That caller must call
    // xfinishOnlineCheckProcess, or later starts stay refused.
    const ScopedLock lock (proxyLock);

    if (onlineCheckInProgress)
    {
        XLogger::Xlog (XLogLevelWarning, "XDeviceProxy->xstartOnlineCheckProcess: --- Online checking already in progress! Skip this one.");
        return false;
    }

    onlineCheckInProgress = true;
    return true;
}

void XDeviceProxy::xfinishOnlineCheckProcess()
{
    const ScopedLock lock (proxyLock);
    onlineCheckInProgress = false;
}

bool XDeviceProxy::xisOnlineCheckInProgress() const
{
    const ScopedLock lock (proxyLock);
    return onlineCheckInProgress;
}

//==============================================================================
XDeviceProxyPin::XDeviceProxyPin (XDeviceProxy* proxyToPin) noexcept
    : proxy (proxyToPin)
{
    // A null pointer gives an empty pin. The proxy must still be alive at this moment, which is
    // why the Dante manager creates its pins under the filing lock.
    if (proxy != nullptr)
        proxy->XpinProxy();
}

// The pin changes hands without touching the count, and the emptied source releases nothing when
// destroyed.
XDeviceProxyPin::XDeviceProxyPin (XDeviceProxyPin&& other) noexcept
    : proxy (std::exchange (other.proxy, nullptr))
{
}

XDeviceProxyPin& XDeviceProxyPin::operator= (XDeviceProxyPin&& other) noexcept
{
    // Without this test a self-move would release the pin and leave the object empty.
    if (this != &other)
    {
        reset();
        proxy = std::exchange (other.proxy, nullptr);
    }

    return *this;
}

XDeviceProxyPin::~XDeviceProxyPin()
{
    reset();
}

void XDeviceProxyPin::reset() noexcept
{
    // The pointer is cleared before the unpin, so a second reset does nothing, and the proxy is
    // not used after the unpin because it may then be deleted.
    if (auto* pinned = std::exchange (proxy, nullptr))
        pinned->XunpinProxy();
}
