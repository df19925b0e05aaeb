#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XSchematicCompileTestSupport.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>

/*  The DSP schematic container: its validation and compile, and the reading of a schematic file.
    - Compile: schematics of DSP modules of the real compilable class, three inputs and one output
      each, module i feeding input k of module i + k + 1 (three wires per module), on a two-core
      Taldor processor of 100 MIPS per module. One run is the device's sequence: the module check
      (XvalidateDSPModules) and the whole compile (XcompileSchematic: sequence, buffers, per-core
      assignment, inter-core renumbering, netlist, presets, 3rd-party data) into fresh images,
      and every run must pass. A module of three inputs and one output counts five IO pins, and a
      core holds at most 1,536, so two cores hold at most 614 such modules (1,000 would need
      5,000 pins): the sizes are 250, the largest that compiles (C_schematicBenchLargest, 613:
      one more fails the pin check, the modules being spread over the cores by their MIPS share)
      and a quarter of it. Baseline: reading the same schematic's file bytes into a new
      schematic (XloadContainerXMLFromDataBuffer), measured
      alternately in the same run. Goals: compile within 2 times the read; the largest within 6
      times a quarter of it (linear is 4).
    - Read: a schematic file of 300 modules holding 20 presets each, written by the schematic
      itself and read by XloadSchematicXML. Baseline: the bare parse of the same text by the
      system's XML reader. Goal: within 3 times. */
namespace
{
    using namespace XSchematicTest;

    constexpr int C_schematicBenchInputs = 3;
    constexpr unsigned int C_schematicBenchModuleMIPS = 100;
    constexpr int C_schematicBenchReadModules = 300;
    constexpr int C_schematicBenchReadPresets = 20;
    constexpr int C_schematicBenchLargest = 613;

    double xschematicBenchSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // The module kind in the factory and the DSP library, the log quiet, while an instance lives.
    struct XSchematicBenchKind
    {
        XSchematicBenchKind() : level (XLogger::C_CurrentLogLevel.load())
        {
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            XBaseObject::XsetTestObjectMaker (&xmakeSchematicTestObject);
            XModuleKind kind;
            kind.id = C_wideID;
            kind.description = "Benchmark Mixer";
            kind.io = "<IO G_1_T_0_IN=\"1\" G_2_T_0_OUT=\"1\" IN_1_TO_64=\"TRUE\" OUT_1_TO_64=\"TRUE\"/>";
            kind.mips = C_schematicBenchModuleMIPS;
            kind.parameters = "<DSP_PARAMETER ID=\"1\" NAME=\"Input Gain\" MODTYPE=\"2\" DUPLICATE_POLICY=\"CHANNEL\" DEFAULT=\"0\"/>"
                              "<DSP_PARAMETER ID=\"2\" NAME=\"Mute\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" DEFAULT=\"0\"/>"
                              "<DSP_PARAMETER ID=\"3\" NAME=\"Output Gain\" MODTYPE=\"2\" DUPLICATE_POLICY=\"AUX\" DEFAULT=\"0\"/>"
                              "<DSP_PARAMETER ID=\"4\" NAME=\"Crosspoint Level\" MODTYPE=\"2\" DUPLICATE_POLICY=\"CHANNEL_AUX\" DEFAULT=\"-1000\"/>";
            xinstall (kind);
        }

        ~XSchematicBenchKind()
        {
            XDSPTest::xremoveDSPDefinition (C_wideID);
            XBaseObject::XsetTestObjectMaker (nullptr);
            XLogger::C_CurrentLogLevel = level;
        }

        int level;
    };

    std::unique_ptr<XSchematicContainer> xnewBenchSchematic (unsigned int mips)
    {
        std::unique_ptr<XSchematicContainer> schematic (dynamic_cast<XSchematicContainer*> (
            XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, nullptr, nullptr)));
        if (schematic != nullptr)
        {
            const unsigned int memory[XSchematicContainer::C_memoryKindCount] = {};
            schematic->XsetDSPDeviceType (KorvelDSPTypeTaldor, 2);
            schematic->XsetDeviceResource (mips, memory, 0, 0, {});
        }
        return schematic;
    }

    // A schematic of wired modules on a two-core processor.
    struct XSchematicBenchDesign
    {
        explicit XSchematicBenchDesign (int count) : schematic (xnewBenchSchematic ((unsigned int) count * C_schematicBenchModuleMIPS))
        {
            if (schematic == nullptr)
                return;
            for (int i = 0; i < count; ++i)
            {
                auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (C_wideID, schematic.get(), nullptr));
                if (module == nullptr)
                    return;
                module->XsetName ("Mixer " + String (i + 1));
                module->XsetDSPDeviceType (KorvelDSPTypeTaldor);
                if (! module->XsetNumberOfInGroup (C_schematicBenchInputs) || ! module->XsetNumberOfOutGroup (1))
                {
                    delete module;
                    return;
                }
                schematic->XaddChild (module);
                modules.add (module);
            }
            for (int i = 0; i < count; ++i)
                for (int k = 0; k < C_schematicBenchInputs && i + k + 1 < count; ++k)
                {
                    if (XCompileTest::xconnect (modules[i], 0, modules[i + k + 1], k) == nullptr)
                        return;
                    ++wires;
                }
            ready = modules.size() == count;
        }

        // The module check and the compile into fresh images: true when the compile passed.
        bool compile()
        {
            XDSPTaldorNetlist netlist;
            netlist.XinitializeNetlistHeader (1, 2);
            XDSPTaldorPreset preset;
            XDSPTaldor3rdPartyControlConfig configuration;
            KorvelResultStatus status = KorvelResultStatusOK;
            String message;
            return schematic->XvalidateDSPModules (&device, nullptr, message)
                && schematic->XcompileSchematic (&device, &netlist, &preset, &configuration, status, message);
        }

        XSchematicBenchKind kind;
        std::unique_ptr<XSchematicContainer> schematic;
        Array<XDSPCompilableComponent*> modules;   // owned by the schematic
        XTestDevice device;
        int wires = 0;
        bool ready = false;
    };

    // The schematic's file as its save writes it; empty when the save fails.
    MemoryBlock xsaveBenchSchematic (XSchematicContainer& schematic)
    {
        const File file = File::createTempFile ("schematic-benchmark.xml");
        MemoryBlock bytes;
        if (schematic.XsaveSchematicXML (file, true))
            file.loadFileAsData (bytes);
        file.deleteFile();
        return bytes;
    }

    bool xreadBenchSchematic (const MemoryBlock& bytes)
    {
        auto schematic = xnewBenchSchematic (0);
        return schematic != nullptr && schematic->XloadContainerXMLFromDataBuffer (bytes.getData(), bytes.getSize());
    }
}

// The compile with the module check (goal: baseline_ratio at most 2). Counters: "modules",
// "wires", "compiled" (the share of runs whose compile passed), "baseline_ratio", the run's time
// over the time of reading the schematic's file, measured alternately in the same run.
static void BM_SchematicCompile (benchmark::State& state)
{
    XSchematicBenchDesign design ((int) state.range (0));
    if (! design.ready)
        return state.SkipWithError ("the schematic was not built");
    const MemoryBlock file = xsaveBenchSchematic (*design.schematic);
    if (file.isEmpty() || ! xreadBenchSchematic (file))
        return state.SkipWithError ("the schematic was not saved and read");

    double compileSeconds = 0, readSeconds = 0;
    int compiled = 0, runs = 0;
    for (auto _ : state)
    {
        bool passed = false;
        compileSeconds += xschematicBenchSecondsOf ([&] { passed = design.compile(); });
        state.PauseTiming();
        readSeconds += xschematicBenchSecondsOf ([&] { benchmark::DoNotOptimize (xreadBenchSchematic (file)); });
        state.ResumeTiming();
        compiled += passed ? 1 : 0;
        ++runs;
        if (! passed)
            break;
    }

    state.counters["modules"] = design.modules.size();
    state.counters["wires"] = design.wires;
    state.counters["compiled"] = runs > 0 ? (double) compiled / runs : 0.0;
    state.counters["baseline_ratio"] = compileSeconds / readSeconds;
    if (compiled != runs)
        state.SkipWithError ("the compile failed");
}
BENCHMARK (BM_SchematicCompile)->Arg (C_schematicBenchLargest / 4)->Arg (250)->Arg (C_schematicBenchLargest)->Unit (benchmark::kMillisecond);

// The largest schematic that compiles and a quarter of it, alternately in one run (goal:
// "ratio_to_quarter" at most 6; linear is 4). Every compile must pass.
static void BM_SchematicCompileScaling (benchmark::State& state)
{
    XSchematicBenchDesign small (C_schematicBenchLargest / 4);
    std::unique_ptr<XSchematicBenchDesign> large (new XSchematicBenchDesign (C_schematicBenchLargest));
    if (! small.ready || ! large->ready)
        return state.SkipWithError ("the schematics were not built");

    double smallSeconds = 0, largeSeconds = 0;
    bool passed = true;
    for (auto _ : state)
    {
        largeSeconds += xschematicBenchSecondsOf ([&] { passed = large->compile() && passed; });
        smallSeconds += xschematicBenchSecondsOf ([&] { passed = small.compile() && passed; });
        if (! passed)
            return state.SkipWithError ("a compile failed");
    }
    state.counters["modules"] = large->modules.size();
    state.counters["quarter_modules"] = small.modules.size();
    state.counters["ratio_to_quarter"] = largeSeconds / smallSeconds;
}
BENCHMARK (BM_SchematicCompileScaling)->Unit (benchmark::kMillisecond);

//==============================================================================
namespace
{
    // The file: 300 modules, each with its current values and 20 presets of them.
    File xwriteBenchReadFile()
    {
        XSchematicBenchKind kind;
        const File file = File::createTempFile ("schematic-read-benchmark.xml");
        auto schematic = xnewBenchSchematic (C_schematicBenchReadModules * C_schematicBenchModuleMIPS);
        if (schematic == nullptr)
            return {};
        for (int i = 0; i < C_schematicBenchReadModules; ++i)
        {
            auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (C_wideID, schematic.get(), nullptr));
            if (module == nullptr)
                return {};
            module->XsetName ("Mixer " + String (i + 1));
            module->XsetDSPDeviceType (KorvelDSPTypeTaldor);
            if (! module->XsetNumberOfInGroup (C_schematicBenchInputs))
            {
                delete module;
                return {};
            }
            schematic->XaddChild (module);
            for (int preset = 0; preset < C_schematicBenchReadPresets; ++preset)
            {
                var level (-10 * preset - i % 7);
                if (! module->XsetCurrentValue (2, (uint8) ((preset + i) % C_schematicBenchInputs), 0, 4, level)
                    || ! module->XsetCurrentValueToPreset ((uint16) preset))
                    return {};
            }
        }
        return schematic->XsaveSchematicXML (file, true) ? file : File();
    }

    int xreadBenchFile (const File& file)
    {
        auto schematic = xnewBenchSchematic (0);
        if (schematic == nullptr || ! schematic->XloadSchematicXML (file))
            return -1;
        int presets = 0;
        for (auto* child : schematic->XgetAllChildrenArray())
            if (auto* module = dynamic_cast<XCompilableComponent*> (child))
                for (uint16 id = 0; id < XCompilableComponent::C_presetCount; ++id)
                    presets += module->XhasPresetDefined (id) ? 1 : 0;
        return presets;
    }
}

// The schematic file read by the schematic (goal: baseline_ratio at most 3). Counters: "presets"
// the modules hold afterwards (6,000), "bytes" of the file and "baseline_ratio", the read's time
// over the bare parse of the file's text, measured alternately in the same run.
static void BM_SchematicFileRead (benchmark::State& state)
{
    const File file = xwriteBenchReadFile();
    if (! file.existsAsFile())
        return state.SkipWithError ("the schematic file was not written");
    XSchematicBenchKind kind;

    double readSeconds = 0, parseSeconds = 0;
    int presets = 0;
    for (auto _ : state)
    {
        readSeconds += xschematicBenchSecondsOf ([&] { presets = xreadBenchFile (file); });
        state.PauseTiming();
        parseSeconds += xschematicBenchSecondsOf ([&]
        {
            String error;
            benchmark::DoNotOptimize (XXMLReader::XparseText (file.loadFileAsString(), error));
        });
        state.ResumeTiming();
        if (presets < 0)
            break;
    }
    state.counters["presets"] = presets;
    state.counters["bytes"] = (double) file.getSize();
    state.counters["baseline_ratio"] = readSeconds / parseSeconds;
    file.deleteFile();
    if (presets < 0)
        state.SkipWithError ("the schematic file did not read");
}
BENCHMARK (BM_SchematicFileRead)->Iterations (5)->Unit (benchmark::kMillisecond);
