#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include <atomic>
#include <memory>

// The times and bounds of a TCP server.
struct XTCPServerSettings
{
    int listenAttempts = 3;             // tries to open the port
    int listenRetryPauseMs = 1000;      // pause after each failed try
    int processorIdleTimeoutMs = 10000; // idle time after which a connection is closed
    int maxProcessors = 64;             // connections served at once; more are refused
    int processorStopWaitMs = 120000;   // the stop's whole wait for its processors and for the
                                        // listener calls in progress
    int wakeConnectTimeoutMs = 3000;    // the local connection that wakes the accept loop
};

// One listening TCP endpoint: accepts connections and gives each its own processor thread of
// the kind that the endpoint's protocol selects; requests reach the server listeners on the
// processor's thread. The network tick retires ended processors, and idle ones while the idle
// time-out is above 0; the accept loop retires ended ones too before it counts the connections
// against the bound, so the bound never fills up while the tick is held up.
//
// The processors reach the listeners through a hub that they share with the server, so a
// processor that outlives the server (one that did not stop in time) never calls into it. No
// listener is called while the server holds its lock, and sends to connections never hold it
// across a write.
class XTCPServer : public Thread,
                   public XServerProcessListener,
                   public XNetworkTimerListener
{
public:
    XTCPServer (int port, XNetworkProtocol protocol, bool& ok, const XTCPServerSettings& settings = {});
    ~XTCPServer() override;

    void run() override;

    // Stops the server's run, so that nothing more is handed on (XHandOns), stops every
    // processor, detaches the listeners and waits, within settings.processorStopWaitMs in all,
    // for the listener calls in progress of those still attached (not the lasting ones) and for
    // the processors' ends. A processor inside a listener call then is not waited for: it is
    // handed to the clean-up manager, which keeps it (and the hub it calls through) until it has
    // ended, and XisHandingOn tells the owner so. The others are deleted once ended. Unblocks
    // the accept loop; the owner then stops the server's thread (the destructor does both when
    // the owner did not).
    void XstopServer();
    // True while a processor of the server is inside a hand-on that began before the stop.
    bool XisHandingOn() const       { return hub->handOns.XisHandingOn(); }

    void XaddServerListener (XServerListener* listener)     { hub->serverListeners.Xadd (listener); }
    // For a listener that outlives the server and whose end waits for its calls in `calls`: each
    // call of it is counted there from the moment the hub chooses it (XNetworkListenerList::
    // XaddLasting); the server's stop waits for none of them.
    void XaddLastingServerListener (XServerListener* listener, XCallsInProgress& calls)
    {
        hub->serverListeners.XaddLasting (listener, calls);
    }
    // Also waits, within settings.processorStopWaitMs, for the listener's call in progress, so
    // that its owner may delete it.
    void XremoveServerListener (XServerListener* listener)
    {
        hub->serverListeners.XremoveAndWait (listener, settings.processorStopWaitMs, "XTCPServer->XremoveServerListener");
    }
    // For a listener that outlives the server and guards its own end against a call in progress
    // (XCallsInProgress): removed without waiting for that call.
    void XremoveLastingListener (XServerListener* listener) { hub->XremoveLasting (listener); }

    void XoverrideProcessorIdleTimeoutValue (int milliseconds)  { processorIdleTimeout = milliseconds; }

    bool XsendMessageToAllConnections (void* data, unsigned int length);
    bool XsendMessageToConnection (int connectionID, void* data, unsigned int length);
    // The first connection with the ID, held as a sender (see XTCPHeldProcessor); none when no
    // connection has it. An owner that guards the server with a lock of its own takes the hold
    // under that lock and writes after letting it go.
    XTCPHeldProcessor XholdConnection (int connectionID);

    int XgetProcessorCount();
    // The port it listens on (the one the system chose when it was made with port 0).
    int XgetPort() const   { return port; }

    void XtimerCallback() override;
    void XincomingTCPMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                     MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override;
    void XincomingUDPMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;

protected:
    // Asked on the listening thread for every accepted connection before anything else is done
    // with it: false closes the connection at once (the override logs why). Every peer is
    // admitted by default.
    virtual bool xadmitsPeer (StreamingSocket& socket)   { ignoreUnused (socket); return true; }
    // Makes the processor of the protocol, unstarted, and tells the listeners; null when the
    // protocol has none (the caller keeps the socket).
    virtual XTCPProcessor* xcreateProcessor (StreamingSocket* socket);
    // Retires a processor already taken out of the list: tells the listeners and hands it to the
    // clean-up manager. Called without the lock.
    virtual void xremoveProcessor (XTCPProcessor* processor);
    // Starts the processor and puts it into the list, under the lock; false (not started) when
    // the server stopped meanwhile.
    bool xadmitProcessor (XTCPProcessor* processor);
    // Test seam, empty here: called on the listening thread between a processor's creation and
    // its admission, so that a test can hold the server at the point where a processor started
    // before it was filed would already serve its connection.
    virtual void xbeforeAdmission (XTCPProcessor& processor)   { ignoreUnused (processor); }
    // Retires the processors whose run has ended (not the idle ones) and gives the number left
    // in the list.
    int xretireEndedProcessors();
    // Stops the processors taken out of the list and waits for them until the deadline.
    void xstopProcessors (const Array<XTCPProcessor*>& stopping, uint32 deadline);

    int port;
    std::unique_ptr<StreamingSocket> listeningSocket;
    XNetworkProtocol protocol;
    Array<XTCPProcessor*> processors;
    std::shared_ptr<XServerListenerHub> hub { std::make_shared<XServerListenerHub>() };
    CriticalSection lock;
    std::atomic<bool> stopFlag { true };
    std::atomic<bool> stopRequested { false };
    std::atomic<int> processorIdleTimeout;
    XTCPServerSettings settings;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPServer)
};
