#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/XProxyListener.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelUtility/XLogger.h"

XCabrelonDeviceProxyManagerSettings XCabrelonDeviceProxyManager::C_settings;

namespace
{
    String xquoted (const String& text)    { return "\"" + text + "\""; }

    // The back-off of the device-information request: the 1st, 2nd, 4th ... 128th missed
    // heartbeat, then every 128th.
    bool xisRequestCount (int count) noexcept
    {
        if (count <= 128)
            return count > 0 && (count & (count - 1)) == 0;

        return count % 128 == 0;
    }
}

XCabrelonDeviceProxyManager::XCabrelonDeviceProxyManager() : XDeviceRecordManager ("XCabrelonDeviceProxyManager")
{
}

XCabrelonDeviceProxyManager::~XCabrelonDeviceProxyManager()
{
    XstopService();

    std::vector<XOwnedProxy> proxies;
    {
        const ScopedLock lock (managerLock);
        for (auto& filing : owned)
            proxies.push_back (std::move (filing.second.proxy));

        owned.clear();
        proxiesByID.clear();
        proxiesByName.clear();
        missedHeartbeats.clear();
        missedRecency.clear();
    }

    for (auto& proxy : proxies)
    {
        proxy->XsetRecordIndex (nullptr);
        retired.Xretire (std::move (proxy));
    }

    // The retired proxies' own destructor waits for those still pinned.
}

//==============================================================================
void XCabrelonDeviceProxyManager::XaddCabrelonProxyAddedListener (XProxyListener* listener)       { addedListeners.Xadd (listener); }
void XCabrelonDeviceProxyManager::XaddCabrelonProxyRemovedListener (XProxyListener* listener)     { removedListeners.Xadd (listener); }
void XCabrelonDeviceProxyManager::XremoveCabrelonProxyAddedListener (XProxyListener* listener)    { addedListeners.Xremove (listener); }
void XCabrelonDeviceProxyManager::XremoveCabrelonProxyRemovedListener (XProxyListener* listener)  { removedListeners.Xremove (listener); }

//==============================================================================
XCabrelonDeviceProxy* XCabrelonDeviceProxyManager::XgetCabrelonDeviceProxy (int64 deviceID) const
{
    const ScopedLock lock (managerLock);
    return xfind (deviceID);
}

XCabrelonDeviceProxy* XCabrelonDeviceProxyManager::XgetCabrelonDeviceProxy (const String& name) const
{
    if (name.isEmpty())
        return nullptr;

    const ScopedLock lock (managerLock);
    const auto found = proxiesByName.find (name);
    return found != proxiesByName.end() ? found->second : nullptr;
}

XDeviceProxyPin XCabrelonDeviceProxyManager::XgetPinnedCabrelonDeviceProxy (int64 deviceID) const
{
    const ScopedLock lock (managerLock);
    return XDeviceProxyPin (xfind (deviceID));
}

XCabrelonDeviceProxy* XCabrelonDeviceProxyManager::xfind (int64 deviceID) const
{
    const auto found = proxiesByID.find (deviceID);
    return found != proxiesByID.end() ? found->second : nullptr;
}

//==============================================================================
void XCabrelonDeviceProxyManager::XstartService (KorvelDSPDeviceProxyBehaviour behaviour)
{
    XCabrelonDSPDeviceProxy::C_proxyBehaviour = behaviour;

    const ScopedLock lock (managerLock);

    if (! listening)
        XCabrelonService::XgetInstance()->XaddDeviceServiceListener (this);

    listening = true;
}

void XCabrelonDeviceProxyManager::XstopService()
{
    const ScopedLock lock (managerLock);

    if (listening)
        XCabrelonService::XgetInstance()->XremoveDeviceServiceListener (this);

    listening = false;
}

//==============================================================================
void XCabrelonDeviceProxyManager::XDeviceHeartBeatReceived (unsigned long long deviceID, unsigned short status)
{
    const auto id = (int64) deviceID;
    XDeviceProxyPin pin;
    bool request = false, logIt = false;
    {
        const ScopedLock lock (managerLock);
        auto* proxy = xfind (id);

        // A usable proxy takes the heartbeat: an online one, or an offline one whose unit is
        // not busy.
        if (proxy != nullptr && (proxy->XgetProxyOnlineStatus() || (status & KorvelDeviceStatusBusy) == 0))
        {
            xforgetMissedHeartbeats (id);
            pin = XDeviceProxyPin (proxy);
        }
        else
        {
            request = xshouldRequestDeviceInfo (xcountMissedHeartbeat (id), logIt);
        }
    }

    if (pin)
    {
        pin->XsetDeviceIDStatusFlag (status);
        pin->XsetDeviceOnlineStatus (true);
    }
    else if (request)
    {
        if (logIt)
            XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxyManager::XDeviceHeartBeatReceived: *** Sending missed device info request!");

        XCabrelonService::XgetInstance()->XsendDeviceInfoRequest();
    }

    pin.reset();
    XsweepRetiredProxies();
}

int XCabrelonDeviceProxyManager::xcountMissedHeartbeat (int64 deviceID)
{
    const auto found = missedHeartbeats.find (deviceID);

    if (found != missedHeartbeats.end())
    {
        missedRecency.splice (missedRecency.end(), missedRecency, found->second.recency);
        return ++found->second.count;
    }

    while (! missedRecency.empty() && (int) missedHeartbeats.size() >= jmax (1, C_settings.maxMissedHeartbeatDevices))
    {
        missedHeartbeats.erase (missedRecency.front());
        missedRecency.pop_front();
    }

    missedRecency.push_back (deviceID);
    missedHeartbeats[deviceID] = { 1, std::prev (missedRecency.end()) };
    return 1;
}

void XCabrelonDeviceProxyManager::xforgetMissedHeartbeats (int64 deviceID)
{
    const auto found = missedHeartbeats.find (deviceID);

    if (found == missedHeartbeats.end())
        return;

    missedRecency.erase (found->second.recency);
    missedHeartbeats.erase (found);
}

bool XCabrelonDeviceProxyManager::xshouldRequestDeviceInfo (int count, bool& logIt)
{
    if (! xisRequestCount (count))
        return false;

    const auto now = Time::getMillisecondCounterHiRes();

    if (now - lastDeviceInfoRequestMs < C_settings.deviceInfoRequestIntervalMs)
        return false;

    lastDeviceInfoRequestMs = now;
    logIt = count <= 128;
    return true;
}

//==============================================================================
void XCabrelonDeviceProxyManager::XDeviceInfoReceived (unsigned long long deviceID, XDeviceID* record, bool online)
{
    if (record == nullptr)
        return;

    const auto id = (int64) deviceID;

    if (record->XgetDeviceID() != deviceID)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxyManager::XDeviceInfoReceived: Device ID " + String (id)
                                       + " does not match the information's " + String ((int64) record->XgetDeviceID()) + ". Skipped");
        return;
    }

    const auto isStale = [&] (XCabrelonDeviceProxy* proxy)
    {
        return proxy != nullptr && ! proxy->XgetProxyOnlineStatus() && ! proxy->XcheckDeviceModelValid (record);
    };

    bool stale = false;
    {
        const ScopedLock lock (managerLock);
        stale = isStale (xfind (id));
    }

    // An offline proxy of another model goes, under the message-thread lock, which is taken
    // only while managerLock is not held.
    if (stale)
    {
        const MessageManagerLock messageLock (Thread::getCurrentThread());

        if (! messageLock.lockWasGained())
        {
            XLogger::Xlog (XLogLevelWarning, "XCabrelonDeviceProxyManager::XDeviceInfoReceived: Message thread lock not gained,"
                                             " stale proxy of device " + String (id) + " kept. Skipped");
            return;
        }

        XOrphans orphans;
        {
            const ScopedLock lock (managerLock);
            auto* proxy = xfind (id);

            if (isStale (proxy))
                orphans.push_back (xunfile (proxy));
        }

        xletGo (std::move (orphans));
    }

    XDeviceProxyPin pin;
    XCabrelonDeviceProxy* added = nullptr;
    {
        const ScopedLock lock (managerLock);
        pin = XDeviceProxyPin (xfind (id));
    }

    if (! pin)
    {
        // Made outside the lock: the factory and the definition set-up call into the proxy.
        auto made = xmakeProxy (*record);

        if (made == nullptr)
            return;

        XOrphans orphans;
        bool isNew = false;
        {
            const ScopedLock lock (managerLock);

            if (auto* existing = xfind (id))
            {
                pin = XDeviceProxyPin (existing);   // another thread filed one first
            }
            else if ((int) owned.size() >= C_settings.maxDeviceProxies)
            {
                XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxyManager::XDeviceInfoReceived: " + String (C_settings.maxDeviceProxies)
                                               + " device proxies filed already, device " + String (id) + " " + xquoted (record->XgetDeviceName())
                                               + " NOT created!");
            }
            else
            {
                auto* proxy = made.get();
                pin = XDeviceProxyPin (proxy);
                xaddDeviceProxy (id, proxy->XgetDeviceName(), std::move (made), isNew, orphans);
                added = proxy;
            }
        }

        made.reset();

        if (added != nullptr)
            xattachRecordIndex (added);

        xletGoUnderMessageLock (std::move (orphans));

        if (! pin)
            return;

        if (isNew)
            xtellAdded (added);
    }

    if (added == nullptr)
    {
        auto* proxy = static_cast<XCabrelonDeviceProxy*> (pin.get());
        const auto oldName = proxy->XgetDeviceName();

        if (proxy->XcheckAndUpdateDeviceID (record) && proxy->XgetDeviceName() != oldName)
        {
            XOrphans orphans;
            {
                const ScopedLock lock (managerLock);
                xrefileName (proxy, proxy->XgetDeviceName(), orphans);
            }
            xletGoUnderMessageLock (std::move (orphans));
        }
    }

    pin->XsetDeviceOnlineStatus (online);
    pin.reset();
    XsweepRetiredProxies();
}

XCabrelonDeviceProxyManager::XOwnedProxy XCabrelonDeviceProxyManager::xmakeProxy (const XDeviceID& record)
{
    const auto& name = record.XgetDeviceName();
    const auto& model = record.XgetDeviceModelName();
    const auto found = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (model);
    auto* definition = dynamic_cast<XTaldorDeviceDefinition*> (found.get());

    if (definition == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name="
                                       + xquoted (name) + " device Model " + xquoted (model));
        return nullptr;
    }

    // The proxy keeps a copy of its own; this one is the whole information.
    XCabrelonDeviceID copy;
    copy.XcopyFromIDObject (&record, false);

    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (definition->XgetDeviceProxyObjectID(), nullptr, &copy));
    XOwnedProxy proxy (dynamic_cast<XCabrelonDeviceProxy*> (object.get()));

    if (proxy == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxyManager::XDeviceInfoReceived: Model without a device proxy class, proxy object NOT created! Device Name="
                                       + xquoted (name) + " device Model " + xquoted (model) + " proxy object ID "
                                       + String (definition->XgetDeviceProxyObjectID()));
        return nullptr;
    }

    object.release();
    proxy->XsetDeviceDefinitionCache (definition);
    return proxy;
}

void XCabrelonDeviceProxyManager::xattachRecordIndex (XCabrelonDeviceProxy* proxy)
{
    proxy->XsetRecordIndex (this);

    // A removal that ran between the filing and the line above detached the proxy before it
    // was attached: detach it again.
    bool stillOwned = false;
    {
        const ScopedLock lock (managerLock);
        stillOwned = owned.count (proxy) != 0;
    }

    if (! stillOwned)
    {
        proxy->XsetRecordIndex (nullptr);
        XremoveDeviceIDObj (proxy->XgetDeviceID());
    }
}

void XCabrelonDeviceProxyManager::xtellAdded (XCabrelonDeviceProxy* proxy)
{
    // managerLock is not held here: the message thread takes it in its look-ups.
    const MessageManagerLock messageLock (Thread::getCurrentThread());

    if (! messageLock.lockWasGained())
        return;

    addedListeners.Xcall ([proxy] (XProxyListener& listener) { listener.XproxyAddedHandler (proxy); });
}

//==============================================================================
void XCabrelonDeviceProxyManager::xaddDeviceProxy (int64 deviceID, const String& name, XOwnedProxy proxy, bool& isNew,
                                                   XOrphans& orphans)
{
    isNew = false;
    auto* added = proxy.get();
    auto& filing = owned[added];
    filing.proxy = std::move (proxy);

    if (deviceID >= 0)
    {
        auto& slot = proxiesByID[deviceID];

        if (slot == nullptr)
        {
            isNew = true;
        }
        else if (slot != added)
        {
            XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device ID "
                                           + xquoted (String (deviceID)) + " device Name " + xquoted (name));
            auto* replaced = slot;
            owned[replaced].byID = false;
            slot = added;
            xorphanIfUnfiled (replaced, orphans);
        }

        slot = added;
        filing.byID = true;
    }

    if (name.isNotEmpty())
    {
        const auto before = proxiesByName.find (name);

        if (before != proxiesByName.end() && before->second != added)
            XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name "
                                           + xquoted (String (deviceID)) + " device Name " + xquoted (name));

        xrefileName (added, name, orphans);
    }
}

void XCabrelonDeviceProxyManager::xrefileName (XCabrelonDeviceProxy* proxy, const String& name, XOrphans& orphans)
{
    auto& filing = owned[proxy];

    if (filing.name == name)
        return;

    const auto old = proxiesByName.find (filing.name);

    if (old != proxiesByName.end() && old->second == proxy)
        proxiesByName.erase (old);

    filing.name = name;

    if (name.isEmpty())
        return;

    auto& slot = proxiesByName[name];
    auto* replaced = slot;
    slot = proxy;

    if (replaced != nullptr && replaced != proxy)
    {
        owned[replaced].name = String();
        xorphanIfUnfiled (replaced, orphans);
    }
}

void XCabrelonDeviceProxyManager::xorphanIfUnfiled (XCabrelonDeviceProxy* proxy, XOrphans& orphans)
{
    const auto found = owned.find (proxy);

    if (found == owned.end() || found->second.byID || found->second.name.isNotEmpty())
        return;

    orphans.push_back (xunfile (proxy));
}

XCabrelonDeviceProxyManager::XOwnedProxy XCabrelonDeviceProxyManager::xunfile (XCabrelonDeviceProxy* proxy)
{
    const auto found = owned.find (proxy);

    if (found == owned.end())
        return nullptr;

    auto filing = std::move (found->second);
    owned.erase (found);

    const auto id = proxy->XgetDeviceID();
    const auto byID = proxiesByID.find (id);

    if (byID != proxiesByID.end() && byID->second == proxy)
    {
        proxiesByID.erase (byID);
        xforgetMissedHeartbeats (id);
    }

    for (auto entry = proxiesByName.begin(); entry != proxiesByName.end();)
        entry = entry->second == proxy ? proxiesByName.erase (entry) : std::next (entry);

    return std::move (filing.proxy);
}

//==============================================================================
void XCabrelonDeviceProxyManager::xletGo (XOrphans orphans)
{
    for (auto& proxy : orphans)
    {
        if (proxy == nullptr)
            continue;

        proxy->XsetRecordIndex (nullptr);
        const auto id = proxy->XgetDeviceID();
        bool stillFiled = false;
        {
            const ScopedLock lock (managerLock);
            stillFiled = xfind (id) != nullptr;
        }

        // A proxy filed under the same ID since keeps its entry in the index; otherwise the
        // value proxies of the device forget the record they cached.
        if (! stillFiled)
            XremoveDeviceIDObj (id);

        auto* removed = proxy.get();
        removedListeners.Xcall ([removed] (XProxyListener& listener) { listener.XproxyRemovedHandler (removed); });
        retired.Xretire (std::move (proxy));
    }
}

void XCabrelonDeviceProxyManager::xletGoUnderMessageLock (XOrphans orphans)
{
    if (orphans.empty())
        return;

    const MessageManagerLock messageLock (Thread::getCurrentThread());

    if (messageLock.lockWasGained())
    {
        xletGo (std::move (orphans));
        return;
    }

    // The listeners may hold the proxies and cannot be told now: the proxies stay alive.
    for (auto& proxy : orphans)
    {
        proxy->XsetRecordIndex (nullptr);
        XLogger::Xlog (XLogLevelWarning, "XCabrelonDeviceProxyManager::XDeviceInfoReceived: Message thread lock not gained,"
                                         " unfiled proxy of device " + String (proxy->XgetDeviceID()) + " left alive");
        proxy.release();
    }
}

//==============================================================================
void XCabrelonDeviceProxyManager::XDeviceLocalProgressUpdate (unsigned long long deviceID, bool started, bool stepDone,
                                                              const String& text, double fraction)
{
    auto pin = XgetPinnedCabrelonDeviceProxy ((int64) deviceID);

    if (! pin)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxyManager::XDeviceLocalProgressUpdate: Error locating device proxy object");
        return;
    }

    pin->XupdateDeviceIDLocalProgress (started, stepDone, text, fraction);
}

void XCabrelonDeviceProxyManager::XDevicePresetRecalled (unsigned long long deviceID)
{
    auto pin = XgetPinnedCabrelonDeviceProxy ((int64) deviceID);

    // The read-back runs on a worker, never on the service's receiving thread.
    if (auto* processor = dynamic_cast<XCabrelonDSPDeviceProxy*> (pin.get()))
        if (! processor->XqueueValueReadBack())
            XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxyManager::XDevicePresetRecalled: Error queueing the read of device "
                                           + String ((int64) deviceID));
}

void XCabrelonDeviceProxyManager::XDeviceNetlistRenewed (unsigned long long deviceID)
{
    auto pin = XgetPinnedCabrelonDeviceProxy ((int64) deviceID);

    if (dynamic_cast<XCabrelonDSPDeviceProxy*> (pin.get()) != nullptr
        && ! pin->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) C_netlistRenewedCommand, {}))
        XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxyManager::XDeviceNetlistRenewed: Error queueing command "
                                       + String (C_netlistRenewedCommand) + " for device " + String ((int64) deviceID));
}

void XCabrelonDeviceProxyManager::XDeviceUDPTestResultReceived (unsigned long long deviceID)
{
    if (auto pin = XgetPinnedCabrelonDeviceProxy ((int64) deviceID))
        static_cast<XCabrelonDeviceProxy*> (pin.get())->XhandleUDPTestResultMessage();
}

//==============================================================================
void XCabrelonDeviceProxyManager::XcreateOfflineDeviceProxy (unsigned long long deviceID, XDeviceID* record)
{
    XDeviceInfoReceived (deviceID, record, false);
}

bool XCabrelonDeviceProxyManager::XremoveOfflineProxy (unsigned long long deviceID)
{
    const auto id = (int64) deviceID;
    XOrphans orphans;
    {
        const ScopedLock lock (managerLock);
        auto* proxy = xfind (id);

        if (proxy == nullptr)
        {
            XLogger::Xlog (XLogLevelWarning, "XCabrelonDeviceProxyManager::XremoveOfflineProxy: Device Not found! Device ID:" + String (id));
            return false;
        }

        if (proxy->XgetProxyOnlineStatus())
        {
            XLogger::Xlog (XLogLevelWarning, "XCabrelonDeviceProxyManager::XremoveOfflineProxy: Device is ONLINE! Device ID:" + String (id));
            return false;
        }

        orphans.push_back (xunfile (proxy));
    }

    xletGo (std::move (orphans));
    return true;
}

void XCabrelonDeviceProxyManager::XsetDeviceProxyOffline (unsigned long long deviceID)
{
    if (auto pin = XgetPinnedCabrelonDeviceProxy ((int64) deviceID))
        pin->XsetDeviceOnlineStatus (false);
}

void XCabrelonDeviceProxyManager::XsynchAllRemoteDSPDeviceData()
{
    std::vector<XDeviceProxyPin> pins;
    {
        const ScopedLock lock (managerLock);

        // Every filed proxy, named or not: a processor with an empty name reads back too.
        for (auto& filing : owned)
            if (dynamic_cast<XCabrelonDSPDeviceProxy*> (filing.first) != nullptr)
                pins.emplace_back (filing.first);
    }

    for (auto& pin : pins)
        if (! pin->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandReadAllValues, {}))
            XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxyManager::XsynchAllRemoteDSPDeviceData: Error queueing the read of device "
                                           + String (pin->XgetDeviceID()));
}

void XCabrelonDeviceProxyManager::XsweepRetiredProxies()
{
    retired.Xsweep();
}

//==============================================================================
int XCabrelonDeviceProxyManager::XgetNumberOfProxies() const
{
    const ScopedLock lock (managerLock);
    return (int) owned.size();
}

int XCabrelonDeviceProxyManager::XgetNumberOfNamedProxies() const
{
    const ScopedLock lock (managerLock);
    return (int) proxiesByName.size();
}

int XCabrelonDeviceProxyManager::XgetNumberOfMissedHeartbeatDevices() const
{
    const ScopedLock lock (managerLock);
    return (int) missedHeartbeats.size();
}

int XCabrelonDeviceProxyManager::XgetMissedHeartbeatCount (int64 deviceID) const
{
    const ScopedLock lock (managerLock);
    const auto found = missedHeartbeats.find (deviceID);
    return found != missedHeartbeats.end() ? found->second.count : 0;
}

int XCabrelonDeviceProxyManager::XgetNumberOfRetiredProxies() const
{
    return retired.XgetNumberOfRetired();
}
