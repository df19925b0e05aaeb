/*
 * Checks how a schematic adds up its MIPS load and places its modules on one or two DSP cores. A
 * test describes a device by family, core count and capacity, installs module kinds with chosen
 * costs, adds modules and then validates or compiles. It compares the resulting load percentages,
 * core numbers, dynamic IDs and messages with figures worked out by hand. Kinds have to be
 * installed before modules of them are added, and the placement is read only after a validation or
 * compile run. Tests that loop over cases run SetUp and TearDown again for each case, so that no
 * module of one case counts in the next.
 */
#include "KorvelDataModel/XSchematicCompileTestSupport.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelDataModel/KorvelDSP/XDSPFeedbackModuleComponent.h"

// The resource figures of a schematic and the spreading of its modules over one or two cores.
using namespace XSchematicTest;

namespace
{
    class XSchematicResources : public XSchematicFixture
    {
    protected:
        // Sources of the given MIPS, unwired, so that they run in child order.
        XDSPCompilableComponent* source (const String& name)    { return add (C_sourceID, name); }

        // The seven memory figures line up with the seven capacities that describe takes: the
        // third one is the program memory that the feedback test fills. All sources of a test
        // share this one kind and so cost the same.
        void installSource (unsigned int mips, const String& memory = "0 0 0 0 0 0 0")
        {
            install ({ C_sourceID, "Test Source", "<IO G_2_T_0_OUT=\"1\" OUT_1=\"TRUE\"/>", mips, memory, "IS_SIGNAL_SOURCE=\"TRUE\"" });
        }

        void installOutput (unsigned int mips)
        {
            install ({ C_outputID, "Test Output", "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>", mips, "0 0 0 0 0 0 0", "IS_SIGNAL_OUTPUT=\"TRUE\"" });
        }

        void installLimited()
        {
            install ({ C_limitedID, "Limited Canceller", "<IO G_2_T_0_OUT=\"1\" OUT_1=\"TRUE\"/>", 10, "0 0 0 0 0 0 0",
                       "IS_SIGNAL_SOURCE=\"TRUE\" LIMITED_OBJ=\"TRUE\"", "PER_CORE_LIMIT=\"2\"" });
        }

        // Writes each module as name@core/dynamic ID, so "Out@1/4096" is Out on core 1 with ID
        // 4096. The order is that of the argument list, not the run order, so the order in which
        // modules run has to be read from the IDs.
        static String xcores (std::initializer_list<XDSPCompilableComponent*> modules)
        {
            StringArray placed;
            for (auto* module : modules)
                placed.add (module->XgetComponentName() + "@" + String (module->XgetDSPCore()) + "/"
                            + String (module->XgetCompiledDynamicID()));
            return placed.joinIntoString (" ");
        }
    };

    // The line names the kind's description, not the name of the module instance. It is put
    // together from the same literals the message uses.
    String xoverflowLine (const String& description)
    {
        return XLiteral::XgetString (356) + description + XLiteral::XgetString (357) + "\n";
    }
}

//==============================================================================
TEST_F (XSchematicResources, TheFamiliesKeepTheirShareAsSingleFloats)
{
    // A core that receives no module shows the family's share itself, in percent.
    struct Case
    {
        KorvelDSPType type;
        double factor;
    };
    // These are 0.13 and 0.15 rounded to single precision and widened to double. With plain 0.13
    // or 0.15 the exact comparison below would fail.
    const Case cases[] = {
        { KorvelDSPTypeCabrelon, 0.12999999523162842 },
        { KorvelDSPTypeTaldor, 0.15000000596046448 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.type);
        SetUp();
        describe (c.type, 2, 100000000);
        installSource (1000);
        source ("Only");
        // Before a validation no module has a core, so the total is split evenly. For the second
        // family: 2 * 100,000,000 * 0.15000000596046448 is truncated to 30,000,001, the module
        // makes it 30,001,001, and half of that is 15.0005005 percent of one core.
        schematic->XupdateSchematicResource();
        // Both cores' shares of a 100,000,000 MIPS core, truncated, and the module, halved.
        EXPECT_DOUBLE_EQ (schematic->XgetMIPSUsage (0), ((unsigned int) (2 * 100000000.0 * c.factor) + 1000) * 100.0 / 2 / 100000000);
        EXPECT_EQ (schematic->XgetMIPSUsage (0), schematic->XgetMIPSUsage (1));   // the total, halved

        // Validation puts the single source on core 0 and leaves core 1 empty. The share of the
        // empty core is expected without truncation to whole MIPS, which would give exactly 15
        // instead of 15.000000596 percent.
        ASSERT_TRUE (validate (device).result);
        EXPECT_EQ (schematic->XgetMIPSUsage (1), c.factor * 100.0);
        TearDown();
    }
}

TEST_F (XSchematicResources, OneCoreTakesEveryModuleInSequenceOrder)
{
    describe (KorvelDSPTypeTaldor, 1, 10000);
    installSource (100);
    auto* a = source ("A");
    auto* b = source ("B");
    auto* c = source ("C");
    ASSERT_TRUE (validate (device).result);
    EXPECT_EQ (xcores ({ a, b, c }), "A@0/0 B@0/1 C@0/2");
    // The family's share of 10,000 is 1,500 whole MIPS and three sources add 300, so the core
    // reads 18 percent.
    EXPECT_EQ (schematic->XgetMIPSUsage (0), (1500 + 300) * 100.0 / 10000);
}

TEST_F (XSchematicResources, PerCoreInstanceLimitMovesTheThirdAndOverflowsTheLastCore)
{
    struct Case
    {
        const char* name;
        unsigned int cores;
        String placement;
        bool overflow;
    };
    // The installed kind allows two instances per core. With two cores, L3 moves on to core 1,
    // where the IDs start at 4096. With one core there is nowhere to go: the modules stay on core
    // 0 with consecutive IDs and the run fails instead.
    const Case cases[] = {
        { "two cores", 2, "L1@0/0 L2@0/1 L3@1/4096 L4@1/4097", false },
        { "one core", 1, "L1@0/0 L2@0/1 L3@0/2 L4@0/3", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        describe (KorvelDSPTypeTaldor, c.cores, 100000);
        installLimited();
        auto* l1 = add (C_limitedID, "L1");
        auto* l2 = add (C_limitedID, "L2");
        auto* l3 = add (C_limitedID, "L3");
        auto* l4 = add (C_limitedID, "L4");
        auto* l5 = c.overflow ? add (C_limitedID, "L5") : nullptr;   // a second overflow names the type once

        const auto validated = validate (device);
        EXPECT_EQ (xcores ({ l1, l2, l3, l4 }), c.placement);
        EXPECT_EQ (validated.result, ! c.overflow);
        const String expected = c.overflow ? xoverflowLine ("Limited Canceller") : String();
        EXPECT_EQ (validated.message, expected);

        // Compiling appends to the message it is given: the earlier text must survive in both
        // cases, with the overflow line after it.
        const auto compiled = compile (device, "Earlier device line\n");
        EXPECT_EQ (compiled.result, ! c.overflow);
        EXPECT_EQ (compiled.message, "Earlier device line\n" + expected);
        EXPECT_EQ (compiled.status, c.overflow ? KorvelResultStatusError : KorvelResultStatusOK);
        ignoreUnused (l5);
        TearDown();
    }
}

TEST_F (XSchematicResources, TheRealEightChannelCancellerIsLimitedToTwoPerCore)
{
    // The limit comes from the embedded definition of ID 54 here, not from a kind the test
    // installs. Three instances on a single core are one more than it allows.
    XCardTest::XEmbeddedDefinitions definitions;
    ASSERT_TRUE (definitions.loaded);
    // The capacity is large enough that the overflow line is the whole message; a smaller one
    // could add further limits to it.
    describe (KorvelDSPTypeTaldor, 1, 1000000);
    for (int i = 0; i < 3; ++i)
        add (54, "AEC " + String (i + 1));

    const auto outcome = compile (device);
    EXPECT_FALSE (outcome.result);
    EXPECT_EQ (outcome.message, xoverflowLine ("Acoustic Echo Canceller (8 Channels)"));
}

TEST_F (XSchematicResources, AnOutputModuleStartsTheLastCore)
{
    describe (KorvelDSPTypeTaldor, 2, 10000);
    installSource (100);
    installOutput (100);
    auto* a = source ("A");
    // Added between A and B on purpose: placement in child order would give it ID 1 on core 0.
    auto* out = add (C_outputID, "Out");
    auto* b = source ("B");
    ASSERT_TRUE (validate (device).result);
    // The output runs last and takes the first dynamic ID of core 1.
    EXPECT_EQ (xcores ({ a, b, out }), "A@0/0 B@0/1 Out@1/4096");
    // Each core carries the family's share of 1,500 once: two sources make 17 percent on core 0,
    // the output alone 16 percent on core 1.
    EXPECT_EQ (schematic->XgetMIPSUsage (0), (1500 + 200) * 100.0 / 10000);
    EXPECT_EQ (schematic->XgetMIPSUsage (1), (1500 + 100) * 100.0 / 10000);
}

TEST_F (XSchematicResources, AFeedbackModuleNeverChangesTheCore)
{
    // Program memory A of 1,000 units a core: the filler leaves room for 10 more.
    describe (KorvelDSPTypeTaldor, 2, 0, { 0, 0, 1000, 0, 0, 0, 0 });
    installSource (0, "0 0 990 0 0 0 0");
    install ({ C_blockID, "Small Block", "<IO G_2_T_0_OUT=\"1\" OUT_1=\"TRUE\"/>", 0, "0 0 20 0 0 0 0", "IS_SIGNAL_SOURCE=\"TRUE\"" });
    install ({ 64000, "Core Feedback", "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1_TO_64=\"TRUE\"/>", 0, "0 0 20 0 0 0 0",
               "IS_SIGNAL_SOURCE=\"TRUE\" IS_SIGNAL_OUTPUT=\"TRUE\"" });
    auto* filler = source ("Filler");
    auto* feedback = add (64000, "Loop");
    // Guards the premise of the test: if 64000 made an ordinary module, it would be free to change
    // the core and the placement below would mean something else.
    ASSERT_NE (dynamic_cast<XDSPFeedbackModuleComponent*> (feedback), nullptr);
    auto* small = add (C_blockID, "Small");

    ASSERT_TRUE (validate (device).result);
    // The loop would overflow core 0 but stays there; the next module moves on.
    EXPECT_EQ (filler->XgetCompiledDynamicID(), 0);
    // 4096 is the first ID of core 1. Had the loop been moved there ahead of Small, Small could
    // not have received it.
    EXPECT_EQ (xcores ({ small }), "Small@1/4096");
}

TEST_F (XSchematicResources, CoreCountsOutsideOneAndTwoAreKeptButCountAsOneOrTwo)
{
    struct Case
    {
        unsigned int cores;
        String placement;
    };
    // No core counts as one, so the output simply follows A on core 0. Three count as two, so the
    // output starts core 1, the last one used.
    const Case cases[] = { { 0, "A@0/0 Out@0/1" }, { 3, "A@0/0 Out@1/4096" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.cores);
        SetUp();
        describe (KorvelDSPTypeTaldor, c.cores, 10000);
        installSource (100);
        installOutput (100);
        auto* a = source ("A");
        auto* out = add (C_outputID, "Out");
        const auto outcome = compile (device);
        EXPECT_TRUE (outcome.result) << outcome.message;
        // The count is reported back as it was described, 0 or 3; only the placement works with
        // the bounded number.
        EXPECT_EQ (schematic->XgetNumberOfDSPCore(), c.cores);
        EXPECT_EQ (xcores ({ a, out }), c.placement);
        TearDown();
    }
}

TEST_F (XSchematicResources, TwoCoresWithoutAMIPSCapacityStillCompile)
{
    // A capacity of 0 would be the divisor of the percentages, so the loads have to be checked for
    // infinity and NaN below.
    describe (KorvelDSPTypeTaldor, 2, 0);
    installSource (100);
    installOutput (100);
    install ({ C_blockID, "Test Block" });
    auto* a = source ("A");
    auto* b = add (C_blockID, "B");
    auto* out = add (C_outputID, "Out");
    ASSERT_NE (XCompileTest::xconnect (a, 0, b, 0), nullptr);
    ASSERT_NE (XCompileTest::xconnect (b, 0, out, 0), nullptr);

    const auto outcome = compile (device);
    EXPECT_TRUE (outcome.result) << outcome.message;
    EXPECT_TRUE (boxes.kinds.isEmpty());
    EXPECT_TRUE (std::isfinite (schematic->XgetMIPSUsage (0)));
    EXPECT_TRUE (std::isfinite (schematic->XgetMIPSUsage (1)));
    // The core change for the output does not depend on a capacity: it still starts the second
    // core.
    EXPECT_EQ (out->XgetDSPCore(), 1u);
}

TEST_F (XSchematicResources, InterCoreBuffersCostThreeHundredMIPSEach)
{
    describe (KorvelDSPTypeTaldor, 2, 10000);
    installSource (100);
    installOutput (100);
    auto* a = source ("A");
    auto* out = add (C_outputID, "Out");
    // This wire is what creates the crossing buffer, as A lands on core 0 and Out on core 1.
    // Without it each core would read 16 percent, with it 19.
    ASSERT_NE (XCompileTest::xconnect (a, 0, out, 0), nullptr);

    const auto outcome = compile (device);
    ASSERT_TRUE (outcome.result) << outcome.message;
    // One buffer crosses from core 0 to core 1: 300 MIPS of 10,000 on each core.
    EXPECT_DOUBLE_EQ (schematic->XgetMIPSUsage (0), (1500 + 100) * 100.0 / 10000 + 3.0);
    EXPECT_DOUBLE_EQ (schematic->XgetMIPSUsage (1), (1500 + 100) * 100.0 / 10000 + 3.0);
    // Both headers count the buffers up to the one that crosses: 4098, the first above the pins.
    EXPECT_EQ (xheaderField (*netlist, 0, XDSPTaldorNetlist::C_coreSectionSize, 14), 4098 - 4096 + 1);
    // The count includes both ends, hence the + 1: 4096, 4097 and 4098 make 3.
    EXPECT_EQ (xheaderField (*netlist, 1, XDSPTaldorNetlist::C_coreSectionSize, 14), 4098 - 4096 + 1);
}

TEST_F (XSchematicResources, SingleMIPSGroupsCountOncePerCore)
{
    describe (KorvelDSPTypeTaldor, 1, 10000);
    // Both modules belong to group 7 and cost 1,000 each, but the core is charged once: 2,500 of
    // 10,000 is 25 percent, where separate charging would give 35.
    install ({ C_sourceID, "Grouped", "<IO G_2_T_0_OUT=\"1\" OUT_1=\"TRUE\"/>", 1000, "0 0 0 0 0 0 0", "IS_SIGNAL_SOURCE=\"TRUE\"",
               "SINGLE_MIPS=\"TRUE\" SINGLE_MIPS_GROUP=\"7\"" });
    source ("G1");
    source ("G2");
    ASSERT_TRUE (validate (device).result);
    EXPECT_EQ (schematic->XgetMIPSUsage (0), (1500 + 1000) * 100.0 / 10000);
}

TEST_F (XSchematicResources, ModuleCountAndPowerParametersOfTheHardwareModule)
{
    describe (KorvelDSPTypeTaldor, 1, 0);
    installSource (0);
    // The limit is reached when the count equals it: with a limit of 2 the answer is false for no
    // module and for one, and true for two.
    EXPECT_FALSE (schematic->XcheckDSPModuleCountReached (C_sourceID, 2));
    source ("A");
    EXPECT_FALSE (schematic->XcheckDSPModuleCountReached (C_sourceID, 2));
    source ("B");
    EXPECT_TRUE (schematic->XcheckDSPModuleCountReached (C_sourceID, 2));
    // Only modules of the asked ID count; the two sources do not use up the limit of the block.
    EXPECT_FALSE (schematic->XcheckDSPModuleCountReached (C_blockID, 1));
    EXPECT_EQ (schematic->XcheckNumberOfLimitedPowerDSPParameter(), 0u);   // no hardware module
}
