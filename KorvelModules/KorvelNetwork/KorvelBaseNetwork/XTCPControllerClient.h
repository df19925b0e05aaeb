#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClientConnection.h"
#include <memory>

// Lets the control-logic network blocks send raw bytes to remote TCP endpoints and hear what
// those send back. One connection per target, keyed by the text address + ":" + port; every
// connection reads on its own thread and hands received bytes to this client's listeners.
// Connects run outside the pool lock, so an unreachable target does not hold up the tick; the
// pool has no bound of its own.
//
// The client's state is shared with the connections' threads (held weakly, counted during each
// call) and with the sends in progress, so a connection still in a listener call when the client
// stops never calls into a freed client.
class XTCPControllerClient : public XGenericProtocolListener,
                             public XNetworkTimerListener
{
public:
    explicit XTCPControllerClient (const XTCPControllerClientSettings& settings = {});
    ~XTCPControllerClient() override;

    void XstartClient();
    // Ends every connection thread and deletes the connections, waiting at most the stop budget
    // in all; connections whose thread or user is still busy then are logged and handed to the
    // clean-up manager. It waits for no listener call: from the stop on nothing more is handed on,
    // and a connection whose thread is in a call is left to end on its own, kept until the call
    // has returned.
    void XstopClient();

    void XaddGenericMessageListener (XGenericProtocolListener* listener);
    void XremoveGenericMessageListener (XGenericProtocolListener* listener);

    // secret names the bytes of the message that no log line or dump may show.
    bool XsendMessage (String& address, int port, bool closeOnIdle, void* data, unsigned int length, bool& created,
                       XSecretRange secret = {});
    bool XisTCPConnected (String& address, int port, bool closeOnIdle);
    void XreleaseConnection (String& address, int port);
    void XreleaseAllConnections();
    void XoverrideConnectionIdleTimeoutValue (int milliseconds);

    void XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                 void* data, unsigned int length) override;
    void XtimerCallback() override;

    int XgetConnectionCount();

    struct XShared;

private:
    std::shared_ptr<XShared> shared;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPControllerClient)
};
