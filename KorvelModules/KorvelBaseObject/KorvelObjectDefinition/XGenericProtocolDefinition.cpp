#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelUtility/XXMLUtility.h"

std::atomic<unsigned int> XGenericProtocolDefinition::C_maxCustomProtocolID { C_initialMaxCustomProtocolID };

unsigned int XGenericProtocolDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XManufacturerDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    custom = xreadFlag (*element, "CUSTOM");
    if (custom)
        XupdateMaxCustomProtocolID (id);

    description = std::make_unique<XmlElement> ("DEFINITION");
    const int count = element->getNumAttributes();
    for (int i = 0; i < count; ++i)
    {
        // The first of a repeated attribute is the one that counts, as with a look-up by name.
        const String& attribute = element->getAttributeName (i);
        if (! xisCatalogueAttribute (attribute) && ! description->hasAttribute (attribute))
            description->setAttribute (attribute, element->getAttributeValue (i));
    }

    for (auto* child : element->getChildIterator())
        description->addChildElement (new XmlElement (*child));

    xparseDescription();
    return id;
}

void XGenericProtocolDefinition::xparseDescription()
{
    parsedDescription = std::make_unique<XGenericProtocolDescription>();
    parsedDescription->XloadXML (description.get());
}

bool XGenericProtocolDefinition::XupdateXML (FileOutputStream* stream)
{
    if (! XXMLUtility::XappendText (stream, "\n<DEFINITION") || ! XManufacturerDefinition::XupdateXML (stream))
        return false;

    if (custom && ! xappendAttribute (stream, "CUSTOM", C_trueText))
        return false;

    if (description != nullptr)
        for (int i = 0; i < description->getNumAttributes(); ++i)
            if (! xappendTextAttribute (stream, description->getAttributeName (i), description->getAttributeValue (i)))
                return false;

    if (! XXMLUtility::XappendText (stream, ">"))
        return false;

    if (description != nullptr)
    {
        const auto format = XmlElement::TextFormat().singleLine().withoutHeader();
        for (auto* child : description->getChildIterator())
            if (! XXMLUtility::XappendText (stream, "\n" + child->toString (format)))
                return false;
    }

    return XXMLUtility::XappendText (stream, "\n</DEFINITION>");
}

void XGenericProtocolDefinition::XcloneObject (XObjectDefinition* target)
{
    XManufacturerDefinition::XcloneObject (target);

    if (auto* other = dynamic_cast<XGenericProtocolDefinition*> (target))
    {
        other->custom = custom;
        other->description = description != nullptr ? std::make_unique<XmlElement> (*description) : nullptr;
        other->xparseDescription();
    }
}

unsigned int XGenericProtocolDefinition::XgetMaxCustomProtocolID() noexcept
{
    return C_maxCustomProtocolID.load();
}

unsigned int XGenericProtocolDefinition::XupdateMaxCustomProtocolID (unsigned int id) noexcept
{
    unsigned int current = C_maxCustomProtocolID.load();
    while (id > current && ! C_maxCustomProtocolID.compare_exchange_weak (current, id)) {}
    return id;
}

bool XGenericProtocolDefinition::xisCatalogueAttribute (const String& attribute)
{
    static const StringArray names { "ID", "NAME", "DESC", "CAT1", "CAT2", "HIDDEN", "MANUFACTURER", "OEM", "REGION", "CUSTOM" };
    return names.contains (attribute);
}
