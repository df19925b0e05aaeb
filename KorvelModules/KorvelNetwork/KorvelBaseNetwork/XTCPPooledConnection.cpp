#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPPooledConnection.h"
#include "KorvelUtility/XLogger.h"

XTCPPooledConnection::XTCPPooledConnection (const String& threadName, const String& className, const String& remoteAddress,
                                            int remotePort, int connectTimeoutMs)
    : Thread (threadName),
      address (remoteAddress),
      port (remotePort)
{
    const ScopedLock guard (sendLock);
    socket = std::make_unique<StreamingSocket>();

    if (! socket->connect (address, port, connectTimeoutMs))
    {
        XLogger::Xlog (XLogLevelError, className + "->" + className + ": Cannot form connection to remore host "
                                       + address + ":" + String (port));
        socket.reset();
    }

    active = socket != nullptr && socket->isConnected();
    closed = ! active;
}

XTCPPooledConnection::~XTCPPooledConnection()
{
    const ScopedLock guard (sendLock);

    if (socket != nullptr && socket->isConnected())
        socket->close();

    socket.reset();
}

void XTCPPooledConnection::XcloseConnection()
{
    {
        const ScopedLock guard (sendLock);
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

bool XTCPPooledConnection::XcheckAndCloseIdleClient (int elapsed, int timeout)
{
    {
        const ScopedLock guard (referenceLock);

        if (referenceCount > 0)
            return false;

        if (! active || timeout == -1)
            return true;

        if (! closeOnIdleFlag)
            return false;

        idleTime += elapsed;

        if (idleTime <= timeout)
            return false;

        active = false;  // under the reference lock: no new use begins now
    }

    XcloseConnection();
    return true;
}
