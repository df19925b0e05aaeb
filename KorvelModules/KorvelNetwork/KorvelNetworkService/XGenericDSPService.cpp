#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericFramer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPGenericClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessage.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessageProcessingList.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <chrono>
#include <cmath>

XGenericDSPServiceSettings XGenericDSPService::C_settings;

namespace
{
    constexpr XLiteralID C_otherProtocolRegistered = 236;
    constexpr XLiteralID C_cannotConnect = 237;
    constexpr XLiteralID C_connectionHeld = 238;
    constexpr XLiteralID C_cannotStartUDPServer = 239;

    String xendpoint (const String& ip, int port)
    {
        return ip + ":" + String (port);
    }

    String xtcpKey (const String& ip, const XGenericProtocolDescription& description)
    {
        return xendpoint (ip, description.XgetRemotePort());
    }

    // A protocol with a UDP server of its own is reached and heard at that server's port; one
    // without has only its periodic messages, filed under the device's port, so that two devices
    // (or two ports of one device) never share them.
    String xudpKey (const String& ip, const XGenericProtocolDescription& description)
    {
        return xendpoint (ip, description.XisNeedUDPServer() ? description.XgetUDPServerPort() : description.XgetRemotePort());
    }

    template <typename Table>
    auto xfind (const Table& table, const String& key) -> typename Table::mapped_type
    {
        const auto found = table.find (key);
        return found != table.end() ? found->second : typename Table::mapped_type();
    }

    // Clears a list's in-use mark when the work on it ends, also by an exception.
    struct XInUse
    {
        explicit XInUse (XGenericMessageProcessingList* marked) : list (marked) {}
        ~XInUse()   { list->XsetInUse (false); }
        XGenericMessageProcessingList* list;
        JUCE_DECLARE_NON_COPYABLE (XInUse)
    };
}

//==============================================================================
XGenericRegistrationBatch::XGenericRegistrationBatch (std::function<void (const StringArray&)> whenDone)
    : done (std::move (whenDone))
{
}

XGenericRegistrationBatch::~XGenericRegistrationBatch()
{
    if (done == nullptr)
        return;

    // A destructor lets nothing out: a failing report is logged.
    try
    {
        done (failures);
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, "XGenericRegistrationBatch->~XGenericRegistrationBatch: The report of the registrations failed");
    }
}

void XGenericRegistrationBatch::XaddFailure (const String& message)
{
    const ScopedLock guard (lock);
    failures.add (message);
}

//==============================================================================
XGenericDSPService::XGenericDSPService()
    : Thread ("Generic Control Network Service")
{
}

XGenericDSPService::~XGenericDSPService()
{
    // The owner stops the service before the program ends; a thread still running then is left
    // alone rather than killed.
    stopped = true;
    XNetworkIO::XstopThread (this, C_settings.threadStopWaitMs);

    // The servers end before the tables they report into; the lists not in use go.
    XclearAllGenericProtocolProcessing();
}

XGenericDSPService* XGenericDSPService::XgetInstance()
{
    static const auto instance = XCallsInProgress::XholdUntilUncalled (new XGenericDSPService(), &xend);
    return instance.get();
}

void XGenericDSPService::xend (XGenericDSPService* service)
{
    // Kept, logged, when a call outlasts the thread wait (its client's or server's stop did not
    // wait for it), rather than deleted under that call.
    XCallsInProgress::XendOnceUncalled (service, &XGenericDSPService::callsIn, &XGenericDSPService::xleaveLists,
                                        C_settings.threadStopWaitMs,
                                        "XGenericDSPService: A call from a connection's thread did not end in time. Kept alive.");
}

void XGenericDSPService::xleaveLists()
{
    if (auto tcp = xgetTCPClient())
        tcp->XremoveLastingListener (this);

    std::vector<XServer> servers;
    {
        const ScopedLock udpGuard (udpServerLock);

        for (const auto& entry : udpServers)
            servers.push_back (entry.second);
    }

    for (const auto& server : servers)
        server->XremoveLastingListener (this);
}

//==============================================================================
bool XGenericDSPService::XstartService()
{
    XstopService();
    stopped = false;
    return true;
}

bool XGenericDSPService::XstopService()
{
    stopped = true;
    notify();
    return XclearAllGenericProtocolProcessing();
}

bool XGenericDSPService::XstartServiceThread()
{
    // A running thread that was not told to end goes on: a stop of the service pauses it only.
    if (isThreadRunning() && ! threadShouldExit())
        return true;

    if (! waitForThreadToExit (C_settings.threadRestartWaitMs))
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XstartServiceThread: The service thread told to end did not end within "
                                       + String (C_settings.threadRestartWaitMs) + " ms. Not started again");
        return false;
    }

    if (! startThread())
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XstartServiceThread: The service thread could not be started");
        return false;
    }

    return true;
}

bool XGenericDSPService::XstartClient()
{
    XstopClient();

    auto tcpSettings = C_settings.tcpClient;
    tcpSettings.idleTimeoutMs = C_settings.connectionIdleTimeoutMs;
    tcpSettings.replyTimeoutMs = C_settings.replyTimeoutMs;

    auto tcp = std::make_shared<XTCPGenericClient> (tcpSettings);
    tcp->XoverrideConnectionIdleTimeoutValue (C_settings.connectionIdleTimeoutMs);
    tcp->XaddLastingListener (this, callsIn);
    tcp->XstartClient();

    auto udp = std::make_shared<XUDPClient> (C_settings.udpClient);
    udp->XstartClient();

    clients.Xset (std::move (tcp), std::move (udp));
    return true;
}

bool XGenericDSPService::XstopClient()
{
    // A command or cycle still holding a client finishes on it; the last holder deletes it. The
    // stop waits for no call into this service (often it runs on the message thread): the stopped
    // client calls nothing more, and a call in progress, counted in callsIn since the client's
    // list chose this service, holds the service's end until it has returned.
    clients.XstopAll ([this] (XTCPGenericClient& tcp) { tcp.XremoveLastingListener (this); });
    return true;
}

bool XGenericDSPService::XsuspendService()
{
    XstopClient();
    return true;
}

bool XGenericDSPService::XresumeServie()
{
    stopped = false;
    XstartClient();
    return true;
}

bool XGenericDSPService::XclearOpenedConnections()
{
    if (auto tcp = xgetTCPClient())
        tcp->XreleaseAllConnections();

    return true;
}

std::shared_ptr<XTCPGenericClient> XGenericDSPService::xgetTCPClient() const
{
    return clients.XgetTCP();
}

std::shared_ptr<XUDPClient> XGenericDSPService::xgetUDPClient() const
{
    return clients.XgetUDP();
}

void XGenericDSPService::XaddDSPServiceListener (XGenericDSPServiceListener* listener)
{
    jassert (listener != nullptr);
    listeners.Xadd (listener);
}

bool XGenericDSPService::XremoveDSPServiceListener (XGenericDSPServiceListener* listener)
{
    jassert (listener != nullptr);
    return listeners.XremoveAndWait (listener, C_settings.listenerRemoveWaitMs, "XGenericDSPService::XremoveDSPServiceListener");
}

void XGenericDSPService::xnotify (XDSPGenericParameterID* address, var& value, bool create)
{
    // A connection's hand-on that its client's stop came during goes to no listener after it.
    listeners.XcallUnlessStopped ([&] (XGenericDSPServiceListener& listener) { listener.XDSPGenericDataUpdated (address, value, create); });
}

bool XGenericDSPService::xobtainProxyDynamicValues (Array<XDSPGenericParameterID*>&, Array<var>&)
{
    return true;
}

int XGenericDSPService::XgetNumberOfProcessingLists() const
{
    const ScopedLock guard (serviceLock);
    return (int) listRegistry.size();
}

//==============================================================================
// Registration

bool XGenericDSPService::XregisterGenericProtocolProcessing (const String& deviceIP, const XGenericProtocolDescription* description,
                                                             XDeviceGenericParameterID* deviceParameter, String& message,
                                                             const XGenericProtocolOwner& owner)
{
    bool connect = false;

    if (! xfileRegistration (deviceIP, description, deviceParameter, message, owner, connect))
        return false;

    return ! connect || xconnectRegistration (deviceIP, { description, owner }, message);
}

bool XGenericDSPService::XqueueGenericProtocolProcessing (const String& deviceIP, const XGenericProtocolDescription* description,
                                                          XDeviceGenericParameterID* deviceParameter, String& message,
                                                          const XGenericProtocolOwner& owner,
                                                          const std::shared_ptr<XGenericRegistrationBatch>& batch)
{
    bool connect = false;

    if (! xfileRegistration (deviceIP, description, deviceParameter, message, owner, connect))
        return false;

    if (connect)
    {
        {
            const ScopedLock guard (serviceLock);
            queuedRegistrations.push_back ({ deviceIP, { description, owner }, clearCount.load(), batch });
        }

        notify();
    }

    return true;
}

bool XGenericDSPService::xhasQueuedRegistration() const
{
    const ScopedLock guard (serviceLock);
    return ! queuedRegistrations.empty();
}

bool XGenericDSPService::xrunQueuedRegistration()
{
    XQueuedRegistration queued;
    {
        const ScopedLock guard (serviceLock);

        if (queuedRegistrations.empty())
            return false;

        queued = std::move (queuedRegistrations.front());
        queuedRegistrations.pop_front();
    }

    // One filed before the last clear is gone with it.
    if (queued.generation != clearCount)
        return true;

    String message;

    if (xconnectRegistration (queued.ip, queued.protocol, message) || queued.generation != clearCount)
        return true;

    XLogger::Xlog (XLogLevelError, "XGenericDSPService->run: Registration of the device at " + queued.ip + ":"
                                   + String (queued.protocol.description->XgetRemotePort()) + " failed: " + message);

    if (queued.batch != nullptr)
        queued.batch->XaddFailure (message);

    return true;
}

bool XGenericDSPService::xfileRegistration (const String& deviceIP, const XGenericProtocolDescription* description,
                                            XDeviceGenericParameterID* deviceParameter, String& message,
                                            const XGenericProtocolOwner& owner, bool& connect)
{
    connect = false;

    if (description == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XregisterGenericProtocolProcessing: Null protocol description for device "
                                       + deviceIP + ". Registration Aborted!");
        return false;
    }

    XGenericFramer::XcheckFraming (description, "XGenericDSPService->XregisterGenericProtocolProcessing");
    const XRegisteredProtocol protocol { description, owner };

    const int transport = description->XgetTransport();
    const bool needServer = description->XisNeedUDPServer();
    const String udpKey = xudpKey (deviceIP, *description);
    const String tcpKey = xtcpKey (deviceIP, *description);
    bool refused = false;
    XServer refusedServer;
    {
        const ScopedLock udpGuard (udpServerLock);
        const ScopedLock guard (serviceLock);
        int localPort = 0;

        if (needServer)
        {
            if (! xstartUDPServer (deviceIP, protocol, localPort))
            {
                message = XLiteral::XgetString (C_cannotStartUDPServer) + deviceIP + ":" + String (description->XgetUDPServerPort());
                return false;
            }

            udpProtocols[udpKey] = protocol;
            udpSequences[udpKey] = 0;
            xregisterProcessingMessage (deviceIP, protocol, KorvelControlTransportUDP, description->XgetUDPServerPort(), udpKey,
                                        deviceParameter);
        }

        if (transport == XGenericProtocolDescription::C_transportUDP)
        {
            xregisterPeriodicMessage (deviceIP, protocol, KorvelControlTransportUDP, description->XgetRemotePort(), udpKey,
                                      deviceParameter, localPort);
        }
        else if (transport == XGenericProtocolDescription::C_transportTCP)
        {
            const auto filed = tcpProtocols.find (tcpKey);

            if (filed != tcpProtocols.end() && filed->second.description != description)
            {
                XLogger::Xlog (XLogLevelError, "XGenericDSPService::XregisterGenericProtocolProcessing: *** multiple TCP protocol registered to same IP address:"
                                               + tcpKey);
                message = XLiteral::XgetString (C_otherProtocolRegistered) + deviceIP;
                refused = true;

                // The refusal takes back what this call filed for the device's UDP side, so the
                // endpoint is left as it was before the call.
                if (needServer)
                {
                    refusedServer = xtakeUDPServer (udpKey);
                    xunregisterUDPEndpoint (udpKey);
                }
            }
            else if (filed == tcpProtocols.end())
            {
                tcpProtocols[tcpKey] = protocol;
                tcpSequences[tcpKey] = 0;
                xregisterProcessingMessage (deviceIP, protocol, KorvelControlTransportTCP, description->XgetRemotePort(), tcpKey,
                                            deviceParameter);
                xregisterTCPStartupMessage (deviceIP, protocol, description->XgetRemotePort(), tcpKey, deviceParameter);
                xregisterPeriodicMessage (deviceIP, protocol, KorvelControlTransportTCP, description->XgetRemotePort(), tcpKey,
                                          deviceParameter, localPort);
                connect = xgetTCPClient() != nullptr;
            }
        }

        if (! refused && ! connect)
            periodicSending = true;
    }

    if (refused)
    {
        xstopUDPServer (refusedServer);
        return false;
    }

    return true;
}

bool XGenericDSPService::xconnectRegistration (const String& deviceIP, const XRegisteredProtocol& protocol, String& message)
{
    // The connection is opened, and the start-up messages sent, outside the locks: a device that
    // does not answer holds up neither the messages of other devices nor the service's cycles.
    const auto* description = protocol.description;
    const auto client = xgetTCPClient();
    XStartup startup;

    // Without a client, or unregistered meanwhile, there is nothing to connect.
    if (client != nullptr && xcopyStartup (xtcpKey (deviceIP, *description), startup)
        && ! xsendStartup (*client, deviceIP, description->XgetRemotePort(), protocol, startup))
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XregisterGenericProtocolProcessing: Error sending TCP Startup message! Skipping");
        message = XLiteral::XgetString (C_cannotConnect) + deviceIP + ":" + String (description->XgetRemotePort())
                  + XLiteral::XgetString (C_connectionHeld);
        String ip (deviceIP);
        client->XreleaseConnection (ip, description->XgetRemotePort(), description);
        return false;
    }

    const ScopedLock guard (serviceLock);
    periodicSending = true;
    return true;
}

bool XGenericDSPService::xstartUDPServer (const String& ip, const XRegisteredProtocol& protocol, int& localPort)
{
    const auto* description = protocol.description;
    const ScopedLock udpGuard (udpServerLock);
    const String key = xudpKey (ip, *description);

    if (udpLocalPorts.count (key) > 0 || udpServers.count (key) > 0)
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService::xstartUDPServer: *** UDP port already used" + String (description->XgetUDPServerPort()));
        return false;
    }

    String deviceIP (ip);
    bool opened = false;
    auto server = std::make_shared<XUDPGenericServer> (deviceIP, description->XgetUDPServerPort(), description, opened,
                                                       C_settings.udpServer, protocol.owner);

    if (! opened)
        return false;

    localPort = server->XgetLocalServerPort();
    server->XaddLastingListener (this, callsIn);
    server->startThread();
    udpServers[key] = server;
    udpLocalPorts[key] = localPort;

    if (localPortServers.count (localPort) == 0)
        localPortServers[localPort] = server;

    return true;
}

XGenericDSPService::XServer XGenericDSPService::xtakeUDPServer (const String& key)
{
    const ScopedLock udpGuard (udpServerLock);
    const auto found = udpServers.find (key);

    if (found == udpServers.end())
        return nullptr;

    auto server = found->second;
    const auto onPort = localPortServers.find (server->XgetLocalServerPort());

    if (onPort != localPortServers.end() && onPort->second == server)
        localPortServers.erase (onPort);

    udpServers.erase (found);
    udpLocalPorts.erase (key);
    return server;
}

void XGenericDSPService::xstopUDPServer (XServer server)
{
    // Without the service's locks: the server's thread may be waiting for them in a message.
    if (server == nullptr)
        return;

    // The stop waits for no call into the service (the service waits for it at its end,
    // callsIn): from the stop on the server hands nothing on.
    XstopServerOfLastingListener (*server, this, "XGenericDSPService->xstopUDPServer",
                                  "UDP server on port " + String (server->XgetLocalServerPort()));

    // A panel load stops the servers on the message thread, which never waits for a thread, and
    // a thread inside a call is not waited for: the clean-up thread waits for it and holds the
    // server until it has ended.
    if (! XMessageThreadCheck::XmayBlock() || server->XisHandingOn())
    {
        XNetworkThreadCleanupManager::XgetInstance()->XaddObjectToCleanup (server, "generic-protocol UDP server", server.get());
        return;
    }

    if (! XNetworkIO::XstopThread (server.get(), C_settings.udpServerStopWaitMs))
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->xstopUDPServer: UDP server thread did not end in time. Kept running.");

    // A send that still holds the server finishes on it; the last holder deletes it.
}

XGenericDSPService::XServer XGenericDSPService::xfindServerOnPort (int localPort) const
{
    const ScopedLock udpGuard (udpServerLock);
    const auto found = localPortServers.find (localPort);
    return found != localPortServers.end() ? found->second : nullptr;
}

//==============================================================================
// The message lists

namespace
{
    std::unique_ptr<XDSPGenericParameterID> xmakeListAddress (const XGenericProtocolDescription& description,
                                                              XDeviceGenericParameterID* device)
    {
        auto address = std::make_unique<XDSPGenericParameterID>();
        description.XinitializeParameterIDData (address.get());

        if (device != nullptr)
            address->XcopyFromDeviceIDObject (device);

        return address;
    }

    // Adds the message to the list, built; a message the list refuses (the same description
    // twice) is dropped.
    void xaddMessage (XGenericMessageProcessingList& list, std::unique_ptr<XGenericMessage> message, int period, int offset, int gap)
    {
        if (list.XaddProcessingMessage (message.get(), period, offset, gap))
            message.release();
    }
}

void XGenericDSPService::xregisterProcessingMessage (const String& ip, const XRegisteredProtocol& protocol,
                                                     KorvelControlTransportType transport, int port, const String& key,
                                                     XDeviceGenericParameterID* device)
{
    const ScopedLock guard (serviceLock);
    auto& table = transport == KorvelControlTransportTCP ? tcpProcessingLists : udpProcessingLists;

    if (table.count (key) > 0)
        return;

    auto list = std::make_unique<XGenericMessageProcessingList> (protocol.description, ip, port, 0, protocol.owner);
    const auto* description = protocol.description;
    auto address = xmakeListAddress (*description, device);

    for (const auto* messageDescription : description->XgetProcessMessageList())
    {
        if (messageDescription == nullptr)
            continue;

        auto message = std::make_unique<XGenericMessage> (messageDescription);
        int length = 0;
        message->XgenerateMessageBuffer (length);
        xaddMessage (*list, std::move (message), -1, -1, -1);
    }

    list->XsetProcessingParameterIDObject (address.release());
    table[key] = list.get();
    listRegistry.push_back (std::move (list));
}

void XGenericDSPService::xregisterTCPStartupMessage (const String& ip, const XRegisteredProtocol& protocol, int port,
                                                     const String& key, XDeviceGenericParameterID* device)
{
    const ScopedLock guard (serviceLock);

    if (tcpStartupLists.count (key) > 0)
        return;

    auto list = std::make_unique<XGenericMessageProcessingList> (protocol.description, ip, port, 0, protocol.owner);
    const auto* description = protocol.description;
    auto address = xmakeListAddress (*description, device);
    int sequence = xfind (tcpSequences, key);

    for (const auto* outgoing : description->XgetTCPStartupMessageList())
    {
        if (outgoing == nullptr || outgoing->message == nullptr)
            continue;

        auto message = std::make_unique<XGenericMessage> (outgoing->message);
        int length = 0;
        message->XloadMessageParamID (address.get(), nullptr, var(), var(), sequence);
        message->XgenerateMessageBuffer (length);
        xaddMessage (*list, std::move (message), -1, outgoing->startOffset, outgoing->sendGap);
    }

    tcpSequences[key] = sequence;
    list->XsetProcessingParameterIDObject (address.release());
    tcpStartupLists[key] = list.get();
    listRegistry.push_back (std::move (list));
}

void XGenericDSPService::xregisterPeriodicMessage (const String& ip, const XRegisteredProtocol& protocol,
                                                   KorvelControlTransportType transport, int port, const String& key,
                                                   XDeviceGenericParameterID* device, int localPort)
{
    const ScopedLock guard (serviceLock);
    const bool tcp = transport == KorvelControlTransportTCP;
    auto& table = tcp ? tcpPeriodicLists : udpPeriodicLists;

    if (table.count (key) > 0)
        return;

    auto list = std::make_unique<XGenericMessageProcessingList> (protocol.description, ip, port, localPort, protocol.owner);
    const auto* description = protocol.description;
    auto address = xmakeListAddress (*description, device);
    const auto& outgoingList = tcp ? description->XgetTCPPeriodicMessageList() : description->XgetUDPPeriodicMessageList();

    for (const auto* outgoing : outgoingList)
    {
        if (outgoing == nullptr || outgoing->message == nullptr)
            continue;

        auto message = std::make_unique<XGenericMessage> (outgoing->message);
        int sequence = 0;   // periodic messages always carry 0
        int length = 0;
        message->XloadMessageParamID (address.get(), nullptr, var(), var (localPort), sequence);
        message->XgenerateMessageBuffer (length);
        xaddMessage (*list, std::move (message), outgoing->periodicTime, outgoing->startOffset, outgoing->sendGap);
    }

    list->XsetProcessingParameterIDObject (address.release());
    table[key] = list.get();
    listRegistry.push_back (std::move (list));
}

void XGenericDSPService::xunregisterList (XListTable& table, const String& key)
{
    const ScopedLock guard (serviceLock);
    const auto found = table.find (key);

    if (found == table.end())
        return;

    found->second->XsetReadyToCleanup();
    table.erase (found);
}

void XGenericDSPService::xunregisterUDPEndpoint (const String& key)
{
    const ScopedLock guard (serviceLock);
    xunregisterList (udpProcessingLists, key);
    xunregisterList (udpPeriodicLists, key);
    udpProtocols.erase (key);
    udpSequences.erase (key);
}

bool XGenericDSPService::XunregisterGenericProtocolProcessing (const String& deviceIP, const XGenericProtocolDescription* description)
{
    if (description == nullptr)
        return false;

    if (description->XgetTransport() == XGenericProtocolDescription::C_transportTCP)
    {
        const String key = xtcpKey (deviceIP, *description);
        {
            const ScopedLock guard (serviceLock);

            if (tcpProtocols.count (key) == 0)
            {
                XLogger::Xlog (XLogLevelError, "XGenericDSPService::XunregisterGenericProtocolProcessing: *** protocol not registered to TCP IP address:"
                                               + key);
                return true;
            }

            xunregisterList (tcpProcessingLists, key);
            xunregisterList (tcpStartupLists, key);
            xunregisterList (tcpPeriodicLists, key);
            tcpProtocols.erase (key);
            tcpSequences.erase (key);
        }

        if (auto tcp = xgetTCPClient())
        {
            String ip (deviceIP);
            tcp->XreleaseConnection (ip, description->XgetRemotePort(), description);
        }
    }

    // The UDP side goes whole: its server also when the system chose its port, and the periodic
    // messages of a protocol without a server.
    if (description->XisNeedUDPServer() || description->XgetTransport() == XGenericProtocolDescription::C_transportUDP)
    {
        const String key = xudpKey (deviceIP, *description);
        XServer server;

        if (description->XisNeedUDPServer())
            server = xtakeUDPServer (key);

        xstopUDPServer (server);
        xunregisterUDPEndpoint (key);
    }

    return true;
}

bool XGenericDSPService::XclearAllGenericProtocolProcessing()
{
    {
        const ScopedLock guard (serviceLock);
        periodicSending = false;
    }

    if (auto tcp = xgetTCPClient())
        tcp->XreleaseAllConnections();

    std::vector<XServer> servers;
    std::deque<XQueuedRegistration> dropped;   // let go outside the locks: a batch reports when it goes
    {
        const ScopedLock udpGuard (udpServerLock);
        const ScopedLock guard (serviceLock);
        dropped.swap (queuedRegistrations);

        for (auto& entry : udpServers)
            servers.push_back (entry.second);

        udpServers.clear();
        udpLocalPorts.clear();
        localPortServers.clear();

        for (auto* table : { &tcpProcessingLists, &tcpStartupLists, &tcpPeriodicLists, &udpProcessingLists, &udpPeriodicLists })
        {
            for (auto& entry : *table)
                entry.second->XsetReadyToCleanup();
            table->clear();
        }

        tcpProtocols.clear();
        tcpSequences.clear();
        udpProtocols.clear();
        udpSequences.clear();
    }

    // The servers' threads are ended without the locks, which their messages take.
    for (auto& server : servers)
        xstopUDPServer (server);

    xcheckAndCleanupProcessingList();

    // The lists in use stay until their work ends; a send in a gap ends it now, and so does a
    // registration connected meanwhile.
    xendPauses();
    return true;
}

//==============================================================================
// Pauses

void XGenericDSPService::xendPauses()
{
    ++clearCount;
    ++gapEpoch;
    nextGapEndMs = C_noGapEnd;
    {
        const std::lock_guard<std::mutex> guard (pauseLock);
    }
    pauseCondition.notify_all();
    notify();
}

bool XGenericDSPService::xisPauseEnded (int generation) const
{
    // The request to end is the service thread's own: it stays set while no thread runs, and
    // ends nothing of a command's pause on another thread.
    return stopped || generation != clearCount || (getCurrentThread() == this && threadShouldExit());
}

bool XGenericDSPService::xpause (int milliseconds, int generation)
{
    const double end = Time::getMillisecondCounterHiRes() + (double) milliseconds;
    const bool ownThread = getCurrentThread() == this;

    for (;;)
    {
        if (xisPauseEnded (generation))
            return false;

        const double left = end - Time::getMillisecondCounterHiRes();

        if (left <= 0.0)
            return true;

        const int slice = (int) std::ceil (left);

        // The thread's event is also woken by a queued registration: the loop goes on waiting.
        if (ownThread)
        {
            wait (slice);
        }
        else
        {
            std::unique_lock<std::mutex> guard (pauseLock);
            pauseCondition.wait_for (guard, std::chrono::milliseconds (slice), [&] { return xisPauseEnded (generation); });
        }
    }
}

void XGenericDSPService::xcheckAndCleanupProcessingList()
{
    const ScopedLock guard (serviceLock);
    listRegistry.erase (std::remove_if (listRegistry.begin(), listRegistry.end(),
                                        [] (const std::unique_ptr<XGenericMessageProcessingList>& list)
                                        { return list->XokayToCleanup(); }),
                        listRegistry.end());
}

//==============================================================================
// Start-up messages

bool XGenericDSPService::xcopyStartup (const String& key, XStartup& startup) const
{
    const ScopedLock guard (serviceLock);
    const auto* list = xfind (tcpStartupLists, key);

    if (list == nullptr)
        return false;

    const auto& buffers = list->XgetMessageBufferList();
    const auto& sizes = list->XgetMessageSizeList();
    startup.messages.clear();

    for (int index = 0; index < buffers.size() && index < sizes.size(); ++index)
        startup.messages.emplace_back (buffers.getUnchecked (index), (size_t) jmax (0, sizes.getUnchecked (index)));

    startup.gaps = list->XgetMessageSendGapList();
    return true;
}

bool XGenericDSPService::xsendStartup (XTCPGenericClient& client, const String& ip, int port, const XRegisteredProtocol& protocol,
                                       const XStartup& startup)
{
    const auto* description = protocol.description;
    Array<const unsigned char*> messages;
    Array<int> sizes;

    for (const auto& block : startup.messages)
    {
        messages.add (static_cast<const unsigned char*> (block.getData()));
        sizes.add ((int) block.getSize());
    }

    String address (ip);
    const int generation = clearCount;
    return client.XsendStartupMessage (address, port, description, ! description->XgetKeepTCPConnection(), messages, sizes,
                                       startup.gaps, protocol.owner,
                                       [this, generation] (int milliseconds) { return xpause (milliseconds, generation); });
}

//==============================================================================
// Commands

bool XGenericDSPService::xprepareCommand (XGenericMessage& message, XDSPGenericParameterID* address, Array<var*>* dynamicValues,
                                          const var& value, const var& udpPort, std::map<String, int>& sequences,
                                          const String& key, MemoryBlock& bytes)
{
    const ScopedLock guard (serviceLock);
    const int first = xfind (sequences, key);
    int sequence = first;

    if (! message.XloadMessageParamID (address, dynamicValues, value, udpPort, sequence))
        return false;

    int length = 0;
    const auto* built = message.XgenerateMessageBuffer (length);

    if (built == nullptr)
        return false;

    bytes.replaceAll (built, (size_t) jmax (0, length));

    if (sequence != first)
        sequences[key] = sequence;

    return true;
}

bool XGenericDSPService::XsendDSPTCPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* message,
                                             const XGenericMessageDescription* reply, XDSPGenericParameterID* address,
                                             Array<var*>* dynamicValues, const var& value)
{
    if (address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XsendDSPTCPCommand: Error sending DSP command. Null param ID Send Aborted!");
        return false;
    }

    const auto tcp = xgetTCPClient();

    if (tcp == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XsendDSPTCPCommand: TCP Client not started yet!");
        return false;
    }

    const String ip = address->XgetDeviceIPString();
    const String key = protocol != nullptr ? xtcpKey (ip, *protocol) : String();
    XRegisteredProtocol registered;
    {
        const ScopedLock guard (serviceLock);
        const auto filed = tcpProtocols.find (key);

        if (protocol == nullptr || filed == tcpProtocols.end())
        {
            XLogger::Xlog (XLogLevelError, "XGenericDSPService->XsendDSPTCPCommand: Protocol not registered yet, skipping TCP out message!");
            return false;
        }

        registered = filed->second;
    }

    // A connection this command makes keeps the registration's owner. A command of another
    // description than the registered one is refused by the client (by identity) when the
    // connection is there; else its caller keeps that description alive.
    const XRegisteredProtocol sent { protocol, registered.description == protocol ? registered.owner : XGenericProtocolOwner() };

    MemoryBlock bytes;

    if (message != nullptr)
    {
        XGenericMessage outgoing (message);

        if (! xprepareCommand (outgoing, address, dynamicValues, value, var(), tcpSequences, key, bytes))
        {
            XLogger::Xlog (XLogLevelError, "XGenericDSPService->XsendDSPTCPCommand: Error preparing out Message. Aborted!");
            return false;
        }
    }

    const int port = protocol->XgetRemotePort();
    const bool closeOnIdle = ! protocol->XgetKeepTCPConnection();
    XStartup startup;

    if (xcopyStartup (key, startup) && ! xsendStartup (*tcp, ip, port, sent, startup))
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XsendDSPTCPCommand: Error sending TCP Startup message!");

    String device (ip);

    if (reply != nullptr)
    {
        XGenericMessage replyMessage (reply);
        unsigned char received[XGenericMessage::C_maxBufferSize];
        bool interpreted = false;
        const int generation = clearCount;

        // The reply is interpreted here, on the command's thread, so that one that does not
        // interpret fails the command; its values are applied by the connection in the reply's
        // place: after what the device sent before it, and before anything it sends after it
        // reaches this service's handler. The apply holds copies: the command has returned by then.
        const auto read = [&] (const unsigned char* replied, int length) -> XTCPGenericClientConnection::XReplyApply
        {
            if (! replyMessage.XinterpretMessageBuffer (replied, length))
                return {};

            interpreted = true;
            // The command's address stays as it is; the values go out under copies.
            XDSPGenericParameterID repliedAddress;
            repliedAddress.XcopyFromIDObject (address);
            auto values = std::make_shared<std::vector<std::pair<std::unique_ptr<XDSPGenericParameterID>, var>>>();

            for (unsigned int index = 0; index < reply->XgetNumOfProxyParams(); ++index)
            {
                var value;

                if (replyMessage.XreadMessageProxyParam (reply->XgetProxyParamDesc (index), &repliedAddress, value))
                {
                    repliedAddress.XregenerateProxyKey();
                    auto copy = std::make_unique<XDSPGenericParameterID>();
                    copy->XcopyFromIDObject (&repliedAddress);
                    values->emplace_back (std::move (copy), value);
                }
            }

            if (values->empty())
                return {};

            // Counted from now, on the command's thread, until the apply has run or been dropped:
            // the service's end waits for it as for a call begun.
            const auto call = std::make_shared<const XCallsInProgress::XCall> (callsIn);

            return [this, values, generation, call]
            {
                // A reply of a registration cleared meanwhile goes as its reports would.
                if (stopped || generation != clearCount)
                    return;

                for (auto& entry : *values)
                    xnotify (entry.first.get(), entry.second, false);
            };
        };

        if (tcp->XsendMessageAndGetReply (device, port, protocol, closeOnIdle, bytes.getData(), (unsigned int) bytes.getSize(),
                                          received, (unsigned int) sizeof (received), sent.owner, read) > 0 && interpreted)
            return true;

        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XsendDSPTCPCommand: Error reading back message. Aborted!");
        return false;
    }

    if (! tcp->XsendMessage (device, port, protocol, closeOnIdle, bytes.getData(), (unsigned int) bytes.getSize(), sent.owner))
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XsendDSPTCPCommand: Error sending DSP outGoing TCP command. Send Aborted!");
        return false;
    }

    return true;
}

bool XGenericDSPService::XsendDSPUDPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* message,
                                             XDSPGenericParameterID* address, Array<var*>* dynamicValues, const var& value)
{
    if (address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XsendDSPUDPCommand: Error sending DSP command. Null param ID Send Aborted!");
        return false;
    }

    String ip = address->XgetDeviceIPString();
    int localPort = 0;
    MemoryBlock bytes;

    if (message != nullptr)
    {
        if (protocol == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XGenericDSPService->XsendDSPUDPCommand: Error preparing out Message. Aborted!");
            return false;
        }

        localPort = protocol->XgetLocalUDPPort();
        const var udpPort (localPort);
        const String key = xudpKey (ip, *protocol);

        // A server on a port the system chose answers for the protocol: the commands go out from it.
        if (protocol->XisNeedUDPServer() && protocol->XgetUDPServerPort() == 0 && localPort == 0)
        {
            const ScopedLock udpGuard (udpServerLock);
            localPort = xfind (udpLocalPorts, key);
        }

        XGenericMessage outgoing (message);

        if (! xprepareCommand (outgoing, address, dynamicValues, value, udpPort, udpSequences, key, bytes))
        {
            XLogger::Xlog (XLogLevelError, "XGenericDSPService->XsendDSPUDPCommand: Error preparing out Message. Aborted!");
            return false;
        }
    }

    const int remotePort = protocol != nullptr ? protocol->XgetRemotePort() : 0;
    const auto server = localPort > 0 ? xfindServerOnPort (localPort) : nullptr;
    bool sent = false;

    if (bytes.getSize() > 0)
    {
        if (server != nullptr)
        {
            XLogger::XdebugOutput ("Sending UDP control message using UDP server socket");
            sent = server->XsendMessage (ip, remotePort, bytes.getData(), (unsigned int) bytes.getSize());
        }
        else
        {
            XLogger::XdebugOutput ("Sending UDP control message using UDP client socket");
            const auto udp = xgetUDPClient();
            sent = udp != nullptr && udp->XsendMessage (ip, remotePort, localPort, bytes.getData(), (unsigned int) bytes.getSize());
        }
    }

    if (! sent)
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XsendDSPUDPCommand: Error sending DSP outGoing UDP command. Send Aborted!");
        return false;
    }

    return true;
}

//==============================================================================
// Received messages

void XGenericDSPService::XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                                 void* data, unsigned int length)
{
    // The lists that call this count the call in callsIn (XaddLastingListener).
    if (data == nullptr || length == 0
        || (transport != KorvelControlTransportTCP && transport != KorvelControlTransportUDP))
        return;

    const String key = xendpoint (address, port);
    // The registration's owner is held for the whole message: an unregistration meanwhile leaves
    // the description alive.
    XRegisteredProtocol registered;
    XGenericMessageProcessingList* list = nullptr;
    {
        const ScopedLock guard (serviceLock);
        const bool tcp = transport == KorvelControlTransportTCP;
        registered = xfind (tcp ? tcpProtocols : udpProtocols, key);
        list = xfind (tcp ? tcpProcessingLists : udpProcessingLists, key);

        // A list that another message is working on is skipped: the message is dropped.
        if (registered.description == nullptr || list == nullptr || list->XgetParamID() == nullptr || ! list->XsetInUse (true))
            return;
    }

    const XInUse mark (list);
    const auto* description = registered.description;
    auto* parameter = list->XgetParamID();
    description->XinitializeParameterIDData (parameter);
    parameter->XsetDevicePhysicalID (XUtility::XconvertStringToIPAddress (address));

    const auto* bytes = static_cast<const unsigned char*> (data);
    const int size = (int) jmin (length, (unsigned int) std::numeric_limits<int>::max());

    if (description->XisQeltSpecialHandle())
    {
        xprocessKorvelQeltMessage (description, parameter, bytes, (unsigned int) size);
        return;
    }

    XGenericMessage* taken = nullptr;

    for (int index = 0; index != -1 && taken == nullptr && ! stopped;)
    {
        auto* candidate = list->XgetNextMessage (index);

        if (candidate != nullptr && candidate->XgetMessageDescription() != nullptr
            && candidate->XinterpretMessageBuffer (bytes, size))
            taken = candidate;
    }

    if (taken == nullptr)
        return;

    const auto* messageDescription = taken->XgetMessageDescription();

    for (unsigned int index = 0; index < messageDescription->XgetNumOfProxyParams(); ++index)
    {
        const auto* proxy = messageDescription->XgetProxyParamDesc (index);
        var value;

        if (proxy != nullptr && taken->XreadMessageProxyParam (proxy, parameter, value))
        {
            parameter->XregenerateProxyKey();
            xnotify (parameter, value, proxy->XgetCreateProxyIfNotFound());
        }
    }
}

/*  Qelt value messages: byte 0 is 0x01, bytes 1 and 2 are not examined, and from byte 3 on come
    items, each a code byte and its operands, until the end item 0x02 or the end of the bytes. A
    digit byte stands for its value minus 32.

      0x03 to 0x07  code + 1 bytes replace key attribute 0 (binary data)
      0x08          one byte, skipped
      0x09, 0x0A    one digit: key attribute 3, 4 (unsigned 8-bit)
      0x0B, 0x0C    one digit: key attribute 1, 2 (unsigned 8-bit)
      0x10          one digit: the value
      0x11 to 0x18  code - 0x0F digits: the value, base 96, most significant first (32 bits,
                    wrapping)
      0x1F          reports the key and value assembled so far (no proxy is created)
      others        skipped

    A replacement into an attribute of another type, or beyond the key, changes nothing. An item
    whose operands run past the end of the bytes ends the decoding. */
bool XGenericDSPService::xprocessKorvelQeltMessage (const XGenericProtocolDescription* description, XDSPGenericParameterID* address,
                                                    const unsigned char* data, unsigned int size)
{
    if (description == nullptr || address == nullptr || data == nullptr || size == 0 || data[0] != 0x01)
        return false;

    const auto digit = [] (unsigned char byte) { return (unsigned char) (byte - 32u); };
    int value = 0;
    unsigned int position = 3;

    while (position < size)
    {
        const unsigned char code = data[position++];
        unsigned int operands = 0;

        if (code >= 0x03 && code <= 0x07)
            operands = code + 1u;
        else if ((code >= 0x08 && code <= 0x0C) || code == 0x10)
            operands = 1;
        else if (code >= 0x11 && code <= 0x18)
            operands = code - 0x0Fu;

        if (operands > size - position)
            break;

        const unsigned char* operand = data + position;
        position += operands;

        if (code == 0x02)
            break;

        if (code >= 0x03 && code <= 0x07)
            address->XreplaceKeyAttr (0u, operand, operands);
        else if (code == 0x09)
            address->XreplaceKeyAttr (3u, digit (operand[0]));
        else if (code == 0x0A)
            address->XreplaceKeyAttr (4u, digit (operand[0]));
        else if (code == 0x0B)
            address->XreplaceKeyAttr (1u, digit (operand[0]));
        else if (code == 0x0C)
            address->XreplaceKeyAttr (2u, digit (operand[0]));
        else if (code == 0x10)
            value = digit (operand[0]);
        else if (code >= 0x11 && code <= 0x18)
        {
            uint32 number = 0;

            for (unsigned int index = 0; index < operands; ++index)
                number = number * 96u + digit (operand[index]);

            value = (int) number;
        }
        else if (code == 0x1F)
        {
            address->XregenerateProxyKey();
            var reported (value);
            xnotify (address, reported, false);
        }
    }

    return true;
}

//==============================================================================
// The service thread

void XGenericDSPService::xsendPeriodicLists (bool tcp, bool wholeCycle, double& nextGapEnd)
{
    const auto tcpSender = tcp ? xgetTCPClient() : nullptr;
    const auto udpSender = tcp ? nullptr : xgetUDPClient();

    if (tcpSender == nullptr && udpSender == nullptr)
        return;

    std::vector<XGenericMessageProcessingList*> lists;
    const int generation = clearCount;
    const int epoch = gapEpoch;
    {
        const ScopedLock guard (serviceLock);

        if (! periodicSending)
            return;

        for (auto& entry : tcp ? tcpPeriodicLists : udpPeriodicLists)
            if (entry.second->XsetInUse (true))
                lists.push_back (entry.second);
    }

    // Every collected list gets its mark cleared, also when a send throws.
    std::vector<std::unique_ptr<XInUse>> marks;
    for (auto* list : lists)
        marks.push_back (std::make_unique<XInUse> (list));

    for (auto* list : lists)
    {
        // A stop or a clear ends the cycle: the rest waits for the next one.
        if (stopped || generation != clearCount)
            return;

        // A list still in its gap waits; one whose gap has passed goes on where it was held.
        const auto hold = list->XgetGapHold();
        int first = 0;

        if (hold.epoch == epoch && hold.nextIndex > 0)
        {
            if (Time::getMillisecondCounterHiRes() < hold.resumeAtMs)
            {
                nextGapEnd = jmin (nextGapEnd, hold.resumeAtMs);
                continue;
            }

            first = hold.nextIndex;
        }
        else if (! wholeCycle)
        {
            continue;
        }

        list->XreleaseGap();

        const auto server = (! tcp && list->XgetLocalPort() > 0) ? xfindServerOnPort (list->XgetLocalPort()) : nullptr;
        const auto& buffers = list->XgetMessageBufferList();
        const auto& sizes = list->XgetMessageSizeList();
        const int count = jmin (buffers.size(), sizes.size());
        String ip (list->XgetTargetIPAddress());
        const int port = list->XgetTargetPort();

        for (int index = first; index < count; ++index)
        {
            if (! list->XisTimeout (index, C_settings.cycleMs))
                continue;

            auto* bytes = const_cast<unsigned char*> (buffers.getUnchecked (index));
            const int size = jmax (0, sizes.getUnchecked (index));

            if (tcpSender != nullptr)
                tcpSender->XsendPeriodicMessage (ip, port, list->XgetProtocolDesc(), false, { buffers.getUnchecked (index) }, { size });
            else if (server != nullptr)
                server->XsendMessage (ip, port, bytes, (unsigned int) size);
            else
                udpSender->XsendMessage (ip, port, list->XgetLocalPort(), bytes, (unsigned int) size);

            // The gap holds this list alone; the cycle goes on with the next list.
            const int gap = list->XgetSendGap (index);

            if (gap > 0 && index + 1 < count)
            {
                const double resumeAt = Time::getMillisecondCounterHiRes() + (double) gap;
                list->XholdForGap (index + 1, resumeAt, epoch);
                nextGapEnd = jmin (nextGapEnd, resumeAt);
                break;
            }
        }
    }
}

void XGenericDSPService::xcontinueAfterGaps()
{
    double nextGapEnd = C_noGapEnd;
    xsendPeriodicLists (true, false, nextGapEnd);
    xsendPeriodicLists (false, false, nextGapEnd);
    nextGapEndMs = nextGapEnd;
}

void XGenericDSPService::XrunCycle()
{
    double nextGapEnd = C_noGapEnd;
    xsendPeriodicLists (true, true, nextGapEnd);
    xsendPeriodicLists (false, true, nextGapEnd);
    nextGapEndMs = nextGapEnd;

    if (++cycleCount >= C_settings.cleanupEveryCycles)
    {
        cycleCount = 0;
        xcheckAndCleanupProcessingList();
    }
}

void XGenericDSPService::run()
{
    // A stop of the service pauses the cycles; only a request to end ends the thread. The gaps
    // that held lists under an earlier thread hold nothing now.
    cycleCount = 0;
    ++gapEpoch;
    nextGapEndMs = C_noGapEnd;
    double nextCycle = Time::getMillisecondCounterHiRes() + C_settings.cycleMs;

    while (! threadShouldExit())
    {
        const double untilWake = jmin (nextCycle, nextGapEndMs.load()) - Time::getMillisecondCounterHiRes();

        if (untilWake > 0.0 && ! xhasQueuedRegistration())
            wait ((int) std::ceil (untilWake));

        if (threadShouldExit())
            break;

        // A failing cycle or registration costs that one only; the periodic messages go on with
        // the next. One registration at a time, so the cycles go on between them.
        try
        {
            xrunQueuedRegistration();
            const double now = Time::getMillisecondCounterHiRes();

            if (now >= nextCycle)
            {
                if (! stopped)
                    XrunCycle();

                nextCycle = Time::getMillisecondCounterHiRes() + C_settings.cycleMs;
            }
            else if (now >= nextGapEndMs.load())
            {
                if (stopped)
                    nextGapEndMs = C_noGapEnd;
                else
                    xcontinueAfterGaps();
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, "XGenericDSPService->run: Exception detected! Skipping...");
        }
    }
}
