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
