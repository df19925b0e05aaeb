#include "EndToEnd/ControllerHarness.h"
#include "support/FakeTaldorPeers.h"
#include "support/FakeTaldorProcessor.h"
#include "support/PeerNetwork.h"

#include <gtest/gtest.h>
#include <cstdlib>

// The console of a healthy start: the release controller, started for the first time beside a
// processor, through its about screen to its running services, writes no error of its
// definition libraries and value-type cache, and nothing of the debugger output (the timer manager's "Created new Time manager singletion" is
// a debug build's) to its console.
namespace ControllerStartTest
{
    using namespace EndToEnd;
    using namespace korveltest;

    constexpr int C_windowWaitMs = 20000;
    constexpr int C_peerWaitMs = 15000;
    constexpr int C_screenWaitMs = 10000;
    constexpr int C_endWaitMs = 45000;
    // The about screen's title at (85, 103, 350, 25) and its OK button at (660, 239).
    const Colour C_titleColour (0xff2486ff);

    TEST (ControllerStart, AFirstStartThroughItsServicesWritesNoErrorAndNoDebuggerOutput)
    {
        ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "run under scripts/with-xvfb";
        ASSERT_TRUE (PeerNetwork::available());
        FixedPortsLock ports;
        ASSERT_TRUE (ports.isHeld());
        FakeTaldorProcessor processor;
        ASSERT_TRUE (processor.isListening());

        DataHome home;
        ASSERT_TRUE (home.writeSettings ({ { "LAST_USED_IP", PeerNetwork::C_controllerAddress } }));
        ControllerProcess controller (home, outputFolder().getChildFile ("start-console.log"));
        ASSERT_TRUE (controller.start());
        Window window;
        ASSERT_TRUE (findWindow ("PALVET CONTROLLER", { 800, 480 }, C_windowWaitMs, window)) << controller.log();
        const auto at = [&] (int x, int y) { return window.bounds.getPosition() + Point<int> (x, y); };

        ASSERT_TRUE (EndToEnd::waitUntil ([&]
        {
            const auto shot = screenshot ("start-about");
            return shot.isValid()
                && countNear (shot, Rectangle<int> (85, 103, 350, 25) + window.bounds.getPosition(), C_titleColour, 30) > 30;
        }, C_screenWaitMs));
        ASSERT_TRUE (tap (at (660, 239)));

        // The services run: the heartbeat reaches the processor, and the controller asks for its
        // information.
        EXPECT_TRUE (EndToEnd::waitUntil ([&]
        {
            for (const auto& frame : processor.taldorDevice().frames())
                if (frame.datagram && frame.command == "HeartBeat" && frame.sourceAddress == PeerNetwork::C_controllerAddress)
                    return true;
            return false;
        }, C_peerWaitMs)) << controller.log();
        EXPECT_TRUE (processor.taldorDevice().waitFor ("DevInfo", processor.taldorDevice().controlPort(), 1, C_peerWaitMs));

        ASSERT_TRUE (requestClose (window));
        int status = -1;
        ASSERT_TRUE (controller.waitForExit (C_endWaitMs, &status)) << controller.log();

        // A processor met for the first time has no local caches yet, which its proxy logs as
        // errors; the libraries and the value-type cache log none.
        const auto console = controller.log();
        EXPECT_FALSE (console.contains ("XconstructParamDataTypeCache")) << console;
        EXPECT_FALSE (console.contains ("XDefinitionLibraryManager")) << console;
        EXPECT_FALSE (console.contains ("singletion")) << console;
    }
}
