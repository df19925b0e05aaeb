#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessage.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelUtility/XUtility.h"
#include <cstring>

namespace
{
    // The value of type Value from the first bytes; false when there are too few.
    template <typename Value>
    bool xread (const unsigned char* bytes, unsigned int count, Value& value)
    {
        if (bytes == nullptr || count < sizeof (Value))
            return false;

        std::memcpy (&value, bytes, sizeof (Value));
        return true;
    }

    template <typename Value>
    void xreplace (XDSPGenericParameterID* address, unsigned int index, const unsigned char* bytes, unsigned int count)
    {
        Value value {};
        if (xread (bytes, count, value))
            address->XreplaceKeyAttr (index, value);
    }
}

void XGenericMessage::XreplaceParamIDKeyAttribute (XDSPGenericParameterID* address, KorvelGenericFieldDataType type,
                                                   unsigned int index, const unsigned char* bytes, unsigned int count)
{
    if (address == nullptr || bytes == nullptr || count == 0)
        return;

    switch (type)
    {
        case KorvelGenericFieldBinary:
            address->XreplaceKeyAttr (index, bytes, count);
            break;

        case KorvelGenericFieldUInt8:
        case KorvelGenericFieldASCIIHexByte:
        case KorvelGenericFieldPlus32:
            xreplace<unsigned char> (address, index, bytes, count);
            break;

        case KorvelGenericFieldUInt16:  xreplace<unsigned short> (address, index, bytes, count); break;
        case KorvelGenericFieldUInt32:  xreplace<unsigned int> (address, index, bytes, count); break;
        case KorvelGenericFieldUInt64:  xreplace<unsigned long long> (address, index, bytes, count); break;
        case KorvelGenericFieldInt8:    xreplace<signed char> (address, index, bytes, count); break;
        case KorvelGenericFieldInt16:   xreplace<short> (address, index, bytes, count); break;

        case KorvelGenericFieldInt32:
        case KorvelGenericFieldBoolTrueFalse:
        case KorvelGenericFieldBoolYesNo:
        case KorvelGenericFieldBoolOnOff:
        case KorvelGenericFieldASCIIInt32:
        case KorvelGenericFieldBase96:
            xreplace<int> (address, index, bytes, count);
            break;

        case KorvelGenericFieldInt64:   xreplace<long long> (address, index, bytes, count); break;

        case KorvelGenericFieldDouble:
        case KorvelGenericFieldASCIIDouble:
            xreplace<double> (address, index, bytes, count);
            break;

        case KorvelGenericFieldFloat:   xreplace<float> (address, index, bytes, count); break;

        case KorvelGenericFieldASCII:
        case KorvelGenericFieldQuotedASCII:
        case KorvelGenericFieldDoubleQuotedASCII:
            address->XreplaceKeyAttr (index, XUtility::XdecodeUTF8 (bytes, (int) jmin (count, 0x7fffffffu)));
            break;

        case KorvelGenericFieldMinusOnePlus32:
            address->XreplaceKeyAttr (index, (int) bytes[0] + 1);
            break;

        case KorvelGenericFieldCheckSum:
        case KorvelGenericFieldUnset:
        default:
            break;
    }
}
