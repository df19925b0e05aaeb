/*
 * Checks how a graph binding maps its type to twelve parameter slots, a band count and an XML
 * element. Bindings go through small helpers that write them to text, parse text back into them
 * and print their slots as one row, so whole states are compared at once. The XML tests rest on
 * the slot table checked before them: a type reads the slots it uses and leaves the others alone,
 * and -1 marks an empty slot. A last test covers the copy of a small record with three fields.
 */
#include "XParameterIDTestSupport.h"
#include "KorvelID/XControlGraphID.h"
#include "KorvelID/XIODescription.h"

using namespace korvelparamtest;

namespace
{
    String writeBinding (const XControlGraphID& binding)
    {
        return korvelgenerictest::writeText ([&] (FileOutputStream& stream) { return binding.XupdateControlGraphParamXML (&stream); });
    }

    // ASSERT_NE returns from this helper only, so after a parse failure the test goes on with the
    // binding unread.
    void readBinding (XControlGraphID& binding, const String& text)
    {
        const auto element = parse (text);
        ASSERT_NE (element, nullptr);
        EXPECT_TRUE (binding.XloadControlGraphParamXML (element.get()));
    }

    // The twelve slots as text, for whole-row comparisons.
    String slots (const XControlGraphID& binding)
    {
        StringArray values;
        for (int slot = 0; slot < XControlGraphID::SlotCount; ++slot)
            values.add (String (binding.XgetParamSlot (slot)));
        return values.joinIntoString (" ");
    }

    // Compares the five properties the XML carries with EXPECT, so one call reports every
    // difference.
    void expectSame (const XControlGraphID& expected, const XControlGraphID& actual, const String& context)
    {
        EXPECT_EQ (expected.XgetGraphType(), actual.XgetGraphType()) << context;
        EXPECT_EQ (expected.XgetModuleID(), actual.XgetModuleID()) << context;
        EXPECT_EQ (expected.XgetModuleDefinitionName(), actual.XgetModuleDefinitionName()) << context;
        EXPECT_EQ (slots (expected), slots (actual)) << context;
        EXPECT_EQ (expected.XgetNumOfBand(), actual.XgetNumOfBand()) << context;
    }
}

//==============================================================================
// The labels name the same frequencies as the values, and both rise band by band.
TEST (XControlGraphIDTables, GEQFrequenciesAndLabelsAgree)
{
    EXPECT_EQ (20.0f, XControlGraphID::C_GEQFreqValue[0]);
    EXPECT_EQ (20000.0f, XControlGraphID::C_GEQFreqValue[XControlGraphID::C_GEQBandCount - 1]);

    // The last check skips band 0, which has no predecessor. 2^(1/3) is about 1.26, so with the
    // tolerance of 0.04 a ratio from about 1.22 to 1.30 passes, which leaves room for rounded
    // frequencies such as 25 after 20, a ratio of 1.25.
    for (int band = 0; band < XControlGraphID::C_GEQBandCount; ++band)
    {
        String label (XControlGraphID::C_GEQFreqString[band]);
        const bool kilo = label.endsWithChar ('K');
        // A label such as 2K is read as 2 * 1000 = 2000; one without K is taken as it stands.
        const double fromLabel = label.trimCharactersAtEnd ("K").getDoubleValue() * (kilo ? 1000.0 : 1.0);
        EXPECT_NEAR (XControlGraphID::C_GEQFreqValue[band], fromLabel, 1.0e-3) << label;
        // K must start exactly at 1000: neither 1000 in plain digits nor a K below it is accepted.
        EXPECT_EQ (kilo, XControlGraphID::C_GEQFreqValue[band] >= 1000.0f) << label;

        // Third octaves: each band about 2^(1/3) above the one before.
        if (band > 0)
            EXPECT_NEAR (std::cbrt (2.0), XControlGraphID::C_GEQFreqValue[band] / XControlGraphID::C_GEQFreqValue[band - 1], 0.04) << label;
    }
}

// Read a mask by position: 111001000000 means slots 0, 1, 2 and 5, and type 8 uses slots 7 to 10.
// The XML tests below expect a type to read just the slots marked here.
TEST (XControlGraphIDTables, SlotsAndBandsPerType)
{
    // Per type: the used slots as a 12-character mask (slot 0 first) and the band range.
    const struct { int type; const char* used; int most, fewest; } rows[] = {
        { 0, "111001000000", 8, 1 }, { 1, "111001000000", 1, 1 }, { 2, "111001000000", 1, 1 },
        { 3, "010011000000", 1, 1 }, { 4, "011001000000", 1, 1 }, { 5, "010101100000", 1, 1 },
        { 6, "010101100000", 1, 1 }, { 7, "100001000000", 31, 10 }, { 8, "000000011110", 10, 1 },
        { 9, "000000000001", 10, 1 },
    };

    for (const auto& row : rows)
    {
        String mask;
        for (int slot = 0; slot < XControlGraphID::SlotCount; ++slot)
            mask << (XControlGraphID::XisSlotUsed (row.type, slot) ? "1" : "0");
        EXPECT_EQ (String (row.used), mask) << row.type;
        EXPECT_EQ (row.most, XControlGraphID::C_maxNumOfBand[row.type]) << row.type;
        EXPECT_EQ (row.fewest, XControlGraphID::C_minNumOfBand[row.type]) << row.type;
    }

    // Valid types are 0 to 9 and valid slots 0 to 11; a value just outside either range must give
    // false rather than index past the tables.
    EXPECT_FALSE (XControlGraphID::XisSlotUsed (10, 0));
    EXPECT_FALSE (XControlGraphID::XisSlotUsed (-1, 0));
    EXPECT_FALSE (XControlGraphID::XisSlotUsed (0, 12));
}

//==============================================================================
TEST (XControlGraphIDXML, WrittenByteForByteAndReadBack)
{
    XControlGraphID geq;
    geq.XsetGraphType (KorvelControlGraphTypeGraphicEQ);
    geq.XsetModuleID (40000);
    geq.XsetModuleDefinitionName ("GEQ31");
    geq.XsetParamSlot (XControlGraphID::SlotGain, 12);
    geq.XsetParamSlot (XControlGraphID::SlotBypass, 13);
    geq.XsetNumOfBand (31);

    // Keeps its defaults: with empty slots and a band count of 0, just the type, module ID and
    // name are written.
    XControlGraphID fresh;

    XControlGraphID escaped;
    escaped.XsetModuleDefinitionName ("P\"E<Q>&'");
    // 0 is a real parameter ID and must be written; a slot counts as empty at -1.
    escaped.XsetParamSlot (XControlGraphID::SlotGain, 0);
    escaped.XsetParamSlot (XControlGraphID::SlotFrequency, 1);
    escaped.XsetParamSlot (XControlGraphID::SlotBandwidth, 2);
    escaped.XsetParamSlot (XControlGraphID::SlotBypass, 3);
    escaped.XsetNumOfBand (8);

    const struct { const char* label; const XControlGraphID* binding; const char* text; } rows[] = {
        { "graphic equaliser", &geq,
          "\n<GRAPH_CONTROL GRAPH_TYPE=\"7\" GRAPH_MODULE_ID=\"40000\" GRAPH_MODULE_DEF_NAME=\"GEQ31\" GRAPH_GAIN_PARAM_ID=\"12\""
          " GRAPH_BYPASS_PARAM_ID=\"13\" GRAPH_NUM_BAND=\"31\">\n</GRAPH_CONTROL>" },
        { "new binding", &fresh,
          "\n<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"0\" GRAPH_MODULE_DEF_NAME=\"\">\n</GRAPH_CONTROL>" },
        { "name to escape", &escaped,
          "\n<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"0\" GRAPH_MODULE_DEF_NAME=\"P&quot;E&lt;Q&gt;&amp;&apos;\""
          " GRAPH_GAIN_PARAM_ID=\"0\" GRAPH_FREQ_PARAM_ID=\"1\" GRAPH_BAND_PARAM_ID=\"2\" GRAPH_BYPASS_PARAM_ID=\"3\""
          " GRAPH_NUM_BAND=\"8\">\n</GRAPH_CONTROL>" },
    };

    for (const auto& row : rows)
    {
        const String text = writeBinding (*row.binding);
        EXPECT_EQ (String (row.text), text) << row.label;
        XControlGraphID back;
        readBinding (back, text);
        expectSame (*row.binding, back, row.label);
    }

    expectEveryRefusalReported ([&] (FileOutputStream& stream) { return escaped.XupdateControlGraphParamXML (&stream); });
}

// Reading by type: the slots the type uses from their attributes (missing: -1), the fixed
// slots of types 8 and 9, the band count (always 1 for the filters); other slots keep their
// values.
TEST (XControlGraphIDXML, ReadByGraphType)
{
    // Slot n gets the value 20 + n, so an expected row shows which attribute filled which slot.
    const char* const everySlot = " GRAPH_GAIN_PARAM_ID=\"20\" GRAPH_FREQ_PARAM_ID=\"21\" GRAPH_BAND_PARAM_ID=\"22\""
                                  " GRAPH_SLOPE_PARAM_ID=\"23\" GRAPH_ANGLE_PARAM_ID=\"24\" GRAPH_BYPASS_PARAM_ID=\"25\""
                                  " GRAPH_TYPE_PARAM_ID=\"26\" GRAPH_NUM_BAND=\"5\"";

    // Without GRAPH_TYPE the type is 0. Types 8 and 9 ignore the slot attributes and take 0 1 3 4
    // and 6. Types 5 and 6 end with 1 band although the element says 5 or 9. The ID 65537 arrives
    // as 1, that is 65537 - 65536, so what remains is its low 16 bits.
    const struct { const char* attributes; bool withSlots; int type; const char* slotsAfter; int bands; } rows[] = {
        { "", true, 0, "20 21 22 -1 -1 25 -1 -1 -1 -1 -1 -1", 5 },
        { "GRAPH_TYPE=\"3\"", true, 3, "-1 21 -1 -1 24 25 -1 -1 -1 -1 -1 -1", 5 },
        { "GRAPH_TYPE=\"5\"", true, 5, "-1 21 -1 23 -1 25 26 -1 -1 -1 -1 -1", 1 },
        { "GRAPH_TYPE=\"6\" GRAPH_NUM_BAND=\"9\"", false, 6, "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1", 1 },
        { "GRAPH_TYPE=\"7\"", true, 7, "20 -1 -1 -1 -1 25 -1 -1 -1 -1 -1 -1", 5 },
        { "GRAPH_TYPE=\"8\"", true, 8, "-1 -1 -1 -1 -1 -1 -1 0 1 3 4 -1", 5 },
        { "GRAPH_TYPE=\"9\"", true, 9, "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 6", 5 },
        { "GRAPH_TYPE=\"0\"", false, 0, "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1", 0 },
        { "GRAPH_TYPE=\"0\" GRAPH_GAIN_PARAM_ID=\"65537\"", false, 0, "1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1", 0 },
    };

    for (const auto& row : rows)
    {
        // An attribute may appear once in an element, so a row that gives its own GRAPH_NUM_BAND
        // or slot must leave withSlots false.
        const String element = String ("<GRAPH_CONTROL GRAPH_MODULE_ID=\"7\" GRAPH_MODULE_DEF_NAME=\"PEQ\" ") + row.attributes
                             + (row.withSlots ? everySlot : "") + "/>";
        XControlGraphID binding;
        readBinding (binding, element);
        EXPECT_EQ (row.type, (int) binding.XgetGraphType()) << element;
        EXPECT_EQ (String (row.slotsAfter), slots (binding)) << element;
        EXPECT_EQ (row.bands, binding.XgetNumOfBand()) << element;
        EXPECT_EQ (7, binding.XgetModuleID());
        EXPECT_EQ (String ("PEQ"), binding.XgetModuleDefinitionName());
    }

    // Slots the type does not use keep what they held.
    XControlGraphID binding;
    // Slot 3 keeps 44 even though the element offers 1 for it, and slot 11 keeps 45, because type
    // 8 uses neither.
    binding.XsetParamSlot (XControlGraphID::SlotSlope, 44);
    binding.XsetParamSlot (11, 45);
    readBinding (binding, "<GRAPH_CONTROL GRAPH_TYPE=\"8\" GRAPH_SLOPE_PARAM_ID=\"1\"/>");
    EXPECT_EQ (String ("-1 -1 -1 44 -1 -1 -1 0 1 3 4 45"), slots (binding));
}

// The older loudspeaker form: GRAPH_TYPE outside 0 to 9, and each binding preset to 0, 5 or 6
// reads its own curve from the shared element.
TEST (XControlGraphIDXML, OlderFormReadByPresetType)
{
    // The values tell the source apart: 1 to 4 belong to the parametric curve, 10 to 13 to the
    // high pass, 20 and 22 to the low pass. The low pass has no slope or type attribute, so its
    // slots 3 and 6 end at -1.
    const String element ("<GRAPH_CONTROL GRAPH_TYPE=\"100\" GRAPH_MODULE_ID=\"2\" GRAPH_MODULE_DEF_NAME=\"SPK\""
                          " GRAPH_GAIN_PARAM_ID=\"1\" GRAPH_FREQ_PARAM_ID=\"2\" GRAPH_BAND_PARAM_ID=\"3\" GRAPH_BYPASS_PARAM_ID=\"4\""
                          " GRAPH_HP_FREQ_PARAM_ID=\"10\" GRAPH_HP_SLOPE_PARAM_ID=\"11\" GRAPH_HP_BYPASS_PARAM_ID=\"12\""
                          " GRAPH_HP_TYPE_PARAM_ID=\"13\" GRAPH_LP_FREQ_PARAM_ID=\"20\" GRAPH_LP_BYPASS_PARAM_ID=\"22\""
                          " GRAPH_NUM_BAND=\"3\"/>");

    // The parametric row ends with 8 bands, the most its type allows, not the 3 of the element.
    // Type 7 has no curve in this form: its slots and band count stay as they were, while the name
    // is still read.
    const struct { KorvelControlGraphType preset; const char* slotsAfter; int bands; } rows[] = {
        { KorvelControlGraphTypeParametric, "1 2 3 -1 -1 4 -1 -1 -1 -1 -1 -1", 8 },
        { KorvelControlGraphTypeHighPass, "-1 10 -1 11 -1 12 13 -1 -1 -1 -1 -1", 1 },
        { KorvelControlGraphTypeLowPass, "-1 20 -1 -1 -1 22 -1 -1 -1 -1 -1 -1", 1 },
        { KorvelControlGraphTypeGraphicEQ, "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1", 2 },
    };

    for (const auto& row : rows)
    {
        XControlGraphID binding;
        binding.XsetGraphType (row.preset);
        // 2 differs from the counts expected for the three curves, so a skipped assignment shows.
        binding.XsetNumOfBand (2);
        readBinding (binding, element);
        EXPECT_EQ (row.preset, binding.XgetGraphType());
        EXPECT_EQ (String (row.slotsAfter), slots (binding)) << row.preset;
        EXPECT_EQ (row.bands, binding.XgetNumOfBand()) << row.preset;
        EXPECT_EQ (String ("SPK"), binding.XgetModuleDefinitionName());

        // Written again, it is a binding of its own type without the older names.
        const String written = writeBinding (binding);
        EXPECT_FALSE (written.contains ("_HP_") || written.contains ("_LP_")) << written;
        XControlGraphID back;
        readBinding (back, written);
        EXPECT_EQ (String (row.slotsAfter), slots (back)) << written;
    }
}

TEST (XControlGraphID, CopyAndRefusedSetters)
{
    XControlGraphID source;
    readBinding (source, "<GRAPH_CONTROL GRAPH_TYPE=\"8\" GRAPH_MODULE_ID=\"3\" GRAPH_MODULE_DEF_NAME=\"X\" GRAPH_NUM_BAND=\"4\"/>");

    XControlGraphID copy;
    copy.XcopyFromIDObject (&source);
    expectSame (source, copy, "copy");
    copy.XcopyFromIDObject (nullptr);
    expectSame (source, copy, "null copy");

    copy.XsetGraphType ((KorvelControlGraphType) 10);
    copy.XsetGraphType ((KorvelControlGraphType) -1);
    copy.XsetParamSlot (12, 5);
    copy.XsetParamSlot (-1, 5);
    expectSame (source, copy, "refused setters");
    // An index out of range reads as -1, the same as an empty slot.
    EXPECT_EQ (-1, copy.XgetParamSlot (12));
}

//==============================================================================
TEST (XIODescription, CopyTakesAllThreeFieldsAndIgnoresNull)
{
    XIODescription source;
    source.XsetPointType (9);
    source.XsetPointBehavior (-1);
    source.XsetPointIndex (31);

    XIODescription copy;
    EXPECT_EQ (0, copy.XgetPointType() + copy.XgetPointBehavior() + copy.XgetPointIndex());
    copy.XcopyFromIDObject (&source);
    // Runs after the real copy, so the checks below show both that the fields arrived and that
    // null did not reset them.
    copy.XcopyFromIDObject (nullptr);
    EXPECT_EQ (9, copy.XgetPointType());
    EXPECT_EQ (-1, copy.XgetPointBehavior());
    EXPECT_EQ (31, copy.XgetPointIndex());
}
