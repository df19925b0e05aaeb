#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <cstring>

// Discovery: heartbeats of other devices, and their device information over TCP.

namespace
{
    // The device ID of a wide-area query that does not know the device yet (the remote device
    // dialog's search): the answer of whichever device replies at the address is read.
    constexpr unsigned long long C_anyWanDeviceID = 99;

    String textOf (const unsigned char* value, uint32 length)
    {
        return XUtility::XdecodeUTF8 (value, (int) length);
    }

    // The leading decimal integer of a text, 0 when it has none.
    int64 numberOf (const String& text)
    {
        int64 number = 0;
        auto position = text.getCharPointer();
        const bool negative = *position == '-';

        if (negative)
            ++position;

        for (int digits = 0; position.isDigit() && digits < 18; ++position, ++digits)
            number = number * 10 + (int64) (*position - '0');

        return negative ? -number : number;
    }

    bool isTarget (const unsigned char* target, uint32 length, KorvelSystemTargetID id)
    {
        const auto& path = XTaldorMessage::XgetSystemTarget (id);
        return (size_t) length == path.getNumBytesAsUTF8() && std::memcmp (target, path.toRawUTF8(), length) == 0;
    }

    // Both texts as IPv4 addresses: true when both convert and are the same address.
    bool isSameIPv4 (const String& a, const String& b)
    {
        unsigned char first[4] = {}, second[4] = {};
        return XUtility::XconvertStringToIPAddress (a, first) && XUtility::XconvertStringToIPAddress (b, second)
            && std::memcmp (first, second, sizeof (first)) == 0;
    }
}

//==============================================================================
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

    if (! XUtility::XconvertStringToMacAddress (textOf (value, length), mac))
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
bool XTaldorService::xhandleHeartBeatMessage (XTaldorMessage& heartbeatMessage, const XDatagramSource& source)
{
    const unsigned char* target = nullptr;
    const unsigned char* value = nullptr;
    uint32 targetLength = 0, valueLength = 0;

    const auto next = [&]
    {
        // Segments without a value are passed over before any rule looks at them.
        while (heartbeatMessage.XinterpretNextSegment (target, targetLength, value, valueLength))
            if (value != nullptr && valueLength > 0)
                return true;

        return false;
    };

    // 1. Addressing: the first source and destination MACs.
    unsigned long long deviceID = 0;
    bool sourceSeen = false, destinationSeen = false, destinationAccepted = false;

    while (! destinationAccepted && next())
    {
        if (! sourceSeen && isTarget (target, targetLength, KorvelSystemTargetIntSrcMac))
        {
            sourceSeen = true;

            if (! xcheckUDPSourceMac (value, valueLength, deviceID))
                break;
        }
        else if (! destinationSeen && isTarget (target, targetLength, KorvelSystemTargetIntDestMac))
        {
            destinationSeen = true;

            if (! xcheckUDPDestMac (value, valueLength))
                break;

            destinationAccepted = true;
        }
    }

    if (! destinationAccepted)
        return true;

    // 2. Announcement.
    String ipText;
    int64 controlPort = 0;
    uint32 status = 0;
    bool ipSeen = false, portSeen = false, statusSeen = false;

    while (! (ipSeen && portSeen && statusSeen) && next())
    {
        if (isTarget (target, targetLength, KorvelSystemTargetSysIp))
        {
            ipSeen = true;
            ipText = textOf (value, valueLength);
        }
        else if (isTarget (target, targetLength, KorvelSystemTargetSysCtrlPort))
        {
            portSeen = true;
            controlPort = numberOf (textOf (value, valueLength));
        }
        else if (isTarget (target, targetLength, KorvelSystemTargetSysStatus))
        {
            statusSeen = true;
            status = (uint32) numberOf (textOf (value, valueLength));
        }
    }

    // 3. Decision. A heartbeat speaks for the address it names only when its datagram came from
    // there.
    if (deviceID == 0 || ipText.isEmpty() || controlPort <= 0 || controlPort > 65535)
        return true;

    if (! isSameIPv4 (source.address, ipText))
    {
        XLogger::Xlog (XLogLevelDebug, "XTaldorService::xhandleHeartBeatMessage: heartbeat for " + ipText
                                       + " came from " + (source.XisEmpty() ? String ("an unknown address") : source.address)
                                       + "; ignored");
        return true;
    }

    // 4. Group devices.
    xupdateGroupDeviceOnlineStatus (deviceID, ipText);

    // 5. Interest.
    if (interestedDevicesOnly)
    {
        const ScopedLock scope (interestLock);

        if (! interestedDevices.contains (deviceID))
            return true;
    }

    // 6. and 7. The listeners decide.
    bool skip = false, newDevice = false, requestInformation = false;

    deviceServiceListeners.XcallUnlessStopped ([&] (XTaldorDeviceServiceListener& listener)
    {
        listener.XDeviceHeartBeatArrived (deviceID, status, source.arrival, skip, newDevice, requestInformation);
    });

    if (skip)
        return true;

    // 8. The rest of the heartbeat.
    String model, gateway, subnetMask;
    bool dhcp = false;

    if (newDevice || requestInformation)
    {
        while (next())
        {
            if (isTarget (target, targetLength, KorvelSystemTargetDevModel))
                model = textOf (value, valueLength);
            else if (isTarget (target, targetLength, KorvelSystemTargetSysGateway))
                gateway = textOf (value, valueLength);
            else if (isTarget (target, targetLength, KorvelSystemTargetSysSubnet))
                subnetMask = textOf (value, valueLength);
            else if (isTarget (target, targetLength, KorvelSystemTargetSysDhcp))
                dhcp = valueLength == 1 && value[0] == '1';
        }
    }

    // 9. A new device.
    if (newDevice)
    {
        deviceServiceListeners.XcallUnlessStopped ([&] (XTaldorDeviceServiceListener& listener)
        {
            listener.XNewDeviceHeartBeatReceived (deviceID, model, ipText, gateway, subnetMask, dhcp);
        });
    }

    const auto reportOnline = [&]
    {
        deviceServiceListeners.XcallUnlessStopped ([&] (XTaldorDeviceServiceListener& listener)
        {
            listener.XupdateDeviceOnlineCountOfArrival (deviceID, status, source.arrival);
        });
    };

    // 10. Its device information, unless a control connection to it is open already.
    const auto client = xgetControlClient();

    if (requestInformation && requestDeviceInfo && client != nullptr
        && ! client->XcheckTCPConnectionExists (deviceID, ipText, (int) controlPort))
    {
        if (! xrequestDeviceInfo (*client, deviceID, ipText, (int) controlPort, nullptr))
        {
            XLogger::Xlog (XLogLevelError, "XTaldorService::xhandleHeartBeatMessage: Error getting device info from device");

            deviceServiceListeners.XcallUnlessStopped ([&] (XTaldorDeviceServiceListener& listener)
            {
                listener.XUpdateDeviceIPConfigAfterFailed (deviceID, ipText, gateway, subnetMask, dhcp);
            });

            reportOnline();
            return false;
        }
    }

    // 11.
    reportOnline();
    return true;
}

//==============================================================================
bool XTaldorService::xrequestDeviceInfo (XTCPTaldorClient& client, unsigned long long deviceID, const String& ipText,
                                         int port, XTaldorDeviceID* wanRecord)
{
    const auto request = xgetDeviceInfoRequest();

    if (request == nullptr)
        return false;

    uint32 requestLength = 0;
    const auto* requestFrame = request->XgetOutgoingMessageBuffer (requestLength);

    MemoryBlock reply (C_settings.deviceInfoReplyBlockSize);
    uint32 replyLength = 0;
    const int received = client.XsendMessageAndGetReply (deviceID, ipText, port, false, requestFrame, requestLength,
                                                         reply, replyLength);

    if (received <= 0)
        return false;

    XTaldorStringMessage message;

    if (! message.XinterpretMessageBuffer (static_cast<const unsigned char*> (reply.getData()),
                                           jmin ((uint32) received, (uint32) reply.getSize())))
        return false;

    return wanRecord != nullptr ? xhandleWanDeviceInfoReplyMessage (message, deviceID, wanRecord)
                                : xhandleDeviceInfoReplyMessage (message, deviceID);
}

bool XTaldorService::XsendDeviceInfoRequest (XDeviceID* record)
{
    auto* taldor = dynamic_cast<XTaldorDeviceID*> (record);

    if (taldor == nullptr
        || ! xisKnownPort ((int) taldor->XgetControlPort(), taldor->XgetDeviceID(), "XTaldorService::XsendDeviceInfoRequest"))
        return false;

    const auto client = xgetControlClient();

    if (client == nullptr
        || ! xrequestDeviceInfo (*client, taldor->XgetDeviceID(), taldor->XgetDeviceIPString(),
                                 (int) taldor->XgetControlPort(), nullptr))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::XsendDeviceInfoRequest: Error getting device info from device");
        return false;
    }

    return true;
}

bool XTaldorService::XsendWanDeviceInfoQueryRequest (unsigned long long deviceID, const String& ipAddress, uint32 port,
                                                     XTaldorDeviceID* record)
{
    const auto client = xgetControlClient();

    if (record == nullptr || client == nullptr
        || ! xrequestDeviceInfo (*client, deviceID, ipAddress, (int) port, record))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::XsendWanDeviceInfoQueryRequest: Error getting device info from device");
        return false;
    }

    return true;
}

//==============================================================================
bool XTaldorService::xreadDeviceInfoReply (XTaldorMessage& reply, unsigned long long expectedDeviceID,
                                           XDeviceInfoSegments& segments)
{
    const unsigned char* target = nullptr;
    const unsigned char* value = nullptr;
    uint32 targetLength = 0, valueLength = 0;

    unsigned long long candidate = 0, macDeviceID = 0;
    bool sourceSeen = false, destinationSeen = false, destinationAccepted = false, failed = false;
    String ipText;
    int64 controlPort = 0, updatePort = 0;

    while (! failed && reply.XinterpretNextSegment (target, targetLength, value, valueLength))
    {
        if (value == nullptr || valueLength == 0)
            continue;

        if (isTarget (target, targetLength, KorvelSystemTargetIntSrcMac))
        {
            if (! sourceSeen)
            {
                sourceSeen = true;
                failed = ! xcheckUDPSourceMac (value, valueLength, candidate);
            }

            continue;
        }

        if (isTarget (target, targetLength, KorvelSystemTargetIntDestMac))
        {
            if (! destinationSeen)
            {
                destinationSeen = true;
                destinationAccepted = xcheckUDPDestMac (value, valueLength);
                failed = ! destinationAccepted;
            }

            continue;
        }

        const auto id = XTaldorMessage::XdetermineTargetID (target, targetLength);

        if (id == KorvelSystemTargetUnknown)
            continue;

        const auto text = textOf (value, valueLength);

        switch (id)
        {
            case KorvelSystemTargetSysMac:
            {
                unsigned char mac[6] = {};

                if (XUtility::XconvertStringToMacAddress (text, mac))
                    candidate = macDeviceID = (unsigned long long) XUtility::XconvertMacAddressToID (mac);

                break;
            }

            case KorvelSystemTargetSysIp:
            {
                unsigned char address[4] = {};

                if (XUtility::XconvertStringToIPAddress (text, address))
                    ipText = text;

                break;
            }

            case KorvelSystemTargetSysCtrlPort:     controlPort = numberOf (text); break;
            case KorvelSystemTargetSysUpdatePort:   updatePort = numberOf (text); break;
            default: break;
        }

        segments.push_back ({ id, text });
    }

    segments.deviceID = candidate;
    segments.ipText = ipText;
    segments.updatePort = (int) updatePort;

    // The reply speaks for the device asked, by its own MAC, and names where to reach it.
    return ! failed && destinationAccepted && candidate != 0 && ipText.isNotEmpty()
        && controlPort > 0 && controlPort <= 65535 && updatePort > 0 && updatePort <= 65535
        && (macDeviceID == expectedDeviceID || (expectedDeviceID == C_anyWanDeviceID && macDeviceID != 0))
        && expectedDeviceID != 0;
}

bool XTaldorService::xhandleDeviceInfoReplyMessage (XTaldorMessage& reply, unsigned long long expectedDeviceID)
{
    XDeviceInfoSegments segments;

    if (! xreadDeviceInfoReply (reply, expectedDeviceID, segments))
        return false;

    XTaldorDeviceID record;

    for (const auto& segment : segments)
        xapplyDeviceInfoSegment (record, segment.first, segment.second, false, expectedDeviceID);

    deviceServiceListeners.XcallUnlessStopped ([&] (XTaldorDeviceServiceListener& listener)
    {
        listener.XDeviceInfoReceived (segments.deviceID, &record, true, false);
    });

    xcheckAndCreateUpdateTCPConnection (segments.deviceID, segments.ipText, segments.updatePort);
    return true;
}

bool XTaldorService::xhandleWanDeviceInfoReplyMessage (XTaldorMessage& reply, unsigned long long expectedDeviceID,
                                                       XTaldorDeviceID* record)
{
    XDeviceInfoSegments segments;

    if (record == nullptr || ! xreadDeviceInfoReply (reply, expectedDeviceID, segments))
        return false;

    // Only a reply of the device asked changes the caller's record; a query under the
    // placeholder ID asks whoever answers at the address, and learns its information without
    // announcing it (the device ID of its MAC is asked for next).
    for (const auto& segment : segments)
        xapplyDeviceInfoSegment (*record, segment.first, segment.second, true, expectedDeviceID);

    if (segments.deviceID != expectedDeviceID)
        return true;

    deviceServiceListeners.XcallUnlessStopped ([&] (XTaldorDeviceServiceListener& listener)
    {
        listener.XDeviceInfoReceived (segments.deviceID, record, true, true);
    });

    xcheckAndCreateUpdateTCPConnection (segments.deviceID, segments.ipText, segments.updatePort);
    return true;
}

void XTaldorService::xapplyDeviceInfoSegment (XTaldorDeviceID& record, KorvelSystemTargetID target, const String& text,
                                              bool wan, unsigned long long expectedDeviceID)
{
    const auto setAddress = [&] (void (XDeviceID::*setter) (const unsigned char*))
    {
        unsigned char address[4] = {};

        if (XUtility::XconvertStringToIPAddress (text, address))
            (record.*setter) (address);
    };

    const auto setMac = [&] (auto setter)
    {
        unsigned char mac[6] = {};

        if (XUtility::XconvertStringToMacAddress (text, mac))
            setter (mac);
    };

    const bool flag = text == "1";
    const auto number = numberOf (text);

    if (target >= KorvelSystemTargetDevCardID1 && target <= KorvelSystemTargetDevCardID24)
    {
        record.XsetCardType ((unsigned int) (target - KorvelSystemTargetDevCardID1), (KorvelTaldorDeviceIOBoardType) number);
        return;
    }

    if (target >= KorvelSystemTargetDevCardVersion1 && target <= KorvelSystemTargetDevCardVersion24)
    {
        record.XsetCardVersion ((unsigned int) (target - KorvelSystemTargetDevCardVersion1), text);
        return;
    }

    switch (target)
    {
        case KorvelSystemTargetSysMac:
            setMac ([&] (const unsigned char* mac)
            {
                record.XsetDeviceMac (mac);
                record.XsetDeviceID (wan ? expectedDeviceID : (unsigned long long) XUtility::XconvertMacAddressToID (mac));
            });
            break;

        case KorvelSystemTargetSysIp:           setAddress (&XDeviceID::XsetDeviceIP); break;
        case KorvelSystemTargetSysGateway:      setAddress (&XDeviceID::XsetDeviceGateway); break;
        case KorvelSystemTargetSysSubnet:       setAddress (&XDeviceID::XsetDeviceSubnetMask); break;
        case KorvelSystemTargetSysDhcp:         record.XsetDeviceDHCPEnabled (flag); break;
        case KorvelSystemTargetSysDNSIp:
        {
            unsigned char address[4] = {};

            if (XUtility::XconvertStringToIPAddress (text, address))
                record.XsetDeviceDNSIP (address);

            break;
        }
        case KorvelSystemTargetSysTimeZone:     record.XsetDeviceTimeZone (text); break;
        case KorvelSystemTargetSysNTPEnable:    record.XsetDeviceNTPEnabled (flag); break;
        case KorvelSystemTargetDevName:         record.XsetDeviceName (text); break;
        case KorvelSystemTargetDevModel:        record.XsetDeviceModelName (text); break;
        case KorvelSystemTargetSysCtrlPort:     if (number > 0 && number <= 65535) record.XsetControlPort ((unsigned int) number); break;
        case KorvelSystemTargetSysUpdatePort:   if (number > 0 && number <= 65535) record.XsetUpdatePort ((unsigned int) number); break;
        case KorvelSystemTargetSysVersion:      record.XsetDeviceVersion (text); break;
        case KorvelSystemTargetSysDante1Mac:    setMac ([&] (const unsigned char* mac) { record.XsetDeviceDante1Mac (mac); }); break;
        case KorvelSystemTargetSysDante2Mac:    setMac ([&] (const unsigned char* mac) { record.XsetDeviceDante2Mac (mac); }); break;
        case KorvelSystemTargetDevPassword:     record.XsetDevicePassword (text); break;
        case KorvelSystemTargetDevCardIDDante:  record.XsetCardDanteType ((KorvelTaldorDeviceIOBoardType) number); break;
        case KorvelSystemTargetDevSerialNumber: record.XsetDeviceSerialNumber (text); break;
        case KorvelSystemTargetDevMainBoardVersion: record.XsetDeviceMainBoardVersion (text); break;
        case KorvelSystemTargetDevSamplingRate: record.XsetDeviceSamplingRate ((KorvelDSPSamplingRate) number); break;
        case KorvelSystemTargetDevPebarRecovery: record.XsetDeviceSupportPebarRecovery (flag); break;
        default: break;
    }
}
