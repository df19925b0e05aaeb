#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceRecordRegistry.h"
#include "KorvelProxy/XServiceMembership.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxyFiling.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorServiceListeners.h"

#include <atomic>
#include <functional>
#include <map>

class XProxyListener;

// The bounds and times of the Taldor device proxy manager; tests change them.
struct XTaldorDeviceProxyManagerSettings
{
    int maxDeviceProxies = 4096;            // proxies filed at once; past it a device is logged, not filed
    int maxHeartbeatEntries = 8192;         // devices whose last heartbeat time is kept
    int64 heartbeatFilterMs = 100;          // a heartbeat sooner than this after the last taken one, with the
                                            // same status word, is ignored
    int heartbeatChangesPerWindow = 3;      // heartbeats of one device taken within one such window at
                                            // most (a routine one, a load's begin and its end); past it
                                            // a changed word waits for the next window
    int64 connectionCheckMs = 10000;        // a known device's connection is checked at most this often
    std::function<int64()> clock;           // milliseconds; null: Time::currentTimeMillis
};

/*  The owner of the Taldor family's device proxies, filed by device ID and by the full text of
    the device name. It hears the Taldor service's heartbeats and device information, makes the
    proxy class each model's definition names, keeps its identity current, sets it online and
    removes it on request once it is offline. The records of the known devices are kept for the
    value proxies (see XDeviceRecordRegistry).

    The manager's lock (the filing's) guards the tables and the last-heartbeat times and is never
    held while calling a proxy, a listener, the record index or waiting for the message-thread
    lock: a proxy to remove is taken out of the tables under it, and removed, announced and
    retired after it is released. A renamed device is filed under its new name. */
class XTaldorDeviceProxyManager : public XDeviceRecordManager<XTaldorDeviceProxyManager>,
                                  public XTaldorDeviceServiceListener
{
public:
    ~XTaldorDeviceProxyManager() override;

    // The record of the device filed under the ID, pinned for as long as the caller keeps it
    // (null when none is); whether a device is filed under the ID, and its online state.
    std::shared_ptr<XDeviceID> XgetTaldorDeviceIDObj (int64 deviceID) const  { return XgetDeviceIDObj (deviceID); }
    bool XhasTaldorDevice (int64 deviceID) const  { return XhasDevice (deviceID); }
    bool XgetTaldorDeviceOnlineStatus (int64 deviceID) const  { return XgetDeviceOnlineStatus (deviceID); }

    // Stores the read-back behaviour and the proxy mode, then listens to the Taldor service; the
    // filed proxies' commands run again (their stop is cleared).
    void XstartService (KorvelDSPDeviceProxyBehaviour behaviour, KorvelTaldorDeviceProxyMode mode);
    // Leaves the service, waiting for its call of this manager in progress on another thread,
    // and stops every filed proxy (XBaseProxy::XrequestStop): a command in flight ends at its next
    // step, before the service itself stops. False (logged) when that call outlasted the
    // service's wait.
    bool XstopService();

    void XaddTaldorProxyAddedListener (XProxyListener* listener)         { filing.addedListeners.Xadd (listener); }
    void XremoveTaldorProxyAddedListener (XProxyListener* listener)      { filing.addedListeners.Xremove (listener); }
    void XaddTaldorProxyRemovedListener (XProxyListener* listener)       { filing.removedListeners.Xadd (listener); }
    void XremoveTaldorProxyRemovedListener (XProxyListener* listener)    { filing.removedListeners.Xremove (listener); }
    // Also waits, up to waitMs, for a call of the listener in progress on another thread; true
    // when none is (from then on it is never called again).
    bool XremoveTaldorProxyRemovedListenerAndWait (XProxyListener* listener, int waitMs)
    {
        return filing.removedListeners.XremoveAndWait (listener, waitMs);
    }

    // Look-ups for the message thread (proxies are removed there or under its lock); other
    // threads take the pinned form.
    XTaldorDeviceProxy* XgetTaldorDeviceProxy (int64 deviceID) const;
    // Null for an empty name.
    XTaldorDeviceProxy* XgetTaldorDeviceProxy (const String& name) const;
    XDeviceProxyPin XgetPinnedTaldorDeviceProxy (int64 deviceID) const  { return filing.XpinByID (deviceID); }

    // Appends every filed DSP processor's proxy, pinned; true when the list is not empty after.
    bool XgetTaldorDSPDeviceProxyList (std::vector<XDeviceProxyPin>& list) const;
    // Posts command 15 (read every value again) for every filed DSP processor.
    void XsynchAllRemoteDSPDeviceData();

    // Makes (offline) or updates the proxy of a stored device; the record stays the caller's.
    void XcreateOfflineDeviceProxy (unsigned long long deviceID, XDeviceID* record);
    // Removes the proxy of an offline device; false (logged) for an unknown or online one.
    bool XremoveOfflineProxy (unsigned long long deviceID);
    void XsetDeviceProxyOffline (unsigned long long deviceID)           { filing.XsetDeviceProxyOffline ((int64) deviceID); }
    // Removes, announces and deletes the proxy filed under the ID.
    bool xremoveDeviceProxy (int64 deviceID);

    int XgetNumberOfProxies() const                                     { return filing.XgetNumberOfProxies(); }
    int XgetNumberOfNamedProxies() const                                { return filing.XgetNumberOfNamedProxies(); }
    int XgetNumberOfHeartbeatEntries() const;
    int XgetNumberOfRetiredProxies() const                              { return filing.XgetNumberOfRetired(); }
    void XsweepRetiredProxies()                                         { filing.XsweepRetired(); }

    //==============================================================================
    // The Taldor service's reports.
    // A heartbeat that comes within heartbeatFilterMs of the last one taken of the device is a
    // copy (one datagram heard twice, on two paths) and is skipped, unless its status word
    // differs from that one's: a unit tells the network at once when its word changes, and a
    // change that came just after a routine heartbeat (a netlist load that begins or ends) is
    // news, taken like any heartbeat; at most heartbeatChangesPerWindow in one window, so that a
    // unit that flips its word without pause costs no more than a few heartbeats a window.
    // A heartbeat that arrived before the newest one taken of the device (the service's
    // processor threads run in no fixed order) is skipped when it shows that one's word; with
    // another word it is taken (its proxy keeps the newer word and sees what the older showed),
    // counted in the window but leaving the newest taken the reference for repeats. One without
    // an arrival number is filtered as it comes.
    void XDeviceHeartBeatArrived (unsigned long long deviceID, unsigned int status, uint64 arrival, bool& skip,
                                  bool& newDevice, bool& requestInformation) override;
    void XDeviceHeartBeatReceived (unsigned long long deviceID, unsigned int status, bool& skip, bool& newDevice,
                                   bool& requestInformation) override
    {
        XDeviceHeartBeatArrived (deviceID, status, 0, skip, newDevice, requestInformation);
    }
    void XNewDeviceHeartBeatReceived (unsigned long long deviceID, const String& model, const String& ipAddress,
                                      const String& gateway, const String& subnetMask, bool dhcp) override;
    void XUpdateDeviceIPConfigAfterFailed (unsigned long long deviceID, const String& ipAddress,
                                           const String& gateway, const String& subnetMask, bool dhcp) override;
    // Restarts the proxy's countdown and stores the word, unless a heartbeat that arrived later
    // stored its word first (the handling of a heartbeat taken may run late, behind its
    // connection check): see XDeviceProxy::XsetDeviceIDStatusFlag.
    void XupdateDeviceOnlineCountOfArrival (unsigned long long deviceID, unsigned int status, uint64 arrival) override;
    void XupdateDeviceOnlineCount (unsigned long long deviceID, unsigned int status) override
    {
        XupdateDeviceOnlineCountOfArrival (deviceID, status, 0);
    }
    void XDeviceLocalProgressUpdate (unsigned long long deviceID, bool started, bool finished,
                                     const String& step, double fraction) override;
    void XDeviceInfoReceived (unsigned long long deviceID, XDeviceID* record, bool online, bool wan) override;
    void XDevicePresetRecalled (unsigned long long) override                {}
    void XDeviceNetlistRenewed (unsigned long long) override                {}
    void XConfigReLoadReceived() override                                   {}
    void XAndroidFirmwareLoadReceived() override                            {}
    void XDeviceFlashActionReceived (bool) override                         {}
    void XDeviceUDPTestResultReceived (unsigned long long deviceID) override;
    // For a filed DSP processor's proxy: its own check.
    void XDeviceCheckDSPAllowUpdate (unsigned long long deviceID) override;

    static XTaldorDeviceProxyManagerSettings C_settings;
    // Extra offline-countdown ticks of a device reached over a wide-area link.
    static constexpr int C_wanOnlineDetectionDelayTicks = 10;

private:
    friend class XDeviceRecordManager<XTaldorDeviceProxyManager>;
    XTaldorDeviceProxyManager();

    static int64 xnow();
    static std::unique_ptr<XDeviceProxy> xmakeProxy (const XDeviceID& record);
    // The last heartbeat time of a device whose proxy was removed goes. Only that one: the times
    // of devices still being discovered (no proxy yet) keep filtering their heartbeats.
    void xforgetHeartbeat (int64 deviceID);

    XDeviceProxyFiling filing { "XTaldorDeviceProxyManager", *this };
    // The time and status word of each device's last heartbeat taken.
    struct XHeartbeatTaken
    {
        int64 time = 0;
        unsigned int status = 0;
        int64 windowStart = 0;      // the first heartbeat taken of the current window
        int takenInWindow = 0;
        uint64 newestArrival = 0;   // of the heartbeats taken that had an arrival number
    };
    std::map<int64, XHeartbeatTaken> lastHeartbeat;         // guarded by filing.XgetLock()
    XServiceMembership membership;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorDeviceProxyManager)
};
