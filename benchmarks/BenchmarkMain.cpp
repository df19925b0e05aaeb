#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkShutdown.h"
#include "support/GuiDisplayPreparation.h"
#include "BenchmarkRun.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

namespace
{
    bool shortestRun = false;

    // The display reporter that the flags choose, noting each run that a benchmark ended with
    // an error (SkipWithError): the program then ends with a failure, so that a benchmark that
    // cannot do its work fails the test that runs it.
    class ErrorNotingReporter : public benchmark::BenchmarkReporter
    {
    public:
        bool ReportContext (const Context& context) override     { return shown->ReportContext (context); }
        void Finalize() override                                  { shown->Finalize(); }

        void ReportRuns (const std::vector<Run>& runs) override
        {
            for (const auto& run : runs)
                if (run.error_occurred)
                    failed.push_back (run.benchmark_name() + ": " + run.error_message);
            shown->ReportRuns (runs);
        }

        std::vector<std::string> failed;

    private:
        std::unique_ptr<benchmark::BenchmarkReporter> shown { benchmark::CreateDefaultDisplayReporter() };
    };
}

bool benchrun::isShortest()
{
    return shortestRun;
}

// One framework for the whole program, alive from before the first benchmark until after the
// last, in this function's own scope. A framework made by a static inside a benchmark ends at
// static destruction, and its shut-down then walks the registry of objects deleted at shut-down,
// itself a static: when that registry was made after the framework (by the first such object,
// say the timer thread of a proxy's tick), it is already destroyed by then. Ending the framework
// here, before main returns, leaves every static alive for its shut-down.
//
// --shortest runs each benchmark once at its shortest (no minimum time, one repetition); flags
// given after it still count. The program fails when nothing ran, when a benchmark ended with an
// error, or when a check of the tests' fixtures that a benchmark uses failed.
int main (int argc, char** argv)
{
    std::vector<char*> arguments { argv[0] };
    static char minimumTime[] = "--benchmark_min_time=0";
    static char oneRepetition[] = "--benchmark_repetitions=1";
    for (int index = 1; index < argc; ++index)
        if (std::strcmp (argv[index], "--shortest") == 0)
            shortestRun = true;
    if (shortestRun)
    {
        arguments.push_back (minimumTime);
        arguments.push_back (oneRepetition);
    }
    for (int index = 1; index < argc; ++index)
        if (std::strcmp (argv[index], "--shortest") != 0)
            arguments.push_back (argv[index]);
    int count = (int) arguments.size();
    arguments.push_back (nullptr);

    benchmark::Initialize (&count, arguments.data());

    if (benchmark::ReportUnrecognizedArguments (count, arguments.data()))
        return 1;

    // Before the framework opens the display: a bare Xvfb lacks atoms that windows need.
    GuiTestSupport::prepareDisplay();

    ErrorNotingReporter reporter;
    size_t ran = 0;
    {
        ScopedJuceInitialiser_GUI framework;
        ran = benchmark::RunSpecifiedBenchmarks (&reporter);

        // The network's process-wide threads end before the framework does, and never run
        // during static destruction.
        XNetworkShutdown::XshutdownNetwork();
    }

    benchmark::Shutdown();

    for (const auto& failure : reporter.failed)
        std::cerr << "benchmark failed: " << failure << "\n";
    const bool fixturesFailed = ::testing::UnitTest::GetInstance()->Failed();
    if (fixturesFailed)
        std::cerr << "benchmark failed: a check of the tests' fixtures failed (above)\n";
    if (ran == 0)
        std::cerr << "benchmark failed: no benchmark ran\n";
    return reporter.failed.empty() && ! fixturesFailed && ran > 0 ? 0 : 1;
}
