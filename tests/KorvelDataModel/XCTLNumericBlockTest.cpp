#include "XCTLBlockTestRig.h"
#include "KorvelDataModel/KorvelCTL/XCTLNumericComponents.h"
#include <cmath>
#include <limits>
#include <atomic>
#include <thread>

/*  The number blocks (constant, range convertor, if statement, add, subtract, multiply, divide,
    counter) made by the object factory from the catalogue and run by the pass driver. */
namespace XCTLNumericBlockTest
{
    using namespace XCTLBlockTestRig;

    constexpr KorvelObjectID C_constant = 800300;
    constexpr KorvelObjectID C_rangeConvertor = 800301;
    constexpr KorvelObjectID C_ifStatement = 800302;
    constexpr KorvelObjectID C_add = 800304;
    constexpr KorvelObjectID C_subtract = 800305;
    constexpr KorvelObjectID C_multiply = 800306;
    constexpr KorvelObjectID C_divide = 800307;
    constexpr KorvelObjectID C_counter = 800309;

    const double C_nan = std::numeric_limits<double>::quiet_NaN();

    class XCTLNumericBlocks : public XEmbeddedCatalogueTest
    {
    };

    // The reports that name one target, in order.
    std::vector<String> xvaluesOf (const Reports& reports, const String& target)
    {
        std::vector<String> values;
        for (auto& report : reports)
            if (report.target == target)
                values.push_back (report.value);
        return values;
    }
}

using namespace XCTLNumericBlockTest;

//==============================================================================
TEST_F (XCTLNumericBlocks, TheFactoryMakesEachNumberBlockFromItsRow)
{
    struct Row { KorvelObjectID id; const char* name; bool (*isKind) (XBaseObject*); };
    const Row rows[] = {
        { C_constant, "NCONST_C", [] (XBaseObject* o) { return dynamic_cast<XCTLNCONST_CComponent*> (o) != nullptr; } },
        { C_rangeConvertor, "NRCONV_C", [] (XBaseObject* o) { return dynamic_cast<XCTLNRCONV_CComponent*> (o) != nullptr; } },
        { C_ifStatement, "NIF____C", [] (XBaseObject* o) { return dynamic_cast<XCTLNIF____CComponent*> (o) != nullptr; } },
        { C_add, "NADD___C", [] (XBaseObject* o) { return dynamic_cast<XCTLNADD___CComponent*> (o) != nullptr; } },
        { C_subtract, "NSUB___C", [] (XBaseObject* o) { return dynamic_cast<XCTLNSUB___CComponent*> (o) != nullptr; } },
        { C_multiply, "NMULT__C", [] (XBaseObject* o) { return dynamic_cast<XCTLNMULT__CComponent*> (o) != nullptr; } },
        { C_divide, "NDIV___C", [] (XBaseObject* o) { return dynamic_cast<XCTLNDIV___CComponent*> (o) != nullptr; } },
        { C_counter, "NINC___C", [] (XBaseObject* o) { return dynamic_cast<XCTLNINC___CComponent*> (o) != nullptr; } },
    };

    for (auto& row : rows)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (row.id, nullptr, nullptr));
        ASSERT_NE (object, nullptr) << row.id;
        EXPECT_TRUE (row.isKind (object.get())) << row.id;
        auto* block = dynamic_cast<XCTLModuleComponent*> (object.get());
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (block->XgetModuleDefinitionName(), String (row.name));
    }
}

//==============================================================================
TEST_F (XCTLNumericBlocks, ConstantWritesEveryChannelAfterInitialisationAndAfterEachWrite)
{
    XBlockRun run (C_constant, 3, { { C_state, 0, 0, 1.5 }, { C_state, 1, 0, -2.0 }, { C_state, 2, 0, 1000000.0 } });
    run.xstart();

    const Reports first { run.xreport (0, 0, "1.5"), run.xreport (1, 0, "-2"), run.xreport (2, 0, "1e+06") };
    EXPECT_EQ (run.xpass(), first);
    EXPECT_EQ ((double) run.xoutput (0), 1.5);
    EXPECT_EQ ((double) run.xoutput (2), 1000000.0);

    // Nothing asked for: the block is not even processed.
    EXPECT_TRUE (run.xpass().empty());

    ASSERT_TRUE (run.xwrite (C_state, 1, 0, "7"));
    EXPECT_TRUE (run.block->XisProcessPending());
    const Reports again { run.xreport (0, 0, "1.5"), run.xreport (1, 0, "7"), run.xreport (2, 0, "1e+06") };
    EXPECT_EQ (run.xpass(), again);
    EXPECT_EQ ((double) run.xoutput (1), 7.0);
    EXPECT_FALSE (run.block->XisProcessPending());
}

TEST_F (XCTLNumericBlocks, ConstantWritesAgainAnOutputThatLostItsValue)
{
    // Run by the contract with tables of the test's own: without the pending flag only the
    // channel whose output holds no value is written and reported.
    XBlockRun run (C_constant, 2, { { C_state, 0, 0, 1.5 }, { C_state, 1, 0, 2.5 } });
    run.xstart();
    run.xpass();
    ASSERT_FALSE (run.block->XisProcessPending());

    XOwnTables tables (run.xoutputBuffer (1) + 1);
    const size_t first = (size_t) run.xoutputBuffer (0), second = (size_t) run.xoutputBuffer (1);
    tables.valid[first] = true;
    tables.xprocess (*run.block);

    EXPECT_FALSE (tables.updated[first]);
    EXPECT_TRUE (tables.valid[second] && tables.updated[second]);
    EXPECT_EQ ((double) tables.values[second], 2.5);
    ASSERT_EQ (tables.targets.size(), 1);
    EXPECT_EQ (*tables.targets[0], run.xtarget (9, 1, 0));
    EXPECT_EQ (tables.texts, StringArray ("2.5"));
}

TEST_F (XCTLNumericBlocks, PerChannelWritesOutsideThePresentChannelsAreIgnored)
{
    // Channel 255 and channel N name no entry of a per-channel table; a parameter a block does
    // not take changes nothing either. None of them raises the pending flag.
    struct Case { KorvelObjectID id; int channels; int channel; int parameter; };
    const Case cases[] = {
        { C_constant, 2, 255, 0 },
        { C_constant, 2, 2, 0 },
        { C_constant, 2, 0, 1 },
        { C_rangeConvertor, 2, 255, 0 },
        { C_rangeConvertor, 2, 255, 1 },
        { C_rangeConvertor, 2, 2, 1 },
        { C_ifStatement, 2, 255, 2 },
        { C_ifStatement, 2, 255, 3 },
        { C_ifStatement, 2, 255, 4 },
        { C_ifStatement, 2, 2, 4 },
        { C_ifStatement, 2, 0, 5 },
        { C_counter, 1, 3, 4 },
        { C_counter, 1, 255, 3 },
    };

    for (auto& c : cases)
    {
        XBlockRun run (c.id, c.channels, {});
        run.xstart();
        run.xpass();
        ASSERT_FALSE (run.block->XisProcessPending());

        ASSERT_TRUE (run.xwrite (c.parameter >= 3 && c.id != C_counter ? C_setting : C_state, c.channel, c.parameter, "5"));
        EXPECT_FALSE (run.block->XisProcessPending()) << c.id << " channel " << c.channel << " parameter " << c.parameter;
    }
}

TEST_F (XCTLNumericBlocks, WritesBeforeTheFirstInitialisationAndAfterCleanUpAreIgnored)
{
    // No tables exist then: the write must neither land anywhere nor raise the pending flag.
    for (auto id : { C_constant, C_rangeConvertor, C_ifStatement, C_counter })
    {
        XBlockRun run (id, 2, {});
        auto* block = run.block;
        for (uint8 parameter = 0; parameter < 8; ++parameter)
        {
            String text ("9");
            block->XupdateModuleParamFromNetwork (0, 0, parameter, text);
            block->XupdateModuleParamFromNetwork (C_module, 0, parameter, text);
        }
        EXPECT_FALSE (block->XisProcessPending()) << id;

        run.xstart();
        block->XcleanupProcessControl();
        String text ("9");
        block->XupdateModuleParamFromNetwork (0, 0, 0, text);
        block->XupdateModuleParamFromNetwork (C_module, 0, 4, text);
        // The clean-up leaves the pending flag of the initialisation; the writes add nothing
        // that a later initialisation would see.
        block->XinitializeProcessControl();
        if (id == C_constant)
            EXPECT_EQ (xvaluesOf (run.xpass(), run.xtarget (9, 0, 0)), std::vector<String> { "0" });
    }
}

TEST_F (XCTLNumericBlocks, ConstantStartsAgainFromItsCurrentValuesAtReinitialisation)
{
    XBlockRun run (C_constant, 1, { { C_state, 0, 0, 4.25 } });
    run.xstart();
    run.xpass();
    ASSERT_TRUE (run.xwrite (C_state, 0, 0, "8"));
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (0, 0, "8") }));

    run.block->XinitializeProcessControl();
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (0, 0, "4.25") }));
}

//==============================================================================
TEST_F (XCTLNumericBlocks, RangeConvertorMapsBetweenTheRangesAndHoldsTheEnds)
{
    struct Case { double inHigh, inLow, outHigh, outLow, x, y; const char* text; };
    const Case cases[] = {
        { 0, 10, 0, 100, 5, 50, "50" },
        { 0, 10, 0, 100, -1, 0, "0" },
        { 0, 10, 0, 100, 20, 100, "100" },
        { 0, 10, 0, 100, 2.5, 25, "25" },
        { 10, 0, 100, 0, 5, 100, "100" },
        { 10, 0, 100, 0, 11, 0, "0" },
        { -4, 4, 1, 3, 1, 2.25, "2.25" },
    };

    for (auto& c : cases)
    {
        XBlockRun run (C_rangeConvertor, 1, { { C_setting, C_module, 2, c.inHigh }, { C_setting, C_module, 3, c.inLow },
                                               { C_setting, C_module, 4, c.outHigh }, { C_setting, C_module, 5, c.outLow } });
        run.xstart();
        run.xpass();   // no input yet: nothing
        run.xsetInput (0, c.x);
        const Reports expected { run.xreport (0, 0, String (c.x)), run.xreport (0, 1, c.text) };
        EXPECT_EQ (run.xpass(), expected) << c.inHigh << " " << c.inLow << " " << c.x;
        EXPECT_TRUE (run.xoutputValid (0));
        EXPECT_EQ ((double) run.xoutput (0), c.y);
    }
}

TEST_F (XCTLNumericBlocks, RangeConvertorMapsAnUnchangedUpdateAgainWithoutReportingTheInput)
{
    XBlockRun run (C_rangeConvertor, 2, { { C_setting, C_module, 2, 0.0 }, { C_setting, C_module, 3, 10.0 },
                                           { C_setting, C_module, 4, 0.0 }, { C_setting, C_module, 5, 100.0 } });
    run.xstart();
    run.xsetInput (1, 5.0);
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (1, 0, "5"), run.xreport (1, 1, "50") }));
    EXPECT_FALSE (run.xoutputValid (0));   // channel 0 holds no input

    run.xsetInput (1, 5.0);
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (1, 1, "50") }));

    // A new output range comes with the next pass, for every channel holding an input.
    ASSERT_TRUE (run.xwrite (C_setting, C_module, 5, "200"));
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (1, 1, "100") }));
}

//==============================================================================
TEST_F (XCTLNumericBlocks, IfStatementComparesInThousandthsAndANaNNeverMatches)
{
    struct Case { int op; double constant; double x; bool matches; };
    const Case cases[] = {
        { 0, 1.0, 1.0004, true },
        { 0, 1.0, 0.9999, false },
        { 0, 0.0, -0.0009, true },
        { 1, 1.0, 0.9999, true },
        { 2, 1.0, 1.002, true },
        { 2, 1.0, 1.0009, false },
        { 3, 1.0, 1.0, true },
        { 4, 1.0, 0.998, true },
        { 5, 1.0, 1.0001, true },
        { 5, 1.0, 1.002, false },
        { 6, 1.0, 1.0, false },
        { -1, 1.0, 1.0, false },
        // Without thousandths in 64 bits a value compares with nothing, not even "not equal".
        { 1, 1.0, C_nan, false },
        { 4, 1.0, C_nan, false },
        { 1, 0.0, 1.0e300, false },
        { 4, 0.0, -1.0e300, false },
        { 1, C_nan, 1.0, false },
    };

    for (auto& c : cases)
    {
        XBlockRun run (C_ifStatement, 1, { { C_setting, 0, 3, c.op }, { C_setting, 0, 4, c.constant } });
        run.xstart();
        run.xsetInput (0, c.x);
        const Reports reports = run.xpass();
        const String text = c.matches ? "1" : "0";
        const Reports expected { run.xreport (C_module, 0, String (c.x)), run.xreport (0, 2, text),
                                 run.xreport (C_module, 1, c.matches ? "1" : "0") };
        EXPECT_EQ (reports, expected) << "operator " << c.op << " constant " << c.constant << " input " << c.x;
        EXPECT_EQ ((bool) run.xoutput (1), c.matches);
        EXPECT_EQ ((double) run.xoutput (0), c.matches ? 1.0 : 0.0);
    }
}

TEST_F (XCTLNumericBlocks, IfStatementTurnsOnOnlyTheFirstMatchingChannel)
{
    XBlockRun run (C_ifStatement, 3, { { C_setting, 0, 3, 4 }, { C_setting, 0, 4, 0.0 },     // x < 0
                                        { C_setting, 1, 3, 2 }, { C_setting, 1, 4, 1.0 },     // x > 1
                                        { C_setting, 2, 3, 3 }, { C_setting, 2, 4, 0.5 } });  // x >= 0.5
    run.xstart();

    struct Step { double x; const char* states[3]; const char* condition; };
    const Step steps[] = {
        { 2.0, { "0", "1", "0" }, "2" },
        { -1.0, { "1", "0", "0" }, "1" },
        { 0.7, { "0", "0", "1" }, "3" },
        { 0.2, { "0", "0", "0" }, "0" },
    };

    for (auto& step : steps)
    {
        run.xsetInput (0, step.x);
        Reports expected { run.xreport (C_module, 0, String (step.x)) };
        for (int c = 0; c < 3; ++c)
            expected.push_back (run.xreport (c, 2, step.states[c]));
        expected.push_back (run.xreport (C_module, 1, step.condition));
        EXPECT_EQ (run.xpass(), expected) << step.x;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ ((bool) run.xoutput (c + 1), String (step.states[c]) == "1");
    }

    // A changed constant from the network comes with the next pass; an unchanged input is not
    // reported again.
    ASSERT_TRUE (run.xwrite (C_setting, 2, 4, "0.1"));
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (0, 2, "0"), run.xreport (1, 2, "0"), run.xreport (2, 2, "1"),
                                       run.xreport (C_module, 1, "3") }));
}

//==============================================================================
TEST_F (XCTLNumericBlocks, AddAndMultiplyGiveAResultOnlyWhenEveryInputHoldsAndOneChanged)
{
    for (auto id : { C_add, C_multiply })
    {
        const bool add = id == C_add;
        XBlockRun run (id, 3, {});
        run.xstart();

        // One input missing: its changed neighbours are still kept and reported.
        run.xsetInput (0, 2.0);
        run.xsetInput (1, 3.0);
        EXPECT_EQ (run.xpass(), (Reports { run.xreport (0, 0, "2"), run.xreport (1, 0, "3") })) << id;
        EXPECT_FALSE (run.xoutputValid (0));

        run.xsetInput (2, 4.0);
        EXPECT_EQ (run.xpass(), (Reports { run.xreport (2, 0, "4"), run.xreport (C_module, 1, add ? "9" : "24") })) << id;
        EXPECT_EQ ((double) run.xoutput (0), add ? 9.0 : 24.0);

        // A pass brought only by the pending flag: every input holds, none was updated.
        run.xclearOutput (0);
        ASSERT_TRUE (run.xwrite (C_state, 0, 0, "1"));   // no parameter of theirs: the base takes it
        EXPECT_TRUE (run.xpass().empty()) << id;
        EXPECT_FALSE (run.xoutputWritten (0));

        // The same value again is not reported, but the result is.
        run.xsetInput (1, 3.0);
        EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, 1, add ? "9" : "24") })) << id;
    }
}

TEST_F (XCTLNumericBlocks, SubtractTakesTheSubtrahendsOffInChannelOrder)
{
    XBlockRun run (C_subtract, 2, {});
    run.xstart();
    run.xsetInput (0, 10.0);
    run.xsetInput (1, 3.0);
    run.xsetInput (2, 2.0);
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, 0, "10"), run.xreport (0, 1, "3"), run.xreport (1, 1, "2"),
                                       run.xreport (C_module, 2, "5") }));
    EXPECT_EQ ((double) run.xoutput (0), 5.0);

    // A subtrahend changed once is reported once.
    run.xsetInput (2, 4.0);
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (1, 1, "4"), run.xreport (C_module, 2, "3") }));
    run.xsetInput (2, 4.0);
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, 2, "3") }));

    // One after the other: (1 - 1e16) - (-1e16) is 0 in doubles, 1 - (1e16 + -1e16) would be 1.
    run.xsetInput (0, 1.0);
    run.xsetInput (1, 1.0e16);
    run.xsetInput (2, -1.0e16);
    run.xpass();
    EXPECT_EQ ((double) run.xoutput (0), (1.0 - 1.0e16) - (-1.0e16));
}

TEST_F (XCTLNumericBlocks, DivideGivesAWholeQuotientAndTheRemainderOfTheDividendsSign)
{
    struct Case { double dividend; std::vector<double> divisors; bool result; int quotient; double remainder; const char* text; };
    const Case cases[] = {
        { 7.5, { 2.0 }, true, 3, 1.5, "1.5" },
        { -7.0, { 2.0 }, true, -3, -1.0, "-1" },
        { 7.0, { 2.0, 3.0 }, true, 1, 1.0, "1" },
        { 13.0, { -4.0 }, true, -3, 1.0, "1" },
        { 7.0, { 2.0, 0.0 }, false, 0, 0, "" },
        // A quotient with no 32-bit integer is no quotient: as a division by 0.
        { 1.0e10, { 1.0 }, false, 0, 0, "" },
        { -4294967298.0, { 2.0 }, false, 0, 0, "" },
        { C_nan, { 1.0 }, false, 0, 0, "" },
        { 2147483647.0, { 1.0 }, true, 2147483647, 0.0, "0" },
    };

    for (auto& c : cases)
    {
        XBlockRun run (C_divide, (int) c.divisors.size(), {});
        run.xstart();
        run.xsetInput (0, c.dividend);
        for (size_t i = 0; i < c.divisors.size(); ++i)
            run.xsetInput ((int) i + 1, c.divisors[i]);

        const Reports reports = run.xpass();
        const auto quotients = xvaluesOf (reports, run.xtarget (9, C_module, 2));
        const auto remainders = xvaluesOf (reports, run.xtarget (9, C_module, 3));

        if (c.result)
        {
            EXPECT_EQ (quotients, std::vector<String> { String (c.quotient) }) << c.dividend;
            EXPECT_EQ (remainders, std::vector<String> { c.text }) << c.dividend;
            EXPECT_TRUE (run.xoutput (0).isInt()) << c.dividend;
            EXPECT_EQ ((int) run.xoutput (0), c.quotient);
            EXPECT_EQ ((double) run.xoutput (1), c.remainder);
            EXPECT_FALSE (run.block->XisProcessPending());
        }
        else
        {
            EXPECT_TRUE (quotients.empty() && remainders.empty()) << c.dividend;
            EXPECT_FALSE (run.xoutputValid (0)) << c.dividend;
            EXPECT_FALSE (run.xoutputValid (1)) << c.dividend;
            // The pass ends without its last step: the pending flag of the initialisation stays.
            EXPECT_TRUE (run.block->XisProcessPending()) << c.dividend;
        }
        // The inputs are kept and reported either way.
        EXPECT_EQ (reports.front(), run.xreport (C_module, 0, String (c.dividend)));
    }
}

//==============================================================================
TEST_F (XCTLNumericBlocks, CounterActsWhenAnInputGoesOffAndStopsAtItsLimits)
{
    XBlockRun run (C_counter, 1, { { C_setting, C_module, 4, 1.0 }, { C_setting, C_module, 5, 0.0 },
                                    { C_setting, C_module, 6, 3.0 }, { C_setting, C_module, 7, 0.0 } });
    run.xstart();
    EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, 3, "0") }));   // the output held no value
    EXPECT_EQ ((double) run.xoutput (0), 0.0);

    const int reset = 0, inc = 1, dec = 2;
    auto pulse = [&] (int input)
    {
        run.xsetInput (input, true);
        EXPECT_EQ (run.xpass(), (Reports { run.xreport (C_module, input, "1") }));   // on: its state alone
        run.xsetInput (input, false);
        return run.xpass();
    };

    for (const char* expected : { "1", "2", "3", "3" })
    {
        EXPECT_EQ (pulse (inc), (Reports { run.xreport (C_module, 1, "0"), run.xreport (C_module, 3, expected) }));
        EXPECT_EQ (String ((double) run.xoutput (0)), String (expected));
    }

    EXPECT_EQ (pulse (reset), (Reports { run.xreport (C_module, 0, "0"), run.xreport (C_module, 3, "0") }));
    EXPECT_EQ (pulse (dec), (Reports { run.xreport (C_module, 2, "0"), run.xreport (C_module, 3, "0") }));
    EXPECT_EQ ((double) run.xoutput (0), 0.0);

    // A new step from the network is used at the next transition.
    ASSERT_TRUE (run.xwrite (C_setting, C_module, 4, "2.5"));
    EXPECT_TRUE (run.xpass().empty());
    EXPECT_EQ (pulse (inc), (Reports { run.xreport (C_module, 1, "0"), run.xreport (C_module, 3, "2.5") }));
}

TEST_F (XCTLNumericBlocks, SettingsWithoutACurrentValueStartAtTheirDefault)
{
    // Read one after the other, a missing init value must not take the upper limit read before
    // it: the counter's first pass writes the default 0, not 3.
    XBlockRun counter (C_counter, 1, { { C_setting, C_module, 6, 3.0 }, { C_setting, C_module, 7, var() } });
    counter.xstart();
    EXPECT_EQ (counter.xpass(), (Reports { counter.xreport (C_module, 3, "0") }));

    // Likewise channel 1's missing operator, read after channel 0's constant of 4: Equal (its
    // default), not code 4 (less than).
    XBlockRun compare (C_ifStatement, 2, { { C_setting, 0, 3, 1 }, { C_setting, 0, 4, 4.0 },
                                           { C_setting, 1, 3, var() }, { C_setting, 1, 4, 4.0 } });
    compare.xstart();
    compare.xsetInput (0, 4.0);
    EXPECT_EQ (xvaluesOf (compare.xpass(), compare.xtarget (9, 1, 2)), std::vector<String> { "1" });
}

//==============================================================================
TEST_F (XCTLNumericBlocks, EveryBlockStartsCleanAfterCleanUpAndInitialisation)
{
    // The same inputs after a clean-up and a new start give the same reports as the first time:
    // nothing kept from the first run (last inputs, results, states) leaks into the second. The
    // number inputs come twice, so that a kept last input would hide the second run's first
    // report.
    for (auto id : { C_constant, C_rangeConvertor, C_ifStatement, C_add, C_subtract, C_multiply, C_divide, C_counter })
    {
        XBlockRun run (id, 2, { { C_setting, C_module, 3, 10.0 }, { C_setting, C_module, 5, 100.0 } });
        auto feed = [&]
        {
            for (int i = 0; i < run.inputs; ++i)
                run.xsetInput (i, id == C_counter ? var (i != 1) : var (2.0 + i));
            Reports all = run.xpass();
            for (int i = 0; i < run.inputs; ++i)
                run.xsetInput (i, id == C_counter ? var (false) : var (2.0 + i));
            for (auto& report : run.xpass())
                all.push_back (report);
            return all;
        };

        run.xstart();
        const Reports first = feed();
        EXPECT_FALSE (first.empty()) << id;

        run.driver.Xstop();
        run.block->XcleanupProcessControl();   // a second clean-up finds nothing to release
        run.xstart();
        EXPECT_EQ (feed(), first) << id;
    }
}

TEST_F (XCTLNumericBlocks, NetworkWritesOnAnotherThreadInterleaveOnlyBetweenPasses)
{
    // Every pass maps with one whole set of ranges: the output is 50 under (0, 10, 0, 100) and
    // 5 under (0, 10, 0, 10), never a mixture.
    XBlockRun run (C_rangeConvertor, 1, { { C_setting, C_module, 2, 0.0 }, { C_setting, C_module, 3, 10.0 },
                                           { C_setting, C_module, 4, 0.0 }, { C_setting, C_module, 5, 100.0 } });
    run.xstart();
    auto* block = run.block;

    std::atomic<bool> stop { false };
    std::thread writer ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            String text (i % 2 == 0 ? "10" : "100");
            block->XupdateModuleParamFromNetwork (255, 0, 5, text);
        }
    });

    for (int pass = 0; pass < 2000; ++pass)
    {
        run.xsetInput (0, 5.0);
        run.driver.XrunPass();
        const double y = (double) run.xoutput (0);
        EXPECT_TRUE (y == 50.0 || y == 5.0) << y;
        if (! (y == 50.0 || y == 5.0))
            break;
    }

    stop = true;
    writer.join();
    run.driver.XtakeReports();
}
