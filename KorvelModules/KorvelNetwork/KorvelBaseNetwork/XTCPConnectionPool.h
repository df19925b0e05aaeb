#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPPooledConnection.h"
#include <functional>
#include <map>
#include <memory>

// The bounds and times of a connection pool.
struct XTCPConnectionPoolSettings
{
    int idleTimeoutMs = 2000;          // a close-on-idle connection unused for longer is closed;
                                       // -1: dropped at the first tick on which it is unused
    int failedConnectBlockTicks = 30;  // ticks during which a key whose connect failed is not tried
    int maxConnections = 256;          // connections at most; past it no new one is made
    int stopBudgetMs = 120000;         // the stop's whole wait for threads and users
    int stopRetryPauseMs = 50;         // the stop's pause between two looks

    // The pool's part of a client's settings, whose fields carry the same names.
    template <typename ClientSettings>
    static XTCPConnectionPoolSettings XfromClient (const ClientSettings& client, int maxConnections)
    {
        XTCPConnectionPoolSettings pool;
        pool.idleTimeoutMs = client.idleTimeoutMs;
        pool.failedConnectBlockTicks = client.failedConnectBlockTicks;
        pool.maxConnections = maxConnections;
        pool.stopBudgetMs = client.stopBudgetMs;
        pool.stopRetryPauseMs = client.stopRetryPauseMs;
        return pool;
    }
};

// The pool of a TCP client's connections (most run threads of their own): one connection per
// key, counted while in use. The connect of a new connection runs outside the pool lock, so an
// unreachable peer holds up neither other keys nor the tick. Connections that leave the pool
// (idle, failed, released, at the stop) are retired through the thread clean-up manager once
// their thread has ended and nobody uses them, so a user or a thread still at work on one never
// sees it freed.
class XTCPConnectionPool
{
public:
    using Connection = std::shared_ptr<XTCPPooledConnection>;

    // ownerName begins the log lines ("XTCPTaldorClient"); connectionName and the key name a
    // retired connection to the clean-up manager (by default ownerName + " connection").
    XTCPConnectionPool (const String& ownerName, const XTCPConnectionPoolSettings& settings,
                        const String& connectionName = {});
    ~XTCPConnectionPool();

    void XsetRunning (bool running);
    // The start and stop of a client of the pool: the client joins the network tick and the
    // pool runs; at the stop the client leaves the tick first, then the pool stops (Xstop).
    void XstartWithTick (XNetworkTimerListener& client);
    void XstopWithTick (XNetworkTimerListener& client);
    bool XisRunning();
    void XsetIdleTimeout (int milliseconds)   { idleTimeout = milliseconds; }

    // The connection of the key, counted for the caller (who lets it go with
    // XremoveConnectionReference), with its close-on-idle flag set and its thread started; null
    // when the pool is stopped, the key's connection is marked to be closed, the key is blocked,
    // creating is not allowed, the bound is reached (logged) or the connect failed (the key is
    // then blocked). A closed connection is retired at once; and when creating is allowed, a
    // connection whose peer has ended it is closed and retired too: either way one new
    // connection is opened in its place, so that a unit that restarted gets the very next
    // message.
    // `make` connects a new connection; `adopt` is called under the pool lock for a new
    // connection that enters the pool. `created` tells whether this call made it. `accept`, when
    // given, is asked under the pool lock whether the caller may use the key's connection; a
    // refused one (the refusal logs its own reason) is neither counted nor changed.
    Connection XgetConnection (const String& key, bool closeOnIdle, bool create, bool& created,
                               const std::function<Connection()>& make,
                               const std::function<void (XTCPPooledConnection&)>& adopt = {},
                               const std::function<bool (XTCPPooledConnection&)>& accept = {});

    bool Xcontains (const String& key);
    int XgetCount();
    // Takes the key's connection out of the pool at once and retires it, closed to every user:
    // the key's next look-up opens a new connection. A key without one is left as it is.
    void Xrelease (const String& key);
    // Marks every connection to be closed; the next tick retires them.
    void XmarkAllToBeClosed();

    // One tick of the network timer: retires idle and inactive connections and counts the
    // blocked keys down.
    void Xtick();

    // Stops the pool and ends every connection: asks the threads to end and waits, within the
    // stop budget, for them and for the users; what is still busy then is logged and handed to
    // the clean-up manager.
    void Xstop();

    // A user's hold on a connection, let go when the user is done.
    struct XHeld
    {
        explicit XHeld (Connection held) : connection (std::move (held)) {}
        ~XHeld()
        {
            if (connection != nullptr)
                connection->XremoveConnectionReference();
        }

        Connection connection;

        JUCE_DECLARE_NON_COPYABLE (XHeld)
    };

private:
    void xretire (const Connection& connection, const String& key);

    const String ownerName;
    const String connectionName;
    const XTCPConnectionPoolSettings settings;
    CriticalSection lock;
    std::map<String, Connection> connections;
    std::map<String, int> blockedKeys;
    std::atomic<int> idleTimeout;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPConnectionPool)
};
