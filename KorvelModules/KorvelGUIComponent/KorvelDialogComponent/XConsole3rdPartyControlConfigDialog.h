#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XControlBaseComponent;
class XConsole3rdPartyControlConfigScreen;
class XScrollWindow;

/*  The 3rd-party control object name dialog: the name screen in a scroll window above "Ok" and
    "Cancel". "Ok" (or Return on a free name in the name field) writes the name into the model
    and ends with 1; when there is nothing to write, or the model refuses, the dialog stays open.
    "Cancel", the close button and Escape end with 0 and change nothing. */
class XConsole3rdPartyControlConfigDialog : public XBaseDialog,
                                            public Component,
                                            public Button::Listener,
                                            public XSingletonDialog<XConsole3rdPartyControlConfigDialog>
{
public:
    XConsole3rdPartyControlConfigDialog();
    ~XConsole3rdPartyControlConfigDialog() override;

    void XsetupDialog (XControlBaseComponent* control);
    void XdeactivateDialog();

    // The dialog set up for the control, as the control views' dialog provider hands it out.
    static Component* Xsetup3rdPartyControlConfigDialog (XControlBaseComponent* control);

    static XConsole3rdPartyControlConfigScreen* XgetScreen() noexcept    { return C_3rdPartyScreen; }
    Button& XgetOkButton() noexcept                                       { return okButton; }
    Button& XgetCancelButton() noexcept                                   { return cancelButton; }

    static constexpr int C_resultOk = 1;
    static constexpr int C_resultCancel = 0;

    int XgetCancelResult() const override    { return C_resultCancel; }

    // Action 0 acts as "Ok", action 3 as "Cancel"; the others are ignored.
    void XdialogScreenActionHandler (KorvelDialogScreenAction action) override;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    void focusGained (FocusChangeType cause) override;

private:
    void xaccept();

    static inline XScrollWindow* C_3rdPartyScroll = nullptr;
    static inline XConsole3rdPartyControlConfigScreen* C_3rdPartyScreen = nullptr;

    TextButton okButton;
    TextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyControlConfigDialog)
};
