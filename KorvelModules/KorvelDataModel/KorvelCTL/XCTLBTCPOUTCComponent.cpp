#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLBTCPOUTCComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLBTCPIN_CComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLNetworkPort.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

XCTLTCPClientBlockSettings XCTLBTCPOUTCComponent::C_settings;

XCTLBTCPOUTCComponent::XCTLBTCPOUTCComponent()
    : receiveQueue ("XCTLBTCPOUTCComponent::XgenericMessageHandler", XCTLBTCPIN_CComponent::XtcpChunkDropLine)
{
    receiveQueue.XsetBound (C_settings.receiveQueueLimit);
}

XCTLBTCPOUTCComponent::~XCTLBTCPOUTCComponent()
{
    XCTLBTCPOUTCComponent::XcleanupProcessControl();
}

//==============================================================================
void XCTLBTCPOUTCComponent::XinitializeProcessControl()
{
    XCTLBTCPOUTCComponent::XcleanupProcessControl();

    const ScopedLock guard (xgetModuleLock());

    txTarget = XgenerateTargetString (C_stateModuleType, 255, 0, C_txParameter);
    rxTarget = XgenerateTargetString (C_stateModuleType, 255, 0, C_rxParameter);
    connectingTarget = XgenerateTargetString (C_stateModuleType, 255, 0, C_connectingParameter);
    connectedTarget = XgenerateTargetString (C_stateModuleType, 255, 0, C_connectedParameter);
    receiveQueue.XsetBound (C_settings.receiveQueueLimit);

    remoteAddress = XreadTextSetting (C_settingModuleType, C_addressParameter);
    const auto port = XCTLNetworkPort::XfromValue (XreadSetting (C_settingModuleType, 255, 0, C_portParameter));
    keepConnected = XCTLNetworkPort::XintegerOf (XreadSetting (C_settingModuleType, 255, 0, C_keepConnectedParameter), 0) == 1;

    // The port is stored as a floating-point value from a file or the network: a fraction is
    // truncated, but no number and anything past the port range are refused like a port below 1.
    if (remoteAddress.isEmpty() || port.XisRefused() || port.port < 1)
    {
        XLogger::Xlog (XLogLevelError, "XCTLBTCPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. Port : "
                                       + port.shown);
        return;
    }

    tcpPort = port.XgetPort();

    client = std::make_unique<XTCPControllerClient> (C_settings.client);
    client->XaddGenericMessageListener (this);
    client->XstartClient();

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBTCPOUTCComponent::XcleanupProcessControl()
{
    const ScopedLock guard (xgetModuleLock());

    txTarget = XUtility::C_stringEmpty;
    rxTarget = XUtility::C_stringEmpty;
    connectingTarget = XUtility::C_stringEmpty;
    connectedTarget = XUtility::C_stringEmpty;
    lastTxStream.reset();
    lastRxStream.reset();
    connectingState = false;
    connectedState = false;
    remoteAddress = XUtility::C_stringEmpty;
    tcpPort = 1024;

    if (client != nullptr)
    {
        client->XreleaseAllConnections();
        client->XstopClient();
        client->XremoveGenericMessageListener (this);
        client.reset();
    }

    // No connection's thread calls the block any more: the stop hands nothing on after it, and
    // the removal waited for a call in progress.
    receiveQueue.Xclear();

    XCTLCompilableComponent::XcleanupProcessControl();
}

//==============================================================================
bool XCTLBTCPOUTCComponent::XneedToProcessModule (bool*)
{
    return true;
}

void XCTLBTCPOUTCComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock guard (xgetModuleLock());

    const int in = XgetInputIOBuffer (0);
    const String label = "Processing TCP Output " + String (" module : ") + String (XgetCompiledDynamicID());
    bool connecting = false;

    receiveQueue.XdeliverOldest (*this, XgetOutputIOBuffer (0), valueTable, validFlags, updatedFlags, lastRxStream, rxTarget, reportTargets,
                                 reportValues);

    if (validFlags[in] && updatedFlags[in])
    {
        // Only a byte block is a stream; anything else on the input is not sent as one.
        if (const auto* stream = valueTable[in]->getBinaryData())
        {
            lastTxStream = *stream;
            reportTargets.add (&txTarget);
            reportValues.add (XbinaryValueText (lastTxStream));

            // The bytes may carry a log-in: they show only at debug level.
            XLogger::XlogBuffer (XLogLevelDebug, "Sending TCP message : ", lastTxStream.getData(), (unsigned int) lastTxStream.getSize());

            if (client != nullptr)
                client->XsendMessage (remoteAddress, tcpPort, ! keepConnected, lastTxStream.getData(),
                                      (unsigned int) lastTxStream.getSize(), connecting);
        }
        else
        {
            XLogger::Xlog (XLogLevelError, "XCTLBTCPOUTCComponent::XprocessControlModule: Tx input of module "
                                           + String (XgetCompiledDynamicID()) + " holds no byte stream. Skipped.");
        }
    }

    xwriteState (connecting, connectingState, XgetOutputIOBuffer (1), connectingTarget, valueTable, validFlags, updatedFlags,
                 reportTargets, reportValues);

    const bool connected = client != nullptr && client->XisTCPConnected (remoteAddress, tcpPort, ! keepConnected);
    xwriteState (connected, connectedState, XgetOutputIOBuffer (2), connectedTarget, valueTable, validFlags, updatedFlags,
                 reportTargets, reportValues);

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
    XLogger::Xlog (XLogLevelDebug, label);
}

void XCTLBTCPOUTCComponent::xwriteState (bool value, bool& state, int buffer, String& target, var** valueTable, bool* validFlags,
                                         bool* updatedFlags, Array<String*>& reportTargets, StringArray& reportValues)
{
    if (value == state)
        return;

    state = value;
    *valueTable[buffer] = state;
    validFlags[buffer] = true;
    updatedFlags[buffer] = true;
    reportTargets.add (&target);
    reportValues.add (XlogicValueText (state));
}

//==============================================================================
void XCTLBTCPOUTCComponent::XgenericMessageHandler (KorvelControlTransportType transport, String&, int, void* data,
                                                    unsigned int length)
{
    if (transport != KorvelControlTransportTCP)
        return;

    if (length > 0 && data != nullptr)
        receiveQueue.XappendCopy (data, length);

    XrequestProcessPass();
}
