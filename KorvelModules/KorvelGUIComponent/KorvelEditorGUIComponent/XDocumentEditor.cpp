/*
 * Draws a title block over the lower-right corner of a drawing and opens the dialog that edits its
 * data. Painting runs the base first, then the block's frame and labels, and last the texts read
 * from the project and the document. A double-click in the block and a property row lead to the
 * same opening routine, which registers the editor for the dialog's result; the result callback
 * and the destructor each take that registration back. One flag tells the destructor whether a
 * dialog is still up.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDocumentEditor.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDocumentDataDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"

XDocumentEditor::XDocumentEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
}

XDocumentEditor::~XDocumentEditor()
{
    // Taken off before the window is ended below, so its result cannot come back to an editor that
    // is being destroyed.
    XModalDialog::XremoveDialogResultListener (this);

    // The dialog this editor opened still holds the project and the document: it lets them go
    // and its window ends as cancelled, so nothing reaches the containers after this editor.
    if (listensToDialog)
    {
        listensToDialog = false;
        auto* dialog = XConsoleDocumentDataDialog::XgetInstance();
        dialog->XdeactivateDialog();
        if (auto* window = dialog->findParentComponentOfClass<DialogWindow>())
            window->exitModalState (dialog->XgetCancelResult());
    }
}

//==============================================================================
Rectangle<int> XDocumentEditor::xdrawingArea() const
{
    // In print the box must sit at the drawing's corner, whatever size the component has on
    // screen; without a container the component's bounds serve.
    if (printing && shownContainer != nullptr)
        return { 0, 0, shownContainer->XgetContainerWidth(), shownContainer->XgetContainerHeight() };
    return getLocalBounds();
}

void XDocumentEditor::paint (Graphics& g)
{
    XBaseEditor::paint (g);

    if (! documentBoxShown)
        return;

    const auto area = xdrawingArea();
    // For a drawing of 1000 by 800 the box starts at 700, 600 and ends flush with both edges. A
    // drawing smaller than the box gives a negative start, which cuts off the left or upper part.
    const int left = area.getWidth() - C_boxWidth;
    const int top = area.getHeight() - C_boxHeight;

    g.setColour (Colours::white);
    g.fillRect (left, top, C_boxWidth, C_boxHeight);
    g.setColour (Colours::grey);
    g.fillRect (left, top, C_boxWidth, C_boxTitleHeight);
    g.drawRect (left, top, C_boxWidth, C_boxHeight, C_boxFrameThickness);

    const int labels[C_boxRowCount] = { C_titleLabelID, C_numberLabelID, C_authorLabelID, C_dateLabelID };
    g.setFont (XLookAndFeel::C_fontSizeSmall);
    for (int row = 0; row < C_boxRowCount; ++row)
    {
        // Rows start 120, 140, 160 and 180 below the box top, and the last cell ends at 195, where
        // the 5-pixel frame begins. A fifth row would need a higher box.
        const int y = top + C_boxFirstRow + row * C_boxRowStep;
        g.drawLine ((float) left, (float) y, (float) area.getWidth(), (float) y, (float) C_boxRowLineThickness);
        g.drawText (XLabelText::XgetLabel (labels[row]), left + C_boxLabelX, y, C_boxLabelWidth, C_boxCellHeight,
                    Justification::centredLeft, true);
    }

    auto* document = dynamic_cast<XDocumentContainer*> (shownContainer);
    // Frame and labels are already drawn by now: a container that is not a document, or an editor
    // without a project, shows an empty form.
    if (document == nullptr || editingProject == nullptr)
        return;

    g.setColour (Colours::black);
    g.setFont (XLookAndFeel::C_fontSizeTitle);
    String company = editingProject->XgetProjectCompanyName();
    if (company.isEmpty())
        company = editingProject->XgetComponentName();
    g.drawText (company, left + C_boxLabelX, top + C_boxCompanyY, C_boxTextWidth, C_boxCompanyHeight, Justification::centred, true);

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.drawFittedText (editingProject->XgetProjectCompanyAddress(), left + C_boxLabelX, top + C_boxAddressY, C_boxTextWidth,
                      C_boxAddressHeight, Justification::centred, C_boxAddressLines);

    // Same order as the label IDs above: both arrays are read by row number, so they have to
    // change together.
    const String values[C_boxRowCount] = { document->XgetDocumentTitle(), document->XgetDocumentNumber(),
                                           editingProject->XgetProjectAuthor(), document->XgetDocumentModifiedDate() };
    for (int row = 0; row < C_boxRowCount; ++row)
        g.drawText (values[row], left + C_boxValueX, top + C_boxFirstRow + row * C_boxRowStep, C_boxValueWidth, C_boxCellHeight,
                    Justification::centredLeft, true);
}

//==============================================================================
void XDocumentEditor::mouseDoubleClick (const MouseEvent& event)
{
    // The component's own size, also while printing.
    if (documentBoxShown && editingState && event.x > getWidth() - C_boxWidth && event.y > getHeight() - C_boxHeight)
        xopenDocumentDataDialog();
}

void XDocumentEditor::xopenDocumentDataDialog()
{
    auto* document = dynamic_cast<XDocumentContainer*> (shownContainer);
    auto* dialog = XConsoleDocumentDataDialog::XgetInstance();
    dialog->XsetupDialog (editingProject, document);
    // Registered and flagged before the dialog is shown, so a result cannot arrive unheard.
    XModalDialog::XaddDialogResultListener (this);
    listensToDialog = true;
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (C_documentDialogTitleLabelID), true, false, C_documentDialogID);
}

// The result number is not read, so a cancelled dialog repaints too.
void XDocumentEditor::XmodalDialogResultCallback (int dialogID, int)
{
    XModalDialog::XremoveDialogResultListener (this);
    listensToDialog = false;
    if (dialogID == C_documentDialogID)
        repaint();
}

//==============================================================================
bool XDocumentEditor::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XBaseEditor::XloadPropertyAttributes (list, editing, movable))
        return false;

    var details (XLabelText::XgetLabel (C_documentDetailsLabelID));
    list.XaddPropertyData ((KorvelPropertyID) C_documentDetailsRow, false, details);
    return true;
}

bool XDocumentEditor::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XBaseEditor::XupdatePropertyAttributes (id, value))
    {
        repaint();
        return true;
    }

    // Opening the dialog changes no property value by itself, so this row returns false like an
    // unknown ID; the repaint comes with the dialog's result.
    if ((int) id == C_documentDetailsRow)
        xopenDocumentDataDialog();
    return false;
}

//==============================================================================
void XDocumentEditor::XguiComponentEndMoveResizeRequestHandler()
{
    XBaseEditor::XguiComponentEndMoveResizeRequestHandler();

    if (auto* document = dynamic_cast<XDocumentContainer*> (shownContainer); document != nullptr && editingProject != nullptr)
        document->XresizeDocumentContainerBasedOnChild();
}
