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

    // What the description makes of the element does not change the result.
    description.XloadXML (element);
    return id;
}

bool XGenericProtocolDefinition::XupdateXML (FileOutputStream* stream)
{
    if (! XXMLUtility::XappendText (stream, "\n<DEFINITION") || ! XManufacturerDefinition::XupdateXML (stream))
        return false;

    if (custom && ! xappendAttribute (stream, "CUSTOM", C_trueText))
        return false;

    return description.XupdateXML (stream) && XXMLUtility::XappendText (stream, "\n</DEFINITION>");
}

void XGenericProtocolDefinition::XcloneObject (XObjectDefinition* target)
{
    XManufacturerDefinition::XcloneObject (target);

    if (auto* other = dynamic_cast<XGenericProtocolDefinition*> (target))
    {
        other->custom = custom;
        description.XcloneObject (&other->description);
    }
}

const XGenericValueTable* XGenericProtocolDefinition::XgetLookupTable (unsigned int tableID) const
{
    return tableID <= (unsigned int) std::numeric_limits<int>::max() ? description.XgetValueTable ((int) tableID) : nullptr;
}

const XGenericValueTable* XGenericProtocolDefinition::XgetLookupTable (unsigned int writeID, unsigned int writeReplyID,
                                                                       unsigned int readID, unsigned int readReplyID) const
{
    for (const unsigned int messageID : { writeID, readID, writeReplyID, readReplyID })
    {
        const auto* message = messageID != 0 ? description.XgetMessageDefinition (messageID) : nullptr;
        if (message != nullptr && message->XgetLookupTableID() >= 0)
            if (const auto* table = description.XgetValueTable (message->XgetLookupTableID()))
                return table;
    }

    return nullptr;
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
