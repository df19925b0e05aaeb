/*
 * Jobs run one at a time, in posting order, on a thread that Xpost starts on demand. Xpost appends
 * and wakes, run takes each job out and executes it, and XfinishAndStop bars new jobs before
 * waiting for the thread. The queue and both flags are shared under one lock.
 */
#include "KorvelAppMain/XPalvetServiceWorker.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

XPalvetServiceWorker::XPalvetServiceWorker() : Thread ("Palvet service work") {}

XPalvetServiceWorker::~XPalvetServiceWorker()
{
    // The owner stops it first; a thread still running here would run on a deleted object.
    jassert (! isThreadRunning());
}

bool XPalvetServiceWorker::Xpost (std::function<void()> work)
{
    {
        // Checking and queuing under one lock means no job can slip in after run has seen
        // finishing with an empty queue and returned.
        const ScopedLock guard (lock);
        if (finishing)
        {
            XLogger::Xlog (XLogLevelError, "XPalvetServiceWorker->Xpost: The worker is ending; the work is dropped");
            return false;
        }
        queue.push_back (std::move (work));
    }

    if (! isThreadRunning() && ! startThread())
    {
        const ScopedLock guard (lock);
        // Drops everything queued, not just this job.
        queue.clear();
        XLogger::Xlog (XLogLevelError, "XPalvetServiceWorker->Xpost: The worker thread could not be started; the work is dropped");
        return false;
    }

    notify();
    return true;
}

bool XPalvetServiceWorker::XfinishAndStop (int waitMs)
{
    {
        const ScopedLock guard (lock);
        finishing = true;
    }

    notify();

    if (! XNetworkIO::XstopThread (this, waitMs))
    {
        XLogger::Xlog (XLogLevelError, "XPalvetServiceWorker->XfinishAndStop: The services' sleep or wake did not end within "
                                       + String (waitMs) + " ms; left running");
        return false;
    }

    return true;
}

bool XPalvetServiceWorker::XisIdle() const
{
    const ScopedLock guard (lock);
    return queue.empty() && ! running;
}

void XPalvetServiceWorker::run()
{
    for (;;)
    {
        std::function<void()> work;
        {
            const ScopedLock guard (lock);
            // Cleared under the same lock that takes the next job, so XisIdle sees no idle gap
            // between two queued jobs.
            running = false;

            if (! queue.empty())
            {
                work = std::move (queue.front());
                queue.pop_front();
                running = true;
            }
            else if (finishing || threadShouldExit())
            {
                return;
            }
        }

        // Called without the lock, so a long job does not block Xpost.
        if (work)
            work();
        else
            wait (1000);
    }
}
