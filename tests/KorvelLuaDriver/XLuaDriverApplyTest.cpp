#include "KorvelJuceHeader.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelUtility/XStopToken.h"
#include "support/FakeGenericPeers.h"
#include "support/FakePeers.h"
#include "support/LuaDriverFixtures.h"
#include "support/MessageDispatch.h"
#include "support/PeerNetwork.h"
#include "support/TestProgramKind.h"
#include "support/TestWaits.h"
#include "support/UnacceptingTcpUnit.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

// The driver editor's Apply and the clearing of the drivers (a panel reload, going offline), as
// the message thread makes them: the drivers' endpoints over real sockets to fake devices of the
// peer namespace. Neither waits there for an endpoint, the edited script opens its ports once
// the replaced one has let go of them, and a replaced script reaches its device no more.
using namespace korveltest;

namespace
{
    constexpr unsigned int C_applyDriverID = 4000410;
    constexpr int C_endpointsOfEachKind = 8;
    // The most the message thread may be held by an Apply or a clearing.
    constexpr double C_messageThreadHoldMs = 50.0;
    // How long a test holds a processor's closing while the script that follows it must wait.
    constexpr int C_heldClosingMs = 1000;

    // Ports free now on every address for both TCP and UDP, each different.
    std::vector<int> freePorts (int count)
    {
        std::vector<int> ports, held;

        while ((int) ports.size() < count)
        {
            const int tcp = ::socket (AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl (INADDR_ANY);
            socklen_t size = sizeof (address);

            if (tcp < 0 || ::bind (tcp, reinterpret_cast<sockaddr*> (&address), size) != 0
                || ::getsockname (tcp, reinterpret_cast<sockaddr*> (&address), &size) != 0)
            {
                if (tcp >= 0)
                    ::close (tcp);
                break;
            }

            held.push_back (tcp);
            const int udp = ::socket (AF_INET, SOCK_DGRAM, 0);

            if (udp >= 0 && ::bind (udp, reinterpret_cast<sockaddr*> (&address), size) == 0)
                ports.push_back (ntohs (address.sin_port));

            if (udp >= 0)
                held.push_back (udp);
        }

        for (const int fd : held)
            ::close (fd);

        return ports;
    }

    String luaList (const std::vector<int>& values)
    {
        StringArray items;
        for (const int value : values)
            items.add (String (value));
        return "{ " + items.joinIntoString (", ") + " }";
    }

    template <typename Condition>
    bool pumpMessagesWhile (Condition condition, int timeoutMs = C_faultWaitMs)
    {
        const auto end = Time::getMillisecondCounter() + (uint32) timeoutMs;

        while (condition())
        {
            if (Time::getMillisecondCounter() > end)
                return false;

            dispatchMessages (5);
        }

        return true;
    }

    // How long the call held the calling (message) thread, in ms.
    template <typename Call>
    double heldFor (Call call)
    {
        const auto start = Time::getMillisecondCounterHiRes();
        call();
        return Time::getMillisecondCounterHiRes() - start;
    }

    struct XLuaDriverApplyTest : public testing::Test
    {
        XLuaDriverApplyTest()
        {
            manager().XaddDataUpdatedListener (&listener);
            XLuaDeviceDriverManager::XsetDebugMode (true);
        }

        ~XLuaDriverApplyTest() override
        {
            manager().XclearAllLuaDeviceDriverProcessing();

            // Every processor has ended (its endpoints closed) before the settings go back.
            for (const auto& processor : started)
                EXPECT_TRUE (pumpMessagesWhile ([&] { return processor->isThreadRunning(); })) << processor->XgetDeviceIP();

            // The clean-up thread lets go of them too, so that they are deleted here, before the
            // settings their deletion reads go back (and not during a later test).
            for (const auto& processor : started)
                EXPECT_TRUE (pumpMessagesWhile ([&] { return processor->getReferenceCount() > 1; })) << processor->XgetDeviceIP();

            started.clear();
            EXPECT_TRUE (manager().XremoveDataUpdatedListener (&listener));
            XLuaDeviceDriverProcessor::C_settings = savedSettings;
        }

        static XLuaDeviceDriverManager& manager()   { return *XLuaDeviceDriverManager::XgetInstance(); }

        // Registers a driver running the script for the address and waits for its start.
        XLuaDeviceDriverProcessor::Ptr registerDriver (const String& ip, const String& script)
        {
            // A clearing switched it off.
            XLuaDeviceDriverManager::XsetDebugMode (true);
            String message;
            const auto& driver = drivers.emplace_back (makeLuaDriver (C_applyDriverID, script));
            EXPECT_TRUE (manager().XregisterLuaDeviceDriverProcessing (ip, driver.get(), nullptr, message)) << message;
            auto processor = manager().XgetDeviceDriverProcessor (ip);
            EXPECT_TRUE (waitForLuaStart (processor.get()));
            if (processor != nullptr)
                started.push_back (processor);
            return processor;
        }

        const XLuaDriverSettings savedSettings = XLuaDeviceDriverProcessor::C_settings;
        ScopedLuaDrivers scope;
        RecordingLuaListener listener;
        std::vector<LuaDriverPtr> drivers;
        std::vector<XLuaDeviceDriverProcessor::Ptr> started;
    };

    // A script that opens eight endpoints of each kind (TCP servers and UDP servers on the ports
    // given, TCP clients that each send to the device, HTTP clients that each ask the web
    // server in the background) and says how many of each it holds.
    String scriptWithEveryEndpoint (const std::vector<int>& tcpPorts, const std::vector<int>& udpPorts, int devicePort,
                                    const String& url)
    {
        return "G_tcpPorts = " + luaList (tcpPorts) + "\n"
               "G_udpPorts = " + luaList (udpPorts) + "\n"
               "function LuaDriverInitialization (id)\n"
               "  local open = { 0, 0, 0, 0 }\n"
               "  for _, port in ipairs (G_tcpPorts) do if XTCPServerSetup (id, port, 0) > 0 then open[1] = open[1] + 1 end end\n"
               "  for _, port in ipairs (G_udpPorts) do if XUDPServerSetup (id, port) > 0 then open[2] = open[2] + 1 end end\n"
               "  for i = 1, " + String (C_endpointsOfEachKind) + " do\n"
               "    local client = XTCPClientSetup (id, '" + String (PeerNetwork::C_peerAddress) + "', " + String (devicePort) + ", 0)\n"
               "    if XTCPClientSendMessage (id, client, 'hello') then open[3] = open[3] + 1 end\n"
               "    local web = XURLClientSetup (id)\n"
               "    if XURLSendBackgroundGetRequest (id, web, '" + url + "') then open[4] = open[4] + 1 end\n"
               "  end\n"
               "  XConsoleLog (id, string.format ('open %d %d %d %d\\n', open[1], open[2], open[3], open[4]))\n"
               "end\n";
    }

    const String C_allOpen = "open 8 8 8 8\n";

    struct ApplyDevices
    {
        ApplyDevices()
        {
            PeerNetwork::run ([this]
            {
                web = std::make_unique<FakeHttpServer> ([] (const FakeHttpServer::Request&)
                {
                    FakeHttpServer::Response response;
                    response.body = "{\"state\":1}";
                    return response;
                }, PeerNetwork::C_peerAddress);
            });
        }

        String url() const   { return web != nullptr ? String (web->baseUrl()) + "/state" : String(); }

        FakeGenericTcpDevice tcp;
        std::unique_ptr<FakeHttpServer> web;
    };
}

// Apply on an idle driver and the clearing of three idle drivers, each with eight endpoints of
// every kind: the message thread only marks the processors stopped; their own threads close the
// endpoints. The edited script's server opens on a port the replaced script held.
TEST_F (XLuaDriverApplyTest, ApplyAndClearingLeaveTheEndpointsToTheProcessorsThreads)
{
    ASSERT_TRUE (PeerNetwork::available());
    ApplyDevices devices;
    ASSERT_TRUE (devices.tcp.isListening());
    ASSERT_FALSE (devices.url().isEmpty());

    struct Case
    {
        const char* what;
        int drivers;
        bool apply;
    };
    const Case cases[] = {
        { "Apply on an idle driver", 1, true },
        { "the clearing of three idle drivers", 3, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<XLuaDeviceDriverProcessor::Ptr> running;
        std::vector<std::vector<int>> tcpPortsOf;
        std::vector<String> scripts;
        const int acceptedBefore = devices.tcp.acceptedCount();

        for (int index = 0; index < c.drivers; ++index)
        {
            const auto ports = freePorts (2 * C_endpointsOfEachKind);
            ASSERT_EQ ((int) ports.size(), 2 * C_endpointsOfEachKind);
            const std::vector<int> tcpPorts (ports.begin(), ports.begin() + C_endpointsOfEachKind);
            const std::vector<int> udpPorts (ports.begin() + C_endpointsOfEachKind, ports.end());
            tcpPortsOf.push_back (tcpPorts);
            scripts.push_back (scriptWithEveryEndpoint (tcpPorts, udpPorts, devices.tcp.port(), devices.url()));
            const auto processor = registerDriver ("10.0.41." + String (index + 1), scripts.back());
            ASSERT_NE (processor, nullptr);
            ASSERT_TRUE (processor->XgetConsoleMessage().contains (C_allOpen)) << processor->XgetConsoleMessage();
            running.push_back (processor);
        }

        // Every client has its connection before the stop.
        ASSERT_TRUE (devices.tcp.waitForConnections (acceptedBefore + (int) running.size() * C_endpointsOfEachKind, C_faultWaitMs));

        // The edited script opens its server on the first port of the replaced one at its start.
        const int reusedPort = tcpPortsOf.front().front();
        const String edited = "function LuaDriverInitialization (id)\n"
                              "  XConsoleLog (id, string.format ('server %d\\n', XTCPServerSetup (id, " + String (reusedPort) + ", 0)))\n"
                              "end\n";
        XLuaDeviceDriverProcessor::Ptr successor;
        String message;
        double held = 0.0;
        {
            const OnTheMessageThread panel;

            held = heldFor ([&]
            {
                if (c.apply)
                    successor = manager().XrestartLuaDeviceDriverProcessing (running.front()->XgetDeviceIP(), running.front().get(),
                                                                            edited, message);
                else
                    EXPECT_TRUE (manager().XclearAllLuaDeviceDriverProcessing());
            });
        }

        RecordProperty (c.apply ? "applyHoldMs" : "clearingHoldMs", String (held, 1).toStdString());
        EXPECT_LE (held, C_messageThreadHoldMs) << "the message thread was held";

        // A reload registers the drivers again at once: each new one opens all the ports its
        // cleared one held.
        std::vector<XLuaDeviceDriverProcessor::Ptr> reloaded;

        for (size_t index = 0; ! c.apply && index < running.size(); ++index)
            reloaded.push_back (registerDriver (running[index]->XgetDeviceIP(), scripts[index]));

        for (const auto& processor : reloaded)
            EXPECT_TRUE (processor != nullptr && processor->XgetConsoleMessage().contains (C_allOpen))
                << (processor != nullptr ? processor->XgetConsoleMessage() : String());

        if (! reloaded.empty())
            manager().XclearAllLuaDeviceDriverProcessing();

        for (const auto& processor : reloaded)
            EXPECT_TRUE (processor == nullptr || pumpMessagesWhile ([&] { return processor->isThreadRunning(); }));

        for (const auto& processor : running)
        {
            EXPECT_TRUE (processor->XisProcessorStopped());
            EXPECT_TRUE (pumpMessagesWhile ([&] { return processor->isThreadRunning(); })) << "its thread did not end";
            EXPECT_EQ (processor->XgetNumberOfTCPServers() + processor->XgetNumberOfUDPServers() + processor->XgetNumberOfTCPClients()
                           + processor->XgetNumberOfURLClients(), 0);
        }

        // The device sees every client's connection closed.
        EXPECT_TRUE (pumpMessagesWhile ([&] { return devices.tcp.openCount() > 0; })) << devices.tcp.openCount();

        if (! c.apply)
            continue;

        ASSERT_NE (successor, nullptr) << message;
        started.push_back (successor);
        ASSERT_TRUE (waitForLuaStart (successor.get()));
        EXPECT_TRUE (successor->XgetConsoleMessage().contains ("server 1\n")) << successor->XgetConsoleMessage();
        EXPECT_EQ (successor->XgetNumberOfTCPServers(), 1);

        // It is the edited script's server that listens there now.
        FakeTcpClient device ("127.0.0.1", reusedPort);
        EXPECT_TRUE (device.isConnected());
        device.close();
        manager().XclearAllLuaDeviceDriverProcessing();
        EXPECT_TRUE (pumpMessagesWhile ([&] { return successor->isThreadRunning(); }));
    }
}

// Apply while the script is inside a call (a timer tick that sleeps between two sends): the
// replaced script's sleep ends at the stop, its later send fails at once and never reaches the
// device, and the edited script starts once that call has ended.
TEST_F (XLuaDriverApplyTest, AReplacedScriptInsideACallReachesItsDeviceNoMore)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericTcpDevice device;
    ASSERT_TRUE (device.isListening());

    // A sleep far longer than any wait below: only a sleep that the stop ends lets them pass.
    constexpr int sleepMs = 30000;
    XLuaDeviceDriverProcessor::C_settings.maxSleepMs = sleepMs;
    XLuaDeviceDriverProcessor::C_settings.maxCallMs = 3 * sleepMs;

    const String target = "'" + String (PeerNetwork::C_peerAddress) + "', " + String (device.port());
    const auto replaced = registerDriver ("10.0.41.20",
                                          "function LuaDriverInitialization (id)\n"
                                          "  G_id = id; G_client = XTCPClientSetup (id, " + target + ", 0)\n"
                                          "  XStartTimer (id, 50)\n"
                                          "end\n"
                                          "function LuaTimerCallback ()\n"
                                          "  XStopTimer (G_id)\n"
                                          "  XTCPClientSendMessage (G_id, G_client, 'old-before;')\n"
                                          "  XSleep (G_id, " + String (sleepMs) + ")\n"
                                          "  XTCPClientSendMessage (G_id, G_client, 'old-after;')\n"
                                          "end\n");
    ASSERT_NE (replaced, nullptr);
    ASSERT_TRUE (device.waitForBytes (std::string ("old-before;").size(), C_faultWaitMs));
    ASSERT_TRUE (replaced->XisScriptInProgress());

    String message;
    XLuaDeviceDriverProcessor::Ptr successor;
    {
        const OnTheMessageThread panel;
        successor = manager().XrestartLuaDeviceDriverProcessing (replaced->XgetDeviceIP(), replaced.get(),
                                                                 "function LuaDriverInitialization (id)\n"
                                                                 "  local client = XTCPClientSetup (id, " + target + ", 0)\n"
                                                                 "  XTCPClientSendMessage (id, client, 'new;')\n"
                                                                 "end\n", message);
    }
    ASSERT_NE (successor, nullptr) << message;
    started.push_back (successor);

    // The sleep ended at the stop: the replaced processor's thread ends, and the edited script
    // starts after it, long before the sleep would have.
    EXPECT_TRUE (pumpMessagesWhile ([&] { return replaced->isThreadRunning(); })) << "the replaced script still sleeps";
    EXPECT_TRUE (waitForLuaStart (successor.get(), C_faultWaitMs));
    EXPECT_TRUE (device.waitForBytes (std::string ("old-before;new;").size(), C_faultWaitMs)) << device.received();

    // Once the new script has sent, all the replaced one sent is in: only what came before Apply.
    EXPECT_EQ (device.received(), "old-before;new;");
}

// Stops in a row while the driver's script is inside a send whose connect waits on a silent
// unit (3 s): two Applies, an Apply and a reload (the drivers cleared and registered again) at
// once or a moment later, two reloads. Each stop ends a processor that still waits for the one before it; the
// script that starts last opens its server on the port the first one held, so it starts only
// once every one before it has ended.
TEST_F (XLuaDriverApplyTest, TheLastOfStopsInARowStartsAfterEveryEarlierProcessorHasEnded)
{
    UnacceptingTcpUnit silent;
    ASSERT_GT (silent.port(), 0);
    const String ip ("10.0.41.30");

    enum class Step { apply, reload };
    struct Case
    {
        const char* what;
        Step first, second;
        int gapMs;   // between the two, as the user makes them
    };
    const Case cases[] = {
        { "two Applies 30 ms apart", Step::apply, Step::apply, 30 },
        { "an Apply, then at once a reload", Step::apply, Step::reload, 0 },
        { "an Apply, then a reload 30 ms later", Step::apply, Step::reload, 30 },
        { "two reloads 30 ms apart", Step::reload, Step::reload, 30 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto ports = freePorts (1);
        ASSERT_EQ (ports.size(), (size_t) 1);
        const String server ("  XConsoleLog (id, string.format ('server %d\\n', XTCPServerSetup (id, " + String (ports[0]) + ", 0)))\n");
        const String opening ("function LuaDriverInitialization (id)\n" + server + "end\n");

        // The first script holds the port and is inside the send's connect when the stops come.
        const auto first = registerDriver (ip, luaScriptSendingOnItsFirstTick (silent.port(), server));
        ASSERT_NE (first, nullptr);
        ASSERT_TRUE (first->XgetConsoleMessage().contains ("server 1\n")) << first->XgetConsoleMessage();
        ASSERT_TRUE (pumpMessagesWhile ([&] { return silent.waitingConnects() == 0; })) << first->XgetConsoleMessage();

        XLuaDeviceDriverProcessor::Ptr last;
        const auto step = [&] (Step kind)
        {
            String message;
            const OnTheMessageThread panel;

            if (kind == Step::apply)
            {
                const auto filed = manager().XgetDeviceDriverProcessor (ip);
                last = manager().XrestartLuaDeviceDriverProcessing (ip, filed.get(), opening, message);
                EXPECT_NE (last, nullptr) << message;
            }
            else
            {
                EXPECT_TRUE (manager().XclearAllLuaDeviceDriverProcessing());
                XLuaDeviceDriverManager::XsetDebugMode (true);
                const auto& reloaded = drivers.emplace_back (makeLuaDriver (C_applyDriverID, opening));
                EXPECT_TRUE (manager().XregisterLuaDeviceDriverProcessing (ip, reloaded.get(), nullptr, message)) << message;
                last = manager().XgetDeviceDriverProcessor (ip);
            }

            if (last != nullptr)
                started.push_back (last);
        };

        step (c.first);
        if (c.gapMs > 0)
            dispatchMessages (c.gapMs);
        step (c.second);
        ASSERT_NE (last, nullptr);

        // The first script's call ends with its connect's time-out; the last script starts after.
        ASSERT_TRUE (waitForLuaStart (last.get(), C_faultWaitMs));
        EXPECT_TRUE (first->XgetThreadEnd()->wait (0)) << "the last script started before the first processor had ended";
        EXPECT_TRUE (last->XgetConsoleMessage().contains ("server 1\n")) << last->XgetConsoleMessage();
        EXPECT_FALSE (last->XgetConsoleMessage().contains ("Error")) << last->XgetConsoleMessage();
        EXPECT_EQ (last->XgetNumberOfTCPServers(), 1);

        manager().XclearAllLuaDeviceDriverProcessing();

        for (const auto& processor : started)
            EXPECT_TRUE (pumpMessagesWhile ([&] { return processor->isThreadRunning(); })) << processor->XgetDeviceIP();
    }
}

// Two Applies at once on an idle driver with eight endpoints of each kind, the replaced
// processor's closing held: the second edited script opens every server port the first
// script held, so it starts only after that closing, though the processor it replaced (the
// first edited one, stopped while it waited) ended at once.
TEST_F (XLuaDriverApplyTest, TwoAppliesAtOnceStartTheLastScriptAfterTheFirstOneClosed)
{
    ASSERT_TRUE (PeerNetwork::available());
    ApplyDevices devices;
    ASSERT_TRUE (devices.tcp.isListening());
    ASSERT_FALSE (devices.url().isEmpty());

    const auto ports = freePorts (2 * C_endpointsOfEachKind);
    ASSERT_EQ ((int) ports.size(), 2 * C_endpointsOfEachKind);
    const String script = scriptWithEveryEndpoint ({ ports.begin(), ports.begin() + C_endpointsOfEachKind },
                                                   { ports.begin() + C_endpointsOfEachKind, ports.end() },
                                                   devices.tcp.port(), devices.url());
    const auto first = registerDriver ("10.0.41.31", script);
    ASSERT_NE (first, nullptr);
    ASSERT_TRUE (first->XgetConsoleMessage().contains (C_allOpen)) << first->XgetConsoleMessage();

    const LuaHeldClosing held (first.get());
    XLuaDeviceDriverProcessor::Ptr between, last;
    String message;
    {
        const OnTheMessageThread panel;
        between = manager().XrestartLuaDeviceDriverProcessing (first->XgetDeviceIP(), first.get(), script, message);
        ASSERT_NE (between, nullptr) << message;
        last = manager().XrestartLuaDeviceDriverProcessing (between->XgetDeviceIP(), between.get(), script, message);
        ASSERT_NE (last, nullptr) << message;
    }

    started.push_back (between);
    started.push_back (last);

    // The first edited processor, stopped before its start ran, ends at once; the first
    // processor is held in its closing.
    EXPECT_TRUE (pumpMessagesWhile ([&] { return between->isThreadRunning(); }));
    EXPECT_TRUE (pumpMessagesWhile ([&] { return ! LuaHeldClosing::isHolding(); }));

    // However long the closing is held, the last script waits for it: still pending after a
    // time far longer than its start takes once it may run.
    EXPECT_FALSE (waitForLuaStart (last.get(), C_heldClosingMs)) << last->XgetConsoleMessage();
    EXPECT_FALSE (first->XgetThreadEnd()->wait (0));
    LuaHeldClosing::release();

    ASSERT_TRUE (waitForLuaStart (last.get(), C_faultWaitMs));
    EXPECT_TRUE (first->XgetThreadEnd()->wait (0));
    EXPECT_TRUE (last->XgetConsoleMessage().contains (C_allOpen)) << last->XgetConsoleMessage();
    EXPECT_EQ (last->XgetNumberOfTCPServers(), C_endpointsOfEachKind);
    EXPECT_EQ (last->XgetNumberOfUDPServers(), C_endpointsOfEachKind);
}

namespace
{
    // A proxy worker as the pool runs it: a thread of its own whose command is inside the scope of
    // a stop token, handing controls' values to a driver in turn.
    struct ValueHandingWorker : public Thread
    {
        ValueHandingWorker (XLuaDeviceDriverProcessor::Ptr target, std::vector<std::pair<String, String>> valuesToHand)
            : Thread ("ValueHandingWorker"), processor (std::move (target)), values (std::move (valuesToHand))
        {
        }

        ~ValueHandingWorker() override   { stopThread (C_faultWaitMs); }

        void run() override
        {
            const XStopToken::XScope scope (stop);

            for (const auto& value : values)
            {
                XDSPGenericParameterID address;
                fillLuaAddress (address, processor->XgetDeviceIP(), C_applyDriverID, value.first);
                processor->XUIChangedHandler (&address, var (value.second));
            }

            handed = true;
        }

        // Hands the values on a worker of its own and says whether it came back within the wait.
        static bool handBack (XLuaDeviceDriverProcessor::Ptr target, std::vector<std::pair<String, String>> values)
        {
            ValueHandingWorker worker (std::move (target), std::move (values));
            return worker.startThread() && pumpMessagesWhile ([&] { return ! worker.handed.load(); });
        }

        XLuaDeviceDriverProcessor::Ptr processor;
        const std::vector<std::pair<String, String>> values;
        XStopToken stop;
        std::atomic<bool> handed { false };
    };
}

// Controls' values for an edited script whose start waits for the replaced processor's closing
// (held), far longer than a start was once waited for (the processor's thread stop and one call):
// the workers come back at once, while the start still waits, and nothing is lost. The values go
// to the script after its LuaDriverInitialization; those the edited processor kept when a second
// Apply replaced it before its start ran, and those that reach it after that (a worker that found
// it before), go to the second one's script, in front of its own; a clearing before the start
// drops them with an info line. The long wait is logged once.
TEST_F (XLuaDriverApplyTest, ValuesForAStartWaitingForItsPredecessorAreKeptWithoutHoldingTheirWorkers)
{
    const String orderScript = luaScriptReportingOrder();
    XLuaDeviceDriverProcessor::C_settings.threadStopWaitMs = 100;
    XLuaDeviceDriverProcessor::C_settings.maxCallMs = 200;
    const int formerWaitMs = 300;
    ASSERT_GT (C_heldClosingMs, 2 * formerWaitMs);

    enum class Then { start, applyAgain, clear };
    struct Case
    {
        const char* what;
        Then then;
        const char* reaches;
    };
    const Case cases[] = {
        { "the edited script starts", Then::start, "init, Mute=0, Vol=2" },
        { "a second Apply before the start", Then::applyAgain, "init, Mute=0, Bass=5, Vol=3, Treble=1" },
        { "a clearing before the start", Then::clear, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto replaced = registerDriver ("10.0.41.40", orderScript);
        ASSERT_NE (replaced, nullptr);
        ASSERT_TRUE (pumpMessagesWhile ([&] { return listener.valuesOf ("order").isEmpty(); }));
        listener.clear();

        XLogCapture log (XLogLevelInfo);
        const LuaHeldClosing held (replaced.get());
        XLuaDeviceDriverProcessor::Ptr successor;
        String message;
        {
            const OnTheMessageThread apply;
            successor = manager().XrestartLuaDeviceDriverProcessing (replaced->XgetDeviceIP(), replaced.get(), orderScript, message);
        }

        ASSERT_NE (successor, nullptr) << message;
        started.push_back (successor);
        ASSERT_TRUE (pumpMessagesWhile ([&] { return ! LuaHeldClosing::isHolding(); }));

        EXPECT_TRUE (ValueHandingWorker::handBack (successor, { { "Vol", "1" }, { "Mute", "0" }, { "Vol", "2" } }));
        EXPECT_TRUE (successor->XisStartPending());
        EXPECT_EQ (successor->XgetNumberOfKeptValues(), 2);
        auto last = successor;

        if (c.then == Then::applyAgain)
        {
            {
                const OnTheMessageThread apply;
                last = manager().XrestartLuaDeviceDriverProcessing (successor->XgetDeviceIP(), successor.get(), orderScript, message);
            }

            ASSERT_NE (last, nullptr) << message;
            started.push_back (last);
            EXPECT_EQ (successor->XgetNumberOfKeptValues(), 0);
            EXPECT_TRUE (ValueHandingWorker::handBack (last, { { "Bass", "5" }, { "Vol", "3" } }));
            EXPECT_TRUE (ValueHandingWorker::handBack (successor, { { "Treble", "1" } }));
            EXPECT_EQ (last->XgetNumberOfKeptValues(), 4);
        }
        else if (c.then == Then::clear)
        {
            manager().XclearAllLuaDeviceDriverProcessing();
            EXPECT_EQ (successor->XgetNumberOfKeptValues(), 0);
        }

        // Longer than a value once waited for the start, which then found no script state.
        Thread::sleep (C_heldClosingMs);
        EXPECT_TRUE (LuaHeldClosing::isHolding());
        EXPECT_TRUE (listener.valuesOf ("order").isEmpty());
        LuaHeldClosing::release();

        if (c.then == Then::clear)
        {
            EXPECT_TRUE (pumpMessagesWhile ([&] { return last->isThreadRunning() || replaced->isThreadRunning(); }));
            EXPECT_EQ (log.XcountLinesContaining ("the driver of device 10.0.41.40 was stopped before its script took 2 control value(s) "
                                                  "kept for it; they are dropped."), 1) << log.XgetText();
        }
        else
        {
            ASSERT_TRUE (waitForLuaStart (last.get(), C_faultWaitMs));
            EXPECT_TRUE (pumpMessagesWhile ([&] { return last->XgetNumberOfKeptValues() > 0; }));
            EXPECT_TRUE (pumpMessagesWhile ([&] { return listener.valuesOf ("order").size() < StringArray::fromTokens (c.reaches, ",", "").size(); }));
            EXPECT_EQ (log.XcountLinesContaining ("XLuaDeviceDriverProcessor: the start of the driver of device 10.0.41.40 has waited"), 1)
                << log.XgetText();
            EXPECT_EQ (log.XcountLinesContaining ("they are dropped"), 0) << log.XgetText();
        }

        EXPECT_EQ (listener.valuesOf ("order").joinIntoString (", "), String (c.reaches)) << last->XgetConsoleMessage();
        EXPECT_FALSE (last->XgetConsoleMessage().contains ("no script state")) << last->XgetConsoleMessage();

        manager().XclearAllLuaDeviceDriverProcessing();
        listener.clear();
    }
}

namespace
{
    // The script of one generation of a driver: what reaches it is reported as "tag:name=value".
    String luaScriptReportingOrderTagged (const String& tag)
    {
        return "G_id = 0\n"
               "function LuaDriverInitialization (id)\n"
               "  G_id = id\n"
               "  XUIUpdateRequest (id, 'order', '" + tag + ":init')\n"
               "end\n"
               "function LuaUIUpdatedCallback (name, value)\n"
               "  XUIUpdateRequest (G_id, 'order', '" + tag + ":' .. name .. '=' .. value)\n"
               "end\n";
    }
}

// Many proxy workers at once, each the only writer of its own controls (as one proxy's writes
// follow each other), hand values while an edited script's start waits for the replaced one's
// closing, and go on while the start hands the kept values over and after it: with one Apply,
// with a second Apply before the first edited script started, and with workers that keep
// handing to the first edited processor they found (replaced meanwhile). Every worker comes
// back, the last script gets what each worker handed in the order it handed it (some values
// replaced by later ones of the same control, none ahead of an earlier one), after its
// initialization, and every control ends at its last value.
TEST_F (XLuaDriverApplyTest, ManyWorkersHandingValuesAcrossTheHandOverKeepEachWorkersOrder)
{
    constexpr int workerCount = 8, controlsPerWorker = 3, valuesPerWorker = 240;
    const String ip = "10.0.41.42";

    struct Case
    {
        const char* what;
        bool applyAgain;
        bool workersKeepTheirProcessor;
    };
    const Case cases[] = {
        { "one Apply", false, false },
        { "a second Apply before the start", true, false },
        { "workers keeping the replaced edited processor", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto replaced = registerDriver (ip, luaScriptReportingOrderTagged ("a"));
        ASSERT_NE (replaced, nullptr);
        ASSERT_TRUE (pumpMessagesWhile ([&] { return listener.valuesOf ("order").isEmpty(); }));
        listener.clear();

        const LuaHeldClosing held (replaced.get());
        XLuaDeviceDriverProcessor::Ptr edited, last;
        String message;
        {
            const OnTheMessageThread apply;
            edited = manager().XrestartLuaDeviceDriverProcessing (ip, replaced.get(), luaScriptReportingOrderTagged ("b"), message);
        }

        ASSERT_NE (edited, nullptr) << message;
        started.push_back (edited);
        last = edited;
        ASSERT_TRUE (pumpMessagesWhile ([&] { return ! LuaHeldClosing::isHolding(); }));

        std::atomic<int> atHalf { 0 }, done { 0 };
        std::atomic<bool> goOn { false };
        std::vector<std::thread> workers;

        for (int w = 0; w < workerCount; ++w)
        {
            workers.emplace_back ([&, w]
            {
                const auto found = manager().XgetDeviceDriverProcessor (ip);

                for (int index = 0; index < valuesPerWorker; ++index)
                {
                    if (index == valuesPerWorker / 2)
                    {
                        ++atHalf;

                        while (! goOn.load())
                            std::this_thread::yield();
                    }

                    const auto target = c.workersKeepTheirProcessor ? found : manager().XgetDeviceDriverProcessor (ip);

                    if (target == nullptr)
                        continue;

                    XDSPGenericParameterID address;
                    fillLuaAddress (address, ip, C_applyDriverID, "W" + String (w) + "C" + String (index % controlsPerWorker));
                    target->XUIChangedHandler (&address, var (String (index)));
                }

                ++done;
            });
        }

        // The first half of every worker's values has come back while the start still waits.
        EXPECT_TRUE (pumpMessagesWhile ([&] { return atHalf.load() < workerCount; }));
        EXPECT_TRUE (edited->XisStartPending());

        if (c.applyAgain)
        {
            const OnTheMessageThread apply;
            last = manager().XrestartLuaDeviceDriverProcessing (ip, edited.get(), luaScriptReportingOrderTagged ("c"), message);
            ASSERT_NE (last, nullptr) << message;
            started.push_back (last);
        }

        // The start may run now; the second halves come while it hands the kept ones over.
        LuaHeldClosing::release();
        goOn = true;
        EXPECT_TRUE (pumpMessagesWhile ([&] { return done.load() < workerCount; }));

        for (auto& worker : workers)
            worker.join();

        const String tag = c.applyAgain ? "c:" : "b:";
        const auto lastValuesArrived = [&]
        {
            const auto order = listener.valuesOf ("order");

            for (int w = 0; w < workerCount; ++w)
                for (int control = 0; control < controlsPerWorker; ++control)
                {
                    const int lastIndex = valuesPerWorker - controlsPerWorker + control;

                    if (! order.contains (tag + "W" + String (w) + "C" + String (control) + "=" + String (lastIndex)))
                        return false;
                }

            return true;
        };

        ASSERT_TRUE (waitForLuaStart (last.get(), C_faultWaitMs));
        EXPECT_TRUE (pumpMessagesWhile ([&] { return ! lastValuesArrived(); })) << listener.valuesOf ("order").joinIntoString (", ");
        EXPECT_EQ (last->XgetNumberOfKeptValues(), 0);

        const auto order = listener.valuesOf ("order");
        ASSERT_FALSE (order.isEmpty());
        EXPECT_EQ (order[0], tag + "init");
        std::map<int, int> lastIndexOfWorker;
        std::map<String, int> lastValueOfControl;

        for (int position = 1; position < order.size(); ++position)
        {
            const String& entry = order[position];
            ASSERT_TRUE (entry.startsWith (tag)) << "position " << position << ": " << entry;
            const String control = entry.fromFirstOccurrenceOf (":", false, false).upToFirstOccurrenceOf ("=", false, false);
            const int worker = control.fromFirstOccurrenceOf ("W", false, false).upToFirstOccurrenceOf ("C", false, false).getIntValue();
            const int index = entry.fromLastOccurrenceOf ("=", false, false).getIntValue();
            const auto previous = lastIndexOfWorker.find (worker);

            EXPECT_TRUE (previous == lastIndexOfWorker.end() || previous->second < index)
                << entry << " after index " << previous->second << " of the same worker";
            lastIndexOfWorker[worker] = index;
            lastValueOfControl[control] = index;
        }

        for (const auto& control : lastValueOfControl)
            EXPECT_EQ (control.second % controlsPerWorker, control.first.getTrailingIntValue()) << control.first;

        for (const auto& control : lastValueOfControl)
            EXPECT_GE (control.second, valuesPerWorker - controlsPerWorker) << control.first << " ends at an earlier value";

        // The hold is taken away only once no processor's thread may still look at it.
        manager().XclearAllLuaDeviceDriverProcessing();
        for (const auto& processor : { replaced, edited, last })
            EXPECT_TRUE (pumpMessagesWhile ([&] { return processor->isThreadRunning(); }));
        listener.clear();
    }
}
