/*
 * Checks a schematic and its modules against a device before use, and reports problems as text
 * added to the caller's message together with a false result. A full check runs the compile
 * preparation inside the compile environment, while the module checks walk the container's
 * children directly and skip those that are not DSP modules. The card checks concern one DSP type
 * and are handed to the parent device.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelBaseComponent/XCardConnectivityComponent.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

bool XSchematicContainer::XvalidateSchematic (XBaseDevice* device, KorvelResultStatus& status, String& message)
{
    if (device == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XvalidateSchematic: Null device passed in. Abort!");
        message << XLiteral::XgetString (71) << "SCH0004\n";
        status = KorvelResultStatusError;
        return false;
    }

    // The same steps as a compile, without images and without asking the user about the limits.
    return xrunInCompileEnvironment (device, "XvalidateSchematic", status,
        [&] (uint16 nextAudio, uint16 nextLogic, XUniqueAudioIOBufferID&, XUniqueLogicIOBufferID&)
        {
            // These lists, maps and counters live only for this run, and the two counters passed
            // by value change only here, so the caller gets nothing but status, message and the
            // result. The 101 is the initial slot count of each map, not a limit on its entries.
            Array<XDSPCompilableComponent*> sequence;
            HashMap<short, short> audioRemap (101), logicRemap (101);
            uint16 moduleCount = 0, pinCount = 0, lastInterCoreAudio = 0, lastInterCoreLogic = 0;
            bool multiCore = false;
            return xpreCompileSchematic (device, sequence, nullptr, moduleCount, pinCount, nextAudio, nextLogic, lastInterCoreAudio,
                                         lastInterCoreLogic, multiCore, audioRemap, logicRemap, false, status, message);
        });
}

bool XSchematicContainer::xvalidateModules (const String& processor, bool checkRate, String& message)
{
    const auto rate = xgetCheckedSamplingRate ("xvalidateModules");
    bool valid = true;
    // The loop goes on after a failure so that one run reports every unsuitable module. With three
    // modules, one on the wrong processor and one at the wrong rate, the message gains two lines
    // and the result is false. A container without modules is valid.
    for (auto* child : XgetAllChildrenArray())
    {
        auto* module = dynamic_cast<XDSPModuleComponent*> (child);
        if (module == nullptr)
            continue;

        // Clears a mark left by an earlier run before the checks below.
        module->XsetModuleValid (true);
        const String lineStart = "\"" + module->XgetComponentName() + "\" -- " + XLiteral::XgetString (122) + "\""
                               + module->XgetObjectDefinitionDescription() + "\"";
        // A processor mismatch skips the rate check, so a module adds at most one line.
        if (! module->XcheckValidModuleForDeviceProcessor (processor))
        {
            message << lineStart << XLiteral::XgetString (123) << "\n";
            valid = false;
            continue;
        }
        if (checkRate && ! module->XcheckValidModuleForDeviceSamplingRate (rate))
        {
            // The rate is also the index into the name table, so the enum and that table must keep
            // the same order.
            message << lineStart << XLiteral::XgetString (373) << XSystemSetting::C_samplingRateName[(int) rate] << "\n";
            valid = false;
        }
    }
    return valid;
}

bool XSchematicContainer::XvalidateDSPModules (XBaseDevice* device, XPhysicalDevice*, String& message)
{
    if (device == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XvalidateDSPModules: Null device passed in. Abort!");
        message << XLiteral::XgetString (71) << "SCH0007\n";
        return false;
    }
    // Only the card-based processors name the rates their modules support.
    return xvalidateModules (device->XgetDevicePhysicalProcessorName(), dspType == KorvelDSPTypeTaldor, message);
}

bool XSchematicContainer::XreValidateDSPModule (const String& processorName, String& message)
{
    // The rate is checked here whatever the DSP type, unlike in XvalidateDSPModules.
    return xvalidateModules (processorName, true, message);
}

bool XSchematicContainer::XvalidateDSPModuleExclusiveID (const Array<int>& definitionIDs, String& message)
{
    for (auto* child : XgetAllChildrenArray())
    {
        auto* module = dynamic_cast<XDSPModuleComponent*> (child);
        auto* definition = module != nullptr ? module->XgetObjectDefinitionCache() : nullptr;
        // Stops at the first match and replaces the message instead of appending to it; without a
        // match the message stays as it was.
        if (definition != nullptr && definitionIDs.contains ((int) definition->XgetDefinitionID()))
        {
            message = definition->XgetDefinitionDescription();
            return false;
        }
    }
    return true;
}

bool XSchematicContainer::XcheckParentDeviceCardConfig (KorvelDSPSamplingRate rate, String& message)
{
    if (dspType != KorvelDSPTypeTaldor)
        return true;
    auto* device = dynamic_cast<XCardConnectivityComponent*> (XgetParent());
    // A parent that has no cards counts as a pass.
    return device == nullptr || device->XcheckIOCardConfig (rate, message);
}

void XSchematicContainer::XremoveInvalidParentDeviceCardConfig (KorvelDSPSamplingRate rate)
{
    if (dspType != KorvelDSPTypeTaldor)
        return;
    if (auto* device = dynamic_cast<XCardConnectivityComponent*> (XgetParent()))
        device->XremoveReplaceInvalidIOCardConfig (rate);
}
