#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPModuleDefinition.h"
#include "KorvelUtility/XLogger.h"

const String XAWDSPParameterDefinition::C_handleNameTag (" HANDLE=\"");

unsigned int XAWDSPModuleDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XObjectDefinition::XloadXML (element);
    if (element == nullptr)
        return id;

    if (id != 0)
        channelParameterName = element->getStringAttribute ("CHANNEL_PARAM");

    for (auto* child : element->getChildWithTagNameIterator ("AW_DSP_PARAMETER"))
    {
        auto parameter = std::make_unique<XAWDSPParameterDefinition>();
        const auto parameterID = static_cast<int8> (parameter->XloadXML (child) & 0xff);

        if (parameterID < 0 || parameters[(size_t) parameterID] != nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XAWDSPModuleDefinition->XloadXML: Duplicate parameter ID :" + String (parameterID));
            continue;
        }

        const String& handle = parameter->XgetAWHandle();
        if (! parametersByHandle.contains (handle))
            parametersByHandle.set (handle, parameter.get());

        parameters[(size_t) parameterID] = std::move (parameter);
        parameterIDs.add (static_cast<uint8> (parameterID));
    }

    return id;
}

XAWDSPParameterDefinition* XAWDSPModuleDefinition::XgetParameterDefinition (unsigned char id) const noexcept
{
    return id < parameters.size() ? parameters[id].get() : nullptr;
}

XAWDSPParameterDefinition* XAWDSPModuleDefinition::XgetParameterDefinition (const String& handle) const
{
    return parametersByHandle[handle];
}
