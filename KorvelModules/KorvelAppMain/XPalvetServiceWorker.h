#pragma once

#include "KorvelJuceCoreHeader.h"
#include <deque>
#include <functional>

/*  The root's worker for the services' sleep and wake. Closing the servers waits for their threads
    and opening them again must follow that close, while the message thread, which hears of the
    sleep and the wake, never waits for a thread: it queues the work here, and the worker runs it
    in the order given. The worker's end (at the root's end) runs what is still queued first. */
class XPalvetServiceWorker : public Thread
{
public:
    XPalvetServiceWorker();
    ~XPalvetServiceWorker() override;

    // Queued behind the work given before; false when the worker could not run it (its thread
    // would not start), and the work is then dropped with a log line.
    bool Xpost (std::function<void()> work);

    // Runs what is queued and ends the thread, waiting at most waitMs (the program's end); a
    // thread that outlives the wait is logged, and true only when it ended.
    bool XfinishAndStop (int waitMs);

    // True while nothing is queued or running.
    bool XisIdle() const;

    void run() override;

private:
    CriticalSection lock;
    std::deque<std::function<void()>> queue;
    bool running = false;
    bool finishing = false;

    JUCE_DECLARE_NON_COPYABLE (XPalvetServiceWorker)
};
