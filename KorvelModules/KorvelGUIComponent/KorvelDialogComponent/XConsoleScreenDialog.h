#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"

/*  The frame of the tool dialogs whose content is a screen: the screen in a scroll window over
    the whole dialog but the bottom 54 pixels, "Ok" and "Cancel" centred below it, the dialog
    filled with the dialog screen background. The screen takes the dialog's width less 24, and
    never less than its minimum (a narrower dialog scrolls it). The concrete dialog decides what
    its buttons do; it owns the screen, so it hands it over in its constructor (xshowScreen) and
    takes it back in its destructor (xshowScreen (nullptr)), while the screen exists. A dialog
    made without "Cancel" shows its lone "Ok" centred. */
class XConsoleScreenDialog : public XBaseDialog,
                             public Component,
                             public Button::Listener
{
public:
    explicit XConsoleScreenDialog (bool withCancel = true);
    ~XConsoleScreenDialog() override;

    XScrollWindow& XgetScrollWindow() noexcept    { return scroll; }
    Button& XgetOkButton() noexcept               { return okButton; }
    Button& XgetCancelButton() noexcept           { return cancelButton; }

    void paint (Graphics& g) override;
    void resized() override;

protected:
    // Shows the screen (null: none) in the scroll window.
    void xshowScreen (Component* screen, int minimumWidth);

    TextButton okButton;
    TextButton cancelButton;

private:
    Component* content = nullptr;
    int minimumScreenWidth = 0;
    bool hasCancel = true;
    XScrollWindow scroll;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleScreenDialog)
};
