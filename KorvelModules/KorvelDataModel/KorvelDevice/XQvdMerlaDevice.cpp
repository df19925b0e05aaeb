#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XQvdMerlaDevice.h"

const String XQvdMerlaDevice::C_allowedXMLNode[1] = { "VAWEN_PANEL" };

XQvdMerlaDevice::XQvdMerlaDevice (XPhysicalDevice* physicalDevice)
    : XVawenDevice (physicalDevice)
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
}

XQvdMerlaDevice::~XQvdMerlaDevice() = default;
