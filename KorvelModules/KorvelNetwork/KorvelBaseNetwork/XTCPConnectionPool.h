#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPPooledConnection.h"
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

// The bounds and times of a connection pool.
struct XTCPConnectionPoolSettings
{
    int idleTimeoutMs = 2000;          // a close-on-idle connection unused for longer is closed;
                                       // -1: dropped at the first tick on which it is unused
    int failedConnectBlockTicks = 30;  // ticks during which a key whose connect failed is not tried
    int lostPeerMemoryTicks = 300;     // a key whose connection was lost counts as a restarting unit
                                       // (tried once a tick while it refuses) for this many ticks
                                       // from the loss, until it connects again or a connect times
                                       // out; a refused try after that blocks it as a failed connect
    int finishReadingTicks = 2;        // ticks a connection whose peer closed may take to hand on
                                       // what it still holds before it is retired all the same, and
                                       // the key's next connection hands on what it reads (counted
                                       // once the connections it waits for no longer hold it up)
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
//
// A key whose connection was lost (its peer closed it, or it failed) belongs to a unit that may
// be restarting: the look-up that finds the loss opens one new connection at once, and while the
// unit refuses, the key is tried again at most once per tick for lostPeerMemoryTicks ticks from
// the loss, so that a unit back after a moment gets the first command after the next tick. A
// connect that times out, a refused key that never had a connection, and one refused after those
// ticks block the key for failedConnectBlockTicks. A peer that closes a connection without having
// answered the last message that went out on it (one that accepts and closes, one that greets and
// closes, one that reads and closes), whatever it sent before, gets at most one new connection per
// tick; one that answered the last message before its close is reconnected at once.
//
// A lost connection that reads on its own thread hands on what its peer sent before the close,
// then is retired. The key's next connection hands nothing on until every connection of the key
// that left the pool with its thread still running has ended it, or until finishReadingTicks
// ticks have passed since it left (ticks during which it still waited for the ones before it do
// not count): the key's messages reach the listeners in the order the peer sent them, never two
// at once. A reply that a user reads itself on such a connection goes back to the user at once;
// what the user leaves the connection to hand on of it waits as the rest does.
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
    // then blocked). A closed connection leaves the pool at once; and when creating is allowed, a
    // connection whose peer has ended it leaves too (first handing on what it still holds): either
    // way a new connection is opened in its place, so that a unit that restarted gets the very
    // next message (see the class comment for the bounds).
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

    // One tick of the network timer: retires idle and inactive connections and those done with
    // their last reading, and counts the blocked keys down.
    void Xtick();

    // Stops the pool and ends every connection: asks the threads to end and waits, within the
    // stop budget, for them and for the users; what is still busy then is logged and handed to
    // the clean-up manager. It waits for no hand-on (a listener's call, a reply's apply): from the
    // stop on, no connection of the pool's run, also one that has left the pool, hands on
    // anything more, and a connection whose thread is inside a call is handed to the clean-up
    // manager once nobody else uses it, which keeps it until its thread has returned and ended.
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

    // A request with its reply: `exchange` on the connection `get` gives (nullptr when it gives
    // none: the exchange fails it), held meanwhile. When the peer had closed that connection
    // before the request reached it, after answering the one before (a unit that answers and
    // closes, whose close crossed the request: XwasClosedBeforeTheLastMessage), the request goes
    // once more on the connection `get` gives then, a new one: the peer never took it, so it
    // reaches the peer once. At most once per request; stopped work asks no more. The exchange's
    // result.
    static int XexchangeSendingAgainIfNeverTaken (const std::function<Connection()>& get,
                                                  const std::function<int (XTCPPooledConnection*)>& exchange,
                                                  const String& ownerName);

private:
    // A connection out of the pool whose thread still reads what its peer sent before the close.
    struct XFinishing
    {
        String key;
        Connection connection;
        int ticks = 0;
    };

    // The end of a connection that left the pool with its thread running: the key's next
    // connection waits for it.
    struct XLeaving
    {
        String key;
        std::shared_ptr<XTCPHandOver> handOver;
        int ticks = 0;
    };

    void xretire (const Connection& connection, const String& key);
    // Without the pool lock, at the stop: retires a connection whose thread may still run (in a
    // call), noted as leaving so that the key's next connection follows it.
    void xleaveRun (const Connection& connection, const String& key);
    // Under the pool lock, for a connection of the key that leaves the pool: while its thread may
    // still hand on what it read, the key's next connection waits for its end.
    void xnoteLeaving (const String& key, const Connection& connection);
    // Under the pool lock: the ends that a new connection of the key waits for.
    std::vector<std::shared_ptr<XTCPHandOver>> xleavingOf (const String& key) const;
    // Under the pool lock: the key's connection `lost` has lost its peer and leaves the pool,
    // first reading to the end when its thread reads. True when the caller is to close it (after
    // letting go of the pool lock).
    bool xletGoOfLost (const String& key, const Connection& lost);
    // Under the pool lock: notes the loss of the key's connection; true when the key may get a
    // new connection now (silent: the peer ended it without an answer to what went out on it).
    bool xmayReplaceLost (const String& key, bool silent);
    // Under the pool lock: blocks the key for `ticks` ticks, or longer when it is blocked longer.
    void xblock (const String& key, int ticks);

    const String ownerName;
    const String connectionName;
    const XTCPConnectionPoolSettings settings;
    CriticalSection lock;
    std::map<String, Connection> connections;
    std::map<String, int> blockedKeys;    // key -> ticks left
    std::map<String, int> lostKeys;       // key whose connection was lost -> ticks since its last try
    std::set<String> connectedThisTick;   // keys that got a new connection since the last tick
    std::vector<XFinishing> finishing;
    std::vector<XLeaving> leaving;        // in the order the connections left
    std::atomic<int> idleTimeout;
    bool running = false;
    // The stop of the current run, shared by every connection taken in during it (guarded by
    // lock): requested by the stop, which so reaches the connections that have left the pool too;
    // a start after a stop begins a new run.
    std::shared_ptr<XStopToken> run = std::make_shared<XStopToken>();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPConnectionPool)
};
