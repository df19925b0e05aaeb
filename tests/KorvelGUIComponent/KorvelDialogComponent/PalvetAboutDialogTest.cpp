/*
 * Puts the about dialog up in a real window and checks what it reports, where it places its parts
 * and which pixels it paints. The tests go through xshowAbout, which sets the dialog's ID,
 * registers the fixture's listener and lays the dialog out at the given size. The dialog is a
 * singleton while each showing makes a new host window, so the dialog has to leave the host before
 * either is deleted.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetAboutDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetDialogTestSupport.h"

using namespace PalvetDialogTest;
using namespace GuiTestSupport;

namespace
{
    class PalvetAboutDialogTest : public DialogFixture
    {
    protected:
        // Runs in TearDown after the host has let go of the dialog and before the touch looks are
        // taken away, so the looks outlive the dialog that uses them.
        void clearDialogs() override    { PalvetAboutDialog::XclearInstance(); }

        PalvetAboutScreen& xshowAbout (int width, int height)
        {
            auto* dialog = PalvetAboutDialog::XgetInstance();
            dialog->XsetDialogID (4);
            dialog->XaddDialogButtonListener (&listener);
            show (*dialog, width, height);
            return *PalvetAboutDialog::C_aboutScreen;
        }

        Label& xlabelWithText (const String& text)
        {
            auto* label = findChild<Label> (*host, [&text] (Label& l) { return l.getText() == text; });
            // A reference leaves no null to hand back, and the ASSERT macros work only in void
            // functions; gtest reports the exception as a failure of the test.
            if (label == nullptr)
                throw std::runtime_error ("no label");
            return *label;
        }
    };
}

TEST_F (PalvetAboutDialogTest, OkFinishesWithZeroAndOtherActionsNothing)
{
    auto& screen = xshowAbout (800, 480);
    auto* dialog = PalvetAboutDialog::XgetInstance();
    dialog->XdialogScreenActionHandler (KorvelDialogScreenActionCancel);
    dialog->XdialogScreenActionHandler (KorvelDialogScreenActionConfirm);
    EXPECT_TRUE (listener.calls.empty());

    click (screen.XgetOkButton());
    EXPECT_EQ (listener.calls, (std::vector<std::pair<int, int>> { { 4, 0 } }));
}

TEST_F (PalvetAboutDialogTest, TheColumnIsSpacedAtMost15InLandscapeAnd30InPortrait)
{
    // The gap is the free height over seven: five gaps between six parts, and the two margins. In
    // landscape the parts take 32 + 25 + 30 + 140 + 40 + 25 = 292 of 480, which leaves 188; with
    // gaps of 15 the column is 367 high and starts at (480 - 367) / 2 = 56.
    const struct { int width, height; Rectangle<int> logo, title, notice, terms, web, ok, version; } cases[] = {
        // Left 520 of 800: gap 15 (188 / 7 = 26 capped), the column from y 56.
        { 800, 480, { 190, 56, 139, 32 }, { 85, 103, 350, 25 }, { 26, 143, 468, 30 }, { 26, 188, 468, 140 },
          { 26, 343, 468, 40 }, { 548, 212, 224, 55 }, { 85, 398, 350, 25 } },
        // Portrait: gap 30 (458 / 7 = 65 capped), OK closes the column, the version near the bottom.
        { 480, 800, { 128, 154, 224, 52 }, { 65, 236, 350, 25 }, { 24, 291, 432, 30 }, { 24, 351, 432, 140 },
          { 24, 521, 432, 40 }, { 48, 591, 384, 55 }, { 65, 723, 350, 25 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.width) + " x " + String (c.height));
        auto& screen = xshowAbout (c.width, c.height);
        EXPECT_EQ (screen.XgetLogoBounds(), c.logo);
        EXPECT_EQ (screen.XgetTitleBounds(), c.title);
        EXPECT_EQ (xlabelWithText (XLabelText::XgetLabel (939)).getBounds(), c.notice);
        EXPECT_EQ (findChild<Label> (*host, [] (Label& l) { return l.getText().contains ("End User License"); })->getBounds(), c.terms);
        EXPECT_EQ (xlabelWithText (PalvetAboutScreen::C_webAddress).getBounds(), c.web);
        EXPECT_EQ (screen.XgetOkButton().getBounds(), c.ok);
        EXPECT_EQ (screen.XgetVersionBounds(), c.version);
        // The host does not own the singleton, so the dialog is taken out first and the next case
        // shows it again at another size.
        host->removeAllChildren();
        host.reset();
    }
}

TEST_F (PalvetAboutDialogTest, ScreenshotShowsTitleVersionLogoAndWebAddressInTheirColours)
{
    auto& screen = xshowAbout (800, 480);
    const File shot = screenshot ("palvet-about-dialog");
    const Image image = snapshot (*host);

    constexpr uint32 blue = 0xff2486ff;
    // Only exact matches count, and the smoothed edges of letters blend with what lies behind
    // them, so the limits are low.
    EXPECT_GT (countPixels (image, screen.XgetTitleBounds(), blue), 20);
    EXPECT_GT (countPixels (image, screen.XgetVersionBounds(), 0xffffffff), 10);
    EXPECT_EQ (countPixels (image, screen.XgetVersionBounds(), blue), 0);
    auto& web = xlabelWithText (PalvetAboutScreen::C_webAddress);
    EXPECT_GT (countPixels (image, web.getBounds(), blue), 20);
    // On 800 x 480 the background picture fills the screen pixel for pixel; in the logo box the
    // logo covers it.
    const Image& background = screen.XgetBackgroundImage();
    int covered = 0;
    const auto logo = screen.XgetLogoBounds();
    for (int y = logo.getY(); y < logo.getBottom(); ++y)
        for (int x = logo.getX(); x < logo.getRight(); ++x)
            if (image.getPixelAt (x, y) != background.getPixelAt (x, y))
                ++covered;
    // The logo box has 139 x 32 = 4448 pixels, so more than 1112 of them must differ from the
    // background.
    EXPECT_GT (covered, logo.getWidth() * logo.getHeight() / 4);
    EXPECT_EQ (pixelAt (image, 5, 5), background.getPixelAt (5, 5).getARGB());

    ASSERT_TRUE (shot.existsAsFile());
    const Image display = loadScreenshot (shot);
    ASSERT_TRUE (display.isValid());
    // The loaded picture is in display coordinates, so the title's box is moved by the screen's
    // position there.
    EXPECT_GT (countPixels (display, screen.XgetTitleBounds() + screen.getScreenPosition(), blue), 20);
}

TEST_F (PalvetAboutDialogTest, ABackgroundNarrowerThanTheScreenSitsBottomCentredOnBlack)
{
    // 1000 x 600: the 800 x 480 picture at its own size, at x 100 and y 120.
    auto& screen = xshowAbout (1000, 600);
    const Image image = snapshot (screen);
    const Image& background = screen.XgetBackgroundImage();
    // The points sampled below count on this width: the picture spans x 100 to 899 and y 120 to
    // 599, so point (880, 125) of the screen is point (780, 5) of the picture.
    ASSERT_EQ (background.getWidth(), 800);

    EXPECT_EQ (pixelAt (image, 980, 300), 0xff000000u);     // right of the picture
    EXPECT_EQ (pixelAt (image, 880, 100), 0xff000000u);     // above it
    EXPECT_EQ (pixelAt (image, 880, 125), background.getPixelAt (780, 5).getARGB());
    EXPECT_EQ (pixelAt (image, 880, 599), background.getPixelAt (780, 479).getARGB());
}
