/*
 * Drives property boxes through the JUCE widgets inside them, as a user would, and checks both
 * what the widget shows and what reaches a listener. A test gives a box its options or value, lets
 * the message loop settle where the widget reports asynchronously, then types, picks or clicks and
 * reads the recorded reports. Values set by the program are expected to stay silent, while Return,
 * a pick or a click is reported. The recorded values are not cleared within a test, so a later
 * count includes the earlier reports.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyButtonBoxes.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyComboBox.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyInputBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelGUIUtility/XWidgetTestSupport.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>

namespace
{
    // Set on the box and expected back as the handler's first argument.
    constexpr int C_propertyID = 5;

    class RecordingBoxListener : public XPropertyInputBoxListener
    {
    public:
        void XpropertyDataChangedHandler (int propertyID, var& value) override
        {
            ids.add (propertyID);
            // The handler gets a reference, so a copy is stored. The var keeps its type, which
            // lets tests tell int, int64 and bool reports apart.
            values.add (value);
        }

        Array<int> ids;
        Array<var> values;
    };

    // The editor's change messages come asynchronously: each key is followed by a short pump.
    void typeInto (TextEditor& editor, const String& text)
    {
        for (auto character : text)
        {
            // A box may rewrite its text after a key, so the caret is put at the end again before
            // the next one. This also drops a selection, which the insertion would otherwise
            // replace.
            editor.moveCaretToEnd();
            editor.insertTextAtCaret (String::charToString (character));
            GuiTestSupport::pumpMessages (2);
        }
    }

    void pressReturn (TextEditor& editor)
    {
        // Return is passed on to the editor's listeners through the message loop, so a report can
        // be read only after the pump.
        editor.keyPressed (KeyPress (KeyPress::returnKey));
        GuiTestSupport::pumpMessages (5);
    }

    template <typename Box>
    struct ListenedBox
    {
        ListenedBox()
        {
            box.XsetPropertyID (C_propertyID);
            box.XaddPropertyBoxListener (&listener);
        }
        // Members are destroyed in reverse order, the listener before the box. Unregistering here,
        // while both still exist, keeps the box from holding a pointer to a dead listener.
        ~ListenedBox()    { box.XremovePropertyBoxListener (&listener); }

        Box box;
        RecordingBoxListener listener;
    };
}

TEST (XPropertyInputBoxTest, NumberBoxesUndoInvalidKeystrokes)
{
    // A refused key leaves the text as it was and later keys still count: in "1+2" the plus is
    // dropped and the 2 makes "12". A lone sign stays, since digits may follow. The wide box takes
    // 1152921504606846975 (2^60 - 1) but not one more, so the last 6 of ...976 is dropped. Of the
    // long row of nines 18 remain, as a 19th would pass that bound.
    const struct { const char* typed; const char* shown; bool thirtyTwoBits; } cases[] = {
        { "1a", "1", false },
        { "5-", "5", false },
        { "1+2", "12", false },
        { "-", "-", false },
        { "+7", "+7", false },
        { "", "", false },
        { "1152921504606846975", "1152921504606846975", false },
        { "1152921504606846976", "115292150460684697", false },
        { "-1152921504606846976", "-115292150460684697", false },
        { "99999999999999999999999", "999999999999999999", false },
        // The 32-bit box is bounded by the 32-bit range, so no typed value is reported as another.
        { "2147483647", "2147483647", true },
        { "-2147483648", "-2147483648", true },
        { "3000000000", "300000000", true },
    };

    for (const auto& c : cases)
    {
        // New boxes for each case, so no text or last value carries over from the one before.
        XInt64InputTextBox wide;
        XInt32InputTextBox narrow;
        // The cast gives both branches of the conditional the common base type, so one reference
        // can stand for either box.
        XBaseInputTextBox& box = c.thirtyTwoBits ? static_cast<XBaseInputTextBox&> (narrow) : wide;
        typeInto (box.XgetEditor(), c.typed);
        EXPECT_EQ (box.XgetEditor().getText(), c.shown) << c.typed;
    }
}

TEST (XPropertyInputBoxTest, NumberBoxesReportWhatReturnAccepts)
{
    ListenedBox<XInt32InputTextBox> number;
    auto& editor = number.box.XgetEditor();
    // Wider bounds given by an owner are narrowed to what the box's number holds.
    number.box.XsetLimit (XNumberInputTextBox::C_defaultUpperLimit, XNumberInputTextBox::C_defaultLowerLimit);
    // The wider default limits were just passed in, so reading back the exact int range shows that
    // they were clamped and not stored as given.
    EXPECT_EQ (number.box.XgetUpperLimit(), 2147483647LL);
    EXPECT_EQ (number.box.XgetLowerLimit(), -2147483648LL);

    // The tenth digit would pass 2147483647 and is refused while typing, so Return finds 300000000
    // in the editor.
    typeInto (editor, "3000000000");
    pressReturn (editor);
    ASSERT_EQ (number.listener.values.size(), 1);
    EXPECT_EQ (number.listener.ids[0], C_propertyID);
    // The type matters as well as the number: the 32-bit box reports an int var, the 64-bit box
    // below an int64 var.
    EXPECT_TRUE (number.listener.values[0].isInt());
    EXPECT_EQ (static_cast<int> (number.listener.values[0]), 300000000);

    // An empty text is 0; once 0 is the last value it is not reported again.
    editor.clear();
    // Lets the change message from clearing run before Return is pressed.
    GuiTestSupport::pumpMessages (5);
    pressReturn (editor);
    pressReturn (editor);
    // Two Returns on the empty text add one report: the first goes from 300000000 to 0, the second
    // finds 0 unchanged.
    ASSERT_EQ (number.listener.values.size(), 2);
    EXPECT_EQ (static_cast<int> (number.listener.values[1]), 0);

    ListenedBox<XInt64InputTextBox> wide;
    typeInto (wide.box.XgetEditor(), "1152921504606846975");
    pressReturn (wide.box.XgetEditor());
    ASSERT_EQ (wide.listener.values.size(), 1);
    EXPECT_TRUE (wide.listener.values[0].isInt64());
    EXPECT_EQ (static_cast<int64> (wide.listener.values[0]), 1152921504606846975LL);
}

TEST (XPropertyInputBoxTest, TypingIntoTheMarkerKeepsOnlyWhatWasTyped)
{
    ListenedBox<XInt32InputTextBox> number;
    // The second argument tells whether the edited objects agree. With false the editor shows the
    // marker in place of the value 3 set next.
    number.box.XsetMultiEdit (true, false);
    number.box.XsetValue (3);
    GuiTestSupport::pumpMessages (5);
    auto& editor = number.box.XgetEditor();
    EXPECT_EQ (editor.getText(), "<-->");

    // The key lands behind the marker, so the box has to remove "<-->" itself for "5" to remain
    // instead of "<-->5".
    typeInto (editor, "5");
    EXPECT_EQ (editor.getText(), "5");
    pressReturn (editor);
    ASSERT_EQ (number.listener.values.size(), 1);
    EXPECT_EQ (static_cast<int> (number.listener.values[0]), 5);

    // Objects that agree: the value is shown; Return reports nothing new.
    ListenedBox<XStringInputTextBox> text;
    text.box.XsetMultiEdit (true, true);
    text.box.XsetValue ("Same");
    GuiTestSupport::pumpMessages (5);
    EXPECT_EQ (text.box.XgetEditor().getText(), "Same");
    // The text still equals the value that was set, so Return has nothing to report.
    pressReturn (text.box.XgetEditor());
    EXPECT_TRUE (text.listener.values.isEmpty());

    // Objects that disagree: the marker; the first object's value typed in is still reported.
    text.box.XsetMultiEdit (true, false);
    text.box.XsetValue ("Same");
    GuiTestSupport::pumpMessages (5);
    EXPECT_EQ (text.box.XgetEditor().getText(), "<-->");
    // Replaces the marker in one step; the true asks the editor to send its change message, as
    // typing would.
    text.box.XgetEditor().setText ("Same", true);
    GuiTestSupport::pumpMessages (5);
    pressReturn (text.box.XgetEditor());
    // "Same" equals the value passed to XsetValue, yet it counts as a change because the marker
    // stood for differing objects. Comparing with the last value alone would lose this edit.
    ASSERT_EQ (text.listener.values.size(), 1);
    EXPECT_EQ (text.listener.values[0].toString(), "Same");
}

TEST (XPropertyInputBoxTest, EscapeRestoresTheGivenText)
{
    ListenedBox<XStringInputTextBox> text;
    text.box.XsetValue ("Given");
    auto& editor = text.box.XgetEditor();
    // The editor settles the text it was given before the user can type.
    GuiTestSupport::pumpMessages (5);
    typeInto (editor, "X");
    EXPECT_EQ (editor.getText(), "GivenX");
    // Escape goes back to the text from XsetValue and, unlike Return, reports nothing.
    editor.keyPressed (KeyPress (KeyPress::escapeKey));
    GuiTestSupport::pumpMessages (5);
    EXPECT_EQ (editor.getText(), "Given");
    EXPECT_TRUE (text.listener.values.isEmpty());
}

TEST (XPropertyInputBoxTest, ComboBoxesReportOnlyTheUsersPicks)
{
    ListenedBox<XNumberComboBox> number;
    auto& combo = number.box.XgetComboBox();
    number.box.XsetOptions ({ "Low", "Mid", "High" }, { 10, 20, 30 });
    // The box puts its marker item in front of the three options, so Low, Mid and High have the
    // indices 1, 2 and 3.
    EXPECT_EQ (combo.getNumItems(), 4);
    EXPECT_EQ (combo.getItemText (0), "<-->");
    // isItemEnabled takes an item ID, not an index; the marker can be shown but not picked.
    EXPECT_FALSE (combo.isItemEnabled (XPropertyInputBox::C_noValue));

    // Three ways for the program to change the selection: by index, by option ID and to the
    // marker. The last one wins, hence index 0 below.
    number.box.XsetSelectedIndex (2);
    number.box.XsetValue (30);
    number.box.XsetMultipleDataValue();
    // Gives a pending change notification time to arrive; without the pump the check for silence
    // could pass too early.
    GuiTestSupport::pumpMessages (20);
    EXPECT_TRUE (number.listener.values.isEmpty());
    EXPECT_EQ (combo.getSelectedItemIndex(), 0);

    // What the user picks is reported once.
    combo.setSelectedItemIndex (2, sendNotificationSync);
    // Picking the selected item again is no change, so one report is expected. It carries 20, the
    // ID given for Mid, and not the index 2.
    combo.setSelectedItemIndex (2, sendNotificationSync);
    ASSERT_EQ (number.listener.values.size(), 1);
    EXPECT_EQ (static_cast<int> (number.listener.values[0]), 20);

    // An ID that no option has leaves the selection.
    number.box.XsetValue (99);
    GuiTestSupport::pumpMessages (10);
    EXPECT_EQ (combo.getSelectedItemIndex(), 2);

    // The same options again change nothing.
    number.box.XsetOptions ({ "Low", "Mid", "High" }, { 10, 20, 30 });
    EXPECT_EQ (combo.getSelectedItemIndex(), 2);
}

TEST (XPropertyInputBoxTest, TextAndColourCombosSelectByText)
{
    ListenedBox<XStringComboBox> text;
    text.box.XsetOptions ({ "Alpha", "Beta" }, { 1, 2 });
    // The two strings differ only in case. "Beta" matches and gives index 2, behind the marker and
    // Alpha; "beta" matches nothing and falls back to the marker at 0.
    String beta ("Beta"), other ("beta");
    text.box.XsetValue (beta);
    EXPECT_EQ (text.box.XgetComboBox().getSelectedItemIndex(), 2);
    text.box.XsetValue (other);
    EXPECT_EQ (text.box.XgetComboBox().getSelectedItemIndex(), 0);

    ListenedBox<XColorComboBox> colour;
    auto& combo = colour.box.XgetComboBox();
    EXPECT_EQ (combo.getNumItems(), 141);
    EXPECT_EQ (combo.getItemText (1), "DEFAULT");
    EXPECT_EQ (combo.getItemText (140), "YellowGreen");
    // Nothing is selected until a value is given, not even the first item.
    EXPECT_EQ (combo.getSelectedItemIndex(), -1);
    String red ("red"), unknown ("NoColour");
    // Colour names match without regard to case, unlike the texts above, and an unknown name keeps
    // the current colour instead of moving to a marker.
    colour.box.XsetValue (red);
    EXPECT_EQ (combo.getText(), "Red");
    colour.box.XsetValue (unknown);
    EXPECT_EQ (combo.getText(), "Red");
    GuiTestSupport::pumpMessages (10);
    EXPECT_TRUE (colour.listener.values.isEmpty());

    ListenedBox<XBooleanComboBox> boolean;
    EXPECT_EQ (boolean.box.XgetComboBox().getText(), "False");
    // A boolean box shows "False" before it is given a value. Picking index 1 reports true as a
    // bool var, not as an index or a text.
    boolean.box.XgetComboBox().setSelectedItemIndex (1, sendNotificationSync);
    ASSERT_EQ (boolean.listener.values.size(), 1);
    EXPECT_TRUE (boolean.listener.values[0].isBool());
    EXPECT_TRUE (static_cast<bool> (boolean.listener.values[0]));
}

TEST (XPropertyInputBoxTest, PercentageColoursFollowTheThresholds)
{
    const struct { double percent; const char* text; double progress; Colour colour; } cases[] = {
        { 100.0, "100.00%", 0.9999, Colours::red },
        { 95.0, "95.00%", 0.95, Colours::yellow },
        { 50.0, "50.00%", 0.5, Colours::grey },
        { 1.5, "1.50%", 0.015, Colours::grey },
    };

    for (const auto& c : cases)
    {
        XBasePercentageBar bar;
        // Thresholds are fractions while the value is a percentage: 95 becomes 0.95, which lies
        // between 0.9 and 0.999 and turns yellow. For 100 the progress stops at 0.9999, still
        // above 0.999 and so red, while the text reads 100.00%.
        bar.XsetPercentageThreshold (0.9, 0.999);
        bar.XsetPercentageValue (c.percent);
        EXPECT_EQ (bar.XgetText(), c.text);
        EXPECT_DOUBLE_EQ (bar.XgetProgress(), c.progress);
        EXPECT_EQ (bar.XgetProgressBar().findColour (ProgressBar::foregroundColourId), c.colour) << c.percent;
    }

    // Without thresholds even a full bar keeps the grey of low values.
    XBasePercentageBar noThresholds;
    noThresholds.XsetPercentageValue (100.0);
    EXPECT_EQ (noThresholds.XgetProgressBar().findColour (ProgressBar::foregroundColourId), Colours::grey);
}

TEST (XPropertyInputBoxTest, CheckBoxShowsItsTextsAndReportsClicks)
{
    ListenedBox<XBooleanCheckBox> check;
    auto& toggle = check.box.XgetToggleButton();
    // Giving false to a new box leaves its text empty; "OFF" shows up further down, after the box
    // has been on.
    check.box.XsetValue (false);
    EXPECT_EQ (toggle.getButtonText(), "");
    check.box.XsetValue (true);
    EXPECT_EQ (toggle.getButtonText(), "ON");
    EXPECT_TRUE (check.listener.values.isEmpty());

    // Imitates a click: the state flips first, silently, then the handler is called directly, so
    // no message loop is needed.
    toggle.setToggleState (false, dontSendNotification);
    toggle.onClick();
    ASSERT_EQ (check.listener.values.size(), 1);
    EXPECT_FALSE (static_cast<bool> (check.listener.values[0]));
    EXPECT_EQ (toggle.getButtonText(), "OFF");
}

TEST (XPropertyInputBoxTest, ActionListLocksTheOnlyItem)
{
    ListenedBox<XBaseActionList> list;
    list.box.XsetDisableActionWhenOnlyOneItem (true);
    list.box.setSize (200, 100);

    Array<var> one { "first" };
    list.box.XsetValue (&one);
    // The row's button is fetched once and checked for being a child of the list, locked and
    // recoloured.
    auto& first = list.box.XgetDeleteButton (0);
    EXPECT_EQ (first.getParentComponent(), &list.box);
    EXPECT_FALSE (first.isEnabled());
    EXPECT_EQ (first.findColour (TextButton::buttonColourId), XPropertyInputBox::C_disabledBackgroundColour);
    // A button can be asked for beyond the last row, but it is not a child of the list and so not
    // shown.
    EXPECT_EQ (list.box.XgetDeleteButton (1).getParentComponent(), nullptr);

    Array<var> two { "first", "second" };
    // A second item unlocks the first row again, so both the enabled state and the colour must be
    // renewed on each new value.
    list.box.XsetValue (&two);
    for (int row : { 0, 1 })
    {
        EXPECT_TRUE (list.box.XgetDeleteButton (row).isEnabled());
        EXPECT_EQ (list.box.XgetDeleteButton (row).findColour (TextButton::buttonColourId), Colours::pink);
    }
    // The right edge is 168 + 30 = 198, two pixels inside the list's width of 200.
    EXPECT_EQ (list.box.XgetDeleteButton (1).getBounds(), Rectangle<int> (168, 53, 30, 18));

    list.box.XgetDeleteButton (1).onClick();
    ASSERT_EQ (list.listener.values.size(), 1);
    // The report carries the row index, not the item's text "second".
    EXPECT_EQ (static_cast<int> (list.listener.values[0]), 1);
}

TEST (XPropertyInputBoxTest, FileBoxBrowsesAndClears)
{
    ListenedBox<XFileSelectionBox> file;
    // The editor takes the upper 30 of 60 pixels. The buttons start one pixel lower and share the
    // width that remains after 30 pixels on the left: (200 - 30) / 2 = 85 each.
    file.box.XsetSizeAndPosition (0, 0, 200, 60);
    EXPECT_EQ (file.box.XgetEditor().getBounds(), Rectangle<int> (0, 0, 200, 30));
    EXPECT_EQ (file.box.XgetBrowseButton().getBounds(), Rectangle<int> (30, 31, 85, 29));
    EXPECT_EQ (file.box.XgetClearButton().getBounds(), Rectangle<int> (115, 31, 85, 29));

    // Clearing reports the empty text, also when it is empty already.
    file.box.XgetClearButton().onClick();
    file.box.XgetClearButton().onClick();
    ASSERT_EQ (file.listener.values.size(), 2);
    EXPECT_EQ (file.listener.values[1].toString(), "");

    // createTempFile only picks an unused name, so the folder has to be created before a file can
    // go into it.
    const File folder = File::createTempFile ("pictures");
    ASSERT_TRUE (folder.createDirectory());
    const File picture = folder.getChildFile ("logo.png");
    ASSERT_TRUE (picture.replaceWithText ("x"));

    XWidgetTest::XScriptedFileChooser chooser;
    // A reference into the chooser, so each assignment below sets what the next browse click gets
    // as its answer.
    auto& answer = chooser.answer;

    answer = File();   // cancelled
    file.box.XgetBrowseButton().onClick();
    EXPECT_EQ (file.listener.values.size(), 2);

    // This name is not on disk. A chosen file that does not exist is ignored like a cancelled
    // dialog, and the count stays at 2.
    answer = folder.getChildFile ("missing.png");
    file.box.XgetBrowseButton().onClick();
    EXPECT_EQ (file.listener.values.size(), 2);

    answer = picture;
    file.box.XgetBrowseButton().onClick();
    ASSERT_EQ (file.listener.values.size(), 3);
    EXPECT_EQ (file.listener.values[2].toString(), picture.getFullPathName());
    EXPECT_EQ (file.box.XgetEditor().getText(), picture.getFullPathName());
    // The cancelled and the missing choice were asked for as well, so the accepted one is request
    // 2, counted from 0.
    EXPECT_EQ (chooser.asked.size(), 3);
    EXPECT_TRUE (chooser.asked[2].endsWith (" *.png open")) << chooser.asked[2];
    // The folder of the accepted file is remembered in the shared settings object, outside the
    // box.
    EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, folder);

    folder.deleteRecursively();
}

TEST (XPropertyInputBoxTest, ListenersHearTheLatestFirstAndOnce)
{
    XStringInputTextBox box;
    std::vector<int> order;
    struct Ordered : XPropertyInputBoxListener
    {
        Ordered (std::vector<int>& o, int n) : order (o), number (n) {}
        void XpropertyDataChangedHandler (int, var&) override    { order.push_back (number); }
        // Both listeners write to the same vector, which therefore shows the order in which they
        // were called.
        std::vector<int>& order;
        int number;
    } first (order, 1), second (order, 2);

    box.XaddPropertyBoxListener (&first);
    box.XaddPropertyBoxListener (&second);
    // Adding a listener again neither doubles its call nor moves it: the result is 2, 1 and not 1,
    // 2, 1 or 1, 2.
    box.XaddPropertyBoxListener (&first);
    box.XgetEditor().setText ("new", true);
    GuiTestSupport::pumpMessages (5);
    pressReturn (box.XgetEditor());
    EXPECT_EQ (order, (std::vector<int> { 2, 1 }));
}
