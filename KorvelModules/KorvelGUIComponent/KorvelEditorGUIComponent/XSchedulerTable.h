#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorListener.h"
#include "KorvelUtility/KorvelGUIUtility/XBaseTableScreen.h"

class XProjectContainer;
class XProjectScheduleComponent;
class XProjectScheduleContainer;

/*  The table of one schedule list: one row per entry (a preset recalled at a date and time, once
    or recurring), edited in place through name, date, time and recurrence cells, deleted after a
    question, ordered by name or by start time. The table sizes itself to show every row and
    tells its resize listeners after each refresh. Message thread only. */
class XSchedulerTable : public XBaseTableScreen,
                        public Button::Listener
{
public:
    XSchedulerTable();
    ~XSchedulerTable() override;

    void XactivateScreen (XProjectContainer* project, XProjectScheduleContainer* container);
    void XdeActivateScreen();
    void XupdateScreen();

    void XaddResizedListener (XEditorListResizedListener* listener);
    void XremoveResizedListener (XEditorListResizedListener* listener);

    bool XupdateStringValue (int row, int column, String& text) override;
    bool XupdateComboBoxValue (int row, int column, int itemID) override;
    bool XperformAction (int row, int column, KorvelTableAction action) override;

    int getNumRows() override;
    void paintRowBackground (Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (Graphics& g, int row, int column, int width, int height, bool selected) override;
    Component* refreshComponentForCell (int row, int column, bool selected, Component* existing) override;
    void buttonClicked (Button* button) override;
    void paint (Graphics& g) override;
    void resized() override;

    // For owners and tests.
    TableListBox& XgetTableListBox() noexcept    { return table; }
    bool XisSortedByName() const noexcept        { return sortByName; }
    int XgetNumberOfRows() const noexcept        { return rows.size(); }
    Button& XgetSortByNameButton() noexcept      { return sortByNameButton; }
    Button& XgetSortByDateButton() noexcept      { return sortByDateButton; }

    // The combo lists: texts and item IDs; 9999 stands for "N/A".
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

private:
    XProjectScheduleContainer* scheduleContainer = nullptr;
    XProjectContainer* project = nullptr;
    Array<XProjectScheduleComponent*> rows;
    Label titleLabel;
    TableListBox table;
    TextButton sortByNameButton;
    TextButton sortByDateButton;
    bool sortByName = true;
    Array<XEditorListResizedListener*> resizedListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSchedulerTable)
};
