#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XPrefetch.h"
#include "KorvelUtility/XXMLUtility.h"

#include <cstdint>
#include <utility>

namespace
{
    const String C_trueText = "TRUE";
    const String C_falseText = "FALSE";

    // A flag attribute is on only for exactly "TRUE".
    bool xreadFlag (const XmlElement& element, const char* name)
    {
        return element.getStringAttribute (name) == C_trueText;
    }

    // An integer attribute: its leading decimal number, the default only when it is missing.
    int xreadInteger (const XmlElement& element, const char* name, int missing)
    {
        return element.hasAttribute (name) ? element.getStringAttribute (name).getIntValue() : missing;
    }

    // One graph binding read from the element; null, after the failure line, when it cannot be read.
    std::unique_ptr<XControlGraphID> xreadGraphBinding (const XmlElement* element, const char* failure)
    {
        auto binding = std::make_unique<XControlGraphID>();
        if (binding->XloadControlGraphParamXML (element))
            return binding;
        XLogger::Xlog (XLogLevelError, failure);
        return nullptr;
    }

    // Stores the binding in the slot of its graph type; a taken slot drops it after the line.
    template <size_t SlotCount>
    void xstoreGraphBinding (std::unique_ptr<XControlGraphID> (&slots)[SlotCount], std::unique_ptr<XControlGraphID> binding,
                             const char* duplicate)
    {
        const int type = (int) binding->XgetGraphType();
        if (! isPositiveAndBelow (type, (int) SlotCount) || slots[(size_t) type] != nullptr)
        {
            XLogger::Xlog (XLogLevelError, duplicate + String (type));
            return;
        }
        slots[(size_t) type] = std::move (binding);
    }

    // Whether any slot holds a graph binding: most controls hold none, and a writer looks at the
    // slots as one run of pointers, not with a branch each.
    template <size_t SlotCount, size_t... slot>
    bool xholdsGraphBinding (const std::unique_ptr<XControlGraphID> (&slots)[SlotCount], std::index_sequence<slot...>) noexcept
    {
        return (reinterpret_cast<std::uintptr_t> (slots[slot].get()) | ...) != 0;
    }

    template <size_t SlotCount>
    bool xholdsGraphBinding (const std::unique_ptr<XControlGraphID> (&slots)[SlotCount]) noexcept
    {
        return xholdsGraphBinding (slots, std::make_index_sequence<SlotCount>());
    }

    // The address element groups, read in this order, each group in document order.
    struct XAddressGroup
    {
        const char* tag;
        int type;   // the address class by control kind
        const char* failure;
    };

    const XAddressGroup C_addressGroups[] = {
        { "DSP_CONTROL", XControlBaseComponent::C_controlTypeOwnProcessor,
          "XControlBaseComponent->XloadXML: Error loading parameter ID from XML. XML read aborted!" },
        { "THIRD_PARTY_CONTROL", XControlBaseComponent::C_controlType3rdParty,
          "XControlBaseComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!" },
        { "3RD_PARTY_CONTROL", XControlBaseComponent::C_controlType3rdParty,
          "XControlBaseComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!" },
        { "GENERIC_CONTROL", XControlBaseComponent::C_controlTypeGeneric,
          "XControlBaseComponent->XloadXML: Error loading generic parameter ID from XML. XML read aborted!" },
        { "BELLAFORTE_CONTROL", XControlBaseComponent::C_controlTypeBellaforte,
          "XControlBaseComponent->XloadXML: Error loading bellaforte parameter ID from XML. XML read aborted!" },
    };
}

//==============================================================================
bool XControlBaseComponent::XloadXMLAttribute (XmlElement* element)
{
    if (element == nullptr || ! XDragableComponent::XloadXMLAttribute (element))
        return false;

    if (xreadFlag (*element, "THIRD_PARTY") || xreadFlag (*element, "3RD_PARTY"))
        controlType = C_controlType3rdParty;
    else if (xreadFlag (*element, "GENERIC"))
        controlType = C_controlTypeGeneric;
    else if (xreadFlag (*element, "LUA_DRIVER"))
        controlType = C_controlTypeLuaDriver;
    else if (xreadFlag (*element, "BELLAFORTE"))
        controlType = C_controlTypeBellaforte;
    else
        controlType = C_controlTypeOwnProcessor;

    showUnit = element->getStringAttribute ("SHOW_UNIT") != C_falseText;
    uiRawMax = xreadInteger (*element, "MAX", C_unsetUIRawMax);
    uiRawMin = xreadInteger (*element, "MIN", C_unsetUIRawMin);
    uiRawStep = xreadInteger (*element, "STEP", C_unsetUIRawStep);
    uiRawTargetValue = xreadInteger (*element, "VALUE", C_unsetUIRawTarget);
    controlDescription = element->getStringAttribute ("CTRL_DESC");
    nonControllable = xreadFlag (*element, "NON_CONTROLLABLE");
    onlineControlDisabled = xreadFlag (*element, "ONLINE_DISABLE");
    useAux = xreadFlag (*element, "USE_AUX");
    alwaysOnline = xreadFlag (*element, "ALWAYS_ONLINE");
    networkDelay = xreadInteger (*element, "NET_DELAY", C_unsetNetworkDelay);
    toAllDevices = xreadFlag (*element, "TO_ALL_DEVICES");

    if (toAllDevices)
    {
        StringArray devices, types;
        devices.addTokens (element->getStringAttribute ("ALL_DEVICE_ID"), true);
        types.addTokens (element->getStringAttribute ("ALL_DSP_TYPE"), true);
        devices.removeEmptyStrings();
        types.removeEmptyStrings();

        // Each listed device becomes an address with its own proxy: the list has a bound.
        const int pairs = jmin (devices.size(), types.size());
        const int room = jmax (0, C_maxNumberOfDSPParameters - allDeviceIDs.size());
        if (pairs > room)
            XLogger::Xlog (XLogLevelError, "XControlBaseComponent->XloadXMLAttribute: More than " + String (C_maxNumberOfDSPParameters)
                                               + " devices, left out: " + String (pairs - room));

        for (int i = 0; i < jmin (pairs, room); ++i)
        {
            allDeviceIDs.add (devices[i].getLargeIntValue());
            allDSPTypes.add ((KorvelDSPType) types[i].getIntValue());
        }
    }

    // The old form: one own-processor address in the control's own attributes.
    if (element->getStringAttribute ("MOD_DEF_NAME").isNotEmpty())
    {
        auto address = std::make_unique<XDSPKorvelParameterID>();
        if (! address->XloadDSPParamXML (element))
        {
            XLogger::Xlog (XLogLevelError,
                           "XControlBaseComponent->XloadXMLAttribute: Error loading old version parameter ID from XML. XML read aborted!");
            return false;
        }

        xobtainDSPParameterCache (address.get());
        address->XregenerateProxyKey();
        const int key = address->XgenerateParamKey();
        // Placed first in the list.
        parameterList.insert (0, address.release());
        if (! parameterKeySet.contains (key))
            parameterKeySet.set (key, key);
    }

    return true;
}

bool XControlBaseComponent::xreadAddressChildren (XmlElement* element)
{
    bool firstRead = true;
    bool boundLogged = false;

    for (const auto& group : C_addressGroups)
    {
        for (auto* child : element->getChildWithTagNameIterator (group.tag))
        {
            std::unique_ptr<XDSPParameterID> address (xcreateDSPParameterOfType (group.type));
            if (! address->XloadDSPParamXML (child))
            {
                XLogger::Xlog (XLogLevelError, group.failure);
                return false;
            }

            const bool expands = group.type == C_controlTypeOwnProcessor && toAllDevices && ! allDeviceIDs.isEmpty();

            // Each address gets its own proxy and subscription: a file cannot bring without end.
            if (! expands && parameterList.size() >= C_maxNumberOfDSPParameters)
            {
                if (! boundLogged)
                    XLogger::Xlog (XLogLevelError, "XControlBaseComponent->XloadXML: More than " + String (C_maxNumberOfDSPParameters)
                                                       + " parameters, the rest is left out");
                boundLogged = true;
                continue;
            }

            if (firstRead)
                xobtainDSPParameterCache (address.get());
            firstRead = false;

            if (expands)
            {
                xexpandToAllDeviceDSPParameterList (address.get());
                continue;
            }

            if (group.type == C_controlTypeGeneric)
            {
                auto* generic = static_cast<XDSPGenericParameterID*> (address.get());
                if (generic->XgetParameterDescriptionName().isEmpty())
                    generic->XsetParameterDescriptionName (controlDescription);
            }

            address->XregenerateProxyKey();
            const int key = address->XgenerateParamKey();
            xappendDSPParameter (address.release(), key);
        }
    }

    return true;
}

bool XControlBaseComponent::xreadGraphChildren (XmlElement* element)
{
    for (auto* child : element->getChildWithTagNameIterator (XControlGraphID::C_elementName))
    {
        auto binding = xreadGraphBinding (child, "XControlBaseComponent->XloadXML: Error loading graph ID from XML. XML read aborted!");
        if (binding == nullptr)
            return false;
        xstoreGraphBinding (graphSlots, std::move (binding), "XControlBaseComponent->XloadXML: Duplicate graph type definition ID:");
    }

    return true;
}

bool XControlBaseComponent::xreadConsoleGraph (XmlElement* element)
{
    const int graphType = xreadInteger (*element, "GRAPH_TYPE", -1);
    if (graphType == -1)
        return true;

    const String moduleName = element->getStringAttribute ("MOD_DEF_NAME");
    const auto moduleID = (unsigned short) xreadInteger (*element, "DEVICE_PERM_ID", 0);

    if (graphType == C_loudSpeakerGraphType)
    {
        const KorvelControlGraphType types[] = { KorvelControlGraphTypeParametric, KorvelControlGraphTypeHighPass,
                                                 KorvelControlGraphTypeLowPass };
        for (auto type : types)
            if (graphSlots[(size_t) type] != nullptr)
            {
                XLogger::Xlog (XLogLevelError, "XControlBaseComponent->XloadXML: Error loading OzkConsole LoudSpeaker Graph ID: Duplicate ID");
                return false;
            }

        std::unique_ptr<XControlGraphID> bindings[3];
        for (int i = 0; i < 3; ++i)
        {
            bindings[i] = std::make_unique<XControlGraphID>();
            bindings[i]->XsetGraphType (types[i]);
            if (! bindings[i]->XloadControlGraphParamXML (element))
            {
                XLogger::Xlog (XLogLevelError, "XControlBaseComponent->XloadXML: Error loading OzkConsole LoudSpeaker Graph ID:");
                return false;
            }
        }

        for (int i = 0; i < 3; ++i)
        {
            bindings[i]->XsetModuleDefinitionName (moduleName);
            bindings[i]->XsetModuleID (moduleID);
            graphSlots[(size_t) types[i]] = std::move (bindings[i]);
        }
        return true;
    }

    auto binding = xreadGraphBinding (element, "XControlBaseComponent->XloadXML: Error loading OzkConsole graph ID from XML. XML read aborted!");
    if (binding == nullptr)
        return false;

    binding->XsetModuleDefinitionName (moduleName);
    binding->XsetModuleID (moduleID);
    xstoreGraphBinding (graphSlots, std::move (binding), "XControlBaseComponent->XloadXML: Duplicate OzkConsole graph type definition ID:");
    return true;
}

bool XControlBaseComponent::XloadXML (XmlElement* element)
{
    if (element == nullptr || ! XDragableComponent::XloadXML (element))
        return false;

    if (! xreadAddressChildren (element) || ! xreadGraphChildren (element) || ! xreadConsoleGraph (element))
        return false;

    return xremapAllDSPProxy();
}

//==============================================================================
bool XControlBaseComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    XXMLPieces pieces;
    return xgatherBaseControlAttributes (pieces, stream, second, third) && pieces.writeTo (stream);
}

bool XControlBaseComponent::xgatherControlAttributes (XXMLPieces& pieces, FileOutputStream* stream, bool second, bool third)
{
    if (! pieces.writeTo (stream))
        return false;
    pieces.clear();
    return XupdateXMLAttribute (stream, second, third);
}

bool XControlBaseComponent::xgatherBaseControlAttributes (XXMLPieces& pieces, FileOutputStream* stream, bool second, bool third)
{
    juce::ignoreUnused (third);
    if (! xgatherExpandableAttributes (pieces, stream))
        return false;

    // The flags are tested in place: most controls have none of them.
    auto writeNumberIf = [&pieces] (bool condition, const XXMLOpener& opener, int64 value)
    {
        return ! condition || pieces.appendTaggedNumber (opener, value);
    };
    // The openers are kept in one object, made sure of once a call.
    struct XOpeners
    {
        const XXMLOpener max { C_maxTag }, min { C_minTag }, step { C_stepTag }, value { C_valueTag },
            networkDelay { C_networkDelayTag };
    };
    static const XOpeners openers;
    // Both lists for as many entries as the shorter has, numbers apart by blanks.
    auto writeListIf = [this, &pieces] (bool condition, const String& tag, const auto& entry)
    {
        if (! condition)
            return true;

        StringArray numbers;
        const int count = jmin (allDeviceIDs.size(), allDSPTypes.size());
        for (int i = 0; i < count; ++i)
            numbers.add (String (entry (i)));
        return pieces.appendTagged (tag, numbers.joinIntoString (" "));
    };

    if (! ((controlType != C_controlType3rdParty || pieces.appendTagged (C_thirdPartyTag, C_trueText))
           && (controlType != C_controlTypeGeneric || pieces.appendTagged (C_genericTag, C_trueText))
           && (controlType != C_controlTypeLuaDriver || pieces.appendTagged (C_luaDriverTag, C_trueText))
           && (controlType != C_controlTypeBellaforte || pieces.appendTagged (C_bellaforteTag, C_trueText))
           && (showUnit || pieces.appendTagged (C_showUnitTag, C_falseText))
           && writeNumberIf (uiRawMax != C_unsetUIRawMax, openers.max, uiRawMax)
           && writeNumberIf (uiRawMin != C_unsetUIRawMin, openers.min, uiRawMin)
           && writeNumberIf (uiRawStep != C_unsetUIRawStep, openers.step, uiRawStep)
           && writeNumberIf (uiRawTargetValue != C_unsetUIRawTarget, openers.value, uiRawTargetValue)
           && (controlDescription.isEmpty() || pieces.appendTaggedEscaped (C_controlDescriptionTag, controlDescription))
           && (! nonControllable || pieces.appendTagged (C_nonControllableTag, C_trueText))
           && (! onlineControlDisabled || pieces.appendTagged (C_onlineDisableTag, C_trueText))
           && (! useAux || pieces.appendTagged (C_useAuxTag, C_trueText))
           && (! alwaysOnline || pieces.appendTagged (C_alwaysOnlineTag, C_trueText))
           && writeNumberIf (networkDelay != C_unsetNetworkDelay, openers.networkDelay, networkDelay)
           && (! toAllDevices || pieces.appendTagged (C_toAllDevicesTag, C_trueText))
           && writeListIf (toAllDevices, C_allDeviceIDTag, [this] (int i) { return (int64) allDeviceIDs[i]; })
           && writeListIf (toAllDevices, C_allDSPTypeTag, [this] (int i) { return (int64) (int) allDSPTypes[i]; })))
        return false;

    if (second && parameterDefinition != nullptr
        && (controlType == C_controlTypeOwnProcessor || controlType == C_controlTypeBellaforte))
        return xgatherDefinitionAttributes (pieces, stream);

    return true;
}

bool XControlBaseComponent::xgatherDefinitionAttributes (XXMLPieces& pieces, FileOutputStream* stream)
{
    // Taken once, before anything of the block is written.
    const int maximum = XgetUIRawMaxValue();
    const int minimum = XgetUIRawMinValue();
    const int step = XgetUIRawStep();

    // Gathered with the rest of the element, the mapped strings with them.
    struct XOpeners
    {
        const XXMLOpener max { C_definitionMaxTag }, min { C_definitionMinTag }, step { C_definitionStepTag },
            unit { C_definitionUnitTag }, precision { C_definitionPrecisionTag };
    };
    static const XOpeners openers;
    if (! (pieces.appendTaggedNumber (openers.max, maximum) && pieces.appendTaggedNumber (openers.min, minimum)
           && pieces.appendTaggedNumber (openers.step, step)
           && pieces.appendTaggedEscaped (openers.unit, parameterDefinition->XgetUnitString())
           && pieces.appendTaggedNumber (openers.precision, (int) parameterDefinition->XgetPrecision())))
        return false;

    if (! parameterDefinition->XisMapString())
        return true;

    if (! pieces.appendTagged (C_definitionMapStringTag, C_trueText))
        return false;

    // A step below 1 would never reach the maximum.
    if (step < 1)
    {
        XLogger::Xlog (XLogLevelError, "XControlBaseComponent->XupdateXMLAttribute: Invalid step " + String (step)
                                           + " for mapped strings, no STR_ attributes written");
        return true;
    }

    // Counted in 64 bits: a maximum near the 32-bit top must not wrap the value around. A long
    // range goes out a block of strings at a time rather than gathered whole.
    int gathered = 0;
    for (int64 value = minimum; value <= maximum; value += step)
    {
        if (! pieces.appendNumberedEscaped (C_definitionStringPrefix, value, XgetDSPDisplayStirngFromDisplayRawValue ((int) value)))
            return false;
        if (++gathered % 64 == 0)
        {
            if (! pieces.writeTo (stream))
                return false;
            pieces.clear();
        }
    }

    return true;
}

void XControlBaseComponent::XprefetchForWriting (int stage) const noexcept
{
    if (stage == 0)
    {
        if (parameterList.size() > 0)
            XPrefetch::XprefetchObject (parameterList.begin(), sizeof (XDSPParameterID*) * (size_t) parameterList.size());
        if (xholdsGraphBinding (graphSlots))
            for (const auto& binding : graphSlots)
                if (binding != nullptr)
                    XPrefetch::XprefetchObject (binding.get(), sizeof (XControlGraphID));
        return;
    }

    // The addresses the writer reads: with to-all-devices on only the first.
    for (auto* address : parameterList)
    {
        if (address != nullptr)
            XPrefetch::XprefetchObject (address, sizeof (XDSPKorvelParameterID));
        if (toAllDevices)
            break;
    }
}

bool XControlBaseComponent::XupdateXML (FileOutputStream* stream, bool, bool second, bool third)
{
    // The whole element is gathered and goes out in one write: its attributes at every level of
    // the class, the address and graph elements and the end tag.
    XXMLPieces pieces;
    if (stream == nullptr || ! pieces.append ("\n<COMPONENT", 11) || ! xgatherControlAttributes (pieces, stream, second, third)
        || ! pieces.append (">", 1))
        return false;

    for (auto* address : parameterList)
    {
        if (address != nullptr && ! address->XgatherDSPParamXML (pieces, stream))
            return false;
        // With to-all-devices on the list is rebuilt from the device list on reading.
        if (toAllDevices)
            break;
    }

    if (xholdsGraphBinding (graphSlots))
        for (const auto& binding : graphSlots)
            if (binding != nullptr && ! binding->XappendControlGraphParamXML (pieces))
                return false;

    return pieces.append ("\n</COMPONENT>", 13) && pieces.writeTo (stream);
}
