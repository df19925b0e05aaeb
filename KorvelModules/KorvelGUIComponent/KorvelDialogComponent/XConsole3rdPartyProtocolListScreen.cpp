#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyProtocolListScreen.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListSupport.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"

namespace
{
    struct XListColumn
    {
        int id;
        const char* title;
        int width;
        int minimumWidth;
        bool resizable;
    };

    const XListColumn C_columns[] = {
        { XConsole3rdPartyProtocolListScreen::XColumnIDNumber, "ID", 80, 80, false },
        { XConsole3rdPartyProtocolListScreen::XColumnName, "Name", 180, 40, true },
        { XConsole3rdPartyProtocolListScreen::XColumnDescription, "Description", 280, 40, true },
        { XConsole3rdPartyProtocolListScreen::XColumnManufacturer, "Manufacturer", 120, 40, true },
        { XConsole3rdPartyProtocolListScreen::XColumnType, "Type", 100, 100, false },
        { XConsole3rdPartyProtocolListScreen::XColumnDetails, "Edit", 40, 40, false },
        { XConsole3rdPartyProtocolListScreen::XColumnEdit, "Create Local Copy", 80, 80, false },
        { XConsole3rdPartyProtocolListScreen::XColumnDelete, "Delete", 40, 40, false },
    };
}

XConsole3rdPartyProtocolListScreen::XConsole3rdPartyProtocolListScreen()
{
    information.setText ("The following is a list of available protocol.\n"
                         "Some are system defined protocol and some are user defined local protocol.",
                         dontSendNotification);
    information.setJustificationType (Justification::centred);
    information.setFont (Font (XLookAndFeel::C_fontSizeLarge, Font::plain));
    information.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    information.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (information);

    createButton.setButtonText ("Create New Protocol");
    createButton.addListener (this);
    addAndMakeVisible (createButton);

    table.setModel (this);
    table.setOutlineThickness (1);
    table.setColour (ListBox::outlineColourId, Colours::grey);
    const int fixedFlags = TableHeaderComponent::visible | TableHeaderComponent::draggable
                           | TableHeaderComponent::appearsOnColumnMenu | TableHeaderComponent::sortable;
    const int resizableFlags = TableHeaderComponent::visible | TableHeaderComponent::resizable
                               | TableHeaderComponent::draggable | TableHeaderComponent::appearsOnColumnMenu;
    for (const auto& column : C_columns)
        table.getHeader().addColumn (column.title, column.id, column.width, column.minimumWidth, -1,
                                     column.resizable ? resizableFlags : fixedFlags);
    addAndMakeVisible (table);

    setSize (940, 600);
}

XConsole3rdPartyProtocolListScreen::~XConsole3rdPartyProtocolListScreen()
{
    createButton.removeListener (this);
    table.setModel (nullptr);
}

void XConsole3rdPartyProtocolListScreen::XaddScreenListener (XDialogScreenListener* listener)
{
    if (listener != nullptr)
        screenListeners.addIfNotAlreadyThere (listener);
}

void XConsole3rdPartyProtocolListScreen::XremoveScreenListener (XDialogScreenListener* listener)
{
    screenListeners.removeAllInstancesOf (listener);
}

void XConsole3rdPartyProtocolListScreen::xtellListeners (KorvelDialogScreenAction action)
{
    // Over a copy: a listener may remove itself while it is told.
    const auto listeners = screenListeners;
    for (auto* listener : listeners)
        listener->XdialogScreenActionHandler (action);
}

//==============================================================================
void XConsole3rdPartyProtocolListScreen::XactivateScreen()
{
    definitionIDs.clear();
    rows.clear();

    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    definitionIDs = libraries->XgetDefinitionIDList (KorvelDefintionLibraryGenericProtocol);
    definitionIDs.sort();

    for (const int id : definitionIDs)
    {
        const auto definition = libraries->XgetDefinition ((unsigned int) id);
        if (auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (definition.get()))
            rows.add (protocol);
    }

    table.updateContent();
    repaint();
}

void XConsole3rdPartyProtocolListScreen::XdeactivateScreen()
{
    definitionIDs.clear();
    rows.clear();
    table.updateContent();
    repaint();
}

int XConsole3rdPartyProtocolListScreen::getNumRows()
{
    return jmin (definitionIDs.size(), rows.size());
}

XGenericProtocolDefinition* XConsole3rdPartyProtocolListScreen::xrowDefinition (int row) const
{
    return row >= 0 && row < jmin (definitionIDs.size(), rows.size()) ? rows[row].get() : nullptr;
}

//==============================================================================
void XConsole3rdPartyProtocolListScreen::paintRowBackground (Graphics& g, int row, int width, int height, bool isSelected)
{
    XSiteListSupport::XpaintRowBackground (g, row, width, height, isSelected);
}

void XConsole3rdPartyProtocolListScreen::paintCell (Graphics& g, int row, int column, int width, int height, bool)
{
    XSiteListSupport::XpaintCellLines (g, width, height);

    const auto* definition = xrowDefinition (row);
    if (definition == nullptr)
        return;

    switch (column)
    {
        case XColumnIDNumber:       XSiteListSupport::XpaintCellText (g, String (definition->XgetDefinitionID()), width, height, false); break;
        case XColumnName:           XSiteListSupport::XpaintCellText (g, definition->XgetDefinitionName(), width, height, false); break;
        case XColumnDescription:    XSiteListSupport::XpaintCellText (g, definition->XgetDefinitionDescription(), width, height, false); break;
        case XColumnManufacturer:   XSiteListSupport::XpaintCellText (g, definition->XgetManufacturer(), width, height, false); break;
        case XColumnType:
            if (definition->XisCustomProtocol())
            {
                g.setColour (Colours::pink);
                g.fillRect (0, 0, width, height);
                XSiteListSupport::XpaintCellLines (g, width, height);
            }
            XSiteListSupport::XpaintCellText (g, definition->XisCustomProtocol() ? "Custom Defined" : "System Defined", width, height, false);
            break;
        case XColumnDetails:
        case XColumnEdit:
        case XColumnDelete:
            // Shows only where no button covers the cell: the Delete column of a built-in protocol.
            XSiteListSupport::XpaintCellText (g, "N/A", width, height, true);
            break;
        default:
            break;
    }
}

Component* XConsole3rdPartyProtocolListScreen::refreshComponentForCell (int row, int column, bool, Component* existing)
{
    // A cell is bound to its row at creation: one made for another row is never reused.
    delete existing;

    const auto* definition = xrowDefinition (row);
    if (definition == nullptr)
        return nullptr;

    const bool custom = definition->XisCustomProtocol();
    switch (column)
    {
        case XColumnDetails:
        {
            auto* cell = new XButtonTableComponent (row, column, this, "Details", C_actionDetails);
            cell->XgetUIComponent()->setEnabled (! custom);
            return cell;
        }
        case XColumnEdit:
            return new XButtonTableComponent (row, column, this, custom ? "Edit" : "Create Copy", C_actionEdit);
        case XColumnDelete:
        {
            if (! custom)
                return nullptr;
            auto* cell = new XButtonTableComponent (row, column, this, "Delete", C_actionDelete);
            cell->XsetColour (Colours::pink);
            return cell;
        }
        default:
            return nullptr;
    }
}

//==============================================================================
bool XConsole3rdPartyProtocolListScreen::XperformAction (int row, int, KorvelTableAction action)
{
    auto* definition = xrowDefinition (row);
    if (definition == nullptr)
        return true;

    switch (action)
    {
        case C_actionDetails:
            selected = definition;
            xtellListeners (KorvelDialogScreenActionRowFirst);
            break;
        case C_actionEdit:
            selected = definition;
            xtellListeners (KorvelDialogScreenActionRowSecond);
            break;
        case C_actionDelete:
            selected = definition;
            xdeleteProtocol (*definition);
            break;
        default:
            break;
    }
    return true;
}

void XConsole3rdPartyProtocolListScreen::xdeleteProtocol (XGenericProtocolDefinition& definition)
{
    // Only custom protocols carry a Delete button; the check keeps a built-in one safe all the same.
    if (! definition.XisCustomProtocol())
        return;

    const String question = "Are you sure you want to delete custom protocol \"" + definition.XgetDefinitionName() + " ("
                            + String (definition.XgetDefinitionID()) + ")\"";
    if (! XMessageBox::XshowOkCancelMessage (question))
        return;

    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    libraries->XremoveDefinition (KorvelDefintionLibraryGenericProtocol, definition.XgetDefinitionID());

    // A file that could not be rewritten still holds the protocol: it returns at the next start.
    if (! libraries->XupdateCustomGenericProtocolXML())
    {
        XLogger::Xlog (XLogLevelError, "XConsole3rdPartyProtocolListScreen::XperformAction: Error saving custom XML file");
        XMessageBox::XshowWarningMessage ("Error saving custom XML file. The protocol is removed for this run, "
                                          "but the custom protocol file still holds it.");
    }

    XdeactivateScreen();
    XactivateScreen();
}

//==============================================================================
void XConsole3rdPartyProtocolListScreen::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    information.setBounds (10, 10, w - 120, 50);
    createButton.setBounds (w - 110, 20, 100, 30);
    table.setBounds (10, 60, w - 20, h - 70);
}

void XConsole3rdPartyProtocolListScreen::buttonClicked (Button* button)
{
    if (button != &createButton)
        return;

    selected = nullptr;
    xtellListeners (KorvelDialogScreenActionNewEntry);
}
