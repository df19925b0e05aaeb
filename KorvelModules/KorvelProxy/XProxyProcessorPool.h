#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelProxy/XBaseProxy.h"
#include "KorvelUtility/XSharedInstance.h"
#include <atomic>
#include <deque>
#include <memory>

class XProxyProcessor;

// The bounds of the proxy worker pool.
struct XProxyProcessorPoolSettings
{
    // Workers (threads) at most. Every device proxy queues its online and offline commands on
    // each change and a read of another maker's device may wait close to a minute on a dead
    // peer, so the bound must leave room for a few hundred devices changing state at once
    // without letting a flood of commands make a thread each: 128 threads keep their stacks to
    // address space, not memory, and past them commands wait their turn in order.
    int maxWorkers = 128;
    // How long a shut-down waits for the running commands and the queue to drain.
    int shutdownWaitMs = 5000;
};

// The pool's lists and queue, shared by the pool and its workers, so that a worker still
// running a command when the pool has been deleted never reaches into a deleted pool. The
// pool's operations are carried out here; every member is guarded by `lock`, which is never
// held while waiting, sleeping or running a command.
class XProxyProcessorPoolState : public std::enable_shared_from_this<XProxyProcessorPoolState>
{
public:
    explicit XProxyProcessorPoolState (const XProxyProcessorPoolSettings& settings);

    bool xqueueCommand (XBaseProxy* proxy, XProxyCommandType command, const XProxyCommandArguments& arguments);
    // Called by a worker whose command ended: loads the next queued command into it and gives
    // true, or marks it free and gives false.
    bool xtakeNextCommand (XProxyProcessor* worker);
    void xtick();
    void xshutDown();

    int xcountWorkers (bool idleOnly, bool runningOnly);
    int xcountQueued();
    int xcountCreated();

private:
    struct XQueuedCommand
    {
        XBaseProxy* proxy;
        XProxyCommandType command;
        XProxyCommandArguments arguments;
    };

    // A free worker (idle list first, the longest idle first; then one that ended a command
    // since the last tick), a new one under the bound, or null. Lock held.
    XProxyProcessor* xfindFreeWorker();

    const XProxyProcessorPoolSettings settings;
    CriticalSection lock;
    Array<XProxyProcessor*> busy;       // handed out; free again once their command ended
    Array<XProxyProcessor*> idle;       // free since a tick, oldest first
    std::deque<XQueuedCommand> queue;   // waiting for a worker, first in first out
    bool closing = false;               // no command is accepted any more
    bool closed = false;                // workers take nothing more from the queue
    int created = 0;
    WaitableEvent workerFreed;

    JUCE_DECLARE_NON_COPYABLE (XProxyProcessorPoolState)
};

/*  The proxy worker pool. Every command a proxy queues runs on one of its workers; at most
    settings.maxWorkers run at once and every further command waits in a first-in-first-out
    queue, taken by the next worker whose command ends. Queuing never blocks the caller and
    drops nothing while the pool runs.

    Housekeeping on the network tick: a worker whose command ended joins the idle list at the
    next tick; an idle worker not used again is retired at the thirtieth tick after it joined.

    Shut-down (XclearInstance, or deleting a pool) refuses new commands at once, without
    blocking, asks the running workers to stop (a proxy's command sees it as its proxy's stop,
    XBaseProxy::XisStopRequested, and ends at its next step; a queued command a worker still
    takes ends at its first), and waits up to settings.shutdownWaitMs for the running and queued
    commands, never holding the pool's lock while it waits. Commands still queued then are dropped
    (logged, their proxies' preparation and finishing hooks called); workers still running are
    logged and left alive, and deleted only after their thread has ended. */
class XProxyProcessorPool : public XNetworkTimerListener
{
public:
    explicit XProxyProcessorPool (const XProxyProcessorPoolSettings& settings = C_settings);
    ~XProxyProcessorPool() override;

    // Queues one command of the proxy. False (logged) only when the pool is shutting down or no
    // worker thread can be started at all; the proxy's XcommandQueued hook has been called
    // exactly when it returns true.
    bool XqueueCommand (XBaseProxy* proxy, XProxyCommandType command, const XProxyCommandArguments& arguments);

    // The shut-down of the class comment; also done by the destructor. Idempotent.
    void XshutDown();

    void XtimerCallback() override;

    // For inspection: workers held (busy and idle), idle ones, those running a command,
    // commands waiting, and workers created over the pool's life.
    int XgetWorkerCount();
    int XgetIdleWorkerCount();
    int XgetRunningWorkerCount();
    int XgetQueuedCommandCount();
    int XgetCreatedWorkerCount();

    // Workers left running by a shut-down whose thread has not ended yet (those that have
    // ended are deleted first).
    static int XgetRetiredWorkerCount();

    //==============================================================================
    // The process-wide pool, created on first use from C_settings; null while it is being
    // cleared and after the program's end. Queue through XqueueProxyCommand, which cannot race
    // with the clearing.
    static XProxyProcessorPool* XgetInstance();
    // Shuts the process-wide pool down as above and deletes it; a later use makes a new one,
    // except after the program's end (XAfterClear::noneEver): from the moment that clearing
    // begins, no pool is made again for the rest of the process.
    static void XclearInstance (XAfterClear after = XAfterClear::makeAgain);
    // XqueueCommand on the process-wide pool (created on first use); refused (logged, false)
    // while it is being cleared and after the program's end, so a command queued then never
    // runs. This is how proxies queue their commands (the value proxies their writes and reads
    // directly, every proxy its asynchronous remote commands).
    static bool XqueueProxyCommand (XBaseProxy* proxy, XProxyCommandType command, const XProxyCommandArguments& arguments);

    // Read when a pool is made.
    static XProxyProcessorPoolSettings C_settings;

    // Idle workers are retired after this long without a command, counted in ticks.
    static constexpr int C_idleTimeoutMs = 30000;
    static constexpr int C_tickMs = 1000;

private:
    std::shared_ptr<XProxyProcessorPoolState> state;
    std::atomic<bool> registeredWithTimer { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProxyProcessorPool)
};
