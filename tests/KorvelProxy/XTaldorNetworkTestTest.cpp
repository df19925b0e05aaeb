#include "TaldorDeviceTestSupport.h"
#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "support/TicksFromTheTest.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "support/FakeTaldorPeers.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numeric>

using namespace korveltest;
using namespace korveltest::taldormodels;
using korveltest::taldordevice::RecordingControlListener;
using korveltest::taldordevice::RecordingDeviceListener;
using korveltest::taldordevice::RunningService;
using korveltest::taldordevice::ServiceOptions;

// The UDP tests of a Taldor unit end to end: the proxy's test datagram leaves through the Taldor
// service on the protocol's fixed ports, a fake unit in the peer namespace answers it the moment
// it arrives, and the answer comes back through the service and the manager to the proxy. An
// answer that overtakes the end of the send must still find its packet outstanding. Ticks come
// from the test.

namespace
{
    constexpr int C_waitMs = korveltest::C_faultWaitMs;   // a bound, not an expectation
    // An answer overtakes the end of the send only now and then: many rounds make it show.
    constexpr int C_rounds = 3000;

    // Counts the unit's answers as the service hands them on, and wakes a waiting test at once.
    class AnswerCounter : public RecordingDeviceListener
    {
    public:
        void XDeviceUDPTestResultReceived (unsigned long long) override
        {
            {
                std::lock_guard<std::mutex> guard (lock);
                ++count;
            }
            arrived.notify_all();
        }

        bool waitFor (int wanted, int timeoutMs)
        {
            std::unique_lock<std::mutex> guard (lock);
            return arrived.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&] { return count >= wanted; });
        }

    private:
        std::mutex lock;
        std::condition_variable arrived;
        int count = 0;
    };

    class XTaldorNetworkTestTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (PeerNetwork::available());
            ASSERT_TRUE (ports.isHeld());
            ASSERT_TRUE (definitions.loaded);

            XTaldorDeviceProxyManager::XclearInstance();

            // The answer goes straight back to this program's address, not round a broadcast.
            FakeTaldorDeviceSettings config;
            config.model = C_modelCards;
            config.heartbeatDestination = PeerNetwork::C_controllerAddress;
            unit = std::make_unique<FakeTaldorDevice> (config);
            ASSERT_TRUE (unit->isListening());
            unit->setDatagramResponder (unit->udpTestResponder());

            // The service calls the listener added last first: the recorder, added before the
            // manager, hears an answer only after the manager handed it to the proxy.
            ServiceOptions options;
            options.fixedPorts = true;
            options.serversEnabled = false;
            options.ownIP = PeerNetwork::C_controllerAddress;
            running = std::make_unique<RunningService> (control, options, &answers);
            ASSERT_TRUE (running->started);

            manager = XTaldorDeviceProxyManager::XgetInstance().get();
            manager->XstartService (KorvelDSPDeviceProxyBehaviourFullRead, KorvelTaldorDeviceProxyModeController);

            XTaldorDeviceID record;
            unsigned char mac[6] = {}, ip[4] = {};
            XUtility::XconvertStringToMacAddress (config.mac, mac);
            XUtility::XconvertStringToIPAddress (String (config.ip), ip);
            const auto id = (unsigned long long) XUtility::XconvertMacAddressToID (mac);
            record.XsetDeviceMac (mac);
            record.XsetDeviceID (id);
            record.XsetDeviceIP (ip);
            record.XsetDeviceName ("Stage");
            record.XsetDeviceModelName (C_modelCards);
            record.XsetControlPort (19150);
            record.XsetUpdatePort (19151);
            manager->XcreateOfflineDeviceProxy (id, &record);
            pin = manager->XgetPinnedTaldorDeviceProxy ((int64) id);
            proxy = dynamic_cast<XTaldorDeviceProxy*> (pin.get());
            ASSERT_NE (proxy, nullptr);
        }

        void TearDown() override
        {
            pin = {};

            if (manager != nullptr)
                manager->XstopService();

            XTaldorDeviceProxyManager::XclearInstance();
            running.reset();
            unit.reset();
        }

        bool run (int command, std::initializer_list<var> arguments)
        {
            return proxy->XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) command,
                                                 XProxyCommandArguments (arguments));
        }

        // Waits until the proxy has been handed the unit's `count`th answer.
        bool answered (int count)
        {
            return answers.waitFor (count, C_waitMs);
        }

        // The loop test's counters: sent, lost, and the packets filed in the buckets.
        struct Statistic { int sent = 0, lost = 0, filed = 0; };

        Statistic statistic() const
        {
            Statistic counts;
            const auto buckets = proxy->XgetUDPLoopTestStatistic (counts.sent, counts.lost);
            counts.filed = std::accumulate (buckets.begin(), buckets.end(), 0);
            return counts;
        }

        FixedPortsLock ports;                   // held longer than the unit and the service live
        TaldorDefinitions definitions;
        korveltest::TicksFromTheTest ticksFromTheTest;   // the network tick comes from the test only
        std::unique_ptr<FakeTaldorDevice> unit;
        RecordingControlListener control;
        AnswerCounter answers;
        std::unique_ptr<RunningService> running;
        XTaldorDeviceProxyManager* manager = nullptr;
        XDeviceProxyPin pin;
        XTaldorDeviceProxy* proxy = nullptr;
    };
}

//==============================================================================
// Each single test the unit answers at once has passed by the time the proxy has the answer.
TEST_F (XTaldorNetworkTestTest, AUnitAnsweringAtOncePassesEverySingleTest)
{
    int unanswered = 0;

    for (int round = 1; round <= C_rounds; ++round)
    {
        ASSERT_TRUE (run (XCabrelonDeviceCommandUDPTest, {}));
        ASSERT_TRUE (answered (round)) << "round " << round;

        if (proxy->XgetDeviceUDPTestStatus() != KorvelNetworkTestPassed)
            ++unanswered;
    }

    EXPECT_EQ (unanswered, 0) << "of " << C_rounds << " tests answered at once";
    EXPECT_EQ (unit->count ("Run", 19153), C_rounds);

    int sent = 0, lost = 0;
    proxy->XgetUDPLoopTestStatistic (sent, lost);
    EXPECT_EQ (sent, C_rounds);
}

// In the loop test every packet the unit answers at once is filed as answered, none lost, and
// the next tick sends the next one.
TEST_F (XTaldorNetworkTestTest, ALoopTestAnsweredAtOnceLosesNoPacket)
{
    ASSERT_TRUE (run (XCabrelonDeviceCommandUDPLoopStart, { String (PeerNetwork::C_controllerAddress) }));

    for (int round = 1; round <= C_rounds; ++round)
    {
        ASSERT_TRUE (answered (round)) << "round " << round;

        // An answer that found no packet outstanding leaves it to be counted lost on its fifth
        // tick, which sends the next one.
        const int ticks = statistic().filed == round ? 1 : 5;

        if (round < C_rounds)
            for (int tick = 0; tick < ticks; ++tick)
                proxy->xtickUDPTest();
    }

    const auto counts = statistic();
    EXPECT_EQ (counts.sent, C_rounds);
    EXPECT_EQ (counts.lost, 0) << "of " << C_rounds << " packets answered at once";
    EXPECT_EQ (counts.filed - counts.lost, C_rounds);
    EXPECT_EQ (unit->count ("Run", 19153), C_rounds);

    EXPECT_TRUE (run (XCabrelonDeviceCommandUDPLoopStop, {}));
    EXPECT_EQ (proxy->XgetDeviceUDPTestStatus(), KorvelNetworkTestReady);
}
