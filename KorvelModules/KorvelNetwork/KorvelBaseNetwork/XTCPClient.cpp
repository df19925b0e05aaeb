#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelUtility/XLogger.h"

#include <map>

// The state of the client that its requests share.
struct XTCPClient::XPool
{
    using Connection = std::shared_ptr<XTCPClientConnection>;

    explicit XPool (const XTCPClientSettings& settingsToUse)
        : idleTimeout (settingsToUse.idleTimeoutMs), settings (settingsToUse) {}

    // A counted connection for one request, null when there is none to use.
    Connection xgetConnection (String& address, int port, bool closeOnIdle);

    CriticalSection lock;
    std::map<String, Connection> connections;
    std::map<String, int> failedConnects;
    std::atomic<int> idleTimeout;
    bool running = false;
    const XTCPClientSettings settings;
};

namespace
{
    // A request's hold on its connection, let go when the request ends.
    struct XHeldConnection
    {
        explicit XHeldConnection (std::shared_ptr<XTCPClientConnection> held) : connection (std::move (held)) {}
        ~XHeldConnection()
        {
            if (connection != nullptr)
                connection->XremoveConnectionReference();
        }

        std::shared_ptr<XTCPClientConnection> connection;
    };
}

XTCPClient::XTCPClient (const XTCPClientSettings& clientSettings)
    : pool (std::make_shared<XPool> (clientSettings))
{
}

XTCPClient::~XTCPClient()
{
    bool running = false;
    {
        const ScopedLock guard (pool->lock);
        running = pool->running;
    }

    if (running)
        XstopClient();
}

void XTCPClient::XstartClient()
{
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    const ScopedLock guard (pool->lock);
    pool->running = true;
}

void XTCPClient::XstopClient()
{
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XremoveTimerListener (this);

    {
        const ScopedLock guard (pool->lock);
        pool->running = false;
    }

    const auto deadline = Time::getMillisecondCounter() + (uint32) jmax (0, pool->settings.stopBudgetMs);

    for (;;)
    {
        std::vector<XPool::Connection> retired;
        {
            const ScopedLock guard (pool->lock);

            for (auto it = pool->connections.begin(); it != pool->connections.end();)
            {
                if (it->second->XcheckAndCloseIdleClient (1000, -1))
                {
                    retired.push_back (std::move (it->second));
                    it = pool->connections.erase (it);
                }
                else
                {
                    ++it;
                }
            }

            if (pool->connections.empty())
                return;

            if (Time::getMillisecondCounter() >= deadline)
            {
                XLogger::Xlog (XLogLevelError, "XTCPClient->XstopClient: " + String ((int) pool->connections.size())
                                               + " connection(s) still held by a request after "
                                               + String (pool->settings.stopBudgetMs) + "ms. Handed to clean-up.");

                for (auto& entry : pool->connections)
                {
                    entry.second->XmarkConnectionToBeClose();
                    XNetworkThreadCleanupManager::XgetInstance()->XaddObjectToCleanup (entry.second, "TCP client connection " + entry.first);
                }

                pool->connections.clear();
                return;
            }
        }

        retired.clear();  // deleted outside the pool lock
        const auto left = (int) (deadline - Time::getMillisecondCounter());
        Thread::sleep (jlimit (1, jmax (1, pool->settings.stopRetryPauseMs), left));
    }
}

void XTCPClient::XoverrideConnectionIdleTimeoutValue (int milliseconds)
{
    pool->idleTimeout = milliseconds;
}

void XTCPClient::XreleaseAllConnections()
{
    const ScopedLock guard (pool->lock);

    for (auto& entry : pool->connections)
        entry.second->XmarkConnectionToBeClose();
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
    const XHeldConnection held (shared->xgetConnection (address, port, closeOnIdle));

    if (held.connection == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTCPClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }

    return held.connection->XsendMessage (data, length, secret);
}

int XTCPClient::XsendMessageAndGetReply (String& address, int port, bool closeOnIdle, void* request, unsigned int requestLength,
                                         void* reply, unsigned int replyCapacity, bool clearPendingInput,
                                         bool stopAtTerminator, unsigned char terminator, XSecretRange secret)
{
    const auto shared = pool;
    const XHeldConnection held (shared->xgetConnection (address, port, closeOnIdle));

    if (held.connection == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTCPClient->XsendMessageAndGetReply: Failed to get connection! Aborted!");
        return -1;
    }

    return held.connection->XsendMessageAndGetReply (request, requestLength, reply, replyCapacity, clearPendingInput,
                                                     stopAtTerminator, terminator, secret);
}

int XTCPClient::XsendMessageAndGetSizedReply (String& address, int port, bool closeOnIdle, void* request,
                                              unsigned int requestLength, void* reply, unsigned int replyCapacity,
                                              const XSizedReply& sizing, XSecretRange secret, XSecretRange replySecret)
{
    const auto shared = pool;
    const XHeldConnection held (shared->xgetConnection (address, port, closeOnIdle));

    if (held.connection == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTCPClient->XsendMessageAndGetSizedReply: Failed to get connection! Aborted!");
        return -1;
    }

    return held.connection->XsendMessageAndGetSizedReply (request, requestLength, reply, replyCapacity, sizing, secret, replySecret);
}

XTCPClient::XPool::Connection XTCPClient::XPool::xgetConnection (String& address, int port, bool closeOnIdle)
{
    const String key = address + ":" + String (port);

    auto take = [&] (const Connection& connection) -> Connection
    {
        if (connection == nullptr || ! connection->XisActive())
            return nullptr;  // an inactive connection waits in the pool for the idle check

        connection->XaddConnectionReference();
        connection->XsetCloseOnIdle (closeOnIdle);
        return connection;
    };

    {
        const ScopedLock guard (lock);

        if (! running)
        {
            XLogger::Xlog (XLogLevelWarning, "XTCPClient->xgetConnection: TCP client service NOT running or exiting!");
            return nullptr;
        }

        const auto found = connections.find (key);

        if (found != connections.end())
            return take (found->second);

        if (failedConnects.count (key) != 0)
            return nullptr;
    }

    // The connect (up to the connect time-out) runs without the pool lock.
    auto fresh = std::make_shared<XTCPClientConnection> (address, port, settings);

    const ScopedLock guard (lock);

    if (! running)
    {
        XLogger::Xlog (XLogLevelWarning, "XTCPClient->xgetConnection: TCP client service NOT running or exiting!");
        return nullptr;
    }

    // Another request to the same target may have connected meanwhile; its connection wins.
    const auto found = connections.find (key);

    if (found != connections.end())
        return take (found->second);

    if (! fresh->XisActive())
    {
        failedConnects.emplace (key, settings.failedConnectBlockTicks);
        return nullptr;
    }

    connections[key] = fresh;
    return take (fresh);
}

int XTCPClient::XgetConnectionCount()
{
    const ScopedLock guard (pool->lock);
    return (int) pool->connections.size();
}

void XTCPClient::XtimerCallback()
{
    std::vector<XPool::Connection> retired;
    const ScopedLock guard (pool->lock);

    for (auto it = pool->connections.begin(); it != pool->connections.end();)
    {
        if (it->second->XcheckAndCloseIdleClient (1000, pool->idleTimeout))
        {
            retired.push_back (std::move (it->second));
            it = pool->connections.erase (it);
        }
        else
        {
            ++it;
        }
    }

    for (auto it = pool->failedConnects.begin(); it != pool->failedConnects.end();)
    {
        if (--it->second <= 0)
            it = pool->failedConnects.erase (it);
        else
            ++it;
    }
}
