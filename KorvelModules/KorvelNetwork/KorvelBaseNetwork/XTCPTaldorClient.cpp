#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPConnectionPool.h"
#include "KorvelNetwork/KorvelTaldorProtocol/XTaldorMessage.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"

namespace
{
    XTCPTaldorClientConnection* xtaldor (const XTCPConnectionPool::Connection& connection)
    {
        return static_cast<XTCPTaldorClientConnection*> (connection.get());
    }
}

// The state of the client that its requests, its group senders and its connections' threads
// share; the connections hold it weakly as their owner.
struct XTCPTaldorClient::XShared : public XTaldorProtocolListener,
                                   public std::enable_shared_from_this<XShared>
{
    explicit XShared (const XTCPTaldorClientSettings& settingsToUse)
        : settings (settingsToUse),
          pool ("XTCPTaldorClient", XTCPConnectionPoolSettings::XfromClient (settingsToUse, settingsToUse.maxConnections)) {}

    void XtaldorMessageHandler (uint64 deviceID, const String& address, int port, MemoryBlock& frame,
                                uint32 length) override
    {
        listeners.XcallUnlessStopped ([&] (XTaldorProtocolListener& listener)
        {
            listener.XtaldorMessageHandler (deviceID, address, port, frame, length);
        });
    }

    // A counted connection of the endpoint, null when there is none to use.
    XTCPConnectionPool::Connection xgetConnection (uint64 deviceID, const String& address, int port, bool closeOnIdle,
                                                   bool create, bool& created)
    {
        bool asynchronousMode = false;
        MemoryBlock keepAliveFrame;
        {
            const ScopedLock guard (startLock);
            asynchronousMode = asynchronous;
            // Not by assignment: the framework's copy of an empty block hands memcpy a null pointer.
            keepAliveFrame.replaceAll (keepAlive.getData(), keepAlive.getSize());
        }

        const std::weak_ptr<XTaldorProtocolListener> self = shared_from_this();

        return pool.XgetConnection (XmakeEndpointKey (deviceID, address, port), closeOnIdle, create, created,
                                    [&]
                                    {
                                        return std::make_shared<XTCPTaldorClientConnection> (deviceID, address, port,
                                                                                             asynchronousMode, keepAliveFrame,
                                                                                             settings);
                                    },
                                    [&] (XTCPPooledConnection& connection)
                                    {
                                        static_cast<XTCPTaldorClientConnection&> (connection).XsetOwner (self);
                                    });
    }

    bool xsendMessage (uint64 deviceID, const String& address, int port, bool closeOnIdle, const void* frame, uint32 length)
    {
        bool created = false;
        const XTCPConnectionPool::XHeld held (xgetConnection (deviceID, address, port, closeOnIdle, true, created));

        if (held.connection == nullptr)
        {
            XLogger::Xlog (XStopToken::XfailureLevel(), "XTCPTaldorClient->XsendMessage: Failed to get connection! Aborted!");
            return false;
        }

        return xtaldor (held.connection)->XsendMessage (frame, length);
    }

    const XTCPTaldorClientSettings settings;
    XTCPConnectionPool pool;
    XNetworkListenerList<XTaldorProtocolListener> listeners;
    CriticalSection startLock;
    bool asynchronous = false;  // guarded by startLock
    MemoryBlock keepAlive;      // guarded by startLock
};

XTCPTaldorClient::XTCPTaldorClient (const XTCPTaldorClientSettings& settings)
    : shared (std::make_shared<XShared> (settings))
{
}

XTCPTaldorClient::~XTCPTaldorClient()
{
    if (shared->pool.XisRunning() || shared->pool.XgetCount() > 0)
        XstopClient();
}

void XTCPTaldorClient::XstartClient (bool asynchronous, const void* keepAlive, uint32 keepAliveLength)
{
    {
        const ScopedLock guard (shared->startLock);
        shared->asynchronous = asynchronous;

        if (keepAlive != nullptr && keepAliveLength > 0)
            shared->keepAlive.replaceAll (keepAlive, keepAliveLength);
        else
            shared->keepAlive.reset();
    }

    shared->pool.XstartWithTick (*this);
}

void XTCPTaldorClient::XstopClient()
{
    shared->pool.XstopWithTick (*this);
}

void XTCPTaldorClient::XaddTaldorMessageListener (XTaldorProtocolListener* listener)
{
    jassert (listener != nullptr);
    shared->listeners.Xadd (listener);
}

void XTCPTaldorClient::XremoveTaldorMessageListener (XTaldorProtocolListener* listener)
{
    if (! shared->listeners.XremoveAndWait (listener, shared->settings.stopBudgetMs))
        XLogger::Xlog (XLogLevelError, "XTCPTaldorClient->XremoveTaldorMessageListener: Listener still in a call after "
                                       + String (shared->settings.stopBudgetMs) + "ms.");
}

void XTCPTaldorClient::XaddLastingListener (XTaldorProtocolListener* listener, XCallsInProgress& calls)
{
    jassert (listener != nullptr);
    shared->listeners.XaddLasting (listener, calls);
}

void XTCPTaldorClient::XremoveLastingListener (XTaldorProtocolListener* listener)
{
    shared->listeners.Xremove (listener);
}

void XTCPTaldorClient::XoverrideConnectionIdleTimeoutValue (int milliseconds)
{
    shared->pool.XsetIdleTimeout (milliseconds);
}

String XTCPTaldorClient::XmakeEndpointKey (uint64 deviceID, const String& address, int port)
{
    return String (deviceID) + ":" + address + ":" + String (port);
}

bool XTCPTaldorClient::XisBusyReply (const void* frame, uint32 length)
{
    const auto* bytes = static_cast<const unsigned char*> (frame);

    if (XTaldorMessage::XobtainValidateCommandID (bytes, length) != KorvelTaldorCommandError)
        return false;

    XTaldorNumericMessage reply;
    const unsigned char* target = nullptr;
    const unsigned char* value = nullptr;
    uint32 targetLength = 0, valueLength = 0;

    if (! reply.XinterpretMessageBuffer (bytes, length) || ! reply.XinterpretNextSegment (target, targetLength, value, valueLength))
        return false;

    const String busyTarget = XTaldorMessage::XgetSystemTarget (KorvelSystemTargetIntError);
    return targetLength == (uint32) busyTarget.length() && memcmp (target, busyTarget.toRawUTF8(), targetLength) == 0
             && valueLength == 2 && memcmp (value, "10", 2) == 0;
}

bool XTCPTaldorClient::XsendMessage (uint64 deviceID, const String& address, int port, bool closeOnIdle,
                                     const void* frame, uint32 length)
{
    // From here on only what the request holds is used: the client may go meanwhile.
    const auto state = shared;
    return state->xsendMessage (deviceID, address, port, closeOnIdle, frame, length);
}

int XTCPTaldorClient::XsendMessageAndGetReply (uint64 deviceID, const String& address, int port, bool closeOnIdle,
                                               const void* frame, uint32 length, MemoryBlock& reply, uint32& replyLength)
{
    replyLength = 0;
    const auto state = shared;

    auto exchange = [&] (XTCPPooledConnection* pooled)
    {
        if (pooled == nullptr)
        {
            XLogger::Xlog (XStopToken::XfailureLevel(), "XTCPTaldorClient->XsendMessageAndGetReply: Failed to get connection to IP :"
                                           + address + ":" + String (port));
            return -1;
        }

        auto* connection = static_cast<XTCPTaldorClientConnection*> (pooled);
        int result = connection->XsendMessageAndGetReply (frame, length, reply, replyLength, state->settings.replyBudgetMs);

        if (result > 0 && XisBusyReply (reply.getData(), replyLength))
        {
            XLogger::Xlog (XLogLevelError, "XTCPTaldorClient->XsendMessageAndGetReply: Detect device busy and temperory not "
                                           "accepting command. IP:" + address + ":" + String (port));
            // Stopped work (XStopToken) asks no more: the pause ends at the stop.
            result = XStopToken::XsleepUnlessStopped (state->settings.busyRetryPauseMs)
                       ? connection->XsendMessageAndGetReply (frame, length, reply, replyLength, state->settings.replyBudgetMs)
                       : -1;
        }

        if (result < 0)
            replyLength = 0;

        return result;
    };

    return XTCPConnectionPool::XexchangeSendingAgainIfNeverTaken (
        [&]
        {
            bool created = false;
            return state->xgetConnection (deviceID, address, port, closeOnIdle, true, created);
        },
        exchange, "XTCPTaldorClient->XsendMessageAndGetReply");
}

bool XTCPTaldorClient::XsendStartupMessage (uint64 deviceID, const String& address, int port, bool closeOnIdle,
                                            const void* frame, uint32 length)
{
    const auto state = shared;
    bool created = false;
    const XTCPConnectionPool::XHeld held (state->xgetConnection (deviceID, address, port, closeOnIdle, true, created));

    if (held.connection == nullptr || (created && ! xtaldor (held.connection)->XsendMessage (frame, length)))
    {
        XLogger::Xlog (XStopToken::XfailureLevel(), "XTCPTaldorClient->XsendStartupMessage: Failed to get connection! Aborted!");
        return false;
    }

    return true;
}

bool XTCPTaldorClient::XsendPeriodicMessage (uint64 deviceID, const String& address, int port, bool closeOnIdle,
                                             const Array<MemoryBlock>& frames)
{
    const auto state = shared;
    bool created = false;
    const XTCPConnectionPool::XHeld held (state->xgetConnection (deviceID, address, port, closeOnIdle, false, created));

    if (held.connection == nullptr)
        return true;

    bool allSent = true;

    for (const auto& frame : frames)
        if (! xtaldor (held.connection)->XsendMessage (frame.getData(), (uint32) frame.getSize()))
            allSent = false;

    return allSent;
}

bool XTCPTaldorClient::XcheckTCPConnectionExists (uint64 deviceID, const String& address, int port)
{
    return shared->pool.Xcontains (XmakeEndpointKey (deviceID, address, port));
}

bool XTCPTaldorClient::XtestTCPConnection (uint64, const String& address, int port)
{
    StreamingSocket probe;
    const bool connected = XNetworkIO::Xconnect (probe, address, port, shared->settings.connectTimeoutMs);
    probe.close();
    return connected;
}

void XTCPTaldorClient::XreleaseConnection (uint64 deviceID, const String& address, int port)
{
    // The endpoint is free at once, so that a connection released to be opened again (an update
    // connection after a netlist load) is opened again by the very next look-up, rather than
    // found still pooled and left closed until a keep-alive reply asks for it.
    shared->pool.Xrelease (XmakeEndpointKey (deviceID, address, port));
}

void XTCPTaldorClient::XreleaseAllConnections()
{
    shared->pool.XmarkAllToBeClosed();
}

int XTCPTaldorClient::XgetConnectionCount()
{
    return shared->pool.XgetCount();
}

void XTCPTaldorClient::XtaldorMessageHandler (uint64 deviceID, const String& address, int port, MemoryBlock& frame,
                                              uint32 length)
{
    shared->XtaldorMessageHandler (deviceID, address, port, frame, length);
}

void XTCPTaldorClient::XtimerCallback()
{
    shared->pool.Xtick();
}

bool XTCPTaldorClient::xsendThrough (const std::shared_ptr<XShared>& state, uint64 deviceID, const String& address, int port,
                                     const void* frame, uint32 length)
{
    return state != nullptr && state->xsendMessage (deviceID, address, port, true, frame, length);
}
