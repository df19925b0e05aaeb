#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XUtility.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace
{
    // The framework keeps its record of running threads in a static that is built by the first
    // thread to start, and destroyed before every static built earlier. A network thread that
    // starts or ends while the statics of a program that ended through std::exit are destroyed
    // (a server stopped by a singleton's destructor, a thread that a loaded machine scheduled
    // late) then reads a freed record. Built here, before main, it outlives all of them.
    const bool C_threadRecordBuiltFirst = (Thread::getCurrentThread(), true);

    // 1 ready, 0 time-out, -1 failure.
    int xwait (int handle, short events, int waitMs)
    {
        if (handle < 0)
            return -1;

        pollfd descriptor { handle, events, 0 };
        int result = 0;

        do
            result = ::poll (&descriptor, 1, waitMs);
        while (result < 0 && errno == EINTR);

        if (result < 0 || (descriptor.revents & POLLNVAL) != 0)
            return -1;

        // An error or hang-up is "ready": the next read or write reports it.
        return result > 0 ? 1 : 0;
    }

    // A wait of stopped work (XStopToken) for the socket ends at the stop: it waits in steps this
    // long and looks between them.
    constexpr int C_stopLookMs = 20;

    // As xwait; -2 when the work that waits was stopped, before or meanwhile.
    int xwaitUnlessStopped (int handle, short events, int waitMs)
    {
        const auto deadline = Time::getMillisecondCounterHiRes() + jmax (0, waitMs);

        for (;;)
        {
            if (XStopToken::XcurrentIsStopped())
                return -2;

            const auto left = deadline - Time::getMillisecondCounterHiRes();
            const int ready = xwait (handle, events, jmax (0, jmin (C_stopLookMs, (int) std::ceil (left))));

            if (ready != 0 || left <= C_stopLookMs)
                return ready;
        }
    }

    bool xwouldBlock()
    {
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }

    // Sends with `send` until every byte is out, waiting for room whenever the socket is full.
    // waitMs bounds each wait, or with wholeWrite the whole write. written counts the bytes
    // that went out, also when the write fails part way.
    template <typename SendFunction>
    bool xsendAll (int handle, const char* data, unsigned int length, int waitMs, bool wholeWrite,
                   int& lastResult, unsigned int& written, SendFunction&& sendSome)
    {
        lastResult = 0;
        written = 0;
        const auto deadline = Time::getMillisecondCounterHiRes() + jmax (0, waitMs);

        do
        {
            const auto result = sendSome (data + written, length - written);
            lastResult = (int) result;

            if (result > 0 || (result == 0 && length == 0))
            {
                written += (unsigned int) result;
                continue;
            }

            if (result < 0 && xwouldBlock())
            {
                const int left = (int) (deadline - Time::getMillisecondCounterHiRes());

                if (! wholeWrite && xwaitUnlessStopped (handle, POLLOUT, waitMs) == 1)
                    continue;

                if (wholeWrite && left > 0 && xwaitUnlessStopped (handle, POLLOUT, left) == 1)
                    continue;
            }

            return false;
        }
        while (written < length);

        return true;
    }
}

namespace
{
    bool xwriteStream (StreamingSocket* socket, const void* data, unsigned int length, int waitMs, bool wholeWrite,
                       int& lastResult, unsigned int& written)
    {
        lastResult = 0;
        written = 0;

        if (socket == nullptr || ! socket->isConnected())
            return false;

        const int handle = socket->getRawSocketHandle();

        return xsendAll (handle, static_cast<const char*> (data), length, waitMs, wholeWrite, lastResult, written,
                         [handle] (const char* bytes, unsigned int count)
                         {
                             return ::send (handle, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
                         });
    }
}

bool XNetworkIO::XwriteAll (StreamingSocket* socket, const void* data, unsigned int length, int waitMs, int& lastResult,
                            unsigned int* written)
{
    unsigned int sent = 0;
    const bool whole = xwriteStream (socket, data, length, waitMs, false, lastResult, sent);

    if (written != nullptr)
        *written = sent;

    return whole;
}

bool XNetworkIO::XwriteAllWithin (StreamingSocket* socket, const void* data, unsigned int length, int budgetMs, int& lastResult)
{
    unsigned int written = 0;
    return xwriteStream (socket, data, length, budgetMs, true, lastResult, written);
}

bool XNetworkIO::XwriteDatagram (DatagramSocket* socket, const String& address, int port,
                                 const void* data, unsigned int length, int waitMs, int& lastResult)
{
    lastResult = 0;

    if (socket == nullptr)
        return false;

    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_port = htons ((uint16) port);

    if (::inet_pton (AF_INET, address.toRawUTF8(), &target.sin_addr) != 1)
    {
        // A host name: the framework resolves it.
        if (socket->waitUntilReady (false, waitMs) != 1)
            return false;

        lastResult = socket->write (address, port, data, (int) length);
        return lastResult == (int) length;
    }

    const int handle = socket->getRawSocketHandle();

    // A datagram goes out whole or not at all.
    unsigned int written = 0;
    return xsendAll (handle, static_cast<const char*> (data), length, waitMs, false, lastResult, written,
                     [handle, &target] (const char* bytes, unsigned int count)
                     {
                         return ::sendto (handle, bytes, count, MSG_DONTWAIT, (const sockaddr*) &target, sizeof (target));
                     });
}

bool XNetworkIO::XhasPeerClosed (StreamingSocket* socket, bool* unread)
{
    if (socket == nullptr || ! socket->isConnected())
        return true;

    pollfd descriptor { socket->getRawSocketHandle(), POLLRDHUP, 0 };
    int result = 0;

    do
        result = ::poll (&descriptor, 1, 0);
    while (result < 0 && errno == EINTR);

    if (result < 0)
        return false;  // the look itself failed: the send finds out

    const bool ended = (descriptor.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;

    // A reset leaves its error pending on the socket until a read or a send reports it. A peer
    // that had closed before bytes of this side reached it resets the connection for them: until
    // that reset arrives, they wait unacknowledged.
    if (unread != nullptr && ended)
    {
        int unacknowledged = 0;

        if ((descriptor.revents & POLLERR) != 0
              || (::ioctl (socket->getRawSocketHandle(), SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0))
            *unread = true;
    }

    return ended;
}

int XNetworkIO::XgetPendingInputSize (StreamingSocket* socket)
{
    if (socket == nullptr || ! socket->isConnected())
        return 0;

    int waiting = 0;

    if (::ioctl (socket->getRawSocketHandle(), FIONREAD, &waiting) != 0)
        return 0;

    return jmax (0, waiting);
}

bool XNetworkIO::XhasPendingInput (StreamingSocket* socket)
{
    if (socket == nullptr || ! socket->isConnected())
        return false;

    char byte = 0;
    ssize_t count = 0;

    do
        count = ::recv (socket->getRawSocketHandle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    while (count < 0 && errno == EINTR);

    return count > 0;
}

int XNetworkIO::XreadAvailable (StreamingSocket* socket, void* destination, int capacity, int waitMs, bool* unread)
{
    if (socket == nullptr || ! socket->isConnected())
        return -1;

    if (capacity <= 0)
        return 0;

    const int handle = socket->getRawSocketHandle();

    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const auto count = ::recv (handle, destination, (size_t) capacity, MSG_DONTWAIT);

        if (count > 0)
            return (int) count;

        if (count == 0 || ! xwouldBlock())
        {
            // The peer closed its side, or the connection failed. After an orderly end the read
            // gives 0 even when a reset followed it; the reset's error then waits on the socket.
            if (unread != nullptr)
            {
                if (count < 0)
                    *unread = *unread || errno == ECONNRESET || errno == EPIPE;
                else
                    XhasPeerClosed (socket, unread);
            }

            return -1;
        }

        if (attempt == 0 && xwait (handle, POLLIN, waitMs) != 1)
            return 0;
    }

    return 0;
}

int XNetworkIO::XreadDatagram (DatagramSocket* socket, void* destination, int capacity, int waitMs, int& datagramLength,
                               XDatagramSource* source)
{
    datagramLength = 0;

    if (source != nullptr)
        *source = {};

    if (socket == nullptr)
        return -1;

    const int handle = socket->getRawSocketHandle();

    for (int attempt = 0; attempt < 2; ++attempt)
    {
        // With MSG_TRUNC the result is the datagram's whole length, also when it did not fit.
        sockaddr_in sender {};
        socklen_t senderLength = sizeof (sender);
        const auto count = ::recvfrom (handle, destination, (size_t) capacity, MSG_DONTWAIT | MSG_TRUNC,
                                       (sockaddr*) &sender, &senderLength);

        if (count >= 0)
        {
            datagramLength = (int) count;

            if (source != nullptr && sender.sin_family == AF_INET)
            {
                char text[INET_ADDRSTRLEN] = {};

                if (::inet_ntop (AF_INET, &sender.sin_addr, text, sizeof (text)) != nullptr)
                    *source = { String (text), (int) ntohs (sender.sin_port) };
            }

            return (int) jmin ((ssize_t) capacity, count);
        }

        if (! xwouldBlock())
            return -1;

        if (attempt == 0)
        {
            const int ready = xwait (handle, POLLIN, waitMs);

            if (ready < 0)
                return -2;

            if (ready == 0)
                return 0;
        }
    }

    return 0;
}

namespace
{
    // The framework's connect waits for the peer in one poll that nothing can end early, and a
    // stream socket takes a connected handle only through a constructor of its own. The connect
    // here is made on a handle of the transport's own; the connected handle is then given to the
    // socket exactly as that constructor would take it (host, port, handle, connected). The
    // members are reached through explicit instantiations, where access is not checked. They are
    // this framework version's whole connected state (a socket's close and deletion read no
    // other); another version must be read again before it is built with this, and
    // XNetworkIOConnect's test compares the two connects field by field.
    static_assert (JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER == 5,
                   "The connected state handed to StreamingSocket is that of JUCE 7.0.5");
    template <typename Tag, typename Tag::Type member>
    struct XMemberOf
    {
        friend typename Tag::Type xmember (Tag)   { return member; }
    };

    struct XSocketHost      { using Type = String StreamingSocket::*;               friend Type xmember (XSocketHost); };
    struct XSocketPort      { using Type = std::atomic<int> StreamingSocket::*;     friend Type xmember (XSocketPort); };
    struct XSocketHandle    { using Type = std::atomic<int> StreamingSocket::*;     friend Type xmember (XSocketHandle); };
    struct XSocketConnected { using Type = std::atomic<bool> StreamingSocket::*;    friend Type xmember (XSocketConnected); };

    template struct XMemberOf<XSocketHost, &StreamingSocket::hostName>;
    template struct XMemberOf<XSocketPort, &StreamingSocket::portNumber>;
    template struct XMemberOf<XSocketHandle, &StreamingSocket::handle>;
    template struct XMemberOf<XSocketConnected, &StreamingSocket::connected>;

    // The options the framework gives a connected stream socket.
    bool xsetStreamOptions (int handle)
    {
        const int bufferSize = 65536, noDelay = 1;
        return ::setsockopt (handle, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof (bufferSize)) == 0
            && ::setsockopt (handle, SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof (bufferSize)) == 0
            && ::setsockopt (handle, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof (noDelay)) == 0;
    }

    bool xsetBlocking (int handle, bool blocking)
    {
        const int flags = ::fcntl (handle, F_GETFL, 0);
        return flags != -1 && ::fcntl (handle, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
    }

    // One address that a connect tries.
    struct XTarget
    {
        int family = 0, type = 0, protocol = 0;
        sockaddr_storage address {};
        socklen_t length = 0;
    };

    std::vector<XTarget> xtargetsOf (const addrinfo* list)
    {
        std::vector<XTarget> targets;

        for (auto* entry = list; entry != nullptr; entry = entry->ai_next)
        {
            if (entry->ai_addr == nullptr || entry->ai_addrlen > sizeof (sockaddr_storage))
                continue;

            XTarget target;
            target.family = entry->ai_family;
            target.type = entry->ai_socktype;
            target.protocol = entry->ai_protocol;
            target.length = entry->ai_addrlen;
            memcpy (&target.address, entry->ai_addr, entry->ai_addrlen);
            targets.push_back (target);
        }

        return targets;
    }

    // The addresses of a host and port; numericOnly looks at the text alone (no lookup). The
    // error of getaddrinfo, 0 when it found some.
    int xresolve (const std::string& host, const std::string& port, bool numericOnly, std::vector<XTarget>& targets)
    {
        addrinfo hints {};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV | (numericOnly ? AI_NUMERICHOST : 0);
        addrinfo* list = nullptr;
        const int error = ::getaddrinfo (host.c_str(), port.c_str(), &hints, &list);

        if (error == 0)
        {
            targets = xtargetsOf (list);
            ::freeaddrinfo (list);
        }

        return error != 0 ? error : (targets.empty() ? EAI_NONAME : 0);
    }

    // The lookup of a name, which the resolver may leave unanswered for many seconds, runs on a
    // helper thread of its own that owns its copies of the name and the result: the connect
    // waits for it up to its time-out or its stop and leaves it behind then. Connects to the
    // same name and port meanwhile wait for the same lookup, and at most C_maxLookups run at
    // once, so that connects to a silent resolver cannot pile up threads: a connect past the
    // bound waits, within the same time-out and until its stop, for one of them to end.
    constexpr size_t C_maxLookups = 16;

    struct XLookup
    {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;              // under lock
        std::vector<XTarget> targets;   // under lock, once done
    };

    // The lookups still running, by name and port. Never destroyed: a helper thread may end
    // after the program's statics are gone.
    struct XLookups
    {
        std::mutex lock;
        std::condition_variable ended;  // a lookup ended: there is room for another
        std::map<std::string, std::shared_ptr<XLookup>> running;  // under lock
    };

    std::chrono::steady_clock::duration xtimeLeft (double deadline)
    {
        const std::chrono::duration<double, std::milli> left (deadline - Time::getMillisecondCounterHiRes());
        return std::chrono::duration_cast<std::chrono::steady_clock::duration> (left);
    }

    XLookups& xlookups()
    {
        static auto* const lookups = new XLookups();
        return *lookups;
    }

    // The addresses of the name within the deadline: none when the lookup found none, did not end
    // in time (logged) or the work that waits for it was stopped.
    std::vector<XTarget> xlookUp (const String& name, int port, double deadline)
    {
        const std::string host = name.toStdString();
        const std::string service = std::to_string (port);
        const std::string key = host + ":" + service;
        auto& registry = xlookups();
        std::shared_ptr<XLookup> lookup;
        {
            // The stop wakes a wait for room among the lookups. It is registered and let go
            // without the registry's lock held, as the stop runs it.
            const XStopToken::XAbortOnStop wakeForRoom ([&registry]
            {
                const std::lock_guard<std::mutex> guard (registry.lock);
                registry.ended.notify_all();
            });

            std::unique_lock<std::mutex> guard (registry.lock);
            registry.ended.wait_for (guard, xtimeLeft (deadline), [&registry, &key]
            {
                return registry.running.size() < C_maxLookups || registry.running.count (key) != 0
                         || XStopToken::XcurrentIsStopped();
            });
            const auto running = registry.running.find (key);

            if (XStopToken::XcurrentIsStopped())
            {
                return {};
            }
            else if (running != registry.running.end())
            {
                lookup = running->second;
            }
            else if (registry.running.size() >= C_maxLookups)
            {
                XLogger::Xlog (XLogLevelError, "XNetworkIO->Xconnect: " + String ((int) C_maxLookups) + " name lookups are "
                                               + "still running; no lookup of " + name + " within the connect's time-out.");
                return {};
            }
            else
            {
                lookup = std::make_shared<XLookup>();
                registry.running[key] = lookup;

                try
                {
                    std::thread ([lookup, host, service, key, &registry]
                    {
                        std::vector<XTarget> found;
                        xresolve (host, service, false, found);
                        {
                            const std::lock_guard<std::mutex> guard (registry.lock);
                            registry.running.erase (key);
                        }
                        registry.ended.notify_all();
                        {
                            const std::lock_guard<std::mutex> guard (lookup->lock);
                            lookup->targets = std::move (found);
                            lookup->done = true;
                        }
                        lookup->ended.notify_all();
                    }).detach();
                }
                catch (...)
                {
                    // No thread to look the name up (none could be made, or no memory for its
                    // state): nobody would ever end this lookup, so it leaves the registry at once
                    // and the connect fails.
                    registry.running.erase (key);
                    registry.ended.notify_all();
                    XLogger::Xlog (XLogLevelError, "XNetworkIO->Xconnect: no thread could be started to look up " + name + ".");
                    return {};
                }
            }
        }

        // The stop wakes the waits for this lookup, and each looks at its own work's stop. It is
        // registered and let go without the lookup's lock held, as the stop runs it.
        const XStopToken::XAbortOnStop wake ([lookup]
        {
            const std::lock_guard<std::mutex> guard (lookup->lock);
            lookup->ended.notify_all();
        });

        std::vector<XTarget> targets;
        bool done = false;
        {
            std::unique_lock<std::mutex> guard (lookup->lock);
            lookup->ended.wait_for (guard, xtimeLeft (deadline),
                                    [&lookup] { return lookup->done || XStopToken::XcurrentIsStopped(); });
            done = lookup->done;

            if (done)
                targets = lookup->targets;
        }

        if (! done && ! XStopToken::XcurrentIsStopped())
            XLogger::Xlog (XLogLevelWarning, "XNetworkIO->Xconnect: The lookup of " + name + " did not end within the "
                                             + "connect's time-out.");

        return targets;
    }

    // 1 connected, 0 failed, -1 ended by the stop of the work that connects (XStopToken).
    int xconnectHandle (int handle, const XTarget& target, double deadline)
    {
        if (! xsetBlocking (handle, false))
            return 0;

        if (::connect (handle, reinterpret_cast<const sockaddr*> (&target.address), target.length) == 0)
            return 1;

        if (errno != EINPROGRESS)
            return 0;

        const int ready = xwaitUnlessStopped (handle, POLLOUT, (int) std::ceil (deadline - Time::getMillisecondCounterHiRes()));

        if (ready == -2)
            return -1;

        int error = 0;
        socklen_t size = sizeof (error);
        return ready == 1 && ::getsockopt (handle, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0 ? 1 : 0;
    }
}

bool XNetworkIO::Xconnect (StreamingSocket& socket, const String& address, int port, int timeoutMs)
{
    PALVET_ASSERT_NOT_MESSAGE_THREAD ("TCP connect");
    socket.close();

    // Work stopped already connects nothing; the wait for the peer ends at the stop, within a
    // step, and the half-made connection is dropped.
    if (XStopToken::XcurrentIsStopped() || port <= 0 || port > 65535)
        return false;

    // Numbers need no lookup; a name is looked up within the time-out and until the stop.
    const double deadline = Time::getMillisecondCounterHiRes() + jmax (0, timeoutMs);
    std::vector<XTarget> targets;

    if (xresolve (address.toStdString(), std::to_string (port), true, targets) != 0)
        targets = xlookUp (address, port, deadline);

    int connected = -1;

    for (const auto& target : targets)
    {
        const int handle = ::socket (target.family, target.type | SOCK_CLOEXEC, target.protocol);

        if (handle < 0)
            continue;

        const int result = xconnectHandle (handle, target, deadline);

        if (result > 0 && xsetBlocking (handle, true) && xsetStreamOptions (handle))
        {
            connected = handle;
            break;
        }

        ::close (handle);

        if (result < 0)
            break;
    }

    if (connected < 0)
        return false;

    socket.*xmember (XSocketHost {}) = address;
    socket.*xmember (XSocketPort {}) = port;
    socket.*xmember (XSocketHandle {}) = connected;
    socket.*xmember (XSocketConnected {}) = true;
    return true;
}

bool XNetworkIO::XstopThread (Thread* thread, int waitMs)
{
    if (thread == nullptr || ! thread->isThreadRunning())
        return true;

    PALVET_ASSERT_NOT_MESSAGE_THREAD ("thread stop wait");
    thread->signalThreadShouldExit();
    thread->notify();
    return thread->waitForThreadToExit (waitMs);
}

bool XNetworkIO::XsendWithRetries (const std::function<StreamingSocket*()>& socket,
                                   const std::function<void()>& closeConnection,
                                   const String& address, int port, const void* data, unsigned int length,
                                   const XSendRetrySettings& settings, const String& caller, const String& kind)
{
    constexpr unsigned int dumpLimit = 100;
    const String target = address + ":" + String (port);

    for (int attempt = 1; attempt <= settings.attempts; ++attempt)
    {
        const int attemptsLeft = settings.attempts - attempt;
        int lastResult = 0;
        unsigned int written = 0;

        try
        {
            if (XwriteAll (socket(), data, length, settings.writeWaitMs, lastResult, &written))
                return true;

            // A write of stopped work (XStopToken) that the peer did not take ends at the stop and
            // is not tried again; what went out of it cannot be framed, so the connection goes.
            if (XStopToken::XcurrentIsStopped())
            {
                XLogger::Xlog (XLogLevelInfo, caller + "->XsendMessage: Stopped while writing TCP message to " + target
                                              + " after " + String (written) + " of " + String (length)
                                              + " bytes. Closing the connection.");
                closeConnection();
                return false;
            }

            // Secret bytes never reach the dump.
            const auto dumped = jmin (length, dumpLimit);
            HeapBlock<unsigned char> masked (jmax (1u, dumped));

            if (dumped > 0)
                memcpy (masked.get(), data, dumped);

            unsigned int secretStart = settings.secretStart, secretLength = settings.secretLength;
            if (settings.findSecret)
                settings.findSecret (secretStart, secretLength);
            for (unsigned int index = 0; index < dumped; ++index)
                if (index >= secretStart && index - secretStart < secretLength)
                    masked[index] = '*';

            XUtility::XdumpBuffer ("Error Sending " + kind + (length <= dumpLimit ? " Message:" : " Message first 100 bytes:"),
                                   masked.get(), dumped);

            if (written > 0)
            {
                // The peer holds the start of the message now: what it gets next on this
                // connection must not be the message again, whole, behind that start. The
                // connection goes, and the send has failed.
                XLogger::Xlog (XLogLevelError, caller + "->XsendMessage: Error writing TCP message to " + target
                                               + " : error =" + String (lastResult) + " after " + String (written)
                                               + " of " + String (length) + " bytes. Closing the connection.");
                closeConnection();
                return false;
            }

            XLogger::Xlog (XLogLevelError, caller + "->XsendMessage: Error writing TCP message to " + target
                                           + " : error =" + String (lastResult) + ". Retry " + String (attemptsLeft) + "...");
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, caller + "->XsendMessage: Exception writing TCP message to " + target
                                           + " : error =" + String (lastResult) + ". Retry " + String (attemptsLeft) + "...");
        }

        auto* current = socket();
        if (current != nullptr && ! current->isConnected()
              && ! Xconnect (*current, address, port, settings.connectTimeoutMs))
        {
            XLogger::Xlog (XLogLevelError, caller + "->XsendMessage: Cannot form connection to remote host " + target
                                           + ". Abort message sent");
            closeConnection();
        }
    }

    closeConnection();
    XLogger::Xlog (XLogLevelError, caller + "->XsendMessage: All retry failed writing TCP message to " + target
                                   + ". Inactivating the connection.");
    return false;
}
