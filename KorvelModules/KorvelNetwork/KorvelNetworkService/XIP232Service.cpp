#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XIP232Service.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPIP232Server.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ConfigMessage.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ReplyMessage.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"

XIP232ServiceSettings XIP232Service::C_settings;
const String XIP232Service::C_broadcastIP ("255.255.255.255");
const unsigned char XIP232Service::C_discoverRequest[40] = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'
};

XIP232Service::XIP232Service()
    : Thread ("IP232 Network Service")
{
}

XIP232Service::~XIP232Service()
{
    // The owner stops the service before the program ends. What still runs at the program's end
    // is not stopped here: the network machinery it would need may already be gone.
    XNetworkIO::XstopThread (this, C_settings.serverStopWaitMs);

    if (server != nullptr && server->isThreadRunning())
        server.release();

    client.release();
}

XIP232Service* XIP232Service::XgetInstance()
{
    static const auto instance = XCallsInProgress::XholdUntilUncalled (new XIP232Service(), &xend);
    return instance.get();
}

bool XIP232Service::xopenServer()
{
    xcloseServer();

    bool ok = false;
    auto fresh = std::make_unique<XUDPIP232Server> (C_settings.port, ok);

    if (ok)
    {
        fresh->XaddLastingServerListener (this, callsIn);
        fresh->startThread();
    }

    const ScopedLock guard (lock);
    server = std::move (fresh);
    return ok;
}

void XIP232Service::xcloseServer()
{
    std::unique_ptr<XUDPIP232Server> old;
    {
        const ScopedLock guard (lock);
        old = std::move (server);
    }

    if (old == nullptr)
        return;

    // The service is the server's listener and waits at its end for a call in progress
    // (callsIn): the stop waits for none, and from it on the server hands nothing on.
    XstopServerOfLastingListener (*old, this, "XIP232Service->xcloseServer", "UDP server on port " + String (old->XgetLocalServerPort()));

    if (! XNetworkIO::XstopThread (old.get(), C_settings.serverStopWaitMs))
    {
        XLogger::Xlog (XLogLevelError, "XIP232Service->XstopService: Server thread did not stop in time. Handed to clean-up.");
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (old.release());
    }
}

void XIP232Service::xend (XIP232Service* service)
{
    // Kept, logged, when a call outlasts the wait (its server's stop did not wait for it), rather
    // than deleted under that call.
    XCallsInProgress::XendOnceUncalled (service, &XIP232Service::callsIn, &XIP232Service::xleaveLists,
                                        C_settings.serverStopWaitMs,
                                        "XIP232Service: A call from a server's thread did not end in time. Kept alive.");
}

void XIP232Service::xleaveLists()
{
    const ScopedLock guard (lock);

    // The removal waits for nothing, so the lock is held only for the moment it takes.
    if (server != nullptr)
        server->XremoveLastingListener (this);
}

bool XIP232Service::XstartService (XDeviceID* device)
{
    stopped = false;
    discoveryCountdown = C_settings.discoveryIntervalMs;

    if (! xopenServer())
        return false;

    ownDevice = device;
    return true;
}

bool XIP232Service::XstartClient()
{
    XstopClient();

    auto fresh = std::make_unique<XUDPClient> (C_settings.port);
    fresh->XstartClient();

    const ScopedLock guard (lock);
    client = std::move (fresh);
    return true;
}

bool XIP232Service::XstopService()
{
    xcloseServer();
    stopped = true;
    notify();
    return true;
}

bool XIP232Service::XstopClient()
{
    std::unique_ptr<XUDPClient> old;
    {
        const ScopedLock guard (lock);
        old = std::move (client);
    }

    if (old != nullptr)
        old->XstopClient();

    return true;
}

bool XIP232Service::XsuspendService()
{
    XstopClient();
    xcloseServer();
    return true;
}

bool XIP232Service::XresumeServie()
{
    stopped = false;
    XstartClient();
    xopenServer();
    return true;
}

void XIP232Service::XaddDeviceServiceListener (XIP232DeviceServiceListener* listener)
{
    jassert (listener != nullptr);
    deviceListeners.Xadd (listener);
}

bool XIP232Service::XremoveDeviceServiceListener (XIP232DeviceServiceListener* listener)
{
    return deviceListeners.XremoveAndWait (listener, C_settings.listenerRemoveWaitMs,
                                           "XIP232Service::XremoveDeviceServiceListener");
}

void XIP232Service::xsendDiscoveryMessage()
{
    const ScopedLock guard (lock);

    if (client == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XIP232Service->xsendDiscoveryMessage: UDP Client not available. Send Aborted!");
        return;
    }

    String broadcast (C_broadcastIP);

    if (! client->XsendMessage (broadcast, C_settings.port, (void*) C_discoverRequest, sizeof (C_discoverRequest)))
        XLogger::Xlog (XLogLevelError, "XIP232Service->xsendDiscoveryMessage: Error writing UDP message to remote");
}

bool XIP232Service::XsendIP232Config (XIP232DeviceID* record)
{
    // Stopped work (the proxy's manager left its service, the worker pool ends) sends nothing.
    if (XStopToken::XcurrentIsStopped())
    {
        XLogger::Xlog (XLogLevelInfo, "XIP232Service->XsendIP232Config: Stopped, the configuration is not sent");
        return false;
    }

    bool sent = false;
    {
        const ScopedLock guard (lock);

        if (record == nullptr || client == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XIP232Service->XsendIP232Config: Error sending UDP message to remote");
            return false;
        }

        unsigned char buffer[XIP232ConfigMessage::C_size] = {};
        unsigned short offset = 0;
        XIP232ConfigMessage message;
        if (! message.XinitializeMessage (&offset, buffer, sizeof (buffer)))
            return false;

        message.XloadMessage (record, C_settings.configPassword);

        String broadcast (C_broadcastIP);
        sent = client->XsendMessage (broadcast, C_settings.port, buffer, sizeof (buffer));
    }

    if (! sent)
    {
        XLogger::Xlog (XLogLevelError, "XIP232Service->XsendIP232Config: Error writing UDP message to remote");
        return false;
    }

    // The adapter takes the configuration meant for it by its MAC; the discovery brings its new
    // state back as a reply.
    // Stopped work (the proxy's manager left its service) skips the discovery and ends at once.
    if (XStopToken::XsleepUnlessStopped (C_settings.configToDiscoveryPauseMs))
        xsendDiscoveryMessage();

    return true;
}

void XIP232Service::XdiscoveryPass()
{
    if (discoveryCountdown >= C_settings.discoveryIntervalMs)
    {
        discoveryCountdown = 0;
        xsendDiscoveryMessage();
    }

    discoveryCountdown += C_settings.passIntervalMs;
}

void XIP232Service::run()
{
    stopped = false;

    try
    {
        while (! threadShouldExit() && ! stopped)
        {
            XdiscoveryPass();
            wait (C_settings.passIntervalMs);
        }
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, "XIP232Service->run: Exception detected! Skipping...");
    }
}

void XIP232Service::XtcpConnectionCreatedHandler (XTCPProcessor*, int) {}
void XIP232Service::XtcpConnectionRemovedHandler (XTCPProcessor*, int) {}

void XIP232Service::XtcpMessageHandler (int, MemoryBlock&, unsigned int, MemoryBlock&, unsigned int*, unsigned char*)
{
    XLogger::Xlog (XLogLevelError, "XIP232Service->XtcpMessageHandler: Do not expect TCP message received");
}

void XIP232Service::XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char*)
{
    if (length < XIP232ReplyMessage::C_size || datagram.getSize() < XIP232ReplyMessage::C_size)
        return;

    // Counted, so that a listener that keeps the record keeps it alive.
    XIP232DeviceID::Ptr record (new XIP232DeviceID());
    unsigned short offset = 0;
    XIP232ReplyMessage reply;

    if (! reply.XinitializeMessage (&offset, static_cast<unsigned char*> (datagram.getData()),
                                    (unsigned int) jmin ((size_t) length, datagram.getSize())))
        return;

    reply.XreadMessage (record.get());

    deviceListeners.XcallUnlessStopped ([&] (XIP232DeviceServiceListener& listener)
    {
        listener.XIP232DeviceInfoReceived (record->XgetDeviceID(), record.get(), true);
    });
}
