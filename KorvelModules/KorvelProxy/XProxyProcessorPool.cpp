#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelProxy/XProxyProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelUtility/XLogger.h"

XProxyProcessorPoolSettings XProxyProcessorPool::C_settings;

namespace
{
    // The process-wide pool. While it is being cleared, and for good once the program's end
    // has begun, queuing is refused at once.
    CriticalSection C_instanceLock;
    XProxyProcessorPool* C_instance = nullptr;
    bool C_clearing = false;
    bool C_ended = false;

    // Whether no pool may be handed out or made now. Instance lock held.
    bool xrefusing()
    {
        return C_clearing || C_ended;
    }

    // A free worker waits for nothing but a hand-over, so its thread ends at once when asked.
    constexpr int C_freeWorkerStopWaitMs = 2000;
    // The shut-down's wait for the running commands looks at them at least this often.
    constexpr int C_shutdownPollMs = 100;

    // Workers that still ran a command when their pool shut down: never deleted under their
    // running thread, deleted once it has ended. Held through a pointer that is never freed,
    // so a worker that outlives the process's static objects is still reachable.
    CriticalSection C_retiredLock;

    Array<XProxyProcessor*>& xretiredWorkers()
    {
        static auto* retired = new Array<XProxyProcessor*>();
        return *retired;
    }

    void xkeepRetiredWorker (XProxyProcessor* worker)
    {
        const ScopedLock guard (C_retiredLock);
        xretiredWorkers().add (worker);
    }

    // Deletes the retired workers whose thread has ended; gives how many still run.
    int xdeleteEndedRetiredWorkers()
    {
        Array<XProxyProcessor*> ended;
        int stillRunning = 0;
        {
            const ScopedLock guard (C_retiredLock);
            auto& retired = xretiredWorkers();

            for (int index = retired.size(); --index >= 0;)
            {
                if (retired.getUnchecked (index)->isThreadRunning())
                    ++stillRunning;
                else
                    ended.add (retired.removeAndReturn (index));
            }
        }

        for (auto* worker : ended)
            delete worker;

        return stillRunning;
    }
}

//==============================================================================
XProxyProcessorPoolState::XProxyProcessorPoolState (const XProxyProcessorPoolSettings& poolSettings)
    : settings (poolSettings)
{
}

XProxyProcessor* XProxyProcessorPoolState::xfindFreeWorker()
{
    if (! idle.isEmpty())
    {
        auto* worker = idle.removeAndReturn (0);
        busy.add (worker);
        return worker;
    }

    // A worker whose command ended since the last tick: its thread waits for the next one.
    for (auto* worker : busy)
        if (! worker->XisRunning())
            return worker;

    if (busy.size() + idle.size() >= jmax (1, settings.maxWorkers))
        return nullptr;

    auto* worker = new XProxyProcessor (shared_from_this());

    if (! worker->startThread())
    {
        XLogger::Xlog (XLogLevelError, "XProxyProcessorPool->XqueueCommand: Cannot start a worker thread.");
        delete worker;
        return nullptr;
    }

    ++created;
    busy.add (worker);
    return worker;
}

bool XProxyProcessorPoolState::xqueueCommand (XBaseProxy* proxy, XProxyCommandType command,
                                              const XProxyCommandArguments& arguments)
{
    if (proxy == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XProxyProcessorPool->XqueueCommand: No proxy. Command " + String ((int) command) + " refused.");
        return false;
    }

    std::shared_ptr<XProxyProcessorWake> wake;
    {
        const ScopedLock guard (lock);

        if (closing)
        {
            XLogger::Xlog (XLogLevelError, "XProxyProcessorPool->XqueueCommand: The pool is shutting down. Command "
                                           + String ((int) command) + " refused.");
            return false;
        }

        auto* worker = xfindFreeWorker();

        if (worker == nullptr && busy.isEmpty() && idle.isEmpty())
            return false;  // no worker at all would ever take it from the queue

        // Before the command can start, so that the proxy is pinned for as long as it waits.
        proxy->XcommandQueued();

        if (worker == nullptr)
        {
            queue.push_back ({ proxy, command, arguments });
            return true;
        }

        worker->XsetProcessorParam (proxy, command, arguments);
        worker->XsetRunning (true);
        wake = worker->xhandOver();
    }

    // The worker may already have run the command and been deleted by now; its wake lives on.
    wake->xsignal();
    return true;
}

bool XProxyProcessorPoolState::xtakeNextCommand (XProxyProcessor* worker)
{
    const ScopedLock guard (lock);

    if (! closed && ! queue.empty())
    {
        const auto& next = queue.front();
        worker->XsetProcessorParam (next.proxy, next.command, next.arguments);
        queue.pop_front();
        return true;
    }

    worker->XsetRunning (false);
    worker->xreleaseHandOver();

    // A worker left running at the shut-down ends its thread after its command.
    if (closed)
        worker->signalThreadShouldExit();

    workerFreed.signal();
    return false;
}

void XProxyProcessorPoolState::xtick()
{
    Array<XProxyProcessor*> expired;
    {
        const ScopedLock guard (lock);

        if (closed)
            return;

        Array<XProxyProcessor*> ended;

        for (auto* worker : busy)
            if (! worker->XisRunning())
                ended.add (worker);

        for (auto* worker : idle)
            if (worker->XcheckIdleTimeout (XProxyProcessorPool::C_tickMs))
                expired.add (worker);

        for (auto* worker : expired)
            idle.removeFirstMatchingValue (worker);

        for (auto* worker : ended)
        {
            worker->XsetupIdleCount (XProxyProcessorPool::C_idleTimeoutMs);
            idle.add (worker);
            busy.removeFirstMatchingValue (worker);
        }
    }

    // Their threads wait for a hand-over that can no longer come; the clean-up ends them
    // without holding up the tick.
    for (auto* worker : expired)
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (worker);
}

void XProxyProcessorPoolState::xshutDown()
{
    {
        const ScopedLock guard (lock);

        if (closing)
            return;

        closing = true;

        // What the workers are doing ends: their commands see the stop at their next step and
        // their waits end (XBaseProxy::XisStopRequested), and the queued commands they still
        // take end at their first.
        for (auto* worker : busy)
            if (worker->XisRunning())
                worker->XstopCommand();
    }

    // Running commands may still take what is queued; the lock is held only to look.
    const auto deadline = Time::getMillisecondCounter() + (uint32) jmax (0, settings.shutdownWaitMs);

    for (;;)
    {
        {
            const ScopedLock guard (lock);
            bool anyRunning = false;

            for (auto* worker : busy)
                anyRunning = anyRunning || worker->XisRunning();

            if (! anyRunning && queue.empty())
                break;
        }

        const auto now = Time::getMillisecondCounter();

        if (now >= deadline)
            break;

        workerFreed.wait ((int) jmin ((uint32) C_shutdownPollMs, deadline - now));
    }

    std::deque<XQueuedCommand> dropped;
    Array<XProxyProcessor*> freeWorkers, stillRunning;
    {
        const ScopedLock guard (lock);
        closed = true;
        dropped.swap (queue);

        for (auto* worker : busy)
            (worker->XisRunning() ? stillRunning : freeWorkers).add (worker);

        freeWorkers.addArray (idle);
        busy.clear();
        idle.clear();
    }

    // Accepted but never started: the proxies get the hooks that pair with XcommandQueued.
    for (auto& command : dropped)
    {
        XLogger::Xlog (XLogLevelError, "XProxyProcessorPool->XshutDown: Command " + String ((int) command.command)
                                       + " still queued at shut-down. Dropped.");
        command.proxy->XpreppareProxyObjectForAsyncProcessing();
        command.proxy->XqueuedCommandNotRun (command.command);
        command.proxy->XfinishProxyObjectForAsyncProcessing();
    }

    for (auto* worker : stillRunning)
    {
        XLogger::Xlog (XLogLevelError, "XProxyProcessorPool->XshutDown: **** Worker still running a command after "
                                       + String (settings.shutdownWaitMs) + "ms, left alive.");
        worker->signalThreadShouldExit();
        xkeepRetiredWorker (worker);
    }

    for (auto* worker : freeWorkers)
    {
        if (XNetworkIO::XstopThread (worker, C_freeWorkerStopWaitMs))
        {
            delete worker;
        }
        else
        {
            XLogger::Xlog (XLogLevelError, "XProxyProcessorPool->XshutDown: **** Free worker did not end in time, left alive.");
            xkeepRetiredWorker (worker);
        }
    }

    xdeleteEndedRetiredWorkers();
}

int XProxyProcessorPoolState::xcountWorkers (bool idleOnly, bool runningOnly)
{
    const ScopedLock guard (lock);

    if (idleOnly)
        return idle.size();

    if (runningOnly)
    {
        int running = 0;

        for (auto* worker : busy)
            if (worker->XisRunning())
                ++running;

        return running;
    }

    return busy.size() + idle.size();
}

int XProxyProcessorPoolState::xcountQueued()
{
    const ScopedLock guard (lock);
    return (int) queue.size();
}

int XProxyProcessorPoolState::xcountCreated()
{
    const ScopedLock guard (lock);
    return created;
}

//==============================================================================
XProxyProcessorPool::XProxyProcessorPool (const XProxyProcessorPoolSettings& settings)
    : state (std::make_shared<XProxyProcessorPoolState> (settings))
{
    xdeleteEndedRetiredWorkers();

    if (auto timer = XNetworkTimerManager::XgetInstance())
    {
        timer->XaddTimerListener (this);
        registeredWithTimer = true;
    }
}

XProxyProcessorPool::~XProxyProcessorPool()
{
    XshutDown();
}

void XProxyProcessorPool::XshutDown()
{
    if (registeredWithTimer.exchange (false))
        if (auto timer = XNetworkTimerManager::XgetInstance())
            timer->XremoveTimerListener (this);

    state->xshutDown();
}

bool XProxyProcessorPool::XqueueCommand (XBaseProxy* proxy, XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    return state->xqueueCommand (proxy, command, arguments);
}

void XProxyProcessorPool::XtimerCallback()
{
    state->xtick();
}

int XProxyProcessorPool::XgetWorkerCount()              { return state->xcountWorkers (false, false); }
int XProxyProcessorPool::XgetIdleWorkerCount()          { return state->xcountWorkers (true, false); }
int XProxyProcessorPool::XgetRunningWorkerCount()       { return state->xcountWorkers (false, true); }
int XProxyProcessorPool::XgetQueuedCommandCount()       { return state->xcountQueued(); }
int XProxyProcessorPool::XgetCreatedWorkerCount()       { return state->xcountCreated(); }

int XProxyProcessorPool::XgetRetiredWorkerCount()
{
    return xdeleteEndedRetiredWorkers();
}

//==============================================================================
XProxyProcessorPool* XProxyProcessorPool::XgetInstance()
{
    const ScopedLock guard (C_instanceLock);

    if (xrefusing())
        return nullptr;

    if (C_instance == nullptr)
        C_instance = new XProxyProcessorPool (C_settings);

    return C_instance;
}

void XProxyProcessorPool::XclearInstance (XAfterClear after)
{
    XProxyProcessorPool* instance = nullptr;
    {
        const ScopedLock guard (C_instanceLock);
        C_ended = C_ended || after == XAfterClear::noneEver;

        if (C_clearing || C_instance == nullptr)
            return;

        C_clearing = true;
        instance = C_instance;
    }

    // Without the instance lock: a command queued meanwhile (also from a running command) is
    // refused at once instead of waiting for the shut-down.
    delete instance;

    const ScopedLock guard (C_instanceLock);
    C_instance = nullptr;
    C_clearing = false;
}

bool XProxyProcessorPool::XqueueProxyCommand (XBaseProxy* proxy, XProxyCommandType command,
                                              const XProxyCommandArguments& arguments)
{
    const ScopedLock guard (C_instanceLock);

    if (xrefusing())
    {
        XLogger::Xlog (XLogLevelError, String ("XProxyProcessorPool->XqueueProxyCommand: The pool ")
                                       + (C_ended ? "has ended with the program" : "is shutting down") + ". Command "
                                       + String ((int) command) + " refused.");
        return false;
    }

    if (C_instance == nullptr)
        C_instance = new XProxyProcessorPool (C_settings);

    return C_instance->XqueueCommand (proxy, command, arguments);
}
