/*
 * Checks the dialog that lets the user pick one of several network addresses: what Done reports,
 * where the parts sit in both orientations, how it is drawn and how a new list replaces an old
 * one. xshowChoice() prepares the dialog with ID 5, shows it in a host window and hands back the
 * inner screen, on which the tests then act. Results arrive in listener.calls as pairs of dialog
 * ID and chosen entry. Tests that loop take the dialog out of the host and drop the host before
 * the next round shows it again.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkSelectionDialog.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetDialogTestSupport.h"

using namespace PalvetDialogTest;
using namespace GuiTestSupport;

namespace
{
    const StringArray C_addresses { "192.168.1.20", "10.77.0.1", "172.16.4.9" };

    class PalvetNetworkSelectionDialogTest : public DialogFixture
    {
    protected:
        void clearDialogs() override    { PalvetNetworkSelectionDialog::XclearInstance(); }

        PalvetNetworkSelectionScreen& xshowChoice (const StringArray& addresses, int width = 800, int height = 480)
        {
            auto* dialog = PalvetNetworkSelectionDialog::XgetInstance();
            dialog->XsetDialogID (5);
            dialog->XaddDialogButtonListener (&listener);
            dialog->XsetSelectionStringArray (XLiteral::XgetString (27), addresses);
            show (*dialog, width, height);
            return *PalvetNetworkSelectionDialog::C_networkScreen;
        }
    };
}

TEST_F (PalvetNetworkSelectionDialogTest, DoneReportsTheChosenEntryOrZeroForAnEmptyList)
{
    // `chosen` 0 means the selection is left alone. Entries count from 1, so an untouched list of
    // three reports 1, while 0 is left for a list with nothing to choose.
    const struct { const char* name; StringArray addresses; int chosen; int result; } cases[] = {
        { "Done without touching: the first", C_addresses, 0, 1 },
        { "the third chosen", C_addresses, 3, 3 },
        { "an empty list", {}, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        listener.calls.clear();
        auto& screen = xshowChoice (c.addresses);
        EXPECT_EQ (screen.XgetAddressList().getNumItems(), c.addresses.size());
        if (c.chosen != 0)
            screen.XgetAddressList().setSelectedId (c.chosen);

        click (screen.XgetDoneButton());

        EXPECT_EQ (listener.calls, (std::vector<std::pair<int, int>> { { 5, c.result } }));
        // The dialog is detached before the window that shows it is destroyed.
        host->removeAllChildren();
        host.reset();
    }
}

TEST_F (PalvetNetworkSelectionDialogTest, DoneSitsInTheRightPartLandscapeAndBelowThePortraitColumn)
{
    // For 800 x 480, Done is at x 520 + (280 - 70) / 2 = 625 and y (480 - 70) / 2 = 205, and the
    // rows start at 147, 147 + 60 + 5 = 212 and 277. For 480 x 800, x is (480 - 70) / 2 = 205 and
    // the rows start at 201, 201 + 60 + 10 = 271 and 341.
    const struct { int width, height; Rectangle<int> done, caption, message, list; } cases[] = {
        // 800 x 480: the right 280, centred; rows in the left 520 from y 147, 5 apart.
        { 800, 480, { 625, 205, 70, 70 }, { 26, 147, 468, 60 }, { 26, 212, 468, 60 }, { 26, 277, 468, 55 } },
        // 480 x 800: rows 10 apart from y 201, Done centred below them.
        { 480, 800, { 205, 564, 70, 70 }, { 24, 201, 432, 60 }, { 24, 271, 432, 60 }, { 24, 341, 432, 55 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.width) + " x " + String (c.height));
        auto& screen = xshowChoice (C_addresses, c.width, c.height);
        auto* dialog = PalvetNetworkSelectionDialog::XgetInstance();
        // The screen fills the window: nothing to scroll.
        EXPECT_EQ (screen.getBounds(), Rectangle<int> (0, 0, c.width, c.height));
        // Done is converted to the dialog's coordinates, while the rows below are compared
        // relative to their own parent.
        EXPECT_EQ (boundsIn (*dialog, screen.XgetDoneButton()), c.done);
        EXPECT_EQ (screen.XgetCaptionLabel().getBounds(), c.caption);
        EXPECT_EQ (screen.XgetMessageLabel().getBounds(), c.message);
        EXPECT_EQ (screen.XgetAddressList().getBounds(), c.list);
        host->removeAllChildren();
        host.reset();
    }
}

TEST_F (PalvetNetworkSelectionDialogTest, ScreenshotShowsTheBlueCaptionAndTitleAndTheMessageOnTwoLines)
{
    auto& screen = xshowChoice (C_addresses);
    const File shot = screenshot ("palvet-network-selection-dialog");
    // The snapshot uses the screen's own coordinates, so component bounds apply directly. The file
    // taken before it shows the display and needs screen coordinates.
    const Image image = snapshot (screen);

    constexpr uint32 blue = 0xff2486ff;
    EXPECT_EQ (screen.XgetCaptionLabel().getText(), "We've detected multiple network interfaces.");
    EXPECT_GT (countPixels (image, screen.XgetCaptionLabel().getBounds(), blue), 20);
    EXPECT_GT (countPixels (image, screen.XgetTitleBounds().withHeight (25), blue), 20);

    // Literal 27 holds a line break: two bands of white rows with a blank band between them.
    const auto message = screen.XgetMessageLabel().getBounds();
    bool inText = false;
    int count = 0;
    for (int y = message.getY(); y < message.getBottom(); ++y)
    {
        bool ink = false;
        // One bright pixel is enough to count the row as text, so the scan of a row stops there.
        for (int x = message.getX(); x < message.getRight() && ! ink; ++x)
            ink = image.getPixelAt (x, y).getBrightness() > 0.3f;
        // Counts only the change from a blank row to a text row: blank, text, text, blank, text
        // gives 2.
        if (ink && ! inText)
            ++count;
        inText = ink;
    }
    EXPECT_EQ (count, 2);

    ASSERT_TRUE (shot.existsAsFile());
    const Image display = loadScreenshot (shot);
    ASSERT_TRUE (display.isValid());
    EXPECT_GT (countPixels (display, screen.XgetCaptionLabel().getScreenBounds(), blue), 20);
}

TEST_F (PalvetNetworkSelectionDialogTest, ANewListReplacesTheOldAndOtherActionsAreIgnored)
{
    auto& screen = xshowChoice (C_addresses);
    screen.XgetAddressList().setSelectedId (2);
    auto* dialog = PalvetNetworkSelectionDialog::XgetInstance();
    dialog->XsetSelectionStringArray ("Pick one", { "10.0.0.5", "10.0.0.6" });

    EXPECT_EQ (screen.XgetAddressList().getNumItems(), 2);
    EXPECT_EQ (screen.XgetAddressList().getItemText (1), "10.0.0.6");
    // Entry 2 was selected and exists in the new list as well, so 1 shows that the selection
    // starts over rather than being carried across.
    EXPECT_EQ (screen.XgetSelectedId(), 1);
    EXPECT_EQ (screen.XgetMessageLabel().getText(), "Pick one");

    // Neither action ends this dialog, so the listener must hear nothing.
    dialog->XdialogScreenActionHandler (KorvelDialogScreenActionCancel);
    dialog->XdialogScreenActionHandler (KorvelDialogScreenActionConfirm);
    EXPECT_TRUE (listener.calls.empty());
}
