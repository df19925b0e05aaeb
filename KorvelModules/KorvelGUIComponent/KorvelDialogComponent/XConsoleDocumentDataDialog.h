#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDocumentDataScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"

/*  Edits the descriptive data of a project and of one of its drawing documents (the document
    editor opens it, titled "Project Information"). OK writes the changed texts and ends with 1;
    Cancel, the window's close button and Escape end with 0 and change nothing. */
class XConsoleDocumentDataDialog : public XBaseDialog,
                                   public Component,
                                   public Button::Listener,
                                   public XSingletonDialog<XConsoleDocumentDataDialog>
{
public:
    XConsoleDocumentDataDialog();
    ~XConsoleDocumentDataDialog() override;

    // Either may be null; both must stay valid until XdeactivateDialog.
    void XsetupDialog (XProjectContainer* project, XDocumentContainer* document);
    void XdeactivateDialog();

    static constexpr int C_okResult = 1;
    static constexpr int C_cancelResult = 0;
    int XgetCancelResult() const override    { return C_cancelResult; }

    XConsoleDocumentDataScreen& XgetScreen() noexcept    { return screen; }
    XScrollWindow& XgetScrollWindow() noexcept           { return scroll; }
    Button& XgetOkButton() noexcept                      { return okButton; }
    Button& XgetCancelButton() noexcept                  { return cancelButton; }

    void buttonClicked (Button* button) override;
    void paint (Graphics& g) override;
    void resized() override;

private:
    XConsoleDocumentDataScreen screen;
    XScrollWindow scroll;
    TextButton okButton;
    TextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleDocumentDataDialog)
};
