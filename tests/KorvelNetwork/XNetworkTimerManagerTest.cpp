#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkShutdown.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPControllerServer.h"
#include "KorvelNetwork/KorvelNetworkService/XBellaforteService.h"
#include "KorvelNetwork/KorvelNetworkService/XIP232Service.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "support/MessageDispatch.h"
#include "support/TestWaits.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <future>
#include <set>
#include <thread>

using namespace korveltest;

namespace
{
    struct CountingListener : public XNetworkTimerListener
    {
        void XtimerCallback() override
        {
            ++calls;
            if (onTick)
                onTick();
        }

        std::atomic<int> calls { 0 };
        std::function<void()> onTick;
    };

    // A thread that idles until asked to end.
    struct IdleThread : public Thread
    {
        IdleThread() : Thread ("Idle") { startThread(); }
        void run() override   { while (! threadShouldExit()) wait (10); }
    };

    // Runs the message loop (which delivers the ticks) for a while.
    void pumpMessages (int milliseconds)
    {
        korveltest::dispatchMessages (milliseconds);
    }

    // The watchdog and the end of the manager change the whole process for good, so those tests
    // run in a child process of their own; the child reports through its exit code.
    void runInChild (const std::function<int()>& body)
    {
        GTEST_FLAG_SET (death_test_style, "threadsafe");
        EXPECT_EXIT ({ std::fflush (nullptr); std::_Exit (body()); }, ::testing::ExitedWithCode (0), "");
    }
}

TEST (XNetworkTimerManager, ListenersChangedDuringATickTakeEffectAtTheNextOne)
{
    auto manager = XNetworkTimerManager::XgetInstance().get();
    ASSERT_NE (manager, nullptr);
    EXPECT_EQ (XNetworkTimerManager::XgetInstance().get(), manager);

    CountingListener leaving, joining, staying;
    leaving.onTick = [&]
    {
        manager->XremoveTimerListener (&leaving);
        manager->XaddTimerListener (&joining);
    };

    manager->XaddTimerListener (&staying);
    manager->XaddTimerListener (&leaving);
    manager->XaddTimerListener (&staying);  // once only

    manager->timerCallback();
    EXPECT_EQ (leaving.calls.load(), 1);
    EXPECT_EQ (joining.calls.load(), 0) << "added during the tick: first called at the next one";
    EXPECT_EQ (staying.calls.load(), 1);

    manager->timerCallback();
    EXPECT_EQ (leaving.calls.load(), 1);
    EXPECT_EQ (joining.calls.load(), 1);
    EXPECT_EQ (staying.calls.load(), 2);

    manager->XremoveTimerListener (&joining);
    manager->XremoveTimerListener (&staying);
}

TEST (XNetworkTimerManager, ListenerRemovedByAnotherDuringATickIsNotCalled)
{
    auto manager = XNetworkTimerManager::XgetInstance().get();
    CountingListener first, second;

    // Most recently added first: `second` runs before `first` and takes it out.
    manager->XaddTimerListener (&first);
    manager->XaddTimerListener (&second);
    second.onTick = [&] { manager->XremoveTimerListener (&first); };

    manager->timerCallback();
    EXPECT_EQ (second.calls.load(), 1);
    EXPECT_EQ (first.calls.load(), 0);
    manager->XremoveTimerListener (&second);
}

TEST (XNetworkTimerManager, ListenerWaitingForAnotherThreadThatChangesTheListenersDoesNotDeadlock)
{
    auto manager = XNetworkTimerManager::XgetInstance().get();
    ASSERT_NE (manager, nullptr);

    std::vector<std::string> order;
    std::mutex orderLock;
    auto record = [&] (const char* name) { std::lock_guard<std::mutex> guard (orderLock); order.push_back (name); };

    CountingListener first, changer, joining;
    first.onTick = [&] { record ("first"); };
    joining.onTick = [&] { record ("joining"); };

    // The changer, called first as the most recently added, has another thread take `first`
    // out and put `joining` in, and waits for that thread within its tick.
    changer.onTick = [&]
    {
        record ("changer");
        std::thread other ([&]
        {
            manager->XremoveTimerListener (&first);
            manager->XaddTimerListener (&joining);
        });
        other.join();
    };

    manager->XaddTimerListener (&first);
    manager->XaddTimerListener (&changer);

    // The tick runs on a thread of its own, so that a deadlock fails the test instead of hanging it.
    auto runTick = [&]
    {
        std::promise<void> done;
        auto finished = done.get_future();
        std::thread tickThread ([&] { manager->timerCallback(); done.set_value(); });

        if (finished.wait_for (std::chrono::seconds (5)) != std::future_status::ready)
        {
            tickThread.detach();
            return false;
        }

        tickThread.join();
        return true;
    };

    ASSERT_TRUE (runTick()) << "the tick did not end";
    changer.onTick = [&] { record ("changer"); };
    ASSERT_TRUE (runTick());

    // Removed during the tick: not called; added: first called at the next tick, before the
    // changer, as the most recently added.
    std::lock_guard<std::mutex> guard (orderLock);
    EXPECT_EQ (order, (std::vector<std::string> { "changer", "joining", "changer" }));
    manager->XremoveTimerListener (&changer);
    manager->XremoveTimerListener (&joining);
}

TEST (XNetworkTimerManager, RemovalOnAnotherThreadReturnsOnlyAfterTheListenersCallEnded)
{
    auto manager = XNetworkTimerManager::XgetInstance().get();
    ASSERT_NE (manager, nullptr);

    std::atomic<bool> inCall { false }, callEnded { false };
    CountingListener slow;
    slow.onTick = [&]
    {
        inCall = true;
        Thread::sleep (300);
        callEnded = true;
    };

    manager->XaddTimerListener (&slow);
    std::thread tickThread ([&] { manager->timerCallback(); });
    ASSERT_TRUE (waitUntil ([&] { return inCall.load(); }, C_faultWaitMs));

    manager->XremoveTimerListener (&slow);
    EXPECT_TRUE (callEnded.load()) << "its owner may delete the listener once the removal returned";
    tickThread.join();
}

TEST (XNetworkTimerManager, WatchdogRestartsTheTickAfterTheMessageThreadWasBlocked)
{
    runInChild ([]
    {
        // A quarter of the real times: ticks every 100 ms, a watchdog step of 250 ms and a
        // countdown of 1000 ms, so the restart comes five steps after the last tick, and then
        // every five steps while no tick comes. The steps are waits of the watchdog's thread,
        // which a loaded machine stretches: what is checked is the count of restarts the
        // steps bring, each no sooner than its steps allow, never a count by a fixed time.
        constexpr int stepMs = 250;
        XNetworkTimerManager::C_settings.tickIntervalMs = 100;
        XNetworkTimerManager::C_settings.watchdogStepMs = stepMs;
        XNetworkTimerManager::C_settings.watchdogCountdownMs = 4 * stepMs;

        LogCapture log;
        CountingListener listener;
        auto manager = XNetworkTimerManager::XgetInstance().get();
        manager->XaddTimerListener (&listener);
        const std::string restartLine = "*ERROR  * ***** Detected failed timer, need to restart timer";

        pumpMessages (1000);
        if (listener.calls < 5 || log.count (restartLine) != 0)
            return 1;  // ticking normally: no restart

        // The message thread is blocked from here (the waits below run no messages): the
        // restarts come while it stays so. The last tick came at most a tick before.
        const auto restarts = [&] (int count, double sinceMs)
        {
            const auto blocked = Time::getMillisecondCounterHiRes();
            return waitUntil ([&] { return (int) log.count (restartLine) >= count; }, 4 * C_faultWaitMs)
                && Time::getMillisecondCounterHiRes() - blocked >= sinceMs;
        };

        // One restart, no sooner than four steps after the last tick.
        if (! restarts (1, 4 * stepMs - 100 - 50) || log.count (restartLine) != 1)
            return 2;

        pumpMessages (600);
        const int ticksAfterRestart = listener.calls;
        if (log.count (restartLine) != 1)
            return 3;

        // Blocked for longer: two more, the second five steps after the first.
        if (! restarts (3, 9 * stepMs - 100 - 50) || log.count (restartLine) != 3)
            return 4;

        pumpMessages (300);
        return listener.calls > ticksAfterRestart ? 0 : 5;
    });
}

TEST (XNetworkTimerManager, NoInstanceIsHandedOutAfterShutDown)
{
    runInChild ([]
    {
        CountingListener listener;
        auto manager = XNetworkTimerManager::XgetInstance().get();
        if (manager == nullptr)
            return 1;

        manager->XaddTimerListener (&listener);
        XNetworkTimerManager::XclearInstance();

        // Clients and servers find no manager from now on and skip their registration.
        return XNetworkTimerManager::XgetInstance() == nullptr ? 0 : 2;
    });
}

// The tick counts as a call of the manager: a clearing that comes during a tick, from one of its
// listeners or from another thread, leaves the manager to the tick's end, which deletes it. The
// listeners after the clearing one are not called any more. (A manager deleted under its tick
// is a use of freed memory: the address sanitizer's build stops at it.)
TEST (XNetworkTimerManager, AClearingDuringATickLeavesTheManagerToTheTicksEnd)
{
    runInChild ([]
    {
        CountingListener clearing, later;
        // Held by nobody but the slot, as the framework's timer calls it.
        auto* manager = XNetworkTimerManager::XgetInstance().get();
        if (manager == nullptr)
            return 1;

        manager->XaddTimerListener (&later);
        manager->XaddTimerListener (&clearing);   // called first: the latest added comes first
        clearing.onTick = [] { XNetworkTimerManager::XclearInstance(); };

        manager->timerCallback();
        return later.calls == 0 && XNetworkTimerManager::XgetInstance() == nullptr ? 0 : 2;
    });
}

TEST (XNetworkShutdown, ProcessThatRanTheTransportEndsCleanlyThroughTheFrameworksShutDown)
{
    // The child ends the way a program does: its owners stop what they started, the network
    // shut-down runs, then the framework's shut-down and the static destructors (exit, not
    // _Exit). A network thread left running into them crashes the child or trips ASan.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT ({
        XNetworkTimerManager::C_settings.tickIntervalMs = 50;
        RecordingServerListener listener ([] (const std::string&, MemoryBlock& reply, unsigned int& length)
        {
            writeReply (reply, length, "ok\r");
        });

        bool ok = false;
        const int tcpPort = pickFreeTcpPort();
        XTCPServer tcpServer (tcpPort, XNetworkProtocolController, ok);
        tcpServer.XaddServerListener (&listener);
        tcpServer.startThread();
        XUDPControllerServer udpServer (0, ok);
        udpServer.XaddServerListener (&listener);
        udpServer.startThread();

        XTCPClient tcpClient;
        tcpClient.XstartClient();
        XTCPControllerClient controllerClient;
        controllerClient.XstartClient();
        XUDPClient udpClient;
        udpClient.XstartClient();

        String address ("127.0.0.1");
        char request[] = "hello\r";
        char reply[16];
        bool created = false;
        const bool exchanged = tcpClient.XsendMessageAndGetReply (address, tcpPort, true, request, 6, reply, sizeof (reply),
                                                                  false, true, 13) == 3;
        controllerClient.XsendMessage (address, tcpPort, true, request, 6, created);
        udpClient.XsendMessage (address, udpServer.XgetLocalServerPort(), request, 6);

        XIP232Service::C_settings.port = pickFreeUdpPort();
        XIP232Service::XgetInstance()->XstartClient();
        XIP232Service::XgetInstance()->XstartService (nullptr);
        XIP232Service::XgetInstance()->startThread();
        XBellaforteService::C_settings.discoveryPort = pickFreeUdpPort();
        XBellaforteDeviceID own;
        XBellaforteService::XgetInstance()->XstartService (&own, false);

        // Ticks flow, and a thread waits with the clean-up manager.
        korveltest::dispatchMessages (300);
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (new IdleThread());

        udpClient.XstopClient();
        controllerClient.XstopClient();
        tcpClient.XstopClient();
        stopServer (udpServer);
        stopServer (tcpServer);

        XNetworkShutdown::XshutdownNetwork();
        const bool endedOnce = XNetworkShutdown::XisShutDown() && XNetworkTimerManager::XgetInstance() == nullptr;
        std::fflush (nullptr);
        shutdownJuce_GUI();
        std::exit (exchanged && endedOnce ? 0 : 1);
    }, ::testing::ExitedWithCode (0), "");
}

namespace
{
    // The kernel's IDs of this process's threads.
    std::set<String> runningThreadIDs()
    {
        std::set<String> ids;
        for (const auto& entry : File ("/proc/self/task").findChildFiles (File::findDirectories, false))
            ids.insert (entry.getFileName());
        return ids;
    }

    std::set<String> C_networkThreadIDs;

    // Registered before the network's managers exist, so it runs after everything they leave to
    // the program's end: no thread of theirs may still be alive then (waits up to 5 s for the
    // last instructions of one that was just stopped).
    void checkNoNetworkThreadOutlivesTheExitHandlers()
    {
        for (int attempt = 0; attempt < 500; ++attempt)
        {
            const auto running = runningThreadIDs();
            const bool anyLeft = std::any_of (C_networkThreadIDs.begin(), C_networkThreadIDs.end(),
                                              [&] (const String& id) { return running.count (id) > 0; });
            if (! anyLeft)
                std::_Exit (0);

            Thread::sleep (10);
        }

        std::_Exit (3);
    }
}

TEST (XNetworkShutdown, ProgramEndingWithoutTheShutDownLeavesNoNetworkThreadToTheStaticDestructors)
{
    // A program that ends through std::exit somewhere, the network shut-down never called: the
    // tick's watchdog and the clean-up thread must end before the statics they use are gone.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT ({
        struct Idle : public Timer { void timerCallback() override {} } frameworkTimer;
        frameworkTimer.startTimer (1000);  // the framework's own timer thread is not ours to check
        frameworkTimer.stopTimer();
        std::thread ([] {}).join();  // a sanitizer's runtime starts its own thread with the first one
        std::atexit (checkNoNetworkThreadOutlivesTheExitHandlers);

        const auto before = runningThreadIDs();
        XNetworkTimerManager::XgetInstance();
        XNetworkThreadCleanupManager::XgetInstance();

        for (const auto& id : runningThreadIDs())
            if (before.count (id) == 0)
                C_networkThreadIDs.insert (id);

        std::fflush (nullptr);
        std::exit (C_networkThreadIDs.size() >= 2 ? 0 : 1);
    }, ::testing::ExitedWithCode (0), "");
}
