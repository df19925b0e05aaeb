/*
 * Shows dialogs in modal windows and checks which dialog ID and result reach the registered result
 * listeners after a button press, the window's close button or Escape. The fixture keeps the
 * listeners and registers each one as it is made; a test then shows a dialog under an ID, acts on
 * it and pumps the message loop until the recorded calls arrive. Where the window does not matter,
 * a test calls XdialogExitCallback directly. The listener list and the selection dialog are shared
 * by the whole program, so each test has to leave them empty for the next.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <deque>
#include <vector>

namespace
{
    using namespace GuiTestSupport;

    // An owner of modal dialogs: records what it hears, and takes its own ID as the Part's owner
    // sequence does (removes itself, then may act).
    class XRecordingOwner : public XModalDialogResultListener
    {
    public:
        // The default of -1 matches no dialog ID used here, so such an owner stays registered and
        // goes on recording.
        explicit XRecordingOwner (int ownID = -1) : ownId (ownID) {}

        void XmodalDialogResultCallback (int dialogID, int result) override
        {
            calls.push_back ({ dialogID, result });
            // The removal happens while the listeners are being called, so a pass over them has to
            // cope with its list shrinking. An owner with ID 5 records { 5, 1 }, leaves, and
            // misses a later { 7, 0 }.
            if (dialogID == ownId)
                XModalDialog::XremoveDialogResultListener (this);
            if (onCall)
                onCall();
        }

        int ownId;
        std::vector<std::pair<int, int>> calls;
        std::function<void()> onCall;
    };

    class XModalButtonRecorder : public XDialogButtonListener
    {
    public:
        void XdialogButtonPressedHandler (int dialogID, int result) override    { calls.push_back ({ dialogID, result }); }
        std::vector<std::pair<int, int>> calls;
    };

    // A dialog whose cancel answer is not 1, as a dialog that answers numbers from 0 upwards has.
    class XNumberDialog : public XBaseDialog, public Component
    {
    public:
        // A plain Component refuses keyboard focus by default, and the Escape case grabs it for
        // this one.
        XNumberDialog()                           { setSize (300, 150); setWantsKeyboardFocus (true); }
        int XgetCancelResult() const override    { return -1; }
    };

    class XModalDialogTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            dialog = XAsyncUserSelectionDialog::XgetInstance();
            dialog->XsetDialogDefaultSize();
            // The last argument is a zero-based index: 1 preselects "second", which the tests
            // expect back from XgetSelectedIndex.
            dialog->XsetOptionList ("Pick one", { "first", "second", "third" }, 1);
        }

        void TearDown() override
        {
            // Closing a window can still report a result, so this comes before the owners are
            // unregistered and before the dialog instance is cleared.
            closeAllModalWindows();
            // An owner that heard its own ID has already left the list, so this may be a second
            // removal of the same pointer.
            for (auto& owner : owners)
                XModalDialog::XremoveDialogResultListener (&owner);
            XAsyncUserSelectionDialog::XclearInstance();
        }

        static void closeAllModalWindows()
        {
            // A modal state ends through the message loop, so each round ends one component and
            // pumps before the count is read again. The limit of ten keeps a window that will not
            // close from hanging the tear-down.
            for (int i = 0; i < 10 && ModalComponentManager::getInstance()->getNumModalComponents() > 0; ++i)
            {
                if (auto* modal = Component::getCurrentlyModalComponent())
                    modal->exitModalState (C_timedOutResult);
                pumpMessages (20);
            }
        }

        // A registered owner that lives as long as the fixture, so that a window that the
        // tear-down closes never reports to an owner that is gone.
        XRecordingOwner& makeOwner (int ownID = -1)
        {
            owners.emplace_back (ownID);
            XModalDialog::XaddDialogResultListener (&owners.back());
            return owners.back();
        }

        // Shows the content and waits until it is on screen.
        static void show (Component& content, int dialogID, bool escapeCloses = true)
        {
            // The call returns while the window is still open; the result comes later through the
            // listeners, so a test can act on the visible content after show.
            XModalDialog::XdisplayModalDialog (&content, "Test dialog", false, escapeCloses, dialogID);
            ASSERT_TRUE (pumpUntil ([&content] { return content.isShowing(); }));
            pumpMessages (50);
        }

        static bool noModalWindow()
        {
            return pumpUntil ([] { return ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
        }

        void pressButton (const String& text)
        {
            auto* button = findButton (*dialog, text);
            // Leaves the helper before a null button would be dereferenced below.
            ASSERT_NE (button, nullptr) << text;
            click (*button);
        }

        XAsyncUserSelectionDialog* dialog = nullptr;
        // A deque keeps its elements in place when more are added at the end. The listener list
        // holds their addresses and the tests hold references to them, which a growing vector
        // would break.
        std::deque<XRecordingOwner> owners;
        XNumberDialog numbers;
    };
}

TEST_F (XModalDialogTest, OkInTheWindowReportsTheIDAndResultToTheOwner)
{
    auto& owner = makeOwner (3);
    show (*dialog, 3);

    pressButton ("Ok");

    // The result arrives through the message loop. The assertion also ends the test before
    // calls[0] would be read from an empty vector.
    ASSERT_TRUE (pumpUntil ([&] { return owner.calls.size() == 1; }));
    EXPECT_EQ (owner.calls[0], std::make_pair (3, 0));
    EXPECT_EQ (dialog->XgetSelectedIndex(), 1);
    EXPECT_TRUE (noModalWindow());
    // The window did not own the dialog: it is still there, out of any window.
    EXPECT_EQ (dialog->getParentComponent(), nullptr);
    EXPECT_EQ (XAsyncUserSelectionDialog::XgetInstance(), dialog);
}

TEST_F (XModalDialogTest, ADialogInAModalWindowReachesNoDialogButtonListener)
{
    XModalButtonRecorder buttonListener;
    auto& owner = makeOwner (4);
    // With its own ID and a button listener set, the dialog has all it needs to report a press
    // itself, so the empty list below shows that the modal window takes the result over.
    dialog->XsetDialogID (4);
    dialog->XaddDialogButtonListener (&buttonListener);
    show (*dialog, 4);

    pressButton ("Ok");

    ASSERT_TRUE (pumpUntil ([&] { return owner.calls.size() == 1; }));
    EXPECT_TRUE (buttonListener.calls.empty());
    // The listener is a local and the dialog outlives it, so it has to leave before the test
    // returns.
    dialog->XremoveDialogButtonListener (&buttonListener);
}

TEST_F (XModalDialogTest, DialogIDZeroTellsNobody)
{
    // An owner for ID 0 is registered on purpose: the silence must come from the ID and not from a
    // lack of listeners.
    auto& owner = makeOwner (0);
    show (*dialog, 0);

    pressButton ("Cancel");

    EXPECT_TRUE (noModalWindow());
    pumpMessages (50);
    EXPECT_TRUE (owner.calls.empty());
}

TEST_F (XModalDialogTest, TwoOwnersBothHearIDTwoAndOnlyItsOwnerLeaves)
{
    auto& other = makeOwner (9);
    auto& own = makeOwner (2);
    show (*dialog, 2);
    pressButton ("Cancel");
    ASSERT_TRUE (pumpUntil ([&] { return own.calls.size() == 1 && other.calls.size() == 1; }));
    // Cancel gives 1. The ID does not select who is called: both owners hear { 2, 1 }, and each
    // compares the ID with its own.
    EXPECT_EQ (own.calls[0], std::make_pair (2, 1));
    EXPECT_EQ (other.calls[0], std::make_pair (2, 1));
    ASSERT_TRUE (noModalWindow());

    // The one that ignored ID 2 is still registered; the owner of 2 removed itself.
    show (*dialog, 9);
    pressButton ("Ok");
    ASSERT_TRUE (pumpUntil ([&] { return other.calls.size() == 2; }));
    EXPECT_EQ (other.calls[1], std::make_pair (9, 0));
    EXPECT_EQ (own.calls.size(), 1u);
}

TEST_F (XModalDialogTest, AListenerRemovingItselfDuringTheCallDoesNotStopTheOthers)
{
    auto& earlier = makeOwner (6);
    auto& later = makeOwner (5);   // hears first, removes itself while being called

    // The arguments are the result and then the dialog ID, the reverse of the listener's handler:
    // (1, 5) arrives as { 5, 1 }.
    XModalDialog::XdialogExitCallback (1, 5);
    XModalDialog::XdialogExitCallback (0, 7);

    EXPECT_EQ (later.calls, (std::vector<std::pair<int, int>> { { 5, 1 } }));
    EXPECT_EQ (earlier.calls, (std::vector<std::pair<int, int>> { { 5, 1 }, { 7, 0 } }));
}

TEST_F (XModalDialogTest, AListenerAddedTwiceHearsOnceAndNullIsIgnored)
{
    auto& owner = makeOwner();
    XModalDialog::XaddDialogResultListener (&owner);
    XModalDialog::XaddDialogResultListener (nullptr);

    XModalDialog::XdialogExitCallback (0, 8);

    // The owner has no ID of its own and so does not leave during the call; a second entry in the
    // list would therefore show up as a second call.
    EXPECT_EQ (owner.calls.size(), 1u);
}

// A window dismissed by the window manager's close button reports the dialog's cancel answer,
// not 0 (which would read as "accepted"); the getters keep what the setup stored.
TEST_F (XModalDialogTest, TheCloseButtonReportsTheDialogsCancelResult)
{
    auto& owner = makeOwner (11);
    show (*dialog, 11);
    auto* window = dialog->getTopLevelComponent();
    // A different top-level component proves that a window wraps the dialog, so the close request
    // below goes to that window.
    ASSERT_NE (window, dialog);

    ASSERT_TRUE (closeLikeWindowManager (*window));

    ASSERT_TRUE (pumpUntil ([&] { return owner.calls.size() == 1; }));
    EXPECT_EQ (owner.calls[0], std::make_pair (11, 1));
    EXPECT_EQ (dialog->XgetSelectedIndex(), 1);
    EXPECT_TRUE (noModalWindow());
}

TEST_F (XModalDialogTest, EscapeAsARealKeyReportsTheDialogsCancelResult)
{
    auto& owner = makeOwner (12);
    show (*dialog, 12);

    ASSERT_TRUE (xdotoolKey (*dialog, "Escape"));

    ASSERT_TRUE (pumpUntil ([&] { return owner.calls.size() == 1; }));
    EXPECT_EQ (owner.calls[0], std::make_pair (12, 1));
}

TEST_F (XModalDialogTest, ADialogWithItsOwnCancelAnswerReportsIt)
{
    auto& owner = makeOwner (13);

    show (numbers, 13);
    ASSERT_TRUE (closeLikeWindowManager (*numbers.getTopLevelComponent()));
    ASSERT_TRUE (pumpUntil ([&] { return owner.calls.size() == 1; }));
    EXPECT_EQ (owner.calls[0], std::make_pair (13, -1));

    // The owner took itself off the list when it heard ID 13, so the second showing needs it
    // registered again.
    XModalDialog::XaddDialogResultListener (&owner);
    show (numbers, 13);
    numbers.grabKeyboardFocus();
    pressKey (numbers, KeyPress (KeyPress::escapeKey));
    ASSERT_TRUE (pumpUntil ([&] { return owner.calls.size() == 2; }));
    EXPECT_EQ (owner.calls[1], std::make_pair (13, -1));
}

TEST_F (XModalDialogTest, EscapeDoesNotCloseAWindowThatWasToldSo)
{
    auto& owner = makeOwner (14);
    show (*dialog, 14, false);

    pressKey (*dialog, KeyPress (KeyPress::escapeKey));
    // No event is expected that could be waited for, so the loop runs for a fixed time in which a
    // wrong close would show. The window is left open for the tear-down.
    pumpMessages (100);

    EXPECT_TRUE (owner.calls.empty());
    EXPECT_TRUE (dialog->isShowing());
}
