#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPPooledConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"

XTCPPooledConnection::XTCPPooledConnection (const String& threadName, const String& name, const String& remoteAddress,
                                            int remotePort, int connectTimeoutMs, const String& connectLogName)
    : Thread (threadName),
      className (name),
      address (remoteAddress),
      port (remotePort)
{
    const XTicketLock::ScopedLockType guard (sendLock);
    socket = std::make_unique<StreamingSocket>();
    const auto started = Time::getMillisecondCounter();

    if (! XNetworkIO::Xconnect (*socket, address, port, connectTimeoutMs))
    {
        // A refusal comes at once; a target that does not answer uses up the whole time-out.
        refused = (int64) (Time::getMillisecondCounter() - started) < (int64) connectTimeoutMs / 2;
        XLogger::Xlog (XStopToken::XfailureLevel(), className + "->" + (connectLogName.isEmpty() ? className : connectLogName)
                                       + ": Cannot form connection to remore host "
                                       + address + ":" + String (port));
        socket.reset();
    }

    active = socket != nullptr && socket->isConnected();
    closed = ! active;
}

XTCPPooledConnection::~XTCPPooledConnection()
{
    const XTicketLock::ScopedLockType guard (sendLock);

    if (socket != nullptr && socket->isConnected())
        socket->close();

    socket.reset();
}

void XTCPPooledConnection::XcloseConnection()
{
    {
        const XTicketLock::ScopedLockType guard (sendLock);

        if (! closed && XStopToken::XcurrentIsStopped())
            closedByStop = true;

        closed = true;
        active = false;

        if (socket != nullptr && socket->isConnected())
            socket->close();

        socket.reset();
    }

    notify();
}

void XTCPPooledConnection::XaddConnectionReference()
{
    const ScopedLock guard (referenceLock);
    ++referenceCount;
}

void XTCPPooledConnection::XremoveConnectionReference()
{
    const ScopedLock guard (referenceLock);
    --referenceCount;
}

bool XTCPPooledConnection::XtryAddConnectionReference()
{
    const ScopedLock guard (referenceLock);

    if (! active)
        return false;

    ++referenceCount;
    return true;
}

bool XTCPPooledConnection::XhasLostPeer()
{
    // Stopped work (XStopToken) that waits for another's send or reply learns nothing of the
    // peer: its own use of the connection then ends at the stop.
    const XStopToken::XLockUnlessStopped guard (sendLock);

    if (! guard.isHeld())
        return false;

    if (closed)
        return true;

    bool unread = false;

    if (! XNetworkIO::XhasPeerClosed (socket.get(), &unread))
        return false;

    endedByPeer = true;

    if (unread)
        peerLeftUnread = true;

    return true;
}

bool XTCPPooledConnection::XwasLeftUnanswered()
{
    const XTicketLock::ScopedLockType guard (sendLock);
    bool unread = false;

    if (socket != nullptr && XNetworkIO::XhasPeerClosed (socket.get(), &unread) && unread)
        peerLeftUnread = true;

    if (peerLeftUnread)
        return true;

    const auto heard = heardBytes + (uint64) XNetworkIO::XgetPendingInputSize (socket.get());
    return ! sentAny || heard <= heardBeforeLastSend;
}

bool XTCPPooledConnection::XwasClosedBeforeTheLastMessage() const
{
    // Once closed, the connection reads and sends no more: what it heard is all there is.
    return closed && endedByPeer && peerLeftUnread && answeredBeforeLastSend && heardBytes == heardBeforeLastSend;
}

namespace
{
    // How often a wait for a predecessor looks whether the pool has stopped; the pool gives a
    // predecessor's end at the latest a few ticks after it left, and at its stop.
    constexpr int C_predecessorLookMs = 10;
}

void XTCPPooledConnection::run()
{
    if (xawaitPredecessor())
        xrun();

    xendHandOns();
    handOver->XsetDone();
}

bool XTCPPooledConnection::xawaitPredecessor()
{
    bool closedMeanwhile = false;

    for (const auto& predecessor : predecessors)
        while (! xisPoolStopped() && ! predecessor->XwaitFor (C_predecessorLookMs))
            closedMeanwhile = closedMeanwhile || closed;

    handOver->XsetWaiting (false);
    return ! xisPoolStopped() && ! closedMeanwhile;
}

void XTCPPooledConnection::XfinishReading()
{
    finishing = true;
    notify();
}

int XTCPPooledConnection::xread (void* destination, int capacity, int waitMs)
{
    bool unread = false;
    const int count = XNetworkIO::XreadAvailable (socket.get(), destination, capacity, waitMs, &unread);

    if (count > 0)
    {
        heardBytes += (uint64) count;
    }
    else if (count < 0 && socket != nullptr)
    {
        endedByPeer = true;

        if (unread)
            peerLeftUnread = true;
    }

    return count;
}

bool XTCPPooledConnection::xcanRun()
{
    const XTicketLock::ScopedLockType guard (sendLock);

    if (socket != nullptr)
        return true;

    // A stop that closed the connection before its thread began is no failure.
    XLogger::Xlog (closedByStop ? XLogLevelInfo : XLogLevelError, className + "->run: Not able to run background processing Thread on TCP port "
                                   + String (port));
    return false;
}

bool XTCPPooledConnection::xsendWithRetries (const void* data, uint32 length, const XNetworkIO::XSendRetrySettings& retries,
                                             const String& kind)
{
    // Stopped work (XStopToken) that waits for another's send or reply to end sends nothing.
    const XStopToken::XLockUnlessStopped guard (sendLock);

    if (! guard.isHeld())
    {
        XLogger::Xlog (XLogLevelInfo, className + "->XsendMessage: Stopped while waiting for the connection to " + address
                                      + ":" + String (port) + "; nothing sent");
        return false;
    }

    if (! active)
    {
        XLogger::Xlog (XLogLevelError, className + "->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }

    xnoteUse();
    // What the peer sends from now on answers this message.
    const auto heard = heardBytes + (uint64) XNetworkIO::XgetPendingInputSize (socket.get());
    answeredBeforeLastSend = sentAny && heard > heardBeforeLastSend;
    heardBeforeLastSend = heard;
    sentAny = true;
    return XNetworkIO::XsendWithRetries ([this] { return socket.get(); }, [this] { XcloseConnection(); },
                                         address, port, data, length, retries, className, kind);
}

bool XTCPPooledConnection::XcheckAndCloseIdleClient (int elapsed, int timeout)
{
    {
        const ScopedLock guard (referenceLock);

        if (referenceCount > 0)
            return false;

        if (! active || timeout == -1)
            return true;

        // What it has read, or will read, waits to be handed on: it is not idle.
        if (! closeOnIdleFlag || handOver->XisWaiting())
            return false;

        idleTime += elapsed;

        if (idleTime <= timeout)
            return false;

        active = false;  // under the reference lock: no new use begins now
    }

    XcloseConnection();
    return true;
}
