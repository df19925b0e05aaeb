/*
 * Keeps the tables of band values in step with the offline module or the shared proxies, and
 * answers the view from them. Incoming values take two ways, XcurrentValueUpdatedHandler offline
 * and changeListenerCallback online; both end in xstoreBandValue, whose answer decides whether a
 * single change reaches the graph listeners. A user's change goes the other way, into the table
 * first and then out to the module or proxy. Reports from proxies find their band through a sorted
 * key list and a hash index, which are made on first use and again once marked stale. The remaps
 * fill the proxy arrays in the same order as the expanded addresses, so one band index serves
 * both.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlGraphComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XPrefetch.h"
#include <algorithm>
#include <cmath>
#include <limits>

/*  The graph's band values: the getters the view reads, the stores, the user's change, the
    offline module's and the proxies' values coming back, and the remaps to the graph proxies.
    Message thread only. */

namespace
{
    // A whole number within the int range; a number that is none gives 0.
    int xlimitToInt (double number)
    {
        // NaN is caught first because a limit does not remove it and its conversion to int is
        // undefined. Limiting before the cast keeps large numbers defined: 3.0e9 gives 2147483647.
        // The cast drops the fraction, so 2.9 gives 2 and -2.7 gives -2.
        return std::isnan (number) ? 0 : (int) jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), number);
    }
}

//==============================================================================
bool XControlGraphComponent::xcheckType (const char* operation, int t)
{
    if (isPositiveAndBelow (t, C_graphTypeCount))
        return true;
    XLogger::Xlog (XLogLevelError, "XControlGraphComponent::" + String (operation) + ": Invalid graph type " + String (t));
    return false;
}

// The inline getters return these by reference, so they have to outlive the call.
const XControlGraphComponent::XBandValues<double> XControlGraphComponent::C_noDoubles {};
const XControlGraphComponent::XBandValues<int> XControlGraphComponent::C_noInts {};

void XControlGraphComponent::xlogInvalidIndices (const char* operation, int t, int s, int b)
{
    String line = "XControlGraphComponent::" + String (operation) + ": Invalid graph index, type " + String (t) + " slot " + String (s);
    if (b >= 0)
        line << " band " << b;
    XLogger::Xlog (XLogLevelError, line);
}

//==============================================================================
const MemoryBlock& XControlGraphComponent::XgetUIValueBinaryData (int t, int s, int b) const
{
    // Static, because the caller receives a reference that must stay valid after the return.
    static const MemoryBlock none;
    return xcheckIndices ("XgetUIValueBinaryData", t, s, b) ? bandBinaryValues[(size_t) t][(size_t) s][(size_t) b] : none;
}

const XControlGraphComponent::XBandValues<MemoryBlock>& XControlGraphComponent::XgetUIValueBinaryData (int t, int s) const
{
    static const XBandValues<MemoryBlock> none {};
    return xcheckIndices ("XgetUIValueBinaryData", t, s) ? bandBinaryValues[(size_t) t][(size_t) s] : none;
}

// Writes the text on the first read after a change and returns the kept one until the next change.
// The reference points into the table, so a later read of the same band can alter the text behind
// it.
const String& XControlGraphComponent::XgetDisplayString (int t, int s, int b) const
{
    static const String none;
    if (! xcheckIndices ("XgetDisplayString", t, s, b))
        return none;

    auto& text = bandDisplayStrings[(size_t) t][(size_t) s][(size_t) b];
    auto& stale = staleBandTexts[(size_t) t][(size_t) s];
    // One bit per band in a 32-bit word, which is why a band has to stay below 32. The cast comes
    // before the shift so that band 31 reaches the top bit of an unsigned value.
    const uint32 bit = (uint32) 1 << b;
    if ((stale & bit) != 0)
    {
        stale &= ~bit;
        // The unit always follows: a graph has no show-unit setting of its own.
        if (auto* definition = slotDefinitions[t][s])
            definition->XwriteDisplayString (bandRawValues[(size_t) t][(size_t) s][(size_t) b], true, text);
    }
    return text;
}

XDSPParameterDefinition* XControlGraphComponent::xslotDefinition (const char* operation, int t, int s, int b) const
{
    // A bad index and a missing definition both give null, so the range getters need one test to
    // answer 0.
    return xcheckIndices (operation, t, s, b) ? slotDefinitions[t][s] : nullptr;
}

int XControlGraphComponent::XgetUIRawMaxValue (int t, int s, int b) const
{
    auto* definition = xslotDefinition ("XgetUIRawMaxValue", t, s, b);
    return definition != nullptr ? definition->XgetMaxRawValue() : 0;
}

int XControlGraphComponent::XgetUIRawMinValue (int t, int s, int b) const
{
    auto* definition = xslotDefinition ("XgetUIRawMinValue", t, s, b);
    return definition != nullptr ? definition->XgetMinRawValue() : 0;
}

int XControlGraphComponent::XgetUIRawStep (int t, int s, int b) const
{
    auto* definition = xslotDefinition ("XgetUIRawStep", t, s, b);
    return definition != nullptr ? definition->XgetStepRawValue() : 0;
}

// With a definition, its conversion is limited to the range from minimum to maximum raw value.
// Without one, 2.5 becomes floor(3.0) = 3 and -2.5 becomes ceil(-3.0) = -3; 0.0 takes the second
// branch and gives 0.
int XControlGraphComponent::XgetUIRawValueFromUIValue (int t, int s, double value) const
{
    if (! xcheckIndices ("XgetUIRawValueFromUIValue", t, s))
        return 0;

    if (auto* definition = slotDefinitions[t][s])
    {
        const int raw = definition->XconvertDoubleToRawValue (value);
        if (raw > definition->XgetMaxRawValue())
            return definition->XgetMaxRawValue();
        if (raw < definition->XgetMinRawValue())
            return definition->XgetMinRawValue();
        return raw;
    }

    // Half away from zero.
    return xlimitToInt (value > 0.0 ? std::floor (value + 0.5) : std::ceil (value - 0.5));
}

//==============================================================================
void XControlGraphComponent::xstoreBandDisplay (int t, int s, int b)
{
    // Needs the raw value stored beforehand, as the display forms are worked out from the table.
    // Without a definition the display values and the text mark stay as they were.
    auto* definition = slotDefinitions[t][s];
    if (definition == nullptr)
        return;

    const int raw = bandRawValues[(size_t) t][(size_t) s][(size_t) b];
    bandUIValues[(size_t) t][(size_t) s][(size_t) b] = definition->XconvertDSPtoDoubleDisplayValue (raw);
    bandUIValuesWithCorrectDecimal[(size_t) t][(size_t) s][(size_t) b] = definition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (raw);
    staleBandTexts[(size_t) t][(size_t) s] |= (uint32) 1 << b;
}

// The answer tells the caller whether listeners need a call, so a repeated value costs neither a
// conversion nor a redraw.
bool XControlGraphComponent::XupdateGraphDSPValue (int t, int s, int b, int raw)
{
    if (! xcheckIndices ("XupdateGraphDSPValue", t, s, b) || raw == bandRawValues[(size_t) t][(size_t) s][(size_t) b])
        return false;

    bandRawValues[(size_t) t][(size_t) s][(size_t) b] = raw;
    xstoreBandDisplay (t, s, b);
    return true;
}

bool XControlGraphComponent::XupdateGraphDSPBinaryValue (int t, int s, int b, const var& value)
{
    if (! xcheckIndices ("XupdateGraphDSPBinaryValue", t, s, b))
        return false;

    // Null when the value carries no binary data; the held block is then kept and the band counts
    // as unchanged.
    const auto* block = value.getBinaryData();
    auto& held = bandBinaryValues[(size_t) t][(size_t) s][(size_t) b];
    if (block == nullptr || *block == held)
        return false;

    held = *block;
    if (slotDefinitions[t][s] != nullptr)
    {
        bandUIValues[(size_t) t][(size_t) s][(size_t) b] = 0.0;
        bandUIValuesWithCorrectDecimal[(size_t) t][(size_t) s][(size_t) b] = 0.0;
        bandDisplayStrings[(size_t) t][(size_t) s][(size_t) b].clear();
        // The pending mark is dropped together with the text; otherwise the next read would write
        // a text from the raw value over the cleared one.
        staleBandTexts[(size_t) t][(size_t) s] &= ~((uint32) 1 << b);
    }
    return true;
}

bool XControlGraphComponent::xstoreBandValue (int t, int s, int b, const var& value)
{
    if (s == C_binarySlot)
        return XupdateGraphDSPBinaryValue (t, s, b, value);

    // A double is limited before it becomes an int, since converting one outside the int range is
    // undefined.
    return XupdateGraphDSPValue (t, s, b, value.isDouble() ? xlimitToInt ((double) value) : (int) value);
}

// Checks everything that can refuse the value before the table is touched, so a false answer
// leaves the band as it was. An unchanged value answers true without being sent, unless
// writeUnchanged is set. The graph listeners are not called from here, and a proxy report bringing
// the same value back does not call them either.
bool XControlGraphComponent::XupdateGraphNetworkDSPValue (int t, int s, int b, int raw)
{
    if (! xcheckIndices ("XupdateGraphNetworkDSPValue", t, s, b))
        return false;

    if (raw == bandRawValues[(size_t) t][(size_t) s][(size_t) b] && ! writeUnchanged)
        return true;

    // A value that reaches neither a device nor a module is not taken: the band keeps showing
    // what the device or the module holds.
    auto* address = expandedParameters[t][s][b];
    if (dataValueMode == C_dataValueModeOffline && (offlineModule == nullptr || address == nullptr))
    {
        XLogger::Xlog (XLogLevelError, "XControlGraphComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode");
        return false;
    }
    if (dataValueMode != C_dataValueModeOffline && dataValueMode != C_dataValueModeOnline)
    {
        XLogger::Xlog (XLogLevelError, "XControlGraphComponent->XupdateNetworkDSPValue: Invalid Data Value Mode");
        return false;
    }

    // Stored first: the module's or the proxy's notification then finds the band unchanged.
    bandRawValues[(size_t) t][(size_t) s][(size_t) b] = raw;
    xstoreBandDisplay (t, s, b);

    var value (raw);
    if (dataValueMode == C_dataValueModeOffline)
    {
        // The address is not null here: the offline check above has already returned for a band
        // without one.
        const auto key = (unsigned int) address->XgenerateParamKey();
        if (! offlineModule->XsetCurrentValue (key, value))
            XLogger::Xlog (XLogLevelError, "XControlGraphComponent->XupdateNetworkDSPValue: The module has no current value "
                                               + String::formatted ("%08x", key));
    }
    else if (auto* proxy = graphProxies[t][s][b])
    {
        proxy->XupdateNetwork (value, writeUnchanged);
    }
    return true;
}

//==============================================================================
void XControlGraphComponent::XcurrentValueUpdatedHandler (unsigned int key, bool all)
{
    if (dataValueMode != C_dataValueModeOffline || offlineModule == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlGraphComponent::XcurrentValueUpdatedHandler: Received data update while NOT in offline mode!");
        return;
    }

    // One change goes to the first band, in walk order, whose address has the key; a full
    // refresh reads every band of every set-up type.
    bool found = false;
    // The function's answer steers the walk: true goes on to the next address, false ends it. A
    // single key therefore ends at the first band that has a value for it, while a full refresh
    // goes through every address.
    xforEachExpanded ([&] (int t, int s, int b, XDSPKorvelParameterID& address)
    {
        // For a single key, the type's key set rules out a whole type without generating the key
        // of each of its addresses.
        if (xgetGraphControlID (t) == nullptr || (! all && ! graphKeySets[t].contains ((int) key)))
            return true;

        const int addressKey = address.XgenerateParamKey();
        var value;
        if ((! all && addressKey != (int) key) || ! offlineModule->XgetCurrentValue ((unsigned int) addressKey, value))
            return true;

        found = true;
        // In a full refresh the listeners are not called band by band but once after the walk.
        if (xstoreBandValue (t, s, b, value) && ! all)
            xcallGraphListeners ((KorvelControlGraphType) t);
        return all;
    });

    if (all)
        xcallGraphListeners (C_anyGraphType);
}

// Runs for a proxy that reports a change and, with a null source, as a full pass over all proxies.
// A report settles the online state first and then stores its one value; a reporting proxy without
// a parameter falls through to the full pass. The full pass leaves deviceOnline alone.
KORVEL_HOT_PATH void XControlGraphComponent::changeListenerCallback (ChangeBroadcaster* source)
{
    if (dataValueMode == C_dataValueModeOffline)
    {
        XLogger::Xlog (XLogLevelError, "XControlGraphComponent::changeListenerCallback: Received DSP proxy update while NOT in online mode!");
        return;
    }

    // The byte count runs from bandKeyIndex to the end of graphListeners, so it depends on their
    // declaration order in the class. A field placed between them is fetched too; graphListeners
    // placed before bandKeyIndex would make the difference negative and the size huge.
    XPrefetch::XprefetchObject (&bandKeyIndex, (size_t) (reinterpret_cast<const char*> (&graphListeners + 1)
                                                         - reinterpret_cast<const char*> (&bandKeyIndex)));

    auto usable = [] (const XDSPProxy& proxy) { return proxy.XgetProxyOnlineStatus() && proxy.XgetProxyValueValidatedState(); };

    if (auto* reporting = dynamic_cast<XDSPProxy*> (source))
    {
        // Online once every graph proxy is online and confirmed; offline at one that is not.
        bool online = usable (*reporting);
        // The other proxies are asked only on the way from offline to online. With three proxies,
        // the state turns online at the report that finds all three usable; once online, one
        // unusable reporter is enough to turn it offline, without a walk.
        if (online && ! deviceOnline)
            for (auto& slots : graphProxies)
                for (auto& proxies : slots)
                    for (auto* proxy : proxies)
                        online = online && (proxy == nullptr || usable (*proxy));

        if (online != deviceOnline)
        {
            deviceOnline = online;
            xcallOnlineStatusChanged (deviceOnline);
        }

        if (auto* parameter = reporting->XgetProxyDSPParameter())
        {
            int number = 0;
            const int key = parameter->XgenerateParamKey();
            xstoreReportedBandValue (key, reporting->XgetProxyIntValue (number) ? var (number) : reporting->XgetProxyDSPValue());
            return;
        }
    }

    // Every band from its own proxy.
    for (int t = 0; t < C_graphTypeCount; ++t)
    {
        if (xgetGraphControlID (t) == nullptr)
            continue;
        // The band loop is bounded by the shorter array because the proxies can be cleared while
        // the addresses remain, and getUnchecked does not test the index.
        for (int s = 0; s < C_slotCount; ++s)
            for (int b = 0; b < jmin (expandedParameters[t][s].size(), graphProxies[t][s].size()); ++b)
                if (auto* proxy = graphProxies[t][s].getUnchecked (b))
                    xstoreBandValue (t, s, b, proxy->XgetProxyDSPValue());
    }
    // Called whether or not a band changed, because the answers of the single stores are not
    // collected.
    xcallGraphListeners (C_anyGraphType);
}

// Builds the sorted list of key and band place, then an index from each distinct key to its first
// pair. Both are made together, as the index holds positions in the list.
void XControlGraphComponent::xmakeBandKeys()
{
    bandKeys.clear();
    // A band whose type's key set lacks its key takes no value: it is left out here, the key sets
    // changing only with the addresses.
    xforEachExpanded ([this] (int t, int s, int b, XDSPKorvelParameterID& address)
    {
        const int key = address.XgenerateParamKey();
        if (graphKeySets[t].contains (key))
            bandKeys.emplace_back (key, xbandPlace (t, s, b));
        return true;
    });
    // Pairs sort by key and then by place. Place numbers grow in walk order, so the first pair of
    // a key is also the first band in that order.
    std::sort (bandKeys.begin(), bandKeys.end());

    // Finds the smallest power of two that is at least twice the number of pairs. Three pairs need
    // 6 places, so bits becomes 3, giving 8 slots and a shift of 29; an empty list still gets 2
    // slots and a shift of 31.
    int bits = 1;
    while (((size_t) 1 << bits) < 2 * bandKeys.size())
        ++bits;
    bandKeyShift = 32 - bits;
    bandKeyIndex.assign ((size_t) 1 << bits, XBandKeySlot());
    const size_t mask = bandKeyIndex.size() - 1;
    for (size_t entry = 0; entry < bandKeys.size(); ++entry)
    {
        // Later pairs of the same key are reached by stepping on from the first, so they take no
        // slot of their own.
        if (entry > 0 && bandKeys[entry - 1].first == bandKeys[entry].first)
            continue;
        const int key = bandKeys[entry].first;
        // The product wraps at 32 bits and the shift keeps its top bits as the slot: with a shift
        // of 29, key 1 starts at slot 4 and key 2 at slot 1. xfindBandKey has to use the same
        // formula, or it would start its search elsewhere.
        size_t slot = (size_t) (((uint32) key * 2654435761u) >> bandKeyShift);
        while (bandKeyIndex[slot].first >= 0)
            slot = (slot + 1) & mask;
        bandKeyIndex[slot] = { key, (int) entry };
    }
    bandKeysStale = false;
}

// Call it only after xmakeBandKeys has run: before that the index is empty and the shift of 32 is
// undefined. The search ends because at least half of the slots are empty, and an empty slot's -1
// doubles as the answer for an unknown key.
KORVEL_HOT_PATH int XControlGraphComponent::xfindBandKey (int key) const noexcept
{
    const size_t mask = bandKeyIndex.size() - 1;
    for (size_t slot = (size_t) (((uint32) key * 2654435761u) >> bandKeyShift);; slot = (slot + 1) & mask)
    {
        const auto& held = bandKeyIndex[slot];
        if (held.first < 0 || held.key == key)
            return held.first;
    }
}

KORVEL_HOT_PATH void XControlGraphComponent::xstoreReportedBandValue (int key, const var& value)
{
    if (bandKeysStale)
        xmakeBandKeys();

    // The first band, in walk order, whose address has the key takes the value.
    const int first = xfindBandKey (key);
    // A negative first is raised to 0 only to keep the conversion to size_t harmless; the
    // condition then ends the loop before any pair is read.
    for (size_t entry = (size_t) jmax (first, 0); first >= 0 && entry < bandKeys.size() && bandKeys[entry].first == key; ++entry)
    {
        // Undoes xbandPlace. Type 2, slot 3, band 5 is stored as (2 * 12 + 3) * 32 + 5 = 869; 869
        // / 384 gives 2, 869 / 32 = 27 leaves 3 modulo 12, and 869 % 32 gives 5.
        const int place = bandKeys[entry].second;
        const int t = place / (C_slotCount * C_bandPlaceCount);
        const int s = place / C_bandPlaceCount % C_slotCount;
        const int b = place % C_bandPlaceCount;
        // A type without a graph control ID does not use up the value; the next band with the same
        // key may take it.
        if (xgetGraphControlID (t) == nullptr)
            continue;
        if (xstoreBandValue (t, s, b, value))
            xcallGraphListeners ((KorvelControlGraphType) t);
        return;
    }
}

void XControlGraphComponent::XsynchronizeWithProxyDSPValue()
{
    // The null source matches no proxy, which selects the full pass. In offline mode that call
    // logs an error and stores nothing.
    changeListenerCallback (nullptr);
}

void XControlGraphComponent::XsynchronizeWithRemoteDSPValue()
{
    if (controlType != C_controlTypeOwnProcessor)
        return;

    // Asks only proxies that are online but whose value is not yet validated; the others are left
    // alone.
    for (auto& slots : graphProxies)
        for (auto& proxies : slots)
            for (auto* proxy : proxies)
                if (proxy != nullptr && proxy->XgetProxyOnlineStatus() && ! proxy->XgetProxyValueValidatedState())
                    proxy->XreadProxyDSPValueFromNetwork();
}

//==============================================================================
void XControlGraphComponent::xdetachAllDSPProxy()
{
    xclearGraphDSPProxys();
}

bool XControlGraphComponent::xremapAllDSPProxy()
{
    // The old proxies have to go first, since xobtainGraphProxies appends: a leftover entry would
    // shift the new ones away from their bands.
    xdetachAllDSPProxy();
    return xobtainGraphProxies ("XControlGraphComponent::xremapAllDSPProxy: Cannot obtain DSP Proxy", nullptr);
}

bool XControlGraphComponent::xremapAllDSPProxyToNewDevice (int64 deviceID, XDeviceGenericParameterID*)
{
    xdetachAllDSPProxy();
    return xobtainGraphProxies ("XControlGraphComponent::xremapAllDSPProxyToNewDevice: Cannot obtain DSP Proxy", &deviceID);
}

// Adds one proxy per expanded address, so that entry b of a proxy array belongs to entry b of the
// address array. The walk stops at the first address without a proxy, and the whole remap is then
// abandoned.
bool XControlGraphComponent::xobtainGraphProxies (const char* failure, const int64* deviceID)
{
    bool online = true;
    bool obtained = true;

    xforEachExpanded ([&] (int t, int s, int, XDSPKorvelParameterID& address)
    {
        if (deviceID != nullptr)
        {
            // The new device ID and both keys are in place before the address is handed to the
            // proxy manager. The band key list holds copies of the keys, so it is marked stale as
            // well.
            address.XsetDevicePhysicalID ((unsigned long long) *deviceID);
            address.XregenerateParamKey();
            address.XregenerateProxyKey();
            xforgetBandKeys();
        }

        const auto device = deviceID != nullptr ? (long long) *deviceID : (long long) address.XgetDevicePhysicalID();
        const auto dspValues = XDSPProxyManager::XgetInstance();
        // A missing manager is treated like a missing proxy and ends the walk the same way.
        auto* proxy = dspValues != nullptr ? dspValues->XgetDSPProxyObject (device, &address) : nullptr;
        if (proxy == nullptr)
        {
            obtained = false;
            return false;
        }

        // Held once for each address, so a proxy shared by two addresses is held twice.
        xholdDSPProxy (*proxy);
        graphProxies[t][s].add (proxy);
        online = online && proxy->XgetProxyOnlineStatus() && proxy->XgetProxyValueValidatedState();
        return true;
    });

    // Half a set of proxies would draw some bands from a device and others from nowhere.
    if (! obtained)
        return xabandonRemap (failure);

    // The bands are filled before the online status is announced, so that observers reading them
    // find the proxies' values. Unlike in changeListenerCallback, the status is announced here
    // even when it has not changed.
    XsynchronizeWithProxyDSPValue();
    deviceOnline = online;
    xcallOnlineStatusChanged (deviceOnline);
    return true;
}
