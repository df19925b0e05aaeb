/*
 * Drives the property grid through a fixture that opens a real window, loads recorded selections
 * into the grid and compares what it shows with fixed expectations. A recording selection stands
 * in for the selected objects: each one declares rows with xrow, and the grid reads them on a
 * load. A choice or click in a row's box travels back and is kept in the object's edits as
 * "row=value". The usual order is therefore to record rows, call xload, then inspect boxes, bounds
 * or edits. The layout figures (20 to the first row, 2 between rows, 30 between groups) recur in
 * several tests, so a change to the layout touches all of them.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XPropertyGridTestSupport.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyButtonBoxes.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyComboBox.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>

/*  The property grid: its catalogue of rows, the option lists it supplies, which rows it shows
    and enables, its layout and the pixels of its group boxes, in a real window on the display. */
namespace XObjectPropertyDisplayTest
{
    using namespace XPropertyGridTest;
    using D = XObjectPropertyDisplay;

    // The drawing test gives the grid this same size, so its sample points near the right edge are
    // derived from the width.
    constexpr int C_windowWidth = 420;
    constexpr int C_windowHeight = 700;

    // A new window and grid are made for each test, so no selection or option list carries over
    // between tests.
    class XGridFixture : public testing::Test
    {
    protected:
        // The constants are initialised before the window is built, and the messages are pumped so
        // the window can settle before a test measures it.
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            XGUIConstant::XinitializeConstant();
            window = std::make_unique<XGridWindow> (Rectangle<int> (40, 30, C_windowWidth, C_windowHeight));
            grid = &window->grid;
            GuiTestSupport::pumpMessages (20);
        }

        void TearDown() override
        {
            // The pointer refers to a member of the window, so it is cleared before the window
            // that holds it is destroyed.
            grid = nullptr;
            window.reset();
        }

        // Loads without a container, so edits leave no undo step. The two flags reach the objects
        // as editing and dragAndDrop, both on here. The selection must outlive the picks a test
        // makes, because the edits are sent to its objects.
        void xload (XRecordingSelection<>& selection)
        {
            grid->XloadPropertyPanel (nullptr, &selection.views, true, true);
        }

        // Returns a reference, so a row without a combo box has to throw; GoogleTest then reports
        // the exception as a failure of the running test instead of the code going on with a null
        // pointer.
        XBaseComboBox& xcombo (int row)
        {
            auto* combo = dynamic_cast<XBaseComboBox*> (grid->XgetPropertyBox (row));
            if (combo == nullptr)
                throw std::runtime_error ("no combo box");
            return *combo;
        }

        // The bounds are relative to the parent component; the layout and drawing tests use them
        // as grid coordinates.
        Rectangle<int> xboxBounds (int row)
        {
            auto* ui = grid->XgetPropertyBox (row)->XgetPropertyUI();
            return ui->getBounds();
        }

        // Owns the grid that the raw pointer below refers to.
        std::unique_ptr<XGridWindow> window;
        XObjectPropertyDisplay* grid = nullptr;
    };

    //==============================================================================
    TEST_F (XGridFixture, TheCatalogueHoldsEveryRowWithItsKindGroupAndTexts)
    {
        // How many rows of each kind there are, as the boxes of the grid count them.
        const int perKind[D::C_kindCount] = { 42, 5, 16, 0, 11, 52, 31, 2, 15, 0, 0, 7, 3, 1, 25, 1 };
        // Starts at zero for every kind. The expected counts add up to 211, which agrees with 210
        // being the highest row named in the table further down.
        int counted[D::C_kindCount] = {};
        for (int row = 0; row < D::C_propertyCount; ++row)
        {
            // Must stop the test on failure, since the kind is used as an index into the counters
            // right after.
            ASSERT_TRUE (isPositiveAndBelow (D::C_PropertyType[row], D::C_kindCount)) << row;
            ASSERT_TRUE (isPositiveAndBelow (D::C_PropertyGroup[row], D::C_groupCount)) << row;
            ++counted[D::C_PropertyType[row]];
            EXPECT_NE (grid->XgetPropertyBox (row), nullptr) << row;
            EXPECT_EQ (grid->XgetPropertyLabel (row)->getText(), D::C_PropertyName[row]) << row;
        }
        // Kinds 3, 9 and 10 are expected to have no row at all, so a row that moves into one of
        // them fails here too.
        for (int kind = 0; kind < D::C_kindCount; ++kind)
            EXPECT_EQ (counted[kind], perKind[kind]) << "kind " << kind;

        // The rows that one object alone may edit.
        Array<int> single;
        // Rows are collected in ascending order, and the array comparison depends on order as well
        // as content.
        for (int row = 0; row < D::C_propertyCount; ++row)
            if (! D::C_EnableMultipleEdit[row])
                single.add (row);
        EXPECT_EQ (single, Array<int> ({ 19, 138, 146, 156, 157, 158, 159, 165, 166, 167, 181, 182, 199, 202, 203 }));

        // The rows whose options the objects supply.
        Array<int> fromObjects;
        // Only the two choice kinds count here; file rows also use C_SystemDefinedLimits and are
        // checked at the end of the test.
        for (int row = 0; row < D::C_propertyCount; ++row)
            if ((D::C_PropertyType[row] == D::C_kindNumberChoice || D::C_PropertyType[row] == D::C_kindTextChoice) && ! D::C_SystemDefinedLimits[row])
                fromObjects.add (row);
        // Built in ascending order to match the scan above: five single rows, the run 113 to 137
        // with 25 rows, then five more, 35 in all.
        Array<int> expected ({ 10, 11, 12, 27, 43 });
        for (int row = 113; row <= 137; ++row)
            expected.add (row);
        expected.addArray (Array<int> ({ 162, 168, 184, 185, 186 }));
        EXPECT_EQ (fromObjects, expected);

        // Texts built from the label and tooltip tables with what the catalogue appends.
        struct Row { int row; int group; int kind; String name; String tooltip; };
        // Texts are looked up by number when the test runs, so rewording a label does not break
        // it, but renumbering the tables does.
        const auto label = [] (int n) { return XLabelText::XgetLabel (n); };
        const auto tip = [] (int n) { return XTooltips::XgetString (n); };
        // Samples cover the rows whose text gets a suffix. Rows 44 and 45 share one label and
        // differ in group and in the tooltip's ending. The numbered rows end in the row less 113:
        // 114 gives "1" and 137 gives "24". An empty tooltip means the row must have none.
        const Row rows[] = {
            { 0, 0, D::C_kindInteger, label (113), tip (43) },
            { 19, 29, D::C_kindActionList, label (627), tip (62) },
            { 27, 19, D::C_kindTextChoice, label (141), tip (69) },
            { 31, 31, D::C_kindFile, label (144), tip (72) },
            { 44, 25, D::C_kindPercentageBar, label (160), tip (84) + "1." },
            { 45, 26, D::C_kindPercentageBar, label (160), tip (84) + "2." },
            { 50, 25, D::C_kindPercentageBar, label (162) + "A", tip (87) + "1." },
            { 51, 26, D::C_kindPercentageBar, label (162) + "A", tip (87) + "2." },
            { 57, 26, D::C_kindPercentageBar, label (722) + "B", {} },
            { 114, 10, D::C_kindTextChoice, label (338) + "1", tip (136) },
            { 137, 10, D::C_kindTextChoice, label (338) + "24", {} },
            { 175, 28, D::C_kindNumberChoice, label (977), tip (224) },
            { 203, 41, D::C_kindLargeText, label (919), tip (214) },
            { 204, 19, D::C_kindMultilineText, label (953), {} },
            { 208, 42, D::C_kindFile, label (144), tip (72) },
            { 210, 27, D::C_kindPercentageBar, label (989), tip (230) },
        };
        for (const auto& r : rows)
        {
            EXPECT_EQ (D::C_PropertyGroup[r.row], r.group) << r.row;
            EXPECT_EQ (D::C_PropertyType[r.row], r.kind) << r.row;
            EXPECT_EQ (grid->XgetPropertyLabel (r.row)->getText(), r.name) << r.row;
            // The tooltip belongs to the label.
            EXPECT_EQ (grid->XgetPropertyLabel (r.row)->getTooltip(), r.tooltip) << r.row;
        }

        struct Group { int group; String title; };
        // Groups 25 and 26 share label 102 and are told apart only by the appended core number.
        const Group groups[] = {
            { 0, label (90) }, { 14, label (294) }, { 25, label (102) + " (Core 1)" }, { 26, label (102) + " (Core 2)" },
            { 30, label (109) }, { 37, "SuperUser" }, { 42, label (961) },
        };
        for (const auto& g : groups)
            EXPECT_EQ (D::C_GroupName[g.group], g.title) << g.group;

        // Only row 31 filters its file chooser.
        for (int row = 0; row < D::C_propertyCount; ++row)
            if (D::C_PropertyType[row] == D::C_kindFile)
                EXPECT_EQ (D::C_SystemDefinedLimits[row], row == 31) << row;
    }

    //==============================================================================
    TEST_F (XGridFixture, EveryChoiceOfTheGridsOwnListsSendsItsIDOrItsText)
    {
        // The text is what the user sees, while sent is what the object must receive; options
        // counts the choices without the marker item.
        struct Case { int row; String text; var sent; int options; };
        // ID and text need not agree. In row 97 "None" has ID 1, so "1" has ID 2, and row 187
        // sends 65 for "64"; in row 75 "32" sends 32 itself. Row 175 uses milliseconds as IDs: 30
        // mins is 30 * 60 * 1000 = 1800000, and -1 is its ID for no timeout.
        const Case cases[] = {
            { 97, "None", 1, 65 },
            { 97, "1", 2, 65 },
            { 187, "64", 65, 65 },
            { 108, "128", 129, 129 },
            { 96, "8", 9, 9 },
            { 71, "10", 10, 10 },
            { 22, "12", 12, 13 },
            { 75, "32", 32, 5 },
            { 180, "4096 Taps", 10, 10 },
            { 175, "No timeout", -1, 12 },
            { 175, "30 mins", 1800000, 12 },
            { 175, "24 hours", 86400000, 12 },
            { 179, "Default", 99, 6 },
            { 179, "Never", -1, 6 },
            { 178, "Momentary ON/OFF Button", 6, 6 },
            { 86, "Radio Button", 12, 12 },
            { 141, "UDP/IP", 2, 2 },
            { 144, "None", 1, 4 },
            { 171, "3", 4, 4 },
            // The text-choice rows send the text itself.
            { 165, XLabelText::XgetLabel (721), XLabelText::XgetLabel (721), 2 },
            { 28, XLabelText::XgetLabel (781), XLabelText::XgetLabel (781), 2 },
        };

        for (const auto& c : cases)
        {
            // A new selection per case keeps the edits empty at the start, so the count of one
            // below covers this pick alone.
            XRecordingSelection<> one (1);
            // A value of no option, so that every choice is a change.
            one[0].xrow (c.row, D::C_PropertyType[c.row] == D::C_kindNumberChoice ? var (123456789) : var ("nothing"));
            xload (one);
            auto& combo = xcombo (c.row);
            ASSERT_EQ (combo.XgetOptionTexts().size(), c.options) << c.row;
            const int option = combo.XgetOptionTexts().indexOf (c.text);
            // Without this stop a missing text would give -1, and adding 1 would pick item 0, the
            // marker.
            ASSERT_GE (option, 0) << c.row << " " << c.text;

            // The user's pick: the item of the option (item 0 is the marker).
            combo.XgetComboBox().setSelectedItemIndex (option + 1, sendNotificationSync);
            // The synchronous notification means the edit has already arrived. Exactly one is
            // allowed, so reading the row back after the edit must not send a second one.
            ASSERT_EQ (one[0].edits.size(), 1) << c.row << " " << c.text;
            EXPECT_EQ (one[0].edits[0], String (c.row) + "=" + c.sent.toString()) << c.text;
            // The grid reads the row back: the box shows the value the object now holds.
            EXPECT_EQ (combo.XgetComboBox().getText(), c.text) << c.row;
        }
    }

    // Guards a stored value against being lost by merely selecting its object: the grid may fail
    // to name it, but must neither show a stale choice nor send one.
    TEST_F (XGridFixture, AStoredTimeoutThatNoOptionHasShowsNoOptionAndIsNeverWrittenBack)
    {
        // Both selections live through the whole test because the second load has to follow a box
        // that already shows a valid choice.
        XRecordingSelection<> tenMinutes (1), twentyMinutes (1);
        tenMinutes[0].xrow (175, 600000);
        twentyMinutes[0].xrow (175, 1200000);

        xload (tenMinutes);
        EXPECT_EQ (xcombo (175).XgetComboBox().getText(), "10 mins");
        // The next selection's 1200000 is no option: nothing is shown, not the "10 mins" before.
        xload (twentyMinutes);
        // In a JUCE combo box ID 0 means that nothing is selected, so it cannot be mistaken for an
        // option.
        EXPECT_EQ (xcombo (175).XgetComboBox().getSelectedId(), 0);
        EXPECT_EQ (xcombo (175).XgetComboBox().getText(), String());
        // Confirms the premise of the test: if 1200000 ever became an option, the checks around it
        // would need another value.
        EXPECT_EQ (D::C_controlAccessTimeoutID.indexOf (1200000), -1);
        // Gives a change notification that is delivered late the time to arrive; checking the
        // edits at once could miss it.
        GuiTestSupport::pumpMessages (50);
        EXPECT_TRUE (twentyMinutes[0].edits.isEmpty()) << twentyMinutes[0].edits.joinIntoString (", ");
        EXPECT_EQ ((int) twentyMinutes[0].rows[175].value, 1200000);

        // Picking "10 mins" there (the option shown before) is a change.
        const int option = xcombo (175).XgetOptionTexts().indexOf ("10 mins");
        // The marker takes item 0, hence the offset of one. This pick repeats the text shown for
        // the earlier selection, so a box that still remembered the old choice would treat it as
        // no change and send nothing.
        xcombo (175).XgetComboBox().setSelectedItemIndex (option + 1, sendNotificationSync);
        EXPECT_EQ (twentyMinutes[0].edits, StringArray ("175=600000"));
    }

    //==============================================================================
    TEST_F (XGridFixture, RowsAppearWhenRecordedInGroupOrderAndTheLayoutFollowsTheWidth)
    {
        // Label column a / 3 of a = width - 12, within 40 and 100; boxes from the column + 25,
        // a - column - 35 wide; labels column + 20 wide. Widths up to 200 count as 200.
        struct Case { int width; int labelWidth; int boxX; int boxWidth; };
        // Traced for width 300: a = 288, the column is 96, so the label is 116 wide and the box
        // starts at 121 with 288 - 96 - 35 = 157. At 1000 the column of 329 is cut to 100. The
        // lower limit of 40 is not reached here, since the smallest width, 200, already gives 62.
        const Case cases[] = {
            { 150, 82, 87, 91 },
            { 200, 82, 87, 91 },
            { 201, 83, 88, 91 },
            { 300, 116, 121, 157 },
            { 1000, 120, 125, 853 },
        };

        XRecordingSelection<> one (1);
        one[0].xrow (1, "name");
        for (const auto& c : cases)
        {
            // The size is set before the load, so each pass lays out the same single row for a new
            // width.
            grid->XsetSize (c.width, 400);
            xload (one);
            const int width = jmax (c.width, 200);
            // The height of 48 is the row's top of 20, its 18 plus 2 below it, then 30 less 22
            // after the last group. It does not depend on the width.
            EXPECT_EQ (grid->getBounds(), Rectangle<int> (0, 0, width, 48)) << c.width;
            EXPECT_EQ (grid->XgetPropertyLabel (1)->getBounds(), Rectangle<int> (5, 20, c.labelWidth, 18)) << c.width;
            EXPECT_EQ (xboxBounds (1), Rectangle<int> (c.boxX, 20, c.boxWidth, 18)) << c.width;
            EXPECT_EQ (grid->XgetRowTop (1), 20);
            // One row of 18 and the 2 below it; the title's space is not part of the group height.
            EXPECT_EQ (grid->XgetGroupHeight (0), 20);
        }

        // Shown groups in group order, rows in row order inside: 0 and 1 (group 0), 20 (group 1),
        // 3 (group 2), though recorded the other way round.
        grid->XsetSize (400, 600);
        // Recorded in reverse, so the expected tops can only come from the grid's own ordering and
        // not from the order of recording.
        XRecordingSelection<> three (1);
        three[0].xrow (3, 10);
        three[0].xrow (20, "maker");
        three[0].xrow (1, "name");
        three[0].xrow (0, 7);
        xload (three);
        struct Top { int row; int top; };
        // Rows inside a group are 20 apart (20, 40); going to the next group adds another 30, so
        // 40 + 20 + 30 = 90 and 90 + 50 = 140. A row that is not shown reports -1.
        for (const auto& t : { Top { 0, 20 }, Top { 1, 40 }, Top { 20, 90 }, Top { 3, 140 }, Top { 2, -1 }, Top { 4, -1 } })
            EXPECT_EQ (grid->XgetRowTop (t.row), t.top) << t.row;
        EXPECT_TRUE (grid->XisGroupShown (0) && grid->XisGroupShown (1) && grid->XisGroupShown (2));
        EXPECT_FALSE (grid->XisGroupShown (3));
        // A hidden row must lose both its box and its label, which are separate components.
        EXPECT_FALSE (grid->XgetPropertyBox (2)->XgetPropertyUI()->isVisible());
        EXPECT_FALSE (grid->XgetPropertyLabel (2)->isVisible());
        EXPECT_TRUE (grid->XgetPropertyBox (3)->XgetPropertyUI()->isVisible());
        EXPECT_EQ (grid->getHeight(), 140 + 20 + 30 - 22);

        // Taller than the panel: 12 pixels narrower for the scroll bar, rows where they were.
        grid->XsetSize (400, 100);
        // The content needs 168 pixels and the panel offers 100, so the width drops from 400 to
        // 388. The box still starts at 125 because the label column is at its limit of 100 for
        // either width.
        EXPECT_EQ (grid->getBounds(), Rectangle<int> (0, 0, 388, 168));
        EXPECT_EQ (xboxBounds (3).getX(), 125);

        // An empty selection, or objects that record nothing: no rows, no height.
        XRecordingSelection<> silent (2);
        // The objects exist but declare no rows; the null list further down is a different input
        // that must end in the same empty state.
        xload (silent);
        EXPECT_EQ (grid->getHeight(), 0);
        // Looks at the components as well as at the row state, since boxes left visible from the
        // previous load would otherwise go unnoticed.
        for (int row = 0; row < D::C_propertyCount; ++row)
            ASSERT_FALSE (grid->XisRowShown (row) || grid->XgetPropertyBox (row)->XgetPropertyUI()->isVisible()) << row;
        // The cast chooses the overload, because a bare nullptr would fit the lists of components,
        // links and points alike.
        grid->XloadPropertyPanel (nullptr, (Array<XGUISizableComponent*>*) nullptr, true, true);
        EXPECT_EQ (grid->getHeight(), 0);
    }

    TEST_F (XGridFixture, EachKindHasItsHeightAndTheActionListGrowsWithItsItems)
    {
        // The height is that of the box alone, without the 2 pixels below the row.
        struct Case { int row; var value; int height; };
        Array<var> threeItems { "a", "b", "c" };
        Array<var> oneItem { "only" };
        Array<var> forty;
        for (int i = 0; i < 40; ++i)
            forty.add (i);
        // For the action list, row 19, the height is 35 for each item plus 18: three items give
        // 123, one gives 53 and none gives 18. A plain value counts as one item, so it also gives
        // 53.
        const Case cases[] = {
            { 1, "text", 18 },
            { 33, "two\nlines", 36 },
            { 203, "many", 500 },
            { 7, "red", 20 },
            { 31, "/a/b.png", 36 },
            { 60, 1, 18 },
            { 44, 50.0, 18 },
            { 19, threeItems, 123 },
            { 19, Array<var>(), 18 },
            { 19, oneItem, 53 },
            { 19, "one value, no list", 53 },
            // The list shows at most 32 items, and the row is as high as what it shows.
            { 19, forty, 35 * 32 + 18 },
        };
        // Tall enough for the highest case: 35 * 32 + 18 = 1138 makes the grid 1168 high. With no
        // scroll bar the width stays at 400, which the check of the list's bounds relies on.
        grid->XsetSize (400, 2000);
        for (const auto& c : cases)
        {
            XRecordingSelection<> one (1);
            one[0].xrow (c.row, c.value);
            xload (one);
            EXPECT_EQ (grid->XgetRowHeight (c.row), c.height) << c.row;
            EXPECT_EQ (xboxBounds (c.row).getHeight(), c.height) << c.row;
            // For row 203 this is 20 + 500 + 2 + 30 - 22 = 530.
            EXPECT_EQ (grid->getHeight(), 20 + c.height + 2 + 30 - 22) << c.row;
            if (c.row == 19)   // the list spans the grid, less its margins
                EXPECT_EQ (xboxBounds (c.row), Rectangle<int> (10, 20, 400 - 12 - 20, c.height));
        }
    }

    // Three conditions can disable a row: a read-only mark from one object, several objects on a
    // single-object row, and, for the action list's delete buttons, a list with one item.
    TEST_F (XGridFixture, ARowIsEditableWhenNoObjectHoldsItReadOnlyAndSeveralMayShareIt)
    {
        XRecordingSelection<> one (1), two (2);
        // Reads the state where the user meets it. For the action list that is the delete button
        // of item 0, so this answer depends on the number of items as well as on the row.
        auto enabled = [&] (int row)
        {
            auto* box = grid->XgetPropertyBox (row);
            // The file box and the action list are containers: their buttons carry the state.
            if (auto* file = dynamic_cast<XFileSelectionBox*> (box))
                return file->XgetBrowseButton().isEnabled();
            if (auto* list = dynamic_cast<XBaseActionList*> (box))
                return list->XgetDeleteButton (0).isEnabled();
            return box->XgetPropertyUI()->isEnabled();
        };

        // The fifteen single-object rows: enabled for one object, disabled for two; a shared row
        // that allows several stays enabled, and a read-only one is disabled either way.
        const int singles[] = { 19, 138, 146, 156, 157, 158, 159, 165, 166, 167, 181, 182, 199, 202, 203 };
        for (int row : singles)
        {
            // The list gets two items because the delete button of a lone item is disabled anyway,
            // which would look like a disabled row.
            const var value = D::C_PropertyType[row] == D::C_kindActionList ? var (Array<var> { "x", "y" }) : var ("v");
            one[0].xrow (row, value);
            two[0].xrow (row, value);
            two[1].xrow (row, value);
        }
        one[0].xrow (1, "a");
        // The third argument marks the row as read-only for this object.
        one[0].xrow (35, "ro", true);
        two[0].xrow (1, "a");
        two[1].xrow (1, "b");
        two[0].xrow (35, "ro");
        // Only the second object marks row 35 as read-only; one such object must be enough to
        // disable the row for both.
        two[1].xrow (35, "ro", true);

        xload (one);
        for (int row : singles)
            EXPECT_TRUE (enabled (row)) << row << " for one object";
        EXPECT_TRUE (enabled (1));
        EXPECT_FALSE (enabled (35));

        xload (two);
        for (int row : singles)
            EXPECT_FALSE (enabled (row)) << row << " for two objects";
        EXPECT_TRUE (enabled (1));
        EXPECT_FALSE (enabled (35));
        // Differing values show the marker instead of either.
        auto* name = dynamic_cast<XStringInputTextBox*> (grid->XgetPropertyBox (1));
        // The cast gives null if the row has another kind of box, so the test stops before using
        // it.
        ASSERT_NE (name, nullptr);
        EXPECT_TRUE (name->XisDiffering());
        EXPECT_EQ (name->XgetEditor().getText(), XPropertyInputBox::C_multipleDataMarker);

        // The only item of an editable action list cannot be deleted; with two it can.
        auto* list = dynamic_cast<XBaseActionList*> (grid->XgetPropertyBox (19));
        ASSERT_NE (list, nullptr);
        XRecordingSelection<> single (1);
        single[0].xrow (19, Array<var> { "only" });
        xload (single);
        EXPECT_FALSE (list->XgetDeleteButton (0).isEnabled());
        // Recording the same row again replaces its value; the grid shows it only after the next
        // load.
        single[0].xrow (19, Array<var> { "first", "second" });
        xload (single);
        EXPECT_TRUE (list->XgetDeleteButton (0).isEnabled());
        EXPECT_TRUE (list->XgetDeleteButton (1).isEnabled());
        // Its delete button sends the index of its item.
        list->XgetDeleteButton (1).triggerClick();
        // JUCE's triggerClick posts a message instead of clicking at once, so the edit arrives
        // only while messages are pumped.
        GuiTestSupport::pumpUntil ([&] { return ! single[0].edits.isEmpty(); });
        // Item indices start at zero, so the second button sends 1.
        EXPECT_EQ (single[0].edits, StringArray ("19=1"));
    }

    // The option lists are intersected by the load, and a later load must replace the result
    // instead of narrowing it further.
    TEST_F (XGridFixture, ChoicesFromTheObjectsAreTheOnesAllOfThemOffer)
    {
        XRecordingSelection<> two (2);
        // Both objects hold ID 3, which each of them names "2". Of { 1, 2, 4 } and { 2, 4, 8 }
        // only "2" and "4" are common, so the held value stays selectable.
        auto& a = two[0].xrow (10, 3);
        a.hasOptions = true;
        a.optionTexts = { "1", "2", "4" };
        a.optionIDs = { 2, 3, 5 };
        auto& b = two[1].xrow (10, 3);
        b.hasOptions = true;
        b.optionTexts = { "2", "4", "8" };
        b.optionIDs = { 3, 5, 9 };

        xload (two);
        EXPECT_EQ (xcombo (10).XgetOptionTexts(), StringArray ({ "2", "4" }));
        EXPECT_EQ (xcombo (10).XgetComboBox().getText(), "2");

        XRecordingSelection<> one (1);
        auto& c = one[0].xrow (10, 9);
        c.hasOptions = true;
        c.optionTexts = { "8" };
        c.optionIDs = { 9 };
        // "8" was dropped from the previous list, so finding it here shows that the options are
        // built again from this object alone.
        xload (one);
        EXPECT_EQ (xcombo (10).XgetOptionTexts(), StringArray ("8"));
        EXPECT_EQ (xcombo (10).XgetComboBox().getText(), "8");
    }

    TEST_F (XGridFixture, ALoadMakesNoComponentAndTheObjectsHearTheFlags)
    {
        // Taken before the load, so a component that the load creates or removes shows up as a
        // difference.
        const int children = grid->getNumChildComponents();
        // Each row needs at least a box and a label of its own.
        EXPECT_GE (children, 2 * D::C_propertyCount);
        // Every row is recorded by just one of the three objects (row 4 by object 1, for example),
        // yet all rows must be shown: one object is enough to bring a row up.
        XRecordingSelection<> many (3);
        for (int row = 0; row < D::C_propertyCount; ++row)
            many[row % 3].xrow (row, row);
        // The two flags differ on purpose, so passing them on in the wrong order would be noticed.
        grid->XloadPropertyPanel (nullptr, &many.views, false, true);
        EXPECT_EQ (grid->getNumChildComponents(), children);
        EXPECT_EQ (many[1].loads, 1);
        EXPECT_FALSE (many[1].editing);
        EXPECT_TRUE (many[1].dragAndDrop);
        for (int row = 0; row < D::C_propertyCount; ++row)
            EXPECT_TRUE (grid->XisRowShown (row)) << row;
    }

    //==============================================================================
    TEST_F (XGridFixture, TheGroupBoxesAreDrawnAtTheirPixels)
    {
        // One group with one row: the box from y 3, 44 high; a second group with two rows
        // starts 6 pixels below it.
        XRecordingSelection<> one (1);
        one[0].xrow (1, "name");
        one[0].xrow (3, 10);
        one[0].xrow (4, 20);
        // This is also the window's size, so the grid's right edge and the window's coincide.
        grid->XsetSize (C_windowWidth, C_windowHeight);
        xload (one);
        // The sum is 118, far below the panel's 700, so no scroll bar narrows the grid. The sample
        // points below hold only for these bounds, hence the stop on failure.
        ASSERT_EQ (grid->getBounds(), Rectangle<int> (0, 0, C_windowWidth, 20 + 20 + 30 + 40 + 30 - 22));
        const auto file = GuiTestSupport::screenshot ("property-grid-two-groups");
        // All later samples come from this one picture, so the grid must not be loaded or resized
        // before they are taken.
        const auto screen = GuiTestSupport::loadScreenshot (file);
        ASSERT_TRUE (screen.isValid()) << file.getFullPathName();

        const auto at = [&] (int x, int y)
        {
            // The picture covers the screen, so grid coordinates are converted to screen
            // coordinates before the lookup.
            const auto global = grid->localPointToGlobal (Point<int> (x, y));
            return Colour (GuiTestSupport::pixelAt (screen, global.x, global.y));
        };
        const Colour box = XGUIConstant::C_propertyPanelGroupBoxColour;
        const Colour background = XGUIConstant::C_propertyPanelBackgroundColour;
        const int middle = C_windowWidth - 40;   // right of the boxes' text and inputs

        struct Pixel { const char* where; int x, y; Colour colour; };
        // A box is 24 higher than its rows: 20 + 24 = 44 runs from 3 to 47, and after the gap of 6
        // the second runs from 53 to 53 + 40 + 24 = 117. The rows fill y 20 to 37, 70 to 87 and 90
        // to 107, and the sampled heights stay off them; 89 lies between the last two.
        const Pixel pixels[] = {
            { "top edge of the first box", middle, 3, box },
            { "inside the first box, under the title", middle, 18, background },
            { "bottom edge of the first box", middle, 3 + 44, box },
            { "gap between the boxes", middle, 50, background },
            { "top edge of the second box", middle, 3 + 44 + 6, box },
            { "left edge of the second box, between its rows", 5, 89, box },
            { "right edge of the second box", C_windowWidth - 5, 89, box },
            { "bottom edge of the second box", middle, 53 + 40 + 24, box },
            { "the window under the grid, which ends with the last box", middle, 53 + 40 + 24 + 2, Colours::white },
        };
        for (const auto& p : pixels)
        {
            const auto c = at (p.x, p.y);
            // The message carries the colour that was found, in hexadecimal with alpha, so a
            // failed sample can be judged without opening the picture.
            EXPECT_EQ (c, p.colour) << p.where << ": " << c.toDisplayString (true);
        }

        // The values stand dark on the boxes' light grey, as the program's look draws them.
        for (int row : { 1, 3, 4 })
        {
            const auto area = xboxBounds (row);
            // Starts at the brightest value, so an area without any dark text keeps a high result
            // and fails the limit of 80.
            int darkest = 255;
            for (int x = area.getX(); x < area.getRight(); ++x)
                for (int y = area.getY(); y < area.getBottom(); ++y)
                    darkest = jmin (darkest, (int) (at (x, y).getPerceivedBrightness() * 255.0f));
            EXPECT_LT (darkest, 80) << "row " << row << " value text";
        }

        // The title of the first group is drawn in the group text colour left in the box.
        bool titleInk = false;
        // One pixel that differs from the background is enough, and the loops end there. The range
        // starts at x 10 and y 6 to stay inside the box's own lines at 5 and 3.
        for (int x = 10; x < 60 && ! titleInk; ++x)
            for (int y = 6; y < 21 && ! titleInk; ++y)
                titleInk = at (x, y) != background;
        EXPECT_TRUE (titleInk);

        // Nothing selected: nothing drawn, no height.
        XRecordingSelection<> none (0);
        // The list itself exists but has no entries, unlike the null list in the layout test.
        xload (none);
        EXPECT_EQ (grid->getHeight(), 0);
    }
}
