#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPLuaClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPConnectionPool.h"
#include "KorvelUtility/XLogger.h"

#include <atomic>

// The state of the client that its connection's thread and its sends share; the connection
// holds it weakly as its owner.
struct XTCPLuaClient::XShared : public XGenericProtocolListener,
                                public std::enable_shared_from_this<XShared>
{
    XShared (const String& deviceAddress, int devicePort, const XTCPControllerClientSettings& settingsToUse)
        : address (deviceAddress),
          port (devicePort),
          settings (settingsToUse),
          // One target only: the pool never holds more than its one connection.
          pool ("XTCPLuaClient", XTCPConnectionPoolSettings::XfromClient (settingsToUse, 1), "TCP Lua connection") {}

    // The counted connection to the device, null when there is none to use.
    XTCPConnectionPool::Connection xgetConnection (bool create, bool& created)
    {
        const std::weak_ptr<XGenericProtocolListener> self = shared_from_this();

        return pool.XgetConnection (address + ":" + String (port), closeOnIdle, create, created,
                                    [&]
                                    {
                                        String target (address);
                                        return std::make_shared<XTCPControllerClientConnection> (target, port, settings);
                                    },
                                    [&] (XTCPPooledConnection& connection)
                                    {
                                        static_cast<XTCPControllerClientConnection&> (connection).XsetOwner (self);
                                    });
    }

    void XgenericMessageHandler (KorvelControlTransportType, String&, int, void* data, unsigned int size) override
    {
        const int id = clientID;
        listeners.Xcall ([&] (XLuaNetworkListener& listener)
        {
            listener.XtcpLuaClientMessageHandler (id, data, (int) size);
        });
    }

    const String address;
    const int port;
    const XTCPControllerClientSettings settings;
    std::atomic<bool> closeOnIdle { settings.idleTimeoutMs > 0 };
    std::atomic<int> clientID { 0 };
    XNetworkListenerList<XLuaNetworkListener> listeners;
    XTCPConnectionPool pool;
};

namespace
{
    XTCPControllerClientConnection* xluaConnection (const XTCPConnectionPool::Connection& connection)
    {
        return static_cast<XTCPControllerClientConnection*> (connection.get());
    }
}

XTCPLuaClient::XTCPLuaClient (String& address, int port, const XTCPControllerClientSettings& settings)
    : shared (std::make_shared<XShared> (address, port, settings))
{
}

XTCPLuaClient::~XTCPLuaClient()
{
    if (shared->pool.XisRunning() || shared->pool.XgetCount() > 0)
        XstopClient();
}

void XTCPLuaClient::XsetClientId (int id)
{
    shared->clientID = id;
}

int XTCPLuaClient::XgetClientId() const
{
    return shared->clientID;
}

void XTCPLuaClient::XaddLuaServerListener (XLuaNetworkListener* listener)
{
    shared->listeners.Xadd (listener);
}

void XTCPLuaClient::XremoveLuaServerListener (XLuaNetworkListener* listener)
{
    // Its call in progress on the connection's thread ends first, so its owner may delete it.
    shared->listeners.XremoveAndWait (listener, shared->settings.stopBudgetMs, "XTCPLuaClient->XremoveLuaServerListener");
}

void XTCPLuaClient::XoverrideConnectionIdleTimeoutValue (int milliseconds)
{
    // Below 0 counts as 0: the pool would read -1 as "drop at every tick".
    shared->pool.XsetIdleTimeout (jmax (0, milliseconds));
    shared->closeOnIdle = milliseconds > 0;
}

void XTCPLuaClient::XstartClient()
{
    shared->pool.XstartWithTick (*this);
}

void XTCPLuaClient::XstopClient()
{
    shared->pool.XstopWithTick (*this);
}

bool XTCPLuaClient::XsendMessage (void* data, unsigned int size, bool& created)
{
    // From here on only what the send holds is used: the client may go meanwhile.
    const auto state = shared;
    const XTCPConnectionPool::XHeld held (state->xgetConnection (true, created));

    if (held.connection == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTCPLuaClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }

    return xluaConnection (held.connection)->XsendMessage (data, size);
}

bool XTCPLuaClient::XisTCPConnected()
{
    bool scratch = false;
    const XTCPConnectionPool::XHeld held (shared->xgetConnection (false, scratch));
    return held.connection != nullptr && xluaConnection (held.connection)->XisConnected();
}

void XTCPLuaClient::XreleaseAllConnections()
{
    shared->pool.XmarkAllToBeClosed();
}

void XTCPLuaClient::XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                            void* data, unsigned int size)
{
    shared->XgenericMessageHandler (transport, address, port, data, size);
}

void XTCPLuaClient::XtimerCallback()
{
    shared->pool.Xtick();
}

int XTCPLuaClient::XgetConnectionCount()
{
    return shared->pool.XgetCount();
}
