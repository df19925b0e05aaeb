#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XReaderWake.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPPooledConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTaldorProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTaldorStreamFramer.h"
#include <memory>

// The times and bounds of a Taldor client and its connections.
struct XTCPTaldorClientSettings
{
    int idleTimeoutMs = 2000;           // a close-on-idle connection unused for longer is closed
    int connectTimeoutMs = 3000;        // one connect or reconnect
    int writeWaitMs = 3000;             // one wait for the socket to take more bytes
    int sendAttempts = 3;               // tries of one send
    int failedConnectBlockTicks = 30;   // ticks during which an endpoint that refused is not tried
    int readWaitMs = 20;                // one wait for bytes: a reply's read step, and the longest the
                                        // thread waits (for bytes, in asynchronous mode) before it looks again
    int replyBudgetMs = 55000;          // silence after which a request's reply is given up
    int keepAliveIntervalMs = 5000;     // the keep-alive message goes out this often
    int keepAliveReplyBudgetMs = 3000;  // silence after which a keep-alive's reply is given up
    int busyRetryPauseMs = 5000;        // the pause before a busy device is asked again
    int maxConnections = 1024;          // pooled connections at most, with a log line past it
    // One received message at most this long; past it the message is dropped and the connection
    // closed. The largest image a device can send in one reply is its 32 MiB firmware image,
    // which stuffing makes 1/254 longer.
    uint32 maxFrameBytes = 64 * 1024 * 1024;
    int stopBudgetMs = 120000;          // the stop's whole wait for connection threads and requests
    int stopRetryPauseMs = 50;          // the stop's pause between two looks
};

// One pooled connection of XTCPTaldorClient to one endpoint (device ID, IP address, port), with
// a thread (named "TCP_Taldor_" and the port) that sends the client's keep-alive message every
// keepAliveIntervalMs and, in asynchronous mode, reads every message that arrives and hands it to
// the owner and the listeners. In synchronous mode the thread reads nothing between requests; the
// keep-alive's reply goes to the owner and the listeners (outside the send lock).
//
// In asynchronous mode the thread waits for the socket to have something to read, or for its
// wake (a close, its stop), with no lock held (XReaderWake), and then reads under the send lock
// what is there without waiting for more, so that a send never waits for a thread that waits
// for bytes. Received bytes are cut into messages by one framer that keeps a partial message
// between reads: in asynchronous mode it stays until its CR arrives or the connection closes.
// The framer's growth is taken from the process-wide frame byte budget, so that the many pooled
// connections together hold no more than its bound: a connection whose message would pass it
// is closed with a log line.
class XTCPTaldorClientConnection : public XTCPPooledConnection
{
public:
    XTCPTaldorClientConnection (uint64 deviceID, const String& address, int port, bool asynchronous,
                                const MemoryBlock& keepAlive, const XTCPTaldorClientSettings& settings = {});
    ~XTCPTaldorClientConnection() override;

    bool XsendMessage (const void* frame, uint32 length);
    // Writes the request and reads the next whole message on the connection into reply (grown
    // as needed), within budgetMs of silence; under the send lock throughout, so no other
    // request runs between. The message's length, or -1 (the connection then is closed). Refused
    // on an asynchronous connection. Work stopped (XStopToken) before the send sends nothing; its
    // wait for the send lock ends at the stop, and its wait for the reply within a read step
    // (which closes the connection).
    int XsendMessageAndGetReply (const void* frame, uint32 length, MemoryBlock& reply, uint32& replyLength, int budgetMs);

    void XaddTaldorMessageListener (XTaldorProtocolListener* listener)      { listeners.Xadd (listener); }
    void XremoveTaldorMessageListener (XTaldorProtocolListener* listener)   { listeners.Xremove (listener); }
    void XsetOwner (std::weak_ptr<XTaldorProtocolListener> owner);
    void XdetachOwner() override                                            { XsetOwner ({}); }

    void XcloseConnection() override;
    bool XreadsOnItsThread() const override   { return asynchronous; }

    uint64 XgetDeviceID() const   { return deviceID; }

protected:
    // The keep-alive loop and, in asynchronous mode, the read loop of the thread.
    void xrun() override;

private:
    // Under the send lock: the next whole message into block, reading while the silence stays
    // below budgetMs (with singlePass, at most one read, which does not wait: budgetMs is not
    // used). The length; 0 when none came; -1 when the connection closed, the thread is to end or
    // the message passed the bound.
    int xreadNextMessage (MemoryBlock& block, uint32& length, int budgetMs, bool singlePass);
    // Hands a message to the owner and the listeners.
    void xdeliver (MemoryBlock& frame, uint32 length);
    void xsendKeepAlive();

    const uint64 deviceID;
    const bool asynchronous;
    const MemoryBlock keepAlive;
    const XTCPTaldorClientSettings settings;
    XTaldorStreamFramer framer;  // guarded by sendLock
    CriticalSection ownerLock;
    std::weak_ptr<XTaldorProtocolListener> owner;  // guarded by ownerLock
    XNetworkListenerList<XTaldorProtocolListener> listeners;
    XReaderWake wake { *this, asynchronous };  // a synchronous connection waits on its thread's event

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPTaldorClientConnection)
};
