#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPControllerServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPIP232Server.h"
#include "support/TestWaits.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

using namespace korveltest;

namespace
{
    // A UDP server on a port the system chooses, started and stopped as its owners do.
    template <typename Server>
    struct RunningUdpServer
    {
        explicit RunningUdpServer (XServerListener* listener, XUDPServerSettings settings = {})
        {
            bool ok = false;
            server = std::make_unique<Server> (0, ok, settings);
            EXPECT_TRUE (ok);
            port = server->XgetLocalServerPort();
            EXPECT_GT (port, 0);
            if (listener != nullptr)
                server->XaddServerListener (listener);
            server->startThread();
        }

        ~RunningUdpServer()   { stopServer (*server); }

        int port = 0;
        std::unique_ptr<Server> server;
    };

    // A server whose loop filters, the way a protocol that tracks devices filters.
    class FilteringServer : public XUDPServer
    {
    public:
        FilteringServer (int port, bool& ok, XUDPServerSettings settings = {}) : XUDPServer (port, ok, settings) {}

        void run() override
        {
            if (! xbeginReceiveLoop ("FilteringServer"))
                return;

            unsigned char buffer[2048];

            while (xshouldContinue())
            {
                if (socket->waitUntilReady (true, 20) != 1)
                    continue;

                const int count = socket->read (buffer, sizeof (buffer), false);

                if (count > 0 && ! xisFilteredOut (XNetworkProtocolCabrelon, buffer, (unsigned int) count))
                    xassignProcessor (XNetworkProtocolCabrelon, buffer, (unsigned int) count);
            }

            xendReceiveLoop();
        }
    };

    struct DroppingFilter : public XMessageFilterListener
    {
        void XcheckMessageFilter (XNetworkProtocol, void* data, unsigned int length, bool* drop) override
        {
            ++asked;
            *drop = std::string (static_cast<const char*> (data), length).rfind ("drop", 0) == 0;
        }

        std::atomic<int> asked { 0 };
    };
}

TEST (XUDPServer, PoolGrowsUnderLoadRefusesPastItsBoundAndShrinksWhenIdle)
{
    ScopedLogLevel debug (XLogLevelDebug);  // a dropped datagram is a debug line
    LogCapture log;
    std::atomic<bool> release { false };
    RecordingServerListener listener;
    listener.onDatagram = [&] (const std::string&)
    {
        waitUntil ([&] { return release.load(); }, C_faultWaitMs);  // keeps its processor busy
    };

    XUDPServerSettings settings;
    settings.maxProcessors = 3;
    RunningUdpServer<XUDPControllerServer> running (&listener, settings);
    FakeUdpSender sender;

    // Each datagram that finds every processor busy gets a new one, up to the bound.
    for (int index = 0; index < 3; ++index)
    {
        ASSERT_TRUE (sender.send ("127.0.0.1", running.port, "busy-" + std::to_string (index)));
        ASSERT_TRUE (waitUntil ([&] { return running.server->XgetProcessorCount() == index + 1; }, C_faultWaitMs)) << index;
    }

    ASSERT_TRUE (sender.send ("127.0.0.1", running.port, "over-1"));
    ASSERT_TRUE (sender.send ("127.0.0.1", running.port, "over-2"));
    const auto dropLine = "All 3 processors busy on port " + std::to_string (running.port) + ". Message of 6 bytes dropped.";
    EXPECT_TRUE (log.waitFor (dropLine, 2, C_faultWaitMs)) << log.text();
    EXPECT_EQ (running.server->XgetProcessorCount(), 3);

    release = true;
    ASSERT_TRUE (waitUntil ([&] { return listener.receivedCount() == 3; }, C_faultWaitMs));
    Thread::sleep (100);
    EXPECT_EQ (listener.receivedCount(), 3u) << "the dropped datagrams never reach a listener";

    // A processor counts idle time only once its listener call has returned.
    ASSERT_TRUE (waitUntil ([&] { return running.server->XgetBusyProcessorCount() == 0; }, C_faultWaitMs));

    // More than 10000 ms without work: every processor retires at the eleventh tick.
    tick (*running.server, 10);
    EXPECT_EQ (running.server->XgetProcessorCount(), 3);
    tick (*running.server);
    EXPECT_EQ (running.server->XgetProcessorCount(), 0);

    ASSERT_TRUE (sender.send ("127.0.0.1", running.port, "after"));
    EXPECT_TRUE (waitUntil ([&] { return listener.receivedCount() == 4; }, C_faultWaitMs));
    EXPECT_EQ (running.server->XgetProcessorCount(), 1);
}

TEST (XUDPServer, IdleProcessorsAreReusedBeforeNewOnesAreMade)
{
    RecordingServerListener listener;
    RunningUdpServer<XUDPControllerServer> running (&listener);
    FakeUdpSender sender;

    // One at a time, each after the last was handled: the first processor serves them all (a
    // second one at most, when a datagram comes while the first is still finishing).
    for (int index = 0; index < 20; ++index)
    {
        ASSERT_TRUE (sender.send ("127.0.0.1", running.port, "n" + std::to_string (index)));
        ASSERT_TRUE (waitUntil ([&] { return listener.receivedCount() == (size_t) index + 1; }, C_faultWaitMs));
        Thread::sleep (10);
    }

    EXPECT_LE (running.server->XgetProcessorCount(), 2);
}

TEST (XUDPServer, DatagramsUpToTheLimitArriveWholeAndLongerOnesAreDroppedWithLogLine)
{
    ScopedLogLevel debug (XLogLevelDebug);  // a dropped datagram is a debug line
    LogCapture log;
    RecordingServerListener listener;
    RunningUdpServer<XUDPControllerServer> running (&listener);
    FakeUdpSender sender;

    for (size_t size : { 1u, 1500u, 2048u })
    {
        const std::string datagram (size, (char) ('a' + size % 26));
        ASSERT_TRUE (sender.send ("127.0.0.1", running.port, datagram));
        ASSERT_TRUE (waitUntil ([&] { return ! listener.received().empty() && listener.received().back() == datagram; }, C_faultWaitMs))
            << size << " bytes arrive whole";
    }

    ASSERT_TRUE (sender.send ("127.0.0.1", running.port, std::string (3000, 'z')));
    EXPECT_TRUE (log.waitFor ("larger than 2048 bytes. Dropped!", 1, C_faultWaitMs));
    EXPECT_EQ (listener.receivedCount(), 3u);
}

// Each message handed to the pool carries its place in the order the receive loop read it
// (with its sender's address), also when every message has a processor of its own; a server made
// after the first was deleted numbers on from where that one ended.
TEST (XUDPServer, MessagesAreNumberedInTheOrderTheLoopReadThem)
{
    struct NumberingListener : public RecordingServerListener
    {
        void XudpMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                     unsigned char* result) override
        {
            {
                std::lock_guard<std::mutex> guard (numbersLock);
                numbers[toString (datagram, length)] = source.arrival;
                senders.push_back (source.address.toStdString());
            }
            XudpMessageHandler (datagram, length, result);
        }

        std::map<std::string, uint64> arrivals() const
        {
            std::lock_guard<std::mutex> guard (numbersLock);
            return numbers;
        }

        mutable std::mutex numbersLock;
        std::map<std::string, uint64> numbers;
        std::vector<std::string> senders;
    };

    constexpr int C_messages = 5;
    std::atomic<bool> release { false };
    NumberingListener listener;
    listener.onDatagram = [&] (const std::string&)
    {
        waitUntil ([&] { return release.load(); }, C_faultWaitMs);  // keeps its processor busy
    };

    uint64 newest = 0;
    {
        RunningUdpServer<XUDPControllerServer> running (&listener);
        FakeUdpSender sender;

        for (int index = 0; index < C_messages; ++index)
        {
            ASSERT_TRUE (sender.send ("127.0.0.1", running.port, "m" + std::to_string (index)));
            ASSERT_TRUE (waitUntil ([&] { return running.server->XgetProcessorCount() == index + 1; }, C_faultWaitMs)) << index;
        }

        release = true;
        ASSERT_TRUE (waitUntil ([&] { return listener.receivedCount() == (size_t) C_messages; }, C_faultWaitMs));

        const auto arrivals = listener.arrivals();
        ASSERT_EQ (arrivals.size(), (size_t) C_messages);
        EXPECT_GT (arrivals.at ("m0"), 0u);

        for (int index = 1; index < C_messages; ++index)
            EXPECT_GT (arrivals.at ("m" + std::to_string (index)), arrivals.at ("m" + std::to_string (index - 1))) << index;

        newest = arrivals.at ("m" + std::to_string (C_messages - 1));
    }

    RunningUdpServer<XUDPControllerServer> restarted (&listener);
    FakeUdpSender sender;
    ASSERT_TRUE (sender.send ("127.0.0.1", restarted.port, "after"));
    ASSERT_TRUE (waitUntil ([&] { return listener.receivedCount() == (size_t) C_messages + 1; }, C_faultWaitMs));
    EXPECT_GT (listener.arrivals().at ("after"), newest);

    std::lock_guard<std::mutex> guard (listener.numbersLock);
    EXPECT_EQ (listener.senders, std::vector<std::string> ((size_t) C_messages + 1, "127.0.0.1"));
}

TEST (XUDPServer, SendsFromItsOwnPortUpToTheLimit)
{
    LogCapture log;
    RunningUdpServer<XUDPControllerServer> running (nullptr);
    FakeUdpReceiver receiver (0, "127.0.0.1");
    String address ("127.0.0.1");

    std::string data (2049, 'd');
    EXPECT_TRUE (running.server->XsendMessage (address, receiver.port(), data.data(), 2048));
    EXPECT_TRUE (running.server->XsendMessage (address, receiver.port(), 0, data.data(), 2048));
    ASSERT_TRUE (receiver.waitForCount (2, C_faultWaitMs));
    for (auto& datagram : receiver.datagrams())
    {
        EXPECT_EQ (datagram.bytes.size(), 2048u);
        EXPECT_EQ (datagram.sourcePort, running.port) << "sent from the server's own port";
    }

    EXPECT_FALSE (running.server->XsendMessage (address, receiver.port(), data.data(), 2049));
    EXPECT_FALSE (running.server->XsendMessage (address, receiver.port(), 0, data.data(), 2049));
    EXPECT_TRUE (log.contains ("XUDPServer->XsendMessage: Message size \"2049\" exceed system maximum of \"2048\""));
    EXPECT_TRUE (log.contains ("XUDPControllerServer->XsendMessage: Message size \"2049\" exceed system maximum of \"2048\""));
    Thread::sleep (100);
    EXPECT_EQ (receiver.count(), 2);
}

TEST (XUDPServer, IP232ServerHandsOnOnlyThirtyFiveByteDatagrams)
{
    RecordingServerListener listener;
    RunningUdpServer<XUDPIP232Server> running (&listener);
    FakeUdpSender sender;

    ASSERT_TRUE (sender.send ("127.0.0.1", running.port, std::string (34, 'a')));
    ASSERT_TRUE (sender.send ("127.0.0.1", running.port, std::string (36, 'b')));
    ASSERT_TRUE (sender.send ("127.0.0.1", running.port, std::string (140, 'd')));
    ASSERT_TRUE (sender.send ("127.0.0.1", running.port, std::string (35, 'c')));

    ASSERT_TRUE (waitUntil ([&] { return listener.receivedCount() == 1; }, C_faultWaitMs));
    Thread::sleep (100);
    EXPECT_EQ (listener.received(), std::vector<std::string> { std::string (35, 'c') });
}

TEST (XUDPServer, FilterListenersAreAskedOnlyWhileTheSwitchIsOn)
{
    RecordingServerListener listener;
    DroppingFilter filter;
    RunningUdpServer<FilteringServer> running (&listener);
    running.server->XaddMessageFilterListener (&filter);
    FakeUdpSender sender;

    ASSERT_TRUE (sender.send ("127.0.0.1", running.port, "drop-1"));
    ASSERT_TRUE (waitUntil ([&] { return listener.receivedCount() == 1; }, C_faultWaitMs));
    EXPECT_EQ (filter.asked.load(), 0);

    running.server->XsetMessageFilter (true);
    ASSERT_TRUE (sender.send ("127.0.0.1", running.port, "drop-2"));
    ASSERT_TRUE (sender.send ("127.0.0.1", running.port, "keep"));
    ASSERT_TRUE (waitUntil ([&] { return listener.receivedCount() == 2; }, C_faultWaitMs));
    Thread::sleep (100);
    EXPECT_EQ (listener.received(), (std::vector<std::string> { "drop-1", "keep" }));
    EXPECT_EQ (filter.asked.load(), 2);
}

TEST (XUDPServer, PortThatCannotBeBoundLeavesAServerWithoutSocket)
{
    // A socket without address reuse holds the port, so no other socket can share it.
    const int holder = ::socket (AF_INET, SOCK_DGRAM, 0);
    sockaddr_in where {};
    where.sin_family = AF_INET;
    where.sin_port = 0;
    where.sin_addr.s_addr = htonl (INADDR_ANY);
    ASSERT_EQ (::bind (holder, (sockaddr*) &where, sizeof (where)), 0);
    socklen_t size = sizeof (where);
    getsockname (holder, (sockaddr*) &where, &size);
    const int port = ntohs (where.sin_port);

    LogCapture log;
    bool ok = true;
    XUDPControllerServer server (port, ok);
    EXPECT_FALSE (ok);
    EXPECT_EQ (server.XgetLocalServerPort(), 0);

    server.startThread();
    EXPECT_TRUE (server.waitForThreadToExit (C_faultWaitMs)) << "the loop ends at once without a socket";
    server.XstopServer();

    const auto portText = std::to_string (port);
    EXPECT_TRUE (log.contains ("XUDPServer->XUDPServer: Cannot create datagram and bind to port " + portText + ". Abort!"));
    EXPECT_TRUE (log.contains ("XUDPControllerServer->run: Not able to run UDP Server Thread on port " + portText));
    EXPECT_TRUE (log.contains ("XUDPServer->XstopServer: No socket to stop on port " + portText));
    ::close (holder);
}

TEST (XUDPServer, StopAndDeleteDuringAListenerCallLeaveNoCallIntoTheDeletedServer)
{
    // With room in the budget the stop waits for the call; past it the stop returns, and the
    // pooled processor that is still in the call outlives the server safely.
    struct Case { int stopWaitMs; bool callEndedAtStop; };

    for (const auto& testCase : { Case { 5000, true }, Case { 100, false } })
    {
        std::atomic<bool> inCall { false }, callEnded { false };
        RecordingServerListener listener;
        listener.onDatagram = [&] (const std::string&)
        {
            inCall = true;
            Thread::sleep (500);
            callEnded = true;
        };

        LogCapture log;
        XUDPServerSettings settings;
        settings.stopWaitMs = testCase.stopWaitMs;
        bool ok = false;
        auto server = std::make_unique<XUDPControllerServer> (0, ok, settings);
        ASSERT_TRUE (ok);
        const int port = server->XgetLocalServerPort();
        server->XaddServerListener (&listener);
        server->startThread();

        FakeUdpSender sender;
        ASSERT_TRUE (sender.send ("127.0.0.1", port, "sleep"));
        ASSERT_TRUE (waitUntil ([&] { return inCall.load(); }, C_faultWaitMs));

        server->XstopServer();
        EXPECT_EQ (callEnded.load(), testCase.callEndedAtStop) << testCase.stopWaitMs;
        EXPECT_TRUE (XNetworkIO::XstopThread (server.get(), 3000));
        server.reset();

        EXPECT_TRUE (waitUntil ([&] { return listener.receivedCount() == 1; }, C_faultWaitMs)) << "the late call ends normally";
        EXPECT_EQ (log.contains ("did not end in time. Listeners detached."), ! testCase.callEndedAtStop) << testCase.stopWaitMs;
    }
}
