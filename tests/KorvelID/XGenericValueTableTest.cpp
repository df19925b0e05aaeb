#include "KorvelJuceHeader.h"
#include "KorvelID/XGenericValueTable.h"
#include "XGenericParameterTestSupport.h"
#include "XLogCapture.h"

using namespace korvelgenerictest;

namespace
{
    void load (XGenericValueTable& table, const String& text)
    {
        const auto element = parse (text);
        ASSERT_NE (element, nullptr);
        EXPECT_TRUE (table.XloadXML (element.get()));
    }

    // A look-up's text, "<none>" for none.
    String shown (const String* text)   { return text != nullptr ? *text : String ("<none>"); }
    String shown (const char* text)     { return text != nullptr ? String (text) : String ("<none>"); }
}

// The entries map both ways: the first entry of a device value wins (later ones are logged),
// the first device value of a UI value wins, and a missing text shows the UI value.
TEST (XGenericValueTableTest, EntriesMapBothWays)
{
    XLogCapture log;
    XGenericValueTable table;
    load (table, "<VALUE_TABLE TABLE_ID=\"5\" NUM_DECIMAL=\"7\">"
                 "<ENTRY DSP=\"0\" UI=\"0\" DS=\"OFF\"/>"
                 "<ENTRY DSP=\"1\" UI=\"1\" DS=\"-80.0 dB\"/>"
                 "<ENTRY DSP=\"2\" UI=\"1\" DS=\"-79.5 dB\"/>"
                 "<ENTRY DSP=\"1\" UI=\"9\" DS=\"again\"/>"
                 "<ENTRY DSP=\"-2147483648\" UI=\"12\"/>"
                 "<OTHER DSP=\"3\" UI=\"3\"/></VALUE_TABLE>");

    EXPECT_EQ (table.XgetTableID(), 5);
    EXPECT_EQ (table.XgetNumDecimal(), 4);
    EXPECT_EQ (log.XcountErrorLines ("XGenericValueTable::XloadXML: Duplicate table entry:1"), 1);

    struct Case
    {
        int dsp;
        bool listed;
        int ui;
        const char* text;
    };

    const Case byDevice[] = {
        { 0, true, 0, "OFF" },
        { 1, true, 1, "-80.0 dB" },
        { 2, true, 1, "-79.5 dB" },
        { -2147483647 - 1, true, 12, "12" },
        { 3, false, 0, nullptr },
    };

    for (const auto& c : byDevice)
    {
        int ui = -99;
        EXPECT_EQ (table.XgetUIValueFromDSPValue (c.dsp, ui), c.listed) << c.dsp;
        EXPECT_EQ (ui, c.listed ? c.ui : -99) << c.dsp;
        EXPECT_EQ (shown (table.XgetUIStringFromDSPValue (c.dsp)), shown (c.text));
    }

    const Case byUI[] = {
        { 1, true, 1, "-80.0 dB" },
        // The duplicate's UI value was new: it maps to the device value of the first entry.
        { 1, true, 9, "-80.0 dB" },
        { 0, true, 0, "OFF" },
        { 0, false, 4, nullptr },
    };

    for (const auto& c : byUI)
    {
        int dsp = -99;
        EXPECT_EQ (table.XgetDSPValueFromUIValue (c.ui, dsp), c.listed) << c.ui;
        EXPECT_EQ (dsp, c.listed ? c.dsp : -99) << c.ui;
        EXPECT_EQ (shown (table.XgetUIStringFromUIValue (c.ui)), shown (c.text));
    }
}

// The search by number matches at the finest resolution the decimals keep, cutting toward
// zero, then at each coarser one.
TEST (XGenericValueTableTest, NumbersFindTheirEntryByCutting)
{
    struct Case
    {
        const char* decimals;
        double x;
        bool found;
        int ui;
    };

    const Case cases[] = {
        { "1", 0.5, true, 5 },
        { "1", 0.5999, true, 5 },
        { "1", 0.49, true, 0 },
        { "1", 0.99, true, 0 },
        { "1", -0.3, true, 0 },
        { "1", 7.0, false, 0 },
        { "1", 1e12, false, 0 },
        { "0", 0.5, true, 0 },
        { "-1", 0.5, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.decimals) + " " + String (c.x));
        XGenericValueTable table;
        load (table, String ("<VALUE_TABLE TABLE_ID=\"1\" NUM_DECIMAL=\"") + c.decimals + "\">"
                         "<ENTRY DSP=\"10\" UI=\"0\" DS=\"0.0\"/><ENTRY DSP=\"11\" UI=\"5\" DS=\"0.5\"/>"
                         "<ENTRY DSP=\"12\" UI=\"6\" DS=\"1e30\"/></VALUE_TABLE>");
        int ui = -1;
        EXPECT_EQ (table.XgetUIValueFromUIDouble (c.x, ui), c.found);
        if (c.found)
            EXPECT_EQ (ui, c.ui);
    }
}
