#pragma once

// How long the message thread is kept from its queue: a probe thread posts a ping to the message
// thread (MessageManager::callAsync), waits until it has run, rests about a millisecond and posts
// the next. A ping's latency, from its post to its run, is how long the message thread was busy
// with something else; the longest latency while the probe runs is the longest stall a user saw
// (a touch, a paint or a timer waits that long). The message thread must run its loop while the
// probe measures (runDispatchLoopUntil), or every ping waits until it does.
//
//   XMessageThreadStallProbe probe;
//   probe.Xstart();
//   work();                                         // on the message thread
//   MessageManager::getInstance()->runDispatchLoopUntil (settleMs);
//   const double longest = probe.Xstop();           // ms

#include "KorvelJuceHeader.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class XMessageThreadStallProbe
{
public:
    XMessageThreadStallProbe() = default;
    ~XMessageThreadStallProbe()    { Xstop(); }

    // Starts the probe thread; a running probe starts afresh.
    void Xstart()
    {
        Xstop();
        state = std::make_shared<XState>();
        prober = std::thread ([shared = state] { xprobe (shared); });
    }

    // Ends the probe thread and gives the longest latency of a ping that ran, in ms. A ping still
    // queued runs later on its own copy of the state, which it keeps alive.
    double Xstop()
    {
        if (state == nullptr)
            return longest;

        {
            const std::lock_guard<std::mutex> guard (state->lock);
            state->stopping = true;
        }
        state->changed.notify_all();

        if (prober.joinable())
            prober.join();

        {
            const std::lock_guard<std::mutex> guard (state->lock);
            longest = state->longestMs;
            pings = state->pings;
        }
        state.reset();
        return longest;
    }

    double XgetLongestStallMs() const noexcept    { return longest; }
    int XgetPingCount() const noexcept            { return pings; }

private:
    using XClock = std::chrono::steady_clock;

    struct XState
    {
        std::mutex lock;
        std::condition_variable changed;
        bool stopping = false;
        bool answered = true;
        double longestMs = 0.0;
        int pings = 0;
    };

    static void xprobe (std::shared_ptr<XState> shared)
    {
        std::unique_lock<std::mutex> held (shared->lock);

        while (! shared->stopping)
        {
            shared->answered = false;
            const auto posted = XClock::now();
            held.unlock();

            MessageManager::callAsync ([shared, posted]
            {
                const double latencyMs = std::chrono::duration<double, std::milli> (XClock::now() - posted).count();
                {
                    const std::lock_guard<std::mutex> guard (shared->lock);
                    shared->longestMs = std::max (shared->longestMs, latencyMs);
                    ++shared->pings;
                    shared->answered = true;
                }
                shared->changed.notify_all();
            });

            held.lock();
            // A stalled message thread is waited for as long as it stalls: that is the figure.
            // The wait ends at the latest with the stop.
            shared->changed.wait (held, [&shared] { return shared->answered || shared->stopping; });
            shared->changed.wait_for (held, std::chrono::milliseconds (1), [&shared] { return shared->stopping; });
        }
    }

    std::shared_ptr<XState> state;
    std::thread prober;
    double longest = 0.0;
    int pings = 0;

    JUCE_DECLARE_NON_COPYABLE (XMessageThreadStallProbe)
};
