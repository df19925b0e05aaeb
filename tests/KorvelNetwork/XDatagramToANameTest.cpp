// Datagrams to a host name, with the namespace's resolver made silent or slow: every sender of
// the transport waits for the name's lookup no longer than its own short wait and its stop, and a
// name that was found is kept for the sends after it.

#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNameLookup.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPControllerServer.h"
#include "KorvelUtility/XStopToken.h"
#include "support/SilentResolver.h"

#include <memory>
#include <thread>

using namespace korveltest;

// A namespace of its own: the sources of this program share unity batches.
namespace datagramtoaname
{
    // A name that only the resolver could answer (no hosts file has it).
    const String C_silentDatagramName ("silent-datagram-unit.palvet.invalid");

    // One sender of the transport that sends to a name: a pooled client or a server's own socket.
    struct Sender
    {
        virtual ~Sender() = default;
        virtual bool send (const String& address, int port, const std::string& bytes) = 0;
        // The sender's own stop, for a sender that has one.
        virtual void stop() {}
        // Its stop and, at once, its start again.
        virtual void stopAndStart() {}
    };

    struct ClientSender : Sender
    {
        explicit ClientSender (int lookupWaitMs) : client ([lookupWaitMs]
        {
            XUDPClientSettings settings;
            settings.nameLookupWaitMs = lookupWaitMs;
            return settings;
        }())
        {
            client.XstartClient();
        }

        ~ClientSender() override   { client.XstopClient(); }

        bool send (const String& address, int port, const std::string& bytes) override
        {
            String target (address);
            std::string data (bytes);
            return client.XsendMessage (target, port, data.data(), (unsigned int) data.size());
        }

        void stop() override   { client.XstopClient(); }
        void stopAndStart() override
        {
            client.XstopClient();
            client.XstartClient();
        }

        XUDPClient client;
    };

    struct ServerSender : Sender
    {
        explicit ServerSender (int lookupWaitMs)
        {
            XUDPServerSettings settings;
            settings.nameLookupWaitMs = lookupWaitMs;
            bool ok = false;
            server = std::make_unique<XUDPControllerServer> (0, ok, settings);
            EXPECT_TRUE (ok);
        }

        bool send (const String& address, int port, const std::string& bytes) override
        {
            String target (address);
            std::string data (bytes);
            return server->XsendMessage (target, port, 0, data.data(), (unsigned int) data.size());
        }

        std::unique_ptr<XUDPControllerServer> server;
    };

    enum class Ending { timeOut, workStop, senderStop, senderStopAndStart };

    struct Case
    {
        const char* name;
        bool client;
        int lookupWaitMs;
        Ending ending;
        int port;   // each case its own: a send to the same name and port waits for the lookup under way
    };

    const Case cases[] = {
        { "a client's send, its wait", true, 300, Ending::timeOut, 7001 },
        { "a client's send, the stop of its work", true, 60000, Ending::workStop, 7002 },
        { "a client's send, the client's stop", true, 60000, Ending::senderStop, 7003 },
        // The start that follows the stop at once gives the client's later sends a fresh stop:
        // the send that the stop ended stays ended.
        { "a client's send, the client's stop and start again", true, 60000, Ending::senderStopAndStart, 7006 },
        { "a server's send, its wait", false, 300, Ending::timeOut, 7004 },
        { "a server's send, the stop of its work", false, 60000, Ending::workStop, 7005 },
    };

    // The bound past the wait, or past the stop, within which a send ends.
    constexpr double C_slackMs = 2000.0;

    void sendEndsAtItsWaitOrStop (SilentResolver& resolver, const Case& testCase)
    {
        SCOPED_TRACE (testCase.name);
        LogCapture log;
        std::unique_ptr<Sender> sender;
        if (testCase.client)
            sender = std::make_unique<ClientSender> (testCase.lookupWaitMs);
        else
            sender = std::make_unique<ServerSender> (testCase.lookupWaitMs);

        const int queriesBefore = resolver.queries();
        XStopToken token;
        std::atomic<bool> ended { false }, sent { true };
        std::atomic<double> endedAt { 0.0 };
        const auto started = Time::getMillisecondCounterHiRes();
        std::thread sending ([&]
        {
            const XStopToken::XScope scope (token);
            sent = sender->send (C_silentDatagramName, testCase.port, "to a name");
            endedAt = Time::getMillisecondCounterHiRes();
            ended = true;
        });

        const bool asked = waitUntil ([&] { return resolver.queries() > queriesBefore; }, C_faultWaitMs);
        const auto stoppedAt = Time::getMillisecondCounterHiRes();

        if (testCase.ending == Ending::workStop)
            token.XrequestStop();
        else if (testCase.ending == Ending::senderStop)
            sender->stop();
        else if (testCase.ending == Ending::senderStopAndStart)
            sender->stopAndStart();

        EXPECT_TRUE (waitUntil ([&] { return ended.load(); }, C_faultWaitMs + 15000));
        sending.join();

        EXPECT_TRUE (asked) << "the resolver got no query";
        EXPECT_FALSE (sent.load());

        if (testCase.ending == Ending::timeOut)
        {
            EXPECT_LT (endedAt - started, testCase.lookupWaitMs + C_slackMs);
            EXPECT_TRUE (log.contains ("No address of " + C_silentDatagramName.toStdString() + " yet: its lookup is under way. "
                                       "Datagram to " + C_silentDatagramName.toStdString() + ":" + std::to_string (testCase.port)
                                       + " not sent.")) << log.text();
        }
        else
        {
            EXPECT_LT (endedAt - stoppedAt, C_slackMs);
        }

        if (testCase.ending == Ending::senderStopAndStart)
            EXPECT_TRUE (sender->send ("127.0.0.1", testCase.port, "after the start")) << log.text();
    }
}

using namespace datagramtoaname;

// A datagram to a name whose resolver does not answer: the send ends at its own short wait, at
// the stop of the work that sends (XStopToken), and at its client's stop, for the pooled client
// and for a server's own socket alike (each held its thread 10 s, the resolver's own give-up,
// through the framework's lookup on the calling thread). A number asks the resolver nothing. A
// name the resolver answers is looked up once: the sends after it go to the address kept.
TEST (XDatagramToAName, ASendEndsAtItsWaitAndItsStopAndAFoundNameIsKept)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());

    for (const auto& testCase : cases)
        sendEndsAtItsWaitOrStop (resolver, testCase);

    FakeUdpReceiver receiver (0, "127.0.0.1");
    ASSERT_GT (receiver.port(), 0);

    // A number: sent at once, the resolver asked nothing.
    {
        SCOPED_TRACE ("a number");
        ClientSender sender (60000);
        const int queriesBefore = resolver.queries();
        EXPECT_TRUE (sender.send ("127.0.0.1", receiver.port(), "by number"));
        ASSERT_TRUE (receiver.waitForCount (1, C_faultWaitMs));
        EXPECT_EQ (resolver.queries(), queriesBefore);
    }

    // A name answered after a moment, within the send's wait: looked up once for every send.
    {
        SCOPED_TRACE ("a name answered");
        resolver.XanswerAfter (100);
        ClientSender sender (C_faultWaitMs);
        const int queriesBefore = resolver.queries();
        EXPECT_TRUE (sender.send ("kept-datagram-unit.palvet.invalid", receiver.port(), "first"));
        const int queriesOfTheLookup = resolver.queries();
        EXPECT_GT (queriesOfTheLookup, queriesBefore);

        for (const char* bytes : { "second", "third" })
            EXPECT_TRUE (sender.send ("kept-datagram-unit.palvet.invalid", receiver.port(), bytes));

        ASSERT_TRUE (receiver.waitForCount (4, C_faultWaitMs));
        EXPECT_EQ (receiver.datagrams()[1].bytes, "first");
        EXPECT_EQ (receiver.datagrams()[3].bytes, "third");
        EXPECT_EQ (resolver.queries(), queriesOfTheLookup) << "a kept name was looked up again";
        resolver.XanswerAfter (-1);
    }
}

namespace datagramtoaname
{
    // A kept name looked up again, once its kept time is over, meeting each answer the resolver
    // may give then: an address that changed is taken; a lookup that cannot be had leaves the
    // address found before in use (a resolver down for a while cuts no datagrams); a name that no
    // longer exists ends its sends.
    struct RefreshCase
    {
        const char* name;
        SilentResolver::Answer answer;   // of the lookup again
        int receiver;                    // which receiver the sends after it reach; -1: none is sent
        const char* line;                // the line the lookup again gives
    };

    const RefreshCase refreshCases[] = {
        { "the address changed", SilentResolver::Answer::secondLoopback, 1, nullptr },
        { "the lookup cannot be had", SilentResolver::Answer::cannotAnswer, 0,
          " again could not be had. Datagrams to refresh-1.palvet.invalid:" },
        { "the name is gone", SilentResolver::Answer::noSuchName, -1, "The lookup of refresh-2.palvet.invalid found no IPv4 address." },
    };

    // Restores the kept time when the test ends.
    struct KeptTime
    {
        explicit KeptTime (int milliseconds) : before (XNameLookup::XsetKeptMs (milliseconds)) {}
        ~KeptTime()   { XNameLookup::XsetKeptMs (before); }
        const int before;
    };

    // Shows the lines of the level (and those above it) while the test runs.
    struct LevelShown
    {
        explicit LevelShown (XLogLevel level)   { XLogger::C_CurrentLogLevel = jmax (saved, (int) level); }
        ~LevelShown()                           { XLogger::C_CurrentLogLevel = saved; }
        const int saved = XLogger::C_CurrentLogLevel.load();
    };
}

// A kept name is looked up again behind its sends after its kept time, and what that lookup
// finds decides where the sends go next (before, a lookup again that could not be had ended every
// send to the name, each failing with a line, until a later lookup found it again). A name with
// only an IPv6 address fails its sends with a line.
TEST (XDatagramToAName, AKeptNameLookedUpAgainTakesANewAddressKeepsItsOldOneWhileTheResolverFailsAndEndsWhenGone)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());
    resolver.XanswerAfter (0);
    const KeptTime keptTime (200);
    const LevelShown warnings (XLogLevelWarning);

    FakeUdpReceiver first (0, "127.0.0.1");
    ASSERT_GT (first.port(), 0);
    FakeUdpReceiver second (first.port(), "127.0.0.2");
    ASSERT_EQ (second.port(), first.port());
    FakeUdpReceiver* const receivers[] = { &first, &second };

    for (size_t i = 0; i < std::size (refreshCases); ++i)
    {
        const auto& testCase = refreshCases[i];
        SCOPED_TRACE (testCase.name);
        const String name ("refresh-" + String ((int) i) + ".palvet.invalid");
        LogCapture log;
        ClientSender sender (C_faultWaitMs);
        first.clear();
        second.clear();

        resolver.XanswerWith (SilentResolver::Answer::loopback);
        ASSERT_TRUE (sender.send (name, first.port(), "found")) << log.text();
        ASSERT_TRUE (first.waitForCount (1, C_faultWaitMs));

        // Sends go on to the address kept until the lookup again has ended and a send has taken
        // in what it found: the one that reaches the other receiver, or is not sent, or the line.
        resolver.XanswerWith (testCase.answer);
        const int queriesBefore = resolver.queries();
        bool sent = true;
        const bool settled = waitUntil ([&]
        {
            sent = sender.send (name, first.port(), "again");

            if (resolver.queries() == queriesBefore)
                return false;

            if (testCase.receiver == 1)
                return second.count() > 0;

            if (testCase.receiver == -1)
                return ! sent;

            return log.contains (testCase.line);
        }, C_faultWaitMs);

        EXPECT_TRUE (settled) << log.text();
        EXPECT_EQ (sent, testCase.receiver != -1) << log.text();

        if (testCase.line != nullptr)
            EXPECT_TRUE (log.contains (testCase.line)) << log.text();

        // The next send goes where the lookup again decided.
        const bool sentAfter = sender.send (name, first.port(), "after");
        EXPECT_EQ (sentAfter, testCase.receiver != -1) << log.text();

        if (testCase.receiver >= 0)
        {
            auto* const reached = receivers[testCase.receiver];
            EXPECT_TRUE (waitUntil ([&] { const auto got = reached->datagrams(); return ! got.empty() && got.back().bytes == "after"; },
                                    C_faultWaitMs));
        }
    }

    {
        SCOPED_TRACE ("a name with only an IPv6 address");
        LogCapture log;
        ClientSender sender (C_faultWaitMs);
        resolver.XanswerWith (SilentResolver::Answer::onlyIPv6);
        EXPECT_FALSE (sender.send ("only-ipv6.palvet.invalid", first.port(), "to IPv6"));
        EXPECT_TRUE (log.contains ("The lookup of only-ipv6.palvet.invalid found no IPv4 address. Datagram to "
                                   "only-ipv6.palvet.invalid:" + std::to_string (first.port()) + " not sent.")) << log.text();
    }

    resolver.XanswerWith (SilentResolver::Answer::loopback);
    resolver.XanswerAfter (-1);
}

// "localhost" and the names under it are the loopback wherever they are asked: a sender that never
// waits for a lookup (a Lua driver's, a control-logic block's) reaches them with its first send,
// and the resolver is asked nothing (before, the first send to "localhost" of such a sender
// failed while its lookup ran).
TEST (XDatagramToAName, ASenderThatNeverWaitsReachesLocalhostAtOnce)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());
    FakeUdpReceiver receiver (0, "127.0.0.1");
    ASSERT_GT (receiver.port(), 0);
    ClientSender sender (0);
    int count = 0;

    for (const char* name : { "localhost", "LocalHost", "unit.localhost" })
    {
        SCOPED_TRACE (name);
        LogCapture log;
        EXPECT_TRUE (sender.send (name, receiver.port(), name)) << log.text();
        ++count;
        ASSERT_TRUE (receiver.waitForCount (count, C_faultWaitMs));
        EXPECT_EQ (receiver.datagrams().back().bytes, name);
    }

    EXPECT_EQ (resolver.queries(), 0);
}

// A send waits for its name's lookup while 64 other names are asked for: its name leaves the kept
// names meanwhile, and the lookup it waited for still gives its address when it ends (before, the
// send failed with "No address ... yet" although its lookup had found one).
TEST (XDatagramToAName, ASendWhoseNameLeftTheKeptNamesWhileItWaitedTakesWhatItsLookupFound)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());
    resolver.XholdQueries();
    FakeUdpReceiver receiver (0, "127.0.0.1");
    ASSERT_GT (receiver.port(), 0);

    LogCapture log;
    ClientSender waiting (60000);
    std::atomic<bool> ended { false }, sent { false };
    std::thread sending ([&]
    {
        sent = waiting.send ("evicted-unit.palvet.invalid", receiver.port(), "after its lookup");
        ended = true;
    });
    EXPECT_TRUE (waitUntil ([&] { return resolver.queries() > 0; }, C_faultWaitMs));

    {
        ClientSender others (0);

        for (int i = 0; i < (int) XNameLookup::C_maxKeptNames; ++i)
            EXPECT_FALSE (others.send ("other-" + String (i) + ".palvet.invalid", receiver.port(), "other"));
    }

    EXPECT_FALSE (ended.load());
    resolver.XanswerHeld();
    EXPECT_TRUE (waitUntil ([&] { return ended.load(); }, C_faultWaitMs));
    sending.join();
    EXPECT_TRUE (sent.load()) << log.text();
    EXPECT_TRUE (receiver.waitForCount (1, C_faultWaitMs));
    resolver.XanswerAfter (-1);
}

// A kept name due to be looked up again while the lookups at once are all taken by names the
// resolver holds: its sends go on to the address kept, each without an error line (before, each
// such send logged that no lookup could be had, although it was sent).
TEST (XDatagramToAName, ASendToAStaleNameWhileTheLookupsAreFullGoesWithoutAnErrorLine)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());
    resolver.XanswerAfter (0);
    FakeUdpReceiver receiver (0, "127.0.0.1");
    ASSERT_GT (receiver.port(), 0);
    ClientSender sender (C_faultWaitMs);
    const String stale ("stale-unit.palvet.invalid");
    ASSERT_TRUE (sender.send (stale, receiver.port(), "found"));

    resolver.XholdQueries();
    ClientSender others (0);

    for (int i = 0; i < (int) XNameLookup::C_maxLookups; ++i)
        EXPECT_FALSE (others.send ("held-" + String (i) + ".palvet.invalid", receiver.port(), "held"));

    LogCapture log;
    {
        const KeptTime keptTime (0);   // every send finds the name due to be looked up again

        for (const char* bytes : { "stale 1", "stale 2" })
            EXPECT_TRUE (sender.send (stale, receiver.port(), bytes));
    }

    EXPECT_TRUE (receiver.waitForCount (3, C_faultWaitMs));
    EXPECT_EQ (receiver.datagrams().back().bytes, "stale 2");
    EXPECT_FALSE (log.contains ("name lookups are still running")) << log.text();
    resolver.XanswerHeld();
    resolver.XanswerAfter (-1);
}

namespace datagramtoaname
{
    // Sets how long a lookup that found no address is kept, and restores it when the test ends.
    struct FailureTime
    {
        explicit FailureTime (int milliseconds) : before (XNameLookup::XsetFailureKeptMs (milliseconds)) {}
        ~FailureTime()   { XNameLookup::XsetFailureKeptMs (before); }
        const int before;
    };

    const std::string C_noAddressLine (" found no IPv4 address. Datagram to ");
    const std::string C_unansweredLine (" could not be had: the resolver did not answer, or failed. Datagram to ");

    // A lookup that finds no address, for each way the resolver can fail it.
    struct FailureCase
    {
        const char* name;
        int answerAfterMs;               // -1: the resolver never answers
        SilentResolver::Answer answer;
        int firstWaitMs;                 // the first send's wait, past the resolver's own give-up when it is silent
        const std::string& line;         // what each send's line says of the lookup
        const std::string& otherLine;    // what it must not say
    };

    const FailureCase failureCases[] = {
        { "the name does not exist", 0, SilentResolver::Answer::noSuchName, C_faultWaitMs, C_noAddressLine, C_unansweredLine },
        { "the resolver fails at once", 0, SilentResolver::Answer::cannotAnswer, C_faultWaitMs, C_unansweredLine, C_noAddressLine },
        // The resolver's client gives up after its own time-out (two tries of 5 s here).
        { "the resolver is silent", -1, SilentResolver::Answer::loopback, 40000, C_unansweredLine, C_noAddressLine },
    };

    constexpr int C_sendsWithinTheWhile = 20;
}

// A lookup that finds no address is kept for a while: every send to the name meanwhile, from a
// sender that never waits (a driver's) or one that waits, fails at once with its line and asks the
// resolver nothing, and the first send after the while looks the name up again (before, a name
// whose lookup failed fast was looked up again at every other send: one lookup per datagram of a
// script sending to a bad name). The line tells a resolver that said the name has no address from
// one that did not answer or failed (before, each said "found no IPv4 address").
TEST (XDatagramToAName, AFailedLookupIsKeptForAWhileAndItsLineSaysWhetherTheResolverAnswered)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());
    FakeUdpReceiver receiver (0, "127.0.0.1");
    ASSERT_GT (receiver.port(), 0);

    for (size_t i = 0; i < std::size (failureCases); ++i)
    {
        const auto& testCase = failureCases[i];
        SCOPED_TRACE (testCase.name);
        const String name ("failing-" + String ((int) i) + ".palvet.invalid");
        const std::string target = name.toStdString() + ":" + std::to_string (receiver.port());
        const std::string line = "The lookup of " + name.toStdString() + testCase.line + target + " not sent.";
        LogCapture log;
        // Longer than the sends below take on a loaded machine.
        const FailureTime failureTime (120000);
        resolver.XanswerAfter (testCase.answerAfterMs);
        resolver.XanswerWith (testCase.answer);

        ClientSender waiting (testCase.firstWaitMs);
        const int queriesBefore = resolver.queries();
        EXPECT_FALSE (waiting.send (name, receiver.port(), "first"));
        const int queriesOfTheLookup = resolver.queries();
        EXPECT_GT (queriesOfTheLookup, queriesBefore);
        EXPECT_EQ (log.count (line), 1) << log.text();

        ClientSender neverWaits (0);

        for (int sent = 0; sent < C_sendsWithinTheWhile; ++sent)
            EXPECT_FALSE (neverWaits.send (name, receiver.port(), "within the while"));

        const auto startedAt = Time::getMillisecondCounterHiRes();
        EXPECT_FALSE (waiting.send (name, receiver.port(), "within the while, waiting"));
        EXPECT_LT (Time::getMillisecondCounterHiRes() - startedAt, C_slackMs);

        EXPECT_EQ (resolver.queries(), queriesOfTheLookup) << "a send within the while looked the name up";
        EXPECT_EQ (log.count (line), C_sendsWithinTheWhile + 2) << log.text();
        EXPECT_FALSE (log.contains (testCase.otherLine)) << log.text();
        EXPECT_FALSE (log.contains ("its lookup is under way")) << log.text();

        // The while over, the next send looks the name up again, and finds it now.
        resolver.XanswerAfter (0);
        resolver.XanswerWith (SilentResolver::Answer::loopback);
        XNameLookup::XsetFailureKeptMs (0);
        receiver.clear();
        EXPECT_TRUE (waiting.send (name, receiver.port(), "after the while")) << log.text();
        EXPECT_GT (resolver.queries(), queriesOfTheLookup);
        ASSERT_TRUE (receiver.waitForCount (1, C_faultWaitMs));
        EXPECT_EQ (receiver.datagrams().back().bytes, "after the while");
    }

    resolver.XanswerAfter (-1);
}

namespace datagramtoaname
{
    // A server's send that the stop of its work ends: before the send, or while it waits for the
    // name's lookup; from the server's own socket through the call of its kind and the base's.
    struct StoppedSendCase
    {
        const char* name;
        bool baseCall;         // XUDPServer::XsendMessage, else the controller server's own
        bool stopFirst;        // the work is stopped before it sends, else while it waits
        const char* caller;    // the lines' first word
        int port;
    };

    const StoppedSendCase stoppedSendCases[] = {
        { "the controller server's send, stopped before", false, true, "XUDPControllerServer->XsendMessage", 7101 },
        { "the controller server's send, stopped while it waits", false, false, "XUDPControllerServer->XsendMessage", 7102 },
        { "the base server's send, stopped before", true, true, "XUDPServer->XsendMessage", 7103 },
        { "the base server's send, stopped while it waits", true, false, "XUDPServer->XsendMessage", 7104 },
    };
}

// A datagram that the stop of its work kept from being sent is no fault: the server logs one info
// line that says so, and no error (before, each such send logged two error lines, that writing
// the datagram failed with error 0 and that sending to the port failed).
TEST (XDatagramToAName, AServersSendThatTheStopOfItsWorkEndedLogsNoError)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());
    const LevelShown info (XLogLevelInfo);

    // A name of each case's own in every run of the test: a lookup of an earlier run that has
    // ended is kept, and its failure would end the send before its stop does.
    static int runs = 0;
    ++runs;

    for (const auto& testCase : stoppedSendCases)
    {
        SCOPED_TRACE (testCase.name);
        const String name ("stopped-" + String (runs) + "-" + String (testCase.port) + ".palvet.invalid");
        LogCapture log;
        ServerSender sender (60000);
        XStopToken token;

        if (testCase.stopFirst)
            token.XrequestStop();

        const int queriesBefore = resolver.queries();
        std::atomic<bool> ended { false }, sent { true };
        std::thread sending ([&]
        {
            const XStopToken::XScope scope (token);
            String target (name);
            std::string data ("stopped");

            if (testCase.baseCall)
                sent = sender.server->XUDPServer::XsendMessage (target, testCase.port, data.data(), (unsigned int) data.size());
            else
                sent = sender.server->XsendMessage (target, testCase.port, 0, data.data(), (unsigned int) data.size());

            ended = true;
        });

        if (! testCase.stopFirst)
        {
            EXPECT_TRUE (waitUntil ([&] { return resolver.queries() > queriesBefore; }, C_faultWaitMs));
            token.XrequestStop();
        }

        EXPECT_TRUE (waitUntil ([&] { return ended.load(); }, C_faultWaitMs));
        sending.join();
        EXPECT_FALSE (sent.load());

        const std::string target = name.toStdString() + ":" + std::to_string (testCase.port);
        EXPECT_EQ (log.count (std::string ("*INFO   * ") + testCase.caller + ": Stopped. Datagram to " + target + " not sent."), 1)
            << log.text();
        EXPECT_FALSE (log.contains ("*ERROR  *")) << log.text();
    }
}

// Names whose lookups fail, more of them than the kept names hold, asked for between the sends to
// a name that was found: the found name stays kept, and a sender that never waits reaches it at
// every send without a lookup (before, every round of failing names pushed it out of the kept
// names, and the next send to it failed while it was looked up again).
TEST (XDatagramToAName, FailingNamesPastTheBoundLeaveAFoundNameKept)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());
    resolver.XanswerAfter (0);
    resolver.XanswerWith (SilentResolver::Answer::loopback);
    FakeUdpReceiver receiver (0, "127.0.0.1");
    ASSERT_GT (receiver.port(), 0);
    const FailureTime failureTime (120000);

    // Names of each run's own: the kept names outlive a run of the test.
    static int runs = 0;
    ++runs;
    const String found ("found-" + String (runs) + ".palvet.invalid");
    LogCapture log;
    ClientSender waiting (C_faultWaitMs);
    ClientSender neverWaits (0);
    ASSERT_TRUE (waiting.send (found, receiver.port(), "found")) << log.text();
    ASSERT_TRUE (receiver.waitForCount (1, C_faultWaitMs));

    resolver.XanswerWith (SilentResolver::Answer::noSuchName);
    int count = 1;

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));

        for (int i = 0; i < (int) XNameLookup::C_maxKeptNames + 8; ++i)
            EXPECT_FALSE (waiting.send ("failing-" + String (runs) + "-" + String (round) + "-" + String (i) + ".palvet.invalid",
                                        receiver.port(), "failing"));

        const int queriesBefore = resolver.queries();
        EXPECT_TRUE (neverWaits.send (found, receiver.port(), "kept")) << log.text();
        ASSERT_TRUE (receiver.waitForCount (++count, C_faultWaitMs));
        EXPECT_EQ (receiver.datagrams().back().bytes, "kept");
        EXPECT_EQ (resolver.queries(), queriesBefore) << "the found name was looked up again";
    }

    resolver.XanswerWith (SilentResolver::Answer::loopback);
    resolver.XanswerAfter (-1);
}

namespace datagramtoaname
{
    // Who takes in what a name's lookup found, some while after it ended.
    struct LateAskerCase
    {
        const char* name;
        bool receiver;   // a receiver comparing senders with the name's address, else a sender that never waits
    };

    const LateAskerCase lateAskerCases[] = {
        { "a receiver", true },
        { "a sender that never waits", false },
    };
}

// A failure is kept for its while from the time the resolver gave it, not from the time someone
// first asked for the name after it: a receiving block, or a driver that never waits, that asks
// first once the while is over looks the name up again at once (before, the while began at that
// ask, and the name, found meanwhile, was refused for a whole while more).
TEST (XDatagramToAName, AFailuresWhileCountsFromItsLookupNotFromTheFirstAskAfterIt)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());
    resolver.XanswerAfter (0);
    FakeUdpReceiver receiver (0, "127.0.0.1");
    ASSERT_GT (receiver.port(), 0);
    static int runs = 0;
    ++runs;

    for (const auto& testCase : lateAskerCases)
    {
        SCOPED_TRACE (testCase.name);
        const String name ("late-" + String (runs) + "-" + String (testCase.receiver ? "r" : "s") + ".palvet.invalid");
        LogCapture log;
        const FailureTime failureTime (120000);
        ClientSender neverWaits (0);
        resolver.XanswerWith (SilentResolver::Answer::noSuchName);

        // The name's lookup begins, as when a block is set, and ends: the name does not exist (a
        // lookup of the same name waits for the one under way, or runs after it).
        XNameLookup::XbeginKeeping (name, receiver.port(), "the test");
        EXPECT_TRUE (XNameLookup::XlookUp (name, receiver.port(), C_faultWaitMs, "the test", "the test's wait").empty());
        const auto endedBy = Time::getMillisecondCounterHiRes();

        // The name exists now; the failure's while is over before anyone asks for it.
        resolver.XanswerWith (SilentResolver::Answer::loopback);
        XNameLookup::XsetFailureKeptMs (200);
        EXPECT_TRUE (waitUntil ([&] { return Time::getMillisecondCounterHiRes() > endedBy + 300; }, C_faultWaitMs));

        const auto ask = [&]
        {
            String number;

            if (testCase.receiver)
                return XNameLookup::XgetKeptAddress (name, receiver.port(), "the test", number) && number == "127.0.0.1";

            return neverWaits.send (name, receiver.port(), "late");
        };

        EXPECT_FALSE (ask());
        // From here on a failure is kept for longer than the test runs: only a lookup begun by the
        // ask above finds the name.
        XNameLookup::XsetFailureKeptMs (120000);
        EXPECT_TRUE (waitUntil (ask, C_faultWaitMs)) << log.text();
    }

    resolver.XanswerAfter (-1);
}

namespace datagramtoaname
{
    // A send that the socket refuses (no route to the address: nothing leaves the namespace) from
    // work that is stopped: by the pooled client, whose connection is inactivated for it, or from a
    // server's own socket.
    struct RefusedSendCase
    {
        const char* name;
        bool client;
        const char* errorLine;   // the error it logs
    };

    const RefusedSendCase refusedSendCases[] = {
        { "a client's send", true, "XUDPClientConnection->XsendMessage: Error sending to UDP port 192.0.2.77:7201" },
        { "a server's send", false, "XUDPControllerServer->XsendMessage: Error writing UDP message to 192.0.2.77:7201 : error=-1" },
    };
}

// A datagram that the socket refused is a fault of the send, also when the work that sent it has
// been stopped: it logs its error and the client's connection is inactivated (before, the stop
// was blamed: one info line that the stop kept it from being sent, and the connection stayed).
TEST (XDatagramToAName, ASendTheSocketRefusedFromStoppedWorkStillLogsItsError)
{
    const LevelShown info (XLogLevelInfo);

    for (const auto& testCase : refusedSendCases)
    {
        SCOPED_TRACE (testCase.name);
        LogCapture log;
        std::unique_ptr<Sender> sender;
        if (testCase.client)
            sender = std::make_unique<ClientSender> (0);
        else
            sender = std::make_unique<ServerSender> (0);

        XStopToken token;
        token.XrequestStop();
        bool sent = true;
        std::thread sending ([&]
        {
            const XStopToken::XScope scope (token);
            sent = sender->send ("192.0.2.77", 7201, "refused");
        });
        sending.join();

        EXPECT_FALSE (sent);
        EXPECT_TRUE (log.contains (testCase.errorLine)) << log.text();
        EXPECT_FALSE (log.contains ("Stopped. Datagram to 192.0.2.77:7201 not sent.")) << log.text();
    }
}
