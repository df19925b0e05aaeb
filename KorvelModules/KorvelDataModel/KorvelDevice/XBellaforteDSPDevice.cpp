#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XBellaforteDSPDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"
#include <memory>

const String XBellaforteDSPDevice::C_bellaforteDSPDeviceTag ("BELLAFORTE_DSP_DEVICE");

XBellaforteDSPDevice::XBellaforteDSPDevice (XPhysicalDevice* physicalDevice)
    : XBellaforteBasedDevice (physicalDevice)
{
}

XBellaforteDSPDevice::~XBellaforteDSPDevice() = default;

void XBellaforteDSPDevice::XobjectInitialize()
{
    XBellaforteBasedDevice::XobjectInitialize();
}

void XBellaforteDSPDevice::XobjectClone (XBaseObject* target, bool flag)
{
    XBellaforteBasedDevice::XobjectClone (target, flag);

    if (dynamic_cast<XBellaforteDSPDevice*> (target) == nullptr)
        XLogger::Xlog (XLogLevelError, "XBellaforteDSPDevice::XobjectClone: Invalid object type!");
}

bool XBellaforteDSPDevice::XloadXML (XmlElement* element)
{
    return XBellaforteBasedDevice::XloadXML (element);
}

bool XBellaforteDSPDevice::XloadXMLAttribute (XmlElement* element)
{
    return XBellaforteBasedDevice::XloadXMLAttribute (element);
}

bool XBellaforteDSPDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_bellaforteDSPDeviceTag)
        && XConnectivityComponent::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_bellaforteDSPDeviceTag + ">");
}

bool XBellaforteDSPDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XBellaforteBasedDevice::XupdateXMLAttribute (stream, second, third);
}

bool XBellaforteDSPDevice::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    return XBellaforteBasedDevice::XloadPropertyAttributes (list, editing, movable);
}

bool XBellaforteDSPDevice::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return XModuleConnectivityComponent::XupdatePropertyAttributes (id, value);
}

XBaseObject* XBellaforteDSPDevice::XcreateDefaultChild()
{
    std::unique_ptr<XBaseObject> created (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, this, nullptr));
    auto* schematic = dynamic_cast<XSchematicContainer*> (created.get());
    const auto* definition = dynamic_cast<const XTaldorDeviceDefinition*> (XgetObjectDefinitionCache());

    if (schematic != nullptr && definition != nullptr && definition->XgetChildContainerTemplate().isNotEmpty()
        && schematic->XloadContainerXMLFromResource (definition->XgetChildContainerTemplate().toRawUTF8()))
    {
        XaddChild (created.get());
        return created.release();
    }

    XLogger::Xlog (XLogLevelError, "XBellaforteDSPDevice::XcreateDefaultChild: Error creating child schematic");
    return nullptr;
}
