/*
 * Turns the schematic's placed modules into a netlist, preset data and 3rd-party configuration for
 * one device. Each run first installs the buffer pools of the DSP family as a process-wide
 * environment, then initialises the modules, sorts them by level into a sequence, accounts for
 * resources and renumbers buffers when two cores are in use. Only then are records, parameters and
 * header counts written, because they depend on those final numbers. The steps share the sequence,
 * the two remap tables and the next free buffer numbers, all passed by reference. A step that
 * fails returns false and sets the error status, which stops the steps after it.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelDataModel/KorvelDSP/XDSPActionTriggerCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XDSPKorvelNetlist.h"
#include "KorvelID/XDSPKorvelPreset.h"
#include "KorvelID/XUniqueAudioIOBufferID.h"
#include "KorvelID/XUniqueLogicIOBufferID.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XPrefetch.h"
#include "KorvelUtility/XSystemSetting.h"
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
    // What a processor family allows a compiled design.
    struct XCompileLimits
    {
        // Percent of one core's MIPS, not an absolute figure; it is compared with the busiest
        // core.
        double mipsHardLimit;
        // Counted over the whole design with one running counter, not per core; the same holds for
        // the meters.
        unsigned int parameterLimit;
        unsigned int meterLimit;
        uint16 positionLimit;   // a core section's last usable fill position
        uint16 bufferBase;      // the first buffer number of the family's pools
        int presetSlots;
    };

    // Going over 100% MIPS is negotiable up to the hard limit: at 110% a Cabrelon design asks the
    // user, at 121% it is refused. The super-user setting is read again at each call, so a change
    // takes effect at the next compile. The default row is not reached through
    // xrunInCompileEnvironment, which refuses other types first.
    XCompileLimits xgetCompileLimits (KorvelDSPType type)
    {
        switch (type)
        {
            case KorvelDSPTypeCabrelon:
                return { 120.0, 4094, 1024, 4092, 0, 70 };
            case KorvelDSPTypeTaldor:
                return { XSystemSetting::XgetInstance()->SUPER_USER ? 300.0 : 130.0, 16384, 2048, 8188, 4096, 200 };
            default:
                return { 100.0, 4094, 2048, 4092, 0, 200 };
        }
    }

    constexpr unsigned int C_pinLimitPerCore = 1536;
    // Also the bufferBase of the Taldor row in xgetCompileLimits. The two must stay equal, since
    // the pools start at this number and the header counts subtract the other.
    constexpr uint16 C_taldorPinBase = 4096;
    // The MIPS one audio buffer costs to carry from one core to the other.
    constexpr double C_interCoreBufferMIPS = 300.0;

    // Where each card kind's points start among the processor's buffers.
    struct XCardOffset
    {
        std::function<bool (XDSPPhysicalIOCardComponent*)> isKind;
        uint16 offset;
    };

    // The cast also accepts classes derived from Card, which makes the order of the table below
    // matter.
    template <typename Card>
    bool xisCardOf (XDSPPhysicalIOCardComponent* card)    { return dynamic_cast<Card*> (card) != nullptr; }

    // The first matching row wins, so a card class that derives from another one listed here has
    // to stand before it. Offsets repeat between rows because they count within a kind of buffer,
    // not over the whole processor.
    const XCardOffset C_cardOffsets[] = {
        { &xisCardOf<XDSPAudioPhysicalIOCardComponent>, 0 },
        { &xisCardOf<XDSPNetworkPhysicalIOCardComponent>, 64 },
        { &xisCardOf<XDSPNetworkLogicPhysicalIOCardComponent>, 64 },
        { &xisCardOf<XDSPNetworkControlPhysicalIOCardComponent>, 320 },
        { &xisCardOf<XDSPLogicPhysicalIOCardComponent>, 0 },
        { &xisCardOf<XDSPRelayPhysicalOutputCardComponent>, 0 },
        { &xisCardOf<XDSPTriggerActionIOCardComponent>, 128 },
        { &xisCardOf<XDSPControlPhysicalIOCardComponent>, 256 },
        { &xisCardOf<XDSPSerialPhysicalIOCardComponent>, 0 },
    };

    String xcodeLine (const char* code)
    {
        return XLiteral::XgetString (71) + code + "\n";
    }

    void xfail (KorvelResultStatus& status)
    {
        status = KorvelResultStatusError;
    }

    // A warning never hides an error already met.
    void xwarn (KorvelResultStatus& status)
    {
        if (status != KorvelResultStatusError)
            status = KorvelResultStatusWarning;
    }

    // Takes an int so that sums of several uint16 values arrive unwrapped. 70000 becomes 65535,
    // where a plain cast would give 4464, and a negative difference becomes 0.
    uint16 xclampBuffer (int value)
    {
        return (uint16) jlimit (0, 0xFFFF, value);
    }
}

String XSchematicContainer::xformatResourceFigure (double value)
{
    // Six significant digits at most, no trailing zeros, as the figures are shown everywhere.
    char text[32];
    // %g rounds 103.456789 to "103.457" and prints 50.0 as "50". From a million up it switches to
    // an exponent, as in "1.23457e+06". The longest result is far shorter than the buffer.
    std::snprintf (text, sizeof (text), "%g", value);
    return String (text);
}

bool XSchematicContainer::xisKnownDSPType (const char* operation, KorvelResultStatus& status) const
{
    if (dspType == KorvelDSPTypeCabrelon || dspType == KorvelDSPTypeTaldor)
        return true;
    // No family, no buffer pools: nothing of the design can be numbered.
    XLogger::Xlog (XLogLevelError, String ("XSchematicContainer::") + operation + ": Unknown DSP type :" + String ((int) dspType));
    xfail (status);
    return false;
}

// This order is the order in which the fixed modules' parameters, presets and configurations are
// written, so changing it changes the output. It differs from the preset order of the header's
// other operations, which begins with the hardware module.
Array<XDSPCompilableComponent*> XSchematicContainer::xgetFixedModulesInCompileOrder() const
{
    Array<XDSPCompilableComponent*> modules;
    // The casts to the common base give the list a single element type, since core 2's module is
    // held as a plain XDSPModuleComponent. The dynamic cast then drops null entries as well as
    // modules that do not compile.
    for (auto* module : { static_cast<XDSPModuleComponent*> (cpuModule.get()), static_cast<XDSPModuleComponent*> (hardwareModule.get()),
                          static_cast<XDSPModuleComponent*> (systemModule.get()), systemModuleCore2.get() })
        if (auto* compilable = dynamic_cast<XDSPCompilableComponent*> (module))
            modules.add (compilable);
    return modules;
}

// Children that are not compilable DSP modules, such as drawing elements, are left out. The child
// order is kept, and it decides the order of modules that share a level in the sequence.
Array<XDSPCompilableComponent*> XSchematicContainer::xgetDSPModuleChildren()
{
    Array<XDSPCompilableComponent*> modules;
    for (auto* child : XgetAllChildrenArray())
        if (auto* component = child->XgetComponent())
            if (auto* module = component->XasDSPCompilableComponent())
                modules.add (module);
    return modules;
}

//==============================================================================
bool XSchematicContainer::xupdatePhysicalIOCardIOBufferPosition (uint16, uint16, uint16, uint16, uint16)
{
    // A card that matches no row of the table keeps the offset it had and does not count as a
    // failure.
    bool placed = true;
    for (auto* child : XgetAllChildrenArray())
    {
        auto* component = child->XgetComponent();
        auto* card = component != nullptr ? component->XasPhysicalIOCard() : nullptr;
        if (card == nullptr)
            continue;
        for (const auto& kind : C_cardOffsets)
        {
            if (kind.isKind (card))
            {
                // The call stands before the && so that the remaining cards are still placed after
                // one has failed; the other way round, the first failure would skip them.
                placed = card->XsetInOutIOBufferOffset (kind.offset) && placed;
                break;
            }
        }
    }
    return placed;
}

// The device must not be null, as its IO counts are read without a check; XcompileSchematic tests
// it beforehand. Failures met here before the step runs go to the status and, for some, the log,
// but add nothing to the user's message.
bool XSchematicContainer::xrunInCompileEnvironment (XBaseDevice* device, const char* operation, KorvelResultStatus& status,
                                                    const XCompileStep& step)
{
    if (! xisKnownDSPType (operation, status))
        return false;

    const uint16 audio = device->XgetDeviceMaxAudioIO();
    const uint16 network = device->XgetDeviceMaxNetworkAudioIO();
    const uint16 logic = device->XgetDeviceMaxLogicIO();
    const uint16 control = device->XgetDeviceMaxControlIO();
    const uint16 trigger = device->XgetDeviceMaxTriggerIO();
    const uint16 reserved = device->XgetDeviceMaxReservedIO();

    std::unique_ptr<XUniqueAudioIOBufferID> audioPool;
    std::unique_ptr<XUniqueLogicIOBufferID> logicPool;
    // The two families build their pools from different facts: Cabrelon's are laid out from the
    // device's IO counts, Taldor's only from a fixed base number.
    if (dspType == KorvelDSPTypeCabrelon)
    {
        audioPool = std::make_unique<XUniqueCabrelonAudioIOBufferID> (audio, network, reserved);
        logicPool = std::make_unique<XUniqueCabrelonLogicIOBufferID> (logic, control, trigger, 0);
    }
    else
    {
        audioPool = std::make_unique<XUniqueTaldorAudioIOBufferID> (C_taldorPinBase);
        logicPool = std::make_unique<XUniqueTaldorLogicIOBufferID> (C_taldorPinBase);
    }

    if (! xupdatePhysicalIOCardIOBufferPosition (audio, network, logic, control, trigger))
    {
        XLogger::Xlog (XLogLevelError, String ("XSchematicContainer::") + operation + ": IO card buffers do not fit the processor");
        xfail (status);
        return false;
    }

    // The environment is process-wide: it is taken down on every way out of the step.
    struct XEnvironment
    {
        XEnvironment (XUniqueAudioIOBufferID* a, XUniqueLogicIOBufferID* l)    { XCompilableComponent::XinitializeCompileEnvironment (a, l); }
        ~XEnvironment()                                                          { XCompilableComponent::XcleanupCompileEnvironment(); }
    } environment (audioPool.get(), logicPool.get());

    uint16 nextAudio = 0, nextLogic = 0;
    if (! XCompilableComponent::XgetStartHighMarks (nextAudio, nextLogic))
    {
        xfail (status);
        return false;
    }
    return step (nextAudio, nextLogic, *audioPool, *logicPool);
}

//==============================================================================
bool XSchematicContainer::XcompileSchematic (XBaseDevice* device, XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                             XDSPKorvel3rdPartyControlConfig* configuration, KorvelResultStatus& status,
                                             String& message)
{
    if (device == nullptr || netlist == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XcompileSchematic: Null device or netlist passed in. Abort!");
        message << xcodeLine ("SCH0003");
        xfail (status);
        return false;
    }

    return xrunInCompileEnvironment (device, "XcompileSchematic", status,
        [&] (uint16 nextAudio, uint16 nextLogic, XUniqueAudioIOBufferID& audioPool, XUniqueLogicIOBufferID& logicPool)
        {
            // Old buffer number to new one. The maps are filled while the buffers are renumbered
            // for two cores and read when the netlist records are written, so one pair has to
            // serve both steps.
            HashMap<short, short> audioRemap (101), logicRemap (101);
            if (dspType == KorvelDSPTypeTaldor)
            {
                // The empty pins keep their numbers through the inter-core renumbering.
                for (auto pin : { audioPool.XgetEmptyInputPinID(), audioPool.XgetEmptyOutputPinID() })
                    audioRemap.set ((short) pin, (short) pin);
                for (auto pin : { logicPool.XgetEmptyInputPinID(), logicPool.XgetEmptyOutputPinID() })
                    logicRemap.set ((short) pin, (short) pin);
            }

            Array<XDSPCompilableComponent*> sequence;
            uint16 moduleCount = 0, pinCount = 0, lastInterCoreAudio = 0, lastInterCoreLogic = 0;
            bool multiCore = false;
            if (! xpreCompileSchematic (device, sequence, netlist, moduleCount, pinCount, nextAudio, nextLogic, lastInterCoreAudio,
                                        lastInterCoreLogic, multiCore, audioRemap, logicRemap, true, status, message))
                return false;

            // A module the sequence holds twice (the feedback module) still writes its parameters once.
            Array<XDSPCompilableComponent*> idOrdered;
            for (auto* module : sequence)
                idOrdered.addIfNotAlreadyThere (module);
            XComponentIDOrderComparator comparator;
            // The netlist records follow the sequence, while parameters, presets and
            // configurations follow the component ID. With true, the sort keeps entries that
            // compare equal in their existing order, so the output does not vary between runs.
            idOrdered.sort (comparator, true);

            // The || chain stops at the first step that fails. The netlist may then be partly
            // filled and its size and hash are not brought up to date, so a caller must not use it
            // after false.
            if (! xgenerateSchematicNetlist (device, sequence, idOrdered, netlist, xgetAccountedCoreCount(), nextAudio, nextLogic,
                                             lastInterCoreAudio, lastInterCoreLogic, multiCore, audioRemap, logicRemap, status, message)
                || ! xgeneratePresetData (device, idOrdered, preset, status, message)
                || ! xgenerate3rdPartyConfigData (device, idOrdered, configuration, status, message))
                return false;

            // These come after the last write to the netlist; a new step that writes records,
            // parameters or header fields belongs above them.
            netlist->XupdateNetlistSize();
            netlist->XgenerateHash();
            if (XSystemSetting::XgetInstance()->LOG_DSP_DEBUG)
            {
                for (uint32 core = 0; core < xgetAccountedCoreCount(); ++core)
                    netlist->XdumpDebug (core);
                netlist->XdumpParamSection();
            }
            return true;
        });
}

// Places every module in the sequence, settles the buffer numbers and computes the usage figures,
// but writes no netlist data. With checkLimits false, the questions and refusals about MIPS and
// memory are skipped, while the sequence, overflow and phantom power checks still run.
bool XSchematicContainer::xpreCompileSchematic (XBaseDevice* device, Array<XDSPCompilableComponent*>& sequence, XDSPKorvelNetlist*,
                                                uint16& moduleCount, uint16& pinCount, uint16& nextAudio, uint16& nextLogic,
                                                uint16& lastInterCoreAudio, uint16& lastInterCoreLogic, bool& multiCore,
                                                HashMap<short, short>& audioRemap, HashMap<short, short>& logicRemap,
                                                bool checkLimits, KorvelResultStatus& status, String& message)
{
    if (device == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::xpreCompileSchematic: Null device passed in. Abort!");
        message << xcodeLine ("SCH0001");
        xfail (status);
        return false;
    }

    const auto invalidSequence = [&]
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::xpreCompileSchematic: Invalid Sequence!");
        message << xcodeLine ("SCH0002");
        xfail (status);
        return false;
    };

    // Filling the sequence advances both numbers. The first free ones are kept because the
    // renumbering for two cores starts again from them.
    const uint16 nextAudio0 = nextAudio;
    const uint16 nextLogic0 = nextLogic;
    const auto limits = xgetCompileLimits (dspType);
    const auto modules = xgetDSPModuleChildren();

    // A module that cannot be prepared (no definition) could never be placed in the sequence.
    moduleCount = 0;
    pinCount = 0;
    for (int i = 0; i < modules.size(); ++i)
    {
        // The first walk over the modules finds them out of the cache: the next is asked for early.
        if (i + 1 < modules.size())
            XPrefetch::XprefetchObject (modules.getUnchecked (i + 1), XPrefetch::C_objectHeadBytes);
        if (! modules.getUnchecked (i)->XcompileInitialization (moduleCount, pinCount))
            return invalidSequence();
    }

    // Compilation starts at the modules that nothing feeds. The overwrite in the next loop has to
    // follow it and come before the levels are read, and the value it hands over, the module
    // count, equals the highest level the sort accepts.
    for (auto* module : modules)
        if (module->XisSource() || module->XhasNoInputConnection())
            module->XcompileObject();

    for (auto* module : modules)
        if (module->XisFeedback() || module->XisOutput())
            module->XoverwriteComponentOutputHopCount (moduleCount);

    // Level by level, each level's modules in child order. The modules are sorted into their
    // levels once (a counting sort), instead of asking every module at every level.
    const int levelCount = (int) moduleCount;
    // The two extra slots let the count of level n be stored at n + 1, so that after the running
    // sum slot n holds the first index of level n and slot n + 1 its end. With three modules at
    // levels 1, 1 and 2 the counts 0, 0, 2, 1, 0 become 0, 0, 2, 3, 3: level 1 takes entries 0 and
    // 1, level 2 takes entry 2.
    std::vector<int> levelStart ((size_t) levelCount + 2, 0);
    // Visits a module once for each level it reports, up to two, and skips levels outside 1 to
    // levelCount. Counting and filling must both go through this one walk; if they disagreed,
    // entries would land in the wrong slots or past the end.
    const auto forEachEntry = [&] (auto&& visit)
    {
        for (auto* module : modules)
        {
            int levels[2];
            const int count = module->XgetSequenceLevels (levels);
            for (int i = 0; i < count; ++i)
                if (levels[i] >= 1 && levels[i] <= levelCount)
                    visit (levels[i], module);
        }
    };
    forEachEntry ([&] (int level, XDSPCompilableComponent*) { ++levelStart[(size_t) level + 1]; });
    for (size_t level = 1; level < levelStart.size(); ++level)
        levelStart[level] += levelStart[level - 1];
    std::vector<XDSPCompilableComponent*> byLevel ((size_t) levelStart.back());
    {
        // The fill moves a copy of the start positions forward, because the sequence loop still
        // needs the originals as level bounds.
        auto next = levelStart;
        forEachEntry ([&] (int level, XDSPCompilableComponent* module) { byLevel[(size_t) next[(size_t) level]++] = module; });
    }

    int sequenced = 0;
    for (int level = 1; level <= levelCount && sequenced < levelCount; ++level)
        for (int i = levelStart[(size_t) level]; i < levelStart[(size_t) level + 1]; ++i)
            if (! byLevel[(size_t) i]->XfillInSequenceArray (level, sequence, sequenced, nextAudio, nextLogic))
                return invalidSequence();

    // Raises the next free numbers past the device's own IO range even when the modules used
    // fewer. With 128 audio and 64 network channels the audio number becomes at least 193. The
    // sums are made in int and clamped, so they cannot wrap.
    nextAudio = jmax (nextAudio, xclampBuffer (device->XgetDeviceMaxAudioIO() + device->XgetDeviceMaxNetworkAudioIO() + 1));
    nextLogic = jmax (nextLogic, xclampBuffer (device->XgetDeviceMaxLogicIO() + device->XgetDeviceMaxControlIO()
                                               + device->XgetDeviceMaxTriggerIO() + 1));

    // A module whose levels were skipped by the sort, or that was not placed, shows up here as a
    // shortfall. Both the counter and the array must agree with the count made at initialisation.
    if (sequenced != (int) moduleCount || sequence.size() != (int) moduleCount)
        return invalidSequence();

    const bool cabrelon = dspType == KorvelDSPTypeCabrelon;
    // The fixed modules are not children, so the sequence never reaches them and they get constant
    // IDs for their family. The core 2 system module gets one only outside Cabrelon.
    if (hardwareModule != nullptr)
        hardwareModule->XsetComponentDynamicModuleID (cabrelon ? 513 : 1025);
    if (systemModule != nullptr)
        systemModule->XsetComponentDynamicModuleID (cabrelon ? 511 : 1023);
    if (systemModuleCore2 != nullptr && ! cabrelon)
        systemModuleCore2->XsetComponentDynamicModuleID (5119);
    if (cpuModule != nullptr)
        cpuModule->XsetComponentDynamicModuleID (cabrelon ? 514 : 1026);

    const int base = cabrelon ? 0 : (int) C_taldorPinBase;
    // Turns the last number into a count from the family's base: Taldor's 4100 gives 4100 - 4096 +
    // 1 = 5 buffers. The header fields of the netlist use the same sum.
    audioIOBuffer = (unsigned int) jmax (0, (int) nextAudio - base + 1);
    logicIOBuffer = (unsigned int) jmax (0, (int) nextLogic - base + 1);

    resourceChanged = true;
    bool overflow = false;
    xreGenerateSchematicMultiCoreResource (true, (int) audioIOBuffer, (int) logicIOBuffer, sequence, overflow, message);

    const unsigned int cores = xgetAccountedCoreCount();
    multiCore = false;
    // With one core these stay at the last buffer, so the header reports the inter-core audio
    // count equal to the whole audio count.
    lastInterCoreAudio = nextAudio;
    lastInterCoreLogic = nextLogic;
    if (cores > 1)
    {
        multiCore = true;
        uint16 audioCounter = nextAudio0, logicCounter = nextLogic0;
        // Two full passes share the same counters. The first numbers the buffers that cross
        // between cores, so they form one unbroken block from the first free number, and the
        // second numbers the others behind it. Merged into one loop, the two kinds would mix and
        // the last inter-core number would no longer mark the end of the block.
        for (auto* module : sequence)
            module->XreMapInterCoreIOBuffers (audioRemap, audioCounter, logicRemap, logicCounter);
        lastInterCoreAudio = (uint16) (audioCounter - 1);
        lastInterCoreLogic = (uint16) (logicCounter - 1);
        for (auto* module : sequence)
            module->XreMapOtherIOBuffers (audioRemap, audioCounter, logicRemap, logicCounter);

        // Without a capacity there is no share to add the transfers to.
        if (deviceMIPS > 0)
        {
            // The difference plus one is the number of transferred buffers. From 4097 to 4106 that
            // is 10 buffers, or 3000 MIPS, which on a device of 300000 adds 1% to each core. With
            // no transfers the last number lies one below the first and the sum is 0.
            const double extra = (((int) lastInterCoreAudio - (int) nextAudio0) * C_interCoreBufferMIPS + C_interCoreBufferMIPS)
                               / (double) deviceMIPS * 100.0;
            for (unsigned int core = 0; core < cores; ++core)
                mipsUsage[core] += extra;
        }
    }

    // The limits apply to the fullest core, not to an average: 80% and 105% count as 105%. Each
    // memory kind takes its own maximum, so the figures shown together may come from different
    // cores.
    double maxMIPS = 0.0;
    double maxMemory[C_memoryKindCount] = {};
    for (unsigned int core = 0; core < cores; ++core)
    {
        maxMIPS = jmax (maxMIPS, mipsUsage[core]);
        for (int kind = 0; kind < C_memoryKindCount; ++kind)
            maxMemory[kind] = jmax (maxMemory[kind], memoryUsage[core][kind]);
    }

    if (checkLimits)
    {
        const auto overLimit = [&]
        {
            // Appended: a project compile keeps what the devices before this one reported.
            message << XLiteral::XgetString (267) << "\n";
            xfail (status);
            return false;
        };

        if (maxMIPS > limits.mipsHardLimit)
        {
            xshowWarningMessage (XLiteral::XgetString (264) + xformatResourceFigure (maxMIPS) + "%\n\n" + XLiteral::XgetString (268));
            return overLimit();
        }
        // Exactly the hard limit still leads to this question and only a figure above it is
        // refused outright. Memory has no such margin: any kind above 100% ends the compile.
        if (maxMIPS > 100.0 && ! xshowYesNoMessage (XLiteral::XgetString (265)))
            return overLimit();

        if (std::any_of (std::begin (maxMemory), std::end (maxMemory), [] (double figure) { return figure > 100.0; }))
        {
            String text = XLiteral::XgetString (266);
            for (int kind = 0; kind < C_memoryKindCount; ++kind)
                text << (kind == 0 ? "" : " : ") << C_memoryKindNames[kind] << " " << xformatResourceFigure (maxMemory[kind]) << "%";
            xshowWarningMessage (text + "\n\n" + XLiteral::XgetString (268));
            return overLimit();
        }
    }

    // Noted during the accounting but acted on only here, so that the user first gets the more
    // telling MIPS or memory message when one applies.
    if (overflow)
    {
        xfail (status);
        return false;
    }

    // -1 stands for no figure and remains for devices that are not Taldor or have no phantom
    // channels. With 48 channels the limit shown is 48 * 12.5 = 600 mA, and 50 users give 104.2%.
    // That only warns; the compile still succeeds.
    phantomPower = -1.0;
    if (auto* taldor = dynamic_cast<XTaldorBaseDevice*> (device))
    {
        const unsigned int used = XcheckNumberOfLimitedPowerDSPParameter();
        const uint16 channels = taldor->XgetDeviceMaxPhantom();
        const String limitText = xformatResourceFigure (channels * 12.5);
        if (channels > 0)
            phantomPower = used * 100.0 / channels;
        if (phantomPower > 100.0)
        {
            xwarn (status);
            xshowWarningMessage ("Device " + taldor->XgetComponentName() + "\n" + XLiteral::XgetString (495) + limitText + "mA. "
                                 + XLiteral::XgetString (496) + limitText + "mA.");
        }
    }
    return true;
}

//==============================================================================
bool XSchematicContainer::xgenerateSchematicNetlist (XBaseDevice*, const Array<XDSPCompilableComponent*>& sequence,
                                                     const Array<XDSPCompilableComponent*>& idOrdered, XDSPKorvelNetlist* netlist,
                                                     unsigned int cores, uint16 nextAudio, uint16 nextLogic,
                                                     uint16& lastInterCoreAudio, uint16&, bool multiCore,
                                                     HashMap<short, short>& audioRemap, HashMap<short, short>& logicRemap,
                                                     KorvelResultStatus& status, String& message)
{
    const auto limits = xgetCompileLimits (dspType);
    // The per-core arrays below have two entries, so the core count is held to 1 or 2 before it is
    // used as a bound.
    cores = jlimit (1u, (unsigned int) C_maxResourceCore, cores);
    uint16 moduleCounts[C_maxResourceCore] = {};
    uint16 pinCounts[C_maxResourceCore] = {};
    unsigned int parameterCount = 0, meterCount = 0;

    const auto fail = [&] (const String& logLine, const String& messageText)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::xgenerateSchematicNetlist: " + logLine);
        message << messageText;
        xfail (status);
        return false;
    };

    // Past a count limit the user is told which; otherwise the code names the step.
    const auto parameterFailure = [&] (const char* code)
    {
        if (parameterCount > limits.parameterLimit)
            return fail ("Parameter count exceed system limit. Count is:" + String (parameterCount),
                         XLiteral::XgetString (65) + String (parameterCount) + "\n" + XLiteral::XgetString (164)
                             + String (limits.parameterLimit) + "\n");
        if (meterCount > limits.meterLimit)
            return fail ("Meter count exceed system limit. Count is:" + String (meterCount),
                         XLiteral::XgetString (66) + String (meterCount) + "\n" + XLiteral::XgetString (164)
                             + String (limits.meterLimit) + "\n");
        return fail ("Unknown compile error!", xcodeLine (code));
    };

    // Walks the sequence and not the ID-ordered list, so a module held twice gets a record and a
    // count for each entry. The fixed modules are not in it and so add nothing to these module and
    // pin counts.
    for (auto* module : sequence)
    {
        if (! module->XupdateModuleCountAndIOPin (moduleCounts, pinCounts))
            return fail ("Unknown compile error!", xcodeLine ("SCH0006"));
        const uint16 position = module->XwriteNetlistData (netlist, multiCore, audioRemap, logicRemap);
        // 0 is the module's own refusal: a record with a word left out would shift every word after it.
        if (position == 0)
            return fail ("Module data not written for " + module->XgetComponentName(), xcodeLine ("SCH0006"));
        if (position >= limits.positionLimit)
            return fail ("Netlist overflow", XLiteral::XgetString (64) + "\n");
    }

    for (auto* module : xgetFixedModulesInCompileOrder())
        if (! module->XwriteNetlistParam (parameterCount, meterCount, netlist))
            return parameterFailure ("SCH0005");

    // The trigger data goes between the parameters of the fixed modules and those of the DSP
    // modules. A CPU module that is not of the trigger kind, or is absent, is simply passed over.
    if (dspType == KorvelDSPTypeTaldor)
        if (auto* trigger = dynamic_cast<XDSPActionTriggerCompilableComponent*> (cpuModule.get()))
            if (! trigger->XwriteActionTriggerParam (netlist))
                return fail ("error generating action trigger parameter!", xcodeLine ("SCH0008"));

    for (auto* module : idOrdered)
        if (! module->XwriteNetlistParam (parameterCount, meterCount, netlist))
            return parameterFailure ("SCH0006");

    for (unsigned int core = 0; core < cores; ++core)
        if (pinCounts[core] > C_pinLimitPerCore)
            return fail ("Maximum # of IO pin has reached per core limit!",
                         XLiteral::XgetString (399) + String (pinCounts[core]) + "\n" + XLiteral::XgetString (164)
                             + String (C_pinLimitPerCore) + "\n");

    const int base = limits.bufferBase;
    // Bounded by the netlist's own core count too, so a netlist made for one core is not addressed
    // at a second.
    for (uint32 core = 0; core < jmin ((uint32) cores, netlist->XgetNumOfCore()); ++core)
    {
        netlist->XsetHeaderNumOfModule (core, moduleCounts[core]);
        netlist->XsetHeaderNumOfAudioIOBuffer (core, xclampBuffer (nextAudio - base + 1));
        netlist->XsetHeaderNumOfLogicIOBuffer (core, xclampBuffer (nextLogic - base + 1));
        netlist->XsetHeaderNumOfIOPin (core, pinCounts[core]);
        netlist->XsetHeaderNumOfEQ (core, 0);
        netlist->XsetHeaderNumOfBand (core, 0);
        netlist->XsetHeaderNumOfInterCoreAudioBuffer (core, xclampBuffer (lastInterCoreAudio - base + 1));
        netlist->XsetHeaderNumOfIIR (core, 0);
        netlist->XsetHeaderNumOfFIR (core, 0);
        netlist->XsetHeaderSamplingRate (core, (uint8) xgetCheckedSamplingRate ("xgenerateSchematicNetlist"));
    }
    return true;
}

bool XSchematicContainer::xgeneratePresetData (XBaseDevice*, const Array<XDSPCompilableComponent*>& idOrdered,
                                               XDSPKorvelPreset* preset, KorvelResultStatus& status, String& message)
{
    const int slots = xgetCompileLimits (dspType).presetSlots;
    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());
    const StringArray* names = project != nullptr ? project->XgetProjectPresetNames() : nullptr;
    // Without a project, or without its list of names, there are no presets to write, and this
    // counts as success.
    if (names == nullptr)
        return true;

    const auto fixedModules = xgetFixedModulesInCompileOrder();
    // A preset exists for the compile only when its name is not empty. A Cabrelon design writes
    // slots 0 to 69 at most, even if the project names more.
    for (int slot = 0; slot < jmin (slots, names->size()); ++slot)
    {
        if ((*names)[slot].isEmpty())
            continue;

        const auto fail = [&] (const char* logLine)
        {
            XLogger::Xlog (XLogLevelError, String ("XSchematicContainer::xgeneratePresetData: ") + logLine);
            message << XLiteral::XgetString (94);
            xfail (status);
            return false;
        };
        for (auto* module : fixedModules)
            if (! module->XwritePresetData ((uint16) slot, preset))
                return fail ("Error generating system module preset");
        for (auto* module : idOrdered)
            if (! module->XwritePresetData ((uint16) slot, preset))
                return fail ("Error generating DSP  module preset");
    }
    return true;
}

bool XSchematicContainer::xgenerate3rdPartyConfigData (XBaseDevice*, const Array<XDSPCompilableComponent*>& idOrdered,
                                                       XDSPKorvel3rdPartyControlConfig* configuration, KorvelResultStatus& status,
                                                       String& message)
{
    const auto fail = [&] (const char* logLine)
    {
        XLogger::Xlog (XLogLevelError, String ("XSchematicContainer::xgenerate3rdPartyConfigData: ") + logLine);
        message << XLiteral::XgetString (157);
        xfail (status);
        return false;
    };

    // Fixed modules come first and then the others by component ID, as in the preset step. One
    // refusal ends the whole compile, and entries already written to the configuration are not
    // taken back here.
    for (auto* module : xgetFixedModulesInCompileOrder())
        if (! module->Xwrite3rdPartyControlConfigData (configuration))
            return fail ("Error generating system module config");
    for (auto* module : idOrdered)
        if (! module->Xwrite3rdPartyControlConfigData (configuration))
            return fail ("Error generating DSP  module config");
    return true;
}
