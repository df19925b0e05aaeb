#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/TestWaits.h"

using namespace korveltest;

namespace
{
    struct RunningClient
    {
        explicit RunningClient (int localPort = 0) : client (localPort)   { client.XstartClient(); }
        ~RunningClient()                                                  { client.XstopClient(); }
        XUDPClient client;
    };

    // Gives the settings a host interface list for one test.
    struct ScopedHostInterfaces
    {
        explicit ScopedHostInterfaces (const StringArray& interfaces)
            : saved (XSystemSetting::XgetInstance()->hostIPList)
        {
            XSystemSetting::XgetInstance()->hostIPList = interfaces;
        }

        ~ScopedHostInterfaces()   { XSystemSetting::XgetInstance()->hostIPList = saved; }
        StringArray saved;
    };

    bool send (XUDPClient& client, const String& address, int port, const std::string& bytes)
    {
        String target (address);
        std::string data (bytes);
        return client.XsendMessage (target, port, data.data(), (unsigned int) data.size());
    }

    std::vector<std::string> interfacesOf (const FakeUdpReceiver& receiver)
    {
        std::vector<std::string> names;
        for (auto& datagram : receiver.datagrams())
            names.push_back (datagram.interfaceName);
        return names;
    }

    // True when a datagram arrived on the interface from the source (any source when empty).
    bool arrivedOn (const FakeUdpReceiver& receiver, const std::string& interfaceName, const std::string& source)
    {
        for (auto& datagram : receiver.datagrams())
            if (datagram.interfaceName == interfaceName && (source.empty() || datagram.sourceAddress == source))
                return true;
        return false;
    }
}

TEST (XUDPClient, BroadcastLeavesThroughEveryHostInterface)
{
    struct Case { StringArray interfaces; std::string arrivesOn; std::string source; };
    // A broadcast that leaves through a veth end crosses to the peer namespace; this side keeps
    // its own copy, which the receiver sees on the interface it left through.
    const Case cases[] = {
        { { "10.77.0.1" }, "palvet0", "10.77.0.1" },
        { { "127.0.0.1" }, "lo", "127.0.0.1" },
        { {}, "palvet0", "" }                          // no interface listed: one plain broadcast
    };

    for (const auto& testCase : cases)
    {
        ScopedHostInterfaces hosts (testCase.interfaces);
        FakeUdpReceiver receiver (pickFreeUdpPort());
        RunningClient running;
        std::string data ("heartbeat");

        EXPECT_TRUE (running.client.XsendBroadcastToHostInterfaces (receiver.port(), data.data(), (unsigned int) data.size()));
        EXPECT_TRUE (waitUntil ([&] { return arrivedOn (receiver, testCase.arrivesOn, testCase.source); }, C_faultWaitMs))
            << testCase.arrivesOn << "; arrived on: " << ::testing::PrintToString (interfacesOf (receiver));

        for (auto& datagram : receiver.datagrams())
            EXPECT_EQ (datagram.bytes, "heartbeat");
    }
}

TEST (XUDPClient, BroadcastOnTwoInterfacesReachesBothNetworks)
{
    ScopedHostInterfaces hosts ({ "127.0.0.1", "10.77.0.1" });
    FakeUdpReceiver receiver (pickFreeUdpPort());
    RunningClient running;
    std::string data ("both");

    EXPECT_TRUE (running.client.XsendBroadcastToHostInterfaces (receiver.port(), data.data(), (unsigned int) data.size()));
    EXPECT_TRUE (waitUntil ([&] { return arrivedOn (receiver, "lo", "127.0.0.1") && arrivedOn (receiver, "palvet0", "10.77.0.1"); }, C_faultWaitMs))
        << ::testing::PrintToString (interfacesOf (receiver));
    EXPECT_EQ (running.client.XgetConnectionCount(), 2);
}

TEST (XUDPClient, DatagramsAboveTheLimitAreRefusedAndTheConnectionStays)
{
    LogCapture log;
    FakeUdpReceiver receiver (0, "127.0.0.1");
    RunningClient running;

    EXPECT_TRUE (send (running.client, "127.0.0.1", receiver.port(), std::string (2048, 'a')));
    EXPECT_FALSE (send (running.client, "127.0.0.1", receiver.port(), std::string (2049, 'b')));
    EXPECT_TRUE (log.contains ("XUDPClientConnection->XsendMessage: Message size \"2049\" exceed system maximum of \"2048\""));
    EXPECT_TRUE (send (running.client, "127.0.0.1", receiver.port(), "c"));

    ASSERT_TRUE (receiver.waitForCount (2, C_faultWaitMs));
    EXPECT_EQ (receiver.datagrams()[0].bytes.size(), 2048u);
    EXPECT_EQ (receiver.datagrams()[1].bytes, "c");
    EXPECT_EQ (running.client.XgetConnectionCount(), 1);
}

TEST (XUDPClient, ConnectionsAreKeyedByTargetInterfaceAndPorts)
{
    FakeUdpReceiver receiver (0, "127.0.0.1");
    RunningClient running;
    std::string data ("k");

    // The same target with and without an interface: two connections, two sockets.
    EXPECT_TRUE (send (running.client, "127.0.0.1", receiver.port(), "plain"));
    EXPECT_TRUE (running.client.XsendMessageToInterface ("127.0.0.1", "127.0.0.1", receiver.port(), data.data(), 1));
    EXPECT_TRUE (send (running.client, "127.0.0.1", receiver.port(), "again"));
    ASSERT_TRUE (receiver.waitForCount (3, C_faultWaitMs));

    const auto datagrams = receiver.datagrams();
    EXPECT_EQ (running.client.XgetConnectionCount(), 2);
    EXPECT_NE (datagrams[0].sourcePort, datagrams[1].sourcePort);
    EXPECT_EQ (datagrams[0].sourcePort, datagrams[2].sourcePort) << "the same key reuses its socket and port";
}

TEST (XUDPClient, ConnectionsSharingALocalPortBothBind)
{
    const int localPort = pickFreeUdpPort();
    FakeUdpReceiver first (0, "127.0.0.1");
    FakeUdpReceiver second (0, "127.0.0.1");
    RunningClient running (localPort);

    EXPECT_TRUE (send (running.client, "127.0.0.1", first.port(), "1"));
    EXPECT_TRUE (send (running.client, "127.0.0.1", second.port(), "2"));
    ASSERT_TRUE (first.waitForCount (1, C_faultWaitMs));
    ASSERT_TRUE (second.waitForCount (1, C_faultWaitMs));
    EXPECT_EQ (first.datagrams()[0].sourcePort, localPort);
    EXPECT_EQ (second.datagrams()[0].sourcePort, localPort);
}

TEST (XUDPClient, IdleConnectionsCloseAtTheThirdTick)
{
    FakeUdpReceiver receiver (0, "127.0.0.1");
    RunningClient running;

    EXPECT_TRUE (send (running.client, "127.0.0.1", receiver.port(), "x"));
    tick (running.client, 2);
    EXPECT_EQ (running.client.XgetConnectionCount(), 1);
    tick (running.client);
    EXPECT_EQ (running.client.XgetConnectionCount(), 0);

    EXPECT_TRUE (send (running.client, "127.0.0.1", receiver.port(), "y"));
    EXPECT_TRUE (receiver.waitForCount (2, C_faultWaitMs));
}

TEST (XUDPClient, InterfaceNotOnTheHostFailsUntilTheTickRemovesIt)
{
    LogCapture log;
    FakeUdpReceiver receiver (0, "127.0.0.1");
    RunningClient running;
    std::string data ("x");

    EXPECT_FALSE (running.client.XsendMessageToInterface ("127.0.0.1", "10.77.0.99", receiver.port(), data.data(), 1));
    EXPECT_TRUE (log.contains ("XUDPClientConnection::XUDPClientConnection: Error binding to local port : 0"));
    EXPECT_TRUE (log.contains ("XUDPClient->XsendMessageToInterface: Failed to get connection! Aborted!"));
    EXPECT_EQ (running.client.XgetConnectionCount(), 1);
    tick (running.client);
    EXPECT_EQ (running.client.XgetConnectionCount(), 0);
}

TEST (XUDPClient, StoppedClientHasNoConnectionsAndRefusesSends)
{
    ScopedLogLevel warnings (XLogLevelWarning);
    LogCapture log;
    FakeUdpReceiver receiver (0, "127.0.0.1");
    XUDPClient client;
    client.XstartClient();

    EXPECT_TRUE (send (client, "127.0.0.1", receiver.port(), "a"));
    client.XstopClient();
    EXPECT_EQ (client.XgetConnectionCount(), 0);
    EXPECT_FALSE (send (client, "127.0.0.1", receiver.port(), "b"));
    EXPECT_TRUE (log.contains ("XUDPClient->xgetConnection: UDP client service NOT running or exiting!"));
}

TEST (XUDPClient, PoolRefusesConnectionsPastItsBoundAndServesTheOnesItHas)
{
    LogCapture log;
    FakeUdpReceiver receiver (0, "127.0.0.1");
    XUDPClientSettings settings;
    settings.maxConnections = 4;
    XUDPClient client (settings);
    client.XstartClient();
    std::string data ("x");

    // Each local interface address of the loopback network is a connection of its own.
    for (int index = 1; index <= 4; ++index)
        EXPECT_TRUE (client.XsendMessageToInterface ("127.0.0.1", "127.0.0." + String (index), receiver.port(), data.data(), 1));

    EXPECT_FALSE (client.XsendMessageToInterface ("127.0.0.1", "127.0.0.5", receiver.port(), data.data(), 1));
    EXPECT_TRUE (log.contains ("XUDPClient->xgetConnection: Connection pool full (4). Send to 127.0.0.1:"
                               + std::to_string (receiver.port()) + " refused."));
    EXPECT_EQ (client.XgetConnectionCount(), 4);

    EXPECT_TRUE (client.XsendMessageToInterface ("127.0.0.1", "127.0.0.2", receiver.port(), data.data(), 1))
        << "a connection in the pool still serves";
    EXPECT_TRUE (receiver.waitForCount (5, C_faultWaitMs));
    client.XstopClient();
}

TEST (XUDPClient, StopAndDeletionWhileOtherThreadsSendFreeNothingInUse)
{
    FakeUdpReceiver receiver (0, "127.0.0.1");
    XUDPClientSettings settings;
    settings.stopBudgetMs = 200;
    auto client = std::make_unique<XUDPClient> (settings);
    client->XstartClient();

    // The senders hold the client only until it is stopped; what is inside a send then ends
    // on the counted connection (ASan sees any use of the freed pool).
    std::atomic<XUDPClient*> shared { client.get() };
    std::atomic<bool> stopping { false };
    std::atomic<int> sent { 0 };
    std::vector<std::thread> senders;

    for (int index = 0; index < 4; ++index)
        senders.emplace_back ([&, index]
        {
            String target ("127.0.0.1");
            std::string data ("s" + std::to_string (index));

            for (int round = 0; round < 2000 && ! stopping; ++round)
                if (shared.load()->XsendMessage (target, receiver.port(), data.data(), (unsigned int) data.size()))
                    ++sent;
        });

    ASSERT_TRUE (waitUntil ([&] { return sent.load() > 50; }, C_faultWaitMs));
    const auto start = Time::getMillisecondCounter();
    client->XstopClient();
    EXPECT_LT (Time::getMillisecondCounter() - start, 200u + 500u);
    stopping = true;

    for (auto& sender : senders)
        sender.join();

    EXPECT_EQ (client->XgetConnectionCount(), 0);
    client.reset();
}
