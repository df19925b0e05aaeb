#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorListener.h"
#include "KorvelUtility/KorvelGUIUtility/XBaseTableScreen.h"

class XProjectContainer;
class XProjectThirdPartyControlComponent;
class XProjectThirdPartyControlContainer;

/*  The table of a site master's 3rd-party control list: one row per entry with its name, which
    the user types over, the DSP parameter it stands for (device, module, channel, band,
    parameter, ranges) and a delete button, sorted by name or by device. It is always as high as
    its rows and tells its resize listeners (the list editor) the height after every refresh.
    Entries are added by the editor, never here.

    A cell may be rebuilt, or deleted, by the refresh its own edit causes; nothing here touches a
    cell after handing work to the screen. Message thread only. */
class XSM3rdPartyControlTable : public XBaseTableScreen,
                                public Button::Listener
{
public:
    XSM3rdPartyControlTable();
    ~XSM3rdPartyControlTable() override;

    // Binds the list and its project and fills the rows (the listeners are not told).
    void XactivateScreen (XProjectContainer* project, XProjectThirdPartyControlContainer* container);
    // Forgets the list (the project stays) and its rows.
    void XdeActivateScreen();
    // Rebuilds the rows in the order in force, sizes the screen and tells the listeners.
    void XupdateScreen();

    void XaddResizedListener (XEditorListResizedListener* listener);
    void XremoveResizedListener (XEditorListResizedListener* listener);

    //==============================================================================
    // The cells' edits: a rename, a delete.
    bool XupdateStringValue (int row, int column, String& text) override;
    bool XperformAction (int row, int column, KorvelTableAction action) override;

    int getNumRows() override;
    void paintRowBackground (Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (Graphics& g, int row, int column, int width, int height, bool selected) override;
    Component* refreshComponentForCell (int row, int column, bool selected, Component* existing) override;

    // The two sort buttons.
    void buttonClicked (Button* button) override;

    void paint (Graphics& g) override;
    void resized() override;

    //==============================================================================
    TableListBox& XgetTableListBox() noexcept           { return table; }
    bool XisSortedByName() const noexcept               { return sortByName; }
    int XgetNumberOfRows() const noexcept               { return rows.size(); }
    Button& XgetSortByNameButton() noexcept             { return sortByNameButton; }
    Button& XgetSortByDeviceButton() noexcept           { return sortByDeviceButton; }
    // The entry shown in a row; null past the end.
    XProjectThirdPartyControlComponent* XgetRowEntry (int row) const noexcept    { return rows[row]; }
    // The text a painted column shows for a row (columns 1 and 3 to 9); empty for the others.
    String XgetCellText (int row, int column) const;

    static constexpr int C_listWidth = 950;
    static constexpr int C_nameColumn = 2;
    static constexpr int C_lastPaintedColumn = 9;
    static constexpr int C_deleteColumn = 10;
    static constexpr int C_helpHeight = 80;
    static constexpr int C_helpMessage = 269;
    static constexpr int C_deleteQuestionMessage = 185;
    static constexpr int C_notFoundMessage = 272;
    static constexpr int C_sortByDeviceLabel = 711;
    // A channel or band number that stands for none.
    static constexpr int C_noChannel = 255;

private:
    // The entry of a row while the screen is bound; null otherwise or past the end.
    XProjectThirdPartyControlComponent* xboundEntry (int row) const noexcept;
    void xsetSortOrder (bool byName);

    XProjectThirdPartyControlContainer* container = nullptr;
    XProjectContainer* project = nullptr;
    Array<XProjectThirdPartyControlComponent*> rows;
    Label helpLabel;
    TableListBox table;
    TextButton sortByNameButton;
    TextButton sortByDeviceButton;
    bool sortByName = true;
    Array<XEditorListResizedListener*> resizedListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSM3rdPartyControlTable)
};
