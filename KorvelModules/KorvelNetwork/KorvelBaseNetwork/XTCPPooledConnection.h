#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XHandOns.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XTicketLock.h"
#include <atomic>
#include <memory>
#include <vector>

// The end of what a connection's thread hands on: given once the thread has ended, or once its
// pool waits for it no longer. A connection that replaces one of the same key hands nothing on
// before it, so that the key's messages reach the listeners in the order the peer sent them and
// never two at once.
class XTCPHandOver
{
public:
    void XsetDone()                 { done = true; event.signal(); }
    bool XisDone() const            { return done; }
    // Waits up to waitMs for the end; true when it came.
    bool XwaitFor (int waitMs)      { return done || (event.wait (waitMs), done.load()); }

    // True while the thread still waits for the connections before it: it has handed on nothing
    // yet, and its own time to hand on has not begun.
    bool XisWaiting() const         { return waiting; }
    void XsetWaiting (bool isWaiting)   { waiting = isWaiting; }

private:
    std::atomic<bool> done { false };
    std::atomic<bool> waiting { false };
    WaitableEvent event { true };
};

// One connection of a TCP client pool (XTCPConnectionPool) that runs a thread of its own: the
// socket, the send lock that serialises everything done on the socket, the count of its users
// and the idle check through which the pool retires it.
//
// States: active (usable; cleared by a release, which the pool's next tick retires, or by a close)
// and closed (the socket is gone after a failure, the peer's close or the idle close; the thread
// ends, and the pool's next look-up of its key retires it and opens a new connection). A
// connection that reads on its own thread and whose peer has closed first reads and hands on
// what the peer sent before its close (XfinishReading), then closes itself. A connection that
// replaced another of its key starts its thread's work (xrun) only once the other has handed on
// what it held (XfollowPredecessors).
class XTCPPooledConnection : public Thread
{
public:
    // Connects at once, within connectTimeoutMs. className begins the connection's log lines;
    // a failed connect is logged as className->connectLogName (connectLogName defaults to
    // className).
    XTCPPooledConnection (const String& threadName, const String& className, const String& address, int port,
                          int connectTimeoutMs, const String& connectLogName = {});
    // Closes the socket under the send lock. The thread must have ended.
    ~XTCPPooledConnection() override;

    bool XisActive() const                      { return active; }
    bool XisClosed() const                      { return closed; }
    // True when the connect failed well before its time-out: the target answered with a refusal
    // (or has no route), so trying it again costs no connect time-out.
    bool XwasRefused() const                    { return refused; }
    void XmarkConnectionToBeClose()             { active = false; }
    // Before the thread starts, as the pool takes the connection in: the stop of the pool's run,
    // requested when that run stops (see xisPoolStopped). It stays with the connection once it has
    // left the pool, so that the pool's stop reaches a retired connection whose thread still runs.
    void XjoinPoolRun (std::shared_ptr<XStopToken> runStop)     { handOns.XjoinRun (std::move (runStop)); }
    // True while the connection's thread is inside a hand-on (a listener's call, a reply's apply)
    // that began before its pool's run stopped: a stop waits for no such call, it leaves the
    // thread to end on its own once the call returns (XHandOnCall).
    bool XisHandingOn() const                   { return handOns.XisHandingOn(); }
    void XsetCloseOnIdle (bool closeOnIdle)     { closeOnIdleFlag = closeOnIdle; }
    // Closes and drops the socket, clears the active flag and ends the thread's loop.
    virtual void XcloseConnection();

    void XaddConnectionReference();
    void XremoveConnectionReference();
    // Takes a reference only while the connection is active, so that an idle check that found
    // no reference and retired the connection is never followed by a use.
    bool XtryAddConnectionReference();

    // True when the connection may leave the pool now: nobody uses it and it is inactive, or
    // the timeout is -1, or it is close-on-idle and idle past the timeout (then it is closed),
    // and not waiting to hand on what it reads after the connections it replaced.
    bool XcheckAndCloseIdleClient (int elapsed, int timeout);

    // The pool calls this when it lets the connection go: it must call nobody any more.
    virtual void XdetachOwner() {}

    // Whether the pool starts the connection's thread when a user takes it; false for a
    // connection whose users do all its reading themselves.
    virtual bool XrunsThread() const            { return true; }

    // True when the connection is closed or its peer has ended the connection (a unit that
    // restarted), so that nothing sent on it now would arrive. Waits for the send lock, unless
    // the work that waits is stopped first (XStopToken::XLockUnlessStopped): false then.
    bool XhasLostPeer();

    // True unless the peer answered the last message that went out on the connection: false only
    // when a message went out and the peer sent bytes after it (read by now, or waiting to be
    // read) and took what went out. A peer that ended the connection without taking it (it reset
    // the connection, or closed before it arrived) never read it, so whatever it sent was no
    // answer. Waits for the send lock.
    bool XwasLeftUnanswered();
    // True when the peer ended the connection (a read met the end of the stream or a reset, or
    // XhasLostPeer saw the peer's close), rather than this side closing it.
    bool XwasEndedByPeer() const                { return endedByPeer; }
    // True when the peer ended the connection before the last message that went out on it
    // reached it, having answered the message before: a unit that answers and closes, whose close
    // crossed the next message. The peer sent nothing after that message and never took it (it
    // reset the connection for it, or its end left the message unacknowledged): sent again on a
    // new connection, it is sent once. False for a peer that read the message and closed, and
    // while the connection is open. Waits for nothing.
    bool XwasClosedBeforeTheLastMessage() const;

    // Whether the connection's own thread reads what the peer sends (and hands it on).
    virtual bool XreadsOnItsThread() const      { return false; }
    // For a connection whose peer has closed: its thread reads what is still there without
    // pausing, hands it on and closes the connection at the end of the stream.
    void XfinishReading();

    const String& XgetAddress() const           { return address; }
    int XgetPort() const                        { return port; }

    // The end of what this connection's thread hands on.
    const std::shared_ptr<XTCPHandOver>& XgetHandOver() const   { return handOver; }
    // Before the thread starts: the thread waits for the connections this one replaced to have
    // handed on what they held, before it does anything; until then the idle check leaves the
    // connection open.
    void XfollowPredecessors (std::vector<std::shared_ptr<XTCPHandOver>> ends)
    {
        predecessors = std::move (ends);
        handOver->XsetWaiting (! predecessors.empty());
    }

    // The thread: waits for the predecessor, does the connection's work, hands on what it still
    // holds (xendHandOns) and gives its hand-over.
    void run() final;

protected:
    // The connection's thread work, after its predecessor has handed on what it held; none by
    // default.
    virtual void xrun() {}
    // After xrun, or in its place when its wait for the predecessors gave false: what the thread
    // still holds to hand on; nothing by default.
    virtual void xendHandOns() {}

    // At the start of run(): false when the connection has no socket any more, so the thread has
    // nothing to do; logged as an error unless stopped work closed it (XStopToken).
    bool xcanRun();
    // One send under the send lock: refused (logged) on an inactive connection, and refused when
    // the work that waits for the lock is stopped first (XStopToken::XLockUnlessStopped); otherwise
    // it counts as use and goes out with the retries of XNetworkIO; kind names it in a dump.
    bool xsendWithRetries (const void* data, uint32 length, const XNetworkIO::XSendRetrySettings& retries,
                           const String& kind);
    // Counts as use: the idle check starts counting again.
    void xnoteUse()                             { idleTime = 0; }
    // One read step on the socket, with the send lock held (XNetworkIO::XreadAvailable); notes
    // that the peer was heard when bytes came.
    int xread (void* destination, int capacity, int waitMs);
    // Set by XfinishReading: the thread reads on without its pause until the stream ends.
    bool xisFinishing() const                   { return finishing; }
    // True once the pool this connection was taken into has stopped (not when only this
    // connection was retired): what its thread still holds then is dropped.
    bool xisPoolStopped() const                 { return handOns.XisStopped(); }

    // One hand-on of the connection's thread (a message to its listeners, a reply's apply), held
    // around the call. It begins only while the pool's run goes on (hasBegun; otherwise nothing
    // is to be handed on any more), and while it lasts the call is work of that run: a listener
    // called once the run stopped is skipped (XNetworkListenerList::XcallUnlessStopped), and what
    // the call asks of the network ends at the stop (XStopToken). The pool's stop never waits for
    // a thread inside one (XisHandingOn).
    class XHandOnCall : public XHandOns::XCall
    {
    public:
        explicit XHandOnCall (XTCPPooledConnection& connection) : XHandOns::XCall (connection.handOns) {}
    };

    const String className;
    const String address;
    const int port;
    std::unique_ptr<StreamingSocket> socket;  // guarded by sendLock
    XTicketLock sendLock;  // taken in turn by every user of the socket, its reading thread too
    std::atomic<bool> active { false };
    std::atomic<bool> closed { true };
    bool refused = false;

private:
    // Until the predecessors have handed on what they held (the pool gives their ends within its
    // bound): false when the pool stopped or the connection was closed meanwhile (its work is
    // over then). A close or retirement of this connection does not end the wait: what it still
    // holds to hand on goes after theirs.
    bool xawaitPredecessor();

    std::atomic<int> idleTime { 0 };
    std::atomic<bool> closeOnIdleFlag { true };
    std::atomic<uint64> heardBytes { 0 };   // read from the peer so far
    std::atomic<uint64> heardBeforeLastSend { 0 };  // set under sendLock: heard and waiting when the last send began
    bool sentAny = false;                   // guarded by sendLock
    std::atomic<bool> answeredBeforeLastSend { false };  // set under sendLock: the peer had answered the send before the last
    std::atomic<bool> endedByPeer { false };
    std::atomic<bool> peerLeftUnread { false };  // it ended the connection without taking what went out
    std::atomic<bool> finishing { false };
    // The hand-ons of the thread, ended by the stop of the pool's run (joined before the thread
    // starts; never requested until joined).
    XHandOns handOns;
    std::atomic<bool> closedByStop { false };  // closed by work that was stopped (XStopToken)
    const std::shared_ptr<XTCPHandOver> handOver = std::make_shared<XTCPHandOver>();
    std::vector<std::shared_ptr<XTCPHandOver>> predecessors;  // set before the thread starts, then only read
    int referenceCount = 0;
    CriticalSection referenceLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPPooledConnection)
};
