#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include <atomic>
#include <memory>

// One connection of a TCP client pool (XTCPConnectionPool) that runs a thread of its own: the
// socket, the send lock that serialises everything done on the socket, the count of its users
// and the idle check through which the pool retires it.
//
// States: active (usable; cleared by a release, which the pool's next tick retires, or by a close)
// and closed (the socket is gone after a failure, the peer's close or the idle close; the thread
// ends, and the pool's next look-up of its key retires it and opens a new connection). A
// connection that reads on its own thread and whose peer has closed first reads and hands on
// what the peer sent before its close (XfinishReading), then closes itself.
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
    void XsetCloseOnIdle (bool closeOnIdle)     { closeOnIdleFlag = closeOnIdle; }
    // Closes and drops the socket, clears the active flag and ends the thread's loop.
    virtual void XcloseConnection();

    void XaddConnectionReference();
    void XremoveConnectionReference();
    // Takes a reference only while the connection is active, so that an idle check that found
    // no reference and retired the connection is never followed by a use.
    bool XtryAddConnectionReference();

    // True when the connection may leave the pool now: nobody uses it and it is inactive, or
    // the timeout is -1, or it is close-on-idle and idle past the timeout (then it is closed).
    bool XcheckAndCloseIdleClient (int elapsed, int timeout);

    // The pool calls this when it lets the connection go: it must call nobody any more.
    virtual void XdetachOwner() {}

    // Whether the pool starts the connection's thread when a user takes it; false for a
    // connection whose users do all its reading themselves.
    virtual bool XrunsThread() const            { return true; }

    // True when the connection is closed or its peer has ended the connection (a unit that
    // restarted), so that nothing sent on it now would arrive. Waits for the send lock.
    bool XhasLostPeer();

    // True when the peer has sent at least one byte on the connection: read by now, or waiting
    // to be read. Waits for the send lock unless a byte was read already.
    bool XhasHeardPeer();
    // True when the peer ended the connection (a read met the end of the stream or a reset, or
    // XhasLostPeer saw the peer's close), rather than this side closing it.
    bool XwasEndedByPeer() const                { return endedByPeer; }

    // Whether the connection's own thread reads what the peer sends (and hands it on).
    virtual bool XreadsOnItsThread() const      { return false; }
    // For a connection whose peer has closed: its thread reads what is still there without
    // pausing, hands it on and closes the connection at the end of the stream.
    void XfinishReading();

    const String& XgetAddress() const           { return address; }
    int XgetPort() const                        { return port; }

protected:
    // At the start of run(): false (logged) when the connection has no socket any more, so the
    // thread has nothing to do.
    bool xcanRun();
    // One send under the send lock: refused (logged) on an inactive connection, otherwise it
    // counts as use and goes out with the retries of XNetworkIO; kind names it in a dump.
    bool xsendWithRetries (const void* data, uint32 length, const XNetworkIO::XSendRetrySettings& retries,
                           const String& kind);
    // Counts as use: the idle check starts counting again.
    void xnoteUse()                             { idleTime = 0; }
    // One read step on the socket, with the send lock held (XNetworkIO::XreadAvailable); notes
    // that the peer was heard when bytes came.
    int xread (void* destination, int capacity, int waitMs);
    // Set by XfinishReading: the thread reads on without its pause until the stream ends.
    bool xisFinishing() const                   { return finishing; }

    const String className;
    const String address;
    const int port;
    std::unique_ptr<StreamingSocket> socket;  // guarded by sendLock
    CriticalSection sendLock;
    std::atomic<bool> active { false };
    std::atomic<bool> closed { true };
    bool refused = false;

private:
    std::atomic<int> idleTime { 0 };
    std::atomic<bool> closeOnIdleFlag { true };
    std::atomic<bool> heardPeer { false };
    std::atomic<bool> endedByPeer { false };
    std::atomic<bool> finishing { false };
    int referenceCount = 0;
    CriticalSection referenceLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPPooledConnection)
};
