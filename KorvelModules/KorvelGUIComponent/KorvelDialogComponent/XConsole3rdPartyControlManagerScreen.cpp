/*
 * Shows the 3rd-party control configurations of a project in a table and passes renames and
 * deletions on to the project. XactivateScreen stores the project and fills the entry list; from
 * then on the table's callbacks look an entry up by its row. Edits made in the cells arrive in
 * XupdateStringValue and XperformAction, which turn them into requests to the project. The entries
 * are borrowed pointers, so the list is filled again after a removal and emptied on deactivation.
 * The export turns the same list into sheet rows and hands them to a static document writer.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlManagerScreen.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSP3rdPartyControlList.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleWorkbookExport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListSupport.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMSExcel3rdPartyDocWriter.h"
#include "KorvelUtility/XMessageBox.h"

const String XConsole3rdPartyControlManagerScreen::C_excelTemplateName ("ThirdParty_Excel_xlsx");
const String XConsole3rdPartyControlManagerScreen::C_excelTempDirectoryName ("ThirdParty_Excel_temp");
const int XConsole3rdPartyControlManagerScreen::C_typeNameID[4] = { 453, 492, 491, 490 };

namespace
{
// Element i describes the column with ID i + 1, as a table header does not accept the ID 0. A
// maximum of -1 leaves the width unlimited, while the eighth element, with 40 three times, fixes
// column 8 at 40 pixels.
struct XListColumn { int label; int width; int minimum; int maximum; };
const XListColumn C_listColumns[XConsole3rdPartyControlManagerScreen::C_columnCount] = {
    { 546, 180, 40, -1 }, { 506, 40, 20, -1 }, { 547, 180, 40, -1 }, { 548, 60, 40, -1 }, { 549, 60, 40, -1 },
    { 550, 60, 40, -1 }, { 493, 210, 40, -1 }, { 89, 40, 40, 40 }, { 494, 60, 40, -1 }, { 159, 100, 40, -1 },
    { 474, 60, 40, -1 }, { 475, 60, 40, -1 }, { 495, 60, 40, -1 }, { 496, 60, 40, -1 }, { 497, 60, 40, -1 },
    { 498, 60, 40, -1 }
};
// These two are column IDs, not positions in C_listColumns: the name column is element 6 there and
// the delete column element 7.
constexpr int C_listNameColumn = 7;
constexpr int C_listDeleteColumn = 8;
constexpr int C_listExportLabel = 565;
constexpr int C_notApplicableLabel = 551;
constexpr int C_readOnlyLabel = 504;
constexpr int C_readWriteLabel = 503;
constexpr int C_yesLabel = 81;
constexpr int C_noLabel = 82;
// From here on the numbers are message numbers, looked up through XLiteral or handed to
// XsaveWorkbook; the labels above go through XLabelText.
constexpr int C_usedNameMessage = 155;
constexpr int C_setFailedMessage = 152;
constexpr int C_removeFailedMessage = 153;
constexpr int C_removeQuestionMessage = 185;
constexpr int C_helpMessage = 183;
constexpr int C_emptyMessage = 184;
constexpr int C_listChooserTitle = 189;
constexpr int C_listSavedMessage = 190;
constexpr int C_listFailedMessage = 191;

// Returns a reference, so the text given for a null pointer has to outlive the call: hence the
// static empty string.
const String& xlistText (const String* text)
{
    static const String none;
    return text != nullptr ? *text : none;
}

String xlistYesNo (bool value)
{
    return XLabelText::XgetLabel (value ? C_yesLabel : C_noLabel);
}
}

XConsole3rdPartyControlManagerScreen::XConsole3rdPartyControlManagerScreen()
    : exportButton (XLabelText::XgetLabel (C_listExportLabel))
{
    table.setModel (this);
    table.setColour (ListBox::outlineColourId, Colours::grey);
    table.setOutlineThickness (1);
    auto& header = table.getHeader();
    for (int i = 0; i < C_columnCount; ++i)
        header.addColumn (XLabelText::XgetLabel (C_listColumns[i].label), i + 1, C_listColumns[i].width, C_listColumns[i].minimum,
                          C_listColumns[i].maximum, XSiteListSupport::C_columnFlags);
    // Hiding a column keeps its ID, so XgetCellText answers for columns 10 to 16 whether they are
    // shown or not.
    for (int id = C_firstHiddenColumn; id <= C_columnCount; ++id)
        header.setColumnVisible (id, false);
    addAndMakeVisible (table);

    exportButton.addListener (this);
    // Export stays disabled until an activation finds at least one entry.
    exportButton.setEnabled (false);
    addAndMakeVisible (exportButton);
    setSize (920, 530);
}

XConsole3rdPartyControlManagerScreen::~XConsole3rdPartyControlManagerScreen()
{
    exportButton.removeListener (this);
    // The table is a member and outlives this body; without a model it can no longer call back
    // into a screen that is being destroyed.
    table.setModel (nullptr);
}

// Drops the old pointers before asking for new ones, so an entry that has gone cannot stay in the
// list. Without a project the list is simply left empty.
void XConsole3rdPartyControlManagerScreen::xrefill()
{
    entries.clear();
    if (project != nullptr)
        project->XfillProject3rdPartyControlConfigList (entries);
}

// The project must be stored before the refill, which reads it, and the list must be full before
// the table is told to count its rows again. A null project gives an empty table with Export
// disabled.
void XConsole3rdPartyControlManagerScreen::XactivateScreen (XProjectContainer* newProject)
{
    project = newProject;
    xrefill();
    exportButton.setEnabled (! entries.isEmpty());
    table.updateContent();
    repaint();
}

// Array's operator[] gives null past the end, so a row the table still knows of finds no entry
// after this, and the cell methods treat it as invalid.
void XConsole3rdPartyControlManagerScreen::XdeActivateScreen()
{
    project = nullptr;
    entries.clear();
    exportButton.setEnabled (false);
}

String XConsole3rdPartyControlManagerScreen::xdataTypeName (const XDSP3rdPartyConfigData& entry) const
{
    const int type = entry.XgetListing().dataType;
    // Four labels exist, for the types 0 to 3; a type of -1 or 4 gives an empty text instead of
    // reading outside C_typeNameID.
    return isPositiveAndBelow (type, 4) ? XLabelText::XgetLabel (C_typeNameID[type]) : String();
}

// Leaves out device and module names that repeat the row above. Three entries of device A in
// modules M, M and N show "A, M", then two blanks, then a blank and "N". The module is compared
// only within one device, so a module name is shown again when the device changes.
String XConsole3rdPartyControlManagerScreen::XgetCellText (int row, int columnID) const
{
    const auto* entry = entries[row];
    if (entry == nullptr)
        return {};

    const auto& listing = entry->XgetListing();
    const auto* before = row > 0 ? entries[row - 1] : nullptr;
    // Names are compared as text, and a missing name counts as empty, so two neighbouring entries
    // without a device name are taken for one device.
    const bool sameDevice = before != nullptr && xlistText (before->XgetListing().deviceName) == xlistText (listing.deviceName);
    switch (columnID)
    {
        case 1:  return sameDevice ? String() : xlistText (listing.deviceName);
        case 2:  return String (listing.runningNumber);
        case 3:  return sameDevice && xlistText (before->XgetListing().moduleName) == xlistText (listing.moduleName) ? String()
                                                                                                             : xlistText (listing.moduleName);
        // Channels are stored from 0 and shown from 1: 0 shows as 1 and 254 as 255, while 255 and
        // above show the "not applicable" label.
        case 4:  return listing.channel < 255 ? String (listing.channel + 1) : XLabelText::XgetLabel (C_notApplicableLabel);
        // Here a negative number is the one without a meaning: -1 shows the label, 0 shows as 1.
        case 5:  return listing.aux >= 0 ? String (listing.aux + 1) : XLabelText::XgetLabel (C_notApplicableLabel);
        case 6:  return xlistText (listing.parameterName);
        case 9:  return xdataTypeName (*entry);
        case 10: return XLabelText::XgetLabel (listing.moduleTypeIsOne ? C_readOnlyLabel : C_readWriteLabel);
        case 11: return listing.maximumText;
        case 12: return listing.minimumText;
        case 13: return String (listing.maximumRaw);
        case 14: return String (listing.minimumRaw);
        case 15: return xlistYesNo (listing.toggle);
        case 16: return xlistYesNo (listing.increment);
        default: return {};
    }
}

// Builds the sheet row from the same listing as the table, but with rules of its own: a repeated
// or missing name becomes a single space, and the configuration's own name, which the table leaves
// to an editor component, is the seventh text.
StringArray XConsole3rdPartyControlManagerScreen::XgetSheetRow (int row) const
{
    const auto* entry = entries[row];
    if (entry == nullptr)
        return {};

    // Devices and modules are compared as objects here: two devices of one name are two.
    const auto& listing = entry->XgetListing();
    const auto* before = row > 0 ? entries[row - 1] : nullptr;
    const bool sameDevice = before != nullptr && before->XgetListing().deviceComponentID == listing.deviceComponentID;
    const bool sameModule = sameDevice && before->XgetListing().moduleComponentID == listing.moduleComponentID;
    const String parameter = xlistText (listing.parameterName);
    // Channel and aux go out as plain numbers plus one, without the table's "not applicable"
    // label: a channel of 255 is written as 256 and an aux of -1 as 0.
    return { sameDevice ? String (" ") : xlistText (listing.deviceName),
             String (listing.runningNumber),
             sameModule ? String (" ") : xlistText (listing.moduleName),
             String (listing.channel + 1),
             String (listing.aux + 1),
             parameter.isNotEmpty() ? parameter : String (" "),
             entry->Xget3rdPartyName(),
             xdataTypeName (*entry),
             XLabelText::XgetLabel (listing.moduleTypeIsOne ? C_readOnlyLabel : C_readWriteLabel),
             listing.maximumText,
             listing.minimumText,
             String (listing.maximumRaw),
             String (listing.minimumRaw),
             xlistYesNo (listing.toggle),
             xlistYesNo (listing.increment) };
}

void XConsole3rdPartyControlManagerScreen::paintRowBackground (Graphics& g, int row, int width, int height, bool selected)
{
    XSiteListSupport::XpaintRowBackground (g, row, width, height, selected);
}

void XConsole3rdPartyControlManagerScreen::paintCell (Graphics& g, int row, int columnID, int width, int height, bool)
{
    if (! XConsoleWorkbookExport::XpaintCellFrame (g, "XConsole3rdPartyControlManagerScreen", entries[row] != nullptr, columnID,
                                                   C_columnCount, width, height))
        return;
    // The name and the delete button are components made by refreshComponentForCell, so no text is
    // painted beneath them.
    if (columnID != C_listNameColumn && columnID != C_listDeleteColumn)
        XSiteListSupport::XpaintCellText (g, XgetCellText (row, columnID), width, height, columnID == 2);
}

// The table passes in the component the cell had before and owns the one it gets back. Each path
// therefore either returns the existing component or deletes it; doing neither would leak it, and
// doing both would leave the table with a dangling pointer.
Component* XConsole3rdPartyControlManagerScreen::refreshComponentForCell (int row, int columnID, bool, Component* existing)
{
    auto* entry = entries[row];
    if (entry == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XConsole3rdPartyControlManagerScreen::refreshComponentForCell: Invalid row number");
        delete existing;
        return nullptr;
    }

    // A cell knows its row from its making: one made for another row is replaced.
    auto* cell = dynamic_cast<XBaseTableComponent*> (existing);
    if (cell != nullptr && (cell->XgetRow() != row || cell->XgetColumn() != columnID))
    {
        delete existing;
        // Reset to null so that the casts and deletes below do not meet the component just
        // deleted; deleting null does nothing.
        existing = nullptr;
    }

    if (columnID == C_listNameColumn)
    {
        auto* editor = dynamic_cast<XTextEditorTableComponent*> (existing);
        if (editor == nullptr)
        {
            delete existing;
            editor = new XTextEditorTableComponent (row, columnID, this);
        }
        String name (entry->Xget3rdPartyName());
        // Set on a reused editor as well: after a refill the same row may stand for another entry.
        editor->XsetEditorText (name);
        return editor;
    }
    if (columnID == C_listDeleteColumn)
    {
        auto* button = dynamic_cast<XButtonTableComponent*> (existing);
        if (button == nullptr)
        {
            delete existing;
            button = new XButtonTableComponent (row, columnID, this, XLabelText::XgetLabel (XSiteListSupport::C_deleteLabel), 0);
            button->XsetColour (Colours::pink);
        }
        return button;
    }
    // Every other column is painted, so a component left over in such a cell is dropped.
    delete existing;
    return nullptr;
}

void XConsole3rdPartyControlManagerScreen::paint (Graphics& g)
{
    g.setColour (Colours::darkgrey);
    // The text box ends 220 pixels before the right edge, clear of the Export button, which begins
    // 110 pixels before it.
    g.drawFittedText (XLiteral::XgetString (entries.isEmpty() ? C_emptyMessage : C_helpMessage), 10, 10, getWidth() - 230, 80,
                      Justification::centredLeft, 3);
}

void XConsole3rdPartyControlManagerScreen::resized()
{
    exportButton.setBounds (getWidth() - 110, 50, 100, 30);
    table.setBounds (10, 90, getWidth() - 20, getHeight() - 100);
}

// Tells the cell whether its text may stand: true when the name is unchanged or the project has
// stored it, false when it was refused at any step. The tests run from the local one to the
// project's own, and nothing is stored before the last request.
bool XConsole3rdPartyControlManagerScreen::XupdateStringValue (int row, int, String& text)
{
    auto* entry = entries[row];
    if (project == nullptr || entry == nullptr)
        return false;

    const auto check = XSiteListSupport::XcheckNewName (text, entry->Xget3rdPartyName(), true);
    if (check != XSiteListSupport::XNameToRename)
        return check == XSiteListSupport::XNameUnchanged;

    const auto& listing = entry->XgetListing();
    // Asked separately from the request that stores the name, so that a name already in use gets a
    // message of its own instead of the general failure below.
    if (! project->XpropagateParentCheck3rdPartyControlConfigNameRequest (listing.deviceComponentID, text))
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_usedNameMessage));
        return false;
    }
    if (project->XpropagateParentSet3rdPartyControlConfigRequest (entry->XgenerateParamKey(), listing.deviceComponentID,
                                                                  listing.moduleComponentID, text))
        return true;

    XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_setFailedMessage));
    return false;
}

bool XConsole3rdPartyControlManagerScreen::XperformAction (int row, int, KorvelTableAction action)
{
    auto* entry = entries[row];
    if (project == nullptr || entry == nullptr)
        return false;
    // Action 0 is the deletion; any other action is accepted without a change.
    if (action != 0)
        return true;

    // What names the entry is taken before the question: the entry itself belongs to its module.
    const int key = entry->XgenerateParamKey();
    const uint16 device = entry->XgetListing().deviceComponentID;
    const uint16 module = entry->XgetListing().moduleComponentID;
    const String question = XLiteral::XgetString (C_removeQuestionMessage) + "\"" + entry->Xget3rdPartyName() + "\".";
    // The project may be changed or let go while the question is open. The answer then finds
    // another pointer in the member, and the removal is not sent to a project it was not asked
    // for.
    auto* asked = project;
    const bool removed = XSiteListSupport::XdeleteEntry (question, XLiteral::XgetString (C_removeFailedMessage), [this, asked, key, device, module] (String&)
    {
        return project == asked && project->XpropagateParentRemove3rdPartyControlConfigRequest (key, device, module);
    });
    if (! removed)
        return false;

    // The list is filled again at once (the removed entry is gone); the table's cells follow once
    // the click that asked is over, since the Delete button of the last row is one of them.
    xrefill();
    // The screen may be gone by the time this call runs; the weak reference is then null and
    // nothing is touched.
    MessageManager::callAsync ([safe = WeakReference<XConsole3rdPartyControlManagerScreen> (this)]
    {
        if (safe != nullptr)
        {
            safe->table.updateContent();
            safe->repaint();
        }
    });
    return true;
}

void XConsole3rdPartyControlManagerScreen::buttonClicked (Button* button)
{
    if (button == &exportButton)
        XexportToExcel();
}

// The writer's calls are static and build one document between them, so the order counts: prepare
// from the template, add the rows, then generate. The temporary directory name given to the last
// step must be the one used in the first.
void XConsole3rdPartyControlManagerScreen::XexportToExcel()
{
    if (project == nullptr)
        return;

    if (! XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument (C_excelTemplateName, C_excelTempDirectoryName,
                                                                   project->XgetComponentName(), project->XgetProjectCompanyName(),
                                                                   project->XgetProjectAuthor()))
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_listFailedMessage));
        return;
    }

    for (int row = 0; row < entries.size(); ++row)
        if (entries[row] != nullptr)
            XMSExcel3rdPartyDocWriter::Xadd3rdPartyRow (XgetSheetRow (row));

    XConsoleWorkbookExport::XsaveWorkbook (C_listChooserTitle, C_listSavedMessage, C_listFailedMessage, [] (const String& path)
    {
        return XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (path, C_excelTempDirectoryName);
    });
}
