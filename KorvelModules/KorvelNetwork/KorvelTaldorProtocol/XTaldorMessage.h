#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClientConnection.h"
#include "KorvelNetwork/KorvelTaldorProtocol/KorvelSystemTargetID.h"

#include <memory>

// The command words of the Taldor protocol; the number is the word's row in
// XTaldorMessage::C_protocolCommand. Row 0 ("*") is never a valid command.
enum KorvelTaldorCommandID : int
{
    KorvelTaldorCommandNone = 0,
    KorvelTaldorCommandOk = 1,
    KorvelTaldorCommandError = 2,
    KorvelTaldorCommandKeepAlive = 3,
    KorvelTaldorCommandDevInfo = 4,
    KorvelTaldorCommandHeartBeat = 5,
    KorvelTaldorCommandProjectGroup = 6,
    KorvelTaldorCommandGet = 7,
    KorvelTaldorCommandGetStr = 8,
    KorvelTaldorCommandSet = 9,
    KorvelTaldorCommandSetStr = 10,
    KorvelTaldorCommandSubscribe = 11,
    KorvelTaldorCommandUnsubscribe = 12,
    KorvelTaldorCommandUpdate = 13,
    KorvelTaldorCommandUpdateStr = 14,
    KorvelTaldorCommandUpload = 15,
    KorvelTaldorCommandDownload = 16,
    KorvelTaldorCommandGetFileInfo = 17,
    KorvelTaldorCommandUploadFile = 18,
    KorvelTaldorCommandDownloadFile = 19,
    KorvelTaldorCommandDeleteFile = 20,
    KorvelTaldorCommandLock = 21,
    KorvelTaldorCommandUnlock = 22,
    KorvelTaldorCommandRun = 23,
    KorvelTaldorCommandReset = 24,
    KorvelTaldorCommandSetEthernet = 25,

    KorvelTaldorCommandCount = 26
};

// How a command's segment values are written: numeric text, NUL-ended text or a stuffed block.
enum KorvelTaldorMessageType : int
{
    KorvelTaldorMessageNumeric = 0,
    KorvelTaldorMessageString = 1,
    KorvelTaldorMessageBinary = 2
};

// What a target path addresses, found from its prefix.
enum KorvelTaldorTargetType : int
{
    KorvelTaldorTargetInternal = 0,
    KorvelTaldorTargetSystem = 1,
    KorvelTaldorTargetDevice = 2,
    KorvelTaldorTargetDSPControl = 3,
    KorvelTaldorTargetDSPBinary = 4,
    KorvelTaldorTargetCTLControl = 5,
    KorvelTaldorTargetOther = 6
};

// The outcome a message object carries (not its frame). Request handlers set 0 or a failure
// code; any value is possible, the named ones have a fixed meaning.
enum KorvelMessageResultCode : int
{
    KorvelMessageResultSuccess = 0,
    KorvelMessageResultPending = 1,  // after initialisation or reset
    KorvelMessageResultBusy = 10     // the device takes no commands for now
};

//==============================================================================
// One message of the Taldor text protocol: ESC, the command word, a blank, an optional "<ID>",
// segments "target:value" joined by ";", and CR.
//
// An object builds an outgoing frame in its own buffer (XinitializeMessage, the XaddXxxSegment
// operations, XgetOutgoingMessageBuffer) and reads a received frame in place
// (XinterpretMessageBuffer, XinterpretNextSegment): targets and numeric and string values point
// into the caller's bytes, which must stay valid and unchanged while they are read; binary
// values are decoded into a block of the message. The kinds differ in how values are written and
// read and in which commands they take. An object belongs to one thread at a time.
//
// Values of secret targets (XisSecretTarget: passwords, PIN codes) travel in clear text, as the
// protocol has them; every hex dump of a frame masks them (XgetOutgoingSecretRange,
// XfindSecretRange, XdumpFrame).
class XTaldorMessage
{
public:
    XTaldorMessage() = default;
    virtual ~XTaldorMessage() = default;

    // True when this kind takes the command: "Ok" and every command of its own kind.
    virtual bool XvalidateMessageCommandType (KorvelTaldorCommandID command) const = 0;
    virtual KorvelTaldorMessageType XgetMessageType() const = 0;

    //==============================================================================
    // Building.
    // Starts a new frame in a fresh 128-byte buffer. False (the message left as it was) when
    // the kind refuses the command.
    bool XinitializeMessage (KorvelTaldorCommandID command, uint32 messageID = 0);
    // Starts the frame anew in the same buffer; the command must be the message's own. After
    // 3601 resets the next one makes a fresh buffer, so a grown buffer does not stay large.
    bool XresetMessage (KorvelTaldorCommandID command, uint32 messageID = 0);

    // Each add returns the segment count after it, or 0 when the segment was refused (no
    // buffer, a command the kind refuses, a text value on a binary message, the 256th segment);
    // a refused add leaves the frame unchanged. The command is only tested against the kind.
    uint8 XaddSegment (KorvelTaldorCommandID command, const unsigned char* target, uint32 targetLength,
                       const unsigned char* value, uint32 valueLength);
    uint8 XaddSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target,
                             const unsigned char* value, uint32 valueLength);

    uint8 XaddNumericSegment (KorvelTaldorCommandID command, const String& target, const String& value);
    uint8 XaddNumericSegment (KorvelTaldorCommandID command, const String& target, const char* value);
    uint8 XaddNumericSegment (KorvelTaldorCommandID command, const String& target, int value);
    uint8 XaddNumericSegment (KorvelTaldorCommandID command, const String& target, double value);
    uint8 XaddNumericSegment (KorvelTaldorCommandID command, const String& target, bool value);
    uint8 XaddNumericSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target, const String& value);
    uint8 XaddNumericSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target, const char* value);
    uint8 XaddNumericSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target, int value);
    uint8 XaddNumericSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target, double value);
    uint8 XaddNumericSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target, bool value);

    uint8 XaddStringSegment (KorvelTaldorCommandID command, const String& target, const String& text);
    uint8 XaddStringSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target, const String& text);
    // The two segments path + "/size" (size in decimal) and path + "/hash"; both or neither.
    uint8 XaddStringFileInfoSegment (KorvelTaldorCommandID command, const String& path, uint32 size,
                                     const String& hash);

    uint8 XaddBinarySegment (KorvelTaldorCommandID command, const String& target, const void* bytes, uint32 length);
    uint8 XaddBinarySystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target,
                                   const void* bytes, uint32 length);

    // The frame built so far; valid until the next change of the message (the buffer moves when
    // it grows or is replaced). Null, with length 0, before the first initialisation.
    const unsigned char* XgetOutgoingMessageBuffer (uint32& length) const;
    // The size of the outgoing buffer (a multiple of 128; 0 before the first initialisation).
    uint32 XgetOutgoingCapacity() const                         { return outgoingCapacity; }
    // The bytes of the outgoing frame that hold values of secret targets (empty when none).
    XSecretRange XgetOutgoingSecretRange() const;

    uint8 XgetNumberOfSegments() const                          { return segmentCount; }
    KorvelTaldorCommandID XgetMessageCommandID() const          { return commandID; }
    uint32 XgetMessageID() const                                { return messageID; }
    KorvelMessageResultCode XgetMessageResultCode() const       { return resultCode; }
    void XsetMessageResultCode (KorvelMessageResultCode code)   { resultCode = code; }

    //==============================================================================
    // Reading a received frame in place.
    // True when the frame starts with ESC, ends with CR, holds a known command word and, when
    // present, a well-formed "<ID>". Reading never goes past `length` bytes.
    bool XinterpretMessageBuffer (const unsigned char* frame, uint32 length);
    // The next segment: true while one is found. Target and value point into the frame (binary
    // values: into the message's decoded block, valid until the next read or build); an empty
    // value gives a null pointer and length 0. False at the end of the frame and on a malformed
    // segment (XgetParseError then tells what was wrong).
    bool XinterpretNextSegment (const unsigned char*& target, uint32& targetLength,
                                const unsigned char*& value, uint32& valueLength);
    // Why the last XinterpretMessageBuffer or XinterpretNextSegment refused the frame; empty
    // after a success and at the plain end of the segments.
    const String& XgetParseError() const                        { return parseError; }

    //==============================================================================
    // The protocol's tables.
    static constexpr int C_protocolCommandCount = KorvelTaldorCommandCount;
    static const char* const C_protocolCommand[C_protocolCommandCount];
    static const KorvelTaldorMessageType C_protocolCommandMsgType[C_protocolCommandCount];
    static const int8 C_protocolCommandSize[C_protocolCommandCount];
    static constexpr int8 C_protocolCommandMaxSize = 12;

    static constexpr unsigned char C_esc = 0x1B;
    static constexpr unsigned char C_cr = 0x0D;
    static constexpr unsigned char C_space = 0x20;
    static constexpr unsigned char C_segmentSeparator = ';';
    static constexpr unsigned char C_targetSeparator = ':';

    static constexpr const char* C_internalTargetPrefix = "/Int/";
    static constexpr const char* C_systemTargetPrefix = "/Sys/";
    static constexpr const char* C_deviceTargetPrefix = "/Dev/";
    static constexpr const char* C_dspControlTargetPrefix = "/DSP/";
    static constexpr const char* C_dspBinaryTargetPrefix = "/D_B/";
    static constexpr const char* C_ctlControlTargetPrefix = "/CTL";
    static constexpr const char* C_systemBroadcastMac = "00-00-00-00-00-00";
    static const String C_systemBroadcastMacString;

    // The system targets, row n at index n (KorvelSystemTargetID).
    static const char* const C_systemTarget[KorvelSystemTargetCount];
    static constexpr int C_systemTargetMaxSize = 26;
    // A path longer than this is never looked up (XdetermineTargetID).
    static constexpr uint32 C_maxLookupTargetSize = 200;
    // A received segment whose target is longer than this is malformed.
    static constexpr uint32 C_maxReceivedTargetSize = 1024;
    // Each message ID is at most this (it must fit 32 bits and is at most ten digits).
    static constexpr int C_maxMessageIDDigits = 10;
    // A message holds at most this many segments.
    static constexpr int C_maxSegmentCount = 255;
    // The bytes of one chunk of a file range.
    static constexpr uint32 C_maxFileRangeSize = 1048576;
    static constexpr uint32 C_initialBufferSize = 128;
    static constexpr int C_resetReuseCount = 3600;

    // Builds the command and target tables once (thread-safe); every operation that needs them
    // builds them first, so calling this is only a way to pay the cost early.
    static void XinitializeSubSystem();

    static KorvelTaldorMessageType XgetCommandMessageType (KorvelTaldorCommandID command);
    // A message object of the kind that reads and writes the command's frames; null for a
    // command outside 1 to 25.
    static std::unique_ptr<XTaldorMessage> XcreateMessageForCommand (KorvelTaldorCommandID command);

    // The command word of a frame: 0 when the frame does not start with ESC and end with CR
    // (silently) or holds no known word (the frame is dumped, secrets masked).
    static KorvelTaldorCommandID XobtainValidateCommandID (const unsigned char* frame, uint32 length);

    // The path of a system target; the empty text for a number outside 0 to 712.
    static const String& XgetSystemTarget (KorvelSystemTargetID target);
    static uint8 XgetSystemTargetSize (KorvelSystemTargetID target);
    // The number of a path, or KorvelSystemTargetUnknown (null, empty or longer than
    // C_maxLookupTargetSize: with a log line). Found by the path's hash, confirmed by the row's
    // text (other paths can share a hash). The form with `hash` gives the path's 64-bit hash
    // as well (0 when the path is refused), the key of parameter paths that are not in the table.
    static KorvelSystemTargetID XdetermineTargetID (const unsigned char* path, uint32 length);
    static KorvelSystemTargetID XdetermineTargetID (const unsigned char* path, uint32 length, int64& hash);
    // The 64-bit string hash of a path (h = 101 * h + c over its characters), the same as
    // String::hashCode64 of the path's text.
    static int64 XcalculateTargetHash (const unsigned char* path, uint32 length);

    static KorvelTaldorTargetType XdetermineTargetType (const unsigned char* path, uint32 length);
    static bool XisInternalTarget (const unsigned char* path, uint32 length);
    // Targets whose values are secrets (passwords, PIN codes): masked in every dump.
    static bool XisSecretTarget (KorvelSystemTargetID target);
    static bool XisSecretTarget (const unsigned char* path, uint32 length);

    // A file target "path[start end total]": true when it ends in a range with start < end,
    // end <= total and end - start <= C_maxFileRangeSize. `pathLength` is the bytes before the
    // "[" that gave the range (the whole length when none did); `values` gets start, end, total.
    static bool XinterpretFileTargetInfo (const unsigned char* target, uint32 length, uint32& pathLength,
                                          uint32* values);

    // The span of a frame (any frame, received or built) from the first value of a secret target
    // to the end of the last one; empty when the frame has none. Never reads past `length`.
    static XSecretRange XfindSecretRange (const unsigned char* frame, uint32 length);
    // Dumps the frame to the debug output with the label, secret values masked.
    static void XdumpFrame (const String& label, const unsigned char* frame, uint32 length);

    // Byte stuffing of binary values: COBS, every encoded byte XOR 0x0D, so the value holds no
    // CR. XstuffBytes writes at most XgetMaxStuffedSize (length) bytes and returns the count.
    // XunstuffBytes needs room for length + 1 bytes at `raw`; false (with the log line) for an
    // encoding that does not hold together, `rawLength` then being what was decoded before.
    static uint32 XgetMaxStuffedSize (uint32 length)   { return length + length / 254 + 1; }
    static uint32 XstuffBytes (const unsigned char* raw, uint32 length, unsigned char* stuffed);
    static bool XunstuffBytes (const unsigned char* stuffed, uint32 length, unsigned char* raw, uint32& rawLength);

protected:
    // Per kind: read the value at the read position, write a value and the final CR. A text is
    // written as its UTF-8 bytes unless the kind refuses texts.
    virtual bool xreadData (const unsigned char*& data, uint32& length) = 0;
    virtual bool xwriteData (const String& text);
    virtual bool xwriteData (const unsigned char* bytes, uint32 length) = 0;

    // Grows the outgoing buffer to hold `extra` bytes past its length; false when that would
    // pass the 32-bit size.
    bool xmakeRoom (uint64 extra);
    void xappend (const void* bytes, uint32 count);
    void xappendByte (unsigned char byte)   { outgoing[outgoingLength++] = byte; }
    unsigned char* xgetWritePosition()      { return outgoing.get() + outgoingLength; }
    void xadvance (uint32 count)            { outgoingLength += count; }
    void xsetParseError (const String& error);

    // The received frame (not owned) and the read position in it.
    const unsigned char* frame = nullptr;
    uint32 readPosition = 0;
    uint32 frameLength = 0;

private:
    uint8 xaddSegment (KorvelTaldorCommandID command, const unsigned char* target, uint32 targetLength,
                       const unsigned char* value, uint32 valueLength, const String* text);
    uint8 xaddTextSegment (KorvelTaldorCommandID command, const String& target, const String& text);
    uint8 xaddTextSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target, const String& text);
    void xwriteHead (uint32 newMessageID, bool keepMessageID);
    void xnoteSecretValue (uint32 start, uint32 end);

    HeapBlock<unsigned char> outgoing;
    uint32 outgoingLength = 0;
    uint32 outgoingCapacity = 0;
    uint8 segmentCount = 0;
    KorvelTaldorCommandID commandID = KorvelTaldorCommandNone;
    uint32 messageID = 0;
    KorvelMessageResultCode resultCode = KorvelMessageResultPending;
    int reuseCountdown = -1;
    uint32 secretStart = 0;  // the outgoing bytes that hold secret values, empty when equal
    uint32 secretEnd = 0;
    String parseError;

    JUCE_DECLARE_NON_COPYABLE (XTaldorMessage)
};

//==============================================================================
// Numeric values: ASCII text up to the next ";" or CR.
class XTaldorNumericMessage : public XTaldorMessage
{
public:
    bool XvalidateMessageCommandType (KorvelTaldorCommandID command) const override;
    KorvelTaldorMessageType XgetMessageType() const override   { return KorvelTaldorMessageNumeric; }

protected:
    using XTaldorMessage::xwriteData;
    bool xreadData (const unsigned char*& data, uint32& length) override;
    bool xwriteData (const unsigned char* bytes, uint32 length) override;
};

// String values: UTF-8 text ended by one NUL byte.
class XTaldorStringMessage : public XTaldorMessage
{
public:
    bool XvalidateMessageCommandType (KorvelTaldorCommandID command) const override;
    KorvelTaldorMessageType XgetMessageType() const override   { return KorvelTaldorMessageString; }

protected:
    using XTaldorMessage::xwriteData;
    bool xreadData (const unsigned char*& data, uint32& length) override;
    bool xwriteData (const unsigned char* bytes, uint32 length) override;
};

// Binary values: one stuffed block that runs to the final CR, so a frame has one segment.
class XTaldorBinaryMessage : public XTaldorMessage
{
public:
    bool XvalidateMessageCommandType (KorvelTaldorCommandID command) const override;
    KorvelTaldorMessageType XgetMessageType() const override   { return KorvelTaldorMessageBinary; }

protected:
    bool xreadData (const unsigned char*& data, uint32& length) override;
    bool xwriteData (const String& text) override;
    bool xwriteData (const unsigned char* bytes, uint32 length) override;

private:
    // The decoded value of the last binary segment read, kept for the next one.
    HeapBlock<unsigned char> raw;
    uint32 rawCapacity = 0;
};
