#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "support/TestWaits.h"

#include <thread>

using namespace korveltest;

namespace
{
    // A started client that is stopped as its owners stop it.
    struct RunningClient
    {
        explicit RunningClient (XTCPClientSettings settings = {}) : client (settings)   { client.XstartClient(); }
        ~RunningClient()                                                                 { client.XstopClient(); }
        XTCPClient client;
    };

    int exchange (XTCPClient& client, const std::string& address, int port, const std::string& request, std::string& reply,
                  unsigned int capacity = 64, bool clearPending = false, bool stopAtTerminator = true, bool closeOnIdle = true)
    {
        String target (address);
        std::string out (request);
        std::vector<char> buffer (capacity);
        const int count = client.XsendMessageAndGetReply (target, port, closeOnIdle, out.data(), (unsigned int) out.size(),
                                                          buffer.data(), capacity, clearPending, stopAtTerminator, 13);
        reply.assign (buffer.data(), (size_t) jmax (0, count));
        return count;
    }

    bool send (XTCPClient& client, int port, const std::string& bytes, bool closeOnIdle = true)
    {
        String target ("127.0.0.1");
        std::string out (bytes);
        return client.XsendMessage (target, port, closeOnIdle, out.data(), (unsigned int) out.size());
    }
}

TEST (XTCPClient, RefusedTargetIsNotTriedAgainForThirtyTicks)
{
    LogCapture log;
    RunningClient running;
    const int port = pickFreeTcpPort();
    const auto refusedLine = "Cannot form connection to remore host 127.0.0.1:" + std::to_string (port);

    EXPECT_FALSE (send (running.client, port, "first"));
    EXPECT_EQ (log.count (refusedLine), 1);
    EXPECT_TRUE (log.contains ("XTCPClient->XsendMessage: Failed to get connection! Aborted!"));

    // The target is up now, but stays blocked until the thirtieth tick after the failure.
    FakeTcpServer server (FakeTcpServer::echo, "127.0.0.1", port);

    for (int ticks = 0; ticks < 29; ++ticks)
    {
        tick (running.client);
        EXPECT_FALSE (send (running.client, port, "blocked")) << "after tick " << ticks + 1;
    }

    EXPECT_EQ (log.count (refusedLine), 1) << "no connect attempt while blocked";
    EXPECT_EQ (server.acceptedCount(), 0);

    tick (running.client);
    EXPECT_TRUE (send (running.client, port, "open"));
    EXPECT_TRUE (waitUntil ([&] { return server.received() == "open"; }, C_faultWaitMs));
}

TEST (XTCPClient, TerminatorEndsTheReplyAndTheSurplusStaysForTheNextExchange)
{
    // Requests are two bytes each; several may arrive in one read.
    FakeTcpServer server ([] (const std::string& chunk) -> FakeTcpServer::Reply
    {
        std::string replies;
        for (size_t at = 0; at + 2 <= chunk.size(); at += 2)
        {
            const auto request = chunk.substr (at, 2);
            if (request == "q1") replies += "ab\rcd\r";
            if (request == "q3") replies += "x\ry\r";
            if (request == "q4") replies += "z\r";
        }
        return { replies };
    });

    RunningClient running;
    std::string reply;

    const auto start = Time::getMillisecondCounter();
    EXPECT_EQ (exchange (running.client, "127.0.0.1", server.port(), "q1", reply), 3);
    EXPECT_EQ (reply, "ab\r");
    EXPECT_LT (Time::getMillisecondCounter() - start, 1000u) << "the reply ends at its terminator";

    // The bytes after the terminator were kept; the next exchange starts with them.
    EXPECT_EQ (exchange (running.client, "127.0.0.1", server.port(), "q2", reply), 3);
    EXPECT_EQ (reply, "cd\r");

    EXPECT_EQ (exchange (running.client, "127.0.0.1", server.port(), "q3", reply), 2);
    EXPECT_EQ (reply, "x\r");

    // Clearing pending input drops what was kept, so the reply is the new one.
    ASSERT_TRUE (waitUntil ([&] { return server.received() == "q1q2q3"; }, C_faultWaitMs));
    EXPECT_EQ (exchange (running.client, "127.0.0.1", server.port(), "q4", reply, 64, true), 2);
    EXPECT_EQ (reply, "z\r");

    EXPECT_EQ (server.acceptedCount(), 1) << "one connection served every exchange";
    EXPECT_EQ (running.client.XgetConnectionCount(), 1);
}

TEST (XTCPClient, ReplyOfExactCapacityEndsWithoutTerminator)
{
    FakeTcpServer server ([] (const std::string&) -> FakeTcpServer::Reply { return { "abcd" }; });
    RunningClient running;
    std::string reply;

    EXPECT_EQ (exchange (running.client, "127.0.0.1", server.port(), "go", reply, 4, false, false), 4);
    EXPECT_EQ (reply, "abcd");
}

TEST (XTCPClient, ShortReplyTimesOutClosesTheConnectionAndTheNextRequestReconnects)
{
    LogCapture log;
    FakeTcpServer server ([] (const std::string&) -> FakeTcpServer::Reply { return { "abc" }; });
    XTCPClientSettings settings;
    settings.replyBudgetMs = 200;
    RunningClient running (settings);
    std::string reply;

    EXPECT_EQ (exchange (running.client, "127.0.0.1", server.port(), "go", reply, 10, false, false), 3);
    EXPECT_EQ (reply, "abc");
    EXPECT_TRUE (log.contains ("XTCPClientConnection->XsendMessageAndGetReply: Timeout on waiting for remote reply. Only 3 bytes read"));
    EXPECT_TRUE (server.waitForPeerClose (C_faultWaitMs));

    // The closed connection leaves the pool at the next request, which opens a new one at once.
    EXPECT_TRUE (send (running.client, server.port(), "new"));
    EXPECT_TRUE (waitUntil ([&] { return server.acceptedCount() == 2; }, C_faultWaitMs));
    EXPECT_EQ (running.client.XgetConnectionCount(), 1);
    EXPECT_TRUE (waitUntil ([&] { return server.received() == "gonew"; }, C_faultWaitMs)) << server.received();
}

TEST (XTCPClient, CloseOnIdleDecidesWhetherTheTickClosesTheConnection)
{
    FakeTcpServer server (nullptr);
    RunningClient running;

    EXPECT_TRUE (send (running.client, server.port(), "keep", false));
    tick (running.client, 10);
    EXPECT_EQ (running.client.XgetConnectionCount(), 1);

    // A later request with close-on-idle set lets it close at the third tick after its use.
    EXPECT_TRUE (send (running.client, server.port(), "then", true));
    tick (running.client, 2);
    EXPECT_EQ (running.client.XgetConnectionCount(), 1);
    tick (running.client);
    EXPECT_EQ (running.client.XgetConnectionCount(), 0);
    EXPECT_TRUE (server.waitForPeerClose (C_faultWaitMs));
    EXPECT_EQ (server.acceptedCount(), 1);
}

TEST (XTCPClient, ConcurrentRequestsToOneTargetShareItsConnection)
{
    FakeTcpServer server ([] (const std::string& request) -> FakeTcpServer::Reply { return { request + "\r" }; });
    RunningClient running;
    std::string reply;
    ASSERT_EQ (exchange (running.client, "127.0.0.1", server.port(), "warm", reply), 5);

    std::vector<std::string> replies (8);
    std::vector<std::thread> threads;

    for (int index = 0; index < 8; ++index)
        threads.emplace_back ([&, index]
        {
            exchange (running.client, "127.0.0.1", server.port(), "r" + std::to_string (index), replies[(size_t) index]);
        });

    for (auto& thread : threads)
        thread.join();

    for (int index = 0; index < 8; ++index)
        EXPECT_EQ (replies[(size_t) index], "r" + std::to_string (index) + "\r");

    EXPECT_EQ (server.acceptedCount(), 1);
}

TEST (XTCPClient, UnreachableTargetHoldsUpNeitherTheTickNorOtherRequests)
{
    FakeTcpServer reachable ([] (const std::string&) -> FakeTcpServer::Reply { return { "ok\r" }; });
    XTCPClientSettings settings;
    settings.connectTimeoutMs = 1500;
    RunningClient running (settings);

    // No host answers for this address on the test network, so the connect runs to its time-out.
    std::atomic<bool> unreachableDone { false };
    std::thread slow ([&]
    {
        String target ("10.77.0.5");
        char data[] = "x";
        EXPECT_FALSE (running.client.XsendMessage (target, 4000, true, data, 1));
        unreachableDone = true;
    });

    Thread::sleep (200);
    // Not fatal: the thread is joined below whatever it found (an assertion here ended the whole
    // test program with a joinable thread).
    EXPECT_FALSE (unreachableDone.load());

    auto start = Time::getMillisecondCounter();
    tick (running.client);
    EXPECT_LT (Time::getMillisecondCounter() - start, 200u) << "the tick does not wait for the connect";

    std::string reply;
    start = Time::getMillisecondCounter();
    EXPECT_EQ (exchange (running.client, "127.0.0.1", reachable.port(), "q", reply), 3);
    EXPECT_LT (Time::getMillisecondCounter() - start, 500u) << "other targets are served meanwhile";
    EXPECT_FALSE (unreachableDone.load());

    slow.join();
}

TEST (XTCPClient, ConnectionTestUsesNoPooledConnection)
{
    FakeTcpServer server (nullptr);
    RunningClient running;
    String address ("127.0.0.1");

    EXPECT_TRUE (running.client.XtestTCPConnection (address, server.port()));
    EXPECT_FALSE (running.client.XtestTCPConnection (address, pickFreeTcpPort()));
    EXPECT_EQ (running.client.XgetConnectionCount(), 0);
}

TEST (XTCPClient, ReleasedConnectionsRefuseRequestsUntilTheTickDeletesThem)
{
    FakeTcpServer server (nullptr);
    RunningClient running;

    EXPECT_TRUE (send (running.client, server.port(), "a", false));
    running.client.XreleaseAllConnections();
    EXPECT_FALSE (send (running.client, server.port(), "b"));
    tick (running.client);
    EXPECT_EQ (running.client.XgetConnectionCount(), 0);
    EXPECT_TRUE (send (running.client, server.port(), "c"));
    // Two connections, read by the server in either order.
    EXPECT_TRUE (waitUntil ([&] { auto r = server.received(); std::sort (r.begin(), r.end()); return r == "ac"; }, C_faultWaitMs));
    EXPECT_EQ (server.acceptedCount(), 2);
}

TEST (XTCPClient, StopWaitsForTheRequestThatHoldsAConnection)
{
    FakeTcpServer server ([] (const std::string&) -> FakeTcpServer::Reply
    {
        Thread::sleep (800);
        return { "late\r" };
    });

    XTCPClientSettings settings;
    settings.stopRetryPauseMs = 50;
    XTCPClient client (settings);
    client.XstartClient();

    std::atomic<uint32> replied { 0 };
    std::thread request ([&]
    {
        std::string reply;
        EXPECT_EQ (exchange (client, "127.0.0.1", server.port(), "slow", reply), 5);
        replied = Time::getMillisecondCounter();
    });

    ASSERT_TRUE (waitUntil ([&] { return server.received() == "slow"; }, C_faultWaitMs));
    client.XstopClient();
    const auto stopped = Time::getMillisecondCounter();
    request.join();

    EXPECT_NE (replied.load(), 0u);
    EXPECT_LE (replied.load(), stopped) << "the stop returned only after the request released its connection";
    EXPECT_EQ (client.XgetConnectionCount(), 0);
    EXPECT_FALSE (send (client, server.port(), "after stop"));
}

TEST (XTCPClient, StopWhileAServerNeverAnswersReturnsWithinItsBudget)
{
    LogCapture log;
    FakeTcpServer silent ([] (const std::string&) -> FakeTcpServer::Reply { return {}; });

    XTCPClientSettings settings;
    settings.replyBudgetMs = 1500;
    settings.stopBudgetMs = 300;
    settings.stopRetryPauseMs = 20;
    auto client = std::make_unique<XTCPClient> (settings);
    client->XstartClient();

    std::atomic<int> result { 0 };
    std::thread request ([&, raw = client.get()]
    {
        std::string reply;
        result = exchange (*raw, "127.0.0.1", silent.port(), "never answered", reply);
    });

    ASSERT_TRUE (waitUntil ([&] { return silent.received() == "never answered"; }, C_faultWaitMs));
    const auto start = Time::getMillisecondCounter();
    client->XstopClient();
    EXPECT_LT (Time::getMillisecondCounter() - start, 300u + 500u) << "the stop ends at its budget";
    EXPECT_TRUE (log.contains ("XTCPClient->XstopClient: 1 connection(s) still busy after 300ms. Handed to clean-up."));

    // The client goes while the request still waits for its reply; the request ends on what it
    // holds (ASan sees any use of the freed client).
    client.reset();
    request.join();
    EXPECT_EQ (result.load(), 0) << "no reply came";
}

TEST (XTCPClient, PasswordBytesNeverReachTheLogOfAFailedSendOrAReplyTimeOut)
{
    ScopedLogLevel everything (XLogLevelDebug);
    const std::string password = "Zq7!canary";
    const std::string message = "LOGIN " + password + "\r";
    const XSecretRange secret { 6, (unsigned int) password.size() };

    auto hexOf = [] (const std::string& text)
    {
        std::string hex;
        for (unsigned char c : text)
            hex += String::toHexString ((int) c).paddedLeft ('0', 2).toStdString() + " ";
        return hex;
    };

    LogCapture log;

    // A reply time-out dumps the request.
    {
        FakeTcpServer silent ([] (const std::string&) -> FakeTcpServer::Reply { return {}; });
        XTCPClientSettings settings;
        settings.replyBudgetMs = 100;
        RunningClient running (settings);
        String target ("127.0.0.1");
        std::string out (message);
        char reply[16];
        running.client.XsendMessageAndGetReply (target, silent.port(), true, out.data(), (unsigned int) out.size(),
                                                reply, sizeof (reply), false, true, 13, secret);
    }

    // A failing send dumps the message: the peer is gone and every retry fails. (The client
    // itself opens a new connection in place of one whose peer went away, so the connection
    // sends on its own here.)
    {
        XTCPClientSettings settings;
        settings.sendAttempts = 2;
        settings.connectTimeoutMs = 200;
        auto server = std::make_unique<FakeTcpServer> (nullptr);
        String target ("127.0.0.1");
        XTCPClientConnection connection (target, server->port(), settings);
        ASSERT_TRUE (connection.XsendMessage ("hello", 5));
        ASSERT_TRUE (waitUntil ([&] { return server->openCount() == 1; }, C_faultWaitMs));
        server.reset();
        Thread::sleep (50);

        bool sent = true;

        // The first write after the close may still be taken by the kernel; a few tries fail.
        for (int attempt = 0; attempt < 5 && sent; ++attempt)
            sent = connection.XsendMessage (message.data(), (unsigned int) message.size(), secret);

        EXPECT_FALSE (sent);
    }

    const auto text = log.text();
    EXPECT_NE (text.find ("Command Send :"), std::string::npos) << "the time-out dumped the request";
    EXPECT_NE (text.find ("Error Sending TCP Message:"), std::string::npos) << "the failed send dumped the message";
    EXPECT_NE (text.find (hexOf ("LOGIN ")), std::string::npos) << "what is not secret is still dumped";
    EXPECT_EQ (text.find (password), std::string::npos);
    EXPECT_EQ (text.find (hexOf (password).substr (0, 3 * 4)), std::string::npos) << "not even the first bytes as hex";
}
