#pragma once

// The bound of one piece of stoppable work in a test or a measurement: its token's stop is
// requested once the time has passed, unless the bound is let go (destroyed) first.

#include "KorvelUtility/XStopToken.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace korveltest
{
    class StopAfter
    {
    public:
        StopAfter (XStopToken& token, int milliseconds)
            : thread ([this, &token, milliseconds]
              {
                  std::unique_lock<std::mutex> guard (lock);

                  if (! woken.wait_for (guard, std::chrono::milliseconds (milliseconds), [this] { return done; }))
                      token.XrequestStop();
              })
        {
        }

        ~StopAfter()
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                done = true;
            }
            woken.notify_all();
            thread.join();
        }

    private:
        std::mutex lock;
        std::condition_variable woken;
        bool done = false;
        std::thread thread;

        StopAfter (const StopAfter&) = delete;
        StopAfter& operator= (const StopAfter&) = delete;
    };
}
