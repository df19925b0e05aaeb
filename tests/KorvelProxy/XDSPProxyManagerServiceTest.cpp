#include "DSPProxyManagerTestSupport.h"
#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "support/FakeCabrelonPeers.h"
#include "support/FakeTaldorPeers.h"
#include "support/TestWaits.h"

// The DSP proxy manager between the real Taldor and Cabrelon services and fake devices on
// loopback: values pushed and broadcast by the devices, the subscription lists and the sweep's
// unsubscriptions as the devices receive them.

using namespace korveltest;
using namespace korveltest::proxymanager;
using namespace korveltest::taldordevice;

namespace
{
    using Kind = TaldorWire::Kind;

    // A Taldor unit's record at the address and ports, filed with the Taldor device proxy
    // manager under the device ID.
    std::shared_ptr<XTaldorDeviceID> fileTaldorRecord (unsigned long long id, const std::string& mac, const String& address,
                                                       int controlPort, int updatePort)
    {
        unsigned char macBytes[6] = {}, ip[4] = {};
        XUtility::XconvertStringToMacAddress (mac, macBytes);
        XUtility::XconvertStringToIPAddress (address, ip);
        auto record = std::make_shared<XTaldorDeviceID>();
        record->XsetDeviceMac (macBytes);
        record->XsetDeviceID (id);
        record->XsetDeviceIP (ip);
        record->XsetControlPort ((unsigned int) controlPort);
        record->XsetUpdatePort ((unsigned int) updatePort);
        XTaldorDeviceProxyManager::XgetInstance()->XregisterDeviceIDObj (record, true);
        return record;
    }

    // A fake Taldor device on free loopback ports with the record that names it, filed with the
    // Taldor device proxy manager under the device ID.
    struct TaldorPeer
    {
        TaldorPeer (unsigned long long id, const std::string& mac)
        {
            auto config = localTaldorDeviceSettings();
            config.mac = mac;
            device = std::make_unique<FakeTaldorDevice> (config);
            record = fileTaldorRecord (id, mac, "127.0.0.1", device->controlPort(), device->updatePort());
        }

        // The targets of every frame of the command on the update port, one list per frame.
        std::vector<std::vector<std::string>> targetsOf (const std::string& command) const
        {
            std::vector<std::vector<std::string>> lists;

            for (const auto& frame : device->frames())
            {
                if (frame.command != command || frame.localPort != device->updatePort())
                    continue;

                lists.emplace_back();
                for (const auto& segment : TaldorWire::segmentsOf (frame.bytes, Kind::numeric))
                    lists.back().push_back (segment.target);
            }

            return lists;
        }

        std::unique_ptr<FakeTaldorDevice> device;
        std::shared_ptr<XTaldorDeviceID> record;
    };

    using Lists = std::vector<std::vector<std::string>>;

    // The Taldor service running as the controller runs it, and the manager listening to it.
    class ProxyManagerTaldorTest : public ProxyManagerTest
    {
    protected:
        void SetUp() override
        {
            ProxyManagerTest::SetUp();
            running = std::make_unique<RunningService> (control, ServiceOptions { false, false });
            ASSERT_TRUE (running->started);
            manager->XstartService();
        }

        void TearDown() override
        {
            manager->XstopService();
            ProxyManagerTest::TearDown();
            running.reset();
        }

        RecordingControlListener control;
        std::unique_ptr<RunningService> running;
    };

    constexpr unsigned long long C_deviceA = 0x001C2B3A4958ull;
    constexpr unsigned long long C_deviceB = 0x001C2B3A4959ull;
    constexpr unsigned long long C_deviceC = 0x001C2B3A495Aull;

    // "00-1C-2B-3A-49-58" for 0x001C2B3A4958.
    std::string macOf (unsigned long long id)
    {
        char text[18] = {};
        snprintf (text, sizeof (text), "%02X-%02X-%02X-%02X-%02X-%02X", (unsigned) (id >> 40) & 0xFF, (unsigned) (id >> 32) & 0xFF,
                  (unsigned) (id >> 24) & 0xFF, (unsigned) (id >> 16) & 0xFF, (unsigned) (id >> 8) & 0xFF, (unsigned) id & 0xFF);
        return text;
    }
}

//==============================================================================
// Pushed values reach the proxy through the service; the subscriptions are listed per device
// and handed to the service when it opens the device's update connection.
TEST_F (ProxyManagerTaldorTest, PushedValuesAndSubscriptionLists)
{
    TaldorPeer peer (C_deviceA, "00-1C-2B-3A-49-58");
    ASSERT_TRUE (peer.device->isListening());
    const std::string gain = "/DSP/Gain/3/1/0/0/1", level = "/DSP/Level/4/9/0/0/2", quiet = "/DSP/Quiet/6/1/0/0/1";

    auto gainAddress = taldorAddress (C_deviceA, gain);
    auto levelAddress = taldorAddress (C_deviceA, level);
    auto* gainProxy = dynamic_cast<XDSPKorvelProxy*> (use ((long long) C_deviceA, *gainAddress));
    auto* levelProxy = dynamic_cast<XDSPKorvelProxy*> (use ((long long) C_deviceA, *levelAddress));
    ASSERT_NE (gainProxy, nullptr);
    ASSERT_NE (levelProxy, nullptr);
    ChangeCounter changes (*gainProxy);

    // Each proxy announces on a worker of its own: one after the other, so the list's order is known.
    Array<const String*> listed;
    gainProxy->XsubscribeDSPNetworkUpdate (true);
    ASSERT_TRUE (peer.device->waitFor ("Subscribe", peer.device->updatePort(), 1, C_faultWaitMs));
    ASSERT_TRUE (pumpUntil ([&] { listed.clear(); manager->XgetAllSubscriptionTargetForDevice ((long long) C_deviceA, listed);
                                  return listed.size() == 1; }, C_faultWaitMs));
    levelProxy->XsubscribeDSPNetworkUpdate (true);
    ASSERT_TRUE (peer.device->waitFor ("Subscribe", peer.device->updatePort(), 2, C_faultWaitMs));
    ASSERT_TRUE (pumpUntil ([&] { listed.clear(); manager->XgetAllSubscriptionTargetForDevice ((long long) C_deviceA, listed);
                                  return listed.size() == 2; }, C_faultWaitMs));

    listed.clear();
    manager->XgetAllSubscriptionTargetForDevice ((long long) C_deviceA, listed);
    EXPECT_EQ (listed, (Array<const String*> { &gainProxy->XgetProtocolControlString(), &levelProxy->XgetProtocolControlString() }));

    // A pushed value for the subscribed parameter reaches its proxy and its listeners on the
    // message thread; one for a parameter without a proxy makes none.
    ASSERT_EQ (peer.device->pushToUpdateConnections (TaldorWire::frame ("Update", { { quiet, "4" }, { gain, "-9" } })), 1);
    EXPECT_TRUE (pumpUntil ([&] { return gainProxy->XgetProxyDSPValue() == var (-9) && changes.count.load() > 0; }, C_faultWaitMs));
    EXPECT_TRUE (gainProxy->XgetProxyValueValidatedState());
    EXPECT_EQ (manager->XgetNumberOfProxies ((long long) C_deviceA), 2);

    // A new update connection subscribes the whole list in one message.
    ASSERT_TRUE (running->service.XdisconnectRemoteDevice (peer.record.get(), false, true));
    ASSERT_TRUE (peer.device->waitFor ("Unsubscribe", peer.device->updatePort(), 1, C_faultWaitMs));
    EXPECT_EQ (peer.targetsOf ("Unsubscribe"), (Lists { { gain, level } }));
    ASSERT_TRUE (pumpUntil ([&] { return peer.device->openUpdateConnections() == 0; }, C_faultWaitMs));

    ASSERT_TRUE (running->service.XreconnectRemoteDeviceUpdateConnection (peer.record.get()));
    ASSERT_TRUE (peer.device->waitFor ("Subscribe", peer.device->updatePort(), 3, C_faultWaitMs));
    EXPECT_EQ (peer.targetsOf ("Subscribe"), (Lists { { gain }, { level }, { gain, level } }));

    gainProxy->XsubscribeDSPNetworkUpdate (false);
    levelProxy->XsubscribeDSPNetworkUpdate (false);
}

// The sweep withdraws the subscriptions of the proxies it deletes, one message per run of
// proxies with the same device, in the order it collected them: A, A, B, A gives three.
TEST_F (ProxyManagerTaldorTest, TheSweepUnsubscribesInBatchesPerRunOfOneDevice)
{
    TaldorPeer peerA (C_deviceA, "00-1C-2B-3A-49-58");
    TaldorPeer peerB (C_deviceB, "00-1C-2B-3A-49-59");
    ASSERT_TRUE (peerA.device->isListening());
    ASSERT_TRUE (peerB.device->isListening());

    // Registry devices 1 < 2 < 3 are swept in that order; device 1 holds two parameters of A.
    struct Row { long long registryDevice; unsigned long long device; std::string target; };
    const Row rows[] = {
        { 1, C_deviceA, "/DSP/One/1/1/0/0/1" },
        { 1, C_deviceA, "/DSP/One/1/1/0/0/2" },
        { 2, C_deviceB, "/DSP/Two/2/1/0/0/1" },
        { 3, C_deviceA, "/DSP/Three/3/1/0/0/1" },
    };

    std::vector<std::unique_ptr<XDSPKorvelParameterID>> addresses;

    for (const auto& row : rows)
    {
        addresses.push_back (taldorAddress (row.device, row.target));
        ASSERT_NE (manager->XgetDSPProxyObject (row.registryDevice, addresses.back().get()), nullptr);
    }

    // Within one registry device the proxies go in key order: expect A's first batch in that order.
    std::vector<std::string> firstBatch { rows[0].target, rows[1].target };
    if (addresses[1]->XgenerateProxyKey() < addresses[0]->XgenerateProxyKey())
        std::swap (firstBatch[0], firstBatch[1]);

    // Withdrawals go on update connections that are open.
    for (const auto* peer : { &peerA, &peerB })
    {
        ASSERT_TRUE (running->service.XreconnectRemoteDeviceUpdateConnection (peer->record.get()));
        ASSERT_TRUE (peer->device->waitFor ("KeepAlive", peer->device->updatePort(), 1, C_faultWaitMs));
    }

    XDSPProxy::C_needDSPProxyCleanup = true;
    manager->XtimerCallback();
    EXPECT_EQ (manager->XgetNumberOfDevices(), 0);

    ASSERT_TRUE (peerA.device->waitFor ("Unsubscribe", peerA.device->updatePort(), 2, C_faultWaitMs));
    ASSERT_TRUE (peerB.device->waitFor ("Unsubscribe", peerB.device->updatePort(), 1, C_faultWaitMs));
    EXPECT_EQ (peerA.targetsOf ("Unsubscribe"), (Lists { firstBatch, { rows[3].target } }));
    EXPECT_EQ (peerB.targetsOf ("Unsubscribe"), (Lists { { rows[2].target } }));
}

// A unit whose update connection is not open has no subscriptions to withdraw: the sweep opens
// no connection to it, on the tick or after. Three units that accept connections but never
// answer are swept before one whose connection is open; that one's Unsubscribe, sent after
// theirs were dealt with, shows that the withdrawals have run.
TEST_F (ProxyManagerTaldorTest, TheSweepOpensNoUpdateConnectionOnlyToUnsubscribe)
{
    TaldorPeer connected (C_deviceA, macOf (C_deviceA));
    ASSERT_TRUE (connected.device->isListening());
    ASSERT_TRUE (running->service.XreconnectRemoteDeviceUpdateConnection (connected.record.get()));
    ASSERT_TRUE (connected.device->waitFor ("KeepAlive", connected.device->updatePort(), 1, C_faultWaitMs));

    std::vector<std::unique_ptr<FakeTcpServer>> silent;
    std::vector<std::unique_ptr<XDSPKorvelParameterID>> addresses;

    for (unsigned long long index = 0; index < 3; ++index)
    {
        const auto id = C_deviceB + index;
        silent.push_back (std::make_unique<FakeTcpServer> ([] (const std::string&) { return FakeTcpServer::Reply(); }));
        fileTaldorRecord (id, macOf (id), "127.0.0.1", silent.back()->port(), silent.back()->port());
        addresses.push_back (taldorAddress (id, "/DSP/Silent/1/1/0/0/1"));
        ASSERT_NE (manager->XgetDSPProxyObject ((long long) index + 1, addresses.back().get()), nullptr);
    }

    const std::string target = "/DSP/Open/4/1/0/0/1";
    addresses.push_back (taldorAddress (C_deviceA, target));
    ASSERT_NE (manager->XgetDSPProxyObject (4, addresses.back().get()), nullptr);

    ScopedLogLevel level (XLogLevelDebug);
    LogCapture log;
    XDSPProxy::C_needDSPProxyCleanup = true;
    manager->XtimerCallback();
    EXPECT_EQ (manager->XgetNumberOfDevices(), 0);

    for (const auto& unit : silent)
        EXPECT_EQ (unit->acceptedCount(), 0) << "the tick connected to a unit";

    ASSERT_TRUE (connected.device->waitFor ("Unsubscribe", connected.device->updatePort(), 1, C_faultWaitMs));
    EXPECT_EQ (connected.targetsOf ("Unsubscribe"), (Lists { { target } }));

    for (unsigned long long index = 0; index < 3; ++index)
    {
        EXPECT_EQ (silent[index]->acceptedCount(), 0) << "connected only to unsubscribe";
        EXPECT_EQ (log.count ("XTaldorService::XsendDSPUnsubscriptionMessage: No update connection to device "
                              + std::to_string (C_deviceB + index) + ", nothing to unsubscribe"), 1);
    }
}

// The withdrawals waiting for their thread are bounded: past the bound one is logged and dropped;
// once there is room again, withdrawals are taken as before.
TEST_F (ProxyManagerTaldorTest, WaitingWithdrawalsAreBounded)
{
    XDSPProxyManager::C_settings.maxQueuedWithdrawals = 2;
    std::vector<std::unique_ptr<TaldorPeer>> peers;

    for (auto id : { C_deviceA, C_deviceB, C_deviceC })
    {
        peers.push_back (std::make_unique<TaldorPeer> (id, macOf (id)));
        ASSERT_TRUE (peers.back()->device->isListening());
        ASSERT_TRUE (running->service.XreconnectRemoteDeviceUpdateConnection (peers.back()->record.get()));
        ASSERT_TRUE (peers.back()->device->waitFor ("KeepAlive", peers.back()->device->updatePort(), 1, C_faultWaitMs));
    }

    // One sweep gives three withdrawals at once, one per registry device 1, 2 and 3.
    const std::string targets[] = { "/DSP/A/1/1/0/0/1", "/DSP/B/2/1/0/0/1", "/DSP/C/3/1/0/0/1", "/DSP/C/4/1/0/0/1" };
    std::vector<std::unique_ptr<XDSPKorvelParameterID>> addresses;

    for (int index = 0; index < 3; ++index)
    {
        addresses.push_back (taldorAddress (peers[(size_t) index]->record->XgetDeviceID(), targets[index]));
        ASSERT_NE (manager->XgetDSPProxyObject (index + 1, addresses.back().get()), nullptr);
    }

    LogCapture log;
    XDSPProxy::C_needDSPProxyCleanup = true;
    manager->XtimerCallback();

    // The two withdrawals go out on threads of their own: either may arrive first.
    ASSERT_TRUE (peers[0]->device->waitFor ("Unsubscribe", peers[0]->device->updatePort(), 1, C_faultWaitMs));
    ASSERT_TRUE (peers[1]->device->waitFor ("Unsubscribe", peers[1]->device->updatePort(), 1, C_faultWaitMs));
    EXPECT_EQ (peers[0]->targetsOf ("Unsubscribe"), (Lists { { targets[0] } }));
    EXPECT_EQ (peers[1]->targetsOf ("Unsubscribe"), (Lists { { targets[1] } }));
    EXPECT_EQ (log.count ("XDSPProxyManager->xwithdrawSubscriptions: 2 unsubscriptions waiting already, dropped the "
                          "unsubscription of device " + std::to_string (C_deviceC) + " (1 targets)"), 1);

    // The queue has room again: the next sweep's withdrawal for the third unit goes out, and
    // it is the only one that unit ever gets.
    addresses.push_back (taldorAddress (C_deviceC, targets[3]));
    ASSERT_NE (manager->XgetDSPProxyObject (4, addresses.back().get()), nullptr);
    XDSPProxy::C_needDSPProxyCleanup = true;
    manager->XtimerCallback();

    ASSERT_TRUE (peers[2]->device->waitFor ("Unsubscribe", peers[2]->device->updatePort(), 1, C_faultWaitMs));
    EXPECT_EQ (peers[2]->targetsOf ("Unsubscribe"), (Lists { { targets[3] } }));
}

//==============================================================================
// Cabrelon value broadcasts on the service's broadcast port, from a fake device on loopback.
TEST_F (ProxyManagerTest, ACabrelonBroadcastReachesOnlyAParameterWithAProxy)
{
    const CabrelonMac deviceMac { 0x00, 0x1C, 0x2B, 0x10, 0x20, 0x30 };
    unsigned long long deviceID = 0;
    for (auto byte : deviceMac)
        deviceID = (deviceID << 8) | byte;

    const auto valueFrame = [&] (unsigned char parameter, int value) { return cabrelonGainValueFrame (deviceMac, parameter, value); };

    auto& settings = XCabrelonService::C_settings;
    const auto saved = settings;
    settings.udpPort = pickFreeUdpPort();
    settings.dspBroadcastPort = pickFreeUdpPort();
    settings.udpSecondPort = pickFreeUdpPort();
    settings.serverStopWaitMs = 10000;

    auto* service = XCabrelonService::XgetInstance();
    XCabrelonDeviceID own;
    const CabrelonMac ownMac { 0x02, 0x11, 0x22, 0x33, 0x44, 0x66 };
    own.XsetDeviceMac (ownMac.data());
    Array<int> failed;
    service->XstartClient();
    ASSERT_TRUE (service->XstartService (&own, false, false, failed));
    manager->XstartService();

    FakeCabrelonDeviceSettings config;
    config.mac = deviceMac;
    config.tcpPort = 0;
    config.udpPort = 0;
    FakeCabrelonDevice device (config);
    ASSERT_TRUE (device.isOpen());

    auto address = cabrelonAddress (deviceID, "Gain", 12, 3, 1, 7);
    auto* proxy = use ((long long) deviceID, *address);
    EXPECT_TRUE (service->XisInterestedDSPBroadcastDeviceID ((long long) deviceID));

    // The value for parameter 8 comes first and is dropped; the one for 7 behind it arrives.
    ASSERT_TRUE (device.sendDatagram ("127.0.0.1", settings.dspBroadcastPort, valueFrame (8, 55)));
    ASSERT_TRUE (device.sendDatagram ("127.0.0.1", settings.dspBroadcastPort, valueFrame (7, -21)));
    EXPECT_TRUE (pumpUntil ([&] { return proxy->XgetProxyDSPValue() == var (-21); }, C_faultWaitMs));
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    EXPECT_EQ (manager->XgetNumberOfProxies ((long long) deviceID), 1) << "a value nobody asked for makes no proxy";

    manager->XstopService();
    service->XstopService();
    service->XstopClient();
    service->XremoveInterestedDSPBroadcastDeviceID ((long long) deviceID);
    XCabrelonMessage::XsetSystemDevice (nullptr);   // `own` ends with this test
    settings = saved;
}
