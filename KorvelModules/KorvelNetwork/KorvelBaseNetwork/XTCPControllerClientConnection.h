#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPPooledConnection.h"
#include <memory>

// The times and counts of the controller TCP client.
struct XTCPControllerClientSettings
{
    int idleTimeoutMs = 2000;          // a close-on-idle connection unused for longer is closed
    int connectTimeoutMs = 3000;       // one connect or reconnect
    int writeWaitMs = 3000;            // one wait for the socket to take more bytes
    int sendAttempts = 3;              // tries of one send
    int failedConnectBlockTicks = 30;  // ticks during which a target that refused is not tried
    int readWaitMs = 10;               // the read step's wait for data
    int readPauseMs = 50;              // the pause between two read steps
    int stopBudgetMs = 5000;           // the stop's whole wait for the connection threads and their users
    int stopRetryPauseMs = 50;         // the stop's pause between two looks
};

// One pooled connection of XTCPControllerClient: a thread (named "TCP_Controller_") that keeps
// reading its socket and hands every chunk of received bytes to its owner and its listeners.
// The owner is held weakly and counted during each call, so a connection that outlives its
// client calls nothing freed.
class XTCPControllerClientConnection : public XTCPPooledConnection
{
public:
    XTCPControllerClientConnection (String& address, int port, const XTCPControllerClientSettings& settings = {});

    void run() override;

    bool XsendMessage (const void* data, unsigned int length, XSecretRange secret = {});
    void XsetOwner (std::weak_ptr<XGenericProtocolListener> owner);
    void XdetachOwner() override                { XsetOwner ({}); }
    bool XisConnected();

    void XaddGenericMessageListener (XGenericProtocolListener* listener)      { listeners.Xadd (listener); }
    void XremoveGenericMessageListener (XGenericProtocolListener* listener)   { listeners.Xremove (listener); }

    static constexpr unsigned int C_receiveBufferSize = 1024;

private:
    int xreadNextMessage (unsigned char* destination, unsigned int capacity, int waitSteps);

    const XTCPControllerClientSettings settings;
    CriticalSection ownerLock;
    std::weak_ptr<XGenericProtocolListener> owner;  // guarded by ownerLock
    XNetworkListenerList<XGenericProtocolListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPControllerClientConnection)
};
