#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XModuleConnectivityComponent.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"

class XCabrelonDeviceDefinition;

/*  The module-based Cabrelon device: a device whose IO points come from the module definition
    of its device model rather than from option cards, joined to the device interface. Every
    model question is answered from the Cabrelon device definition the component caches; a
    device without one answers the neutral defaults. On top of that it keeps the element's two
    mapping attributes, keeps the labels of its Dante points in step with a mapped Dante-capable
    unit, mutes the unit's transmit channels around a push and sends the labels and
    subscriptions, picks the editors for its child pages, and gives its rows in the property
    grid, the bill of materials and a DXF drawing. The console device builds on it. */
class XCabrelonBaseDevice : public XModuleConnectivityComponent,
                            public XBaseDevice
{
public:
    ~XCabrelonBaseDevice() override;

    //==============================================================================
    // Object side.
    void XobjectInitialize() override;
    // Copies the module-connectivity part and the mapping (mapped device ID, control IP): the
    // undo system restores a device by cloning a kept copy back into it.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The connectivity element, then the mapping to MAPPED_DEVICE_ID when it is above 0.
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;
    void XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem, int& mainCount,
                       int& subCount) override;
    bool XpropagateChildModifiedState (bool modified) override;
    // Dante output points refuse an empty label and the label of another Dante output.
    bool XtriggerConnectivityComponentCheckLabelName (bool flag, XComponent* point, XComponent* other, String& label,
                                                      String& message) override;
    // Label changes do not travel through this device: both answer true and do nothing.
    bool XtriggerConnectivityComponentLabelChange (bool flag, XComponent* point, XComponent* other, bool propagate,
                                                   String& label) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool flag, XComponent* point, XComponent* other,
                                                                 String& label) override;
    unsigned short XgetAssociatedDeviceProjectID() override;

    //==============================================================================
    // Device side, in slot order.
    KorvelDSPType XgetDSPDeviceType() override;
    bool XcheckConfigIPUsed (const String& ipAddress, String& message) override;
    bool XisSupportImportDesign() override;
    bool XisSupportExportDesign() override;
    bool XisSupportConfigMapping() override;
    bool XisSupportControlMapping() override;
    uint16 XgetDeviceProjectPermID() override;
    String XgetDeviceModel() override;
    String XgetDevicePhysicalModelName() override;
    String XgetDevicePhysicalProcessorName() override;
    bool XisDeviceFixedArchitecture() override;
    // The abstract device's binding operations; a success marks the device modified.
    void XupdateDanteIONamesFromPhysicalDevice (int& inputCount, int& outputCount) override;
    KorvelObjectID XgetNetworkViewGUIObjectID() override;
    // Mutes the unit's Dante transmit channels of the device's network-audio outputs.
    bool XpushProjectPreProcessing (KorvelResultStatus& status, String& message) override;
    // Sends the model's Dante channel labels, names and subscriptions to the unit.
    bool XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool firstFlag, bool keepDanteConfiguration,
                                       String& message) override;
    // Unmutes what the pre-processing muted.
    bool XpushProjectPostProcessing (KorvelResultStatus& status, String& message) override;
    // System audio, network audio and system logic from the definition; the rest from the unit.
    int XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour) override;
    uint16 XgetDeviceMaxAudioIO() override;
    uint16 XgetDeviceMaxNetworkAudioIO() override;
    uint16 XgetDeviceMaxLogicIO() override;
    uint16 XgetDeviceMaxReservedIO() override;
    uint16 XgetDeviceMaxHWChannel() override;
    uint16 XgetDeviceHWModuleID() override;
    uint16 XgetDeviceMaxCPUChannel() override;
    uint16 XgetDeviceCPUModuleID() override;
    uint16 XgetDeviceMaxSysChannel() override;
    uint16 XgetDeviceSysModuleID() override;

    // Editors by the kind of child 0: one for a schematic or mini page, one per page of that
    // kind for the PC, touch and controller pages.
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    // The editor of one child page, by its kind; null for a child that is not the device's.
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    //==============================================================================
    // A device point and the matching point of the schematic's IO module are paired by their
    // position among the points of the same IO type and behaviour, whatever lies between.
    // The point's position (from 0), or -1 for a point that is not the device's.
    int XgetSchematicIndexOfPoint (const XIO* point) const;
    // The device point of that IO type and behaviour at that position; null past such points.
    XIO* XgetPointAtSchematicIndex (int type, int behaviour, int index) const;

    //==============================================================================
    // The mapped unit's state, for the project's going-online check: a Cabrelon-family unit's
    // answers; otherwise 0 and false.
    int XgetPhysicalDeviceFirmwareStatus() const;
    bool XisPhysicalDeviceHasPassword() const;
    bool XisPhysicalDevicePasswordValid() const;

    // Both bases offer these: the connectivity component's versions answer.
    using XConnectivityComponent::XgetOutputLinkComponent;
    using XConnectivityComponent::XgetInputAndOutputLinkComponent;
    using XConnectivityComponent::XcheckLinkTagName;

    static constexpr int C_deviceWidth = 200;
    static constexpr int C_deviceHeight = 300;

    // The editors the object factory makes for each kind of child page.
    static constexpr KorvelObjectID C_schematicEditorID = 220001;
    static constexpr KorvelObjectID C_pcPageEditorID = 220004;
    static constexpr KorvelObjectID C_miniPageEditorID = 220005;
    static constexpr KorvelObjectID C_touchPageEditorID = 220011;
    static constexpr KorvelObjectID C_webPageEditorID = 220013;

protected:
    // Mapped at once to `physicalDevice` when one is given (see XBaseDevice); size 200 x 300.
    explicit XCabrelonBaseDevice (XPhysicalDevice* physicalDevice = nullptr);

    // The cached definition as a Cabrelon device definition; null without one.
    const XCabrelonDeviceDefinition* xgetCabrelonDefinition() const;

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonBaseDevice)
};
