#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxyFiling.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceRecordRegistry.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

XDeviceProxyFiling::XDeviceProxyFiling (const char* ownerName, XDeviceRecordRegistry& index)
    : owner (ownerName), recordIndex (index), retired (ownerName)
{
}

XDeviceProxyFiling::~XDeviceProxyFiling()
{
    xretireOwned();
}

void XDeviceProxyFiling::XretireAll()
{
    xretireOwned();
    retired.XwaitUntilReleased (XRetiredDeviceProxies::C_releaseWaitMs);
}

void XDeviceProxyFiling::xretireOwned()
{
    XOrphans proxies;
    {
        const ScopedLock guard (lock);

        for (auto& filing : owned)
            proxies.push_back (std::move (filing.second.proxy));

        owned.clear();
        byID.clear();
        byName.clear();
    }

    for (auto& proxy : proxies)
    {
        // The record index goes with the manager.
        proxy->XsetRecordIndex (nullptr);
        retired.Xretire (std::move (proxy));
    }

    // The retired proxies' own destructor waits for those still pinned.
}

//==============================================================================
XDeviceProxy* XDeviceProxyFiling::xfindByID (int64 deviceID) const
{
    const auto found = byID.find (deviceID);
    return found != byID.end() ? found->second : nullptr;
}

XDeviceProxy* XDeviceProxyFiling::xfindByName (const String& name) const
{
    if (name.isEmpty())
        return nullptr;

    const auto found = byName.find (name);
    return found != byName.end() ? found->second : nullptr;
}

XDeviceProxyFiling::XFiled XDeviceProxyFiling::xfile (int64 deviceID, bool fileByID, const String& name, XDeviceProxy* proxy,
                                                      XOwnedProxy ownership, XOrphans& orphans)
{
    XFiled filed;

    if (proxy == nullptr || (ownership == nullptr && ! xowns (proxy)))
        return filed;

    auto& filing = owned[proxy];

    if (ownership != nullptr)
        filing.proxy = std::move (ownership);

    if (fileByID)
    {
        auto& slot = byID[deviceID];
        auto* replaced = slot;
        filed.newByID = replaced == nullptr;

        if (replaced != proxy)
        {
            // Filed under another ID before: that entry goes, one proxy has one ID entry.
            if (filing.filedByID && filing.deviceID != deviceID)
                byID.erase (filing.deviceID);

            slot = proxy;
            filing.filedByID = true;
            filing.deviceID = deviceID;

            if (replaced != nullptr)
            {
                filed.duplicateID = true;
                owned[replaced].filedByID = false;
                xorphanIfUnfiled (replaced, orphans);
            }
        }
    }

    if (name.isNotEmpty())
    {
        auto& slot = byName[name];
        auto* replaced = slot;

        if (replaced != proxy)
        {
            if (filing.name.isNotEmpty() && filing.name != name)
                byName.erase (filing.name);

            slot = proxy;
            filing.name = name;

            if (replaced != nullptr)
            {
                filed.duplicateName = true;
                owned[replaced].name = String();
                xorphanIfUnfiled (replaced, orphans);
            }
        }
    }

    xorphanIfUnfiled (proxy, orphans);
    return filed;
}

bool XDeviceProxyFiling::xrename (XDeviceProxy* proxy, const String& name)
{
    const auto found = owned.find (proxy);

    if (found == owned.end() || name.isEmpty() || byName.count (name) != 0)
        return false;

    auto& filing = found->second;

    if (filing.name.isNotEmpty())
        byName.erase (filing.name);

    filing.name = name;
    byName[name] = proxy;
    return true;
}

bool XDeviceProxyFiling::xrefileName (XDeviceProxy* proxy, const String& name, XOrphans& orphans)
{
    const auto found = owned.find (proxy);

    if (found == owned.end())
        return false;

    if (name.isNotEmpty())
        return xfile (found->second.deviceID, false, name, proxy, nullptr, orphans).duplicateName;

    if (found->second.name.isNotEmpty())
    {
        byName.erase (found->second.name);
        found->second.name = String();
        xorphanIfUnfiled (proxy, orphans);
    }

    return false;
}

void XDeviceProxyFiling::xorphanIfUnfiled (XDeviceProxy* proxy, XOrphans& orphans)
{
    const auto found = owned.find (proxy);

    if (found != owned.end() && ! found->second.filedByID && found->second.name.isEmpty())
        orphans.push_back (xunfile (proxy));
}

XDeviceProxyFiling::XOwnedProxy XDeviceProxyFiling::xunfile (XDeviceProxy* proxy)
{
    const auto found = owned.find (proxy);

    if (found == owned.end())
        return nullptr;

    auto filing = std::move (found->second);
    owned.erase (found);

    if (filing.filedByID)
    {
        const auto entry = byID.find (filing.deviceID);

        if (entry != byID.end() && entry->second == proxy)
        {
            byID.erase (entry);

            if (idUnfiled)
                idUnfiled (filing.deviceID);
        }
    }

    if (filing.name.isNotEmpty())
    {
        const auto entry = byName.find (filing.name);

        if (entry != byName.end() && entry->second == proxy)
            byName.erase (entry);
    }

    return std::move (filing.proxy);
}

std::vector<XDeviceProxyPin> XDeviceProxyFiling::xpinAll (const std::function<bool (XDeviceProxy&)>& filter) const
{
    std::vector<XDeviceProxyPin> pins;

    for (auto& filing : owned)
        if (! filter || filter (*filing.first))
            pins.emplace_back (filing.first);

    return pins;
}

//==============================================================================
void XDeviceProxyFiling::XletGo (XOrphans orphans, const std::function<void (XDeviceProxy&)>& alsoTell)
{
    for (auto& proxy : orphans)
    {
        if (proxy == nullptr)
            continue;

        proxy->XsetRecordIndex (nullptr);
        const auto id = proxy->XgetDeviceID();
        bool stillFiled = false;
        {
            const ScopedLock guard (lock);
            stillFiled = xfindByID (id) != nullptr;
        }

        // A proxy filed under the same ID since keeps its entry in the index; otherwise the
        // value proxies of the device forget the record they cached.
        if (! stillFiled)
            recordIndex.XremoveDeviceIDObj (id);

        auto* gone = proxy.get();
        removedListeners.Xcall ([gone] (XProxyListener& listener) { listener.XproxyRemovedHandler (gone); });

        if (alsoTell)
            alsoTell (*gone);

        retired.Xretire (std::move (proxy));
    }
}

void XDeviceProxyFiling::XletGoUnderMessageLock (XOrphans orphans, const char* operation)
{
    if (orphans.empty())
        return;

    const MessageManagerLock messageLock (Thread::getCurrentThread());

    if (messageLock.lockWasGained())
    {
        XletGo (std::move (orphans));
        return;
    }

    for (auto& proxy : orphans)
    {
        if (proxy == nullptr)
            continue;

        proxy->XsetRecordIndex (nullptr);
        XLogger::Xlog (XLogLevelWarning, String (owner) + "::" + operation + ": Message thread lock not gained,"
                                         " unfiled proxy of device " + String (proxy->XgetDeviceID()) + " left alive");
        proxy.release();
    }
}

void XDeviceProxyFiling::XattachRecordIndex (XDeviceProxy* proxy)
{
    proxy->XsetRecordIndex (&recordIndex);

    // A removal that ran between the filing and the line above detached the proxy before it
    // was attached: detach it again.
    bool stillOwned = false;
    {
        const ScopedLock guard (lock);
        stillOwned = xowns (proxy);
    }

    if (! stillOwned)
    {
        proxy->XsetRecordIndex (nullptr);
        recordIndex.XremoveDeviceIDObj (proxy->XgetDeviceID());
    }
}

//==============================================================================
XDeviceProxy* XDeviceProxyFiling::XfindByID (int64 deviceID) const
{
    const ScopedLock guard (lock);
    return xfindByID (deviceID);
}

XDeviceProxy* XDeviceProxyFiling::XfindByName (const String& name) const
{
    const ScopedLock guard (lock);
    return xfindByName (name);
}

XDeviceProxyPin XDeviceProxyFiling::XpinByID (int64 deviceID) const
{
    const ScopedLock guard (lock);
    return XDeviceProxyPin (xfindByID (deviceID));
}

int XDeviceProxyFiling::XgetNumberOfProxies() const
{
    const ScopedLock guard (lock);
    return xgetNumberOfProxies();
}

int XDeviceProxyFiling::XgetNumberOfNamedProxies() const
{
    const ScopedLock guard (lock);
    return xgetNumberOfNamedProxies();
}

bool XDeviceProxyFiling::XremoveOfflineProxy (int64 deviceID)
{
    XOrphans orphans;
    {
        const ScopedLock guard (lock);
        auto* proxy = xfindByID (deviceID);

        if (proxy == nullptr)
        {
            XLogger::Xlog (XLogLevelWarning, String (owner) + "::XremoveOfflineProxy: Device Not found! Device ID:" + String (deviceID));
            return false;
        }

        if (proxy->XgetProxyOnlineStatus())
        {
            XLogger::Xlog (XLogLevelWarning, String (owner) + "::XremoveOfflineProxy: Device is ONLINE! Device ID:" + String (deviceID));
            return false;
        }

        orphans.push_back (xunfile (proxy));
    }

    XletGo (std::move (orphans));
    return true;
}

bool XDeviceProxyFiling::XremoveDeviceProxy (int64 deviceID, const String& notFoundLine)
{
    XOrphans orphans;
    {
        const ScopedLock guard (lock);
        auto* proxy = xfindByID (deviceID);

        if (proxy == nullptr)
        {
            XLogger::Xlog (XLogLevelError, notFoundLine);
            return false;
        }

        orphans.push_back (xunfile (proxy));
    }

    XletGo (std::move (orphans));
    return true;
}

void XDeviceProxyFiling::XsetDeviceProxyOffline (int64 deviceID)
{
    if (auto pin = XpinByID (deviceID))
        pin->XsetDeviceOnlineStatus (false);
}

void XDeviceProxyFiling::XtellAddedOrUpdated (XDeviceProxy* proxy, bool added)
{
    if (proxy == nullptr || addedListeners.XisEmpty())
        return;

    const MessageManagerLock messageLock (Thread::getCurrentThread());

    if (! messageLock.lockWasGained())
        return;

    addedListeners.Xcall ([proxy, added] (XProxyListener& listener)
    {
        if (added)
            listener.XproxyAddedHandler (proxy);
        else
            listener.XproxyUpdatedHandler (proxy);
    });
}

XDeviceProxyPin XDeviceProxyFiling::XfindOrFile (int64 deviceID, const String& name, int maxProxies,
                                                 const std::function<XOwnedProxy()>& make, XFiled& filed)
{
    XOrphans orphans;
    auto pin = XfindOrFile (deviceID, name, maxProxies, make, filed, orphans, "xaddDeviceProxy");
    XletGoUnderMessageLock (std::move (orphans));
    return pin;
}

XDeviceProxyPin XDeviceProxyFiling::XfindOrFile (int64 deviceID, const String& name, int maxProxies,
                                                 const std::function<XOwnedProxy()>& make, XFiled& filed, XOrphans& orphans,
                                                 const char* operation)
{
    filed = {};

    if (auto pin = XpinByID (deviceID))
        return pin;

    // Made outside the lock: the factory and the set-up call into the proxy.
    auto made = make();

    if (made == nullptr)
        return {};

    XDeviceProxyPin pin;
    auto* proxy = made.get();
    {
        const ScopedLock guard (lock);

        if (auto* existing = xfindByID (deviceID))
        {
            pin = XDeviceProxyPin (existing);   // another thread filed one first
        }
        else if (xgetNumberOfProxies() >= maxProxies)
        {
            XLogger::Xlog (XLogLevelError, String (owner) + "::" + operation + ": " + String (maxProxies) + " device proxies filed already, device "
                                           + String (deviceID) + " \"" + name + "\" NOT created!");
        }
        else
        {
            pin = XDeviceProxyPin (proxy);
            filed = xfile (deviceID, deviceID >= 0, name, proxy, std::move (made), orphans);
        }
    }

    if (made != nullptr)
        Xdiscard (std::move (made));
    else if (filed.newByID)
        XattachRecordIndex (proxy);

    return pin;
}

//==============================================================================
bool XDeviceProxyFiling::XremoveStaleProxy (int64 deviceID, const XDeviceID& record)
{
    const auto isStale = [&] (XDeviceProxy* proxy)
    {
        return proxy != nullptr && ! proxy->XgetProxyOnlineStatus() && ! proxy->XcheckDeviceModelValid (&record);
    };

    {
        const ScopedLock guard (lock);

        if (! isStale (xfindByID (deviceID)))
            return true;
    }

    const MessageManagerLock messageLock (Thread::getCurrentThread());

    if (! messageLock.lockWasGained())
        return false;

    XOrphans orphans;
    {
        const ScopedLock guard (lock);
        auto* proxy = xfindByID (deviceID);

        if (isStale (proxy))
            orphans.push_back (xunfile (proxy));
    }

    XletGo (std::move (orphans));
    return true;
}

void XDeviceProxyFiling::XfillFromHeartbeat (XDeviceID& record, unsigned long long deviceID, const String& model, const String& ipAddress,
                                             const String& gateway, const String& subnetMask, bool dhcp)
{
    record.XsetDeviceID (deviceID);
    record.XsetDeviceModelName (model);
    unsigned char mac[6] = {};
    XUtility::XconvertCorrectIDToMacAddress ((long long) deviceID, mac);
    record.XsetDeviceMac (mac);

    const std::pair<const String*, void (XDeviceID::*) (const unsigned char*)> addresses[] = {
        { &ipAddress, &XDeviceID::XsetDeviceIP },
        { &gateway, &XDeviceID::XsetDeviceGateway },
        { &subnetMask, &XDeviceID::XsetDeviceSubnetMask }
    };

    for (const auto& address : addresses)
    {
        unsigned char bytes[4] = {};

        if (XUtility::XconvertStringToIPAddress (*address.first, bytes))
            (record.*address.second) (bytes);
    }

    record.XsetDeviceDHCPEnabled (dhcp);
}

void XDeviceProxyFiling::XsetStopOfAll (bool stop)
{
    std::vector<XDeviceProxyPin> all;
    {
        const ScopedLock guard (XgetLock());
        all = xpinAll();
    }

    for (auto& pin : all)
    {
        if (stop)
            pin->XrequestStop();
        else
            pin->XclearStopRequest();
    }
}

void XDeviceProxyFiling::XjoinService (XServiceMembership& membership, const std::function<void()>& add)
{
    // Kept by value: a leave in progress may run it later, on its own thread.
    membership.Xjoin ([this, add]
    {
        XsetStopOfAll (false);
        add();
    });
}

bool XDeviceProxyFiling::XleaveService (XServiceMembership& membership, const std::function<bool()>& remove)
{
    // The stop is part of the leave's step: a join from another thread meanwhile clears it only
    // after it, and only when it adds the manager again.
    return membership.Xleave (remove, [this] { XsetStopOfAll (true); });
}
