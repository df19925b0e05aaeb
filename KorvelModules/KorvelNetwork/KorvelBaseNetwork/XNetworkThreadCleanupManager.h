#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XSharedInstance.h"
#include <atomic>
#include <memory>
#include <vector>

// The times of the clean-up thread.
struct XNetworkThreadCleanupSettings
{
    int stopWaitMs = 10000;     // how long one retired thread is given to end
    int idleWaitMs = 1000;      // the clean-up thread's wait while nothing is queued
    int slowStopLogMs = 200;    // a stop that takes longer is logged
};

// A process-wide thread that stops and deletes network threads on behalf of others, so that
// code retiring a thread (often the network tick, holding locks) never waits for it.
// A thread that does not end within its wait is never killed: it is logged and kept, and
// deleted once it has ended. Objects that a stop could not wait for (still used by a request
// in progress) are handed over counted, and let go once the clean-up holds the last count.
//
// The settings are read once, when an instance is made: change C_settings only between
// XclearInstance and the next XgetInstance.
class XNetworkThreadCleanupManager : public Thread
{
public:
    ~XNetworkThreadCleanupManager() override;

    using Ptr = std::shared_ptr<XNetworkThreadCleanupManager>;

    // The instance, made on first use, counted for the caller: keep it for the length of the
    // call (XSharedInstance).
    static Ptr XgetInstance();
    // Stops the clean-up thread (bounded) and retires what is still queued, on the clearing
    // thread; the last caller still holding the manager deletes it, and what such a caller hands
    // over after the end it retires itself. After the final clear of the process shut-down no
    // clean-up thread runs again: an instance asked for later retires what it is given on the
    // caller's thread.
    static void XclearInstance (bool finalShutdown = false);

    // From now on the manager owns the thread; the caller keeps no pointer to it.
    void XaddThreadToCleanup (Thread* thread);
    // Keeps a count of the object until every other holder has let it go; name is for the log.
    // When the object runs a thread, that thread is asked to end and the object is kept until
    // it has ended too.
    void XaddObjectToCleanup (std::shared_ptr<void> object, const String& name, Thread* thread = nullptr);

    void run() override;

    static XNetworkThreadCleanupSettings C_settings;

private:
    XNetworkThreadCleanupManager();

    // Stops one thread and deletes it; a thread that outlives the wait goes to `lingering`.
    void xretireThread (Thread* thread);
    // The same on a caller's thread, without a clean-up thread: one that outlives the wait is
    // logged and left alive.
    void xretireOnCaller (Thread* thread);
    // The clearing's end; false when the clean-up thread outlived its wait (the manager is kept).
    bool xend();
    // Deletes the lingering threads that have ended since, and lets go of the objects that
    // nobody else holds.
    void xdeleteEndedLingeringThreads();

    const XNetworkThreadCleanupSettings settings;
    const bool synchronous;    // made after the final clear: no thread of its own
    bool ended = false;        // cleared: callers retire what they hand over (guarded by lock)
    mutable CriticalSection lock;
    Array<Thread*> queue;
    Array<Thread*> lingering;  // touched by the clean-up thread only, or after it has ended
    struct XLingeringObject
    {
        String name;
        std::shared_ptr<void> object;
        Thread* thread;
    };

    std::vector<XLingeringObject> lingeringObjects;  // guarded by lock

    static XSharedInstance<XNetworkThreadCleanupManager>& xinstance();

    static std::atomic<bool> C_finalShutdown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkThreadCleanupManager)
};
