#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XBellaforteDeviceID.h"

const String XBellaforteDeviceID::C_elementName ("DEVICE_BELLAFORTE");

bool XBellaforteDeviceID::XloadDeviceIDXMLAttribute (const XmlElement* element)
{
    if (! XDeviceID::XloadDeviceIDXMLAttribute (element))
        return false;

    dantePorts[0].XloadXMLAttribute (element, 1, true);
    dantePorts[1].XloadXMLAttribute (element, 2, true);
    return true;
}

bool XBellaforteDeviceID::XupdateDeviceIDXML (FileOutputStream* stream)
{
    return xupdateDeviceIDXMLElement (stream, C_elementName);
}

bool XBellaforteDeviceID::XupdateDeviceIDXMLAttribute (FileOutputStream* stream)
{
    return XDeviceID::XupdateDeviceIDXMLAttribute (stream)
        && dantePorts[0].XupdateXMLAttribute (stream, 1, true)
        && dantePorts[1].XupdateXMLAttribute (stream, 2, true);
}

std::unique_ptr<XDeviceID> XBellaforteDeviceID::XcloneDeviceID() const
{
    return std::unique_ptr<XDeviceID> (new XBellaforteDeviceID (*this));
}
