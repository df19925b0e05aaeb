#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XManufacturerDefinition.h"

/*  A definition of something that can be dragged from the designer's palette: its image, drag
    cursor and drag type, its place in the palette and its instance limit. These attributes are
    read only; writing and cloning stay the manufacturer definition's. */
class XDragableDefinition : public XManufacturerDefinition
{
public:
    XDragableDefinition() = default;
    ~XDragableDefinition() override = default;

    // The manufacturer attributes, then IMAGE, DRAG_CUR, DRAG_TYPE, DISPLAY_ORDER, LIMITED_OBJ
    // and TOTAL_LIMIT.
    unsigned int XloadXML (XmlElement* element) override;

    const String& XgetDefinitionImageFile() const noexcept     { return imageFile; }
    const String& XgetDefinitionDragCursor() const noexcept    { return dragCursor; }
    const String& XgetDefinitionDragType() const noexcept      { return dragType; }
    unsigned int XgetDefinitionDisplayOrder() const noexcept   { return displayOrder; }
    bool XisLimitedInstanceObject() const noexcept             { return limitedInstance; }
    unsigned int XgetTotalLimitCount() const noexcept          { return totalLimit; }

private:
    String imageFile;
    String dragCursor;
    String dragType;
    unsigned int displayOrder = 0;
    bool limitedInstance = false;
    unsigned int totalLimit = 0;

    JUCE_LEAK_DETECTOR (XDragableDefinition)
};
