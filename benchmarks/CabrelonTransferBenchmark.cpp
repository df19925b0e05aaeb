// A 1 MiB netlist image loaded into a Cabrelon device and read back in 1024-byte segments by the
// Cabrelon service (1024 request and reply exchanges each way, every reply read by its own length),
// beside the same bytes sent and echoed over one raw TCP socket pair. Both run across the veth
// pair to a peer in the peer network namespace (10.77.0.2), so compare the wall time per
// iteration: the ratio is what the segmented protocol costs over a bulk copy.
//   scripts/netns-run build/benchmarks/korvel_benchmarks --benchmark_filter=CabrelonTransfer

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelID/XCabrelonDeviceID.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
    constexpr size_t C_imageSize = 1024 * 1024;
    constexpr size_t C_segmentSize = 1024;
    constexpr const char* C_peerAddress = "10.77.0.2";
    constexpr unsigned char C_deviceMac[6] { 0x00, 0x1C, 0x2B, 0x44, 0x55, 0x66 };

    bool enterPeerNamespace()
    {
        const char* path = std::getenv ("PALVET_PEER_NETNS");
        const int fd = path != nullptr ? ::open (path, O_RDONLY | O_CLOEXEC) : -1;
        const bool entered = fd >= 0 && ::setns (fd, CLONE_NEWNET) == 0;

        if (fd >= 0)
            ::close (fd);

        return entered;
    }

    sockaddr_in peerAddress (int port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons ((uint16_t) port);
        inet_pton (AF_INET, C_peerAddress, &address.sin_addr);
        return address;
    }

    bool writeAll (int fd, const void* data, size_t size)
    {
        auto* bytes = static_cast<const char*> (data);

        while (size > 0)
        {
            const auto count = ::send (fd, bytes, size, MSG_NOSIGNAL);
            if (count <= 0)
                return false;
            bytes += count;
            size -= (size_t) count;
        }

        return true;
    }

    bool readAll (int fd, void* data, size_t size)
    {
        auto* bytes = static_cast<char*> (data);

        while (size > 0)
        {
            const auto count = ::recv (fd, bytes, size, 0);
            if (count <= 0)
                return false;
            bytes += count;
            size -= (size_t) count;
        }

        return true;
    }

    // A listener in the peer namespace whose connections one function serves, each on the
    // peer's own thread, one connection at a time.
    class PeerServer
    {
    public:
        using Serve = std::function<void (int fd)>;

        explicit PeerServer (Serve serveToUse) : serve (std::move (serveToUse))
        {
            std::atomic<int> ready { 0 };
            thread = std::thread ([this, &ready]
            {
                if (! enterPeerNamespace() || ! listenOnPeer())
                {
                    ready = -1;
                    return;
                }

                ready = 1;
                loop();
            });

            while (ready == 0)
                std::this_thread::yield();
        }

        ~PeerServer()
        {
            stopping = true;
            thread.join();

            if (listenFd >= 0)
                ::close (listenFd);
        }

        int port() const   { return boundPort; }

    private:
        bool listenOnPeer()
        {
            listenFd = ::socket (AF_INET, SOCK_STREAM, 0);
            auto address = peerAddress (0);

            if (listenFd < 0 || ::bind (listenFd, (sockaddr*) &address, sizeof (address)) != 0 || ::listen (listenFd, 4) != 0)
                return false;

            socklen_t size = sizeof (address);
            getsockname (listenFd, (sockaddr*) &address, &size);
            boundPort = ntohs (address.sin_port);
            return true;
        }

        void loop()
        {
            while (! stopping)
            {
                pollfd waiting { listenFd, POLLIN, 0 };

                if (::poll (&waiting, 1, 50) <= 0)
                    continue;

                const int fd = ::accept (listenFd, nullptr, nullptr);

                if (fd < 0)
                    continue;

                const int on = 1;
                setsockopt (fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
                serve (fd);
                ::close (fd);
            }
        }

        Serve serve;
        std::thread thread;
        std::atomic<bool> stopping { false };
        int listenFd = -1;
        int boundPort = 0;
    };

    uint16_t fieldAt (const unsigned char* frame, size_t at)
    {
        return (uint16_t) ((frame[at] << 8) | frame[at + 1]);
    }

    // The device's side: every CPU request is answered with its code | 0x8000 and result 0; a
    // netlist segment load (22) is kept at its place, a netlist segment read (21) gets its
    // segment of what was loaded.
    void serveCabrelonDevice (int fd, std::string& image)
    {
        std::vector<unsigned char> frame (70000);
        std::vector<unsigned char> reply (C_segmentSize + 26);

        while (readAll (fd, frame.data(), 3) && frame[0] == 0x04)
        {
            const size_t length = fieldAt (frame.data(), 1);

            if (length < 24 || length + 2 > frame.size() || ! readAll (fd, frame.data() + 3, length - 1))
                return;

            const auto command = fieldAt (frame.data(), 19);
            const auto segment = fieldAt (frame.data(), 23);
            const size_t place = (size_t) segment * C_segmentSize;
            size_t data = 0;

            if (command == 22 && place < image.size())
                std::memcpy (&image[place], frame.data() + 25, std::min (length - 24, image.size() - place));

            if (command == 21 && place < image.size())
            {
                data = std::min (C_segmentSize, image.size() - place);
                std::memcpy (reply.data() + 25, image.data() + place, data);
            }

            const size_t replyLength = 24 + data;
            std::memset (reply.data(), 0, 25);
            reply[0] = 0x04;
            reply[1] = (unsigned char) (replyLength >> 8);
            reply[2] = (unsigned char) replyLength;
            reply[4] = 1;
            std::memcpy (reply.data() + 5, C_deviceMac, 6);
            reply[17] = 1;
            reply[19] = (unsigned char) ((command | 0x8000) >> 8);
            reply[20] = (unsigned char) command;
            std::memcpy (reply.data() + 21, frame.data() + 21, 4);
            reply[replyLength + 1] = 0x05;

            unsigned int sum = 0;
            for (size_t index = 1; index <= replyLength; ++index)
                sum += index == 3 ? 0u : reply[index];
            reply[3] = (unsigned char) sum;

            if (! writeAll (fd, reply.data(), replyLength + 2))
                return;
        }
    }

    std::vector<unsigned char> makeImage()
    {
        std::vector<unsigned char> image (C_imageSize);
        for (size_t index = 0; index < image.size(); ++index)
            image[index] = (unsigned char) (index * 31 + index / 4096);
        return image;
    }

    void BM_CabrelonTransferThroughService (benchmark::State& state)
    {
        std::string deviceImage (C_imageSize, '\0');
        PeerServer device ([&deviceImage] (int fd) { serveCabrelonDevice (fd, deviceImage); });

        if (device.port() == 0)
        {
            state.SkipWithError ("the peer namespace is missing: run through scripts/netns-run");
            return;
        }

        auto* service = XCabrelonService::XgetInstance();
        const auto saved = XCabrelonService::C_settings;
        XCabrelonService::C_settings.tcpPort = device.port();
        service->XstartClient();

        XCabrelonDeviceID record;
        const unsigned char ip[4] { 10, 77, 0, 2 };
        record.XsetDeviceIP (ip);
        record.XsetDeviceMac (C_deviceMac);

        auto image = makeImage();
        std::vector<unsigned char> readBack (C_imageSize);

        for (auto _ : state)
        {
            const bool moved = service->XloadNetlistToDevice (&record, image.data(), (unsigned int) image.size())
                            && service->XreadNetlistFromDevice (&record, readBack.data(), (unsigned int) readBack.size());

            if (! moved || readBack != image)
            {
                state.SkipWithError ("the image did not come back whole");
                break;
            }
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) C_imageSize * 2);
        service->XstopClient();
        XCabrelonService::C_settings = saved;
    }

    // The baseline: the same bytes to the peer and back over one connection, in one piece each way.
    void BM_CabrelonTransferRawSocketPair (benchmark::State& state)
    {
        PeerServer echo ([] (int fd)
        {
            std::vector<unsigned char> bytes (C_imageSize);
            while (readAll (fd, bytes.data(), bytes.size()) && writeAll (fd, bytes.data(), bytes.size())) {}
        });

        if (echo.port() == 0)
        {
            state.SkipWithError ("the peer namespace is missing: run through scripts/netns-run");
            return;
        }

        const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
        const auto address = peerAddress (echo.port());
        const int on = 1;
        setsockopt (fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));

        if (::connect (fd, (const sockaddr*) &address, sizeof (address)) != 0)
        {
            ::close (fd);
            state.SkipWithError ("no connection to the peer");
            return;
        }

        auto image = makeImage();
        std::vector<unsigned char> readBack (C_imageSize);

        for (auto _ : state)
        {
            // Written from a second thread, so that neither side's buffers fill and stall.
            std::thread writer ([&] { writeAll (fd, image.data(), image.size()); });
            const bool whole = readAll (fd, readBack.data(), readBack.size());
            writer.join();

            if (! whole || readBack != image)
            {
                state.SkipWithError ("the image did not come back whole");
                break;
            }
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) C_imageSize * 2);
        ::close (fd);
    }
}

BENCHMARK (BM_CabrelonTransferThroughService)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_CabrelonTransferRawSocketPair)->Unit (benchmark::kMillisecond)->UseRealTime();
