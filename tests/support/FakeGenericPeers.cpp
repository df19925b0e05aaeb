#include "support/FakeGenericPeers.h"
#include "support/PeerNetwork.h"

#include <chrono>
#include <thread>

namespace korveltest
{
    namespace
    {
        void pause (int milliseconds)
        {
            if (milliseconds > 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds));
        }
    }

    std::string hexBytes (const std::string& text)
    {
        std::string bytes;
        std::string digits;

        for (char c : text)
        {
            if (c == ' ')
                continue;

            digits.push_back (c);

            if (digits.size() == 2)
            {
                bytes.push_back ((char) std::stoi (digits, nullptr, 16));
                digits.clear();
            }
        }

        return bytes;
    }

    //==============================================================================
    FakeGenericTcpDevice::FakeGenericTcpDevice (Script scriptToUse, int port)
        : FakeGenericTcpDevice (std::move (scriptToUse), Manner {}, port)
    {
    }

    FakeGenericTcpDevice::FakeGenericTcpDevice (Script scriptToUse, const Manner& manner, int port)
        : script (std::move (scriptToUse))
    {
        const bool closeAfterAnswer = manner.closeAfterAnswer;

        PeerNetwork::run ([&]
        {
            server = std::make_unique<FakeTcpServer> ([this, closeAfterAnswer] (const std::string& chunk)
            {
                Segments answer;
                {
                    std::lock_guard<std::mutex> guard (lock);
                    receivedChunks.push_back (chunk);
                }

                if (script)
                    answer = script (chunk);

                push (answer);

                if (answer.empty())
                    return FakeTcpServer::Reply {};

                ++answers;
                return FakeTcpServer::Reply { {}, closeAfterAnswer };
            }, PeerNetwork::C_peerAddress, port, false, manner.greeting, manner.greetingAfterMs);
            server->greetOnlyEvery (manner.greetEvery);
        });

        if (manner.pushed && manner.pushEveryMs > 0)
            pusher = std::thread ([this, manner] { pushLoop (manner.pushed, manner.pushEveryMs); });
    }

    FakeGenericTcpDevice::~FakeGenericTcpDevice()
    {
        stopPushing();
    }

    void FakeGenericTcpDevice::stopPushing()
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            stopping = true;
        }
        wake.notify_all();

        if (pusher.joinable())
            pusher.join();
    }

    void FakeGenericTcpDevice::pushLoop (const std::function<std::string (int)>& message, int everyMs)
    {
        std::unique_lock<std::mutex> guard (lock);

        while (! wake.wait_for (guard, std::chrono::milliseconds (everyMs), [this] { return stopping; }))
        {
            guard.unlock();

            if (server->openCount() > 0)
            {
                const int next = pushes + 1;
                server->sendToAll (message (next));
                pushes = next;
            }

            guard.lock();
        }
    }

    std::vector<std::string> FakeGenericTcpDevice::chunks() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return receivedChunks;
    }

    bool FakeGenericTcpDevice::waitForBytes (size_t count, int timeoutMs) const
    {
        return waitUntil ([&] { return server->received().size() >= count; }, timeoutMs);
    }

    bool FakeGenericTcpDevice::waitForConnections (int count, int timeoutMs) const
    {
        return waitUntil ([&] { return server->acceptedCount() >= count; }, timeoutMs);
    }

    void FakeGenericTcpDevice::push (const Segments& segments)
    {
        for (const auto& segment : segments)
        {
            pause (segment.pauseMs);
            server->sendToAll (segment.bytes);
        }
    }

    size_t FakeGenericTcpDevice::trickle (const std::string& bytes, int intervalMs)
    {
        size_t sent = 0;

        while (sent < bytes.size() && server->openCount() > 0)
        {
            pause (intervalMs);
            server->sendToAll (bytes.substr (sent, 1));
            ++sent;
        }

        return sent;
    }

    //==============================================================================
    FakeGenericUdpDevice::FakeGenericUdpDevice (Script scriptToUse, int port)
        : script (std::move (scriptToUse))
    {
        PeerNetwork::run ([&]
        {
            sender = std::make_unique<FakeUdpSender> (0, false, PeerNetwork::C_peerAddress);
            receiver = std::make_unique<FakeUdpReceiver> (port, PeerNetwork::C_peerAddress, [this] (const Datagram& datagram)
            {
                if (! script)
                    return;

                const auto answer = script (datagram);
                std::string address;
                int target = 0;
                {
                    std::lock_guard<std::mutex> guard (lock);
                    address = replyAddress;
                    target = replyPort;
                }

                if (target > 0)
                    push (address, target, answer);
            });
        });
    }

    FakeGenericUdpDevice::~FakeGenericUdpDevice()
    {
        receiver.reset();  // its thread calls the script, which sends through the sender
        sender.reset();
    }

    void FakeGenericUdpDevice::setReplyTarget (const std::string& targetAddress, int targetPort)
    {
        std::lock_guard<std::mutex> guard (lock);
        replyAddress = targetAddress;
        replyPort = targetPort;
    }

    bool FakeGenericUdpDevice::push (const std::string& targetAddress, int targetPort, const Segments& segments)
    {
        bool allSent = true;

        for (const auto& segment : segments)
        {
            pause (segment.pauseMs);
            allSent = sender->send (targetAddress, targetPort, segment.bytes) && allSent;
        }

        return allSent;
    }
}
