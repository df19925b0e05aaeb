/*
 * Drives five numeric flow blocks through scripted passes and compares the exact, ordered list of
 * target and text reports that each pass returns, along with the values and validity of the
 * outputs. A test makes its block with xmake, which can seed current values by the same three
 * numbers that end an xtarget, then calls xstart, writes inputs through the driver and runs xpass.
 * Settings use a first number of 0 and run values 9, and channel 255 stands for the block as a
 * whole. Tests that start a block per table row share one driver, so they call driver.Xstop() at
 * the end of each row.
 */
#include "XCTLBlockTestRig.h"
#include "KorvelDataModel/KorvelCTL/XCTLNumericFlowComponents.h"
#include "support/FakePeers.h"
#include <cmath>
#include <limits>
#include <optional>
#include <thread>

using namespace XCTLBlockTestRig;
using korveltest::LogCapture;

/*  The numeric flow blocks (delay, holder, queue, input and output selectors), each made by the
    factory from the embedded catalogue and run alone by the pass driver under a test clock. */
namespace XCTLNumericFlowTest
{
    // These IDs are what xmake hands to the factory; the table in the first test ties each one to
    // the block name and concrete class it must yield.
    constexpr KorvelObjectID C_delayID = 800303;
    constexpr KorvelObjectID C_holderID = 800311;
    constexpr KorvelObjectID C_inSelectID = 800312;
    constexpr KorvelObjectID C_outSelectID = 800313;
    constexpr KorvelObjectID C_queueID = 800314;

    // NaN compares unequal even to itself, so it serves here only as a written selection and is
    // not compared with a result.
    constexpr double C_nan = std::numeric_limits<double>::quiet_NaN();

    class XCTLNumericFlowTest : public XBlockFixture
    {
    };

    // One pass of a delay with one channel: the time, the input written before it (if any),
    // and what the pass reports.
    struct XDelayStep
    {
        // Given to xpass as the clock, in the unit of XgetDelayMillis(): an entry queued at t with
        // a delay of 1000 is due at t + 1000.
        int64 time;
        // Empty means no write at all, which is not the same as writing the old value again: a
        // rewrite queues another entry even though it is not reported.
        std::optional<double> input;
        // Compared whole and in order, so an extra, missing or swapped report fails the step. The
        // input's report comes before the output's.
        Reports reports;
    };
}

using namespace XCTLNumericFlowTest;

//==============================================================================
TEST_F (XCTLNumericFlowTest, TheFactoryMakesEachBlockOfItsRowWithItsPoints)
{
    struct Case
    {
        KorvelObjectID id;
        const char* name;
        // The point counts follow from three groups: one input per channel, plus the enable for
        // the holder (3 + 1 = 4) and the selection for the input selector (3 + 1 = 4). The output
        // selector has just its selection and its value as inputs, and one output per channel.
        int groups, inputs, outputs;
    };

    const Case cases[] = {
        { C_delayID, "NDELAY_C", 3, 3, 3 },
        { C_holderID, "NBUFFERC", 3, 4, 3 },
        { C_inSelectID, "NINSEL_C", 3, 4, 1 },
        { C_outSelectID, "NOUTSELC", 3, 2, 3 },
        { C_queueID, "NQUEUE_C", 3, 3, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Asked for as the base type, so this loop checks what the block says of itself and leaves
        // the concrete class to the casts below.
        auto* block = xmake<XCTLCompilableComponent> (c.id, c.groups);
        // ASSERT_NE leaves the test on failure, so the null pointer is not used by the lines that
        // follow.
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (block->XgetModuleDefinitionName(), c.name);
        EXPECT_EQ (block->XgetNumberOfInputConnection(), c.inputs);
        EXPECT_EQ (block->XgetNumberOfOutputConnection(), c.outputs);
        EXPECT_FALSE (block->XisSource());
        EXPECT_FALSE (block->XisOutput());
    }

    // A block could give the right name and counts and still be of the wrong class; the cast from
    // the base pointer tells them apart.
    EXPECT_NE (dynamic_cast<XCTLNDELAY_CComponent*> (xmake<XCTLCompilableComponent> (C_delayID, 1)), nullptr);
    EXPECT_NE (dynamic_cast<XCTLNBUFFERCComponent*> (xmake<XCTLCompilableComponent> (C_holderID, 1)), nullptr);
    EXPECT_NE (dynamic_cast<XCTLNINSEL_CComponent*> (xmake<XCTLCompilableComponent> (C_inSelectID, 1)), nullptr);
    EXPECT_NE (dynamic_cast<XCTLNOUTSELCComponent*> (xmake<XCTLCompilableComponent> (C_outSelectID, 1)), nullptr);
    EXPECT_NE (dynamic_cast<XCTLNQUEUE_CComponent*> (xmake<XCTLCompilableComponent> (C_queueID, 1)), nullptr);
}

//==============================================================================
TEST_F (XCTLNumericFlowTest, TheDelayPassesEachValueOnAfterItsTimeOnePerPassInOrder)
{
    // Parameter 0 of a channel is its input and parameter 1 its output, so the last part of a
    // target tells which side was reported.
    const auto in = [this] (const char* text) { return Report { xtarget ("NDELAY_C", 9, 0, 0), text }; };
    const auto out = [this] (const char* text) { return Report { xtarget ("NDELAY_C", 9, 0, 1), text }; };
    // A start far from 0 shows that due times count from the time of the pass: 5.0, written at
    // 5000000, must leave at 5001000 and not at 1000.
    constexpr int64 t = 5000000;

    // An entry leaves once the clock reaches its due time or has passed it. At t + 1005 the 6.5
    // still has 5 to wait; the next pass comes at t + 2000, 990 late, and lets it out once. The
    // rewrite at t + 2002 gets a due time of its own, t + 3002.
    const XDelayStep steps[] = {
        { t, {}, {} },                          // the first pass: nothing held yet
        { t, 5.0, { in ("5") } },               // reported at once, due at t + 1000
        { t + 10, 6.5, { in ("6.5") } },        // due at t + 1010
        { t + 999, {}, {} },
        { t + 1000, {}, { out ("5") } },
        { t + 1005, {}, {} },
        { t + 2000, {}, { out ("6.5") } },
        { t + 2001, {}, {} },
        { t + 2002, 6.5, {} },                  // written again unchanged: queued, not reported
        { t + 3002, {}, { out ("6.5") } },
    };

    auto* delay = xmake<XCTLNDELAY_CComponent> (C_delayID, 1, { { 0, 255, 2, var (1000) } });
    ASSERT_NE (delay, nullptr);
    xstart (delay);
    EXPECT_EQ (delay->XgetDelayMillis(), 1000);

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        SCOPED_TRACE ("step " + std::to_string (i));
        const auto& step = steps[i];
        if (step.input)
            driver.XsetValue (xin (0), var (*step.input));
        // Read before the pass, because the pass itself may make the output valid; a step without
        // an output report must leave this state as it was.
        const bool hadOutput = driver.XisValid (xout (0));
        const Reports reports = xpass (step.time);
        EXPECT_EQ (reports, step.reports);

        // An output report is the last one of its pass, so looking at the back is enough, and its
        // target ends in parameter 1. The decision rests on the expected reports, not on the
        // actual ones.
        const bool wrote = ! step.reports.empty() && step.reports.back().target.endsWith ("/1");
        if (wrote)
        {
            EXPECT_TRUE (driver.XisValid (xout (0)));
            // The output holds a number and the report holds text; XnumericValueText brings the
            // value into the form of the report before they are compared.
            EXPECT_EQ (XCTLModuleComponent::XnumericValueText (driver.XgetValue (xout (0))), step.reports.back().value);
        }
        else
        {
            EXPECT_EQ (driver.XisValid (xout (0)), hadOutput);
        }
    }

    EXPECT_EQ (delay->XgetWaitingCount (0), 0);
    EXPECT_FALSE (delay->XneedToProcessModule (nullptr)) << "nothing waits and nothing is pending";
}

TEST_F (XCTLNumericFlowTest, EntriesDueInTheSameMomentLeaveInConsecutivePassesWhileTheInputIsSilent)
{
    auto* delay = xmake<XCTLNDELAY_CComponent> (C_delayID, 2, { { 0, 255, 2, var (200) } });
    ASSERT_NE (delay, nullptr);
    xstart (delay);
    xpass (0);

    driver.XsetValue (xin (0), var (1.0));
    driver.XsetValue (xin (1), var (10.0));
    // With a delay of 200, the values 1 and 10 are due at 200 here, and the 2 written for the pass
    // at 10 is due at 210. At 500 all three are overdue.
    xpass (0);
    driver.XsetValue (xin (0), var (2.0));
    xpass (10);
    EXPECT_EQ (delay->XgetWaitingCount (0), 2);
    EXPECT_EQ (delay->XgetWaitingCount (1), 1);

    // Both of channel 0 are due: one per pass, each pass asked for by the waiting entries.
    EXPECT_TRUE (delay->XneedToProcessModule (nullptr));
    EXPECT_EQ (xpass (500), (Reports { { xtarget ("NDELAY_C", 9, 0, 1), "1" }, { xtarget ("NDELAY_C", 9, 1, 1), "10" } }));
    // Channel 1 has run empty, but the 2 still waiting in channel 0 is enough for the block to ask
    // for another pass.
    EXPECT_TRUE (delay->XneedToProcessModule (nullptr));
    // The clock stays at 500, so what held the 2 back was the limit of one entry per channel and
    // pass, not its due time.
    EXPECT_EQ (xpass (500), (Reports { { xtarget ("NDELAY_C", 9, 0, 1), "2" } }));
    EXPECT_EQ (driver.XgetValue (xout (0)), var (2.0));
    EXPECT_EQ (driver.XgetValue (xout (1)), var (10.0));
    EXPECT_FALSE (delay->XneedToProcessModule (nullptr));
}

TEST_F (XCTLNumericFlowTest, ADelayWrittenFromTheNetworkQueuesEveryHeldValueAgain)
{
    auto* delay = xmake<XCTLNDELAY_CComponent> (C_delayID, 2, { { 0, 255, 2, var (1000) } });
    ASSERT_NE (delay, nullptr);
    xstart (delay);
    driver.XsetValue (xin (0), var (3.0));
    driver.XsetValue (xin (1), var (4.0));
    xpass (0);
    // Each channel holds one entry, due at 1000, so this pass lets out both. The next one, at the
    // same time, would bring out any further due entry, so the network write below meets empty
    // lists.
    xpass (1000);
    xpass (1000);
    EXPECT_FALSE (delay->XneedToProcessModule (nullptr));

    // A delay of 0: the current values, unchanged and not written again, leave in that pass.
    ASSERT_TRUE (driver.XwriteFromNetwork (xtarget ("NDELAY_C", 0, 255, 2), "0"));
    EXPECT_EQ (delay->XgetDelayMillis(), 0);
    // Nothing waits here; it is the pending flag set by the network write that asks for the pass.
    EXPECT_TRUE (delay->XneedToProcessModule (nullptr));
    // The held 3 and 4 are queued at 1500 with a delay of 0 and are due at 1500. The inputs have
    // not changed, so just the outputs are reported.
    EXPECT_EQ (xpass (1500), (Reports { { xtarget ("NDELAY_C", 9, 0, 1), "3" }, { xtarget ("NDELAY_C", 9, 1, 1), "4" } }));
    EXPECT_FALSE (delay->XneedToProcessModule (nullptr));

    // With the list empty, a value written in a pass leaves in that same pass.
    driver.XsetValue (xin (1), var (8.0));
    EXPECT_EQ (xpass (1600), (Reports { { xtarget ("NDELAY_C", 9, 1, 0), "8" }, { xtarget ("NDELAY_C", 9, 1, 1), "8" } }));
}

TEST_F (XCTLNumericFlowTest, TheDelaysKeptInputsStartFromTheirCurrentValues)
{
    // The kept input decides only whether the first value is reported as a change; it starts
    // from the channel's current "In Value" (or the catalogue's 0.0), never from whatever the
    // memory held.
    struct Case
    {
        // Seeds run value 9, channel 1, parameter 0. The text "2.5" counts as the number 2.5, so
        // writing 2.5 afterwards is no change.
        var current;        // void: the block has no current value there
        double first;
        bool reported;
    };

    const Case cases[] = {
        { var (5.0), 5.0, false },
        { var (5.0), 0.0, true },
        { var ("2.5"), 2.5, false },
        { var(), 0.0, false },
        { var(), 3.0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current.toString().toStdString() + " then " + std::to_string (c.first));
        // Two channels are made and the second one is used, so a seed that landed on channel 0
        // would show up as a wrong report.
        auto* delay = xmake<XCTLNDELAY_CComponent> (C_delayID, 2, { { 9, 1, 0, c.current } });
        ASSERT_NE (delay, nullptr);
        xstart (delay);
        driver.XsetValue (xin (1), var (c.first));
        const Reports reports = xpass (0);
        const Reports expected = c.reported ? Reports { { xtarget ("NDELAY_C", 9, 1, 0), String (c.first) } } : Reports {};
        EXPECT_EQ (reports, expected);
        // Reporting and queuing are separate decisions: 5.0 after a current 5.0 gives no report
        // but still one waiting entry.
        EXPECT_EQ (delay->XgetWaitingCount (1), 1) << "the first pass queues the value, reported or not";
        driver.Xstop();
    }
}

TEST_F (XCTLNumericFlowTest, TheDelayTakesItsDelaySettingAndTheNetworkWritesOfIt)
{
    struct Case
    {
        var current;            // the setting's current value; void: none (the catalogue's 200)
        const char* written;    // a network write of parameter 2 after the start, or null
        int delay;
    };

    // Text is read by its leading number, so "1500ms" gives 1500, and text without one gives 0. A
    // fraction is cut off, 400.9 to 400. Numbers beyond int stop at its limits instead of
    // wrapping; 99999999999 wrapped to 32 bits would be 1215752191. Negative delays are kept as
    // they are.
    const Case cases[] = {
        { var(), nullptr, 200 },
        { var (1000), nullptr, 1000 },
        { var (400.9), nullptr, 400 },
        { var (1000), "1500ms", 1500 },
        { var (1000), "abc", 0 },
        { var (1000), "-5", -5 },
        { var (1000), "99999999999", std::numeric_limits<int>::max() },
        { var (1000), "-99999999999", std::numeric_limits<int>::min() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current.toString().toStdString() + " / " + (c.written != nullptr ? c.written : "-"));
        auto* delay = xmake<XCTLNDELAY_CComponent> (C_delayID, 1, { { 0, 255, 2, c.current } });
        ASSERT_NE (delay, nullptr);
        xstart (delay);
        if (c.written != nullptr)
            EXPECT_TRUE (driver.XwriteFromNetwork (xtarget ("NDELAY_C", 0, 255, 2), c.written));
        EXPECT_EQ (delay->XgetDelayMillis(), c.delay);

        // The delay is what the entries wait: a value written now is due at now + delay.
        xpass (0);
        driver.XsetValue (xin (0), var (1.0));
        xpass (50000);
        // Worked out in int64, because 50000 + 2147483647 does not fit an int. A delay of 0 or
        // less gives 50000, the pass that has just run.
        const int64 due = jmax ((int64) 50000, (int64) 50000 + c.delay);
        // With a delay of 0 or less the value has already left in the pass at 50000, so there is
        // nothing to wait for. Otherwise the two passes pin the moment exactly: for 200, nothing
        // at 50199 and the value at 50200.
        if (due > 50000)
        {
            EXPECT_TRUE (xpass (due - 1).empty());
            EXPECT_EQ (xpass (due), (Reports { { xtarget ("NDELAY_C", 9, 0, 1), "1" } }));
        }
        driver.Xstop();
    }
}

TEST_F (XCTLNumericFlowTest, TheDelayTakesOnlyItsDelayAndOnlyOnItsOwnChannels)
{
    struct Case
    {
        int channel, parameter;
        bool taken;
    };

    // Two channels: 255 and 0 and 1 reach the module-wide delay; 2 and past address nothing.
    const Case cases[] = {
        { 255, 2, true }, { 0, 2, true }, { 1, 2, true }, { 2, 2, false }, { 254, 2, false },
        { 255, 0, false }, { 0, 1, false }, { 255, 3, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.channel) + "/" + std::to_string (c.parameter));
        auto* delay = xmake<XCTLNDELAY_CComponent> (C_delayID, 2, { { 0, 255, 2, var (1000) } });
        ASSERT_NE (delay, nullptr);
        xstart (delay);
        // Starting sets the pending flag, and this pass clears it. Without that, the check after
        // the write could not tell a write that was taken from one that was ignored.
        xpass (0);
        ASSERT_FALSE (delay->XisProcessPending());

        String text ("600");
        // Called on the block directly, so its own check of channel and parameter decides the
        // result, without the driver's target handling in between.
        delay->XupdateModuleParamFromNetwork ((uint8) c.channel, 0, (uint8) c.parameter, text);
        EXPECT_EQ (delay->XisProcessPending(), c.taken);
        // A write that is not taken must leave the seeded 1000 in place as well as the flag clear.
        EXPECT_EQ (delay->XgetDelayMillis(), c.taken ? 600 : 1000);
        driver.Xstop();
    }
}

TEST_F (XCTLNumericFlowTest, TheDelaysWaitingEntriesAreBounded)
{
    XCTLBlockSettings::C_settings.maxWaitingEntries = 3;
    auto* delay = xmake<XCTLNDELAY_CComponent> (C_delayID, 1, { { 0, 255, 2, var (1000) } });
    ASSERT_NE (delay, nullptr);
    xstart (delay);
    xpass (0);

    LogCapture log;
    // The values are written at times 1 to 5 and are due at 1001 to 1005, so none leaves during
    // this loop. The list is full after the third, and 4 and 5 each find no room.
    for (int i = 1; i <= 5; ++i)
    {
        driver.XsetValue (xin (0), var ((double) i));
        EXPECT_EQ (xpass (i), (Reports { { xtarget ("NDELAY_C", 9, 0, 0), String (i) } }))
            << "the input is reported even when its entry is dropped";
    }
    EXPECT_EQ (delay->XgetWaitingCount (0), 3);
    EXPECT_EQ (log.count ("the newest is dropped"), 2);

    // The oldest three leave; the two newest were dropped.
    Reports left;
    // All the entries kept are overdue at 3000, yet each pass lets out one. Five passes are two
    // more than the three entries need, so a 4 or 5 that had been kept after all would appear
    // here.
    for (int i = 0; i < 5; ++i)
        for (auto& r : xpass (3000))
            left.push_back (r);
    const String out = xtarget ("NDELAY_C", 9, 0, 1);
    EXPECT_EQ (left, (Reports { { out, "1" }, { out, "2" }, { out, "3" } }));
}

TEST_F (XCTLNumericFlowTest, CleanUpAndANewInitialisationDropTheDelaysWaitingEntries)
{
    auto* delay = xmake<XCTLNDELAY_CComponent> (C_delayID, 1, { { 0, 255, 2, var (1000) } });
    ASSERT_NE (delay, nullptr);
    xstart (delay);
    driver.XsetValue (xin (0), var (1.0));
    xpass (0);
    EXPECT_EQ (delay->XgetWaitingCount (0), 1);

    // Initialising again empties the list and sets the pending flag. The input value itself is
    // held outside the list and survives, which is why the next pass can queue it once more.
    delay->XinitializeProcessControl();
    EXPECT_EQ (delay->XgetWaitingCount (0), 0);
    EXPECT_TRUE (delay->XisProcessPending());

    xpass (0);   // the pending flag queues the held value again
    EXPECT_EQ (delay->XgetWaitingCount (0), 1);
    delay->XcleanupProcessControl();
    EXPECT_EQ (delay->XgetWaitingCount (0), 0);
    EXPECT_FALSE (delay->XneedToProcessModule (nullptr)) << "nothing waits and nothing is pending";
}

//==============================================================================
TEST_F (XCTLNumericFlowTest, TheHolderPassesValuesOnEachWriteOfTheEnableInRisingEdgeMode)
{
    // Channel 255 with parameter 0 is the enable; for a numbered channel, parameter 1 is the input
    // and parameter 2 the output.
    const auto r = [this] (int channel, int parameter, const char* text) { return Report { xtarget ("NBUFFERC", 9, channel, parameter), text }; };
    auto* holder = xmake<XCTLNBUFFERCComponent> (C_holderID, 2);
    ASSERT_NE (holder, nullptr);
    xstart (holder);
    EXPECT_FALSE (holder->XisLevelTriggered());
    EXPECT_TRUE (xpass().empty());

    // Input 0 is the enable, so channel n reads input n + 1.
    driver.XsetValue (xin (1), var (1.0));
    driver.XsetValue (xin (2), var (2.0));
    EXPECT_EQ (xpass(), (Reports { r (0, 1, "1"), r (1, 1, "2") })) << "no enable: nothing passes";
    EXPECT_FALSE (driver.XisValid (xout (0)));

    driver.XsetValue (xin (0), var (true));
    // The values were written before an earlier pass; writing the enable passes on what the inputs
    // hold, whether or not they were written again. All input reports come before the outputs' in
    // this mode.
    EXPECT_EQ (xpass(), (Reports { r (255, 0, "1"), r (0, 2, "1"), r (1, 2, "2") }));
    EXPECT_EQ (driver.XgetValue (xout (0)), var (1.0));
    EXPECT_EQ (driver.XgetValue (xout (1)), var (2.0));

    driver.XsetValue (xin (1), var (3.0));
    EXPECT_EQ (xpass(), (Reports { r (0, 1, "3") })) << "the enable stays on but was not written";
    EXPECT_EQ (driver.XgetValue (xout (0)), var (1.0));

    driver.XsetValue (xin (0), var (true));
    // The enable has not changed, so it is not reported, but the write alone triggers. Channel 1
    // goes out again with its old 2.
    EXPECT_EQ (xpass(), (Reports { r (0, 2, "3"), r (1, 2, "2") })) << "on after on passes again";
    EXPECT_EQ (driver.XgetValue (xout (0)), var (3.0));

    // Writing the enable off is a write too, but nothing passes: the 4 is reported as an input and
    // no output report follows.
    driver.XsetValue (xin (0), var (false));
    driver.XsetValue (xin (1), var (4.0));
    EXPECT_EQ (xpass(), (Reports { r (255, 0, "0"), r (0, 1, "4") }));
}

TEST_F (XCTLNumericFlowTest, TheHolderInLevelModeWritesEveryChannelInEveryPassWhileEnabled)
{
    const auto r = [this] (int channel, int parameter, const char* text) { return Report { xtarget ("NBUFFERC", 9, channel, parameter), text }; };
    // Parameter 3 under channel 255 is the trigger mode; seeding it with 1 selects level mode from
    // the start.
    auto* holder = xmake<XCTLNBUFFERCComponent> (C_holderID, 2, { { 0, 255, 3, var (1) } });
    ASSERT_NE (holder, nullptr);
    xstart (holder);
    EXPECT_TRUE (holder->XisLevelTriggered());

    driver.XsetValue (xin (0), var (true));
    driver.XsetValue (xin (1), var (1.0));
    driver.XsetValue (xin (2), var (2.0));
    // In level mode each channel's input report is followed at once by its output report, before
    // the next channel. This differs from the rising edge order, where the inputs come first.
    EXPECT_EQ (xpass(), (Reports { r (255, 0, "1"), r (0, 1, "1"), r (0, 2, "1"), r (1, 1, "2"), r (1, 2, "2") }));

    driver.XsetValue (xin (1), var (5.0));
    EXPECT_EQ (xpass(), (Reports { r (0, 1, "5"), r (0, 2, "5"), r (1, 2, "2") })) << "unchanged channels too";

    // The trigger mode from the network: exactly "1" is level.
    ASSERT_TRUE (driver.XwriteFromNetwork (xtarget ("NBUFFERC", 0, 255, 3), "true"));
    EXPECT_FALSE (holder->XisLevelTriggered());
    // A changed trigger mode asks for a pass even though no input was written.
    EXPECT_TRUE (holder->XneedToProcessModule (nullptr));
    EXPECT_TRUE (xpass().empty()) << "rising edge: the enable was not written";
    ASSERT_TRUE (driver.XwriteFromNetwork (xtarget ("NBUFFERC", 0, 255, 3), "1"));
    EXPECT_TRUE (holder->XisLevelTriggered());

    String text ("0");
    // Two channels and the enable make inputs 0 to 2, so channel 3 is the first one refused. Had
    // it been accepted, "0" would have switched the block to rising edge.
    holder->XupdateModuleParamFromNetwork (3, 0, 3, text);   // past the three inputs
    EXPECT_TRUE (holder->XisLevelTriggered());
}

TEST_F (XCTLNumericFlowTest, AnOnEnableStateWithoutAnEnableValueIsReportedOff)
{
    // The first seed turns the enable state on and the second selects level mode, but the enable
    // input itself gets no value.
    auto* holder = xmake<XCTLNBUFFERCComponent> (C_holderID, 1, { { 9, 255, 0, var (1) }, { 0, 255, 3, var (1) } });
    ASSERT_NE (holder, nullptr);
    xstart (holder);
    EXPECT_TRUE (holder->XgetEnableState());
    driver.XsetValue (xin (1), var (7.0));
    // The pass takes an enable without a value as off and reports the change from 1 to 0. The 7 is
    // therefore reported as an input but not passed on, even in level mode.
    EXPECT_EQ (xpass(), (Reports { { xtarget ("NBUFFERC", 9, 255, 0), "0" }, { xtarget ("NBUFFERC", 9, 0, 1), "7" } }));
    EXPECT_FALSE (driver.XisValid (xout (0)));

    holder->XcleanupProcessControl();
    EXPECT_FALSE (holder->XgetEnableState());
    EXPECT_TRUE (holder->XisLevelTriggered()) << "clean-up keeps the trigger mode";
}

TEST_F (XCTLNumericFlowTest, AHolderOfSixtyFourChannelsReadsItsLastChannelFromItsSixtyFifthInput)
{
    auto* holder = xmake<XCTLNBUFFERCComponent> (C_holderID, 64);
    ASSERT_NE (holder, nullptr);
    ASSERT_EQ (inputs, 65);
    xstart (holder);
    // The last channel, 63, reads input 63 + 1 = 64, one past the index that the channel count
    // alone would suggest.
    driver.XsetValue (xin (64), var (6.4));
    driver.XsetValue (xin (0), var (true));
    // The other 63 channels have no input value: they are neither reported nor written, although
    // the enable covers the whole block.
    EXPECT_EQ (xpass(), (Reports { { xtarget ("NBUFFERC", 9, 255, 0), "1" }, { xtarget ("NBUFFERC", 9, 63, 1), "6.4" },
                                         { xtarget ("NBUFFERC", 9, 63, 2), "6.4" } }));
    EXPECT_EQ (driver.XgetValue (xout (63)), var (6.4));
    EXPECT_FALSE (driver.XisValid (xout (62)));
}

//==============================================================================
TEST_F (XCTLNumericFlowTest, TheQueueLetsOneValuePerPassOutFirstInFirstOut)
{
    const auto in = [this] (int channel, const char* text) { return Report { xtarget ("NQUEUE_C", 9, channel, 0), text }; };
    // The queue has one output for all its channels, so that output is reported under channel 255.
    const auto out = [this] (const char* text) { return Report { xtarget ("NQUEUE_C", 9, 255, 1), text }; };
    auto* queue = xmake<XCTLNQUEUE_CComponent> (C_queueID, 2);
    ASSERT_NE (queue, nullptr);
    xstart (queue);
    EXPECT_TRUE (xpass().empty());

    driver.XsetValue (xin (0), var (1.0));
    driver.XsetValue (xin (1), var (2.0));
    {
        LogCapture trace;
        // Both values are queued before one is let out, so the log shows positions 1 and 2 and
        // then a remaining length of 1. The first value leaves in the very pass that queued it.
        EXPECT_EQ (xpass(), (Reports { in (0, "1"), in (1, "2"), out ("1") }));
        // The counted texts must match the log letter for letter, spelling and line end included.
        EXPECT_EQ (trace.count ("**** Adding numberic : 1 to queue position : 1\n"), 1) << trace.text();
        EXPECT_EQ (trace.count ("**** Adding numberic : 2 to queue position : 2\n"), 1);
        EXPECT_EQ (trace.count ("***** Obtained value from queue 0 : 1 remaining queue length : 1\n"), 1);
    }
    EXPECT_EQ (driver.XgetValue (xout (0)), var (1.0));
    EXPECT_TRUE (queue->XneedToProcessModule (nullptr)) << "a value waits";
    EXPECT_EQ (xpass(), (Reports { out ("2") }));
    EXPECT_FALSE (queue->XneedToProcessModule (nullptr));

    // The same value written again is queued again.
    driver.XsetValue (xin (0), var (1.0));
    // Unlike the delay, the queue also reports a rewritten value that has not changed.
    EXPECT_EQ (xpass(), (Reports { in (0, "1"), out ("1") }));

    // Values queued before a new initialisation still leave afterwards, before those the new
    // run queues (the kept inputs start again from the current values, so the held inputs
    // count as changed).
    driver.XsetValue (xin (0), var (3.0));
    driver.XsetValue (xin (1), var (4.0));
    xpass();
    // The pass let out the 3 and left the 4. After the new initialisation the held 3 and 4 are
    // queued behind it, so the list reads 4, 3, 4 and empties in that order over three passes.
    EXPECT_EQ (queue->XgetQueuedCount(), 1);
    queue->XcleanupProcessControl();
    queue->XinitializeProcessControl();
    EXPECT_EQ (queue->XgetQueuedCount(), 1);
    EXPECT_EQ (xpass(), (Reports { in (0, "3"), in (1, "4"), out ("4") }));
    EXPECT_EQ (xpass(), (Reports { out ("3") }));
    EXPECT_EQ (xpass(), (Reports { out ("4") }));
    EXPECT_FALSE (queue->XneedToProcessModule (nullptr));
}

TEST_F (XCTLNumericFlowTest, TheQueueIsBounded)
{
    XCTLBlockSettings::C_settings.maxWaitingEntries = 2;
    auto* queue = xmake<XCTLNQUEUE_CComponent> (C_queueID, 3);
    ASSERT_NE (queue, nullptr);
    xstart (queue);
    xpass();

    // The limit is 2 for the queue as a whole. The three values are queued before the pass lets
    // one out, so the 3 is dropped even though a place comes free in that same pass.
    LogCapture log;
    driver.XsetValue (xin (0), var (1.0));
    driver.XsetValue (xin (1), var (2.0));
    driver.XsetValue (xin (2), var (3.0));
    const String out = xtarget ("NQUEUE_C", 9, 255, 1);
    Reports left;
    // Two passes empty the queue; the other two would show a 3 that had been kept. Input reports
    // are filtered out by target, since just the order of leaving matters here.
    for (int i = 0; i < 4; ++i)
        for (auto& r : xpass())
            if (r.target == out)
                left.push_back (r);
    EXPECT_EQ (left, (Reports { { out, "1" }, { out, "2" } }));
    EXPECT_EQ (log.count ("the newest is dropped"), 1);
}

//==============================================================================
TEST_F (XCTLNumericFlowTest, TheInputSelectorPassesTheSelectedChannelAndNothingForAnyOtherSelection)
{
    struct Case
    {
        double selection;
        // The text shows the selection as the block keeps it, after conversion, so 2.9 is reported
        // as 2.
        const char* reported;   // the selection's report; null: none (equal to the kept 0)
        const char* output;     // null: nothing selected
    };

    // Selections count from 1, and the fraction is cut off towards zero: 2.9 gives 2 and -0.5
    // gives 0. Whole numbers wrap as unsigned 32 bit values, so -1 becomes 4294967295 and
    // 4294967298, which is 2^32 + 2, becomes 2. NaN and the huge values give no report, just as 0
    // does.
    const Case cases[] = {
        { 2.0, "2", "20" },
        { 2.9, "2", "20" },
        { 1.0, "1", "10" },
        { 3.0, "3", "30" },
        { 0.0, nullptr, nullptr },
        { -0.5, nullptr, nullptr },
        { 4.0, "4", nullptr },
        { -1.0, "4294967295", nullptr },
        { 4294967298.0, "2", "20" },      // taken modulo 2^32
        { C_nan, nullptr, nullptr },
        { 1.0e300, nullptr, nullptr },
        { -1.0e300, nullptr, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.selection));
        auto* selector = xmake<XCTLNINSEL_CComponent> (C_inSelectID, 3);
        ASSERT_NE (selector, nullptr);
        xstart (selector);

        driver.XsetValue (xin (0), var (c.selection));
        // The channels get 10, 20 and 30, so the output value alone tells which channel was
        // passed.
        for (int ch = 0; ch < 3; ++ch)
            driver.XsetValue (xin (ch + 1), var (10.0 * (ch + 1)));

        // Built in the order the block reports: the selection if it changed, the inputs by
        // channel, and last the output if a channel is selected.
        Reports expected;
        if (c.reported != nullptr)
            expected.push_back ({ xtarget ("NINSEL_C", 9, 255, 0), c.reported });
        for (int ch = 0; ch < 3; ++ch)
            expected.push_back ({ xtarget ("NINSEL_C", 9, ch, 1), String (10 * (ch + 1)) });
        if (c.output != nullptr)
            expected.push_back ({ xtarget ("NINSEL_C", 9, 255, 2), c.output });

        EXPECT_EQ (xpass(), expected);
        EXPECT_EQ (driver.XisValid (xout (0)), c.output != nullptr);
        if (c.output != nullptr)
            EXPECT_EQ (XCTLModuleComponent::XnumericValueText (driver.XgetValue (xout (0))), c.output);
        // A pass that selects nothing leaves the pending flag set: passes keep coming.
        EXPECT_EQ (selector->XisProcessPending(), c.output == nullptr);
        driver.Xstop();
    }
}

TEST_F (XCTLNumericFlowTest, AChangedSelectionPassesItsChannelEvenWhenThatInputWasNotWritten)
{
    auto* selector = xmake<XCTLNINSEL_CComponent> (C_inSelectID, 3);
    ASSERT_NE (selector, nullptr);
    xstart (selector);
    driver.XsetValue (xin (0), var (1.0));
    driver.XsetValue (xin (1), var (10.0));
    driver.XsetValue (xin (2), var (20.0));
    xpass();
    EXPECT_EQ (driver.XgetValue (xout (0)), var (10.0));

    driver.XsetValue (xin (0), var (2.0));
    // Input 2 was written before the previous pass and is not reported again; the new selection
    // passes on the 20 it still holds.
    EXPECT_EQ (xpass(), (Reports { { xtarget ("NINSEL_C", 9, 255, 0), "2" }, { xtarget ("NINSEL_C", 9, 255, 2), "20" } }));

    // The unselected channel changes: reported, not passed.
    driver.XsetValue (xin (1), var (11.0));
    EXPECT_EQ (xpass(), (Reports { { xtarget ("NINSEL_C", 9, 0, 1), "11" } }));
    EXPECT_EQ (driver.XgetValue (xout (0)), var (20.0));

    // A selected input without a value: nothing, and the pending flag stays as it was.
    driver.XsetValue (xin (0), var (3.0));
    xpass();
    EXPECT_EQ (driver.XgetValue (xout (0)), var (20.0));
}

TEST_F (XCTLNumericFlowTest, TheOutputSelectorSendsItsInputToTheSelectedOutputOnly)
{
    struct Case
    {
        double selection;
        const char* reported;
        // Counts from 0 while the selection counts from 1, so selection 3.0 expects output 2.
        int output;             // -1: none
    };

    const Case cases[] = {
        { 3.0, "3", 2 },
        { 1.0, "1", 0 },
        { 1.9, "1", 0 },
        { 4.0, "4", -1 },
        { 0.0, nullptr, -1 },
        { -1.0, "4294967295", -1 },
        { C_nan, nullptr, -1 },
        { 1.0e30, nullptr, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.selection));
        auto* selector = xmake<XCTLNOUTSELCComponent> (C_outSelectID, 3);
        ASSERT_NE (selector, nullptr);
        xstart (selector);
        driver.XsetValue (xin (0), var (c.selection));
        driver.XsetValue (xin (1), var (7.5));

        Reports expected;
        if (c.reported != nullptr)
            expected.push_back ({ xtarget ("NOUTSELC", 9, 255, 0), c.reported });
        // The input differs from its starting 0 and is reported in every row, including those
        // where no output takes it.
        expected.push_back ({ xtarget ("NOUTSELC", 9, 255, 1), "7.5" });
        if (c.output >= 0)
            expected.push_back ({ xtarget ("NOUTSELC", 9, c.output, 2), "7.5" });
        EXPECT_EQ (xpass(), expected);

        // Checks all the outputs, so a value sent to a second one fails as well as a value missing
        // from the selected one.
        for (int o = 0; o < 3; ++o)
            EXPECT_EQ (driver.XisValid (xout (o)), o == c.output) << o;
        // As with the input selector, a pass that finds no target leaves the pending flag set.
        EXPECT_EQ (selector->XisProcessPending(), c.output < 0);
        driver.Xstop();
    }
}

TEST_F (XCTLNumericFlowTest, OutputsTheSelectorLeavesKeepTheirValues)
{
    auto* selector = xmake<XCTLNOUTSELCComponent> (C_outSelectID, 3);
    ASSERT_NE (selector, nullptr);
    xstart (selector);
    driver.XsetValue (xin (0), var (3.0));
    driver.XsetValue (xin (1), var (1.0));
    xpass();
    driver.XsetValue (xin (0), var (1.0));
    // The held 1 goes to the newly selected output without being written again, so the selection
    // and the output are reported but the input is not.
    EXPECT_EQ (xpass(), (Reports { { xtarget ("NOUTSELC", 9, 255, 0), "1" }, { xtarget ("NOUTSELC", 9, 0, 2), "1" } }));
    driver.XsetValue (xin (1), var (2.0));
    xpass();
    EXPECT_EQ (driver.XgetValue (xout (0)), var (2.0));
    // Output 2 got its 1 while selection 3 was active. Moving the selection away neither clears it
    // nor passes it the later 2.
    EXPECT_EQ (driver.XgetValue (xout (2)), var (1.0));
    EXPECT_FALSE (driver.XisValid (xout (1)));

    // Clean-up sets the selection and the kept input back to 0; the next initialisation takes
    // them from the current values (the catalogue's 0.0): selection 1 again is a change.
    selector->XcleanupProcessControl();
    selector->XinitializeProcessControl();
    driver.XsetValue (xin (0), var (1.0));
    // Selection 1 and the input 2 were already in place before the clean-up. Both are reported
    // again because the kept values restarted at 0, and the input did not even need a new write.
    EXPECT_EQ (xpass(), (Reports { { xtarget ("NOUTSELC", 9, 255, 0), "1" }, { xtarget ("NOUTSELC", 9, 255, 1), "2" },
                                         { xtarget ("NOUTSELC", 9, 0, 2), "2" } }));
}

TEST_F (XCTLNumericFlowTest, ANewDelayTimesOnlyLaterEntriesAndTheFirstDueInListOrderLeaves)
{
    auto* delay = xmake<XCTLNDELAY_CComponent> (C_delayID, 1, { { 0, 255, 2, var (1000) } });
    ASSERT_NE (delay, nullptr);
    xstart (delay);
    driver.XsetValue (xin (0), var (1.0));
    xpass (0);                                   // 1 is due at 1000

    // The new delay does not touch the waiting 1, whose due time of 1000 was fixed when it was
    // queued.
    ASSERT_TRUE (driver.XwriteFromNetwork (xtarget ("NDELAY_C", 0, 255, 2), "0"));
    driver.XsetValue (xin (0), var (2.0));
    const String out = xtarget ("NDELAY_C", 9, 0, 1);
    // The list holds 1, due at 1000, and then 2, due at 10. Due times need not rise along the
    // list, so the search has to go past an entry that is not due yet instead of stopping at it.
    EXPECT_EQ (xpass (10), (Reports { { xtarget ("NDELAY_C", 9, 0, 0), "2" }, { out, "2" } }))
        << "2 is due at once and leaves before the older 1";
    EXPECT_TRUE (xpass (999).empty());
    EXPECT_EQ (xpass (1000), (Reports { { out, "1" } }));
}

TEST_F (XCTLNumericFlowTest, NetworkWritesOnAnotherThreadMeetPassesUnderTheModuleLock)
{
    // A delay written from the network while passes run: every pass sees one whole setting.
    auto* delay = xmake<XCTLNDELAY_CComponent> (C_delayID, 2, { { 0, 255, 2, var (0) } });
    ASSERT_NE (delay, nullptr);
    xstart (delay);
    constexpr int C_writes = 200;

    // The thread uses the block through a plain pointer, so it must be joined before the block
    // goes away. Keep ASSERT macros out of the stretch up to the join: their early return would
    // destroy a thread that is still joinable, which ends the program.
    std::thread writer ([delay]
    {
        for (int i = 1; i <= C_writes; ++i)
        {
            // Odd writes send -1 and even ones 0, so the last one, number 200, leaves the delay at
            // 0 for the check below.
            String text (i % 2 == 0 ? "0" : "-1");
            delay->XupdateModuleParamFromNetwork (255, 0, 2, text);
        }
    });

    int written = 0;
    for (int i = 0; i < C_writes; ++i)
    {
        // The writes alternate between the two channels, so each pass has one freshly written
        // value, and the other channel adds one only when it is queued again.
        driver.XsetValue (xin (i % 2), var ((double) i));
        for (auto& r : xpass (i))
            written += r.target.endsWith ("/1") ? 1 : 0;
    }
    // The join comes before the final checks, so that all 200 writes are done when the delay is
    // read.
    writer.join();

    // A delay of 0 or below makes every entry due in the pass that queues it: each pass lets out
    // the value written before it, and, when a write set the pending flag, the other channel's.
    EXPECT_GE (written, C_writes);
    // A pass lets out at most one entry per channel, and there are two channels, so 200 passes
    // give at most 400 outputs. How many lie above 200 depends on how the threads interleave,
    // hence a range and not an exact count.
    EXPECT_LE (written, 2 * C_writes);
    EXPECT_EQ (delay->XgetDelayMillis(), 0);
    EXPECT_EQ (delay->XgetWaitingCount (0) + delay->XgetWaitingCount (1), 0);
}
