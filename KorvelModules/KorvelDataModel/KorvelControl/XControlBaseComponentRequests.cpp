/*
 * Answers requests about a control by passing them, under the parameter key each address
 * generates, to the schematic module the control is bound to. Small helpers do the gating and
 * return null when a condition fails, so each method needs only null tests before it calls the
 * module. Presets, the project lookup and the reading of a configuration also demand offline mode,
 * while the configuration requests accept either mode. The display queries use the parameter
 * definition or the first address instead and fall back to fixed answers when there is none.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelID/XDSPKorvelParameterID.h"

/*  What the designer asks of a control bound to a schematic module: its presets and 3rd-party
    configurations, the texts it shows for 3rd-party control, and the control's tooltip. */

namespace
{
    // A module value that a parameter holds only for reading from the device.
    constexpr uint8 C_readOnlyModType = 1;

    bool xisOwnProcessor (int type) noexcept
    {
        return type == XControlBaseComponent::C_controlTypeOwnProcessor;
    }

    // The module of a control that works against its schematic: own processor, offline, bound.
    XCompilableComponent* xofflineBoundModule (int type, int mode, XCompilableComponent* module) noexcept
    {
        // One null result covers three cases: another kind of control, a control not in offline
        // mode, and a control with no module.
        return xisOwnProcessor (type) && mode == XControlBaseComponent::C_dataValueModeOffline ? module : nullptr;
    }

    XDSPModuleComponent* xdspModuleBound (int type, XCompilableComponent* module)
    {
        // The module may be null or of another class; the cast turns both into null, so this can
        // wrap the result of xofflineBoundModule directly.
        return xisOwnProcessor (type) ? dynamic_cast<XDSPModuleComponent*> (module) : nullptr;
    }

    // A 3rd-party configuration names one parameter: only a control of one address has one.
    XDSPParameterID* xsingleAddress (const OwnedArray<XDSPParameterID>& list)
    {
        // The single entry may itself be null, so callers still have to test the result.
        return list.size() == 1 ? list.getFirst() : nullptr;
    }

    // Runs the step on the key of every present address, in list order, and goes on after a
    // failed one; true only when every step succeeded.
    template <typename Step>
    bool xforEveryKey (const OwnedArray<XDSPParameterID>& list, Step&& step)
    {
        bool all = true;
        // The step stands to the left of && so that it runs whatever came before. With three keys
        // of which the second fails, the third is still processed and the result is false.
        // Swapping the operands would stop the work at the first failure.
        for (auto* address : list)
            if (address != nullptr)
                all = step ((unsigned int) address->XgenerateParamKey()) && all;
        // A list with no present address gives true, since no step has failed.
        return all;
    }
}

//==============================================================================
bool XControlBaseComponent::XhasPresetDefined (uint16 preset)
{
    auto* module = xofflineBoundModule (controlType, dataValueMode, offlineModule);
    if (module == nullptr)
        return false;

    // One address with a stored value is enough, so a control of several parameters counts as
    // defined even when the preset covers only some of them. The search stops at the first hit.
    for (auto* address : parameterList)
        if (address != nullptr && module->XhasPresetDefined (preset, (unsigned int) address->XgenerateParamKey()))
            return true;
    return false;
}

bool XControlBaseComponent::XsetCurrentValueToPreset (uint16 preset)
{
    // A parameter that presets leave out has nothing to store.
    if (! XisSupportPresetSetting())
        return true;

    // The test above comes first, so a control that presets leave out reports success even without
    // a module. From here on a missing module is a failure.
    auto* module = xofflineBoundModule (controlType, dataValueMode, offlineModule);
    return module != nullptr
        && xforEveryKey (parameterList, [module, preset] (unsigned int key) { return module->XsetCurrentValueToPreset (preset, key); });
}

bool XControlBaseComponent::XremovePresetValue (uint16 preset)
{
    // Unlike storing, removal does not ask XisSupportPresetSetting, so the request reaches the
    // module for such a parameter too.
    auto* module = xofflineBoundModule (controlType, dataValueMode, offlineModule);
    return module != nullptr
        && xforEveryKey (parameterList, [module, preset] (unsigned int key) { return module->XremovePresetValues (preset, key); });
}

XComponent* XControlBaseComponent::XgetDSPComponentProjectObject()
{
    // The project returned is the one that holds the module, which is asked for its container
    // rather than the control.
    auto* module = xofflineBoundModule (controlType, dataValueMode, offlineModule);
    return module != nullptr ? module->XgetContainerProject() : nullptr;
}

//==============================================================================
bool XControlBaseComponent::Xhas3rdPartyConfigDefined()
{
    auto* module = xdspModuleBound (controlType, xofflineBoundModule (controlType, dataValueMode, offlineModule));
    auto* address = xsingleAddress (parameterList);
    return module != nullptr && address != nullptr && module->Xhas3rdPartyConfigDefined ((int) address->XgenerateParamKey());
}

bool XControlBaseComponent::Xget3rdPartyConfigName (String& name)
{
    auto* module = xdspModuleBound (controlType, xofflineBoundModule (controlType, dataValueMode, offlineModule));
    auto* address = xsingleAddress (parameterList);
    if (module == nullptr || address == nullptr)
    {
        // The name is emptied on failure, so a String reused across several controls does not keep
        // the text of the one before.
        name.clear();
        return false;
    }
    return module->Xget3rdPartyConfigName ((int) address->XgenerateParamKey(), name);
}

bool XControlBaseComponent::Xcheck3rdPartyConfigNameRequest (String& name)
{
    // offlineModule is used directly, without the offline test, so dataValueMode plays no part in
    // this answer. No address is needed either, because the question is about the name and not
    // about one parameter.
    auto* module = xdspModuleBound (controlType, offlineModule);
    return module != nullptr && module->Xcheck3rdPartyConfigNameRequest (name);
}

bool XControlBaseComponent::Xcheck3rdPartyConfigCountRequest()
{
    auto* module = xdspModuleBound (controlType, offlineModule);
    return module != nullptr && module->Xcheck3rdPartyConfigCountRequest();
}

bool XControlBaseComponent::Xset3rdPartyConfigRequest (String& name)
{
    // A control with two or more addresses is refused here, as the module could not be told which
    // parameter the name belongs to.
    auto* module = xdspModuleBound (controlType, offlineModule);
    auto* address = xsingleAddress (parameterList);
    return module != nullptr && address != nullptr && module->Xset3rdPartyConfigRequest (address->XgenerateParamKey(), name);
}

bool XControlBaseComponent::Xmodify3rdPartyConfigRequest (String& name)
{
    // The module sets the parameter's name whether or not it has one.
    return Xset3rdPartyConfigRequest (name);
}

bool XControlBaseComponent::Xremove3rdPartyConfigRequest()
{
    auto* module = xdspModuleBound (controlType, offlineModule);
    auto* address = xsingleAddress (parameterList);
    return module != nullptr && address != nullptr && module->Xremove3rdPartyConfigRequest (address->XgenerateParamKey());
}

//==============================================================================
int XControlBaseComponent::Xget3rdPartyConfigDataType()
{
    // A definition of another class gives 0, just as a missing one does.
    auto* definition = xisOwnProcessor (controlType) ? dynamic_cast<XDSPParameterDefinition*> (parameterDefinition) : nullptr;
    return definition != nullptr ? (int) definition->Xget3rdPartyDataType() : 0;
}

bool XControlBaseComponent::Xget3rdPartyConfigDataReadOnly()
{
    // When nothing describes the parameter the answer is read-only, so a caller that honours it
    // offers no writing.
    return ! xisOwnProcessor (controlType) || parameterDefinition == nullptr
        || parameterDefinition->XgetModType() == C_readOnlyModType;
}

bool XControlBaseComponent::Xget3rdPartyConfigToggleEnabled()
{
    // Here the default is the permissive one: without a definition of the DSP class, toggling
    // counts as enabled. Xget3rdPartyConfigIncrementEnabled falls back the same way.
    auto* definition = xisOwnProcessor (controlType) ? dynamic_cast<XDSPParameterDefinition*> (parameterDefinition) : nullptr;
    return definition == nullptr || definition->Xget3rdPartyToggle();
}

bool XControlBaseComponent::Xget3rdPartyConfigIncrementEnabled()
{
    auto* definition = xisOwnProcessor (controlType) ? dynamic_cast<XDSPParameterDefinition*> (parameterDefinition) : nullptr;
    return definition == nullptr || definition->Xget3rdPartyIncrement();
}

String XControlBaseComponent::Xget3rdPartyTaldorControlTargetString()
{
    // Only the first address is consulted. An empty list yields null from JUCE's operator[], and
    // so an empty string.
    auto* address = xisOwnProcessor (controlType) ? dynamic_cast<XDSPKorvelParameterID*> (parameterList[0]) : nullptr;
    return address != nullptr ? address->XgetProtocolTargetString() : String();
}

String XControlBaseComponent::Xget3rdPartyTaldorControlPrecision()
{
    auto* address = xisOwnProcessor (controlType) ? dynamic_cast<XDSPKorvelParameterID*> (parameterList[0]) : nullptr;
    // Precision serves as an index into the text table, so it must lie from 0 to size - 1;
    // anything else gives an empty string. Without a definition XgetPrecision returns 0, which
    // selects the first text.
    const int precision = XgetPrecision();
    return address != nullptr && isPositiveAndBelow (precision, C_precisionChoiceText.size()) ? C_precisionChoiceText[precision]
                                                                                               : String();
}

//==============================================================================
void XControlBaseComponent::XaddControlComponentListener (XControlComponentListener* listener)
{
    // The list holds plain pointers and does not own the listeners, so a listener has to be
    // removed before it is destroyed.
    if (listener != nullptr)
        controlListeners.add (listener);
}

void XControlBaseComponent::XremoveControlComponentListener (XControlComponentListener* listener)
{
    controlListeners.remove (listener);
}

//==============================================================================
void XControlBaseComponent::xupdateToolTips()
{
    // A tooltip names the parameter as the project calls it; a control outside a project (every
    // control of the controller's own pages) has none.
    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());
    // A text already present is kept, whether it was set elsewhere or built here earlier. A
    // renamed parameter therefore shows its new name only after toolTips has been emptied.
    if (toolTips.isNotEmpty() || controlType != C_controlTypeOwnProcessor || project == nullptr || parameterList.size() != 1)
        return;

    auto* address = dynamic_cast<XDSPKorvelParameterID*> (parameterList[0]);
    if (address == nullptr)
        return;

    // Both indexes count from 0 and are shown from 1, and 255 means that the index does not apply.
    // With useAux, channel 0 and aux 3 give "In 1 Out 4" before the name; without it the same
    // address gives "Ch 1". The channel is tested before the band, so aux 4 gives "Band 5" only
    // when the channel is 255.
    const int channel = address->XgetDSPChannelID();
    const int aux = address->XgetDSPAuxID();
    const String name = project->XgetProjectDeviceModuleParamName (address->XgetDeviceProjectPermID(), address->XgetModulePermID(),
                                                                   address->XgetDSPParamID());
    if (useAux && channel != 255 && aux != 255)
        toolTips = "In " + String (channel + 1) + " Out " + String (aux + 1) + " " + name;
    else if (channel != 255)
        toolTips = "Ch " + String (channel + 1) + " " + name;
    else if (aux != 255 && (XIsControlPerFrequencyChannel() || XIsControlPerOutputChannel()))
        toolTips = "Band " + String (aux + 1) + " " + name;
    else
        toolTips = name;
}
