#pragma once

// Runs a function every `periodMs` on a thread of its own until it is stopped or destroyed: the
// program's network timer, or a fader that sends a value every few milliseconds. A stop wakes the
// wait at once; a step already running ends first.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace korveltest
{
    class Every
    {
    public:
        Every (int periodMs, std::function<void()> step)
            : thread ([this, periodMs, step = std::move (step)]
              {
                  std::unique_lock<std::mutex> guard (lock);

                  while (! wake.wait_for (guard, std::chrono::milliseconds (periodMs), [this] { return stopping; }))
                  {
                      guard.unlock();
                      step();
                      ++count;
                      guard.lock();
                  }
              })
        {
        }

        ~Every()   { stop(); }

        void stop()
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                stopping = true;
            }
            wake.notify_all();

            if (thread.joinable())
                thread.join();
        }

        // How many steps have ended.
        int steps() const   { return count; }

    private:
        std::mutex lock;
        std::condition_variable wake;
        bool stopping = false;
        std::atomic<int> count { 0 };
        std::thread thread;

        Every (const Every&) = delete;
        Every& operator= (const Every&) = delete;
    };
}
