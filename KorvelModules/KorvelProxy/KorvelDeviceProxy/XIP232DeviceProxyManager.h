#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XIP232Service.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceRecordRegistry.h"
#include "KorvelProxy/XServiceMembership.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxyFiling.h"

class XIP232DeviceProxy;
class XProxyListener;

// The bound of the IP-to-RS232 proxy manager; tests change it.
struct XIP232DeviceProxyManagerSettings
{
    // Adapters filed at once; reports of further adapters are logged and dropped.
    int maxDeviceProxies = 1024;
};

/*  The owner of the IP-to-RS232 adapter proxies, filed by device ID. It turns the IP232
    service's reports into proxies (object ID 300010, around its own copy of the report's
    record), announces new ones to its added-listeners under the message-thread lock, keeps the
    records current and the adapters online while reports come. A proxy that a second filing of
    its ID replaces is removed (listeners told).

    The manager's lock is never held while calling a proxy, a listener, the record index or
    waiting for the message-thread lock (see XDeviceProxyFiling). The service calls its
    listeners without waiting for a call in progress when one is removed: stop the service
    before the manager is cleared. */
class XIP232DeviceProxyManager : public XDeviceRecordManager<XIP232DeviceProxyManager>,
                                 public XIP232DeviceServiceListener
{
public:
    ~XIP232DeviceProxyManager() override;

    // Listens to the IP232 service's reports; the filed proxies' commands run again.
    void XstartService();
    // Leaves the service, waiting for its call of this manager in progress on another thread,
    // and stops every filed proxy (a configuration in progress ends its pause at once). False
    // (logged) when that call outlasted the service's wait.
    bool XstopService();

    void XaddIP232ProxyAddedListener (XProxyListener* listener)         { filing.addedListeners.Xadd (listener); }
    void XremoveIP232ProxyAddedListener (XProxyListener* listener)      { filing.addedListeners.Xremove (listener); }
    void XaddIP232ProxyRemovedListener (XProxyListener* listener)       { filing.removedListeners.Xadd (listener); }
    void XremoveIP232ProxyRemovedListener (XProxyListener* listener)    { filing.removedListeners.Xremove (listener); }
    // Also waits, up to waitMs, for a call of the listener in progress on another thread; true
    // when none is (from then on it is never called again).
    bool XremoveIP232ProxyRemovedListenerAndWait (XProxyListener* listener, int waitMs)
    {
        return filing.removedListeners.XremoveAndWait (listener, waitMs);
    }

    XIP232DeviceProxy* XgetIP232DeviceProxy (int64 deviceID) const;
    XDeviceProxyPin XgetPinnedIP232DeviceProxy (int64 deviceID) const   { return filing.XpinByID (deviceID); }
    // The record of the adapter's proxy (a snapshot), or null.
    std::shared_ptr<XDeviceID> XgetIP232DeviceIDObj (int64 deviceID) const;

    // A report of the service, on its receiving thread; the record stays the caller's.
    void XIP232DeviceInfoReceived (unsigned long long deviceID, XIP232DeviceID* record, bool online) override;
    // An adapter of the stored list: its proxy made (or updated) offline.
    void XcreateOfflineDeviceProxy (unsigned long long deviceID, XIP232DeviceID* record)   { XIP232DeviceInfoReceived (deviceID, record, false); }

    void XsetDeviceProxyOffline (unsigned long long deviceID)           { filing.XsetDeviceProxyOffline ((int64) deviceID); }
    bool XremoveOfflineProxy (unsigned long long deviceID)              { return filing.XremoveOfflineProxy ((int64) deviceID); }
    bool xremoveDeviceProxy (int64 deviceID);

    int XgetNumberOfProxies() const                                     { return filing.XgetNumberOfProxies(); }
    int XgetNumberOfRetiredProxies() const                              { return filing.XgetNumberOfRetired(); }
    // Deletes the removed proxies that no worker holds any more (also done after each report).
    void XsweepRetiredProxies()                                         { filing.XsweepRetired(); }

    static XIP232DeviceProxyManagerSettings C_settings;
    static constexpr KorvelObjectID C_proxyObjectID = 300010;

private:
    friend class XDeviceRecordManager<XIP232DeviceProxyManager>;
    XIP232DeviceProxyManager();

    XDeviceProxyFiling filing { "XIP232DeviceProxyManager", *this };
    XServiceMembership membership;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XIP232DeviceProxyManager)
};
