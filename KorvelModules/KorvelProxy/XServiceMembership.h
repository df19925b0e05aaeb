#pragma once

#include <atomic>
#include <functional>

// Whether a manager listens to its services, and whether its last leave left a call of it
// running there (the services' removals wait for such a call within a bound). A leave after one
// that left a call running removes again, which waits for that call: a manager stopped while a
// call outlasted the wait is still not deleted under it by a later stop, its deletion's.
class XServiceMembership
{
public:
    // True when the manager did not listen yet: it is to add itself now.
    bool XjoinOnce()    { return ! listening.exchange (true); }

    // Runs `leave` (the removals; true when no call of the manager is left running) when the
    // manager listens, or when its last leave left a call running. True when none is left.
    bool Xleave (const std::function<bool()>& leave)
    {
        if (! listening.exchange (false) && ! callLeftRunning)
            return true;

        const bool quiet = leave();
        callLeftRunning = ! quiet;
        return quiet;
    }

private:
    std::atomic<bool> listening { false };
    std::atomic<bool> callLeftRunning { false };
};
