#include "XDeviceSetupWallPlateTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDelfaAmpScreen.h"

// The amplifier page of a wall plate in a dialog on the display, bound to an entry on a real proxy
// that talks to a fake unit: the volume text, the status indicators, the name rows and their
// check, the test controls, and the polling, which pauses while a row is edited.
using namespace XDeviceSetupWallPlateTest;

namespace
{
    class AmpPageTest : public XWallPlateFixture
    {
    protected:
        void SetUp() override
        {
            XWallPlateFixture::SetUp();
            xhold ({ { "/CPU/DELFA-AMP/MicName", "Lectern" }, { "/CPU/DELFA-AMP/Ch3Name", "Stage" }, { "/CPU/DELFA-AMP/InStatus", "1" },
                     { "/CPU/DELFA-AMP/Out1Status", "3" }, { "/CPU/DELFA-AMP/Out2Status", "1" }, { "/CPU/DELFA-AMP/Out3Status", "2" },
                     { "/CPU/DELFA-AMP/TestVol", "30" }, { "/CPU/DELFA-AMP/TestTone", "2" } });
        }

        // The page shown and bound to a "DELFA-AMP" unit, its own polling stopped (the tests
        // poll by hand) once it has read the unit.
        void xopen()
        {
            auto& device = xmakeDevice ("DELFA-AMP");
            xshowPage (page, 560, 520);
            page.XactivateScreen (&device);
            EXPECT_TRUE (page.isTimerRunning());
            page.stopTimer();
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return page.XgetNameEditor (0).getText() == "Lectern"; }));
        }

        // One poll by hand, and the unit's state read back into the page.
        void xpoll()
        {
            const int before = xreads ("/CPU/DELFA-AMP/MicName");
            page.timerCallback();
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return xreads ("/CPU/DELFA-AMP/MicName") > before; }));
            GuiTestSupport::pumpMessages (100);
        }

        static void xpress (Button& button)
        {
            GuiTestSupport::click (button);
            GuiTestSupport::pumpPosted();
        }

        XDeviceSetupDelfaAmpScreen page;
    };
}

//==============================================================================
TEST_F (AmpPageTest, TestVolumeIsShownInDecibelsBelowFull)
{
    xopen();
    EXPECT_EQ (page.getHeight(), XDeviceSetupDelfaAmpScreen::C_screenHeight);
    EXPECT_EQ (page.XgetTestToneBox().getText(), "1KHz");

    for (const auto& [volume, text] : { std::pair<const char*, const char*> { "50", "0dB" }, { "0", "-50dB" }, { "30", "-20dB" } })
    {
        SCOPED_TRACE (volume);
        xhold ({ { "/CPU/DELFA-AMP/TestVol", volume } });
        xpoll();
        EXPECT_EQ (page.XgetTestVolumeText(), text);
        EXPECT_EQ (roundToInt (page.XgetTestVolumeSlider().getValue()), String (volume).getIntValue());
    }
}

// Input 1: a filled green disc; channel 1 at status 3: a filled green disc marked "1"; channel 2
// at status 1: a red ring; channel 4 at status 0: a green ring.
TEST_F (AmpPageTest, StatusIndicators)
{
    xopen();
    const int m = page.XgetMicrophoneTop(), l = page.XgetLoudspeakerTop();
    const int x = XDeviceSetupDelfaAmpScreen::C_indicatorX, size = XDeviceSetupDelfaAmpScreen::C_indicatorSize;
    const int c1 = l + XDeviceSetupDelfaAmpScreen::C_channelCircleOffset[0];
    const int c2 = l + XDeviceSetupDelfaAmpScreen::C_channelCircleOffset[1];
    const int c4 = l + XDeviceSetupDelfaAmpScreen::C_channelCircleOffset[3];
    const auto shown = xscreenshotPixels (page, "amp-page", {
        { 20, 5 }, { x + 3, m + XDeviceSetupDelfaAmpScreen::C_microphoneCircleOffset + 5 }, { x + 3, c1 + 5 }, { x + size / 2, c2 + size / 2 },
        { x + size / 2, c4 + size / 2 } });
    EXPECT_EQ (shown[0], 0xFFBFC6CDu);
    EXPECT_EQ (shown[1], 0xFF008000u);
    EXPECT_EQ (shown[2], 0xFF008000u);
    EXPECT_EQ (shown[3], 0xFFBFC6CDu);   // a ring is empty inside
    EXPECT_EQ (shown[4], 0xFFBFC6CDu);

    const auto image = GuiTestSupport::snapshot (page);
    int dark = 0, red = 0, greenRing = 0;
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx)
        {
            const Colour mark (GuiTestSupport::pixelAt (image, x + dx, c1 + dy));
            dark += mark.getBrightness() < 0.2f ? 1 : 0;
            const Colour ring (GuiTestSupport::pixelAt (image, x + dx, c2 + dy));
            red += ring.getRed() > 200 && ring.getGreen() < 80 ? 1 : 0;
            const Colour empty (GuiTestSupport::pixelAt (image, x + dx, c4 + dy));
            greenRing += empty.getGreen() > 100 && empty.getRed() < 60 ? 1 : 0;
        }
    EXPECT_GT (dark, 3) << "the mark \"1\" in the disc";
    EXPECT_GT (red, 10);
    EXPECT_GT (greenRing, 10);
}

// Modify on channel 2: its Apply and Cancel in place of Modify, only its editor enabled in the
// enabled field colour, and no poll until Cancel; then one. The all-speakers test keeps the
// row's Apply and Cancel but disables its editor.
TEST_F (AmpPageTest, NoPollingWhileARowIsEdited)
{
    xopen();
    xpress (page.XgetModifyButton (2));
    EXPECT_EQ (page.XgetModifyRow(), 3);
    EXPECT_FALSE (page.XgetModifyButton (2).isVisible());
    EXPECT_TRUE (page.XgetApplyButton (2).isVisible() && page.XgetCancelButton (2).isVisible());
    for (int row = 0; row < XDeviceSetupDelfaAmpScreen::C_nameRows; ++row)
        EXPECT_EQ (page.XgetNameEditor (row).isEnabled(), row == 2) << row;

    auto& editor = page.XgetNameEditor (2);
    const auto shown = xscreenshotPixels (page, "amp-page-modify", { { editor.getRight() - 6, editor.getY() + 10 },
                                                                     { page.XgetNameEditor (1).getRight() - 6, page.XgetNameEditor (1).getY() + 10 } });
    EXPECT_EQ (shown[0], 0xFFEDEDEDu);
    EXPECT_EQ (shown[1], 0xFFAAAAAAu);

    const int reads = xreads ("/CPU/DELFA-AMP/InStatus");
    page.timerCallback();
    xpress (page.XgetCancelButton (2));
    EXPECT_EQ (page.XgetModifyRow(), 0);
    page.timerCallback();
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return xreads ("/CPU/DELFA-AMP/InStatus") > reads; }));
    GuiTestSupport::pumpMessages (300);
    EXPECT_EQ (xreads ("/CPU/DELFA-AMP/InStatus"), reads + 1);

    xpress (page.XgetModifyButton (2));
    xpress (page.XgetAllSpeakersTestButton());
    EXPECT_EQ (page.XgetAllSpeakersTestButton().getButtonText(), "All Speakers Test in Progress");
    EXPECT_TRUE (page.XgetApplyButton (2).isVisible() && page.XgetCancelButton (2).isVisible());
    EXPECT_FALSE (editor.isEnabled() || page.XgetTestButton (0).isEnabled() || page.XgetTestToneBox().isEnabled());
    ASSERT_TRUE (xwaitForSets (1));
    EXPECT_EQ (xtakeSets(), (std::vector<std::string> { "/CPU/DELFA-AMP/StartTest=1" }));
}

// "Channel 3 " + message 491 for 33 characters on Return, the stored name back; Apply of a row
// sends its name; the test controls send at once.
TEST_F (AmpPageTest, NameRowsAndTestControls)
{
    xopen();
    xpress (page.XgetModifyButton (3));
    auto& editor = page.XgetNameEditor (3);
    xfocusSettled (editor);
    editor.selectAll();
    GuiTestSupport::typeText (*editor.getTopLevelComponent(), String::repeatedString ("c", 33));
    GuiTestSupport::pressKey (*editor.getTopLevelComponent(), KeyPress (KeyPress::returnKey));
    GuiTestSupport::pumpPosted();
    EXPECT_EQ (responder.texts, StringArray ("Channel 3 .name cannot be more than 32 characters"));
    EXPECT_EQ (editor.getText(), "Stage");

    editor.setText (String::repeatedString ("c", 32), false);
    xpress (page.XgetApplyButton (3));
    EXPECT_EQ (page.XgetModifyRow(), 0);
    xpress (page.XgetTestButton (0));
    EXPECT_EQ (page.XgetTestButton (0).getButtonText(), "Testing");
    page.XgetTestToneBox().setSelectedId (2, sendNotificationSync);

    ASSERT_TRUE (xwaitForSets (3));
    EXPECT_EQ (xtakeSets(), (std::vector<std::string> { "/CPU/DELFA-AMP/Ch3Name=" + std::string (32, 'c'),
                                                        "/CPU/DELFA-AMP/Ch1Test=1", "/CPU/DELFA-AMP/TestTone=1" }));
}
