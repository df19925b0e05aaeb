// The Lua script block through the pass driver: pins and their table keys, the template script,
// the failure texts and the error flag, the sandbox the script runs in and its bounds, the raw
// read of the returned table, and the state all Lua blocks share.

#include "XCardTestSupport.h"
#include "XCTLCatalogueBlocks.h"
#include "KorvelDataModel/KorvelCTL/XCTLULUA___CComponent.h"
#include "support/CTLPassDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    constexpr KorvelObjectID C_luaBlockID = 800800;

    // The real block with its buffers set as a compile would set them, since no wired block of
    // the schematic is at hand: inputs from buffer 2 on, then the outputs.
    class XLuaTestBlock : public XCTLULUA___CComponent
    {
    public:
        // Numbers the pins without gaps, so the pin counts must be final when it runs. With one
        // pin of each kind on both sides the inputs get 2, 3 and 4, the outputs 5, 6 and 7, and
        // largestBuffer becomes 7.
        void XsetBuffers()
        {
            int buffer = C_firstBuffer;

            for (int i = 0; i < XgetNumberOfInputConnection(); ++i)
                xsetInputIOBuffer (i, buffer++);

            for (int i = 0; i < XgetNumberOfOutputConnection(); ++i)
                xsetOutputIOBuffer (i, buffer++);

            // The counter ends one past the last buffer handed out, hence the minus one. xstart
            // passes this number to the driver as the top of its buffer range.
            largestBuffer = buffer - 1;
        }

        // Both getters work out the layout again instead of reading what was stored, so they must
        // change together with XsetBuffers. For pins { 1, 0, 0, 1, 1, 1 } the input is buffer 2
        // and the outputs are 3, 4 and 5.
        int XgetInputBuffer (int point) const    { return C_firstBuffer + point; }
        int XgetOutputBuffer (int point) const   { return C_firstBuffer + XgetNumberOfInputConnection() + point; }

        static constexpr int C_firstBuffer = 2;
        int largestBuffer = C_firstBuffer;
    };

    // Answers null for an ID other than the Lua block's. The object is allocated here and not
    // kept, so it belongs to whoever receives it; xmake puts it straight into a unique_ptr.
    XBaseObject* xmakeLuaTestBlock (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
    {
        return id == C_luaBlockID ? new XLuaTestBlock() : nullptr;
    }

    // Pin counts: logic, numeric and byte-stream inputs, then the same for the outputs.
    struct XLuaPins
    {
        // The tests fill this by position, so the order of the fields is part of how they read: {
        // 2, 1, 1, 0, 0, 0 } means two logic inputs, one numeric input, one byte-stream input and
        // no outputs.
        int logicIn = 0, numericIn = 0, binaryIn = 0, logicOut = 0, numericOut = 0, binaryOut = 0;
    };

    constexpr XLuaPins C_oneLuaPinOfEachKind { 1, 1, 1, 1, 1, 1 };

    // The size is passed explicitly because the test data holds zero bytes, at which a length
    // taken from a C string would stop.
    MemoryBlock xluaBytes (const char* bytes, size_t size)    { return MemoryBlock (bytes, size); }

    using XLuaReport = korveltest::XCTLPassDriver::Report;

    class XCTLULUATest : public testing::Test
    {
    protected:
        // The definitions are loaded once for the whole suite and shared by its tests through the
        // static pointer; the matching tear-down frees them after the last test.
        static void SetUpTestSuite()       { definitions = std::make_unique<XCardTest::XEmbeddedDefinitions>(); }
        static void TearDownTestSuite()    { definitions.reset(); }

        void SetUp() override
        {
            // A fatal failure in SetUp keeps the test body from running, so no test goes on to
            // build blocks without their definitions.
            ASSERT_TRUE (definitions->loaded);
            XBaseObject::XsetTestObjectMaker (&xmakeLuaTestBlock, { C_luaBlockID });

            // Each test starts with a fresh shared state, bounded tightly enough that a script
            // that never ends fails its pass soon.
            XCTLULUA___CComponent::XcleanupLua();
            auto settings = XCTLULUA___CComponent::XgetDefaultLuaSettings();
            // Both bounds come back as literal numbers in the texts the bounds test expects: 500
            // ms, and 8 * 1024 * 1024 = 8388608 bytes. A change here has to be made there as well.
            settings.maxCallMs = 500;
            settings.maxMemoryBytes = 8 * 1024 * 1024;
            XCTLULUA___CComponent::XsetLuaSettings (settings);
        }

        void TearDown() override
        {
            // The drivers were handed raw pointers to the blocks, so both stop before the blocks
            // are destroyed. The names inside the braces are the fixture's members; the loop
            // variable that hides one of them is in scope in the body alone.
            for (auto* driver : { &driver, &secondDriver })
                driver->Xstop();

            blocks.clear();
            // The Lua state, the settings and the object maker are static and outlive the test, so
            // they are put back here. Otherwise the tight bounds and the test maker would carry
            // over into later suites.
            XCTLULUA___CComponent::XcleanupLua();
            XCTLULUA___CComponent::XsetLuaSettings (XCTLULUA___CComponent::XgetDefaultLuaSettings());
            XBaseObject::XsetTestObjectMaker (nullptr);
        }

        // A block from the factory with these pins and, unless null, this script as its current
        // "Script Body"; started alone under `runner`.
        XLuaTestBlock* xstart (XLuaPins pins, const char* script, korveltest::XCTLPassDriver& runner)
        {
            auto* block = xmake (pins, script);

            // The ASSERT macros return without a value and cannot be used in a function that
            // returns a pointer. The helpers therefore record the failure with EXPECT and answer
            // null, and the callers assert on that.
            if (block == nullptr)
                return nullptr;

            // The run order holds just this block, so nothing feeds its inputs but the values a
            // test sets in the buffers.
            Array<XCTLCompilableComponent*> order;
            order.add (block);
            EXPECT_TRUE (runner.Xstart (order, block->largestBuffer));
            return block;
        }

        XLuaTestBlock* xstart (XLuaPins pins, const char* script)    { return xstart (pins, script, driver); }

        // The steps depend on each other: the pin counts come first, then the points are rebuilt
        // from them, and then the buffers are numbered over the rebuilt points. The block stays
        // owned by the fixture; the caller gets a plain pointer that is good until TearDown.
        XLuaTestBlock* xmake (XLuaPins pins, const char* script)
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_luaBlockID, nullptr, nullptr));
            // The cast is checked while the unique_ptr still owns the object, so a block of the
            // wrong type is freed on the early return. Ownership moves to the vector only after
            // that.
            auto* block = dynamic_cast<XLuaTestBlock*> (object.get());
            EXPECT_NE (block, nullptr);

            if (block == nullptr)
                return nullptr;

            blocks.emplace_back (static_cast<XLuaTestBlock*> (object.release()));
            // The vector has already grown at this point, so the first block of a test gets ID 41
            // and the second 42. Different IDs keep the report targets of two blocks apart.
            block->XsetComponentID ((unsigned short) (40 + blocks.size()));

            // Kinds are listed as logic, numeric, byte stream, the order in which the pins are
            // numbered in their names. Counts of zero are set too, so a block's pins don't depend
            // on what the definition starts with.
            const std::pair<int, int> counts[] = { { KorvelIOTypeCTLLogic, pins.logicIn }, { KorvelIOTypeCTLNumeric, pins.numericIn },
                                                   { KorvelIOTypeCTLByteStream, pins.binaryIn } };
            const std::pair<int, int> outCounts[] = { { KorvelIOTypeCTLLogic, pins.logicOut }, { KorvelIOTypeCTLNumeric, pins.numericOut },
                                                      { KorvelIOTypeCTLByteStream, pins.binaryOut } };

            for (const auto& count : counts)
                EXPECT_TRUE (block->XsetUserInputCount (count.first, count.second));

            for (const auto& count : outCounts)
                EXPECT_TRUE (block->XsetUserOutputCount (count.first, count.second));

            EXPECT_TRUE (block->XreConstructIOPointsFromDefinition());
            block->XsetBuffers();

            // A null script leaves the parameter without a current value, which makes the block
            // fall back to the template script of the catalogue.
            if (script != nullptr)
            {
                var body (script);
                EXPECT_TRUE (block->XsetCurrentValue (XCTLModuleComponent::C_settingModuleType, XCompilableComponent::C_moduleChannel,
                                                      0, XCTLULUA___CComponent::C_scriptBodyParameter, body));
            }

            return block;
        }

        static String xtarget (XLuaTestBlock& block, uint8 moduleType, uint8 parameter)
        {
            // The path must match what the block reports character by character, since reports are
            // compared as whole strings. Module type 9 and parameter 1 on the first block of a
            // test give "/CTL/ULUA___C/41/9/255/0/1".
            return "/CTL/ULUA___C/" + String (block.XgetComponentID()) + "/" + String (moduleType) + "/255/0/" + String (parameter);
        }

        // The flag and the debug text are addressed under module type 9, the script under module
        // type 0; a parameter number alone does not tell them apart.
        static String xerrorTarget (XLuaTestBlock& block)    { return xtarget (block, 9, XCTLULUA___CComponent::C_scriptErrorParameter); }
        static String xdebugTarget (XLuaTestBlock& block)    { return xtarget (block, 9, XCTLULUA___CComponent::C_debugLogParameter); }
        static String xscriptTarget (XLuaTestBlock& block)   { return xtarget (block, 0, XCTLULUA___CComponent::C_scriptBodyParameter); }

        // Updates the first input and runs a pass; answers the reports of that pass.
        std::vector<XLuaReport> xtrigger (XLuaTestBlock& block, korveltest::XCTLPassDriver& runner, const var& value = var (true))
        {
            // Input 0 must exist, so a block without inputs is run through the driver directly.
            // Taking the reports also empties the driver's list, which is why the next call sees
            // nothing of this pass.
            runner.XsetValue (block.XgetInputBuffer (0), value);
            runner.XrunPass();
            return runner.XtakeReports();
        }

        std::vector<XLuaReport> xtrigger (XLuaTestBlock& block, const var& value = var (true))    { return xtrigger (block, driver, value); }

        // The reports of a failing pass: the flag, then the text.
        static std::vector<XLuaReport> xfailure (XLuaTestBlock& block, const String& text)
        {
            return { { xerrorTarget (block), "1" }, { xdebugTarget (block), text } };
        }

        static inline std::unique_ptr<XCardTest::XEmbeddedDefinitions> definitions;
        korveltest::XCTLPassDriver driver;
        korveltest::XCTLPassDriver secondDriver;
        // Holding the blocks through pointers keeps the addresses handed to tests and drivers
        // valid when the vector grows. As the last member it would be destroyed before the
        // drivers, so TearDown has to stop them first.
        std::vector<std::unique_ptr<XLuaTestBlock>> blocks;
    };
}

//==============================================================================
TEST_F (XCTLULUATest, TheFactoryMakesTheBlockOfItsDefinition)
{
    // With the maker from SetUp still in place the factory would answer an XLuaTestBlock, which
    // also passes the cast below. Clearing it makes the factory build the block by itself.
    XBaseObject::XsetTestObjectMaker (nullptr);
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_luaBlockID, nullptr, nullptr));
    auto* block = dynamic_cast<XCTLULUA___CComponent*> (object.get());
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (block->XgetModuleDefinitionName(), "ULUA___C");
    EXPECT_TRUE (block->XisUserPointMode());
}

TEST_F (XCTLULUATest, TheTemplateCopiesEachInputToItsOutputWhenTheValueDiffers)
{
    // No current value of its own: the catalogue's template is the script.
    auto* block = xstart (C_oneLuaPinOfEachKind, nullptr);
    ASSERT_NE (block, nullptr);
    EXPECT_TRUE (block->XgetScript().contains ("return OutTable, DebugMessage;"));
    // The number in a name is the pin's place across all kinds on its side, starting at 1. Inputs
    // and outputs count separately, so the same three names appear on both sides and the template
    // can copy by key.
    EXPECT_EQ (block->XgetInputNames(), StringArray ({ "1_Logic", "2_Numeric", "3_Binary" }));
    EXPECT_EQ (block->XgetOutputNames(), StringArray ({ "1_Logic", "2_Numeric", "3_Binary" }));

    // The pending flag alone runs no script.
    driver.XrunPass();
    EXPECT_TRUE (driver.XtakeReports().empty());
    // A pass that runs no script still completes normally and uses up the pending flag.
    EXPECT_FALSE (block->XisProcessPending());

    // The logic input changes; numeric 0 and empty bytes equal the outputs' start values.
    EXPECT_TRUE (xtrigger (*block).empty()) << "the same empty debug text is not reported";
    // Validity shows that a value was written to the buffer, which a comparison of values could
    // not: an output left alone and one written with its start value look the same.
    EXPECT_TRUE (driver.XisValid (block->XgetOutputBuffer (0)));
    EXPECT_TRUE ((bool) driver.XgetValue (block->XgetOutputBuffer (0)));
    EXPECT_FALSE (driver.XisValid (block->XgetOutputBuffer (1)));
    EXPECT_FALSE (driver.XisValid (block->XgetOutputBuffer (2)));

    // Bytes with a zero inside reach the output whole; the number as a double.
    const char bytes[] = { 'a', 0, 'b', '\xff' };
    driver.XsetValue (block->XgetInputBuffer (1), var (-2.5));
    // The array has no terminating zero, so sizeof gives exactly the 4 bytes of data, including
    // the zero in the middle and a byte that is not valid UTF-8.
    driver.XsetValue (block->XgetInputBuffer (2), var (xluaBytes (bytes, sizeof (bytes))));
    driver.XrunPass();
    EXPECT_FALSE (block->XhasScriptError());
    EXPECT_DOUBLE_EQ ((double) driver.XgetValue (block->XgetOutputBuffer (1)), -2.5);
    ASSERT_NE (driver.XgetValue (block->XgetOutputBuffer (2)).getBinaryData(), nullptr);
    EXPECT_EQ (*driver.XgetValue (block->XgetOutputBuffer (2)).getBinaryData(), xluaBytes (bytes, sizeof (bytes)));
}

TEST_F (XCTLULUATest, PinsAreKeyedByTheirPlaceAndKindAndCarryTheirValues)
{
    // The script sorts the keys because Lua's pairs promises no order. The text after the first
    // semicolon shows the values of pins 2, 3 and 4, the last as its byte length.
    auto* block = xstart ({ 2, 1, 1, 0, 0, 0 },
                          "local t = ... local keys = {} for k, v in pairs (t) do keys[#keys + 1] = k .. '=' .. type (v) end "
                          "table.sort (keys) return {}, table.concat (keys, ',') .. ';' .. tostring (t['2_Logic']) .. ';' "
                          ".. t['3_Numeric'] .. ';' .. #t['4_Binary']");
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (block->XgetInputNames(), StringArray ({ "1_Logic", "2_Logic", "3_Numeric", "4_Binary" }));

    // Inputs not updated in this pass keep their stored values (false, 0, empty).
    driver.XsetValue (block->XgetInputBuffer (1), var (true));
    driver.XsetValue (block->XgetInputBuffer (2), var (7.25));
    driver.XrunPass();
    // Input 2 was set to true, input 3 to 7.25, and the untouched byte stream has length 0. There
    // is no flag report, since a pass that succeeds reports the flag only when it clears an
    // earlier error.
    const std::vector<XLuaReport> expected { { xdebugTarget (*block), "1_Logic=boolean,2_Logic=boolean,3_Numeric=number,4_Binary=string;true;7.25;0" } };
    EXPECT_EQ (driver.XtakeReports(), expected);

    // An updated byte-stream input without a byte block is passed over and runs nothing.
    driver.XsetValue (block->XgetInputBuffer (3), var ("not bytes"));
    driver.XrunPass();
    EXPECT_TRUE (driver.XtakeReports().empty());
}

TEST_F (XCTLULUATest, EachFailureReportsItsTextAndTheFlagAndWritesNoOutput)
{
    struct Case
    {
        const char* script;
        String text;       // the whole debug text, or its start when `prefix`
        bool prefix;
    };

    const String shape = XCTLULUA___CComponent::C_shapeErrorText;
    // Lua names a chunk loaded from text after the text itself, which puts the script into the
    // expected position, as in [string "return {"]:1:. The load error is compared by its start so
    // that the parser's own wording stays out of the test. Where both results are wrong, as in
    // "return 'x', {}", the missing table is the one reported.
    const Case cases[] = {
        { "return {", XCTLULUA___CComponent::C_loadErrorText + "[string \"return {\"]:1:", true },
        { "error ('broken')", XCTLULUA___CComponent::C_callErrorText + "[string \"error ('broken')\"]:1: broken", false },
        { "return { ['1_Logic'] = true }", shape + "Debug string not found!", false },
        { "return 42, 'x'", shape + "Table not found!", false },
        { "return", shape + "Table not found!", false },
        { "return 'x', {}", shape + "Table not found!", false },
        { "return { ['1_Logic'] = true }, {}", shape + "Debug string not found!", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.script);
        auto* block = xstart ({ 1, 0, 0, 1, 0, 0 }, c.script);
        ASSERT_NE (block, nullptr);

        // The second pass fails with the same text and must still give two reports. A successful
        // run is different: it stays silent when its debug text has not changed.
        for (int pass = 0; pass < 2; ++pass)
        {
            const auto reports = xtrigger (*block, var (pass == 0));
            ASSERT_EQ (reports.size(), 2u);
            EXPECT_EQ (reports[0], (XLuaReport { xerrorTarget (*block), "1" }));
            EXPECT_EQ (reports[1].target, xdebugTarget (*block));
            EXPECT_TRUE (c.prefix ? reports[1].value.startsWith (c.text) : reports[1].value == c.text) << reports[1].value;
            EXPECT_TRUE (block->XisProcessPending()) << "a failing pass ends without the base step";
        }

        EXPECT_FALSE (driver.XisValid (block->XgetOutputBuffer (0)));
        // The same driver starts the next case's block, so it is stopped first. The earlier blocks
        // stay alive in the vector until TearDown.
        driver.Xstop();
    }
}

TEST_F (XCTLULUATest, ATableAndANumberIsAcceptedWithTheNumberAsDebugText)
{
    // Lua converts numbers to strings, so 5 passes where a table or a missing second result gives
    // "Debug string not found!".
    auto* block = xstart ({ 1, 0, 0, 0, 0, 0 }, "return {}, 5");
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (xtrigger (*block), (std::vector<XLuaReport> { { xdebugTarget (*block), "5" } }));
    // The same text again is not reported again.
    EXPECT_TRUE (xtrigger (*block, var (false)).empty());
}

TEST_F (XCTLULUATest, TheFlagIsReportedAtEveryFailingPassAndClearedOnceAfterARepair)
{
    auto* block = xstart ({ 1, 0, 0, 1, 0, 0 }, "return {");
    ASSERT_NE (block, nullptr);

    for (int pass = 0; pass < 3; ++pass)
    {
        const auto reports = xtrigger (*block, var (pass % 2 == 0));
        ASSERT_EQ (reports.size(), 2u);
        EXPECT_EQ (reports[0], (XLuaReport { xerrorTarget (*block), "1" }));
        EXPECT_TRUE (block->XhasScriptError());
    }

    // A new script from the network, with escaped line breaks; only parameter 0 of channel 255
    // counts, and it runs at the next updated input, not at the pass the write asks for.
    driver.XrunPass();
    driver.XtakeReports();
    // The writes to the two report parameters are accepted by the driver but must not disturb the
    // block: no pass is asked for.
    EXPECT_TRUE (driver.XwriteFromNetwork (xtarget (*block, 9, 1), "0"));
    EXPECT_TRUE (driver.XwriteFromNetwork (xtarget (*block, 9, 2), "text"));
    EXPECT_FALSE (block->XisProcessPending());
    String ignored ("return {}, 'wrong channel'");
    block->XupdateModuleParamFromNetwork (0, 0, 0, ignored);
    EXPECT_FALSE (block->XisProcessPending());

    EXPECT_TRUE (driver.XwriteFromNetwork (xscriptTarget (*block), "local t = ...\\rreturn { ['1_Logic'] = t['1_Logic'] }, 'fixed'"));
    EXPECT_TRUE (block->XisProcessPending());
    EXPECT_EQ (block->XgetScript(), "local t = ...\rreturn { ['1_Logic'] = t['1_Logic'] }, 'fixed'");
    // The write made a pass pending but updated no input, so this pass clears the flag and leaves
    // the new script unrun; the error flag is not yet taken back.
    driver.XrunPass();
    EXPECT_TRUE (driver.XtakeReports().empty());
    EXPECT_FALSE (block->XisProcessPending());

    // The cleared flag comes before the text, in the same order as at a failure.
    const std::vector<XLuaReport> repaired { { xerrorTarget (*block), "0" }, { xdebugTarget (*block), "fixed" } };
    EXPECT_EQ (xtrigger (*block, var (true)), repaired);
    EXPECT_TRUE ((bool) driver.XgetValue (block->XgetOutputBuffer (0)));
    EXPECT_TRUE (xtrigger (*block, var (false)).empty()) << "the flag is cleared once";
    EXPECT_FALSE (block->XhasScriptError());
}

TEST_F (XCTLULUATest, OutputsChangeOnlyForAValueOfTheirKindThatDiffers)
{
    // Logic false equals the start value; NaN differs from everything; a number is no bytes.
    auto* block = xstart ({ 1, 0, 0, 1, 1, 1 },
                          "return { ['1_Logic'] = false, ['2_Numeric'] = 0/0, ['3_Binary'] = 42 }, 'same'");
    ASSERT_NE (block, nullptr);

    for (int pass = 0; pass < 2; ++pass)
    {
        // Another value in the NaN output's buffer: the next run writes NaN over it.
        if (pass > 0)
            driver.XsetValue (block->XgetOutputBuffer (1), var (1.0));

        // The single report of the first pass is the debug text. No flag comes with it, so a value
        // of the wrong kind, such as 42 for the byte stream, is skipped without failing the run.
        const auto reports = xtrigger (*block, var (pass == 0));
        EXPECT_EQ (reports.size(), pass == 0 ? 1u : 0u) << "the same debug text is reported once";
        EXPECT_FALSE (driver.XisValid (block->XgetOutputBuffer (0)));
        EXPECT_TRUE (driver.XisValid (block->XgetOutputBuffer (1))) << "NaN is written at every run";
        // NaN is unequal even to itself, so an equality check would fail here; the same property
        // makes the block see a difference at each run.
        EXPECT_TRUE (std::isnan ((double) driver.XgetValue (block->XgetOutputBuffer (1))));
        EXPECT_FALSE (driver.XisValid (block->XgetOutputBuffer (2)));
    }
}

TEST_F (XCTLULUATest, ABlockWithoutInputsNeverRunsItsScript)
{
    auto* block = xstart ({ 0, 0, 0, 1, 0, 0 }, "return { ['1_Logic'] = true }, 'ran'");
    ASSERT_NE (block, nullptr);
    // The first pass uses up the pending flag from the start, and the other two show that later
    // passes don't run the script either.
    driver.XrunPasses (3);
    EXPECT_TRUE (driver.XtakeReports().empty());
    EXPECT_FALSE (driver.XisValid (block->XgetOutputBuffer (0)));
}

//==============================================================================
// The script comes from files and the network: it gets the sandbox's libraries only.
TEST_F (XCTLULUATest, TheScriptHasNoWayToTheSystem)
{
    // The first part of the expected text is type (os) and type (os.time), "table" and "function".
    // The seven "nil" after the comma stand for the seven names checked in order from os.execute
    // to loadfile.
    auto* block = xstart ({ 1, 0, 0, 0, 0, 0 },
                          "return {}, type (os) .. type (os.time) .. ',' .. type (os.execute) .. type (os.remove) .. type (io) "
                          ".. type (require) .. type (package) .. type (dofile) .. type (loadfile)");
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (xtrigger (*block), (std::vector<XLuaReport> { { xdebugTarget (*block), "tablefunction,nilnilnilnilnilnilnil" } }));

    // All of these compile, so they have to fail when called and give the call error rather than
    // the load error. With os.execute being nil, for example, calling it raises.
    const char* const attempts[] = { "os.execute ('true') return {}, ''", "io.open ('/tmp/x', 'w') return {}, ''",
                                     "require ('io') return {}, ''",
                                     "load (string.dump (function () end)) () return {}, ''" };

    for (const char* attempt : attempts)
    {
        SCOPED_TRACE (attempt);
        driver.Xstop();
        auto* attempting = xstart ({ 1, 0, 0, 0, 0, 0 }, attempt);
        ASSERT_NE (attempting, nullptr);
        const auto reports = xtrigger (*attempting);
        ASSERT_EQ (reports.size(), 2u);
        EXPECT_EQ (reports[0].value, "1");
        EXPECT_TRUE (reports[1].value.startsWith (XCTLULUA___CComponent::C_callErrorText)) << reports[1].value;
    }
}

TEST_F (XCTLULUATest, AScriptPastItsBoundsFailsThePassWithTheBoundsTextAndTheNextRunWorks)
{
    struct Case
    {
        const char* script;
        const char* boundText;
    };

    // The first two loop in Lua code, one of them inside pcall, which must not swallow the bound.
    // The later ones spend their time within a single library call, so a bound checked just
    // between Lua instructions would miss them. The table case stores strings of over 100000 bytes
    // and meets the 8388608 after about 84 of them; gsub puts 65536 empty captures in place of
    // each empty match, which costs time but little memory.
    const Case cases[] = {
        { "while true do end", "ran longer than its bound of 500 ms" },
        { "while true do pcall (function () while true do end end) end", "ran longer than its bound of 500 ms" },
        { "local t = {} for i = 1, 1e9 do t[i] = string.rep ('x', 1e5) .. i end", "reached its memory bound of 8388608 bytes" },
        { "local s = string.rep ('a', 60) return {}, tostring (string.find (s, '.-.-.-.-.-.-.-.-.-.-.-.-b'))",
          "ran longer than its bound of 500 ms" },
        { "table.move ({}, 1, 1 << 28, 2) return {}, 'moved'", "ran longer than its bound of 500 ms" },
        { "table.insert (setmetatable ({}, { __len = function () return 1 << 28 end }), 1, 'x') return {}, 'inserted'",
          "ran longer than its bound of 500 ms" },
        { "string.gsub (string.rep ('a', 1 << 16), '', string.rep ('%0', 1 << 16)) return {}, 'replaced'",
          "ran longer than its bound of 500 ms" },
        { "table.sort (setmetatable ({}, { __len = function () return 1 << 28 end }), rawequal) return {}, 'sorted'",
          "ran longer than its bound of 500 ms" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.script);
        auto* block = xstart ({ 1, 0, 0, 0, 0, 0 }, c.script);
        ASSERT_NE (block, nullptr);
        const auto reports = xtrigger (*block);
        ASSERT_EQ (reports.size(), 2u);
        EXPECT_EQ (reports[0].value, "1");
        EXPECT_TRUE (reports[1].value.startsWith (XCTLULUA___CComponent::C_callErrorText)) << reports[1].value;
        EXPECT_TRUE (reports[1].value.contains (c.boundText)) << reports[1].value;

        // The state goes on serving: a working script, and the failed one again.
        String working ("return {}, 'alive'");
        // The script is replaced in the running block, without a restart of driver or state, so
        // the next run shows that both survived the aborted one.
        block->XupdateModuleParamFromNetwork (255, 0, 0, working);
        EXPECT_EQ (xtrigger (*block, var (false)),
                   (std::vector<XLuaReport> { { xerrorTarget (*block), "0" }, { xdebugTarget (*block), "alive" } }));
        driver.Xstop();
    }
}

// The returned table is read raw: its metatable is never consulted, so an __index that raises
// (or never returns) cannot raise outside protection. Inside the script it fails the pass.
TEST_F (XCTLULUATest, ARaisingIndexFailsOnlyTheScriptThatRunsIt)
{
    // The table lacks '2_Numeric' and '3_Binary', so a normal lookup for those outputs would call
    // the raising __index. A raw read finds nothing there, leaves the two outputs alone and still
    // takes '1_Logic'.
    auto* block = xstart ({ 1, 0, 0, 1, 1, 1 },
                          "local raising = { __index = function (t, k) error ('no ' .. k) end } "
                          "return setmetatable ({ ['1_Logic'] = true }, raising), 'raw'");
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (xtrigger (*block), (std::vector<XLuaReport> { { xdebugTarget (*block), "raw" } }));
    EXPECT_TRUE ((bool) driver.XgetValue (block->XgetOutputBuffer (0)));
    EXPECT_FALSE (driver.XisValid (block->XgetOutputBuffer (1)));

    // The same with an __index that never returns: a normal lookup of the missing '1_Logic' would
    // hang or run into the time bound instead of reporting "endless".
    String endless ("return setmetatable ({}, { __index = function () while true do end end }), 'endless'");
    block->XupdateModuleParamFromNetwork (255, 0, 0, endless);
    EXPECT_EQ (xtrigger (*block, var (false)), (std::vector<XLuaReport> { { xdebugTarget (*block), "endless" } }));

    // Here the script itself does the lookup, while it runs under protection, so the error becomes
    // an ordinary call failure. Lua puts the position in front of the message, which is why the
    // end is compared.
    String reading ("local t = setmetatable ({}, { __index = function (t, k) error ('no ' .. k) end }) return {}, t.key");
    block->XupdateModuleParamFromNetwork (255, 0, 0, reading);
    const auto reports = xtrigger (*block, var (true));
    ASSERT_EQ (reports.size(), 2u);
    EXPECT_EQ (reports[0].value, "1");
    EXPECT_TRUE (reports[1].value.startsWith (XCTLULUA___CComponent::C_callErrorText));
    EXPECT_TRUE (reports[1].value.endsWith ("no key")) << reports[1].value;
}

TEST_F (XCTLULUATest, LuaTextsAreReadAsUTF8WithReplacementUpToAZeroByte)
{
    // The doubled backslashes leave the escapes to Lua, which makes the bytes 255 and 192 from
    // them. Neither can occur in UTF-8, so each becomes one replacement character, and the zero
    // byte cuts off "hidden".
    auto* block = xstart ({ 1, 0, 0, 0, 0, 0 }, "return {}, 'a\\255\\192b\\0hidden'");
    ASSERT_NE (block, nullptr);
    const auto reports = xtrigger (*block);
    ASSERT_EQ (reports.size(), 1u);
    // The literal is split before b because a hex escape takes in all hex digits that follow;
    // unsplit, the b would become part of the last byte.
    EXPECT_EQ (reports[0].value, String::fromUTF8 ("a\xef\xbf\xbd\xef\xbf\xbd" "b"));

    // Byte 200 opens a two-byte sequence, but a space follows. Only the bad byte is replaced and
    // the space stays, so error texts are read in the same way as debug texts.
    String raising ("error ('bad \\200 byte')");
    block->XupdateModuleParamFromNetwork (255, 0, 0, raising);
    const auto failing = xtrigger (*block, var (false));
    ASSERT_EQ (failing.size(), 2u);
    EXPECT_TRUE (failing[1].value.endsWith (String::fromUTF8 ("bad \xef\xbf\xbd byte"))) << failing[1].value;
}

//==============================================================================
TEST_F (XCTLULUATest, TheSharedStateIsMadeOnDemandAndKeepsGlobalsTillItIsClosed)
{
    // No XinitializeLua before the first pass.
    auto* block = xstart ({ 1, 0, 0, 0, 0, 0 }, "counter = (counter or 0) + 1 return {}, tostring (counter)");
    ASSERT_NE (block, nullptr);
    // The call to at throws when there is no report, so a silent pass fails the test instead of
    // reading past the end.
    EXPECT_EQ (xtrigger (*block).at (0).value, "1");

    // Another block sees the global; a repeated XinitializeLua keeps the state.
    auto* other = xstart ({ 1, 0, 0, 0, 0, 0 }, "counter = (counter or 0) + 1 return {}, 'other ' .. counter", secondDriver);
    ASSERT_NE (other, nullptr);
    XCTLULUA___CComponent::XinitializeLua();
    // The first block left the counter at 1, so 2 proves both that the state is shared and that
    // the repeated XinitializeLua did not replace it.
    EXPECT_EQ (xtrigger (*other, secondDriver).at (0).value, "other 2");

    // A closed state forgets them; the next pass makes a fresh one.
    XCTLULUA___CComponent::XcleanupLua();
    // The block was not restarted after the state was closed, so the pass also has to bring its
    // script into the new state. The counter starts over at 1.
    EXPECT_EQ (xtrigger (*other, secondDriver, var (false)).at (0).value, "other 1");
}

TEST_F (XCTLULUATest, PassesOfBlocksOnTwoThreadsTakeTurnsInTheSharedState)
{
    // Each run reads the shared counter, works a little and writes it back: only runs that take
    // turns count every run.
    const char* script = "local seen = total or 0 local s = '' for i = 1, 200 do s = s .. i end total = seen + 1 "
                         "return { ['1_Logic'] = true }, 'ok'";
    // Both blocks are made here, before the second thread starts, because xmake changes the
    // fixture's vector without a lock. In the loops each thread then touches its own block and
    // driver, and the Lua state is what they share.
    auto* first = xstart ({ 1, 0, 0, 1, 0, 0 }, script, driver);
    auto* second = xstart ({ 1, 0, 0, 1, 0, 0 }, script, secondDriver);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    constexpr int C_runs = 200;
    // Both threads may count a failure at the same moment, hence the atomic. The check itself
    // waits until the second thread has been joined.
    std::atomic<int> failures { 0 };
    const auto run = [&] (XLuaTestBlock& block, korveltest::XCTLPassDriver& runner)
    {
        for (int i = 0; i < C_runs; ++i)
        {
            runner.XsetValue (block.XgetInputBuffer (0), var (i % 2 == 0));
            runner.XrunPass();

            if (block.XhasScriptError())
                ++failures;
        }
    };

    std::thread other ([&] { run (*second, secondDriver); });
    run (*first, driver);
    other.join();
    EXPECT_EQ (failures.load(), 0);

    driver.Xstop();
    auto* reader = xstart ({ 1, 0, 0, 0, 0, 0 }, "return {}, tostring (total)");
    ASSERT_NE (reader, nullptr);
    // Two runs that overlapped could both read, say, 10 and both write 11, and the total would
    // fall short. Exactly 2 * 200 = 400 means that no run was lost.
    EXPECT_EQ (xtrigger (*reader).back().value, String (2 * C_runs));
}

//==============================================================================
// In a compiled schematic: pin counts set through the block's property rows, buffers from the
// compile, the value coming from the block before it and going to the block after it.
namespace
{
    class XCTLULUASchematicTest : public XCTLCatalogue::XCatalogueFixture
    {
    protected:
        void SetUp() override
        {
            XCatalogueFixture::SetUp();
            // The stand-ins of the catalogue's tests, but the real Lua block.
            auto standIns = XCTLCatalogue::xstandInIDs();
            // An ID in this list is built by the catalogue's maker, so the Lua block's is removed
            // before the list is registered; remove alone just moves elements, and erase shortens
            // the list.
            standIns.erase (std::remove (standIns.begin(), standIns.end(), C_luaBlockID), standIns.end());
            XBaseObject::XsetTestObjectMaker (&XCTLCatalogue::xmakeBlock, standIns);
            XCTLULUA___CComponent::XcleanupLua();
            // createTempFile just picks an unused name, so the directory has to be created as a
            // separate step. The compile is given this folder, and TearDown deletes it with its
            // contents.
            folder = File::createTempFile ("ctllua");
            ASSERT_TRUE (folder.createDirectory());
            schematic = xnewSchematic();
            ASSERT_NE (schematic, nullptr);
        }

        void TearDown() override
        {
            // The driver runs blocks that belong to the schematic, so it stops before the
            // schematic is released.
            driver.Xstop();
            schematic.reset();
            folder.deleteRecursively();
            XCTLULUA___CComponent::XcleanupLua();
            XCatalogueFixture::TearDown();
        }

        File folder;
        std::unique_ptr<XControlSchematicContainer> schematic;
        korveltest::XCTLPassDriver driver;
    };
}

TEST_F (XCTLULUASchematicTest, ACompiledChainRunsTheScriptBetweenItsNeighbours)
{
    using namespace XCTLCatalogue;
    auto* server = xadd (*schematic, C_udpServer, "server");
    // Created directly rather than through xadd, so that its pins and script are in place before
    // it joins the schematic and is wired.
    auto* lua = dynamic_cast<XCTLULUA___CComponent*> (XBaseObject::XcreateObject (C_luaBlockID, schematic.get(), nullptr));
    ASSERT_NE (lua, nullptr);

    // Rows 197 and 198 hold the byte-stream input and output counts plus one.
    var two (2);
    // The value 2 stands for one pin, so the block ends up with one byte-stream input and one
    // output, the pins that index 0 refers to in the wiring.
    EXPECT_TRUE (lua->XupdatePropertyAttributes ((KorvelPropertyID) 197, two));
    EXPECT_TRUE (lua->XupdatePropertyAttributes ((KorvelPropertyID) 198, two));
    var body ("local t = ... return { ['1_Binary'] = string.upper (t['1_Binary']) }, #t['1_Binary']");
    EXPECT_TRUE (lua->XsetCurrentValue (XCTLModuleComponent::C_settingModuleType, XCompilableComponent::C_moduleChannel, 0,
                                        XCTLULUA___CComponent::C_scriptBodyParameter, body));
    schematic->XaddChild (lua);
    auto* client = xadd (*schematic, C_udpClient, "client");
    ASSERT_TRUE (server != nullptr && client != nullptr);
    ASSERT_TRUE (xwire (server, 0, lua, 0) && xwire (lua, 0, client, 0));

    String message;
    KorvelResultStatus status = KorvelResultStatusOK;
    ASSERT_TRUE (XCTLCatalogue::xcompileLogic (*schematic, folder, status, message)) << message;
    EXPECT_EQ (lua->XgetCompiledDynamicID(), 1);
    // The rest of the test uses 2 and 3 as literal buffer numbers. These checks tie them to what
    // the compile assigned: 2 carries the server's output into the script, 3 the script's output
    // to the client.
    EXPECT_EQ (lua->XgetInputIOBuffer (0), 2);
    EXPECT_EQ (lua->XgetOutputIOBuffer (0), 3);

    ASSERT_TRUE (driver.Xstart (*schematic));
    EXPECT_EQ (driver.XgetRunningBlocks().size(), 3);
    // Writing to buffer 2 takes the place of data arriving at the server. The explicit length of 4
    // keeps the zero byte and the c behind it.
    driver.XsetValue (2, var (MemoryBlock ("ab\0c", 4)));
    driver.XrunPass();

    ASSERT_NE (driver.XgetValue (3).getBinaryData(), nullptr);
    EXPECT_EQ (*driver.XgetValue (3).getBinaryData(), MemoryBlock ("AB\0C", 4));
    const String debugTarget = lua->XgenerateTargetString (9, 255, 0, XCTLULUA___CComponent::C_debugLogParameter);
    // The script returns the length of its input as a number, and the text "4" shows that the zero
    // byte was counted on the way into Lua.
    EXPECT_EQ (driver.XgetLastReport (debugTarget), "4");
    EXPECT_EQ (client->processed, 1) << "the client after the block saw its output";
}
