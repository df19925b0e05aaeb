#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

XNetworkThreadCleanupSettings XNetworkThreadCleanupManager::C_settings;
XNetworkThreadCleanupManager* XNetworkThreadCleanupManager::C_Singleton = nullptr;
CriticalSection XNetworkThreadCleanupManager::C_createLock;

XNetworkThreadCleanupManager::XNetworkThreadCleanupManager()
    : Thread ("XNetworkCleanupThrad")
{
}

XNetworkThreadCleanupManager::~XNetworkThreadCleanupManager() = default;

XNetworkThreadCleanupManager* XNetworkThreadCleanupManager::XgetInstance()
{
    const ScopedLock createGuard (C_createLock);

    if (C_Singleton == nullptr)
    {
        C_Singleton = new XNetworkThreadCleanupManager();
        C_Singleton->startThread();
    }

    return C_Singleton;
}

void XNetworkThreadCleanupManager::XclearInstance()
{
    XNetworkThreadCleanupManager* instance = nullptr;
    {
        const ScopedLock createGuard (C_createLock);
        instance = C_Singleton;
        C_Singleton = nullptr;
    }

    if (instance == nullptr)
        return;

    if (! XNetworkIO::XstopThread (instance, C_settings.stopWaitMs))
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

    delete instance;
}

void XNetworkThreadCleanupManager::XaddThreadToCleanup (Thread* thread)
{
    if (thread == nullptr)
        return;

    {
        const ScopedLock guard (lock);
        queue.add (thread);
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
            wait (C_settings.idleWaitMs);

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
    const bool ended = XNetworkIO::XstopThread (thread, C_settings.stopWaitMs);
    const auto elapsed = Time::getMillisecondCounter() - start;

    if (elapsed > (uint32) C_settings.slowStopLogMs)
        XLogger::Xlog (XLogLevelError, "XNetworkThreadCleanupManager::run: **** Thread stopped using more than 200ms : "
                                       + String (elapsed));

    if (ended)
    {
        delete thread;
        return;
    }

    XLogger::Xlog (XLogLevelError, "XNetworkThreadCleanupManager::run: **** Thread did not end within "
                                   + String (C_settings.stopWaitMs) + "ms, kept alive : " + thread->getThreadName());
    lingering.add (thread);
}

void XNetworkThreadCleanupManager::xdeleteEndedLingeringThreads()
{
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
