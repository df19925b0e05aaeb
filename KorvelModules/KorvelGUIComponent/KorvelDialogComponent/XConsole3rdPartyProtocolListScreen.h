#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogScreenListener.h"
#include "KorvelUtility/KorvelGUIUtility/XBaseTableScreen.h"

/*  The first screen of the universal protocol builder: every generic protocol of the catalogue,
    built-in and custom, one row each in ascending ID order, with the actions each kind allows.
    Looking ("Details"), copying ("Create Copy"), editing ("Edit") and starting a new protocol are
    handed to the dialog as screen actions 5, 6 and 7; deleting a custom protocol is done here and
    rewrites the custom protocol file. Clicking a column header does not reorder the rows.

    The rows hold the definitions counted, so a row's definition stays valid whatever the
    library does meanwhile. Message thread only. */
class XConsole3rdPartyProtocolListScreen : public XBaseTableScreen,
                                           public Button::Listener
{
public:
    XConsole3rdPartyProtocolListScreen();
    ~XConsole3rdPartyProtocolListScreen() override;

    // Listeners are told in the order of registration; each is added once.
    void XaddScreenListener (XDialogScreenListener* listener);
    void XremoveScreenListener (XDialogScreenListener* listener);

    // Loads the rows from the generic-protocol library / empties them; both refresh the table.
    void XactivateScreen();
    void XdeactivateScreen();

    // The definition of the last row action ("Create New Protocol" clears it); none at first.
    XGenericProtocolDefinition* XgetSelectedDefinition() const noexcept    { return selected.get(); }

    // Row buttons: 1 "Details", 2 "Edit" or "Create Copy", 0 "Delete". Always true.
    bool XperformAction (int row, int column, KorvelTableAction action) override;

    int getNumRows() override;
    void paintRowBackground (Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (Graphics& g, int row, int column, int width, int height, bool selected) override;
    Component* refreshComponentForCell (int row, int column, bool selected, Component* existing) override;

    void resized() override;
    void buttonClicked (Button* button) override;

    // For the tests and the dialog.
    TableListBox& XgetTable() noexcept              { return table; }
    Button& XgetCreateButton() noexcept             { return createButton; }
    const Array<int>& XgetDefinitionIDs() const noexcept    { return definitionIDs; }
    XGenericProtocolDefinition* XgetRowDefinition (int row) const    { return xrowDefinition (row); }

    static constexpr int C_actionDelete = 0;
    static constexpr int C_actionDetails = 1;
    static constexpr int C_actionEdit = 2;

    enum XColumnID
    {
        XColumnIDNumber = 1, XColumnName, XColumnDescription, XColumnManufacturer, XColumnType,
        XColumnDetails, XColumnEdit, XColumnDelete
    };

private:
    void xtellListeners (KorvelDialogScreenAction action);
    // The row's definition when the row is within the list and has one.
    XGenericProtocolDefinition* xrowDefinition (int row) const;
    void xdeleteProtocol (XGenericProtocolDefinition& definition);

    Label information;
    TextButton createButton;
    TableListBox table;

    Array<int> definitionIDs;
    ReferenceCountedArray<XGenericProtocolDefinition> rows;
    ReferenceCountedObjectPtr<XGenericProtocolDefinition> selected;
    Array<XDialogScreenListener*> screenListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyProtocolListScreen)
};
