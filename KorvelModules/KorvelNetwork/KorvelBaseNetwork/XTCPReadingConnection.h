#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XReaderWake.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPPooledConnection.h"
#include "KorvelUtility/XStopToken.h"
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// The listeners of a client whose connections read on threads of their own: every message a
// connection hands to it goes on to each of them, on that connection's thread, unless the hand-on
// was stopped meanwhile (its client stopped during an earlier listener's call).
struct XGenericMessageRelay : public XGenericProtocolListener
{
    void XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                 void* data, unsigned int length) override
    {
        listeners.XcallUnlessStopped ([&] (XGenericProtocolListener& listener)
        {
            listener.XgenericMessageHandler (transport, address, port, data, length);
        });
    }

    XNetworkListenerList<XGenericProtocolListener> listeners;
};

// A pooled connection whose thread keeps reading its socket. The thread waits for the socket to
// have something to read, or for its wake, with no lock held (XReaderWake), so that a caller's
// send or exchange never waits for a thread that waits for bytes; at the latest every readPauseMs
// it looks all the same. Then, counted (so that the idle check leaves the connection open) and
// under the send lock, it reads what the peer has sent by then without waiting for more
// (xreadWaiting), queues each whole message, and hands them on, as TCP bytes of its address and
// port, to its owner and its listeners. A message begun stays held across reads. Bytes that a
// caller's exchange took while the thread waited for the lock leave it nothing to read, which is
// no end of the stream: only a read that meets the end closes the connection. A caller's exchange
// holds the send lock from its request to its reply, so it alone reads the reply. A wake that
// only brings something to hand on is handed on, and the thread waits again. The owner is held
// weakly and counted from the read of each message to its hand-on, so a connection that outlives
// its client calls nothing freed.
//
// What is read on the connection is handed on in the order it was read, one at a time, by the
// connection's thread alone: each message the thread reads, each message that a caller reads
// before its request goes out (xqueueMessage), and each reply's apply that a caller leaves to the
// connection (xqueueApply). Whatever is read is queued under the send lock as its read ends, so
// the queue keeps the order of the stream; the thread hands on with none of the connection's
// locks held, so a listener or an apply may use the connection (what it queues goes after
// it). A caller never waits for a hand-on: the thread of a connection that replaced others of
// its key begins only once they have handed on what they held, and what it queued waits for it.
// An apply whose caller's work was stopped (XStopToken) before it runs is dropped; everything
// still queued is dropped once the pool stops, but a connection only retired or closed hands on
// what it holds before its thread ends. The pool's stop waits for no hand-on: one in progress then
// goes on to its end (the connection and its client's shared state stay alive meanwhile), the
// listeners after it are not called, and nothing more is handed on (XTCPPooledConnection::XHandOnCall).
// At most C_maxQueuedMessages messages wait to be handed on (a listener call that hangs while
// callers keep reading what a device sends): past them the oldest message waiting gives its
// place to the new one, so that the device's last word is handed on, logged once until the queue
// has room again. A reply's apply is never dropped so: it keeps its place among the messages.
class XTCPReadingConnection : public XTCPPooledConnection
{
public:
    // readPauseMs: the longest the thread waits for bytes or its wake before it looks again.
    XTCPReadingConnection (const String& threadName, const String& className, const String& address, int port,
                           int connectTimeoutMs, int readPauseMs, const String& connectLogName = {});

    void XsetOwner (std::weak_ptr<XGenericProtocolListener> owner);
    void XdetachOwner() override                { XsetOwner ({}); }

    bool XreadsOnItsThread() const override     { return true; }
    // Closes as every pooled connection does, and wakes the thread, so that it ends at once.
    void XcloseConnection() override;

    void XaddGenericMessageListener (XGenericProtocolListener* listener)      { listeners.Xadd (listener); }
    void XremoveGenericMessageListener (XGenericProtocolListener* listener)   { listeners.Xremove (listener); }

    static constexpr unsigned int C_receiveBufferSize = 1024;
    static constexpr size_t C_maxQueuedMessages = 1024;

protected:
    // The read loop of the thread.
    void xrun() override;
    void xendHandOns() override;

    // The thread's read, with the send lock held, after its wait: what the peer has sent by now
    // (at least one read), without waiting for more; each whole message goes to xqueueMessage. A
    // read that meets the end of the stream closes the connection; one that finds nothing (a
    // caller's exchange took it) leaves it as it is.
    virtual void xreadWaiting() = 0;

    // With the send lock held, as the read of the message ends: a copy of it is handed on to
    // the owner (as it is now) and the listeners after what was read before it.
    void xqueueMessage (const unsigned char* message, unsigned int length);
    // With the send lock held, as the read of its reply ends: the caller's apply, run in the
    // reply's place unless the caller's work (as marked now) is stopped by then. Wakes the thread
    // when the caller lets go of the send lock (xwakeForHandOns).
    void xqueueApply (std::function<void()> apply);
    // Without the send lock: the thread, waiting for bytes, hands on what was queued and waits
    // again.
    void xwakeForHandOns()                      { wake.Xwake(); }

private:
    struct XHandOn
    {
        MemoryBlock message;                              // a message read from the peer, or
        std::shared_ptr<XGenericProtocolListener> owner;  // (its owner as the read ended)
        std::function<void()> apply;                      // a caller's apply of its reply
        XStopToken::XMark stop;                           // the apply's caller's work
    };

    // On the connection's thread: hands on everything queued, in order.
    void xhandOnQueued();

    const int readPauseMs;
    XReaderWake wake { *this };
    std::mutex queueLock;           // never held while handing on
    std::deque<XHandOn> queue;      // guarded by queueLock; added to under the send lock
    size_t queuedMessages = 0;      // guarded by queueLock: the messages (not applies) in the queue
    bool overflowing = false;       // guarded by queueLock: dropped since the queue last had room
    CriticalSection ownerLock;
    std::weak_ptr<XGenericProtocolListener> owner;  // guarded by ownerLock
    XNetworkListenerList<XGenericProtocolListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPReadingConnection)
};
