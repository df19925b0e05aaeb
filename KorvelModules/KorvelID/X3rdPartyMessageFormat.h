#pragma once

#include "KorvelJuceCoreHeader.h"

// How a message typed by the user becomes bytes. The numbers are stored in files.
enum Korvel3rdPartyStringFormat : int
{
    Korvel3rdPartyStringFormatASCII = 0,         // the text's UTF-8 bytes
    Korvel3rdPartyStringFormatHex = 1,           // hex byte values separated by blanks
    Korvel3rdPartyStringFormatCommaHex = 2,      // hex byte values separated by commas
    Korvel3rdPartyStringFormatDecimal = 3,       // decimal byte values separated by blanks
    Korvel3rdPartyStringFormatCommaDecimal = 4   // decimal byte values separated by commas
};

enum Korvel3rdPartyStringStart : int
{
    Korvel3rdPartyStringStartNone = 0,
    Korvel3rdPartyStringStartCustom = 1
};

// The end bytes as their labels name them: CR is 0x0D, LF is 0x0A.
enum Korvel3rdPartyStringEnd : int
{
    Korvel3rdPartyStringEndNone = 0,
    Korvel3rdPartyStringEndCR = 1,
    Korvel3rdPartyStringEndLF = 2,
    Korvel3rdPartyStringEndCRLF = 3,
    Korvel3rdPartyStringEndCustom = 4
};

enum Korvel3rdPartyCheckSumType : int
{
    Korvel3rdPartyCheckSumNone = 0,
    Korvel3rdPartyCheckSumIncludeStart = 1,   // byte sum from the start byte on
    Korvel3rdPartyCheckSumExcludeStart = 2,   // byte sum after the start byte
    Korvel3rdPartyCheckSumPrintable = 3       // one printable byte just before the end bytes
};

enum Korvel3rdPartyValueFormat : int
{
    Korvel3rdPartyValueFormatNone = 0,
    Korvel3rdPartyValueFormatDecimalString = 1,   // zero-padded decimal text
    Korvel3rdPartyValueFormatInt32 = 2,           // 4 bytes, most significant first
    Korvel3rdPartyValueFormatInt16 = 3,           // 2 bytes, most significant first
    Korvel3rdPartyValueFormatInt8 = 4,            // 1 byte
    Korvel3rdPartyValueFormatBase96 = 5           // 3 printable base-96 digits
};

enum Korvel3rdPartyTCPTestState : int
{
    Korvel3rdPartyTCPTestNone = 0,
    Korvel3rdPartyTCPTestInProgress = 1,
    Korvel3rdPartyTCPTestSucceeded = 2,
    Korvel3rdPartyTCPTestFailed = 3
};

//==============================================================================
/*  The framing rules of the messages exchanged with another maker's device, and the byte work
    done with them: a typed text becomes a framed message (start byte, payload, end bytes) with
    its checksum; a value is put into or read out of a field of a message; a reply is checked
    against the expected reply and its checksum.

    Positions are 1-based and count from the first byte of the framed message; -1 is unset. The
    start and end counts and bytes are derived from the types by XderiveStartStopBytes, which
    every change of the types or custom bytes is followed by.

    A reply's checksum is checked exactly as a sent one is generated (same byte order, same
    reduction), so that a device that echoes the sender's rule is understood.

    A plain value: copied with the record that holds it; no lock. */
struct X3rdPartyMessageFormat
{
    static constexpr unsigned char C_CR = 0x0d;
    static constexpr unsigned char C_LF = 0x0a;
    static constexpr int C_maximumRawStringBytes = 1024;
    static constexpr int C_maximumCheckSumLength = 2;

    Korvel3rdPartyStringFormat stringFormat = Korvel3rdPartyStringFormatASCII;
    Korvel3rdPartyValueFormat valueFormat = Korvel3rdPartyValueFormatNone;
    Korvel3rdPartyStringStart startByteType = Korvel3rdPartyStringStartNone;
    Korvel3rdPartyStringEnd endByteType = Korvel3rdPartyStringEndNone;
    Korvel3rdPartyCheckSumType checkSumType = Korvel3rdPartyCheckSumNone;
    unsigned char customStartByte = 0;
    unsigned char customEndByte = 0;
    int checkSumPosition = -1;
    int checkSumLength = -1;
    int numOfDecimal = 0;   // decimals of value format 1; counts only in 1..4

    // Derived from the types.
    unsigned char startByte = 0;     // the start byte sent (custom start byte, else 0)
    unsigned char lastEndByte = 0;   // the last end byte, which ends a reply
    int startByteCount = 0;          // 0 or 1
    int endByteCount = 0;            // 0, 1 or 2

    void XderiveStartStopBytes();

    // The typed text as a framed message with its checksum. An empty text gives an empty
    // message. A text over C_maximumRawStringBytes, a byte value outside 0..255 or an unknown
    // string format fails and leaves the block as it was; a checksum that does not fit fails
    // and leaves the framed message without it. With `groups` the typed groups (format 0: one
    // entry per byte) are listed for display.
    bool XconvertStringToBinary (const String& raw, MemoryBlock& block, StringArray* groups) const;

    // Writes the checksum into a framed message; false when the message is empty or the
    // checksum field does not fit.
    bool XgenerateCheckSum (MemoryBlock& block) const;

    // The value into the field of the message at the 1-based position, when the format has a
    // value and the field lies before the end bytes; then the checksum. False when the value
    // format refuses the field's length or the checksum fails; a field that is unset or does
    // not fit leaves the message as typed.
    bool XputValue (MemoryBlock& message, int position, int length, int value) const;

    // One value into or out of a field of `length` bytes, by the value format. False for value
    // format 0 or an unknown one, for a length the format does not take and, on reading, for a
    // text that is no number of 32 bits; the value is then left as it was.
    bool XformatValue (unsigned char* field, int length, int value) const;
    bool XobtainValue (const unsigned char* field, int length, int& value) const;

    // A received reply against the expected reply (its framed bytes) and the value field there.
    bool XvalidateCheckSum (const MemoryBlock& reply) const;
    bool XvalidateReadResult (const MemoryBlock& reply, const MemoryBlock& expected,
                              int valuePosition, int valueLength) const;
    // Both checks, then the value out of the reply; false leaves the value as it was (value
    // format 0 sets it to 0).
    bool XinterpretReply (const MemoryBlock& reply, const MemoryBlock& expected,
                          int valuePosition, int valueLength, int& value) const;

    // The one rule for a value field of a message of `messageSize` bytes, kept by the setters
    // and by the file reader: the position is -1 or at least 1; the length is -1 or one the
    // value format takes (formats 2 to 5 their fixed length, the others at least 1); a set
    // position with a set length lies inside the message, and a set position alone points into it.
    bool XisValueFieldValid (int position, int length, size_t messageSize) const;
    // The checksum field's own rule: position -1 or at least 1, length 1 to 2.
    static bool XisCheckSumFieldValid (int position, int length);

    // The length a value format fixes (4, 2, 1, 3 for formats 2 to 5), else 0.
    static int XgetFixedValueLength (Korvel3rdPartyValueFormat format);

    // The positions and lengths a field may take in a message of `size` bytes (the dialog's
    // ranges); false when there is nothing to place.
    bool XgetCheckSumBoundary (size_t size, int& minStart, int& maxStart, int& minLength, int& maxLength) const;
    bool XgetValueBoundary (size_t size, int position, int length,
                            int& minStart, int& maxStart, int& minLength, int& maxLength) const;
};
