#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XConnectivityObjectDefinition.h"

// The definition of a component of the system view (loudspeakers, amplifiers, sources, Dante virtual devices, drawing elements, the network switch). It adds nothing to the connectivity definition; it has a class and a
// library of its own.
class XSystemComponentDefinition : public XConnectivityObjectDefinition
{
public:
    XSystemComponentDefinition() = default;
    ~XSystemComponentDefinition() override = default;

private:
    JUCE_LEAK_DETECTOR (XSystemComponentDefinition)
};
