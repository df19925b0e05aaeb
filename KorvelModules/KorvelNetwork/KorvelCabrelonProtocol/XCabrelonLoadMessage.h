#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonCPUMessage.h"

// The load-type byte of a load-begin message: every transfer of this system sends 0.
enum XCabrelonDataLoadType : unsigned char
{
    XCabrelonDataLoadTypeDefault = 0
};

//==============================================================================
// One data segment of a segmented transfer: the CPU header (the payload number is the
// segment's index) and the data from payload byte 6. A transfer of T bytes in segments of at
// most M bytes has T / M whole segments and one more for a remainder; segment i carries bytes
// i * M up to the smaller of (i + 1) * M and T.
class XCabrelonCPUDataLoadPayload : public XCabrelonCPUPayload
{
public:
    explicit XCabrelonCPUDataLoadPayload (unsigned short segmentMaximum = 0) : segmentMax (segmentMaximum)   {}

    bool XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset) override;
    unsigned short XcalculateMessageLength() override        { return xclampedLength (currentDataSize); }
    unsigned short XcalculateMaxMessageLength() override     { return xclampedLength (segmentMax); }

    // Writes the segment number and copies `size` bytes into the data area. Refused (false,
    // logged, nothing written) when size is above the segment maximum or beyond the buffer.
    bool XloadDataSegment (unsigned short segment, const unsigned char* data, unsigned short size);
    // Copies the segment of a read reply to destination, which has room for the requested
    // segment's length (from the full size and the segment maximum). Only after the reply's
    // segment number equals the requested one and lies below the segment count, and the
    // frame's own data length (length field - 24) equals that length; otherwise false, logged,
    // and nothing copied. segment and size receive the reply's number and the length.
    bool XreadDataSegment (unsigned short requestedSegment, unsigned short* segment, unsigned char* destination,
                           unsigned short* size);
    void XsetupFullMessageSize (unsigned int size)   { fullSize = size; }
    void XsetupCurrentDataSize (unsigned short size) { currentDataSize = size; }
    // A received segment: its number, the position of its data in the frame and its length
    // from the frame's length field. False, logged, with nothing given, when the length field
    // is below 24 or the data it names reaches past the bytes received.
    bool XgetDataSegmentSizeAndBufferFromMessage (unsigned short* segment, unsigned char** data, unsigned short* size);

    unsigned short XgetSegmentMaximum() const    { return segmentMax; }
    unsigned short XgetCurrentDataSize() const   { return currentDataSize; }
    unsigned int XgetFullMessageSize() const     { return fullSize; }

    // The segment count of a transfer (0 for a segment maximum of 0), and the length of
    // segment `index` (0 at or past the count).
    static unsigned int XgetSegmentCount (unsigned int fullSize, unsigned short segmentMaximum);
    static unsigned int XgetSegmentLength (unsigned int fullSize, unsigned short segmentMaximum, unsigned int index);

    // The bytes of the frame header and the CPU header that the length field counts besides data.
    static constexpr unsigned int C_lengthOverhead = 24;

private:
    static unsigned short xclampedLength (unsigned short data)   { return (unsigned short) jmin (0xFFFF, C_size + data); }

    unsigned short segmentMax;
    unsigned char* frameView = nullptr;
    unsigned char* dataView = nullptr;
    unsigned int dataAvailable = 0;  // bytes mapped from the data position on
    unsigned short currentDataSize = 0;
    unsigned int fullSize = 0;
};

// The begin message of a segmented transfer: the CPU header and the load-type byte.
class XCabrelonCPULoadBeginPayload : public XCabrelonCPUBlockPayload
{
public:
    XCabrelonCPULoadBeginPayload() : XCabrelonCPUBlockPayload (1)   {}

    void XloadLoadType (unsigned char type);
    void XreadLoadType (unsigned char* type) const;
};

// The begin message of a file load: path (120-byte text), hash text (32) and size.
class XCabrelonCPUFileLoadBeginPayload : public XCabrelonCPUBlockPayload
{
public:
    XCabrelonCPUFileLoadBeginPayload() : XCabrelonCPUBlockPayload (C_blockSize)   {}

    void XloadFileInfo (const String& path, unsigned int size, const String& hash);
    void XreadFileInfo (String& path, unsigned int* size, String& hash) const;

    static constexpr unsigned short C_blockSize = 156;
    static constexpr unsigned int C_path = 0, C_hash = 120, C_size = 152;
    static constexpr unsigned int C_pathSize = 120, C_hashSize = 32;
};

// A whole file in one extended frame (payload type 3): name (32-byte text), data size, data.
class XCabrelonCPUPCDataLoadPayload : public XCabrelonCPUPayload
{
public:
    bool XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset) override;
    unsigned short XcalculateMessageLength() override        { return C_fixedSize; }
    unsigned short XcalculateMaxMessageLength() override     { return C_fixedSize; }
    unsigned int XcalculateExtendedMessageLength() override;

    // Refused (false, logged, nothing written) when the data does not fit the buffer.
    bool XloadData (const String& name, const unsigned char* data, unsigned int size);
    // The name, the data size and the position of the data in the frame. False, logged, with
    // nothing given, when the data size names more bytes than the frame holds.
    bool XgetDataSizeAndBufferFromMessage (String& name, unsigned char** data, unsigned int* size) const;
    void XsetupCurrentDataSize (unsigned int size);

    static constexpr unsigned short C_fixedSize = 42;
    static constexpr unsigned int C_nameSize = 32;
    // Frame bytes besides the data: 19 header, 42 payload, the end byte.
    static constexpr unsigned int C_frameOverhead = 62;

private:
    unsigned char* frameView = nullptr;
    unsigned char* nameView = nullptr;
    unsigned char* sizeView = nullptr;
    unsigned char* dataView = nullptr;
    unsigned int bufferSize = 0;
};

//==============================================================================
// A data segment. The plain class (segment maximum 0) serves for received frames, where every
// length comes from the frame; each load kind below carries its own segment maximum.
class XCabrelonCPUDataLoadMessage : public XCabrelonCPUMessage
{
public:
    XCabrelonCPUDataLoadMessage()   { xsetPayload (new XCabrelonCPUDataLoadPayload()); }

    bool XloadDataSegment (unsigned short segment, const unsigned char* data, unsigned short size);
    bool XreadDataSegment (unsigned short requestedSegment, unsigned short* segment, unsigned char* destination,
                           unsigned short* size);
    void XsetupFullMessageSize (unsigned int size);
    void XsetupCurrentDataSize (unsigned short size);
    bool XgetDataSegmentSizeAndBufferFromMessage (unsigned short* segment, unsigned char** data, unsigned short* size);

protected:
    explicit XCabrelonCPUDataLoadMessage (XCabrelonCPUDataLoadPayload* kindPayload)   { xsetPayload (kindPayload); }
    const char* xgetKindName() const override   { return "XCabrelonCPUDataLoadMessage"; }

private:
    XCabrelonCPUDataLoadPayload* xdataPayload (const char* operation) const;
};

// The eight load kinds differ only in their segment maximum.
#define KORVEL_CABRELON_LOAD_KIND(Kind, segmentMaximum)                                                     \
    class XCabrelonCPU##Kind##LoadPayload : public XCabrelonCPUDataLoadPayload                              \
    {                                                                                                       \
    public:                                                                                                 \
        XCabrelonCPU##Kind##LoadPayload() : XCabrelonCPUDataLoadPayload (segmentMaximum)   {}               \
    };                                                                                                      \
    class XCabrelonCPU##Kind##LoadMessage : public XCabrelonCPUDataLoadMessage                              \
    {                                                                                                       \
    public:                                                                                                 \
        static constexpr unsigned short C_segmentMaximum = segmentMaximum;                                  \
        XCabrelonCPU##Kind##LoadMessage() : XCabrelonCPUDataLoadMessage (new XCabrelonCPU##Kind##LoadPayload()) {} \
    protected:                                                                                              \
        const char* xgetKindName() const override   { return "XCabrelonCPU" #Kind "LoadMessage"; }          \
    };

KORVEL_CABRELON_LOAD_KIND (Netlist, 1024)
KORVEL_CABRELON_LOAD_KIND (Schematic, 512)
KORVEL_CABRELON_LOAD_KIND (Firmware, 512)
KORVEL_CABRELON_LOAD_KIND (ZipFirmware, 4096)
KORVEL_CABRELON_LOAD_KIND (Preset, 512)
KORVEL_CABRELON_LOAD_KIND (PanelMini, 1024)
KORVEL_CABRELON_LOAD_KIND (File, 4096)
KORVEL_CABRELON_LOAD_KIND (3rdPartyConfig, 512)

#undef KORVEL_CABRELON_LOAD_KIND

// The begin message of a segmented transfer: a 27-byte frame.
class XCabrelonCPULoadBeginMessage : public XCabrelonCPUMessage
{
public:
    XCabrelonCPULoadBeginMessage()   { xsetPayload (new XCabrelonCPULoadBeginPayload()); }

    void XloadLoadType (unsigned char type);
    void XreadLoadType (unsigned char* type) const;

protected:
    const char* xgetKindName() const override   { return "XCabrelonCPULoadBeginMessage"; }
};

// The begin message of a file load: a 182-byte frame.
class XCabrelonCPUFileLoadBeginMessage : public XCabrelonCPUMessage
{
public:
    XCabrelonCPUFileLoadBeginMessage()   { xsetPayload (new XCabrelonCPUFileLoadBeginPayload()); }

    void XloadFileInfo (const String& path, unsigned int size, const String& hash);
    void XreadFileInfo (String& path, unsigned int* size, String& hash) const;

protected:
    const char* xgetKindName() const override   { return "XCabrelonCPUFileLoadBeginMessage"; }
};

// A whole panel file (configuration, image or firmware package) in one extended frame of
// payload type 3. It never sizes its own buffer: the caller gives one of at least the data
// size + 62 bytes.
class XCabrelonCPUPCDataLoadMessage : public XCabrelonCPUMessage
{
public:
    XCabrelonCPUPCDataLoadMessage()   { xsetPayload (new XCabrelonCPUPCDataLoadPayload()); }

    bool XinitializeMessage (unsigned short* offset, void* buffer, unsigned int size) override;
    unsigned short XcalculateMessageLength() override      { return C_extendedLengthMark; }
    unsigned short XcalculateMaxMessageLength() override   { return C_extendedLengthMark; }

    bool XloadData (const String& name, const unsigned char* data, unsigned int size);
    bool XgetDataSizeAndBufferFromMessage (String& name, unsigned char** data, unsigned int* size) const;
    void XsetupCurrentDataSize (unsigned int size);

protected:
    const char* xgetKindName() const override   { return "XCabrelonCPUPCDataLoadMessage"; }

private:
    XCabrelonCPUPCDataLoadPayload* xdataPayload (const char* operation) const;
};
