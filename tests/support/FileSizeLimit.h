#pragma once

// Runs a piece of a test as if the disk filled up at a given size.

#include "KorvelJuceHeader.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korveltest
{
    // Runs `body` in a child process under the resource limit given (both soft and hard): the
    // limit holds for a whole process, so the test process keeps its own. The child ignores
    // SIGXFSZ, as a process does that meets a full disk. Returns the body's answer (1 true, 0
    // false), or -1 when the child failed or did not end by itself within a minute.
    inline int underResourceLimit (int resource, const std::function<rlim_t()>& limitOf, const std::function<bool()>& body)
    {
        const pid_t child = ::fork();

        if (child == 0)
        {
            ::signal (SIGXFSZ, SIG_IGN);
            const rlim_t limit = limitOf();
            const rlimit bound { limit, limit };
            ::_exit (::setrlimit (resource, &bound) != 0 ? 2 : (body() ? 1 : 0));
        }

        if (child < 0)
            return -1;

        int status = 0;
        for (int waited = 0; waited < 60000; waited += 10)
        {
            if (::waitpid (child, &status, WNOHANG) == child)
                return WIFEXITED (status) && WEXITSTATUS (status) <= 1 ? WEXITSTATUS (status) : -1;
            Thread::sleep (10);
        }

        // A child stuck for a minute is a fault of its own: it is ended so that the suite goes on.
        ::kill (child, SIGKILL);
        ::waitpid (child, &status, 0);
        return -1;
    }

    // Runs `body` in a child process whose files may grow to `limit` bytes at most, which sees
    // the short write itself (as at a full disk).
    inline int underFileSizeLimit (rlim_t limit, const std::function<bool()>& body)
    {
        return underResourceLimit (RLIMIT_FSIZE, [limit] { return limit; }, body);
    }

    // Runs `body` in a child process that can open no file more than it holds: no file can be
    // made (or opened) there, as a writer meets it when its temporary file cannot be created.
    // Checks that read files belong in the parent.
    inline int withoutFreeDescriptor (const std::function<bool()>& body)
    {
        return underResourceLimit (RLIMIT_NOFILE, []
        {
            const int lowest = ::dup (0);
            if (lowest >= 0)
                ::close (lowest);
            return (rlim_t) (lowest >= 0 ? lowest : 0);
        }, body);
    }
}
