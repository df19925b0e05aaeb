#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"

XCabrelonDevice::XCabrelonDevice (XPhysicalDevice* physicalDevice)
    : XTaldorBaseDevice (physicalDevice)
{
    XsetComponentSize (C_deviceWidth, C_deviceHeight);
}

XCabrelonDevice::~XCabrelonDevice() = default;

bool XCabrelonDevice::XloadXML (XmlElement* element)
{
    return XTaldorBaseDevice::XloadXML (element);
}

bool XCabrelonDevice::XloadXMLAttribute (XmlElement* element)
{
    return XTaldorBaseDevice::XloadXMLAttribute (element);
}

bool XCabrelonDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XCardConnectivityComponent::XupdateXML (stream, first, second, third);
}

bool XCabrelonDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XTaldorBaseDevice::XupdateXMLAttribute (stream, second, third);
}

String XCabrelonDevice::XgetDeviceVendor()
{
    const auto* definition = xgetDeviceDefinition();
    return definition != nullptr ? definition->XgetManufacturer() : C_korvelVendorName;
}

//==============================================================================
XTaldorDevice::XTaldorDevice (XPhysicalDevice* physicalDevice)
    : XCabrelonDevice (physicalDevice)
{
}

XTaldorDevice::~XTaldorDevice() = default;

bool XTaldorDevice::XloadXML (XmlElement* element)
{
    return XCabrelonDevice::XloadXML (element);
}

bool XTaldorDevice::XloadXMLAttribute (XmlElement* element)
{
    return XCabrelonDevice::XloadXMLAttribute (element);
}

bool XTaldorDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XCabrelonDevice::XupdateXML (stream, first, second, third);
}

bool XTaldorDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XCabrelonDevice::XupdateXMLAttribute (stream, second, third);
}
