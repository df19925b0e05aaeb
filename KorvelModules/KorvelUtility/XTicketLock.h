#pragma once

#include "KorvelJuceCoreHeader.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

/*  A re-entrant lock that its takers get in the order they asked for it. The holder's release
    hands it straight to the taker that has waited longest, so a holder that takes it again at
    once queues behind everyone already waiting: a busy holder outruns nobody, and a taker that
    meets a short holder waits just for that holder, woken by its release.

    Work that can be stopped (XStopToken: a scope is open on its thread) waits for its turn until
    its stop, which wakes it at once; a turn given up so passes to the taker behind it. Work outside
    every scope waits as for any lock. A holder's further takes (on the same thread) return at once
    and are let go in the same number. */
class XTicketLock
{
public:
    XTicketLock() = default;
    ~XTicketLock();

    // Waits for the turn, however long.
    void enter() const noexcept;
    // Waits for the turn unless the calling thread's work is stopped before it comes (also when it
    // was stopped already): false then, and the lock is not held. A holder's further take is
    // true at once.
    bool enterUnlessStopped() const;
    void exit() const noexcept;

    bool isHeldByCurrentThread() const noexcept     { return owner.load() == Thread::getCurrentThreadId(); }

    using ScopedLockType = GenericScopedLock<XTicketLock>;

private:
    // One taker that waits, on its own stack: woken alone, by the release that hands it the lock,
    // or by its stop.
    struct XWaiter
    {
        std::condition_variable woken;
        bool granted = false;   // under mutex
        bool stopped = false;   // under mutex
    };

    // The lock for the caller; with stoppable, unless its work is stopped first.
    bool xenter (bool stoppable) const;
    void xtake() const;

    // Taken and let go through const references, as the framework's scoped locks hold them.
    mutable std::mutex mutex;
    mutable std::deque<XWaiter*> waiters;   // under mutex, in the order they came
    mutable bool held = false;              // under mutex
    mutable std::atomic<Thread::ThreadID> owner { nullptr };
    mutable int depth = 0;                  // the owner's takes; only the owner touches it

    JUCE_DECLARE_NON_COPYABLE (XTicketLock)
};
