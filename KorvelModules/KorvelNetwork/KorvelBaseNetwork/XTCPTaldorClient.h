#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClientConnection.h"
#include <memory>

// The TCP client side of the Taldor protocol: a pool of connections to Taldor devices, one per
// endpoint, keyed by the whole endpoint text "deviceID:IP:port" (XmakeEndpointKey). It sends
// messages, waits for the message that answers a request, and hands the messages that arrive
// unasked to its listeners, the most recently added first.
//
// A client runs in one of two modes, fixed when it starts: synchronous (a request and the read
// of its reply are one locked step on the connection; nothing is read between requests) or
// asynchronous (each connection's thread reads every message; requests with replies are
// refused). Every connection sends the client's keep-alive message periodically.
//
// The network tick closes connections idle too long, drops failed ones and counts down the
// endpoints that refused a connection. The pool is bounded (a log line past the bound). The
// state is shared with the requests in progress and the connections' threads, so a request or a
// thread still at work when the client stops or is deleted never touches freed memory.
class XTCPTaldorClient : public XTaldorProtocolListener,
                         public XNetworkTimerListener
{
public:
    explicit XTCPTaldorClient (const XTCPTaldorClientSettings& settings = {});
    ~XTCPTaldorClient() override;

    // Registers with the network tick and takes a copy of the keep-alive message (none when
    // empty).
    void XstartClient (bool asynchronous, const void* keepAlive, uint32 keepAliveLength);
    // Ends every connection, waiting (within the stop budget) for the requests that use one. It
    // waits for no listener call: from the stop on nothing more is handed on, and a connection
    // whose thread is in a call is left to end on its own, kept until the call has returned.
    void XstopClient();

    void XaddTaldorMessageListener (XTaldorProtocolListener* listener);
    // Also waits for the listener's call in progress, so that its owner may delete it.
    void XremoveTaldorMessageListener (XTaldorProtocolListener* listener);
    // For a listener that outlives the client and whose end waits for its calls in `calls`: each
    // call of it is counted there from the moment it is chosen (XNetworkListenerList::XaddLasting).
    void XaddLastingListener (XTaldorProtocolListener* listener, XCallsInProgress& calls);
    // Removes a lasting listener without waiting for its call in progress, which its count holds.
    void XremoveLastingListener (XTaldorProtocolListener* listener);

    void XoverrideConnectionIdleTimeoutValue (int milliseconds);

    bool XsendMessage (uint64 deviceID, const String& address, int port, bool closeOnIdle, const void* frame, uint32 length);
    // The reply's length (the reply at the start of the block), or -1. A device that answers
    // "Error" with "/Int/Error" 10 (busy) is asked once more after the busy pause; that answer
    // is returned whatever it holds. The request of stopped work (XStopToken) ends at its stop
    // wherever it waits (the connect, the write, the reply, the busy pause): -1.
    int XsendMessageAndGetReply (uint64 deviceID, const String& address, int port, bool closeOnIdle, const void* frame,
                                 uint32 length, MemoryBlock& reply, uint32& replyLength);
    // Sends the message only on a connection that this call opened; true when the endpoint
    // already had one or the message went out on the new one.
    bool XsendStartupMessage (uint64 deviceID, const String& address, int port, bool closeOnIdle, const void* frame,
                              uint32 length);
    // Sends the messages only on an existing connection; false when a send failed.
    bool XsendPeriodicMessage (uint64 deviceID, const String& address, int port, bool closeOnIdle,
                               const Array<MemoryBlock>& frames);

    bool XcheckTCPConnectionExists (uint64 deviceID, const String& address, int port);
    // True when a fresh socket connects in time; the pool is not touched.
    bool XtestTCPConnection (uint64 deviceID, const String& address, int port);
    // Closes the endpoint's connection and takes it out of the pool at once: the endpoint's next
    // look-up opens a new one.
    void XreleaseConnection (uint64 deviceID, const String& address, int port);
    // Marks every connection to be closed; the next tick removes them.
    void XreleaseAllConnections();

    int XgetConnectionCount();

    void XtaldorMessageHandler (uint64 deviceID, const String& address, int port, MemoryBlock& frame,
                                uint32 length) override;
    void XtimerCallback() override;

    static String XmakeEndpointKey (uint64 deviceID, const String& address, int port);
    // True when the message is the busy answer: "Error" whose first segment is "/Int/Error" 10.
    static bool XisBusyReply (const void* frame, uint32 length);

    struct XShared;

private:
    friend class XTCPTaldorGroupMessageProcessor;

    // A plain send (close-on-idle) through the shared state of a client that may be gone.
    static bool xsendThrough (const std::shared_ptr<XShared>& state, uint64 deviceID, const String& address, int port,
                              const void* frame, uint32 length);

    std::shared_ptr<XShared> shared;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPTaldorClient)
};
