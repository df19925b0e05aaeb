#pragma once

#include "KorvelJuceCoreHeader.h"
#include <map>

/*  A generic protocol's table of named values (element VALUE_TABLE): entry by entry, a device
    value maps to a UI value and to the text shown for it. A parameter address with a table
    attached converts through it instead of scaling, and finds the UI value of a number the
    user typed by the number that the shown text carries.

    A table is read once and never changed after; the look-ups take no lock and may run on any
    thread that converts a value. The protocol description owns its tables. */
class XGenericValueTable
{
public:
    XGenericValueTable();
    ~XGenericValueTable() = default;

    // Reads a VALUE_TABLE element into this new table: TABLE_ID (missing: -1), NUM_DECIMAL
    // (at most 4), then every ENTRY child (DSP, UI, DS; an empty DS shows the UI value). The
    // first entry of a device value wins, a later one is logged as a duplicate; the first
    // device value of a UI value wins. Always true.
    bool XloadXML (const XmlElement* element);

    int XgetTableID() const         { return tableID; }
    int XgetNumDecimal() const      { return numDecimal; }

    // False (out unchanged) when the value is not listed.
    bool XgetDSPValueFromUIValue (int ui, int& dsp) const;
    bool XgetUIValueFromDSPValue (int dsp, int& ui) const;
    // The shown text, owned by the table; null when not listed. From a UI value: the text of
    // the device value it maps to.
    const String* XgetUIStringFromUIValue (int ui) const;
    const String* XgetUIStringFromDSPValue (int dsp) const;
    // The UI value of the entry whose shown number matches x at the finest resolution that
    // the decimals keep (cutting toward zero at each), then at each coarser one.
    bool XgetUIValueFromUIDouble (double x, int& ui) const;

    static constexpr int C_maximumDecimals = 4;

private:
    // The shown number times 10^k, cut toward zero; false when it does not fit 32 bits.
    static bool xnumberKey (double x, int k, int& key);

    int tableID = -1;
    int numDecimal = 0;
    // The framework's maps with their default 101 slots.
    HashMap<int, int> dspToUI;
    HashMap<int, int> uiToDSP;
    std::map<int, String> dspToText;
    HashMap<int, int> numberToUI[C_maximumDecimals + 1];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericValueTable)
};
