#include "EndToEnd/ControllerHarness.h"
#include "support/DemoDevices.h"
#include "support/DemoPanel.h"
#include "support/DesignerCommands.h"
#include "support/FakeCabrelonPeers.h"
#include "support/FakeTaldorPeers.h"
#include "support/FakeTaldorProcessor.h"
#include "support/PeerNetwork.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <optional>

/*  The controller as a user and a designer tool meet it: the real binary on the display, the
    fake Taldor processor, designer tool and Cabrelon device in the peer namespace, and the two
    level devices of the sample panel there (one of a user-described protocol, one that the
    panel's Lua driver talks to). Touches and
    keys are real X events; screenshots of the display go to the test output and are checked at
    the pixels the screens fix, on the 800 x 480 window:
    - splash title "PALVET CONTROLLER" in 0xff2486ff, 350 x 25 centred at y 236 (0.37 h plus the
      logo's 59 pixels); the about screen's title at (85, 103, 350, 25), its OK button centred at
      (660, 239);
    - error screen: label 950 in 0xff2486ff from y 233, label 951 in white from y 313;
    - password screen: the message at (85, 120, 350, 25) in 0xff2486ff, the field at
      (85, 160, 350, 40);
    - identify overlay brown with alpha 0.5 and 0.8, closing overlay black with alpha 0.6;
    - a level fader's knob (its white grip) at its level along the rail;
    - the peak meter's lit LEDs (0xff00a0dc, the held peak's 0xffff0000), counted along its middle
      column. */
namespace ControllerStoryTest
{
    using namespace EndToEnd;
    using namespace korveltest;
    namespace Panel = DemoPanel;

    constexpr int C_windowWaitMs = 20000;
    constexpr int C_peerWaitMs = 15000;
    constexpr int C_screenWaitMs = 10000;
    constexpr int C_endWaitMs = 45000;
    const Colour C_titleColour (0xff2486ff);
    const Colour C_alertColour (0xfffb8c00);
    const Colour C_brown = Colours::brown;
    const Colour C_meterLedOn (0xff00a0dc);
    const Colour C_meterPeak (0xffff0000);
    constexpr int C_knobTolerance = 4;
    // The gain the processor has when the story starts (tenths of a dB).
    constexpr int C_processorGain = -200;

    class ControllerStory : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "run under scripts/with-xvfb";
            ASSERT_TRUE (PeerNetwork::available());
            ASSERT_TRUE (ports.isHeld());
            ASSERT_TRUE (processor.isListening());
            ASSERT_TRUE (cabrelon.isOpen());
            ASSERT_TRUE (generic.isListening());
            ASSERT_TRUE (lua.isListening());
            processor.push (Panel::C_gainTarget, std::to_string (C_processorGain));
            processor.push (Panel::C_meterTarget, std::to_string (Panel::C_meterMin));

            // Housekeeping and the value reads every second, so that time-outs and values show soon.
            ASSERT_TRUE (home.writeSettings ({ { "DSP_3RD_PARTY_PERIODIC_READ", "1" }, { "DSP_PERIODIC_READ", "1" },
                                               { "LAST_USED_IP", PeerNetwork::C_controllerAddress } }));
        }

        static FakeCabrelonDeviceSettings cabrelonSettings()
        {
            FakeCabrelonDeviceSettings settings;
            settings.enterNamespace = [] { return PeerNetwork::enterOnThisThread(); };
            return settings;
        }

        void startController (const String& name)
        {
            controller = std::make_unique<ControllerProcess> (home, outputFolder().getChildFile ("story-" + name + ".log"));
            ASSERT_TRUE (controller->start());
            ASSERT_TRUE (findWindow ("PALVET CONTROLLER", { Panel::C_width, Panel::C_height }, C_windowWaitMs, window))
                << controller->log();
        }

        // Closes with the close button; when a page of that colour is shown, the closing overlay
        // (black, alpha 0.6) must be seen over it while the services stop.
        void closeController (const String& name, std::optional<Colour> pageBelow)
        {
            ASSERT_TRUE (requestClose (window));
            if (pageBelow.has_value())
            {
                // The overlay lasts while the services stop, which may be some tens of
                // milliseconds: one pixel is read straight from the display until it shows the
                // overlay or the window has gone.
                const auto corner = at (10, 10);
                const auto covered = over (*pageBelow, Colours::black, 0.6f);
                bool overlaid = false;
                const auto deadline = Time::getMillisecondCounter() + (uint32) C_endWaitMs;
                while (! overlaid && controller->isRunning() && Time::getMillisecondCounter() < deadline)
                {
                    overlaid = near (screenPixel (corner), covered, 8);
                    Thread::sleep (2);
                }
                EXPECT_TRUE (overlaid) << "no closing overlay seen";
            }
            int status = -1;
            ASSERT_TRUE (controller->waitForExit (C_endWaitMs, &status)) << controller->log() << controller->threadStacks();
            EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << status;
        }

        Point<int> at (int x, int y) const      { return window.bounds.getPosition() + Point<int> (x, y); }
        Rectangle<int> area (int x, int y, int w, int h) const   { return Rectangle<int> (x, y, w, h) + window.bounds.getPosition(); }
        Colour pixel (const Image& shot, int x, int y) const     { return shot.getPixelAt (at (x, y).x, at (x, y).y); }

        // Looks at the display until the check holds (the last look is kept under the name).
        bool waitForScreen (const String& name, const std::function<bool (const Image&)>& check, int timeoutMs = C_screenWaitMs)
        {
            const bool seen = seeScreen (check, timeoutMs);
            keep (name);
            return seen;
        }

        // Looks until the check holds and then acts at once; the look is kept only after the
        // action. The page shown has a time-out that the action must beat, and writing the image
        // may take a second or more on a loaded machine.
        bool actOnScreen (const String& name, const std::function<bool (const Image&)>& check,
                          const std::function<bool()>& action, int timeoutMs = C_screenWaitMs)
        {
            const bool acted = seeScreen (check, timeoutMs) && action();
            keep (name);
            return acted;
        }

        bool seeScreen (const std::function<bool (const Image&)>& check, int timeoutMs)
        {
            return EndToEnd::waitUntil ([&]
            {
                last = grabScreen();
                return last.isValid() && check (last);
            }, timeoutMs);
        }

        void keep (const String& name)   { keepScreenshot (last, "story-" + name); }

        bool showsPage (const Image& shot, Colour colour) const
        {
            for (auto corner : { Point<int> (10, 10), Point<int> (790, 10), Point<int> (10, 470), Point<int> (790, 470) })
                if (! near (pixel (shot, corner.x, corner.y), colour))
                    return false;
            return true;
        }

        // Label 950 in the title colour, label 951 in white, and the orange alert image (a 56-pixel
        // square at y 153) that the splash, whose title and version lie on the same rows, lacks.
        bool showsErrorScreen (const Image& shot) const
        {
            return countNear (shot, area (372, 153, 56, 56), C_alertColour, 30) > 100
                && countNear (shot, area (0, 233, 800, 40), C_titleColour, 30) > 50
                && countNear (shot, area (0, 313, 800, 40), Colours::white, 30) > 50;
        }

        // The error screen's title lies inside the message's area too: it is told apart by its
        // alert image and labels.
        bool showsPasswordMessage (const Image& shot) const
        {
            return countNear (shot, area (85, 120, 350, 25), C_titleColour, 30) > 30 && ! showsErrorScreen (shot);
        }

        Image messageOf (const Image& shot) const
        {
            return shot.getClippedImage (area (85, 120, 350, 25));
        }

        bool swipeLeft()     { return drag (at (700, 330), at (100, 330)); }
        bool swipeRight()    { return drag (at (100, 330), at (700, 330)); }

        void enterPassword (const String& password)
        {
            ASSERT_TRUE (tap (at (260, 180)));
            ASSERT_TRUE (typeText (password));
            ASSERT_TRUE (pressKey ("Return"));
        }

        // The password screen asks; a wrong password changes its message (to 488 or "Incorrect
        // password") and keeps it up; then the right one.
        void wrongPasswordThenRight (const String& name, const String& wrong, const String& right)
        {
            ASSERT_TRUE (waitForScreen (name, [&] (const Image& shot) { return showsPasswordMessage (shot); }));
            const auto inked = [] (const Image& message) { return countNear (message, message.getBounds(), C_titleColour, 30); };
            const int asked = inked (messageOf (last));
            enterPassword (wrong);
            ASSERT_TRUE (waitForScreen (name + "-wrong", [&] (const Image& shot)
                                        { return showsPasswordMessage (shot) && inked (messageOf (shot)) != asked; }));
            enterPassword (right);
        }

        // The controller's heartbeats that the processor received, with their status words.
        std::vector<unsigned> controllerHeartbeats()
        {
            std::vector<unsigned> status;
            for (const auto& frame : processor.taldorDevice().frames())
                if (frame.datagram && frame.command == "HeartBeat" && frame.sourceAddress == PeerNetwork::C_controllerAddress)
                    status.push_back ((unsigned) std::stoul ("0" + TaldorWire::valueOf (frame.bytes, TaldorWire::Kind::string, "/Sys/Status")));
            return status;
        }

        // Uploads the file in chunks to the path; the controller keeps it in its data folder.
        void upload (const std::string& path, const std::string& bytes)
        {
            const auto replies = DesignerCommands::upload (designer, PeerNetwork::C_controllerAddress, path, bytes, 512);
            ASSERT_FALSE (replies.empty());
            for (const auto& reply : replies)
                ASSERT_TRUE (DesignerCommands::isOk (reply)) << path << ": " << reply;
            EXPECT_EQ (home.dataFolder().getChildFile (String (path).fromFirstOccurrenceOf ("/./", false, false)).loadFileAsString(),
                       String (bytes));
        }

        // The panel's protocol and Lua driver files go first, then the panel, then it is run.
        void uploadAndRun (const DemoPanel::Options& options)
        {
            ASSERT_NO_FATAL_FAILURE (upload (Panel::C_genericProtocolUploadPath, Panel::genericProtocolFile()));
            ASSERT_NO_FATAL_FAILURE (upload (Panel::C_luaDriverUploadPath, Panel::luaDriverFile()));
            ASSERT_NO_FATAL_FAILURE (upload (Panel::C_uploadPath, Panel::text (options)));
            ASSERT_TRUE (DesignerCommands::isOk (DesignerCommands::run (designer, PeerNetwork::C_controllerAddress, "/Dev/NetlistRun")));
        }

        // A fader's knob: its white grip is the only white in the rows just above the rail.
        int knobX (const Image& shot, const Panel::Area& fader) const
        {
            return meanXOf (shot, area (fader.x, fader.y + 12, fader.width, 5), Colours::white, 40);
        }

        int faderKnobX (const Image& shot) const   { return knobX (shot, Panel::C_gainFader); }

        // The meter's lit LEDs: the runs of the lit colour along its middle column, the gaps
        // between the LEDs parting them. A rising reading holds its top LED as the peak for a
        // while, in the peak colour.
        int litLeds (const Image& shot) const
        {
            const auto& meter = Panel::C_peakMeter;
            int runs = 0;
            bool inRun = false;
            for (int y = meter.y; y < meter.y + meter.height; ++y)
            {
                const auto colour = pixel (shot, meter.x + meter.width / 2, y);
                const bool lit = near (colour, C_meterLedOn, 30) || near (colour, C_meterPeak, 30);
                runs += (lit && ! inRun) ? 1 : 0;
                inRun = lit;
            }
            return runs;
        }

        // Drags the fader's knob by dx pixels.
        bool dragKnob (const Panel::Area& fader, int knob, int dx)
        {
            const int x = knob - window.bounds.getX();
            return drag (at (x, fader.y + 20), at (x + dx, fader.y + 20));
        }

        // Where a fader's knob shows a value of its range (a level fader's by default): its grip
        // travels the rail, which runs Panel::C_knobInset pixels in from either end of the fader.
        int knobXFor (const Panel::Area& fader, int value, int minimum = Panel::C_levelMin, int maximum = Panel::C_levelMax) const
        {
            const int rail = fader.width - 2 * Panel::C_knobInset;
            return window.bounds.getX() + fader.x + Panel::C_knobInset
                 + (int) ((int64) (value - minimum) * rail / (maximum - minimum));
        }

        bool showsLevel (const Image& shot, const Panel::Area& fader, int level) const
        {
            const int knob = knobX (shot, fader);
            return knob >= 0 && std::abs (knob - knobXFor (fader, level)) <= C_knobTolerance;
        }

        bool showsGain (const Image& shot, int gain) const
        {
            const int knob = faderKnobX (shot);
            return knob >= 0 && std::abs (knob - knobXFor (Panel::C_gainFader, gain, Panel::C_gainMin, Panel::C_gainMax)) <= C_knobTolerance;
        }

        // A level device's fader on screen follows the device both ways: the level it has shows,
        // one it pushes moves the knob there, and a drag to the left sets lower levels with
        // exactly the messages of its protocol. The screenshots are numbered from the first on.
        void levelFaderFollowsItsDevice (DemoLevelDevice& device, const Panel::Area& fader, const String& name, int first,
                                         const std::function<std::string (int)>& setMessage)
        {
            const auto shotName = [&] (int offset, const char* what)
            {
                return String (first + offset).paddedLeft ('0', 2) + "-" + name + "-" + what;
            };

            // The driver or protocol asked the device for its level when the panel registered it.
            const int initial = device.level();
            ASSERT_TRUE (waitForScreen (shotName (0, "at-device-level"), [&] (const Image& shot) { return showsLevel (shot, fader, initial); }))
                << name << ": knob at " << knobX (last, fader) << ", level " << initial << " is at " << knobXFor (fader, initial);

            // The device changes its level by itself: the knob follows.
            const int pushedLevel = (Panel::C_levelMax * 9) / 10;
            device.push (pushedLevel);
            ASSERT_TRUE (waitForScreen (shotName (1, "pushed"), [&] (const Image& shot) { return showsLevel (shot, fader, pushedLevel); }))
                << name << ": knob at " << knobX (last, fader);

            // A drag to the left sets lower levels on the device, each as one set message. The
            // knob moves by the drag's distance: the drag is over once the device has the level
            // where the knob was let go and the knob rests there, so that the next touch meets a
            // quiet controller.
            const int dragPixels = -200;
            ASSERT_TRUE (dragKnob (fader, knobX (last, fader), dragPixels));
            const int rail = fader.width - 2 * Panel::C_knobInset;
            const int letGo = pushedLevel + (int) std::lround ((double) dragPixels * (Panel::C_levelMax - Panel::C_levelMin) / rail);
            ASSERT_TRUE (waitForScreen (shotName (2, "dragged"), [&] (const Image& shot)
                                        { return std::abs (device.level() - letGo) <= 1 && showsLevel (shot, fader, device.level()); },
                                        C_peerWaitMs))
                << name << ": knob at " << knobX (last, fader) << ", device level " << device.level() << ", let go at level " << letGo
                << ": " << controller->log();

            const auto levels = device.levelsSet();
            for (const int level : levels)
                EXPECT_TRUE (level >= Panel::C_levelMin && level < pushedLevel) << name << ": " << level;
            EXPECT_NE (device.received().find (setMessage (levels.back())), std::string::npos) << name;
            EXPECT_EQ (device.strayBytes(), "") << name << ": bytes that are no message of the protocol";
            EXPECT_EQ (device.level(), levels.back());
        }

        FixedPortsLock ports;
        FakeTaldorProcessor processor;
        FakeTaldorDesigner designer { true };
        FakeCabrelonDevice cabrelon { cabrelonSettings() };
        DemoGenericDevice generic { 20 };
        DemoLuaDevice lua { 30 };
        DataHome home;
        std::unique_ptr<ControllerProcess> controller;
        Window window;
        Image last;
    };

    TEST_F (ControllerStory, FromTheFirstStartThroughAnUploadedPanelToTheClose)
    {
        // 1. First start: the about screen before anything else; the services only after OK.
        startController ("first");
        ASSERT_TRUE (waitForScreen ("01-first-run-about", [&] (const Image& shot)
                                    { return countNear (shot, area (85, 103, 350, 25), C_titleColour, 30) > 30; }));
        EXPECT_EQ (processor.taldorDevice().count ("DevInfo"), 0);
        ASSERT_TRUE (tap (at (660, 239)));

        ASSERT_TRUE (EndToEnd::waitUntil ([&] { return ! controllerHeartbeats().empty(); }, C_peerWaitMs)) << controller->log();
        EXPECT_TRUE (processor.taldorDevice().waitFor ("DevInfo", processor.taldorDevice().controlPort(), 1, C_peerWaitMs));
        EXPECT_TRUE (EndToEnd::waitUntil ([&]
        {
            for (const auto& frame : cabrelon.frames())
                if (cabrelonCommandOf (frame.bytes) == 0x000E)
                    return true;
            return false;
        }, C_peerWaitMs)) << "no device-information request reached the Cabrelon device";
        ASSERT_TRUE (waitForScreen ("02-no-panel-error-screen", [&] (const Image& shot) { return showsErrorScreen (shot); }));
        closeController ("first", std::nullopt);

        // 2. Second start: the splash, then no about. The splash lasts about a second from the
        //    start, so the display is looked at from the start, while the window is looked for:
        //    a look with the title's colour and no alert image is kept, and is then checked at
        //    the title's place in the window; without one, the display is looked at a little
        //    longer.
        ScreenWatch splashWatch ([] (const Image& shot)
        {
            return countNear (shot, shot.getBounds(), C_titleColour, 30) > 30
                && countNear (shot, shot.getBounds(), C_alertColour, 30) == 0;
        });
        startController ("second");
        const auto showsSplash = [&] (const Image& shot) { return countNear (shot, area (225, 236, 350, 25), C_titleColour, 30) > 30; };
        last = splashWatch.stop();
        const bool splashSeen = (last.isValid() && showsSplash (last)) || seeScreen (showsSplash, 1500);
        keep ("03-splash");
        EXPECT_TRUE (splashSeen);
        ASSERT_TRUE (waitForScreen ("04-second-start-error-screen", [&] (const Image& shot) { return showsErrorScreen (shot); }));
        // The about screen's web address line, in the title colour, is not there.
        EXPECT_EQ (countNear (last, area (26, 345, 468, 35), C_titleColour, 30), 0) << "the about screen came again";

        // 3. The designer uploads the panel with an access password and runs it.
        ASSERT_NO_FATAL_FAILURE (uploadAndRun ({ true, 0 }));
        EXPECT_TRUE (EndToEnd::waitUntil ([&] { for (auto s : controllerHeartbeats()) if ((s & 128) != 0) return true; return false; }, C_peerWaitMs));
        ASSERT_NO_FATAL_FAILURE (wrongPasswordThenRight ("05-access-password", "0000", Panel::C_accessPassword));
        ASSERT_TRUE (waitForScreen ("07-first-page", [&] (const Image& shot) { return showsPage (shot, Colours::navy); }));

        // 4. The fader follows the processor's value; a drag writes a new one; a pushed one moves it.
        //    Until the processor's value has come the fader is drawn greyed at 0 dB and takes no
        //    drag: the drag starts where the knob shows the processor's -20 dB.
        ASSERT_TRUE (waitForScreen ("08-fader-before", [&] (const Image& shot) { return showsGain (shot, C_processorGain); }))
            << "knob at " << faderKnobX (last) << ", gain " << C_processorGain << " is at "
            << knobXFor (Panel::C_gainFader, C_processorGain, Panel::C_gainMin, Panel::C_gainMax);
        const int before = faderKnobX (last);
        ASSERT_TRUE (drag (at (before - window.bounds.getX(), Panel::C_faderY + 20),
                           at (before - window.bounds.getX() + 200, Panel::C_faderY + 20)));
        EXPECT_TRUE (processor.waitForWrite (Panel::C_gainTarget, [] (const std::string& v) { return std::stoi (v) > C_processorGain; }, C_peerWaitMs));
        ASSERT_TRUE (waitForScreen ("09-fader-dragged", [&] (const Image& shot) { return faderKnobX (shot) > before + 100; }));
        processor.push (Panel::C_gainTarget, "-1000");
        ASSERT_TRUE (waitForScreen ("10-fader-pushed", [&] (const Image& shot)
                                    { return faderKnobX (shot) >= 0 && faderKnobX (shot) < before - 20; }));

        //    The peak meter follows the processor's reading, which the processor pushes.
        for (const int reading : { -400, 50 })
        {
            processor.push (Panel::C_meterTarget, std::to_string (reading));
            ASSERT_TRUE (waitForScreen ("10-meter-at-" + String (reading), [&] (const Image& shot)
                                        { return litLeds (shot) == Panel::litLeds (reading); }))
                << "reading " << reading << ": " << litLeds (last) << " LEDs lit, expected " << Panel::litLeds (reading);
        }

        //    The two level faders follow their devices, and the panel registered both devices
        //    without a warning (message 232; each failed registration logs a line before it).
        ASSERT_NO_FATAL_FAILURE (levelFaderFollowsItsDevice (generic, Panel::C_genericFader, "generic", 11, &DemoGenericDevice::setMessage));
        ASSERT_NO_FATAL_FAILURE (levelFaderFollowsItsDevice (lua, Panel::C_luaFader, "lua", 14, &DemoLuaDevice::setLine));
        EXPECT_EQ (generic.connections(), 1) << "the protocol keeps its one connection";
        EXPECT_FALSE (controller->log().contains ("Error Registering")) << controller->log();

        // 5. Swipe to the locked page: its password, a wrong one first.
        ASSERT_TRUE (swipeLeft());
        ASSERT_NO_FATAL_FAILURE (wrongPasswordThenRight ("17-page-password", "1111", Panel::C_pagePassword));
        //    On to the page with both time-outs, before the locked page's log-out time-out: only
        //    the return home acts, its log-in stays.
        ASSERT_TRUE (actOnScreen ("19-locked-page-open", [&] (const Image& shot) { return showsPage (shot, Colours::darkgreen); },
                                  [&] { return swipeLeft(); }));
        ASSERT_TRUE (waitForScreen ("20-both-password", [&] (const Image& shot) { return showsPasswordMessage (shot); }));
        enterPassword (Panel::C_pagePassword);
        ASSERT_TRUE (waitForScreen ("21-both-page-open", [&] (const Image& shot) { return showsPage (shot, Colours::maroon); }));
        ASSERT_TRUE (waitForScreen ("22-home-again", [&] (const Image& shot) { return showsPage (shot, Colours::navy); },
                                    Panel::C_pageTimeoutSeconds * 1000 + C_screenWaitMs));
        ASSERT_TRUE (swipeLeft());
        ASSERT_TRUE (waitForScreen ("23-locked-page-still-open", [&] (const Image& shot) { return showsPage (shot, Colours::darkgreen); }));

        //    The locked page's log-out time-out locks it and shows the next open page, the one
        //    whose log-in the return home kept; that one's return home then leads to the first.
        //    The swipe back must come before that return home.
        ASSERT_TRUE (actOnScreen ("24-logged-out-to-next", [&] (const Image& shot) { return showsPage (shot, Colours::maroon); },
                                  [&] { return swipeRight(); }, Panel::C_pageTimeoutSeconds * 1000 + C_screenWaitMs));
        ASSERT_TRUE (actOnScreen ("25-locked-again", [&] (const Image& shot) { return showsPasswordMessage (shot); },
                                  [&] { return pressKey ("Escape"); }));
        ASSERT_TRUE (waitForScreen ("26-home-after-both", [&] (const Image& shot) { return showsPage (shot, Colours::navy); },
                                    Panel::C_pageTimeoutSeconds * 1000 + C_screenWaitMs));

        // 6. The identify overlay blinks brown over the page until it is switched off.
        ASSERT_TRUE (DesignerCommands::isOk (DesignerCommands::set (designer, PeerNetwork::C_controllerAddress, "/Dev/Flash", "1")));
        // Each half of the 2 s blink is looked for in one pixel read straight from the display
        // (a millisecond), not in screenshots, which take seconds each on a loaded machine and
        // then keep missing one of the halves.
        bool half = false, strong = false;
        EndToEnd::waitUntil ([&]
        {
            const auto corner = screenPixel (at (10, 10));
            half = half || near (corner, over (Colours::navy, C_brown, 0.5f), 8);
            strong = strong || near (corner, over (Colours::navy, C_brown, 0.8f), 8);
            return half && strong;
        }, C_screenWaitMs);
        screenshot ("story-27-identify");
        EXPECT_TRUE (half) << "no overlay at alpha 0.5";
        EXPECT_TRUE (strong) << "no overlay at alpha 0.8";
        ASSERT_TRUE (DesignerCommands::isOk (DesignerCommands::set (designer, PeerNetwork::C_controllerAddress, "/Dev/Flash", "0")));
        ASSERT_TRUE (waitForScreen ("28-identify-off", [&] (const Image& shot) { return showsPage (shot, Colours::navy); }));

        // 7. Clearing the data brings the error screen back.
        ASSERT_TRUE (DesignerCommands::isOk (DesignerCommands::run (designer, PeerNetwork::C_controllerAddress, "/Dev/ClearData")));
        ASSERT_TRUE (waitForScreen ("29-cleared", [&] (const Image& shot) { return showsErrorScreen (shot); }));
        EXPECT_FALSE (home.dataFolder().getChildFile (Panel::C_fileName).exists());

        // 8. With the panel back (access stays granted), the close button covers the page.
        ASSERT_NO_FATAL_FAILURE (uploadAndRun ({}));
        ASSERT_TRUE (waitForScreen ("30-page-again", [&] (const Image& shot) { return showsPage (shot, Colours::navy); }));
        // Every failed registration logs its line before its warning box (message 232): the
        // second load registered both devices too.
        EXPECT_FALSE (controller->log().contains ("Error Registering")) << controller->log();
        closeController ("second", Colours::navy);
    }
}
