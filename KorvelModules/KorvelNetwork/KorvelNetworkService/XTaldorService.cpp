#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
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
// TEMPORARY until the Taldor client's listener interface is committed.
struct XTaldorService::XControlClientListener {};
struct XTaldorService::XUpdateClientListener {};

XTaldorService::XTaldorService()
    : Thread ("Taldor Network Service")
{
}

XTaldorService::~XTaldorService()
{
    XNetworkIO::XstopThread (this, 10000);
}

// TEMPORARY until the Taldor connection processor is committed.
void XTaldorService::XtcpConnectionCreatedHandler (XTCPProcessor*, int) {}
void XTaldorService::XtcpConnectionRemovedHandler (XTCPProcessor*, int) {}

XTaldorService* XTaldorService::XgetInstance()
{
    static XTaldorService instance;
    return &instance;
}

//==============================================================================
void XTaldorService::XaddDeviceServiceListener (XTaldorDeviceServiceListener* listener)      { deviceServiceListeners.Xadd (listener); }
void XTaldorService::XremoveDeviceServiceListener (XTaldorDeviceServiceListener* listener)   { deviceServiceListeners.Xremove (listener); }
void XTaldorService::XaddDSPServiceListener (XTaldorDSPServiceListener* listener)            { dspServiceListeners.Xadd (listener); }
void XTaldorService::XremoveDSPServiceListener (XTaldorDSPServiceListener* listener)         { dspServiceListeners.Xremove (listener); }
void XTaldorService::XaddControlCommandListener (XTaldorControlCommandListener* listener)    { controlCommandListeners.Xadd (listener); }
void XTaldorService::XremoveControlCommandListener (XTaldorControlCommandListener* listener) { controlCommandListeners.Xremove (listener); }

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
std::shared_ptr<const XTaldorMessage> XTaldorService::xgetHeartBeat() const
{
    const ScopedLock scope (messageLock);
    return heartbeat;
}

std::shared_ptr<const XTaldorMessage> XTaldorService::xgetKeepAliveReply() const
{
    const ScopedLock scope (messageLock);
    return keepAliveReply;
}

std::shared_ptr<const XTaldorMessage> XTaldorService::xgetDeviceInfoRequest() const
{
    const ScopedLock scope (messageLock);
    return deviceInfoRequest;
}

std::shared_ptr<const XTaldorMessage> XTaldorService::xgetOwnDeviceInfo() const
{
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

    xupdateSystemHeartBeatAndKeepAliveMessage();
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
    auto* identity = ownIdentity.load();

    // The controller passes the settings' own record as its identity: its broadcast address is
    // the subnet's.
    String destination (identity != nullptr ? identity->XgetDeviceBroadcastIPString() : C_broadcastAddress);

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

bool XTaldorService::xudpSendBroadcastCommandToAllInterfaces (const XTaldorMessage& message)
{
    uint32 length = 0;
    const auto* frame = message.XgetOutgoingMessageBuffer (length);
    const auto client = xgetUDPClient();

    if (frame == nullptr || length == 0 || client == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::xudpSendBroadcastCommandToAllInterfaces: Error writing UDP message to remote");
        return false;
    }

    return client->XsendBroadcastToHostInterfaces (C_settings.discoveryPort, const_cast<unsigned char*> (frame), length);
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
bool XTaldorService::xcheckUDPSourceMac (const unsigned char* value, uint32 length, unsigned long long& deviceID) const
{
    const auto own = xgetOwnMacText();

    // A message of this program itself, its own heartbeat received back for one.
    if (own.isNotEmpty() && value != nullptr && (size_t) length == own.getNumBytesAsUTF8()
        && std::memcmp (value, own.toRawUTF8(), length) == 0)
        return false;

    if (value == nullptr || length == 0 || length > 64)
        return false;

    unsigned char mac[6] = {};

    if (! XUtility::XconvertStringToMacAddress (String::fromUTF8 (reinterpret_cast<const char*> (value), (int) length), mac))
        return false;

    deviceID = (unsigned long long) XUtility::XconvertMacAddressToID (mac);
    return true;
}

bool XTaldorService::xcheckUDPDestMac (const unsigned char* value, uint32 length) const
{
    if (value == nullptr)
        return false;

    const auto matches = [&] (const char* text, size_t size)
    {
        return (size_t) length == size && std::memcmp (value, text, size) == 0;
    };

    const auto own = xgetOwnMacText();

    return (own.isNotEmpty() && matches (own.toRawUTF8(), own.getNumBytesAsUTF8()))
        || matches (XTaldorMessage::C_systemBroadcastMac, std::strlen (XTaldorMessage::C_systemBroadcastMac));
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
