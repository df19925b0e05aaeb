#include "KorvelUtility/KorvelGUIUtility/XAboutDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAboutScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

XAboutScreen* XAboutDialog::C_aboutScreen = nullptr;
XScrollWindow* XAboutDialog::C_aboutScroll = nullptr;

XAboutDialog::XAboutDialog()
    : okButton (XLabelText::XgetLabel (79))
{
    C_aboutScreen = new XAboutScreen();
    C_aboutScroll = new XScrollWindow();
    C_aboutScroll->XsetScrollBar (true, false);
    C_aboutScroll->setViewedComponent (C_aboutScreen, false);
    okButton.addListener (this);
    addAndMakeVisible (C_aboutScroll);
    addAndMakeVisible (okButton);
    setBounds (0, 0, 250, 300);
}

XAboutDialog::~XAboutDialog()
{
    delete std::exchange (C_aboutScreen, nullptr);
    delete std::exchange (C_aboutScroll, nullptr);
}

void XAboutDialog::XsetImageResource (const String& imageName, const String& title, const String& text)
{
    C_aboutScreen->XsetImageResource (imageName, title, text);
}

void XAboutDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    C_aboutScroll->setBounds (0, 0, w, h - 50);
    C_aboutScreen->XsetScreenWidth (w);
    okButton.setBounds ((w - 70) / 2, h - 40, 70, 30);
}

void XAboutDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (0);
}
