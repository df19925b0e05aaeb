#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XBaseTableScreen.h"

class XProjectContainer;
class XDSP3rdPartyConfigData;

/*  The content of the 3rd-party control manager: every 3rd-party control configuration of a
    project's DSP devices in one table (where it lives, what it is), renamed in place, deleted
    after a question, and exported to a workbook file the user chooses. Columns 10 to 16 start
    hidden and come back through the header's column menu. The entries belong to the DSP
    modules; the screen holds them only between two fillings from the project. Message thread
    only. */
class XConsole3rdPartyControlManagerScreen : public XBaseTableScreen,
                                             public Button::Listener
{
public:
    XConsole3rdPartyControlManagerScreen();
    ~XConsole3rdPartyControlManagerScreen() override;

    void XactivateScreen (XProjectContainer* project);
    void XdeActivateScreen();

    // The export: the workbook prepared from the template, one row per entry, the file chosen,
    // the workbook written. A failure is told in a warning (message 191); success in an
    // information (message 190 and the path).
    void XexportToExcel();

    bool XupdateStringValue (int row, int column, String& text) override;
    bool XperformAction (int row, int column, KorvelTableAction action) override;

    TableListBox& XgetTable() noexcept              { return table; }
    TextButton& XgetExportButton() noexcept         { return exportButton; }
    const Array<XDSP3rdPartyConfigData*>& XgetEntries() const noexcept    { return entries; }
    // The text a cell shows (columns 7 and 8 are components and show none); empty outside the table.
    String XgetCellText (int row, int columnID) const;
    // The fifteen texts of an entry's workbook row.
    StringArray XgetSheetRow (int row) const;

    int getNumRows() override    { return entries.size(); }
    void paintRowBackground (Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (Graphics& g, int row, int columnID, int width, int height, bool selected) override;
    Component* refreshComponentForCell (int row, int columnID, bool selected, Component* existing) override;
    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    static const String C_excelTemplateName;        // "ThirdParty_Excel_xlsx"
    static const String C_excelTempDirectoryName;   // "ThirdParty_Excel_temp"
    static constexpr int C_columnCount = 16;
    static constexpr int C_firstHiddenColumn = 10;
    // The label of each data type 0 to 3: "None", "Boolean", "String", "Number".
    static const int C_typeNameID[4];

private:
    void xrefill();
    String xdataTypeName (const XDSP3rdPartyConfigData& entry) const;

    XProjectContainer* project = nullptr;
    Array<XDSP3rdPartyConfigData*> entries;
    TableListBox table;
    TextButton exportButton;

    JUCE_DECLARE_WEAK_REFERENCEABLE (XConsole3rdPartyControlManagerScreen)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyControlManagerScreen)
};
