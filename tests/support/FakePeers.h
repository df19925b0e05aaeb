#pragma once

// Fake network peers for the tests: they speak the real wire formats over real sockets inside
// the test namespace, written with plain POSIX sockets so they share nothing with the code
// under test. Every wait is bounded.

#include "KorvelJuceHeader.h"

#include <netinet/in.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korveltest
{
    // Polls `condition` until it holds or `timeoutMs` passed; gives its last value.
    bool waitUntil (const std::function<bool()>& condition, int timeoutMs);

    // The socket steps of the fakes: an IPv4 address and port, the port a socket is bound to,
    // and a blocking send of every byte (false when the connection fails).
    sockaddr_in makeAddress (const std::string& address, int port);
    int boundPortOf (int fd);
    bool sendAll (int fd, const char* data, size_t size);
    // True when fd becomes readable (data or the peer's close) within timeoutMs.
    bool pollIn (int fd, int timeoutMs);
    // A TCP socket listening on address:port (port 0: any free one) and the port it got; -1 and
    // port 0 when the bind or listen fails.
    int openListener (const std::string& address, int port, int& boundPort, int backlog = 64);

    // A port that is free on the address at this moment (UDP: on any address), never one that
    // this process has picked before, and never one of the kernel's ephemeral ports.
    int pickFreeTcpPort (const char* address = "127.0.0.1");
    int pickFreeUdpPort();

    // Captures everything written to standard error (the log and the debug output) while it
    // lives, and passes it on to the real standard error when it ends.
    class LogCapture
    {
    public:
        LogCapture();
        ~LogCapture();

        std::string text() const;
        int count (const std::string& needle) const;
        bool contains (const std::string& needle) const   { return count (needle) > 0; }
        // Waits until the text holds `needle` at least `times` times.
        bool waitFor (const std::string& needle, int times, int timeoutMs) const;

    private:
        int savedFd = -1;
        int captureFd = -1;
    };

    //==============================================================================
    // A TCP server on one address: every chunk a connection sends goes to the responder, whose
    // result (if not empty) is written back. The responder may also ask to close the connection.
    // Each connection is served on a thread of its own, which calls the responder for its chunks.
    // The greeting, when given, is sent on every connection as soon as it is accepted, or
    // greetingAfterMs later by the connection's thread before it reads (a peer slow to greet, as
    // on a loaded machine). With closeOnAccept it closes every connection as soon as it has
    // accepted (and greeted) it, reading nothing.
    class FakeTcpServer
    {
    public:
        struct Reply
        {
            std::string bytes;
            bool close = false;
            // Sent thenAfterMs after the reply (and before the close, when one is asked).
            std::string then {};
            int thenAfterMs = 0;
        };

        using Responder = std::function<Reply (const std::string& chunk)>;

        FakeTcpServer (Responder responder, const std::string& address = "127.0.0.1", int port = 0,
                       bool closeOnAccept = false, const std::string& greeting = {}, int greetingAfterMs = 0);
        ~FakeTcpServer();

        int port() const                 { return boundPort; }
        const std::string& address() const { return boundAddress; }
        int acceptedCount() const        { return accepted; }
        // The connections this side has closed (a responder's close, or closeOnAccept): counted
        // once the close has been made.
        int closedCount() const          { return closedHere; }
        // The replies the responder gave that have been sent in full.
        int answeredCount() const        { return answered; }
        // The greetings sent in full.
        int greetedCount() const         { return greeted; }
        // From now on only every n-th connection accepted (the first, then the (n+1)-th...) is
        // greeted: a unit that greets on only some of its connections.
        void greetOnlyEvery (int n)      { greetEvery = std::max (1, n); }
        // The chunks given to the responder whose reply (and close, when asked) has been made.
        int handledCount() const         { return handled; }
        // True when no connection waits to be accepted: every connection made to the server so
        // far has been taken (and, with closeOnAccept, closed).
        bool hasTakenEveryConnection() const;
        int openCount() const;
        std::string received() const;
        // Sends to every open connection.
        void sendToAll (const std::string& bytes);
        // Closes every open connection from this side.
        void closeAll();
        // Waits until the peer side of some connection was closed by the client.
        bool waitForPeerClose (int timeoutMs);

        static Reply echo (const std::string& chunk)  { return { chunk, false }; }

    private:
        void acceptLoop();
        void serve (int fd, bool greetLate);

        Responder responder;
        std::string boundAddress;
        const bool closeOnAccept;
        const std::string greeting;
        const int greetingAfterMs;
        int boundPort = 0;
        int listenFd = -1;
        std::atomic<bool> stopping { false };
        std::atomic<int> accepted { 0 };
        std::atomic<int> peerCloses { 0 };
        std::atomic<int> closedHere { 0 };
        std::atomic<int> answered { 0 };
        std::atomic<int> handled { 0 };
        std::atomic<int> greeted { 0 };
        std::atomic<int> greetEvery { 1 };
        mutable std::mutex acceptLock;  // held from a connection's accept to its being counted
        mutable std::mutex lock;
        std::vector<int> openFds;
        std::string receivedBytes;
        std::thread acceptThread;
        std::vector<std::thread> workers;
    };

    //==============================================================================
    // A port that takes no connection: it listens, but its queue of one connection is held full
    // by a connection of its own that it never accepts, so every further connect to it goes
    // unanswered until the connect's time-out (a unit that hangs, or one behind a dead link).
    class FakeUnansweredPort
    {
    public:
        explicit FakeUnansweredPort (int port, const std::string& address = "127.0.0.1");
        ~FakeUnansweredPort();

        bool isListening() const   { return listenFd >= 0 && fillerFd >= 0; }

    private:
        int listenFd = -1;
        int fillerFd = -1;
    };

    //==============================================================================
    // A blocking TCP client for driving servers under test.
    class FakeTcpClient
    {
    public:
        FakeTcpClient (const std::string& address, int port);
        ~FakeTcpClient();

        bool isConnected() const   { return connected; }
        bool send (const std::string& bytes);
        // Reads until at least `atLeast` bytes arrived in total or the time is up.
        std::string receive (size_t atLeast, int timeoutMs);
        // True when the server closed the connection within the time (data read meanwhile is kept).
        bool waitForClose (int timeoutMs);
        void close();

    private:
        int fd = -1;
        bool connected = false;
        std::string pending;
    };

    //==============================================================================
    struct Datagram
    {
        std::string bytes;
        std::string sourceAddress;
        int sourcePort = 0;
        std::string interfaceName;  // the interface it arrived on
    };

    // Receives datagrams on one port (address reuse on, so it can share the port with the code
    // under test) and records where each came from and on which interface it arrived.
    class FakeUdpReceiver
    {
    public:
        using Callback = std::function<void (const Datagram&)>;

        // The callback, if any, is called for each datagram on the receiving thread.
        explicit FakeUdpReceiver (int port, const std::string& address = "0.0.0.0", Callback onDatagram = {});
        ~FakeUdpReceiver();

        int port() const   { return boundPort; }
        std::vector<Datagram> datagrams() const;
        int count() const;
        bool waitForCount (int count, int timeoutMs) const;
        void clear();

    private:
        void loop();

        Callback onDatagram;
        int fd = -1;
        int boundPort = 0;
        std::atomic<bool> stopping { false };
        mutable std::mutex lock;
        std::vector<Datagram> received;
        std::thread thread;
    };

    // Sends datagrams from a port of its own (broadcast allowed), from the given local address.
    class FakeUdpSender
    {
    public:
        explicit FakeUdpSender (int localPort = 0, bool reuse = false, const std::string& localAddress = "0.0.0.0");
        ~FakeUdpSender();

        bool send (const std::string& address, int port, const std::string& bytes);
        bool send (const std::string& address, int port, const void* data, size_t size);
        int port() const   { return boundPort; }

    private:
        int fd = -1;
        int boundPort = 0;
    };

    //==============================================================================
    // A small HTTP/1.0 server: one request per connection, answered by the handler; the reply
    // carries a Content-Length header or not, as the handler asks.
    class FakeHttpServer
    {
    public:
        struct Request
        {
            std::string method;
            std::string target;
            std::string headers;  // the raw header lines
            std::string body;
        };

        struct Response
        {
            int status = 200;
            std::string body;
            bool withContentLength = true;
            std::string contentType = "application/json";
            // A device that trickles its reply: after the head, the body goes out in pieces of
            // trickleBytes every trickleGapMs (0: all at once), until it is sent or the server ends.
            int trickleGapMs = 0;
            int trickleBytes = 1;
        };

        using Handler = std::function<Response (const Request&)>;

        FakeHttpServer (Handler handler, const std::string& address = "127.0.0.1", int port = 0);
        ~FakeHttpServer();

        int port() const   { return boundPort; }
        std::string baseUrl() const;
        std::vector<Request> requests() const;

    private:
        void loop();
        void serve (int fd);

        Handler handler;
        std::string boundAddress;
        int boundPort = 0;
        int listenFd = -1;
        std::atomic<bool> stopping { false };
        mutable std::mutex lock;
        std::vector<Request> seen;
        std::thread thread;
    };

    //==============================================================================
    // Announces a service the way the framework's network service discovery does: an XML
    // element named after the service type, with id, name, address and port, sent as one
    // datagram to the discovery port every interval, from the announced address (a loopback
    // address such as 127.0.0.2, or one of the test namespace's own).
    class FakeServiceAnnouncer
    {
    public:
        FakeServiceAnnouncer (const std::string& serviceType, const std::string& description,
                              const std::string& announcedAddress, int discoveryPort,
                              int intervalMs = 200, const std::string& destination = "127.0.0.1");
        ~FakeServiceAnnouncer();

    private:
        FakeUdpSender sender;
        std::string message;
        std::string destination;
        int discoveryPort;
        int intervalMs;
        std::atomic<bool> stopping { false };
        std::mutex lock;
        std::condition_variable wake;
        std::thread thread;
    };

    //==============================================================================
    // An IP-to-RS232 adapter: answers every 40-byte discovery on its port with its 35-byte reply,
    // broadcast back to the port, and records the other datagrams it gets (configurations). With
    // `takeConfiguration`, an adapter that applies what it is sent: the function gets every other
    // 40-byte datagram, and a reply it returns (non-empty) answers every later discovery.
    class FakeIP232Adapter
    {
    public:
        using TakeConfiguration = std::function<std::vector<unsigned char> (const std::string& configuration)>;

        FakeIP232Adapter (int port, std::vector<unsigned char> reply, TakeConfiguration takeConfiguration = {});

        int discoveryCount() const;
        std::vector<std::string> configurations() const;
        // A silent adapter still receives everything but answers no discovery.
        void setAnswering (bool answers)    { answering = answers; }
        // Every datagram in arrival order, discoveries included.
        std::vector<Datagram> datagrams() const   { return receiver.datagrams(); }

    private:
        int port;
        std::mutex replyLock;
        std::vector<unsigned char> reply;
        TakeConfiguration take;
        std::atomic<bool> answering { true };
        FakeUdpSender sender;
        FakeUdpReceiver receiver;
    };
}
