#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelUtility/XLogger.h"
#include <benchmark/benchmark.h>
#include <chrono>

namespace
{
    struct XModeLoad
    {
        bool loaded = false;
        int definitions = 0;
        double seconds = 0;
    };

    // One load of a library mode from empty libraries, from the program's embedded tables:
    // whether it succeeded, the definitions it filed and the time it took.
    XModeLoad xloadMode (KorvelLibraryMode mode)
    {
        auto* manager = XDefinitionLibraryManager::XgetInstance();
        manager->XcleanupLibraries();

        XModeLoad load;
        const auto start = std::chrono::steady_clock::now();
        load.loaded = manager->XinitLibraries (mode);
        load.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        for (int type = 0; type < KorvelDefintionLibraryTypeCount; ++type)
            load.definitions += manager->XgetDefinitionIDList (type).size();
        manager->XcleanupLibraries();
        return load;
    }
}

// The designer's load of its embedded tables (library mode 0, 19 tables) beside the controller's
// (mode 1, 10 tables), alternately in one run. The counter "per_definition_ratio" is mode 0's
// time per definition loaded over mode 1's (goal: at most 2); "mode0_definitions" and
// "mode1_definitions" are what each load filed.
static void BM_ConsoleModeLoadToControllerModeLoad (benchmark::State& state)
{
    // A private, empty data folder, so that no custom protocol file of the machine is read.
    XDefinitionTest::XDataFolderScope folder;
    const int level = XLogger::C_CurrentLogLevel.load();
    XLogger::C_CurrentLogLevel = (int) XLogLevelError;

    double console = 0, controller = 0;
    int consoleDefinitions = 0, controllerDefinitions = 0;
    bool failed = false;
    for (auto _ : state)
    {
        const auto mode0 = xloadMode (KorvelLibraryModeConsole);
        const auto mode1 = xloadMode (KorvelLibraryModeController);
        failed = failed || ! mode0.loaded || ! mode1.loaded || mode0.definitions == 0 || mode1.definitions == 0;
        console += mode0.seconds;
        controller += mode1.seconds;
        consoleDefinitions = mode0.definitions;
        controllerDefinitions = mode1.definitions;
    }
    XLogger::C_CurrentLogLevel = level;

    if (failed)
    {
        state.SkipWithError ("a library mode did not load the embedded tables");
        return;
    }
    const double iterations = (double) state.iterations();
    state.counters["mode0_ms"] = console / iterations * 1000.0;
    state.counters["mode1_ms"] = controller / iterations * 1000.0;
    state.counters["mode0_definitions"] = consoleDefinitions;
    state.counters["mode1_definitions"] = controllerDefinitions;
    state.counters["per_definition_ratio"] = (console / consoleDefinitions) / (controller / controllerDefinitions);
}
BENCHMARK (BM_ConsoleModeLoadToControllerModeLoad)->Unit (benchmark::kMillisecond)->MinTime (2.0);
