#include "NetworkTestSupport.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelNetwork/KorvelBaseNetwork/XLuaNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPGenericClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPLuaClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "support/Every.h"
#include "support/FakeTaldorPeers.h"
#include "support/TestWaits.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

using namespace korveltest;

// A unit that restarts closes its end of every connection and listens again on the same port. The
// command a client sends next (a fader move, a preset recall) must reach the unit on a new
// connection, not go onto the dead one or fail until the next tick; while the unit is away the
// client tries it at most once per tick, and reaches it within about a tick once it is back.
// What a unit said just before it closed reaches the client's listeners, and a peer that accepts
// and closes costs at most one connection per tick.
namespace
{
    const String localhost ("127.0.0.1");

    // The connect time-out of every client here: a connect that is refused is over at once, one
    // that goes unanswered costs this much.
    constexpr int C_connectTimeoutMs = 1000;

    // A client's settings with that connect time-out.
    template <typename Settings>
    Settings withConnectTimeout()
    {
        Settings settings;
        settings.connectTimeoutMs = C_connectTimeoutMs;
        return settings;
    }

    // Everything a client's listeners were handed, joined in the order of the calls (a peer's
    // send may arrive in pieces). A listener may take its time over each call (one that applies
    // a report to the model), or hang in the call that hands it given bytes until released
    // (bounded); calls that overlap are counted.
    struct HeardBytes
    {
        void add (const void* data, size_t size)
        {
            if (++inCall > 1)
                ++overlaps;

            const std::string chunk (static_cast<const char*> (data), size);
            bool hang = false;
            {
                std::lock_guard<std::mutex> guard (lock);
                bytes += chunk;
                hang = ! hangOn.empty() && chunk.find (hangOn) != std::string::npos;
            }

            if (callMs > 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (callMs.load()));

            if (hang)
            {
                std::unique_lock<std::mutex> guard (lock);
                hanging = true;
                wake.wait_for (guard, std::chrono::milliseconds (C_faultWaitMs), [this] { return released; });
                hanging = false;
            }

            if (hang && afterHang)
                afterHang();

            --inCall;
        }

        std::string all() const   { std::lock_guard<std::mutex> guard (lock); return bytes; }

        void hangOnCallWith (const std::string& text)   { std::lock_guard<std::mutex> guard (lock); hangOn = text; }
        bool isHanging() const                          { std::lock_guard<std::mutex> guard (lock); return hanging; }

        void release()
        {
            {
                std::lock_guard<std::mutex> guard (lock);
                released = true;
            }
            wake.notify_all();
        }

        mutable std::mutex lock;
        std::condition_variable wake;
        std::string bytes;
        std::string hangOn;
        bool hanging = false;
        bool released = false;
        std::function<void()> afterHang;  // the hanging call's further work, on its thread, once let go
        std::atomic<int> callMs { 0 };
        std::atomic<int> inCall { 0 };
        std::atomic<int> overlaps { 0 };
    };

    struct HeardGeneric : XGenericProtocolListener, HeardBytes
    {
        void XgenericMessageHandler (KorvelControlTransportType, String&, int, void* data, unsigned int size) override
        {
            add (data, size);
        }
    };

    // One client of a kind, started, that sends one command to a port of this host.
    struct ClientUnderTest
    {
        virtual ~ClientUnderTest() = default;
        virtual bool send (int port, const std::string& command) = 0;
        // One network tick of the client, as the program's timer gives it.
        virtual void tick() = 0;
        // What the client's listeners got from its connections (empty for a client whose
        // requests read their own replies).
        virtual std::string heard() const   { return {}; }
        // Its listeners' record, for a client whose connections hand on what they read.
        virtual HeardBytes* listeners()     { return nullptr; }
        // A command whose reply the caller reads itself, on its own thread; the reply goes into
        // the listeners' record as the caller applies it (as a service applies it to the model).
        // False when the reply was not the command's echo, or the client has no such request (the
        // rows say which have one).
        virtual bool request (int, const std::string&)   { return false; }
    };

    struct TaldorClient : ClientUnderTest, XTaldorProtocolListener
    {
        TaldorClient (bool asynchronous, bool withReply) : client (settings()), withReply (withReply)
        {
            client.XaddTaldorMessageListener (this);
            client.XstartClient (asynchronous, nullptr, 0);
        }

        ~TaldorClient() override
        {
            client.XstopClient();
            client.XremoveTaldorMessageListener (this);
        }

        static XTCPTaldorClientSettings settings()
        {
            auto settings = withConnectTimeout<XTCPTaldorClientSettings>();
            settings.replyBudgetMs = 2000;
            return settings;
        }

        bool send (int port, const std::string& command) override
        {
            if (! withReply)
                return client.XsendMessage (7, localhost, port, false, command.data(), (uint32) command.size());

            MemoryBlock reply (1024);
            uint32 length = 0;
            return client.XsendMessageAndGetReply (7, localhost, port, false, command.data(), (uint32) command.size(),
                                                   reply, length) > 0
                     && toString (reply, length) == command;
        }

        void tick() override                  { client.XtimerCallback(); }
        std::string heard() const override    { return received.all(); }
        HeardBytes* listeners() override      { return &received; }

        void XtaldorMessageHandler (uint64, const String&, int, MemoryBlock& frame, uint32 length) override
        {
            received.add (frame.getData(), length);
        }

        XTCPTaldorClient client;
        const bool withReply;
        HeardBytes received;
    };

    struct ControllerClient : ClientUnderTest
    {
        ControllerClient() : client (withConnectTimeout<XTCPControllerClientSettings>())
        {
            client.XaddGenericMessageListener (&received);
            client.XstartClient();
        }

        ~ControllerClient() override
        {
            client.XstopClient();
            client.XremoveGenericMessageListener (&received);
        }

        bool send (int port, const std::string& command) override
        {
            String target (localhost);
            std::string data (command);
            bool created = false;
            return client.XsendMessage (target, port, false, data.data(), (unsigned int) data.size(), created);
        }

        void tick() override                  { client.XtimerCallback(); }
        std::string heard() const override    { return received.all(); }
        HeardBytes* listeners() override      { return &received; }

        XTCPControllerClient client;
        HeardGeneric received;
    };

    struct GenericClient : ClientUnderTest
    {
        explicit GenericClient (bool withReply) : client (withConnectTimeout<XTCPGenericClientSettings>()), withReply (withReply)
        {
            XmlElement element ("DEFINITION");
            element.setAttribute ("FRAME_TYPE", "2");
            element.setAttribute ("STOP_BYTES", "0d");
            description.XloadXML (&element);
            client.XaddGenericMessageListener (&received);
            client.XstartClient();
        }

        ~GenericClient() override
        {
            client.XstopClient();
            client.XremoveGenericMessageListener (&received);
        }

        bool send (int port, const std::string& command) override
        {
            String target (localhost);
            std::string data (command);

            if (! withReply)
                return client.XsendMessage (target, port, &description, false, data.data(), (unsigned int) data.size());

            return exchange (port, command).first;
        }

        // The reply is applied into the listeners' record by the connection, in its place among
        // what the unit sent; the call returns before that.
        bool request (int port, const std::string& command) override
        {
            return exchange (port, command, [this] (const unsigned char* reply, int length) -> XTCPGenericClientConnection::XReplyApply
            {
                const std::string replied ((const char*) reply, (size_t) length);
                return [this, replied] { received.add (replied.data(), replied.size()); };
            }).first;
        }

        // The send with reply: whether the reply was the command's echo, and the reply.
        std::pair<bool, std::string> exchange (int port, const std::string& command,
                                               const XTCPGenericClientConnection::XReplyReader& read = {})
        {
            String target (localhost);
            std::string data (command);
            char reply[64] = {};
            const int length = client.XsendMessageAndGetReply (target, port, &description, false, data.data(),
                                                               (unsigned int) data.size(), reply, sizeof (reply), {}, read);
            const std::string replied (reply, (size_t) jmax (0, length));
            return { replied == command, replied };
        }

        void tick() override                  { client.XtimerCallback(); }
        std::string heard() const override    { return received.all(); }
        HeardBytes* listeners() override      { return &received; }

        XGenericProtocolDescription description;
        XTCPGenericClient client;
        const bool withReply;
        HeardGeneric received;
    };

    struct LuaClient : ClientUnderTest, XLuaNetworkListener
    {
        // The client is made for its one target by the first send.
        bool send (int port, const std::string& command) override
        {
            if (client == nullptr)
            {
                String target (localhost);
                client = std::make_unique<XTCPLuaClient> (target, port, withConnectTimeout<XTCPControllerClientSettings>());
                client->XaddLuaServerListener (this);
                client->XstartClient();
            }

            std::string data (command);
            bool created = false;
            return client->XsendMessage (data.data(), (unsigned int) data.size(), created);
        }

        ~LuaClient() override
        {
            if (client != nullptr)
            {
                client->XstopClient();
                client->XremoveLuaServerListener (this);
            }
        }

        void tick() override                  { client->XtimerCallback(); }
        std::string heard() const override    { return received.all(); }
        HeardBytes* listeners() override      { return &received; }

        void XtcpLuaClientMessageHandler (int, void* data, int size) override   { received.add (data, (size_t) size); }
        void XtcpLuaConnectionCreatedHandler (int, int, XTCPProcessor*, int) override {}
        void XtcpLuaConnectionRemovedHandler (int, int, XTCPProcessor*, int) override {}
        void XtcpLuaMessageHandler (int, int, MemoryBlock&, unsigned int) override {}
        void XudpLuaMessageHandler (int, MemoryBlock&, unsigned int) override {}

        std::unique_ptr<XTCPLuaClient> client;
        HeardBytes received;
    };

    // The pool of the Cabrelon and 3rd-party services.
    struct PlainClient : ClientUnderTest
    {
        explicit PlainClient (bool withReply) : client (withConnectTimeout<XTCPClientSettings>()), withReply (withReply)
        {
            client.XstartClient();
        }

        ~PlainClient() override   { client.XstopClient(); }

        bool send (int port, const std::string& command) override
        {
            String target (localhost);
            std::string data (command);

            if (! withReply)
                return client.XsendMessage (target, port, false, data.data(), (unsigned int) data.size());

            char reply[64] = {};
            const int length = client.XsendMessageAndGetReply (target, port, false, data.data(), (unsigned int) data.size(),
                                                               reply, sizeof (reply), false, true, 13);
            return length > 0 && std::string (reply, (size_t) length) == command;
        }

        void tick() override   { client.XtimerCallback(); }

        XTCPClient client;
        const bool withReply;
    };

    struct RestartCase
    {
        const char* name;
        std::function<std::unique_ptr<ClientUnderTest>()> make;
        bool taldorFrames;      // the client reads its peer's bytes as Taldor messages
        bool toListeners;       // what the unit sends reaches the client's listeners, read by the
                                // connections' own threads (not by the request that waits for it)
        bool requests = false;  // besides, the client has requests whose reply the caller reads
                                // (ClientUnderTest::request) on those connections
    };

    void PrintTo (const RestartCase& row, std::ostream* stream)   { *stream << row.name; }

    // The five pools, each in the ways its users send.
    const RestartCase C_restartCases[] = {
        { "TaldorSynchronousSend",      [] { return std::make_unique<TaldorClient> (false, false); }, true,  false },
        { "TaldorSynchronousRequest",   [] { return std::make_unique<TaldorClient> (false, true); },  true,  false },
        { "TaldorAsynchronousSend",     [] { return std::make_unique<TaldorClient> (true, false); },  true,  true },
        { "ControllerSend",             [] { return std::make_unique<ControllerClient>(); },          false, true },
        { "GenericSend",                [] { return std::make_unique<GenericClient> (false); },       false, true,  true },
        { "GenericRequest",             [] { return std::make_unique<GenericClient> (true); },        false, false },
        { "LuaSend",                    [] { return std::make_unique<LuaClient>(); },                 false, true },
        { "CabrelonAnd3rdPartySend",    [] { return std::make_unique<PlainClient> (false); },         false, false },
        { "CabrelonAnd3rdPartyRequest", [] { return std::make_unique<PlainClient> (true); },          false, false },
    };

    std::vector<RestartCase> readingCases()
    {
        std::vector<RestartCase> rows;

        for (const auto& row : C_restartCases)
            if (row.toListeners)
                rows.push_back (row);

        return rows;
    }

    // The pools whose connections read on their own threads and whose users also read replies
    // themselves (an asynchronous Taldor connection refuses such a request; the controller and
    // Lua clients have none).
    std::vector<RestartCase> requestCases()
    {
        std::vector<RestartCase> rows;

        for (const auto& row : readingCases())
            if (row.requests)
                rows.push_back (row);

        return rows;
    }

    std::string rowName (const ::testing::TestParamInfo<RestartCase>& info)   { return info.param.name; }

    // A command of the row's wire form that carries the text.
    std::string commandOf (const RestartCase& row, const std::string& text)
    {
        if (row.taldorFrames)
            return TaldorWire::frame ("Set", { { "/Dev/Flash", text } });

        return text + "\r";
    }

    // The messages of a byte stream, each up to and with its CR (Taldor frames end in CR too), in
    // order of their text: the connections of one client hand theirs on each on its own thread.
    std::multiset<std::string> messagesOf (const std::string& bytes)
    {
        std::multiset<std::string> messages;
        size_t start = 0;

        for (size_t end = bytes.find ('\r'); end != std::string::npos; end = bytes.find ('\r', start))
        {
            messages.insert (bytes.substr (start, end + 1 - start));
            start = end + 1;
        }

        if (start < bytes.size())
            messages.insert (bytes.substr (start));

        return messages;
    }

    std::string command (const RestartCase& row, int number)   { return commandOf (row, "cmd" + std::to_string (number)); }

    std::string refusedLine (int port)
    {
        return "Cannot form connection to remore host 127.0.0.1:" + std::to_string (port);
    }

    // How long after its answer to a "last" command the unit says its last word.
    constexpr int C_lastWordAfterMs = 3;

    // The unit: it echoes every command, and closes the connection after echoing one that says
    // "bye" (as simple devices and HTTP-like services answer and close). After echoing one that
    // says "last<n>" it says "after<n>" a moment later, unasked, and closes (a unit that reports
    // one more value as it restarts).
    FakeTcpServer::Responder unitOf (const RestartCase& row)
    {
        return [row] (const std::string& chunk) -> FakeTcpServer::Reply
        {
            const auto last = chunk.find ("last");

            if (last == std::string::npos)
                return { chunk, chunk.find ("bye") != std::string::npos };

            const auto number = std::atoi (chunk.c_str() + last + 4);
            return { chunk, true, commandOf (row, "after" + std::to_string (number)), C_lastWordAfterMs };
        };
    }

    const RestartCase& rowOf (const RestartCase& row)   { return row; }

    template <typename Other>
    const RestartCase& rowOf (const std::tuple<RestartCase, Other>& param)   { return std::get<0> (param); }

    // A client of the row's kind that has sent its first command to a unit on a free port.
    template <typename Param>
    class ConnectedClient : public ::testing::TestWithParam<Param>
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (client->send (port, command (row, 1)));
            // Answered, not only read: a unit that went before its answer was sent would be a peer
            // that closed its connection without an answer, which the pool lets reconnect only after
            // the next tick.
            ASSERT_TRUE (waitUntil ([&] { return unit->received() == command (row, 1) && unit->answeredCount() == 1; },
                                    C_faultWaitMs));
        }

        // The unit goes away: it closes its end of every connection and listens no more.
        void unitGoes()   { unit.reset(); }
        // The unit listens again on its port.
        void unitComesBack()   { unitComesBackAs (unitOf (row)); }
        // Something else listens on the unit's port.
        void unitComesBackAs (FakeTcpServer::Responder responder, bool closeOnAccept = false, const std::string& greeting = {},
                              int greetEvery = 1)
        {
            unit = std::make_unique<FakeTcpServer> (std::move (responder), "127.0.0.1", port, closeOnAccept, greeting);
            unit->greetOnlyEvery (greetEvery);
        }

        const RestartCase& row = rowOf (this->GetParam());
        std::unique_ptr<FakeTcpServer> unit = std::make_unique<FakeTcpServer> (unitOf (row), "127.0.0.1", 0);
        const int port = unit->port();
        const std::unique_ptr<ClientUnderTest> client = row.make();
        LogCapture log;
    };

    class XTCPPeerRestart : public ConnectedClient<RestartCase> {};
    class XTCPAnswerBeforeClose : public ConnectedClient<RestartCase> {};

    // The same with the time the unit is away, in ms.
    class XTCPUnitAway : public ConnectedClient<std::tuple<RestartCase, int>>
    {
    protected:
        const int awayMs = std::get<1> (GetParam());
    };

    // The same with the time each call of the client's listeners takes, in ms.
    class XTCPKeyOrder : public ConnectedClient<std::tuple<RestartCase, int>>
    {
    protected:
        // Ten rounds: the unit answers "last<n>", says "after<n>" 3 ms later and closes; 10 ms
        // after its answer "next<n>" goes out through sendNext, on a new connection, and is
        // answered there. The listeners must get what the unit sent in the order it sent it, one
        // call at a time.
        void expectRoundsInOrder (const std::function<bool (const std::string& next)>& sendNext)
        {
            constexpr int rounds = 10;
            constexpr int nextAfterMs = 10;
            auto* heard = client->listeners();
            ASSERT_NE (heard, nullptr);
            ASSERT_TRUE (waitUntil ([&] { return heard->all() == command (row, 1); }, C_faultWaitMs));
            heard->callMs = listenerMs;
            std::string expected = command (row, 1);

            for (int round = 0; round < rounds; ++round)
            {
                const auto last = commandOf (row, "last" + std::to_string (round));
                const auto after = commandOf (row, "after" + std::to_string (round));
                const auto next = commandOf (row, "next" + std::to_string (round));
                const int closes = unit->closedCount();

                ASSERT_TRUE (client->send (port, last));
                ASSERT_TRUE (waitUntil ([&] { return heard->all().find (last) != std::string::npos; }, C_faultWaitMs));
                const auto answered = Time::getMillisecondCounterHiRes();
                ASSERT_TRUE (waitUntil ([&] { return unit->closedCount() == closes + 1; }, C_faultWaitMs));

                // The unit's own timing, the case under test: the next command comes 10 ms after the answer.
                const auto sinceAnswer = (int) (Time::getMillisecondCounterHiRes() - answered);
                Thread::sleep (jmax (0, nextAfterMs - sinceAnswer));

                ASSERT_TRUE (sendNext (next));
                expected += last + after + next;
                ASSERT_TRUE (waitUntil ([&] { return heard->all().size() >= expected.size(); }, C_faultWaitMs))
                    << "the listeners got\n" << heard->all() << "\ninstead of\n" << expected;
                ASSERT_TRUE (waitUntil ([&] { return heard->inCall == 0; }, C_faultWaitMs));
                ASSERT_EQ (heard->all(), expected) << "in round " << round;
            }

            EXPECT_EQ (heard->overlaps, 0) << "listener calls that overlapped";
            EXPECT_EQ (unit->acceptedCount(), rounds + 1) << "each next command went out on a new connection";
        }

        const int listenerMs = std::get<1> (GetParam());
    };

    class XTCPKeyOrderBound : public ConnectedClient<RestartCase> {};

    // The same for a request whose reply its caller reads, with the time of each listener call.
    class XTCPKeyOrderReply : public XTCPKeyOrder {};
    class XTCPKeyOrderReplyBound : public ConnectedClient<RestartCase> {};

    // The first chunk of every connection is echoed; the next one is read and the connection
    // closed without a reply (the fake serves each connection on a thread of its own).
    FakeTcpServer::Reply answerOnceThenCloseUnanswered (const std::string& chunk)
    {
        thread_local int chunksOfConnection = 0;
        return chunksOfConnection++ == 0 ? FakeTcpServer::Reply { chunk, false } : FakeTcpServer::Reply { {}, true };
    }

    FakeTcpServer::Reply answerAndClose (const std::string& chunk)   { return { chunk, true }; }

    // What comes to listen on the unit's port: a peer that ends every connection it is given.
    struct ClosingPeer
    {
        const char* name;
        FakeTcpServer::Responder responder;
        bool closeOnAccept;
        const char* greeting;
        bool answersLastCommand;  // it answers what went out before it closes: reconnected at once
        int greetEvery = 1;       // it greets on the first connection and every n-th after it only
    };

    void PrintTo (const ClosingPeer& peer, std::ostream* stream)   { *stream << peer.name; }

    const ClosingPeer C_closingPeers[] = {
        { "AcceptsAndCloses",               nullptr,                        true,  "",  false },
        { "GreetsBusyAndCloses",            nullptr,                        true,  "B", false },
        { "AnswersOnceThenClosesUnanswered", &answerOnceThenCloseUnanswered, false, "",  false },
        { "AnswersAndCloses",               &answerAndClose,                false, "",  true },
        // Its greeting is longer than its answers, which are no greeting on the connections
        // where it does not greet.
        { "GreetsOnSomeConnectionsAnswersAndCloses", &answerAndClose,       false, "HELLO unit 17 ready, firmware 4.2.1 ", true, 2 },
    };

    class XTCPClosingPeer : public ConnectedClient<std::tuple<RestartCase, ClosingPeer>>
    {
    protected:
        const ClosingPeer& peer = std::get<1> (GetParam());
    };
}

TEST_P (XTCPPeerRestart, TheNextCommandReachesTheUnitListeningAgainAndNoneIsLost)
{
    // The unit restarts: its end of the connection closes, and it listens again on its port.
    unitGoes();
    unitComesBack();

    EXPECT_TRUE (client->send (port, command (row, 2)));
    EXPECT_TRUE (client->send (port, command (row, 3)));
    const auto expected = command (row, 2) + command (row, 3);
    EXPECT_TRUE (waitUntil ([&] { return unit->received() == expected; }, C_faultWaitMs)) << unit->received();
    EXPECT_EQ (unit->acceptedCount(), 1) << "one new connection carries every later command";
    EXPECT_FALSE (log.contains ("Failed to get connection"));
}

TEST_P (XTCPPeerRestart, AUnitThatDoesNotListenAgainFailsTheSendAfterOneConnectAttempt)
{
    const std::string refused = refusedLine (port);
    unitGoes();

    EXPECT_FALSE (client->send (port, command (row, 2)));
    EXPECT_EQ (log.count (refused), 1) << "one fresh connect per send";
    EXPECT_TRUE (log.contains ("Failed to get connection"));

    // The refused port is not tried again by the next send.
    EXPECT_FALSE (client->send (port, command (row, 3)));
    EXPECT_EQ (log.count (refused), 1);
}

// A fader sends every 50 ms and the network tick comes every second, as in the program. A unit
// away for a moment, or for two seconds, is reached within about a tick of listening again (a
// refused connect blocked the key for 30 ticks before), and while it is away its port is tried
// at most once per tick, never on every send.
TEST_P (XTCPUnitAway, IsReachedWithinATickOfListeningAgainAndTriedAtMostOncePerTick)
{
    std::atomic<int> sent { 1 };
    Every tick (1000, [&] { client->tick(); });
    Every fader (50, [&] { client->send (port, command (row, ++sent)); });

    unitGoes();
    // The unit's own time away: it is the case under test, not a wait for the client.
    Thread::sleep (awayMs);
    unitComesBack();
    const auto back = Time::getMillisecondCounterHiRes();

    const bool reached = waitUntil ([&] { return ! unit->received().empty(); }, C_faultWaitMs);
    const auto reachedAfterMs = Time::getMillisecondCounterHiRes() - back;
    fader.stop();
    tick.stop();

    ASSERT_TRUE (reached) << "not reached within " << C_faultWaitMs << " ms of listening again";
    EXPECT_LT (reachedAfterMs, 1500.0);
    RecordProperty ("reachedAfterMs", (int) reachedAfterMs);
    EXPECT_LE (log.count (refusedLine (port)), tick.steps() + 1)
        << "connects while away, with " << sent << " sends and " << tick.steps() << " ticks";
}

// The unit answers a command and closes the connection, and the next command follows 2, 10 or
// 30 ms later, before the connection's thread has come back from its pause to read: the answer
// still reaches the listeners, on a connection that was open before (an answered command first)
// and on a new one, and the next command reaches the unit on a new connection.
TEST_P (XTCPAnswerBeforeClose, TheAnswerOfAUnitThatThenClosesReachesTheListeners)
{
    ASSERT_TRUE (waitUntil ([&] { return client->heard() == command (row, 1); }, C_faultWaitMs));
    std::string expected = command (row, 1);
    int closes = 0;
    int number = 1;

    for (const int gapMs : { 2, 10, 30 })
    {
        for (int round = 0; round < 3; ++round)
        {
            // On the open connection, then on a new one: each answers and closes, and the user's
            // next command comes gapMs after the answer.
            for (int connection = 0; connection < 2; ++connection)
            {
                const auto bye = commandOf (row, "bye" + std::to_string (++number));
                ASSERT_TRUE (client->send (port, bye));
                ASSERT_TRUE (waitUntil ([&] { return unit->closedCount() == closes + 1; }, C_faultWaitMs));
                ++closes;
                expected += bye;
                Thread::sleep (gapMs);
            }

            // Then one that leaves the connection open for the next round.
            const auto next = command (row, ++number);
            ASSERT_TRUE (client->send (port, next));
            expected += next;
            ASSERT_TRUE (waitUntil ([&] { return messagesOf (client->heard()) == messagesOf (expected); }, C_faultWaitMs))
                << "after a gap of " << gapMs << " ms the listeners got\n" << client->heard() << "\ninstead of\n" << expected;
        }
    }

    EXPECT_EQ (unit->received(), expected) << "every command reached the unit once, in order";
}

// A peer that ends every connection without answering the last command that went out on it
// (it accepts and closes; it greets "busy" and closes, reading nothing; it answers a connection's
// first command and closes on the next) costs at most one new connection per tick, whatever it
// sent before (a byte of any kind made it one that answered, and it got a connection per send). A
// peer that answers each command and then closes gets a new connection for every send, also one
// that greets on some of its connections only (its answers on the others are no greeting).
TEST_P (XTCPClosingPeer, APeerThatClosesUnansweredCostsAtMostOneConnectionPerTick)
{
    unitGoes();
    unitComesBackAs (peer.responder, peer.closeOnAccept, peer.greeting, peer.greetEvery);
    constexpr int ticks = 3;
    constexpr int sendsPerTick = 6;
    int number = 1;

    for (int tick = 0; tick < ticks; ++tick)
    {
        for (int send = 0; send < sendsPerTick; ++send)
        {
            const auto next = command (row, ++number);
            const int refusedBefore = log.count ("Failed to get connection");
            const int handledBefore = unit->handledCount();
            client->send (port, next);

            // The peer is done with the command (or has closed every connection made to it)
            // before the next send comes.
            ASSERT_TRUE (waitUntil ([&]
            {
                if (peer.closeOnAccept || log.count ("Failed to get connection") > refusedBefore)
                    return unit->hasTakenEveryConnection();

                return unit->received().find (next) != std::string::npos && unit->handledCount() > handledBefore;
            }, C_faultWaitMs)) << "send " << number;
        }

        client->tick();
    }

    RecordProperty ("connections", unit->acceptedCount());

    if (peer.answersLastCommand)
    {
        EXPECT_EQ (unit->acceptedCount(), ticks * sendsPerTick) << "a new connection for every send";
        return;
    }

    EXPECT_LE (unit->acceptedCount(), ticks) << "connections for " << ticks * sendsPerTick << " sends in " << ticks << " ticks";
    EXPECT_GE (unit->acceptedCount(), ticks) << "the peer is tried again at every tick";
}

// A unit that has left its port for good (or for another port) is tried once a tick while it may
// be restarting, for 300 ticks from the loss; from then on it is a target that refuses, tried once
// in 30 ticks however often the sender sends.
TEST_P (XTCPPeerRestart, AUnitThatStaysAwayIsTriedOnceATickForThreeHundredTicksThenOnceInThirty)
{
    constexpr int restartTicks = 300;
    constexpr int blockTicks = 30;
    constexpr int lastTick = restartTicks + 3 * blockTicks;
    const std::string refused = refusedLine (port);
    unitGoes();
    std::vector<int> triedAt;  // the ticks after the loss in which a connect was tried
    int number = 1;

    for (int tick = 0; tick <= lastTick; ++tick)
    {
        const int before = log.count (refused);

        for (int send = 0; send < 2; ++send)
            EXPECT_FALSE (client->send (port, command (row, ++number)));

        const int tries = log.count (refused) - before;
        ASSERT_LE (tries, 1) << "in tick " << tick;

        if (tries == 1)
            triedAt.push_back (tick);

        client->tick();
    }

    std::vector<int> expected;

    for (int tick = 0; tick <= restartTicks; ++tick)
        expected.push_back (tick);

    // The first try after the 300 ticks blocks the key for 30.
    for (int tick = restartTicks + 1; tick <= lastTick; tick += blockTicks)
        expected.push_back (tick);

    EXPECT_EQ (triedAt, expected);
}

// A unit answers a command ("last"), says one thing more 3 ms later and closes; 10 ms after its
// answer the next command goes out, on a new connection, and is answered there. The closing
// connection still hands on the unit's last word, and the new one hands its answer on after it:
// the listeners get what the unit sent in the order it sent it, one call at a time, whether each
// call takes 40 ms (a report applied to the model) or returns at once.
TEST_P (XTCPKeyOrder, AFreshConnectionHandsOnNothingBeforeTheOneItReplacedHasHandedOnItsLast)
{
    expectRoundsInOrder ([&] (const std::string& next) { return client->send (port, next); });
}

// The same when the next command is a request whose reply its caller reads on its own thread (a
// write that waits for the device's answer, which the caller applies to the model): the reply
// comes back to the caller only once the closing connection has handed on the unit's last word,
// so the caller applies it after that word, never beside it.
TEST_P (XTCPKeyOrderReply, AReplyReadByItsCallerOnAFreshConnectionComesAfterTheOldConnectionsLastWord)
{
    expectRoundsInOrder ([&] (const std::string& next) { return client->request (port, next); });
}

// The same when the closing connection's listener call does not return: the request's caller gets
// its reply at once, and its apply is handed on once the pool waits for that call no longer (two
// ticks at most), not before: no caller waits for the connection it replaced.
TEST_P (XTCPKeyOrderReplyBound, ARequestOnAFreshConnectionReturnsAtOnceAndItsApplyWaitsTwoTicksAtMost)
{
    auto* heard = client->listeners();
    ASSERT_NE (heard, nullptr);
    ASSERT_TRUE (waitUntil ([&] { return heard->all() == command (row, 1); }, C_faultWaitMs));
    const auto after = commandOf (row, "after0");
    const auto next = commandOf (row, "next0");
    heard->hangOnCallWith (after);

    ASSERT_TRUE (client->send (port, commandOf (row, "last0")));
    ASSERT_TRUE (waitUntil ([&] { return heard->isHanging() && unit->closedCount() == 1; }, C_faultWaitMs));
    std::atomic<bool> returned { false }, answered { false };
    std::thread caller ([&]
    {
        answered = client->request (port, next);
        returned = true;
    });

    // However the test ends, the caller is let go first: the hanging call returns and the
    // ticks end the wait.
    const struct Joined
    {
        ~Joined()
        {
            heard.release();

            for (int tick = 0; tick < 3 && ! returned; ++tick)
                client.tick();

            caller.join();
        }

        HeardBytes& heard;
        ClientUnderTest& client;
        std::thread& caller;
        std::atomic<bool>& returned;
    } joined { *heard, *client, caller, returned };

    EXPECT_TRUE (waitUntil ([&] { return returned.load(); }, C_faultWaitMs)) << "the caller waited for the old connection";
    EXPECT_TRUE (answered.load()) << "answered on the new connection";
    EXPECT_TRUE (heard->isHanging());
    client->tick();
    client->tick();
    // A wait that must run out: the apply is held while the old connection's call hangs.
    EXPECT_FALSE (waitUntil ([&] { return heard->all().find (next) != std::string::npos; }, 300))
        << "the reply was applied before the old connection's last word";

    client->tick();
    EXPECT_TRUE (waitUntil ([&] { return heard->all().find (next) != std::string::npos; }, C_faultWaitMs))
        << "the third tick ends the wait; the listeners got\n" << heard->all();
    EXPECT_TRUE (heard->isHanging()) << "the old connection's call still hangs";
    heard->release();
    EXPECT_TRUE (waitUntil ([&] { return heard->inCall == 0; }, C_faultWaitMs));
}

// The hanging call of the oldest of two closing connections, once let go, sends a request on the
// key itself (a listener that asks the unit again). The request's new connection follows both;
// the second of them waits for the first, whose own call makes the request: the reply comes back
// at once, not after the ticks that end the waits (it was held up by the connection that waits
// for its own caller).
TEST_P (XTCPKeyOrderReplyBound, ARequestFromTheOldestClosingConnectionsListenerIsNotHeldUpByTheOnesAfterIt)
{
    auto* heard = client->listeners();
    ASSERT_NE (heard, nullptr);
    ASSERT_TRUE (waitUntil ([&] { return heard->all() == command (row, 1); }, C_faultWaitMs));
    std::atomic<bool> returned { false }, answered { false };
    heard->hangOnCallWith (commandOf (row, "after0"));
    heard->afterHang = [&]
    {
        answered = client->request (port, commandOf (row, "next0"));
        returned = true;
    };

    ASSERT_TRUE (client->send (port, commandOf (row, "last0")));
    ASSERT_TRUE (waitUntil ([&] { return heard->isHanging() && unit->closedCount() == 1; }, C_faultWaitMs));
    // A second connection, waiting for the first, is ended by the unit too.
    ASSERT_TRUE (client->send (port, commandOf (row, "last1")));
    ASSERT_TRUE (waitUntil ([&] { return unit->closedCount() == 2; }, C_faultWaitMs));

    heard->release();
    EXPECT_TRUE (waitUntil ([&] { return returned.load(); }, C_faultWaitMs)) << "the request waited for the connections after its caller";

    // However the test went, the ticks end every wait before the test ends.
    for (int tick = 0; tick < 6 && ! returned; ++tick)
        client->tick();

    ASSERT_TRUE (waitUntil ([&] { return returned.load(); }, C_faultWaitMs));
    EXPECT_TRUE (answered.load());
    EXPECT_TRUE (waitUntil ([&] { return heard->all().find (commandOf (row, "after1")) != std::string::npos && heard->inCall == 0; },
                            C_faultWaitMs)) << "the listeners got\n" << heard->all();
}

// A unit whose port no longer answers (a connect waits for its time-out, as for a unit that hangs
// or a cut cable) is not tried again for the 30 ticks, although it had a connection before.
TEST_P (XTCPPeerRestart, AUnitWhoseConnectsGoUnansweredIsNotTriedForThirtyTicks)
{
    unitGoes();
    auto unanswered = std::make_unique<FakeUnansweredPort> (port);
    ASSERT_TRUE (unanswered->isListening());

    EXPECT_FALSE (client->send (port, command (row, 2)));
    EXPECT_EQ (log.count (refusedLine (port)), 1);

    for (int tick = 1; tick < 30; ++tick)
    {
        client->tick();
        EXPECT_FALSE (client->send (port, command (row, 2)));
    }

    EXPECT_EQ (log.count (refusedLine (port)), 1) << "no connect while blocked";

    unanswered.reset();
    unitComesBack();
    client->tick();
    EXPECT_TRUE (client->send (port, command (row, 3)));
    EXPECT_TRUE (waitUntil ([&] { return unit->received() == command (row, 3); }, C_faultWaitMs));
}

// The same when the closing connection's listener call does not return: the new connection's
// answer waits for it two ticks at most, then it is handed on all the same.
TEST_P (XTCPKeyOrderBound, ANewConnectionWaitsForTheOneItReplacedTwoTicksAtMost)
{
    auto* heard = client->listeners();
    ASSERT_NE (heard, nullptr);
    ASSERT_TRUE (waitUntil ([&] { return heard->all() == command (row, 1); }, C_faultWaitMs));
    const auto last = commandOf (row, "last0");
    const auto after = commandOf (row, "after0");
    const auto next = commandOf (row, "next0");
    heard->hangOnCallWith (after);

    ASSERT_TRUE (client->send (port, last));
    ASSERT_TRUE (waitUntil ([&] { return heard->isHanging() && unit->closedCount() == 1; }, C_faultWaitMs));
    const int handled = unit->handledCount();
    ASSERT_TRUE (client->send (port, next));
    ASSERT_TRUE (waitUntil ([&] { return unit->handledCount() > handled; }, C_faultWaitMs)) << "answered on the new connection";

    for (int tick = 0; tick < 3; ++tick)
        client->tick();

    EXPECT_TRUE (waitUntil ([&] { return heard->all().find (next) != std::string::npos; }, C_faultWaitMs))
        << "the listeners got\n" << heard->all();
    EXPECT_TRUE (heard->isHanging()) << "the old connection's call still hangs";
    heard->release();
    EXPECT_TRUE (waitUntil ([&] { return heard->inCall == 0; }, C_faultWaitMs));
}

// Three connections of the key in a row: while the first one's listener call hangs, the second
// (waiting for it) is answered and closed by the unit, and a third replaces it. The second's two
// ticks to hand on what it holds begin only once the first no longer holds it up: what the unit
// sent on it reaches the listeners, before the third's answer.
TEST_P (XTCPKeyOrderBound, AConnectionThatWaitedForTheOneBeforeItStillHandsOnWhatItHeld)
{
    auto* heard = client->listeners();
    ASSERT_NE (heard, nullptr);
    ASSERT_TRUE (waitUntil ([&] { return heard->all() == command (row, 1); }, C_faultWaitMs));
    heard->hangOnCallWith (commandOf (row, "after0"));

    ASSERT_TRUE (client->send (port, commandOf (row, "last0")));
    ASSERT_TRUE (waitUntil ([&] { return heard->isHanging() && unit->closedCount() == 1; }, C_faultWaitMs));
    ASSERT_TRUE (client->send (port, commandOf (row, "last1")));
    ASSERT_TRUE (waitUntil ([&] { return unit->closedCount() == 2; }, C_faultWaitMs)) << "the second connection closed";
    const int handled = unit->handledCount();
    ASSERT_TRUE (client->send (port, commandOf (row, "next1")));
    ASSERT_TRUE (waitUntil ([&] { return unit->handledCount() > handled; }, C_faultWaitMs)) << "answered on the third";

    const auto second = commandOf (row, "last1") + commandOf (row, "after1");
    const auto expected = command (row, 1) + commandOf (row, "last0") + commandOf (row, "after0") + second
                          + commandOf (row, "next1");

    // Two ticks for the first, then the second's own.
    for (int tick = 0; tick < 3; ++tick)
        client->tick();

    EXPECT_TRUE (waitUntil ([&] { return heard->all().find (second) != std::string::npos; }, C_faultWaitMs))
        << "the listeners got\n" << heard->all();
    heard->release();

    for (int tick = 0; tick < 3; ++tick)
        client->tick();

    EXPECT_TRUE (waitUntil ([&] { return heard->inCall == 0 && heard->all().size() >= expected.size(); }, C_faultWaitMs));
    EXPECT_EQ (heard->all(), expected);
}

INSTANTIATE_TEST_SUITE_P (XTCPClientPools, XTCPPeerRestart, ::testing::ValuesIn (C_restartCases), rowName);
INSTANTIATE_TEST_SUITE_P (XTCPClientPools, XTCPAnswerBeforeClose, ::testing::ValuesIn (readingCases()), rowName);
INSTANTIATE_TEST_SUITE_P (XTCPClientPools, XTCPKeyOrderBound, ::testing::ValuesIn (readingCases()), rowName);
INSTANTIATE_TEST_SUITE_P (XTCPClientPools, XTCPClosingPeer, ::testing::Combine (::testing::ValuesIn (C_restartCases),
                                                                              ::testing::ValuesIn (C_closingPeers)),
                          [] (const ::testing::TestParamInfo<std::tuple<RestartCase, ClosingPeer>>& info)
                          {
                              return std::string (std::get<0> (info.param).name) + std::get<1> (info.param).name;
                          });
INSTANTIATE_TEST_SUITE_P (XTCPClientPools, XTCPKeyOrder, ::testing::Combine (::testing::ValuesIn (readingCases()),
                                                                           ::testing::Values (40, 0)),
                          [] (const ::testing::TestParamInfo<std::tuple<RestartCase, int>>& info)
                          {
                              return std::string (std::get<0> (info.param).name) + "Listener" + std::to_string (std::get<1> (info.param)) + "ms";
                          });
INSTANTIATE_TEST_SUITE_P (XTCPClientPools, XTCPKeyOrderReply, ::testing::Combine (::testing::ValuesIn (requestCases()),
                                                                                ::testing::Values (40, 0)),
                          [] (const ::testing::TestParamInfo<std::tuple<RestartCase, int>>& info)
                          {
                              return std::string (std::get<0> (info.param).name) + "Listener" + std::to_string (std::get<1> (info.param)) + "ms";
                          });
INSTANTIATE_TEST_SUITE_P (XTCPClientPools, XTCPKeyOrderReplyBound, ::testing::ValuesIn (requestCases()), rowName);
INSTANTIATE_TEST_SUITE_P (XTCPClientPools, XTCPUnitAway, ::testing::Combine (::testing::ValuesIn (C_restartCases),
                                                                           ::testing::Values (300, 2000)),
                          [] (const ::testing::TestParamInfo<std::tuple<RestartCase, int>>& info)
                          {
                              return std::string (std::get<0> (info.param).name) + "Away" + std::to_string (std::get<1> (info.param)) + "ms";
                          });
