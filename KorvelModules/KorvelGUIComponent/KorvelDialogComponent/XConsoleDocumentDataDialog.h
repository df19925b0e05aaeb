#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDocumentDataScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleScreenDialog.h"

/*  Edits the descriptive data of a project and of one of its drawing documents (the document
    editor opens it, titled "Project Information"). OK writes the changed texts and ends with 1;
    Cancel, the window's close button and Escape end with 0 and change nothing. */
class XConsoleDocumentDataDialog : public XConsoleScreenDialog,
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

    void buttonClicked (Button* button) override;

private:
    XConsoleDocumentDataScreen screen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleDocumentDataDialog)
};
