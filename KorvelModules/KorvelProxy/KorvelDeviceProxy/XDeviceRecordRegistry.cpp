#include "KorvelProxy/KorvelDeviceProxy/XDeviceRecordRegistry.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelUtility/XLogger.h"

std::atomic<uint64> XDeviceRecordRegistry::C_recordGeneration { 0 };

XDeviceRecordRegistry::XDeviceRecordRegistry (const char* ownerName) : owner (ownerName)
{
}

XDeviceRecordRegistry::~XDeviceRecordRegistry() = default;

void XDeviceRecordRegistry::xlogKeptAlive() const
{
    XLogger::Xlog (XLogLevelError, String (owner) + "::XclearInstance: a call of the manager did not end in time; the manager is kept");
}

std::shared_ptr<XDeviceID> XDeviceRecordRegistry::XgetDeviceIDObj (int64 deviceID) const
{
    const ScopedLock lock (registryLock);
    const auto found = entries.find (deviceID);
    return found != entries.end() ? found->second.record : nullptr;
}

bool XDeviceRecordRegistry::XhasDevice (int64 deviceID) const
{
    const ScopedLock lock (registryLock);
    return entries.count (deviceID) > 0;
}

bool XDeviceRecordRegistry::XgetDeviceOnlineStatus (int64 deviceID) const
{
    const ScopedLock lock (registryLock);
    const auto found = entries.find (deviceID);
    return found != entries.end() && found->second.online;
}

bool XDeviceRecordRegistry::XregisterDeviceIDObj (std::shared_ptr<XDeviceID> record, bool online)
{
    if (record == nullptr)
    {
        XLogger::Xlog (XLogLevelError, String (owner) + "::XregisterDeviceIDObj: Null device ID object.");
        return false;
    }

    const auto deviceID = (int64) record->XgetDeviceID();
    std::shared_ptr<XDeviceID> replaced;
    {
        const ScopedLock lock (registryLock);
        auto& entry = entries[deviceID];
        replaced = std::move (entry.record);
        entry.record = std::move (record);
        entry.online = online;

        if (replaced != nullptr)
            ++C_recordGeneration;
    }

    // The value proxies of the device may hold the record that was replaced.
    if (replaced != nullptr)
        xforgetCachedRecords (deviceID);

    return true;
}

bool XDeviceRecordRegistry::XsetDeviceOnlineStatus (int64 deviceID, bool online)
{
    const ScopedLock lock (registryLock);
    const auto found = entries.find (deviceID);

    if (found == entries.end())
        return false;

    found->second.online = online;
    return true;
}

bool XDeviceRecordRegistry::XremoveDeviceIDObj (int64 deviceID)
{
    std::shared_ptr<XDeviceID> removed;
    {
        const ScopedLock lock (registryLock);
        const auto found = entries.find (deviceID);

        if (found == entries.end())
            return false;

        removed = std::move (found->second.record);
        entries.erase (found);
        ++C_recordGeneration;
    }

    xforgetCachedRecords (deviceID);
    return true;
}

int XDeviceRecordRegistry::XgetNumberOfDevices() const
{
    const ScopedLock lock (registryLock);
    return (int) entries.size();
}

void XDeviceRecordRegistry::xforgetCachedRecords (int64 deviceID)
{
    if (const auto dspValues = XDSPProxyManager::XgetInstance())
        dspValues->XclearAllProxyObjectDeviceIDCache (deviceID);
}
