#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleScreenDialog.h"

class XConsoleProjectPrintScreen;
class XProjectContainer;

/*  The drawing export dialog: the screen of a project's drawings and export choices in a scroll
    window above one "Ok" button, which lets the project go and ends the dialog with 1. */
class XConsoleProjectPrintDialog : public XConsoleScreenDialog,
                                   public XSingletonDialog<XConsoleProjectPrintDialog>
{
public:
    XConsoleProjectPrintDialog();
    ~XConsoleProjectPrintDialog() override;

    // The project must stay valid until "Ok" or XdeactivateDialog.
    void XsetupDialog (XProjectContainer* project);
    void XdeactivateDialog();

    static XConsoleProjectPrintScreen* XgetScreen() noexcept    { return C_PrintScreen; }

    static constexpr int C_resultOk = 1;

    void buttonClicked (Button* button) override;

private:
    static inline XConsoleProjectPrintScreen* C_PrintScreen = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleProjectPrintDialog)
};
