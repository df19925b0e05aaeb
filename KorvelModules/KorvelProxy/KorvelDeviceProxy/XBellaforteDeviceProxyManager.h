#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XBellaforteService.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceRecordRegistry.h"
#include "KorvelProxy/XServiceMembership.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxyFiling.h"

class XBellaforteDeviceProxy;
class XProxyListener;

// The bound of the Bellaforte proxy manager; tests change it.
struct XBellaforteDeviceProxyManagerSettings
{
    // Processors filed at once; reports of further processors are logged and dropped.
    int maxDeviceProxies = 1024;
};

/*  The owner of the Bellaforte family's device proxies, filed by device ID and by name. It
    turns the Bellaforte service's reports into proxies of the class the model's definition
    names (object ID 300016 for the DSP processors), announces them, keeps their records current
    (a renamed processor is filed under its new name) and sets them online and offline; the
    service reports every discovered processor as a heartbeat, so a proxy is made offline and
    set online by the online count that follows.

    It is also the record index of the value proxies (XDeviceRecordRegistry, its base): every
    filed proxy keeps its record snapshot and online state there.

    The manager's lock is never held while calling a proxy, a listener, the record index or
    waiting for the message-thread lock (see XDeviceProxyFiling). */
class XBellaforteDeviceProxyManager : public XDeviceRecordManager<XBellaforteDeviceProxyManager>,
                                      public XBellaforteDeviceServiceListener
{
public:
    ~XBellaforteDeviceProxyManager() override;

    // The record of the processor filed under the ID, pinned for as long as the caller keeps it
    // (null when none is), and its online state.
    std::shared_ptr<XDeviceID> XgetBellaforteDeviceIDObj (int64 deviceID) const  { return XgetDeviceIDObj (deviceID); }
    bool XgetBellaforteDeviceOnlineStatus (int64 deviceID) const  { return XgetDeviceOnlineStatus (deviceID); }

    // Listens to the Bellaforte service's reports (the behaviour is not used); the filed
    // proxies' commands run again.
    void XstartService (KorvelDSPDeviceProxyBehaviour behaviour);
    // Leaves the service, waiting for its call of this manager in progress on another thread,
    // and stops every filed proxy: a command in flight ends at once, its HTTP request in
    // progress cut off. False (logged) when that call outlasted the service's wait.
    bool XstopService();

    void XaddBellaforteProxyAddedListener (XProxyListener* listener)        { filing.addedListeners.Xadd (listener); }
    void XremoveBellaforteProxyAddedListener (XProxyListener* listener)     { filing.addedListeners.Xremove (listener); }
    void XaddBellaforteProxyRemovedListener (XProxyListener* listener)      { filing.removedListeners.Xadd (listener); }
    void XremoveBellaforteProxyRemovedListener (XProxyListener* listener)   { filing.removedListeners.Xremove (listener); }

    XBellaforteDeviceProxy* XgetBellaforteDeviceProxy (int64 deviceID) const;
    // Null for an empty name.
    XBellaforteDeviceProxy* XgetBellaforteDeviceProxy (const String& name) const;
    XDeviceProxyPin XgetPinnedBellaforteDeviceProxy (int64 deviceID) const  { return filing.XpinByID (deviceID); }

    // Every filed proxy reads all its values again (command 15), each on a worker.
    void XsynchAllRemoteDSPDeviceData();

    //==============================================================================
    // Reports of the service, on its threads; records stay the caller's.
    // `isNew` is set when no proxy is filed under the ID.
    void XDeviceHeartBeatReceived (unsigned long long deviceID, bool& isNew) override;
    void XNewDeviceHeartBeatReceived (unsigned long long deviceID, const String& model, const String& ipAddress,
                                      const String& gateway, const String& subnetMask, bool dhcp) override;
    void XupdateDeviceOnlineCount (unsigned long long deviceID, unsigned int status) override;
    void XDeviceInfoReceived (unsigned long long deviceID, XBellaforteDeviceID* record, bool online) override;

    // No proxy is made for a stored processor: it has none until it is discovered.
    void XcreateOfflineDeviceProxy (unsigned long long, XDeviceID*) {}
    void XsetDeviceProxyOffline (unsigned long long deviceID)           { filing.XsetDeviceProxyOffline ((int64) deviceID); }
    bool XremoveOfflineProxy (unsigned long long deviceID)              { return filing.XremoveOfflineProxy ((int64) deviceID); }
    bool xremoveDeviceProxy (int64 deviceID);

    int XgetNumberOfProxies() const                                     { return filing.XgetNumberOfProxies(); }
    int XgetNumberOfNamedProxies() const                                { return filing.XgetNumberOfNamedProxies(); }
    int XgetNumberOfRetiredProxies() const                              { return filing.XgetNumberOfRetired(); }
    // Deletes the removed proxies that no worker holds any more (also done after each report).
    void XsweepRetiredProxies()                                         { filing.XsweepRetired(); }

    static XBellaforteDeviceProxyManagerSettings C_settings;

private:
    friend class XDeviceRecordManager<XBellaforteDeviceProxyManager>;
    XBellaforteDeviceProxyManager();

    static std::unique_ptr<XDeviceProxy> xmakeProxy (const XDeviceID& record);

    XDeviceProxyFiling filing { "XBellaforteDeviceProxyManager", *this };
    XServiceMembership membership;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBellaforteDeviceProxyManager)
};
