/*
 * Runs small network peers for tests over real IPv4 sockets: TCP, UDP and HTTP servers, a client,
 * a port that never answers, a service announcer and an adapter, plus a capture of standard error.
 * The servers and the receiver each have a background thread that polls its socket in short steps
 * and looks at an atomic `stopping` flag between them, so a destructor sets the flag, joins and
 * then closes the descriptor. What those threads collect is kept in atomic counters or behind a
 * mutex, and tests read it through copying accessors or `waitUntil`. Socket failures are mostly
 * reported as a false result, a -1 descriptor or a port of 0, not as exceptions.
 */
#include "support/FakePeers.h"

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <iostream>
#include <mutex>
#include <set>
#include <algorithm>

namespace korveltest
{
    // The address must be dotted IPv4 text, because inet_pton does no name lookup. The port is
    // given in host order and converted here, so callers must not convert it themselves.
    sockaddr_in makeAddress (const std::string& address, int port)
    {
        sockaddr_in result {};
        result.sin_family = AF_INET;
        result.sin_port = htons ((uint16_t) port);
        inet_pton (AF_INET, address.c_str(), &result.sin_addr);
        return result;
    }

    // Needed after a bind to port 0, where the kernel picks the number and getsockname is the way
    // to learn it.
    int boundPortOf (int fd)
    {
        sockaddr_in address {};
        socklen_t size = sizeof (address);
        getsockname (fd, (sockaddr*) &address, &size);
        return ntohs (address.sin_port);
    }

    // One send may take just part of the data: with 10 bytes of which 6 are taken, the next round
    // sends the remaining 4 from data + 6. MSG_NOSIGNAL turns a write to a closed connection into
    // an error; without it SIGPIPE would by default end the whole test process. A size of 0 gives
    // true without a send.
    bool sendAll (int fd, const char* data, size_t size)
    {
        while (size > 0)
        {
            const auto sent = ::send (fd, data, size, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            data += sent;
            size -= (size_t) sent;
        }
        return true;
    }

    // A hang-up or socket error also makes poll return above 0, though just POLLIN is asked for,
    // so true means that the next recv or accept has something to report, not that there is data.
    // A time-out and a failed poll both give false.
    bool pollIn (int fd, int timeoutMs)
    {
        pollfd descriptor { fd, POLLIN, 0 };
        return ::poll (&descriptor, 1, timeoutMs) > 0;
    }

    int openListener (const std::string& address, int port, int& boundPort, int backlog)
    {
        const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        // Must come before the bind. It lets a fixed port be taken again while connections of an
        // earlier server on it are still in TIME_WAIT.
        setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on));
        auto where = makeAddress (address, port);

        if (::bind (fd, (sockaddr*) &where, sizeof (where)) != 0 || ::listen (fd, backlog) != 0)
        {
            ::close (fd);
            boundPort = 0;
            return -1;
        }

        boundPort = boundPortOf (fd);
        return fd;
    }

    namespace
    {
        // The longest a polling thread goes without looking at its `stopping` flag while its
        // socket is idle, and so about what an idle server adds to its destructor. A larger value
        // slows down every teardown.
        constexpr int C_pollMs = 50;
    }

    // The condition is tested before the clock, so it runs at least once even with a time-out of
    // 0. It may run many times and therefore must bear being repeated. The steady clock keeps the
    // limit unaffected by changes to the system time.
    bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

        while (! condition())
        {
            // One last test after the deadline, so that a change made during the final sleep still
            // counts.
            if (std::chrono::steady_clock::now() >= end)
                return condition();

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        return true;
    }

    namespace
    {
        // The ports handed out come from below the kernel's ephemeral range (32768 and up), so a
        // client socket of this or another test can never be given a port that a test has picked
        // for a server it has not bound yet. Each process starts at its own place in the range and
        // never hands out one port twice (until the range is used up), so several ports picked in
        // a row are distinct even though each probing socket is closed at once.
        constexpr int C_firstPickedPort = 20000;
        // Gives ports 20000 to 31999. With this first port the count must stay at or below 12768,
        // or the range would reach 32768.
        constexpr int C_pickedPortCount = 12000;

        int pickFreePort (int type, const char* address)
        {
            static std::mutex lock;
            static std::set<int> handedOut;
            // The multiplication wraps at 32 bits and scatters neighbouring process ids, so test
            // processes started together begin far apart: id 1 gives 11761 (port 31761), id 2
            // gives 226 (port 20226). It is worked out once, on the first call.
            static int next = (int) ((unsigned int) getpid() * 2654435761u % (unsigned int) C_pickedPortCount);

            const std::lock_guard<std::mutex> guard (lock);

            for (int tries = 0; tries < C_pickedPortCount; ++tries)
            {
                const int port = C_firstPickedPort + next;
                next = (next + 1) % C_pickedPortCount;

                // The set holds bare numbers for both socket types, so a port given out for TCP is
                // not given out for UDP either.
                if (handedOut.count (port) != 0)
                    continue;

                // No SO_REUSEADDR: a port with a connection still in TIME_WAIT is not free for a
                // server that binds without it either.
                const int fd = ::socket (AF_INET, type, 0);
                auto where = makeAddress (address, port);
                const bool bound = fd >= 0 && ::bind (fd, (sockaddr*) &where, sizeof (where)) == 0;
                if (fd >= 0)
                    ::close (fd);

                if (bound)
                {
                    handedOut.insert (port);
                    return port;
                }
            }

            // Reached when a full round found nothing. Forgetting the earlier picks lets a later
            // call use them again; this call still fails, with 0.
            handedOut.clear();
            return 0;
        }
    }

    int pickFreeTcpPort (const char* address)
    {
        return pickFreePort (SOCK_STREAM, address);
    }

    int pickFreeUdpPort()
    {
        // Probing the wildcard address fails if a socket holds the port on any local address,
        // which makes the result usable on all of them.
        return pickFreePort (SOCK_DGRAM, "0.0.0.0");
    }

    //==============================================================================
    LogCapture::LogCapture()
    {
        // Text buffered before the capture began belongs to the real standard error, so it is
        // flushed before descriptor 2 changes its target.
        std::fflush (stderr);
        std::cerr.flush();
        char path[] = "/tmp/palvet-log-XXXXXX";
        captureFd = mkstemp (path);
        // The file lives on through its descriptor once its name is gone, so nothing stays behind
        // in /tmp even when the test process crashes.
        unlink (path);
        savedFd = dup (2);
        // Replacing descriptor 2 itself catches whatever is written to it, by the C library, by
        // C++ streams or by a direct write. `savedFd` keeps the real target for the destructor.
        dup2 (captureFd, 2);
    }

    LogCapture::~LogCapture()
    {
        std::fflush (stderr);
        std::cerr.flush();
        // The text has to be read while `captureFd` is open, and written out after descriptor 2 is
        // restored; the other way round it would land in the capture file again.
        const auto captured = text();
        dup2 (savedFd, 2);
        ::close (savedFd);
        ::close (captureFd);
        [[maybe_unused]] auto written = ::write (2, captured.data(), captured.size());
    }

    // Descriptor 2 and `captureFd` are duplicates that share one file offset. pread reads from
    // position 0 without moving that offset, so later log output still goes to the end; a seek and
    // a plain read could make it overwrite earlier text. The result is cut to the bytes really
    // read, and is empty if the read fails.
    std::string LogCapture::text() const
    {
        std::fflush (stderr);
        struct stat status {};
        fstat (captureFd, &status);
        std::string result ((size_t) status.st_size, '\0');
        const auto count = pread (captureFd, result.data(), result.size(), 0);
        result.resize (count > 0 ? (size_t) count : 0);
        return result;
    }

    // The search moves on by one character after a hit, so overlapping matches count: "aa" is
    // found twice in "aaa". Each call reads the whole capture again.
    int LogCapture::count (const std::string& needle) const
    {
        const auto all = text();
        int found = 0;

        for (auto position = all.find (needle); position != std::string::npos; position = all.find (needle, position + 1))
            ++found;

        return found;
    }

    bool LogCapture::waitFor (const std::string& needle, int times, int timeoutMs) const
    {
        return waitUntil ([&] { return count (needle) >= times; }, timeoutMs);
    }

    //==============================================================================
    FakeTcpServer::FakeTcpServer (Responder responderToUse, const std::string& address, int port, bool closeAtAccept,
                                  const std::string& greetingToSend, int greetAfterMs)
        : responder (std::move (responderToUse)),
          boundAddress (address),
          closeOnAccept (closeAtAccept),
          greeting (greetingToSend),
          greetingAfterMs (closeAtAccept ? 0 : greetAfterMs)
    {
        // Listening starts before the thread does, so `boundPort` is final when the constructor
        // returns and a client may connect at once, waiting in the backlog until it is accepted.
        // If the listener fails, `acceptLoop` ends immediately, but the thread still exists and
        // can be joined.
        listenFd = openListener (address, port, boundPort);
        acceptThread = std::thread ([this] { acceptLoop(); });
    }

    // The shutdown wakes workers that wait for data but leaves the descriptors open, since each
    // worker closes its own. The lock must be released before the joins, because a worker takes it
    // on its way out. The accept thread is joined first: it is the one that adds to `workers`, so
    // after that the vector no longer changes.
    FakeTcpServer::~FakeTcpServer()
    {
        stopping = true;
        {
            std::lock_guard<std::mutex> guard (lock);
            for (int fd : openFds)
                ::shutdown (fd, SHUT_RDWR);
        }

        acceptThread.join();

        for (auto& worker : workers)
            worker.join();

        if (listenFd >= 0)
            ::close (listenFd);
    }

    void FakeTcpServer::acceptLoop()
    {
        while (! stopping && listenFd >= 0)
        {
            if (! pollIn (listenFd, C_pollMs))
                continue;

            // Held to the end of this round, so `hasTakenEveryConnection` cannot look between the
            // accept and the counting, closing or registering of the connection. It is taken
            // before `lock` below; code that needs both must keep that order.
            const std::lock_guard<std::mutex> taking (acceptLock);
            const int fd = ::accept (listenFd, nullptr, nullptr);

            if (fd < 0)
                continue;

            // Uses the count before this connection is added. With `greetEvery` at 3, the 1st, 4th
            // and 7th connections (counts 0, 3 and 6) are greeted. The count runs from the
            // server's start, not from the call that set the interval.
            const bool greets = ! greeting.empty() && accepted % greetEvery == 0;
            ++accepted;
            const int on = 1;
            // Sends small writes at once instead of holding them until earlier data is
            // acknowledged, which would blur the gaps between a reply and what follows it.
            setsockopt (fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));

            if (greets && greetingAfterMs <= 0 && sendAll (fd, greeting.data(), greeting.size()))
                ++greeted;

            // The constructor sets the greeting delay to 0 in this mode, so a greeting that is due
            // has already gone out above.
            if (closeOnAccept)
            {
                ::close (fd);
                ++closedHere;
                continue;
            }

            std::lock_guard<std::mutex> guard (lock);
            openFds.push_back (fd);
            // Finished threads stay in `workers` until the destructor joins them.
            workers.emplace_back ([this, fd, greets] { serve (fd, greets && greetingAfterMs > 0); });
        }
    }

    void FakeTcpServer::serve (int fd, bool greetLate)
    {
        char buffer[65536];
        bool closing = false;

        if (greetLate)
        {
            // What the peer sends meanwhile waits in the socket buffer. The sleep is not cut short
            // by `stopping`, so the destructor waits it out.
            std::this_thread::sleep_for (std::chrono::milliseconds (greetingAfterMs));

            if (sendAll (fd, greeting.data(), greeting.size()))
                ++greeted;
        }

        while (! stopping)
        {
            if (! pollIn (fd, C_pollMs))
                continue;

            const auto count = ::recv (fd, buffer, sizeof (buffer), 0);

            if (count <= 0)
            {
                // The destructor's shutdown also ends recv with 0, and that must not be counted as
                // a close by the client.
                if (! stopping)
                    ++peerCloses;
                break;
            }

            const std::string chunk (buffer, (size_t) count);
            {
                // The bytes are stored before the responder runs, so a test that has seen the
                // answer also finds the request in `received`. The lock ends with this block,
                // which lets a responder call the server's locking accessors without a deadlock.
                std::lock_guard<std::mutex> guard (lock);
                receivedBytes += chunk;
            }

            // A chunk is whatever one recv returned; TCP keeps no message borders, so a message
            // may arrive split or joined to the next. Workers of different connections can be in
            // the responder at the same time, so state it shares needs its own protection. Without
            // a responder nothing is sent back.
            const auto reply = responder ? responder (chunk) : Reply {};

            if (! reply.bytes.empty() && sendAll (fd, reply.bytes.data(), reply.bytes.size()))
                ++answered;

            if (! reply.then.empty())
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (reply.thenAfterMs));
                sendAll (fd, reply.then.data(), reply.then.size());
            }

            if (reply.close)
            {
                closing = true;
                break;
            }

            ++handled;
        }

        // Removing the descriptor and closing it under one lock keeps the other methods from using
        // a number that the system may already have given to another socket.
        std::lock_guard<std::mutex> guard (lock);
        openFds.erase (std::remove (openFds.begin(), openFds.end(), fd), openFds.end());
        ::close (fd);

        if (closing)
        {
            // `handled` goes up last and after the close, so a test that waits for it also sees
            // the close counted.
            ++closedHere;
            ++handled;
        }
    }

    bool FakeTcpServer::hasTakenEveryConnection() const
    {
        const std::lock_guard<std::mutex> taking (acceptLock);
        // A connection that the accept thread has noticed but not yet accepted is still in the
        // queue, so the listener is readable and the answer is false.
        return listenFd < 0 || ! pollIn (listenFd, 0);
    }

    int FakeTcpServer::openCount() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return (int) openFds.size();
    }

    std::string FakeTcpServer::received() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return receivedBytes;
    }

    void FakeTcpServer::sendToAll (const std::string& bytes)
    {
        std::lock_guard<std::mutex> guard (lock);
        for (int fd : openFds)
            sendAll (fd, bytes.data(), bytes.size());
    }

    // Shuts down without closing: each worker then reads the end of its connection, removes the
    // descriptor and closes it. `openCount` therefore falls a little later, and `closedCount` does
    // not rise.
    void FakeTcpServer::closeAll()
    {
        std::lock_guard<std::mutex> guard (lock);
        for (int fd : openFds)
            ::shutdown (fd, SHUT_RDWR);
    }

    bool FakeTcpServer::waitForPeerClose (int timeoutMs)
    {
        // The count covers the server's whole life, so an earlier close satisfies the wait at
        // once.
        return waitUntil ([this] { return peerCloses > 0; }, timeoutMs);
    }

    //==============================================================================
    FakeUnansweredPort::FakeUnansweredPort (int port, const std::string& address)
    {
        int bound = 0;
        // With a backlog of 0, Linux still queues one completed connection, and the filler below
        // takes that place. The kernel finishes its handshake without any accept call.
        listenFd = openListener (address, port, bound, 0);

        if (listenFd < 0)
            return;

        // The one place of the queue: connected by the kernel, never accepted.
        fillerFd = ::socket (AF_INET, SOCK_STREAM, 0);
        // Uses the port really bound, so a requested port of 0 works too.
        auto where = makeAddress (address, bound);

        if (::connect (fillerFd, (sockaddr*) &where, sizeof (where)) != 0)
        {
            ::close (fillerFd);
            // Makes `isListening` false, since without the filler the next client would be
            // connected.
            fillerFd = -1;
        }
    }

    FakeUnansweredPort::~FakeUnansweredPort()
    {
        if (fillerFd >= 0)
            ::close (fillerFd);

        if (listenFd >= 0)
            ::close (listenFd);
    }

    //==============================================================================
    FakeTcpClient::FakeTcpClient (const std::string& address, int port)
    {
        fd = ::socket (AF_INET, SOCK_STREAM, 0);
        auto where = makeAddress (address, port);
        // A failed connect shows up just in this flag. The flag tells how the connect went and
        // does not follow a later close by the server.
        connected = ::connect (fd, (sockaddr*) &where, sizeof (where)) == 0;
        const int on = 1;
        setsockopt (fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
    }

    FakeTcpClient::~FakeTcpClient()
    {
        close();
    }

    void FakeTcpClient::close()
    {
        if (fd >= 0)
            ::close (fd);
        // Makes a second close harmless, as when the destructor follows an explicit call; closing
        // the old number again could hit an unrelated descriptor that has since been given it.
        fd = -1;
        connected = false;
    }

    bool FakeTcpClient::send (const std::string& bytes)
    {
        return fd >= 0 && sendAll (fd, bytes.data(), bytes.size());
    }

    // Returns all that is pending, which can be more than asked for: a request for 4 bytes gives
    // 10 if 10 have arrived. Data kept by `waitForClose` comes first and counts towards the
    // minimum. A time-out or a close gives a shorter, perhaps empty, string, with nothing to tell
    // the two apart.
    std::string FakeTcpClient::receive (size_t atLeast, int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        char buffer[65536];

        while (fd >= 0 && pending.size() < atLeast && std::chrono::steady_clock::now() < end)
        {
            if (! pollIn (fd, 10))
                continue;

            const auto count = ::recv (fd, buffer, sizeof (buffer), 0);
            if (count <= 0)
                break;
            pending.append (buffer, (size_t) count);
        }

        std::string result;
        result.swap (pending);
        return result;
    }

    bool FakeTcpClient::waitForClose (int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        char buffer[65536];

        while (fd >= 0 && std::chrono::steady_clock::now() < end)
        {
            if (! pollIn (fd, 10))
                continue;

            const auto count = ::recv (fd, buffer, sizeof (buffer), 0);
            // A reset counts as a close as well. If `receive` has already met the end of the
            // stream, recv reports it again here.
            if (count <= 0)
                return true;
            pending.append (buffer, (size_t) count);
        }

        return false;
    }

    //==============================================================================
    FakeUdpReceiver::FakeUdpReceiver (int port, const std::string& address, Callback callback)
        : onDatagram (std::move (callback))
    {
        fd = ::socket (AF_INET, SOCK_DGRAM, 0);
        const int on = 1;
        // Must be set before the bind, and each socket sharing the port needs it. On Linux a
        // broadcast then reaches all of them, while a unicast datagram goes to just one.
        setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on));
        setsockopt (fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof (on));
        // Asks the kernel to attach the arrival interface to each datagram; `loop` reads it from
        // the control data.
        setsockopt (fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof (on));
        auto where = makeAddress (address, port);
        ::bind (fd, (sockaddr*) &where, sizeof (where));
        boundPort = boundPortOf (fd);
        thread = std::thread ([this] { loop(); });
    }

    FakeUdpReceiver::~FakeUdpReceiver()
    {
        stopping = true;
        // The join comes before the close, so the loop cannot poll a descriptor number that has
        // been reused.
        thread.join();
        ::close (fd);
    }

    void FakeUdpReceiver::loop()
    {
        // Larger than the biggest UDP payload over IPv4 (65507 bytes), so no datagram is cut off.
        char buffer[70000];
        char control[256];

        while (! stopping)
        {
            if (! pollIn (fd, C_pollMs))
                continue;

            sockaddr_in source {};
            iovec vector { buffer, sizeof (buffer) };
            // Built anew in each round because recvmsg overwrites the name and control lengths
            // with what it used; kept from the last round, they could be too small for the next
            // datagram.
            msghdr header {};
            header.msg_name = &source;
            header.msg_namelen = sizeof (source);
            header.msg_iov = &vector;
            header.msg_iovlen = 1;
            header.msg_control = control;
            header.msg_controllen = sizeof (control);

            const auto count = ::recvmsg (fd, &header, 0);

            // Unlike on a TCP socket, 0 is valid here: it is an empty datagram, and it is
            // recorded.
            if (count < 0)
                continue;

            Datagram datagram;
            datagram.bytes.assign (buffer, (size_t) count);
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop (AF_INET, &source.sin_addr, text, sizeof (text));
            datagram.sourceAddress = text;
            datagram.sourcePort = ntohs (source.sin_port);

            for (auto* message = CMSG_FIRSTHDR (&header); message != nullptr; message = CMSG_NXTHDR (&header, message))
            {
                if (message->cmsg_level == IPPROTO_IP && message->cmsg_type == IP_PKTINFO)
                {
                    in_pktinfo info {};
                    // Copied out because the control data need not be aligned for the structure.
                    memcpy (&info, CMSG_DATA (message), sizeof (info));
                    char name[IF_NAMESIZE] = {};
                    if (if_indextoname ((unsigned int) info.ipi_ifindex, name) != nullptr)
                        datagram.interfaceName = name;
                }
            }

            // Runs before the datagram is recorded and outside the lock. The callback may thus
            // call `datagrams` or `count`, and once a test sees the datagram counted, its callback
            // has finished. No further datagram is read meanwhile.
            if (onDatagram)
                onDatagram (datagram);

            std::lock_guard<std::mutex> guard (lock);
            received.push_back (std::move (datagram));
        }
    }

    std::vector<Datagram> FakeUdpReceiver::datagrams() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return received;
    }

    int FakeUdpReceiver::count() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return (int) received.size();
    }

    bool FakeUdpReceiver::waitForCount (int wanted, int timeoutMs) const
    {
        return waitUntil ([&] { return count() >= wanted; }, timeoutMs);
    }

    void FakeUdpReceiver::clear()
    {
        std::lock_guard<std::mutex> guard (lock);
        received.clear();
    }

    //==============================================================================
    FakeUdpSender::FakeUdpSender (int localPort, bool reuse, const std::string& localAddress)
    {
        fd = ::socket (AF_INET, SOCK_DGRAM, 0);
        const int on = 1;
        // Without this option the system refuses a send to a broadcast address.
        setsockopt (fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof (on));
        if (reuse)
            setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on));
        // The address bound here is the one receivers see as the source.
        auto where = makeAddress (localAddress, localPort);
        ::bind (fd, (sockaddr*) &where, sizeof (where));
        boundPort = boundPortOf (fd);
    }

    FakeUdpSender::~FakeUdpSender()
    {
        ::close (fd);
    }

    // A datagram goes out whole or not at all. True means the system took it, not that it arrived.
    bool FakeUdpSender::send (const std::string& address, int port, const void* data, size_t size)
    {
        auto where = makeAddress (address, port);
        return ::sendto (fd, data, size, 0, (sockaddr*) &where, sizeof (where)) == (ssize_t) size;
    }

    bool FakeUdpSender::send (const std::string& address, int port, const std::string& bytes)
    {
        return send (address, port, bytes.data(), bytes.size());
    }

    //==============================================================================
    FakeHttpServer::FakeHttpServer (Handler handlerToUse, const std::string& address, int port)
        : handler (std::move (handlerToUse)),
          boundAddress (address)
    {
        listenFd = openListener (address, port, boundPort);
        thread = std::thread ([this] { loop(); });
    }

    FakeHttpServer::~FakeHttpServer()
    {
        stopping = true;
        thread.join();
        if (listenFd >= 0)
            ::close (listenFd);
    }

    std::string FakeHttpServer::baseUrl() const
    {
        return "http://" + boundAddress + ":" + std::to_string (boundPort);
    }

    std::vector<FakeHttpServer::Request> FakeHttpServer::requests() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return seen;
    }

    void FakeHttpServer::loop()
    {
        while (! stopping && listenFd >= 0)
        {
            if (! pollIn (listenFd, C_pollMs))
                continue;

            const int fd = ::accept (listenFd, nullptr, nullptr);

            // Served on this same thread, so a second client waits in the backlog until the first
            // is done, and the destructor waits for the request in progress.
            if (fd >= 0)
                serve (fd);
        }
    }

    // Reads one request, records it, asks the handler and writes the reply. The sending side is
    // then shut down, which marks the end of a body without a Content-Length, and the client's
    // remaining input is drained before the close, because closing with unread data can reset the
    // connection and lose the reply.
    void FakeHttpServer::serve (int fd)
    {
        std::string data;
        char buffer[8192];
        size_t headerEnd = std::string::npos;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);

        // The head, then as much body as its Content-Length names.
        size_t wanted = 0;

        while (std::chrono::steady_clock::now() < deadline && data.size() < 1000000)
        {
            // The 4 is the blank-line separator. With the head ending at 60 and a Content-Length
            // of 5, the request is complete at 69 bytes.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + wanted)
                break;

            if (! pollIn (fd, C_pollMs))
                continue;

            const auto count = ::recv (fd, buffer, sizeof (buffer), 0);
            if (count <= 0)
                break;

            data.append (buffer, (size_t) count);

            // Searches all the data so far, because the separator may be split between two reads.
            if (headerEnd == std::string::npos && (headerEnd = data.find ("\r\n\r\n")) != std::string::npos)
            {
                std::string lower = data.substr (0, headerEnd);
                // Header names are case-insensitive, so the search runs on a lower-case copy. The
                // 15 below is the length of "content-length:"; without that field `wanted` stays 0
                // and the request ends with its head.
                for (auto& c : lower)
                    c = (char) std::tolower ((unsigned char) c);
                const auto field = lower.find ("content-length:");
                if (field != std::string::npos)
                    wanted = (size_t) std::stoul (lower.substr (field + 15));
            }
        }

        Request request;

        // If the head never became complete, the request stays blank but is still recorded and
        // given to the handler.
        if (headerEnd != std::string::npos)
        {
            const auto lineEnd = data.find ("\r\n");
            const auto requestLine = data.substr (0, lineEnd);
            const auto firstSpace = requestLine.find (' ');
            const auto secondSpace = requestLine.find (' ', firstSpace + 1);
            request.method = requestLine.substr (0, firstSpace);
            // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so this takes 2 characters from
            // position 4: "/a".
            request.target = requestLine.substr (firstSpace + 1, secondSpace - firstSpace - 1);
            request.headers = data.substr (lineEnd + 2, headerEnd - lineEnd - 2);
            request.body = data.substr (headerEnd + 4);
        }

        {
            std::lock_guard<std::mutex> guard (lock);
            // Recorded before the reply is made, so a client that has its answer can count on
            // finding the request in `requests`. The handler runs outside the lock and may call
            // that method itself.
            seen.push_back (request);
        }

        const auto response = handler (request);
        std::string head = "HTTP/1.1 " + std::to_string (response.status) + " Fake\r\n"
                           "Content-Type: " + response.contentType + "\r\n"
                           "Connection: close\r\n";
        if (response.withContentLength)
            head += "Content-Length: " + std::to_string (response.body.size()) + "\r\n";
        head += "\r\n";

        if (response.trickleGapMs <= 0)
        {
            const auto all = head + response.body;
            sendAll (fd, all.data(), all.size());
        }
        else if (sendAll (fd, head.data(), head.size()))
        {
            // At least 1, since a step of 0 would keep the loop below from ever advancing.
            const auto piece = (size_t) std::max (1, response.trickleBytes);

            // A body of 10 with pieces of 4 goes out as 4, 4 and 2, with a gap before each. The
            // check of `stopping` lets the destructor end a long trickle after the current gap.
            for (size_t sent = 0; sent < response.body.size() && ! stopping; sent += piece)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (response.trickleGapMs));

                if (! sendAll (fd, response.body.data() + sent, std::min (piece, response.body.size() - sent)))
                    break;
            }
        }

        ::shutdown (fd, SHUT_WR);

        // Let the client read everything before the socket goes.
        while (pollIn (fd, 500) && ::recv (fd, buffer, sizeof (buffer), 0) > 0) {}
        ::close (fd);
    }

    //==============================================================================
    FakeServiceAnnouncer::FakeServiceAnnouncer (const std::string& serviceType, const std::string& description,
                                                const std::string& announcedAddress, int port, int interval,
                                                const std::string& destinationAddress)
        : sender (0, false, announcedAddress),
          destination (destinationAddress),
          discoveryPort (port),
          intervalMs (interval)
    {
        XmlElement element { String (serviceType) };
        // The message is built once, so the random id stays the same for this announcer's whole
        // life.
        element.setAttribute ("id", Uuid().toString());
        element.setAttribute ("name", String (description));
        element.setAttribute ("address", String (announcedAddress));
        // The port advertised inside the message is fixed and has nothing to do with
        // `discoveryPort`, which is where the datagrams are sent.
        element.setAttribute ("port", 8000);
        message = element.toString (XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();

        thread = std::thread ([this]
        {
            std::unique_lock<std::mutex> guard (lock);

            while (! stopping)
            {
                sender.send (destination, discoveryPort, message);
                // The first announcement goes out at once, and the wait comes after it. Waiting
                // releases the lock, and the predicate both ignores spurious wake-ups and ends the
                // wait early when the destructor asks.
                wake.wait_for (guard, std::chrono::milliseconds (intervalMs), [this] { return stopping.load(); });
            }
        });
    }

    FakeServiceAnnouncer::~FakeServiceAnnouncer()
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            // Set under the lock although it is atomic: otherwise it could change between the
            // thread's check and its wait, the notification would be lost, and the join would last
            // a whole interval.
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    //==============================================================================
    namespace
    {
        // A discovery is the digits 0 to 9 repeated four times, so the byte at index 37 must be
        // '7'.
        bool isDiscovery (const std::string& bytes)
        {
            if (bytes.size() != 40)
                return false;

            for (size_t index = 0; index < bytes.size(); ++index)
                if (bytes[index] != (char) ('0' + index % 10))
                    return false;

            return true;
        }
    }

    FakeIP232Adapter::FakeIP232Adapter (int portToUse, std::vector<unsigned char> replyToSend, TakeConfiguration takeConfiguration)
        : port (portToUse),
          reply (std::move (replyToSend)),
          take (std::move (takeConfiguration)),
          receiver (portToUse, "0.0.0.0", [this] (const Datagram& datagram)
          {
              // Runs on the receiver's thread. `receiver` is the last member declared, so the
              // reply, `take` and the sender exist before that thread starts and outlive it. The
              // lock covers the reply while it is sent or replaced. An empty result from `take`
              // keeps the former reply, and a datagram that is not 40 bytes long, such as a
              // shorter reply coming back by broadcast, changes nothing here.
              std::lock_guard<std::mutex> guard (replyLock);
              if (isDiscovery (datagram.bytes))
              {
                  if (answering)
                      sender.send ("255.255.255.255", port, reply.data(), reply.size());
              }
              else if (take && datagram.bytes.size() == 40)
                  if (auto taken = take (datagram.bytes); ! taken.empty())
                      reply = std::move (taken);
          })
    {
    }

    // Counts from the receiver's record, so discoveries that arrived while answering was off are
    // included.
    int FakeIP232Adapter::discoveryCount() const
    {
        int found = 0;
        for (auto& datagram : receiver.datagrams())
            found += isDiscovery (datagram.bytes) ? 1 : 0;
        return found;
    }

    // Datagrams of other lengths are left out; they can still be seen through `datagrams`.
    std::vector<std::string> FakeIP232Adapter::configurations() const
    {
        std::vector<std::string> found;
        for (auto& datagram : receiver.datagrams())
            if (datagram.bytes.size() == 40 && ! isDiscovery (datagram.bytes))
                found.push_back (datagram.bytes);
        return found;
    }
}
