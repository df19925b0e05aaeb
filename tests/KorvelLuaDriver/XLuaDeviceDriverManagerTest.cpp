#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "support/FakePeers.h"
#include "support/ClearUnderWorkers.h"
#include "support/LuaDriverFixtures.h"
#include "support/MessageDispatch.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

// The Lua driver manager with real script processors: registration by device address, the
// processor IDs, clearing, and the 25 functions a script calls, each bound to the processor of
// the script that calls it.
using namespace korveltest;

namespace
{
    constexpr unsigned int C_driverID = 4000300;

    // A driver that runs whatever code its LuaUIUpdatedCallback is given as value and sends what
    // the code returned, shown as text, as the value of "=result": strings quoted, numbers
    // without a fraction when they have none, an error as "error: " and its message.
    const char* const C_probeScript = R"lua(
G_id = 0
function LuaDriverInitialization (id, ip, parameters) G_id = id end

local function show (value)
    if type (value) == "string" then return '"' .. value .. '"' end
    if type (value) == "number" then return string.format ("%.17g", value) end
    return tostring (value)
end

function LuaUIUpdatedCallback (name, code)
    local chunk, problem = load (code)
    if not chunk then XUIUpdateRequest (G_id, "=result", "load: " .. problem) return end
    local results = table.pack (pcall (chunk))
    local shown = {}
    if not results[1] then shown[1] = "error: " .. tostring (results[2]) end
    if results[1] then for index = 2, results.n do shown[#shown + 1] = show (results[index]) end end
    XUIUpdateRequest (G_id, "=result", table.concat (shown, " "))
end
)lua";

    struct XLuaManagerTest : public testing::Test
    {
        XLuaManagerTest()           { manager().XaddDataUpdatedListener (&listener); }
        ~XLuaManagerTest() override
        {
            manager().XclearAllLuaDeviceDriverProcessing();
            EXPECT_TRUE (manager().XremoveDataUpdatedListener (&listener));
        }

        static XLuaDeviceDriverManager& manager()   { return *XLuaDeviceDriverManager::XgetInstance(); }

        XLuaDeviceDriverProcessor::Ptr registerProbe (const String& ip)
        {
            String message;
            EXPECT_TRUE (manager().XregisterLuaDeviceDriverProcessing (ip, probe.get(), nullptr, message)) << message;
            auto processor = manager().XgetDeviceDriverProcessor (ip);
            EXPECT_TRUE (waitForLuaStart (processor.get()));
            return processor;
        }

        // Runs the code in the processor's script as a panel control's change would; gives what
        // it returned and what it wrote to the console.
        struct Outcome
        {
            String results;
            String console;
        };

        Outcome run (XLuaDeviceDriverProcessor& processor, const String& code)
        {
            processor.XclearConsoleLog();
            listener.clear();
            XDSPGenericParameterID address;
            fillLuaAddress (address, processor.XgetDeviceIP(), C_driverID, "probe");
            processor.XUIChangedHandler (&address, code);
            const auto results = listener.valuesOf ("=result");
            EXPECT_EQ (results.size(), 1) << code;
            return { results[results.size() - 1], processor.XgetConsoleMessage() };
        }

        // The updates a run sent besides its result, as "name=value" lines.
        String otherUpdates() const
        {
            StringArray lines;
            for (const auto& update : listener.allUpdates())
                if (update.name != "=result")
                    lines.add (update.name + "=" + update.value);
            return lines.joinIntoString ("\n");
        }

        ScopedLuaDrivers drivers;
        RecordingLuaListener listener;
        LuaDriverPtr probe = makeLuaDriver (C_driverID, C_probeScript);
    };
}

//==============================================================================
TEST_F (XLuaManagerTest, OneProcessorPerAddressWithIDsFromOne)
{
    const auto first = registerProbe ("10.0.0.21");
    const auto second = registerProbe ("10.0.0.22");
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (first->XgetProcessorID(), 1);
    EXPECT_EQ (second->XgetProcessorID(), 2);
    EXPECT_EQ (manager().XgetDeviceDriverProcessorByID (1), first);
    EXPECT_EQ (manager().XgetDeviceDriverProcessorByID (2), second);
    EXPECT_EQ (manager().XgetDeviceDriverProcessorByID (3), nullptr);

    // A second registration of the address, or a text that is no IPv4 address, fails and leaves
    // the first processor running.
    const String consoleBefore = first->XgetConsoleMessage();
    for (const String ip : { "10.0.0.21", "10.0.0.021x", "host.example", "", "0.0.0.0", "::1" })
    {
        String message ("earlier");
        EXPECT_FALSE (manager().XregisterLuaDeviceDriverProcessing (ip, probe.get(), nullptr, message)) << ip;
        EXPECT_EQ (message, "Device Driver already registered for IP address : " + ip);
    }
    EXPECT_EQ (manager().XgetDeviceDriverProcessor ("10.0.0.21"), first);
    EXPECT_EQ (first->XgetConsoleMessage(), consoleBefore);
    EXPECT_FALSE (first->XisProcessorStopped());
    EXPECT_EQ (run (*first, "return 1 + 1").results, "2");

    // Unregistering stops the processor and frees its ID for the next registration.
    String message;
    EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing ("10.0.0.21", probe.get(), message));
    EXPECT_TRUE (first->XisProcessorStopped());
    EXPECT_FALSE (first->isThreadRunning());
    {
        XLogCapture quiet;
        EXPECT_EQ (manager().XgetDeviceDriverProcessor ("10.0.0.21"), nullptr);
    }
    EXPECT_EQ (manager().XgetDeviceDriverProcessorByID (1), nullptr);
    const auto third = registerProbe ("10.0.0.23");
    ASSERT_NE (third, nullptr);
    EXPECT_EQ (third->XgetProcessorID(), 1);

    for (const String ip : { "10.0.0.21", "nowhere" })
    {
        String refused;
        EXPECT_FALSE (manager().XunregisterLuaDeviceDriverProcessing (ip, probe.get(), refused));
        EXPECT_EQ (refused, "Cannot find Lua processor for IP address : " + ip);
    }
}

TEST_F (XLuaManagerTest, ClearingAllFreesTheIDsAndEndsTheDebugModeOnly)
{
    const auto first = registerProbe ("10.0.0.24");
    registerProbe ("10.0.0.25");
    XLuaDeviceDriverManager::XsetDebugMode (true);
    XLuaDeviceDriverManager::XsetKorvelDesignerLogMode (true);

    EXPECT_TRUE (manager().XclearAllLuaDeviceDriverProcessing());
    EXPECT_FALSE (XLuaDeviceDriverManager::XgetDebugMode());
    EXPECT_TRUE (XLuaDeviceDriverManager::XgetKorvelDesignerLogMode());
    EXPECT_TRUE (first->XisProcessorStopped());
    EXPECT_EQ (manager().XgetDeviceDriverProcessorByID (1), nullptr);
    EXPECT_EQ (manager().XgetDeviceDriverProcessorByID (2), nullptr);

    // The stopped processor is no listener of the manager's any more.
    listener.clear();
    first->XUIUpdateRequest ("late", "1");
    EXPECT_TRUE (listener.valuesOf ("late").isEmpty());

    EXPECT_EQ (registerProbe ("10.0.0.25")->XgetProcessorID(), 1);
    EXPECT_EQ (registerProbe ("10.0.0.24")->XgetProcessorID(), 2);
}

// The manager's lock is not held while a script starts: a registration, a look-up and an
// unregistering on another thread go through while the script's start is still running.
TEST_F (XLuaManagerTest, AScriptStartHoldsNoManagerLock)
{
    const auto blocking = makeLuaDriver (C_driverID + 1, "function LuaDriverInitialization (id, ip, parameters)\n"
                                                         "  XUIUpdateRequest (id, 'starting', ip)\n"
                                                         "end\n");
    struct OtherThread : public RecordingLuaListener
    {
        void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* address, var& value, bool create) override
        {
            RecordingLuaListener::XLuaDeviceDriverDataUpdated (address, value, create);
            if (luaObjectName (*address) != "starting")
                return;

            // Joined by the test: a thread blocked by the lock goes on once the start returned.
            worker = std::thread ([this]
            {
                auto& drivers = *XLuaDeviceDriverManager::XgetInstance();
                String message;
                sameRefused = ! drivers.XregisterLuaDeviceDriverProcessing ("10.0.0.26", driver, nullptr, message);
                otherTaken = drivers.XregisterLuaDeviceDriverProcessing ("10.0.0.27", driver, nullptr, message);
                foundSelf = drivers.XgetDeviceDriverProcessor ("10.0.0.26") != nullptr;
                otherGone = drivers.XunregisterLuaDeviceDriverProcessing ("10.0.0.27", driver, message);
                done = true;
            });

            const auto end = Time::getMillisecondCounter() + 10000;
            while (! done && Time::getMillisecondCounter() < end)
                Thread::sleep (1);
            finishedDuringStart = done.load();
        }

        const XLuaDeviceDriverDefinition* driver = nullptr;
        std::thread worker;
        std::atomic<bool> done { false }, finishedDuringStart { false };
        std::atomic<bool> sameRefused { false }, otherTaken { false }, foundSelf { false }, otherGone { false };
    };

    OtherThread other;
    other.driver = probe.get();
    manager().XaddDataUpdatedListener (&other);
    String message;
    EXPECT_TRUE (manager().XregisterLuaDeviceDriverProcessing ("10.0.0.26", blocking.get(), nullptr, message));
    EXPECT_TRUE (waitForLuaStart ("10.0.0.26"));
    EXPECT_TRUE (manager().XremoveDataUpdatedListener (&other));
    ASSERT_TRUE (other.worker.joinable());
    other.worker.join();

    EXPECT_TRUE (other.finishedDuringStart) << "the other thread waited for the manager while the script started";
    EXPECT_TRUE (other.sameRefused);
    EXPECT_TRUE (other.otherTaken);
    EXPECT_TRUE (other.foundSelf) << "the processor is filed before its script starts";
    EXPECT_TRUE (other.otherGone);
}

//==============================================================================
// The contract of the script functions, one row per call, run in processor 1 while processor 2
// runs too: what the call returned, what it wrote to the console, and the values it sent.
TEST_F (XLuaManagerTest, TheScriptFunctionsKeepTheirContract)
{
    const auto own = registerProbe ("10.0.0.31");
    const auto other = registerProbe ("10.0.0.32");
    ASSERT_NE (own, nullptr);
    ASSERT_NE (other, nullptr);
    ASSERT_EQ (own->XgetProcessorID(), 1);
    ASSERT_EQ (other->XgetProcessorID(), 2);

    // What the listener answers to a query.
    {
        XDSPGenericParameterID address;
        fillLuaAddress (address, "10.0.0.31", C_driverID, "Known");
        var value ("k");
        listener.XLuaDeviceDriverDataUpdated (&address, value, true);
    }

    struct Row
    {
        const char* code;
        const char* results;
        const char* console;
        const char* updates;
    };
    const Row rows[] = {
        // The set-ups: 0 on failure; bad arguments, ID 0 and another processor's ID are silent.
        { "return XTCPServerSetup (G_id, 0, 0)", "0", "XTCPServerSetup: Error setup TCP server at Port : 0\n", "" },
        { "return XTCPServerSetup (0, 0, 0)", "0", "", "" },
        { "return XTCPServerSetup (2, 0, 0)", "0", "", "" },
        { "return XTCPServerSetup (G_id, 'x', 0)", "0", "", "" },
        { "return XTCPServerSetup (G_id, 0)", "0", "", "" },
        { "return XTCPServerSetup (G_id, 2^31, 0)", "0", "", "" },
        { "return XTCPServerSetup (G_id, 0/0, 0)", "0", "", "" },
        { "return XTCPServerSetup (G_id, -1/0, 0)", "0", "", "" },
        { "return XTCPServerSetup (G_id + 2^32, 0, 0)", "0", "", "" },
        { "return XTCPClientSetup (G_id, '', 80, 0)", "0", "XTCPClientSetup: Invalid TCP IP and Port : :80\n", "" },
        { "return XTCPClientSetup (G_id, {}, 80, 0)", "0", "", "" },
        { "return XUDPServerSetup (G_id, 0)", "0", "XUDPServerSetup: Invalid UDP Server Port : 0\n", "" },
        { "return XUDPServerSetup (G_id)", "0", "", "" },
        { "return XURLClientSetup (2)", "0", "", "" },
        { "return XURLClientSetup ()", "0", "", "" },

        // Endpoints by ID: numbers are truncated toward zero, numeric texts taken, the range kept.
        { "return XTCPServerClose (G_id, 7.9)", "false", "XTCPServerClose: Error cannot find server ID : 7\n", "" },
        { "return XTCPServerClose (G_id, '-7.9')", "false", "XTCPServerClose: Error cannot find server ID : -7\n", "" },
        { "return XTCPServerClose (G_id, -2^31)", "false", "XTCPServerClose: Error cannot find server ID : -2147483648\n", "" },
        { "return XTCPServerClose (G_id, 2^31)", "false", "", "" },
        { "return XTCPServerClose (tostring (G_id), 7)", "false", "XTCPServerClose: Error cannot find server ID : 7\n", "" },
        { "return XTCPServerClose (2, 7)", "false", "", "" },
        { "return XTCPServerReplyMessage (G_id, 7, 1, 'x')", "false", "XTCPServerReplyMessage: Error cannot find server ID : 7\n", "" },
        { "return XTCPServerReplyMessage (G_id, 7, 1)", "false", "", "" },
        { "return XTCPClientClose (G_id, 3)", "false", "XTCPClientClose: Error cannot find client ID : 3\n", "" },
        { "return XTCPClientIsConnected (G_id, 3)", "false", "XTCPClientIsConnected: Error cannot find client ID : 3\n", "" },
        { "return XTCPClientSendMessage (G_id, 3, 'x')", "false", "XTCPClientSendMessage: Error cannot find client ID : 3\n", "" },
        { "return XTCPClientSendMessage (G_id, 3, nil)", "false", "", "" },
        { "return XUDPServerClose (G_id, 4)", "false", "XUDPServerClose: Error cannot find server ID : 4\n", "" },
        { "return XUDPClientSendMessage (G_id, '127.0.0.1', 9, 0)", "false", "", "" },
        { "return XURLClientClose (G_id, 9)", "false", "XURLClientClose: Error cannot find client ID : 9\n", "" },

        // HTTP: the synchronous requests fail with 200 on bad arguments, 400 for no such client.
        { "return XURLSendGetRequest (G_id, 9, 'http://127.0.0.1/')", "\"\" 400 false",
          "XLuaDeviceDriverProcessor::XURLSendGetRequest: Error cannot find client ID : 9\n", "" },
        { "return XURLSendGetRequest (2, 9, 'http://127.0.0.1/')", "\"\" 200 false", "", "" },
        { "return XURLSendGetRequest (G_id, 9)", "\"\" 200 false", "", "" },
        { "return XURLSendBackgroundGetRequest (G_id, 9, 'http://127.0.0.1/')", "false",
          "XLuaDeviceDriverProcessor::XURLSendBackgroundGetRequest: Error cannot find client ID : 9\n", "" },
        { "return XURLSendRequest (G_id, 9, 'http://127.0.0.1/', 'PUT', '', 'body')", "\"\" 400 false",
          "XLuaDeviceDriverProcessor::XURLSendRequest: Error cannot find client ID : 9\n", "" },
        { "return XURLSendRequest (G_id, 9, 'http://127.0.0.1/', 'PUT', '')", "\"\" 200 false", "", "" },
        { "return XURLSendBackgroundRequest (G_id, 9, 'http://127.0.0.1/', 'PUT', '', '')", "false",
          "XLuaDeviceDriverProcessor::XURLSendBackgroundRequest: Error cannot find client ID : 9\n", "" },
        { "return XURLSendBackgroundRequest (0, 9, 'http://127.0.0.1/', 'PUT', '', '')", "false", "", "" },
        { "return XURLJsonGetString (G_id, 9, 'a')", "false \"\"", "XURLJsonGetString: Error cannot find client ID : 9\n", "" },
        { "return XURLJsonGetInteger (G_id, 9, 'a')", "false 0", "XURLJsonGetInteger: Error cannot find client ID : 9\n", "" },
        { "return XURLJsonGetDouble (G_id, 9, 'a')", "false 0", "XURLJsonGetDouble: Error cannot find client ID : 9\n", "" },
        { "return XURLJsonGetString (G_id, 9)", "false", "", "" },
        { "return XURLJsonGetInteger (0, 9, 'a')", "false", "", "" },
        { "return XURLJsonGetDouble (2, 9, 'a')", "false", "", "" },

        // User-interface values: a value that is no text is sent as empty text.
        { "return XUIUpdateRequest (G_id, 'Vol', '12')", "true", "", "Vol=12" },
        { "return XUIUpdateRequest (G_id, 'Vol', 12.5)", "true", "", "Vol=12.5" },
        { "return XUIUpdateRequest (G_id, 'Vol')", "true", "", "Vol=" },
        { "return XUIUpdateRequest (G_id, 'Vol', {})", "true", "", "Vol=" },
        { "return XUIUpdateRequest (G_id, 'Gain\\255', 'a\\0b')", "true", "", "Gain\xef\xbf\xbd=a" },
        { "return XUIUpdateRequest (G_id, {}, 'x')", "false", "", "" },
        { "return XUIUpdateRequest (2, 'Vol', 'x')", "false", "", "" },
        { "return XUIGetStatus (G_id, 'Known')", "\"k\"", "", "" },
        { "return XUIGetStatus (G_id, 'Unknown')", "\"\"", "", "" },
        { "return XUIGetStatus (2, 'Known')", "\"\"", "", "" },
        { "return XUIGetStatus (G_id)", "\"\"", "", "" },

        // Timer and sleep: true whenever the processor is the caller's.
        { "return XStartTimer (G_id, 10)", "true",
          "*** Warning *** XStartTimer inteval cannot be smaller than min interval : 50. Timer ignored!\n", "" },
        { "return XStartTimer (G_id, -1)", "true", "*** Warning *** XStartTimer called with negative interval. Ignored!\n", "" },
        { "return XStartTimer (G_id)", "false", "", "" },
        { "return XStopTimer (G_id)", "true", "", "" },
        { "return XStopTimer (2)", "false", "", "" },
        { "return XSleep (G_id, 1)", "true", "", "" },
        { "return XSleep (G_id, 0)", "true", "", "" },
        { "return XSleep (G_id, 'soon')", "false", "", "" },

        // The console: with both modes off the text goes nowhere.
        { "return XConsoleLog (G_id, 'nowhere')", "true", "", "" },
        { "return XConsoleLog (G_id)", "false", "", "" },
        { "return XConsoleLog (0, 'x')", "false", "", "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.code);
        const auto outcome = run (*own, String::fromUTF8 (row.code));
        EXPECT_EQ (outcome.results, String::fromUTF8 (row.results));
        EXPECT_EQ (outcome.console, String::fromUTF8 (row.console));
        EXPECT_EQ (otherUpdates(), String::fromUTF8 (row.updates));
    }

    // Nothing reached the other processor.
    EXPECT_TRUE (other->XgetConsoleMessage().endsWith ("------ Lua Driver Initialization Complete Successfully -------\n"));
}

TEST_F (XLuaManagerTest, EndpointIDsCountFromOnePerKindAndAreReused)
{
    const auto own = registerProbe ("127.0.0.1");
    ASSERT_NE (own, nullptr);
    const int tcpPort = pickFreeTcpPort();
    const int udpPort = pickFreeUdpPort();
    const int clientPort = pickFreeTcpPort();

    const String code = "local server = XTCPServerSetup (G_id, " + String (tcpPort) + ", 0)\n"
                        "local udp = XUDPServerSetup (G_id, " + String (udpPort) + ")\n"
                        "local client = XTCPClientSetup (G_id, '127.0.0.1', " + String (clientPort) + ", 0)\n"
                        "local url = XURLClientSetup (G_id)\n"
                        "local secondClient = XTCPClientSetup (G_id, '127.0.0.1', " + String (clientPort) + ", 0)\n"
                        "local secondUrl = XURLClientSetup (G_id)\n"
                        "local closed = XTCPClientClose (G_id, client) and XURLClientClose (G_id, url)\n"
                        "local again = XTCPClientSetup (G_id, '127.0.0.1', " + String (clientPort) + ", 0)\n"
                        "local urlAgain = XURLClientSetup (G_id)\n"
                        "return server, udp, client, url, secondClient, secondUrl, closed, again, urlAgain\n";
    const auto outcome = run (*own, code);
    EXPECT_EQ (outcome.results, "1 1 1 1 2 2 true 1 1");
    EXPECT_EQ (outcome.console, "");

    // The open ones close by their IDs, once.
    const auto closing = run (*own, "return XTCPServerClose (G_id, 1), XUDPServerClose (G_id, 1), XTCPClientClose (G_id, 1),"
                                    " XTCPClientClose (G_id, 2), XURLClientClose (G_id, 1), XURLClientClose (G_id, 2),"
                                    " XTCPServerClose (G_id, 1)");
    EXPECT_EQ (closing.results, "true true true true true true false");
    EXPECT_EQ (closing.console, "XTCPServerClose: Error cannot find server ID : 1\n");
}

// The two modes decide where XConsoleLog writes; script texts are UTF-8 with invalid bytes
// replaced.
TEST_F (XLuaManagerTest, ConsoleLogFollowsTheTwoModes)
{
    const auto own = registerProbe ("10.0.0.33");
    ASSERT_NE (own, nullptr);

    struct Mode { bool debug; bool designer; const char* console; int logLines; };
    for (const Mode mode : { Mode { false, false, "", 0 }, Mode { true, false, "line \xef\xbf\xbd 7", 0 },
                             Mode { false, true, "", 1 }, Mode { true, true, "line \xef\xbf\xbd 7", 1 } })
    {
        SCOPED_TRACE (String ("debug ") + (mode.debug ? "on" : "off") + ", designer log " + (mode.designer ? "on" : "off"));
        XLuaDeviceDriverManager::XsetDebugMode (mode.debug);
        XLuaDeviceDriverManager::XsetKorvelDesignerLogMode (mode.designer);
        XLogCapture log;
        const auto outcome = run (*own, "return XConsoleLog (G_id, 'line \\255 ' .. 7)");
        EXPECT_EQ (outcome.results, "true");
        EXPECT_EQ (outcome.console, String::fromUTF8 (mode.console));
        EXPECT_EQ (log.XcountErrorLines (String::fromUTF8 ("Lua Log : line \xef\xbf\xbd 7")), mode.logLines);
    }
}

//==============================================================================
// Timer ticks and datagrams of the script set a value while value-proxy workers hand changes of
// the same name to the script, and the processor is unregistered in the middle: afterwards
// nothing reaches the listeners any more.
TEST_F (XLuaManagerTest, EventsOfEveryKindMeetAnUnregisterInTheMiddle)
{
    const int udpPort = pickFreeUdpPort();
    const auto driver = makeLuaDriver (C_driverID + 2, R"lua(
G_id = 0
G_count = 0
function LuaDriverInitialization (id, ip, parameters)
    G_id = id
    XUDPServerSetup (id, )lua" + String (udpPort) + R"lua()
    XStartTimer (id, 50)
end
function LuaTimerCallback ()
    G_count = G_count + 1
    XUIUpdateRequest (G_id, "Vol", "timer " .. G_count)
end
function LuaUDPServerMessageReceivedCallback (serverID, data)
    XUIUpdateRequest (G_id, "Vol", "udp " .. data)
end
function LuaUIUpdatedCallback (name, value)
    XUIUpdateRequest (G_id, name, "worker " .. value)
end
)lua");
    String message;
    ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing ("127.0.0.1", driver.get(), nullptr, message));
    const auto processor = manager().XgetDeviceDriverProcessor ("127.0.0.1");
    ASSERT_NE (processor, nullptr);

    std::atomic<bool> running { true };
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 3; ++worker)
    {
        workers.emplace_back ([&, worker]
        {
            XDSPGenericParameterID address;
            fillLuaAddress (address, "127.0.0.1", C_driverID + 2, "Vol");
            for (int change = 0; running && change < 100000; ++change)
            {
                processor->XUIChangedHandler (&address, String (worker) + "." + String (change));
                Thread::sleep (1);
            }
        });
    }
    workers.emplace_back ([&]
    {
        DatagramSocket sender;
        for (int datagram = 0; running && datagram < 100000; ++datagram)
        {
            const String text (datagram);
            sender.write ("127.0.0.1", udpPort, text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
            Thread::sleep (2);
        }
    });

    const auto sent = [&] (const String& prefix)
    {
        for (const auto& value : listener.valuesOf ("Vol"))
            if (value.startsWith (prefix))
                return true;
        return false;
    };
    const auto allKinds = [&] { return sent ("timer ") && sent ("udp ") && sent ("worker "); };
    const auto end = Time::getMillisecondCounter() + 10000;
    while (! allKinds() && Time::getMillisecondCounter() < end)
        korveltest::dispatchMessages (10);
    EXPECT_TRUE (allKinds());

    EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing ("127.0.0.1", driver.get(), message));
    const auto afterStop = listener.allUpdates().size();
    korveltest::dispatchMessages (200);
    running = false;
    for (auto& worker : workers)
        worker.join();

    EXPECT_TRUE (processor->XisProcessorStopped());
    EXPECT_EQ (listener.allUpdates().size(), afterStop) << "a stopped processor runs no script";
}

// A new driver's template is a script that starts.
TEST_F (XLuaManagerTest, TheNewDriverTemplateStarts)
{
    const LuaDriverPtr fresh (new XLuaDeviceDriverDefinition());
    ASSERT_TRUE (fresh->XgetLuaScript().isNotEmpty());
    XLuaDeviceDriverManager::XsetDebugMode (true);
    String message;
    ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing ("10.0.0.34", fresh.get(), nullptr, message));
    const auto processor = manager().XgetDeviceDriverProcessor ("10.0.0.34");
    ASSERT_NE (processor, nullptr);
    ASSERT_TRUE (waitForLuaStart (processor.get()));
    const String console = processor->XgetConsoleMessage();
    EXPECT_FALSE (console.contains ("*** Error ***")) << console;
    EXPECT_TRUE (console.contains ("Starting Lua Script initialization for processor ID : 1 Device IP : 10.0.0.34\n")) << console;
    EXPECT_TRUE (console.endsWith ("------ Lua Driver Initialization Complete Successfully -------\n")) << console;
}

//==============================================================================
// The controller's end clears the manager while proxy workers whose stop outlived the pool's
// end still hand values to a replaced driver, which passes each on to its successor through the
// manager: no call of the manager meets it freed, and the clearing waits for none of them.
TEST (XLuaManagerEnd, ClearingTheManagerWhileWorkersHandValuesToAReplacedDriver)
{
    ScopedLuaDrivers drivers;
    const auto driver = makeLuaDriver (C_driverID + 3, "function LuaUIUpdatedCallback (name, value) end\n");
    const String ip ("10.0.0.35");
    XLuaDeviceDriverProcessor::Ptr replaced;

    const clearunderworkers::Case handing {
        "values handed to a replaced driver",
        [&]
        {
            String message;
            const auto manager = XLuaDeviceDriverManager::XgetInstance();
            ASSERT_TRUE (manager->XregisterLuaDeviceDriverProcessing (ip, driver.get(), nullptr, message)) << message;
            replaced = manager->XgetDeviceDriverProcessor (ip);
            ASSERT_NE (replaced, nullptr);
            ASSERT_NE (manager->XrestartLuaDeviceDriverProcessing (ip, replaced.get(), driver->XgetLuaScript(), message), nullptr) << message;
        },
        [&] (int worker)
        {
            XDSPGenericParameterID address;
            fillLuaAddress (address, ip, C_driverID + 3, "Vol" + String (worker));
            replaced->XUIChangedHandler (&address, var (worker));
        },
        [] { XLuaDeviceDriverManager::XclearInstance(); },
        [&] { replaced = nullptr; }
    };

    const auto outcome = clearunderworkers::runRounds (handing, 300, 60000);
    EXPECT_GE (outcome.rounds, 20);
    EXPECT_EQ (outcome.roundsInside, outcome.rounds);
}
