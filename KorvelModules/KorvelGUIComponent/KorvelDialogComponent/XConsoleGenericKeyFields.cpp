#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericKeyFields.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XParameterValueScale.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XUtility.h"
#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
    bool xkeyTextHasDigit (const String& text)
    {
        return text.containsAnyOf ("0123456789");
    }

    // "-" only in front, the rest digits; the magnitude of at most 20 significant digits.
    bool xsplitKeyInteger (const String& text, bool& negative, uint64& magnitude)
    {
        if (! XUtility::XisDecimalString (text) || ! xkeyTextHasDigit (text))
            return false;

        negative = text[0] == '-';
        magnitude = 0;
        for (int i = negative ? 1 : 0; i < text.length(); ++i)
        {
            const auto digit = (uint64) (text[i] - '0');
            if (magnitude > (std::numeric_limits<uint64>::max() - digit) / 10)
                return false;
            magnitude = magnitude * 10 + digit;
        }
        return true;
    }

    template <typename Value>
    bool xreplaceKeyInteger (XDSPGenericParameterID& address, unsigned int index, const String& text)
    {
        int64 value = 0;
        if (! XConsoleGenericKeyFields::XparseInteger (text, (int64) std::numeric_limits<Value>::lowest(),
                                                       (int64) std::numeric_limits<Value>::max(), value))
            return false;
        return address.XreplaceKeyAttr (index, static_cast<Value> (value));
    }

    // The attribute read as Value and shown as the decimal text of Shown.
    template <typename Value, typename Shown = Value>
    String xreadKeyNumber (const XDSPGenericParameterID& address, unsigned int index)
    {
        Value value {};
        return address.XreadKeyAttr (index, value) ? String ((Shown) value) : String();
    }
}

bool XConsoleGenericKeyFields::XisEditableType (int type) noexcept
{
    return type > KorvelGenericParamTypeUnknown && type < KorvelGenericParamTypeCount;
}

String XConsoleGenericKeyFields::XgetTypeName (int type)
{
    const int row = XisEditableType (type) ? type : (int) KorvelGenericParamTypeUnknown;
    return XDeviceGenericParameterID::C_paramTypeName[row];
}

String XConsoleGenericKeyFields::XformatKeyValue (const XDSPGenericParameterID& address, unsigned int index, int type)
{
    if (! XisEditableType (type))
        return {};

    switch ((KorvelGenericParamType) type)
    {
        case KorvelGenericParamTypeBinary:
        {
            const auto& set = address.XgetKeyAttributes();
            if (index >= set.XgetNumberOfAttributes() || set.XgetAttrType (index) != KorvelGenericParamTypeBinary)
                return {};
            const auto* bytes = set.XgetBuffer() + set.XgetAttrPosition (index);
            StringArray pieces;
            for (unsigned int i = 0; i < set.XgetAttrLength (index); ++i)
                pieces.add (String::toHexString ((int) bytes[i]).paddedLeft ('0', 2));
            return pieces.joinIntoString (" ");
        }
        case KorvelGenericParamTypeUInt8:   return xreadKeyNumber<unsigned char, int> (address, index);
        case KorvelGenericParamTypeUInt16:  return xreadKeyNumber<unsigned short> (address, index);
        case KorvelGenericParamTypeUInt32:  return xreadKeyNumber<unsigned int> (address, index);
        case KorvelGenericParamTypeUInt64:  return xreadKeyNumber<unsigned long long, uint64> (address, index);
        case KorvelGenericParamTypeInt8:    return xreadKeyNumber<signed char, int> (address, index);
        case KorvelGenericParamTypeInt16:   return xreadKeyNumber<short> (address, index);
        case KorvelGenericParamTypeInt32:   return xreadKeyNumber<int> (address, index);
        case KorvelGenericParamTypeInt64:   return xreadKeyNumber<long long, int64> (address, index);
        case KorvelGenericParamTypeDouble:  return xreadKeyNumber<double> (address, index);
        case KorvelGenericParamTypeBoolean:
        {
            bool value = false;
            return address.XreadKeyAttr (index, value) ? String (value ? "1" : "0") : String();
        }
        case KorvelGenericParamTypeString:
        {
            String value;
            return address.XreadKeyAttr (index, value) ? value : String();
        }
        case KorvelGenericParamTypeFloat:   return xreadKeyNumber<float> (address, index);
        case KorvelGenericParamTypeUnknown:
        case KorvelGenericParamTypeCount:
        default:                            return {};
    }
}

bool XConsoleGenericKeyFields::XstoreKeyText (XDSPGenericParameterID& address, unsigned int index, int type, const String& text)
{
    if (! XisEditableType (type))
        return false;

    switch ((KorvelGenericParamType) type)
    {
        case KorvelGenericParamTypeBinary:
        {
            MemoryBlock bytes;
            return XparseByteText (text, bytes)
                && address.XreplaceKeyAttr (index, static_cast<const unsigned char*> (bytes.getData()), (unsigned int) bytes.getSize());
        }
        case KorvelGenericParamTypeUInt8:   return xreplaceKeyInteger<unsigned char> (address, index, text);
        case KorvelGenericParamTypeUInt16:  return xreplaceKeyInteger<unsigned short> (address, index, text);
        case KorvelGenericParamTypeUInt32:  return xreplaceKeyInteger<unsigned int> (address, index, text);
        case KorvelGenericParamTypeUInt64:
        {
            uint64 value = 0;
            return XparseUnsigned64 (text, value) && address.XreplaceKeyAttr (index, (unsigned long long) value);
        }
        case KorvelGenericParamTypeInt8:    return xreplaceKeyInteger<signed char> (address, index, text);
        case KorvelGenericParamTypeInt16:   return xreplaceKeyInteger<short> (address, index, text);
        case KorvelGenericParamTypeInt32:   return xreplaceKeyInteger<int> (address, index, text);
        case KorvelGenericParamTypeInt64:   return xreplaceKeyInteger<long long> (address, index, text);
        case KorvelGenericParamTypeDouble:
        {
            double value = 0.0;
            return XparseDecimal (text, value) && address.XreplaceKeyAttr (index, value);
        }
        case KorvelGenericParamTypeBoolean:
        {
            int64 value = 0;
            return XparseInteger (text, std::numeric_limits<int64>::lowest(), std::numeric_limits<int64>::max(), value)
                && address.XreplaceKeyAttr (index, value != 0);
        }
        case KorvelGenericParamTypeString:  return address.XreplaceKeyAttr (index, text);
        case KorvelGenericParamTypeFloat:
        {
            double value = 0.0;
            return XparseDecimal (text, value) && std::abs (value) <= (double) FLT_MAX
                && address.XreplaceKeyAttr (index, (float) value);
        }
        case KorvelGenericParamTypeUnknown:
        case KorvelGenericParamTypeCount:
        default:                            return false;
    }
}

bool XConsoleGenericKeyFields::XparseByteText (const String& text, MemoryBlock& bytes)
{
    bytes.reset();
    StringArray pieces;
    pieces.addTokens (text, " \t\r\n", {});
    pieces.removeEmptyStrings();
    if (pieces.isEmpty())
        return false;

    for (const auto& piece : pieces)
    {
        const auto digits = piece.retainCharacters ("0123456789abcdefABCDEF").trimCharactersAtStart ("0");
        if (! piece.containsAnyOf ("0123456789abcdefABCDEF") || digits.length() > 2)
        {
            bytes.reset();
            return false;
        }
        const auto byte = (unsigned char) (digits.isEmpty() ? 0 : digits.getHexValue32());
        bytes.append (&byte, 1);
    }
    return true;
}

bool XConsoleGenericKeyFields::XparseInteger (const String& text, int64 lowest, int64 highest, int64& value)
{
    bool negative = false;
    uint64 magnitude = 0;
    if (! xsplitKeyInteger (text, negative, magnitude))
        return false;

    // The magnitude of the lowest int64 is one more than the highest.
    constexpr auto highestMagnitude = (uint64) std::numeric_limits<int64>::max();
    if (negative ? magnitude > highestMagnitude + 1 : magnitude > highestMagnitude)
        return false;

    const int64 number = negative ? (magnitude == highestMagnitude + 1 ? std::numeric_limits<int64>::lowest()
                                                                        : -(int64) magnitude)
                                  : (int64) magnitude;
    if (number < lowest || number > highest)
        return false;
    value = number;
    return true;
}

bool XConsoleGenericKeyFields::XparseUnsigned64 (const String& text, uint64& value)
{
    bool negative = false;
    uint64 magnitude = 0;
    if (! xsplitKeyInteger (text, negative, magnitude) || (negative && magnitude != 0))
        return false;
    value = magnitude;
    return true;
}

bool XConsoleGenericKeyFields::XparseDecimal (const String& text, double& value)
{
    if (! XUtility::XisDoubleNumberString (text) || ! xkeyTextHasDigit (text))
        return false;
    const double number = XNumberParser::XparseDouble (text);
    if (! std::isfinite (number))
        return false;
    value = number;
    return true;
}

bool XConsoleGenericKeyFields::XparseRangeText (const String& text, int& value)
{
    double number = 0.0;
    if (! XparseDecimal (text, number))
        return false;
    value = XParameterValueScale::XroundByDecimals (number, 0);
    return true;
}

bool XConsoleGenericKeyFields::XisValidDeviceIP (const String& text)
{
    return XUtility::XconvertStringToIPAddress (text) != 0;
}
