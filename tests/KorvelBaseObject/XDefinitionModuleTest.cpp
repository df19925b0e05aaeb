/*
 * Loads device, board, module and parameter definitions from short inline XML rows and checks what
 * their getters return afterwards. Each test builds its own objects, mostly through xload, so no
 * state passes from one test to the next. IO points are addressed as group, type, behaviour:
 * G_0_T_4_OUT is read back with (0, 4, 1), where behaviour 0 is IN, 1 is OUT and 2 is INOUT. Where
 * error lines are counted, an XLogCapture is created before the load, since the lines are written
 * while the row is being read. Table-driven tests stream the attribute text into the failure
 * message so that a failing row can be told apart.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCTLParameterDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XContainerDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceProcessorDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XMiniPanelDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XSystemComponentDefinition.h"
#include "KorvelID/XLogCapture.h"

using namespace XDefinitionTest;

namespace
{
    // Returns the object even when XloadXML refuses the row, because the result of the load is
    // dropped here. Tests of refused rows rely on this to look at what the object holds
    // afterwards; a test that needs the return value has to call XloadXML itself. No handle on the
    // parsed tree is kept, so a definition must hold its own copies of what it read.
    template <class Definition>
    std::unique_ptr<Definition> xload (const String& text)
    {
        auto definition = std::make_unique<Definition>();
        definition->XloadXML (xparse (text).get());
        return definition;
    }

    // Both ends are included: xrange (2, 8) gives the seven numbers 2 to 8. A first above last
    // gives an empty array.
    Array<int> xrange (int first, int last)
    {
        Array<int> numbers;
        for (int n = first; n <= last; ++n)
            numbers.add (n);
        return numbers;
    }
}

//==============================================================================
TEST (XDefinitionConnectivity, ADefinitionWithoutIOHasNoPointsAndPropagates)
{
    const auto definition = xload<XSystemComponentDefinition> ("<DEFINITION ID=\"70000\" NAME=\"SYSTEM_GENERIC\"/>");
    // With no IO child the getters must still answer: counts are 0, lists are empty, and
    // propagation defaults to true rather than false.
    for (int group = 0; group < KorvelIOGroupCount; ++group)
        EXPECT_FALSE (definition->XgroupHasPoint (group));
    EXPECT_TRUE (definition->XgetPossibleInGroups().isEmpty());
    EXPECT_TRUE (definition->XgetPossibleOutGroups().isEmpty());
    EXPECT_TRUE (definition->XsupportPinLabelPropergation());
    EXPECT_EQ (definition->XgetInputOutputOffset(), 0);
    EXPECT_EQ (definition->XgetDimension (0, 4, 1), 0);
    EXPECT_EQ (definition->XgetDimension (4, 0, 0), 0);     // outside the groups
    EXPECT_EQ (definition->XgetDimension (0, 21, 0), 0);    // outside the types
    // The lookups take out-of-range indices, including negative ones, and answer "no point", so
    // callers need no range check of their own.
    EXPECT_FALSE (definition->XtypeHasPoint (-1));
    EXPECT_TRUE (definition->XgetPinLabel (9, 0, 0, 0).isEmpty());
}

// The count attribute governs its labels: label attributes are numbered from 0, and those at or
// past the count are dropped. The group choices come from separate IN_n and OUT_n attributes and
// do not depend on the point counts.
TEST (XDefinitionConnectivity, CountsLabelsAndGroupChoicesOfTheSystemComponents)
{
    // OUT is declared with 2 points but three labels, and IN with 0 points but one label, so
    // "Beyond" and "Unused" must both vanish.
    const auto cd = xload<XSystemComponentDefinition> (
        "<DEFINITION ID=\"70003\" NAME=\"SYSTEM_CD\" IMAGE=\"Audio_Symbol_png\">"
        "<IO G_0_T_4_OUT=\"2\" G_0_T_4_OUT_0=\"Left\" G_0_T_4_OUT_1=\"Right\" G_0_T_4_OUT_2=\"Beyond\" OUT_1=\"TRUE\""
        " G_0_T_4_IN=\"0\" G_0_T_4_IN_0=\"Unused\"/></DEFINITION>");
    EXPECT_EQ (cd->XgetDimension (0, 4, 1), 2);
    EXPECT_EQ (cd->XgetPinLabel (0, 4, 1, 0), String ("Left"));
    EXPECT_EQ (cd->XgetPinLabel (0, 4, 1, 1), String ("Right"));
    EXPECT_EQ (cd->XgetPinLabel (0, 4, 1, 2), String());      // only up to the count
    EXPECT_EQ (cd->XgetDimension (0, 4, 0), 0);               // a zero count defines nothing
    EXPECT_EQ (cd->XgetPinLabel (0, 4, 0, 0), String());
    EXPECT_TRUE (cd->XgroupHasPoint (0));
    EXPECT_FALSE (cd->XgroupHasPoint (1));
    EXPECT_TRUE (cd->XtypeHasPoint (4));
    EXPECT_TRUE (cd->XbehaviorHasPoint (KorvelIOBehaviorOutput));
    EXPECT_FALSE (cd->XbehaviorHasPoint (KorvelIOBehaviorInput));
    // Array<int> (1) is JUCE's single-element constructor: a list holding the number 1, not a list
    // of size 1 with a default value.
    EXPECT_EQ (cd->XgetPossibleOutGroups(), Array<int> (1));
    EXPECT_EQ (cd->XgetPossibleOutGroupStrings(), StringArray ("1"));

    const auto ethernet = xload<XSystemComponentDefinition> (
        "<DEFINITION ID=\"78000\" NAME=\"SYSTEM_ETHERNET_SWITCH\"><IO G_1_T_9_INOUT=\"1\" G_1_T_9_INOUT_0=\"Ethernet\""
        " IN_32=\"TRUE\" IN_4=\"TRUE\" IN_8=\"TRUE\" IN_12=\"TRUE\" IN_16=\"TRUE\" IN_24=\"TRUE\" IN_5=\"FALSE\"/></DEFINITION>");
    // The choices come back in ascending order although the row names 32 first, and IN_5 is left
    // out because its value is FALSE. The string list has to stay in step with this one, entry by
    // entry.
    EXPECT_EQ (ethernet->XgetPossibleInGroups(), Array<int> (4, 8, 12, 16, 24, 32));
    EXPECT_EQ (ethernet->XgetPossibleInGroupStrings(), StringArray ({ "4", "8", "12", "16", "24", "32" }));
    // An INOUT point is stored under its own behaviour index 2; it is not split into an input and
    // an output.
    EXPECT_EQ (ethernet->XgetPinLabel (1, 9, 2, 0), String ("Ethernet"));

    const auto mixer = xload<XSystemComponentDefinition> (
        "<DEFINITION ID=\"9\" NAME=\"MIXER\"><IO G_1_T_0_IN=\"1\" G_2_T_0_OUT=\"1\" IN_2_TO_64=\"TRUE\" OUT_1_TO_64=\"TRUE\""
        " SUPPORT_PROPAGATE=\"FALSE\"/></DEFINITION>");
    // One range attribute expands to the whole run, both ends included, so IN_2_TO_64 yields 63
    // choices and OUT_1_TO_64 yields 64.
    EXPECT_EQ (mixer->XgetPossibleInGroups(), xrange (2, 64));
    EXPECT_EQ (mixer->XgetPossibleOutGroups(), xrange (1, 64));
    EXPECT_FALSE (mixer->XsupportPinLabelPropergation());
}

TEST (XDefinitionConnectivity, GroupChoiceAttributes)
{
    struct Case { const char* io; Array<int> in; };
    // In the first row the range already holds 5, so IN_5 must not add it a second time. In the
    // second, lower-case "true" does not count as TRUE, which leaves the range out and just the 5.
    // In the third, 128 is accepted while 129 and 0 are not, and IN_07 is not taken as 7, since
    // attribute names have to match exactly.
    const Case cases[] = {
        { "IN_1_TO_64=\"TRUE\" IN_5=\"TRUE\"", xrange (1, 64) },
        { "IN_2_TO_64=\"true\" IN_5=\"TRUE\"", Array<int> (5) },
        { "IN_128=\"TRUE\" IN_129=\"TRUE\" IN_0=\"TRUE\" IN_07=\"TRUE\"", Array<int> (128) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (xload<XContainerDefinition> ("<DEFINITION ID=\"1\"><IO " + String (c.io) + "/></DEFINITION>")->XgetPossibleInGroups(), c.in) << c.io;
}

// Shows which data of a repeated IO child is merged and which is replaced. Point counts and labels
// keep the first value, group choices accumulate, and the propagate flag and the offset are taken
// afresh from the last IO child.
TEST (XDefinitionConnectivity, ASecondIOChildKeepsTheFirstCountAndAppendsItsGroups)
{
    XLogCapture log;
    // The second IO child repeats G_0_T_0_IN with a larger count and new labels, and also brings
    // the new point G_3_T_20_INOUT. The conflict costs it just the repeated dimension; the rest of
    // the child is still read.
    const auto definition = xload<XSystemComponentDefinition> (
        "<DEFINITION ID=\"1\" NAME=\"TWICE\">"
        "<IO G_0_T_0_IN=\"2\" G_0_T_0_IN_0=\"First\" IN_1=\"TRUE\" INPUTOUTPUT_OFFSET=\"3\" SUPPORT_PROPAGATE=\"FALSE\"/>"
        "<OTHER G_0_T_1_IN=\"1\"/>"
        "<IO G_0_T_0_IN=\"5\" G_0_T_0_IN_0=\"Second\" G_0_T_0_IN_1=\"Also\" G_3_T_20_INOUT=\"1\" IN_1=\"TRUE\" SUPPORT_PROPAGATE=\"false\"/>"
        "</DEFINITION>");

    EXPECT_EQ (definition->XgetDimension (0, 0, 0), 2);
    EXPECT_EQ (definition->XgetPinLabel (0, 0, 0, 0), String ("First"));
    // The skipped entry takes its labels with it. "Also" would fit, because the kept count is 2,
    // yet slot 1 stays without a label instead of mixing text from both children.
    EXPECT_EQ (definition->XgetPinLabel (0, 0, 0, 1), String());
    EXPECT_EQ (definition->XgetDimension (0, 1, 0), 0);    // from a child that is not IO
    EXPECT_EQ (definition->XgetDimension (3, 20, 2), 1);
    EXPECT_EQ (log.XcountErrorLines ("XConnectivityObjectDefinition->XloadXML: Duplicate IO dimension data for :G_0_T_0_IN. Skipping!"), 1);
    // Two elements, both 1: each IO child appends its own choice, and duplicates across children
    // are not removed.
    EXPECT_EQ (definition->XgetPossibleInGroups(), Array<int> (1, 1));
    // The first child says "FALSE", the last says "false". Just the exact upper-case text switches
    // propagation off, so the result is true.
    EXPECT_TRUE (definition->XsupportPinLabelPropergation());   // the last IO child's text decides
    // The first child set 3, but the last one has no INPUTOUTPUT_OFFSET, and that absence puts the
    // value back to 0.
    EXPECT_EQ (definition->XgetInputOutputOffset(), 0);
}

TEST (XDefinitionContainerKinds, MiniPanelSizeAndContainerPoints)
{
    const auto panel = xload<XMiniPanelDefinition> ("<DEFINITION ID=\"1\" WIDTH=\"320\" HEIGHT=\"240\"/>");
    EXPECT_EQ (panel->XgetPanelWidth(), 320);
    EXPECT_EQ (panel->XgetPanelHeight(), 240);

    XLogCapture log;
    // Without an ID the row is refused before the size is taken, so both sizes stay 0 although
    // WIDTH and HEIGHT are present.
    const auto refused = xload<XMiniPanelDefinition> ("<DEFINITION WIDTH=\"320\" HEIGHT=\"240\"/>");
    EXPECT_EQ (refused->XgetPanelWidth(), 0);
    EXPECT_EQ (refused->XgetPanelHeight(), 0);

    // The container gets its points from the same kind of IO child as the system components, so
    // the index rules are the same.
    const auto container = xload<XContainerDefinition> ("<DEFINITION ID=\"130005\"><IO G_0_T_1_OUT=\"4\"/></DEFINITION>");
    EXPECT_EQ (container->XgetDimension (0, 1, 1), 4);
}

//==============================================================================
TEST (XDefinitionIOBoard, PointChoicesRateSKUAndAffiliates)
{
    struct Case { const char* attributes; unsigned int minimum; Array<int> choices; };
    // Without MIN_NUM_OF_POINTS the minimum falls back to NUM_OF_POINTS, here 8, and there is
    // nothing to choose from. A list appears when the minimum is above 0 and not above the
    // maximum: 2 and 8 give 2 to 8, while 0 or 9 against 8 give none. The minimum itself is
    // reported as written even when it yields no list.
    const Case cases[] = {
        { "NUM_OF_POINTS=\"8\"", 8, {} },
        { "MIN_NUM_OF_POINTS=\"2\" NUM_OF_POINTS=\"8\"", 2, xrange (2, 8) },
        { "MIN_NUM_OF_POINTS=\"0\" NUM_OF_POINTS=\"8\"", 0, {} },
        { "MIN_NUM_OF_POINTS=\"9\" NUM_OF_POINTS=\"8\"", 9, {} },
        // A count from a table cannot make the list grow without bound.
        { "MIN_NUM_OF_POINTS=\"1\" NUM_OF_POINTS=\"100000\"", 1, xrange (1, 1024) },
    };
    for (const auto& c : cases)
    {
        const auto board = xload<XIOBoardDefinition> ("<DEFINITION ID=\"600117\" " + String (c.attributes) + "/>");
        EXPECT_EQ (board->XgetMinNumberOfPoints(), c.minimum) << c.attributes;
        EXPECT_EQ (board->XgetPossibleNumOfPoints(), c.choices) << c.attributes;
        // The string form must have one entry for each number, so that an index into one list is
        // valid in the other.
        EXPECT_EQ (board->XgetPossibleNumberOfPointsStrings().size(), c.choices.size());
    }

    // A row with few attributes shows the defaults: all sampling rates, the SKU taken from DESC,
    // no affiliates, and 9999999 as the card module ID. IOFIX is lower-case "true" here and so
    // does not count as set.
    const auto plain = xload<XIOBoardDefinition> ("<DEFINITION ID=\"600117\" DESC=\"Analog In 2\" IOFIX=\"true\"/>");
    EXPECT_EQ (plain->XgetSupportedSamplingRate(), (int) KorvelDSPSamplingRateAll);
    EXPECT_EQ (plain->XgetSKU(), String ("Analog In 2"));
    EXPECT_FALSE (plain->XisAffeliateCard (600118));
    EXPECT_FALSE (plain->XisAffeliateCard (0));
    EXPECT_FALSE (plain->XisFixedArchitecture());
    EXPECT_EQ (plain->XgetCardModuleID(), 9999999);

    // An explicit SKU wins over DESC. The affiliate list mixes blanks and a tab as separators and
    // also has blanks at both ends.
    const auto full = xload<XIOBoardDefinition> ("<DEFINITION ID=\"600118\" DESC=\"d\" SKU=\"AO-2\" SUPPORT_RATE=\"1\" IOFIX=\"TRUE\""
                                                 " MASTER=\"TRUE\" CARD_MODULE_ID=\"65000\" AFFELIATES=\" 600117\t600119 \"/>");
    EXPECT_EQ (full->XgetSKU(), String ("AO-2"));
    EXPECT_TRUE (full->XisAffeliateCard (600119));
    EXPECT_FALSE (full->XisAffeliateCard (0));     // blanks around the list add no card 0
    EXPECT_TRUE (full->XisFixedArchitecture());
    EXPECT_TRUE (full->XisMasterBoard());
    EXPECT_EQ (full->XgetCardModuleID(), 65000);
    // SUPPORT_RATE="1" ties the board to rate 1, so rate 0 no longer fits, unlike the default that
    // covers all rates.
    EXPECT_TRUE (full->XfitsSamplingRate (1));
    EXPECT_FALSE (full->XfitsSamplingRate (0));
}

TEST (XDefinitionProcessor, CoresMemoryLimitsAndRates)
{
    // NUM_OF_DSP_CORE is absent and falls back to 1, not 0. MAX_MEM has three tokens, so the slots
    // after the third keep 0.
    const auto defaults = xload<XDeviceProcessorDefinition> ("<DEFINITION ID=\"610000\" NAME=\"CABRELON_469\" MAX_MEM=\"4 0 0\"/>");
    EXPECT_EQ (defaults->XgetNumberOfDSPCore(), 1u);
    EXPECT_EQ (defaults->XgetDeviceMemory()[0], 4u);
    for (int k = 1; k < KorvelDSPMemoryTypeCount; ++k)
        EXPECT_EQ (defaults->XgetDeviceMemory()[k], 0u);
    // A missing SAMPLE_RATES leaves an empty list, whereas the board above reports its missing
    // rate as "all".
    EXPECT_TRUE (defaults->XgetSupportedSamplingRate().isEmpty());

    const auto full = xload<XDeviceProcessorDefinition> (
        "<DEFINITION ID=\"610001\" NUM_OF_DSP_CORE=\"4\" MAX_MIPS=\"1000\" MAX_MEM=\"1 2 3 4 5 6 7 8 9\" MAX_AUDIO_IO=\"70000\""
        " MAX_NETWORK_IO=\"64\" CPU_MOD_DEF=\"12\" SAMPLE_RATES=\"0 1\"/>");
    EXPECT_EQ (full->XgetNumberOfDSPCore(), 4u);
    EXPECT_EQ (full->XgetDeviceMIPs(), 1000u);
    // Nine tokens are given for seven memory kinds; index 6 takes the seventh token, and the 8 and
    // 9 have no slot to go to.
    EXPECT_EQ (full->XgetDeviceMemory()[6], 7u);
    // The value is kept in 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ (full->XgetMaxAudioIO(), 4464);
    EXPECT_EQ (full->XgetMaxNetworkIO(), 64);
    EXPECT_EQ (full->XgetCPUModuleDefinition(), 12);
    // The tokens are the numeric rate values: 0 is 48K and 1 is 96K.
    EXPECT_EQ (full->XgetSupportedSamplingRate(), Array<KorvelDSPSamplingRate> (KorvelDSPSamplingRate48K, KorvelDSPSamplingRate96K));
}

//==============================================================================
TEST (XDefinitionDSPModule, ProcessorNamesAreMatchedWhole)
{
    struct Case { const char* lists; const char* processor; bool supported; };
    // When a supported list exists it decides alone: B is accepted although it is also excluded,
    // and C is refused although it is not excluded. The excluded list counts when there is no
    // supported list, which turns the answers round: B is refused and C accepted. Names are
    // compared with their brackets as borders, so "A" is not found inside "(AB)".
    const Case cases[] = {
        { "SUPPORTED_PROCESSOR=\"(A)(B)\" EXCLUDED_PROCESSOR=\"(B)\"", "B", true },
        { "SUPPORTED_PROCESSOR=\"(A)(B)\" EXCLUDED_PROCESSOR=\"(B)\"", "C", false },
        { "SUPPORTED_PROCESSOR=\"(A)(B)\" EXCLUDED_PROCESSOR=\"(B)\"", "", false },
        { "EXCLUDED_PROCESSOR=\"(A)(B)\"", "B", false },
        { "EXCLUDED_PROCESSOR=\"(A)(B)\"", "C", true },
        { "", "ANY", true },
        { "", "", false },
        { "SUPPORTED_PROCESSOR=\"(AB)\"", "A", false },
        { "SUPPORTED_PROCESSOR=\"(AB)\"", "AB", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (xload<XDSPModuleDefinition> ("<DEFINITION ID=\"53\" " + String (c.lists) + "/>")->XisModuleSupportByProcessor (c.processor),
                   c.supported) << c.lists << " / " << c.processor;
}

// The attribute is split at blanks, and each token must be a complete decimal number to exclude a
// rate. A plain text search would pass the "1 2" row but wrongly exclude rates 1 and 2 for "12".
TEST (XDefinitionDSPModule, ExcludedSamplingRatesAreWholeNumbers)
{
    struct Case { const char* excluded; bool rate0, rate1, rate2; };
    // Blanks around a number do no harm, so " 2 " excludes 192K. Tokens such as "0x1" and "one"
    // exclude nothing, not even rate 0 or 1.
    const Case cases[] = {
        { "1 2", true, false, false },
        { "", true, true, true },
        { "12", true, true, true },        // the rate 12, not the rates 1 and 2
        { " 2 ", true, true, false },
        { "0x1 one", true, true, true },
    };
    for (const auto& c : cases)
    {
        const auto module = xload<XDSPModuleDefinition> ("<DEFINITION ID=\"53\" EXCLUDED_SAMPLING_RATE=\"" + String (c.excluded) + "\"/>");
        EXPECT_EQ (module->XisModuleSupportSamplingRate (KorvelDSPSamplingRate48K), c.rate0) << c.excluded;
        EXPECT_EQ (module->XisModuleSupportSamplingRate (KorvelDSPSamplingRate96K), c.rate1) << c.excluded;
        EXPECT_EQ (module->XisModuleSupportSamplingRate (KorvelDSPSamplingRate192K), c.rate2) << c.excluded;
        // The getter hands back the attribute text unchanged, blanks and unusable tokens included;
        // the interpretation happens in XisModuleSupportSamplingRate.
        EXPECT_EQ (module->XgetExcludedSamplingRate(), String (c.excluded));
    }
}

TEST (XDefinitionDSPModule, ReadsTheCostsOfBothFamilies)
{
    // Each processor family has its own child element, and its costs are stored under that
    // family's index. The two children carry different values and flags, so a mix-up between
    // families would show in the checks below.
    const auto module = xload<XDSPModuleDefinition> (
        "<DEFINITION ID=\"53\" NAME=\"AEC48_20\" IS_USE_AUX=\"FALSE\" LIMITED_OBJ=\"TRUE\" SUPPORTED_PROCESSOR=\"(CABRELON_469)\""
        " EXCLUDED_SAMPLING_RATE=\"1 2\" EXCLUSIVE_MOD_ID=\"55\t56\n57\" IS_SIGNAL_SOURCE=\"TRUE\" NO_PRESET=\"TRUE\">"
        "<DSP_CABRELON_MIPS PER_CORE_LIMIT=\"4\" SINGLE_MIPS=\"TRUE\" SINGLE_MIPS_GROUP=\"55\" SINGLE_DM_BASE=\"6186 0 0 0 0 0 0\""
        " SINGLE_DM_GROUP=\"55\" MIPS_BASE=\"261556\" MIPS_1_CH=\"0\" MIPS_ADD_CH=\"0\" MEM_BASE=\"6186 0 1022 0 0 0 12200\""
        " MEM_1_CH=\"0 0 0 0 0 0 0\" MEM_ADD_CH=\"0 0 0 0 0 0 0\"/>"
        "<DSP_TALDOR_MIPS PER_CORE_LIMIT=\"8\" CH_ONLY=\"TRUE\" MIPS_HARDCODE=\"TRUE\" DM_HARDCODE=\"TRUE\" MIPS_BASE=\"100\""
        " MIPS_1_CH=\"10\" MIPS_ADD_CH=\"5\" MEM_BASE=\"1 2 3\" MEM_1_CH=\"1 2 3 4 5 6 7 8 9\"/>"
        "</DEFINITION>");

    // The ID list is split at a tab as well as at a newline.
    EXPECT_EQ (module->XgetExclusiveModuleIDList(), Array<int> (55, 56, 57));
    EXPECT_TRUE (module->XisSource());
    EXPECT_FALSE (module->XisUseAux());
    // NO_PRESET is stated in the negative: TRUE in the row makes the support getter return false.
    EXPECT_FALSE (module->XsupportPresetSetting());
    EXPECT_TRUE (module->XisLimitedInstanceObject());

    EXPECT_EQ (module->XgetPerCoreLimitCount (KorvelDSPTypeCabrelon), 4);
    EXPECT_TRUE (module->XisSingleMIPs (KorvelDSPTypeCabrelon));
    EXPECT_EQ (module->XgetSingleMIPsGroup (KorvelDSPTypeCabrelon), 55);
    EXPECT_EQ (module->XgetSingleDMGroup (KorvelDSPTypeCabrelon), 55);
    EXPECT_EQ (module->XgetSingleDMBase (KorvelDSPTypeCabrelon)[0], 6186);
    EXPECT_EQ (module->XgetMIPsBase (KorvelDSPTypeCabrelon), 261556);
    // Memory kinds count from 0, in token order: in "6186 0 1022 0 0 0 12200" index 2 is 1022 and
    // index 6 is 12200.
    EXPECT_EQ (module->XgetMemBase (KorvelDSPTypeCabrelon, 2), 1022);
    EXPECT_EQ (module->XgetMemBase (KorvelDSPTypeCabrelon, 6), 12200);

    EXPECT_EQ (module->XgetPerCoreLimitCount (KorvelDSPTypeTaldor), 8);
    EXPECT_TRUE (module->XisCalculateChannelOnly (KorvelDSPTypeTaldor));
    EXPECT_TRUE (module->XisMIPSHardcode (KorvelDSPTypeTaldor));
    EXPECT_TRUE (module->XisDMHardcode (KorvelDSPTypeTaldor));
    EXPECT_EQ (module->XgetMIPsAddChannel (KorvelDSPTypeTaldor), 5);
    EXPECT_EQ (module->XgetMemBase (KorvelDSPTypeTaldor, 2), 3);
    EXPECT_EQ (module->XgetMemBase (KorvelDSPTypeTaldor, 3), 0);      // three tokens set three kinds
    EXPECT_EQ (module->XgetMem1Channel (KorvelDSPTypeTaldor, 6), 7);  // tokens after the seventh are ignored
    // CH_ONLY stands in the other family's child alone, so it must not carry over to this one.
    EXPECT_FALSE (module->XisCalculateChannelOnly (KorvelDSPTypeCabrelon));

    // Outside the two families and the seven memory kinds everything is 0.
    EXPECT_EQ (module->XgetMIPsBase (2), 0);
    EXPECT_EQ (module->XgetMemBase (KorvelDSPTypeCabrelon, 7), 0);
    // Even an unknown family gives something that can be indexed, so callers may read an element
    // without a null check.
    EXPECT_EQ (module->XgetSingleDMBase (-1)[0], 0);
}

TEST (XDefinitionDSPModule, BandDelayAndParameterChildren)
{
    XLogCapture log;
    // The children cover the ways a parameter can fail to be added. ID 3 comes twice, 200 does not
    // fit a signed 8-bit ID, a missing ID counts as 0, and the first CTL_PARAMETER then meets that
    // 0. DSP and CTL parameters share one ID space, so a clash between the two kinds is a
    // duplicate as well.
    const auto module = xload<XDSPModuleDefinition> (
        "<DEFINITION ID=\"60\" NAME=\"PEQ\" IS_MULTI_FREQUENCY=\"TRUE\">"
        "<DSP_FREQUENCY FRQ_31=\"TRUE\" FRQ_10=\"TRUE\" FRQ_15=\"TRUE\" FRQ_16=\"true\" FRQ_33=\"TRUE\"/>"
        "<DSP_DELAY DELAY_8=\"TRUE\" DELAY_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"GAIN\" MINI_CONTROL_TYPE=\"MINI_CONTROL_DIAL\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"AGAIN\"/>"
        "<DSP_PARAMETER ID=\"200\" NAME=\"HIGH\"/>"
        "<DSP_PARAMETER NAME=\"ZERO\"/>"
        "<CTL_PARAMETER ID=\"0\" NAME=\"SHARED\"/>"
        "<CTL_PARAMETER ID=\"5\" NAME=\"LOGIC\"/>"
        "</DEFINITION>");

    // Bands are listed in ascending order whatever the attribute order. FRQ_16 is dropped for its
    // lower-case "true", and FRQ_33 gives no entry even with TRUE.
    EXPECT_EQ (module->XgetFrequencyList(), Array<int> (10, 15, 31));
    EXPECT_EQ (module->XgetPossibleFrequencyStrings(), StringArray ({ "10", "15", "31" }));
    EXPECT_EQ (module->XgetDelayList(), Array<int> (1, 8));
    // Parameters keep the order in which they were added and are not sorted by ID, unlike the band
    // and delay lists.
    EXPECT_EQ (module->XgetParameterIDList(), Array<uint8> (3, 0, 5));

    EXPECT_EQ (log.XcountErrorLines ("XDSPModuleDefinition->XloadXML: Duplicate parameter ID :3"), 1);
    // 200 read as a signed 8-bit number is 200 - 256 = -56. Such an ID is turned away with the
    // same message as a real duplicate, although no other parameter has it.
    EXPECT_EQ (log.XcountErrorLines ("XDSPModuleDefinition->XloadXML: Duplicate parameter ID :-56"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XDSPModuleDefinition->XloadXML: Duplicate parameter ID :0"), 1);

    auto* gain = dynamic_cast<XDSPParameterDefinition*> (module->XgetParameterDefinition (3));
    // ASSERT rather than EXPECT, because the lines below dereference gain and the test has to stop
    // here if the cast failed.
    ASSERT_NE (gain, nullptr);
    EXPECT_EQ (gain->XgetDefinitionName(), String ("GAIN"));
    EXPECT_EQ (gain->XgetMiniControlType(), KorvelDSPParameterMiniControlDial);
    // The parameter without an ID came first and holds 0, so SHARED did not replace it.
    EXPECT_EQ (module->XgetParameterDefinition (0)->XgetDefinitionName(), String ("ZERO"));
    EXPECT_NE (dynamic_cast<XCTLParameterDefinition*> (module->XgetParameterDefinition (5)), nullptr);
    EXPECT_EQ (module->XgetParameterDefinition (200), nullptr);
    EXPECT_EQ (module->XgetParameterDefinition (7), nullptr);

    // The DSP parameters by ID, the very objects above; the logic one and the gaps give none.
    EXPECT_EQ (module->XgetDSPParameterDefinition (3), gain);
    EXPECT_EQ (module->XgetDSPParameterDefinition (0), module->XgetParameterDefinition (0));
    // 5 exists but is a CTL parameter, 7 and 127 are unused, and 200 was turned away while
    // loading. All four must give null rather than a neighbouring or wrongly typed object.
    for (const int id : { 5, 7, 127, 200 })
        EXPECT_EQ (module->XgetDSPParameterDefinition ((unsigned char) id), nullptr) << id;
}

TEST (XDefinitionDSPModule, ALogicModuleHasNoCostsAndARefusedRowReadsNothing)
{
    const auto logic = xload<XDSPModuleDefinition> ("<DEFINITION ID=\"800000\" NAME=\"LIN____C\"><IO G_0_T_17_OUT=\"1\"/>"
                                                    "<CTL_PARAMETER ID=\"0\" NAME=\"VALUE\"/></DEFINITION>");
    // The row has no cost child for either family, so all costs must read as 0 instead of
    // uninitialised values.
    for (int t = 0; t < KorvelDSPTypeCount; ++t)
    {
        EXPECT_EQ (logic->XgetMIPsBase (t), 0);
        EXPECT_EQ (logic->XgetPerCoreLimitCount (t), 0);
        EXPECT_EQ (logic->XgetSingleDMGroup (t), 0);
        for (int k = 0; k < KorvelDSPMemoryTypeCount; ++k)
            EXPECT_EQ (logic->XgetMemBase (t, k), 0);
    }
    EXPECT_EQ (logic->XgetDimension (0, 17, 1), 1);

    XLogCapture log;
    // Built by hand instead of through xload because the return value matters here: 0 is how
    // XloadXML reports a refused row.
    auto refused = std::make_unique<XDSPModuleDefinition>();
    EXPECT_EQ (refused->XloadXML (xparse ("<DEFINITION SUPPORTED_PROCESSOR=\"(A)\"><DSP_PARAMETER ID=\"1\"/></DEFINITION>").get()), 0u);
    EXPECT_EQ (refused->XgetSupportedProcessor(), String());
    // The refusal for the missing ID comes before attributes and children are read, so the
    // otherwise valid DSP_PARAMETER with ID 1 leaves no trace.
    EXPECT_TRUE (refused->XgetParameterIDList().isEmpty());
}

//==============================================================================
TEST (XDefinitionAWModule, ParametersByIDAndByHandle)
{
    XLogCapture log;
    // Parameters can be reached by ID and by HANDLE, and the two follow different rules. An ID
    // must be unique, so the second ID 2 is dropped and logged. A handle may repeat or be absent
    // without an error, and both "gain" parameters are kept. The DSP_PARAMETER child is not an
    // AW_DSP_PARAMETER and is passed over.
    const auto module = xload<XAWDSPModuleDefinition> (
        "<DEFINITION ID=\"900\" NAME=\"AW_MIX\" CHANNEL_PARAM=\"numChannels\">"
        "<AW_DSP_PARAMETER ID=\"1\" NAME=\"NOHANDLE\"/>"
        "<AW_DSP_PARAMETER ID=\"2\" NAME=\"GAIN\" HANDLE=\"gain\"/>"
        "<AW_DSP_PARAMETER ID=\"3\" NAME=\"GAIN2\" HANDLE=\"gain\"/>"
        "<AW_DSP_PARAMETER ID=\"2\" NAME=\"AGAIN\" HANDLE=\"again\"/>"
        "<AW_DSP_PARAMETER ID=\"130\" HANDLE=\"high\"/>"
        "<AW_DSP_PARAMETER ID=\"4\" NAME=\"EMPTY\"/>"
        "<DSP_PARAMETER ID=\"9\" HANDLE=\"other\"/>"
        "</DEFINITION>");

    EXPECT_EQ (module->XgetChannelParameterName(), String ("numChannels"));
    EXPECT_EQ (module->XgetParameterIDList(), Array<uint8> (1, 2, 3, 4));
    EXPECT_EQ (log.XcountErrorLines ("XAWDSPModuleDefinition->XloadXML: Duplicate parameter ID :2"), 1);
    // 130 - 256 = -126, the same signed 8-bit limit as for the other module kind.
    EXPECT_EQ (log.XcountErrorLines ("XAWDSPModuleDefinition->XloadXML: Duplicate parameter ID :-126"), 1);

    // Two parameters share this handle; the lookup returns the one added first, ID 2. The other
    // stays reachable through its ID 3.
    EXPECT_EQ (module->XgetParameterDefinition (String ("gain"))->XgetDefinitionName(), String ("GAIN"));
    // Parameters without a HANDLE are found under an empty string. IDs 1 and 4 both qualify, and
    // again the first added wins.
    EXPECT_EQ (module->XgetParameterDefinition (String())->XgetDefinitionName(), String ("NOHANDLE"));
    // This handle belonged to the dropped duplicate of ID 2, so it must not lead to the kept
    // parameter with that ID.
    EXPECT_EQ (module->XgetParameterDefinition (String ("again")), nullptr);
    EXPECT_EQ (module->XgetParameterDefinition (String ("other")), nullptr);
    // The lookup is overloaded for handles and IDs; the cast to unsigned char picks the ID version
    // explicitly.
    EXPECT_EQ (module->XgetParameterDefinition ((unsigned char) 3)->XgetDefinitionName(), String ("GAIN2"));
    EXPECT_EQ (module->XgetParameterDefinition ((unsigned char) 130), nullptr);

    EXPECT_EQ (xcaptureWrite ([&] (FileOutputStream* s) { return module->XupdateXML (s); }),
               String (" ID=\"900\" NAME=\"AW_MIX\" DESC=\"\" CAT1=\"\" CAT2=\"\""));

    const auto bare = xload<XAWDSPModuleDefinition> ("<DEFINITION ID=\"901\"/>");
    EXPECT_EQ (bare->XgetChannelParameterName(), String());

    // A refused root still reads its parameters; its library discards it whole.
    const auto refused = xload<XAWDSPModuleDefinition> ("<DEFINITION CHANNEL_PARAM=\"x\"><AW_DSP_PARAMETER ID=\"1\"/></DEFINITION>");
    // The root's own attribute is skipped after the refusal, yet the child is still added.
    // XDSPModuleDefinition behaves differently and reads no children in that case, so a parameter
    // list with entries does not prove that the load succeeded.
    EXPECT_EQ (refused->XgetChannelParameterName(), String());
    EXPECT_EQ (refused->XgetParameterIDList().size(), 1);
}
