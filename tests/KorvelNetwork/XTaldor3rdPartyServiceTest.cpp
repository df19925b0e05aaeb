#include "NetworkTestSupport.h"
#include "support/MessageDispatch.h"
#include "support/PeerNetwork.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldor3rdPartyControlService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "support/TestWaits.h"

#include <unistd.h>
#include <algorithm>
#include <thread>

using namespace korveltest;

// The service on its real ports inside the test namespace, driven by raw TCP clients that send
// text lines, and heard by datagram receivers in the peer namespace.
namespace
{
    constexpr const char* C_local = "127.0.0.1";

    // Records the listener calls as short texts and answers every line through a function that
    // a test sets.
    class CommandListener : public XTaldor3rdPartyControlCommandListener
    {
    public:
        // Writes the reply into the buffer and gives the reply length to set.
        using Answer = std::function<uint32 (const std::string& line, unsigned char* reply, uint32 capacity)>;

        void setAnswer (Answer newAnswer)
        {
            std::lock_guard<std::mutex> guard (lock);
            answer = std::move (newAnswer);
        }

        void XProcess3rdPartyConnectionOpened (int id) override
        {
            note ("opened " + std::to_string (id));

            if (! greeting.empty())
                EXPECT_TRUE (XTaldor3rdPartyControlService::XgetInstance()->XtcpSendMessage (id, greeting.data(), (uint32) greeting.size()));
        }

        void XProcess3rdPartyConnectionClosed (int id) override    { note ("closed " + std::to_string (id)); }

        void XProcess3rdPartyControlCommand (int id, const unsigned char* message, uint32 length, unsigned char* reply,
                                             uint32 capacity, uint32& replyLength) override
        {
            const std::string line (reinterpret_cast<const char*> (message), length);
            Answer current;
            {
                std::lock_guard<std::mutex> guard (lock);
                lines.push_back (line);
                lineConnections.push_back (id);
                current = answer;
            }

            EXPECT_EQ (replyLength, 0u);
            EXPECT_EQ (capacity, 1024u);

            if (current)
                replyLength = current (line, reply, capacity);
        }

        // Written to each new connection as it opens; set before the service starts.
        std::string greeting;

        std::vector<std::string> takeEvents()   { std::lock_guard<std::mutex> g (lock); return std::exchange (events, {}); }
        std::vector<std::string> takeLines()    { std::lock_guard<std::mutex> g (lock); return std::exchange (lines, {}); }

        bool waitForEvent (const std::string& event, int timeoutMs = C_faultWaitMs)
        {
            return waitUntil ([&]
            {
                std::lock_guard<std::mutex> g (lock);
                return std::find (events.begin(), events.end(), event) != events.end();
            }, timeoutMs);
        }

    private:
        void note (const std::string& event)
        {
            std::lock_guard<std::mutex> guard (lock);
            events.push_back (event);
        }

        std::mutex lock;
        Answer answer;
        std::vector<std::string> events, lines;
        std::vector<int> lineConnections;
    };

    uint32 writeText (const std::string& text, unsigned char* reply)
    {
        memcpy (reply, text.data(), text.size());
        return (uint32) text.size();
    }

    // Runs the message loop, and with it the network tick that retires ended connections,
    // until the condition holds.
    bool tickUntil (const std::function<bool()>& condition, int timeoutMs = C_faultWaitMs)
    {
        const auto end = Time::getMillisecondCounter() + (uint32) timeoutMs;

        while (! condition())
        {
            if (Time::getMillisecondCounter() > end)
                return false;

            korveltest::dispatchMessages (20);
        }

        return true;
    }

    std::unique_ptr<XDeviceID> ownDevice (const char* ip, const char* mask)
    {
        auto record = std::make_unique<XTaldorDeviceID>();
        unsigned char bytes[4] = {};
        XUtility::XconvertStringToIPAddress (ip, bytes);
        record->XsetDeviceIP (bytes);
        XUtility::XconvertStringToIPAddress (mask, bytes);
        record->XsetDeviceSubnetMask (bytes);
        return record;
    }

    class XTaldor3rdPartyControlServiceTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (fixedPorts.isHeld());
            savedSettings = XTaldor3rdPartyControlService::C_settings;
            XTaldor3rdPartyControlService::C_settings.tcpServer.listenAttempts = 1;
            XTaldor3rdPartyControlService::C_settings.tcpServer.listenRetryPauseMs = 0;
            service->XaddTaldor3rdPartyControlCommandListener (&listener);
        }

        void TearDown() override
        {
            service->XstopService();
            service->XremoveTaldor3rdPartyControlCommandListener (&listener);
            XTaldor3rdPartyControlService::C_settings = savedSettings;
        }

        bool start()
        {
            Array<int> failed;
            return service->XstartService (failed) && failed.isEmpty();
        }

        // A client on the control port, once the service has given its connection the ID.
        std::unique_ptr<FakeTcpClient> connect (int expectedID)
        {
            auto client = std::make_unique<FakeTcpClient> (C_local, XTaldor3rdPartyControlService::C_settings.tcpPort);
            EXPECT_TRUE (client->isConnected());
            EXPECT_TRUE (listener.waitForEvent ("opened " + std::to_string (expectedID))) << "connection " << expectedID;
            return client;
        }

        FixedPortsLock fixedPorts;
        XTaldor3rdPartyControlServiceSettings savedSettings;
        XTaldor3rdPartyControlService* service = XTaldor3rdPartyControlService::XgetInstance();
        CommandListener listener;
    };
}

//==============================================================================
// A listener may write to a connection as soon as it hears that it opened.
TEST_F (XTaldor3rdPartyControlServiceTest, ConnectionsCountFromOneAndAnEndedOnesIDIsReused)
{
    listener.greeting = "Hi\r";
    ASSERT_TRUE (start());
    auto first = connect (1);
    auto second = connect (2);
    const std::string text = "to the new one\r";
    EXPECT_EQ (first->receive (3, 3000), "Hi\r");
    EXPECT_EQ (second->receive (3, 3000), "Hi\r");

    EXPECT_FALSE (service->XtcpSendMessage (3, text.data(), (uint32) text.size()));

    first->close();
    ASSERT_TRUE (tickUntil ([&] { return listener.waitForEvent ("closed 1", 0); }));
    EXPECT_FALSE (service->XtcpSendMessage (1, text.data(), (uint32) text.size()));
    EXPECT_EQ (listener.takeEvents(), (std::vector<std::string> { "opened 1", "opened 2", "closed 1" }));

    auto third = connect (1);
    EXPECT_TRUE (service->XtcpSendMessage (1, text.data(), (uint32) text.size()));
    EXPECT_EQ (third->receive (3 + text.size(), 3000), "Hi\r" + text);
    EXPECT_EQ (listener.takeEvents(), std::vector<std::string> { "opened 1" });
}

// Each row is followed by a probe line whose answer ends what the row sent back, so a row that
// sends nothing is seen to send nothing.
TEST_F (XTaldor3rdPartyControlServiceTest, LinesReachTheListenersAndTheirRepliesGoBack)
{
    struct Row
    {
        const char* name;
        std::string sent;
        std::vector<std::string> heard;   // the lines the listener got, the probe left out
        std::string reply;                // written into the reply buffer
        uint32 replyLength;               // the length the listener sets
        std::string answered;             // what the client receives before the probe's answer
        const char* logged;               // a log line the row makes, or null
    };

    const std::string longest (XTaldor3rdPartyControlService::C_settings.maxLineBytes - 1, 'x');
    const Row rows[] = {
        { "short reply", "Get\r", { "Get\r" }, "Hello", 5, "Hello", nullptr },
        { "no reply", "Get\r", { "Get\r" }, "unsent", 0, "", nullptr },
        { "reply past the buffer", "Get\r", { "Get\r" }, "", 1025, "", "XTaldor3rdPartyControlService::XtcpMessageHandler: reply message larger than provided buffer" },
        { "leading CRs and a line ended by CR LF", "\r\rSet 1\r\nSet 2\r", { "Set 1\r", "\nSet 2\r" }, "ok", 2, "okok", nullptr },
        { "the longest line", longest + "\r", { longest + "\r" }, "long", 4, "long", nullptr },
        { "a line past the bound", longest + "x\r", {}, "never", 5, "",
          "XTaldor3rdPartyControlService::XtcpMessageHandler: line of 4097 bytes from connection 1 is longer than 4096 bytes. Dropped" },
    };

    ASSERT_TRUE (start());
    auto client = connect (1);

    for (const auto& row : rows)
    {
        LogCapture log;
        listener.setAnswer ([&row] (const std::string& line, unsigned char* reply, uint32) -> uint32
        {
            if (line == "Probe\r")
                return writeText ("Done", reply);

            writeText (row.reply, reply);
            return row.replyLength;
        });

        ASSERT_TRUE (client->send (row.sent + "Probe\r")) << row.name;
        const auto expected = row.answered + "Done";
        EXPECT_EQ (client->receive (expected.size(), 5000), expected) << row.name;

        auto heard = row.heard;
        heard.push_back ("Probe\r");
        EXPECT_EQ (listener.takeLines(), heard) << row.name;

        if (row.logged != nullptr)
            EXPECT_TRUE (log.contains (row.logged)) << row.name;
    }
}

TEST_F (XTaldor3rdPartyControlServiceTest, ConnectionsPastTheBoundAreRefused)
{
    XTaldor3rdPartyControlService::C_settings.maxConnections = 2;
    listener.setAnswer ([] (const std::string&, unsigned char* reply, uint32) { return writeText ("ok", reply); });
    ASSERT_TRUE (start());
    auto first = connect (1);
    auto second = connect (2);

    FakeTcpClient refused (C_local, XTaldor3rdPartyControlService::C_settings.tcpPort);
    EXPECT_TRUE (refused.waitForClose (C_faultWaitMs));

    ASSERT_TRUE (second->send ("Get\r"));
    EXPECT_EQ (second->receive (2, 3000), "ok");
    EXPECT_EQ (listener.takeEvents(), (std::vector<std::string> { "opened 1", "opened 2" }));
}

// Messages sent to a connection from several threads while it also answers lines arrive whole:
// every run of one kind of byte is a whole number of messages.
TEST_F (XTaldor3rdPartyControlServiceTest, MessagesToAConnectionNeverFallBetweenTheBytesOfAnother)
{
    constexpr uint32 C_replySize = 1000;
    constexpr size_t C_blockSize = 64 * 1024;
    constexpr int C_blocksPerSender = 16;
    constexpr int C_lines = 40;

    listener.setAnswer ([] (const std::string&, unsigned char* reply, uint32) -> uint32
    {
        memset (reply, 'r', C_replySize);
        return C_replySize;
    });
    ASSERT_TRUE (start());
    auto client = connect (1);

    std::atomic<int> sent { 0 };
    std::vector<std::thread> senders;

    for (const char kind : { 'A', 'B' })
    {
        senders.emplace_back ([&, kind]
        {
            const std::string block (C_blockSize, kind);

            for (int index = 0; index < C_blocksPerSender; ++index)
                if (service->XtcpSendMessage (1, block.data(), (uint32) block.size()))
                    ++sent;
        });
    }

    std::string lines;
    for (int index = 0; index < C_lines; ++index)
        lines += "q\r";
    ASSERT_TRUE (client->send (lines));

    const size_t total = 2 * C_blocksPerSender * C_blockSize + C_lines * C_replySize;
    std::string received;

    for (int attempt = 0; attempt < 200 && received.size() < total; ++attempt)
        received += client->receive (total - received.size(), 100);

    for (auto& sender : senders)
        sender.join();

    EXPECT_EQ (sent.load(), 2 * C_blocksPerSender);
    ASSERT_EQ (received.size(), total);

    for (size_t begin = 0; begin < received.size();)
    {
        const auto end = std::min (received.find_first_not_of (received[begin], begin), received.size());
        const size_t unit = received[begin] == 'r' ? C_replySize : C_blockSize;
        ASSERT_EQ ((end - begin) % unit, 0u) << "a run of '" << received[begin] << "' of " << (end - begin) << " bytes at " << begin;
        begin = end;
    }
}

// A write that the peer does not take holds its connection until it ends; the stop waits for it
// instead of deleting the connection under it.
TEST_F (XTaldor3rdPartyControlServiceTest, AStopDuringAWriteLetsTheWriteEnd)
{
    const auto savedProcessor = XTCPProcessor::C_settings;
    XTCPProcessor::C_settings.writeWaitMs = 500;
    ASSERT_TRUE (start());
    auto client = connect (1);

    std::atomic<bool> writing { false };
    std::atomic<int> result { -1 };
    std::thread writer ([&]
    {
        const std::string block (32 * 1024 * 1024, 'w');
        writing = true;
        result = service->XtcpSendMessage (1, block.data(), (uint32) block.size()) ? 1 : 0;
    });

    ASSERT_TRUE (waitUntil ([&] { return writing.load(); }, C_faultWaitMs));
    Thread::sleep (100);  // the write has filled the socket's buffers by now
    EXPECT_TRUE (service->XstopService());
    writer.join();
    XTCPProcessor::C_settings = savedProcessor;

    EXPECT_EQ (result.load(), 0);
    EXPECT_TRUE (client->waitForClose (C_faultWaitMs));
}

// Whatever ends the server ends its connections: none can be written to afterwards, the
// listeners hear that they ended, and the IDs count from 1 again.
TEST_F (XTaldor3rdPartyControlServiceTest, StopSuspendAndResetForgetTheConnections)
{
    struct Row
    {
        const char* name;
        std::function<void (XTaldor3rdPartyControlService&)> end;     // ends the connections
        std::function<void (XTaldor3rdPartyControlService&)> reopen;  // opens the server again
    };

    const Row rows[] = {
        { "suspend and resume", [] (auto& s) { s.XsuspendService(); }, [] (auto& s) { s.XresumeServie(); } },
        { "stop and start", [] (auto& s) { s.XstopService(); }, [] (auto& s) { Array<int> failed; s.XstartService (failed); } },
        { "reset", [] (auto& s) { s.XresetAllConnections(); }, [] (auto&) {} },
    };

    for (const auto& row : rows)
    {
        ASSERT_TRUE (start()) << row.name;
        auto first = connect (1);
        auto second = connect (2);
        listener.takeEvents();

        row.end (*service);
        EXPECT_TRUE (first->waitForClose (C_faultWaitMs)) << row.name;
        EXPECT_TRUE (second->waitForClose (C_faultWaitMs)) << row.name;
        EXPECT_FALSE (service->XtcpSendMessage (1, "x\r", 2)) << row.name;

        auto ended = listener.takeEvents();
        std::sort (ended.begin(), ended.end());
        EXPECT_EQ (ended, (std::vector<std::string> { "closed 1", "closed 2" })) << row.name;

        row.reopen (*service);
        auto next = connect (1);
        EXPECT_TRUE (service->XtcpSendMessage (1, "x\r", 2)) << row.name;
        EXPECT_EQ (next->receive (2, 3000), "x\r") << row.name;

        service->XstopService();
        listener.takeEvents();
    }
}

// The service's thread runs from a start to the next stop; started on a stopped service, it ends
// at once.
TEST_F (XTaldor3rdPartyControlServiceTest, TheServiceThreadEndsWithTheStop)
{
    const auto ended = [this] { return waitUntil ([this] { return ! service->isThreadRunning(); }, C_faultWaitMs); };

    ASSERT_TRUE (start());
    service->startThread();
    Thread::sleep (150);
    EXPECT_TRUE (service->isThreadRunning());
    service->XstopService();
    EXPECT_TRUE (ended());

    service->startThread();
    EXPECT_TRUE (ended());
    XNetworkIO::XstopThread (service, 3000);
}

TEST_F (XTaldor3rdPartyControlServiceTest, ATakenPortIsReportedAndTheBroadcastsStillGoOut)
{
    int boundPort = 0;
    const int taken = openListener ("0.0.0.0", XTaldor3rdPartyControlService::C_settings.tcpPort, boundPort);
    ASSERT_GE (taken, 0);

    Array<int> failed { 1, 2 };
    EXPECT_FALSE (service->XstartService (failed));
    EXPECT_EQ (failed, Array<int> { 10007 });
    EXPECT_TRUE (service->XudpSendBroadcastMessage ("x", 1));
    ::close (taken);
}

//==============================================================================
// A broadcast goes to the subnet of the own identity and to 255.255.255.255, or once when the
// two are the same address.
TEST_F (XTaldor3rdPartyControlServiceTest, BroadcastsReachThePeersOnTheSubnetAndTheLimitedAddress)
{
    ASSERT_TRUE (PeerNetwork::available());
    auto* settings = XSystemSetting::XgetInstance();

    struct RestoredDevice
    {
        explicit RestoredDevice (XSystemSetting& s) : settings (s), saved (std::move (s.systemDevice)) {}
        ~RestoredDevice()   { settings.systemDevice = std::move (saved); }
        XSystemSetting& settings;
        std::unique_ptr<XDeviceID> saved;
    } restored (*settings);

    std::unique_ptr<FakeUdpReceiver> subnet, limited;
    ASSERT_TRUE (PeerNetwork::run ([&]
    {
        subnet = std::make_unique<FakeUdpReceiver> (10008, PeerNetwork::C_subnetBroadcast);
        limited = std::make_unique<FakeUdpReceiver> (10008, PeerNetwork::C_limitedBroadcast);
    }));

    ASSERT_TRUE (start());

    const auto texts = [] (const FakeUdpReceiver& receiver)
    {
        std::vector<std::string> result;
        for (const auto& datagram : receiver.datagrams())
        {
            EXPECT_EQ (datagram.sourceAddress, PeerNetwork::C_controllerAddress);
            result.push_back (datagram.bytes);
        }
        return result;
    };

    settings->systemDevice = ownDevice (PeerNetwork::C_controllerAddress, "255.255.255.0");
    EXPECT_TRUE (service->XudpSendBroadcastMessage ("both", 4));
    EXPECT_TRUE (subnet->waitForCount (1, C_faultWaitMs));
    EXPECT_TRUE (limited->waitForCount (1, C_faultWaitMs));

    settings->systemDevice = ownDevice (PeerNetwork::C_controllerAddress, "0.0.0.0");
    EXPECT_TRUE (service->XudpSendBroadcastMessage ("limited", 7));
    EXPECT_TRUE (limited->waitForCount (2, C_faultWaitMs));

    // A later datagram to the subnet comes after anything sent there before.
    settings->systemDevice = ownDevice (PeerNetwork::C_controllerAddress, "255.255.255.0");
    EXPECT_TRUE (service->XudpSendBroadcastMessage ("last", 4));
    EXPECT_TRUE (subnet->waitForCount (2, C_faultWaitMs));
    EXPECT_TRUE (limited->waitForCount (3, C_faultWaitMs));

    EXPECT_EQ (texts (*subnet), (std::vector<std::string> { "both", "last" }));
    EXPECT_EQ (texts (*limited), (std::vector<std::string> { "both", "limited", "last" }));
}

TEST_F (XTaldor3rdPartyControlServiceTest, BroadcastsWithoutBytesOrClientFail)
{
    ASSERT_TRUE (start());
    LogCapture log;

    EXPECT_FALSE (service->XudpSendBroadcastMessage (nullptr, 4));
    EXPECT_FALSE (service->XudpSendBroadcastMessage ("x", 0));
    service->XstopService();
    EXPECT_FALSE (service->XudpSendBroadcastMessage ("x", 1));
    EXPECT_EQ (log.count ("XTaldor3rdPartyControlService::XudpSendBroadcastMessage: Error writing UDP message to remote"), 3);
}
