#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonMessage.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

std::atomic<bool> XCabrelonMessage::C_needToGenerateCRC { true };
std::atomic<XDeviceID*> XCabrelonMessage::C_systemDevice { nullptr };

namespace
{
    constexpr unsigned int C_macSize = 6;

    unsigned short xclampToLength (unsigned int value)
    {
        return (unsigned short) jmin (value, (unsigned int) XCabrelonMessage::C_extendedLengthMark);
    }
}

//==============================================================================
bool XCabrelonPayload::XinitializeMessage (unsigned char*, unsigned int, unsigned short*)
{
    return true;
}

unsigned short XCabrelonPayload::XcalculateMessageLength()          { return 0; }
unsigned short XCabrelonPayload::XcalculateMaxMessageLength()       { return 0; }
unsigned int XCabrelonPayload::XcalculateExtendedMessageLength()    { return 0; }

void XCabrelonPayload::XwriteUInt16 (unsigned char* field, unsigned short value)
{
    XUtility::XwriteBigEndian (field, value, 2);
}

unsigned short XCabrelonPayload::XreadUInt16 (const unsigned char* field)
{
    return ByteOrder::bigEndianShort (field);
}

void XCabrelonPayload::XwriteUInt32 (unsigned char* field, unsigned int value)
{
    XUtility::XwriteBigEndian (field, value, 4);
}

unsigned int XCabrelonPayload::XreadUInt32 (const unsigned char* field)
{
    return ByteOrder::bigEndianInt (field);
}

unsigned char* XCabrelonPayload::xmapField (unsigned char* buffer, unsigned int size, unsigned short* offset,
                                            unsigned int count)
{
    if (buffer == nullptr || offset == nullptr || ! XCabrelonMessage::XholdsField (size, *offset, count)
        || *offset + count > 0xFFFFu)
        return nullptr;

    auto* field = buffer + *offset;
    *offset = (unsigned short) (*offset + count);
    return field;
}

//==============================================================================
XCabrelonMessage::~XCabrelonMessage() = default;

void XCabrelonMessage::xclearViews()
{
    payloadTypeView = nullptr;
    lengthView = nullptr;
    extendedLengthView = nullptr;
    checksumView = nullptr;
    portTypeView = nullptr;
    sourceMacView = nullptr;
    destinationMacView = nullptr;
    resultCodeView = nullptr;
}

void XCabrelonMessage::xreleaseBuffer()
{
    xclearViews();
    ownBuffer.free();
    ownsBuffer = false;
    buffer = nullptr;
    bufferSize = 0;
}

bool XCabrelonMessage::XinitializeMessage (unsigned short* offset, void* givenBuffer, unsigned int size)
{
    xreleaseBuffer();

    if (givenBuffer != nullptr)
    {
        buffer = static_cast<unsigned char*> (givenBuffer);
        bufferSize = size;
    }
    else
    {
        const auto maxLength = XcalculateMaxMessageLength();

        if (maxLength == C_extendedLengthMark)
        {
            XLogger::Xlog (XLogLevelError, "XCarbelonMessage->XinitializeMessage: Message cannot create buffer for Extended message. "
                                           "Need to provie buffer to this message.");
            return false;
        }

        ownBuffer.calloc (maxLength);
        ownsBuffer = true;
        buffer = ownBuffer.get();
        bufferSize = maxLength;
    }

    unsigned short localOffset = 0;
    return xmapFrame (offset != nullptr ? offset : &localOffset);
}

bool XCabrelonMessage::xmapFrame (unsigned short* offset)
{
    xclearViews();
    *offset = (unsigned short) C_lengthOffset;

    // The header is mapped only when the payload's fixed part fits too, so that no read of a
    // refused frame can reach past the bytes that arrived.
    unsigned short payloadOffset = (unsigned short) C_payloadOffset;
    const bool fits = bufferSize >= C_headerSize
                   && (payload == nullptr || payload->XinitializeMessage (buffer, bufferSize, &payloadOffset))
                   && xmapFurtherPayloads (buffer, bufferSize, &payloadOffset);

    if (! fits)
    {
        if (payload != nullptr)
            payload->XinitializeMessage (nullptr, 0, &payloadOffset);

        xmapFurtherPayloads (nullptr, 0, &payloadOffset);

        XLogger::Xlog (XLogLevelError, String ("XCabrelonMessage->XinitializeMessage: Frame of ") + String (bufferSize)
                                       + " bytes too short for " + xgetKindName() + ". Message refused!");
        xreleaseBuffer();
        return false;
    }

    lengthView = buffer + C_lengthOffset;
    checksumView = buffer + C_checksumOffset;
    portTypeView = buffer + C_portTypeOffset;
    sourceMacView = buffer + C_sourceMacOffset;
    destinationMacView = buffer + C_destinationMacOffset;
    payloadTypeView = buffer + C_payloadTypeOffset;
    resultCodeView = buffer + C_resultCodeOffset;
    extendedLengthView = XholdsField (bufferSize, C_extendedLengthOffset, 4) ? buffer + C_extendedLengthOffset : nullptr;

    *resultCodeView = 0;
    *offset = payloadOffset;
    return true;
}

unsigned short XCabrelonMessage::XcalculateMessageLength()
{
    return xclampToLength (C_emptyLength + (payload != nullptr ? payload->XcalculateMessageLength() : 0u));
}

unsigned short XCabrelonMessage::XcalculateMaxMessageLength()
{
    return xclampToLength (C_emptyLength + 2u + (payload != nullptr ? payload->XcalculateMaxMessageLength() : 0u));
}

unsigned int XCabrelonMessage::XcalculateExtendedMessageLength()
{
    return C_emptyLength + (payload != nullptr ? payload->XcalculateExtendedMessageLength() : 0u);
}

XSecretRange XCabrelonMessage::XgetSecretRange() const
{
    unsigned int length = 0;
    const auto* field = payload != nullptr && buffer != nullptr ? payload->XgetSecretField (length) : nullptr;

    if (field == nullptr || length == 0)
        return {};

    return { (unsigned int) (field - buffer), length };
}

void XCabrelonMessage::XdumpMessage (const String& label) const
{
    if (buffer == nullptr)
        return;

    const auto length = XgetLength();
    const auto frame = length == C_extendedLengthMark ? (uint64) XgetExtendedMessageLength() + 2 : (uint64) length + 2;
    XgetSecretRange().XdumpMasked (label, buffer, (unsigned int) jmin ((uint64) bufferSize, frame));
}

bool XCabrelonMessage::XregenerateMessageBufferFromMessageLength()
{
    const unsigned int frameSize = (unsigned int) XcalculateMessageLength() + 2;

    if (buffer != nullptr && bufferSize == frameSize)
        return true;

    xreleaseBuffer();
    ownBuffer.calloc (frameSize);
    ownsBuffer = true;
    buffer = ownBuffer.get();
    bufferSize = frameSize;

    unsigned short offset = 0;
    return xmapFrame (&offset);
}

bool XCabrelonMessage::xshrinkBufferSize (unsigned int size)
{
    if (buffer == nullptr || size > bufferSize)
        return false;

    bufferSize = size;
    unsigned short offset = 0;
    return xmapFrame (&offset);
}

void XCabrelonMessage::xwritePayloadType (unsigned char type)
{
    if (payloadTypeView != nullptr)
        *payloadTypeView = type;
}

//==============================================================================
void XCabrelonMessage::XupdateSourceDestMacAddress (const unsigned char* destination)
{
    if (destinationMacView == nullptr)
        return;

    if (destination != nullptr)
        memcpy (destinationMacView, destination, C_macSize);
    else
        zeromem (destinationMacView, C_macSize);

    if (auto* device = C_systemDevice.load())
        memcpy (sourceMacView, device->XgetDeviceMac(), C_macSize);
    else
        zeromem (sourceMacView, C_macSize);
}

void XCabrelonMessage::XupdatePortType (XCabrelonPortType type)
{
    if (portTypeView != nullptr)
        *portTypeView = (unsigned char) type;
}

void XCabrelonMessage::XupdateResultCode (unsigned char code)
{
    if (resultCodeView != nullptr)
        *resultCodeView = code;
}

bool XCabrelonMessage::xgenerateCRC8 (unsigned int count, unsigned char& checksum) const
{
    checksum = 0;

    if (buffer == nullptr || bufferSize <= C_checksumOffset || count > bufferSize - 1)
        return false;

    unsigned int sum = 0;

    for (unsigned int index = 1; index <= count; ++index)
        sum += buffer[index];

    checksum = (unsigned char) (sum - buffer[C_checksumOffset]);
    return true;
}

bool XCabrelonMessage::xstampFrame (bool extended, unsigned int length)
{
    const String caller (extended ? "XCabrelonMessage->XupdateExtendedMessageLengthAndCRC: "
                                  : "XCabrelonMessage->XupdateMessageLengthAndCRC: ");

    if (lengthView == nullptr || (extended && extendedLengthView == nullptr))
    {
        XLogger::Xlog (XLogLevelError, caller + "Invalid Buffer");
        return false;
    }

    if ((uint64) length + 2 > bufferSize)
    {
        XLogger::Xlog (XLogLevelError, caller + "Message length larger than buffer");
        return false;
    }

    if (extended)
    {
        XCabrelonPayload::XwriteUInt16 (lengthView, C_extendedLengthMark);
        XCabrelonPayload::XwriteUInt32 (extendedLengthView, length);
    }
    else
    {
        XCabrelonPayload::XwriteUInt16 (lengthView, (unsigned short) length);
    }

    buffer[0] = C_startByte;
    buffer[length + 1] = C_endByte;

    unsigned char checksum = 0;

    if (C_needToGenerateCRC.load())
        xgenerateCRC8 (length, checksum);

    *checksumView = checksum;
    return true;
}

unsigned short XCabrelonMessage::XupdateMessageLengthAndCRC()
{
    const auto length = XcalculateMessageLength();
    return xstampFrame (false, length) ? length : (unsigned short) 0;
}

unsigned int XCabrelonMessage::XupdateExtendedMessageLengthAndCRC()
{
    const auto length = XcalculateExtendedMessageLength();
    return xstampFrame (true, length) ? length : 0u;
}

//==============================================================================
unsigned short XCabrelonMessage::XgetLength() const
{
    return lengthView != nullptr ? XCabrelonPayload::XreadUInt16 (lengthView) : (unsigned short) 0;
}

unsigned int XCabrelonMessage::XgetExtendedMessageLength() const
{
    return extendedLengthView != nullptr ? XCabrelonPayload::XreadUInt32 (extendedLengthView) : 0u;
}

unsigned char XCabrelonMessage::XgetMessageResultCode() const
{
    return resultCodeView != nullptr ? *resultCodeView : (unsigned char) 0;
}

unsigned char* XCabrelonMessage::XgetMessageBufferAndSize (unsigned short* size) const
{
    if (size != nullptr)
        *size = xclampToLength (bufferSize);

    return buffer;
}

unsigned char* XCabrelonMessage::XgetExtendedMessageBufferAndSize (unsigned int* size) const
{
    if (size != nullptr)
        *size = bufferSize;

    return buffer;
}

unsigned char* XCabrelonMessage::XgetMessageBufferAndMessageLength (unsigned short* length) const
{
    if (length != nullptr)
        *length = xclampToLength (jmin (bufferSize, (unsigned int) XgetLength() + 2));

    return buffer;
}

bool XCabrelonMessage::XvalidateMessageCRC() const
{
    const auto length = XgetLength();
    unsigned char expected = 0;

    if (lengthView == nullptr || ! xgenerateCRC8 (length, expected))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonMessage->XvalidateMessageCRC: Message length " + String (length)
                                       + " larger than buffer " + String (bufferSize));
        return false;
    }

    if (*checksumView != expected)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonMessage->XvalidateMessageCRC: Invalid CRC value " + String ((int) *checksumView)
                                       + " expected " + String ((int) expected));
        return false;
    }

    return true;
}

//==============================================================================
void XCabrelonMessage::XsetSystemDevice (XDeviceID* device)
{
    C_systemDevice.store (device);
}

bool XCabrelonMessage::XisSelfBroadcastMessage (const void* frame, unsigned int length)
{
    auto* device = C_systemDevice.load();

    if (device == nullptr || frame == nullptr || ! XholdsField (length, C_sourceMacOffset, C_macSize))
        return false;

    return memcmp (static_cast<const unsigned char*> (frame) + C_sourceMacOffset, device->XgetDeviceMac(), C_macSize) == 0;
}

unsigned long long XCabrelonMessage::XgetDeviceID (const void* frame, unsigned int length)
{
    if (frame == nullptr || ! XholdsField (length, C_sourceMacOffset, C_macSize))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonMessage->XgetDeviceID: Message length too short %" + String (length));
        return 0;
    }

    return (unsigned long long) XUtility::XconvertMacAddressToID (static_cast<const unsigned char*> (frame) + C_sourceMacOffset);
}

unsigned char XCabrelonMessage::XgetPortType (const void* frame, unsigned int length)
{
    if (frame == nullptr || ! XholdsField (length, C_portTypeOffset, 1))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonMessage->XgetPortType: Message length too short %" + String (length));
        return C_invalidHeaderValue;
    }

    return static_cast<const unsigned char*> (frame)[C_portTypeOffset];
}

unsigned char XCabrelonMessage::XgetPayloadType (const void* frame, unsigned int length)
{
    if (frame == nullptr || ! XholdsField (length, C_payloadTypeOffset, 1))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonMessage->XgetPayloadType: Message length too short " + String (length));
        return C_invalidHeaderValue;
    }

    return static_cast<const unsigned char*> (frame)[C_payloadTypeOffset];
}

unsigned char XCabrelonMessage::XgetResultCode (const void* frame, unsigned int length)
{
    if (frame == nullptr || ! XholdsField (length, C_resultCodeOffset, 1))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonMessage->XgetResultCode: Message length too short " + String (length));
        return 0;
    }

    return static_cast<const unsigned char*> (frame)[C_resultCodeOffset];
}
