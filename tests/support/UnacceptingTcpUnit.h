#pragma once

// A unit on the loopback whose TCP listener never accepts and whose queue of connections is
// full: a connect to it waits for an answer to its SYN that does not come, until the connect's
// own time-out. Nothing leaves the test's namespace.

#include "KorvelJuceHeader.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace korveltest
{
    // A TCP listener on a free loopback port with that backlog, and its address; -1 on failure.
    inline int listenOnLoopback (int backlog, sockaddr_in& address)
    {
        const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
        address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t size = sizeof (address);

        if (fd >= 0 && ::bind (fd, reinterpret_cast<sockaddr*> (&address), size) == 0 && ::listen (fd, backlog) == 0
            && ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &size) == 0)
            return fd;

        if (fd >= 0)
            ::close (fd);

        return -1;
    }

    // One socket of the kernel's table of this namespace's TCP sockets (/proc/net/tcp).
    struct TcpTableRow
    {
        int localPort = -1;
        int remotePort = -1;
        std::string state;      // "01" established, "02" SYN-SENT, ...
        long sendQueue = 0;     // bytes sent and not yet taken by the peer
    };

    inline std::vector<TcpTableRow> tcpTable()
    {
        // The port of an address of the table ("0100007F:1F90"), -1 when there is none.
        const auto portOf = [] (const std::string& address)
        {
            const auto colon = address.find (':');
            return colon != std::string::npos ? (int) std::strtol (address.c_str() + colon + 1, nullptr, 16) : -1;
        };

        std::ifstream table ("/proc/net/tcp");
        std::string line;
        std::getline (table, line);   // the heading
        std::vector<TcpTableRow> rows;

        while (std::getline (table, line))
        {
            std::istringstream fields (line);
            std::string slot, local, remote, state, queues;
            fields >> slot >> local >> remote >> state >> queues;
            rows.push_back ({ portOf (local), portOf (remote), state, std::strtol (queues.c_str(), nullptr, 16) });
        }

        return rows;
    }

    class UnacceptingTcpUnit
    {
    public:
        UnacceptingTcpUnit()
        {
            sockaddr_in address {};
            listenFd = listenOnLoopback (0, address);

            if (listenFd < 0)
                return;

            // Connections of the unit's own that it never accepts fill the queue.
            for (int filler = 0; filler < 3; ++filler)
            {
                const int fd = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                ::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address));
                fillers.push_back (fd);

                sockaddr_in local {};
                socklen_t size = sizeof (local);

                if (::getsockname (fd, reinterpret_cast<sockaddr*> (&local), &size) == 0)
                    fillerPorts.insert (ntohs (local.sin_port));
            }

            boundPort = ntohs (address.sin_port);
        }

        ~UnacceptingTcpUnit()
        {
            for (const int fd : fillers)
                ::close (fd);

            if (listenFd >= 0)
                ::close (listenFd);
        }

        int port() const   { return boundPort; }

        // Connects of others than the unit's own fillers that wait for the unit's answer now:
        // the sockets of this namespace in SYN-SENT towards its port.
        int waitingConnects() const
        {
            int count = 0;

            for (const auto& row : tcpTable())
                if (row.state == "02" && row.remotePort == boundPort && fillerPorts.count (row.localPort) == 0)
                    ++count;

            return count;
        }

    private:
        int listenFd = -1;
        int boundPort = 0;
        std::vector<int> fillers;
        std::set<int> fillerPorts;
    };
}
