#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelUtility/XLogger.h"

XTCPClient::XTCPClient (const XTCPClientSettings& clientSettings)
    : idleTimeout (clientSettings.idleTimeoutMs),
      settings (clientSettings)
{
}

XTCPClient::~XTCPClient() = default;

void XTCPClient::XstartClient()
{
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    const ScopedLock guard (poolLock);
    running = true;
}

void XTCPClient::XstopClient()
{
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XremoveTimerListener (this);

    {
        const ScopedLock guard (poolLock);
        running = false;
    }

    for (;;)
    {
        {
            const ScopedLock guard (poolLock);
            bool allFree = true;

            for (HashMap<String, XTCPClientConnection*>::Iterator it (connections); it.next();)
                allFree = it.getValue()->XcheckAndCloseIdleClient (1000, -1) && allFree;

            if (allFree)
            {
                for (HashMap<String, XTCPClientConnection*>::Iterator it (connections); it.next();)
                    delete it.getValue();

                connections.clear();
                return;
            }
        }

        Thread::sleep (settings.stopRetryPauseMs);
    }
}

void XTCPClient::XreleaseAllConnections()
{
    const ScopedLock guard (poolLock);

    for (HashMap<String, XTCPClientConnection*>::Iterator it (connections); it.next();)
        it.getValue()->XmarkConnectionToBeClose();
}

bool XTCPClient::XtestTCPConnection (String& address, int port)
{
    StreamingSocket probe;
    const bool connected = probe.connect (address, port, settings.connectTimeoutMs);
    probe.close();
    return connected;
}

bool XTCPClient::XsendMessage (String& address, int port, bool closeOnIdle, void* data, unsigned int length)
{
    auto* connection = xgetConnection (address, port, closeOnIdle);
    bool sent = false;

    if (connection == nullptr)
        XLogger::Xlog (XLogLevelError, "XTCPClient->XsendMessage: Failed to get connection! Aborted!");
    else
        sent = connection->XsendMessage (data, length);

    xreleaseConnection (connection);
    return sent;
}

int XTCPClient::XsendMessageAndGetReply (String& address, int port, bool closeOnIdle, void* request, unsigned int requestLength,
                                         void* reply, unsigned int replyCapacity, bool clearPendingInput,
                                         bool stopAtTerminator, unsigned char terminator)
{
    auto* connection = xgetConnection (address, port, closeOnIdle);
    int result = -1;

    if (connection == nullptr)
        XLogger::Xlog (XLogLevelError, "XTCPClient->XsendMessageAndGetReply: Failed to get connection! Aborted!");
    else
        result = connection->XsendMessageAndGetReply (request, requestLength, reply, replyCapacity, clearPendingInput,
                                                      stopAtTerminator, terminator);

    xreleaseConnection (connection);
    return result;
}

XTCPClientConnection* XTCPClient::xgetConnection (String& address, int port, bool closeOnIdle)
{
    const String key = address + ":" + String (port);

    auto take = [&] (XTCPClientConnection* connection) -> XTCPClientConnection*
    {
        if (connection == nullptr || ! connection->XisActive())
            return nullptr;  // an inactive connection waits in the pool for the idle check

        connection->XaddConnectionReference();
        connection->XsetCloseOnIdle (closeOnIdle);
        return connection;
    };

    {
        const ScopedLock guard (poolLock);

        if (! running)
        {
            XLogger::Xlog (XLogLevelWarning, "XTCPClient->xgetConnection: TCP client service NOT running or exiting!");
            return nullptr;
        }

        if (connections.contains (key))
            return take (connections[key]);

        if (failedConnects.contains (key))
            return nullptr;
    }

    // The connect (up to the connect time-out) runs without the pool lock.
    auto fresh = std::make_unique<XTCPClientConnection> (address, port, settings);

    const ScopedLock guard (poolLock);

    if (! running)
    {
        XLogger::Xlog (XLogLevelWarning, "XTCPClient->xgetConnection: TCP client service NOT running or exiting!");
        return nullptr;
    }

    // Another request to the same target may have connected meanwhile; its connection wins.
    if (connections.contains (key))
        return take (connections[key]);

    if (! fresh->XisActive())
    {
        if (! failedConnects.contains (key))
            failedConnects.set (key, settings.failedConnectBlockTicks);
        return nullptr;
    }

    auto* connection = fresh.release();
    connections.set (key, connection);
    return take (connection);
}

void XTCPClient::xreleaseConnection (XTCPClientConnection* connection)
{
    const ScopedLock guard (poolLock);

    if (connection != nullptr)
        connection->XremoveConnectionReference();
}

void XTCPClient::xremoveConnection (XTCPClientConnection* connection)
{
    const ScopedLock guard (poolLock);

    for (HashMap<String, XTCPClientConnection*>::Iterator it (connections); it.next();)
    {
        if (it.getValue() == connection)
        {
            connections.remove (it.getKey());
            delete connection;
            return;
        }
    }
}

int XTCPClient::XgetConnectionCount()
{
    const ScopedLock guard (poolLock);
    return connections.size();
}

void XTCPClient::XtimerCallback()
{
    const ScopedLock guard (poolLock);
    Array<XTCPClientConnection*> retired;

    for (HashMap<String, XTCPClientConnection*>::Iterator it (connections); it.next();)
        if (it.getValue()->XcheckAndCloseIdleClient (1000, idleTimeout))
            retired.add (it.getValue());

    for (auto* connection : retired)
        xremoveConnection (connection);

    StringArray expired;

    for (HashMap<String, int>::Iterator it (failedConnects); it.next();)
    {
        const int left = it.getValue() - 1;

        if (left <= 0)
            expired.add (it.getKey());
        else
            failedConnects.set (it.getKey(), left);
    }

    for (auto& key : expired)
        failedConnects.remove (key);
}
