#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPGenericClientConnection.h"
#include <functional>
#include <memory>

class XGenericProtocolDescription;

// The TCP transport of the generic-protocol service: one pooled connection per device address
// and port (keyed by the text address + ":" + port), made for one protocol description; a send
// to the same address with another description is refused. A connection is made with the counted
// owner of the description given to the send that makes it (see XGenericProtocolOwner), which it
// keeps for as long as the pool holds it. Every connection reads on its own
// thread and hands each framed message to this client's listeners. The network tick closes idle
// connections; an address whose connect failed is not tried again for 30 ticks. Connects run
// outside the client lock, so an unreachable device holds up neither other sends nor the tick.
//
// The client's state is shared with the connections' threads (held weakly, counted during each
// call) and with the sends in progress, so a connection still in a listener call when the client
// stops never calls into a freed client.
class XTCPGenericClient : public XGenericProtocolListener,
                          public XNetworkTimerListener
{
public:
    explicit XTCPGenericClient (const XTCPGenericClientSettings& settings = {});
    ~XTCPGenericClient() override;

    void XstartClient();
    // Ends every reader thread and deletes the connections, waiting at most the stop budget in
    // all; connections whose thread or user is still busy then are logged and handed to the
    // clean-up manager. It waits for no listener call: from the stop on nothing more is handed on,
    // and a connection whose thread is in a call is left to end on its own, kept (with this
    // client's shared state) until the call has returned. The blocked addresses stay blocked.
    void XstopClient();

    void XaddGenericMessageListener (XGenericProtocolListener* listener);
    // Also waits, within the stop budget, for the listener's call in progress, so that its owner
    // may delete it.
    void XremoveGenericMessageListener (XGenericProtocolListener* listener);
    // For a listener that outlives the client and whose end waits for its calls in `calls`: each
    // call of it is counted there from the moment it is chosen (XNetworkListenerList::XaddLasting).
    void XaddLastingListener (XGenericProtocolListener* listener, XCallsInProgress& calls);
    // Removes a lasting listener without waiting for its call in progress, which its count holds.
    void XremoveLastingListener (XGenericProtocolListener* listener);
    void XoverrideConnectionIdleTimeoutValue (int milliseconds);

    bool XsendMessage (String& address, int port, const XGenericProtocolDescription* description, bool closeOnIdle,
                       void* data, unsigned int length, const XGenericProtocolOwner& owner = {});
    // The reply's length, or -1 (see XTCPGenericClientConnection::XsendMessageAndGetReply). A
    // caller that gives `read` has the apply it makes of the reply handed on by the connection in
    // the reply's place among the device's messages, after what the connections it replaced still
    // hand on; the call returns without waiting for it.
    int XsendMessageAndGetReply (String& address, int port, const XGenericProtocolDescription* description,
                                 bool closeOnIdle, void* data, unsigned int length, void* reply, unsigned int capacity,
                                 const XGenericProtocolOwner& owner = {},
                                 const XTCPGenericClientConnection::XReplyReader& read = {});
    // Waits a gap between two messages (ms); false when the sender is stopped meanwhile, which
    // ends the sending there.
    using XPause = std::function<bool (int milliseconds)>;

    // Sends the messages, in order and with their gaps (ms) between them, only over a connection
    // that this call makes; over an existing one it sends nothing and succeeds. Each gap is
    // waited by `pause` (none: a plain sleep); false when the pause ended the sending.
    bool XsendStartupMessage (String& address, int port, const XGenericProtocolDescription* description,
                              bool closeOnIdle, const Array<const unsigned char*>& messages, const Array<int>& sizes,
                              const Array<int>& gaps, const XGenericProtocolOwner& owner = {}, const XPause& pause = {});
    // Sends the messages in order over an existing connection only.
    bool XsendPeriodicMessage (String& address, int port, const XGenericProtocolDescription* description,
                               bool closeOnIdle, const Array<const unsigned char*>& messages, const Array<int>& sizes);

    void XreleaseConnection (String& address, int port, const XGenericProtocolDescription* description);
    void XreleaseAllConnections();
    bool XtestTCPConnection (String& address, int port);

    void XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                 void* data, unsigned int length) override;
    void XtimerCallback() override;

    int XgetConnectionCount();

    struct XShared;

private:
    std::shared_ptr<XShared> shared;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPGenericClient)
};
