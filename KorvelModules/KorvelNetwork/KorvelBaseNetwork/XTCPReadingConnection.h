#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPPooledConnection.h"
#include <condition_variable>
#include <memory>
#include <mutex>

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
//
// What is read on the connection is handed on in turns, in the order it was read, one at a time:
// each message the thread reads, and each reply that a caller reads and applies itself (see
// XTCPHandOnTurn). A turn is taken under the send lock as its read ends; its hand-on begins once
// every turn before it has ended, or once it has waited handOnWaitMs for them (logged), so that a
// listener or an apply that hangs holds the connection no longer. A call made inside one of the
// connection's hand-ons (a listener or an apply that sends with reply on it) takes no turn.
class XTCPReadingConnection : public XTCPPooledConnection
{
public:
    XTCPReadingConnection (const String& threadName, const String& className, const String& address, int port,
                           int connectTimeoutMs, int readWaitMs, int readPauseMs, const String& connectLogName = {},
                           int handOnWaitMs = 10000);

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

    // The next turn to hand on; with the send lock held, as the read of what it hands on ends.
    uint64 xtakeTurn()                          { return nextTurn++; }
    // True when the calling thread is inside one of this connection's hand-ons.
    bool xisHandingOnHere() const;

private:
    friend class XTCPHandOnTurn;

    const int handOnWaitMs;
    uint64 nextTurn = 0;        // guarded by sendLock
    std::mutex turnLock;
    std::condition_variable turnEnded;
    uint64 endedTurns = 0;      // guarded by turnLock: every turn before it has ended (or was given up)
    const int readWaitMs;
    const int readPauseMs;
    CriticalSection ownerLock;
    std::weak_ptr<XGenericProtocolListener> owner;  // guarded by ownerLock
    XNetworkListenerList<XGenericProtocolListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPReadingConnection)
};

// One hand-on in its turn: the constructor waits until the turns before it have ended (at most
// the connection's hand-on wait, then it logs "<className>-><caller>: The hand-on before this one
// did not end within <n> ms." and goes on; the reader thread's waiter stops waiting once the
// connection's pool stops, not when only the connection is retired), the destructor ends the turn. Hold none of the connection's locks: the
// hand-on before may use the connection.
class XTCPHandOnTurn
{
public:
    XTCPHandOnTurn (XTCPReadingConnection& connection, uint64 turn, const char* caller, bool endsWithThread);
    ~XTCPHandOnTurn();

    // False when the waiter stopped waiting because the connection's pool stopped.
    bool XmayHandOn() const     { return mayHandOn; }

private:
    XTCPReadingConnection& connection;
    const uint64 turn;
    bool mayHandOn = true;
    const XTCPHandOnTurn* const outer;  // the hand-on this thread was in before this one

    static thread_local const XTCPHandOnTurn* innermost;
    friend class XTCPReadingConnection;

    JUCE_DECLARE_NON_COPYABLE (XTCPHandOnTurn)
};
