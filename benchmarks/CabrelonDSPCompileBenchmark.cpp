#include "KorvelJuceHeader.h"
#include "../tests/KorvelDataModel/XCardTestSupport.h"
#include "../tests/KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDSPCabrelonPreset.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelUtility/XLogger.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>

/*  The compile of a Cabrelon DSP processor mapped to an online unit: the program's CAB-88 model
    (one core of its CABRELON_469 processor, both from the designer's tables), its default
    schematic and the DSP modules of the program's module table (gain, equaliser, compressor,
    delay and filter kinds in turn, in chains of 25 wired output to input), compiled as the device compiles: the module check, the
    schematic's compile (sequence, buffers, core resources and limits, netlist, the 70 preset
    slots filled from the project's preset list, 3rd-party data), the design written through the
    schematic's own file writer to the temporary schematic file, read back whole into the
    schematic image and hashed, then compared with the hashes the unit reports (netlist,
    schematic, each of the 70 presets: all equal, so every comparison runs).

    The design's size is bounded by the processor's limits of the compile: the netlist of a
    Cabrelon core ends at position 4,092, which these modules reach at 328 (C_cabBenchModules,
    the largest that compiles; one more fails with the netlist overflow), before the core's 1,536
    IO pins (three for each module of one input and one output) and far below its MIPS (the
    processor table's 1,200,000 for CABRELON_469). The design file of those 328 modules is about
    157 kB, some 480 bytes a module: the 2 MB design file once asked for would need about 4,400
    of them, far past both limits, so no schematic this processor takes writes one. A limit's
    question is answered No, and none may be asked.

    Baseline: the same bytes written with a plain file stream, read back whole with a plain file
    stream and hashed (MD5), measured alternately in the same run. Goal: the compile within 1.5
    times the baseline. */
namespace
{
    using namespace XTaldorDSPDeviceTest;

    constexpr KorvelObjectID C_cabBenchModelID = 700000;
    constexpr uint64 C_cabBenchUnitID = 512;
    constexpr int C_cabBenchPresetSlots = 70;
    constexpr int C_cabBenchModules = 328;
    constexpr int C_cabBenchChain = 25;
    // Single-input, single-output modules of the program's table.
    constexpr KorvelObjectID C_cabBenchModuleKinds[] = { 5, 8, 16, 22, 10 };

    double xcabBenchSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    struct XCabBenchQuietLog
    {
        XCabBenchQuietLog() : level (XLogger::C_CurrentLogLevel.load())    { XLogger::C_CurrentLogLevel = XLogLevelNone; }
        ~XCabBenchQuietLog()                                                { XLogger::C_CurrentLogLevel = level; }
        int level;
    };

    // The program's CAB-88 model, found with its processor in the designer's tables.
    bool xcabBenchModelHasProcessor()
    {
        auto* model = dynamic_cast<XTaldorDeviceDefinition*> (
            XDefinitionLibraryManager::XgetInstance()->XgetDefinition ((unsigned int) C_cabBenchModelID).get());
        return model != nullptr && model->XgetDeviceMIPs() > 0 && model->XgetDeviceNumberOfDSPCore() == 1;
    }

    // What the unit reports: its hashes, as its replies would set them.
    struct XCabBenchReport
    {
        String netlist, schematic;
        StringArray presets;
    };

    struct XCabBenchUnit
    {
        XCabBenchUnit (const XCabBenchReport& report, bool online)
        {
            record.XsetDeviceID (C_cabBenchUnitID);
            record.XsetDeviceName ("Hall DSP");
            record.XsetDeviceModelName ("CAB-88");
            record.XsetDeviceNetlistHash (report.netlist);
            record.XsetDeviceSchematicHash (report.schematic);
            for (int number = 0; number < report.presets.size(); ++number)
                record.XsetDevicePresetHash ((unsigned short) number, report.presets[number]);
            proxy = std::make_unique<Recording<XCabrelonDSPDeviceProxy>> (&record);
            entry = std::make_unique<XCabrelonDSPPhysicalDevice> (proxy.get());
            if (online)
                proxy->XsetProxyOnlineStatus (true);
        }

        XCabrelonDeviceID record;
        std::unique_ptr<Recording<XCabrelonDSPDeviceProxy>> proxy;
        std::unique_ptr<XCabrelonDSPPhysicalDevice> entry;
    };

    struct XCabBenchOutcome
    {
        bool result = false, mapped = false, online = false;
        KorvelDSPNetlistModifiedType modified = KorvelDSPNetlistNotChecked;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
    };

    // A project with presets in every slot but two, one processor mapped to an online unit that
    // holds what the processor compiles.
    struct XCabBenchRig
    {
        explicit XCabBenchRig (int moduleCount = C_cabBenchModules) : modules (moduleCount)
        {
            if (! definitions.loaded || ! xcabBenchModelHasProcessor())
                return;
            project.XinitContainerChecker (true, true);
            for (int number = 0; number < C_cabBenchPresetSlots; ++number)
                if (number != 7 && number != 41)
                    project.presetList.addPreset ((uint16) number, "Scene " + String (number + 1), number % 2 == 0);

            // The hashes of a compile of the same design, as the unit holding it reports them.
            XCabBenchReport same;
            {
                XCabBenchUnit offline (same, false);
                auto* device = addProcessor (offline);
                if (device == nullptr || ! compile (*device).result || device->XgetCompiledSchematic() == nullptr)
                    return;
                auto* preset = device->XgetCompiledPreset();
                preset->XgenerateAllHash();
                same.netlist = device->XgetCompiledNetlist()->XgetHash();
                same.schematic = device->XgetCompiledSchematic()->XgetHash();
                for (unsigned short number = 0; number < C_cabBenchPresetSlots; ++number)
                    same.presets.add (preset->XgetHash (number));
                uint32 length = 0;
                const auto* bytes = device->XgetCompiledSchematic()->XgetSchematicBuffer (length);
                if (bytes == nullptr || length == 0)
                    return;
                design.replaceAll (bytes, length);
                project.XremoveChild (device);   // the project's undo buffer keeps it
            }

            unit = std::make_unique<XCabBenchUnit> (same, true);
            processor = addProcessor (*unit);
            ready = processor != nullptr;
        }

        // A processor of the model mapped to the unit, its default schematic filled with the
        // modules in chains.
        XCabrelonDSPDevice* addProcessor (XCabBenchUnit& mappedTo)
        {
            auto* device = dynamic_cast<XCabrelonDSPDevice*> (XBaseObject::XcreateObject (C_cabBenchModelID, &project,
                                                                                         static_cast<XPhysicalDevice*> (mappedTo.entry.get())));
            if (device == nullptr)
                return nullptr;
            project.XaddChild (device);
            device->XsetName ("Hall");
            auto* schematic = device->XcreateDefaultChild() != nullptr ? device->XgetSchematic() : nullptr;
            if (schematic == nullptr)
                return nullptr;

            XDSPCompilableComponent* previous = nullptr;
            for (int m = 0; m < modules; ++m)
            {
                const KorvelObjectID kind = C_cabBenchModuleKinds[m % (int) std::size (C_cabBenchModuleKinds)];
                auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (kind, schematic, nullptr));
                if (module == nullptr)
                    return nullptr;
                module->XsetName ("Block " + String (m + 1));
                module->XsetDSPDeviceType (schematic->XgetDSPDeviceType());
                if (! module->XreConstructIOPointsFromDefinition())
                {
                    delete module;
                    return nullptr;
                }
                schematic->XaddChild (module);
                if (previous != nullptr && m % C_cabBenchChain != 0)
                {
                    auto* point = previous->XgetOutputPoint (0);
                    if (point == nullptr || module->XgetInputPoint (0) == nullptr
                        || point->XcreateNewOutputLink ((unsigned short) previous->XgetComponentID(), 0,
                                                        (unsigned short) module->XgetComponentID(), 0) == nullptr)
                        return nullptr;
                }
                previous = module;
            }
            return device;
        }

        static XCabBenchOutcome compile (XCabrelonDSPDevice& device)
        {
            XDeviceIDMap all, dsp;
            XDeviceGenericParameterMap generic;
            XDeviceDSPTypeMap types;
            XCabBenchOutcome outcome;
            String name;
            outcome.result = device.XcompileDevice (all, dsp, generic, types, outcome.mapped, name, outcome.online, outcome.modified,
                                                    outcome.message, outcome.status);
            return outcome;
        }

        // The baseline: the design's bytes through plain file streams; the digest of what was
        // read back, empty on failure.
        String baseline() const
        {
            const File file = data.file (String ((int64) C_cabBenchUnitID) + "temp_Baseline.xml");
            file.deleteFile();   // a file stream appends to a file that is there
            {
                FileOutputStream stream (file);
                if (! stream.openedOk())
                    return {};
                stream.write (design.getData(), design.getSize());
                stream.flush();
                if (stream.getStatus().failed())
                    return {};
            }

            MemoryBlock bytes;
            {
                FileInputStream stream (file);
                const auto length = stream.getTotalLength();
                bytes.setSize ((size_t) length);
                if (! stream.openedOk() || stream.read (bytes.getData(), (int) length) != (int) length)
                    return {};
            }
            file.deleteFile();
            return MD5 (bytes.getData(), bytes.getSize()).toHexString();
        }

        const int modules;
        XCabBenchQuietLog quiet;
        XModelTest::XScriptedResponder boxes { false };   // a limit's question answered No
        XCardTest::XEmbeddedDefinitions definitions;
        DataFolder data;
        Models models;
        FakeProjectContainer project;
        MemoryBlock design;   // the design file's bytes
        std::unique_ptr<XCabBenchUnit> unit;
        XCabrelonDSPDevice* processor = nullptr;   // held by the project while it lives
        bool ready = false;
    };
}

// The baseline alone: the design's bytes written, read back and hashed with plain file streams.
static void BM_CabrelonDesignFileBaseline (benchmark::State& state)
{
    XCabBenchRig rig;
    if (! rig.ready)
        return state.SkipWithError ("the processor was not set up");
    for (auto _ : state)
        if (rig.baseline().isEmpty())
            return state.SkipWithError ("the baseline file was not written and read back");
    state.counters["design_bytes"] = (double) rig.design.getSize();
}
BENCHMARK (BM_CabrelonDesignFileBaseline)->Unit (benchmark::kMillisecond);

// The compile (goal: baseline_ratio at most 1.5). Counters: "modules" of the schematic,
// "design_bytes" of the schematic image, "modified" (1: the unit holds what was compiled, after
// every comparison) and
// "baseline_ratio", the compile's time over the baseline's, measured alternately in the same run.
static void BM_CabrelonDSPCompileDesignFile (benchmark::State& state)
{
    XCabBenchRig rig;
    if (! rig.ready)
        return state.SkipWithError ("the processor was not set up");

    double compileSeconds = 0, baselineSeconds = 0;
    XCabBenchOutcome outcome;
    for (auto _ : state)
    {
        compileSeconds += xcabBenchSecondsOf ([&] { outcome = XCabBenchRig::compile (*rig.processor); });
        state.PauseTiming();
        String digest;
        baselineSeconds += xcabBenchSecondsOf ([&] { digest = rig.baseline(); });
        state.ResumeTiming();
        if (! outcome.result || ! outcome.online || outcome.modified != KorvelDSPNetlistUnchanged
            || outcome.status != KorvelResultStatusOK || ! rig.boxes.kinds.isEmpty())
            return state.SkipWithError ("the compile failed, asked a question or did not match the unit");
        if (digest.isEmpty())
            return state.SkipWithError ("the baseline failed");
    }

    state.counters["modules"] = C_cabBenchModules;
    state.counters["design_bytes"] = (double) rig.processor->XgetCompiledSchematic()->XgetSchematicSize();
    state.counters["modified"] = (double) outcome.modified;
    state.counters["baseline_ratio"] = compileSeconds / baselineSeconds;
}
BENCHMARK (BM_CabrelonDSPCompileDesignFile)->Unit (benchmark::kMillisecond);

