#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

XTaldorDeviceProxyManagerSettings XTaldorDeviceProxyManager::C_settings;

namespace
{
    String xquoted (const String& text)    { return "\"" + text + "\""; }
}

XTaldorDeviceProxyManager::XTaldorDeviceProxyManager() : XDeviceRecordManager ("XTaldorDeviceProxyManager")
{
}

XTaldorDeviceProxyManager::~XTaldorDeviceProxyManager()
{
    XstopService();
}

int64 XTaldorDeviceProxyManager::xnow()
{
    return C_settings.clock ? C_settings.clock() : Time::currentTimeMillis();
}

void XTaldorDeviceProxyManager::XstartService (KorvelDSPDeviceProxyBehaviour behaviour, KorvelTaldorDeviceProxyMode mode)
{
    XTaldorDeviceProxy::C_dspProxyBehaviour.store ((int) behaviour);
    XTaldorDeviceProxy::C_taldorDeviceProxyMode.store ((int) mode);

    filing.XjoinService (membership, [this] { XTaldorService::XgetInstance()->XaddDeviceServiceListener (this); });
}

bool XTaldorDeviceProxyManager::XstopService()
{
    return filing.XleaveService (membership, [this] { return XTaldorService::XgetInstance()->XremoveDeviceServiceListener (this); });
}

XTaldorDeviceProxy* XTaldorDeviceProxyManager::XgetTaldorDeviceProxy (int64 deviceID) const
{
    return static_cast<XTaldorDeviceProxy*> (filing.XfindByID (deviceID));
}

XTaldorDeviceProxy* XTaldorDeviceProxyManager::XgetTaldorDeviceProxy (const String& name) const
{
    return static_cast<XTaldorDeviceProxy*> (filing.XfindByName (name));
}

int XTaldorDeviceProxyManager::XgetNumberOfHeartbeatEntries() const
{
    const ScopedLock lock (filing.XgetLock());
    return (int) lastHeartbeat.size();
}

bool XTaldorDeviceProxyManager::XgetTaldorDSPDeviceProxyList (std::vector<XDeviceProxyPin>& list) const
{
    std::vector<XDeviceProxyPin> found;
    {
        const ScopedLock lock (filing.XgetLock());
        found = filing.xpinAll ([] (XDeviceProxy& proxy) { return static_cast<XTaldorDeviceProxy&> (proxy).XisTaldorDSPProcessor(); });
    }

    for (auto& pin : found)
        list.push_back (std::move (pin));

    return ! list.empty();
}

void XTaldorDeviceProxyManager::XsynchAllRemoteDSPDeviceData()
{
    std::vector<XDeviceProxyPin> processors;
    XgetTaldorDSPDeviceProxyList (processors);

    for (auto& pin : processors)
        if (! pin->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandReadAllValues, {}))
            XLogger::Xlog (XLogLevelError, "XTaldorDeviceProxyManager::XsynchAllRemoteDSPDeviceData: Error queueing the read of device "
                                           + String (pin->XgetDeviceID()));
}

//==============================================================================
void XTaldorDeviceProxyManager::xforgetHeartbeat (int64 deviceID)
{
    const ScopedLock lock (filing.XgetLock());

    if (filing.xfindByID (deviceID) == nullptr)
        lastHeartbeat.erase (deviceID);
}

void XTaldorDeviceProxyManager::XDeviceHeartBeatArrived (unsigned long long deviceID, unsigned int status, uint64 arrival,
                                                         bool& skip, bool& newDevice, bool& requestInformation)
{
    const auto id = (int64) deviceID;
    const auto now = xnow();
    {
        const ScopedLock lock (filing.XgetLock());
        auto entry = lastHeartbeat.find (id);
        const bool known = entry != lastHeartbeat.end();
        // One that arrived before the newest taken and shows another word is taken all the same
        // (within the window's bound): its proxy stores no older word, but what the word showed
        // (a load begun and ended between two heartbeats) happened and is seen there. It is no
        // reference for the repeats: the newest taken stays the last word and time.
        const bool older = known && arrival != 0 && arrival < entry->second.newestArrival;
        const bool olderThanTaken = older && entry->second.status == status;
        const bool repeated = known && now - entry->second.time < C_settings.heartbeatFilterMs && entry->second.status == status;
        const bool inWindow = known && now - entry->second.windowStart < C_settings.heartbeatFilterMs;
        const uint64 newestArrival = known ? jmax (entry->second.newestArrival, arrival) : arrival;

        if (olderThanTaken || repeated || (inWindow && entry->second.takenInWindow >= C_settings.heartbeatChangesPerWindow))
        {
            skip = true;
            newDevice = false;
            requestInformation = false;
            return;
        }

        if (entry == lastHeartbeat.end() && (int) lastHeartbeat.size() >= C_settings.maxHeartbeatEntries)
        {
            // Times older than the filter window decide nothing any more (the order of a unit's
            // words is kept by its proxy too).
            for (auto old = lastHeartbeat.begin(); old != lastHeartbeat.end();)
                old = now - old->second.time >= C_settings.heartbeatFilterMs ? lastHeartbeat.erase (old) : std::next (old);

            if ((int) lastHeartbeat.size() >= C_settings.maxHeartbeatEntries)
            {
                XLogger::Xlog (XLogLevelError, "XTaldorDeviceProxyManager::XDeviceHeartBeatReceived: too many devices, heartbeat of device "
                                               + String (id) + " dropped");
                skip = true;
                newDevice = false;
                requestInformation = false;
                return;
            }
        }

        skip = false;
        if (older)
            entry->second = { entry->second.time, entry->second.status, inWindow ? entry->second.windowStart : now,
                              inWindow ? entry->second.takenInWindow + 1 : 1, newestArrival };
        else if (inWindow)
            entry->second = { now, status, entry->second.windowStart, entry->second.takenInWindow + 1, newestArrival };
        else
            lastHeartbeat[id] = { now, status, now, 1, newestArrival };
    }

    if (auto pin = filing.XpinByID (id))
    {
        auto* proxy = static_cast<XTaldorDeviceProxy*> (pin.get());
        newDevice = false;
        requestInformation = now - proxy->XgetLastTCPReConnectTime() > C_settings.connectionCheckMs;

        if (requestInformation)
            proxy->XsetLastTCPReconnectTime (now);

        return;
    }

    newDevice = true;
    requestInformation = true;
}

void XTaldorDeviceProxyManager::XNewDeviceHeartBeatReceived (unsigned long long deviceID, const String& model, const String& ipAddress,
                                                             const String& gateway, const String& subnetMask, bool dhcp)
{
    if (model.isEmpty())
        return;

    XTaldorDeviceID record;
    XDeviceProxyFiling::XfillFromHeartbeat (record, deviceID, model, ipAddress, gateway, subnetMask, dhcp);
    XDeviceInfoReceived (deviceID, &record, false, false);
}

void XTaldorDeviceProxyManager::XUpdateDeviceIPConfigAfterFailed (unsigned long long deviceID, const String& ipAddress,
                                                                  const String& gateway, const String& subnetMask, bool dhcp)
{
    if (auto pin = filing.XpinByID ((int64) deviceID))
    {
        auto* proxy = static_cast<XTaldorDeviceProxy*> (pin.get());
        proxy->XcheckAndUpdateDeviceEthernetConfig (ipAddress, gateway, subnetMask, dhcp);
        proxy->XsetDeviceReadyStatus (KorvelDeviceReadyStatusFailed);
    }
}

void XTaldorDeviceProxyManager::XupdateDeviceOnlineCountOfArrival (unsigned long long deviceID, unsigned int status,
                                                                   uint64 arrival)
{
    if (auto pin = filing.XpinByID ((int64) deviceID))
    {
        pin->XsetDeviceOnlineStatus (true);
        pin->XsetDeviceIDStatusFlag (status, arrival);
    }
}

void XTaldorDeviceProxyManager::XDeviceLocalProgressUpdate (unsigned long long deviceID, bool started, bool finished,
                                                            const String& step, double fraction)
{
    if (auto pin = filing.XpinByID ((int64) deviceID))
        pin->XupdateDeviceIDLocalProgress (started, finished, step, fraction);
    else
        XLogger::Xlog (XLogLevelError, "XTaldorDeviceProxyManager::XDeviceLocalProgressUpdate: Error locating device proxy object");
}

void XTaldorDeviceProxyManager::XDeviceUDPTestResultReceived (unsigned long long deviceID)
{
    if (auto pin = filing.XpinByID ((int64) deviceID))
        static_cast<XTaldorDeviceProxy*> (pin.get())->XhandleUDPTestResultMessage();
}

void XTaldorDeviceProxyManager::XDeviceCheckDSPAllowUpdate (unsigned long long deviceID)
{
    if (auto pin = filing.XpinByID ((int64) deviceID))
        static_cast<XTaldorDeviceProxy*> (pin.get())->XcheckDeviceDSPAllowUpdate();
}

//==============================================================================
std::unique_ptr<XDeviceProxy> XTaldorDeviceProxyManager::xmakeProxy (const XDeviceID& record)
{
    // The proxy keeps its own copy of the whole report, its option cards resolved by the model.
    XTaldorDeviceID copy;
    copy.XcopyFromIDObject (&record, false);

    const auto found = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (record.XgetDeviceModelName());

    if (auto* definition = dynamic_cast<XTaldorDeviceDefinition*> (found.get()))
    {
        copy.XsetCardDanteID (definition->XgetBoardObjectIDFromType ((int) copy.XgetCardDanteType()));

        for (unsigned int slot = 0; slot < XTaldorDeviceID::C_cardSlotCount; ++slot)
            copy.XsetCardID (slot, definition->XgetBoardObjectIDFromType ((int) copy.XgetCardType (slot)));
    }

    return XDeviceProxyFiling::XmakeProxyOfModel<XTaldorDeviceProxy> ("XTaldorDeviceProxyManager", record, copy);
}

void XTaldorDeviceProxyManager::XDeviceInfoReceived (unsigned long long deviceID, XDeviceID* reported, bool online, bool wan)
{
    if (reported == nullptr)
        return;

    const auto id = (int64) deviceID;

    // The caller's record stays untouched; the copy carries the wide-area flag.
    XTaldorDeviceID record;
    record.XcopyFromIDObject (reported, false);
    record.XsetDeviceWanBased (wan);

    // An offline proxy of another model goes first; the device's heartbeat time stays, it is
    // the same device still sending them.
    if (! filing.XremoveStaleProxy (id, record))
    {
        XLogger::Xlog (XLogLevelWarning, "XTaldorDeviceProxyManager::XDeviceInfoReceived: Message thread lock not gained, device "
                                         + String (id) + " skipped");
        return;
    }

    const auto name = record.XgetDeviceName();
    XDeviceProxyFiling::XFiled filed;
    XDeviceProxyFiling::XOrphans orphans;
    auto pin = filing.XfindOrFile (id, name, C_settings.maxDeviceProxies, [&record] { return xmakeProxy (record); }, filed,
                                   orphans, "xaddDeviceProxy");

    // The removed-listeners touch the model: they are told under the message-thread lock.
    filing.XletGoUnderMessageLock (std::move (orphans));

    if (! pin)
        return;

    auto* proxy = static_cast<XTaldorDeviceProxy*> (pin.get());

    if (filed.duplicateID)
        XLogger::Xlog (XLogLevelError, "XTaldorDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device ID "
                                       + xquoted (String (id)) + " device Name " + xquoted (name));

    if (filed.duplicateName)
        XLogger::Xlog (XLogLevelError, "XTaldorDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name for ID "
                                       + xquoted (String (id)) + " device Name " + xquoted (name));

    if (wan)
        proxy->XsetDeviceSpecialOnlineDetectionDelay (C_wanOnlineDetectionDelayTicks);

    if (! filed.newByID)
    {
        const auto oldName = proxy->XgetDeviceName();

        // A renamed device is found under its new name from now on.
        if (proxy->XcheckAndUpdateDeviceID (&record) && proxy->XgetDeviceName() != oldName && proxy->XgetDeviceName().isNotEmpty())
        {
            XDeviceProxyFiling::XOrphans unnamed;
            bool duplicateName = false;
            {
                const ScopedLock lock (filing.XgetLock());
                duplicateName = filing.xrefileName (proxy, proxy->XgetDeviceName(), unnamed);
            }

            if (duplicateName)
                XLogger::Xlog (XLogLevelError, "XTaldorDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name for ID "
                                               + xquoted (String (id)) + " device Name " + xquoted (proxy->XgetDeviceName()));

            // A proxy whose name was taken and that is filed under no other key goes.
            filing.XletGoUnderMessageLock (std::move (unnamed));
        }
    }

    filing.XtellAddedOrUpdated (proxy, filed.newByID);

    if (online && proxy->XgetProxyOnlineStatus() && proxy->XisDeviceReady() == KorvelDeviceReadyStatusFailed)
        proxy->XforceTaldorOnlineCheck();

    proxy->XsetDeviceOnlineStatus (online);
    pin.reset();
    filing.XsweepRetired();
}

void XTaldorDeviceProxyManager::XcreateOfflineDeviceProxy (unsigned long long deviceID, XDeviceID* record)
{
    const auto* taldor = dynamic_cast<const XTaldorDeviceID*> (record);
    XDeviceInfoReceived (deviceID, record, false, taldor != nullptr && taldor->XgetDeviceWanBased());
}

bool XTaldorDeviceProxyManager::XremoveOfflineProxy (unsigned long long deviceID)
{
    const bool removed = filing.XremoveOfflineProxy ((int64) deviceID);

    if (removed)
        xforgetHeartbeat ((int64) deviceID);

    return removed;
}

bool XTaldorDeviceProxyManager::xremoveDeviceProxy (int64 deviceID)
{
    const bool removed = filing.XremoveDeviceProxy (deviceID, "XTaldorDeviceProxyManager::xremoveDeviceProxy: Cannot find Taldor Device Proxy to delete");

    if (removed)
        xforgetHeartbeat (deviceID);

    return removed;
}
