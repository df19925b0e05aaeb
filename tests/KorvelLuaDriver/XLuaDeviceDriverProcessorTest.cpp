// The script processor of a Lua-driven device, with the real interpreter running fixture
// scripts through the driver function library: the console texts of a start, the callbacks,
// the script timer, the sandbox and its bounds, stopping under a running callback, HTTP against
// a fake server and endpoints against peers in the peer namespace.

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelLuaDriver/XLuaDeviceDriverProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "support/FakePeers.h"
#include "support/MessageDispatch.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    // The ID 7 is the one start() passes to XstartProcessor, and the two must agree. Several tests
    // compare the console against this text character by character, so the leading space and the
    // newline after the ID count too.
    const String startLines = "-------------------- Start of Lua Driver ---------------------\n"
                              " Lua Processor ID : 7\n";
    // Written after a successful start. The final newline belongs to it, because tests use
    // endsWith with this text and cut its length off the console to get what the listeners heard.
    const String completionLine = "------ Lua Driver Initialization Complete Successfully -------\n";

    // Pumps the message loop until the condition holds or the time is up.
    template <typename Condition>
    bool pumpUntil (Condition condition, int timeoutMs = korveltest::C_faultWaitMs)
    {
        // The bound is measured on the clock and not in loop rounds, as a round can take longer
        // than its 5 ms when a dispatched message runs script code.
        const auto end = Time::getMillisecondCounter() + (uint32) timeoutMs;

        // The condition is tested before the clock, so one that already holds returns without
        // dispatching anything, and one that came true during the last dispatch still counts even
        // when the time is up.
        while (! condition())
        {
            if (Time::getMillisecondCounter() > end)
                return false;

            // Short slices, so that the condition is looked at again soon after a message has
            // changed what it reads.
            korveltest::dispatchMessages (5);
        }

        return true;
    }

    // For showing that something does not happen: it uses up the whole time, where pumpUntil
    // returns at the first sight of its condition.
    void pumpFor (int ms)
    {
        const auto end = Time::getMillisecondCounter() + (uint32) ms;

        while (Time::getMillisecondCounter() < end)
            korveltest::dispatchMessages (5);
    }

    // What the processor tells its listeners.
    struct RecordingListener : public XLuaDeviceDriverListener
    {
        // Records a value as "name=value". The name is key 0 of the address, the same key
        // objectAddress() fills, and it stays empty if key 0 holds no text. An update without a
        // value is recorded with nothing after the sign, as in "Mute=".
        void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* address, var& value, bool create) override
        {
            String name;
            address->XreadKeyAttr (0, name);
            // Reports can come from a worker thread that drives a callback while the test thread
            // reads, so both vectors are touched under the lock.
            const std::lock_guard<std::mutex> guard (lock);
            updates.push_back (name + "=" + value.toString());
        }

        // Answers the script's XUIGetStatus, whatever address it asks for. The tests set
        // stateAnswer before they start the script, which is why it is read without the lock.
        void XLuaDeviceDriverDataGetState (XDSPGenericParameterID*, var& value) override   { value = stateAnswer; }

        void XLuaDeviceDriverConsoleLogUpdated (String& text) override
        {
            const std::lock_guard<std::mutex> guard (lock);
            // A report carries the whole console text up to then and not just the new part, so the
            // last entry can be compared with the processor's own console.
            consoles.push_back (text);
        }

        // Returns a copy made under the lock, and an empty string if nothing was reported yet. A
        // reference would outlive the guard and could be read while another report grows the
        // vector.
        String lastConsole()
        {
            const std::lock_guard<std::mutex> guard (lock);
            return consoles.empty() ? String() : consoles.back();
        }

        // A copy for the same reason as in lastConsole(), in the order in which the updates
        // arrived.
        std::vector<String> allUpdates()
        {
            const std::lock_guard<std::mutex> guard (lock);
            return updates;
        }

        // Guards consoles and updates, but not stateAnswer.
        std::mutex lock;
        std::vector<String> consoles;
        std::vector<String> updates;
        var stateAnswer;
    };

    // An address of a driver's user-interface object, as the proxies hand it to the processor.
    std::unique_ptr<XDSPGenericParameterID> objectAddress (const String& name)
    {
        // The definition lays out the address first and key 0 is then replaced by the object's
        // name; the order matters, since the replacement needs the key to be there. Tests pass the
        // get() of the returned temporary to XUIChangedHandler, which works because the temporary
        // lives until that whole expression has ended.
        auto address = std::make_unique<XDSPGenericParameterID>();
        XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (address.get());
        address->XreplaceKeyAttr (0, name);
        return address;
    }

    // Holds one definition, one processor and one listener for a script. The tests that loop over
    // a table call TearDown() and SetUp() by hand between their cases, so both must bear
    // repeating. They renew the definition, the processor and the settings but not the listener,
    // whose recorded consoles and updates carry over from one case to the next.
    class LuaProcessorTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The settings are static and so shared by all processors of the program. They are
            // saved before a test lowers a bound, so that the change does not reach the tests that
            // run later.
            savedSettings = XLuaDeviceDriverProcessor::C_settings;
            XLuaDeviceDriverManager::XsetDebugMode (true);
            definition = new XLuaDeviceDriverDefinition();
        }

        void TearDown() override
        {
            // Null if no script was started since the last SetUp(). That happens at the end of the
            // table tests: their last step is a SetUp() by hand, after which GoogleTest calls
            // TearDown() once more.
            if (processor != nullptr)
            {
                // The order matters: the script is stopped first, then the thread is told to end
                // and waited for, and the listener is detached and the processor released after
                // that, when the thread can no longer be in the middle of a report.
                processor->XstopProcessor();
                processor->signalThreadShouldExit();
                // An expectation and not an assertion, so that a thread that misses its 5 seconds
                // fails the test but the listener is still detached and the settings are still
                // restored.
                EXPECT_TRUE (XNetworkIO::XstopThread (processor.get(), 5000));
                // The processor was given the plain address of a fixture member, so it must let go
                // of it before the fixture is destroyed.
                processor->XremoveDataUpdatedListener (&listener);
                processor = nullptr;
            }

            // Put back after the thread was stopped, so that the script under test ran with the
            // test's own bounds to its end.
            XLuaDeviceDriverProcessor::C_settings = savedSettings;
            XLuaDeviceDriverManager::XsetDebugMode (false);
        }

        // Starts the script with processor ID 7 for the device at that address.
        bool start (const String& script, const String& deviceIP = "127.0.0.1", XDeviceGenericParameterID* parameters = nullptr)
        {
            // The processor gets its script through the definition, so the text is set there
            // before the processor is created.
            definition->XsetLuaScript (script);
            processor = new XLuaDeviceDriverProcessor (deviceIP, definition.get(), parameters);
            // Added before the start, or the listener would miss the first console lines, which
            // the console test compares in full.
            processor->XaddDataUpdatedListener (&listener);
            processor->startThread();
            // The result is the outcome of the whole start: false if the script does not load, if
            // its top level fails, or if LuaDriverInitialization is missing or fails. The console
            // can be read straight after it, without pumping messages.
            return processor->XstartProcessor (7);
        }

        String console() const   { return processor->XgetConsoleMessage(); }

        XLuaDriverSettings savedSettings;
        XLuaDeviceDriverDefinition::Ptr definition;
        XLuaDeviceDriverProcessor::Ptr processor;
        // Declared last and therefore destroyed first. The processor member would outlive it, so
        // TearDown() has to detach the listener and release the processor before the members go.
        RecordingListener listener;
    };

    //==========================================================================
    // The console of a start and of a failing callback

    struct ConsoleCase
    {
        const char* name;
        const char* script;
        // What start() must return for the script.
        bool started;
        // A beginning and not the full text, since the end of an interpreter message depends on
        // the interpreter's own wording.
        const char* expectedAfterStartLines;   // the console's text after the two start lines begins so
        bool completion;                       // ends with the completion line
    };

    TEST_F (LuaProcessorTest, StartWritesTheConsoleOfEachOutcome)
    {
        // The failures come from three successive stages. The syntax error stops at loading.
        // "error ('broken')" loads but fails while its top level runs. "x = 1" loads and runs, yet
        // defines no LuaDriverInitialization, so the call that follows meets nil. The interpreter
        // names a chunk loaded from a string after its text, which is why the script itself shows
        // up in the first message.
        const ConsoleCase cases[] = {
            { "syntax error", "function LuaDriverInitialization (", false,
              "*** Error *** error detected trying to load Lua Script\n[string \"function LuaDriverInitialization (\"]:1:", false },
            { "no initialisation", "x = 1", false,
              "*** Error *** error detected when trying to call LuaDriverInitialization\nattempt to call a nil value\n", false },
            { "chunk fails", "error ('broken')", false,
              "*** Error *** error detected when trying initialization script by pcall\n", false },
            { "success", "function LuaDriverInitialization (id, ip, parameters) XConsoleLog (id, string.format ('init %d %s\\n', id, ip)) end",
              true, "init 7 127.0.0.1\n", true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // An expectation, so that a wrong outcome still shows the console below and the
            // remaining cases run.
            EXPECT_EQ (start (c.script), c.started);

            // Taken once, so that the three checks below look at the same text.
            const String text = console();
            EXPECT_TRUE (text.startsWith (startLines + c.expectedAfterStartLines)) << text;
            EXPECT_EQ (text.endsWith (completionLine), c.completion) << text;

            // The listeners were told of everything but the completion line.
            EXPECT_EQ (listener.lastConsole(), c.completion ? text.dropLastCharacters (completionLine.length()) : text);

            // Gives the next case a new definition, processor and console. The listener stays the
            // same, but lastConsole() looks at the latest report only, so what earlier cases left
            // behind does no harm.
            TearDown();
            SetUp();
        }
    }

    TEST_F (LuaProcessorTest, CallbackRaisingATableWritesUnknownError)
    {
        // Lua lets a script raise any value as an error. A table without a __tostring has no text
        // to show, so the console gets a fixed sentence that names the callback.
        ASSERT_TRUE (start ("function LuaDriverInitialization () end\n"
                            "function LuaUIUpdatedCallback (name, value) error ({}) end\n"
                            "function LuaTCPServerMessageReceivedCallback () error ('plain text') end"));

        // The handler calls the script before it returns, so the console can be checked on the
        // next line without pumping.
        processor->XUIChangedHandler (objectAddress ("Vol").get(), var ("3"));
        EXPECT_TRUE (console().endsWith (completionLine + "Unknown Error when trying to call LuaUIUpdatedCallback\n")) << console();
    }

    TEST_F (LuaProcessorTest, ControlChangeReachesTheScriptAndAnAddressWithoutTextKeyGivesAnEmptyName)
    {
        // The ID is kept in the global "driver" because callbacks other than the initialisation
        // are not given it, while XConsoleLog needs it. Many scripts below do the same.
        ASSERT_TRUE (start ("function LuaDriverInitialization (id) driver = id end\n"
                            "function LuaUIUpdatedCallback (name, value) XConsoleLog (driver, '[' .. name .. ']=' .. value .. '\\n') end"));

        // The number arrives in a form that ".." can join to text, and 12.5 is written without
        // padding or rounding.
        processor->XUIChangedHandler (objectAddress ("Vol").get(), var (12.5));

        XDSPGenericParameterID withoutKey;
        // Key 0 is a number here, so reading it as text yields nothing. The script must still be
        // called, with an empty name, instead of the change being dropped.
        withoutKey.XaddKeyAttr ((unsigned int) 5);
        processor->XUIChangedHandler (&withoutKey, var ("x"));
        // A null address takes the same way as one without a text key: the callback runs with an
        // empty name and the value "y".
        processor->XUIChangedHandler (nullptr, var ("y"));

        EXPECT_TRUE (console().endsWith ("[Vol]=12.5\n[]=x\n[]=y\n")) << console();
    }

    TEST_F (LuaProcessorTest, InitialisationGetsTheDeviceParametersOfKnownTypes)
    {
        // The descriptions give the names and the attributes below give the values, matched by
        // position: "User" is the first and gets "admin", "Key" is the fifth and gets the three
        // bytes. An attribute added or left out in the middle would shift all that follow.
        for (const char* name : { "User", "Gain", "Enabled", "Channel", "Key" })
        {
            int index = 0;
            definition->XnewDeviceIDParameterDescription (index)->XsetName (name);
        }

        XDeviceGenericParameterID parameters;
        parameters.XaddDeviceAttr (String ("admin"));
        parameters.XaddDeviceAttr (1.5);
        parameters.XaddDeviceAttr (true);
        // A type the script side has no counterpart for. Its name is left out of the table, so
        // p.Channel reads as nil, and the parameter after it still lands under its own name.
        parameters.XaddDeviceAttr ((unsigned char) 7);
        // The zero in the middle shows that the bytes are handed over by length: #p.Key is 3,
        // where a conversion that stops at a zero would give 1.
        const unsigned char key[] = { 0x61, 0x00, 0x62 };
        parameters.XaddDeviceAttr (key, 3u);

        ASSERT_TRUE (start ("function LuaDriverInitialization (id, ip, p)\n"
                            "  XConsoleLog (id, string.format ('%s %s %s %s %d\\n', p.User, p.Gain, tostring (p.Enabled),"
                            "               tostring (p.Channel), #p.Key))\n"
                            "end", "127.0.0.1", &parameters)) << console();

        EXPECT_TRUE (console().contains ("admin 1.5 true nil 3\n")) << console();
    }

    TEST_F (LuaProcessorTest, RestartRunsTheNewTextWithTheSameIDAndForgetsTheOldScript)
    {
        // Leaves two traces for the restart to remove: a URL client held by the processor and a
        // global variable held by the interpreter.
        ASSERT_TRUE (start ("function LuaDriverInitialization (id) XURLClientSetup (id) end\nold = 1"));
        ASSERT_EQ (processor->XgetNumberOfURLClients(), 1);

        // The restart is accepted here and carried out later, so the new console can be read only
        // once the start is no longer pending.
        ASSERT_TRUE (processor->XrestartProcessor ("function LuaDriverInitialization (id) XConsoleLog (id, 'old=' .. tostring (old) .. '\\n') end"));
        // The messages must be pumped while waiting. The 20 seconds are a bound for a fault and
        // not an expected duration.
        ASSERT_TRUE (pumpUntil ([this] { return ! processor->XisStartPending(); }, 20000));

        EXPECT_EQ (processor->XgetProcessorID(), 7);
        EXPECT_EQ (processor->XgetNumberOfURLClients(), 0);
        // Compared as a whole: the console begins anew with the same ID, nothing of the first
        // start is left in it, and "old=nil" shows that the new text runs without the globals of
        // the old one.
        EXPECT_EQ (console(), startLines + "old=nil\n" + completionLine);
    }

    TEST_F (LuaProcessorTest, ConsoleKeepsItsTailPastItsBound)
    {
        // The script writes 200 lines of 9 characters, 1800 in all, which is six times this bound,
        // so text must be dropped while it runs.
        XLuaDeviceDriverProcessor::C_settings.maxConsoleChars = 300;
        ASSERT_TRUE (start ("function LuaDriverInitialization (id)\n"
                            "  for i = 1, 200 do XConsoleLog (id, string.format ('line %03d\\n', i)) end\n"
                            "end"));

        const String text = console();
        // The completion line is allowed on top of the bound, so the limit checked is 300 plus its
        // length.
        EXPECT_LE (text.length(), 300 + completionLine.length());
        // The notice stands at the front, where the dropped text was, so a reader of the console
        // sees at once that its beginning is missing.
        EXPECT_TRUE (text.startsWith ("*** Error *** console bound reached; older text dropped\n")) << text;
        // The newest lines survive, and the start lines go along with the oldest output.
        EXPECT_TRUE (text.endsWith ("line 199\nline 200\n" + completionLine)) << text;
        EXPECT_FALSE (text.contains ("line 001")) << text;
    }

    //==========================================================================
    // The script timer

    TEST_F (LuaProcessorTest, TimerRefusesShortIntervalsAndLeavesTheRunningTimer)
    {
        // 200 is accepted. 49 and 10 are below the minimum of 50 and give one warning apiece,
        // while -1 is told apart and gets its own text. The value 50 itself is allowed, as the
        // next test shows by using it.
        ASSERT_TRUE (start ("function LuaDriverInitialization (id) driver = id\n"
                            "  XStartTimer (id, 200); XStartTimer (id, 49); XStartTimer (id, 10); XStartTimer (id, -1) end\n"
                            "function LuaTimerCallback () end"));

        // Compared letter by letter with what the processor writes, so a change of the wording has
        // to be made in both places.
        const String warning = "*** Warning *** XStartTimer inteval cannot be smaller than min interval : 50. Timer ignored!\n";
        EXPECT_EQ (console(), startLines + warning + warning
                              + "*** Warning *** XStartTimer called with negative interval. Ignored!\n" + completionLine);
        // The refused calls must not stop or change the timer that was already running.
        EXPECT_EQ (processor->XgetTimerInterval(), 200);
    }

    TEST_F (LuaProcessorTest, TimerTicksUntilTheScriptStopsIt)
    {
        // The script counts its own ticks and stops the timer from inside the callback at the
        // third, so the stop has to work while a tick is being handled.
        ASSERT_TRUE (start ("ticks = 0\n"
                            "function LuaDriverInitialization (id) driver = id; XStartTimer (id, 50) end\n"
                            "function LuaTimerCallback ()\n"
                            "  ticks = ticks + 1; XConsoleLog (driver, 'tick ' .. ticks .. '\\n')\n"
                            "  if ticks == 3 then XStopTimer (driver) end\n"
                            "end"));

        EXPECT_TRUE (pumpUntil ([this] { return console().contains ("tick 3\n"); }));
        // Six intervals of 50 ms: a timer that went on after XStopTimer would have written "tick
        // 4" by now, and the check below would no longer find "tick 3" at the end.
        pumpFor (300);
        EXPECT_TRUE (console().endsWith ("tick 1\ntick 2\ntick 3\n")) << console();
        // An interval of 0 stands for no running timer.
        EXPECT_EQ (processor->XgetTimerInterval(), 0);
    }

    TEST_F (LuaProcessorTest, TickThatMeetsARunningCallbackRunsAfterIt)
    {
        // The callback below keeps busy for 0.3 seconds, which must not be ended by the bound on
        // the length of a call.
        XLuaDeviceDriverProcessor::C_settings.maxCallMs = 5000;
        // The callback starts a timer of 50 ms and then stays busy for about 300, so the first
        // tick falls due while the script is still in use. The timer callback stops the timer, so
        // a single "tick" is expected.
        ASSERT_TRUE (start ("function LuaDriverInitialization (id) driver = id end\n"
                            "function LuaUIUpdatedCallback (name)\n"
                            "  XConsoleLog (driver, 'busy\\n'); XStartTimer (driver, 50)\n"
                            "  local t = os.clock (); while os.clock () - t < 0.3 do end\n"
                            "  XConsoleLog (driver, 'done\\n')\n"
                            "end\n"
                            "function LuaTimerCallback () XConsoleLog (driver, 'tick\\n'); XStopTimer (driver) end"));

        // The callback runs on a second thread because this one has to pump messages meanwhile.
        // Called from here, it would keep the message loop from running and the tick could not
        // meet it.
        std::thread worker ([this] { processor->XUIChangedHandler (objectAddress ("Vol").get(), var ("1")); });
        // An expectation and not an assertion: an assertion returns at once, and destroying a
        // std::thread that was not joined ends the whole program.
        EXPECT_TRUE (pumpUntil ([this] { return console().contains ("tick\n"); }));
        worker.join();

        // The tick met the callback, was retried instead of dropped, and ran once after it.
        EXPECT_TRUE (console().endsWith ("busy\ndone\ntick\n")) << console();
    }

    //==========================================================================
    // The sandbox

    struct SandboxCase
    {
        // Shown by SCOPED_TRACE with a failed check, to tell which row of the table it came from.
        const char* name;
        const char* script;        // $CANARY stands for the canary file's path
        const char* consoleText;   // what the console must contain
    };

    TEST_F (LuaProcessorTest, SandboxRefusesWhatReachesTheHostAndBoundsTheScript)
    {
        // The file shows whether a script reached the disk: its text must be unchanged after each
        // row, whatever the console says.
        const File canary = File::getSpecialLocation (File::tempDirectory).getChildFile ("lua-canary.txt");

        // The first rows try what is absent from the interpreter, be it a whole library such as io
        // or a single function such as os.execute. string.dump makes a precompiled chunk, which
        // load must refuse. The others meet the URL check or a bound. In the loop under pcall the
        // script catches the error itself, so the bound must hold even though the loop would
        // otherwise go on with its next round.
        const SandboxCase cases[] = {
            { "io.open", "io.open ('$CANARY', 'w'):write ('gone')", "attempt to index a nil value (global 'io')" },
            { "os.execute", "os.execute ('echo gone > $CANARY')", "attempt to call a nil value (field 'execute')" },
            { "os.remove", "os.remove ('$CANARY')", "attempt to call a nil value (field 'remove')" },
            { "os.getenv", "local home = os.getenv ('HOME')", "attempt to call a nil value (field 'getenv')" },
            { "require", "require ('io')", "attempt to call a nil value (global 'require')" },
            { "package.loadlib", "package.loadlib ('libc.so.6', 'system')", "attempt to index a nil value (global 'package')" },
            { "dofile", "dofile ('$CANARY')", "attempt to call a nil value (global 'dofile')" },
            { "loadfile", "loadfile ('$CANARY')", "attempt to call a nil value (global 'loadfile')" },
            { "binary chunk", "assert (load (string.dump (function () return 1 end)))", "attempt to load a binary chunk" },
            { "file URL", "function LuaDriverInitialization (id)\n"
                          "  local client = XURLClientSetup (id)\n"
                          "  local reply = XURLSendGetRequest (id, client, 'file://$CANARY')\n"
                          "  if reply ~= '' then error ('read ' .. reply) end\n"
                          "end", "Error only http:// and https:// URLs are allowed : file://" },
            { "endpoints past their bound", "function LuaDriverInitialization (id)\n"
                          "  XURLClientSetup (id); XURLClientSetup (id); XURLClientSetup (id)\n"
                          "end", "XURLClientSetup: Error the script holds 2 URL clients already" },
            { "memory", "local t = {} for i = 1, 100000000 do t[i] = string.rep ('x', 1 << 20) .. i end",
                        "*** Error *** the script reached its memory bound of 4194304 bytes\n" },
            { "endless loop", "while true do end", "*** Error *** the script ran longer than its bound of 200 ms in one call\n" },
            { "endless loop under pcall", "while true do pcall (function () while true do end end) end",
                                          "*** Error *** the script ran longer than its bound of 200 ms in one call\n" },
            { "long sleep", "function LuaDriverInitialization (id) XSleep (id, 60000) end",
                            "*** Error *** XSleep of 60000 ms cut to 20 ms\n" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Written anew for each row, so that damage done by one script is not blamed on the
            // next.
            ASSERT_TRUE (canary.replaceWithText ("canary"));
            // The bounds are set inside the loop because the TearDown() at its end puts the saved
            // settings back.
            XLuaDeviceDriverProcessor::C_settings.maxURLClients = 2;
            // This is the 4194304 in the expected text. The memory script asks for strings of
            // 1048576 characters and keeps them, so it gets there within a few rounds.
            XLuaDeviceDriverProcessor::C_settings.maxMemoryBytes = 4 * 1024 * 1024;
            XLuaDeviceDriverProcessor::C_settings.maxCallMs = 200;
            // Well below the 200 ms of a call, so that the sleep cut to this length ends before
            // the call's own bound is reached.
            XLuaDeviceDriverProcessor::C_settings.maxSleepMs = 20;

            // The result is not checked, as it differs between the rows: a script whose sleep is
            // cut can still start, while one that meets nil cannot. The console text is what tells
            // them apart.
            start (String (c.script).replace ("$CANARY", canary.getFullPathName()));

            EXPECT_TRUE (console().contains (c.consoleText)) << console();
            // A message alone would not prove that nothing was done before it was written, so the
            // file is checked as well.
            EXPECT_EQ (canary.loadFileAsString(), "canary");

            TearDown();
            SetUp();
        }
    }

    // A library function still hands its result over when the script has filled its memory:
    // the interpreter reports a refused allocation with a long jump, which must never unwind
    // the host's own frames (nor end the program outside a protected call).
    TEST_F (LuaProcessorTest, ALibraryFunctionAtTheMemoryBoundStillDeliversItsResult)
    {
        XLuaDeviceDriverProcessor::C_settings.maxMemoryBytes = 1024 * 1024;
        // 65536 characters, far more than a string of about 4 KB, whose refusal ends the filling
        // loop in the script below.
        listener.stateAnswer = String::repeatedString ("v", 64 * 1024);

        // The loop keeps strings of about 4 KB until an allocation is refused, and pcall turns
        // that into full = true. The table is still held during XUIGetStatus, so collecting
        // garbage cannot make room for the answer. It is released afterwards, because building the
        // text for the report needs memory again.
        ASSERT_TRUE (start ("function LuaDriverInitialization (id)\n"
                            "  local hold = {}\n"
                            "  local full = not pcall (function () while true do hold[#hold + 1] = string.rep ('x', 4096) .. #hold end end)\n"
                            "  local answer = XUIGetStatus (id, 'Big')\n"
                            "  hold = nil; collectgarbage ()\n"
                            "  XUIUpdateRequest (id, 'Length', tostring (full) .. ' ' .. #answer)\n"
                            "end"))
            << console();

        // "true" confirms that the memory really was full, and 65536 that the answer arrived
        // uncut.
        EXPECT_EQ (listener.allUpdates(), std::vector<String> { "Length=true 65536" }) << console();
    }

    TEST_F (LuaProcessorTest, SandboxKeepsWhatADriverNeeds)
    {
        // The assertions run at the script's top level, so the first that fails makes start()
        // return false, and the console shows its line. The load with mode "b" is given plain text
        // and must succeed: a mode asked for by the script does not decide what is accepted, which
        // is the other side of the refused binary chunk above. The two escaped bytes are one UTF-8
        // character, hence the length 1.
        EXPECT_TRUE (start ("assert (type (os.time ()) == 'number')\n"
                            "assert (os.time { year = 2020, month = 1, day = 2, hour = 12 } > 0)\n"
                            "assert (#os.date ('%Y-%m-%d') == 10)\n"
                            "assert (os.difftime (5, 2) == 3)\n"
                            "assert (type (os.clock ()) == 'number')\n"
                            "assert (load ('return 1 + 1') () == 2)\n"
                            "assert (load ('return 3', 'chunk', 'b') () == 3)\n"
                            "assert (string.format ('%d-%s', 3, 'x') == '3-x' and ('abc'):upper () == 'ABC')\n"
                            "assert (table.concat ({ 'a', 'b' }, ',') == 'a,b')\n"
                            "assert (math.floor (2.5) == 2 and math.maxinteger > 0)\n"
                            "assert (utf8.char (72, 105) == 'Hi' and utf8.len ('\\xC3\\xA4') == 1)\n"
                            "assert (pcall (error, 'x') == false)\n"
                            "function LuaDriverInitialization () end"))
            << console();
    }

    //==========================================================================
    // Stopping

    TEST_F (LuaProcessorTest, StopWaitsForTheRunningCallbackAndLaterReportsDoNothing)
    {
        // Leaves the callback room for its 0.2 seconds, so that what ends it is its own last line
        // and not the bound.
        XLuaDeviceDriverProcessor::C_settings.maxCallMs = 5000;
        ASSERT_TRUE (start ("function LuaDriverInitialization (id) driver = id; XURLClientSetup (id) end\n"
                            "function LuaUIUpdatedCallback (name)\n"
                            "  XConsoleLog (driver, 'busy ' .. name .. '\\n')\n"
                            "  local t = os.clock (); while os.clock () - t < 0.2 do end\n"
                            "end"));

        // On a second thread, so that the processor can be stopped from here while the script is
        // inside the callback.
        std::thread worker ([this] { processor->XUIChangedHandler (objectAddress ("A").get(), var ("1")); });
        // Stopping earlier could come before the callback has begun, and the test would then show
        // nothing about a running one.
        ASSERT_TRUE (pumpUntil ([this] { return console().contains ("busy A\n"); }));

        processor->XstopProcessor();
        worker.join();

        EXPECT_TRUE (processor->XisProcessorStopped());
        // The client was opened by the initialisation and not closed by the script, so it is the
        // stop that has to release it.
        EXPECT_EQ (processor->XgetNumberOfURLClients(), 0);

        // The processor object still exists after the stop and may be told of changes. The call
        // must return without running the script, which the missing "busy B" shows.
        processor->XUIChangedHandler (objectAddress ("B").get(), var ("2"));
        EXPECT_FALSE (console().contains ("busy B")) << console();
    }

    //==========================================================================
    // User-interface values

    TEST_F (LuaProcessorTest, UpdatesAndQueriesReachTheListeners)
    {
        listener.stateAnswer = "42";
        // The second request leaves out the value, which must reach the listeners as an empty one
        // and not be dropped.
        ASSERT_TRUE (start ("function LuaDriverInitialization (id)\n"
                            "  XUIUpdateRequest (id, 'Vol', '12'); XUIUpdateRequest (id, 'Mute')\n"
                            "  XConsoleLog (id, 'state ' .. XUIGetStatus (id, 'Vol') .. '\\n')\n"
                            "end"));

        // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
        // would take the comma in the list as the start of another macro argument.
        EXPECT_EQ (listener.allUpdates(), (std::vector<String> { "Vol=12", "Mute=" }));
        EXPECT_TRUE (console().contains ("state 42\n")) << console();
    }

    //==========================================================================
    // HTTP against a fake server

    TEST_F (LuaProcessorTest, JsonGettersReadTheDeliveredReplyInTheCallbackAndTheLastSynchronousOneElsewhere)
    {
        korveltest::FakeHttpServer server ([] (const korveltest::FakeHttpServer::Request& request)
        {
            // The two targets answer with different numbers, so the value a getter returns tells
            // which reply it was read from: 1 for the synchronous one, 2 for the one in the
            // background.
            korveltest::FakeHttpServer::Response response;
            // The client reads the first value of an attribute's array.
            response.body = request.target == "/sync" ? "{\"v\": [1]}" : "{\"v\": [2]}";
            return response;
        });

        // The server's port is known only at run time, so the address is joined into the script
        // text.
        const String base ("http://127.0.0.1:" + String (server.port()));
        // The reply callback reads "v" while its own reply is being delivered and gets 2. It then
        // starts a timer, whose callback runs outside any delivery and must get 1 again, the value
        // of the last synchronous request.
        ASSERT_TRUE (start ("function LuaDriverInitialization (id)\n"
                            "  driver = id; client = XURLClientSetup (id)\n"
                            "  local body, status, json = XURLSendGetRequest (id, client, '" + base + "/sync')\n"
                            "  XConsoleLog (id, string.format ('sync %d %s\\n', status, tostring (json)))\n"
                            "  XURLSendBackgroundGetRequest (id, client, '" + base + "/background')\n"
                            "end\n"
                            "function LuaURLReplyCallback (client, reply, status, json)\n"
                            "  local found, v = XURLJsonGetInteger (driver, client, 'v')\n"
                            "  XConsoleLog (driver, string.format ('reply %s %d\\n', tostring (found), v))\n"
                            "  XStartTimer (driver, 50)\n"
                            "end\n"
                            "function LuaTimerCallback ()\n"
                            "  local found, v = XURLJsonGetInteger (driver, client, 'v')\n"
                            "  XConsoleLog (driver, string.format ('timer %s %d\\n', tostring (found), v))\n"
                            "  XStopTimer (driver)\n"
                            "end")) << console();

        // The timer's line is the last one written, so once it is there the lines of the other two
        // steps are there as well.
        EXPECT_TRUE (pumpUntil ([this] { return console().contains ("timer "); }, 10000)) << console();
        EXPECT_TRUE (console().contains ("sync 200 true\n")) << console();
        // Both lines are checked in one piece, which fixes their order: the background reply was
        // read first and did not replace the stored synchronous one.
        EXPECT_TRUE (console().contains ("reply true 2\ntimer true 1\n")) << console();
    }

    TEST_F (LuaProcessorTest, SecondQueuedRequestForOneURLGivesFalseAndTheQueueIsBounded)
    {
        // The slow target keeps the first request in hand for 500 ms, so the others are queued
        // while it is still unanswered.
        korveltest::FakeHttpServer server ([] (const korveltest::FakeHttpServer::Request& request)
        {
            if (request.target == "/slow")
                std::this_thread::sleep_for (std::chrono::milliseconds (500));

            return korveltest::FakeHttpServer::Response {};
        });

        XLuaDeviceDriverProcessor::C_settings.maxQueuedRequests = 2;
        const String base ("http://127.0.0.1:" + String (server.port()));
        // The sleep of 100 ms lets the first request leave the queue. Then "/queued" waits as the
        // first of two, the same URL again gives false, "/other" takes the second place and
        // "/more" finds the queue full. This makes true, true, false, true, false.
        ASSERT_TRUE (start ("function LuaDriverInitialization (id)\n"
                            "  local client = XURLClientSetup (id)\n"
                            "  local first = XURLSendBackgroundGetRequest (id, client, '" + base + "/slow')\n"
                            "  XSleep (id, 100)\n"
                            "  local second = XURLSendBackgroundGetRequest (id, client, '" + base + "/queued')\n"
                            "  local third = XURLSendBackgroundGetRequest (id, client, '" + base + "/queued')\n"
                            "  local fourth = XURLSendBackgroundGetRequest (id, client, '" + base + "/other')\n"
                            "  local fifth = XURLSendBackgroundGetRequest (id, client, '" + base + "/more')\n"
                            "  XConsoleLog (id, tostring (first) .. tostring (second) .. tostring (third)\n"
                            "                   .. tostring (fourth) .. tostring (fifth) .. '\\n')\n"
                            "end\n"
                            "function LuaURLReplyCallback () end")) << console();

        // The one in hand is out of the queue; two wait, and a third is past the bound.
        EXPECT_TRUE (console().contains ("XLuaDeviceDriverProcessor::XURLSendBackgroundGetRequest: Error 2 requests wait already, "
                                         "the most a client may queue\ntruetruefalsetruefalse\n")) << console();
    }

    //==========================================================================
    // Work the count hook never sees: finalizers, the string library's matching, a slow device

    struct UnseenWorkCase
    {
        // Shown with a failed check to tell the rows apart.
        const char* name;
        const char* script;        // reports "After" only if it went on past what must end it
        const char* consoleText;   // what the console must contain
    };

    TEST_F (LuaProcessorTest, WorkOutsideTheInterpreterEndsWithinTheCallBound)
    {
        // The refusal comes from setmetatable itself, before any finalizer could exist.
        const char* const refused = "setmetatable: a metatable with __gc is not allowed in a driver script";
        const char* const tooLong = "*** Error *** the script ran longer than its bound of 200 ms in one call\n";
        // Lua marks an object for finalizing if __gc is present when the metatable is set, even as
        // false, and the function can be filled in later, so presence alone must be refused. In
        // the pattern rows eight lazy items look for a "b" that is not there: for the first start
        // position alone there are 76904685 ways to split 32 letters. The plain search compares
        // about 524288 letters at each of 524288 positions.
        const UnseenWorkCase cases[] = {
            { "finalizer", "setmetatable ({}, { __gc = function ()\n"
                           "  local t = os.clock (); while os.clock () - t < 1 do end\n"
                           "  XUIUpdateRequest (7, 'After', '')\n"
                           "end })\n"
                           "collectgarbage ()", refused },
            { "finalizer put in place later", "local mt = { __gc = false }\n"
                                              "pcall (setmetatable, {}, mt)\n"
                                              "mt.__gc = function () XUIUpdateRequest (7, 'After', '') end\n"
                                              "collectgarbage ()\n"
                                              "setmetatable ({}, mt)", refused },
            { "find", "string.find (string.rep ('a', 32), '.-.-.-.-.-.-.-.-b')\nXUIUpdateRequest (7, 'After', '')", tooLong },
            { "match under pcall", "pcall (string.match, string.rep ('a', 32), '.-.-.-.-.-.-.-.-b')\nXUIUpdateRequest (7, 'After', '')",
              tooLong },
            { "method gsub", "local s = string.rep ('a', 32)\ns:gsub ('.-.-.-.-.-.-.-.-b', 'x')\nXUIUpdateRequest (7, 'After', '')",
              tooLong },
            { "gmatch", "for x in string.gmatch (string.rep ('a', 32), '(.-)(.-)(.-)(.-)(.-)(.-)(.-)(.-)b') do end\n"
                        "XUIUpdateRequest (7, 'After', '')", tooLong },
            { "plain find", "string.find (string.rep ('a', 1 << 20), string.rep ('a', 1 << 19) .. 'b', 1, true)\n"
                            "XUIUpdateRequest (7, 'After', '')", tooLong },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Set for each row, since the TearDown() at the end of the loop restores the saved
            // value.
            XLuaDeviceDriverProcessor::C_settings.maxCallMs = 200;

            // None of the scripts defines LuaDriverInitialization, so the start fails in any case.
            // The console text and the missing "After" are what show that the work was ended.
            EXPECT_FALSE (start (c.script));
            EXPECT_TRUE (console().contains (c.consoleText)) << console();
            // The listener is not cleared between the rows and none of them may report, so the
            // list has to stay empty through the whole table.
            EXPECT_TRUE (listener.allUpdates().empty()) << "went on past the bound";

            TearDown();
            SetUp();
        }
    }

    // The library's loops in C as long as a number the script gives (here sized so that each
    // ran for seconds unbounded; with 2^52 they ran for months), also those that call a library
    // function at each step: each ends at the call's bound, also under pcall, and a repetition
    // of nothing is made at once.
    struct LongLoopCase
    {
        // Shown with a failed check to tell the rows apart.
        const char* name;
        const char* script;   // reports "After" once the loop is done
        // Decides three checks at once: whether the start succeeds, whether the bound's message is
        // written and whether "After" is reported.
        bool ends;            // true: the call ends at its bound; false: the loop is done at once
    };

    TEST_F (LuaProcessorTest, LongLoopsOfTheLibraryEndWithinTheCallBound)
    {
        const char* const tooLong = "*** Error *** the script ran longer than its bound of 200 ms in one call\n";
        // 1 << 27 is 134217728 steps. A __len that returns it makes the library treat an empty
        // table as that long. rawequal and rawlen are C functions, so the sort calls them without
        // running script code. In the gsub rows an empty match occurs 65537 times in 65536
        // letters, and each puts in 32768 empty pieces: more than two thousand million steps whose
        // result does not grow by a single character.
        const LongLoopCase cases[] = {
            { "rep of nothing", "local s = string.rep ('', 1 << 31) .. string.rep ('', 1 << 52, '')\nXUIUpdateRequest (7, 'After', s)\n"
                                "function LuaDriverInitialization () end", false },
            { "rep in the initialisation", "function LuaDriverInitialization (id)\n"
                                           "  XUIUpdateRequest (id, 'After', string.rep ('', 1 << 52))\n"
                                           "end", false },
            { "move over an empty range", "table.move ({}, 1, 1 << 27, 2)\nXUIUpdateRequest (7, 'After', '')", true },
            { "move into another table under pcall", "pcall (table.move, {}, 1, 1 << 27, 1, {})\nXUIUpdateRequest (7, 'After', '')", true },
            { "insert under a huge __len", "local t = setmetatable ({}, { __len = function () return 1 << 27 end })\n"
                                           "table.insert (t, 1, 'x')\nXUIUpdateRequest (7, 'After', '')", true },
            { "remove under a huge __len", "local t = setmetatable ({}, { __len = function () return 1 << 27 end })\n"
                                           "table.remove (t, 1)\nXUIUpdateRequest (7, 'After', '')", true },
            { "sort under a huge __len with a comparator of the library", "local t = setmetatable ({}, { __len = function () return 1 << 27 end })\n"
                                                                           "pcall (table.sort, t, rawequal)\nXUIUpdateRequest (7, 'After', '')", true },
            { "sort under a huge __len whose __index is a library function",
              "local t = setmetatable ({}, { __len = function () return 1 << 27 end, __index = rawlen })\n"
              "table.sort (t)\nXUIUpdateRequest (7, 'After', '')", true },
            { "gsub text of %0 over empty matches", "string.gsub (string.rep ('a', 1 << 16), '', string.rep ('%0', 1 << 15))\n"
                                                    "XUIUpdateRequest (7, 'After', '')", true },
            { "gsub text of an empty capture", "string.gsub (string.rep ('a', 1 << 16), '(x*)', string.rep ('%1', 1 << 15))\n"
                                               "XUIUpdateRequest (7, 'After', '')", true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            XLuaDeviceDriverProcessor::C_settings.maxCallMs = 200;

            // SetUp() does not renew the listener, and the first two rows report "After", which
            // would otherwise be counted against the rows that follow.
            listener.updates.clear();
            // Measured around the whole start, because a loop that ends at last but far too late
            // would still write the right message.
            const auto started = Time::getMillisecondCounterHiRes();
            const bool succeeded = start (c.script);
            const auto elapsedMs = Time::getMillisecondCounterHiRes() - started;

            EXPECT_EQ (succeeded, ! c.ends) << console();
            EXPECT_EQ (console().contains (tooLong), c.ends) << console();
            EXPECT_EQ (listener.allUpdates().empty(), c.ends) << "went on past the bound, or never reached its end";
            // Ten times the bound: slack for a slow machine, yet short of the seconds such a loop
            // would take if nothing ended it.
            EXPECT_LT (elapsedMs, 2000.0) << "the start took " << elapsedMs << " ms against a bound of 200 ms";

            TearDown();
            SetUp();
        }
    }

    // A device that trickles its reply (fast enough for the HTTP stack's own stall time-out)
    // is cut off when the script's call has no time left, not when the reply is complete.
    TEST_F (LuaProcessorTest, ARequestOfTheScriptEndsWithTheCallsTime)
    {
        // Created before the server and the request, so that the message about the cut is caught
        // whenever it is written.
        korveltest::LogCapture log;
        korveltest::FakeHttpServer server ([] (const korveltest::FakeHttpServer::Request&)
        {
            korveltest::FakeHttpServer::Response response;
            // 2010 bytes in all. At 20 bytes every 100 ms the reply would take about ten seconds,
            // against a call that may last 400 ms. The number comes last, so the JSON is
            // incomplete until the very end.
            response.body = "{\"v\": [" + std::string (2000, ' ') + "1]}";
            response.trickleGapMs = 100;
            response.trickleBytes = 20;
            return response;
        });

        XLuaDeviceDriverProcessor::C_settings.maxCallMs = 400;
        // The result is left unchecked, as the test is about when the request ended, and that is
        // read from the log.
        start ("function LuaDriverInitialization (id)\n"
               "  local client = XURLClientSetup (id)\n"
               "  XURLSendGetRequest (id, client, 'http://127.0.0.1:" + String (server.port()) + "/')\n"
               "end");

        const std::string cut = "cut off at its deadline of ";
        const auto text = log.text();
        const auto at = text.find (cut);
        // An assertion, because the position is used for arithmetic below and would make no sense
        // if the text was not found.
        ASSERT_NE (at, std::string::npos) << text;
        // std::stoi reads the digits that follow and stops at the first other character. The
        // deadline can be less than 400, since a part of the call's time has gone by before the
        // request begins, but not more.
        EXPECT_LE (std::stoi (text.substr (at + cut.size())), 400) << text;
    }

    // A reply nested past the JSON reader's bound reaches the script as text, without JSON.
    TEST_F (LuaProcessorTest, AReplyNestedTooDeeplyIsTextWithoutJsonForTheScript)
    {
        // The request's budget is what is left of the call: a bound for a fault, well past the
        // time a slow (instrumented) build takes to move and refuse the megabyte.
        XLuaDeviceDriverProcessor::C_settings.maxCallMs = 60000;
        // Raised together with the call's bound, as the smaller of the two would otherwise still
        // cut the request short.
        XLuaDeviceDriverProcessor::C_settings.urlRequestTimeoutMs = 60000;
        korveltest::FakeHttpServer server ([] (const korveltest::FakeHttpServer::Request&)
        {
            korveltest::FakeHttpServer::Response response;
            // 1048576 opening brackets, so that the nesting is as deep as the text is long. A
            // reader that recursed without a limit would run out of stack on it.
            response.body = std::string (1 << 20, '[');
            return response;
        });

        const String url ("http://127.0.0.1:" + String (server.port()) + "/");
        // The same reply is fetched in both ways, as a synchronous answer and through the queue,
        // and both must give the full text with the JSON flag false. The getter after the first
        // one must report that nothing was found instead of reading something left over.
        ASSERT_TRUE (start ("function LuaDriverInitialization (id)\n"
                            "  driver = id; client = XURLClientSetup (id)\n"
                            "  local body, status, json = XURLSendGetRequest (id, client, '" + url + "')\n"
                            "  local found = XURLJsonGetString (id, client, 'v')\n"
                            "  XConsoleLog (id, string.format ('sync %d %d %s %s\\n', #body, status, tostring (json), tostring (found)))\n"
                            "  XURLSendBackgroundGetRequest (id, client, '" + url + "')\n"
                            "end\n"
                            "function LuaURLReplyCallback (client, reply, status, json)\n"
                            "  XConsoleLog (driver, string.format ('background %d %s\\n', #reply, tostring (json)))\n"
                            "end")) << console();

        // The whole megabyte and status 200 arrive: refusing the JSON does not make the request
        // itself a failure.
        EXPECT_TRUE (console().contains ("sync 1048576 200 false false\n")) << console();
        EXPECT_TRUE (pumpUntil ([this] { return console().contains ("background "); }, 10000)) << console();
        EXPECT_TRUE (console().contains ("background 1048576 false\n")) << console();
    }

    //==========================================================================
    // Endpoints against a peer of the peer namespace

    TEST_F (LuaProcessorTest, DatagramFromTheDeviceIsAnsweredWholeAndTheServerClosesFromItsOwnReport)
    {
        // Without the peer namespace the test fails here instead of being passed over, so a
        // machine that is not set up for it does not go unnoticed.
        ASSERT_TRUE (korveltest::PeerNetwork::available());
        const int port = 39471;

        // The processor is started for the peer's address, so the datagram comes from the script's
        // own device. The callback answers to the port after the server's and then closes the very
        // server whose report it is handling.
        ASSERT_TRUE (start ("function LuaDriverInitialization (id) driver = id; server = XUDPServerSetup (id, " + String (port) + ") end\n"
                            "function LuaUDPServerMessageReceivedCallback (server, data)\n"
                            "  XConsoleLog (driver, 'got ' .. #data .. '\\n')\n"
                            "  XUDPClientSendMessage (driver, '" + String (korveltest::PeerNetwork::C_peerAddress) + "', " + String (port + 1)
                            + ", 0, 'ok' .. #data)\n"
                            "  XUDPServerClose (driver, server)\n"
                            "end", korveltest::PeerNetwork::C_peerAddress)) << console();
        // Shows that the server was open before the peer sends, so that the count of 0 at the end
        // comes from the script's close.
        ASSERT_EQ (processor->XgetNumberOfUDPServers(), 1);

        std::string answer;
        // The code given to run() acts as the device. It hands its result out through "answer",
        // which stays empty if anything on the way fails.
        ASSERT_TRUE (korveltest::PeerNetwork::run ([&]
        {
            // Opened inside the function because a socket belongs to the network namespace in
            // which it was created.
            const int fd = ::socket (AF_INET, SOCK_DGRAM, 0);
            sockaddr_in local {};
            local.sin_family = AF_INET;
            // The script sends its answer to this port, so the socket is bound to it before the
            // datagram goes out. Otherwise a quick answer could find nobody listening.
            local.sin_port = htons ((uint16_t) (port + 1));
            local.sin_addr.s_addr = htonl (INADDR_ANY);
            ::bind (fd, reinterpret_cast<sockaddr*> (&local), sizeof (local));

            // If no answer comes, recv gives up after 5 seconds and the test fails on the empty
            // text instead of hanging.
            timeval wait { 5, 0 };
            ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof (wait));

            sockaddr_in target {};
            target.sin_family = AF_INET;
            target.sin_port = htons ((uint16_t) port);
            ::inet_pton (AF_INET, korveltest::PeerNetwork::C_controllerAddress, &target.sin_addr);
            // With 28 bytes of IPv4 and UDP headers this is more than a link with the usual
            // 1500-byte limit carries in one packet, yet the script must receive it as a single
            // message of 1500 bytes.
            const std::vector<char> datagram (1500, 'd');
            ::sendto (fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*> (&target), sizeof (target));

            char buffer[64] = {};
            const auto got = ::recv (fd, buffer, sizeof (buffer), 0);

            // recv returns -1 when the time is up, so the length is converted only when it is
            // positive.
            if (got > 0)
                answer.assign (buffer, (size_t) got);

            ::close (fd);
        }));

        // The number is the length the script saw, so this confirms both directions at once: the
        // datagram arrived whole and the answer came back.
        EXPECT_EQ (answer, "ok1500");
        EXPECT_TRUE (console().contains ("got 1500\n")) << console();

        // The answer left before the callback closed its server.
        EXPECT_TRUE (pumpUntil ([this] { return processor->XgetNumberOfUDPServers() == 0; }));
    }
}

namespace
{
    // This second unnamed namespace is the same one as above within a translation unit, which is
    // why the fixture and the helpers can be used here.
    TEST_F (LuaProcessorTest, ConnectionFromTheDeviceIsReportedAndAnswered)
    {
        ASSERT_TRUE (korveltest::PeerNetwork::available());
        const int port = 39481;

        // The connection is reported in one callback and its data in another. The reply names both
        // server and connection, since a server can hold several connections.
        ASSERT_TRUE (start ("function LuaDriverInitialization (id) driver = id; XTCPServerSetup (id, " + String (port) + ", 0) end\n"
                            "function LuaTCPServerConnectionCreatedCallback (server, connection)\n"
                            "  XConsoleLog (driver, string.format ('created %d %d\\n', server, connection))\n"
                            "end\n"
                            "function LuaTCPServerMessageReceivedCallback (server, connection, data)\n"
                            "  XTCPServerReplyMessage (driver, server, connection, 'echo:' .. data)\n"
                            "end", korveltest::PeerNetwork::C_peerAddress)) << console();
        // The server must be listening before the peer connects, or the connection would be
        // refused and there would be no second try.
        ASSERT_EQ (processor->XgetNumberOfTCPServers(), 1);

        std::string answer;
        ASSERT_TRUE (korveltest::PeerNetwork::run ([&]
        {
            const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
            // Keeps the wait for the reply to 5 seconds, so that a script that does not answer
            // leads to a failed comparison and not to a test that hangs.
            timeval wait { 5, 0 };
            ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof (wait));

            sockaddr_in target {};
            target.sin_family = AF_INET;
            target.sin_port = htons ((uint16_t) port);
            ::inet_pton (AF_INET, korveltest::PeerNetwork::C_controllerAddress, &target.sin_addr);

            // If the connection fails, nothing is sent and the answer stays empty, so the
            // comparison after run() reports it.
            if (::connect (fd, reinterpret_cast<sockaddr*> (&target), sizeof (target)) == 0)
            {
                ::send (fd, "hi", 2, 0);
                char buffer[64] = {};
                const auto got = ::recv (fd, buffer, sizeof (buffer), 0);

                // A closed connection gives 0 and a time-out -1. Both leave the answer empty.
                if (got > 0)
                    answer.assign (buffer, (size_t) got);
            }

            ::close (fd);
        }));

        EXPECT_EQ (answer, "echo:hi");
        // The first server and its first connection are both numbered 1. These are the numbers the
        // script passes back when it replies.
        EXPECT_TRUE (console().contains ("created 1 1\n")) << console();
    }
}
