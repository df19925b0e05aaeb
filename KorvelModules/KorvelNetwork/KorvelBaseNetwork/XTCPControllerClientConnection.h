#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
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
    int stopWaitMs = 120000;           // the stop's wait for each connection thread
    int stopRetryPauseMs = 1000;       // the stop's pause while users still hold connections
};

// One pooled connection of XTCPControllerClient: a thread that keeps reading its socket and
// hands every chunk of received bytes to its listeners.
class XTCPControllerClientConnection : public Thread
{
public:
    XTCPControllerClientConnection (String& address, int port, const XTCPControllerClientSettings& settings = {});
    ~XTCPControllerClientConnection() override;

    void run() override;

    bool XsendMessage (const void* data, unsigned int length);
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
    XTCPControllerClientSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPControllerClientConnection)
};
