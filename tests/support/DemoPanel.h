#pragma once

// The sample control panel: the "ControlPanelConfig.xml" a designer tool uploads to the
// controller in the end-to-end story and in the demo. It is written as the panel file itself,
// so that a reader of the tests sees what the controller is given.
//
// Pages, in display order:
// 0 "Main"    no password: a dial on the gain of the fake Taldor processor (FakeTaldorPeers.h).
// 1 "Locked"  page password, log-out time-out.
// 2 "Both"    page password, home and log-out time-outs (only the return home acts).
// The access-password variant guards the whole panel as well.

#include <string>

namespace korveltest
{
    namespace DemoPanel
    {
        constexpr const char* C_fileName = "ControlPanelConfig.xml";
        // Where the designer tool uploads it on the controller.
        constexpr const char* C_uploadPath = "/./ControlPanelConfig.xml";

        constexpr const char* C_pagePassword = "2468";
        constexpr const char* C_accessPassword = "1357";
        constexpr int C_pageTimeoutSeconds = 6;
        constexpr int C_pageCount = 3;
        constexpr int C_width = 800;
        constexpr int C_height = 480;

        // The fake processor's MAC address (FakeTaldorDeviceSettings' default) as the 64-bit
        // device ID that the dial's address names.
        constexpr unsigned long long C_processorID = 0x001C2B3A4958ull;
        constexpr const char* C_processorMac = "00-1C-2B-3A-49-58";

        // The gain fader of page "Main" (a horizontal slider, the dial kind whose position a
        // screenshot reads most plainly): module "GAIN___0" of the embedded definitions, its
        // parameter 0 (-100.0 .. 12.0 dB in tenths), at this place on the page.
        constexpr const char* C_gainTarget = "/DSP/GAIN___0/3/0/0/0/0";
        constexpr int C_gainMin = -1000;
        constexpr int C_gainMax = 120;
        constexpr int C_faderX = 150;
        constexpr int C_faderY = 180;
        constexpr int C_faderWidth = 500;
        constexpr int C_faderHeight = 60;

        // The page colours (JUCE's "navy", "darkgreen" and "maroon"), so that a screenshot tells
        // the pages apart.
        constexpr unsigned int C_mainColour = 0xff000080;
        constexpr unsigned int C_lockedColour = 0xff006400;
        constexpr unsigned int C_bothColour = 0xff800000;

        struct Options
        {
            bool accessPassword = false;
            int accessTimeoutMs = 0;   // 0: none
        };

        // The whole file.
        std::string text (const Options& options = {});
    }
}
