#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XCabrelonPanelImageConfig.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XDSPKorvelNetlist.h"
#include "KorvelID/XDSPKorvelPreset.h"
#include "KorvelID/XDSPKorvelSchematic.h"

class XProjectContainer;
class XProjectScheduleContainer;
class XProjectThirdPartyControlContainer;
class XProjectWebServerContainer;

/*  The console device: one class for every console model. What it is (DSP processor, touch,
    mini or PC panel, site manager, controller, or nothing of its own) is asked of its model's
    compile type at every call, so a model's definition decides its shape. While it acts as a
    DSP processor it answers the design operations through its schematic children; otherwise
    each of them gives its neutral answer.

    Its validation, compile and push hand the work to the static steps of the device kind its
    shape imitates, with its own children, name, unit and images. A compile makes the images of
    its shape and fills them; a failed compile and every push release them, so a push sends at
    most once what one compile made. The push file of a panel shape holds the pages' passwords:
    it is its owner's alone from its creation and exists only inside the push. Message thread
    only; the unit's load request holds its own references to the images it sends. */
class XOzkConsoleDevice : public XCabrelonBaseDevice,
                          public XDSPBaseDevice
{
public:
    explicit XOzkConsoleDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XOzkConsoleDevice() override;

    //==============================================================================
    // The design face (XDSPBaseDevice); each asks XisDSPDevice first.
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
    // Device side.
    bool XisDSPDevice() override;                   // compile type 1
    XBaseObject* XcreateDefaultChild() override;
    String XgetDeviceVendor() override;
    String XgetDeviceImageName() override;
    bool XretreveDataFromPhysicalDevice (KorvelResultStatus& status, String& message) override;
    // Binds the pages' controls before a project is saved (touch, PC and controller shapes); the
    // outcome is dropped.
    void XsaveDevicePreProcessing (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                   XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes) override;
    // Unmapped: true, mapped false, status 1, nothing else. Without a model definition or a
    // project: the COM0001 line, status 2. Otherwise the shape's images are made and filled by
    // its compile steps; a failure releases them, with status 2 and a message line.
    bool XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& mapped, String& physicalDeviceName, bool& online,
                         KorvelDSPNetlistModifiedType& modifiedType, String& message, KorvelResultStatus& status) override;
    // Without a model definition: the VAL0001 line, status 2, false; otherwise the shape's own.
    bool XvalidateDeviceForSave (KorvelResultStatus& status, String& message) override;
    // Sends the images of the last compile to the unit (a panel shape first writes itself into
    // its push file and reads it back as its panel image), releases them whatever the outcome,
    // then runs the Dante step when the send succeeded.
    bool XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool load, bool keepDanteConfiguration,
                                       String& message) override;
    KorvelObjectID XgetNetworkViewGUIObjectID() override;   // 410001

    //==============================================================================
    // Object side.
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    // Requests that climb from the schematic's modules: passed on with this device's component
    // ID while it is a DSP device; false (0) otherwise.
    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceComponentID, String& configName) override;
    int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceComponentID) override;
    bool XpropagateParentSet3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                          unsigned short moduleComponentID, String& configName) override;
    bool XpropagateParentRemove3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                             unsigned short moduleComponentID) override;
    // A point of the schematic's IO module names the console point whose label changes.
    bool XtriggerConnectivityComponentLabelChange (bool flag, XComponent* point, XComponent* origin, bool byOrdinal,
                                                   String& label) override;
    // A console point's new label goes to its point on the schematic's IO module.
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool flag, XComponent* point, XComponent* origin,
                                                                 String& label) override;

    //==============================================================================
    bool XisSMDevice();                             // compile type 5
    // The site manager's lists: the first child of the kind, in child order; null when none.
    XProjectWebServerContainer* XgetWebServerContainer();
    XProjectScheduleContainer* XgetScheduleContainer();
    XProjectThirdPartyControlContainer* XgetThirdPartyControlContainer();
    // The element under the given name; false for a null stream or a failed write.
    bool XupdateXMLWithNodeName (FileOutputStream* stream, const String& nodeName, bool first, bool second, bool third);

    //==============================================================================
    // The images of the last compile; null before one, after a failed one and after a push.
    XDSPKorvelNetlist* XgetCompiledNetlist() const noexcept                      { return images.netlist.get(); }
    XDSPKorvelPreset* XgetCompiledPreset() const noexcept                        { return images.preset.get(); }
    XDSPKorvelSchematic* XgetCompiledSchematic() const noexcept                  { return images.schematic.get(); }
    XDSPKorvel3rdPartyControlConfig* XgetCompiled3rdPartyControlConfig() const noexcept { return images.configuration.get(); }
    XCabrelonPanelConfig* XgetPanelConfig() const noexcept                       { return images.panel.get(); }
    XCabrelonMiniPanelConfig* XgetMiniPanelConfig() const noexcept               { return images.miniPanel.get(); }
    XCabrelonPanelImageConfig* XgetPanelImageConfig() const noexcept             { return images.panelImages.get(); }
    XCabrelonWebFileListConfig* XgetWebFileListConfig() const noexcept           { return images.webFiles.get(); }

    static const String C_compileErrorCode;         // "COM0001"
    static const String C_validateErrorCode;        // "VAL0001"
    static const String C_pushErrorCode;            // "PSH0001"
    static const String C_consoleDeviceTag;         // "OZKCONSOLE_DEVICE"
    static const String C_deviceDefaultImageName;   // "device_default_png"
    static const String C_korvelVendorName;         // "Korvel"
    static constexpr KorvelObjectID C_networkViewObjectID = 410001;
    static constexpr int C_consoleWidth = 250;
    static constexpr int C_consoleHeight = 120;

private:
    int xgetCompileType() const;
    // The model's limits and resources into the schematics (DSP shape only).
    void xupdateSchematicPhysicalIO();
    // Child 0 while the console is a DSP processor and that child is a schematic; null otherwise.
    XSchematicContainer* xgetDesign();
    template <class Kind>
    Kind* xfirstChildOfKind();

    // What a push of a panel shape writes: its file, header type, element and model writer flag.
    struct XPushFileKind;
    // The compile steps of each shape, after the console was found mapped and in a project.
    bool xcompileProcessor (XProjectContainer& project, XPhysicalDevice* unit, bool& online, KorvelDSPNetlistModifiedType& modifiedType,
                            String& message, KorvelResultStatus& status);
    bool xcompileSiteManager (XProjectContainer& project, XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                              XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                              KorvelResultStatus& status, String& message);
    // The console written as the panel file of its shape into `file`, flushed and checked whole.
    bool xsavePushFile (const File& file, const XPushFileKind& kind);
    void xreleaseImages();

    // Made by a compile, each for the shape that uses it, and released by the next push.
    struct XImages
    {
        XDSPKorvelNetlist::Ptr netlist;
        XDSPKorvelPreset::Ptr preset;
        XDSPKorvelSchematic::Ptr schematic;                 // the processor's, or the mini panel's file
        XDSPKorvel3rdPartyControlConfig::Ptr configuration;
        XCabrelonPanelConfig::Ptr panel;                    // touch, PC and controller shapes
        XCabrelonMiniPanelConfig::Ptr miniPanel;
        XCabrelonPanelConfig::Ptr secondPanel;              // no shape fills it
        XCabrelonPanelImageConfig::Ptr panelImages;         // touch, PC and site-manager shapes
        XCabrelonWebFileListConfig::Ptr webFiles;           // site-manager shape
    };
    XImages images;
    XDSPDeviceSteps::XThirdPartyRegistry thirdParty;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XOzkConsoleDevice)
};
