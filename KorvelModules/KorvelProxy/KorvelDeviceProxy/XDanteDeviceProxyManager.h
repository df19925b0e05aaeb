#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceRecordRegistry.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxyFiling.h"

class XDanteDeviceProxy;
class XDanteDeviceID;
class XProxyListener;

// The bound of the Dante proxy manager; tests change it.
struct XDanteDeviceProxyManagerSettings
{
    // Proxies filed at once; a proxy handed over past it is deleted unfiled, logged.
    int maxDeviceProxies = 4096;
};

/*  The owner of the Dante device proxies, filed by device ID and by device name. It listens to
    no service: whoever makes Dante proxies (a Dante monitoring component) hands them over here
    to be filed, renamed, taken offline and removed. A proxy is announced to the added-listeners
    once, at the first filing after its channel counts and product type became known.

    Device IDs from 2^48 up are not MAC-based and are filed by name only; an empty name files by
    ID only. A proxy that a key filed again leaves filed under no key is removed (listeners told,
    under the message-thread lock, and retired like every removed proxy).

    The manager's lock is never held while calling a proxy, a listener, the record index or
    waiting for the message-thread lock (see XDeviceProxyFiling). */
class XDanteDeviceProxyManager : public XDeviceRecordManager<XDanteDeviceProxyManager>
{
public:
    ~XDanteDeviceProxyManager();

    // It listens to no service: the start lets its proxies' commands run, the stop stops what
    // they are doing (as every manager does when it leaves its service).
    void XstartService()    { filing.XsetStopOfAll (false); }
    bool XstopService()     { filing.XsetStopOfAll (true); return true; }

    void XaddDanteProxyAddedListener (XProxyListener* listener)         { filing.addedListeners.Xadd (listener); }
    void XremoveDanteProxyAddedListener (XProxyListener* listener)      { filing.addedListeners.Xremove (listener); }
    void XaddDanteProxyRemovedListener (XProxyListener* listener)       { filing.removedListeners.Xadd (listener); }
    void XremoveDanteProxyRemovedListener (XProxyListener* listener)    { filing.removedListeners.Xremove (listener); }
    // Also waits, up to waitMs, for a call of the listener in progress on another thread; true
    // when none is (from then on it is never called again).
    bool XremoveDanteProxyRemovedListenerAndWait (XProxyListener* listener, int waitMs)
    {
        return filing.removedListeners.XremoveAndWait (listener, waitMs);
    }

    XDanteDeviceProxy* XgetDanteDeviceProxy (int64 deviceID) const;
    // Null for an empty name.
    XDanteDeviceProxy* XgetDanteDeviceProxy (const String& name) const;
    XDeviceProxyPin XgetPinnedDanteDeviceProxy (int64 deviceID) const;

    // Files the proxy under `newName` in place of `oldName` and names it so (action 3). False
    // and nothing changed for a null proxy, an empty name, a proxy not filed under `oldName` or
    // a `newName` filed already.
    bool XrenameDanteDeviceProxy (XDanteDeviceProxy* proxy, const String& oldName, const String& newName);

    // Takes the proxy (owned from now on, also when refused) and files it; `announce` tells
    // whether the added-listeners are to be told now (see the class comment).
    void xaddDeviceProxy (int64 deviceID, const String& name, XDanteDeviceProxy* proxy, bool& announce);
    // The same, and the added-listeners told when due. True when they were due.
    bool XaddDanteDeviceProxy (int64 deviceID, const String& name, XDanteDeviceProxy* proxy);

    void XsetDeviceProxyOffline (unsigned long long deviceID)           { filing.XsetDeviceProxyOffline ((int64) deviceID); }
    // Removes the proxy of an offline device; false (logged) for an unknown or online one.
    bool XremoveOfflineProxy (unsigned long long deviceID)              { return filing.XremoveOfflineProxy ((int64) deviceID); }
    // Removes, announces and deletes the proxy filed under the ID.
    bool xremoveDeviceProxy (int64 deviceID);
    // No proxy is made for a stored Dante device; the record stays the caller's.
    void XcreateOfflineDeviceProxy (unsigned long long, XDanteDeviceID*) {}

    int XgetNumberOfProxies() const                                     { return filing.XgetNumberOfProxies(); }
    int XgetNumberOfNamedProxies() const                                { return filing.XgetNumberOfNamedProxies(); }
    int XgetNumberOfRetiredProxies() const                              { return filing.XgetNumberOfRetired(); }
    // Deletes the removed proxies that no worker holds any more (also done after each report).
    void XsweepRetiredProxies()                                         { filing.XsweepRetired(); }

    static XDanteDeviceProxyManagerSettings C_settings;
    // Device IDs from here up are filed by name only.
    static constexpr int64 C_firstNonMacDeviceID = (int64) 1 << 48;

private:
    friend class XDeviceRecordManager<XDanteDeviceProxyManager>;
    XDanteDeviceProxyManager();

    XDeviceProxyFiling filing { "XDanteDeviceProxyManager", *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDeviceProxyManager)
};
