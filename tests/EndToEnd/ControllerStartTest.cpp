#include "EndToEnd/ControllerHarness.h"
#include "support/DemoDevices.h"
#include "support/DemoPanel.h"
#include "support/DesignerCommands.h"
#include "support/FakeTaldorPeers.h"
#include "support/FakeTaldorProcessor.h"
#include "support/PeerNetwork.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <sys/wait.h>

// The console of a healthy start, as the demo makes one: the release controller, started for the
// first time beside a processor and the two level devices of the sample panel, through its about
// screen, the designer's upload of the sample panel and the first contact with every device to
// the first page following them, and then closed, writes no error line and nothing of the
// debugger output (the timer manager's "Created new Time manager singletion" is a debug build's)
// to its console. A device met for the first time has no cached images yet; that is no error.
namespace ControllerStartTest
{
    using namespace EndToEnd;
    using namespace korveltest;
    namespace Panel = DemoPanel;

    constexpr int C_windowWaitMs = 20000;
    constexpr int C_peerWaitMs = 15000;
    constexpr int C_screenWaitMs = 10000;
    constexpr int C_endWaitMs = 45000;
    // The about screen's title at (85, 103, 350, 25) and its OK button at (660, 239).
    const Colour C_titleColour (0xff2486ff);

    TEST (ControllerStart, AHealthyDemoStartWritesNoErrorAndNoDebuggerOutput)
    {
        ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "run under scripts/with-xvfb";
        ASSERT_TRUE (PeerNetwork::available());
        FixedPortsLock ports;
        ASSERT_TRUE (ports.isHeld());
        FakeTaldorProcessor processor;
        ASSERT_TRUE (processor.isListening());
        processor.push (Panel::C_gainTarget, "-200");
        processor.push (Panel::C_meterTarget, std::to_string (Panel::C_meterMin));
        DemoGenericDevice generic (20);
        DemoLuaDevice lua (30);
        ASSERT_TRUE (generic.isListening());
        ASSERT_TRUE (lua.isListening());
        FakeTaldorDesigner designer (true);

        // The demo's settings: values read every second.
        DataHome home;
        ASSERT_TRUE (home.writeSettings ({ { "DSP_3RD_PARTY_PERIODIC_READ", "1" }, { "DSP_PERIODIC_READ", "1" },
                                           { "LAST_USED_IP", PeerNetwork::C_controllerAddress } }));
        ControllerProcess controller (home, outputFolder().getChildFile ("start-console.log"));
        ASSERT_TRUE (controller.start());
        Window window;
        ASSERT_TRUE (findWindow ("PALVET CONTROLLER", { Panel::C_width, Panel::C_height }, C_windowWaitMs, window)) << controller.log();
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

        // The designer hands the sample panel over; its first page shows and every control
        // reaches its device: both level devices are asked for their levels, and the processor's
        // reading goes to the controller's update connection.
        ASSERT_TRUE (DesignerCommands::uploadSamplePanel (designer, PeerNetwork::C_controllerAddress)) << controller.log();
        EXPECT_TRUE (EndToEnd::waitUntil ([&]
        {
            const auto shot = screenshot ("start-first-page");
            if (! shot.isValid())
                return false;
            for (auto corner : { Point<int> (10, 10), Point<int> (790, 470) })
                if (! near (shot.getPixelAt (at (corner.x, corner.y).x, at (corner.x, corner.y).y), Colours::navy))
                    return false;
            return true;
        }, C_screenWaitMs)) << controller.log();
        EXPECT_TRUE (EndToEnd::waitUntil ([&]
        {
            return generic.received().find (DemoGenericDevice::askMessage()) != std::string::npos
                && lua.received().find ("LEVEL?\n") != std::string::npos;
        }, C_peerWaitMs)) << controller.log();
        EXPECT_TRUE (EndToEnd::waitUntil ([&] { return processor.push (Panel::C_meterTarget, "-400") > 0; }, C_peerWaitMs))
            << controller.log();

        ASSERT_TRUE (requestClose (window));
        int status = -1;
        ASSERT_TRUE (controller.waitForExit (C_endWaitMs, &status)) << controller.log();
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << status;

        const auto console = controller.log();
        const auto errors = errorLinesOf (console, "the controller");
        EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("\n");
        EXPECT_FALSE (console.contains ("singletion")) << console;
    }
}
