#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPGenericClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPConnectionPool.h"
#include "KorvelUtility/XLogger.h"

// The state of the client that its connections' threads and its sends share; the connections
// hold it weakly as their owner.
struct XTCPGenericClient::XShared : public XGenericMessageRelay,
                                    public std::enable_shared_from_this<XShared>
{
    explicit XShared (const XTCPGenericClientSettings& settingsToUse)
        : settings (settingsToUse),
          pool ("XTCPGenericClient", XTCPConnectionPoolSettings::XfromClient (settingsToUse, settingsToUse.maxConnections),
                "TCP generic connection") {}

    // A counted connection of the address made for the description, null when there is none to
    // use. A connection of another description is refused (logged).
    XTCPConnectionPool::Connection xgetConnection (String& address, int port, const XGenericProtocolDescription* description,
                                                   bool closeOnIdle, bool create, bool& created, const XGenericProtocolOwner& owner)
    {
        const std::weak_ptr<XGenericProtocolListener> self = shared_from_this();

        return pool.XgetConnection (address + ":" + String (port), closeOnIdle, create, created,
                                    [&]
                                    {
                                        return std::make_shared<XTCPGenericClientConnection> (address, port, description, settings, owner);
                                    },
                                    [&] (XTCPPooledConnection& connection)
                                    {
                                        static_cast<XTCPGenericClientConnection&> (connection).XsetOwner (self);
                                    },
                                    [&] (XTCPPooledConnection& connection)
                                    {
                                        if (static_cast<XTCPGenericClientConnection&> (connection).XisSameProtocolDescription (description))
                                            return true;

                                        XLogger::Xlog (XLogLevelError, "XTCPGenericClient->xgetConnection: Detected a different protocol for connection. Abort!");
                                        return false;
                                    });
    }

    // The same for a send named `caller`, which logs "Failed to get connection! Aborted!" when
    // there is none.
    XTCPConnectionPool::Connection xgetConnectionFor (const char* caller, String& address, int port,
                                                      const XGenericProtocolDescription* description, bool closeOnIdle,
                                                      bool create, bool& created, const XGenericProtocolOwner& owner = {})
    {
        auto connection = xgetConnection (address, port, description, closeOnIdle, create, created, owner);

        if (connection == nullptr)
            XLogger::Xlog (XLogLevelError, String (caller) + ": Failed to get connection! Aborted!");

        return connection;
    }

    const XTCPGenericClientSettings settings;
    XTCPConnectionPool pool;
};

namespace
{
    XTCPGenericClientConnection* xgeneric (const XTCPConnectionPool::Connection& connection)
    {
        return static_cast<XTCPGenericClientConnection*> (connection.get());
    }

    // Sends the messages in order, pausing for each gap above 0 but not after the last message; every
    // message is sent even when one before it failed. A pause that ends the sending leaves the
    // rest unsent: false.
    bool xsendAll (XTCPGenericClientConnection& connection, const Array<const unsigned char*>& messages, const Array<int>& sizes,
                   const Array<int>* gaps, const XTCPGenericClient::XPause& pause)
    {
        bool allSent = true;
        const int count = jmin (messages.size(), sizes.size());

        for (int index = 0; index < count; ++index)
        {
            if (! connection.XsendMessage (messages.getUnchecked (index), (unsigned int) jmax (0, sizes.getUnchecked (index))))
                allSent = false;

            if (gaps == nullptr || index + 1 >= count || index >= gaps->size() || gaps->getUnchecked (index) <= 0)
                continue;

            const int gap = gaps->getUnchecked (index);

            if (pause == nullptr)
                Thread::sleep (gap);
            else if (! pause (gap))
                return false;
        }

        return allSent;
    }
}

XTCPGenericClient::XTCPGenericClient (const XTCPGenericClientSettings& settings)
    : shared (std::make_shared<XShared> (settings))
{
}

XTCPGenericClient::~XTCPGenericClient()
{
    if (shared->pool.XisRunning() || shared->pool.XgetCount() > 0)
        XstopClient();
}

void XTCPGenericClient::XstartClient()
{
    shared->pool.XstartWithTick (*this);
}

void XTCPGenericClient::XstopClient()
{
    shared->pool.XstopWithTick (*this);
}

void XTCPGenericClient::XaddGenericMessageListener (XGenericProtocolListener* listener)
{
    jassert (listener != nullptr);
    shared->listeners.Xadd (listener);
}

void XTCPGenericClient::XremoveGenericMessageListener (XGenericProtocolListener* listener)
{
    // Its call in progress on a reader thread ends first, so its owner may delete it.
    shared->listeners.XremoveAndWait (listener, shared->settings.stopBudgetMs,
                                      "XTCPGenericClient->XremoveGenericMessageListener");
}

void XTCPGenericClient::XaddLastingListener (XGenericProtocolListener* listener, XCallsInProgress& calls)
{
    jassert (listener != nullptr);
    shared->listeners.XaddLasting (listener, calls);
}

void XTCPGenericClient::XremoveLastingListener (XGenericProtocolListener* listener)
{
    shared->listeners.Xremove (listener);
}

void XTCPGenericClient::XoverrideConnectionIdleTimeoutValue (int milliseconds)
{
    shared->pool.XsetIdleTimeout (milliseconds);
}

bool XTCPGenericClient::XsendMessage (String& address, int port, const XGenericProtocolDescription* description,
                                      bool closeOnIdle, void* data, unsigned int length, const XGenericProtocolOwner& owner)
{
    // From here on only what the send holds is used: the client may go meanwhile.
    const auto state = shared;
    bool created = false;
    const XTCPConnectionPool::XHeld held (state->xgetConnectionFor ("XTCPGenericClient->XsendMessage", address, port, description,
                                                                    closeOnIdle, true, created, owner));

    return held.connection != nullptr && xgeneric (held.connection)->XsendMessage (data, length);
}

int XTCPGenericClient::XsendMessageAndGetReply (String& address, int port, const XGenericProtocolDescription* description,
                                                bool closeOnIdle, void* data, unsigned int length, void* reply,
                                                unsigned int capacity, const XGenericProtocolOwner& owner,
                                                const XTCPGenericClientConnection::XReplyReader& read)
{
    const auto state = shared;
    return XTCPConnectionPool::XexchangeSendingAgainIfNeverTaken (
        [&]
        {
            bool created = false;
            return state->xgetConnectionFor ("XTCPGenericClient->XsendMessageAndGetReply", address, port, description,
                                             closeOnIdle, true, created, owner);
        },
        [&] (XTCPPooledConnection* connection)
        {
            return connection != nullptr
                     ? static_cast<XTCPGenericClientConnection*> (connection)->XsendMessageAndGetReply (data, length, reply, capacity, read)
                     : -1;
        },
        "XTCPGenericClient->XsendMessageAndGetReply");
}

bool XTCPGenericClient::XsendStartupMessage (String& address, int port, const XGenericProtocolDescription* description,
                                             bool closeOnIdle, const Array<const unsigned char*>& messages,
                                             const Array<int>& sizes, const Array<int>& gaps,
                                             const XGenericProtocolOwner& owner, const XPause& pause)
{
    const auto state = shared;
    bool created = false;
    const XTCPConnectionPool::XHeld held (state->xgetConnectionFor ("XTCPGenericClient->XsendStartupMessage", address, port, description,
                                                                    closeOnIdle, true, created, owner));

    if (held.connection == nullptr)
        return false;

    // Start-up messages go only over a new connection.
    return ! created || xsendAll (*xgeneric (held.connection), messages, sizes, &gaps, pause);
}

bool XTCPGenericClient::XsendPeriodicMessage (String& address, int port, const XGenericProtocolDescription* description,
                                              bool closeOnIdle, const Array<const unsigned char*>& messages,
                                              const Array<int>& sizes)
{
    const auto state = shared;
    bool created = false;
    const XTCPConnectionPool::XHeld held (state->xgetConnectionFor ("XTCPGenericClient->XsendPeriodicMessage", address, port, description,
                                                                    closeOnIdle, false, created));

    return held.connection != nullptr && xsendAll (*xgeneric (held.connection), messages, sizes, nullptr, {});
}

void XTCPGenericClient::XreleaseConnection (String& address, int port, const XGenericProtocolDescription*)
{
    // The address's connection goes whatever description it was made for.
    bool created = false;
    const XTCPConnectionPool::XHeld held (shared->pool.XgetConnection (address + ":" + String (port), true, false, created,
                                                                       [] { return XTCPConnectionPool::Connection(); }));

    if (held.connection != nullptr)
        held.connection->XmarkConnectionToBeClose();
}

void XTCPGenericClient::XreleaseAllConnections()
{
    shared->pool.XmarkAllToBeClosed();
}

bool XTCPGenericClient::XtestTCPConnection (String& address, int port)
{
    StreamingSocket probe;
    const bool connected = XNetworkIO::Xconnect (probe, address, port, shared->settings.connectTimeoutMs);
    probe.close();
    return connected;
}

void XTCPGenericClient::XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                                void* data, unsigned int length)
{
    shared->XgenericMessageHandler (transport, address, port, data, length);
}

int XTCPGenericClient::XgetConnectionCount()
{
    return shared->pool.XgetCount();
}

void XTCPGenericClient::XtimerCallback()
{
    shared->pool.Xtick();
}
