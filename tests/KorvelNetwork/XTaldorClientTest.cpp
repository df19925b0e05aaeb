#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorGroupMessageProcessor.h"
#include "support/FakeTaldorPeers.h"
#include "support/TestWaits.h"
#include "support/UnacceptingTcpUnit.h"
#include "KorvelUtility/XStopToken.h"

#include <algorithm>
#include <dirent.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace korveltest;
using TaldorWire::Kind;

namespace
{
    const String localhost ("127.0.0.1");

    // A device on free loopback ports of this namespace.
    FakeTaldorDeviceSettings localDevice()
    {
        FakeTaldorDeviceSettings settings;
        settings.inPeerNamespace = false;
        settings.bindAddress = "127.0.0.1";
        settings.controlPort = settings.updatePort = settings.groupPort = settings.udpPort = 0;
        settings.ip = "127.0.0.1";
        return settings;
    }

    // Short times, and no keep-alive unless a test asks for one.
    XTCPTaldorClientSettings quick()
    {
        XTCPTaldorClientSettings settings;
        settings.connectTimeoutMs = 1000;
        settings.replyBudgetMs = 2000;
        settings.keepAliveIntervalMs = 600000;
        settings.keepAliveReplyBudgetMs = 300;
        settings.busyRetryPauseMs = 100;
        settings.stopBudgetMs = 5000;
        return settings;
    }

    const std::string keepAlive = TaldorWire::frame ("KeepAlive");

    struct RunningClient
    {
        explicit RunningClient (const XTCPTaldorClientSettings& settings = quick(), bool asynchronous = false,
                                const std::string& keepAliveMessage = keepAlive)
            : client (settings)
        {
            client.XstartClient (asynchronous, keepAliveMessage.data(), (uint32) keepAliveMessage.size());
        }

        ~RunningClient()   { client.XstopClient(); }

        XTCPTaldorClient client;
    };

    // Records every message that reaches it, with its endpoint.
    class RecordingTaldorListener : public XTaldorProtocolListener
    {
    public:
        struct Message
        {
            uint64 deviceID;
            std::string address;
            int port;
            std::string bytes;
        };

        void XtaldorMessageHandler (uint64 deviceID, const String& address, int port, MemoryBlock& frame, uint32 length) override
        {
            std::lock_guard<std::mutex> guard (lock);
            received.push_back ({ deviceID, address.toStdString(), port, toString (frame, length) });
        }

        std::vector<Message> messages() const
        {
            std::lock_guard<std::mutex> guard (lock);
            return received;
        }

    private:
        mutable std::mutex lock;
        std::vector<Message> received;
    };

    int request (XTCPTaldorClient& client, uint64 deviceID, int port, const std::string& frame, std::string& reply)
    {
        MemoryBlock block (1024);
        uint32 length = 0;
        const int result = client.XsendMessageAndGetReply (deviceID, localhost, port, false, frame.data(), (uint32) frame.size(),
                                                          block, length);
        reply = result > 0 ? toString (block, length) : std::string();
        EXPECT_EQ (result > 0 ? (uint32) result : 0u, length);
        return result;
    }

    bool send (XTCPTaldorClient& client, uint64 deviceID, int port, const std::string& frame, bool closeOnIdle = false)
    {
        return client.XsendMessage (deviceID, localhost, port, closeOnIdle, frame.data(), (uint32) frame.size());
    }

    // The bytes that the sockets of this namespace connected to the port have not had taken yet.
    long unsentBytesTo (int port)
    {
        long unsent = 0;

        for (const auto& row : tcpTable())
            if (row.state == "01" && row.remotePort == port)
                unsent += row.sendQueue;

        return unsent;
    }

    // The 32-bit hash h = 31 * h + c of a text.
    uint32 textHash (const std::string& text)
    {
        uint32 hash = 0;
        for (unsigned char c : text)
            hash = 31 * hash + c;
        return hash;
    }
}

//==============================================================================
TEST (XTCPTaldorClient, RequestsFromManyThreadsGetTheirOwnRepliesOnOneConnection)
{
    FakeTaldorDevice device (localDevice());
    ASSERT_TRUE (device.isListening());
    device.setResponder ([] (const TaldorFrame& frame, std::string& reply)
    {
        reply = TaldorWire::frame ("Ok", { { "/Echo", TaldorWire::valueOf (frame.bytes, Kind::numeric, "/Dev/Mute") } });
        return frame.command == "Set";
    });

    RunningClient running;
    std::atomic<int> mismatches { 0 };
    std::vector<std::thread> threads;

    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back ([&, thread]
        {
            for (int index = 0; index < 25; ++index)
            {
                const auto value = std::to_string (thread * 1000 + index);
                std::string reply;
                request (running.client, 7, device.controlPort(), TaldorWire::frame ("Set", { { "/Dev/Mute", value } }), reply);

                if (reply != TaldorWire::frame ("Ok", { { "/Echo", value } }))
                    ++mismatches;
            }
        });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (mismatches.load(), 0);
    EXPECT_EQ (running.client.XgetConnectionCount(), 1);
    EXPECT_EQ (device.count ("Set"), 100);
}

TEST (XTCPTaldorClient, ABusyDeviceIsAskedOnceMoreAfterThePause)
{
    const auto busy = TaldorWire::frame ("Error", { { "/Int/Error", "10" } });
    const auto other = TaldorWire::frame ("Error", { { "/Int/Error", "11" } });
    const auto ok = TaldorWire::frame ("Ok");

    struct Case
    {
        const char* name;
        std::vector<std::string> replies;
        std::string returned;
        int requests;
    };

    const Case cases[] = {
        { "busy, then Ok", { busy, ok }, ok, 2 },
        { "busy twice: the second answer is returned", { busy, busy }, busy, 2 },
        { "another error is not retried", { other, ok }, other, 1 },
        { "Ok at once", { ok }, ok, 1 },
    };

    for (const auto& testCase : cases)
    {
        std::atomic<int> answered { 0 };
        FakeTaldorDevice device (localDevice());
        device.setResponder ([&] (const TaldorFrame& frame, std::string& reply)
        {
            if (frame.command != "Get")
                return false;

            reply = testCase.replies[(size_t) jmin (answered++, (int) testCase.replies.size() - 1)];
            return true;
        });

        LogCapture log;
        RunningClient running;
        std::string reply;
        const auto started = Time::getMillisecondCounter();
        EXPECT_GT (request (running.client, 7, device.controlPort(), TaldorWire::frame ("Get", { { "/Dev/Mute", "" } }), reply), 0)
            << testCase.name;
        EXPECT_EQ (reply, testCase.returned) << testCase.name;
        EXPECT_EQ (device.count ("Get"), testCase.requests) << testCase.name;

        if (testCase.requests == 2)
        {
            EXPECT_GE (Time::getMillisecondCounter() - started, (uint32) quick().busyRetryPauseMs) << testCase.name;
            EXPECT_TRUE (log.contains ("XTCPTaldorClient->XsendMessageAndGetReply: Detect device busy and temperory not accepting "
                                       "command. IP:127.0.0.1:" + std::to_string (device.controlPort())))
                << testCase.name;
        }
    }
}

TEST (XTCPTaldorClient, APartialMessageWaitsForItsRest)
{
    const auto update = TaldorWire::frame ("Update", { { "/DSP/1/2/3/4", "-12" }, { "/DSP/1/2/3/5", "7" } });
    const auto half = update.size() / 2;

    // Asynchronous: the rest comes 200 ms after the first half, ten read passes later.
    {
        auto settings = localDevice();
        settings.answerKeepAliveOnUpdatePort = false;  // nothing between the halves
        FakeTaldorDevice device (settings);
        RecordingTaldorListener listener;
        RunningClient running (quick(), true);
        running.client.XaddTaldorMessageListener (&listener);
        const auto subscribe = TaldorWire::frame ("Subscribe", { { "/DSP/1/2/3/4", "" } });
        ASSERT_TRUE (running.client.XsendStartupMessage (9, localhost, device.updatePort(), false, subscribe.data(),
                                                         (uint32) subscribe.size()));
        ASSERT_TRUE (device.waitFor ("Subscribe", device.updatePort(), 1, C_faultWaitMs));

        device.pushToUpdateConnections (update + update.substr (0, half));
        Thread::sleep (200);
        device.pushToUpdateConnections (update.substr (half));

        ASSERT_TRUE (waitUntil ([&] { return listener.messages().size() >= 2; }, C_faultWaitMs));
        Thread::sleep (100);
        const auto messages = listener.messages();
        ASSERT_EQ (messages.size(), 2u);

        for (const auto& message : messages)
        {
            EXPECT_EQ (message.bytes, update);
            EXPECT_EQ (message.deviceID, 9u);
            EXPECT_EQ (message.address, "127.0.0.1");
            EXPECT_EQ (message.port, device.updatePort());
        }

        running.client.XremoveTaldorMessageListener (&listener);
    }

    // Synchronous: a reply in two halves within the reply budget.
    {
        const auto reply = TaldorWire::frame ("Ok", { { "/Dev/Name", "Hall" } }, Kind::string);
        FakeTaldorDevice device (localDevice());
        device.setResponder ([reply] (const TaldorFrame& frame, std::string& answer)
        {
            answer = reply.substr (0, 5);
            return frame.command == "GetStr";
        });

        RunningClient running;
        std::thread rest ([&]
        {
            // The rest follows the first half, well past one read pass, whenever the request came.
            if (device.waitFor ("GetStr", device.controlPort(), 1, 10000))
                Thread::sleep (200);

            device.sendOnConnections (device.controlPort(), reply.substr (5));
        });

        std::string received;
        EXPECT_GT (request (running.client, 9, device.controlPort(), TaldorWire::frame ("GetStr", { { "/Dev/Name", "" } }, Kind::string),
                            received), 0);
        rest.join();
        EXPECT_EQ (received, reply);
    }
}

TEST (XTCPTaldorClient, KeepAliveRepliesReachTheListenersAndASilentDeviceLosesItsConnection)
{
    auto settings = quick();
    settings.keepAliveIntervalMs = 100;

    FakeTaldorDevice device (localDevice());
    RecordingTaldorListener listener;
    RunningClient running (settings);
    running.client.XaddTaldorMessageListener (&listener);
    MemoryBlock reply;
    uint32 replyLength = 0;
    const auto set = TaldorWire::frame ("Set", { { "/Dev/Flash", "1" } });
    ASSERT_GT (running.client.XsendMessageAndGetReply (21, localhost, device.controlPort(), false, set.data(), (uint32) set.size(),
                                                       reply, replyLength), 0);

    ASSERT_TRUE (waitUntil ([&] { return listener.messages().size() >= 2; }, C_faultWaitMs));
    EXPECT_EQ (listener.messages().front().bytes, device.keepAliveReply());
    EXPECT_EQ (listener.messages().front().deviceID, 21u);
    EXPECT_EQ (listener.messages().front().port, device.controlPort());

    // No answer within the keep-alive's budget: the connection closes and the tick drops it.
    device.setReply ("KeepAlive", "");
    ASSERT_TRUE (waitUntil ([&]
    {
        tick (running.client);
        return running.client.XgetConnectionCount() == 0;
    }, 3000));

    running.client.XremoveTaldorMessageListener (&listener);
}

TEST (XTCPTaldorClient, AReplyPastTheBoundIsDroppedAndTheConnectionClosed)
{
    auto settings = quick();
    settings.maxFrameBytes = 4096;

    std::atomic<size_t> replySize { 4096 };
    FakeTaldorDevice device (localDevice());
    device.setResponder ([&] (const TaldorFrame& frame, std::string& reply)
    {
        reply = "\x1b" + std::string (replySize - 2, 'v') + "\r";
        return frame.command == "Get";
    });

    LogCapture log;
    RunningClient running (settings);
    std::string reply;
    EXPECT_EQ (request (running.client, 3, device.controlPort(), TaldorWire::frame ("Get"), reply), 4096) << "exactly the bound";

    replySize = 5000;
    EXPECT_EQ (request (running.client, 3, device.controlPort(), TaldorWire::frame ("Get"), reply), -1);
    EXPECT_TRUE (log.contains ("XTCPTaldorClientConnection->xreadNextMessage: Message of more than 4096 bytes without its end from "
                               "3@127.0.0.1:" + std::to_string (device.controlPort()) + ". Dropped, closing the connection."));
    EXPECT_TRUE (device.count ("Get") == 2);
}

TEST (XTCPTaldorClient, UnfinishedMessagesOfAllConnectionsStayWithinTheFrameByteBudget)
{
    // One connection holds the first 600 KiB of a message; another gets the first 2 MiB of one,
    // which the rest of the budget cannot hold.
    constexpr uint64 limit = 5 * 512 * 1024;
    constexpr size_t headSize = 600 * 1024;
    ScopedFrameByteBudget budget (limit);
    auto& held = XFrameByteBudget::XgetInstance();
    FakeTcpServer holding (nullptr);
    FakeTcpServer overflowing (nullptr);
    RecordingTaldorListener listener;
    RunningClient running (quick(), true);
    running.client.XaddTaldorMessageListener (&listener);

    ASSERT_TRUE (send (running.client, 1, holding.port(), TaldorWire::frame ("Subscribe")));
    ASSERT_TRUE (send (running.client, 2, overflowing.port(), TaldorWire::frame ("Subscribe")));
    ASSERT_TRUE (waitUntil ([&] { return holding.openCount() == 1 && overflowing.openCount() == 1; }, C_faultWaitMs));

    const std::string update = "\x1b" "Update /DSP/1/Name:" + std::string (headSize, 'n');
    holding.sendToAll (update);
    ASSERT_TRUE (waitUntil ([&] { return held.XgetHeldBytes() >= headSize - XTaldorStreamFramer::C_initialCapacity; }, C_faultWaitMs))
        << held.XgetHeldBytes();

    LogCapture log;
    overflowing.sendToAll ("\x1b" "Update /DSP/2/Name:" + std::string (2u << 20, 'o'));
    EXPECT_TRUE (overflowing.waitForPeerClose (C_faultWaitMs)) << "the connection whose message would pass the budget is closed";
    EXPECT_TRUE (log.contains ("bytes for all connections. Dropped, closing the connection.")) << log.text();
    EXPECT_LE (held.XgetHeldBytes(), limit);

    // The other goes on: its message completes and is handed on.
    holding.sendToAll ("\r");
    ASSERT_TRUE (waitUntil ([&] { return listener.messages().size() == 1; }, C_faultWaitMs));
    EXPECT_EQ (listener.messages().front().bytes, update + "\r");
    EXPECT_EQ (listener.messages().front().deviceID, 1u);
    running.client.XremoveTaldorMessageListener (&listener);
}

TEST (XTCPTaldorClient, TheDefaultBoundTakesTheLargestImageInOneReply)
{
    // The 32 MiB firmware image, stuffed into one binary reply.
    const auto image = std::string (32 * 1024 * 1024, '\x5a');
    const auto imageReply = TaldorWire::frame ("Ok", { { "/Dev/Firmware", image } }, Kind::binary);
    FakeTaldorDevice device (localDevice());
    device.setResponder ([&] (const TaldorFrame& frame, std::string& reply)
    {
        if (frame.command != "Download")
            return false;

        reply = imageReply;
        return true;
    });

    auto settings = quick();
    settings.maxFrameBytes = XTCPTaldorClientSettings().maxFrameBytes;
    settings.replyBudgetMs = 10000;
    RunningClient running (settings);
    std::string reply;
    EXPECT_EQ (request (running.client, 3, device.controlPort(), TaldorWire::frame ("Download", { { "/Dev/Firmware", "" } }, Kind::binary),
                        reply), (int) imageReply.size());
    EXPECT_TRUE (reply == imageReply);
}

TEST (XTCPTaldorClient, PoolEntriesAndBlockedEndpointsAreKeyedByTheWholeEndpointText)
{
    // Device IDs whose endpoint texts share their 32-bit hash (h = 31 * h + c): equally long IDs
    // whose digits differ so that the differences cancel, for any port.
    const uint64 sameHash[] = { 73563222575524ull, 55555555555555ull };
    const uint64 refusedBeside[] = { 32852226765467ull, 55555555555555ull };  // at 127.0.0.2 and 127.0.0.1

    FakeTaldorDevice device (localDevice());  // on 127.0.0.1 only
    const int port = device.controlPort();
    auto key = [port] (uint64 id, const char* address) { return std::to_string (id) + ":" + address + ":" + std::to_string (port); };
    ASSERT_EQ (textHash (key (sameHash[0], "127.0.0.1")), textHash (key (sameHash[1], "127.0.0.1")));
    ASSERT_EQ (textHash (key (refusedBeside[0], "127.0.0.2")), textHash (key (refusedBeside[1], "127.0.0.1")));

    {
        RunningClient running;
        EXPECT_TRUE (send (running.client, sameHash[0], port, TaldorWire::frame ("Set")));
        EXPECT_TRUE (send (running.client, sameHash[1], port, TaldorWire::frame ("Set")));
        EXPECT_EQ (running.client.XgetConnectionCount(), 2) << "one connection per endpoint";
        EXPECT_TRUE (device.waitFor ("Set", port, 2, C_faultWaitMs));
    }

    // A refused endpoint is blocked; another whose text has the same hash is not.
    {
        RunningClient running;
        EXPECT_FALSE (running.client.XsendMessage (refusedBeside[0], "127.0.0.2", port, false, "\x1bSet \r", 6));
        EXPECT_TRUE (send (running.client, refusedBeside[1], port, TaldorWire::frame ("Set")));
    }
}

TEST (XTCPTaldorClient, ThePoolIsBounded)
{
    auto settings = quick();
    settings.maxConnections = 2;
    FakeTaldorDevice device (localDevice());
    LogCapture log;
    RunningClient running (settings);

    EXPECT_TRUE (send (running.client, 1, device.controlPort(), TaldorWire::frame ("Set")));
    EXPECT_TRUE (send (running.client, 2, device.controlPort(), TaldorWire::frame ("Set")));
    EXPECT_FALSE (send (running.client, 3, device.controlPort(), TaldorWire::frame ("Set")));
    EXPECT_TRUE (log.contains ("XTCPTaldorClient->xgetConnection: Pool limit of 2 connections reached. No connection to 3:127.0.0.1:"
                               + std::to_string (device.controlPort())));
    EXPECT_EQ (running.client.XgetConnectionCount(), 2);

    // Room again once a connection has gone: a released one leaves the pool at once.
    running.client.XreleaseConnection (1, localhost, device.controlPort());
    EXPECT_EQ (running.client.XgetConnectionCount(), 1);
    EXPECT_TRUE (send (running.client, 3, device.controlPort(), TaldorWire::frame ("Set")));
}

TEST (XTCPTaldorClient, ARefusingEndpointIsNotTriedAgainForItsTicks)
{
    auto settings = quick();
    settings.failedConnectBlockTicks = 2;
    const int deadPort = pickFreeTcpPort();
    const std::string refused = "XTCPTaldorClientConnection->XTCPTaldorClientConnection: Cannot form connection to remore host 127.0.0.1:"
                                + std::to_string (deadPort);
    LogCapture log;
    RunningClient running (settings);

    EXPECT_FALSE (send (running.client, 5, deadPort, TaldorWire::frame ("Set")));
    EXPECT_FALSE (send (running.client, 5, deadPort, TaldorWire::frame ("Set")));
    EXPECT_EQ (log.count (refused), 1) << "the second send made no connect";

    tick (running.client, 2);
    EXPECT_FALSE (send (running.client, 5, deadPort, TaldorWire::frame ("Set")));
    EXPECT_EQ (log.count (refused), 2) << "tried again once the block ran out";
}

TEST (XTCPTaldorClient, IdleConnectionsLeaveThePoolOnTheirTick)
{
    struct Case
    {
        const char* name;
        int idleTimeout;
        bool closeOnIdle;
        std::vector<int> countAfterTicks;  // the pool's size after ticks 1, 2, ...
    };

    const Case cases[] = {
        { "close-on-idle: closed on the third tick", 2000, true, { 1, 1, 0 } },
        { "timeout -1: dropped at the first tick", -1, true, { 0 } },
        { "not close-on-idle: stays", 2000, false, { 1, 1, 1, 1, 1 } },
    };

    for (const auto& testCase : cases)
    {
        // No keep-alive: its exchange holds the connection in use, which would keep it from the
        // tick whenever the connection's thread happens to run then.
        FakeTaldorDevice device (localDevice());
        RunningClient running (quick(), false, {});
        running.client.XoverrideConnectionIdleTimeoutValue (testCase.idleTimeout);
        ASSERT_TRUE (send (running.client, 4, device.controlPort(), TaldorWire::frame ("Set"), testCase.closeOnIdle));

        for (size_t index = 0; index < testCase.countAfterTicks.size(); ++index)
        {
            tick (running.client);
            EXPECT_EQ (running.client.XgetConnectionCount(), testCase.countAfterTicks[index]) << testCase.name << ", tick " << index + 1;
        }
    }
}

TEST (XTCPTaldorClient, AStartupMessageGoesOutOnANewConnectionOnly)
{
    FakeTaldorDevice device (localDevice());
    RunningClient running (quick(), true);
    const auto subscribe = TaldorWire::frame ("Subscribe", { { "/DSP/1/2/3/4", "" } });

    for (int round = 0; round < 2; ++round)
        EXPECT_TRUE (running.client.XsendStartupMessage (8, localhost, device.updatePort(), false, subscribe.data(),
                                                         (uint32) subscribe.size()));

    ASSERT_TRUE (device.waitFor ("Subscribe", device.updatePort(), 1, C_faultWaitMs));
    Thread::sleep (100);
    EXPECT_EQ (device.count ("Subscribe"), 1);

    // A released endpoint leaves the pool at once: its next start-up message opens a new
    // connection and goes out on it, with no tick between, and the released one is closed.
    running.client.XreleaseConnection (8, localhost, device.updatePort());
    EXPECT_FALSE (running.client.XcheckTCPConnectionExists (8, localhost, device.updatePort()));
    EXPECT_TRUE (running.client.XsendStartupMessage (8, localhost, device.updatePort(), false, subscribe.data(),
                                                     (uint32) subscribe.size()));
    ASSERT_TRUE (device.waitFor ("Subscribe", device.updatePort(), 2, C_faultWaitMs));
    std::vector<int> sources;
    for (const auto& frame : device.frames())
        if (frame.command == "Subscribe")
            sources.push_back (frame.sourcePort);
    ASSERT_EQ (sources.size(), 2u);
    EXPECT_NE (sources[0], sources[1]) << "the second start-up message came on the released connection";
    EXPECT_TRUE (waitUntil ([&] { return device.openUpdateConnections() == 1; }, C_faultWaitMs));
}

TEST (XTCPTaldorClient, AnAsynchronousClientRefusesRequestsWithReplies)
{
    FakeTaldorDevice device (localDevice());
    LogCapture log;
    RunningClient running (quick(), true);
    std::string reply;

    EXPECT_EQ (request (running.client, 8, device.controlPort(), TaldorWire::frame ("Get"), reply), -1);
    EXPECT_TRUE (log.contains ("XTCPTaldorClientConnection->XsendMessageAndGetReply: Trying to send message and get reply on an async "
                               "connection. This operation is NOT supported. Abort send!"));
}

TEST (XTCPTaldorClient, StoppingWhileARequestWaitsEndsTheRequestFirst)
{
    auto settings = quick();
    settings.replyBudgetMs = 30000;
    FakeTaldorDevice device (localDevice());
    device.setReply ("Get", "");  // never answered

    auto running = std::make_unique<RunningClient> (settings);
    std::atomic<bool> ended { false };
    std::atomic<int> result { 0 };
    std::thread requester ([&]
    {
        std::string reply;
        result = request (running->client, 6, device.controlPort(), TaldorWire::frame ("Get"), reply);
        ended = true;
    });

    ASSERT_TRUE (device.waitFor ("Get", 0, 1, C_faultWaitMs));
    const auto started = Time::getMillisecondCounter();
    running->client.XstopClient();
    EXPECT_TRUE (ended.load()) << "the stop returned after the request ended";
    EXPECT_LT (Time::getMillisecondCounter() - started, 5000u);
    requester.join();
    EXPECT_EQ (result.load(), -1);
    running.reset();  // deleted with nothing left in use
}

// A request of stopped work (XStopToken: a proxy's command whose manager left its service, a
// worker of an ending pool) ends at its stop wherever it waits, with the client's own times (a
// connect of 3 s, a busy pause of 5 s, a reply budget of 55 s): nothing more reaches the device,
// and work stopped before it begins neither connects nor sends.
TEST (XTCPTaldorClient, ARequestOfStoppedWorkEndsAtItsStopWhereverItWaits)
{
    constexpr double C_stopBoundMs = 1000.0;
    const auto busy = TaldorWire::frame ("Error", { { "/Int/Error", "10" } });

    enum class Wait { reply, busyPause, connect, write, none };
    struct Case { const char* name; Wait wait; int requests; };
    const Case cases[] = {
        { "a reply the device holds", Wait::reply, 1 },
        { "the pause before a busy device is asked again", Wait::busyPause, 1 },
        { "the connect to a unit that never answers", Wait::connect, 0 },
        { "the write of a request that the unit does not take", Wait::write, 0 },
        { "work stopped before the request", Wait::none, 0 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        FakeTaldorDevice device (localDevice());
        ASSERT_TRUE (device.isListening());
        device.setResponder ([&] (const TaldorFrame& frame, std::string& reply)
        {
            if (frame.command != "Get" || testCase.wait != Wait::busyPause)
                return false;

            reply = busy;
            return true;
        });
        if (testCase.wait == Wait::reply)
            device.setReply ("Get", "");  // never answered
        UnacceptingTcpUnit silent;
        ASSERT_GT (silent.port(), 0);
        // A unit whose connections wait in its queue, never read: a request larger than what the
        // sockets hold between them waits for the unit to take more.
        sockaddr_in deafAddress {};
        const int deaf = listenOnLoopback (4, deafAddress);
        ASSERT_GE (deaf, 0);
        const ScopeGuard closeDeaf { [deaf] { ::close (deaf); } };
        const int deafPort = ntohs (deafAddress.sin_port);
        const int port = testCase.wait == Wait::connect ? silent.port() : testCase.wait == Wait::write ? deafPort : device.controlPort();
        const std::string message = testCase.wait == Wait::write ? std::string (32 * 1024 * 1024, 'x')
                                                                 : TaldorWire::frame ("Get", { { "/Dev/Mute", "" } });

        // No keep-alive: the connection's first goes out as its thread starts, and to the unit
        // that never reads it would hold the connection through its reply budget ahead of the
        // request, which then found the connection closed by it and wrote nothing.
        XTCPTaldorClientSettings settings;
        RunningClient running (settings, false, {});
        XStopToken stop;
        if (testCase.wait == Wait::none)
            stop.XrequestStop();

        LogCapture log;
        std::atomic<bool> ended { false };
        std::atomic<int> result { 0 };
        std::thread requester ([&]
        {
            const XStopToken::XScope scope (stop);
            std::string reply;
            result = request (running.client, 7, port, message, reply);
            ended = true;
        });

        const bool waiting = waitUntil ([&]
        {
            switch (testCase.wait)
            {
                case Wait::reply:       return device.count ("Get") == 1;
                case Wait::busyPause:   return log.contains ("XTCPTaldorClient->XsendMessageAndGetReply: Detect device busy");
                case Wait::connect:     return silent.waitingConnects() > 0;
                case Wait::write:       return unsentBytesTo (deafPort) > 0;
                case Wait::none:        return true;
            }
            return true;
        }, C_faultWaitMs);

        const auto started = Time::getMillisecondCounterHiRes();
        stop.XrequestStop();
        const bool endedInTime = waitUntil ([&] { return ended.load(); }, C_faultWaitMs);
        const auto took = Time::getMillisecondCounterHiRes() - started;
        requester.join();

        EXPECT_TRUE (waiting);
        EXPECT_TRUE (endedInTime);
        EXPECT_LT (took, C_stopBoundMs);
        EXPECT_EQ (result.load(), -1);
        EXPECT_EQ (device.count ("Get"), testCase.requests);
        EXPECT_EQ (silent.waitingConnects(), 0) << "the half-made connection is dropped";
    }
}

// A keep-alive holds the connection through its whole reply budget (3 s) while the device keeps
// its reply: a request of stopped work that waits behind it for the connection ends at its stop,
// and sends nothing.
TEST (XTCPTaldorClient, ARequestOfStoppedWorkWaitingBehindAHeldKeepAliveEndsAtItsStop)
{
    FakeTaldorDevice device (localDevice());
    ASSERT_TRUE (device.isListening());
    XTCPTaldorClientSettings settings;
    settings.keepAliveIntervalMs = 200;
    RunningClient running (settings);
    const auto get = TaldorWire::frame ("Get", { { "/Dev/Mute", "" } });
    std::string reply;
    ASSERT_GT (request (running.client, 7, device.controlPort(), get, reply), 0);

    device.setReply ("KeepAlive", "");  // never answered from now on
    const int keepAlivesBefore = device.count ("KeepAlive");
    ASSERT_TRUE (waitUntil ([&] { return device.count ("KeepAlive") > keepAlivesBefore; }, C_faultWaitMs));

    XStopToken stop;
    std::atomic<bool> asking { false }, ended { false };
    std::atomic<int> result { 0 };
    std::thread requester ([&]
    {
        const XStopToken::XScope scope (stop);
        std::string held;
        asking = true;
        result = request (running.client, 7, device.controlPort(), get, held);
        ended = true;
    });

    EXPECT_TRUE (waitUntil ([&] { return asking.load(); }, C_faultWaitMs));
    const auto started = Time::getMillisecondCounterHiRes();
    stop.XrequestStop();
    const bool endedInTime = waitUntil ([&] { return ended.load(); }, C_faultWaitMs);
    const auto took = Time::getMillisecondCounterHiRes() - started;
    requester.join();

    EXPECT_TRUE (endedInTime);
    EXPECT_LT (took, 1000.0) << "the stop waited for the keep-alive's reply budget";
    EXPECT_EQ (result.load(), -1);
    EXPECT_EQ (device.count ("Get"), 1);
}

// The update client's kind of connection: its thread reads a busy device (a message every 1 ms),
// taking the send lock for each read of what is there and never while it waits for the device's
// bytes. Sends of work that can be stopped (a proxy's queued subscription) each go out in their
// turn, however busy the device, and the thread reads on between them.
TEST (XTCPTaldorClient, AStoppableSendOnAConnectionThatReadsABusyDeviceGoesOutInItsTurn)
{
    constexpr int C_samples = 5;

    struct CountingListener : XTaldorProtocolListener
    {
        void XtaldorMessageHandler (uint64, const String&, int, MemoryBlock&, uint32) override   { ++count; }
        std::atomic<long> count { 0 };
    };

    FakeTcpServer device (nullptr);
    CountingListener heard;
    RunningClient running (quick(), true, {});
    running.client.XaddTaldorMessageListener (&heard);
    const auto subscribe = TaldorWire::frame ("Subscribe", { { "/DSP/1/2/3/5", "" } });
    const auto push = TaldorWire::frame ("Set", { { "/DSP/1/2/3/4", "1" } });
    ASSERT_TRUE (send (running.client, 3, device.port(), subscribe));
    ASSERT_TRUE (waitUntil ([&] { return device.openCount() == 1; }, C_faultWaitMs));

    std::atomic<bool> ending { false };
    std::thread pusher ([&]
    {
        while (! ending)
        {
            device.sendToAll (push);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    // The thread reads: it has handed on the device's first message.
    ASSERT_TRUE (waitUntil ([&] { return heard.count > 0; }, C_faultWaitMs));
    int sent = 0;

    for (int sample = 0; sample < C_samples; ++sample)
    {
        const long before = heard.count;
        std::atomic<bool> done { false };
        std::thread sender ([&]
        {
            XStopToken token;
            const XStopToken::XScope scope (token);
            sent += send (running.client, 3, device.port(), subscribe) ? 1 : 0;
            done = true;
        });

        EXPECT_TRUE (waitUntil ([&] { return done.load(); }, C_faultWaitMs));
        sender.join();
        // Between two sends the thread hands on what the device sent meanwhile.
        EXPECT_TRUE (waitUntil ([&] { return heard.count > before; }, C_faultWaitMs)) << "after send " << sample + 1;
    }

    ending = true;
    pusher.join();
    running.client.XremoveTaldorMessageListener (&heard);
    EXPECT_EQ (sent, C_samples);
    EXPECT_TRUE (waitUntil ([&] { return device.received().size() == (C_samples + 1) * subscribe.size(); }, C_faultWaitMs))
        << "every send reached the device";
}

// The update client's kind of connection waits for the device's bytes with no lock held: one
// caller's sends in a row never wait for it, however long the thread waits for bytes (a minute
// here, so that a thread that waited under the send lock would hold every send that long), and
// what the device pushes afterwards still reaches the listeners.
TEST (XTCPTaldorClient, OneCallersSendsInARowOnAReadingConnectionNeverWaitForTheIdleReader)
{
    constexpr int C_sends = 20;
    auto settings = quick();
    settings.readWaitMs = 60000;
    FakeTcpServer device (nullptr);
    RecordingTaldorListener listener;
    RunningClient running (settings, true, {});
    running.client.XaddTaldorMessageListener (&listener);
    const auto subscribe = TaldorWire::frame ("Subscribe", { { "/DSP/1/2/3/5", "" } });

    // Each send goes once the device has the one before.
    const int taken = stepsDoneInARow (C_sends, [&] (int index)
    {
        return send (running.client, 3, device.port(), subscribe)
                   && waitUntil ([&] { return device.received().size() >= index * subscribe.size(); }, C_faultWaitMs);
    });
    EXPECT_EQ (taken, C_sends) << "the next send waited for the connection's thread";

    const auto push = TaldorWire::frame ("Set", { { "/DSP/1/2/3/4", "1" } });
    device.sendToAll (push);
    EXPECT_TRUE (waitUntil ([&] { return listener.messages().size() == 1; }, C_faultWaitMs));
    running.client.XremoveTaldorMessageListener (&listener);
    const auto messages = listener.messages();
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (messages[0].bytes, push);
}

TEST (XTCPTaldorClient, PasswordValuesNeverReachTheDumpOfAFailedSend)
{
    const std::string password = "Zq7!canary";
    const auto frame = TaldorWire::frame ("SetStr", { { "/Dev/Password", password } }, Kind::string);

    auto settings = quick();
    settings.sendAttempts = 2;
    settings.connectTimeoutMs = 200;
    LogCapture log;
    auto device = std::make_unique<FakeTaldorDevice> (localDevice());
    const int port = device->controlPort();

    // The connection sends on its own: the client opens a new connection in place of one whose
    // peer went away.
    XTCPTaldorClientConnection connection (2, localhost, port, false, {}, settings);
    const auto set = TaldorWire::frame ("Set");
    ASSERT_TRUE (connection.XsendMessage (set.data(), (uint32) set.size()));
    ASSERT_TRUE (device->waitFor ("Set", 0, 1, C_faultWaitMs));
    device.reset();
    Thread::sleep (50);

    // The first write after the close may still be taken by the kernel; a few tries fail.
    bool sent = true;
    for (int attempt = 0; attempt < 5 && sent; ++attempt)
        sent = connection.XsendMessage (frame.data(), (uint32) frame.size());

    EXPECT_FALSE (sent);
    const auto text = log.text();
    EXPECT_NE (text.find ("Error Sending Taldor TCP Message:"), std::string::npos);
    EXPECT_NE (text.find ("2f 44 65 76 2f"), std::string::npos) << "the target (/Dev/) is dumped";
    EXPECT_EQ (text.find ("5a 71 37 21"), std::string::npos) << "the password's bytes are not";
    EXPECT_EQ (text.find (password), std::string::npos);
}

TEST (XTCPTaldorGroupMessageProcessor, SendsOneMessageAndEndsAlsoWhenTheClientIsGone)
{
    FakeTaldorDevice device (localDevice());
    const auto message = TaldorWire::frame ("Set", { { "/Dev/Flash", "1" } });

    for (bool deleteClientFirst : { false, true })
    {
        auto running = std::make_unique<RunningClient>();
        XTCPTaldorGroupMessageProcessor processor;
        processor.XsetMessage (&running->client, 11, localhost, (uint32) device.groupPort(), message.data(), (uint32) message.size());

        if (deleteClientFirst)
            running.reset();  // the processor holds what it needs

        processor.startThread();
        ASSERT_TRUE (processor.waitForThreadToExit (C_faultWaitMs));
        EXPECT_EQ (processor.XwasSent(), ! deleteClientFirst) << "a stopped client sends nothing";
    }

    // The sender ends once its bytes are written; the device may record them a little later.
    EXPECT_TRUE (device.waitFor ("Set", device.groupPort(), 1, C_faultWaitMs));
    EXPECT_EQ (device.count ("Set", device.groupPort()), 1);
}

namespace
{
    // The wake descriptors (eventfds) the process holds now.
    int eventDescriptors()
    {
        int count = 0;

        if (auto* directory = ::opendir ("/proc/self/fd"))
        {
            while (auto* entry = ::readdir (directory))
            {
                char target[256] = {};
                const auto path = std::string ("/proc/self/fd/") + entry->d_name;
                const auto length = ::readlink (path.c_str(), target, sizeof (target) - 1);

                if (length > 0 && std::string (target, (size_t) length).find ("eventfd") != std::string::npos)
                    ++count;
            }

            ::closedir (directory);
        }

        return count;
    }
}

// Only a connection whose thread waits for its socket (the asynchronous mode) takes a wake
// descriptor: a synchronous connection's thread waits on its own event, so a pool of them holds
// one descriptor each, its socket, as it did before the reading threads waited for their sockets.
TEST (XTCPTaldorClient, OnlyAsynchronousConnectionsTakeAWakeDescriptor)
{
    FakeTaldorDevice device (localDevice());
    ASSERT_TRUE (device.isListening());
    const auto get = TaldorWire::frame ("Get", { { "/Dev/Mute", "" } });
    constexpr int devices = 4;

    for (const bool asynchronous : { false, true })
    {
        RunningClient running (quick(), asynchronous);
        const int before = eventDescriptors();

        for (int id = 1; id <= devices; ++id)
            ASSERT_TRUE (send (running.client, (uint64) id, device.controlPort(), get));

        ASSERT_EQ (running.client.XgetConnectionCount(), devices);
        EXPECT_EQ (eventDescriptors() - before, asynchronous ? devices : 0) << (asynchronous ? "asynchronous" : "synchronous");
    }
}
