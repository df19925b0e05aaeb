#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClientConnection.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

#include <cstring>

// The command engine: a command word, targets and values made into one message and sent to a
// device on its control connection (with or without waiting for the reply) or as a broadcast
// that the device picks out by its MAC address; and the device commands built on it.
//
// The engine's log lines never carry a value: passwords and PIN codes travel as values.

namespace
{
    // Every exchange with a reply starts with a block of this size; the client grows it.
    constexpr size_t C_replyBlockSize = 1024;

    const String C_on ("1");
    const String C_off ("0");

    const String& onOff (bool on)   { return on ? C_on : C_off; }

    const String& targetOf (KorvelSystemTargetID target)
    {
        return XTaldorMessage::XgetSystemTarget (target);
    }

    // A failure of stopped work (XStopToken) is no fault of the device: told at info level.
    void logError (const String& text)
    {
        XLogger::Xlog (XStopToken::XfailureLevel(), text);
    }

    void logSendError (const char* sender)
    {
        logError (String ("XTaldorService->") + sender + ": Error sending message");
    }

    bool isGiven (const unsigned char* address)
    {
        return address != nullptr && (address[0] | address[1] | address[2] | address[3]) != 0;
    }

    // Adds target/value pairs while both arrays have an entry; false at the first refused add.
    bool addPairs (XTaldorMessage& message, KorvelTaldorCommandID command, const StringArray& targets,
                   const StringArray& values, bool asText)
    {
        const int count = jmin (targets.size(), values.size());

        for (int index = 0; index < count; ++index)
        {
            const auto added = asText ? message.XaddStringSegment (command, targets[index], values[index])
                                      : message.XaddNumericSegment (command, targets[index], values[index]);

            if (added == 0)
                return false;
        }

        return true;
    }
}

//==============================================================================
// The exchanges.
bool XTaldorService::xtcpSendControlCommandAndGetReply (XDeviceID* device, const XTaldorMessage& message,
                                                        MemoryBlock& reply, uint32& replyLength)
{
    // The same exchange as the reads', under the engine's own name in its log lines; only the
    // command word is read there: the callers read the segments they asked for.
    static constexpr const char* operation = "xtcpSendControlCommandAndGetReply";
    replyLength = 0;
    auto* taldor = xgetTransferDevice (device, operation);

    return taldor != nullptr && xexchangeForTransfer (*taldor, operation, message, reply, replyLength);
}

bool XTaldorService::xtcpSendControlCommandNoReply (XDeviceID* device, const XTaldorMessage& message)
{
    const auto* taldor = dynamic_cast<XTaldorDeviceID*> (device);

    if (taldor == nullptr)
    {
        logError ("XTaldorService::xtcpSendControlCommandNoReply: Null device to send to! Operation aborted!");
        return false;
    }

    if (! xisKnownPort ((int) taldor->XgetControlPort(), taldor->XgetDeviceID(), "XTaldorService->xtcpSendControlCommandNoReply"))
        return false;

    uint32 length = 0;
    const auto* frame = message.XgetOutgoingMessageBuffer (length);
    const auto client = xgetControlClient();

    if (client != nullptr && frame != nullptr && length > 0
        && client->XsendMessage (taldor->XgetDeviceID(), taldor->XgetDeviceIPString(), (int) taldor->XgetControlPort(),
                                 false, frame, length))
        return true;

    logError ("XTaldorService->xtcpSendControlCommandNoReply: Error writing TCP message to remote. Checking whether need to retry...");
    return false;
}

bool XTaldorService::xudpSendBroadcastCommandToAllInterfaces (const XTaldorMessage& message)
{
    uint32 length = 0;
    const auto* frame = message.XgetOutgoingMessageBuffer (length);
    auto* settings = XSystemSetting::XgetInstance();

    if (frame == nullptr || length == 0 || settings == nullptr)
    {
        logError ("XTaldorService::xudpSendBroadcastCommandToAllInterfaces: empty message. Abort!");
        return false;
    }

    const auto client = xgetUDPClient();

    if (client == nullptr)
    {
        logError ("XTaldorService::xudpSendBroadcastCommandToAllInterfaces: UDP client not available. Abort!");
        return false;
    }

    auto* data = const_cast<unsigned char*> (frame);
    const StringArray interfaces (settings->hostIPList.XgetCopy());

    if (interfaces.isEmpty())
    {
        String broadcast (C_broadcastAddress);

        if (client->XsendMessage (broadcast, C_settings.discoveryPort, data, length))
            return true;

        logError ("XTaldorService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to generic interface");
        return false;
    }

    // One interface that works is enough for the device to hear it; a send that went out
    // through none is a failure.
    bool anySent = false;

    for (const auto& interfaceAddress : interfaces)
    {
        if (client->XsendMessageToInterface (C_broadcastAddress, interfaceAddress, C_settings.discoveryPort, data, length))
            anySent = true;
        else
            logError ("XTaldorService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to interface :"
                      + interfaceAddress);
    }

    return anySent;
}

bool XTaldorService::xudpSendBroadcastCommandToSpecificInterfaces (XDeviceID*, const String& interfaceAddress,
                                                                   const XTaldorMessage& message)
{
    uint32 length = 0;
    const auto* frame = message.XgetOutgoingMessageBuffer (length);
    auto* settings = XSystemSetting::XgetInstance();

    if (frame == nullptr || length == 0 || settings == nullptr)
    {
        logError ("XTaldorService::xudpSendBroadcastCommandToSpecificInterfaces: empty message. Abort!");
        return false;
    }

    const auto client = xgetUDPClient();
    const String localInterface (settings->hostIPList.XgetCopy().contains (interfaceAddress)
                                     ? interfaceAddress : XUDPClientConnection::C_emptyInterfaceIP);

    if (client != nullptr
        && client->XsendMessageToInterface (C_broadcastAddress, localInterface, C_settings.discoveryPort,
                                            const_cast<unsigned char*> (frame), length))
        return true;

    logError ("XTaldorService::xudpSendBroadcastCommandToSpecificInterfaces: *** Error writing UDP message to interface :"
              + interfaceAddress);
    return false;
}

//==============================================================================
// The senders.
namespace
{
    enum class XWay { reply, noReply };
}

// A message of the kind, built by the caller's function (false: refused), sent with or without
// the reply; the sender's name goes into its error line.
template <typename MessageType, typename Build>
static bool xsendBuiltMessage (XTaldorService& service, XDeviceID* device, KorvelTaldorCommandID command, XWay way,
                               const char* sender, Build&& build)
{
    MessageType message;

    if (! message.XinitializeMessage (command) || ! build (message))
    {
        logSendError (sender);
        return false;
    }

    MemoryBlock reply (C_replyBlockSize);
    uint32 replyLength = 0;
    const bool sent = way == XWay::reply ? service.xtcpSendControlCommandAndGetReply (device, message, reply, replyLength)
                                         : service.xtcpSendControlCommandNoReply (device, message);

    if (! sent)
        logSendError (sender);

    return sent;
}

template <typename MessageType>
static bool xsendTextSegment (XTaldorService& service, XDeviceID* device, KorvelTaldorCommandID command, XWay way,
                              const char* sender, const String& target, const String& value)
{
    const bool asText = MessageType().XgetMessageType() == KorvelTaldorMessageString;

    return xsendBuiltMessage<MessageType> (service, device, command, way, sender, [&] (XTaldorMessage& message)
    {
        return (asText ? message.XaddStringSegment (command, target, value)
                       : message.XaddNumericSegment (command, target, value)) != 0;
    });
}

static bool xsendBinarySegment (XTaldorService& service, XDeviceID* device, KorvelTaldorCommandID command, XWay way,
                                const char* sender, const String& target, const void* bytes, int length)
{
    return xsendBuiltMessage<XTaldorBinaryMessage> (service, device, command, way, sender, [&] (XTaldorMessage& message)
    {
        return length >= 0 && message.XaddBinarySegment (command, target, bytes, (uint32) length) != 0;
    });
}

template <typename MessageType>
static bool xsendPairs (XTaldorService& service, XDeviceID* device, KorvelTaldorCommandID command, const char* sender,
                        const StringArray& targets, const StringArray& values)
{
    const bool asText = MessageType().XgetMessageType() == KorvelTaldorMessageString;

    return xsendBuiltMessage<MessageType> (service, device, command, XWay::reply, sender, [&] (XTaldorMessage& message)
    {
        return addPairs (message, command, targets, values, asText);
    });
}

bool XTaldorService::XsendTCPCommand (XDeviceID* device, KorvelTaldorCommandID command, const String& target,
                                      const String& value)
{
    return xsendTextSegment<XTaldorNumericMessage> (*this, device, command, XWay::reply, "XsendTCPCommand", target, value);
}

bool XTaldorService::XsendTCPCommandNoReply (XDeviceID* device, KorvelTaldorCommandID command, const String& target,
                                             const String& value)
{
    return xsendTextSegment<XTaldorNumericMessage> (*this, device, command, XWay::noReply, "XsendTCPCommandNoReply",
                                                    target, value);
}

bool XTaldorService::XsendTCPStringCommand (XDeviceID* device, KorvelTaldorCommandID command, const String& target,
                                            const String& value)
{
    return xsendTextSegment<XTaldorStringMessage> (*this, device, command, XWay::reply, "XsendTCPStringCommand", target, value);
}

bool XTaldorService::XsendTCPStringCommandNoReply (XDeviceID* device, KorvelTaldorCommandID command, const String& target,
                                                   const String& value)
{
    return xsendTextSegment<XTaldorStringMessage> (*this, device, command, XWay::noReply, "XsendTCPStringCommandNoReply",
                                                   target, value);
}

bool XTaldorService::XsendTCPBinaryCommand (XDeviceID* device, KorvelTaldorCommandID command, const String& target,
                                            const void* bytes, int length)
{
    return xsendBinarySegment (*this, device, command, XWay::reply, "XsendTCPBinaryCommand", target, bytes, length);
}

bool XTaldorService::XsendTCPBinaryCommandNoReply (XDeviceID* device, KorvelTaldorCommandID command, const String& target,
                                                   const void* bytes, int length)
{
    return xsendBinarySegment (*this, device, command, XWay::noReply, "XsendTCPBinaryCommandNoReply", target, bytes, length);
}

bool XTaldorService::XsendTCPMultiSegmentCommand (XDeviceID* device, KorvelTaldorCommandID command,
                                                  const StringArray& targets, const StringArray& values)
{
    return xsendPairs<XTaldorNumericMessage> (*this, device, command, "XsendTCPMultiSegmentCommand", targets, values);
}

bool XTaldorService::XsendTCPMultiSegmentStringCommand (XDeviceID* device, KorvelTaldorCommandID command,
                                                        const StringArray& targets, const StringArray& values)
{
    return xsendPairs<XTaldorStringMessage> (*this, device, command, "XsendTCPMultiSegmentStringCommand", targets, values);
}

bool XTaldorService::XsendSimpleTCPCommand (XDeviceID* device, KorvelTaldorCommandID command)
{
    return xsendPairs<XTaldorNumericMessage> (*this, device, command, "XsendSimpleTCPCommand", {}, {});
}

bool XTaldorService::XsendSimpleTCPStringCommand (XDeviceID* device, KorvelTaldorCommandID command)
{
    return xsendPairs<XTaldorStringMessage> (*this, device, command, "XsendSimpleTCPStringCommand", {}, {});
}

//==============================================================================
// The device commands.
bool XTaldorService::XsendDeviceFrontPanelFlashRequest (XDeviceID* device, bool on)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetDevFlash), onOff (on));
}

bool XTaldorService::XsendDeviceMuteRequest (XDeviceID* device, bool mute)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetDevMute), onOff (mute));
}

bool XTaldorService::XsendDeviceSchedulerEnableRequest (XDeviceID* device, bool enable)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetDevSchedulerEnable), onOff (enable));
}

bool XTaldorService::XsendDeviceControllerEnableRequest (XDeviceID* device, bool enable)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetDevControllerEnable), onOff (enable));
}

bool XTaldorService::XsendDeviceSamplingRateSetRequest (XDeviceID* device, KorvelDSPSamplingRate rate)
{
    // The device restarts its DSP on a new rate and answers late or not at all.
    return XsendTCPCommandNoReply (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetDevSamplingRate),
                                   String ((int) rate));
}

bool XTaldorService::XsendDevicePresetRecall (XDeviceID* device, uint32 presetNumber)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetDevCurrentPreset),
                            String (presetNumber));
}

bool XTaldorService::XsendDevicePowerOnPresetRequest (XDeviceID* device, uint16 presetNumber)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetDevPowerOnPreset),
                            String ((int) presetNumber));
}

bool XTaldorService::XremoveDevicePreset (XDeviceID* device, const Array<uint16>& presetIndexes)
{
    // Index i is the preset whose image is "/Dev/Preset/" followed by i + 1.
    StringArray targets, values;

    for (const auto index : presetIndexes)
    {
        targets.add (targetOf (KorvelSystemTargetDevPresetDelete));
        values.add (String ((int) index));
    }

    return xsendPairs<XTaldorNumericMessage> (*this, device, KorvelTaldorCommandSet, "XremoveDevicePreset", targets, values);
}

bool XTaldorService::XsendDeviceNameChangeRequest (XDeviceID* device, const String& name)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetDevName), name);
}

bool XTaldorService::XsendDevicePasswordChangeRequest (XDeviceID* device, const String& password)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetDevPassword), password);
}

bool XTaldorService::XsetDeviceConfigInfo (XDeviceID* device, const String& projectID, const String& netlistHash,
                                           uint32 netlistSize, const String& schematicHash, uint32 schematicSize)
{
    const StringArray targets { targetOf (KorvelSystemTargetDevProjectID), targetOf (KorvelSystemTargetDevNetlistHash),
                                targetOf (KorvelSystemTargetDevNetlistSize), targetOf (KorvelSystemTargetDevSchematicHash),
                                targetOf (KorvelSystemTargetDevSchematicSize) };
    const StringArray values { projectID, netlistHash, String (netlistSize), schematicHash, String (schematicSize) };

    return XsendTCPMultiSegmentStringCommand (device, KorvelTaldorCommandSetStr, targets, values);
}

bool XTaldorService::XsendDeviceInitializedRequest (XDeviceID* device)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandRun, targetOf (KorvelSystemTargetDevInitialize), C_on);
}

bool XTaldorService::XsendDeviceClearUserDataRequest (XDeviceID* device)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandRun, targetOf (KorvelSystemTargetDevClearData), C_on);
}

bool XTaldorService::XsendDeviceNetlistInitRequest (XDeviceID* device)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandRun, targetOf (KorvelSystemTargetDevNetlistInit), C_on);
}

bool XTaldorService::XsendDeviceNetlistRunRequest (XDeviceID* device)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandRun, targetOf (KorvelSystemTargetDevNetlistRun), C_on);
}

bool XTaldorService::XsendDeviceFirmwareUpgradeSetRequest (XDeviceID* device, KorvelTaldorFWUpgradeType kind)
{
    if ((int) kind < 0 || (int) kind > (int) KorvelTaldorFWUpgradeRecoveryMode)
    {
        logError ("XTaldorService->XsendDeviceFirmwareUpgradeSetRequest: Error invalid Taldor FW upgrade type");
        return false;
    }

    return XsendTCPStringCommandNoReply (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetDevFirmwareRun),
                                         String ((int) kind));
}

bool XTaldorService::XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device)
{
    // The package uploaded before; the device reboots into it and does not answer.
    return XsendTCPStringCommandNoReply (device, KorvelTaldorCommandRun, targetOf (KorvelSystemTargetDevFirmwareRun),
                                         "/root/tmp/Firmware.zip");
}

bool XTaldorService::XloadDeviceRTClock (XDeviceID* device, const String& clock)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetSysClock), clock);
}

bool XTaldorService::XloadDeviceTimeZone (XDeviceID* device, const String& timeZone)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetSysTimeZone), timeZone);
}

bool XTaldorService::XloadDeviceNTPEnable (XDeviceID* device, bool enable)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetSysNTPEnable), onOff (enable));
}

bool XTaldorService::XloadDeviceDNSIp (XDeviceID* device, const unsigned char* address)
{
    if (address == nullptr)
    {
        logSendError ("XloadDeviceDNSIp");
        return false;
    }

    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetSysDNSIp),
                                  XUtility::XconvertIpAddressToString (address));
}

bool XTaldorService::XsendDeviceRemoteResetRequest (XDeviceID* device, bool overTCP, bool overUDP)
{
    bool result = false;

    if (overTCP)
        result = XsendSimpleTCPStringCommand (device, KorvelTaldorCommandReset);

    if (! result && overUDP)
    {
        if (device == nullptr)
        {
            logError ("XTaldorService::XsendDeviceRemoteResetRequest: Null device to send to! Operation aborted!");
            return false;
        }

        XTaldorStringMessage message;
        message.XinitializeMessage (KorvelTaldorCommandReset);
        message.XaddStringSystemSegment (KorvelTaldorCommandReset, KorvelSystemTargetIntSrcMac, xgetOwnMacText());
        message.XaddStringSystemSegment (KorvelTaldorCommandReset, KorvelSystemTargetIntDestMac,
                                         XUtility::XconvertMacAddressToString (device->XgetDeviceMac()));
        result = xudpSendBroadcastCommandToAllInterfaces (message);
    }

    return result;
}

bool XTaldorService::XsendDeviceEthernetSetupRequest (XDeviceID* device, const unsigned char* ip, const unsigned char* gateway,
                                                      const unsigned char* mask, unsigned char dhcp, const unsigned char* dns,
                                                      const unsigned char* dante1Ip, const unsigned char* dante1Gateway,
                                                      const unsigned char* dante1Mask, unsigned char dante1Dhcp,
                                                      const unsigned char* dante2Ip, const unsigned char* dante2Gateway,
                                                      const unsigned char* dante2Mask, unsigned char dante2Dhcp)
{
    if (device == nullptr || ip == nullptr || gateway == nullptr || mask == nullptr || dns == nullptr)
    {
        logError ("XTaldorService::XsendDeviceEthernetSetupRequest: Null device or address! Operation aborted!");
        return false;
    }

    // The protocol has no form for the Dante ports' settings: say so rather than drop them
    // silently.
    if (isGiven (dante1Ip) || isGiven (dante1Gateway) || isGiven (dante1Mask) || dante1Dhcp != 0
        || isGiven (dante2Ip) || isGiven (dante2Gateway) || isGiven (dante2Mask) || dante2Dhcp != 0)
        XLogger::Xlog (XLogLevelWarning, "XTaldorService::XsendDeviceEthernetSetupRequest: Dante port settings not applied: "
                                         "the device takes no Dante settings over this protocol");

    unsigned char image[17];
    std::memcpy (image, ip, 4);
    std::memcpy (image + 4, gateway, 4);
    std::memcpy (image + 8, mask, 4);
    image[12] = dhcp;
    std::memcpy (image + 13, dns, 4);

    if (XsendTCPBinaryCommand (device, KorvelTaldorCommandUpload, targetOf (KorvelSystemTargetSysNetworkConfig), image,
                               (int) sizeof (image)))
        return true;

    // A device whose address does not suit this network is reached by its MAC address.
    const auto command = KorvelTaldorCommandSetEthernet;
    XTaldorStringMessage message;
    message.XinitializeMessage (command);
    message.XaddStringSystemSegment (command, KorvelSystemTargetIntSrcMac, xgetOwnMacText());
    message.XaddStringSystemSegment (command, KorvelSystemTargetIntDestMac,
                                     XUtility::XconvertMacAddressToString (device->XgetDeviceMac()));
    message.XaddStringSystemSegment (command, KorvelSystemTargetSysIp, XUtility::XconvertIpAddressToString (ip));
    message.XaddStringSystemSegment (command, KorvelSystemTargetSysGateway, XUtility::XconvertIpAddressToString (gateway));
    message.XaddStringSystemSegment (command, KorvelSystemTargetSysSubnet, XUtility::XconvertIpAddressToString (mask));
    message.XaddStringSystemSegment (command, KorvelSystemTargetSysDhcp, onOff (dhcp != 0));
    message.XaddStringSystemSegment (command, KorvelSystemTargetSysDNSIp, XUtility::XconvertIpAddressToString (dns));

    return xudpSendBroadcastCommandToAllInterfaces (message);
}

bool XTaldorService::XsendDeviceBTEnable (XDeviceID* device, bool on)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUBTEnable), onOff (on));
}

bool XTaldorService::XsendDeviceBTBroadcastName (XDeviceID* device, const String& name)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetCPUBTBroadcastName), name);
}

bool XTaldorService::XsendDeviceBTPairing (XDeviceID* device, bool on)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUBTPairing), onOff (on));
}

bool XTaldorService::XsendDeviceBTConnectionMode (XDeviceID* device, KorvelBluetoothConnectMode mode)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUBTConnectionMode),
                            String ((int) mode));
}

bool XTaldorService::XsendDeviceBTLEDEnable (XDeviceID* device, bool on)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUBTLED), onOff (on));
}

bool XTaldorService::XsendDeviceBTSupportedProfile (XDeviceID* device, KorvelBluetoothProfile profile)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUBTSupportedProfile),
                            String ((int) profile));
}

bool XTaldorService::XsendDeviceBTPINEnable (XDeviceID* device, bool on)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUBTPIN), onOff (on));
}

bool XTaldorService::XsendDeviceBTPINCode (XDeviceID* device, const String& pin)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetCPUBTPinCode), pin);
}

bool XTaldorService::XsendDeviceBTClearPairing (XDeviceID* device)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUBTClearPairing), C_on);
}

bool XTaldorService::XsendDeviceBTDisconnect (XDeviceID* device)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUBTDisconnect), C_on);
}

bool XTaldorService::XsendDeviceBTConfigApply (XDeviceID* device)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUBTConfigApply), C_on);
}

bool XTaldorService::XsendDeviceUSBEnable (XDeviceID* device, bool on)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUUSBEnable), onOff (on));
}

bool XTaldorService::XsendDeviceUSBName (XDeviceID* device, const String& name)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetCPUUSBName), name);
}

bool XTaldorService::XsendDeviceUSBConnectionType (XDeviceID* device, KorvelUSBConnectionType type)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUUSBID), String ((int) type));
}

bool XTaldorService::XsendDeviceUSBConfigApply (XDeviceID* device)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUUSBConfigApply), C_on);
}

bool XTaldorService::XsendDeviceAmpMicName (XDeviceID* device, const String& name)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetCPUDELFAAMPMicName), name);
}

bool XTaldorService::XsendDeviceAmpCh1Name (XDeviceID* device, const String& name)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetCPUDELFAAMPCh1Name), name);
}

bool XTaldorService::XsendDeviceAmpCh2Name (XDeviceID* device, const String& name)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetCPUDELFAAMPCh2Name), name);
}

bool XTaldorService::XsendDeviceAmpCh3Name (XDeviceID* device, const String& name)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetCPUDELFAAMPCh3Name), name);
}

bool XTaldorService::XsendDeviceAmpCh4Name (XDeviceID* device, const String& name)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, targetOf (KorvelSystemTargetCPUDELFAAMPCh4Name), name);
}

bool XTaldorService::XsendDeviceAmpCh1Test (XDeviceID* device, int value)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUDELFAAMPCh1Test), String (value));
}

bool XTaldorService::XsendDeviceAmpCh2Test (XDeviceID* device, int value)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUDELFAAMPCh2Test), String (value));
}

bool XTaldorService::XsendDeviceAmpCh3Test (XDeviceID* device, int value)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUDELFAAMPCh3Test), String (value));
}

bool XTaldorService::XsendDeviceAmpCh4Test (XDeviceID* device, int value)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUDELFAAMPCh4Test), String (value));
}

bool XTaldorService::XsendDeviceAmpTestTone (XDeviceID* device, int value)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUDELFAAMPTestTone), String (value));
}

bool XTaldorService::XsendDeviceAmpTestVolume (XDeviceID* device, int value)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUDELFAAMPTestVol), String (value));
}

bool XTaldorService::XsendDeviceAmpStartTest (XDeviceID* device, int value)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, targetOf (KorvelSystemTargetCPUDELFAAMPStartTest), String (value));
}

bool XTaldorService::XperformTcpTest (XDeviceID* device)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandRun, targetOf (KorvelSystemTargetIntTcpTest), C_on);
}

// The UDP test broadcast, through every interface or through one.
static bool xsendUdpTest (XTaldorService& service, XDeviceID* device, const String* interfaceAddress)
{
    if (device == nullptr)
    {
        logError (interfaceAddress == nullptr
                      ? "XTaldorService::XperformUdpTest: Null device to send to! Operation aborted!"
                      : "XTaldorService::XperformUdpTestOnInterface: Null device to send to! Operation aborted!");
        return false;
    }

    const auto command = KorvelTaldorCommandRun;
    XTaldorStringMessage message;
    message.XinitializeMessage (command);
    message.XaddStringSystemSegment (command, KorvelSystemTargetIntSrcMac, service.xgetOwnMacText());
    message.XaddStringSystemSegment (command, KorvelSystemTargetIntDestMac,
                                     XUtility::XconvertMacAddressToString (device->XgetDeviceMac()));
    message.XaddStringSystemSegment (command, KorvelSystemTargetIntUdpTest, C_on);

    // A test that never left cannot be answered: the caller hears so rather than wait for an
    // answer that will not come.
    return interfaceAddress == nullptr ? service.xudpSendBroadcastCommandToAllInterfaces (message)
                                       : service.xudpSendBroadcastCommandToSpecificInterfaces (device, *interfaceAddress, message);
}

bool XTaldorService::XperformUdpTest (XDeviceID* device)
{
    return xsendUdpTest (*this, device, nullptr);
}

bool XTaldorService::XperformUdpTestOnInterface (XDeviceID* device, const String& interfaceAddress)
{
    return xsendUdpTest (*this, device, &interfaceAddress);
}
