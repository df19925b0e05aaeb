#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelUtility/XSharedInstance.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class XDeviceID;

/*  The identity records of the known devices of one device proxy manager, by device ID, each
    with the device's online state, under the registry's own lock. The records are held by shared
    ownership: a caller that keeps what a look-up gave keeps the record alive, so a device removed
    while a value proxy sends to it never frees the record under the send.

    When a device's record is replaced or removed, the value proxies of that device are told to
    forget the record they cached (XDSPProxyManager::XclearAllProxyObjectDeviceIDCache), after the
    registry's lock is released: that call takes the DSP proxy manager's lock, which is taken
    before this one where both are held. */
class XDeviceRecordRegistry
{
public:
    // The owner's class name, for the log lines.
    explicit XDeviceRecordRegistry (const char* ownerName);
    ~XDeviceRecordRegistry();

    std::shared_ptr<XDeviceID> XgetDeviceIDObj (int64 deviceID) const;
    bool XhasDevice (int64 deviceID) const;
    bool XgetDeviceOnlineStatus (int64 deviceID) const;

    // Files the record under its own device ID, replacing one filed before; false for null.
    bool XregisterDeviceIDObj (std::shared_ptr<XDeviceID> record, bool online);
    // False when no device is filed under the ID.
    bool XsetDeviceOnlineStatus (int64 deviceID, bool online);
    bool XremoveDeviceIDObj (int64 deviceID);

    int XgetNumberOfDevices() const;

    // Moves on with every replacement or removal of a record, in any registry, before the value
    // proxies are told to forget their cached records. A proxy reads it before a look-up and
    // keeps what it found only while it has not moved: a look-up that raced with a replacement
    // could otherwise cache the old record after the proxies were told to forget it.
    static uint64 XgetRecordGeneration() noexcept   { return C_recordGeneration.load(); }

protected:
    // The error line of a manager kept alive by XclearInstance.
    void xlogKeptAlive() const;

private:
    struct XEntry
    {
        std::shared_ptr<XDeviceID> record;
        bool online = false;
    };

    static void xforgetCachedRecords (int64 deviceID);

    static std::atomic<uint64> C_recordGeneration;

    const char* owner;
    CriticalSection registryLock;
    std::map<int64, XEntry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceRecordRegistry)
};

// A device proxy manager: the registry as a process-wide instance, made on first use (also when
// two threads ask at once) and counted for each caller (XSharedInstance): keep it for the length
// of the call. XclearInstance forgets it; its end, on the clearing thread, leaves the services
// (its `bool XstopService()`, waiting for their calls of it in progress on other threads) and
// retires its device proxies (`filing.XretireAll()`); the last caller still inside it deletes
// it. One still in a service's call after the wait is kept for the rest of the process
// (logged), never deleted under it. Records still held elsewhere live on. After the program's
// end (XAfterClear::noneEver) XgetInstance gives none. The manager makes this class its
// friend, so it can be made here.
template <typename Manager>
class XDeviceRecordManager : public XDeviceRecordRegistry
{
public:
    using Ptr = std::shared_ptr<Manager>;

    static Ptr XgetInstance()
    {
        return slot().XgetOrMake ([] { return new Manager(); });
    }

    static void XclearInstance (XAfterClear after = XAfterClear::makeAgain)
    {
        slot().Xclear ([] (Manager& manager)
        {
            if (! manager.XstopService())
            {
                manager.xlogKeptAlive();
                return false;
            }

            manager.filing.XretireAll();
            return true;
        }, after);
    }

    // Managers kept by XclearInstance.
    static int XgetNumberOfKeptInstances()
    {
        return slot().XgetNumberOfKept();
    }

protected:
    explicit XDeviceRecordManager (const char* ownerName) : XDeviceRecordRegistry (ownerName) {}

private:
    static XSharedInstance<Manager>& slot()
    {
        static auto* instance = new XSharedInstance<Manager>();
        return *instance;
    }
};
