#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClientConnection.h"

// Lets the control-logic network blocks send raw bytes to remote TCP endpoints and hear what
// those send back. One connection per target, keyed by the text address + ":" + port; every
// connection reads on its own thread and hands received bytes to this client's listeners.
// Connects run outside the pool lock, so an unreachable target does not hold up the tick.
class XTCPControllerClient : public XGenericProtocolListener,
                             public XNetworkTimerListener
{
public:
    explicit XTCPControllerClient (const XTCPControllerClientSettings& settings = {});
    ~XTCPControllerClient() override;

    void XstartClient();
    void XstopClient();

    void XaddGenericMessageListener (XGenericProtocolListener* listener);
    void XremoveGenericMessageListener (XGenericProtocolListener* listener);

    bool XsendMessage (String& address, int port, bool closeOnIdle, void* data, unsigned int length, bool& created);
    bool XisTCPConnected (String& address, int port, bool closeOnIdle);
    void XreleaseConnection (String& address, int port);
    void XreleaseAllConnections();
    void XoverrideConnectionIdleTimeoutValue (int milliseconds)  { idleTimeout = milliseconds; }

    void XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                 void* data, unsigned int length) override;
    void XtimerCallback() override;

    XTCPControllerClientConnection* xgetConnection (String& address, int port, bool closeOnIdle, bool create, bool& created);
    void xreleaseConnection (XTCPControllerClientConnection* connection);
    void xremoveConnection (XTCPControllerClientConnection* connection);

    int XgetConnectionCount();

private:
    CriticalSection poolLock;
    HashMap<String, XTCPControllerClientConnection*> connections { 101 };
    HashMap<String, int> blockedTargets { 101 };
    CriticalSection listenerLock;
    Array<XGenericProtocolListener*> messageListeners;
    std::atomic<int> idleTimeout;
    bool running = false;
    XTCPControllerClientSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPControllerClient)
};
