#include "ScriptedProxy.h"
#include "KorvelProxy/XProxyProcessorPool.h"

#include <gtest/gtest.h>
#include <future>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <thread>

using namespace korveltest;

namespace
{
    XProxyProcessorPoolSettings boundedTo (int maxWorkers, int shutdownWaitMs = 5000)
    {
        XProxyProcessorPoolSettings settings;
        settings.maxWorkers = maxWorkers;
        settings.shutdownWaitMs = shutdownWaitMs;
        return settings;
    }

    void tickTimes (XProxyProcessorPool& pool, int count)
    {
        for (int index = 0; index < count; ++index)
            pool.XtimerCallback();
    }

    // Counts the commands running at once and the most there ever were.
    struct Concurrency
    {
        void enter()
        {
            const int now = ++running;
            for (int seen = most.load(); now > seen && ! most.compare_exchange_weak (seen, now);) {}
        }

        void leave()   { --running; }

        std::atomic<int> running { 0 }, most { 0 };
    };

    // Puts the process-wide pool's settings back and leaves no pool behind.
    struct ScopedPoolSettings
    {
        explicit ScopedPoolSettings (const XProxyProcessorPoolSettings& settings)
            : saved (XProxyProcessorPool::C_settings)
        {
            XProxyProcessorPool::XclearInstance();
            XProxyProcessorPool::C_settings = settings;
        }

        ~ScopedPoolSettings()
        {
            XProxyProcessorPool::XclearInstance();
            XProxyProcessorPool::C_settings = saved;
        }

        XProxyProcessorPoolSettings saved;
    };

    // Whatever test used the process-wide pool, it is shut down before the program ends its
    // network layer, so that no worker outlives the tick it is registered with.
    struct PoolEnvironment : public ::testing::Environment
    {
        void TearDown() override   { XProxyProcessorPool::XclearInstance(); }
    };

    [[maybe_unused]] auto* const C_poolEnvironment = ::testing::AddGlobalTestEnvironment (new PoolEnvironment());
}

TEST (XProxyProcessorPool, FinishedWorkersAreReusedOldestFirstAndTrimmedOnTheThirtiethTick)
{
    XProxyProcessorPool pool (boundedTo (8));
    Gate release;
    std::mutex threadsLock;
    std::vector<Thread::ThreadID> threads;
    ScriptedProxy proxy ([&] (XProxyCommandType, const XProxyCommandArguments&)
    {
        {
            const std::lock_guard<std::mutex> guard (threadsLock);
            threads.push_back (Thread::getCurrentThreadId());
        }
        return release.pass();
    });

    // Three held at once make three workers, recorded in the order they were made.
    for (int index = 0; index < 3; ++index)
    {
        ASSERT_TRUE (pool.XqueueCommand (&proxy, XProxyCommandType (index), {}));
        ASSERT_TRUE (waitUntil ([&] { return proxy.performed.load() == index + 1; }, 10000));
    }

    EXPECT_EQ (pool.XgetCreatedWorkerCount(), 3);
    release.open();
    ASSERT_TRUE (waitUntil ([&] { return pool.XgetRunningWorkerCount() == 0; }, 10000));

    pool.XtimerCallback();
    EXPECT_EQ (pool.XgetIdleWorkerCount(), 3);

    // The next three reuse them, the longest idle first, one at a time.
    std::vector<Thread::ThreadID> firstRound;
    {
        const std::lock_guard<std::mutex> guard (threadsLock);
        firstRound = threads;
        threads.clear();
    }

    for (int index = 0; index < 3; ++index)
    {
        ASSERT_TRUE (pool.XqueueCommand (&proxy, XProxyCommandType (index), {}));
        ASSERT_TRUE (waitUntil ([&] { return proxy.finished.load() == 4 + index; }, 10000));
    }

    EXPECT_EQ (pool.XgetCreatedWorkerCount(), 3);
    EXPECT_EQ (pool.XgetWorkerCount(), 3);
    {
        const std::lock_guard<std::mutex> guard (threadsLock);
        EXPECT_EQ (threads, firstRound) << "the longest idle worker is taken first";
    }

    ASSERT_TRUE (waitUntil ([&] { return pool.XgetRunningWorkerCount() == 0; }, 10000));

    pool.XtimerCallback();  // they join the idle list
    tickTimes (pool, 29);
    EXPECT_EQ (pool.XgetIdleWorkerCount(), 3) << "still there at the 29th tick after joining";

    pool.XtimerCallback();
    EXPECT_EQ (pool.XgetIdleWorkerCount(), 0) << "retired at the 30th";
    EXPECT_EQ (pool.XgetWorkerCount(), 0);

    // A later command makes a new worker and still runs.
    ASSERT_TRUE (pool.XqueueCommand (&proxy, XProxyCommandType (9), {}));
    EXPECT_TRUE (waitUntil ([&] { return proxy.finished.load() == 7; }, 10000));
    EXPECT_EQ (pool.XgetCreatedWorkerCount(), 4);
}

TEST (XProxyProcessorPool, BoundHoldsUnderAFloodAndNothingIsDroppedOrBlocked)
{
    constexpr int bound = 8, commands = 1000;
    XProxyProcessorPool pool (boundedTo (bound));
    Gate release;
    Concurrency concurrency;
    std::atomic<int> ran { 0 };
    ScriptedProxy proxy ([&] (XProxyCommandType, const XProxyCommandArguments&)
    {
        concurrency.enter();
        const bool passed = release.pass();
        ++ran;
        concurrency.leave();
        return passed;
    });

    // Every call returns while all workers are held at the gate.
    auto flood = std::async (std::launch::async, [&]
    {
        int accepted = 0;

        for (int index = 0; index < commands; ++index)
            accepted += pool.XqueueCommand (&proxy, XProxyCommandType (index), { index }) ? 1 : 0;

        return accepted;
    });

    const bool returned = flood.wait_for (std::chrono::seconds (20)) == std::future_status::ready;
    EXPECT_TRUE (returned) << "a caller blocked";

    if (returned)
    {
        EXPECT_EQ (flood.get(), commands);
        EXPECT_TRUE (waitUntil ([&] { return concurrency.running.load() == bound; }, 10000));
        EXPECT_EQ (pool.XgetQueuedCommandCount(), commands - bound);
        EXPECT_EQ (pool.XgetWorkerCount(), bound);
        EXPECT_EQ (proxy.queued.load(), commands) << "every accepted command was announced to its proxy";
    }

    release.open();
    EXPECT_TRUE (waitUntil ([&] { return ran.load() == commands; }, 20000));
    EXPECT_TRUE (waitUntil ([&] { return proxy.finished.load() == commands; }, 10000));
    EXPECT_LE (concurrency.most.load(), bound);
    EXPECT_EQ (pool.XgetCreatedWorkerCount(), bound);
    EXPECT_EQ (pool.XgetQueuedCommandCount(), 0);
}

TEST (XProxyProcessorPool, QueuedCommandsOfOneCallerRunInTheirOrder)
{
    XProxyProcessorPool pool (boundedTo (1));
    Gate release;
    std::mutex orderLock;
    std::vector<int> order[2];
    ScriptedProxy proxy ([&] (XProxyCommandType command, const XProxyCommandArguments& arguments)
    {
        release.pass();
        const std::lock_guard<std::mutex> guard (orderLock);
        order[(int) arguments[0]].push_back ((int) command);
        return true;
    });

    constexpr int perCaller = 100;
    auto caller = [&] (int who)
    {
        for (int index = 0; index < perCaller; ++index)
            pool.XqueueCommand (&proxy, XProxyCommandType (index), { who });
    };

    std::thread first (caller, 0), second (caller, 1);
    first.join();
    second.join();
    release.open();

    ASSERT_TRUE (waitUntil ([&] { return proxy.finished.load() == 2 * perCaller; }, 20000));

    for (const auto& callerOrder : order)
    {
        ASSERT_EQ ((int) callerOrder.size(), perCaller);
        for (int index = 0; index < perCaller; ++index)
            EXPECT_EQ (callerOrder[(size_t) index], index);
    }
}

TEST (XProxyProcessorPool, ReusedWorkersNeverLoseACommand)
{
    // Short commands that queue their successor from their own worker, a caller queuing bursts,
    // and ticks that keep moving finished workers to the idle list and retiring idle ones: a
    // worker is handed out again right as its previous command ends.
    XProxyProcessorPool pool (boundedTo (4));
    constexpr int chains = 6, chainLength = 150, bursts = 40, burstSize = 20;
    std::atomic<int> ran { 0 };
    std::atomic<int> refused { 0 };
    ScriptedProxy* self = nullptr;
    ScriptedProxy proxy ([&] (XProxyCommandType command, const XProxyCommandArguments&)
    {
        ++ran;
        if ((int) command > 0 && ! pool.XqueueCommand (self, XProxyCommandType ((int) command - 1), {}))
            ++refused;
        return true;
    });
    self = &proxy;

    std::atomic<bool> ticking { true };
    std::thread ticker ([&]
    {
        for (int count = 0; ticking && count < 200000; ++count)
        {
            pool.XtimerCallback();
            if (count % 64 == 0)
                Thread::yield();
        }
    });

    for (int chain = 0; chain < chains; ++chain)
        ASSERT_TRUE (pool.XqueueCommand (&proxy, XProxyCommandType (chainLength - 1), {}));

    for (int burst = 0; burst < bursts; ++burst)
    {
        for (int index = 0; index < burstSize; ++index)
            ASSERT_TRUE (pool.XqueueCommand (&proxy, XProxyCommandType (0), {}));

        Thread::sleep (1);
    }

    constexpr int expected = chains * chainLength + bursts * burstSize;
    const bool allRan = waitUntil ([&] { return proxy.finished.load() == expected; }, 30000);
    ticking = false;
    ticker.join();

    EXPECT_TRUE (allRan) << proxy.finished.load() << " of " << expected << " commands ended";
    EXPECT_EQ (ran.load(), expected);
    EXPECT_EQ (proxy.queued.load(), expected);
    EXPECT_EQ (refused.load(), 0);
    EXPECT_TRUE (waitUntil ([&] { return pool.XgetRunningWorkerCount() == 0; }, 10000)) << "no worker stays marked running";
}

// A command handed to a free worker wakes it only once the pool's lock is let go. The queuing
// thread and the worker share one core with a busy neighbour, so the woken worker takes the core
// at once, with the queuing thread still inside its call: the command asks the pool for its queue
// (which takes the lock) and notes whether it had to give up the core for it.
TEST (XProxyProcessorPool, AWokenWorkerNeverWaitsForTheLockOfTheThreadThatWokeIt)
{
    cpu_set_t allowed;
    CPU_ZERO (&allowed);
    ASSERT_EQ (pthread_getaffinity_np (pthread_self(), sizeof (allowed), &allowed), 0);
    int core = 0;
    while (core < CPU_SETSIZE && ! CPU_ISSET (core, &allowed))
        ++core;
    ASSERT_LT (core, CPU_SETSIZE);
    cpu_set_t one;
    CPU_ZERO (&one);
    CPU_SET (core, &one);
    ASSERT_EQ (pthread_setaffinity_np (pthread_self(), sizeof (one), &one), 0);
    const ScopeGuard unpin { [&] { pthread_setaffinity_np (pthread_self(), sizeof (allowed), &allowed); } };

    const auto voluntarySwitches = []
    {
        rusage usage {};
        return getrusage (RUSAGE_THREAD, &usage) == 0 ? usage.ru_nvcsw : -1L;
    };

    // Its one worker is made on this thread and so shares its core, with a busy neighbour.
    std::atomic<bool> spinning { true };
    std::thread neighbour ([&] { while (spinning.load (std::memory_order_relaxed)) {} });
    const ScopeGuard stopNeighbour { [&] { spinning = false; neighbour.join(); } };
    XProxyProcessorPool pool (boundedTo (1));
    std::atomic<int> waited { 0 };
    ScriptedProxy proxy ([&] (XProxyCommandType, const XProxyCommandArguments&)
    {
        const long before = voluntarySwitches();
        pool.XgetQueuedCommandCount();
        if (voluntarySwitches() != before)
            ++waited;
        return true;
    });

    constexpr int rounds = 200;
    for (int round = 0; round < rounds; ++round)
    {
        ASSERT_TRUE (pool.XqueueCommand (&proxy, XProxyCommandType (round), {}));
        // Free again, and waiting for the next hand-over.
        ASSERT_TRUE (waitUntil ([&] { return proxy.finished.load() == round + 1 && pool.XgetRunningWorkerCount() == 0; }, 10000));
    }

    EXPECT_EQ (pool.XgetCreatedWorkerCount(), 1);
    EXPECT_EQ (waited.load(), 0) << "of " << rounds << " commands, so many waited for the lock of the thread that woke their worker";
}

TEST (XProxyProcessorPool, TooManyStoredArgumentsSkipTheCommandButRunTheHooks)
{
    XProxyProcessorPool pool (boundedTo (2));
    ScriptedProxy proxy ([] (XProxyCommandType, const XProxyCommandArguments&) { return true; });

    LogCapture log;
    ASSERT_TRUE (pool.XqueueCommand (&proxy, XProxyCommandType (1), { 1, 2, 3, 4, 5, 6, 7, 8, 9 }));

    ASSERT_TRUE (waitUntil ([&] { return proxy.finished.load() == 1; }, 10000));
    EXPECT_EQ (log.count ("XProxyProcessor->run: Invalid number of argument :9 Operation Skipped"), 1);
    EXPECT_EQ (proxy.prepared.load(), 1);
    EXPECT_EQ (proxy.performed.load(), 0);
}

TEST (XProxyProcessorPool, ShutdownIsBoundedRefusesNewCommandsAndLeavesAStuckWorkerAlive)
{
    const ScopedPoolSettings settings (boundedTo (1, 400));

    Gate stuckRelease;
    std::atomic<bool> inside { false }, refusedDuringShutdown { false };
    std::atomic<int> askedDuringShutdown { 0 };

    // The stuck command asks for one more worker once the shut-down has begun, then hangs on.
    ScriptedProxy stuck ([&] (XProxyCommandType command, const XProxyCommandArguments&)
    {
        if ((int) command != 1)
            return true;

        inside = true;

        if (waitUntil ([] { return XProxyProcessorPool::XgetInstance() == nullptr; }, 10000))
        {
            ++askedDuringShutdown;
            refusedDuringShutdown = ! XProxyProcessorPool::XqueueProxyCommand (&stuck, XProxyCommandType (2), {});
        }

        stuckRelease.pass();
        inside = false;
        return true;
    });

    LogCapture log;
    ASSERT_TRUE (stuck.XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandType (1), {}));
    ASSERT_TRUE (waitUntil ([&] { return inside.load(); }, 10000));

    // Two more wait behind it in the queue (the bound is one worker).
    ASSERT_TRUE (stuck.XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandType (3), {}));
    ASSERT_TRUE (stuck.XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandType (4), {}));

    auto clearing = std::async (std::launch::async, [] { XProxyProcessorPool::XclearInstance(); });

    ASSERT_TRUE (waitUntil ([] { return XProxyProcessorPool::XgetInstance() == nullptr; }, 10000));
    auto asking = std::async (std::launch::async, [&]
    {
        return stuck.XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandType (5), {});
    });
    const bool askReturned = asking.wait_for (std::chrono::seconds (10)) == std::future_status::ready;
    const bool clearReturned = clearing.wait_for (std::chrono::seconds (20)) == std::future_status::ready;

    EXPECT_TRUE (askReturned) << "a command asked for during the shut-down blocked";
    if (askReturned)
        EXPECT_FALSE (asking.get());

    EXPECT_TRUE (clearReturned) << "the shut-down waited past its bound";
    EXPECT_TRUE (inside.load()) << "the stuck command is still running";
    EXPECT_TRUE (log.contains ("XBaseProxy->XprocessRemoteCommand: Cannot create processor. command operation aborted!"));
    EXPECT_TRUE (log.contains ("Worker still running a command after 400ms, left alive."));
    EXPECT_EQ (log.count ("XProxyProcessorPool->XshutDown: Command 3 still queued at shut-down. Dropped."), 1);
    EXPECT_EQ (log.count ("XProxyProcessorPool->XshutDown: Command 4 still queued at shut-down. Dropped."), 1);
    EXPECT_EQ (XProxyProcessorPool::XgetRetiredWorkerCount(), 1);

    // The dropped commands still got the hooks that pair with their queuing; none ran.
    EXPECT_EQ (stuck.queued.load(), 3);
    EXPECT_EQ (stuck.performed.load(), 1);

    stuckRelease.open();
    EXPECT_TRUE (waitUntil ([&] { return stuck.finished.load() == 3; }, 10000));
    EXPECT_EQ (askedDuringShutdown.load(), 1);
    EXPECT_TRUE (refusedDuringShutdown.load());
    EXPECT_TRUE (waitUntil ([] { return XProxyProcessorPool::XgetRetiredWorkerCount() == 0; }, 10000))
        << "deleted once its thread has ended";

    if (! clearReturned)
        clearing.wait();
}

TEST (XProxyProcessorPool, ShutdownWaitsForQueuedCommandsWithinItsBound)
{
    XProxyProcessorPool pool (boundedTo (2));
    std::atomic<int> ran { 0 };
    ScriptedProxy proxy ([&] (XProxyCommandType, const XProxyCommandArguments&)
    {
        Thread::sleep (5);
        ++ran;
        return true;
    });

    for (int index = 0; index < 20; ++index)
        ASSERT_TRUE (pool.XqueueCommand (&proxy, XProxyCommandType (index), {}));

    pool.XshutDown();

    EXPECT_EQ (ran.load(), 20) << "the queue drains while the shut-down waits";
    EXPECT_EQ (proxy.finished.load(), 20);
    EXPECT_EQ (pool.XgetWorkerCount(), 0);
    EXPECT_FALSE (pool.XqueueCommand (&proxy, XProxyCommandType (1), {}));
}
