#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDragableDefinition.h"

unsigned int XDragableDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XManufacturerDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    imageFile = element->getStringAttribute ("IMAGE");
    dragCursor = element->getStringAttribute ("DRAG_CUR");
    dragType = element->getStringAttribute ("DRAG_TYPE");
    displayOrder = static_cast<unsigned int> (element->getIntAttribute ("DISPLAY_ORDER", 0));
    limitedInstance = xreadFlag (*element, "LIMITED_OBJ");
    totalLimit = static_cast<unsigned int> (element->getIntAttribute ("TOTAL_LIMIT", 0));
    return id;
}
