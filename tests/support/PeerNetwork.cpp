#include "support/PeerNetwork.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace korveltest
{
    namespace
    {
        const char* variableOf (PeerNetwork::Side side)
        {
            return side == PeerNetwork::Side::peer ? "PALVET_PEER_NETNS" : "PALVET_SECOND_PEER_NETNS";
        }

        const char* peerNamespacePath (PeerNetwork::Side side)
        {
            const char* path = std::getenv (variableOf (side));
            return (path != nullptr && *path != 0) ? path : nullptr;
        }
    }

    ::testing::AssertionResult PeerNetwork::available (Side side)
    {
        const char* path = peerNamespacePath (side);

        if (path == nullptr)
            return ::testing::AssertionFailure()
                     << variableOf (side) << " is not set: run the tests through scripts/netns-run, which makes the peer network namespaces";

        const int fd = ::open (path, O_RDONLY | O_CLOEXEC);

        if (fd < 0)
            return ::testing::AssertionFailure() << "the peer network namespace " << path << " cannot be opened: "
                                                 << std::strerror (errno);

        ::close (fd);
        return ::testing::AssertionSuccess();
    }

    bool PeerNetwork::enterOnThisThread()
    {
        return enterSideOnThisThread (Side::peer);
    }

    bool PeerNetwork::enterSideOnThisThread (Side side)
    {
        const char* path = peerNamespacePath (side);

        if (path == nullptr)
        {
            std::fprintf (stderr, "PeerNetwork: %s is not set\n", variableOf (side));
            return false;
        }

        const int fd = ::open (path, O_RDONLY | O_CLOEXEC);

        if (fd < 0)
        {
            std::fprintf (stderr, "PeerNetwork: cannot open %s: %s\n", path, std::strerror (errno));
            return false;
        }

        const bool entered = ::setns (fd, CLONE_NEWNET) == 0;

        if (! entered)
            std::fprintf (stderr, "PeerNetwork: cannot enter %s: %s\n", path, std::strerror (errno));

        ::close (fd);
        return entered;
    }

    bool PeerNetwork::run (const std::function<void()>& function, Side side)
    {
        bool entered = false;

        std::thread worker ([&]
        {
            entered = enterSideOnThisThread (side);

            if (entered)
                function();
        });

        worker.join();
        return entered;
    }

    //==============================================================================
    FixedPortsLock::FixedPortsLock (int timeoutMs) : FixedPortsLock ("palvet-fixed-ports", timeoutMs)
    {
    }

    FixedPortsLock::FixedPortsLock (const char* which, int timeoutMs)
    {
        const std::string name (which);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

        for (;;)
        {
            const int candidate = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

            if (candidate >= 0)
            {
                sockaddr_un address {};
                address.sun_family = AF_UNIX;
                const auto size = std::min (name.size(), sizeof (address.sun_path) - 1);
                std::memcpy (address.sun_path + 1, name.data(), size);  // abstract: begins with a zero byte
                const auto length = (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + size);

                if (::bind (candidate, (const sockaddr*) &address, length) == 0)
                {
                    fd = candidate;
                    return;
                }

                ::close (candidate);
            }

            if (std::chrono::steady_clock::now() >= end)
            {
                std::fprintf (stderr, "FixedPortsLock: not had within %d ms\n", timeoutMs);
                return;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }
    }

    FixedPortsLock::~FixedPortsLock()
    {
        if (fd >= 0)
            ::close (fd);
    }
}
