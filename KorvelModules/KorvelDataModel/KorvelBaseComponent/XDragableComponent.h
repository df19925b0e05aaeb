#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XExpandableComponent.h"

/*  The expandable component that the designer's palette creates from a definition: the base
    of the page's drawing elements and of the panel controls. */
class XDragableComponent : public XExpandableComponent
{
public:
    XDragableComponent() = default;
    ~XDragableComponent() override = default;

    // True when the element may only be placed on pages for Taldor processors: the control
    // definition's flag, and true for any other definition or none.
    bool XisTaldorOnly() const;

    // The description of the component's definition; empty without one.
    const String& XgetObjectDefinitionDescription() const;

private:
    JUCE_LEAK_DETECTOR (XDragableComponent)
};
