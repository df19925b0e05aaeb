#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPTaldorServer.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

XTaldorServiceSettings XTaldorService::C_settings;
const String XTaldorService::C_broadcastAddress ("255.255.255.255");

namespace
{
    const char* flagText (bool on)   { return on ? "1" : "0"; }

    // Every field the own device information carries, as one text: a change of any of them
    // changes the text.
    String describeOwnDeviceInfo (XDeviceID& identity, const String& macText)
    {
        String text;
        text << macText << '|' << XUtility::XconvertIpAddressToString (identity.XgetDeviceIP())
             << '|' << XUtility::XconvertIpAddressToString (identity.XgetDeviceGateway())
             << '|' << XUtility::XconvertIpAddressToString (identity.XgetDeviceSubnetMask())
             << '|' << flagText (identity.XgetDeviceDHCPEnabled())
             << '|' << identity.XgetDeviceModelName() << '|' << identity.XgetDeviceName()
             << '|' << identity.XgetDeviceVersion();

        if (auto* taldor = dynamic_cast<XTaldorDeviceID*> (&identity))
        {
            text << '|' << XUtility::XconvertIpAddressToString (taldor->XgetDeviceDNSIP())
                 << '|' << taldor->XgetDeviceTimeZone() << '|' << flagText (taldor->XgetDeviceNTPEnabled())
                 << '|' << taldor->XgetDeviceSerialNumber() << '|' << taldor->XgetDevicePassword()
                 << '|' << taldor->XgetDeviceMainBoardVersion() << '|' << (int) taldor->XgetCardDanteType()
                 << '|' << XUtility::XconvertMacAddressToString (taldor->XgetDeviceDante1Mac())
                 << '|' << (int) taldor->XgetDeviceSamplingRate()
                 << '|' << flagText (taldor->XgetDeviceSupportPebarRecovery());

            for (unsigned int slot = 0; slot < XTaldorDeviceID::C_cardSlotCount; ++slot)
                text << '|' << (int) taldor->XgetCardType (slot) << '/' << taldor->XgetCardVersion (slot);
        }

        return text;
    }
}

//==============================================================================
// The control client's messages are keep-alive replies from the devices' control ports; the
// update client's are pushed values. The service tells them apart by the listener they reach.
struct XTaldorService::XControlClientListener : public XTaldorProtocolListener
{
    explicit XControlClientListener (XTaldorService& owner) : service (owner) {}

    void XtaldorMessageHandler (uint64 deviceID, const String& address, int port, MemoryBlock& frame,
                                uint32 length) override
    {
        service.xhandleClientMessage (true, deviceID, address, port, static_cast<const unsigned char*> (frame.getData()),
                                      jmin (length, (uint32) frame.getSize()));
    }

    XTaldorService& service;
};

XTaldorService::XTaldorService()
    : Thread ("Taldor Network Service"),
      controlClientListener (std::make_unique<XControlClientListener> (*this))
{
}

XTaldorService::~XTaldorService()
{
    // The owner stops the service and its clients before the program ends (the network
    // shut-down does it too). What still runs at the process's end is left alone: the network
    // machinery it would need may already be gone.
    XNetworkIO::XstopThread (this, C_settings.serverStopWaitMs);

    for (auto* server : { &controlServer, &updateServer, &groupServer })
        if (*server != nullptr && (*server)->isThreadRunning())
            server->release();

    if (udpServer != nullptr && udpServer->isThreadRunning())
        udpServer.release();
}

XTaldorService* XTaldorService::XgetInstance()
{
    static const auto instance = XCallsInProgress::XholdUntilUncalled (new XTaldorService(), &xend);
    return instance.get();
}

void XTaldorService::xend (XTaldorService* service)
{
    // Kept, logged, when a call outlasts the listener wait (its client's or server's stop did not
    // wait for it), rather than deleted under that call.
    XCallsInProgress::XendOnceUncalled (service, &XTaldorService::callsIn, &XTaldorService::xleaveLists,
                                        C_settings.listenerRemoveWaitMs,
                                        "XTaldorService: A call from a connection's or server's thread did not end in time. Kept alive.");
}

void XTaldorService::xleaveLists()
{
    if (const auto control = xgetControlClient())
        control->XremoveLastingListener (controlClientListener.get());

    if (const auto update = xgetUpdateClient())
        update->XremoveLastingListener (this);

    // The removals wait for nothing, so the lock is held only for the moment they take.
    const ScopedLock scope (serverLock);

    for (auto* server : { controlServer.get(), updateServer.get(), groupServer.get() })
        if (server != nullptr)
            server->XremoveLastingListener (this);

    if (udpServer != nullptr)
        udpServer->XremoveLastingListener (this);
}

//==============================================================================
bool XTaldorService::XstartService (XDeviceID* identity, bool serversOn, bool requestInfo, bool heartbeatsOn,
                                    bool interestedOnly, Array<int>& failedPorts)
{
    const ScopedLock lifecycle (lifecycleLock);

    // As a stop, but the service thread keeps running.
    xstopServersAndThreads();
    failedPorts.clear();
    bool result = true;

    const auto macText = identity != nullptr ? XUtility::XconvertMacAddressToString (identity->XgetDeviceMac()) : String();
    {
        const ScopedLock scope (messageLock);
        ownMacText = macText;
        heartbeatSource.clear();      // built anew for this identity
        ownDeviceInfoSource.clear();
    }

    ownIdentity = identity;
    cachedStatusWord = 0xffffffffu;
    xupdateSystemHeartBeatAndKeepAliveMessage();

    // Without an own identity there is no request: it would carry no source address.
    std::shared_ptr<const XTaldorMessage> request;

    if (identity != nullptr)
    {
        auto message = XTaldorMessage::XcreateMessageForCommand (KorvelTaldorCommandDevInfo);
        message->XinitializeMessage (KorvelTaldorCommandDevInfo);
        message->XaddStringSystemSegment (KorvelTaldorCommandDevInfo, KorvelSystemTargetIntSrcMac, macText);
        message->XaddStringSystemSegment (KorvelTaldorCommandDevInfo, KorvelSystemTargetIntDestMac,
                                          XTaldorMessage::C_systemBroadcastMacString);
        request = std::move (message);
    }

    {
        const ScopedLock scope (messageLock);
        std::swap (deviceInfoRequest, request);
    }

    XupdateSystemDeviceInfoMessage();

    stopped = false;
    serversEnabled = serversOn;
    requestDeviceInfo = requestInfo;
    heartbeatsEnabled = heartbeatsOn;
    interestedDevicesOnly = interestedOnly;

    xopenServers (true, &failedPorts, result);
    xstartStopDeviceHeartBeat (serversOn && heartbeatsOn);
    return result;
}

void XTaldorService::xopenServers (bool log, Array<int>* failedPorts, bool& result)
{
    // A server that starts is routine; one that does not is an error.
    const auto logLine = [log] (const String& text, XLogLevel level = XLogLevelDebug)
    {
        if (log)
            XLogger::Xlog (level, "XTaldorService::XstartService: " + text);
    };

    const auto fail = [&] (int port)
    {
        result = false;

        if (failedPorts != nullptr)
            failedPorts->add (port);
    };

    struct XServerToOpen
    {
        std::unique_ptr<XTCPServer>* server;
        int port;
        const char* name;       // as the log lines name it
        const char* failure;
        bool announceStart;
    };

    if (serversEnabled)
    {
        const XServerToOpen servers[] = {
            { &controlServer, C_settings.controlPort, "TCP Control Server", "TCP control server", false },
            { &updateServer, C_settings.updatePort, "TCP Update Server", "TCP update server", true },
            { &groupServer, C_settings.groupPort, "TCP group Server", "TCP group server", true }
        };

        for (const auto& entry : servers)
        {
            const String port (entry.port);

            if (entry.announceStart)
                logLine ("Starting " + String (entry.failure) + " port " + port);

            // The update server admits no more connections than the service registers.
            auto serverSettings = C_settings.tcpServer;

            if (entry.server == &updateServer)
                serverSettings.maxProcessors = jmax (1, jmin (serverSettings.maxProcessors, C_settings.maxAcceptedUpdateConnections));

            bool opened = false;
            auto server = std::make_unique<XTCPServer> (entry.port, XNetworkProtocolTaldor, opened, serverSettings);

            if (! opened)
            {
                logLine (String (entry.failure) + " start failure port " + port, XLogLevelError);
                fail (entry.port);
                continue;
            }

            logLine ("Successfully start " + String (entry.name) + " port " + port);
            server->XaddLastingServerListener (this, callsIn);
            server->startThread();
            logLine ("Successfully start " + String (entry.name) + " Thread port " + port);

            const ScopedLock scope (serverLock);
            *entry.server = std::move (server);
        }
    }

    bool opened = false;
    auto server = std::make_unique<XUDPTaldorServer> (C_settings.discoveryPort, opened, C_settings.udpServer);

    if (! opened)
    {
        fail (C_settings.discoveryPort);
        return;
    }

    server->XaddLastingServerListener (this, callsIn);
    server->startThread();

    const ScopedLock scope (serverLock);
    udpServer = std::move (server);
}

void XTaldorService::xcloseServers()
{
    std::unique_ptr<XTCPServer> tcpServers[3];
    std::unique_ptr<XUDPTaldorServer> datagramServer;
    {
        // Taken out under the lock, stopped outside it: a push to an update connection takes its
        // hold on the connection under the lock, so a server is never deleted under that.
        const ScopedLock scope (serverLock);
        tcpServers[0] = std::move (controlServer);
        tcpServers[1] = std::move (updateServer);
        tcpServers[2] = std::move (groupServer);
        datagramServer = std::move (udpServer);
    }

    // The service is the servers' listener and waits at its end for a call in progress
    // (callsIn): the stops wait for none, and from them on the servers hand nothing on. A
    // connection's or datagram's thread still in a call ends on its own, kept by the clean-up.
    const String stopper ("XTaldorService->xcloseServers");

    for (auto& server : tcpServers)
        if (server != nullptr)
            XstopServerOfLastingListener (*server, this, stopper, "TCP server on port " + String (server->XgetPort()));

    if (datagramServer != nullptr)
        XstopServerOfLastingListener (*datagramServer, this, stopper,
                                      "UDP server on port " + String (datagramServer->XgetLocalServerPort()));

    const auto retire = [] (auto& server, const char* name)
    {
        if (server == nullptr)
            return;

        if (! XNetworkIO::XstopThread (server.get(), C_settings.serverStopWaitMs))
        {
            // Never deleted under its running thread: kept for the rest of the process.
            XLogger::Xlog (XLogLevelError, String ("XTaldorService::XstopService: ") + name
                                           + " thread did not end in time; it is kept");
            server.release();
            return;
        }

        server.reset();
    };

    for (auto& server : tcpServers)
        retire (server, "TCP server");

    retire (datagramServer, "UDP server");
}

void XTaldorService::xstopServersAndThreads()
{
    xstartStopDeviceHeartBeat (false);
    xcloseServers();
    xstopGroupProcessors();
    // The servers are gone, and with them every accepted connection: their IDs go too.
    xclearAcceptedUpdateConnections();
}

bool XTaldorService::XstopService()
{
    const ScopedLock lifecycle (lifecycleLock);

    xstopServersAndThreads();
    stopped = true;
    return true;
}

bool XTaldorService::XsuspendService()
{
    const ScopedLock lifecycle (lifecycleLock);

    // The stopped flag stays clear: the service thread goes on counting group devices down.
    xstartStopDeviceHeartBeat (false);
    XstopClient();
    xstopServersAndThreads();
    return true;
}

bool XTaldorService::XresumeServie()
{
    const ScopedLock lifecycle (lifecycleLock);

    stopped = false;
    XstartClient();

    bool result = true;
    xopenServers (false, nullptr, result);
    xstartStopDeviceHeartBeat (serversEnabled && heartbeatsEnabled);
    return true;
}

bool XTaldorService::XstartClient()
{
    const ScopedLock lifecycle (lifecycleLock);

    XstopClient();

    std::shared_ptr<const XTaldorMessage> keepAlive;
    {
        const ScopedLock scope (messageLock);

        if (keepAliveMessage == nullptr)
        {
            auto message = XTaldorMessage::XcreateMessageForCommand (KorvelTaldorCommandKeepAlive);
            message->XinitializeMessage (KorvelTaldorCommandKeepAlive);
            keepAliveMessage = std::move (message);
        }

        keepAlive = keepAliveMessage;
    }

    uint32 length = 0;
    const auto* frame = keepAlive->XgetOutgoingMessageBuffer (length);

    auto control = std::make_shared<XTCPTaldorClient> (C_settings.controlClient);
    control->XaddLastingListener (controlClientListener.get(), callsIn);
    control->XstartClient (false, frame, length);

    auto update = std::make_shared<XTCPTaldorClient> (C_settings.updateClient);
    update->XaddLastingListener (this, callsIn);
    update->XstartClient (true, frame, length);

    auto group = std::make_shared<XTCPTaldorClient> (C_settings.groupClient);
    group->XoverrideConnectionIdleTimeoutValue (-1);
    group->XstartClient (false, frame, length);

    auto datagrams = std::make_shared<XUDPClient> (C_settings.udpClient);
    datagrams->XstartClient();

    const ScopedLock scope (clientLock);
    controlClient = std::move (control);
    updateClient = std::move (update);
    groupClient = std::move (group);
    udpClient = std::move (datagrams);
    return true;
}

bool XTaldorService::XstopClient()
{
    const ScopedLock lifecycle (lifecycleLock);

    std::shared_ptr<XTCPTaldorClient> control, update, group;
    std::shared_ptr<XUDPClient> datagrams;
    {
        const ScopedLock scope (clientLock);
        std::swap (control, controlClient);
        std::swap (update, updateClient);
        std::swap (group, groupClient);
        std::swap (datagrams, udpClient);
    }

    // Users that took a reference before finish on it; the last one deletes the client.
    const auto stop = [] (const std::shared_ptr<XTCPTaldorClient>& client, XTaldorProtocolListener* listener)
    {
        if (client == nullptr)
            return;

        client->XreleaseAllConnections();
        client->XstopClient();

        // The listeners live as long as the service, whose end waits for a call in progress,
        // counted in callsIn since the client's list chose the listener: the stop waits for none.
        if (listener != nullptr)
            client->XremoveLastingListener (listener);
    };

    stop (control, controlClientListener.get());
    stop (update, this);
    stop (group, nullptr);

    if (datagrams != nullptr)
        datagrams->XstopClient();

    return true;
}

//==============================================================================
void XTaldorService::XaddDeviceServiceListener (XTaldorDeviceServiceListener* listener)      { deviceServiceListeners.Xadd (listener); }
void XTaldorService::XaddDSPServiceListener (XTaldorDSPServiceListener* listener)            { dspServiceListeners.Xadd (listener); }
void XTaldorService::XaddControlCommandListener (XTaldorControlCommandListener* listener)    { controlCommandListeners.Xadd (listener); }

bool XTaldorService::XremoveDeviceServiceListener (XTaldorDeviceServiceListener* listener)
{
    return deviceServiceListeners.XremoveAndWait (listener, C_settings.listenerRemoveWaitMs,
                                                  "XTaldorService::XremoveDeviceServiceListener");
}

bool XTaldorService::XremoveDSPServiceListener (XTaldorDSPServiceListener* listener)
{
    return dspServiceListeners.XremoveAndWait (listener, C_settings.listenerRemoveWaitMs,
                                               "XTaldorService::XremoveDSPServiceListener");
}

bool XTaldorService::XremoveControlCommandListener (XTaldorControlCommandListener* listener)
{
    return controlCommandListeners.XremoveAndWait (listener, C_settings.listenerRemoveWaitMs,
                                                   "XTaldorService::XremoveControlCommandListener");
}

void XTaldorService::XaddInterestedDeviceList (const Array<unsigned long long>& deviceIDs)
{
    const ScopedLock scope (interestLock);
    interestedDevices = deviceIDs;
}

void XTaldorService::XclearInterestedDevicesList()
{
    const ScopedLock scope (interestLock);
    interestedDevices.clear();
}

void XTaldorService::XcheckMessageFilter (XNetworkProtocol, void*, unsigned int, bool*)
{
}

//==============================================================================
// The three messages that describe this program are brought up to date whenever they are
// handed out: a field they carry may have changed since.
std::shared_ptr<const XTaldorMessage> XTaldorService::xgetHeartBeat()
{
    if (ownIdentity.load() != nullptr)
        xupdateSystemHeartBeatAndKeepAliveMessage();

    const ScopedLock scope (messageLock);
    return heartbeat;
}

std::shared_ptr<const XTaldorMessage> XTaldorService::xgetKeepAliveReply()
{
    if (ownIdentity.load() != nullptr)
        xupdateSystemHeartBeatAndKeepAliveMessage();

    const ScopedLock scope (messageLock);
    return keepAliveReply;
}

std::shared_ptr<const XTaldorMessage> XTaldorService::xgetDeviceInfoRequest() const
{
    const ScopedLock scope (messageLock);
    return deviceInfoRequest;
}

std::shared_ptr<const XTaldorMessage> XTaldorService::xgetOwnDeviceInfo()
{
    if (ownIdentity.load() != nullptr)
        XupdateSystemDeviceInfoMessage();

    const ScopedLock scope (messageLock);
    return ownDeviceInfo;
}

String XTaldorService::xgetOwnMacText() const
{
    const ScopedLock scope (messageLock);
    return ownMacText;
}

//==============================================================================
void XTaldorService::xbuildHeartBeatAndKeepAliveReply (XDeviceID& identity, uint32 status,
                                                       std::unique_ptr<XTaldorMessage>& heartBeatMessage,
                                                       std::unique_ptr<XTaldorMessage>& keepAliveReplyMessage) const
{
    const auto command = KorvelTaldorCommandHeartBeat;
    heartBeatMessage = XTaldorMessage::XcreateMessageForCommand (command);
    heartBeatMessage->XinitializeMessage (command);
    heartBeatMessage->XaddStringSystemSegment (command, KorvelSystemTargetIntSrcMac,
                                               XUtility::XconvertMacAddressToString (identity.XgetDeviceMac()));
    heartBeatMessage->XaddStringSystemSegment (command, KorvelSystemTargetIntDestMac,
                                               XTaldorMessage::C_systemBroadcastMacString);
    heartBeatMessage->XaddStringSystemSegment (command, KorvelSystemTargetSysCtrlPort, String (C_settings.controlPort));
    heartBeatMessage->XaddStringSystemSegment (command, KorvelSystemTargetSysStatus, String (status));
    heartBeatMessage->XaddStringSystemSegment (command, KorvelSystemTargetSysIp,
                                               XUtility::XconvertIpAddressToString (identity.XgetDeviceIP()));
    heartBeatMessage->XaddStringSystemSegment (command, KorvelSystemTargetDevModel, identity.XgetDeviceModelName());
    heartBeatMessage->XaddStringSystemSegment (command, KorvelSystemTargetSysGateway,
                                               XUtility::XconvertIpAddressToString (identity.XgetDeviceGateway()));
    heartBeatMessage->XaddStringSystemSegment (command, KorvelSystemTargetSysSubnet,
                                               XUtility::XconvertIpAddressToString (identity.XgetDeviceSubnetMask()));
    heartBeatMessage->XaddStringSystemSegment (command, KorvelSystemTargetSysDhcp,
                                               flagText (identity.XgetDeviceDHCPEnabled()));

    const auto reply = KorvelTaldorCommandKeepAlive;
    keepAliveReplyMessage = XTaldorMessage::XcreateMessageForCommand (reply);
    keepAliveReplyMessage->XinitializeMessage (reply);
    keepAliveReplyMessage->XaddNumericSystemSegment (reply, KorvelSystemTargetSysUpdatePort, C_settings.updatePort);
    keepAliveReplyMessage->XaddNumericSystemSegment (reply, KorvelSystemTargetSysStatus, String (status));
    keepAliveReplyMessage->XsetMessageResultCode (KorvelMessageResultSuccess);
}

std::unique_ptr<XTaldorMessage> XTaldorService::xbuildOwnDeviceInfo (XDeviceID& identity) const
{
    const auto command = KorvelTaldorCommandDevInfo;
    auto message = XTaldorMessage::XcreateMessageForCommand (command);
    message->XinitializeMessage (command);

    const auto macText = XUtility::XconvertMacAddressToString (identity.XgetDeviceMac());
    const auto add = [&] (KorvelSystemTargetID target, const String& value)
    {
        message->XaddStringSystemSegment (command, target, value);
    };

    add (KorvelSystemTargetIntSrcMac, macText);
    add (KorvelSystemTargetIntDestMac, XTaldorMessage::C_systemBroadcastMacString);
    add (KorvelSystemTargetSysIp, XUtility::XconvertIpAddressToString (identity.XgetDeviceIP()));
    add (KorvelSystemTargetSysGateway, XUtility::XconvertIpAddressToString (identity.XgetDeviceGateway()));
    add (KorvelSystemTargetSysSubnet, XUtility::XconvertIpAddressToString (identity.XgetDeviceSubnetMask()));
    add (KorvelSystemTargetSysDhcp, flagText (identity.XgetDeviceDHCPEnabled()));
    add (KorvelSystemTargetSysMac, macText);
    add (KorvelSystemTargetDevModel, identity.XgetDeviceModelName());
    add (KorvelSystemTargetDevName, identity.XgetDeviceName());
    add (KorvelSystemTargetSysCtrlPort, String (C_settings.controlPort));
    add (KorvelSystemTargetSysUpdatePort, String (C_settings.updatePort));
    add (KorvelSystemTargetSysVersion, identity.XgetDeviceVersion());

    if (auto* taldor = dynamic_cast<XTaldorDeviceID*> (&identity))
    {
        add (KorvelSystemTargetSysDNSIp, XUtility::XconvertIpAddressToString (taldor->XgetDeviceDNSIP()));
        add (KorvelSystemTargetSysTimeZone, taldor->XgetDeviceTimeZone());
        add (KorvelSystemTargetSysNTPEnable, flagText (taldor->XgetDeviceNTPEnabled()));

        if (taldor->XgetDeviceSerialNumber().isNotEmpty())
            add (KorvelSystemTargetDevSerialNumber, taldor->XgetDeviceSerialNumber());

        add (KorvelSystemTargetDevPassword, taldor->XgetDevicePassword());
        add (KorvelSystemTargetDevMainBoardVersion, taldor->XgetDeviceMainBoardVersion());
        add (KorvelSystemTargetDevCardIDDante, String ((int) taldor->XgetCardDanteType()));

        for (unsigned int slot = 0; slot < XTaldorDeviceID::C_cardSlotCount; ++slot)
            if (taldor->XgetCardType (slot) != 0)
                add ((KorvelSystemTargetID) (KorvelSystemTargetDevCardID1 + (int) slot), String ((int) taldor->XgetCardType (slot)));

        add (KorvelSystemTargetSysDante1Mac, XUtility::XconvertMacAddressToString (taldor->XgetDeviceDante1Mac()));

        for (unsigned int slot = 0; slot < XTaldorDeviceID::C_cardSlotCount; ++slot)
            if (taldor->XgetCardType (slot) != 0)
                add ((KorvelSystemTargetID) (KorvelSystemTargetDevCardVersion1 + (int) slot), taldor->XgetCardVersion (slot));

        add (KorvelSystemTargetDevSamplingRate, String ((int) taldor->XgetDeviceSamplingRate()));

        if (taldor->XgetDeviceSupportPebarRecovery())
            add (KorvelSystemTargetDevPebarRecovery, "1");
    }

    return message;
}

void XTaldorService::xupdateSystemHeartBeatAndKeepAliveMessage()
{
    // The control port renames the identity and changes its addresses on connection threads:
    // its fields are read under the identity lock (never held across a send).
    const ScopedLock identityLock (XSystemSetting::XgetSystemDeviceLock());
    const auto status = XSystemSetting::XgetInstance()->XgetSystemDeviceStatusFlag();
    auto* identity = ownIdentity.load();

    if (identity == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::xupdateSystemHeartBeatAndKeepAliveMessage: cannot create system heartbeat message");
        return;
    }

    // Every field the two messages carry; they are rebuilt when any of them changed.
    String source;
    source << XUtility::XconvertMacAddressToString (identity->XgetDeviceMac())
           << '|' << XUtility::XconvertIpAddressToString (identity->XgetDeviceIP())
           << '|' << XUtility::XconvertIpAddressToString (identity->XgetDeviceGateway())
           << '|' << XUtility::XconvertIpAddressToString (identity->XgetDeviceSubnetMask())
           << '|' << flagText (identity->XgetDeviceDHCPEnabled())
           << '|' << identity->XgetDeviceModelName() << '|' << String (status);

    {
        const ScopedLock scope (messageLock);

        if (source == heartbeatSource && heartbeat != nullptr && keepAliveReply != nullptr)
            return;
    }

    std::unique_ptr<XTaldorMessage> newHeartBeat, newKeepAliveReply;
    xbuildHeartBeatAndKeepAliveReply (*identity, status, newHeartBeat, newKeepAliveReply);

    std::shared_ptr<const XTaldorMessage> oldHeartBeat (std::move (newHeartBeat));
    std::shared_ptr<const XTaldorMessage> oldKeepAliveReply (std::move (newKeepAliveReply));
    {
        const ScopedLock scope (messageLock);
        std::swap (heartbeat, oldHeartBeat);
        std::swap (keepAliveReply, oldKeepAliveReply);
        heartbeatSource = source;
        cachedStatusWord = status;
    }
    // The replaced messages are released here, outside the lock, or by their last reader.
}

void XTaldorService::XupdateSystemDeviceInfoMessage()
{
    const ScopedLock identityLock (XSystemSetting::XgetSystemDeviceLock());
    auto* identity = ownIdentity.load();

    if (identity == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::XupdateSystemDeviceInfoMessage: cannot create system device info message");
        return;
    }

    const auto source = describeOwnDeviceInfo (*identity, XUtility::XconvertMacAddressToString (identity->XgetDeviceMac()));
    {
        const ScopedLock scope (messageLock);

        if (source == ownDeviceInfoSource && ownDeviceInfo != nullptr)
            return;
    }

    std::shared_ptr<const XTaldorMessage> replaced (xbuildOwnDeviceInfo (*identity));
    {
        const ScopedLock scope (messageLock);
        std::swap (ownDeviceInfo, replaced);
        ownDeviceInfoSource = source;
    }
}

//==============================================================================
void XTaldorService::XSuspendHeartBeat()   { xstartStopDeviceHeartBeat (false); }
void XTaldorService::XResumeHeartBeat()    { xstartStopDeviceHeartBeat (true); }

void XTaldorService::xstartStopDeviceHeartBeat (bool on)
{
    // Switching off tells the network once more, so that peers see the last status at once.
    if (heartbeatRunning.exchange (on) && ! on)
        xsendSystemHeartBeat();
}

bool XTaldorService::XforceBraodcastDeviceHeartbeatAndStatusFlag()
{
    return xsendSystemHeartBeat();
}

bool XTaldorService::xsendSystemHeartBeat()
{
    if (xgetUDPClient() == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService->XsendSystemHeartBeat: UDP Client not available. Send Aborted!");
        return false;
    }

    const auto message = xgetHeartBeat();

    if (message == nullptr || ! xudpSendBroadcastCommand (*message, true))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService->XsendSystemHeartBeat: Error writing UDP message to remote");
        return false;
    }

    return true;
}

bool XTaldorService::xudpSendBroadcastCommand (const XTaldorMessage& message, bool alsoToLimitedBroadcast)
{
    uint32 length = 0;
    const auto* frame = message.XgetOutgoingMessageBuffer (length);
    const auto client = xgetUDPClient();
    // The controller passes the settings' own record as its identity: its broadcast address is
    // the subnet's. Read under the identity lock, which the send below does not hold.
    String destination (C_broadcastAddress);
    {
        const ScopedLock identityLock (XSystemSetting::XgetSystemDeviceLock());

        if (auto* identity = ownIdentity.load())
            destination = identity->XgetDeviceBroadcastIPString();
    }

    if (destination.isEmpty())
        destination = C_broadcastAddress;

    if (frame == nullptr || length == 0 || client == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::xudpSendBroadcastCommand: Error writing UDP message to remote");
        return false;
    }

    bool sent = client->XsendMessage (destination, C_settings.discoveryPort, const_cast<unsigned char*> (frame), length);

    if (! sent)
        XLogger::Xlog (XLogLevelError, "XTaldorService::xudpSendBroadcastCommand: Error writing UDP message to remote");

    if (alsoToLimitedBroadcast && destination != C_broadcastAddress)
    {
        String limited (C_broadcastAddress);

        if (! client->XsendMessage (limited, C_settings.discoveryPort, const_cast<unsigned char*> (frame), length))
        {
            XLogger::Xlog (XLogLevelError, "XTaldorService::xudpSendBroadcastCommand: Error writing UDP message to 255.255.255.255");
            sent = false;
        }
    }

    return sent;
}

//==============================================================================
std::shared_ptr<XTCPTaldorClient> XTaldorService::xgetControlClient() const
{
    const ScopedLock scope (clientLock);
    return controlClient;
}

std::shared_ptr<XTCPTaldorClient> XTaldorService::xgetUpdateClient() const
{
    const ScopedLock scope (clientLock);
    return updateClient;
}

std::shared_ptr<XTCPTaldorClient> XTaldorService::xgetGroupClient() const
{
    const ScopedLock scope (clientLock);
    return groupClient;
}

std::shared_ptr<XUDPClient> XTaldorService::xgetUDPClient() const
{
    const ScopedLock scope (clientLock);
    return udpClient;
}

//==============================================================================
void XTaldorService::run()
{
    stopped = false;

    try
    {
        while (! threadShouldExit() && ! stopped)
        {
            wait (C_settings.heartbeatIntervalMs);

            if (threadShouldExit() || stopped)
                break;

            if (heartbeatRunning && ownIdentity.load() != nullptr)
                xsendSystemHeartBeat();

            xcheckGroupDeviceOnline();
            xremoveGroupProcessors();
        }
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService->run: Exception detected! Skipping...");
    }
}
