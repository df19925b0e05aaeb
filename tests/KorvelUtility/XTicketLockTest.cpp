#include "KorvelJuceHeader.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XTicketLock.h"
#include "support/StopAfter.h"
#include "support/TestWaits.h"
#include "support/ThreadState.h"

#include <gtest/gtest.h>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The lock that its takers get in turn: a holder that takes it again at once outruns nobody, a
// stop ends a taker's wait at once and passes its turn on, a holder's further takes are its own.
namespace
{
    using korveltest::C_faultWaitMs;
    using korveltest::StopAfter;

    // Well below any wait that a holder or a stop would explain.
    constexpr double C_promptLockMs = 2500.0;

    // A thread that holds the lock until it is let go.
    class Holder
    {
    public:
        explicit Holder (XTicketLock& lockToHold)
            : thread ([this, &lockToHold]
              {
                  const XTicketLock::ScopedLockType guard (lockToHold);
                  holding = true;
                  std::unique_lock<std::mutex> waiting (lock);
                  woken.wait (waiting, [this] { return letGo; });
              })
        {
            while (! holding)
                std::this_thread::yield();
        }

        ~Holder()   { release(); }

        void release()
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                letGo = true;
            }
            woken.notify_all();

            if (thread.joinable())
                thread.join();
        }

    private:
        std::atomic<bool> holding { false };
        std::mutex lock;
        std::condition_variable woken;
        bool letGo = false;
        std::thread thread;
    };
}

// A holder that keeps the lock for 1 ms or 20 ms and takes it again at once (a reading thread
// whose device pushes without pause): a taker whose work can be stopped gets its turn after that
// holder's current hold, every time. Taking it by tries with pauses between them, it missed most
// of its turns for seconds.
TEST (XTicketLock, AStoppableTakerGetsItsTurnAgainstAHolderThatTakesItAgainAtOnce)
{
    constexpr int C_takes = 10;
    constexpr int C_giveUpMs = 3000;

    for (const int holdMs : { 1, 20 })
    {
        SCOPED_TRACE ("held " + std::to_string (holdMs) + " ms at a time");
        XTicketLock lock;
        std::atomic<bool> ending { false };
        std::atomic<int> holds { 0 };
        std::thread holder ([&]
        {
            while (! ending)
            {
                const XTicketLock::ScopedLockType guard (lock);
                ++holds;
                std::this_thread::sleep_for (std::chrono::milliseconds (holdMs));
            }
        });

        while (holds == 0)
            std::this_thread::yield();

        int got = 0;

        for (int take = 0; take < C_takes; ++take)
        {
            XStopToken token;
            const StopAfter giveUp (token, C_giveUpMs);
            const XStopToken::XScope scope (token);
            const XStopToken::XLockUnlessStopped guard (lock);
            got += guard.isHeld() ? 1 : 0;
        }

        ending = true;
        holder.join();
        EXPECT_EQ (got, C_takes) << "takes given up after " << C_giveUpMs << " ms";
    }
}

// The stop of work that waits for its turn ends the wait at once (the holder keeps the lock), the
// turn passes to the taker behind it, and work stopped before it asks does not wait at all.
TEST (XTicketLock, AStopEndsATakersWaitAtOnceAndItsTurnPassesOn)
{
    XTicketLock lock;

    {
        XStopToken stopped;
        stopped.XrequestStop();
        const XStopToken::XScope scope (stopped);
        const XStopToken::XLockUnlessStopped guard (lock);
        EXPECT_FALSE (guard.isHeld()) << "work stopped before it asks";
    }

    Holder holder (lock);
    XStopToken token;
    std::atomic<pid_t> stoppableId { 0 }, behindId { 0 };
    std::atomic<int> stoppableResult { -1 };
    std::atomic<bool> behindGot { false };

    std::thread stoppable ([&]
    {
        const XStopToken::XScope scope (token);
        stoppableId = korveltest::currentThreadTid();
        const XStopToken::XLockUnlessStopped guard (lock);
        stoppableResult = guard.isHeld() ? 1 : 0;
    });
    ASSERT_TRUE (korveltest::waitUntilSleeping (stoppableId, C_faultWaitMs));

    // Behind it in turn: work outside every scope, which no stop ends.
    std::thread behind ([&]
    {
        behindId = korveltest::currentThreadTid();
        const XTicketLock::ScopedLockType guard (lock);
        behindGot = true;
    });
    ASSERT_TRUE (korveltest::waitUntilSleeping (behindId, C_faultWaitMs));

    const auto stoppedAt = Time::getMillisecondCounterHiRes();
    token.XrequestStop();
    stoppable.join();
    EXPECT_LT (Time::getMillisecondCounterHiRes() - stoppedAt, C_promptLockMs);
    EXPECT_EQ (stoppableResult.load(), 0) << "the lock was not got";
    EXPECT_FALSE (behindGot.load()) << "the holder still holds it";

    holder.release();
    behind.join();
    EXPECT_TRUE (behindGot.load()) << "the given-up turn held up the taker behind it";
}

// A holder's further takes, plain or stoppable, return at once; the lock goes to the next taker
// only with the holder's last release.
TEST (XTicketLock, AHoldersFurtherTakesAreItsOwnUntilItsLastRelease)
{
    XTicketLock lock;
    XStopToken token;
    std::atomic<pid_t> waiterId { 0 };
    std::atomic<bool> waiterGot { false };

    lock.enter();
    EXPECT_TRUE (lock.isHeldByCurrentThread());
    std::thread waiter ([&]
    {
        waiterId = korveltest::currentThreadTid();
        EXPECT_FALSE (lock.isHeldByCurrentThread());
        const XTicketLock::ScopedLockType guard (lock);
        waiterGot = true;
    });
    ASSERT_TRUE (korveltest::waitUntilSleeping (waiterId, C_faultWaitMs));

    {
        const XStopToken::XScope scope (token);
        const XStopToken::XLockUnlessStopped again (lock);
        EXPECT_TRUE (again.isHeld());
        const XTicketLock::ScopedLockType third (lock);
    }

    // Two of the three takes let go: the waiter was never woken.
    EXPECT_EQ (korveltest::threadState (waiterId), 'S');
    EXPECT_FALSE (waiterGot.load());
    EXPECT_TRUE (lock.isHeldByCurrentThread());

    lock.exit();
    waiter.join();
    EXPECT_TRUE (waiterGot.load());
    EXPECT_FALSE (lock.isHeldByCurrentThread());
}

// Takers that queue one after the other, plain and stoppable alike, get the lock in that order.
TEST (XTicketLock, TakersGetItInTheOrderTheyCame)
{
    constexpr int C_takers = 6;
    XTicketLock lock;
    Holder holder (lock);
    std::mutex orderLock;
    std::vector<int> order;
    std::vector<std::thread> takers;
    std::vector<std::unique_ptr<XStopToken>> tokens;

    std::vector<std::unique_ptr<std::atomic<pid_t>>> ids;
    bool queued = true;

    for (int index = 0; index < C_takers && queued; ++index)
    {
        tokens.push_back (std::make_unique<XStopToken>());
        ids.push_back (std::make_unique<std::atomic<pid_t>> (0));
        auto* token = tokens.back().get();
        auto* id = ids.back().get();
        takers.emplace_back ([&, index, token, id]
        {
            auto record = [&]
            {
                const std::lock_guard<std::mutex> recording (orderLock);
                order.push_back (index);
            };

            if (index % 2 == 0)
            {
                *id = korveltest::currentThreadTid();
                const XTicketLock::ScopedLockType guard (lock);
                record();
                return;
            }

            const XStopToken::XScope scope (*token);
            *id = korveltest::currentThreadTid();
            const XStopToken::XLockUnlessStopped guard (lock);
            EXPECT_TRUE (guard.isHeld());
            record();
        });

        // Queued (asleep in its wait) before the next one comes.
        queued = korveltest::waitUntilSleeping (*id, C_faultWaitMs);
        EXPECT_TRUE (queued) << "taker " << index;
    }

    holder.release();

    for (auto& taker : takers)
        taker.join();

    const std::vector<int> expected { 0, 1, 2, 3, 4, 5 };
    EXPECT_EQ (order, expected);
}
