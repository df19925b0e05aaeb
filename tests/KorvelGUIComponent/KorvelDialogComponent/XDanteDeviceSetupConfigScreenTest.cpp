#include "XDanteSetupPageTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

#include <functional>

// The "Dante Config" page on the display, attached to a live detail device of a Dante unit fed
// through its proxy's updates: the lists and options it shows of the unit, the commands each
// choice sends (and the ones it must not send), a refused choice put back with the warning, and
// the clock status with its lamp.
using namespace XDanteSetupPageTest;

namespace
{
    class DanteConfigPageTest : public XDantePageFixture
    {
    protected:
        // A unit offering 44100 and 48000 at 48000, PCM16 and RAW 32 at PCM16, latency 1 msec
        // with 16 frames a packet and a minimum of 250.
        void xfeedUnit()
        {
            unit.proxy->XdeviceSamplingRateUpdate (48000, { 44100, 48000 });
            unit.proxy->XdeviceEncodingUpdate (16, { 16, 4864 });
            unit.proxy->XdeviceUnicastLatencyUpdate (1000, 16, 250);
            xdeliver();
        }

        void xopen()
        {
            xshowPage (page, 640);
            page.XactivateScreen (device.get(), true);
            xdeliver();
        }

        // Chooses an item as the list's menu does.
        static void xchoose (ComboBox& box, int id)
        {
            box.setSelectedId (id, sendNotificationSync);
            GuiTestSupport::pumpPosted();
        }

        static void xpress (Button& button)
        {
            GuiTestSupport::click (button);
            GuiTestSupport::pumpPosted();
        }

        int xlatencyOn()
        {
            for (int option = 0; option < XDanteDeviceSetupConfigScreen::C_latencyOptionCount; ++option)
                if (page.XgetLatencyButton (option).getToggleState())
                    return option;
            return -1;
        }

        XDanteDeviceSetupConfigScreen page;
    };
}

//==============================================================================
TEST_F (DanteConfigPageTest, AUnitWithoutRatesOrEncodingsListsThePlaceholderAndChoosingItSendsNothing)
{
    unit.proxy->XdeviceUnicastLatencyUpdate (1000, 16, 250);
    xdeliver();
    xopen();

    auto& rates = page.XgetSamplingRateBox();
    auto& encodings = page.XgetEncodingBox();
    ASSERT_EQ (rates.getNumItems(), 1);
    EXPECT_EQ (rates.getItemId (0), XDanteDeviceSetupConfigScreen::C_placeholderItemID);
    EXPECT_EQ (rates.getText(), "Does not support Sampling Rate Configuration");
    ASSERT_EQ (encodings.getNumItems(), 1);
    EXPECT_EQ (encodings.getText(), "Does not support Encoding Configuration");

    xchoose (rates, 0);
    xchoose (rates, XDanteDeviceSetupConfigScreen::C_placeholderItemID);
    xchoose (encodings, 0);
    xchoose (encodings, XDanteDeviceSetupConfigScreen::C_placeholderItemID);
    EXPECT_TRUE (unit.entry->take().empty());

    // Three groups: 10 + 90 + 115 + 165.
    EXPECT_EQ (page.getHeight(), 380);
    EXPECT_EQ (page.XgetClockTop(), 100);
    EXPECT_EQ (page.XgetLatencyTop(), 215);
}

TEST_F (DanteConfigPageTest, ListsTheOfferedValuesSelectsTheCurrentOneAndSendsOnlyAChange)
{
    xfeedUnit();
    xopen();

    auto& rates = page.XgetSamplingRateBox();
    ASSERT_EQ (rates.getNumItems(), 2);
    EXPECT_EQ (rates.getItemText (0), "44100");
    EXPECT_EQ (rates.getItemId (0), 1);
    EXPECT_EQ (rates.getItemText (1), "48000");
    EXPECT_EQ (rates.getSelectedId(), 2);
    auto& encodings = page.XgetEncodingBox();
    ASSERT_EQ (encodings.getNumItems(), 2);
    EXPECT_EQ (encodings.getItemText (0), "PCM16");
    EXPECT_EQ (encodings.getItemText (1), "RAW 32");
    EXPECT_EQ (encodings.getSelectedId(), 1);
    // The change the rebuild posted came with the unit's values selected.
    EXPECT_TRUE (unit.entry->take().empty());

    xchoose (rates, 1);
    xchoose (encodings, 2);
    EXPECT_EQ (unit.entry->take(), (std::vector<String> { "XconfigDeviceSamplingRate 44100", "XconfigDeviceEncodingFormat 4864" }));

    // The unit still reports 48000: choosing it again sends nothing.
    xchoose (rates, 2);
    EXPECT_TRUE (unit.entry->take().empty());
    EXPECT_EQ (xrefusalWarnings(), 0);

    // A current rate missing from the list leaves the list without a selection.
    unit.proxy->XdeviceSamplingRateUpdate (96000, { 44100, 48000 });
    xdeliver();
    page.XactivateScreen (device.get(), true);
    EXPECT_EQ (rates.getSelectedId(), 0);
    EXPECT_EQ (rates.getNumItems(), 2);
}

TEST_F (DanteConfigPageTest, DetailUpdatesMoveTheOptionsButLeaveTheLists)
{
    xfeedUnit();
    xopen();
    EXPECT_EQ (xlatencyOn(), 3);

    unit.proxy->XdeviceSamplingRateUpdate (44100, { 32000, 44100, 88200 });
    unit.proxy->XdeviceUnicastLatencyUpdate (150, 16, 150);
    unit.proxy->XdeviceClockingDetailUpdate ((KorvelDanteClockServoState) 3, true, 0, 0, 0);
    xdeliver();

    EXPECT_EQ (xlatencyOn(), 0);
    EXPECT_TRUE (page.XgetLatencyButton (0).isEnabled());
    EXPECT_TRUE (page.XgetPreferredMasterButton().getToggleState());
    EXPECT_EQ (page.XgetSamplingRateBox().getNumItems(), 2);
    EXPECT_EQ (page.XgetSamplingRateBox().getSelectedId(), 2);
    EXPECT_TRUE (unit.entry->take().empty());
}

// The option each current latency selects and the options a minimum leaves enabled.
TEST_F (DanteConfigPageTest, TheLatencyOptionsFollowTheCurrentAndMinimumLatency)
{
    struct Row { unsigned long long latency, minimum; int selected; const char* enabled; };
    const Row rows[] = {
        { 3000, 0, 5, "011111" },      // a minimum of 0 counts as 200
        { 150, 150, 0, "111111" },
        { 151, 251, 1, "001111" },
        { 2000, 5000, 4, "000001" },
        { 501, 1000, 3, "000111" },
    };

    xshowPage (page, 640);
    for (const auto& row : rows)
    {
        SCOPED_TRACE ("latency " + String ((uint64) row.latency) + " minimum " + String ((uint64) row.minimum));
        unit.proxy->XdeviceUnicastLatencyUpdate (row.latency, 16, row.minimum);
        xdeliver();
        page.XactivateScreen (device.get(), true);
        EXPECT_EQ (xlatencyOn(), row.selected);
        String enabled;
        for (int option = 0; option < XDanteDeviceSetupConfigScreen::C_latencyOptionCount; ++option)
            enabled << (page.XgetLatencyButton (option).isEnabled() ? "1" : "0");
        EXPECT_EQ (enabled, row.enabled);
    }
    EXPECT_EQ (page.XgetLatencyButton (5).getButtonText(), "5 msec : Safe Value");
    EXPECT_TRUE (unit.entry->take().empty());
}

TEST_F (DanteConfigPageTest, ClickingAnotherLatencySendsItOnceWithTheUnitsFramesPerPacket)
{
    xfeedUnit();
    xopen();
    ASSERT_EQ (xlatencyOn(), 3);

    xpress (page.XgetLatencyButton (4));
    EXPECT_EQ (unit.entry->take(), (std::vector<String> { "XconfigDeviceUnicastPerformance 2000 16" }));
    EXPECT_EQ (xlatencyOn(), 4);

    xpress (page.XgetPreferredMasterButton());
    EXPECT_EQ (unit.entry->take(), (std::vector<String> { "XconfigDeviceClockingPerferredMaster true" }));
    EXPECT_EQ (xrefusalWarnings(), 0);
}

// A unit that refuses: each choice is sent, goes back to the unit's value and warns once.
TEST_F (DanteConfigPageTest, ARefusedChoiceGoesBackToTheUnitsValueWithTheWarning)
{
    xfeedUnit();
    xopen();
    unit.entry->answer = false;

    struct Row { const char* name; std::function<void()> choose; const char* sent; std::function<bool()> restored; };
    const Row rows[] = {
        { "rate", [this] { xchoose (page.XgetSamplingRateBox(), 1); }, "XconfigDeviceSamplingRate 44100",
          [this] { return page.XgetSamplingRateBox().getSelectedId() == 2; } },
        { "encoding", [this] { xchoose (page.XgetEncodingBox(), 2); }, "XconfigDeviceEncodingFormat 4864",
          [this] { return page.XgetEncodingBox().getSelectedId() == 1; } },
        { "preferred master", [this] { xpress (page.XgetPreferredMasterButton()); }, "XconfigDeviceClockingPerferredMaster true",
          [this] { return ! page.XgetPreferredMasterButton().getToggleState(); } },
        { "latency", [this] { xpress (page.XgetLatencyButton (5)); }, "XconfigDeviceUnicastPerformance 5000 16",
          [this] { return xlatencyOn() == 3; } },
    };

    int warnings = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.choose();
        EXPECT_EQ (unit.entry->take(), (std::vector<String> { row.sent }));
        EXPECT_TRUE (row.restored());
        EXPECT_EQ (xrefusalWarnings(), ++warnings);
    }
}

// Interface 1 in sync, interface 0 not: "SYNC" and a lime lamp; neither in sync and the servo
// not locked: the servo's state and a yellow lamp.
TEST_F (DanteConfigPageTest, TheClockStatusShowsSyncWithALimeLampAndOtherwiseAYellowOne)
{
    const unsigned char mac[6] = { 0, 0x1D, 0xC1, 0, 0, 0x66 };
    unit.proxy->XdeviceInterfaceUpdate (2, 0, mac, 0xC0A80102u);
    unit.proxy->XdeviceClockingStateUpdate (0, (KorvelDanteClockState) 2);
    unit.proxy->XdeviceClockingStateUpdate (1, (KorvelDanteClockState) 6);
    xfeedUnit();
    xopen();
    ASSERT_EQ (page.XgetInterfaceCount(), 2);

    const int top = page.XgetClockTop();
    const Point<int> lamp (XDeviceSetupScreen::C_fieldX + 7, top + XDanteDeviceSetupConfigScreen::C_clockLampOffset + 7);
    EXPECT_EQ (page.XgetClockStatusText(), "SYNC");
    auto shown = xscreenshotPixels (page, "dante-config-sync", { lamp, { 50, top + 50 } });
    EXPECT_EQ (shown[0], 0xFF00FF00u);
    EXPECT_EQ (shown[1], 0xFFDDDDDDu);   // the clock group's frame

    unit.proxy->XdeviceClockingStateUpdate (1, (KorvelDanteClockState) 2);
    unit.proxy->XdeviceClockingDetailUpdate ((KorvelDanteClockServoState) 5, false, 0, 0, 0);
    xdeliver();
    EXPECT_NE (page.XgetClockStatusText(), "SYNC");
    EXPECT_EQ (page.XgetClockStatusText(), device->XgetDanteDeviceClockServoStateName());
    shown = xscreenshotPixels (page, "dante-config-unlocked", { lamp });
    EXPECT_EQ (shown[0], 0xFFFFFF00u);

    // A locked servo lights the lamp without any interface in sync.
    unit.proxy->XdeviceClockingDetailUpdate ((KorvelDanteClockServoState) 3, false, 0, 0, 0);
    xdeliver();
    EXPECT_TRUE (page.XisClockLampLit());
}

TEST_F (DanteConfigPageTest, DeactivationLeavesTheUnitAndTheLeftPageSendsNothing)
{
    xfeedUnit();
    xopen();
    page.XdeActivateScreen();
    EXPECT_EQ (page.XgetDevice(), nullptr);

    xpress (page.XgetLatencyButton (4));
    xchoose (page.XgetSamplingRateBox(), 1);
    unit.proxy->XdeviceUnicastLatencyUpdate (150, 16, 150);
    xdeliver();
    EXPECT_TRUE (unit.entry->take().empty());
    EXPECT_EQ (xlatencyOn(), 4);

    // The device going away while attached lets go of it.
    page.XactivateScreen (device.get(), true);
    device.reset();
    EXPECT_EQ (page.XgetDevice(), nullptr);
}
