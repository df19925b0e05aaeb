/*
 * Tests the dialogs that ask the user to choose from a list or to type a text, both in a modal
 * window and embedded. In the modal case XModalDialog shows the dialog under an ID, and its result
 * comes back through a listener to the fixture's recorder, where result() waits for it. An
 * embedded dialog reports to its own button listeners instead. Result 0 stands for Ok or Return
 * and 1 for cancelling, and the chosen index or typed text is then read from the dialog itself.
 * The dialogs are reused singletons, so a test that shows one again clears the recorder and sets
 * the dialog up anew.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserInputDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    using namespace GuiTestSupport;

    // Both listener interfaces write to the same list, so a test sees a result whichever way the
    // dialog reports it, and an unexpected second report shows up in the count.
    class XResultRecorder : public XModalDialogResultListener, public XDialogButtonListener
    {
    public:
        void XmodalDialogResultCallback (int dialogID, int result) override     { calls.push_back ({ dialogID, result }); }
        void XdialogButtonPressedHandler (int dialogID, int result) override    { calls.push_back ({ dialogID, result }); }
        std::vector<std::pair<int, int>> calls;
    };

    // Both dialogs in modal windows, their results recorded under dialog ID 21.
    class XAsyncUserDialogsTest : public ::testing::Test
    {
    protected:
        static constexpr int dialogId = 21;

        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            // The application builds the constants at start-up, before any dialog is shown.
            XGUIConstant::XinitializeConstant();
            XModalDialog::XaddDialogResultListener (&recorder);
        }

        void TearDown() override
        {
            // The modal windows are closed before the dialogs they show are deleted. The recorder
            // has to leave the listener list here because it is a member of the fixture and dies
            // with the test.
            closeModalComponents();
            XModalDialog::XremoveDialogResultListener (&recorder);
            XAsyncUserSelectionDialog::XclearInstance();
            XAsyncUserInputDialog::XclearInstance();
        }

        static void show (Component& dialog)
        {
            // The call returns while the dialog is still open; the answer arrives later through
            // the recorder. The ASSERT below leaves only this helper, not the test that called it.
            XModalDialog::XdisplayModalDialog (&dialog, "Question", false, true, dialogId);
            ASSERT_TRUE (pumpUntil ([&dialog] { return dialog.isShowing(); }));
            pumpMessages (50);
        }

        // Waits for the one result and returns it.
        int result()
        {
            // The wait is for exactly one entry, so a test that shows several dialogs must clear
            // the recorder before each; with an old entry left, the count would go to 2 and the
            // wait would fail.
            EXPECT_TRUE (pumpUntil ([this] { return recorder.calls.size() == 1; }));
            // EXPECT does not end the function, and ASSERT cannot be used in one that returns a
            // value. This check keeps calls[0] from being read in an empty list.
            if (recorder.calls.size() != 1)
                return C_timedOutResult;
            EXPECT_EQ (recorder.calls[0].first, dialogId);
            return recorder.calls[0].second;
        }

        // Only for a dialog that has a text editor, as the found pointer is dereferenced without a
        // check.
        static TextEditor& editorOf (Component& dialog)    { return *findChild<TextEditor> (dialog); }

        XResultRecorder recorder;
    };
}

TEST_F (XAsyncUserDialogsTest, LayoutFollowsSizeAndItemHeight)
{
    // The fields keep 30 pixels free on both sides but grow no wider than 400: at 600 they are
    // centred at x = 100. The prompt's top fits (height - 40 - 3 * item) / 2, so (200 - 40 - 75) /
    // 2 = 42, and the field follows 3 * item / 2 = 37 lower, at 79. The buttons sit 40 above the
    // bottom as a centred pair 220 wide: (400 - 220) / 2 = 90.
    const struct
    {
        int width, height, item;
        Rectangle<int> prompt, field, ok, cancel;
    } cases[] = {
        { 400, 200, 25, { 30, 42, 340, 25 }, { 30, 79, 340, 25 }, { 90, 160, 70, 30 }, { 240, 160, 70, 30 } },
        { 300, 200, 25, { 30, 42, 240, 25 }, { 30, 79, 240, 25 }, { 40, 160, 70, 30 }, { 190, 160, 70, 30 } },
        { 460, 200, 25, { 30, 42, 400, 25 }, { 30, 79, 400, 25 }, { 120, 160, 70, 30 }, { 270, 160, 70, 30 } },
        { 600, 300, 31, { 100, 83, 400, 31 }, { 100, 129, 400, 31 }, { 190, 260, 70, 30 }, { 340, 260, 70, 30 } },
    };

    auto* selection = XAsyncUserSelectionDialog::XgetInstance();
    auto* input = XAsyncUserInputDialog::XgetInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.width) + " x " + String (c.height));
        selection->XsetDialogSize (c.width, c.height, c.item, 18);
        input->XsetDialogSize (c.width, c.height, c.item, 18);

        // The casts give the list one element type; the two different pointer types would not form
        // a list for the loop.
        for (Component* dialog : { (Component*) selection, (Component*) input })
        {
            EXPECT_EQ (dialog->getBounds(), Rectangle<int> (0, 0, c.width, c.height));
            EXPECT_EQ (findChild<Label> (*dialog)->getBounds(), c.prompt);
            EXPECT_EQ (findButton (*dialog, "Ok")->getBounds(), c.ok);
            EXPECT_EQ (findButton (*dialog, "Cancel")->getBounds(), c.cancel);
        }
        EXPECT_EQ (findChild<ComboBox> (*selection)->getBounds(), c.field);
        EXPECT_EQ (editorOf (*input).getBounds(), c.field);
    }

    // The dialog still has the 600 × 300 of the last case, so this shows that the default size
    // really replaces an earlier one.
    selection->XsetDialogDefaultSize();
    EXPECT_EQ (selection->getBounds(), Rectangle<int> (0, 0, 400, 200));
    EXPECT_EQ (findChild<ComboBox> (*selection)->getY(), 79);
}

TEST_F (XAsyncUserDialogsTest, SelectionOkReportsThePreselectionOrMinusOne)
{
    // With three options the valid indices are 0 to 2, so 3 is treated like -1, as no selection.
    // Ok still ends the dialog with result 0 then, so a caller must check the index too before
    // using it.
    const struct { int preselect; int expected; } cases[] = { { -1, -1 }, { 3, -1 }, { 0, 0 }, { 2, 2 } };

    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preselect);
        // The recorder and the dialog are both reused. The count of 3 items in each round shows
        // that a new option list replaces the old one instead of being added to it.
        recorder.calls.clear();
        dialog->XsetDialogDefaultSize();
        dialog->XsetOptionList ("Firmware", { "1.0", "1.1", "2.0" }, c.preselect);
        EXPECT_EQ (dialog->XgetSelectedIndex(), c.expected);
        EXPECT_EQ (findChild<ComboBox> (*dialog)->getNumItems(), 3);
        // Item IDs are the index plus one, because a ComboBox keeps the ID 0 for "nothing
        // selected".
        EXPECT_EQ (findChild<ComboBox> (*dialog)->getItemId (2), 3);
        show (*dialog);

        click (*findButton (*dialog, "Ok"));

        EXPECT_EQ (result(), 0);
        EXPECT_EQ (dialog->XgetSelectedIndex(), c.expected);
    }
}

TEST_F (XAsyncUserDialogsTest, SelectionTakesTheUsersChoiceAndCancelAlwaysReportsMinusOne)
{
    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
    dialog->XsetOptionList ("Device", { "a", "b", "c" }, 0);
    show (*dialog);
    findChild<ComboBox> (*dialog)->setSelectedItemIndex (2);
    click (*findButton (*dialog, "Ok"));
    EXPECT_EQ (result(), 0);
    EXPECT_EQ (dialog->XgetSelectedIndex(), 2);

    recorder.calls.clear();
    // Option 1 is preselected and option 2 then chosen, so the -1 after Cancel can be neither the
    // setup value nor the user's choice.
    dialog->XsetOptionList ("Device", { "a", "b", "c" }, 1);
    show (*dialog);
    findChild<ComboBox> (*dialog)->setSelectedItemIndex (2);
    click (*findButton (*dialog, "Cancel"));
    EXPECT_EQ (result(), 1);
    EXPECT_EQ (dialog->XgetSelectedIndex(), -1);
}

TEST_F (XAsyncUserDialogsTest, InputEndsByButtonsAndKeys)
{
    enum Ending { okButton, cancelButton, returnKey, escapeKey };
    // Each row holds the text typed, the way the dialog is ended, the expected result, and what
    // XgetUserInput must return afterwards.
    const struct { const char* name; const char* typed; Ending ending; int result; const char* input; } cases[] = {
        { "Ok with text", "Page 2", okButton, 0, "Page 2" },
        { "Ok with an empty field", "", okButton, 0, "" },
        { "Return", "Mixer", returnKey, 0, "Mixer" },
        { "Cancel", "Mixer", cancelButton, 1, "" },
        { "Escape after typing", "Mixer", escapeKey, 1, "" },
    };

    auto* dialog = XAsyncUserInputDialog::XgetInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        recorder.calls.clear();
        dialog->XsetInputValue ("Page name", "Page 1", false);
        EXPECT_EQ (dialog->XgetUserInput(), "Page 1");
        show (*dialog);

        auto& editor = editorOf (*dialog);
        editor.grabKeyboardFocus();
        // The keys below go to the focused component, so typing must wait until the editor has the
        // focus.
        ASSERT_TRUE (pumpUntil ([&editor] { return editor.hasKeyboardFocus (false); }));
        // The field still holds "Page 1" from the setup; selecting and deleting it leaves just the
        // typed text to compare.
        editor.selectAll();
        pressKey (*dialog, KeyPress (KeyPress::deleteKey));
        typeText (*dialog, c.typed);
        EXPECT_EQ (editor.getText(), String (c.typed));

        switch (c.ending)
        {
            case okButton:     click (*findButton (*dialog, "Ok")); break;
            case cancelButton: click (*findButton (*dialog, "Cancel")); break;
            case returnKey:    pressKey (*dialog, KeyPress (KeyPress::returnKey)); break;
            case escapeKey:    pressKey (*dialog, KeyPress (KeyPress::escapeKey)); break;
        }

        EXPECT_EQ (result(), c.result);
        EXPECT_EQ (dialog->XgetUserInput(), String (c.input));
        // The editor must give up the keyboard focus when the dialog ends, whichever way it was
        // ended.
        EXPECT_FALSE (editor.hasKeyboardFocus (true));
    }
}

TEST_F (XAsyncUserDialogsTest, InputShowsBulletsOnlyWhileAPasswordIsAsked)
{
    auto* dialog = XAsyncUserInputDialog::XgetInstance();
    dialog->XsetInputValue ("Password", "secret", true);
    // 0x2022 is the bullet character. It changes only what is drawn: getText still returns the
    // real text.
    EXPECT_EQ (editorOf (*dialog).getPasswordCharacter(), (juce_wchar) 0x2022);
    EXPECT_EQ (editorOf (*dialog).getText(), "secret");

    // The same dialog object serves both questions, so the setup must also switch the bullets off;
    // 0 means the text is shown as it is.
    dialog->XsetInputValue ("Name", "clear", false);
    EXPECT_EQ (editorOf (*dialog).getPasswordCharacter(), (juce_wchar) 0);
}

TEST_F (XAsyncUserDialogsTest, ATouchOnTheDialogsOwnAreaTakesTheFocusAway)
{
    auto* dialog = XAsyncUserInputDialog::XgetInstance();
    dialog->XsetDialogDefaultSize();
    dialog->XsetInputValue ("Name", "x", false);
    show (*dialog);
    editorOf (*dialog).grabKeyboardFocus();
    ASSERT_TRUE (editorOf (*dialog).hasKeyboardFocus (true));

    // (5, 5) lies outside the children, as the prompt starts at (30, 42), so the dialog itself
    // gets the click. It takes the focus from the editor but must not end the dialog, hence the
    // empty recorder.
    click (*dialog, { 5, 5 });

    EXPECT_FALSE (editorOf (*dialog).hasKeyboardFocus (true));
    EXPECT_TRUE (recorder.calls.empty());
}

// Shown embedded (no modal window), the dialogs end through their dialog-button listeners.
TEST_F (XAsyncUserDialogsTest, EmbeddedDialogsReportToTheirButtonListeners)
{
    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
    // The ID 33 differs from the modal ID of the fixture, so the recorded pair shows that the
    // report carries the dialog's own ID.
    dialog->XsetDialogID (33);
    dialog->XsetOptionList ("Pick", { "a", "b" }, 1);
    dialog->XaddDialogButtonListener (&recorder);

    // The handler is called directly, so the listener has been told by the time it returns and no
    // messages need pumping.
    dialog->buttonClicked (findButton (*dialog, "Ok"));

    ASSERT_EQ (recorder.calls.size(), 1u);
    EXPECT_EQ (recorder.calls[0], std::make_pair (33, 0));
    dialog->XremoveDialogButtonListener (&recorder);
}

// The window's close button and Escape report the cancel answer 1; the getters keep what the
// setup stored.
TEST_F (XAsyncUserDialogsTest, ClosingTheWindowReportsCancelWithTheSetupValues)
{
    auto* selection = XAsyncUserSelectionDialog::XgetInstance();
    selection->XsetOptionList ("Pick", { "a", "b" }, 1);
    show (*selection);
    // The dialog is a child of the modal window, so the close request goes to its top-level
    // component.
    ASSERT_TRUE (closeLikeWindowManager (*selection->getTopLevelComponent()));
    EXPECT_EQ (result(), 1);
    // Unlike the Cancel button, which sets the index to -1, closing the window keeps the
    // preselected 1. A caller must therefore go by the result, not the index, to see that the user
    // cancelled.
    EXPECT_EQ (selection->XgetSelectedIndex(), 1);

    recorder.calls.clear();
    auto* input = XAsyncUserInputDialog::XgetInstance();
    input->XsetInputValue ("Name", "initial", false);
    show (*input);
    ASSERT_TRUE (closeLikeWindowManager (*input->getTopLevelComponent()));
    EXPECT_EQ (result(), 1);
    EXPECT_EQ (input->XgetUserInput(), "initial");
}

// Both dialogs on the display: the frame's fill and border and the editor background are the
// dialog colours.
TEST_F (XAsyncUserDialogsTest, ScreenshotsShowTheDialogFrame)
{
    auto* selection = XAsyncUserSelectionDialog::XgetInstance();
    selection->XsetDialogDefaultSize();
    selection->XsetOptionList ("Choose a firmware version", { "1.0.4", "1.1.0" }, 1);
    auto* input = XAsyncUserInputDialog::XgetInstance();
    input->XsetDialogDefaultSize();
    input->XsetInputValue ("Name of the new page", "Page 3", false);

    for (Component* dialog : { (Component*) selection, (Component*) input })
    {
        recorder.calls.clear();
        show (*dialog);
        const auto file = screenshot (dialog == selection ? "XAsyncUserSelectionDialog" : "XAsyncUserInputDialog");
        const auto screen = loadScreenshot (file);
        ASSERT_TRUE (screen.isValid());

        // The screenshot covers the whole display, so points in the dialog are shifted by its
        // position on the screen.
        const auto origin = dialog->localPointToGlobal (Point<int>());
        const auto at = [&] (int x, int y) { return pixelAt (screen, origin.x + x, origin.y + y); };
        EXPECT_EQ (at (0, 0), 0xff555555u);
        // (0, 0) and (399, 199) are opposite corners of the 400 × 200 dialog, on its border.
        EXPECT_EQ (at (399, 199), 0xff555555u);
        EXPECT_EQ (at (5, 5), XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
        // This point is below the field, which ends at y = 104, and above the buttons, which start
        // at 160, so the dialog's fill shows there.
        EXPECT_EQ (at (200, 130), XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
        if (dialog == input)
            EXPECT_EQ (at (360, 90), XGUIConstant::C_dialogEditorBackgroundColour.getARGB());

        // The dialog is closed before the next one is shown, so that the two do not overlap in the
        // screenshot.
        click (*findButton (*dialog, "Cancel"));
        EXPECT_EQ (result(), 1);
    }
}
