#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XBOMData.h"
#include "KorvelUtility/KorvelGUIUtility/XBaseTableScreen.h"

class XProjectContainer;

/*  The content of the bill-of-materials dialog: the project's bill of materials as a table, one
    row per line, and its export to a workbook file the user chooses. A device's number, name,
    maker, model and options show only on its first line, a cable number only on the first of
    consecutive lines of that cable. The screen owns its lines; their texts are copies, so they
    stay valid while the dialog shows them. Message thread only. */
class XConsoleBOMScreen : public XBaseTableScreen,
                          public Button::Listener
{
public:
    XConsoleBOMScreen();
    ~XConsoleBOMScreen() override;

    // Takes the project (null: none) and fills the lines from it.
    void XactivateScreen (XProjectContainer* project);
    // Forgets the project and frees the lines.
    void XdeActivateScreen();

    // The export: the workbook prepared from the template, one equipment row per line and a
    // cable row per line with a cable, the file chosen, the workbook written. A failure is told
    // in a warning (message 188); success in an information (message 187 and the path).
    void XexportToExcel();

    TableListBox& XgetTable() noexcept              { return table; }
    TextButton& XgetExportButton() noexcept         { return exportButton; }
    const OwnedArray<XBOMData>& XgetEntries() const noexcept    { return entries; }
    // The text a cell shows; empty for a row or column outside the table.
    String XgetCellText (int row, int columnID) const;

    int getNumRows() override    { return entries.size(); }
    void paintRowBackground (Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (Graphics& g, int row, int columnID, int width, int height, bool selected) override;
    void paint (Graphics&) override {}
    void resized() override;
    void buttonClicked (Button* button) override;

    static const String C_excelTemplateName;        // "BOM_Excel_xlsx"
    static const String C_excelTempDirectoryName;   // "BOM_Excel_temp"
    static constexpr int C_columnCount = 11;

private:
    bool xisFirstLine (int row) const;
    // Deletes every line and empties the list.
    void xdeleteLines();

    XProjectContainer* project = nullptr;
    OwnedArray<XBOMData> entries;
    TableListBox table;
    TextButton exportButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleBOMScreen)
};
