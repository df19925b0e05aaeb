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

// The searches by a number's text, then the device value of the UI value found.
TEST (XGenericValueTableTest, TextsFindTheirEntryByTheirNumber)
{
    XGenericValueTable table;
    load (table, "<VALUE_TABLE TABLE_ID=\"1\" NUM_DECIMAL=\"1\">"
                 "<ENTRY DSP=\"10\" UI=\"0\" DS=\"0.0\"/><ENTRY DSP=\"11\" UI=\"5\" DS=\"0.5\"/></VALUE_TABLE>");

    struct Case
    {
        const char* text;
        bool found;
        int ui, dsp;
    };

    for (const auto& c : { Case { "0.55 dB", true, 5, 11 }, Case { "0.49", true, 0, 10 }, Case { "OFF", true, 0, 10 },
                           Case { "7", false, -1, -1 } })
    {
        int ui = -1, dsp = -1;
        EXPECT_EQ (table.XgetUIValueFromUIString (c.text, ui), c.found) << c.text;
        EXPECT_EQ (table.XgetDSPValueFromUIString (c.text, dsp), c.found) << c.text;
        EXPECT_EQ (ui, c.ui) << c.text;
        EXPECT_EQ (dsp, c.dsp) << c.text;
    }

    int dsp = -1;
    EXPECT_TRUE (table.XgetDSPValueFromUIDouble (0.5, dsp));
    EXPECT_EQ (dsp, 11);
    EXPECT_TRUE (table.xsearchNearestUIValueFromDouble (0.5, dsp));
    EXPECT_EQ (dsp, 5);
}

// Written: one ENTRY line per device value in the table's order, texts escaped, NUM_DECIMAL only
// above 0; a copy writes the same and answers the same.
TEST (XGenericValueTableTest, WritesAndCopiesItsEntries)
{
    struct Case
    {
        const char* read;
        const char* expected;
    };

    const Case cases[] = {
        { "<VALUE_TABLE TABLE_ID=\"3\" NUM_DECIMAL=\"7\"><ENTRY DSP=\"102\" UI=\"1\" DS=\"a&amp;&lt;b\"/>"
          "<ENTRY DSP=\"1\" UI=\"12\"/><ENTRY DSP=\"1\" UI=\"13\" DS=\"dup\"/></VALUE_TABLE>",
          "\n<VALUE_TABLE TABLE_ID=\"3\" NUM_DECIMAL=\"4\">"
          // 1 and 102 share a slot: the later one comes first.
          "\n<ENTRY DSP=\"1\" UI=\"12\" DS=\"12\"></ENTRY>\n<ENTRY DSP=\"102\" UI=\"1\" DS=\"a&amp;&lt;b\"></ENTRY>"
          "\n</VALUE_TABLE>" },
        { "<VALUE_TABLE/>", "\n<VALUE_TABLE TABLE_ID=\"-1\">\n</VALUE_TABLE>" },
    };

    for (const auto& c : cases)
    {
        XGenericValueTable table;
        load (table, c.read);
        const String text = writeText ([&] (FileOutputStream& stream) { return table.XupdateXML (&stream); });
        EXPECT_EQ (text, String (c.expected));

        XLogCapture log;
        XGenericValueTable copy;
        table.XcloneObject (&copy);
        table.XcloneObject (nullptr);
        EXPECT_EQ (writeText ([&] (FileOutputStream& stream) { return copy.XupdateXML (&stream); }), text);
        EXPECT_EQ (log.XcountLinesContaining ("XGenericValueTable::XloadXML: "), 0) << "a copy logs nothing again";

        int dsp = -5;
        EXPECT_EQ (copy.XgetDSPValueFromUIValue (13, dsp), table.XgetDSPValueFromUIValue (13, dsp));
    }
}

//==============================================================================
namespace
{
    void load (XGenericStringToValueTable& table, const String& text)
    {
        const auto element = parse (text);
        ASSERT_NE (element, nullptr);
        EXPECT_TRUE (table.XloadXML (element.get()));
    }

    String written (const XGenericStringToValueTable& table)
    {
        return writeText ([&] (FileOutputStream& stream) { return table.XupdateXML (&stream); });
    }
}

// Texts are told apart by their whole text: "Aa" and "BB" share a 32-bit string hash.
TEST (XGenericStringTableTest, TextsWithOneHashStayTwoEntries)
{
    ASSERT_EQ (String ("Aa").hashCode(), String ("BB").hashCode());

    XLogCapture log;
    XGenericStringToValueTable table;
    load (table, "<STRING_TO_INT_TABLE TABLE_ID=\"2\"><ENTRY DSP_STR=\"Aa\" DSP_INT=\"1\"/><ENTRY DSP_STR=\"BB\" DSP_INT=\"2\"/>"
                 "</STRING_TO_INT_TABLE>");

    EXPECT_EQ (log.XcountLinesContaining ("XGenericStringToValueTable::XloadXML: "), 0);
    EXPECT_EQ (table.XgetIntFromString ("Aa"), 1);
    EXPECT_EQ (table.XgetIntFromString ("BB"), 2);
    EXPECT_EQ (table.XgetStringFromInt (2), String ("BB"));
}

TEST (XGenericStringTableTest, LooksUpBothWaysAndSkipsDuplicates)
{
    XLogCapture log;
    XGenericStringToValueTable table;
    load (table, "<STRING_TO_INT_TABLE TABLE_ID=\"7\"><ENTRY DSP_STR=\"ON\" DSP_INT=\"1\"/><ENTRY DSP_STR=\"OFF\"/>"
                 "<ENTRY DSP_STR=\"ON\" DSP_INT=\"2\"/><ENTRY DSP_STR=\"other\" DSP_INT=\"1\"/><ENTRY DSP_INT=\"5\"/>"
                 "<ENTRY DSP_STR=\"a&amp;&lt;b\" DSP_INT=\"-3\"/></STRING_TO_INT_TABLE>");

    EXPECT_EQ (table.XgetTableID(), 7);
    EXPECT_EQ (log.XcountErrorLines ("XGenericStringToValueTable::XloadXML: Duplicate table entry:ON : 2"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGenericStringToValueTable::XloadXML: Duplicate table entry:other : 1"), 1);
    EXPECT_EQ (log.XcountLinesContaining ("XGenericStringToValueTable::XloadXML: "), 2) << "an empty text is skipped without a word";

    struct Case
    {
        const char* text;
        int value;
    };
    for (const auto& c : { Case { "ON", 1 }, Case { "OFF", 0 }, Case { "on", 0 }, Case { "", 0 }, Case { "a&<b", -3 } })
        EXPECT_EQ (table.XgetIntFromString (c.text), c.value) << c.text;

    EXPECT_EQ (table.XgetStringFromInt (2), String());
    EXPECT_TRUE (table.XcontainsEntry (0));
    EXPECT_FALSE (table.XcontainsEntry (5));

    // Written in the value table's order (slot by value), read back the same.
    const String text = written (table);
    EXPECT_EQ (text, String ("\n<STRING_TO_INT_TABLE TABLE_ID=\"7\">\n<ENTRY DSP_STR=\"OFF\" DSP_INT=\"0\"></ENTRY>"
                             "\n<ENTRY DSP_STR=\"ON\" DSP_INT=\"1\"></ENTRY>\n<ENTRY DSP_STR=\"a&amp;&lt;b\" DSP_INT=\"-3\"></ENTRY>"
                             "\n</STRING_TO_INT_TABLE>"));
    XGenericStringToValueTable reread;
    load (reread, text.trim());
    EXPECT_EQ (written (reread), text);

    XGenericStringToValueTable copy;
    load (copy, "<STRING_TO_INT_TABLE TABLE_ID=\"1\"><ENTRY DSP_STR=\"gone\" DSP_INT=\"9\"/></STRING_TO_INT_TABLE>");
    table.XcloneObject (&copy);
    EXPECT_EQ (written (copy), text);
    EXPECT_EQ (copy.XgetIntFromString ("gone"), 0);
    EXPECT_EQ (copy.XgetIntFromString ("ON"), 1);
}

TEST (XGenericStringTableTest, BuilderEditsKeepBothDirectionsInStep)
{
    XGenericStringToValueTable table;
    load (table, "<STRING_TO_INT_TABLE TABLE_ID=\"0\"><ENTRY DSP_STR=\"ON\" DSP_INT=\"1\"/><ENTRY DSP_STR=\"MID\" DSP_INT=\"3\"/>"
                 "</STRING_TO_INT_TABLE>");

    EXPECT_FALSE (table.XaddNewTableEntry (3));
    EXPECT_TRUE (table.XaddNewTableEntry (8));
    EXPECT_EQ (table.XgetStringFromInt (8), String ("8"));
    EXPECT_EQ (table.XgetIntFromString ("8"), 8);

    EXPECT_FALSE (table.xreKeyEntry (2, 4));
    EXPECT_FALSE (table.xreKeyEntry (1, 3));
    EXPECT_TRUE (table.xreKeyEntry (1, 4));
    EXPECT_FALSE (table.XcontainsEntry (1));
    EXPECT_EQ (table.XgetStringFromInt (4), String ("ON"));
    EXPECT_EQ (table.XgetIntFromString ("ON"), 4);

    EXPECT_FALSE (table.XupdateEntry (1, "x"));
    EXPECT_TRUE (table.XupdateEntry (4, "HIGH"));
    EXPECT_EQ (table.XgetIntFromString ("HIGH"), 4);
    EXPECT_EQ (table.XgetIntFromString ("ON"), 0);

    // Two entries given one text: the one edited last is found; removing it finds the other.
    EXPECT_TRUE (table.XupdateEntry (3, "HIGH"));
    EXPECT_EQ (table.XgetIntFromString ("HIGH"), 3);
    EXPECT_TRUE (table.XremoveTableEntry (3));
    EXPECT_FALSE (table.XremoveTableEntry (3));
    EXPECT_EQ (table.XgetIntFromString ("HIGH"), 4);
    EXPECT_EQ (table.XgetIntToStringTable().size(), 2);
}
