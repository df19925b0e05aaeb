#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XConnectivityObjectDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XParameterDefinition.h"
#include <array>
#include <memory>

class XDSPParameterDefinition;

/*  The definition of one kind of DSP module, and with the same class of one kind of
    control-logic module: where it may run, what kind of module it is, what one instance costs
    per processor family, the band and delay counts it can be set to, and its parameters by a
    one-byte parameter ID. Only the connectivity part is written or cloned. */
class XDSPModuleDefinition : public XConnectivityObjectDefinition
{
public:
    XDSPModuleDefinition() = default;
    ~XDSPModuleDefinition() override = default;

    // The connectivity attributes, then the module's own attributes and children; returns the
    // definition ID, 0 when refused (then nothing more is read).
    unsigned int XloadXML (XmlElement* element) override;

    XDSPModuleDefinition* XasDSPModuleDefinition() noexcept override    { return this; }

    // The parameter of that ID; null for IDs 128 to 255 and for IDs without a parameter.
    XParameterDefinition* XgetParameterDefinition (unsigned char id) const noexcept;
    // The same when it is a DSP parameter (DSP_PARAMETER), else null: the compile's walks over
    // every channel and preset find it without a run-time type look-up.
    XDSPParameterDefinition* XgetDSPParameterDefinition (unsigned char id) const noexcept;
    const Array<uint8>& XgetParameterIDList() const noexcept    { return parameterIDs; }

    const String& XgetSupportedProcessor() const noexcept      { return supportedProcessors; }
    const String& XgetExcludedProcessor() const noexcept       { return excludedProcessors; }
    const String& XgetExcludedSamplingRate() const noexcept    { return excludedSamplingRates; }
    const Array<int>& XgetExclusiveModuleIDList() const noexcept    { return exclusiveModuleIDs; }

    const Array<int>& XgetFrequencyList() const noexcept               { return frequencies; }
    const Array<int>& XgetDelayList() const noexcept                   { return delays; }
    const StringArray& XgetPossibleFrequencyStrings() const noexcept   { return frequencyTexts; }
    const StringArray& XgetPossibleDelayStrings() const noexcept       { return delayTexts; }

    bool XisObsolute() const noexcept           { return obsolete; }
    bool XisSource() const noexcept             { return signalSource; }
    bool XisOutput() const noexcept             { return signalOutput; }
    bool XisUseAux() const noexcept             { return usesAux; }
    bool XisMultiFrequency() const noexcept     { return multiFrequency; }
    bool XisDefinedParam() const noexcept       { return definedParameters; }
    bool XisPhysicalIO() const noexcept         { return physicalIO; }
    bool XisNetworkIO() const noexcept          { return networkIO; }
    bool XisXIONetworkIO() const noexcept       { return expanderNetworkIO; }
    bool XsupportExportConfig() const noexcept  { return exportConfig; }
    bool XsupportPresetSetting() const noexcept { return ! noPreset; }

    // A supported list, when there is one, decides alone; otherwise the excluded list. Names are
    // matched whole, in parentheses. The empty name is never supported.
    bool XisModuleSupportByProcessor (const String& processorName) const;

    // False when the rate is one of the excluded rates (whole numbers, not parts of them).
    bool XisModuleSupportSamplingRate (KorvelDSPSamplingRate rate) const;

    // Per processor family (KorvelDSPType 0 or 1; any other value answers 0 or false).
    bool XisCalculateChannelOnly (int t) const noexcept    { return xfamily (t).channelOnly; }
    bool XisMIPSHardcode (int t) const noexcept            { return xfamily (t).mipsHardcode; }
    int XgetMIPsBase (int t) const noexcept                { return xfamily (t).mipsBase; }
    int XgetMIPs1Channel (int t) const noexcept            { return xfamily (t).mipsFirstChannel; }
    int XgetMIPsAddChannel (int t) const noexcept          { return xfamily (t).mipsAddedChannel; }
    bool XisDMHardcode (int t) const noexcept              { return xfamily (t).dmHardcode; }
    int XgetPerCoreLimitCount (int t) const noexcept       { return xfamily (t).perCoreLimit; }
    bool XisSingleMIPs (int t) const noexcept              { return xfamily (t).singleMips; }
    int XgetSingleMIPsGroup (int t) const noexcept         { return xfamily (t).singleMipsGroup; }
    const int* XgetSingleDMBase (int t) const noexcept     { return xfamily (t).singleDMBase; }
    int XgetSingleDMGroup (int t) const noexcept           { return xfamily (t).singleDMGroup; }
    int XgetMemBase (int t, int k) const noexcept          { return xmemory (xfamily (t).memBase, k); }
    int XgetMem1Channel (int t, int k) const noexcept      { return xmemory (xfamily (t).memFirstChannel, k); }
    int XgetMemAddChannel (int t, int k) const noexcept    { return xmemory (xfamily (t).memAddedChannel, k); }

    static constexpr int C_maxFrequency = 32;
    static constexpr int C_maxDelay = 8;
    static const StringArray C_frequencyName;   // "FRQ_1" ... "FRQ_32"
    static const StringArray C_delayName;       // "DELAY_1" ... "DELAY_8"

private:
    struct XFamilyCost
    {
        bool channelOnly = false;
        bool mipsHardcode = false;
        int mipsBase = 0;
        int mipsFirstChannel = 0;
        int mipsAddedChannel = 0;
        bool dmHardcode = false;
        int perCoreLimit = 0;
        bool singleMips = false;
        int singleMipsGroup = 0;
        int singleDMBase[KorvelDSPMemoryTypeCount] = {};
        int singleDMGroup = 0;
        int memBase[KorvelDSPMemoryTypeCount] = {};
        int memFirstChannel[KorvelDSPMemoryTypeCount] = {};
        int memAddedChannel[KorvelDSPMemoryTypeCount] = {};
    };

    const XFamilyCost& xfamily (int t) const noexcept;
    static int xmemory (const int* values, int k) noexcept
    {
        return isPositiveAndBelow (k, (int) KorvelDSPMemoryTypeCount) ? values[k] : 0;
    }

    void xloadCost (const XmlElement& child, XFamilyCost& cost);
    void xloadChoices (const XmlElement& element, StringRef tag, const StringArray& names,
                       Array<int>& numbers, StringArray& texts);
    template <class Parameter>
    void xloadParameters (const XmlElement& element, StringRef tag);

    String supportedProcessors;
    String excludedProcessors;
    String excludedSamplingRates;
    Array<int> excludedRateList;
    Array<int> exclusiveModuleIDs;
    bool obsolete = false;
    bool signalSource = false;
    bool signalOutput = false;
    bool usesAux = false;
    bool multiFrequency = false;
    bool definedParameters = false;
    bool physicalIO = false;
    bool networkIO = false;
    bool expanderNetworkIO = false;
    bool noPreset = false;
    bool exportConfig = false;
    XFamilyCost costs[KorvelDSPTypeCount];
    Array<int> frequencies;
    Array<int> delays;
    StringArray frequencyTexts;
    StringArray delayTexts;
    Array<uint8> parameterIDs;
    std::array<std::unique_ptr<XParameterDefinition>, 128> parameters;
    std::array<XDSPParameterDefinition*, 128> dspParameters {};   // the DSP ones among them

    JUCE_LEAK_DETECTOR (XDSPModuleDefinition)
};
