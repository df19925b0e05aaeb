/*
 * Shows the values one preset stores as a read-only table and wraps that table in a dialog. Set-up
 * passes the project and preset ID to the screen, which has the project fill an array of pointers;
 * the table then pulls its row count and cell texts from that array as it paints. A cell's text
 * can depend on the row before it, so the array's order matters as much as its content. The screen
 * and its scroll window sit in static pointers that the dialog's constructor fills and its
 * destructor empties, so set-up and deactivation need a living dialog.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePresetDetailDialog.h"
#include "KorvelDataModel/KorvelCompilableComponent/XModulePreset.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListSupport.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"

namespace
{
    // The input channel numbers above this mean none.
    constexpr int C_highestInputChannel = 254;

    // A null text becomes an empty string, so two missing names compare as equal in the repeat
    // checks below.
    String xtextOf (const String* text)    { return text != nullptr ? *text : String(); }
}

XConsolePresetDetailScreen::XConsolePresetDetailScreen()
{
    struct XColumn { int id; int label; int width; };
    const XColumn columns[] = { { C_deviceColumn, 546, 180 }, { C_moduleColumn, 547, 180 }, { C_inputColumn, 548, 60 },
                                { C_channelColumn, 549, 60 }, { C_parameterColumn, 550, 100 }, { C_valueColumn, 563, 120 } };
    // No sortable flag: a header click must not reorder rows, because XgetCellText compares
    // neighbours in the array's order. Dragging a column is harmless, as cells are addressed by
    // column ID, not by position.
    const int flags = TableHeaderComponent::visible | TableHeaderComponent::resizable | TableHeaderComponent::draggable
                      | TableHeaderComponent::appearsOnColumnMenu;
    for (const auto& column : columns)
        table.getHeader().addColumn (XLabelText::XgetLabel (column.label), column.id, column.width, 40, -1, flags);

    table.setModel (this);
    table.setColour (ListBox::outlineColourId, Colours::grey);
    table.setOutlineThickness (1);
    addAndMakeVisible (table);
    setSize (740, 530);
}

XConsolePresetDetailScreen::~XConsolePresetDetailScreen()
{
    // Members are destroyed after this body, so the table is still alive here and must let go of
    // its model first.
    table.setModel (nullptr);
}

void XConsolePresetDetailScreen::XactivateScreen (XProjectContainer* projectToUse, uint16 presetID)
{
    project = projectToUse;
    // Emptied before the project is checked, so a null project gives an empty table instead of the
    // last preset's rows.
    values.clear();
    if (project != nullptr)
        project->XfillProjectPresetList (values, presetID);
    // This takes in the new row count; the repaint covers rows whose text changed while the count
    // stayed the same.
    table.updateContent();
    table.repaint();
}

void XConsolePresetDetailScreen::XdeActivateScreen()
{
    project = nullptr;
    values.clear();
}

void XConsolePresetDetailScreen::resized()
{
    table.setBounds (10, 10, getWidth() - 20, getHeight() - 20);
}

int XConsolePresetDetailScreen::getNumRows()
{
    return values.size();
}

void XConsolePresetDetailScreen::paintRowBackground (Graphics& g, int row, int width, int height, bool selected)
{
    XSiteListSupport::XpaintRowBackground (g, row, width, height, selected);
}

String XConsolePresetDetailScreen::XgetCellText (int row, int columnID) const
{
    // Array's operator[] answers null for an index out of range, so a bad row gives an empty text.
    auto* value = values[row];
    if (value == nullptr)
        return {};
    auto* before = row > 0 ? values[row - 1] : nullptr;
    const auto device = xtextOf (value->XgetListDeviceName());
    const bool newDevice = before == nullptr || device != xtextOf (before->XgetListDeviceName());

    switch (columnID)
    {
        case C_deviceColumn:
            return newDevice ? device : String();
        case C_moduleColumn:
        {
            const auto module = xtextOf (value->XgetListComponentName());
            // The test of newDevice comes first and guards the use of before, which is null on row
            // 0. It also shows a module again under a new device: rows A/M, A/M, B/M read "A M",
            // blank, "B M".
            return newDevice || module != xtextOf (before->XgetListComponentName()) ? module : String();
        }
        case C_inputColumn:
            // Stored from 0, shown from 1: 0 reads "1", 254 reads "255", and 255 gives label 551.
            return value->XgetListChannel() > C_highestInputChannel ? XLabelText::XgetLabel (551) : String (value->XgetListChannel() + 1);
        case C_channelColumn:
            return value->XgetListAux() < 0 ? XLabelText::XgetLabel (551) : String (value->XgetListAux() + 1);
        case C_parameterColumn:
            return xtextOf (value->XgetListParameterName());
        case C_valueColumn:
            return value->XgetListDisplayText();
        default:
            return {};
    }
}

void XConsolePresetDetailScreen::paintCell (Graphics& g, int row, int columnID, int width, int height, bool)
{
    XSiteListSupport::XpaintCellLines (g, width, height);
    // The table is not told when deactivation empties the array, so a later paint can still ask
    // for a row that is gone.
    if (row < 0 || row >= values.size() || values.getUnchecked (row) == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XConsolePresetDetailScreen::paintCell: Invalid row number");
        return;
    }
    if (columnID < C_deviceColumn || columnID > C_valueColumn)
    {
        XLogger::Xlog (XLogLevelError, "XConsolePresetDetailScreen::paintCell: Invalid Column ID");
        return;
    }
    const auto text = XgetCellText (row, columnID);
    if (text.isNotEmpty())
        XSiteListSupport::XpaintCellText (g, text, width, height, false);
}

//==============================================================================
XConsolePresetDetailDialog::XConsolePresetDetailDialog()
{
    C_presetDetailScreen = new XConsolePresetDetailScreen();
    C_presetDetailScroll = new XScrollWindow();
    C_presetDetailScroll->setViewedComponent (C_presetDetailScreen, false);
    addAndMakeVisible (C_presetDetailScroll);

    okButton.setButtonText (XLabelText::XgetLabel (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    // Comes last because it triggers resized(), which uses both the scroll window and the screen.
    setSize (760, 580);
}

XConsolePresetDetailDialog::~XConsolePresetDetailDialog()
{
    // The scroll window goes first, while the screen it views still exists. The exchange clears
    // the static pointer before the delete runs, so XgetScreen cannot hand out a deleted screen.
    delete std::exchange (C_presetDetailScroll, nullptr);
    delete std::exchange (C_presetDetailScreen, nullptr);
}

void XConsolePresetDetailDialog::XsetupDialog (XProjectContainer* project, uint16 presetID)
{
    C_presetDetailScreen->XactivateScreen (project, presetID);
}

void XConsolePresetDetailDialog::XdeactivateDialog()
{
    C_presetDetailScreen->XdeActivateScreen();
}

void XConsolePresetDetailDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsolePresetDetailDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    C_presetDetailScroll->setBounds (0, 0, w - 4, h - 54);
    // Only the width follows the dialog: 760 gives 736, and below 704 it stays at 680 and the view
    // scrolls sideways. The height stays at 530, slightly more than the 526 visible at the default
    // size.
    C_presetDetailScreen->setSize (jmax (680, w - 24), C_presetDetailScreen->getHeight());
    okButton.setBounds ((w - 74) / 2, h - 39, 70, 30);
}

void XConsolePresetDetailDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (C_okResult);
}
