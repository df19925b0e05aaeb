#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XProjectSiteMasterContainers.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XConsoleDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelUtility/XXMLUtility.h"

using namespace XDSPDeviceSteps;

const String XOzkConsoleDevice::C_consoleDeviceTag ("OZKCONSOLE_DEVICE");
const String XOzkConsoleDevice::C_deviceDefaultImageName ("device_default_png");
const String XOzkConsoleDevice::C_korvelVendorName ("Korvel");

//==============================================================================
XOzkConsoleDevice::XOzkConsoleDevice (XPhysicalDevice* physicalDevice)
    : XCabrelonBaseDevice (physicalDevice)
{
    XsetComponentSize (C_consoleWidth, C_consoleHeight);
}

XOzkConsoleDevice::~XOzkConsoleDevice() = default;

int XOzkConsoleDevice::xgetCompileType() const
{
    return XConsoleDeviceSteps::XgetCompileType (xgetCabrelonDefinition());
}

bool XOzkConsoleDevice::XisDSPDevice()
{
    return xgetCompileType() == XConsoleDeviceSteps::C_compileTypeDSP;
}

bool XOzkConsoleDevice::XisSMDevice()
{
    return xgetCompileType() == XConsoleDeviceSteps::C_compileTypeSiteManager;
}

template <class Kind>
Kind* XOzkConsoleDevice::xfirstChildOfKind()
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* found = dynamic_cast<Kind*> (child))
            return found;
    return nullptr;
}

XProjectWebServerContainer* XOzkConsoleDevice::XgetWebServerContainer()
{
    return xfirstChildOfKind<XProjectWebServerContainer>();
}

XProjectScheduleContainer* XOzkConsoleDevice::XgetScheduleContainer()
{
    return xfirstChildOfKind<XProjectScheduleContainer>();
}

XProjectThirdPartyControlContainer* XOzkConsoleDevice::XgetThirdPartyControlContainer()
{
    return xfirstChildOfKind<XProjectThirdPartyControlContainer>();
}

KorvelObjectID XOzkConsoleDevice::XgetNetworkViewGUIObjectID()
{
    return C_networkViewObjectID;
}

String XOzkConsoleDevice::XgetDeviceVendor()
{
    const auto* definition = xgetCabrelonDefinition();
    return definition != nullptr ? definition->XgetManufacturer() : C_korvelVendorName;
}

String XOzkConsoleDevice::XgetDeviceImageName()
{
    if (auto* unit = xgetMappedPhysicalDevice())
        return unit->XgetDeviceImageName();
    if (const auto* definition = xgetCabrelonDefinition())
        return definition->XgetDefinitionImageFile();
    return C_deviceDefaultImageName;
}

//==============================================================================
// First documents and the model's limits.
XBaseObject* XOzkConsoleDevice::XcreateDefaultChild()
{
    auto* child = XConsoleDeviceSteps::XcreateDefaultChild (*this, xgetCabrelonDefinition());
    if (child != nullptr && XisDSPDevice())
        xupdateSchematicPhysicalIO();
    return child;
}

void XOzkConsoleDevice::xupdateSchematicPhysicalIO()
{
    const auto* definition = xgetCabrelonDefinition();
    if (definition == nullptr || definition->XgetCompileType() != XConsoleDeviceSteps::C_compileTypeDSP)
        return;

    XSchematicContainer* last = nullptr;
    for (auto* schematic : XschematicsOf (*this))
    {
        schematic->XsetHardwarePanelName (definition->XgetHWPanelName());
        schematic->XsetHardwareModuleNumberOfIO (definition->XgetMaxHWChannel(), definition->XgetMaxSysChannel(),
                                                 definition->XgetMaxCPUChannel(), 0, 0);
        schematic->XsetDSPDeviceType ((KorvelDSPType) definition->XgetKorvelDSPDeviceType(), 1);
        // Only the first DSP type's models describe their fixed IO per IO type.
        if (definition->XgetKorvelDSPDeviceType() == 0)
        {
            schematic->XsetAvailablePhysicalIO ((KorvelIOType) 4, definition->XgetNumIn(), definition->XgetNumOut());
            schematic->XsetAvailablePhysicalIO ((KorvelIOType) 2, definition->XgetNumNetworkIn(), definition->XgetNumNetworkOut());
            schematic->XsetAvailablePhysicalIO ((KorvelIOType) 5, definition->XgetNumLogicIn(), definition->XgetNumLogicOut());
        }
        last = schematic;
    }

    if (last != nullptr)
        last->XsetDeviceResource (definition->XgetDeviceMIPs(), definition->XgetDeviceMemory(), definition->XgetMaxIO(),
                                  definition->XgetMaxNetworkIO(), definition->XgetSupportedSamplingRate());
}

//==============================================================================
// The element.
bool XOzkConsoleDevice::XloadXML (XmlElement* element)
{
    if (element == nullptr || ! XCabrelonBaseDevice::XloadXML (element))
        return false;

    xupdateSchematicPhysicalIO();
    if (XisDSPDevice())
        thirdParty.Xrebuild (*this);
    return true;
}

bool XOzkConsoleDevice::XloadXMLAttribute (XmlElement* element)
{
    return XCabrelonBaseDevice::XloadXMLAttribute (element);
}

bool XOzkConsoleDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XCabrelonBaseDevice::XupdateXMLAttribute (stream, second, third);
}

bool XOzkConsoleDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XupdateXMLWithNodeName (stream, C_consoleDeviceTag, first, second, third);
}

bool XOzkConsoleDevice::XupdateXMLWithNodeName (FileOutputStream* stream, const String& nodeName, bool first, bool second, bool third)
{
    return stream != nullptr
        && XXMLUtility::XappendText (stream, "\n<" + nodeName)
        && XCabrelonBaseDevice::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + nodeName + ">");
}

//==============================================================================
// Requests that climb from the modules.
bool XOzkConsoleDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short, String& configName)
{
    return XisDSPDevice() && XCabrelonBaseDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (XgetComponentID(), configName);
}

int XOzkConsoleDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short)
{
    return XisDSPDevice() ? XCabrelonBaseDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (XgetComponentID()) : 0;
}

bool XOzkConsoleDevice::XpropagateParentSet3rdPartyControlConfigRequest (int parameter, unsigned short, unsigned short moduleComponentID,
                                                                         String& configName)
{
    return XisDSPDevice()
        && XCabrelonBaseDevice::XpropagateParentSet3rdPartyControlConfigRequest (parameter, XgetComponentID(), moduleComponentID, configName);
}

bool XOzkConsoleDevice::XpropagateParentRemove3rdPartyControlConfigRequest (int parameter, unsigned short, unsigned short moduleComponentID)
{
    return XisDSPDevice()
        && XCabrelonBaseDevice::XpropagateParentRemove3rdPartyControlConfigRequest (parameter, XgetComponentID(), moduleComponentID);
}

//==============================================================================
// IO point labels between the console and its schematic.
bool XOzkConsoleDevice::XtriggerConnectivityComponentLabelChange (bool, XComponent* point, XComponent*, bool byOrdinal, String& label)
{
    if (! XisDSPDevice())
        return false;
    auto* target = XfindPointNamedByModule (xgetInputPoints(), xgetOutputPoints(), dynamic_cast<XIO*> (point), byOrdinal);
    if (target == nullptr)
        return false;

    target->XsetPointLabel (label);
    XinvokeDataModelUpdatedCallback();
    return true;
}

bool XOzkConsoleDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* point, XComponent*, String& label)
{
    if (! XisDSPDevice())
        return false;
    if (auto* schematic = XfrontSchematic (*this))
        XsendPointLabelToModule (xgetInputPoints(), xgetOutputPoints(), dynamic_cast<XIO*> (point), *schematic, label);
    return true;
}

//==============================================================================
// The design file.
XSchematicContainer* XOzkConsoleDevice::xgetDesign()
{
    return XisDSPDevice() ? XfrontSchematic (*this) : nullptr;
}

bool XOzkConsoleDevice::XexportSchematic (const File& file)
{
    auto* schematic = xgetDesign();
    return schematic != nullptr && schematic->XsaveSchematicXML (file, true);
}

bool XOzkConsoleDevice::XimportSchematic (const File& file, String& message)
{
    // A console processor's designs are all of the first DSP type.
    return XimportDesign (*this, XisDSPDevice(), file, 0, message, [this] { xupdateSchematicPhysicalIO(); });
}

//==============================================================================
// Names and ranges of the schematic's modules.
String XOzkConsoleDevice::XgetDSPModuleName (uint16 moduleID)
{
    return XgetModuleName (xgetDesign(), moduleID);
}

String XOzkConsoleDevice::XgetDSPModuleParamName (uint16 moduleID, uint8 parameterID)
{
    return XgetModuleParamName (xgetDesign(), moduleID, parameterID);
}

bool XOzkConsoleDevice::XgetDSPModuleParameterRange (uint16 moduleID, uint8 parameterID, double& minimum, double& maximum,
                                                     int& minimumRaw, int& maximumRaw, String& unit)
{
    return XgetModuleParameterRange (xgetDesign(), moduleID, parameterID, minimum, maximum, minimumRaw, maximumRaw, unit);
}

//==============================================================================
// Presets: a console of another shape holds none, so copying and removing them succeed.
bool XOzkConsoleDevice::XactivateDevicePreset (bool online, uint16 preset)
{
    return ! XisDSPDevice() || XactivatePreset (*this, xgetMappedPhysicalDevice(), online, preset);
}

bool XOzkConsoleDevice::XhasPresetDefined (uint16 preset)           { return XisDSPDevice() && XanyHasPreset (*this, preset); }
bool XOzkConsoleDevice::Xhas3rdPartyConfigDefined()                 { return XisDSPDevice() && XanyHas3rdPartyConfig (*this); }
bool XOzkConsoleDevice::XsetCurrentValueToPreset (uint16 preset)    { return XisDSPDevice() && XstoreCurrentValuesInPreset (*this, preset); }
bool XOzkConsoleDevice::XremovePresetValues (uint16 preset)         { return ! XisDSPDevice() || XremovePreset (*this, preset); }

bool XOzkConsoleDevice::XcopyPresetValues (uint16 sourcePreset, uint16 targetPreset)
{
    return ! XisDSPDevice() || XcopyPreset (*this, sourcePreset, targetPreset);
}

bool XOzkConsoleDevice::XfillDevicePresetList (Array<XModuleValue*>& list, uint16 preset)
{
    if (XisDSPDevice())
        XfillPresetList (*this, list, preset, XgetComponentName());
    return true;
}

bool XOzkConsoleDevice::XretreveDataFromPhysicalDevice (KorvelResultStatus&, String&)
{
    return ! XisDSPDevice() || XreadCurrentValuesFromUnit (*this, xgetMappedPhysicalDevice(), XgetMappedDeviceID());
}

//==============================================================================
// 3rd-party control configurations.
bool XOzkConsoleDevice::Xcheck3rdPartyControlConfigName (const String& name)
{
    return XisDSPDevice() && thirdParty.XisNameFree (name);
}

unsigned int XOzkConsoleDevice::Xget3rdPartyControlConfigCount()
{
    return XisDSPDevice() ? thirdParty.XgetCount() : 0;
}

bool XOzkConsoleDevice::Xcheck3rdPartyControlConfigCount (unsigned int& count)
{
    if (XisDSPDevice())
        XThirdPartyRegistry::XaddCounts (*this, count);
    return true;
}

bool XOzkConsoleDevice::Xregenerate3rdPartyControlNameChecker()
{
    if (XisDSPDevice())
        thirdParty.XregenerateNames (*this);
    return true;
}

bool XOzkConsoleDevice::XfillDevice3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list)
{
    if (XisDSPDevice())
        XThirdPartyRegistry::XfillList (*this, list, XgetComponentID(), XgetComponentName());
    return true;
}

bool XOzkConsoleDevice::Xset3rdPartyControlConfig (int index, uint16 moduleID, const String& name)
{
    return XisDSPDevice() && thirdParty.Xset (*this, index, moduleID, name);
}

bool XOzkConsoleDevice::Xremove3rdPartyControlConfig (int index, uint16 moduleID)
{
    return XisDSPDevice() && thirdParty.Xremove (*this, index, moduleID);
}
