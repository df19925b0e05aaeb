#include "KorvelJuceHeader.h"
#include "KorvelUtility/XStopToken.h"
#include "support/ThreadState.h"

#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <thread>
#include <time.h>
#include <unistd.h>

// The stop of a thread's work: what its open scopes count, the waits that end at it, and the
// aborts it runs once while they are registered, never after.
namespace
{
    constexpr int C_longWaitMs = 10000;
    constexpr double C_promptMs = 2500.0;
}

TEST (XStopToken, AThreadIsStoppedByAnyTokenOfItsOpenScopesOnly)
{
    XStopToken outer, inner, other;
    EXPECT_FALSE (XStopToken::XcurrentIsStopped());

    {
        const XStopToken::XScope outerScope (outer);
        {
            const XStopToken::XScope innerScope (inner);
            outer.XrequestStop();
            EXPECT_TRUE (XStopToken::XcurrentIsStopped()) << "the outer scope's token";
            outer.XclearStop();
            other.XrequestStop();
            EXPECT_FALSE (XStopToken::XcurrentIsStopped()) << "a token of no open scope";
            inner.XrequestStop();
            EXPECT_TRUE (XStopToken::XcurrentIsStopped());
        }

        EXPECT_FALSE (XStopToken::XcurrentIsStopped()) << "the inner scope is closed";
        EXPECT_EQ (XStopToken::XfailureLevel(), XLogLevelError);
        outer.XrequestStop();
        EXPECT_EQ (XStopToken::XfailureLevel(), XLogLevelInfo);
        EXPECT_EQ (XStopToken::XfailureLevel (XLogLevelWarning), XLogLevelWarning);
    }

    EXPECT_FALSE (XStopToken::XcurrentIsStopped());
    std::atomic<bool> seenOnOtherThread { true };
    std::thread ([&] { seenOnOtherThread = XStopToken::XcurrentIsStopped(); }).join();
    EXPECT_FALSE (seenOnOtherThread.load()) << "scopes belong to their thread";
}

// A sleep ends at a stop requested from another thread, and at once when the stop came first.
TEST (XStopToken, ASleepEndsAtTheStop)
{
    for (const bool stopFirst : { false, true })
    {
        SCOPED_TRACE (stopFirst ? "stopped before" : "stopped meanwhile");
        XStopToken token;
        std::atomic<bool> started { false }, slept { true };

        if (stopFirst)
            token.XrequestStop();

        const auto start = Time::getMillisecondCounterHiRes();
        std::thread sleeper ([&]
        {
            const XStopToken::XScope scope (token);
            started = true;
            slept = XStopToken::XsleepUnlessStopped (C_longWaitMs);
        });

        while (! started.load())
            std::this_thread::yield();

        token.XrequestStop();
        sleeper.join();
        EXPECT_FALSE (slept.load());
        EXPECT_LT (Time::getMillisecondCounterHiRes() - start, C_promptMs);
    }

    XStopToken quiet;
    const XStopToken::XScope scope (quiet);
    EXPECT_TRUE (XStopToken::XsleepUnlessStopped (5)) << "the whole time passes without a stop";
}

// An abort runs once for the first stop of any of the scopes' tokens while it is registered, at
// once when the work was stopped already, and never after its registration ended.
TEST (XStopToken, AnAbortRunsOnceWhileRegistered)
{
    XStopToken outer, inner;
    std::atomic<int> runs { 0 };

    {
        const XStopToken::XScope outerScope (outer);
        const XStopToken::XScope innerScope (inner);
        {
            const XStopToken::XAbortOnStop abort ([&runs] { ++runs; });
            EXPECT_EQ (runs.load(), 0);
            std::thread ([&] { inner.XrequestStop(); outer.XrequestStop(); inner.XrequestStop(); }).join();
            EXPECT_EQ (runs.load(), 1);
        }

        // Stopped already: a new registration aborts at once.
        const XStopToken::XAbortOnStop late ([&runs] { ++runs; });
        EXPECT_EQ (runs.load(), 2);
    }

    outer.XclearStop();
    inner.XclearStop();
    {
        const XStopToken::XScope scope (outer);
        { const XStopToken::XAbortOnStop gone ([&runs] { ++runs; }); }
        outer.XrequestStop();
    }

    EXPECT_EQ (runs.load(), 2) << "an ended registration never runs";
}

// A stop that comes while a sleep waits ends it, even when the work is let run again (its
// manager joins its service again) before the sleeping thread wakes; the sleep neither misses it
// nor spins on its signal for the rest of its time.
TEST (XStopToken, AStopClearedBeforeTheSleeperWakesStillEndsTheSleep)
{
    constexpr int C_sleepMs = 2000;
    XStopToken token;
    std::atomic<pid_t> sleeperId { 0 };
    std::atomic<bool> slept { true };
    std::atomic<double> cpuMs { 0.0 };

    std::thread sleeper ([&]
    {
        const XStopToken::XScope scope (token);
        sleeperId = korveltest::currentThreadTid();
        slept = XStopToken::XsleepUnlessStopped (C_sleepMs);
        timespec used {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &used);
        cpuMs = (double) used.tv_sec * 1000.0 + (double) used.tv_nsec / 1.0e6;
    });

    // Waits (bounded) until the sleeper is blocked in its wait, then stops and clears at once.
    ASSERT_TRUE (korveltest::waitUntilSleeping (sleeperId, 2000)) << "the sleeper never waited";
    token.XrequestStop();
    token.XclearStop();
    sleeper.join();

    EXPECT_FALSE (slept.load()) << "a stop came meanwhile";
    EXPECT_LT (cpuMs.load(), C_sleepMs / 4.0) << "the sleep spun on its signal";
}

// A mark keeps the stop of the work that took it, after its scopes have closed: stopped by a later
// stop of any token of those scopes (also one cleared again, also after the token has gone), never
// by another token's, and never for work outside every scope.
TEST (XStopToken, AMarkIsStoppedByALaterStopOfTheWorkThatTookIt)
{
    XStopToken outer, other;
    auto inner = std::make_unique<XStopToken>();
    XStopToken::XMark mark, stoppedAlready, outside;

    {
        const XStopToken::XScope outerScope (outer);
        const XStopToken::XScope innerScope (*inner);
        mark = XStopToken::XMark::XofCurrentWork();
        other.XrequestStop();
        outer.XrequestStop();
        stoppedAlready = XStopToken::XMark::XofCurrentWork();
        outer.XclearStop();
        mark = XStopToken::XMark::XofCurrentWork();
    }

    outside = XStopToken::XMark::XofCurrentWork();
    EXPECT_TRUE (stoppedAlready.XisStopped()) << "taken while stopped, though cleared since";
    EXPECT_FALSE (mark.XisStopped()) << "a stop before it, cleared, or another token's";

    inner->XrequestStop();
    inner->XclearStop();
    inner.reset();
    EXPECT_TRUE (mark.XisStopped()) << "a stop after it, cleared again, of a token that has gone since";

    outer.XrequestStop();
    EXPECT_FALSE (outside.XisStopped()) << "work outside every scope";
    EXPECT_FALSE (XStopToken::XMark().XisStopped());

    bool seenOnOtherThread = false;
    std::thread ([&] { seenOnOtherThread = mark.XisStopped(); }).join();
    EXPECT_TRUE (seenOnOtherThread);
}
