#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClientConnection.h"
#include <memory>

// Sends datagrams through pooled connections, one per remote address, local interface, remote
// port and local port, at most maxConnections of them. The network tick closes connections
// unused past the idle time-out.
//
// The pool is shared with the sends in progress and the connections are counted, so a send
// still in progress when the client stops (or is deleted) finishes on what it holds.
//
// A send to a host name takes its address from the names the transport keeps
// (XNameLookup::XfindDatagramAddress), before it takes a connection: it waits for a lookup under
// way at most the settings' nameLookupWaitMs, and no longer than the client's stop or that of
// the calling work (XStopToken); one that finds no address fails with a line.
class XUDPClient : public XNetworkTimerListener
{
public:
    explicit XUDPClient (const XUDPClientSettings& settings = {});
    explicit XUDPClient (int localPort, const XUDPClientSettings& settings = {});
    ~XUDPClient() override;

    void XstartClient();
    // Ends the sends' waits for names at once, waits up to the stop budget until no send holds a
    // connection, then deletes every connection; one still held then is logged and handed to the
    // clean-up manager.
    void XstopClient();
    void XoverrideConnectionIdleTimeoutValue (int milliseconds);

    bool XsendMessage (String& address, int port, int localPort, void* data, unsigned int length);
    bool XsendMessage (String& address, int port, void* data, unsigned int length);
    bool XsendMessageToInterface (const String& address, const String& interfaceAddress, int port,
                                  void* data, unsigned int length);

    // One datagram to 255.255.255.255 through each host interface that the settings list, so
    // that it leaves on every network; one plain broadcast when the list is empty. True when
    // every send succeeded.
    bool XsendBroadcastToHostInterfaces (int port, void* data, unsigned int length);

    int XgetConnectionCount();

    void XtimerCallback() override;

    struct XPool;

private:
    bool xsend (const String& address, const String& interfaceAddress, int port, int localPort,
                void* data, unsigned int length, const char* caller, const char* failureLine);

    std::shared_ptr<XPool> pool;
    int defaultLocalPort = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPClient)
};
