#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericFramer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolOwner.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPReadingConnection.h"
#include <functional>

class XGenericProtocolDescription;

// The times and bounds of the generic TCP client.
struct XTCPGenericClientSettings
{
    int idleTimeoutMs = 2000;          // a close-on-idle connection unused for longer is closed
    int connectTimeoutMs = 3000;       // one connect or reconnect
    int writeWaitMs = 3000;            // one wait for the socket to take more bytes
    int sendAttempts = 3;              // tries of one send
    int failedConnectBlockTicks = 30;  // ticks during which an address whose connect failed is not tried
    int readWaitMs = 10;               // one step of a reply's wait for the socket
    int readPauseMs = 50;              // the longest the reader thread waits for bytes before it looks again
    int replyTimeoutMs = 10000;        // the whole wait for the reply of a send with reply
    int partialFrameSilenceMs = 1000;  // a partial message is dropped when nothing arrived for this long
    int maxConnections = 256;          // connections at most; past it no new one is made
    int stopBudgetMs = 120000;         // the stop's whole wait for the reader threads and their users
    int stopRetryPauseMs = 50;         // the stop's pause between two looks
};

// One pooled connection of XTCPGenericClient to one device endpoint, made for one protocol
// description (not owned: the counted owner given with it, when there is one, keeps it alive for as
// long as the pool holds the connection, else the client's users do while they use it). Its
// thread, named "TCP_Generic_" and the port, cuts the received bytes into messages by the
// description's framing (XGenericFramer) and hands each to its owner and its listeners. A send
// with reply reads the reply from the same framer under the send lock, so the thread never takes
// it; the reply's apply, given with the send, is handed on by the thread in the reply's place
// among the messages (see XTCPReadingConnection). The thread waits for bytes with no lock held,
// so one caller's commands in a row meet no read of the thread between them.
class XTCPGenericClientConnection : public XTCPReadingConnection
{
public:
    XTCPGenericClientConnection (String& address, int port, const XGenericProtocolDescription* description,
                                 const XTCPGenericClientSettings& settings = {}, const XGenericProtocolOwner& owner = {});

    bool XsendMessage (const void* data, unsigned int length);

    // What the caller applies of its reply, handed on by the connection in the reply's place.
    using XReplyApply = std::function<void()>;
    // What the caller makes of its reply (the reply and its length): called on the caller's thread
    // as the reply's read ends, with the send lock held, so it must only interpret the bytes (take
    // no lock, send nothing); it gives the apply, holding copies of what it needs, or none.
    using XReplyReader = std::function<XReplyApply (const unsigned char* reply, int length)>;

    // The length of the reply, or -1: when the framing reads no messages (at once, nothing sent),
    // when the send fails, when no whole message came within the reply time-out, counted from the
    // send and not restarted by bytes that arrive, or when the caller's work (XStopToken) was
    // stopped before it got the connection or while it waited for the reply (the connection is
    // closed after a send whose reply did not come). Every whole message the device had sent when
    // the request goes out (held, or waiting in the socket) is handed on first, in order, as the
    // thread hands on what it reads; the reply is the first whole message after it (one begun
    // before the send and ended after it counts). With `read`, the reply's apply is handed on by
    // the connection's thread after everything before it: after what the connections this one
    // replaced still hand on, and before any message the device sent after the reply. The call
    // never waits for that: it returns once its exchange is done. An apply whose caller's work is
    // stopped before it runs is dropped, and so is everything still queued when the client stops.
    int XsendMessageAndGetReply (const void* data, unsigned int length, void* reply, unsigned int capacity,
                                 const XReplyReader& read = {});

    bool XisSameProtocolDescription (const XGenericProtocolDescription* other) const   { return other == description; }

protected:
    void xreadWaiting() override;

private:
    // The send and the read of its reply, under the send lock; the reply's apply is queued.
    int xexchange (const void* data, unsigned int length, void* reply, unsigned int capacity, const XReplyReader& read);
    // With the send lock held: the next whole message into destination, reading while the
    // deadline of timeoutMs allows; its length, or -1 (none whole by then, or the peer closed:
    // the connection is closed then).
    int xreadNextMessage (unsigned char* destination, unsigned int capacity, int timeoutMs);
    // With the send lock held: queues every whole message the device has sent by now, held or
    // waiting in the socket, to be handed on in order; with lookForEnd it reads at least once, so
    // that the end of the stream is seen. False when a read met the end (or a failure) of the
    // stream.
    bool xqueueWaitingMessages (bool lookForEnd);
    // With the send lock held, as a read met the end of the stream: logs it, drops what is held
    // and closes the connection.
    void xendedByPeer();

    const XGenericProtocolDescription* const description;
    const XGenericProtocolOwner protocolOwner;
    const XTCPGenericClientSettings settings;
    XGenericFramer framer;  // guarded by sendLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPGenericClientConnection)
};
