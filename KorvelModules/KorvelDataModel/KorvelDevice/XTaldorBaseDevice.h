#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XCardConnectivityComponent.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"

class XSystemNetworkAudioIO;

/*  The card-based device: a device drawn as a block whose IO points come from its fixed IO and
    the option cards in its slots, joined to the device interface. The base of most device
    kinds (the controller and wall devices, the family devices, the 3rd-party, generic and Dante
    devices). It adds the element's two mapping attributes and the automatic mapping when the
    element is read, the model data taken from the device definition, the compile and push
    steps every card-based device shares (choosing the push target, muting the Dante transmit
    channels around a push, sending the Dante labels and subscriptions), the Dante names read
    back from the unit, the label rules of Dante output points, and the device's rows in the
    bill of materials, the property grid and a DXF drawing.

    It writes no element tag of its own: each kind wraps the card-connectivity body in its own
    element. The controller switches the automatic mapping off before it reads its panel file,
    so its own device never maps itself. */
class XTaldorBaseDevice : public XCardConnectivityComponent,
                          public XBaseDevice
{
public:
    ~XTaldorBaseDevice() override;

    //==============================================================================
    // Object side.
    void XobjectInitialize() override;
    // Copies the card-connectivity part and the mapping (mapped device ID, control IP, auto-map
    // flag): the undo system restores a device by cloning a kept copy back into it.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The card-connectivity element, then the automatic mapping to MAPPED_DEVICE_ID.
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;
    void XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem, int& mainCount,
                       int& subCount) override;
    bool XpropagateChildModifiedState (bool modified) override;
    bool XtriggerConnectivityComponentCheckLabelName (bool flag, XComponent* point, XComponent* other, String& label,
                                                      String& message) override;
    // A card-based device never passes a point's new label on: both answer true and do nothing.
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
    // The definition's flag, or else true when the device has Dante points.
    bool XisSupportConfigMapping() override;
    bool XisSupportControlMapping() override;
    uint16 XgetDeviceProjectPermID() override;
    String XgetDeviceModel() override;
    String XgetDevicePhysicalModelName() override;
    String XgetDevicePhysicalProcessorName() override;
    bool XisDeviceFixedArchitecture() override;
    bool XisDeviceFixedModules() override;
    // The abstract device's binding operations; a success marks the device modified.
    // The mapped unit's image, else the definition's, else "device_default_png".
    String XgetDeviceImageName() override;
    void XupdateDanteIONamesFromPhysicalDevice (int& inputCount, int& outputCount) override;
    KorvelObjectID XgetNetworkViewGUIObjectID() override;
    bool XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& pushDevice, String& targetName, bool& targetOnline,
                         KorvelDSPNetlistModifiedType& modifiedType, String& message, KorvelResultStatus& status) override;
    // Mutes the unit's Dante transmit channels of the device's network-audio outputs.
    bool XpushProjectPreProcessing (KorvelResultStatus& status, String& message) override;
    // Sends the model's Dante channel labels, names and subscriptions to the unit.
    bool XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool firstFlag, bool keepDanteConfiguration,
                                       String& message) override;
    // Unmutes what the pre-processing muted.
    bool XpushProjectPostProcessing (KorvelResultStatus& status, String& message) override;
    // The device's own points of that type and direction (not the unit's).
    int XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour) override;
    uint16 XgetDeviceMaxAudioIO() override;
    uint16 XgetDeviceMaxNetworkAudioIO() override;
    uint16 XgetDeviceMaxLogicIO() override;
    uint16 XgetDeviceMaxControlIO() override;
    uint16 XgetDeviceMaxTriggerIO() override;
    uint16 XgetDeviceMaxReservedIO() override;
    uint16 XgetDeviceMaxHWChannel() override;
    uint16 XgetDeviceHWModuleID() override;
    uint16 XgetDeviceMaxCPUChannel() override;
    uint16 XgetDeviceCPUModuleID() override;
    uint16 XgetDeviceMaxSysChannel() override;
    uint16 XgetDeviceSysModuleID() override;

    //==============================================================================
    // Model data of the definition that is not part of the device interface.
    int XgetControlDriverType();                            // 0 generic protocol, 1 Lua driver
    KorvelObjectID XgetControlProtocolID();                 // 9999999: none
    String XgetExcludeProjectList();
    const StringArray& XgetDevicePhysicalModelSeriesModelNames();
    bool XisSupportScheduler();
    bool XisSupportController();
    uint16 XgetDeviceMaxPhantom();

    void XsetAutoMapToPhysicalDevice (bool on) noexcept      { autoMap = on; }
    bool XisAutoMapToPhysicalDevice() const noexcept        { return autoMap; }

    // The mapped unit's state, for the project's going-online check: a Cabrelon-family unit's
    // answers, a Dante unit's firmware counts as up to date (2); otherwise 0 and false.
    int XgetPhysicalDeviceFirmwareStatus() const;
    bool XisPhysicalDeviceHasPassword() const;
    bool XisPhysicalDevicePasswordValid() const;

    // Both bases offer these: the connectivity component's versions answer.
    using XConnectivityComponent::XgetOutputLinkComponent;
    using XConnectivityComponent::XgetInputAndOutputLinkComponent;
    using XConnectivityComponent::XcheckLinkTagName;

    static const StringArray C_emptyStringArray;
    static constexpr KorvelObjectID C_noControlProtocolID = 9999999;
    static constexpr unsigned int C_notMappedColour = 0xB85252;
    static constexpr unsigned int C_mappedColour = 0x5A5A5A;

protected:
    // Mapped at once to `physicalDevice` when one is given (see XBaseDevice); size 200 x 300.
    explicit XTaldorBaseDevice (XPhysicalDevice* physicalDevice = nullptr);

    // The network-audio (Dante) points of the device's input or output list, in list order.
    Array<XSystemNetworkAudioIO*> xgetNetworkAudioPoints (bool outputs);

    // The text of the DXF block's mapping line: "Mac : " and the unit's MAC, or "Mac : Not Mapped".
    String xgetMappingLineText() const;

private:
    // Calls `mute` on the unit for every network-audio output, numbered from 0.
    void xsetTransmitMutes (bool muted);
    // The option text of the bill of materials: the cards' codes counted, then the Dante option.
    String xbuildBOMOptionText (const XTaldorDeviceDefinition& definition);

    bool autoMap = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorBaseDevice)
};
