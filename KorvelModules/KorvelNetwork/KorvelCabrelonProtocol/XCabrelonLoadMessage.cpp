#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonLoadMessage.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    void xlogNullPayload (const char* kind, const char* operation)
    {
        XLogger::Xlog (XLogLevelError, String (kind) + "->" + operation + ": Null payload. Command aborted!");
    }
}

//==============================================================================
bool XCabrelonCPUDataLoadPayload::XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset)
{
    frameView = dataView = nullptr;
    dataAvailable = 0;

    if (! XCabrelonCPUPayload::XinitializeMessage (buffer, size, offset))
        return false;

    frameView = buffer;
    dataView = buffer + *offset;
    dataAvailable = size - *offset;
    return true;
}

unsigned int XCabrelonCPUDataLoadPayload::XgetSegmentCount (unsigned int full, unsigned short segmentMaximum)
{
    if (segmentMaximum == 0)
        return 0;

    return full / segmentMaximum + (full % segmentMaximum != 0 ? 1u : 0u);
}

unsigned int XCabrelonCPUDataLoadPayload::XgetSegmentLength (unsigned int full, unsigned short segmentMaximum, unsigned int index)
{
    if (index >= XgetSegmentCount (full, segmentMaximum))
        return 0;

    const auto start = (uint64) index * segmentMaximum;
    return (unsigned int) jmin ((uint64) segmentMaximum, (uint64) full - start);
}

bool XCabrelonCPUDataLoadPayload::XloadDataSegment (unsigned short segment, const unsigned char* data, unsigned short size)
{
    if (dataView == nullptr || (data == nullptr && size > 0))
        return false;

    if (size > segmentMax || size > dataAvailable)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonCPUDataLoadPayload->XloadDataSegment: Segment of " + String (size)
                                       + " bytes above the segment maximum " + String (segmentMax) + " or the buffer. Refused!");
        return false;
    }

    XloadPayloadNubmer (segment);
    currentDataSize = size;

    if (size > 0)
        memcpy (dataView, data, size);

    return true;
}

bool XCabrelonCPUDataLoadPayload::XreadDataSegment (unsigned short requestedSegment, unsigned short* segment,
                                                    unsigned char* destination, unsigned short* size)
{
    if (dataView == nullptr || destination == nullptr)
        return false;

    unsigned short received = 0;
    XreadPayloadNubmer (&received);

    const auto count = XgetSegmentCount (fullSize, segmentMax);
    const auto expected = XgetSegmentLength (fullSize, segmentMax, received);
    const auto lengthField = XreadUInt16 (frameView + XCabrelonMessage::C_lengthOffset);
    const int frameData = (int) lengthField - (int) C_lengthOverhead;

    if (received != requestedSegment || received >= count || frameData != (int) expected || expected > dataAvailable)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonCPUDataLoadPayload->XreadDataSegment: Segment " + String (received)
                                       + " with " + String (frameData) + " data bytes, expected segment "
                                       + String (requestedSegment) + " of " + String (count) + " with "
                                       + String (expected) + " bytes. Refused!");
        return false;
    }

    currentDataSize = (unsigned short) expected;
    memcpy (destination, dataView, expected);

    if (segment != nullptr)
        *segment = received;

    if (size != nullptr)
        *size = currentDataSize;

    return true;
}

bool XCabrelonCPUDataLoadPayload::XgetDataSegmentSizeAndBufferFromMessage (unsigned short* segment, unsigned char** data,
                                                                           unsigned short* size)
{
    if (dataView == nullptr)
        return false;

    const auto lengthField = XreadUInt16 (frameView + XCabrelonMessage::C_lengthOffset);

    if (lengthField < C_lengthOverhead || lengthField - C_lengthOverhead > dataAvailable)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonCPUDataLoadPayload->XgetDataSegmentSizeAndBufferFromMessage: Length field "
                                       + String (lengthField) + " does not fit the " + String (dataAvailable)
                                       + " data bytes received. Refused!");
        return false;
    }

    currentDataSize = (unsigned short) (lengthField - C_lengthOverhead);
    XreadPayloadNubmer (segment);

    if (data != nullptr)
        *data = dataView;

    if (size != nullptr)
        *size = currentDataSize;

    return true;
}

//==============================================================================
void XCabrelonCPULoadBeginPayload::XloadLoadType (unsigned char type)
{
    if (XisBlockMapped())
        *xfield (0) = type;
}

void XCabrelonCPULoadBeginPayload::XreadLoadType (unsigned char* type) const
{
    if (XisBlockMapped() && type != nullptr)
        *type = *xfield (0);
}

void XCabrelonCPUFileLoadBeginPayload::XloadFileInfo (const String& path, unsigned int size, const String& hash)
{
    if (! XisBlockMapped())
        return;

    xwriteText (C_path, C_pathSize, path);
    xwriteText (C_hash, C_hashSize, hash);
    XwriteUInt32 (xfield (C_size), size);
}

void XCabrelonCPUFileLoadBeginPayload::XreadFileInfo (String& path, unsigned int* size, String& hash) const
{
    if (! XisBlockMapped())
        return;

    path = xreadText (C_path, C_pathSize);
    hash = xreadText (C_hash, C_hashSize);

    if (size != nullptr)
        *size = XreadUInt32 (xfield (C_size));
}

//==============================================================================
bool XCabrelonCPUPCDataLoadPayload::XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset)
{
    frameView = nameView = sizeView = dataView = nullptr;
    bufferSize = 0;

    if (! XCabrelonCPUPayload::XinitializeMessage (buffer, size, offset))
        return false;

    nameView = xmapField (buffer, size, offset, C_nameSize);
    sizeView = xmapField (buffer, size, offset, 4);

    if (nameView == nullptr || sizeView == nullptr)
    {
        nameView = sizeView = nullptr;
        return false;
    }

    frameView = buffer;
    dataView = buffer + *offset;
    bufferSize = size;
    return true;
}

unsigned int XCabrelonCPUPCDataLoadPayload::XcalculateExtendedMessageLength()
{
    return C_fixedSize + (sizeView != nullptr ? XreadUInt32 (sizeView) : 0u);
}

bool XCabrelonCPUPCDataLoadPayload::XloadData (const String& name, const unsigned char* data, unsigned int size)
{
    if (dataView == nullptr || (data == nullptr && size > 0))
        return false;

    if ((uint64) size + C_frameOverhead > bufferSize)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonCPUPCDataLoadPayload->XloadData: " + String (size)
                                       + " data bytes do not fit a frame buffer of " + String (bufferSize) + ". Refused!");
        return false;
    }

    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (nameView), (int) C_nameSize, name);
    XwriteUInt32 (sizeView, size);

    if (size > 0)
        memcpy (dataView, data, size);

    return true;
}

bool XCabrelonCPUPCDataLoadPayload::XgetDataSizeAndBufferFromMessage (String& name, unsigned char** data, unsigned int* size) const
{
    if (dataView == nullptr)
        return false;

    // The frame ends where its own length says, and never past the bytes received.
    const auto lengthField = XreadUInt16 (frameView + XCabrelonMessage::C_lengthOffset);
    const uint64 frameLength = lengthField == XCabrelonMessage::C_extendedLengthMark
                                 ? (uint64) XreadUInt32 (frameView + XCabrelonMessage::C_extendedLengthOffset)
                                 : (uint64) lengthField;
    const auto frameSize = jmin ((uint64) bufferSize, frameLength + 2);
    const auto dataSize = XreadUInt32 (sizeView);

    if ((uint64) dataSize + C_frameOverhead > frameSize)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonCPUPCDataLoadPayload->XgetDataSizeAndBufferFromMessage: Data size "
                                       + String (dataSize) + " beyond the frame of " + String ((int64) frameSize)
                                       + " bytes. Refused!");
        return false;
    }

    name = XUtility::XcreateStringFromCharArray (reinterpret_cast<const char*> (nameView), (int) C_nameSize);

    if (data != nullptr)
        *data = dataView;

    if (size != nullptr)
        *size = dataSize;

    return true;
}

void XCabrelonCPUPCDataLoadPayload::XsetupCurrentDataSize (unsigned int size)
{
    if (sizeView != nullptr)
        XwriteUInt32 (sizeView, size);
}

//==============================================================================
XCabrelonCPUDataLoadPayload* XCabrelonCPUDataLoadMessage::xdataPayload (const char* operation) const
{
    auto* data = xpayloadAs<XCabrelonCPUDataLoadPayload>();

    if (data == nullptr)
        xlogNullPayload ("XCabrelonCPUDataLoadMessage", operation);

    return data;
}

bool XCabrelonCPUDataLoadMessage::XloadDataSegment (unsigned short segment, const unsigned char* data, unsigned short size)
{
    auto* payload = xdataPayload ("XloadDataSegment");
    return payload != nullptr && payload->XloadDataSegment (segment, data, size);
}

bool XCabrelonCPUDataLoadMessage::XreadDataSegment (unsigned short requestedSegment, unsigned short* segment,
                                                    unsigned char* destination, unsigned short* size)
{
    auto* payload = xdataPayload ("XreadDataSegment");
    return payload != nullptr && payload->XreadDataSegment (requestedSegment, segment, destination, size);
}

void XCabrelonCPUDataLoadMessage::XsetupFullMessageSize (unsigned int size)
{
    if (auto* payload = xdataPayload ("XsetupFullMessageSize"))
        payload->XsetupFullMessageSize (size);
}

void XCabrelonCPUDataLoadMessage::XsetupCurrentDataSize (unsigned short size)
{
    if (auto* payload = xdataPayload ("XsetupCurrentDataSize"))
        payload->XsetupCurrentDataSize (size);
}

bool XCabrelonCPUDataLoadMessage::XgetDataSegmentSizeAndBufferFromMessage (unsigned short* segment, unsigned char** data,
                                                                           unsigned short* size)
{
    auto* payload = xdataPayload ("XgetDataSegmentSizeAndBufferFromMessage");
    return payload != nullptr && payload->XgetDataSegmentSizeAndBufferFromMessage (segment, data, size);
}

void XCabrelonCPULoadBeginMessage::XloadLoadType (unsigned char type)
{
    if (auto* begin = xpayloadAs<XCabrelonCPULoadBeginPayload>())
        begin->XloadLoadType (type);
    else
        xlogNullPayload ("XCabrelonCPULoadBeginMessage", "XloadLoadType");
}

void XCabrelonCPULoadBeginMessage::XreadLoadType (unsigned char* type) const
{
    if (auto* begin = xpayloadAs<XCabrelonCPULoadBeginPayload>())
        begin->XreadLoadType (type);
    else
        xlogNullPayload ("XCabrelonCPULoadBeginMessage", "XreadLoadType");
}

void XCabrelonCPUFileLoadBeginMessage::XloadFileInfo (const String& path, unsigned int size, const String& hash)
{
    if (auto* begin = xpayloadAs<XCabrelonCPUFileLoadBeginPayload>())
        begin->XloadFileInfo (path, size, hash);
}

void XCabrelonCPUFileLoadBeginMessage::XreadFileInfo (String& path, unsigned int* size, String& hash) const
{
    if (auto* begin = xpayloadAs<XCabrelonCPUFileLoadBeginPayload>())
        begin->XreadFileInfo (path, size, hash);
}

//==============================================================================
bool XCabrelonCPUPCDataLoadMessage::XinitializeMessage (unsigned short* offset, void* buffer, unsigned int size)
{
    if (! XCabrelonCPUMessage::XinitializeMessage (offset, buffer, size))
        return false;

    xwritePayloadType (XCabrelonPayloadPCData);
    return true;
}

XCabrelonCPUPCDataLoadPayload* XCabrelonCPUPCDataLoadMessage::xdataPayload (const char* operation) const
{
    auto* data = xpayloadAs<XCabrelonCPUPCDataLoadPayload>();

    if (data == nullptr)
        xlogNullPayload ("XCabrelonCPUPCDataLoadMessage", operation);

    return data;
}

bool XCabrelonCPUPCDataLoadMessage::XloadData (const String& name, const unsigned char* data, unsigned int size)
{
    auto* payload = xdataPayload ("XloadData");
    return payload != nullptr && payload->XloadData (name, data, size);
}

bool XCabrelonCPUPCDataLoadMessage::XgetDataSizeAndBufferFromMessage (String& name, unsigned char** data, unsigned int* size) const
{
    auto* payload = xdataPayload ("XgetDataSizeAndBufferFromMessage");
    return payload != nullptr && payload->XgetDataSizeAndBufferFromMessage (name, data, size);
}

void XCabrelonCPUPCDataLoadMessage::XsetupCurrentDataSize (unsigned int size)
{
    if (auto* payload = xdataPayload ("XsetupCurrentDataSize"))
        payload->XsetupCurrentDataSize (size);
}
