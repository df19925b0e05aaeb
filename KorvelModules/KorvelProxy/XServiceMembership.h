#pragma once

#include <atomic>
#include <functional>
#include <mutex>

// Whether a manager listens to its services, and whether its last leave left a call of it
// running there (the services' removals wait for such a call within a bound). A leave after one
// that left a call running removes again, which waits for that call: a manager stopped while a
// call outlasted the wait is still not deleted under it by a later stop, its deletion's.
//
// A join and a leave are each one step: from two threads at once, one runs whole before the
// other, so the manager ends up either listening with its proxies' commands let run, or not
// listening with them stopped, never listening and stopped.
class XServiceMembership
{
public:
    // Runs `join` (the additions) when the manager did not listen yet. True when it ran.
    bool Xjoin (const std::function<void()>& join)
    {
        const std::lock_guard<std::mutex> step (stepLock);

        if (listening.exchange (true))
            return false;

        join();
        return true;
    }

    // Runs `leave` (the removals; true when no call of the manager is left running) when the
    // manager listens, or when its last leave left a call running; then `afterwards`, when given,
    // in the same step whatever it did. True when no call is left running.
    bool Xleave (const std::function<bool()>& leave, const std::function<void()>& afterwards = {})
    {
        const std::lock_guard<std::mutex> step (stepLock);
        bool quiet = true;

        if (listening.exchange (false) || callLeftRunning)
        {
            quiet = leave();
            callLeftRunning = ! quiet;
        }

        if (afterwards)
            afterwards();

        return quiet;
    }

private:
    // Held through a whole join or leave; the removals' wait for a call in progress is bounded.
    std::mutex stepLock;
    std::atomic<bool> listening { false };
    std::atomic<bool> callLeftRunning { false };
};
