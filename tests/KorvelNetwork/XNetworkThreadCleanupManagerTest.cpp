#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "support/TestWaits.h"

using namespace korveltest;

namespace
{
    // A thread that, once asked to stop, takes `lingerMs` to end, and records its deletion.
    class RetiredThread : public Thread
    {
    public:
        RetiredThread (int id, int lingerMs, std::vector<int>& deletedOrder, std::mutex& orderLock)
            : Thread ("Retired " + String (id)), id (id), lingerMs (lingerMs), deleted (deletedOrder), lock (orderLock)
        {
            startThread();
        }

        ~RetiredThread() override
        {
            std::lock_guard<std::mutex> guard (lock);
            deleted.push_back (id);
        }

        void run() override
        {
            while (! threadShouldExit())
                wait (10);

            Thread::sleep (lingerMs);
        }

    private:
        int id, lingerMs;
        std::vector<int>& deleted;
        std::mutex& lock;
    };

    struct DeletionLog
    {
        std::vector<int> order() const   { std::lock_guard<std::mutex> guard (lock); return deleted; }
        size_t size() const              { return order().size(); }

        RetiredThread* make (int id, int lingerMs = 0)   { return new RetiredThread (id, lingerMs, deleted, lock); }

        std::vector<int> deleted;
        mutable std::mutex lock;
    };

    // Settings changed for one test and put back afterwards. The manager reads its settings
    // when it is made, so the one running is ended first and the test's own made afresh.
    struct ScopedCleanupSettings
    {
        ScopedCleanupSettings() : saved (XNetworkThreadCleanupManager::C_settings)
        {
            XNetworkThreadCleanupManager::XclearInstance();
        }

        ~ScopedCleanupSettings()
        {
            XNetworkThreadCleanupManager::XclearInstance();
            XNetworkThreadCleanupManager::C_settings = saved;
        }

        XNetworkThreadCleanupSettings saved;
    };

    const std::string slowLine = "XNetworkThreadCleanupManager::run: **** Thread stopped using more than 200ms : ";
}

TEST (XNetworkThreadCleanupManager, RetiresThreadsInHandOverOrderAndLogsOnlySlowStops)
{
    // A wide margin between a quick stop and a slow one keeps the test exact on a loaded machine.
    ScopedCleanupSettings restore;
    XNetworkThreadCleanupManager::C_settings.slowStopLogMs = 1000;
    LogCapture log;
    DeletionLog deletions;
    auto manager = XNetworkThreadCleanupManager::XgetInstance().get();
    EXPECT_EQ (XNetworkThreadCleanupManager::XgetInstance().get(), manager);

    for (int id = 0; id < 5; ++id)
        manager->XaddThreadToCleanup (deletions.make (id));

    ASSERT_TRUE (waitUntil ([&] { return deletions.size() == 5; }, C_faultWaitMs));
    EXPECT_EQ (deletions.order(), (std::vector<int> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ (log.count (slowLine), 0);

    manager->XaddThreadToCleanup (deletions.make (5, 1300));
    ASSERT_TRUE (waitUntil ([&] { return deletions.size() == 6; }, C_faultWaitMs));
    ASSERT_TRUE (log.waitFor (slowLine, 1, C_faultWaitMs));

    // The logged time is about the 1300 ms the thread took.
    const auto text = log.text();
    const int logged = std::atoi (text.substr (text.find (slowLine) + slowLine.size()).c_str());
    EXPECT_GE (logged, 1290);
    EXPECT_LT (logged, 6000);
}

TEST (XNetworkThreadCleanupManager, ThreadThatOutlivesItsWaitIsKeptAliveNotKilled)
{
    ScopedCleanupSettings restore;
    XNetworkThreadCleanupManager::C_settings.stopWaitMs = 150;
    LogCapture log;
    DeletionLog deletions;

    auto* slow = deletions.make (1, 700);
    XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (slow);

    ASSERT_TRUE (log.waitFor ("did not end within 150ms, kept alive : Retired 1", 1, C_faultWaitMs));
    EXPECT_EQ (deletions.size(), 0u) << "never deleted under its running thread";

    // It ends on its own and is deleted then, with the threads handed over after it.
    XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (deletions.make (2));
    EXPECT_TRUE (waitUntil ([&] { return deletions.size() == 2; }, C_faultWaitMs));
    EXPECT_EQ (deletions.order().back(), 1);
}

TEST (XNetworkThreadCleanupManager, ClearingStopsAndDeletesEveryQueuedThreadBeforeReturning)
{
    DeletionLog deletions;
    auto manager = XNetworkThreadCleanupManager::XgetInstance().get();

    // The first keeps the clean-up thread busy, so the others are still queued at the clear.
    manager->XaddThreadToCleanup (deletions.make (0, 300));
    Thread::sleep (50);
    for (int id = 1; id <= 3; ++id)
        manager->XaddThreadToCleanup (deletions.make (id));

    XNetworkThreadCleanupManager::XclearInstance();
    EXPECT_EQ (deletions.order(), (std::vector<int> { 0, 1, 2, 3 }));

    // A hand-over after the clear makes a new manager.
    auto fresh = XNetworkThreadCleanupManager::XgetInstance();
    ASSERT_NE (fresh, nullptr);
    fresh->XaddThreadToCleanup (deletions.make (4));
    EXPECT_TRUE (waitUntil ([&] { return deletions.size() == 5; }, C_faultWaitMs));
}

TEST (XNetworkThreadCleanupManager, SettingsAreReadOnceWhenTheManagerIsMade)
{
    ScopedCleanupSettings restore;
    XNetworkThreadCleanupManager::C_settings.stopWaitMs = 150;
    LogCapture log;
    DeletionLog deletions;
    auto manager = XNetworkThreadCleanupManager::XgetInstance().get();

    // A change while the thread runs reaches neither it nor the running manager.
    XNetworkThreadCleanupManager::C_settings = restore.saved;
    manager->XaddThreadToCleanup (deletions.make (1, 700));

    EXPECT_TRUE (log.waitFor ("did not end within 150ms, kept alive : Retired 1", 1, C_faultWaitMs));
    EXPECT_TRUE (waitUntil ([&] { return deletions.size() == 1; }, C_faultWaitMs));
}

TEST (XNetworkThreadCleanupManager, HeldObjectIsFreedOnlyAfterItsLastOtherHolderAndItsThreadEnd)
{
    DeletionLog deletions;
    auto* thread = deletions.make (1, 300);
    std::shared_ptr<RetiredThread> object (thread);
    auto user = object;  // a request still working with it

    XNetworkThreadCleanupManager::XgetInstance()->XaddObjectToCleanup (std::move (object), "held", thread);
    Thread::sleep (1300);  // the thread has ended, but the user still holds the object
    EXPECT_EQ (deletions.size(), 0u);

    user.reset();
    EXPECT_TRUE (waitUntil ([&] { return deletions.size() == 1; }, C_faultWaitMs));
}
