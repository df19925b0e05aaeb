/*
 * Estimates the processor time and memory that a schematic's DSP modules take, and assigns the
 * modules to cores. One pass totals the whole schematic and shows an even share per core; the
 * multi-core pass starts from those totals, walks a given sequence and moves to the next core when
 * an instance limit, the share or the memory calls for it. Both cost a module against the tallies
 * of what was placed before it, then record it there. The resourceChanged flag gates both: they
 * return at once when it is clear, and clear it when done.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

namespace
{
    // The share of a core that the processor keeps for itself. The figures were single-precision
    // constants, and the devices' figures were computed with them widened.
    double xgetOverheadFactor (KorvelDSPType type)
    {
        switch (type)
        {
            // Widened, 0.13f lies just below 0.13: on a core of 1000 MIPS the share is 129.99999
            // and truncates to 129, where a double 0.13 would give 130.
            case KorvelDSPTypeCabrelon: return (double) 0.13f;
            case KorvelDSPTypeTaldor:   return (double) 0.15f;
            default:                    return 0.0;
        }
    }

    // Leaving a core needs this much room for the memory still to place.
    constexpr double C_memoryMargin = 1.1;
    constexpr unsigned int C_dynamicIDsPerCore = 4096;
}

// Shared groups and instance budgets are forgotten together, so the next module is costed as if it
// were the first on an empty core.
void XSchematicContainer::XCoreTallies::xclear()
{
    mipsGroups.clearQuick();
    memoryGroups.clearQuick();
    instanceBudget.clear();
}

unsigned int XSchematicContainer::xgetAccountedCoreCount() const noexcept
{
    // The count is kept as read; the figures and the netlist have room for one or two cores.
    return jlimit (1u, (unsigned int) C_maxResourceCore, numberOfDSPCore);
}

KorvelDSPSamplingRate XSchematicContainer::xgetCheckedSamplingRate (const char* operation) const
{
    if (isPositiveAndBelow ((int) samplingRate, (int) numElementsInArray (XSystemSetting::C_samplingRateName)))
        return samplingRate;
    XLogger::Xlog (XLogLevelError, String ("XSchematicContainer::") + operation + ": Invalid sampling rate :" + String ((int) samplingRate)
                                       + ", taken as 0");
    return KorvelDSPSamplingRate48K;
}

unsigned int XSchematicContainer::xgetReservedDataMemory (int audioBuffers, int logicBuffers) const noexcept
{
    // A buffer count of zero or less means unknown, and the audio part then falls back to the
    // largest IO the device can have. With 16 audio and 10 logic buffers the reserve is 16 * 64 +
    // 10 = 1034. The sum is made in 64 bits and held at the 32-bit maximum, so it cannot wrap to a
    // small reserve.
    const uint64 audio = audioBuffers > 0 ? (uint64) audioBuffers : (uint64) maxAudioIO + maxNetworkIO;
    const uint64 reserved = audio * 64 + (logicBuffers > 0 ? (uint64) logicBuffers : 0);
    return (unsigned int) jmin (reserved, (uint64) 0xFFFFFFFFu);
}

double XSchematicContainer::xgetMemoryPercentage (double used, int kind, unsigned int reserved) const noexcept
{
    // The caller must have checked that this kind has a capacity above zero, since it is a divisor
    // below. The reserve applies to kind 0 alone.
    const double capacity = deviceMemory[kind];
    const double kept = kind == 0 ? (double) reserved : 0.0;
    // A reserve that leaves no room makes the design overfull: the reserve counts as used.
    if (capacity > kept)
        return used * 100.0 / (capacity - kept);
    // With capacity 1000 and 400 used, a reserve of 200 gives 400 / 800 = 50 percent above, while
    // a reserve of 1200 gives 1600 / 1000 = 160 percent here. The result is never below 100 on
    // this path.
    return (used + kept) * 100.0 / capacity;
}

void XSchematicContainer::xobtainComponentResource (XDSPCompilableComponent* module, const XModuleCoreTraits& traits, bool recalculate,
                                                    unsigned int& mips, unsigned int* memory, const XCoreTallies& tallies)
{
    // Recalculating stores fresh figures in the module, which the next call reads back; without it
    // the figures from an earlier calculation are used.
    if (recalculate)
        module->XcalculateModuleResource (deviceMIPS, deviceMemory, xgetCheckedSamplingRate ("xobtainComponentResource"));
    module->XgetModuleResource (mips, memory);

    // Modules of one group share their processor cost: once the group is in the tallies, further
    // members cost nothing. The tallies are only read here, so xassignObjectPerCoreLimit must run
    // after this call, or the first member would find its own group and be free too.
    const int mipsGroup = traits.singleMIPsGroup;
    if (traits.singleMIPs && mipsGroup != 0 && tallies.mipsGroups.contains (mipsGroup))
        mips = 0;

    const int* base = traits.singleDMBase;
    const int memoryGroup = traits.singleDMGroup;
    if (base != nullptr && memoryGroup != 0)
    {
        const bool counted = tallies.memoryGroups.contains (memoryGroup);
        // Where the base has a figure, it replaces the module's own: the full base while the group
        // is not yet tallied, zero afterwards. Kinds with a zero base keep the module's own
        // figure.
        for (int kind = 0; kind < C_memoryKindCount; ++kind)
            if (base[kind] != 0)
                memory[kind] = counted ? 0u : (unsigned int) base[kind];
    }
}

bool XSchematicContainer::xcheckOverObjectPerCoreLimit (XDSPCompilableComponent* module, const XModuleCoreTraits& traits,
                                                        const XCoreTallies& tallies)
{
    if (! traits.limited || traits.perCoreLimit <= 0)
        return false;
    const int id = (int) module->XgetObjectID();
    // The budget holds the instances still allowed, and an object without an entry has not been
    // placed yet. With a limit of 2 the entry goes to 1, then 0, and the third instance is
    // reported here.
    return tallies.instanceBudget.contains (id) && tallies.instanceBudget[id] == 0;
}

void XSchematicContainer::xassignObjectPerCoreLimit (XDSPCompilableComponent* module, const XModuleCoreTraits& traits,
                                                     XCoreTallies& tallies)
{
    const int limit = traits.perCoreLimit;
    if (traits.limited && limit > 0)
    {
        const int id = (int) module->XgetObjectID();
        if (! tallies.instanceBudget.contains (id))
            tallies.instanceBudget.set (id, limit - 1);
        else if (tallies.instanceBudget[id] > 0)
            tallies.instanceBudget.set (id, tallies.instanceBudget[id] - 1);
        else
        {
            // Both passes clear the tallies when the check reports a spent budget, so a zero entry
            // does not reach this point from them. The budget is restarted as for a first
            // instance.
            XLogger::Xlog (XLogLevelError, "XSchematicContainer::xassignObjectPerCoreLimit: ***** Should not hit this case. Program error!");
            tallies.instanceBudget.set (id, limit - 1);
        }
    }

    const int mipsGroup = traits.singleMIPsGroup;
    if (traits.singleMIPs && mipsGroup != 0)
        tallies.mipsGroups.addIfNotAlreadyThere (mipsGroup);

    const int* base = traits.singleDMBase;
    const int memoryGroup = traits.singleDMGroup;
    if (base != nullptr && base[0] != 0 && memoryGroup != 0)
        tallies.memoryGroups.addIfNotAlreadyThere (memoryGroup);
}

//==============================================================================
void XSchematicContainer::xreGenerateSchematicResource (bool recalculate, int audioBuffers, int logicBuffers, unsigned int& mipsUsed,
                                                        unsigned int* memoryUsed)
{
    // The output arguments are left untouched on this return, so callers need to initialise them.
    if (! resourceChanged)
        return;

    const unsigned int reserved = xgetReservedDataMemory (audioBuffers, logicBuffers);
    const unsigned int cores = xgetAccountedCoreCount();
    // The total starts with the processor's own share on all cores: two cores of 1000 MIPS at 0.15
    // begin at 300.
    mipsUsed = (unsigned int) (cores * (double) deviceMIPS * xgetOverheadFactor (dspType));
    uint64 mipsTotal = mipsUsed;
    uint64 memoryTotal[C_memoryKindCount] = {};

    XCoreTallies tallies;
    for (auto* module : xgetDSPModuleChildren())
    {
        // One schematic as a whole may hold more instances than a core: the count starts again.
        const auto traits = module->XgetCoreTraits (dspType);
        if (xcheckOverObjectPerCoreLimit (module, traits, tallies))
            tallies.xclear();
        unsigned int mips = 0;
        unsigned int memory[C_memoryKindCount] = {};
        xobtainComponentResource (module, traits, recalculate, mips, memory, tallies);
        mipsTotal += mips;
        for (int kind = 0; kind < C_memoryKindCount; ++kind)
            memoryTotal[kind] += memory[kind];
        xassignObjectPerCoreLimit (module, traits, tallies);
        // Everything starts on core 0; the multi-core pass then overwrites this for the modules in
        // its sequence.
        module->XsetDSPCore (0);
    }

    // The sums run in 64 bits and stop at the 32-bit maximum, so a huge design reads as overfull
    // instead of wrapping to a small figure.
    mipsUsed = (unsigned int) jmin (mipsTotal, (uint64) 0xFFFFFFFFu);
    for (int kind = 0; kind < C_memoryKindCount; ++kind)
        memoryUsed[kind] = (unsigned int) jmin (memoryTotal[kind], (uint64) 0xFFFFFFFFu);

    for (unsigned int core = 0; core < cores; ++core)
    {
        // Each core shows the same average: 1200 MIPS on two cores of 1000 gives 60 percent.
        if (deviceMIPS > 0)
            mipsUsage[core] = mipsUsed * 100.0 / cores / deviceMIPS;
        for (int kind = 0; kind < C_memoryKindCount; ++kind)
            if (deviceMemory[kind] > 0)
                memoryUsage[core][kind] = xgetMemoryPercentage (memoryUsed[kind] / (double) cores, kind, reserved);
    }
    resourceChanged = false;
}

void XSchematicContainer::xreGenerateSchematicMultiCoreResource (bool recalculate, int audioBuffers, int logicBuffers,
                                                                 const Array<XDSPCompilableComponent*>& sequence, bool& overflow,
                                                                 String& message)
{
    if (! resourceChanged)
        return;

    unsigned int mipsTotal = 0;
    unsigned int remaining[C_memoryKindCount] = {};
    // Any recalculation happens in this call, so the costs below are fetched with false. It also
    // leaves the schematic's memory totals in remaining, which shrink as modules are placed.
    xreGenerateSchematicResource (recalculate, audioBuffers, logicBuffers, mipsTotal, remaining);

    const unsigned int cores = xgetAccountedCoreCount();
    const unsigned int lastCore = cores - 1;
    const double capacity = deviceMIPS;
    // The average has to be read before the loop below overwrites mipsUsage. At 60 percent of 1000
    // MIPS the target is 600 per core.
    const int64 targetShare = (int64) (mipsUsage[0] * capacity / 100.0);
    const unsigned int reserved = xgetReservedDataMemory (audioBuffers, logicBuffers);
    const double factor = xgetOverheadFactor (dspType);
    const int64 coreOverhead = (int64) (capacity * factor);

    // The room each kind of memory has on a core; none when the reserve takes it all.
    int64 room[C_memoryKindCount];
    for (int kind = 0; kind < C_memoryKindCount; ++kind)
        room[kind] = jmax ((int64) 0, (int64) deviceMemory[kind] - (kind == 0 ? (int64) reserved : 0));

    bool closed[C_maxResourceCore] = {};
    for (unsigned int core = 0; core < cores; ++core)
    {
        // A core that receives no module shows the processor's own share.
        mipsUsage[core] = factor * 100.0;
        for (auto& figure : memoryUsage[core])
            figure = 0.0;
    }

    overflow = false;
    StringArray overflowLines;

    unsigned int current = 0;
    unsigned int dynamicID = 0;
    int64 coreMIPS = coreOverhead;
    int64 coreMemory[C_memoryKindCount] = {};
    XCoreTallies tallies;

    const auto closeCore = [&] (unsigned int core)
    {
        if (deviceMIPS > 0)
            mipsUsage[core] = (double) coreMIPS * 100.0 / capacity;
        for (int kind = 0; kind < C_memoryKindCount; ++kind)
            if (deviceMemory[kind] > 0)
                memoryUsage[core][kind] = xgetMemoryPercentage ((double) coreMemory[kind], kind, reserved);
    };
    const auto takeFromRemaining = [&] (const unsigned int* memory)
    {
        // Stops at zero because a group shared by modules on two cores is charged on both, so the
        // amounts taken can exceed the total counted once.
        for (int kind = 0; kind < C_memoryKindCount; ++kind)
            remaining[kind] = remaining[kind] > memory[kind] ? remaining[kind] - memory[kind] : 0u;
    };

    for (auto* module : sequence)
    {
        if (module == nullptr)
            continue;

        const auto traits = module->XgetCoreTraits (dspType);
        bool change = xcheckOverObjectPerCoreLimit (module, traits, tallies);
        if (change)
        {
            // Cleared before the cost is fetched, so that the module pays for its shared groups in
            // full and gets a new budget. On the last core it is still placed; the overflow is
            // reported once per distinct line.
            tallies.xclear();
            if (current == lastCore)
            {
                overflow = true;
                const String line = XLiteral::XgetString (356) + module->XgetObjectDefinitionDescription() + XLiteral::XgetString (357);
                if (! overflowLines.contains (line))
                {
                    overflowLines.add (line);
                    message << line << "\n";
                }
            }
        }

        unsigned int moduleMIPS = 0;
        unsigned int moduleMemory[C_memoryKindCount] = {};
        xobtainComponentResource (module, traits, false, moduleMIPS, moduleMemory, tallies);

        // Without a MIPS capacity no share can be used up.
        if (! change && deviceMIPS > 0)
        {
            // The test looks at the core before the module is added, so a core may pass its share
            // by one module: with a target of 600, a core at 590 still takes 50, and the next
            // module with a cost leaves. Modules that cost no MIPS do not trigger the move.
            if (moduleMIPS != 0 && coreMIPS > targetShare)
            {
                // The core is left when its share is used, unless the memory still to place
                // would not fit into the cores left.
                const double coresLeft = (double) (cores - current - 1);
                change = true;
                // With room for 1000 on one core left, 950 still to place needs 1045 and keeps the
                // module here, while 900 needs 990 and lets it go. The module itself is still part
                // of remaining.
                for (int kind = 0; kind < C_memoryKindCount && change; ++kind)
                    if (remaining[kind] * C_memoryMargin > (double) room[kind] * coresLeft)
                        change = false;
            }
            else if (targetShare < (int64) capacity && coreMIPS + moduleMIPS > (int64) capacity && current < cores)
                change = true;
        }

        // Full memory asks for a move even when the test above decided to stay. Reaching the room
        // exactly already counts as full.
        for (int kind = 0; kind < C_memoryKindCount && ! change; ++kind)
            if (deviceMemory[kind] > 0 && coreMemory[kind] + moduleMemory[kind] >= room[kind])
                change = true;

        // An output module moves on even if it would fit, and a feedback module stays on the
        // current core whatever the limits say. On the last core everything stays, so its figures
        // can pass 100 percent without setting overflow.
        if ((module->XisOutput() || change) && ! module->XisFeedback() && current < lastCore)
        {
            // The core is closed before the module is added, so its figures cover just the modules
            // that stay on it.
            closeCore (current);
            closed[current] = true;
            ++current;
            // Each core numbers its modules from its own block: core 1 starts at 4096.
            dynamicID = current * C_dynamicIDsPerCore;
            tallies.xclear();
            // The module is the first of its core: a group counted on the core before counts here again.
            xobtainComponentResource (module, traits, false, moduleMIPS, moduleMemory, tallies);
            coreMIPS = coreOverhead + moduleMIPS;
            for (int kind = 0; kind < C_memoryKindCount; ++kind)
                coreMemory[kind] = moduleMemory[kind];
            takeFromRemaining (moduleMemory);
            // With two cores at most, one move reaches the last core, where output modules belong.
        }
        else
        {
            coreMIPS += moduleMIPS;
            for (int kind = 0; kind < C_memoryKindCount; ++kind)
                coreMemory[kind] += moduleMemory[kind];
            takeFromRemaining (moduleMemory);
        }

        // Recorded after the tallies were possibly cleared by a move, so the module counts towards
        // the core it ends up on.
        xassignObjectPerCoreLimit (module, traits, tallies);
        module->XsetDSPCore (current);
        module->XsetComponentDynamicModuleID ((uint16) dynamicID++);
    }

    // The core still open at the end has not had its figures written by a move.
    if (! closed[current] && current < cores)
        closeCore (current);
    resourceChanged = false;
}

//==============================================================================
void XSchematicContainer::XupdateSchematicResource()
{
    // Set first, because the passes do nothing while the flag is clear.
    resourceChanged = true;
    xrecomputeResource (true);
}

bool XSchematicContainer::XcheckDSPModuleCountReached (KorvelObjectID objectID, unsigned int maximum)
{
    unsigned int count = 0;
    for (auto* child : XgetAllChildrenArray())
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (child); module != nullptr && module->XgetObjectID() == objectID)
            ++count;
    // True once the maximum is met, not just passed: two instances with a maximum of 2 give true,
    // and a maximum of 0 is reached by an empty schematic.
    return count >= maximum;
}

unsigned int XSchematicContainer::XcheckNumberOfLimitedPowerDSPParameter()
{
    // Without a hardware module the answer is 0, and a negative count is raised to 0 before the
    // cast, which would otherwise turn it into a huge number.
    return hardwareModule != nullptr ? (unsigned int) jmax (0, hardwareModule->XcheckNumberOfLimitedPowerDSPParameter()) : 0u;
}
