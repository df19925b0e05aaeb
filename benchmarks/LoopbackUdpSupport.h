#pragma once

// Plain UDP sockets for the benchmarks that set the system's receivers beside a bare socket.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace benchudp
{
    inline sockaddr_in addressOf (const char* ip, int port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons ((uint16_t) port);
        inet_pton (AF_INET, ip, &address.sin_addr);
        return address;
    }

    // A UDP socket bound to the address and port (port 0: a free one) and the port it got; -1
    // when it cannot be bound.
    inline int boundUdpSocket (const char* ip, int port, int& boundPort)
    {
        const int fd = ::socket (AF_INET, SOCK_DGRAM, 0);
        auto address = addressOf (ip, port);
        if (fd < 0 || ::bind (fd, (sockaddr*) &address, sizeof (address)) != 0)
        {
            if (fd >= 0)
                ::close (fd);
            return -1;
        }

        socklen_t size = sizeof (address);
        getsockname (fd, (sockaddr*) &address, &size);
        boundPort = ntohs (address.sin_port);
        return fd;
    }
}
