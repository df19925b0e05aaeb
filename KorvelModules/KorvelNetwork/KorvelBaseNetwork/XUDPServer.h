#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include <atomic>

class XUDPProcessor;

// The times and bounds of a UDP server.
struct XUDPServerSettings
{
    int maxProcessors = 32;             // pooled processors at most; past it datagrams are dropped
    int processorIdleTimeoutMs = 10000; // a processor idle for longer is retired
    int receiveWaitMs = 20;             // one wait of the receive loop
    int writeWaitMs = 3000;             // one wait for the socket to take a datagram
};

// One receiving UDP endpoint. Its receive loop (run, one subclass per protocol) frames the
// datagrams and hands each message to a pool of processor threads, which pass it to the
// server listeners. It can also send datagrams from its own port.
class XUDPServer : public Thread,
                   public XServerProcessListener,
                   public XNetworkTimerListener
{
public:
    XUDPServer (int port, bool& ok, const XUDPServerSettings& settings = {});
    ~XUDPServer() override;

    // Retires every processor and ends the receive loop; the owner then stops the thread.
    void XstopServer();

    bool xassignProcessor (XNetworkProtocol protocol, const unsigned char* data, unsigned int length);
    void xremoveProcessor (XUDPProcessor* processor);

    bool XsendMessage (String& address, int port, void* data, unsigned int length);

    int XgetLocalServerPort() const;
    int XgetProcessorCount();

    void XaddServerListener (XServerListener* listener)                 { serverListeners.Xadd (listener); }
    void XremoveServerListener (XServerListener* listener)              { serverListeners.Xremove (listener); }
    void XaddMessageFilterListener (XMessageFilterListener* listener)   { filterListeners.Xadd (listener); }
    void XremoveMessageFilterListener (XMessageFilterListener* listener){ filterListeners.Xremove (listener); }
    void XsetMessageFilter (bool on)                                    { messageFilter = on; }

    void XtimerCallback() override;
    void XincomingTCPMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                     MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override;
    void XincomingUDPMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;

    // The largest datagram sent or received whole.
    static constexpr unsigned int C_maxDatagramSize = 2048;

protected:
    // The steps of every receive loop. Begins the loop: without a socket logs
    // className + "->run: Not able to run UDP Server Thread on port " and gives false;
    // otherwise clears the stop flag and registers with the network tick.
    bool xbeginReceiveLoop (const String& className);
    void xendReceiveLoop();
    bool xshouldContinue() const   { return ! threadShouldExit() && ! stopFlag; }
    // True when a filter listener asked to drop the message (only while the switch is on).
    bool xisFilteredOut (XNetworkProtocol protocol, void* data, unsigned int length);

    int port;
    std::unique_ptr<DatagramSocket> socket;
    std::atomic<bool> stopFlag { true };
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> messageFilter { false };
    XNetworkListenerList<XMessageFilterListener> filterListeners;
    CriticalSection lock;
    Array<XUDPProcessor*> processors;
    XNetworkListenerList<XServerListener> serverListeners;
    XUDPServerSettings settings;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPServer)
};
