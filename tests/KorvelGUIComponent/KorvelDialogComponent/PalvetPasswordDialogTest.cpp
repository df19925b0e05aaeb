/*
 * Exercises the password dialog by button, by key and by direct calls, and checks its layout and
 * drawing. xshowDialog() prepares it with ID 8 and a visible password field; the tests then work
 * on the shared inner screen returned by screen(). Results reach listener.calls as pairs of dialog
 * ID and result, where 0 is OK and 1 is cancel, the reverse of the network configuration dialog.
 * The dialog does not check the password itself, so the tests read the typed text back through
 * XgetPassword().
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigConfirmScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetPasswordDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetDialogTestSupport.h"
#include "support/TestWaits.h"

using namespace PalvetDialogTest;
using namespace GuiTestSupport;

namespace
{
    class PalvetPasswordDialogTest : public DialogFixture
    {
    protected:
        void clearDialogs() override    { PalvetPasswordDialog::XclearInstance(); }

        PalvetPasswordDialog& xshowDialog (int width = 800, int height = 480)
        {
            auto* dialog = PalvetPasswordDialog::XgetInstance();
            dialog->XsetDialogID (8);
            dialog->XaddDialogButtonListener (&listener);
            // The second argument says whether a password is wanted; false hides the field.
            dialog->XsetMessage (XLiteral::XgetString (487), true);
            show (*dialog, width, height);
            return *dialog;
        }

        PalvetConfigConfirmScreen& screen()    { return *PalvetPasswordDialog::C_passwordScreen; }
    };
}

TEST_F (PalvetPasswordDialogTest, ButtonsAndKeysFinishWithZeroOrOneAndTheTypedTextStays)
{
    enum Ending { okButton, cancelButton, returnKey, escapeKey };
    // Return counts as OK and Escape as CANCEL. An empty field is no obstacle: Return in it still
    // gives 0.
    const struct { const char* name; const char* typed; Ending ending; int result; } cases[] = {
        { "Return in an empty field", "", returnKey, 0 },
        { "Return after typing", "1234", returnKey, 0 },
        { "OK", "secret", okButton, 0 },
        { "Escape", "1234", escapeKey, 1 },
        { "CANCEL", "", cancelButton, 1 },
    };

    auto& dialog = xshowDialog();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        listener.calls.clear();
        // One dialog serves all the rounds, so the message is set again to empty the field.
        // Without it, "1234" would still be there when "secret" is typed.
        dialog.XsetMessage (XLiteral::XgetString (487), true);
        auto& field = screen().XgetPasswordField();
        field.grabKeyboardFocus();
        // Typed keys go to the component with the focus, and the focus may arrive only after
        // messages have been handled. Typing earlier could lose characters.
        ASSERT_TRUE (pumpUntil ([&field] { return field.hasKeyboardFocus (false); }));
        typeText (*host, c.typed);

        switch (c.ending)
        {
            case okButton:     click (screen().XgetOkButton()); break;
            case cancelButton: click (screen().XgetCancelButton()); break;
            case returnKey:    pressKey (*host, KeyPress (KeyPress::returnKey)); break;
            case escapeKey:    pressKey (*host, KeyPress (KeyPress::escapeKey)); break;
        }

        // The field tells its listeners of Return and Escape through a posted message.
        pumpUntil ([this] { return ! listener.calls.empty(); }, korveltest::C_faultWaitMs);
        // Pumping goes on after the first report so that a second, unwanted one has time to arrive
        // and fail the count of 1.
        pumpMessages (20);
        ASSERT_EQ (listener.calls.size(), 1u);
        EXPECT_EQ (listener.calls[0], std::make_pair (8, c.result));
        // The dialog judges nothing: the owner reads what was typed, even after a cancel.
        EXPECT_EQ (dialog.XgetPassword(), String (c.typed));
    }
}

TEST_F (PalvetPasswordDialogTest, ANewMessageEmptiesTheFieldAndHidesItWhenNoPasswordIsWanted)
{
    auto& dialog = xshowDialog();
    auto& field = screen().XgetPasswordField();
    field.setText ("wrong");
    EXPECT_EQ (dialog.XgetPassword(), "wrong");

    dialog.XsetMessage (XLabelText::XgetLabel (948), true);
    EXPECT_EQ (dialog.XgetPassword(), "");
    EXPECT_TRUE (field.isVisible());
    EXPECT_EQ (screen().XgetMessageLabel().getText(), "Incorrect password");

    // The field is filled again so that the empty password below proves that a message without a
    // field clears the text too, not just hides it.
    field.setText ("typed");
    dialog.XsetMessage ("Note", false);
    EXPECT_FALSE (field.isVisible());
    EXPECT_EQ (dialog.XgetPassword(), "");
    // Without the field the buttons move up to where it was.
    EXPECT_EQ (screen().XgetOkButton().getY(), screen().XgetMessageLabel().getY());
}

TEST_F (PalvetPasswordDialogTest, OtherActionsChangeNothing)
{
    auto& dialog = xshowDialog();
    // Only confirm and cancel end the dialog; these three must pass without a report.
    for (auto action : { KorvelDialogScreenActionAccept, KorvelDialogScreenActionChoose, KorvelDialogScreenActionHelp1 })
        dialog.XdialogScreenActionHandler (action);
    EXPECT_TRUE (listener.calls.empty());
}

TEST_F (PalvetPasswordDialogTest, LandscapeStacksTheButtonsRightAndPortraitKeepsThemInOneRow)
{
    // In landscape the column is at x (520 - 350) / 2 = 85, the field at y 120 + 25 + 15 = 160,
    // the buttons at x 520 + (280 - 252) / 2 = 534, and CANCEL at y 160 + 55 + 10 = 225. In
    // portrait the field is at 125 + 25 + 15 = 165 and CANCEL at x 15 + 168 + 14 = 197.
    const struct { int width, height; Rectangle<int> message, field, ok, cancel; } cases[] = {
        // 800 x 480: column 350 at x 85 in the left 520; buttons 252 wide in the right 280.
        { 800, 480, { 85, 120, 350, 25 }, { 85, 160, 350, 40 }, { 534, 160, 252, 55 }, { 534, 225, 252, 55 } },
        // 300 x 500: a 270-pixel column, the buttons still 168 wide and 14 apart.
        { 300, 500, { 15, 125, 270, 25 }, { 15, 165, 270, 40 }, { 15, 350, 168, 55 }, { 197, 350, 168, 55 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.width) + " x " + String (c.height));
        auto& dialog = xshowDialog (c.width, c.height);
        EXPECT_EQ (dialog.getBounds(), Rectangle<int> (0, 0, c.width, c.height));
        EXPECT_EQ (screen().XgetMessageLabel().getBounds(), c.message);
        EXPECT_EQ (screen().XgetPasswordField().getBounds(), c.field);
        EXPECT_EQ (screen().XgetOkButton().getBounds(), c.ok);
        EXPECT_EQ (screen().XgetCancelButton().getBounds(), c.cancel);
        host->removeAllChildren();
        host.reset();
    }
}

TEST_F (PalvetPasswordDialogTest, ScreenshotShowsTheBlueMessageAndBulletsInTheField)
{
    auto& dialog = xshowDialog();
    // Wide letters leave plenty of pixels in the plain caption colour; the smoothed edges of thin
    // ones would not match it exactly.
    dialog.XsetMessage ("WWWWWWWW", true);
    screen().XgetPasswordField().setText ("12345");
    const File shot = screenshot ("palvet-password-dialog");
    const Image image = snapshot (*host);

    // The message in the caption blue; the masked text shows no character of the typed digits
    // but white bullets on the field.
    const auto& message = screen().XgetMessageLabel();
    EXPECT_GT (countPixels (image, message.getBounds(), 0xff2486ff), 20);
    EXPECT_EQ (countPixels (image, message.getBounds(), 0xffffffff), 0);
    // Four pixels are cut off on each side so that the field's border is not counted as bullets.
    const auto fieldArea = screen().XgetPasswordField().getBounds().reduced (4);
    EXPECT_GT (countPixels (image, fieldArea, 0xffffffff), 10);
    // 0x2022 is the Unicode bullet, the character drawn in place of each typed one.
    EXPECT_EQ (screen().XgetPasswordField().getPasswordCharacter(), (juce_wchar) 0x2022);

    ASSERT_TRUE (shot.existsAsFile());
    const Image display = loadScreenshot (shot);
    ASSERT_TRUE (display.isValid());
    // The screenshot shows the display, so the label's position has to be given in screen
    // coordinates.
    const auto onScreen = message.getScreenBounds();
    EXPECT_GT (countPixels (display, onScreen, 0xff2486ff), 20);
}
