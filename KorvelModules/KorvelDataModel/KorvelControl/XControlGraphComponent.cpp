/*
 * Expands each graph type's binding into processor addresses, one per used slot and band, and
 * keeps them in step with later changes. Loading, cloning and a new band count end in
 * xexpandTypes, which drops the old addresses, band values and proxies of the types concerned and
 * builds new addresses from the binding and the template parameterList[0]. The count is read from
 * the binding, so it must be stored there before an expansion. Changes of device, project, module
 * or processor type edit the expanded addresses in place instead. After loading, the proxies are
 * mapped once the addresses exist.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlGraphComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelUtility/XLogger.h"

/*  The graph's life cycle, its expansion of the bindings into processor addresses, the band
    counts, the address changes a page or compile makes and the editing attributes. */

namespace
{
    constexpr const char* C_noParameterFailure =
        "XControlGraphComponent::xexpandDSPParameterBasedOnBand: NO Control Parameter detected! ignore controlling of graph";

    // The FIR types: every band addresses the same module parameters (aux 0).
    bool xisFilterDesignType (int t)
    {
        // These types are told apart in xexpandType alone, where their bands get equal addresses.
        return t == 8 || t == 9;
    }

    // A band count within the range of its graph type.
    unsigned char xlimitBandCount (int t, int count)
    {
        // The type indexes both tables, so it must be valid before the call. The count comes in as
        // an int and is narrowed after limiting, so it cannot wrap.
        return (unsigned char) jlimit ((int) XControlGraphID::C_minNumOfBand[t], (int) XControlGraphID::C_maxNumOfBand[t], count);
    }
}

XControlGraphComponent::XControlGraphComponent() = default;

XControlGraphComponent::~XControlGraphComponent()
{
    // Done in this destructor because the graph's own arrays are already gone when the base's
    // destructor runs.
    xdetachAllDSPProxy();
    xclearGraphDSPParameters();
}

//==============================================================================
void XControlGraphComponent::XobjectInitialize()
{
    // The graph's counts, addresses and proxies are emptied before the base initialises its own
    // part.
    std::fill (std::begin (bandCounts), std::end (bandCounts), (unsigned char) 0);
    xclearGraphDSPParameters();
    xclearGraphDSPProxys();

    XControlBaseComponent::XobjectInitialize();

    // Online only once every graph proxy has reported.
    deviceOnline = false;
}

void XControlGraphComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // The base part is copied before the type check, so a target of another kind still receives it
    // and misses only the graph's part.
    XControlBaseComponent::XobjectClone (target, flag);

    auto* graph = dynamic_cast<XControlGraphComponent*> (target);
    if (graph == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlGraphComponent::XobjectClone: Invalid object type!");
        return;
    }

    std::copy (std::begin (bandCounts), std::end (bandCounts), std::begin (graph->bandCounts));

    // The target builds its own addresses from its own bindings and its own parameterList[0]; this
    // graph's addresses are not shared or copied. Without the flag it gets the counts but no
    // expansion here.
    if (flag)
        for (int t = 0; t < C_graphTypeCount; ++t)
            if (auto* binding = graph->xgetGraphControlID (t))
                if (binding->XgetNumOfBand() != 0)
                    graph->xexpandDSPParameterBasedOnBand (t, binding->XgetNumOfBand());
}

bool XControlGraphComponent::XloadXML (XmlElement* element)
{
    if (! XControlBaseComponent::XloadXML (element))
        return false;

    for (int t = 0; t < C_graphTypeCount; ++t)
    {
        auto* binding = xgetGraphControlID (t);
        // A type without a binding or with 0 bands is passed over: it is neither raised to its
        // minimum nor expanded.
        if (binding == nullptr || binding->XgetNumOfBand() == 0)
            continue;

        // A count from the file is kept within its type's range, as a page's setting is: what
        // the graph reports and writes is what it expands.
        const int read = binding->XgetNumOfBand();
        const auto count = xlimitBandCount (t, read);
        if (count != read)
            XLogger::Xlog (XLogLevelError, "XControlGraphComponent::XloadXML: GRAPH_NUM_BAND " + String (read) + " of graph type "
                                                 + String (t) + " limited to " + String ((int) count));

        // The count goes into the binding, which the expansion reads, and into bandCounts, which
        // XgetNumberOfEQBand reports; the two have to stay equal.
        binding->XsetNumOfBand (count);
        bandCounts[t] = count;
        xexpandDSPParameterBasedOnBand (t, count);
    }

    // The graph goes online as its proxies report; a proxy that cannot be had is logged there.
    xremapAllDSPProxy();
    // A failed expansion is logged but does not fail the load; false comes from the base alone.
    return true;
}

//==============================================================================
void XControlGraphComponent::XsetNumberOfFrequencyBand (unsigned char bandCount)
{
    for (int t = 0; t < C_graphTypeCount; ++t)
        if (auto* binding = xgetGraphControlID (t))
        {
            // One request is limited per type, so the types may end with different counts: if one
            // allows at most 10 bands and another 4, a request for 8 gives 8 and 4. A request for
            // 0 gives the type's minimum.
            const auto count = xlimitBandCount (t, bandCount);
            bandCounts[t] = count;
            binding->XsetNumOfBand (count);
        }

    // Runs after the loop has stored the counts of all types, and before the callback, so that
    // whoever is told finds the new addresses.
    xexpandDSPParameterBasedOnBand (bandCount);
    XinvokeDataModelUpdatedCallback();
}

void XControlGraphComponent::XnumOfFrequencyBandUpdatedHandler (unsigned int count)
{
    // Held to 255 before narrowing: 300 would otherwise wrap to 44, a plausible but wrong count,
    // while 255 is then limited to each type's maximum.
    XsetNumberOfFrequencyBand ((unsigned char) jmin (count, 255u));
    XcurrentValueUpdatedHandler (0, true);
}

void XControlGraphComponent::XgetAvailableGraphType (bool (&available)[C_graphTypeCount]) const
{
    // A type counts as available through its binding alone, even with 0 bands.
    for (int t = 0; t < C_graphTypeCount; ++t)
        available[t] = xgetGraphControlID (t) != nullptr;
}

void XControlGraphComponent::XgetNumberOfEQBand (unsigned char (&counts)[C_graphTypeCount]) const
{
    std::copy (std::begin (bandCounts), std::end (bandCounts), std::begin (counts));
}

//==============================================================================
void XControlGraphComponent::xexpandDSPParameterBasedOnBand (int t, int)
{
    // The count argument is unused and unnamed here and in the overload for all types; the
    // binding's own count decides.
    if (xcheckType ("xexpandDSPParameterBasedOnBand", t))
        xexpandTypes (t, t);
}

void XControlGraphComponent::xexpandDSPParameterBasedOnBand (int)
{
    xexpandTypes (0, C_graphTypeCount - 1);
}

void XControlGraphComponent::xexpandTypes (int first, int last)
{
    // Tested before anything is cleared, so a graph without a first parameter keeps the expansion
    // it has.
    auto* templateAddress = parameterList[0];
    if (templateAddress == nullptr)
    {
        XLogger::Xlog (XLogLevelError, C_noParameterFailure);
        return;
    }

    for (int t = first; t <= last; ++t)
    {
        // Clearing also resets the band values and texts, so they start from 0 and empty after
        // each expansion.
        xclearGraphDSPParameters (t);
        xclearGraphDSPProxys (t);
    }

    // Only an own-processor template gives a DSP and processor type.
    auto* own = dynamic_cast<XDSPKorvelParameterID*> (templateAddress);
    // Read once for all types of the run. XupdateKorvelDSPParameterDSPDeviceType can replace the
    // device type in the finished addresses later.
    const auto dspType = own != nullptr ? own->XgetDSPDeviceType() : (KorvelDSPType) 0;
    const auto processorType = own != nullptr ? own->XgetTaldorProcessorType() : XTaldorProcessTypeDSP;

    for (int t = first; t <= last; ++t)
        xexpandType (t, *templateAddress, dspType, processorType);
}

// Adds one address per band for each slot that its type uses and that has a parameter: 3 such
// slots with 5 bands give 15 addresses. The device and project come from the template, the module
// and parameter from the binding. The type's arrays must have been cleared before, as addresses
// are appended and their index is the band.
void XControlGraphComponent::xexpandType (int t, XDSPParameterID& first, KorvelDSPType dspType, XTaldorProcessType processorType)
{
    auto* binding = xgetGraphControlID (t);
    if (binding == nullptr)
        return;

    // The slots are judged by t, so a binding that states another type would be read by the wrong
    // slot table; its type stays empty.
    if ((int) binding->XgetGraphType() != t)
    {
        XLogger::Xlog (XLogLevelError, "XControlGraphComponent->xexpandDSPParameterBasedOnBand: Invalid mismatch graphType:"
                                           + String ((int) binding->XgetGraphType()));
        return;
    }

    // Limits the count at the top once more, for a binding whose count was not set through
    // xlimitBandCount. With 0 bands no address is added and no definition is fetched.
    const int bands = jmin ((int) binding->XgetNumOfBand(), (int) XControlGraphID::C_maxNumOfBand[t]);

    for (int s = 0; s < C_slotCount; ++s)
    {
        const auto parameter = binding->XgetParamSlot (s);
        // A negative parameter means that there is none to address; the test has to come before
        // the narrowing to unsigned char, which would turn -1 into 255.
        if (! XControlGraphID::XisSlotUsed (t, s) || parameter < 0)
            continue;

        for (int b = 0; b < bands; ++b)
        {
            auto* address = expandedParameters[t][s].add (new XDSPKorvelParameterID());
            address->XsetDevicePhysicalID (first.XgetDevicePhysicalID());
            address->XsetDeviceProjectPermID (first.XgetDeviceProjectPermID());
            address->XsetModulePermID (binding->XgetModuleID());
            address->XsetModuleDefinitionName (binding->XgetModuleDefinitionName());
            address->XsetDSPModType (first.XgetDSPModType());
            address->XsetDSPChannelID (XCompilableComponent::C_moduleChannel);
            // The aux ID is what tells the bands of a slot apart: band 3 gets aux 3. For types 8
            // and 9 it stays 0, so their bands share one address.
            address->XsetDSPAuxID (xisFilterDesignType (t) ? (unsigned char) 0 : (unsigned char) b);
            address->XsetDSPParamID ((unsigned char) parameter);
            address->XsetDSPDeviceType (dspType);
            address->XsetTaldorProcessorType (processorType);

            // Made after the fields are filled in, so that it belongs to the finished address. The
            // map serves as a set, with the key as its own value; equal addresses leave one entry.
            const int key = address->XregenerateParamKey();
            if (! graphKeySets[t].contains (key))
                graphKeySets[t].set (key, key);
            xforgetBandKeys();

            // The cache leaves the base holding the definition of the last slot expanded.
            if (b == 0)
            {
                // Fetched for the first band alone, as the bands of a slot share module and
                // parameter. The holder has to be copied right after this call, since the next
                // slot's call replaces it in the base.
                slotDefinitions[t][s] = dynamic_cast<XDSPParameterDefinition*> (xobtainDSPParameterCache (address));
                slotDefinitionHolders[t][s] = slotDefinitions[t][s] != nullptr ? moduleDefinitionHolder : nullptr;
            }
        }
    }
}

void XControlGraphComponent::xclearGraphDSPParameters()
{
    for (int t = 0; t < C_graphTypeCount; ++t)
        xclearGraphDSPParameters (t);
}

void XControlGraphComponent::xclearGraphDSPParameters (int t)
{
    if (! xcheckType ("xclearGraphDSPParameters", t))
        return;

    // What is kept about the band keys goes together with the addresses it was formed from.
    xforgetBandKeys();

    // The binary values stay: a coefficient block is kept until another arrives.
    for (int s = 0; s < C_slotCount; ++s)
    {
        expandedParameters[t][s].clear();
        bandRawValues[(size_t) t][(size_t) s].fill (0);
        bandUIValues[(size_t) t][(size_t) s].fill (0.0);
        bandUIValuesWithCorrectDecimal[(size_t) t][(size_t) s].fill (0.0);
        bandDisplayStrings[(size_t) t][(size_t) s].fill (String());
        staleBandTexts[(size_t) t][(size_t) s] = 0;
        // The plain pointer is cleared before the holder stored with it.
        slotDefinitions[t][s] = nullptr;
        slotDefinitionHolders[t][s] = nullptr;
    }
    graphKeySets[t].clear();
}

void XControlGraphComponent::xclearGraphDSPProxys()
{
    for (int t = 0; t < C_graphTypeCount; ++t)
        xclearGraphDSPProxys (t);
}

void XControlGraphComponent::xclearGraphDSPProxys (int t)
{
    if (! xcheckType ("xclearGraphDSPProxys", t))
        return;

    for (auto& proxies : graphProxies[t])
    {
        // The proxies are released one by one before the array is emptied; an entry may be null
        // where a band has no proxy.
        for (auto* proxy : proxies)
            if (proxy != nullptr)
                xreleaseDSPProxy (*proxy);
        proxies.clear();
    }
}

//==============================================================================
bool XControlGraphComponent::XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& allDevices, XDeviceIDMap& dspDevices,
                                                                  XDeviceGenericParameterMap& genericParameters,
                                                                  XDeviceDSPTypeMap& dspTypes)
{
    // The result is the base's alone; the walk over the expanded addresses does not change it. An
    // address with project ID 0 keeps its physical ID.
    const bool result = XControlBaseComponent::XupdateDSPParameterPhysicalDeviceID (allDevices, dspDevices, genericParameters, dspTypes);

    xforEachExpanded ([&allDevices] (int, int, int, XDSPKorvelParameterID& address)
    {
        // A device the map lacks gives 0.
        if (const auto projectID = address.XgetDeviceProjectPermID(); projectID != 0)
            address.XsetDevicePhysicalID ((unsigned long long) allDevices[(short) projectID]);
        return true;
    });
    return result;
}

void XControlGraphComponent::XsetDSPParameterDeviceProjectID (unsigned short deviceProjectID)
{
    // A later expansion copies the project ID from parameterList[0], so that address has to carry
    // the new ID as well as the expanded ones.
    XControlBaseComponent::XsetDSPParameterDeviceProjectID (deviceProjectID);
    xforEachExpanded ([deviceProjectID] (int, int, int, XDSPKorvelParameterID& address)
    {
        address.XsetDeviceProjectPermID (deviceProjectID);
        return true;
    });
}

void XControlGraphComponent::XsetDSPParameterModuleID (unsigned short moduleID)
{
    XControlBaseComponent::XsetDSPParameterModuleID (moduleID);
    xforEachExpanded ([moduleID] (int, int, int, XDSPKorvelParameterID& address)
    {
        address.XsetModulePermID (moduleID);
        // Follows the new module ID, so that the key is not formed from the old one.
        address.XregenerateProxyKey();
        return true;
    });

    // The bindings need the ID too: xexpandType takes the module from them, and the next change of
    // the band count would otherwise go back to the old module.
    for (int t = 0; t < C_graphTypeCount; ++t)
        if (auto* binding = xgetGraphControlID (t))
            binding->XsetModuleID (moduleID);
}

void XControlGraphComponent::XupdateKorvelDSPParameterDSPDeviceType (KorvelDSPType dspType)
{
    // The bindings hold no processor type; a later expansion reads it from parameterList[0] again.
    XControlBaseComponent::XupdateKorvelDSPParameterDSPDeviceType (dspType);
    xforEachExpanded ([dspType] (int, int, int, XDSPKorvelParameterID& address)
    {
        address.XsetDSPDeviceType (dspType);
        return true;
    });
}

//==============================================================================
void XControlGraphComponent::XgetGraphEditingAttributes (double& maximum, double& minimum, KorvelBooleanAttribute& showMagnitude,
                                                         KorvelBooleanAttribute& showPhase) const
{
    // Without a module or matching attributes the four arguments are left as they came, so the
    // caller has to give them starting values.
    if (offlineModule == nullptr)
        return;
    if (auto* attributes = dynamic_cast<XDSPComponentEditingAttributes*> (offlineModule->XgetEditingAttributes()))
        attributes->XgetGraphAttributes (maximum, minimum, showMagnitude, showPhase);
}

void XControlGraphComponent::XsetGraphEditingAttributes (double maximum, double minimum, KorvelBooleanAttribute showMagnitude,
                                                         KorvelBooleanAttribute showPhase)
{
    if (offlineModule == nullptr)
        return;

    // Unlike the getter, the setter creates the attributes when there are none of the expected
    // type.
    auto* attributes = dynamic_cast<XDSPComponentEditingAttributes*> (offlineModule->XgetEditingAttributes());
    if (attributes == nullptr)
        attributes = dynamic_cast<XDSPComponentEditingAttributes*> (offlineModule->XcreateEditingAttributes());
    if (attributes == nullptr)
        return;

    // The module, not the graph, is marked modified, and only if the attributes report a change.
    if (attributes->XsetGraphAttributes (maximum, minimum, showMagnitude, showPhase))
        offlineModule->XpropagateParentModifiedState (true);
}

//==============================================================================
void XControlGraphComponent::XaddParameterModifiedListener (XControlGraphComponentListener* listener)
{
    // The listeners are called by reference, so a null one must not enter the list.
    if (listener == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlGraphComponent::XaddParameterModifiedListener: Invalid listener");
        return;
    }
    graphListeners.add (listener);
}

void XControlGraphComponent::XremoveParameterModifiedListener (XControlGraphComponentListener* listener)
{
    // The list holds plain pointers, so a listener has to be removed before it is destroyed.
    graphListeners.remove (listener);
}

void XControlGraphComponent::xcallGraphListeners (KorvelControlGraphType type)
{
    // The graph and the type are passed along, so one listener can serve several graphs and redraw
    // just the type that changed.
    graphListeners.call ([this, type] (XControlGraphComponentListener& listener)
                         { listener.XcontrolGraphComponentValueChangedHandler (this, type); });
}
