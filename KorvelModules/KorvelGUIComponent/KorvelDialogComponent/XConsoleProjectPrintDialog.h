#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XConsoleProjectPrintScreen;
class XProjectContainer;
class XScrollWindow;

/*  The drawing export dialog: the screen of a project's drawings and export choices in a scroll
    window above one "Ok" button, which lets the project go and ends the dialog with 1. */
class XConsoleProjectPrintDialog : public XBaseDialog,
                                   public Component,
                                   public Button::Listener,
                                   public XSingletonDialog<XConsoleProjectPrintDialog>
{
public:
    XConsoleProjectPrintDialog();
    ~XConsoleProjectPrintDialog() override;

    // The project must stay valid until "Ok" or XdeactivateDialog.
    void XsetupDialog (XProjectContainer* project);
    void XdeactivateDialog();

    static XConsoleProjectPrintScreen* XgetScreen() noexcept    { return C_PrintScreen; }
    Button& XgetOkButton() noexcept                              { return okButton; }

    static constexpr int C_resultOk = 1;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    static inline XConsoleProjectPrintScreen* C_PrintScreen = nullptr;
    static inline XScrollWindow* C_PrintScroll = nullptr;

    TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleProjectPrintDialog)
};
