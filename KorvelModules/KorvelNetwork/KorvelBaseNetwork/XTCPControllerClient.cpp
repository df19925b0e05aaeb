#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelUtility/XLogger.h"

#include <map>

// The state of the client that its connections' threads and its sends share.
struct XTCPControllerClient::XPool : public XGenericProtocolListener
{
    using Connection = std::shared_ptr<XTCPControllerClientConnection>;

    explicit XPool (const XTCPControllerClientSettings& settingsToUse)
        : idleTimeout (settingsToUse.idleTimeoutMs), settings (settingsToUse) {}

    void XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                 void* data, unsigned int length) override
    {
        listeners.Xcall ([&] (XGenericProtocolListener& listener)
        {
            listener.XgenericMessageHandler (transport, address, port, data, length);
        });
    }

    // A counted connection for one user, null when there is none to use.
    Connection xgetConnection (const std::shared_ptr<XPool>& self, String& address, int port, bool closeOnIdle,
                               bool create, bool& created);

    // Ends a connection that left the pool: its thread is asked to end and the clean-up manager
    // frees it once the thread has ended and no user holds it.
    static void xretire (Connection connection, const String& key)
    {
        connection->XsetOwner ({});
        connection->XmarkConnectionToBeClose();
        XNetworkThreadCleanupManager::XgetInstance()->XaddObjectToCleanup (connection, "TCP controller connection " + key,
                                                                          connection.get());
    }

    CriticalSection lock;
    std::map<String, Connection> connections;
    std::map<String, int> blockedTargets;
    XNetworkListenerList<XGenericProtocolListener> listeners;
    std::atomic<int> idleTimeout;
    bool running = false;
    const XTCPControllerClientSettings settings;
};

namespace
{
    // A user's hold on its connection, let go when the user is done.
    struct XHeldConnection
    {
        explicit XHeldConnection (std::shared_ptr<XTCPControllerClientConnection> held) : connection (std::move (held)) {}
        ~XHeldConnection()
        {
            if (connection != nullptr)
                connection->XremoveConnectionReference();
        }

        std::shared_ptr<XTCPControllerClientConnection> connection;
    };
}

XTCPControllerClient::XTCPControllerClient (const XTCPControllerClientSettings& clientSettings)
    : pool (std::make_shared<XPool> (clientSettings))
{
}

XTCPControllerClient::~XTCPControllerClient()
{
    bool running = false;
    {
        const ScopedLock guard (pool->lock);
        running = pool->running || ! pool->connections.empty();
    }

    if (running)
        XstopClient();
}

void XTCPControllerClient::XstartClient()
{
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    const ScopedLock guard (pool->lock);
    pool->running = true;
}

void XTCPControllerClient::XstopClient()
{
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XremoveTimerListener (this);

    std::map<String, XPool::Connection> current;
    {
        const ScopedLock guard (pool->lock);
        pool->running = false;
        current.swap (pool->connections);
    }

    // The waits run without the pool lock, so that a listener sending through this client on a
    // connection's thread does not hold up its own end.
    for (auto& entry : current)
    {
        entry.second->XsetOwner ({});
        entry.second->XmarkConnectionToBeClose();
        entry.second->signalThreadShouldExit();
        entry.second->notify();
    }

    const auto deadline = Time::getMillisecondCounter() + (uint32) jmax (0, pool->settings.stopBudgetMs);

    for (;;)
    {
        for (auto it = current.begin(); it != current.end();)
        {
            // Free: the thread has ended and nobody but this map holds it.
            if (! it->second->isThreadRunning() && it->second->XcheckAndCloseIdleClient (1000, -1)
                  && it->second.use_count() == 1)
                it = current.erase (it);
            else
                ++it;
        }

        if (current.empty())
            return;

        const auto now = Time::getMillisecondCounter();

        if (now >= deadline)
            break;

        Thread::sleep (jlimit (1, jmax (1, pool->settings.stopRetryPauseMs), (int) (deadline - now)));
    }

    XLogger::Xlog (XLogLevelError, "XTCPControllerClient->XstopClient: " + String ((int) current.size())
                                   + " connection(s) still busy after " + String (pool->settings.stopBudgetMs)
                                   + "ms. Handed to clean-up.");

    for (auto& entry : current)
        XPool::xretire (entry.second, entry.first);
}

void XTCPControllerClient::XaddGenericMessageListener (XGenericProtocolListener* listener)
{
    jassert (listener != nullptr);
    pool->listeners.Xadd (listener);
}

void XTCPControllerClient::XremoveGenericMessageListener (XGenericProtocolListener* listener)
{
    // Its call in progress on a connection's thread ends first, so its owner may delete it.
    if (! pool->listeners.XremoveAndWait (listener, pool->settings.stopBudgetMs))
        XLogger::Xlog (XLogLevelError, "XTCPControllerClient->XremoveGenericMessageListener: Listener still in a call after "
                                       + String (pool->settings.stopBudgetMs) + "ms.");
}

void XTCPControllerClient::XoverrideConnectionIdleTimeoutValue (int milliseconds)
{
    pool->idleTimeout = milliseconds;
}

bool XTCPControllerClient::XsendMessage (String& address, int port, bool closeOnIdle, void* data, unsigned int length,
                                         bool& created, XSecretRange secret)
{
    // From here on only what the send holds is used: the client may go meanwhile.
    const auto shared = pool;
    const XHeldConnection held (shared->xgetConnection (shared, address, port, closeOnIdle, true, created));

    if (held.connection == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTCPControllerClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }

    return held.connection->XsendMessage (data, length, secret);
}

bool XTCPControllerClient::XisTCPConnected (String& address, int port, bool closeOnIdle)
{
    bool scratch = false;
    const XHeldConnection held (pool->xgetConnection (pool, address, port, closeOnIdle, false, scratch));
    return held.connection != nullptr && held.connection->XisConnected();
}

void XTCPControllerClient::XreleaseConnection (String& address, int port)
{
    bool scratch = false;
    const XHeldConnection held (pool->xgetConnection (pool, address, port, true, false, scratch));

    if (held.connection != nullptr)
        held.connection->XmarkConnectionToBeClose();
}

void XTCPControllerClient::XreleaseAllConnections()
{
    const ScopedLock guard (pool->lock);

    for (auto& entry : pool->connections)
        entry.second->XmarkConnectionToBeClose();
}

void XTCPControllerClient::XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                                   void* data, unsigned int length)
{
    pool->XgenericMessageHandler (transport, address, port, data, length);
}

XTCPControllerClient::XPool::Connection XTCPControllerClient::XPool::xgetConnection (const std::shared_ptr<XPool>& self,
                                                                                    String& address, int port,
                                                                                    bool closeOnIdle, bool create,
                                                                                    bool& created)
{
    const String key = address + ":" + String (port);

    auto take = [&] (const Connection& connection) -> Connection
    {
        if (connection == nullptr || ! connection->XisActive())
            return nullptr;  // an inactive connection waits in the map for the idle check

        connection->XaddConnectionReference();
        connection->XsetCloseOnIdle (closeOnIdle);

        if (! connection->isThreadRunning() && ! connection->threadShouldExit())
            connection->startThread();

        return connection;
    };

    {
        const ScopedLock guard (lock);

        if (! running)
        {
            XLogger::Xlog (XLogLevelWarning, "XTCPControllerClient->xgetConnection: TCP client service NOT running or exiting!");
            return nullptr;
        }

        created = false;
        const auto found = connections.find (key);

        if (found != connections.end())
            return take (found->second);

        if (blockedTargets.count (key) != 0 || ! create)
            return nullptr;
    }

    // The connect (up to the connect time-out) runs without the pool lock.
    auto fresh = std::make_shared<XTCPControllerClientConnection> (address, port, settings);
    created = true;

    const ScopedLock guard (lock);

    if (! running)
    {
        xretire (fresh, key);
        XLogger::Xlog (XLogLevelWarning, "XTCPControllerClient->xgetConnection: TCP client service NOT running or exiting!");
        return nullptr;
    }

    // Another send to the same target may have connected meanwhile; its connection wins.
    const auto found = connections.find (key);

    if (found != connections.end())
    {
        xretire (fresh, key);
        return take (found->second);
    }

    if (! fresh->XisActive())
    {
        blockedTargets.emplace (key, settings.failedConnectBlockTicks);
        xretire (fresh, key);
        return nullptr;
    }

    connections[key] = fresh;
    fresh->XsetOwner (std::static_pointer_cast<XGenericProtocolListener> (self));
    return take (fresh);
}

int XTCPControllerClient::XgetConnectionCount()
{
    const ScopedLock guard (pool->lock);
    return (int) pool->connections.size();
}

void XTCPControllerClient::XtimerCallback()
{
    const ScopedLock guard (pool->lock);

    for (auto it = pool->connections.begin(); it != pool->connections.end();)
    {
        if (it->second->XcheckAndCloseIdleClient (1000, pool->idleTimeout))
        {
            XPool::xretire (it->second, it->first);
            it = pool->connections.erase (it);
        }
        else
        {
            ++it;
        }
    }

    for (auto it = pool->blockedTargets.begin(); it != pool->blockedTargets.end();)
    {
        if (--it->second <= 0)
            it = pool->blockedTargets.erase (it);
        else
            ++it;
    }
}
