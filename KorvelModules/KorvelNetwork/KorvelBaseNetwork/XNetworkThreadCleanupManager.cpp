#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

#include <cstdlib>

XNetworkThreadCleanupSettings XNetworkThreadCleanupManager::C_settings;
std::atomic<bool> XNetworkThreadCleanupManager::C_finalShutdown { false };

XNetworkThreadCleanupManager::XNetworkThreadCleanupManager()
    : Thread ("XNetworkCleanupThrad"),
      settings (C_settings),
      synchronous (C_finalShutdown)
{
}

XNetworkThreadCleanupManager::~XNetworkThreadCleanupManager() = default;

XSharedInstance<XNetworkThreadCleanupManager>& XNetworkThreadCleanupManager::xinstance()
{
    static auto* slot = new XSharedInstance<XNetworkThreadCleanupManager>();
    return *slot;
}

XNetworkThreadCleanupManager::Ptr XNetworkThreadCleanupManager::XgetInstance()
{
    return xinstance().XgetOrMake ([]
    {
        // As the tick: no clean-up thread runs into the static destructors of a program that
        // ended without the network shut-down. What is handed over later is retired at once.
        static const bool clearedAtExit = std::atexit ([] { XclearInstance (true); }) == 0;
        ignoreUnused (clearedAtExit);

        auto* made = new XNetworkThreadCleanupManager();

        if (! made->synchronous)
            made->startThread();

        return made;
    });
}

void XNetworkThreadCleanupManager::XclearInstance (bool finalShutdown)
{
    if (finalShutdown)
        C_finalShutdown = true;

    xinstance().Xclear ([] (XNetworkThreadCleanupManager& instance) { return instance.xend(); });
}

bool XNetworkThreadCleanupManager::xend()
{
    if (! XNetworkIO::XstopThread (this, settings.stopWaitMs))
    {
        XLogger::Xlog (XLogLevelError, "XNetworkThreadCleanupManager::XclearInstance: Clean-up thread did not end in time. Kept alive.");
        return false;
    }

    // From here on a caller that still holds the manager retires what it hands over itself;
    // what was queued before is retired here.
    Array<Thread*> leftOver;
    {
        const ScopedLock guard (lock);
        ended = true;
        leftOver.swapWith (queue);
    }

    for (auto* thread : leftOver)
        xretireThread (thread);

    xdeleteEndedLingeringThreads();

    for (auto* thread : lingering)
        XLogger::Xlog (XLogLevelError, "XNetworkThreadCleanupManager::XclearInstance: **** Thread still running at shut-down, left alive : "
                                       + thread->getThreadName());

    lingering.clear();

    // What others still hold is theirs to free now.
    std::vector<XLingeringObject> objects;
    {
        const ScopedLock guard (lock);
        objects.swap (lingeringObjects);
    }

    for (auto& lingeringObject : objects)
    {
        if (lingeringObject.thread != nullptr && ! XNetworkIO::XstopThread (lingeringObject.thread, settings.stopWaitMs))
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

    return true;
}

void XNetworkThreadCleanupManager::xretireOnCaller (Thread* thread)
{
    if (XNetworkIO::XstopThread (thread, settings.stopWaitMs))
    {
        delete thread;
        return;
    }

    // Never deleted under its running thread, and no clean-up thread is left to look again.
    XLogger::Xlog (XLogLevelError, "XNetworkThreadCleanupManager: **** Thread did not end within "
                                   + String (settings.stopWaitMs) + "ms, kept alive : " + thread->getThreadName());
}

void XNetworkThreadCleanupManager::XaddThreadToCleanup (Thread* thread)
{
    if (thread == nullptr)
        return;

    bool queued = false;
    {
        const ScopedLock guard (lock);

        if (! synchronous && ! ended)
        {
            queue.add (thread);
            queued = true;
        }
    }

    if (queued)
        notify();
    else
        xretireOnCaller (thread);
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

    {
        const ScopedLock guard (lock);

        if (! synchronous && ! ended)
        {
            lingeringObjects.push_back ({ name, std::move (object), thread });
            object = nullptr;
        }
    }

    if (object == nullptr)
    {
        notify();
        return;
    }

    // Without a clean-up thread the caller waits, bounded, and the last user frees it.
    if (thread != nullptr && ! XNetworkIO::XstopThread (thread, settings.stopWaitMs))
    {
        XLogger::Xlog (XLogLevelError, "XNetworkThreadCleanupManager: **** Thread did not end within "
                                       + String (settings.stopWaitMs) + "ms, kept alive : " + name);
        new std::shared_ptr<void> (std::move (object));
    }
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
