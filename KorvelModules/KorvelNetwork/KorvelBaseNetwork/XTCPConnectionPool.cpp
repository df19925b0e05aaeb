#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPConnectionPool.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"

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

    if (shouldRun && run->XisStopRequested())
        run = std::make_shared<XStopToken>();

    running = shouldRun;
}

void XTCPConnectionPool::XstartWithTick (XNetworkTimerListener& client)
{
    if (auto timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (&client);

    XsetRunning (true);
}

void XTCPConnectionPool::XstopWithTick (XNetworkTimerListener& client)
{
    if (auto timer = XNetworkTimerManager::XgetInstance())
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

void XTCPConnectionPool::xnoteLeaving (const String& key, const Connection& connection)
{
    if (connection->XreadsOnItsThread() && connection->isThreadRunning() && ! connection->XgetHandOver()->XisDone())
        leaving.push_back ({ key, connection->XgetHandOver(), 0 });
}

std::vector<std::shared_ptr<XTCPHandOver>> XTCPConnectionPool::xleavingOf (const String& key) const
{
    std::vector<std::shared_ptr<XTCPHandOver>> ends;

    for (const auto& entry : leaving)
        if (entry.key == key && ! entry.handOver->XisDone())
            ends.push_back (entry.handOver);

    return ends;
}

void XTCPConnectionPool::xblock (const String& key, int ticks)
{
    auto& left = blockedKeys[key];
    left = jmax (left, ticks);
}

bool XTCPConnectionPool::xletGoOfLost (const String& key, const Connection& lost)
{
    connections.erase (key);
    // Closed or not, its thread may be handing on what it read before the loss.
    xnoteLeaving (key, lost);

    if (lost->XisClosed())
    {
        // Its thread has handed on everything it read, or a failure ended it.
        xretire (lost, key);
        return false;
    }

    if (lost->XreadsOnItsThread() && lost->isThreadRunning())
    {
        // What the peer sent before its close is in the socket still: the thread reads it and
        // hands it on, then closes the connection; the tick retires it.
        finishing.push_back ({ key, lost, 0 });
        lost->XfinishReading();
        return false;
    }

    xretire (lost, key);
    return true;
}

int XTCPConnectionPool::XexchangeSendingAgainIfNeverTaken (const std::function<Connection()>& get,
                                                           const std::function<int (XTCPPooledConnection*)>& exchange,
                                                           const String& ownerName)
{
    Connection first;
    int result = -1;
    {
        const XHeld held (get());
        result = exchange (held.connection.get());
        first = held.connection;
    }

    if (first == nullptr || XStopToken::XcurrentIsStopped() || ! first->XwasClosedBeforeTheLastMessage())
        return result;

    XLogger::Xlog (XLogLevelInfo, ownerName + ": " + first->XgetAddress() + ":" + String (first->XgetPort())
                                  + " closed the connection before the request reached it. Sending it on a new connection.");
    const XHeld fresh (get());
    return exchange (fresh.connection.get());
}

bool XTCPConnectionPool::xmayReplaceLost (const String& key, bool silent)
{
    lostKeys[key] = 0;

    // A peer that closes a connection without answering what went out on it (it accepts and
    // closes, or greets and closes) gets no second connection before the next tick.
    if (! silent || connectedThisTick.count (key) == 0)
        return true;

    XLogger::Xlog (XLogLevelError, ownerName + "->xgetConnection: The peer of " + key + " closed its new connection "
                                   + "without an answer. No other connection before the next tick.");
    xblock (key, 1);
    return false;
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

    // The key's connection when the look-up may use it as it is; `lost` when it has lost its
    // peer, and the look-up goes on to open a new one (or to refuse).
    Connection pooled, lost;
    bool silent = false;

    // Under the pool lock, for a key without a connection.
    auto mayConnect = [&]
    {
        if (lost != nullptr && ! xmayReplaceLost (key, silent))
            return false;

        if (blockedKeys.count (key) != 0 || ! create)
            return false;

        if ((int) connections.size() >= settings.maxConnections)
        {
            limitReached();
            return false;
        }

        return true;
    };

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
            lost = found->second;
            xletGoOfLost (key, lost);
        }
        else if (found != connections.end())
        {
            pooled = take (found->second);

            if (pooled == nullptr && found->second->XisClosed())
            {
                // Closed while it was looked at (its thread met the peer's close): lost as above,
                // not a connection waiting for the tick.
                lost = found->second;
                xletGoOfLost (key, lost);
            }
            else if (pooled == nullptr || ! create)
            {
                // Only a look-up that may open a connection asks whether the peer is still there.
                return pooled;
            }
        }
    }

    // Outside the pool lock: these looks wait for the connection's send lock.
    if (pooled != nullptr)
    {
        if (! pooled->XhasLostPeer())
            return pooled;

        pooled->XremoveConnectionReference();
        lost = pooled;
        XLogger::Xlog (XLogLevelInfo, ownerName + "->xgetConnection: The peer of " + key + " closed the connection.");
    }

    // A peer whose close crossed the last message, after it had answered the one before, answered
    // all it read.
    silent = lost != nullptr && lost->XwasEndedByPeer() && lost->XwasLeftUnanswered() && ! lost->XwasClosedBeforeTheLastMessage();
    bool closeLost = false, connectNow = false;
    Connection result;
    {
        const ScopedLock guard (lock);
        const auto found = connections.find (key);

        if (pooled != nullptr && found != connections.end() && found->second == pooled)
            closeLost = xletGoOfLost (key, pooled);

        if (! running)
            notRunning();
        else if (connections.count (key) != 0)
            result = take (connections[key]);  // another user of the key replaced it meanwhile
        else
            connectNow = mayConnect();
    }

    // A close waits for the connection's send lock: never under the pool lock.
    if (closeLost)
        pooled->XcloseConnection();

    if (! connectNow)
        return result;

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
        // A connect that the stop of its work (XStopToken) ended says nothing of the target.
        if (XStopToken::XcurrentIsStopped())
        {
            xretire (fresh, key);
            return nullptr;
        }

        const auto restarting = lostKeys.find (key);

        if (restarting != lostKeys.end() && fresh->XwasRefused())
        {
            // A unit that was connected a moment ago and refuses now is restarting: it is
            // tried again after the next tick, for as long as the loss is remembered.
            xblock (key, 1);
        }
        else
        {
            lostKeys.erase (key);
            xblock (key, settings.failedConnectBlockTicks);
        }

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
    fresh->XjoinPoolRun (run);
    connectedThisTick.insert (key);
    lostKeys.erase (key);
    // Before its thread starts: it hands on nothing before the connections it replaced.
    fresh->XfollowPredecessors (xleavingOf (key));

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
        xnoteLeaving (key, released);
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
        // Closed before this tick's idle check: lost (a failure, or the peer's close), not idle.
        const bool wasClosed = it->second->XisClosed();

        if (it->second->XcheckAndCloseIdleClient (1000, idleTimeout))
        {
            if (wasClosed)
                lostKeys[it->first] = 0;

            xnoteLeaving (it->first, it->second);
            xretire (it->second, it->first);
            it = connections.erase (it);
        }
        else
        {
            ++it;
        }
    }

    for (auto it = finishing.begin(); it != finishing.end();)
    {
        // Its time to hand on begins once the connections before it no longer hold it up.
        if (it->connection->XisClosed() || ! it->connection->isThreadRunning()
              || (! it->connection->XgetHandOver()->XisWaiting() && ++it->ticks > settings.finishReadingTicks))
        {
            xretire (it->connection, it->key);
            it = finishing.erase (it);
        }
        else
        {
            ++it;
        }
    }

    for (auto it = leaving.begin(); it != leaving.end();)
    {
        if (it->handOver->XisDone())
        {
            it = leaving.erase (it);
        }
        else if (! it->handOver->XisWaiting() && ++it->ticks > settings.finishReadingTicks)
        {
            // A thread that takes longer (a listener that does not return) holds up its key's
            // messages no longer.
            it->handOver->XsetDone();
            it = leaving.erase (it);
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

    for (auto it = lostKeys.begin(); it != lostKeys.end();)
    {
        if (++it->second > settings.lostPeerMemoryTicks)
            it = lostKeys.erase (it);
        else
            ++it;
    }

    connectedThisTick.clear();
}

void XTCPConnectionPool::Xstop()
{
    std::vector<std::pair<String, Connection>> current;
    {
        const ScopedLock guard (lock);
        running = false;
        // Every connection of this run, also one that left the pool with its thread still
        // handing on, drops what it still holds and begins no hand-on any more. Requested before
        // the threads are looked at (XHandOnCall).
        run->XrequestStop();
        current.assign (connections.begin(), connections.end());
        connections.clear();

        for (auto& entry : finishing)
            current.emplace_back (entry.key, entry.connection);

        finishing.clear();

        // The connections that left the pool earlier stay the predecessors of their keys: stopped,
        // they hand nothing on and end at once, unless a thread is still in a call, which a new
        // run's connection of the key then follows (the tick lets it go as ever).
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
            const bool unused = it->second.use_count() == 1;

            // Free: the thread has ended and nobody but this map holds it.
            if (unused && ! it->second->isThreadRunning() && it->second->XcheckAndCloseIdleClient (1000, -1))
            {
                it = current.erase (it);
            }
            else if (unused && it->second->XisHandingOn())
            {
                // Inside a listener's call (or an apply) that the stop does not wait for: the
                // thread ends on its own once the call returns, and the connection is kept until then.
                XLogger::Xlog (XLogLevelError, ownerName + "->XstopClient: The thread of " + it->first
                                               + " is still in a listener call. Left to end on its own.");
                xleaveRun (it->second, it->first);
                it = current.erase (it);
            }
            else
            {
                ++it;
            }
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
        xleaveRun (entry.second, entry.first);
}

void XTCPConnectionPool::xleaveRun (const Connection& connection, const String& key)
{
    // A new run's connection of the key hands on nothing before this thread has ended.
    {
        const ScopedLock guard (lock);
        xnoteLeaving (key, connection);
    }

    xretire (connection, key);
}
