#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClientConnection.h"

#include <sys/socket.h>
#include <unistd.h>
#include <thread>

using namespace korveltest;

namespace
{
    // A peer that accepts one connection with a small receive window and reads nothing until it
    // is told to; then it reads everything until the connection ends.
    class StallingPeer
    {
    public:
        StallingPeer()
        {
            listenFd = openListener ("127.0.0.1", 0, boundPort);
            const int window = 4096;
            ::setsockopt (listenFd, SOL_SOCKET, SO_RCVBUF, &window, sizeof (window));
        }

        ~StallingPeer()
        {
            resume = true;
            if (reader.joinable())
                reader.join();
            ::close (listenFd);
        }

        int port() const   { return boundPort; }

        void acceptInBackground (const std::function<bool()>& readWhen, size_t readLimit)
        {
            reader = std::thread ([this, readWhen, readLimit]
            {
                if (! pollIn (listenFd, 5000))
                    return;

                const int fd = ::accept (listenFd, nullptr, nullptr);
                accepted = fd >= 0;

                waitUntil ([&] { return resume || readWhen(); }, 20000);

                char chunk[65536];
                while (fd >= 0 && received.size() <= readLimit && pollIn (fd, 5000))
                {
                    const auto count = ::recv (fd, chunk, sizeof (chunk), 0);
                    if (count <= 0)
                    {
                        peerClosed = count == 0;
                        break;
                    }
                    received.append (chunk, (size_t) count);
                }

                if (fd >= 0)
                    ::close (fd);
            });
        }

        // Valid once the reader has ended.
        std::string takeReceived()
        {
            if (reader.joinable())
                reader.join();
            return received;
        }

        std::atomic<bool> accepted { false };
        bool peerClosed = false;

    private:
        int listenFd = -1;
        int boundPort = 0;
        std::atomic<bool> resume { false };
        std::string received;
        std::thread reader;
    };

    struct SenderKind
    {
        const char* name;
        // Connects to the port and sends the message once, with writes that wait writeWaitMs;
        // true when the send reported success or left the connection open.
        std::function<bool (int port, const std::string& message, int writeWaitMs)> send;
    };

    const SenderKind C_senderKinds[] = {
        { "XTCPClientConnection", [] (int port, const std::string& message, int writeWaitMs)
          {
              XTCPClientSettings settings;
              settings.writeWaitMs = writeWaitMs;
              String address ("127.0.0.1");
              XTCPClientConnection connection (address, port, settings);
              return connection.XsendMessage (message.data(), (unsigned int) message.size())
                  || connection.XisActive();
          } },
        { "XTCPControllerClientConnection", [] (int port, const std::string& message, int writeWaitMs)
          {
              XTCPControllerClientSettings settings;
              settings.writeWaitMs = writeWaitMs;
              String address ("127.0.0.1");
              XTCPControllerClientConnection connection (address, port, settings);
              return connection.XsendMessage (message.data(), (unsigned int) message.size())
                  || connection.XisActive();
          } },
        { "XTCPTaldorClientConnection", [] (int port, const std::string& message, int writeWaitMs)
          {
              XTCPTaldorClientSettings settings;
              settings.writeWaitMs = writeWaitMs;
              XTCPTaldorClientConnection connection (7, "127.0.0.1", port, true, {}, settings);
              return connection.XsendMessage (message.data(), (uint32) message.size())
                  || connection.XisActive();
          } },
    };
}

// A send whose write timed out after part of the message went out: the peer must never get
// that part and then the whole message behind it on the same connection. The send fails and the
// connection is closed.
TEST (XTCPPartialSend, WriteThatTimesOutPartWayIsNeverRetriedOnTheSameConnection)
{
    // Far more than the kernel buffers of both ends hold while the peer does not read.
    std::string message (16 << 20, 'm');
    for (size_t index = 0; index < message.size(); index += 4099)
        message[index] = (char) ('a' + (index / 4099) % 26);
    message.front() = '\x1b';
    message.back() = '\r';

    for (const auto& kind : C_senderKinds)
    {
        SCOPED_TRACE (kind.name);
        LogCapture log;
        StallingPeer peer;
        std::atomic<bool> sendDone { false };

        // The peer starts reading once the first attempt has failed (or the send has ended), as a
        // peer that stalled for a moment would.
        peer.acceptInBackground ([&] { return sendDone || log.contains ("Error writing TCP message to"); },
                                 2 * message.size());

        bool result = true;
        std::thread sender ([&]
        {
            result = kind.send (peer.port(), message, 200);
            sendDone = true;
        });
        sender.join();

        const auto received = peer.takeReceived();
        EXPECT_TRUE (peer.accepted);
        EXPECT_FALSE (result) << "a send that broke off part way reports failure";
        EXPECT_GT (received.size(), 0u) << "part of the message went out before the write timed out";
        EXPECT_LT (received.size(), message.size()) << "nothing follows the part that went out";
        EXPECT_EQ (received, message.substr (0, received.size())) << "the peer got a prefix of the message only";
        EXPECT_TRUE (peer.peerClosed) << "the connection is closed";
    }
}
