/*
 * Shows the entries of a 3rd-party control list as table rows and carries out renaming and
 * deleting on that list. Most cell texts are worked out afresh from the entry's parameter ID
 * through the project, so they are not stored here. The name and delete columns hold live
 * components, while the others are painted. Edits reach the list by parameter ID rather than by
 * row number, and the table is rebuilt when an edit changes the order or number of rows.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSM3rdPartyControlTable.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectThirdPartyControlContainer.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectThirdPartyControlComponent.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"

// The column IDs must agree with the numbers tested in XgetCellText, paintCell and
// refreshComponentForCell. The constructor calls this before its base class exists, so it must not
// use members, and it passes on the data of a temporary vector, which is valid only until the base
// constructor returns.
std::vector<XSiteListSupport::XColumn> XSM3rdPartyControlTable::xcolumns()
{
    return {
        { 1, XLabelText::XgetLabel (XSiteListSupport::C_itemsLabel), 40, 20, 0 },
        { C_nameColumn, XLabelText::XgetLabel (484), 170, 40, 0 },
        { 3, XLabelText::XgetLabel (546), 150, 40, 0 },
        { 4, XLabelText::XgetLabel (547), 150, 40, 0 },
        { 5, XLabelText::XgetLabel (548), 60, 40, 0 },
        { 6, XLabelText::XgetLabel (549), 60, 40, 0 },
        { 7, XLabelText::XgetLabel (550), 60, 40, 0 },
        { 8, XLabelText::XgetLabel (705), 100, 40, 0 },
        { 9, XLabelText::XgetLabel (706), 100, 40, 0 },
        { C_deleteColumn, XLabelText::XgetLabel (XSiteListSupport::C_deleteLabel), 40, 40, 40 },
    };
}

// The help text spans the buttons' strip: they lie above it.
XSM3rdPartyControlTable::XSM3rdPartyControlTable()
    : XSiteListTable (C_listWidth, C_sortByDeviceLabel, XLiteral::XgetString (C_helpMessage), C_helpHeight,
                      xcolumns().data(), (int) xcolumns().size())
{
}

XSM3rdPartyControlTable::~XSM3rdPartyControlTable() = default;

// Which entries appear, and in what order, is decided by the list; byName is just handed on.
void XSM3rdPartyControlTable::xfillRows (XProjectThirdPartyControlContainer& list, Array<XProjectThirdPartyControlComponent*>& rowsToFill,
                                         bool byName)
{
    list.Xfill3rdPartyControlList (rowsToFill, byName);
}

//==============================================================================
bool XSM3rdPartyControlTable::XupdateStringValue (int row, int, String& text)
{
    auto* entry = xboundEntry (row);
    if (entry == nullptr)
        return false;

    // The text is captured by reference, so the list receives it as it stands when the helper
    // makes the call. The entry is identified by its parameter ID, not by its old name.
    const auto renamed = XSiteListSupport::XrenameEntry (text, entry->XgetComponentName(), true, [this, entry, &text] (String& reason)
    {
        return container->XrenameControlObjectName (entry->XgetParameterIDObject(), text, reason);
    });
    if (renamed == XSiteListSupport::XNameRefused)
        return false;

    // Only a real rename under name sorting can move the row, so other cases skip the rebuild. A
    // name that needed no change still counts as success.
    if (renamed == XSiteListSupport::XNameToRename && sortByName)
        XupdateScreen();
    return true;
}

bool XSM3rdPartyControlTable::XperformAction (int row, int, KorvelTableAction action)
{
    auto* list = container;
    auto* entry = xboundEntry (row);
    if (entry == nullptr)
        return false;
    // Action 0 is the one that deletes; other values are reported as handled with nothing done.
    if (action != 0)
        return true;

    // The entry's parameter is taken before the question: while the box is up the rows may be
    // rebuilt (a sort, a name cell committing as it loses the focus) and the row then shows
    // another entry, or the entry may go.
    XDSPKorvelParameterID parameter;
    parameter.XcopyFromIDObject (entry->XgetParameterIDObject());
    const String question = XLiteral::XgetString (C_deleteQuestionMessage) + "\"" + entry->XgetComponentName() + "\".";
    // The lambda refers to local variables, so it has to run before XdeleteEntry returns.
    const bool removed = XSiteListSupport::XdeleteEntry (question, XLiteral::XgetString (C_notFoundMessage), [this, list, &parameter] (String& reason)
    {
        // The table may have been given another list while the question was up. Comparing the
        // pointers first means the old list is not touched in that case and the deletion fails.
        return container == list && list->XremoveControlParameter (&parameter, reason);
    });
    if (removed)
        XupdateScreen();
    return removed;
}

//==============================================================================
String XSM3rdPartyControlTable::XgetCellText (int row, int column) const
{
    // A JUCE Array gives null for an index out of range, so the null test also covers a row number
    // that no longer exists.
    auto* entry = rows[row];
    if (project == nullptr || entry == nullptr)
        return {};

    const auto* parameter = entry->XgetParameterIDObject();
    const auto device = parameter->XgetDeviceProjectPermID();
    const auto module = parameter->XgetModulePermID();
    // IDs count from 0 and are shown from 1: 0 reads "1", while C_noChannel gives the "not
    // applicable" label instead of a number.
    const auto numberOrNone = [] (int value)
    {
        return value == C_noChannel ? XLabelText::XgetLabel (XSiteListSupport::C_notApplicableLabel) : String (value + 1);
    };

    // The name and delete columns have no case here and give an empty text; paintCell fetches the
    // name itself.
    switch (column)
    {
        case 1:  return String (row + 1);
        case 3:  return project->XgetChildComponentName (device);
        case 4:  return project->XgetProjectDeviceModuleName (device, module);
        case 5:  return numberOrNone ((int) parameter->XgetDSPChannelID());
        // A band index that stands for none reads as the channel's does.
        case 6:  return numberOrNone ((int) parameter->XgetDSPAuxID());
        case 7:  return project->XgetProjectDeviceModuleParamName (device, module, parameter->XgetDSPParamID());
        case 8:
        case 9:
        {
            // The project leaves the figures as they were for a device it has no range of.
            double maximum = 0.0, minimum = 0.0;
            int maximumRaw = 0, minimumRaw = 0;
            String unit;
            // The call fills maximum before minimum, but the text shows minimum first: -0.5 and
            // 2.5 with unit "dB" read "-0.5dB : 2.5dB". If the project leaves the figures alone,
            // the zeros set above are shown, so column 9 reads "0 : 0".
            project->XgetProjectDeviceModuleParamRange (device, module, parameter->XgetDSPParamID(), maximum, minimum,
                                                        maximumRaw, minimumRaw, unit);
            return column == 8 ? String (minimum) + unit + " : " + String (maximum) + unit
                               : String (minimumRaw) + " : " + String (maximumRaw);
        }
        default: return {};
    }
}

void XSM3rdPartyControlTable::paintCell (Graphics& g, int row, int column, int width, int height, bool)
{
    // The lines are drawn before the checks, so a cell with an invalid row or column still has its
    // grid.
    XSiteListSupport::XpaintCellLines (g, width, height);

    if (project == nullptr || rows[row] == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSM3rdPartyControlTable::paintCell: Invalid row number");
        return;
    }

    if (column < 1 || column > C_lastPaintedColumn)
    {
        XLogger::Xlog (XLogLevelError, "XSM3rdPartyControlTable::paintCell: Invalid Column ID");
        return;
    }

    // The name column draws its text only while it has no cell.
    const String text = column == C_nameColumn ? rows[row]->XgetComponentName() : XgetCellText (row, column);
    XSiteListSupport::XpaintCellText (g, text, width, height, column == 1);
}

// JUCE hands over ownership of the existing component with this call: it must be returned for
// reuse or deleted. The two cell helpers take it over for their columns, and the other paths
// delete it here.
Component* XSM3rdPartyControlTable::refreshComponentForCell (int row, int column, bool, Component* existing)
{
    auto* entry = rows[row];
    if (entry == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSM3rdPartyControlTable::refreshComponentForCell: Invalid row number");
        delete existing;
        return nullptr;
    }

    if (column == C_nameColumn)
        return XSiteListSupport::XnameCell (existing, row, column, *this, entry->XgetComponentName());
    if (column == C_deleteColumn)
        return XSiteListSupport::XdeleteCell (existing, row, column, *this);

    // Returning null leaves the cell without a component, so its text comes from paintCell.
    delete existing;
    return nullptr;
}
