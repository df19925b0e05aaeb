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
    int readWaitMs = 10;               // one read pass of the reader thread
    int readPauseMs = 50;              // the reader's pause between two passes
    int replyTimeoutMs = 10000;        // the whole wait for the reply of a send with reply
    int handOnWaitMs = 10000;          // the wait of one hand-on (a message to the listeners, a reply's
                                       // apply) for the one before it on the connection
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
// it; the reply's apply, given with the send, takes its turn among the messages the thread hands
// on (see XTCPReadingConnection).
class XTCPGenericClientConnection : public XTCPReadingConnection
{
public:
    XTCPGenericClientConnection (String& address, int port, const XGenericProtocolDescription* description,
                                 const XTCPGenericClientSettings& settings = {}, const XGenericProtocolOwner& owner = {});

    bool XsendMessage (const void* data, unsigned int length);

    // What the caller does with a reply (the reply and its length) in its turn.
    using XReplyApply = std::function<void (const unsigned char* reply, int length)>;

    // The length of the first whole message the device sends (bytes held from before count),
    // or -1: when the framing reads no messages (at once, nothing sent), when the send fails, or
    // when no whole message came within the reply time-out, counted from the send and not
    // restarted by bytes that arrive (the connection is closed then). A reply on a connection
    // that replaced others of its key is given back only once they have handed on what they
    // held (XawaitPredecessors), so that the caller applies it after them. With `apply`, the
    // reply is applied by it before the call returns, in the reply's turn on the connection: after
    // the messages the thread read before the reply have been handed on, and before any the device
    // sent after it is (a listener of those waits for it, up to the hand-on wait). Call it holding
    // no lock that a listener of the connection takes.
    int XsendMessageAndGetReply (const void* data, unsigned int length, void* reply, unsigned int capacity,
                                 const XReplyApply& apply = {});

    bool XisSameProtocolDescription (const XGenericProtocolDescription* other) const   { return other == description; }

protected:
    int xreadNextMessage (unsigned char* destination, unsigned int capacity, int timeoutMs) override;

private:
    // The send and the read of its reply, under the send lock; the reply's turn is taken into
    // *turn when one is asked for.
    int xexchange (const void* data, unsigned int length, void* reply, unsigned int capacity, uint64* turn);

    const XGenericProtocolDescription* const description;
    const XGenericProtocolOwner protocolOwner;
    const XTCPGenericClientSettings settings;
    XGenericFramer framer;  // guarded by sendLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPGenericClientConnection)
};
