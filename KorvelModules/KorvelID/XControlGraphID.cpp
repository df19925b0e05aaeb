/*
 * Stores how one curve of a graph control is bound to a DSP module and converts that binding from
 * and to its XML element. The table of graph types against slots decides which parameter numbers a
 * load reads, which it takes from fixed values and which it leaves alone. graphType stays within 0
 * to 9, because the setter and the load both check it before storing, so it can index the tables.
 * In an element of the older form the type already held selects the curve to read, so it has to be
 * set before the load.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XControlGraphID.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelUtility/XXMLUtility.h"

const String XControlGraphID::C_elementName ("GRAPH_CONTROL");

// Indexed by Slot: the order has to follow SlotGain to SlotFilterType, since both the load and the
// write pick the attribute name by slot number.
const char* const XControlGraphID::C_slotTag[SlotStoredCount] = {
    "GRAPH_GAIN_PARAM_ID", "GRAPH_FREQ_PARAM_ID", "GRAPH_BAND_PARAM_ID", "GRAPH_SLOPE_PARAM_ID",
    "GRAPH_ANGLE_PARAM_ID", "GRAPH_BYPASS_PARAM_ID", "GRAPH_TYPE_PARAM_ID"
};

// Rows: graph types 0 to 9. Columns: gain, frequency, bandwidth, slope, angle, bypass, filter
// type, then the fixed slots 7 to 11.
const bool XControlGraphID::C_graphTypeValueParam[KorvelControlGraphTypeCount][SlotCount] = {
    { true,  true,  true,  false, false, true,  false, false, false, false, false, false },
    { true,  true,  true,  false, false, true,  false, false, false, false, false, false },
    { true,  true,  true,  false, false, true,  false, false, false, false, false, false },
    { false, true,  false, false, true,  true,  false, false, false, false, false, false },
    { false, true,  true,  false, false, true,  false, false, false, false, false, false },
    { false, true,  false, true,  false, true,  true,  false, false, false, false, false },
    { false, true,  false, true,  false, true,  true,  false, false, false, false, false },
    { true,  false, false, false, false, true,  false, false, false, false, false, false },
    { false, false, false, false, false, false, false, true,  true,  true,  true,  false },
    { false, false, false, false, false, false, false, false, false, false, false, true  }
};

// This table and the next are indexed by graph type: type 0 takes 1 to 8 bands and type 7 takes 10
// to 31. The load stores the count it reads without consulting them.
const unsigned char XControlGraphID::C_maxNumOfBand[KorvelControlGraphTypeCount] = { 8, 1, 1, 1, 1, 1, 1, 31, 10, 10 };
const unsigned char XControlGraphID::C_minNumOfBand[KorvelControlGraphTypeCount] = { 1, 1, 1, 1, 1, 1, 1, 10, 1, 1 };

const float XControlGraphID::C_GEQFreqValue[C_GEQBandCount] = {
    20.0f, 25.0f, 31.5f, 40.0f, 50.0f, 63.0f, 80.0f, 100.0f, 125.0f, 160.0f, 200.0f, 250.0f, 315.0f, 400.0f,
    500.0f, 630.0f, 800.0f, 1000.0f, 1250.0f, 1600.0f, 2000.0f, 2500.0f, 3150.0f, 4000.0f, 5000.0f, 6300.0f,
    8000.0f, 10000.0f, 12500.0f, 16000.0f, 20000.0f
};

// Runs in parallel with C_GEQFreqValue: index 17 is 1000.0 there and "1K" here. An entry added to
// or moved in one table needs the same change in the other.
const char* const XControlGraphID::C_GEQFreqString[C_GEQBandCount] = {
    "20", "25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200", "250", "315", "400", "500", "630",
    "800", "1K", "1.25K", "1.6K", "2K", "2.5K", "3.15K", "4K", "5K", "6.3K", "8K", "10K", "12.5K", "16K", "20K"
};

// Entry n belongs to slot 7 + n, so slot 9 gets parameter 3. Type 8 uses the first four entries
// and type 9 only the last.
const short XControlGraphID::C_fixedSlotParam[SlotCount - SlotStoredCount] = { 0, 1, 3, 4, 6 };

XControlGraphID::XControlGraphID()
{
    // -1 marks an unbound slot. Zero cannot serve for that, because it is a real parameter number,
    // as the first fixed slot shows.
    std::fill (std::begin (paramSlots), std::end (paramSlots), (short) -1);
}

//==============================================================================
bool XControlGraphID::XisSlotUsed (int type, int slot)
{
    // Both range checks come before the table lookup, and the short-circuit keeps a bad type or
    // slot from reading outside it.
    return isPositiveAndBelow (type, (int) KorvelControlGraphTypeCount) && isPositiveAndBelow (slot, (int) SlotCount)
        && C_graphTypeValueParam[type][slot];
}

void XControlGraphID::XsetGraphType (KorvelControlGraphType type)
{
    // An invalid type leaves the old one in place. Changing the type does not touch the slots, so
    // numbers bound for the former type remain until they are set or loaded again.
    if (isPositiveAndBelow ((int) type, (int) KorvelControlGraphTypeCount))
        graphType = type;
}

short XControlGraphID::XgetParamSlot (int slot) const
{
    return isPositiveAndBelow (slot, (int) SlotCount) ? paramSlots[slot] : (short) -1;
}

void XControlGraphID::XsetParamSlot (int slot, short param)
{
    if (isPositiveAndBelow (slot, (int) SlotCount))
        paramSlots[slot] = param;
}

//==============================================================================
void XControlGraphID::xreadSlots (const XmlElement* element, const int* slots, const char* const* names, int count)
{
    // slots and names are parallel arrays of count entries. Only the low 16 bits of a number are
    // kept: 70000 becomes 4464, and 65535 becomes -1, the same as a missing attribute.
    for (int index = 0; index < count; ++index)
        paramSlots[slots[index]] = element->hasAttribute (names[index])
                                     ? (short) (XDSPParameterID::xreadNumberAttribute (element, names[index]) & 0xffff)
                                     : (short) -1;
}

bool XControlGraphID::XloadControlGraphParamXML (const XmlElement* element)
{
    const auto type = (int) XDSPParameterID::xreadNumberAttribute (element, "GRAPH_TYPE");
    moduleID = (unsigned short) (XDSPParameterID::xreadUnsignedAttribute (element, "GRAPH_MODULE_ID") & 0xffffu);
    moduleDefinitionName = element->getStringAttribute ("GRAPH_MODULE_DEF_NAME");

    if (isPositiveAndBelow (type, (int) KorvelControlGraphTypeCount))
    {
        graphType = (KorvelControlGraphType) type;

        // Slots the type does not use are skipped, not reset, so they keep what the object held
        // before the load.
        for (int slot = 0; slot < SlotStoredCount; ++slot)
            if (C_graphTypeValueParam[type][slot])
                xreadSlots (element, &slot, &C_slotTag[slot], 1);

        // These numbers are never written to the XML, so a load has to restore them from the
        // table.
        for (int slot = SlotStoredCount; slot < SlotCount; ++slot)
            if (C_graphTypeValueParam[type][slot])
                paramSlots[slot] = C_fixedSlotParam[slot - SlotStoredCount];

        // High-pass and low-pass curves have one band whatever the attribute says. For the other
        // types the low 8 bits count, so 256 would be stored as 0.
        numOfBand = (type == KorvelControlGraphTypeHighPass || type == KorvelControlGraphTypeLowPass)
                      ? (unsigned char) 1
                      : (unsigned char) (XDSPParameterID::xreadUnsignedAttribute (element, "GRAPH_NUM_BAND") & 0xffu);
        return true;
    }

    // The older loudspeaker form: one element holds the parametric, high-pass and low-pass
    // curves, each binding reads its own by the type it was preset to.
    static const int filterSlots[] = { SlotFrequency, SlotSlope, SlotBypass, SlotFilterType };
    // The order of the names here and in lowPassNames has to match filterSlots, entry by entry.
    static const char* const highPassNames[] = { "GRAPH_HP_FREQ_PARAM_ID", "GRAPH_HP_SLOPE_PARAM_ID",
                                                 "GRAPH_HP_BYPASS_PARAM_ID", "GRAPH_HP_TYPE_PARAM_ID" };
    static const char* const lowPassNames[] = { "GRAPH_LP_FREQ_PARAM_ID", "GRAPH_LP_SLOPE_PARAM_ID",
                                                "GRAPH_LP_BYPASS_PARAM_ID", "GRAPH_LP_TYPE_PARAM_ID" };
    static const int parametricSlots[] = { SlotGain, SlotFrequency, SlotBandwidth, SlotBypass };
    static const char* const parametricNames[] = { C_slotTag[SlotGain], C_slotTag[SlotFrequency],
                                                   C_slotTag[SlotBandwidth], C_slotTag[SlotBypass] };

    // This is the type from before the load, as the element gave no usable one. Types other than
    // these three keep their slots and band count.
    switch (graphType)
    {
        case KorvelControlGraphTypeParametric:
            xreadSlots (element, parametricSlots, parametricNames, 4);
            numOfBand = 8;
            break;
        case KorvelControlGraphTypeHighPass:
            xreadSlots (element, filterSlots, highPassNames, 4);
            numOfBand = 1;
            break;
        case KorvelControlGraphTypeLowPass:
            xreadSlots (element, filterSlots, lowPassNames, 4);
            numOfBand = 1;
            break;
        default:
            break;
    }

    return true;
}

bool XControlGraphID::XupdateControlGraphParamXML (FileOutputStream* stream) const
{
    XXMLPieces pieces;
    // The element is gathered completely before the stream is touched, so a refused append writes
    // nothing.
    return XappendControlGraphParamXML (pieces) && pieces.writeTo (stream);
}

bool XControlGraphID::XappendControlGraphParamXML (XXMLPieces& pieces) const
{
    // The numbers are the lengths of the literals, 24 for the module name attribute with its
    // leading space, equals sign and quote. Changing a text means changing its count.
    if (! (pieces.append ("\n<", 2) && pieces.append (C_elementName)
           && pieces.appendNumberAttribute ("GRAPH_TYPE", (int) graphType)
           && pieces.appendNumberAttribute ("GRAPH_MODULE_ID", moduleID)
           && pieces.append (" GRAPH_MODULE_DEF_NAME=\"", 24) && pieces.appendEscaped (moduleDefinitionName) && pieces.append ("\"", 1)))
        return false;

    // What decides is whether a slot is bound, not whether the type uses it. The fixed slots 7 to
    // 11 lie outside this loop.
    for (int slot = 0; slot < SlotStoredCount; ++slot)
        if (paramSlots[slot] >= 0 && ! pieces.appendNumberAttribute (C_slotTag[slot], paramSlots[slot]))
            return false;

    if (numOfBand != 0 && ! pieces.appendNumberAttribute ("GRAPH_NUM_BAND", numOfBand))
        return false;

    return pieces.append (">\n</", 4) && pieces.append (C_elementName) && pieces.append (">", 1);
}

void XControlGraphID::XcopyFromIDObject (const XControlGraphID* other)
{
    if (other == nullptr || other == this)
        return;

    graphType = other->graphType;
    moduleID = other->moduleID;
    moduleDefinitionName = other->moduleDefinitionName;
    std::copy (std::begin (other->paramSlots), std::end (other->paramSlots), std::begin (paramSlots));
    numOfBand = other->numOfBand;
}
