#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XRetiredDeviceProxies.h"
#include "KorvelProxy/XProxyListener.h"
#include "KorvelProxy/XServiceMembership.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelUtility/XLogger.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class XDeviceRecordRegistry;

/*  The tables of a device proxy manager: the proxies it owns, filed by device ID and by the
    full text of the device name, under the manager's one lock (XgetLock), with its added- and
    removed-listeners and the removal steps every manager shares.

    A key filed again with another proxy takes the new one; a proxy that is then filed under no
    key at all is an orphan: it is handed back to the caller, who lets it go after releasing
    the lock (XletGo: it leaves the record index, the removed-listeners are told, it is retired
    and deleted once no worker holds it). A replaced proxy still filed under its other key
    stays.

    Operations named `x` need the lock held; the others take no lock of this class and are
    called without it: they call out to proxies, listeners and the record index. */
class XDeviceProxyFiling
{
public:
    using XOwnedProxy = std::unique_ptr<XDeviceProxy>;
    using XOrphans = std::vector<XOwnedProxy>;
    using XListeners = XNetworkListenerList<XProxyListener>;

    // `ownerName` for the log lines (it names the class); `index` the manager's record index.
    XDeviceProxyFiling (const char* ownerName, XDeviceRecordRegistry& index);
    // Deletes (retires) every owned proxy without telling a listener.
    ~XDeviceProxyFiling();

    CriticalSection& XgetLock() const noexcept              { return lock; }

    //==============================================================================
    // Under the lock.
    XDeviceProxy* xfindByID (int64 deviceID) const;
    // Null for an empty name.
    XDeviceProxy* xfindByName (const String& name) const;
    bool xowns (XDeviceProxy* proxy) const                  { return owned.count (proxy) != 0; }
    int xgetNumberOfProxies() const                         { return (int) owned.size(); }
    int xgetNumberOfNamedProxies() const                    { return (int) byName.size(); }
    int xgetNumberOfProxiesByID() const                     { return (int) byID.size(); }

    // What a filing did: the ID slot was empty before; an ID or name slot held another proxy.
    struct XFiled
    {
        bool newByID = false;
        bool duplicateID = false;
        bool duplicateName = false;
    };

    // Files `proxy` under the ID (when `byID`) and the name (when not empty). `ownership` is
    // the proxy when the tables do not own it yet (null when they do). Orphans go to `orphans`,
    // the proxy itself too when it ends up under no key.
    XFiled xfile (int64 deviceID, bool byID, const String& name, XDeviceProxy* proxy, XOwnedProxy ownership,
                  XOrphans& orphans);
    // Files an owned proxy under `name` instead of its former name. False (nothing changed)
    // when the name is empty or held by another proxy.
    bool xrename (XDeviceProxy* proxy, const String& name);
    // Files an owned proxy under the name its device reported now, taking it from a proxy that
    // held it (orphaned when that one is then filed under no key); an empty name leaves the
    // proxy filed by ID only. True when another proxy held the name; nothing for a proxy that
    // is not owned (any more).
    bool xrefileName (XDeviceProxy* proxy, const String& name, XOrphans& orphans);
    // Takes the proxy out of every table; null when it is not owned.
    XOwnedProxy xunfile (XDeviceProxy* proxy);
    // Every owned proxy, pinned (in the order of their addresses).
    std::vector<XDeviceProxyPin> xpinAll (const std::function<bool (XDeviceProxy&)>& filter = {}) const;

    //==============================================================================
    // Without the lock.
    // Told, under the message-thread lock, of proxies filed or updated; told of removed ones.
    XListeners addedListeners;
    XListeners removedListeners;

    // Look-ups under the lock. The plain ones are for the message thread (proxies are removed
    // there or under its lock); other threads take the pinned form.
    XDeviceProxy* XfindByID (int64 deviceID) const;
    XDeviceProxy* XfindByName (const String& name) const;
    XDeviceProxyPin XpinByID (int64 deviceID) const;
    int XgetNumberOfProxies() const;
    int XgetNumberOfNamedProxies() const;

    // The proxy of an offline device leaves; false (logged) for an unknown or online one.
    bool XremoveOfflineProxy (int64 deviceID);
    // The proxy filed under the ID leaves; false and `notFoundLine` logged when none is.
    bool XremoveDeviceProxy (int64 deviceID, const String& notFoundLine);
    void XsetDeviceProxyOffline (int64 deviceID);

    // The proxy filed under the ID, pinned; when none is, the one `make` gives (called without
    // the lock; null: nothing filed), filed under the ID and `name` unless `maxProxies` are
    // filed already (logged, nothing filed). `filed` tells what the filing did (newByID: a new
    // proxy was filed); its orphans are let go under the message-thread lock.
    XDeviceProxyPin XfindOrFile (int64 deviceID, const String& name, int maxProxies,
                                 const std::function<XOwnedProxy()>& make, XFiled& filed);
    // The same, the orphans handed to the caller to be let go, and `operation` naming the
    // caller in the log line of the bound.
    XDeviceProxyPin XfindOrFile (int64 deviceID, const String& name, int maxProxies,
                                 const std::function<XOwnedProxy()>& make, XFiled& filed, XOrphans& orphans,
                                 const char* operation);
    // The added-listeners are told of a new (`added`) or updated proxy while this thread holds
    // the message-thread lock; nobody is told when it cannot be had. Never called with the lock
    // of this class held: the message thread takes it in its look-ups.
    void XtellAddedOrUpdated (XDeviceProxy* proxy, bool added);

    // See the class comment; `alsoTell` runs for each proxy after the removed-listeners.
    void XletGo (XOrphans orphans, const std::function<void (XDeviceProxy&)>& alsoTell = {});
    // The same under the message-thread lock (waited for without this class's lock), for
    // orphans of a filing on any thread: the message thread uses the proxies of its plain
    // look-ups without a pin, so a proxy goes (and, unpinned, is deleted) only while that thread
    // cannot be using it. When the lock cannot be had the listeners cannot be told, and the
    // proxies, which they may hold, are left alive (logged for `operation`).
    void XletGoUnderMessageLock (XOrphans orphans, const char* operation = "XDeviceInfoReceived");
    // Runs under the lock whenever a removal takes a proxy out of its ID entry (not when
    // another proxy takes the entry over): a manager's own tables by device ID follow its
    // proxies. Set before any proxy is filed.
    void XsetIDUnfiledHook (std::function<void (int64 deviceID)> hook)  { idUnfiled = std::move (hook); }
    // The filed proxy keeps its record in the record index from now on (undone when a removal
    // came first).
    void XattachRecordIndex (XDeviceProxy* proxy);
    // The proxy of the record's model: the model's device definition names its class, the
    // factory makes it around `copy` (the proxy keeps a copy of its own) and the definition is
    // handed to it. Null, logged for `owner`, without a device definition or when the class is
    // not a `Proxy`.
    template <typename Proxy>
    static std::unique_ptr<Proxy> XmakeProxyOfModel (const char* owner, const XDeviceID& record, const XDeviceID& copy)
    {
        const auto quoted = [] (const String& text) { return "\"" + text + "\""; };
        const auto& name = record.XgetDeviceName();
        const auto& model = record.XgetDeviceModelName();
        const auto found = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (model);
        auto* definition = dynamic_cast<XTaldorDeviceDefinition*> (found.get());

        if (definition == nullptr)
        {
            XLogger::Xlog (XLogLevelError, String (owner) + "::XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name="
                                           + quoted (name) + " device Model " + quoted (model));
            return nullptr;
        }

        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (definition->XgetDeviceProxyObjectID(), nullptr, &copy));
        std::unique_ptr<Proxy> proxy (dynamic_cast<Proxy*> (object.get()));

        if (proxy == nullptr)
        {
            XLogger::Xlog (XLogLevelError, String (owner) + "::XDeviceInfoReceived: Model without a device proxy class, proxy object NOT created! Device Name="
                                           + quoted (name) + " device Model " + quoted (model) + " proxy object ID "
                                           + String (definition->XgetDeviceProxyObjectID()));
            return nullptr;
        }

        object.release();
        proxy->XsetDeviceDefinitionCache (definition);
        return proxy;
    }

    // The proxy filed under the ID leaves when it is offline and of another model than
    // `record` (taken out under the lock; the removed-listeners told under the message-thread
    // lock, waited for without this class's lock). False when that lock could not be had.
    bool XremoveStaleProxy (int64 deviceID, const XDeviceID& record);
    // A heartbeat's identity: the ID, the model, the MAC from the ID, each address whose text
    // parses and the DHCP flag.
    static void XfillFromHeartbeat (XDeviceID& record, unsigned long long deviceID, const String& model, const String& ipAddress,
                                    const String& gateway, const String& subnetMask, bool dhcp);

    // Deletes a proxy that was never filed or announced.
    void Xdiscard (XOwnedProxy proxy)                       { retired.Xretire (std::move (proxy)); }
    // Deletes the let-go proxies that no worker holds any more.
    void XsweepRetired()                                    { retired.Xsweep(); }
    // Requests (true) or clears (false) the stop of every filed proxy (XBaseProxy::XrequestStop),
    // without the lock held while calling them: a manager stops its proxies' commands when it
    // leaves its service and lets them run again when it joins it.
    void XsetStopOfAll (bool stop);
    // A manager joins its service: its proxies' commands run again, then `add` makes it the
    // service's listener (once, XServiceMembership::Xjoin); one step against a leave.
    void XjoinService (XServiceMembership& membership, const std::function<void()>& add);
    // A manager leaves its service (`remove`, as XServiceMembership::Xleave) and stops what its
    // proxies' commands are doing, in one step against a join; the service stops after its managers,
    // so nothing waits for a command that would read from it. The result is Xleave's.
    bool XleaveService (XServiceMembership& membership, const std::function<bool()>& remove);
    int XgetNumberOfRetired() const                         { return retired.XgetNumberOfRetired(); }
    // The manager's end: every filed proxy leaves the record index and is retired, and those
    // that a worker still pins are waited for within the retired proxies' bound, so that what
    // the manager's destructor is left with is done at once, on whatever thread it runs.
    void XretireAll();

private:
    struct XFiling
    {
        XOwnedProxy proxy;
        bool filedByID = false;
        int64 deviceID = 0;
        String name;
    };

    void xorphanIfUnfiled (XDeviceProxy* proxy, XOrphans& orphans);
    void xretireOwned();

    const char* owner;
    XDeviceRecordRegistry& recordIndex;

    mutable CriticalSection lock;
    std::map<XDeviceProxy*, XFiling> owned;
    std::map<int64, XDeviceProxy*> byID;
    std::map<String, XDeviceProxy*> byName;

    std::function<void (int64)> idUnfiled;

    XRetiredDeviceProxies retired;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceProxyFiling)
};
