#pragma once

// The sample control panel: the "ControlPanelConfig.xml" a designer tool uploads to the
// controller in the end-to-end story and in the demo. It is written as the panel file itself,
// so that a reader of the tests sees what the controller is given.
//
// Pages, in display order:
// 0 "Main"    no password: a fader on the gain of the fake Taldor processor (FakeTaldorPeers.h),
//             one on the level of a device of a user-described protocol (its definition in
//             "CustomGenericProtocolConf.xml") and one on the level of a device that a Lua
//             driver talks to (its driver file in the Lua driver cache); DemoDevices.h fakes both.
//             A peak meter shows a level reading of the processor; a label beside each control
//             names its device and unit.
// 1 "Locked"  page password, log-out time-out: a title that says what the password opened and
//             what the time-out does, and the processor's gain fader.
// 2 "Both"    page password, home and log-out time-outs (only the return home acts): the same.
// The access-password variant guards the whole panel as well.
//
// Every control lies above the menu bar (the bottom 100 pixels, shown by a swipe up), and clear
// of the row the stories swipe along (y 330). The panel asks for sizes a finger hits and texts
// read from arm's length on the 800 x 480 panel: faders 90 high, whose knobs are then 42 x 54,
// values at 18 and labels at 20 pixels.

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
        constexpr int C_faderX = 190;
        constexpr int C_faderY = 120;
        constexpr int C_faderWidth = 460;
        constexpr int C_faderHeight = 90;
        // The faders' value text; a fader's value row is 1.5 times as high.
        constexpr int C_valueFontSize = 18;
        // A horizontal fader's knob: 0.7 times as wide as the fader's height above its value row,
        // less 3 pixels of margin; its grip travels the rail from 3 pixels plus half the knob's
        // width in from either end of the fader.
        constexpr int C_knobWidth = (C_faderHeight - 3 - C_valueFontSize * 3 / 2) * 7 / 10;
        constexpr int C_knobInset = 3 + C_knobWidth / 2;
        // The menu bar covers the bottom of the page while it shows.
        constexpr int C_menuBarHeight = 100;

        // The page colours (JUCE's "navy", "darkgreen" and "maroon"), so that a screenshot tells
        // the pages apart.
        constexpr unsigned int C_mainColour = 0xff000080;
        constexpr unsigned int C_lockedColour = 0xff006400;
        constexpr unsigned int C_bothColour = 0xff800000;

        // The labels' font size; each label of the first page names a control's device and unit,
        // the two labels above each password page's fader say what the page is.
        constexpr int C_labelFontSize = 20;
        constexpr int C_titleFontSize = 28;
        constexpr int C_labelCount = 4;
        constexpr int C_passwordPageLabelCount = 3;

        // A control's place on a page.
        struct Area
        {
            int x, y, width, height;
        };

        constexpr Area C_gainFader { C_faderX, C_faderY, C_faderWidth, C_faderHeight };

        // The password pages: a title, a line of what the time-out does, the gain fader below.
        constexpr Area C_passwordPageTitle { 20, 15, 760, 40 };
        constexpr Area C_passwordPageText { 20, 60, 760, 55 };
        constexpr Area C_passwordPageFader { C_faderX, 140, C_faderWidth, C_faderHeight };

        // The peak meter of page "Main" (16 LEDs from the bottom up, its value text below them):
        // module "MTRPK__0" of the embedded definitions, its reading 0 (-100.0 .. 20.0 dB in
        // tenths, module type 1: pushed by the processor to its subscribers).
        constexpr const char* C_meterTarget = "/DSP/MTRPK__0/4/1/0/0/0";
        constexpr int C_meterMin = -1000;
        constexpr int C_meterMax = 200;
        constexpr int C_meterLeds = 16;
        constexpr Area C_peakMeter { 690, 70, 80, 240 };
        // The LEDs the meter lights for a reading: its share of the range, rounded down.
        constexpr int litLeds (int reading)
        {
            return reading <= C_meterMin ? 0
                 : reading >= C_meterMax ? C_meterLeds
                                         : C_meterLeds * (reading - C_meterMin) / (C_meterMax - C_meterMin);
        }

        // The level of both devices below runs 0 .. 100 on the device and on its fader.
        constexpr int C_levelMin = 0;
        constexpr int C_levelMax = 100;

        // The device of a user-described protocol, in the peer namespace: a TCP port of its own,
        // kept open. Every message is four bytes, a marker, the channel and the level as a
        // big-endian int16: "S" sets a level, "R" reports one (the device answers each "S" with
        // it and sends it by itself when its level changes); "G" and the channel (two bytes) asks.
        constexpr unsigned int C_genericProtocolID = 2500101;
        constexpr const char* C_genericProtocolName = "DemoLevelProtocol";
        constexpr int C_genericPort = 4611;
        constexpr unsigned char C_genericChannel = 1;
        constexpr char C_genericSet = 'S';
        constexpr char C_genericReport = 'R';
        constexpr char C_genericAsk = 'G';
        constexpr int C_genericMessageSize = 4;
        constexpr int C_genericAskSize = 2;
        // The controller's data folder keeps the user's protocols in this file.
        constexpr const char* C_genericProtocolUploadPath = "/./ConfigXML/CustomGenericProtocolConf.xml";
        constexpr Area C_genericFader { C_faderX, 20, C_faderWidth, C_faderHeight };

        // The device of the Lua driver, in the peer namespace: lines of text on a TCP port of its
        // own. The driver asks "LEVEL?" when it starts, sets with "LEVEL <n>"; the device
        // answers both, and tells a change of its own, with "LEVEL=<n>".
        constexpr unsigned int C_luaDriverID = 4500101;
        constexpr const char* C_luaDriverName = "DemoLevelDriver";
        constexpr const char* C_luaObjectName = "Level";
        constexpr int C_luaPort = 4612;
        // The driver cache file of the driver (XLuaDeviceDriverDefinition's "Lua_<ID>.xml").
        constexpr const char* C_luaDriverUploadPath = "/./LuaDriverCache/Lua_4500101.xml";
        constexpr Area C_luaFader { C_faderX, 220, C_faderWidth, C_faderHeight };

        struct Options
        {
            bool accessPassword = false;
            int accessTimeoutMs = 0;   // 0: none
        };

        // The whole file.
        std::string text (const Options& options = {});

        // The protocol file and the Lua driver file that a designer tool uploads beside it.
        std::string genericProtocolFile();
        std::string luaDriverFile();
        // The Lua driver's script, as the driver file holds it.
        std::string luaDriverScript();
    }
}
