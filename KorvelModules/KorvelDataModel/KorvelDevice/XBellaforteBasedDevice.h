#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XModuleConnectivityComponent.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"

class XDSPModuleComponent;

/*  The device base of the Bellaforte family, whose processors a project builds from modules
    rather than from option cards: the module-based connectivity component joined to the device
    interface. It stores the mapping to a unit in the element (MAPPED_DEVICE_ID and
    MAPPED_CONTROL_IP, each only when set), maps itself whenever it is loaded (the family has no
    switch that turns this off), marks itself modified whenever the mapping changes, answers the
    model questions from its definition and hands the designer the system modules of its
    schematic. Designer side only: nothing on the controller's own screens makes one. */
class XBellaforteBasedDevice : public XModuleConnectivityComponent,
                               public XBaseDevice
{
public:
    ~XBellaforteBasedDevice() override;

    //==============================================================================
    // Object side.
    void XobjectInitialize() override;
    // Copies the module part and the mapping (mapped device ID and control IP address, the
    // target re-mapped through its own operations): the undo system restores a device by
    // cloning a kept copy back into it. A target of another kind is logged.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The connectivity element, then the mapping to a positive MAPPED_DEVICE_ID (its outcome
    // ignored: a unit the registry does not know leaves the device unmapped with the ID kept).
    bool XloadXML (XmlElement* element) override;
    // The module attributes, then the two mapping attributes, taken as they stand.
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    unsigned short XgetAssociatedDeviceProjectID() override;
    // The family's device-model definitions lay out no IO points: without a connectivity
    // definition the device keeps the points it has (those its element gave it).
    bool XreConstructIOPointsFromDefinition() override;

    //==============================================================================
    // Device side.
    bool XisSupportConfigMapping() override;
    String XgetDevicePhysicalModelName() override;
    // The abstract device's binding operations; a success marks the device modified.
    bool XmapPhysicalDevice (int64 deviceID) override;
    bool XunMapPhysicalDevice() override;

    // The hardware, CPU and system modules of the schematic that is the device's first child;
    // all three null when the first child is missing or no schematic.
    void XgetSystemModules (XDSPModuleComponent*& hardware, XDSPModuleComponent*& cpu, XDSPModuleComponent*& system);

    // Both bases offer these: the connectivity component's versions answer.
    using XConnectivityComponent::XgetOutputLinkComponent;
    using XConnectivityComponent::XgetInputAndOutputLinkComponent;
    using XConnectivityComponent::XcheckLinkTagName;

protected:
    // Mapped at once to `physicalDevice` when one is given (see XBaseDevice).
    explicit XBellaforteBasedDevice (XPhysicalDevice* physicalDevice = nullptr);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBellaforteBasedDevice)
};
