#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelUtility/XLogger.h"

void XGenericProtocolDescription::XloadXML (const XmlElement* element)
{
    if (element == nullptr)
        return;

    remotePort = element->getIntAttribute ("REMOTE_PORT");
    transport = element->getIntAttribute ("TRANSPORT");
    keepTCPConnection = element->getStringAttribute ("TCP_KEEP") == "TRUE";
    XGenericParameterIDDescription::XloadDescriptionList (*element, XGenericParameterIDDescription::C_deviceParameterTag,
                                                          deviceParameters);

    for (auto* child : element->getChildWithTagNameIterator ("MSG"))
    {
        auto message = std::make_unique<XGenericMessageDescription>();
        const int id = message->XloadXML (child);

        if (id < 1 || messages.count (id) > 0)
        {
            XLogger::Xlog (XLogLevelError, "XGenericProtocolDescription->XloadXML: Duplicate message ID :" + String (id));
            continue;
        }

        messages.emplace (id, std::move (message));
    }
}

void XGenericProtocolDescription::XinitializeDeviceParameterIDData (XDeviceGenericParameterID* attributes) const
{
    XGenericParameterIDDescription::XinitializeDeviceAttributes (deviceParameters, attributes,
                                                                 XGenericParameterIDDescription::XEmptyPieces::zeroByte);
}

const XGenericMessageDescription* XGenericProtocolDescription::XgetMessageDefinition (unsigned int messageID) const
{
    if (messageID > (unsigned int) std::numeric_limits<int>::max())
        return nullptr;

    const auto found = messages.find ((int) messageID);
    return found != messages.end() ? found->second.get() : nullptr;
}
