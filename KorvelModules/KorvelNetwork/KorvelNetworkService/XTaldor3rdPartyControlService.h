#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelUtility/XCallsInProgress.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClientConnection.h"
#include "KorvelID/XUniqueBitID.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class XUDPClient;

// The ports, times and bounds of the 3rd-party control service. Read when the service opens its
// server and client and when a line arrives; tests change them before that.
struct XTaldor3rdPartyControlServiceSettings
{
    int tcpPort = 10007;                      // the text lines of outside controllers
    int udpPort = 10008;                      // where broadcasts go
    int processorIdleTimeoutMs = 60000;       // a connection silent for longer is closed
    int serverStopWaitMs = 120000;            // wait for the server's thread when it stops
    int loopStepMs = 100;                     // one pass of the service thread
    uint32 maxLineBytes = 4096;               // one line at most this long (CR included); longer
                                              // ones are dropped unanswered
    int maxConnections = 16;                  // connections served at once; more are refused
    XTCPServerSettings tcpServer;             // the server's other times (its idle time-out and
                                              // connection bound come from the two above)
    XUDPClientSettings udpClient;             // the broadcasts
};

// Receives what outside controllers send on the 3rd-party control port. Called on the
// connection's thread (messages) or on the server's threads (opened, closed), never while the
// service holds its connection lock.
class XTaldor3rdPartyControlCommandListener
{
public:
    virtual ~XTaldor3rdPartyControlCommandListener() = default;

    virtual void XProcess3rdPartyConnectionOpened (int connectionID) = 0;
    virtual void XProcess3rdPartyConnectionClosed (int connectionID) = 0;

    // One line, its final CR included. The listener writes its reply into the buffer (capacity
    // bytes) and sets replyLength, which starts at 0; 0 sends nothing, more than capacity drops
    // the reply.
    virtual void XProcess3rdPartyControlCommand (int connectionID, const unsigned char* message, uint32 messageLength,
                                                 unsigned char* reply, uint32 replyCapacity, uint32& replyLength) = 0;
};

// Lets outside control systems drive this program over text lines ended by CR on TCP 10007, and
// broadcasts datagrams to UDP 10008. Each accepted connection gets an ID (1 upwards, ended ones
// reused) by which a command listener can write to it later. Dormant: nothing in the program
// starts it or listens to it.
//
// Locks: `lock` guards the connection map, the ID registry, the server and client pointers and
// the list of writes in progress; no write and no listener call happens under it. A write to a
// connection registers itself under the lock and runs outside it, under the connection's write
// lock, so that it never falls between the bytes of a reply; a connection leaves the map (when
// it ends, or when the server closes) only once no write uses it any more, so it is never
// deleted under one. `eventLock` keeps the opened and closed calls of one ID in order (a reused
// ID is announced only after its earlier connection was reported closed). `lifecycleLock`
// serialises start, stop, suspend, resume and reset.
class XTaldor3rdPartyControlService : public Thread,
                                      public XServerListener
{
public:
    ~XTaldor3rdPartyControlService() override;

    static XTaldor3rdPartyControlService* XgetInstance();

    // True when the TCP server opened; failedPorts (cleared first) gets its port otherwise. The
    // UDP client opens in either case. The service's thread is not started here; it runs until
    // it is asked to exit or the service stops.
    bool XstartService (Array<int>& failedPorts);
    bool XstopService();
    bool XsuspendService();
    bool XresumeServie();
    // Ends every connection and starts the connection IDs at 1 again.
    bool XresetAllConnections();

    void XaddTaldor3rdPartyControlCommandListener (XTaldor3rdPartyControlCommandListener* listener);
    // Waits for the calls of the listener in progress on other threads.
    void XremoveTaldor3rdPartyControlCommandListener (XTaldor3rdPartyControlCommandListener* listener);

    // True when all bytes were written to the connection.
    bool XtcpSendMessage (int connectionID, const void* data, uint32 length);
    // One datagram to the own broadcast address and, when that is another, one to
    // 255.255.255.255; true when every one went out.
    bool XudpSendBroadcastMessage (const void* data, uint32 length);

    void run() override;

    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int localPort) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int localPort) override;
    void XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                             MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override;
    void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;

    static const String C_broadcastAddress;
    static constexpr uint32 C_replyCapacity = 1024;

    static XTaldor3rdPartyControlServiceSettings C_settings;

private:
    XTaldor3rdPartyControlService();

    bool xopenServer();
    // Closes the server and forgets its connections, telling the listeners they ended.
    void xcloseServer();
    void xcloseClient();
    // With the lock held: waits until no write uses the processor (every one when null).
    void xwaitForWrites (std::unique_lock<std::mutex>& guard, const XTCPProcessor* processor);

    std::atomic<bool> exitFlag { false };
    std::shared_ptr<XTCPServer> tcpServer;
    std::shared_ptr<XUDPClient> udpClient;
    std::mutex lock;
    std::condition_variable writeEnded;
    std::vector<const XTCPProcessor*> writing;   // one entry per write in progress
    XUnique32BitID connectionIDs;
    HashMap<int, XTCPProcessor*> connections { 101 };
    CriticalSection eventLock;
    std::mutex lifecycleLock;
    XNetworkListenerList<XTaldor3rdPartyControlCommandListener> commandListeners;

    // The calls into the service from its server's threads: the server's stop waits for none of
    // them, so the service is deleted at its end only once none runs (xend). Each is counted as
    // the server's list chooses the service, before it can reach it.
    XCallsInProgress callsIn;

    // The program's end of the service: out of its server's lists, then deleted once no call
    // into it that they began runs, within C_settings.serverStopWaitMs; else kept, logged.
    static void xend (XTaldor3rdPartyControlService* service);
    // Out of those lists, waiting for no call.
    void xleaveLists();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldor3rdPartyControlService)
};
