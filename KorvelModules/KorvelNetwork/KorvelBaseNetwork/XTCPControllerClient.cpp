#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelUtility/XLogger.h"

XTCPControllerClient::XTCPControllerClient (const XTCPControllerClientSettings& clientSettings)
    : idleTimeout (clientSettings.idleTimeoutMs),
      settings (clientSettings)
{
}

XTCPControllerClient::~XTCPControllerClient() = default;

void XTCPControllerClient::XstartClient()
{
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    const ScopedLock guard (poolLock);
    running = true;
}

void XTCPControllerClient::XstopClient()
{
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XremoveTimerListener (this);

    {
        const ScopedLock guard (poolLock);
        running = false;
    }

    for (;;)
    {
        Array<XTCPControllerClientConnection*> current;
        {
            const ScopedLock guard (poolLock);
            for (HashMap<String, XTCPControllerClientConnection*>::Iterator it (connections); it.next();)
                current.add (it.getValue());
        }

        // The waits run without the pool lock, so that a listener sending through this client
        // on a connection's thread does not hold up its own end.
        bool allStopped = true;

        for (auto* connection : current)
        {
            if (! XNetworkIO::XstopThread (connection, settings.stopWaitMs))
            {
                XLogger::Xlog (XLogLevelError, "XTCPControllerClient->XstopClient: Connection thread did not stop in time. Retrying.");
                allStopped = false;
            }
        }

        {
            const ScopedLock guard (poolLock);
            bool allFree = allStopped;

            for (HashMap<String, XTCPControllerClientConnection*>::Iterator it (connections); it.next();)
                allFree = it.getValue()->XcheckAndCloseIdleClient (1000, -1) && allFree;

            if (allFree)
            {
                for (HashMap<String, XTCPControllerClientConnection*>::Iterator it (connections); it.next();)
                {
                    it.getValue()->XremoveGenericMessageListener (this);
                    delete it.getValue();
                }

                connections.clear();
                return;
            }
        }

        Thread::sleep (settings.stopRetryPauseMs);
    }
}

void XTCPControllerClient::XaddGenericMessageListener (XGenericProtocolListener* listener)
{
    jassert (listener != nullptr);
    const ScopedLock guard (listenerLock);

    if (listener != nullptr && ! messageListeners.contains (listener))
        messageListeners.insert (0, listener);
}

void XTCPControllerClient::XremoveGenericMessageListener (XGenericProtocolListener* listener)
{
    const ScopedLock guard (listenerLock);
    messageListeners.removeAllInstancesOf (listener);
}

bool XTCPControllerClient::XsendMessage (String& address, int port, bool closeOnIdle, void* data, unsigned int length,
                                         bool& created)
{
    auto* connection = xgetConnection (address, port, closeOnIdle, true, created);
    bool sent = false;

    if (connection == nullptr)
        XLogger::Xlog (XLogLevelError, "XTCPControllerClient->XsendMessage: Failed to get connection! Aborted!");
    else
        sent = connection->XsendMessage (data, length);

    xreleaseConnection (connection);
    return sent;
}

bool XTCPControllerClient::XisTCPConnected (String& address, int port, bool closeOnIdle)
{
    bool scratch = false;
    auto* connection = xgetConnection (address, port, closeOnIdle, false, scratch);
    const bool connected = connection != nullptr && connection->XisConnected();
    xreleaseConnection (connection);
    return connected;
}

void XTCPControllerClient::XreleaseConnection (String& address, int port)
{
    bool scratch = false;

    if (auto* connection = xgetConnection (address, port, true, false, scratch))
    {
        connection->XmarkConnectionToBeClose();
        xreleaseConnection (connection);
    }
}

void XTCPControllerClient::XreleaseAllConnections()
{
    const ScopedLock guard (poolLock);

    for (HashMap<String, XTCPControllerClientConnection*>::Iterator it (connections); it.next();)
        it.getValue()->XmarkConnectionToBeClose();
}

void XTCPControllerClient::XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                                   void* data, unsigned int length)
{
    Array<XGenericProtocolListener*> listeners;
    {
        const ScopedLock guard (listenerLock);
        listeners = messageListeners;
    }

    for (auto* listener : listeners)
        listener->XgenericMessageHandler (transport, address, port, data, length);
}

XTCPControllerClientConnection* XTCPControllerClient::xgetConnection (String& address, int port, bool closeOnIdle,
                                                                      bool create, bool& created)
{
    const String key = address + ":" + String (port);

    auto take = [&] (XTCPControllerClientConnection* connection) -> XTCPControllerClientConnection*
    {
        if (connection == nullptr || ! connection->XisActive())
            return nullptr;  // an inactive connection waits in the map for the idle check

        connection->XaddConnectionReference();
        connection->XsetCloseOnIdle (closeOnIdle);
        connection->startThread();
        return connection;
    };

    {
        const ScopedLock guard (poolLock);

        if (! running)
        {
            XLogger::Xlog (XLogLevelWarning, "XTCPControllerClient->xgetConnection: TCP client service NOT running or exiting!");
            return nullptr;
        }

        created = false;

        if (connections.contains (key))
            return take (connections[key]);

        if (blockedTargets.contains (key) || ! create)
            return nullptr;
    }

    // The connect (up to the connect time-out) runs without the pool lock.
    auto* fresh = new XTCPControllerClientConnection (address, port, settings);
    created = true;

    const ScopedLock guard (poolLock);
    auto* cleanup = XNetworkThreadCleanupManager::XgetInstance();

    if (! running)
    {
        cleanup->XaddThreadToCleanup (fresh);
        XLogger::Xlog (XLogLevelWarning, "XTCPControllerClient->xgetConnection: TCP client service NOT running or exiting!");
        return nullptr;
    }

    // Another send to the same target may have connected meanwhile; its connection wins.
    if (connections.contains (key))
    {
        cleanup->XaddThreadToCleanup (fresh);
        return take (connections[key]);
    }

    if (! fresh->XisActive())
    {
        if (! blockedTargets.contains (key))
            blockedTargets.set (key, settings.failedConnectBlockTicks);

        cleanup->XaddThreadToCleanup (fresh);
        return nullptr;
    }

    connections.set (key, fresh);
    fresh->XaddGenericMessageListener (this);
    return take (fresh);
}

void XTCPControllerClient::xreleaseConnection (XTCPControllerClientConnection* connection)
{
    const ScopedLock guard (poolLock);

    if (connection != nullptr)
        connection->XremoveConnectionReference();
}

void XTCPControllerClient::xremoveConnection (XTCPControllerClientConnection* connection)
{
    const ScopedLock guard (poolLock);

    for (HashMap<String, XTCPControllerClientConnection*>::Iterator it (connections); it.next();)
    {
        if (it.getValue() == connection)
        {
            connections.remove (it.getKey());
            connection->XremoveGenericMessageListener (this);
            XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (connection);
            return;
        }
    }
}

int XTCPControllerClient::XgetConnectionCount()
{
    const ScopedLock guard (poolLock);
    return connections.size();
}

void XTCPControllerClient::XtimerCallback()
{
    const ScopedLock guard (poolLock);
    Array<XTCPControllerClientConnection*> retired;

    for (HashMap<String, XTCPControllerClientConnection*>::Iterator it (connections); it.next();)
        if (it.getValue()->XcheckAndCloseIdleClient (1000, idleTimeout))
            retired.add (it.getValue());

    for (auto* connection : retired)
        xremoveConnection (connection);

    StringArray expired;

    for (HashMap<String, int>::Iterator it (blockedTargets); it.next();)
    {
        const int left = it.getValue() - 1;

        if (left <= 0)
            expired.add (it.getKey());
        else
            blockedTargets.set (it.getKey(), left);
    }

    for (auto& key : expired)
        blockedTargets.remove (key);
}
