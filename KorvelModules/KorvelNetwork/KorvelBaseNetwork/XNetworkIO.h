#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelUtility/XStopToken.h"

// The socket and thread steps that every endpoint of the transport shares. Static members only.
//
// The steps work on the sockets' own handles: the framework's waits and reads try-lock a read
// lock that a waiting reader holds, so a writer on another thread would see spurious failures,
// and every framework read costs extra system calls. The transport never closes a socket while
// another of its threads reads it, which is what that lock guards against.
class XNetworkIO
{
public:
    XNetworkIO() = delete;

    // Writes every byte, waiting up to waitMs each time the socket takes no more. False at the
    // first wait that times out or ends at the stop of the work that waits (XStopToken), or write
    // that fails; lastResult then holds the result of the last write (0 when none was made), and
    // written, when given, the bytes that went out.
    static bool XwriteAll (StreamingSocket* socket, const void* data, unsigned int length, int waitMs, int& lastResult,
                           unsigned int* written = nullptr);

    // The same within one budget for the whole write: a peer that takes the bytes slower than
    // that, or not at all, cannot hold the writer longer than budgetMs.
    static bool XwriteAllWithin (StreamingSocket* socket, const void* data, unsigned int length, int budgetMs, int& lastResult);

    // The send with retries of the TCP client connections: up to `attempts` whole writes; after
    // a failed one the bytes are dumped and logged, and a socket that lost its connection is
    // connected again or, when that fails, closed. After the last failure the connection is
    // closed and the give-up line logged. A write that failed after part of the message went
    // out is never retried: the peer could not frame what followed, so the connection is closed
    // and the send fails at once. `socket` gives the connection's current socket, which
    // `closeConnection` may delete; `caller` starts the log lines and `kind` names the message
    // in the dump ("TCP", "Generic TCP"). A write of stopped work (XStopToken) that waits for the
    // peer ends at the stop: the connection is closed and the send fails, without retries.
    struct XSendRetrySettings
    {
        int attempts;
        int writeWaitMs;
        int connectTimeoutMs;
        unsigned int secretStart = 0;   // bytes that the dump of a failed send masks
        unsigned int secretLength = 0;
        // When set, finds those bytes instead (start, length), only once a dump is written: a
        // send that succeeds never searches its message for them.
        std::function<void (unsigned int&, unsigned int&)> findSecret {};
    };

    static bool XsendWithRetries (const std::function<StreamingSocket*()>& socket,
                                  const std::function<void()>& closeConnection,
                                  const String& address, int port, const void* data, unsigned int length,
                                  const XSendRetrySettings& settings, const String& caller, const String& kind);

    // The same for one datagram to address and port. An address given as an IPv4 number is used as
    // it is; a name is taken from the kept names (XNameLookup::XfindDatagramAddress), waiting up to
    // lookupWaitMs and until the stop of the work for its lookup: a send that finds no address in
    // that time fails with a line. A caller that holds a lock looks the name up before it takes
    // the lock and hands the number here. `refused`, when given, is set when the system refused
    // the datagram (no route, a bad address, ...): a fault of the send whatever else happened,
    // unlike a wait for room that ran out or was stopped.
    static bool XwriteDatagram (DatagramSocket* socket, const String& address, int port,
                                const void* data, unsigned int length, int waitMs, int& lastResult, int lookupWaitMs,
                                bool* refused = nullptr);

    // True when the work that sends a datagram has been stopped since `mark` was taken (before the
    // send), also by a stop cleared again since, and the system did not refuse the datagram
    // (XwriteDatagram's `refused`): the send that failed then ended at the stop, which
    // is no fault of the peer or the socket, so it logs only caller + ": Stopped. Datagram to " +
    // address:port + " not sent." at info level, and the caller logs no error for it.
    static bool XisStoppedSend (const XStopToken::XMark& mark, bool refused, const String& caller, const String& address,
                                int port);

    // Connects the stream socket within timeoutMs: the one way the transport connects to a
    // peer, never on the message thread (XMessageThreadCheck). Stopped work (XStopToken) connects
    // nothing, and a wait for the peer ends at its stop within a short step. An address given
    // as a number is used as it is; a name is looked up on a helper thread (XNameLookup), which
    // the connect waits for within the same time-out and until its stop, whatever the resolver does.
    static bool Xconnect (StreamingSocket& socket, const String& address, int port, int timeoutMs);

    // Looks, without waiting or reading, whether the stream's peer has ended the connection: true
    // also when there is no connected socket. Bytes still waiting to be read do not hide the end.
    // unread, when given, is set when the peer ended the connection without taking what this
    // side sent: it reset the connection (it closed with bytes of this side unread, or got bytes
    // after its close), or its end came while bytes of this side were still unacknowledged (the
    // reset for them is on its way).
    static bool XhasPeerClosed (StreamingSocket* socket, bool* unread = nullptr);

    // Looks, without waiting or taking anything, whether bytes wait to be read on the stream.
    static bool XhasPendingInput (StreamingSocket* socket);
    // The number of bytes that wait to be read on the stream, 0 without a connected socket.
    static int XgetPendingInputSize (StreamingSocket* socket);

    // One read step of a stream: reads what is there, waiting up to waitMs for data when
    // nothing is. Gives the bytes read (at most capacity), 0 when nothing came in the wait, and
    // -1 when the peer closed the connection or the socket failed. unread, when given, is set
    // as by XhasPeerClosed when the peer ended the connection without taking what this side sent.
    static int XreadAvailable (StreamingSocket* socket, void* destination, int capacity, int waitMs,
                               bool* unread = nullptr);

    // One datagram, waiting up to waitMs when none is there. Gives the bytes placed in the
    // destination (at most capacity), 0 when none came, -1 when the socket failed, and -2 when
    // the wait itself failed; datagramLength is the datagram's whole length, which is above
    // capacity when it did not fit. When source is given, it receives the sender's IPv4 address
    // and port of a datagram read (empty otherwise).
    static int XreadDatagram (DatagramSocket* socket, void* destination, int capacity, int waitMs, int& datagramLength,
                              XDatagramSource* source = nullptr);

    // Stops a thread without ever killing it: asks it to exit, wakes it and waits up to waitMs.
    // True when it ended. A thread that still runs is left running; the caller logs it and keeps
    // the object alive. The wait never runs on the message thread (XMessageThreadCheck); a
    // thread already ended costs no wait and passes.
    static bool XstopThread (Thread* thread, int waitMs);
};
