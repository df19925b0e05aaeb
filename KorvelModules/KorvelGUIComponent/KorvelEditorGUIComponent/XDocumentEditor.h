#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"

/*  The editor of a drawing document (the project's system view, a processor's schematic, the
    project's control-logic schematic): the editor base plus the document box, a title block in
    the drawing's lower-right corner with the project's company, address and author and the
    document's title, number and date. A double-click in the box, or the "Document Details"
    property row, opens the document data dialog; the document grows to fit its content whenever a
    move or resize ends.

    The dialog keeps the project and document until it is deactivated, so an editor that goes
    while its dialog is up ends that dialog first. Message thread only. */
class XDocumentEditor : public XBaseEditor,
                        public XModalDialogResultListener
{
public:
    explicit XDocumentEditor (XBaseContainer* container);
    ~XDocumentEditor() override;

    // Shows or hides the document box (no repaint).
    void XshowDocumentBox (bool show) noexcept    { documentBoxShown = show; }
    bool XisDocumentBoxShown() const noexcept     { return documentBoxShown; }

    void XguiComponentEndMoveResizeRequestHandler() override;
    void paint (Graphics& g) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    // Stops listening to dialog results at the first one; repaints after the document dialog.
    void XmodalDialogResultCallback (int dialogID, int result) override;
    // Opens the document data dialog for a double-click inside the shown box while editing.
    void mouseDoubleClick (const MouseEvent& event) override;

    // The box: its size, title bar, frame, rows and cells.
    static constexpr int C_boxWidth = 300;
    static constexpr int C_boxHeight = 200;
    static constexpr int C_boxTitleHeight = 15;
    static constexpr int C_boxFrameThickness = 5;
    static constexpr int C_boxRowLineThickness = 2;
    static constexpr int C_boxFirstRow = 120;
    static constexpr int C_boxRowStep = 20;
    static constexpr int C_boxRowCount = 4;
    static constexpr int C_boxLabelX = 5;
    static constexpr int C_boxLabelWidth = 50;
    static constexpr int C_boxValueX = 60;
    static constexpr int C_boxValueWidth = 230;
    static constexpr int C_boxCellHeight = 15;
    static constexpr int C_boxCompanyY = 20;
    static constexpr int C_boxCompanyHeight = 25;
    static constexpr int C_boxAddressY = 50;
    static constexpr int C_boxAddressHeight = 65;
    static constexpr int C_boxAddressLines = 5;
    static constexpr int C_boxTextWidth = 290;
    // The row labels "Title :", "Number :", "Author :", "Date :".
    static constexpr int C_titleLabelID = 396;
    static constexpr int C_numberLabelID = 397;
    static constexpr int C_authorLabelID = 401;
    static constexpr int C_dateLabelID = 398;
    // The property row that opens the dialog and its value text "Document Details".
    static constexpr int C_documentDetailsRow = 159;
    static constexpr int C_documentDetailsLabelID = 573;
    // The dialog: ID and title "Project Information".
    static constexpr int C_documentDialogID = 1;
    static constexpr int C_documentDialogTitleLabelID = 105;

protected:
    // Sets up and shows the document data dialog, listening for its result.
    void xopenDocumentDataDialog();
    // The drawing's size: the container's while printing, the component's otherwise.
    Rectangle<int> xdrawingArea() const;

    bool documentBoxShown = true;
    // A dialog of this editor is up and its result not yet heard.
    bool listensToDialog = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDocumentEditor)
};
