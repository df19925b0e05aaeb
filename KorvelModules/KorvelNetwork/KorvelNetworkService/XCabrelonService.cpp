#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPCabrelonServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDSPMessage.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include <limits>

XCabrelonServiceSettings XCabrelonService::C_settings;
const unsigned char XCabrelonService::C_broadcastDestMac[6] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
const char* const XCabrelonService::C_receivingBulkLoadFileName[XCabrelonBulkLoadTypeCount] = {
    "TempNetlistReceiveBuffer",
    "TempSchematicReceiveBuffer",
    "TempDigitalUpgradeReceiveBuffer",
    "TempPresetReceiveBuffer",
    "TempFileReceiveBuffer",
    "TempPanelMiniReceiveBuffer"
};

namespace
{
    constexpr unsigned short C_deviceInfoReply = XCabrelonCPUMessage::C_replyBit | CPU_DEVICE_INFO;
    constexpr unsigned short C_resetAcknowledged = XCabrelonCPUMessage::C_replyBit | CPU_REMOTE_RESET;
    constexpr unsigned short C_udpTestReply = XCabrelonCPUMessage::C_replyBit | CPU_UDP_TEST;
    constexpr unsigned short C_silentCommand = 0x0032;
    constexpr unsigned short C_silentReply = XCabrelonCPUMessage::C_replyBit | C_silentCommand;

    // Result codes handed back to the UDP server.
    constexpr unsigned char C_resultTaken = 0;
    constexpr unsigned char C_resultNotTaken = 129;
    constexpr unsigned char C_resultFailedFrame = 128;
    constexpr unsigned char C_resultUnknownPayload = 130;
    constexpr unsigned char C_resultUnknownCommand = 131;

    String broadcastAddress()   { return XUDPClientConnection::C_broadcastIP; }

    String destinationOf (XDeviceID* device)
    {
        return device != nullptr ? XUtility::XconvertIpAddressToString (device->XgetDeviceIP()) : broadcastAddress();
    }
}

XCabrelonService::XCabrelonService()
    : Thread ("Cabrelon Network Service")
{
}

XCabrelonService::~XCabrelonService()
{
    // The owner stops the service and its clients before the program ends. What still runs at
    // the process's end is left alone: the network machinery it would need may already be gone.
    XNetworkIO::XstopThread (this, C_settings.serverStopWaitMs);

    if (tcpServer != nullptr && tcpServer->isThreadRunning())
        tcpServer.release();

    for (auto& server : udpServers)
        if (server != nullptr && server->isThreadRunning())
            server.release();
}

XCabrelonService* XCabrelonService::XgetInstance()
{
    static const auto instance = XCallsInProgress::XholdUntilUncalled (new XCabrelonService(), &xend);
    return instance.get();
}

//==============================================================================
bool XCabrelonService::XstartService (XDeviceID* device, bool tcpServerOn, bool announceOn, Array<int>& failedPorts)
{
    const ScopedLock lifecycle (lifecycleLock);

    // The heartbeat starts with the word it carried before; the last status word names that
    // same word, so the first tick puts the current one in whenever it differs.
    const auto remembered = (unsigned short) lastStatusWord.load();
    XstopService();
    failedPorts.clear();
    lastStatusWord = remembered;

    {
        const ScopedLock scope (messageLock);
        unsigned short offset = 0;
        heartbeatMessage.XinitializeMessage (&offset, nullptr, 0);
        heartbeatMessage.XloadCommand (CPU_HEARTBEAT, 0, remembered);

        // Not rebuilt until the next start: later changes of the own name or settings are not in it.
        offset = 0;
        deviceInfoMessage.XinitializeMessage (&offset, nullptr, 0);
        deviceInfoMessage.XloadCommand ((XCabrelonCPUCommand) C_deviceInfoReply, 0, 0);

        if (device != nullptr)
            deviceInfoMessage.XloadDeviceInfo (device);
    }

    stopRequested = false;
    tcpServerWanted = tcpServerOn;
    announce = announceOn;

    bool result = true;
    xopenServers (&failedPorts, result);

    systemDevice = device;
    ++identityGeneration;
    XCabrelonMessage::XsetSystemDevice (device);

    heartbeatOn = tcpServerOn && announceOn;
    return result;
}

void XCabrelonService::xend (XCabrelonService* service)
{
    // Kept, logged, when a call outlasts the wait (its server's stop did not wait for it), rather
    // than deleted under that call.
    XCallsInProgress::XendOnceUncalled (service, &XCabrelonService::callsIn, &XCabrelonService::xleaveLists,
                                        C_settings.serverStopWaitMs,
                                        "XCabrelonService: A call from a server's thread did not end in time. Kept alive.");
}

void XCabrelonService::xleaveLists()
{
    // The removals wait for nothing, so the lock is held only for the moment they take.
    const ScopedLock scope (serverLock);

    if (tcpServer != nullptr)
        tcpServer->XremoveLastingListener (this);

    for (auto& server : udpServers)
        if (server != nullptr)
            server->XremoveLastingListener (this);
}

void XCabrelonService::xopenServers (Array<int>* failedPorts, bool& result)
{
    const auto fail = [&] (int port)
    {
        result = false;
        XLogger::Xlog (XLogLevelError, "XCabrelonService::XstartService: port " + String (port) + " failed to open");

        if (failedPorts != nullptr)
            failedPorts->add (port);
    };

    if (tcpServerWanted)
    {
        bool opened = false;
        auto server = std::make_unique<XTCPServer> (C_settings.tcpPort, XNetworkProtocolCabrelon, opened, C_settings.tcpServer);

        if (opened)
        {
            server->XaddLastingServerListener (this, callsIn);
            server->startThread();

            const ScopedLock scope (serverLock);
            tcpServer = std::move (server);
        }
        else
        {
            fail (C_settings.tcpPort);
        }
    }

    const int ports[] = { C_settings.udpPort, C_settings.dspBroadcastPort, C_settings.udpSecondPort };

    for (size_t index = 0; index < udpServers.size(); ++index)
    {
        bool opened = false;
        auto server = std::make_unique<XUDPCabrelonServer> (ports[index], opened, C_settings.udpServer);

        if (! opened)
        {
            fail (ports[index]);
            continue;
        }

        server->XaddLastingServerListener (this, callsIn);

        if (index == 1)
        {
            // Only the DSP broadcasts of the devices someone is interested in pass.
            server->XaddMessageFilterListener (this);
            server->XsetMessageFilter (true);
        }

        server->startThread();

        const ScopedLock scope (serverLock);
        udpServers[index] = std::move (server);
    }
}

void XCabrelonService::xcloseServers()
{
    std::unique_ptr<XTCPServer> stream;
    std::array<std::unique_ptr<XUDPCabrelonServer>, 3> datagrams;
    {
        const ScopedLock scope (serverLock);
        stream = std::move (tcpServer);

        for (size_t index = 0; index < udpServers.size(); ++index)
            datagrams[index] = std::move (udpServers[index]);
    }

    // The service is the servers' listener and waits at its end for a call in progress
    // (callsIn): the stops wait for none, and from them on the servers hand nothing on.
    const String stopper ("XCabrelonService->xcloseServers");

    if (stream != nullptr)
    {
        XstopServerOfLastingListener (*stream, this, stopper, "TCP server on port " + String (stream->XgetPort()));
        xforgetPanelConnections();
    }

    for (size_t index = 0; index < datagrams.size(); ++index)
    {
        auto& server = datagrams[index];

        if (server == nullptr)
            continue;

        if (index == 1)
            server->XremoveMessageFilterListener (this);

        XstopServerOfLastingListener (*server, this, stopper, "UDP server on port " + String (server->XgetLocalServerPort()));
    }

    const auto retire = [] (auto& server, const char* name)
    {
        if (server == nullptr)
            return;

        if (! XNetworkIO::XstopThread (server.get(), C_settings.serverStopWaitMs))
        {
            // Never deleted under its running thread: kept for the rest of the process.
            XLogger::Xlog (XLogLevelError, String ("XCabrelonService::XstopService: ") + name
                                           + " thread did not end in time; it is kept");
            server.release();
            return;
        }

        server.reset();
    };

    retire (stream, "TCP server");

    for (auto& server : datagrams)
        retire (server, "UDP server");
}

bool XCabrelonService::XstopService()
{
    const ScopedLock lifecycle (lifecycleLock);

    heartbeatOn = false;
    xcloseServers();
    stopRequested = true;
    ++identityGeneration;
    return true;
}

bool XCabrelonService::XsuspendService()
{
    const ScopedLock lifecycle (lifecycleLock);

    // The stop request stays clear: the service thread keeps running, idle.
    heartbeatOn = false;
    XstopClient();
    xcloseServers();
    return true;
}

bool XCabrelonService::XresumeServie()
{
    const ScopedLock lifecycle (lifecycleLock);

    stopRequested = false;
    XstartClient();

    bool result = true;
    xopenServers (nullptr, result);
    heartbeatOn = tcpServerWanted && announce;
    return true;
}

bool XCabrelonService::XstartClient()
{
    const ScopedLock lifecycle (lifecycleLock);

    XstopClient();

    auto stream = std::make_shared<XTCPClient> (C_settings.tcpClient);
    stream->XstartClient();

    auto datagrams = std::make_shared<XUDPClient> (C_settings.udpClient);
    datagrams->XstartClient();

    const ScopedLock scope (clientLock);
    tcpClient = std::move (stream);
    udpClient = std::move (datagrams);
    return true;
}

bool XCabrelonService::XstopClient()
{
    const ScopedLock lifecycle (lifecycleLock);

    std::shared_ptr<XTCPClient> stream;
    std::shared_ptr<XUDPClient> datagrams;
    {
        const ScopedLock scope (clientLock);
        std::swap (stream, tcpClient);
        std::swap (datagrams, udpClient);
    }

    // Users that took a reference before finish on it; the last one deletes the client.
    if (stream != nullptr)
        stream->XstopClient();

    if (datagrams != nullptr)
        datagrams->XstopClient();

    return true;
}

std::shared_ptr<XTCPClient> XCabrelonService::xgetTCPClient() const
{
    const ScopedLock scope (clientLock);
    return tcpClient;
}

std::shared_ptr<XUDPClient> XCabrelonService::xgetUDPClient() const
{
    const ScopedLock scope (clientLock);
    return udpClient;
}

int XCabrelonService::xgetOpenUDPServerPort (int index) const
{
    const ScopedLock scope (serverLock);

    if (! isPositiveAndBelow (index, (int) udpServers.size()) || udpServers[(size_t) index] == nullptr)
        return 0;

    return udpServers[(size_t) index]->XgetLocalServerPort();
}

bool XCabrelonService::xisTCPServerOpen() const
{
    const ScopedLock scope (serverLock);
    return tcpServer != nullptr;
}

//==============================================================================
void XCabrelonService::XaddDeviceServiceListener (XCabrelonDeviceServiceListener* listener)      { deviceServiceListeners.Xadd (listener); }
void XCabrelonService::XaddDSPServiceListener (XCabrelonDSPServiceListener* listener)            { dspServiceListeners.Xadd (listener); }

bool XCabrelonService::XremoveDeviceServiceListener (XCabrelonDeviceServiceListener* listener)
{
    return deviceServiceListeners.XremoveAndWait (listener, C_settings.listenerRemoveWaitMs,
                                                  "XCabrelonService::XremoveDeviceServiceListener");
}

bool XCabrelonService::XremoveDSPServiceListener (XCabrelonDSPServiceListener* listener)
{
    return dspServiceListeners.XremoveAndWait (listener, C_settings.listenerRemoveWaitMs,
                                               "XCabrelonService::XremoveDSPServiceListener");
}

void XCabrelonService::XaddInterestedDSPBroadcastDeviceID (long long deviceID)
{
    const ScopedLock scope (interestLock);
    interestedDevices.insert ((unsigned long long) deviceID);
}

void XCabrelonService::XremoveInterestedDSPBroadcastDeviceID (long long deviceID)
{
    const ScopedLock scope (interestLock);
    interestedDevices.erase ((unsigned long long) deviceID);
}

bool XCabrelonService::XisInterestedDSPBroadcastDeviceID (long long deviceID) const
{
    const ScopedLock scope (interestLock);
    return interestedDevices.count ((unsigned long long) deviceID) != 0;
}

void XCabrelonService::XcheckMessageFilter (XNetworkProtocol protocol, void* data, unsigned int length, bool* drop)
{
    if (drop == nullptr)
        return;

    if (protocol != XNetworkProtocolCabrelon || data == nullptr)
    {
        *drop = true;
        return;
    }

    *drop = ! XisInterestedDSPBroadcastDeviceID ((long long) XCabrelonMessage::XgetDeviceID (data, length));
}

//==============================================================================
void XCabrelonService::run()
{
    stopRequested = false;

    try
    {
        if (heartbeatOn)
            xsendSystemDeviceInfo();

        while (! threadShouldExit() && ! stopRequested)
        {
            wait (C_settings.heartbeatIntervalMs);

            if (threadShouldExit() || stopRequested)
                break;

            if (heartbeatOn && systemDevice.load() != nullptr)
                xsendSystemHeartBeat();
        }
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->run: Exception detected! Skipping...");
    }
}

bool XCabrelonService::xsendSystemHeartBeat()
{
    if (xgetUDPClient() == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->xsendSystemHeartBeat: UDP Client not available. Send Aborted!");
        return false;
    }

    const auto status = (int) XSystemSetting::XgetInstance()->XgetSystemDeviceStatusFlag();

    const ScopedLock scope (messageLock);

    if (status != lastStatusWord)
    {
        lastStatusWord = status;
        heartbeatMessage.XloadCommand (CPU_HEARTBEAT, 0, (unsigned short) status);
    }

    if (! xudpSendCommand (nullptr, &heartbeatMessage))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->xsendSystemHeartBeat: Error writing UDP message to remote");
        return false;
    }

    return true;
}

bool XCabrelonService::xsendSystemDeviceInfo()
{
    if (xgetUDPClient() == nullptr || systemDevice.load() == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->xsendSystemDeviceInfo: UDP Client not available. Send Aborted!");
        return false;
    }

    // Sent by the service thread and by the UDP threads answering requests: one at a time, as
    // each send stamps the same message.
    const ScopedLock scope (messageLock);

    if (! xudpSendCommandToAllInterfaces (nullptr, &deviceInfoMessage))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->xsendSystemDeviceInfo: Error writing UDP message to remote");
        return false;
    }

    return true;
}

bool XCabrelonService::XsendDeviceInfoRequest()
{
    XCabrelonCPUCommandMessage request;
    unsigned short offset = 0;
    request.XinitializeMessage (&offset, nullptr, 0);
    request.XloadCommand (CPU_DEVICE_INFO, 0, 0);

    if (xgetUDPClient() == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->XsendDeviceInfoRequest: UDP Client not available. Send Aborted!");
        return false;
    }

    if (! xudpSendCommandToAllInterfaces (nullptr, &request))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->XsendDeviceInfoRequest: Error writing UDP message to remote");
        return false;
    }

    return true;
}

bool XCabrelonService::XsendDeviceUDPTestResponse (XDeviceID* device)
{
    if (xgetUDPClient() == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->XsendDeviceUDPTestResponse: UDP Client not available. Send Aborted!");
        return false;
    }

    XCabrelonCPUCommandMessage response;
    unsigned short offset = 0;
    response.XinitializeMessage (&offset, nullptr, 0);
    response.XloadCommand ((XCabrelonCPUCommand) C_udpTestReply, 0, 0);

    if (! xudpSendCommand (device, &response))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->XsendDeviceUDPTestResponse: Error writing UDP message to remote");
        return false;
    }

    return true;
}

//==============================================================================
bool XCabrelonService::xaddressMessage (XDeviceID* device, XCabrelonMessage* message, XCabrelonPortType portType)
{
    if (message == nullptr || ! message->XisInitialized())
        return false;

    message->XupdateSourceDestMacAddress (device != nullptr ? device->XgetDeviceMac() : C_broadcastDestMac);
    message->XupdatePortType (portType);

    if (message->XcalculateMessageLength() == XCabrelonMessage::C_extendedLengthMark)
        return message->XupdateExtendedMessageLengthAndCRC() != 0;

    return message->XupdateMessageLengthAndCRC() != 0;
}

bool XCabrelonService::xframeBytes (XCabrelonMessage* message, unsigned char*& bytes, unsigned int& length)
{
    unsigned short frameLength = 0;
    bytes = message != nullptr ? message->XgetMessageBufferAndMessageLength (&frameLength) : nullptr;
    length = frameLength;
    return bytes != nullptr && length > 0;
}

bool XCabrelonService::xudpSendCommand (XDeviceID* device, XCabrelonMessage* message)
{
    const auto client = xgetUDPClient();
    unsigned char* bytes = nullptr;
    unsigned int length = 0;

    if (client == nullptr || ! xaddressMessage (device, message, XCabrelonPortTypeUDP) || ! xframeBytes (message, bytes, length))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->xudpSendCommand: Error writing UDP message to remote");
        return false;
    }

    auto destination = destinationOf (device);

    if (! client->XsendMessage (destination, C_settings.udpPort, bytes, length))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->xudpSendCommand: Error writing UDP message to remote");
        return false;
    }

    return true;
}

bool XCabrelonService::xudpSendCommandToAllInterfaces (XDeviceID* device, XCabrelonMessage* message)
{
    static const char* const genericFailure
        = "XCabrelonService::xudpSendCommandToAllInterfaces: *** Error writing UDP message to generic interface";

    unsigned char* bytes = nullptr;
    unsigned int length = 0;

    if (! xaddressMessage (device, message, XCabrelonPortTypeUDP) || ! xframeBytes (message, bytes, length))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService::xudpSendCommandToAllInterfaces: empty message. Abort!");
        return false;
    }

    const auto client = xgetUDPClient();

    if (client == nullptr)
    {
        XLogger::Xlog (XLogLevelError, genericFailure);
        return false;
    }

    const auto port = C_settings.udpPort;
    auto destination = destinationOf (device);
    bool anySent = false;

    if (device == nullptr)
    {
        auto broadcast = broadcastAddress();

        if (! client->XsendMessage (broadcast, port, bytes, length))
        {
            XLogger::Xlog (XLogLevelError, genericFailure);
            return false;
        }

        anySent = true;
    }

    const StringArray interfaces (XSystemSetting::XgetInstance()->hostIPList);

    if (interfaces.isEmpty())
    {
        if (! client->XsendMessage (destination, port, bytes, length))
        {
            XLogger::Xlog (XLogLevelError, genericFailure);
            return false;
        }

        return true;
    }

    for (const auto& interfaceAddress : interfaces)
    {
        if (client->XsendMessageToInterface (destination, interfaceAddress, port, bytes, length))
            anySent = true;
        else
            XLogger::Xlog (XLogLevelError, "XCabrelonService::xudpSendCommandToAllInterfaces: *** Error writing UDP message to interface :"
                                           + interfaceAddress);
    }

    // Single interfaces may fail; the send failed only when no datagram went out at all.
    return anySent;
}

bool XCabrelonService::xudpSendCommandToSpecificInterfaces (XDeviceID* device, String& interface, XCabrelonMessage* message)
{
    const auto client = xgetUDPClient();

    if (client == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService::xudpSendBroadcastCommandToSpecificInterfaces: *** Null udp client object :");
        return false;
    }

    unsigned char* bytes = nullptr;
    unsigned int length = 0;

    if (! xaddressMessage (device, message, XCabrelonPortTypeUDP) || ! xframeBytes (message, bytes, length))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService::xudpSendBroadcastCommandToSpecificInterfaces: *** Error writing UDP message to interface :"
                                       + interface);
        return false;
    }

    const StringArray interfaces (XSystemSetting::XgetInstance()->hostIPList);
    const auto interfaceAddress = interfaces.contains (interface) ? interface : XUDPClientConnection::C_emptyInterfaceIP;

    if (! client->XsendMessageToInterface (destinationOf (device), interfaceAddress, C_settings.udpPort, bytes, length))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService::xudpSendBroadcastCommandToSpecificInterfaces: *** Error writing UDP message to interface :"
                                       + interface);
        return false;
    }

    return true;
}

//==============================================================================
void XCabrelonService::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int)
{
    if (processor == nullptr)
        return;

    // Each connection gets an ID of its own, never one of a connection before it, so that a
    // received load knows the connection of its sender.
    const ScopedLock guard (receivedLoadLock);
    lastPanelConnectionID = lastPanelConnectionID < std::numeric_limits<int>::max() ? lastPanelConnectionID + 1 : 1;
    processor->XsetConnectionID (lastPanelConnectionID);
    panelConnections[lastPanelConnectionID] = processor;
}

void XCabrelonService::XtcpConnectionRemovedHandler (XTCPProcessor* processor, int)
{
    if (processor == nullptr)
        return;

    const ScopedLock guard (receivedLoadLock);
    const int connectionID = processor->XgetConnectionID();
    const auto known = panelConnections.find (connectionID);

    if (known == panelConnections.end() || known->second != processor)
        return;

    panelConnections.erase (known);
    xendLoadsOfClosedConnection (connectionID);
}

void XCabrelonService::XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result)
{
    XudpMessageFromHandler (datagram, length, {}, result);
}

void XCabrelonService::XudpMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                               unsigned char* result)
{
    const auto code = xhandleUDPMessage (static_cast<const unsigned char*> (datagram.getData()),
                                         jmin (length, (unsigned int) datagram.getSize()), source);

    if (result != nullptr)
        *result = code;
}

unsigned char XCabrelonService::xhandleUDPMessage (const unsigned char* frame, unsigned int length,
                                                   const XDatagramSource& source)
{
    if (frame == nullptr || XCabrelonMessage::XisSelfBroadcastMessage (frame, length))
        return C_resultTaken;  // this program's own broadcast came back

    const auto deviceID = XCabrelonMessage::XgetDeviceID (frame, length);

    if (! xcheckSender (deviceID, source))
    {
        XLogger::Xlog (XLogLevelWarning, "XCabrelonService->xhandleUDPMessage: frame of device " + String (deviceID)
                                         + " from " + source.address + " is not from its address. Skipped");
        return C_resultNotTaken;
    }

    switch (XCabrelonMessage::XgetPayloadType (frame, length))
    {
        case XCabrelonPayloadDSP:       return xhandleUDPDSPMessage (frame, length);
        case XCabrelonPayloadCPU:       return xhandleUDPCPUMessage (frame, length, source);
        case XCabrelonPayloadMultiDSP:  return xhandleUDPMultiDSPMessage (frame, length);
        case XCabrelonPayloadPCData:    return C_resultTaken;
        default:                        return C_resultUnknownPayload;
    }
}

unsigned char XCabrelonService::xhandleUDPCPUMessage (const unsigned char* frame, unsigned int length,
                                                      const XDatagramSource& source)
{
    if (XCabrelonMessage::XgetResultCode (frame, length) != 0)
        return C_resultFailedFrame;

    const auto deviceID = XCabrelonMessage::XgetDeviceID (frame, length);
    const auto command = XCabrelonCPUMessage::XgetCPUCommand (frame, length);

    switch (command)
    {
        case CPU_DEVICE_INFO:
            if (announce)
                xsendSystemDeviceInfo();
            return C_resultTaken;

        case C_silentCommand:
        case C_resetAcknowledged:
        case C_silentReply:
            return C_resultTaken;

        case CPU_UDP_TEST:
            XsendDeviceUDPTestResponse (nullptr);
            return C_resultTaken;

        case CPU_HEARTBEAT:
        {
            // A heartbeat cut before its status word says nothing.
            if (! XCabrelonMessage::XholdsField (length, XCabrelonCPUMessage::C_payloadNumberOffset, 2))
                return C_resultNotTaken;

            const auto status = XCabrelonCPUMessage::XgetCPUPayloadSequence (frame, length);
            deviceServiceListeners.XcallUnlessStopped ([&] (XCabrelonDeviceServiceListener& listener)
            {
                listener.XDeviceHeartBeatReceived (deviceID, status);
            });
            return C_resultTaken;
        }

        case CPU_PRESET_RECALLED:
            deviceServiceListeners.XcallUnlessStopped ([&] (XCabrelonDeviceServiceListener& listener) { listener.XDevicePresetRecalled (deviceID); });
            return C_resultTaken;

        case CPU_NETLIST_RENEWED:
            deviceServiceListeners.XcallUnlessStopped ([&] (XCabrelonDeviceServiceListener& listener) { listener.XDeviceNetlistRenewed (deviceID); });
            return C_resultTaken;

        case C_udpTestReply:
            deviceServiceListeners.XcallUnlessStopped ([&] (XCabrelonDeviceServiceListener& listener) { listener.XDeviceUDPTestResultReceived (deviceID); });
            return C_resultTaken;

        case C_deviceInfoReply:
        {
            // Read from a copy: laying a message over bytes writes into them.
            MemoryBlock copy (frame, length);
            XCabrelonCPUDeviceInfoMessage message;
            unsigned short offset = 0;
            XCabrelonDeviceID record;

            if (! message.XinitializeMessage (&offset, copy.getData(), (unsigned int) copy.getSize()))
                return C_resultNotTaken;

            message.XreadDeviceInfo (&record);

            if (record.XgetDeviceID() != deviceID)
            {
                XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleUDPCPUMessage: Received invalid Device Info Message : id="
                                               + String (deviceID) + " Not match with Device Info Data! Skipping Device Info");
                return C_resultNotTaken;
            }

            if (! xcheckDeviceInfoSender (deviceID, source, record))
            {
                XLogger::Xlog (XLogLevelWarning, "XCabrelonService->xhandleUDPCPUMessage: Device Info of id=" + String (deviceID)
                                                 + " from " + source.address + " is not from its address. Skipping Device Info");
                return C_resultNotTaken;
            }

            deviceServiceListeners.XcallUnlessStopped ([&] (XCabrelonDeviceServiceListener& listener)
            {
                listener.XDeviceInfoReceived (deviceID, &record, true);
            });
            return C_resultTaken;
        }

        default:
            XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleUDPCPUMessage: Unexpected CPU command received :"
                                           + String::formatted ("0x%4x", (unsigned int) command));
            return C_resultUnknownCommand;
    }
}

unsigned char XCabrelonService::xhandleUDPDSPMessage (const unsigned char* frame, unsigned int length)
{
    MemoryBlock copy (frame, length);
    XCabrelonDSPWriteMessage message;
    unsigned short offset = 0;
    XDSPKorvelParameterID address;
    int value = 0;

    if (! message.XinitializeMessage (&offset, copy.getData(), (unsigned int) copy.getSize())
        || ! message.XreadDSPParameter (&address, &value))
        return C_resultNotTaken;

    address.XregenerateProxyKey();
    const auto deviceID = XCabrelonMessage::XgetDeviceID (frame, length);

    dspServiceListeners.XcallUnlessStopped ([&] (XCabrelonDSPServiceListener& listener)
    {
        listener.XDSPCabrelonDataUpdated (deviceID, &address, value);
    });
    return C_resultTaken;
}

unsigned char XCabrelonService::xhandleUDPMultiDSPMessage (const unsigned char* frame, unsigned int length)
{
    MemoryBlock copy (frame, length);
    XCabrelonDSPMultiWriteMessage message;
    unsigned short offset = 0;

    if (! message.XinitializeMessage (&offset, copy.getData(), (unsigned int) copy.getSize()))
        return C_resultNotTaken;

    XDSPKorvelParameterID address;
    xdeliverMultiDSPValues (XCabrelonMessage::XgetDeviceID (frame, length), message, address);
    return C_resultTaken;
}

bool XCabrelonService::xdeliverMultiDSPValues (unsigned long long deviceID, const XCabrelonDSPMultiWriteMessage& message,
                                               XDSPKorvelParameterID& address)
{
    bool interested = false;

    dspServiceListeners.XcallUnlessStopped ([&] (XCabrelonDSPServiceListener& listener)
    {
        listener.XDSPQueryInterestedInDevice (deviceID, interested);
    });

    if (! interested)
        return false;

    xdeliverDSPEntries (deviceID, message, address);
    return true;
}

void XCabrelonService::xdeliverDSPEntries (unsigned long long deviceID, const XCabrelonDSPMultiWriteMessage& message,
                                           XDSPKorvelParameterID& address)
{
    // Only the entries the frame holds: a count naming more never repeats the last one.
    const auto held = message.XreadNumberOfParametersHeld();

    for (unsigned short index = 0; index < held; ++index)
    {
        int value = 0;

        if (! message.XreadDSPParameter (index, &address, &value))
            break;

        address.XregenerateProxyKey();

        dspServiceListeners.XcallUnlessStopped ([&] (XCabrelonDSPServiceListener& listener)
        {
            listener.XDSPCabrelonDataUpdated (deviceID, &address, value);
        });
    }
}

//==============================================================================
bool XCabrelonService::xcheckSender (unsigned long long deviceID, const XDatagramSource& source) const
{
    const ScopedLock scope (knownDeviceLock);
    const auto known = knownDeviceAddresses.find (deviceID);

    return known == knownDeviceAddresses.end() || (! source.XisEmpty() && source.address == known->second);
}

bool XCabrelonService::xcheckDeviceInfoSender (unsigned long long deviceID, const XDatagramSource& source,
                                               const XDeviceID& record)
{
    if (source.XisEmpty())
        return false;

    {
        const ScopedLock scope (knownDeviceLock);
        const auto known = knownDeviceAddresses.find (deviceID);

        if (known != knownDeviceAddresses.end())
            return source.address == known->second;
    }

    // A device not yet known speaks for itself only from the address its own block names.
    if (source.address != XUtility::XconvertIpAddressToString (record.XgetDeviceIP()))
        return false;

    xrememberDeviceAddress (deviceID, source.address);
    return true;
}

void XCabrelonService::xrememberDeviceAddress (unsigned long long deviceID, const String& address)
{
    const ScopedLock scope (knownDeviceLock);
    const auto known = knownDeviceAddresses.find (deviceID);

    if (known != knownDeviceAddresses.end())
    {
        known->second = address;
        return;
    }

    knownDeviceAddresses[deviceID] = address;

    if (confirmedDevices.count (deviceID) == 0)
    {
        knownDeviceOrder.push_back (deviceID);
        xforgetOldestUnconfirmedDevices();
    }
}

void XCabrelonService::xforgetOldestUnconfirmedDevices()
{
    // Only unconfirmed devices are in the order: a device with a proxy is never pushed out.
    while ((int) knownDeviceOrder.size() > C_maxKnownDevices)
    {
        knownDeviceAddresses.erase (knownDeviceOrder.front());
        knownDeviceOrder.pop_front();
    }
}

void XCabrelonService::xforgetDeviceAddress (unsigned long long deviceID)
{
    const ScopedLock scope (knownDeviceLock);

    if (knownDeviceAddresses.erase (deviceID) != 0)
        knownDeviceOrder.erase (std::remove (knownDeviceOrder.begin(), knownDeviceOrder.end(), deviceID), knownDeviceOrder.end());
}

void XCabrelonService::xsetDeviceConfirmed (unsigned long long deviceID, bool confirmed)
{
    const ScopedLock scope (knownDeviceLock);
    const bool known = knownDeviceAddresses.count (deviceID) != 0;

    if (confirmed)
    {
        if (confirmedDevices.insert (deviceID).second && known)
            knownDeviceOrder.erase (std::remove (knownDeviceOrder.begin(), knownDeviceOrder.end(), deviceID), knownDeviceOrder.end());

        return;
    }

    // Unconfirmed again: its address counts among the newest of the bounded ones.
    if (confirmedDevices.erase (deviceID) != 0 && known)
    {
        knownDeviceOrder.push_back (deviceID);
        xforgetOldestUnconfirmedDevices();
    }
}

bool XCabrelonService::xisDeviceConfirmed (unsigned long long deviceID) const
{
    const ScopedLock scope (knownDeviceLock);
    return confirmedDevices.count (deviceID) != 0;
}

String XCabrelonService::xgetKnownDeviceAddress (unsigned long long deviceID) const
{
    const ScopedLock scope (knownDeviceLock);
    const auto known = knownDeviceAddresses.find (deviceID);
    return known != knownDeviceAddresses.end() ? known->second : String();
}

int XCabrelonService::xgetKnownDeviceCount() const
{
    const ScopedLock scope (knownDeviceLock);
    return (int) knownDeviceAddresses.size();
}
