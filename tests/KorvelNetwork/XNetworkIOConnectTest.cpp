#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XStopToken.h"
#include "support/FakePeers.h"
#include "support/SilentResolver.h"
#include "support/TestWaits.h"
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
    const String localhost ("127.0.0.1");

    using Connect = std::function<bool (StreamingSocket&, int port)>;

    struct Way { const char* name; Connect connect; };

    const Way ways[] = {
        { "the framework's own connect", [] (StreamingSocket& socket, int port) { return socket.connect (localhost, port, 1000); } },
        { "the transport's connect", [] (StreamingSocket& socket, int port) { return XNetworkIO::Xconnect (socket, localhost, port, 1000); } },
    };

    int option (int handle, int level, int name)
    {
        int value = -1;
        socklen_t size = sizeof (value);
        return ::getsockopt (handle, level, name, &value, &size) == 0 ? value : -1;
    }

    // What a connected stream socket shows of itself and of its handle.
    struct Shown
    {
        bool connected = false;
        String host;
        int port = 0;
        bool handleOpen = false;
        int receiveBuffer = -1, sendBuffer = -1, noDelay = -1;
        bool blocking = false, closeOnExec = false;
    };

    Shown show (const StreamingSocket& socket)
    {
        Shown shown;
        const int handle = socket.getRawSocketHandle();
        shown.connected = socket.isConnected();
        shown.host = socket.getHostName();
        shown.port = socket.getPort();
        shown.handleOpen = handle >= 0 && ::fcntl (handle, F_GETFD) != -1;

        if (shown.handleOpen)
        {
            shown.receiveBuffer = option (handle, SOL_SOCKET, SO_RCVBUF);
            shown.sendBuffer = option (handle, SOL_SOCKET, SO_SNDBUF);
            shown.noDelay = option (handle, IPPROTO_TCP, TCP_NODELAY);
            shown.blocking = (::fcntl (handle, F_GETFL) & O_NONBLOCK) == 0;
        }

        return shown;
    }

    // The peer's side of one connection reads what came, and an end (0) once the socket closed.
    bool peerSeesEnd (StreamingSocket& peer)
    {
        char byte = 0;
        return peer.waitUntilReady (true, korveltest::C_faultWaitMs) == 1 && peer.read (&byte, 1, false) == 0;
    }
}

// A socket that the transport connected is one as the framework connects it: every field and
// option the framework sets, the same reads, writes, waits and closes; a failed connect leaves
// it closed, and a connect of a connected socket ends the old connection first.
TEST (XNetworkIOConnect, ASocketConnectedByTheTransportIsOneAsTheFrameworkConnectsIt)
{
    StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (0, localhost));
    const int port = listener.getBoundPort();
    ASSERT_GT (port, 0);

    Shown framework;

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        auto socket = std::make_unique<StreamingSocket>();
        ASSERT_TRUE (way.connect (*socket, port));
        std::unique_ptr<StreamingSocket> peer (listener.waitForNextConnection());
        ASSERT_NE (peer, nullptr);

        const auto shown = show (*socket);
        EXPECT_TRUE (shown.connected);
        EXPECT_EQ (shown.host, localhost);
        EXPECT_EQ (shown.port, port);
        EXPECT_TRUE (shown.handleOpen);
        EXPECT_TRUE (shown.blocking);
        EXPECT_EQ (shown.noDelay, 1);
        EXPECT_TRUE (socket->isLocal());

        if (&way == &ways[0])
        {
            framework = shown;
        }
        else
        {
            EXPECT_EQ (shown.receiveBuffer, framework.receiveBuffer);
            EXPECT_EQ (shown.sendBuffer, framework.sendBuffer);
        }

        // Both ways across, blocking reads and waits as the framework's.
        const char out[] = "ping", back[] = "pong";
        char in[4] {};
        EXPECT_EQ (socket->write (out, 4), 4);
        EXPECT_EQ (peer->read (in, 4, true), 4);
        EXPECT_EQ (std::string (in, 4), "ping");
        EXPECT_EQ (peer->write (back, 4), 4);
        EXPECT_EQ (socket->waitUntilReady (true, korveltest::C_faultWaitMs), 1);
        EXPECT_EQ (socket->read (in, 4, true), 4);
        EXPECT_EQ (std::string (in, 4), "pong");

        // A second connect ends the first connection and makes a new one.
        ASSERT_TRUE (way.connect (*socket, port));
        EXPECT_TRUE (peerSeesEnd (*peer));
        peer.reset (listener.waitForNextConnection());
        ASSERT_NE (peer, nullptr);
        EXPECT_TRUE (socket->isConnected());

        // Closed twice, then used: nothing goes, nothing is read, and the peer sees the end.
        socket->close();
        socket->close();
        const auto closed = show (*socket);
        EXPECT_FALSE (closed.connected);
        EXPECT_EQ (socket->getRawSocketHandle(), -1);
        EXPECT_EQ (closed.port, 0);
        EXPECT_TRUE (closed.host.isEmpty());
        EXPECT_EQ (socket->write (out, 4), -1);
        EXPECT_EQ (socket->read (in, 4, false), -1);
        EXPECT_EQ (socket->waitUntilReady (true, 0), -1);
        EXPECT_TRUE (peerSeesEnd (*peer));

        // Connected again, then deleted: the deletion closes the connection.
        ASSERT_TRUE (way.connect (*socket, port));
        peer.reset (listener.waitForNextConnection());
        ASSERT_NE (peer, nullptr);
        socket.reset();
        EXPECT_TRUE (peerSeesEnd (*peer));
    }

    // A port where nothing listens: refused, the socket left closed as it was.
    StreamingSocket spare;
    ASSERT_TRUE (spare.createListener (0, localhost));
    const int refusingPort = spare.getBoundPort();
    spare.close();

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        StreamingSocket socket;
        EXPECT_FALSE (way.connect (socket, refusingPort));
        EXPECT_FALSE (socket.isConnected());
        EXPECT_EQ (socket.getRawSocketHandle(), -1);
        EXPECT_EQ (socket.write ("x", 1), -1);
    }
}

namespace
{
    using korveltest::SilentResolver;

    // A name that only the resolver could answer (no hosts file has it).
    const String C_unansweredName ("silent-unit.palvet.invalid");
}

namespace
{
    // More names at once than lookups may run at once, with a resolver that answers each after a
    // moment: every one is looked up and connected within its time-out, as a connect past the
    // bound waits for a lookup to end (it failed at once, which the pool took for a refusal).
    void connectMoreNamesThanTheBound (SilentResolver& resolver)
    {
        constexpr int C_names = 24;
        resolver.XanswerAfter (200);
        StreamingSocket listener;
        ASSERT_TRUE (listener.createListener (0, localhost));
        const int port = listener.getBoundPort();
        std::atomic<int> connected { 0 }, ended { 0 };
        std::vector<std::thread> connecting;

        for (int index = 0; index < C_names; ++index)
            connecting.emplace_back ([&, index]
            {
                StreamingSocket socket;

                if (XNetworkIO::Xconnect (socket, "unit-" + String (index) + ".palvet.invalid", port, korveltest::C_faultWaitMs))
                    ++connected;

                ++ended;
            });

        // Accepted as they come, so that no connect waits for the listener's backlog.
        std::vector<std::unique_ptr<StreamingSocket>> accepted;
        korveltest::waitUntil ([&]
        {
            if (listener.waitUntilReady (true, 5) == 1)
                accepted.emplace_back (listener.waitForNextConnection());

            return ended == C_names;
        }, korveltest::C_faultWaitMs + 5000);

        for (auto& thread : connecting)
            thread.join();

        EXPECT_EQ (connected.load(), C_names);
        resolver.XanswerAfter (-1);
    }

    // Past the bound, with lookups that never end: the wait for room ends at the connect's
    // time-out and at its stop.
    void connectPastTheBoundOfUnansweredLookups (SilentResolver& resolver)
    {
        constexpr int C_bound = 16;
        const int queriesBefore = resolver.queries();

        // Every place taken by a lookup that the resolver leaves unanswered.
        XStopToken holding;
        std::vector<std::thread> holders;

        for (int index = 0; index < C_bound; ++index)
            holders.emplace_back ([&, index]
            {
                const XStopToken::XScope scope (holding);
                StreamingSocket socket;
                XNetworkIO::Xconnect (socket, "held-" + String (index) + ".palvet.invalid", 80, 60000);
            });

        ASSERT_TRUE (korveltest::waitUntil ([&] { return resolver.queries() >= queriesBefore + C_bound; }, korveltest::C_faultWaitMs));

        struct Case { const char* name; int timeoutMs; bool stopped; double boundMs; };
        const Case cases[] = {
            { "the time-out", 300, false, 300.0 + 2000.0 },
            { "the stop", 60000, true, 2000.0 },
        };

        for (const auto& testCase : cases)
        {
            SCOPED_TRACE (testCase.name);
            XStopToken token;
            std::atomic<bool> ended { false }, connected { true };
            std::atomic<double> endedAt { 0.0 };
            const auto started = Time::getMillisecondCounterHiRes();
            std::thread connecting ([&]
            {
                const XStopToken::XScope scope (token);
                StreamingSocket socket;
                connected = XNetworkIO::Xconnect (socket, "past-the-bound.palvet.invalid", 80, testCase.timeoutMs);
                endedAt = Time::getMillisecondCounterHiRes();
                ended = true;
            });

            if (testCase.stopped)
            {
                // Waiting for room, not ended by anything but its stop.
                EXPECT_FALSE (korveltest::waitUntil ([&] { return ended.load(); }, 300));
                token.XrequestStop();
            }

            const auto stoppedAt = Time::getMillisecondCounterHiRes();
            EXPECT_TRUE (korveltest::waitUntil ([&] { return ended.load(); }, korveltest::C_faultWaitMs));
            connecting.join();
            EXPECT_FALSE (connected.load());
            EXPECT_LT (endedAt - (testCase.stopped ? stoppedAt : started), testCase.boundMs);
        }

        holding.XrequestStop();

        for (auto& thread : holders)
            thread.join();
    }
}

// A connect to a name whose resolver does not answer ends at the connect's time-out, and the
// connect of stopped work (XStopToken) at its stop, whatever the resolver still waits for (it
// gave up after its own seconds: the connect returned 10 s after a stop, with a time-out of 3 s).
// An address given as a number asks the resolver nothing. More connects at once than lookups may
// run wait for room, within the same time-out and until the same stop.
TEST (XNetworkIOConnect, ALookupEndsAtTheConnectsTimeOutAndAtItsStop)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());

    // Before any lookup is left unanswered.
    {
        SCOPED_TRACE ("more names than the bound");
        connectMoreNamesThanTheBound (resolver);
    }

    // Each case its own port: a connect to the same name and port waits for the lookup under way.
    struct Case { const char* name; int port; int timeoutMs; bool stopped; double boundMs; };
    const Case cases[] = {
        { "the time-out", 80, 300, false, 300.0 + 2000.0 },
        { "the stop", 81, 60000, true, 2000.0 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        const int queriesBefore = resolver.queries();
        XStopToken token;
        std::atomic<bool> ended { false }, connected { true };
        std::atomic<double> endedAt { 0.0 };
        std::thread connecting ([&]
        {
            const XStopToken::XScope scope (token);
            StreamingSocket socket;
            connected = XNetworkIO::Xconnect (socket, C_unansweredName, testCase.port, testCase.timeoutMs);
            endedAt = Time::getMillisecondCounterHiRes();
            ended = true;
        });

        const auto started = Time::getMillisecondCounterHiRes();
        const bool asked = korveltest::waitUntil ([&] { return resolver.queries() > queriesBefore; }, korveltest::C_faultWaitMs);
        const auto stoppedAt = Time::getMillisecondCounterHiRes();

        if (testCase.stopped)
            token.XrequestStop();

        EXPECT_TRUE (korveltest::waitUntil ([&] { return ended.load(); }, korveltest::C_faultWaitMs + 15000));
        connecting.join();

        EXPECT_TRUE (asked) << "the resolver got no query";
        EXPECT_FALSE (connected.load());
        EXPECT_LT (endedAt - (testCase.stopped ? stoppedAt : started), testCase.boundMs);
    }

    // A number: connected at once, and the resolver asked nothing.
    StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (0, localhost));
    const int queriesBefore = resolver.queries();
    StreamingSocket socket;
    EXPECT_TRUE (XNetworkIO::Xconnect (socket, localhost, listener.getBoundPort(), 1000));
    EXPECT_EQ (resolver.queries(), queriesBefore);

    SCOPED_TRACE ("past the bound, unanswered");
    connectPastTheBoundOfUnansweredLookups (resolver);
}

namespace
{
    // For a process of its own: becomes a plain user that may start no thread and connects twice
    // to a name. Ends the process with 0 when both connects failed at once, else with a code of
    // what went otherwise.
    [[noreturn]] void connectToANameWithNoThreadToStart()
    {
        constexpr uid_t C_plainUser = 65534;
        const rlimit bound { 1, 1 };

        if (::setrlimit (RLIMIT_NPROC, &bound) != 0
            || ::setresgid (C_plainUser, C_plainUser, C_plainUser) != 0 || ::setresuid (C_plainUser, C_plainUser, C_plainUser) != 0)
            ::_exit (2);

        try
        {
            std::thread ([] {}).join();
            ::_exit (3);   // the limit does not bite: nothing would be shown
        }
        catch (const std::system_error&)
        {
        }

        const auto started = Time::getMillisecondCounterHiRes();

        for (int round = 0; round < 2; ++round)
        {
            StreamingSocket socket;
            if (XNetworkIO::Xconnect (socket, "no-lookup.palvet.invalid", 80, 5000))
                ::_exit (4);
        }

        ::_exit (Time::getMillisecondCounterHiRes() - started < 2000.0 ? 0 : 5);
    }
}

// Where no thread can be started to look a name up, the connect to it fails at once, and so does
// the next one to the same name: neither waits for a lookup that nobody runs (the thread's
// failure escaped the connect before). A fresh process runs it as a plain user whose processes
// may not grow (root is not held to that limit), with no lookup left running by earlier tests.
TEST (XNetworkIOConnect, AConnectWhoseLookupCannotStartFailsAtOnce)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run the child as a user held to a process limit";

    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (connectToANameWithNoThreadToStart(), ::testing::ExitedWithCode (0),
                 "no thread could be started to look up no-lookup.palvet.invalid");
}
