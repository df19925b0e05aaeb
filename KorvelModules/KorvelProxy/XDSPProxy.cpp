#include "KorvelProxy/XDSPProxy.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceRecordRegistry.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XPrefetch.h"

#include <cmath>

std::atomic<bool> XDSPProxy::C_needDSPProxyCleanup { false };
XDSPProxySettings XDSPProxy::C_settings;

namespace
{
    // Write intervals a control may ask for; anything else means the default gap.
    constexpr int C_shortestInterval = 100;
    constexpr int C_longestInterval = 2000;
    // Look-ups of the device record that one call makes while records are being replaced.
    constexpr int C_recordLookUps = 3;
}

XDSPProxy::XDSPProxy() = default;

XDSPProxy::~XDSPProxy() = default;

//==============================================================================
void XDSPProxy::XobjectInitialize()
{
    {
        const ScopedLock lock (valueLock);
        state = XDSPProxyStateIdle;
        xassignValue (var (0));
        writeFailed = false;
    }

    valueConfirmed = false;
    ownAddress.reset();
    XclearDeviceIDCache();
    XBaseProxy::XobjectInitialize();
}

void XDSPProxy::XcommandQueued()
{
    // Only counts: called under the pool's lock.
    userCount.fetch_add (1);
}

void XDSPProxy::XpreppareProxyObjectForAsyncProcessing()
{
    // The command's reference was taken when it was queued.
}

void XDSPProxy::XfinishProxyObjectForAsyncProcessing()
{
    XremoveReference();
}

bool XDSPProxy::XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType, const XProxyCommandArguments&)
{
    XLogger::Xlog (XLogLevelError, "XDSPProxy->XprocessRemoteCommand: DSPProxy does not support this calling method!");
    return false;
}

bool XDSPProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    if (arguments.XgetCount() != 0)
        return XBaseProxy::XperformRemoteCommand (command, arguments);

    if (command == XProxyCommandDSPWrite)
    {
        xDSPWrite();
        return true;
    }

    if (command == XProxyCommandDSPRead)
    {
        xDSPRead();
        readsQueued.fetch_sub (1);
        return true;
    }

    XLogger::Xlog (XLogLevelError, "XDSPProxy->XperformRemoteCommand: DSPProxy does not support this calling method!");
    return false;
}

bool XDSPProxy::XsetProxyOnlineStatus (bool online)
{
    if (! XBaseProxy::XsetProxyOnlineStatus (online))
        return false;

    if (! online)
        valueConfirmed = false;

    XsendChangedMesssage();
    return true;
}

//==============================================================================
void XDSPProxy::XinitializeDSPProxyObject (XDSPParameterID*)
{
    userCount = 0;
}

std::shared_ptr<XDeviceID> XDSPProxy::XgetDeviceIDRecord()
{
    // A record is cached with the registries' generation read before its look-up, and counts
    // only while that generation holds: a record replaced or removed during the look-up, or
    // since, is looked up again (a few times at most; then the last answer serves this call
    // without being cached).
    for (int attempt = 1;; ++attempt)
    {
        const auto generation = XDeviceRecordRegistry::XgetRecordGeneration();
        {
            const SpinLock::ScopedLockType lock (recordLock);

            if (deviceRecord != nullptr && recordGeneration == generation)
                return deviceRecord;
        }

        // The look-up takes the device proxy managers' locks: never under recordLock.
        auto found = xlookUpDeviceRecord();

        if (found == nullptr)
            return {};

        const SpinLock::ScopedLockType lock (recordLock);

        if (XDeviceRecordRegistry::XgetRecordGeneration() == generation)
        {
            // Another thread may have filled the cache meanwhile from the same generation; keep
            // the first answer.
            if (deviceRecord == nullptr || recordGeneration != generation)
            {
                deviceRecord = std::move (found);
                recordGeneration = generation;
            }

            return deviceRecord;
        }

        if (attempt >= C_recordLookUps)
            return found;
    }
}

XDeviceID* XDSPProxy::XgetDeviceIDCache()
{
    return XgetDeviceIDRecord().get();
}

void XDSPProxy::XclearDeviceIDCache()
{
    std::shared_ptr<XDeviceID> released;
    {
        const SpinLock::ScopedLockType lock (recordLock);
        released = std::move (deviceRecord);
    }
    // The record is let go here, outside the lock; a send that holds its own reference keeps it.
}

//==============================================================================
bool XDSPProxy::XupdateNetwork (var& newValue, bool force)
{
    {
        const ScopedLock lock (valueLock);

        // A value equal to one that never reached the device is written again.
        if (! force && ! writeFailed && newValue.equalsWithSameType (value))
            return true;

        xassignValue (newValue);
        writeFailed = false;

        // A write pending already carries the new value. In every other state the new value
        // is written: idle or in flight queue a write; a device value being delivered right
        // now is replaced by it (the user's value is never dropped).
        if (state == XDSPProxyStateWritePending)
            return true;

        state = XDSPProxyStateWritePending;
    }

    if (xqueueCommand (XProxyCommandDSPWrite))
        return true;

    bool abandoned = false;
    {
        const ScopedLock lock (valueLock);

        if (state == XDSPProxyStateWritePending)
        {
            state = XDSPProxyStateIdle;
            writeFailed = true;
            abandoned = true;
        }
    }

    XLogger::Xlog (XLogLevelError, "XDSPProxy->XupdateNetwork: Cannot get processor.");

    // As after every failed write: the change message tells the controls that the write is
    // over, so that they follow the proxy, and with it the device's values, again.
    if (abandoned)
        XsendChangedMesssage();

    return false;
}

bool XDSPProxy::XupdateNetwork (var& newValue, bool force, int interval)
{
    writeInterval = (interval >= C_shortestInterval && interval <= C_longestInterval) ? interval : -1;
    return XupdateNetwork (newValue, force);
}

bool XDSPProxy::XupdateUIObject (var& reported)
{
    {
        const ScopedLock lock (valueLock);

        if (reported.equalsWithSameType (value))
            return true;

        switch (state)
        {
            case XDSPProxyStateIdle:
                xassignValue (reported);
                writeFailed = false;
                state = XDSPProxyStateDelivering;
                break;

            case XDSPProxyStateDelivering:
                // The change message already on its way shows it.
                xassignValue (reported);
                writeFailed = false;
                return true;

            default:
                // A user's write is pending or in flight: the user's value wins.
                return true;
        }
    }

    xannounceDeviceValue();

    const ScopedLock lock (valueLock);

    // A user value that came during the delivery has made the state write pending; it stays.
    if (state == XDSPProxyStateDelivering)
        state = XDSPProxyStateIdle;

    return true;
}

void XDSPProxy::xannounceDeviceValue()
{
    XsendChangedMesssage();
}

bool XDSPProxy::XreadProxyDSPValueFromNetwork()
{
    readsQueued.fetch_add (1);

    if (xqueueCommand (XProxyCommandDSPRead))
        return true;

    readsQueued.fetch_sub (1);
    XLogger::Xlog (XLogLevelError, "XDSPProxy->XreadProxyDSPValueFromNetwork: Cannot get processor.");
    return false;
}

bool XDSPProxy::xqueueCommand (XProxyCommandType command)
{
    // The pool calls XcommandQueued (one reference) exactly when it accepts the command.
    return XProxyProcessorPool::XqueueProxyCommand (this, command, {});
}

void XDSPProxy::XobtainDSPWriteCommandString (var, String& text)
{
    XLogger::Xlog (XLogLevelError, "XDSPProxy::XobtainDSPWriteCommandString: obtain string method not defined yet!");
    text = {};
}

void XDSPProxy::XobtainDSPReadCommandString (String& text)
{
    XLogger::Xlog (XLogLevelError, "XDSPProxy::XobtainDSPReadCommandString: obtain string method not defined yet!");
    text = {};
}

//==============================================================================
XDSPProxy* XDSPProxy::XaddReference()
{
    userCount.fetch_add (1);
    return this;
}

XDSPProxy* XDSPProxy::XremoveReference()
{
    int count = userCount.load();

    // Never below 0: a count already at 0 stays there.
    while (! userCount.compare_exchange_weak (count, count > 0 ? count - 1 : 0))
    {
    }

    if (count <= 1)
        C_needDSPProxyCleanup = true;

    return this;
}

var XDSPProxy::XgetProxyDSPValue() const
{
    const ScopedLock lock (valueLock);
    return value;
}

void XDSPProxy::XprefetchForReaders() const noexcept
{
    XBaseProxy::XprefetchForReaders();
    XPrefetch::XprefetchLine (&intShadow);
    XPrefetch::XprefetchLine (&valueConfirmed);
}

uint64 XDSPProxy::xintShadowOf (const var& held) noexcept
{
    return held.isInt() ? C_intShadowFlag | (uint32) (int) held : 0;
}

void XDSPProxy::xassignValue (const var& held)
{
    value = held;
    intShadow.store (xintShadowOf (value), std::memory_order_release);
}

void XDSPProxy::XsetProxyValueValidated()
{
    bool expected = false;

    if (valueConfirmed.compare_exchange_strong (expected, true))
        XsendChangedMesssage();
}

XDSPProxy::XDSPProxyState XDSPProxy::XgetProxyState() const
{
    const ScopedLock lock (valueLock);
    return state;
}

//==============================================================================
bool XDSPProxy::xprocessPendingNetworkCommand (var& out)
{
    int serial = 0;
    return xtakePendingWrite (out, serial);
}

bool XDSPProxy::xtakePendingWrite (var& out, int& serial)
{
    const ScopedLock lock (valueLock);

    if (state != XDSPProxyStateWritePending)
        return false;

    out = value;
    state = XDSPProxyStateWriteInFlight;
    serial = ++writeSerial;
    return true;
}

bool XDSPProxy::xprocessPandingUIUpdate()
{
    const ScopedLock lock (valueLock);

    if (state != XDSPProxyStateWriteInFlight && state != XDSPProxyStateIdle)
        return false;

    state = XDSPProxyStateIdle;
    return true;
}

bool XDSPProxy::xsettleWrite (int serial, bool failed)
{
    const ScopedLock lock (valueLock);

    // Only the latest write settles the state: an earlier one ending while a later one is in
    // flight leaves it, and a newer user value pending keeps its own write.
    if (state == XDSPProxyStateIdle && ! failed)
        return true;

    if (state != XDSPProxyStateWriteInFlight || serial != writeSerial)
        return false;

    state = XDSPProxyStateIdle;
    writeFailed = failed;
    return true;
}

int XDSPProxy::xwriteGap() const noexcept
{
    const int interval = writeInterval.load();
    return interval > C_shortestInterval ? interval : C_settings.defaultWriteGapMs;
}

void XDSPProxy::xpaceWrite()
{
    const int gap = xwriteGap();

    // The whole gap, not what is left of it.
    if (lastWriteTime.load() + gap > Time::currentTimeMillis())
        Thread::sleep (gap);

    lastWriteTime = Time::currentTimeMillis();
}

XDSPProxy::XSendGuard::XSendGuard (XDSPProxy& proxy, bool write) : owner (proxy), isWrite (write)
{
    owner.sendLock.enter();

    if (! isWrite)
        return;

    // A write that overtook the pacing of an earlier one (both queued close together, the
    // earlier slow to reach the device) waits for the rest of the gap after the earlier
    // write's end, so the device never sees two writes closer than the gap.
    const double earliest = owner.lastWriteEnd + owner.xwriteGap();
    const double now = Time::getMillisecondCounterHiRes();

    if (owner.lastWriteEnd > 0.0 && earliest > now)
        Thread::sleep ((int) std::ceil (earliest - now));
}

void XDSPProxy::XSendGuard::XrequestEnded()
{
    if (isWrite)
        owner.lastWriteEnd = Time::getMillisecondCounterHiRes();
}

XDSPProxy::XSendGuard::~XSendGuard()
{
    owner.sendLock.exit();
}

void XDSPProxy::xfinishSentWrite (int serial)
{
    Thread::sleep (C_settings.settleMs);

    if (xsettleWrite (serial, false))
        XsendChangedMesssage();
}

void XDSPProxy::xabandonWrite (const String& text, const var& unsent, int serial)
{
    XLogger::Xlog (XLogLevelError, text + " Value not written: \"" + unsent.toString() + "\"");

    if (xsettleWrite (serial, true))
        XsendChangedMesssage();
}

bool XDSPProxy::xendWrite (const char* failure, const var& unsent, int serial)
{
    if (failure != nullptr)
    {
        xabandonWrite (failure, unsent, serial);
        return false;
    }

    xfinishSentWrite (serial);
    return true;
}

void XDSPProxy::xdeliverReadValue (var& readValue)
{
    XupdateUIObject (readValue);
    XsetProxyOnlineStatus (true);
    XsetProxyValueValidated();

    // A read never settles a write in flight (its own ending does, failed or not); otherwise
    // the value is read again by the controls.
    if (XgetProxyState() == XDSPProxyStateIdle)
        XsendChangedMesssage();
}
