/*
 * Turns typed text into the values of generic attributes and attribute values back into text.
 * Storing runs through one switch on the type code, xstoreText, which picks the parser and hands
 * the parsed value to a callback; the two public store methods differ just in the callback they
 * pass. Showing runs through XformatAttribute, which reads the attribute with the type it is told
 * to expect. Whole numbers are first split into sign and magnitude and then held against the range
 * of their type. The parsers write their result after the last check, so refused text leaves the
 * caller's value as it was.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleAttributeText.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XParameterValueScale.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XUtility.h"
#include <cmath>
#include <limits>

// Named, so that nothing of it meets the helpers of the other files of a unity batch.
namespace XConsoleAttributeTextParts
{
    // Other white space, such as a form feed, is no separator: it becomes part of a token, where
    // it is no hex digit.
    bool xisBlank (juce_wchar c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    // Takes the ASCII digits alone, so that subtracting '0' from an accepted character gives 0 to
    // 9.
    bool xisDigit (juce_wchar c) noexcept
    {
        return c >= '0' && c <= '9';
    }

    // A value read with the typed read of the attribute set, as decimal text; empty when the
    // attribute is missing or of another type.
    template <typename Value>
    String xreadDecimal (const XGenericAttributeSet& attributes, unsigned int index)
    {
        Value value {};
        if (! attributes.XreadAttr (index, value))
            return {};
        // Unsigned 64-bit values need their own branch: through int64, anything above
        // 9223372036854775807 would be shown as a negative number. The other integer types all fit
        // into int64.
        if constexpr (std::is_same_v<Value, unsigned long long>)
            return String ((uint64) value);
        else
            return String ((int64) value);
    }

    template <typename Value, typename Replace>
    bool xstoreSigned (const String& text, Replace& replace)
    {
        int64 value = 0;
        // The range is checked on the 64-bit value before the cast, so the cast loses nothing:
        // "-129" for a signed char is refused here and does not wrap to 127. The callback runs
        // after a successful parse only.
        return XConsoleAttributeText::XparseSigned (text, (int64) std::numeric_limits<Value>::lowest(),
                                                    (int64) std::numeric_limits<Value>::max(), value)
            && replace ((Value) value);
    }

    template <typename Value, typename Replace>
    bool xstoreUnsigned (const String& text, Replace& replace)
    {
        uint64 value = 0;
        // "255" is stored for an unsigned char, while "256" is refused and not cut to 0.
        return XConsoleAttributeText::XparseUnsigned (text, (uint64) std::numeric_limits<Value>::max(), value)
            && replace ((Value) value);
    }

    /*  Reads the text by the type code and hands the value to `replace`, which takes the
        arguments of one overload of XGenericAttributeSet::XreplaceAttr after the index and
        answers whether it stored them. One reading for the attribute sets of every owner. */
    template <typename Replace>
    bool xstoreText (int type, const String& text, KorvelByteTextReading reading, Replace&& replace)
    {
        // The static type of the argument given to replace selects the overload that stores it, so
        // each case must pass exactly the C++ type that belongs to its code.
        switch (type)
        {
            case KorvelGenericParamTypeBinary:
            {
                MemoryBlock bytes;
                // The pointer leads into the local block and is good only until replace returns.
                return XConsoleAttributeText::XparseHexTokens (text, reading, bytes)
                    && replace (static_cast<const unsigned char*> (bytes.getData()), (unsigned int) bytes.getSize());
            }
            case KorvelGenericParamTypeUInt8:   return xstoreUnsigned<unsigned char> (text, replace);
            case KorvelGenericParamTypeUInt16:  return xstoreUnsigned<unsigned short> (text, replace);
            case KorvelGenericParamTypeUInt32:  return xstoreUnsigned<unsigned int> (text, replace);
            case KorvelGenericParamTypeUInt64:  return xstoreUnsigned<unsigned long long> (text, replace);
            case KorvelGenericParamTypeInt8:    return xstoreSigned<signed char> (text, replace);
            case KorvelGenericParamTypeInt16:   return xstoreSigned<short> (text, replace);
            case KorvelGenericParamTypeInt32:   return xstoreSigned<int> (text, replace);
            case KorvelGenericParamTypeInt64:   return xstoreSigned<long long> (text, replace);
            case KorvelGenericParamTypeDouble:
            {
                double value = 0.0;
                return XConsoleAttributeText::XparseReal (text, std::numeric_limits<double>::max(), value) && replace (value);
            }
            case KorvelGenericParamTypeFloat:
            {
                double value = 0.0;
                // Parsed as a double and limited to the largest float first, because casting a
                // double beyond the float range is undefined.
                return XConsoleAttributeText::XparseReal (text, (double) std::numeric_limits<float>::max(), value)
                    && replace ((float) value);
            }
            case KorvelGenericParamTypeBoolean:
            {
                // Any whole number: every one but 0 is true.
                int64 value = 0;
                // "2" and "-1" both give true, "0" and "-0" give false, and words such as "true"
                // are refused.
                return XConsoleAttributeText::XparseSigned (text, std::numeric_limits<int64>::lowest(),
                                                            std::numeric_limits<int64>::max(), value)
                    && replace (value != 0);
            }
            case KorvelGenericParamTypeString:
                // Text needs no parse, so even an empty one is handed on.
                return replace (text);
            default:
                return false;
        }
    }
}

String XConsoleAttributeText::XgetTypeName (int type)
{
    // The code is used as an index into the name table below, so one that names no type is turned
    // into the unknown entry first; -1, for example, would read in front of the table.
    if (! XisEditableType (type))
        type = KorvelGenericParamTypeUnknown;
    return XDeviceGenericParameterID::C_paramTypeName[type];
}

bool XConsoleAttributeText::XisEditableType (int type) noexcept
{
    // Both ends are excluded: the unknown code below the first type and the count above the last
    // one.
    return type > (int) KorvelGenericParamTypeUnknown && type < (int) KorvelGenericParamTypeCount;
}

bool XConsoleAttributeText::XisAcceptedIPAddress (const String& text)
{
    return XUtility::XconvertStringToIPAddress (text) != 0;
}

String XConsoleAttributeText::XformatAttribute (const XGenericAttributeSet& attributes, unsigned int index, int type)
{
    using namespace XConsoleAttributeTextParts;
    switch (type)
    {
        case KorvelGenericParamTypeBinary:
        {
            // This case reads the raw buffer instead of using XreadAttr, so it has to check index
            // and type itself, the index first because the type is looked up with it.
            if (index >= attributes.XgetNumberOfAttributes() || attributes.XgetAttrType (index) != KorvelGenericParamTypeBinary)
                return {};
            const auto* bytes = attributes.XgetBuffer() + attributes.XgetAttrPosition (index);
            StringArray pieces;
            // Byte 10 becomes "a" and is padded to "0a", so the bytes 10 and 255 show as "0a ff",
            // which XparseHexTokens reads back to the same two bytes. An attribute of length 0
            // gives empty text, which that parser refuses.
            for (unsigned int i = 0; i < attributes.XgetAttrLength (index); ++i)
                pieces.add (String::toHexString ((int) bytes[i]).paddedLeft ('0', 2));
            return pieces.joinIntoString (" ");
        }
        case KorvelGenericParamTypeUInt8:   return xreadDecimal<unsigned char> (attributes, index);
        case KorvelGenericParamTypeUInt16:  return xreadDecimal<unsigned short> (attributes, index);
        case KorvelGenericParamTypeUInt32:  return xreadDecimal<unsigned int> (attributes, index);
        case KorvelGenericParamTypeUInt64:  return xreadDecimal<unsigned long long> (attributes, index);
        case KorvelGenericParamTypeInt8:    return xreadDecimal<signed char> (attributes, index);
        case KorvelGenericParamTypeInt16:   return xreadDecimal<short> (attributes, index);
        case KorvelGenericParamTypeInt32:   return xreadDecimal<int> (attributes, index);
        case KorvelGenericParamTypeInt64:   return xreadDecimal<long long> (attributes, index);
        case KorvelGenericParamTypeDouble:
        {
            double value = 0.0;
            return attributes.XreadAttr (index, value) ? String (value) : String();
        }
        case KorvelGenericParamTypeFloat:
        {
            float value = 0.0f;
            return attributes.XreadAttr (index, value) ? String (value) : String();
        }
        case KorvelGenericParamTypeBoolean:
        {
            bool value = false;
            return attributes.XreadAttr (index, value) ? String (value ? "1" : "0") : String();
        }
        case KorvelGenericParamTypeString:
        {
            String value;
            return attributes.XreadAttr (index, value) ? value : String();
        }
        default:
            return {};
    }
}

bool XConsoleAttributeText::XparseAttribute (XDeviceGenericParameterID& attributes, unsigned int index, int type,
                                             const String& text, KorvelByteTextReading reading)
{
    // The callback takes a parameter pack because binary data arrives as pointer and length but
    // every other type as one value. Forwarding keeps the argument's type, and with it the choice
    // of overload.
    return XConsoleAttributeTextParts::xstoreText (type, text, reading, [&] (auto&&... value)
    {
        return attributes.XreplaceDeviceAttr (index, std::forward<decltype (value)> (value)...);
    });
}

bool XConsoleAttributeText::XparseKeyAttribute (XDSPGenericParameterID& address, unsigned int index, int type,
                                                const String& text, KorvelByteTextReading reading)
{
    // Reads text exactly as XparseAttribute does; only the target differs, a key attribute of the
    // address.
    return XConsoleAttributeTextParts::xstoreText (type, text, reading, [&] (auto&&... value)
    {
        return address.XreplaceKeyAttr (index, std::forward<decltype (value)> (value)...);
    });
}

bool XConsoleAttributeText::XparseRangeText (const String& text, int& value)
{
    double number = 0.0;
    // The limit is the largest double, so any finite number gets as far as the rounding: "2.5"
    // gives 3 and "99999999999" gives 2147483647 instead of being refused.
    if (! XparseReal (text, std::numeric_limits<double>::max(), number))
        return false;
    // Rounds halves up and clamps to the 32-bit range, where a plain cast would be undefined.
    value = XParameterValueScale::XroundByDecimals (number, 0);
    return true;
}

bool XConsoleAttributeText::XparseHexTokens (const String& text, KorvelByteTextReading reading, MemoryBlock& bytes)
{
    const bool skipOthers = reading == KorvelByteTextHexDigitsOfTokens;
    // Bytes gather in a local block, so a bad token late in the text, as in "1a zz", leaves the
    // caller's block untouched.
    MemoryBlock parsed;
    auto p = text.getCharPointer();
    while (! p.isEmpty())
    {
        if (XConsoleAttributeTextParts::xisBlank (*p))
        {
            ++p;
            continue;
        }
        // Reading p[1] is fine here because *p is '0', so at worst it is the terminator. When
        // other characters are skipped no prefix step is needed: in "0x1A" the 0 adds nothing, the
        // x is passed over and 1A remains.
        if (! skipOthers && *p == '0' && (p[1] == 'x' || p[1] == 'X'))
            p += 2;

        // Any number of digits, as long as the value stays a byte.
        unsigned int value = 0;
        int digits = 0;
        for (; ! p.isEmpty() && ! XConsoleAttributeTextParts::xisBlank (*p); ++p)
        {
            const int digit = CharacterFunctions::getHexDigitValue (*p);
            if (digit < 0)
            {
                if (skipOthers)
                    continue;
                return false;
            }
            ++digits;
            value = value * 16 + (unsigned int) digit;
            // Tested after each digit, which also keeps value far from overflowing however long
            // the token is. "0001a" passes as 1a, while "100" goes 1, 16, 256 and is refused at
            // the third digit.
            if (value > 0xff)
                return false;
        }
        // Catches a bare "0x" and, when other characters are skipped, a token such as "xyz", which
        // would otherwise be stored as byte 0.
        if (digits == 0)
            return false;
        const auto byte = (uint8) value;
        parsed.append (&byte, 1);
    }
    // Text of nothing but blanks ends here, so an attribute cannot be emptied by clearing its
    // text.
    if (parsed.isEmpty())
        return false;
    bytes = std::move (parsed);
    return true;
}

// Shared first step of XparseSigned and XparseUnsigned. The sign is written even when the text is
// then refused, so callers pass locals and look at them after success only.
bool XConsoleAttributeText::xparseMagnitude (const String& text, bool& negative, uint64& magnitude)
{
    auto p = text.getCharPointer();
    negative = *p == '-';
    if (negative)
        ++p;
    // Refuses the empty text and a lone "-" alike.
    if (p.isEmpty())
        return false;

    uint64 value = 0;
    for (; ! p.isEmpty(); ++p)
    {
        if (! XConsoleAttributeTextParts::xisDigit (*p))
            return false;
        const auto digit = (uint64) (*p - '0');
        // Asks whether value * 10 + digit still fits without computing it, since an overflow would
        // wrap unnoticed. With value 1844674407370955161 a digit 5 passes, giving the largest
        // uint64, and a digit 6 is refused.
        if (value > (std::numeric_limits<uint64>::max() - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    magnitude = value;
    return true;
}

bool XConsoleAttributeText::XparseSigned (const String& text, int64 lowest, int64 highest, int64& value)
{
    bool negative = false;
    uint64 magnitude = 0;
    if (! xparseMagnitude (text, negative, magnitude))
        return false;

    // The magnitude of the lowest int64 is one above the highest one's.
    constexpr uint64 largestNegative = (uint64) std::numeric_limits<int64>::max() + 1u;
    int64 result = 0;
    if (negative)
    {
        if (magnitude > largestNegative)
            return false;
        // 9223372036854775808 does not fit into int64, so it cannot be cast and negated like the
        // smaller magnitudes; the lowest value is used directly.
        result = magnitude == largestNegative ? std::numeric_limits<int64>::lowest() : -(int64) magnitude;
    }
    else
    {
        if (magnitude > (uint64) std::numeric_limits<int64>::max())
            return false;
        result = (int64) magnitude;
    }
    // The caller's narrower range comes last, when the value is known to be a correct int64.
    if (result < lowest || result > highest)
        return false;
    value = result;
    return true;
}

bool XConsoleAttributeText::XparseUnsigned (const String& text, uint64 highest, uint64& value)
{
    bool negative = false;
    uint64 magnitude = 0;
    if (! xparseMagnitude (text, negative, magnitude))
        return false;
    // "-0" is 0; every other negative number is below the range.
    if ((negative && magnitude != 0) || magnitude > highest)
        return false;
    value = magnitude;
    return true;
}

// Checks the form of the text by hand before converting it, so that "1e5", "inf" or " 1" are
// refused whatever the number parser would make of them.
bool XConsoleAttributeText::XparseReal (const String& text, double largest, double& value)
{
    auto p = text.getCharPointer();
    if (*p == '-')
        ++p;
    int digits = 0;
    for (; XConsoleAttributeTextParts::xisDigit (*p); ++p)
        ++digits;
    if (*p == '.')
        for (++p; XConsoleAttributeTextParts::xisDigit (*p); ++p)
            ++digits;
    // Digits are counted on both sides of the point, so "5." and ".5" pass while "." and "-" do
    // not. Characters left over, such as a second point, refuse the text.
    if (digits == 0 || ! p.isEmpty())
        return false;

    const double parsed = XNumberParser::XparseDouble (text);
    // Well-formed text can still be too large, for example 400 digits in a row, which no finite
    // double can hold.
    if (! std::isfinite (parsed) || std::abs (parsed) > largest)
        return false;
    value = parsed;
    return true;
}
