#include "XCTLBlockTestRig.h"
#include "KorvelDataModel/KorvelCTL/XCTLUIComponents.h"
#include <cmath>
#include <limits>

/*  The panel-control blocks (toggle button, momentary button, slider, radio button) made by the
    object factory from the catalogue and run by the pass driver. */
namespace XCTLUIBlockTest
{
    using namespace XCTLBlockTestRig;

    constexpr KorvelObjectID C_toggle = 800700;
    constexpr KorvelObjectID C_slider = 800701;
    constexpr KorvelObjectID C_momentary = 800702;
    constexpr KorvelObjectID C_radio = 800703;

    const double C_infinity = std::numeric_limits<double>::infinity();

    class XCTLUIBlocks : public XEmbeddedCatalogueTest
    {
    };

    // A slider or radio button between the two ends, in the given pass-through mode.
    std::unique_ptr<XBlockRun> xslider (KorvelObjectID id, double zeroEnd, double fullEnd, bool uiOnly = false,
                                        std::vector<CurrentValue> more = {})
    {
        auto run = std::make_unique<XBlockRun> (id, 1, std::vector<CurrentValue> {
            { C_setting, C_module, 2, zeroEnd }, { C_setting, C_module, 3, fullEnd }, { C_setting, C_module, 5, uiOnly } });
        for (auto& setting : more)
            run->xsetCurrentValue (setting);
        return run;
    }
}

using namespace XCTLUIBlockTest;

//==============================================================================
TEST_F (XCTLUIBlocks, TheFactoryMakesEachControlBlockFromItsRow)
{
    struct Row { KorvelObjectID id; const char* name; bool (*isKind) (XBaseObject*); };
    const Row rows[] = {
        { C_toggle, "UIBTN__C", [] (XBaseObject* o) { return dynamic_cast<XCTLUIBTN__CComponent*> (o) != nullptr; } },
        { C_slider, "UISLID_C", [] (XBaseObject* o) { return dynamic_cast<XCTLUISLID_CComponent*> (o) != nullptr
                                                             && dynamic_cast<XCTLUIRBTN_CComponent*> (o) == nullptr; } },
        { C_momentary, "UIMBTN_C", [] (XBaseObject* o) { return dynamic_cast<XCTLUIMBTN_CComponent*> (o) != nullptr; } },
        { C_radio, "UIRBTN_C", [] (XBaseObject* o) { return dynamic_cast<XCTLUIRBTN_CComponent*> (o) != nullptr
                                                            && dynamic_cast<XCTLUISLID_CComponent*> (o) == nullptr; } },
    };

    for (auto& row : rows)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (row.id, nullptr, nullptr));
        ASSERT_NE (object, nullptr) << row.id;
        EXPECT_TRUE (row.isKind (object.get())) << row.id;
        EXPECT_EQ (dynamic_cast<XCTLModuleComponent*> (object.get())->XgetModuleDefinitionName(), String (row.name));
    }
}

//==============================================================================
TEST_F (XCTLUIBlocks, ToggleButtonPassingItsInputThroughReportsInputOutputAndCurrent)
{
    XBlockRun run (C_toggle, 1, {});
    run.xstart();
    EXPECT_TRUE (run.xpass().empty());   // current and output state agree: nothing moves
    EXPECT_FALSE (run.xoutputValid (0));

    run.xsetInput (0, true);
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, 0, "1"), run.xreport (C_module, 1, "1"), run.xreport (C_module, 3, "1") }));
    EXPECT_TRUE (run.xoutputValid (0));
    EXPECT_TRUE ((bool) run.xoutput (0));

    // The same input again: the output is written again but not reported.
    run.xclearOutput (0);
    run.xsetInput (0, true);
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, 0, "1"), run.xreport (C_module, 3, "1") }));
    EXPECT_TRUE (run.xoutputWritten (0));

    // The button pressed on the panel: the output follows it in the next pass.
    ASSERT_TRUE (run.xwrite (C_state, C_module, 3, "0"));
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, 1, "0") }));
    EXPECT_FALSE ((bool) run.xoutput (0));
}

TEST_F (XCTLUIBlocks, ToggleButtonUpdatingTheControlOnlyMovesTheOutputInTheNextPassWithoutInput)
{
    XBlockRun run (C_toggle, 1, { { C_setting, C_module, 4, true } });
    run.xstart();
    // In this mode every pass without an input writes the output; the first one states it.
    EXPECT_TRUE (run.xpass().empty());
    EXPECT_TRUE (run.xoutputValid (0));
    EXPECT_FALSE ((bool) run.xoutput (0));

    run.xclearOutput (0);
    run.xsetInput (0, true);
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, 0, "1"), run.xreport (C_module, 3, "1") }));
    EXPECT_FALSE (run.xoutputWritten (0));

    // Any write brings a pass; without an input the output follows the control and is reported.
    ASSERT_TRUE (run.xwrite (C_setting, C_module, 2, "1"));
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, 1, "1") }));
    EXPECT_TRUE (run.xoutputWritten (0));
    EXPECT_TRUE ((bool) run.xoutput (0));

    run.xclearOutput (0);
    ASSERT_TRUE (run.xwrite (C_setting, C_module, 2, "0"));
    EXPECT_TRUE (run.xpass().empty());
    EXPECT_TRUE (run.xoutputWritten (0));
}

TEST_F (XCTLUIBlocks, MomentaryButtonWritesItsCurrentStateWhenItDiffersFromTheOutput)
{
    XBlockRun run (C_momentary, 1, {});
    run.xstart();
    EXPECT_TRUE (run.xpass().empty());

    struct Step { const char* current; bool written; };
    const Step steps[] = { { "1", true }, { "0", true }, { "0", false }, { "1", true } };

    for (auto& step : steps)
    {
        run.xclearOutput (0);
        ASSERT_TRUE (run.xwrite (C_state, C_module, 1, step.current));
        const Reports expected = step.written ? Reports { run.xreport (C_module, 0, step.current) } : Reports {};
        EXPECT_EQ (run.xpass(), expected) << step.current;
        EXPECT_EQ (run.xoutputWritten (0), step.written) << step.current;
        if (step.written)
            EXPECT_EQ ((bool) run.xoutput (0), String (step.current) == "1");
    }
}

//==============================================================================
TEST_F (XCTLUIBlocks, SliderMapsItsInputOntoAPositionBetweenItsEnds)
{
    struct Case { double zeroEnd, fullEnd, v; int position; };
    const Case cases[] = {
        { 0, 10, 2.5, 250 },
        { 0, 10, 12, 1000 },
        { 0, 10, -1, 0 },
        { 0, 10, 10, 1000 },
        { 0, 10, 9.9999, 999 },
        { 10, 0, 5, 0 },
        { 10, 0, 11, 1000 },
        { 5, 5, 5, 0 },
        { 5, 5, 6, 1000 },
        { 0, 10, std::nan (""), 0 },
        // Ends of infinite width give no position for a value between them: 0.
        { -C_infinity, C_infinity, 1, 0 },
    };

    for (auto id : { C_slider, C_radio })
    {
        for (auto& c : cases)
        {
            auto run = xslider (id, c.zeroEnd, c.fullEnd);
            run->xstart();
            run->xpass();
            run->xsetInput (0, c.v);
            const Reports expected { run->xreport (C_module, 0, String (c.v)), run->xreport (C_module, 1, String (c.v)),
                                     run->xreport (C_module, 4, String (c.position)) };
            EXPECT_EQ (run->xpass(), expected) << id << ": " << c.zeroEnd << " " << c.fullEnd << " " << c.v;
            EXPECT_TRUE (run->xoutputValid (0));
        }
    }
}

TEST_F (XCTLUIBlocks, SliderSetFromTheNetworkOutputsTheValueOfItsPosition)
{
    // Once the output value maps back to the position, the same position again moves nothing;
    // with the ends reversed no value maps to 500, so every pass asked for writes it again.
    struct Case { double zeroEnd, fullEnd; const char* position; double output; bool mapsBack; };
    const Case cases[] = {
        { 0, 10, "500", 5, true },
        { 10, 0, "500", 5, false },
        { 0, 10, "1000", 10, true },
        { -2, 2, "250", -1, true },
    };

    for (auto& c : cases)
    {
        auto run = xslider (C_slider, c.zeroEnd, c.fullEnd);
        run->xstart();
        run->xpass();

        ASSERT_TRUE (run->xwrite (C_state, C_module, 4, c.position));
        const Reports moved { run->xreport (C_module, 1, String (c.output)) };
        EXPECT_EQ (run->xpass(), moved) << c.position;
        EXPECT_EQ ((double) run->xoutput (0), c.output);

        run->xclearOutput (0);
        ASSERT_TRUE (run->xwrite (C_state, C_module, 4, c.position));
        EXPECT_EQ (run->xpass(), c.mapsBack ? Reports {} : moved) << c.position;
        EXPECT_EQ (run->xoutputWritten (0), ! c.mapsBack);
    }
}

TEST_F (XCTLUIBlocks, SliderUpdatingTheControlOnlyLeavesTheOutputToTheNextPassWithoutInput)
{
    auto run = xslider (C_slider, 0, 10, true);
    run->xstart();
    run->xpass();

    run->xclearOutput (0);
    run->xsetInput (0, 2.5);
    EXPECT_EQ (run->xpass(), (Reports { run->xreport (C_module, 0, "2.5"), run->xreport (C_module, 4, "250") }));
    EXPECT_FALSE (run->xoutputWritten (0));

    ASSERT_TRUE (run->xwrite (C_setting, C_module, 3, "10"));   // the same full end: only a pass
    EXPECT_EQ (run->xpass(), (Reports { run->xreport (C_module, 1, "2.5") }));
    EXPECT_EQ ((double) run->xoutput (0), 2.5);
}

TEST_F (XCTLUIBlocks, RadioButtonMovesItsStateOnlyInAPassThatWasAskedFor)
{
    // In "Input update UI only" an input moves the control to position 300 and leaves the output
    // at 0. A pass that neither an input nor the pending flag brought (the driver's choice, by the
    // contract) then moves the slider's output, and leaves the radio button's alone.
    for (auto id : { C_slider, C_radio })
    {
        auto run = xslider (id, 0, 10, true);
        run->xstart();
        run->xpass();
        run->xsetInput (0, 3.0);
        ASSERT_EQ (run->xpass(), (Reports { run->xreport (C_module, 0, "3"), run->xreport (C_module, 4, "300") }));
        ASSERT_FALSE (run->block->XisProcessPending());

        XOwnTables tables (run->xoutputBuffer (0) + 1);
        tables.xprocess (*run->block);

        const size_t out = (size_t) run->xoutputBuffer (0);
        if (id == C_slider)
        {
            EXPECT_TRUE (tables.valid[out] && tables.updated[out]);
            EXPECT_EQ ((double) tables.values[out], 3.0);
            ASSERT_EQ (tables.texts.size(), 1);
            EXPECT_EQ (*tables.targets[0], run->xtarget (9, C_module, 1));
            EXPECT_EQ (tables.texts[0], "3");
        }
        else
        {
            EXPECT_FALSE (tables.valid[out]);
            EXPECT_TRUE (tables.texts.isEmpty());
        }
    }
}

TEST_F (XCTLUIBlocks, WritesToAnyChannelButTheModulesAndUnknownParametersAreIgnored)
{
    struct Case { KorvelObjectID id; int channel; int parameter; };
    const Case cases[] = {
        { C_toggle, 0, 3 }, { C_toggle, 254, 3 }, { C_toggle, C_module, 5 },
        { C_momentary, 0, 1 }, { C_momentary, C_module, 2 },
        { C_slider, 0, 4 }, { C_slider, C_module, 6 },
        { C_radio, 1, 4 }, { C_radio, C_module, 7 },
    };

    for (auto& c : cases)
    {
        XBlockRun run (c.id, 1, {});
        run.xstart();
        run.xpass();
        ASSERT_FALSE (run.block->XisProcessPending());
        ASSERT_TRUE (run.xwrite (C_state, c.channel, c.parameter, "1"));
        EXPECT_FALSE (run.block->XisProcessPending()) << c.id << " " << c.channel << " " << c.parameter;
        EXPECT_TRUE (run.xpass().empty());
    }
}

TEST_F (XCTLUIBlocks, StatesWithoutACurrentValueStartAtTheirDefault)
{
    // The position is read after the full end of 10; missing, it starts at its default 0, which
    // the output value 0 maps to: the first pass moves nothing.
    auto slider = xslider (C_slider, 0, 10, false, { { C_state, C_module, 4, var() } });
    slider->xstart();
    EXPECT_TRUE (slider->xpass().empty());
    EXPECT_FALSE (slider->xoutputValid (0));

    // The toggle's current state is read after an output state of 1; missing, it starts off, and
    // the first pass turns the output off.
    XBlockRun toggle (C_toggle, 1, { { C_state, C_module, 1, true }, { C_state, C_module, 3, var() } });
    toggle.xstart();
    EXPECT_EQ (toggle.xpass(), (Reports { toggle.xreport (C_module, 1, "0") }));
}

TEST_F (XCTLUIBlocks, ReinitialisationStartsAgainFromTheCurrentValues)
{
    XBlockRun run (C_momentary, 1, { { C_state, C_module, 1, true } });
    run.xstart();
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, 0, "1") }));
    ASSERT_TRUE (run.xwrite (C_state, C_module, 1, "0"));
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, 0, "0") }));

    // Back to current state on, output state off (the catalogue's default).
    run.block->XinitializeProcessControl();
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, 0, "1") }));
}

TEST_F (XCTLUIBlocks, EveryControlStartsCleanAfterCleanUpAndInitialisation)
{
    // Current state on and position 700: the same inputs after a clean-up and a new start give
    // the same reports as the first time, whatever the first run left behind.
    struct Kind { KorvelObjectID id; std::vector<CurrentValue> settings; var first, second; };
    const Kind kinds[] = {
        { C_toggle, { { C_state, C_module, 3, true } }, false, true },
        { C_momentary, { { C_state, C_module, 1, true } }, var(), var() },
        { C_slider, { { C_setting, C_module, 3, 10.0 }, { C_state, C_module, 4, 700 } }, 2.0, 4.0 },
        { C_radio, { { C_setting, C_module, 3, 10.0 }, { C_state, C_module, 4, 700 } }, 2.0, 4.0 },
    };

    for (auto& kind : kinds)
    {
        XBlockRun run (kind.id, 1, {});
        for (auto& setting : kind.settings)
            run.xsetCurrentValue (setting);
        auto feed = [&]
        {
            Reports all = run.xpass();
            for (auto& value : { kind.first, kind.second })
            {
                if (run.inputs > 0)
                    run.xsetInput (0, value);
                for (auto& report : run.xpass())
                    all.push_back (report);
            }
            return all;
        };

        run.xstart();
        const Reports first = feed();
        EXPECT_FALSE (first.empty()) << kind.id;

        run.driver.Xstop();
        run.block->XcleanupProcessControl();
        run.xstart();
        EXPECT_EQ (feed(), first) << kind.id;
    }
}

TEST_F (XCTLUIBlocks, ALogicInputReadsAnyVariantAsTheFrameworkConvertsIt)
{
    // The value table comes from other blocks and the network; a text among its values is read
    // as the framework reads one, with an integer that may lie past the int range.
    struct Case { var value; bool on; };
    const Case cases[] = {
        { true, true }, { false, false }, { 0.5, true }, { 0.0, false }, { var(), false },
        { "1", true }, { "0", false }, { " true ", true }, { "Yes", true }, { "abc", false }, { "0.5", false },
        { "-2147483648", true }, { "99999999999999999999", true }, { "-0", false },
    };

    for (auto& c : cases)
    {
        XBlockRun run (C_toggle, 1, { { C_state, C_module, 1, ! c.on }, { C_state, C_module, 3, ! c.on } });
        run.xstart();
        run.xpass();
        run.xsetInput (0, c.value);
        const String text = c.on ? "1" : "0";
        EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, 0, text), run.xreport (C_module, 1, text),
                                           run.xreport (C_module, 3, text) })) << c.value.toString();
        EXPECT_EQ ((bool) run.xoutput (0), c.on);
    }
}
