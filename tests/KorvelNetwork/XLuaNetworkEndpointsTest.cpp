#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPLuaClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPLuaServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPLuaServer.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <memory>

// The endpoints of a driver script over real sockets: the driven device is a fake in the peer
// namespace (10.77.0.2), the endpoints listen on the tests' side (10.77.0.1).

using namespace korveltest;

namespace
{
    const std::string deviceAddress = PeerNetwork::C_peerAddress;
    const std::string controllerAddress = PeerNetwork::C_controllerAddress;

    // One report of an endpoint, as the receiver saw it.
    struct LuaReport
    {
        std::string kind;  // "created", "removed", "tcp", "client", "udp"
        int endpointID;
        int connectionID;
        int localPort;
        std::string bytes;
    };

    struct RecordingLuaListener : public XLuaNetworkListener
    {
        void XtcpLuaConnectionCreatedHandler (int serverID, int connectionID, XTCPProcessor* connection, int localPort) override
        {
            EXPECT_NE (connection, nullptr);
            add ({ "created", serverID, connectionID, localPort, {} });
        }

        void XtcpLuaConnectionRemovedHandler (int serverID, int connectionID, XTCPProcessor* connection, int localPort) override
        {
            EXPECT_NE (connection, nullptr);
            add ({ "removed", serverID, connectionID, localPort, {} });
        }

        void XtcpLuaMessageHandler (int serverID, int connectionID, MemoryBlock& data, unsigned int size) override
        {
            EXPECT_LE ((size_t) size, data.getSize());
            add ({ "tcp", serverID, connectionID, 0, toString (data, size) });
        }

        void XtcpLuaClientMessageHandler (int clientID, void* data, int size) override
        {
            add ({ "client", clientID, 0, 0, std::string (static_cast<const char*> (data), (size_t) size) });
        }

        void XudpLuaMessageHandler (int serverID, MemoryBlock& data, unsigned int size) override
        {
            EXPECT_LE ((size_t) size, data.getSize());
            add ({ "udp", serverID, 0, 0, toString (data, size) });
        }

        void add (LuaReport report)
        {
            std::lock_guard<std::mutex> guard (lock);
            reports.push_back (std::move (report));
        }

        std::vector<LuaReport> all (const std::string& kind) const
        {
            std::lock_guard<std::mutex> guard (lock);
            std::vector<LuaReport> found;
            for (auto& report : reports)
                if (report.kind == kind)
                    found.push_back (report);
            return found;
        }

        size_t count (const std::string& kind) const   { return all (kind).size(); }

        // The bytes of every report of the kind, joined (a stream may arrive in pieces).
        std::string joined (const std::string& kind) const
        {
            std::string bytes;
            for (auto& report : all (kind))
                bytes += report.bytes;
            return bytes;
        }

        mutable std::mutex lock;
        std::vector<LuaReport> reports;
    };

    // A receiver that holds the thread of its first datagram report until released (or 5 s).
    struct HoldingLuaListener : public RecordingLuaListener
    {
        void XudpLuaMessageHandler (int serverID, MemoryBlock& data, unsigned int size) override
        {
            RecordingLuaListener::XudpLuaMessageHandler (serverID, data, size);
            entered = true;
            release.wait (C_faultWaitMs);
            left = true;
        }

        WaitableEvent release;
        std::atomic<bool> entered { false }, left { false };
    };

    // A started Lua TCP server on a free port, taking the device's connections. (A connection's
    // local port is the port the server was made with, so not 0 here.)
    struct RunningTCPLuaServer
    {
        explicit RunningTCPLuaServer (XLuaNetworkListener& listener, const std::string& device = deviceAddress, int serverID = 7)
            : server (pickFreeTcpPort ("0.0.0.0"), XNetworkProtocolController, ok)
        {
            server.XsetServerId (serverID);
            server.XsetDeviceAddress (device);
            server.XaddLuaServerListener (&listener);
            server.startThread();
        }

        ~RunningTCPLuaServer()   { stopServer (server); }

        bool ok = false;
        XTCPLuaServer server;
    };

    struct RunningUDPLuaServer
    {
        explicit RunningUDPLuaServer (XLuaNetworkListener& listener, int serverID = 3)
            : server (0, ok)
        {
            server.XsetServerId (serverID);
            server.XsetDeviceAddress (deviceAddress);
            server.XaddLuaServerListener (&listener);
            server.startThread();
        }

        ~RunningUDPLuaServer()   { stopServer (server); }

        int port() const   { return server.XgetLocalServerPort(); }

        bool ok = false;
        XUDPLuaServer server;
    };

    // The device's side: a TCP client, a UDP sender or a TCP server made in the peer namespace.
    template <typename Peer, typename... Arguments>
    std::unique_ptr<Peer> makeDevicePeer (Arguments&&... arguments)
    {
        std::unique_ptr<Peer> peer;
        EXPECT_TRUE (PeerNetwork::run ([&] { peer = std::make_unique<Peer> (std::forward<Arguments> (arguments)...); }));
        return peer;
    }

    // Ticks the server until the removal reports reach `count` (the peer's close reaches the
    // processor's read step a moment after it happened).
    bool tickUntilRemoved (XTCPLuaServer& server, const RecordingLuaListener& listener, size_t count)
    {
        return waitUntil ([&]
        {
            server.XtimerCallback();
            return listener.count ("removed") >= count;
        }, 5000);
    }

    bool send (XTCPLuaClient& client, const std::string& bytes, bool& created)
    {
        std::string data (bytes);
        return client.XsendMessage (data.data(), (unsigned int) data.size(), created);
    }

    // A Lua client to the device's port, receivers added, started.
    struct RunningTCPLuaClient
    {
        RunningTCPLuaClient (XLuaNetworkListener& listener, int port, bool start = true)
            : client (address, port)
        {
            client.XsetClientId (5);
            client.XaddLuaServerListener (&listener);
            if (start)
                client.XstartClient();
        }

        ~RunningTCPLuaClient()
        {
            client.XreleaseAllConnections();
            client.XstopClient();
        }

        String address { deviceAddress };
        XTCPLuaClient client;
    };
}

//==============================================================================
TEST (XTCPLuaServer, ConnectionsOfTheDeviceAreNumberedFromOneAndTheNumberIsReusedAfterRemoval)
{
    ASSERT_TRUE (PeerNetwork::available());
    RecordingLuaListener listener;
    RunningTCPLuaServer running (listener);
    ASSERT_TRUE (running.ok);
    const int port = running.server.XgetPort();

    auto first = makeDevicePeer<FakeTcpClient> (controllerAddress, port);
    ASSERT_TRUE (first->isConnected());
    ASSERT_TRUE (first->send ("hello"));
    ASSERT_TRUE (waitUntil ([&] { return listener.joined ("tcp") == "hello"; }, C_faultWaitMs));

    const auto created = listener.all ("created");
    ASSERT_EQ (created.size(), 1u);
    EXPECT_EQ (created[0].endpointID, 7);
    EXPECT_EQ (created[0].connectionID, 1);
    EXPECT_EQ (created[0].localPort, port);
    for (auto& report : listener.all ("tcp"))
        EXPECT_EQ (report.endpointID * 100 + report.connectionID, 701);

    // The server writes nothing back by itself; the script answers through the connection ID.
    std::string answer ("answer");
    EXPECT_TRUE (running.server.XsendMessageToConnection (1, answer.data(), (unsigned int) answer.size()));
    EXPECT_EQ (first->receive (6, 3000), "answer");

    first->close();
    ASSERT_TRUE (tickUntilRemoved (running.server, listener, 1));
    const auto removed = listener.all ("removed");
    EXPECT_EQ (removed[0].endpointID, 7);
    EXPECT_EQ (removed[0].connectionID, 1);
    EXPECT_EQ (removed[0].localPort, port);

    auto second = makeDevicePeer<FakeTcpClient> (controllerAddress, port);
    ASSERT_TRUE (waitUntil ([&] { return listener.count ("created") == 2; }, C_faultWaitMs));
    EXPECT_EQ (listener.all ("created")[1].connectionID, 1);

    // The stop deletes the open connection without a removal report.
    stopServer (running.server);
    EXPECT_EQ (listener.count ("removed"), 1u);
}

TEST (XTCPLuaServer, IdleTimeOutZeroNeverClosesAnIdleConnection)
{
    ASSERT_TRUE (PeerNetwork::available());

    struct Case { int idleTimeoutMs; int ticks; bool closed; };
    const Case cases[] = { { 0, 20, false }, { 2000, 20, true } };

    for (const auto& test : cases)
    {
        SCOPED_TRACE ("idle time-out " + std::to_string (test.idleTimeoutMs));
        RecordingLuaListener listener;
        RunningTCPLuaServer running (listener);
        running.server.XoverrideProcessorIdleTimeoutValue (test.idleTimeoutMs);

        auto device = makeDevicePeer<FakeTcpClient> (controllerAddress, running.server.XgetPort());
        ASSERT_TRUE (device->send ("x"));
        ASSERT_TRUE (waitUntil ([&] { return listener.joined ("tcp") == "x"; }, C_faultWaitMs));

        tick (running.server, test.ticks);
        EXPECT_EQ (listener.count ("removed"), test.closed ? 1u : 0u);
        EXPECT_EQ (device->waitForClose (test.closed ? C_faultWaitMs : 200), test.closed);

        if (! test.closed)
        {
            ASSERT_TRUE (device->send ("y"));
            EXPECT_TRUE (waitUntil ([&] { return listener.joined ("tcp") == "xy"; }, C_faultWaitMs));
        }
    }
}

TEST (XTCPLuaServer, ConnectionNotFromTheDeviceIsClosedAtOnceAndNeverReported)
{
    ASSERT_TRUE (PeerNetwork::available());
    ScopedLogLevel level (XLogLevelDebug);

    struct Case { const char* name; std::string device; bool fromDevice; std::string expectedLine; };
    const Case cases[] = {
        { "another address", deviceAddress, false,
          "is not from the device " + deviceAddress + ". Closed!" },
        { "no device address set", "", true, "is not from the device (none set). Closed!" },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        LogCapture log;
        RecordingLuaListener listener;
        RunningTCPLuaServer running (listener, test.device);
        const int port = running.server.XgetPort();

        // A client made here connects from the tests' own address.
        auto peer = test.fromDevice ? makeDevicePeer<FakeTcpClient> (controllerAddress, port)
                                    : std::make_unique<FakeTcpClient> (controllerAddress, port);
        peer->send ("intruder");
        EXPECT_TRUE (peer->waitForClose (C_faultWaitMs));

        const std::string from = test.fromDevice ? deviceAddress : controllerAddress;
        EXPECT_TRUE (log.waitFor ("XTCPLuaServer->run: Connection from " + from + " on port " + std::to_string (port)
                                  + " " + test.expectedLine, 1, 3000)) << log.text();
        EXPECT_EQ (listener.count ("created"), 0u);
        EXPECT_EQ (listener.count ("tcp"), 0u);
        EXPECT_EQ (running.server.XgetProcessorCount(), 0);
    }
}

//==============================================================================
TEST (XUDPLuaServer, DatagramsOfTheDeviceArriveWholeUpToTheLargestIPv4Payload)
{
    ASSERT_TRUE (PeerNetwork::available());
    RecordingLuaListener listener;
    RunningUDPLuaServer running (listener);
    ASSERT_TRUE (running.ok);
    auto device = makeDevicePeer<FakeUdpSender>();

    const size_t sizes[] = { 1, 1500, 65507 };
    size_t expectedCount = 0;

    for (auto size : sizes)
    {
        SCOPED_TRACE (size);
        std::string datagram (size, '\0');
        for (size_t index = 0; index < size; ++index)
            datagram[index] = (char) (index * 7 + size);

        ASSERT_TRUE (device->send (controllerAddress, running.port(), datagram));
        ++expectedCount;
        ASSERT_TRUE (waitUntil ([&] { return listener.count ("udp") == expectedCount; }, C_faultWaitMs));

        const auto report = listener.all ("udp").back();
        EXPECT_EQ (report.endpointID, 3);
        EXPECT_EQ (report.bytes.size(), size);
        EXPECT_TRUE (report.bytes == datagram);
    }
}

TEST (XUDPLuaServer, DatagramNotFromTheDeviceIsDroppedWithALogLine)
{
    ASSERT_TRUE (PeerNetwork::available());
    ScopedLogLevel level (XLogLevelDebug);
    LogCapture log;
    RecordingLuaListener listener;
    RunningUDPLuaServer running (listener);
    ASSERT_TRUE (running.ok);

    FakeUdpSender stranger (0, false, controllerAddress);
    ASSERT_TRUE (stranger.send (controllerAddress, running.port(), std::string ("foreign")));
    EXPECT_TRUE (log.waitFor ("XUDPLuaServer->run: Datagram of 7 bytes from " + controllerAddress + ":"
                              + std::to_string (stranger.port()) + " on port " + std::to_string (running.port())
                              + " is not from the device " + deviceAddress + ". Dropped!", 1, 3000)) << log.text();

    // The device's datagram after it is the only one reported.
    auto device = makeDevicePeer<FakeUdpSender>();
    ASSERT_TRUE (device->send (controllerAddress, running.port(), std::string ("device")));
    ASSERT_TRUE (waitUntil ([&] { return listener.count ("udp") == 1; }, C_faultWaitMs));
    Thread::sleep (100);
    EXPECT_EQ (listener.joined ("udp"), "device");
}

TEST (XUDPLuaServer, RemovingAReceiverWaitsForItsCallInProgressAndEndsItsReports)
{
    ASSERT_TRUE (PeerNetwork::available());
    HoldingLuaListener holding;
    RecordingLuaListener other;
    RunningUDPLuaServer running (holding);
    running.server.XaddLuaServerListener (&other);
    auto device = makeDevicePeer<FakeUdpSender>();

    ASSERT_TRUE (device->send (controllerAddress, running.port(), std::string ("first")));
    ASSERT_TRUE (waitUntil ([&] { return holding.entered.load(); }, C_faultWaitMs));

    std::atomic<bool> removed { false };
    std::thread remover ([&]
    {
        running.server.XremoveLuaServerListener (&holding);
        removed = true;
    });

    Thread::sleep (200);
    EXPECT_FALSE (removed.load()) << "the removal returned while the receiver was still in its call";
    holding.release.signal();
    remover.join();
    EXPECT_TRUE (holding.left.load());

    ASSERT_TRUE (device->send (controllerAddress, running.port(), std::string ("second")));
    ASSERT_TRUE (waitUntil ([&] { return other.count ("udp") == 2; }, C_faultWaitMs));
    EXPECT_EQ (holding.count ("udp"), 1u);
}

//==============================================================================
TEST (XTCPLuaClient, ConnectionTestMakesNoConnectionAndTheFirstSendDoes)
{
    ASSERT_TRUE (PeerNetwork::available());
    auto device = makeDevicePeer<FakeTcpServer> (&FakeTcpServer::echo, deviceAddress);
    RecordingLuaListener listener;
    RunningTCPLuaClient running (listener, device->port());

    EXPECT_FALSE (running.client.XisTCPConnected());
    Thread::sleep (100);
    EXPECT_EQ (device->acceptedCount(), 0);
    EXPECT_EQ (running.client.XgetConnectionCount(), 0);

    bool created = false;
    EXPECT_TRUE (send (running.client, "ping", created));
    EXPECT_TRUE (created);
    EXPECT_TRUE (running.client.XisTCPConnected());
    EXPECT_TRUE (waitUntil ([&] { return device->acceptedCount() == 1; }, C_faultWaitMs));

    // The device's bytes come back to the receivers with the client ID.
    ASSERT_TRUE (waitUntil ([&] { return listener.joined ("client") == "ping"; }, C_faultWaitMs));
    for (auto& report : listener.all ("client"))
        EXPECT_EQ (report.endpointID, 5);

    EXPECT_TRUE (send (running.client, "more", created));
    EXPECT_FALSE (created);
    EXPECT_EQ (device->acceptedCount(), 1);
}

TEST (XTCPLuaClient, SendWhileNotRunningLogsBothLinesAndConnectsNothing)
{
    ASSERT_TRUE (PeerNetwork::available());
    auto device = makeDevicePeer<FakeTcpServer> (&FakeTcpServer::echo, deviceAddress);
    RecordingLuaListener listener;

    struct Case { const char* name; bool startThenStop; };
    const Case cases[] = { { "never started", false }, { "stopped", true } };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        ScopedLogLevel level (XLogLevelWarning);
        LogCapture log;
        RunningTCPLuaClient running (listener, device->port(), test.startThenStop);
        if (test.startThenStop)
            running.client.XstopClient();

        bool created = true;
        EXPECT_FALSE (send (running.client, "x", created));
        EXPECT_FALSE (created);
        EXPECT_TRUE (log.contains ("XTCPLuaClient->xgetConnection: TCP client service NOT running or exiting!"));
        EXPECT_TRUE (log.contains ("XTCPLuaClient->XsendMessage: Failed to get connection! Aborted!"));
    }

    EXPECT_EQ (device->acceptedCount(), 0);
}

TEST (XTCPLuaClient, FailedConnectBlocksNewConnectsForThirtyTicks)
{
    ASSERT_TRUE (PeerNetwork::available());
    int port = 0;
    ASSERT_TRUE (PeerNetwork::run ([&] { port = pickFreeTcpPort (deviceAddress.c_str()); }));
    RecordingLuaListener listener;
    RunningTCPLuaClient running (listener, port);
    LogCapture log;
    const std::string refused = "Cannot form connection to remore host " + deviceAddress + ":" + std::to_string (port);

    bool created = false;
    EXPECT_FALSE (send (running.client, "x", created));
    EXPECT_TRUE (created);
    EXPECT_EQ (log.count (refused), 1);

    auto device = makeDevicePeer<FakeTcpServer> (&FakeTcpServer::echo, deviceAddress, port);
    ASSERT_EQ (device->port(), port);

    for (int ticks = 1; ticks < 30; ++ticks)
    {
        running.client.XtimerCallback();
        EXPECT_FALSE (send (running.client, "x", created)) << ticks;
        EXPECT_FALSE (created) << ticks;
    }

    EXPECT_EQ (log.count (refused), 1);
    EXPECT_EQ (device->acceptedCount(), 0);

    running.client.XtimerCallback();
    EXPECT_TRUE (send (running.client, "now", created));
    EXPECT_TRUE (created);
    EXPECT_TRUE (waitUntil ([&] { return device->received() == "now"; }, C_faultWaitMs));
}

TEST (XTCPLuaClient, IdleConnectionClosesAtATickUnlessTheIdleTimeOutIsZero)
{
    ASSERT_TRUE (PeerNetwork::available());
    auto device = makeDevicePeer<FakeTcpServer> (&FakeTcpServer::echo, deviceAddress);

    struct Case { int idleTimeoutMs; bool closes; };
    const Case cases[] = { { 0, false }, { -1, false }, { 2000, true } };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.idleTimeoutMs);
        RecordingLuaListener listener;
        RunningTCPLuaClient running (listener, device->port());
        running.client.XoverrideConnectionIdleTimeoutValue (test.idleTimeoutMs);

        bool created = false;
        ASSERT_TRUE (send (running.client, "x", created));
        ASSERT_TRUE (waitUntil ([&] { return listener.joined ("client") == "x"; }, C_faultWaitMs));

        // A tick that meets the connection's own read step skips it; a few more make sure.
        for (int ticks = 0; ticks < 10 && running.client.XgetConnectionCount() > 0; ++ticks)
        {
            running.client.XtimerCallback();
            Thread::sleep (15);
        }

        EXPECT_EQ (running.client.XgetConnectionCount(), test.closes ? 0 : 1);
        EXPECT_EQ (running.client.XisTCPConnected(), ! test.closes);
    }
}
