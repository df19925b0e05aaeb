#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "support/TestWaits.h"
#include <gtest/gtest.h>

#include <atomic>

namespace
{
    // A thread that sleeps in its own wait until notified and then ends, as the services do.
    class XCooperativeThread : public Thread
    {
    public:
        XCooperativeThread() : Thread ("cooperative") {}
        ~XCooperativeThread() override  { stopThread (5000); }
        void run() override             { while (! threadShouldExit()) wait (-1); }
    };

    // A thread that ignores every request until the test lets it go, as one caught in a long
    // call does.
    class XHeldThread : public Thread
    {
    public:
        XHeldThread() : Thread ("held") {}
        ~XHeldThread() override         { letGo.signal(); waitForThreadToExit (korveltest::C_faultWaitMs); }

        void run() override
        {
            while (! letGo.wait (5))
                ++passes;
            endedByItself = true;
        }

        WaitableEvent letGo;
        std::atomic<int> passes { 0 };
        std::atomic<bool> endedByItself { false };
    };
}

TEST (XNetworkIOThreadStop, AWokenThreadEndsInsideTheWaitAndOneThatOutlivesItIsLeftRunningNeverKilled)
{
    EXPECT_TRUE (XNetworkIO::XstopThread (nullptr, 0));

    XCooperativeThread cooperative;
    ASSERT_TRUE (cooperative.startThread());
    // Only the notification wakes it: without one the wait below would run out.
    EXPECT_TRUE (XNetworkIO::XstopThread (&cooperative, 5000));
    EXPECT_FALSE (cooperative.isThreadRunning());

    XHeldThread held;
    ASSERT_TRUE (held.startThread());
    EXPECT_FALSE (XNetworkIO::XstopThread (&held, 100));
    EXPECT_TRUE (held.threadShouldExit()) << "asked to exit";
    // Still running its loop: its passes go on (bounded wait, a loaded machine schedules it late).
    const int passes = held.passes;
    const auto end = Time::getMillisecondCounter() + (uint32) korveltest::C_faultWaitMs;
    while (held.passes.load() <= passes + 2 && Time::getMillisecondCounter() < end)
        Thread::sleep (5);
    EXPECT_TRUE (held.isThreadRunning()) << "killed";
    EXPECT_GT (held.passes.load(), passes + 2) << "no longer running its loop";

    held.letGo.signal();
    EXPECT_TRUE (held.waitForThreadToExit (korveltest::C_faultWaitMs));
    EXPECT_TRUE (held.endedByItself);
}
