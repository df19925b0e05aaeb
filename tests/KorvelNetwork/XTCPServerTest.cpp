#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessorFactory.h"
#include "support/TestWaits.h"

#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <map>
#include <thread>

using namespace korveltest;

namespace
{
    // A server on a free loopback port, started as its owners start it and stopped as they do.
    template <typename Server>
    struct RunningServerOf
    {
        RunningServerOf (XNetworkProtocol protocol, XServerListener* listener, XTCPServerSettings settings = {})
        {
            port = pickFreeTcpPort();
            bool ok = false;
            server = std::make_unique<Server> (port, protocol, ok, settings);
            EXPECT_TRUE (ok);
            if (listener != nullptr)
                server->XaddServerListener (listener);
            server->startThread();
        }

        ~RunningServerOf()   { stopServer (*server); }

        int port = 0;
        std::unique_ptr<Server> server;
    };

    using RunningServer = RunningServerOf<XTCPServer>;

    // A server whose listening thread, before it admits a new connection whose processor already
    // runs, waits until that connection's first request has been served: the time between a
    // processor's start and its filing, a few microseconds that a busy machine can stretch,
    // becomes as long as the request takes. A processor that is not running yet holds nothing.
    class AdmissionHoldingServer : public XTCPServer
    {
    public:
        using XTCPServer::XTCPServer;

        std::atomic<int> served { 0 };  // counted by the test's listener once it has answered

    protected:
        void xbeforeAdmission (XTCPProcessor& processor) override
        {
            if (processor.isThreadRunning())
                waitUntil ([this] { return served > 0; }, C_faultWaitMs);
        }
    };

    // A processor of the kind a protocol's own code would supply: it marks every reply with its
    // kind, so a test sees which processor served a connection. Its run can be held.
    class TaggingProcessor : public XTCPProcessor
    {
    public:
        TaggingProcessor (StreamingSocket* socket, XServerProcessListener* listener, std::string kindTag)
            : XTCPProcessor (socket, listener), tag (std::move (kindTag))
        {
            ++alive;
        }

        ~TaggingProcessor() override   { --alive; }

        void run() override
        {
            if (! xbeginRun())
                return;

            char buffer[256];

            while (xshouldContinue())
            {
                const int count = xreadRequestBytes (buffer, sizeof (buffer));

                if (count > 0)
                {
                    // A held processor ignores the request to stop until it is released.
                    if (holdRequests && ! release)
                        ++held;
                    while (holdRequests && ! release)
                        Thread::sleep (5);

                    const auto reply = tag + ":" + std::string (buffer, (size_t) count);
                    xwriteReply (reply.data(), (unsigned int) reply.size());
                }
                else if (count == 0)
                {
                    xpause();
                }
            }

            xendRun();
        }

        std::string tag;
        static inline std::atomic<int> alive { 0 };
        static inline std::atomic<bool> holdRequests { false };
        static inline std::atomic<bool> release { false };
        static inline std::atomic<int> held { 0 };
    };

    XTCPProcessor* makeCabrelonKind (StreamingSocket* s, XServerProcessListener* l)   { return new TaggingProcessor (s, l, "cabrelon"); }
    XTCPProcessor* makeTaldorKind (StreamingSocket* s, XServerProcessListener* l)     { return new TaggingProcessor (s, l, "taldor"); }
    XTCPProcessor* makeThirdPartyKind (StreamingSocket* s, XServerProcessListener* l) { return new TaggingProcessor (s, l, "thirdparty"); }

    // Installs the tagging processors for the protocols whose processors live elsewhere, and
    // puts back what was there.
    struct ScopedTaggingProcessors
    {
        ScopedTaggingProcessors()
        {
            savedCabrelon = XTCPProcessorFactory::XsetCreator (XNetworkProtocolCabrelon, &makeCabrelonKind);
            savedTaldor = XTCPProcessorFactory::XsetCreator (XNetworkProtocolTaldor, &makeTaldorKind);
            savedThirdParty = XTCPProcessorFactory::XsetCreator (XNetworkProtocolTaldor3rdPartyControl, &makeThirdPartyKind);
        }

        ~ScopedTaggingProcessors()
        {
            XTCPProcessorFactory::XsetCreator (XNetworkProtocolCabrelon, savedCabrelon);
            XTCPProcessorFactory::XsetCreator (XNetworkProtocolTaldor, savedTaldor);
            XTCPProcessorFactory::XsetCreator (XNetworkProtocolTaldor3rdPartyControl, savedThirdParty);
        }

        XTCPProcessorFactory::XCreator savedCabrelon, savedTaldor, savedThirdParty;
    };

    // A peer with a small receive window that reads only when told to: what it is sent
    // soon fills both ends' buffers.
    struct SlowPeer
    {
        explicit SlowPeer (int port)
        {
            fd = ::socket (AF_INET, SOCK_STREAM, 0);
            const int window = 4096;
            setsockopt (fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof (window));
            sockaddr_in where {};
            where.sin_family = AF_INET;
            where.sin_port = htons ((uint16_t) port);
            where.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            connected = ::connect (fd, (sockaddr*) &where, sizeof (where)) == 0;
        }

        ~SlowPeer()   { ::close (fd); }

        // False once the connection refuses more.
        bool trySend (const std::string& bytes)
        {
            const auto count = ::send (fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            return count >= 0 || errno == EAGAIN || errno == EWOULDBLOCK;
        }

        int fd = -1;
        bool connected = false;
    };

    // Sets the processors' times for one test; processors copy them when they are made.
    struct ScopedProcessorSettings
    {
        explicit ScopedProcessorSettings (int writeWaitMs)   { XTCPProcessor::C_settings.writeWaitMs = writeWaitMs; }
        ~ScopedProcessorSettings()                           { XTCPProcessor::C_settings = saved; }
        XTCPProcessorSettings saved = XTCPProcessor::C_settings;
    };

    RecordingServerListener::Answer pong()
    {
        return [] (const std::string& request, MemoryBlock& reply, unsigned int& length)
        {
            writeReply (reply, length, "pong:" + request);
        };
    }
}

TEST (XTCPServer, AnswersThroughListenerAndRetiresIdleConnectionAtEleventhTick)
{
    RecordingServerListener listener (pong());
    RunningServer running (XNetworkProtocolController, &listener);

    FakeTcpClient client ("127.0.0.1", running.port);
    ASSERT_TRUE (client.isConnected());
    ASSERT_TRUE (client.send ("ping"));
    EXPECT_EQ (client.receive (9, 2000), "pong:ping");
    EXPECT_EQ (listener.created(), std::vector<int> { running.port });

    // Ten ticks of silence: still open. The eleventh passes the 10000 ms idle time-out.
    tick (*running.server, 10);
    EXPECT_EQ (running.server->XgetProcessorCount(), 1);
    EXPECT_TRUE (listener.removed().empty());
    EXPECT_FALSE (client.waitForClose (100));

    tick (*running.server);
    EXPECT_EQ (running.server->XgetProcessorCount(), 0);
    EXPECT_EQ (listener.removed(), std::vector<int> { running.port });
    EXPECT_TRUE (client.waitForClose (C_faultWaitMs)) << "the retired processor closes its connection";
}

TEST (XTCPServer, RequestRestartsIdleTimeAndZeroTimeoutNeverRetires)
{
    RecordingServerListener listener (pong());
    RunningServer running (XNetworkProtocolController, &listener);
    FakeTcpClient client ("127.0.0.1", running.port);

    ASSERT_TRUE (client.send ("a"));
    EXPECT_EQ (client.receive (6, 2000), "pong:a");
    tick (*running.server, 8);
    ASSERT_TRUE (client.send ("b"));
    EXPECT_EQ (client.receive (6, 2000), "pong:b");
    tick (*running.server, 10);
    EXPECT_EQ (running.server->XgetProcessorCount(), 1) << "idle time counts from the last request";

    running.server->XoverrideProcessorIdleTimeoutValue (0);
    tick (*running.server, 30);
    EXPECT_EQ (running.server->XgetProcessorCount(), 1);
    EXPECT_TRUE (listener.removed().empty());
}

// A connection is counted (and seen by the tick and the stop) from before its first request is
// read, so the count that a request's handler reads includes the request's own connection, also
// when the server's thread is scheduled late after it started the connection's thread.
TEST (XTCPServer, EveryRequestIsServedOnACountedConnection)
{
    std::atomic<XTCPServer*> serving { nullptr };
    std::atomic<int> uncounted { 0 };
    RecordingServerListener listener ([&] (const std::string& request, MemoryBlock& reply, unsigned int& length)
    {
        if (serving.load()->XgetProcessorCount() < 1)
            ++uncounted;

        writeReply (reply, length, "pong:" + request);
    });
    RunningServer running (XNetworkProtocolController, &listener);
    serving = running.server.get();

    for (int index = 0; index < 200; ++index)
    {
        FakeTcpClient client ("127.0.0.1", running.port);
        ASSERT_TRUE (client.send ("x"));
        ASSERT_EQ (client.receive (6, C_faultWaitMs), "pong:x");
    }

    EXPECT_EQ (uncounted, 0) << "requests served on a connection not yet counted";
}

// A listener that answers a connection's first request by sending on the connection (as a
// script answers the first message it is told of) reaches the peer, and counts the connection,
// also when the listening thread is held before it admits the connection.
TEST (XTCPServer, AnswerSentFromTheFirstRequestsReportReachesThePeer)
{
    constexpr int C_connectionID = 7;
    std::atomic<AdmissionHoldingServer*> serving { nullptr };
    std::atomic<int> countSeen { -1 };
    std::atomic<bool> answerSent { false };
    RecordingServerListener listener ([&] (const std::string& request, MemoryBlock& reply, unsigned int& length)
    {
        auto* server = serving.load();
        countSeen = server->XgetProcessorCount();
        std::string answer = "hello:";
        answerSent = server->XsendMessageToConnection (C_connectionID, answer.data(), (unsigned int) answer.size());
        writeReply (reply, length, "pong:" + request);
        ++server->served;
    });
    listener.onCreated = [] (XTCPProcessor* processor) { processor->XsetConnectionID (C_connectionID); };
    RunningServerOf<AdmissionHoldingServer> running (XNetworkProtocolController, &listener);
    serving = running.server.get();

    FakeTcpClient client ("127.0.0.1", running.port);
    ASSERT_TRUE (client.send ("x"));
    ASSERT_TRUE (waitUntil ([&] { return running.server->served > 0; }, C_faultWaitMs));
    EXPECT_EQ (countSeen, 1) << "the request was served on a connection not yet counted";
    EXPECT_TRUE (answerSent) << "the answer found no connection with the request's ID";
    EXPECT_EQ (client.receive (12, C_faultWaitMs), "hello:pong:x");
    EXPECT_EQ (running.server->XgetProcessorCount(), 1);
}

TEST (XTCPServer, ConnectionClosedByPeerIsRetiredAtNextTickOnce)
{
    ScopedLogLevel debug (XLogLevelDebug);
    LogCapture log;
    RecordingServerListener listener (pong());
    RunningServer running (XNetworkProtocolController, &listener);

    {
        FakeTcpClient client ("127.0.0.1", running.port);
        ASSERT_TRUE (client.send ("x"));
        EXPECT_EQ (client.receive (6, 2000), "pong:x");
    }

    ASSERT_TRUE (log.waitFor ("XTCPControllerProcessor->run: Stopped TCP Server Thread", 1, C_faultWaitMs));
    tick (*running.server);
    EXPECT_EQ (listener.removed(), std::vector<int> { running.port });
    EXPECT_EQ (running.server->XgetProcessorCount(), 0);
    tick (*running.server, 3);
    EXPECT_EQ (listener.removed().size(), 1u);
}

TEST (XTCPServer, ListenersAreCalledMostRecentFirstOnOneReplyAndOnlyOnceEach)
{
    // Each listener appends its mark after what the one before it left in the reply.
    auto appender = [] (const std::string& mark)
    {
        return [mark] (const std::string&, MemoryBlock& reply, unsigned int& length)
        {
            writeReply (reply, length, mark, length);
        };
    };

    RecordingServerListener first (appender ("A"));
    RecordingServerListener second (appender ("B"));
    RunningServer running (XNetworkProtocolController, &first);
    running.server->XaddServerListener (&second);
    running.server->XaddServerListener (&first);  // already there: no second call
    running.server->XaddServerListener (nullptr);

    FakeTcpClient client ("127.0.0.1", running.port);
    ASSERT_TRUE (client.send ("go"));
    EXPECT_EQ (client.receive (2, 2000), "BA");
    EXPECT_FALSE (client.waitForClose (100));
    EXPECT_EQ (first.requests().size(), 1u);
    EXPECT_EQ (second.requests().size(), 1u);
}

TEST (XTCPServer, ProtocolSelectsTheConnectionProcessor)
{
    ScopedTaggingProcessors tagging;
    RecordingServerListener listener (pong());

    struct Case { int protocol; std::string expected; };
    const Case cases[] = {
        { 0, "cabrelon:hi" }, { 2, "cabrelon:hi" }, { 3, "cabrelon:hi" }, { 9, "cabrelon:hi" }, { -1, "cabrelon:hi" },
        { 1, "taldor:hi" }, { 5, "thirdparty:hi" }, { 4, "pong:hi" }
    };

    for (const auto& testCase : cases)
    {
        RunningServer running ((XNetworkProtocol) testCase.protocol, &listener);
        FakeTcpClient client ("127.0.0.1", running.port);
        ASSERT_TRUE (client.send ("hi"));
        EXPECT_EQ (client.receive (testCase.expected.size(), 2000), testCase.expected) << "protocol " << testCase.protocol;
    }
}

TEST (XTCPServer, ProtocolWithoutItsProcessorDropsTheConnectionWithLogLine)
{
    const auto saved = XTCPProcessorFactory::XsetCreator (XNetworkProtocolTaldor, nullptr);
    LogCapture log;
    RecordingServerListener listener (pong());

    {
        RunningServer running (XNetworkProtocolTaldor, &listener);
        FakeTcpClient client ("127.0.0.1", running.port);
        EXPECT_TRUE (client.waitForClose (C_faultWaitMs));
        EXPECT_EQ (running.server->XgetProcessorCount(), 0);
        EXPECT_TRUE (listener.created().empty());
    }

    XTCPProcessorFactory::XsetCreator (XNetworkProtocolTaldor, saved);
    EXPECT_TRUE (log.contains ("Not Yet Implemented processor for protocol 1"));
    EXPECT_TRUE (log.contains ("XTCPServer->run: Cannot create TCP Processor on port"));
}

TEST (XTCPServer, ConnectionsPastTheBoundAreRefusedWithLogLine)
{
    LogCapture log;
    RecordingServerListener listener (pong());
    XTCPServerSettings settings;
    settings.maxProcessors = 2;
    RunningServer running (XNetworkProtocolController, &listener, settings);

    FakeTcpClient first ("127.0.0.1", running.port);
    FakeTcpClient second ("127.0.0.1", running.port);
    ASSERT_TRUE (first.send ("1"));
    ASSERT_TRUE (second.send ("2"));
    EXPECT_EQ (first.receive (6, 2000), "pong:1");
    EXPECT_EQ (second.receive (6, 2000), "pong:2");

    FakeTcpClient third ("127.0.0.1", running.port);
    EXPECT_TRUE (third.waitForClose (C_faultWaitMs)) << "the third connection is refused";
    EXPECT_TRUE (log.contains ("Connection limit of 2 reached on port " + std::to_string (running.port)));
    EXPECT_EQ (running.server->XgetProcessorCount(), 2);

    // The connections within the bound keep working.
    ASSERT_TRUE (first.send ("again"));
    EXPECT_EQ (first.receive (10, 2000), "pong:again");
}

TEST (XTCPServer, SendsToOneOrAllConnectionsByConnectionID)
{
    RecordingServerListener listener (pong());
    std::atomic<int> made { 0 };
    listener.onCreated = [&] (XTCPProcessor* processor)
    {
        if (made++ == 0)
            processor->XsetConnectionID (7);  // the second connection keeps -1
    };

    RunningServer running (XNetworkProtocolController, &listener);
    FakeTcpClient first ("127.0.0.1", running.port);
    ASSERT_TRUE (waitUntil ([&] { return running.server->XgetProcessorCount() == 1; }, C_faultWaitMs));
    FakeTcpClient second ("127.0.0.1", running.port);
    ASSERT_TRUE (waitUntil ([&] { return running.server->XgetProcessorCount() == 2; }, C_faultWaitMs));

    char seven[] = "to-7";
    char unnamed[] = "to-none";
    char everyone[] = "all";
    EXPECT_TRUE (running.server->XsendMessageToConnection (7, seven, 4));
    EXPECT_TRUE (running.server->XsendMessageToConnection (-1, unnamed, 7));
    EXPECT_FALSE (running.server->XsendMessageToConnection (99, seven, 4));
    EXPECT_TRUE (running.server->XsendMessageToAllConnections (everyone, 3));

    EXPECT_EQ (first.receive (7, 2000), "to-7all");
    EXPECT_EQ (second.receive (10, 2000), "to-noneall");
}

TEST (XTCPServer, StopEndsTheAcceptLoopWithoutCreatingAProcessorForTheWakeUp)
{
    RecordingServerListener listener (pong());
    const int port = pickFreeTcpPort();
    bool ok = false;
    XTCPServer server (port, XNetworkProtocolController, ok);
    ASSERT_TRUE (ok);
    server.XaddServerListener (&listener);
    server.startThread();
    Thread::sleep (50);

    server.XstopServer();
    EXPECT_TRUE (XNetworkIO::XstopThread (&server, 3000));
    EXPECT_TRUE (listener.created().empty());
}

TEST (XTCPServer, PortInUseFailsAfterThreeAttempts)
{
    FakeTcpServer holder (FakeTcpServer::echo);
    LogCapture log;
    XTCPServerSettings settings;
    settings.listenRetryPauseMs = 10;
    bool ok = true;
    XTCPServer server (holder.port(), XNetworkProtocolController, ok, settings);

    EXPECT_FALSE (ok);
    const auto port = std::to_string (holder.port());
    for (const char* left : { "3", "2", "1" })
        EXPECT_TRUE (log.contains ("****** Listen failed on Port : " + port + "  retry count : " + left)) << left;
    EXPECT_TRUE (log.contains ("Server setup completed on Port : " + port + " *** FAILED ***"));
}

TEST (XTCPServer, RawBytesProcessorAnswersEachReadAndRefusesOversizedReply)
{
    ScopedLogLevel debug (XLogLevelDebug);
    LogCapture log;
    std::atomic<bool> oversized { false };
    RecordingServerListener listener ([&] (const std::string& request, MemoryBlock& reply, unsigned int& length)
    {
        if (oversized)
            length = 2000;  // more than the 1024-byte reply block holds
        else
            writeReply (reply, length, std::to_string (request.size()) + ";");
    });

    RunningServer running (XNetworkProtocolController, &listener);
    FakeTcpClient client ("127.0.0.1", running.port);
    ASSERT_TRUE (client.send (std::string (3000, 'q')));

    // Every request is one read of at most 1024 bytes, answered before the next read.
    ASSERT_TRUE (waitUntil ([&]
    {
        size_t total = 0;
        for (auto& request : listener.requests())
            total += request.size();
        return total == 3000;
    }, 3000));

    const auto requests = listener.requests();
    EXPECT_GE (requests.size(), 3u);
    std::string expected;
    for (auto& request : requests)
    {
        EXPECT_LE (request.size(), 1024u);
        expected += std::to_string (request.size()) + ";";
    }
    EXPECT_EQ (client.receive (expected.size(), 2000), expected);

    oversized = true;
    ASSERT_TRUE (client.send ("big"));
    EXPECT_TRUE (log.waitFor ("XTCPControllerProcessor->run: No reply message generated!", 1, C_faultWaitMs));
    EXPECT_EQ (client.receive (1, 200), "");
}

TEST (XTCPServer, StopNeverKillsAProcessorThatOutlivesItsWait)
{
    ScopedTaggingProcessors tagging;
    TaggingProcessor::holdRequests = true;
    TaggingProcessor::release = false;
    TaggingProcessor::held = 0;
    LogCapture log;

    XTCPServerSettings settings;
    settings.processorStopWaitMs = 200;
    const int port = pickFreeTcpPort();
    bool ok = false;
    XTCPServer server (port, XNetworkProtocolCabrelon, ok, settings);
    ASSERT_TRUE (ok);
    server.startThread();

    FakeTcpClient client ("127.0.0.1", port);
    ASSERT_TRUE (client.send ("held"));
    ASSERT_TRUE (waitUntil ([&] { return server.XgetProcessorCount() == 1; }, C_faultWaitMs));
    ASSERT_TRUE (waitUntil ([] { return TaggingProcessor::held > 0; }, C_faultWaitMs));  // inside its held request

    server.XstopServer();
    EXPECT_TRUE (XNetworkIO::XstopThread (&server, 3000));
    EXPECT_TRUE (log.contains ("did not stop in time. Handed to clean-up."));
    EXPECT_EQ (TaggingProcessor::alive.load(), 1) << "the processor is neither killed nor deleted under its thread";

    // Once it lets go, the clean-up thread ends and deletes it.
    TaggingProcessor::release = true;
    EXPECT_TRUE (waitUntil ([] { return TaggingProcessor::alive == 0; }, C_faultWaitMs));
    TaggingProcessor::holdRequests = false;
}

TEST (XTCPServer, ZeroIdleTimeoutStillRetiresEndedConnectionsSoTheBoundNeverFillsUp)
{
    RecordingServerListener listener (pong());
    XTCPServerSettings settings;
    settings.processorIdleTimeoutMs = 0;
    RunningServer running (XNetworkProtocolController, &listener, settings);

    // More connect and close cycles than the 64 connections the server serves at once.
    for (int cycle = 0; cycle < 70; ++cycle)
    {
        {
            FakeTcpClient client ("127.0.0.1", running.port);
            ASSERT_TRUE (client.send ("c"));
            ASSERT_EQ (client.receive (6, 2000), "pong:c") << "cycle " << cycle;
        }
        tick (*running.server);
    }

    EXPECT_TRUE (waitUntil ([&] { tick (*running.server); return running.server->XgetProcessorCount() == 0; }, C_faultWaitMs));

    FakeTcpClient next ("127.0.0.1", running.port);
    ASSERT_TRUE (next.send ("next"));
    EXPECT_EQ (next.receive (9, 2000), "pong:next");
}

TEST (XTCPServer, EndedConnectionsAreRetiredWithoutTheTickSoTheBoundNeverRefusesClients)
{
    // No network tick runs here, as while the message thread is held up.
    ScopedLogLevel debug (XLogLevelDebug);
    LogCapture log;
    RecordingServerListener listener (pong());
    XTCPServerSettings settings;
    settings.maxProcessors = 3;
    RunningServer running (XNetworkProtocolController, &listener, settings);

    // One connection after the other, each ended before the next opens: three times the bound.
    const int cycles = 3 * settings.maxProcessors;

    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        {
            FakeTcpClient client ("127.0.0.1", running.port);
            ASSERT_TRUE (client.send ("c"));
            ASSERT_EQ (client.receive (6, 2000), "pong:c") << "cycle " << cycle;
        }

        ASSERT_TRUE (log.waitFor ("XTCPControllerProcessor->run: Stopped TCP Server Thread", cycle + 1, C_faultWaitMs)) << "cycle " << cycle;
    }

    FakeTcpClient next ("127.0.0.1", running.port);
    ASSERT_TRUE (next.send ("next"));
    EXPECT_EQ (next.receive (9, 2000), "pong:next");
    EXPECT_FALSE (log.contains ("Connection limit of 3 reached"));
    EXPECT_EQ ((int) listener.removed().size(), cycles) << "each ended connection is retired, and told, once";
}

TEST (XTCPServer, StopAndDeleteDuringAListenerCallLeaveNoCallIntoTheDeletedServer)
{
    // With room in the budget the stop waits for the call; past it the stop returns, and the
    // processor that is still in the call outlives the server safely.
    struct Case { int stopWaitMs; bool callEndedAtStop; };

    for (const auto& testCase : { Case { 5000, true }, Case { 100, false } })
    {
        std::atomic<bool> inCall { false }, callEnded { false };
        RecordingServerListener listener ([&] (const std::string&, MemoryBlock& reply, unsigned int& length)
        {
            inCall = true;
            Thread::sleep (500);
            writeReply (reply, length, "late");
            callEnded = true;
        });

        LogCapture log;
        XTCPServerSettings settings;
        settings.processorStopWaitMs = testCase.stopWaitMs;
        const int port = pickFreeTcpPort();
        bool ok = false;
        auto server = std::make_unique<XTCPServer> (port, XNetworkProtocolController, ok, settings);
        ASSERT_TRUE (ok);
        server->XaddServerListener (&listener);
        server->startThread();

        FakeTcpClient client ("127.0.0.1", port);
        ASSERT_TRUE (client.send ("sleep"));
        ASSERT_TRUE (waitUntil ([&] { return inCall.load(); }, C_faultWaitMs));

        server->XstopServer();
        EXPECT_EQ (callEnded.load(), testCase.callEndedAtStop) << testCase.stopWaitMs;
        EXPECT_TRUE (XNetworkIO::XstopThread (server.get(), 3000));
        server.reset();

        EXPECT_TRUE (waitUntil ([&] { return callEnded.load(); }, C_faultWaitMs));
        EXPECT_EQ (log.contains ("did not end in time. Listeners detached."), ! testCase.callEndedAtStop) << testCase.stopWaitMs;
        EXPECT_TRUE (client.waitForClose (C_faultWaitMs)) << "the processor ends and is cleaned up";
    }
}

TEST (XTCPServer, DeletingARunningServerStopsItsProcessors)
{
    RecordingServerListener listener (pong());
    const int port = pickFreeTcpPort();
    bool ok = false;
    auto server = std::make_unique<XTCPServer> (port, XNetworkProtocolController, ok);
    ASSERT_TRUE (ok);
    server->XaddServerListener (&listener);
    server->startThread();

    FakeTcpClient client ("127.0.0.1", port);
    ASSERT_TRUE (client.send ("a"));
    ASSERT_EQ (client.receive (6, 2000), "pong:a");

    server.reset();  // neither stopped nor its thread ended by the owner

    client.send ("b");
    EXPECT_TRUE (client.waitForClose (C_faultWaitMs));
    EXPECT_EQ (listener.requests().size(), 1u) << "nothing reaches a listener after the deletion";
}

TEST (XTCPServer, StopWhileConnectionsArriveNeverStartsAProcessorItDeleted)
{
    for (int round = 0; round < 50; ++round)
    {
        RecordingServerListener listener (pong());
        RunningServer running (XNetworkProtocolController, &listener);

        std::vector<std::thread> clients;
        for (int index = 0; index < 4; ++index)
            clients.emplace_back ([port = running.port]
            {
                FakeTcpClient client ("127.0.0.1", port);
                client.send ("x");
                client.receive (6, 20);
            });

        stopServer (*running.server);

        for (auto& client : clients)
            client.join();

        ASSERT_EQ (running.server->XgetProcessorCount(), 0) << "round " << round;
    }
}

TEST (XTCPServer, RepliesAndPushedMessagesGoOutWholeOneAfterTheOther)
{
    constexpr size_t size = 1 << 20;
    RecordingServerListener listener ([&] (const std::string&, MemoryBlock& reply, unsigned int& length)
    {
        writeReply (reply, length, std::string (size, 'R'));
    });
    listener.onCreated = [] (XTCPProcessor* processor) { processor->XsetConnectionID (3); };

    RunningServer running (XNetworkProtocolController, &listener);
    FakeTcpClient client ("127.0.0.1", running.port);
    ASSERT_TRUE (waitUntil ([&] { return running.server->XgetProcessorCount() == 1; }, C_faultWaitMs));

    std::atomic<int> sent { 0 };
    std::vector<std::thread> pushers;
    for (char tag : { 'A', 'B' })
        pushers.emplace_back ([&, tag]
        {
            std::string message (size, tag);
            for (int index = 0; index < 3; ++index)
                sent += running.server->XsendMessageToConnection (3, message.data(), (unsigned int) size) ? 1 : 0;
        });

    ASSERT_TRUE (client.send ("r"));
    Thread::sleep (100);  // both ends' buffers fill, so the writes go out in pieces

    const auto stream = client.receive (7 * size, 20000);

    for (auto& pusher : pushers)
        pusher.join();

    EXPECT_EQ (sent.load(), 6);
    ASSERT_EQ (stream.size(), 7 * size);

    // Every message is one unbroken run of its byte.
    std::map<char, size_t> totals;
    for (size_t at = 0; at < stream.size(); at += size)
    {
        const auto first = stream[at];
        ASSERT_EQ (std::count (stream.begin() + (long) at, stream.begin() + (long) (at + size), first), (long) size)
            << "message at " << at << " interleaved";
        totals[first] += size;
    }

    EXPECT_EQ (totals['A'], 3 * size);
    EXPECT_EQ (totals['B'], 3 * size);
    EXPECT_EQ (totals['R'], size);
}

TEST (XTCPServer, SendToAPeerThatDoesNotReadLeavesTheServerFree)
{
    ScopedProcessorSettings times (1500);
    RecordingServerListener listener;
    listener.onCreated = [] (XTCPProcessor* processor) { processor->XsetConnectionID (5); };
    RunningServer running (XNetworkProtocolController, &listener);

    SlowPeer peer (running.port);
    ASSERT_TRUE (peer.connected);
    ASSERT_TRUE (waitUntil ([&] { return running.server->XgetProcessorCount() == 1; }, C_faultWaitMs));

    std::atomic<bool> sendDone { false };
    std::string big (16 << 20, 'x');
    std::thread sender ([&]
    {
        running.server->XsendMessageToConnection (5, big.data(), (unsigned int) big.size());
        sendDone = true;
    });

    Thread::sleep (300);
    ASSERT_FALSE (sendDone) << "the send waits for the peer";

    // The tick and the other users of the server go on while the send waits.
    const int count = running.server->XgetProcessorCount();
    tick (*running.server);
    EXPECT_FALSE (sendDone) << "the server lock was held across the write";
    EXPECT_EQ (count, 1);

    sender.join();
}

TEST (XTCPServer, PeerThatSendsButNeverReadsLosesItsConnection)
{
    ScopedProcessorSettings times (300);
    LogCapture log;
    RecordingServerListener listener ([] (const std::string&, MemoryBlock& reply, unsigned int& length)
    {
        writeReply (reply, length, std::string (65536, 'r'));
    });

    XTCPServerSettings settings;
    settings.processorIdleTimeoutMs = 0;  // only an ended processor is retired
    RunningServer running (XNetworkProtocolController, &listener, settings);

    SlowPeer peer (running.port);
    ASSERT_TRUE (peer.connected);
    ASSERT_TRUE (waitUntil ([&] { return running.server->XgetProcessorCount() == 1; }, C_faultWaitMs));

    std::atomic<bool> stop { false };
    std::thread flood ([&]
    {
        const std::string request (1000, 'q');
        for (int round = 0; round < 20000 && ! stop && peer.trySend (request); ++round)
            Thread::sleep (1);
    });

    EXPECT_TRUE (waitUntil ([&] { tick (*running.server); return running.server->XgetProcessorCount() == 0; }, 10000))
        << "the slot is freed";
    stop = true;
    flood.join();
    EXPECT_TRUE (log.contains ("did not complete within 300 ms")) << log.text();
}

TEST (XTCPServer, RemovedListenersAreCalledWithoutTheServerLock)
{
    // Asks the server from another thread during the call: that answer comes only when the
    // server's lock is free.
    struct LockProbe : public XServerListener
    {
        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpMessageHandler (int, MemoryBlock&, unsigned int, MemoryBlock&, unsigned int*, unsigned char*) override {}
        void XudpMessageHandler (MemoryBlock&, unsigned int, unsigned char*) override {}

        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override
        {
            auto answered = std::make_shared<std::atomic<bool>> (false);
            other = std::thread ([this, answered] { server->XgetProcessorCount(); *answered = true; });
            answeredDuringCall = waitUntil ([&] { return answered->load(); }, C_faultWaitMs);
            ++removed;
        }

        XTCPServer* server = nullptr;
        std::thread other;
        std::atomic<bool> answeredDuringCall { false };
        std::atomic<int> removed { 0 };
    };

    LockProbe probe;
    RunningServer running (XNetworkProtocolController, &probe);
    probe.server = running.server.get();

    {
        FakeTcpClient client ("127.0.0.1", running.port);
        ASSERT_TRUE (waitUntil ([&] { return running.server->XgetProcessorCount() == 1; }, C_faultWaitMs));
    }

    EXPECT_TRUE (waitUntil ([&] { tick (*running.server); return probe.removed > 0; }, C_faultWaitMs));
    probe.other.join();
    EXPECT_TRUE (probe.answeredDuringCall);
}
