#include "KorvelProxy/XServiceMembership.h"
#include "support/FakePeers.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A manager's joins and leaves of its services, from two threads: a join never waits for a
// leave's removals, which wait (bounded) for a call of the manager still running elsewhere, and
// the steps still take effect in the order they came.
using namespace korveltest;

namespace
{
    // What the steps did, in the order they did it.
    struct Steps
    {
        void add (const std::string& step)
        {
            const std::lock_guard<std::mutex> guard (lock);
            done.push_back (step);
        }

        std::vector<std::string> all() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return done;
        }

        mutable std::mutex lock;
        std::vector<std::string> done;
    };
}

TEST (XServiceMembership, AJoinDuringALeavesWaitReturnsAtOnceAndTakesEffectAfterTheLeave)
{
    XServiceMembership membership;
    Steps steps;
    ASSERT_TRUE (membership.Xjoin ([&] { steps.add ("join"); }));

    // The leave's removal waits for a call of the manager that ends only when the test lets it
    // (a service's report waiting for the message thread, say), within the removal's bound.
    std::atomic<bool> removing { false }, released { false }, leaveReturned { false };
    std::thread leaver ([&]
    {
        EXPECT_TRUE (membership.Xleave ([&]
        {
            steps.add ("remove");
            removing = true;
            waitUntil ([&] { return released.load(); }, C_faultWaitMs);
            return true;
        }, [&] { steps.add ("stop"); }));
        leaveReturned = true;
    });
    ASSERT_TRUE (waitUntil ([&] { return removing.load(); }, C_faultWaitMs));

    std::atomic<bool> joinReturned { false };
    std::thread joiner ([&]
    {
        EXPECT_TRUE (membership.Xjoin ([&] { steps.add ("join again"); }));
        joinReturned = true;
    });
    EXPECT_TRUE (waitUntil ([&] { return joinReturned.load(); }, C_faultWaitMs / 2)) << "the join waited for the leave's removal";
    EXPECT_FALSE (leaveReturned.load());

    // A second leave meanwhile comes after the join.
    std::thread secondLeaver ([&]
    {
        EXPECT_TRUE (membership.Xleave ([&] { steps.add ("remove again"); return true; }, [&] { steps.add ("stop again"); }));
    });

    released = true;
    leaver.join();
    joiner.join();
    secondLeaver.join();

    const std::vector<std::string> inOrder { "join", "remove", "stop", "join again", "remove again", "stop again" };
    EXPECT_EQ (steps.all(), inOrder);

    // Not listening, proxies stopped: the next join joins, once.
    EXPECT_TRUE (membership.Xjoin ([&] { steps.add ("joined"); }));
    EXPECT_FALSE (membership.Xjoin ([&] { steps.add ("joined twice"); }));
    EXPECT_EQ (steps.all().back(), "joined");
}
