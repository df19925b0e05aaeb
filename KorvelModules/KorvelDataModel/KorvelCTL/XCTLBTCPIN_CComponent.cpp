#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLBTCPIN_CComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLNetworkPort.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerProcessor.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

XCTLTCPServerBlockSettings XCTLBTCPIN_CComponent::C_settings;

XCTLBTCPIN_CComponent::XCTLBTCPIN_CComponent()
    : receiveQueue ("XCTLBTCPIN_CComponent::XtcpMessageHandler", XtcpChunkDropLine),
      connectionIDs (std::make_unique<XUnique32BitID>())
{
    receiveQueue.XsetBound (C_settings.receiveQueueLimit);
}

String XCTLBTCPIN_CComponent::XtcpChunkDropLine (int bound, size_t size)
{
    return "Receive queue holds " + String (bound) + " chunks. Received chunk of " + String ((int64) size) + " bytes dropped.";
}

XCTLBTCPIN_CComponent::~XCTLBTCPIN_CComponent()
{
    XCTLBTCPIN_CComponent::XcleanupProcessControl();
}

int XCTLBTCPIN_CComponent::XidleTimeoutForSetting (int setting, int unchanged) noexcept
{
    switch (setting)
    {
        case 0:  return 10000;
        case 1:  return 60000;
        case 2:  return 300000;
        case 3:  return 0;     // never
        default: return unchanged;
    }
}

//==============================================================================
void XCTLBTCPIN_CComponent::XinitializeProcessControl()
{
    XCTLBTCPIN_CComponent::XcleanupProcessControl();

    const ScopedLock guard (xgetModuleLock());

    txTarget = XgenerateTargetString (C_stateModuleType, 255, 0, C_txParameter);
    rxTarget = XgenerateTargetString (C_stateModuleType, 255, 0, C_rxParameter);
    receiveQueue.XsetBound (C_settings.receiveQueueLimit);

    const auto port = XCTLNetworkPort::XfromValue (XreadSetting (C_settingModuleType, 255, 0, C_portParameter));
    sendToAll = XCTLNetworkPort::XintegerOf (XreadSetting (C_settingModuleType, 255, 0, C_destinationParameter), 1) == 0;
    idleTimeout = XidleTimeoutForSetting (XCTLNetworkPort::XintegerOf (XreadSetting (C_settingModuleType, 255, 0, C_timeoutParameter), -1),
                                          idleTimeout);

    // A port from a file or the network may be no number or past the port range; no server is
    // opened on what a conversion would make of it.
    if (port.XisRefused())
    {
        XLogger::Xlog (XLogLevelError, "XCTLBTCPIN_CComponent::XinitializeProcessControl: Error setting up TCP Server Port : "
                                       + port.shown);
        return;
    }

    tcpPort = port.XgetPort();

    if (tcpPort > 0)
    {
        bool ok = false;
        server = std::make_unique<XTCPServer> (tcpPort, XNetworkProtocolController, ok, C_settings.server);

        if (! ok)
        {
            // The server stays held, unstarted, until the clean-up deletes it.
            XLogger::Xlog (XLogLevelError, "XCTLBTCPIN_CComponent::XinitializeProcessControl: Error setting up TCP Server Port : "
                                           + String (tcpPort));
            return;
        }

        server->XoverrideProcessorIdleTimeoutValue (idleTimeout);
        server->XaddServerListener (this);
        server->startThread();
    }

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBTCPIN_CComponent::XcleanupProcessControl()
{
    const ScopedLock guard (xgetModuleLock());

    txTarget = XUtility::C_stringEmpty;
    lastTxStream.reset();
    tcpPort = 1024;
    sendToAll = false;

    xcloseServer();

    // The server's threads have ended, so no callback appends any more.
    receiveQueue.Xclear();

    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLBTCPIN_CComponent::xcloseServer()
{
    if (server != nullptr)
    {
        server->XremoveServerListener (this);
        server->XstopServer();

        if (! XNetworkIO::XstopThread (server.get(), C_settings.serverStopWaitMs))
        {
            // Never deleted under its running thread: kept for the rest of the process.
            XLogger::Xlog (XLogLevelError, "XCTLBTCPIN_CComponent::XcleanupProcessControl: TCP Server thread on port "
                                           + String (server->XgetPort()) + " did not stop in time. Kept alive.");
            server.release();
        }

        server.reset();
    }

    // The stop deletes the connections without reporting them one by one: the table and its IDs
    // start empty for the next server.
    const ScopedLock guard (connectionLock);
    connections.clear();
    connectionIDs = std::make_unique<XUnique32BitID>();
    lastClientID = -1;
}

//==============================================================================
bool XCTLBTCPIN_CComponent::XneedToProcessModule (bool* updatedFlags)
{
    if (! receiveQueue.XisEmpty())
        return true;

    return updatedFlags != nullptr && updatedFlags[XgetInputIOBuffer (0)];
}

void XCTLBTCPIN_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock guard (xgetModuleLock());

    const int in = XgetInputIOBuffer (0);
    const int out = XgetOutputIOBuffer (0);

    const String label = "Processing TCP Input " + String (" module : ") + String (XgetCompiledDynamicID())
                         + " Input validated :" + (validFlags[in] ? "true" : "false")
                         + " Input Updated :" + (updatedFlags[in] ? "true" : "false");

    if (validFlags[in] && updatedFlags[in])
    {
        // Only a byte block is a stream; anything else on the input is not sent as one.
        if (const auto* stream = valueTable[in]->getBinaryData())
        {
            lastTxStream = *stream;
            reportTargets.add (&txTarget);
            reportValues.add (XbinaryValueText (lastTxStream));

            if (server != nullptr && lastTxStream.getSize() > 0)
            {
                XUtility::XdumpBuffer ("Sending TCP message : ", static_cast<const unsigned char*> (lastTxStream.getData()),
                                       (unsigned int) lastTxStream.getSize());
                xsendStream (lastTxStream);
            }
        }
        else
        {
            XLogger::Xlog (XLogLevelError, "XCTLBTCPIN_CComponent::XprocessControlModule: Tx input of module "
                                           + String (XgetCompiledDynamicID()) + " holds no byte stream. Skipped.");
        }
    }

    receiveQueue.XdeliverOldest (*this, out, valueTable, validFlags, updatedFlags, lastRxStream, rxTarget, reportTargets,
                                 reportValues);

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
    XLogger::XdebugOutput (label);
}

void XCTLBTCPIN_CComponent::xsendStream (const MemoryBlock& stream)
{
    if (sendToAll)
    {
        server->XsendMessageToAllConnections (const_cast<void*> (stream.getData()), (unsigned int) stream.getSize());
        return;
    }

    int target = -1;
    {
        const ScopedLock guard (connectionLock);

        if (lastClientID != -1 && connections.contains (lastClientID))
            target = lastClientID;
    }

    // The write runs outside the lock: a peer that does not read must not hold up the callbacks.
    if (target != -1)
        server->XsendMessageToConnection (target, const_cast<void*> (stream.getData()), (unsigned int) stream.getSize());
}

void XCTLBTCPIN_CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    if (channel != 255)
        return;

    const ScopedLock guard (xgetModuleLock());

    if (parameterID == C_destinationParameter)
    {
        sendToAll = valueText == "0";
    }
    else if (parameterID == C_timeoutParameter)
    {
        idleTimeout = XidleTimeoutForSetting (XCTLNetworkPort::XintegerOf (var (valueText), -1), idleTimeout);

        if (server != nullptr)
            server->XoverrideProcessorIdleTimeoutValue (idleTimeout);
    }

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
void XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int)
{
    if (dynamic_cast<XTCPControllerProcessor*> (processor) == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: Invalid Protocol");
        return;
    }

    const ScopedLock guard (connectionLock);

    if (connections.containsValue (processor))
    {
        XLogger::Xlog (XLogLevelError, "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: duplicate TCP connection detected. ignore this new one!");
        return;
    }

    const int id = (int) connectionIDs->XnextID (processor);

    if (id == 0 || connections.contains (id))
    {
        XLogger::Xlog (XLogLevelError, "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: Cannot obtain next unique ID. ignore this connection");
        return;
    }

    processor->XsetConnectionID (id);
    connections.set (id, processor);
}

void XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler (XTCPProcessor* processor, int)
{
    if (dynamic_cast<XTCPControllerProcessor*> (processor) == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler: Invalid Protocol");
        return;
    }

    const int id = processor->XgetConnectionID();
    const ScopedLock guard (connectionLock);

    // A connection that was refused an ID holds none to give back.
    if (id > 0)
        connectionIDs->XreleaseID ((uint32) id);

    if (connections.contains (id) && connections[id] == processor)
        connections.remove (id);
    else
        XLogger::Xlog (XLogLevelError, "XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler: Cannot location connection to remote. Ignore!");

    // Released IDs are handed out again first: a newcomer with this ID must not receive the
    // streams meant for the client that left.
    if (lastClientID == id)
        lastClientID = -1;
}

void XCTLBTCPIN_CComponent::XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                                MemoryBlock&, unsigned int* replyLength, unsigned char* result)
{
    // The sender is recorded first: a pass that the request below brings about, or that runs
    // on another thread meanwhile and finds the chunk, must also find its sender.
    {
        const ScopedLock guard (connectionLock);
        lastClientID = connectionID;
    }

    if (requestLength > 0)
        receiveQueue.XappendCopy (request.getData(), jmin ((size_t) requestLength, request.getSize()));

    XrequestProcessPass();

    if (result != nullptr)
        *result = 0;

    if (replyLength != nullptr)
        *replyLength = 0;
}

void XCTLBTCPIN_CComponent::XudpMessageHandler (MemoryBlock&, unsigned int, unsigned char*)
{
}

//==============================================================================
int XCTLBTCPIN_CComponent::XgetLastClientID() const
{
    const ScopedLock guard (connectionLock);
    return lastClientID;
}

int XCTLBTCPIN_CComponent::XgetConnectionCount() const
{
    const ScopedLock guard (connectionLock);
    return connections.size();
}

int XCTLBTCPIN_CComponent::XgetListeningPort() const
{
    return server != nullptr ? server->XgetPort() : 0;
}
