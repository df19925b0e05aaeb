#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include <atomic>
#include <memory>

// The times of the per-connection processors.
struct XTCPProcessorSettings
{
    int readWaitMs = 20;     // one wait for request bytes, and the pause while none arrive
    int writeWaitMs = 3000;  // the whole time one reply or pushed message may take to go out;
                             // a write that does not complete in it closes the connection
};

// The abstract base of the per-connection threads of a TCP server: each protocol supplies its
// run, which frames requests and hands them to the process listeners (the server's hub).
// Every write to the socket, reply or pushed message, goes out whole under the processor's
// write lock; one that cannot complete within C_settings.writeWaitMs closes the connection and
// ends the run.
class XTCPProcessor : public Thread
{
public:
    // Takes ownership of the accepted socket and adds the listener; the thread is not started.
    XTCPProcessor (StreamingSocket* socket, XServerProcessListener* listener);
    ~XTCPProcessor() override;

    void XstopProcessor();

    // True when the processor may be retired now: it has ended, or it stayed idle past
    // timeout and was stopped now (a timeout of 0 or below switches that check off). A
    // processor that has not begun its run counts as busy.
    bool XcheckAndCloseIdleProcessor (int elapsed, int timeout);

    // True when the run has begun and ended (or was stopped after it began); a processor that
    // has not begun counts as running.
    bool XhasEnded();

    // Writes one pushed message whole, after any write in progress.
    bool XsendMessage (void* data, unsigned int length);

    // Keeps the process listener alive as long as the processor: a processor may outlive its
    // server.
    void XholdListener (std::shared_ptr<XServerProcessListener> listener)   { heldListener = std::move (listener); }

    // The server counts the threads that send through the processor outside its lock; it
    // retires a processor only once none does.
    void XaddSender()                   { ++senders; }
    void XremoveSender()                { --senders; }
    bool XhasSenders() const            { return senders > 0; }

    int XgetLocalPort() const           { return localPort; }
    int XgetConnectionID() const        { return connectionID; }
    void XsetConnectionID (int id)      { connectionID = id; }

    // The server tells the processor that its thread has been started.
    void XmarkStarted()                 { started = true; }

    static XTCPProcessorSettings C_settings;

protected:
    // The steps that every protocol's run is made of.
    // Begins the run: false without a socket; otherwise clears stopped.
    bool xbeginRun();
    // Ends the run: sets stopped.
    void xendRun();
    // The loop condition: not asked to exit, not stopped, socket connected.
    bool xshouldContinue();
    // One read step (C_settings.readWaitMs as the processor was made): bytes read, 0 for none; a peer that closed the
    // connection sets stopped and gives -1.
    int xreadRequestBytes (void* destination, int capacity);
    // The pause while nothing arrives; XstopProcessor ends it at once.
    void xpause();
    // Calls every process listener with one request; busy is set around the calls when
    // markBusy is true, and the idle time is reset afterwards.
    void xhandleRequest (MemoryBlock& request, unsigned int requestLength, MemoryBlock& reply,
                         unsigned int& replyLength, bool markBusy);
    // Writes a reply back whole within the processor's write time; nothing once stopped.
    bool xwriteReply (const void* data, unsigned int length);
    void xresetIdleTime();
    bool xisStopped();

    std::unique_ptr<StreamingSocket> socket;

private:
    // Under the write lock: writes whole, or shuts the connection and ends the run.
    bool xwrite (const void* data, unsigned int length, const char* caller);

    XTCPProcessorSettings processorSettings;
    CriticalSection writeLock;
    std::shared_ptr<XServerProcessListener> heldListener;
    std::atomic<int> senders { 0 };
    int localPort = 0;
    std::atomic<int> connectionID { -1 };
    bool stopped = true;
    bool busy = false;
    bool begun = false;
    std::atomic<bool> started { false };
    int idleTime = 0;
    CriticalSection lock;
    XNetworkListenerList<XServerProcessListener> processListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPProcessor)
};

// A processor held for a write outside every lock: counted as a sender while held, so that its
// server neither retires nor deletes it under the write.
struct XTCPSenderRelease
{
    void operator() (XTCPProcessor* processor) const   { processor->XremoveSender(); }
};

using XTCPHeldProcessor = std::unique_ptr<XTCPProcessor, XTCPSenderRelease>;
