#include "XCTLBlockTestRig.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelDataModel/KorvelCTL/XCTLBinaryDataComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLBinaryFlowComponents.h"
#include <cmath>
#include <limits>
#include <optional>

using namespace korveltest;
using namespace XCTLBlockTestRig;

/*  The byte-stream blocks (constant, extractors, combiner, if statement, delay, holder, queue and
    the two selectors), made by the object factory from the embedded catalogue and run by the pass
    driver with a test clock. */
namespace XCTLBinaryBlocksTest
{
    constexpr int C_largestBuffer = 200;

    // What a buffer holds, as the blocks report it: hex of a stream, "<none>" when not valid.
    std::string xheld (const XCTLPassDriver& driver, int buffer)
    {
        if (! driver.XisValid (buffer))
            return "<none>";
        const var& value = driver.XgetValue (buffer);
        return (value.isBinaryData() ? XCTLModuleComponent::XbinaryValueText (value) : value.toString()).toStdString();
    }

    // Input point i reads buffer 10 + i, output point i writes buffer 100 + i; the clock starts at 1000.
    class XCTLBinaryBlocks : public XBlockFixture
    {
    protected:
        XCTLBinaryBlocks() : XBlockFixture (7, { 10, 100, C_largestBuffer }, 1000) {}
    };
}

using namespace XCTLBinaryBlocksTest;

//==============================================================================
TEST_F (XCTLBinaryBlocks, TheFactoryMakesEveryByteStreamBlockOfItsRow)
{
    struct Case { KorvelObjectID id; const char* name; bool made; };
    const Case cases[] = {
        { 800400, "BCONST_C", dynamic_cast<XCTLBCONST_CComponent*> (xmake<XCTLCompilableComponent> (800400, 1)) != nullptr },
        { 800401, "BEXTRA_C", dynamic_cast<XCTLBEXTRA_CComponent*> (xmake<XCTLCompilableComponent> (800401, 1)) != nullptr },
        { 800402, "BCOMB__C", dynamic_cast<XCTLBCOMB__CComponent*> (xmake<XCTLCompilableComponent> (800402, 1)) != nullptr },
        { 800403, "BIF____C", dynamic_cast<XCTLBIF____CComponent*> (xmake<XCTLCompilableComponent> (800403, 1)) != nullptr },
        { 800404, "BDELAY_C", dynamic_cast<XCTLBDELAY_CComponent*> (xmake<XCTLCompilableComponent> (800404, 1)) != nullptr },
        { 800405, "BBUFFERC", dynamic_cast<XCTLBBUFFERCComponent*> (xmake<XCTLCompilableComponent> (800405, 1)) != nullptr },
        { 800406, "BINSEL_C", dynamic_cast<XCTLBINSEL_CComponent*> (xmake<XCTLCompilableComponent> (800406, 1)) != nullptr },
        { 800407, "BOUTSELC", dynamic_cast<XCTLBOUTSELCComponent*> (xmake<XCTLCompilableComponent> (800407, 1)) != nullptr },
        { 800408, "BEXVAR_C", dynamic_cast<XCTLBEXVAR_CComponent*> (xmake<XCTLCompilableComponent> (800408, 1)) != nullptr },
        { 800409, "BQUEUE_C", dynamic_cast<XCTLBQUEUE_CComponent*> (xmake<XCTLCompilableComponent> (800409, 1)) != nullptr },
    };
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        EXPECT_TRUE (cases[i].made) << cases[i].id;
        EXPECT_EQ (blocks[i]->XgetModuleDefinitionName(), cases[i].name) << cases[i].id;
    }
    // Only the constant is a source of the schematic.
    EXPECT_TRUE (blocks[0]->XisSource());
    EXPECT_FALSE (blocks[1]->XisSource());
}

//==============================================================================
TEST_F (XCTLBinaryBlocks, FixedLengthExtractorCutsEveryChannelInsideTheStream)
{
    struct Case { int from, to; const char* field; };
    // On the ten bytes 00 to 09; both ends included. Negative offsets, which only the network
    // can set, give an empty field and never a cut before the stream.
    const Case cases[] = {
        { 2, 4, "020304" }, { 4, 2, "" }, { 3, 1024, "03040506070809" }, { 12, 20, "" }, { 5, 5, "05" },
        { -1, 3, "" }, { 2, -1, "" }, { 0, 9, "00010203040506070809" }, { 9, 12, "09" }, { 10, 10, "" },
    };
    const int n = (int) std::size (cases);

    auto* block = xmake<XCTLBEXTRA_CComponent> (800401, n);
    ASSERT_NE (block, nullptr);
    xstart (block);
    driver.XrunPass();   // the first pass: no input yet, nothing sent
    EXPECT_TRUE (driver.XtakeReports().empty());

    for (int c = 0; c < n; ++c)
    {
        ASSERT_TRUE (driver.XwriteFromNetwork (xtarget ("BEXTRA_C", 0, c, 2), String (cases[c].from)));
        ASSERT_TRUE (driver.XwriteFromNetwork (xtarget ("BEXTRA_C", 0, c, 3), String (cases[c].to)));
    }
    driver.XsetValue (xin (0), xhexStream ("00010203040506070809"));
    driver.XrunPass();

    Reports expected { { xtarget ("BEXTRA_C", 9, 255, 0), "00010203040506070809" } };
    for (int c = 0; c < n; ++c)
    {
        expected.push_back ({ xtarget ("BEXTRA_C", 9, c, 1), cases[c].field });
        EXPECT_EQ (xheld (driver, xout (c)), cases[c].field) << cases[c].from << "/" << cases[c].to;
    }
    EXPECT_EQ (driver.XtakeReports(), expected);

    // The same stream again without its updated flag: nothing; written again: every channel.
    driver.XrunPass();
    EXPECT_TRUE (driver.XtakeReports().empty());
    driver.XsetValue (xin (0), xhexStream ("00010203040506070809"));
    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), expected);
}

TEST_F (XCTLBinaryBlocks, ASettingWithoutCurrentValueStartsFromItsDefaultNotFromThePreviousRead)
{
    // Channel 1 has no From Byte: it starts at the catalogue's 0, not at channel 0's To Byte (4)
    // read just before it.
    auto* block = xmake<XCTLBEXTRA_CComponent> (800401, 2, { { 0, 0, 2, 1 }, { 0, 0, 3, 4 }, { 0, 1, 2, var() }, { 0, 1, 3, 5 } });
    ASSERT_NE (block, nullptr);
    xstart (block);
    driver.XsetValue (xin (0), xhexStream ("00010203040506070809"));
    driver.XrunPass();
    EXPECT_EQ (xheld (driver, xout (0)), "01020304");
    EXPECT_EQ (xheld (driver, xout (1)), "000102030405");
}

//==============================================================================
TEST_F (XCTLBinaryBlocks, VariableLengthExtractorTakesConsecutiveFields)
{
    struct Field { int variable, width, terminate; const char* expected; };
    struct Case { const char* what; const char* stream; std::vector<Field> fields; };
    const Case cases[] = {
        { "no terminating byte: the field runs to the end", "010203",
          { { 1, 1, 0xff, "010203" }, { 1, 1, 0xff, "" }, { 0, 2, 0, "" } } },
        { "a field that starts at its terminating byte is empty and leaves the cursor", "0102030405",
          { { 1, 1, 3, "0102" }, { 1, 1, 3, "" }, { 0, 2, 0, "0304" }, { 0, 5, 0, "05" }, { 0, 1, 0, "" } } },
        { "a width below 1 is an empty field and the cursor never moves back", "0102030405",
          { { 0, 2, 0, "0102" }, { 0, -2, 0, "" }, { 0, 0, 0, "" }, { 0, 2, 0, "0304" } } },
        { "the terminating byte opens the next variable field of another terminator", "41420a43",
          { { 1, 1, 0x0a, "4142" }, { 1, 1, 0x43, "0a" }, { 1, 1, 0x00, "43" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const int n = (int) c.fields.size();
        auto* block = xmake<XCTLBEXVAR_CComponent> (800408, n);
        ASSERT_NE (block, nullptr);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_TRUE (xapply (*block, { 0, (uint8) i, 2, c.fields[(size_t) i].variable }));
            EXPECT_TRUE (xapply (*block, { 0, (uint8) i, 3, c.fields[(size_t) i].width }));
            EXPECT_TRUE (xapply (*block, { 0, (uint8) i, 4, c.fields[(size_t) i].terminate }));
        }
        xstart (block);
        driver.XsetValue (xin (0), xhexStream (c.stream));
        driver.XrunPass();

        Reports expected { { xtarget ("BEXVAR_C", 9, 255, 0), c.stream } };
        for (int i = 0; i < n; ++i)
            expected.push_back ({ xtarget ("BEXVAR_C", 9, i, 1), c.fields[(size_t) i].expected });
        EXPECT_EQ (driver.XtakeReports(), expected);
        driver.Xstop();
    }
}

TEST_F (XCTLBinaryBlocks, VariableLengthSettingsFromTheNetwork)
{
    auto* block = xmake<XCTLBEXVAR_CComponent> (800408, 2);
    ASSERT_NE (block, nullptr);
    xstart (block);
    driver.XrunPass();

    // Channel 0: variable length ("1" is the only true text), terminator 0x10a cut to 0x0a;
    // channel 1: width 3. "2" for the flag means fixed width.
    ASSERT_TRUE (driver.XwriteFromNetwork (xtarget ("BEXVAR_C", 0, 0, 2), "1"));
    ASSERT_TRUE (driver.XwriteFromNetwork (xtarget ("BEXVAR_C", 0, 0, 4), "266"));
    ASSERT_TRUE (driver.XwriteFromNetwork (xtarget ("BEXVAR_C", 0, 1, 2), "2"));
    ASSERT_TRUE (driver.XwriteFromNetwork (xtarget ("BEXVAR_C", 0, 1, 3), "3"));
    driver.XsetValue (xin (0), xhexStream ("41420a434445"));
    driver.XrunPass();
    EXPECT_EQ (xheld (driver, xout (0)), "4142");
    EXPECT_EQ (xheld (driver, xout (1)), "0a4344");
}

//==============================================================================
TEST_F (XCTLBinaryBlocks, CombinerWaitsForEveryInputAndJoinsInChannelOrder)
{
    auto* block = xmake<XCTLBCOMB__CComponent> (800402, 3);
    ASSERT_NE (block, nullptr);
    xstart (block);
    const String out = xtarget ("BCOMB__C", 9, 255, 1);

    struct Step { std::vector<std::pair<int, var>> writes; Reports reports; const char* output; };
    const Step steps[] = {
        // Two of three valid: each is reported as input, the output held back.
        { { { 0, xhexStream ("01") }, { 2, xhexStream ("0304") } },
          { { xtarget ("BCOMB__C", 9, 0, 0), "01" }, { xtarget ("BCOMB__C", 9, 2, 0), "0304" } }, "<none>" },
        // The third arrives: all three joined, channel 0 first.
        { { { 1, xhexStream ("02") } }, { { xtarget ("BCOMB__C", 9, 1, 0), "02" }, { out, "01020304" } }, "01020304" },
        // Nothing changed or written: nothing sent.
        { {}, {}, "01020304" },
        // Written again with the same bytes: sent again.
        { { { 1, xhexStream ("02") } }, { { xtarget ("BCOMB__C", 9, 1, 0), "02" }, { out, "01020304" } }, "01020304" },
        // A valid value that is no stream is left out, and counts as no change.
        { { { 1, var (2.5) } }, {}, "01020304" },
        { { { 0, xhexStream ("ff") } }, { { xtarget ("BCOMB__C", 9, 0, 0), "ff" }, { out, "ff0304" } }, "ff0304" },
    };

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        for (const auto& [channel, value] : steps[i].writes)
            driver.XsetValue (xin (channel), value);
        driver.XrunPass();
        EXPECT_EQ (driver.XtakeReports(), steps[i].reports) << "step " << i;
        EXPECT_EQ (xheld (driver, xout (0)), steps[i].output) << "step " << i;
    }
}

//==============================================================================
TEST_F (XCTLBinaryBlocks, IfStatementSetsOnlyTheFirstMatchingChannel)
{
    auto* block = xmake<XCTLBIF____CComponent> (800403, 4, { { 0, 0, 3, xhexStream ("aa") }, { 0, 1, 3, xhexStream ("bb") },
                                                             { 0, 2, 3, xhexStream ("aa") } });   // channel 3: empty
    ASSERT_NE (block, nullptr);
    xstart (block);

    struct Case { const char* input; int condition; };
    const Case cases[] = { { "aa", 1 }, { "bb", 2 }, { "cc", 0 }, { "", 4 }, { "aabb", 0 } };

    for (const auto& c : cases)
    {
        driver.XsetValue (xin (0), xhexStream (c.input));
        driver.XrunPass();

        Reports expected { { xtarget ("BIF____C", 9, 255, 0), c.input } };
        for (int ch = 0; ch < 4; ++ch)
        {
            const bool state = ch + 1 == c.condition;
            expected.push_back ({ xtarget ("BIF____C", 9, ch, 2), state ? "1" : "0" });
            ASSERT_TRUE (driver.XisValid (xout (ch + 1)));
            EXPECT_EQ ((bool) driver.XgetValue (xout (ch + 1)), state) << c.input << " channel " << ch;
        }
        expected.push_back ({ xtarget ("BIF____C", 9, 255, 1), String (c.condition) });
        EXPECT_EQ (driver.XtakeReports(), expected) << c.input;
        EXPECT_EQ ((double) driver.XgetValue (xout (0)), (double) c.condition) << c.input;
    }
}

//==============================================================================
TEST_F (XCTLBinaryBlocks, ConstantSendsAfterInitialisationAndEveryNetworkChange)
{
    auto* block = xmake<XCTLBCONST_CComponent> (800400, 2, { { 9, 0, 0, xhexStream ("0102") } });
    ASSERT_NE (block, nullptr);
    xstart (block);

    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget ("BCONST_C", 9, 0, 0), "0102" }, { xtarget ("BCONST_C", 9, 1, 0), "" } }));
    EXPECT_EQ (xheld (driver, xout (1)), "");   // the empty default is sent as an empty stream

    driver.XrunPass();   // not pending, both outputs hold their value
    EXPECT_TRUE (driver.XtakeReports().empty());

    ASSERT_TRUE (driver.XwriteFromNetwork (xtarget ("BCONST_C", 9, 1, 0), "A0b1"));
    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget ("BCONST_C", 9, 0, 0), "0102" }, { xtarget ("BCONST_C", 9, 1, 0), "a0b1" } }));
    EXPECT_EQ (xheld (driver, xout (1)), "a0b1");
}

//==============================================================================
// Which network writes a block takes: a taken write sets the pending flag (and the block runs
// the next pass), an ignored one leaves it clear.
TEST_F (XCTLBinaryBlocks, NetworkWritesAreTakenOnlyForAddressesTheBlockHas)
{
    struct Case { KorvelObjectID id; const char* name; int channels; int channel; int parameter; const char* text; bool taken; };
    const Case cases[] = {
        { 800400, "BCONST_C", 2, 1, 0, "ff", true },
        { 800400, "BCONST_C", 2, 255, 0, "ff", false },   // a per-channel constant has no channel 255
        { 800400, "BCONST_C", 2, 2, 0, "ff", false },     // nor a channel at the count
        { 800400, "BCONST_C", 2, 0, 1, "ff", false },     // nor another parameter
        { 800401, "BEXTRA_C", 2, 1, 3, "4", true },
        { 800401, "BEXTRA_C", 2, 255, 2, "4", false },
        { 800401, "BEXTRA_C", 2, 0, 0, "ff", false },
        { 800408, "BEXVAR_C", 2, 1, 4, "10", true },
        { 800408, "BEXVAR_C", 2, 255, 3, "4", false },
        { 800408, "BEXVAR_C", 2, 0, 5, "4", false },
        { 800403, "BIF____C", 2, 1, 3, "aa", true },
        { 800403, "BIF____C", 2, 2, 3, "aa", false },    // channel N: an output point ("Condition #") but no channel
        { 800403, "BIF____C", 2, 2, 2, "1", false },
        { 800403, "BIF____C", 2, 255, 2, "1", false },
        { 800403, "BIF____C", 2, 255, 0, "aa", true },   // module-wide input and condition
        { 800403, "BIF____C", 2, 255, 1, "2", true },
        { 800403, "BIF____C", 2, 3, 1, "2", false },     // at or past the output count
        { 800404, "BDELAY_C", 2, 255, 2, "400", true },
        { 800404, "BDELAY_C", 2, 2, 2, "400", false },
        { 800404, "BDELAY_C", 2, 255, 0, "aa", false },
        { 800405, "BBUFFERC", 2, 255, 3, "1", true },
        { 800405, "BBUFFERC", 2, 255, 1, "aa", false },
        { 800402, "BCOMB__C", 2, 255, 7, "x", true },    // the base handler: every write counts
        { 800409, "BQUEUE_C", 2, 9, 0, "x", true },
    };

    for (const auto& c : cases)
    {
        auto* block = xmake<XCTLCompilableComponent> (c.id, c.channels);
        ASSERT_NE (block, nullptr);
        xstart (block);
        driver.XrunPass();
        ASSERT_FALSE (block->XisProcessPending()) << c.name;

        ASSERT_TRUE (driver.XwriteFromNetwork (xtarget (c.name, 0, c.channel, c.parameter), c.text));
        EXPECT_EQ (block->XisProcessPending(), c.taken) << c.name << " channel " << c.channel << " parameter " << c.parameter;
        driver.Xstop();
    }
}

TEST_F (XCTLBinaryBlocks, WritesBeforeTheFirstInitialisationAreIgnored)
{
    auto* constant = xmake<XCTLBCONST_CComponent> (800400, 1);
    auto* ifBlock = xmake<XCTLBIF____CComponent> (800403, 1);
    auto* delay = xmake<XCTLBDELAY_CComponent> (800404, 1);
    ASSERT_TRUE (constant != nullptr && ifBlock != nullptr && delay != nullptr);

    String text ("ff");
    constant->XupdateModuleParamFromNetwork (0, 0, 0, text);
    ifBlock->XupdateModuleParamFromNetwork (0, 0, 3, text);
    ifBlock->XupdateModuleParamFromNetwork (255, 0, 0, text);
    String delayText ("400");
    delay->XupdateModuleParamFromNetwork (255, 0, 2, delayText);
    EXPECT_FALSE (constant->XisProcessPending());
    EXPECT_FALSE (ifBlock->XisProcessPending());
    EXPECT_FALSE (delay->XisProcessPending());

    // Nor after a clean-up.
    xstart (constant);
    driver.XrunPass();
    driver.Xstop();
    constant->XupdateModuleParamFromNetwork (0, 0, 0, text);
    EXPECT_FALSE (constant->XisProcessPending());
}

//==============================================================================
TEST_F (XCTLBinaryBlocks, DelaySendsEachStreamOnceItIsDue)
{
    auto* block = xmake<XCTLBDELAY_CComponent> (800404, 2, { { 0, 255, 2, 200 } });
    ASSERT_NE (block, nullptr);
    xstart (block);
    const String in0 = xtarget ("BDELAY_C", 9, 0, 0), out0 = xtarget ("BDELAY_C", 9, 0, 1);

    struct Step { int64 now; std::vector<std::pair<int, const char*>> writes; const char* delay; Reports reports; };
    const Step steps[] = {
        // 1000: A on channel 0 (pending after initialisation queues nothing without a stream).
        { 1000, { { 0, "0a" } }, nullptr, { { in0, "0a" } } },
        { 1100, { { 0, "0b" } }, nullptr, { { in0, "0b" } } },
        { 1199, {}, nullptr, {} },
        { 1200, {}, nullptr, { { out0, "0a" } } },                          // never earlier than 200 ms
        { 1300, { { 0, "0b" } }, nullptr, { { out0, "0b" } } },             // same bytes again: queued, not reported
        // A shorter Delay from now on; the write's pending flag queues the held 0b again (due 1450).
        { 1400, {}, "50", {} },
        { 1410, { { 0, "0c" } }, nullptr, { { in0, "0c" } } },              // due 1460
        { 1450, {}, nullptr, { { out0, "0b" } } },                          // queued later, due before 0b's 1500
        { 1460, {}, nullptr, { { out0, "0c" } } },
        { 1500, {}, nullptr, { { out0, "0b" } } },
        { 1700, { { 1, "11" } }, nullptr, { { xtarget ("BDELAY_C", 9, 1, 0), "11" } } },
        { 1750, {}, nullptr, { { xtarget ("BDELAY_C", 9, 1, 1), "11" } } },
    };

    driver.XrunPass();   // the initialising pass: no stream yet
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        xclock() = steps[i].now;
        if (steps[i].delay != nullptr)
            ASSERT_TRUE (driver.XwriteFromNetwork (xtarget ("BDELAY_C", 0, 255, 2), steps[i].delay));
        for (const auto& [channel, hex] : steps[i].writes)
            driver.XsetValue (xin (channel), xhexStream (hex));
        driver.XrunPass();
        EXPECT_EQ (driver.XtakeReports(), steps[i].reports) << "step " << i << " at " << steps[i].now;
    }
    EXPECT_EQ (block->XgetWaitingCount (0), 0);
    EXPECT_FALSE (block->XneedToProcessModule (nullptr));
}

// Near the end of the clock's range the due time stops at its end instead of wrapping into the
// past, where the stream would leave at once.
TEST_F (XCTLBinaryBlocks, ADelayNearTheEndOfTheClocksRangeDoesNotSendAtOnce)
{
    auto* block = xmake<XCTLBDELAY_CComponent> (800404, 1, { { 0, 255, 2, 200 } });
    ASSERT_NE (block, nullptr);
    xclock() = std::numeric_limits<int64>::max() - 10;
    xstart (block);
    driver.XrunPass();
    driver.XsetValue (xin (0), xhexStream ("0a"));
    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget ("BDELAY_C", 9, 0, 0), "0a" } }));

    xclock() += 5;
    driver.XrunPass();
    EXPECT_TRUE (driver.XtakeReports().empty());
    EXPECT_EQ (block->XgetWaitingCount (0), 1);
}

TEST_F (XCTLBinaryBlocks, DelayStreamsDueInOnePassLeaveInConsecutivePassesAndAskForThem)
{
    auto* block = xmake<XCTLBDELAY_CComponent> (800404, 1);   // the catalogue's 200 ms
    ASSERT_NE (block, nullptr);
    xstart (block);
    driver.XsetValue (xin (0), xhexStream ("01"));
    driver.XrunPass();
    xclock() = 1050;
    driver.XsetValue (xin (0), xhexStream ("02"));
    driver.XrunPass();
    driver.XtakeReports();

    xclock() = 1500;
    ASSERT_TRUE (block->XneedToProcessModule (nullptr));
    driver.XrunPass();
    EXPECT_EQ (xheld (driver, xout (0)), "01");
    ASSERT_TRUE (block->XneedToProcessModule (nullptr));
    driver.XrunPass();
    EXPECT_EQ (xheld (driver, xout (0)), "02");
    EXPECT_FALSE (block->XneedToProcessModule (nullptr));

    // A re-initialisation drops what waits.
    driver.XsetValue (xin (0), xhexStream ("03"));
    driver.XrunPass();
    EXPECT_EQ (block->XgetWaitingCount (0), 1);
    block->XinitializeProcessControl();
    EXPECT_EQ (block->XgetWaitingCount (0), 0);
}

TEST_F (XCTLBinaryBlocks, DelayAndQueueHoldAtMostTheBoundOfWaitingStreams)
{
    XCTLBlockSettings::C_settings.maxWaitingEntries = 3;
    auto* delay = xmake<XCTLBDELAY_CComponent> (800404, 1, { { 0, 255, 2, 1000 } });
    auto* queue = xmake<XCTLBQUEUE_CComponent> (800409, 5);
    ASSERT_TRUE (delay != nullptr && queue != nullptr);

    {
        xstart (delay);
        XLogCapture log;
        for (int i = 0; i < 5; ++i)
        {
            driver.XsetValue (xin (0), var (MemoryBlock (&i, 1)));
            driver.XrunPass();
        }
        EXPECT_EQ (delay->XgetWaitingCount (0), 3);
        EXPECT_EQ (log.XcountErrorLines ("BDELAY_C 7: 3 entries wait already; the newest is dropped"), 2);
        xclock() = 5000;
        driver.XtakeReports();
        driver.XrunPasses (4);
        Reports sent;
        for (const auto& r : driver.XtakeReports())
            sent.push_back (r);
        EXPECT_EQ (sent, (Reports { { xtarget ("BDELAY_C", 9, 0, 1), "00" }, { xtarget ("BDELAY_C", 9, 0, 1), "01" },
                                    { xtarget ("BDELAY_C", 9, 0, 1), "02" } }));
        driver.Xstop();
    }
    {
        xstart (queue);
        XLogCapture log;
        for (int c = 0; c < 5; ++c)
            driver.XsetValue (xin (c), var (MemoryBlock (&c, 1)));
        driver.XrunPass();   // three queued, one of them sent at once
        EXPECT_EQ (log.XcountErrorLines ("BQUEUE_C 7: 3 entries wait already; the newest is dropped"), 2);
        EXPECT_EQ (queue->XgetWaitingCount(), 2);
    }
}

//==============================================================================
TEST_F (XCTLBinaryBlocks, HolderPassesStreamsOnItsTrigger)
{
    struct Step { int enable; std::vector<std::pair<int, const char*>> writes; std::vector<const char*> sent; };
    struct Case { const char* mode; int level; std::vector<Step> steps; };
    // enable: -1 not written this pass, 0/1 written with that value. sent: what each channel's
    // output holds after the pass, "-" where it was not written in that pass.
    const Case cases[] = {
        { "rising edge", 0, {
              { -1, { { 0, "01" }, { 1, "02" } }, { "-", "-" } },   // enable not valid: false
              { 1, {}, { "01", "02" } },                             // written true: both pass
              { -1, { { 0, "03" } }, { "-", "-" } },                 // true but not written: held back
              { 1, {}, { "03", "02" } },                             // written true again
              { 0, { { 1, "04" } }, { "-", "-" } } } },
        { "level", 1, {
              { 1, { { 0, "01" } }, { "01", "-" } },                 // channel 1 holds no value yet
              { -1, { { 1, "02" } }, { "01", "02" } },               // every pass while true
              { 0, { { 0, "05" } }, { "-", "-" } },
              { -1, {}, { "-", "-" } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        auto* block = xmake<XCTLBBUFFERCComponent> (800405, 2, { { 0, 255, 3, c.level } });
        ASSERT_NE (block, nullptr);
        xstart (block);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const auto& step = c.steps[i];
            if (step.enable >= 0)
                driver.XsetValue (xin (0), var (step.enable == 1));
            for (const auto& [channel, hex] : step.writes)
                driver.XsetValue (xin (channel + 1), xhexStream (hex));
            driver.XrunPass();

            Reports sent;
            for (const auto& r : driver.XtakeReports())
                if (r.target.endsWith ("/2"))
                    sent.push_back (r);
            Reports expected;
            for (int ch = 0; ch < 2; ++ch)
                if (String (step.sent[(size_t) ch]) != "-")
                    expected.push_back ({ xtarget ("BBUFFERC", 9, ch, 2), step.sent[(size_t) ch] });
            EXPECT_EQ (sent, expected) << "step " << i;
        }
        driver.Xstop();
    }
}

TEST_F (XCTLBinaryBlocks, HolderReportsTheEnableStateAndInputsWhenTheyChange)
{
    auto* block = xmake<XCTLBBUFFERCComponent> (800405, 1);
    ASSERT_NE (block, nullptr);
    xstart (block);
    driver.XsetValue (xin (0), var (true));
    driver.XsetValue (xin (1), xhexStream ("aa"));
    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget ("BBUFFERC", 9, 255, 0), "1" }, { xtarget ("BBUFFERC", 9, 0, 1), "aa" },
                                                 { xtarget ("BBUFFERC", 9, 0, 2), "aa" } }));
    driver.XsetValue (xin (1), xhexStream ("aa"));   // same bytes: no input report, enable not written
    driver.XsetValue (xin (0), var (false));
    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget ("BBUFFERC", 9, 255, 0), "0" } }));
}

//==============================================================================
TEST_F (XCTLBinaryBlocks, QueueSendsOneStreamPerPassInChannelOrder)
{
    auto* block = xmake<XCTLBQUEUE_CComponent> (800409, 3);
    ASSERT_NE (block, nullptr);
    xstart (block);
    driver.XrunPass();
    EXPECT_FALSE (block->XneedToProcessModule (nullptr));

    driver.XsetValue (xin (2), xhexStream ("03"));
    driver.XsetValue (xin (0), xhexStream ("01"));
    driver.XsetValue (xin (1), xhexStream ("02"));
    const String out = xtarget ("BQUEUE_C", 9, 255, 1);

    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget ("BQUEUE_C", 9, 0, 0), "01" }, { xtarget ("BQUEUE_C", 9, 1, 0), "02" },
                                                 { xtarget ("BQUEUE_C", 9, 2, 0), "03" }, { out, "01" } }));
    for (const char* next : { "02", "03" })
    {
        ASSERT_TRUE (block->XneedToProcessModule (nullptr));
        driver.XrunPass();
        EXPECT_EQ (driver.XtakeReports(), (Reports { { out, next } }));
        EXPECT_EQ (xheld (driver, xout (0)), next);
    }
    EXPECT_FALSE (block->XneedToProcessModule (nullptr));

    // The same bytes written again are queued again.
    driver.XsetValue (xin (1), xhexStream ("02"));
    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget ("BQUEUE_C", 9, 1, 0), "02" }, { out, "02" } }));
}

//==============================================================================
TEST_F (XCTLBinaryBlocks, InputSelectorSendsTheSelectedChannel)
{
    auto* block = xmake<XCTLBINSEL_CComponent> (800406, 3);
    ASSERT_NE (block, nullptr);
    xstart (block);
    const String sel = xtarget ("BINSEL_C", 9, 255, 0), out = xtarget ("BINSEL_C", 9, 255, 2);
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Before each pass a network write sets the pending flag: a pass that completes clears it,
    // one that selects nothing leaves it set.
    struct Step { std::optional<double> selection; std::vector<std::pair<int, const char*>> writes; Reports reports; bool pendingAfter; };
    const Step steps[] = {
        { 2.7, { { 0, "0a" }, { 1, "0b" } },
          { { sel, "2" }, { xtarget ("BINSEL_C", 9, 0, 1), "0a" }, { xtarget ("BINSEL_C", 9, 1, 1), "0b" }, { out, "0b" } }, false },
        { std::nullopt, {}, {}, false },                                        // nothing new: nothing sent
        { 2.0, { { 0, "0c" } }, { { xtarget ("BINSEL_C", 9, 0, 1), "0c" } }, false },   // another channel: only reported
        { 2.0, { { 1, "0b" } }, { { out, "0b" } }, false },                    // the selected one written again: sent again
        { 1.0, {}, { { sel, "1" }, { out, "0c" } }, false },                   // a change sends at once
        { 0.0, {}, { { sel, "0" } }, true },                                    // nothing selected: the pass does not complete
        { 4.0, {}, { { sel, "4" } }, true },
        { -1.0, {}, { { sel, "4294967295" } }, true },
        { 3.0, {}, { { sel, "3" } }, true },                                    // channel 3 holds no value
        { nan, {}, {}, true },                                                  // no integer: selects nothing, not stored
        { 1e300, {}, {}, true },
        { 4294967297.0, {}, { { sel, "1" }, { out, "0c" } }, false },           // the low 32 bits select channel 1
    };

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        const auto& step = steps[i];
        ASSERT_TRUE (driver.XwriteFromNetwork (sel, "0"));
        if (step.selection.has_value())
            driver.XsetValue (xin (0), var (*step.selection));
        for (const auto& [channel, hex] : step.writes)
            driver.XsetValue (xin (channel + 1), xhexStream (hex));
        driver.XrunPass();
        EXPECT_EQ (driver.XtakeReports(), step.reports) << "step " << i;
        EXPECT_EQ (block->XisProcessPending(), step.pendingAfter) << "step " << i;
    }
    EXPECT_EQ (xheld (driver, xout (0)), "0c");
}

TEST_F (XCTLBinaryBlocks, OutputSelectorSendsTheInputToTheSelectedChannel)
{
    auto* block = xmake<XCTLBOUTSELCComponent> (800407, 3);
    ASSERT_NE (block, nullptr);
    xstart (block);
    const String sel = xtarget ("BOUTSELC", 9, 255, 0), in = xtarget ("BOUTSELC", 9, 255, 1);

    driver.XsetValue (xin (0), var (1.0));
    driver.XsetValue (xin (1), xhexStream ("aa"));
    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), (Reports { { sel, "1" }, { in, "aa" }, { xtarget ("BOUTSELC", 9, 0, 2), "aa" } }));

    driver.XsetValue (xin (0), var (3.2));   // a change of selection sends the present input there
    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), (Reports { { sel, "3" }, { xtarget ("BOUTSELC", 9, 2, 2), "aa" } }));

    driver.XsetValue (xin (1), xhexStream ("bb"));
    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), (Reports { { in, "bb" }, { xtarget ("BOUTSELC", 9, 2, 2), "bb" } }));
    EXPECT_EQ (xheld (driver, xout (0)), "aa");   // the previously selected channel keeps its stream
    EXPECT_EQ (xheld (driver, xout (1)), "<none>");
    EXPECT_EQ (xheld (driver, xout (2)), "bb");

    ASSERT_TRUE (driver.XwriteFromNetwork (sel, "0"));
    driver.XsetValue (xin (0), var (std::numeric_limits<double>::quiet_NaN()));
    driver.XsetValue (xin (1), xhexStream ("cc"));
    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), (Reports { { in, "cc" } }));
    EXPECT_TRUE (block->XisProcessPending());
    EXPECT_EQ (xheld (driver, xout (2)), "bb");
}

//==============================================================================
TEST_F (XCTLBinaryBlocks, ReinitialisationTakesTheChannelCountOfThatMoment)
{
    auto* block = xmake<XCTLBEXTRA_CComponent> (800401, 1, { { 0, 0, 3, 1 } });
    ASSERT_NE (block, nullptr);
    xstart (block);
    driver.XsetValue (xin (0), xhexStream ("a0a1a2"));
    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget ("BEXTRA_C", 9, 255, 0), "a0a1a2" }, { xtarget ("BEXTRA_C", 9, 0, 1), "a0a1" } }));

    driver.Xstop();
    ASSERT_TRUE (block->XsetNumberOfInGroup (3));
    xplace (*block);
    ASSERT_TRUE (xapply (*block, { 0, 2, 2, 2 }));
    ASSERT_TRUE (xapply (*block, { 0, 2, 3, 2 }));
    xstart (block);
    driver.XsetValue (xin (0), xhexStream ("a0a1a2"));
    driver.XrunPass();
    EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget ("BEXTRA_C", 9, 255, 0), "a0a1a2" }, { xtarget ("BEXTRA_C", 9, 0, 1), "a0a1" },
                                                 { xtarget ("BEXTRA_C", 9, 1, 1), "a0" }, { xtarget ("BEXTRA_C", 9, 2, 1), "a2" } }));
}

TEST_F (XCTLBinaryBlocks, CleanUpDropsWhatWaitsAndTheBlockStartsAgainEmpty)
{
    auto* delay = xmake<XCTLBDELAY_CComponent> (800404, 1);
    auto* queue = xmake<XCTLBQUEUE_CComponent> (800409, 2);
    ASSERT_TRUE (delay != nullptr && queue != nullptr);

    xstart (delay);
    driver.XsetValue (xin (0), xhexStream ("01"));
    driver.XrunPass();
    ASSERT_EQ (delay->XgetWaitingCount (0), 1);
    driver.Xstop();
    EXPECT_EQ (delay->XgetWaitingCount (0), 0);
    xstart (delay);
    xclock() = 5000;
    driver.XrunPasses (2);
    EXPECT_TRUE (driver.XtakeReports().empty());

    xstart (queue);
    driver.XsetValue (xin (0), xhexStream ("01"));
    driver.XsetValue (xin (1), xhexStream ("02"));
    driver.XrunPass();
    ASSERT_EQ (queue->XgetWaitingCount(), 1);
    queue->XinitializeProcessControl();
    EXPECT_EQ (queue->XgetWaitingCount(), 0);

    // Destroyed while streams wait: its own clean-up releases them.
    driver.XsetValue (xin (1), xhexStream ("03"));
    driver.XsetValue (xin (0), xhexStream ("04"));
    driver.XrunPass();
    ASSERT_EQ (queue->XgetWaitingCount(), 1);
    driver.Xstop();
    blocks.clear();
}

TEST_F (XCTLBinaryBlocks, SixtyFourChannelsReachTheirLastPoint)
{
    // With 64 channels the input selector has 65 inputs and the if statement 65 outputs.
    auto* selector = xmake<XCTLBINSEL_CComponent> (800406, 64);
    ASSERT_NE (selector, nullptr);
    ASSERT_EQ (selector->XgetNumberOfInputConnection(), 65);
    xstart (selector);
    driver.XsetValue (xin (64), xhexStream ("40"));
    driver.XsetValue (xin (0), var (64.0));
    driver.XrunPass();
    EXPECT_EQ (driver.XgetLastReport (xtarget ("BINSEL_C", 9, 255, 2)), "40");
    EXPECT_EQ (xheld (driver, xout (0)), "40");
    driver.Xstop();

    auto* ifBlock = xmake<XCTLBIF____CComponent> (800403, 64, { { 0, 63, 3, xhexStream ("3f") } });
    ASSERT_NE (ifBlock, nullptr);
    ASSERT_EQ (ifBlock->XgetNumberOfOutputConnection(), 65);
    xstart (ifBlock);
    driver.XsetValue (xin (0), xhexStream ("3f"));
    driver.XrunPass();
    EXPECT_EQ (driver.XgetLastReport (xtarget ("BIF____C", 9, 255, 1)), "64");
    ASSERT_TRUE (driver.XisValid (xout (64)));
    EXPECT_TRUE ((bool) driver.XgetValue (xout (64)));
    EXPECT_FALSE ((bool) driver.XgetValue (xout (63)));
}

TEST_F (XCTLBinaryBlocks, HolderEnableThatLosesItsValueCountsAsFalseOnce)
{
    // The driver never takes a value away, so this pass runs on tables of the test's own.
    auto* block = xmake<XCTLBBUFFERCComponent> (800405, 1, { { 0, 255, 3, 1 } });
    ASSERT_NE (block, nullptr);
    block->XinitializeProcessControl();

    std::vector<var> values ((size_t) C_largestBuffer + 1);
    std::vector<var*> table;
    for (auto& v : values)
        table.push_back (&v);
    bool valid[C_largestBuffer + 1] = {}, updated[C_largestBuffer + 1] = {};
    Array<String*> targets;
    StringArray texts;
    auto pass = [&]
    {
        targets.clearQuick();
        texts.clearQuick();
        block->XprocessControlModule (table.data(), valid, updated, 0, targets, texts);
        std::fill (std::begin (updated), std::end (updated), false);
        Reports reports;
        for (int i = 0; i < targets.size(); ++i)
            reports.push_back ({ *targets[i], texts[i] });
        return reports;
    };

    values[(size_t) xin (0)] = true;
    values[(size_t) xin (1)] = xhexStream ("aa");
    valid[xin (0)] = valid[xin (1)] = updated[xin (0)] = updated[xin (1)] = true;
    EXPECT_EQ (pass(), (Reports { { xtarget ("BBUFFERC", 9, 255, 0), "1" }, { xtarget ("BBUFFERC", 9, 0, 1), "aa" },
                                  { xtarget ("BBUFFERC", 9, 0, 2), "aa" } }));

    valid[xin (0)] = false;
    EXPECT_EQ (pass(), (Reports { { xtarget ("BBUFFERC", 9, 255, 0), "0" } }));
    EXPECT_EQ (pass(), Reports {});
    block->XcleanupProcessControl();
}
