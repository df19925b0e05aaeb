#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XConsoleProjectPasswordScreen;
class XProjectContainer;
class XScrollWindow;

/*  Adds, changes or clears a project's password through its screen; "Ok" ends the dialog with 0.
    Message thread only. */
class XConsoleProjectPasswordDialog : public XBaseDialog,
                                      public Component,
                                      public Button::Listener,
                                      public XSingletonDialog<XConsoleProjectPasswordDialog>
{
public:
    XConsoleProjectPasswordDialog();
    ~XConsoleProjectPasswordDialog() override;

    // Takes the project (not owned) and shows its state; the opener calls it before showing.
    void XsetupDialog (XProjectContainer* project);
    // The screen and the dialog forget the project.
    void XdeactivateDialog();

    XProjectContainer* XgetProject() const noexcept    { return project; }
    TextButton& XgetOkButton() noexcept                { return okButton; }

    static constexpr int C_okResult = 0;
    static constexpr int C_initialWidth = 550, C_initialHeight = 150;

    static inline XConsoleProjectPasswordScreen* C_passwordScreen = nullptr;
    static inline XScrollWindow* C_passwordScroll = nullptr;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    TextButton okButton;
    XProjectContainer* project = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleProjectPasswordDialog)
};
