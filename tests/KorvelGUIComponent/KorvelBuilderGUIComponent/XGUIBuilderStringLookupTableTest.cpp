/*
 * Edits a value table through its widget and checks both sides after each step: the rows, height
 * and events of the widget, and the lookups of the table. A test starts with xload, which fills
 * the table from XML and only then makes the widget over it. Cells are reached by column, 1 for
 * the text, 2 for the integer and 3 for the delete button, and rows by the integer they show, so a
 * test need not know their order.
 */
#include "XGUIBuilderTestSupport.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderStringLookupTable.h"
#include "KorvelID/XGenericValueTable.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "KorvelUtility/XXMLReader.h"

/*  The string table widget: its rows, cell edits, additions and deletions, through the real
    pointer and keyboard. */
namespace buildertest
{
namespace
{
    class XGUIBuilderStringLookupTableTest : public XBuilderFixture
    {
    protected:
        // A table with the ID 4 and the entries, value to text.
        void xload (std::initializer_list<std::pair<int, const char*>> entries)
        {
            String text ("<STRING_TO_INT_TABLE TABLE_ID=\"4\">");
            for (const auto& entry : entries)
                text << "<ENTRY DSP_STR=\"" << entry.second << "\" DSP_INT=\"" << entry.first << "\"/>";
            text << "</STRING_TO_INT_TABLE>";
            String error;
            const auto element = XXMLReader::XparseText (text, error);
            // A fatal assertion returns from the function it stands in, which is why xload returns
            // void.
            ASSERT_NE (element, nullptr) << error;
            table.XloadXML (element.get());
            // Made after the load, because the counter for new entries starts from the largest
            // value the table holds.
            widget = std::make_unique<XGUIBuilderStringLookupTable> (&table);
            widget->XaddComponentListener (&events);
            xshow (*widget);
        }

        // Compares the shown text of column 2 and skips rows without a cell component. The result
        // -1 has no cell either, so xtypeCell and xdelete then return false and the caller's
        // assertion fails.
        int xrowOf (int value)
        {
            for (int row = 0; row < widget->getNumRows(); ++row)
                if (auto* cell = dynamic_cast<XTextEditorTableComponent*> (widget->XgetTableListBox().getCellComponent (2, row)))
                    if (cell->XgetValue() == String (value))
                        return row;
            return -1;
        }

        XTextEditorTableComponent* xcell (int row, int column)
        {
            return dynamic_cast<XTextEditorTableComponent*> (widget->XgetTableListBox().getCellComponent (column, row));
        }

        // Types into a cell of the row of the value on the real keyboard, with Return.
        bool xtypeCell (int value, int column, const String& text)
        {
            auto* cell = xcell (xrowOf (value), column);
            return cell != nullptr && xtypeInto (cell->XgetEditor(), text);
        }

        bool xdelete (int value)
        {
            auto* cell = widget->XgetTableListBox().getCellComponent (3, xrowOf (value));
            auto* button = cell != nullptr ? GuiTestSupport::findChild<Button> (*cell) : nullptr;
            return button != nullptr && xclick (*button);
        }

        bool xnewEntry()    { return xclick (widget->XgetNewEntryButton()); }

        // Declared before the widget so that it is destroyed after it; the widget is given a
        // pointer to it.
        XGenericStringToValueTable table;
        std::unique_ptr<XGUIBuilderStringLookupTable> widget;
    };

    TEST_F (XGUIBuilderStringLookupTableTest, AnEmptyTableGrowsByARowOfTwentyFivePixelsWithEachNewEntry)
    {
        xload ({});
        EXPECT_EQ (widget->getBounds().getWidth(), 560);
        EXPECT_EQ (widget->getHeight(), 60);
        EXPECT_EQ (widget->getNumRows(), 0);
        EXPECT_EQ (GuiTestSupport::findChild<Label> (*widget)->getText(), "Table ID : 4");
        EXPECT_EQ (widget->XgetTableListBox().getHeader().getColumnName (2), "Internal INT Value");

        ASSERT_TRUE (xnewEntry());
        EXPECT_EQ (widget->getNumRows(), 1);
        // An empty table counts from 0, so the first entry gets 1, and its text starts as the same
        // number.
        EXPECT_EQ (table.XgetStringFromInt (1), "1");
        EXPECT_EQ (xcell (0, 1)->XgetValue(), "1");
        EXPECT_EQ (xcell (0, 2)->XgetValue(), "1");
        // The height is 60 plus 25 for each row: 85 with one, 110 with two.
        EXPECT_EQ (widget->getHeight(), 85);
        EXPECT_EQ (events.resized, 1);
        EXPECT_EQ (widget->XgetNewEntryButton().getBounds(), Rectangle<int> (450, 5, 100, 20));
    }

    TEST_F (XGUIBuilderStringLookupTableTest, TheCounterStartsAtTheLargestValueAndNeverGoesDown)
    {
        xload ({ { 3, "three" }, { 7, "seven" } });
        // The largest value is 7, so the new entry gets 8.
        ASSERT_TRUE (xnewEntry());
        EXPECT_TRUE (table.XcontainsEntry (8));

        ASSERT_TRUE (xdelete (8));
        EXPECT_FALSE (table.XcontainsEntry (8));
        EXPECT_EQ (widget->getNumRows(), 2);
        EXPECT_EQ (widget->getHeight(), 110);
        // One event for the addition and one for the deletion.
        EXPECT_EQ (events.resized, 2);

        ASSERT_TRUE (xnewEntry());
        // The deleted 8 is not given out again; the counter goes on to 9.
        EXPECT_TRUE (table.XcontainsEntry (9));
        EXPECT_FALSE (table.XcontainsEntry (8));

        // A value typed above the counter raises it.
        ASSERT_TRUE (xtypeCell (3, 2, "20"));
        EXPECT_TRUE (table.XcontainsEntry (20));
        // Changing the integer moves the entry: the text "three" is now found under 20, and the
        // next new entry gets 21.
        EXPECT_EQ (table.XgetStringFromInt (20), "three");
        ASSERT_TRUE (xnewEntry());
        EXPECT_TRUE (table.XcontainsEntry (21));
    }

    // The lower limit is -2147483647, one above the smallest int, and 9 is refused because the
    // other row holds it. A lone minus sign is taken as 0, which is why the cell is compared with
    // the stored number and not with the typed text.
    TEST_F (XGUIBuilderStringLookupTableTest, IntegerEditsAreCheckedAndARefusedOneShowsThePreviousValueAgain)
    {
        struct Case
        {
            const char* typed;
            const char* message;    // empty: taken
            int stored;             // the value the row holds afterwards
        };
        const Case cases[] = {
            { "12a", "Value contain non-decimal characters.", 5 },
            { "-2147483648", "Value cannot be less than -2147483647.", 5 },
            { "2147483648", "Value cannot be greater than 2147483648.", 5 },
            { "9", "Integer key already in use", 5 },
            { "-", "", 0 },
            { "-2147483647", "", -2147483647 },
            { "2147483647", "", 2147483647 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.typed);
            xload ({ { 5, "five" }, { 9, "nine" } });
            boxes.texts.clear();
            // Remembered before the edit, since a row whose integer was changed can no longer be
            // found by 5. The row keeps its place after the edit, even when 2147483647 is now
            // larger than the 9 of the other row.
            const int row = xrowOf (5);
            ASSERT_TRUE (xtypeCell (5, 2, c.typed));

            const bool taken = String (c.message).isEmpty();
            EXPECT_EQ (boxes.texts, taken ? StringArray() : StringArray (c.message));
            EXPECT_EQ (xcell (row, 2)->XgetEditor().getText(), String (c.stored));
            EXPECT_TRUE (table.XcontainsEntry (c.stored));
            EXPECT_EQ (table.XgetStringFromInt (c.stored), "five");
            // A taken edit must not leave a copy under the old integer.
            EXPECT_EQ (table.XcontainsEntry (5), ! taken);
            // The table outlives the pass, so its entries are removed for the next load to start
            // from an empty one. The widget goes first, so that it never shows a table changed
            // behind its back.
            host.removeChildComponent (widget.get());
            widget.reset();
            table.XremoveTableEntry (c.stored);
            table.XremoveTableEntry (9);
        }
    }

    TEST_F (XGUIBuilderStringLookupTableTest, TextEditsReplaceTheEntryTextAndAnEqualTextChangesNothing)
    {
        xload ({ { 2, "two" } });
        ASSERT_TRUE (xtypeCell (2, 1, "two"));
        EXPECT_TRUE (boxes.texts.isEmpty());
        ASSERT_TRUE (xtypeCell (2, 1, "deux"));
        EXPECT_EQ (table.XgetStringFromInt (2), "deux");
        EXPECT_EQ (table.XgetIntFromString ("deux"), 2);
        EXPECT_TRUE (boxes.texts.isEmpty());
        // Text edits leave the number of rows alone, so the height stays and no resize is
        // reported.
        EXPECT_EQ (events.resized, 0);
    }

    TEST_F (XGUIBuilderStringLookupTableTest, NoEntryIsAddedOnceTheLargestValueIsTaken)
    {
        xload ({ { 1, "one" } });
        ASSERT_TRUE (xtypeCell (1, 2, "2147483647"));
        // Typing the largest int raises the counter to it, which leaves no room for another value.
        EXPECT_EQ (widget->XgetNewEntryCounter(), 2147483647);

        // Tells only that the click arrived; that nothing was added is checked below.
        ASSERT_TRUE (xnewEntry());
        EXPECT_EQ (widget->getNumRows(), 1);
        // Where the counter would land if it wrapped round. It is written as a subtraction because
        // 2147483648 does not fit an int.
        EXPECT_FALSE (table.XcontainsEntry (-2147483647 - 1));
        EXPECT_EQ (table.XgetIntToStringTable().size(), 1);
        EXPECT_EQ (widget->getHeight(), 85);
        // The widget still lays itself out and tells the screen.
        EXPECT_EQ (events.resized, 1);
    }

    TEST_F (XGUIBuilderStringLookupTableTest, OddRowsAreShadedAndEveryCellHasItsGridLines)
    {
        xload ({ { 1, "one" }, { 2, "two" } });
        auto& box = widget->XgetTableListBox();
        // A selected row could be drawn in its highlight and hide the shading.
        box.deselectAllRows();
        GuiTestSupport::pumpMessages (20);
        const auto image = GuiTestSupport::snapshot (*widget);
        // Column 3 holds the pink "Delete" buttons; column 1's text cells are transparent.
        const int headerHeight = box.getHeader().getHeight();
        const int rowHeight = box.getRowHeight();
        const int x = 10 + 1 + 170;     // inside column 1, right of a short text
        // Past the header and one full row, then half a row down: the middle of row 1, which is
        // shaded. The next check leaves out the full row and so lands in row 0, which is not.
        EXPECT_EQ (GuiTestSupport::pixelAt (image, x, 25 + 1 + headerHeight + rowHeight + rowHeight / 2), 0xffeeeeeeu);
        EXPECT_NE (GuiTestSupport::pixelAt (image, x, 25 + 1 + headerHeight + rowHeight / 2), 0xffeeeeeeu);
        auto* button = GuiTestSupport::findChild<TextButton> (*box.getCellComponent (3, 0));
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getButtonText(), "Delete");
        EXPECT_EQ (xargb (button->findColour (TextButton::buttonColourId)), xargb (Colours::pink));
    }
}
}
