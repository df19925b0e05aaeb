#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

X3rdPartyServiceSettings X3rdPartyService::C_settings;

namespace
{
    constexpr int C_transportTCP = 0;
    constexpr int C_transportUDP = 1;
    constexpr int C_stopWaitMs = 10000;
}

X3rdPartyService::X3rdPartyService()
    : Thread ("3rd Party Network Service")
{
}

X3rdPartyService::~X3rdPartyService()
{
    // The owner stops the service before the program ends; a thread still running then is left
    // alone rather than killed.
    stopped = true;
    XNetworkIO::XstopThread (this, C_stopWaitMs);
}

X3rdPartyService* X3rdPartyService::XgetInstance()
{
    static X3rdPartyService instance;
    return &instance;
}

bool X3rdPartyService::XstartService()
{
    stopped = false;
    return true;
}

bool X3rdPartyService::XstopService()
{
    stopped = true;
    notify();
    return true;
}

bool X3rdPartyService::XstartClient()
{
    XstopClient();

    auto tcpSettings = C_settings.tcpClient;
    tcpSettings.idleTimeoutMs = C_settings.connectionIdleTimeoutMs;
    tcpSettings.connectTimeoutMs = C_settings.connectTimeoutMs;
    tcpSettings.replyBudgetMs = C_settings.replyBudgetMs;

    auto tcp = std::make_shared<XTCPClient> (tcpSettings);
    tcp->XoverrideConnectionIdleTimeoutValue (C_settings.connectionIdleTimeoutMs);
    tcp->XstartClient();

    auto udp = std::make_shared<XUDPClient> (C_settings.udpClient);
    udp->XstartClient();

    clients.Xset (std::move (tcp), std::move (udp));
    return true;
}

bool X3rdPartyService::XstopClient()
{
    // An exchange still holding a client finishes on it; the last holder deletes it.
    clients.XstopAll();
    return true;
}

bool X3rdPartyService::XsuspendService()
{
    XstopClient();
    return true;
}

bool X3rdPartyService::XresumeServie()
{
    stopped = false;
    XstartClient();
    return true;
}

bool X3rdPartyService::XclearOpenedConnections()
{
    if (auto tcp = xgetTCPClient())
        tcp->XreleaseAllConnections();

    return true;
}

void X3rdPartyService::XaddDSPServiceListener (X3rdPartyDSPServiceListener* listener)
{
    jassert (listener != nullptr);
    listeners.Xadd (listener);
}

bool X3rdPartyService::XremoveDSPServiceListener (X3rdPartyDSPServiceListener* listener)
{
    jassert (listener != nullptr);
    return listeners.XremoveAndWait (listener, C_settings.listenerRemoveWaitMs, "X3rdPartyService::XremoveDSPServiceListener");
}

std::shared_ptr<XTCPClient> X3rdPartyService::xgetTCPClient() const
{
    return clients.XgetTCP();
}

std::shared_ptr<XUDPClient> X3rdPartyService::xgetUDPClient() const
{
    return clients.XgetUDP();
}

//==============================================================================
bool X3rdPartyService::xtcpSendCommandAndGetReply (const String& ip, int port, bool keep, MemoryBlock& command,
                                                   MemoryBlock& reply, bool checkEndByte, unsigned char endByte)
{
    const auto tcp = xgetTCPClient();
    int received = -1;

    if (tcp != nullptr)
    {
        String address (ip);
        received = tcp->XsendMessageAndGetReply (address, port, ! keep, command.getData(), (unsigned int) command.getSize(),
                                                 reply.getData(), (unsigned int) reply.getSize(), true, checkEndByte,
                                                 endByte);
    }

    if (received < 0)
    {
        XLogger::Xlog (XLogLevelError, "X3rdPartyService::xtcpSendCommandAndGetReply: Error writing TCP message to remote.");
        reply.reset();
        return false;
    }

    reply.setSize ((size_t) jmin ((size_t) received, reply.getSize()));
    return true;
}

bool X3rdPartyService::xudpSendCommand (const String& ip, int port, MemoryBlock& command)
{
    const auto udp = xgetUDPClient();

    if (udp == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "X3rdPartyService::xudpSendCommand: UDP client not available. Send Aborted!");
        return false;
    }

    String address (ip);
    return udp->XsendMessage (address, port, command.getData(), (unsigned int) command.getSize());
}

//==============================================================================
bool X3rdPartyService::XtestTCPConnection (XDSP3rdPartyParameterID* address)
{
    if (address == nullptr || address->ipAddress.isEmpty()
        || XUtility::XconvertStringToIPAddress (address->ipAddress) == 0
        || address->port < 1 || address->port > 65535)
        return false;

    const auto tcp = xgetTCPClient();

    if (tcp == nullptr)
        return false;

    String ip (address->ipAddress);
    return tcp->XtestTCPConnection (ip, (int) address->port);
}

bool X3rdPartyService::XsendDSPReadCommand (XDSP3rdPartyParameterID* address, MemoryBlock& command, int& value)
{
    if (address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Null param ID Send Aborted!");
        return false;
    }

    if (address->transport != C_transportTCP)
    {
        XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Does not support NON-TCP Read. Send Aborted!");
        return false;
    }

    MemoryBlock reply;
    int expectedSize = 0;
    bool endExpected = false;
    unsigned char endByte = 0;

    const bool read = xgetTCPClient() != nullptr
                      && address->XprepareReadReplyBuffer (reply, expectedSize, endExpected, endByte)
                      && xtcpSendCommandAndGetReply (address->ipAddress, (int) address->port, address->keepTCPConnection,
                                                     command, reply, endExpected, endByte)
                      && address->XinterpretReadResultString (reply, value);

    if (! read)
    {
        XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!");
        return false;
    }

    listeners.Xcall ([&] (X3rdPartyDSPServiceListener& listener) { listener.XDSP3rdPartyDataUpdated (address, reply); });

    return true;
}

bool X3rdPartyService::XsendDSPWriteCommand (XDSP3rdPartyParameterID* address, MemoryBlock& command, int)
{
    if (address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPWriteCommand: Error sending DSP write command. Send Aborted!");
        return false;
    }

    if (address->transport == C_transportTCP)
    {
        MemoryBlock nothingBack;

        if (! xtcpSendCommandAndGetReply (address->ipAddress, (int) address->port, address->keepTCPConnection, command,
                                          nothingBack, false, 0))
        {
            XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPWriteCommand: Error sending TCP DSP write command. Send Aborted!");
            return false;
        }

        return true;
    }

    if (address->transport == C_transportUDP)
    {
        const bool sent = xudpSendCommand (address->ipAddress, (int) address->port, command);
        XUtility::XdumpBuffer ("sending UDP DSP write:", static_cast<const unsigned char*> (command.getData()),
                               (unsigned int) command.getSize());

        if (! sent)
        {
            XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPWriteCommand: Error sending UDP DSP write command. Send Aborted!");
            return false;
        }

        return true;
    }

    XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPWriteCommand: Invalid transport type. Send Aborted!");
    return false;
}

bool X3rdPartyService::XsendDSPTestReadCommand (XDSP3rdPartyParameterID* address, MemoryBlock& command, int& value)
{
    if (address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Null param ID Send Aborted!");
        return false;
    }

    if (address->transport != C_transportTCP)
    {
        XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Does not support NON-TCP Read. Send Aborted!");
        return false;
    }

    MemoryBlock reply;
    int expectedSize = 0;
    bool endExpected = false;
    unsigned char endByte = 0;

    if (xgetTCPClient() == nullptr || ! address->XprepareReadReplyBuffer (reply, expectedSize, endExpected, endByte))
    {
        XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP read command. Null value. Send Aborted!");
        return false;
    }

    address->XgetWriteTestBuffer() = command;

    if (! xtcpSendCommandAndGetReply (address->ipAddress, (int) address->port, false, command, reply, endExpected, endByte))
    {
        XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Send Aborted!");
        return false;
    }

    address->XinterpretReadResultString (reply, value);
    address->XgetReadTestBuffer() = reply;
    return true;
}

bool X3rdPartyService::XsendDSPTestWriteCommand (XDSP3rdPartyParameterID* address, MemoryBlock& command, int)
{
    if (address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending DSP Test write command. Send Aborted!");
        return false;
    }

    if (address->transport == C_transportTCP)
    {
        if (xgetTCPClient() == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending TCP DSP Test write command. null value. Send Aborted!");
            return false;
        }

        bool endExpected = false;
        unsigned char endByte = 0;
        address->XprepareEndByteChecking (endExpected, endByte);

        auto& reply = address->XgetReadTestBuffer();
        reply.setSize (endExpected ? (size_t) C_settings.testReplyBytes : 0, true);
        address->XgetWriteTestBuffer() = command;

        if (! xtcpSendCommandAndGetReply (address->ipAddress, (int) address->port, false, command, reply, endExpected, endByte))
        {
            XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending TCP DSP Test write command. Send Aborted!");
            return false;
        }

        return true;
    }

    if (address->transport == C_transportUDP)
    {
        if (xgetUDPClient() == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending UDP DSP Test write command. null value. Send Aborted!");
            return false;
        }

        address->XgetWriteTestBuffer() = command;

        if (! xudpSendCommand (address->ipAddress, (int) address->port, command))
        {
            XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending UDP DSP Test write command. Send Aborted!");
            return false;
        }

        return true;
    }

    // Nothing can carry the message: a failure, not a test that passed.
    XLogger::Xlog (XLogLevelError, "X3rdPartyService->XsendDSPTestWriteCommand: Invalid transport type. Send Aborted!");
    return false;
}

void X3rdPartyService::run()
{
    // The stopped flag is cleared by XstartService, not here: a stop that comes before this
    // thread gets going must still end it.
    while (! threadShouldExit() && ! stopped)
        wait (C_settings.loopStepMs);
}
