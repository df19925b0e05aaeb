/*
 * Tests the network tests and firmware loads of a Cabrelon proxy with the real service and manager
 * running against a fake device. Commands go from the proxy through the service to the device, and
 * UDP replies return through the service and the manager to the proxy filed under the device's ID.
 * The periodic timer is slowed to one tick an hour, so the tests call the tick themselves and
 * count in ticks instead of waiting. Where exact timing or internal marks matter, a derived proxy
 * is used that the test drives by direct calls. Packets leave on a worker, so what arrived at the
 * device is waited for.
 */
#include "CabrelonDeviceManagerTestSupport.h"
#include "KorvelNetwork/CabrelonSideTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelID/XKorvelFirmware.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <atomic>
#include <numeric>
#include <thread>

using namespace korveltest;
using namespace korveltest::cabrelonmanager;
using namespace korveltest::cabrelonside;

namespace
{
    constexpr int C_waitMs = korveltest::C_faultWaitMs;
    const CabrelonMac C_deviceMac { 0x00, 0x1C, 0x2B, 0x41, 0x42, 0x43 };
    // Derived from the MAC so that the record, the filed proxy and the frames of the fake device
    // all speak of the same unit.
    const int64 C_deviceID = (int64) idOf (C_deviceMac);

    // The commands the device received by UDP, in order of arrival. TCP requests are left out, as
    // the service may send those to the same device.
    std::vector<uint16_t> udpCommands (const FakeCabrelonDevice& device)
    {
        std::vector<uint16_t> commands;
        for (auto& frame : device.frames())
            if (! frame.overTcp)
                commands.push_back (cabrelonCommandOf (frame.bytes));
        return commands;
    }

    size_t countOf (const std::vector<uint16_t>& commands, uint16_t command)
    {
        return (size_t) std::count (commands.begin(), commands.end(), command);
    }

    // A proxy whose test state a test can reach: the send time of the packet outstanding, and
    // the USB upgrade mark.
    class ProbedProxy : public XCabrelonDeviceProxy
    {
    public:
        // Initialises itself, so it is ready once constructed. The tests use it beside the
        // manager's proxy for the same unit and feed it replies and ticks directly.
        explicit ProbedProxy (const XDeviceID* record) : XCabrelonDeviceProxy (record)   { XobjectInitialize(); }

        // Moves the send time of the outstanding packet into the past, so that a reply given right
        // after it looks like a round trip of that length without any sleeping. It takes the lock
        // that guards the UDP test fields, because other threads may be using them.
        void sentAgo (int64 milliseconds)
        {
            const ScopedLock lock (udpTestLock);
            udpTestSendTime = Time::currentTimeMillis() - milliseconds;
        }

        // Sets the mark without starting a transfer. Nothing here takes it back, so it holds for
        // the rest of the proxy's life.
        void markUSBUpgradeRunning()    { usbUpgradeInProgress = true; }
    };

    // Firmware filled directly from bytes, without a file and the checks of loading one. This
    // makes sizes and contents possible that a test needs, such as a package one byte too short.
    class TestFirmware : public XKorvelFirmware
    {
    public:
        TestFirmware (int type, const std::string& bytes, const String& serialPort = {})
        {
            firmwareType = (KorvelFirmwareType) type;
            firmwareImage.append (bytes.data(), bytes.size());
            XsetSerialPortName (serialPort);
        }
    };

    // The device in the peer namespace on the UDP port the service uses for the devices: it
    // answers every TCP CPU request with its code and the reply bit and the result code the
    // test sets, and the UDP test (0x0037) with 0x8037 while `answerUdp` is set. The service is
    // started against it and the manager listens; the proxy of the device is filed offline.
    struct XCabrelonNetworkTestTest : public ::testing::Test
    {
        // The members are initialised in the order of their declaration, not of this list, and
        // depend on it: the device needs the port, the service needs the port and the device's TCP
        // port, and respond reads the two atomics.
        XCabrelonNetworkTestTest()
            : port (pickFreeUdpPort()),
              device (peerDeviceSettings (port, C_deviceMac), [this] (const FakeCabrelonDevice::Frame& frame) { return respond (frame); }),
              running ({ false, port, device.tcpPort() }),
              unit (record (C_deviceID, "Stage", C_modelA, PeerNetwork::C_peerAddress))
        {
            // One hour in milliseconds, set before the service starts. A timer tick in the middle
            // of a test would upset the tick counts and the lost packets.
            XNetworkTimerManager::C_settings.tickIntervalMs = 3600 * 1000;
            manager->XstartService (KorvelDSPDeviceProxyBehaviourFullRead);
            manager->XcreateOfflineDeviceProxy ((unsigned long long) C_deviceID, unit.get());
            proxy = manager->XgetCabrelonDeviceProxy (C_deviceID);
        }

        // Stops the service while the device, the record and the manager scope still exist; the
        // members are destroyed after this body has run.
        ~XCabrelonNetworkTestTest() override    { manager->XstopService(); }


        // A TCP request is always answered, with the result code in the header, so a refusal is a
        // reply as well. A UDP frame other than the test packet, or any while answerUdp is off,
        // gets an empty reply, which is silence.
        FakeCabrelonDevice::Reply respond (const FakeCabrelonDevice::Frame& frame)
        {
            FakeCabrelonDevice::Reply reply;
            const auto command = cabrelonCommandOf (frame.bytes);

            if (frame.overTcp && frame.bytes.size() >= 20)
                reply.frames.push_back (cabrelonFrame ({ 1, C_deviceMac, cabrelonSourceOf (frame.bytes), 1, resultCode.load() },
                                                       cabrelonCpuPayload ((uint16_t) (command | 0x8000))));
            else if (! frame.overTcp && command == 0x0037 && answerUdp)
                reply.frames.push_back (cabrelonFrame ({ 2, C_deviceMac, cabrelonSourceOf (frame.bytes), 1, 0 },
                                                       cabrelonCpuPayload (0x8037)));
            return reply;
        }

        // The constructor cannot use ASSERT, so each test asserts this first. It also covers a
        // missing proxy, which the tests would otherwise dereference.
        bool ready() const    { return PeerNetwork::available() && device.isOpen() && running.started && proxy != nullptr; }

        DeviceDefinitions definitions;
        ManagerScope manager;
        // Keep the order of these members: what the device's responder reads stands above the
        // device, and the device above the service that connects to it.
        int port;
        std::atomic<unsigned char> resultCode { 0 };
        std::atomic<bool> answerUdp { true };
        FakeCabrelonDevice device;
        RunningCabrelonService running;
        std::unique_ptr<XCabrelonDeviceID> unit;
        XCabrelonDeviceProxy* proxy = nullptr;
    };
}

//==============================================================================
TEST_F (XCabrelonNetworkTestTest, TheTcpTestPassesOnAReplyAndFailsOnARefusal)
{
    ASSERT_TRUE (ready());

    struct Row { unsigned char result; bool passed; KorvelNetworkTestStatus status; int message; };
    // Message 56 belongs to a test not yet run, 57 to a passed and 58 to a failed one.
    const Row rows[] = { { 0, true, KorvelNetworkTestPassed, 57 }, { 7, false, KorvelNetworkTestFailed, 58 } };

    EXPECT_EQ (proxy->XgetDeviceTCPTestStatusMessage(), 56);

    for (const auto& row : rows)
    {
        resultCode = row.result;
        // Makes front() below the request of this round and not one left over from the round
        // before or from starting the service.
        device.clearFrames();
        EXPECT_EQ (proxy->XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) XCabrelonDeviceCommandTCPTest, {}), row.passed);
        EXPECT_EQ (proxy->XgetDeviceTCPTestStatus(), row.status);
        EXPECT_EQ (proxy->XgetDeviceTCPTestStatusMessage(), row.message);
        ASSERT_FALSE (device.frames().empty());
        EXPECT_EQ (cabrelonCommandOf (device.frames().front().bytes), 0x0036);
        EXPECT_TRUE (device.frames().front().overTcp);
    }
}

TEST_F (XCabrelonNetworkTestTest, TheUdpTestPassesOnTheUnitsReplyAndFailsOnThe62ndSilentTick)
{
    ASSERT_TRUE (ready());

    // The reply comes back through the service and the manager.
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) XCabrelonDeviceCommandUDPTest, {}));
    // The command returns once the packet is on its way. The reply is handled on the receiving
    // side later, so the status has to be waited for.
    EXPECT_TRUE (waitUntil ([&] { return proxy->XgetDeviceUDPTestStatus() == KorvelNetworkTestPassed; }, C_waitMs));
    EXPECT_EQ (countOf (udpCommands (device), 0x0037), 1u);
    EXPECT_EQ (proxy->XgetDeviceUDPTestStatusMessage(), 57);

    answerUdp = false;
    // Starting again after a passed test puts the status back to in progress, which the check
    // after 61 ticks relies on.
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) XCabrelonDeviceCommandUDPTest, {}));

    for (int tick = 1; tick <= 61; ++tick)
        proxy->xtickUDPTest();

    EXPECT_EQ (proxy->XgetDeviceUDPTestStatus(), KorvelNetworkTestInProgress);
    proxy->xtickUDPTest();
    EXPECT_EQ (proxy->XgetDeviceUDPTestStatus(), KorvelNetworkTestFailed);

    // A late reply finds no packet waiting and changes nothing.
    proxy->XhandleUDPTestResultMessage();
    EXPECT_EQ (proxy->XgetDeviceUDPTestStatus(), KorvelNetworkTestFailed);
}

TEST_F (XCabrelonNetworkTestTest, TheLoopTestFilesEachRoundTripInItsBucket)
{
    ASSERT_TRUE (ready());
    // The device stays silent so that the replies given by hand below are the only ones.
    answerUdp = false;
    ProbedProxy probe (unit.get());
    ASSERT_TRUE (probe.xstartUDPLoopTest ("eth0"));

    struct Row { int64 milliseconds; int bucket; };
    // One round trip per row. The last bucket, 12, has no upper end: 2500 ms and 3200 ms both land
    // there. Such late replies still count as replies, so lost stays 0.
    const Row rows[] = { { 0, 0 }, { 4, 3 }, { 9, 4 }, { 2500, 12 }, { 3200, 12 } };

    // Collects over all rows, because the proxy's statistic runs on for the whole loop test.
    std::array<int, 13> expected {};
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.milliseconds);
        probe.sentAgo (row.milliseconds);
        probe.XhandleUDPTestResultMessage();
        ++expected[(size_t) row.bucket];

        // Nothing outstanding now: a second reply changes nothing.
        probe.XhandleUDPTestResultMessage();

        int sent = 0, lost = 0;
        EXPECT_EQ (probe.XgetUDPLoopTestStatistic (sent, lost), expected);
        EXPECT_EQ (lost, 0);

        probe.xtickUDPTest();   // sends the next packet
    }

    int sent = 0, lost = 0;
    probe.XgetUDPLoopTestStatistic (sent, lost);
    // One packet from the start and one from the tick after each of the five replies: 1 + 5 = 6.
    EXPECT_EQ (sent, 6);
    EXPECT_TRUE (waitUntil ([&] { return countOf (udpCommands (device), 0x0037) == 6; }, C_waitMs));

    EXPECT_TRUE (probe.XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) XCabrelonDeviceCommandUDPLoopStop, {}));
    EXPECT_EQ (probe.XgetDeviceUDPTestStatus(), KorvelNetworkTestReady);
}

TEST_F (XCabrelonNetworkTestTest, ASilentLoopTestLosesAPacketEveryFifthTickAndSendsTheNextOnIt)
{
    ASSERT_TRUE (ready());
    answerUdp = false;
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) XCabrelonDeviceCommandUDPLoopStart,
                                               { "eth0" }));

    struct Row { int tick; int sent; int lost; };
    // The ticks are totals since the start. At tick 4 the first packet is still waiting; tick 5
    // gives it up and sends the second, hence 2 sent and 1 lost. Tick 10 repeats this with the
    // second packet.
    const Row rows[] = { { 4, 1, 0 }, { 5, 2, 1 }, { 9, 2, 1 }, { 10, 3, 2 } };
    int tick = 0;

    for (const auto& row : rows)
    {
        while (tick < row.tick)
        {
            proxy->xtickUDPTest();
            ++tick;
        }

        int sent = 0, lost = 0;
        const auto buckets = proxy->XgetUDPLoopTestStatistic (sent, lost);
        EXPECT_EQ (sent, row.sent) << tick;
        EXPECT_EQ (lost, row.lost) << tick;
        // A lost packet is filed in the last bucket too, so the buckets add up to replies and
        // losses together.
        EXPECT_EQ (buckets[12], row.lost) << tick;
    }

    EXPECT_TRUE (waitUntil ([&] { return countOf (udpCommands (device), 0x0037) == 3; }, C_waitMs));
}

// The worker that sends, the receiving thread that takes replies and the tick change the same
// fields; each packet ends up counted once, as a reply or as lost.
TEST_F (XCabrelonNetworkTestTest, UdpTestStepsOnThreeThreadsCountEachPacketOnce)
{
    ASSERT_TRUE (ready());
    answerUdp = false;
    ProbedProxy probe (unit.get());
    ASSERT_TRUE (probe.xstartUDPLoopTest ("eth0"));

    std::atomic<bool> stop { false };
    // Offers replies without pause. Most of these calls may find no packet outstanding and must
    // then count nothing.
    std::thread replies ([&] { while (! stop) probe.XhandleUDPTestResultMessage(); });
    std::thread reader ([&] { int sent = 0, lost = 0; while (! stop) probe.XgetUDPLoopTestStatistic (sent, lost); });

    // Even without a single reply, 300 ticks at five per lost packet would send 1 + 60 packets, so
    // the loop moves on in any case.
    for (int tick = 0; tick < 300; ++tick)
        probe.xtickUDPTest();

    stop = true;
    // Both threads are joined before the final reading, so the numbers no longer change and
    // neither thread outlives the proxy it uses.
    replies.join();
    reader.join();

    int sent = 0, lost = 0;
    const auto buckets = probe.XgetUDPLoopTestStatistic (sent, lost);
    const int counted = std::accumulate (buckets.begin(), buckets.end(), 0);
    EXPECT_GT (sent, 1);
    // The last packet may still be outstanding, which makes the sum one less than the number sent.
    // A larger sum would mean a packet counted twice, a smaller one a packet dropped.
    EXPECT_TRUE (counted == sent || counted == sent - 1) << sent << " sent, " << counted << " counted";
}

//==============================================================================
TEST_F (XCabrelonNetworkTestTest, AFirmwareLoadIsVerifiedBeforeTheUpgradeIsStarted)
{
    ASSERT_TRUE (ready());

    std::string image (1500, '\0');
    // The values wrap at 256, so byte 100 is 700 - 512 = 188, which the expected log line below
    // picks up.
    for (size_t index = 0; index < image.size(); ++index)
        image[index] = (char) (index * 7);
    auto differing = image;
    differing[100] = (char) 0xEE;

    struct Row { const char* what; int type; uint16_t segment; std::string deviceImage; bool loaded; };
    // With segments of 512 bytes the 1500 bytes take three, of 512, 512 and 476; with 4096 they
    // fit into one. The third row loads the right image but gives back one with a different byte
    // at 100.
    const Row rows[] = {
        { "plain", 1, 512, image, true },
        { "zip", 2, 4096, image, true },
        { "differing read-back", 1, 512, differing, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // A unit told to upgrade restarts: it answers that request with nothing.
        FakeCabrelonTransferPeer peer (C_deviceMac, row.deviceImage, row.segment, { 0x23 }, { 0x24 });
        device.setResponder ([serve = peer.responder()] (const FakeCabrelonDevice::Frame& frame)
        {
            auto reply = serve (frame);
            // The request is passed to the peer first, so it is recorded there even though its
            // reply is dropped.
            if (cabrelonCommandOf (frame.bytes) == 0x0029)
                reply.frames.clear();
            return reply;
        });
        manager->XcreateOfflineDeviceProxy ((unsigned long long) C_deviceID, unit.get());   // not upgrading again
        XLogCapture log;

        TestFirmware firmware (row.type, image);
        EXPECT_EQ (proxy->xloadDeviceFirmware (&firmware), row.loaded) << log.XgetText();

        EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
        EXPECT_EQ (proxy->XisFirmwareUpgrading(), row.loaded);
        // Holds in the failing row as well: the load itself went through, and the difference shows
        // up in the read-back.
        EXPECT_EQ (peer.loaded(), image);
        // The upgrade-run request waits for no reply: it may reach the device a moment later.
        const auto upgradeRuns = [&] { const auto commands = peer.commands(); return std::count (commands.begin(), commands.end(), 0x0029); };
        // When an upgrade must not start there is nothing to wait for, so 200 ms is allowed for a
        // wrong request to show up.
        EXPECT_EQ (waitUntil ([&] { return upgradeRuns() > 0; }, row.loaded ? C_waitMs : 200), row.loaded);

        // Two steps, the load and the read-back, reported by the service through the manager.
        EXPECT_EQ (proxy->XgetProgressStepCount(), 2);
        EXPECT_EQ (proxy->XgetProgressStepsDone(), 2);
        EXPECT_EQ (proxy->XgetDeviceLocalStatusFlag() & 1u, 0u);

        // The log names the first difference with both values: 188 was sent, and the device gave
        // back 0xEE, which is 238.
        if (! row.loaded)
            EXPECT_EQ (log.XcountErrorLines ("XCabrelonDeviceProxy::xloadDeviceFirmware: Validation error at positoin :100 value:"
                                             + String ((int) (unsigned char) image[100]) + " device value:238"), 1);
    }
}

TEST_F (XCabrelonNetworkTestTest, AnAndroidPackageIsSentOnlyWithinItsSizeBounds)
{
    ASSERT_TRUE (ready());

    struct Row { size_t size; bool sent; };
    // 13 and 14 lie on either side of the lower bound, and 40000001 is above the upper one. A
    // refused package must not reach the wire.
    const Row rows[] = { { 13, false }, { 14, true }, { 40000001, false } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.size);
        FakeCabrelonTransferPeer peer (C_deviceMac, {}, 512, {}, {});
        device.setResponder (peer.responder());
        // Files the unit again to clear the upgrade mark of the row before. The test goes on with
        // the pointer it fetched at the start, so the manager has to update the existing proxy and
        // not replace it.
        manager->XcreateOfflineDeviceProxy ((unsigned long long) C_deviceID, unit.get());
        XLogCapture log;

        // On the heap and held by a Ptr, because the var in the arguments counts references and
        // would delete an object on the stack when its count falls to zero.
        XKorvelFirmware::Ptr package (new TestFirmware (3, std::string (row.size, 'A')));
        EXPECT_EQ (proxy->XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) XCabrelonDeviceCommandLoadFirmware,
                                                 { var (package.get()) }), row.sent);
        EXPECT_EQ (proxy->XisFirmwareUpgrading(), row.sent);
        const auto commands = peer.commands();
        EXPECT_EQ (std::count (commands.begin(), commands.end(), 0x8204), row.sent ? 1 : 0);
        EXPECT_EQ (log.XcountErrorLines ("XCabrelonDeviceProxy::xloadAndroidDeviceFirmware: Invalid buffer size!"), row.sent ? 0 : 1);
    }
}

TEST_F (XCabrelonNetworkTestTest, AUsbUpgradeThatCannotTransferHereFailsAndLeavesNothingMarked)
{
    ASSERT_TRUE (ready());

    // One record of four hex digits, then the 14-character trailer: 1 record of 4 characters.
    const std::string image = "0000" "0001" "0004" "00" "00" "00";
    ProbedProxy probe (unit.get());

    struct Row { const char* what; String port; bool running; const char* log; };
    // The row with an upgrade running has to be last: all rows share one proxy, and the mark it
    // sets is not taken back.
    const Row rows[] = {
        { "no port", "", false, "XCabrelonDeviceProxy::xloadDeviceUSBFirmware: Null firmware data or null serial port passed in!" },
        { "no transfer", "/dev/ttyUSB0", false, "XCabrelonDeviceProxy::xprocessCabrelonUSBFirmwareUpgrade: No USB transfer available on port"
                                                " \"/dev/ttyUSB0\". Nothing loaded" },
        { "second upgrade", "/dev/ttyUSB0", true, "XCabrelonDeviceProxy::xloadDeviceUSBFirmware: Loading already in progress! Abort!" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        if (row.running)
            probe.markUSBUpgradeRunning();

        XLogCapture log;
        XKorvelFirmware::Ptr firmware (new TestFirmware (1, image, row.port));
        EXPECT_FALSE (probe.XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) XCabrelonDeviceCommandLoadUSBFirmware,
                                                   { var (firmware.get()) }));
        EXPECT_EQ (log.XcountErrorLines (row.log), 1) << log.XgetText();
        // A failed attempt clears its own mark, but a rejected second one must leave the mark of
        // the upgrade already running.
        EXPECT_EQ (probe.XisUSBFirmwareUpgradeInProgress(), row.running);
        EXPECT_FALSE (probe.XisFirmwareUpgrading());
    }
}
