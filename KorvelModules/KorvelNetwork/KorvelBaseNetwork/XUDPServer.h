#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include <atomic>
#include <memory>

class XUDPProcessor;

// The times and bounds of a UDP server.
struct XUDPServerSettings
{
    int maxProcessors = 32;             // pooled processors at most; past it datagrams are dropped
    int processorIdleTimeoutMs = 10000; // a processor idle for longer is retired
    int receiveWaitMs = 20;             // one wait of the receive loop
    int writeWaitMs = 3000;             // one wait for the socket to take a datagram
    int nameLookupWaitMs = 1000;        // a send's wait for the lookup of a name it goes to (no reply is awaited)
    int stopWaitMs = 10000;             // the stop's wait for the listener calls in progress
};

// One receiving UDP endpoint. Its receive loop (run, one subclass per protocol) frames the
// datagrams and hands each message to a pool of processor threads, which pass it to the
// server listeners. It can also send datagrams from its own port.
//
// The processors reach the listeners through a hub that they share with the server, so a
// processor still at work when the server is deleted never calls into it. No listener is
// called while the server holds its lock.
class XUDPServer : public Thread,
                   public XServerProcessListener,
                   public XNetworkTimerListener
{
public:
    XUDPServer (int port, bool& ok, const XUDPServerSettings& settings = {});
    ~XUDPServer() override;

    // Stops the server's run, so that nothing more is handed on (XHandOns), retires every
    // processor (to the clean-up manager, which keeps one still in a listener call, and the hub
    // it calls through, until it has ended), ends the receive loop, detaches the listeners and
    // waits up to settings.stopWaitMs for the listener calls in progress of those still attached
    // (not the lasting ones); the owner then stops the thread (the destructor does both when the
    // owner did not). A call of the server's own thread is not waited for: XisHandingOn tells
    // the owner to leave the thread to end on its own, keeping the server until then.
    void XstopServer();
    // True while a thread of the server is inside a hand-on that began before the stop.
    bool XisHandingOn() const       { return hub->handOns.XisHandingOn(); }

    bool xassignProcessor (XNetworkProtocol protocol, const unsigned char* data, unsigned int length,
                           const XDatagramSource& source = {});
    void xremoveProcessor (XUDPProcessor* processor);

    bool XsendMessage (String& address, int port, void* data, unsigned int length);

    int XgetLocalServerPort() const;
    int XgetProcessorCount();
    int XgetBusyProcessorCount();

    void XaddServerListener (XServerListener* listener)                 { hub->serverListeners.Xadd (listener); }
    // For a listener that outlives the server and whose end waits for its calls in `calls`: each
    // call of it is counted there from the moment the hub chooses it (XNetworkListenerList::
    // XaddLasting); the server's stop waits for none of them.
    void XaddLastingServerListener (XServerListener* listener, XCallsInProgress& calls)
    {
        hub->serverListeners.XaddLasting (listener, calls);
    }
    // Also waits, within settings.stopWaitMs, for the listener's call in progress, so that its
    // owner may delete it.
    void XremoveServerListener (XServerListener* listener)
    {
        hub->serverListeners.XremoveAndWait (listener, settings.stopWaitMs, "XUDPServer->XremoveServerListener");
    }
    // For a listener that outlives the server and guards its own end against a call in progress
    // (XCallsInProgress): removed without waiting for that call.
    void XremoveLastingListener (XServerListener* listener)             { hub->XremoveLasting (listener); }
    void XaddMessageFilterListener (XMessageFilterListener* listener)   { filterListeners.Xadd (listener); }
    void XremoveMessageFilterListener (XMessageFilterListener* listener){ filterListeners.Xremove (listener); }
    void XsetMessageFilter (bool on)                                    { messageFilter = on; }

    void XtimerCallback() override;
    void XincomingTCPMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                     MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override;
    void XincomingUDPMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;
    void XincomingUDPMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                         unsigned char* result) override;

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
    // One datagram from the server's own socket, its lines under className + "->XsendMessage"
    // (the last line of a failure ends with `failureTail`). A send that the stop of the calling
    // work ended (XStopToken) logs one info line and no error: stopped work sends nothing, and
    // that is no fault.
    bool xsendFromSocket (const String& className, const char* failureTail, const String& address, int remotePort,
                          const void* data, unsigned int length);
    // What deletion does, for the destructors of the subclasses (whose run the thread runs):
    // ends the receive loop (waiting settings.stopWaitMs, then for as long as it takes: a
    // thread is never killed), retires the processors and detaches the listeners. Idempotent.
    void xshutDown();

    int port;
    std::unique_ptr<DatagramSocket> socket;
    std::atomic<bool> stopFlag { true };
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> messageFilter { false };
    XNetworkListenerList<XMessageFilterListener> filterListeners;
    CriticalSection lock;
    Array<XUDPProcessor*> processors;
    std::shared_ptr<XServerListenerHub> hub { std::make_shared<XServerListenerHub>() };
    XUDPServerSettings settings;

private:
    // Takes every processor out of the list, stops them and hands them to the clean-up manager.
    void xretireAllProcessors();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPServer)
};
