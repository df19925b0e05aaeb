#pragma once

#include "KorvelUtility/XLogger.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

// Whether a manager listens to its services, and whether its last leave left a call of it
// running there (the services' removals wait for such a call within a bound). A leave after one
// that left a call running removes again, which waits for that call: a manager stopped while a
// call outlasted the wait is still not deleted under it by a later stop, its deletion's.
//
// A join and a leave are each one step, in the order they came: from two threads at once, one
// runs whole before the other, so the manager ends up either listening with its proxies'
// commands let run, or not listening with them stopped, never listening and stopped. A join
// never waits for a leave's removals (their bounded wait for a call in progress): one that comes
// while a leave runs or waits is handed over and runs, on the thread of the leave before it, as
// the step after that leave, before that leave returns. A leave waits for the steps that came
// before it.
//
// A step whose additions or removals throw still ends: the steps after it run, and the
// exception goes to the caller of that step (a join handed over has returned already: its
// failure is logged). Additions that threw count as joined, removals that threw as having left a
// call running, so that the next leave removes again.
class XServiceMembership
{
public:
    // Runs `join` (the additions) when the manager did not listen yet. True when it ran, or
    // when it was handed to a leave (`join` is kept until its turn; it does nothing then when a
    // join before it joined already).
    bool Xjoin (std::function<void()> join)
    {
        std::unique_lock<std::mutex> state (stateLock);
        // Behind a join's step (short), never behind a leave's.
        stepEnded.wait (state, [this] { return ! stepRunning || xleaveAhead(); });

        if (xleaveAhead())
        {
            waiting.push_back ({ std::move (join), 0 });
            return true;
        }

        if (listening)
            return false;

        listening = true;
        stepRunning = true;
        state.unlock();

        const XStepEnd end (*this);
        join();
        return true;
    }

    // Runs `leave` (the removals; true when no call of the manager is left running) when the
    // manager listens, or when its last leave left a call running; then `afterwards`, when given,
    // in the same step whatever it did; then the joins handed over behind it. True when no call
    // is left running.
    bool Xleave (const std::function<bool()>& leave, const std::function<void()>& afterwards = {})
    {
        std::unique_lock<std::mutex> state (stateLock);
        const auto ticket = ++lastTicket;
        waiting.push_back ({ {}, ticket });
        ++leavesWaiting;
        stepEnded.wait (state, [&] { return ! stepRunning && waiting.front().leaveTicket == ticket; });
        waiting.pop_front();
        --leavesWaiting;
        stepRunning = leaveRunning = true;
        const bool removes = listening || callLeftRunning;
        listening = false;
        state.unlock();

        const XStepEnd end (*this);
        bool quiet = true;
        std::exception_ptr failure;

        try
        {
            if (removes)
                quiet = leave();
        }
        catch (...)
        {
            quiet = false;
            failure = std::current_exception();
        }

        try
        {
            if (afterwards)
                afterwards();
        }
        catch (...)
        {
            if (failure == nullptr)
                failure = std::current_exception();
        }

        state.lock();

        if (removes)
            callLeftRunning = ! quiet;

        leaveRunning = false;
        xrunHandedJoins (state);
        state.unlock();

        if (failure != nullptr)
            std::rethrow_exception (failure);

        return quiet;
    }

    // Leaves waiting for their turn.
    int XgetNumberOfLeavesWaiting() const
    {
        const std::lock_guard<std::mutex> state (stateLock);
        return leavesWaiting;
    }

private:
    // A step waiting for its turn: a handed join, or a leave (its ticket).
    struct XWaitingStep
    {
        std::function<void()> join;
        unsigned long long leaveTicket = 0;
    };

    // Ends the step, also when it throws.
    struct XStepEnd
    {
        explicit XStepEnd (XServiceMembership& owner) : membership (owner) {}

        ~XStepEnd()
        {
            const std::lock_guard<std::mutex> state (membership.stateLock);
            membership.stepRunning = false;
            membership.stepEnded.notify_all();
        }

        XServiceMembership& membership;
    };

    // A leave runs or waits: a join now comes after it.
    bool xleaveAhead() const    { return leaveRunning || leavesWaiting > 0; }

    // With the lock held, at the end of a leave: the joins handed over up to the next leave, in
    // the order they came; the first one that finds the manager not listening joins it.
    void xrunHandedJoins (std::unique_lock<std::mutex>& state)
    {
        while (! waiting.empty() && waiting.front().leaveTicket == 0)
        {
            auto join = std::move (waiting.front().join);
            waiting.pop_front();

            if (listening)
                continue;

            listening = true;
            state.unlock();

            try
            {
                join();
            }
            catch (const std::exception& error)
            {
                XLogger::Xlog (XLogLevelError, String ("XServiceMembership: a join run after a leave failed: ") + error.what());
            }
            catch (...)
            {
                XLogger::Xlog (XLogLevelError, "XServiceMembership: a join run after a leave failed");
            }

            state.lock();
        }
    }

    // Guards the members below; never held while a step's additions or removals run.
    mutable std::mutex stateLock;
    std::condition_variable stepEnded;
    bool stepRunning = false;
    bool leaveRunning = false;
    bool listening = false;
    bool callLeftRunning = false;
    int leavesWaiting = 0;
    unsigned long long lastTicket = 0;
    std::deque<XWaitingStep> waiting;
};
