#include "CabrelonDeviceManagerTestSupport.h"
#include "DeviceProxyTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

using namespace korveltest;
using korveltest::cabrelonmanager::RecordingProxyListener;

// The Taldor device proxy manager, called as the Taldor service calls it, its clock in the
// test's hand: the heartbeat filter and connection checks, filing by ID and by whole name,
// renames, model changes, bounds, and listeners told without the manager's lock held.

namespace
{
    // A model of the test's own whose definition names the wide-area proxy class.
    constexpr const char* C_model = "TALDOR-WAN-TEST";

    void addTestModel()
    {
        String error;
        auto element = XXMLReader::XparseText ("<DEFINITION ID=\"243099\" NAME=\"TALDOR-WAN-TEST\" DESC=\"Test\" CAT1=\"HIDDEN\" MANUFACTURER=\"Korvel\" "
                                               "CPU_FW=\"4_6_0\" ANALOG_FW=\"255:255\" PANEL_FW=\"255:255\" BOOT_ID=\"0x3008\" PROXY_ID=\"300014\" "
                                               "NV_GUI=\"410000\" T_1=\"TALDOR-WAN-TEST\"/>", error);
        ASSERT_NE (element, nullptr) << error;
        XObjectDefinition::Ptr definition (new XTaldorDeviceDefinition());
        const auto id = definition->XloadXML (element.get());
        ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice, id, definition));
        ASSERT_NE (dynamic_cast<XTaldorDeviceDefinition*> (XDefinitionLibraryManager::XgetInstance()->XgetDefinition (String (C_model)).get()), nullptr);
    }

    std::unique_ptr<XTaldorDeviceID> taldorRecord (unsigned long long deviceID, const String& name, const String& model = C_model)
    {
        auto record = std::make_unique<XTaldorDeviceID>();
        record->XsetDeviceID (deviceID);
        record->XsetDeviceName (name);
        record->XsetDeviceModelName (model);
        return record;
    }

    class TaldorManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            saved = XTaldorDeviceProxyManager::C_settings;
            XTaldorDeviceProxyManager::XclearInstance();
            XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeDeviceModel);
            ASSERT_NO_FATAL_FAILURE (addTestModel());
            XTaldorDeviceProxyManager::C_settings.clock = [this] { return now; };
            manager = XTaldorDeviceProxyManager::XgetInstance().get();
            manager->XaddTaldorProxyAddedListener (&listener);
            manager->XaddTaldorProxyRemovedListener (&listener);
        }

        void TearDown() override
        {
            XTaldorDeviceProxyManager::XclearInstance();
            XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
            XTaldorDeviceProxyManager::C_settings = saved;
        }

        struct Flags { bool skip = false, isNew = false, check = false; };

        Flags heartbeat (unsigned long long deviceID, unsigned int status = 0)
        {
            Flags flags;
            manager->XDeviceHeartBeatReceived (deviceID, status, flags.skip, flags.isNew, flags.check);
            return flags;
        }

        void report (unsigned long long deviceID, const String& name, bool online, const String& model = C_model)
        {
            auto record = taldorRecord (deviceID, name, model);
            manager->XDeviceInfoReceived (deviceID, record.get(), online, false);
        }

        int64 now = 1000000;
        XTaldorDeviceProxyManagerSettings saved;
        XTaldorDeviceProxyManager* manager = nullptr;
        RecordingProxyListener listener;
    };
}

//==============================================================================
// Heartbeats sooner than 100 ms after the last one taken, with its status word, are ignored and do
// not move it; one whose status word changed (a unit tells the network at once when a netlist
// load begins or ends, however soon after its routine heartbeat) is taken. A known device's
// connection is checked on the first heartbeat more than 10 s after the last check.
TEST_F (TaldorManagerTest, HeartbeatFilterAndConnectionCheck)
{
    constexpr unsigned int loading = 32;
    const struct { int64 at; unsigned int status; bool filed; bool skip; bool isNew; bool check; } rows[] = {
        { 0, 0, false, false, true, true },
        { 99, 0, false, true, false, false },           // 99 ms: ignored
        { 100, 0, false, false, true, true },           // 100 ms after the last one taken
        { 199, 0, false, true, false, false },
        { 300, 0, true, false, false, true },           // filed now: the first check is due
        { 5000, 0, true, false, false, false },
        { 5040, loading, true, false, false, false },   // the load begins 40 ms after: taken
        { 5070, loading, true, true, false, false },    // the same word again: ignored
        { 5090, 0, true, false, false, false },         // and ends: taken
        { 5120, 0, true, true, false, false },
        { 10300, 0, true, false, false, false },        // 10 s after the check: not yet
        { 10400, 0, true, false, false, true },
        { 10600, 0, true, false, false, false },
        { 10610, loading, true, false, false, false },  // a word flipping without pause: the
        { 10620, 0, true, false, false, false },        // window takes three heartbeats,
        { 10630, loading, true, true, false, false },   // a fourth waits
        { 10700, loading, true, false, false, false },  // for the next window
    };

    const int64 start = now;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.at);
        now = start + row.at;

        if (row.filed && manager->XgetTaldorDeviceProxy ((int64) 7) == nullptr)
            report (7, "Rack", false);

        const auto flags = heartbeat (7, row.status);
        EXPECT_EQ (flags.skip, row.skip);
        EXPECT_EQ (flags.isNew, row.isNew);
        EXPECT_EQ (flags.check, row.check);
    }
}

// Heartbeats handled out of their order of arrival (the service's processor threads run in no
// fixed order): one that arrived before the newest one taken with that one's word is skipped, and
// the word of one taken but handled late (behind its connection check) is not put back over the
// word of one that arrived after it. Heartbeats without an arrival number go as they come.
TEST_F (TaldorManagerTest, HeartbeatsHandledOutOfTheirOrderOfArrival)
{
    constexpr unsigned int loading = 32;
    report (7, "Rack", false);
    auto* unit = manager->XgetTaldorDeviceProxy ((int64) 7);
    ASSERT_NE (unit, nullptr);

    const struct { int64 at; unsigned int status; uint64 arrival; bool skip; } filtered[] = {
        { 0, 0, 10, false },
        { 200, 0, 20, false },          // a routine heartbeat
        { 240, loading, 21, false },    // the load begins 40 ms after: another word, taken
        { 250, loading, 19, true },     // arrived before the newest taken, with its word: skipped
        { 260, loading, 0, true },      // no number: a repeat of the last word taken
        { 270, 0, 0, false },           // no number, another word: taken (the window's third)
        { 300, 0, 22, true },           // a repeat within 100 ms of the last taken
        { 500, loading, 18, false },    // older than the newest numbered, but another word than the last taken:
                                        // taken, and its proxy keeps the newer word
        { 550, 0, 17, true },           // older, with the last taken word
        { 600, loading, 23, false },
    };

    const int64 start = now;

    for (const auto& row : filtered)
    {
        SCOPED_TRACE (row.at);
        now = start + row.at;
        Flags flags;
        manager->XDeviceHeartBeatArrived (7, row.status, row.arrival, flags.skip, flags.isNew, flags.check);
        EXPECT_EQ (flags.skip, row.skip);
        EXPECT_FALSE (flags.isNew);
    }

    // The ends of the handling of heartbeats taken, in the order they come, and the word the
    // unit holds after each.
    const struct { unsigned int status; uint64 arrival; unsigned int word; } handled[] = {
        { 2, 30, 2 },
        { loading, 32, loading },       // handled before the one that arrived before it
        { 2, 31, loading },             // which puts back nothing
        { 2, 0, 2 },                    // no number: stored as it comes
        { loading, 31, 2 },             // still older than the newest stored
        { loading, 33, loading },
    };

    for (const auto& row : handled)
    {
        SCOPED_TRACE (row.arrival);
        manager->XupdateDeviceOnlineCountOfArrival (7, row.status, row.arrival);
        EXPECT_EQ (unit->XgetDeviceStatusFlag(), row.word);
        EXPECT_TRUE (unit->XgetProxyOnlineStatus());
    }
}

// A heartbeat that arrived before the newest taken but shows another word (a load's begin
// handled after its end) is taken: the proxy keeps the newer word, and a processor's proxy sees
// the load. It counts in the window's bound, and the newest taken stays the reference for repeats.
TEST_F (TaldorManagerTest, AnOlderHeartbeatWithAnotherWordIsTakenButIsNoReference)
{
    constexpr unsigned int loading = 32;
    report (7, "Rack", false);
    auto* unit = manager->XgetTaldorDeviceProxy ((int64) 7);
    ASSERT_NE (unit, nullptr);

    const struct { int64 at; unsigned int status; uint64 arrival; bool skip; } filtered[] = {
        { 0, 0, 1, false },             // routine
        { 1000, 0, 3, false },          // the load's end, handled first
        { 1010, loading, 2, false },    // its begin, handled after: taken, the window's second
        { 1020, 0, 4, true },           // repeats the newest taken (not the older one) within 100 ms
        { 1030, 1, 5, false },          // another word: the window's third
        { 1040, 2, 6, true },           // the window is full
        { 1050, 1, 2, true },           // older, with the newest taken word
    };

    const int64 start = now;

    for (const auto& row : filtered)
    {
        SCOPED_TRACE (row.at);
        now = start + row.at;
        Flags flags;
        manager->XDeviceHeartBeatArrived (7, row.status, row.arrival, flags.skip, flags.isNew, flags.check);
        EXPECT_EQ (flags.skip, row.skip);
        EXPECT_FALSE (flags.isNew);
    }

    manager->XupdateDeviceOnlineCountOfArrival (7, 0, 3);
    manager->XupdateDeviceOnlineCountOfArrival (7, loading, 2);
    EXPECT_EQ (unit->XgetDeviceStatusFlag(), 0u);
    EXPECT_TRUE (unit->XgetProxyOnlineStatus());
}

// The last-heartbeat times are bounded, and a removed device's time goes with its proxy.
TEST_F (TaldorManagerTest, HeartbeatTimesAreBoundedAndPrunedOnRemoval)
{
    XTaldorDeviceProxyManager::C_settings.maxHeartbeatEntries = 3;

    for (unsigned long long id = 1; id <= 3; ++id)
        EXPECT_FALSE (heartbeat (id).skip);

    EXPECT_TRUE (heartbeat (4).skip);                           // full, all within the window
    now += 100;
    EXPECT_FALSE (heartbeat (4).skip);                          // the stale ones made room
    EXPECT_LE (manager->XgetNumberOfHeartbeatEntries(), 3);

    report (4, "Rack", false);
    EXPECT_TRUE (manager->XremoveOfflineProxy (4));
    EXPECT_EQ (manager->XgetNumberOfHeartbeatEntries(), 0);
}

// Reports file a proxy by ID and by the whole name: added once, then updated; a renamed device
// is found under its new name only; a filed offline proxy whose device reports another model
// is removed, listeners told.
TEST_F (TaldorManagerTest, FilingRenamesAndModelChanges)
{
    report (11, "Stage Left", false);
    report (11, "Stage Left", true);
    EXPECT_EQ (listener.events(), (std::vector<std::string> { "added 11", "updated 11" }));

    auto* proxy = manager->XgetTaldorDeviceProxy ((int64) 11);
    ASSERT_NE (proxy, nullptr);
    EXPECT_NE (dynamic_cast<XTaldorWanDeviceProxy*> (proxy), nullptr);
    EXPECT_EQ (manager->XgetTaldorDeviceProxy ("Stage Left"), proxy);
    EXPECT_EQ (manager->XgetTaldorDeviceProxy ("Stage"), nullptr);

    report (11, "Stage Right", true);
    EXPECT_EQ (manager->XgetTaldorDeviceProxy ("Stage Right"), proxy);
    EXPECT_EQ (manager->XgetTaldorDeviceProxy ("Stage Left"), nullptr);

    // Online: a model change is an update.
    listener.clear();
    report (11, "Stage Right", true, "NO_SUCH_MODEL");
    EXPECT_EQ (manager->XgetTaldorDeviceProxy ((int64) 11), proxy);

    // Offline: the proxy leaves; the new model has no class, so nothing takes its place.
    manager->XsetDeviceProxyOffline (11);
    listener.clear();
    report (11, "Stage Right", false, "OTHER_MODEL");
    EXPECT_EQ (listener.events(), (std::vector<std::string> { "removed 11" }));
    EXPECT_EQ (manager->XgetTaldorDeviceProxy ((int64) 11), nullptr);
    EXPECT_EQ (manager->XgetTaldorDeviceProxy ("Stage Right"), nullptr);
}

// Past the bound a device is not filed.
TEST_F (TaldorManagerTest, NumberOfProxiesIsBounded)
{
    XTaldorDeviceProxyManager::C_settings.maxDeviceProxies = 2;

    report (1, "A", false);
    report (2, "B", false);
    report (3, "C", false);

    EXPECT_EQ (manager->XgetNumberOfProxies(), 2);
    EXPECT_EQ (manager->XgetTaldorDeviceProxy ((int64) 3), nullptr);
}

// The removed-listeners of a model change are told without the manager's lock held: another
// thread's look-up during the notification does not wait.
TEST_F (TaldorManagerTest, RemovalIsAnnouncedWithoutTheManagerLock)
{
    struct LookingListener : public XProxyListener
    {
        void XproxyAddedHandler (XBaseProxy*) override {}
        void XproxyUpdatedHandler (XBaseProxy*) override {}
        void XproxyRemovedHandler (XBaseProxy*) override
        {
            auto lookUp = std::async (std::launch::async, [] { return XTaldorDeviceProxyManager::XgetInstance()->XgetNumberOfProxies(); });
            answered = lookUp.wait_for (std::chrono::seconds (2)) == std::future_status::ready;
        }

        bool answered = false;
    } looking;

    report (21, "Booth", false);
    manager->XaddTaldorProxyRemovedListener (&looking);
    report (21, "Booth", false, "NO_SUCH_MODEL");
    manager->XremoveTaldorProxyRemovedListener (&looking);

    EXPECT_TRUE (looking.answered);
}

// A stored device's record makes an offline proxy (a wide-area one with its longer offline
// count); for a filed device it is an update that leaves the proxy offline until the next
// heartbeat taken.
TEST_F (TaldorManagerTest, OfflineProxiesOfStoredDevices)
{
    report (33, "Old Name", true);
    listener.clear();

    const struct { unsigned long long id; const char* name; bool wan; const char* event; int delay; } rows[] = {
        { 31, "Remote", true, "added 31", XTaldorDeviceProxyManager::C_wanOnlineDetectionDelayTicks },
        { 32, "Local", false, "added 32", 0 },
        { 33, "New Name", false, "updated 33", 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto record = taldorRecord (row.id, row.name);
        record->XsetDeviceWanBased (row.wan);
        manager->XcreateOfflineDeviceProxy (row.id, record.get());

        auto* proxy = manager->XgetTaldorDeviceProxy ((int64) row.id);
        ASSERT_NE (proxy, nullptr);
        EXPECT_EQ (listener.events(), (std::vector<std::string> { row.event }));
        EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
        EXPECT_EQ (proxy->XisWanBasedDevice(), row.wan);
        EXPECT_EQ (proxy->XgetDeviceSpecialOnlineDetectionDelay(), row.delay);
        EXPECT_EQ (proxy->XgetDeviceName(), String (row.name));
        listener.clear();
    }

    EXPECT_FALSE (heartbeat (33).skip);
    manager->XupdateDeviceOnlineCount (33, 0);
    EXPECT_TRUE (manager->XgetTaldorDeviceProxy ((int64) 33)->XgetProxyOnlineStatus());
}

// When a heartbeat's device does not give its information, the heartbeat's settings that parse
// go into the record (the identity action only when something differs) and the proxy is marked
// as not reachable; a device not filed is left alone.
TEST_F (TaldorManagerTest, FailedInformationTakesTheHeartbeatsSettings)
{
    auto record = taldorRecord (41, "Rack");
    unsigned char ip[4] = { 10, 0, 0, 5 }, gateway[4] = { 10, 0, 0, 1 }, mask[4] = { 255, 255, 255, 0 };
    record->XsetDeviceIP (ip);
    record->XsetDeviceGateway (gateway);
    record->XsetDeviceSubnetMask (mask);
    record->XsetDeviceDHCPEnabled (false);
    // Offline: no going-online work runs on a worker meanwhile and sets the readiness itself.
    manager->XDeviceInfoReceived (41, record.get(), false, false);
    auto* proxy = manager->XgetTaldorDeviceProxy ((int64) 41);
    ASSERT_NE (proxy, nullptr);
    ActionLetters actions (*proxy);

    const auto dotted = [] (const XDeviceIPv4Address& address) { return XUtility::XconvertIpAddressToString (address.data()); };

    const struct { const char* what; const char* ip; const char* gateway; const char* mask; bool dhcp;
                   const char* ipAfter; const char* gatewayAfter; const char* maskAfter; bool identityAction; } rows[] = {
        { "the same settings", "10.0.0.5", "10.0.0.1", "255.255.255.0", false, "10.0.0.5", "10.0.0.1", "255.255.255.0", false },
        { "new address and DHCP, a gateway that does not parse", "10.0.0.9", "gateway", "255.255.0.0", true,
          "10.0.0.9", "10.0.0.1", "255.255.0.0", true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        proxy->XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
        actions.collect (1);

        manager->XUpdateDeviceIPConfigAfterFailed (41, row.ip, row.gateway, row.mask, row.dhcp);
        EXPECT_EQ (proxy->XgetDeviceIPAddressString(), String (row.ipAfter));
        EXPECT_EQ (dotted (proxy->XgetDeviceGatewayAddress()), String (row.gatewayAfter));
        EXPECT_EQ (dotted (proxy->XgetDeviceSubnetMaskAddress()), String (row.maskAfter));
        EXPECT_EQ (proxy->XgetDeviceDHCPEnableFlag(), row.dhcp);
        EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusFailed);
        EXPECT_EQ (actions.collect (row.identityAction ? 2 : 1).contains ("a"), row.identityAction);
    }

    manager->XUpdateDeviceIPConfigAfterFailed (42, "10.0.0.7", "10.0.0.1", "255.255.255.0", false);
    EXPECT_EQ (manager->XgetNumberOfProxies(), 1);
    EXPECT_EQ (proxy->XgetDeviceIPAddressString(), String ("10.0.0.9"));
}

// The proxy is of the class the model's definition names; the DSP processors among them are
// listed, appended to what the caller's list held.
TEST_F (TaldorManagerTest, ProxyClassComesFromTheModelsDefinition)
{
    std::vector<XDeviceProxyPin> listed;
    EXPECT_FALSE (manager->XgetTaldorDSPDeviceProxyList (listed));

    const struct { unsigned long long id; const char* model; bool processor; } rows[] = {
        { 51, "TALDOR-X8", true },
        { 52, C_model, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        report (row.id, "Unit " + String (row.id), false, row.model);
        auto* proxy = manager->XgetTaldorDeviceProxy ((int64) row.id);
        ASSERT_NE (proxy, nullptr);
        EXPECT_EQ (dynamic_cast<XTaldorDSPDeviceProxy*> (proxy) != nullptr, row.processor);
        EXPECT_EQ (dynamic_cast<XTaldorWanDeviceProxy*> (proxy) != nullptr, ! row.processor);
    }

    ASSERT_TRUE (manager->XgetTaldorDSPDeviceProxyList (listed));
    ASSERT_EQ (listed.size(), 1u);
    EXPECT_EQ (listed[0]->XgetDeviceID(), 51);

    // Appended, never emptied first: true with entries even when none is added.
    manager->XremoveOfflineProxy (51);
    EXPECT_TRUE (manager->XgetTaldorDSPDeviceProxyList (listed));
    EXPECT_EQ (listed.size(), 1u);
}

// The heartbeat time of a device without a proxy yet keeps filtering: neither its own new proxy's
// making nor another device's removal takes it away.
TEST_F (TaldorManagerTest, DevicesBeingDiscoveredKeepTheirHeartbeatTime)
{
    report (61, "Other", false);

    const struct { const char* what; std::function<void()> meanwhile; } rows[] = {
        { "its proxy made from the heartbeat", [this] { manager->XNewDeviceHeartBeatReceived (62, C_model, "10.0.0.9", "10.0.0.1", "255.255.255.0", false); } },
        { "another device's proxy removed", [this] { EXPECT_TRUE (manager->XremoveOfflineProxy (61)); } },
    };

    unsigned long long id = 62;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EXPECT_FALSE (heartbeat (id).skip);
        row.meanwhile();
        now += 99;
        EXPECT_TRUE (heartbeat (id).skip);
        now += 1;
        EXPECT_FALSE (heartbeat (id).skip);
        now += 1000;
        ++id;
    }
}

// Leaving the service stops what every filed proxy's commands do (the service stops after its
// managers, so no command may read from it any more); joining it again lets them run, and a proxy
// filed while the manager listens runs.
TEST_F (TaldorManagerTest, LeavingTheServiceStopsTheProxiesCommandsAndJoiningLetsThemRun)
{
    manager->XstartService (KorvelDSPDeviceProxyBehaviourFullRead, KorvelTaldorDeviceProxyModeController);
    report (61, "Rack", false, "TALDOR-X8");
    report (62, "Wall", false);
    const auto stopped = [this] (int64 id) { return manager->XgetPinnedTaldorDeviceProxy (id)->XisStopRequested(); };
    ASSERT_NE (manager->XgetTaldorDeviceProxy (61), nullptr);
    ASSERT_NE (manager->XgetTaldorDeviceProxy (62), nullptr);
    EXPECT_FALSE (stopped (61));
    EXPECT_FALSE (stopped (62));

    EXPECT_TRUE (manager->XstopService());
    EXPECT_TRUE (stopped (61));
    EXPECT_TRUE (stopped (62));

    manager->XstartService (KorvelDSPDeviceProxyBehaviourFullRead, KorvelTaldorDeviceProxyModeController);
    report (63, "Booth", false);
    EXPECT_FALSE (stopped (61));
    EXPECT_FALSE (stopped (62));
    EXPECT_FALSE (stopped (63));
    EXPECT_TRUE (manager->XstopService());
}
