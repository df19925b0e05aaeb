#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDragableDefinition.h"

/*  The definition of a panel control or drawing element: a draggable definition with the name
    of the control's template and whether the control may only be used with Taldor processors.
    Neither is written or cloned. */
class XControlDefinition : public XDragableDefinition
{
public:
    XControlDefinition() = default;
    ~XControlDefinition() override = default;

    // The draggable attributes, then TEMPLATE and TALDOR_ONLY (true exactly for "TRUE").
    unsigned int XloadXML (XmlElement* element) override;

    const String& XgetControlTemplate() const noexcept    { return controlTemplate; }
    bool XisTaldorOnly() const noexcept                   { return taldorOnly; }

private:
    String controlTemplate;
    bool taldorOnly = false;

    JUCE_LEAK_DETECTOR (XControlDefinition)
};
