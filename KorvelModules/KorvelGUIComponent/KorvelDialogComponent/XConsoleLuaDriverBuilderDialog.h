#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XBaseTableScreen.h"

class XScrollWindow;

/*  The list of every Lua driver the definition library knows, official and custom, with each
    driver's state. Custom drivers are imported from a driver file, exported to one and deleted
    here; the row buttons and "Create Custom Device Driver" tell the screen's listeners what the
    user chose to edit, copy or create.

    Message thread only. The lock guards the two lists; it is held by everything that builds or
    reads them (also while the boxes and choosers of a button run), and it is re-entrant, so a
    refresh inside a delete takes it again. */
class XConsoleLuaDriverListScreen : public XBaseTableScreen,
                                    public Timer,
                                    public Button::Listener
{
public:
    XConsoleLuaDriverListScreen();
    ~XConsoleLuaDriverListScreen() override;

    void paint (Graphics& g) override;
    void resized() override;
    bool XperformAction (int row, int column, KorvelTableAction action) override;
    int getNumRows() override;
    void paintRowBackground (Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (Graphics& g, int row, int column, int width, int height, bool selected) override;
    void buttonClicked (Button* button) override;
    Component* refreshComponentForCell (int row, int column, bool selected, Component* existing) override;
    void timerCallback() override;

    // Not owned; each at most once.
    void XaddScreenListener (XDialogScreenListener* listener);
    void XremoveScreenListener (XDialogScreenListener* listener);

    void XactivateScreen();
    void XdeactivateScreen();
    // The chosen driver's ID; 0 when none.
    unsigned int XgetSelectedDriverID() const;

    // For the dialog and tests.
    TableListBox& XgetTable() noexcept              { return table; }
    TextButton& XgetCreateButton() noexcept         { return createButton; }
    TextButton& XgetImportButton() noexcept         { return importButton; }
    Label& XgetTitleLabel() noexcept                { return titleLabel; }
    // The text a cell shows; "N/A" for a button column without a button.
    String XgetCellText (int row, int column) const;

    // The row buttons: what each does, and the text and state of a cell's button.
    enum XRowAction : int { C_deleteAction = 0, C_editAction = 1, C_copyAction = 2, C_loadAction = 3, C_exportAction = 4 };
    struct XCellButton
    {
        int label = -1;          // none when below 0
        KorvelTableAction action = C_loadAction;
        bool enabled = true;
        bool pink = false;
    };
    XCellButton XgetCellButton (int row, int column) const;

    enum XColumn : int { C_idColumn = 1, C_nameColumn, C_descriptionColumn, C_versionColumn, C_manufacturerColumn,
                         C_categoryColumn, C_typeColumn, C_installedColumn, C_editColumn, C_copyColumn, C_exportColumn,
                         C_deleteColumn };
    static constexpr const char* C_importTitle = "Select the Lua Device Driver to import to system";
    static constexpr const char* C_exportFailedText = "The Lua driver could not be written to : \"";

private:
    void xrefreshDriverDescList();
    void xclearDriverDescList();
    void xtellListeners (KorvelDialogScreenAction action);
    void xexportDriver (XLuaDeviceDriverDefinition& driver);
    void xdeleteDriver (XLuaDeviceDriverDefinition& driver);
    void ximportDriver();
    void xrefresh();
    static String xdriverTitle (const XLuaDeviceDriverDefinition& driver);

    CriticalSection listLock;
    Array<unsigned int> driverIDs;                               // guarded by listLock
    ReferenceCountedArray<XLuaDeviceDriverDefinition> drivers;   // guarded by listLock
    XLuaDeviceDriverDefinition::Ptr selectedDriver;
    Array<XDialogScreenListener*> screenListeners;
    bool refreshPending = false;

    Label titleLabel;
    TextButton createButton;
    TextButton importButton;
    TableListBox table;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleLuaDriverListScreen)
};

/*  The designer's entry to the Lua drivers: the driver list in a scroll window and "Done". It
    edits no driver itself: it ends with what the user asked (3 nothing, 5 edit, 6 copy, 7 new),
    the driver ID and whether a new driver is to be made, which its opener hands to the driver
    editor. Message thread only. */
class XConsoleLuaDriverBuilderDialog : public XBaseDialog,
                                       public Component,
                                       public Button::Listener,
                                       public XSingletonDialog<XConsoleLuaDriverBuilderDialog>
{
public:
    XConsoleLuaDriverBuilderDialog();
    ~XConsoleLuaDriverBuilderDialog() override;

    void XdialogScreenActionHandler (KorvelDialogScreenAction action) override;
    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    void XsetupDialog();
    void XdeactivateDialog();
    // The result action; the driver ID and the new-driver flag through the arguments.
    int XgetDialogResult (unsigned int& driverID, bool& newDriver) const;

    TextButton& XgetDoneButton() noexcept    { return doneButton; }
    static XScrollWindow* XgetScrollWindow() noexcept                  { return C_driverScroll; }
    static XConsoleLuaDriverListScreen* XgetListScreen() noexcept      { return C_driverList; }

    static constexpr int C_width = 1000;
    static constexpr int C_height = 700;

private:
    void xendDialog (int result);

    static inline XScrollWindow* C_driverScroll = nullptr;
    static inline XConsoleLuaDriverListScreen* C_driverList = nullptr;

    int resultAction = KorvelDialogScreenActionCancel;
    unsigned int resultDriverID = 0;
    bool resultNewDriver = false;
    TextButton doneButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleLuaDriverBuilderDialog)
};
