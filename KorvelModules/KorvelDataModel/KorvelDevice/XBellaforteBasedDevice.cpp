#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XBellaforteBasedDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XConnectivityObjectDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelUtility/XLogger.h"

XBellaforteBasedDevice::XBellaforteBasedDevice (XPhysicalDevice* physicalDevice)
    : XBaseDevice (physicalDevice)
{
}

XBellaforteBasedDevice::~XBellaforteBasedDevice() = default;

//==============================================================================
void XBellaforteBasedDevice::XobjectInitialize()
{
    XModuleConnectivityComponent::XobjectInitialize();
}

void XBellaforteBasedDevice::XobjectClone (XBaseObject* target, bool flag)
{
    XModuleConnectivityComponent::XobjectClone (target, flag);

    auto* copy = dynamic_cast<XBellaforteBasedDevice*> (target);
    if (copy == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XBellaforteBasedDevice::XobjectClone: Invalid object type!");
        return;
    }

    // Undo restores a device by cloning a kept copy back into it: the mapping is part of what
    // the copy must carry.
    xcloneMappingTo (*copy);
}

bool XBellaforteBasedDevice::XloadXMLAttribute (XmlElement* element)
{
    if (! XModuleConnectivityComponent::XloadXMLAttribute (element))
        return false;

    xreadMappingAttributes (*element, false);
    return true;
}

bool XBellaforteBasedDevice::XloadXML (XmlElement* element)
{
    if (! XModuleConnectivityComponent::XloadXML (element))
        return false;

    // Always: the family has no switch that turns the automatic mapping off.
    const auto id = (int64) XgetMappedDeviceID();
    if (id > 0)
        XmapPhysicalDevice (id);
    return true;
}

bool XBellaforteBasedDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    // The control address is the user's text: it is escaped, so that any text reads back.
    return XModuleConnectivityComponent::XupdateXMLAttribute (stream, second, third) && xwriteMappingAttributes (stream);
}

bool XBellaforteBasedDevice::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    return XModuleConnectivityComponent::XloadPropertyAttributes (list, editing, movable);
}

unsigned short XBellaforteBasedDevice::XgetAssociatedDeviceProjectID()
{
    return XgetComponentID();
}

bool XBellaforteBasedDevice::XreConstructIOPointsFromDefinition()
{
    if (dynamic_cast<XConnectivityObjectDefinition*> (XgetObjectDefinitionCache()) == nullptr)
        return true;

    return XModuleConnectivityComponent::XreConstructIOPointsFromDefinition();
}

//==============================================================================
bool XBellaforteBasedDevice::XisSupportConfigMapping()
{
    const auto* definition = dynamic_cast<const XTaldorDeviceDefinition*> (XgetObjectDefinitionCache());
    return definition != nullptr && definition->XisSupportConfigMapping();
}

String XBellaforteBasedDevice::XgetDevicePhysicalModelName()
{
    const auto* definition = dynamic_cast<const XTaldorDeviceDefinition*> (XgetObjectDefinitionCache());
    return definition != nullptr ? definition->XgetPhysicalModel() : String();
}

bool XBellaforteBasedDevice::XmapPhysicalDevice (int64 deviceID)
{
    if (! XBaseDevice::XmapPhysicalDevice (deviceID))
        return false;

    XpropagateParentModifiedState (true);
    return true;
}

bool XBellaforteBasedDevice::XunMapPhysicalDevice()
{
    XBaseDevice::XunMapPhysicalDevice();
    XpropagateParentModifiedState (true);
    return true;
}

void XBellaforteBasedDevice::XgetSystemModules (XDSPModuleComponent*& hardware, XDSPModuleComponent*& cpu,
                                                XDSPModuleComponent*& system)
{
    hardware = cpu = system = nullptr;

    if (auto* schematic = dynamic_cast<XSchematicContainer*> (XgetAllChildrenArray()[0]))
    {
        String name;
        XDSPModuleComponent* micPre = nullptr;
        schematic->XgetSchematicMicPreModules (name, micPre, hardware, cpu, system);
    }
}
