#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkShutdown.h"
#include "support/GuiDisplayPreparation.h"

#include <benchmark/benchmark.h>

// One framework for the whole program, alive from before the first benchmark until after the
// last, in this function's own scope. A framework made by a static inside a benchmark ends at
// static destruction, and its shut-down then walks the registry of objects deleted at shut-down,
// itself a static: when that registry was made after the framework (by the first such object,
// say the timer thread of a proxy's tick), it is already destroyed by then. Ending the framework
// here, before main returns, leaves every static alive for its shut-down.
int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    // Before the framework opens the display: a bare Xvfb lacks atoms that windows need.
    GuiTestSupport::prepareDisplay();

    {
        ScopedJuceInitialiser_GUI framework;
        benchmark::RunSpecifiedBenchmarks();

        // The network's process-wide threads end before the framework does, and never run
        // during static destruction.
        XNetworkShutdown::XshutdownNetwork();
    }

    benchmark::Shutdown();
    return 0;
}
