#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNameLookup.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XUtility.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <vector>
#include <fcntl.h>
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
                                 const void* data, unsigned int length, int waitMs, int& lastResult, int lookupWaitMs,
                                 bool* refused)
{
    lastResult = 0;

    if (refused != nullptr)
        *refused = false;

    if (socket == nullptr)
        return false;

    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_port = htons ((uint16) port);

    // A host name is looked up within the send's own wait, never on the framework's unbounded one.
    String number;

    if (! XNameLookup::XfindDatagramAddress (address, port, lookupWaitMs, "XNetworkIO->XwriteDatagram", number)
          || ! XNameLookup::XreadIPv4 (number, target.sin_addr))
        return false;

    const int handle = socket->getRawSocketHandle();

    // A datagram goes out whole or not at all.
    unsigned int written = 0;
    return xsendAll (handle, static_cast<const char*> (data), length, waitMs, false, lastResult, written,
                     [handle, &target, refused] (const char* bytes, unsigned int count)
                     {
                         const auto result = ::sendto (handle, bytes, count, MSG_DONTWAIT, (const sockaddr*) &target, sizeof (target));

                         if (result < 0 && refused != nullptr)
                             *refused = ! xwouldBlock();

                         return result;
                     });
}

bool XNetworkIO::XisStoppedSend (const XStopToken::XMark& mark, bool refused, const String& caller, const String& address,
                                 int port)
{
    if (refused || ! mark.XisStopped())
        return false;

    XLogger::Xlog (XLogLevelInfo, caller + ": Stopped. Datagram to " + address + ":" + String (port) + " not sent.");
    return true;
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

    // 1 connected, 0 failed, -1 ended by the stop of the work that connects (XStopToken).
    int xconnectHandle (int handle, const XNameLookup::XAddress& target, double deadline)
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
    const auto targets = XNameLookup::XlookUp (address, port, timeoutMs, "XNetworkIO->Xconnect", "the connect's time-out");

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
