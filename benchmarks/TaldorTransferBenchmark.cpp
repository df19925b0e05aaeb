// A 3,000,000-byte file up to a Taldor device and back across the veth pair of scripts/netns-run
// (controller 10.77.0.1, device 10.77.0.2 in the peer namespace): the service's chunked upload and
// download (three "UploadFile" and three "DownloadFile" exchanges, each chunk stuffed, framed and
// acknowledged) against the same bytes up and back over one raw TCP connection in the same run.
// The transfers have no specified pauses, so the two real times compare directly. The protocol
// waits for each chunk's reply before it sends the next request, which a single stream does not:
// a third run moves the same bytes raw in the protocol's own six exchanges (each 1 MiB chunk up
// answered by one byte, each chunk down asked for by one byte), the protocol's round-trip limit:
//   scripts/netns-run build/benchmarks/korvel_benchmarks --benchmark_filter=TaldorTransfer
// The device answers with the project's own message code: what is measured is the controller's
// path, the device's share being the same work a device does.
//
// This program has no message loop, so the network tick, which closes released connections,
// never comes: each run starts the service's clients and stops them at its end (the stop closes
// the connections itself), and the device ends its side too, so no run waits on the other.

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XUtility.h"

#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
    constexpr uint32 C_fileSize = 3000000;
    constexpr const char* C_deviceAddress = "10.77.0.2";
    constexpr const char* C_path = "/root/tmp/Firmware.zip";

    const std::vector<unsigned char>& fileBytes()
    {
        static const std::vector<unsigned char> bytes = []
        {
            std::vector<unsigned char> all (C_fileSize);
            for (size_t index = 0; index < all.size(); ++index)
                all[index] = (unsigned char) ((index * 7 + index / 251) & 0xff);
            return all;
        }();
        return bytes;
    }

    bool sendAll (int fd, const void* data, size_t size)
    {
        const auto* bytes = static_cast<const char*> (data);
        while (size > 0)
        {
            const auto sent = ::send (fd, bytes, size, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes += sent;
            size -= (size_t) sent;
        }
        return true;
    }

    bool receiveAll (int fd, unsigned char* into, size_t size)
    {
        size_t have = 0;
        while (have < size)
        {
            const auto count = ::recv (fd, into + have, size - have, 0);
            if (count <= 0)
                return false;
            have += (size_t) count;
        }
        return true;
    }

    // Connects `fd` to the device's address without Nagle's delay.
    bool connectToDevice (int fd, int port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons ((uint16_t) port);
        ::inet_pton (AF_INET, C_deviceAddress, &address.sin_addr);
        const int on = 1;
        ::setsockopt (fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
        return ::connect (fd, (sockaddr*) &address, sizeof (address)) == 0;
    }

    // A listening socket on the device's address in the peer namespace (port 0: a free one).
    int listenInPeerNamespace (int& port)
    {
        int fd = -1;
        std::thread opener ([&]
        {
            const char* path = std::getenv ("PALVET_PEER_NETNS");
            const int ns = path != nullptr ? ::open (path, O_RDONLY | O_CLOEXEC) : -1;
            if (ns < 0 || ::setns (ns, CLONE_NEWNET) != 0)
                return;
            ::close (ns);
            fd = ::socket (AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            ::inet_pton (AF_INET, C_deviceAddress, &address.sin_addr);
            socklen_t size = sizeof (address);
            if (::bind (fd, (sockaddr*) &address, sizeof (address)) != 0 || ::listen (fd, 4) != 0
                || ::getsockname (fd, (sockaddr*) &address, &size) != 0)
            {
                ::close (fd);
                fd = -1;
                return;
            }
            port = ntohs (address.sin_port);
        });
        opener.join();
        return fd;
    }

    // The device: one control connection at a time; "UploadFile" chunks are placed by their range,
    // "DownloadFile" ranges answered from the file, keep-alives answered in kind, anything else answered "Ok".
    class DeviceSimulator
    {
    public:
        DeviceSimulator() : listenFd (listenInPeerNamespace (port)), file (C_fileSize)
        {
            if (listenFd >= 0)
                thread = std::thread ([this] { serve(); });
        }

        ~DeviceSimulator()
        {
            {
                const std::lock_guard<std::mutex> guard (connectionLock);
                stopping = true;
                if (connectionFd >= 0)
                    ::shutdown (connectionFd, SHUT_RDWR);
            }
            ::shutdown (listenFd, SHUT_RDWR);
            if (thread.joinable())
                thread.join();
            ::close (listenFd);
        }

        int port = 0;

    private:
        void serve()
        {
            while (! stopping)
            {
                const int fd = ::accept (listenFd, nullptr, nullptr);
                if (fd < 0)
                    return;
                {
                    const std::lock_guard<std::mutex> guard (connectionLock);
                    if (stopping)
                        return (void) ::close (fd);
                    connectionFd = fd;
                }
                std::vector<unsigned char> pending;
                unsigned char buffer[65536];

                for (;;)
                {
                    const auto count = ::recv (fd, buffer, sizeof (buffer), 0);
                    if (count <= 0)
                        break;
                    // Only the new bytes are searched for the end of a message.
                    const size_t searched = pending.size();
                    pending.insert (pending.end(), buffer, buffer + count);
                    size_t start = 0;
                    for (size_t end = searched; end < pending.size(); ++end)
                        if (pending[end] == XTaldorMessage::C_cr)
                        {
                            answer (fd, pending.data() + start, (uint32) (end + 1 - start));
                            start = end + 1;
                        }
                    pending.erase (pending.begin(), pending.begin() + (std::ptrdiff_t) start);
                }
                {
                    const std::lock_guard<std::mutex> guard (connectionLock);
                    connectionFd = -1;
                }
                ::close (fd);
            }
        }

        void answer (int fd, const unsigned char* frame, uint32 length)
        {
            const auto command = XTaldorMessage::XobtainValidateCommandID (frame, length);

            // A keep-alive is answered in kind, as a device does.
            if (command == KorvelTaldorCommandKeepAlive)
                return (void) sendAll (fd, "\x1bKeepAlive \r", 12);

            XTaldorBinaryMessage request, reply;
            const unsigned char* target = nullptr;
            const unsigned char* value = nullptr;
            uint32 targetLength = 0, valueLength = 0, pathLength = 0, range[3] = {};
            reply.XinitializeMessage (KorvelTaldorCommandOk);

            if ((command == KorvelTaldorCommandUploadFile || command == KorvelTaldorCommandDownloadFile)
                && request.XinterpretMessageBuffer (frame, length)
                && request.XinterpretNextSegment (target, targetLength, value, valueLength)
                && XTaldorMessage::XinterpretFileTargetInfo (target, targetLength, pathLength, range) && range[1] <= C_fileSize)
            {
                if (command == KorvelTaldorCommandUploadFile && valueLength == range[1] - range[0])
                    std::memcpy (file.data() + range[0], value, valueLength);
                else if (command == KorvelTaldorCommandDownloadFile)
                    reply.XaddBinarySegment (KorvelTaldorCommandOk, String::fromUTF8 ((const char*) target, (int) targetLength),
                                             file.data() + range[0], range[1] - range[0]);
            }

            uint32 replyLength = 0;
            const auto* bytes = reply.XgetOutgoingMessageBuffer (replyLength);
            sendAll (fd, bytes, replyLength);
        }

        int listenFd = -1;
        std::vector<unsigned char> file;
        std::mutex connectionLock;
        int connectionFd = -1;       // guarded by connectionLock
        std::atomic<bool> stopping { false };
        std::thread thread;
    };

    // The service's clients started anew.
    XTaldorService* startedService()
    {
        auto* service = XTaldorService::XgetInstance();

        // No keep-alive after the first at connect: it would only add its own exchanges.
        XTaldorService::C_settings.controlClient.keepAliveIntervalMs = 3600000;
        service->XstartClient();
        return service;
    }
}

static void BM_TaldorTransferProtocolUpAndBack (benchmark::State& state)
{
    DeviceSimulator device;

    if (device.port == 0)
        return state.SkipWithError ("no peer namespace: run through scripts/netns-run");

    auto* service = startedService();

    XTaldorDeviceID record;
    unsigned char ip[4] = {};
    XUtility::XconvertStringToIPAddress (C_deviceAddress, ip);
    record.XsetDeviceID (0x021122334455ull);
    record.XsetDeviceIP (ip);
    record.XsetControlPort ((unsigned int) device.port);
    const auto& file = fileBytes();
    std::vector<unsigned char> back (C_fileSize);

    for (auto _ : state)
    {
        if (! service->XloadDeviceFile (&record, C_path, file.data(), C_fileSize)
            || ! service->XreadDeviceFile (&record, C_path, back.data(), C_fileSize) || back != file)
        {
            state.SkipWithError ("the transfer failed");
            break;
        }
    }

    service->XstopClient();
    state.SetBytesProcessed ((int64_t) state.iterations() * 2 * C_fileSize);
}

// The same bytes up and back over one raw connection: the device reads them all, acknowledges with
// one byte and sends them back.
static void BM_TaldorTransferRawTcpUpAndBack (benchmark::State& state)
{
    int port = 0;
    const int listenFd = listenInPeerNamespace (port);

    if (listenFd < 0)
        return state.SkipWithError ("no peer namespace: run through scripts/netns-run");

    std::thread peer ([listenFd]
    {
        const int fd = ::accept (listenFd, nullptr, nullptr);
        std::vector<unsigned char> file (C_fileSize);
        for (;;)
        {
            size_t have = 0;
            while (have < file.size())
            {
                const auto count = ::recv (fd, file.data() + have, file.size() - have, 0);
                if (count <= 0)
                    return (void) ::close (fd);
                have += (size_t) count;
            }
            const unsigned char ack = 1;
            if (! sendAll (fd, &ack, 1) || ! sendAll (fd, file.data(), file.size()))
                return (void) ::close (fd);
        }
    });

    const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
    const bool connected = connectToDevice (fd, port);
    const auto& file = fileBytes();
    std::vector<unsigned char> back (C_fileSize + 1);

    for (auto _ : state)
    {
        size_t have = 0;
        if (! connected || ! sendAll (fd, file.data(), file.size()))
            break;
        while (have < back.size())
        {
            const auto count = ::recv (fd, back.data() + have, back.size() - have, 0);
            if (count <= 0)
                break;
            have += (size_t) count;
        }
        if (have != back.size() || ! std::equal (file.begin(), file.end(), back.begin() + 1))
        {
            state.SkipWithError ("the raw transfer failed");
            break;
        }
    }

    ::close (fd);
    peer.join();
    ::close (listenFd);
    state.SetBytesProcessed ((int64_t) state.iterations() * 2 * C_fileSize);
}

// The same bytes raw in the protocol's exchanges: each chunk of at most XTaldorMessage::
// C_maxFileRangeSize bytes sent up and acknowledged with one byte, then each asked for with one
// byte and sent back, one exchange at a time.
static void BM_TaldorTransferRawTcpRoundTrips (benchmark::State& state)
{
    constexpr uint32 chunk = XTaldorMessage::C_maxFileRangeSize;
    const uint32 chunks = (C_fileSize + chunk - 1) / chunk;
    int port = 0;
    const int listenFd = listenInPeerNamespace (port);

    if (listenFd < 0)
        return state.SkipWithError ("no peer namespace: run through scripts/netns-run");

    std::thread peer ([listenFd, chunks]
    {
        const int fd = ::accept (listenFd, nullptr, nullptr);
        std::vector<unsigned char> file (C_fileSize);
        for (;;)
        {
            unsigned char byte = 1;
            for (uint32 index = 0; index < chunks; ++index)
            {
                const uint32 start = index * chunk, end = jmin (start + chunk, C_fileSize);
                if (! receiveAll (fd, file.data() + start, end - start) || ! sendAll (fd, &byte, 1))
                    return (void) ::close (fd);
            }
            for (uint32 index = 0; index < chunks; ++index)
            {
                const uint32 start = index * chunk, end = jmin (start + chunk, C_fileSize);
                if (! receiveAll (fd, &byte, 1) || ! sendAll (fd, file.data() + start, end - start))
                    return (void) ::close (fd);
            }
        }
    });

    const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
    const bool connected = connectToDevice (fd, port);
    const auto& file = fileBytes();
    std::vector<unsigned char> back (C_fileSize);

    for (auto _ : state)
    {
        bool passed = connected;
        unsigned char byte = 0;
        for (uint32 index = 0; passed && index < chunks; ++index)
        {
            const uint32 start = index * chunk, end = jmin (start + chunk, C_fileSize);
            passed = sendAll (fd, file.data() + start, end - start) && receiveAll (fd, &byte, 1);
        }
        for (uint32 index = 0; passed && index < chunks; ++index)
        {
            const uint32 start = index * chunk, end = jmin (start + chunk, C_fileSize);
            passed = sendAll (fd, &byte, 1) && receiveAll (fd, back.data() + start, end - start);
        }
        if (! passed || back != file)
        {
            state.SkipWithError ("the raw transfer in exchanges failed");
            break;
        }
    }

    ::close (fd);
    peer.join();
    ::close (listenFd);
    state.counters["exchanges"] = 2.0 * chunks;
    state.SetBytesProcessed ((int64_t) state.iterations() * 2 * C_fileSize);
}

BENCHMARK (BM_TaldorTransferRawTcpUpAndBack)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_TaldorTransferRawTcpRoundTrips)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_TaldorTransferProtocolUpAndBack)->Unit (benchmark::kMillisecond)->UseRealTime();
