#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNativeControlStringDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNativeControlStringScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

XConsoleNativeControlStringDialog::XConsoleNativeControlStringDialog()
    : okButton (XLabelText::XgetLabel (79))
{
    C_nativeScreen = new XConsoleNativeControlStringScreen();
    C_nativeScroll = new XScrollWindow();
    C_nativeScroll->setViewedComponent (C_nativeScreen, false);
    addAndMakeVisible (C_nativeScroll);
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    setSize (600, 340);
}

XConsoleNativeControlStringDialog::~XConsoleNativeControlStringDialog()
{
    C_nativeScroll->setViewedComponent (nullptr, false);
    delete std::exchange (C_nativeScreen, nullptr);
    delete std::exchange (C_nativeScroll, nullptr);
}

void XConsoleNativeControlStringDialog::XsetupDialog (XControlBaseComponent* control)
{
    C_nativeScreen->XactivateScreen (control);
}

void XConsoleNativeControlStringDialog::XdeactivateDialog()
{
    C_nativeScreen->XdeActivateScreen();
}

Component* XConsoleNativeControlStringDialog::XsetupNativeControlStringDialog (XControlBaseComponent* control)
{
    auto* dialog = XgetInstance();
    dialog->XsetupDialog (control);
    return dialog;
}

void XConsoleNativeControlStringDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleNativeControlStringDialog::resized()
{
    XConsoleDialogLayout::XlayOutDialog (*this, *C_nativeScroll, *C_nativeScreen, 580, okButton, nullptr);
}

void XConsoleNativeControlStringDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (C_resultOk);
}
