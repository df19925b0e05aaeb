#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "support/TestWaits.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <functional>
#include <memory>

namespace
{
    const String localhost ("127.0.0.1");

    using Connect = std::function<bool (StreamingSocket&, int port)>;

    struct Way { const char* name; Connect connect; };

    const Way ways[] = {
        { "the framework's own connect", [] (StreamingSocket& socket, int port) { return socket.connect (localhost, port, 1000); } },
        { "the transport's connect", [] (StreamingSocket& socket, int port) { return XNetworkIO::Xconnect (socket, localhost, port, 1000); } },
    };

    int option (int handle, int level, int name)
    {
        int value = -1;
        socklen_t size = sizeof (value);
        return ::getsockopt (handle, level, name, &value, &size) == 0 ? value : -1;
    }

    // What a connected stream socket shows of itself and of its handle.
    struct Shown
    {
        bool connected = false;
        String host;
        int port = 0;
        bool handleOpen = false;
        int receiveBuffer = -1, sendBuffer = -1, noDelay = -1;
        bool blocking = false, closeOnExec = false;
    };

    Shown show (const StreamingSocket& socket)
    {
        Shown shown;
        const int handle = socket.getRawSocketHandle();
        shown.connected = socket.isConnected();
        shown.host = socket.getHostName();
        shown.port = socket.getPort();
        shown.handleOpen = handle >= 0 && ::fcntl (handle, F_GETFD) != -1;

        if (shown.handleOpen)
        {
            shown.receiveBuffer = option (handle, SOL_SOCKET, SO_RCVBUF);
            shown.sendBuffer = option (handle, SOL_SOCKET, SO_SNDBUF);
            shown.noDelay = option (handle, IPPROTO_TCP, TCP_NODELAY);
            shown.blocking = (::fcntl (handle, F_GETFL) & O_NONBLOCK) == 0;
        }

        return shown;
    }

    // The peer's side of one connection reads what came, and an end (0) once the socket closed.
    bool peerSeesEnd (StreamingSocket& peer)
    {
        char byte = 0;
        return peer.waitUntilReady (true, korveltest::C_faultWaitMs) == 1 && peer.read (&byte, 1, false) == 0;
    }
}

// A socket that the transport connected is one as the framework connects it: every field and
// option the framework sets, the same reads, writes, waits and closes; a failed connect leaves
// it closed, and a connect of a connected socket ends the old connection first.
TEST (XNetworkIOConnect, ASocketConnectedByTheTransportIsOneAsTheFrameworkConnectsIt)
{
    StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (0, localhost));
    const int port = listener.getBoundPort();
    ASSERT_GT (port, 0);

    Shown framework;

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        auto socket = std::make_unique<StreamingSocket>();
        ASSERT_TRUE (way.connect (*socket, port));
        std::unique_ptr<StreamingSocket> peer (listener.waitForNextConnection());
        ASSERT_NE (peer, nullptr);

        const auto shown = show (*socket);
        EXPECT_TRUE (shown.connected);
        EXPECT_EQ (shown.host, localhost);
        EXPECT_EQ (shown.port, port);
        EXPECT_TRUE (shown.handleOpen);
        EXPECT_TRUE (shown.blocking);
        EXPECT_EQ (shown.noDelay, 1);
        EXPECT_TRUE (socket->isLocal());

        if (&way == &ways[0])
        {
            framework = shown;
        }
        else
        {
            EXPECT_EQ (shown.receiveBuffer, framework.receiveBuffer);
            EXPECT_EQ (shown.sendBuffer, framework.sendBuffer);
        }

        // Both ways across, blocking reads and waits as the framework's.
        const char out[] = "ping", back[] = "pong";
        char in[4] {};
        EXPECT_EQ (socket->write (out, 4), 4);
        EXPECT_EQ (peer->read (in, 4, true), 4);
        EXPECT_EQ (std::string (in, 4), "ping");
        EXPECT_EQ (peer->write (back, 4), 4);
        EXPECT_EQ (socket->waitUntilReady (true, korveltest::C_faultWaitMs), 1);
        EXPECT_EQ (socket->read (in, 4, true), 4);
        EXPECT_EQ (std::string (in, 4), "pong");

        // A second connect ends the first connection and makes a new one.
        ASSERT_TRUE (way.connect (*socket, port));
        EXPECT_TRUE (peerSeesEnd (*peer));
        peer.reset (listener.waitForNextConnection());
        ASSERT_NE (peer, nullptr);
        EXPECT_TRUE (socket->isConnected());

        // Closed twice, then used: nothing goes, nothing is read, and the peer sees the end.
        socket->close();
        socket->close();
        const auto closed = show (*socket);
        EXPECT_FALSE (closed.connected);
        EXPECT_EQ (socket->getRawSocketHandle(), -1);
        EXPECT_EQ (closed.port, 0);
        EXPECT_TRUE (closed.host.isEmpty());
        EXPECT_EQ (socket->write (out, 4), -1);
        EXPECT_EQ (socket->read (in, 4, false), -1);
        EXPECT_EQ (socket->waitUntilReady (true, 0), -1);
        EXPECT_TRUE (peerSeesEnd (*peer));

        // Connected again, then deleted: the deletion closes the connection.
        ASSERT_TRUE (way.connect (*socket, port));
        peer.reset (listener.waitForNextConnection());
        ASSERT_NE (peer, nullptr);
        socket.reset();
        EXPECT_TRUE (peerSeesEnd (*peer));
    }

    // A port where nothing listens: refused, the socket left closed as it was.
    StreamingSocket spare;
    ASSERT_TRUE (spare.createListener (0, localhost));
    const int refusingPort = spare.getBoundPort();
    spare.close();

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        StreamingSocket socket;
        EXPECT_FALSE (way.connect (socket, refusingPort));
        EXPECT_FALSE (socket.isConnected());
        EXPECT_EQ (socket.getRawSocketHandle(), -1);
        EXPECT_EQ (socket.write ("x", 1), -1);
    }
}
