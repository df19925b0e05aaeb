#include "KorvelJuceHeader.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyService.h"
#include "ThirdPartyFuzzRecord.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

// A reply of another maker's device as it comes over TCP, read by the service for an address
// that the input's header chooses (ThirdPartyFuzzRecord.h); the rest of the input is the reply
// the device sends before it closes.
// Whatever the device sends: the service reads no more than the expected reply's length and
// stops at the first end byte; a read reports true exactly when those bytes interpret, hands
// the listeners exactly those bytes, and gives the value they carry.
namespace
{
    // A device on loopback: for each connection, reads the request, sends the scripted reply,
    // and closes.
    class FakeReplyDevice
    {
    public:
        FakeReplyDevice()
        {
            listenFd = ::socket (AF_INET, SOCK_STREAM, 0);
            const int on = 1;
            setsockopt (listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on));
            sockaddr_in where {};
            where.sin_family = AF_INET;
            where.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            xcheck (::bind (listenFd, (sockaddr*) &where, sizeof (where)) == 0 && ::listen (listenFd, 8) == 0);
            socklen_t length = sizeof (where);
            getsockname (listenFd, (sockaddr*) &where, &length);
            port = ntohs (where.sin_port);
            thread = std::thread ([this] { serve(); });
            thread.detach();   // lives as long as the process
        }

        void setReply (std::string bytes)
        {
            const std::lock_guard<std::mutex> guard (lock);
            reply = std::move (bytes);
        }

        int port = 0;

    private:
        void serve()
        {
            for (;;)
            {
                const int fd = ::accept (listenFd, nullptr, nullptr);
                if (fd < 0)
                    continue;

                char buffer[4096];
                pollfd wait { fd, POLLIN, 0 };

                if (::poll (&wait, 1, 2000) > 0)
                    ::recv (fd, buffer, sizeof (buffer), MSG_DONTWAIT);

                std::string bytes;
                {
                    const std::lock_guard<std::mutex> guard (lock);
                    bytes = reply;
                }

                for (size_t sent = 0; sent < bytes.size();)
                {
                    const auto count = ::send (fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                    if (count <= 0)
                        break;
                    sent += (size_t) count;
                }

                ::shutdown (fd, SHUT_WR);
                while (::recv (fd, buffer, sizeof (buffer), MSG_DONTWAIT) > 0) {}
                ::close (fd);
            }
        }

        int listenFd = -1;
        std::mutex lock;
        std::string reply;
        std::thread thread;
    };

    struct RecordingListener : public X3rdPartyDSPServiceListener
    {
        void XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID*, MemoryBlock& data) override
        {
            ++calls;
            last = data;
        }

        int calls = 0;
        MemoryBlock last;
    };

    struct Setup
    {
        Setup()
        {
            X3rdPartyService::C_settings.replyBudgetMs = 3000;
            X3rdPartyService::XgetInstance()->XaddDSPServiceListener (&listener);
        }

        FakeReplyDevice device;
        RecordingListener listener;
    };

    Setup& xsetup()
    {
        static Setup* setup = new Setup();   // kept to the process's end, as the device thread is
        return *setup;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    constexpr size_t C_headerSize = thirdpartyfuzz::C_headerSize;
    if (size < C_headerSize)
        return 0;

    auto& setup = xsetup();

    XDSP3rdPartyParameterID record;
    String typed;
    const size_t textSize = thirdpartyfuzz::xconfigureReplyRecord (record, data, size, typed);
    bool changed = false;
    record.XsetReadRawString ("R", changed);
    record.ipAddress = "127.0.0.1";
    record.port = (unsigned int) setup.device.port;
    record.transport = 0;
    record.keepTCPConnection = false;

    const std::string sent (reinterpret_cast<const char*> (data + C_headerSize + textSize), size - C_headerSize - textSize);
    setup.device.setReply (sent);

    // What the service may take of it: the expected reply's length at most, up to the first
    // end byte.
    MemoryBlock expected;
    int expectedSize = 0;
    bool endExpected = false;
    unsigned char endByte = 0;
    record.XprepareReadReplyBuffer (expected, expectedSize, endExpected, endByte);
    size_t taken = jmin (sent.size(), (size_t) expectedSize);

    if (endExpected)
        for (size_t index = 0; index < taken; ++index)
            if ((unsigned char) sent[index] == endByte)
            {
                taken = index + 1;
                break;
            }

    const MemoryBlock reply (sent.data(), taken);
    int expectedValue = 0x3c3c3c3c;
    const bool interprets = record.XinterpretReadResultString (reply, expectedValue);

    // A fresh client for each input: the device closes every connection after its reply.
    auto& service = *X3rdPartyService::XgetInstance();
    service.XstartClient();
    setup.listener.calls = 0;

    MemoryBlock request;
    record.XprepareReadString (request);
    int value = 0x3c3c3c3c;
    const bool read = service.XsendDSPReadCommand (&record, request, value);

    xcheck (read == interprets);
    xcheck (setup.listener.calls == (read ? 1 : 0));

    if (read)
    {
        xcheck (setup.listener.last == reply);
        xcheck (value == expectedValue);
    }

    return 0;
}
