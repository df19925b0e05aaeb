#pragma once

// Fake devices of a user-described protocol for the tests, in the peer namespace (10.77.0.2):
// they record every byte they get and answer or send scripted byte segments, each after its
// pause, so that a test decides exactly how the bytes are cut on the wire. Plain POSIX sockets
// (through FakePeers), so they share nothing with the code under test.

#include "support/FakePeers.h"
#include "support/PeerNetwork.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

        // What the device does beside answering its script: the kinds of device a client meets.
        struct Manner
        {
            std::string greeting;           // sent unasked on each connection as it is accepted,
            int greetingAfterMs = 0;        // or this long after (a unit slow to greet)
            int greetEvery = 1;             // greets only the first and every n-th connection after it
            bool closeAfterAnswer = false;  // ends the connection once it has sent an answer
            // The n-th message (from 1) it sends unasked to every open connection, one every
            // pushEveryMs (0: none), from its start until stopPushing.
            std::function<std::string (int n)> pushed;
            int pushEveryMs = 0;
        };

        explicit FakeGenericTcpDevice (Script script = {}, int port = 0);
        FakeGenericTcpDevice (Script script, const Manner& manner, int port = 0);
        ~FakeGenericTcpDevice();

        bool isListening() const                 { return server != nullptr && server->port() > 0; }
        int port() const                         { return server != nullptr ? server->port() : 0; }
        std::string address() const              { return PeerNetwork::C_peerAddress; }

        std::vector<std::string> chunks() const;
        std::string received() const             { return server->received(); }
        int acceptedCount() const                { return server->acceptedCount(); }
        int openCount() const                    { return server->openCount(); }
        // Greetings, unasked pushes that reached an open connection, and answers of the script,
        // each counted once sent.
        int greetedCount() const                 { return server->greetedCount(); }
        int pushedCount() const                  { return pushes; }
        int answeredCount() const                { return answers; }

        bool waitForBytes (size_t count, int timeoutMs) const;
        bool waitForConnections (int count, int timeoutMs) const;
        bool waitForPeerClose (int timeoutMs)    { return server->waitForPeerClose (timeoutMs); }

        // Sends the segments to every open connection, each after its pause; returns when all went.
        void push (const Segments& segments);
        // Sends no more unasked messages; returns once the last one has gone.
        void stopPushing();
        // Ends every open connection from the device's side (a device that restarts).
        void closeAll()                          { server->closeAll(); }

        // Sends the bytes one at a time to every open connection, each after the interval (ms),
        // while a connection is open: returns how many went before none was left (all of them
        // when the connections outlived the trickle).
        size_t trickle (const std::string& bytes, int intervalMs);

    private:
        void pushLoop (const std::function<std::string (int)>& message, int everyMs);

        Script script;
        mutable std::mutex lock;
        std::vector<std::string> receivedChunks;
        std::atomic<int> pushes { 0 };
        std::atomic<int> answers { 0 };
        bool stopping = false;              // guarded by lock
        std::condition_variable wake;
        std::unique_ptr<FakeTcpServer> server;
        std::thread pusher;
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
