#pragma once

#include "KorvelJuceCoreHeader.h"
#include <map>
#include <vector>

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

    // A line feed and the VALUE_TABLE element: TABLE_ID, NUM_DECIMAL when above 0, one ENTRY
    // line per device value in the device table's order, the closing tag on its own line.
    // False at the first write the stream refuses.
    bool XupdateXML (FileOutputStream* stream) const;

    // Makes a new target table a copy of this one, look-ups and their order included.
    void XcloneObject (XGenericValueTable* target) const;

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
    bool xsearchNearestUIValueFromDouble (double x, int& ui) const    { return XgetUIValueFromUIDouble (x, ui); }
    // The same search on the number a text starts with (0 when none).
    bool XgetUIValueFromUIString (const String& text, int& ui) const;
    // The search by number, then the found UI value's device value.
    bool XgetDSPValueFromUIDouble (double x, int& dsp) const;
    bool XgetDSPValueFromUIString (const String& text, int& dsp) const;

    static constexpr int C_maximumDecimals = 4;

private:
    struct XEntry
    {
        int dsp;
        int ui;
        String shown;
    };

    // Files one entry as read; `logDuplicate` is off when a copy replays entries already logged.
    void xaddEntry (const XEntry& entry, bool logDuplicate);

    // The shown number times 10^k, cut toward zero; false when it does not fit 32 bits.
    static bool xnumberKey (double x, int k, int& key);

    int tableID = -1;
    int numDecimal = 0;
    // The framework's maps with their default 101 slots; the order of dspToUI is the order written.
    HashMap<int, int> dspToUI;
    HashMap<int, int> uiToDSP;
    std::map<int, String> dspToText;
    HashMap<int, int> numberToUI[C_maximumDecimals + 1];
    // Every entry in reading order, so that a copy files them in the same order.
    std::vector<XEntry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericValueTable)
};

/*  A generic protocol's table between integers and texts (element STRING_TO_INT_TABLE), for
    message fields that carry a value as text: the engine writes the text of a value and reads
    the value of a received text. Both directions are keyed by the value itself, the texts by
    their whole text, so two texts never stand for each other.

    Read on the engine's threads and never changed there; the protocol builder edits only its
    own working copy, on the message thread. */
class XGenericStringToValueTable
{
public:
    XGenericStringToValueTable() = default;
    ~XGenericStringToValueTable() = default;

    // TABLE_ID (missing: -1) and every ENTRY child (DSP_STR, DSP_INT); an empty text is
    // skipped, a text or value already listed is logged and skipped. Always true.
    bool XloadXML (const XmlElement* element);

    // A line feed, the STRING_TO_INT_TABLE element with TABLE_ID, one ENTRY line per value in
    // the value table's order (texts escaped), the closing tag on its own line. False at the
    // first write the stream refuses.
    bool XupdateXML (FileOutputStream* stream) const;

    // Empties the target, then gives it this table's ID and every entry.
    void XcloneObject (XGenericStringToValueTable* target) const;

    int XgetTableID() const noexcept        { return tableID; }
    // The protocol builder numbers the tables of its own working copy.
    void XsetTableID (int id) noexcept      { tableID = id; }

    // The entry's text, or the empty text when the value has none.
    String XgetStringFromInt (int value) const;
    // The value of the entry with exactly this text; 0 for an empty text or none.
    int XgetIntFromString (const String& text) const;
    bool XcontainsEntry (int value) const   { return valueToText.contains (value); }

    // Builder edits; each false, changing nothing, when the value (or the new value) does not
    // allow it. A new entry's text is its value in decimal.
    bool XaddNewTableEntry (int value);
    bool XremoveTableEntry (int value);
    bool XupdateEntry (int value, const String& text);
    bool xreKeyEntry (int oldValue, int newValue);

    // The entries, value to text, in their written order.
    const HashMap<int, String>& XgetIntToStringTable() const noexcept    { return valueToText; }

    static const String C_emptyString;

private:
    // Files the text under the value in both directions.
    void xaddEntry (int value, const String& text);
    // After an edit took the text from one entry: the look-up by that text finds the first
    // other entry that still has it, or nothing.
    void xrelinkText (const String& text);

    int tableID = -1;
    HashMap<String, int> textToValue { 101 };
    HashMap<int, String> valueToText { 101 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericStringToValueTable)
};

// A protocol's string tables by table ID, as the fields of its messages resolve them. The
// protocol description owns the tables.
using XGenericStringTableMap = HashMap<int, XGenericStringToValueTable*>;
