#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPPooledConnection.h"
#include <memory>

// The listeners of a client whose connections read on threads of their own: every message a
// connection hands to it goes on to each of them, on that connection's thread.
struct XGenericMessageRelay : public XGenericProtocolListener
{
    void XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                 void* data, unsigned int length) override
    {
        listeners.Xcall ([&] (XGenericProtocolListener& listener)
        {
            listener.XgenericMessageHandler (transport, address, port, data, length);
        });
    }

    XNetworkListenerList<XGenericProtocolListener> listeners;
};

// A pooled connection whose thread keeps reading its socket: each pass takes a reference, reads
// one message under the send lock (so a send with its reply never loses the reply to the
// thread) and hands it, as TCP bytes of its address and port, to its owner and its listeners;
// then it pauses (not while it finishes reading after the peer's close). The owner is held
// weakly and counted during each call, so a connection that outlives its client calls nothing
// freed.
class XTCPReadingConnection : public XTCPPooledConnection
{
public:
    XTCPReadingConnection (const String& threadName, const String& className, const String& address, int port,
                           int connectTimeoutMs, int readWaitMs, int readPauseMs, const String& connectLogName = {});

    void XsetOwner (std::weak_ptr<XGenericProtocolListener> owner);
    void XdetachOwner() override                { XsetOwner ({}); }

    bool XreadsOnItsThread() const override     { return true; }

    void XaddGenericMessageListener (XGenericProtocolListener* listener)      { listeners.Xadd (listener); }
    void XremoveGenericMessageListener (XGenericProtocolListener* listener)   { listeners.Xremove (listener); }

    static constexpr unsigned int C_receiveBufferSize = 1024;

protected:
    // The read loop of the thread.
    void xrun() override;

    // One read of the thread, with the send lock held: the length of the message placed in
    // destination, or -1 when none came within timeoutMs.
    virtual int xreadNextMessage (unsigned char* destination, unsigned int capacity, int timeoutMs) = 0;

private:
    const int readWaitMs;
    const int readPauseMs;
    CriticalSection ownerLock;
    std::weak_ptr<XGenericProtocolListener> owner;  // guarded by ownerLock
    XNetworkListenerList<XGenericProtocolListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPReadingConnection)
};
