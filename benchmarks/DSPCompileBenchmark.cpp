#include "KorvelJuceHeader.h"
#include "../tests/KorvelDataModel/XCompileTestSupport.h"
#include "../tests/KorvelDataModel/XDSPTestDefinitions.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

/*  The DSP schematic compile and the reading of a schematic's modules.
    - Compile: schematics of 250 and 1,000 blocks of the compile tests' mixer kind, three inputs
      and one output each, block i feeding input k of block i + k + 1 (three wires per block),
      the first half on core 0 and the rest on core 1 of a two-core Taldor processor (a core's
      section holds about 500 such records). Compiled by the compile tests' driver as a schematic
      compiles (reset, hop counts, IO buffers level by level), then every block, in sequence
      order, counted on its core and writing its module record and its parameters into the
      netlist; the buffers are written as allocated (no renumbering).
      Baseline: one depth-first walk of the same graph through the schematic's objects (blocks,
      their output points and wires), measured alternately in the same run. Goals: each compile within 20 times its baseline; the 1,000-block compile
      within 8 times the 250-block one (a linear compile gives about 4).
    - Read: a schematic of 300 blocks with 20 presets each, written by the blocks themselves; each
      COMPONENT element is made into a block through the object factory and read. Baseline: the
      bare parse of the same text by the system's XML reader. Goal: within 3 times. */
namespace
{
    using namespace XCompileTest;

    constexpr int C_dspBenchInputs = 3;
    constexpr int C_dspBenchCores = 2;
    constexpr uint16 C_dspBenchPinBase = 4096;   // a Taldor processor's pools
    constexpr int C_dspBenchReadModules = 300;
    constexpr int C_dspBenchReadPresets = 20;

    double xdspBenchSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    struct XDSPBenchQuietLog
    {
        XDSPBenchQuietLog() : level (XLogger::C_CurrentLogLevel.load())    { XLogger::C_CurrentLogLevel = XLogLevelNone; }
        ~XDSPBenchQuietLog()                                                { XLogger::C_CurrentLogLevel = level; }
        int level;
    };

    // The block kind in the factory and the library while an instance lives.
    struct XDSPBenchKind
    {
        XDSPBenchKind()
        {
            XBaseObject::XsetTestObjectMaker (&xmakeCompileTestObject);
            XDSPTest::xinstallDSPDefinition (C_dspMixerDefinition);
        }
        ~XDSPBenchKind()
        {
            XDSPTest::xremoveDSPDefinition (C_dspMixerID);
            XBaseObject::XsetTestObjectMaker (nullptr);
        }

        XDSPBenchQuietLog quiet;
    };

    XTestDSPCompileModule* xnewDSPBenchModule (XBaseObject* parent, int index)
    {
        auto* module = dynamic_cast<XTestDSPCompileModule*> (XBaseObject::XcreateObject (C_dspMixerID, parent, nullptr));
        if (module == nullptr)
            return nullptr;
        module->XsetName ("Mixer " + String (index + 1));
        module->XsetDSPDeviceType (KorvelDSPTypeTaldor);
        if (! module->XsetNumberOfInGroup (C_dspBenchInputs) || ! module->XsetNumberOfOutGroup (1))
        {
            delete module;
            return nullptr;
        }
        return module;
    }

    // A page of wired blocks.
    struct XDSPBenchSchematic
    {
        explicit XDSPBenchSchematic (int count)
            : page (dynamic_cast<XTestPage*> (XBaseObject::XcreateObject (C_plainPageID, nullptr, nullptr)))
        {
            for (int i = 0; i < count && page != nullptr; ++i)
            {
                auto* module = xnewDSPBenchModule (page.get(), i);
                if (module == nullptr || ! module->XsetDSPCore ((unsigned int) (i * C_dspBenchCores / count)))
                    return;
                page->XaddChild (module);
                modules.push_back (module);
            }

            for (int i = 0; i < count; ++i)
                for (int k = 0; k < C_dspBenchInputs && i + k + 1 < count; ++k)
                {
                    if (xconnect (modules[(size_t) i], 0, modules[(size_t) (i + k + 1)], k) == nullptr)
                        return;
                    ++wires;
                }
            ready = (int) modules.size() == count;
        }

        XDSPBenchKind kind;
        std::unique_ptr<XTestPage> page;
        std::vector<XTestDSPCompileModule*> modules;   // owned by the page
        int wires = 0;
        bool ready = false;
    };

    // The baseline: every block reached once, depth first, from each block not yet seen, through
    // the schematic's own objects (output points, their wires, the blocks the wires reach): the
    // graph the compile walks, walked once with no compile work.
    int xwalkDSPBenchGraph (const std::vector<XTestDSPCompileModule*>& modules)
    {
        std::unordered_set<const XConnectivityComponent*> seen;
        seen.reserve (modules.size() * 2);
        std::vector<XConnectivityComponent*> stack;
        int visited = 0;
        for (auto* root : modules)
        {
            if (! seen.insert (root).second)
                continue;
            stack.push_back (root);
            while (! stack.empty())
            {
                auto* node = stack.back();
                stack.pop_back();
                ++visited;
                for (int i = 0; i < node->XgetNumberOfOutputConnection(); ++i)
                    if (auto* point = node->XgetOutputPoint (i))
                        for (auto* wire : point->XgetOutputLinks())
                            if (auto* next = wire->XgetDestinationComponent())
                                if (seen.insert (next).second)
                                    stack.push_back (next);
            }
        }
        return visited;
    }

    // One compile with fresh pools and a fresh netlist; the parameters written, or -1. Adds the
    // time of the hop counts and IO buffers alone to `coreSeconds`.
    int xcompileDSPBenchSchematic (const std::vector<XTestDSPCompileModule*>& modules, double& coreSeconds,
                                   double* parameterSeconds = nullptr)
    {
        XUniqueTaldorAudioIOBufferID audio { C_dspBenchPinBase };
        XUniqueTaldorLogicIOBufferID logic { C_dspBenchPinBase };
        xevents().clear();
        bool compiled = false;
        coreSeconds += xdspBenchSecondsOf ([&] { compiled = xrunCompileOf (modules, audio, logic).compiled; });
        if (! compiled)
            return -1;

        // The sequence: by hop count, blocks of one level in their schematic order.
        auto sequence = modules;
        std::stable_sort (sequence.begin(), sequence.end(),
                          [] (const XTestDSPCompileModule* a, const XTestDSPCompileModule* b) { return a->xhopCount() < b->xhopCount(); });

        XDSPTaldorNetlist netlist;
        netlist.XinitializeNetlistHeader (1, C_dspBenchCores);
        const uint16 sectionLimit = (uint16) (XDSPTaldorNetlist::C_coreSectionSize - XDSPKorvelNetlist::C_coreTrailerSize);
        HashMap<short, short> audioMap, logicMap;
        uint16 moduleCounts[XDSPCompilableComponent::C_maxCoreCount] = {};
        uint16 pinCounts[XDSPCompilableComponent::C_maxCoreCount] = {};
        unsigned int parameters = 0, dynamics = 0;
        uint16 position = 0;
        for (auto* module : sequence)
        {
            module->XsetComponentDynamicModuleID (++position);
            if (! module->XupdateModuleCountAndIOPin (moduleCounts, pinCounts))
                return -1;
            const uint16 end = module->XwriteNetlistData (&netlist, false, audioMap, logicMap);
            if (end == 0 || end > sectionLimit)
                return -1;
            bool written = false;
            const double seconds = xdspBenchSecondsOf ([&] { written = module->XwriteNetlistParam (parameters, dynamics, &netlist); });
            if (parameterSeconds != nullptr)
                *parameterSeconds += seconds;
            if (! written)
                return -1;
        }
        return (int) parameters;
    }
}

// The baseline alone: one depth-first walk of the graph.
static void BM_DSPCompileBaselineWalk (benchmark::State& state)
{
    XDSPBenchSchematic schematic ((int) state.range (0));
    if (! schematic.ready)
        return state.SkipWithError ("the schematic was not built");
    for (auto _ : state)
        benchmark::DoNotOptimize (xwalkDSPBenchGraph (schematic.modules));
}
BENCHMARK (BM_DSPCompileBaselineWalk)->Arg (250)->Arg (1000)->Unit (benchmark::kMicrosecond);

// The compile with netlist words (goal: baseline_ratio at most 20). Counters: "modules", "wires",
// "parameters" written, "baseline_ratio", the compile's time over the walk's, measured
// alternately in the same run, "core_share", the part of the compile's time spent on hop counts
// and IO buffers, and "parameter_share", the part spent on the parameters' netlist entries (the
// rest counts the blocks and writes their module records).
static void BM_DSPCompile (benchmark::State& state)
{
    XDSPBenchSchematic schematic ((int) state.range (0));
    if (! schematic.ready)
        return state.SkipWithError ("the schematic was not built");

    double compileSeconds = 0, walkSeconds = 0, coreSeconds = 0, parameterSeconds = 0;
    int parameters = 0;
    for (auto _ : state)
    {
        compileSeconds += xdspBenchSecondsOf ([&] { parameters = xcompileDSPBenchSchematic (schematic.modules, coreSeconds, &parameterSeconds); });
        state.PauseTiming();
        walkSeconds += xdspBenchSecondsOf ([&] { benchmark::DoNotOptimize (xwalkDSPBenchGraph (schematic.modules)); });
        state.ResumeTiming();
        if (parameters < 0)
            return state.SkipWithError ("the compile failed");
    }

    state.counters["modules"] = (double) schematic.modules.size();
    state.counters["wires"] = schematic.wires;
    state.counters["parameters"] = parameters;
    state.counters["baseline_ratio"] = compileSeconds / walkSeconds;
    state.counters["core_share"] = coreSeconds / compileSeconds;
    state.counters["parameter_share"] = parameterSeconds / compileSeconds;
}
BENCHMARK (BM_DSPCompile)->Arg (250)->Arg (1000)->Unit (benchmark::kMillisecond);

// Both compiles alternately in one run (goal: ratio_1000_to_250 at most 8; linear is about 4).
static void BM_DSPCompileScaling (benchmark::State& state)
{
    XDSPBenchSchematic small (250);
    std::unique_ptr<XDSPBenchSchematic> large (new XDSPBenchSchematic (1000));
    if (! small.ready || ! large->ready)
        return state.SkipWithError ("the schematics were not built");

    double smallSeconds = 0, largeSeconds = 0, coreSeconds = 0;
    for (auto _ : state)
    {
        int written = 0;
        largeSeconds += xdspBenchSecondsOf ([&] { written = xcompileDSPBenchSchematic (large->modules, coreSeconds); });
        smallSeconds += xdspBenchSecondsOf ([&] { written = jmin (written, xcompileDSPBenchSchematic (small.modules, coreSeconds)); });
        if (written < 0)
            return state.SkipWithError ("a compile failed");
    }

    state.counters["ratio_1000_to_250"] = largeSeconds / smallSeconds;
}
BENCHMARK (BM_DSPCompileScaling)->Unit (benchmark::kMillisecond);

//==============================================================================
namespace
{
    // The schematic text: 300 blocks, each with its current values and 20 presets of them, as
    // the blocks write themselves; empty when a block could not be made or written.
    String xwriteDSPBenchReadSchematic()
    {
        const File file = File::createTempFile ("dsp-read-benchmark.xml");
        bool written = false;
        {
            FileOutputStream stream (file);
            written = stream.openedOk()
                   && stream.writeText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KORVEL>\n<KORVEL_HEADER XML_TYPE=\"1\"/>\n"
                                        "<SCHEMATIC DEF_ID=\"130005\" NAME=\"Benchmark\">", false, false, "\n");
            for (int i = 0; i < C_dspBenchReadModules && written; ++i)
            {
                std::unique_ptr<XTestDSPCompileModule> module (xnewDSPBenchModule (nullptr, i));
                written = module != nullptr;
                for (int preset = 0; preset < C_dspBenchReadPresets && written; ++preset)
                {
                    var level (-10 * preset - i % 7);
                    written = module->XsetCurrentValue (2, (uint8) ((preset + i) % C_dspBenchInputs), 0, 4, level)
                           && module->XsetCurrentValueToPreset ((uint16) preset);
                }
                written = written && module->XupdateXML (&stream, true, false, false);
            }
            written = written && stream.writeText ("\n</SCHEMATIC>\n</KORVEL>\n", false, false, "\n");
        }
        const String text = written ? file.loadFileAsString() : String();
        file.deleteFile();
        return text;
    }

    std::unique_ptr<XmlElement> xparseDSPBenchText (const String& text)
    {
        String error;
        return XXMLReader::XparseText (text, error);
    }

    // Every COMPONENT of the schematic made through the factory by its DEF_ID and read; the
    // presets the blocks hold, or -1.
    int xreadDSPBenchModules (const String& text, std::vector<std::unique_ptr<XBaseObject>>& modules)
    {
        const auto root = xparseDSPBenchText (text);
        auto* schematic = root != nullptr ? root->getChildByName ("SCHEMATIC") : nullptr;
        if (schematic == nullptr)
            return -1;

        int presets = 0;
        for (auto* element : schematic->getChildWithTagNameIterator ("COMPONENT"))
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XBaseObject::XgetXMLObjectType (element), nullptr, nullptr));
            auto* module = dynamic_cast<XCompilableComponent*> (object.get());
            if (module == nullptr || ! module->XloadXML (element))
                return -1;
            for (uint16 id = 0; id < XCompilableComponent::C_presetCount; ++id)
                presets += module->XhasPresetDefined (id) ? 1 : 0;
            modules.push_back (std::move (object));
        }
        return presets;
    }
}

// The baseline alone: the bare parse of the schematic text.
static void BM_DSPSchematicBareParse (benchmark::State& state)
{
    XDSPBenchKind kind;
    const String text = xwriteDSPBenchReadSchematic();
    if (text.isEmpty())
        return state.SkipWithError ("the schematic was not written");
    for (auto _ : state)
        benchmark::DoNotOptimize (xparseDSPBenchText (text));
    state.counters["bytes"] = (double) text.getNumBytesAsUTF8();
}
BENCHMARK (BM_DSPSchematicBareParse)->Iterations (5)->Unit (benchmark::kMillisecond);

// The blocks read through the factory (goal: baseline_ratio at most 3). Counters: "presets" the
// blocks hold afterwards (6,000) and "baseline_ratio", measured alternately in the same run.
static void BM_DSPSchematicModulesRead (benchmark::State& state)
{
    XDSPBenchKind kind;
    const String text = xwriteDSPBenchReadSchematic();
    if (text.isEmpty())
        return state.SkipWithError ("the schematic was not written");

    double readSeconds = 0, parseSeconds = 0;
    int presets = 0;
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<XBaseObject>> modules;
        readSeconds += xdspBenchSecondsOf ([&] { presets = xreadDSPBenchModules (text, modules); });

        state.PauseTiming();
        modules.clear();
        parseSeconds += xdspBenchSecondsOf ([&] { benchmark::DoNotOptimize (xparseDSPBenchText (text)); });
        state.ResumeTiming();
        if (presets < 0)
            return state.SkipWithError ("a block did not read");
    }

    state.counters["presets"] = presets;
    state.counters["baseline_ratio"] = readSeconds / parseSeconds;
}
BENCHMARK (BM_DSPSchematicModulesRead)->Iterations (5)->Unit (benchmark::kMillisecond);
