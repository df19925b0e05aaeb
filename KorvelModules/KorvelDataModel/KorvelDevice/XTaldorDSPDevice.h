#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPBaseDevice.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XDSPKorvelSchematic.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XDSPTaldorPreset.h"
#include "KorvelID/XUniqueName.h"
#include <memory>

class XCANControllerContainer;
class XSchematicContainer;
class XTaldorControlDevice;
class XTaldorDSPPhysicalDevice;

/*  A Taldor card-based DSP processor of a project, stored as the element TALDOR_DSP_DEVICE.

    It holds the processor's DSP schematic (its one container child, SCHEMATIC), three project
    options (web server, project scheduler, project controller), the Palvet controllers it
    serves (an embedded default controller of its own, written inside its element, and
    controller devices of the same project, named by their component IDs in PALVET_ID), an
    optional CAN controller with its CAN panel pages, and the four images of its last compile.
    The design operations (import and export of a design file, module and parameter names,
    presets and 3rd-party configurations) pass to the schematic.

    The compile writes "PalvetConfig.xml" for the controllers it serves, which the processor's
    proxy uploads on the push. That file holds the controllers' passwords in clear text, as
    the controllers read them; it is written owner-only from its creation.

    The associated controller objects are not owned: they are devices of the project, which
    removes a controller from every processor before it deletes it, and rebuilds the object
    list from the ID list after loads, clones and imports. Message thread only. */
class XTaldorDSPDevice : public XTaldorDevice,
                         public XDSPBaseDevice
{
public:
    // Mapped at once to `physicalDevice` when one is given (the factory passes the creation data).
    explicit XTaldorDSPDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XTaldorDSPDevice() override;

    //==============================================================================
    // Object side.
    // Resets the own fields, drops the default controller and CAN controller, initialises the
    // card-based base and creates a CAN controller when the model supports CAN control.
    void XobjectInitialize() override;
    // Copies the options, the default controller (retargeted to the target) and the CAN
    // controller into another processor; the association IDs are not copied.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The card-based element with its schematic, then the default controller and the CAN
    // controller; a part that does not read fails the whole read.
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    // The card-based rows, then the scheduler (166) and controller (167) option rows where the
    // model supports them.
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    // The card-based block in opaque black, then a box per option that is on.
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;

    // Requests that climb from the modules: passed to the parent with this device's component ID.
    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceComponentID, String& configName) override;
    int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceComponentID) override;
    bool XpropagateParentSet3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                          unsigned short moduleComponentID, String& configName) override;
    bool XpropagateParentRemove3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                             unsigned short moduleComponentID) override;
    // The card-based base and the default controller; true when either reports true.
    bool XpropagateChildModifiedState (bool modified) override;
    // A point of the schematic's physical IO module names the device point whose label changes.
    bool XtriggerConnectivityComponentLabelChange (bool flag, XComponent* point, XComponent* origin, bool byOrdinal,
                                                   String& label) override;
    // A device point's new label goes to its point on the schematic's IO card module.
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool flag, XComponent* point, XComponent* origin,
                                                                 String& label) override;
    // The schematic's sampling rate.
    KorvelDSPSamplingRate XgetComponentSamplingRate() override;

    //==============================================================================
    // Device side.
    bool XisDSPDevice() override;                                           // true
    // Compiles the schematic into the four images and writes "PalvetConfig.xml" for the
    // controllers served; then compares with what the online processor holds.
    bool XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& pushDevice, String& targetName, bool& targetOnline,
                         KorvelDSPNetlistModifiedType& modifiedType, String& message, KorvelResultStatus& status) override;
    bool XvalidateDeviceForSave (KorvelResultStatus& status, String& message) override;
    // Hands the images of the last compile to the processor, then releases them.
    bool XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool force, bool keepDanteConfiguration,
                                       String& message) override;
    // The processor's current values into the schematic, while it is online.
    bool XretreveDataFromPhysicalDevice (KorvelResultStatus& status, String& message) override;

    //==============================================================================
    // Container side.
    // A schematic made from the model's embedded template, with the model's cards put in;
    // null, logged, when it cannot be made.
    XBaseObject* XcreateDefaultChild() override;
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    // The children, and the default controller's pages into the target's default controller.
    void XcontainerClone (XBaseContainer* target) override;

    //==============================================================================
    // The design face (XDSPBaseDevice), in the interface's order; these are implemented in
    // XTaldorDSPDeviceDesign.cpp.
    bool XexportSchematic (const File& file) override;
    bool XimportSchematic (const File& file, String& message) override;
    String XgetDSPModuleName (uint16 moduleID) override;
    String XgetDSPModuleParamName (uint16 moduleID, uint8 parameterID) override;
    bool XgetDSPModuleParameterRange (uint16 moduleID, uint8 parameterID, double& minimum, double& maximum,
                                      int& firstValue, int& secondValue, String& text) override;
    bool XactivateDevicePreset (bool online, uint16 preset) override;
    bool XhasPresetDefined (uint16 preset) override;
    bool Xhas3rdPartyConfigDefined() override;
    bool XsetCurrentValueToPreset (uint16 preset) override;
    bool XcopyPresetValues (uint16 sourcePreset, uint16 targetPreset) override;
    bool XremovePresetValues (uint16 preset) override;
    bool Xcheck3rdPartyControlConfigName (const String& name) override;
    bool Xcheck3rdPartyControlConfigCount (unsigned int& count) override;
    bool Xregenerate3rdPartyControlNameChecker() override;
    bool XfillDevice3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list) override;
    bool XfillDevicePresetList (Array<XModuleValue*>& list, uint16 preset) override;
    unsigned int Xget3rdPartyControlConfigCount() override;
    bool Xset3rdPartyControlConfig (int index, uint16 moduleID, const String& configuration) override;
    bool Xremove3rdPartyControlConfig (int index, uint16 moduleID) override;

    //==============================================================================
    // Options.
    bool XhasCANControlOption() const;                  // the model's CAN control; false without a definition
    bool XhasWebOption() const noexcept                 { return webOption; }
    bool XhasScheduleOption() const noexcept            { return scheduleOption; }
    bool XhasControllerOption() const noexcept          { return controllerOption; }
    // Each sets the option and marks the device modified.
    void XsetWebOption (bool on);
    void XsetScheduleOption (bool on);
    void XsetControllerOption (bool on);
    // The project still has to decide the scheduler and controller options of a new device.
    bool XneedToCheckCreateOption() const noexcept      { return createOptionCheck; }

    //==============================================================================
    // Controllers served.
    // Both the ID list and the object list are non-empty.
    bool XhasAssociatedControlDevice() const noexcept;
    Array<XBaseDevice*> XgetAssociatedControlDeviceList() const        { return associatedDevices; }
    Array<uint16> XgetAssociatedControlDeviceIDList() const            { return associatedDeviceIDs; }
    bool XcheckIncludedControlDevice (XBaseDevice* device) const;
    // A project controller device (an XTaldorControlDevice) not yet associated, by object and
    // by component ID; false and nothing changed otherwise.
    bool XaddAssociatedControlDevice (XBaseDevice* device);
    bool XremoveAssoicatedControlDevice (XBaseDevice* device);
    // Rebuilds the object list from the ID list inside the parent project: 65535 gives the
    // default controller, any other ID the project's device of that component ID or an empty
    // entry, so that both lists stay aligned.
    void XreGenerateAssociatedControlDeviceObject();
    // The embedded default controller; null when there is none.
    XTaldorControlDevice* XgetDefaultControlDevice() const noexcept    { return defaultControlDevice.get(); }
    XCANControllerContainer* XgetAssociatedCANControllerContainer() const noexcept    { return canController.get(); }

    //==============================================================================
    // Schematic, images and project.
    // Child 0 when it is a schematic; null otherwise.
    XSchematicContainer* XgetSchematic() const;
    KorvelDSPSamplingRate XgetSchematicSamplingRate() const;        // 0 without a schematic
    void XsetSchematicSamplingRate (KorvelDSPSamplingRate rate);
    // The hash of the last compiled netlist; empty when there is none.
    String XgetCompiledDSPNetlistHash() const;
    XDSPTaldorNetlist* XgetCompiledNetlist() const noexcept                          { return compiledNetlist.get(); }
    XDSPTaldorPreset* XgetCompiledPreset() const noexcept                            { return compiledPreset.get(); }
    XDSPKorvelSchematic* XgetCompiledSchematic() const noexcept                      { return compiledSchematic.get(); }
    XDSPTaldor3rdPartyControlConfig* XgetCompiled3rdPartyControlConfig() const noexcept { return compiledConfiguration.get(); }
    // Asks the containing project to add missing preset entries; nothing outside a project.
    void XregenerateProjectMissingPresetEntry();

    //==============================================================================
    // The compile, validate and push steps on a device's parts, shared with the wall plate.
    static bool XgenericCompileDSPDevice (XBaseDevice* device, Array<XBaseObject*>& children, const String& deviceName,
                                         XPhysicalDevice* physicalDevice, XDSPTaldorNetlist* netlist, XDSPTaldorPreset* preset,
                                         XDSPKorvelSchematic* schematic, XDSPTaldor3rdPartyControlConfig* configuration,
                                         const Array<XBaseDevice*>& controlDevices, String& controllerConfigHash,
                                         KorvelResultStatus& status, String& message);
    static bool XgenericValidateDeviceForSave (XBaseDevice* device, Array<XBaseObject*>& children, KorvelResultStatus& status,
                                              String& message);
    static bool XgenericPushProjectToPhysicalDevice (const String& deviceName, const String& projectFileName,
                                                    Array<XBaseObject*>& children, int64 mappedDeviceID,
                                                    XPhysicalDevice* physicalDevice, XDSPTaldorNetlist* netlist,
                                                    XDSPTaldorPreset* preset, XDSPKorvelSchematic* schematic,
                                                    XDSPTaldor3rdPartyControlConfig* configuration, bool hasControllers,
                                                    Array<XPhysicalDevice*>& physicalDevices, bool force, String& message);

    // Whether the processor's scheduler or controller differs from this device's option, or
    // runs another configuration than the one with that hash.
    bool XcheckSchedulerConfigChanged (const String& hash);
    bool XcheckControllerConfigChanged (const String& hash);

    //==============================================================================
    static const String C_allowedXMLNode[];             // "SCHEMATIC"
    static constexpr int C_allowedXMLNodeCount = 1;
    static const String C_taldorDSPDeviceTag;           // "TALDOR_DSP_DEVICE"
    static const String C_webOptionTag;                 // " WEB_OPTION=\""
    static const String C_scheduleOptionTag;            // " SCHEDULE_OPTION=\""
    static const String C_controllerOptionTag;          // " CONTROLLER_OPTION=\""
    static const String C_palvetAssocTag;               // " PALVET_ID=\""
    static const String C_controllerConfigFileName;     // "PalvetConfig.xml"
    static const String C_schematicWorkingFileName;     // "Schematic.xml"
    static const String C_genericProtocolFileName;      // "ControlGenericProtocol.xml"

    static constexpr uint16 C_defaultControlDeviceID = 65535;
    static constexpr KorvelObjectID C_canControllerObjectID = 130025;
    static constexpr KorvelObjectID C_schematicEditorObjectID = 220001;
    static constexpr KorvelObjectID C_importedControlDeviceObjectID = 701012;
    static constexpr KorvelObjectID C_triggerActionCardObjectID = 65520;
    static constexpr int C_triggerActionCardPoints = 8;
    static constexpr int C_danteCardSlot = 31;
    static constexpr int C_presetTriggerCardSlot = 32;
    static constexpr int C_networkLogicCardSlot = 33;
    static constexpr int C_networkControlCardSlot = 34;
    static constexpr int C_maxNetworkGPIOEntries = 64;
    static constexpr int C_schedulerPropertyID = 166;
    static constexpr int C_controllerPropertyID = 167;

protected:
    // The element comes from a file or a unit: its SCHEMATIC child makes a schematic only.
    bool xacceptsChildObjectID (KorvelObjectID id) const override;

    //==============================================================================
    // Card slot changes, each passed to the schematic's card slot.
    void xpostCardSlotChangedAction (unsigned int slotNumber, KorvelObjectID cardModuleID, int numberOfPoints) override;
    void xpostDanteCardSlotChangedAction (KorvelObjectID cardModuleID, int numberOfPoints) override;
    void xpostNetworkLogicCardSlotChangedAction (KorvelObjectID cardModuleID, int numberOfPoints) override;
    void xpostNetworkControlCardSlotChangedAction (KorvelObjectID cardModuleID, int numberOfPoints) override;
    // The base's card points, then the model's hardware description into the schematic.
    bool xconstructCardPoints (XDeviceIOCard* card, unsigned int maxPoints, int slotNumber, KorvelIOCardAvailableType kind,
                               KorvelIOType type, KorvelIOBehavior behaviour, Array<XIO*>& oldPoints, Array<XIO*>& newPoints,
                               int& oldIndex, int& newIndex) override;

    // A network card module into its slot of the schematic, unless the model's architecture is fixed.
    void xplaceNetworkCard (KorvelObjectID cardModuleID, int slot, int numberOfPoints);
    // The model's hardware description into every schematic child (a Taldor device definition only).
    void xupdateSchematicPhysicalIO();
    // The card modules of the model's network and trigger cards into a new schematic (the
    // shared steps of the default children; the wall plate places only the Dante card).
    void xplaceDanteCard (XSchematicContainer& schematic);
    void xplaceNetworkGPIOCards (XSchematicContainer& schematic);
    void xplacePresetTriggerCard (XSchematicContainer& schematic);
    // Makes a schematic from the model's embedded template and adds it; null, logged with
    // `logText`, when that fails.
    XSchematicContainer* xcreateTemplateSchematic (const String& logText);

    // Brings the 65535 entry of the ID list in line with the default controller.
    void xaddDefaultControlDeviceToAssociateList();
    // Makes the default controller's controls address this device with physical device ID
    // `physicalDeviceID`.
    void xretargetDefaultControlDevice (int64 physicalDeviceID);
    // Replaces the default controller (none for null).
    void xsetDefaultControlDevice (std::unique_ptr<XTaldorControlDevice> device);
    // The containing project's regeneration of every processor's associated controllers.
    void xregenerateProjectAssociatedControlDevices();
    // The netlist's card configuration from the model's cards; always true.
    bool xgenerateDeviceCardConfigInfo (XDSPKorvelNetlist* netlist);
    // Releases the four images.
    void xreleaseCompiledImages();

private:
    XDSPTaldorNetlist::Ptr compiledNetlist;
    XDSPTaldorPreset::Ptr compiledPreset;
    XDSPKorvelSchematic::Ptr compiledSchematic;
    XDSPTaldor3rdPartyControlConfig::Ptr compiledConfiguration;
    XUniqueName thirdPartyNames;
    unsigned int thirdPartyCount = 0;
    bool webOption = false;
    bool scheduleOption = false;
    bool controllerOption = false;
    bool createOptionCheck = true;
    Array<uint16> associatedDeviceIDs;
    Array<XBaseDevice*> associatedDevices;      // not owned; aligned with the IDs
    std::unique_ptr<XTaldorControlDevice> defaultControlDevice;
    std::unique_ptr<XCANControllerContainer> canController;

    // PALVET_ID: the IDs other than 65535, separated by one blank.
    String xgetAssociatedIDText() const;
    // The 3rd-party configuration count and name registry made again from the schematics, after
    // a load or an import replaced them.
    void xrecount3rdPartyControlConfigs();
    void xreadAssociatedIDText (const String& text);
    // The default controller read from its element; false (nothing kept) when the element's
    // object is no controller, cannot be made or does not read.
    bool xloadDefaultControlDevice (XmlElement& element);
    bool xloadCANController (XmlElement& element);
    bool xprintOptionBox (FileOutputStream* stream, unsigned int& handle, Point<int>& box, const String& text);
    // Shared by the two option rows of the property grid.
    bool xupdateProjectOption (int option, bool wanted);
    // Whether the processor runs the option other than `on` says, or runs it with another hash.
    bool xoptionConfigChanged (bool on, bool (XTaldorDSPPhysicalDevice::*enabled)() const,
                               String (XTaldorDSPPhysicalDevice::*reportedHash)() const, const String& hash);
    // The device point that a schematic point names, or null.
    XIO* xfindDevicePoint (XComponent* schematicPoint, bool byOrdinal) const;
    // The netlist's network logic and voltage entries from the device's network GPIO inputs.
    void xfillNetworkGPIOConfig (XDSPTaldorNetlist& netlist);
    // The generic protocols and Lua drivers of the project's control logic into the netlist;
    // false, with the message line, when their working file cannot be written or read back.
    bool xfillControlLogicProtocols (XDSPTaldorNetlist& netlist, const String& message68Name, String& message);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorDSPDevice)
};
