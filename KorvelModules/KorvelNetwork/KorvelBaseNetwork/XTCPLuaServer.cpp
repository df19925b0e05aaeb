#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPLuaServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include "KorvelUtility/XLogger.h"

XTCPLuaServer::XTCPLuaServer (int portToOpen, XNetworkProtocol protocolToServe, bool& ok, const XTCPServerSettings& serverSettings)
    : XTCPServer (portToOpen, protocolToServe, ok, serverSettings)
{
    hub->serverListeners.Xadd (&hubReceiver);
}

XTCPLuaServer::~XTCPLuaServer()
{
    // The accept thread calls the overrides of this class: it ends, and the processors' calls
    // into the hub receiver end, before the members go.
    if (! stopRequested || XgetProcessorCount() > 0)
        XstopServer();

    while (! XNetworkIO::XstopThread (this, settings.processorStopWaitMs))
        XLogger::Xlog (XLogLevelError, "XTCPLuaServer->~XTCPLuaServer: Server thread on port " + String (port)
                                       + " did not stop in time. Waiting for it.");

    if (! luaListeners.XremoveAllAndWait (settings.processorStopWaitMs))
        XLogger::Xlog (XLogLevelError, "XTCPLuaServer->~XTCPLuaServer: A receiver call on port " + String (port)
                                       + " did not end in time.");
}

void XTCPLuaServer::XsetDeviceAddress (const String& dottedIPv4)
{
    const std::lock_guard<std::mutex> guard (addressLock);
    deviceAddress = dottedIPv4;
}

String XTCPLuaServer::XgetDeviceAddress() const
{
    const std::lock_guard<std::mutex> guard (addressLock);
    return deviceAddress;
}

void XTCPLuaServer::XremoveLuaServerListener (XLuaNetworkListener* listener)
{
    luaListeners.XremoveAndWait (listener, settings.processorStopWaitMs, "XTCPLuaServer->XremoveLuaServerListener");
}

bool XTCPLuaServer::xadmitsPeer (StreamingSocket& socket)
{
    const auto device = XgetDeviceAddress();
    const auto peer = socket.getHostName();

    if (device.isNotEmpty() && peer == device)
        return true;

    XLogger::Xlog (XLogLevelDebug, "XTCPLuaServer->run: Connection from " + peer + " on port " + String (port)
                                   + " is not from the device " + (device.isEmpty() ? String ("(none set)") : device)
                                   + ". Closed!");
    return false;
}

XTCPProcessor* XTCPLuaServer::xcreateProcessor (StreamingSocket* socket)
{
    auto* processor = XTCPServer::xcreateProcessor (socket);

    if (processor == nullptr)
        return nullptr;

    int connectionID = 0;
    {
        const std::lock_guard<std::mutex> guard (idLock);
        connectionID = (int) connectionIDs.XnextID (processor);
    }

    processor->XsetConnectionID (connectionID);

    // The processor's thread starts after this returns, so no data of the connection is
    // reported before its creation.
    const int id = serverID;
    luaListeners.Xcall ([&] (XLuaNetworkListener& listener)
    {
        listener.XtcpLuaConnectionCreatedHandler (id, connectionID, processor, processor->XgetLocalPort());
    });

    return processor;
}

void XTCPLuaServer::xremoveProcessor (XTCPProcessor* processor)
{
    if (processor == nullptr)
        return;

    const int connectionID = processor->XgetConnectionID();
    const int localPort = processor->XgetLocalPort();
    const int id = serverID;

    // Reported while the processor still exists: the base hands it to the clean-up manager,
    // which may delete it at any moment after.
    luaListeners.Xcall ([&] (XLuaNetworkListener& listener)
    {
        listener.XtcpLuaConnectionRemovedHandler (id, connectionID, processor, localPort);
    });

    XTCPServer::xremoveProcessor (processor);

    if (connectionID > 0)
    {
        const std::lock_guard<std::mutex> guard (idLock);
        connectionIDs.XreleaseID ((uint32) connectionID);
    }
}

void XTCPLuaServer::XincomingTCPMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                                MemoryBlock&, unsigned int* replyLength, unsigned char*)
{
    // Raw bytes, no answer: the script answers through XsendMessageToConnection.
    if (replyLength != nullptr)
        *replyLength = 0;

    const int id = serverID;
    luaListeners.Xcall ([&] (XLuaNetworkListener& listener)
    {
        listener.XtcpLuaMessageHandler (id, connectionID, request, requestLength);
    });
}
