#include "CabrelonRequestTestSupport.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonLoadMessage.h"
#include "KorvelUtility/XStopToken.h"
#include "support/TestWaits.h"

#include <atomic>
#include <thread>

using namespace korveltest;
using namespace korveltest::cabrelonrequests;

namespace
{
    const CabrelonMac C_deviceMac { 0x00, 0x1C, 0x2B, 0x10, 0x20, 0x30 };

    // A reply from the device: a CPU frame with the code, result and extra payload bytes.
    std::string replyFrame (uint16_t command, unsigned char result, const std::string& rest = {})
    {
        return cabrelonFrame ({ 1, C_deviceMac, {}, 1, result }, cabrelonCpuPayload (command, 0, 0, rest));
    }

    // The device answers each request with the next frames of the script (the last ones again
    // once the script is used up).
    FakeCabrelonDevice::Responder scripted (std::vector<std::vector<std::string>> script)
    {
        auto next = std::make_shared<size_t> (0);
        return [script, next] (const FakeCabrelonDevice::Frame& frame) -> FakeCabrelonDevice::Reply
        {
            if (! frame.overTcp)
                return {};
            const auto index = std::min ((*next)++, script.size() - 1);
            return { script[index] };
        };
    }

    // A message with its own buffer, loaded with the code when one is given.
    void prepare (XCabrelonCPUMessage& message, unsigned short command = 0)
    {
        message.XinitializeMessage (nullptr, nullptr, 0);
        if (command != 0)
            message.XloadCommand ((XCabrelonCPUCommand) command);
    }

    // A reset request (code 1) with a plain CPU reply, as the device commands build them.
    bool sendReset (DeviceRig& rig)
    {
        XCabrelonCPUCommandMessage request, reply;
        prepare (request, CPU_REMOTE_RESET);
        prepare (reply);
        return rig.service.xtcpSendCommandAndGetReply (&rig.record, &request, &reply);
    }
}

//==============================================================================
TEST (XCabrelonReplyJudging, FrameSizeComesFromTheLengthFieldOfAFrameStart)
{
    struct Row { std::vector<unsigned char> header; int64 size; };
    const Row rows[] {
        { { 0x04, 0x00, 0x18 }, 26 },        // a plain CPU reply
        { { 0x04, 0x04, 0x18 }, 1050 },      // a 1024-byte segment
        { { 0x04, 0xFF, 0xFF }, 65537 },     // the extended mark: larger than any reply buffer
        { { 0x05, 0x00, 0x18 }, -1 },        // not a frame start
        { { 0x00, 0x00, 0x00 }, -1 },
    };

    for (const auto& row : rows)
        EXPECT_EQ (XCabrelonService::XgetReplyFrameSize (row.header.data()), row.size);
}

TEST (XCabrelonReplyJudging, OnlyAWholeValidFrameOfItsKindSucceeds)
{
    LogCapture log;
    const auto plain = replyFrame (0x8001, 0);
    auto badChecksum = plain;
    badChecksum[3] = (char) (badChecksum[3] + 1);
    auto badEnd = plain;
    badEnd[25] = 0x06;

    struct Row
    {
        const char* name;
        std::string frame;
        int count;                 // bytes the read gave
        unsigned short expected;   // the reply kind's length
        KorvelCabrelonReplyVerdict verdict;
    };

    const Row rows[] {
        { "whole plain reply", plain, 26, 24, KorvelCabrelonReplyDone },
        { "busy", replyFrame (0x8001, 20), 26, 24, KorvelCabrelonReplyBusy },
        { "busy in a frame shorter than its kind", replyFrame (0x8001, 20), 26, 30, KorvelCabrelonReplyBusy },
        { "other result", replyFrame (0x8001, 7), 26, 24, KorvelCabrelonReplyRefused },
        { "fewer bytes than its length", plain, 25, 24, KorvelCabrelonReplyRefused },
        { "only the header", plain, 3, 24, KorvelCabrelonReplyRefused },
        { "wrong checksum", badChecksum, 26, 24, KorvelCabrelonReplyRefused },
        { "wrong end byte", badEnd, 26, 24, KorvelCabrelonReplyRefused },
        { "success shorter than its kind", plain, 26, 25, KorvelCabrelonReplyRefused },
        { "success of a segment of other length", replyFrame (0x8015, 0, std::string (10, 'x')), 36, 25,
          KorvelCabrelonReplyRefused },
    };

    for (const auto& row : rows)
    {
        // The reply buffer is the largest reply of a 27-byte kind plus room, as a caller sets it up.
        std::vector<unsigned char> buffer (64, 0);
        std::copy (row.frame.begin(), row.frame.end(), buffer.begin());
        XCabrelonCPUCommandMessage reply;
        ASSERT_TRUE (reply.XinitializeMessage (nullptr, buffer.data(), (unsigned int) buffer.size()));
        // Initialising writes result 0 into the buffer; the frame's own byte goes back.
        buffer[18] = (unsigned char) row.frame[18];

        EXPECT_EQ (XCabrelonService::XjudgeReply (reply, row.count, row.expected, "test"), row.verdict) << row.name;
    }

    EXPECT_TRUE (log.contains ("XCabrelonService->test: Error in message length:24 Larger than available buffer:64 Or wrong CRC code"));
    EXPECT_TRUE (log.contains ("XCabrelonService->test: Error in reply result code :7"));
    EXPECT_TRUE (log.contains ("XCabrelonService->test: Reply of length 24 where its kind has length 25. Refused!"));
}

TEST (XCabrelonReplyJudging, ALengthBeyondTheReplyBufferIsRefused)
{
    // A frame that names 40 bytes inside a 26-byte reply buffer.
    auto frame = replyFrame (0x8001, 0, std::string (14, 'x'));
    XCabrelonCPUCommandMessage reply;
    ASSERT_TRUE (reply.XinitializeMessage (nullptr, frame.data(), 26));

    EXPECT_EQ (XCabrelonService::XjudgeReply (reply, 26, 24, "test"), KorvelCabrelonReplyRefused);
}

//==============================================================================
TEST (XCabrelonRequests, BusyDeviceIsAnsweredAfterOneResendAtLeast2000msLater)
{
    ASSERT_TRUE (PeerNetwork::available());
    const ScopedLogLevel level (XLogLevelWarning);
    LogCapture log;

    struct Row { const char* name; std::vector<unsigned char> results; bool success; double minimumMs; };
    const Row rows[] {
        { "busy, then done", { 20, 0 }, true, 2000 },
        { "busy twice", { 20, 20 }, false, 4000 },
    };

    for (const auto& row : rows)
    {
        std::vector<std::vector<std::string>> script;
        for (auto result : row.results)
            script.push_back ({ replyFrame (0x8001, result) });

        DeviceRig rig (scripted (script));
        bool success = ! row.success;
        const auto elapsed = DeviceRig::timed ([&] { success = sendReset (rig); });

        EXPECT_EQ (success, row.success) << row.name;
        EXPECT_GE (elapsed, row.minimumMs) << row.name << ": one pause of 2000 ms per busy reply";
        ASSERT_TRUE (rig.device.waitForFrames (2, C_faultWaitMs)) << row.name;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        const auto frames = rig.device.frames();
        ASSERT_EQ (frames.size(), 2u) << row.name << ": the request and one resend, no more";
        EXPECT_EQ (frames[0].bytes, frames[1].bytes) << row.name << ": the resend is the same request";
        EXPECT_EQ (cabrelonCommandOf (frames[0].bytes), 1u);
    }

    EXPECT_EQ (log.count ("XCabrelonService->xtcpSendCommandAndGetReply: Device Busy waiting to retry"), 3);
    EXPECT_EQ (log.count ("XCabrelonService->xtcpSendCommandAndGetReply: Failed after all retry"), 1);
}

TEST (XCabrelonRequests, RequestGoesToTheDeviceAsATcpFrameAddressedToIt)
{
    ASSERT_TRUE (PeerNetwork::available());
    DeviceRig rig (scripted ({ { replyFrame (0x8001, 0) } }));

    EXPECT_TRUE (sendReset (rig));

    XCabrelonCPUCommandMessage run;
    prepare (run, CPU_FIRMWARE_UPGRADE_RUN);
    EXPECT_TRUE (rig.service.xtcpSendCommandWithNoReply (&rig.record, &run));

    ASSERT_TRUE (rig.device.waitForFrames (2, C_faultWaitMs));
    const auto frames = rig.device.frames();

    for (const auto& frame : frames)
    {
        ASSERT_EQ (frame.bytes.size(), 26u);
        EXPECT_TRUE (frame.overTcp);
        EXPECT_EQ ((int) (unsigned char) frame.bytes[4], 1) << "port type TCP";
        EXPECT_EQ (frame.bytes.substr (11, 6), std::string (rig.device.mac().begin(), rig.device.mac().end()));
    }

    EXPECT_EQ (cabrelonCommandOf (frames[1].bytes), 0x29u);
}

TEST (XCabrelonRequests, WrongChecksumFailsAtOnceWithTheLengthLine)
{
    ASSERT_TRUE (PeerNetwork::available());
    LogCapture log;
    auto corrupt = replyFrame (0x8001, 0);
    corrupt[3] = (char) (corrupt[3] ^ 0x5A);
    DeviceRig rig (scripted ({ { corrupt } }));

    bool success = true;
    const auto elapsed = DeviceRig::timed ([&] { success = sendReset (rig); });

    EXPECT_FALSE (success);
    EXPECT_LT (elapsed, 10000.0) << "no wait for the reply budget";
    EXPECT_TRUE (log.contains ("XCabrelonService->xtcpSendCommandAndGetReply: Error in message length:24 Larger than available buffer:26 Or wrong CRC code"));
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_EQ (rig.device.frames().size(), 1u) << "no resend";
}

TEST (XCabrelonRequests, ReplyThatCannotBeFramedClosesThePooledConnection)
{
    ASSERT_TRUE (PeerNetwork::available());

    struct Row { const char* name; std::string reply; };
    auto junk = replyFrame (0x8001, 0);
    junk[0] = 0x06;
    const Row rows[] {
        { "first byte not 0x04", junk },
        { "length beyond the reply buffer", replyFrame (0x8001, 0, std::string (30, 'x')) },
    };

    for (const auto& row : rows)
    {
        LogCapture log;
        DeviceRig rig (scripted ({ { row.reply }, { replyFrame (0x8001, 0) } }));
        bool success = true;
        const auto elapsed = DeviceRig::timed ([&] { success = sendReset (rig); });

        EXPECT_FALSE (success) << row.name;
        EXPECT_LT (elapsed, 10000.0) << row.name << ": refused at its header, no wait for the reply budget";
        EXPECT_TRUE (log.contains ("XTCPClientConnection->XsendMessageAndGetSizedReply: Reply of ")) << row.name;

        // Closed: the next tick retires it (an open one would stay, idle for only one tick).
        const auto client = rig.service.xgetTCPClient();
        ASSERT_NE (client, nullptr);
        tick (*client);
        EXPECT_EQ (client->XgetConnectionCount(), 0) << row.name;

        // The next request runs on a new connection and is not confused by what was left.
        EXPECT_TRUE (sendReset (rig)) << row.name;
        const auto frames = rig.device.frames();
        ASSERT_EQ (frames.size(), 2u) << row.name;
        EXPECT_NE (frames[0].sourcePort, frames[1].sourcePort) << row.name;
    }
}

TEST (XCabrelonRequests, SuccessOfAnotherLengthThanItsKindIsRefused)
{
    ASSERT_TRUE (PeerNetwork::available());
    LogCapture log;
    // An action reply kind (27 bytes) answered by a plain 26-byte frame with result 0.
    DeviceRig rig (scripted ({ { replyFrame (0x800D, 0) } }));

    XCabrelonCPUCommandMessage request;
    prepare (request, CPU_FRONT_PANEL_FLASH);
    XCabrelonCPUActionMessage reply;
    prepare (reply);

    bool success = true;
    const auto elapsed = DeviceRig::timed ([&] { success = rig.service.xtcpSendCommandAndGetReply (&rig.record, &request, &reply); });

    EXPECT_FALSE (success);
    EXPECT_LT (elapsed, 10000.0) << "the short frame is taken at its own length";
    EXPECT_TRUE (log.contains ("XCabrelonService->xtcpSendCommandAndGetReply: Reply of length 24 where its kind has length 25. Refused!"));
}

TEST (XCabrelonRequests, NoDeviceOrNoClientFailsBeforeAnythingIsSent)
{
    ASSERT_TRUE (PeerNetwork::available());
    LogCapture log;
    DeviceRig rig (scripted ({ { replyFrame (0x8001, 0) } }));
    XCabrelonCPUCommandMessage request;
    prepare (request, CPU_REMOTE_RESET);

    EXPECT_FALSE (rig.service.xtcpSendCommand (nullptr, &request));
    EXPECT_TRUE (log.contains ("XCabrelonService->xtcpSendCommand: Null device to send to! Operation aborted!"));

    rig.service.XstopClient();
    EXPECT_FALSE (rig.service.xtcpSendCommand (&rig.record, &request));
    EXPECT_TRUE (log.contains ("XCabrelonService->xtcpSendCommand: Error writing TCP message to remote"));
    EXPECT_TRUE (rig.device.frames().empty());
}

// A request of stopped work whose reply the device holds ends at the stop, and so does the
// client's stop that waits for it (the controller's end stops the proxies, then the service's
// client): neither waits for the device. Its failure is no fault of the device, so it is told at
// info level.
TEST (XCabrelonRequests, StoppedRequestThatTheDeviceHoldsEndsAtTheStopAndSoDoesTheClientsStop)
{
    ASSERT_TRUE (PeerNetwork::available());
    const ScopedLogLevel level (XLogLevelInfo);
    LogCapture log;

    WaitableEvent release (true);
    std::atomic<bool> held { false };
    DeviceRig rig ([&] (const FakeCabrelonDevice::Frame& frame) -> FakeCabrelonDevice::Reply
    {
        if (! frame.overTcp)
            return {};
        held = true;
        release.wait (C_faultWaitMs);
        return {};
    });
    const ScopeGuard letGo { [&] { release.signal(); } };

    XStopToken stop;
    std::atomic<bool> answered { true };
    std::atomic<double> requestEnded { 0.0 };
    std::thread request ([&]
    {
        const XStopToken::XScope scope (stop);
        unsigned int size = 0;
        String hash;
        answered = rig.service.XsendNetlistInfoRequest (&rig.record, &size, hash);
        requestEnded = Time::getMillisecondCounterHiRes();
    });
    EXPECT_TRUE (waitUntil ([&] { return held.load(); }, C_faultWaitMs)) << "the device got the request";

    // The stop comes while the request waits for its reply; the client's stop follows at once.
    const auto stopped = Time::getMillisecondCounterHiRes();
    stop.XrequestStop();
    rig.service.XstopClient();
    const auto clientStopped = Time::getMillisecondCounterHiRes();
    request.join();

    constexpr double C_boundMs = 300.0;
    EXPECT_FALSE (answered.load());
    EXPECT_LT (requestEnded.load() - stopped, C_boundMs) << "the request ends at the stop";
    EXPECT_LT (clientStopped - stopped, C_boundMs) << "the client's stop ends once the request let go";
    EXPECT_TRUE (log.contains ("*INFO   * XCabrelonService->XsendNetlistInfoRequest: Error sending Netlist Info Request to device!"))
        << log.text();
    EXPECT_FALSE (log.contains ("*ERROR  *")) << log.text();
}
