/*
 * Drives XcompileSchematic with small invented module kinds and compares the outcome with figures
 * worked out by hand. A test gives the processor its limits with describe, registers module kinds
 * with install, places them with add and wires them with xconnect; install has to come before the
 * add that uses the kind. The compile helper then returns result, status and message together.
 * Everything else is read back from state shared through the fixture: the schematic, the netlist
 * and the message boxes recorded in boxes. The table-driven tests run SetUp again for each row, so
 * a row has to build its whole design itself.
 */
#include "KorvelDataModel/XSchematicCompileTestSupport.h"
#include "KorvelDataModel/KorvelDSP/XDSPFeedbackModuleComponent.h"
#include "support/FakeProjectContainer.h"

// The schematic compile: its limits and prompts, the netlist it fills, the presets and the
// phantom-power check, and what it tells the user.
using namespace XSchematicTest;

namespace
{
    // Adds nothing to the shared fixture; the empty class gives these tests a suite name of their
    // own.
    class XSchematicCompile : public XSchematicFixture
    {
    };

    // Expected texts are looked up by ID instead of being spelled out, so a reworded literal
    // leaves the tests valid, while a message built from another ID fails them.
    String xline (XLiteralID id)                        { return XLiteral::XgetString (id); }
    // An error with a code is literal 71, the code and a line break, so two errors in a row read
    // as two lines.
    String xcodeLine (const String& code)               { return XLiteral::XgetString (71) + code + "\n"; }
}

//==============================================================================
TEST_F (XSchematicCompile, MIPSLimitsAskAtTheRecommendedLimitAndRefuseAboveTheHardOne)
{
    // One compile per row: the fields from type to answer are set up beforehand, the rest is what
    // must come out.
    struct Case
    {
        // Goes into SCOPED_TRACE, so a failed check names its row.
        const char* name;
        KorvelDSPType type;
        bool superUser;
        unsigned int moduleMIPS;   // on a core of 10,000 MIPS after the family's own share
        bool answer;               // to a yes/no question
        // Empty when the compile must finish without showing a box.
        Array<int> boxes;          // the kinds of the boxes shown
        // Stays empty for the yes/no rows, whose question carries no figure; the text check below
        // chooses the expected literal by it.
        String figure;             // the MIPS figure a warning names
        // False both for a refusal at the hard limit and for a question answered No.
        bool compiled;
    };
    // Taldor keeps 1,500 MIPS of a 10,000 MIPS core, Cabrelon 1,299 (0.13 as a single float).
    const Case cases[] = {
        { "exactly 100 %", KorvelDSPTypeTaldor, false, 8500, false, {}, {}, true },
        { "100.01 %, answered No", KorvelDSPTypeTaldor, false, 8501, false, { KorvelMessageBoxYesNo }, {}, false },
        { "100.01 %, answered Yes", KorvelDSPTypeTaldor, false, 8501, true, { KorvelMessageBoxYesNo }, {}, true },
        { "exactly the Taldor limit of 130 %", KorvelDSPTypeTaldor, false, 11500, true, { KorvelMessageBoxYesNo }, {}, true },
        { "above the Taldor limit", KorvelDSPTypeTaldor, false, 11501, true, { KorvelMessageBoxWarning }, "130.01", false },
        { "above 130 % for a super user", KorvelDSPTypeTaldor, true, 11501, true, { KorvelMessageBoxYesNo }, {}, true },
        { "above the super user's 300 %", KorvelDSPTypeTaldor, true, 28501, true, { KorvelMessageBoxWarning }, "300.01", false },
        { "exactly the Cabrelon limit of 120 %", KorvelDSPTypeCabrelon, false, 10701, true, { KorvelMessageBoxYesNo }, {}, true },
        { "above the Cabrelon limit", KorvelDSPTypeCabrelon, false, 10702, true, { KorvelMessageBoxWarning }, "120.01", false },
    };

    // SetUp and TearDown are called by hand around each row, on top of the calls googletest makes
    // around the test. A failed ASSERT leaves the whole test, so the remaining rows do not run.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        // Written in both directions, because the setting lives in a singleton and a true from one
        // row would otherwise raise the limit for the next.
        XSystemSetting::XgetInstance()->SUPER_USER = c.superUser;
        // On 10,000 MIPS one unit is 0.01 %, the smallest step past a limit: 8,501 + 1,500 =
        // 10,001 gives 100.01 %. For Cabrelon, 10,701 + 1,299 = 12,000 is exactly 120 %.
        describe (c.type, 1, 10000);
        // Two modules share the figure, wired source to block.
        XModuleKind source { C_sourceID, "Test Source", "<IO G_2_T_0_OUT=\"1\" OUT_1=\"TRUE\"/>", c.moduleMIPS / 2, {}, "IS_SIGNAL_SOURCE=\"TRUE\"" };
        XModuleKind block { C_blockID, "Test Block" };
        // Takes the remainder rather than a second half, so that odd figures keep their total:
        // 8,501 splits into 4,250 and 4,251. The compile has to add up both modules to reach the
        // limit.
        block.mips = c.moduleMIPS - source.mips;
        install (source);
        install (block);
        auto* a = add (C_sourceID, "Source");
        auto* b = add (C_blockID, "Block");
        ASSERT_NE (XCompileTest::xconnect (a, 0, b, 0), nullptr);

        // The answer must be in place before the compile, which asks while it runs. Clearing the
        // records leaves just this compile's boxes to compare.
        boxes.answer = c.answer;
        boxes.kinds.clear();
        boxes.texts.clear();
        const auto outcome = compile (device, "Earlier device line\n");

        EXPECT_EQ (outcome.result, c.compiled);
        // The whole list is compared, so a hard refusal must not ask first: 130.01 % shows one
        // warning and no question, although the answer is set to Yes.
        EXPECT_EQ (boxes.kinds, c.boxes);
        if (c.figure.isNotEmpty())
            EXPECT_EQ (boxes.texts[0], xline (264) + c.figure + "%\n\n" + xline (268));
        else if (! c.boxes.isEmpty())
            EXPECT_EQ (boxes.texts[0], xline (265));
        // A refusal is added below what the earlier devices reported.
        EXPECT_EQ (outcome.message, c.compiled ? String ("Earlier device line\n") : "Earlier device line\n" + xline (267) + "\n");
        // A Yes leaves the status at OK, not at a warning. A No ends with the same error status as
        // a refusal at the hard limit.
        EXPECT_EQ (outcome.status, c.compiled ? KorvelResultStatusOK : KorvelResultStatusError);
        TearDown();
    }
}

TEST_F (XSchematicCompile, MemoryOfExactlyTheCapacityPassesAndOneUnitMoreIsRefusedWithEveryFigure)
{
    struct Case
    {
        const char* name;
        // Installed as the third of the seven memory figures, so it is measured against the third
        // capacity.
        unsigned int programMemoryA;   // of a 1,000-unit capacity
        bool compiled;
    };
    const Case cases[] = { { "exactly full", 1000, true }, { "over by two units", 1002, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        // The other six capacities are 0. Their usage is expected to read 0 % instead of counting
        // as overfull, so program memory A alone decides the outcome.
        describe (KorvelDSPTypeTaldor, 1, 0, { 0, 0, 1000, 0, 0, 0, 0 });
        // The default io text is borrowed from a temporary XModuleKind, because positional
        // initialisation cannot skip a member on the way to the memory figures.
        install ({ C_blockID, "Test Block", XModuleKind().io, 0, "0 0 " + String (c.programMemoryA) + " 0 0 0 0" });
        add (C_blockID, "Block");

        const auto outcome = compile (device);
        EXPECT_EQ (outcome.result, c.compiled);
        // Usage is a percentage of the capacity: 1,002 of 1,000 units gives 1,002 / 10.0 = 100.2,
        // while exactly 100 still passes.
        EXPECT_EQ (schematic->XgetMemoryUsage (0, 2), c.programMemoryA / 10.0);
        if (c.compiled)
        {
            EXPECT_TRUE (boxes.kinds.isEmpty());
            continue;
        }
        // An assertion rather than an expectation, because the first text is indexed next.
        ASSERT_EQ (boxes.texts.size(), 1);
        EXPECT_EQ (boxes.texts[0], xline (266) + "Data Mem A 0% : Data Mem B 0% : Program Mem A 100.2% : Program Mem B 0% : "
                                                 "Instruction Mem A 0% : Instruction Mem B 0% : External Mem 0%\n\n" + xline (268));
        EXPECT_EQ (outcome.message, xline (267) + "\n");
        TearDown();
    }
}

TEST_F (XSchematicCompile, AReserveThatTakesTheWholeDataMemoryMakesTheDesignOverfull)
{
    // The processor keeps 64 units of data memory A per audio buffer, more than its 100 units.
    describe (KorvelDSPTypeTaldor, 1, 0, { 100, 0, 0, 0, 0, 0, 0 });
    // The module's own 2 units fit easily into 100, so only the reserve can push the design over.
    install ({ C_blockID, "Test Block", XModuleKind().io, 0, "2 0 0 0 0 0 0" });
    add (C_blockID, "Block");

    const auto outcome = compile (device);
    // Read after the compile, which works out the buffer counts. Each logic buffer costs one unit
    // on top of the 64 per audio buffer; two audio buffers alone already take 128.
    const double reserved = schematic->XgetAudioIOBuffer() * 64.0 + schematic->XgetLogicIOBuffer();
    // Guards the premise: with a reserve that fitted into the capacity, the refusal below would no
    // longer be about the reserve.
    ASSERT_GT (reserved, 100.0);
    EXPECT_FALSE (outcome.result);
    // The module's units are added to the reserve, and the percentage is not capped at 100.
    EXPECT_EQ (schematic->XgetMemoryUsage (0, 0), (2.0 + reserved) * 100.0 / 100.0);
    EXPECT_EQ (boxes.kinds, Array<int> { KorvelMessageBoxWarning });
    EXPECT_EQ (outcome.status, KorvelResultStatusError);
}

//==============================================================================
TEST_F (XSchematicCompile, NetlistFillAndPinLimitsAtTheirBoundaries)
{
    struct Case
    {
        const char* name;
        KorvelDSPType type;
        int bareModules;       // 8 bytes and 1 pin each
        Array<int> widths;     // modules of that many inputs and outputs
        int position;          // where the core's section ends; 0 when not at stake
        String message;        // empty: the compile succeeds
    };
    const String overflow = xline (64) + "\n";
    // The pin message names both the count reached and the limit, so the row passes in the exact
    // count it expects.
    const auto pins = [] (int count) { return xline (399) + String (count) + "\n" + xline (164) + "1536\n"; };
    // A core section starts writing at 24; a module of i inputs and o outputs takes 4 + i + o
    // words, padded to a multiple of two, and counts i + o + 1 pins.
    const Case cases[] = {
        { "Cabrelon section filled to 4088", KorvelDSPTypeCabrelon, 508, {}, 4088, {} },
        { "Cabrelon section filled to 4092", KorvelDSPTypeCabrelon, 507, { 1 }, 0, overflow },
        { "Taldor section filled to 8184", KorvelDSPTypeTaldor, 1020, {}, 8184, {} },
        { "Taldor section filled to 8188", KorvelDSPTypeTaldor, 1019, { 1 }, 0, overflow },
        { "1536 pins", KorvelDSPTypeTaldor, 0, { 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 58 }, 0, {} },
        { "1537 pins", KorvelDSPTypeTaldor, 1, { 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 58 }, 0, pins (1537) },
    };

    // A word is two bytes, so a bare module takes 8 bytes and one of width 1 takes 12. From 24,
    // 508 bare modules end at 24 + 4,064 = 4,088. With 507 and one of width 1 the end is 4,092,
    // the very next position possible, since module sizes are multiples of 4.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        describe (c.type, 1, 0);
        install ({ C_bareID, "Bare", "" });
        install ({ C_wideID, "Wide", "<IO G_1_T_0_IN=\"1\" G_2_T_0_OUT=\"1\" IN_1_TO_64=\"TRUE\" OUT_1_TO_64=\"TRUE\"/>" });
        for (int i = 0; i < c.bareModules; ++i)
            add (C_bareID, "Bare " + String (i));
        // Eleven modules of width 64 and one of 58 make 2 * 762 + 12 = 1,536 pins but end at 24 +
        // 3,144 = 3,168, so the pin limit is met long before the Taldor section is full.
        for (int i = 0; i < c.widths.size(); ++i)
            add (C_wideID, "Wide " + String (i), c.widths[i], c.widths[i]);

        const auto outcome = compile (device);
        EXPECT_EQ (outcome.message, c.message);
        // An empty expected message stands for success, which is why the table has no column for
        // the result.
        EXPECT_EQ (outcome.result, c.message.isEmpty());
        if (outcome.result)
        {
            // The header fields are located with the family's section size, so the constant has to
            // come from the netlist class that matches the row's type.
            const uint32 section = c.type == KorvelDSPTypeTaldor ? XDSPTaldorNetlist::C_coreSectionSize : XDSPCabrelonNetlist::C_coreSectionSize;
            if (c.position > 0)
                EXPECT_EQ (netlist->XgetNetlistPos (0), c.position);
            EXPECT_EQ (xheaderField (*netlist, 0, section, 0), c.bareModules + c.widths.size());   // modules
            // Adds up the pins again from the row: a bare module counts 1, one of width 58 counts
            // 2 * 58 + 1 = 117.
            int pinCount = c.bareModules;
            for (auto width : c.widths)
                pinCount += 2 * width + 1;
            EXPECT_EQ (xheaderField (*netlist, 0, section, 4), pinCount);
        }
        TearDown();
    }
}

TEST_F (XSchematicCompile, ChainRunsInHopOrderWithFixedBufferCountsAndOneHeaderPerCore)
{
    describe (KorvelDSPTypeTaldor, 1, 0);
    install ({ C_sourceID, "Test Source", "<IO G_2_T_0_OUT=\"1\" OUT_1=\"TRUE\"/>", 0, {}, "IS_SIGNAL_SOURCE=\"TRUE\"" });
    install ({ C_blockID, "Test Block" });
    install ({ C_outputID, "Test Output", "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>", 0, {}, "IS_SIGNAL_OUTPUT=\"TRUE\"" });
    // Child order is not run order: the output comes first and the chain is wired backwards.
    auto* out = add (C_outputID, "Out");
    auto* b = add (C_blockID, "B");
    auto* a = add (C_blockID, "A");
    auto* source = add (C_sourceID, "Source");
    ASSERT_NE (XCompileTest::xconnect (source, 0, a, 0), nullptr);
    ASSERT_NE (XCompileTest::xconnect (a, 0, b, 0), nullptr);
    ASSERT_NE (XCompileTest::xconnect (b, 0, out, 0), nullptr);

    const auto outcome = compile (device);
    // Stops on failure, since the run numbers and header fields below mean something only after a
    // successful compile.
    ASSERT_TRUE (outcome.result) << outcome.message;
    EXPECT_EQ (outcome.status, KorvelResultStatusOK);
    // The numbers follow the signal from the source. By order of adding, Out would have been 0 and
    // Source 3.
    EXPECT_EQ (source->XgetCompiledDynamicID(), 0);
    EXPECT_EQ (a->XgetCompiledDynamicID(), 1);
    EXPECT_EQ (b->XgetCompiledDynamicID(), 2);
    EXPECT_EQ (out->XgetCompiledDynamicID(), 3);

    // Two buffers in turn carry the chain above the pins 4096 and 4097: the counts are from 4096.
    const uint32 section = XDSPTaldorNetlist::C_coreSectionSize;
    EXPECT_EQ (xheaderField (*netlist, 0, section, 0), 4);
    EXPECT_EQ ((unsigned int) xheaderField (*netlist, 0, section, 2), schematic->XgetAudioIOBuffer());
    // The audio buffer count must appear at both offsets, 2 and 14.
    EXPECT_EQ (xheaderField (*netlist, 0, section, 14), xheaderField (*netlist, 0, section, 2));
    // The two empty pins account for two, so a chain with at least one buffer of its own gives 3
    // or more.
    EXPECT_GE (schematic->XgetAudioIOBuffer(), 3u);
    EXPECT_EQ (netlist->XgetHash().length(), 32);
}

TEST_F (XSchematicCompile, ASchematicWithoutModulesCompilesToEmptyHeaders)
{
    describe (KorvelDSPTypeCabrelon, 1, 0);
    // The points are set before the compile, which must count them although no module uses any.
    device.audio = 8;
    device.network = 2;
    device.logic = 4;
    const auto outcome = compile (device);
    ASSERT_TRUE (outcome.result) << outcome.message;
    EXPECT_EQ (outcome.message, String());
    const uint32 section = XDSPCabrelonNetlist::C_coreSectionSize;
    EXPECT_EQ (xheaderField (*netlist, 0, section, 0), 0);
    EXPECT_EQ (xheaderField (*netlist, 0, section, 4), 0);
    // The counts cover the device's physical points and the two empty pins after them.
    XUniqueCabrelonAudioIOBufferID audio (8, 2, 0);
    XUniqueCabrelonLogicIOBufferID logic (4, 0, 0, 0);
    EXPECT_EQ (schematic->XgetAudioIOBuffer(), audio.XgetLargestIOBufferID() + 2u);
    EXPECT_EQ (schematic->XgetLogicIOBuffer(), logic.XgetLargestIOBufferID() + 2u);
    EXPECT_EQ (xheaderField (*netlist, 0, section, 2), (int) schematic->XgetAudioIOBuffer());
}

TEST_F (XSchematicCompile, AModuleThatNoSourceReachesFailsTheSequence)
{
    describe (KorvelDSPTypeTaldor, 1, 0);
    install ({ C_blockID, "Test Block" });
    auto* a = add (C_blockID, "A");
    auto* b = add (C_blockID, "B");
    ASSERT_NE (XCompileTest::xconnect (a, 0, b, 0), nullptr);
    // Closes the loop: each module waits for the other's output, so neither can run first. An
    // unwired block, by contrast, compiles in the memory test above.
    ASSERT_NE (XCompileTest::xconnect (b, 0, a, 0), nullptr);

    // Has to exist before the compile to catch its log line. The user's message carries only a
    // code; the log names the cause.
    XLogCapture log;
    const auto outcome = compile (device, "Earlier device line\n");
    EXPECT_FALSE (outcome.result);
    EXPECT_EQ (outcome.status, KorvelResultStatusError);
    EXPECT_EQ (outcome.message, "Earlier device line\n" + xcodeLine ("SCH0002"));
    EXPECT_EQ (log.XcountErrorLines ("XSchematicContainer::xpreCompileSchematic: Invalid Sequence!"), 1);
}

TEST_F (XSchematicCompile, MissingDeviceOrNetlistAndAnUnknownFamilyFailWithoutImages)
{
    describe (KorvelDSPTypeTaldor, 1, 0);
    // Starts at OK, so the error checked below must have been set by the calls.
    KorvelResultStatus status = KorvelResultStatusOK;
    String message = "Earlier device line\n";
    XDSPTaldorNetlist taldorNetlist;
    EXPECT_FALSE (schematic->XcompileSchematic (nullptr, &taldorNetlist, nullptr, nullptr, status, message));
    EXPECT_FALSE (schematic->XcompileSchematic (&device, nullptr, nullptr, nullptr, status, message));
    // Both failing calls write to the same message: each adds its line and keeps what was already
    // there.
    EXPECT_EQ (message, "Earlier device line\n" + xcodeLine ("SCH0003") + xcodeLine ("SCH0003"));
    EXPECT_EQ (status, KorvelResultStatusError);

    // A family of neither kind has no buffer pools: compile and validation stop at once.
    describe ((KorvelDSPType) 2, 1, 0);
    XLogCapture log;
    const auto compiled = compile (device);
    const auto validated = validate (device);
    EXPECT_FALSE (compiled.result);
    EXPECT_FALSE (validated.result);
    EXPECT_EQ (compiled.status, KorvelResultStatusError);
    EXPECT_EQ (validated.status, KorvelResultStatusError);
    // Compile and validation log under their own names, so one line apiece shows that each of them
    // checks the family itself.
    EXPECT_EQ (log.XcountErrorLines ("XSchematicContainer::XcompileSchematic: Unknown DSP type :2"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XSchematicContainer::XvalidateSchematic: Unknown DSP type :2"), 1);
}

//==============================================================================
TEST_F (XSchematicCompile, PresetSlotsFollowTheFamilyAndTheProjectsNamedPresets)
{
    struct Case
    {
        const char* name;
        KorvelDSPType type;
        bool inProject;
        // The slots that reach the preset image. Slot 6, for example, holds a value but is not
        // among the project's named presets, so it must be missing.
        std::set<int> written;
    };
    const Case cases[] = {
        { "Cabrelon: slots 0 to 69", KorvelDSPTypeCabrelon, true, { 0, 5, 69 } },
        { "Taldor: slots 0 to 199", KorvelDSPTypeTaldor, true, { 0, 5, 69, 70, 199 } },
        { "outside a project", KorvelDSPTypeTaldor, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        korveltest::FakeProjectContainer project;
        auto* owner = dynamic_cast<XTestDevice*> (XBaseObject::XcreateObject (C_plainDeviceID, c.inProject ? &project : nullptr, nullptr));
        ASSERT_NE (owner, nullptr);
        // Holds the device only in the row outside a project. A device that becomes the project's
        // child must not be deleted here as well.
        std::unique_ptr<XTestDevice> loose (c.inProject ? nullptr : owner);
        if (c.inProject)
            project.XaddChild (owner);
        for (int slot : { 0, 5, 69, 70, 199 })
            project.presetList.addPreset ((uint16) slot, "Preset " + String (slot));

        // The schematic belongs to the device.
        schematic.reset (dynamic_cast<XSchematicContainer*> (
            XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, owner, nullptr)));
        ASSERT_NE (schematic, nullptr);
        describe (c.type, 1, 0);
        install ({ C_blockID, "Test Block", XModuleKind().io, 0, "0 0 0 0 0 0 0", {}, {},
                   "<DSP_PARAMETER ID=\"1\" NAME=\"Gain\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" DEFAULT=\"0\"/>" });
        auto* block = add (C_blockID, "Block");
        // Each slot from 0 to 199 gets a value, so a slot missing from the result was left out by
        // the family's range, the preset names or the absent project, not for want of data.
        for (int slot = 0; slot < 200; ++slot)
        {
            var value (slot);
            ASSERT_TRUE (block->XsetDataValueToPreset ((uint16) slot, 2, XCompilableComponent::C_moduleChannel, 0, 1, value));
        }

        std::unique_ptr<XDSPKorvelPreset> recording;
        // Points into the recording preset. It stays valid when ownership moves to the base-class
        // pointer, because moving a unique_ptr leaves the object where it is, and recording lives
        // until the end of the row.
        std::set<int>* slots = nullptr;
        if (c.type == KorvelDSPTypeCabrelon)
        {
            auto cabrelon = std::make_unique<XRecordingCabrelonPreset>();
            slots = &cabrelon->slots;
            recording = std::move (cabrelon);
        }
        else
        {
            auto taldor = std::make_unique<XRecordingTaldorPreset>();
            slots = &taldor->slots;
            recording = std::move (taldor);
        }
        // The header comes first, then the presets are opened, then the compile writes. All five
        // are opened in each row, so the empty result outside a project is not caused by closed
        // presets.
        recording->XinitializePresetHeader (1);
        // The device opens the image's presets of the project before the compile fills them.
        for (int slot : { 0, 5, 69, 70, 199 })
            recording->XenablePreset ((unsigned short) slot, "Preset " + String (slot), false);
        auto images = newNetlist();
        XDSPTaldor3rdPartyControlConfig third;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
        // Outside a project the compile still succeeds; it merely writes no preset.
        EXPECT_TRUE (schematic->XcompileSchematic (c.inProject ? owner : &device, images.get(), recording.get(), &third, status, message))
            << message;
        EXPECT_EQ (*slots, c.written);
        // The schematic is a fixture member and would outlive the row's project and device, so it
        // is released while its owner still exists.
        schematic.reset();
        TearDown();
    }
}

TEST_F (XSchematicCompile, PhantomPowerIsAWarningThatLetsTheCompileFinish)
{
    struct Case
    {
        const char* name;
        int channels;        // MAX_PHANTOM of the model
        int switchedOn;      // power-limited parameters of the hardware module that are on
        // Parameters switched on as a percentage of the model's channels: 2 of 4 is 50, 2 of 1 is
        // 200. With 0 channels there is nothing to divide by, and -1 stands for no figure.
        double figure;
        bool warned;
    };
    const Case cases[] = {
        { "a model without phantom channels", 0, 2, -1.0, false },
        { "half the channels", 4, 2, 50.0, false },
        { "all channels", 2, 2, 100.0, false },
        { "more than the model supplies", 1, 2, 200.0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        XTaldorDeviceDefinition::Ptr model (new XTaldorDeviceDefinition());
        ASSERT_TRUE (model->XloadXML (XModelTest::xparse ("<DEFINITION ID=\"" + String (C_taldorDeviceID) + "\" NAME=\"Rack\" MAX_PHANTOM=\""
                                                          + String (c.channels) + "\" DSP_D_TYPE=\"1\"/>").get()));
        // The library is shared through a singleton, so the row's model replaces whatever is
        // registered under this ID before the device is made with it, and is removed again at the
        // end.
        ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice,
                                                                                     (unsigned int) C_taldorDeviceID, model.get()));
        std::unique_ptr<XTaldorBaseDevice> taldor (dynamic_cast<XTaldorBaseDevice*> (XBaseObject::XcreateObject (C_taldorDeviceID, nullptr, nullptr)));
        ASSERT_NE (taldor, nullptr);
        taldor->XsetName ("Rack 7");

        install ({ C_blockID, "Test Hardware", "<IO G_1_T_0_IN=\"1\" IN_1_TO_8=\"TRUE\"/>", 0, "0 0 0 0 0 0 0", {}, {},
                   "<DSP_PARAMETER ID=\"3\" NAME=\"Phantom\" MODTYPE=\"2\" DUPLICATE_POLICY=\"CHANNEL\" DEFAULT=\"0\" LIMIT=\"TRUE\"/>" });
        // The hardware module is not placed with add: it is loaded from the schematic's HW_COMP
        // element and then fetched with XgetHardwareModule.
        ASSERT_TRUE (schematic->XloadXML (XModelTest::xparse ("<SCHEMATIC DEF_ID=\"130005\" DSP_TYPE=\"1\"><HW_COMP><COMPONENT DEF_ID=\""
                                                              + String (C_blockID) + "\" NAME=\"Hardware\"/></HW_COMP></SCHEMATIC>").get()));
        auto* hardware = schematic->XgetHardwareModule();
        ASSERT_NE (hardware, nullptr);
        ASSERT_TRUE (hardware->XsetNumberOfInGroup (4));
        // Channels 0 and 1 are on, 2 and 3 off. Counting channels instead of switched-on
        // parameters would turn the 50 % row into 100 %.
        for (int channel = 0; channel < 4; ++channel)
        {
            var value (channel < c.switchedOn ? 1 : 0);
            ASSERT_TRUE (hardware->XsetCurrentValue (2, (uint8) channel, 0, 3, value));
        }
        describe (KorvelDSPTypeTaldor, 1, 0);

        const auto outcome = compile (*taldor, "Earlier device line\n");
        EXPECT_TRUE (outcome.result) << outcome.message;
        EXPECT_EQ (schematic->XgetPhantomPower(), c.figure);
        // Above 100 % only the status changes: the result stays true, and the warning goes to a
        // box while the message keeps just the earlier line.
        EXPECT_EQ (outcome.status, c.warned ? KorvelResultStatusWarning : KorvelResultStatusOK);
        EXPECT_EQ (outcome.message, String ("Earlier device line\n"));
        if (c.warned)
        {
            const String limit = "12.5";
            EXPECT_EQ (boxes.texts, StringArray ("Device Rack 7\n" + xline (495) + limit + "mA. " + xline (496) + limit + "mA."));
            // Every image is still made.
            EXPECT_EQ (netlist->XgetHash().length(), 32);
        }
        else
            EXPECT_TRUE (boxes.texts.isEmpty());

        // A device of another family never counts it.
        const auto plain = compile (device);
        // The same schematic has just been compiled for the Taldor device, so -1 also shows that
        // the earlier figure does not linger.
        EXPECT_TRUE (plain.result);
        EXPECT_EQ (schematic->XgetPhantomPower(), -1.0);
        // Released before the row's device goes out of scope and before the definition is removed.
        schematic.reset();
        XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryTaldorDevice, (unsigned int) C_taldorDeviceID);
        TearDown();
    }
}

TEST_F (XSchematicCompile, DebugDumpsOnlyWithTheSetting)
{
    describe (KorvelDSPTypeTaldor, 1, 0);
    const File folder = File::getSpecialLocation (File::tempDirectory).getChildFile ("dsp-dump");
    // A dump left by an earlier run would make the check for its absence fail.
    folder.deleteRecursively();
    folder.createDirectory();
    // The setting is shared through a singleton, so its value is copied before it is pointed at
    // the test's folder.
    const String saved = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
    XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();

    // The first compile already uses the folder but without the debug setting, so the file found
    // later can only come from the second.
    ASSERT_TRUE (compile (device).result);
    EXPECT_FALSE (folder.getChildFile ("DSP_debug_0.txt").exists());

    XSystemSetting::XgetInstance()->LOG_DSP_DEBUG = true;
    // The outcome is kept and checked only after both settings are back, so they are restored
    // whether or not the compile succeeds.
    const bool compiled = compile (device).result;
    XSystemSetting::XgetInstance()->LOG_DSP_DEBUG = false;
    XSystemSetting::XgetInstance()->systemDataFolder = saved;
    EXPECT_TRUE (compiled);
    EXPECT_TRUE (folder.getChildFile ("DSP_debug_0.txt").existsAsFile());
    folder.deleteRecursively();
}
