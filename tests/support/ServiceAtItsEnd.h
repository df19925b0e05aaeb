#pragma once

// A service of the test's own (the real class, under a test subclass) ended as the program's end
// ends the program's one, while a call into it that a client's or server's listener list has
// begun stands before the service's own handler: the list has chosen the service and let go of
// its lock, and the service itself has not been reached yet.

#include "KorvelJuceHeader.h"
#include "support/TestWaits.h"
#include "support/ThreadState.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>

namespace korveltest
{
    // What the service went through; kept outside it, so that it can be read once it is gone.
    struct ServiceEndWatch
    {
        // In the subclass's handler, before the service's own: the first call waits until the
        // test lets it go. False when the service was deleted meanwhile: the call then touches
        // nothing of it (the watch must have been taken while it lived).
        bool holdFirstCall()
        {
            if (entered.exchange (true))
                return true;

            thread = currentThreadTid();
            released.wait (C_faultWaitMs);

            if (! destroyed)
                return true;

            calledAfterItsEnd = true;
            return false;
        }

        // With the first call held: the end (given the time it may wait for a call), then the
        // call let go. The end must keep the service, the call go on into it, and an end once
        // the call has returned delete it; the thread of the call then ends on its own.
        void checkTheEnd (const std::function<void (int waitMs)>& end)
        {
            ASSERT_TRUE (waitUntil ([this] { return entered.load(); }, C_faultWaitMs));

            // No time to wait for a call: a call counted keeps the service, one not counted does not.
            end (0);
            const bool deletedUnderTheCall = destroyed;
            released.signal();

            EXPECT_FALSE (deletedUnderTheCall) << "the end deleted the service under a call the list had begun";
            ASSERT_TRUE (waitUntil ([this] { return handled.load() || calledAfterItsEnd.load(); }, C_faultWaitMs));
            EXPECT_FALSE (calledAfterItsEnd.load()) << "the call went on into a deleted service";
            EXPECT_TRUE (handled.load());

            if (! destroyed)
            {
                end (C_faultWaitMs);
                EXPECT_TRUE (destroyed.load());
            }

            EXPECT_TRUE (waitUntil ([this] { return ! File ("/proc/self/task/" + String (thread.load())).exists(); }, C_faultWaitMs))
                << "the thread of the call did not end";
        }

        std::atomic<bool> entered { false }, destroyed { false }, calledAfterItsEnd { false }, handled { false };
        std::atomic<pid_t> thread { 0 };
        WaitableEvent released { true };
    };
}
