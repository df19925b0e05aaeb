/*
 * Holds the DSP addresses a control drives and turns raw values into the numbers and text it
 * shows. The first address in the list speaks for the whole control: xobtainDSPParameterCache
 * resolves it, by controlType, either to a parameter definition from the library or to a typed
 * address that does its own mapping. So controlType and the UI range have to be set before that
 * call. The list owns its addresses, while thirdPartyParameter and genericParameter only point
 * into it and must be forgotten when an address is deleted. Text for definition-based values is
 * written late, by xwriteStaleDisplayString.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPParameterDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XPrefetch.h"

// Each tag carries its leading space and its opening quote, so the value can follow directly. The
// space also keeps similar names apart: " MAX=" does not occur inside " D_MAX=", nor " UNIT="
// inside " SHOW_UNIT=".
const String XControlBaseComponent::C_thirdPartyTag = " THIRD_PARTY=\"";
const String XControlBaseComponent::C_3rdPartyTag = " 3RD_PARTY=\"";
const String XControlBaseComponent::C_genericTag = " GENERIC=\"";
const String XControlBaseComponent::C_luaDriverTag = " LUA_DRIVER=\"";
const String XControlBaseComponent::C_bellaforteTag = " BELLAFORTE=\"";
const String XControlBaseComponent::C_showUnitTag = " SHOW_UNIT=\"";
const String XControlBaseComponent::C_maxTag = " MAX=\"";
const String XControlBaseComponent::C_minTag = " MIN=\"";
const String XControlBaseComponent::C_stepTag = " STEP=\"";
const String XControlBaseComponent::C_valueTag = " VALUE=\"";
const String XControlBaseComponent::C_controlDescriptionTag = " CTRL_DESC=\"";
const String XControlBaseComponent::C_nonControllableTag = " NON_CONTROLLABLE=\"";
const String XControlBaseComponent::C_onlineDisableTag = " ONLINE_DISABLE=\"";
const String XControlBaseComponent::C_useAuxTag = " USE_AUX=\"";
const String XControlBaseComponent::C_alwaysOnlineTag = " ALWAYS_ONLINE=\"";
const String XControlBaseComponent::C_networkDelayTag = " NET_DELAY=\"";
const String XControlBaseComponent::C_toAllDevicesTag = " TO_ALL_DEVICES=\"";
const String XControlBaseComponent::C_allDeviceIDTag = " ALL_DEVICE_ID=\"";
const String XControlBaseComponent::C_allDSPTypeTag = " ALL_DSP_TYPE=\"";
const String XControlBaseComponent::C_definitionMaxTag = " D_MAX=\"";
const String XControlBaseComponent::C_definitionMinTag = " D_MIN=\"";
const String XControlBaseComponent::C_definitionStepTag = " D_STEP=\"";
const String XControlBaseComponent::C_definitionUnitTag = " UNIT=\"";
const String XControlBaseComponent::C_definitionPrecisionTag = " PRECISION=\"";
const String XControlBaseComponent::C_definitionMapStringTag = " MAP_STR=\"";
const String XControlBaseComponent::C_definitionStringPrefix = "STR_";

// These two names stand for each other on the two DSP types: xexpandToAllDeviceDSPParameterList
// swaps one for the other when a copied address goes to a device of the other type.
const String XControlBaseComponent::C_cabrelonPresetModuleDefName = "CPU____0";
const String XControlBaseComponent::C_taldorPresetModuleDefName = "VKRCPU_0";

const StringArray XControlBaseComponent::C_emptyStringArray;
const Array<int> XControlBaseComponent::C_emptyValueArray;

const String XControlBaseComponent::C_optionSeparator = ",";
const String XControlBaseComponent::C_optionQuote = "'";

// The order matters: the index of a text is its number of decimals, and the factor is ten to that
// power. Index 2 means x 100, so 1.25 is held as 125.
const StringArray XControlBaseComponent::C_precisionChoiceText {
    "No decimal (value x 1)",
    "1 decimal place (value x 10)",
    "2 decimal places (value x 100)",
    "3 decimal places (value x 1000)",
    "4 decimal places (value x 10000)"
};

namespace
{
    // Label 60: what a parameter without a name is called.
    constexpr XLabelTextID C_unknownLabel = 60;

    // The allowed-container bits of a control: touch, PC and web panel pages, Lua-driver and
    // controller pages.
    constexpr unsigned int C_controlContainerMask = 8u | 16u | 64u | 128u;
}

XControlBaseComponent::XControlBaseComponent()
{
    // A control holds no children or points: a save clears its mark as it writes it.
    xsetOnlyOwnMark();
}

bool XControlBaseComponent::XpropagateChildModifiedState (bool modified)
{
    return XDragableComponent::XpropagateChildModifiedState (modified);
}

XControlBaseComponent::~XControlBaseComponent()
{
    // The base's own detach steps: a derived kind is already gone.
    XControlBaseComponent::xdetachAllDSPProxy();
    XControlBaseComponent::xdetachOfflineDSPModule();
    xforgetLastOfflineModule();
    // The addresses go only after the proxies and the offline module are detached, the same order
    // that xremoveToAllDeviceDSPParameterList keeps.
    xdeleteAllDSPParameters();
    for (auto& slot : graphSlots)
        slot.reset();
}

void XControlBaseComponent::xdeleteAllDSPParameters()
{
    // Null means both typed caches. They point at objects the list is about to delete, so leaving
    // them set would leave dangling pointers.
    xforgetCachedAddress (nullptr);
    parameterList.clear();
    parameterKeySet.clear();
}

//==============================================================================
void XControlBaseComponent::XobjectInitialize()
{
    controlType = C_controlTypeOwnProcessor;
    xdeleteAllDSPParameters();
    for (auto& slot : graphSlots)
        slot.reset();

    showUnit = true;
    // The unset markers are not usable limits: they tell xtakeUnsetRangeFrom which bounds it may
    // still fill from the address.
    uiRawMax = C_unsetUIRawMax;
    uiRawMin = C_unsetUIRawMin;
    uiRawStep = C_unsetUIRawStep;
    uiRawTargetValue = C_unsetUIRawTarget;
    controlDescription.clear();
    nonControllable = false;
    onlineControlDisabled = false;
    useAux = false;
    alwaysOnline = false;
    networkDelay = C_unsetNetworkDelay;
    toAllDevices = false;
    allDeviceIDs.clear();
    allDSPTypes.clear();
    writeUnchanged = false;
    offlineLocked = false;
    periodicBroadcast = false;
    dataValueMode = C_dataValueModeOnline;
    deviceOnline = true;
    subscribed = false;
    // Dropping the definition can first write a pending text with the old one, so the display
    // string has to be cleared after this call and not before it.
    xsetParameterDefinition (nullptr, nullptr);
    uiRawValue = 0;
    uiValue = 0.0;
    uiValueWithCorrectDecimal = 0.0;
    xreplaceDisplayString().clear();
    dspRawValue = C_unsetDSPRawValue;
    toolTips.clear();

    XDragableComponent::XobjectInitialize();

    XsetComponentSize (60, 40);
    // The control bits (8 + 16 + 64 + 128 = 216) are added to what the base initialisation left in
    // the mask, so this must follow the base call. A base mask of 1 would become 217.
    xsetAllowedContainerMask (XgetAllowedContainerMask() | C_controlContainerMask);
}

// Copies the settings one by one, then rebuilds the address list and the graph slots as separate
// objects, so that the two controls share none of them. The base part is copied before the type
// check, so a target of another kind still receives that part and only the control part is left
// out.
void XControlBaseComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDragableComponent::XobjectClone (target, flag);

    auto* control = dynamic_cast<XControlBaseComponent*> (target);
    if (control == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlBaseComponent::XobjectClone: Invalid object type!");
        return;
    }

    control->periodicBroadcast = periodicBroadcast;
    // Has to be copied before the addresses: xobtainDSPParameterCache, called on the target below,
    // chooses its branch by the target's own controlType and maps with the target's own UI range.
    control->controlType = controlType;
    control->onlineControlDisabled = onlineControlDisabled;
    control->showUnit = showUnit;
    control->uiRawMax = uiRawMax;
    control->uiRawMin = uiRawMin;
    control->uiRawStep = uiRawStep;
    control->uiRawTargetValue = uiRawTargetValue;
    control->controlDescription = controlDescription;
    control->dspRawValue = dspRawValue;
    control->nonControllable = nonControllable;
    control->offlineLocked = offlineLocked;
    control->writeUnchanged = writeUnchanged;
    control->networkDelay = networkDelay;
    control->toAllDevices = toAllDevices;
    control->allDeviceIDs = allDeviceIDs;
    control->allDSPTypes = allDSPTypes;
    control->useAux = useAux;
    control->alwaysOnline = alwaysOnline;
    control->toolTips = toolTips;

    // The target's former addresses are deleted first, so that its list ends up with the copies
    // alone and its typed caches do not point at old objects.
    control->xdeleteAllDSPParameters();

    // Marks the first non-null address, the one that sets up the target's cache. When a definition
    // is found, that step also replaces the dspRawValue copied above with the definition's
    // default.
    bool first = true;
    for (auto* address : parameterList)
    {
        if (address == nullptr)
            continue;

        // The class of the copy follows the class of the address and not controlType, so the data
        // copied next lands in an object of the same kind.
        auto* copy = xcreateDSPParameterLike (*address);
        if (copy == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XControlBaseComponent::XobjectClone: Invalid Control Type");
            return;
        }

        copy->XcopyFromIDObject (address);
        copy->XregenerateProxyKey();
        control->xappendDSPParameter (copy, copy->XregenerateParamKey());
        if (first)
            control->xobtainDSPParameterCache (copy);
        first = false;
    }

    for (int slot = 0; slot < C_graphSlotCount; ++slot)
    {
        // The slot is emptied even when the source has no binding there, so a binding the target
        // held before does not survive the clone.
        control->graphSlots[(size_t) slot].reset();
        if (auto* binding = graphSlots[(size_t) slot].get())
        {
            auto copy = std::make_unique<XControlGraphID>();
            copy->XcopyFromIDObject (binding);
            control->graphSlots[(size_t) slot] = std::move (copy);
        }
    }
}

void XControlBaseComponent::XcloneDynamicDisplayNames (XBaseObject* target)
{
    XDragableComponent::XcloneDynamicDisplayNames (target);

    auto* control = dynamic_cast<XControlBaseComponent*> (target);
    if (control == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!");
        return;
    }

    control->uiRawMax = uiRawMax;
    control->uiRawMin = uiRawMin;
    control->uiRawStep = uiRawStep;
}

// Puts the range back to its unset markers, so that for 3rd-party and generic controls the next
// synchronize call fills it from the address again. The target value is reset along with it.
void XControlBaseComponent::XclearDynamicDisplayNames()
{
    XDragableComponent::XclearDynamicDisplayNames();
    uiRawMax = C_unsetUIRawMax;
    uiRawMin = C_unsetUIRawMin;
    uiRawStep = C_unsetUIRawStep;
    uiRawTargetValue = C_unsetUIRawTarget;
}

//==============================================================================
bool XControlBaseComponent::Xis3rdPartyControl() const     { return controlType == C_controlType3rdParty; }
bool XControlBaseComponent::XisGenericControl() const      { return controlType == C_controlTypeGeneric; }
bool XControlBaseComponent::XisLuaDriverControl() const    { return controlType == C_controlTypeLuaDriver; }

// Only the first address is asked. Lua-driver controls use the generic address class too, but they
// answer false here because the type is tested before the cast. An empty list gives a null first
// address, and so false as well.
bool XControlBaseComponent::Xsupport3rdPartyPeriodicRead() const
{
    auto* first = parameterList[0];
    if (controlType == C_controlType3rdParty)
        if (auto* address = dynamic_cast<XDSP3rdPartyParameterID*> (first))
            return address->periodicRead;

    if (controlType == C_controlTypeGeneric)
        if (auto* address = dynamic_cast<XDSPGenericParameterID*> (first))
            return address->XisPeriodicRead();

    return false;
}

// Needs a resolved definition as well as the right type: before xobtainDSPParameterCache has found
// one the answer is false. Bellaforte controls also have a definition, yet they are left out by
// the type test.
bool XControlBaseComponent::XisSupportPresetSetting() const
{
    return controlType == C_controlTypeOwnProcessor && parameterDefinition != nullptr
        && parameterDefinition->XsupportPresetSetting();
}

bool XControlBaseComponent::XisBinaryData() const
{
    return controlType == C_controlTypeOwnProcessor && parameterDefinition != nullptr
        && parameterDefinition->XgetDefaultValueType() == KorvelValueDataTypeBinary;
}

bool XControlBaseComponent::XcheckMiniControlType (KorvelDSPParameterMiniControlType type) const
{
    if (controlType != C_controlTypeOwnProcessor)
        return false;

    // The definition is held by its base class, and only XDSPParameterDefinition has a mini
    // control type. A missing definition or one of another class casts to null and counts as no
    // match.
    auto* definition = dynamic_cast<XDSPParameterDefinition*> (parameterDefinition);
    return definition != nullptr && definition->XgetMiniControlType() == type;
}

// Answers true whenever there is nothing to compare: no other control, an empty list on either
// side, or a null first address. A caller must not read true as proof that both controls have an
// address.
bool XControlBaseComponent::XcheckSimilarParameterID (XControlBaseComponent* other)
{
    if (other == nullptr || parameterList.isEmpty() || other->parameterList.isEmpty())
        return true;

    auto* mine = parameterList[0];
    auto* theirs = other->parameterList[0];
    if (mine == nullptr || theirs == nullptr)
        return true;

    return mine->XisSimilarModuleParamType (theirs);
}

//==============================================================================
int XControlBaseComponent::XgetUIRawMaxValue() const
{
    // The control's own setting is handed to the definition, which returns the limit to use.
    // Without a definition the setting comes back unchanged, so callers can receive the unset
    // marker. The minimum and the step work the same way.
    return parameterDefinition != nullptr ? parameterDefinition->XgetMaxRawValue (uiRawMax) : uiRawMax;
}

int XControlBaseComponent::XgetUIRawMinValue() const
{
    return parameterDefinition != nullptr ? parameterDefinition->XgetMinRawValue (uiRawMin) : uiRawMin;
}

int XControlBaseComponent::XgetUIRawStep() const
{
    return parameterDefinition != nullptr ? parameterDefinition->XgetStepRawValue (uiRawStep) : uiRawStep;
}

String XControlBaseComponent::XgetUIUnitString() const
{
    return parameterDefinition != nullptr ? parameterDefinition->XgetUnitString() : String();
}

//==============================================================================
XDSPParameterID* XControlBaseComponent::XgetFirstControlParamID()
{
    // Null when the control has no address, because the index operator of OwnedArray checks its
    // range. The other getters depend on this when they read element 0 without testing the size.
    return parameterList[0];
}

String XControlBaseComponent::XgetDSPParameterModDefName()
{
    auto* first = parameterList[0];
    return first != nullptr ? first->XgetModuleDefinitionName() : String();
}

unsigned char XControlBaseComponent::XgetDSPParameterChannelID()
{
    auto* first = parameterList[0];
    // A result of 0 is ambiguous: it is also the ID of the first channel, which the description
    // text shows as "Ch: 1".
    return first != nullptr ? first->XgetDSPChannelID() : (unsigned char) 0;
}

bool XControlBaseComponent::XIsUseAux()
{
    return useAux;
}

int XControlBaseComponent::XgetNumberOfDSPParameters()
{
    return parameterList.size();
}

// Starts from the unknown label and replaces it only when the address has the class that the
// control type calls for. A mismatch, an empty list or a missing project therefore still gives a
// text to show.
String XControlBaseComponent::XgetFirstControlParamDescriptionName()
{
    String text = XLabelText::XgetLabel (C_unknownLabel);
    auto* first = parameterList[0];
    if (first == nullptr)
        return text;

    // Handled before the project is looked up, since a 3rd-party address describes itself and
    // needs no device or module name.
    if (controlType == C_controlType3rdParty)
    {
        if (dynamic_cast<XDSP3rdPartyParameterID*> (first) != nullptr)
            text = first->XgetParameterDescriptionName();
        return text;
    }

    // The other kinds name their device and module through the project, which a control on
    // the controller's own pages never lies in.
    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());
    if (project == nullptr)
        return text;

    const auto device = first->XgetDeviceProjectPermID();
    const auto module = first->XgetModulePermID();
    const auto parameter = first->XgetDSPParamID();

    if (controlType == C_controlTypeGeneric || controlType == C_controlTypeLuaDriver)
    {
        // Device 0 means that no device is assigned, so the unknown label takes the place of the
        // device name and the parameter's description still follows on the second line.
        if (dynamic_cast<XDSPGenericParameterID*> (first) != nullptr)
            text = (device != 0 ? project->XgetChildComponentName (device) : XLabelText::XgetLabel (C_unknownLabel))
                 + "\n" + first->XgetParameterDescriptionName();
    }
    else if (controlType == C_controlTypeOwnProcessor)
    {
        // Channel and aux IDs count from 0 and are shown from 1: channel 0 with aux 1 reads "Ch: 1
        // Aux: 2". The cast to int makes String print a number and not a character.
        if (dynamic_cast<XDSPKorvelParameterID*> (first) != nullptr)
            text = project->XgetChildComponentName (device) + "\n" + project->XgetProjectDeviceModuleName (device, module)
                 + "\nCh: " + String ((int) first->XgetDSPChannelID() + 1) + " Aux: " + String ((int) first->XgetDSPAuxID() + 1)
                 + " - " + project->XgetProjectDeviceModuleParamName (device, module, parameter);
    }
    else if (controlType == C_controlTypeBellaforte)
    {
        if (dynamic_cast<XDSPBellaforteParameterID*> (first) != nullptr)
            text = project->XgetChildComponentName (device) + "\n" + project->XgetProjectDeviceModuleName (device, module)
                 + " - " + project->XgetProjectDeviceModuleParamName (device, module, parameter);
    }
    return text;
}

//==============================================================================
void XControlBaseComponent::xappendDSPParameter (XDSPParameterID* address, int key)
{
    // From here on the list owns the address. The key set keeps a key once, even when several
    // addresses in the list produce the same one.
    parameterList.add (address);
    if (! parameterKeySet.contains (key))
        parameterKeySet.set (key, key);
}

// Makes an empty object of the same class, which the caller must fill and takes over. Null means a
// class that is not listed here.
XDSPParameterID* XControlBaseComponent::xcreateDSPParameterLike (const XDSPParameterID& address)
{
    if (dynamic_cast<const XDSPKorvelParameterID*> (&address) != nullptr)     return new XDSPKorvelParameterID();
    if (dynamic_cast<const XDSP3rdPartyParameterID*> (&address) != nullptr)   return new XDSP3rdPartyParameterID();
    if (dynamic_cast<const XDSPGenericParameterID*> (&address) != nullptr)    return new XDSPGenericParameterID();
    if (dynamic_cast<const XDSPBellaforteParameterID*> (&address) != nullptr) return new XDSPBellaforteParameterID();
    return nullptr;
}

// Chooses by control type where xcreateDSPParameterLike goes by the address's class. Generic and
// Lua-driver controls share one address class, so both cases make the same object.
XDSPParameterID* XControlBaseComponent::xcreateDSPParameterOfType (int type)
{
    switch (type)
    {
        case C_controlTypeOwnProcessor:  return new XDSPKorvelParameterID();
        case C_controlType3rdParty:      return new XDSP3rdPartyParameterID();
        case C_controlTypeGeneric:
        case C_controlTypeLuaDriver:     return new XDSPGenericParameterID();
        case C_controlTypeBellaforte:    return new XDSPBellaforteParameterID();
        default:                         return nullptr;
    }
}

// Clears the pointers without deleting anything. With an address it touches only a cache that
// names it; with null it clears both.
void XControlBaseComponent::xforgetCachedAddress (const XDSPParameterID* address) noexcept
{
    if (address == nullptr || address == thirdPartyParameter)
        thirdPartyParameter = nullptr;
    if (address == nullptr || address == genericParameter)
        genericParameter = nullptr;
}

// Takes ownership only when it returns true; after false the address is still the caller's to
// delete. 3rd-party, generic and Lua-driver controls are refused, since they get their address
// from the XcreateInitial methods.
bool XControlBaseComponent::XaddDSPParameter (XDSPParameterID* address)
{
    if (address == nullptr
        || (controlType != C_controlTypeOwnProcessor && controlType != C_controlTypeBellaforte))
        return false;

    const int key = address->XregenerateParamKey();
    xappendDSPParameter (address, key);
    // Resolves the first address again, even when the new one is second or later. For a control
    // with a definition this sets the shown value back to the definition's default.
    XupdateDSPParameterCache();
    XpropagateParentModifiedState (true);
    return true;
}

bool XControlBaseComponent::XremoveDSPParameter (XDSPParameterID* address)
{
    // An address the list does not hold stays the caller's.
    if (address == nullptr || controlType == C_controlType3rdParty || ! parameterList.contains (address))
        return false;

    // Read before the removal, after which element 0 is already the next address. The key is
    // likewise taken while the object still exists.
    const bool wasFirst = parameterList[0] == address;
    const int key = address->XregenerateParamKey();

    // The list may hold the same address more than once; it is deleted once.
    for (int i = parameterList.size(); --i >= 0;)
        if (parameterList[i] == address)
            parameterList.remove (i, false);
    parameterKeySet.remove (key);
    xforgetCachedAddress (address);
    delete address;

    // A cache that named the deleted address follows the new first one.
    if (wasFirst && parameterList[0] != nullptr)
        xobtainDSPParameterCache (parameterList[0]);

    XpropagateParentModifiedState (true);
    return true;
}

void XControlBaseComponent::XupdateDSPParameterCache()
{
    if (parameterList.isEmpty())
    {
        XLogger::Xlog (XLogLevelError, "XControlBaseComponent::XupdateDSPParameterCache: Parameter ID not found");
        return;
    }

    xobtainDSPParameterCache (parameterList[0]);
}

// Empties the addresses and the settings for all devices but leaves controlType alone, so the
// control keeps its kind. It counts as a modification and returns true even if the list was
// already empty.
bool XControlBaseComponent::XclearAllDSPControlParameters()
{
    xremoveToAllDeviceDSPParameterList();
    toAllDevices = false;
    allDeviceIDs.clear();
    allDSPTypes.clear();
    XpropagateParentModifiedState (true);
    return true;
}

// Leaves toAllDevices and the device lists untouched, because xexpandToAllDeviceDSPParameterList
// calls this and then reads those lists to build the new addresses.
void XControlBaseComponent::xremoveToAllDeviceDSPParameterList()
{
    xdetachAllDSPProxy();
    xdetachOfflineDSPModule();
    xforgetLastOfflineModule();
    xdeleteAllDSPParameters();
}

bool XControlBaseComponent::XmergeDSPParameters (XControlBaseComponent* other)
{
    if (controlType == C_controlType3rdParty || other == nullptr)
        return false;

    // Fixed before anything is appended, so candidates are compared only with the addresses held
    // before the merge. With 2 held and 3 offered, one of them known, the list ends with 4.
    const int count = parameterList.size();
    bool added = false;

    // A copy of the other list: merging a control into itself must not walk what it appends.
    Array<XDSPParameterID*> candidates;
    for (auto* address : other->parameterList)
        candidates.add (address);

    for (auto* address : candidates)
    {
        if (address == nullptr)
            continue;

        bool known = false;
        for (int i = 0; i < count && ! known; ++i)
            known = parameterList[i] != nullptr && parameterList[i]->XisTheSame (address);
        if (known)
            continue;

        // Reaching the limit stops the merge but keeps what was added so far, and the cache update
        // and the result below still apply to it.
        if (parameterList.size() >= C_maxNumberOfDSPParameters)
        {
            XLogger::Xlog (XLogLevelError, "XControlBaseComponent::XmergeDSPParameters: Too many parameters, the rest is left out");
            break;
        }

        int type = controlType;
        // A control that was empty takes its type from the incoming address. Generic and
        // Lua-driver addresses have the same class, so the protocol ID range tells them apart; an
        // ID in neither range leaves the type as it was.
        if (count == 0)
        {
            if (dynamic_cast<XDSPKorvelParameterID*> (address) != nullptr)
                type = C_controlTypeOwnProcessor;
            else if (dynamic_cast<XDSPBellaforteParameterID*> (address) != nullptr)
                type = C_controlTypeBellaforte;
            else if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (address))
            {
                const auto id = generic->XgetProtocolID();
                if (id >= C_genericProtocolIDFirst && id <= C_genericProtocolIDLast)
                    type = C_controlTypeGeneric;
                else if (id >= C_luaDriverIDFirst && id <= C_luaDriverIDLast)
                    type = C_controlTypeLuaDriver;
            }
            else
                continue;   // 3rd-party addresses are never merged

            controlType = type;
        }

        auto* copy = xcreateDSPParameterOfType (type);
        if (copy == nullptr)
            continue;

        copy->XcopyFromIDObject (address);
        xappendDSPParameter (copy, copy->XregenerateParamKey());
        added = true;
    }

    if (! parameterList.isEmpty())
        XupdateDSPParameterCache();
    // The modified state is passed up even if each address was already known; only the return
    // value tells whether something was added.
    XpropagateParentModifiedState (true);
    return added;
}

//==============================================================================
void XControlBaseComponent::XcreateInitial3rdPartyControlParameter()
{
    // Set before the cache call, which switches on it: with this type the new address becomes
    // thirdPartyParameter. The generic and Lua-driver versions below do the same and fill
    // genericParameter.
    controlType = C_controlType3rdParty;
    auto* address = new XDSP3rdPartyParameterID();
    address->XregenerateProxyKey();
    xappendDSPParameter (address, address->XgenerateParamKey());
    xobtainDSPParameterCache (address);
}

void XControlBaseComponent::XcreateInitialGenericControlParameter()
{
    controlType = C_controlTypeGeneric;
    auto* address = new XDSPGenericParameterID();
    address->XregenerateProxyKey();
    xappendDSPParameter (address, address->XgenerateParamKey());
    xobtainDSPParameterCache (address);
}

void XControlBaseComponent::XcreateInitialLuaDriverControlParameter()
{
    controlType = C_controlTypeLuaDriver;
    auto* address = new XDSPGenericParameterID();
    // A Lua driver's control starts with the one key attribute "Default".
    address->XclearData();
    address->XaddKeyAttr (String ("Default"));
    address->XregenerateProxyKey();
    xappendDSPParameter (address, address->XgenerateParamKey());
    xobtainDSPParameterCache (address);
    xupdateLuaControlParameterMaxMinFromUI();
}

void XControlBaseComponent::Xsynchronize3rdPartyParamToControlConfig()
{
    if (controlType == C_controlType3rdParty)
        xtakeUnsetRangeFrom (dynamic_cast<XDSP3rdPartyParameterID*> (parameterList[0]));
}

void XControlBaseComponent::XsynchronizeGenericParamToControlConfig()
{
    if (controlType == C_controlTypeGeneric)
        xtakeUnsetRangeFrom (dynamic_cast<XDSPGenericParameterID*> (parameterList[0]));
}

// Fills only the bounds that still hold their unset marker, so a range set on the control wins.
// With a maximum of 100 set, the minimum unset and an address minimum of -50, the range becomes
// -50 to 100. An unset step becomes 1. When all three are set, nothing is marked as modified.
template <typename Address>
void XControlBaseComponent::xtakeUnsetRangeFrom (const Address* address)
{
    if (address == nullptr)
        return;

    bool changed = false;
    if (uiRawMax == C_unsetUIRawMax)   { uiRawMax = address->XgetDSPMax(); changed = true; }
    if (uiRawMin == C_unsetUIRawMin)   { uiRawMin = address->XgetDSPMin(); changed = true; }
    if (uiRawStep == C_unsetUIRawStep) { uiRawStep = 1; changed = true; }
    if (changed)
        XpropagateParentModifiedState (true);
}

//==============================================================================
void XControlBaseComponent::xsetParameterDefinition (XObjectDefinition* moduleDefinition, XParameterDefinition* definition)
{
    // A stale text is the old definition's: written while that definition is still held.
    if (definition != parameterDefinition)
        xwriteStaleDisplayString();
    // The two are replaced together: parameterDefinition is a plain pointer obtained from the
    // module kept in the holder, so changing one without the other would leave it without its
    // owner.
    moduleDefinitionHolder = moduleDefinition;
    parameterDefinition = definition;
}

// Sets the numbers at once but only notes that the text is due, so a run of values 10, 11, 12
// formats just the last if nobody reads the text in between. parameterDefinition must not be null,
// as it is used without a test.
KORVEL_HOT_PATH void XControlBaseComponent::xsetValuesFromDefinition (int raw)
{
    uiRawValue = raw;
    uiValue = parameterDefinition->XconvertDSPtoDoubleDisplayValue (raw);
    uiValueWithCorrectDecimal = parameterDefinition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (raw);
    displayStringStale = true;
    // The unit flag and raw value are stored with the mark, so the late text matches the moment
    // the value was set, even if showUnit changes before it is written.
    staleDisplayUnit = showUnit;
    staleDisplayRaw = raw;
}

KORVEL_HOT_PATH void XControlBaseComponent::xwriteStaleDisplayString()
{
    if (! displayStringStale)
        return;
    // Cleared first, so each pending text is written at most once. Without a definition the
    // pending text is dropped and displayString stays as it is.
    displayStringStale = false;
    if (parameterDefinition != nullptr)
        parameterDefinition->XwriteDisplayString (staleDisplayRaw, staleDisplayUnit, displayString);
}

// Null is not a failure in itself: 3rd-party, generic and Lua-driver controls have no library
// definition and return null even when their typed cache was set. Only the definition-based types
// return a pointer on success.
XParameterDefinition* XControlBaseComponent::xobtainDSPParameterCache (XDSPParameterID* address)
{
    if (address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlBaseComponent->xobtainDSPParameterCache: Error obtaining parameter definition");
        xsetParameterDefinition (nullptr, nullptr);
        return nullptr;
    }

    // The UI range of an address-based control, as its conversions take it.
    auto fromAddress = [this] (auto* mapped)
    {
        if (mapped == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XControlBaseComponent->xobtainDSPParameterCache: Error obtaining 3rd party parameter cache");
            return;
        }
        // An empty UI range maps nothing: the DSP raw value stays.
        if (uiRawMax != uiRawMin)
            dspRawValue = mapped->XconvertUIRawToDSPRaw (uiRawMax, uiRawMin, uiRawValue);
        // This path works from the current UI value towards the DSP value, while the definition
        // path at the end starts from the DSP default. Both doubles are equal here, since the
        // address gives only one conversion.
        uiValue = uiValueWithCorrectDecimal = mapped->XconvertUIRawToUIDouble (uiRawValue);
        xsetDisplayStringFromAddress (*mapped, uiRawValue);
    };

    switch (controlType)
    {
        case C_controlType3rdParty:
            thirdPartyParameter = dynamic_cast<XDSP3rdPartyParameterID*> (address);
            fromAddress (thirdPartyParameter);
            return nullptr;

        case C_controlTypeGeneric:
        case C_controlTypeLuaDriver:
            genericParameter = dynamic_cast<XDSPGenericParameterID*> (address);
            fromAddress (genericParameter);
            return nullptr;

        case C_controlTypeBellaforte:
        {
            // Kept in a local variable so that the pointer taken from it stays valid until
            // xsetParameterDefinition has put the module in the holder. The same holds for the
            // branch below.
            auto moduleDefinition = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (address->XgetModuleDefinitionName());
            auto* awModule = dynamic_cast<XAWDSPModuleDefinition*> (moduleDefinition.get());
            auto* bellaforte = dynamic_cast<XDSPBellaforteParameterID*> (address);
            if (awModule != nullptr && bellaforte != nullptr)
                xsetParameterDefinition (awModule, awModule->XgetParameterDefinition (bellaforte->XgetAWHandle()));

            if (awModule == nullptr || bellaforte == nullptr || parameterDefinition == nullptr)
            {
                XLogger::Xlog (XLogLevelError, "XControlBaseComponent->xobtainDSPParameterCache: Error obtaining Bellaforte parameter cache");
                return nullptr;
            }
            break;
        }

        default:
        {
            periodicBroadcast = address->XisPeriodicBroadcastFromNetwork();
            auto moduleDefinition = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (address->XgetModuleDefinitionName());
            auto* dspModule = dynamic_cast<XDSPModuleDefinition*> (moduleDefinition.get());
            // Unlike the other branches this one returns without a log entry when the module or
            // the parameter is not in the library.
            if (dspModule == nullptr)
                return nullptr;

            xsetParameterDefinition (dspModule, dspModule->XgetParameterDefinition (address->XgetDSPParamID()));
            if (parameterDefinition == nullptr)
                return nullptr;
            break;
        }
    }

    // Reached only with a definition set, which xsetValuesFromDefinition requires. The previous
    // raw value is given up for the default.
    dspRawValue = parameterDefinition->XgetDefaultRawValue();
    xsetValuesFromDefinition ((int) dspRawValue);
    return parameterDefinition;
}

//==============================================================================
void XControlBaseComponent::xexpandToAllDeviceDSPParameterList (XDSPParameterID* address)
{
    if (! toAllDevices || address == nullptr || allDeviceIDs.isEmpty())
        return;

    // A copy by value, because the address passed in may belong to the list that is emptied next,
    // and reading it after that would use a deleted object.
    XDSPKorvelParameterID templateAddress;
    templateAddress.XcopyFromIDObject (address);

    xremoveToAllDeviceDSPParameterList();

    // One address per device that both lists name, and no more than a control holds.
    const int count = jmin (allDeviceIDs.size(), allDSPTypes.size(), C_maxNumberOfDSPParameters);
    if (count < allDeviceIDs.size())
        XLogger::Xlog (XLogLevelError, "XControlBaseComponent->xexpandToAllDeviceDSPParameterList: Devices without a DSP type or past "
                                           + String (C_maxNumberOfDSPParameters) + " are left out: " + String (allDeviceIDs.size() - count));

    // The two lists are read in parallel: entry i of both describes one device. With 5 IDs and 3
    // DSP types, 3 addresses are made, if the limit allows that many, and the log reports 2 left
    // out.
    for (int i = 0; i < count; ++i)
    {
        auto* copy = new XDSPKorvelParameterID();
        copy->XcopyFromIDObject (&templateAddress);
        copy->XsetDevicePhysicalID ((unsigned long long) allDeviceIDs[i]);
        const auto dspType = allDSPTypes[i];
        copy->XsetDSPDeviceType (dspType);

        // Only the two preset module names depend on the DSP type. Other module names go to each
        // device unchanged.
        const auto name = copy->XgetModuleDefinitionName();
        if (dspType == KorvelDSPTypeTaldor && name == C_cabrelonPresetModuleDefName)
            copy->XsetModuleDefinitionName (C_taldorPresetModuleDefName);
        else if (dspType == KorvelDSPTypeCabrelon && name == C_taldorPresetModuleDefName)
            copy->XsetModuleDefinitionName (C_cabrelonPresetModuleDefName);

        // The keys are made last, when the device ID, DSP type and module name have their final
        // values.
        copy->XregenerateProxyKey();
        xappendDSPParameter (copy, copy->XgenerateParamKey());
    }
}
