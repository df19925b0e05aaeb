#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XCabrelonDSPDevice::C_allowedXMLNode[] = { "SCHEMATIC" };
const String XCabrelonDSPDevice::C_cabrelonDeviceTag ("CABRELON_DEVICE");

using namespace XDSPDeviceSteps;

//==============================================================================
XCabrelonDSPDevice::XCabrelonDSPDevice (XPhysicalDevice* physicalDevice)
    : XCabrelonDevice (physicalDevice)
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = C_allowedXMLNodeCount;
}

XCabrelonDSPDevice::~XCabrelonDSPDevice() = default;

bool XCabrelonDSPDevice::XisDSPDevice()
{
    return true;
}

bool XCabrelonDSPDevice::xacceptsChildObjectID (KorvelObjectID id) const
{
    // The element comes from a file or a unit: its SCHEMATIC child makes a schematic and nothing else.
    return id == XSchematicContainer::C_schematicContainerObjectID;
}

XSchematicContainer* XCabrelonDSPDevice::XgetSchematic() const
{
    auto& children = const_cast<XCabrelonDSPDevice*> (this)->XgetAllChildrenArray();
    return children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (children.getFirst());
}

void XCabrelonDSPDevice::xreleaseCompiledImages()
{
    compiledNetlist = nullptr;
    compiledPreset = nullptr;
    compiledSchematic = nullptr;
    compiledConfiguration = nullptr;
}

//==============================================================================
// The element.
bool XCabrelonDSPDevice::XloadXML (XmlElement* element)
{
    if (element == nullptr || ! XCabrelonDevice::XloadXML (element))
        return false;

    xupdateSchematicPhysicalIO();
    thirdPartyCount = 0;
    Xcheck3rdPartyControlConfigCount (thirdPartyCount);
    Xregenerate3rdPartyControlNameChecker();
    return true;
}

bool XCabrelonDSPDevice::XloadXMLAttribute (XmlElement* element)
{
    return XCabrelonDevice::XloadXMLAttribute (element);
}

bool XCabrelonDSPDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_cabrelonDeviceTag)
        && XCabrelonDevice::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_cabrelonDeviceTag + ">");
}

bool XCabrelonDSPDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XCabrelonDevice::XupdateXMLAttribute (stream, second, third);
}

//==============================================================================
// Default child, model limits and editors.
XBaseObject* XCabrelonDSPDevice::XcreateDefaultChild()
{
    const auto* definition = xgetDeviceDefinition();
    auto schematic = XcreateSchematic (this);

    if (schematic == nullptr || definition == nullptr || definition->XgetChildContainerTemplate().isEmpty()
        || ! schematic->XloadContainerXMLFromResource (definition->XgetChildContainerTemplate().toRawUTF8()))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDSPDevice::XcreateDefaultChild: Error creating child schematic");
        return nullptr;
    }

    auto* added = schematic.release();
    XaddChild (added);
    xupdateSchematicPhysicalIO();
    return added;
}

void XCabrelonDSPDevice::xupdateSchematicPhysicalIO()
{
    const auto* definition = xgetDeviceDefinition();
    if (definition == nullptr)
        return;

    for (auto* schematic : XschematicsOf (*this))
    {
        schematic->XsetHardwarePanelName (definition->XgetHWPanelName());
        schematic->XsetHardwareModuleNumberOfIO (definition->XgetMaxHWChannel(), definition->XgetMaxSysChannel(),
                                                 definition->XgetMaxCPUChannel(), definition->XgetMaxHWMicPreChannel(),
                                                 definition->XgetMaxHWLogicOutChannel());
        const auto dspType = (KorvelDSPType) definition->XgetKorvelDSPDeviceType();
        schematic->XsetDSPDeviceType (dspType, definition->XgetDeviceNumberOfDSPCore());

        // Only the first DSP type's models describe their fixed IO per IO type.
        if (definition->XgetKorvelDSPDeviceType() == 0)
        {
            schematic->XsetAvailablePhysicalIO ((KorvelIOType) 4, definition->XgetNumIn(), definition->XgetNumOut());
            schematic->XsetAvailablePhysicalIO ((KorvelIOType) 2, definition->XgetNumNetworkIn(), definition->XgetNumNetworkOut());
            schematic->XsetAvailablePhysicalIO ((KorvelIOType) 5, definition->XgetNumLogicIn(), definition->XgetNumLogicOut());
        }

        schematic->XsetDeviceResource (definition->XgetDeviceMIPs(), definition->XgetDeviceMemory(), definition->XgetMaxAudioIO(),
                                       definition->XgetMaxNetworkIO(), definition->XgetSupportedSamplingRate());
    }
}

bool XCabrelonDSPDevice::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors)
{
    panelType = (KorvelEditingPanelType) 0;
    auto* schematic = XgetSchematic();
    if (schematic == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDSPDevice::XcreateObjectEditor: Not able to obtain schematic for device");
        return false;
    }

    // The editor reads its data as an object root, which is not where the container part lies.
    auto* editor = XBaseObject::XcreateObject (C_schematicEditorObjectID, owner, static_cast<XBaseObject*> (schematic));
    if (editor == nullptr)
        return false;
    editors.add (editor);
    return true;
}

XBaseObject* XCabrelonDSPDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    if (child == nullptr || ! XgetAllChildrenArray().contains (child) || dynamic_cast<XSchematicContainer*> (child) == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDSPDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (C_schematicEditorObjectID, owner, child);
}

//==============================================================================
// IO point labels.
bool XCabrelonDSPDevice::XtriggerConnectivityComponentLabelChange (bool, XComponent* point, XComponent*, bool byOrdinal, String& label)
{
    auto* schematicPoint = dynamic_cast<XIO*> (point);
    if (schematicPoint == nullptr)
        return false;

    const auto& description = schematicPoint->XgetIOIDPtr();
    const int behaviour = description.XgetPointBehavior();
    if (behaviour != KorvelIOBehaviorInput && behaviour != KorvelIOBehaviorOutput)
        return false;

    const auto& list = behaviour == KorvelIOBehaviorInput ? xgetInputPoints() : xgetOutputPoints();
    const int wanted = description.XgetPointIndex();
    XIO* target = nullptr;

    if (! byOrdinal)
    {
        target = isPositiveAndBelow (wanted, list.size()) ? list[wanted] : nullptr;
    }
    else
    {
        int ordinal = 0;
        for (auto* candidate : list)
        {
            if (candidate == nullptr)
                continue;
            const auto& other = candidate->XgetIOIDPtr();
            if (other.XgetPointType() == description.XgetPointType() && other.XgetPointBehavior() == behaviour && ordinal++ == wanted)
            {
                target = candidate;
                break;
            }
        }
    }

    if (target == nullptr)
        return false;

    target->XsetPointLabel (label);
    XinvokeDataModelUpdatedCallback();
    return true;
}

bool XCabrelonDSPDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* point, XComponent*, String& label)
{
    auto* devicePoint = dynamic_cast<XIO*> (point);
    auto* schematic = XgetSchematic();
    if (devicePoint == nullptr || schematic == nullptr)
        return true;

    const auto& description = devicePoint->XgetIOIDPtr();
    const int behaviour = description.XgetPointBehavior();
    if (behaviour != KorvelIOBehaviorInput && behaviour != KorvelIOBehaviorOutput)
        return true;

    const auto& list = behaviour == KorvelIOBehaviorInput ? xgetInputPoints() : xgetOutputPoints();
    int before = 0;
    bool found = false;
    for (auto* candidate : list)
    {
        if (candidate == devicePoint)
        {
            found = true;
            break;
        }
        if (candidate != nullptr && candidate->XgetIOIDPtr().XgetPointType() == description.XgetPointType()
            && candidate->XgetIOIDPtr().XgetPointBehavior() == behaviour)
            ++before;
    }

    if (found)
        schematic->XsetIOModulePointLabel ((KorvelIOType) description.XgetPointType(), (KorvelIOBehavior) behaviour, before, label);
    return true;
}

//==============================================================================
// Requests that climb from the modules.
bool XCabrelonDSPDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short, String& configName)
{
    return XCabrelonDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (XgetComponentID(), configName);
}

int XCabrelonDSPDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short)
{
    return XCabrelonDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (XgetComponentID());
}

bool XCabrelonDSPDevice::XpropagateParentSet3rdPartyControlConfigRequest (int parameter, unsigned short, unsigned short moduleComponentID,
                                                                          String& configName)
{
    return XCabrelonDevice::XpropagateParentSet3rdPartyControlConfigRequest (parameter, XgetComponentID(), moduleComponentID, configName);
}

bool XCabrelonDSPDevice::XpropagateParentRemove3rdPartyControlConfigRequest (int parameter, unsigned short,
                                                                             unsigned short moduleComponentID)
{
    return XCabrelonDevice::XpropagateParentRemove3rdPartyControlConfigRequest (parameter, XgetComponentID(), moduleComponentID);
}

//==============================================================================
// The design file.
bool XCabrelonDSPDevice::XexportSchematic (const File& file)
{
    auto* schematic = XgetSchematic();
    return schematic != nullptr && schematic->XsaveSchematicXML (file, true);
}

bool XCabrelonDSPDevice::XimportSchematic (const File& file, String& message)
{
    const auto* definition = xgetDeviceDefinition();
    auto schematic = definition != nullptr ? XcreateSchematic (this) : nullptr;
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

    if ((int) schematic->XgetDSPDeviceType() != definition->XgetKorvelDSPDeviceType())
    {
        message = XLiteral::XgetString (C_designUnsuitableLiteral);
        return false;
    }

    for (auto* child : Array<XBaseObject*> (XgetAllChildrenArray()))
        XremoveChild (child);
    XaddChild (schematic.release());
    xupdateSchematicPhysicalIO();
    XregenerateProjectMissingPresetEntry();
    return true;
}

//==============================================================================
// Names of modules and parameters.
String XCabrelonDSPDevice::XgetDSPModuleName (uint16 moduleID)
{
    auto* schematic = XgetSchematic();
    return schematic != nullptr ? String (schematic->XgetChildComponentName (moduleID)) : String();
}

String XCabrelonDSPDevice::XgetDSPModuleParamName (uint16 moduleID, uint8 parameterID)
{
    auto* schematic = XgetSchematic();
    auto* module = schematic != nullptr ? dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (moduleID)) : nullptr;
    return module != nullptr ? module->XgetModuleParameterName (parameterID) : String();
}

bool XCabrelonDSPDevice::XgetDSPModuleParameterRange (uint16 moduleID, uint8 parameterID, double& minimum, double& maximum,
                                                      int& minimumRaw, int& maximumRaw, String& unit)
{
    auto* schematic = XgetSchematic();
    auto* module = schematic != nullptr ? dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (moduleID)) : nullptr;
    if (module == nullptr)
        return false;

    module->XgetModuleParameterRange (parameterID, maximum, minimum, maximumRaw, minimumRaw, unit);
    return true;
}

//==============================================================================
// Presets.
bool XCabrelonDSPDevice::XactivateDevicePreset (bool online, uint16 preset)
{
    if (online)
    {
        auto* unit = dynamic_cast<XCabrelonDSPPhysicalDevice*> (xgetMappedPhysicalDevice());
        return unit == nullptr || unit->XrecallDevicePreset (preset);
    }

    for (auto* schematic : XschematicsOf (*this))
        schematic->XapplyOfflinePreset (preset);
    return true;
}

bool XCabrelonDSPDevice::XhasPresetDefined (uint16 preset)
{
    return ! XonEverySchematic (*this, [preset] (XSchematicContainer& schematic) { return ! schematic.XhasPresetDefined (preset); });
}

bool XCabrelonDSPDevice::Xhas3rdPartyConfigDefined()
{
    return ! XonEverySchematic (*this, [] (XSchematicContainer& schematic) { return ! schematic.Xhas3rdPartyConfigDefined(); });
}

bool XCabrelonDSPDevice::XsetCurrentValueToPreset (uint16 preset)
{
    return XonEverySchematic (*this, [preset] (XSchematicContainer& schematic) { return schematic.XsetCurrentValueToPreset (preset); });
}

bool XCabrelonDSPDevice::XcopyPresetValues (uint16 sourcePreset, uint16 targetPreset)
{
    return XonEverySchematic (*this, [sourcePreset, targetPreset] (XSchematicContainer& schematic)
    {
        return schematic.XcopyPresetValues (sourcePreset, targetPreset);
    });
}

bool XCabrelonDSPDevice::XremovePresetValues (uint16 preset)
{
    return XonEverySchematic (*this, [preset] (XSchematicContainer& schematic) { return schematic.XremovePresetValues (preset); });
}

bool XCabrelonDSPDevice::XfillDevicePresetList (Array<XModuleValue*>& list, uint16 preset)
{
    for (auto* schematic : XschematicsOf (*this))
        schematic->XfillSchematicPresetList (list, preset, XgetComponentName());
    return true;
}

void XCabrelonDSPDevice::XregenerateProjectMissingPresetEntry()
{
    if (auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject()))
        project->XregenerateMissingPresetEntry();
}

bool XCabrelonDSPDevice::XretreveDataFromPhysicalDevice (KorvelResultStatus&, String&)
{
    auto* unit = dynamic_cast<XCabrelonDSPPhysicalDevice*> (xgetMappedPhysicalDevice());
    if (XgetMappedDeviceID() == 0 || unit == nullptr || ! unit->XisDeviceOnline())
        return true;

    return XonEverySchematic (*this, [this] (XSchematicContainer& schematic)
    {
        return schematic.XsetCurrentValueFromPhysicalDevice (XgetMappedDeviceID());
    });
}

//==============================================================================
// 3rd-party control configurations.
bool XCabrelonDSPDevice::Xcheck3rdPartyControlConfigName (const String& name)
{
    return ! thirdPartyNames.XisNameUsed (name);
}

bool XCabrelonDSPDevice::Xcheck3rdPartyControlConfigCount (unsigned int& count)
{
    for (auto* schematic : XschematicsOf (*this))
        schematic->Xcheck3rdPartyControlConfigCount (count);
    return true;
}

bool XCabrelonDSPDevice::Xregenerate3rdPartyControlNameChecker()
{
    thirdPartyNames.Xcleanup();
    for (auto* schematic : XschematicsOf (*this))
        schematic->Xregenerate3rdPartyControlNameChecker (thirdPartyNames);
    return true;
}

bool XCabrelonDSPDevice::XfillDevice3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list)
{
    // One running entry number over all schematics of the device.
    int counter = 0;
    for (auto* schematic : XschematicsOf (*this))
        schematic->XfillSchematic3rdPartyControlConfigList (list, counter, XgetComponentID(), XgetComponentName());
    return true;
}

unsigned int XCabrelonDSPDevice::Xget3rdPartyControlConfigCount()
{
    return thirdPartyCount;
}

bool XCabrelonDSPDevice::Xset3rdPartyControlConfig (int index, uint16 moduleID, const String& name)
{
    return XonEverySchematic (*this, [&] (XSchematicContainer& schematic)
    {
        return schematic.Xset3rdPartyControlConfig (index, moduleID, name, thirdPartyNames, thirdPartyCount);
    });
}

bool XCabrelonDSPDevice::Xremove3rdPartyControlConfig (int index, uint16 moduleID)
{
    return XonEverySchematic (*this, [&] (XSchematicContainer& schematic)
    {
        return schematic.Xremove3rdPartyControlConfig (index, moduleID, thirdPartyNames, thirdPartyCount);
    });
}
