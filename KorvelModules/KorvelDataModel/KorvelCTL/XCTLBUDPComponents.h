#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLReceiveQueue.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPServer.h"
#include <atomic>
#include <memory>

class XUDPControllerServer;
class XUDPClient;

// The times and bounds of the UDP blocks; the defaults are what the blocks run with.
struct XCTLUDPBlockSettings
{
    // Datagrams received and not yet delivered at most; past it a datagram is logged and dropped
    // (the logic delivers one per pass, so a flood would otherwise grow without end).
    int maxQueuedDatagrams = 1024;
    int serverStopWaitMs = 120000;   // the wait for the server's thread to end at clean-up
    // Off only where no socket may be opened (the fuzz runs): the blocks then initialise without
    // their server or client, as with a port of 0, and take datagrams handed to them directly.
    bool openSockets = true;
    // A pass holds the thread that drives the whole logic: its send to a remote address given as
    // a name never waits for the name's lookup, which began when the address was set (at the
    // initialisation); until that lookup has ended the send fails at once with a line.
    XUDPServerSettings server = [] { XUDPServerSettings made; made.nameLookupWaitMs = 0; return made; }();
    XUDPClientSettings client = [] { XUDPClientSettings made; made.nameLookupWaitMs = 0; return made; }();
};

/*  What the two receiving UDP blocks share: a UDP server on the block's local port whose
    datagrams are queued on the server's threads and delivered to the block's receive output, one
    per pass, each pass asking for the next while more wait. */
class XCTLUDPServerBlock : public XCTLCompilableComponent,
                           public XServerListener
{
public:
    ~XCTLUDPServerBlock() override;

    // The TCP events never come from a UDP server.
    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int, MemoryBlock&, unsigned int, MemoryBlock&, unsigned int*, unsigned char*) override {}

    // A datagram, on one of the server's processor threads: dumped, queued (unless empty or the
    // queue is full), and a pass requested.
    void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;

    // Takes effect at the next initialisation.
    void XsetUDPBlockSettings (const XCTLUDPBlockSettings& newSettings)    { settings = newSettings; }
    const XCTLUDPBlockSettings& XgetUDPBlockSettings() const noexcept      { return settings; }

    int XgetLocalPort() const noexcept            { return localPort; }
    bool XisServerRunning() const noexcept        { return serverRunning; }
    int XgetQueuedDatagramCount() const           { return queue.XgetSize(); }
    const MemoryBlock& XgetLastRxStream() const noexcept    { return lastRxStream; }

protected:
    XCTLUDPServerBlock (const char* className, int constructorLocalPort, uint8 rxParameterID);

    // The targets' part of an initialisation: the Rx target and the queue's bound.
    void xprepareReceiving();
    // Reads the local port at `portParameterID`; false (logged with the set-up line) when it is
    // not a port number.
    bool xreadLocalPort (uint8 portParameterID);
    // Opens the server on the local port when it is above 0. False (logged) when it cannot bind:
    // the block then runs without a server and must not finish its initialisation.
    bool xopenServer();
    // Stops and deletes the server, empties the queue and resets the receiving state.
    void xcloseServer();
    // Steps 2 to 4 of a receiving pass: the oldest datagram to the output point, reported; a
    // pass requested when more wait.
    void xdeliverDatagram (var** valueTable, bool* validFlags, bool* updatedFlags,
                           Array<String*>& reportTargets, StringArray& reportValues);
    // Reads a port setting; false (with `shown`, the setting's text) when it is refused.
    bool xreadPort (uint8 parameterID, int& port, String& shown);
    // Queues the datagram and asks for a pass; the dump comes first, also for an empty one.
    void xreceive (MemoryBlock& datagram, unsigned int length);
    // The error line of a failed set-up: the block's name and the port text at the end.
    void xlogSetUpFailure (const String& portText) const;

    const char* const blockClassName;
    String rxTarget;
    MemoryBlock lastRxStream;
    int localPort;
    std::unique_ptr<XUDPControllerServer> server;
    std::atomic<bool> serverRunning { false };
    XCTLReceiveQueue queue;
    XCTLUDPBlockSettings settings;

private:
    const int constructorPort;
    const uint8 rxParameter;

    JUCE_DECLARE_NON_COPYABLE (XCTLUDPServerBlock)
};

/*  "UDP Server (Binary Input)": every datagram received on its port reaches its one output, one
    per pass. */
class XCTLBUDPIN_CComponent : public XCTLUDPServerBlock
{
public:
    XCTLBUDPIN_CComponent();
    ~XCTLBUDPIN_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // Only while datagrams wait; the pending flag is not looked at.
    bool XneedToProcessModule (bool* updatedFlags) override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBUDPIN_CComponent)
};

/*  "UDP Server + Client (Input/Output)": listens on its local port, delivers what its remote
    address sends there to the Rx output, and sends its Tx input from that same socket to the
    remote address and port, so the peer's answers come back to the port it listens on. */
class XCTLBUDPIO_CComponent : public XCTLUDPServerBlock
{
public:
    XCTLBUDPIO_CComponent();
    ~XCTLBUDPIO_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // Datagrams waiting, else the base rule.
    bool XneedToProcessModule (bool* updatedFlags) override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

    // Only datagrams from the remote address are taken: anyone else who reaches the port could
    // otherwise feed the logic. A remote address given as a name is compared as the address
    // found for it; none is taken before its lookup has ended. Once a failed lookup's while or
    // the kept time of the name's addresses is over, a datagram begins the name's lookup again
    // behind it (never waited for), so that a block that only receives follows its name too.
    void XudpMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                 unsigned char* result) override;
    // Without a known sender a datagram cannot be checked, so it is not taken.
    void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;

    const String& XgetRemoteAddress() const noexcept    { return remoteAddress; }
    int XgetRemotePort() const noexcept                 { return remotePort; }
    const MemoryBlock& XgetLastTxStream() const noexcept    { return lastTxStream; }

private:
    String txTarget;
    MemoryBlock lastTxStream;
    String remoteAddress;    // written under the queue's lock: the receiving threads compare with it
    std::atomic<int> remotePort { 1024 };   // read by the receiving threads too, for the address kept for a name

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBUDPIO_CComponent)
};

/*  "UDP Client (Binary Output)": sends the stream on its one input as a datagram to the remote
    address and port, from its local port (any free one when that is 0). */
class XCTLBUDPOUTCComponent : public XCTLCompilableComponent
{
public:
    XCTLBUDPOUTCComponent();
    ~XCTLBUDPOUTCComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

    void XsetUDPBlockSettings (const XCTLUDPBlockSettings& newSettings)    { settings = newSettings; }

    const String& XgetRemoteAddress() const noexcept    { return remoteAddress; }
    int XgetRemotePort() const noexcept                 { return remotePort; }
    int XgetLocalPort() const noexcept                  { return localPort; }
    bool XhasClient() const noexcept                    { return client != nullptr; }
    const MemoryBlock& XgetLastTxStream() const noexcept    { return lastTxStream; }

private:
    String txTarget;
    MemoryBlock lastTxStream;
    String remoteAddress;
    int remotePort = 1024;
    int localPort = 0;
    std::unique_ptr<XUDPClient> client;
    XCTLUDPBlockSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBUDPOUTCComponent)
};
