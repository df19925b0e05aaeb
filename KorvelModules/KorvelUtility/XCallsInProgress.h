#pragma once

#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

/*  The calls that other threads make into an object through a pointer it cannot count: a client's
    listener list whose stop no longer waits for the call in progress. Each such call holds an
    XCall for its length; whoever would free the object first waits, bounded, until none runs,
    and keeps the object alive when one outlasts the wait. */
class XCallsInProgress
{
public:
    class XCall
    {
    public:
        explicit XCall (XCallsInProgress& calls) : owner (calls)
        {
            const std::lock_guard<std::mutex> guard (owner.lock);
            ++owner.count;
        }

        ~XCall()
        {
            // Under the lock: a waiter that sees no call frees the object only after this.
            const std::lock_guard<std::mutex> guard (owner.lock);
            --owner.count;
            owner.ended.notify_all();
        }

        XCall (const XCall&) = delete;
        XCall& operator= (const XCall&) = delete;

    private:
        XCallsInProgress& owner;
    };

    // Waits up to waitMs until no call runs; true when none does.
    bool XwaitForNone (int waitMs)
    {
        std::unique_lock<std::mutex> guard (lock);
        return ended.wait_for (guard, std::chrono::milliseconds (std::max (0, waitMs)), [this] { return count == 0; });
    }

    // Waits until no call runs, or until the calling thread's work is stopped (XStopToken), which
    // wakes the wait at once; true when none runs. No lock of the caller is held meanwhile.
    bool XwaitForNoneUnlessStopped()
    {
        bool stopped = false;
        // Fired on the stopping thread under the token's lock: it only sets the flag and signals.
        const XStopToken::XAbortOnStop wake ([this, &stopped]
        {
            const std::lock_guard<std::mutex> guard (lock);
            stopped = true;
            ended.notify_all();
        });

        std::unique_lock<std::mutex> guard (lock);
        ended.wait (guard, [&] { return count == 0 || stopped; });
        return count == 0;
    }

    // The end of a process-wide object whose calls these are: deleted once none runs, within
    // waitMs; else kept for the rest of the process (never deleted under a call) and `keptLine`
    // logged.
    template <typename Object>
    static void XdeleteOnceUncalled (Object* object, XCallsInProgress& calls, int waitMs, const String& keptLine)
    {
        if (calls.XwaitForNone (waitMs))
            delete object;
        else
            XLogger::Xlog (XLogLevelError, keptLine);
    }

    // The end of a process-wide object whose calls these are (its member `calls`): first out of
    // every list that calls it (its `leaveLists`, which waits for nothing), so that no call
    // begins any more; then deleted once none of those begun runs (XdeleteOnceUncalled).
    template <typename Object>
    static void XendOnceUncalled (Object* object, XCallsInProgress Object::* calls, void (Object::* leaveLists)(),
                                  int waitMs, const String& keptLine)
    {
        (object->*leaveLists)();
        XdeleteOnceUncalled (object, object->*calls, waitMs, keptLine);
    }

    // The holder of such an object: at the program's end it runs the object's `end`, which ends
    // it so (XendOnceUncalled).
    template <typename Object>
    using XHolder = std::unique_ptr<Object, void (*) (Object*)>;

    template <typename Object>
    static XHolder<Object> XholdUntilUncalled (Object* object, void (*end) (Object*))
    {
        return XHolder<Object> (object, end);
    }

private:
    std::mutex lock;
    std::condition_variable ended;
    int count = 0;  // guarded by lock
};
