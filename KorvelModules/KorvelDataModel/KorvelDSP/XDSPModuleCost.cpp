/*
 * Estimates what one DSP block costs its processor: a MIPS figure, a figure per memory type, and
 * the share of the core each one takes. Xcalculate drives the work. It first reduces the block's
 * shape to one channel count, then prices that count either by a linear formula from the module
 * definition or, for room combiner and FIR definitions marked as hardcoded, from the fixed tables
 * here. Sampling rate scaling comes next and the percentages last, because they are taken from the
 * finished figures. The code keeps no state between calls; results go into the caller's XFigures.
 */
#include "KorvelDataModel/KorvelDSP/XDSPModuleCost.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelUtility/XLogger.h"

// Rows are indexed by DSP type and columns by channel count minus one, so 2 channels on type 1
// read 12028.
const uint32 XDSPModuleCost::C_roomCombinerMIPs[KorvelDSPTypeCount][C_roomCombinerMaxChannels] =
{
    { 0, 3515, 5213, 7175, 9401, 11891, 14645, 17663,
      20945, 24491, 28301, 32375, 36713, 41315, 46181, 51311,
      57600, 63000, 69000, 75600, 82200, 88800, 96000, 103800,
      111000, 118800, 127200, 135600, 144600, 153600, 162600, 172200 },
    { 0, 12028, 13049, 14474, 16256, 18566, 21113, 24182,
      26924, 29768, 32846, 36158, 39704, 43065, 46586, 50705,
      57600, 63000, 69000, 75000, 81600, 88800, 95400, 103200,
      110400, 118200, 126600, 135000, 143400, 152400, 161400, 170400 }
};

const uint32 XDSPModuleCost::C_roomCombinerDM[KorvelDSPTypeCount][C_roomCombinerMaxChannels] =
{
    { 0, 458, 548, 650, 764, 890, 1028, 1178, 1340, 1514, 1700, 1898, 2108, 2330, 2564, 2810,
      3068, 3338, 3620, 3914, 4220, 4538, 4868, 5210, 5564, 5930, 6308, 6698, 7100, 7514, 7940, 8378 },
    { 0, 458, 548, 650, 764, 890, 1028, 1178, 1340, 1514, 1700, 1898, 2108, 2330, 2564, 2810,
      3068, 3338, 3620, 3914, 4220, 4538, 4868, 5210, 5564, 5930, 6308, 6698, 7100, 7514, 7940, 8378 }
};

// Rows are indexed by DSP type, columns by band count minus one. The columns for 10, 11 and 12
// bands hold equal values, and the row for type 0 is all zeros, so a lookup there succeeds with 0.
const uint32 XDSPModuleCost::C_firMIPs[KorvelDSPTypeCount][C_firMaxBands] =
{
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { 4578, 8674, 12770, 16866, 20962, 25058, 33250, 66018, 98786, 131554, 131554, 131554 }
};

const uint32 XDSPModuleCost::C_firDM[KorvelDSPTypeCount][C_firMaxBands] =
{
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { 147, 275, 403, 531, 659, 787, 1043, 2067, 3091, 4115, 4115, 4115 }
};

const uint32 XDSPModuleCost::C_firPM[KorvelDSPTypeCount][C_firMaxBands] =
{
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { 134, 262, 390, 518, 646, 774, 1030, 2054, 3078, 4102, 4102, 4102 }
};

namespace
{
    void xlogRoomCombinerCount (uint32 n)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::XcalculateModuleResource: Room combiner exceed number of channels :!"
                                           + String (n));
    }

    void xlogFIRBands (int bands)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::XcalculateModuleResource: FIR exceed number of Frequency Band :!"
                                           + String (bands));
    }

    bool xisKnownFamily (int t)
    {
        if (isPositiveAndBelow (t, (int) KorvelDSPTypeCount))
            return true;
        XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::XcalculateModuleResource: Invalid DSP device Type:" + String (t));
        return false;
    }
}

// Writes entry only on success, so after a false return the caller's value stands. The count is
// tested before the type, so a call wrong in both logs only the count.
bool XDSPModuleCost::xroomCombinerEntry (const uint32 (&table)[KorvelDSPTypeCount][C_roomCombinerMaxChannels],
                                         int t, uint32 n, uint32& entry)
{
    // A file may hold any group count; only 1 to 32 channels have a figure.
    if (n < 1 || n > (uint32) C_roomCombinerMaxChannels)
    {
        xlogRoomCombinerCount (n);
        return false;
    }
    if (! xisKnownFamily (t))
        return false;
    entry = table[t][n - 1];
    return true;
}

bool XDSPModuleCost::xfirEntry (const uint32 (&table)[KorvelDSPTypeCount][C_firMaxBands], int t, int bands, uint32& entry)
{
    // The band count comes from the file's NUM_FRQ; only 1 to 12 select a filter length.
    if (bands < 1 || bands > C_firMaxBands)
    {
        xlogFIRBands (bands);
        return false;
    }
    if (! xisKnownFamily (t))
        return false;
    entry = table[t][bands - 1];
    return true;
}

uint32 XDSPModuleCost::xscaleByRate (uint32 value, KorvelDSPSamplingRate rate) noexcept
{
    if (rate == KorvelDSPSamplingRate96K)
        return value * 2u;
    if (rate == KorvelDSPSamplingRate192K)
        return value * 4u;
    return value;
}

// Multiplies input groups by output groups and bands, skipping factors of 0 or 1. For example, 2
// inputs, 3 outputs and 4 bands give 24, but 2 when the definition counts channels only.
uint32 XDSPModuleCost::XgetChannelCount (const XDSPModuleDefinition& definition, const XShape& shape)
{
    auto n = (uint32) shape.inGroups;
    if (! definition.XisCalculateChannelOnly (shape.dspType))
    {
        if (shape.outGroups > 1)
            n *= (uint32) shape.outGroups;
        if (shape.bands > 1)
            n *= (uint32) shape.bands;
    }
    return n;
}

void XDSPModuleCost::Xcalculate (const XDSPModuleDefinition& definition, const XShape& shape,
                                 uint32 coreMIPS, const uint32* coreMemory, XFigures& figures)
{
    const int t = shape.dspType;
    const auto id = definition.XgetDefinitionID();
    const bool fixedMIPS = definition.XisMIPSHardcode (t);
    const bool fixedDM = definition.XisDMHardcode (t);
    const bool isFIR = id == C_firID || id == C_customFirID;
    const auto n = XgetChannelCount (definition, shape);
    // A single-channel, single-band block is priced as base plus first channel even when the
    // definition is hardcoded, so the tables are not consulted for it.
    const bool single = n <= 1 && shape.bands <= 1;

    // When a table lookup fails, or a hardcoded definition has another ID, figures.mips keeps the
    // value it came in with, and that value is still scaled below.
    if (single)
        figures.mips = (uint32) definition.XgetMIPsBase (t) + (uint32) definition.XgetMIPs1Channel (t);
    else if (! fixedMIPS)
        figures.mips = (uint32) definition.XgetMIPsBase (t) + (uint32) definition.XgetMIPs1Channel (t)
                       + (uint32) definition.XgetMIPsAddChannel (t) * (n - 1u);
    else if (id == C_roomCombinerID)
        xroomCombinerEntry (C_roomCombinerMIPs, t, n, figures.mips);
    else if (isFIR)
    {
        uint32 entry = 0;
        if (xfirEntry (C_firMIPs, t, shape.bands, entry))
            figures.mips = n * entry;
    }

    // Scaling must precede the percentage, which would otherwise ignore the rate. A core figure of
    // 0 leaves the percentage as it was, avoiding a division by zero.
    figures.mips = xscaleByRate (figures.mips, shape.rate);
    if (coreMIPS > 0)
        figures.mipsPercentage = (double) figures.mips / (double) coreMIPS * 100.0;

    // The DM hardcode flag also selects the PM table for FIR blocks at index 2. A room combiner
    // uses its table at index 0 only; its other memory types follow the linear formula.
    for (int k = 0; k < KorvelDSPMemoryTypeCount; ++k)
    {
        auto& memory = figures.memory[k];
        uint32 entry = 0;
        if (single)
            memory = (uint32) definition.XgetMemBase (t, k) + (uint32) definition.XgetMem1Channel (t, k);
        else if (k == 0 && fixedDM && id == C_roomCombinerID)
            xroomCombinerEntry (C_roomCombinerDM, t, n, memory);
        else if (k == 0 && fixedDM && isFIR)
        {
            if (xfirEntry (C_firDM, t, shape.bands, entry))
                memory = n * entry;
        }
        else if (k == 2 && fixedDM && isFIR)
        {
            if (xfirEntry (C_firPM, t, shape.bands, entry))
                memory = n * entry;
        }
        else
            memory = (uint32) definition.XgetMemBase (t, k) + (uint32) definition.XgetMem1Channel (t, k)
                     + (uint32) definition.XgetMemAddChannel (t, k) * (n - 1u);

        // Only memory type 6 grows with the sampling rate.
        if (k == 6)
            memory = xscaleByRate (memory, shape.rate);
        // Rounds odd sizes up to even before the percentage is taken: 3 channels of a 147 entry
        // give 441, stored as 442.
        if ((memory & 1u) != 0)
            ++memory;
        if (coreMemory != nullptr && coreMemory[k] > 0)
            figures.memoryPercentage[k] = (double) memory / (double) coreMemory[k] * 100.0;
    }
}
