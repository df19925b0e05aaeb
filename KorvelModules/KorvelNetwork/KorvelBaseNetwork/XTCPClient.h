#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClientConnection.h"
#include <memory>

// Sends requests to remote TCP endpoints over pooled connections, one per address and port,
// keyed by the text address + ":" + port. The network tick closes idle connections; a target
// whose connect failed is not tried again for 30 ticks. Connects run outside the pool lock, so
// an unreachable target holds up neither other requests nor the tick.
//
// The pool is shared with the requests in progress and the connections are counted, so a
// request that is still inside its exchange when the client stops (or is deleted) finishes on
// what it holds and frees its connection itself.
class XTCPClient : public XNetworkTimerListener
{
public:
    explicit XTCPClient (const XTCPClientSettings& settings = {});
    ~XTCPClient() override;

    void XstartClient();
    // Waits up to the stop budget until no request holds a connection, then deletes every
    // connection. Connections still held then are closed to new requests, logged and handed to
    // the clean-up manager; the request that holds one last frees it.
    void XstopClient();

    void XoverrideConnectionIdleTimeoutValue (int milliseconds);
    void XreleaseAllConnections();

    bool XtestTCPConnection (String& address, int port);
    // secret names the bytes of the message that no log line or dump may show.
    bool XsendMessage (String& address, int port, bool closeOnIdle, void* data, unsigned int length,
                       XSecretRange secret = {});
    int XsendMessageAndGetReply (String& address, int port, bool closeOnIdle, void* request, unsigned int requestLength,
                                 void* reply, unsigned int replyCapacity, bool clearPendingInput, bool stopAtTerminator,
                                 unsigned char terminator, XSecretRange secret = {});
    // The same for a reply that states its own size (XTCPClientConnection::XsendMessageAndGetSizedReply).
    int XsendMessageAndGetSizedReply (String& address, int port, bool closeOnIdle, void* request, unsigned int requestLength,
                                      void* reply, unsigned int replyCapacity, const XSizedReply& sizing,
                                      XSecretRange secret = {}, XSecretRange replySecret = {});

    int XgetConnectionCount();

    void XtimerCallback() override;

    struct XPool;

private:
    std::shared_ptr<XPool> pool;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPClient)
};
