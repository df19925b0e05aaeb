#pragma once

// What the kernel shows of a thread of this process: a test that must know a thread is blocked
// in a wait (not merely about to wait) looks here.

#include "KorvelJuceHeader.h"

#include <chrono>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace korveltest
{
    // The calling thread's id as the kernel knows it.
    inline pid_t currentThreadTid()
    {
        return (pid_t) syscall (SYS_gettid);
    }

    // The state letter of a thread of this process ('S' while it sleeps in a wait), or 0.
    inline char threadState (pid_t thread)
    {
        const auto stat = File ("/proc/self/task/" + String (thread) + "/stat").loadFileAsString();
        const auto afterName = stat.lastIndexOfChar (')');
        return afterName < 0 || afterName + 2 >= stat.length() ? 0 : (char) stat[afterName + 2];
    }

    // Waits (up to timeoutMs) until the thread, once its id is known (not 0), sleeps in a wait.
    template <typename Tid>
    bool waitUntilSleeping (const Tid& thread, int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

        while (std::chrono::steady_clock::now() < deadline)
        {
            const pid_t id = thread;

            if (id != 0 && threadState (id) == 'S')
                return true;

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return false;
    }
}
