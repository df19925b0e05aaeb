#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolOwner.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPGenericClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPGenericServer.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPServiceListener.h"
#include "KorvelNetwork/KorvelNetworkService/XServiceClients.h"
#include "KorvelUtility/XCallsInProgress.h"
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class XDSPGenericParameterID;
class XDeviceGenericParameterID;
class XGenericProtocolDescription;
class XGenericMessageDescription;
class XGenericMessage;
class XGenericMessageProcessingList;
class XTCPGenericClient;
class XUDPClient;

// The times of the generic-protocol service. Read when the clients and servers are made and at
// each cycle; tests change them before that.
struct XGenericDSPServiceSettings
{
    int cycleMs = 200;                      // the service thread's sleep before each cycle
    int cleanupEveryCycles = 301;           // retired message lists are deleted this often
    int connectionIdleTimeoutMs = 500;      // a TCP connection not kept open closes at the first idle tick
    int replyTimeoutMs = 10000;             // the wait for one framed reply of a TCP command
    int threadStopWaitMs = 10000;           // the wait for the service thread at the end
    int threadRestartWaitMs = 3000;         // a start's wait for a thread told to end that has not yet ended
    int udpServerStopWaitMs = 120000;       // the wait for a UDP server's thread when it is stopped
    int listenerRemoveWaitMs = 10000;       // a listener's removal waits this long for its call in progress
    XTCPGenericClientSettings tcpClient;    // the TCP client's other times (idle and reply come from above)
    XUDPClientSettings udpClient;
    XUDPGenericServerSettings udpServer;
};

/*  The registrations that one caller queued together (XqueueGenericProtocolProcessing). When the
    last of them has been tried, or dropped by a clear of the service, the batch goes and calls
    `done` with the user messages of those whose device could not be reached (none: empty), on
    the thread that let the batch go: the service's thread, or the caller's own when nothing was
    left to try once it let go. */
class XGenericRegistrationBatch
{
public:
    explicit XGenericRegistrationBatch (std::function<void (const StringArray& failures)> done);
    ~XGenericRegistrationBatch();

    void XaddFailure (const String& message);

private:
    std::function<void (const StringArray&)> done;
    CriticalSection lock;
    StringArray failures;

    JUCE_DECLARE_NON_COPYABLE (XGenericRegistrationBatch)
};

/*  Runs the user-described protocols of other makers' devices. For every device endpoint whose
    protocol a page uses it keeps a registration: a pooled TCP connection with the protocol's
    start-up messages or a UDP server of its own, the protocol's periodic messages, and the list
    of messages the device may send. It turns the generic proxies' writes and reads into protocol
    messages, interprets every message from a registered endpoint and hands each value it carries
    to its listeners (the DSP proxy manager). The thread "Generic Control Network Service" sends
    the due periodic messages every cycle and connects the registrations queued to it. A stop of
    the service pauses the cycles; the thread ends only when told to (XNetworkIO::XstopThread),
    and ends promptly then: every pause in it ends at a stop. The send gaps between periodic
    messages hold only the list (the device endpoint) they belong to: the thread never sleeps
    in them, it goes on with the other lists and wakes when a gap has passed, so one device's
    gap never delays another device's messages.

    A registration keeps the counted owner of its description (the protocol definition) with its
    protocol entry, its lists, its UDP server and its TCP connection, so that a re-read of the
    definitions never frees a description that a registration still uses; the old definition
    goes when the last of them does. Descriptions are still told apart by identity.

    Endpoints are keyed by the text "ip:port": a TCP endpoint by the protocol's REMOTE_PORT, a UDP
    endpoint by its UDP_SERVER_PORT when the protocol has a UDP server of its own, else by its
    REMOTE_PORT.

    Locks: the UDP server lock (first) guards the UDP server tables, the service lock everything
    else. Neither is held while sending, connecting, waiting for a thread or calling a listener:
    the clients and the UDP servers are shared with the sends that use them, so a suspend or an
    unregistration never deletes one in use, and a list being sent or matched carries its in-use
    mark until the work is done. */
class XGenericDSPService : public XGenericProtocolListener,
                           public Thread
{
public:
    ~XGenericDSPService() override;

    static XGenericDSPService* XgetInstance();

    bool XstartService();
    bool XstopService();
    bool XstartClient();
    bool XstopClient();
    // Starts the service's thread unless it runs already. A thread told to end that is still
    // ending is waited for, up to C_settings.threadRestartWaitMs (JUCE will not start a thread
    // that has not fully ended). False, logged, when it did not end in time or the start failed:
    // the periodic messages and the queued registrations then wait for the next start.
    bool XstartServiceThread();
    bool XsuspendService();
    bool XresumeServie();
    bool XclearOpenedConnections();

    // A removal also waits, up to C_settings.listenerRemoveWaitMs, for a call of the listener in
    // progress on another thread, so that its owner may delete it once this returns true. False
    // (logged) when the call outlasted the wait: the listener is never called again, but must
    // be kept alive.
    void XaddDSPServiceListener (XGenericDSPServiceListener* listener);
    bool XremoveDSPServiceListener (XGenericDSPServiceListener* listener);

    // Registers the protocol for the device at that IPv4 address; false with a user message in
    // `message` when it fails. `owner` is the counted owner of the description (its protocol
    // definition), which the registration keeps; without one the caller keeps the description
    // alive until the registration is gone.
    bool XregisterGenericProtocolProcessing (const String& deviceIP, const XGenericProtocolDescription* description,
                                             XDeviceGenericParameterID* deviceParameter, String& message,
                                             const XGenericProtocolOwner& owner = {});
    // The same, but the connection and the start-up messages of a TCP protocol are made later on
    // the service's thread, one registration after another, so the caller never waits on the
    // device. What can be known at once (the description, another protocol on the endpoint, the
    // UDP server) is checked here: false with the user message as above. A device that cannot be
    // reached later is logged, and its user message goes to the batch; a clear of the service
    // drops the registrations still queued. Nothing queued runs until the thread is started.
    bool XqueueGenericProtocolProcessing (const String& deviceIP, const XGenericProtocolDescription* description,
                                          XDeviceGenericParameterID* deviceParameter, String& message,
                                          const XGenericProtocolOwner& owner,
                                          const std::shared_ptr<XGenericRegistrationBatch>& batch);
    bool XunregisterGenericProtocolProcessing (const String& deviceIP, const XGenericProtocolDescription* description);
    bool XclearAllGenericProtocolProcessing();

    bool XsendDSPTCPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* message,
                             const XGenericMessageDescription* reply, XDSPGenericParameterID* address,
                             Array<var*>* dynamicValues, const var& value);
    bool XsendDSPUDPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* message,
                             XDSPGenericParameterID* address, Array<var*>* dynamicValues, const var& value);

    void XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                 void* data, unsigned int length) override;

    void run() override;

    // One cycle of the service thread without its sleep: sends the due periodic messages and,
    // every C_settings.cleanupEveryCycles cycles, deletes the retired lists. A list's send gap
    // holds only that list: the cycle goes on with the other lists, and the rest of the list
    // goes once its gap has passed, when the service's thread wakes for it (or at a later cycle).
    void XrunCycle();

    bool xobtainProxyDynamicValues (Array<XDSPGenericParameterID*>& addresses, Array<var>& values);

    // How many message lists exist, retired ones not yet deleted included.
    int XgetNumberOfProcessingLists() const;

    static XGenericDSPServiceSettings C_settings;

protected:
    // The program has one (XgetInstance); a test may make one of its own and end it as the
    // program's end does (xend).
    XGenericDSPService();

    // The end of a service: it leaves the lists of its TCP client and UDP servers, then is
    // deleted once no call into it that they began runs, within C_settings.threadStopWaitMs;
    // else it is kept for the rest of the process, logged.
    static void xend (XGenericDSPService* service);

private:
    // Out of the lists of its TCP client and UDP servers, waiting for no call (xend).
    void xleaveLists();

    using XListTable = std::map<String, XGenericMessageProcessingList*>;
    using XServer = std::shared_ptr<XUDPGenericServer>;

    std::shared_ptr<XTCPGenericClient> xgetTCPClient() const;
    std::shared_ptr<XUDPClient> xgetUDPClient() const;

    // A registered protocol: its description and the counted owner that keeps it alive.
    struct XRegisteredProtocol
    {
        const XGenericProtocolDescription* description = nullptr;
        XGenericProtocolOwner owner;
    };

    // Files what a registration needs in the tables (see XregisterGenericProtocolProcessing);
    // `connect` tells whether its TCP connection is still to be made. False with the user message.
    bool xfileRegistration (const String& deviceIP, const XGenericProtocolDescription* description,
                            XDeviceGenericParameterID* deviceParameter, String& message,
                            const XGenericProtocolOwner& owner, bool& connect);
    // Connects the registered TCP endpoint and sends its start-up messages; false with the user message.
    bool xconnectRegistration (const String& deviceIP, const XRegisteredProtocol& protocol, String& message);

    // A registration whose connection the service's thread makes, of the clear it was filed after.
    struct XQueuedRegistration
    {
        String ip;
        XRegisteredProtocol protocol;
        int generation = 0;
        std::shared_ptr<XGenericRegistrationBatch> batch;
    };
    // Connects the first queued registration; false when none was queued.
    bool xrunQueuedRegistration();
    bool xhasQueuedRegistration() const;

    // Waits the milliseconds unless the service is stopped or cleared (after `generation`), or
    // its thread told to end, meanwhile: false then, at once. On the service's thread the wait is
    // on the thread's own event, which a stop notifies; on others on the pause condition.
    bool xpause (int milliseconds, int generation);
    bool xisPauseEnded (int generation) const;
    // Ends every pause of the clears before: the clear count goes up and the waits are woken.
    void xendPauses();

    bool xstartUDPServer (const String& ip, const XRegisteredProtocol& protocol, int& localPort);
    // Takes the endpoint's server out of the tables; the caller stops it outside the locks.
    XServer xtakeUDPServer (const String& key);
    void xstopUDPServer (XServer server);
    XServer xfindServerOnPort (int localPort) const;

    void xregisterProcessingMessage (const String& ip, const XRegisteredProtocol& protocol,
                                     KorvelControlTransportType transport, int port, const String& key,
                                     XDeviceGenericParameterID* device);
    void xregisterTCPStartupMessage (const String& ip, const XRegisteredProtocol& protocol, int port,
                                     const String& key, XDeviceGenericParameterID* device);
    void xregisterPeriodicMessage (const String& ip, const XRegisteredProtocol& protocol,
                                   KorvelControlTransportType transport, int port, const String& key,
                                   XDeviceGenericParameterID* device, int localPort);
    void xunregisterList (XListTable& table, const String& key);
    // Files the endpoint's UDP side away: its lists, protocol and sequence entries.
    void xunregisterUDPEndpoint (const String& key);

    // The start-up messages of the endpoint, copied under the service lock; false when none is filed.
    struct XStartup
    {
        std::vector<MemoryBlock> messages;
        Array<int> gaps;
    };
    bool xcopyStartup (const String& key, XStartup& startup) const;
    bool xsendStartup (XTCPGenericClient& client, const String& ip, int port, const XRegisteredProtocol& protocol,
                       const XStartup& startup);

    // Sends the due messages of the TCP or the UDP periodic lists: in a whole cycle every list,
    // else only the lists whose send gap has passed, each from where its gap held it. The
    // earliest end of a gap that still holds a list lowers nextGapEnd.
    void xsendPeriodicLists (bool tcp, bool wholeCycle, double& nextGapEnd);
    // Goes on with the lists whose send gap has passed, between two cycles.
    void xcontinueAfterGaps();
    void xcheckAndCleanupProcessingList();

    // Loads and builds a command under the service lock, so that the endpoint's sequence number
    // advances once per command. False (nothing built) when loading or building fails.
    bool xprepareCommand (XGenericMessage& message, XDSPGenericParameterID* address, Array<var*>* dynamicValues,
                          const var& value, const var& udpPort, std::map<String, int>& sequences, const String& key,
                          MemoryBlock& bytes);

    void xnotify (XDSPGenericParameterID* address, var& value, bool create);

    // Decodes a Qelt value message into the address and reports each value it names (see the
    // source); false when the bytes are no Qelt value message.
    bool xprocessKorvelQeltMessage (const XGenericProtocolDescription* description, XDSPGenericParameterID* address,
                                    const unsigned char* data, unsigned int size);

    std::atomic<bool> stopped { false };
    std::atomic<bool> periodicSending { false };

    XServiceClients<XTCPGenericClient> clients;

    std::map<String, XRegisteredProtocol> tcpProtocols;
    std::map<String, XRegisteredProtocol> udpProtocols;
    std::map<String, int> tcpSequences;
    std::map<String, int> udpSequences;

    mutable CriticalSection udpServerLock;
    std::map<String, XServer> udpServers;
    std::map<String, int> udpLocalPorts;
    std::map<int, XServer> localPortServers;

    XListTable tcpProcessingLists, tcpStartupLists, tcpPeriodicLists, udpProcessingLists, udpPeriodicLists;
    std::vector<std::unique_ptr<XGenericMessageProcessingList>> listRegistry;

    mutable CriticalSection serviceLock;
    std::atomic<int> cycleCount { 0 };
    std::atomic<int> clearCount { 0 };
    // A stop, a clear or a new thread starts a new gap epoch: the gaps that held lists before
    // hold nothing then, and those lists start their next cycle from their first message.
    std::atomic<int> gapEpoch { 0 };
    // When the first send gap that holds a list ends (ms of the high-resolution counter); the
    // thread wakes then, between its cycles.
    std::atomic<double> nextGapEndMs { C_noGapEnd };
    static constexpr double C_noGapEnd = 1.0e300;
    std::deque<XQueuedRegistration> queuedRegistrations;    // guarded by serviceLock

    std::mutex pauseLock;
    std::condition_variable pauseCondition;

    XNetworkListenerList<XGenericDSPServiceListener> listeners;

    // The calls into the service from its clients' connection threads and its UDP servers'
    // threads (a message, a reply's apply): a stop of the clients or servers waits for none of
    // them, so the service is deleted at its end only once none runs (xend). Each is counted
    // before it can reach the service: a message as its list chooses the service, an apply as
    // it is made.
    XCallsInProgress callsIn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericDSPService)
};
