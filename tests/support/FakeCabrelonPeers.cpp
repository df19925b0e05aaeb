/*
 * Builds and measures Cabrelon frames byte by byte, and runs a fake device that answers them over
 * TCP and UDP on a thread of its own. That thread accepts connections, cuts each byte stream into
 * frames, records every frame and sends what the responder returns; a lock guards the record and
 * the responder, which tests reach from their own threads. The transfer peer supplies a responder
 * that serves an image in segments and gathers what is loaded into it. Throughout, a length value
 * L counts the bytes from index 1 to the one before the end byte, so a frame is L + 2 bytes long.
 */
#include "support/FakeCabrelonPeers.h"
#include "support/FakePeers.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonMessage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korveltest
{
    namespace
    {
        constexpr unsigned char C_start = 0x04;
        constexpr unsigned char C_end = 0x05;
        // The start byte and the 16-bit length: enough to size a normal frame.
        constexpr size_t C_normalHeader = 3;
        // Everything up to and including the 32-bit length at bytes 21 to 24, which an extended
        // frame needs before it can be sized.
        constexpr size_t C_extendedHeader = 25;
        // The fake never takes a frame larger than this.
        constexpr uint64_t C_largestFrame = 64u * 1024u * 1024u;
        // Also bounds how long an idle device takes to notice that it should stop.
        constexpr int C_pollMs = 20;

        void putUInt16 (std::string& bytes, size_t at, uint16_t value)
        {
            bytes[at] = (char) (value >> 8);
            bytes[at + 1] = (char) value;
        }

        void putUInt32 (std::string& bytes, size_t at, uint32_t value)
        {
            for (int index = 0; index < 4; ++index)
                bytes[at + (size_t) index] = (char) (value >> (24 - 8 * index));
        }

        uint32_t byteAt (const std::string& bytes, size_t at)
        {
            return (uint32_t) (unsigned char) bytes[at];
        }

        // The length value L (or E) of the frame that starts the bytes; false while too few
        // bytes are there to know it.
        bool lengthValueOf (const std::string& bytes, uint64_t& length)
        {
            if (bytes.size() < C_normalHeader)
                return false;

            length = (byteAt (bytes, 1) << 8) | byteAt (bytes, 2);

            // 0xFFFF is no length but the mark of an extended frame, whose real length stands
            // further on.
            if (length != 0xFFFF)
                return true;

            if (bytes.size() < C_extendedHeader)
                return false;

            length = (byteAt (bytes, 21) << 24) | (byteAt (bytes, 22) << 16) | (byteAt (bytes, 23) << 8) | byteAt (bytes, 24);
            return true;
        }

        // Lays out the fields both kinds of frame share: port type at 4, source at 5, destination
        // at 11, payload type at 17, result code at 18, payload from 19, and one byte for the end.
        // The start, length, checksum and end bytes stay zero; the caller writes the length and
        // then stamps the frame.
        std::string headerBytes (const CabrelonFrameHeader& header, size_t payloadSize)
        {
            std::string frame (19 + payloadSize + 1, '\0');
            frame[4] = (char) header.portType;
            std::copy (header.source.begin(), header.source.end(), frame.begin() + 5);
            std::copy (header.destination.begin(), header.destination.end(), frame.begin() + 11);
            frame[17] = (char) header.payloadType;
            frame[18] = (char) header.resultCode;
            return frame;
        }

        std::string textOf (const sockaddr_in& address)
        {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop (AF_INET, &address.sin_addr, text, sizeof (text));
            return text;
        }
    }

    //==============================================================================
    void cabrelonStampFrame (std::string& frame)
    {
        // The length must already be in the frame, since it decides where the end byte goes and
        // what is summed. A frame shorter than its length value claims is left untouched.
        uint64_t length = 0;

        if (! lengthValueOf (frame, length) || frame.size() < length + 2)
            return;

        frame[0] = (char) C_start;
        frame[(size_t) length + 1] = (char) C_end;

        unsigned int sum = 0;
        // The checksum is the low byte of the sum of bytes 1 to L without byte 3, where it is
        // itself stored; the start and end bytes stay out. Any later change to a summed byte needs
        // a new stamp.
        for (size_t index = 1; index <= length; ++index)
            if (index != 3)
                sum += byteAt (frame, index);

        frame[3] = (char) (sum & 0xFF);
    }

    std::string cabrelonFrame (const CabrelonFrameHeader& header, const std::string& payload)
    {
        auto frame = headerBytes (header, payload.size());
        // 18 is the count of header bytes from index 1 to 18. With no payload L is 18, the frame
        // 20 bytes and the end byte at index 19. A payload may have at most 65516 bytes, as one
        // more would turn the length into the extended mark.
        putUInt16 (frame, 1, (uint16_t) (18 + payload.size()));
        frame.replace (19, payload.size(), payload);
        cabrelonStampFrame (frame);
        return frame;
    }

    std::string cabrelonExtendedFrame (const CabrelonFrameHeader& header, uint16_t command, const std::string& body)
    {
        auto frame = headerBytes (header, 6 + body.size());
        putUInt16 (frame, 1, 0xFFFF);
        putUInt16 (frame, 19, command);
        // L counts bytes 1 to 24 and the body: a body of 100 bytes gives L = 124 and a frame of
        // 126 bytes. The command sits at 19, where a normal CPU frame has it too, so
        // cabrelonCommandOf() reads both kinds.
        putUInt32 (frame, 21, (uint32_t) (24 + body.size()));
        frame.replace (25, body.size(), body);
        cabrelonStampFrame (frame);
        return frame;
    }

    // The three numbers are big-endian and land at bytes 19, 21 and 23 of the finished frame, with
    // the rest from byte 25; the transfer peer reads its requests at those same places.
    std::string cabrelonCpuPayload (uint16_t command, uint16_t preset, uint16_t number, const std::string& rest)
    {
        std::string payload (6, '\0');
        putUInt16 (payload, 0, command);
        putUInt16 (payload, 2, preset);
        putUInt16 (payload, 4, number);
        return payload + rest;
    }

    std::string cabrelonGainValueFrame (const CabrelonMac& source, unsigned char parameter, int value)
    {
        std::string entry (18, '\0');
        entry.replace (0, 4, "Gain");
        entry[8] = 3;
        entry[9] = (char) 0x80;
        entry[10] = 12;
        entry[11] = 1;
        entry[13] = (char) parameter;
        // The value goes out as a big-endian two's complement number, so -125 becomes FF FF FF 83;
        // the cast makes the shifts work on an unsigned value.
        for (int index = 0; index < 4; ++index)
            entry[(size_t) (14 + index)] = (char) ((uint32_t) value >> (24 - 8 * index));
        const CabrelonMac everybody { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
        return cabrelonFrame ({ 2, source, everybody, 0, 0 }, entry);
    }

    uint16_t cabrelonCommandOf (const std::string& frame)
    {
        // Bytes 19 and 20 must both exist; a shorter frame yields 0, so 0 can also mean that there
        // was no command.
        return frame.size() < 21 ? (uint16_t) 0 : (uint16_t) ((byteAt (frame, 19) << 8) | byteAt (frame, 20));
    }

    CabrelonMac cabrelonSourceOf (const std::string& frame)
    {
        // Stays all zero when the frame is too short to hold a source address.
        CabrelonMac mac {};

        if (frame.size() >= 11)
            std::copy (frame.begin() + 5, frame.begin() + 11, mac.begin());

        return mac;
    }

    std::string cabrelonReceiveFrame (FakeTcpClient& client, int timeoutMs)
    {
        // Reads in stages, because the size is known only from the header: for L = 18 first 3
        // bytes, then the other 17. Each stage has the full time-out to itself, so the whole call
        // can take longer than timeoutMs.
        auto bytes = client.receive (C_normalHeader, timeoutMs);
        uint64_t length = 0;

        while (bytes.size() >= C_normalHeader && ! lengthValueOf (bytes, length))
        {
            const auto more = client.receive (C_extendedHeader - bytes.size(), timeoutMs);

            // Nothing more arrived in time, so the caller gets the partial frame and can tell from
            // its size.
            if (more.empty())
                return bytes;

            bytes += more;
        }

        // The size comparison keeps the subtraction below from wrapping around when the header
        // already holds the whole frame. A length above the limit is not waited for, and only the
        // header bytes are returned.
        if (bytes.size() >= C_normalHeader && length + 2 > bytes.size() && length + 2 <= C_largestFrame)
            bytes += client.receive ((size_t) length + 2 - bytes.size(), timeoutMs);

        return bytes;
    }

    std::string cabrelonFrameFrom (XCabrelonMessage& message, const CabrelonMac& source, unsigned char portType,
                                   const CabrelonMac& destination)
    {
        message.XupdatePortType (static_cast<XCabrelonPortType> (portType));
        message.XupdateSourceDestMacAddress (destination.data());

        // The message itself decides which kind of frame it is, and each kind has its own call to
        // fill in length and checksum. Port type and destination are set before that, so that they
        // are in the buffer when it is copied.
        const bool extended = message.XcalculateMessageLength() == XCabrelonMessage::C_extendedLengthMark;
        const uint64_t length = extended ? message.XupdateExtendedMessageLengthAndCRC() : message.XupdateMessageLengthAndCRC();
        unsigned int size = 0;
        const auto* buffer = message.XgetExtendedMessageBufferAndSize (&size);

        // An empty string tells the caller that the message gave no complete frame; the test also
        // keeps the copy within the buffer.
        if (buffer == nullptr || length == 0 || length + 2 > size)
            return {};

        std::string bytes (reinterpret_cast<const char*> (buffer), (size_t) length + 2);
        // The source address is written into the copy and not into the message. It is part of the
        // sum, so the checksum the message computed no longer fits and the copy is stamped again.
        std::copy (source.begin(), source.end(), bytes.begin() + 5);
        cabrelonStampFrame (bytes);
        return bytes;
    }

    //==============================================================================
    FakeCabrelonDevice::FakeCabrelonDevice (FakeCabrelonDeviceSettings settingsToUse, Responder responderToUse)
        : settings (std::move (settingsToUse)),
          responder (std::move (responderToUse))
    {
        // Started in the body, when all members are constructed, since the loop uses them at once.
        // The constructor then waits until the sockets are open or have failed to open, so that a
        // test can read the ports straight away; after 5 seconds it stops waiting.
        thread = std::thread ([this] { loop(); });

        std::unique_lock<std::mutex> guard (lock);
        started.wait_for (guard, std::chrono::seconds (5), [this] { return startDone; });
    }

    FakeCabrelonDevice::~FakeCabrelonDevice()
    {
        // The loop sees the flag after its current poll or responder call. Only after the join are
        // the descriptors closed, as the thread would otherwise still be using them.
        stopping = true;
        thread.join();

        for (auto& connection : connections)
            ::close (connection.fd);

        if (listenFd >= 0)
            ::close (listenFd);

        if (udpFd >= 0)
            ::close (udpFd);
    }

    bool FakeCabrelonDevice::openSockets()
    {
        int tcpPort = 0;
        // The port really bound comes back in tcpPort, which can differ from the one asked for
        // when the settings leave the choice to the system.
        listenFd = openListener (settings.address, settings.tcpPort, tcpPort);

        if (listenFd < 0)
        {
            // A test that finds the device not open says why: the port another process holds.
            std::fprintf (stderr, "FakeCabrelonDevice: cannot listen on %s:%d over TCP (%s)\n",
                          settings.address.c_str(), settings.tcpPort, std::strerror (errno));
            return false;
        }

        const int on = 1;
        udpFd = ::socket (AF_INET, SOCK_DGRAM, 0);
        // Without this option the system refuses to send datagrams to a broadcast address.
        setsockopt (udpFd, SOL_SOCKET, SO_BROADCAST, &on, sizeof (on));
        auto udpAddress = makeAddress (settings.address, settings.udpPort);

        if (::bind (udpFd, (sockaddr*) &udpAddress, sizeof (udpAddress)) != 0)
        {
            std::fprintf (stderr, "FakeCabrelonDevice: cannot bind %s:%d for datagrams (%s)\n",
                          settings.address.c_str(), settings.udpPort, std::strerror (errno));
            return false;
        }

        // The ports are published only when both sockets are bound; on a failure the destructor
        // closes whatever was opened.
        boundTcpPort = tcpPort;
        boundUdpPort = boundPortOf (udpFd);
        return true;
    }

    void FakeCabrelonDevice::loop()
    {
        // The namespace is entered on this thread and before the sockets are made, because on
        // Linux a thread's network namespace applies to the sockets that it creates itself.
        const bool ready = (! settings.enterNamespace || settings.enterNamespace()) && openSockets();
        open = ready;
        {
            std::lock_guard<std::mutex> guard (lock);
            // Set after a failure as well, so that the constructor returns at once instead of
            // waiting out its 5 seconds.
            startDone = true;
        }
        started.notify_all();

        while (ready && ! stopping)
        {
            // Rebuilt on every pass because connections come and go. Slots 0 and 1 are the
            // listener and the datagram socket, so connection n is at slot n + 2.
            std::vector<pollfd> descriptors { { listenFd, POLLIN, 0 }, { udpFd, POLLIN, 0 } };

            for (auto& connection : connections)
                descriptors.push_back ({ connection.fd, POLLIN, 0 });

            if (::poll (descriptors.data(), descriptors.size(), C_pollMs) <= 0)
                continue;

            if ((descriptors[0].revents & POLLIN) != 0)
                acceptConnection();

            if ((descriptors[1].revents & POLLIN) != 0)
                readDatagram();

            // The connections in the poll are the first ones of the list (accepted ones join
            // at its end).
            for (size_t index = descriptors.size() - 2; index-- > 0;)
            {
                // Any event counts, not just readable data: a hang-up or an error also leads to a
                // read, which then reports that the connection has ended.
                if (descriptors[index + 2].revents == 0 || readConnection (connections[index]))
                    continue;

                ::close (connections[index].fd);
                // The loop runs from the last connection to the first, so erasing one shifts only
                // those already handled and the remaining indexes still match their poll slots.
                connections.erase (connections.begin() + (std::ptrdiff_t) index);
            }
        }
    }

    void FakeCabrelonDevice::acceptConnection()
    {
        sockaddr_in peer {};
        socklen_t size = sizeof (peer);
        const int fd = ::accept (listenFd, (sockaddr*) &peer, &size);

        if (fd < 0)
            return;

        const int on = 1;
        // Sends small replies at once instead of holding them back to be merged with later data.
        setsockopt (fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
        connections.push_back ({ fd, {}, textOf (peer), ntohs (peer.sin_port) });
    }

    // Returns false when the connection is to be closed, which the loop then does. Bytes that do
    // not yet make a frame stay in pending for the next read.
    bool FakeCabrelonDevice::readConnection (Connection& connection)
    {
        char buffer[65536];
        const auto count = ::recv (connection.fd, buffer, sizeof (buffer), MSG_DONTWAIT);

        // A count of 0 means the peer has closed. The excepted errors only mean that there is
        // nothing to read right now, and the connection stays.
        if (count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return false;

        if (count > 0)
            connection.pending.append (buffer, (size_t) count);

        for (;;)
        {
            // A device skips what does not start a frame.
            const auto start = connection.pending.find ((char) C_start);
            // With no start byte at all, find() gives npos and the erase empties the buffer.
            connection.pending.erase (0, start);

            uint64_t length = 0;

            if (connection.pending.empty() || ! lengthValueOf (connection.pending, length))
                return true;

            // Gives up on the connection rather than gathering bytes for a frame of up to 4 GB.
            // The 64-bit length keeps the + 2 from overflowing.
            if (length + 2 > C_largestFrame)
                return false;

            if (connection.pending.size() < length + 2)
                return true;

            // One read may hold several frames or part of one: of 30 pending bytes with L = 18,
            // the first 20 go to the responder and 10 wait for the rest. Checksum and end byte are
            // not examined, so the responder sees the frame just as it was sent.
            Frame frame { connection.pending.substr (0, (size_t) length + 2), true, connection.peerAddress, connection.peerPort };
            connection.pending.erase (0, (size_t) length + 2);

            const auto reply = respond (frame);

            for (auto& bytes : reply.frames)
                if (! sendAll (connection.fd, bytes.data(), bytes.size()))
                    return false;

            // Tested after the sending, so a reply can answer first and then hang up, or hang up
            // without a word.
            if (reply.close)
                return false;
        }
    }

    void FakeCabrelonDevice::readDatagram()
    {
        // Larger than the biggest UDP payload over IPv4, so no datagram is cut short.
        std::string buffer (65536, '\0');
        sockaddr_in source {};
        socklen_t size = sizeof (source);
        const auto count = ::recvfrom (udpFd, buffer.data(), buffer.size(), MSG_DONTWAIT, (sockaddr*) &source, &size);

        if (count <= 0)
            return;

        buffer.resize ((size_t) count);
        // A datagram is taken whole as one frame, without looking for a start byte or a length.
        Frame frame { buffer, false, textOf (source), ntohs (source.sin_port) };
        const auto reply = respond (frame);
        const auto address = reply.address.empty() ? frame.sourceAddress : reply.address;
        // The reply's own port wins, then the one from the settings, then the port the datagram
        // came from. A reply's close flag has no effect here.
        const int port = reply.port != 0 ? reply.port : settings.replyUdpPort != 0 ? settings.replyUdpPort : frame.sourcePort;

        for (auto& bytes : reply.frames)
            sendDatagram (address, port, bytes);
    }

    FakeCabrelonDevice::Reply FakeCabrelonDevice::respond (const Frame& frame)
    {
        // The responder is copied under the lock but called outside it, so it may itself call
        // frames() or setResponder() without a deadlock. The frame is recorded first, which means
        // that waitForFrames() can return before the reply has gone out.
        Responder current;
        {
            std::lock_guard<std::mutex> guard (lock);
            received.push_back (frame);
            current = responder;
        }

        return current ? current (frame) : Reply {};
    }

    std::vector<FakeCabrelonDevice::Frame> FakeCabrelonDevice::frames() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return received;
    }

    // Counts the frames recorded since the last clearFrames(), looking every 5 ms. The count is
    // tested before the time, so a time-out of 0 still succeeds when enough frames are there.
    bool FakeCabrelonDevice::waitForFrames (size_t count, int timeoutMs) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

        while (frames().size() < count)
        {
            if (std::chrono::steady_clock::now() >= end)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        return true;
    }

    void FakeCabrelonDevice::clearFrames()
    {
        std::lock_guard<std::mutex> guard (lock);
        received.clear();
    }

    void FakeCabrelonDevice::setResponder (Responder newResponder)
    {
        std::lock_guard<std::mutex> guard (lock);
        responder = std::move (newResponder);
    }

    bool FakeCabrelonDevice::sendDatagram (const std::string& address, int port, const std::string& bytes)
    {
        auto where = makeAddress (address, port);
        return udpFd >= 0
            && ::sendto (udpFd, bytes.data(), bytes.size(), 0, (sockaddr*) &where, sizeof (where)) == (ssize_t) bytes.size();
    }

    std::string FakeCabrelonDevice::frame (unsigned char portType, unsigned char payloadType, const std::string& payload,
                                           const CabrelonMac& destination, unsigned char resultCode) const
    {
        // The device's own address is the source, so a test names only the destination.
        return cabrelonFrame ({ portType, settings.mac, destination, payloadType, resultCode }, payload);
    }

    //==============================================================================
    struct FakeCabrelonTransferPeer::State
    {
        // The image, segment size and code lists are set once in the constructor and then read
        // without the lock; the lock guards the loaded bytes, the requests and the adjust
        // function, which change while the device runs.
        CabrelonMac mac;
        std::string image;
        uint16_t segmentSize = 0;
        std::vector<uint16_t> readCodes, loadCodes;
        mutable std::mutex lock;
        std::string loaded;
        std::vector<Request> requests;
        Adjust adjust;
    };

    FakeCabrelonTransferPeer::FakeCabrelonTransferPeer (CabrelonMac mac, std::string image, uint16_t segmentSize,
                                                        std::vector<uint16_t> readCodes, std::vector<uint16_t> loadCodes)
        : state (std::make_shared<State>())
    {
        state->mac = mac;
        state->image = std::move (image);
        state->segmentSize = segmentSize;
        state->readCodes = std::move (readCodes);
        state->loadCodes = std::move (loadCodes);
    }

    FakeCabrelonDevice::Responder FakeCabrelonTransferPeer::responder()
    {
        // The responder shares ownership of the state, so it keeps working in a device that
        // outlives this peer, while the peer's getters see what the device's thread has recorded.
        return [shared = state] (const FakeCabrelonDevice::Frame& frame) -> FakeCabrelonDevice::Reply
        {
            const auto& bytes = frame.bytes;

            // CPU requests and whole files (payload types 1 and 3).
            if (! frame.overTcp || bytes.size() < 26 || (byteAt (bytes, 17) != 1 && byteAt (bytes, 17) != 3))
                return {};

            // A request has the layout of cabrelonCpuPayload(): command, preset and number at 19,
            // 21 and 23. The 26 bytes required above are those 25 plus the end byte.
            const auto field = [&] (size_t at) { return (uint16_t) ((byteAt (bytes, at) << 8) | byteAt (bytes, at + 1)); };
            const Request request { field (19), field (21), field (23), bytes.size() };
            const auto has = [] (const std::vector<uint16_t>& codes, uint16_t code)
            { return std::find (codes.begin(), codes.end(), code) != codes.end(); };

            std::string data;

            if (has (shared->readCodes, request.command))
            {
                // Segments count from 0. With 1024-byte segments and an image of 2500 bytes,
                // number 2 starts at 2048 and yields the last 452 bytes; number 3 starts past the
                // end and is answered without data.
                const size_t start = (size_t) request.number * shared->segmentSize;
                if (start < shared->image.size())
                    data = shared->image.substr (start, shared->segmentSize);
            }

            const bool wholeFile = (request.command & 0xFF00) == 0x8200;
            // Commands 0x82xx are answered with the next code, 0x8205 with 0x8206, and with preset
            // and number 0. Others get the top bit set, 0x0012 becoming 0x8012, and their preset
            // and number back.
            const auto replyCode = (uint16_t) (wholeFile ? request.command + 1 : request.command | 0x8000);
            const auto reply = cabrelonFrame ({ 1, shared->mac, cabrelonSourceOf (bytes), 1, 0 },
                                              cabrelonCpuPayload (replyCode, wholeFile ? 0 : request.preset,
                                                                  wholeFile ? 0 : request.number, data));
            Adjust adjust;
            size_t index = 0;
            {
                std::lock_guard<std::mutex> guard (shared->lock);

                // Takes what lies between the 25 leading bytes and the end byte: a 31-byte frame
                // adds 5. Data is appended in order of arrival, whatever its number, so a segment
                // sent twice is there twice.
                if (has (shared->loadCodes, request.command))
                    shared->loaded += bytes.substr (25, bytes.size() - 26);

                index = shared->requests.size();
                shared->requests.push_back (request);
                // Copied so that it can be called after the lock is released and may use the
                // peer's getters.
                adjust = shared->adjust;
            }

            // The adjust function gets the request's position, counted from 0, the request and the
            // prepared reply, and its list is sent in place of that reply. An empty list leaves
            // the request unanswered.
            return { adjust ? adjust (index, bytes, reply) : std::vector<std::string> { reply } };
        };
    }

    void FakeCabrelonTransferPeer::setAdjust (Adjust adjust)
    {
        std::lock_guard<std::mutex> guard (state->lock);
        state->adjust = std::move (adjust);
    }

    std::string FakeCabrelonTransferPeer::loaded() const
    {
        std::lock_guard<std::mutex> guard (state->lock);
        return state->loaded;
    }

    std::vector<FakeCabrelonTransferPeer::Request> FakeCabrelonTransferPeer::requests() const
    {
        std::lock_guard<std::mutex> guard (state->lock);
        return state->requests;
    }

    std::vector<uint16_t> FakeCabrelonTransferPeer::commands() const
    {
        std::vector<uint16_t> codes;

        for (auto& request : requests())
            codes.push_back (request.command);

        return codes;
    }
}
