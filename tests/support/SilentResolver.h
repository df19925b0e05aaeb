#pragma once

#include "support/PeerNetwork.h"

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace korveltest
{
    /*  The resolver of this namespace, made silent or slow: at each address that /etc/resolv.conf
        names (IPv4; 127.0.0.1, the resolver's default, when it names none) a socket on port 53
        takes the queries and never answers them, or, after XanswerAfter, answers each query that
        comes after that long that the name is 127.0.0.1 (and has no IPv6 address), or what
        XanswerWith says. An address
        that is not one of the namespace's own is given to its loopback while the resolver lives.
        Nothing leaves the namespace. One at a time in the namespace: it holds a lock of its own
        for port 53 while it lives, and every case of a test that needs it runs in one test. */
    class SilentResolver
    {
    public:
        SilentResolver();
        ~SilentResolver();

        // Every address of the resolver takes queries here.
        bool isListening() const    { return lock.isHeld() && complete && ! fds.empty(); }
        int queries() const         { return queryCount; }
        // Queries that asked again for a name and type asked before: the resolver's client gave up
        // waiting for its first answer.
        int repeatedQueries() const { return repeatedCount; }
        // Queries that come from now on are answered after delayMs; -1: none is.
        void XanswerAfter (int delayMs)    { answerAfterMs = delayMs; }
        // Queries that come from now on are held unanswered until XanswerHeld, which answers them
        // and every later one at once.
        void XholdQueries()                { answerAfterMs = C_held; }
        void XanswerHeld()                 { releaseHeld = true; }

        // What the answers say, for the queries answered from now on.
        enum class Answer
        {
            loopback,          // the name is 127.0.0.1 (the default)
            secondLoopback,    // the name is 127.0.0.2: its address changed
            onlyIPv6,          // the name is ::1 and has no IPv4 address
            cannotAnswer,      // the resolver fails (SERVFAIL): the lookup cannot be had now
            noSuchName         // the name does not exist (NXDOMAIN)
        };
        void XanswerWith (Answer answer)   { answerKind = (int) answer; }

    private:
        static constexpr int C_held = -2;

        struct Pending
        {
            int fd = -1;
            sockaddr_storage from {};
            socklen_t fromLength = 0;
            std::vector<unsigned char> reply;
            bool held = false;
            std::chrono::steady_clock::time_point due;
        };

        void listen();

        FixedPortsLock lock;
        bool complete = true;
        std::vector<int> fds;
        std::vector<std::string> added;
        std::set<std::string> asked;        // the questions seen, on the listening thread
        std::atomic<bool> ending { false };
        std::atomic<bool> releaseHeld { false };
        std::atomic<int> queryCount { 0 };
        std::atomic<int> repeatedCount { 0 };
        std::atomic<int> answerAfterMs { -1 };
        std::atomic<int> answerKind { (int) Answer::loopback };
        std::thread listener;
    };
}
