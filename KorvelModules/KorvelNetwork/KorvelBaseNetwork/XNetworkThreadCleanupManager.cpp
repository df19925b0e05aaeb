#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

#include <cstdlib>

XNetworkThreadCleanupSettings XNetworkThreadCleanupManager::C_settings;
XNetworkThreadCleanupManager* XNetworkThreadCleanupManager::C_Singleton = nullptr;
CriticalSection XNetworkThreadCleanupManager::C_createLock;
std::atomic<bool> XNetworkThreadCleanupManager::C_finalShutdown { false };

XNetworkThreadCleanupManager::XNetworkThreadCleanupManager()
    : Thread ("XNetworkCleanupThrad"),
      settings (C_settings),
      synchronous (C_finalShutdown)
{
}

XNetworkThreadCleanupManager::~XNetworkThreadCleanupManager() = default;

XNetworkThreadCleanupManager* XNetworkThreadCleanupManager::XgetInstance()
{
    const ScopedLock createGuard (C_createLock);

    if (C_Singleton == nullptr)
    {
        // As the tick: no clean-up thread runs into the static destructors of a program that
        // ended without the network shut-down. What is handed over later is retired at once.
        static const bool clearedAtExit = std::atexit ([] { XclearInstance (true); }) == 0;
        ignoreUnused (clearedAtExit);

        C_Singleton = new XNetworkThreadCleanupManager();

        if (! C_Singleton->synchronous)
            C_Singleton->startThread();
    }

    return C_Singleton;
}

void XNetworkThreadCleanupManager::XclearInstance (bool finalShutdown)
{
    XNetworkThreadCleanupManager* instance = nullptr;
    {
        const ScopedLock createGuard (C_createLock);

        if (finalShutdown)
            C_finalShutdown = true;

        instance = C_Singleton;
        C_Singleton = nullptr;
    }

    if (instance == nullptr)
        return;

    if (! XNetworkIO::XstopThread (instance, instance->settings.stopWaitMs))
    {
        XLogger::Xlog (XLogLevelError, "XNetworkThreadCleanupManager::XclearInstance: Clean-up thread did not end in time. Kept alive.");
        return;
    }

    Array<Thread*> leftOver;
    {
        const ScopedLock guard (instance->lock);
        leftOver.swapWith (instance->queue);
    }

    for (auto* thread : leftOver)
        instance->xretireThread (thread);

    instance->xdeleteEndedLingeringThreads();

    for (auto* thread : instance->lingering)
        XLogger::Xlog (XLogLevelError, "XNetworkThreadCleanupManager::XclearInstance: **** Thread still running at shut-down, left alive : "
                                       + thread->getThreadName());

    // What others still hold is theirs to free now.
    for (auto& lingeringObject : instance->lingeringObjects)
    {
        if (lingeringObject.thread != nullptr && ! XNetworkIO::XstopThread (lingeringObject.thread, instance->settings.stopWaitMs))
        {
            // Never deleted under its running thread: kept for the rest of the process.
            XLogger::Xlog (XLogLevelError, "XNetworkThreadCleanupManager::XclearInstance: **** Thread still running at shut-down, left alive : "
                                           + lingeringObject.name);
            new std::shared_ptr<void> (lingeringObject.object);
        }
        else if (lingeringObject.object.use_count() > 1)
        {
            XLogger::Xlog (XLogLevelWarning, "XNetworkThreadCleanupManager::XclearInstance: Object still in use at clear, left to its users : "
                                             + lingeringObject.name);
        }
    }

    delete instance;
}

void XNetworkThreadCleanupManager::XaddThreadToCleanup (Thread* thread)
{
    if (thread == nullptr)
        return;

    if (synchronous)
    {
        xretireThread (thread);
        return;
    }

    {
        const ScopedLock guard (lock);
        queue.add (thread);
    }

    notify();
}

void XNetworkThreadCleanupManager::XaddObjectToCleanup (std::shared_ptr<void> object, const String& name, Thread* thread)
{
    if (object == nullptr)
        return;

    if (thread != nullptr)
    {
        thread->signalThreadShouldExit();
        thread->notify();
    }

    if (synchronous)
    {
        // Without a clean-up thread the caller waits, bounded, and the last user frees it.
        if (thread != nullptr && ! XNetworkIO::XstopThread (thread, settings.stopWaitMs))
        {
            XLogger::Xlog (XLogLevelError, "XNetworkThreadCleanupManager: **** Thread did not end within "
                                           + String (settings.stopWaitMs) + "ms, kept alive : " + name);
            new std::shared_ptr<void> (std::move (object));
        }

        return;
    }

    {
        const ScopedLock guard (lock);
        lingeringObjects.push_back ({ name, std::move (object), thread });
    }

    notify();
}

void XNetworkThreadCleanupManager::run()
{
    while (! threadShouldExit())
    {
        bool empty = false;
        {
            const ScopedLock guard (lock);
            empty = queue.isEmpty();
        }

        if (empty)
            wait (settings.idleWaitMs);

        Thread* thread = nullptr;
        {
            const ScopedLock guard (lock);
            if (! queue.isEmpty())
                thread = queue.removeAndReturn (0);
        }

        if (thread != nullptr)
            xretireThread (thread);

        xdeleteEndedLingeringThreads();
    }
}

void XNetworkThreadCleanupManager::xretireThread (Thread* thread)
{
    const auto start = Time::getMillisecondCounter();
    const bool ended = XNetworkIO::XstopThread (thread, settings.stopWaitMs);
    const auto elapsed = Time::getMillisecondCounter() - start;

    if (elapsed > (uint32) settings.slowStopLogMs)
        XLogger::Xlog (XLogLevelError, "XNetworkThreadCleanupManager::run: **** Thread stopped using more than 200ms : "
                                       + String (elapsed));

    if (ended)
    {
        delete thread;
        return;
    }

    XLogger::Xlog (XLogLevelError, "XNetworkThreadCleanupManager::run: **** Thread did not end within "
                                   + String (settings.stopWaitMs) + "ms, kept alive : " + thread->getThreadName());
    lingering.add (thread);
}

void XNetworkThreadCleanupManager::xdeleteEndedLingeringThreads()
{
    std::vector<std::shared_ptr<void>> released;
    {
        const ScopedLock guard (lock);

        // Nobody can take a new count of an object held only here, so one count means free.
        for (auto it = lingeringObjects.begin(); it != lingeringObjects.end();)
        {
            if (it->object.use_count() == 1 && (it->thread == nullptr || ! it->thread->isThreadRunning()))
            {
                released.push_back (std::move (it->object));
                it = lingeringObjects.erase (it);
            }
            else
            {
                ++it;
            }
        }
    }

    released.clear();  // deleted outside the lock

    for (int index = lingering.size(); --index >= 0;)
    {
        auto* thread = lingering.getUnchecked (index);

        if (! thread->isThreadRunning())
        {
            lingering.remove (index);
            delete thread;
        }
    }
}
