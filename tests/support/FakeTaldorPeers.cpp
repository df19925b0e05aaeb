/*
 * Plays both ends of the Taldor protocol for tests: a device with three TCP listeners and a UDP
 * receiver, a designer that sends it requests, and a file store that can serve as the device's
 * responder. Bytes from a socket are cut into frames, recorded, then answered by the custom
 * responder, a fixed reply or a built-in reply, in that order. Each TCP connection has its own
 * thread, so the records, connections and responders are shared under one lock, which is released
 * before a responder runs. The device's destructor goes through stop(), which joins those threads
 * before it closes their sockets.
 */
#include "support/FakeTaldorPeers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace korveltest
{
    namespace
    {
        constexpr char C_esc = 0x1B;
        constexpr char C_cr = 0x0D;
        // Upper bound on one wait in the polling loops, so a stop request or an elapsed deadline
        // is noticed about this soon even when no bytes arrive.
        constexpr int C_pollMs = 20;

        // Runs the set-up in the peer namespace or here.
        bool runWhere (bool inPeerNamespace, const std::function<void()>& setUp)
        {
            // A socket stays in the network namespace it was created in, so creating and
            // connecting go through here, while later reads and sends can run on any thread.
            if (inPeerNamespace)
                return PeerNetwork::run (setUp);

            setUp();
            return true;
        }
    }

    //==============================================================================
    std::string TaldorWire::stuff (const std::string& raw)
    {
        // Holds the place of the first code byte, whose value is known only once its block ends;
        // codeAt remembers where to write it.
        std::string out (1, '\0');
        size_t codeAt = 0;
        unsigned code = 1;

        for (unsigned char byte : raw)
        {
            if (byte == 0)
            {
                out[codeAt] = (char) (code ^ 0x0D);
                codeAt = out.size();
                out.push_back ('\0');
                code = 1;
                continue;
            }

            out.push_back ((char) (byte ^ 0x0D));

            // A block holds at most 254 data bytes, because the code has to fit in one byte. Code
            // 255 therefore means that the block was full, with no zero after it.
            if (++code == 255)
            {
                out[codeAt] = (char) (255 ^ 0x0D);
                codeAt = out.size();
                out.push_back ('\0');
                code = 1;
            }
        }

        out[codeAt] = (char) (code ^ 0x0D);
        return out;
    }

    // Reverses stuff(). A block cut off by the end of the input yields the bytes that are there.
    std::string TaldorWire::unstuff (const std::string& stuffed)
    {
        std::string out;
        size_t at = 0;

        while (at < stuffed.size())
        {
            const unsigned code = (unsigned char) stuffed[at++] ^ 0x0D;

            for (unsigned index = 1; index < code && at < stuffed.size(); ++index)
                out.push_back ((char) ((unsigned char) stuffed[at++] ^ 0x0D));

            // The end of a block stands for a zero, except after a full block (255) and after the
            // last one, where the input simply ends. Without the size check every result would
            // gain a trailing zero.
            if (code < 255 && at < stuffed.size())
                out.push_back ('\0');
        }

        return out;
    }

    // Builds ESC, word, blank, optional <id>, segments separated by ';', CR. The blank is written
    // even when nothing follows, because commandOf() and segmentsOf() look for it to find the end
    // of the word. An ID of 0 means that none is written.
    std::string TaldorWire::frame (const std::string& word, const std::vector<Segment>& segments, Kind kind, unsigned messageID)
    {
        std::string out (1, C_esc);
        out += word + " ";

        if (messageID > 0)
            out += "<" + std::to_string (messageID) + ">";

        for (size_t index = 0; index < segments.size(); ++index)
        {
            if (index > 0)
                out += ";";

            out += segments[index].target + ":";

            // The kind decides how a value ends: a number at the next ';' or the CR, a string at
            // its NUL, and stuffed bytes at the CR. A string may therefore contain ';', but a
            // number may not. Stuffed bytes can contain ';' too, so a binary frame can carry just
            // one segment that segmentsOf() reads back.
            if (kind == Kind::numeric)
                out += segments[index].value;
            else if (kind == Kind::string)
                out += segments[index].value + std::string (1, '\0');
            else
                out += stuff (segments[index].value);
        }

        return out + std::string (1, C_cr);
    }

    std::string TaldorWire::commandOf (const std::string& frame)
    {
        if (frame.size() < 3 || frame[0] != C_esc)
            return {};

        const auto blank = frame.find (' ', 1);
        return blank == std::string::npos ? std::string() : frame.substr (1, blank - 1);
    }

    // The kind must be the one the frame was built with, since the frame does not name it. A frame
    // without a closing CR or without the blank gives an empty list; a malformed segment ends the
    // list but keeps those before it.
    std::vector<TaldorWire::Segment> TaldorWire::segmentsOf (const std::string& frame, Kind kind)
    {
        std::vector<Segment> segments;
        const auto blank = frame.find (' ', 1);

        if (frame.empty() || frame.back() != C_cr || blank == std::string::npos)
            return segments;

        size_t at = blank + 1;

        // Skips the message ID. If the '>' is missing, npos + 1 wraps to 0, where the frame's ESC
        // is not a '/', so the loop below finds no segments.
        if (at < frame.size() && frame[at] == '<')
            at = frame.find ('>', at) + 1;

        const size_t end = frame.size() - 1;  // the final CR

        while (at < end && frame[at] == '/')
        {
            // The target ends at the first colon, so a target cannot itself contain one. A colon
            // at or past the closing CR does not count.
            const auto colon = frame.find (':', at);

            if (colon == std::string::npos || colon >= end)
                break;

            Segment segment { frame.substr (at, colon - at), {} };
            at = colon + 1;

            if (kind == Kind::numeric)
            {
                auto stop = frame.find (';', at);
                stop = std::min (stop == std::string::npos ? end : stop, end);
                segment.value = frame.substr (at, stop - at);
                at = stop + 1;
            }
            else if (kind == Kind::string)
            {
                const auto nul = frame.find ('\0', at);
                const auto stop = nul == std::string::npos ? end : std::min (nul, end);
                segment.value = frame.substr (at, stop - at);
                at = stop + 1;

                // The separator comes after the NUL and must be skipped, or the next segment would
                // not start with '/' and the loop would end early.
                if (at < end && frame[at] == ';')
                    ++at;
            }
            else
            {
                segment.value = unstuff (frame.substr (at, end - at));
                at = end;
            }

            segments.push_back (std::move (segment));
        }

        return segments;
    }

    // Returns the first match. A missing target and an empty value both come back as an empty
    // string.
    std::string TaldorWire::valueOf (const std::string& frame, Kind kind, const std::string& target)
    {
        for (const auto& segment : segmentsOf (frame, kind))
            if (segment.target == target)
                return segment.value;

        return {};
    }

    // Returns the complete frames, each with its ESC and CR, and skips bytes between them. An
    // unfinished frame at the end is left out, so a caller reading a stream has to keep those
    // bytes itself.
    std::vector<std::string> TaldorWire::split (const std::string& bytes)
    {
        std::vector<std::string> frames;
        size_t at = 0;

        for (;;)
        {
            const auto start = bytes.find (C_esc, at);

            if (start == std::string::npos)
                break;

            // The search runs from the opening ESC straight to the CR, so an ESC among stuffed
            // bytes (0x16 becomes 0x1B) does not start a new frame.
            const auto end = bytes.find (C_cr, start + 1);

            if (end == std::string::npos)
                break;

            frames.push_back (bytes.substr (start, end - start + 1));
            at = end + 1;
        }

        return frames;
    }

    //==============================================================================
    struct FakeTaldorDevice::Connection
    {
        // Stays open until stop(), even after serve() has ended, so the number cannot pass to
        // another socket while closeConnections() may still use it.
        int fd = -1;
        int localPort = 0;
        std::string peerAddress;
        int peerPort = 0;
        // Cleared by the serving thread when it ends and read by other threads, hence atomic.
        std::atomic<bool> open { true };
    };

    FakeTaldorDevice::FakeTaldorDevice (const FakeTaldorDeviceSettings& settings)
        : config (settings), status (settings.status)
    {
        const int wanted[3] = { config.controlPort, config.updatePort, config.groupPort };

        // The listeners and both UDP ends are created in one run, so they share a namespace. The
        // actual port numbers are stored in ports, which the threads and replies use instead of
        // the requested ones.
        const bool ran = runWhere (config.inPeerNamespace, [&]
        {
            for (int index = 0; index < 3; ++index)
            {
                int bound = 0;
                listenFds[index] = openListener (config.bindAddress, wanted[index], bound);
                ports[index] = bound;
            }

            // The sender is there before the first datagram can be answered.
            udpSender = std::make_unique<FakeUdpSender>();
            udpReceiver = std::make_unique<FakeUdpReceiver> (config.udpPort, config.bindAddress, [this] (const Datagram& datagram)
            {
                // One datagram may carry several frames; each is recorded and answered separately.
                // An incomplete frame is dropped, as nothing is carried over to the next datagram.
                for (auto& bytes : TaldorWire::split (datagram.bytes))
                {
                    TaldorFrame frame { bytes, TaldorWire::commandOf (bytes), ports[3], datagram.sourceAddress, datagram.sourcePort, true };
                    record (frame);
                    answerDatagram (frame);
                }
            });

            ports[3] = udpReceiver->port();
        });

        // True only if all three listeners and the UDP port came up. Listeners that did open still
        // get their thread below, started after ports is filled because acceptLoop() copies from
        // it.
        listening = ran && listenFds[0] >= 0 && listenFds[1] >= 0 && listenFds[2] >= 0 && ports[3] > 0;

        for (int index = 0; index < 3; ++index)
            if (listenFds[index] >= 0)
                threads.emplace_back ([this, index] { acceptLoop (index); });
    }

    FakeTaldorDevice::~FakeTaldorDevice()
    {
        stop();
    }

    // The order matters: the flag ends the loops, the joins wait for the accept threads and
    // through them the serving threads, and only then are the descriptors closed. A second call
    // finds no threads and descriptors of -1, so the destructor may follow an explicit stop().
    void FakeTaldorDevice::stop()
    {
        stopping = true;

        for (auto& thread : threads)
            thread.join();

        threads.clear();

        for (int& fd : listenFds)
            if (fd >= 0)
                ::close (std::exchange (fd, -1));

        for (auto& connection : connections)
            if (connection->fd >= 0)
                ::close (std::exchange (connection->fd, -1));

        // The receiver's callback uses this object, so it goes while the members are still alive.
        // The sender remains, because that callback may send through it.
        udpReceiver.reset();
    }

    void FakeTaldorDevice::acceptLoop (int which)
    {
        // Serving threads belong to this loop and are joined before it returns, so joining the
        // accept threads in stop() covers them as well.
        std::vector<std::thread> servers;

        while (! stopping)
        {
            if (! pollIn (listenFds[which], C_pollMs))
                continue;

            sockaddr_in peer {};
            socklen_t size = sizeof (peer);
            const int fd = ::accept (listenFds[which], (sockaddr*) &peer, &size);

            if (fd < 0)
                continue;

            auto connection = std::make_shared<Connection>();
            connection->fd = fd;
            connection->localPort = ports[which];
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop (AF_INET, &peer.sin_addr, text, sizeof (text));
            connection->peerAddress = text;
            connection->peerPort = ntohs (peer.sin_port);
            {
                // Listed before its thread starts, so once a frame from this connection is
                // recorded, sendOnConnections() can already find the connection.
                std::lock_guard<std::mutex> guard (lock);
                connections.push_back (connection);
            }
            servers.emplace_back ([this, connection] { serve (connection); });
        }

        for (auto& server : servers)
            server.join();
    }

    void FakeTaldorDevice::serve (std::shared_ptr<Connection> connection)
    {
        std::string pending;
        char buffer[65536];

        while (! stopping && connection->open)
        {
            if (! pollIn (connection->fd, C_pollMs))
                continue;

            const auto count = ::recv (connection->fd, buffer, sizeof (buffer), 0);

            if (count <= 0)
                break;

            pending.append (buffer, (size_t) count);
            const auto frames = TaldorWire::split (pending);

            // Keeps only what follows the last CR, which is the start of a frame still arriving.
            // After "ESC Ok CR ESC Ke", for example, "ESC Ke" waits for the next read. With no
            // complete frame, everything is kept.
            if (! frames.empty())
                pending.erase (0, pending.rfind (C_cr) + 1);

            for (const auto& bytes : frames)
            {
                TaldorFrame request { bytes, TaldorWire::commandOf (bytes), connection->localPort,
                                      connection->peerAddress, connection->peerPort, false };
                // Recorded before it is answered, so a client that has the reply will already find
                // its request in count() and frames().
                record (request);
                std::string reply;

                if (answer (request, reply) && ! reply.empty())
                    sendAll (connection->fd, reply.data(), reply.size());
            }
        }

        connection->open = false;
    }

    // Returns true when there is a reply to send. A custom responder that returns true has the
    // last word, and leaving the reply empty then means silence; returning false passes the
    // request on to the rules below.
    bool FakeTaldorDevice::answer (const TaldorFrame& request, std::string& reply)
    {
        Responder custom;
        std::vector<std::pair<std::string, std::string>> fixed;
        {
            // Copies are taken so that the responder runs without the lock. It may then call
            // count() or setReply(), which take the same non-recursive mutex and would otherwise
            // deadlock.
            std::lock_guard<std::mutex> guard (lock);
            custom = responder;
            fixed = fixedReplies;
        }

        if (custom && custom (request, reply))
            return ! reply.empty();

        // A responder that declined may have written to the reply, so it is cleared before the
        // other rules apply.
        reply.clear();

        // Fixed replies and the default Ok do not apply on the update port: apart from the custom
        // responder, only KeepAlive is answered there, and only if the settings ask for it.
        if (request.localPort == updatePort())
        {
            if (request.command == "KeepAlive" && config.answerKeepAliveOnUpdatePort)
                reply = keepAliveReply();

            return ! reply.empty();
        }

        // An empty fixed reply makes the device stay silent for that command.
        for (const auto& entry : fixed)
            if (entry.first == request.command)
                return ! (reply = entry.second).empty();

        if (request.command == "KeepAlive")
            reply = keepAliveReply();
        else if (request.command == "DevInfo")
            reply = deviceInformationReply();
        else
            reply = TaldorWire::frame ("Ok");

        return true;
    }

    void FakeTaldorDevice::record (TaldorFrame frame)
    {
        std::lock_guard<std::mutex> guard (lock);
        received.push_back (std::move (frame));
    }

    void FakeTaldorDevice::setReply (const std::string& command, const std::string& reply)
    {
        std::lock_guard<std::mutex> guard (lock);
        // Inserted at the front, because answer() takes the first match: a later reply for the
        // same command replaces the earlier one in effect.
        fixedReplies.insert (fixedReplies.begin(), { command, reply });
    }

    void FakeTaldorDevice::setResponder (Responder newResponder)
    {
        std::lock_guard<std::mutex> guard (lock);
        responder = std::move (newResponder);
    }

    void FakeTaldorDevice::setDatagramResponder (DatagramResponder newResponder)
    {
        std::lock_guard<std::mutex> guard (lock);
        datagramResponder = std::move (newResponder);
    }

    // The returned function refers to this device, so it must not be used after the device is
    // gone. Requests that are not a UDP test for this device's MAC leave the reply empty, and
    // nothing is sent.
    FakeTaldorDevice::DatagramResponder FakeTaldorDevice::udpTestResponder() const
    {
        return [this] (const TaldorFrame& request, DatagramReply& reply)
        {
            using TaldorWire::Kind;

            if (request.command == "Run" && TaldorWire::valueOf (request.bytes, Kind::string, "/Int/UdpTest") == "1"
                && TaldorWire::valueOf (request.bytes, Kind::string, "/Int/DestMac") == config.mac)
                reply.bytes = udpTestReply (TaldorWire::valueOf (request.bytes, Kind::string, "/Int/SrcMac"));
        };
    }

    void FakeTaldorDevice::answerDatagram (const TaldorFrame& request)
    {
        DatagramResponder custom;
        {
            std::lock_guard<std::mutex> guard (lock);
            custom = datagramResponder;
        }

        if (! custom)
            return;

        // By default the answer goes to the heartbeat destination and not to the datagram's
        // sender. A responder can change the address and port, or leave the bytes empty to send
        // nothing.
        DatagramReply reply { {}, config.heartbeatDestination, config.heartbeatTargetPort };
        custom (request, reply);

        if (! reply.bytes.empty())
            sendDatagram (reply.address, reply.port, reply.bytes);
    }

    std::string FakeTaldorDevice::heartbeatFrame() const
    {
        // The status is loaded when the frame is built, so a change shows in the next heartbeat or
        // KeepAlive reply.
        return TaldorWire::frame ("HeartBeat", { { "/Int/SrcMac", config.mac },
                                                 { "/Int/DestMac", "00-00-00-00-00-00" },
                                                 { "/Sys/CtrlPort", std::to_string (controlPort()) },
                                                 { "/Sys/Status", std::to_string (status.load()) },
                                                 { "/Sys/Ip", config.ip },
                                                 { "/Dev/Model", config.model },
                                                 { "/Sys/Gateway", config.gateway },
                                                 { "/Sys/Subnet", config.subnet },
                                                 { "/Sys/Dhcp", config.dhcp ? "1" : "0" } },
                                  TaldorWire::Kind::string);
    }

    std::string FakeTaldorDevice::keepAliveReply() const
    {
        return TaldorWire::frame ("KeepAlive", { { "/Sys/UpdatePort", std::to_string (updatePort()) },
                                                 { "/Sys/Status", std::to_string (status.load()) } });
    }

    std::string FakeTaldorDevice::deviceInformationReply() const
    {
        return TaldorWire::frame ("DevInfo", { { "/Int/SrcMac", config.mac },
                                               { "/Int/DestMac", "00-00-00-00-00-00" },
                                               { "/Sys/Ip", config.ip },
                                               { "/Sys/Gateway", config.gateway },
                                               { "/Sys/Subnet", config.subnet },
                                               { "/Sys/Dhcp", config.dhcp ? "1" : "0" },
                                               { "/Sys/Mac", config.mac },
                                               { "/Dev/Model", config.model },
                                               { "/Dev/Name", config.name },
                                               { "/Sys/CtrlPort", std::to_string (controlPort()) },
                                               { "/Sys/UpdatePort", std::to_string (updatePort()) },
                                               { "/Sys/Version", config.version } },
                                  TaldorWire::Kind::string);
    }

    std::string FakeTaldorDevice::udpTestReply (const std::string& testerMac) const
    {
        return TaldorWire::frame ("Run", { { "/Int/SrcMac", config.mac },
                                           { "/Int/DestMac", testerMac },
                                           { "/Int/UdpTestResp", "1" } },
                                  TaldorWire::Kind::string);
    }

    bool FakeTaldorDevice::sendHeartbeat()
    {
        return sendDatagram (config.heartbeatDestination, config.heartbeatTargetPort, heartbeatFrame());
    }

    bool FakeTaldorDevice::sendDatagram (const std::string& address, int port, const std::string& bytes)
    {
        return udpSender != nullptr && udpSender->send (address, port, bytes);
    }

    // Sends to each open connection on that local port and returns how many took the bytes.
    // Holding the lock keeps the list stable but also delays recording until the sends are done.
    int FakeTaldorDevice::sendOnConnections (int localPort, const std::string& bytes)
    {
        std::lock_guard<std::mutex> guard (lock);
        int reached = 0;

        for (auto& connection : connections)
            if (connection->localPort == localPort && connection->open && sendAll (connection->fd, bytes.data(), bytes.size()))
                ++reached;

        return reached;
    }

    int FakeTaldorDevice::openUpdateConnections() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return (int) std::count_if (connections.begin(), connections.end(), [this] (const std::shared_ptr<Connection>& connection)
        {
            return connection->localPort == ports[1] && connection->open;
        });
    }

    void FakeTaldorDevice::closeConnections()
    {
        std::lock_guard<std::mutex> guard (lock);

        // Shuts down without closing: each serving thread wakes with an end of stream and ends by
        // itself, and stop() closes the descriptor later. The listeners stay up, so a client can
        // connect again. openUpdateConnections() may count a connection until its thread has
        // noticed.
        for (auto& connection : connections)
            ::shutdown (connection->fd, SHUT_RDWR);
    }

    std::vector<TaldorFrame> FakeTaldorDevice::frames() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return received;
    }

    int FakeTaldorDevice::count (const std::string& command, int localPort) const
    {
        std::lock_guard<std::mutex> guard (lock);
        return (int) std::count_if (received.begin(), received.end(), [&] (const TaldorFrame& frame)
        {
            // A local port of 0 counts the command on every port, datagrams included.
            return frame.command == command && (localPort == 0 || frame.localPort == localPort);
        });
    }

    bool FakeTaldorDevice::waitFor (const std::string& command, int localPort, int times, int timeoutMs) const
    {
        // Counts from the start of the record, not from this call. If two frames have already
        // arrived, waiting for one more needs times = 3.
        return waitUntil ([&] { return count (command, localPort) >= times; }, timeoutMs);
    }

    //==============================================================================
    FakeTaldorDesigner::FakeTaldorDesigner (bool inPeer, int port)
        : inPeerNamespace (inPeer)
    {
        // If the set-up does not run, udp stays null; udpPort() then gives 0 and datagrams() an
        // empty list.
        runWhere (inPeerNamespace, [&] { udp = std::make_unique<FakeUdpReceiver> (port); });
    }

    FakeTaldorDesigner::~FakeTaldorDesigner()
    {
        disconnect();
    }

    // This is the only place where links are dropped. After the device has closed a connection,
    // call it so that the next request() connects anew.
    void FakeTaldorDesigner::disconnect()
    {
        std::lock_guard<std::mutex> guard (lock);

        for (auto& link : links)
            ::close (link.fd);

        links.clear();
    }

    // Reuses one connection per address and port and returns the next complete frame on it.
    // Replies are taken in order of arrival and not matched to the request, so a frame the device
    // pushed earlier comes first. Failure to connect or send, a closed connection and a timeout
    // all give an empty string. The lock is held throughout, so requests run one at a time.
    std::string FakeTaldorDesigner::request (const std::string& address, int port, const std::string& frame, int timeoutMs)
    {
        std::lock_guard<std::mutex> guard (lock);
        auto link = std::find_if (links.begin(), links.end(), [&] (const Link& existing)
        {
            return existing.address == address && existing.port == port;
        });

        if (link == links.end())
        {
            int fd = -1;
            runWhere (inPeerNamespace, [&]
            {
                fd = ::socket (AF_INET, SOCK_STREAM, 0);
                auto where = makeAddress (address, port);

                if (::connect (fd, (sockaddr*) &where, sizeof (where)) != 0)
                {
                    ::close (fd);
                    fd = -1;
                }
            });

            if (fd < 0)
                return {};

            const int on = 1;
            // Turns off Nagle's algorithm, so a small frame goes out without waiting for earlier
            // data to be acknowledged.
            setsockopt (fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
            links.push_back ({ address, port, fd, {} });
            // Adding to the list can invalidate the iterator from the search, so it is taken
            // again.
            link = links.end() - 1;
        }

        if (! sendAll (link->fd, frame.data(), frame.size()))
            return {};

        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        char buffer[65536];

        for (;;)
        {
            // The buffer is checked before the deadline and the socket, so a frame left over from
            // an earlier read is returned at once. Bytes after it stay in pending for the next
            // request.
            const auto start = link->pending.find (C_esc);
            const auto stop = start == std::string::npos ? std::string::npos : link->pending.find (C_cr, start + 1);

            if (stop != std::string::npos)
            {
                auto reply = link->pending.substr (start, stop - start + 1);
                link->pending.erase (0, stop + 1);
                return reply;
            }

            if (std::chrono::steady_clock::now() >= end)
                return {};

            if (! pollIn (link->fd, C_pollMs))
                continue;

            const auto count = ::recv (link->fd, buffer, sizeof (buffer), 0);

            if (count <= 0)
                return {};

            link->pending.append (buffer, (size_t) count);
        }
    }

    bool FakeTaldorDesigner::sendDatagram (const std::string& address, int port, const std::string& bytes)
    {
        bool sent = false;
        runWhere (inPeerNamespace, [&]
        {
            // Created inside the run so that its socket belongs to the chosen namespace; it lives
            // for this one datagram.
            FakeUdpSender sender;
            sent = sender.send (address, port, bytes);
        });
        return sent;
    }

    int FakeTaldorDesigner::udpPort() const
    {
        return udp != nullptr ? udp->port() : 0;
    }

    std::vector<Datagram> FakeTaldorDesigner::datagrams() const
    {
        return udp != nullptr ? udp->datagrams() : std::vector<Datagram>();
    }

    //==============================================================================
    std::string FakeTaldorFileStore::md5 (const std::string& bytes)
    {
        return juce::MD5 (bytes.data(), bytes.size()).toHexString().toStdString();
    }

    FakeTaldorDevice::Responder FakeTaldorFileStore::responder()
    {
        // Captures this store, so the store must outlive the device's use of the function.
        return [this] (const TaldorFrame& request, std::string& reply) { return answer (request, reply); };
    }

    void FakeTaldorFileStore::putFile (const std::string& path, const std::string& bytes)
    {
        std::lock_guard<std::mutex> guard (lock);

        for (auto& entry : files)
            if (entry.first == path)
                return (void) (entry.second = bytes);

        files.emplace_back (path, bytes);
    }

    // Gives an empty string for a missing file as well as for an empty one; hasFile() tells them
    // apart.
    std::string FakeTaldorFileStore::file (const std::string& path) const
    {
        std::lock_guard<std::mutex> guard (lock);

        for (const auto& entry : files)
            if (entry.first == path)
                return entry.second;

        return {};
    }

    bool FakeTaldorFileStore::hasFile (const std::string& path) const
    {
        std::lock_guard<std::mutex> guard (lock);
        return std::any_of (files.begin(), files.end(), [&] (const auto& entry) { return entry.first == path; });
    }

    std::vector<std::string> FakeTaldorFileStore::targets() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return requestTargets;
    }

    // Returns false for commands that are not about files, so the device goes on to its own
    // replies. Errors return true, since they are answers too. Only the first segment is used: its
    // target names the file and, for uploads and downloads, the byte range.
    bool FakeTaldorFileStore::answer (const TaldorFrame& request, std::string& reply)
    {
        using Kind = TaldorWire::Kind;
        const bool ranged = request.command == "UploadFile" || request.command == "DownloadFile";

        if (! ranged && request.command != "GetFileInfo" && request.command != "DeleteFile")
            return false;

        const auto segments = TaldorWire::segmentsOf (request.bytes, ranged ? Kind::binary : Kind::string);

        if (segments.empty())
            return (reply = TaldorWire::frame ("Error", { { "/Int/Error", "1" } })), true;

        const auto& target = segments.front().target;
        {
            // Held only for this line, because file(), putFile() and hasFile() below take the same
            // mutex themselves.
            std::lock_guard<std::mutex> guard (lock);
            requestTargets.push_back (target);
        }

        std::string path = target;
        unsigned long start = 0, end = 0, total = 0;

        if (ranged)
        {
            // The range follows the path as "[start end total]", with end exclusive: "/a[4 10 10]"
            // means path "/a" and the six bytes 4 to 9. Searching from the back allows a '[' in
            // the path. The check start <= end <= total also keeps replace() below within the
            // resized file.
            const auto open = target.rfind ('[');

            if (open == std::string::npos
                || std::sscanf (target.c_str() + open, "[%lu %lu %lu]", &start, &end, &total) != 3 || start > end || end > total)
                return (reply = TaldorWire::frame ("Error", { { "/Int/Error", "2" } })), true;

            path = target.substr (0, open);
        }

        auto bytes = file (path);

        if (request.command == "UploadFile")
        {
            // The file takes its full size with the first part, filled with zeros where nothing
            // has arrived. Uploading "abcd" to [0 4 10] gives those four bytes and six zeros, and
            // [4 10 10] then fills the rest. A value longer than its range is cut.
            bytes.resize (total);
            bytes.replace (start, end - start, segments.front().value.substr (0, end - start));
            putFile (path, bytes);
            reply = TaldorWire::frame ("Ok");
        }
        else if (request.command == "DownloadFile")
        {
            // Keeps substr() within the file. A missing file reads as empty, so any range with an
            // end above 0 gets this error.
            if (end > bytes.size())
                return (reply = TaldorWire::frame ("Error", { { "/Int/Error", "3" } })), true;

            // The reply repeats the target with its range, so the requester can tell which part it
            // holds.
            reply = TaldorWire::frame ("Ok", { { target, bytes.substr (start, end - start) } }, Kind::binary);
        }
        else if (request.command == "GetFileInfo")
        {
            // As a Taldor device answers for a file it does not have: no such file (8).
            if (! hasFile (path))
                return (reply = TaldorWire::frame ("Error", { { "/Int/Error", "8" } })), true;

            reply = TaldorWire::frame ("Ok", { { "/CPU/File/Info/size", std::to_string (bytes.size()) },
                                               { "/CPU/File/Info/hash", md5 (bytes) } }, Kind::string);
        }
        else
        {
            // Deleting a file that is not there also answers Ok.
            std::lock_guard<std::mutex> guard (lock);
            files.erase (std::remove_if (files.begin(), files.end(), [&] (const auto& entry) { return entry.first == path; }),
                         files.end());
            reply = TaldorWire::frame ("Ok");
        }

        return true;
    }
}
