/*
 * Shows schedules as table rows and writes the edits made in their cells back to them. An edit
 * arrives with a row and column, is resolved to a schedule through xboundEntry, checked, stored,
 * and then shown again by updating the row or refreshing the whole screen. The combo columns rest
 * on one convention: the offset from the first start or end column is the date part, and an item
 * ID is the value itself for years and days but the value plus 1 for the rest. Reading
 * (xitemForColumn), writing (xreplaceTimePart) and checking (xisListedItem) must keep to it
 * together.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerTable.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectScheduleComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"

// Texts and item IDs are paired by index, and refreshComponentForCell passes XsetOptions only the
// length of the ID array, so both arrays of a pair must have the same length. "N/A" has to stay
// last, because xisListedItem leaves out the final entry.
const String XSchedulerTable::C_yearList[51] = {
    "2015", "2016", "2017", "2018", "2019", "2020", "2021", "2022", "2023", "2024",
    "2025", "2026", "2027", "2028", "2029", "2030", "2031", "2032", "2033", "2034",
    "2035", "2036", "2037", "2038", "2039", "2040", "2041", "2042", "2043", "2044",
    "2045", "2046", "2047", "2048", "2049", "2050", "2051", "2052", "2053", "2054",
    "2055", "2056", "2057", "2058", "2059", "2060", "2061", "2062", "2063", "2064",
    "N/A"
};

// The real IDs must rise without gaps: xisListedItem compares only with the first and the last of
// them.
const int XSchedulerTable::C_yearID[51] = {
    2015, 2016, 2017, 2018, 2019, 2020, 2021, 2022, 2023, 2024,
    2025, 2026, 2027, 2028, 2029, 2030, 2031, 2032, 2033, 2034,
    2035, 2036, 2037, 2038, 2039, 2040, 2041, 2042, 2043, 2044,
    2045, 2046, 2047, 2048, 2049, 2050, 2051, 2052, 2053, 2054,
    2055, 2056, 2057, 2058, 2059, 2060, 2061, 2062, 2063, 2064,
    XComboBoxTableComponent::C_noValueItemID
};

const String XSchedulerTable::C_monthList[13] = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
    "Nov", "Dec", "N/A"
};

const int XSchedulerTable::C_monthID[13] = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
    11, 12, XComboBoxTableComponent::C_noValueItemID
};

const String XSchedulerTable::C_dayList[32] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
    "21", "22", "23", "24", "25", "26", "27", "28", "29", "30",
    "31", "N/A"
};

const int XSchedulerTable::C_dayID[32] = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
    11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
    21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
    31, XComboBoxTableComponent::C_noValueItemID
};

const String XSchedulerTable::C_hourList[25] = {
    "00", "01", "02", "03", "04", "05", "06", "07", "08", "09",
    "10", "11", "12", "13", "14", "15", "16", "17", "18", "19",
    "20", "21", "22", "23", "N/A"
};

// Each ID is the hour plus 1, so "00" has ID 1 and "23" has ID 24. JUCE combo boxes keep ID 0 for
// "nothing selected", so midnight could not use its own value.
const int XSchedulerTable::C_hourID[25] = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
    11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
    21, 22, 23, 24, XComboBoxTableComponent::C_noValueItemID
};

const String XSchedulerTable::C_minList[61] = {
    "00", "01", "02", "03", "04", "05", "06", "07", "08", "09",
    "10", "11", "12", "13", "14", "15", "16", "17", "18", "19",
    "20", "21", "22", "23", "24", "25", "26", "27", "28", "29",
    "30", "31", "32", "33", "34", "35", "36", "37", "38", "39",
    "40", "41", "42", "43", "44", "45", "46", "47", "48", "49",
    "50", "51", "52", "53", "54", "55", "56", "57", "58", "59",
    "N/A"
};

// Shifted by 1 like the hours: minute "00" has ID 1 and "59" has ID 60.
const int XSchedulerTable::C_minID[61] = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
    11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
    21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
    31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
    41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
    51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
    XComboBoxTableComponent::C_noValueItemID
};

const String XSchedulerTable::C_recurringList[5] = {
    "One Time", "Daily", "Weekly", "Monthly", "Yearly"
};

// Each ID is the KorvelScheduleRecurringType value plus 1. There is no "N/A" here, so the last
// entry is a real choice.
const int XSchedulerTable::C_recurringID[5] = {
    1, 2, 3, 4, 5
};

// The numbers of the date columns carry meaning: 5 to 9 and 11 to 15 run year, month, day, hour,
// minute in the same order, so that subtracting C_startYearColumn or C_endYearColumn gives the
// date part. Moving one of them means changing each switch that works on this offset.
std::vector<XSiteListSupport::XColumn> XSchedulerTable::xcolumns()
{
    return {
        { 1, XLabelText::XgetLabel (XSiteListSupport::C_itemsLabel), 40, 20, 0 },
        { C_nameColumn, XLabelText::XgetLabel (708), 100, 50, 0 },
        { C_presetIDColumn, XLabelText::XgetLabel (707), 40, 20, 0 },
        { C_presetNameColumn, XLabelText::XgetLabel (304), 100, 40, 0 },
        { 5, "Year", 60, 40, 0 },
        { 6, "Month", 60, 40, 0 },
        { 7, "Day", 60, 40, 0 },
        { 8, "Hr", 60, 40, 0 },
        { 9, "Min", 60, 40, 0 },
        { C_recurrenceColumn, XLabelText::XgetLabel (154), 100, 40, 0 },
        { 11, "End Year", 60, 40, 0 },
        { 12, "End Month", 60, 40, 0 },
        { 13, "End Day", 60, 40, 0 },
        { 14, "End Hr", 60, 40, 0 },
        { 15, "End Min", 60, 40, 0 },
        { C_deleteColumn, XLabelText::XgetLabel (XSiteListSupport::C_deleteLabel), 40, 40, 40 },
    };
}

// Each xcolumns() call makes a temporary vector that lives until the base constructor has
// returned, so the pointer is good for that call and no longer.
XSchedulerTable::XSchedulerTable()
    : XSiteListTable (C_listWidth, C_sortByDateLabel, XLiteral::XgetString (C_helpMessage), XSiteListSupport::C_helpHeight,
                      xcolumns().data(), (int) xcolumns().size())
{
}

XSchedulerTable::~XSchedulerTable() = default;

void XSchedulerTable::xfillRows (XProjectScheduleContainer& list, Array<XProjectScheduleComponent*>& rowsToFill, bool byName)
{
    list.XfillScheduleList (rowsToFill, byName);
}

//==============================================================================
bool XSchedulerTable::XupdateStringValue (int row, int, String& text)
{
    auto* entry = xboundEntry (row);
    if (entry == nullptr)
        return false;

    // The callback puts the new name to the list, which may turn it down and give a reason. The
    // text is captured by reference, so the callback sees whatever it holds at the time of the
    // call.
    const auto renamed = XSiteListSupport::XrenameEntry (text, entry->XgetComponentName(), false, [this, entry, &text] (String& reason)
    {
        return container->XrenameScheduleObjectName (entry, text, reason);
    });
    if (renamed == XSiteListSupport::XNameRefused)
        return false;

    // A new name can move the row only while the table is sorted by name; in the other order the
    // rows stay where they are and no refresh is needed.
    if (renamed == XSiteListSupport::XNameToRename && sortByName)
        XupdateScreen();
    return true;
}

// Splits the time into local parts, swaps one and builds a new time. Choosing hour item 14 for 5
// March 2027 09:30 sets parts[3] to 13 and gives 13:30 on the same day. Changing the year of 29
// February 2028 to 2029 gives 1 March 2029, so one edit can change other parts too. The part must
// be 0 to 4, as it indexes the array unchecked.
int64 XSchedulerTable::xreplaceTimePart (int64 time, int part, int itemID)
{
    const Time current (time);
    // A time read from a file may lie in any year; the local-time conversion is only asked about
    // years it can give back without overflowing.
    int parts[5] = { jlimit (C_earliestYear, C_latestYear, current.getYear()), current.getMonth(), current.getDayOfMonth(),
                     current.getHours(), current.getMinutes() };
    // The combos carry the year and day themselves, the month, hour and minute plus 1.
    parts[part] = part == 0 || part == 2 ? itemID : itemID - 1;
    // A day the month lacks is normalised by the local-time conversion (31 April is 1 May).
    return Time (parts[0], parts[1], parts[2], parts[3], parts[4], 0, 0, true).toMilliseconds();
}

// Subtracting the first column of the group gives the list to check: column 13 is 13 - 11 = 2, the
// days, so items 1 to 31 pass and the "N/A" item does not. Length minus 2 is the last real item of
// a date list; the recurrence list uses length minus 1.
bool XSchedulerTable::xisListedItem (int column, int itemID)
{
    if (column == C_recurrenceColumn)
        return itemID >= C_recurringID[0] && itemID <= C_recurringID[numElementsInArray (C_recurringID) - 1];

    // The last item of each date list is "N/A", which nobody may choose.
    switch (column - (column > C_recurrenceColumn ? C_endYearColumn : C_startYearColumn))
    {
        case 0:  return itemID >= C_yearID[0] && itemID <= C_yearID[numElementsInArray (C_yearID) - 2];
        case 1:  return itemID >= C_monthID[0] && itemID <= C_monthID[numElementsInArray (C_monthID) - 2];
        case 2:  return itemID >= C_dayID[0] && itemID <= C_dayID[numElementsInArray (C_dayID) - 2];
        case 3:  return itemID >= C_hourID[0] && itemID <= C_hourID[numElementsInArray (C_hourID) - 2];
        case 4:  return itemID >= C_minID[0] && itemID <= C_minID[numElementsInArray (C_minID) - 2];
        default: return false;
    }
}

bool XSchedulerTable::XupdateComboBoxValue (int row, int column, int itemID)
{
    auto* entry = xboundEntry (row);
    if (entry == nullptr)
        return false;

    // Only the items of the column's own list are dates or recurrences.
    if (column >= C_startYearColumn && column <= C_endMinuteColumn && ! xisListedItem (column, itemID))
        return false;

    // The start columns end just before the recurrence column, so column 8 passes part 8 - 5 = 3,
    // the hour.
    if (column >= C_startYearColumn && column < C_recurrenceColumn)
        entry->XsetDateTime (xreplaceTimePart (entry->XgetDateTime(), column - C_startYearColumn, itemID));
    else if (column == C_recurrenceColumn)
        entry->XsetRecurringType ((KorvelScheduleRecurringType) (itemID - 1));
    else if (column >= C_endYearColumn && column <= C_endMinuteColumn)
        entry->XsetEndDateTime (xreplaceTimePart (entry->XgetEndDateTime(), column - C_endYearColumn, itemID));
    else
        return false;

    // Comes last, because this may refresh the screen and delete the combo cell that made the
    // call.
    xupdateEntireRow (row, entry);
    return true;
}

bool XSchedulerTable::XperformAction (int row, int, KorvelTableAction action)
{
    // The schedule is taken before the question: while the box is up the rows may be rebuilt
    // (a sort, a name cell committing as it loses the focus), and the row then shows another.
    auto* list = container;
    auto* entry = xboundEntry (row);
    if (entry == nullptr)
        return false;
    // Only action 0 deletes; another action returns true and changes nothing.
    if (action != 0)
        return true;

    // The list refuses a schedule that is no longer among its own (message 278).
    const bool removed = XSiteListSupport::XdeleteEntry (XLiteral::XgetString (C_deleteQuestionMessage) + String (row + 1),
                                                         XLiteral::XgetString (C_notFoundMessage), [this, list, entry] (String& reason)
    {
        // The table may have been given another list while the question was up; the schedule is
        // then left alone, because it was picked from the earlier list.
        return container == list && list->XremoveScheduleItem (entry, reason);
    });
    if (removed)
        XupdateScreen();
    return removed;
}

//==============================================================================
String XSchedulerTable::XgetCellText (int row, int column) const
{
    auto* presets = project != nullptr ? project->XgetProjectPresetContainer() : nullptr;
    // A JUCE Array gives null for an index out of range, so a stale row number ends in the empty
    // text below.
    auto* entry = rows[row];
    if (presets == nullptr || entry == nullptr)
        return {};

    switch (column)
    {
        case 1:                  return String (row + 1);
        case C_nameColumn:       return entry->XgetComponentName();
        // Preset IDs count from 0 and are shown from 1.
        case C_presetIDColumn:   return String ((int) entry->XgetPresetID() + 1);
        case C_presetNameColumn: return presets->XgetPresetName (entry->XgetPresetID());
        default:                 return {};
    }
}

void XSchedulerTable::paintCell (Graphics& g, int row, int column, int width, int height, bool)
{
    XSiteListSupport::XpaintCellLines (g, width, height);

    // Checked again although XgetCellText copes with the same cases, because that one returns an
    // empty text without logging.
    if (project == nullptr || project->XgetProjectPresetContainer() == nullptr || rows[row] == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSchedulerTable::paintCell: Invalid row number");
        return;
    }

    // JUCE does not paint cells that have a component of their own, so the combo, name and delete
    // columns are not expected here.
    if (column < 1 || column > C_presetNameColumn)
    {
        XLogger::Xlog (XLogLevelError, "XSchedulerTable::paintCell: Invalid Column ID");
        return;
    }

    XSiteListSupport::XpaintCellText (g, XgetCellText (row, column), width, height, column == 1);
}

// The reverse of xreplaceTimePart: a start of 5 March 2027 13:05 gives items 2027, 3, 5, 14 and 6
// for columns 5 to 9. JUCE counts months from 0, which is why the month gets the plus 1 as well.
int XSchedulerTable::xitemForColumn (int column, const XProjectScheduleComponent& entry)
{
    if (column == C_recurrenceColumn)
        return (int) entry.XgetRecurringType() + 1;

    // A one-time schedule shows "N/A" in its end columns whatever end time it holds; the stored
    // value is not read.
    const bool end = column >= C_endYearColumn;
    if (end && entry.XgetRecurringType() == KorvelScheduleOneTime)
        return XComboBoxTableComponent::C_noValueItemID;

    const Time time (end ? entry.XgetEndDateTime() : entry.XgetDateTime());
    switch (column - (end ? C_endYearColumn : C_startYearColumn))
    {
        case 0:  return time.getYear();
        case 1:  return time.getMonth() + 1;
        case 2:  return time.getDayOfMonth();
        case 3:  return time.getHours() + 1;
        default: return time.getMinutes() + 1;
    }
}

void XSchedulerTable::xshowEntryInCell (Component& cell, int column, const XProjectScheduleComponent& entry)
{
    auto* combo = dynamic_cast<XComboBoxTableComponent*> (&cell);
    if (combo == nullptr)
        return;

    // Set in both directions, so that changing the recurrence away from one time turns the end
    // cells back on.
    if (column >= C_endYearColumn)
        combo->setEnabled (entry.XgetRecurringType() != KorvelScheduleOneTime);
    combo->XsetValue (xitemForColumn (column, entry));
}

// By the JUCE contract this method owns the existing component: it must return it or delete it.
// Each path therefore reuses the cell, hands it to a helper that takes over that duty, or deletes
// it.
Component* XSchedulerTable::refreshComponentForCell (int row, int column, bool, Component* existing)
{
    auto* entry = rows[row];
    if (entry == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSchedulerTable::refreshComponentForCell: Invalid row number");
        delete existing;
        return nullptr;
    }

    if (column >= C_startYearColumn && column <= C_endMinuteColumn)
    {
        auto* combo = dynamic_cast<XComboBoxTableComponent*> (existing);
        if (combo == nullptr)
        {
            delete existing;
            combo = new XComboBoxTableComponent (row, column, this);
            // The recurrence column gets kind 5, which falls to the default branch; the others
            // give the date part, such as 12 - 11 = 1 for the end month.
            const int kind = column == C_recurrenceColumn ? 5 : (column - (column > C_recurrenceColumn ? C_endYearColumn : C_startYearColumn));
            switch (kind)
            {
                case 0:  combo->XsetOptions (C_yearList, C_yearID, numElementsInArray (C_yearID)); break;
                case 1:  combo->XsetOptions (C_monthList, C_monthID, numElementsInArray (C_monthID)); break;
                case 2:  combo->XsetOptions (C_dayList, C_dayID, numElementsInArray (C_dayID)); break;
                case 3:  combo->XsetOptions (C_hourList, C_hourID, numElementsInArray (C_hourID)); break;
                case 4:  combo->XsetOptions (C_minList, C_minID, numElementsInArray (C_minID)); break;
                default: combo->XsetOptions (C_recurringList, C_recurringID, numElementsInArray (C_recurringID)); break;
            }
        }
        // Runs for new and reused combos alike; a reused one keeps its choices and takes just the
        // value and state.
        xshowEntryInCell (*combo, column, *entry);
        return combo;
    }

    if (column == C_nameColumn)
        return XSiteListSupport::XnameCell (existing, row, column, *this, entry->XgetComponentName());
    if (column == C_deleteColumn)
        return XSiteListSupport::XdeleteCell (existing, row, column, *this);

    delete existing;
    return nullptr;
}

// The whole row is set again because one edit can show in several cells: choosing day 31 in April
// changes the month as well, and a new recurrence switches the five end cells on or off.
void XSchedulerTable::xupdateEntireRow (int row, XProjectScheduleComponent* entry)
{
    for (int column = C_startYearColumn; column <= C_endMinuteColumn; ++column)
        if (auto* cell = table.getCellComponent (column, row))
            xshowEntryInCell (*cell, column, *entry);

    // A date change cannot move a row sorted by name, so repainting is enough. Sorted by start it
    // may move, and the refresh comes after the loop because it can replace the cells just used.
    if (sortByName)
        table.repaintRow (row);
    else
        XupdateScreen();
}
