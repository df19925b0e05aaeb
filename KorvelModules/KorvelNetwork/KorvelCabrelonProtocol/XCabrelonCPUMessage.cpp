#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonCPUMessage.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

//==============================================================================
bool XCabrelonCPUPayload::XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset)
{
    commandView = presetNumberView = payloadNumberView = nullptr;
    auto* header = xmapField (buffer, size, offset, C_size);

    if (header == nullptr)
        return false;

    commandView = header;
    presetNumberView = header + 2;
    payloadNumberView = header + 4;
    return true;
}

void XCabrelonCPUPayload::XloadCommand (XCabrelonCPUCommand command, unsigned short presetNumber, unsigned short payloadNumber)
{
    XloadCommand (command);
    XloadPresetNumber (presetNumber);
    XloadPayloadNubmer (payloadNumber);
}

void XCabrelonCPUPayload::XloadCommand (XCabrelonCPUCommand command)
{
    if (commandView != nullptr)
        XwriteUInt16 (commandView, (unsigned short) command);
}

void XCabrelonCPUPayload::XloadPresetNumber (unsigned short presetNumber)
{
    if (presetNumberView != nullptr)
        XwriteUInt16 (presetNumberView, presetNumber);
}

void XCabrelonCPUPayload::XloadPayloadNubmer (unsigned short payloadNumber)
{
    if (payloadNumberView != nullptr)
        XwriteUInt16 (payloadNumberView, payloadNumber);
}

void XCabrelonCPUPayload::XreadCommand (unsigned short* command, unsigned short* presetNumber, unsigned short* payloadNumber) const
{
    XreadCommand (command);
    XreadPresetNumber (presetNumber);
    XreadPayloadNubmer (payloadNumber);
}

void XCabrelonCPUPayload::XreadCommand (unsigned short* command) const
{
    if (commandView != nullptr && command != nullptr)
        *command = XreadUInt16 (commandView);
}

void XCabrelonCPUPayload::XreadPresetNumber (unsigned short* presetNumber) const
{
    if (presetNumberView != nullptr && presetNumber != nullptr)
        *presetNumber = XreadUInt16 (presetNumberView);
}

void XCabrelonCPUPayload::XreadPayloadNubmer (unsigned short* payloadNumber) const
{
    if (payloadNumberView != nullptr && payloadNumber != nullptr)
        *payloadNumber = XreadUInt16 (payloadNumberView);
}

//==============================================================================
bool XCabrelonCPUActionPayload::XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset)
{
    actionView = nullptr;

    if (! XCabrelonCPUPayload::XinitializeMessage (buffer, size, offset))
        return false;

    actionView = xmapField (buffer, size, offset, 1);
    return actionView != nullptr;
}

void XCabrelonCPUActionPayload::XloadAction (unsigned char action)
{
    if (actionView != nullptr)
        *actionView = action;
}

void XCabrelonCPUActionPayload::XreadAction (unsigned char* action) const
{
    if (actionView != nullptr && action != nullptr)
        *action = *actionView;
}

//==============================================================================
bool XCabrelonSYSGenericPayload::XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset)
{
    dataView = nullptr;
    mappedLength = 0;

    if (! XCabrelonCPUPayload::XinitializeMessage (buffer, size, offset))
        return false;

    dataView = xmapField (buffer, size, offset, (unsigned int) dataLength);

    if (dataView == nullptr)
        return false;

    mappedLength = dataLength;
    return true;
}

unsigned short XCabrelonSYSGenericPayload::XcalculateMessageLength()
{
    return (unsigned short) jmin (0xFFFF, (int) C_size + jmin (dataLength, 0xFFFF));
}

void XCabrelonSYSGenericPayload::XloadData (const unsigned char* source)
{
    if (dataView != nullptr && source != nullptr)
        memcpy (dataView, source, (size_t) jmin (dataLength, mappedLength));
}

void XCabrelonSYSGenericPayload::XreadData (unsigned char* destination) const
{
    if (dataView != nullptr && destination != nullptr)
        memcpy (destination, dataView, (size_t) jmin (dataLength, mappedLength));
}

//==============================================================================
bool XCabrelonCPUBlockPayload::XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset)
{
    blockView = nullptr;

    if (! XCabrelonCPUPayload::XinitializeMessage (buffer, size, offset))
        return false;

    blockView = xmapField (buffer, size, offset, blockSize);
    return blockView != nullptr;
}

const unsigned char* XCabrelonCPUBlockPayload::XgetSecretField (unsigned int& length) const
{
    length = blockView != nullptr ? secretLength : 0;
    return length > 0 ? blockView + secretOffset : nullptr;
}

void XCabrelonCPUBlockPayload::xwriteText (unsigned int offset, unsigned int width, const String& text)
{
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (xfield (offset)), (int) width, text);
}

String XCabrelonCPUBlockPayload::xreadText (unsigned int offset, unsigned int width) const
{
    return XUtility::XcreateStringFromCharArray (reinterpret_cast<const char*> (xfield (offset)), (int) width);
}

//==============================================================================
bool XCabrelonCPUMessage::XinitializeMessage (unsigned short* offset, void* buffer, unsigned int size)
{
    if (! XCabrelonMessage::XinitializeMessage (offset, buffer, size))
        return false;

    xwritePayloadType (XCabrelonPayloadCPU);
    return true;
}

XCabrelonCPUPayload* XCabrelonCPUMessage::xgetCPUPayload (const char* operation) const
{
    auto* cpu = dynamic_cast<XCabrelonCPUPayload*> (XgetPayload());

    if (cpu == nullptr)
        XLogger::Xlog (XLogLevelError, String ("XCabrelonCPUMessage->") + operation + ": Null payload. Command aborted!");

    return cpu;
}

void XCabrelonCPUMessage::XloadCommand (XCabrelonCPUCommand command, unsigned short presetNumber, unsigned short payloadNumber)
{
    if (auto* cpu = xgetCPUPayload ("XloadCommand"))
        cpu->XloadCommand (command, presetNumber, payloadNumber);
}

void XCabrelonCPUMessage::XloadCommand (XCabrelonCPUCommand command)
{
    if (auto* cpu = xgetCPUPayload ("XloadCommand"))
        cpu->XloadCommand (command);
}

void XCabrelonCPUMessage::XloadPresetNumber (unsigned short presetNumber)
{
    if (auto* cpu = xgetCPUPayload ("XloadPresetNumber"))
        cpu->XloadPresetNumber (presetNumber);
}

void XCabrelonCPUMessage::XloadPayloadNubmer (unsigned short payloadNumber)
{
    if (auto* cpu = xgetCPUPayload ("XloadPayloadNubmer"))
        cpu->XloadPayloadNubmer (payloadNumber);
}

void XCabrelonCPUMessage::XreadCommand (unsigned short* command, unsigned short* presetNumber, unsigned short* payloadNumber) const
{
    if (auto* cpu = xgetCPUPayload ("XreadCommand"))
        cpu->XreadCommand (command, presetNumber, payloadNumber);
}

void XCabrelonCPUMessage::XreadCommand (unsigned short* command) const
{
    if (auto* cpu = xgetCPUPayload ("XreadCommand"))
        cpu->XreadCommand (command);
}

void XCabrelonCPUMessage::XreadPresetNumber (unsigned short* presetNumber) const
{
    if (auto* cpu = xgetCPUPayload ("XreadPresetNumber"))
        cpu->XreadPresetNumber (presetNumber);
}

void XCabrelonCPUMessage::XreadPayloadNubmer (unsigned short* payloadNumber) const
{
    if (auto* cpu = xgetCPUPayload ("XreadPayloadNubmer"))
        cpu->XreadPayloadNubmer (payloadNumber);
}

unsigned short XCabrelonCPUMessage::XgetReplyCommand (unsigned short command)
{
    switch (command)
    {
        case CPU_PC_PANEL_CONFIG_LOAD:
        case CPU_PC_IMAGE_FILE_LOAD:
        case CPU_ANDROID_FIRMWARE_LOAD:
            return (unsigned short) (command + 1);
        default:
            return (unsigned short) (command | C_replyBit);
    }
}

namespace
{
    // One 16-bit CPU header field of raw bytes, when it lies inside them.
    bool xreadHeaderWord (const void* frame, unsigned int length, unsigned int offset, const char* reader,
                          unsigned short& value)
    {
        if (frame == nullptr || ! XCabrelonMessage::XholdsField (length, offset, 2))
        {
            XLogger::Xlog (XLogLevelError, String ("XCabrelonCPUMessage->") + reader + ": Message length too short %" + String (length));
            return false;
        }

        value = XCabrelonPayload::XreadUInt16 (static_cast<const unsigned char*> (frame) + offset);
        return true;
    }
}

unsigned short XCabrelonCPUMessage::XgetCPUCommand (const void* frame, unsigned int length)
{
    unsigned short value = C_invalidCommand;
    xreadHeaderWord (frame, length, C_commandOffset, "XgetCPUCommand", value);
    return value;
}

unsigned short XCabrelonCPUMessage::XgetCPUPresetNumber (const void* frame, unsigned int length)
{
    unsigned short value = 0;
    xreadHeaderWord (frame, length, C_presetNumberOffset, "XgetCPUPresetNumber", value);
    return value;
}

unsigned short XCabrelonCPUMessage::XgetCPUPayloadSequence (const void* frame, unsigned int length)
{
    unsigned short value = 0;
    xreadHeaderWord (frame, length, C_payloadNumberOffset, "XgetCPUPayloadSequence", value);
    return value;
}

//==============================================================================
void XCabrelonCPUActionMessage::XloadAction (unsigned char action)
{
    if (auto* actionPayload = dynamic_cast<XCabrelonCPUActionPayload*> (XgetPayload()))
        actionPayload->XloadAction (action);
}

void XCabrelonCPUActionMessage::XreadAction (unsigned char* action) const
{
    if (auto* actionPayload = dynamic_cast<XCabrelonCPUActionPayload*> (XgetPayload()))
        actionPayload->XreadAction (action);
}

void XCabrelonSYSMessageGeneric::XloadData (const unsigned char* source)
{
    if (auto* generic = dynamic_cast<XCabrelonSYSGenericPayload*> (XgetPayload()))
        generic->XloadData (source);
}

void XCabrelonSYSMessageGeneric::XreadData (unsigned char* destination) const
{
    if (auto* generic = dynamic_cast<XCabrelonSYSGenericPayload*> (XgetPayload()))
        generic->XreadData (destination);
}
