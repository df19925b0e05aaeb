#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponentEditingAttributes.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"
#include <atomic>
#include "KorvelUtility/XUtility.h"

const String XCompilableComponent::C_dspTypeTag (" DSP_TYPE=\"");
XModuleParamCopyBuffer XCompilableComponent::C_globalModuleParamCopyBuffer;

namespace
{
    const String C_moduleEditingAttributesTag ("EDIT_ATTR");
    const String C_walkLogPrefix ("XCompilableComponent::xreGenerateCurrentValueList: ");

    // The object IDs of the editing-attributes classes (component, container, DSP module).
    constexpr KorvelObjectID C_firstModuleEditingAttributesID = 231000;
    constexpr KorvelObjectID C_lastModuleEditingAttributesID = 231002;

    // Whether a parameter of the policy gets a value in pass `channel` (0 to R, R being the
    // module-wide pass) at aux `aux`, and with which channel byte.
    bool xpolicyTakesValue (int policy, int channel, int channels, int aux, uint8& channelByte)
    {
        const bool modulePass = channel == channels;
        switch (policy)
        {
            case 1:  channelByte = XCompilableComponent::C_moduleChannel; return modulePass && aux == 0;
            case 2:  channelByte = (uint8) channel; return ! modulePass && aux == 0;
            case 3:  channelByte = XCompilableComponent::C_moduleChannel; return modulePass;
            case 4:  channelByte = 0; return modulePass;
            case 5:  channelByte = (uint8) channel; return ! modulePass;
            default: return false;
        }
    }
}

//==============================================================================
XCompilableComponent::XCompilableComponent() = default;

XCompilableComponent::~XCompilableComponent() = default;

XDSPModuleDefinition* XCompilableComponent::xgetDSPModuleDefinition() const
{
    auto* definition = XgetObjectDefinitionCache();
    return definition != nullptr ? definition->XasDSPModuleDefinition() : nullptr;
}

void XCompilableComponent::XobjectInitialize()
{
    editingAttributes.reset();
    auxCount = 0;
    dspType = KorvelDSPTypeCabrelon;
    layoutChannels = layoutAuxes = layoutParameters = -1;
    currentValues.reset();
    for (auto& preset : presets)
        preset.reset();
    presetEnd = 0;

    XModuleConnectivityComponent::XobjectInitialize();
}

//==============================================================================
// Added virtual operations.
bool XCompilableComponent::XisSource()                      { return false; }
bool XCompilableComponent::XisOutput()                      { return false; }
bool XCompilableComponent::XisFeedback()                    { return XisSource() && XisOutput(); }
String XCompilableComponent::XgetModuleDefinitionName()     { return {}; }
unsigned int XCompilableComponent::XgetCoreNumber()         { return 0; }
KorvelDSPType XCompilableComponent::XgetDSPDeviceType()     { return dspType; }
XComponentEditingAttributes* XCompilableComponent::XcreateEditingAttributes()    { return nullptr; }

XComponentEditingAttributes* XCompilableComponent::xobtainEditingAttributes (KorvelObjectID id)
{
    if (editingAttributes == nullptr)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, this, nullptr));
        if (auto* attributes = dynamic_cast<XComponentEditingAttributes*> (object.get()))
        {
            object.release();
            editingAttributes.reset (attributes);
        }
    }
    return editingAttributes.get();
}

void XCompilableComponent::XsetDSPDeviceType (KorvelDSPType type)
{
    dspType = type;
}

//==============================================================================
// Layout of the current-value set.
int XCompilableComponent::xgetLayoutChannelCount() const
{
    // Channel byte 255 names the whole module, so at most 255 channels get values of their own.
    return jlimit (1, C_maxChannelCount, XgetNumberOfInGroup());
}

int XCompilableComponent::xgetLayoutAuxCount() const
{
    const int count = XgetNumberOfOutGroup() > 0 ? XgetNumberOfOutGroup() : auxCount;
    // Aux indexes are one byte of the key.
    return jlimit (1, C_maxAuxCount + 1, count);
}

void XCompilableComponent::xrecordLayout()
{
    layoutChannels = xgetLayoutChannelCount();
    layoutAuxes = xgetLayoutAuxCount();
    auto* definition = xgetDSPModuleDefinition();
    layoutParameters = definition != nullptr ? definition->XgetParameterIDList().size() : -1;
}

bool XCompilableComponent::xsetAuxCount (int count)
{
    if (count < 0 || count > C_maxAuxCount)
    {
        XLogger::Xlog (XLogLevelError, "XCompilableComponent::xsetAuxCount: Invalid aux count:" + String (count));
        return false;
    }

    auxCount = count;
    xreGenerateCurrentValueList (false, false, 0);
    return true;
}

void XCompilableComponent::xreGenerateCurrentValueList (bool reset, bool fromDevice, uint64 deviceID)
{
    auto* definition = xgetDSPModuleDefinition();
    if (definition == nullptr)
    {
        XLogger::Xlog (XLogLevelError, C_walkLogPrefix + "Module definition not found");
        return;
    }

    const auto& parameterIDs = definition->XgetParameterIDList();
    const int channels = xgetLayoutChannelCount();
    const int auxes = xgetLayoutAuxCount();
    const int parameterCount = parameterIDs.size();
    const bool readDevice = ! reset && fromDevice && deviceID != 0;

    XDSPKorvelParameterID address;
    address.XsetModuleDefinitionName (XgetModuleDefinitionName());
    address.XsetDSPDeviceType (XgetDSPDeviceType());

    const bool rebuild = currentValues == nullptr || channels != layoutChannels || auxes != layoutAuxes
                      || parameterCount != layoutParameters;
    std::unique_ptr<XModulePreset> fresh;
    if (rebuild)
    {
        fresh = xcreatePresetObject();
        if (fresh == nullptr)
        {
            XLogger::Xlog (XLogLevelError, C_walkLogPrefix + "Error creating current value set");
            return;
        }
        fresh->XsetPresetID (C_currentValueSetID);
    }

    for (int channel = 0; channel <= channels; ++channel)
        for (int aux = 0; aux < auxes; ++aux)
            for (auto parameterID : parameterIDs)
            {
                auto* parameter = definition->XgetParameterDefinition (parameterID);
                if (parameter == nullptr)
                {
                    XLogger::Xlog (XLogLevelError, C_walkLogPrefix + "Not able to locate parameter Definition for ID:" + String (parameterID));
                    continue;
                }
                if (! parameter->XisCurrentValueParameter())
                    continue;

                uint8 channelByte = 0;
                if (! xpolicyTakesValue (parameter->XgetDuplicationPolicy(), channel, channels, aux, channelByte))
                    continue;

                const uint8 moduleType = parameter->XgetModType();
                const uint8 auxByte = (uint8) aux;
                var value = parameter->XgetDefaultRawValue();
                bool fromProxy = false;

                if (readDevice)
                {
                    address.XsetTaldorProcessorType (XdetermineTaldorProcessType (parameter->XgetDefaultValueType()));
                    address.XsetDevicePhysicalID (deviceID);
                    address.XsetModulePermID (XgetComponentID());
                    address.XsetDSPModType (moduleType);
                    address.XsetDSPChannelID (channelByte);
                    address.XsetDSPAuxID (auxByte);
                    address.XsetDSPParamID (parameterID);
                    address.XregenerateProxyKey();

                    const auto dspValues = XDSPProxyManager::XgetInstance();

                    if (auto* proxy = dspValues != nullptr ? dspValues->XgetExistingDSPProxyObject ((long long) deviceID, &address) : nullptr)
                    {
                        value = proxy->XgetProxyDSPValue();
                        fromProxy = true;
                    }
                }

                const auto where = [&]
                {
                    return XgetComponentName() + "(" + definition->XgetDefinitionName() + ")" + " Channel:" + String (channelByte)
                         + " Parameter ID:" + String (parameterID);
                };

                if (rebuild)
                {
                    std::unique_ptr<XModuleValue> moved (currentValues != nullptr
                                                             ? currentValues->XdetachValue (moduleType, channelByte, auxByte, parameterID)
                                                             : nullptr);
                    if (moved != nullptr)
                    {
                        // A device's live value replaces the stored one; without a proxy the
                        // stored value stays.
                        if (reset || fromProxy)
                            moved->XsetValue (value);
                        if (fresh->XaddValue (moved.get()))
                            moved.release();
                    }
                    else if (! fresh->XsetValue (moduleType, channelByte, auxByte, parameterID, value))
                    {
                        XLogger::Xlog (XLogLevelError, C_walkLogPrefix + "Error setting new parameter ID:" + String (parameterID));
                    }
                    continue;
                }

                if (! currentValues->XhasValueDefined (moduleType, channelByte, auxByte, parameterID)
                    && ! currentValues->XsetValue (moduleType, channelByte, auxByte, parameterID, value))
                {
                    XLogger::Xlog (XLogLevelError, C_walkLogPrefix + "Error creating current value :" + where());
                    continue;
                }

                if (reset && ! currentValues->XsetValue (moduleType, channelByte, auxByte, parameterID, value))
                    XLogger::Xlog (XLogLevelError, C_walkLogPrefix + "Error resetting current value :" + where());

                // Read-back from a device takes only the values a proxy has; the others keep
                // what the module holds.
                if (fromProxy && ! currentValues->XsetValue (moduleType, channelByte, auxByte, parameterID, value))
                    XLogger::Xlog (XLogLevelError, C_walkLogPrefix + "Error settinbg current value from proxy :" + where());
            }

    if (rebuild)
    {
        currentValues = std::move (fresh);
        layoutChannels = channels;
        layoutAuxes = auxes;
        layoutParameters = parameterCount;
        xreGeneratePresetValueList();
    }
}

void XCompilableComponent::xreGeneratePresetValueList()
{
    if (currentValues == nullptr)
        return;

    for (int id = 0; id < presetEnd; ++id)
        if (presets[id] != nullptr)
            presets[id]->XcleanupPresetValueSet (*currentValues);
}

//==============================================================================
// Current values.
bool XCompilableComponent::XgetCurrentValue (unsigned int key, var& value)
{
    return currentValues != nullptr && currentValues->XgetValue (key, value);
}

bool XCompilableComponent::XgetCurrentValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, var& value)
{
    return currentValues != nullptr && currentValues->XgetValue (moduleType, channel, aux, parameter, value);
}

bool XCompilableComponent::XsetCurrentValue (unsigned int key, var& value)
{
    if (currentValues == nullptr || ! currentValues->XsetValue (key, value))
        return false;

    xnotifyCurrentValueUpdated (key, false);
    XpropagateParentModifiedState (true);
    return true;
}

bool XCompilableComponent::XsetCurrentValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, var& value)
{
    return XsetCurrentValue (XModuleValue::XmakeParamKey (moduleType, channel, aux, parameter), value);
}

void XCompilableComponent::XaddValueChangedListener (XModuleComponentListener* listener)
{
    if (listener != nullptr)
        valueListeners.addIfNotAlreadyThere (listener);
}

void XCompilableComponent::XremoveValueChangedListener (XModuleComponentListener* listener)
{
    valueListeners.removeAllInstancesOf (listener);
}

void XCompilableComponent::xnotifyCurrentValueUpdated (unsigned int key, bool all)
{
    XUtility::XcallListenersOnCopy (valueListeners, [key, all] (auto& listener) { listener.XcurrentValueUpdatedHandler (key, all); });
}

bool XCompilableComponent::XsetCurrentValueFromPhysicalDevice (uint64 deviceID)
{
    xreGenerateCurrentValueList (false, true, deviceID);
    return true;
}

void XCompilableComponent::ximportPredefinedParameters()
{
    // Modules with predefined parameters take their values from the embedded resource named
    // after the definition; without one the defaults stay and the failure is only logged.
    auto* definition = xgetDSPModuleDefinition();
    if (definition == nullptr || ! definition->XisDefinedParam())
        return;

    String message;
    if (! XimportCurrentValueFromResource (definition->XgetDefinitionName() + "_Param_xml", message))
        XLogger::Xlog (XLogLevelError, "XCompilableComponent::ximportPredefinedParameters: Cannot import predefined parameters " + message);
}

void XCompilableComponent::XapplyDefaultValueToModule()
{
    xreGenerateCurrentValueList (true, false, 0);

    ximportPredefinedParameters();

    xnotifyCurrentValueUpdated (0, true);
    XpropagateParentModifiedState (true);
}

void XCompilableComponent::XresetNoPresetValueParamToModule (uint8 channel)
{
    auto* definition = xgetDSPModuleDefinition();
    if (definition == nullptr || currentValues == nullptr)
    {
        XLogger::Xlog (XLogLevelError, C_walkLogPrefix + "Module definition not found");
    }
    else
    {
        for (auto parameterID : definition->XgetParameterIDList())
        {
            auto* parameter = definition->XgetParameterDefinition (parameterID);
            if (parameter == nullptr)
            {
                XLogger::Xlog (XLogLevelError, C_walkLogPrefix + "Not able to locate parameter Definition for ID:" + String (parameterID));
                continue;
            }

            const int policy = parameter->XgetDuplicationPolicy();
            if (parameter->XsupportPresetSetting() || (policy != 2 && policy != 5))
                continue;

            if (! currentValues->XsetValue (parameter->XgetModType(), channel, 0, parameterID, parameter->XgetDefaultRawValue()))
                XLogger::Xlog (XLogLevelError, C_walkLogPrefix + "Error setting parameter ID:" + String (parameterID));
        }
    }

    xnotifyCurrentValueUpdated (0, true);
    XpropagateParentModifiedState (true);
}

bool XCompilableComponent::XsetCurrentValueToParamCopyBuffer()
{
    auto* definition = xgetDSPModuleDefinition();
    if (definition == nullptr || currentValues == nullptr)
        return false;

    C_globalModuleParamCopyBuffer.XcleanupPresetValues();
    C_globalModuleParamCopyBuffer.XsetBufferInfo (definition->XgetDefinitionName(), XgetNumberOfInGroup(), XgetNumberOfOutGroup(),
                                                 auxCount);
    C_globalModuleParamCopyBuffer.XcopyPreset (*currentValues);
    return true;
}

bool XCompilableComponent::XsameAsGlobalParamCopyBuffer()
{
    auto* definition = xgetDSPModuleDefinition();
    if (definition == nullptr)
        return false;

    String name;
    int inputs = 0, outputs = 0, auxes = 0;
    C_globalModuleParamCopyBuffer.XgetBufferInfo (name, inputs, outputs, auxes);
    return name == definition->XgetDefinitionName() && inputs == XgetNumberOfInGroup() && outputs == XgetNumberOfOutGroup()
        && auxes == auxCount;
}

int XCompilableComponent::XcheckNumberOfLimitedPowerDSPParameter()
{
    auto* definition = xgetDSPModuleDefinition();
    if (definition == nullptr || currentValues == nullptr)
        return 0;

    int count = 0;
    for (auto parameterID : definition->XgetParameterIDList())
        if (auto* parameter = dynamic_cast<XDSPParameterDefinition*> (definition->XgetParameterDefinition (parameterID)))
            if (parameter->XisLimitedOnParameter())
                count += currentValues->XcheckNumberOfParametersWithValue1 (parameterID);
    return count;
}

//==============================================================================
// Presets.
XModulePreset* XCompilableComponent::XgetPreset (uint16 id) const noexcept
{
    return id < C_presetCount ? presets[id].get() : nullptr;
}

std::unique_ptr<XModulePreset> XCompilableComponent::xcreatePresetObject()
{
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XModulePreset::C_objectID, this, nullptr));
    if (dynamic_cast<XModulePreset*> (object.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<XModulePreset> (static_cast<XModulePreset*> (object.release()));
}

XModulePreset* XCompilableComponent::xcreateEmptyPreset (uint16 id)
{
    if (id >= C_presetCount)
    {
        XLogger::Xlog (XLogLevelError, "XCompilableComponent::xcreateEmptyPreset: Invalid Preset ID:" + String (id));
        return nullptr;
    }

    presets[id].reset();
    auto* preset = xplacePreset (id, xcreatePresetObject());
    if (preset == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCompilableComponent::xcreateEmptyPreset: Error creating Preset ID:" + String (id));
        return nullptr;
    }
    preset->XsetPresetID (id);
    return preset;
}

XModulePreset* XCompilableComponent::xplacePreset (uint16 id, std::unique_ptr<XModulePreset> preset)
{
    jassert (id < C_presetCount);
    presets[id] = std::move (preset);
    if (presets[id] != nullptr)
        presetEnd = jmax (presetEnd, (int) id + 1);
    return presets[id].get();
}

XModulePreset* XCompilableComponent::xobtainPreset (uint16 id)
{
    if (auto* existing = XgetPreset (id))
        return existing;
    return xcreateEmptyPreset (id);
}

bool XCompilableComponent::XhasPresetDefined (uint16 id)
{
    return XgetPreset (id) != nullptr;
}

bool XCompilableComponent::XhasPresetDefined (uint16 id, unsigned int key)
{
    auto* preset = XgetPreset (id);
    return preset != nullptr && preset->XhasValueDefined (key);
}

bool XCompilableComponent::XhasPresetDefined (uint16 id, uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter)
{
    auto* preset = XgetPreset (id);
    return preset != nullptr && preset->XhasValueDefined (moduleType, channel, aux, parameter);
}

bool XCompilableComponent::XgetPresetValue (uint16 id, unsigned int key, var& value)
{
    auto* preset = XgetPreset (id);
    return preset != nullptr && preset->XgetValue (key, value);
}

bool XCompilableComponent::XgetPresetValue (uint16 id, uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, var& value)
{
    auto* preset = XgetPreset (id);
    return preset != nullptr && preset->XgetValue (moduleType, channel, aux, parameter, value);
}

bool XCompilableComponent::XsetCurrentValueToPreset (uint16 id)
{
    if (! XsupportPresetSetting())
        return true;

    if (currentValues == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCompilableComponent::XsetCurrentValueToPreset: Current value does not exists!");
        return false;
    }

    auto* preset = xobtainPreset (id);
    if (preset == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCompilableComponent::XsetCurrentValueToPreset: Error copying Preset ID:" + String (id));
        return false;
    }

    preset->XcopyPreset (*currentValues);
    return true;
}

bool XCompilableComponent::XsetCurrentValueToPreset (uint16 id, unsigned int key)
{
    var value;
    if (currentValues == nullptr || ! currentValues->XgetValue (key, value))
        return false;

    auto* preset = xobtainPreset (id);
    return preset != nullptr && preset->XsetValue (key, value);
}

bool XCompilableComponent::XsetCurrentValueToPreset (uint16 id, uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter)
{
    var value;
    if (currentValues == nullptr || ! currentValues->XgetValue (moduleType, channel, aux, parameter, value))
        return false;

    auto* preset = xobtainPreset (id);
    return preset != nullptr && preset->XsetValue (moduleType, channel, aux, parameter, value);
}

bool XCompilableComponent::XsetDataValueToPreset (uint16 id, uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, var& value)
{
    auto* preset = xobtainPreset (id);
    return preset != nullptr && preset->XsetValue (moduleType, channel, aux, parameter, value);
}

bool XCompilableComponent::XremovePresetValues (uint16 id)
{
    XclearPreset (id);
    return true;
}

bool XCompilableComponent::XremovePresetValues (uint16 id, unsigned int key)
{
    auto* preset = XgetPreset (id);
    if (preset == nullptr || ! preset->XhasValueDefined (key))
        return false;

    const bool removed = preset->XremoveValue (key);
    if (removed && preset->XisEmpty())
        XclearPreset (id);
    return removed;
}

bool XCompilableComponent::XremovePresetValues (uint16 id, uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter)
{
    return XremovePresetValues (id, XModuleValue::XmakeParamKey (moduleType, channel, aux, parameter));
}

bool XCompilableComponent::XcopyPreset (uint16 fromID, uint16 toID)
{
    auto* source = XgetPreset (fromID);
    if (fromID >= C_presetCount || toID >= C_presetCount || source == nullptr || source->XisEmpty())
    {
        if (toID >= C_presetCount)
            return false;
        XclearPreset (toID);
        return true;
    }

    if (fromID == toID)
        return true;

    auto* target = xobtainPreset (toID);
    if (target == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPModuleComponent::XcopyPreset: Error copying Preset to ID:" + String (toID));
        return false;
    }

    target->XcopyPreset (*source);
    return true;
}

void XCompilableComponent::XapplyPreset (uint16 id)
{
    auto* preset = XgetPreset (id);
    if (preset == nullptr || currentValues == nullptr)
        return;

    preset->XapplyPreset (*currentValues);
    xnotifyCurrentValueUpdated (0, true);
    XpropagateParentModifiedState (true);
}

void XCompilableComponent::XclearPreset (uint16 id)
{
    if (id < C_presetCount)
        presets[id].reset();
}

void XCompilableComponent::XfillModulePresetList (Array<XModuleValue*>& list, uint16 id, const String& deviceName)
{
    if (auto* preset = XgetPreset (id))
        preset->XfillPresetList (list, id, deviceName, XgetComponentName(), xgetDSPModuleDefinition());
}

//==============================================================================
// Definition look-ups.
String XCompilableComponent::XgetModuleParameterName (uint8 parameter)
{
    auto* definition = xgetDSPModuleDefinition();
    auto* parameterDefinition = definition != nullptr ? definition->XgetParameterDefinition (parameter) : nullptr;
    return parameterDefinition != nullptr ? parameterDefinition->XgetDefinitionName() : String();
}

void XCompilableComponent::XgetModuleParameterRange (uint8 parameter, double& maximum, double& minimum, int& maximumRaw,
                                                     int& minimumRaw, String& unit)
{
    maximum = minimum = 0.0;
    maximumRaw = minimumRaw = 0;
    unit.clear();

    auto* definition = xgetDSPModuleDefinition();
    auto* parameterDefinition = definition != nullptr
                                    ? dynamic_cast<XDSPParameterDefinition*> (definition->XgetParameterDefinition (parameter))
                                    : nullptr;
    if (parameterDefinition == nullptr)
        return;

    maximum = parameterDefinition->XgetMaxUIValue();
    minimum = parameterDefinition->XgetMinUIValue();
    maximumRaw = parameterDefinition->XgetMaxRawValue();
    minimumRaw = parameterDefinition->XgetMinRawValue();
    unit = parameterDefinition->XgetUnitString();
}

bool XCompilableComponent::XsupportPresetSetting()
{
    auto* definition = xgetDSPModuleDefinition();
    return definition != nullptr && definition->XsupportPresetSetting();
}

bool XCompilableComponent::XsupportExportConfig()
{
    auto* definition = xgetDSPModuleDefinition();
    return definition != nullptr && definition->XsupportExportConfig();
}

//==============================================================================
// XML.
bool XCompilableComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XModuleConnectivityComponent::XloadXMLAttribute (element))
        return false;

    dspType = static_cast<KorvelDSPType> (element->getIntAttribute ("DSP_TYPE", 0));
    return true;
}

bool XCompilableComponent::XupdateXMLAttribute (FileOutputStream* stream, bool, bool)
{
    XXMLPieces pieces;
    return xgatherCompilableAttributes (pieces, stream) && pieces.writeTo (stream);
}

bool XCompilableComponent::xgatherCompilableAttributes (XXMLPieces& pieces, FileOutputStream* stream)
{
    return xgatherModuleConnectivityAttributes (pieces, stream) && pieces.appendTaggedNumber (C_dspTypeTag, (int) dspType);
}

bool XCompilableComponent::xisEditingAttributesObjectID (KorvelObjectID id)
{
    return id >= C_firstModuleEditingAttributesID && id <= C_lastModuleEditingAttributesID;
}

bool XCompilableComponent::XloadXML (XmlElement* element)
{
    if (element == nullptr || ! XModuleConnectivityComponent::XloadXML (element))
        return false;

    bool currentValuesRead = false;
    for (auto* child : element->getChildWithTagNameIterator (XModulePreset::C_presetTag))
    {
        auto preset = xcreatePresetObject();
        if (preset == nullptr || ! preset->XloadXML (child))
        {
            XLogger::Xlog (XLogLevelError, "XCompilableComponent->XloadXML: Error loading Preset data!");
            return false;
        }

        const uint16 id = preset->XgetPresetID();
        if ((id == C_olderCurrentValueSetID && dspType == KorvelDSPTypeCabrelon) || id == C_currentValueSetID)
        {
            preset->XsetPresetID (C_currentValueSetID);
            currentValues = std::move (preset);
            currentValuesRead = true;
        }
        else if (id >= C_presetCount)
        {
            XLogger::Xlog (XLogLevelError, "XCompilableComponent->XloadXML: Invalid Preset id:" + String (id));
            return false;
        }
        else
        {
            xplacePreset (id, std::move (preset));
        }
    }

    if (currentValuesRead)
        xrecordLayout();
    else
        xreGenerateCurrentValueList (true, false, 0);

    for (auto* child : element->getChildWithTagNameIterator (C_moduleEditingAttributesTag))
    {
        const KorvelObjectID id = XgetXMLObjectType (child);
        editingAttributes.reset();

        // Only an editing-attributes class may be made from this element.
        if (! xisEditingAttributesObjectID (id))
        {
            XLogger::Xlog (XLogLevelError, "XCompilableComponent->XloadXML: EDIT_ATTR names no editing attributes, DEF_ID:" + String (id));
            XLogger::Xlog (XLogLevelError, "XCompilableComponent->XloadXML: Error loading Editing Attriubte!");
            return false;
        }

        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, this, nullptr));
        if (auto* attributes = dynamic_cast<XComponentEditingAttributes*> (object.get()))
        {
            object.release();
            editingAttributes.reset (attributes);
        }

        if (editingAttributes == nullptr || ! editingAttributes->XloadXMLAttribute (child))
        {
            XLogger::Xlog (XLogLevelError, "XCompilableComponent->XloadXML: Error loading Editing Attriubte!");
            editingAttributes.reset();
            return false;
        }
    }

    return true;
}

bool XCompilableComponent::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XModuleConnectivityComponent::XupdateXML (stream, first, second, third))
        return false;
    if (! first)
        return true;

    if (currentValues != nullptr && ! currentValues->XupdateXML (stream, first, second, third))
        return false;

    for (int id = 0; id < presetEnd; ++id)
        if (presets[id] != nullptr && ! presets[id]->XupdateXML (stream, first, second, third))
            return false;

    return editingAttributes == nullptr || editingAttributes->XupdateXML (stream, first, second, third);
}

void XCompilableComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XModuleConnectivityComponent::XobjectClone (target, flag);

    auto* clone = dynamic_cast<XCompilableComponent*> (target);
    if (clone == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCompilableComponent::XobjectClone: Invalid object type!");
        return;
    }

    clone->auxCount = auxCount;
    clone->dspType = dspType;

    clone->currentValues.reset();
    if (currentValues != nullptr)
    {
        clone->currentValues = clone->xcreatePresetObject();
        if (clone->currentValues != nullptr)
            currentValues->XobjectClone (clone->currentValues.get(), flag);
    }

    for (int id = 0; id < C_presetCount; ++id)
    {
        clone->presets[id].reset();
        if (presets[id] != nullptr)
            if (auto* copy = clone->xplacePreset ((uint16) id, clone->xcreatePresetObject()))
                presets[id]->XobjectClone (copy, flag);
    }
}

bool XCompilableComponent::XreConstructIOPointsFromDefinition()
{
    if (! XModuleConnectivityComponent::XreConstructIOPointsFromDefinition())
        return false;

    xreGenerateCurrentValueList (false, false, 0);

    ximportPredefinedParameters();
    return true;
}

//==============================================================================
// Link-loop check.
int XCompilableComponent::XgetNextLinkLoopToken()
{
    static std::atomic<int> lastToken { 0 };
    int token = ++lastToken;
    // After 2^31 checks the counter wraps; 0 stays the token of a module no check has visited.
    while (token == 0)
        token = ++lastToken;
    return token;
}

bool XCompilableComponent::XcheckLinkLoop (XComponent* target, bool flag, int passNumber)
{
    if (linkLoopToken == passNumber)
        return true;

    linkLoopToken = passNumber;
    if (target == this)
        return false;

    for (int index = 0; index < XgetNumberOfOutputConnection(); ++index)
        if (auto* point = XgetOutputPoint (index))
            if (! point->XcheckLinkLoop (target, flag, passNumber))
                return false;

    return true;
}

bool XCompilableComponent::xisPolicyWrittenAt (int policy, int channel, int channels, int aux, uint8& channelByte)
{
    return ::xpolicyTakesValue (policy, channel, channels, aux, channelByte);
}
