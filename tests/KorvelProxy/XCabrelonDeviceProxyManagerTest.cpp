/*
 * Feeds device information and heartbeats straight into the device proxy manager, without a
 * network or a device, and checks what the manager then holds. A record goes in through inform()
 * under an ID, a name and a model; the manager makes, updates, replaces or refuses a proxy, and
 * the tests read the outcome from look-ups by ID and by name, its counters, the captured log and
 * the events its listener recorded. Those events pile up, so a test clears them before a step
 * whose own events it compares. Limits and intervals are static settings, which a test changes
 * before the first call that depends on them. The last tests call in from other threads.
 */
#include "CabrelonDeviceManagerTestSupport.h"

#include <atomic>
#include <thread>

using namespace korveltest;
using namespace korveltest::cabrelonmanager;

namespace
{
    struct XCabrelonDeviceProxyManagerTest : public ::testing::Test
    {
        // Members are built in this order and destroyed in reverse, so the definitions are there
        // before the manager and outlast it.
        DeviceDefinitions definitions;
        ManagerScope manager;

        // Device information as the service gives it (online) or the saved list (offline).
        void inform (int64 id, const String& name, const String& model, bool online = true)
        {
            // Each call builds its own record and frees it on return, so tests read results back
            // from the manager and not from this object. It also lets a second thread call
            // inform() without sharing a record.
            auto unit = record (id, name, model);
            manager->XDeviceInfoReceived ((unsigned long long) id, unit.get(), online);
        }
    };
}

//==============================================================================
TEST_F (XCabrelonDeviceProxyManagerTest, InformationMakesTheProxyOfTheModelsClassOrNothing)
{
    // `log` is the exact error line expected when no proxy is made; it is null for the row that
    // makes one, where it is not read.
    struct Row { const char* model; bool made; const char* log; };
    const Row rows[] = {
        { C_modelA, true, nullptr },
        { C_unknownModel, false, "XCabrelonDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created!"
                                 " Device Name=\"Unit\" device Model \"TestCab-Unknown\"" },
        { C_modelWithoutClass, false, "XCabrelonDeviceProxyManager::XDeviceInfoReceived: Model without a device proxy class, proxy"
                                      " object NOT created! Device Name=\"Unit\" device Model \"TestCab-X\" proxy object ID 0" },
    };

    // Raised before each use, so the rows get ...101, ...102 and ...103, and a proxy made by one
    // row cannot be found in the look-up of the next.
    int64 id = 0x001C2B000100;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        manager.listener.clear();
        XLogCapture log;
        inform (++id, "Unit", row.model);

        auto* proxy = manager->XgetCabrelonDeviceProxy (id);
        // Has to stop the test on a mismatch, because the branch below dereferences the proxy.
        ASSERT_EQ (proxy != nullptr, row.made);
        EXPECT_EQ (manager->XhasCabrelonDevice (id), row.made);

        if (row.made)
        {
            EXPECT_EQ (proxy->XgetObjectID(), 300001);
            EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("Unit"), proxy);
            EXPECT_EQ (proxy->XgetDeviceModelDescription(), String (row.model) + " unit");
            EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
            EXPECT_TRUE (manager->XgetCabrelonDeviceOnlineStatus (id));
            EXPECT_EQ (manager.listener.events(), std::vector<std::string> { "added " + std::to_string (id) });
        }
        else
        {
            EXPECT_EQ (log.XcountErrorLines (row.log), 1) << log.XgetText();
            EXPECT_TRUE (manager.listener.events().empty());
        }
    }
}

// The name goes to the unit that came last, while the first stays reachable by its ID. Both
// therefore still count as proxies and no removal is reported. The logged line names the
// newcomer's ID, 12, and not that of the unit losing the name.
TEST_F (XCabrelonDeviceProxyManagerTest, TwoUnitsWithOneNameLeaveTheFirstFiledByIDOnly)
{
    inform (11, "Stage", C_modelA);
    XLogCapture log;
    inform (12, "Stage", C_modelA);

    auto* first = manager->XgetCabrelonDeviceProxy (11);
    auto* second = manager->XgetCabrelonDeviceProxy (12);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("Stage"), second);
    EXPECT_EQ (log.XcountErrorLines ("XCabrelonDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name \"12\" device Name \"Stage\""), 1);
    EXPECT_EQ (manager->XgetNumberOfProxies(), 2);
    EXPECT_EQ (manager.listener.events(), (std::vector<std::string> { "added 11", "added 12" }));
}

TEST_F (XCabrelonDeviceProxyManagerTest, AProxyLeftUnderNoKeyIsRemovedAndOneStillFiledStays)
{
    // Top-bit IDs are filed by name only: the second "Hall" leaves the first under no key.
    inform (-5, "Hall", C_modelA);
    // As unsigned 64-bit values, -5 and -6 are 2^64 - 5 and 2^64 - 6, so both have the top bit set
    // and the name is their only key.
    inform (-6, "Hall", C_modelA);
    EXPECT_EQ (manager->XgetNumberOfProxies(), 1);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("Hall")->XgetDeviceID(), -6);
    // The comparison covers the whole list: the removal of -5 is reported, but no "added" event is
    // expected for either of the two units.
    EXPECT_EQ (manager.listener.events(), std::vector<std::string> { "removed -5" });

    // A unit that took the name of one filed by ID leaves that one filed.
    inform (21, "Lobby", C_modelA);
    inform (-7, "Lobby", C_modelA);
    // The three are -6 under "Hall", 21 under its ID and -7 under "Lobby".
    EXPECT_EQ (manager->XgetNumberOfProxies(), 3);
    EXPECT_NE (manager->XgetCabrelonDeviceProxy (21), nullptr);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("Lobby")->XgetDeviceID(), -7);
}

TEST_F (XCabrelonDeviceProxyManagerTest, NamesAreKeyedByTheirWholeText)
{
    // Checks the premise first: with a multiplier of 31, "Aa" gives 65 * 31 + 97 = 2112 and "BB"
    // gives 66 * 31 + 66 = 2112. A name index keyed by the hash alone would let the second unit
    // take over the first one's entry.
    ASSERT_EQ (String ("Aa").hashCode(), String ("BB").hashCode());
    inform (31, "Aa", C_modelA);
    inform (32, "BB", C_modelA);

    ASSERT_NE (manager->XgetCabrelonDeviceProxy ("Aa"), nullptr);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("Aa")->XgetDeviceID(), 31);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("BB")->XgetDeviceID(), 32);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy (""), nullptr);
    EXPECT_EQ (manager->XgetNumberOfNamedProxies(), 2);

    // A renamed unit is found under its new name only.
    inform (31, "Foyer", C_modelA);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("Aa"), nullptr);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("Foyer")->XgetDeviceID(), 31);
}

TEST_F (XCabrelonDeviceProxyManagerTest, RemovalOfAnOfflineUnitOnlyAndItsIDLeavesTheRecordIndex)
{
    inform (41, "Online", C_modelA, true);
    inform (42, "Offline", C_modelA, false);

    struct Row { int64 id; bool removed; const char* warning; };
    const Row rows[] = {
        { 40, false, "XCabrelonDeviceProxyManager::XremoveOfflineProxy: Device Not found! Device ID:40" },
        { 41, false, "XCabrelonDeviceProxyManager::XremoveOfflineProxy: Device is ONLINE! Device ID:41" },
        { 42, true, nullptr },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        manager.listener.clear();
        // The refusals are expected as warnings and not as error lines, so the level is set to let
        // warnings through while the row runs.
        const ScopedLogLevel warnings (XLogLevelWarning);
        XLogCapture log;
        EXPECT_EQ (manager->XremoveOfflineProxy ((unsigned long long) row.id), row.removed);

        if (row.warning != nullptr)
            EXPECT_TRUE (log.XgetText().contains (String ("*WARNING* ") + row.warning)) << log.XgetText();

        // A refused removal must tell the listener nothing; only the unit really removed is
        // reported.
        EXPECT_EQ (manager.listener.events(), row.removed ? std::vector<std::string> { "removed " + std::to_string (row.id) }
                                                          : std::vector<std::string>());
    }

    EXPECT_EQ (manager->XgetCabrelonDeviceProxy (42), nullptr);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("Offline"), nullptr);
    // Removal must clear the device's ID as well as its two proxy keys, while the online unit that
    // was refused keeps its own.
    EXPECT_FALSE (manager->XhasCabrelonDevice (42));
    EXPECT_TRUE (manager->XhasCabrelonDevice (41));
}

TEST_F (XCabrelonDeviceProxyManagerTest, AnotherModelReplacesAnOfflineProxyAndUpdatesAnOnlineOne)
{
    struct Row { bool online; bool replaced; };
    const Row rows[] = { { false, true }, { true, false } };
    int64 id = 50;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.online ? "online" : "offline");
        // Both rows use the name "Rack", so unit 52 takes it from 51, which stays filed by its ID.
        // The clear that follows drops the events of this set-up.
        inform (++id, "Rack", C_modelA, row.online);
        manager.listener.clear();

        // This information arrives as online in both rows, so the outcome depends on the state of
        // the filed proxy and not on that of the new information.
        inform (id, "Rack", C_modelB);
        auto* after = manager->XgetCabrelonDeviceProxy (id);
        ASSERT_NE (after, nullptr);
        EXPECT_EQ (after->XgetDeviceModelName(), String (C_modelB));
        EXPECT_EQ (manager.listener.events(), row.replaced ? (std::vector<std::string> { "removed " + std::to_string (id), "added " + std::to_string (id) })
                                                           : std::vector<std::string>());
        // The device record found by ID has to show the new model too, whether the proxy was
        // replaced or updated in place.
        EXPECT_EQ (manager->XgetCabrelonDeviceIDObj (id)->XgetDeviceModelName(), String (C_modelB));
    }
}

//==============================================================================
TEST_F (XCabrelonDeviceProxyManagerTest, HeartbeatsReachOnlyAUsableProxyAndTheOthersAreCounted)
{
    // An hour between information requests keeps the missed heartbeats below from each asking for
    // one.
    XCabrelonDeviceProxyManager::C_settings.deviceInfoRequestIntervalMs = 3600 * 1000;
    inform (61, "Amp", C_modelA, false);
    auto* proxy = manager->XgetCabrelonDeviceProxy (61);
    const unsigned short busy = KorvelDeviceStatusBusy, mute = KorvelDeviceStatusMute;

    // The rows build on each other, so their order matters: 60 climbs from 1 to 2, and the 1 that
    // 61 gets while offline and busy is cleared by the next row. A counted heartbeat leaves the
    // status word alone, hence word 0 in the third row.
    struct Row { int64 id; unsigned short status; bool online; int count; unsigned int word; };
    const Row rows[] = {
        { 60, 0,           false, 1, 0 },        // no proxy: counted
        { 60, 0,           false, 2, 0 },
        { 61, busy,        false, 1, 0 },        // offline and busy: counted, stays offline
        { 61, mute,        true,  0, mute },     // usable: online, status word, count cleared
        { 61, busy | mute, true,  0, busy | mute },  // online takes a busy heartbeat
    };

    for (const auto& row : rows)
    {
        manager->XDeviceHeartBeatReceived ((unsigned long long) row.id, row.status);
        EXPECT_EQ (manager->XgetMissedHeartbeatCount (row.id), row.count) << row.id << " " << row.status;

        if (row.id == 61)
        {
            EXPECT_EQ (proxy->XgetProxyOnlineStatus(), row.online) << row.status;
            EXPECT_EQ (proxy->XgetDeviceStatusFlag(), row.word) << row.status;
        }
    }

    // Removal forgets the count of the removed unit too.
    proxy->XsetDeviceOnlineStatus (false);
    // Offline again, the unit does not take a busy heartbeat, which gives it a count for the
    // removal to forget.
    manager->XDeviceHeartBeatReceived (61, busy);
    EXPECT_EQ (manager->XgetMissedHeartbeatCount (61), 1);
    EXPECT_TRUE (manager->XremoveOfflineProxy (61));
    EXPECT_EQ (manager->XgetMissedHeartbeatCount (61), 0);
    // The entry left is that of 60, which never had a proxy.
    EXPECT_EQ (manager->XgetNumberOfMissedHeartbeatDevices(), 1);
}

TEST_F (XCabrelonDeviceProxyManagerTest, MissedHeartbeatCountsAreBoundedAndTheLeastRecentGoes)
{
    XCabrelonDeviceProxyManager::C_settings.maxMissedHeartbeatDevices = 4;
    XCabrelonDeviceProxyManager::C_settings.deviceInfoRequestIntervalMs = 3600 * 1000;

    // With room for four, 1 to 4 fill the table. The second heartbeat of 1 raises its count to 2
    // and makes it recent, so 5 pushes out 2 and 6 pushes out 3, leaving 4, 1, 5 and 6. Dropping
    // the oldest entry instead would lose 1.
    for (int64 id : { 1, 2, 3, 4, 1, 5, 6 })
        manager->XDeviceHeartBeatReceived ((unsigned long long) id, 0);

    EXPECT_EQ (manager->XgetNumberOfMissedHeartbeatDevices(), 4);
    // Index 0 is a filler, so that the array can be read by ID.
    const int expected[] = { 0, 2, 0, 0, 1, 1, 1 };   // 2 and 3 were heard from least recently
    for (int id = 1; id <= 6; ++id)
        EXPECT_EQ (manager->XgetMissedHeartbeatCount (id), expected[id]) << id;
}

//==============================================================================
TEST_F (XCabrelonDeviceProxyManagerTest, ARemovedProxyThatAWorkerHoldsIsDeletedOnlyOnceReleased)
{
    inform (71, "Desk", C_modelA, false);
    auto pin = manager->XgetPinnedCabrelonDeviceProxy (71);
    ASSERT_TRUE (pin);

    // Removal succeeds although the proxy is pinned: it leaves the look-ups and waits among the
    // retired proxies, where a sweep must pass over it until the pin is gone.
    ASSERT_TRUE (manager->XremoveOfflineProxy (71));
    EXPECT_EQ (manager->XgetNumberOfRetiredProxies(), 1);
    manager->XsweepRetiredProxies();
    EXPECT_EQ (pin->XgetDeviceID(), 71);    // still alive for its holder (ASan checks)

    pin.reset();
    manager->XsweepRetiredProxies();
    EXPECT_EQ (manager->XgetNumberOfRetiredProxies(), 0);
}

TEST_F (XCabrelonDeviceProxyManagerTest, ProxiesMadeFromInformationAreBounded)
{
    XCabrelonDeviceProxyManager::C_settings.maxDeviceProxies = 3;
    XLogCapture log;

    // 81 to 83 fill the three places, and 84 and 85 are refused.
    for (int64 id = 81; id <= 85; ++id)
        inform (id, "Unit " + String (id), C_modelA);

    EXPECT_EQ (manager->XgetNumberOfProxies(), 3);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy (84), nullptr);
    EXPECT_EQ (log.XcountErrorLines ("XCabrelonDeviceProxyManager::XDeviceInfoReceived: 3 device proxies filed already, device 84 \"Unit 84\" NOT created!"), 1);

    // A filed unit's information is still taken.
    inform (81, "Renamed", C_modelA);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("Renamed"), manager->XgetCabrelonDeviceProxy (81));
}

TEST_F (XCabrelonDeviceProxyManagerTest, InformationNamingAnotherIDThanItsOwnIsSkipped)
{
    // The record says 91 but is delivered as 92; it must be filed under neither. A null record is
    // skipped in the same way.
    auto unit = record (91, "Spoof", C_modelA);
    manager->XDeviceInfoReceived (92, unit.get(), true);
    EXPECT_EQ (manager->XgetNumberOfProxies(), 0);
    manager->XDeviceInfoReceived (91, nullptr, true);
    EXPECT_EQ (manager->XgetNumberOfProxies(), 0);
}

// A receiving thread that files proxies needs the message-thread lock for the added-listeners;
// it must not wait for it while holding the manager's lock, which the message thread takes in
// every look-up. Were it held, the look-ups below would never return.
TEST_F (XCabrelonDeviceProxyManagerTest, LookUpsOnTheMessageThreadNeverWaitForAReceivingThread)
{
    // Ten offline units that come back as another model (their proxies are removed under the
    // message-thread lock) and ten new ones (the added-listeners are told under it).
    for (int64 id = 101; id <= 110; ++id)
        inform (id, "Unit " + String (id), C_modelA, false);

    manager.listener.clear();
    // Atomic because the receiver raises it while this thread polls it.
    std::atomic<int> done { 0 };
    std::thread receiver ([&]
    {
        for (int64 id = 101; id <= 120; ++id)
        {
            inform (id, "Unit " + String (id), C_modelB);
            ++done;
        }
    });

    // Look-ups without pumping, so the receiver cannot have the message-thread lock meanwhile.
    const auto end = Time::getMillisecondCounterHiRes() + 300;
    int lookUps = 0;
    while (Time::getMillisecondCounterHiRes() < end)
    {
        // Cycles through 101 to 120. The result is ignored, since units 111 to 120 may not be
        // filed yet; what matters is that the call returns.
        manager->XgetCabrelonDeviceProxy ((int64) 101 + lookUps % 20);
        ++lookUps;
    }

    // Pumping lets the receiver have the message-thread lock and finish. It has to come before the
    // join, which would otherwise block this thread while the receiver waits for it.
    EXPECT_TRUE (pumpUntil ([&] { return done.load() == 20; }, 10000));
    receiver.join();
    EXPECT_GT (lookUps, 0);
    EXPECT_EQ (manager->XgetNumberOfProxies(), 20);
    // Ten replaced units give "removed" and "added", 20 events, and ten new ones give "added"
    // only, 10 more.
    EXPECT_EQ (manager.listener.events().size(), 30u);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy (105)->XgetDeviceModelName(), String (C_modelB));
}

// Heartbeats arrive on several receiving threads at once; each is counted.
TEST_F (XCabrelonDeviceProxyManagerTest, HeartbeatsFromSeveralThreadsAreEachCounted)
{
    XCabrelonDeviceProxyManager::C_settings.deviceInfoRequestIntervalMs = 3600 * 1000;
    constexpr int C_threads = 4, C_perThread = 500, C_ids = 8;
    std::vector<std::thread> receivers;

    for (int thread = 0; thread < C_threads; ++thread)
        receivers.emplace_back ([&]
        {
            // The threads share the same eight IDs, so they compete for the same counts and a lost
            // update would lower the sum. As 500 = 62 * 8 + 4, each thread sends 63 heartbeats to
            // 201 to 204 and 62 to 205 to 208.
            for (int beat = 0; beat < C_perThread; ++beat)
                manager->XDeviceHeartBeatReceived ((unsigned long long) (201 + beat % C_ids), 0);
        });

    // The counts are final only once every thread has ended; the threads also use this test's
    // locals and manager by reference.
    for (auto& receiver : receivers)
        receiver.join();

    int counted = 0;
    for (int64 id = 201; id < 201 + C_ids; ++id)
        counted += manager->XgetMissedHeartbeatCount (id);

    EXPECT_EQ (counted, C_threads * C_perThread);
    // More than eight entries would mean that two threads had each made one for the same ID.
    EXPECT_EQ (manager->XgetNumberOfMissedHeartbeatDevices(), C_ids);
}
