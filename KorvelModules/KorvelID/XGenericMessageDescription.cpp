#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericMessageDescription.h"
#include "KorvelUtility/XXMLUtility.h"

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
    lookupTable = element->getIntAttribute ("LOOKUP_TABLE", -1);
    messageType = element->getIntAttribute ("IN_OUT");

    for (auto* tag : { "FIELD", "PROCESS_PROXY" })
        for (auto* child : element->getChildWithTagNameIterator (tag))
            parts.push_back (std::make_unique<XmlElement> (*child));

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

bool XGenericMessageDescription::XupdateXML (FileOutputStream* stream) const
{
    if (! XXMLUtility::XappendText (stream, "\n<MSG")
        || ! XXMLUtility::XappendAttribute (stream, "ID", String (messageID))
        || ! XXMLUtility::XappendAttribute (stream, "NAME", XXMLUtility::XconvertTextForXML (name))
        || ! XXMLUtility::XappendAttribute (stream, "DESC", XXMLUtility::XconvertTextForXML (description))
        || (lookupTable >= 0 && ! XXMLUtility::XappendAttribute (stream, "LOOKUP_TABLE", String (lookupTable)))
        || ! XXMLUtility::XappendAttribute (stream, "IN_OUT", String (messageType))
        || ! XXMLUtility::XappendText (stream, ">"))
        return false;

    const auto format = XmlElement::TextFormat().singleLine().withoutHeader();
    for (const auto& part : parts)
        if (! XXMLUtility::XappendText (stream, "\n" + part->toString (format)))
            return false;

    return XXMLUtility::XappendText (stream, "\n</MSG>");
}

void XGenericMessageDescription::XcloneObject (XGenericMessageDescription* target) const
{
    if (target == nullptr || target == this)
        return;

    XmlElement element ("MSG");
    element.setAttribute ("ID", messageID);
    element.setAttribute ("NAME", name);
    element.setAttribute ("DESC", description);
    element.setAttribute ("LOOKUP_TABLE", lookupTable);
    element.setAttribute ("IN_OUT", messageType);
    for (const auto& part : parts)
        element.addChildElement (new XmlElement (*part));

    target->xcleanup();
    target->XloadXML (&element);
}

void XGenericMessageDescription::XupdateStringLookupTableReference (const XGenericStringTableMap&)
{
    // The fields read here keep no text fields of their own yet: nothing to resolve.
}

void XGenericMessageDescription::xcleanup()
{
    proxyFields.clear();
    fields.clear();
    parts.clear();
}
