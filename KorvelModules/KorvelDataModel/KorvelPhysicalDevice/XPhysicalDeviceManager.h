#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelProxy/XProxyListener.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxy.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceListener.h"
#include "KorvelUtility/XDeferredFileWriter.h"
#include "KorvelUtility/XSharedInstance.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class XCabrelonDeviceProxyManager;
class XDanteDeviceProxy;
class XDanteDeviceProxyManager;
class XIP232DeviceProxyManager;
class XTaldorDeviceProxyManager;

/*  The registry of physical devices: one entry (XPhysicalDevice) per device proxy that the
    Dante, Cabrelon, Taldor and IP-to-RS232 proxy managers announce, filed by device ID. It
    makes the entry class that fits the proxy through the object factory, pairs each Dante
    module with the processor or wall plate that carries it (whichever arrives first), keeps the
    list file "Devices.xml" of known devices (XPhysicalDeviceList.cpp), tells its own listeners
    about entries added and removed, and answers the look-ups of the models, views and dialogs.

    Nothing is registered until XstartService: the controller's start-up never starts it.

    Threads and locks. The proxy managers call the added and updated handlers with the
    message-thread lock held, the removed handler on whatever thread removes the proxy. Entries
    live on the message thread: they are deleted there (or under its lock), and every listener
    of this registry is called there (or under its lock). A removal reported by a thread that
    does not hold the message-thread lock takes the entry out of the tables at once and hands
    its deletion, with a pin that keeps the proxy alive until then, to the message thread.

    The list file. A change (entry added, paired or removed, a proxy updated or reporting a new
    identity, name, network setting or firmware) only marks the list changed, on whatever thread
    it comes. At the next network tick (message thread) the registry takes a copy of the list (the
    records' snapshots, which never change) and hands it to the list's writer, whose own thread
    writes it: the file is written at most once a tick while it changes, never on the thread of a
    change, and of two copies the newer wins. What is still marked or waiting is written at the
    service's stop and at the registry's end; XupdateSystemDeviceList writes at once, on the
    caller's thread.

    Lock order: message-thread lock -> registryLock -> pairingLock. listLock (the list file) is
    taken before registryLock and never while holding it. The registry calls no proxy manager
    and never waits for the message-thread lock while it holds registryLock or pairingLock, and
    calls its own listeners with both released, so a manager path (its lock, then the
    message-thread lock, then the registry's) and the reading of the list (which calls the
    managers) never wait on each other. */
class XPhysicalDeviceManager : public XProxyListener,
                               public ActionListener,
                               public ActionBroadcaster,
                               public XNetworkTimerListener
{
public:
    using Ptr = std::shared_ptr<XPhysicalDeviceManager>;

    // The registry, made on first use (also when two threads ask at once), counted for the
    // caller: keep it for the length of the call (XSharedInstance). None after the program's
    // end: every caller checks.
    static Ptr XgetInstance();
    // Forgets the registry and ends it on the clearing thread (the message thread, or one that
    // holds its lock): it leaves the proxy managers it joined, once no removal report of theirs
    // still runs on another thread, and the tick, writes the list file with every change so far,
    // and deletes every entry; from then on it writes the list no more. One whose removal report
    // outlasts the wait is kept for the rest of the process (logged), its list written. After the
    // program's end (XAfterClear::noneEver) XgetInstance gives none; a test's clear lets the next
    // use make a new one.
    static void XclearInstance (XAfterClear after = XAfterClear::makeAgain);
    // Registries kept by XclearInstance.
    static int XgetNumberOfKeptInstances();

    struct XSettings
    {
        // How long the end of the registry waits for a removal report running on another thread.
        int removalCallWaitMs = 10000;
        // Runs on the removing thread right after a removal took the entry of the device out of
        // the tables, before the entry is deleted or handed to the message thread; none by
        // default. Tests run a concurrent removal there to force an interleaving.
        std::function<void (int64 deviceID)> removalTakenOut;
        // Runs on the thread that writes the list file, just before each write of it; none by
        // default. Tests count the writes and see where they run.
        std::function<void()> beforeListWrite;
    };
    static XSettings C_settings;

    // Frees what the end left (the list's writer, after a write still handed to it): it may run
    // on any thread, that of the last caller still holding the registry.
    ~XPhysicalDeviceManager() override;

    //==============================================================================
    // Proxy managers' reports.
    void XproxyAddedHandler (XBaseProxy* proxy) override;
    void XproxyRemovedHandler (XBaseProxy* proxy) override;
    void XproxyUpdatedHandler (XBaseProxy* proxy) override;
    // "P": announces the pending entries; "i", "a", "d", "k", "j" from a proxy: the list file
    // is marked changed when saving is on.
    void actionListenerCallback (const String& message) override;
    // The network tick (message thread): a list marked changed is copied and handed to its
    // writer.
    void XtimerCallback() override;

    //==============================================================================
    // Listens to the Dante, Cabrelon, Taldor and IP-to-RS232 proxy managers (added, then
    // removed listener of each, in that order); saving follows the argument, and with it on the
    // list file is read (see XPhysicalDeviceList.cpp). A registry that has ended starts no more.
    void XstartService (bool loadAndSave);
    // Drops the pending announcements and stops hearing of new proxies. Entries stay, and so
    // does hearing of removed ones, so that no entry outlives the proxy it is bound to. The list
    // file is written with every change made so far (XflushDeviceList).
    void XstopService();

    // Writes the list file now, on the caller's thread; true on success (false once the
    // registry has ended: its entries are gone, and the file keeps what the end wrote).
    bool XupdateSystemDeviceList();
    // Hands the writer the list as it is now when it changed since the last copy or its last write
    // failed, and waits until every write handed on has run; the outcome of the last write (true
    // when none ran).
    bool XflushDeviceList();

    // Listener lists (message thread). A listener is held once.
    void XaddDeviceAddedListener (XPhysicalDeviceListener* listener);
    void XremoveDeviceAddedListener (XPhysicalDeviceListener* listener);
    void XaddDeviceRemovedListener (XPhysicalDeviceListener* listener);
    void XremoveDeviceRemovedListener (XPhysicalDeviceListener* listener);

    //==============================================================================
    // Look-ups, each under the registry lock. Entries are deleted on the message thread: other
    // threads use what they get only while holding the message-thread lock.
    XPhysicalDevice* XgetDevice (int64 deviceID) const;
    // The first entry whose MAC, as upper-case pairs joined by "-", equals the text exactly.
    XPhysicalDevice* XgetDeviceWithMacName (const String& mac) const;
    // The first entry of a Cabrelon-family proxy (the Taldor proxies included) whose Dante-1
    // MAC, formatted the same way, equals the text exactly.
    XPhysicalDevice* XgetDeviceWithDanteMac (const String& mac) const;
    // Appends the ID of every entry of the model; true when one was appended.
    bool XgetDeviceListForModel (const String& model, Array<int64>& deviceIDs) const;
    // Appends the ID of every Dante entry with these channel counts; true when one was appended.
    bool XgetDeviceListForDante (unsigned int inputs, unsigned int outputs, Array<int64>& deviceIDs) const;
    // Asks the Cabrelon, Taldor, Dante and IP-to-RS232 managers in turn to remove their offline
    // proxy of the ID; true when one did (its removal then removes the entry).
    bool XremoveOfflinePhysicalDevice (uint64 deviceID);
    // False when some entry's device name equals the text exactly.
    bool XcheckAvailableDeviceName (const String& name) const;

    // Counts, for the views and the tests.
    int XgetNumberOfDevices() const;
    int XgetNumberOfPendingAnnouncements() const;
    int XgetNumberOfWaitingDanteProxies() const;

    //==============================================================================
    // The list file in the data folder.
    static File XgetDeviceListFile();

    // The family of a stored record: the proxy manager that restores it.
    enum class XStoredFamily { cabrelon, taldor, dante, ip232 };

    struct XStoredDevice
    {
        XStoredFamily family;
        std::unique_ptr<XDeviceID> record;
        // The element the record was read from, as it was read.
        std::shared_ptr<const XmlElement> element;
    };

    // A record element of the list file that was meant to come back at start and did not (its
    // class could not load it, or no entry was made from it: a model without a definition, a
    // proxy without an entry class). It is written again, as it was read, at every write of the
    // list, until an entry of its device ID is registered: the list never loses a device that
    // this program merely could not restore.
    struct XCarriedRecord
    {
        std::shared_ptr<const XmlElement> element;
        uint64 deviceID = 0;        // its ID attribute as the records read it
    };

    // The records that the bytes of a list file restore, in the order they are restored: per
    // DEVICES element the Cabrelon records (not those of the model "TALDOR_CONTROL"), then the
    // Taldor, Dante and IP-to-RS232 ones. A record element its class cannot load is skipped;
    // when `refused` is given, those of the families that come back at start are appended to
    // it. False with expat's error for bytes that are not a list file (nothing appended).
    static bool XreadDeviceList (const void* data, size_t size, std::vector<XStoredDevice>& records, String& error,
                                 std::vector<XCarriedRecord>* refused = nullptr);
    // Writes a carried record's element as it was read, in the records' form: a line break, the
    // opening tag with the attributes in their order (values escaped), the content as read, a
    // line break and the end tag. True when the stream took it all.
    static bool XwriteRecordAsRead (FileOutputStream& stream, const XmlElement& element);

    static const String C_deviceListFileName;   // "Devices.xml"
    static const String C_devicesTag;           // "DEVICES"
    static const String& C_announceMessage;     // "P", the registry's own action

    static constexpr KorvelObjectID C_danteDeviceObjectID = 320007;
    // A larger list file is not read (kept as a backup like an unreadable one).
    static constexpr int64 C_maxListFileBytes = 16 * 1024 * 1024;

private:
    XPhysicalDeviceManager();

    static XSharedInstance<XPhysicalDeviceManager>& xinstance();
    // The end of XclearInstance (see there); false when the registry is to be kept.
    bool xend();

    // How a Dante proxy finds its carrier.
    enum class XDantePairing { none, byName, byDanteMac };

    struct XKind
    {
        std::function<bool (XBaseProxy*)> isKind;
        KorvelObjectID objectID;
        const char* name;               // for the log line of a missing definition
        XDantePairing pairing;
        bool needsDefinition;
    };

    // A removal handed to the message thread (see the class comment).
    struct XRemoval;

    static const std::vector<XKind>& xkinds();
    static const XKind* xfindKind (XBaseProxy* proxy);
    static bool xhasDefinition (XBaseProxy* proxy);
    // The Dante proxy's pairing mode and the text its carrier is found by (and it waits under).
    static XDantePairing xdantePairingOf (const XDanteDeviceProxy& dante, String& key);
    // The text a carrier's proxy pairs under, and the table it looks in; none for the others.
    static XDantePairing xcarrierKeyOf (XBaseProxy* proxy, String& key);

    void xaddDanteProxy (XDanteDeviceProxy* dante);
    // Files the entry and queues its announcement; false (the entry is the caller's) when
    // the ID is registered already.
    bool xaddDevice (int64 deviceID, XPhysicalDevice* entry);
    // Takes the entry of `proxy` (bound to that very proxy) out of the tables and deletes it,
    // here or on the message thread (see the class comment).
    void xremoveDevice (XDeviceProxy* proxy);
    // A removed Dante proxy leaves every carrier and waiting table that holds it.
    void xdetachDanteProxy (XDanteDeviceProxy* dante, bool onMessageThread);
    // Runs the deletion of a removed entry: removed-listeners told (when it was announced),
    // its auxiliary Dante proxy back to waiting, the entry deleted. Message thread.
    void xfinishRemoval (XRemoval& removal);
    static void xfinishRemovalWithoutRegistry (XRemoval& removal);
    // Ends the removal's flight and puts its carrier's auxiliary Dante proxy (null: none) back
    // among the waiting ones, unless the proxy's own removal was reported meanwhile.
    void xparkDanteProxy (XDanteDeviceProxy* dante, XRemoval& removal);
    // Under registryLock: every removal in flight that holds the Dante proxy leaves it alone.
    void xmarkDepartedInFlight (XDanteDeviceProxy* dante);

    // Pairs the entry with the Dante proxy waiting for its carrier; true when it did.
    bool xsearchDanteComponentForKorvelDevice (XBaseProxy* proxy, XPhysicalDevice* entry);
    void xpair (XPhysicalDevice* carrier, XDanteDeviceProxy* dante);

    void xlisten (XBaseProxy* proxy);
    void xunlisten (XBaseProxy* proxy);
    // Stops hearing of added and/or removed proxies; false when a removal report on another
    // thread still ran after the wait.
    bool xleaveManagers (bool added, bool removed);

    void xtellDanteAdded (XPhysicalDevice* entry);
    // Marks the list file changed when saving is on and no read of it is in progress.
    void xsaveIfWanted();

    // The list file (XPhysicalDeviceList.cpp).
    bool xloadDeviceListXML();
    // What one write of the list holds, taken at once: the records' snapshots and the records
    // carried as read.
    struct XListCopy;
    // Takes a copy of the list and hands its write to the list's writer: to its thread, or, with
    // `now`, run here (then its outcome).
    bool xhandListOn (bool now);
    // Writes the copy to the list file (the writer's thread, or XupdateSystemDeviceList's).
    bool xupdateDeviceListXML (const XListCopy& copy);
    // True when an entry's record is not the snapshot of the last copy taken (or an entry came
    // or went since); false before the first copy.
    bool xrecordsChangedSinceLastCopy();
    // Keeps the refused records and those of `records` that no entry was made from (logged,
    // each) for the writes of the list.
    void xcarryUnrestored (const std::vector<XStoredDevice>& records, std::vector<XCarriedRecord> refused);

    //==============================================================================
    std::atomic<bool> saveFlag { true };
    // Non-zero while the list file is read: the additions it causes write nothing.
    std::atomic<int> saveSuspended { 0 };
    std::atomic<bool> listeningForAdded { false };
    std::atomic<bool> listeningForRemoved { false };
    // A change of the registry not yet copied for the list file.
    std::atomic<bool> listChanged { false };
    // The last write of the list failed: the next flush writes it again.
    std::atomic<bool> listUnwritten { false };
    std::atomic<bool> listeningToTick { false };

    // The proxy managers that XstartService joined: the leave leaves those very instances, also
    // one that the program's end (or a test's clear) has forgotten while a call still holds it,
    // and skips one that is gone (its lists went with it). Guarded by joinedLock.
    struct XJoinedManagers
    {
        std::weak_ptr<XDanteDeviceProxyManager> dante;
        std::weak_ptr<XCabrelonDeviceProxyManager> cabrelon;
        std::weak_ptr<XTaldorDeviceProxyManager> taldor;
        std::weak_ptr<XIP232DeviceProxyManager> ip232;
    };

    mutable std::mutex joinedLock;
    XJoinedManagers joined;

    // Orders the copies of the list (and their tickets); taken before registryLock, never under it.
    std::mutex listLock;
    // An unreadable list file whose backup failed: it is not overwritten until a backup works.
    std::atomic<bool> listBackupPending { false };
    // Writes the copies; made with the registry, ended (after the last write) at its end.
    std::unique_ptr<XDeferredFileWriter> listWriter;
    // The records read from the list but not restored, in the file's order (guarded by listLock).
    std::vector<XCarriedRecord> carriedRecords;
    // The last copy handed to the writer (guarded by listLock).
    std::shared_ptr<const XListCopy> lastCopy;
    // The end has run: no copy of the list is taken any more, no service started (guarded by
    // registryLock where the copy is taken).
    std::atomic<bool> ended { false };
    // Guards devices, pending, announced and listenedProxies. Never held while calling a proxy manager,
    // a listener of this registry or waiting for the message-thread lock.
    CriticalSection registryLock;
    // Guards the waiting Dante proxies and departedDante; taken after registryLock.
    CriticalSection pairingLock;

    ListenerList<XPhysicalDeviceListener> addedListeners;
    ListenerList<XPhysicalDeviceListener> removedListeners;

    std::map<int64, std::unique_ptr<XPhysicalDevice>> devices;
    // Entries added but not yet announced, in order of addition.
    std::vector<XPhysicalDevice*> pending;
    // Entries the added-listeners were told of: only these are reported removed (an entry
    // whose announcement was dropped by XstopService never is).
    std::set<const XPhysicalDevice*> announced;
    // Every proxy the registry is an action listener of.
    std::set<XBaseProxy*> listenedProxies;

    // Dante proxies waiting for their carrier (not owned), by the carrier's MAC text (named
    // after it) or by their own Dante MAC text.
    std::map<String, XDanteDeviceProxy*> waitingByName;
    std::map<String, XDanteDeviceProxy*> waitingByDanteMac;
    // Dante proxies removed by their manager whose detaching from a carrier still waits for
    // the message thread: never parked again.
    std::set<XDanteDeviceProxy*> departedDante;
    // Removals that took a carrier with its Dante proxy (pinned) out of the tables and have not
    // finished yet (guarded by registryLock).
    std::set<XRemoval*> removalsInFlight;

    JUCE_DECLARE_WEAK_REFERENCEABLE (XPhysicalDeviceManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XPhysicalDeviceManager)
};
