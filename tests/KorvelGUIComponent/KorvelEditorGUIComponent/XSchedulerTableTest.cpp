#include "XSiteListTestSupport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerTable.h"
#include "KorvelID/XLogCapture.h"

/*  The schedule table as the user meets it in a window: its layout and columns, what each cell
    shows, the combo edits with the dates they make, renames typed by the keyboard, deletes asked
    for in a box and clicked by the pointer, the two orders and the painted rows. */
namespace XSchedulerTableTest
{
    using XSiteListTest::XSiteListFixture;

    constexpr int C_noValue = XComboBoxTableComponent::C_noValueItemID;

    class XSchedulerTableTest : public XSiteListFixture
    {
    protected:
        XSchedulerTable& xtable()
        {
            auto& table = xshowTable<XSchedulerTable>();
            table.XactivateScreen (&xproject(), &xschedules());
            table.XaddResizedListener (&resized);
            GuiTestSupport::pumpMessages (30);
            return table;
        }

        // The item IDs the combo cells of a row hold (columns 5 to 15), and whether the end
        // cells are on.
        static std::vector<int> xcombos (XSchedulerTable& table, int row)
        {
            std::vector<int> values;
            for (int column = 5; column <= 15; ++column)
            {
                auto* cell = xcell<XComboBoxTableComponent> (table.XgetTableListBox(), row, column);
                values.push_back (cell != nullptr ? cell->XgetValueID() : -1);
            }
            return values;
        }

        static XComboBoxTableComponent& xcombo (XSchedulerTable& table, int row, int column)
        {
            auto* cell = xcell<XComboBoxTableComponent> (table.XgetTableListBox(), row, column);
            if (cell == nullptr)
                throw std::runtime_error ("no combo cell");
            return *cell;
        }

        XSiteListTest::XRecordingResizeListener resized;
    };

    // Unbound or empty: the help, the two buttons and the header; 1050 × 110 with the table
    // 1050 × 30; a refresh tells the listeners, and so does the sort button already in force.
    TEST_F (XSchedulerTableTest, AnEmptyListShowsItsFrameAndTellsItsSize)
    {
        auto& table = xtable();
        EXPECT_EQ (table.getBounds(), Rectangle<int> (0, 0, 1050, 110));
        EXPECT_EQ (table.XgetTableListBox().getBounds(), Rectangle<int> (0, 80, 1050, 30));
        EXPECT_EQ (table.XgetNumberOfRows(), 0);
        EXPECT_EQ (table.XgetSortByNameButton().getBounds(), Rectangle<int> (0, 60, 100, 20));
        EXPECT_EQ (table.XgetSortByDateButton().getBounds(), Rectangle<int> (100, 60, 100, 20));
        EXPECT_EQ (table.XgetSortByNameButton().getButtonText(), "Sort by Name");
        EXPECT_EQ (table.XgetSortByDateButton().getButtonText(), "Sort by Date");
        EXPECT_EQ (table.XgetSortByNameButton().findColour (TextButton::buttonColourId), Colours::grey);
        EXPECT_EQ (table.XgetSortByDateButton().findColour (TextButton::buttonColourId), Colours::lightgrey);
        auto* help = GuiTestSupport::findChild<Label> (table);
        ASSERT_NE (help, nullptr);
        EXPECT_EQ (help->getText(), XLiteral::XgetString (276));
        EXPECT_EQ (help->getBounds(), Rectangle<int> (0, 0, 1050, 60));
        EXPECT_TRUE (resized.sizes.isEmpty());

        table.XupdateScreen();
        ASSERT_TRUE (xclick (table.XgetSortByNameButton().localPointToGlobal (Point<int> (50, 10))));
        EXPECT_EQ (resized.sizes, (Array<Point<int>> { Point<int> (1050, 110), Point<int> (1050, 110) }));
        EXPECT_TRUE (table.XisSortedByName());

        // The columns: titles, widths, limits; none sortable.
        struct Column { int id; String title; int width, minimum, maximum; };
        const Column columns[] {
            { 1, "Items", 40, 20, -1 }, { 2, "Schedule Name", 100, 50, -1 }, { 3, "Preset ID", 40, 20, -1 },
            { 4, "Preset Name", 100, 40, -1 }, { 5, "Year", 60, 40, -1 }, { 6, "Month", 60, 40, -1 }, { 7, "Day", 60, 40, -1 },
            { 8, "Hr", 60, 40, -1 }, { 9, "Min", 60, 40, -1 }, { 10, "Recurring Type", 100, 40, -1 }, { 11, "End Year", 60, 40, -1 },
            { 12, "End Month", 60, 40, -1 }, { 13, "End Day", 60, 40, -1 }, { 14, "End Hr", 60, 40, -1 }, { 15, "End Min", 60, 40, -1 },
            { 16, "Delete", 40, 40, 40 },
        };
        auto& header = table.XgetTableListBox().getHeader();
        ASSERT_EQ (header.getNumColumns (true), 16);
        for (int i = 0; i < 16; ++i)
        {
            SCOPED_TRACE (columns[i].title);
            EXPECT_EQ (header.getColumnIdOfIndex (i, true), columns[i].id);
            EXPECT_EQ (header.getColumnName (columns[i].id), columns[i].title);
            EXPECT_EQ (header.getColumnWidth (columns[i].id), columns[i].width);
        }
        EXPECT_EQ (header.getSortColumnId(), 0);
    }

    // What the cells of each row show: a one-time schedule has "N/A" in its disabled end cells,
    // a recurring one its end; a year outside the list shows nothing; the preset columns show the
    // ID + 1 and the project's preset name, "Last Power Off Value" for 200, "Invalid Preset"
    // for a preset the project lacks.
    TEST_F (XSchedulerTableTest, EachRowShowsItsSchedule)
    {
        auto* presets = xproject().XgetProjectPresetContainer();
        ASSERT_TRUE (presets->XaddProjectPresetData (3, "Morning", false));
        // Preset 9 is deleted from the project after its schedule was made.
        ASSERT_TRUE (presets->XaddProjectPresetData (9, "Night", false));
        xaddSchedule ("A_once", 200, xlocal (2025, 6, 10, 8, 30));
        xaddSchedule ("B_daily", 3, xlocal (2030, 1, 5, 23, 59), KorvelScheduleDaily, xlocal (2030, 2, 1, 0, 0));
        xaddSchedule ("C_far", 9, xlocal (2070, 12, 31, 0, 0), KorvelScheduleYearly, xlocal (2071, 1, 1, 0, 0));
        ASSERT_TRUE (presets->XremoveProjectPresetData (9));
        XLogCapture log;
        auto& table = xtable();
        ASSERT_EQ (table.XgetNumberOfRows(), 3);
        EXPECT_EQ (table.getBounds(), Rectangle<int> (0, 0, 1050, 176));
        EXPECT_EQ (table.XgetTableListBox().getBounds(), Rectangle<int> (0, 80, 1050, 96));

        struct Row { const char* name; std::vector<int> combos; bool endOn; const char* presetID; String presetName; };
        const Row rows[] {
            { "A_once", { 2025, 6, 10, 9, 31, 1, C_noValue, C_noValue, C_noValue, C_noValue, C_noValue }, false, "201",
              XLabelText::XgetLabel (696) },
            { "B_daily", { 2030, 1, 5, 24, 60, 2, 2030, 2, 1, 1, 1 }, true, "4", "Morning" },
            { "C_far", { 2070, 12, 31, 1, 1, 5, 2071, 1, 1, 1, 1 }, true, "10", XLabelText::XgetLabel (652) },
        };
        for (int r = 0; r < 3; ++r)
        {
            SCOPED_TRACE (rows[r].name);
            EXPECT_EQ (xcombos (table, r), rows[r].combos);
            EXPECT_EQ (xcombo (table, r, 13).isEnabled(), rows[r].endOn);
            EXPECT_TRUE (xcombo (table, r, 5).isEnabled());
            auto* name = xcell<XTextEditorTableComponent> (table.XgetTableListBox(), r, 2);
            ASSERT_NE (name, nullptr);
            EXPECT_EQ (name->XgetEditor().getText(), rows[r].name);
            EXPECT_NE (xcell<XButtonTableComponent> (table.XgetTableListBox(), r, 16), nullptr);
            EXPECT_EQ (table.XgetCellText (r, 1), String (r + 1));
            EXPECT_EQ (table.XgetCellText (r, 3), rows[r].presetID);
            EXPECT_EQ (table.XgetCellText (r, 4), rows[r].presetName);
        }
        // The texts the combos show: the year outside the list shows none, "N/A" where no end.
        EXPECT_EQ (xcombo (table, 0, 5).XgetComboBox().getText(), "2025");
        EXPECT_EQ (xcombo (table, 0, 6).XgetComboBox().getText(), "Jun");
        EXPECT_EQ (xcombo (table, 0, 8).XgetComboBox().getText(), "08");
        EXPECT_EQ (xcombo (table, 0, 11).XgetComboBox().getText(), "N/A");
        EXPECT_EQ (xcombo (table, 0, 10).XgetComboBox().getText(), "One Time");
        EXPECT_EQ (xcombo (table, 2, 5).XgetComboBox().getText(), "");
        EXPECT_EQ (xcombo (table, 2, 10).XgetComboBox().getText(), "Yearly");
        EXPECT_TRUE (log.XgetText().contains ("XProjectPresetContainer::XgetPresetName: Cannot locate preset:9")) << log.XgetText();
        EXPECT_EQ (table.XgetCellText (3, 1), "");
        // In the user's words.
        EXPECT_EQ (table.XgetCellText (0, 4), "Last Power Off Value");
        EXPECT_EQ (table.XgetCellText (2, 4), "Invalid Preset");
    }

    // Combo edits on a schedule of 15 April 2025, 10:20:45.123, one time: what is stored and what
    // the row shows after each (seconds and milliseconds 0 after every edit; a day the month
    // lacks moves into the next month, shown so in the very cell the user picked).
    TEST_F (XSchedulerTableTest, ComboEditsSetOnePartAndTheRowShowsTheResult)
    {
        struct Case
        {
            const char* what;
            int column, itemID;
            int64 start, end;
            KorvelScheduleRecurringType type;
            std::vector<int> shown;
        };
        const int64 start = xlocal (2025, 4, 15, 10, 20) + 45123;
        const int64 june = xlocal (2025, 6, 10, 8, 30);
        const Case cases[] {
            { "day 31 in April", 7, 31, xlocal (2025, 5, 1, 10, 20), start, KorvelScheduleOneTime,
              { 2025, 5, 1, 11, 21, 1, C_noValue, C_noValue, C_noValue, C_noValue, C_noValue } },
            { "the no-value item", 6, C_noValue, xlocal (2025, 5, 1, 10, 20), start, KorvelScheduleOneTime,
              { 2025, 5, 1, 11, 21, 1, C_noValue, C_noValue, C_noValue, C_noValue, C_noValue } },
            { "year 2031", 5, 2031, xlocal (2031, 5, 1, 10, 20), start, KorvelScheduleOneTime,
              { 2031, 5, 1, 11, 21, 1, C_noValue, C_noValue, C_noValue, C_noValue, C_noValue } },
            { "10 June 2025 08:30 by year, month, day, hour, minute", 0, 0, june, start, KorvelScheduleOneTime,
              { 2025, 6, 10, 9, 31, 1, C_noValue, C_noValue, C_noValue, C_noValue, C_noValue } },
            { "Daily", 10, 2, june, june + 86400000, KorvelScheduleDaily, { 2025, 6, 10, 9, 31, 2, 2025, 6, 11, 9, 31 } },
            { "Weekly keeps the end", 10, 3, june, june + 86400000, KorvelScheduleWeekly, { 2025, 6, 10, 9, 31, 3, 2025, 6, 11, 9, 31 } },
            { "end day 20", 13, 20, june, xlocal (2025, 6, 20, 8, 30), KorvelScheduleWeekly, { 2025, 6, 10, 9, 31, 3, 2025, 6, 20, 9, 31 } },
            { "end hour 23", 14, 24, june, xlocal (2025, 6, 20, 23, 30), KorvelScheduleWeekly, { 2025, 6, 10, 9, 31, 3, 2025, 6, 20, 24, 31 } },
            { "back to One Time keeps the end", 10, 1, june, xlocal (2025, 6, 20, 23, 30), KorvelScheduleOneTime,
              { 2025, 6, 10, 9, 31, 1, C_noValue, C_noValue, C_noValue, C_noValue, C_noValue } },
        };

        auto& entry = xaddSchedule ("S", 1, start);
        auto& table = xtable();
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            if (c.column == 0)
            {
                // Several picks in turn.
                for (auto [column, item] : { std::pair<int, int> (5, 2025), { 6, 6 }, { 7, 10 }, { 8, 9 }, { 9, 31 } })
                    xchoose (xcombo (table, 0, column), item);
            }
            else
            {
                xchoose (xcombo (table, 0, c.column), c.itemID);
            }
            EXPECT_EQ (entry.XgetDateTime(), c.start);
            EXPECT_EQ (entry.XgetEndDateTime(), c.end);
            EXPECT_EQ (entry.XgetRecurringType(), c.type);
            EXPECT_EQ (xcombos (table, 0), c.shown);
            // What each cell shows is what it holds.
            for (int column = 5; column <= 15; ++column)
            {
                auto& cell = xcombo (table, 0, column);
                EXPECT_EQ (cell.XgetComboBox().getSelectedId(), cell.XgetValueID()) << column;
                EXPECT_EQ (cell.isEnabled(), column < 11 || c.type != KorvelScheduleOneTime) << column;
            }
        }
        EXPECT_EQ (xcombo (table, 0, 6).XgetComboBox().getText(), "Jun");
    }

    // Only the items of a column's own list reach a schedule: the "N/A" item, numbers outside the
    // list, a column without a combo and a row past the end are refused and change nothing. A
    // time at the end of what a file can hold is edited within the year 9999.
    TEST_F (XSchedulerTableTest, OnlyTheChoicesOfAColumnsListAreTaken)
    {
        const int64 start = xlocal (2025, 4, 15, 10, 20);
        auto& entry = xaddSchedule ("S", 1, start);
        auto& table = xtable();
        struct Case { int row, column, itemID; };
        const Case refused[] {
            { 0, 5, 2014 }, { 0, 5, 2065 }, { 0, 5, C_noValue }, { 0, 6, 0 }, { 0, 6, 13 }, { 0, 7, 0 }, { 0, 7, 32 }, { 0, 8, 25 },
            { 0, 9, 61 }, { 0, 9, std::numeric_limits<int>::min() }, { 0, 10, 0 }, { 0, 10, 6 }, { 0, 13, std::numeric_limits<int>::max() },
            { 0, 12, C_noValue }, { 0, 1, 3 }, { 0, 4, 3 }, { 0, 16, 1 }, { 0, 17, 1 }, { 1, 5, 2020 }, { -1, 5, 2020 },
        };
        for (const auto& c : refused)
        {
            SCOPED_TRACE (String (c.row) + " " + String (c.column) + " " + String (c.itemID));
            EXPECT_FALSE (table.XupdateComboBoxValue (c.row, c.column, c.itemID));
            EXPECT_EQ (entry.XgetDateTime(), start);
            EXPECT_EQ (entry.XgetEndDateTime(), start);
            EXPECT_EQ (entry.XgetRecurringType(), KorvelScheduleOneTime);
        }

        entry.XsetDateTime (std::numeric_limits<int64>::max());
        EXPECT_TRUE (table.XupdateComboBoxValue (0, 6, 12));
        const Time edited (entry.XgetDateTime());
        EXPECT_EQ (edited.getYear(), 9999);
        EXPECT_EQ (edited.getMonth(), 11);
    }

    // Sorted by date, a later start moves the schedule down at once, and the cells of each row
    // show (and hold) the schedule now in it; sorted by name the rows stay until a sort.
    TEST_F (XSchedulerTableTest, SortedByDateAnEditMovesTheSchedule)
    {
        auto& first = xaddSchedule ("Zulu", 1, xlocal (2026, 1, 1, 9, 0));
        auto& second = xaddSchedule ("Alpha", 1, xlocal (2026, 3, 1, 9, 0));
        auto& table = xtable();
        ASSERT_EQ (table.XgetRowEntry (0), &second);

        ASSERT_TRUE (xclick (table.XgetSortByDateButton().localPointToGlobal (Point<int> (50, 10))));
        EXPECT_FALSE (table.XisSortedByName());
        EXPECT_EQ (table.XgetSortByDateButton().findColour (TextButton::buttonColourId), Colours::grey);
        EXPECT_EQ (table.XgetSortByNameButton().findColour (TextButton::buttonColourId), Colours::lightgrey);
        ASSERT_EQ (table.XgetRowEntry (0), &first);

        xchoose (xcombo (table, 0, 6), 4);
        EXPECT_EQ (first.XgetDateTime(), xlocal (2026, 4, 1, 9, 0));
        ASSERT_EQ (table.XgetRowEntry (0), &second);
        EXPECT_EQ (xcombo (table, 0, 6).XgetValueID(), 3);
        EXPECT_EQ (xcombo (table, 0, 6).XgetComboBox().getText(), "Mar");
        EXPECT_EQ (xcombo (table, 1, 6).XgetValueID(), 4);
        EXPECT_EQ (xcell<XTextEditorTableComponent> (table.XgetTableListBox(), 0, 2)->XgetValue(), "Alpha");

        ASSERT_TRUE (xclick (table.XgetSortByNameButton().localPointToGlobal (Point<int> (50, 10))));
        xchoose (xcombo (table, 0, 5), 2040);
        EXPECT_EQ (table.XgetRowEntry (0), &second);
        EXPECT_EQ (second.XgetDateTime(), xlocal (2040, 3, 1, 9, 0));
        EXPECT_EQ (resized.sizes.size(), 3);
    }

    // Names typed into the name cell: refused ones show their box and the old name again;
    // an accepted one sorted by name re-sorts at once, and the cell shows and holds the name of
    // the schedule now in its row.
    TEST_F (XSchedulerTableTest, RenamesTypedIntoTheNameCell)
    {
        struct Case { const char* typed; String box; const char* first; const char* second; };
        const Case cases[] {
            { "Schedule_1", {}, "Schedule_1", "Schedule_2" },
            { "schedule_2", XLiteral::XgetString (279), "Schedule_1", "Schedule_2" },
            { "schedule_1", XLiteral::XgetString (279), "Schedule_1", "Schedule_2" },
            { "Bad Name", XLiteral::XgetString (154) + " ", "Schedule_1", "Schedule_2" },
            { "a\"b=c", XLiteral::XgetString (154) + "=\"", "Schedule_1", "Schedule_2" },
            { "Zed", {}, "Schedule_2", "Zed" },
        };
        auto& one = xaddSchedule ("Schedule_1", 1, xlocal (2026, 1, 1, 9, 0));
        auto& two = xaddSchedule ("Schedule_2", 1, xlocal (2026, 1, 2, 9, 0));
        auto& table = xtable();
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.typed);
            boxes.texts.clear();
            auto* cell = xcell<XTextEditorTableComponent> (table.XgetTableListBox(), 0, 2);
            ASSERT_NE (cell, nullptr);
            ASSERT_TRUE (xtypeName (*cell, c.typed));
            EXPECT_EQ (boxes.texts, c.box.isEmpty() ? StringArray() : StringArray (c.box));
            EXPECT_EQ (table.XgetRowEntry (0)->XgetComponentName(), c.first);
            EXPECT_EQ (table.XgetRowEntry (1)->XgetComponentName(), c.second);
            EXPECT_EQ (cell->XgetEditor().getText(), c.first);
            EXPECT_EQ (cell->XgetValue(), c.first);
        }
        EXPECT_EQ (one.XgetComponentName(), "Zed");
        EXPECT_EQ (two.XgetComponentName(), "Schedule_2");

        // Escape brings back the name of the schedule the row shows now.
        auto* cell = xcell<XTextEditorTableComponent> (table.XgetTableListBox(), 0, 2);
        ASSERT_TRUE (xclick (cell->XgetEditor().localPointToGlobal (Point<int> (5, 5))));
        ASSERT_TRUE (GuiTestSupport::runXdotool ({ "type", "Other" }));
        GuiTestSupport::pumpMessages (40);
        ASSERT_TRUE (GuiTestSupport::runXdotool ({ "key", "Escape" }));
        GuiTestSupport::pumpMessages (40);
        EXPECT_EQ (cell->XgetEditor().getText(), "Schedule_2");
    }

    // Delete asks first, naming the row's number; No keeps the schedule, Yes removes it (the
    // last row, by its own button: the cell goes with the refresh inside its own click).
    TEST_F (XSchedulerTableTest, DeleteAsksAndTheAnswerDecides)
    {
        xaddSchedule ("A", 1, xlocal (2026, 1, 1, 9, 0));
        xaddSchedule ("B", 1, xlocal (2026, 1, 2, 9, 0));
        auto& last = xaddSchedule ("C", 1, xlocal (2026, 1, 3, 9, 0));
        auto& table = xtable();

        boxes.answer = false;
        ASSERT_TRUE (xpressCellButton (table.XgetTableListBox(), 2, 16));
        ASSERT_EQ (boxes.texts, StringArray ("Removing Scheduler Item : 3\n\n\nDo you want to proceed?"));
        EXPECT_EQ (boxes.kinds[0], (int) KorvelMessageBoxYesNo);
        EXPECT_EQ (table.XgetNumberOfRows(), 3);
        EXPECT_TRUE (xschedules().XgetAllChildrenArray().contains (dynamic_cast<XBaseObject*> (&last)));

        boxes.answer = true;
        resized.sizes.clear();
        ASSERT_TRUE (xpressCellButton (table.XgetTableListBox(), 2, 16));
        EXPECT_EQ (table.XgetNumberOfRows(), 2);
        EXPECT_EQ (xschedules().XgetNumberOfChild(), 2);
        EXPECT_EQ (xcell<XButtonTableComponent> (table.XgetTableListBox(), 2, 16), nullptr);
        EXPECT_EQ (resized.sizes, (Array<Point<int>> { Point<int> (1050, 154) }));
        EXPECT_TRUE (xschedules().XisModified());
    }

    // The rows are rebuilt while the question is up (here the user sorts by date): the schedule
    // named in the question is the one deleted, not the one the row shows afterwards.
    TEST_F (XSchedulerTableTest, DeleteRemovesTheScheduleItAskedAbout)
    {
        auto& late = xaddSchedule ("A_late", 1, xlocal (2026, 5, 1, 9, 0));
        auto& early = xaddSchedule ("B_early", 1, xlocal (2026, 1, 1, 9, 0));
        auto& table = xtable();
        ASSERT_EQ (table.XgetRowEntry (0), &late);

        boxes.onBox = [&table] (KorvelMessageBoxKind, const String&)
        {
            xclick (table.XgetSortByDateButton().localPointToGlobal (Point<int> (50, 10)));
        };
        ASSERT_TRUE (xpressCellButton (table.XgetTableListBox(), 0, 16));
        boxes.onBox = nullptr;
        ASSERT_EQ (table.XgetNumberOfRows(), 1);
        EXPECT_EQ (table.XgetRowEntry (0), &early);
        ASSERT_EQ (xschedules().XgetNumberOfChild(), 1);
        EXPECT_EQ (xschedules().XgetAllChildrenArray()[0], dynamic_cast<XBaseObject*> (&early));
    }

    // The painted rows: odd rows grey 238, a selected row light blue, even rows the table's own
    // background, grey cell edges.
    TEST_F (XSchedulerTableTest, RowsArePaintedAsTheListSays)
    {
        for (int i = 0; i < 3; ++i)
            xaddSchedule ("S" + String (i), 1, xlocal (2026, 1, 1 + i, 9, 0));
        auto& table = xtable();
        auto& list = table.XgetTableListBox();
        list.selectRow (2);
        GuiTestSupport::pumpMessages (60);
        const auto screen = xscreenshot ("scheduler-table-rows");
        ASSERT_TRUE (screen.isValid());

        // A point of the "Items" cell of a row, away from its centred number and its edges.
        const auto at = [&list] (int row, int x, int dy = 0)
        {
            const auto area = list.getRowPosition (row, true);
            return list.localPointToGlobal (Point<int> (x, area.getCentreY() + dy));
        };
        const auto pixel = [&screen] (Point<int> p) { return GuiTestSupport::pixelAt (screen, p.x, p.y); };
        EXPECT_EQ (pixel (at (1, 5)), 0xffeeeeeeu);
        EXPECT_EQ (pixel (at (2, 5)), Colours::lightblue.getARGB());
        EXPECT_NE (pixel (at (0, 5)), 0xffeeeeeeu);
        EXPECT_NE (pixel (at (0, 5)), Colours::lightblue.getARGB());
        // The right edge of the "Items" cell of row 1 (the rows begin inside the 1-pixel outline)
        // is a grey line over the row's grey 238.
        const auto edge = Colour (pixel (at (1, 1 + 39)));
        EXPECT_LT (edge.getRed(), 0xee);
        EXPECT_EQ (edge.getRed(), edge.getBlue());
        EXPECT_EQ (edge.getRed(), edge.getGreen());
    }
}
