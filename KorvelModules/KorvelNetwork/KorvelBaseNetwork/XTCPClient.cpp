#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPConnectionPool.h"
#include "KorvelUtility/XLogger.h"

#include <limits>

// The state of the client that its requests share.
struct XTCPClient::XPool
{
    explicit XPool (const XTCPClientSettings& settingsToUse)
        : settings (settingsToUse),
          connections ("XTCPClient", XTCPConnectionPoolSettings::XfromClient (settingsToUse, std::numeric_limits<int>::max()),
                       "TCP client connection") {}

    // A counted connection for one request, null when there is none to use.
    XTCPConnectionPool::Connection xgetConnection (String& address, int port, bool closeOnIdle)
    {
        bool created = false;
        return connections.XgetConnection (address + ":" + String (port), closeOnIdle, true, created,
                                           [&] { return std::make_shared<XTCPClientConnection> (address, port, settings); });
    }

    const XTCPClientSettings settings;
    XTCPConnectionPool connections;
};

namespace
{
    XTCPClientConnection* xclient (const XTCPConnectionPool::Connection& connection)
    {
        return static_cast<XTCPClientConnection*> (connection.get());
    }
}

XTCPClient::XTCPClient (const XTCPClientSettings& clientSettings)
    : pool (std::make_shared<XPool> (clientSettings))
{
}

XTCPClient::~XTCPClient()
{
    if (pool->connections.XisRunning() || pool->connections.XgetCount() > 0)
        XstopClient();
}

void XTCPClient::XstartClient()
{
    pool->connections.XstartWithTick (*this);
}

void XTCPClient::XstopClient()
{
    pool->connections.XstopWithTick (*this);
}

void XTCPClient::XoverrideConnectionIdleTimeoutValue (int milliseconds)
{
    pool->connections.XsetIdleTimeout (milliseconds);
}

void XTCPClient::XreleaseAllConnections()
{
    pool->connections.XmarkAllToBeClosed();
}

bool XTCPClient::XtestTCPConnection (String& address, int port)
{
    StreamingSocket probe;
    const bool connected = XNetworkIO::Xconnect (probe, address, port, pool->settings.connectTimeoutMs);
    probe.close();
    return connected;
}

bool XTCPClient::XsendMessage (String& address, int port, bool closeOnIdle, void* data, unsigned int length,
                               XSecretRange secret)
{
    // From here on only what the request holds is used: the client may go meanwhile.
    const auto shared = pool;
    const XTCPConnectionPool::XHeld held (shared->xgetConnection (address, port, closeOnIdle));

    if (held.connection == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTCPClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }

    return xclient (held.connection)->XsendMessage (data, length, secret);
}

int XTCPClient::XsendMessageAndGetReply (String& address, int port, bool closeOnIdle, void* request, unsigned int requestLength,
                                         void* reply, unsigned int replyCapacity, bool clearPendingInput,
                                         bool stopAtTerminator, unsigned char terminator, XSecretRange secret)
{
    const auto shared = pool;
    return XTCPConnectionPool::XexchangeSendingAgainIfNeverTaken (
        [&] { return shared->xgetConnection (address, port, closeOnIdle); },
        [&] (XTCPPooledConnection* connection)
        {
            if (connection == nullptr)
            {
                XLogger::Xlog (XLogLevelError, "XTCPClient->XsendMessageAndGetReply: Failed to get connection! Aborted!");
                return -1;
            }

            return static_cast<XTCPClientConnection*> (connection)->XsendMessageAndGetReply (
                request, requestLength, reply, replyCapacity, clearPendingInput, stopAtTerminator, terminator, secret);
        },
        "XTCPClient->XsendMessageAndGetReply");
}

int XTCPClient::XsendMessageAndGetSizedReply (String& address, int port, bool closeOnIdle, void* request,
                                              unsigned int requestLength, void* reply, unsigned int replyCapacity,
                                              const XSizedReply& sizing, XSecretRange secret, XSecretRange replySecret)
{
    const auto shared = pool;
    return XTCPConnectionPool::XexchangeSendingAgainIfNeverTaken (
        [&] { return shared->xgetConnection (address, port, closeOnIdle); },
        [&] (XTCPPooledConnection* connection)
        {
            if (connection == nullptr)
            {
                XLogger::Xlog (XLogLevelError, "XTCPClient->XsendMessageAndGetSizedReply: Failed to get connection! Aborted!");
                return -1;
            }

            return static_cast<XTCPClientConnection*> (connection)->XsendMessageAndGetSizedReply (
                request, requestLength, reply, replyCapacity, sizing, secret, replySecret);
        },
        "XTCPClient->XsendMessageAndGetSizedReply");
}

int XTCPClient::XgetConnectionCount()
{
    return pool->connections.XgetCount();
}

void XTCPClient::XtimerCallback()
{
    pool->connections.Xtick();
}
