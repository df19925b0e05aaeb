#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericMessageDescription.h"

namespace
{
    bool xisTextKind (int type)
    {
        return type == KorvelGenericFieldASCII || type == KorvelGenericFieldQuotedASCII
               || type == KorvelGenericFieldDoubleQuotedASCII;
    }

    bool xreadFlag (const XmlElement* element, StringRef name)
    {
        return element->getStringAttribute (name) == "TRUE";
    }
}

void XGenericProxyFieldDescription::XloadXML (const XmlElement* element)
{
    if (element == nullptr)
        return;

    for (auto* child : element->getChildWithTagNameIterator ("HARDCODE_PARAM_ID"))
    {
        XHardCodedEntry entry;
        entry.keyNumber = child->getIntAttribute ("PARAM_KEY_NUM", -1);
        entry.dataType = (KorvelGenericFieldDataType) child->getIntAttribute ("FIELD_D_TYPE", KorvelGenericFieldUnset);
        const int width = child->getIntAttribute ("VALUE_WIDTH", -1);
        const String text = child->getStringAttribute ("HARDCODED_VALUE");

        if (xisTextKind (entry.dataType))
        {
            // The width that the file states, never more than the text holds.
            const auto utf8 = text.toRawUTF8();
            const auto available = (int) text.getNumBytesAsUTF8();
            if (width > 0)
                entry.bytes.append (utf8, (size_t) jmin (width, available));
        }
        else
        {
            for (const auto& token : StringArray::fromTokens (text, false))
            {
                const auto byte = (unsigned char) (token.getHexValue32() & 0xff);
                entry.bytes.append (&byte, 1);
            }
        }

        if (entry.keyNumber >= 0 && entry.bytes.getSize() > 0)
            entries.push_back (std::move (entry));
    }
}

void XGenericFieldDescription::XloadXML (const XmlElement* element)
{
    if (element == nullptr)
        return;

    fieldID = element->getIntAttribute ("ID");
    proxyField = xreadFlag (element, "IS_PROXY");
    dataType = (KorvelGenericFieldDataType) element->getIntAttribute ("FIELD_D_TYPE", KorvelGenericFieldUnset);

    if (auto* proxy = element->getChildByName ("FIELD_PROXY"))
    {
        proxyDescription = std::make_unique<XGenericProxyFieldDescription>();
        proxyDescription->XloadXML (proxy);
    }
}

int XGenericMessageDescription::XloadXML (const XmlElement* element)
{
    if (element == nullptr)
        return messageID;

    messageID = element->getIntAttribute ("ID");
    name = element->getStringAttribute ("NAME");
    description = element->getStringAttribute ("DESC");

    for (auto* child : element->getChildWithTagNameIterator ("FIELD"))
    {
        auto field = std::make_unique<XGenericFieldDescription>();
        field->XloadXML (child);

        if (field->XisProxyField())
            proxyFields.push_back (field.get());

        fields.push_back (std::move (field));
    }

    return messageID;
}

const XGenericFieldDescription* XGenericMessageDescription::XgetFieldDesc (unsigned int index) const
{
    return index < fields.size() ? fields[index].get() : nullptr;
}

const XGenericFieldDescription* XGenericMessageDescription::XgetDynamicProxyField (unsigned int index) const
{
    return index < proxyFields.size() ? proxyFields[index] : nullptr;
}
