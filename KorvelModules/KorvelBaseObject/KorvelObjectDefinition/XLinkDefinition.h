#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"

// The definition of a link: the root attributes only, in a class and library of its own.
class XLinkDefinition : public XObjectDefinition
{
public:
    XLinkDefinition() = default;
    ~XLinkDefinition() override = default;

private:
    JUCE_LEAK_DETECTOR (XLinkDefinition)
};
