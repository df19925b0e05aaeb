#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDSPMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonInfoMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonSettingMessage.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XUtility.h"

// The device commands other than the segmented transfers: each builds its request and reply
// messages, hands them to the request engine and reads the answer. Caller outputs are written
// only after the exchange succeeded.

namespace
{
    // Every message of a command has its own buffer of the kind's frame size.
    bool xprepare (XCabrelonMessage& message)
    {
        return message.XinitializeMessage (nullptr, nullptr, 0);
    }

    template <typename... Messages>
    bool xprepare (XCabrelonMessage& first, Messages&... rest)
    {
        return xprepare (first) && xprepare (rest...);
    }

    // Nothing to put into a request, or nothing to read from a reply.
    const auto C_nothing = [] (auto&) {};

    String xformatCommand (unsigned short command)
    {
        return String::formatted ("0x%4x", (unsigned int) command);
    }

    // The frame bytes of a command string: "%02x " per byte, the last one followed by its blank too.
    String xformatFrame (XCabrelonMessage& message)
    {
        unsigned short length = 0;
        const auto* bytes = message.XgetMessageBufferAndMessageLength (&length);

        if (bytes == nullptr || length == 0)
            return {};

        return XUtility::XformatHexStringData (bytes, length) + " ";
    }
}

//==============================================================================
bool XCabrelonService::xrefuse (const char* errorLine)
{
    XLogger::Xlog (XLogLevelError, errorLine);
    return false;
}

bool XCabrelonService::xtcpExchangeOrLog (XDeviceID* device, XCabrelonMessage& request, XCabrelonMessage& reply,
                                          const char* errorLine)
{
    if (device != nullptr && xgetTCPClient() != nullptr && xtcpSendCommandAndGetReply (device, &request, &reply))
        return true;

    // A request of stopped work that ends unanswered is no fault of the device: info level then.
    XLogger::Xlog (XStopToken::XfailureLevel(), errorLine);
    return false;
}

bool XCabrelonService::xtcpSendCPURequest (XDeviceID* device, XCabrelonCPUCommand command, unsigned short presetNumber,
                                           const char* errorLine)
{
    return xtcpSendSetting<XCabrelonCPUCommandMessage> (device, command, errorLine,
        [presetNumber] (XCabrelonCPUCommandMessage& request) { request.XloadPresetNumber (presetNumber); });
}

//==============================================================================
// DSP values.
bool XCabrelonService::XsendDSPReadCommand (XDeviceID* device, XDSPKorvelParameterID* address, int* value)
{
    static const char* const errorLine = "XCabrelonService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!";
    XCabrelonDSPReadMessage request;
    XCabrelonDSPWriteMessage reply;

    if (address == nullptr || value == nullptr || ! xprepare (request, reply))
        return xrefuse (errorLine);

    request.XloadDSPParameter (address);

    if (! xtcpExchangeOrLog (device, request, reply, errorLine))
        return false;

    if (! reply.XreadDSPParameter (address, value))
        return xrefuse (errorLine);

    const auto deviceID = device->XgetDeviceID();
    const int received = *value;
    dspServiceListeners.XcallUnlessStopped ([&] (XCabrelonDSPServiceListener& listener)
    {
        listener.XDSPCabrelonDataUpdated (deviceID, address, received);
    });
    return true;
}

bool XCabrelonService::XsendDSPWriteCommand (XDeviceID* device, XDSPKorvelParameterID* address, int value)
{
    static const char* const errorLine = "XCabrelonService->XsendDSPWriteCommand: Error sending DSP write command. Send Aborted!";
    XCabrelonDSPWriteMessage request;
    XCabrelonDSPMessage reply;

    if (address == nullptr || ! xprepare (request, reply))
        return xrefuse (errorLine);

    request.XloadDSPParameter (address, value);
    return xtcpExchangeOrLog (device, request, reply, errorLine);
}

bool XCabrelonService::XsendDeviceDSPMultiReadRequest (XDeviceID* device, Array<XDSPParameterID*>& addresses)
{
    // The single read's text, as the callers' logs have always shown it.
    static const char* const errorLine = "XCabrelonService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!";

    if (addresses.isEmpty())
        return false;

    XCabrelonDSPMultiReadMessage request;
    XCabrelonDSPMultiWriteMessage reply;

    if (! xprepare (request, reply))
        return xrefuse (errorLine);

    constexpr int chunkSize = XCabrelonDSPMultiPayloadBase::C_maxParameters;

    for (int first = 0; first < addresses.size(); first += chunkSize)
    {
        // Entries of other address kinds are skipped but still count towards the chunk.
        unsigned short count = 0;

        for (int index = first; index < jmin (first + chunkSize, addresses.size()); ++index)
            if (auto* korvel = dynamic_cast<XDSPKorvelParameterID*> (addresses.getUnchecked (index)))
                request.XloadDSPParameter (count++, korvel);

        request.XloadNumberOfParameters (count);

        // The reply buffer becomes exactly the expected reply: sized by the count, which the new
        // buffer then holds too.
        reply.XloadNumberOfParameters (count);
        const bool sized = reply.XregenerateMessageBufferFromMessageLength();
        reply.XloadNumberOfParameters (count);

        if (! sized || ! xtcpExchangeOrLog (device, request, reply, errorLine))
            return false;

        // A value asked for is delivered without asking the listeners' interest first.
        XDSPKorvelParameterID address;
        xdeliverDSPEntries (device->XgetDeviceID(), reply, address);
    }

    return true;
}

void XCabrelonService::XobtainDSPWriteCommandString (XDeviceID* device, XDSPKorvelParameterID* address, int value,
                                                     String& text)
{
    text = {};
    XCabrelonDSPWriteMessage message;

    if (device == nullptr || address == nullptr || ! xprepare (message))
        return;

    message.XloadDSPParameter (address, value);

    if (xaddressMessage (device, &message, XCabrelonPortTypeTCP))
        text = xformatFrame (message);
}

void XCabrelonService::XobtainDSPReadCommandString (XDeviceID* device, XDSPKorvelParameterID* address, String& text)
{
    text = {};
    XCabrelonDSPReadMessage message;

    if (device == nullptr || address == nullptr || ! xprepare (message))
        return;

    message.XloadDSPParameter (address);

    if (xaddressMessage (device, &message, XCabrelonPortTypeTCP))
        text = xformatFrame (message);
}

//==============================================================================
// Tests.
bool XCabrelonService::XperformTcpTest (XDeviceID* device)
{
    XCabrelonCPUCommandMessage request, reply;

    if (! xprepare (request, reply))
        return false;

    request.XloadCommand (CPU_TCP_TEST, 0, 0);
    return xtcpSendCommandAndGetReply (device, &request, &reply);
}

bool XCabrelonService::XperformUdpTest (XDeviceID* device)
{
    String noInterface;
    return xperformUdpTest (device, false, noInterface);
}

bool XCabrelonService::XperformUdpTestOnInterface (XDeviceID* device, String& interface)
{
    return xperformUdpTest (device, true, interface);
}

bool XCabrelonService::xperformUdpTest (XDeviceID* device, bool oneInterface, String& interface)
{
    XCabrelonCPUCommandMessage request;

    if (xgetUDPClient() == nullptr || ! xprepare (request))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->XperformUdpTest: UDP Client not available. Send Aborted!");
        return false;
    }

    request.XloadCommand (CPU_UDP_TEST, 0, 0);
    const bool sent = oneInterface ? xudpSendCommandToSpecificInterfaces (device, interface, &request)
                                   : xudpSendCommandToAllInterfaces (device, &request);

    // The device's answer comes back by UDP; what this call can tell is whether the test went out.
    if (! sent)
        XLogger::Xlog (XLogLevelError, "XCabrelonService->XperformUdpTest: Error writing UDP message to remote");

    return sent;
}

//==============================================================================
// The exchange of a request kind and a reply kind: the request carries the command and what fill
// puts in; read takes the reply's fields only after the exchange succeeded.
template <typename Request, typename Reply, typename Fill, typename Read>
bool XCabrelonService::xtcpExchange (XDeviceID* device, XCabrelonCPUCommand command, const char* errorLine, Fill&& fill,
                                     Read&& read)
{
    Request request;
    Reply reply;

    if (! xprepare (request, reply))
        return xrefuse (errorLine);

    request.XloadCommand (command, 0, 0);
    fill (request);

    if (! xtcpExchangeOrLog (device, request, reply, errorLine))
        return false;

    read (reply);
    return true;
}

//==============================================================================
// Information reads.
bool XCabrelonService::XsendNetlistInfoRequest (XDeviceID* device, unsigned int* size, String& hash)
{
    static const char* const errorLine = "XCabrelonService->XsendNetlistInfoRequest: Error sending Netlist Info Request to device!";

    return size == nullptr ? xrefuse (errorLine)
         : xtcpExchange<XCabrelonCPUCommandMessage, XCabrelonCPUNetlistInfoMessage> (device, CPU_NETLIST_INFO_READ, errorLine,
               C_nothing, [&] (XCabrelonCPUNetlistInfoMessage& reply) { reply.XreadNetlistInfo (size, hash); });
}

bool XCabrelonService::XsendSchematicInfoRequest (XDeviceID* device, unsigned int* size, String& hash)
{
    static const char* const errorLine = "XCabrelonService->XsendSchematicInfoRequest: Error sending Schematic Info Request to device!";

    return size == nullptr ? xrefuse (errorLine)
         : xtcpExchange<XCabrelonCPUCommandMessage, XCabrelonCPUSchematicInfoMessage> (device, CPU_SCHEMATIC_INFO_READ, errorLine,
               C_nothing, [&] (XCabrelonCPUSchematicInfoMessage& reply) { reply.XreadSchematicInfo (size, hash); });
}

bool XCabrelonService::XsendPresetInfoRequest (XDeviceID* device, unsigned char* presence, String* texts, String* hashes)
{
    static const char* const errorLine = "XCabrelonService->XsendPresetInfoRequest: Error sending Preset Info Request to device!";
    XCabrelonCPUPresetInfoMultiRequestMessage request;
    XCabrelonCPUPresetInfoMultiResponseMessage reply;

    if (presence == nullptr || texts == nullptr || hashes == nullptr || ! xprepare (request, reply))
        return xrefuse (errorLine);

    reply.XloadCommand (static_cast<XCabrelonCPUCommand> (XCabrelonCPUMessage::XgetReplyCommand (CPU_PRESET_INFO)), 0, 0);
    constexpr auto records = (unsigned short) XCabrelonCPUPresetInfoMultiResponseMessage::C_records;

    // Ten presets per exchange; those of the exchanges before a failing one are kept.
    for (unsigned short first = 0; first < XCabrelonCPUPresetInfoMultiResponseMessage::C_presetCount;
         first = (unsigned short) (first + records))
    {
        request.XloadMultiCommand (CPU_PRESET_INFO, first);

        if (! xtcpExchangeOrLog (device, request, reply, errorLine))
            return false;

        reply.XreadPresetInfo (first, presence, texts, hashes);
    }

    return true;
}

bool XCabrelonService::XreadFileInfoFromDevice (XDeviceID* device, String& path, String& hash, unsigned int* size)
{
    static const char* const errorLine = "XCabrelonService->XreadFileInfoFromDevice: Error sending File Info Request to device!";

    return size == nullptr ? xrefuse (errorLine)
         : xtcpExchange<XCabrelonCPUFileInfoReadMessage, XCabrelonCPUFileInfoMessage> (device, CPU_FILE_INFO_READ, errorLine,
               [&] (XCabrelonCPUFileInfoReadMessage& request) { request.XloadFilename (path); },
               [&] (XCabrelonCPUFileInfoMessage& reply) { reply.XreadFileInfo (size, hash); });
}

bool XCabrelonService::XreadDeviceRTClock (XDeviceID* device, String& clock)
{
    return xtcpExchange<XCabrelonCPUCommandMessage, XCabrelonCPURTCMessage> (device, CPU_RTC_READ,
        "XCabrelonService->XreadDeviceRTClock: Error sending read RTC Request to device!",
        C_nothing, [&] (XCabrelonCPURTCMessage& reply) { reply.XreadRTCString (clock); });
}

bool XCabrelonService::XreadDevicePirlacInfo (XDeviceID* device, unsigned char* dnsAddress, String& timeZone,
                                              bool* ntpEnabled, String& first, String& second, String& third,
                                              String& fourth, String& fifth, String& sixth)
{
    static const char* const errorLine = "XCabrelonService->XreadDevicePirlacInfo: Error sending read Pirlac Request to device!";

    return dnsAddress == nullptr || ntpEnabled == nullptr ? xrefuse (errorLine)
         : xtcpExchange<XCabrelonCPUCommandMessage, XCabrelonCPUDevicePirlacInfoMessage> (device, CPU_PIRLAC_INFO_READ, errorLine,
               C_nothing, [&] (XCabrelonCPUDevicePirlacInfoMessage& reply)
               {
                   reply.XreadDNSIp (dnsAddress);
                   reply.XreadTimeZone (ntpEnabled, timeZone);
                   reply.XreadEmailSetting (first, second, third, fourth, fifth, sixth);
               });
}

//==============================================================================
// Settings writes: the request carries the setting, the reply is a plain CPU frame.
template <typename Request, typename Fill>
bool XCabrelonService::xtcpSendSetting (XDeviceID* device, XCabrelonCPUCommand command, const char* errorLine, Fill&& fill)
{
    return xtcpExchange<Request, XCabrelonCPUCommandMessage> (device, command, errorLine, std::forward<Fill> (fill), C_nothing);
}

bool XCabrelonService::XloadNetlistInfoToDevice (XDeviceID* device, unsigned int size, const String& hash)
{
    return xtcpSendSetting<XCabrelonCPUNetlistInfoMessage> (device, CPU_NETLIST_INFO_LOAD,
        "XCabrelonService->XloadNetlistInfoToDevice: Error sending Netlist Info Load Request to device!",
        [&] (XCabrelonCPUNetlistInfoMessage& request) { request.XloadNetlistInfo (size, hash); });
}

bool XCabrelonService::XloadSchematicInfoToDevice (XDeviceID* device, unsigned int size, const String& hash)
{
    return xtcpSendSetting<XCabrelonCPUSchematicInfoMessage> (device, CPU_SCHEMATIC_INFO_LOAD,
        "XCabrelonService->XloadSchematicInfoToDevice: Error sending Schematic Info Load Request to device!",
        [&] (XCabrelonCPUSchematicInfoMessage& request) { request.XloadSchematicInfo (size, hash); });
}

bool XCabrelonService::XloadPresetMaskToDevice (XDeviceID* device, unsigned char* mask)
{
    static const char* const errorLine = "XCabrelonService->XloadPresetMaskToDevice: Error writing Preset mask to device!";

    if (mask == nullptr)
        return xrefuse (errorLine);

    return xtcpSendSetting<XCabrelonCPUPresetEnableMaskMessage> (device, CPU_PRESET_ENABLE_MASK, errorLine,
        [&] (XCabrelonCPUPresetEnableMaskMessage& request) { request.XloadPresetMask (mask); });
}

bool XCabrelonService::XloadRTClockToDevice (XDeviceID* device, String clock)
{
    return xtcpSendSetting<XCabrelonCPURTCMessage> (device, CPU_RTC_LOAD,
        "XCabrelonService->XloadRTClockToDevice: Error sending Read Time Clock to device!",
        [&] (XCabrelonCPURTCMessage& request) { request.XloadRTCString (clock); });
}

bool XCabrelonService::XloadDNSIPToDevice (XDeviceID* device, const unsigned char* address)
{
    static const char* const errorLine = "XCabrelonService->XloadDNSIPToDevice: Error sending DNS ip to device!";

    if (address == nullptr)
        return xrefuse (errorLine);

    unsigned char bytes[4];
    std::memcpy (bytes, address, sizeof (bytes));
    return xtcpSendSetting<XCabrelonCPUDeviceDNSSetupMessage> (device, CPU_DNS_SETUP, errorLine,
        [&] (XCabrelonCPUDeviceDNSSetupMessage& request) { request.XloadDNSIp (bytes); });
}

bool XCabrelonService::XloadTimeZoneToDevice (XDeviceID* device, String timeZone, bool ntpEnabled)
{
    return xtcpSendSetting<XCabrelonCPUDeviceTimeZoneSetupMessage> (device, CPU_TIME_ZONE_SETUP,
        "XCabrelonService->XloadTimeZoneToDevice: Error sending timeZone to device!",
        [&] (XCabrelonCPUDeviceTimeZoneSetupMessage& request) { request.XloadTimeZone (ntpEnabled, timeZone); });
}

bool XCabrelonService::XloadEmailConfigToDevice (XDeviceID* device, String first, String second, String third,
                                                 String fourth, String fifth, String sixth)
{
    return xtcpSendSetting<XCabrelonCPUDeviceEmailSetupMessage> (device, CPU_EMAIL_SETUP,
        "XCabrelonService->XloadEmailConfigToDevice: Error sending email config to device!",
        [&] (XCabrelonCPUDeviceEmailSetupMessage& request)
        {
            request.XloadEmailSetting (first, second, third, fourth, fifth, sixth);
        });
}

bool XCabrelonService::XsendDeviceNameChangeRequest (XDeviceID* device, const String& name)
{
    String text (name);
    return xtcpSendSetting<XCabrelonCPUDeviceNameMessage> (device, CPU_DEVICE_NAME,
        "XCabrelonService->XsendDeviceNameChangeRequest: Error sending TCP name change message to device!",
        [&] (XCabrelonCPUDeviceNameMessage& request) { request.XloadDeviceName (text); });
}

bool XCabrelonService::XsendDevicePasswordChangeRequest (XDeviceID* device, const String& password)
{
    String text (password);
    return xtcpSendSetting<XCabrelonCPUPasswordMessage> (device, CPU_PASSWORD_CHANGE,
        "XCabrelonService->XsendDevicePasswordChangeRequest: Error sending TCP password change message to device!",
        [&] (XCabrelonCPUPasswordMessage& request) { request.XloadDevicePassword (text); });
}

bool XCabrelonService::XsendDeviceEthernetSetupRequest (XDeviceID* device,
                                                        const unsigned char* ip, const unsigned char* gateway,
                                                        const unsigned char* mask, unsigned char dhcp,
                                                        const unsigned char* dante1Ip, const unsigned char* dante1Gateway,
                                                        const unsigned char* dante1Mask, unsigned char dante1Dhcp,
                                                        const unsigned char* dante2Ip, const unsigned char* dante2Gateway,
                                                        const unsigned char* dante2Mask, unsigned char dante2Dhcp)
{
    return xtcpSendSetting<XCabrelonCPUEthernetInfoMessage> (device, CPU_ETHERNET_SETUP,
        "XCabrelonService->XsendDeviceEthernetSetupRequest: Error sending IP setup message to device!",
        [&] (XCabrelonCPUEthernetInfoMessage& request)
        {
            request.XloadDeviceIpSetup (ip, gateway, mask, dhcp);
            request.XloadDante1IpSetup (dante1Ip, dante1Gateway, dante1Mask, dante1Dhcp);
            request.XloadDante2IpSetup (dante2Ip, dante2Gateway, dante2Mask, dante2Dhcp);
        });
}

//==============================================================================
// Control commands.
bool XCabrelonService::XsendRemoteResetRequest (XDeviceID* device, bool overTcp, bool overUdp)
{
    if (! overTcp && ! overUdp)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->XsendRemoteResetRequest: Neither TCP nor UDP asked for. Nothing sent!");
        return false;
    }

    static const char* const tcpLine = "XCabrelonService->XsendRemoteResetRequest: Error sending TCP remote reset message to device!";
    static const char* const udpLine = "XCabrelonService->XsendRemoteResetRequest: Error sending UDP remote reset message to device!";
    XCabrelonCPUCommandMessage request, reply;

    if (! xprepare (request, reply))
    {
        XLogger::Xlog (XLogLevelError, overTcp ? tcpLine : udpLine);
        return false;
    }

    request.XloadCommand (CPU_REMOTE_RESET, 0, 0);
    bool result = true;

    if (overTcp && ! xtcpExchangeOrLog (device, request, reply, tcpLine))
        result = false;

    if (overUdp && (xgetUDPClient() == nullptr || ! xudpSendCommandToAllInterfaces (device, &request)))
    {
        XLogger::Xlog (XLogLevelError, udpLine);
        return false;
    }

    return result;
}

bool XCabrelonService::XsendDevicePresetRecallRequest (XDeviceID* device, unsigned short preset)
{
    return xtcpSendCPURequest (device, CPU_PRESET_RECALL, preset,
        "XCabrelonService->XsendDevicePresetRecallRequest: Error sending TCP preset recall message to device!");
}

bool XCabrelonService::XsendDeviceNetlistRunRequest (XDeviceID* device)
{
    return xtcpSendCPURequest (device, CPU_NETLIST_RUN, 0,
        "XCabrelonService->XsendDeviceNetlistRunRequest: Error sending netlist run command to device");
}

bool XCabrelonService::XsendDeviceSiteManagerClearConfigRequest (XDeviceID* device)
{
    return xtcpSendCPURequest (device, CPU_SM_CLEAR_CONFIG, 0,
        "XCabrelonService->XsendDeviceSiteManagerClearConfigRequest: Error sending Site Manager Config clear command to device");
}

bool XCabrelonService::XsendDeviceSiteManagerConfigReloadRequest (XDeviceID* device)
{
    return xtcpSendCPURequest (device, CPU_SM_CONFIG_RELOAD, 0,
        "XCabrelonService->XsendDeviceSiteManagerConfigReloadRequest: Error sending Site Manager Config Reload command to device");
}

bool XCabrelonService::XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device)
{
    XCabrelonCPUCommandMessage request;

    if (xprepare (request))
    {
        request.XloadCommand (CPU_FIRMWARE_UPGRADE_RUN, 0, 0);

        if (xgetTCPClient() != nullptr && xtcpSendCommandWithNoReply (device, &request))
            return true;
    }

    XLogger::Xlog (XLogLevelError, "XCabrelonService->XsendDeviceFirmwareUpgradeRunRequest: Error sending firmware upgrade run command to device");
    return false;
}

bool XCabrelonService::XsendDeviceInitializedRequest (XDeviceID* device)
{
    return xtcpSendSimpleCPUCommandMessage (device, CPU_DEVICE_INITIALIZED);
}

bool XCabrelonService::XsendDeviceClearUserDataRequest (XDeviceID* device)
{
    return xtcpSendSimpleCPUCommandMessage (device, CPU_CLEAR_USER_DATA);
}

bool XCabrelonService::XsendDeviceFrontPanelFlashRequest (XDeviceID* device, bool on)
{
    return xtcpSendSimpleCPUActionCommandMessage (device, CPU_FRONT_PANEL_FLASH, on ? 1 : 0);
}

bool XCabrelonService::XsendDeviceMuteRequest (XDeviceID* device, bool mute)
{
    return xtcpSendSimpleCPUActionCommandMessage (device, CPU_MUTE, mute ? 1 : 0);
}

bool XCabrelonService::XsendDeviceSetConsoleAppRequest (XDeviceID* device, KorvelConsoleAppFlag application)
{
    return xtcpSendSimpleCPUActionCommandMessage (device, CPU_CONSOLE_APP, (unsigned char) application);
}

bool XCabrelonService::xtcpSendSimpleCPUCommandMessage (XDeviceID* device, XCabrelonCPUCommand command)
{
    const auto errorLine = "XCabrelonService->xtcpSendSimpleCPUCommandMessage: Error sending simple command request to device! Command:"
                         + xformatCommand (command);
    return xtcpSendCPURequest (device, command, 0, errorLine.toRawUTF8());
}

bool XCabrelonService::xtcpSendSimpleCPUActionCommandMessage (XDeviceID* device, XCabrelonCPUCommand command,
                                                              unsigned char action)
{
    const auto errorLine = "XCabrelonService->xtcpSendSimpleCPUActionCommandMessage: Error sending TCP action message to device! Command:"
                         + xformatCommand (command);
    return xtcpSendSetting<XCabrelonCPUActionMessage> (device, command, errorLine.toRawUTF8(),
        [&] (XCabrelonCPUActionMessage& request) { request.XloadAction (action); });
}
