#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClient.h"
#include "support/TestWaits.h"

#include <unordered_map>

using namespace korveltest;

namespace
{
    struct ReceivedBytes
    {
        int transport;
        std::string address;
        int port;
        std::string bytes;
    };

    struct RecordingGenericListener : public XGenericProtocolListener
    {
        void XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                     void* data, unsigned int length) override
        {
            std::lock_guard<std::mutex> guard (lock);
            received.push_back ({ (int) transport, address.toStdString(), port,
                                  std::string (static_cast<const char*> (data), length) });
        }

        std::vector<ReceivedBytes> all() const   { std::lock_guard<std::mutex> guard (lock); return received; }

        // Everything that came from one target, joined (a peer's send may arrive in pieces).
        std::string from (const std::string& address, int port) const
        {
            std::string joined;
            for (auto& item : all())
                if (item.address == address && item.port == port)
                    joined += item.bytes;
            return joined;
        }

        mutable std::mutex lock;
        std::vector<ReceivedBytes> received;
    };

    struct RunningClient
    {
        explicit RunningClient (XGenericProtocolListener* listener = nullptr)
        {
            if (listener != nullptr)
                client.XaddGenericMessageListener (listener);
            client.XstartClient();
        }

        ~RunningClient()   { client.XstopClient(); }
        XTCPControllerClient client;
    };

    bool send (XTCPControllerClient& client, const std::string& address, int port, const std::string& bytes, bool& created,
               bool closeOnIdle = true)
    {
        String target (address);
        std::string data (bytes);
        return client.XsendMessage (target, port, closeOnIdle, data.data(), (unsigned int) data.size(), created);
    }

    // A tick that finds a connection's own read step holding it skips that connection, so a
    // connection due to close goes at that tick or, now and then, at one of the next few.
    bool tickUntilNoConnection (XTCPControllerClient& client, int maxTicks = 10)
    {
        for (int ticks = 0; ticks < maxTicks && client.XgetConnectionCount() > 0; ++ticks)
        {
            client.XtimerCallback();
            if (client.XgetConnectionCount() > 0)
                Thread::sleep (15);
        }

        return client.XgetConnectionCount() == 0;
    }

    // Two loopback addresses whose "address:port" texts have the same 32-bit string hash.
    bool findCollidingTargets (int port, std::string& first, std::string& second)
    {
        std::unordered_map<int, std::string> seen;
        const String suffix (":" + String (port));

        for (int index = 1; index < 4000000; ++index)
        {
            const auto address = "127." + std::to_string ((index >> 16) & 0xff) + "." + std::to_string ((index >> 8) & 0xff)
                                  + "." + std::to_string (index & 0xff);
            const int hash = (String (address) + suffix).hashCode();
            const auto found = seen.find (hash);

            if (found != seen.end())
            {
                first = found->second;
                second = address;
                return true;
            }

            seen.emplace (hash, address);
        }

        return false;
    }
}

TEST (XTCPControllerClient, FirstSendConnectsAndPeerBytesReachTheListenersWithTheTarget)
{
    RecordingGenericListener listener;
    FakeTcpServer server (nullptr);
    RunningClient running (&listener);
    bool created = false;

    EXPECT_TRUE (send (running.client, "127.0.0.1", server.port(), "hello", created));
    EXPECT_TRUE (created);
    EXPECT_TRUE (waitUntil ([&] { return server.received() == "hello"; }, C_faultWaitMs));

    server.sendToAll ("answer");
    ASSERT_TRUE (waitUntil ([&] { return listener.from ("127.0.0.1", server.port()) == "answer"; }, C_faultWaitMs));
    for (auto& item : listener.all())
        EXPECT_EQ (item.transport, 0);

    EXPECT_TRUE (send (running.client, "127.0.0.1", server.port(), "again", created));
    EXPECT_FALSE (created);
    EXPECT_EQ (server.acceptedCount(), 1);
}

TEST (XTCPControllerClient, RefusedTargetIsBlockedWithoutFurtherConnectAttempts)
{
    LogCapture log;
    RunningClient running;
    const int port = pickFreeTcpPort();
    bool created = false;

    EXPECT_FALSE (send (running.client, "127.0.0.1", port, "x", created));
    EXPECT_TRUE (created);
    EXPECT_TRUE (log.contains ("XTCPControllerClientConnection->XTCPClientConnection: Cannot form connection to remore host 127.0.0.1:"
                               + std::to_string (port)));
    EXPECT_TRUE (log.contains ("XTCPControllerClient->XsendMessage: Failed to get connection! Aborted!"));

    FakeTcpServer server (nullptr, "127.0.0.1", port);
    tick (running.client, 29);
    EXPECT_FALSE (send (running.client, "127.0.0.1", port, "y", created));
    EXPECT_FALSE (created) << "no attempt while blocked";

    tick (running.client);
    EXPECT_TRUE (send (running.client, "127.0.0.1", port, "z", created));
    EXPECT_TRUE (created);
    EXPECT_TRUE (waitUntil ([&] { return server.received() == "z"; }, C_faultWaitMs));
}

TEST (XTCPControllerClient, TargetsWhoseKeyTextsShareAHashKeepTheirOwnConnections)
{
    const int port = pickFreeTcpPort();
    std::string firstAddress, secondAddress;
    ASSERT_TRUE (findCollidingTargets (port, firstAddress, secondAddress));
    ASSERT_EQ ((String (firstAddress) + ":" + String (port)).hashCode(), (String (secondAddress) + ":" + String (port)).hashCode());

    FakeTcpServer first ([] (const std::string&) -> FakeTcpServer::Reply { return { "from-first" }; }, firstAddress, port);
    FakeTcpServer second ([] (const std::string&) -> FakeTcpServer::Reply { return { "from-second" }; }, secondAddress, port);
    ASSERT_EQ (first.port(), port);
    ASSERT_EQ (second.port(), port);

    RecordingGenericListener listener;
    RunningClient running (&listener);
    bool created = false;

    EXPECT_TRUE (send (running.client, firstAddress, port, "one", created));
    EXPECT_TRUE (send (running.client, secondAddress, port, "two", created));
    EXPECT_TRUE (created);

    EXPECT_TRUE (waitUntil ([&] { return first.received() == "one" && second.received() == "two"; }, C_faultWaitMs))
        << first.received() << " / " << second.received();
    EXPECT_TRUE (waitUntil ([&] { return listener.from (firstAddress, port) == "from-first"
                                           && listener.from (secondAddress, port) == "from-second"; }, 2000));
    EXPECT_EQ (running.client.XgetConnectionCount(), 2);
}

TEST (XTCPControllerClient, IdleConnectionClosesAtTheThirdTickUnlessKeptOpen)
{
    FakeTcpServer server (nullptr);
    RunningClient running;
    bool created = false;

    EXPECT_TRUE (send (running.client, "127.0.0.1", server.port(), "keep", created, false));
    tick (running.client, 5);
    EXPECT_EQ (running.client.XgetConnectionCount(), 1);

    // Idle time only grows at ticks that find the connection free: it cannot close before the
    // third tick after its use.
    EXPECT_TRUE (send (running.client, "127.0.0.1", server.port(), "idle", created, true));
    tick (running.client, 2);
    EXPECT_EQ (running.client.XgetConnectionCount(), 1);
    EXPECT_TRUE (tickUntilNoConnection (running.client));
    EXPECT_TRUE (server.waitForPeerClose (C_faultWaitMs));
}

TEST (XTCPControllerClient, ConnectionStateQueryOpensNothingAndReleaseTakesEffectAtTheTick)
{
    FakeTcpServer server (nullptr);
    RunningClient running;
    String address ("127.0.0.1");
    bool created = false;

    EXPECT_FALSE (running.client.XisTCPConnected (address, server.port(), true));
    EXPECT_EQ (running.client.XgetConnectionCount(), 0);
    Thread::sleep (50);
    EXPECT_EQ (server.acceptedCount(), 0);

    EXPECT_TRUE (send (running.client, "127.0.0.1", server.port(), "a", created));
    EXPECT_TRUE (running.client.XisTCPConnected (address, server.port(), true));

    running.client.XreleaseConnection (address, server.port());
    EXPECT_FALSE (send (running.client, "127.0.0.1", server.port(), "b", created)) << "released: refused until the tick";
    EXPECT_TRUE (tickUntilNoConnection (running.client));
    EXPECT_TRUE (send (running.client, "127.0.0.1", server.port(), "c", created));
    EXPECT_TRUE (created);
    EXPECT_TRUE (waitUntil ([&] { return server.acceptedCount() == 2; }, C_faultWaitMs));
}

TEST (XTCPControllerClient, StopEndsEveryConnectionThread)
{
    RecordingGenericListener listener;
    FakeTcpServer server (nullptr);
    XTCPControllerClient client;
    client.XaddGenericMessageListener (&listener);
    client.XstartClient();
    bool created = false;

    EXPECT_TRUE (send (client, "127.0.0.1", server.port(), "a", created));
    ASSERT_TRUE (waitUntil ([&] { return server.openCount() == 1; }, C_faultWaitMs));
    client.XstopClient();

    EXPECT_EQ (client.XgetConnectionCount(), 0);
    EXPECT_TRUE (server.waitForPeerClose (C_faultWaitMs));
    server.sendToAll ("late");
    Thread::sleep (100);
    EXPECT_TRUE (listener.all().empty());
    EXPECT_FALSE (send (client, "127.0.0.1", server.port(), "b", created));
}

TEST (XTCPControllerClient, StopWhileAListenerBlocksWaitsForNoCallAndFreesNothingInUse)
{
    LogCapture log;

    BlockingGenericListener listener;
    FakeTcpServer server (nullptr);
    XTCPControllerClientSettings settings;
    settings.stopBudgetMs = 300;
    auto client = std::make_unique<XTCPControllerClient> (settings);
    client->XaddGenericMessageListener (&listener);
    client->XstartClient();
    bool created = false;

    ASSERT_TRUE (send (*client, "127.0.0.1", server.port(), "a", created));
    ASSERT_TRUE (waitUntil ([&] { return server.openCount() == 1; }, C_faultWaitMs));
    server.sendToAll ("wake");
    ASSERT_TRUE (waitUntil ([&] { return listener.entered.load(); }, C_faultWaitMs));

    client->XstopClient();
    EXPECT_FALSE (listener.left.load()) << "the stop waited for the listener's call";
    EXPECT_TRUE (log.contains ("XTCPControllerClient->XstopClient: The thread of 127.0.0.1:" + std::to_string (server.port())
                               + " is still in a listener call. Left to end on its own."));
    EXPECT_FALSE (log.contains ("still busy after"));

    // The client goes while its connection's thread is still in the call; the thread returns
    // through what it holds (ASan sees any use of the freed client) and then ends.
    client.reset();
    listener.release.signal();
    EXPECT_TRUE (waitUntil ([&] { return listener.left.load(); }, C_faultWaitMs));
    EXPECT_TRUE (server.waitForPeerClose (C_faultWaitMs)) << "the clean-up frees the connection once its thread ended";
}
