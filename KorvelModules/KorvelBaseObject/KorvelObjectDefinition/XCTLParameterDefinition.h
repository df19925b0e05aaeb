#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XParameterDefinition.h"

// A parameter of a control-logic module (element CTL_PARAMETER). It adds nothing; its class tells
// the control-logic compile and the DSP proxy manager that the parameter belongs to control logic.
class XCTLParameterDefinition : public XParameterDefinition
{
public:
    XCTLParameterDefinition() = default;
    ~XCTLParameterDefinition() override = default;

private:
    JUCE_LEAK_DETECTOR (XCTLParameterDefinition)
};
