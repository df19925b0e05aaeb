// Round trips through the pooled TCP client and datagrams through the UDP server, each beside a
// minimal blocking-socket client and server doing the same work, on loopback. Run inside the
// test namespace: scripts/netns-run build/benchmarks/korvel_benchmarks --benchmark_filter=Network

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPControllerServer.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <thread>

namespace
{
    // Both messages are four letters and a carriage return, sent without a terminating zero. One
    // size constant serves both, so they must stay equally long.
    constexpr const char* C_request = "ping\r";
    constexpr const char* C_reply = "pong\r";
    constexpr int C_messageSize = 5;

    // Port 0 lets the kernel choose a port at bind, and boundPort reads that choice back. Port and
    // address are converted to network byte order, as the socket calls expect.
    sockaddr_in loopback (int port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons ((uint16_t) port);
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        return address;
    }

    int boundPort (int fd)
    {
        sockaddr_in address {};
        socklen_t size = sizeof (address);
        getsockname (fd, (sockaddr*) &address, &size);
        return ntohs (address.sin_port);
    }

    //==============================================================================
    // A minimal blocking TCP server: one connection at a time, a reply for every request.
    class MinimalTcpServer
    {
    public:
        // The thread starts last, once listenFd and port are set, because its loop reads listenFd
        // and callers read port as soon as the constructor returns.
        MinimalTcpServer()
        {
            listenFd = ::socket (AF_INET, SOCK_STREAM, 0);
            auto address = loopback (0);
            ::bind (listenFd, (sockaddr*) &address, sizeof (address));
            ::listen (listenFd, 8);
            port = boundPort (listenFd);
            thread = std::thread ([this]
            {
                for (;;)
                {
                    const int fd = ::accept (listenFd, nullptr, nullptr);
                    if (fd < 0)
                        return;

                    // Nagle's algorithm could hold a small segment back until earlier data is
                    // acknowledged, which would measure waiting rather than the exchange.
                    const int on = 1;
                    setsockopt (fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
                    char buffer[256];

                    // Answers each successful receive, not each parsed message, so a client must
                    // wait for its reply before it sends again. A closed connection gives 0 and
                    // leads back to accept.
                    while (::recv (fd, buffer, sizeof (buffer), 0) > 0)
                        ::send (fd, C_reply, C_messageSize, MSG_NOSIGNAL);

                    ::close (fd);
                }
            });
        }

        // The shutdown makes a blocked accept return a negative value, which ends the thread's
        // loop. The client's connection must be closed by then: while it is open the thread sits
        // in recv, and the join would wait for it.
        ~MinimalTcpServer()
        {
            ::shutdown (listenFd, SHUT_RDWR);
            ::close (listenFd);
            thread.join();
        }

        int port = 0;

    private:
        int listenFd = -1;
        std::thread thread;
    };

    // The transport's TCP server answering through a listener.
    class ReplyingListener : public XServerListener
    {
    public:
        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
        void XudpMessageHandler (MemoryBlock&, unsigned int, unsigned char*) override {}

        // copyFrom clips to the block's present size and does not enlarge it, so the block passed
        // in must already hold at least five bytes for the whole reply to fit.
        void XtcpMessageHandler (int, MemoryBlock&, unsigned int, MemoryBlock& reply, unsigned int* replyLength,
                                 unsigned char*) override
        {
            reply.copyFrom (C_reply, 0, C_messageSize);
            *replyLength = C_messageSize;
        }
    };

    int freeTcpPort()
    {
        const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
        auto address = loopback (0);
        ::bind (fd, (sockaddr*) &address, sizeof (address));
        const int port = boundPort (fd);
        ::close (fd);
        return port;
    }

    // Returns the client's result, which callers compare with the five bytes of a full reply. The
    // request is copied into a writable array and its length is passed separately, as the copy has
    // no terminator. The final 13 equals the code of the carriage return that ends both messages.
    int exchangeThroughClient (XTCPClient& client, String& address, int port)
    {
        char request[C_messageSize + 1];
        char reply[64];
        memcpy (request, C_request, C_messageSize);
        return client.XsendMessageAndGetReply (address, port, false, request, C_messageSize, reply, sizeof (reply),
                                               false, true, 13);
    }
}

static void BM_NetworkMinimalTcpRoundTrip (benchmark::State& state)
{
    MinimalTcpServer server;
    const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt (fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
    auto address = loopback (server.port);
    ::connect (fd, (sockaddr*) &address, sizeof (address));
    char buffer[64];

    for (auto _ : state)
    {
        ::send (fd, C_request, C_messageSize, MSG_NOSIGNAL);
        int received = 0;
        // TCP is a byte stream, so the five bytes can arrive in pieces: after 2 and then 3 bytes,
        // received goes 0, 2, 5 and the loop ends.
        while (received < C_messageSize)
        {
            const auto count = ::recv (fd, buffer + received, sizeof (buffer) - (size_t) received, 0);
            if (count <= 0)
                break;
            received += (int) count;
        }
    }

    ::close (fd);
    state.SetItemsProcessed (state.iterations());
}
// Wall-clock time is used because much of a round trip passes blocked in recv or in the server's
// thread, which this thread's CPU time leaves out.
BENCHMARK (BM_NetworkMinimalTcpRoundTrip)->UseRealTime();

static void BM_NetworkTCPClientToMinimalServer (benchmark::State& state)
{
    MinimalTcpServer server;
    XTCPClient client;
    client.XstartClient();
    String address ("127.0.0.1");

    for (auto _ : state)
        if (exchangeThroughClient (client, address, server.port) != C_messageSize)
            state.SkipWithError ("exchange failed");

    client.XstopClient();
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_NetworkTCPClientToMinimalServer)->UseRealTime();

static void BM_NetworkTCPClientToTCPServer (benchmark::State& state)
{
    // Declared before the server, so it is destroyed after it, and registered before the thread
    // starts, so that the first request already finds a listener.
    ReplyingListener listener;
    const int port = freeTcpPort();
    bool ok = false;
    XTCPServer server (port, XNetworkProtocolController, ok);
    server.XaddServerListener (&listener);
    server.startThread();

    XTCPClient client;
    client.XstartClient();
    String address ("127.0.0.1");

    for (auto _ : state)
        if (exchangeThroughClient (client, address, port) != C_messageSize)
            state.SkipWithError ("exchange failed");

    client.XstopClient();
    server.XstopServer();
    XNetworkIO::XstopThread (&server, 5000);
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_NetworkTCPClientToTCPServer)->UseRealTime();

//==============================================================================
// Datagrams per second: a steady stream, each iteration one datagram, with at most a window of
// datagrams sent and not yet delivered, so that neither side drops any.
namespace
{
    constexpr int C_window = 16;

    // Expects delivered to start at 0 and to rise by one for each datagram. With 16 sent and none
    // delivered the sender yields; one delivery makes the difference 15 and lets the next datagram
    // go.
    void sendStream (benchmark::State& state, int fd, const sockaddr_in& target, std::atomic<int>& delivered)
    {
        char datagram[64] = "datagram";
        int sent = 0;

        for (auto _ : state)
        {
            while (sent - delivered.load (std::memory_order_acquire) >= C_window)
                std::this_thread::yield();

            ::sendto (fd, datagram, sizeof (datagram), 0, (const sockaddr*) &target, sizeof (target));
            ++sent;
        }

        // Runs after the timed loop has ended and waits for at most the last window, so callers
        // can stop their receiver with nothing outstanding.
        while (delivered.load (std::memory_order_acquire) < sent)
            std::this_thread::yield();

        state.SetItemsProcessed (sent);
    }

    class CountingListener : public XServerListener
    {
    public:
        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
        void XtcpMessageHandler (int, MemoryBlock&, unsigned int, MemoryBlock&, unsigned int*, unsigned char*) override {}
        void XudpMessageHandler (MemoryBlock&, unsigned int, unsigned char*) override   { delivered.fetch_add (1, std::memory_order_release); }

        // Raised by the server's callback and read by sendStream in the benchmark's thread, hence
        // atomic; the release increment pairs with the acquire loads there.
        std::atomic<int> delivered { 0 };
    };
}

static void BM_NetworkMinimalUdpServer (benchmark::State& state)
{
    const int serverFd = ::socket (AF_INET, SOCK_DGRAM, 0);
    auto address = loopback (0);
    ::bind (serverFd, (sockaddr*) &address, sizeof (address));
    const auto target = loopback (boundPort (serverFd));

    std::atomic<int> delivered { 0 };
    std::thread receiver ([&]
    {
        char buffer[2048];
        while (::recv (serverFd, buffer, sizeof (buffer), 0) > 0)
            delivered.fetch_add (1, std::memory_order_release);
    });

    const int senderFd = ::socket (AF_INET, SOCK_DGRAM, 0);
    sendStream (state, senderFd, target, delivered);

    ::shutdown (serverFd, SHUT_RDWR);
    // The shutdown ends the receiver's blocked recv. Joining before the descriptor is closed keeps
    // recv from running on a closed, possibly reused number.
    receiver.join();
    ::close (serverFd);
    ::close (senderFd);
}
BENCHMARK (BM_NetworkMinimalUdpServer)->UseRealTime();

static void BM_NetworkUDPServer (benchmark::State& state)
{
    CountingListener listener;
    bool ok = false;
    // Port 0 leaves the choice open, so the target is built from the port the server reports after
    // its start.
    XUDPControllerServer server (0, ok);
    server.XaddServerListener (&listener);
    server.startThread();
    const auto target = loopback (server.XgetLocalServerPort());

    const int senderFd = ::socket (AF_INET, SOCK_DGRAM, 0);
    sendStream (state, senderFd, target, listener.delivered);

    server.XstopServer();
    XNetworkIO::XstopThread (&server, 5000);
    ::close (senderFd);
}
BENCHMARK (BM_NetworkUDPServer)->UseRealTime();
