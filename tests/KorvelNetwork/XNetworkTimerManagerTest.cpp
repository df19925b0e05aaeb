#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"

#include <cstdio>
#include <cstdlib>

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

    // Runs the message loop (which delivers the ticks) for a while.
    void pumpMessages (int milliseconds)
    {
        MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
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
    auto* manager = XNetworkTimerManager::XgetInstance();
    ASSERT_NE (manager, nullptr);
    EXPECT_EQ (XNetworkTimerManager::XgetInstance(), manager);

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
    auto* manager = XNetworkTimerManager::XgetInstance();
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

TEST (XNetworkTimerManager, WatchdogRestartsTheTickAfterTheMessageThreadWasBlocked)
{
    runInChild ([]
    {
        // A quarter of the real times: ticks every 100 ms, a watchdog step of 250 ms and a
        // countdown of 1000 ms, so the restart comes 1000 to 1250 ms after the last tick.
        XNetworkTimerManager::C_settings.tickIntervalMs = 100;
        XNetworkTimerManager::C_settings.watchdogStepMs = 250;
        XNetworkTimerManager::C_settings.watchdogCountdownMs = 1000;

        LogCapture log;
        CountingListener listener;
        auto* manager = XNetworkTimerManager::XgetInstance();
        manager->XaddTimerListener (&listener);
        const std::string restartLine = "*ERROR  * ***** Detected failed timer, need to restart timer";

        pumpMessages (1000);
        if (listener.calls < 5 || log.count (restartLine) != 0)
            return 1;  // ticking normally: no restart

        Thread::sleep (1500);  // the message thread is blocked: one restart
        if (log.count (restartLine) != 1)
            return 2;

        pumpMessages (600);
        const int ticksAfterRestart = listener.calls;
        if (log.count (restartLine) != 1)
            return 3;

        Thread::sleep (2750);  // blocked for longer: two more, one every five steps
        if (log.count (restartLine) != 3)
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
        auto* manager = XNetworkTimerManager::XgetInstance();
        if (manager == nullptr)
            return 1;

        manager->XaddTimerListener (&listener);
        XNetworkTimerManager::XclearInstance();

        // Clients and servers find no manager from now on and skip their registration.
        return XNetworkTimerManager::XgetInstance() == nullptr ? 0 : 2;
    });
}
