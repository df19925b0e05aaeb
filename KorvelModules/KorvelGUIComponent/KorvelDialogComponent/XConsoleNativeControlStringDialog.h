#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XControlBaseComponent;
class XConsoleNativeControlStringScreen;
class XScrollWindow;

/*  The native control string dialog: the screen of one control's native command texts in a
    scroll window above one "Ok" button. It changes nothing in the model and tells nobody what
    it ended with; "Ok" ends it with 1. */
class XConsoleNativeControlStringDialog : public XBaseDialog,
                                          public Component,
                                          public Button::Listener,
                                          public XSingletonDialog<XConsoleNativeControlStringDialog>
{
public:
    XConsoleNativeControlStringDialog();
    ~XConsoleNativeControlStringDialog() override;

    void XsetupDialog (XControlBaseComponent* control);
    void XdeactivateDialog();

    // The dialog set up for the control, as the control views' dialog provider hands it out.
    static Component* XsetupNativeControlStringDialog (XControlBaseComponent* control);

    static XConsoleNativeControlStringScreen* XgetScreen() noexcept    { return C_nativeScreen; }
    Button& XgetOkButton() noexcept                                     { return okButton; }

    static constexpr int C_resultOk = 1;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    static inline XScrollWindow* C_nativeScroll = nullptr;
    static inline XConsoleNativeControlStringScreen* C_nativeScreen = nullptr;

    TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleNativeControlStringDialog)
};
