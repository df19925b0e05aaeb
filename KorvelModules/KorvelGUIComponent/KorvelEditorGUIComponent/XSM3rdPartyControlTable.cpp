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

XSM3rdPartyControlTable::XSM3rdPartyControlTable()
    : sortByNameButton (XLabelText::XgetLabel (XSiteListSupport::C_sortByNameLabel)),
      sortByDeviceButton (XLabelText::XgetLabel (C_sortByDeviceLabel))
{
    const XSiteListSupport::XColumn columns[] {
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

    setSize (C_listWidth, XSiteListSupport::XlistHeight (0));
    XSiteListSupport::XbuildScreen (*this, helpLabel, XLiteral::XgetString (C_helpMessage), C_helpHeight,
                                    sortByNameButton, sortByDeviceButton, *this, table, *this, columns, numElementsInArray (columns));
    // The help text spans the buttons' strip: they lie above it.
    helpLabel.toBack();
    XSiteListSupport::XlayoutScreen (*this, table, C_listWidth, 0);
}

XSM3rdPartyControlTable::~XSM3rdPartyControlTable()
{
    sortByNameButton.removeListener (this);
    sortByDeviceButton.removeListener (this);
    table.setModel (nullptr);
}

//==============================================================================
void XSM3rdPartyControlTable::XactivateScreen (XProjectContainer* projectToUse, XProjectThirdPartyControlContainer* list)
{
    project = projectToUse;
    container = list;
    rows.clearQuick();
    if (container != nullptr)
        container->Xfill3rdPartyControlList (rows, sortByName);

    XSiteListSupport::XlayoutScreen (*this, table, C_listWidth, rows.size());
    table.updateContent();
}

void XSM3rdPartyControlTable::XdeActivateScreen()
{
    container = nullptr;
    rows.clearQuick();
}

void XSM3rdPartyControlTable::XupdateScreen()
{
    rows.clearQuick();
    if (container != nullptr)
        container->Xfill3rdPartyControlList (rows, sortByName);

    const int count = rows.size();
    XSiteListSupport::XlayoutScreen (*this, table, C_listWidth, count);
    table.updateContent();
    table.repaint();

    const auto listeners = resizedListeners;
    for (auto* listener : listeners)
        listener->XlistResized (C_listWidth, XSiteListSupport::XlistHeight (count));
}

void XSM3rdPartyControlTable::XaddResizedListener (XEditorListResizedListener* listener)
{
    jassert (listener != nullptr);
    if (listener != nullptr)
        resizedListeners.addIfNotAlreadyThere (listener);
}

void XSM3rdPartyControlTable::XremoveResizedListener (XEditorListResizedListener* listener)
{
    jassert (listener != nullptr);
    resizedListeners.removeFirstMatchingValue (listener);
}

//==============================================================================
XProjectThirdPartyControlComponent* XSM3rdPartyControlTable::xboundEntry (int row) const noexcept
{
    return container != nullptr ? rows[row] : nullptr;
}

bool XSM3rdPartyControlTable::XupdateStringValue (int row, int, String& text)
{
    auto* entry = xboundEntry (row);
    if (entry == nullptr)
        return false;

    switch (XSiteListSupport::XcheckNewName (text, entry->XgetComponentName(), true))
    {
        case XSiteListSupport::XNameRefused:    return false;
        case XSiteListSupport::XNameUnchanged:  return true;
        case XSiteListSupport::XNameToRename:   break;
    }

    String reason;
    if (! container->XrenameControlObjectName (entry->XgetParameterIDObject(), text, reason))
    {
        XSiteListSupport::XwarnRefusal (reason);
        return false;
    }

    if (sortByName)
        XupdateScreen();
    return true;
}

bool XSM3rdPartyControlTable::XperformAction (int row, int, KorvelTableAction action)
{
    auto* list = container;
    auto* entry = xboundEntry (row);
    if (entry == nullptr)
        return false;
    if (action != 0)
        return true;

    // The entry's parameter is taken before the question: while the box is up the rows may be
    // rebuilt (a sort, a name cell committing as it loses the focus) and the row then shows
    // another entry, or the entry may go.
    XDSPKorvelParameterID parameter;
    parameter.XcopyFromIDObject (entry->XgetParameterIDObject());
    const String question = XLiteral::XgetString (C_deleteQuestionMessage) + "\"" + entry->XgetComponentName() + "\".";
    if (! XSiteListSupport::XaskToDelete (question))
        return false;

    String reason;
    if (container != list || ! list->XremoveControlParameter (&parameter, reason))
    {
        XSiteListSupport::XwarnRefusal (reason.isNotEmpty() ? reason : XLiteral::XgetString (C_notFoundMessage));
        return false;
    }

    XupdateScreen();
    return true;
}

//==============================================================================
int XSM3rdPartyControlTable::getNumRows()
{
    return rows.size();
}

void XSM3rdPartyControlTable::paintRowBackground (Graphics& g, int row, int width, int height, bool selected)
{
    XSiteListSupport::XpaintRowBackground (g, row, width, height, selected);
}

String XSM3rdPartyControlTable::XgetCellText (int row, int column) const
{
    auto* entry = rows[row];
    if (project == nullptr || entry == nullptr)
        return {};

    const auto* parameter = entry->XgetParameterIDObject();
    const auto device = parameter->XgetDeviceProjectPermID();
    const auto module = parameter->XgetModulePermID();
    const auto numberOrNone = [] (int value)
    {
        return value == C_noChannel ? XLabelText::XgetLabel (XSiteListSupport::C_notApplicableLabel) : String (value + 1);
    };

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
    {
        auto* name = dynamic_cast<XTextEditorTableComponent*> (existing);
        if (name == nullptr)
        {
            delete existing;
            name = new XTextEditorTableComponent (row, column, this);
        }
        String text (entry->XgetComponentName());
        name->XsetEditorText (text);
        return name;
    }

    if (column == C_deleteColumn)
    {
        if (auto* button = dynamic_cast<XButtonTableComponent*> (existing))
            return button;
        delete existing;
        return new XButtonTableComponent (row, column, this, XLabelText::XgetLabel (XSiteListSupport::C_deleteLabel), 0);
    }

    delete existing;
    return nullptr;
}

//==============================================================================
void XSM3rdPartyControlTable::xsetSortOrder (bool byName)
{
    sortByName = byName;
    if (byName)
        XSiteListSupport::XcolourSortButtons (sortByNameButton, sortByDeviceButton);
    else
        XSiteListSupport::XcolourSortButtons (sortByDeviceButton, sortByNameButton);
    XupdateScreen();
}

void XSM3rdPartyControlTable::buttonClicked (Button* button)
{
    if (button == &sortByNameButton)
        xsetSortOrder (true);
    else if (button == &sortByDeviceButton)
        xsetSortOrder (false);
}

void XSM3rdPartyControlTable::paint (Graphics& g)
{
    g.setColour (Colours::grey);
}

void XSM3rdPartyControlTable::resized()
{
}
