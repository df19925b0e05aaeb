#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonSMDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XQvdMerlaDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIODeviceProxy.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <algorithm>

// GCC 12 takes juce::ListenerList's registration of its call iterator (removed again when the
// call returns) for a dangling pointer.
#if defined (__GNUC__) && ! defined (__clang__) && __GNUC__ >= 12
 #pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

XPhysicalDeviceManager::XSettings XPhysicalDeviceManager::C_settings;

const String XPhysicalDeviceManager::C_deviceListFileName ("Devices.xml");
const String XPhysicalDeviceManager::C_devicesTag ("DEVICES");
// Bound by reference: the proxies' table may be initialised after this file's statics.
const String& XPhysicalDeviceManager::C_announceMessage = XBaseProxy::C_actionText[XProxyActionDeviceAdded];

namespace
{
    constexpr const char* C_addedPrefix = "XPhysicalDeviceManager::XproxyAddedHandler: ";

    template <typename Class>
    bool xis (XBaseProxy* proxy)
    {
        return dynamic_cast<Class*> (proxy) != nullptr;
    }

    // True on the message thread, or on a thread that holds its lock: entries may be changed
    // and deleted there, and the registry's listeners called.
    bool xmayTouchEntries()
    {
        return MessageManager::existsAndIsLockedByCurrentThread();
    }

    String xmacText (const unsigned char* bytes)
    {
        return XUtility::XconvertMacAddressToString (bytes).toUpperCase();
    }

    // No MAC formats as empty text, which no key equals.
    String xmacText (const std::optional<XDeviceMacAddress>& mac)
    {
        return mac.has_value() ? xmacText (mac->data()) : String();
    }
}

//==============================================================================
// A removal reported by a thread without the message-thread lock: the entry, already out of
// the tables, waits here for the message thread; the pins keep its proxies alive until then.
struct XPhysicalDeviceManager::XRemoval
{
    std::unique_ptr<XPhysicalDevice> entry;
    bool announced = false;
    // The auxiliary Dante proxy's own removal was reported meanwhile: it is not parked again.
    // Guarded by registryLock while the removal is in flight (see removalsInFlight).
    bool auxDeparted = false;
    XDeviceProxyPin proxyPin;
    XDeviceProxyPin auxPin;
};

namespace
{
    class XRemovalMessage : public CallbackMessage
    {
    public:
        using Finish = std::function<void()>;
        explicit XRemovalMessage (Finish f) : finish (std::move (f)) {}
        void messageCallback() override     { if (finish) std::exchange (finish, nullptr)(); }

    private:
        Finish finish;
    };
}

//==============================================================================
XSharedInstance<XPhysicalDeviceManager>& XPhysicalDeviceManager::xinstance()
{
    static auto* slot = new XSharedInstance<XPhysicalDeviceManager>();
    return *slot;
}

XPhysicalDeviceManager::Ptr XPhysicalDeviceManager::XgetInstance()
{
    return xinstance().XgetOrMake ([] { return new XPhysicalDeviceManager(); });
}

void XPhysicalDeviceManager::XclearInstance (XAfterClear after)
{
    xinstance().Xclear ([] (XPhysicalDeviceManager& registry) { return registry.xend(); }, after);
}

int XPhysicalDeviceManager::XgetNumberOfKeptInstances()
{
    return xinstance().XgetNumberOfKept();
}

XPhysicalDeviceManager::XPhysicalDeviceManager()
    : listWriter (std::make_unique<XDeferredFileWriter> (C_deviceListFileName))
{
    addActionListener (this);
}

bool XPhysicalDeviceManager::xend()
{
    // A manager may be telling the registry of a removal on another thread right now: the
    // registry ends only once no such call runs, and is kept when one outlasts the wait.
    if (! xleaveManagers (true, true))
    {
        // Kept, it never ends: its list is written now with what it holds.
        XflushDeviceList();
        XLogger::Xlog (XLogLevelError, "XPhysicalDeviceManager::XclearInstance: a device removal still runs on another thread; the registry is kept");
        return false;
    }

    if (listeningToTick.exchange (false))
        if (const auto timer = XNetworkTimerManager::XgetExistingInstance())
            if (! timer->XremoveTimerListener (this))
                XLogger::Xlog (XLogLevelError, "XPhysicalDeviceManager::XclearInstance: the network tick still calls the registry");

    // The last change is written before the entries go; a copy taken after them would empty
    // the list, so none is taken any more.
    XflushDeviceList();

    removeActionListener (this);

    std::map<int64, std::unique_ptr<XPhysicalDevice>> doomed;
    {
        const ScopedLock guard (registryLock);
        ended = true;
        pending.clear();

        for (auto* proxy : listenedProxies)
            proxy->removeActionListener (this);

        listenedProxies.clear();
        announced.clear();
        doomed.swap (devices);
    }
    {
        const ScopedLock guard (pairingLock);
        waitingByName.clear();
        waitingByDanteMac.clear();
    }

    // A removal still posted to the message thread finishes without the registry.
    masterReference.clear();
    // The entries go here, on the clearing thread (each tells its status listeners; no
    // device-removed listener is called).
    return true;
}

XPhysicalDeviceManager::~XPhysicalDeviceManager()
{
    jassert (ended);

    // A write handed on before the end still runs before the writer ends.
    listWriter.reset();
    masterReference.clear();
}

//==============================================================================
void XPhysicalDeviceManager::XstartService (bool loadAndSave)
{
    // The managers it would join now would call it after its end.
    if (ended)
        return;

    auto dante = XDanteDeviceProxyManager::XgetInstance();
    auto cabrelon = XCabrelonDeviceProxyManager::XgetInstance();
    auto taldor = XTaldorDeviceProxyManager::XgetInstance();
    auto ip232 = XIP232DeviceProxyManager::XgetInstance();

    // After the program's end there are none to listen to.
    if (dante == nullptr || cabrelon == nullptr || taldor == nullptr || ip232 == nullptr)
        return;

    {
        const std::lock_guard<std::mutex> guard (joinedLock);
        joined = { dante, cabrelon, taldor, ip232 };
    }

    listeningForAdded = true;
    listeningForRemoved = true;
    dante->XaddDanteProxyAddedListener (this);
    dante->XaddDanteProxyRemovedListener (this);
    cabrelon->XaddCabrelonProxyAddedListener (this);
    cabrelon->XaddCabrelonProxyRemovedListener (this);
    taldor->XaddTaldorProxyAddedListener (this);
    taldor->XaddTaldorProxyRemovedListener (this);
    ip232->XaddIP232ProxyAddedListener (this);
    ip232->XaddIP232ProxyRemovedListener (this);

    saveFlag = loadAndSave;

    if (! listeningToTick.exchange (true))
    {
        if (const auto timer = XNetworkTimerManager::XgetInstance())
            timer->XaddTimerListener (this);
        else
            listeningToTick = false;
    }

    // Saving waits for the whole list to be read: one write at the end. A write of an earlier
    // run of the service ends before the file is read.
    if (loadAndSave)
    {
        listWriter->XwaitForWrites();
        xloadDeviceListXML();
        xsaveIfWanted();
    }
}

void XPhysicalDeviceManager::XstopService()
{
    {
        const ScopedLock guard (registryLock);
        pending.clear();
    }

    xleaveManagers (true, false);
    XflushDeviceList();
}

bool XPhysicalDeviceManager::xleaveManagers (bool added, bool removed)
{
    const bool leaveAdded = added && listeningForAdded.exchange (false);
    const bool leaveRemoved = removed && listeningForRemoved.exchange (false);

    if (! leaveAdded && ! leaveRemoved)
        return true;

    // The instances joined, not the ones handed out now: after the program's end none is, and
    // one that a call still holds would keep calling this registry.
    XJoinedManagers managers;
    {
        const std::lock_guard<std::mutex> guard (joinedLock);
        managers = joined;
    }

    const auto dante = managers.dante.lock();
    const auto cabrelon = managers.cabrelon.lock();
    const auto taldor = managers.taldor.lock();
    const auto ip232 = managers.ip232.lock();

    // Added-listener calls run under the message-thread lock, so none is in progress while the
    // message thread is here; removal reports come from any thread and are waited for.
    const int waitMs = C_settings.removalCallWaitMs;

    // Each manager joined and still there: the added list left, the removed list left and waited for.
    const auto leave = [this, leaveAdded, leaveRemoved, waitMs] (auto* manager, auto removeAdded, auto removeRemovedAndWait)
    {
        if (manager == nullptr)
            return true;

        if (leaveAdded)
            (manager->*removeAdded) (this);

        return ! leaveRemoved || (manager->*removeRemovedAndWait) (this, waitMs);
    };

    bool quiet = leave (dante.get(), &XDanteDeviceProxyManager::XremoveDanteProxyAddedListener,
                        &XDanteDeviceProxyManager::XremoveDanteProxyRemovedListenerAndWait);
    quiet = leave (cabrelon.get(), &XCabrelonDeviceProxyManager::XremoveCabrelonProxyAddedListener,
                   &XCabrelonDeviceProxyManager::XremoveCabrelonProxyRemovedListenerAndWait) && quiet;
    quiet = leave (taldor.get(), &XTaldorDeviceProxyManager::XremoveTaldorProxyAddedListener,
                   &XTaldorDeviceProxyManager::XremoveTaldorProxyRemovedListenerAndWait) && quiet;
    quiet = leave (ip232.get(), &XIP232DeviceProxyManager::XremoveIP232ProxyAddedListener,
                   &XIP232DeviceProxyManager::XremoveIP232ProxyRemovedListenerAndWait) && quiet;
    return quiet;
}

bool XPhysicalDeviceManager::XupdateSystemDeviceList()
{
    return xhandListOn (true);
}

bool XPhysicalDeviceManager::XflushDeviceList()
{
    // A proxy tells of a change of its record by a posted message that may not have come yet
    // (at the end it never comes): a record other than the one last copied is a change all the
    // same.
    if (xrecordsChangedSinceLastCopy())
        xsaveIfWanted();

    // The last write may have failed (a full disk, the folder gone): the list goes again.
    if ((listChanged || listUnwritten) && saveSuspended == 0)
        xhandListOn (false);

    return listWriter->XwaitForWrites();
}

void XPhysicalDeviceManager::XtimerCallback()
{
    if (listChanged && saveSuspended == 0)
        xhandListOn (false);
}

void XPhysicalDeviceManager::XaddDeviceAddedListener (XPhysicalDeviceListener* listener)       { addedListeners.add (listener); }
void XPhysicalDeviceManager::XremoveDeviceAddedListener (XPhysicalDeviceListener* listener)    { addedListeners.remove (listener); }
void XPhysicalDeviceManager::XaddDeviceRemovedListener (XPhysicalDeviceListener* listener)     { removedListeners.add (listener); }
void XPhysicalDeviceManager::XremoveDeviceRemovedListener (XPhysicalDeviceListener* listener)  { removedListeners.remove (listener); }

//==============================================================================
// The entry class of each kind of proxy: the first class the proxy is an instance of wins, so
// a subclass comes before its base (the wall-plate I/O proxy is a Taldor DSP proxy, the Merla
// a Vawen).
const std::vector<XPhysicalDeviceManager::XKind>& XPhysicalDeviceManager::xkinds()
{
    static const std::vector<XKind> kinds {
        { &xis<XDanteDeviceProxy>,          C_danteDeviceObjectID, "Dante",          XDantePairing::none,       false },
        { &xis<XIP232DeviceProxy>,          320010, "IP232",          XDantePairing::none,       false },
        { &xis<XCabrelonDSPDeviceProxy>,    320002, "Cabrelon DSP",   XDantePairing::byName,     true },
        { &xis<XCabrelonMiniDeviceProxy>,   320003, "Cabrelon Mini",  XDantePairing::none,       true },
        { &xis<XCabrelonTouchDeviceProxy>,  320004, "Cabrelon Touch", XDantePairing::none,       true },
        { &xis<XCabrelonPCDeviceProxy>,     320005, "Cabrelon PC",    XDantePairing::none,       true },
        { &xis<XCabrelonSMDeviceProxy>,     320006, "Cabrelon SM",    XDantePairing::none,       true },
        { &xis<XTaldorQvdIODeviceProxy>,    320013, "Taldor QVD_IO",  XDantePairing::byDanteMac, true },
        { &xis<XTaldorDSPDeviceProxy>,      320008, "Taldor DSP",     XDantePairing::byDanteMac, true },
        { &xis<XTaldorControlDeviceProxy>,  320009, "Taldor Control", XDantePairing::none,       true },
        { &xis<XPalvetDeviceProxy>,         320011, "Palvet",         XDantePairing::none,       true },
        { &xis<XQvdMerlaDeviceProxy>,       320014, "QVD Merla",      XDantePairing::none,       true },
        { &xis<XVawenDeviceProxy>,          320012, "Vawen",          XDantePairing::none,       true },
        { &xis<XBellaforteDSPDeviceProxy>,  320015, "Bellaforte DSP", XDantePairing::byDanteMac, true },
    };

    return kinds;
}

const XPhysicalDeviceManager::XKind* XPhysicalDeviceManager::xfindKind (XBaseProxy* proxy)
{
    for (const auto& kind : xkinds())
        if (kind.isKind (proxy))
            return &kind;

    return nullptr;
}

bool XPhysicalDeviceManager::xhasDefinition (XBaseProxy* proxy)
{
    if (auto* cabrelon = dynamic_cast<XCabrelonDeviceProxy*> (proxy))
        return cabrelon->XgetDeviceDefinitionCache() != nullptr;

    if (auto* bellaforte = dynamic_cast<XBellaforteDeviceProxy*> (proxy))
        return bellaforte->XgetDeviceDefinitionCache() != nullptr;

    return false;
}

XPhysicalDeviceManager::XDantePairing XPhysicalDeviceManager::xdantePairingOf (const XDanteDeviceProxy& dante, String& key)
{
    const auto productType = dante.XgetDanteDeviceProductType();

    for (const char* module : { "Taldor Module", "QVD2 Module", "Kwo Device", "Delfa Device" })
    {
        if (productType == module)
        {
            const auto mac = dante.XgetDeviceMacAddress();
            key = xmacText (mac.data());
            return XDantePairing::byDanteMac;
        }
    }

    const auto name = dante.XgetDeviceName().toUpperCase();

    if (XUtility::XisKorvelDanteName (name))
    {
        key = name;
        return XDantePairing::byName;
    }

    key.clear();
    return XDantePairing::none;
}

XPhysicalDeviceManager::XDantePairing XPhysicalDeviceManager::xcarrierKeyOf (XBaseProxy* proxy, String& key)
{
    if (auto* taldorDSP = dynamic_cast<XTaldorDSPDeviceProxy*> (proxy))
    {
        key = xmacText (taldorDSP->XgetDeviceDante1MacAddress());
        return XDantePairing::byDanteMac;
    }

    if (auto* cabrelon = dynamic_cast<XCabrelonDeviceProxy*> (proxy))
    {
        const auto mac = cabrelon->XgetDeviceMacAddress();
        key = xmacText (mac.data());
        return XDantePairing::byName;
    }

    key.clear();
    return XDantePairing::none;
}

//==============================================================================
void XPhysicalDeviceManager::XproxyAddedHandler (XBaseProxy* baseProxy)
{
    auto* proxy = dynamic_cast<XDeviceProxy*> (baseProxy);

    if (proxy == nullptr)
    {
        XLogger::Xlog (XLogLevelError, String (C_addedPrefix) + "Null Device Proxy object to add. Abort Adding Device!");
        return;
    }

    const auto deviceID = proxy->XgetDeviceID();
    const auto* kind = xfindKind (proxy);

    if (kind == nullptr)
    {
        XLogger::Xlog (XLogLevelError, String (C_addedPrefix) + "Unexpected Proxy Type \"" + String (proxy->XgetObjectID())
                                       + "\". Abort Adding Device!");
        return;
    }

    if (auto* dante = dynamic_cast<XDanteDeviceProxy*> (proxy))
    {
        String key;
        if (xdantePairingOf (*dante, key) != XDantePairing::none)
        {
            xaddDanteProxy (dante);
            return;
        }
    }
    else if (kind->needsDefinition && ! xhasDefinition (proxy))
    {
        XLogger::Xlog (XLogLevelError, String (C_addedPrefix) + kind->name + " Device Definition is null. Abort Adding Device!");
        return;
    }

    std::unique_ptr<XPhysicalDevice> entry;
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kind->objectID, nullptr, proxy));
        entry.reset (dynamic_cast<XPhysicalDevice*> (object.get()));

        if (entry != nullptr)
            object.release();
    }

    if (entry == nullptr)
    {
        XLogger::Xlog (XLogLevelError, String (C_addedPrefix) + "No entry made for object ID " + String (kind->objectID)
                                       + " of device " + String (deviceID) + ". Abort Adding Device!");
        return;
    }

    auto* added = entry.get();
    xlisten (proxy);

    if (! xaddDevice (deviceID, added))
    {
        // The entry of the first proxy with this ID stays; so do its listeners.
        bool sameProxy = false;
        {
            const ScopedLock guard (registryLock);
            auto found = devices.find (deviceID);
            sameProxy = found != devices.end() && found->second->XgetDeviceProxy() == proxy;
        }

        if (! sameProxy)
            xunlisten (proxy);

        entry.reset();
        xsaveIfWanted();
        return;
    }

    entry.release();

    // Pairing only once the entry is filed: a Dante proxy never joins an entry that is then
    // thrown away.
    if (kind->pairing != XDantePairing::none && xsearchDanteComponentForKorvelDevice (proxy, added))
        xtellDanteAdded (added);

    xsaveIfWanted();
}

void XPhysicalDeviceManager::xaddDanteProxy (XDanteDeviceProxy* dante)
{
    String key;
    const auto pairing = xdantePairingOf (*dante, key);
    auto* carrier = pairing == XDantePairing::byName ? XgetDeviceWithMacName (key) : XgetDeviceWithDanteMac (key);

    if (carrier != nullptr)
    {
        xpair (carrier, dante);
        xtellDanteAdded (carrier);
    }
    else
    {
        const ScopedLock guard (pairingLock);
        auto& table = pairing == XDantePairing::byName ? waitingByName : waitingByDanteMac;
        table.emplace (key, dante);     // the first Dante proxy of a key waits, later ones not
    }

    xsaveIfWanted();
}

bool XPhysicalDeviceManager::xaddDevice (int64 deviceID, XPhysicalDevice* entry)
{
    {
        const ScopedLock guard (registryLock);
        auto found = devices.find (deviceID);

        if (found != devices.end())
        {
            if (found->second.get() != entry)
                XLogger::Xlog (XLogLevelError, "XPhysicalDeviceManager::XaddDevice: try to add in duplicate device");

            return false;
        }

        devices.emplace (deviceID, std::unique_ptr<XPhysicalDevice> (entry));
        pending.push_back (entry);
    }

    sendActionMessage (C_announceMessage);
    return true;
}

void XPhysicalDeviceManager::xpair (XPhysicalDevice* carrier, XDanteDeviceProxy* dante)
{
    carrier->XsetDanteAuxDeviceProxy (dante);
    xlisten (dante);
}

bool XPhysicalDeviceManager::xsearchDanteComponentForKorvelDevice (XBaseProxy* proxy, XPhysicalDevice* entry)
{
    if (proxy == nullptr || entry == nullptr)
        return false;

    String key;
    const auto pairing = xcarrierKeyOf (proxy, key);

    if (pairing == XDantePairing::none)
        return false;

    XDanteDeviceProxy* dante = nullptr;
    {
        const ScopedLock guard (pairingLock);
        auto& table = pairing == XDantePairing::byName ? waitingByName : waitingByDanteMac;
        auto found = table.find (key);

        if (found == table.end())
            return false;

        dante = found->second;
        table.erase (found);
    }

    xpair (entry, dante);
    return true;
}

void XPhysicalDeviceManager::xtellDanteAdded (XPhysicalDevice* entry)
{
    addedListeners.call ([entry] (XPhysicalDeviceListener& l) { l.XdeviceDanteAddedHandler (entry); });
}

//==============================================================================
void XPhysicalDeviceManager::XproxyRemovedHandler (XBaseProxy* baseProxy)
{
    if (auto* proxy = dynamic_cast<XDeviceProxy*> (baseProxy))
    {
        xremoveDevice (proxy);
        xunlisten (proxy);

        if (auto* dante = dynamic_cast<XDanteDeviceProxy*> (proxy))
            xdetachDanteProxy (dante, xmayTouchEntries());
    }

    xsaveIfWanted();
}

void XPhysicalDeviceManager::xremoveDevice (XDeviceProxy* proxy)
{
    auto removal = std::make_shared<XRemoval>();
    {
        const ScopedLock guard (registryLock);
        auto found = devices.find (proxy->XgetDeviceID());

        // Only the entry bound to this very proxy: another family's proxy may share the ID.
        if (found == devices.end() || found->second->XgetDeviceProxy() != proxy)
            return;

        removal->entry = std::move (found->second);
        devices.erase (found);

        pending.erase (std::remove (pending.begin(), pending.end(), removal->entry.get()), pending.end());
        removal->announced = announced.erase (removal->entry.get()) != 0;

        if (auto* aux = removal->entry->XgetAuxDanteProxy())
        {
            // Pinned before the lock goes. The Dante proxy's own removal retires it only after
            // telling this registry, which looks for its carriers under this lock: so the proxy
            // is alive here, and a removal of it from now on keeps it until the pin is released.
            removal->auxPin = XDeviceProxyPin (aux);
            removalsInFlight.insert (removal.get());

            const ScopedLock pairingGuard (pairingLock);
            removal->auxDeparted = departedDante.count (aux) != 0;
        }
    }

    if (C_settings.removalTakenOut)
        C_settings.removalTakenOut (proxy->XgetDeviceID());

    if (xmayTouchEntries())
    {
        xfinishRemoval (*removal);
        return;
    }

    removal->proxyPin = XDeviceProxyPin (proxy);

    WeakReference<XPhysicalDeviceManager> registry (this);
    (new XRemovalMessage ([registry, removal]
    {
        if (auto* owner = registry.get())
            owner->xfinishRemoval (*removal);
        else
            xfinishRemovalWithoutRegistry (*removal);
    }))->post();
}

void XPhysicalDeviceManager::xfinishRemoval (XRemoval& removal)
{
    auto* entry = removal.entry.get();
    // The pinned Dante proxy, unless the message thread took it from the carrier meanwhile.
    auto* aux = entry->XgetAuxDanteProxy();

    if (removal.announced)
        removedListeners.call ([entry] (XPhysicalDeviceListener& l) { l.XdeviceRemovedHandler (entry); });

    removal.entry.reset();

    // The carrier is gone but its Dante module is not: it waits for the carrier's return.
    xparkDanteProxy (aux != nullptr && aux == removal.auxPin.get() ? aux : nullptr, removal);

    removal.auxPin.reset();
    removal.proxyPin.reset();
}

void XPhysicalDeviceManager::xfinishRemovalWithoutRegistry (XRemoval& removal)
{
    removal.entry.reset();
    removal.auxPin.reset();
    removal.proxyPin.reset();
}

void XPhysicalDeviceManager::xparkDanteProxy (XDanteDeviceProxy* dante, XRemoval& removal)
{
    String key;
    auto pairing = XDantePairing::none;

    // The proxy is pinned by the removal: its getters are safe here, outside the locks.
    if (dante != nullptr)
    {
        pairing = xdantePairingOf (*dante, key);
        xunlisten (dante);
    }

    // Decided and done in one locked section with the end of the removal's flight: a removal
    // of the Dante proxy either marked it departed before, or finds it in the table after.
    const ScopedLock guard (registryLock);
    removalsInFlight.erase (&removal);

    if (pairing == XDantePairing::none || removal.auxDeparted)
        return;

    const ScopedLock pairingGuard (pairingLock);

    if (departedDante.count (dante) != 0)
        return;

    auto& table = pairing == XDantePairing::byName ? waitingByName : waitingByDanteMac;
    table.emplace (key, dante);
}

void XPhysicalDeviceManager::xmarkDepartedInFlight (XDanteDeviceProxy* dante)
{
    for (auto* removal : removalsInFlight)
        if (removal->auxPin.get() == dante)
            removal->auxDeparted = true;
}

void XPhysicalDeviceManager::xdetachDanteProxy (XDanteDeviceProxy* dante, bool onMessageThread)
{
    std::vector<std::pair<int64, XPhysicalDevice*>> carriers;
    {
        const ScopedLock guard (registryLock);

        for (auto& filed : devices)
            if (filed.second->XgetAuxDanteProxy() == dante)
                carriers.emplace_back (filed.first, filed.second.get());

        const ScopedLock pairingGuard (pairingLock);

        for (auto* table : { &waitingByName, &waitingByDanteMac })
            for (auto waiting = table->begin(); waiting != table->end();)
                waiting = waiting->second == dante ? table->erase (waiting) : std::next (waiting);

        if (! onMessageThread && ! carriers.empty())
            departedDante.insert (dante);

        // Carriers whose removal took them out of the tables hold the proxy pinned: they must
        // not park it when they finish.
        xmarkDepartedInFlight (dante);
    }

    if (carriers.empty())
        return;

    if (onMessageThread)
    {
        for (auto& carrier : carriers)
            carrier.second->XsetDanteAuxDeviceProxy (nullptr);

        // A carrier's removal on another thread that took its entry, with this proxy, before
        // the line above has pinned the proxy inside its locked section: once this lock is had,
        // that pin is held, so retiring the proxy after this call keeps it alive.
        const ScopedLock guard (registryLock);
        xmarkDepartedInFlight (dante);
        return;
    }

    // The carriers leave the Dante proxy on the message thread; until then the pin keeps it
    // alive and departedDante keeps a carrier's removal from parking it.
    auto pin = std::make_shared<XDeviceProxyPin> (dante);
    WeakReference<XPhysicalDeviceManager> registry (this);

    (new XRemovalMessage ([registry, pin, dante, carriers]
    {
        auto* owner = registry.get();
        if (owner == nullptr)
            return;

        std::vector<XPhysicalDevice*> stillHolding;
        {
            const ScopedLock guard (owner->registryLock);

            for (auto& carrier : carriers)
            {
                auto found = owner->devices.find (carrier.first);
                if (found != owner->devices.end() && found->second.get() == carrier.second
                    && carrier.second->XgetAuxDanteProxy() == dante)
                    stillHolding.push_back (carrier.second);
            }
        }

        for (auto* carrier : stillHolding)
            carrier->XsetDanteAuxDeviceProxy (nullptr);

        const ScopedLock guard (owner->pairingLock);
        owner->departedDante.erase (dante);
    }))->post();
}

//==============================================================================
void XPhysicalDeviceManager::XproxyUpdatedHandler (XBaseProxy* baseProxy)
{
    auto* proxy = dynamic_cast<XDeviceProxy*> (baseProxy);
    XPhysicalDevice* entry = proxy != nullptr ? XgetDevice (proxy->XgetDeviceID()) : nullptr;

    if (entry == nullptr || entry->XgetDeviceProxy() != proxy)
    {
        XLogger::Xlog (XLogLevelError, "XPhysicalDeviceManager::XproxyUpdatedHandler: Null Device Proxy object to update. Abort operation!");
        return;
    }

    if (xsearchDanteComponentForKorvelDevice (proxy, entry))
        xtellDanteAdded (entry);

    xsaveIfWanted();
}

void XPhysicalDeviceManager::actionListenerCallback (const String& message)
{
    if (message == C_announceMessage)
    {
        // One at a time: a listener may remove an entry that is still to be announced.
        for (;;)
        {
            XPhysicalDevice* entry = nullptr;
            {
                const ScopedLock guard (registryLock);
                if (pending.empty())
                    break;

                entry = pending.front();
                pending.erase (pending.begin());
                announced.insert (entry);
            }

            addedListeners.call ([entry] (XPhysicalDeviceListener& l) { l.XdeviceAddedHandler (entry); });
        }

        return;
    }

    for (auto action : { XProxyActionConfiguration, XProxyActionIdentity, XProxyActionName,
                         XProxyActionNetworkSettings, XProxyActionFirmware })
    {
        if (message == XBaseProxy::C_actionText[action])
        {
            xsaveIfWanted();
            return;
        }
    }
}

//==============================================================================
void XPhysicalDeviceManager::xlisten (XBaseProxy* proxy)
{
    const ScopedLock guard (registryLock);

    if (listenedProxies.insert (proxy).second)
        proxy->addActionListener (this);
}

void XPhysicalDeviceManager::xunlisten (XBaseProxy* proxy)
{
    const ScopedLock guard (registryLock);

    if (listenedProxies.erase (proxy) != 0)
        proxy->removeActionListener (this);
}

void XPhysicalDeviceManager::xsaveIfWanted()
{
    if (saveFlag && saveSuspended == 0)
        listChanged = true;
}

//==============================================================================
XPhysicalDevice* XPhysicalDeviceManager::XgetDevice (int64 deviceID) const
{
    const ScopedLock guard (registryLock);
    auto found = devices.find (deviceID);
    return found != devices.end() ? found->second.get() : nullptr;
}

XPhysicalDevice* XPhysicalDeviceManager::XgetDeviceWithMacName (const String& mac) const
{
    const ScopedLock guard (registryLock);

    for (auto& filed : devices)
    {
        const auto own = filed.second->XgetDeviceMac();
        if (own.has_value() && XUtility::XconvertMacAddressToString (own->data()) == mac)
            return filed.second.get();
    }

    return nullptr;
}

XPhysicalDevice* XPhysicalDeviceManager::XgetDeviceWithDanteMac (const String& mac) const
{
    const ScopedLock guard (registryLock);

    for (auto& filed : devices)
        if (auto* cabrelon = dynamic_cast<XCabrelonDeviceProxy*> (filed.second->XgetDeviceProxy()))
            if (xmacText (cabrelon->XgetDeviceDante1MacAddress()) == mac)
                return filed.second.get();

    return nullptr;
}

bool XPhysicalDeviceManager::XgetDeviceListForModel (const String& model, Array<int64>& deviceIDs) const
{
    const ScopedLock guard (registryLock);
    bool appended = false;

    for (auto& filed : devices)
    {
        if (filed.second->XgetDeviceModel() == model)
        {
            deviceIDs.add (filed.first);
            appended = true;
        }
    }

    return appended;
}

bool XPhysicalDeviceManager::XgetDeviceListForDante (unsigned int inputs, unsigned int outputs, Array<int64>& deviceIDs) const
{
    const ScopedLock guard (registryLock);
    bool appended = false;

    // The Dante entries are exactly those bound to a Dante proxy of their own.
    for (auto& filed : devices)
    {
        auto* dante = dynamic_cast<XDanteDeviceProxy*> (filed.second->XgetDeviceProxy());

        if (dante != nullptr && (unsigned int) dante->XgetDanteNumOfInput() == inputs
            && (unsigned int) dante->XgetDanteNumOfOutput() == outputs)
        {
            deviceIDs.add (filed.first);
            appended = true;
        }
    }

    return appended;
}

bool XPhysicalDeviceManager::XremoveOfflinePhysicalDevice (uint64 deviceID)
{
    const auto removedBy = [deviceID] (const auto& manager) { return manager != nullptr && manager->XremoveOfflineProxy (deviceID); };

    return removedBy (XCabrelonDeviceProxyManager::XgetInstance())
        || removedBy (XTaldorDeviceProxyManager::XgetInstance())
        || removedBy (XDanteDeviceProxyManager::XgetInstance())
        || removedBy (XIP232DeviceProxyManager::XgetInstance());
}

bool XPhysicalDeviceManager::XcheckAvailableDeviceName (const String& name) const
{
    const ScopedLock guard (registryLock);

    for (auto& filed : devices)
        if (filed.second->XgetDeviceName() == name)
            return false;

    return true;
}

int XPhysicalDeviceManager::XgetNumberOfDevices() const
{
    const ScopedLock guard (registryLock);
    return (int) devices.size();
}

int XPhysicalDeviceManager::XgetNumberOfPendingAnnouncements() const
{
    const ScopedLock guard (registryLock);
    return (int) pending.size();
}

int XPhysicalDeviceManager::XgetNumberOfWaitingDanteProxies() const
{
    const ScopedLock guard (pairingLock);
    return (int) (waitingByName.size() + waitingByDanteMac.size());
}
