#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLReceiveQueue.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelID/XUniqueBitID.h"
#include <atomic>
#include <memory>

// The bounds and times of the control-logic TCP server block.
struct XCTLTCPServerBlockSettings
{
    int receiveQueueLimit = 1024;     // chunks (of at most 1024 bytes) waiting for a pass
    int serverStopWaitMs = 120000;    // the wait for the server's thread at clean-up
    XTCPServerSettings server;        // the listening server's own times and bounds
};

/*  "TCP Server (Binary Input)": listens on its TCP port, delivers every chunk that a connected
    client sends to its Rx output, one chunk per pass and oldest first, and sends the stream that
    arrives on its Tx input to every connected client or to the client that sent last.

    Threads: the passes, initialisation and clean-up run on the driver's thread; connections are
    reported on the server's accepting thread and the network tick, bytes on each connection's
    own thread. Those callbacks touch only the receive queue (its own lock) and the connection
    table with the last client ID (the connection lock); they never take the module lock, so a
    clean-up that stops the server under the module lock cannot wait on them for it. */
class XCTLBTCPIN_CComponent : public XCTLCompilableComponent,
                              public XServerListener
{
public:
    XCTLBTCPIN_CComponent();
    ~XCTLBTCPIN_CComponent() override;

    //==============================================================================
    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    bool XneedToProcessModule (bool* updatedFlags) override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

    //==============================================================================
    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int localPort) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int localPort) override;
    void XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                             MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override;
    void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;

    //==============================================================================
    // What the block runs with, for its editor and its tests.
    int XgetTCPPort() const noexcept                { return tcpPort; }
    bool XisSendingToAll() const noexcept           { return sendToAll.load(); }
    int XgetIdleTimeout() const noexcept            { return idleTimeout.load(); }
    int XgetLastClientID() const;
    int XgetConnectionCount() const;
    bool XhasServer() const noexcept                { return server != nullptr; }
    // The port the server listens on (the system's choice for a server made on port 0); 0 without one.
    int XgetListeningPort() const;

    // The idle time-out that a Connection Timeout setting picks; `unchanged` for any other setting.
    static int XidleTimeoutForSetting (int setting, int unchanged) noexcept;

    // The receive queue's drop line of both TCP blocks, after the handler's name.
    static String XtcpChunkDropLine (int bound, size_t size);

    static constexpr int C_defaultIdleTimeoutMs = 10000;
    static constexpr uint8 C_txParameter = 0;
    static constexpr uint8 C_rxParameter = 1;
    static constexpr uint8 C_portParameter = 2;
    static constexpr uint8 C_destinationParameter = 3;
    static constexpr uint8 C_timeoutParameter = 4;
    static constexpr int C_connectionTableSlots = 101;

    static XCTLTCPServerBlockSettings C_settings;

private:
    // Stops and deletes the server; the connection table and its IDs go with it.
    void xcloseServer();
    // Sends the stream as the Tx destination says; unsent when no client is meant.
    void xsendStream (const MemoryBlock& stream);

    String txTarget;
    String rxTarget;
    MemoryBlock lastTxStream;
    MemoryBlock lastRxStream;
    int tcpPort = 1024;
    std::atomic<bool> sendToAll { false };
    std::atomic<int> idleTimeout { C_defaultIdleTimeoutMs };
    std::unique_ptr<XTCPServer> server;

    XCTLReceiveQueue receiveQueue;

    // The connection table, its IDs and the last client ID: written by the network threads,
    // read by the pass.
    CriticalSection connectionLock;
    std::unique_ptr<XUnique32BitID> connectionIDs;
    HashMap<int, XTCPProcessor*> connections { C_connectionTableSlots };
    int lastClientID = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBTCPIN_CComponent)
};
