#include "KorvelJuceHeader.h"
#include "XControlGraphFixture.h"
#include "XModelTestClasses.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

// The graph control's structure: the expansion of its bindings per type, slot and band, the band
// counts, the display conversions and stores, the checked indices, its element and its clone.

using namespace XControlGraphTest;

//==============================================================================
// A page's band count is kept within each set-up type's range; types without a binding stay 0.
TEST_F (XControlGraphFixture, TheBandCountIsLimitedByType)
{
    struct XCase
    {
        int given;
        std::vector<int> counts;   // types 0 to 9
    };
    const XCase cases[] = {
        { 40, { 8, 1, 0, 0, 0, 1, 0, 31, 10, 10 } },
        { 0, { 1, 1, 0, 0, 0, 1, 0, 10, 1, 1 } },
        { 4, { 4, 1, 0, 0, 0, 1, 0, 10, 4, 4 } },
    };

    auto& graph = read (xmixedGraph());
    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.given);
        graph.XsetNumberOfFrequencyBand ((unsigned char) row.given);
        EXPECT_EQ (graph.counts(), row.counts);
        for (int t : { 0, 7, 8 })
        {
            EXPECT_EQ ((int) graph.xgetGraphControlID (t)->XgetNumOfBand(), row.counts[(size_t) t]) << t;
            const int slot = t == 8 ? 7 : 0;
            EXPECT_EQ (graph.expandedParameters[t][slot].size(), row.counts[(size_t) t]) << t;
        }
    }
}

// A count read from a file is limited as a page's setting is: the graph reports and writes what
// it expands.
TEST_F (XControlGraphFixture, AFileBandCountIsLimitedToItsTypesRange)
{
    XLogCapture log;
    auto& graph = read (xgraphElement (xtemplateChild() + xgraphChild (0, C_parametric + " GRAPH_NUM_BAND=\"12\"")
                                       + xgraphChild (7, "GRAPH_GAIN_PARAM_ID=\"10\" GRAPH_NUM_BAND=\"5\"")
                                       + xgraphChild (8, "GRAPH_NUM_BAND=\"200\"")));
    EXPECT_EQ (graph.counts(), (std::vector<int> { 8, 0, 0, 0, 0, 0, 0, 10, 10, 0 }));
    EXPECT_EQ (log.XcountErrorLines ("XControlGraphComponent::XloadXML: GRAPH_NUM_BAND 12 of graph type 0 limited to 8"), 1);
    EXPECT_EQ (graph.expandedParameters[0][0].size(), 8);
    EXPECT_EQ (graph.expandedParameters[7][0].size(), 10);

    const String written = XModelTest::xwriteToText (graph);
    EXPECT_TRUE (written.contains ("GRAPH_TYPE=\"0\"") && written.contains ("GRAPH_NUM_BAND=\"8\"")) << written;
    EXPECT_FALSE (written.contains ("GRAPH_NUM_BAND=\"12\"")) << written;
}

// One address per used slot and band: channel 255, aux the band, the binding's module; each key
// once in its type's set.
TEST_F (XControlGraphFixture, TheBindingsExpandPerSlotAndBand)
{
    auto& graph = read (xmixedGraph());
    EXPECT_EQ (graph.auxes (0, 1), (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_TRUE (graph.expandedParameters[0][3].isEmpty()) << "type 0 uses no slope";
    EXPECT_EQ (graph.graphKeySets[0].size(), 16);

    auto* address = graph.expandedParameters[0][2][3];
    ASSERT_NE (address, nullptr);
    EXPECT_EQ (address->XgetDSPChannelID(), 255);
    EXPECT_EQ (address->XgetDSPParamID(), 12);
    EXPECT_EQ (address->XgetDSPModType(), 2);
    EXPECT_EQ (address->XgetModuleDefinitionName(), "GRAPHEQ");
    EXPECT_EQ (address->XgetModulePermID(), 3);
    EXPECT_EQ (address->XgetDSPDeviceType(), KorvelDSPTypeTaldor);

    // High-pass: one band whatever the file says.
    EXPECT_EQ (graph.expandedParameters[5][6].size(), 1);
    EXPECT_EQ (graph.expandedParameters[5][6][0]->XgetDSPParamID(), 0);
}

// Filter design types: every band addresses the same parameters (aux 0, one key per slot).
TEST_F (XControlGraphFixture, FilterDesignTypesExpandEveryBandOnOneKey)
{
    auto& graph = read (xmixedGraph());
    for (int t : { 8, 9 })
    {
        SCOPED_TRACE (t);
        const int slot = t == 8 ? 7 : 11;
        ASSERT_EQ (graph.expandedParameters[t][slot].size(), 3);
        EXPECT_EQ (graph.auxes (t, slot), (std::vector<int> { 0, 0, 0 }));
        const int key = graph.expandedParameters[t][slot][0]->XgenerateParamKey();
        for (auto* address : graph.expandedParameters[t][slot])
            EXPECT_EQ (address->XgenerateParamKey(), key);
    }
    EXPECT_EQ (graph.graphKeySets[8].size(), 4);
    EXPECT_EQ (graph.graphKeySets[9].size(), 1);
    // The fixed parameters 0, 1, 3, 4 and 6.
    EXPECT_EQ (graph.expandedParameters[8][10][0]->XgetDSPParamID(), 4);
    EXPECT_EQ (graph.expandedParameters[9][11][0]->XgetDSPParamID(), 6);
}

// A slot the binding does not name (-1) expands nothing; the other slots of the type do.
TEST_F (XControlGraphFixture, AGainSlotOfMinusOneExpandsNothingForThatSlot)
{
    for (const String gain : { "", "GRAPH_GAIN_PARAM_ID=\"-1\" " })
    {
        SCOPED_TRACE (gain);
        auto& graph = read (xgraphElement (xtemplateChild() + xgraphChild (0, gain + "GRAPH_FREQ_PARAM_ID=\"11\" GRAPH_BAND_PARAM_ID=\"12\" "
                                                                                   "GRAPH_BYPASS_PARAM_ID=\"13\" GRAPH_NUM_BAND=\"3\"")));
        EXPECT_TRUE (graph.expandedParameters[0][0].isEmpty());
        for (int slot : { 1, 2, 5 })
            EXPECT_EQ (graph.expandedParameters[0][slot].size(), 3) << slot;
    }
}

// Without a template address nothing is expanded, but the bindings and counts are read.
TEST_F (XControlGraphFixture, WithoutATemplateAddressTheBindingsAreKeptButNothingExpands)
{
    XLogCapture log;
    auto& graph = read (xgraphElement (xgraphChild (0, C_parametric + " GRAPH_NUM_BAND=\"4\"")));
    EXPECT_GE (log.XcountErrorLines ("XControlGraphComponent::xexpandDSPParameterBasedOnBand: NO Control Parameter detected! "
                                     "ignore controlling of graph"), 1);
    EXPECT_EQ (graph.counts()[0], 4);
    EXPECT_TRUE (graph.expandedParameters[0][0].isEmpty());
    bool available[XControlGraphComponent::C_graphTypeCount] {};
    graph.XgetAvailableGraphType (available);
    EXPECT_TRUE (available[0]);
    EXPECT_FALSE (available[1]);
}

//==============================================================================
// A display value as a raw value: through the slot's definition within its range, else rounded
// half away from zero.
TEST_F (XControlGraphFixture, DisplayValuesBecomeRawValues)
{
    auto& graph = read (xmixedGraph());
    struct XCase
    {
        int slot;   // of type 0: 0 gain (one decimal, -240 to 240), 3 unused (no definition)
        double given;
        int raw;
    };
    const XCase cases[] = {
        { 3, 2.5, 3 }, { 3, -2.5, -3 }, { 3, 2.4, 2 }, { 3, -2.4, -2 }, { 3, 0.0, 0 }, { 3, 1.0e12, 2147483647 },
        { 0, 2.55, 26 }, { 0, -12.0, -120 }, { 0, 30.0, 240 }, { 0, -30.0, -240 },
    };
    for (const auto& row : cases)
        EXPECT_EQ (graph.XgetUIRawValueFromUIValue (0, row.slot, row.given), row.raw) << row.slot << " " << row.given;

    EXPECT_EQ (graph.XgetUIRawMaxValue (0, 0, 5), 240);
    EXPECT_EQ (graph.XgetUIRawMinValue (0, 0, 5), -240);
    EXPECT_EQ (graph.XgetUIRawStep (0, 0, 5), 1);
    EXPECT_EQ (graph.XgetUIRawMaxValue (0, 3, 0), 0);
}

// A stored band value carries its display forms, the unit always appended; an equal value is
// no change.
TEST_F (XControlGraphFixture, BandValuesAndTheirDisplayForms)
{
    auto& graph = read (xmixedGraph());
    EXPECT_TRUE (graph.XupdateGraphDSPValue (0, 0, 2, -125));
    EXPECT_FALSE (graph.XupdateGraphDSPValue (0, 0, 2, -125));
    EXPECT_EQ (graph.XgetUIRawValue (0, 0, 2), -125);
    EXPECT_DOUBLE_EQ (graph.XgetUIValue (0, 0, 2), -12.5);
    EXPECT_DOUBLE_EQ (graph.XgetUIValueWithCorrectDecimal (0, 0, 2), -12.5);
    EXPECT_EQ (graph.XgetDisplayString (0, 0, 2), "-12.5dB");
    EXPECT_EQ (graph.XgetUIRawValue (0, 0)[2], -125);
    EXPECT_EQ (graph.XgetUIRawValue (0, 0)[1], 0);

    // No definition: the raw value only.
    EXPECT_TRUE (graph.XupdateGraphDSPValue (0, 3, 0, 9));
    EXPECT_EQ (graph.XgetUIValue (0, 3, 0), 0.0);
    EXPECT_EQ (graph.XgetDisplayString (0, 3, 0), "");
}

// A band's text is that of the value it holds when read, however many values came before the
// read and whichever bands were read between; a new band count empties the texts with the bands,
// and a binary value empties a band's text whether it was read or not.
TEST_F (XControlGraphFixture, ABandTextIsTheTextOfTheValueItHolds)
{
    auto& graph = read (xmixedGraph());
    struct XStep
    {
        int t, s, b, raw;
        const char* text;    // read after the store; null: not read
    };
    const XStep steps[] = {
        { 0, 0, 1, -125, nullptr }, { 0, 0, 1, 30, "3.0dB" },     { 0, 0, 1, 30, "3.0dB" },
        { 0, 0, 1, -5, "-0.5dB" },  { 0, 0, 2, 240, nullptr },    { 0, 1, 2, 1000, "1000Hz" },
        { 0, 0, 2, -240, "-24.0dB" }, { 0, 2, 0, 5, "0.05" },     { 0, 2, 0, 400, "4.00" },
        { 0, 5, 3, 1, "1" },        { 1, 0, 0, 7, "0.7dB" },      { 7, 0, 9, 99, "9.9dB" },
        { 0, 0, 31, 12, "1.2dB" },  { 0, 0, 0, 0, "" },
    };
    for (const auto& step : steps)
    {
        graph.XupdateGraphDSPValue (step.t, step.s, step.b, step.raw);
        if (step.text != nullptr)
            EXPECT_EQ (graph.XgetDisplayString (step.t, step.s, step.b), step.text) << step.t << "/" << step.s << "/" << step.b << " " << step.raw;
    }
    EXPECT_EQ (graph.XgetDisplayString (0, 0, 1), "-0.5dB");
    EXPECT_EQ (graph.XgetDisplayString (0, 0, 2), "-24.0dB");

    // Unread before the binary value, and read before it.
    ASSERT_TRUE (graph.XupdateGraphDSPValue (0, 1, 0, 70));
    ASSERT_TRUE (graph.XupdateGraphDSPBinaryValue (0, 1, 0, var (MemoryBlock ("\x01", 1))));
    EXPECT_EQ (graph.XgetDisplayString (0, 1, 0), "");
    EXPECT_EQ (graph.XgetDisplayString (0, 1, 2), "1000Hz");
    ASSERT_TRUE (graph.XupdateGraphDSPBinaryValue (0, 1, 2, var (MemoryBlock ("\x02", 1))));
    EXPECT_EQ (graph.XgetDisplayString (0, 1, 2), "");
    ASSERT_TRUE (graph.XupdateGraphDSPValue (0, 1, 2, 80));
    EXPECT_EQ (graph.XgetDisplayString (0, 1, 2), "80Hz");

    // Unread texts go with their bands.
    ASSERT_TRUE (graph.XupdateGraphDSPValue (0, 0, 3, 44));
    ASSERT_TRUE (graph.XupdateGraphDSPValue (0, 2, 1, 44));
    graph.XsetNumberOfFrequencyBand (2);
    for (const auto& [s, b] : { std::pair { 0, 3 }, { 2, 1 }, { 0, 1 }, { 1, 2 } })
    {
        EXPECT_EQ (graph.XgetDisplayString (0, s, b), "") << s << "/" << b;
        EXPECT_EQ (graph.XgetUIRawValue (0, s, b), 0) << s << "/" << b;
    }
    ASSERT_TRUE (graph.XupdateGraphDSPValue (0, 0, 1, -1));
    EXPECT_EQ (graph.XgetDisplayString (0, 0, 1), "-0.1dB");
}

// A binary value equal to the stored one is no change; a different one clears the band's display
// forms.
TEST_F (XControlGraphFixture, BinaryValuesReplaceTheDisplayForms)
{
    auto& graph = read (xmixedGraph());
    ASSERT_TRUE (graph.XupdateGraphDSPValue (0, 0, 1, 50));
    EXPECT_FALSE (graph.XupdateGraphDSPBinaryValue (0, 0, 1, var (7))) << "no block";

    const MemoryBlock block ("\x01\x02\x03", 3);
    EXPECT_TRUE (graph.XupdateGraphDSPBinaryValue (0, 0, 1, var (block)));
    EXPECT_EQ (graph.XgetUIValueBinaryData (0, 0, 1), block);
    EXPECT_EQ (graph.XgetUIValue (0, 0, 1), 0.0);
    EXPECT_EQ (graph.XgetDisplayString (0, 0, 1), "");
    EXPECT_EQ (graph.XgetUIRawValue (0, 0, 1), 50);
    EXPECT_FALSE (graph.XupdateGraphDSPBinaryValue (0, 0, 1, var (block)));
    EXPECT_EQ (graph.XgetUIValueBinaryData (0, 0)[1], block);
}

// Indices outside the tables are answered with the neutral value and one log line each; nothing
// is read or written past the tables.
TEST_F (XControlGraphFixture, IndicesOutsideTheTablesAnswerNeutralValues)
{
    auto& graph = read (xmixedGraph());
    const int bad[][3] = { { 10, 0, 0 }, { -1, 0, 0 }, { 0, 12, 0 }, { 0, -1, 0 }, { 0, 0, 32 }, { 0, 0, -1 } };

    for (const auto& index : bad)
    {
        const int t = index[0], s = index[1], b = index[2];
        SCOPED_TRACE (String (t) + " " + String (s) + " " + String (b));
        XLogCapture log;
        EXPECT_EQ (graph.XgetUIValue (t, s, b), 0.0);
        EXPECT_EQ (graph.XgetUIValueWithCorrectDecimal (t, s, b), 0.0);
        EXPECT_EQ (graph.XgetUIRawValue (t, s, b), 0);
        EXPECT_EQ (graph.XgetDisplayString (t, s, b), "");
        EXPECT_EQ (graph.XgetUIValueBinaryData (t, s, b).getSize(), 0u);
        EXPECT_EQ (graph.XgetUIRawMaxValue (t, s, b), 0);
        EXPECT_EQ (graph.XgetUIRawMinValue (t, s, b), 0);
        EXPECT_EQ (graph.XgetUIRawStep (t, s, b), 0);
        EXPECT_FALSE (graph.XupdateGraphDSPValue (t, s, b, 5));
        EXPECT_FALSE (graph.XupdateGraphDSPBinaryValue (t, s, b, var (MemoryBlock ("x", 1))));
        EXPECT_FALSE (graph.XupdateGraphNetworkDSPValue (t, s, b, 5));
        EXPECT_EQ (log.XcountLinesContaining ("Invalid graph index"), 11);
    }

    // The (t, s) forms and the conversion check the type and slot.
    XLogCapture log;
    EXPECT_EQ (graph.XgetUIRawValueFromUIValue (10, 0, 2.5), 0);
    EXPECT_EQ (graph.XgetUIRawValueFromUIValue (0, 12, 2.5), 0);
    EXPECT_EQ (graph.XgetUIRawValue (10, 0)[0], 0);
    EXPECT_EQ (graph.XgetUIValue (0, 12)[31], 0.0);
    EXPECT_EQ (graph.XgetUIValueWithCorrectDecimal (-1, 0)[0], 0.0);
    EXPECT_EQ (graph.XgetUIValueBinaryData (0, -1)[0].getSize(), 0u);
    EXPECT_EQ (log.XcountLinesContaining ("Invalid graph index"), 6);

    XLogCapture types;
    graph.xexpandDSPParameterBasedOnBand (10, 1);
    graph.xclearGraphDSPParameters (-1);
    graph.xclearGraphDSPProxys (10);
    EXPECT_EQ (types.XcountLinesContaining ("Invalid graph type"), 3);
    EXPECT_EQ (graph.expandedParameters[0][0].size(), 4);
}

//==============================================================================
// The element written reads back through the factory into the same graph, the bindings and
// their band counts included.
TEST_F (XControlGraphFixture, TheElementReadsBackThroughTheFactory)
{
    auto parsed = XControlBaseTest::xparseControlElement (xmixedGraph());
    ASSERT_NE (parsed, nullptr);
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_graphObjectID, nullptr, nullptr));
    auto* graph = dynamic_cast<XControlGraphComponent*> (made.get());
    ASSERT_NE (graph, nullptr);
    ASSERT_TRUE (graph->XloadXML (parsed.get()));

    const String written = XModelTest::xwriteToText (*graph);
    auto reparsed = XControlBaseTest::xparseControlElement (written);
    ASSERT_NE (reparsed, nullptr);
    std::unique_ptr<XBaseObject> again (XBaseObject::XcreateObject ((KorvelObjectID) reparsed->getIntAttribute ("DEF_ID"), nullptr, nullptr));
    auto* copy = dynamic_cast<XControlGraphComponent*> (again.get());
    ASSERT_NE (copy, nullptr);
    ASSERT_TRUE (copy->XloadXML (reparsed.get()));

    unsigned char counts[10] {}, copied[10] {};
    graph->XgetNumberOfEQBand (counts);
    copy->XgetNumberOfEQBand (copied);
    EXPECT_TRUE (std::equal (std::begin (counts), std::end (counts), std::begin (copied)));
    EXPECT_EQ (counts[7], 10);
    EXPECT_EQ (XModelTest::xwriteToText (*copy), written);
}

// The older form in the element's own attributes: GRAPH_TYPE 100 makes the parametric, high-pass
// and low-pass bindings on the element's module.
TEST_F (XControlGraphFixture, TheOlderLoudspeakerFormMakesThreeBindings)
{
    auto& graph = read (xgraphElement (xtemplateChild(), "GRAPH_TYPE=\"100\" MOD_DEF_NAME=\"GRAPHEQ\" DEVICE_PERM_ID=\"3\" "
                                                         "GRAPH_GAIN_PARAM_ID=\"10\" GRAPH_FREQ_PARAM_ID=\"11\" GRAPH_BAND_PARAM_ID=\"12\" "
                                                         "GRAPH_HP_FREQ_PARAM_ID=\"11\" GRAPH_LP_FREQ_PARAM_ID=\"11\""));
    bool available[XControlGraphComponent::C_graphTypeCount] {};
    graph.XgetAvailableGraphType (available);
    EXPECT_TRUE (available[0] && available[5] && available[6]);
    EXPECT_FALSE (available[1] || available[7]);
    EXPECT_EQ (graph.counts(), (std::vector<int> { 8, 0, 0, 0, 0, 1, 1, 0, 0, 0 }));
    EXPECT_EQ (graph.expandedParameters[6][1].size(), 1);
    EXPECT_TRUE (graph.expandedParameters[6][3].isEmpty());
}

// A clone takes the bindings and band counts and, asked to, expands them; never the proxies or
// the band values.
TEST_F (XControlGraphFixture, AGraphClonesItsBindingsAndBandCounts)
{
    auto& graph = read (xmixedGraph());
    graph.XconnectOnlineDSPProxyMode (0x1234, nullptr);
    ASSERT_TRUE (graph.XupdateGraphDSPValue (0, 0, 1, 33));

    for (bool expand : { false, true })
    {
        SCOPED_TRACE (expand);
        XTestGraph copy;
        graph.XobjectClone (&copy, expand);
        EXPECT_EQ (copy.counts(), graph.counts());
        EXPECT_EQ (copy.expandedParameters[0][0].size(), expand ? 4 : 0);
        EXPECT_EQ (copy.expandedParameters[8][7].size(), expand ? 3 : 0);
        EXPECT_TRUE (copy.graphProxies[0][0].isEmpty());
        EXPECT_EQ (copy.XgetUIRawValue (0, 0, 1), 0);
        ASSERT_NE (copy.xgetGraphControlID (7), nullptr);
        EXPECT_EQ (copy.xgetGraphControlID (7)->XgetParamSlot (0), 10);
    }

    XControlBaseTest::XTestControlKind other;
    XLogCapture log;
    graph.XobjectClone (&other, true);
    EXPECT_EQ (log.XcountErrorLines ("XControlGraphComponent::XobjectClone: Invalid object type!"), 1);
}

// A page or compile moving the addresses moves the expanded ones with them.
TEST_F (XControlGraphFixture, AddressChangesReachEveryExpandedAddress)
{
    auto& graph = read (xgraphElement (xtemplateChild ("GRAPHEQ", 2, 4) + xgraphChild (0, C_parametric + " GRAPH_NUM_BAND=\"2\"")));
    graph.XsetDSPParameterModuleID (9);
    graph.XupdateKorvelDSPParameterDSPDeviceType (KorvelDSPTypeCabrelon);
    XDeviceIDMap devices, processors;
    XDeviceGenericParameterMap generic;
    XDeviceDSPTypeMap types;
    devices.set (4, 0x4444);
    EXPECT_TRUE (graph.XupdateDSPParameterPhysicalDeviceID (devices, processors, generic, types));

    for (auto* address : graph.expandedParameters[0][1])
    {
        EXPECT_EQ (address->XgetModulePermID(), 9);
        EXPECT_EQ (address->XgetDSPDeviceType(), KorvelDSPTypeCabrelon);
        EXPECT_EQ (address->XgetDevicePhysicalID(), 0x4444u);
    }
    EXPECT_EQ (graph.xgetGraphControlID (0)->XgetModuleID(), 9);

    graph.XsetDSPParameterDeviceProjectID (5);
    EXPECT_EQ (graph.expandedParameters[0][5][1]->XgetDeviceProjectPermID(), 5);
}
