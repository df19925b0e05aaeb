#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XParameterDefinition.h"

// A parameter of an AW module (element AW_DSP_PARAMETER), found by its handle text as well as by
// its ID.
class XAWDSPParameterDefinition : public XParameterDefinition
{
public:
    XAWDSPParameterDefinition() = default;
    ~XAWDSPParameterDefinition() override = default;

    // The parameter attributes, then HANDLE; returns the parameter ID.
    unsigned int XloadXML (XmlElement* element) override
    {
        const unsigned int id = XParameterDefinition::XloadXML (element);
        if (element != nullptr)
            handle = element->getStringAttribute ("HANDLE");
        return id;
    }

    const String& XgetAWHandle() const noexcept    { return handle; }

    static const String C_handleNameTag;   // ' HANDLE="'

private:
    String handle;

    JUCE_LEAK_DETECTOR (XAWDSPParameterDefinition)
};
