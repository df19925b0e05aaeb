#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClientConnection.h"
#include <atomic>
#include <memory>

class XDeviceID;

// How a Cabrelon frame travelled: written at frame offset 4.
enum XCabrelonPortType : unsigned char
{
    XCabrelonPortTypeTCP = 1,
    XCabrelonPortTypeUDP = 2
};

// What the payload of a Cabrelon frame holds: written at frame offset 17.
enum XCabrelonPayloadType : unsigned char
{
    XCabrelonPayloadDSP = 0,       // one DSP value, read or write
    XCabrelonPayloadCPU = 1,       // a CPU command and what it carries
    XCabrelonPayloadMultiDSP = 2,  // several DSP values
    XCabrelonPayloadPCData = 3     // a whole panel file in one extended frame
};

//==============================================================================
// The part of a frame behind the 19-byte header. A payload keeps views (positions) into the
// frame buffer of its message and no copy of the values. The base payload has no fields.
class XCabrelonPayload
{
public:
    XCabrelonPayload() = default;
    virtual ~XCabrelonPayload() = default;

    // Maps the payload's fields from *offset onward and advances *offset by its fixed part.
    // False, with every view left unset, when the buffer of `size` bytes cannot hold the fixed
    // part there (or there is no buffer); the payload's operations then do nothing.
    virtual bool XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset);
    virtual unsigned short XcalculateMessageLength();
    virtual unsigned short XcalculateMaxMessageLength();
    virtual unsigned int XcalculateExtendedMessageLength();
    // The payload's secret field (a password) when it is mapped: its view and length.
    virtual const unsigned char* XgetSecretField (unsigned int& length) const   { length = 0; return nullptr; }

    // Numbers on the wire are most significant byte first.
    static void XwriteUInt16 (unsigned char* field, unsigned short value);
    static unsigned short XreadUInt16 (const unsigned char* field);
    static void XwriteUInt32 (unsigned char* field, unsigned int value);
    static unsigned int XreadUInt32 (const unsigned char* field);

protected:
    // The view of a field of `count` bytes at *offset, which then moves past it; null, with the
    // offset left alone, when the field does not lie wholly inside the buffer.
    static unsigned char* xmapField (unsigned char* buffer, unsigned int size, unsigned short* offset, unsigned int count);

private:
    JUCE_DECLARE_NON_COPYABLE (XCabrelonPayload)
};

//==============================================================================
// One frame of the Cabrelon protocol, on TCP and UDP alike:
//
//   0 start 0x04 | 1-2 length L | 3 checksum | 4 port type | 5-10 source MAC |
//   11-16 destination MAC | 17 payload type | 18 result code | 19.. payload | L+1 end 0x05
//
// L counts the bytes from offset 1 to the last payload byte (18 + payload); the whole frame is
// L + 2 bytes. In the extended form L is 0xFFFF and a 32-bit length E stands at offsets 21-24,
// behind the CPU command word. The checksum is the 8-bit sum of offsets 1 to L (or E) without
// offset 3.
//
// One class serves both directions: a sender fills the payload and stamps length, checksum,
// start and end bytes; a receiver lays a message over the received bytes and reads the fields.
// Each message kind derives from this class and creates its own payload kind.
class XCabrelonMessage
{
public:
    XCabrelonMessage() = default;
    virtual ~XCabrelonMessage();

    // Prepares the message over `buffer` (`size` bytes, which stay the caller's) or, without a
    // buffer, over a zero-filled buffer of XcalculateMaxMessageLength() bytes that the message
    // owns; maps the header and the payload and writes result code 0. False, with a log line
    // and every field unmapped, when the buffer is too short for the header and the fixed part
    // of the kind's payload, or when a kind whose frames do not fit 16 bits is given no buffer.
    virtual bool XinitializeMessage (unsigned short* offset, void* buffer, unsigned int size);
    // 18 + the payload's length: the value L (0xFFFF when it does not fit).
    virtual unsigned short XcalculateMessageLength();
    // 20 + the payload's largest length: the buffer a message allocates (0xFFFF when too big).
    virtual unsigned short XcalculateMaxMessageLength();
    // 18 + the payload's extended length: the value E.
    virtual unsigned int XcalculateExtendedMessageLength();

    // The frame bytes that are secret (a password): every dump of the frame masks them and
    // senders pass them on to the transport's dumps. Empty for most kinds.
    XSecretRange XgetSecretRange() const;
    // Writes the label and the frame (up to its length) as hex to the debug output, secrets masked.
    void XdumpMessage (const String& label) const;

    bool XisInitialized() const                    { return lengthView != nullptr; }
    XCabrelonPayload* XgetPayload() const          { return payload.get(); }

    // Makes the buffer exactly one frame long for the current contents (L + 2 bytes): an own
    // zero-filled buffer, every field mapped again, the old contents not carried over. Nothing
    // changes when the buffer already has that size. False when no frame could be mapped.
    bool XregenerateMessageBufferFromMessageLength();

    //==============================================================================
    // Stamping a frame before it is sent.
    // Destination (zeros for none) and, as source, the system device's MAC (zeros for none).
    void XupdateSourceDestMacAddress (const unsigned char* destination);
    void XupdatePortType (XCabrelonPortType type);
    void XupdateResultCode (unsigned char code);
    // Writes L, start and end bytes and the checksum; gives L, or 0 with a log line.
    unsigned short XupdateMessageLengthAndCRC();
    // Writes 0xFFFF, E, start and end bytes and the extended checksum; gives E, or 0.
    unsigned int XupdateExtendedMessageLengthAndCRC();

    //==============================================================================
    // Reading the message's own buffer.
    unsigned short XgetLength() const;
    unsigned int XgetExtendedMessageLength() const;
    unsigned char XgetMessageResultCode() const;
    unsigned char* XgetMessageBufferAndSize (unsigned short* size) const;
    unsigned char* XgetExtendedMessageBufferAndSize (unsigned int* size) const;
    // The buffer and the smaller of its size and L + 2.
    unsigned char* XgetMessageBufferAndMessageLength (unsigned short* length) const;
    const unsigned char* XgetSourceMacAddress() const   { return sourceMacView; }
    // True when the checksum byte matches the normal-form checksum over the length in the
    // buffer; false, with a log line, on a mismatch or a length beyond the buffer.
    bool XvalidateMessageCRC() const;

    //==============================================================================
    // Header fields of raw received bytes, before any message exists. `length` is the number of
    // frame bytes the caller holds (for a whole frame: its length value + 2, or the frame block's
    // size); a field is read only when it lies wholly inside them, so no reader reaches past a
    // short frame.
    static void XsetSystemDevice (XDeviceID* device);
    static XDeviceID* XgetSystemDevice()           { return C_systemDevice.load(); }
    static bool XisSelfBroadcastMessage (const void* frame, unsigned int length);
    static unsigned long long XgetDeviceID (const void* frame, unsigned int length);  // 0 when short
    static unsigned char XgetPortType (const void* frame, unsigned int length);       // 99 when short
    static unsigned char XgetPayloadType (const void* frame, unsigned int length);    // 99 when short
    static unsigned char XgetResultCode (const void* frame, unsigned int length);     // 0 when short

    // True when `count` bytes from `offset` lie inside `length` bytes (the static readers' test).
    static bool XholdsField (unsigned int length, unsigned int offset, unsigned int count)
    {
        return offset <= length && count <= length - offset;
    }

    static constexpr unsigned char C_startByte = 0x04;
    static constexpr unsigned char C_endByte = 0x05;
    static constexpr unsigned short C_extendedLengthMark = 0xFFFF;
    static constexpr unsigned int C_headerSize = 19;       // start byte to result code
    static constexpr unsigned short C_emptyLength = 18;    // L of a frame without payload
    static constexpr unsigned int C_lengthOffset = 1;
    static constexpr unsigned int C_checksumOffset = 3;
    static constexpr unsigned int C_portTypeOffset = 4;
    static constexpr unsigned int C_sourceMacOffset = 5;
    static constexpr unsigned int C_destinationMacOffset = 11;
    static constexpr unsigned int C_payloadTypeOffset = 17;
    static constexpr unsigned int C_resultCodeOffset = 18;
    static constexpr unsigned int C_payloadOffset = 19;
    static constexpr unsigned int C_extendedLengthOffset = 21;
    static constexpr unsigned char C_invalidHeaderValue = 99;

    // Every frame sent carries its checksum; nothing in the system turns it off.
    static std::atomic<bool> C_needToGenerateCRC;

protected:
    // Takes ownership; message kinds call it in their constructors.
    void xsetPayload (XCabrelonPayload* newPayload)   { payload.reset (newPayload); }
    // The payload when it is of the kind an operation needs, else null.
    template <typename PayloadKind>
    PayloadKind* xpayloadAs() const                    { return dynamic_cast<PayloadKind*> (payload.get()); }
    // Writes the payload-type byte when the frame is mapped.
    void xwritePayloadType (unsigned char type);
    unsigned char* xgetBuffer() const                  { return buffer; }
    unsigned int xgetBufferSize() const                { return bufferSize; }
    // Records a smaller size for the buffer and maps the frame again over it; false, with
    // nothing changed, for a size beyond the buffer the message has.
    bool xshrinkBufferSize (unsigned int size);
    // The name that the kind's log lines carry.
    virtual const char* xgetKindName() const           { return "XCabrelonMessage"; }
    // Kinds that carry further payloads behind the first map them here, from *offset on, each
    // time the frame is mapped; false refuses the frame. Called with no buffer to unmap them.
    virtual bool xmapFurtherPayloads (unsigned char*, unsigned int, unsigned short*)   { return true; }

private:
    void xclearViews();
    void xreleaseBuffer();
    bool xmapFrame (unsigned short* offset);
    // The checksum of offsets 1 to `count` without offset 3; false when they leave the buffer.
    bool xgenerateCRC8 (unsigned int count, unsigned char& checksum) const;
    // Writes the length field (and E), start and end bytes and the checksum of a frame of `length`.
    bool xstampFrame (bool extended, unsigned int length);

    std::unique_ptr<XCabrelonPayload> payload;
    unsigned char* payloadTypeView = nullptr;
    bool ownsBuffer = false;
    HeapBlock<unsigned char> ownBuffer;
    unsigned char* buffer = nullptr;
    unsigned int bufferSize = 0;
    unsigned char* lengthView = nullptr;
    unsigned char* extendedLengthView = nullptr;
    unsigned char* checksumView = nullptr;
    unsigned char* portTypeView = nullptr;
    unsigned char* sourceMacView = nullptr;
    unsigned char* destinationMacView = nullptr;
    unsigned char* resultCodeView = nullptr;

    // Set once when the service starts, read by every network thread afterwards.
    static std::atomic<XDeviceID*> C_systemDevice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonMessage)
};
