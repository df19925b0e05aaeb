#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClientConnection.h"
#include <atomic>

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

// One pooled connection of XTCPControllerClient: a thread that keeps reading its socket and
// hands every chunk of received bytes to its owner and its listeners. The owner is held weakly
// and counted during each call, so a connection that outlives its client calls nothing freed.
class XTCPControllerClientConnection : public Thread
{
public:
    XTCPControllerClientConnection (String& address, int port, const XTCPControllerClientSettings& settings = {});
    ~XTCPControllerClientConnection() override;

    void run() override;

    bool XsendMessage (const void* data, unsigned int length, XSecretRange secret = {});
    void XsetOwner (std::weak_ptr<XGenericProtocolListener> owner);
    bool XisConnected();
    bool XisActive() const                      { return active; }
    void XmarkConnectionToBeClose()             { active = false; }
    void XcloseConnection();
    void XaddConnectionReference();
    void XremoveConnectionReference();
    void XsetCloseOnIdle (bool closeOnIdle)     { closeOnIdleFlag = closeOnIdle; }
    bool XcheckAndCloseIdleClient (int elapsed, int timeout);

    void XaddGenericMessageListener (XGenericProtocolListener* listener);
    void XremoveGenericMessageListener (XGenericProtocolListener* listener);

    static constexpr unsigned int C_receiveBufferSize = 1024;

private:
    // Takes a reference for the read step only while the connection is active, so that an idle
    // check that found no reference and retired the connection is never followed by a read.
    bool xtryAddReadReference();
    int xreadNextMessage (unsigned char* destination, unsigned int capacity, int waitSteps);

    String address;
    int port;
    std::unique_ptr<StreamingSocket> socket;
    std::atomic<int> idleTime { 0 };
    int referenceCount = 0;
    std::atomic<bool> active { false };
    std::atomic<bool> closeOnIdleFlag { true };
    std::atomic<bool> closed { true };
    CriticalSection connectionLock;
    CriticalSection referenceLock;
    CriticalSection listenerLock;
    Array<XGenericProtocolListener*> messageListeners;
    std::weak_ptr<XGenericProtocolListener> owner;  // guarded by listenerLock
    XTCPControllerClientSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPControllerClientConnection)
};
