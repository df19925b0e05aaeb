/*
 * Gives table-based list screens one shared way to size, build and paint themselves and to check
 * edits to their entries. XbuildScreen puts the parts on a screen once, and XlayoutScreen then
 * places the table from the row count. The height methods build on each other, so the screen and
 * its table agree on where the list ends. Renames and deletions go through a callback from the
 * caller: the code here asks and warns, while the callback changes the data and gives a reason
 * when it fails. The sizing, painting and entry methods keep no state between calls.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListSupport.h"
#include "KorvelDataModel/KorvelBaseComponent/XDragableComponent.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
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
    // The product is formed in 64 bits so that a huge row count cannot wrap. The cap leaves room
    // for C_tableTop, which XlistHeight adds afterwards in plain int.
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

    // The minimum is clamped while still unsigned, because a value above the int range would turn
    // negative in the cast and lose to listHeight. With a list height of 200 and a held minimum of
    // 500, the container becomes 500 high and the table stays at 200.
    container->XsetContainerSize (width, jmax (listHeight, (int) XholdMinHeight (minHeight)));
    table->setBounds (0, 0, width, listHeight);
}

//==============================================================================
void XSiteListSupport::XbuildScreen (Component& screen, Label& help, const String& helpText, int helpHeight,
                                     TextButton& byName, TextButton& byOther, Button::Listener& buttonListener,
                                     TableListBox& table, TableListBoxModel& model, const XColumn* columns, int count)
{
    // The width is read once here, so the screen must already have its width when this is called.
    // The table gets no bounds until XlayoutScreen.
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
    // Sorting by name is shown as the active order from the start.
    XcolourSortButtons (byName, byOther);

    table.setModel (&model);
    table.setColour (ListBox::outlineColourId, Colours::grey);
    table.setOutlineThickness (1);
    table.setRowHeight (C_rowHeight);
    auto& header = table.getHeader();
    // A maximum width of zero or less is passed as -1, which JUCE takes as no upper limit.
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

// Only the colours change, so the caller passes the buttons in swapped order when the other
// sorting becomes active.
void XSiteListSupport::XcolourSortButtons (Button& active, Button& other)
{
    active.setColour (TextButton::buttonColourId, Colours::grey);
    other.setColour (TextButton::buttonColourId, Colours::lightgrey);
}

void XSiteListSupport::XResizeListeners::XaddListener (XEditorListResizedListener* listener)
{
    jassert (listener != nullptr);
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XSiteListSupport::XResizeListeners::XremoveListener (XEditorListResizedListener* listener)
{
    jassert (listener != nullptr);
    listeners.removeFirstMatchingValue (listener);
}

void XSiteListSupport::XResizeListeners::XtellListeners (int width, int height) const
{
    // Walking a copy lets a listener add or remove listeners from its callback without shifting
    // the array being walked; such changes count from the next call.
    const auto copy = listeners;
    for (auto* listener : copy)
        listener->XlistResized (width, height);
}

// Follows the JUCE rule for cell components: the existing one is either returned for reuse or
// deleted here. The cast also gives null for a cell of another type, which is then replaced, and
// deleting a null pointer does nothing.
Component* XSiteListSupport::XnameCell (Component* existing, int row, int column, XBaseTableScreen& screen, const String& name)
{
    auto* cell = dynamic_cast<XTextEditorTableComponent*> (existing);
    if (cell == nullptr)
    {
        delete existing;
        cell = new XTextEditorTableComponent (row, column, &screen);
    }
    String text (name);
    cell->XsetEditorText (text);
    return cell;
}

Component* XSiteListSupport::XdeleteCell (Component* existing, int row, int column, XBaseTableScreen& screen)
{
    // An existing button is returned untouched, since its label is the same in every row.
    if (auto* cell = dynamic_cast<XButtonTableComponent*> (existing))
        return cell;
    delete existing;
    return new XButtonTableComponent (row, column, &screen, XLabelText::XgetLabel (C_deleteLabel), 0);
}

//==============================================================================
void XSiteListSupport::XpaintRowBackground (Graphics& g, int row, int width, int height, bool selected)
{
    // Selection wins over the striping. Unselected even rows, row 0 included, paint nothing and
    // show the table's own background.
    if (selected)
        g.fillAll (Colours::lightblue);
    else if ((row & 1) != 0)
        g.fillAll (Colour (C_oddRowColour));
    ignoreUnused (width, height);
}

// Draws the bottom and right edges only; the cells above and to the left supply the other two, so
// shared borders are not drawn twice.
void XSiteListSupport::XpaintCellLines (Graphics& g, int width, int height)
{
    g.setColour (Colours::grey);
    g.drawLine (0.0f, (float) height, (float) width, (float) height);
    g.drawLine ((float) width, 0.0f, (float) width, (float) height);
}

void XSiteListSupport::XpaintCellText (Graphics& g, const String& text, int width, int height, bool centred)
{
    g.setColour (Colours::grey);
    // The inset is taken off both sides, and the final true lets JUCE shorten text that doesn't
    // fit with an ellipsis.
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

    // Tested before the validation, so leaving an existing name as it is never raises a warning,
    // even if that name would not pass the checks below.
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

// Here XNameToRename means that the rename has been done. The callback runs only for a changed
// name that passed the checks, and its failure is shown and returned as XNameRefused.
XSiteListSupport::XNameCheck XSiteListSupport::XrenameEntry (const String& text, const String& currentName, bool limitLength,
                                                            const std::function<bool (String& reason)>& rename)
{
    const auto check = XcheckNewName (text, currentName, limitLength);
    if (check != XNameToRename)
        return check;

    String reason;
    if (rename (reason))
        return XNameToRename;

    XMessageBox::XshowWarningMessage (reason);
    return XNameRefused;
}

// False covers both a declined question and a failed removal; only the failure shows a warning,
// with notFound standing in when the callback gave no reason.
bool XSiteListSupport::XdeleteEntry (const String& question, const String& notFound, const std::function<bool (String& reason)>& remove)
{
    if (! XMessageBox::XshowYesNoMessage (question + "\n\n" + XLiteral::XgetString (C_proceedMessage)))
        return false;

    String reason;
    if (remove (reason))
        return true;

    XMessageBox::XshowWarningMessage (reason.isNotEmpty() ? reason : notFound);
    return false;
}

//==============================================================================
bool XSiteListSupport::XaddEntry (XBaseContainer* shown, bool isList, XSizableComponent* component, const char* editorName)
{
    if (component == nullptr || shown == nullptr)
    {
        XLogger::Xlog (XLogLevelError, String (editorName) + "::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }

    // A list turns away Taldor-only components without a message or log entry; a container that is
    // not a list takes them.
    if (isList)
        if (auto* dragable = dynamic_cast<XDragableComponent*> (component); dragable != nullptr && dragable->XisTaldorOnly())
            return false;

    shown->XaddChild (component);
    return true;
}
