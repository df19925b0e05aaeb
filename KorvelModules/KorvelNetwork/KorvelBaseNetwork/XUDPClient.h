#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClientConnection.h"

// Sends datagrams through pooled connections, one per remote address, local interface, remote
// port and local port. The network tick closes connections unused past the idle time-out.
class XUDPClient : public XNetworkTimerListener
{
public:
    explicit XUDPClient (const XUDPClientSettings& settings = {});
    explicit XUDPClient (int localPort, const XUDPClientSettings& settings = {});
    ~XUDPClient() override;

    void XstartClient();
    void XstopClient();
    void XoverrideConnectionIdleTimeoutValue (int milliseconds)  { idleTimeout = milliseconds; }

    bool XsendMessage (String& address, int port, int localPort, void* data, unsigned int length);
    bool XsendMessage (String& address, int port, void* data, unsigned int length);
    bool XsendMessageToInterface (const String& address, const String& interfaceAddress, int port,
                                  void* data, unsigned int length);

    // One datagram to 255.255.255.255 through each host interface that the settings list, so
    // that it leaves on every network; one plain broadcast when the list is empty. True when
    // every send succeeded.
    bool XsendBroadcastToHostInterfaces (int port, void* data, unsigned int length);

    XUDPClientConnection* xgetConnection (const String& address, const String& interfaceAddress, int port, int localPort);
    void xreleaseConnection (XUDPClientConnection* connection);
    void xremoveConnection (XUDPClientConnection* connection);

    int XgetConnectionCount();

    void XtimerCallback() override;

private:
    bool xsend (const String& address, const String& interfaceAddress, int port, int localPort,
                void* data, unsigned int length, const char* failureLine);

    CriticalSection poolLock;
    HashMap<String, XUDPClientConnection*> connections { 101 };
    std::atomic<int> idleTimeout;
    bool running = false;
    int defaultLocalPort = 0;
    XUDPClientSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPClient)
};
