// How the connections of the TCP pools are shared and replaced, measured against fake devices on
// the loopback: the connection's send lock against a holder that takes it again at once, stoppable
// sends on an asynchronous Taldor connection whose thread reads a device that pushes, commands
// that meet on one device, and devices that close their connections (a greeting on some of them,
// a connection dropped every 15 ms, a unit back for a moment, a quick device, a peer that greets,
// reads one command and closes unanswered), and one caller's commands to a generic-protocol
// device in a row. Each benchmark is one run whose counters are the figures; the stoppable take's
// own baseline is the plain take beside it. Run inside the test namespace:
//   scripts/netns-run scripts/with-xvfb build/benchmarks/korvel_benchmarks --benchmark_filter=TCPPool
// Every client call runs on a thread of its own, never on the message thread, as in the program.

#include "KorvelJuceHeader.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPGenericClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelUtility/XStopToken.h"
#include "support/FakeTaldorPeers.h"
#include "support/Every.h"
#include "support/StopAfter.h"

#if __has_include("KorvelUtility/XTicketLock.h")
 #include "KorvelUtility/XTicketLock.h"
 using XMeasuredSendLock = XTicketLock;
#else
 using XMeasuredSendLock = CriticalSection;
#endif

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    double msSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    const String C_localhost ("127.0.0.1");

    // Runs the work on a thread of its own and waits for it.
    void offMessageThread (const std::function<void()>& work)
    {
        std::thread (work).join();
    }

    using korveltest::Every;
    using korveltest::StopAfter;

    bool readable (int fd, int waitMs)
    {
        pollfd descriptor { fd, POLLIN, 0 };
        return ::poll (&descriptor, 1, waitMs) > 0;
    }

    // A device on a loopback port: each connection it accepts is served on a thread of its own
    // by `serve` (fd, the connection's number from 0, the device); the device closes every
    // connection and its port as it goes.
    class Device
    {
    public:
        using Serve = std::function<void (int fd, int index, Device& device)>;

        // greeting, when given, is sent on each connection as it is accepted, before its serve
        // begins (a device that greets at once).
        explicit Device (Serve serveConnection, int port = 0, std::string greetingAtAccept = {})
            : serve (std::move (serveConnection)),
              greeting (std::move (greetingAtAccept))
        {
            listenFd = ::socket (AF_INET, SOCK_STREAM, 0);
            const int on = 1;
            ::setsockopt (listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on));
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons ((uint16_t) port);
            address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            socklen_t size = sizeof (address);

            if (::bind (listenFd, (sockaddr*) &address, size) != 0 || ::listen (listenFd, 64) != 0)
            {
                ::close (listenFd);
                listenFd = -1;
                return;
            }

            ::getsockname (listenFd, (sockaddr*) &address, &size);
            boundPort = ntohs (address.sin_port);
            acceptThread = std::thread ([this] { acceptLoop(); });
        }

        ~Device()
        {
            stopping = true;
            {
                const std::lock_guard<std::mutex> guard (lock);

                for (int fd : open)
                    ::shutdown (fd, SHUT_RDWR);
            }

            if (acceptThread.joinable())
                acceptThread.join();

            for (auto& worker : workers)
                worker.join();

            if (listenFd >= 0)
                ::close (listenFd);
        }

        int port() const                { return boundPort; }
        bool isStopping() const         { return stopping; }
        int accepted() const            { return acceptedCount; }
        int closed() const              { return closedCount; }
        long receivedBytes() const      { return received; }
        void noteReceived (long count)  { received += count; }

        // Reads what comes, up to waitMs: the bytes, 0 when nothing came, -1 when the peer closed.
        long readSome (int fd, char* buffer, size_t capacity, int waitMs)
        {
            if (! readable (fd, waitMs))
                return 0;

            const auto count = ::recv (fd, buffer, capacity, 0);

            if (count > 0)
                noteReceived (count);

            return count > 0 ? (long) count : -1;
        }

        static bool sendAll (int fd, const std::string& bytes)
        {
            size_t sent = 0;

            while (sent < bytes.size())
            {
                const auto count = ::send (fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);

                if (count <= 0)
                    return false;

                sent += (size_t) count;
            }

            return true;
        }

    private:
        void acceptLoop()
        {
            while (! stopping)
            {
                if (! readable (listenFd, 5))
                    continue;

                const int fd = ::accept (listenFd, nullptr, nullptr);

                if (fd < 0)
                    continue;

                const int on = 1;
                ::setsockopt (fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
                const int index = acceptedCount++;

                if (! greeting.empty())
                    sendAll (fd, greeting);

                const std::lock_guard<std::mutex> guard (lock);
                open.push_back (fd);
                workers.emplace_back ([this, fd, index]
                {
                    serve (fd, index, *this);
                    const std::lock_guard<std::mutex> closing (lock);
                    open.erase (std::remove (open.begin(), open.end(), fd), open.end());
                    ::close (fd);
                    ++closedCount;
                });
            }
        }

        Serve serve;
        const std::string greeting;
        int listenFd = -1;
        int boundPort = 0;
        std::atomic<bool> stopping { false };
        std::atomic<int> acceptedCount { 0 };
        std::atomic<int> closedCount { 0 };
        std::atomic<long> received { 0 };
        std::mutex lock;
        std::vector<int> open;
        std::thread acceptThread;
        std::vector<std::thread> workers;
    };

    // Reads and drops everything until the connection or the device ends.
    void swallow (int fd, int, Device& device)
    {
        char buffer[65536];

        while (! device.isStopping() && device.readSome (fd, buffer, sizeof (buffer), 5) >= 0)
        {
        }
    }

    // Answers every line (up to its CR) with the line.
    void echoLines (int fd, int, Device& device)
    {
        char buffer[65536];
        std::string pending;

        while (! device.isStopping())
        {
            const auto count = device.readSome (fd, buffer, sizeof (buffer), 5);

            if (count < 0)
                return;

            pending.append (buffer, (size_t) count);

            for (auto end = pending.find ('\r'); end != std::string::npos; end = pending.find ('\r'))
            {
                Device::sendAll (fd, pending.substr (0, end + 1));
                pending.erase (0, end + 1);
            }
        }
    }

    // Reads one command (whatever comes first), then does `then` with the connection.
    void afterOneCommand (int fd, Device& device, const std::function<void()>& then)
    {
        char buffer[4096];

        while (! device.isStopping())
        {
            const auto count = device.readSome (fd, buffer, sizeof (buffer), 5);

            if (count < 0)
                return;

            if (count > 0)
            {
                then();
                return;
            }
        }
    }

    // A pause that sleeps for short times too (the pushes of a busy device).
    void pauseMicroseconds (int microseconds)
    {
        std::this_thread::sleep_for (std::chrono::microseconds (microseconds));
    }

    int medianOf (std::vector<double>& values, double& median)
    {
        std::sort (values.begin(), values.end());
        median = values.empty() ? 0.0 : values[values.size() / 2];
        return (int) values.size();
    }

    double meanOf (const std::vector<double>& values)
    {
        double mean = 0.0;
        for (auto value : values)
            mean += value / (double) values.size();
        return mean;
    }

    // The generic protocol of the line devices (echoLines): messages end at a CR.
    void describeLines (XGenericProtocolDescription& description)
    {
        XmlElement element ("DEFINITION");
        element.setAttribute ("FRAME_TYPE", "2");
        element.setAttribute ("STOP_BYTES", "0d");
        description.XloadXML (&element);
    }

    // One command to a line device through the generic client: a send with reply, answered.
    bool genericCommand (XTCPGenericClient& client, const XGenericProtocolDescription& description, int port)
    {
        String target (C_localhost);
        std::string data ("level 12\r");
        char reply[64] = {};
        return client.XsendMessageAndGetReply (target, port, &description, false, data.data(), (unsigned int) data.size(),
                                               reply, sizeof (reply)) > 0;
    }
}

//==============================================================================
// One stoppable taker against a holder that keeps the lock for holdMs and takes it again at
// once: of 30 takes, how many are not got within 3 s (the taker's stop then gives up), and the
// longest wait of those got. With stoppable 0 the taker takes it plainly (no stop), the baseline.
static void BM_TCPPoolStoppableTakeAgainstARetakingHolder (benchmark::State& state)
{
    const int holdMs = (int) state.range (0);
    const bool stoppable = state.range (1) != 0;
    constexpr int C_takes = 30;
    constexpr int C_giveUpMs = 3000;

    for (auto _ : state)
    {
        XMeasuredSendLock lock;
        std::atomic<bool> ending { false }, holding { false };
        std::thread holder ([&]
        {
            while (! ending)
            {
                const XMeasuredSendLock::ScopedLockType guard (lock);
                holding = true;
                std::this_thread::sleep_for (std::chrono::milliseconds (holdMs));
            }
        });

        while (! holding)
            std::this_thread::yield();

        int notGot = 0;
        double longest = 0.0;

        offMessageThread ([&]
        {
            for (int take = 0; take < C_takes; ++take)
            {
                XStopToken token;
                const StopAfter giveUp (token, C_giveUpMs);
                const auto started = Clock::now();
                bool got = true;

                if (stoppable)
                {
                    const XStopToken::XScope scope (token);
                    const XStopToken::XLockUnlessStopped guard (lock);
                    got = guard.isHeld();
                }
                else
                {
                    const XMeasuredSendLock::ScopedLockType guard (lock);
                }

                if (got)
                    longest = std::max (longest, msSince (started));
                else
                    ++notGot;
            }
        });

        ending = true;
        holder.join();
        state.counters["notGotOf30"] = notGot;
        state.counters["longestMs"] = longest;
    }
}
BENCHMARK (BM_TCPPoolStoppableTakeAgainstARetakingHolder)
    ->ArgNames ({ "holdMs", "stoppable" })
    ->Args ({ 1, 1 })->Args ({ 20, 1 })->Args ({ 1, 0 })->Args ({ 20, 0 })
    ->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);

//==============================================================================
// The update client's kind of connection: asynchronous, its thread reading a device that pushes
// a message every pushUs microseconds. Twenty sends one after the other from a thread with a stop
// scope (a proxy's queued subscription), each given up by its stop at 3 s: how many were still
// waiting then, and the longest send. With senders 32, that many send at once (each once), given
// up at 1 s, in 13 rounds: the rounds in which none got through, and all sends not got through.
// With stoppable 0 the same sends run without a scope, the baseline.
static void BM_TCPPoolStoppableSendsOnAReadingTaldorConnection (benchmark::State& state)
{
    const int pushUs = (int) state.range (0);
    const bool stoppable = state.range (1) != 0;
    const int senders = (int) state.range (2);
    const std::string push = korveltest::TaldorWire::frame ("Set", { { "/DSP/1/2/3/4", "1" } });
    const std::string subscribe = korveltest::TaldorWire::frame ("Subscribe", { { "/DSP/1/2/3/5", "" } });

    for (auto _ : state)
    {
        Device device ([&] (int fd, int, Device& self)
        {
            std::thread pusher ([&]
            {
                while (! self.isStopping() && Device::sendAll (fd, push))
                    pauseMicroseconds (pushUs);
            });

            swallow (fd, 0, self);
            pusher.join();
        });

        XTCPTaldorClient client;
        client.XstartClient (true, nullptr, 0);
        int waitingAtGiveUp = 0, roundsAllHeld = 0, sent = 0;
        double longest = 0.0;

        offMessageThread ([&]
        {
            // The connection is open and read before the sends under test.
            client.XsendMessage (1, C_localhost, device.port(), false, subscribe.data(), (uint32) subscribe.size());

            while (device.receivedBytes() == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));

            auto sendOnce = [&] (XStopToken& token, double& took)
            {
                const auto started = Clock::now();
                bool ok = false;

                if (stoppable)
                {
                    const XStopToken::XScope scope (token);
                    ok = client.XsendMessage (1, C_localhost, device.port(), false, subscribe.data(), (uint32) subscribe.size());
                }
                else
                {
                    ok = client.XsendMessage (1, C_localhost, device.port(), false, subscribe.data(), (uint32) subscribe.size());
                }

                took = msSince (started);
                return ok;
            };

            if (senders == 1)
            {
                for (int index = 0; index < 20; ++index)
                {
                    XStopToken token;
                    const StopAfter giveUp (token, 3000);
                    double took = 0.0;

                    if (sendOnce (token, took))
                        ++sent;
                    else
                        ++waitingAtGiveUp;

                    longest = std::max (longest, took);
                }

                return;
            }

            for (int round = 0; round < 13; ++round)
            {
                std::vector<std::unique_ptr<XStopToken>> tokens;
                for (int index = 0; index < senders; ++index)
                    tokens.push_back (std::make_unique<XStopToken>());

                std::atomic<int> through { 0 };
                std::vector<std::thread> threads;
                {
                    std::vector<std::unique_ptr<StopAfter>> giveUps;
                    for (auto& token : tokens)
                        giveUps.push_back (std::make_unique<StopAfter> (*token, 1000));

                    for (int index = 0; index < senders; ++index)
                        threads.emplace_back ([&, index]
                        {
                            double took = 0.0;
                            if (sendOnce (*tokens[(size_t) index], took))
                                ++through;
                        });

                    for (auto& thread : threads)
                        thread.join();
                }

                sent += through;
                waitingAtGiveUp += senders - through;
                roundsAllHeld += through == 0 ? 1 : 0;
            }
        });

        client.XstopClient();
        state.counters["waitingAtGiveUp"] = waitingAtGiveUp;
        state.counters["sent"] = sent;
        state.counters["longestMs"] = longest;
        state.counters["roundsAllHeldOf13"] = roundsAllHeld;
    }
}
BENCHMARK (BM_TCPPoolStoppableSendsOnAReadingTaldorConnection)
    ->ArgNames ({ "pushUs", "stoppable", "senders" })
    ->Args ({ 10000, 1, 1 })->Args ({ 5000, 1, 1 })->Args ({ 1000, 1, 1 })->Args ({ 200, 1, 1 })
    ->Args ({ 1000, 0, 1 })->Args ({ 200, 0, 1 })->Args ({ 1000, 1, 32 })
    ->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);

//==============================================================================
// Commands that meet on one device: `commands` threads, each with a stop scope open (as a proxy's
// commands run), send one command each at once, in 200 rounds; the median and the mean time of a
// round, from its start to the end of its last command. Kind 0: a Taldor write on the control
// client; kind 1: a generic-protocol send with reply.
static void BM_TCPPoolCommandsMeetingOnOneDevice (benchmark::State& state)
{
    const int kind = (int) state.range (0);
    const int commands = (int) state.range (1);
    constexpr int C_rounds = 200;
    const std::string write = korveltest::TaldorWire::frame ("Set", { { "/DSP/1/2/3/4", "1" } });

    for (auto _ : state)
    {
        Device device (kind == 0 ? Device::Serve (&swallow) : Device::Serve (&echoLines));
        XTCPTaldorClientSettings taldorSettings;
        XTCPTaldorClient taldor (taldorSettings);
        XTCPGenericClient generic;
        XGenericProtocolDescription description;
        describeLines (description);
        taldor.XstartClient (false, nullptr, 0);
        generic.XstartClient();

        auto command = [&]
        {
            if (kind == 0)
                return taldor.XsendMessage (1, C_localhost, device.port(), false, write.data(), (uint32) write.size());

            return genericCommand (generic, description, device.port());
        };

        std::vector<double> rounds;
        int failed = 0;

        offMessageThread ([&]
        {
            command();  // the connection is open before the rounds

            std::mutex lock;
            std::condition_variable changed;
            int round = -1, done = 0;
            bool ending = false;
            std::atomic<int> failures { 0 };
            std::vector<std::thread> threads;

            for (int index = 0; index < commands; ++index)
                threads.emplace_back ([&]
                {
                    XStopToken token;
                    const XStopToken::XScope scope (token);
                    int seen = -1;

                    for (;;)
                    {
                        {
                            std::unique_lock<std::mutex> guard (lock);
                            changed.wait (guard, [&] { return ending || round != seen; });

                            if (ending)
                                return;

                            seen = round;
                        }

                        if (! command())
                            ++failures;

                        const std::lock_guard<std::mutex> guard (lock);
                        ++done;
                        changed.notify_all();
                    }
                });

            for (int index = 0; index < C_rounds; ++index)
            {
                std::unique_lock<std::mutex> guard (lock);
                done = 0;
                ++round;
                const auto started = Clock::now();
                changed.notify_all();
                changed.wait (guard, [&] { return done == commands; });
                rounds.push_back (msSince (started));
            }

            {
                const std::lock_guard<std::mutex> guard (lock);
                ending = true;
            }
            changed.notify_all();

            for (auto& thread : threads)
                thread.join();

            failed = failures;
        });

        taldor.XstopClient();
        generic.XstopClient();
        const double mean = meanOf (rounds);
        double median = 0.0;
        medianOf (rounds, median);
        state.counters["roundMedianMs"] = median;
        state.counters["roundMeanMs"] = mean;
        state.counters["failed"] = failed;
    }
}
BENCHMARK (BM_TCPPoolCommandsMeetingOnOneDevice)
    ->ArgNames ({ "kind", "commands" })
    ->Args ({ 0, 2 })->Args ({ 0, 4 })->Args ({ 0, 16 })->Args ({ 1, 2 })->Args ({ 1, 4 })->Args ({ 1, 16 })
    ->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);

// One caller's commands to one generic-protocol device, one after the other from a thread with a
// stop scope open (a proxy's worker with a queue of writes): `commands` sends with reply, each
// gapMs after the one before ended (0: back to back). The median and the mean command, and the
// whole run from the first command's start to the last one's end. The device (peer): 0 answers
// and says nothing else, 1 greets on each connection, 2 pushes a message every millisecond
// besides (a command's reply may then be a push), 3 answers each connection's first command and
// closes it, each command once the device has closed the connection of the one before; 4 answers
// each connection's first command and closes it as the next command arrives, unread, with the
// commands back to back (that command goes again on a new connection, which the pool opens at once).
static void BM_TCPPoolOneCallersCommandsOnAGenericDevice (benchmark::State& state)
{
    const int gapMs = (int) state.range (0);
    const int commands = (int) state.range (1);
    const int peer = (int) state.range (2);

    Device::Serve serve = &echoLines;

    if (peer == 2)
        serve = [] (int fd, int index, Device& self)
        {
            std::thread pusher ([&]
            {
                while (! self.isStopping() && Device::sendAll (fd, "z\r"))
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
            });

            echoLines (fd, index, self);
            pusher.join();
        };
    else if (peer == 3)
        serve = [] (int fd, int, Device& self) { afterOneCommand (fd, self, [fd] { Device::sendAll (fd, "ok\r"); }); };
    else if (peer == 4)
        serve = [] (int fd, int, Device& self)
        {
            afterOneCommand (fd, self, [fd]
            {
                Device::sendAll (fd, "ok\r");
                pollfd next { fd, POLLIN, 0 };
                ::poll (&next, 1, 1000);
            });
        };

    for (auto _ : state)
    {
        Device device (serve, 0, peer == 1 ? "HELLO palvet\r" : "");
        XTCPGenericClient generic;
        XGenericProtocolDescription description;
        describeLines (description);
        generic.XstartClient();
        std::vector<double> times;
        double run = 0.0;
        int failed = 0;

        offMessageThread ([&]
        {
            XStopToken token;
            const XStopToken::XScope scope (token);
            genericCommand (generic, description, device.port());  // the connection is open before the run
            const auto started = Clock::now();

            for (int index = 0; index < commands; ++index)
            {
                if (gapMs > 0 && index > 0)
                    std::this_thread::sleep_for (std::chrono::milliseconds (gapMs));

                const auto waited = Clock::now();
                while (peer == 3 && device.closed() <= index && msSince (waited) < 1000.0)
                    std::this_thread::sleep_for (std::chrono::microseconds (200));

                const auto sent = Clock::now();
                failed += genericCommand (generic, description, device.port()) ? 0 : 1;
                times.push_back (msSince (sent));
            }

            run = msSince (started);
        });

        generic.XstopClient();
        const double mean = meanOf (times);
        double median = 0.0;
        medianOf (times, median);
        state.counters["commandMedianMs"] = median;
        state.counters["commandMeanMs"] = mean;
        state.counters["runMs"] = run;
        state.counters["failed"] = failed;
    }
}
BENCHMARK (BM_TCPPoolOneCallersCommandsOnAGenericDevice)
    ->ArgNames ({ "gapMs", "commands", "peer" })
    ->Args ({ 0, 50, 0 })->Args ({ 5, 50, 0 })->Args ({ 0, 200, 0 })
    ->Args ({ 0, 50, 1 })->Args ({ 0, 50, 2 })->Args ({ 0, 50, 3 })->Args ({ 0, 50, 4 })
    ->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);

//==============================================================================
// Devices that close their connections, through the plain pool (the Cabrelon and 3rd-party
// services' client), with the network tick given every tickMs on a thread of its own.
namespace
{
    int ask (XTCPClient& client, int port, const std::string& text)
    {
        String target (C_localhost);
        std::string data (text);
        char reply[128] = {};
        return client.XsendMessageAndGetReply (target, port, false, data.data(), (unsigned int) data.size(), reply,
                                               sizeof (reply), false, true, 13);
    }

    bool send (XTCPClient& client, int port, const std::string& text)
    {
        String target (C_localhost);
        std::string data (text);
        return client.XsendMessage (target, port, false, data.data(), (unsigned int) data.size());
    }

    XTCPClientSettings quickConnect()
    {
        XTCPClientSettings settings;
        settings.connectTimeoutMs = 1000;
        settings.replyBudgetMs = 2000;
        return settings;
    }
}

// A device that greets (19 bytes) on every other connection only, and closes each connection after
// its answer (6 bytes) to the first command: asks every 15 ms for 3 s, and how many were refused or
// failed.
static void BM_TCPPoolDeviceGreetingOnSomeConnections (benchmark::State& state)
{
    const int tickMs = (int) state.range (0);

    for (auto _ : state)
    {
        Device device ([] (int fd, int index, Device& self)
        {
            if (index % 2 == 0)
                Device::sendAll (fd, "HELLO palvet unit 1");

            afterOneCommand (fd, self, [fd] { Device::sendAll (fd, "ok123\r"); });
        });

        XTCPClient client (quickConnect());
        client.XstartClient();
        int asked = 0, failed = 0;

        offMessageThread ([&]
        {
            const Every ticking (tickMs, [&] { client.XtimerCallback(); });
            const auto started = Clock::now();

            while (msSince (started) < 3000.0)
            {
                ++asked;

                if (ask (client, device.port(), "get 1\r") <= 0)
                    ++failed;

                std::this_thread::sleep_for (std::chrono::milliseconds (15));
            }
        });

        client.XstopClient();
        state.counters["asked"] = asked;
        state.counters["refusedOrFailed"] = failed;
    }
}
BENCHMARK (BM_TCPPoolDeviceGreetingOnSomeConnections)
    ->ArgName ("tickMs")->Arg (50)->Arg (1000)
    ->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);

// A peer that drops every connection 15 ms after it accepted it, with a tick every 5 ms: the sends
// that got through in 3 s of sending one after the other.
static void BM_TCPPoolPeerDroppingEveryConnection (benchmark::State& state)
{
    for (auto _ : state)
    {
        Device device ([] (int fd, int, Device& self)
        {
            char buffer[4096];
            const auto accepted = Clock::now();

            while (! self.isStopping() && msSince (accepted) < 15.0)
                if (self.readSome (fd, buffer, sizeof (buffer), 1) < 0)
                    return;
        });

        XTCPClient client (quickConnect());
        client.XstartClient();
        int through = 0, tried = 0;

        offMessageThread ([&]
        {
            const Every ticking (5, [&] { client.XtimerCallback(); });
            const auto started = Clock::now();

            while (msSince (started) < 3000.0)
            {
                ++tried;
                through += send (client, device.port(), "set 1\r") ? 1 : 0;
            }
        });

        client.XstopClient();
        state.counters["sendsThrough"] = through;
        state.counters["sendsTried"] = tried;
        state.counters["connections"] = device.accepted();
    }
}
BENCHMARK (BM_TCPPoolPeerDroppingEveryConnection)->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);

// A unit that is away and comes back for 35 ms right after a tick (a tick every 20 ms), 60 times,
// while a sender sends every 2 ms: the windows in which the unit got a command.
static void BM_TCPPoolUnitBackForOneTick (benchmark::State& state)
{
    constexpr int C_windows = 60;

    for (auto _ : state)
    {
        std::unique_ptr<Device> unit = std::make_unique<Device> (&swallow);
        const int port = unit->port();
        XTCPClient client (quickConnect());
        client.XstartClient();
        int reached = 0;

        offMessageThread ([&]
        {
            // The unit is known and connected, then goes.
            send (client, port, "set 0\r");
            unit.reset();

            std::mutex lock;
            std::condition_variable ticked;
            int tickCount = 0;
            const Every ticking (20, [&]
            {
                client.XtimerCallback();
                const std::lock_guard<std::mutex> guard (lock);
                ++tickCount;
                ticked.notify_all();
            });

            std::atomic<bool> ending { false };
            std::thread sender ([&]
            {
                while (! ending)
                {
                    send (client, port, "set 1\r");
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
                }
            });

            for (int window = 0; window < C_windows; ++window)
            {
                // Away for a few ticks, then back right after one.
                {
                    std::unique_lock<std::mutex> guard (lock);
                    const int target = tickCount + 5;
                    ticked.wait (guard, [&] { return tickCount >= target; });
                }

                auto back = std::make_unique<Device> (&swallow, port);
                std::this_thread::sleep_for (std::chrono::milliseconds (35));
                reached += back->receivedBytes() > 0 ? 1 : 0;
                back.reset();
            }

            ending = true;
            sender.join();
        });

        client.XstopClient();
        state.counters["reachedOf60"] = reached;
    }
}
BENCHMARK (BM_TCPPoolUnitBackForOneTick)->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);

// A quick device that answers each connection's first command and closes it: 200 asks, each once
// the device has closed the connection of the one before, with the 1000 ms tick; the longest ask
// and the median.
static void BM_TCPPoolQuickDeviceThatAnswersAndCloses (benchmark::State& state)
{
    for (auto _ : state)
    {
        Device device ([] (int fd, int, Device& self)
        {
            afterOneCommand (fd, self, [fd] { Device::sendAll (fd, "ok123\r"); });
        });

        XTCPClient client (quickConnect());
        client.XstartClient();
        std::vector<double> asks;
        int failed = 0;

        offMessageThread ([&]
        {
            const Every ticking (1000, [&] { client.XtimerCallback(); });

            for (int index = 0; index < 200; ++index)
            {
                const auto started = Clock::now();
                failed += ask (client, device.port(), "get 1\r") > 0 ? 0 : 1;
                asks.push_back (msSince (started));

                // The next ask comes once the device has closed the connection.
                const auto answered = Clock::now();
                while (device.closed() <= index && msSince (answered) < 1000.0)
                    std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

        client.XstopClient();
        double median = 0.0;
        medianOf (asks, median);
        state.counters["longestAskMs"] = asks.empty() ? 0.0 : asks.back();
        state.counters["medianAskMs"] = median;
        state.counters["failed"] = failed;
    }
}
BENCHMARK (BM_TCPPoolQuickDeviceThatAnswersAndCloses)->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);

// A peer that greets, reads one command and closes without an answer: 6 sends a tick for 3 ticks,
// each after the peer is done with the one before; the connections it was given. With
// prompt 1 it greets as it accepts, with 0 as its connection's own thread begins (a moment later,
// as a loaded device does: the command is often there first).
static void BM_TCPPoolPeerThatGreetsReadsOneAndCloses (benchmark::State& state)
{
    const bool prompt = state.range (0) != 0;

    for (auto _ : state)
    {
        Device device ([prompt] (int fd, int, Device& self)
        {
            if (! prompt)
                Device::sendAll (fd, "B");

            afterOneCommand (fd, self, [] {});
        }, 0, prompt ? "B" : "");

        XTCPClient client (quickConnect());
        client.XstartClient();
        int ticks = 0;

        offMessageThread ([&]
        {
            for (; ticks < 3; ++ticks)
            {
                for (int index = 0; index < 6; ++index)
                {
                    const long before = device.receivedBytes();
                    const int acceptedBefore = device.accepted();
                    send (client, device.port(), "set 1\r");
                    const auto sent = Clock::now();

                    // Done with it: read it, or (refused) no new connection came.
                    while (device.receivedBytes() == before && msSince (sent) < 200.0
                             && ! (device.accepted() == acceptedBefore && msSince (sent) > 20.0))
                        std::this_thread::sleep_for (std::chrono::milliseconds (1));
                }

                client.XtimerCallback();
            }
        });

        client.XstopClient();
        state.counters["connections"] = device.accepted();
        state.counters["ticks"] = ticks;
    }
}
BENCHMARK (BM_TCPPoolPeerThatGreetsReadsOneAndCloses)
    ->ArgName ("prompt")->Arg (1)->Arg (0)
    ->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);
