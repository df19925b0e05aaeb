/*
 * Lists a project's bill of materials in a table and exports the same lines to a workbook.
 * Activation has the project fill a list of lines, which the screen then owns in entries and
 * deletes on the next activation or on deactivation. The table draws its cells from XgetCellText,
 * while the export walks entries itself. Both use xisFirstLine to give the details of an equipment
 * once per run of lines.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleBOMScreen.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleWorkbookExport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListSupport.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMSExcelBOMDocWriter.h"
#include "KorvelUtility/XMessageBox.h"

const String XConsoleBOMScreen::C_excelTemplateName ("BOM_Excel_xlsx");
const String XConsoleBOMScreen::C_excelTempDirectoryName ("BOM_Excel_temp");

namespace
{
// Entry i describes the table column with ID i + 1; the header set-up, XgetCellText and paintCell
// all rely on that order.
struct XBOMColumn { int label; int width; bool centred; };
const XBOMColumn C_bomColumns[XConsoleBOMScreen::C_columnCount] = {
    { 506, 40, true }, { 131, 180, false }, { 111, 120, false }, { 152, 150, false }, { 831, 150, false },
    { 555, 120, false }, { 556, 50, true }, { 557, 80, false }, { 147, 80, false }, { 558, 80, false }, { 559, 100, false }
};
constexpr int C_bomMinimumColumnWidth = 40;
constexpr int C_bomExportLabel = 565;
constexpr int C_bomChooserTitle = 186;
constexpr int C_bomSavedMessage = 187;
constexpr int C_bomFailedMessage = 188;

// Gives the workbook a single blank in place of an empty text.
String xbomOrBlank (const XBOMText& text)
{
    static const String blank (" ");
    return text.isNotEmpty() ? text.XgetText() : blank;
}
}

XConsoleBOMScreen::XConsoleBOMScreen()
    : exportButton (XLabelText::XgetLabel (C_bomExportLabel))
{
    table.setModel (this);
    table.setColour (ListBox::outlineColourId, Colours::grey);
    table.setOutlineThickness (1);
    // IDs start at 1 because a JUCE table header does not accept 0 as a column ID.
    for (int i = 0; i < C_columnCount; ++i)
        table.getHeader().addColumn (XLabelText::XgetLabel (C_bomColumns[i].label), i + 1, C_bomColumns[i].width, C_bomMinimumColumnWidth, -1,
                                     XSiteListSupport::C_columnFlags);
    addAndMakeVisible (table);

    exportButton.addListener (this);
    // There is nothing to export until XactivateScreen has brought in lines.
    exportButton.setEnabled (false);
    addAndMakeVisible (exportButton);
    setSize (880, 530);
}

XConsoleBOMScreen::~XConsoleBOMScreen()
{
    exportButton.removeListener (this);
    // Takes the screen away from the table as its model, so that the table holds no pointer to an
    // object being destroyed.
    table.setModel (nullptr);
}

void XConsoleBOMScreen::XactivateScreen (XProjectContainer* newProject)
{
    project = newProject;
    // A project refilled gives about as many lines as before: room for them at once.
    Array<XBOMData*> lines;
    // Has to come before xdeleteLines, which empties entries and would leave a size of 0 to
    // reserve.
    lines.ensureStorageAllocated (entries.size());
    xdeleteLines();
    if (project != nullptr)
    {
        project->XfillProjectBOMList (lines);
        entries.ensureStorageAllocated (lines.size());
        entries.addArray (lines);
    }
    exportButton.setEnabled (! entries.isEmpty());
    table.updateContent();
    // The new list may have as many rows as the old one but other texts, so the rows are redrawn
    // in any case.
    table.repaint();
}

void XConsoleBOMScreen::XdeActivateScreen()
{
    project = nullptr;
    xdeleteLines();
    exportButton.setEnabled (false);
    // Makes the table take in that its rows are gone, as the lines behind them have been deleted.
    table.updateContent();
}

void XConsoleBOMScreen::xdeleteLines()
{
    // In the order they were filled: the lines lie one after the other in memory.
    for (auto* line : entries)
        delete line;
    // The pointers still in the array lead to deleted lines, so it must be emptied before anything
    // reads entries again.
    entries.clear (false);
}

// Compares with the line directly above only: equipment numbers 1, 1, 2, 1 give first, not first,
// first, first. Lines of one equipment must therefore be adjacent to be shown as one group.
bool XConsoleBOMScreen::xisFirstLine (int row) const
{
    const auto* line = entries[row];
    const auto* before = entries[row - 1];
    return line != nullptr && (row == 0 || before == nullptr || before->equipmentNumber != line->equipmentNumber);
}

String XConsoleBOMScreen::XgetCellText (int row, int columnID) const
{
    const auto* line = entries[row];
    if (line == nullptr)
        return {};

    const bool first = xisFirstLine (row);
    // A cable number below 1 means the line has no cable, and columns 7 to 11 then stay empty.
    const bool cable = line->cableNumber >= 1;
    switch (columnID)
    {
        case 1:  return first ? String (line->equipmentNumber) : String();
        case 2:  return first ? line->deviceName.XgetText() : String();
        case 3:  return first ? line->manufacturer.XgetText() : String();
        case 4:  return first ? line->model.XgetText() : String();
        case 5:  return first ? line->deviceOptions.XgetText() : String();
        case 6:  return line->inputConnection.XgetText();
        case 7:
        {
            const auto* before = entries[row - 1];
            // The number appears once per run of equal cables: 3, 3, 4 shows as 3, empty, 4. The
            // run is not broken by a change of equipment, and columns 8 to 11 are still filled in
            // each of its lines.
            const bool repeated = row != 0 && before != nullptr && before->cableNumber == line->cableNumber;
            return cable && ! repeated ? String (line->cableNumber) : String();
        }
        case 8:  return cable ? line->wireType.XgetText() : String();
        case 9:  return cable ? line->cableID.XgetText() : String();
        case 10: return cable ? line->cableLength.XgetText() : String();
        case 11: return cable ? line->cableDescription.XgetText() : String();
        default: return {};
    }
}

void XConsoleBOMScreen::paintRowBackground (Graphics& g, int row, int width, int height, bool selected)
{
    XSiteListSupport::XpaintRowBackground (g, row, width, height, selected);
}

void XConsoleBOMScreen::paintCell (Graphics& g, int row, int columnID, int width, int height, bool)
{
    // The text is drawn only when the frame call answers true. The column table is indexed with
    // the ID minus 1, so the ID must lie between 1 and 11 here.
    if (XConsoleWorkbookExport::XpaintCellFrame (g, "XConsoleBOMScreen", entries[row] != nullptr, columnID, C_columnCount, width, height))
        XSiteListSupport::XpaintCellText (g, XgetCellText (row, columnID), width, height, C_bomColumns[columnID - 1].centred);
}

void XConsoleBOMScreen::resized()
{
    exportButton.setBounds (getWidth() - 110, 10, 100, 30);
    // Starts below the button, which ends at 40, and keeps a margin of 10: at 880 x 530 the table
    // is 860 x 470.
    table.setBounds (10, 50, getWidth() - 20, getHeight() - 60);
}

void XConsoleBOMScreen::buttonClicked (Button* button)
{
    if (button == &exportButton)
        XexportToExcel();
}

// Works in three steps whose order matters: prepare the temporary document, add the rows, then
// generate the file from it under the chosen path.
void XConsoleBOMScreen::XexportToExcel()
{
    if (project == nullptr)
        return;

    if (! XMSExcelBOMDocWriter::XprepareBOMTempDocument (C_excelTemplateName, C_excelTempDirectoryName, project->XgetComponentName(),
                                                         project->XgetProjectCompanyName(), project->XgetProjectAuthor()))
    {
        // Without a prepared document there is nothing to add rows to, so the export ends before
        // any row is written.
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_bomFailedMessage));
        return;
    }

    for (int row = 0; row < entries.size(); ++row)
    {
        const auto* line = entries[row];
        if (line == nullptr)
            continue;
        const bool first = xisFirstLine (row);
        const bool cable = line->cableNumber >= 1;
        // Equipment details are blanked on repeated lines as in the table, but the cable is named
        // in each line that has one, as "Cable 3", even when the line above names the same cable.
        XMSExcelBOMDocWriter::XaddBOMEquipmentRow (first ? String (line->equipmentNumber) : String (" "),
                                                   first ? xbomOrBlank (line->deviceName) : String (" "),
                                                   first ? xbomOrBlank (line->manufacturer) : String (" "),
                                                   first ? xbomOrBlank (line->model) : String (" "),
                                                   first ? xbomOrBlank (line->deviceOptions) : String (" "),
                                                   line->inputConnection.XgetText(),
                                                   cable ? "Cable " + String (line->cableNumber) : String (" "));
        if (cable)
            XMSExcelBOMDocWriter::XaddBOMCableRow (line->cableNumber, xbomOrBlank (line->wireType), xbomOrBlank (line->cableID),
                                                   xbomOrBlank (line->cableLength), xbomOrBlank (line->cableDescription));
    }

    XConsoleWorkbookExport::XsaveWorkbook (C_bomChooserTitle, C_bomSavedMessage, C_bomFailedMessage, [] (const String& path)
    {
        // Uses no member of the screen besides the static directory name, which must be the one
        // the document was prepared in.
        return XMSExcelBOMDocWriter::XgenerateBOMExcelFile (path, C_excelTempDirectoryName);
    });
}
