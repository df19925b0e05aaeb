#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClientConnection.h"
#include <atomic>

// Sends requests to remote TCP endpoints over pooled connections, one per address and port,
// keyed by the text address + ":" + port. The network tick closes idle connections; a target
// whose connect failed is not tried again for 30 ticks. Connects run outside the pool lock, so
// an unreachable target holds up neither other requests nor the tick.
class XTCPClient : public XNetworkTimerListener
{
public:
    explicit XTCPClient (const XTCPClientSettings& settings = {});
    ~XTCPClient() override;

    void XstartClient();
    // Waits until no request holds a connection, then deletes every connection.
    void XstopClient();

    void XoverrideConnectionIdleTimeoutValue (int milliseconds)  { idleTimeout = milliseconds; }
    void XreleaseAllConnections();

    bool XtestTCPConnection (String& address, int port);
    bool XsendMessage (String& address, int port, bool closeOnIdle, void* data, unsigned int length);
    int XsendMessageAndGetReply (String& address, int port, bool closeOnIdle, void* request, unsigned int requestLength,
                                 void* reply, unsigned int replyCapacity, bool clearPendingInput, bool stopAtTerminator,
                                 unsigned char terminator);

    XTCPClientConnection* xgetConnection (String& address, int port, bool closeOnIdle);
    void xreleaseConnection (XTCPClientConnection* connection);
    void xremoveConnection (XTCPClientConnection* connection);

    int XgetConnectionCount();

    void XtimerCallback() override;

private:
    CriticalSection poolLock;
    HashMap<String, XTCPClientConnection*> connections { 101 };
    HashMap<String, int> failedConnects { 101 };
    std::atomic<int> idleTimeout;
    bool running = false;
    XTCPClientSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPClient)
};
