#pragma once

#include "KorvelJuceHeader.h"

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
// deleted once it has ended.
class XNetworkThreadCleanupManager : public Thread
{
public:
    ~XNetworkThreadCleanupManager() override;

    static XNetworkThreadCleanupManager* XgetInstance();
    static void XclearInstance();

    // From now on the manager owns the thread; the caller keeps no pointer to it.
    void XaddThreadToCleanup (Thread* thread);

    void run() override;

    static XNetworkThreadCleanupSettings C_settings;

private:
    XNetworkThreadCleanupManager();

    // Stops one thread and deletes it; a thread that outlives the wait goes to `lingering`.
    void xretireThread (Thread* thread);
    // Deletes the lingering threads that have ended since.
    void xdeleteEndedLingeringThreads();

    CriticalSection lock;
    Array<Thread*> queue;
    Array<Thread*> lingering;  // touched by the clean-up thread only, or after it has ended

    static XNetworkThreadCleanupManager* C_Singleton;
    static CriticalSection C_createLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkThreadCleanupManager)
};
