#pragma once

// Fake devices of a user-described protocol for the tests, in the peer namespace (10.77.0.2):
// they record every byte they get and answer or send scripted byte segments, each after its
// pause, so that a test decides exactly how the bytes are cut on the wire. Plain POSIX sockets
// (through FakePeers), so they share nothing with the code under test.

#include "support/FakePeers.h"
#include "support/PeerNetwork.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korveltest
{
    // Bytes a fake device sends, after a pause of its own (ms).
    struct Segment
    {
        std::string bytes;
        int pauseMs = 0;
    };

    using Segments = std::vector<Segment>;

    // Bytes from a text of hex pairs ("55 02 41"); blanks are skipped.
    std::string hexBytes (const std::string& text);

    //==============================================================================
    // A device that listens for TCP on a port of the peer address (0: any free one). Every chunk
    // a connection sends is recorded and given to the script; the segments it returns are sent
    // back, each after its pause. Sends (push and answers) go to every open connection: a test
    // uses one.
    class FakeGenericTcpDevice
    {
    public:
        using Script = std::function<Segments (const std::string& chunk)>;

        explicit FakeGenericTcpDevice (Script script = {}, int port = 0);
        ~FakeGenericTcpDevice();

        bool isListening() const                 { return server != nullptr && server->port() > 0; }
        int port() const                         { return server != nullptr ? server->port() : 0; }
        std::string address() const              { return PeerNetwork::C_peerAddress; }

        std::vector<std::string> chunks() const;
        std::string received() const             { return server->received(); }
        int acceptedCount() const                { return server->acceptedCount(); }
        int openCount() const                    { return server->openCount(); }

        bool waitForBytes (size_t count, int timeoutMs) const;
        bool waitForConnections (int count, int timeoutMs) const;
        bool waitForPeerClose (int timeoutMs)    { return server->waitForPeerClose (timeoutMs); }

        // Sends the segments to every open connection, each after its pause; returns when all went.
        void push (const Segments& segments);
        // Ends every open connection from the device's side (a device that restarts).
        void closeAll()                          { server->closeAll(); }

        // Sends the bytes one at a time to every open connection, each after the interval (ms),
        // while a connection is open: returns how many went before none was left (all of them
        // when the connections outlived the trickle).
        size_t trickle (const std::string& bytes, int intervalMs);

    private:
        Script script;
        mutable std::mutex lock;
        std::vector<std::string> receivedChunks;
        std::unique_ptr<FakeTcpServer> server;
    };

    //==============================================================================
    // A device that receives UDP on a port of the peer address (0: any free one) and sends from a
    // port of its own on that address. Every datagram it gets is recorded and given to the script;
    // the segments it returns go, as one datagram each after its pause, to the reply target.
    class FakeGenericUdpDevice
    {
    public:
        using Script = std::function<Segments (const Datagram& datagram)>;

        explicit FakeGenericUdpDevice (Script script = {}, int port = 0);
        ~FakeGenericUdpDevice();

        bool isReady() const                     { return receiver != nullptr && receiver->port() > 0 && sender != nullptr; }
        int port() const                         { return receiver->port(); }
        std::string address() const              { return PeerNetwork::C_peerAddress; }

        std::vector<Datagram> datagrams() const  { return receiver->datagrams(); }
        bool waitForDatagrams (int count, int timeoutMs) const   { return receiver->waitForCount (count, timeoutMs); }

        // Where the scripted answers go (the controller's UDP server).
        void setReplyTarget (const std::string& targetAddress, int targetPort);
        // Sends each segment as one datagram to the address and port, after its pause.
        bool push (const std::string& targetAddress, int targetPort, const Segments& segments);

    private:
        Script script;
        mutable std::mutex lock;
        std::string replyAddress;
        int replyPort = 0;
        std::unique_ptr<FakeUdpSender> sender;
        std::unique_ptr<FakeUdpReceiver> receiver;
    };
}
