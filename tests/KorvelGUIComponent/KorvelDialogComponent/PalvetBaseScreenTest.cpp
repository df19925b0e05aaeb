/*
 * Checks the base screen's layout arithmetic, its embedded images and its listener list without a
 * window. The layout calls return a height and leave the gaps and the top margin in the screen, so
 * each case makes its own screen and calls the layout before it reads the getters.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetBaseScreen.h"
#include <gtest/gtest.h>

namespace
{
    class RecordingScreenListener : public XDialogScreenListener
    {
    public:
        void XdialogScreenActionHandler (KorvelDialogScreenAction action) override    { actions.add ((int) action); }
        Array<int> actions;
    };

    class ReportingScreen : public PalvetBaseScreen
    {
    public:
        void xreport (KorvelDialogScreenAction action)    { xsendScreenAction (action); }
    };
}

TEST (PalvetBaseScreenTest, RowsFitTheHeightWithTheirGapsOrGrowPastIt)
{
    // The numbers fit rows of 65 pixels besides their gaps. Four rows with gaps of 4 x 13 and 3 x
    // 26 take 390 of 480, so 45 is left above and below. At the tightest gaps the result is the
    // content's own height with margins of 10: 10 + 260 + 28 + 45 + 10 = 353, past the 300 given,
    // and 10 + 65 + 7 + 10 = 92, within the 100.
    const struct { int rows, height, captionGap, rowGap, topMargin, result; } cases[] = {
        { 4, 480, 13, 26, 45, 480 },    // f = 13: gaps of f and 2f, centred
        { 4, 300, 7, 15, 10, 353 },     // f = 1: the tightest gaps, taller than given
        { 2, 480, 15, 30, 145, 480 },   // f = 47: gaps capped at 15 and 30
        { 1, 100, 7, 15, 10, 92 },      // one row: f = 15 / 3 = 5
        { 0, 480, 15, 30, 200, 480 },   // no rows counts as one, never a division by zero
    };
    for (const auto& c : cases)
    {
        PalvetBaseScreen screen;
        EXPECT_EQ (screen.xdetermineScreenHeight (c.rows, c.height), c.result) << c.rows << " rows in " << c.height;
        EXPECT_EQ (screen.XgetCaptionGap(), c.captionGap) << c.rows << " rows in " << c.height;
        EXPECT_EQ (screen.XgetRowGap(), c.rowGap) << c.rows << " rows in " << c.height;
        EXPECT_EQ (screen.XgetTopMargin(), c.topMargin) << c.rows << " rows in " << c.height;
    }
}

TEST (PalvetBaseScreenTest, ShortAndTallRowsShareTheFreeHeightAboveAndBelow)
{
    // The free height is split two to three above and below: in the second case 800 - 440 = 360
    // gives 144 and 216. In the packed case the bottom is the reserve and a margin, 170 + 10 =
    // 180.
    const struct { int height, reserve, shortRows, tallRows, extra, captionGap, rowGap, topMargin, result, bottom; } cases[] = {
        { 480, 170, 0, 4, 0, 7, 15, 10, 428, 180 },      // f < 7: rows packed, the screen grows
        { 800, 0, 4, 0, 0, 15, 30, 144, 584, 216 },      // f = 32: gaps capped
        { 480, 0, 2, 2, 30, 8, 16, 24, 444, 36 },        // f = 8: the extra pixels scaled by f / 7
        { 480, 0, 0, 0, 0, 15, 30, 148, 258, 222 },      // no rows counts as one short row
    };
    for (const auto& c : cases)
    {
        PalvetBaseScreen screen;
        // No case expects -1, so a bottom that the layout left unwritten would fail.
        int bottom = -1;
        const int result = screen.xlayoutScreenHeight (c.height, c.reserve, c.shortRows, c.tallRows, c.extra, bottom);
        const String what = String (c.height) + " " + String (c.reserve) + " " + String (c.shortRows) + "/" + String (c.tallRows);
        EXPECT_EQ (result, c.result) << what;
        EXPECT_EQ (bottom, c.bottom) << what;
        EXPECT_EQ (screen.XgetCaptionGap(), c.captionGap) << what;
        EXPECT_EQ (screen.XgetRowGap(), c.rowGap) << what;
        EXPECT_EQ (screen.XgetTopMargin(), c.topMargin) << what;
    }
}

TEST (PalvetBaseScreenTest, TheFrameHoldsTheEmbeddedImagesAndAMissingOneIsNull)
{
    PalvetBaseScreen screen;
    EXPECT_EQ (screen.XgetLogoImage().getBounds(), Rectangle<int> (0, 0, 160, 48));
    EXPECT_EQ (screen.XgetBackgroundImage().getBounds(), Rectangle<int> (0, 0, 800, 480));
    EXPECT_TRUE (screen.XgetAlertImage().isValid());
    EXPECT_TRUE (screen.XgetRefreshImage().isValid());
    EXPECT_TRUE (screen.XgetHelpImage().isValid());
    EXPECT_FALSE (PalvetBaseScreen::XgetEmbeddedImage ("NoSuchPicture_png").isValid());
}

TEST (PalvetBaseScreenTest, ActionsReachEveryListenerOnceUntilRemoved)
{
    ReportingScreen screen;
    RecordingScreenListener first, second;
    screen.XaddScreenListener (&first);
    // The second adding must not make the listener hear an action twice, and the null one below
    // must be passed over when an action is sent.
    screen.XaddScreenListener (&first);
    screen.XaddScreenListener (&second);
    screen.XaddScreenListener (nullptr);

    screen.xreport (KorvelDialogScreenActionConfirm);
    screen.XremoveScreenListener (&second);
    screen.xreport (KorvelDialogScreenActionCancel);

    // Confirm is recorded as 13 and Cancel as 3; the second listener was removed between the two.
    EXPECT_EQ (first.actions, Array<int> ({ 13, 3 }));
    EXPECT_EQ (second.actions, Array<int> ({ 13 }));
}
