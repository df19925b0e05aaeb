#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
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
    filing.XsetIDUnfiledHook ([this] (int64 deviceID)
    {
        xforgetMissedHeartbeats (deviceID);
        XCabrelonService::XgetInstance()->xsetDeviceConfirmed ((unsigned long long) deviceID, false);
    });
}

XCabrelonDeviceProxyManager::~XCabrelonDeviceProxyManager()
{
    XstopService();
}

//==============================================================================
XCabrelonDeviceProxy* XCabrelonDeviceProxyManager::XgetCabrelonDeviceProxy (int64 deviceID) const
{
    return static_cast<XCabrelonDeviceProxy*> (filing.XfindByID (deviceID));
}

XCabrelonDeviceProxy* XCabrelonDeviceProxyManager::XgetCabrelonDeviceProxy (const String& name) const
{
    return static_cast<XCabrelonDeviceProxy*> (filing.XfindByName (name));
}

//==============================================================================
void XCabrelonDeviceProxyManager::XstartService (KorvelDSPDeviceProxyBehaviour behaviour)
{
    XCabrelonDSPDeviceProxy::C_proxyBehaviour = behaviour;

    filing.XjoinService (membership, [this] { XCabrelonService::XgetInstance()->XaddDeviceServiceListener (this); });
}

bool XCabrelonDeviceProxyManager::XstopService()
{
    return filing.XleaveService (membership, [this] { return XCabrelonService::XgetInstance()->XremoveDeviceServiceListener (this); });
}

//==============================================================================
void XCabrelonDeviceProxyManager::XDeviceHeartBeatReceived (unsigned long long deviceID, unsigned short status)
{
    const auto id = (int64) deviceID;
    XDeviceProxyPin pin;
    bool request = false, logIt = false;
    {
        const ScopedLock lock (filing.XgetLock());
        auto* proxy = filing.xfindByID (id);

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
            XLogger::Xlog (XLogLevelDebug, "XCabrelonDeviceProxyManager::XDeviceHeartBeatReceived: *** Sending missed device info request!");

        XCabrelonService::XgetInstance()->XsendDeviceInfoRequest();
    }

    pin.reset();
    filing.XsweepRetired();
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

    // An offline proxy of another model goes, under the message-thread lock, which is taken
    // only while the manager's lock is not held.
    if (! filing.XremoveStaleProxy (id, *record))
    {
        XLogger::Xlog (XLogLevelWarning, "XCabrelonDeviceProxyManager::XDeviceInfoReceived: Message thread lock not gained,"
                                         " stale proxy of device " + String (id) + " kept. Skipped");
        return;
    }

    const auto name = record->XgetDeviceName();
    XDeviceProxy* made = nullptr;
    XDeviceProxyFiling::XFiled filed;
    XDeviceProxyFiling::XOrphans orphans;
    auto pin = filing.XfindOrFile (id, name, C_settings.maxDeviceProxies, [record, &made]
    {
        auto proxy = xmakeProxy (*record);
        made = proxy.get();
        return proxy;
    }, filed, orphans, "XDeviceInfoReceived");

    const bool added = pin && pin.get() == made;

    if (filed.duplicateName)
        XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name "
                                       + xquoted (String (id)) + " device Name " + xquoted (name));

    // Filed by name only (an ID past the signed range): its record is indexed all the same.
    if (added && ! filed.newByID)
        filing.XattachRecordIndex (made);

    filing.XletGoUnderMessageLock (std::move (orphans));

    if (! pin)
        return;

    // The service keeps the address of a device with a proxy for as long as the proxy is filed
    // under its ID (the unfiled hook withdraws the mark, under the same lock).
    {
        const ScopedLock lock (filing.XgetLock());

        if (filing.xfindByID (id) == pin.get())
            XCabrelonService::XgetInstance()->xsetDeviceConfirmed (deviceID, true);
    }

    if (filed.newByID)
        filing.XtellAddedOrUpdated (made, true);

    if (! added)
    {
        const auto oldName = pin->XgetDeviceName();

        if (pin->XcheckAndUpdateDeviceID (record) && pin->XgetDeviceName() != oldName)
        {
            const auto newName = pin->XgetDeviceName();
            XDeviceProxyFiling::XOrphans unnamed;
            {
                const ScopedLock lock (filing.XgetLock());
                filing.xrefileName (pin.get(), newName, unnamed);
            }
            filing.XletGoUnderMessageLock (std::move (unnamed));
        }
    }

    pin->XsetDeviceOnlineStatus (online);
    pin.reset();
    filing.XsweepRetired();
}

std::unique_ptr<XDeviceProxy> XCabrelonDeviceProxyManager::xmakeProxy (const XDeviceID& record)
{
    // The proxy keeps a copy of its own; this one is the whole information.
    XCabrelonDeviceID copy;
    copy.XcopyFromIDObject (&record, false);
    return XDeviceProxyFiling::XmakeProxyOfModel<XCabrelonDeviceProxy> ("XCabrelonDeviceProxyManager", record, copy);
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

void XCabrelonDeviceProxyManager::XsynchAllRemoteDSPDeviceData()
{
    std::vector<XDeviceProxyPin> pins;
    {
        const ScopedLock lock (filing.XgetLock());

        // Every filed proxy, named or not: a processor with an empty name reads back too.
        pins = filing.xpinAll ([] (XDeviceProxy& proxy) { return dynamic_cast<XCabrelonDSPDeviceProxy*> (&proxy) != nullptr; });
    }

    for (auto& pin : pins)
        if (! pin->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandReadAllValues, {}))
            XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxyManager::XsynchAllRemoteDSPDeviceData: Error queueing the read of device "
                                           + String (pin->XgetDeviceID()));
}

int XCabrelonDeviceProxyManager::XgetNumberOfMissedHeartbeatDevices() const
{
    const ScopedLock lock (filing.XgetLock());
    return (int) missedHeartbeats.size();
}

int XCabrelonDeviceProxyManager::XgetMissedHeartbeatCount (int64 deviceID) const
{
    const ScopedLock lock (filing.XgetLock());
    const auto found = missedHeartbeats.find (deviceID);
    return found != missedHeartbeats.end() ? found->second.count : 0;
}
