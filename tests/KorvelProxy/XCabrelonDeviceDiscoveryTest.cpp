#include "CabrelonDeviceManagerTestSupport.h"
#include "KorvelNetwork/CabrelonSideTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <atomic>
#include <map>

using namespace korveltest;
using namespace korveltest::cabrelonmanager;
using namespace korveltest::cabrelonside;

namespace
{
    constexpr int C_waitMs = korveltest::C_faultWaitMs;
    const CabrelonMac C_deviceMac { 0x00, 0x1C, 0x2B, 0x31, 0x32, 0x33 };
    const CabrelonMac C_broadcastMac { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    const int64 C_deviceID = (int64) idOf (C_deviceMac);

    std::string cpuFrame (const CabrelonMac& source, uint16_t command, uint16_t number = 0)
    {
        return cabrelonFrame ({ 2, source, C_broadcastMac, 1, 0 }, cabrelonCpuPayload (command, 0, number));
    }

    // The device information frame (0x800E): model at 2, MAC at 114, address at 120, name at 132
    // of its 1024-byte block.
    std::string deviceInfoFrame (const CabrelonMac& source, const std::string& model, const std::string& address,
                                 const std::string& name)
    {
        std::string block (1024, '\0');
        block.replace (2, model.size(), model);
        std::copy (source.begin(), source.end(), block.begin() + 114);
        unsigned char ip[4] = {};
        XUtility::XconvertStringToIPAddress (address, ip);
        std::copy (ip, ip + 4, block.begin() + 120);
        block.replace (132, name.size(), name);
        return cabrelonFrame ({ 2, source, C_broadcastMac, 1, 0 }, cabrelonCpuPayload (0x800E, 0, 0, block));
    }

    CabrelonMac macOf (int64 id)
    {
        CabrelonMac mac {};
        for (int index = 0; index < 6; ++index)
            mac[(size_t) index] = (unsigned char) ((uint64) id >> (40 - 8 * index));
        return mac;
    }

    // Counts the device information and, per device, the heartbeats the service delivered.
    // Added before the manager, it is called after it: once it counted, the manager is done with
    // what it counted.
    struct DeliveryCounter : public RecordingDeviceListener
    {
        void XDeviceInfoReceived (unsigned long long, XDeviceID*, bool) override    { ++count; }

        void XDeviceHeartBeatReceived (unsigned long long deviceID, unsigned short) override
        {
            std::lock_guard<std::mutex> guard (lock);
            ++heartbeats[(int64) deviceID];
        }

        int heartbeatsOf (int64 deviceID) const
        {
            std::lock_guard<std::mutex> guard (lock);
            const auto found = heartbeats.find (deviceID);
            return found != heartbeats.end() ? found->second : 0;
        }

        std::atomic<int> count { 0 };

    private:
        mutable std::mutex lock;
        std::map<int64, int> heartbeats;
    };

    // A fake device in the peer namespace on the UDP port the service uses for the devices, the
    // service started on free ports, and the manager listening to it. The device answers the
    // discovery request with the information `answer` gives (none while it is empty).
    struct XCabrelonDeviceDiscoveryTest : public ::testing::Test
    {
        XCabrelonDeviceDiscoveryTest()
            : port (pickFreeUdpPort()),
              device (peerDeviceSettings (port, C_deviceMac), [this] (const FakeCabrelonDevice::Frame& frame) { return respond (frame); }),
              running ({ false, port, 0 })
        {
            // The tick is driven by hand: the timer, when this test makes it, never fires.
            XNetworkTimerManager::C_settings.tickIntervalMs = 3600 * 1000;
            XCabrelonDeviceProxyManager::C_settings.deviceInfoRequestIntervalMs = 0;
            running.service.XaddDeviceServiceListener (&informations);
            manager->XstartService (KorvelDSPDeviceProxyBehaviourFullRead);
        }

        ~XCabrelonDeviceDiscoveryTest() override
        {
            manager->XstopService();
            running.service.XremoveDeviceServiceListener (&informations);
            running.service.xforgetDeviceAddress ((unsigned long long) C_deviceID);
            running.service.xsetDeviceConfirmed ((unsigned long long) C_deviceID, false);
        }

        FakeCabrelonDevice::Reply respond (const FakeCabrelonDevice::Frame& frame)
        {
            FakeCabrelonDevice::Reply reply;
            std::lock_guard<std::mutex> guard (answerLock);

            if (! frame.overTcp && cabrelonCommandOf (frame.bytes) == 0x000E && ! answer.empty())
                reply.frames.push_back (answer);

            return reply;
        }

        void answerWith (const std::string& frame)
        {
            std::lock_guard<std::mutex> guard (answerLock);
            answer = frame;
        }

        bool send (const std::string& frame)
        {
            return device.sendDatagram (PeerNetwork::C_controllerAddress, port, frame);
        }

        // A heartbeat of the device (or of another ID), and the wait until the manager is done
        // with it: what a heartbeat changes in the unit (its status word first, its online state
        // after it) is seen before the manager has ended its part.
        bool heartbeat (int64 id, unsigned short status = 0)
        {
            const int before = informations.heartbeatsOf (id);
            return send (cpuFrame (macOf (id), 0x8000, status))
                   && waitUntil ([&] { return informations.heartbeatsOf (id) > before; }, C_waitMs);
        }

        // A heartbeat that the manager counted as missed, to the count given.
        bool missedHeartbeat (int64 id, int expectedCount, unsigned short status = 0)
        {
            return heartbeat (id, status) && manager->XgetMissedHeartbeatCount (id) == expectedCount;
        }

        size_t requestsSeen() const
        {
            size_t count = 0;
            for (auto& frame : device.frames())
                if (! frame.overTcp && cabrelonCommandOf (frame.bytes) == 0x000E)
                    ++count;
            return count;
        }

        XCabrelonDeviceProxy* proxy() const    { return manager->XgetCabrelonDeviceProxy (C_deviceID); }

        DeviceDefinitions definitions;
        ManagerScope manager;
        // Made before the device, whose thread answers from them at once.
        std::mutex answerLock;
        std::string answer;
        DeliveryCounter informations;   // outlives the service
        int port;
        FakeCabrelonDevice device;
        RunningCabrelonService running;
    };
}

//==============================================================================
TEST_F (XCabrelonDeviceDiscoveryTest, MissedHeartbeatsAskForTheInformationWithABackOff)
{
    ASSERT_TRUE (PeerNetwork::available());
    ASSERT_TRUE (device.isOpen());
    ASSERT_TRUE (running.started);

    // One request may go out as more than one datagram (one per route).
    ASSERT_TRUE (missedHeartbeat (C_deviceID, 1));
    ASSERT_TRUE (waitUntil ([&] { return requestsSeen() > 0; }, C_waitMs));
    Thread::sleep (100);
    const size_t perRequest = requestsSeen();

    // Requests after heartbeats 1, 2, 4 ... 128, then every 128th: the count reached at each
    // checkpoint.
    const std::map<int, size_t> checkpoints { { 8, 4 }, { 15, 4 }, { 128, 8 }, { 255, 8 }, { 256, 9 }, { 383, 9 }, { 384, 10 }, { 512, 11 }, { 520, 11 } };

    for (int count = 2; count <= 520; ++count)
    {
        ASSERT_TRUE (missedHeartbeat (C_deviceID, count)) << count;
        const auto checkpoint = checkpoints.find (count);

        if (checkpoint != checkpoints.end())
        {
            const auto expected = checkpoint->second * perRequest;
            EXPECT_TRUE (waitUntil ([&] { return requestsSeen() >= expected; }, C_waitMs)) << count;
            Thread::sleep (50);
            EXPECT_EQ (requestsSeen(), expected) << count;
        }
    }

    EXPECT_EQ (proxy(), nullptr);
}

TEST_F (XCabrelonDeviceDiscoveryTest, ANewIDPerHeartbeatMakesOneRequestPerInterval)
{
    ASSERT_TRUE (PeerNetwork::available());
    ASSERT_TRUE (running.started);
    // The settings change while the manager does not listen: the service's threads read them
    // once it listens again, after the change.
    manager->XstopService();
    XCabrelonDeviceProxyManager::C_settings.deviceInfoRequestIntervalMs = 3600 * 1000;
    XCabrelonDeviceProxyManager::C_settings.maxMissedHeartbeatDevices = 16;
    manager->XstartService (KorvelDSPDeviceProxyBehaviourFullRead);

    for (int64 id = C_deviceID + 1; id <= C_deviceID + 40; ++id)
        ASSERT_TRUE (missedHeartbeat (id, 1)) << id;

    ASSERT_TRUE (waitUntil ([&] { return requestsSeen() > 0; }, C_waitMs));
    const size_t firstRequest = requestsSeen();
    Thread::sleep (200);
    EXPECT_EQ (requestsSeen(), firstRequest);
    EXPECT_LE (firstRequest, 2u);
    EXPECT_EQ (manager->XgetNumberOfMissedHeartbeatDevices(), 16);
}

TEST_F (XCabrelonDeviceDiscoveryTest, InformationMakesTheProxyThatHeartbeatsKeepOnlineAndTicksTakeOffline)
{
    ASSERT_TRUE (PeerNetwork::available());
    ASSERT_TRUE (running.started);
    answerWith (deviceInfoFrame (C_deviceMac, C_modelA, PeerNetwork::C_peerAddress, "Stage"));

    ASSERT_TRUE (send (cpuFrame (C_deviceMac, 0x8000)));
    ASSERT_TRUE (pumpUntil ([&] { return manager.listener.events().size() == 1 && proxy()->XgetProxyOnlineStatus(); }, C_waitMs));
    EXPECT_EQ (manager.listener.events()[0], "added " + std::to_string (C_deviceID));

    auto* unit = proxy();
    ASSERT_NE (unit, nullptr);
    EXPECT_EQ (unit->XgetObjectID(), 300001);
    EXPECT_EQ (unit->XgetDeviceName(), "Stage");
    EXPECT_EQ (unit->XgetDeviceIPAddressString(), PeerNetwork::C_peerAddress);
    EXPECT_TRUE (unit->XgetProxyOnlineStatus());
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("Stage"), unit);

    // From here on the device stops answering the information request that a heartbeat may
    // trigger: a late answer would bring the unit online again in the middle of the checks.
    answerWith ({});

    // A heartbeat restarts the countdown and carries the status word; the fourth silent tick
    // takes the unit offline.
    ASSERT_TRUE (heartbeat (C_deviceID, KorvelDeviceStatusMute));
    EXPECT_TRUE (unit->XisDeviceMute());

    for (int tick = 1; tick <= 4; ++tick)
    {
        EXPECT_TRUE (unit->XgetProxyOnlineStatus()) << tick;
        unit->XtimerCallback();
    }

    EXPECT_FALSE (unit->XgetProxyOnlineStatus());
    EXPECT_FALSE (manager->XgetCabrelonDeviceOnlineStatus (C_deviceID));

    // Offline, a busy heartbeat is counted and leaves it offline; a plain one brings it back.
    ASSERT_TRUE (missedHeartbeat (C_deviceID, 1, KorvelDeviceStatusBusy));
    EXPECT_FALSE (unit->XgetProxyOnlineStatus());
    ASSERT_TRUE (heartbeat (C_deviceID));
    EXPECT_TRUE (unit->XgetProxyOnlineStatus());
    EXPECT_TRUE (manager->XgetCabrelonDeviceOnlineStatus (C_deviceID));
    EXPECT_EQ (manager->XgetMissedHeartbeatCount (C_deviceID), 0);
}

TEST_F (XCabrelonDeviceDiscoveryTest, AnotherModelReplacesTheOfflineProxyAndUpdatesTheOnlineOne)
{
    ASSERT_TRUE (PeerNetwork::available());
    ASSERT_TRUE (running.started);

    ASSERT_TRUE (send (deviceInfoFrame (C_deviceMac, C_modelA, PeerNetwork::C_peerAddress, "Stage")));
    ASSERT_TRUE (pumpUntil ([&] { return proxy() != nullptr && proxy()->XgetProxyOnlineStatus(); }, C_waitMs));
    auto* first = proxy();

    // The counting listener is called after the manager: once the first information is counted,
    // the manager has finished with it (the proxy goes online before that, so a count taken at
    // once could still miss it and let the next wait end too early).
    ASSERT_TRUE (pumpUntil ([&] { return informations.count >= 1; }, C_waitMs));

    // Online: kept, the new model copied in.
    const int before = informations.count;
    ASSERT_TRUE (send (deviceInfoFrame (C_deviceMac, C_modelB, PeerNetwork::C_peerAddress, "Stage")));
    ASSERT_TRUE (pumpUntil ([&] { return informations.count > before && first->XgetDeviceModelName() == C_modelB; }, C_waitMs));
    EXPECT_EQ (first->XgetDeviceModelName(), C_modelB);
    EXPECT_EQ (proxy(), first);

    // Offline: removed and made again of the model's class.
    first->XsetDeviceOnlineStatus (false);
    manager.listener.clear();
    ASSERT_TRUE (send (deviceInfoFrame (C_deviceMac, C_modelA, PeerNetwork::C_peerAddress, "Stage")));
    ASSERT_TRUE (pumpUntil ([&] { return manager.listener.events().size() == 2; }, C_waitMs));
    EXPECT_EQ (manager.listener.events(), (std::vector<std::string> { "removed " + std::to_string (C_deviceID),
                                                                       "added " + std::to_string (C_deviceID) }));
    ASSERT_NE (proxy(), nullptr);
    EXPECT_EQ (proxy()->XgetDeviceModelName(), C_modelA);
    EXPECT_EQ (manager->XgetNumberOfProxies(), 1);
}

TEST_F (XCabrelonDeviceDiscoveryTest, UnknownModelsAndInformationFromAnotherAddressMakeNothing)
{
    ASSERT_TRUE (PeerNetwork::available());
    ASSERT_TRUE (running.started);

    struct Row { const char* what; const char* model; const char* address; bool taken; int unknownLogs; };
    const Row rows[] = {
        { "unknown model", C_unknownModel, PeerNetwork::C_peerAddress, true, 1 },
        { "another address", C_modelA, "10.77.0.9", false, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        XLogCapture log;
        ASSERT_TRUE (send (deviceInfoFrame (C_deviceMac, row.model, row.address, "Stage")));

        // The service remembers the address of information it takes, before it hands it on.
        const auto known = [&] { return running.service.xgetKnownDeviceAddress ((unsigned long long) C_deviceID).isNotEmpty(); };
        EXPECT_EQ (waitUntil (known, row.taken ? C_waitMs : 300), row.taken);
        Thread::sleep (100);

        EXPECT_EQ (manager->XgetNumberOfProxies(), 0);
        EXPECT_EQ (log.XcountErrorLines ("XCabrelonDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created!"
                                         " Device Name=\"Stage\" device Model \"TestCab-Unknown\""), row.unknownLogs);
        running.service.xforgetDeviceAddress ((unsigned long long) C_deviceID);
    }
}

TEST_F (XCabrelonDeviceDiscoveryTest, AFiledProxyKeepsItsDeviceConfirmedUntilItIsRemoved)
{
    ASSERT_TRUE (PeerNetwork::available());
    ASSERT_TRUE (running.started);
    const auto confirmed = [&] { return running.service.xisDeviceConfirmed ((unsigned long long) C_deviceID); };

    // Information of a model without a proxy class makes no proxy and confirms nothing.
    ASSERT_TRUE (send (deviceInfoFrame (C_deviceMac, C_unknownModel, PeerNetwork::C_peerAddress, "Stage")));
    ASSERT_TRUE (pumpUntil ([&] { return informations.count >= 1; }, C_waitMs));
    EXPECT_EQ (manager->XgetNumberOfProxies(), 0);
    EXPECT_FALSE (confirmed());

    // The filed proxy confirms its device: the service never pushes its address out.
    ASSERT_TRUE (send (deviceInfoFrame (C_deviceMac, C_modelA, PeerNetwork::C_peerAddress, "Stage")));
    ASSERT_TRUE (pumpUntil ([&] { return informations.count >= 2; }, C_waitMs));
    ASSERT_NE (proxy(), nullptr);
    EXPECT_TRUE (confirmed());

    // The proxy removed, the mark goes with it.
    proxy()->XsetDeviceOnlineStatus (false);
    ASSERT_TRUE (manager->XremoveOfflineProxy (C_deviceID));
    EXPECT_EQ (proxy(), nullptr);
    EXPECT_FALSE (confirmed());
}
