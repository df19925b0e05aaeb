#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XConnectivityObjectDefinition.h"

// The definition of every container object of the model (projects, devices, schematics, panels, pages, lists, signatures, editing attributes). It adds nothing to the connectivity definition; it has a class and a
// library of its own.
class XContainerDefinition : public XConnectivityObjectDefinition
{
public:
    XContainerDefinition() = default;
    ~XContainerDefinition() override = default;

private:
    JUCE_LEAK_DETECTOR (XContainerDefinition)
};
