#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XConsole3rdPartyScreen;
class XControlBaseComponent;
class XDSP3rdPartyParameterID;
class XScrollWindow;

/*  The modal dialog in which the user sets up how one panel control drives a device of another
    maker through raw messages: the editing screen in a scroll window, Ok and Cancel below it.
    All edits go to the screen's working copy; only Ok copies it into the control's address
    (result 0) and brings the control's unset range into line with it. Cancel, the window's close
    button and Escape change nothing and report 1. */
class XConsole3rdPartyDialog : public XBaseDialog,
                               public Component,
                               public Button::Listener,
                               public XSingletonDialog<XConsole3rdPartyDialog>
{
public:
    XConsole3rdPartyDialog();
    ~XConsole3rdPartyDialog() override;

    // Stores the control and the address and activates the screen with them.
    void XsetupDialog (XControlBaseComponent* control, XDSP3rdPartyParameterID* parameter,
                       bool allowRead, bool allowWrite);
    void XdeactivateDialog();

    // The singleton set up for the control's address, as the control views' dialog provider
    // hands it out (the caller shows it; it is not the caller's to delete).
    static Component* Xsetup3rdPartyDialog (XControlBaseComponent* control, XDSP3rdPartyParameterID* parameter,
                                            bool allowRead, bool allowWrite);

    static XConsole3rdPartyScreen* XgetScreen() noexcept    { return C_3rdPartyScreen; }
    static XScrollWindow* XgetScrollWindow() noexcept       { return C_3rdPartyScroll; }
    Button& XgetOkButton() noexcept                         { return okButton; }
    Button& XgetCancelButton() noexcept                     { return cancelButton; }

    static constexpr int C_resultOk = 0;
    static constexpr int C_resultCancel = 1;
    static constexpr int C_dialogWidth = 845;
    static constexpr int C_dialogHeight = 610;
    static constexpr int C_screenMinimumWidth = 825;

    int XgetCancelResult() const override    { return C_resultCancel; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    static inline XScrollWindow* C_3rdPartyScroll = nullptr;
    static inline XConsole3rdPartyScreen* C_3rdPartyScreen = nullptr;

    XControlBaseComponent* control = nullptr;
    XDSP3rdPartyParameterID* parameter = nullptr;
    TextButton okButton;
    TextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyDialog)
};
