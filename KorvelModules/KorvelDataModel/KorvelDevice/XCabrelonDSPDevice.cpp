/*
 * Keeps a DSP device and its child schematic in step, and hands design requests on to shared
 * helper functions. Loading an element or making the default child first puts the schematic in
 * place, then writes the limits of the device definition into it; an import gets the same step as
 * a callback. Label changes run both ways between the device's points and the schematic's IO
 * module, while 3rd-party configuration requests climb to the base class under this device's own
 * component ID. The compiled images are only released here; the compile fills them and the push
 * uses them up.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XCabrelonDSPDevice::C_allowedXMLNode[] = { "SCHEMATIC" };
const String XCabrelonDSPDevice::C_cabrelonDeviceTag ("CABRELON_DEVICE");

using namespace XDSPDeviceSteps;

//==============================================================================
XCabrelonDSPDevice::XCabrelonDSPDevice (XPhysicalDevice* physicalDevice)
    : XCabrelonDevice (physicalDevice)
{
    // The tag array and its count are two separate values, so a tag added to the array is seen
    // only when C_allowedXMLNodeCount grows with it.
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
    // XfrontSchematic takes a device that is not const, hence the cast. The result is null when
    // the device has no schematic in front, so callers test it before use.
    return XfrontSchematic (*const_cast<XCabrelonDSPDevice*> (this));
}

void XCabrelonDSPDevice::xreleaseCompiledImages()
{
    // Dropping the references makes the XgetCompiled getters return null, and a push that finds
    // null images refuses to load. A new push therefore needs a new compile.
    compiledNetlist = nullptr;
    compiledPreset = nullptr;
    compiledSchematic = nullptr;
    compiledConfiguration = nullptr;
}

//==============================================================================
// The element.
bool XCabrelonDSPDevice::XloadXML (XmlElement* element)
{
    // The null test comes first so that the base class gets a real element. When the base load
    // fails, neither the limits nor the 3rd-party registry are touched.
    if (element == nullptr || ! XCabrelonDevice::XloadXML (element))
        return false;

    // Both steps work on the children that the base load has just made, so they cannot move above
    // it. The limits go into the schematic first, then the registry is rebuilt from the device.
    xupdateSchematicPhysicalIO();
    thirdParty.Xrebuild (*this);
    return true;
}

bool XCabrelonDSPDevice::XloadXMLAttribute (XmlElement* element)
{
    return XCabrelonDevice::XloadXMLAttribute (element);
}

bool XCabrelonDSPDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    // The opening text has no closing bracket, because the base class still has to write the
    // attributes into the tag before the content. The chain stops at the first write that fails,
    // so the closing tag is not written after a failed body.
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
    // The definition may be null, and the test below checks that before it reads the template
    // name. Until the release further down, the new schematic belongs to the local smart pointer,
    // so each early return destroys it and leaves the device without a half-loaded child.
    const auto* definition = xgetDeviceDefinition();
    auto schematic = XcreateSchematic (this);

    if (schematic == nullptr || definition == nullptr || definition->XgetChildContainerTemplate().isEmpty()
        || ! schematic->XloadContainerXMLFromResource (definition->XgetChildContainerTemplate().toRawUTF8()))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDSPDevice::XcreateDefaultChild: Error creating child schematic");
        return nullptr;
    }

    auto* added = schematic.release();
    // The child has to be added before the limits are written, since xupdateSchematicPhysicalIO
    // finds its targets by walking the schematics of this device.
    XaddChild (added);
    xupdateSchematicPhysicalIO();
    return added;
}

void XCabrelonDSPDevice::xupdateSchematicPhysicalIO()
{
    // Without a definition there are no limits to write, and the schematics keep the values they
    // have.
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
            // With DSP type 0 the schematic gets three pairs: XgetNumIn and XgetNumOut under IO
            // type 4, the network numbers under 2 and the logic numbers under 5. With type 1, for
            // example, all three calls are skipped and the schematic's earlier values stay, but
            // the resource call below still runs.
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
    // Set before the schematic is looked up, so the caller gets panel type 0 even when the result
    // is false. The editor list grows only on success.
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
    // The membership test compares pointers only, so a child that is not in this device's list is
    // turned away before the cast looks into the object. A child that is listed but is no
    // schematic is refused as well.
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
    // A point that is null or not an XIO reaches the search as null. The search is given both the
    // input and the output points, and byOrdinal is passed on to it unchanged.
    auto* target = XfindPointNamedByModule (xgetInputPoints(), xgetOutputPoints(), dynamic_cast<XIO*> (point), byOrdinal);
    if (target == nullptr)
        return false;

    // The label is stored before the callback runs, so whoever reads the model in answer to the
    // callback finds the new text.
    target->XsetPointLabel (label);
    XinvokeDataModelUpdatedCallback();
    return true;
}

bool XCabrelonDSPDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* point, XComponent*, String& label)
{
    // The way back: the device point's label goes down to the module. A device without a schematic
    // has nowhere to send it, and that does not count as a failure.
    if (auto* schematic = XgetSchematic())
        XsendPointLabelToModule (xgetInputPoints(), xgetOutputPoints(), dynamic_cast<XIO*> (point), *schematic, label);
    return true;
}

//==============================================================================
// Requests that climb from the modules.
bool XCabrelonDSPDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short, String& configName)
{
    // The ID that came with the request is dropped and this device's own is put in its place. If
    // this component has ID 12, a request arriving with 0 goes on with 12. The three requests
    // below do the same.
    return XCabrelonDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (XgetComponentID(), configName);
}

int XCabrelonDSPDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short)
{
    return XCabrelonDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (XgetComponentID());
}

bool XCabrelonDSPDevice::XpropagateParentSet3rdPartyControlConfigRequest (int parameter, unsigned short, unsigned short moduleComponentID,
                                                                          String& configName)
{
    // Only the device ID is replaced; the module's ID passes unchanged, so the pair still tells
    // which module of this device is meant.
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
    // Without a schematic the result is false and no file is written.
    auto* schematic = XgetSchematic();
    return schematic != nullptr && schematic->XsaveSchematicXML (file, true);
}

bool XCabrelonDSPDevice::XimportSchematic (const File& file, String& message)
{
    // A missing definition is sent as a separate flag, because the 0 that then stands in for the
    // DSP type is also a real type. The lambda lets the import write the limits of this model into
    // the schematic it brings in. It captures this device, so it must not be kept beyond the
    // device's life.
    const auto* definition = xgetDeviceDefinition();
    return XimportDesign (*this, definition != nullptr, file, definition != nullptr ? definition->XgetKorvelDSPDeviceType() : 0, message,
                          [this] { xupdateSchematicPhysicalIO(); });
}

//==============================================================================
// Names of modules and parameters.
String XCabrelonDSPDevice::XgetDSPModuleName (uint16 moduleID)
{
    // XgetSchematic can return null and is not tested here, so this helper and the two lookups
    // below have to accept a null schematic.
    return XgetModuleName (XgetSchematic(), moduleID);
}

String XCabrelonDSPDevice::XgetDSPModuleParamName (uint16 moduleID, uint8 parameterID)
{
    return XgetModuleParamName (XgetSchematic(), moduleID, parameterID);
}

bool XCabrelonDSPDevice::XgetDSPModuleParameterRange (uint16 moduleID, uint8 parameterID, double& minimum, double& maximum,
                                                      int& minimumRaw, int& maximumRaw, String& unit)
{
    return XgetModuleParameterRange (XgetSchematic(), moduleID, parameterID, minimum, maximum, minimumRaw, maximumRaw, unit);
}

//==============================================================================
// Presets.
bool XCabrelonDSPDevice::XactivateDevicePreset (bool online, uint16 preset)
{
    return XactivatePreset (*this, xgetMappedPhysicalDevice(), online, preset);
}

bool XCabrelonDSPDevice::XhasPresetDefined (uint16 preset)              { return XanyHasPreset (*this, preset); }
bool XCabrelonDSPDevice::Xhas3rdPartyConfigDefined()                    { return XanyHas3rdPartyConfig (*this); }
bool XCabrelonDSPDevice::XsetCurrentValueToPreset (uint16 preset)       { return XstoreCurrentValuesInPreset (*this, preset); }
bool XCabrelonDSPDevice::XremovePresetValues (uint16 preset)            { return XremovePreset (*this, preset); }

bool XCabrelonDSPDevice::XcopyPresetValues (uint16 sourcePreset, uint16 targetPreset)
{
    return XcopyPreset (*this, sourcePreset, targetPreset);
}

bool XCabrelonDSPDevice::XfillDevicePresetList (Array<XModuleValue*>& list, uint16 preset)
{
    // The result is true whatever the helper finds, so a caller learns from the list itself
    // whether the preset has entries.
    XfillPresetList (*this, list, preset, XgetComponentName());
    return true;
}

void XCabrelonDSPDevice::XregenerateProjectMissingPresetEntry()
{
    XregenerateProjectPresetEntries (*this);
}

bool XCabrelonDSPDevice::XretreveDataFromPhysicalDevice (KorvelResultStatus&, String&)
{
    // A device with mapped ID 0 has no unit to read from, which counts as success. Status and
    // message are left alone, so a failed read shows only in the false result.
    return XgetMappedDeviceID() == 0 || XreadCurrentValuesFromUnit (*this, xgetMappedPhysicalDevice(), XgetMappedDeviceID());
}

//==============================================================================
// 3rd-party control configurations.
bool XCabrelonDSPDevice::Xcheck3rdPartyControlConfigName (const String& name)    { return thirdParty.XisNameFree (name); }
// Answers from the registry held by this device, which XloadXML rebuilds, without walking the
// modules here.
unsigned int XCabrelonDSPDevice::Xget3rdPartyControlConfigCount()                 { return thirdParty.XgetCount(); }

bool XCabrelonDSPDevice::Xcheck3rdPartyControlConfigCount (unsigned int& count)
{
    // A static function of the registry: it works from the device passed in, not from the
    // thirdParty member. The list function below does the same.
    XThirdPartyRegistry::XaddCounts (*this, count);
    return true;
}

bool XCabrelonDSPDevice::Xregenerate3rdPartyControlNameChecker()
{
    // Rebuilds the names only, while XloadXML calls Xrebuild for the whole registry.
    thirdParty.XregenerateNames (*this);
    return true;
}

bool XCabrelonDSPDevice::XfillDevice3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list)
{
    XThirdPartyRegistry::XfillList (*this, list, XgetComponentID(), XgetComponentName());
    return true;
}

bool XCabrelonDSPDevice::Xset3rdPartyControlConfig (int index, uint16 moduleID, const String& name)
{
    // Changes go through the same registry that answers the name check and the count, so that
    // those answers can follow them. Code that alters a configuration by another way has to have
    // the registry rebuilt.
    return thirdParty.Xset (*this, index, moduleID, name);
}

bool XCabrelonDSPDevice::Xremove3rdPartyControlConfig (int index, uint16 moduleID)
{
    return thirdParty.Xremove (*this, index, moduleID);
}
