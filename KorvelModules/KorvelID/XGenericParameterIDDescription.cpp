#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelUtility/XXMLUtility.h"

const String XGenericParameterIDDescription::C_keyParameterTag ("KEY_PARAM_ID");
const String XGenericParameterIDDescription::C_deviceParameterTag ("DEVICE_PARAM_ID");

namespace
{
    const String C_idTag ("ID");
    const String C_typeTag ("PARAM_ID_D_TYPE");
    const String C_nameTag ("NAME");
    const String C_defaultTag ("DEFAULT");

    // The bytes of a byte-string default: an empty text is one zero byte; otherwise one byte per
    // piece between blanks, tabs and line ends, read as hexadecimal and cut to eight bits.
    MemoryBlock xparseBytes (const String& text, XGenericParameterIDDescription::XEmptyPieces emptyPieces)
    {
        MemoryBlock bytes;
        if (text.isEmpty())
        {
            bytes.append ("", 1);
            return bytes;
        }

        StringArray pieces;
        pieces.addTokens (text, " \t\r\n", {});
        for (const auto& piece : pieces)
        {
            if (piece.isEmpty() && emptyPieces == XGenericParameterIDDescription::XEmptyPieces::skipped)
                continue;

            const auto byte = static_cast<unsigned char> (piece.getHexValue32() & 0xFF);
            bytes.append (&byte, 1);
        }
        return bytes;
    }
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

void XGenericParameterIDDescription::XappendDefaultValue (XDeviceGenericParameterID& attributes, XEmptyPieces emptyPieces) const
{
    const String& text = defaultValue;
    switch (dataType)
    {
        case KorvelGenericParamTypeBinary:
        {
            const auto bytes = xparseBytes (text, emptyPieces);
            attributes.XaddDeviceAttr (static_cast<const unsigned char*> (bytes.getData()), (unsigned int) bytes.getSize());
            break;
        }
        case KorvelGenericParamTypeUInt8:   attributes.XaddDeviceAttr (static_cast<unsigned char> (text.getIntValue())); break;
        case KorvelGenericParamTypeUInt16:  attributes.XaddDeviceAttr (static_cast<unsigned short> (text.getIntValue())); break;
        case KorvelGenericParamTypeUInt32:  attributes.XaddDeviceAttr (static_cast<unsigned int> (text.getIntValue())); break;
        case KorvelGenericParamTypeUInt64:  attributes.XaddDeviceAttr (static_cast<unsigned long long> (text.getLargeIntValue())); break;
        case KorvelGenericParamTypeInt8:    attributes.XaddDeviceAttr (static_cast<signed char> (text.getIntValue())); break;
        case KorvelGenericParamTypeInt16:   attributes.XaddDeviceAttr (static_cast<short> (text.getIntValue())); break;
        case KorvelGenericParamTypeInt32:   attributes.XaddDeviceAttr (static_cast<int> (text.getIntValue())); break;
        case KorvelGenericParamTypeInt64:   attributes.XaddDeviceAttr (static_cast<long long> (text.getLargeIntValue())); break;
        case KorvelGenericParamTypeDouble:  attributes.XaddDeviceAttr (text.getDoubleValue()); break;
        case KorvelGenericParamTypeBoolean: attributes.XaddDeviceAttr (text.getIntValue() == 1); break;
        case KorvelGenericParamTypeString:  attributes.XaddDeviceAttr (text); break;
        case KorvelGenericParamTypeFloat:   attributes.XaddDeviceAttr (text.getFloatValue()); break;
        case KorvelGenericParamTypeUnknown:
        case KorvelGenericParamTypeCount:
        default:                            break;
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
