#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListSupport.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

int XSiteListSupport::XlistHeight (int rows) noexcept
{
    return XtableHeight (rows) + C_tableTop;
}

int XSiteListSupport::XtableHeight (int rows) noexcept
{
    // A list long enough to overflow the figure is shown as high as the largest component.
    const int64 height = (int64) jmax (0, rows) * C_rowHeight + C_tableFrameHeight;
    return (int) jmin (height, (int64) std::numeric_limits<int>::max() - C_tableTop);
}

unsigned int XSiteListSupport::XholdMinHeight (unsigned int height) noexcept
{
    return jmin (height, C_maxMinHeight);
}

void XSiteListSupport::XsizeList (XBaseContainer* container, Component* table, int width, int listHeight, unsigned int minHeight)
{
    if (container == nullptr || table == nullptr)
        return;

    container->XsetContainerSize (width, jmax (listHeight, (int) XholdMinHeight (minHeight)));
    table->setBounds (0, 0, width, listHeight);
}

//==============================================================================
void XSiteListSupport::XbuildScreen (Component& screen, Label& help, const String& helpText, int helpHeight,
                                     TextButton& byName, TextButton& byOther, Button::Listener& buttonListener,
                                     TableListBox& table, TableListBoxModel& model, const XColumn* columns, int count)
{
    const int width = screen.getWidth();

    help.setInterceptsMouseClicks (false, false);
    help.setColour (Label::backgroundColourId, XGUIConstant::C_editorColour);
    help.setJustificationType (Justification::centredLeft);
    help.setText (helpText, dontSendNotification);
    help.setBounds (0, 0, width, helpHeight);
    screen.addAndMakeVisible (help);

    for (auto* button : { &byName, &byOther })
    {
        button->addListener (&buttonListener);
        screen.addAndMakeVisible (*button);
    }
    byName.setBounds (0, C_sortButtonY, C_sortButtonWidth, C_sortButtonHeight);
    byOther.setBounds (C_sortButtonWidth, C_sortButtonY, C_sortButtonWidth, C_sortButtonHeight);
    XcolourSortButtons (byName, byOther);

    table.setModel (&model);
    table.setColour (ListBox::outlineColourId, Colours::grey);
    table.setOutlineThickness (1);
    table.setRowHeight (C_rowHeight);
    auto& header = table.getHeader();
    for (int i = 0; i < count; ++i)
        header.addColumn (columns[i].title, columns[i].id, columns[i].width, columns[i].minimumWidth,
                          columns[i].maximumWidth > 0 ? columns[i].maximumWidth : -1, C_columnFlags);
    screen.addAndMakeVisible (table);
}

void XSiteListSupport::XlayoutScreen (Component& screen, TableListBox& table, int width, int rows)
{
    screen.setBounds (0, 0, width, XlistHeight (rows));
    table.setBounds (0, C_tableTop, width, XtableHeight (rows));
}

void XSiteListSupport::XcolourSortButtons (Button& active, Button& other)
{
    active.setColour (TextButton::buttonColourId, Colours::grey);
    other.setColour (TextButton::buttonColourId, Colours::lightgrey);
}

//==============================================================================
void XSiteListSupport::XpaintRowBackground (Graphics& g, int row, int width, int height, bool selected)
{
    if (selected)
        g.fillAll (Colours::lightblue);
    else if ((row & 1) != 0)
        g.fillAll (Colour (C_oddRowColour));
    ignoreUnused (width, height);
}

void XSiteListSupport::XpaintCellLines (Graphics& g, int width, int height)
{
    g.setColour (Colours::grey);
    g.drawLine (0.0f, (float) height, (float) width, (float) height);
    g.drawLine ((float) width, 0.0f, (float) width, (float) height);
}

void XSiteListSupport::XpaintCellText (Graphics& g, const String& text, int width, int height, bool centred)
{
    g.setColour (Colours::grey);
    g.drawText (text, C_textInset, 0, width - 2 * C_textInset, height,
                centred ? Justification::centred : Justification::centredLeft, true);
}

//==============================================================================
XSiteListSupport::XNameCheck XSiteListSupport::XcheckNewName (const String& text, const String& currentName, bool limitLength)
{
    if (text.isEmpty())
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_emptyNameMessage));
        return XNameRefused;
    }

    if (text == currentName)
        return XNameUnchanged;

    String invalid;
    if (! XUtility::Xvalidate3rdPartyControlName (text, invalid))
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_invalidCharMessage) + invalid);
        return XNameRefused;
    }

    if (limitLength && ! XUtility::Xvalidate3rdPartyControlNameLength (text))
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_longNameMessage));
        return XNameRefused;
    }

    return XNameToRename;
}

void XSiteListSupport::XwarnRefusal (const String& reason)
{
    XMessageBox::XshowWarningMessage (reason);
}

bool XSiteListSupport::XaskToDelete (const String& question)
{
    return XMessageBox::XshowYesNoMessage (question + "\n\n" + XLiteral::XgetString (C_proceedMessage));
}
