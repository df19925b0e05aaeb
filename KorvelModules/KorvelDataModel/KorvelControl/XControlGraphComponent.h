#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelControl/XControlGraphComponentListener.h"
#include "KorvelDataModel/KorvelDSP/XDSPComponentEditingAttributes.h"
#include "KorvelID/XControlGraphID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class XDSPParameterDefinition;
class XDSPProxy;

/*  The model behind a page's response graph: the curves of the filter sections of a DSP module
    of a Taldor processor, which the user reads and drags on the panel.

    It does not move one value as the other controls do. From its graph bindings (at most one
    per graph type, read by the control base) and the first address of the parameter list, which
    serves only as a template for device, module type and processor type, it expands one
    processor address per graph type, parameter slot and band. Online it holds one shared proxy
    per expanded address; offline it reads and writes the bound module's current values under
    those addresses. Per band it keeps the raw value, the display values and text and a binary
    value (the coefficient block of slot 11), and it tells its graph listeners which graph type
    changed.

    Every index a caller passes is checked: a graph type outside 0 to 9, a slot outside 0 to 11
    or a band outside 0 to 31 is logged and answered with the neutral value (0, an empty text or
    block, false). Message thread only; no lock is taken. */
class XControlGraphComponent : public XControlBaseComponent
{
public:
    static constexpr int C_graphTypeCount = KorvelControlGraphTypeCount;
    static constexpr int C_slotCount = XControlGraphID::SlotCount;
    // Places per type and slot; the band maximum of every type is below it.
    static constexpr int C_bandPlaceCount = 32;
    // The slot that carries binary data (the coefficient block of type 9).
    static constexpr int C_binarySlot = 11;
    // The type given to listeners when any type may have changed.
    static constexpr KorvelControlGraphType C_anyGraphType = KorvelControlGraphTypeCount;

    template <typename Value>
    using XBandValues = std::array<Value, (size_t) C_bandPlaceCount>;

    XControlGraphComponent();
    ~XControlGraphComponent() override;

    //==============================================================================
    // Object protocol; attributes, property rows and the element writer are the base's.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (XmlElement* element) override;
    void changeListenerCallback (ChangeBroadcaster* source) override;

    bool XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& allDevices, XDeviceIDMap& dspDevices,
                                              XDeviceGenericParameterMap& genericParameters,
                                              XDeviceDSPTypeMap& dspTypes) override;
    void XupdateKorvelDSPParameterDSPDeviceType (KorvelDSPType dspType) override;
    void XsetDSPParameterDeviceProjectID (unsigned short deviceProjectID) override;
    void XsetDSPParameterModuleID (unsigned short moduleID) override;
    void XsynchronizeWithProxyDSPValue() override;
    void XsynchronizeWithRemoteDSPValue() override;
    void XcurrentValueUpdatedHandler (unsigned int key, bool all) override;
    void XnumOfFrequencyBandUpdatedHandler (unsigned int count) override;

    //==============================================================================
    // Graph listeners: added once; a null listener is refused.
    void XaddParameterModifiedListener (XControlGraphComponentListener* listener);
    void XremoveParameterModifiedListener (XControlGraphComponentListener* listener);

    // Sets the band count of every set-up type, each limited to its type's range, expands again
    // and tells the model's observers. Virtual so that the pages' stand-in graphs can record it.
    virtual void XsetNumberOfFrequencyBand (unsigned char bandCount);

    // Flag t is set when a binding of type t exists.
    void XgetAvailableGraphType (bool (&available)[C_graphTypeCount]) const;
    // The band count of every type; 0 where a type is not set up.
    void XgetNumberOfEQBand (unsigned char (&counts)[C_graphTypeCount]) const;

    //==============================================================================
    // Band values (t graph type, s parameter slot, b band).
    using XControlBaseComponent::XgetUIValue;
    using XControlBaseComponent::XgetUIValueWithCorrectDecimal;
    using XControlBaseComponent::XgetUIRawValue;
    using XControlBaseComponent::XgetDisplayString;
    using XControlBaseComponent::XgetUIRawMaxValue;
    using XControlBaseComponent::XgetUIRawMinValue;
    using XControlBaseComponent::XgetUIRawStep;

    // The number getters are read for every band a view draws, on every update: the check of the
    // indices is inline, its log line is not.
    double XgetUIValue (int t, int s, int b) const
    {
        return xcheckIndices ("XgetUIValue", t, s, b) ? bandUIValues[(size_t) t][(size_t) s][(size_t) b] : 0.0;
    }
    const XBandValues<double>& XgetUIValue (int t, int s) const
    {
        return xcheckIndices ("XgetUIValue", t, s) ? bandUIValues[(size_t) t][(size_t) s] : C_noDoubles;
    }
    double XgetUIValueWithCorrectDecimal (int t, int s, int b) const
    {
        return xcheckIndices ("XgetUIValueWithCorrectDecimal", t, s, b) ? bandUIValuesWithCorrectDecimal[(size_t) t][(size_t) s][(size_t) b]
                                                                         : 0.0;
    }
    const XBandValues<double>& XgetUIValueWithCorrectDecimal (int t, int s) const
    {
        return xcheckIndices ("XgetUIValueWithCorrectDecimal", t, s) ? bandUIValuesWithCorrectDecimal[(size_t) t][(size_t) s] : C_noDoubles;
    }
    int XgetUIRawValue (int t, int s, int b) const
    {
        return xcheckIndices ("XgetUIRawValue", t, s, b) ? bandRawValues[(size_t) t][(size_t) s][(size_t) b] : 0;
    }
    const XBandValues<int>& XgetUIRawValue (int t, int s) const
    {
        return xcheckIndices ("XgetUIRawValue", t, s) ? bandRawValues[(size_t) t][(size_t) s] : C_noInts;
    }
    const MemoryBlock& XgetUIValueBinaryData (int t, int s, int b) const;
    const XBandValues<MemoryBlock>& XgetUIValueBinaryData (int t, int s) const;
    const String& XgetDisplayString (int t, int s, int b) const;

    // The slot definition's range and step, whatever the band; 0 without a definition.
    int XgetUIRawMaxValue (int t, int s, int b) const;
    int XgetUIRawMinValue (int t, int s, int b) const;
    int XgetUIRawStep (int t, int s, int b) const;

    // A display value as a raw value: through the slot definition, limited to its range; without
    // one the number rounded half away from zero.
    int XgetUIRawValueFromUIValue (int t, int s, double value) const;

    // The user's change of one band parameter: stored and handed to the band's proxy (online) or
    // to the offline module. False, with the band unchanged, when the value has nowhere to go
    // (offline without module or expanded address, an invalid data value mode).
    bool XupdateGraphNetworkDSPValue (int t, int s, int b, int raw);
    // Store a band's value and its display forms; true when the band changed.
    bool XupdateGraphDSPValue (int t, int s, int b, int raw);
    bool XupdateGraphDSPBinaryValue (int t, int s, int b, const var& value);

    //==============================================================================
    // The graph's vertical range and magnitude and phase switches, kept with the offline module;
    // without one the outputs stay as they are and nothing is stored.
    void XgetGraphEditingAttributes (double& maximum, double& minimum, KorvelBooleanAttribute& showMagnitude,
                                     KorvelBooleanAttribute& showPhase) const;
    void XsetGraphEditingAttributes (double maximum, double minimum, KorvelBooleanAttribute showMagnitude,
                                     KorvelBooleanAttribute showPhase);

    //==============================================================================
    // Expansion of one type or of all types; both take the band count stored in the binding, and
    // the count passed repeats it.
    void xexpandDSPParameterBasedOnBand (int t, int bandCount);
    void xexpandDSPParameterBasedOnBand (int bandCount);
    // Empty the expanded addresses (deleting them) or the graph proxies, of all types or one.
    void xclearGraphDSPParameters();
    void xclearGraphDSPParameters (int t);
    void xclearGraphDSPProxys();
    void xclearGraphDSPProxys (int t);

    // Work on the graph proxies only, never on the base's proxy list.
    void xdetachAllDSPProxy() override;
    bool xremapAllDSPProxy() override;
    bool xremapAllDSPProxyToNewDevice (int64 deviceID, XDeviceGenericParameterID* deviceAttributes) override;

protected:
    // Per graph type: the bands in use (0 when the type is not set up), per type and slot the
    // expanded addresses and their proxies in band order, and the key of every expanded address.
    unsigned char bandCounts[C_graphTypeCount] {};
    OwnedArray<XDSPKorvelParameterID> expandedParameters[C_graphTypeCount][C_slotCount];
    Array<XDSPProxy*> graphProxies[C_graphTypeCount][C_slotCount];
    HashMap<int, int> graphKeySets[C_graphTypeCount];

private:
    template <typename Value>
    using XGraphTable = std::array<std::array<XBandValues<Value>, (size_t) C_slotCount>, (size_t) C_graphTypeCount>;

    // Logs and answers false for indices outside the tables.
    static bool xcheckIndices (const char* operation, int t, int s, int b)
    {
        if (isPositiveAndBelow (t, C_graphTypeCount) && isPositiveAndBelow (s, C_slotCount) && isPositiveAndBelow (b, C_bandPlaceCount))
            return true;
        xlogInvalidIndices (operation, t, s, b);
        return false;
    }
    static bool xcheckIndices (const char* operation, int t, int s)
    {
        if (isPositiveAndBelow (t, C_graphTypeCount) && isPositiveAndBelow (s, C_slotCount))
            return true;
        xlogInvalidIndices (operation, t, s, -1);
        return false;
    }
    static bool xcheckType (const char* operation, int t);
    // The log line of indices outside the tables; a band of -1 is left out.
    [[gnu::cold, gnu::noinline]] static void xlogInvalidIndices (const char* operation, int t, int s, int b);
    // What a getter answers for indices outside the tables.
    static const XBandValues<double> C_noDoubles;
    static const XBandValues<int> C_noInts;
    // The slot definition of (t, s); null without one or for indices outside the tables.
    XDSPParameterDefinition* xslotDefinition (const char* operation, int t, int s, int b) const;

    void xexpandTypes (int first, int last);
    void xexpandType (int t, XDSPParameterID& first, KorvelDSPType dspType, XTaldorProcessType processorType);
    // The remaps' common walk: every expanded address gets its shared proxy, each taking the
    // device ID given (or its own); a failure lets every proxy go and takes the graph offline.
    bool xobtainGraphProxies (const char* failure, const int64* deviceID);
    // The bands a proxy's value goes to: the first band, in walk order, whose address has the
    // proxy's parameter key and whose type is set up with that key. bandKeys lists every expanded
    // address whose type's key set holds its key as (key, band place in walk order), sorted, so
    // that the bands of a key are found without visiting the other addresses or the key sets; it
    // is made again after the addresses, their keys or the key sets changed. bandKeyIndex finds
    // a key's first pair in about one look: open-addressed, a power of two of slots, at most half
    // of them used, an empty one holding a first pair of -1.
    void xforgetBandKeys() noexcept    { bandKeysStale = true; }
    void xmakeBandKeys();
    // The place in bandKeys of the key's first pair; -1 when no band has the key.
    int xfindBandKey (int key) const noexcept;
    void xstoreReportedBandValue (int key, const var& value);
    static constexpr int xbandPlace (int t, int s, int b) noexcept    { return (t * C_slotCount + s) * C_bandPlaceCount + b; }
    // The band's display values, and its text marked to be written when read.
    void xstoreBandDisplay (int t, int s, int b);
    // Stores a proxy's or module's value in a band: slot 11 as binary, the others as int.
    bool xstoreBandValue (int t, int s, int b, const var& value);
    void xcallGraphListeners (KorvelControlGraphType type);
    // Calls the function with (t, s, b, address) for every expanded address, in type, slot and
    // band order; stops at the first call that returns false.
    template <typename Function>
    void xforEachExpanded (Function&& function)
    {
        for (int t = 0; t < C_graphTypeCount; ++t)
            for (int s = 0; s < C_slotCount; ++s)
                for (int b = 0; b < expandedParameters[t][s].size(); ++b)
                    if (! function (t, s, b, *expandedParameters[t][s].getUnchecked (b)))
                        return;
    }

    XDSPParameterDefinition* slotDefinitions[C_graphTypeCount][C_slotCount] {};
    // Keeps the module definition of each slot definition alive.
    XObjectDefinition::Ptr slotDefinitionHolders[C_graphTypeCount][C_slotCount];

    XGraphTable<int> bandRawValues {};
    XGraphTable<double> bandUIValues {};
    XGraphTable<double> bandUIValuesWithCorrectDecimal {};
    // A band's text is written when it is read: a view that draws the curve reads the numbers
    // only, and an update then writes no text. A set bit (band b of type t, slot s) marks a text
    // that its band's raw value has left behind; the slot definition it is written with is the
    // one the value was stored under, since a new definition comes only with new, empty bands.
    mutable XGraphTable<String> bandDisplayStrings;
    mutable std::array<std::array<uint32, (size_t) C_slotCount>, (size_t) C_graphTypeCount> staleBandTexts {};
    XGraphTable<MemoryBlock> bandBinaryValues;

    // What a proxy's value reads of the graph's own fields, kept together and asked for as the
    // value arrives: the key table and the graph listeners.
    struct XBandKeySlot
    {
        int key = 0;
        int first = -1;
    };
    std::vector<XBandKeySlot> bandKeyIndex;
    int bandKeyShift = 32;
    bool bandKeysStale = true;
    std::vector<std::pair<int, int>> bandKeys;
    ListenerList<XControlGraphComponentListener> graphListeners;

    JUCE_LEAK_DETECTOR (XControlGraphComponent)
};
