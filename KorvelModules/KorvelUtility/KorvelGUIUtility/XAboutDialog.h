#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XAboutScreen;
class XScrollWindow;

/*  An about box: an embedded picture, a title and one line of text in a vertically scrolling
    area, with Ok, which ends it with 0. The screen and its scroll window live exactly as long as
    the dialog. */
class XAboutDialog : public XBaseDialog,
                     public Component,
                     public Button::Listener,
                     public XSingletonDialog<XAboutDialog>
{
public:
    XAboutDialog();
    ~XAboutDialog() override;

    // The picture's resource name, the title and the text, for the about screen.
    void XsetImageResource (const String& imageName, const String& title, const String& text);

    Button& XgetOkButton() noexcept    { return okButton; }

    static XAboutScreen* C_aboutScreen;
    static XScrollWindow* C_aboutScroll;

    void resized() override;
    void buttonClicked (Button* button) override;

private:
    TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XAboutDialog)
};
