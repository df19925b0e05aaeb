#include "NetworkTestSupport.h"
#include "support/TestWaits.h"

#include <set>
#include <thread>

using namespace korveltest;

namespace
{
    // A tick listener whose call runs a test's function.
    struct CallbackListener : public XNetworkTimerListener
    {
        void XtimerCallback() override
        {
            ++calls;
            if (onCall)
                onCall();
        }

        std::function<void()> onCall;
        std::atomic<int> calls { 0 };
    };
}

TEST (XNetworkListenerList, AddAndRemoveWhileAnotherThreadCallsNeverTearTheList)
{
    XNetworkListenerList<XNetworkTimerListener> list;
    CallbackListener listeners[8];
    std::atomic<bool> done { false };

    std::thread caller ([&]
    {
        for (int round = 0; round < 3000 && ! done; ++round)
            list.Xcall ([] (XNetworkTimerListener& listener) { listener.XtimerCallback(); });
    });

    for (int round = 0; round < 3000; ++round)
    {
        auto& listener = listeners[round % 8];
        list.Xadd (&listener);
        if (round % 3 == 0)
            list.Xremove (&listeners[(round + 5) % 8]);
    }

    done = true;
    caller.join();

    // What is left is called exactly once each, most recently added first.
    for (auto& listener : listeners)
        listener.calls = 0;

    std::vector<XNetworkTimerListener*> order;
    list.Xcall ([&] (XNetworkTimerListener& listener)
    {
        order.push_back (&listener);
        listener.XtimerCallback();
    });

    std::set<XNetworkTimerListener*> distinct (order.begin(), order.end());
    EXPECT_EQ (distinct.size(), order.size());
    for (auto* listener : order)
        EXPECT_EQ (static_cast<CallbackListener*> (listener)->calls.load(), 1);
}

TEST (XNetworkListenerList, ListenersMayRemoveThemselvesAndOthersDuringACall)
{
    XNetworkListenerList<XNetworkTimerListener> list;
    CallbackListener first, second, third;
    list.Xadd (&first);
    list.Xadd (&second);
    list.Xadd (&third);  // called first

    // The first one called removes itself (without waiting for its own call) and the one that
    // would come last; the call goes on with what is still there.
    bool selfRemovalReturned = false;
    third.onCall = [&]
    {
        selfRemovalReturned = list.XremoveAndWait (&third, C_faultWaitMs);
        list.Xremove (&first);
    };

    list.Xcall ([] (XNetworkTimerListener& listener) { listener.XtimerCallback(); });

    EXPECT_TRUE (selfRemovalReturned);
    EXPECT_EQ (third.calls.load(), 1);
    EXPECT_EQ (second.calls.load(), 1);
    EXPECT_EQ (first.calls.load(), 0) << "removed during the call, so not called by it";

    list.Xcall ([] (XNetworkTimerListener& listener) { listener.XtimerCallback(); });
    EXPECT_EQ (third.calls.load(), 1);
    EXPECT_EQ (second.calls.load(), 2);
}

TEST (XNetworkListenerList, RemoveAndWaitReturnsOnceTheCallInProgressEndedOrItsBudgetDid)
{
    struct Case { int budgetMs; bool callEndedFirst; };

    for (const auto& testCase : { Case { 5000, true }, Case { 50, false } })
    {
        XNetworkListenerList<XNetworkTimerListener> list;
        CallbackListener slow;
        std::atomic<bool> inCall { false }, callEnded { false };
        slow.onCall = [&]
        {
            inCall = true;
            Thread::sleep (400);
            callEnded = true;
        };
        list.Xadd (&slow);

        std::thread caller ([&] { list.Xcall ([] (XNetworkTimerListener& listener) { listener.XtimerCallback(); }); });
        ASSERT_TRUE (waitUntil ([&] { return inCall.load(); }, C_faultWaitMs));

        const bool waited = list.XremoveAndWait (&slow, testCase.budgetMs);
        const bool endedAtReturn = callEnded;
        caller.join();

        EXPECT_EQ (waited, testCase.callEndedFirst) << testCase.budgetMs;
        EXPECT_EQ (endedAtReturn, testCase.callEndedFirst) << testCase.budgetMs;

        list.Xcall ([] (XNetworkTimerListener& listener) { listener.XtimerCallback(); });
        EXPECT_EQ (slow.calls.load(), 1) << "never called after its removal";
    }
}

// A lasting listener's call is counted from the moment the list chooses it until it has returned,
// however it returns, so that the listener's end (which waits for that count) never frees it under
// the call. Each row holds one listener in a call on another thread and looks at the count there.
TEST (XNetworkListenerList, ALastingListenersCallIsCountedUntilItReturnsHoweverItWasAddedAgain)
{
    struct Row
    {
        const char* name;
        bool addedAgainPlainly;     // an owner that knows nothing of the count adds it once more
        bool throws;                // the call ends by an exception
        bool counted;               // the count holds while the call is in progress
    };

    const Row rows[] = { { "added lasting only", false, false, true },
                         { "added lasting, then added again plainly", true, false, true },
                         { "a call that throws", false, true, true } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        XNetworkListenerList<XNetworkTimerListener> list;
        XCallsInProgress calls;
        CallbackListener held;
        std::atomic<bool> inCall { false };
        WaitableEvent release { true };
        held.onCall = [&]
        {
            inCall = true;
            release.wait (C_faultWaitMs);

            if (row.throws)
                throw std::runtime_error ("out of the listener");
        };

        list.XaddLasting (&held, calls);

        if (row.addedAgainPlainly)
            list.Xadd (&held);

        std::thread caller ([&]
        {
            try
            {
                list.Xcall ([] (XNetworkTimerListener& listener) { listener.XtimerCallback(); });
            }
            catch (const std::runtime_error&) {}
        });

        ASSERT_TRUE (waitUntil ([&] { return inCall.load(); }, C_faultWaitMs));
        const bool noneCountedDuringTheCall = calls.XwaitForNone (0);
        release.signal();
        caller.join();

        EXPECT_EQ (! noneCountedDuringTheCall, row.counted) << "the end would have freed the listener under its call";
        EXPECT_TRUE (calls.XwaitForNone (0)) << "the count was not let go once the call had returned";
        EXPECT_EQ (held.calls.load(), 1);
    }

    // A listener removed after a call took its snapshot is neither called nor counted by it.
    XNetworkListenerList<XNetworkTimerListener> list;
    XCallsInProgress calls;
    CallbackListener first, removed;
    list.XaddLasting (&removed, calls);
    list.Xadd (&first);  // called first
    bool countedWhileFirstRan = true;
    first.onCall = [&]
    {
        list.Xremove (&removed);
        countedWhileFirstRan = ! calls.XwaitForNone (0);
    };

    list.Xcall ([] (XNetworkTimerListener& listener) { listener.XtimerCallback(); });
    EXPECT_FALSE (countedWhileFirstRan);
    EXPECT_EQ (removed.calls.load(), 0);
    EXPECT_TRUE (calls.XwaitForNone (0));
}
