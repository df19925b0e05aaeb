/*
 * Loads a DSP module definition on top of its IO description and answers which processors and
 * sampling rates the module supports. XloadXML lets the connectivity base accept the element, then
 * reads flags, costs per DSP family, frequency and delay choices, and finally the parameters. DSP
 * and CTL parameters share one ID table that owns them, while a second table holds plain pointers
 * to the DSP ones. Loading appends to the lists and fills the ID slots without clearing them
 * first.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCTLParameterDefinition.h"
#include "KorvelUtility/XLogger.h"
#include <type_traits>

namespace
{
    // Entry i - 1 holds the name of number i; xloadChoices relies on this to turn a position back
    // into its number.
    StringArray xmakeNumberedNames (const String& prefix, int count)
    {
        StringArray names;
        for (int i = 1; i <= count; ++i)
            names.add (prefix + String (i));
        return names;
    }
}

const StringArray XDSPModuleDefinition::C_frequencyName = xmakeNumberedNames ("FRQ_", C_maxFrequency);
const StringArray XDSPModuleDefinition::C_delayName = xmakeNumberedNames ("DELAY_", C_maxDelay);

unsigned int XDSPModuleDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XConnectivityObjectDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    supportedProcessors = element->getStringAttribute ("SUPPORTED_PROCESSOR");
    excludedProcessors = element->getStringAttribute ("EXCLUDED_PROCESSOR");
    excludedSamplingRates = element->getStringAttribute ("EXCLUDED_SAMPLING_RATE");

    // Only whole decimal tokens name an excluded rate.
    StringArray rateTokens;
    rateTokens.addTokens (excludedSamplingRates, " \t\r\n", StringRef());
    // Both tests matter, as getIntValue would read an empty token as 0 and "3x" as 3. The text "2
    // 3x" therefore excludes rate 2 alone.
    for (const auto& token : rateTokens)
        if (token.isNotEmpty() && token.containsOnly ("0123456789"))
            excludedRateList.add (token.getIntValue());

    exclusiveModuleIDs.addArray (xreadNumberList (*element, "EXCLUSIVE_MOD_ID"));

    obsolete = xreadFlag (*element, "OBSOLETE");
    signalSource = xreadFlag (*element, "IS_SIGNAL_SOURCE");
    signalOutput = xreadFlag (*element, "IS_SIGNAL_OUTPUT");
    usesAux = xreadFlag (*element, "IS_USE_AUX");
    multiFrequency = xreadFlag (*element, "IS_MULTI_FREQUENCY");
    definedParameters = xreadFlag (*element, "DEFINED_PARAM");
    physicalIO = xreadFlag (*element, "IS_PHYSICAL_IO");
    networkIO = xreadFlag (*element, "IS_NETWORK_IO");
    expanderNetworkIO = xreadFlag (*element, "IS_XIO_NETWORK_IO");
    noPreset = xreadFlag (*element, "NO_PRESET");
    exportConfig = xreadFlag (*element, "SUPPORT_EXPORT_CONFIG");

    // A family without an element keeps its default cost; for a repeated element the later single
    // values replace the earlier ones.
    for (auto* child : element->getChildIterator())
    {
        if (child->hasTagName ("DSP_CABRELON_MIPS"))
            xloadCost (*child, costs[KorvelDSPTypeCabrelon]);
        else if (child->hasTagName ("DSP_TALDOR_MIPS"))
            xloadCost (*child, costs[KorvelDSPTypeTaldor]);
    }

    xloadChoices (*element, "DSP_FREQUENCY", C_frequencyName, frequencies, frequencyTexts);
    xloadChoices (*element, "DSP_DELAY", C_delayName, delays, delayTexts);
    // DSP parameters go first, so they keep an ID that a CTL parameter repeats.
    xloadParameters<XDSPParameterDefinition> (*element, "DSP_PARAMETER");
    xloadParameters<XCTLParameterDefinition> (*element, "CTL_PARAMETER");
    return id;
}

void XDSPModuleDefinition::xloadCost (const XmlElement& child, XFamilyCost& cost)
{
    cost.perCoreLimit = child.getIntAttribute ("PER_CORE_LIMIT", 0);
    cost.channelOnly = xreadFlag (child, "CH_ONLY");
    cost.mipsHardcode = xreadFlag (child, "MIPS_HARDCODE");
    cost.mipsBase = child.getIntAttribute ("MIPS_BASE", 0);
    cost.mipsFirstChannel = child.getIntAttribute ("MIPS_1_CH", 0);
    cost.mipsAddedChannel = child.getIntAttribute ("MIPS_ADD_CH", 0);
    cost.dmHardcode = xreadFlag (child, "DM_HARDCODE");
    cost.singleMips = xreadFlag (child, "SINGLE_MIPS");
    cost.singleMipsGroup = child.getIntAttribute ("SINGLE_MIPS_GROUP", 0);
    cost.singleDMGroup = child.getIntAttribute ("SINGLE_DM_GROUP", 0);

    // Takes one number per memory kind: surplus numbers are ignored, and kinds beyond a shorter
    // list keep the value they had.
    const auto readKinds = [&child] (StringRef attribute, int* values)
    {
        const auto numbers = xreadNumberList (child, attribute);
        for (int k = 0; k < KorvelDSPMemoryTypeCount && k < numbers.size(); ++k)
            values[k] = numbers[k];
    };

    readKinds ("SINGLE_DM_BASE", cost.singleDMBase);
    readKinds ("MEM_BASE", cost.memBase);
    readKinds ("MEM_1_CH", cost.memFirstChannel);
    readKinds ("MEM_ADD_CH", cost.memAddedChannel);
}

// Numbers and texts stay parallel and ascend within one child. A number flagged in two children is
// listed twice.
void XDSPModuleDefinition::xloadChoices (const XmlElement& element, StringRef tag, const StringArray& names,
                                         Array<int>& numbers, StringArray& texts)
{
    for (auto* child : element.getChildWithTagNameIterator (tag))
    {
        for (int i = 1; i <= names.size(); ++i)
        {
            if (xreadFlag (*child, names[i - 1]))
            {
                numbers.add (i);
                texts.add (String (i));
            }
        }
    }
}

template <class Parameter>
void XDSPModuleDefinition::xloadParameters (const XmlElement& element, StringRef tag)
{
    for (auto* child : element.getChildWithTagNameIterator (tag))
    {
        auto parameter = std::make_unique<Parameter>();
        // The low byte is read as signed, so usable IDs run from 0 to 127; 200 becomes -56 and is
        // refused below, before it can index the table.
        const auto parameterID = static_cast<int8> (parameter->XloadXML (child) & 0xff);

        if (parameterID < 0 || parameters[(size_t) parameterID] != nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XDSPModuleDefinition->XloadXML: Duplicate parameter ID :" + String (parameterID));
            continue;
        }

        // The plain pointer must be taken before the move empties the local owner. The object
        // itself stays in place, so the pointer remains valid while the owning table keeps it.
        if constexpr (std::is_same_v<Parameter, XDSPParameterDefinition>)
            dspParameters[(size_t) parameterID] = parameter.get();
        parameters[(size_t) parameterID] = std::move (parameter);
        parameterIDs.add (static_cast<uint8> (parameterID));
    }
}

//==============================================================================
XParameterDefinition* XDSPModuleDefinition::XgetParameterDefinition (unsigned char id) const noexcept
{
    // The definition keeps ownership of the returned object; an ID beyond the table gives null.
    return id < parameters.size() ? parameters[id].get() : nullptr;
}

XDSPParameterDefinition* XDSPModuleDefinition::XgetDSPParameterDefinition (unsigned char id) const noexcept
{
    // Only DSP_PARAMETER elements are entered in this table, so a CTL parameter has to be fetched
    // through XgetParameterDefinition.
    return id < dspParameters.size() ? dspParameters[id] : nullptr;
}

// An unknown family gets a shared default cost, so callers can read the reference without a null
// check.
const XDSPModuleDefinition::XFamilyCost& XDSPModuleDefinition::xfamily (int t) const noexcept
{
    static const XFamilyCost none;
    return isPositiveAndBelow (t, (int) KorvelDSPTypeCount) ? costs[t] : none;
}

bool XDSPModuleDefinition::XisModuleSupportByProcessor (const String& processorName) const
{
    if (processorName.isEmpty())
        return false;

    // The parentheses force a whole-name match: "(A1)" is not found inside "(A10)".
    const String key = "(" + processorName + ")";

    // A non-empty supported list decides alone, and the excluded list is then not consulted. With
    // both lists empty, every named processor is accepted.
    if (supportedProcessors.isNotEmpty())
        return supportedProcessors.contains (key);

    return excludedProcessors.isEmpty() || ! excludedProcessors.contains (key);
}

bool XDSPModuleDefinition::XisModuleSupportSamplingRate (KorvelDSPSamplingRate rate) const
{
    // Rates are compared by the integer value of the enum; with no excluded rates listed, each
    // rate is supported.
    return ! excludedRateList.contains (static_cast<int> (rate));
}
