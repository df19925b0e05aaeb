#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPParameterDefinition.h"
#include <array>
#include <memory>

/*  The definition of an AW DSP module: a module with a variable number of channels whose
    parameters are found by a one-byte ID and by their handle text. Only the root attributes
    are written or cloned. */
class XAWDSPModuleDefinition : public XObjectDefinition
{
public:
    XAWDSPModuleDefinition() = default;
    ~XAWDSPModuleDefinition() override = default;

    // The root attributes and CHANNEL_PARAM; the AW_DSP_PARAMETER children are read whatever
    // the root's result, which is returned.
    unsigned int XloadXML (XmlElement* element) override;

    const String& XgetChannelParameterName() const noexcept    { return channelParameterName; }
    const Array<uint8>& XgetParameterIDList() const noexcept   { return parameterIDs; }

    // Null for IDs 128 to 255 and for IDs without a parameter.
    XAWDSPParameterDefinition* XgetParameterDefinition (unsigned char id) const noexcept;

    // The first parameter read with that handle (compared as text, case included), or null.
    XAWDSPParameterDefinition* XgetParameterDefinition (const String& handle) const;

private:
    String channelParameterName;
    Array<uint8> parameterIDs;
    std::array<std::unique_ptr<XAWDSPParameterDefinition>, 128> parameters;
    HashMap<String, XAWDSPParameterDefinition*> parametersByHandle { 101 };   // not owned

    JUCE_LEAK_DETECTOR (XAWDSPModuleDefinition)
};
