#include "KorvelJuceHeader.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyService.h"
#include "KorvelUtility/XUtility.h"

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
// whose framing and value field the first input bytes choose (the header of the address fuzz
// target third_party_reply):
//   0 string format, 1 start type, 2 custom start byte, 3 end type, 4 custom end byte,
//   5 checksum type, 6 checksum position, 7 checksum length, 8 value format, 9 decimals,
//   10 value position, 11 value length, 12 length N of the typed expected reply,
//   then N bytes of that text, then the reply the device sends before it closes.
// Whatever the device sends: the service reads no more than the expected reply's length and
// stops at the first end byte; a read reports true exactly when those bytes interpret, hands
// the listeners exactly those bytes, and gives the value they carry.
namespace
{
    void xcheck (bool condition)
    {
        if (! condition)
            std::abort();
    }

    int xposition (uint8_t byte)    { return byte == 0 ? -1 : byte % 48; }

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
    constexpr size_t C_headerSize = 13;
    if (size < C_headerSize)
        return 0;

    auto& setup = xsetup();

    XDSP3rdPartyParameterID record;
    bool changed = false;
    record.XsetStringFormat ((Korvel3rdPartyStringFormat) (data[0] % 6), changed);
    record.XsetStartByteType ((Korvel3rdPartyStringStart) (data[1] % 2), changed);
    record.XsetStartBytesCustom (data[2], changed);
    record.XsetEndByteType ((Korvel3rdPartyStringEnd) (data[3] % 5), changed);
    record.XsetEndBytesCustom (data[4], changed);
    record.XsetCheckSumType ((Korvel3rdPartyCheckSumType) (data[5] % 4), changed);
    record.XsetCheckSumPos (xposition (data[6]), 1 + data[7] % 2, changed);
    record.XsetValueFormat ((Korvel3rdPartyValueFormat) (data[8] % 7), changed);
    record.XsetNumOfDecimal (data[9] % 7 - 1, changed);

    const size_t textSize = jmin ((size_t) data[12] % 64, size - C_headerSize);
    const String typed = XUtility::XdecodeUTF8 (data + C_headerSize, (int) textSize);
    record.XsetReadResultRawString (typed, changed);
    record.XsetReadRawString ("R", changed);
    record.XsetReadResultValuePos (xposition (data[10]), data[11] == 0 ? -1 : data[11] % 12, changed);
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
