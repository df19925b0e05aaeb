#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XUtility.h"

#include <cstring>
#include <functional>

// Settings reads: "Get" and "GetStr" requests whose reply segments fill the caller's outputs,
// each output named by the system target that carries it.

namespace
{
    using XField = XTaldorService::XReplyField;

    constexpr size_t C_firstReplySize = 1024;

    // A failure of stopped work (XStopToken) is no fault of the device: told at info level.
    void logError (const String& text)
    {
        XLogger::Xlog (XStopToken::XfailureLevel(), text);
    }

    XField number (KorvelSystemTargetID target, int& out)       { XField f { target }; f.number = &out; return f; }
    XField size (KorvelSystemTargetID target, uint32& out)      { XField f { target }; f.size = &out; return f; }
    XField flag (KorvelSystemTargetID target, bool& out)        { XField f { target }; f.flag = &out; return f; }
    XField text (KorvelSystemTargetID target, String& out)      { XField f { target }; f.text = &out; return f; }

    bool isBlank (unsigned char c)
    {
        return c == ' ' || (c >= '\t' && c <= '\r');
    }

    // The request: every field's target with the value "0", in the fields' order.
    std::unique_ptr<XTaldorMessage> makeRequest (KorvelTaldorCommandID command, const std::vector<XField>& fields)
    {
        auto request = XTaldorMessage::XcreateMessageForCommand (command);
        request->XinitializeMessage (command);

        for (const auto& field : fields)
        {
            if (command == KorvelTaldorCommandGetStr)
                request->XaddStringSystemSegment (command, field.target, "0");
            else
                request->XaddNumericSystemSegment (command, field.target, "0");
        }

        return request;
    }

    // Sets every output to its default: 0, false or empty.
    void clear (const std::vector<XField>& fields)
    {
        for (const auto& field : fields)
        {
            if (field.number != nullptr)  *field.number = 0;
            if (field.size != nullptr)    *field.size = 0;
            if (field.flag != nullptr)    *field.flag = false;
            if (field.text != nullptr)    field.text->clear();
        }
    }
}

//==============================================================================
uint32 XTaldorService::xreadDecimal (const unsigned char* text, uint32 length)
{
    uint32 position = 0;

    while (position < length && isBlank (text[position]))
        ++position;

    const bool negative = position < length && text[position] == '-';

    if (position < length && (text[position] == '-' || text[position] == '+'))
        ++position;

    // Kept to 32 bits as the device's own numbers are: "-1" reads as 4294967295 unsigned.
    uint32 value = 0;

    for (; position < length && text[position] >= '0' && text[position] <= '9'; ++position)
        value = value * 10u + (uint32) (text[position] - '0');

    return negative ? 0u - value : value;
}

bool XTaldorService::xreadSettingsReply (KorvelTaldorMessageType kind, const unsigned char* frame, uint32 length,
                                         const XReplyField* fields, int fieldCount)
{
    XTaldorStringMessage stringReply;
    XTaldorNumericMessage numericReply;
    XTaldorMessage& reply = kind == KorvelTaldorMessageString ? static_cast<XTaldorMessage&> (stringReply)
                                                              : static_cast<XTaldorMessage&> (numericReply);

    if (frame == nullptr || ! reply.XinterpretMessageBuffer (frame, length))
        return false;

    const unsigned char* target = nullptr;
    const unsigned char* value = nullptr;
    uint32 targetLength = 0, valueLength = 0;

    while (reply.XinterpretNextSegment (target, targetLength, value, valueLength))
    {
        const auto id = XTaldorMessage::XdetermineTargetID (target, targetLength);
        const bool hasData = value != nullptr && valueLength > 0;

        for (int index = 0; index < fieldCount; ++index)
        {
            const auto& field = fields[index];

            if (field.target != id || (field.needsData && ! hasData))
                continue;

            const uint32 decimal = hasData ? xreadDecimal (value, valueLength) : 0;

            if (field.number != nullptr)
                *field.number = (int) decimal;
            if (field.size != nullptr)
                *field.size = decimal;
            if (field.flag != nullptr)
                *field.flag = valueLength == 1 && value[0] == '1';
            if (field.text != nullptr)
                *field.text = hasData ? XUtility::XdecodeUTF8 (value, (int) valueLength) : String();
        }
    }

    return true;
}

bool XTaldorService::xreadClockReply (const unsigned char* frame, uint32 length, String& clock)
{
    XTaldorStringMessage reply;

    if (frame == nullptr || ! reply.XinterpretMessageBuffer (frame, length))
        return false;

    const auto& clockTarget = XTaldorMessage::XgetSystemTarget (KorvelSystemTargetSysClock);
    const unsigned char* target = nullptr;
    const unsigned char* value = nullptr;
    uint32 targetLength = 0, valueLength = 0;

    while (reply.XinterpretNextSegment (target, targetLength, value, valueLength))
    {
        if (targetLength == 0 || value == nullptr || valueLength == 0
            || (size_t) targetLength != clockTarget.getNumBytesAsUTF8()
            || std::memcmp (target, clockTarget.toRawUTF8(), targetLength) != 0)
            continue;

        clock = XUtility::XdecodeUTF8 (value, (int) valueLength);
        return true;
    }

    return false;
}

//==============================================================================
// One request of the fields' targets and the reading of its reply into them.
static bool readSettings (XTaldorService& service, XTaldorDeviceID& device, const char* operation,
                          KorvelTaldorCommandID command, const std::vector<XField>& fields)
{
    const auto request = makeRequest (command, fields);
    MemoryBlock reply (C_firstReplySize);
    uint32 replyLength = 0;

    if (! service.xexchangeForTransfer (device, operation, *request, reply, replyLength))
        return false;

    XTaldorService::xreadSettingsReply (request->XgetMessageType(), static_cast<const unsigned char*> (reply.getData()),
                                        replyLength, fields.data(), (int) fields.size());
    return true;
}

// The same for a device given as any record: the outputs set to their defaults first.
static bool readSettingsOnce (XTaldorService& service, XDeviceID* device, const char* operation,
                              KorvelTaldorCommandID command, const std::vector<XField>& fields)
{
    clear (fields);
    auto* taldor = XTaldorService::xgetTransferDevice (device, operation);
    return taldor != nullptr && readSettings (service, *taldor, operation, command, fields);
}

bool XTaldorService::XreadDeviceConfigInfo (XDeviceID* device, String& projectID, String& netlistHash,
                                            uint32& netlistSize, String& schematicHash, uint32& schematicSize)
{
    const std::vector<XField> fields { text (KorvelSystemTargetDevProjectID, projectID),
                                       text (KorvelSystemTargetDevNetlistHash, netlistHash),
                                       size (KorvelSystemTargetDevNetlistSize, netlistSize),
                                       text (KorvelSystemTargetDevSchematicHash, schematicHash),
                                       size (KorvelSystemTargetDevSchematicSize, schematicSize) };
    return readSettingsOnce (*this, device, "XreadDeviceConfigInfo", KorvelTaldorCommandGetStr, fields);
}

bool XTaldorService::XreadDeviceResourceInfo (XDeviceID* device, int& temperature, int& programMemory1, int& dataMemory1,
                                              int& externalMemory1, int& programMemory2, int& dataMemory2,
                                              int& externalMemory2, int& dspWriteErrors)
{
    const std::vector<XField> fields { number (KorvelSystemTargetCPUPMDAUsed1, programMemory1),
                                       number (KorvelSystemTargetCPUPMDAUsed2, programMemory2),
                                       number (KorvelSystemTargetCPUDMDAUsed1, dataMemory1),
                                       number (KorvelSystemTargetCPUDMDAUsed2, dataMemory2),
                                       number (KorvelSystemTargetCPUExtMemUsed1, externalMemory1),
                                       number (KorvelSystemTargetCPUExtMemUsed2, externalMemory2),
                                       number (KorvelSystemTargetCPUTemperature, temperature),
                                       number (KorvelSystemTargetCPUDspErrWrite, dspWriteErrors) };
    return readSettingsOnce (*this, device, "XreadDeviceResourceInfo", KorvelTaldorCommandGet, fields);
}

// The numbers and flags with "Get", then, only when that worked, the texts with "GetStr".
static bool readSettingsPair (XTaldorService& service, XDeviceID* device, const char* operation,
                              const std::vector<XField>& numbers, const std::vector<XField>& texts,
                              const std::function<void()>& afterNumbers)
{
    clear (texts);

    if (! readSettingsOnce (service, device, operation, KorvelTaldorCommandGet, numbers))
        return false;

    afterNumbers();
    return readSettingsOnce (service, device, operation, KorvelTaldorCommandGetStr, texts);
}

bool XTaldorService::XreadDeviceBluetoothInfo (XDeviceID* device, bool& enabled, String& broadcastName, bool& pairing,
                                               bool& led, KorvelBluetoothConnectMode& connectMode,
                                               KorvelBluetoothProfile& profile, bool& pinEnabled, String& pinCode)
{
    int mode = 0, supported = 0;
    connectMode = (KorvelBluetoothConnectMode) 0;
    profile = (KorvelBluetoothProfile) 0;

    return readSettingsPair (*this, device, "XreadDeviceBluetoothInfo",
                             { flag (KorvelSystemTargetCPUBTEnable, enabled), flag (KorvelSystemTargetCPUBTPairing, pairing),
                               flag (KorvelSystemTargetCPUBTLED, led), number (KorvelSystemTargetCPUBTConnectionMode, mode),
                               number (KorvelSystemTargetCPUBTSupportedProfile, supported),
                               flag (KorvelSystemTargetCPUBTPIN, pinEnabled) },
                             { text (KorvelSystemTargetCPUBTBroadcastName, broadcastName),
                               text (KorvelSystemTargetCPUBTPinCode, pinCode) },
                             [&]
                             {
                                 connectMode = (KorvelBluetoothConnectMode) mode;
                                 profile = (KorvelBluetoothProfile) supported;
                             });
}

bool XTaldorService::XreadDeviceUSBInfo (XDeviceID* device, bool& enabled, String& name,
                                         KorvelUSBConnectionType& connectionType)
{
    int type = 0;
    connectionType = (KorvelUSBConnectionType) 0;

    return readSettingsPair (*this, device, "XreadDeviceUSBInfo",
                             { flag (KorvelSystemTargetCPUUSBEnable, enabled), number (KorvelSystemTargetCPUUSBID, type) },
                             { text (KorvelSystemTargetCPUUSBName, name) },
                             [&] { connectionType = (KorvelUSBConnectionType) type; });
}

bool XTaldorService::XreadDeviceAmpInfo (XDeviceID* device, String& micName, String& ch1Name, String& ch2Name,
                                         String& ch3Name, String& ch4Name, int& inputStatus, int& out1Status,
                                         int& out2Status, int& out3Status, int& out4Status, int& ch1Test, int& ch2Test,
                                         int& ch3Test, int& ch4Test, int& testTone, int& testVolume, int& startTest)
{
    return readSettingsPair (*this, device, "XreadDeviceAmpInfo",
                             { number (KorvelSystemTargetCPUDELFAAMPInStatus, inputStatus),
                               number (KorvelSystemTargetCPUDELFAAMPOut1Status, out1Status),
                               number (KorvelSystemTargetCPUDELFAAMPOut2Status, out2Status),
                               number (KorvelSystemTargetCPUDELFAAMPOut3Status, out3Status),
                               number (KorvelSystemTargetCPUDELFAAMPOut4Status, out4Status),
                               number (KorvelSystemTargetCPUDELFAAMPCh1Test, ch1Test),
                               number (KorvelSystemTargetCPUDELFAAMPCh2Test, ch2Test),
                               number (KorvelSystemTargetCPUDELFAAMPCh3Test, ch3Test),
                               number (KorvelSystemTargetCPUDELFAAMPCh4Test, ch4Test),
                               number (KorvelSystemTargetCPUDELFAAMPTestTone, testTone),
                               number (KorvelSystemTargetCPUDELFAAMPTestVol, testVolume),
                               number (KorvelSystemTargetCPUDELFAAMPStartTest, startTest) },
                             { text (KorvelSystemTargetCPUDELFAAMPMicName, micName),
                               text (KorvelSystemTargetCPUDELFAAMPCh1Name, ch1Name),
                               text (KorvelSystemTargetCPUDELFAAMPCh2Name, ch2Name),
                               text (KorvelSystemTargetCPUDELFAAMPCh3Name, ch3Name),
                               text (KorvelSystemTargetCPUDELFAAMPCh4Name, ch4Name) },
                             [] {});
}

bool XTaldorService::XreadDeviceRTClock (XDeviceID* device, String& clock)
{
    static constexpr const char* operation = "XreadDeviceRTClock";
    XTaldorStringMessage request;
    request.XinitializeMessage (KorvelTaldorCommandGetStr);
    request.XaddStringSystemSegment (KorvelTaldorCommandGetStr, KorvelSystemTargetSysClock, "0");

    auto* taldor = xgetTransferDevice (device, operation);
    MemoryBlock reply (C_firstReplySize);
    uint32 replyLength = 0;

    return taldor != nullptr && xexchangeForTransfer (*taldor, operation, request, reply, replyLength)
        && xreadClockReply (static_cast<const unsigned char*> (reply.getData()), replyLength, clock);
}

// Whether the scheduler or the controller logic is on and, when it is, the hash of its file.
static bool readEnabledFile (XTaldorService& service, XDeviceID* device, const char* operation, KorvelSystemTargetID target,
                             const String& path, bool& enabled, String& hash)
{
    XField field = flag (target, enabled);
    field.needsData = true;
    hash.clear();

    if (! readSettingsOnce (service, device, operation, KorvelTaldorCommandGet, { field }))
        return false;

    if (! enabled)
        return true;

    uint32 size = 0;

    if (service.XreadDeviceFileInfo (device, path, size, hash))
        return true;

    logError ("XTaldorService->" + String (operation) + ": Error reading file hash");
    return false;
}

bool XTaldorService::XreadDeviceSchedulerInfo (XDeviceID* device, const String& path, bool& enabled, String& hash)
{
    return readEnabledFile (*this, device, "XreadDeviceSchedulerInfo", KorvelSystemTargetDevSchedulerEnable, path,
                            enabled, hash);
}

bool XTaldorService::XreadDeviceControllerInfo (XDeviceID* device, const String& path, bool& enabled, String& hash)
{
    return readEnabledFile (*this, device, "XreadDeviceControllerInfo", KorvelSystemTargetDevControllerEnable, path,
                            enabled, hash);
}
