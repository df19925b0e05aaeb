/*
 * Builds and reads messages whose layout is a list of field descriptions. XloadMessageParamID
 * collects the fields' values in host form in the value area, and XgenerateMessageBuffer then
 * turns those values and the fields' constants into wire bytes in the message area; it refuses to
 * run before a complete load. XinterpretMessageBuffer goes the other way, from received bytes into
 * the same value area, replacing what was loaded, and XreadMessageProxyParam moves the result into
 * a parameter address and a value. Checksums are gathered while the fields are walked and settled
 * last.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessage.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericProxyParamDescription.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XUtility.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
    // The value of type Value from the first bytes; false when there are too few.
    template <typename Value>
    bool xread (const unsigned char* bytes, unsigned int count, Value& value)
    {
        // Extra bytes are accepted and ignored, too few are not. The copy goes through memcpy
        // because the value area packs values without alignment.
        if (bytes == nullptr || count < sizeof (Value))
            return false;

        std::memcpy (&value, bytes, sizeof (Value));
        return true;
    }

    // Writes field bytes into an attribute of either set of a parameter address, by the type
    // the field type gives. Replace is the set's typed replace, called as replace (index, value).
    template <typename Replace>
    void xreplaceAttribute (Replace&& replace, KorvelGenericFieldDataType type, unsigned int index,
                            const unsigned char* bytes, unsigned int count)
    {
        if (bytes == nullptr || count == 0)
            return;

        // The argument passed in only selects the type; its value is overwritten by the read. With
        // too few bytes replace is not called and the attribute keeps its old value.
        const auto typed = [&] (auto value)
        {
            if (xread (bytes, count, value))
                replace (index, value);
        };

        switch (type)
        {
            case KorvelGenericFieldBinary:
                replace (index, bytes, count);
                break;

            case KorvelGenericFieldUInt8:
            case KorvelGenericFieldASCIIHexByte:
            case KorvelGenericFieldPlus32:
                typed ((unsigned char) 0);
                break;

            case KorvelGenericFieldUInt16:  typed ((unsigned short) 0); break;
            case KorvelGenericFieldUInt32:  typed ((unsigned int) 0); break;
            case KorvelGenericFieldUInt64:  typed ((unsigned long long) 0); break;
            case KorvelGenericFieldInt8:    typed ((signed char) 0); break;
            case KorvelGenericFieldInt16:   typed ((short) 0); break;

            case KorvelGenericFieldInt32:
            case KorvelGenericFieldBoolTrueFalse:
            case KorvelGenericFieldBoolYesNo:
            case KorvelGenericFieldBoolOnOff:
            case KorvelGenericFieldASCIIInt32:
            case KorvelGenericFieldBase96:
                typed ((int) 0);
                break;

            case KorvelGenericFieldInt64:   typed ((long long) 0); break;

            case KorvelGenericFieldDouble:
            case KorvelGenericFieldASCIIDouble:
                typed ((double) 0);
                break;

            case KorvelGenericFieldFloat:   typed ((float) 0); break;

            case KorvelGenericFieldASCII:
            case KorvelGenericFieldQuotedASCII:
            case KorvelGenericFieldDoubleQuotedASCII:
                replace (index, XUtility::XdecodeUTF8 (bytes, (int) jmin (count, (unsigned int) XGenericMessage::C_maxBufferSize)));
                break;

            case KorvelGenericFieldMinusOnePlus32:
                // Values of this kind are held one lower than the attribute they stand for, so a
                // held 4 gives the attribute 5.
                replace (index, (int) bytes[0] + 1);
                break;

            case KorvelGenericFieldCheckSum:
            case KorvelGenericFieldUnset:
            default:
                break;
        }
    }

    // The bytes a value of the type takes in the value area: 0 for a type without a value, -1
    // for the types whose value is as long as its bytes (binary data and texts).
    int xvalueWidth (KorvelGenericFieldDataType type) noexcept
    {
        // These are widths in host form, not on the wire: a Yes/No field is held as a 4-byte
        // integer though its word has two or three letters, and a hex byte is held in 1 byte
        // though it is sent as two digits.
        switch (type)
        {
            case KorvelGenericFieldBinary:
            case KorvelGenericFieldASCII:
            case KorvelGenericFieldQuotedASCII:
            case KorvelGenericFieldDoubleQuotedASCII:
                return -1;

            case KorvelGenericFieldUInt8:
            case KorvelGenericFieldInt8:
            case KorvelGenericFieldASCIIHexByte:
            case KorvelGenericFieldPlus32:
            case KorvelGenericFieldMinusOnePlus32:
                return 1;

            case KorvelGenericFieldUInt16:
            case KorvelGenericFieldInt16:
                return 2;

            case KorvelGenericFieldUInt32:
            case KorvelGenericFieldInt32:
            case KorvelGenericFieldFloat:
            case KorvelGenericFieldBoolTrueFalse:
            case KorvelGenericFieldBoolYesNo:
            case KorvelGenericFieldBoolOnOff:
            case KorvelGenericFieldASCIIInt32:
            case KorvelGenericFieldBase96:
                return 4;

            case KorvelGenericFieldUInt64:
            case KorvelGenericFieldInt64:
            case KorvelGenericFieldDouble:
            case KorvelGenericFieldASCIIDouble:
                return 8;

            default:
                return 0;
        }
    }

    // Wire width of the binary number types (as wide as their value); 0 for every other type.
    int xnumberWidth (KorvelGenericFieldDataType type) noexcept
    {
        // The range test relies on the enumeration keeping the binary number types together from
        // UInt8 to Float. A text-like type with a value width placed between them would be handled
        // as a raw number in both directions.
        return type >= KorvelGenericFieldUInt8 && type <= KorvelGenericFieldFloat ? xvalueWidth (type) : 0;
    }

    bool xisBooleanType (KorvelGenericFieldDataType type) noexcept
    {
        return type == KorvelGenericFieldBoolTrueFalse || type == KorvelGenericFieldBoolYesNo
            || type == KorvelGenericFieldBoolOnOff;
    }

    // Field bytes are mostly a few: copied in place rather than through a library call.
    inline void xcopyBytes (unsigned char* target, const unsigned char* source, int count) noexcept
    {
        switch (count)
        {
            case 1:  target[0] = source[0]; break;
            case 2:  std::memcpy (target, source, 2); break;
            case 4:  std::memcpy (target, source, 4); break;
            case 8:  std::memcpy (target, source, 8); break;
            // Other lengths such as 3 go through memmove, and zero or a negative count copies
            // nothing, so a null source with no bytes is allowed.
            default: if (count > 0) std::memmove (target, source, (size_t) count); break;
        }
    }

    // Copies a number between host order and the wire order of a field.
    void xcopyInWireOrder (unsigned char* target, const unsigned char* source, int width, bool littleEndianWire) noexcept
    {
        // True when wire and host agree on the order, whichever it is; otherwise the bytes are
        // reversed. On a little-endian host 0x0102 is held as 02 01 and goes to a big-endian field
        // as 01 02. The same call converts back, and the two ranges must not overlap.
        if (littleEndianWire != ByteOrder::isBigEndian())
        {
            std::memcpy (target, source, (size_t) width);
            return;
        }

        for (int i = 0; i < width; ++i)
            target[i] = source[width - 1 - i];
    }

    // The three checksum accumulators run side by side over the covered bytes.
    struct XCheckSums
    {
        // One accumulator per algorithm, so fields that name different algorithms do not disturb
        // each other; the kind finally chosen decides which one is used.
        uint32 sum = 0;
        uint16 crc = 0;
        uint8 exclusiveOr = 0;

        void add (KorvelGenericFieldCheckSumType kind, const unsigned char* bytes, int count) noexcept
        {
            switch (kind)
            {
                case KorvelGenericCheckSumByteSum:
                case KorvelGenericCheckSumPrintableSum:
                    for (int i = 0; i < count; ++i)
                        sum += bytes[i];
                    break;

                case KorvelGenericCheckSumCRC16:
                    // CRC-16/ARC: reflected polynomial, initial value 0, no final exclusive or.
                    for (int i = 0; i < count; ++i)
                    {
                        // The state carries over from call to call, so adding the fields one by
                        // one gives the same result as one pass over the joined bytes. The nine
                        // digits 123456789 give 0xBB3D.
                        crc = (uint16) (crc ^ bytes[i]);
                        for (int bit = 0; bit < 8; ++bit)
                            crc = (uint16) ((crc & 1u) != 0 ? (crc >> 1) ^ 0xA001u : crc >> 1);
                    }
                    break;

                case KorvelGenericCheckSumXOR:
                    for (int i = 0; i < count; ++i)
                        exclusiveOr = (uint8) (exclusiveOr ^ bytes[i]);
                    break;

                default:
                    break;
            }
        }

        // The checksum field's bytes as they stand in a message; false for an unknown kind.
        bool layOut (KorvelGenericFieldCheckSumType kind, unsigned char* field, int width, bool littleEndian) const noexcept
        {
            // Clearing first gives the bytes that the kinds below do not write the value zero.
            std::memset (field, 0, (size_t) width);

            const auto fromLastByte = [field, width] (uint64 value)
            {
                // Fills from the end, most significant byte first, and drops what does not fit: a
                // sum of 0x1234 gives 34 in one byte, 12 34 in two and 00 00 12 34 in four.
                for (int i = width - 1; i >= 0; --i, value >>= 8)
                    field[i] = (unsigned char) value;
            };

            switch (kind)
            {
                case KorvelGenericCheckSumByteSum:
                    fromLastByte (sum);
                    return true;
                case KorvelGenericCheckSumPrintableSum:
                    // The result lies in 32 to 127: a sum of 0x1FF keeps 255, 255 modulo 96 is 63,
                    // and 63 + 32 gives 95.
                    field[0] = (unsigned char) (((sum & 0xFFu) % 96u) + 32u);
                    return true;
                case KorvelGenericCheckSumCRC16:
                    // Swapping the two bytes beforehand makes fromLastByte write the low byte
                    // first: 0xBB3D stands as 3D BB in a two-byte field.
                    fromLastByte (littleEndian ? ByteOrder::swap (crc) : crc);
                    return true;
                case KorvelGenericCheckSumXOR:
                    field[0] = exclusiveOr;
                    return true;
                default:
                    return false;
            }
        }
    };

    // The checksum field last seen, with the kind to write or compare.
    struct XCheckSumField
    {
        // Each call replaces the field taken before, so with several checksum fields the last one
        // is the one filled in or compared.
        void take (const XGenericFieldDescription& field, int fieldPosition) noexcept
        {
            position = fieldPosition;
            width = field.XgetFieldWidth();
            littleEndian = field.XisLittleEndian();
            kind = field.XgetCheckSumType();
        }

        int position = -1;
        int width = 0;
        bool littleEndian = false;
        KorvelGenericFieldCheckSumType kind = KorvelGenericCheckSumByteSum;
    };

    // Whether `count` received bytes equal the constant followed by zero bytes.
    bool xequalsPadded (const unsigned char* received, int count, const unsigned char* constant, int constantLength) noexcept
    {
        // A constant longer than count is compared only up to count. With count 4 the constant AB
        // matches 41 42 00 00.
        for (int c = 0; c < count; ++c)
            if (received[c] != (c < constantLength ? constant[c] : 0))
                return false;
        return true;
    }

    // A variant as a 32-bit integer: numbers truncated (beyond 32 bits clamped, NaN 0), texts
    // read as a number.
    int xtoInt (const var& value)
    {
        if (value.isInt() || value.isBool())
            return (int) value;
        // A 64-bit integer keeps its low 32 bits and is not clamped as a double is: 4294967301
        // gives 5.
        if (value.isInt64())
            return (int) (uint32) (uint64) (int64) value;
        if (value.isDouble())
        {
            const double d = (double) value;
            // NaN has to go first, since it would pass through the limit and its conversion to int
            // is undefined.
            if (std::isnan (d))
                return 0;
            return (int) jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), d);
        }
        if (value.isString())
            return XNumberParser::XparseInt (value.toString());
        return 0;
    }

    // A double times ten to the decimals, truncated toward zero into 32 bits.
    int xscaledToInt (double value, int decimals)
    {
        // Undoes the division done when a value is loaded: 12.5 with 1 decimal gives 125, while
        // 1.25 with 1 decimal gives 12.5 and is cut to 12.
        const double scaled = value * std::pow (10.0, (double) decimals);
        if (std::isnan (scaled))
            return 0;
        return (int) jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), scaled);
    }

    // The general double form with six significant digits, as the text of a field.
    int xformatPlainDouble (char* text, size_t size, double value)
    {
        // The result is the length the full text needs, which callers must hold against the buffer
        // size. 0.5 gives 0.5 and 1234567 gives 1.23457e+06.
        return std::snprintf (text, size, "%g", value);
    }

    // The bytes of a text before a zero byte.
    int xtextLength (const unsigned char* bytes, int count) noexcept
    {
        const auto* zero = static_cast<const unsigned char*> (std::memchr (bytes, 0, (size_t) count));
        return zero != nullptr ? (int) (zero - bytes) : count;
    }

    template <typename Number>
    bool xsameNumber (const unsigned char* first, const unsigned char* second) noexcept
    {
        Number a {}, b {};
        std::memcpy (&a, first, sizeof (a));
        std::memcpy (&b, second, sizeof (b));
        return a == b;
    }

    // Whether two values of a field type are equal: floating-point ones as numbers (0 equals -0),
    // the others byte for byte.
    bool xsameValue (KorvelGenericFieldDataType type, const unsigned char* first, const unsigned char* second, int length) noexcept
    {
        if ((type == KorvelGenericFieldDouble || type == KorvelGenericFieldASCIIDouble) && length == (int) sizeof (double))
            return xsameNumber<double> (first, second);
        if (type == KorvelGenericFieldFloat && length == (int) sizeof (float))
            return xsameNumber<float> (first, second);
        return std::memcmp (first, second, (size_t) length) == 0;
    }

    unsigned char xhexDigit (unsigned int value) noexcept
    {
        // Only the low four bits count, so a caller can pass a whole byte for its second digit:
        // 0xA7 gives a for the byte shifted by 4 and 7 for the byte itself.
        return (unsigned char) "0123456789abcdef"[value & 0xFu];
    }
}

//==============================================================================
XGenericMessage::XGenericMessage (const XGenericMessageDescription* messageDescription)
    : description (messageDescription)
{
    xsyncFieldEntries();
}

XGenericMessage::~XGenericMessage() = default;

// Keeps the three per-field lists as long as the description's field list, index for index. It is
// called before each load, build and interpretation, because the number of fields may differ from
// the one last seen.
void XGenericMessage::xsyncFieldEntries()
{
    const int count = description != nullptr ? (int) description->XgetNumOfFields() : 0;
    // The same count leaves loaded values in place, which lets XgenerateMessageBuffer call this
    // after a load. A different count resets every entry to offset -1, which stands for no value.
    if (valueOffsets.size() == count)
        return;

    valueOffsets.clearQuick();
    valueLengths.clearQuick();
    fieldWidths.clearQuick();
    valueOffsets.insertMultiple (0, -1, count);
    valueLengths.insertMultiple (0, 0, count);
    fieldWidths.insertMultiple (0, 0, count);
}

void XGenericMessage::xclearFieldValues() noexcept
{
    // The old bytes stay in the value area but no entry points at them any more, and the next
    // value is written from its start. The wire widths are left to the callers.
    std::fill (valueOffsets.begin(), valueOffsets.end(), -1);
    std::fill (valueLengths.begin(), valueLengths.end(), 0);
    valueCount = 0;
}

// Tells whether the fields from firstField on all have a layout and whether a checksum is among
// them. When it returns false the scan stopped early and hasCheckSum covers only the fields before
// that point. The caller must have a description.
bool XGenericMessage::xscanLayout (int firstField, bool& hasCheckSum) const
{
    hasCheckSum = false;
    const int count = (int) description->XgetNumOfFields();
    for (int i = jmax (0, firstField); i < count; ++i)
    {
        const auto* field = description->XgetFieldDesc ((unsigned int) i);
        if (field == nullptr)
            continue;
        if (! field->XhasDefinedLayout())
            return false;
        if (field->XgetDataType() == KorvelGenericFieldCheckSum)
            hasCheckSum = true;
    }
    return true;
}

//==============================================================================
int XGenericMessage::xloadMessageValue (const XGenericAttributeSet& attributes, int number, KorvelGenericFieldDataType type,
                                        unsigned char* target, int room)
{
    // The result counts the bytes written to target: 0 when the attribute does not exist or the
    // type has no value, -1 when room is too small. XloadMessageParamID takes -1 as the failure of
    // the whole message.
    if (number < 0 || (unsigned int) number >= attributes.XgetNumberOfAttributes())
        return 0;

    const unsigned int available = attributes.XgetAttrLength ((unsigned int) number);
    const unsigned char* bytes = attributes.XgetBuffer() + attributes.XgetAttrPosition ((unsigned int) number);

    if (type == KorvelGenericFieldMinusOnePlus32)
    {
        if (available < 1)
            return 0;
        if (room < 1)
            return -1;
        target[0] = (unsigned char) (bytes[0] - 1);
        return 1;
    }

    const int width = xvalueWidth (type);
    if (width == 0)
        return 0;
    // A text or binary attribute is taken at its full length, a number at the width of its type.
    const unsigned int wanted = width < 0 ? available : (unsigned int) width;

    // An attribute shorter than the type gives only its own bytes: nothing past it is read.
    const unsigned int length = jmin (wanted, available);
    if (length > (unsigned int) room)
        return -1;

    xcopyBytes (target, bytes, (int) length);
    return (int) length;
}

int XGenericMessage::xloadDataValue (const var& value, KorvelGenericFieldDataType type, const XDSPGenericParameterID* address,
                                     const XGenericStringToValueTable* table, unsigned char* target, int room)
{
    // Converted to an integer first, so a double given for a numeric field loses its fraction
    // before the decimals are applied: 12.7 with 1 decimal becomes 12 and then 1.2.
    const int v = xtoInt (value);
    const int decimals = address != nullptr ? address->XgetNumOfDecimal() : 0;

    const auto put = [target, room] (auto number) -> int
    {
        if ((int) sizeof (number) > room)
            return -1;
        std::memcpy (target, &number, sizeof (number));
        return (int) sizeof (number);
    };

    switch (type)
    {
        case KorvelGenericFieldDouble:
        case KorvelGenericFieldASCIIDouble:
            // The integer is in units of the last decimal place: 125 with 1 decimal is held as
            // 12.5.
            return put ((double) v / std::pow (10.0, (double) decimals));

        case KorvelGenericFieldFloat:
        {
            // Kept inside the float range: a conversion from beyond it is not defined.
            const double scaled = (double) v / std::pow (10.0, (double) decimals);
            const double largest = (double) std::numeric_limits<float>::max();
            return put ((float) (std::isnan (scaled) ? 0.0 : jlimit (-largest, largest, scaled)));
        }

        case KorvelGenericFieldMinusOnePlus32:
            return put ((uint8) (v - 1));

        case KorvelGenericFieldASCII:
        case KorvelGenericFieldQuotedASCII:
        case KorvelGenericFieldDoubleQuotedASCII:
        {
            const auto copyText = [target, room] (const char* text, size_t length) -> int
            {
                if (length > (size_t) room)
                    return -1;
                std::memcpy (target, text, length);
                return (int) length;
            };

            // A lookup table comes before everything else, then a string goes out unchanged, and
            // only a number has the decimals applied: 125 with 1 decimal gives the text 12.5.
            if (table != nullptr)
            {
                const String text = table->XgetStringFromInt (v);
                return copyText (text.toRawUTF8(), text.getNumBytesAsUTF8());
            }
            if (value.isString())
            {
                const String text = value.toString();
                return copyText (text.toRawUTF8(), text.getNumBytesAsUTF8());
            }

            char text[64];
            const int length = xformatPlainDouble (text, sizeof (text), (double) v / std::pow (10.0, (double) decimals));
            return copyText (text, (size_t) jlimit (0, (int) sizeof (text) - 1, length));
        }

        case KorvelGenericFieldBinary:
            DBG ("To Be Implement!");
            return 0;

        default:
            // The integer kinds: the low bytes of the integer, sign-extended to eight.
            switch (xvalueWidth (type))
            {
                // A value outside the width keeps its low bits: 300 in one byte is held as 44.
                // Types with no width end in the default and hold nothing.
                case 1:  return put ((uint8) v);
                case 2:  return put ((uint16) v);
                case 4:  return put ((int32) v);
                case 8:  return put ((int64) v);
                default: return 0;
            }
    }
}

bool XGenericMessage::XloadMessageParamID (const XDSPGenericParameterID* address, const Array<var*>* proxyValues, const var& value,
                                           const var& dynamicUDPPort, int& sequenceCounter)
{
    // Goes through the fields in order and packs one value after the other into the value area,
    // noting offset and length for each. A 2-byte number followed by a 5-byte text gives the
    // offsets 0 and 2 and leaves valueCount at 7.
    if (description == nullptr || address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGenericMessage::XloadMessageParamID: Null messsage description");
        return false;
    }

    xsyncFieldEntries();
    xclearFieldValues();
    // Cleared before the work starts, so that a load that stops halfway leaves a message that
    // XgenerateMessageBuffer refuses.
    valuesComplete = false;

    int proxyIndex = 0;
    const int fieldCount = valueOffsets.size();

    for (int i = 0; i < fieldCount; ++i)
    {
        const auto* field = description->XgetFieldDesc ((unsigned int) i);
        if (field == nullptr)
            continue;

        const auto type = field->XgetDataType();
        const auto* table = field->XgetStringLookupTable();
        unsigned char* target = valueArea + valueCount;
        const int room = C_maxBufferSize - valueCount;
        int length = 0;

        // Proxy values are handed out in the order of the proxy fields. Once the list is used up,
        // further proxy fields get no value from here.
        if (field->XisProxyField() && proxyValues != nullptr && proxyIndex < proxyValues->size())
        {
            if (const var* proxyValue = proxyValues->getUnchecked (proxyIndex))
            {
                length = xloadDataValue (*proxyValue, type, address, table, target, room);
                ++proxyIndex;
            }
        }

        // A field that also has another role takes that role's value over the proxy value, at the
        // same target and with the new length, even 0. Of the roles below the first that applies
        // wins.
        if (length >= 0)
        {
            const int number = field->XgetParameterNumber();
            if (field->XisKey() && number >= 0)
                length = xloadMessageValue (address->XgetKeyAttributes(), number, type, target, room);
            else if (field->XisDeviceKey() && number >= 0)
                length = xloadMessageValue (address->XgetDeviceAttributes(), number, type, target, room);
            else if (field->XisValue())
                length = xloadDataValue (value, type, address, table, target, room);
            else if (field->XisDynamicUDPPort())
                length = xloadDataValue (dynamicUDPPort, type, address, table, target, room);
            else if (field->XisSequenceNumber())
            {
                length = xloadDataValue (var (sequenceCounter), type, address, table, target, room);
                // Counted as unsigned so that the step past 2147483647 wraps to the lowest integer
                // without signed overflow. The field holds the number before the step, and the
                // step is made even when the value found no room.
                sequenceCounter = (int) ((uint32) sequenceCounter + 1u);
            }
        }

        if (length < 0)
        {
            XLogger::Xlog (XLogLevelError, "XGenericMessage::XloadMessageParamID: Values of message "
                                               + String (description->XgetMessageID()) + " need more than "
                                               + String (C_maxBufferSize) + " bytes");
            xclearFieldValues();
            return false;
        }

        // A length of 0 leaves the offset at -1; the generator then uses the field's constant,
        // zero bytes or an empty text.
        if (length > 0)
        {
            valueOffsets.set (i, valueCount);
            valueLengths.set (i, length);
            valueCount += length;
        }
    }

    valuesComplete = true;
    return true;
}

//==============================================================================
const unsigned char* XGenericMessage::XgenerateMessageBuffer (int& length)
{
    // Set at once, so that each failing return gives length 0 along with the null pointer.
    length = 0;
    if (description == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGenericMessage::XgenerateMessageBuffer: Null messsage description");
        return nullptr;
    }

    xsyncFieldEntries();
    messageLength = 0;

    // Resets the built length and all widths, so that XgetExistingMessageBuffer gives length 0
    // after a failure and not part of a message. Bytes already written stay in the area.
    const auto fail = [this] (const String& reason) -> const unsigned char*
    {
        XLogger::Xlog (XLogLevelError, "XGenericMessage::XgenerateMessageBuffer: Message "
                                           + String (description->XgetMessageID()) + " " + reason);
        messageLength = 0;
        for (auto& width : fieldWidths)
            width = 0;
        return nullptr;
    };

    if (! valuesComplete)
        return fail ("has no complete values loaded, nothing is built");

    XCheckSums sums;
    XCheckSumField checkSum;
    bool checkSumSeen = false;
    KorvelGenericFieldCheckSumType kindToWrite = KorvelGenericCheckSumByteSum;
    int position = 0;
    const int fieldCount = valueOffsets.size();

    for (int i = 0; i < fieldCount; ++i)
    {
        const auto* field = description->XgetFieldDesc ((unsigned int) i);
        if (field == nullptr)
            continue;

        if (! field->XhasDefinedLayout())
            return fail ("has a field without a defined layout, nothing is built");

        fieldWidths.set (i, 0);
        const auto type = field->XgetDataType();
        const int width = field->XgetFieldWidth();
        // A width of 0 or less means that the contents decide the length.
        const bool fixedWidth = width > 0;
        unsigned char* out = messageArea + position;
        const int room = C_maxBufferSize - position;

        const unsigned char* loaded = valueOffsets[i] >= 0 ? valueArea + valueOffsets[i] : nullptr;
        const int loadedLength = valueLengths[i];
        const bool hardCoded = field->XisHardCoded();
        const auto* constant = static_cast<const unsigned char*> (field->XgetValueData().getData());
        const int constantLength = (int) field->XgetValueDataLength();

        // The source of a text or binary field: its constant, else its loaded value, else none.
        const unsigned char* source = hardCoded ? constant : loaded;
        const int sourceLength = hardCoded ? constantLength : (loaded != nullptr ? loadedLength : 0);

        // A number source of exactly `size` bytes, else zero bytes.
        unsigned char number[8] = {};
        // The length must fit exactly. A constant of another size falls back to the loaded value,
        // and an attribute that gave 2 bytes for a 4-byte field is not used either, so that field
        // goes out as zero.
        const auto numberSource = [&] (int size)
        {
            if (hardCoded && constantLength == size)
                xcopyBytes (number, constant, size);
            else if (loaded != nullptr && loadedLength == size)
                xcopyBytes (number, loaded, size);
        };

        int written = 0;
        bool overflow = false;
        // Appends `count` bytes, or zero bytes for null; past the area nothing more is written.
        const auto emit = [&] (const void* bytes, int count)
        {
            // Once a write did not fit, later ones in the same field are dropped too, so a smaller
            // piece cannot slip in behind the gap.
            if (overflow || count <= 0)
                return;
            if (count > room - written)
            {
                overflow = true;
                return;
            }
            if (bytes != nullptr)
                xcopyBytes (out + written, static_cast<const unsigned char*> (bytes), count);
            else
                std::memset (out + written, 0, (size_t) count);
            written += count;
        };
        const auto emitZeros = [&] (int count) { emit (nullptr, count); };
        const auto emitByte = [&] (unsigned char byte) { emit (&byte, 1); };
        // Exactly `size` bytes: the source cut to it, then zero bytes.
        const auto emitFitted = [&] (int size)
        {
            // In a size of 4 the source AB gives 41 42 00 00, and ABCDE is cut to ABCD.
            const int taken = source != nullptr ? jmin (size, sourceLength) : 0;
            emit (source, taken);
            emitZeros (size - taken);
        };

        switch (xnumberWidth (type) > 0 ? KorvelGenericFieldUInt8 : type)
        {
            case KorvelGenericFieldUInt8:   // every binary number type
            {
                const int size = xnumberWidth (type);
                numberSource (size);
                unsigned char wire[8];
                // Values and constants are in host order up to this point; the field's byte order
                // is applied only now.
                xcopyInWireOrder (wire, number, size, field->XisLittleEndian());
                emit (wire, size);
                break;
            }

            case KorvelGenericFieldBoolTrueFalse:
            case KorvelGenericFieldBoolYesNo:
            case KorvelGenericFieldBoolOnOff:
            {
                numberSource (4);
                int32 flag = 0;
                std::memcpy (&flag, number, sizeof (flag));
                const char* word = type == KorvelGenericFieldBoolTrueFalse ? (flag != 0 ? "TRUE" : "FALSE")
                                 : type == KorvelGenericFieldBoolYesNo     ? (flag != 0 ? "YES" : "NO")
                                                                           : (flag != 0 ? "ON" : "OFF");
                emit (word, (int) std::strlen (word));
                break;
            }

            case KorvelGenericFieldASCII:
            case KorvelGenericFieldQuotedASCII:
            case KorvelGenericFieldDoubleQuotedASCII:
            {
                const unsigned char quote = type == KorvelGenericFieldQuotedASCII ? 39
                                          : type == KorvelGenericFieldDoubleQuotedASCII ? 34 : 0;
                if (fixedWidth)
                {
                    if (quote != 0)
                        emitByte (quote);
                    // The width of a quoted field includes its two quotes: width 10 leaves 8 bytes
                    // for the text, cut or filled with zeros.
                    emitFitted (quote != 0 ? width - 2 : width);
                    if (quote != 0)
                        emitByte (quote);
                }
                else
                {
                    if (quote != 0)
                        emitByte (quote);
                    emit (source, sourceLength);
                    if (quote != 0)
                        emitByte (quote);
                    // The terminator follows the closing quote and is written only when the field
                    // asks for it; a fixed-width text has none.
                    if (field->XisWriteTerm())
                        emitByte (field->XgetTermByte());
                }
                break;
            }

            case KorvelGenericFieldASCIIHexByte:
            {
                numberSource (1);
                emitByte (xhexDigit (number[0] >> 4));
                emitByte (xhexDigit (number[0]));
                break;
            }

            case KorvelGenericFieldASCIIDouble:
            case KorvelGenericFieldASCIIInt32:
            {
                const bool isDouble = type == KorvelGenericFieldASCIIDouble;
                numberSource (isDouble ? 8 : 4);
                double d = 0;
                int32 n = 0;
                std::memcpy (isDouble ? (void*) &d : (void*) &n, number, isDouble ? sizeof (d) : sizeof (n));

                // One byte more than the area, so that a text filling the whole area still has
                // room for the zero snprintf adds.
                char text[C_maxBufferSize + 1];
                const String& format = field->XgetUsableStringFormat();
                int count = 0;
                // The format belongs to the field description and must take a single argument of
                // the type passed here, double or int. The width only decides whether the format
                // is used; the text is sent as long as the format makes it.
                if (fixedWidth && format.isNotEmpty())
                    count = isDouble ? std::snprintf (text, sizeof (text), format.toRawUTF8(), d)
                                     : std::snprintf (text, sizeof (text), format.toRawUTF8(), (int) n);
                else
                    count = isDouble ? xformatPlainDouble (text, sizeof (text), d)
                                     : std::snprintf (text, sizeof (text), "%d", (int) n);

                // A negative count means that formatting failed, and a count of the buffer size or
                // more that the text was cut. Both end the build, so that no shortened number is
                // sent.
                if (count < 0 || count >= (int) sizeof (text))
                    overflow = true;
                else
                    emit (text, count);
                break;
            }

            case KorvelGenericFieldBase96:
            {
                numberSource (4);
                int32 v = 0;
                std::memcpy (&v, number, sizeof (v));
                unsigned char digits[4] = { 0x12, 0, 0, 0 };
                // Fills three base-96 digits from the last to the first, each moved up by 32,
                // behind a fixed first byte. 10000 gives 16, then 8, then 1, so the bytes are
                // 0x12, 33, 40, 48. Three digits reach up to 884735; the part above that is lost.
                for (int d = 3; d >= 1; --d)
                {
                    digits[d] = (unsigned char) (v % 96 + 32);
                    v /= 96;
                }
                emit (digits, 4);
                break;
            }

            case KorvelGenericFieldPlus32:
            case KorvelGenericFieldMinusOnePlus32:
                numberSource (1);
                // For MinusOnePlus32 the load has already taken 1 away, so both types add the same
                // 32 here: 5 goes out as 37 for the one and 36 for the other.
                emitByte ((unsigned char) (number[0] + 32));
                break;

            case KorvelGenericFieldCheckSum:
                // Zero bytes hold the place, since fields behind the checksum may still have to be
                // added. The position is kept to fill it in after the loop.
                checkSum.take (*field, position);
                checkSumSeen = true;
                kindToWrite = checkSum.kind;
                emitZeros (width);
                break;

            case KorvelGenericFieldBinary:
                emitFitted (width);
                break;

            case KorvelGenericFieldUnset:
            default:
                break;
        }

        if (overflow)
            return fail ("needs more than " + String (C_maxBufferSize) + " bytes, nothing is built");

        fieldWidths.set (i, written);
        if (field->XisCheckSumRequired())
        {
            // The sum runs over the wire bytes, quotes and terminator included. The kind named
            // last, by a covered field or by a checksum field, is the one written.
            sums.add (field->XgetCheckSumType(), out, written);
            kindToWrite = field->XgetCheckSumType();
        }
        position += written;
    }

    if (checkSumSeen)
        sums.layOut (kindToWrite, messageArea + checkSum.position, checkSum.width, checkSum.littleEndian);

    messageLength = position;

   #if JUCE_DEBUG
    XUtility::XdumpBuffer ("Generating Buffer: ", messageArea, (unsigned int) messageLength);
   #endif

    length = messageLength;
    return messageArea;
}

const unsigned char* XGenericMessage::XgetExistingMessageBuffer (int& length) const
{
    // Gives the result of the last build without building again. A length of 0 means that there is
    // no message, whatever the pointer.
    length = messageLength;
    return messageArea;
}

//==============================================================================
bool XGenericMessage::XinterpretMessageBuffer (const unsigned char* data, int size)
{
    if (description == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGenericMessage::XinterpretMessageBuffer: Null messsage description");
        return false;
    }

    // The value area is shared with XloadMessageParamID, so even a failed interpretation discards
    // the values loaded before.
    xsyncFieldEntries();
    xclearFieldValues();
    for (auto& width : fieldWidths)
        width = 0;

    if (data == nullptr || size <= 0)
        return false;


    XCheckSums sums;
    XCheckSumField checkSum;
    int checkSumFieldReached = -1;
    KorvelGenericFieldCheckSumType kindToCheck = KorvelGenericCheckSumByteSum;
    int consumed = 0;
    bool match = true;
    const int fieldCount = valueOffsets.size();

    // Declared outside the loop because the check after it goes on from the first field not
    // reached.
    int i = 0;
    // Running out of bytes ends the loop without a mismatch, so trailing fields other than a
    // checksum may be missing; bytes left behind the last field do not prevent a match either.
    // After a mismatch the fields read so far keep their values, so callers must go by the result.
    for (; i < fieldCount && consumed < size && match; ++i)
    {
        const auto* field = description->XgetFieldDesc ((unsigned int) i);
        if (field == nullptr)
            continue;
        if (! field->XhasDefinedLayout())
            return false;

        const auto type = field->XgetDataType();
        const int width = field->XgetFieldWidth();
        const bool fixedWidth = width > 0;
        const unsigned char* in = data + consumed;
        const int remaining = size - consumed;
        const bool hardCoded = field->XisHardCoded();
        const bool validate = field->XneedValidate();
        const auto* constant = static_cast<const unsigned char*> (field->XgetValueData().getData());
        const int constantLength = (int) field->XgetValueDataLength();

        // The field's value is built here, then stored in the value area.
        unsigned char scratch[8] = {};
        const unsigned char* value = nullptr;
        int valueLength = 0;
        int taken = 0;
        // A constant cut or zero-filled to `length` bytes, written into the value area directly.
        int fittedConstantLength = -1;

        // The text of a text-like field: fixed-width its WIDTH bytes, else up to its terminator.
        // False, and no match, when a fixed width reaches past the bytes received.
        const auto scanText = [&] (int& textLength) -> bool
        {
            if (fixedWidth)
            {
                if (width > remaining)
                    return match = false;
                textLength = width;
                taken = width;
                return true;
            }

            const unsigned char term = field->XgetTermByte();
            bool found = false;
            int n = 0;
            // A negative width reads up to the terminator or the last byte received; a width of 0
            // reads nothing.
            while (! found && n < remaining && (width < 0 || n < width))
            {
                if (in[n] == term)
                    found = true;
                ++n;
            }
            // With the terminator ; the bytes 12;7 give n = 3 and a text length of 2. Three bytes
            // are taken when the field reads its terminator, else two, and the next field then
            // starts at the terminator.
            textLength = found ? n - 1 : n;
            taken = textLength + (found && field->XisReadTerm() ? 1 : 0);
            return true;
        };

        // A value read into `scratch` becomes the field's value, or its constant when the field is
        // hard-coded with one as long; with VALIDATE the value read must equal that constant.
        const auto settleValue = [&] (int length)
        {
            valueLength = length;
            // Without validation a hard-coded field gives its constant, whatever was received.
            // With validation a constant of another length cannot match.
            const bool usableConstant = hardCoded && constantLength == length;
            value = usableConstant ? constant : scratch;
            if (hardCoded && validate)
                match = usableConstant && xsameValue (type, scratch, constant, length);
        };

        switch (xnumberWidth (type) > 0 ? KorvelGenericFieldUInt8 : type)
        {
            case KorvelGenericFieldUInt8:   // every binary number type
            {
                const int numberSize = xnumberWidth (type);
                // A number cut off by the end of the data is a mismatch, not a missing field.
                if (numberSize > remaining)
                {
                    match = false;
                    break;
                }

                xcopyInWireOrder (scratch, in, numberSize, field->XisLittleEndian());
                taken = numberSize;
                settleValue (numberSize);

                break;
            }

            case KorvelGenericFieldBoolTrueFalse:
            case KorvelGenericFieldBoolYesNo:
            case KorvelGenericFieldBoolOnOff:
            case KorvelGenericFieldASCIIHexByte:
            case KorvelGenericFieldASCIIDouble:
            case KorvelGenericFieldASCIIInt32:
            {
                int textLength = 0;
                // This break leaves only the switch; the test of match behind it ends the loop.
                if (! scanText (textLength))
                    break;

                // A zero byte ends a word or a number early.
                const int wordLength = xtextLength (in, textLength);
                const auto* word = reinterpret_cast<const char*> (in);

                if (xisBooleanType (type))
                {
                    const char* yes = type == KorvelGenericFieldBoolTrueFalse ? "TRUE"
                                    : type == KorvelGenericFieldBoolYesNo ? "YES" : "ON";
                    const int yesLength = (int) std::strlen (yes);
                    // Letter case does not matter, but the length must be exact. Each word other
                    // than the affirmative one gives 0 and is no mismatch by itself.
                    int32 flag = wordLength == yesLength ? 1 : 0;
                    for (int c = 0; flag != 0 && c < yesLength; ++c)
                        if (CharacterFunctions::toUpperCase ((juce_wchar) (unsigned char) word[c]) != (juce_wchar) yes[c])
                            flag = 0;
                    std::memcpy (scratch, &flag, sizeof (flag));
                    valueLength = 4;
                }
                else if (type == KorvelGenericFieldASCIIHexByte)
                {
                    unsigned int hex = 0;
                    // Characters that are no hex digits are skipped, and of more than two digits
                    // the low byte stays: 1a7 gives 0xa7.
                    for (int c = 0; c < wordLength; ++c)
                    {
                        const int digit = CharacterFunctions::getHexDigitValue ((juce_wchar) (unsigned char) word[c]);
                        if (digit >= 0)
                            hex = (hex << 4) | (unsigned int) digit;
                    }
                    scratch[0] = (unsigned char) hex;
                    valueLength = 1;
                }
                else if (type == KorvelGenericFieldASCIIDouble)
                {
                    const double d = XNumberParser::XparseDouble (word, (size_t) wordLength);
                    std::memcpy (scratch, &d, sizeof (d));
                    valueLength = 8;
                }
                else
                {
                    const auto n = (int32) jlimit ((int64) std::numeric_limits<int32>::min(), (int64) std::numeric_limits<int32>::max(),
                                                   XNumberParser::XparseInteger (word, (size_t) wordLength));
                    std::memcpy (scratch, &n, sizeof (n));
                    valueLength = 4;
                }

                settleValue (valueLength);
                break;
            }

            case KorvelGenericFieldASCII:
            case KorvelGenericFieldQuotedASCII:
            case KorvelGenericFieldDoubleQuotedASCII:
            {
                int textLength = 0;
                if (! scanText (textLength))
                    break;

                valueLength = textLength;
                // The constant is stored in place of the received text, fitted to the length that
                // was read.
                if (hardCoded)
                    fittedConstantLength = textLength;
                else
                    value = in;

                if (hardCoded && validate)
                {
                    // A fixed-width text must equal the constant with its zero fill. One of free
                    // length is compared over the bytes read, so the constant may be longer but
                    // not shorter.
                    match = fixedWidth ? xequalsPadded (in, textLength, constant, constantLength)
                                       : constantLength >= textLength && std::memcmp (in, constant, (size_t) textLength) == 0;
                }
                break;
            }

            case KorvelGenericFieldBase96:
            {
                if (remaining < 4)
                {
                    match = false;
                    break;
                }

                int32 v = 0;
                // The first byte is skipped. Reading 33, 40, 48 gives 1, then 1 * 96 + 8 = 104,
                // then 104 * 96 + 16 = 10000.
                for (int c = 1; c < 4; ++c)
                    v = v * 96 + ((int32) in[c] - 32);
                std::memcpy (scratch, &v, sizeof (v));
                taken = 4;
                settleValue (4);
                break;
            }

            case KorvelGenericFieldPlus32:
            case KorvelGenericFieldMinusOnePlus32:
            {
                // At least one byte is there, as the loop runs only while bytes remain. For
                // MinusOnePlus32 the value stays one lower and gets its 1 back when it is read: 36
                // gives 4, read as 5.
                scratch[0] = (unsigned char) (in[0] - 32);
                taken = 1;
                settleValue (1);
                break;
            }

            case KorvelGenericFieldCheckSum:
                if (width > remaining)
                {
                    match = false;
                    break;
                }
                // Only the place is noted; the comparison waits until the fields behind have been
                // added.
                checkSum.take (*field, consumed);
                checkSumFieldReached = i;
                kindToCheck = checkSum.kind;
                taken = width;
                break;

            case KorvelGenericFieldBinary:
            {
                if (width > remaining)
                {
                    match = false;
                    break;
                }

                taken = width;
                valueLength = width;
                if (hardCoded)
                    fittedConstantLength = width;
                else
                    value = in;

                if (hardCoded && validate)
                    match = xequalsPadded (in, width, constant, constantLength);
                break;
            }

            case KorvelGenericFieldUnset:
            default:
                break;
        }

        if (! match)
            break;

        if (field->XisCheckSumRequired())
        {
            // Adds the received bytes and not the stored value, which may be a constant.
            sums.add (field->XgetCheckSumType(), in, taken);
            kindToCheck = field->XgetCheckSumType();
        }

        if (valueLength > 0)
        {
            // Values can take more room than their wire form: a one-digit number takes 1 byte on
            // the wire and 8 as a double. The value area can thus fill up even when the message
            // itself is short.
            if (valueLength > C_maxBufferSize - valueCount)
            {
                XLogger::Xlog (XLogLevelError, "XGenericMessage::XinterpretMessageBuffer: Values of message "
                                                   + String (description->XgetMessageID()) + " need more than "
                                                   + String (C_maxBufferSize) + " bytes");
                match = false;
                break;
            }

            unsigned char* target = valueArea + valueCount;
            if (fittedConstantLength >= 0)
            {
                // The constant AB fitted to 4 bytes is stored as 41 42 00 00; a longer one is cut.
                const int copied = jmin (fittedConstantLength, constantLength);
                if (copied > 0)
                    std::memcpy (target, constant, (size_t) copied);
                std::memset (target + copied, 0, (size_t) (fittedConstantLength - copied));
            }
            else
            {
                xcopyBytes (target, value, valueLength);
            }

            valueOffsets.set (i, valueCount);
            valueLengths.set (i, valueLength);
            valueCount += valueLength;
        }

        fieldWidths.set (i, taken);
        consumed += taken;
    }

    // The fields not reached must have a layout too; and a description with a checksum matches
    // only bytes whose (last) checksum was compared.
    bool checkSumNotReached = false;
    // The operands depend on their order: xscanLayout sets checkSumNotReached before it is read. A
    // message that ends ahead of its checksum field is refused this way.
    if (! match || ! xscanLayout (i, checkSumNotReached) || checkSumNotReached)
        return false;

    if (checkSumFieldReached >= 0)
    {
        if (checkSum.width > C_maxBufferSize)
            return false;

        unsigned char expected[C_maxBufferSize];
        if (! sums.layOut (kindToCheck, expected, checkSum.width, checkSum.littleEndian))
            return false;

        const unsigned char* received = data + checkSum.position;
        // These kinds carry their result in the first byte alone, so the fill bytes behind it are
        // not compared.
        const bool firstByteOnly = kindToCheck == KorvelGenericCheckSumPrintableSum || kindToCheck == KorvelGenericCheckSumXOR;
        match = firstByteOnly ? received[0] == expected[0]
                              : std::memcmp (received, expected, (size_t) checkSum.width) == 0;
    }

    return match;
}

//==============================================================================
var XGenericMessage::xreadDataValue (const unsigned char* bytes, int length, KorvelGenericFieldDataType type, int decimals,
                                     const XGenericStringToValueTable* table)
{
    const auto get = [bytes, length] (auto number) -> decltype (number)
    {
        // Too few bytes leave the zero that was passed in, so a short value reads as 0 instead of
        // reaching past its end.
        if (length >= (int) sizeof (number))
            std::memcpy (&number, bytes, sizeof (number));
        return number;
    };

    switch (type)
    {
        case KorvelGenericFieldUInt8:
        case KorvelGenericFieldASCIIHexByte:
        case KorvelGenericFieldPlus32:
            return (int) get ((uint8) 0);

        case KorvelGenericFieldUInt16:      return (int) get ((uint16) 0);
        case KorvelGenericFieldInt8:        return (int) get ((int8) 0);
        case KorvelGenericFieldInt16:       return (int) get ((int16) 0);

        case KorvelGenericFieldUInt32:
        case KorvelGenericFieldInt32:
        case KorvelGenericFieldBoolTrueFalse:
        case KorvelGenericFieldBoolYesNo:
        case KorvelGenericFieldBoolOnOff:
        case KorvelGenericFieldASCIIInt32:
        case KorvelGenericFieldBase96:
            // Unsigned 32-bit values come out as signed ones: 4294967295 reads as -1, with its
            // bits unchanged.
            return (int) get ((int32) 0);

        case KorvelGenericFieldUInt64:
        case KorvelGenericFieldInt64:
            return (int64) get ((int64) 0);

        case KorvelGenericFieldDouble:
        case KorvelGenericFieldASCIIDouble:
            return xscaledToInt (get ((double) 0), decimals);

        case KorvelGenericFieldFloat:
            return xscaledToInt ((double) get ((float) 0), decimals);

        case KorvelGenericFieldASCII:
        case KorvelGenericFieldQuotedASCII:
        case KorvelGenericFieldDoubleQuotedASCII:
        {
            const String text = XUtility::XdecodeUTF8 (bytes, length);
            if (table != nullptr)
                return table->XgetIntFromString (text);
            return text;
        }

        case KorvelGenericFieldMinusOnePlus32:
            return (int) get ((uint8) 0) + 1;

        case KorvelGenericFieldBinary:
            DBG ("To Be Implement!");
            return {};

        default:
            // A void result tells XreadMessageProxyParam to keep the caller's value.
            return {};
    }
}

bool XGenericMessage::XreadMessageProxyParam (const XGenericProxyParamDescription* proxy, XDSPGenericParameterID* address, var& value) const
{
    if (description == nullptr || proxy == nullptr || address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGenericMessage::XreadMessageProxyParam: Null messsage description");
        return false;
    }

    // Entries exist for the fields the message knew when it last built or interpreted.
    const int fieldCount = jmin ((int) description->XgetNumOfFields(), valueOffsets.size());
    const auto& keyFields = proxy->XgetKeyFieldNumbers();

    // The position k in the list is the index of the key attribute to replace; the entry is the
    // number of the field that supplies it. With a negative entry the bytes come from the proxy's
    // hard-coded entry for that position, if it has one.
    for (int k = 0; k < keyFields.size(); ++k)
    {
        const int f = keyFields.getUnchecked (k);
        const unsigned char* bytes = nullptr;
        int length = 0;
        KorvelGenericFieldDataType type = KorvelGenericFieldUnset;

        if (f >= 0)
        {
            if (f >= fieldCount)
                continue;
            const auto* field = description->XgetFieldDesc ((unsigned int) f);
            // A field without a value leaves its attribute as it is; the others are still handled.
            if (field == nullptr || valueOffsets[f] < 0)
                continue;
            bytes = valueArea + valueOffsets[f];
            length = valueLengths[f];
            type = field->XgetDataType();
        }
        else if (const auto* entry = proxy->XgetHardCodedEntry (k))
        {
            bytes = static_cast<const unsigned char*> (entry->bytes.getData());
            length = entry->XgetWidth();
            type = entry->dataType;
        }

        if (bytes != nullptr && length > 0)
            XreplaceParamIDKeyAttribute (address, type, (unsigned int) k, bytes, (unsigned int) length);
    }

    const int valueField = proxy->XgetFieldNumberForValue();
    // A field that gave no value leaves value untouched, and the mask is not applied either.
    if (valueField >= 0 && valueField < fieldCount && valueOffsets[valueField] >= 0 && valueLengths[valueField] > 0)
    {
        if (const auto* field = description->XgetFieldDesc ((unsigned int) valueField))
        {
            // The decimals come from the field here, whereas loading takes them from the address;
            // the two must agree for a value to come back unchanged.
            const var read = xreadDataValue (valueArea + valueOffsets[valueField], valueLengths[valueField], field->XgetDataType(),
                                             field->XgetNumOfDecimal(), field->XgetStringLookupTable());
            if (! read.isVoid())
                value = read;

            // Picks bits out of the integer: 0x5A with mask 0xF0 and shift 4 gives 5. The unsigned
            // type keeps a sign bit from spreading, and the modulo keeps the shift below 32, where
            // it is defined.
            if (const unsigned int mask = proxy->XgetValueBitMask(); mask != 0)
                value = (int) (((uint32) xtoInt (value) & mask) >> (proxy->XgetValueBitShift() % 32u));
        }
    }

    // True means that the arguments were present, not that an attribute or the value was found.
    return true;
}

//==============================================================================
void XGenericMessage::XreplaceParamIDKeyAttribute (XDSPGenericParameterID* address, KorvelGenericFieldDataType type,
                                                   unsigned int index, const unsigned char* bytes, unsigned int count)
{
    if (address == nullptr)
        return;

    // The wrapper accepts one typed value or bytes with a count, so the overload of
    // XreplaceKeyAttr is chosen by what the field type passes.
    xreplaceAttribute ([address] (unsigned int i, auto&&... args) { address->XreplaceKeyAttr (i, args...); },
                       type, index, bytes, count);
}

void XGenericMessage::XreplaceParamIDDeviceAttribute (XDSPGenericParameterID* address, KorvelGenericFieldDataType type,
                                                      unsigned int index, const unsigned char* bytes, unsigned int count)
{
    if (address == nullptr)
        return;

    // The same conversion serves the device attributes, so a rule changed in xreplaceAttribute
    // changes for both sets.
    xreplaceAttribute ([address] (unsigned int i, auto&&... args) { address->XreplaceDeviceAttr (i, args...); },
                       type, index, bytes, count);
}
