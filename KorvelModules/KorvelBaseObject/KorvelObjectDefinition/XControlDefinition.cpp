/*
 * Loads a control definition by letting the base class accept the element before reading the
 * template name and processor restriction.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XControlDefinition.h"

unsigned int XControlDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XDragableDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    controlTemplate = element->getStringAttribute ("TEMPLATE");
    taldorOnly = xreadFlag (*element, "TALDOR_ONLY");
    return id;
}
