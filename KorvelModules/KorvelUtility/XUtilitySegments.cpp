/*
 * Builds and reads byte lists of the form target ":" value, joined by ";" and closed by one CR,
 * and computes a CRC-32 over byte blocks. The adders turn their value into bytes and end in one
 * helper that checks the room, writes the segment and moves the caller's length on. The reader
 * walks the same layout back, one pair a call, through the caller's position, and tells string
 * data from numeric text by the target's prefix alone. The CRC table and its polynomial are shared
 * state, filled once and then only read.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XLogger.h"

#include <cstring>
#include <mutex>
#include <zlib.h>

const String XUtility::C_cr ("\r");
const String XUtility::C_escapedCr ("\\r");

uint32 XUtility::C_crcLookupTable[256] = {};
std::atomic<bool> XUtility::C_crc32Initialized { false };

namespace
{
constexpr uint32 C_standardCrcPolynomial = 0xEDB88320u;
uint32 C_crcPolynomial = 0;  // the polynomial of the table, set once with it

constexpr unsigned char C_segmentColon = ':';
constexpr unsigned char C_segmentSeparator = ';';
constexpr unsigned char C_segmentEnd = '\r';

// Control-logic and binary DSP targets carry NUL-ended bytes instead of numeric text.
bool xisStringTarget (const unsigned char* target, unsigned int targetLength)
{
    return target != nullptr && targetLength >= 4
           && (std::memcmp (target, XUtility::C_ctlTargetPrefix, 4) == 0
               || std::memcmp (target, XUtility::C_d_bTargetPrefix, 4) == 0);
}

// Appends target ":" value [NUL] CR, turning the CR that ended the list so far into ";".
// The warning is logged when the segment kind does not match its target, but the segment is
// written all the same: the device decides what it makes of it.
bool xappendSegment (unsigned char* buffer, unsigned int capacity, unsigned int& length,
                     const unsigned char* target, unsigned int targetLength,
                     const unsigned char* value, unsigned int valueLength,
                     bool stringValue, const char* mismatchWarning)
{
    // Counts ":" and CR, plus the NUL of string data. Target "/a" with value "1" needs 2 + 1 + 2 =
    // 5 bytes in an empty buffer; a second such segment brings the total to 10, as the old CR is
    // overwritten in place. The 64-bit sum keeps huge lengths from wrapping and passing the test.
    const uint64 needed = (uint64) length + targetLength + valueLength + (stringValue ? 3u : 2u);

    // Every refusal comes before the first write, so a false result leaves buffer and length as
    // they were.
    if (buffer == nullptr || needed > capacity
        || (target == nullptr && targetLength > 0) || (value == nullptr && valueLength > 0))
        return false;

    if (xisStringTarget (target, targetLength) != stringValue)
        XLogger::Xlog (XLogLevelError, mismatchWarning);

    // A length other than 0 must mean that the last byte is the closing CR of an earlier segment;
    // callers therefore start at 0 and hand the same length on from call to call.
    if (length != 0)
        buffer[length - 1] = C_segmentSeparator;

    unsigned char* out = buffer + length;

    if (targetLength > 0)
        std::memcpy (out, target, targetLength);
    out += targetLength;
    *out++ = C_segmentColon;

    if (valueLength > 0)
        std::memcpy (out, value, valueLength);
    out += valueLength;

    if (stringValue)
        *out++ = 0;

    *out++ = C_segmentEnd;
    length = (unsigned int) (out - buffer);
    return true;
}

// Shows the bytes around a position that should have begun a target, clipped to the buffer.
void xdumpAround (const unsigned char* buffer, unsigned int size, unsigned int position)
{
    const unsigned int before = position >= 30 ? position - 30 : 0;
    const unsigned int beforeEnd = jmin (size, position + 20);
    XUtility::XdumpBuffer ("Found wrong target -30 : ", buffer + before, beforeEnd - before);

    const unsigned int atEnd = (unsigned int) jmin ((uint64) size, (uint64) position + 50);
    XUtility::XdumpBuffer ("Found wrong target 0 : ", buffer + position, atEnd - position);
}
} // namespace

// Works from the last byte to the first, taking the lowest eight bits each time: 0x1234 in width 4
// gives 00 00 12 34. Bits that do not fit the width are dropped, and a width of 0 writes nothing.
void XUtility::XwriteBigEndian (void* field, uint64 value, int width)
{
    auto* bytes = static_cast<unsigned char*> (field);

    for (int i = width; --i >= 0; value >>= 8)
        bytes[i] = (unsigned char) value;
}

bool XUtility::XaddNextNumericSegmentToBuffer (unsigned char* buffer, unsigned int capacity, unsigned int& length,
                                               const unsigned char* target, unsigned int targetLength,
                                               const unsigned char* value, unsigned int valueLength)
{
    return xappendSegment (buffer, capacity, length, target, targetLength, value, valueLength, false,
                           "Detected writing numeric data to CTL and D_B target. Warning this can cause error !!!!");
}

// The NUL lets a string value hold ";" and CR, either of which would end a numeric value when read
// back.
bool XUtility::XaddNextStringSegmentToBuffer (unsigned char* buffer, unsigned int capacity, unsigned int& length,
                                              const unsigned char* target, unsigned int targetLength,
                                              const unsigned char* value, unsigned int valueLength)
{
    return xappendSegment (buffer, capacity, length, target, targetLength, value, valueLength, true,
                           "XUtility::XaddNextStringSegmentToBuffer: Detected writing non CTL and D_B target as string. "
                           "Warning this can cause error !!!!");
}

bool XUtility::XaddNextTargetNumericDataToBuffer (unsigned char* buffer, unsigned int capacity, unsigned int& length,
                                                  const String& target, const String& value)
{
    return XaddNextNumericSegmentToBuffer (buffer, capacity, length,
                                           reinterpret_cast<const unsigned char*> (target.toRawUTF8()),
                                           (unsigned int) target.getNumBytesAsUTF8(),
                                           reinterpret_cast<const unsigned char*> (value.toRawUTF8()),
                                           (unsigned int) value.getNumBytesAsUTF8());
}

bool XUtility::XaddNextTargetNumericDataToBuffer (unsigned char* buffer, unsigned int capacity, unsigned int& length,
                                                  const String& target, int value)
{
    return XaddNextTargetNumericDataToBuffer (buffer, capacity, length, target, String (value));
}

bool XUtility::XaddNextTargetNumericDataToBuffer (unsigned char* buffer, unsigned int capacity, unsigned int& length,
                                                  const String& target, double value)
{
    return XaddNextTargetNumericDataToBuffer (buffer, capacity, length, target, String (value));
}

bool XUtility::XaddNextTargetNumericDataToBuffer (unsigned char* buffer, unsigned int capacity, unsigned int& length,
                                                  const String& target, bool value)
{
    return XaddNextNumericSegmentToBuffer (buffer, capacity, length,
                                           reinterpret_cast<const unsigned char*> (target.toRawUTF8()),
                                           (unsigned int) target.getNumBytesAsUTF8(),
                                           reinterpret_cast<const unsigned char*> (value ? C_stringTrue : C_stringFalse),
                                           (unsigned int) (value ? C_stringTrueSize : C_stringFalseSize));
}

// The pointers handed out point into the buffer, nothing is copied, so they last only as long as
// it does. Position moves only when the result is true, so a refused pair leaves it where the pair
// began.
bool XUtility::XobtainNextTargetDataPairFromBuffer (const unsigned char* buffer, unsigned int size, unsigned int& position,
                                                    const unsigned char*& target, unsigned int& targetLength,
                                                    const unsigned char*& value, unsigned int& valueLength)
{
    target = nullptr;
    targetLength = 0;
    value = nullptr;
    valueLength = 0;

    if (buffer == nullptr || position >= size)
        return false;

    if (buffer[position] != '/')
    {
        xdumpAround (buffer, size, position);
        return false;
    }

    unsigned int colon = position + 1;

    while (colon < size && buffer[colon] != C_segmentColon)
    {
        if (buffer[colon] == C_segmentSeparator || buffer[colon] == C_segmentEnd)
            return false;
        ++colon;
    }

    if (colon >= size)
        return false;

    // Set before the value is checked, so a false result from here on can leave a target behind;
    // the outputs count only when the result is true.
    target = buffer + position;
    targetLength = colon - position;

    const unsigned int valueStart = colon + 1;
    unsigned int end = valueStart;
    unsigned int next = 0;

    if (xisStringTarget (target, targetLength))
    {
        // Only a NUL ends string data; the buffer's last byte never belongs to it.
        while (end + 1 < size && buffer[end] != 0)
            ++end;

        if (end >= size)
            return false;

        // Steps over the NUL so that the ";" behind it can be seen. With no NUL, the value ends in
        // front of the buffer's last byte and the position rests on that byte.
        next = buffer[end] == 0 ? end + 1 : end;
    }
    else
    {
        while (end < size && buffer[end] != C_segmentSeparator && buffer[end] != C_segmentEnd)
            ++end;

        if (end >= size)
            return false;

        next = end;
    }

    valueLength = end - valueStart;
    // An empty value is a success with a null pointer, so callers must look at the length before
    // reading.
    value = valueLength > 0 ? buffer + valueStart : nullptr;

    // Only ";" is stepped over. In "/a:1;/b:2" with its CR, the first call moves position from 0
    // to 5 and the second to 9, where it stays on the CR.
    if (next < size && buffer[next] == C_segmentSeparator)
        ++next;

    position = next;
    return true;
}

String XUtility::XreplaceStringCRToEscapedCR (const String& text)
{
    return text.replace (C_cr, C_escapedCr);
}

String XUtility::XreplaceEscapedCRtoStringCR (const String& text)
{
    return text.replace (C_escapedCr, C_cr);
}

// The first polynomial wins: later calls return without touching the table, whatever they pass,
// and calls that arrive during the fill wait for it.
void XUtility::XinitializeCRC32Table (uint32 polynomial)
{
    static std::once_flag once;

    std::call_once (once, [polynomial]
    {
        for (uint32 j = 0; j < 256; ++j)
        {
            uint32 v = j;

            // One step per bit, lowest bit first. With the standard polynomial, entry 128 shifts
            // down to 1 in seven steps, and the eighth yields 0xEDB88320 itself.
            for (int bit = 0; bit < 8; ++bit)
                v = (v & 1u) != 0 ? (v >> 1) ^ polynomial : v >> 1;

            C_crcLookupTable[j] = v;
        }

        C_crcPolynomial = polynomial;
        // Set last, so a thread that sees the flag also sees the finished table and its
        // polynomial.
        C_crc32Initialized = true;
    });
}

// The running value is taken and returned without any inversion, on the zlib path as on the table
// path, so blocks can be chained by passing the last result in. For the usual CRC-32 the caller
// starts with 0xFFFFFFFF and inverts the end result. A null or empty block returns the value
// unchanged.
uint32 XUtility::XcalculateCRC32 (uint32 crc, const unsigned char* bytes, int count)
{
    if (bytes == nullptr || count <= 0)
        return crc;

    // A caller that forgot the set-up gets the standard table rather than a table of zeros.
    if (! C_crc32Initialized)
        XinitializeCRC32Table (C_standardCrcPolynomial);

    // zlib computes the same reflected CRC for the standard polynomial, with the initial and
    // final inversion built in, and far faster than a byte-wise table over whole images.
    if (C_crcPolynomial == C_standardCrcPolynomial)
        return ~(uint32) ::crc32 (~crc, bytes, (uInt) count);

    for (int i = 0; i < count; ++i)
        crc = (crc >> 8) ^ C_crcLookupTable[(crc ^ bytes[i]) & 0xFFu];

    return crc;
}
