/*
 * Checks the shared helpers one at a time, so that a failure here points at a helper and not at a
 * long story. Each test builds its own fixtures as locals, acts through the harness or the fake
 * peers, and then compares what the other side recorded or the display shows. The three tests that
 * start the controller or a fake peer hold FixedPortsLock before they do so. Preconditions and
 * waits that later steps rest on are ASSERTs, which leave the test at once and let the destructors
 * clean up.
 */
#include "EndToEnd/ControllerHarness.h"
#include "support/DemoPanel.h"
#include "support/DesignerCommands.h"
#include "support/FakeTaldorPeers.h"
#include "support/FakeTaldorProcessor.h"
#include "support/GuiTestSupport.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <cstdlib>

// The pieces of the end-to-end stories on their own: the controller binary in a data home of
// its own on the display, ended by the close request; the designer's chunked upload; the fake
// processor's values.
namespace ControllerHarnessTest
{
    using namespace EndToEnd;
    using namespace korveltest;

    // An upper bound only: the wait returns as soon as the window is found.
    constexpr int C_windowWaitMs = 20000;
    // The controller stops four services and three proxy managers, each bounded.
    constexpr int C_endWaitMs = 45000;

    // Walks one controller through a whole life: settings written, process started, window found,
    // close requested, exit status read. The order matters, since the settings must exist before
    // the start and the close request needs the window that findWindow filled in.
    TEST (ControllerHarness, TheControllerStartsInItsOwnDataHomeOnTheDisplayAndEndsOnTheCloseRequest)
    {
        ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "run under scripts/with-xvfb";
        FixedPortsLock ports;
        ASSERT_TRUE (ports.isHeld());

        // Declared before the controller, which keeps a reference to it: locals are destroyed in
        // reverse order, so the process is ended before its data folder is removed.
        DataHome home;
        ASSERT_TRUE (home.writeSettings ({}));
        ControllerProcess controller (home, outputFolder().getChildFile ("harness-controller.log"));
        ASSERT_TRUE (controller.start());

        Window window;
        ASSERT_TRUE (findWindow ("PALVET CONTROLLER", { 800, 480 }, C_windowWaitMs, window)) << controller.log();
        // The default size, centred on the 1280 x 800 display.
        EXPECT_EQ (window.bounds, Rectangle<int> ((1280 - 800) / 2, (800 - 480) / 2, 800, 480));

        const auto shot = screenshot ("harness-controller-started");
        ASSERT_TRUE (shot.isValid());
        // The shot covers the whole display, not the window, so pixels in it are addressed in
        // screen coordinates.
        EXPECT_EQ (shot.getBounds(), Rectangle<int> (0, 0, 1280, 800));

        ASSERT_TRUE (requestClose (window));
        int status = -1;
        ASSERT_TRUE (controller.waitForExit (C_endWaitMs, &status)) << controller.log();
        // The status is the raw wait status: WEXITSTATUS means something only when WIFEXITED
        // holds, so an end by a signal fails here too.
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << status;
        EXPECT_FALSE (windowExists (window.id));
    }

    // A window of this process stands in for the controller's: the harness's drag reaches it as
    // real X input, and its screenshot is read at the window's screen pixels.
    TEST (ControllerHarness, ADragReachesAWindowAsRealInputAndTheScreenshotShowsItWhereItIs)
    {
        ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "run under scripts/with-xvfb";

        // Records mouse positions in its own coordinates and paints a knob centred on the last
        // drag position, so that one drag can be checked both by the events received and by the
        // pixels shown. The -1 values mean that no such event has come yet.
        struct Pad : public Component
        {
            void paint (Graphics& g) override
            {
                g.fillAll (Colours::navy);
                g.setColour (Colours::yellow);
                g.fillRect (knobX - 10, 40, 20, 40);
            }
            void mouseDown (const MouseEvent& e) override   { downX = e.x; }
            void mouseDrag (const MouseEvent& e) override   { ++drags; knobX = e.x; repaint(); }
            void mouseUp (const MouseEvent& e) override     { upX = e.x; }
            int knobX = 60, downX = -1, upX = -1, drags = 0;
        };

        Pad pad;
        pad.setOpaque (true);
        // No style flags means no title bar or border, so the component's bounds are also its
        // place on the screen.
        pad.addToDesktop (0);
        pad.setBounds (200, 150, 400, 120);
        pad.setVisible (true);
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return pad.isShowing(); }));
        // The first paint reaches the display some time after the window shows (much later
        // under a sanitizer): screenshots until it is there.
        Image shot;
        // Screen pixel (205, 155) is (5, 5) in the pad, clear of the knob, which spans x 50 to 69
        // at the start.
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&]
        {
            shot = screenshot ("harness-pad-before");
            return shot.isValid() && near (shot.getPixelAt (205, 155), Colours::navy);
        }, 10000));
        EXPECT_NEAR (meanXOf (shot, { 200, 150, 400, 120 }, Colours::yellow), 200 + 60, 2);

        // With the pad at (200, 150), the drag starts at (60, 60) inside it, on the knob, and ends
        // at x 500 - 200 = 300. The handlers run on this thread's message loop, so the events are
        // seen only in the pumping that follows.
        ASSERT_TRUE (drag ({ 260, 210 }, { 500, 210 }));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return pad.upX >= 0; }, C_faultWaitMs));
        EXPECT_EQ (pad.downX, 60);
        EXPECT_EQ (pad.upX, 300);
        // The drag makes 12 steps by default; the bound is lower because moves may arrive merged.
        EXPECT_GE (pad.drags, 5) << "moved in steps, as a finger moves";

        // The result is not checked here: on a time-out the last shot goes to the EXPECT_NEAR
        // below, which then reports the x it found, or -1 for no yellow at all.
        GuiTestSupport::pumpUntil ([&]
        {
            shot = screenshot ("harness-pad-after");
            return shot.isValid() && std::abs (meanXOf (shot, { 200, 150, 400, 120 }, Colours::yellow) - 500) <= 2;
        }, 10000);
        EXPECT_NEAR (meanXOf (shot, { 200, 150, 400, 120 }, Colours::yellow), 200 + 300, 2);
        // A cover of alpha 0.6 over the colour below, as the overlays are painted.
        EXPECT_TRUE (near (over (Colours::navy, Colours::black, 0.6f), Colour (0, 0, 51), 1));
        pad.removeFromDesktop();
    }

    TEST (ControllerHarness, TheDesignerUploadsThePanelInChunksThatAFileStoreReassembles)
    {
        ASSERT_TRUE (PeerNetwork::available());
        FixedPortsLock ports;
        ASSERT_TRUE (ports.isHeld());

        // Declared before the device, so that it outlives the device that answers through its
        // responder.
        FakeTaldorFileStore store;
        FakeTaldorDevice device;
        ASSERT_TRUE (device.isListening());
        device.setResponder (store.responder());
        FakeTaldorDesigner designer (false);

        const std::string panel = DemoPanel::text ({ true, 4000 });
        const auto replies = DesignerCommands::upload (designer, PeerNetwork::C_peerAddress, DemoPanel::C_uploadPath, panel, 512);
        device.stop();

        // Rounds up, so a shorter last chunk counts too: 1300 bytes give (1300 + 511) / 512 = 3.
        const size_t chunks = (panel.size() + 511) / 512;
        // Three or more chunks mean that at least one lies between the first and the last.
        ASSERT_GE (chunks, 3u) << "the panel spans several chunks";
        ASSERT_EQ (replies.size(), chunks);
        for (const auto& reply : replies)
            EXPECT_TRUE (DesignerCommands::isOk (reply)) << reply;
        EXPECT_EQ (store.file (DemoPanel::C_uploadPath), panel);

        const auto targets = store.targets();
        ASSERT_EQ (targets.size(), chunks);
        // Each target carries the chunk's start, its end (exclusive) and the total size. For 1300
        // bytes the first is [0 512 1300] and the last [1024 1300 1300], its end cut to the size.
        EXPECT_EQ (targets.front(), std::string (DemoPanel::C_uploadPath) + "[0 512 " + std::to_string (panel.size()) + "]");
        EXPECT_EQ (targets.back(), std::string (DemoPanel::C_uploadPath) + "[" + std::to_string ((chunks - 1) * 512) + " "
                                       + std::to_string (panel.size()) + " " + std::to_string (panel.size()) + "]");
    }

    TEST (ControllerHarness, TheFakeProcessorAnswersReadsWithWhatWasWrittenOrPushed)
    {
        ASSERT_TRUE (PeerNetwork::available());
        FixedPortsLock ports;
        ASSERT_TRUE (ports.isHeld());

        FakeTaldorProcessor processor;
        ASSERT_TRUE (processor.isListening());
        FakeTaldorDesigner designer (false);
        const std::string address = PeerNetwork::C_peerAddress;
        // Sends a new request at each call, so every check below sees the value the processor
        // holds at that moment.
        const auto get = [&]
        {
            return designer.request (address, 19150, TaldorWire::frame ("Get", { { DemoPanel::C_gainTarget, "" } }));
        };

        // Nothing has been written or pushed yet: an untouched target reads as 0.
        EXPECT_EQ (TaldorWire::valueOf (get(), TaldorWire::Kind::numeric, DemoPanel::C_gainTarget), "0");
        EXPECT_TRUE (DesignerCommands::isOk (DesignerCommands::set (designer, address, DemoPanel::C_gainTarget, "-250")));
        EXPECT_TRUE (processor.waitForWrite (DemoPanel::C_gainTarget, [] (const std::string& v) { return v == "-250"; }, C_faultWaitMs));
        EXPECT_EQ (TaldorWire::valueOf (get(), TaldorWire::Kind::numeric, DemoPanel::C_gainTarget), "-250");

        processor.push (DemoPanel::C_gainTarget, "40");
        EXPECT_EQ (TaldorWire::valueOf (get(), TaldorWire::Kind::numeric, DemoPanel::C_gainTarget), "40");
        // The pushed 40 changed what is read but is not listed as a write; only the designer's set
        // is.
        EXPECT_EQ (processor.written (DemoPanel::C_gainTarget), std::vector<std::string> { "-250" });
    }
}
