#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XConsoleDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelUtility/XLiteral.h"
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
    thirdPartyCount = 0;
    Xcheck3rdPartyControlConfigCount (thirdPartyCount);
    Xregenerate3rdPartyControlNameChecker();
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
    auto* target = XConsoleDeviceSteps::XfindPointNamedByModule (xgetInputPoints(), xgetOutputPoints(), dynamic_cast<XIO*> (point), byOrdinal);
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
    auto& children = XgetAllChildrenArray();
    auto* schematic = children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (children.getFirst());
    if (schematic != nullptr)
        XConsoleDeviceSteps::XsendPointLabelToModule (xgetInputPoints(), xgetOutputPoints(), dynamic_cast<XIO*> (point), *schematic, label);
    return true;
}

//==============================================================================
// The design file.
bool XOzkConsoleDevice::XexportSchematic (const File& file)
{
    if (! XisDSPDevice())
        return false;
    auto& children = XgetAllChildrenArray();
    auto* schematic = children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (children.getFirst());
    return schematic != nullptr && schematic->XsaveSchematicXML (file, true);
}

bool XOzkConsoleDevice::XimportSchematic (const File& file, String& message)
{
    auto schematic = XisDSPDevice() ? XcreateSchematic (this) : nullptr;
    if (schematic == nullptr)
    {
        message = XLiteral::XgetString (C_designNotLoadedLiteral);
        return false;
    }
    if (! schematic->XloadSchematicXML (file))
    {
        message = XLiteral::XgetString (C_designNotReadLiteral);
        return false;
    }
    if ((int) schematic->XgetDSPDeviceType() != 0)
    {
        message = XLiteral::XgetString (C_designUnsuitableLiteral);
        return false;
    }

    for (auto* child : Array<XBaseObject*> (XgetAllChildrenArray()))
        XremoveChild (child);
    XaddChild (schematic.release());
    xupdateSchematicPhysicalIO();
    if (auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject()))
        project->XregenerateMissingPresetEntry();
    return true;
}

//==============================================================================
// Names and ranges of the schematic's modules.
String XOzkConsoleDevice::XgetDSPModuleName (uint16 moduleID)
{
    auto& children = XgetAllChildrenArray();
    auto* schematic = XisDSPDevice() && ! children.isEmpty() ? dynamic_cast<XSchematicContainer*> (children.getFirst()) : nullptr;
    return schematic != nullptr ? String (schematic->XgetChildComponentName (moduleID)) : String();
}

String XOzkConsoleDevice::XgetDSPModuleParamName (uint16 moduleID, uint8 parameterID)
{
    auto& children = XgetAllChildrenArray();
    auto* schematic = XisDSPDevice() && ! children.isEmpty() ? dynamic_cast<XSchematicContainer*> (children.getFirst()) : nullptr;
    auto* module = schematic != nullptr ? dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (moduleID)) : nullptr;
    return module != nullptr ? module->XgetModuleParameterName (parameterID) : String();
}

bool XOzkConsoleDevice::XgetDSPModuleParameterRange (uint16 moduleID, uint8 parameterID, double& minimum, double& maximum,
                                                     int& minimumRaw, int& maximumRaw, String& unit)
{
    auto& children = XgetAllChildrenArray();
    auto* schematic = XisDSPDevice() && ! children.isEmpty() ? dynamic_cast<XSchematicContainer*> (children.getFirst()) : nullptr;
    auto* module = schematic != nullptr ? dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (moduleID)) : nullptr;
    if (module == nullptr)
        return false;
    module->XgetModuleParameterRange (parameterID, maximum, minimum, maximumRaw, minimumRaw, unit);
    return true;
}

//==============================================================================
// Presets.
bool XOzkConsoleDevice::XactivateDevicePreset (bool online, uint16 preset)
{
    if (! XisDSPDevice())
        return true;
    if (online)
    {
        auto* unit = dynamic_cast<XCabrelonDSPPhysicalDevice*> (xgetMappedPhysicalDevice());
        return unit == nullptr || unit->XrecallDevicePreset (preset);
    }
    for (auto* schematic : XschematicsOf (*this))
        schematic->XapplyOfflinePreset (preset);
    return true;
}

bool XOzkConsoleDevice::XhasPresetDefined (uint16 preset)
{
    return XisDSPDevice()
        && ! XonEverySchematic (*this, [preset] (XSchematicContainer& schematic) { return ! schematic.XhasPresetDefined (preset); });
}

bool XOzkConsoleDevice::Xhas3rdPartyConfigDefined()
{
    return XisDSPDevice()
        && ! XonEverySchematic (*this, [] (XSchematicContainer& schematic) { return ! schematic.Xhas3rdPartyConfigDefined(); });
}

bool XOzkConsoleDevice::XsetCurrentValueToPreset (uint16 preset)
{
    return XisDSPDevice()
        && XonEverySchematic (*this, [preset] (XSchematicContainer& schematic) { return schematic.XsetCurrentValueToPreset (preset); });
}

bool XOzkConsoleDevice::XcopyPresetValues (uint16 sourcePreset, uint16 targetPreset)
{
    return ! XisDSPDevice() || XonEverySchematic (*this, [sourcePreset, targetPreset] (XSchematicContainer& schematic)
    {
        return schematic.XcopyPresetValues (sourcePreset, targetPreset);
    });
}

bool XOzkConsoleDevice::XremovePresetValues (uint16 preset)
{
    return ! XisDSPDevice()
        || XonEverySchematic (*this, [preset] (XSchematicContainer& schematic) { return schematic.XremovePresetValues (preset); });
}

bool XOzkConsoleDevice::XfillDevicePresetList (Array<XModuleValue*>& list, uint16 preset)
{
    if (XisDSPDevice())
        for (auto* schematic : XschematicsOf (*this))
            schematic->XfillSchematicPresetList (list, preset, XgetComponentName());
    return true;
}

bool XOzkConsoleDevice::XretreveDataFromPhysicalDevice (KorvelResultStatus&, String&)
{
    auto* unit = dynamic_cast<XCabrelonDSPPhysicalDevice*> (xgetMappedPhysicalDevice());
    if (! XisDSPDevice() || unit == nullptr || ! unit->XisDeviceOnline())
        return true;
    return XonEverySchematic (*this, [this] (XSchematicContainer& schematic)
    {
        return schematic.XsetCurrentValueFromPhysicalDevice (XgetMappedDeviceID());
    });
}

//==============================================================================
// 3rd-party control configurations.
bool XOzkConsoleDevice::Xcheck3rdPartyControlConfigName (const String& name)
{
    return XisDSPDevice() && ! thirdPartyNames.XisNameUsed (name);
}

bool XOzkConsoleDevice::Xcheck3rdPartyControlConfigCount (unsigned int& count)
{
    if (XisDSPDevice())
        for (auto* schematic : XschematicsOf (*this))
            schematic->Xcheck3rdPartyControlConfigCount (count);
    return true;
}

bool XOzkConsoleDevice::Xregenerate3rdPartyControlNameChecker()
{
    if (! XisDSPDevice())
        return true;
    thirdPartyNames.Xcleanup();
    for (auto* schematic : XschematicsOf (*this))
        schematic->Xregenerate3rdPartyControlNameChecker (thirdPartyNames);
    return true;
}

bool XOzkConsoleDevice::XfillDevice3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list)
{
    if (! XisDSPDevice())
        return true;
    // One running entry number over all schematics of the console.
    int counter = 0;
    for (auto* schematic : XschematicsOf (*this))
        schematic->XfillSchematic3rdPartyControlConfigList (list, counter, XgetComponentID(), XgetComponentName());
    return true;
}

unsigned int XOzkConsoleDevice::Xget3rdPartyControlConfigCount()
{
    return XisDSPDevice() ? thirdPartyCount : 0;
}

bool XOzkConsoleDevice::Xset3rdPartyControlConfig (int index, uint16 moduleID, const String& name)
{
    return XisDSPDevice() && XonEverySchematic (*this, [&] (XSchematicContainer& schematic)
    {
        return schematic.Xset3rdPartyControlConfig (index, moduleID, name, thirdPartyNames, thirdPartyCount);
    });
}

bool XOzkConsoleDevice::Xremove3rdPartyControlConfig (int index, uint16 moduleID)
{
    return XisDSPDevice() && XonEverySchematic (*this, [&] (XSchematicContainer& schematic)
    {
        return schematic.Xremove3rdPartyControlConfig (index, moduleID, thirdPartyNames, thirdPartyCount);
    });
}
