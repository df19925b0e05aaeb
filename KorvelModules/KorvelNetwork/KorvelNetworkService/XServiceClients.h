#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include <functional>
#include <memory>

// The TCP and UDP clients of a service, shared with the commands and cycles that use them: each
// user takes the client counted, so stopping the service's clients (suspend, stop) while a
// command is inside one lets that command finish on it, and the last holder deletes it. The lock
// guards the two pointers only, never the clients.
template <typename TCPClientType>
class XServiceClients
{
public:
    // Stops the clients held before, then holds these.
    void Xset (std::shared_ptr<TCPClientType> tcp, std::shared_ptr<XUDPClient> udp)
    {
        XstopAll();
        const ScopedLock guard (lock);
        tcpClient = std::move (tcp);
        udpClient = std::move (udp);
    }

    // Lets both go and stops each that was held, outside the lock; `afterTCPStop` then runs on
    // the stopped TCP client.
    void XstopAll (const std::function<void (TCPClientType&)>& afterTCPStop = {})
    {
        std::shared_ptr<TCPClientType> tcp;
        std::shared_ptr<XUDPClient> udp;
        {
            const ScopedLock guard (lock);
            tcp = std::move (tcpClient);
            udp = std::move (udpClient);
        }

        if (tcp != nullptr)
        {
            tcp->XstopClient();

            if (afterTCPStop)
                afterTCPStop (*tcp);
        }

        if (udp != nullptr)
            udp->XstopClient();
    }

    std::shared_ptr<TCPClientType> XgetTCP() const
    {
        const ScopedLock guard (lock);
        return tcpClient;
    }

    std::shared_ptr<XUDPClient> XgetUDP() const
    {
        const ScopedLock guard (lock);
        return udpClient;
    }

private:
    CriticalSection lock;
    std::shared_ptr<TCPClientType> tcpClient;
    std::shared_ptr<XUDPClient> udpClient;
};
