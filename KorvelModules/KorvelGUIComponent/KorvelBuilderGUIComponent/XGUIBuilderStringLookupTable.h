#pragma once

#include "KorvelUtility/KorvelGUIUtility/XBaseTableScreen.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderComponentListener.h"

class XGenericStringToValueTable;

/*  Shows and edits one string table of a user-described protocol as a table of three columns:
    the text, the integer and a "Delete" button per entry, with a "New Table Entry" button. The
    table is not owned. Only the resized event is raised, after an entry was added or removed.
    Message thread only. */
class XGUIBuilderStringLookupTable : public XBaseTableScreen,
                                     public Button::Listener
{
public:
    explicit XGUIBuilderStringLookupTable (XGenericStringToValueTable* table);
    ~XGUIBuilderStringLookupTable() override;

    XGenericStringToValueTable* XgetTableDataModel() const noexcept     { return table; }

    void XaddComponentListener (XGUIBuilderComponentListener* listener);
    void XremoveComponentListener (XGUIBuilderComponentListener* listener);
    // 560 × (rows × 25 + 60); raises no event.
    void XupdateObjectWidthHeight();

    // The table model.
    int getNumRows() override;
    void paintRowBackground (Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (Graphics& g, int row, int column, int width, int height, bool selected) override;
    Component* refreshComponentForCell (int row, int column, bool selected, Component* existing) override;
    bool XupdateStringValue (int row, int column, String& text) override;
    bool XperformAction (int row, int column, KorvelTableAction action) override;

    void buttonClicked (Button* button) override;
    void resized() override;

    // The integer an entry may carry: -2147483647 to 2147483647.
    static constexpr int64 C_minimumValue = -2147483647;
    static constexpr int64 C_maximumValue = 2147483647;

    // The widgets, for tests and the owner's layout.
    TextButton& XgetNewEntryButton() noexcept   { return newEntryButton; }
    TableListBox& XgetTableListBox() noexcept   { return tableBox; }
    int XgetNewEntryCounter() const noexcept    { return counter; }

private:
    void xnotifyResized();

    XGenericStringToValueTable* table = nullptr;
    // Row order: the entries' integers and their texts as the table holds them.
    Array<int> values;
    StringArray texts;
    int counter = 0;

    Label titleLabel;
    TextButton newEntryButton;
    TableListBox tableBox;
    XGUIBuilderComponentListenerList listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIBuilderStringLookupTable)
};
