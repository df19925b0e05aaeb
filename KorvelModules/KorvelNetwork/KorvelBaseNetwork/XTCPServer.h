#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include <atomic>

class XTCPProcessor;

// The times and bounds of a TCP server.
struct XTCPServerSettings
{
    int listenAttempts = 3;             // tries to open the port
    int listenRetryPauseMs = 1000;      // pause after each failed try
    int processorIdleTimeoutMs = 10000; // idle time after which a connection is closed
    int maxProcessors = 64;             // connections served at once; more are refused
    int processorStopWaitMs = 120000;   // wait for each processor when the server stops
    int wakeConnectTimeoutMs = 3000;    // the local connection that wakes the accept loop
};

// One listening TCP endpoint: accepts connections and gives each its own processor thread of
// the kind that the endpoint's protocol selects; requests reach the server listeners on the
// processor's thread. The network tick retires ended and idle processors.
class XTCPServer : public Thread,
                   public XServerProcessListener,
                   public XNetworkTimerListener
{
public:
    XTCPServer (int port, XNetworkProtocol protocol, bool& ok, const XTCPServerSettings& settings = {});
    ~XTCPServer() override;

    void run() override;

    // Stops and deletes every processor and unblocks the accept loop; the owner then stops the
    // server's thread.
    void XstopServer();

    void XaddServerListener (XServerListener* listener)     { serverListeners.Xadd (listener); }
    void XremoveServerListener (XServerListener* listener)  { serverListeners.Xremove (listener); }

    void XoverrideProcessorIdleTimeoutValue (int milliseconds)  { processorIdleTimeout = milliseconds; }

    bool XsendMessageToAllConnections (void* data, unsigned int length);
    bool XsendMessageToConnection (int connectionID, void* data, unsigned int length);

    int XgetProcessorCount();

    void XtimerCallback() override;
    void XincomingTCPMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                     MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override;
    void XincomingUDPMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;

protected:
    virtual XTCPProcessor* xcreateProcessor (StreamingSocket* socket);
    virtual void xremoveProcessor (XTCPProcessor* processor);

    int port;
    std::unique_ptr<StreamingSocket> listeningSocket;
    XNetworkProtocol protocol;
    Array<XTCPProcessor*> processors;
    XNetworkListenerList<XServerListener> serverListeners;
    CriticalSection lock;
    std::atomic<bool> stopFlag { true };
    std::atomic<bool> stopRequested { false };
    std::atomic<int> processorIdleTimeout;
    XTCPServerSettings settings;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPServer)
};
