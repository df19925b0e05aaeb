#include "KorvelUtility/XTicketLock.h"
#include "KorvelUtility/XStopToken.h"

#include <algorithm>
#include <memory>

XTicketLock::~XTicketLock()
{
    // Nobody holds it or waits for it as it goes.
    jassert (! held && waiters.empty());
}

void XTicketLock::enter() const noexcept
{
    xenter (false);
}

bool XTicketLock::enterUnlessStopped() const
{
    return xenter (true);
}

void XTicketLock::xtake() const
{
    owner = Thread::getCurrentThreadId();
    depth = 1;
}

bool XTicketLock::xenter (bool stoppable) const
{
    if (isHeldByCurrentThread())
    {
        ++depth;
        return true;
    }

    // Work outside every scope cannot be stopped: it waits as for any lock.
    stoppable = stoppable && XStopToken::XcurrentIsStoppable();

    if (stoppable && XStopToken::XcurrentIsStopped())
        return false;

    {
        const std::lock_guard<std::mutex> guard (mutex);

        if (! held && waiters.empty())
        {
            held = true;
            xtake();
            return true;
        }
    }

    XWaiter waiter;
    // Its stop wakes this waiter alone. The registration is made and ended without the mutex
    // held: the stop runs it under the token's lock and it takes the mutex. It ends before the
    // waiter goes.
    std::unique_ptr<XStopToken::XAbortOnStop> wake;

    if (stoppable)
        wake = std::make_unique<XStopToken::XAbortOnStop> ([this, &waiter]
        {
            const std::lock_guard<std::mutex> guard (mutex);
            waiter.stopped = true;
            waiter.woken.notify_one();
        });

    bool granted = false;
    {
        std::unique_lock<std::mutex> guard (mutex);

        if (! waiter.stopped)
        {
            if (! held && waiters.empty())
            {
                held = true;
                waiter.granted = true;
            }
            else
            {
                waiters.push_back (&waiter);
                waiter.woken.wait (guard, [&waiter] { return waiter.granted || waiter.stopped; });

                // A turn given up is no one's: the takers behind it move up.
                if (! waiter.granted)
                    waiters.erase (std::find (waiters.begin(), waiters.end(), &waiter));
            }
        }

        granted = waiter.granted;
    }

    wake.reset();

    if (! granted)
        return false;

    xtake();

    // Stopped as its turn came: the work does nothing more under the lock.
    if (stoppable && XStopToken::XcurrentIsStopped())
    {
        exit();
        return false;
    }

    return true;
}

void XTicketLock::exit() const noexcept
{
    jassert (isHeldByCurrentThread());

    if (--depth > 0)
        return;

    owner = nullptr;
    const std::lock_guard<std::mutex> guard (mutex);

    if (waiters.empty())
    {
        held = false;
        return;
    }

    // Handed over directly: nobody who comes later can take it first.
    auto* next = waiters.front();
    waiters.pop_front();
    next->granted = true;
    next->woken.notify_one();
}
