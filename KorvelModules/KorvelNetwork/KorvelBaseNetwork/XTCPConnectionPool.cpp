#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPConnectionPool.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelUtility/XLogger.h"

XTCPConnectionPool::XTCPConnectionPool (const String& owner, const XTCPConnectionPoolSettings& poolSettings,
                                        const String& nameOfConnections)
    : ownerName (owner),
      connectionName (nameOfConnections.isEmpty() ? owner + " connection" : nameOfConnections),
      settings (poolSettings),
      idleTimeout (poolSettings.idleTimeoutMs)
{
}

XTCPConnectionPool::~XTCPConnectionPool()
{
    bool busy = false;
    {
        const ScopedLock guard (lock);
        busy = running || ! connections.empty();
    }

    if (busy)
        Xstop();
}

void XTCPConnectionPool::XsetRunning (bool shouldRun)
{
    const ScopedLock guard (lock);
    running = shouldRun;
}

void XTCPConnectionPool::XstartWithTick (XNetworkTimerListener& client)
{
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (&client);

    XsetRunning (true);
}

void XTCPConnectionPool::XstopWithTick (XNetworkTimerListener& client)
{
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XremoveTimerListener (&client);

    Xstop();
}

bool XTCPConnectionPool::XisRunning()
{
    const ScopedLock guard (lock);
    return running;
}

void XTCPConnectionPool::xretire (const Connection& connection, const String& key)
{
    connection->XdetachOwner();
    connection->XmarkConnectionToBeClose();
    XNetworkThreadCleanupManager::XgetInstance()->XaddObjectToCleanup (connection, connectionName + " " + key,
                                                                      connection.get());
}

XTCPConnectionPool::Connection XTCPConnectionPool::XgetConnection (const String& key, bool closeOnIdle, bool create,
                                                                   bool& created, const std::function<Connection()>& make,
                                                                   const std::function<void (XTCPPooledConnection&)>& adopt,
                                                                   const std::function<bool (XTCPPooledConnection&)>& accept)
{
    created = false;

    auto take = [&] (const Connection& connection) -> Connection
    {
        if (connection == nullptr || (accept && ! accept (*connection)))
            return nullptr;

        if (! connection->XisActive())
            return nullptr;  // marked to be closed: it waits in the pool for the tick

        connection->XaddConnectionReference();
        connection->XsetCloseOnIdle (closeOnIdle);

        if (connection->XrunsThread() && ! connection->isThreadRunning() && ! connection->threadShouldExit())
            connection->startThread();

        return connection;
    };

    auto notRunning = [&]
    {
        XLogger::Xlog (XLogLevelWarning, ownerName + "->xgetConnection: TCP client service NOT running or exiting!");
    };

    auto limitReached = [&]
    {
        XLogger::Xlog (XLogLevelError, ownerName + "->xgetConnection: Pool limit of " + String (settings.maxConnections)
                                       + " connections reached. No connection to " + key + ".");
    };

    // A look-up that may open a connection looks once whether the peer of the pooled one is still
    // there; when it went away (a unit that restarted), that connection is closed and the look-up
    // opens one new connection in its place. One such replacement per look-up, never a loop.
    bool checkPeer = create;

    for (;;)
    {
        Connection pooled;
        {
            const ScopedLock guard (lock);

            if (! running)
            {
                notRunning();
                return nullptr;
            }

            const auto found = connections.find (key);

            if (found != connections.end() && found->second->XisClosed())
            {
                // Dead (a failed send or reply, or a peer that closed): the key is free at once.
                xretire (found->second, key);
                connections.erase (found);
            }
            else if (found != connections.end())
            {
                pooled = take (found->second);

                if (pooled == nullptr || ! checkPeer)
                    return pooled;
            }

            if (pooled == nullptr)
            {
                if (blockedKeys.count (key) != 0 || ! create)
                    return nullptr;

                if ((int) connections.size() >= settings.maxConnections)
                {
                    limitReached();
                    return nullptr;
                }
            }
        }

        if (pooled == nullptr)
            break;

        // Outside the pool lock: the look waits for the connection's send lock.
        if (! pooled->XhasLostPeer())
            return pooled;

        XLogger::Xlog (XLogLevelInfo, ownerName + "->xgetConnection: The peer of " + key
                                      + " closed the connection. Opening a new one.");
        pooled->XremoveConnectionReference();
        pooled->XcloseConnection();
        checkPeer = false;
    }

    // The connect (up to the connect time-out) runs without the pool lock.
    auto fresh = make();

    if (fresh == nullptr)
        return nullptr;

    created = true;
    const ScopedLock guard (lock);

    if (! running)
    {
        xretire (fresh, key);
        notRunning();
        return nullptr;
    }

    // Another user of the same key may have connected meanwhile; its connection wins.
    const auto found = connections.find (key);

    if (found != connections.end())
    {
        xretire (fresh, key);
        created = false;
        return take (found->second);
    }

    if (! fresh->XisActive())
    {
        blockedKeys.emplace (key, settings.failedConnectBlockTicks);
        xretire (fresh, key);
        return nullptr;
    }

    if ((int) connections.size() >= settings.maxConnections)
    {
        limitReached();
        xretire (fresh, key);
        created = false;
        return nullptr;
    }

    connections[key] = fresh;

    if (adopt)
        adopt (*fresh);

    return take (fresh);
}

bool XTCPConnectionPool::Xcontains (const String& key)
{
    const ScopedLock guard (lock);
    return running && connections.count (key) != 0;
}

void XTCPConnectionPool::Xrelease (const String& key)
{
    Connection released;
    {
        const ScopedLock guard (lock);
        const auto found = connections.find (key);

        if (found == connections.end())
            return;

        released = found->second;
        connections.erase (found);
    }

    // Retired (closed to every user) outside the pool lock: a user still at work on it keeps it
    // until it is done.
    xretire (released, key);
}

int XTCPConnectionPool::XgetCount()
{
    const ScopedLock guard (lock);
    return (int) connections.size();
}

void XTCPConnectionPool::XmarkAllToBeClosed()
{
    const ScopedLock guard (lock);

    for (auto& entry : connections)
        entry.second->XmarkConnectionToBeClose();
}

void XTCPConnectionPool::Xtick()
{
    const ScopedLock guard (lock);

    for (auto it = connections.begin(); it != connections.end();)
    {
        if (it->second->XcheckAndCloseIdleClient (1000, idleTimeout))
        {
            xretire (it->second, it->first);
            it = connections.erase (it);
        }
        else
        {
            ++it;
        }
    }

    for (auto it = blockedKeys.begin(); it != blockedKeys.end();)
    {
        if (--it->second <= 0)
            it = blockedKeys.erase (it);
        else
            ++it;
    }
}

void XTCPConnectionPool::Xstop()
{
    std::map<String, Connection> current;
    {
        const ScopedLock guard (lock);
        running = false;
        current.swap (connections);
    }

    // The waits run without the pool lock, so that a listener that uses the pool on a
    // connection's thread does not hold up its own end.
    for (auto& entry : current)
    {
        entry.second->XdetachOwner();
        entry.second->XmarkConnectionToBeClose();
        entry.second->signalThreadShouldExit();
        entry.second->notify();
    }

    const auto deadline = Time::getMillisecondCounter() + (uint32) jmax (0, settings.stopBudgetMs);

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

        Thread::sleep (jlimit (1, jmax (1, settings.stopRetryPauseMs), (int) (deadline - now)));
    }

    XLogger::Xlog (XLogLevelError, ownerName + "->XstopClient: " + String ((int) current.size())
                                   + " connection(s) still busy after " + String (settings.stopBudgetMs)
                                   + "ms. Handed to clean-up.");

    for (auto& entry : current)
        xretire (entry.second, entry.first);
}
