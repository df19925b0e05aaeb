#pragma once

// The peer network namespaces that scripts/netns-run makes beside the tests' own: fake devices
// that hold the same fixed ports as the code under test run their sockets there. The tests' side
// has 10.77.0.1 on palvet0, the peer side 10.77.0.2 on palvet1, the second peer side 10.77.0.3
// on palvet2 (for a story with three parties on the same fixed ports); subnet and limited
// broadcasts from any of them reach the other two.
//
// Network namespaces belong to threads: a thread that entered the peer namespace makes every
// socket there (threads it starts inherit it), and a socket stays in the namespace it was made
// in, so any thread may use it afterwards.

#include <gtest/gtest.h>
#include <functional>
#include <string>

namespace korveltest
{
    namespace PeerNetwork
    {
        // The two peer namespaces: 10.77.0.2 (PALVET_PEER_NETNS) and 10.77.0.3
        // (PALVET_SECOND_PEER_NETNS).
        enum class Side
        {
            peer,
            secondPeer
        };

        constexpr const char* C_peerAddress = "10.77.0.2";
        constexpr const char* C_secondPeerAddress = "10.77.0.3";
        constexpr const char* C_controllerAddress = "10.77.0.1";
        constexpr const char* C_subnetBroadcast = "10.77.0.255";
        constexpr const char* C_limitedBroadcast = "255.255.255.255";

        // Success when the peer namespace is there; otherwise a failure that says what is
        // missing. The tests run through scripts/netns-run, so a test that needs it fails
        // without it: ASSERT_TRUE (PeerNetwork::available());
        ::testing::AssertionResult available (Side side = Side::peer);

        // Moves the calling thread into the peer namespace. False when it cannot (the reason
        // goes to standard error).
        bool enterOnThisThread();
        bool enterSideOnThisThread (Side side);

        // Runs the function on a thread of its own inside the peer namespace and waits for it;
        // false (the function not run) when that thread could not enter the namespace. A process
        // the function starts lives in that namespace.
        bool run (const std::function<void()>& function, Side side = Side::peer);
    }

    // Held by every test that binds the protocols' fixed ports (here or in the peer namespace):
    // CTest runs test processes side by side in one pair of namespaces, and two of them must not
    // hold the same fixed port at once. The lock is an abstract local socket name of this
    // namespace, so it is let go when the process ends, however it ends.
    class FixedPortsLock
    {
    public:
        // Waits up to timeoutMs for the lock.
        explicit FixedPortsLock (int timeoutMs = 240000);
        // The lock of another set of fixed ports, by its own name (the resolver's port 53).
        FixedPortsLock (const char* which, int timeoutMs);
        ~FixedPortsLock();

        bool isHeld() const   { return fd >= 0; }

    private:
        int fd = -1;

        FixedPortsLock (const FixedPortsLock&) = delete;
        FixedPortsLock& operator= (const FixedPortsLock&) = delete;
    };
}
