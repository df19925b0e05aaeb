#include "ProjectBenchmarkSupport.h"
#include "KorvelUtility/XUtility.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>

/*  The project file of 8 Taldor DSP processors of 250 modules, 100 presets and 200 schedules
    (ProjectBenchmarkSupport.h).
    - Load: the file read into a new project by XloadProjectXML (the parse, the header check, every
      device, schematic, module, wire, preset and schedule made and read). Baseline: the bare parse
      of the same file by the project's XML reader, measured alternately in the same run. Goal:
      within 4 times.
    - Save: the project written by XsaveProjectXML over a file of its own (the checks, the backup
      rotation, the text through "temp_" and a rename, owner-only). Baseline: the very bytes the
      save writes, written through XUtility::XwriteFileThroughTemp to another file, measured
      alternately in the same run. Goal: within 2 times. */
namespace
{
    using namespace korvelbench;

    double xprojectBenchThreadCPUSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
    }

    // The work's wall time; its CPU time on this thread is added to `cpuSeconds` when given.
    double xprojectBenchSecondsOf (const std::function<void()>& work, double* cpuSeconds = nullptr)
    {
        const double cpuStart = xprojectBenchThreadCPUSeconds();
        const auto start = std::chrono::steady_clock::now();
        work();
        const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        if (cpuSeconds != nullptr)
            *cpuSeconds += xprojectBenchThreadCPUSeconds() - cpuStart;
        return wall;
    }

    // Runs `measured` and `baseline` once each per iteration, each going first every other time,
    // the baseline outside the benchmark's own timing; false at the first failure of either.
    bool xalternate (benchmark::State& state, const std::function<bool()>& measured, const std::function<bool()>& baseline,
                     double& measuredSeconds, double& baselineSeconds, double* measuredCPUSeconds = nullptr,
                     double* baselineCPUSeconds = nullptr)
    {
        bool measuredFirst = true;
        for (auto _ : state)
        {
            bool measuredPassed = false, baselinePassed = false;
            const auto runMeasured = [&] { measuredSeconds += xprojectBenchSecondsOf ([&] { measuredPassed = measured(); }, measuredCPUSeconds); };
            const auto runBaseline = [&]
            {
                state.PauseTiming();
                baselineSeconds += xprojectBenchSecondsOf ([&] { baselinePassed = baseline(); }, baselineCPUSeconds);
                state.ResumeTiming();
            };
            if (measuredFirst)
            {
                runMeasured();
                runBaseline();
            }
            else
            {
                runBaseline();
                runMeasured();
            }
            measuredFirst = ! measuredFirst;
            if (! measuredPassed || ! baselinePassed)
                return false;
        }
        return true;
    }
}

// Loading the project file (goal: baseline_ratio at most 4). Counters: "bytes" of the file,
// "modules" the loaded project holds, and "baseline_ratio", the load's time over the bare
// parse's, measured alternately in the same run.
static void BM_ProjectLoad (benchmark::State& state)
{
    XProjectBenchFixture fixture;
    if (! fixture.ready)
        return state.SkipWithError (fixture.problem.toRawUTF8());
    XProjectBenchQuietLog quiet;

    const String path = fixture.projectFile.getFullPathName();
    int modules = 0;
    double loadSeconds = 0, parseSeconds = 0;
    const bool passed = xalternate (state,
        [&]
        {
            auto project = xnewBenchProject();
            String message;
            if (project == nullptr || ! project->XloadProjectXML (path, message))
                return false;
            modules = XProjectBenchFixture::xcountModules (*project);
            return project->XgetNumberOfChild() >= C_projectBenchDevices;
        },
        [&]
        {
            String error;
            const auto root = XXMLReader::XparseFile (fixture.projectFile, error);
            return root != nullptr;
        },
        loadSeconds, parseSeconds);
    if (! passed)
        return state.SkipWithError ("the load or the parse failed");
    // Every module of the built project came back (the default schematics' own IO modules too).
    if (modules < C_projectBenchDevices * C_projectBenchModules || modules != XProjectBenchFixture::xcountModules (*fixture.project))
        return state.SkipWithError ("the loaded project lacks modules");

    state.counters["bytes"] = (double) fixture.projectFile.getSize();
    state.counters["modules"] = (double) modules;
    state.counters["baseline_ratio"] = parseSeconds > 0 ? loadSeconds / parseSeconds : 0;
}
BENCHMARK (BM_ProjectLoad)->Unit (benchmark::kMillisecond);

// Saving the project (goal: baseline_ratio at most 2). Counters: "bytes" written,
// "baseline_ratio", the save's time over that of writing the same bytes through a temporary
// file, measured alternately in the same run, and "save_ms" / "write_ms", each side's wall time.
// Most of the plain write's wall time is the disk's sync, which differs from disk to disk: the
// CPU time each side spends on this thread ("save_cpu_ms", "write_cpu_ms", "cpu_ratio") shows a
// change in the save whatever the disk.
static void BM_ProjectSave (benchmark::State& state)
{
    XProjectBenchFixture fixture;
    if (! fixture.ready)
        return state.SkipWithError (fixture.problem.toRawUTF8());
    XProjectBenchQuietLog quiet;

    MemoryBlock bytes;
    if (! fixture.projectFile.loadFileAsData (bytes) || bytes.getSize() == 0)
        return state.SkipWithError ("the saved file could not be read");

    const File target = fixture.folder.getChildFile ("Saved.xml");
    const File plain = fixture.folder.getChildFile ("Plain.xml");
    double saveSeconds = 0, writeSeconds = 0, saveCPUSeconds = 0, writeCPUSeconds = 0;
    const bool passed = xalternate (state,
        [&] { return fixture.project->XsaveProjectXML (target); },
        [&]
        {
            return XUtility::XwriteFileThroughTemp (plain, [&bytes] (FileOutputStream& stream)
            {
                return stream.write (bytes.getData(), bytes.getSize());
            });
        },
        saveSeconds, writeSeconds, &saveCPUSeconds, &writeCPUSeconds);
    if (! passed)
        return state.SkipWithError ("the save or the plain write failed");
    // The save wrote what the fixture's save wrote: the same project, the same text.
    if (! target.hasIdenticalContentTo (fixture.projectFile))
        return state.SkipWithError ("the save wrote other bytes than the project's file");

    state.counters["bytes"] = (double) bytes.getSize();
    state.counters["baseline_ratio"] = writeSeconds > 0 ? saveSeconds / writeSeconds : 0;
    // Each side's mean wall time per iteration, to show which of them moved.
    const double iterations = (double) std::max<benchmark::IterationCount> (state.iterations(), 1);
    state.counters["save_ms"] = 1000.0 * saveSeconds / iterations;
    state.counters["write_ms"] = 1000.0 * writeSeconds / iterations;
    state.counters["save_cpu_ms"] = 1000.0 * saveCPUSeconds / iterations;
    state.counters["write_cpu_ms"] = 1000.0 * writeCPUSeconds / iterations;
    state.counters["cpu_ratio"] = writeCPUSeconds > 0 ? saveCPUSeconds / writeCPUSeconds : 0;
}
BENCHMARK (BM_ProjectSave)->Unit (benchmark::kMillisecond);
