#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessorFactory.h"

using namespace korveltest;

namespace
{
    // A server on a free loopback port, started as its owners start it and stopped as they do.
    struct RunningServer
    {
        RunningServer (XNetworkProtocol protocol, XServerListener* listener, XTCPServerSettings settings = {})
        {
            port = pickFreeTcpPort();
            bool ok = false;
            server = std::make_unique<XTCPServer> (port, protocol, ok, settings);
            EXPECT_TRUE (ok);
            if (listener != nullptr)
                server->XaddServerListener (listener);
            server->startThread();
        }

        ~RunningServer()   { stopServer (*server); }

        int port = 0;
        std::unique_ptr<XTCPServer> server;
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
    EXPECT_TRUE (client.waitForClose (5000)) << "the retired processor closes its connection";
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

    ASSERT_TRUE (log.waitFor ("XTCPControllerProcessor->run: Stopped TCP Server Thread", 1, 5000));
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
        EXPECT_TRUE (client.waitForClose (3000));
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
    EXPECT_TRUE (third.waitForClose (3000)) << "the third connection is refused";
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
    ASSERT_TRUE (waitUntil ([&] { return running.server->XgetProcessorCount() == 1; }, 2000));
    FakeTcpClient second ("127.0.0.1", running.port);
    ASSERT_TRUE (waitUntil ([&] { return running.server->XgetProcessorCount() == 2; }, 2000));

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
    EXPECT_TRUE (log.waitFor ("XTCPControllerProcessor->run: No reply message generated!", 1, 2000));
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
    ASSERT_TRUE (waitUntil ([&] { return server.XgetProcessorCount() == 1; }, 2000));
    ASSERT_TRUE (waitUntil ([] { return TaggingProcessor::held > 0; }, 5000));  // inside its held request

    server.XstopServer();
    EXPECT_TRUE (XNetworkIO::XstopThread (&server, 3000));
    EXPECT_TRUE (log.contains ("did not stop in time. Handed to clean-up."));
    EXPECT_EQ (TaggingProcessor::alive.load(), 1) << "the processor is neither killed nor deleted under its thread";

    // Once it lets go, the clean-up thread ends and deletes it.
    TaggingProcessor::release = true;
    EXPECT_TRUE (waitUntil ([] { return TaggingProcessor::alive == 0; }, 5000));
    TaggingProcessor::holdRequests = false;
}
