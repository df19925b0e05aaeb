#pragma once

// A fake device of another maker for the tests: it listens for TCP and UDP on one port of a
// loopback address, records every chunk and datagram it gets with the time it came, and answers
// each TCP chunk with the bytes its script gives. Plain POSIX sockets (through FakePeers), so it
// shares nothing with the code under test.

#include "support/FakePeers.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace korveltest
{
    class FakeThirdPartyDevice
    {
    public:
        struct Chunk
        {
            std::string bytes;
            int64_t receivedAtMs = 0;   // juce::Time::currentTimeMillis() when it came
        };

        // The reply to one TCP chunk (empty: none); close ends that connection afterwards.
        struct Answer
        {
            std::string bytes;
            bool close = false;
        };

        using Script = std::function<Answer (const std::string& chunk)>;

        explicit FakeThirdPartyDevice (Script script = {}, const std::string& address = "127.0.0.1");

        int port() const                        { return tcp.port(); }
        const std::string& address() const      { return tcp.address(); }
        bool isListening() const                { return tcp.port() > 0 && udp->port() == tcp.port(); }

        std::vector<Chunk> chunks() const;
        std::string tcpBytes() const            { return tcp.received(); }
        std::vector<Datagram> datagrams() const { return udp->datagrams(); }
        int acceptedCount() const               { return tcp.acceptedCount(); }
        int openCount() const                   { return tcp.openCount(); }

        bool waitForTcpBytes (size_t count, int timeoutMs) const;
        bool waitForDatagrams (int count, int timeoutMs) const   { return udp->waitForCount (count, timeoutMs); }
        bool waitForPeerClose (int timeoutMs)   { return tcp.waitForPeerClose (timeoutMs); }
        void closeAll()                         { tcp.closeAll(); }

    private:
        FakeTcpServer::Reply answer (const std::string& chunk);

        Script script;
        mutable std::mutex lock;
        std::vector<Chunk> received;
        FakeTcpServer tcp;
        std::unique_ptr<FakeUdpReceiver> udp;
    };
}
