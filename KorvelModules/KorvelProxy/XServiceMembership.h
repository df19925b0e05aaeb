#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// Whether a manager listens to its services, and whether its last leave left a call of it
// running there (the services' removals wait for such a call within a bound). A leave after one
// that left a call running removes again, which waits for that call: a manager stopped while a
// call outlasted the wait is still not deleted under it by a later stop, its deletion's.
//
// A join and a leave are each one step, in the order they came: from two threads at once, one
// runs whole before the other, so the manager ends up either listening with its proxies'
// commands let run, or not listening with them stopped, never listening and stopped. A join
// never waits for a leave's removals (their bounded wait for a call in progress): one that comes
// while a leave runs is handed to that leave, which runs it on its own thread as the step after
// its own, before it returns. A leave that comes while another runs waits for it.
class XServiceMembership
{
public:
    // Runs `join` (the additions) when the manager did not listen yet. True when it ran, or
    // when a leave in progress will run it once its own step is done (`join` is kept until then).
    bool Xjoin (std::function<void()> join)
    {
        std::unique_lock<std::mutex> state (stateLock);
        // Behind a join's step (short), never behind a leave's.
        stepEnded.wait (state, [this] { return ! stepRunning || leaveRunning; });

        if (leaveRunning)
        {
            joinsAfterLeave.push_back (std::move (join));
            return true;
        }

        if (listening)
            return false;

        listening = true;
        stepRunning = true;
        state.unlock();
        join();
        state.lock();
        xendStep (state);
        return true;
    }

    // Runs `leave` (the removals; true when no call of the manager is left running) when the
    // manager listens, or when its last leave left a call running; then `afterwards`, when given,
    // in the same step whatever it did; then the joins that came meanwhile. True when no call is
    // left running.
    bool Xleave (const std::function<bool()>& leave, const std::function<void()>& afterwards = {})
    {
        std::unique_lock<std::mutex> state (stateLock);
        stepEnded.wait (state, [this] { return ! stepRunning; });
        stepRunning = leaveRunning = true;
        const bool removes = listening || callLeftRunning;
        listening = false;
        state.unlock();

        bool quiet = true;

        if (removes)
            quiet = leave();

        if (afterwards)
            afterwards();

        state.lock();

        if (removes)
            callLeftRunning = ! quiet;

        leaveRunning = false;

        // The joins handed over run after the leave, in the order they came; the first one
        // that finds the manager not listening joins it.
        while (! joinsAfterLeave.empty())
        {
            auto join = std::move (joinsAfterLeave.front());
            joinsAfterLeave.erase (joinsAfterLeave.begin());

            if (listening)
                continue;

            listening = true;
            state.unlock();
            join();
            state.lock();
        }

        xendStep (state);
        return quiet;
    }

private:
    void xendStep (std::unique_lock<std::mutex>& state)
    {
        stepRunning = false;
        state.unlock();
        stepEnded.notify_all();
    }

    // Guards the flags below; never held while a step's additions or removals run.
    std::mutex stateLock;
    std::condition_variable stepEnded;
    bool stepRunning = false;
    bool leaveRunning = false;
    bool listening = false;
    bool callLeftRunning = false;
    std::vector<std::function<void()>> joinsAfterLeave;
};
