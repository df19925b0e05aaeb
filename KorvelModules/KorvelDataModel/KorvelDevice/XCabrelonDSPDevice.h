#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XDSPKorvelNetlist.h"
#include "KorvelID/XDSPKorvelPreset.h"
#include "KorvelID/XDSPKorvelSchematic.h"

class XCabrelonDSPPhysicalDevice;
class XDanteDeviceProxy;
class XProjectContainer;
class XSchematicContainer;

/*  A Cabrelon DSP processor of a project, stored as the element CABRELON_DEVICE.

    Its one container child is its DSP schematic (SCHEMATIC); every design operation (design
    file import and export, module and parameter names, presets, 3rd-party configurations)
    passes to that schematic. Between a compile and the following push it holds the four
    images the compile made. The compile, validation and push work is done by three static
    functions on a device's parts, which the console device calls with its own. Message thread
    only. */
class XCabrelonDSPDevice : public XCabrelonDevice,
                           public XDSPBaseDevice
{
public:
    // Mapped at once to `physicalDevice` when one is given (the factory passes the creation data).
    explicit XCabrelonDSPDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XCabrelonDSPDevice() override;

    //==============================================================================
    // Object side.
    // The card-based element, then the model limits into the schematic and the 3rd-party
    // configuration count and names made again from it.
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    // Requests that climb from the modules: passed to the parent with this device's component ID.
    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceComponentID, String& configName) override;
    int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceComponentID) override;
    bool XpropagateParentSet3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                          unsigned short moduleComponentID, String& configName) override;
    bool XpropagateParentRemove3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                             unsigned short moduleComponentID) override;
    // A point of the schematic's IO module names the device point whose label changes.
    bool XtriggerConnectivityComponentLabelChange (bool flag, XComponent* point, XComponent* origin, bool byOrdinal,
                                                   String& label) override;
    // A device point's new label goes to its point on the schematic's IO module; always true.
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool flag, XComponent* point, XComponent* origin,
                                                                 String& label) override;

    //==============================================================================
    // Device side.
    bool XisDSPDevice() override;                                           // true
    bool XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& mapped, String& physicalDeviceName, bool& online,
                         KorvelDSPNetlistModifiedType& modifiedType, String& message, KorvelResultStatus& status) override;
    bool XvalidateDeviceForSave (KorvelResultStatus& status, String& message) override;
    // Hands the images of the last compile to the processor, then releases them whatever the outcome.
    bool XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool load, bool skipDante,
                                       String& message) override;
    bool XretreveDataFromPhysicalDevice (KorvelResultStatus& status, String& message) override;

    //==============================================================================
    // Container side.
    XBaseObject* XcreateDefaultChild() override;
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    //==============================================================================
    // The design face (XDSPBaseDevice).
    bool XexportSchematic (const File& file) override;
    bool XimportSchematic (const File& file, String& message) override;
    String XgetDSPModuleName (uint16 moduleID) override;
    String XgetDSPModuleParamName (uint16 moduleID, uint8 parameterID) override;
    bool XgetDSPModuleParameterRange (uint16 moduleID, uint8 parameterID, double& minimum, double& maximum,
                                      int& minimumRaw, int& maximumRaw, String& unit) override;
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
    bool Xset3rdPartyControlConfig (int index, uint16 moduleID, const String& name) override;
    bool Xremove3rdPartyControlConfig (int index, uint16 moduleID) override;

    //==============================================================================
    void XsetDanteDeviceProxy (XDanteDeviceProxy* proxy) noexcept   { danteProxy = proxy; }
    // Asks the containing project to add missing preset entries; nothing outside a project.
    void XregenerateProjectMissingPresetEntry();
    // Child 0 when it is a schematic; null otherwise.
    XSchematicContainer* XgetSchematic() const;

    XDSPKorvelNetlist* XgetCompiledNetlist() const noexcept                          { return compiledNetlist.get(); }
    XDSPKorvelPreset* XgetCompiledPreset() const noexcept                            { return compiledPreset.get(); }
    XDSPKorvelSchematic* XgetCompiledSchematic() const noexcept                      { return compiledSchematic.get(); }
    XDSPKorvel3rdPartyControlConfig* XgetCompiled3rdPartyControlConfig() const noexcept { return compiledConfiguration.get(); }

    //==============================================================================
    // The compile, validate and push steps on a device's parts, shared with the console device.
    // Fills the given images (made and set up for the device beforehand) from the first
    // schematic among `children`; a false result always leaves a line in `message`, and its
    // status is never 0.
    static bool XgenericCompileDSPDevice (XBaseDevice* device, Array<XBaseObject*>& children, const String& deviceName,
                                         XPhysicalDevice* physicalDevice, XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                         XDSPKorvelSchematic* schematic, XDSPKorvel3rdPartyControlConfig* configuration,
                                         KorvelResultStatus& status, String& message);
    // Every schematic among `children` validates itself for `device`; false at the first that fails.
    static bool XgenericValidateDeviceForSave (XBaseDevice* device, Array<XBaseObject*>& children, KorvelResultStatus& status,
                                              String& message);
    // Lists the physical device in `physicalDevices` and asks it to load the images; true when
    // the load was queued.
    static bool XgenericPushProjectToPhysicalDevice (const String& deviceName, Array<XBaseObject*>& children, int64 mappedDeviceID,
                                                    XPhysicalDevice* physicalDevice, XDSPKorvelNetlist* netlist,
                                                    XDSPKorvelPreset* preset, XDSPKorvelSchematic* schematic,
                                                    XDSPKorvel3rdPartyControlConfig* configuration,
                                                    Array<XPhysicalDevice*>& physicalDevices, bool load, String& message);
    // The four images a compile fills, made for the unit with that ID: the preset image has a
    // slot enabled for each of the project's presets 0 to 69 that has a name. False, with
    // nothing made, when there is no project or it gives no preset names.
    struct XCompileImages
    {
        XDSPKorvelNetlist::Ptr netlist;
        XDSPKorvelPreset::Ptr preset;
        XDSPKorvelSchematic::Ptr schematic;
        XDSPKorvel3rdPartyControlConfig::Ptr configuration;
    };
    static bool XcreateCompileImages (XProjectContainer* project, uint64 mappedID, XCompileImages& images);
    // Whether an online unit holds what the compiled images hold: the netlist, then the
    // schematic, then every preset slot's hash (made here). Unchanged only when all are equal.
    static KorvelDSPNetlistModifiedType XcompareWithUnit (const XCabrelonDSPPhysicalDevice& unit, XDSPKorvelNetlist& netlist,
                                                          XDSPKorvelPreset& preset, XDSPKorvelSchematic& schematic);
    // The compile's temporary schematic file of the physical device with that ID, in the
    // system data folder.
    static File XgetTemporarySchematicFile (int64 physicalDeviceID);

    //==============================================================================
    static const String C_allowedXMLNode[];             // "SCHEMATIC"
    static constexpr int C_allowedXMLNodeCount = 1;
    static const String C_cabrelonDeviceTag;            // "CABRELON_DEVICE"
    static const String C_temporarySchematicFileName;   // "temp_Schematic.xml"
    static constexpr KorvelObjectID C_schematicEditorObjectID = 220001;
    static constexpr int C_presetSlots = 70;

protected:
    bool xacceptsChildObjectID (KorvelObjectID id) const override;
    // The model's limits and resources into every schematic child (a Taldor device definition only).
    void xupdateSchematicPhysicalIO();
    void xreleaseCompiledImages();

private:
    XDanteDeviceProxy* danteProxy = nullptr;            // not owned; read by nothing here
    XDSPKorvelNetlist::Ptr compiledNetlist;
    XDSPKorvelPreset::Ptr compiledPreset;
    XDSPKorvelSchematic::Ptr compiledSchematic;
    XDSPKorvel3rdPartyControlConfig::Ptr compiledConfiguration;
    XDSPDeviceSteps::XThirdPartyRegistry thirdParty;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonDSPDevice)
};
