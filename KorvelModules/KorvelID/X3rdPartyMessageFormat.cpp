/*
 * Builds, fills and checks byte messages for third-party units. XconvertStringToBinary turns typed
 * text into a framed message, XputValue writes a number into it, and XinterpretReply tests a reply
 * against the expected message before reading a number back. All three rely on XgenerateCheckSum
 * when a checksum is set, and that uses the byte counts from XderiveStartStopBytes, which must
 * therefore run after a change of the start or end settings. Field positions count from 1 and
 * array indices from 0, hence the many - 1 terms.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelID/X3rdPartyMessageFormat.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XNumberParser.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    // A byte value read from a group, kept from growing past what can be told outside 0..255.
    constexpr int C_outsideByte = 256;

    bool xisDecimalDigit (juce_wchar character)    { return character >= '0' && character <= '9'; }
    bool xisBlank (juce_wchar character)           { return character == ' ' || (character >= '\t' && character <= '\r'); }

    // Hex: every hex digit of the group, other characters ignored.
    int xreadHexGroup (String::CharPointerType group, String::CharPointerType end)
    {
        // The value sticks at 256 once it passes a byte, so a long group cannot overflow: "100"
        // gives 256 and further digits keep it there. "0x1F" gives 31, as the x is skipped. A
        // group without hex digits gives 0.
        int value = 0;
        for (; group != end; ++group)
        {
            const int digit = CharacterFunctions::getHexDigitValue (*group);
            if (digit >= 0)
                value = jmin (value * 16 + digit, C_outsideByte);
        }
        return value;
    }

    // Decimal: blanks, an optional sign, the digits up to the first other character. A negative
    // number counts as outside 0..255.
    int xreadDecimalGroup (String::CharPointerType group, String::CharPointerType end)
    {
        while (group != end && xisBlank (*group))
            ++group;

        bool negative = false;
        if (group != end && (*group == '-' || *group == '+'))
        {
            negative = *group == '-';
            ++group;
        }

        // Reading stops at the first other character, so "12a" gives 12, while "300" sticks at
        // 256.
        int value = 0;
        for (; group != end && xisDecimalDigit (*group); ++group)
            value = jmin (value * 10 + (int) (*group - '0'), C_outsideByte);

        // "-0" counts as 0, while "-5" becomes 256, which the caller refuses.
        return negative && value != 0 ? C_outsideByte : value;
    }

    int64 xpowerOfTen (int decimals)
    {
        int64 power = 1;
        for (int index = 0; index < decimals; ++index)
            power *= 10;
        return power;
    }

    // Sizes are reckoned in 64 bits; a result beyond int is held at the int limit instead of
    // wrapping.
    int xclampToInt (int64 value)
    {
        return (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(), value);
    }

    // With any other number of decimals, values are written and read as whole numbers.
    bool xhasScaledDecimals (int decimals)  { return decimals >= 1 && decimals <= 4; }

    // printf into a String (the C locale's decimal point; the program never changes it).
    template <typename... Args>
    std::string xformatText (const char* format, Args... args)
    {
        // The first call only measures, the second writes. The extra byte is for the terminator,
        // which the returned string leaves out. A format error gives an empty text, which
        // XformatValue refuses as too short.
        const int size = std::snprintf (nullptr, 0, format, args...);
        if (size < 0)
            return {};
        std::vector<char> text ((size_t) size + 1);
        std::snprintf (text.data(), text.size(), format, args...);
        return std::string (text.data(), (size_t) size);
    }
}

//==============================================================================
void X3rdPartyMessageFormat::XderiveStartStopBytes()
{
    // These counts must agree with the framing in XconvertStringToBinary, which appends bytes by
    // the types and not by the counts. CRLF counts two bytes and keeps LF as the last one.
    startByteCount = startByteType == Korvel3rdPartyStringStartCustom ? 1 : 0;
    startByte = startByteCount == 1 ? customStartByte : 0;

    switch (endByteType)
    {
        case Korvel3rdPartyStringEndCR:     endByteCount = 1; lastEndByte = C_CR; break;
        case Korvel3rdPartyStringEndLF:     endByteCount = 1; lastEndByte = C_LF; break;
        case Korvel3rdPartyStringEndCRLF:   endByteCount = 2; lastEndByte = C_LF; break;
        case Korvel3rdPartyStringEndCustom: endByteCount = 1; lastEndByte = customEndByte; break;
        case Korvel3rdPartyStringEndNone:
        default:                            endByteCount = 0; lastEndByte = 0; break;
    }
}

//==============================================================================
bool X3rdPartyMessageFormat::XconvertStringToBinary (const String& raw, MemoryBlock& block, StringArray* groups) const
{
    // The list starts empty on each call. After a refused group it holds the groups read before
    // that one, while block keeps its old content.
    if (groups != nullptr)
        groups->clear();

    // Empty text yields an empty block and success, without start, end or checksum bytes.
    if (raw.isEmpty())
    {
        block.reset();
        return true;
    }

    const size_t rawBytes = raw.getNumBytesAsUTF8();
    if (rawBytes > (size_t) C_maximumRawStringBytes)
        return false;

    MemoryBlock payload;

    if (stringFormat == Korvel3rdPartyStringFormatASCII)
    {
        payload.append (raw.toRawUTF8(), rawBytes);

        // One entry per byte, so the list matches the payload's length: a single two-byte
        // character gives that character and then an empty entry.
        if (groups != nullptr)
        {
            const int characters = raw.length();
            for (int index = 0; index < (int) rawBytes; ++index)
                groups->add (index < characters ? String::charToString (raw[index]) : String());
        }
    }
    else if (stringFormat >= Korvel3rdPartyStringFormatHex && stringFormat <= Korvel3rdPartyStringFormatCommaDecimal)
    {
        const bool hex = stringFormat == Korvel3rdPartyStringFormatHex || stringFormat == Korvel3rdPartyStringFormatCommaHex;
        const juce_wchar separator = (stringFormat == Korvel3rdPartyStringFormatHex
                                      || stringFormat == Korvel3rdPartyStringFormatDecimal) ? ' ' : ',';

        auto position = raw.getCharPointer();
        const auto end = position.findTerminatingNull();

        while (position != end)
        {
            auto groupEnd = position;
            // A group runs to the next separator. Repeated separators add no byte, so "10,,20"
            // makes two.
            while (groupEnd != end && *groupEnd != separator)
                ++groupEnd;

            if (groupEnd != position)
            {
                const int value = hex ? xreadHexGroup (position, groupEnd) : xreadDecimalGroup (position, groupEnd);
                // 256 stands for anything outside a byte, and one such group refuses the whole
                // text.
                if (value > 255)
                    return false;

                const auto byte = (unsigned char) value;
                payload.append (&byte, 1);

                if (groups != nullptr)
                    groups->add (String (position, groupEnd));
            }

            position = groupEnd;
            if (position != end)
                ++position;
        }
    }
    else
    {
        return false;
    }

    MemoryBlock framed;
    if (startByteType == Korvel3rdPartyStringStartCustom)
        framed.append (&customStartByte, 1);

    framed.append (payload.getData(), payload.getSize());

    switch (endByteType)
    {
        case Korvel3rdPartyStringEndCR:     framed.append (&C_CR, 1); break;
        case Korvel3rdPartyStringEndLF:     framed.append (&C_LF, 1); break;
        case Korvel3rdPartyStringEndCRLF:   framed.append (&C_CR, 1); framed.append (&C_LF, 1); break;
        case Korvel3rdPartyStringEndCustom: framed.append (&customEndByte, 1); break;
        case Korvel3rdPartyStringEndNone:
        default:                            break;
    }

    // The block takes the framed message before the checksum is made, so it is already replaced
    // when XgenerateCheckSum fails.
    block.swapWith (framed);

    if (checkSumType != Korvel3rdPartyCheckSumNone)
        return XgenerateCheckSum (block);

    return true;
}

//==============================================================================
bool X3rdPartyMessageFormat::XgenerateCheckSum (MemoryBlock& block) const
{
    const int64 size = (int64) block.getSize();
    auto* bytes = static_cast<unsigned char*> (block.getData());

    if (size == 0)
        return false;

    if (checkSumType == Korvel3rdPartyCheckSumIncludeStart || checkSumType == Korvel3rdPartyCheckSumExcludeStart)
    {
        // The field must lie after the start byte and before the end bytes. Position 4, length 1
        // and one end byte need at least 4 + 1 - 1 + 1 = 5 bytes.
        if (checkSumPosition <= startByteCount || checkSumLength < 1
            || (int64) checkSumPosition + checkSumLength - 1 + endByteCount > size)
            return false;

        // The field is zeroed first, so its old bytes do not count in the sum. A second run then
        // gives the same result, which XvalidateCheckSum relies on.
        const int64 fieldStart = checkSumPosition - 1;
        for (int index = 0; index < checkSumLength; ++index)
            bytes[fieldStart + index] = 0;

        uint32 sum = 0;
        // For the hex bytes 02 10 20 00 0D, with one start byte, one end byte and the field at
        // position 4, the sum is 32 with the start byte and 30 without it.
        const int64 from = checkSumType == Korvel3rdPartyCheckSumIncludeStart ? 0 : startByteCount;
        for (int64 index = from; index < size - endByteCount; ++index)
            sum += bytes[index];

        // Least significant byte first.
        for (int index = 0; index < checkSumLength; ++index)
            bytes[fieldStart + index] = index < 4 ? (unsigned char) (sum >> (8 * index)) : 0;

        return true;
    }

    if (checkSumType == Korvel3rdPartyCheckSumPrintable)
    {
        // Three bytes keep the index below from going negative even with two end bytes: 3 - 2 - 1
        // = 0.
        if (size < 3)
            return false;

        const int64 checkSumIndex = size - endByteCount - 1;
        // The sum wraps at 256 before the modulo: 300 becomes 44 and is stored as 44 + 32 = 76.
        // The stored byte lies in 32 to 127.
        unsigned char sum = 0;
        for (int64 index = 0; index < checkSumIndex; ++index)
            sum = (unsigned char) (sum + bytes[index]);

        bytes[checkSumIndex] = (unsigned char) (sum % 96 + 32);
        return true;
    }

    return checkSumType == Korvel3rdPartyCheckSumNone;
}

//==============================================================================
bool X3rdPartyMessageFormat::XputValue (MemoryBlock& message, int position, int length, int value) const
{
    const int64 size = (int64) message.getSize();

    // A field that would run into the end bytes is skipped without an error, and the message still
    // gets its checksum. With size 6, length 3 and one end byte, position 3 fits and position 4
    // does not.
    if (valueFormat != Korvel3rdPartyValueFormatNone && position >= 1
        && size >= (int64) position + length + endByteCount - 1)
    {
        if (! XformatValue (static_cast<unsigned char*> (message.getData()) + position - 1, length, value))
            return false;
    }

    // Made last, because the value's bytes are part of the sum.
    if (checkSumType != Korvel3rdPartyCheckSumNone)
        return XgenerateCheckSum (message);

    return true;
}

bool X3rdPartyMessageFormat::XformatValue (unsigned char* field, int length, int value) const
{
    switch (valueFormat)
    {
        case Korvel3rdPartyValueFormatDecimalString:
        {
            if (length < 1)
                return false;

            // Value 1234 with two decimals and length 6 gives 012.34; value 42 without decimals
            // and length 5 gives 00042.
            const std::string text = xhasScaledDecimals (numOfDecimal)
                ? xformatText ("%0*.*f", length, numOfDecimal, (double) value / (double) xpowerOfTen (numOfDecimal))
                : xformatText ("%0*d", length, value);

            // Zero-padded to the length, so there is always enough text; a longer text loses
            // its last characters.
            if (text.size() < (size_t) length)
                return false;

            std::memcpy (field, text.data(), (size_t) length);
            return true;
        }

        case Korvel3rdPartyValueFormatInt32:
        case Korvel3rdPartyValueFormatInt16:
        case Korvel3rdPartyValueFormatInt8:
        {
            if (length != XgetFixedValueLength (valueFormat))
                return false;

            const auto bits = (uint32) value;
            // Most significant byte first: 300 in two bytes is 01 2C in hex. A shorter field keeps
            // just the low bytes.
            for (int index = 0; index < length; ++index)
                field[index] = (unsigned char) (bits >> (8 * (length - 1 - index)));
            return true;
        }

        case Korvel3rdPartyValueFormatBase96:
        {
            if (length != XgetFixedValueLength (valueFormat))
                return false;

            // Three digits of base 96, most significant first, each moved up by 32: 1000 = 10 * 96
            // + 40 gives the bytes 32, 42, 72.
            int rest = value;
            for (int index = length - 1; index >= 0; --index)
            {
                field[index] = (unsigned char) (rest % 96 + 32);
                rest /= 96;
            }
            return true;
        }

        case Korvel3rdPartyValueFormatNone:
        default:
            return false;
    }
}

bool X3rdPartyMessageFormat::XobtainValue (const unsigned char* field, int length, int& value) const
{
    switch (valueFormat)
    {
        case Korvel3rdPartyValueFormatDecimalString:
        {
            if (length < 1)
                return false;

            if (xhasScaledDecimals (numOfDecimal))
            {
                // Undoes the scaling of XformatValue: "12.5" with one decimal gives 125.
                const double number = XNumberParser::XparseDouble (XUtility::XdecodeUTF8 (field, length))
                                    * (double) xpowerOfTen (numOfDecimal);

                // Truncated toward zero; NaN and what 32 bits cannot hold are no value.
                if (! (number > -2147483649.0 && number < 2147483648.0))
                    return false;

                value = (int) number;
                return true;
            }

            int index = 0;
            while (index < length && field[index] != 0 && xisBlank (field[index]))
                ++index;

            bool negative = false;
            if (index < length && (field[index] == '-' || field[index] == '+'))
                negative = field[index++] == '-';

            // Text after the digits is ignored, so "42 V" reads as 42, and a field without digits
            // reads as 0.
            int64 number = 0;
            for (; index < length && xisDecimalDigit (field[index]); ++index)
            {
                number = number * 10 + (field[index] - '0');
                // The limit is one above the largest int so that -2147483648 still passes; the
                // test after the sign refuses the same number when positive. Checking at each
                // digit also keeps the 64-bit number from overflowing.
                if (number > (int64) std::numeric_limits<int>::max() + 1)
                    return false;
            }

            number = negative ? -number : number;
            if (number > std::numeric_limits<int>::max())
                return false;

            value = (int) number;
            return true;
        }

        case Korvel3rdPartyValueFormatInt32:
        case Korvel3rdPartyValueFormatInt16:
        {
            if (length != XgetFixedValueLength (valueFormat))
                return false;

            uint32 bits = 0;
            for (int index = 0; index < length; ++index)
                bits = (bits << 8) | field[index];

            // Format 2 is signed 32-bit, format 3 unsigned 16-bit.
            value = valueFormat == Korvel3rdPartyValueFormatInt32 ? (int) (int32) bits : (int) bits;
            return true;
        }

        case Korvel3rdPartyValueFormatInt8:
            if (length != 1)
                return false;

            // Signed, unlike the two-byte format: a byte of FF reads as -1.
            value = (int) (int8) field[0];
            return true;

        case Korvel3rdPartyValueFormatBase96:
        {
            if (length != XgetFixedValueLength (valueFormat))
                return false;

            // The bytes 32, 42, 72 give 0, then 10, then 10 * 96 + 40 = 1000.
            int number = 0;
            for (int index = 0; index < length; ++index)
                number = number * 96 + ((int) field[index] - 32);

            value = number;
            return true;
        }

        case Korvel3rdPartyValueFormatNone:
        default:
            return false;
    }
}

//==============================================================================
bool X3rdPartyMessageFormat::XvalidateCheckSum (const MemoryBlock& reply) const
{
    const int64 size = (int64) reply.getSize();
    const auto* bytes = static_cast<const unsigned char*> (reply.getData());

    if (size == 0)
        return false;

    if (checkSumType == Korvel3rdPartyCheckSumNone)
        return true;

    // The generator's rule applied to a copy: the reply is valid when it regenerates unchanged.
    MemoryBlock expected (reply);
    if (! XgenerateCheckSum (expected))
        return false;

    return std::memcmp (expected.getData(), bytes, (size_t) size) == 0;
}

bool X3rdPartyMessageFormat::XvalidateReadResult (const MemoryBlock& reply, const MemoryBlock& expected,
                                                  int valuePosition, int valueLength) const
{
    const int64 size = (int64) reply.getSize();
    // A shorter reply is allowed and compared over its own length; a longer one is refused.
    if (size == 0 || reply.getSize() > expected.getSize())
        return false;

    const auto* received = static_cast<const unsigned char*> (reply.getData());
    const auto* wanted = static_cast<const unsigned char*> (expected.getData());

    auto isInField = [] (int64 index, int64 position, int64 length)
    {
        // Position 4 with length 2 covers indices 3 and 4; a position below 1 covers none.
        return position >= 1 && index >= position - 1 && index <= position + length - 2;
    };

    for (int64 index = 0; index < size; ++index)
    {
        // Checksum and value bytes may differ from the expected message, so they are left out of
        // the comparison. This index is counted back from the end of the reply, not of the
        // expected message.
        if (checkSumType == Korvel3rdPartyCheckSumPrintable && index == size - endByteCount - 1)
            continue;

        if ((checkSumType == Korvel3rdPartyCheckSumIncludeStart || checkSumType == Korvel3rdPartyCheckSumExcludeStart)
            && isInField (index, checkSumPosition, checkSumLength))
            continue;

        if (valueFormat != Korvel3rdPartyValueFormatNone && isInField (index, valuePosition, valueLength))
            continue;

        if (received[index] != wanted[index])
            return false;
    }

    return true;
}

bool X3rdPartyMessageFormat::XinterpretReply (const MemoryBlock& reply, const MemoryBlock& expected,
                                              int valuePosition, int valueLength, int& value) const
{
    const int64 size = (int64) reply.getSize();
    if (size == 0)
        return false;

    // No number is read before both tests pass, and a reply refused here leaves value as it was.
    if (! XvalidateCheckSum (reply) || ! XvalidateReadResult (reply, expected, valuePosition, valueLength))
        return false;

    const auto* bytes = static_cast<const unsigned char*> (reply.getData());
    const int64 position = valuePosition;
    int64 length = valueLength;

    if (valueFormat == Korvel3rdPartyValueFormatDecimalString)
    {
        if (position < 1 || position >= size)
            return false;

        // A shorter reply shortens the text field up to the end bytes.
        if (size < position + length + endByteCount - 1)
            length = size - endByteCount - position + 1;

        // With size 8, position 4, length 6 and one end byte the length has become 8 - 1 - 4 + 1 =
        // 4. Below 1 there is no text left to read.
        if (length < 1)
            return false;

        return XobtainValue (bytes + position - 1, (int) length, value);
    }

    if (valueFormat >= Korvel3rdPartyValueFormatInt32 && valueFormat <= Korvel3rdPartyValueFormatBase96)
    {
        // Binary fields have a fixed width and cannot be shortened, so the full field must be
        // there.
        if (position >= 1 && length >= 1 && size >= position + length + endByteCount - 1)
            return XobtainValue (bytes + position - 1, (int) length, value);

        return false;
    }

    value = 0;
    return false;
}

//==============================================================================
int X3rdPartyMessageFormat::XgetFixedValueLength (Korvel3rdPartyValueFormat format)
{
    // 0 means that the format has no fixed length; XisValueFieldValid then accepts a length from 1
    // up, as long as the field fits the message.
    switch (format)
    {
        case Korvel3rdPartyValueFormatInt32:  return 4;
        case Korvel3rdPartyValueFormatInt16:  return 2;
        case Korvel3rdPartyValueFormatInt8:   return 1;
        case Korvel3rdPartyValueFormatBase96: return 3;
        case Korvel3rdPartyValueFormatNone:
        case Korvel3rdPartyValueFormatDecimalString:
        default:                              return 0;
    }
}

bool X3rdPartyMessageFormat::XisValueFieldValid (int position, int length, size_t messageSize) const
{
    // -1 is accepted for position and length alike. With a length of -1 only the position is held
    // against the message size.
    if (position != -1 && position < 1)
        return false;

    if (length != -1)
    {
        const int fixed = XgetFixedValueLength (valueFormat);
        if (fixed != 0 ? length != fixed : length < 1)
            return false;
    }

    if (position == -1)
        return true;

    const int64 last = (int64) position + (length == -1 ? 0 : length - 1);
    return last <= (int64) messageSize;
}

bool X3rdPartyMessageFormat::XisCheckSumFieldValid (int position, int length)
{
    return (position == -1 || position >= 1) && length >= 1 && length <= C_maximumCheckSumLength;
}

//==============================================================================
bool X3rdPartyMessageFormat::XgetCheckSumBoundary (size_t size, int& minStart, int& maxStart,
                                                   int& minLength, int& maxLength) const
{
    // The printable checksum sits right before the end bytes and has no position to choose, so
    // there are no limits to give and the outputs stay untouched.
    if (size == 0 || (checkSumType != Korvel3rdPartyCheckSumIncludeStart && checkSumType != Korvel3rdPartyCheckSumExcludeStart))
        return false;

    const int64 messageSize = (int64) size;
    // Size 10, one start byte, two end bytes and a checksum of length 2 at position 5 allow starts
    // from 2 to 10 - 2 - 1 = 7 and lengths up to 10 - 2 - 5 + 1 = 4, or C_maximumCheckSumLength if
    // that is less.
    minStart = startByteCount + 1;
    maxStart = xclampToInt (messageSize - endByteCount - (checkSumLength > 1 ? checkSumLength - 1 : 0));
    minLength = 1;
    maxLength = xclampToInt (jmin (messageSize - endByteCount - checkSumPosition + 1, (int64) C_maximumCheckSumLength));
    return true;
}

bool X3rdPartyMessageFormat::XgetValueBoundary (size_t size, int position, int length,
                                                int& minStart, int& maxStart, int& minLength, int& maxLength) const
{
    if (size == 0 || valueFormat == Korvel3rdPartyValueFormatNone)
        return false;

    const int64 messageSize = (int64) size;
    minStart = startByteCount + 1;
    // A length of 1 or less, -1 included, counts as one byte here, so the last start is then the
    // byte before the end bytes.
    maxStart = xclampToInt (messageSize - endByteCount - (length > 1 ? (int64) length - 1 : 0));

    const int fixed = XgetFixedValueLength (valueFormat);
    if (fixed != 0)
    {
        minLength = maxLength = fixed;
    }
    else
    {
        minLength = 1;
        // The longest text runs from position to the byte before the end bytes: size 10, two end
        // bytes and position 5 give 4.
        maxLength = xclampToInt (messageSize - endByteCount - position + 1);
    }
    return true;
}
