#include "NetworkTestSupport.h"
#include "ThirdPartyTestRecord.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyService.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "support/TestWaits.h"

using namespace korveltest;
using namespace thirdpartytest;

namespace
{
    // Records what the service reports after a read.
    struct RecordingReadListener : public X3rdPartyDSPServiceListener
    {
        void XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID* address, MemoryBlock& data) override
        {
            std::lock_guard<std::mutex> guard (lock);
            addresses.push_back (address);
            replies.push_back (data.toString().toStdString());
        }

        std::mutex lock;
        std::vector<XDSP3rdPartyParameterID*> addresses;
        std::vector<std::string> replies;
    };

    // The service with fresh clients for one test; the settings and clients go back afterwards.
    struct RunningThirdPartyService
    {
        explicit RunningThirdPartyService (int replyBudgetMs = 55000)
            : saved (X3rdPartyService::C_settings)
        {
            X3rdPartyService::C_settings.replyBudgetMs = replyBudgetMs;
            service->XstartClient();
            service->XstartService();
            service->XaddDSPServiceListener (&listener);
        }

        ~RunningThirdPartyService()
        {
            service->XremoveDSPServiceListener (&listener);
            service->XstopService();
            service->XstopClient();
            X3rdPartyService::C_settings = saved;
        }

        X3rdPartyServiceSettings saved;
        X3rdPartyService* service = X3rdPartyService::XgetInstance();
        RecordingReadListener listener;
    };

    int64 millisecondsOf (const std::function<void()>& call)
    {
        const auto start = Time::currentTimeMillis();
        call();
        return Time::currentTimeMillis() - start;
    }
}

TEST (X3rdPartyService, TcpWriteSendsTheBytesAsTheAddressBuildsThemAndWaitsForNoReply)
{
    FakeThirdPartyDevice device;   // never answers
    ASSERT_TRUE (device.isListening());
    RunningThirdPartyService running;
    XDSP3rdPartyParameterID record;
    fillTextRecord (record, device);

    MemoryBlock message;
    record.XprepareWriteString (message, 42);
    EXPECT_EQ (bytesOf (message), "SET 0042\r");

    // The default reply budget is long; a write that waited for a reply would sit in it.
    bool sent = false;
    const auto took = millisecondsOf ([&] { sent = running.service->XsendDSPWriteCommand (&record, message, 42); });
    EXPECT_TRUE (sent);
    EXPECT_LT (took, 10000);
    ASSERT_TRUE (device.waitForTcpBytes (message.getSize(), C_faultWaitMs));
    EXPECT_EQ (device.tcpBytes(), "SET 0042\r");
    EXPECT_TRUE (running.listener.replies.empty());
}

TEST (X3rdPartyService, ReadDecodesTheReplyAndTellsTheListeners)
{
    FakeThirdPartyDevice device ([] (const std::string& chunk) -> FakeThirdPartyDevice::Answer
    {
        return { chunk == "GET\r" ? "VAL 0123\r" : "", false };
    });
    RunningThirdPartyService running;
    XDSP3rdPartyParameterID record;
    fillTextRecord (record, device);

    MemoryBlock request;
    record.XprepareReadString (request);
    int value = -1;
    EXPECT_TRUE (running.service->XsendDSPReadCommand (&record, request, value));
    EXPECT_EQ (value, 123);
    EXPECT_EQ (device.tcpBytes(), "GET\r");
    ASSERT_EQ (running.listener.replies.size(), 1u);
    EXPECT_EQ (running.listener.replies[0], "VAL 0123\r");
    EXPECT_EQ (running.listener.addresses[0], &record);
}

TEST (X3rdPartyService, ReadThatDoesNotMatchLeavesTheValueAndTellsNobody)
{
    LogCapture log;
    FakeThirdPartyDevice device ([] (const std::string&) -> FakeThirdPartyDevice::Answer { return { "ERR 0123\r", false }; });
    RunningThirdPartyService running;
    XDSP3rdPartyParameterID record;
    fillTextRecord (record, device);

    MemoryBlock request;
    record.XprepareReadString (request);
    int value = 77;
    EXPECT_FALSE (running.service->XsendDSPReadCommand (&record, request, value));
    EXPECT_EQ (value, 77);
    EXPECT_TRUE (running.listener.replies.empty());
    EXPECT_TRUE (log.contains ("X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!"));
}

TEST (X3rdPartyService, ReadEndsAtTheEndByteBeforeTheExpectedLength)
{
    // The reply budget is long: a read that waited for the missing bytes would take it all.
    FakeThirdPartyDevice device ([] (const std::string&) -> FakeThirdPartyDevice::Answer { return { "VAL 12\r", false }; });
    RunningThirdPartyService running (30000);
    XDSP3rdPartyParameterID record;
    fillTextRecord (record, device);

    MemoryBlock request;
    record.XprepareReadString (request);
    int value = 5;
    bool read = true;
    const auto took = millisecondsOf ([&] { read = running.service->XsendDSPReadCommand (&record, request, value); });
    EXPECT_LT (took, 15000);
    EXPECT_TRUE (read) << "the address reads the value from the bytes that came";
    EXPECT_EQ (value, 12);
}

TEST (X3rdPartyService, ReplyLongerThanExpectedIsReadNoFurtherAndItsRestIsFlushed)
{
    std::atomic<int> reads { 0 };
    FakeThirdPartyDevice device ([&] (const std::string&) -> FakeThirdPartyDevice::Answer
    {
        // The first reply drags 5000 bytes of noise behind it.
        return { ++reads == 1 ? "VAL 0123\r" + std::string (5000, 'x') : "VAL 0456\r", false };
    });
    RunningThirdPartyService running;
    XDSP3rdPartyParameterID record;
    fillTextRecord (record, device);
    record.keepTCPConnection = true;

    MemoryBlock request;
    record.XprepareReadString (request);
    int value = 0;
    ASSERT_TRUE (running.service->XsendDSPReadCommand (&record, request, value));
    EXPECT_EQ (value, 123);
    EXPECT_EQ (running.listener.replies.at (0).size(), 9u);

    // The same kept connection: the noise must not be taken for the next reply.
    Thread::sleep (100);
    ASSERT_TRUE (running.service->XsendDSPReadCommand (&record, request, value));
    EXPECT_EQ (value, 456);
    EXPECT_EQ (device.acceptedCount(), 1);
}

TEST (X3rdPartyService, UdpWriteIsOneDatagramAndUdpReadsAreRefused)
{
    LogCapture log;
    FakeThirdPartyDevice device;
    ASSERT_TRUE (device.isListening());
    RunningThirdPartyService running;
    XDSP3rdPartyParameterID record;
    fillTextRecord (record, device, 1);

    MemoryBlock message;
    record.XprepareWriteString (message, 7);
    EXPECT_TRUE (running.service->XsendDSPWriteCommand (&record, message, 7));
    ASSERT_TRUE (device.waitForDatagrams (1, C_faultWaitMs));
    EXPECT_EQ (device.datagrams()[0].bytes, "SET 0007\r");
    EXPECT_TRUE (log.contains ("sending UDP DSP write:53 45 54 20 30 30 30 37 0d "));

    MemoryBlock request;
    record.XprepareReadString (request);
    int value = 9;
    EXPECT_FALSE (running.service->XsendDSPReadCommand (&record, request, value));
    EXPECT_FALSE (running.service->XsendDSPTestReadCommand (&record, request, value));
    EXPECT_TRUE (log.contains ("XsendDSPReadCommand: Error sending DSP read command. Does not support NON-TCP Read. Send Aborted!"));
    EXPECT_TRUE (log.contains ("XsendDSPTestReadCommand: Error sending DSP Test read command. Does not support NON-TCP Read. Send Aborted!"));
    EXPECT_EQ (value, 9);
    Thread::sleep (200);
    EXPECT_EQ (device.datagrams().size(), 1u);
    EXPECT_EQ (device.acceptedCount(), 0);
    EXPECT_TRUE (record.XgetWriteTestBuffer().isEmpty());
}

TEST (X3rdPartyService, RefusalsAreLoggedAndFail)
{
    LogCapture log;
    RunningThirdPartyService running;
    MemoryBlock message ("x", 1);
    int value = 0;

    EXPECT_FALSE (running.service->XsendDSPWriteCommand (nullptr, message, 0));
    EXPECT_FALSE (running.service->XsendDSPReadCommand (nullptr, message, value));
    EXPECT_FALSE (running.service->XsendDSPTestReadCommand (nullptr, message, value));
    EXPECT_FALSE (running.service->XsendDSPTestWriteCommand (nullptr, message, 0));
    EXPECT_FALSE (running.service->XtestTCPConnection (nullptr));

    XDSP3rdPartyParameterID record;
    record.ipAddress = "127.0.0.1";
    record.port = 9;
    record.transport = 2;
    EXPECT_FALSE (running.service->XsendDSPWriteCommand (&record, message, 0));
    EXPECT_FALSE (running.service->XsendDSPTestWriteCommand (&record, message, 0));

    EXPECT_TRUE (log.contains ("X3rdPartyService->XsendDSPWriteCommand: Error sending DSP write command. Send Aborted!"));
    EXPECT_TRUE (log.contains ("X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Null param ID Send Aborted!"));
    EXPECT_TRUE (log.contains ("X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Null param ID Send Aborted!"));
    EXPECT_TRUE (log.contains ("X3rdPartyService->XsendDSPTestWriteCommand: Error sending DSP Test write command. Send Aborted!"));
    EXPECT_TRUE (log.contains ("X3rdPartyService->XsendDSPWriteCommand: Invalid transport type. Send Aborted!"));
    EXPECT_TRUE (log.contains ("X3rdPartyService->XsendDSPTestWriteCommand: Invalid transport type. Send Aborted!"));
}

TEST (X3rdPartyService, ConnectionTestOpensAndClosesOneConnection)
{
    FakeThirdPartyDevice device;
    ASSERT_TRUE (device.isListening());
    RunningThirdPartyService running;
    XDSP3rdPartyParameterID record;
    fillTextRecord (record, device);

    EXPECT_TRUE (running.service->XtestTCPConnection (&record));
    EXPECT_TRUE (waitUntil ([&] { return device.acceptedCount() == 1; }, C_faultWaitMs));
    EXPECT_TRUE (device.waitForPeerClose (C_faultWaitMs)) << "the probe is closed at once";

    // Nobody listens on this port any more.
    record.port = (unsigned int) pickFreeTcpPort();
    EXPECT_FALSE (running.service->XtestTCPConnection (&record));
}

TEST (X3rdPartyService, ConnectionTestRefusesBadAddressesWithoutTraffic)
{
    FakeThirdPartyDevice device;
    RunningThirdPartyService running;

    struct Case { const char* ip; int port; };
    for (const auto testCase : { Case { "127.0.0.1", 0 }, Case { "127.0.0.1", 65536 }, Case { "", -1 },
                                 Case { "not an address", -1 }, Case { "0.0.0.0", -1 } })
    {
        XDSP3rdPartyParameterID record;
        record.ipAddress = testCase.ip;
        record.port = (unsigned int) (testCase.port < 0 ? device.port() : testCase.port);
        EXPECT_FALSE (running.service->XtestTCPConnection (&record)) << testCase.ip << ":" << testCase.port;
    }

    Thread::sleep (100);
    EXPECT_EQ (device.acceptedCount(), 0);
}

TEST (X3rdPartyService, TestReadKeepsTheRequestAndTheReply)
{
    FakeThirdPartyDevice device ([] (const std::string&) -> FakeThirdPartyDevice::Answer { return { "VAL 0099\r", false }; });
    RunningThirdPartyService running;
    XDSP3rdPartyParameterID record;
    fillTextRecord (record, device);

    MemoryBlock request;
    record.XprepareReadString (request);
    int value = 0;
    EXPECT_TRUE (running.service->XsendDSPTestReadCommand (&record, request, value));
    EXPECT_EQ (value, 99);
    EXPECT_EQ (bytesOf (record.XgetWriteTestBuffer()), "GET\r");
    EXPECT_EQ (bytesOf (record.XgetReadTestBuffer()), "VAL 0099\r");
    EXPECT_TRUE (running.listener.replies.empty()) << "a test tells nobody";
}

TEST (X3rdPartyService, TestWriteReadsAtMostTheTestReplyBytesAndOnlyWithAnEndByte)
{
    const std::string noise (300, 'z');
    FakeThirdPartyDevice device ([&] (const std::string&) -> FakeThirdPartyDevice::Answer { return { noise, false }; });
    RunningThirdPartyService running;

    XDSP3rdPartyParameterID withEnd;
    fillTextRecord (withEnd, device);
    MemoryBlock message;
    withEnd.XprepareWriteString (message);
    EXPECT_TRUE (running.service->XsendDSPTestWriteCommand (&withEnd, message, 0));
    EXPECT_EQ (bytesOf (withEnd.XgetWriteTestBuffer()), "SET 0000\r");
    EXPECT_EQ (bytesOf (withEnd.XgetReadTestBuffer()), std::string (100, 'z'));

    // Without end bytes nothing is read back: the call does not wait for the reply budget.
    XDSP3rdPartyParameterID withoutEnd;
    fillTextRecord (withoutEnd, device);
    Settings { withoutEnd }.end (Korvel3rdPartyStringEndNone);
    withoutEnd.XprepareWriteString (message);
    bool sent = false;
    const auto took = millisecondsOf ([&] { sent = running.service->XsendDSPTestWriteCommand (&withoutEnd, message, 0); });
    EXPECT_TRUE (sent);
    EXPECT_LT (took, 10000);
    EXPECT_EQ (bytesOf (withoutEnd.XgetWriteTestBuffer()), "SET 0000");
    EXPECT_TRUE (withoutEnd.XgetReadTestBuffer().isEmpty());
}

TEST (X3rdPartyService, TestWriteOverUdpLeavesTheReadTestBufferEmpty)
{
    FakeThirdPartyDevice device;
    ASSERT_TRUE (device.isListening());
    RunningThirdPartyService running;
    XDSP3rdPartyParameterID record;
    fillTextRecord (record, device, 1);

    MemoryBlock message;
    record.XprepareWriteString (message);
    EXPECT_TRUE (running.service->XsendDSPTestWriteCommand (&record, message, 0));
    ASSERT_TRUE (device.waitForDatagrams (1, C_faultWaitMs));
    EXPECT_EQ (device.datagrams()[0].bytes, "SET 0000\r");
    EXPECT_EQ (bytesOf (record.XgetWriteTestBuffer()), "SET 0000\r");
    EXPECT_TRUE (record.XgetReadTestBuffer().isEmpty());
}

TEST (X3rdPartyService, SuspendedServiceFailsUntilResumed)
{
    // A write and the read behind it may arrive as one chunk.
    FakeThirdPartyDevice device ([] (const std::string& chunk) -> FakeThirdPartyDevice::Answer
    {
        return { chunk.find ("GET\r") != std::string::npos ? "VAL 0001\r" : "", false };
    });
    RunningThirdPartyService running (5000);
    XDSP3rdPartyParameterID record;
    fillTextRecord (record, device);
    MemoryBlock write, read;
    record.XprepareWriteString (write, 1);
    record.XprepareReadString (read);
    int value = 0;

    running.service->XsuspendService();
    EXPECT_FALSE (running.service->XsendDSPWriteCommand (&record, write, 1));
    EXPECT_FALSE (running.service->XsendDSPReadCommand (&record, read, value));
    EXPECT_FALSE (running.service->XtestTCPConnection (&record));
    EXPECT_EQ (device.acceptedCount(), 0);

    running.service->XresumeServie();
    EXPECT_TRUE (running.service->XsendDSPWriteCommand (&record, write, 1));
    EXPECT_TRUE (running.service->XsendDSPReadCommand (&record, read, value));
    EXPECT_EQ (value, 1);
}

TEST (X3rdPartyService, ThreadIdlesUntilTheServiceStops)
{
    RunningThirdPartyService running;
    running.service->startThread();
    EXPECT_TRUE (running.service->isThreadRunning());
    running.service->XstopService();
    EXPECT_TRUE (running.service->waitForThreadToExit (C_faultWaitMs));
}
