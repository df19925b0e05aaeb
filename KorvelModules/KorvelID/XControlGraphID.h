#pragma once

#include "KorvelJuceCoreHeader.h"

class XXMLPieces;

// The kinds of curve a graph control draws.
enum KorvelControlGraphType : int
{
    KorvelControlGraphTypeParametric = 0,
    KorvelControlGraphTypeHighPass = 5,
    KorvelControlGraphTypeLowPass = 6,
    KorvelControlGraphTypeGraphicEQ = 7,
    KorvelControlGraphTypeCount = 10
};

// Binds one curve of a graph control to one DSP module: the kind of curve, the module instance,
// the parameter number of each role the curve uses (gain, frequency, bandwidth, slope, angle,
// bypass, filter type, and five fixed numbers of types 8 and 9; -1 where not bound) and the
// number of bands. The graph control expands it into one processor parameter address per used
// role and band. Element GRAPH_CONTROL.
class XControlGraphID
{
public:
    enum Slot
    {
        SlotGain = 0,
        SlotFrequency = 1,
        SlotBandwidth = 2,
        SlotSlope = 3,
        SlotAngle = 4,
        SlotBypass = 5,
        SlotFilterType = 6,
        SlotStoredCount = 7,    // the slots written to XML
        SlotCount = 12
    };

    XControlGraphID();

    //==============================================================================
    // Reads a binding of type 0 to 9 from its own attributes; an element whose GRAPH_TYPE lies
    // outside 0 to 9 is the older form that holds several curves, from which the binding reads
    // the curve of the type it already has (0, 5 or 6). Never fails.
    bool XloadControlGraphParamXML (const XmlElement* element);
    // The whole GRAPH_CONTROL element; the name is escaped. False at the first refused write.
    bool XupdateControlGraphParamXML (FileOutputStream* stream) const;
    // The same element added to one being gathered (the control's).
    bool XappendControlGraphParamXML (XXMLPieces& pieces) const;

    void XcopyFromIDObject (const XControlGraphID* other);

    //==============================================================================
    KorvelControlGraphType XgetGraphType() const            { return graphType; }
    // Types outside 0 to 9 are refused.
    void XsetGraphType (KorvelControlGraphType type);
    unsigned short XgetModuleID() const                     { return moduleID; }
    void XsetModuleID (unsigned short id)                   { moduleID = id; }
    const String& XgetModuleDefinitionName() const          { return moduleDefinitionName; }
    void XsetModuleDefinitionName (const String& name)      { moduleDefinitionName = name; }
    // -1 for a slot outside 0 to 11.
    short XgetParamSlot (int slot) const;
    void XsetParamSlot (int slot, short param);
    unsigned char XgetNumOfBand() const                     { return numOfBand; }
    void XsetNumOfBand (unsigned char count)                { numOfBand = count; }

    // Whether a type uses a slot (false outside the tables).
    static bool XisSlotUsed (int graphType, int slot);

    //==============================================================================
    static const bool C_graphTypeValueParam[KorvelControlGraphTypeCount][SlotCount];
    static const unsigned char C_maxNumOfBand[KorvelControlGraphTypeCount];
    static const unsigned char C_minNumOfBand[KorvelControlGraphTypeCount];

    static constexpr int C_GEQBandCount = 31;
    static const float C_GEQFreqValue[C_GEQBandCount];
    static const char* const C_GEQFreqString[C_GEQBandCount];

    // The parameter numbers of the fixed slots 7 to 11 (types 8 and 9).
    static const short C_fixedSlotParam[SlotCount - SlotStoredCount];

    static const String C_elementName;                      // "GRAPH_CONTROL"
    static const char* const C_slotTag[SlotStoredCount];    // GRAPH_GAIN_PARAM_ID ...

private:
    void xreadSlots (const XmlElement* element, const int* slots, const char* const* names, int count);

    KorvelControlGraphType graphType = KorvelControlGraphTypeParametric;
    unsigned short moduleID = 0;
    String moduleDefinitionName;
    short paramSlots[SlotCount];
    unsigned char numOfBand = 0;

    JUCE_LEAK_DETECTOR (XControlGraphID)
};
