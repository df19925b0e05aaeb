/*
 * Applies preset, value and 3rd-party control operations across the DSP modules of a schematic.
 * xgetModulesInPresetOrder supplies the modules for all of them, so they share one visiting order.
 * Some operations stop at the first module that answers yes or fails, others visit every module
 * whatever happens, and the rest look up a single module by component ID. Lists, counters and name
 * checkers belong to the caller and are passed along from module to module.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"

//==============================================================================
Array<XDSPModuleComponent*> XSchematicContainer::xgetModulesInPresetOrder()
{
    Array<XDSPModuleComponent*> modules;
    // The fixed modules come first, in this order, and null ones are skipped. The casts give the
    // braced list one element type, which the loop needs to deduce it.
    for (XDSPModuleComponent* module : { (XDSPModuleComponent*) hardwareModule.get(), (XDSPModuleComponent*) systemModule.get(),
                                         systemModuleCore2.get(), (XDSPModuleComponent*) cpuModule.get() })
        if (module != nullptr)
            modules.add (module);

    // Children of other types fail the dynamic_cast and are left out. The array holds plain
    // pointers that it does not own and is rebuilt on each call, so don't keep it across changes
    // to the children.
    for (auto* child : XgetAllChildrenArray())
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
            modules.add (module);
    return modules;
}

// Stops at the first failure and undoes nothing. With five modules and a failure in the third, the
// first two keep their change and the last two are never called. With no modules the result is
// true.
bool XSchematicContainer::xeveryModuleSucceeds (const std::function<bool (XDSPModuleComponent&)>& step)
{
    for (auto* module : xgetModulesInPresetOrder())
        if (! step (*module))
            return false;
    return true;
}

// If two modules share an ID, the earlier one in preset order wins. The result is null when none
// matches, so callers test it before use.
XDSPModuleComponent* XSchematicContainer::xfindModuleByComponentID (uint16 componentID)
{
    for (auto* module : xgetModulesInPresetOrder())
        if ((uint16) module->XgetComponentID() == componentID)
            return module;
    return nullptr;
}

//==============================================================================
// Presets and values.
bool XSchematicContainer::XhasPresetDefined (uint16 preset)
{
    for (auto* module : xgetModulesInPresetOrder())
        if (module->XhasPresetDefined (preset))
            return true;
    return false;
}

bool XSchematicContainer::XsetCurrentValueToPreset (uint16 preset)
{
    return xeveryModuleSucceeds ([&] (XDSPModuleComponent& module) { return module.XsetCurrentValueToPreset (preset); });
}

bool XSchematicContainer::XsetCurrentValueFromPhysicalDevice (uint64 deviceID)
{
    return xeveryModuleSucceeds ([&] (XDSPModuleComponent& module) { return module.XsetCurrentValueFromPhysicalDevice (deviceID); });
}

bool XSchematicContainer::XcopyPresetValues (uint16 sourcePreset, uint16 targetPreset)
{
    return xeveryModuleSucceeds ([&] (XDSPModuleComponent& module) { return module.XcopyPreset (sourcePreset, targetPreset); });
}

bool XSchematicContainer::XremovePresetValues (uint16 preset)
{
    return xeveryModuleSucceeds ([&] (XDSPModuleComponent& module) { return module.XremovePresetValues (preset); });
}

// Unlike the operations built on xeveryModuleSucceeds, this visits every module and returns true
// regardless.
bool XSchematicContainer::XapplyOfflinePreset (uint16 preset)
{
    for (auto* module : xgetModulesInPresetOrder())
        module->XapplyPreset (preset);
    return true;
}

// The list is not cleared here, so anything the caller left in it is still there when the first
// module receives it.
void XSchematicContainer::XfillSchematicPresetList (Array<XModuleValue*>& list, uint16 preset, const String& deviceName)
{
    for (auto* module : xgetModulesInPresetOrder())
        module->XfillModulePresetList (list, preset, deviceName);
}

bool XSchematicContainer::XsetDataValueToPreset (uint16 preset, uint16 moduleComponentID, uint8 moduleType, uint8 channel,
                                                 uint8 aux, uint8 parameter, var& value)
{
    auto* module = xfindModuleByComponentID (moduleComponentID);
    // The null test comes first, so an unknown component ID gives false without a call through a
    // null pointer.
    return module != nullptr && module->XsetDataValueToPreset (preset, moduleType, channel, aux, parameter, value);
}

// Zero is accepted in every field, and the upper limits match the casts below. Without the check,
// preset 65536 would turn into 0 and channel 257 into 1.
bool XSchematicContainer::XsetDataValueToPreset (int preset, int moduleComponentID, int moduleType, int channel, int aux,
                                                 int parameter, int value)
{
    // A number outside its field names no preset or parameter: truncating it would name another.
    if (! isPositiveAndBelow (preset, 65536) || ! isPositiveAndBelow (moduleComponentID, 65536)
        || ! isPositiveAndBelow (moduleType, 256) || ! isPositiveAndBelow (channel, 256) || ! isPositiveAndBelow (aux, 256)
        || ! isPositiveAndBelow (parameter, 256))
        return false;

    // A named variable is needed because the overload takes a var&, which cannot bind to a
    // temporary. Anything written back to it is dropped.
    var data (value);
    return XsetDataValueToPreset ((uint16) preset, (uint16) moduleComponentID, (uint8) moduleType, (uint8) channel, (uint8) aux,
                                  (uint8) parameter, data);
}

//==============================================================================
// 3rd-party control configurations.
bool XSchematicContainer::Xhas3rdPartyConfigDefined()
{
    for (auto* module : xgetModulesInPresetOrder())
        if (module->Xhas3rdPartyConfigDefined())
            return true;
    return false;
}

// Adds no reset of its own: the caller sets the starting value of count.
void XSchematicContainer::Xcheck3rdPartyControlConfigCount (unsigned int& count)
{
    for (auto* module : xgetModulesInPresetOrder())
        module->Xcheck3rdPartyControlConfigCount (count);
}

void XSchematicContainer::Xregenerate3rdPartyControlNameChecker (XUniqueName& names)
{
    for (auto* module : xgetModulesInPresetOrder())
        module->Xregenerate3rdPartyControlNameChecker (names);
}

void XSchematicContainer::XfillSchematic3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list, int& counter,
                                                                   unsigned short deviceComponentID, const String& deviceName)
{
    for (auto* module : xgetModulesInPresetOrder())
        module->XfillModule3rdPartyControlConfigList (list, counter, deviceComponentID, deviceName);
}

bool XSchematicContainer::Xset3rdPartyControlConfig (int index, uint16 moduleComponentID, const String& name, XUniqueName& names,
                                                     unsigned int& count)
{
    auto* module = xfindModuleByComponentID (moduleComponentID);
    return module != nullptr && module->Xset3rdPartyConfig (index, name, names, count);
}

bool XSchematicContainer::Xremove3rdPartyControlConfig (int index, uint16 moduleComponentID, XUniqueName& names, unsigned int& count)
{
    // Component ID 0 stands for every module here. Each is given the same index, their results are
    // ignored, and the answer is true even if no module had anything to remove.
    if (moduleComponentID == 0)
    {
        for (auto* module : xgetModulesInPresetOrder())
            module->Xremove3rdPartyConfig (index, names, count);
        return true;
    }

    auto* module = xfindModuleByComponentID (moduleComponentID);
    return module != nullptr && module->Xremove3rdPartyConfig (index, names, count);
}

// ID 0 has no special meaning in this overload; it is looked up like any other ID. To clear every
// module, use the overload below that takes no ID.
bool XSchematicContainer::Xremove3rdPartyControlConfig (uint16 moduleComponentID, XUniqueName& names, unsigned int& count)
{
    auto* module = xfindModuleByComponentID (moduleComponentID);
    return module != nullptr && module->Xremove3rdPartyConfig (names, count);
}

bool XSchematicContainer::Xremove3rdPartyControlConfig (XUniqueName& names, unsigned int& count)
{
    for (auto* module : xgetModulesInPresetOrder())
        module->Xremove3rdPartyConfig (names, count);
    return true;
}
