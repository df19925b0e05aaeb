#pragma once

#include "KorvelJuceHeader.h"

class XTCPProcessor;

// The protocol an endpoint speaks; it selects the connection processor of a TCP server and is
// passed along by the receive loops of the UDP servers.
enum XNetworkProtocol : int
{
    XNetworkProtocolCabrelon = 0,
    XNetworkProtocolTaldor = 1,
    XNetworkProtocolIP232 = 2,
    XNetworkProtocolNone = 3,
    XNetworkProtocolController = 4,
    XNetworkProtocolTaldor3rdPartyControl = 5
};

// Receiver of the 1000 ms network tick. Called on the message thread while the network timer
// manager holds its lock.
class XNetworkTimerListener
{
public:
    virtual ~XNetworkTimerListener() = default;
    virtual void XtimerCallback() = 0;
};

// Told of a server's events. The listener lists of a server take no lock: listeners are added
// before the server's thread starts and removed after it stopped.
class XServerListener
{
public:
    virtual ~XServerListener() = default;

    // On the TCP server's accept thread, after the processor entered the server's list and
    // before its thread starts.
    virtual void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int localPort) = 0;

    // On the message thread during the network tick, just before the processor is retired;
    // the pointer must not be kept.
    virtual void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int localPort) = 0;

    // One complete request, the first requestLength bytes of request, on the connection's
    // processor thread. On entry *replyLength holds what the caller set (see the processor);
    // the listener writes its reply at the start of reply (it may enlarge the block) and sets
    // *replyLength to the bytes to send back, 0 for none.
    virtual void XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                     MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) = 0;

    // One datagram, the first length bytes of the block, on a pooled processor thread.
    virtual void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) = 0;
};

// The channel from a connection processor back to its server.
class XServerProcessListener
{
public:
    virtual ~XServerProcessListener() = default;

    virtual void XincomingTCPMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                             MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) = 0;
    virtual void XincomingUDPMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) = 0;
};

// Asked by a filtering UDP receive loop, on the server's thread, for every message while the
// server's filter switch is on; setting *drop discards the message.
class XMessageFilterListener
{
public:
    virtual ~XMessageFilterListener() = default;
    virtual void XcheckMessageFilter (XNetworkProtocol protocol, void* data, unsigned int length, bool* drop) = 0;
};

// A listener list in the order the transport calls it: most recently added first, no
// duplicates, never a null entry.
template <typename ListenerType>
class XNetworkListenerList
{
public:
    void Xadd (ListenerType* listener)
    {
        if (listener != nullptr && ! listeners.contains (listener))
            listeners.insert (0, listener);
    }

    void Xremove (ListenerType* listener)   { listeners.removeAllInstancesOf (listener); }

    template <typename Callback>
    void Xcall (Callback&& callback) const
    {
        for (auto* listener : listeners)
            callback (*listener);
    }


private:
    Array<ListenerType*> listeners;
};
