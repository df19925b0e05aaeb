#include "XPhysicalDeviceManagerTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelProxy/XProxyShutdown.h"

#include <thread>

using namespace korveltest::registry;
using Strings = std::vector<std::string>;

namespace
{
    constexpr uint64 C_dspID = 0x0012340000AAull;
    constexpr uint64 C_otherID = 0x0012340000BBull;
    constexpr uint64 C_danteID = 0x001DC1000001ull;
    constexpr uint64 C_secondDanteID = 0x001DC1000002ull;

    std::string id (uint64 deviceID)    { return std::to_string ((int64) deviceID); }

    // The Dante device named after the processor's MAC (in lower case: the match ignores case).
    XDanteDeviceProxy* addNamedDante (uint64 danteID = C_danteID)
    {
        return addDante (danteID, macTextOf (C_dspID).toLowerCase(), "Generic", danteID);
    }

    // Runs `work` on a thread of its own (which never holds the message-thread lock).
    void offTheMessageThread (const std::function<void()>& work)
    {
        std::thread worker (work);
        worker.join();
    }
}

//==============================================================================
TEST (XPhysicalDeviceManager, DanteModulePairsWithItsCarrierWhicheverComesFirst)
{
    for (const bool danteFirst : { false, true })
    {
        SCOPED_TRACE (danteFirst ? "Dante first" : "carrier first");
        RegistryScope registry;

        if (danteFirst)
        {
            addNamedDante();
            EXPECT_EQ (registry->XgetNumberOfWaitingDanteProxies(), 1);
            EXPECT_EQ (registry->XgetNumberOfDevices(), 0);
        }

        addCabrelon (C_dspID, "Rack", C_dspModelA);

        if (! danteFirst)
        {
            drain();
            EXPECT_EQ (registry.events.take(), Strings ({ "added " + id (C_dspID) }));
            addNamedDante();
        }

        drain();
        // Paired on arrival: the Dante side is told before the entry is announced.
        EXPECT_EQ (registry.events.take(), danteFirst ? Strings ({ "dante " + id (C_dspID), "added " + id (C_dspID) })
                                                       : Strings ({ "dante " + id (C_dspID) }));
        auto* carrier = registry->XgetDevice ((int64) C_dspID);
        ASSERT_NE (carrier, nullptr);
        EXPECT_TRUE (carrier->XhasDanteProxy());
        EXPECT_EQ (registry->XgetNumberOfDevices(), 1);     // no entry of the Dante device's own
        EXPECT_EQ (registry->XgetNumberOfWaitingDanteProxies(), 0);
    }
}

// A Taldor processor's Dante module is found by the MAC of the processor's first Dante port,
// whatever the module is named.
TEST (XPhysicalDeviceManager, TaldorCarrierPairsByItsDantePortsMacWhicheverComesFirst)
{
    constexpr uint64 C_taldorID = 0x0012340000CCull, C_moduleMacID = 0x001DC10000C1ull;

    for (const bool danteFirst : { false, true })
    {
        SCOPED_TRACE (danteFirst ? "Dante first" : "carrier first");
        RegistryScope registry;

        if (danteFirst)
            addDante (C_danteID, "Module Of Stage", "Taldor Module", C_moduleMacID);

        addTaldor (C_taldorID, "Stage DSP", C_taldorDSPModel, C_moduleMacID);

        if (! danteFirst)
            addDante (C_danteID, "Module Of Stage", "Taldor Module", C_moduleMacID);

        drain();
        auto* carrier = registry->XgetDevice ((int64) C_taldorID);
        ASSERT_NE (carrier, nullptr);
        EXPECT_EQ (carrier->XgetObjectID(), 320008);
        EXPECT_TRUE (carrier->XhasDanteProxy());
        EXPECT_EQ (registry->XgetNumberOfDevices(), 1);
        EXPECT_EQ (registry->XgetNumberOfWaitingDanteProxies(), 0);
        EXPECT_EQ (registry->XgetDeviceWithDanteMac (macTextOf (C_moduleMacID)), carrier);
        EXPECT_EQ (registry->XgetDeviceWithDanteMac (macTextOf (C_moduleMacID).toLowerCase()), nullptr);
    }
}

// Every proxy kind of the Taldor family gets the entry class made for it.
TEST (XPhysicalDeviceManager, EachTaldorKindGetsItsEntryClass)
{
    RegistryScope registry;
    const struct { const char* model; bool cabrelonProtocol; KorvelObjectID entry; } kinds[] = {
        { C_taldorDSPModel, false, 320008 },
        { C_wallPlateIOModel, false, 320013 },
        { C_vawenModel, false, 320012 },
        { C_merlaModel, false, 320014 },
        { C_palvetModel, false, 320011 },
        { C_taldorControlModel, true, 320009 },
    };

    uint64 unit = 0x0012340001A0ull;
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.model);
        ++unit;
        ASSERT_NE (kind.cabrelonProtocol ? addCabrelon (unit, kind.model, kind.model) : addTaldor (unit, kind.model, kind.model), nullptr);
        auto* entry = registry->XgetDevice ((int64) unit);
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->XgetObjectID(), kind.entry);
    }
}

TEST (XPhysicalDeviceManager, DanteDevicesOfOtherNamesStandAloneAndOnlyTheFirstOfAKeyWaits)
{
    RegistryScope registry;

    addDante (C_danteID, "Stage Box", "Generic", C_danteID);
    EXPECT_NE (registry->XgetDevice ((int64) C_danteID), nullptr);

    addNamedDante (C_secondDanteID);
    addNamedDante (C_secondDanteID + 1);
    EXPECT_EQ (registry->XgetNumberOfWaitingDanteProxies(), 1);

    // A touch panel never pairs, whatever waits under its MAC.
    addCabrelon (C_dspID, "Panel", C_touchModel);
    EXPECT_FALSE (registry->XgetDevice ((int64) C_dspID)->XhasDanteProxy());
    EXPECT_EQ (registry->XgetNumberOfWaitingDanteProxies(), 1);
}

// A carrier whose ID another family's entry holds already is thrown away: the Dante device
// waiting for it must still be waiting afterwards, not joined to the entry that was deleted.
TEST (XPhysicalDeviceManager, PairsOnlyAnEntryThatWasFiled)
{
    RegistryScope registry;
    XLogCapture log;

    addIP232 (C_dspID, "Gateway", C_otherID);
    addNamedDante();
    ASSERT_EQ (registry->XgetNumberOfWaitingDanteProxies(), 1);

    addCabrelon (C_dspID, "Rack", C_dspModelA);

    EXPECT_EQ (log.XcountErrorLines ("XPhysicalDeviceManager::XaddDevice: try to add in duplicate device"), 1);
    EXPECT_EQ (registry->XgetNumberOfWaitingDanteProxies(), 1);
    EXPECT_FALSE (registry->XgetDevice ((int64) C_dspID)->XhasDanteProxy());
}

TEST (XPhysicalDeviceManager, RemovedCarrierPutsItsDanteModuleBackSoThatItsReturnPairsAgain)
{
    for (const bool offThread : { false, true })
    {
        SCOPED_TRACE (offThread ? "removed off the message thread" : "removed on the message thread");
        RegistryScope registry;

        addCabrelon (C_dspID, "Rack", C_dspModelA);
        addNamedDante();
        drain();
        registry.events.take();

        const auto remove = [&] { EXPECT_TRUE (registry->XremoveOfflinePhysicalDevice (C_dspID)); };
        if (offThread)
            offTheMessageThread (remove);
        else
            remove();

        EXPECT_EQ (registry->XgetDevice ((int64) C_dspID), nullptr);
        drain();
        EXPECT_EQ (registry.events.take(), Strings ({ "removed " + id (C_dspID) }));
        EXPECT_EQ (registry->XgetNumberOfWaitingDanteProxies(), 1);

        addCabrelon (C_dspID, "Rack", C_dspModelA);
        drain();
        EXPECT_EQ (registry.events.take(), Strings ({ "dante " + id (C_dspID), "added " + id (C_dspID) }));
        EXPECT_TRUE (registry->XgetDevice ((int64) C_dspID)->XhasDanteProxy());
    }
}

// A Dante proxy its manager removes is left by the carrier that holds it and by the waiting
// table; nothing touches it afterwards (AddressSanitizer shows a touch), and a carrier that
// arrives later finds nothing to pair with.
TEST (XPhysicalDeviceManager, RemovedDanteProxyLeavesItsCarrierAndTheWaitingTable)
{
    for (const bool paired : { true, false })
    {
        for (const bool offThread : { false, true })
        {
            SCOPED_TRACE (String (paired ? "paired" : "waiting") + (offThread ? ", off the message thread" : ""));
            RegistryScope registry;

            if (paired)
                addCabrelon (C_dspID, "Rack", C_dspModelA);

            auto* dante = addNamedDante();
            dante->XsetProxyOnlineStatus (false);
            const auto remove = [] { EXPECT_TRUE (XDanteDeviceProxyManager::XgetInstance()->XremoveOfflineProxy (C_danteID)); };

            if (offThread)
                offTheMessageThread (remove);
            else
                remove();

            drain();
            XDanteDeviceProxyManager::XgetInstance()->XsweepRetiredProxies();
            EXPECT_EQ (XDanteDeviceProxyManager::XgetInstance()->XgetNumberOfRetiredProxies(), 0);
            EXPECT_EQ (registry->XgetNumberOfWaitingDanteProxies(), 0);

            if (! paired)
                addCabrelon (C_dspID, "Rack", C_dspModelA);

            auto* carrier = registry->XgetDevice ((int64) C_dspID);
            ASSERT_NE (carrier, nullptr);
            EXPECT_FALSE (carrier->XhasDanteProxy());

            // The carrier going away now parks nothing.
            EXPECT_TRUE (registry->XremoveOfflinePhysicalDevice (C_dspID));
            drain();
            EXPECT_EQ (registry->XgetNumberOfWaitingDanteProxies(), 0);
        }
    }
}

// The Dante proxy's own removal, run on another thread right when a carrier's removal has
// taken the carrier's entry out of the tables (forced there through the settings' hook): the
// carrier's removal holds the proxy pinned by then, so the Dante manager retires it instead of
// deleting it, the proxy stays usable until the carrier's removal is done, and it is never
// parked as waiting for the carrier's return.
TEST (XPhysicalDeviceManager, DanteProxyRemovedWhileItsCarrierIsRemovedStaysPinnedAndIsNotParked)
{
    for (const bool offThread : { false, true })
    {
        SCOPED_TRACE (offThread ? "carrier removed off the message thread" : "carrier removed on the message thread");
        RegistryScope registry;
        addCabrelon (C_dspID, "Rack", C_dspModelA);
        auto* dante = addNamedDante();
        dante->XsetProxyOnlineStatus (false);
        drain();
        registry.events.take();
        ASSERT_EQ (registry->XgetDevice ((int64) C_dspID)->XgetAuxDanteProxy(), dante);

        auto danteManager = XDanteDeviceProxyManager::XgetInstance();
        int retiredMeanwhile = -1;
        std::string nameMeanwhile;
        const auto savedSettings = XPhysicalDeviceManager::C_settings;
        XPhysicalDeviceManager::C_settings.removalTakenOut = [&] (int64 deviceID)
        {
            if (deviceID != (int64) C_dspID)
                return;

            std::thread ([&] { EXPECT_TRUE (danteManager->XremoveOfflineProxy (C_danteID)); }).join();
            retiredMeanwhile = danteManager->XgetNumberOfRetiredProxies();

            if (retiredMeanwhile == 1)  // kept alive: it may be asked
                nameMeanwhile = dante->XgetDeviceName().toStdString();
        };

        const auto remove = [&] { EXPECT_TRUE (registry->XremoveOfflinePhysicalDevice (C_dspID)); };
        if (offThread)
            offTheMessageThread (remove);
        else
            remove();

        XPhysicalDeviceManager::C_settings = savedSettings;
        EXPECT_EQ (retiredMeanwhile, 1) << "the Dante proxy was deleted while the carrier's removal held it";
        EXPECT_EQ (nameMeanwhile, macTextOf (C_dspID).toLowerCase().toStdString());

        drain();
        EXPECT_EQ (registry.events.take(), Strings ({ "removed " + id (C_dspID) }));
        EXPECT_EQ (registry->XgetNumberOfWaitingDanteProxies(), 0) << "a removed Dante proxy was parked";
        danteManager->XsweepRetiredProxies();
        EXPECT_EQ (danteManager->XgetNumberOfRetiredProxies(), 0) << "the carrier's removal still pins it";

        // The carrier's return finds no Dante module to pair with.
        addCabrelon (C_dspID, "Rack", C_dspModelA);
        drain();
        EXPECT_FALSE (registry->XgetDevice ((int64) C_dspID)->XhasDanteProxy());
    }
}

// An entry removed while its announcement is still queued is never announced and never
// reported removed.
TEST (XPhysicalDeviceManager, EntryRemovedBeforeItsAnnouncementIsNeitherAnnouncedNorReportedRemoved)
{
    for (const bool offThread : { false, true })
    {
        SCOPED_TRACE (offThread ? "removed off the message thread" : "removed on the message thread");
        RegistryScope registry;

        addCabrelon (C_dspID, "Rack", C_dspModelA);
        addCabrelon (C_otherID, "Other", C_dspModelA);
        ASSERT_EQ (registry->XgetNumberOfPendingAnnouncements(), 2);

        const auto remove = [&] { EXPECT_TRUE (registry->XremoveOfflinePhysicalDevice (C_dspID)); };
        if (offThread)
            offTheMessageThread (remove);
        else
            remove();

        EXPECT_EQ (registry->XgetNumberOfPendingAnnouncements(), 1);
        drain();
        EXPECT_EQ (registry.events.take(), Strings ({ "added " + id (C_otherID) }));
    }
}

TEST (XPhysicalDeviceManager, ListenersCanBeRemoved)
{
    RegistryScope registry;
    registry->XremoveDeviceAddedListener (&registry.events);
    registry->XremoveDeviceRemovedListener (&registry.events);

    addCabrelon (C_dspID, "Rack", C_dspModelA);
    drain();
    EXPECT_TRUE (registry->XremoveOfflinePhysicalDevice (C_dspID));
    drain();

    EXPECT_TRUE (registry.events.take().empty());
}

// After the registry is deleted, the managers and the proxies it heard must not reach it
// (AddressSanitizer reports the use of the deleted registry otherwise).
TEST (XPhysicalDeviceManager, DeletedRegistryIsHeardByNoManagerAndNoProxy)
{
    RegistryScope registry;
    auto* proxy = addCabrelon (C_dspID, "Rack", C_dspModelA);
    drain();
    registry.events.take();

    XPhysicalDeviceManager::XclearInstance();

    proxy->sendActionMessage (XBaseProxy::C_actionText[XProxyActionConfiguration]);
    addCabrelon (C_otherID, "Other", C_dspModelA);
    EXPECT_TRUE (XCabrelonDeviceProxyManager::XgetInstance()->XremoveOfflineProxy (C_dspID));
    drain();

    EXPECT_TRUE (registry.events.take().empty());
    // A new registry starts empty and unstarted.
    EXPECT_EQ (XPhysicalDeviceManager::XgetInstance()->XgetNumberOfDevices(), 0);
}

// Stopping drops the queued announcements: such an entry is never reported removed either.
TEST (XPhysicalDeviceManager, StoppedRegistryHearsOfNoNewProxyButFollowsRemovals)
{
    RegistryScope registry;
    addCabrelon (C_dspID, "Rack", C_dspModelA);
    drain();
    registry.events.take();
    addCabrelon (C_otherID, "Other", C_dspModelA);

    registry->XstopService();
    addCabrelon (C_dspID + 1, "New", C_dspModelA);
    EXPECT_EQ (registry->XgetDevice ((int64) C_dspID + 1), nullptr);

    EXPECT_TRUE (registry->XremoveOfflinePhysicalDevice (C_dspID));
    EXPECT_TRUE (registry->XremoveOfflinePhysicalDevice (C_otherID));
    drain();
    EXPECT_EQ (registry.events.take(), Strings ({ "removed " + id (C_dspID) }));
    EXPECT_EQ (registry->XgetNumberOfDevices(), 0);
}

//==============================================================================
TEST (XPhysicalDeviceManager, ProxiesWithoutAnEntryClassAddNothing)
{
    RegistryScope registry;
    XLogCapture log;

    // The plain Cabrelon proxy.
    auto plain = cabrelonRecord (C_otherID, "Plain", C_dspModelA);
    std::unique_ptr<XBaseObject> proxy (XBaseObject::XcreateObject (300001, nullptr, plain.get()));
    registry->XproxyAddedHandler (static_cast<XBaseProxy*> (dynamic_cast<XDeviceProxy*> (proxy.get())));
    registry->XproxyAddedHandler (nullptr);

    // A Cabrelon DSP proxy without its model's definition.
    std::unique_ptr<XBaseObject> bare (XBaseObject::XcreateObject (300002, nullptr, plain.get()));
    registry->XproxyAddedHandler (static_cast<XBaseProxy*> (dynamic_cast<XDeviceProxy*> (bare.get())));

    EXPECT_EQ (log.XcountErrorLines ("XPhysicalDeviceManager::XproxyAddedHandler: Unexpected Proxy Type \"300001\". Abort Adding Device!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XPhysicalDeviceManager::XproxyAddedHandler: Null Device Proxy object to add. Abort Adding Device!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XPhysicalDeviceManager::XproxyAddedHandler: Cabrelon DSP Device Definition is null. Abort Adding Device!"), 1);
    EXPECT_EQ (registry->XgetNumberOfDevices(), 0);
}

TEST (XPhysicalDeviceManager, LookUps)
{
    RegistryScope registry;
    addCabrelon (C_dspID, "Rack", C_dspModelA);
    addCabrelon (C_otherID, "Panel", C_touchModel);
    addDante (C_danteID, "Stage Box", "Generic", C_danteID, 8, 4);

    EXPECT_EQ (registry->XgetDevice ((int64) C_dspID)->XgetDeviceName(), "Rack");
    EXPECT_EQ (registry->XgetDevice (1), nullptr);
    EXPECT_EQ (registry->XgetDeviceWithMacName (macTextOf (C_otherID)), registry->XgetDevice ((int64) C_otherID));
    EXPECT_EQ (registry->XgetDeviceWithMacName (macTextOf (C_otherID).toLowerCase()), nullptr);
    EXPECT_EQ (registry->XgetDeviceWithDanteMac (macTextOf (C_dspID)), nullptr);   // Cabrelon proxies have no Dante MAC

    Array<int64> ids { 7 };
    EXPECT_TRUE (registry->XgetDeviceListForModel (C_dspModelA, ids));
    EXPECT_FALSE (registry->XgetDeviceListForModel ("None", ids));
    EXPECT_EQ (ids, Array<int64> ({ 7, (int64) C_dspID }));

    Array<int64> dante;
    EXPECT_FALSE (registry->XgetDeviceListForDante (4, 8, dante));
    EXPECT_TRUE (registry->XgetDeviceListForDante (8, 4, dante));
    EXPECT_EQ (dante, Array<int64> ({ (int64) C_danteID }));

    EXPECT_FALSE (registry->XcheckAvailableDeviceName ("Rack"));
    EXPECT_TRUE (registry->XcheckAvailableDeviceName ("rack"));

    // Online devices are not removed.
    XDanteDeviceProxyManager::XgetInstance()->XgetDanteDeviceProxy ((int64) C_danteID)->XsetProxyOnlineStatus (true);
    XLogCapture log;
    EXPECT_FALSE (registry->XremoveOfflinePhysicalDevice (C_danteID));
    EXPECT_NE (registry->XgetDevice ((int64) C_danteID), nullptr);
}

// The registry leaves the very proxy managers it joined, also after the program's end has
// forgotten them while a call (a service's report, say) still holds one: what that manager
// announces afterwards reaches no registry that left. In a process of its own: the end holds for
// the rest of the process.
TEST (XPhysicalDeviceManager, AStopAfterTheProxyEndLeavesTheManagersItJoined)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT ({
        XLogger::C_CurrentLogLevel = (int) XLogLevelNone;
        bool left = false;
        {
            RegistryScope registry;
            const auto held = XCabrelonDeviceProxyManager::XgetInstance();
            XProxyShutdown::XshutdownProxies();
            registry->XstopService();

            const auto record = cabrelonRecord (C_dspID, "Rack", C_dspModelA);
            held->XcreateOfflineDeviceProxy (C_dspID, record.get());
            drain();
            const auto events = registry.events.take();
            left = registry->XgetNumberOfDevices() == 0 && events.empty();

            if (! left)
                std::fprintf (stderr, "entries after the stop: %d, first event: %s\n", registry->XgetNumberOfDevices(),
                              events.empty() ? "none" : events.front().c_str());
        }
        std::fflush (nullptr);
        std::_Exit (left ? 0 : 1);
    }, ::testing::ExitedWithCode (0), "");
}
