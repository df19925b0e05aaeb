#include "ProjectBenchmarkSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "support/ProjectOnlineCheck.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

/*  The compile of the project of 8 Taldor DSP processors of 250 modules, 100 presets and 200
    schedules (ProjectBenchmarkSupport.h) as going online runs it: every processor's compile
    (its schematic into the four images, the schematic file written and read back), the
    scheduler file of the 200 schedules, the control logic's file and the backup size check; the
    units are in the registry but offline, so nothing is compared. An unmapped processor is
    skipped by its compile, so each processor of the shared project is read again, from its own
    element, into a processor mapped to a unit of its own. Baseline: the eight schematic compiles
    alone into fresh images with the same presets, measured alternately in the same run. Goal:
    within 1.3 times. */
namespace
{
    using namespace korvelbench;

    constexpr int64 C_compileBenchFirstUnitID = 0x00125A000100LL;

    double xcompileBenchSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // A unit of the registry for one processor; its proxy talks to nobody.
    struct XCompileBenchUnit
    {
        explicit XCompileBenchUnit (int64 id) : record (recordOf (id)) {}

        static std::unique_ptr<XTaldorDeviceID> recordOf (int64 id)
        {
            auto made = std::make_unique<XTaldorDeviceID>();
            made->XsetDeviceID (id);
            made->XsetDeviceName ("Unit " + String::toHexString (id));
            return made;
        }

        std::unique_ptr<XTaldorDeviceID> record;
        XTaldorDSPDeviceProxy proxy { record.get() };
        XTaldorDSPPhysicalDevice entry { &proxy };
    };

    class XCompileBenchRig
    {
    public:
        XCompileBenchRig()
        {
            if (! fixture.ready)
            {
                problem = fixture.problem;
                return;
            }

            auto& project = *fixture.project;
            const int modulesBefore = XProjectBenchFixture::xcountModules (project);
            for (size_t index = 0; index < fixture.devices.size(); ++index)
            {
                auto* unmapped = fixture.devices[index];
                units.push_back (std::make_unique<XCompileBenchUnit> (C_compileBenchFirstUnitID + (int64) index));

                const File elementFile (fixture.folder.getChildFile ("device.xml"));
                {
                    FileOutputStream stream (elementFile);
                    if (! stream.openedOk() || ! unmapped->XupdateXML (&stream, true, false, false))
                    {
                        problem = "a processor's element was not written";
                        return;
                    }
                }
                String error;
                const auto element = XXMLReader::XparseText (elementFile.loadFileAsString(), error);
                elementFile.deleteFile();

                auto* mapped = dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (C_projectBenchModelID, &project,
                                                                                            &units.back()->entry));
                if (element == nullptr || mapped == nullptr)
                {
                    problem = "a mapped processor was not made";
                    delete mapped;
                    return;
                }
                // The element names the unit the processor was made with, which it keeps (the
                // registry does not know the unit, so no mapping is looked up).
                element->setAttribute (XBaseDevice::C_mappedDeviceIDTag, String (C_compileBenchFirstUnitID + (int64) index));
                mapped->XsetAutoMapToPhysicalDevice (false);
                const bool read = mapped->XloadXML (element.get());
                if (! read || mapped->XgetSchematic() == nullptr || ! mapped->XisDeviceMappedAndConnected())
                {
                    problem = ! read ? "a mapped processor did not read its element"
                            : mapped->XgetSchematic() == nullptr ? "a mapped processor read no schematic"
                                                                 : "a processor lost its unit reading its element";
                    delete mapped;
                    return;
                }
                project.XremoveChild (unmapped);
                project.XaddChild (mapped);
                devices.add (mapped);
            }

            modules = XProjectBenchFixture::xcountModules (project);
            ready = modules == modulesBefore && devices.size() == C_projectBenchDevices;
            if (! ready)
                problem = "the mapped processors hold " + String (modules) + " modules";
        }

        ~XCompileBenchRig()
        {
            // The processors go before the units they are mapped to.
            fixture.project.reset();
        }

        bool compileProject()
        {
            korveltest::ProjectOnlineCheck check;
            return check.run (*fixture.project) && check.devices.size() == devices.size();
        }

        // Each processor's schematic compiled into fresh images with the project's presets, as the
        // processor's compile starts it.
        bool compileSchematicsAlone()
        {
            auto* presets = fixture.project->XgetProjectPresetContainer();
            const auto* names = presets != nullptr ? presets->XgetPresetNamePointers() : nullptr;
            if (names == nullptr)
                return false;

            for (auto* device : devices)
            {
                auto* schematic = device->XgetSchematic();
                XDSPTaldorNetlist::Ptr netlist (new XDSPTaldorNetlist());
                netlist->XinitializeNetlistHeader (device->XgetMappedDeviceID(), 2);
                XDSPTaldorPreset::Ptr preset (new XDSPTaldorPreset());
                preset->XinitializePresetHeader (device->XgetMappedDeviceID());
                for (int number = 0; number < (int) XDSPKorvelPreset::C_maxNumberOfPreset; ++number)
                {
                    auto* entry = presets->XgetProjectPreset ((uint16) number);
                    if ((*names)[number].isNotEmpty() && entry != nullptr)
                        preset->XenablePreset ((unsigned short) number, (*names)[number], entry->XgetPresetMuteAction());
                }
                XDSPTaldor3rdPartyControlConfig::Ptr configuration (new XDSPTaldor3rdPartyControlConfig());
                KorvelResultStatus status = KorvelResultStatusOK;
                String message;
                if (schematic == nullptr
                    || ! schematic->XcompileSchematic (device, netlist.get(), preset.get(), configuration.get(), status, message))
                    return false;
            }
            return true;
        }

        XProjectBenchFixture fixture;
        std::vector<std::unique_ptr<XCompileBenchUnit>> units;
        Array<XTaldorDSPDevice*> devices;   // held by the project
        int modules = 0;
        bool ready = false;
        String problem;
    };
}

// The eight schematic compiles alone.
static void BM_ProjectSchematicCompilesAlone (benchmark::State& state)
{
    XProjectBenchQuietLog quiet;
    XCompileBenchRig rig;
    if (! rig.ready)
        return state.SkipWithError (rig.problem.toRawUTF8());
    for (auto _ : state)
        if (! rig.compileSchematicsAlone())
            return state.SkipWithError ("a schematic compile failed");
}
BENCHMARK (BM_ProjectSchematicCompilesAlone)->Unit (benchmark::kMillisecond);

// The project's compile of all devices (goal: baseline_ratio at most 1.3). Counters: "devices",
// "modules", and "baseline_ratio", the compile's time over the eight schematic compiles' alone,
// both measured alternately in this run.
static void BM_ProjectCompileAllDevices (benchmark::State& state)
{
    XProjectBenchQuietLog quiet;
    XCompileBenchRig rig;
    if (! rig.ready)
        return state.SkipWithError (rig.problem.toRawUTF8());

    double compileSeconds = 0, aloneSeconds = 0;
    bool compileFirst = true;
    for (auto _ : state)
    {
        bool compiled = false, alone = false;
        const auto runCompile = [&] { compileSeconds += xcompileBenchSecondsOf ([&] { compiled = rig.compileProject(); }); };
        const auto runAlone = [&]
        {
            state.PauseTiming();
            aloneSeconds += xcompileBenchSecondsOf ([&] { alone = rig.compileSchematicsAlone(); });
            state.ResumeTiming();
        };

        if (compileFirst)
        {
            runCompile();
            runAlone();
        }
        else
        {
            runAlone();
            runCompile();
        }
        compileFirst = ! compileFirst;

        if (! compiled || ! alone)
            return state.SkipWithError ("the project compile or a schematic compile failed");
    }

    state.counters["devices"] = (double) rig.devices.size();
    state.counters["modules"] = (double) rig.modules;
    state.counters["baseline_ratio"] = aloneSeconds > 0 ? compileSeconds / aloneSeconds : 0;
}
BENCHMARK (BM_ProjectCompileAllDevices)->Unit (benchmark::kMillisecond);
