#include "CabrelonDeviceManagerTestSupport.h"
#include "DeviceProxyTestSupport.h"
#include "TaldorDeviceTestSupport.h"
#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "support/TicksFromTheTest.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "support/FakeTaldorPeers.h"
#include "support/MessageDispatch.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace korveltest;
using namespace korveltest::taldormodels;
using korveltest::cabrelonmanager::RecordingProxyListener;
using korveltest::taldordevice::RecordingControlListener;
using korveltest::taldordevice::RunningService;
using korveltest::taldordevice::ServiceOptions;

// Discovery of Taldor units end to end: a fake unit in the peer namespace on the protocol's fixed
// ports, the Taldor service on the fixed ports here, and the manager listening to it. The
// manager's clock and the network tick are in the test's hand.

namespace
{
    using Kind = TaldorWire::Kind;
    constexpr int C_waitMs = korveltest::C_faultWaitMs;  // a bound, not an expectation: a loaded machine takes seconds
    constexpr int C_quietMs = 300;      // how long a heartbeat that must change nothing is given

    // Called by the service after the manager (added to the service before it), at the end of
    // each heartbeat's handling: notes the word the unit's proxy holds then.
    class HandledHeartbeats : public korveltest::taldordevice::RecordingDeviceListener
    {
    public:
        void XupdateDeviceOnlineCount (unsigned long long deviceID, unsigned int) override
        {
            const auto* owner = manager.load();
            const auto pin = owner != nullptr ? owner->XgetPinnedTaldorDeviceProxy ((int64) deviceID) : XDeviceProxyPin();
            std::lock_guard<std::mutex> guard (lock);
            held.push_back (pin ? (int64) pin->XgetDeviceStatusFlag() : -1);
        }

        std::vector<int64> words() const
        {
            std::lock_guard<std::mutex> guard (lock);
            return held;
        }

        std::atomic<XTaldorDeviceProxyManager*> manager { nullptr };

    private:
        mutable std::mutex lock;
        std::vector<int64> held;
    };

    class XTaldorDeviceDiscoveryTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (PeerNetwork::available());
            ASSERT_TRUE (ports.isHeld());
            ASSERT_TRUE (definitions.loaded);

            // A network tick an earlier test made keeps its own pace and would tick the unit
            // while a row pumps messages: end it, so that any made from here on is the slow one.
            XNetworkTimerManager::XclearInstance();

            savedManager = XTaldorDeviceProxyManager::C_settings;
            XTaldorDeviceProxyManager::XclearInstance();
            XTaldorDeviceProxyManager::C_settings.clock = [this] { return now.load(); };

            FakeTaldorDeviceSettings config;
            config.model = C_modelCards;
            device = std::make_unique<FakeTaldorDevice> (config);
            ASSERT_TRUE (device->isListening());
            unsigned char mac[6] = {};
            XUtility::XconvertStringToMacAddress (config.mac, mac);
            deviceID = XUtility::XconvertMacAddressToID (mac);

            // The unit's information as the test sets it; a refusal when `refuseInformation`.
            // Its keep-alive answers on the control port leave the status word out: it would
            // race the heartbeats' words, which tell here whether a heartbeat was taken.
            device->setResponder ([this] (const TaldorFrame& request, std::string& reply)
            {
                if (request.command == "KeepAlive" && request.localPort == 19150)
                {
                    reply = TaldorWire::frame ("KeepAlive", { { "/Sys/UpdatePort", "19151" } });
                    return true;
                }

                if (request.command != "DevInfo")
                    return false;

                std::unique_lock<std::mutex> guard (infoLock);
                ++informationAsked;
                informationChanged.notify_all();
                informationChanged.wait (guard, [this] { return ! holdInformation; });
                reply = refuseInformation ? TaldorWire::frame ("Error", { { "/Int/Error", "3" } }) : information();
                return true;
            });

            ServiceOptions options;
            options.fixedPorts = true;
            options.serversEnabled = false;
            options.ownIP = PeerNetwork::C_controllerAddress;
            options.requestDeviceInfo = true;
            running = std::make_unique<RunningService> (control, options, &handled);
            ASSERT_TRUE (running->started);

            manager = XTaldorDeviceProxyManager::XgetInstance().get();
            handled.manager = manager;
            manager->XaddTaldorProxyAddedListener (&listener);
            manager->XaddTaldorProxyRemovedListener (&listener);
            manager->XstartService (KorvelDSPDeviceProxyBehaviourFullRead, KorvelTaldorDeviceProxyModeController);
        }

        void TearDown() override
        {
            answerInformation();

            if (manager != nullptr)
                manager->XstopService();

            XTaldorDeviceProxyManager::XclearInstance();
            running.reset();
            device.reset();
            XTaldorDeviceProxyManager::C_settings = savedManager;
        }

        std::string information() const
        {
            return TaldorWire::frame ("DevInfo", { { "/Int/SrcMac", device->settings().mac }, { "/Int/DestMac", "00-00-00-00-00-00" },
                                                   { "/Sys/Ip", device->settings().ip }, { "/Sys/Gateway", device->settings().gateway },
                                                   { "/Sys/Subnet", device->settings().subnet }, { "/Sys/Dhcp", "0" },
                                                   { "/Sys/Mac", device->settings().mac }, { "/Dev/Model", infoModel },
                                                   { "/Dev/Name", infoName }, { "/Sys/CtrlPort", "19150" },
                                                   { "/Sys/UpdatePort", "19151" }, { "/Sys/Version", "2.1.0" } },
                                     Kind::string);
        }

        // The unit keeps its answers to information requests until answerInformation.
        void holdInformationAnswers()
        {
            std::lock_guard<std::mutex> guard (infoLock);
            holdInformation = true;
        }

        void answerInformation()
        {
            {
                std::lock_guard<std::mutex> guard (infoLock);
                holdInformation = false;
            }
            informationChanged.notify_all();
        }

        // Until the unit was asked for its information `times` times in all (the answers may be
        // held).
        bool informationAskedFor (int times) const
        {
            return pumpUntil ([&]
            {
                std::lock_guard<std::mutex> guard (infoLock);
                return informationAsked >= times;
            }, C_waitMs);
        }

        // Until the handling of `count` heartbeats in all has ended.
        bool heartbeatsHandled (size_t count) const
        {
            return pumpUntil ([&] { return handled.words().size() >= count; }, C_waitMs);
        }

        void unitSays (const std::string& model, const std::string& name, bool refuse = false)
        {
            std::lock_guard<std::mutex> guard (infoLock);
            infoModel = model;
            infoName = name;
            refuseInformation = refuse;
        }

        // A heartbeat of the unit with its status word, at the manager's time `at`.
        bool heartbeatAt (int64 at, unsigned status, const std::string& gateway = "10.77.0.254")
        {
            now = start + at;
            const auto& config = device->settings();
            return device->sendDatagram (PeerNetwork::C_subnetBroadcast, 19153,
                                         TaldorWire::frame ("HeartBeat", { { "/Int/SrcMac", config.mac }, { "/Int/DestMac", "00-00-00-00-00-00" },
                                                                           { "/Sys/CtrlPort", "19150" }, { "/Sys/Status", std::to_string (status) },
                                                                           { "/Sys/Ip", config.ip }, { "/Dev/Model", config.model },
                                                                           { "/Sys/Gateway", gateway }, { "/Sys/Subnet", config.subnet },
                                                                           { "/Sys/Dhcp", "0" } },
                                                            Kind::string));
        }

        XTaldorDeviceProxy* proxy() const    { return manager->XgetTaldorDeviceProxy ((int64) deviceID); }

        // The status word closes the handling of a heartbeat that was taken.
        bool statusBecomes (unsigned status) const
        {
            return pumpUntil ([&] { return proxy() != nullptr && proxy()->XgetDeviceStatusFlag() == status; }, C_waitMs);
        }

        int informationRequests() const    { return device->count ("DevInfo", 19150); }

        // The control connection dropped (marked, then gone with the client's tick), so that a
        // connection check asks the unit again. The tick takes a marked connection out only once
        // nobody holds it, and the connection's own keep-alive (sent at once when it opened, so
        // just after the information request) holds it until the unit answers: on a loaded
        // machine one tick may come too soon, so the client ticks until the connection is gone.
        void dropControlConnection()
        {
            const auto record = proxy()->XgetDeviceIDObj();
            const auto* unit = dynamic_cast<const XTaldorDeviceID*> (record.get());
            const auto client = running->service.xgetControlClient();
            ASSERT_NE (unit, nullptr);
            ASSERT_NE (client, nullptr);
            running->service.XdisconnectRemoteDevice (record.get(), true, false);

            ASSERT_TRUE (waitUntil ([&]
            {
                client->XtimerCallback();
                return ! client->XcheckTCPConnectionExists (unit->XgetDeviceID(), unit->XgetDeviceIPString(),
                                                            (int) unit->XgetControlPort());
            }, C_waitMs)) << "the dropped control connection stays in the client's pool";
        }

        // Ticks until the proxy goes offline (at most `limit`); how many it took.
        static int ticksUntilOffline (XDeviceProxy& unit, int limit = 40)
        {
            for (int tick = 1; tick <= limit; ++tick)
            {
                unit.XtimerCallback();

                if (! unit.XgetProxyOnlineStatus())
                    return tick;
            }

            return -1;
        }

        static String gatewayOf (const XDeviceProxy& unit)    { return XUtility::XconvertIpAddressToString (unit.XgetDeviceGatewayAddress().data()); }

        std::string id (int64 deviceIDNumber) const    { return std::to_string (deviceIDNumber); }

        FixedPortsLock ports;                   // held longer than the unit and the service live
        TaldorDefinitions definitions;
        // Ticks come from the test (should the network tick be made here; one made before only
        // ticks while the test pumps messages, and no count below spans a pump).
        korveltest::TicksFromTheTest ticksFromTheTest;
        XTaldorDeviceProxyManagerSettings savedManager;
        const int64 start = 1000000;
        std::atomic<int64> now { 1000000 };
        mutable std::mutex infoLock;
        std::condition_variable informationChanged;
        std::string infoModel = C_modelCards;
        std::string infoName = "Stage";
        bool refuseInformation = false;
        bool holdInformation = false;
        int informationAsked = 0;
        HandledHeartbeats handled;          // outlives the service, which calls it
        std::unique_ptr<FakeTaldorDevice> device;
        int64 deviceID = 0;
        RecordingControlListener control;
        std::unique_ptr<RunningService> running;
        RecordingProxyListener listener;
        XTaldorDeviceProxyManager* manager = nullptr;
    };
}

//==============================================================================
// A heartbeat makes the proxy class the model's definition names, its information fills it in
// and puts it online. Heartbeats sooner than 100 ms after the last one taken, with its status
// word, change nothing; one whose word changed is taken; a connection check asks the unit again
// on the first heartbeat more than 10 s after the last one.
// Without heartbeats, the fourth tick takes the unit offline; the next heartbeat brings it back.
TEST_F (XTaldorDeviceDiscoveryTest, HeartbeatsMakeTheProxyFilterRepeatsAndCheckTheConnection)
{
    ASSERT_TRUE (heartbeatAt (0, 2));
    ASSERT_TRUE (statusBecomes (2));

    auto* unit = proxy();
    EXPECT_NE (dynamic_cast<XTaldorWanDeviceProxy*> (unit), nullptr);
    EXPECT_EQ (unit->XgetDeviceName(), "Stage");
    EXPECT_EQ (unit->XgetDeviceModelName(), C_modelCards);
    EXPECT_EQ (unit->XgetDeviceIPAddressString(), PeerNetwork::C_peerAddress);
    EXPECT_TRUE (unit->XgetProxyOnlineStatus());
    EXPECT_FALSE (unit->XisWanBasedDevice());
    EXPECT_EQ (manager->XgetTaldorDeviceProxy ("Stage"), unit);
    EXPECT_EQ (listener.events(), (std::vector<std::string> { "added " + id (deviceID), "updated " + id (deviceID) }));
    EXPECT_EQ (informationRequests(), 1);

    // `at` in ms after the first heartbeat. A row ignored repeats the last word taken. Each row
    // comes a tick after the last (its control connection dropped, so that no keep-alive reply
    // speaks for the unit): a row taken restarts the unit's countdown and shows its word, one
    // ignored leaves both, and its connection check that would be due (rows 99 and 10199) is not
    // made.
    const struct { int64 at; unsigned status; bool taken; int requests; } rows[] = {
        { 99, 2, false, 1 },
        { 100, 4, true, 2 },        // the first check of a filed unit is due at once
        { 150, 2, true, 2 },        // 50 ms after, another word: taken
        { 199, 2, false, 2 },       // 49 ms after, the same word
        { 5000, 4, true, 2 },
        { 10100, 2, true, 2 },      // exactly 10 s after the last check
        { 10199, 2, false, 2 },
        { 10200, 4, true, 3 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.at);
        ASSERT_NO_FATAL_FAILURE (dropControlConnection());
        unit->XtimerCallback();
        const auto before = unit->XgetDeviceStatusFlag();
        const int lowered = unit->XgetOnlineCountdown();
        ASSERT_TRUE (heartbeatAt (row.at, row.status));

        if (row.taken)
        {
            EXPECT_TRUE (statusBecomes (row.status));
            EXPECT_TRUE (waitUntil ([&] { return unit->XgetOnlineCountdown() > lowered; }, C_waitMs));
        }
        else
        {
            // Without pumping: a network tick made before the test (an earlier test's, at its
            // usual pace) ticks only while the test pumps, and would lower the countdown.
            EXPECT_FALSE (waitUntil ([&] { return unit->XgetDeviceStatusFlag() != before || unit->XgetOnlineCountdown() != lowered; },
                                     C_quietMs));
        }

        EXPECT_TRUE (waitUntil ([&] { return informationRequests() == row.requests; }, C_waitMs));
    }

    // Information taken restarts the count; without heartbeats the fourth tick takes it offline.
    ASSERT_TRUE (running->service.XsendDeviceInfoRequest (unit->XgetDeviceIDObj().get()));
    EXPECT_EQ (ticksUntilOffline (*unit), 4);
    EXPECT_FALSE (manager->XgetTaldorDeviceOnlineStatus ((int64) deviceID));

    // The next heartbeat taken brings it back.
    ASSERT_TRUE (heartbeatAt (20000, 8));
    EXPECT_TRUE (statusBecomes (8));
    EXPECT_TRUE (unit->XgetProxyOnlineStatus());
}

// A routine heartbeat whose handling runs late, behind its connection check (the unit takes its
// time to give its information), puts back no word: the "loading" heartbeat that the unit sent
// after it, handled meanwhile on another processor thread, stays the unit's word, and no
// heartbeat's handling ends with the older word after the newer.
TEST_F (XTaldorDeviceDiscoveryTest, ARoutineHeartbeatHandledLatePutsBackNoOlderWord)
{
    constexpr unsigned routine = 2, loading = 2 | 32;
    ASSERT_TRUE (heartbeatAt (0, routine));
    ASSERT_TRUE (statusBecomes (routine));
    ASSERT_TRUE (heartbeatsHandled (1));
    auto* unit = proxy();

    // The routine heartbeat 10 s on checks the connection: its processor thread waits for the
    // unit's information, which the unit holds.
    ASSERT_NO_FATAL_FAILURE (dropControlConnection());
    holdInformationAnswers();
    ASSERT_TRUE (heartbeatAt (10100, routine));
    ASSERT_TRUE (informationAskedFor (2));

    // The load begins 40 ms after it on the wire; its heartbeat is taken (another word) on
    // another processor thread and handled at once.
    ASSERT_TRUE (heartbeatAt (10140, loading));
    ASSERT_TRUE (statusBecomes (loading));
    ASSERT_TRUE (heartbeatsHandled (2));

    // Now the routine heartbeat's handling goes on, and ends.
    answerInformation();
    ASSERT_TRUE (heartbeatsHandled (3));

    EXPECT_EQ (unit->XgetDeviceStatusFlag(), loading);
    EXPECT_EQ (handled.words(), (std::vector<int64> { (int64) routine, (int64) loading, (int64) loading }));
    EXPECT_TRUE (unit->XgetProxyOnlineStatus());
}

// Information that names another model updates an online proxy; an offline one is replaced by a
// proxy of the new model's class. A model whose class is no Taldor proxy makes nothing.
TEST_F (XTaldorDeviceDiscoveryTest, AnotherModelUpdatesTheOnlineProxyAndReplacesTheOfflineOne)
{
    ASSERT_TRUE (heartbeatAt (0, 2));
    ASSERT_TRUE (statusBecomes (2));
    auto* first = proxy();
    const auto ask = [&] { return running->service.XsendDeviceInfoRequest (proxy()->XgetDeviceIDObj().get()); };

    listener.clear();
    unitSays (C_modelFixed, "Stage");
    ASSERT_TRUE (ask());
    EXPECT_EQ (proxy(), first);
    EXPECT_EQ (first->XgetDeviceModelName(), C_modelFixed);
    EXPECT_EQ (listener.events(), (std::vector<std::string> { "updated " + id (deviceID) }));

    ASSERT_EQ (ticksUntilOffline (*first), 4);
    listener.clear();
    unitSays (C_modelCards, "Stage");
    ASSERT_TRUE (ask());
    EXPECT_EQ (listener.events(), (std::vector<std::string> { "removed " + id (deviceID), "added " + id (deviceID) }));
    ASSERT_NE (proxy(), nullptr);
    EXPECT_EQ (proxy()->XgetDeviceModelName(), C_modelCards);
    EXPECT_TRUE (proxy()->XgetProxyOnlineStatus());
    EXPECT_EQ (manager->XgetNumberOfProxies(), 1);

    // Offline again, the unit turns out to be of another family: its proxy goes, none comes.
    ASSERT_EQ (ticksUntilOffline (*proxy()), 4);
    listener.clear();
    unitSays (C_modelNotTaldor, "Stage");
    XLogCapture log;
    ASSERT_TRUE (ask());
    EXPECT_EQ (listener.events(), (std::vector<std::string> { "removed " + id (deviceID) }));
    EXPECT_EQ (proxy(), nullptr);
    EXPECT_EQ (manager->XgetNumberOfProxies(), 0);
    EXPECT_EQ (log.XcountErrorLines ("XTaldorDeviceProxyManager::XDeviceInfoReceived: Model without a device proxy class, proxy object NOT created!"
                                     " Device Name=\"Stage\" device Model \"TEST-CAB\" proxy object ID 300001"), 1);
}

// A renamed unit is found under its new name only. A stored unit filed under its name alone (its
// ID is none a MAC gives) whose name a discovered unit takes is left under no key: it is removed
// and the listeners are told, on the network thread that heard the new name, while it holds the
// message-thread lock; the discovered unit stays filed under both keys.
TEST_F (XTaldorDeviceDiscoveryTest, RenamedUnitsAreRefiledAndANameTakenLeavesNoOrphan)
{
    struct LockNotingListener : public RecordingProxyListener
    {
        void XproxyRemovedHandler (XBaseProxy* proxy) override
        {
            if (! MessageManager::existsAndIsLockedByCurrentThread())
                ++removedWithoutLock;

            RecordingProxyListener::XproxyRemovedHandler (proxy);
        }

        std::atomic<int> removedWithoutLock { 0 };
    } noting;

    XTaldorDeviceID stored;
    const unsigned long long storedID = 0xFFFFFFFFFFFFFFF0ull;
    stored.XsetDeviceID (storedID);
    stored.XsetDeviceName ("Hall");
    stored.XsetDeviceModelName (C_modelCards);
    manager->XcreateOfflineDeviceProxy (storedID, &stored);
    ASSERT_NE (manager->XgetTaldorDeviceProxy ("Hall"), nullptr);
    EXPECT_EQ (manager->XgetTaldorDeviceProxy ((int64) storedID), nullptr);

    ASSERT_TRUE (heartbeatAt (0, 2));
    ASSERT_TRUE (statusBecomes (2));
    auto* unit = proxy();
    EXPECT_EQ (manager->XgetTaldorDeviceProxy ("Stage"), unit);

    // The next heartbeat's connection check brings the new name.
    manager->XaddTaldorProxyRemovedListener (&noting);
    manager->XaddTaldorProxyAddedListener (&noting);
    unitSays (C_modelCards, "Hall");
    ASSERT_NO_FATAL_FAILURE (dropControlConnection());
    ASSERT_TRUE (heartbeatAt (100, 4));
    ASSERT_TRUE (statusBecomes (4));
    // A loaded machine may see a later connection check refresh the unit once more: the refiling
    // is the first two events.
    const auto joined = [&]
    {
        std::string text;
        for (const auto& event : noting.events())
            text += event + "; ";
        return text;
    };
    ASSERT_TRUE (pumpUntil ([&] { return noting.events().size() >= 2; }, C_waitMs)) << joined();
    manager->XremoveTaldorProxyRemovedListener (&noting);
    manager->XremoveTaldorProxyAddedListener (&noting);

    EXPECT_EQ (manager->XgetTaldorDeviceProxy ("Hall"), unit);
    EXPECT_EQ (manager->XgetTaldorDeviceProxy ("Stage"), nullptr);
    EXPECT_EQ (proxy(), unit);
    EXPECT_EQ (manager->XgetNumberOfProxies(), 1);
    const auto events = noting.events();
    EXPECT_EQ (std::vector<std::string> (events.begin(), events.begin() + 2),
               (std::vector<std::string> { "removed " + id ((int64) storedID), "updated " + id (deviceID) })) << joined();
    for (size_t later = 2; later < events.size(); ++later)
        EXPECT_EQ (events[later], "updated " + id (deviceID)) << joined();
    EXPECT_EQ (noting.removedWithoutLock, 0);
}

// A unit that does not give its information after a heartbeat keeps its proxy; the heartbeat's
// addresses go into the record, and its readiness says the settings were not reachable.
TEST_F (XTaldorDeviceDiscoveryTest, RefusedInformationTakesTheHeartbeatsAddresses)
{
    ASSERT_TRUE (heartbeatAt (0, 2));
    ASSERT_TRUE (statusBecomes (2));
    auto* unit = proxy();
    ASSERT_EQ (gatewayOf (*unit), "10.77.0.254");
    // Going online posted the online action, which a worker runs when it gets to it and which
    // makes the unit ready: it belongs to the first heartbeat, so it is done before the next.
    // (Left running, a loaded machine let it end after the refusal and cover its ready status.)
    ASSERT_TRUE (pumpUntil ([&] { return unit->XisDeviceReady() == KorvelDeviceReadyStatusReady; }, C_waitMs));
    ActionLetters actions (*unit);

    unitSays (C_modelCards, "Stage", true);
    ASSERT_NO_FATAL_FAILURE (dropControlConnection());
    ASSERT_TRUE (heartbeatAt (20000, 4, "10.77.0.250"));
    ASSERT_TRUE (statusBecomes (4));
    // The status word comes with the heartbeat; the refused information, and with it the
    // heartbeat's addresses, a connection check later.
    EXPECT_TRUE (pumpUntil ([&] { return unit->XisDeviceReady() == KorvelDeviceReadyStatusFailed
                                         && gatewayOf (*unit) == "10.77.0.250"; }, C_waitMs));
    EXPECT_EQ (gatewayOf (*unit), "10.77.0.250");
    EXPECT_EQ (unit->XisDeviceReady(), KorvelDeviceReadyStatusFailed);
    EXPECT_TRUE (actions.collect (1).contains ("a"));
}

//==============================================================================
// Command 39 asks a unit reached over a wide-area link for its information on the control port.
// The answer fills in the asking proxy's record (a reader's snapshot stays as it was) and reaches
// the manager as wide-area information: the model's proxy is filed, online, with ten more ticks
// before it counts as offline. The asking proxy itself is never filed.
TEST_F (XTaldorDeviceDiscoveryTest, WideAreaQueryFilesTheUnitWithItsLongerOfflineCount)
{
    XTaldorDeviceID address;
    address.XsetDeviceID ((unsigned long long) deviceID);
    unsigned char ip[4] = {};
    XUtility::XconvertStringToIPAddress (PeerNetwork::C_peerAddress, ip);
    address.XsetDeviceIP (ip);

    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (300014, nullptr, &address));
    auto* remote = dynamic_cast<XTaldorWanDeviceProxy*> (made.get());
    ASSERT_NE (remote, nullptr);

    const auto snapshot = remote->XgetDeviceIDObj();
    EXPECT_TRUE (remote->XperformRemoteCommand ((XProxyCommandType) XTaldorDeviceCommandWanInfoQuery, {}));
    EXPECT_EQ (informationRequests(), 1);
    EXPECT_EQ (remote->XgetDeviceName(), "Stage");
    EXPECT_EQ (remote->XgetDeviceModelName(), C_modelCards);
    EXPECT_EQ (snapshot->XgetDeviceName(), "");

    auto* unit = proxy();
    ASSERT_NE (unit, nullptr);
    EXPECT_NE (unit, remote);
    EXPECT_EQ (listener.events(), (std::vector<std::string> { "added " + id (deviceID) }));
    EXPECT_TRUE (unit->XisWanBasedDevice());
    EXPECT_EQ (unit->XgetDeviceSpecialOnlineDetectionDelay(), XTaldorDeviceProxyManager::C_wanOnlineDetectionDelayTicks);
    EXPECT_TRUE (unit->XgetProxyOnlineStatus());
    EXPECT_EQ (ticksUntilOffline (*unit), 3 + 10 + 1);
}

// Command 39 needs a Taldor record; the result of the query is not its answer. A unit with ID 99
// also announces a change of the proxy.
TEST_F (XTaldorDeviceDiscoveryTest, WideAreaQueryNeedsATaldorRecord)
{
    struct ChangeCounter : public ChangeListener
    {
        void changeListenerCallback (ChangeBroadcaster*) override    { ++count; }
        int count = 0;
    };

    unsigned char ip[4] = {};
    XUtility::XconvertStringToIPAddress (PeerNetwork::C_peerAddress, ip);
    XTaldorDeviceID taldor99;
    taldor99.XsetDeviceID (99);
    taldor99.XsetDeviceIP (ip);
    XDeviceID plain;
    plain.XsetDeviceID ((unsigned long long) deviceID);
    plain.XsetDeviceIP (ip);

    const struct { const char* what; const XDeviceID* record; bool result; int requests; int changes; } rows[] = {
        { "ID 99, answered by a unit of another ID", &taldor99, true, 1, 1 },
        { "not a Taldor record", &plain, false, 1, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        XTaldorWanDeviceProxy remote (row.record);
        ChangeCounter changes;
        remote.addChangeListener (&changes);

        EXPECT_EQ (remote.XperformRemoteCommand ((XProxyCommandType) XTaldorDeviceCommandWanInfoQuery, {}), row.result);
        korveltest::dispatchMessages (100);
        EXPECT_EQ (informationRequests(), row.requests);
        EXPECT_EQ (changes.count, row.changes);
        EXPECT_EQ (manager->XgetNumberOfProxies(), 0);
        remote.removeChangeListener (&changes);
    }
}
