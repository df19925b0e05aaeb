#include "KorvelProxy/XServiceMembership.h"
#include "support/FakePeers.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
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

namespace
{
    // A step's additions or removals, recorded under a name, that the test holds until it lets
    // them go (a removal waiting for a call of the manager still running elsewhere, say).
    struct HeldStep
    {
        std::function<bool()> removal (Steps& steps, const std::string& name)
        {
            return [this, &steps, name]
            {
                steps.add (name);
                running = true;
                waitUntil ([this] { return released.load(); }, C_faultWaitMs);
                return true;
            };
        }

        std::atomic<bool> running { false }, released { false };
    };

    // Runs `steps` on a thread of its own and waits, bounded, for them to return. A membership
    // stuck for good leaves its thread waiting: the thread is let go and the membership kept.
    bool returnsInTime (std::shared_ptr<XServiceMembership> membership, std::function<void (XServiceMembership&)> steps)
    {
        auto returned = std::make_shared<std::atomic<bool>> (false);
        std::thread runner ([membership, steps, returned] { steps (*membership); *returned = true; });

        if (waitUntil ([&] { return returned->load(); }, C_faultWaitMs))
        {
            runner.join();
            return true;
        }

        runner.detach();
        return false;
    }
}

// Steps that come while a leave runs, from other threads, take effect in the order they came:
// a join that comes after a leave waiting for its turn runs after that leave, not before it.
TEST (XServiceMembership, StepsThatComeWhileALeaveRunsTakeEffectInTheOrderTheyCame)
{
    struct Case
    {
        const char* name;
        bool joinBeforeTheSecondLeave;
        std::vector<std::string> inOrder;
    };

    const std::vector<Case> cases {
        // The second leave finds nothing to remove; its stop still runs.
        { "a leave, then a join", false, { "join", "remove", "stop", "stop again", "join again" } },
        { "a join, a leave, a join", true,
          { "join", "remove", "stop", "join between", "remove again", "stop again", "join again" } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        XServiceMembership membership;
        Steps steps;
        ASSERT_TRUE (membership.Xjoin ([&] { steps.add ("join"); }));

        HeldStep first;
        std::thread leaver ([&] { EXPECT_TRUE (membership.Xleave (first.removal (steps, "remove"), [&] { steps.add ("stop"); })); });
        ASSERT_TRUE (waitUntil ([&] { return first.running.load(); }, C_faultWaitMs));

        if (testCase.joinBeforeTheSecondLeave)
            EXPECT_TRUE (membership.Xjoin ([&] { steps.add ("join between"); }));

        std::thread secondLeaver ([&]
        {
            EXPECT_TRUE (membership.Xleave ([&] { steps.add ("remove again"); return true; }, [&] { steps.add ("stop again"); }));
        });
        EXPECT_TRUE (waitUntil ([&] { return membership.XgetNumberOfLeavesWaiting() == 1; }, C_faultWaitMs));

        // Comes last: the manager ends up listening.
        EXPECT_TRUE (membership.Xjoin ([&] { steps.add ("join again"); }));

        first.released = true;
        leaver.join();
        secondLeaver.join();

        EXPECT_EQ (steps.all(), testCase.inOrder);
        EXPECT_FALSE (membership.Xjoin ([&] { steps.add ("joined twice"); })) << "the last step was a join";
    }
}

// A step whose additions or removals throw still ends its step: the exception reaches the caller
// of that step, never the caller of another, and the steps after it run.
TEST (XServiceMembership, AStepThatThrowsEndsItsStepAndTheStepsAfterItRun)
{
    struct Case
    {
        const char* name;
        // The throwing step on a membership that listens (its join is recorded as "join").
        std::function<void (XServiceMembership&, Steps&)> step;
        // Whether the next leave removes: additions that threw count as joined, removals that
        // threw as having left a call running.
        bool nextLeaveRemoves;
    };

    const auto fails = [] { throw std::runtime_error ("no memory"); };

    const std::vector<Case> cases {
        { "a join's additions",
          [&] (XServiceMembership& membership, Steps& steps)
          {
              membership.Xleave ([&] { steps.add ("remove"); return true; });
              EXPECT_THROW (membership.Xjoin (fails), std::runtime_error);
          },
          true },
        { "a leave's removals",
          [&] (XServiceMembership& membership, Steps& steps)
          {
              EXPECT_THROW (membership.Xleave ([&]() -> bool { fails(); return true; }, [&] { steps.add ("stop"); }), std::runtime_error);
              EXPECT_EQ (steps.all().back(), "stop") << "the stop runs whatever the removals did";
          },
          true },
        { "a leave's stop",
          [&] (XServiceMembership& membership, Steps& steps)
          {
              EXPECT_THROW (membership.Xleave ([&] { steps.add ("remove"); return true; }, fails), std::runtime_error);
          },
          false },
        { "a join handed to a leave",
          [&] (XServiceMembership& membership, Steps& steps)
          {
              HeldStep held;
              std::thread leaver ([&]
              {
                  EXPECT_NO_THROW (EXPECT_TRUE (membership.Xleave (held.removal (steps, "remove"))));
              });
              ASSERT_TRUE (waitUntil ([&] { return held.running.load(); }, C_faultWaitMs));
              EXPECT_TRUE (membership.Xjoin (fails));
              held.released = true;
              leaver.join();
          },
          true },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        auto membership = std::make_shared<XServiceMembership>();
        auto steps = std::make_shared<Steps>();
        ASSERT_TRUE (membership->Xjoin ([steps] { steps->add ("join"); }));

        testCase.step (*membership, *steps);
        const auto before = steps->all().size();

        if (! returnsInTime (membership, [steps] (XServiceMembership& later)
            {
                later.Xleave ([steps] { steps->add ("remove after"); return true; });
                EXPECT_TRUE (later.Xjoin ([steps] { steps->add ("join after"); }));
            }))
        {
            ADD_FAILURE() << "a step after the one that threw never ran";
            continue;
        }

        auto after = steps->all();
        after.erase (after.begin(), after.begin() + (long) before);
        const std::vector<std::string> expected = testCase.nextLeaveRemoves ? std::vector<std::string> { "remove after", "join after" }
                                                                            : std::vector<std::string> { "join after" };
        EXPECT_EQ (after, expected);
    }
}
