#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"

// The definition of an IO point: the root attributes only, in a class and library of its own.
class XIODefinition : public XObjectDefinition
{
public:
    XIODefinition() = default;
    ~XIODefinition() override = default;

private:
    JUCE_LEAK_DETECTOR (XIODefinition)
};
