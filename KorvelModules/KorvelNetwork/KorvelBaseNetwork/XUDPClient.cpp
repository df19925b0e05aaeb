#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

XUDPClient::XUDPClient (const XUDPClientSettings& clientSettings)
    : XUDPClient (0, clientSettings)
{
}

XUDPClient::XUDPClient (int localPort, const XUDPClientSettings& clientSettings)
    : idleTimeout (clientSettings.idleTimeoutMs),
      defaultLocalPort (localPort),
      settings (clientSettings)
{
}

XUDPClient::~XUDPClient() = default;

void XUDPClient::XstartClient()
{
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    const ScopedLock guard (poolLock);
    running = true;
}

void XUDPClient::XstopClient()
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

            for (HashMap<String, XUDPClientConnection*>::Iterator it (connections); it.next();)
                allFree = it.getValue()->XcheckAndCloseIdleClient (1000, 0) && allFree;

            if (allFree)
            {
                for (HashMap<String, XUDPClientConnection*>::Iterator it (connections); it.next();)
                    delete it.getValue();

                connections.clear();
                return;
            }
        }

        Thread::sleep (settings.stopRetryPauseMs);
    }
}

bool XUDPClient::xsend (const String& address, const String& interfaceAddress, int port, int localPort,
                        void* data, unsigned int length, const char* failureLine)
{
    auto* connection = xgetConnection (address, interfaceAddress, port, localPort);
    bool sent = false;

    if (connection == nullptr)
        XLogger::Xlog (XLogLevelError, failureLine);
    else
        sent = connection->XsendMessage (data, length);

    xreleaseConnection (connection);
    return sent;
}

bool XUDPClient::XsendMessage (String& address, int port, int localPort, void* data, unsigned int length)
{
    return xsend (address, XUDPClientConnection::C_emptyInterfaceIP, port, localPort, data, length,
                  "XUDPClient->XsendMessage: Failed to get connection! Aborted!");
}

bool XUDPClient::XsendMessage (String& address, int port, void* data, unsigned int length)
{
    return XsendMessage (address, port, defaultLocalPort, data, length);
}

bool XUDPClient::XsendMessageToInterface (const String& address, const String& interfaceAddress, int port,
                                          void* data, unsigned int length)
{
    return xsend (address, interfaceAddress, port, defaultLocalPort, data, length,
                  "XUDPClient->XsendMessageToInterface: Failed to get connection! Aborted!");
}

bool XUDPClient::XsendBroadcastToHostInterfaces (int port, void* data, unsigned int length)
{
    const StringArray interfaces (XSystemSetting::XgetInstance()->hostIPList);

    if (interfaces.isEmpty())
    {
        String broadcast (XUDPClientConnection::C_broadcastIP);
        return XsendMessage (broadcast, port, data, length);
    }

    bool allSent = true;

    for (auto& interfaceAddress : interfaces)
        allSent = XsendMessageToInterface (XUDPClientConnection::C_broadcastIP, interfaceAddress, port, data, length) && allSent;

    return allSent;
}

XUDPClientConnection* XUDPClient::xgetConnection (const String& address, const String& interfaceAddress, int port, int localPort)
{
    const ScopedLock guard (poolLock);

    if (! running)
    {
        XLogger::Xlog (XLogLevelWarning, "XUDPClient->xgetConnection: UDP client service NOT running or exiting!");
        return nullptr;
    }

    const String key = address + ":" + interfaceAddress + ":" + String (port) + ":" + String (localPort);
    auto* connection = connections[key];

    if (connection == nullptr)
    {
        connection = new XUDPClientConnection (address, interfaceAddress, port, localPort, settings);
        connections.set (key, connection);
    }

    if (! connection->XisActive())
        return nullptr;

    connection->XaddConnectionReference();
    return connection;
}

void XUDPClient::xreleaseConnection (XUDPClientConnection* connection)
{
    const ScopedLock guard (poolLock);

    if (connection != nullptr)
        connection->XremoveConnectionReference();
}

void XUDPClient::xremoveConnection (XUDPClientConnection* connection)
{
    const ScopedLock guard (poolLock);

    for (HashMap<String, XUDPClientConnection*>::Iterator it (connections); it.next();)
    {
        if (it.getValue() == connection)
        {
            connections.remove (it.getKey());
            delete connection;
            return;
        }
    }
}

int XUDPClient::XgetConnectionCount()
{
    const ScopedLock guard (poolLock);
    return connections.size();
}

void XUDPClient::XtimerCallback()
{
    const ScopedLock guard (poolLock);
    Array<XUDPClientConnection*> retired;

    for (HashMap<String, XUDPClientConnection*>::Iterator it (connections); it.next();)
        if (it.getValue()->XcheckAndCloseIdleClient (1000, idleTimeout))
            retired.add (it.getValue());

    for (auto* connection : retired)
        xremoveConnection (connection);
}
