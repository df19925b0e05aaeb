#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "support/LuaDriverFixtures.h"
#include "support/MessageDispatch.h"
#include "support/TestProgramKind.h"
#include "support/TestWaits.h"
#include "support/UnacceptingTcpUnit.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// Which threads run the driver scripts: the start and the timer ticks on the processor's own
// thread, never the message thread that registers the drivers and pumps the GUI; and a stop that
// meets a script inside a long call comes back within the bound of one call.
using namespace korveltest;

namespace
{
    constexpr unsigned int C_threadDriverID = 4000400;

    // A unit that takes every TCP connection and never answers: an HTTP request to it waits for
    // a reply that does not come. Each connection is held until release() or holdBoundMs (the
    // bound of a network wait) passed; how many it holds at once is counted.
    class SilentTcpUnit
    {
    public:
        static constexpr int holdBoundMs = 10000;

        SilentTcpUnit()
        {
            listenFd = listenOnLoopback (64, address);
            boundPort = listenFd >= 0 ? ntohs (address.sin_port) : 0;
            thread = std::thread ([this] { loop(); });
        }

        ~SilentTcpUnit()
        {
            stopping = true;
            thread.join();
            release();

            if (listenFd >= 0)
                ::close (listenFd);
        }

        int port() const                { return boundPort; }
        int mostHeldAtOnce() const      { return mostHeld.load(); }
        bool released() const           { return isReleased.load(); }

        void release()
        {
            const std::lock_guard<std::mutex> guard (lock);
            isReleased = true;

            for (const auto& held : connections)
                ::close (held.fd);

            connections.clear();
        }

    private:
        struct Held
        {
            int fd;
            uint32 since;
        };

        void loop()
        {
            while (! stopping)
            {
                pollfd waiting { listenFd, POLLIN, 0 };

                if (::poll (&waiting, 1, 10) > 0)
                {
                    const int fd = ::accept (listenFd, nullptr, nullptr);
                    const std::lock_guard<std::mutex> guard (lock);

                    if (fd >= 0 && isReleased)
                        ::close (fd);
                    else if (fd >= 0)
                        connections.push_back ({ fd, Time::getMillisecondCounter() });

                    mostHeld = jmax (mostHeld.load(), (int) connections.size());
                }

                const std::lock_guard<std::mutex> guard (lock);

                for (auto held = connections.begin(); held != connections.end();)
                {
                    if (Time::getMillisecondCounter() - held->since < (uint32) holdBoundMs)
                    {
                        ++held;
                        continue;
                    }

                    ::close (held->fd);
                    held = connections.erase (held);
                }
            }
        }

        sockaddr_in address {};
        int listenFd = -1;
        int boundPort = 0;
        std::atomic<bool> stopping { false }, isReleased { false };
        std::atomic<int> mostHeld { 0 };
        std::mutex lock;
        std::vector<Held> connections;
        std::thread thread;
    };

    // Records, for each value a script sends, whether the script ran on the message thread; the
    // value "hold" keeps the script inside that call until released (or 20 s passed).
    struct ThreadRecordingListener : public RecordingLuaListener
    {
        void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* address, var& value, bool create) override
        {
            const bool onMessageThread = MessageManager::getInstance()->isThisTheMessageThread();
            RecordingLuaListener::XLuaDeviceDriverDataUpdated (address, value, create);
            {
                const std::lock_guard<std::mutex> guard (lock);
                (onMessageThread ? messageThreadCalls : otherThreadCalls)++;
            }

            if (luaObjectName (*address) == "hold")
            {
                holding = true;
                release.wait (20000);
                holding = false;
            }
        }

        int callsOnTheMessageThread() const   { const std::lock_guard<std::mutex> guard (lock); return messageThreadCalls; }
        int callsOnOtherThreads() const       { const std::lock_guard<std::mutex> guard (lock); return otherThreadCalls; }

        int messageThreadCalls = 0, otherThreadCalls = 0;
        WaitableEvent release { true };
        std::atomic<bool> holding { false };
    };

    template <typename Condition>
    bool pumpWhile (Condition condition, int timeoutMs)
    {
        const auto end = Time::getMillisecondCounter() + (uint32) timeoutMs;

        while (condition())
        {
            if (Time::getMillisecondCounter() > end)
                return false;

            korveltest::dispatchMessages (5);
        }

        return true;
    }

    struct XLuaDriverThreadTest : public testing::Test
    {
        XLuaDriverThreadTest()
        {
            manager().XaddDataUpdatedListener (&listener);
            XLuaDeviceDriverManager::XsetDebugMode (true);
        }

        ~XLuaDriverThreadTest() override
        {
            listener.release.signal();
            manager().XclearAllLuaDeviceDriverProcessing();
            EXPECT_TRUE (manager().XremoveDataUpdatedListener (&listener));
            XLuaDeviceDriverProcessor::C_settings = savedSettings;
        }

        static XLuaDeviceDriverManager& manager()   { return *XLuaDeviceDriverManager::XgetInstance(); }

        LuaDriverPtr driver (const String& script)    { return drivers.emplace_back (makeLuaDriver (C_threadDriverID, script)); }

        const XLuaDriverSettings savedSettings = XLuaDeviceDriverProcessor::C_settings;
        ScopedLuaDrivers scope;
        ThreadRecordingListener listener;
        std::vector<LuaDriverPtr> drivers;
    };
}

//==============================================================================
// Drivers whose start waits on a silent unit: each registration on the message thread returns
// while its script still waits, and the starts wait side by side.
TEST_F (XLuaDriverThreadTest, SilentDriversStartSideBySideAndRegistrationDoesNotWaitForThem)
{
    XLuaDeviceDriverProcessor::C_settings.maxCallMs = 60000;
    XLuaDeviceDriverProcessor::C_settings.urlRequestTimeoutMs = 60000;
    SilentTcpUnit unit;
    ASSERT_GT (unit.port(), 0);

    const auto silent = driver ("function LuaDriverInitialization (id, ip)\n"
                                "  XUIUpdateRequest (id, 'starting', ip)\n"
                                "  local client = XURLClientSetup (id)\n"
                                "  XURLSendGetRequest (id, client, 'http://127.0.0.1:" + String (unit.port()) + "/state')\n"
                                "  XUIUpdateRequest (id, 'started', ip)\n"
                                "end\n");
    const StringArray addresses { "10.0.4.1", "10.0.4.2", "10.0.4.3", "10.0.4.4" };

    for (const auto& ip : addresses)
    {
        String message;
        ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing (ip, silent.get(), nullptr, message)) << message;
        ASSERT_TRUE (listener.valuesOf ("started").isEmpty()) << "the registration of " << ip << " waited for its start";
        ASSERT_FALSE (unit.released());
    }

    // Every start waits on the unit at the same time.
    EXPECT_TRUE (pumpWhile ([&] { return unit.mostHeldAtOnce() < addresses.size(); }, 20000))
        << unit.mostHeldAtOnce() << " of " << addresses.size() << " starts waited at once";
    EXPECT_TRUE (listener.valuesOf ("started").isEmpty());

    unit.release();
    EXPECT_TRUE (pumpWhile ([&] { return listener.valuesOf ("started").size() < addresses.size(); }, 20000));
    for (const auto& ip : addresses)
        EXPECT_TRUE (waitForLuaStart (ip)) << ip;

    EXPECT_EQ (listener.valuesOf ("starting").size(), addresses.size());
    EXPECT_EQ (listener.callsOnTheMessageThread(), 0) << "a start ran on the message thread";
}

// A polling driver whose ticks connect to a unit that does not answer: the ticks run, and none on the message thread, which is pumped
// all along as the GUI would be.
TEST_F (XLuaDriverThreadTest, TimerTicksOfADriverPollingASilentUnitRunOffTheMessageThread)
{
    UnacceptingTcpUnit unit;
    ASSERT_GT (unit.port(), 0);
    const auto polling = driver ("G_id = 0\n"
                                 "G_ticks = 0\n"
                                 "function LuaDriverInitialization (id)\n"
                                 "  G_id = id\n"
                                 "  G_client = XTCPClientSetup (id, '127.0.0.1', " + String (unit.port()) + ", 0)\n"
                                 "  XStartTimer (id, 50)\n"
                                 "end\n"
                                 "function LuaTimerCallback ()\n"
                                 "  G_ticks = G_ticks + 1\n"
                                 "  XUIUpdateRequest (G_id, 'tick', G_ticks)\n"
                                 "  XTCPClientSendMessage (G_id, G_client, 'status?')\n"
                                 "  if G_ticks == 2 then XStopTimer (G_id) end\n"
                                 "end\n");
    String message;
    ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing ("10.0.4.9", polling.get(), nullptr, message)) << message;

    EXPECT_TRUE (pumpWhile ([&] { return listener.valuesOf ("tick").size() < 2; }, 20000))
        << manager().XgetDeviceDriverProcessor ("10.0.4.9")->XgetConsoleMessage();
    EXPECT_EQ (listener.valuesOf ("tick"), StringArray ({ "1", "2" }));
    EXPECT_EQ (listener.callsOnTheMessageThread(), 0) << "a tick ran on the message thread";
    EXPECT_GE (listener.callsOnOtherThreads(), 2);
}

// A script inside a long call on a value proxy's worker (a connect to a silent unit, or a call
// that does not come back): unregistering the driver or clearing them all on the message thread
// (a reload, going offline) comes back without waiting for the script at all, so the check of
// blocking calls sees no wait; the script ends by itself later, and the processor's thread then
// closes what the script opened.
TEST_F (XLuaDriverThreadTest, AStopDuringALongCallOfTheScriptReturnsWithoutWaitingForIt)
{
    UnacceptingTcpUnit unit;
    ASSERT_GT (unit.port(), 0);

    struct Case
    {
        const char* name;
        const char* call;     // the long call in LuaUIUpdatedCallback
        bool clearAll;
    };
    const Case cases[] = {
        { "unregister during a connect to a silent unit", "XTCPClientSendMessage (G_id, G_client, 'status?')", false },
        { "clear during a connect to a silent unit", "XTCPClientSendMessage (G_id, G_client, 'status?')", true },
        { "unregister during a call that does not return", "XUIUpdateRequest (G_id, 'hold', '')", false },
        { "clear during a call that does not return", "XUIUpdateRequest (G_id, 'hold', '')", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        listener.release.reset();
        XLuaDeviceDriverManager::XsetDebugMode (true);
        // The bound of one call, and so of a stop's wait: a tenth of the connect's own wait.
        XLuaDeviceDriverProcessor::C_settings.maxCallMs = 300;

        const String ip ("10.0.4.9");
        const auto busy = driver (String ("G_id = 0\n"
                                          "function LuaDriverInitialization (id)\n"
                                          "  G_id = id\n"
                                          "  G_client = XTCPClientSetup (id, '127.0.0.1', " + String (unit.port()) + ", 0)\n"
                                          "end\n"
                                          "function LuaUIUpdatedCallback (name, value)\n"
                                          "  XConsoleLog (G_id, 'entering\\n')\n"
                                          "  ") + c.call + "\n"
                                  "  error ('left the call')\n"
                                  "end\n");
        String message;
        ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing (ip, busy.get(), nullptr, message)) << message;
        const auto processor = manager().XgetDeviceDriverProcessor (ip);
        ASSERT_TRUE (waitForLuaStart (processor.get()));
        ASSERT_EQ (processor->XgetNumberOfTCPClients(), 1) << processor->XgetConsoleMessage();

        std::thread worker ([&processor]
        {
            XDSPGenericParameterID address;
            fillLuaAddress (address, processor->XgetDeviceIP(), C_threadDriverID, "Vol");
            processor->XUIChangedHandler (&address, var ("1"));
        });
        ASSERT_TRUE (pumpWhile ([&] { return ! processor->XgetConsoleMessage().contains ("entering\n"); }, 20000));

        {
            XLogCapture log (XLogLevelInfo);
            const OnTheMessageThread reload;

            if (c.clearAll)
                EXPECT_TRUE (manager().XclearAllLuaDeviceDriverProcessing());
            else
                EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing (ip, busy.get(), message));

            // Nothing after "entering": the script has not left its call.
            EXPECT_TRUE (processor->XgetConsoleMessage().endsWith ("entering\n")) << "the stop waited for the script";
            // The log says what became of the processor, as the normal event it is.
            EXPECT_EQ (log.XcountLines (XLogLevelInfo, "XLuaDeviceDriverManager: The script of device 10.0.4.9 is inside a call; its "
                                                       "processor is handed to the clean-up thread, and its endpoints are closed once "
                                                       "the call ends."), 1)
                << log.XgetText();
            EXPECT_EQ (log.XcountLinesContaining ("XLuaDeviceDriverProcessor->XstopProcessor"), 0) << log.XgetText();
        }

        EXPECT_TRUE (processor->XisProcessorStopped());
        listener.release.signal();
        worker.join();

        // Once the script has left, the processor's thread closes its client and ends.
        EXPECT_TRUE (processor->XgetConsoleMessage().fromFirstOccurrenceOf ("entering\n", false, false).isNotEmpty())
            << processor->XgetConsoleMessage();
        EXPECT_TRUE (pumpWhile ([&] { return processor->XgetNumberOfTCPClients() > 0 || processor->isThreadRunning(); }, 20000));
        EXPECT_EQ (manager().XgetDeviceDriverProcessor (ip), nullptr);
        // The clean-up thread that held the processor lets it go once its thread has ended; it
        // is deleted here then, before the next case or the fixture changes the settings.
        EXPECT_TRUE (pumpWhile ([&] { return processor->getReferenceCount() > 1; }, 20000)) << "the clean-up thread kept the processor";
    }
}

// A restart without a wait puts a processor of its own in place of the one it names, under the
// same processor ID and with the manager listening to it; it refuses (and leaves what is filed
// alone) when that processor is no longer the one filed under the address.
TEST_F (XLuaDriverThreadTest, ARestartReplacesOnlyTheProcessorItNames)
{
    const String ip ("10.0.4.20");
    const auto first = driver ("function LuaDriverInitialization (id) XUIUpdateRequest (id, 'first', tostring (id)) end\n");
    String message;
    ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing (ip, first.get(), nullptr, message)) << message;
    const auto gone = manager().XgetDeviceDriverProcessor (ip);
    ASSERT_TRUE (waitForLuaStart (gone.get()));
    ASSERT_TRUE (manager().XunregisterLuaDeviceDriverProcessing (ip, first.get(), message)) << message;
    ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing (ip, first.get(), nullptr, message)) << message;
    const auto filed = manager().XgetDeviceDriverProcessor (ip);
    ASSERT_TRUE (waitForLuaStart (filed.get()));
    const String restarted ("function LuaDriverInitialization (id) XUIUpdateRequest (id, 'restarted', tostring (id)) end\n");

    struct Case
    {
        const char* what;
        String address;
        const XLuaDeviceDriverProcessor* running;
    };
    const Case refused[] = {
        { "a processor unregistered since", ip, gone.get() },
        { "no processor at all", ip, nullptr },
        { "an address without a processor", "10.0.4.21", filed.get() },
    };

    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.what);
        message.clear();
        EXPECT_EQ (manager().XrestartLuaDeviceDriverProcessing (c.address, c.running, restarted, message), nullptr);
        EXPECT_EQ (message, "Cannot find Lua processor for IP address : " + c.address);
        EXPECT_EQ (manager().XgetDeviceDriverProcessor (ip), filed);
        EXPECT_FALSE (filed->XisProcessorStopped());
    }

    const int processorID = filed->XgetProcessorID();
    message.clear();
    const auto successor = manager().XrestartLuaDeviceDriverProcessing (ip, filed.get(), restarted, message);
    ASSERT_NE (successor, nullptr) << message;
    EXPECT_TRUE (message.isEmpty());
    EXPECT_NE (successor, filed);
    EXPECT_TRUE (filed->XisProcessorStopped());
    EXPECT_EQ (manager().XgetDeviceDriverProcessor (ip), successor);
    EXPECT_EQ (manager().XgetDeviceDriverProcessorByID (processorID), successor);
    ASSERT_TRUE (waitForLuaStart (successor.get()));
    EXPECT_EQ (successor->XgetProcessorID(), processorID);
    EXPECT_TRUE (pumpWhile ([&] { return listener.valuesOf ("restarted").isEmpty(); }, 20000)) << successor->XgetConsoleMessage();
    // The new script was given the same ID.
    ASSERT_EQ (listener.valuesOf ("restarted").size(), 1);
    EXPECT_EQ (listener.valuesOf ("restarted")[0].getIntValue(), processorID) << listener.valuesOf ("restarted")[0];
}

// A processor whose thread cannot be started runs nothing: its registration says so and files
// nothing, so the device registers as a first one once threads start again.
TEST_F (XLuaDriverThreadTest, ARegistrationWhoseThreadCannotStartIsRefusedAndFilesNothing)
{
    const String ip ("10.0.4.30");
    const auto script = driver ("function LuaDriverInitialization (id) XUIUpdateRequest (id, 'ran', tostring (id)) end\n");
    String message;

    struct RefusedThreads
    {
        RefusedThreads()    { XLuaDeviceDriverProcessor::C_threadStartOverride = [] (XLuaDeviceDriverProcessor&) { return false; }; }
        ~RefusedThreads()   { XLuaDeviceDriverProcessor::C_threadStartOverride = nullptr; }
    };
    {
        const RefusedThreads refused;
        XLogCapture log (XLogLevelError);
        EXPECT_FALSE (manager().XregisterLuaDeviceDriverProcessing (ip, script.get(), nullptr, message));
        EXPECT_EQ (message, "The Lua processor of device 10.0.4.30 could not be started. Device not registered.\n");
        EXPECT_EQ (log.XcountLinesContaining ("could not be started; its script does not run."), 1) << log.XgetText();
    }

    EXPECT_EQ (manager().XgetDeviceDriverProcessor (ip), nullptr);
    EXPECT_EQ (manager().XgetDeviceDriverProcessorByID (1), nullptr);

    message.clear();
    ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing (ip, script.get(), nullptr, message)) << message;
    const auto processor = manager().XgetDeviceDriverProcessor (ip);
    ASSERT_TRUE (waitForLuaStart (processor.get()));
    // The failed one gave its ID back.
    EXPECT_EQ (processor->XgetProcessorID(), 1);
    EXPECT_TRUE (pumpWhile ([&] { return listener.valuesOf ("ran").isEmpty(); }, 20000)) << processor->XgetConsoleMessage();
}

namespace
{
    // Holds back the thread of every processor started meanwhile, as a scheduler that has not
    // run a new thread yet: a registration returns with its start pending until release().
    struct LateProcessorThreads
    {
        LateProcessorThreads()
        {
            gate().reset();
            XLuaDeviceDriverProcessor::C_threadStartOverride = &startLate;
        }

        ~LateProcessorThreads()
        {
            release();
            const std::lock_guard<std::mutex> guard (starterLock());

            for (auto& starter : starters())
                starter.join();

            starters().clear();
            XLuaDeviceDriverProcessor::C_threadStartOverride = nullptr;
        }

        static void release()   { gate().signal(); }

    private:
        static bool startLate (XLuaDeviceDriverProcessor& processor)
        {
            const XLuaDeviceDriverProcessor::Ptr held (&processor);
            const std::lock_guard<std::mutex> guard (starterLock());
            starters().emplace_back ([held]
            {
                gate().wait (C_faultWaitMs);
                held->startThread();
            });
            return true;
        }

        static WaitableEvent& gate()                  { static WaitableEvent event (true); return event; }
        static std::mutex& starterLock()              { static std::mutex lock; return lock; }
        static std::vector<std::thread>& starters()   { static std::vector<std::thread> threads; return threads; }
    };
}

// Controls' values that the proxy's workers hand to their driver before the driver's start has
// ended: at once after the registration, before the processor's thread has run the start, or
// while the start of an edited script waits for the replaced one, which is inside a send to a
// silent unit. The worker returns at once, while the start is still pending; the processor
// keeps the latest value of each control in the order those came (Vol=1, Mute=0, Vol=2 keeps
// Mute=0, Vol=2), and its thread hands them to the script after LuaDriverInitialization, after a
// failed one too. None is kept after that, and a later value goes to the script directly.
TEST_F (XLuaDriverThreadTest, ValuesThatComeBeforeTheStartAreKeptAndReachTheScriptAfterItsInitialization)
{
    UnacceptingTcpUnit unit;
    ASSERT_GT (unit.port(), 0);
    const String ip ("10.0.4.40");

    const auto replaced = driver (luaScriptSendingOnItsFirstTick (unit.port()));

    struct Case
    {
        const char* what;
        bool duringASuccessorsWait;
        bool initializationFails;
    };
    const Case cases[] = {
        { "at once after the registration", false, false },
        { "at once after a registration whose initialization fails", false, true },
        { "during the wait of an edited script's start", true, false },
    };

    // One worker hands the values in turn, as one proxy's writes follow each other.
    const auto handInTurn = [] (XLuaDeviceDriverProcessor::Ptr target, std::vector<std::pair<String, String>> values,
                                std::atomic<bool>& handed)
    {
        return std::thread ([target, values, &handed]
        {
            for (const auto& value : values)
            {
                XDSPGenericParameterID address;
                fillLuaAddress (address, target->XgetDeviceIP(), C_threadDriverID, value.first);
                target->XUIChangedHandler (&address, var (value.second));
            }

            handed = true;
        });
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        listener.clear();
        XLuaDeviceDriverManager::XsetDebugMode (true);
        std::vector<XLuaDeviceDriverProcessor::Ptr> processors;
        XLuaDeviceDriverProcessor::Ptr target;
        std::unique_ptr<LateProcessorThreads> lateThreads;
        String message;

        if (c.duringASuccessorsWait)
        {
            // The replaced script is inside the send's connect when Apply comes.
            ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing (ip, replaced.get(), nullptr, message)) << message;
            processors.push_back (manager().XgetDeviceDriverProcessor (ip));
            ASSERT_TRUE (waitForLuaStart (processors.back().get()));
            ASSERT_TRUE (pumpWhile ([&] { return unit.waitingConnects() == 0; }, C_faultWaitMs)) << processors.back()->XgetConsoleMessage();

            const OnTheMessageThread apply;
            target = manager().XrestartLuaDeviceDriverProcessing (ip, processors.back().get(), luaScriptReportingOrder(), message);
        }
        else
        {
            lateThreads = std::make_unique<LateProcessorThreads>();
            const auto script = driver (luaScriptReportingOrder (c.initializationFails));
            ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing (ip, script.get(), nullptr, message)) << message;
            target = manager().XgetDeviceDriverProcessor (ip);
        }

        ASSERT_NE (target, nullptr) << message;
        processors.push_back (target);
        ASSERT_TRUE (target->XisStartPending());

        std::atomic<bool> handed { false };
        auto worker = handInTurn (target, { { "Vol", "1" }, { "Mute", "0" }, { "Vol", "2" } }, handed);

        // The worker is back while the start is still pending (its thread held, or the replaced
        // script still inside its connect).
        EXPECT_TRUE (pumpWhile ([&] { return ! handed.load(); }, C_faultWaitMs));
        EXPECT_TRUE (target->XisStartPending());
        EXPECT_EQ (target->XgetNumberOfKeptValues(), 2);
        EXPECT_TRUE (listener.valuesOf ("order").isEmpty());

        if (lateThreads != nullptr)
            LateProcessorThreads::release();

        EXPECT_TRUE (pumpWhile ([&] { return listener.valuesOf ("order").size() < 3; }, C_faultWaitMs)) << target->XgetConsoleMessage();
        worker.join();
        EXPECT_EQ (listener.valuesOf ("order").joinIntoString (", "), String ("init, Mute=0, Vol=2")) << target->XgetConsoleMessage();
        EXPECT_EQ (target->XgetNumberOfKeptValues(), 0);
        EXPECT_EQ (target->XgetConsoleMessage().contains ("*** Error *** error detected when trying to call LuaDriverInitialization\n"),
                   c.initializationFails) << target->XgetConsoleMessage();
        EXPECT_FALSE (target->XgetConsoleMessage().contains ("no script state")) << target->XgetConsoleMessage();

        // After the hand-over a value goes to the script on its worker's thread.
        std::atomic<bool> handedLater { false };
        handInTurn (target, { { "Vol", "3" } }, handedLater).join();
        EXPECT_EQ (listener.valuesOf ("order").joinIntoString (", "), String ("init, Mute=0, Vol=2, Vol=3")) << target->XgetConsoleMessage();

        manager().XclearAllLuaDeviceDriverProcessing();
        lateThreads.reset();

        for (const auto& processor : processors)
            EXPECT_TRUE (pumpWhile ([&] { return processor->isThreadRunning(); }, C_faultWaitMs)) << processor->XgetDeviceIP();
    }
}

// Values that come while the processor's thread hands the kept ones to the script (each call
// of the script takes 100 ms) follow them: a control already handed gets its new value at the
// end, one still kept gets its new value at the end in place of the old, and a new control
// comes last; none goes to the script on its worker's thread ahead of them.
TEST_F (XLuaDriverThreadTest, ValuesThatComeWhileTheKeptOnesAreHandedOverFollowThem)
{
    const auto script = driver ("G_id = 0\n"
                                "function LuaDriverInitialization (id)\n"
                                "  G_id = id\n"
                                "  XUIUpdateRequest (id, 'order', 'init')\n"
                                "end\n"
                                "function LuaUIUpdatedCallback (name, value)\n"
                                "  XUIUpdateRequest (G_id, 'order', name .. '=' .. value)\n"
                                "  XSleep (G_id, 100)\n"
                                "end\n");
    const auto hand = [] (const XLuaDeviceDriverProcessor::Ptr& target, const String& name, const String& value)
    {
        std::thread ([&]
        {
            XDSPGenericParameterID address;
            fillLuaAddress (address, target->XgetDeviceIP(), C_threadDriverID, name);
            target->XUIChangedHandler (&address, var (value));
        }).join();
    };

    String message;
    XLuaDeviceDriverProcessor::Ptr target;
    {
        const LateProcessorThreads lateThreads;
        ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing ("10.0.4.41", script.get(), nullptr, message)) << message;
        target = manager().XgetDeviceDriverProcessor ("10.0.4.41");
        ASSERT_NE (target, nullptr);

        for (int index = 0; index < 10; ++index)
            hand (target, "C" + String (index), String (index));

        EXPECT_EQ (target->XgetNumberOfKeptValues(), 10);
    }

    // The first kept value is in the script: nine are still kept, 900 ms of calls.
    ASSERT_TRUE (pumpWhile ([&] { return listener.valuesOf ("order").size() < 2; }, C_faultWaitMs)) << target->XgetConsoleMessage();
    hand (target, "C0", "new");
    hand (target, "C9", "new");
    hand (target, "D", "1");

    StringArray expected { "init" };
    for (int index = 0; index < 9; ++index)
        expected.add ("C" + String (index) + "=" + String (index));
    expected.addArray (StringArray { "C0=new", "C9=new", "D=1" });

    EXPECT_TRUE (pumpWhile ([&] { return listener.valuesOf ("order").size() < expected.size(); }, C_faultWaitMs)) << target->XgetConsoleMessage();
    EXPECT_EQ (listener.valuesOf ("order").joinIntoString (", "), expected.joinIntoString (", ")) << target->XgetConsoleMessage();
    EXPECT_TRUE (pumpWhile ([&] { return target->XgetNumberOfKeptValues() > 0; }, C_faultWaitMs));

    // Then a value goes to the script too, behind them.
    hand (target, "E", "1");
    EXPECT_TRUE (pumpWhile ([&] { return listener.valuesOf ("order").size() <= expected.size(); }, C_faultWaitMs));
    EXPECT_EQ (listener.valuesOf ("order").joinIntoString (", "), expected.joinIntoString (", ") + ", E=1");
}
