#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPConnectionPool.h"
#include "KorvelUtility/XLogger.h"

#include <limits>

// The state of the client that its connections' threads and its sends share; the connections
// hold it weakly as their owner.
struct XTCPControllerClient::XShared : public XGenericMessageRelay,
                                       public std::enable_shared_from_this<XShared>
{
    explicit XShared (const XTCPControllerClientSettings& settingsToUse)
        : settings (settingsToUse),
          pool ("XTCPControllerClient",
                XTCPConnectionPoolSettings::XfromClient (settingsToUse, std::numeric_limits<int>::max()),
                "TCP controller connection") {}

    // A counted connection of the target, null when there is none to use.
    XTCPConnectionPool::Connection xgetConnection (String& address, int port, bool closeOnIdle, bool create, bool& created)
    {
        const std::weak_ptr<XGenericProtocolListener> self = shared_from_this();

        return pool.XgetConnection (address + ":" + String (port), closeOnIdle, create, created,
                                    [&]
                                    {
                                        return std::make_shared<XTCPControllerClientConnection> (address, port, settings);
                                    },
                                    [&] (XTCPPooledConnection& connection)
                                    {
                                        static_cast<XTCPControllerClientConnection&> (connection).XsetOwner (self);
                                    });
    }

    const XTCPControllerClientSettings settings;
    XTCPConnectionPool pool;
};

namespace
{
    XTCPControllerClientConnection* xcontroller (const XTCPConnectionPool::Connection& connection)
    {
        return static_cast<XTCPControllerClientConnection*> (connection.get());
    }
}

XTCPControllerClient::XTCPControllerClient (const XTCPControllerClientSettings& settings)
    : shared (std::make_shared<XShared> (settings))
{
}

XTCPControllerClient::~XTCPControllerClient()
{
    if (shared->pool.XisRunning() || shared->pool.XgetCount() > 0)
        XstopClient();
}

void XTCPControllerClient::XstartClient()
{
    shared->pool.XstartWithTick (*this);
}

void XTCPControllerClient::XstopClient()
{
    shared->pool.XstopWithTick (*this);
}

void XTCPControllerClient::XaddGenericMessageListener (XGenericProtocolListener* listener)
{
    jassert (listener != nullptr);
    shared->listeners.Xadd (listener);
}

void XTCPControllerClient::XremoveGenericMessageListener (XGenericProtocolListener* listener)
{
    // Its call in progress on a connection's thread ends first, so its owner may delete it.
    if (! shared->listeners.XremoveAndWait (listener, shared->settings.stopBudgetMs))
        XLogger::Xlog (XLogLevelError, "XTCPControllerClient->XremoveGenericMessageListener: Listener still in a call after "
                                       + String (shared->settings.stopBudgetMs) + "ms.");
}

void XTCPControllerClient::XoverrideConnectionIdleTimeoutValue (int milliseconds)
{
    shared->pool.XsetIdleTimeout (milliseconds);
}

bool XTCPControllerClient::XsendMessage (String& address, int port, bool closeOnIdle, void* data, unsigned int length,
                                         bool& created, XSecretRange secret)
{
    // From here on only what the send holds is used: the client may go meanwhile.
    const auto state = shared;
    const XTCPConnectionPool::XHeld held (state->xgetConnection (address, port, closeOnIdle, true, created));

    if (held.connection == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTCPControllerClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }

    return xcontroller (held.connection)->XsendMessage (data, length, secret);
}

bool XTCPControllerClient::XisTCPConnected (String& address, int port, bool closeOnIdle)
{
    bool scratch = false;
    const XTCPConnectionPool::XHeld held (shared->xgetConnection (address, port, closeOnIdle, false, scratch));
    return held.connection != nullptr && xcontroller (held.connection)->XisConnected();
}

void XTCPControllerClient::XreleaseConnection (String& address, int port)
{
    bool scratch = false;
    const XTCPConnectionPool::XHeld held (shared->xgetConnection (address, port, true, false, scratch));

    if (held.connection != nullptr)
        held.connection->XmarkConnectionToBeClose();
}

void XTCPControllerClient::XreleaseAllConnections()
{
    shared->pool.XmarkAllToBeClosed();
}

void XTCPControllerClient::XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                                   void* data, unsigned int length)
{
    shared->XgenericMessageHandler (transport, address, port, data, length);
}

int XTCPControllerClient::XgetConnectionCount()
{
    return shared->pool.XgetCount();
}

void XTCPControllerClient::XtimerCallback()
{
    shared->pool.Xtick();
}
