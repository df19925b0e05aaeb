#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListTable.h"
#include <vector>

class XProjectContainer;
class XProjectScheduleComponent;
class XProjectScheduleContainer;

/*  The table of a schedule list: one row per schedule, which the user renames, dates (start and
    end year, month, day, hour and minute, recurrence, in local time, from combo cells) and
    deletes in place, sorted by name or by start. It is always as high as its rows and tells its
    resize listeners (the schedule editor) the height after every refresh. Schedules are added by
    the editor, never here.

    The cells hold their row and column: every refresh binds the cells of row r to the schedule
    now at r. A cell may be rebuilt, or deleted, by the refresh its own edit causes; nothing here
    touches a cell after handing work to the screen. Message thread only. */
class XSchedulerTable : public XSiteListTable<XProjectScheduleContainer, XProjectScheduleComponent>
{
public:
    XSchedulerTable();
    ~XSchedulerTable() override;

    //==============================================================================
    // The cells' edits: a rename, a date part or the recurrence, a delete.
    bool XupdateStringValue (int row, int column, String& text) override;
    bool XupdateComboBoxValue (int row, int column, int itemID) override;
    bool XperformAction (int row, int column, KorvelTableAction action) override;

    void paintCell (Graphics& g, int row, int column, int width, int height, bool selected) override;
    Component* refreshComponentForCell (int row, int column, bool selected, Component* existing) override;

    Button& XgetSortByDateButton() noexcept    { return sortByOtherButton; }
    // The text a painted column (1 to 4) shows for a row; empty without a project's preset list
    // or for another column.
    String XgetCellText (int row, int column) const;

    //==============================================================================
    // The combo lists: texts and item IDs, "N/A" (9999) last where a list has it.
    static const String C_yearList[51];
    static const int C_yearID[51];
    static const String C_monthList[13];
    static const int C_monthID[13];
    static const String C_dayList[32];
    static const int C_dayID[32];
    static const String C_hourList[25];
    static const int C_hourID[25];
    static const String C_minList[61];
    static const int C_minID[61];
    static const String C_recurringList[5];
    static const int C_recurringID[5];

    static constexpr int C_listWidth = 1050;
    // The years a stored time is held to when one of its parts is edited.
    static constexpr int C_earliestYear = 1;
    static constexpr int C_latestYear = 9999;
    static constexpr int C_nameColumn = 2;
    static constexpr int C_presetIDColumn = 3;
    static constexpr int C_presetNameColumn = 4;
    static constexpr int C_startYearColumn = 5;
    static constexpr int C_recurrenceColumn = 10;
    static constexpr int C_endYearColumn = 11;
    static constexpr int C_endMinuteColumn = 15;
    static constexpr int C_deleteColumn = 16;
    static constexpr int C_helpMessage = 276;
    static constexpr int C_deleteQuestionMessage = 277;
    static constexpr int C_notFoundMessage = 278;
    static constexpr int C_sortByDateLabel = 710;

protected:
    void xfillRows (XProjectScheduleContainer& list, Array<XProjectScheduleComponent*>& rowsToFill, bool byName) override;

private:
    static std::vector<XSiteListSupport::XColumn> xcolumns();
    // Sets every existing combo cell of the row from the schedule, then repaints the row (sorted
    // by name) or refreshes the screen (sorted by start, where the schedule may move).
    void xupdateEntireRow (int row, XProjectScheduleComponent* entry);
    // Sets one combo cell from the schedule: its value and, for the end cells, whether it is on.
    static void xshowEntryInCell (Component& cell, int column, const XProjectScheduleComponent& entry);
    // The item ID a combo column shows for a schedule.
    static int xitemForColumn (int column, const XProjectScheduleComponent& entry);
    // A time (ms since 1970) with one local part replaced by the combo choice; seconds and
    // milliseconds 0. `part`: 0 year, 1 month, 2 day, 3 hour, 4 minute.
    static int64 xreplaceTimePart (int64 time, int part, int itemID);
    // Whether the item is one of the choices of the combo column's list ("N/A" is not).
    static bool xisListedItem (int column, int itemID);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSchedulerTable)
};
