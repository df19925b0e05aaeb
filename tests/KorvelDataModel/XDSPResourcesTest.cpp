#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleCost.h"
#include "KorvelID/XLogCapture.h"

#include <gtest/gtest.h>

namespace
{
    // Definitions whose costs make each branch visible: the plain figures are small and odd, so
    // that a table figure, a per-channel sum and the even rounding can be told apart.
    std::unique_ptr<XDSPModuleDefinition> xresourceDefinition (int id, bool fixedCosts)
    {
        // The FIR filters count their costs by channel only, as their definitions say.
        String fixed = fixedCosts ? " MIPS_HARDCODE=\"TRUE\" DM_HARDCODE=\"TRUE\"" : "";
        if (id == 65 || id == 66)
            fixed << " CH_ONLY=\"TRUE\"";
        const String costs = " MIPS_BASE=\"100\" MIPS_1_CH=\"10\" MIPS_ADD_CH=\"5\" MEM_BASE=\"1 2 3 4 5 6 7\""
                             " MEM_1_CH=\"2 2 2 2 2 2 2\" MEM_ADD_CH=\"1 1 1 1 1 1 1\"";
        auto definition = std::make_unique<XDSPModuleDefinition>();
        definition->XloadXML (XDefinitionTest::xparse ("<DEFINITION ID=\"" + String (id) + "\" NAME=\"M" + String (id) + "\">"
                                                       "<DSP_CABRELON_MIPS" + fixed + costs + "/>"
                                                       "<DSP_TALDOR_MIPS" + fixed + costs + "/>"
                                                       "</DEFINITION>").get());
        return definition;
    }

    struct XResourceCase
    {
        const char* name;
        int id;
        bool fixedCosts;
        XDSPModuleCost::XShape shape;
        uint32 mips;
        uint32 memory0;
        uint32 memory2;
        uint32 memory6;
        const char* logLine;    // an error line the case must log, or nullptr for none
    };

    constexpr uint32 C_kept = 77777;   // a figure that a case must leave as it was
}

TEST (XDSPResources, FiguresOfEachBranch)
{
    const XResourceCase cases[] = {
        // 1 channel, 1 band: base + first channel, even for fixed costs (7 -> 8 for kind 6 is the rounding).
        { "single FIR", 65, true, { 1, 1, 1, 1 }, 110, 4, 6, 10, nullptr },
        { "8-channel room combiner, class 0", 125, true, { 1, 8, 1, 0, KorvelDSPSamplingRate48K }, 24182, 1178, 3 + 2 + 7, 7 + 2 + 7, nullptr },
        // Only kind 6 follows the rate.
        { "8-channel room combiner, class 2", 125, true, { 1, 8, 1, 0, KorvelDSPSamplingRate192K }, 96728, 1178, 12, 4 * 16, nullptr },
        { "2-channel FIR, band count 8", 65, true, { 1, 2, 1, 8 }, 2 * 66018, 2 * 2067, 2 * 2054, 7 + 2 + 1, nullptr },
        { "plain 3 x 2 block at class 1", 7, false, { 1, 3, 2, 0, KorvelDSPSamplingRate96K }, 2 * (100 + 10 + 5 * 5), 1 + 2 + 5, 3 + 2 + 5, 2 * (7 + 2 + 5), nullptr },
        { "33-channel room combiner", 125, true, { 1, 33, 1, 0 }, C_kept, C_kept + 1, 3 + 2 + 32 + 1, 7 + 2 + 32 + 1,
          "XDSPCompilableComponent::XcalculateModuleResource: Room combiner exceed number of channels :!33" },
        { "FIR band count 13", 66, true, { 1, 1, 1, 13 }, C_kept, C_kept + 1, C_kept + 1, 7 + 2 + 1,
          "XDSPCompilableComponent::XcalculateModuleResource: FIR exceed number of Frequency Band :!13" },
        // Counts from a file that would index before a table: logged, the figure kept.
        { "room combiner without input groups", 125, true, { 1, 0, 1, 2 }, C_kept, C_kept + 1, 4, 8,
          "XDSPCompilableComponent::XcalculateModuleResource: Room combiner exceed number of channels :!0" },
        { "FIR of band count 0, 2 channels", 65, true, { 1, 2, 1, 0 }, C_kept, C_kept + 1, C_kept + 1, 7 + 2 + 1,
          "XDSPCompilableComponent::XcalculateModuleResource: FIR exceed number of Frequency Band :!0" },
        { "FIR of a negative band count", 65, true, { 1, 2, 1, -3 }, C_kept, C_kept + 1, C_kept + 1, 7 + 2 + 1,
          "XDSPCompilableComponent::XcalculateModuleResource: FIR exceed number of Frequency Band :!-3" },
        // A family outside the definitions has no costs at all, and no table is read for it.
        { "room combiner of DSP type 2", 125, true, { 2, 4, 1, 0 }, 0, 0, 0, 0, nullptr },
    };

    const uint32 coreMemory[KorvelDSPMemoryTypeCount] = { 10000, 0, 0, 0, 0, 0, 0 };
    for (const auto& c : cases)
    {
        XLogCapture log;
        const auto definition = xresourceDefinition (c.id, c.fixedCosts);
        XDSPModuleCost::XFigures figures;
        figures.mips = C_kept;
        for (auto& memory : figures.memory)
            memory = C_kept;
        figures.memoryPercentage[1] = 42.0;

        XDSPModuleCost::Xcalculate (*definition, c.shape, 200000, coreMemory, figures);

        EXPECT_EQ (figures.mips, c.mips) << c.name;
        EXPECT_EQ (figures.memory[0], c.memory0) << c.name;
        EXPECT_EQ (figures.memory[2], c.memory2) << c.name;
        EXPECT_EQ (figures.memory[6], c.memory6) << c.name;
        EXPECT_DOUBLE_EQ (figures.mipsPercentage, figures.mips / 200000.0 * 100.0) << c.name;
        EXPECT_DOUBLE_EQ (figures.memoryPercentage[0], figures.memory[0] / 10000.0 * 100.0) << c.name;
        EXPECT_DOUBLE_EQ (figures.memoryPercentage[1], 42.0) << c.name;   // a capacity of 0 keeps it
        for (auto memory : figures.memory)
            EXPECT_EQ (memory % 2u, 0u) << c.name;
        if (c.logLine != nullptr)
            EXPECT_GE (log.XcountErrorLines (c.logLine), 1) << c.name;
        else
            EXPECT_EQ (log.XcountLinesContaining ("XDSPCompilableComponent::XcalculateModuleResource"), 0) << c.name;
    }
}

TEST (XDSPResources, IOPinCounts)
{
    const struct { int inputs, outputs; uint16 pins; } cases[] = {
        { 3, 2, 6 }, { 0, 4, 9 }, { 4, 0, 9 }, { 0, 0, 1 }, { 1, 1, 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XDSPModuleCost::XgetIOPinCount (c.inputs, c.outputs), c.pins) << c.inputs << "/" << c.outputs;
}
