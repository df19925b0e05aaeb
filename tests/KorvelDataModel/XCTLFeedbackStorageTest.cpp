/*
 * Runs the logic, numeric and binary feedback and storage blocks one at a time and checks their
 * outputs, reports and held values. A feedback block takes an input in one pass and puts it out in
 * the next, while a storage block passes a changed input on in the same pass and reports it twice.
 * A table of kinds drives the tests the three kinds share; the others use concrete types for NaN,
 * missing streams and network writes. A sentinel placed on an output shows whether a later pass
 * wrote to it. A block must be stopped before the next one runs on the same driver.
 */
#include "XCTLBlockTestRig.h"
#include "KorvelDataModel/KorvelCTL/XCTLFeedbackStorageComponents.h"
#include <cmath>
#include <limits>

using namespace XCTLBlockTestRig;

/*  The feedback and persistent-storage blocks of the three value kinds, made by the factory from
    the embedded catalogue and run alone by the pass driver. */
namespace XCTLFeedbackStorageTest
{
    constexpr KorvelObjectID C_logicFeedbackID = 800600;
    constexpr KorvelObjectID C_numericFeedbackID = 800601;
    constexpr KorvelObjectID C_binaryFeedbackID = 800602;
    constexpr KorvelObjectID C_logicStoreID = 800603;
    constexpr KorvelObjectID C_numericStoreID = 800604;
    constexpr KorvelObjectID C_binaryStoreID = 800605;

    var xbytes (std::initializer_list<uint8> bytes)
    {
        // An empty list gives a stream of zero bytes, not a value without a stream; the binary
        // kind relies on this for its second input.
        std::vector<uint8> data (bytes);
        return var (MemoryBlock (data.data(), data.size()));
    }

    // A value of each kind as a feedback or storage block takes it, with its report text.
    struct KindCase
    {
        KorvelObjectID feedbackID, storeID;
        const char* feedbackName;
        const char* storeName;
        var initialSetting;     // the feedback's "Initial" current value of channel 0
        var value;              // an input value
        const char* text;       // its report text
        var other;              // a second input value
        const char* otherText;
    };

    // The first value differs from what the block holds at its start and the second from the
    // first, so both are reported as changes. The empty stream has an empty report text, which is
    // still a report.
    const KindCase C_kinds[] = {
        { C_logicFeedbackID, C_logicStoreID, "LFB____C", "LSTORE_C", var (1), var (true), "1", var (false), "0" },
        { C_numericFeedbackID, C_numericStoreID, "NFB____C", "NSTORE_C", var (2.5), var (7.25), "7.25", var (-1.0e6), "-1e+06" },
        { C_binaryFeedbackID, C_binaryStoreID, "BFB____C", "BSTORE_C", xbytes ({ 0xab }), xbytes ({ 1, 2 }), "0102",
          xbytes ({}), "" },
    };

    // The feedback's initial output for the setting above.
    var xinitialOutput (const KindCase& kind)
    {
        // The logic setting is the number 1 but goes out as true; a number or a stream goes out as
        // it was set.
        return kind.feedbackID == C_logicFeedbackID ? var (true) : kind.initialSetting;
    }

    // Adds nothing to the fixture; TEST_F takes the name of the suite from the class.
    class XCTLFeedbackStorageTest : public XBlockFixture
    {
    };
}

using namespace XCTLFeedbackStorageTest;

//==============================================================================
TEST_F (XCTLFeedbackStorageTest, TheFactoryMakesTheSixBlocksWithTheirRoles)
{
    for (const auto& kind : C_kinds)
    {
        // Adds the kind to a failure message, as the loop runs the same checks for three of them.
        SCOPED_TRACE (kind.feedbackName);
        auto* feedback = xmake<XCTLFeedbackModuleComponent> (kind.feedbackID, 2);
        auto* store = xmake<XCTLCompilableComponent> (kind.storeID, 2);
        ASSERT_TRUE (feedback != nullptr && store != nullptr);
        EXPECT_EQ (feedback->XgetModuleDefinitionName(), kind.feedbackName);
        EXPECT_EQ (store->XgetModuleDefinitionName(), kind.storeName);
        EXPECT_TRUE (feedback->XisFeedback());
        EXPECT_TRUE (feedback->XisSource());
        EXPECT_TRUE (feedback->XisOutput());
        EXPECT_FALSE (store->XisFeedback());
        EXPECT_FALSE (store->XisSource());
        // A storage block keeps a value as well, but must not be taken for a feedback block by a
        // cast.
        EXPECT_EQ (dynamic_cast<XCTLFeedbackModuleComponent*> (store), nullptr);
        EXPECT_EQ (feedback->XgetNumberOfInputConnection(), 2);
        EXPECT_EQ (store->XgetNumberOfOutputConnection(), 2);
    }
}

//==============================================================================
TEST_F (XCTLFeedbackStorageTest, AFeedbackInputOfOnePassReachesTheOutputInTheNextReportedOnce)
{
    for (const auto& kind : C_kinds)
    {
        SCOPED_TRACE (kind.feedbackName);
        // The current value is given as module type, channel, parameter and value: here setting 2
        // of channel 0.
        auto* feedback = xmake<XCTLFeedbackModuleComponent> (kind.feedbackID, 1, { { 0, 0, 2, kind.initialSetting } });
        ASSERT_NE (feedback, nullptr);
        xstart (feedback);
        const Report inReport { xtarget (kind.feedbackName, 9, 0, 0), kind.text };

        // Before any input: the initial value, once, while the output keeps a value.
        EXPECT_TRUE (xpass().empty());
        // The first pass wrote the initial value without reporting it.
        EXPECT_TRUE (driver.XisValid (xout (0)));
        EXPECT_EQ (driver.XgetValue (xout (0)), xinitialOutput (kind));
        // Puts the sentinel on the output. If it is still there after a pass, the block wrote
        // nothing.
        xclearOutput (0);
        EXPECT_TRUE (xpass().empty());
        EXPECT_EQ (xoutput (0), xsentinel());

        // Pass k takes the input and reports it at its end; the output follows in pass k + 1.
        driver.XsetValue (xin (0), kind.value);
        EXPECT_EQ (xpass(), (Reports { inReport }));
        // The input was taken in this pass, but the output must not show it yet.
        EXPECT_EQ (xoutput (0), xsentinel());
        // The pass that writes the output reports nothing, as the value was reported when it was
        // taken.
        EXPECT_TRUE (xpass().empty());
        EXPECT_EQ (driver.XgetValue (xout (0)), kind.value);

        // The same value again: not reported, but put on the output again.
        xclearOutput (0);
        // An update with an unchanged value: the report depends on a change, the delayed output on
        // the update alone.
        driver.XsetValue (xin (0), kind.value);
        EXPECT_TRUE (xpass().empty());
        EXPECT_EQ (xoutput (0), xsentinel());
        EXPECT_TRUE (xpass().empty());
        EXPECT_EQ (driver.XgetValue (xout (0)), kind.value);

        // A value taken once is written once.
        xclearOutput (0);
        xpass();
        EXPECT_EQ (xoutput (0), xsentinel());

        // A different value is reported.
        driver.XsetValue (xin (0), kind.other);
        // For the binary kind this expects one report with an empty text, not an empty list.
        EXPECT_EQ (xpass(), (Reports { { inReport.target, kind.otherText } }));
        xpass();
        EXPECT_EQ (driver.XgetValue (xout (0)), kind.other);
        // Frees the driver for the block of the next kind.
        driver.Xstop();
    }
}

TEST_F (XCTLFeedbackStorageTest, ANumericFeedbackReportsANaNEachTimeItIsTaken)
{
    auto* feedback = xmake<XCTLNFB____CComponent> (C_numericFeedbackID, 1);
    ASSERT_NE (feedback, nullptr);
    xstart (feedback);
    // Lets the pass with the initial output go by first.
    xpass();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < 2; ++i)
    {
        // A NaN is unequal to itself, so the second one counts as a change from the first and is
        // reported again.
        driver.XsetValue (xin (0), var (nan));
        // The expected text comes from the blocks' own formatting function, so the test doesn't
        // fix how a NaN is spelled.
        EXPECT_EQ (xpass(), (Reports { { xtarget ("NFB____C", 9, 0, 0), XCTLModuleComponent::XnumericValueText (nan) } }));
    }
}

TEST_F (XCTLFeedbackStorageTest, ABinaryFeedbackLeavesAnInputWithoutAStream)
{
    auto* feedback = xmake<XCTLBFB____CComponent> (C_binaryFeedbackID, 1);
    ASSERT_NE (feedback, nullptr);
    xstart (feedback);
    xpass();
    // The first pass wrote the initial value, so the sentinel goes on after it.
    xclearOutput (0);
    driver.XsetValue (xin (0), var (12.0));
    EXPECT_TRUE (xpass().empty());
    // A second pass is needed, because a value that had been taken would reach the output one pass
    // later.
    xpass();
    EXPECT_EQ (xoutput (0), xsentinel()) << "nothing new was taken";
}

TEST_F (XCTLFeedbackStorageTest, FeedbackChannelsAreIndependentAndAClearedOutputGetsTheInitialValueAgain)
{
    // Channel 1 gets an initial output of 1 (type 0, parameter 2) and a held input of true (type
    // 9, parameter 0); channel 0 keeps the catalogue's values.
    auto* feedback = xmake<XCTLLFB____CComponent> (C_logicFeedbackID, 2, { { 0, 1, 2, var (1) }, { 9, 1, 0, var (true) } });
    ASSERT_NE (feedback, nullptr);
    xstart (feedback);
    xpass();
    EXPECT_EQ (driver.XgetValue (xout (0)), var (false));
    EXPECT_EQ (driver.XgetValue (xout (1)), var (true));

    // Channel 1 starts holding true (its "In State"): true arriving is no change.
    driver.XsetValue (xin (1), var (true));
    driver.XsetValue (xin (0), var (true));
    // Both channels received true, but it is a change just for channel 0, which held false.
    EXPECT_EQ (xpass(), (Reports { { xtarget ("LFB____C", 9, 0, 0), "1" } }));

    // A new initialisation starts again from the current values.
    feedback->XinitializeProcessControl();
    // The pass had left true in channel 0. Its current value was not changed by that, so
    // initialisation brings false back.
    EXPECT_FALSE (feedback->XgetHeldValue (0));
    EXPECT_TRUE (feedback->XgetHeldValue (1));
    feedback->XcleanupProcessControl();
    // Channel 1 had an initial value of true, so false here shows that the getter answers for a
    // missing channel instead of reading old state.
    EXPECT_FALSE (feedback->XgetInitialValue (1)) << "no channels after clean-up";
}

TEST_F (XCTLFeedbackStorageTest, FeedbackInitialValuesFromTheNetworkOnlyOnTheBlocksOwnChannels)
{
    struct Case
    {
        int channel, parameter;
        const char* text;
        // "initial" is the value of channel 1 afterwards, whichever channel was written, so a
        // write that lands on the wrong channel shows.
        bool taken, initial;
    };

    // Two channels.
    const Case cases[] = {
        { 1, 2, "1", true, true },
        { 1, 2, "1.0", true, true },
        { 1, 2, "2", true, false },
        { 1, 2, "true", true, false },
        { 0, 2, "1", true, false },        // channel 0 changes, channel 1 keeps its false
        { 255, 2, "1", false, false },
        { 2, 2, "1", false, false },
        { 1, 0, "1", false, false },
        { 1, 1, "1", false, false },
    };

    // A new block for each case, so no case sees the write of another. In the rows "1" and "1.0"
    // give true, while "2" and "true" are accepted but give false: being taken and being true are
    // separate results. With two channels, 2 is the first index refused, and 255 does not stand
    // for all channels here.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.channel) + "/" + std::to_string (c.parameter) + " " + c.text);
        auto* feedback = xmake<XCTLLFB____CComponent> (C_logicFeedbackID, 2);
        ASSERT_NE (feedback, nullptr);

        // Before initialisation there is no table: nothing is taken.
        String text (c.text);
        feedback->XupdateModuleParamFromNetwork ((uint8) c.channel, 0, (uint8) c.parameter, text);
        EXPECT_FALSE (feedback->XisProcessPending());

        xstart (feedback);
        // Uses up the pending flag of the start, so that the flag checked below can come from the
        // write alone.
        xpass();
        ASSERT_FALSE (feedback->XisProcessPending());
        feedback->XupdateModuleParamFromNetwork ((uint8) c.channel, 0, (uint8) c.parameter, text);
        EXPECT_EQ (feedback->XisProcessPending(), c.taken);
        EXPECT_EQ (feedback->XgetInitialValue (1), c.initial);
        driver.Xstop();
    }
}

//==============================================================================
TEST_F (XCTLFeedbackStorageTest, StoragePassesAChangedInputAndReportsItAsInputThenAsStored)
{
    for (const auto& kind : C_kinds)
    {
        SCOPED_TRACE (kind.storeName);
        auto* store = xmake<XCTLCompilableComponent> (kind.storeID, 2);
        ASSERT_NE (store, nullptr);
        xstart (store);
        // The same value is reported under two targets: type 9, parameter 0 is the input and type
        // 5, parameter 2 the stored value.
        const String in1 = xtarget (kind.storeName, 9, 1, 0);
        const String stored1 = xtarget (kind.storeName, 5, 1, 2);

        EXPECT_TRUE (xpass().empty());
        EXPECT_FALSE (driver.XisValid (xout (1))) << "the stored value is not put out by itself";

        // Channel 1 is used so that a mix-up of channels would show on channel 0, which must stay
        // invalid.
        driver.XsetValue (xin (1), kind.value);
        EXPECT_EQ (xpass(), (Reports { { in1, kind.text }, { stored1, kind.text } }));
        EXPECT_EQ (driver.XgetValue (xout (1)), kind.value);
        EXPECT_FALSE (driver.XisValid (xout (0)));

        // The same value again changes nothing: no report, no write.
        xclearOutput (1);
        driver.XsetValue (xin (1), kind.value);
        // Unlike a feedback block, a store does not put a repeated value out again.
        EXPECT_TRUE (xpass().empty());
        EXPECT_EQ (xoutput (1), xsentinel());

        driver.XsetValue (xin (1), kind.other);
        EXPECT_EQ (xpass(), (Reports { { in1, kind.otherText }, { stored1, kind.otherText } }));
        EXPECT_EQ (driver.XgetValue (xout (1)), kind.other);
        driver.Xstop();
    }
}

TEST_F (XCTLFeedbackStorageTest, StorageTakesOnlyInputsWrittenInThePassAndOfItsKind)
{
    // A logic store starting with In State false: a first false is no change.
    auto* logic = xmake<XCTLLSTORE_CComponent> (C_logicStoreID, 1);
    // Both blocks exist from here on, but one at a time is started.
    auto* binary = xmake<XCTLBSTORE_CComponent> (C_binaryStoreID, 1);
    ASSERT_TRUE (logic != nullptr && binary != nullptr);
    xstart (logic);
    driver.XsetValue (xin (0), var (false));
    EXPECT_TRUE (xpass().empty());
    EXPECT_FALSE (driver.XisValid (xout (0)));
    driver.XsetValue (xin (0), var (true));
    EXPECT_EQ (xpass(), (Reports { { xtarget ("LSTORE_C", 9, 0, 0), "1" }, { xtarget ("LSTORE_C", 5, 0, 2), "1" } }));
    // Still valid, no longer written: not taken.
    EXPECT_TRUE (xpass().empty());
    // The logic store has to give up the driver before the binary one starts.
    driver.Xstop();

    xstart (binary);
    // The characters look like hex digits, but a text value isn't converted into bytes.
    driver.XsetValue (xin (0), var ("0102"));
    EXPECT_TRUE (xpass().empty()) << "text is no stream";
    EXPECT_FALSE (driver.XisValid (xout (0)));
}

TEST_F (XCTLFeedbackStorageTest, TheStoredValueStartsFromItsCurrentValueAndTakesNetworkWritesWithoutAReport)
{
    struct Case
    {
        int channel, parameter;
        const char* text;
        bool taken;
    };

    // Parameter 2 on channels 0 and 1 is what a two-channel store takes. Channel 255, channel 2
    // and the parameters 0 and 1 are refused.
    const Case cases[] = {
        { 0, 2, "42.5", true }, { 1, 2, "-3", true }, { 255, 2, "42.5", false }, { 2, 2, "42.5", false },
        { 0, 0, "42.5", false }, { 0, 1, "42.5", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.channel) + "/" + std::to_string (c.parameter));
        // Different start values for the two channels, so that reading one in place of the other
        // fails.
        auto* store = xmake<XCTLNSTORE_CComponent> (C_numericStoreID, 2, { { 5, 0, 2, var (9.0) }, { 5, 1, 2, var (8.0) } });
        ASSERT_NE (store, nullptr);

        String text (c.text);
        store->XupdateModuleParamFromNetwork ((uint8) c.channel, 0, (uint8) c.parameter, text);
        EXPECT_FALSE (store->XisProcessPending()) << "before initialisation nothing is taken";

        xstart (store);
        EXPECT_EQ (store->XgetStoredValue (0), 9.0);
        EXPECT_EQ (store->XgetStoredValue (1), 8.0);
        xpass();

        store->XupdateModuleParamFromNetwork ((uint8) c.channel, 0, (uint8) c.parameter, text);
        EXPECT_EQ (store->XisProcessPending(), c.taken);
        // A write changes its own channel and leaves the other: "-3" on channel 1 turns 8 into -3
        // while channel 0 stays at 9.
        const double expected0 = c.taken && c.channel == 0 ? 42.5 : 9.0;
        const double expected1 = c.taken && c.channel == 1 ? -3.0 : 8.0;
        EXPECT_EQ (store->XgetStoredValue (0), expected0);
        EXPECT_EQ (store->XgetStoredValue (1), expected1);

        // The pass the write asks for reports nothing and writes no output.
        EXPECT_TRUE (xpass().empty());
        // Checked through validity, since no input was set and nothing else could have written
        // these outputs.
        EXPECT_FALSE (driver.XisValid (xout (0)));
        EXPECT_FALSE (driver.XisValid (xout (1)));

        // A new initialisation takes the stored values from the current values again.
        store->XinitializeProcessControl();
        // The network write changed the running value, not the current value, so after 42.5 on
        // channel 0 the 9 returns.
        EXPECT_EQ (store->XgetStoredValue (0), 9.0);
        driver.Xstop();
    }
}
