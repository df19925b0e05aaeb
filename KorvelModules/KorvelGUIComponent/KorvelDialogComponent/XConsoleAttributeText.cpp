#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleAttributeText.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XUtility.h"
#include <cmath>
#include <limits>

// Named, so that nothing of it meets the helpers of the other files of a unity batch.
namespace XConsoleAttributeTextParts
{
    bool xisBlank (juce_wchar c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    bool xisDigit (juce_wchar c) noexcept
    {
        return c >= '0' && c <= '9';
    }

    // A value read with the typed read of the attribute set, as decimal text; empty when the
    // attribute is missing or of another type.
    template <typename Value>
    String xreadDecimal (const XDeviceGenericParameterID& attributes, unsigned int index)
    {
        Value value {};
        if (! attributes.XreadDeviceAttr (index, value))
            return {};
        if constexpr (std::is_same_v<Value, unsigned long long>)
            return String ((uint64) value);
        else
            return String ((int64) value);
    }

    template <typename Value>
    bool xreplaceSigned (XDeviceGenericParameterID& attributes, unsigned int index, const String& text)
    {
        int64 value = 0;
        if (! XConsoleAttributeText::XparseSigned (text, (int64) std::numeric_limits<Value>::lowest(),
                                                   (int64) std::numeric_limits<Value>::max(), value))
            return false;
        return attributes.XreplaceDeviceAttr (index, (Value) value);
    }

    template <typename Value>
    bool xreplaceUnsigned (XDeviceGenericParameterID& attributes, unsigned int index, const String& text)
    {
        uint64 value = 0;
        if (! XConsoleAttributeText::XparseUnsigned (text, (uint64) std::numeric_limits<Value>::max(), value))
            return false;
        return attributes.XreplaceDeviceAttr (index, (Value) value);
    }
}

String XConsoleAttributeText::XgetTypeName (int type)
{
    if (type < 0 || type >= (int) KorvelGenericParamTypeCount)
        type = KorvelGenericParamTypeUnknown;
    return XDeviceGenericParameterID::C_paramTypeName[type];
}

bool XConsoleAttributeText::XisEditableType (int type) noexcept
{
    return type > (int) KorvelGenericParamTypeUnknown && type < (int) KorvelGenericParamTypeCount;
}

bool XConsoleAttributeText::XisAcceptedIPAddress (const String& text)
{
    return XUtility::XconvertStringToIPAddress (text) != 0;
}

String XConsoleAttributeText::XformatAttribute (const XDeviceGenericParameterID& attributes, unsigned int index, int type)
{
    switch (type)
    {
        case KorvelGenericParamTypeBinary:
        {
            const auto& set = attributes.XgetDeviceAttributes();
            if (index >= set.XgetNumberOfAttributes() || set.XgetAttrType (index) != KorvelGenericParamTypeBinary)
                return {};
            const auto* bytes = set.XgetBuffer() + set.XgetAttrPosition (index);
            StringArray pieces;
            for (unsigned int i = 0; i < set.XgetAttrLength (index); ++i)
                pieces.add (String::toHexString ((int) bytes[i]).paddedLeft ('0', 2));
            return pieces.joinIntoString (" ");
        }
        case KorvelGenericParamTypeUInt8:   return XConsoleAttributeTextParts::xreadDecimal<unsigned char> (attributes, index);
        case KorvelGenericParamTypeUInt16:  return XConsoleAttributeTextParts::xreadDecimal<unsigned short> (attributes, index);
        case KorvelGenericParamTypeUInt32:  return XConsoleAttributeTextParts::xreadDecimal<unsigned int> (attributes, index);
        case KorvelGenericParamTypeUInt64:  return XConsoleAttributeTextParts::xreadDecimal<unsigned long long> (attributes, index);
        case KorvelGenericParamTypeInt8:    return XConsoleAttributeTextParts::xreadDecimal<signed char> (attributes, index);
        case KorvelGenericParamTypeInt16:   return XConsoleAttributeTextParts::xreadDecimal<short> (attributes, index);
        case KorvelGenericParamTypeInt32:   return XConsoleAttributeTextParts::xreadDecimal<int> (attributes, index);
        case KorvelGenericParamTypeInt64:   return XConsoleAttributeTextParts::xreadDecimal<long long> (attributes, index);
        case KorvelGenericParamTypeDouble:
        {
            double value = 0.0;
            return attributes.XreadDeviceAttr (index, value) ? String (value) : String();
        }
        case KorvelGenericParamTypeFloat:
        {
            float value = 0.0f;
            return attributes.XreadDeviceAttr (index, value) ? String (value) : String();
        }
        case KorvelGenericParamTypeBoolean:
        {
            bool value = false;
            return attributes.XreadDeviceAttr (index, value) ? String (value ? "1" : "0") : String();
        }
        case KorvelGenericParamTypeString:
        {
            String value;
            return attributes.XreadDeviceAttr (index, value) ? value : String();
        }
        default:
            return {};
    }
}

bool XConsoleAttributeText::XparseAttribute (XDeviceGenericParameterID& attributes, unsigned int index, int type,
                                             const String& text)
{
    switch (type)
    {
        case KorvelGenericParamTypeBinary:
        {
            MemoryBlock bytes;
            if (! XparseHexTokens (text, bytes))
                return false;
            return attributes.XreplaceDeviceAttr (index, static_cast<const unsigned char*> (bytes.getData()),
                                                  (unsigned int) bytes.getSize());
        }
        case KorvelGenericParamTypeUInt8:   return XConsoleAttributeTextParts::xreplaceUnsigned<unsigned char> (attributes, index, text);
        case KorvelGenericParamTypeUInt16:  return XConsoleAttributeTextParts::xreplaceUnsigned<unsigned short> (attributes, index, text);
        case KorvelGenericParamTypeUInt32:  return XConsoleAttributeTextParts::xreplaceUnsigned<unsigned int> (attributes, index, text);
        case KorvelGenericParamTypeUInt64:  return XConsoleAttributeTextParts::xreplaceUnsigned<unsigned long long> (attributes, index, text);
        case KorvelGenericParamTypeInt8:    return XConsoleAttributeTextParts::xreplaceSigned<signed char> (attributes, index, text);
        case KorvelGenericParamTypeInt16:   return XConsoleAttributeTextParts::xreplaceSigned<short> (attributes, index, text);
        case KorvelGenericParamTypeInt32:   return XConsoleAttributeTextParts::xreplaceSigned<int> (attributes, index, text);
        case KorvelGenericParamTypeInt64:   return XConsoleAttributeTextParts::xreplaceSigned<long long> (attributes, index, text);
        case KorvelGenericParamTypeDouble:
        {
            double value = 0.0;
            return XparseReal (text, std::numeric_limits<double>::max(), value) && attributes.XreplaceDeviceAttr (index, value);
        }
        case KorvelGenericParamTypeFloat:
        {
            double value = 0.0;
            return XparseReal (text, (double) std::numeric_limits<float>::max(), value)
                && attributes.XreplaceDeviceAttr (index, (float) value);
        }
        case KorvelGenericParamTypeBoolean:
        {
            // Any whole number: every one but 0 is true.
            int64 value = 0;
            return XparseSigned (text, std::numeric_limits<int64>::lowest(), std::numeric_limits<int64>::max(), value)
                && attributes.XreplaceDeviceAttr (index, value != 0);
        }
        case KorvelGenericParamTypeString:
            return attributes.XreplaceDeviceAttr (index, text);
        default:
            return false;
    }
}

bool XConsoleAttributeText::XparseHexTokens (const String& text, MemoryBlock& bytes)
{
    MemoryBlock parsed;
    auto p = text.getCharPointer();
    while (! p.isEmpty())
    {
        if (XConsoleAttributeTextParts::xisBlank (*p))
        {
            ++p;
            continue;
        }
        if (*p == '0' && (p[1] == 'x' || p[1] == 'X'))
            p += 2;

        // Any number of digits, as long as the value stays a byte.
        unsigned int value = 0;
        int digits = 0;
        for (; ! p.isEmpty() && ! XConsoleAttributeTextParts::xisBlank (*p); ++p, ++digits)
        {
            const int digit = CharacterFunctions::getHexDigitValue (*p);
            if (digit < 0)
                return false;
            value = value * 16 + (unsigned int) digit;
            if (value > 0xff)
                return false;
        }
        if (digits == 0)
            return false;
        const auto byte = (uint8) value;
        parsed.append (&byte, 1);
    }
    if (parsed.isEmpty())
        return false;
    bytes = std::move (parsed);
    return true;
}

bool XConsoleAttributeText::xparseMagnitude (const String& text, bool& negative, uint64& magnitude)
{
    const auto trimmed = text.trim();
    auto p = trimmed.getCharPointer();
    negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }
    if (p.isEmpty())
        return false;

    uint64 value = 0;
    for (; ! p.isEmpty(); ++p)
    {
        if (! XConsoleAttributeTextParts::xisDigit (*p))
            return false;
        const auto digit = (uint64) (*p - '0');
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
        result = magnitude == largestNegative ? std::numeric_limits<int64>::lowest() : -(int64) magnitude;
    }
    else
    {
        if (magnitude > (uint64) std::numeric_limits<int64>::max())
            return false;
        result = (int64) magnitude;
    }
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

bool XConsoleAttributeText::XparseReal (const String& text, double largest, double& value)
{
    const auto trimmed = text.trim();
    auto p = trimmed.getCharPointer();
    if (*p == '-' || *p == '+')
        ++p;
    int mantissaDigits = 0;
    for (; XConsoleAttributeTextParts::xisDigit (*p); ++p)
        ++mantissaDigits;
    if (*p == '.')
        for (++p; XConsoleAttributeTextParts::xisDigit (*p); ++p)
            ++mantissaDigits;
    if (mantissaDigits == 0)
        return false;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '-' || *p == '+')
            ++p;
        int exponentDigits = 0;
        for (; XConsoleAttributeTextParts::xisDigit (*p); ++p)
            ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    if (! p.isEmpty())
        return false;

    const double parsed = XNumberParser::XparseDouble (trimmed);
    if (! std::isfinite (parsed) || std::abs (parsed) > largest)
        return false;
    value = parsed;
    return true;
}
