#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyDSPServiceListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClientConnection.h"
#include "KorvelNetwork/KorvelNetworkService/XServiceClients.h"
#include <atomic>
#include <memory>

class XDSP3rdPartyParameterID;
class XTCPClient;
class XUDPClient;

// The times and bounds of the service for other makers' devices. Read when the clients are made
// and at each exchange; tests change them before that.
struct X3rdPartyServiceSettings
{
    int connectionIdleTimeoutMs = 100;     // a connection not kept open is closed at the first idle tick
    int replyBudgetMs = 55000;             // a reply that has not come by then is given up (bytes kept)
    int connectTimeoutMs = 3000;           // one connect, the connection test's included
    unsigned int testReplyBytes = 100;     // a test write that expects an end byte reads at most this much
    int loopStepMs = 1000;                 // the service thread's idle wait
    int listenerRemoveWaitMs = 10000;      // a listener's removal waits this long for its call in progress
    XTCPClientSettings tcpClient;          // the client's other times (idle, connect and reply come from above)
    XUDPClientSettings udpClient;
};

/*  Sends the raw messages of other makers' devices that the parameter addresses build
    (XDSP3rdPartyParameterID): writes over TCP or UDP, reads and test exchanges over TCP, and the
    TCP connection test. The address builds the bytes and reads the reply; this service owns the
    clients, sends, waits for the reply and reports the outcome.

    A reply is read into the block the address prepares (the expected reply's length), so a
    device can never make it grow; a read that expects an end byte stops at it.

    The clients are shared with the exchanges that use them: suspending or stopping the service
    while a proxy's worker is inside an exchange lets that exchange finish on what it holds. The
    listener list is guarded by its own lock and called outside it. */
class X3rdPartyService : public Thread
{
public:
    ~X3rdPartyService() override;

    static X3rdPartyService* XgetInstance();

    bool XstartService();
    bool XstopService();
    bool XstartClient();
    bool XstopClient();
    bool XsuspendService();
    bool XresumeServie();
    bool XclearOpenedConnections();

    // A removal also waits, up to C_settings.listenerRemoveWaitMs, for a call of the listener in
    // progress on another thread, so that its owner may delete it once this returns true. False
    // (logged) when the call outlasted the wait: the listener is never called again, but must
    // be kept alive.
    void XaddDSPServiceListener (X3rdPartyDSPServiceListener* listener);
    bool XremoveDSPServiceListener (X3rdPartyDSPServiceListener* listener);

    bool XtestTCPConnection (XDSP3rdPartyParameterID* address);
    bool XsendDSPReadCommand (XDSP3rdPartyParameterID* address, MemoryBlock& command, int& value);
    bool XsendDSPWriteCommand (XDSP3rdPartyParameterID* address, MemoryBlock& command, int value);
    bool XsendDSPTestReadCommand (XDSP3rdPartyParameterID* address, MemoryBlock& command, int& value);
    bool XsendDSPTestWriteCommand (XDSP3rdPartyParameterID* address, MemoryBlock& command, int value);

    void run() override;

    static X3rdPartyServiceSettings C_settings;

private:
    X3rdPartyService();

    std::shared_ptr<XTCPClient> xgetTCPClient() const;
    std::shared_ptr<XUDPClient> xgetUDPClient() const;

    // One exchange: sends the command and reads into `reply` up to its size (or to the end
    // byte); the reply keeps what came. False, with an empty reply, when nothing could be sent.
    bool xtcpSendCommandAndGetReply (const String& ip, int port, bool keep, MemoryBlock& command, MemoryBlock& reply,
                                     bool checkEndByte, unsigned char endByte);
    bool xudpSendCommand (const String& ip, int port, MemoryBlock& command);

    std::atomic<bool> stopped { false };
    XServiceClients<XTCPClient> clients;
    XNetworkListenerList<X3rdPartyDSPServiceListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (X3rdPartyService)
};
