#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/X3rdPartyDevice.h"
#include "KorvelUtility/XXMLUtility.h"

const String X3rdPartyDevice::C_3rdPartyDeviceTag ("THIRD_PARTY_DEVICE");

X3rdPartyDevice::X3rdPartyDevice (XPhysicalDevice* physicalDevice)
    : XTaldorBaseDevice (physicalDevice)
{
    XsetComponentSize (C_deviceWidth, C_deviceHeight);
}

X3rdPartyDevice::~X3rdPartyDevice() = default;

bool X3rdPartyDevice::XloadXML (XmlElement* element)
{
    return XTaldorBaseDevice::XloadXML (element);
}

bool X3rdPartyDevice::XloadXMLAttribute (XmlElement* element)
{
    return XTaldorBaseDevice::XloadXMLAttribute (element);
}

bool X3rdPartyDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XTaldorBaseDevice::XupdateXMLAttribute (stream, second, third);
}

bool X3rdPartyDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_3rdPartyDeviceTag)
        && XCardConnectivityComponent::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_3rdPartyDeviceTag + ">");
}
