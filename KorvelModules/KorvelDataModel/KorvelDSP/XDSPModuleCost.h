#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"

class XDSPModuleDefinition;

/*  What one DSP module costs on a processor core: the MIPS and the seven memory kinds that its
    definition, its channel and band counts and the sampling rate give, and the shares of a
    core's capacity they take. Room combiners and FIR filters whose definitions fix their costs
    take them from the tables below, one row per processor family. */
class XDSPModuleCost
{
public:
    // The shape of the module that the costs depend on.
    struct XShape
    {
        int dspType = 0;        // KorvelDSPType, 0 or 1
        int inGroups = 0;
        int outGroups = 0;
        int bands = 0;
        KorvelDSPSamplingRate rate = KorvelDSPSamplingRate48K;
    };

    // The figures; a computation that cannot take a table figure leaves that figure as it was.
    struct XFigures
    {
        uint32 mips = 0;
        uint32 memory[KorvelDSPMemoryTypeCount] = {};
        double mipsPercentage = 0.0;
        double memoryPercentage[KorvelDSPMemoryTypeCount] = {};
    };

    // Computes the figures of a module of that shape into `figures`; coreMemory holds the
    // core's seven capacities. A capacity of 0 leaves its percentage unchanged.
    static void Xcalculate (const XDSPModuleDefinition& definition, const XShape& shape,
                            uint32 coreMIPS, const uint32* coreMemory, XFigures& figures);

    // The channel count n that the per-channel costs are counted by.
    static uint32 XgetChannelCount (const XDSPModuleDefinition& definition, const XShape& shape);

    // The IO pins a module with that many input and output points counts on its core: a side
    // without points counts as many as the other side, and one more for the module itself.
    static uint16 XgetIOPinCount (int inputPoints, int outputPoints) noexcept
    {
        const auto in = (uint16) inputPoints;
        const auto out = (uint16) outputPoints;
        return (uint16) ((inputPoints > 0 ? in : out) + (outputPoints > 0 ? out : in) + 1);
    }

    static constexpr int C_roomCombinerMaxChannels = 32;
    static constexpr int C_firMaxBands = 12;
    static constexpr uint32 C_roomCombinerID = 125;
    static constexpr uint32 C_firID = 65;
    static constexpr uint32 C_customFirID = 66;

    static const uint32 C_roomCombinerMIPs[KorvelDSPTypeCount][C_roomCombinerMaxChannels];
    static const uint32 C_roomCombinerDM[KorvelDSPTypeCount][C_roomCombinerMaxChannels];
    static const uint32 C_firMIPs[KorvelDSPTypeCount][C_firMaxBands];
    static const uint32 C_firDM[KorvelDSPTypeCount][C_firMaxBands];
    static const uint32 C_firPM[KorvelDSPTypeCount][C_firMaxBands];

private:
    // The table entry for a count of 1 to the table's length on family t; false (and a log
    // line) when the count or the family lies outside the table.
    static bool xroomCombinerEntry (const uint32 (&table)[KorvelDSPTypeCount][C_roomCombinerMaxChannels],
                                    int t, uint32 n, uint32& entry);
    static bool xfirEntry (const uint32 (&table)[KorvelDSPTypeCount][C_firMaxBands],
                           int t, int bands, uint32& entry);
    static uint32 xscaleByRate (uint32 value, KorvelDSPSamplingRate rate) noexcept;
};
