#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNameLookup.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XSystemSetting.h"

#include <map>

// The state of the client that its sends share.
struct XUDPClient::XPool
{
    using Connection = std::shared_ptr<XUDPClientConnection>;

    explicit XPool (const XUDPClientSettings& settingsToUse)
        : idleTimeout (settingsToUse.idleTimeoutMs), settings (settingsToUse) {}

    // A counted connection for one send, null when there is none to use.
    Connection xgetConnection (const String& address, const String& interfaceAddress, int port, int localPort);

    CriticalSection lock;
    std::map<String, Connection> connections;
    std::atomic<int> idleTimeout;
    bool running = false;
    // Stopped by the client's stop: it ends the sends' waits for names at once.
    XStopToken stop;
    const XUDPClientSettings settings;
};

namespace
{
    // A send's hold on its connection, let go when the send ends.
    struct XHeldConnection
    {
        explicit XHeldConnection (std::shared_ptr<XUDPClientConnection> held) : connection (std::move (held)) {}
        ~XHeldConnection()
        {
            if (connection != nullptr)
                connection->XremoveConnectionReference();
        }

        std::shared_ptr<XUDPClientConnection> connection;
    };
}

XUDPClient::XUDPClient (const XUDPClientSettings& clientSettings)
    : XUDPClient (0, clientSettings)
{
}

XUDPClient::XUDPClient (int localPort, const XUDPClientSettings& clientSettings)
    : pool (std::make_shared<XPool> (clientSettings)),
      defaultLocalPort (localPort)
{
}

XUDPClient::~XUDPClient()
{
    bool running = false;
    {
        const ScopedLock guard (pool->lock);
        running = pool->running;
    }

    if (running)
        XstopClient();
}

void XUDPClient::XstartClient()
{
    if (auto timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    const ScopedLock guard (pool->lock);
    pool->running = true;
    pool->stop.XclearStop();
}

void XUDPClient::XstopClient()
{
    if (auto timer = XNetworkTimerManager::XgetInstance())
        timer->XremoveTimerListener (this);

    {
        const ScopedLock guard (pool->lock);
        pool->running = false;
    }

    pool->stop.XrequestStop();
    const auto deadline = Time::getMillisecondCounter() + (uint32) jmax (0, pool->settings.stopBudgetMs);

    for (;;)
    {
        std::vector<XPool::Connection> retired;
        {
            const ScopedLock guard (pool->lock);

            for (auto it = pool->connections.begin(); it != pool->connections.end();)
            {
                if (it->second->XcheckAndCloseIdleClient (1000, 0))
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
                XLogger::Xlog (XLogLevelError, "XUDPClient->XstopClient: " + String ((int) pool->connections.size())
                                               + " connection(s) still held by a send after "
                                               + String (pool->settings.stopBudgetMs) + "ms. Handed to clean-up.");

                for (auto& entry : pool->connections)
                    XNetworkThreadCleanupManager::XgetInstance()->XaddObjectToCleanup (entry.second, "UDP client connection " + entry.first);

                pool->connections.clear();
                return;
            }
        }

        retired.clear();  // deleted outside the pool lock
        const auto left = (int) (deadline - Time::getMillisecondCounter());
        Thread::sleep (jlimit (1, jmax (1, pool->settings.stopRetryPauseMs), left));
    }
}

void XUDPClient::XoverrideConnectionIdleTimeoutValue (int milliseconds)
{
    pool->idleTimeout = milliseconds;
}

bool XUDPClient::xsend (const String& address, const String& interfaceAddress, int port, int localPort,
                        void* data, unsigned int length, const char* caller, const char* failureLine)
{
    // From here on only what the send holds is used: the client may go meanwhile.
    const auto shared = pool;
    String number;
    {
        // A name is looked up before any connection or lock is taken, waiting at most the
        // client's own wait, and no longer than the client's stop or that of the calling work.
        // A stop that comes while the lookup runs ends the send, also when the client is started
        // again before the lookup returns: the mark stays stopped, where the token is clear again.
        const XStopToken::XScope clientStop (shared->stop);
        const auto mark = XStopToken::XMark::XofCurrentWork();
        const bool found = XNameLookup::XfindDatagramAddress (address, port, shared->settings.nameLookupWaitMs, caller, number);

        if (! found || (mark.XisStopped() && ! XStopToken::XcurrentIsStopped()))
        {
            XNetworkIO::XisStoppedSend (mark, false, caller, address, port);
            return false;
        }
    }

    const XHeldConnection held (shared->xgetConnection (number, interfaceAddress, port, localPort));

    if (held.connection == nullptr)
    {
        XLogger::Xlog (XLogLevelError, failureLine);
        return false;
    }

    return held.connection->XsendMessage (data, length);
}

bool XUDPClient::XsendMessage (String& address, int port, int localPort, void* data, unsigned int length)
{
    return xsend (address, XUDPClientConnection::C_emptyInterfaceIP, port, localPort, data, length, "XUDPClient->XsendMessage",
                  "XUDPClient->XsendMessage: Failed to get connection! Aborted!");
}

bool XUDPClient::XsendMessage (String& address, int port, void* data, unsigned int length)
{
    return XsendMessage (address, port, defaultLocalPort, data, length);
}

bool XUDPClient::XsendMessageToInterface (const String& address, const String& interfaceAddress, int port,
                                          void* data, unsigned int length)
{
    return xsend (address, interfaceAddress, port, defaultLocalPort, data, length, "XUDPClient->XsendMessageToInterface",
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

XUDPClient::XPool::Connection XUDPClient::XPool::xgetConnection (const String& address, const String& interfaceAddress,
                                                                  int port, int localPort)
{
    const ScopedLock guard (lock);

    if (! running)
    {
        XLogger::Xlog (XLogLevelWarning, "XUDPClient->xgetConnection: UDP client service NOT running or exiting!");
        return nullptr;
    }

    const String key = address + ":" + interfaceAddress + ":" + String (port) + ":" + String (localPort);
    auto& connection = connections[key];

    if (connection == nullptr)
    {
        // Every target a caller names would otherwise cost a socket until the next idle check.
        if ((int) connections.size() > settings.maxConnections)
        {
            connections.erase (key);
            XLogger::Xlog (XLogLevelError, "XUDPClient->xgetConnection: Connection pool full ("
                                           + String (settings.maxConnections) + "). Send to " + address + ":"
                                           + String (port) + " refused.");
            return nullptr;
        }

        connection = std::make_shared<XUDPClientConnection> (address, interfaceAddress, port, localPort, settings);
    }

    if (! connection->XisActive())
        return nullptr;

    connection->XaddConnectionReference();
    return connection;
}

int XUDPClient::XgetConnectionCount()
{
    const ScopedLock guard (pool->lock);
    return (int) pool->connections.size();
}

void XUDPClient::XtimerCallback()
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
}
