#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldor3rdPartyControlService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

#include <algorithm>
#include <vector>

XTaldor3rdPartyControlServiceSettings XTaldor3rdPartyControlService::C_settings;
const String XTaldor3rdPartyControlService::C_broadcastAddress ("255.255.255.255");

XTaldor3rdPartyControlService::XTaldor3rdPartyControlService()
    : Thread ("Taldor 3rd Party Control Service")
{
}

XTaldor3rdPartyControlService::~XTaldor3rdPartyControlService()
{
    // The owner stops the service before the program ends; what still runs then is left alone,
    // since the network machinery it would need may already be gone.
    XNetworkIO::XstopThread (this, C_settings.serverStopWaitMs);

    if (tcpServer != nullptr)
        new std::shared_ptr<XTCPServer> (std::move (tcpServer));

    if (udpClient != nullptr)
        new std::shared_ptr<XUDPClient> (std::move (udpClient));
}

XTaldor3rdPartyControlService* XTaldor3rdPartyControlService::XgetInstance()
{
    static const auto instance = XCallsInProgress::XholdUntilUncalled (new XTaldor3rdPartyControlService(), &xend);
    return instance.get();
}

//==============================================================================
bool XTaldor3rdPartyControlService::xopenServer()
{
    xcloseServer();

    auto serverSettings = C_settings.tcpServer;
    serverSettings.processorIdleTimeoutMs = C_settings.processorIdleTimeoutMs;
    serverSettings.processorStopWaitMs = C_settings.serverStopWaitMs;
    serverSettings.maxProcessors = jmax (1, C_settings.maxConnections);

    bool opened = false;
    std::shared_ptr<XTCPServer> server (new XTCPServer (C_settings.tcpPort, XNetworkProtocolTaldor3rdPartyControl, opened, serverSettings));

    if (! opened)
        return false;

    server->XoverrideProcessorIdleTimeoutValue (C_settings.processorIdleTimeoutMs);
    server->XaddLastingServerListener (this, callsIn);

    // Known before its first connection: connections are taken only while a server is open.
    {
        const std::lock_guard<std::mutex> guard (lock);
        tcpServer = server;
    }

    server->startThread();
    return true;
}

void XTaldor3rdPartyControlService::xend (XTaldor3rdPartyControlService* service)
{
    // Kept, logged, when a call outlasts the wait (its server's stop did not wait for it), rather
    // than deleted under that call.
    XCallsInProgress::XendOnceUncalled (service, &XTaldor3rdPartyControlService::callsIn, &XTaldor3rdPartyControlService::xleaveLists,
                                        C_settings.serverStopWaitMs,
                                        "XTaldor3rdPartyControlService: A call from a server's thread did not end in time. Kept alive.");
}

void XTaldor3rdPartyControlService::xleaveLists()
{
    std::shared_ptr<XTCPServer> server;
    {
        const std::lock_guard<std::mutex> guard (lock);
        server = tcpServer;
    }

    if (server != nullptr)
        server->XremoveLastingListener (this);
}

void XTaldor3rdPartyControlService::xwaitForWrites (std::unique_lock<std::mutex>& guard, const XTCPProcessor* processor)
{
    // Each write ends within the connection's write time.
    writeEnded.wait (guard, [&]
    {
        return processor == nullptr ? writing.empty()
                                    : std::find (writing.begin(), writing.end(), processor) == writing.end();
    });
}

void XTaldor3rdPartyControlService::xcloseServer()
{
    // The server's stop ends its connections without reporting them, and deletes them: they
    // leave the map first, once no write uses them, and their IDs are free again.
    std::shared_ptr<XTCPServer> server;
    std::vector<int> ended;
    {
        std::unique_lock<std::mutex> guard (lock);
        server = std::move (tcpServer);

        for (HashMap<int, XTCPProcessor*>::Iterator entry (connections); entry.next();)
            ended.push_back (entry.getKey());

        connections.clear();
        connectionIDs.Xcleanup();
        xwaitForWrites (guard, nullptr);
    }

    if (server != nullptr)
    {
        // Stopped outside the lock: the stop waits for the connection events in progress, which
        // take it. The service is the server's listener and waits at its end for a request in
        // progress (callsIn): the stop waits for none, and from it on nothing is handed on.
        XstopServerOfLastingListener (*server, this, "XTaldor3rdPartyControlService->xcloseServer",
                                      "TCP server on port " + String (server->XgetPort()));

        if (! XNetworkIO::XstopThread (server.get(), C_settings.serverStopWaitMs))
        {
            XLogger::Xlog (XLogLevelError, "XTaldor3rdPartyControlService::XstopService: Server thread did not stop in time. Handed to clean-up.");
            XNetworkThreadCleanupManager::XgetInstance()->XaddObjectToCleanup (server, "3rd-party control server", server.get());
        }
    }

    const ScopedLock events (eventLock);

    for (const int connectionID : ended)
        commandListeners.Xcall ([&] (XTaldor3rdPartyControlCommandListener& listener)
        {
            listener.XProcess3rdPartyConnectionClosed (connectionID);
        });
}

void XTaldor3rdPartyControlService::xcloseClient()
{
    std::shared_ptr<XUDPClient> client;
    {
        const std::lock_guard<std::mutex> guard (lock);
        client = std::move (udpClient);
    }

    if (client != nullptr)
        client->XstopClient();
}

bool XTaldor3rdPartyControlService::XstartService (Array<int>& failedPorts)
{
    const std::lock_guard<std::mutex> lifecycle (lifecycleLock);
    failedPorts.clearQuick();
    exitFlag = false;

    const bool opened = xopenServer();

    if (! opened)
    {
        XLogger::Xlog (XLogLevelError, "XTaldor3rdPartyControlService::XstartService: TCP server start failure port " + String (C_settings.tcpPort));
        failedPorts.add (C_settings.tcpPort);
    }

    xcloseClient();
    auto client = std::make_shared<XUDPClient> (C_settings.udpClient);
    client->XstartClient();

    const std::lock_guard<std::mutex> guard (lock);
    udpClient = std::move (client);
    return opened;
}

bool XTaldor3rdPartyControlService::XstopService()
{
    const std::lock_guard<std::mutex> lifecycle (lifecycleLock);
    xcloseServer();
    xcloseClient();
    exitFlag = true;
    notify();
    return true;
}

bool XTaldor3rdPartyControlService::XsuspendService()
{
    const std::lock_guard<std::mutex> lifecycle (lifecycleLock);
    xcloseServer();
    return true;
}

bool XTaldor3rdPartyControlService::XresumeServie()
{
    const std::lock_guard<std::mutex> lifecycle (lifecycleLock);
    exitFlag = false;
    xopenServer();
    return true;
}

bool XTaldor3rdPartyControlService::XresetAllConnections()
{
    const std::lock_guard<std::mutex> lifecycle (lifecycleLock);

    // Closing the server empties the connections and the IDs.
    xcloseServer();
    exitFlag = false;
    xopenServer();
    return true;
}

//==============================================================================
void XTaldor3rdPartyControlService::XaddTaldor3rdPartyControlCommandListener (XTaldor3rdPartyControlCommandListener* listener)
{
    commandListeners.Xadd (listener);
}

void XTaldor3rdPartyControlService::XremoveTaldor3rdPartyControlCommandListener (XTaldor3rdPartyControlCommandListener* listener)
{
    commandListeners.XremoveAndWait (listener, C_settings.serverStopWaitMs,
                                     "XTaldor3rdPartyControlService::XremoveTaldor3rdPartyControlCommandListener");
}

//==============================================================================
void XTaldor3rdPartyControlService::run()
{
    // The flag is cleared by the start and the resume, never here: a stop that came before the
    // thread began is not lost.
    try
    {
        while (! threadShouldExit() && ! exitFlag)
            wait (C_settings.loopStepMs);
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, "XTaldor3rdPartyControlService->run: Exception detected! Skipping...");
    }
}

//==============================================================================
void XTaldor3rdPartyControlService::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int localPort)
{
    if (processor == nullptr)
        return;

    const ScopedLock events (eventLock);
    int connectionID = 0;
    {
        const std::lock_guard<std::mutex> guard (lock);

        // A server that is closing has handed its connections' entries back already.
        if (tcpServer == nullptr)
            return;

        for (HashMap<int, XTCPProcessor*>::Iterator entry (connections); entry.next();)
        {
            if (entry.getValue() == processor)
            {
                XLogger::Xlog (XLogLevelError, "XTaldor3rdPartyControlService::XtcpConnectionCreatedHandler: duplicate TCP connection detected. ignore this new one!");
                return;
            }
        }

        connectionID = (int) connectionIDs.XnextID (processor);

        if (connectionID == 0 || connections.contains (connectionID))
        {
            XLogger::Xlog (XLogLevelError, "XTaldor3rdPartyControlService::XtcpConnectionCreatedHandler: Cannot obtain next unique ID. ignore this connection");
            return;
        }

        processor->XsetConnectionID (connectionID);
        connections.set (connectionID, processor);
    }

    XLogger::XdebugOutput ("XTaldor3rdPartyControlService::XtcpConnectionCreatedHandler: connection " + String (connectionID)
                               + " on port " + String (localPort));

    commandListeners.Xcall ([&] (XTaldor3rdPartyControlCommandListener& listener)
    {
        listener.XProcess3rdPartyConnectionOpened (connectionID);
    });
}

void XTaldor3rdPartyControlService::XtcpConnectionRemovedHandler (XTCPProcessor* processor, int)
{
    if (processor == nullptr)
        return;

    const ScopedLock events (eventLock);
    const int connectionID = processor->XgetConnectionID();
    {
        std::unique_lock<std::mutex> guard (lock);

        // Only the connection that holds the ID gives it back: an ID that the map does not hold
        // for this processor may belong to another connection by now.
        if (! connections.contains (connectionID) || connections[connectionID] != processor)
        {
            if (tcpServer != nullptr)
                XLogger::Xlog (XLogLevelError, "XTaldor3rdPartyControlService::XtcpConnectionRemovedHandler: Unknown TCP connection "
                                               + String (connectionID) + ". ignore");
            return;
        }

        connections.remove (connectionID);
        connectionIDs.XreleaseID ((uint32) connectionID);

        // The server deletes the processor when this returns.
        xwaitForWrites (guard, processor);
    }

    commandListeners.Xcall ([&] (XTaldor3rdPartyControlCommandListener& listener)
    {
        listener.XProcess3rdPartyConnectionClosed (connectionID);
    });
}

void XTaldor3rdPartyControlService::XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                                        MemoryBlock& reply, unsigned int* replyLength, unsigned char*)
{
    if (replyLength == nullptr)
        return;

    *replyLength = 0;
    const auto length = (uint32) jmin ((size_t) requestLength, request.getSize());

    // A command is a short text; a longer line is not handed on, and the connection goes on.
    if (length > C_settings.maxLineBytes)
    {
        XLogger::Xlog (XLogLevelError, "XTaldor3rdPartyControlService::XtcpMessageHandler: line of " + String (length)
                                       + " bytes from connection " + String (connectionID) + " is longer than "
                                       + String (C_settings.maxLineBytes) + " bytes. Dropped");
        return;
    }

    unsigned char buffer[C_replyCapacity] = {};
    uint32 bufferLength = 0;
    const auto* message = static_cast<const unsigned char*> (request.getData());

    commandListeners.XcallUnlessStopped ([&] (XTaldor3rdPartyControlCommandListener& listener)
    {
        listener.XProcess3rdPartyControlCommand (connectionID, message, length, buffer, C_replyCapacity, bufferLength);
    });

    if (bufferLength > C_replyCapacity)
    {
        XLogger::Xlog (XLogLevelError, "XTaldor3rdPartyControlService::XtcpMessageHandler: reply message larger than provided buffer");
        return;
    }

    if (bufferLength == 0)
        return;

    if (reply.getSize() < bufferLength)
        reply.setSize (bufferLength);

    reply.copyFrom (buffer, 0, bufferLength);
    *replyLength = bufferLength;
}

void XTaldor3rdPartyControlService::XudpMessageHandler (MemoryBlock&, unsigned int, unsigned char*)
{
}

//==============================================================================
bool XTaldor3rdPartyControlService::XtcpSendMessage (int connectionID, const void* data, uint32 length)
{
    XTCPProcessor* processor = nullptr;
    {
        const std::lock_guard<std::mutex> guard (lock);

        if (! connections.contains (connectionID) || (processor = connections[connectionID]) == nullptr)
            return false;

        // Counted here and by the server, which then leaves the connection in place.
        writing.push_back (processor);
        processor->XaddSender();
    }

    const bool sent = data != nullptr && length > 0 && processor->XsendMessage (const_cast<void*> (data), length);
    processor->XremoveSender();
    {
        const std::lock_guard<std::mutex> guard (lock);
        writing.erase (std::find (writing.begin(), writing.end(), processor));
    }
    writeEnded.notify_all();

    if (! sent)
        XLogger::Xlog (XLogLevelError, "XTaldor3rdPartyControlService::XtcpSendMessage: Error writing TCP message to connection "
                                       + String (connectionID));

    return sent;
}

bool XTaldor3rdPartyControlService::XudpSendBroadcastMessage (const void* data, uint32 length)
{
    std::shared_ptr<XUDPClient> client;
    {
        const std::lock_guard<std::mutex> guard (lock);
        client = udpClient;
    }

    String destination;
    {
        // The control port changes the own addresses on its connection threads.
        const ScopedLock identityLock (XSystemSetting::XgetSystemDeviceLock());

        if (const auto* ownDevice = XSystemSetting::XgetInstance()->systemDevice.get())
            destination = ownDevice->XgetDeviceBroadcastIPString();
    }

    if (destination.isEmpty())
        destination = C_broadcastAddress;

    auto* bytes = const_cast<void*> (data);

    if (data == nullptr || length == 0 || client == nullptr
        || ! client->XsendMessage (destination, C_settings.udpPort, bytes, length))
    {
        XLogger::Xlog (XLogLevelError, "XTaldor3rdPartyControlService::XudpSendBroadcastMessage: Error writing UDP message to remote");
        return false;
    }

    if (destination != C_broadcastAddress)
    {
        String limited (C_broadcastAddress);

        if (! client->XsendMessage (limited, C_settings.udpPort, bytes, length))
        {
            XLogger::Xlog (XLogLevelError, "XTaldor3rdPartyControlService::XudpSendBroadcastMessage: Error writing UDP message to 255.255.255.255");
            return false;
        }
    }

    return true;
}
