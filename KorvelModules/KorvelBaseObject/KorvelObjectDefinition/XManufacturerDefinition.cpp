#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XManufacturerDefinition.h"

unsigned int XManufacturerDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XObjectDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    manufacturer = element->getStringAttribute ("MANUFACTURER");
    oemNames = element->getStringAttribute ("OEM");
    regionNames = element->getStringAttribute ("REGION");
    return id;
}

bool XManufacturerDefinition::XupdateXML (FileOutputStream* stream)
{
    return XObjectDefinition::XupdateXML (stream)
        && xappendTextAttribute (stream, "MANUFACTURER", manufacturer)
        && xappendTextAttribute (stream, "OEM", oemNames)
        && xappendTextAttribute (stream, "REGION", regionNames);
}

void XManufacturerDefinition::XcloneObject (XObjectDefinition* target)
{
    XObjectDefinition::XcloneObject (target);

    if (auto* other = dynamic_cast<XManufacturerDefinition*> (target))
    {
        other->manufacturer = manufacturer;
        other->oemNames = oemNames;
        other->regionNames = regionNames;
    }
}

void XManufacturerDefinition::XinitDefinitionForLuaDriver()
{
    XObjectDefinition::XinitDefinitionForLuaDriver();
    manufacturer = "User Defined";
}
