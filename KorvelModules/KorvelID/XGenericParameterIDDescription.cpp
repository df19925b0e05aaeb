#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

const String XGenericParameterIDDescription::C_keyParameterTag ("KEY_PARAM_ID");
const String XGenericParameterIDDescription::C_deviceParameterTag ("DEVICE_PARAM_ID");

namespace
{
    const String C_idTag ("ID");
    const String C_typeTag ("PARAM_ID_D_TYPE");
    const String C_nameTag ("NAME");
    const String C_defaultTag ("DEFAULT");
}

MemoryBlock XGenericParameterIDDescription::XparseHexPieces (const String& text, XEmptyPieces emptyPieces)
{
    MemoryBlock bytes;
    StringArray pieces;
    pieces.addTokens (text, " \t\r\n", {});
    for (const auto& piece : pieces)
    {
        if (piece.isEmpty() && emptyPieces == XEmptyPieces::skipped)
            continue;

        const auto byte = static_cast<unsigned char> (piece.getHexValue32() & 0xFF);
        bytes.append (&byte, 1);
    }
    return bytes;
}

int XGenericParameterIDDescription::XloadXML (const XmlElement* element)
{
    if (element == nullptr)
        return id;

    id = element->getIntAttribute (C_idTag, -1);
    dataType = static_cast<KorvelGenericParamType> (element->getIntAttribute (C_typeTag, 0));
    name = element->getStringAttribute (C_nameTag);
    defaultValue = element->getStringAttribute (C_defaultTag);
    return id;
}

bool XGenericParameterIDDescription::XupdateXML (FileOutputStream* stream, const String& tag) const
{
    return XXMLUtility::XappendText (stream, "\n<" + tag)
        && XXMLUtility::XappendAttribute (stream, C_idTag, String (id))
        && XXMLUtility::XappendAttribute (stream, C_typeTag, String ((int) dataType))
        && XXMLUtility::XappendAttribute (stream, C_nameTag, XXMLUtility::XconvertTextForXML (name))
        && XXMLUtility::XappendAttribute (stream, C_defaultTag, XXMLUtility::XconvertTextForXML (defaultValue))
        && XXMLUtility::XappendText (stream, "></" + tag + ">");
}

void XGenericParameterIDDescription::XcloneObject (XGenericParameterIDDescription* target) const
{
    if (target == nullptr)
        return;

    target->id = id;
    target->dataType = dataType;
    target->name = name;
    target->defaultValue = defaultValue;
}

template <typename Add>
void XGenericParameterIDDescription::xappendDefault (Add&& add, XEmptyPieces emptyPieces) const
{
    const String& text = defaultValue;
    switch (dataType)
    {
        case KorvelGenericParamTypeBinary:
        {
            // An empty text is one zero byte.
            const auto bytes = text.isEmpty() ? MemoryBlock (1, true) : XparseHexPieces (text, emptyPieces);
            add (static_cast<const unsigned char*> (bytes.getData()), (unsigned int) bytes.getSize());
            break;
        }
        case KorvelGenericParamTypeUInt8:   add (static_cast<unsigned char> (text.getIntValue())); break;
        case KorvelGenericParamTypeUInt16:  add (static_cast<unsigned short> (text.getIntValue())); break;
        case KorvelGenericParamTypeUInt32:  add (static_cast<unsigned int> (text.getIntValue())); break;
        case KorvelGenericParamTypeUInt64:  add (static_cast<unsigned long long> (text.getLargeIntValue())); break;
        case KorvelGenericParamTypeInt8:    add (static_cast<signed char> (text.getIntValue())); break;
        case KorvelGenericParamTypeInt16:   add (static_cast<short> (text.getIntValue())); break;
        case KorvelGenericParamTypeInt32:   add (static_cast<int> (text.getIntValue())); break;
        case KorvelGenericParamTypeInt64:   add (static_cast<long long> (text.getLargeIntValue())); break;
        case KorvelGenericParamTypeDouble:  add (text.getDoubleValue()); break;
        case KorvelGenericParamTypeBoolean: add (text.getIntValue() == 1); break;
        case KorvelGenericParamTypeString:  add (text); break;
        case KorvelGenericParamTypeFloat:   add (text.getFloatValue()); break;
        case KorvelGenericParamTypeUnknown:
        case KorvelGenericParamTypeCount:
        default:                            break;
    }
}

void XGenericParameterIDDescription::XappendDefaultValue (XDeviceGenericParameterID& attributes, XEmptyPieces emptyPieces) const
{
    xappendDefault ([&attributes] (auto&&... value) { attributes.XaddDeviceAttr (value...); }, emptyPieces);
}

void XGenericParameterIDDescription::XappendDefaultKeyValue (XDSPGenericParameterID& address, XEmptyPieces emptyPieces) const
{
    xappendDefault ([&address] (auto&&... value) { address.XaddKeyAttr (value...); }, emptyPieces);
}

String XGenericParameterIDDescription::XgenerateDefaultValueString (KorvelGenericParamType type)
{
    switch (type)
    {
        case KorvelGenericParamTypeBinary:  return "00";
        case KorvelGenericParamTypeDouble:
        case KorvelGenericParamTypeFloat:   return "0.0";
        case KorvelGenericParamTypeUInt8:
        case KorvelGenericParamTypeUInt16:
        case KorvelGenericParamTypeUInt32:
        case KorvelGenericParamTypeUInt64:
        case KorvelGenericParamTypeInt8:
        case KorvelGenericParamTypeInt16:
        case KorvelGenericParamTypeInt32:
        case KorvelGenericParamTypeInt64:
        case KorvelGenericParamTypeBoolean: return "0";
        case KorvelGenericParamTypeUnknown:
        case KorvelGenericParamTypeString:
        case KorvelGenericParamTypeCount:
        default:                            return {};
    }
}

String XGenericParameterIDDescription::XgenerateDefaultValueString() const
{
    return XgenerateDefaultValueString (dataType);
}

void XGenericParameterIDDescription::XsetupDataValue (const String& text)
{
    defaultValue = text.isNotEmpty() ? text : XgenerateDefaultValueString();
}

bool XGenericParameterIDDescription::XvalidateDataValue (const String& text, String& message) const
{
    // The lowest and highest values of the ranged integer types, with the texts that refuse them.
    struct Range
    {
        int64 lowest, highest;
        const char* below;
        const char* above;
    };

    auto ranged = [&] (const Range& range, bool large)
    {
        if (! XUtility::XisDecimalString (text))
        {
            message = "Value contain non-decimal characters.";
            return false;
        }

        const int64 value = large ? text.getLargeIntValue() : (int64) text.getIntValue();
        if (value < range.lowest)
        {
            message = range.below;
            return false;
        }
        if (value > range.highest)
        {
            message = range.above;
            return false;
        }
        return true;
    };

    constexpr int64 noLimit = std::numeric_limits<int64>::max();

    switch (dataType)
    {
        case KorvelGenericParamTypeBinary:
            if (XUtility::XisHexStringWithSpace (text))
                return true;
            message = "Value contains non hex data. Proper format shoudl be space separated Hex value \"FF FF FF\"";
            return false;

        case KorvelGenericParamTypeUInt8:
            return ranged ({ 0, 255, "Value cannot be less than 0.", "Value cannot be greater than 255." }, false);
        case KorvelGenericParamTypeUInt16:
            return ranged ({ 0, 65535, "Value cannot be less than 0.", "Value cannot be greater than 65536." }, false);
        case KorvelGenericParamTypeUInt32:
            return ranged ({ 0, 4294967295LL, "Value cannot be less than 0.", "Value cannot be greater than 4294967296." }, true);
        case KorvelGenericParamTypeInt8:
            return ranged ({ -128, 127, "Value cannot be less than -128.", "Value cannot be greater than 127." }, false);
        case KorvelGenericParamTypeInt16:
            return ranged ({ -32768, 32767, "Value cannot be less than -32768.", "Value cannot be greater than 32768." }, false);
        case KorvelGenericParamTypeInt32:
            return ranged ({ -2147483648LL, 2147483647LL, "Value cannot be less than -2147483648.",
                             "Value cannot be greater than 2147483648." }, true);
        case KorvelGenericParamTypeUInt64:
        case KorvelGenericParamTypeInt64:
            return ranged ({ -noLimit - 1, noLimit, "", "" }, true);

        case KorvelGenericParamTypeDouble:
        case KorvelGenericParamTypeFloat:
            if (XUtility::XisDoubleNumberString (text))
                return true;
            message = "Value contain non-double value characters.";
            return false;

        case KorvelGenericParamTypeBoolean:
            if (text.isEmpty())
                message = "Value cannot be empty string.";
            else if (text != "0" && text != "1")
                message = "Value should be either be \"0\" or \"1\".";
            else
                return true;
            return false;

        case KorvelGenericParamTypeString:
            if (text.isNotEmpty())
                return true;
            message = "Value cannot be empty string.";
            return false;

        case KorvelGenericParamTypeUnknown:
        case KorvelGenericParamTypeCount:
        default:
            message = "Unknown Data Type.";
            return false;
    }
}

void XGenericParameterIDDescription::XloadDescriptionList (const XmlElement& element, const String& tag,
                                                           OwnedArray<XGenericParameterIDDescription>& list)
{
    list.clear();
    for (auto* child : element.getChildWithTagNameIterator (tag))
    {
        auto description = std::make_unique<XGenericParameterIDDescription>();
        if (description->XloadXML (child) >= 0)
            list.add (description.release());
    }
}

void XGenericParameterIDDescription::XinitializeDeviceAttributes (const OwnedArray<XGenericParameterIDDescription>& list,
                                                                  XDeviceGenericParameterID* attributes, XEmptyPieces emptyPieces)
{
    if (attributes == nullptr)
        return;

    attributes->XclearData();
    for (const auto* description : list)
        description->XappendDefaultValue (*attributes, emptyPieces);
}
