#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxyFiling.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceRecordRegistry.h"
#include "KorvelProxy/XServiceMembership.h"

#include <atomic>
#include <list>
#include <unordered_map>

class XCabrelonDeviceProxy;
class XProxyListener;

// The bounds and the pace of the Cabrelon device discovery; tests change them before traffic.
struct XCabrelonDeviceProxyManagerSettings
{
    // Devices whose missed heartbeats are counted at once; past it the one heard from least
    // recently is forgotten. A sender that makes up a new ID per heartbeat would otherwise grow
    // the count table for ever.
    int maxMissedHeartbeatDevices = 4096;
    // At most one device-information broadcast per interval, whatever the number of devices
    // that miss a proxy: the request asks every device at once, and a heartbeat per new ID must
    // not become a broadcast per heartbeat. 0: no limit.
    int deviceInfoRequestIntervalMs = 1000;
    // Device proxies filed at once; device information past it is logged and dropped.
    int maxDeviceProxies = 4096;
};

/*  The owner of the Cabrelon family's device proxies (of every class their definitions name),
    filed by device ID and by name. It turns what the Cabrelon service hears into proxies: a
    heartbeat from a device without a usable proxy is counted and asks every device for its
    information with a back-off; device information makes the proxy of the model's class, files
    it and tells the added-listeners; later heartbeats and information keep it current.

    It is also the record index of the value proxies (XDeviceRecordRegistry, its base): every
    filed proxy keeps its record snapshot and online state there, and a removed proxy's ID is
    taken out of it.

    The proxies are filed by the manager's XDeviceProxyFiling, under its one lock (the
    manager's lock, which also guards the missed-heartbeat counts). Lock order: the manager's
    lock is taken after the message-thread lock where both are held, and is never held while
    calling a proxy's setters or commands, a listener, the record index, the service (except
    its device confirmation, which takes only a lock of its own that calls nothing), the DSP
    proxy manager, while waiting for the message-thread lock or while deleting a proxy: the work
    is collected under it and done after it is released, on proxies pinned under it. The DSP
    proxy manager and the value proxies never take it (they use the record index). A removed
    proxy goes to the retired proxies, which delete it once no worker holds it. */
class XCabrelonDeviceProxyManager : public XDeviceRecordManager<XCabrelonDeviceProxyManager>,
                                    public XCabrelonDeviceServiceListener
{
public:
    // Deletes every proxy it owns without telling a listener (a proxy still in use by a worker
    // is waited for a bounded time, then logged and left alive).
    ~XCabrelonDeviceProxyManager() override;

    // The record of the device filed under the ID, pinned for as long as the caller keeps it
    // (null when none is); whether a device is filed under the ID, and its online state.
    std::shared_ptr<XDeviceID> XgetCabrelonDeviceIDObj (int64 deviceID) const  { return XgetDeviceIDObj (deviceID); }
    bool XhasCabrelonDevice (int64 deviceID) const  { return XhasDevice (deviceID); }
    bool XgetCabrelonDeviceOnlineStatus (int64 deviceID) const  { return XgetDeviceOnlineStatus (deviceID); }

    //==============================================================================
    // Listeners: the added ones are told, under the message-thread lock, when a proxy is filed
    // for the first time; the removed ones before a removed proxy is let go.
    void XaddCabrelonProxyAddedListener (XProxyListener* listener)        { filing.addedListeners.Xadd (listener); }
    void XaddCabrelonProxyRemovedListener (XProxyListener* listener)      { filing.removedListeners.Xadd (listener); }
    void XremoveCabrelonProxyAddedListener (XProxyListener* listener)     { filing.addedListeners.Xremove (listener); }
    void XremoveCabrelonProxyRemovedListener (XProxyListener* listener)   { filing.removedListeners.Xremove (listener); }
    // Also waits, up to waitMs, for a call of the listener in progress on another thread; true
    // when none is (from then on it is never called again).
    bool XremoveCabrelonProxyRemovedListenerAndWait (XProxyListener* listener, int waitMs)
    {
        return filing.removedListeners.XremoveAndWait (listener, waitMs);
    }

    //==============================================================================
    // Look-ups. The plain ones are for the message thread (proxies are removed there or under
    // its lock); other threads take the pinned form and use the proxy while they hold the pin.
    XCabrelonDeviceProxy* XgetCabrelonDeviceProxy (int64 deviceID) const;
    // Null for an empty name.
    XCabrelonDeviceProxy* XgetCabrelonDeviceProxy (const String& name) const;
    XDeviceProxyPin XgetPinnedCabrelonDeviceProxy (int64 deviceID) const  { return filing.XpinByID (deviceID); }

    //==============================================================================
    // Service: stores the DSP device proxies' going-online behaviour and listens to the Cabrelon
    // service's device events (the filed proxies' commands run again); the stop stops listening.
    void XstartService (KorvelDSPDeviceProxyBehaviour behaviour);
    // Leaves the service, waiting for its call of this manager in progress on another thread,
    // and stops every filed proxy (XBaseProxy::XrequestStop): a command in flight ends at its
    // next step or wait, its request in progress too. False (logged) when that call outlasted
    // the service's wait.
    bool XstopService();

    //==============================================================================
    // Device events of the Cabrelon service, on its receiving threads.
    void XDeviceHeartBeatReceived (unsigned long long deviceID, unsigned short status) override;
    void XDeviceLocalProgressUpdate (unsigned long long deviceID, bool started, bool stepDone, const String& text,
                                     double fraction) override;
    // The record stays the caller's. Taken only when it names the same device ID.
    void XDeviceInfoReceived (unsigned long long deviceID, XDeviceID* record, bool online) override;
    // A DSP device proxy reads its values again, on a worker.
    void XDevicePresetRecalled (unsigned long long deviceID) override;
    // A DSP device proxy runs command 8 on a worker.
    void XDeviceNetlistRenewed (unsigned long long deviceID) override;
    void XConfigReLoadReceived() override {}
    void XAndroidFirmwareLoadReceived() override {}
    void XDeviceFlashActionReceived (bool) override {}
    void XDeviceUDPTestResultReceived (unsigned long long deviceID) override;

    //==============================================================================
    // Saved devices and removal.
    // The proxy of a device of the saved list, made (or updated) and left offline.
    void XcreateOfflineDeviceProxy (unsigned long long deviceID, XDeviceID* record);
    // Removes the proxy of an offline device; false (logged) for an unknown or online one.
    bool XremoveOfflineProxy (unsigned long long deviceID)      { return filing.XremoveOfflineProxy ((int64) deviceID); }
    void XsetDeviceProxyOffline (unsigned long long deviceID)   { filing.XsetDeviceProxyOffline ((int64) deviceID); }
    // Every DSP device proxy reads all its values again, each on a worker.
    void XsynchAllRemoteDSPDeviceData();

    // Deletes the removed proxies that no worker holds any more (also done after each event).
    void XsweepRetiredProxies()                                 { filing.XsweepRetired(); }

    //==============================================================================
    // Counts for tests and diagnostics, each taken under the lock.
    int XgetNumberOfProxies() const                             { return filing.XgetNumberOfProxies(); }
    int XgetNumberOfNamedProxies() const                        { return filing.XgetNumberOfNamedProxies(); }
    int XgetNumberOfMissedHeartbeatDevices() const;
    // 0 when the device is not counted.
    int XgetMissedHeartbeatCount (int64 deviceID) const;
    int XgetNumberOfRetiredProxies() const                      { return filing.XgetNumberOfRetired(); }

    static XCabrelonDeviceProxyManagerSettings C_settings;

    // The command a DSP device proxy runs when its unit renewed its netlist.
    static constexpr int C_netlistRenewedCommand = 8;

private:
    friend class XDeviceRecordManager<XCabrelonDeviceProxyManager>;
    XCabrelonDeviceProxyManager();

    // Under the manager's lock.
    // The missed-heartbeat count of the device, one more; the least recent device is dropped
    // past the bound.
    int xcountMissedHeartbeat (int64 deviceID);
    void xforgetMissedHeartbeats (int64 deviceID);
    // True when the back-off asks at this count and the rate limit lets a broadcast go now.
    bool xshouldRequestDeviceInfo (int count, bool& logIt);

    // Makes the proxy of the record's model; null (logged) when there is no definition or class.
    static std::unique_ptr<XDeviceProxy> xmakeProxy (const XDeviceID& record);

    // The missed-heartbeat counts with their order of last heartbeat (least recent first); a
    // removed proxy's count goes with it.
    struct XMissed
    {
        int count = 0;
        std::list<int64>::iterator recency;
    };
    std::unordered_map<int64, XMissed> missedHeartbeats;
    std::list<int64> missedRecency;
    double lastDeviceInfoRequestMs = -1.0e12;

    XDeviceProxyFiling filing { "XCabrelonDeviceProxyManager", *this };
    XServiceMembership membership;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonDeviceProxyManager)
};
