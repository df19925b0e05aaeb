/*
 * Tests the message boxes both as real modal windows and through a responder that answers in their
 * place. A blocking box returns only once it is closed, so those tests first hand a callback to
 * whenModal and then make the call. The callback works on the box from inside its loop: it returns
 * false until the box is ready, and true once it has acted. The fixture starts each test without a
 * responder and afterwards checks that no box had to be closed by the watchdog. The responder is
 * global to XMessageBox, so tests that install one also clear it.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XMessageBox.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>
#include <functional>

namespace
{
    using namespace GuiTestSupport;

    // The tests name texts by their label number and look them up here, so a changed wording
    // doesn't break them.
    const String& label (int id)    { return XLabelText::XgetLabel (id); }

    // The texts of a box's buttons, left to right.
    StringArray buttonTexts (Component& box)
    {
        Array<Button*> found;
        for (auto* child : box.getChildren())
            if (auto* button = dynamic_cast<Button*> (child))
                found.add (button);
        // The order of child components needn't be their order on screen, so the buttons are
        // sorted by their left edge.
        std::sort (found.begin(), found.end(), [] (Button* a, Button* b) { return a->getX() < b->getX(); });
        StringArray texts;
        for (auto* button : found)
            texts.add (button->getButtonText());
        return texts;
    }

    class XMessageBoxTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            // The responder outlives a single test. One left over would answer in place of the
            // boxes that the tests wait for.
            XMessageBox::XsetResponder (nullptr);
            // modalTimeOuts() is a running count, so only its growth during the test tells
            // anything.
            timeOutsBefore = modalTimeOuts();
        }

        void TearDown() override
        {
            EXPECT_EQ (modalTimeOuts(), timeOutsBefore) << "a box was closed by the watchdog, not by its answer";
            // Clears away boxes a test leaves up, such as the information box that remains after
            // the stacking test, before the next test counts modal components.
            closeModalComponents();
        }

        // Once a box is modal: records its title and button texts, then clicks the button.
        void pressWhenShown (const String& buttonText)
        {
            // buttonText is captured by value, because the callback runs after this function has
            // returned. this is captured so that the callback can fill title and buttons.
            whenModal ([this, buttonText] (Component& modal)
            {
                auto* box = dynamic_cast<AlertWindow*> (&modal);
                // Another modal component, or a box not yet on screen, gets false, so the callback
                // is tried again later.
                if (box == nullptr || ! box->isShowing())
                    return false;
                // Title and buttons are read before the click, since the click ends the box.
                title = box->getName();
                buttons = buttonTexts (*box);
                // If no button has the text, nothing is clicked and the callback still ends. The
                // box then stays up until the watchdog closes it, which TearDown reports.
                if (auto* button = findButton (*box, buttonText))
                    click (*button);
                return true;
            });
        }

        String title;
        StringArray buttons;
        int timeOutsBefore = 0;
    };
}

// Every blocking box: its title, its buttons left to right, and the value each button returns.
TEST_F (XMessageBoxTest, BlockingBoxesShowTheirTitlesAndReturnTheirButtonsValues)
{
    // show turns each kind of call into an int, so one table covers boxes that return nothing, a
    // yes or no, or a number. The warning cases return a fixed -1 and thus check just that the
    // call comes back. With three buttons the first gives 1, the second 2 and the last 0: pressing
    // label 82 of { 81, 82, 80 } gives 2. buttonLabels lists the buttons from left to right.
    const struct
    {
        const char* box;
        std::function<int (const String&)> show;
        int titleLabel;
        std::vector<int> buttonLabels;
        int pressed;
        int expected;
    } cases[] = {
        { "warning", [] (const String& t) { XMessageBox::XshowWarningMessage (t); return -1; }, 341, { 79, 80 }, 79, -1 },
        { "warning cancel", [] (const String& t) { XMessageBox::XshowWarningMessage (t); return -1; }, 341, { 79, 80 }, 80, -1 },
        { "ok/cancel ok", [] (const String& t) { return (int) XMessageBox::XshowOkCancelMessage (t); }, 85, { 79, 80 }, 79, 1 },
        { "ok/cancel cancel", [] (const String& t) { return (int) XMessageBox::XshowOkCancelMessage (t); }, 85, { 79, 80 }, 80, 0 },
        { "yes/no yes", [] (const String& t) { return (int) XMessageBox::XshowYesNoMessage (t); }, 85, { 81, 82 }, 81, 1 },
        { "yes/no no", [] (const String& t) { return (int) XMessageBox::XshowYesNoMessage (t); }, 85, { 81, 82 }, 82, 0 },
        { "yes/cancel yes", [] (const String& t) { return (int) XMessageBox::XshowYesCancelMessage (t); }, 85, { 81, 80 }, 81, 1 },
        { "yes/cancel cancel", [] (const String& t) { return (int) XMessageBox::XshowYesCancelMessage (t); }, 85, { 81, 80 }, 80, 0 },
        { "yes/no/cancel yes", XMessageBox::XshowYesNoCancelMessage, 85, { 81, 82, 80 }, 81, 1 },
        { "yes/no/cancel no", XMessageBox::XshowYesNoCancelMessage, 85, { 81, 82, 80 }, 82, 2 },
        { "yes/no/cancel cancel", XMessageBox::XshowYesNoCancelMessage, 85, { 81, 82, 80 }, 80, 0 },
        { "save/discard/cancel save", XMessageBox::XshowSaveDiscardCancelMessage, 85, { 937, 938, 80 }, 937, 1 },
        { "save/discard/cancel discard", XMessageBox::XshowSaveDiscardCancelMessage, 85, { 937, 938, 80 }, 938, 2 },
        { "save/discard/cancel cancel", XMessageBox::XshowSaveDiscardCancelMessage, 85, { 937, 938, 80 }, 80, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.box);
        // Without this, a box that was never seen would pass with the title of the case before, as
        // many cases share label 85.
        title.clear();
        // This has to come before the call: show blocks until a button is pressed, so nothing
        // after it could press one.
        pressWhenShown (label (c.pressed));

        const int answer = c.show ("Message text");

        EXPECT_EQ (answer, c.expected);
        EXPECT_EQ (title, label (c.titleLabel));
        StringArray expectedButtons;
        for (auto id : c.buttonLabels)
            expectedButtons.add (label (id));
        EXPECT_EQ (buttons, expectedButtons);
        // The box must have left the modal stack by the time the call returns, or the next case
        // would find it there.
        EXPECT_EQ (ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}

// A warning box the program takes down: a withdrawal of another text leaves it up, one of its own
// text ends it as its Cancel would, and the call that put it up returns; with nothing up a
// withdrawal does nothing. A responder is told of the withdrawal instead.
TEST_F (XMessageBoxTest, AWarningBoxIsTakenDownByAWithdrawalOfItsText)
{
    bool otherLeftItUp = false;
    // Capturing by reference works because the callback runs inside XshowWarningMessage below,
    // while this function's locals are still alive.
    whenModal ([&] (Component& modal)
    {
        auto* box = dynamic_cast<AlertWindow*> (&modal);
        if (box == nullptr || ! box->isShowing())
            return false;
        XMessageBox::XwithdrawWarningMessage ("Another text");
        // Read between the two withdrawals: the second one ends the box, after which it may no
        // longer be used.
        otherLeftItUp = box->isCurrentlyModal();
        XMessageBox::XwithdrawWarningMessage ("Message text");
        return true;
    });
    XMessageBox::XshowWarningMessage ("Message text");
    EXPECT_TRUE (otherLeftItUp);
    EXPECT_EQ (ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    XMessageBox::XwithdrawWarningMessage ("Message text");

    struct Recording : XMessageBoxResponder
    {
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override    { return true; }
        // Joins kind and text in one string, so the expected "0:Message text" checks both: kind
        // number 0 and the text passed in.
        void XmessageBoxWithdrawn (KorvelMessageBoxKind kind, const String& text) override    { withdrawn.add (String ((int) kind) + ":" + text); }
        StringArray withdrawn;
    } responder;
    XMessageBox::XsetResponder (&responder);
    // No box is up and none was put to this responder, yet it is told of the withdrawal.
    XMessageBox::XwithdrawWarningMessage ("Message text");
    // The responder is a local object, so it has to be unregistered before it goes out of scope.
    XMessageBox::XsetResponder (nullptr);
    EXPECT_EQ (responder.withdrawn, StringArray ("0:Message text"));
}

TEST_F (XMessageBoxTest, InformationBoxesReturnAtOnceAndStack)
{
    XMessageBox::XshowInfoMessage ("first");
    XMessageBox::XshowInfoMessage ("second");
    // Information boxes don't block, so the test itself must run the message loop until both have
    // become modal.
    ASSERT_TRUE (pumpUntil ([] { return ModalComponentManager::getInstance()->getNumModalComponents() == 2; }));

    // This is the box on top of the stack. Both have the same title and a single button, so the
    // checks hold whichever of the two it is.
    auto* box = dynamic_cast<AlertWindow*> (Component::getCurrentlyModalComponent());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), label (83));
    EXPECT_EQ (buttonTexts (*box), StringArray (label (79)));
    EXPECT_TRUE (screenshot ("XMessageBox_information").existsAsFile());

    // The click closes the top box alone: the count drops from 2 to 1, and TearDown clears the
    // other.
    click (*findButton (*box, label (79)));
    ASSERT_TRUE (pumpUntil ([] { return ModalComponentManager::getInstance()->getNumModalComponents() == 1; }));
}

// Typed and accepted on the keyboard of the X server.
TEST_F (XMessageBoxTest, StringInputReturnTakesTheTypedTextAlsoWhenEmpty)
{
    // The empty case shows that Return on an empty field counts as an answer: it gives true and
    // replaces "before" with "".
    const struct { const char* typed; } cases[] = { { "new name" }, { "" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        String seenTitle;
        // typed is a copy owned by the callback. seenTitle can be a reference, because
        // XgetUserStringInput doesn't return before the box has closed.
        whenModal ([&seenTitle, typed = String (c.typed)] (Component& modal)
        {
            auto* box = dynamic_cast<AlertWindow*> (&modal);
            if (box == nullptr || ! box->isShowing())
                return false;
            // Typing starts once the field has the focus (the box may still be taking it).
            auto* editor = box->getTextEditor (XMessageBox::C_userInputName);
            editor->grabKeyboardFocus();
            if (! editor->hasKeyboardFocus (false))
                return false;
            seenTitle = box->getName();
            // Real keys of the X server: the box runs its own loop, and keys sent through its
            // peer from inside that loop have been seen to be undone before it ends.
            editor->selectAll();
            // With the whole text selected, one Delete removes the initial "before", so the field
            // holds just what is typed next, or nothing in the empty case.
            xdotoolKey (*box, "Delete");
            if (typed.isNotEmpty())
                runXdotool ({ "type", "--delay", "1", typed });
            runXdotool ({ "key", "Return" });
            return true;
        });

        String value = "before";
        EXPECT_TRUE (XMessageBox::XgetUserStringInput ("Rename", "New name:", value, false));
        EXPECT_EQ (value, String (c.typed));
        EXPECT_EQ (seenTitle, "Rename");
    }
}

TEST_F (XMessageBoxTest, StringInputShowsBulletsForAPassword)
{
    // 0x2022 is the bullet character. 0 is what a TextEditor reports when it shows its text
    // plainly.
    const struct { bool password; juce_wchar shown; } cases[] = { { true, 0x2022 }, { false, 0 } };

    for (const auto& c : cases)
    {
        // 1 matches neither expected value, so the test fails if the callback never reached the
        // editor.
        juce_wchar shown = 1;
        String initial;
        whenModal ([&] (Component& modal)
        {
            auto* box = dynamic_cast<AlertWindow*> (&modal);
            if (box == nullptr || ! box->isShowing())
                return false;
            auto* editor = box->getTextEditor (XMessageBox::C_userInputName);
            // Both values are read before the click on OK, because the editor goes away with its
            // box.
            shown = editor->getPasswordCharacter();
            initial = editor->getText();
            if (c.password)
                screenshot ("XMessageBox_password_input");
            click (*findButton (*box, label (79)));
            return true;
        });

        String value = "secret";
        EXPECT_TRUE (XMessageBox::XgetUserStringInput ("Password", "Enter:", value, c.password));
        EXPECT_EQ (shown, c.shown);
        // The bullets affect the display only: the editor's text and the returned value are still
        // the real "secret".
        EXPECT_EQ (initial, "secret");
        EXPECT_EQ (value, "secret");
    }
}

namespace
{
    // Answers with fixed values and records the kinds asked.
    class XFixedResponder : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind kind, const String&) override
        {
            kinds.add (kind);
            return true;
        }

        int XrespondToThreeButtonBox (KorvelMessageBoxKind kind, const String&) override
        {
            kinds.add (kind);
            // 2 is the middle button's value. A yes or no answer maps to 1 or 0, so a 2 can only
            // come from this method.
            return 2;
        }

        bool XrespondToStringInput (const String& title, const String&, String& value, bool password) override
        {
            kinds.add (KorvelMessageBoxStringInput);
            // Builds the answer from what was passed in, so the caller can see that title and
            // password flag arrived: "T" with a password gives "T*".
            value = title + (password ? "*" : "");
            return true;
        }

        // Holds the kinds in the order they were asked.
        Array<int> kinds;
    };

    // Knows only yes or no: the other boxes read its answer as their first or last button.
    class XYesNoResponder : public XMessageBoxResponder
    {
    public:
        explicit XYesNoResponder (bool answerToGive) : answer (answerToGive) {}
        // The sole override here. Three-button boxes and string input therefore run the base
        // class's own handling, which derives their result from this answer.
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override    { return answer; }
        bool answer;
    };
}

TEST_F (XMessageBoxTest, AResponderAnswersEveryBoxAndNoneAppears)
{
    XFixedResponder responder;
    XMessageBox::XsetResponder (&responder);

    // No whenModal callback is set up in this test, so a real blocking box would wait here until
    // the watchdog closed it.
    XMessageBox::XshowInfoMessage ("i");
    XMessageBox::XshowWarningMessage ("w");
    EXPECT_TRUE (XMessageBox::XshowOkCancelMessage ("o"));
    EXPECT_TRUE (XMessageBox::XshowYesNoMessage ("y"));
    EXPECT_TRUE (XMessageBox::XshowYesCancelMessage ("c"));
    EXPECT_EQ (XMessageBox::XshowYesNoCancelMessage ("n"), 2);
    EXPECT_EQ (XMessageBox::XshowSaveDiscardCancelMessage ("s"), 2);
    String value;
    EXPECT_TRUE (XMessageBox::XgetUserStringInput ("T", "m", value, true));
    EXPECT_EQ (value, "T*");

    // The list follows the order of the calls above. It includes the information and warning
    // boxes, whose calls return nothing that could be checked.
    EXPECT_EQ (responder.kinds, (Array<int> { KorvelMessageBoxInfo, KorvelMessageBoxWarning, KorvelMessageBoxOkCancel,
                                              KorvelMessageBoxYesNo, KorvelMessageBoxYesCancel, KorvelMessageBoxYesNoCancel,
                                              KorvelMessageBoxSaveDiscardCancel, KorvelMessageBoxStringInput }));
    EXPECT_EQ (ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    XMessageBox::XsetResponder (nullptr);
}

TEST_F (XMessageBoxTest, AYesNoResponderAnswersTheOtherBoxesByFirstAndLastButton)
{
    // true reads as the first button, 1, and false as the last, 0. The middle button's 2 can't be
    // reached with a yes or no answer.
    const struct { bool answer; int threeButtons; bool input; } cases[] = { { true, 1, true }, { false, 0, false } };

    for (const auto& c : cases)
    {
        XYesNoResponder responder (c.answer);
        XMessageBox::XsetResponder (&responder);
        String value = "kept";
        EXPECT_EQ (XMessageBox::XshowYesNoCancelMessage ("n"), c.threeButtons);
        EXPECT_EQ (XMessageBox::XshowSaveDiscardCancelMessage ("s"), c.threeButtons);
        EXPECT_EQ (XMessageBox::XgetUserStringInput ("T", "m", value, false), c.input);
        // A yes accepts the input but supplies no text, so value stays as it was for both answers.
        EXPECT_EQ (value, "kept");
    }
    XMessageBox::XsetResponder (nullptr);
}

// Escape pressed on the keyboard of the X server, as a user would, in a blocking string input.
TEST_F (XMessageBoxTest, StringInputEscapeAsARealKeyKeepsTheValue)
{
    // Stays false if the callback never gets as far as sending the key, so the check after the
    // call also covers that.
    bool sent = false;
    whenModal ([&sent] (Component& modal)
    {
        auto* box = dynamic_cast<AlertWindow*> (&modal);
        if (box == nullptr || ! box->isShowing())
            return false;
        auto* editor = box->getTextEditor (XMessageBox::C_userInputName);
        // The field now differs from the caller's "before". If Escape took over the field's text,
        // value would come back as "typed".
        editor->setText ("typed");
        editor->grabKeyboardFocus();
        sent = xdotoolKey (*box, "Escape");
        return true;
    });

    // A box closed by the watchdog might also return false and leave value alone. The unchanged
    // count shows that it was the key that ended it.
    const int timeOuts = modalTimeOuts();
    String value = "before";
    EXPECT_FALSE (XMessageBox::XgetUserStringInput ("Title", "Message", value, false));
    EXPECT_TRUE (sent);
    EXPECT_EQ (modalTimeOuts(), timeOuts) << "the box did not take the key";
    EXPECT_EQ (value, "before");
}
