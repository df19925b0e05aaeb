#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XDSPKorvelNetlist.h"
#include "KorvelID/XDSPKorvelPreset.h"
#include "KorvelID/XDSPKorvelSchematic.h"

class XProjectScheduleContainer;
class XProjectThirdPartyControlContainer;
class XProjectWebServerContainer;

/*  The console device: one class for every console model. What it is (DSP processor, touch,
    mini or PC panel, site manager, controller, or nothing of its own) is asked of its model's
    compile type at every call, so a model's definition decides its shape. While it acts as a
    DSP processor it answers the design operations through its schematic children; otherwise
    each of them gives its neutral answer. Message thread only. */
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

    // Filled by a compile and released by its push.
    XDSPKorvelNetlist::Ptr compiledNetlist;
    XDSPKorvelPreset::Ptr compiledPreset;
    XDSPKorvelSchematic::Ptr compiledSchematic;
    XDSPKorvel3rdPartyControlConfig::Ptr compiledConfiguration;
    XDSPDeviceSteps::XThirdPartyRegistry thirdParty;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XOzkConsoleDevice)
};
