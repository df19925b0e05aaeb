#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

/*  The compile, validation and push of a Taldor DSP processor: the road from the model to the
    four images and the controller configuration file, and from there to the processor's proxy. */

namespace
{
    using namespace XDSPDeviceSteps;

    constexpr XLiteralID C_savePanelConfigErrorLiteral = 74;

    constexpr int C_controlLogicLimit = 100;

    String xjoinIDs (const Array<KorvelObjectID>& ids)
    {
        StringArray texts;
        for (auto id : ids)
            texts.add (String (id));
        return texts.joinIntoString (" ");
    }
}

//==============================================================================
// Compile.
bool XTaldorDSPDevice::XcompileDevice (XDeviceIDMap&, XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap&, XDeviceDSPTypeMap&,
                                       bool& pushDevice, String& targetName, bool& targetOnline,
                                       KorvelDSPNetlistModifiedType& modifiedType, String& message, KorvelResultStatus& status)
{
    auto* unit = dynamic_cast<XTaldorDSPPhysicalDevice*> (xgetMappedPhysicalDevice());
    if (! XisDeviceMappedAndConnected() || unit == nullptr)
    {
        pushDevice = false;
        status = KorvelResultStatusWarning;
        return true;
    }

    pushDevice = true;
    targetName = unit->XgetDeviceName();

    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());
    auto* presets = project != nullptr ? project->XgetProjectPresetContainer() : nullptr;
    const auto* presetNames = presets != nullptr ? presets->XgetPresetNamePointers() : nullptr;
    const auto* definition = xgetDeviceDefinition();
    if (presetNames == nullptr || definition == nullptr)
    {
        status = KorvelResultStatusError;
        return false;
    }

    const int64 mappedID = (int64) XgetMappedDeviceID();

    Array<int64> groupIDs;
    for (XDeviceIDMap::Iterator entry (dspDeviceIDs); entry.next();)
        groupIDs.add (entry.getValue());

    compiledNetlist = new XDSPTaldorNetlist();
    compiledNetlist->XinitializeNetlistHeader ((uint64) mappedID, definition->XgetDeviceNumberOfDSPCore());
    compiledPreset = new XDSPTaldorPreset();
    compiledPreset->XinitializePresetHeader ((uint64) mappedID);
    compiledSchematic = new XDSPKorvelSchematic();
    compiledSchematic->XsetDeviceID ((uint64) mappedID, project->XgetProjectID(), project->XgetProjectPowerOnPreset());
    compiledSchematic->XsetProjectGroupID (groupIDs);
    compiledConfiguration = new XDSPTaldor3rdPartyControlConfig();
    compiledConfiguration->XsetDeviceID ((uint64) mappedID);

    for (int number = 0; number < (int) XDSPKorvelPreset::C_maxNumberOfPreset; ++number)
    {
        const String name = (*presetNames)[number];
        auto* preset = presets->XgetProjectPreset ((uint16) number);
        if (name.isNotEmpty() && preset != nullptr)
            compiledPreset->XenablePreset ((unsigned short) number, name, preset->XgetPresetMuteAction());
        else
            compiledPreset->XclearPreset ((unsigned short) number);
    }

    xretargetDefaultControlDevice (mappedID);

    bool compiled = true;
    if (controllerOption)
    {
        if (auto* controlLogic = project->XgetProjectControlSchematicContainer())
        {
            int first = 0, second = 0;
            compiled = controlLogic->XgenerateNetlistParam (first, second, C_controlLogicLimit, C_controlLogicLimit,
                                                            compiledNetlist.get(), status, message);
        }
    }

    String controllerConfigHash;
    compiled = compiled
            && XgenericCompileDSPDevice (this, XgetAllChildrenArray(), XgetComponentName(), unit, compiledNetlist.get(),
                                         compiledPreset.get(), compiledSchematic.get(), compiledConfiguration.get(),
                                         associatedDevices, controllerConfigHash, status, message);
    if (! compiled)
    {
        xreleaseCompiledImages();
        return false;
    }

    compiledNetlist->XenableTaldorDSPOptions (webOption, scheduleOption, controllerOption);
    xgenerateDeviceCardConfigInfo (compiledNetlist.get());
    // The options and cards are part of what the processor runs: the hash covers the netlist
    // as it is handed over.
    compiledNetlist->XgenerateHash();

    if (! unit->XisDeviceOnline())
        return true;

    targetOnline = true;
    if (XgetSchematicSamplingRate() != (KorvelDSPSamplingRate) unit->XgetPhysicalDeviceSamplingRate())
    {
        modifiedType = KorvelDSPNetlistSamplingRateChanged;
        return true;
    }

    if (compiledNetlist->XgetHash() != unit->XgetPhysicalDeviceNetlistHash()
        || compiledSchematic->XgetHash() != unit->XgetPhysicalDeviceSchematicHash()
        || controllerConfigHash != unit->XgetPhysicalPalvetConfigFileHash())
    {
        modifiedType = KorvelDSPNetlistModified;
        return true;
    }

    compiledPreset->XgenerateAllHash();
    for (unsigned short number = 0; number < XDSPKorvelPreset::C_maxNumberOfPreset; ++number)
    {
        if (compiledPreset->XgetHash (number) != unit->XgetPhysicalDevicePresetHash (number))
        {
            modifiedType = KorvelDSPNetlistModified;
            return true;
        }
    }

    modifiedType = KorvelDSPNetlistUnchanged;
    return true;
}

bool XTaldorDSPDevice::XgenericCompileDSPDevice (XBaseDevice* device, Array<XBaseObject*>& children, const String& deviceName,
                                                 XPhysicalDevice* physicalDevice, XDSPTaldorNetlist* netlist, XDSPTaldorPreset* preset,
                                                 XDSPKorvelSchematic* schematicImage, XDSPTaldor3rdPartyControlConfig* configuration,
                                                 const Array<XBaseDevice*>& controlDevices, String& controllerConfigHash,
                                                 KorvelResultStatus& status, String& message)
{
    if (dynamic_cast<XTaldorDSPPhysicalDevice*> (physicalDevice) == nullptr)
    {
        XappendNotMapped (message, deviceName);
        return false;
    }

    auto* schematic = XfirstSchematic (children);
    if (schematic == nullptr)
    {
        XappendLine (message, C_noDesignLiteral, deviceName);
        status = KorvelResultStatusError;
        return false;
    }

    String moduleList;
    if (! schematic->XvalidateDSPModules (device, physicalDevice, moduleList))
    {
        message = XLiteral::XgetString (C_unsupportedModulesLiteral) + "\"" + deviceName + "\"\n\n" + message + moduleList
                + XLiteral::XgetString (C_removeModulesLiteral);
        return false;
    }

    if (! schematic->XcompileSchematic (device, netlist, preset, configuration, status, message))
        return false;

    const int64 mappedID = device != nullptr ? (int64) device->XgetMappedDeviceID() : 0;
    const File schematicFile = XTaldorControlDevice::XgetWorkingFile (mappedID, C_schematicWorkingFileName);
    if (schematicImage == nullptr
        || ! XwriteSchematicImage (*schematic, schematicFile, *schematicImage, deviceName,
                                   "XTaldorDSPDevice::XgenericCompileDSPDevice: Schematic working file missing after the save", status,
                                   message))
        return false;

    controllerConfigHash = {};
    if (controlDevices.isEmpty())
        return true;

    // The controllers' elements hold their passwords: the file is its owner's alone from its
    // creation, and one that is not written whole is never hashed nor left for the push.
    const File configFile = XTaldorControlDevice::XgetWorkingFile (mappedID, C_controllerConfigFileName);
    if (configFile.exists())
        configFile.deleteFile();

    const bool written = XXMLUtility::XwriteXMLFile (configFile, KorvelXMLTypeGeneral, [&controlDevices] (FileOutputStream& stream)
    {
        for (auto* entry : controlDevices)
            if (auto* controller = dynamic_cast<XTaldorControlDevice*> (entry))
                if (! controller->XupdateXML (&stream, true, false, false))
                    return false;
        return true;
    }, true);

    if (! written)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XgenericCompileDSPDevice: Error writing the controller configuration file");
        configFile.deleteFile();
        XappendLine (message, C_savePanelConfigErrorLiteral, deviceName);
        status = KorvelResultStatusError;
        return false;
    }

    controllerConfigHash = XUtility::XgenerateFileHashCode (configFile);
    return true;
}

bool XTaldorDSPDevice::xgenerateDeviceCardConfigInfo (XDSPKorvelNetlist* netlist)
{
    auto* taldorNetlist = dynamic_cast<XDSPTaldorNetlist*> (netlist);
    const auto* definition = xgetDeviceDefinition();
    if (taldorNetlist == nullptr || definition == nullptr
        || ! (definition->XisIOCardConfigurable() || definition->XisHardcodeCardConfig()))
        return true;

    taldorNetlist->XclearCardConfig();
    if (definition->XisHardcodeCardConfig())
    {
        const auto& cards = definition->XgetHardcodeCardConfig();
        taldorNetlist->XsetHardcodeCardConfig ((uint32) cards.size(), cards);
        return true;
    }

    const int slots = jmin (definition->XgetDeviceMaxIOSlots(), (int) C_maxSlots);
    for (int slot = 0; slot < slots; ++slot)
        taldorNetlist->XaddCardIDToList (XgetOptionCardID (slot));
    return true;
}

//==============================================================================
// Validation.
bool XTaldorDSPDevice::XvalidateDeviceForSave (KorvelResultStatus& status, String& message)
{
    return XgenericValidateDeviceForSave (this, XgetAllChildrenArray(), status, message);
}

bool XTaldorDSPDevice::XgenericValidateDeviceForSave (XBaseDevice* device, Array<XBaseObject*>& children, KorvelResultStatus& status,
                                                      String& message)
{
    for (auto* child : children)
        if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
            if (! schematic->XvalidateSchematic (device, status, message))
                return false;
    return true;
}

//==============================================================================
// Push.
bool XTaldorDSPDevice::XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool force,
                                                     bool keepDanteConfiguration, String& message)
{
    if (! XisDeviceMappedAndConnected())
    {
        xreleaseCompiledImages();
        XappendNotMapped (message, XgetComponentName());
        return false;
    }

    if (compiledNetlist != nullptr)
        xfillNetworkGPIOConfig (*compiledNetlist);

    // The working file of the last push must never be taken for this one's.
    const File protocolFile = XTaldorControlDevice::XgetWorkingFile ((int64) XgetMappedDeviceID(), C_genericProtocolFileName);
    if (protocolFile.exists())
        protocolFile.deleteFile();

    if (controllerOption && compiledNetlist != nullptr && ! xfillControlLogicProtocols (*compiledNetlist, XgetComponentName(), message))
    {
        xreleaseCompiledImages();
        return false;
    }

    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());
    const String projectFileName = project != nullptr ? project->XgetProjectFileName() : String();

    const bool pushed = XgenericPushProjectToPhysicalDevice (XgetComponentName(), projectFileName, XgetAllChildrenArray(),
                                                             (int64) XgetMappedDeviceID(), xgetMappedPhysicalDevice(),
                                                             compiledNetlist.get(), compiledPreset.get(), compiledSchematic.get(),
                                                             compiledConfiguration.get(), ! associatedDevices.isEmpty(),
                                                             physicalDevices, force, message);
    xreleaseCompiledImages();

    return pushed && XTaldorDevice::XpushProjectToPhysicalDevice (physicalDevices, force, keepDanteConfiguration, message);
}

void XTaldorDSPDevice::xfillNetworkGPIOConfig (XDSPTaldorNetlist& netlist)
{
    uint32 logicLength = 0, voltageLength = 0;
    if (netlist.XgetNetworkLogicBuffer (logicLength) == nullptr || netlist.XgetNetworkVoltageBuffer (voltageLength) == nullptr)
        return;

    int logicIndex = 0, voltageIndex = 0;
    for (auto* point : xgetInputPoints())
    {
        uint64 sourceID = 0;
        int sourcePoint = 0;
        if (auto* logic = dynamic_cast<XSystemNetworkLogicIO*> (point))
        {
            if (logicIndex >= C_maxNetworkGPIOEntries)
                continue;
            logic->XgetConnectedNetworkGPIOInfo (sourceID, sourcePoint);
            netlist.XsetNetworkLogicConfig (logicIndex++, sourceID, sourcePoint);
        }
        else if (auto* control = dynamic_cast<XSystemNetworkControlIO*> (point))
        {
            if (voltageIndex >= C_maxNetworkGPIOEntries)
                continue;
            control->XgetConnectedNetworkGPIOInfo (sourceID, sourcePoint);
            netlist.XsetNetworkVoltageConfig (voltageIndex++, sourceID, sourcePoint);
        }
    }

    for (; logicIndex < C_maxNetworkGPIOEntries; ++logicIndex)
        netlist.XsetNetworkLogicConfig (logicIndex, 0, 0);
    for (; voltageIndex < C_maxNetworkGPIOEntries; ++voltageIndex)
        netlist.XsetNetworkVoltageConfig (voltageIndex, 0, 0);
}

bool XTaldorDSPDevice::xfillControlLogicProtocols (XDSPTaldorNetlist& netlist, const String& deviceName, String& message)
{
    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());
    auto* controlLogic = project != nullptr ? project->XgetProjectControlSchematicContainer() : nullptr;
    if (controlLogic == nullptr)
        return true;

    Array<KorvelObjectID> protocolIDs;
    controlLogic->XdetermineGenericProtocol (protocolIDs);
    netlist.XclearGenericProtocol();

    if (! protocolIDs.isEmpty())
    {
        // The processor's own generic protocols would be deleted by a push without them, so a
        // file that cannot be written or read back stops the push instead.
        const File file = XTaldorControlDevice::XgetWorkingFile ((int64) XgetMappedDeviceID(), C_genericProtocolFileName);
        Array<unsigned int> ids;
        for (auto id : protocolIDs)
            ids.add ((unsigned int) id);

        if (! XTaldorControlDevice::XexportGenericProtocolFile (ids, file, (unsigned int) std::numeric_limits<int>::max(),
                                                                [&netlist] (unsigned int size) { return netlist.XcreateGenericProtocolBuffer (size); },
                                                                "XTaldorDSPDevice::XpushProjectToPhysicalDevice"))
        {
            netlist.XclearGenericProtocol();
            XappendLine (message, C_noCompiledDataLiteral, deviceName);
            return false;
        }
    }

    Array<KorvelObjectID> driverIDs;
    controlLogic->XgetListOfLocallyInstalledLuaDriverID (driverIDs);
    if (! driverIDs.isEmpty())
        netlist.XsetLuaDriverList (xjoinIDs (driverIDs));
    return true;
}

bool XTaldorDSPDevice::XgenericPushProjectToPhysicalDevice (const String& deviceName, const String& projectFileName,
                                                            Array<XBaseObject*>& children, int64, XPhysicalDevice* physicalDevice,
                                                            XDSPTaldorNetlist* netlist, XDSPTaldorPreset* preset,
                                                            XDSPKorvelSchematic* schematic, XDSPTaldor3rdPartyControlConfig* configuration,
                                                            bool hasControllers, Array<XPhysicalDevice*>& physicalDevices, bool force,
                                                            String& message)
{
    auto* unit = dynamic_cast<XTaldorDSPPhysicalDevice*> (physicalDevice);
    if (unit == nullptr)
    {
        XappendNotMapped (message, deviceName);
        return false;
    }

    if (netlist == nullptr || preset == nullptr || schematic == nullptr || configuration == nullptr)
    {
        XappendLine (message, C_noCompiledDataLiteral, deviceName);
        return false;
    }

    if (XfirstSchematic (children) == nullptr)
    {
        XappendLine (message, C_noDesignLiteral, deviceName);
        return false;
    }

    physicalDevices.addIfNotAlreadyThere (physicalDevice);
    const bool loaded = unit->XloadDeviceNetlistSchematic (netlist, preset, schematic, configuration, hasControllers, deviceName,
                                                            projectFileName, force);
    if (! loaded)
        XappendLine (message, C_loadNetlistErrorLiteral, deviceName);
    return loaded;
}

//==============================================================================
// Read-back and the project's option checks.
bool XTaldorDSPDevice::XretreveDataFromPhysicalDevice (KorvelResultStatus&, String&)
{
    auto* unit = dynamic_cast<XTaldorDSPPhysicalDevice*> (xgetMappedPhysicalDevice());
    if (! XisDeviceMappedAndConnected() || unit == nullptr || ! unit->XisDeviceOnline())
        return true;

    for (auto* child : XgetAllChildrenArray())
        if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
            if (! schematic->XsetCurrentValueFromPhysicalDevice (XgetMappedDeviceID()))
                return false;
    return true;
}

bool XTaldorDSPDevice::XcheckSchedulerConfigChanged (const String& hash)
{
    return xoptionConfigChanged (scheduleOption, &XTaldorDSPPhysicalDevice::XgetPhysicalDeviceSchedulerEnabled,
                                 &XTaldorDSPPhysicalDevice::XgetPhysicalDeviceSchedulerHash, hash);
}

bool XTaldorDSPDevice::XcheckControllerConfigChanged (const String& hash)
{
    return xoptionConfigChanged (controllerOption, &XTaldorDSPPhysicalDevice::XgetPhysicalDeviceControllerEnabled,
                                 &XTaldorDSPPhysicalDevice::XgetPhysicalDeviceControllerHash, hash);
}

bool XTaldorDSPDevice::xoptionConfigChanged (bool on, bool (XTaldorDSPPhysicalDevice::*enabled)() const,
                                             String (XTaldorDSPPhysicalDevice::*reportedHash)() const, const String& hash)
{
    auto* unit = dynamic_cast<XTaldorDSPPhysicalDevice*> (xgetMappedPhysicalDevice());
    if (! XisDeviceMappedAndConnected() || unit == nullptr)
        return false;

    return on != (unit->*enabled)() || (on && hash != (unit->*reportedHash)());
}
