#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLReceiveQueue.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClient.h"
#include <memory>

// The bounds and times of the control-logic TCP client block.
struct XCTLTCPClientBlockSettings
{
    int receiveQueueLimit = 1024;       // chunks (of at most 1024 bytes) waiting for a pass
    XTCPControllerClientSettings client;  // the TCP client's own times and counts
};

/*  "TCP Client Connection (Input/Output)": sends the stream of its Tx input to a configured
    address and port (the first send opens the connection), delivers what the peer sends back to
    its Rx output one chunk per pass, and shows on two logic outputs whether a send tried to open
    a connection in this pass (Connecting) and whether the connection is open (Connected).

    Threads: the passes, initialisation and clean-up run on the driver's thread, never the message
    thread: a send that opens the connection waits for the connect. Received bytes come on the
    connection's thread and touch only the receive queue, under its own lock. */
class XCTLBTCPOUTCComponent : public XCTLCompilableComponent,
                              public XGenericProtocolListener
{
public:
    XCTLBTCPOUTCComponent();
    ~XCTLBTCPOUTCComponent() override;

    //==============================================================================
    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // Always: the Connected output follows the connection at every pass.
    bool XneedToProcessModule (bool* updatedFlags) override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

    //==============================================================================
    void XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                 void* data, unsigned int length) override;

    //==============================================================================
    const String& XgetRemoteAddress() const noexcept    { return remoteAddress; }
    int XgetTCPPort() const noexcept                    { return tcpPort; }
    bool XisKeptConnected() const noexcept              { return keepConnected; }
    bool XhasClient() const noexcept                    { return client != nullptr; }

    static constexpr uint8 C_txParameter = 0;
    static constexpr uint8 C_rxParameter = 1;
    static constexpr uint8 C_connectingParameter = 2;
    static constexpr uint8 C_connectedParameter = 3;
    static constexpr uint8 C_addressParameter = 4;
    static constexpr uint8 C_portParameter = 5;
    static constexpr uint8 C_keepConnectedParameter = 6;

    static XCTLTCPClientBlockSettings C_settings;

private:
    // Writes a logic output and reports it when it differs from the state it had.
    void xwriteState (bool value, bool& state, int buffer, String& target, var** valueTable, bool* validFlags,
                      bool* updatedFlags, Array<String*>& reportTargets, StringArray& reportValues);

    String txTarget;
    String rxTarget;
    String connectingTarget;
    String connectedTarget;
    MemoryBlock lastTxStream;
    MemoryBlock lastRxStream;
    bool connectingState = false;
    bool connectedState = false;
    String remoteAddress;
    int tcpPort = 1024;
    bool keepConnected = true;
    std::unique_ptr<XTCPControllerClient> client;

    XCTLReceiveQueue receiveQueue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBTCPOUTCComponent)
};
