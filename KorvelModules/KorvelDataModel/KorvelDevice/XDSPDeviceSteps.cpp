/*
 * Carries out the operations that DSP devices share by passing them on to the device's schematic
 * children. Most walk the schematics in child order, either visiting all of them or stopping at
 * the first step that answers false, and a device without schematics counts as success. The rest
 * write a schematic through a working file into a hashed image, match IO points between a device
 * and its schematic's IO module, and keep the registry of 3rd-party names and their count in step
 * with the schematics.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelID/XDSPKorvelSchematic.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

//==============================================================================
bool XDSPDeviceSteps::XwriteSchematicImage (XSchematicContainer& schematic, const File& workingFile, XDSPKorvelSchematic& image,
                                            const String& deviceName, const char* missingFileLog, KorvelResultStatus& status,
                                            String& message)
{
    // A leftover of an earlier compile is never taken for this one's: the save makes the file
    // anew, its owner's alone from its first byte, never renamed over a file (the file system
    // would write the old one's data to the disk first, and the deletion below wait for it).
    if (workingFile.exists())
        workingFile.deleteFile();

    if (! schematic.XsaveSchematicWorkingFile (workingFile))
    {
        // A failed save may still have left part of a file, so it is removed here as well.
        workingFile.deleteFile();
        XappendLine (message, C_saveDesignErrorLiteral, deviceName);
        status = KorvelResultStatusError;
        return false;
    }

    // A save can report success and yet leave no file. That case gets its own log line and code,
    // apart from the failed save above and the failed read below.
    if (! workingFile.existsAsFile())
    {
        XLogger::Xlog (XLogLevelError, missingFileLog);
        message << XLiteral::XgetString (C_internalErrorLiteral) << "DSP0001\n";
        status = KorvelResultStatusError;
        return false;
    }

    // The image makes its buffer only once the file's length is known. The stream is local to
    // XreadWholeFile and so closed on return, which lets the deletion follow at once, before the
    // result is tested, so that both outcomes remove the file.
    const bool read = XreadWholeFile (workingFile, [&image] (unsigned int size) { return image.XcreateSchematicBuffer (size); });
    workingFile.deleteFile();
    if (! read)
    {
        XappendLine (message, C_noCompiledDataLiteral, deviceName);
        status = KorvelResultStatusError;
        return false;
    }

    // The hash comes last because it must cover the whole schematic, and the buffer is known to be
    // full only after the read has succeeded.
    image.XgenerateHash();
    return true;
}

//==============================================================================
// Module names, presets and current values.
XSchematicContainer* XDSPDeviceSteps::XfrontSchematic (XBaseContainer& device)
{
    // Only child 0 counts. With a page first and a schematic second this gives null, where
    // XfirstSchematic would find the second child.
    auto& children = device.XgetAllChildrenArray();
    return children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (children.getFirst());
}

String XDSPDeviceSteps::XgetModuleName (XSchematicContainer* schematic, uint16 moduleID)
{
    return schematic != nullptr ? String (schematic->XgetChildComponentName (moduleID)) : String();
}

namespace
{
    // Null stands for a missing schematic as well as for a child that is no DSP module, so callers
    // need one test only.
    XDSPModuleComponent* xmoduleOf (XSchematicContainer* schematic, uint16 moduleID)
    {
        return schematic != nullptr ? dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (moduleID)) : nullptr;
    }
}

String XDSPDeviceSteps::XgetModuleParamName (XSchematicContainer* schematic, uint16 moduleID, uint8 parameterID)
{
    auto* module = xmoduleOf (schematic, moduleID);
    return module != nullptr ? module->XgetModuleParameterName (parameterID) : String();
}

bool XDSPDeviceSteps::XgetModuleParameterRange (XSchematicContainer* schematic, uint16 moduleID, uint8 parameterID, double& minimum,
                                                double& maximum, int& minimumRaw, int& maximumRaw, String& unit)
{
    auto* module = xmoduleOf (schematic, moduleID);
    if (module == nullptr)
        return false;
    // The module takes each maximum before its minimum, the reverse of this function's own order.
    // Both of a pair have the same type, so the compiler would not notice a swap. On the false
    // return above, the caller's variables are left untouched.
    module->XgetModuleParameterRange (parameterID, maximum, minimum, maximumRaw, minimumRaw, unit);
    return true;
}

bool XDSPDeviceSteps::XactivatePreset (XBaseContainer& device, XPhysicalDevice* mappedUnit, bool online, uint16 preset)
{
    if (online)
    {
        // The cast gives null for no unit and for a unit of another kind, and both count as
        // success with nothing recalled.
        auto* unit = dynamic_cast<XCabrelonDSPPhysicalDevice*> (mappedUnit);
        return unit == nullptr || unit->XrecallDevicePreset (preset);
    }
    for (auto* schematic : XschematicsOf (device))
        schematic->XapplyOfflinePreset (preset);
    return true;
}

bool XDSPDeviceSteps::XanyHasPreset (XBaseContainer& device, uint16 preset)
{
    // A search written as a negated "every": the step answers false on a match, which ends the
    // walk. If the second of three schematics has the preset, the third is not asked and the
    // result is true. Without schematics the result is false.
    return ! XonEverySchematic (device, [preset] (XSchematicContainer& schematic) { return ! schematic.XhasPresetDefined (preset); });
}

bool XDSPDeviceSteps::XanyHas3rdPartyConfig (XBaseContainer& device)
{
    return ! XonEverySchematic (device, [] (XSchematicContainer& schematic) { return ! schematic.Xhas3rdPartyConfigDefined(); });
}

bool XDSPDeviceSteps::XstoreCurrentValuesInPreset (XBaseContainer& device, uint16 preset)
{
    // Nothing is rolled back here: if the second of three schematics fails, the first keeps its
    // stored values and the third is not reached. Copying and removing a preset work the same way.
    return XonEverySchematic (device, [preset] (XSchematicContainer& schematic) { return schematic.XsetCurrentValueToPreset (preset); });
}

bool XDSPDeviceSteps::XcopyPreset (XBaseContainer& device, uint16 sourcePreset, uint16 targetPreset)
{
    return XonEverySchematic (device, [sourcePreset, targetPreset] (XSchematicContainer& schematic)
    {
        return schematic.XcopyPresetValues (sourcePreset, targetPreset);
    });
}

bool XDSPDeviceSteps::XremovePreset (XBaseContainer& device, uint16 preset)
{
    return XonEverySchematic (device, [preset] (XSchematicContainer& schematic) { return schematic.XremovePresetValues (preset); });
}

void XDSPDeviceSteps::XfillPresetList (XBaseContainer& device, Array<XModuleValue*>& list, uint16 preset, const String& deviceName)
{
    for (auto* schematic : XschematicsOf (device))
        schematic->XfillSchematicPresetList (list, preset, deviceName);
}

bool XDSPDeviceSteps::XreadCurrentValuesFromUnit (XBaseContainer& device, XPhysicalDevice* mappedUnit, uint64 mappedDeviceID)
{
    auto* unit = dynamic_cast<XCabrelonDSPPhysicalDevice*> (mappedUnit);
    // Having no online DSP unit is not an error, so callers cannot take true as proof that values
    // were read.
    if (unit == nullptr || ! unit->XisDeviceOnline())
        return true;
    return XonEverySchematic (device, [mappedDeviceID] (XSchematicContainer& schematic)
    {
        return schematic.XsetCurrentValueFromPhysicalDevice (mappedDeviceID);
    });
}

void XDSPDeviceSteps::XregenerateProjectPresetEntries (XComponent& device)
{
    if (auto* project = dynamic_cast<XProjectContainer*> (device.XgetContainerProject()))
        project->XregenerateMissingPresetEntry();
}

//==============================================================================
// IO point labels between a device and its schematic's IO module.
namespace
{
    // The result points at the caller's own list and must not outlive it. Null means a direction
    // that is neither input nor output.
    const Array<XIO*>* xlistOf (const Array<XIO*>& inputs, const Array<XIO*>& outputs, int behaviour)
    {
        if (behaviour == KorvelIOBehaviorInput)
            return &inputs;
        return behaviour == KorvelIOBehaviorOutput ? &outputs : nullptr;
    }

    bool xsameKind (XIO& point, int type, int behaviour)
    {
        return point.XgetIOIDPtr().XgetPointType() == type && point.XgetIOIDPtr().XgetPointBehavior() == behaviour;
    }
}

XIO* XDSPDeviceSteps::XfindPointNamedByModule (const Array<XIO*>& inputs, const Array<XIO*>& outputs, XIO* modulePoint, bool byOrdinal)
{
    if (modulePoint == nullptr)
        return nullptr;
    const auto& description = modulePoint->XgetIOIDPtr();
    const auto* list = xlistOf (inputs, outputs, description.XgetPointBehavior());
    if (list == nullptr)
        return nullptr;

    const int wanted = description.XgetPointIndex();
    // By index, the position in the whole list counts and the point's type is not compared. An
    // index out of range gives null.
    if (! byOrdinal)
        return isPositiveAndBelow (wanted, list->size()) ? (*list)[wanted] : nullptr;

    int ordinal = 0;
    // The increment stands last in the condition, so only points of the same kind are counted.
    // With inputs A (type 1), B (type 2), C (type 1) and a module point of type 1 with index 1, A
    // counts as 0, B is passed over and C is returned; by index it would be B.
    for (auto* candidate : *list)
        if (candidate != nullptr && xsameKind (*candidate, description.XgetPointType(), description.XgetPointBehavior())
            && ordinal++ == wanted)
            return candidate;
    return nullptr;
}

void XDSPDeviceSteps::XsendPointLabelToModule (const Array<XIO*>& inputs, const Array<XIO*>& outputs, XIO* devicePoint,
                                               XSchematicContainer& schematic, const String& label)
{
    if (devicePoint == nullptr)
        return;
    const auto& description = devicePoint->XgetIOIDPtr();
    const int type = description.XgetPointType();
    const int behaviour = description.XgetPointBehavior();
    const auto* list = xlistOf (inputs, outputs, behaviour);
    if (list == nullptr)
        return;

    // The reverse of the ordinal search above. For C in inputs A (type 1), B (type 2), C (type 1),
    // only A is counted, so the label goes to ordinal 1. The identity test comes before the count
    // so that the point does not count itself. A point that is not in the list sends nothing.
    int before = 0;
    for (auto* candidate : *list)
    {
        if (candidate == devicePoint)
        {
            schematic.XsetIOModulePointLabel ((KorvelIOType) type, (KorvelIOBehavior) behaviour, before, label);
            return;
        }
        if (candidate != nullptr && xsameKind (*candidate, type, behaviour))
            ++before;
    }
}

//==============================================================================
// 3rd-party control configurations.
void XDSPDeviceSteps::XThirdPartyRegistry::Xrebuild (XBaseContainer& device)
{
    // XaddCounts adds to what it is given, so without this reset a second rebuild would count on
    // from the old total.
    count = 0;
    XaddCounts (device, count);
    XregenerateNames (device);
}

void XDSPDeviceSteps::XThirdPartyRegistry::XaddCounts (XBaseContainer& device, unsigned int& total)
{
    for (auto* schematic : XschematicsOf (device))
        schematic->Xcheck3rdPartyControlConfigCount (total);
}

void XDSPDeviceSteps::XThirdPartyRegistry::XregenerateNames (XBaseContainer& device)
{
    // Emptied first, or names of entries that are gone would still be refused as used.
    names.Xcleanup();
    for (auto* schematic : XschematicsOf (device))
        schematic->Xregenerate3rdPartyControlNameChecker (names);
}

void XDSPDeviceSteps::XThirdPartyRegistry::XfillList (XBaseContainer& device, Array<XDSP3rdPartyConfigData*>& list,
                                                      unsigned short deviceComponentID, const String& deviceName)
{
    // One running entry number over all schematics of the device.
    int counter = 0;
    for (auto* schematic : XschematicsOf (device))
        schematic->XfillSchematic3rdPartyControlConfigList (list, counter, deviceComponentID, deviceName);
}

bool XDSPDeviceSteps::XThirdPartyRegistry::Xset (XBaseContainer& device, int index, uint16 moduleID, const String& name)
{
    // Every schematic gets the same index and module ID, and a false answer ends the walk, so one
    // that does not hold the module has to answer true for later ones to be reached. The
    // schematics update the names and count themselves; nothing is adjusted here afterwards.
    return XonEverySchematic (device, [&] (XSchematicContainer& schematic)
    {
        return schematic.Xset3rdPartyControlConfig (index, moduleID, name, names, count);
    });
}

bool XDSPDeviceSteps::XThirdPartyRegistry::Xremove (XBaseContainer& device, int index, uint16 moduleID)
{
    // Names and count go along so that a removed entry can free its name and lower the total in
    // the same step. After a failure, what earlier schematics removed stays removed.
    return XonEverySchematic (device, [&] (XSchematicContainer& schematic)
    {
        return schematic.Xremove3rdPartyControlConfig (index, moduleID, names, count);
    });
}
