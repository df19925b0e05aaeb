#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlConfigDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

XConsole3rdPartyControlConfigDialog::XConsole3rdPartyControlConfigDialog()
    : okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80))
{
    C_3rdPartyScreen = new XConsole3rdPartyControlConfigScreen();
    C_3rdPartyScreen->XaddScreenListener (this);
    C_3rdPartyScroll = new XScrollWindow();
    C_3rdPartyScroll->setViewedComponent (C_3rdPartyScreen, false);
    addAndMakeVisible (C_3rdPartyScroll);
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setWantsKeyboardFocus (true);
    setSize (600, 380);
}

XConsole3rdPartyControlConfigDialog::~XConsole3rdPartyControlConfigDialog()
{
    C_3rdPartyScreen->XremoveScreenListener (this);
    C_3rdPartyScroll->setViewedComponent (nullptr, false);
    delete std::exchange (C_3rdPartyScreen, nullptr);
    delete std::exchange (C_3rdPartyScroll, nullptr);
}

void XConsole3rdPartyControlConfigDialog::XsetupDialog (XControlBaseComponent* control)
{
    C_3rdPartyScreen->XactivateScreen (control);
}

void XConsole3rdPartyControlConfigDialog::XdeactivateDialog()
{
    C_3rdPartyScreen->XdeActivateScreen();
}

Component* XConsole3rdPartyControlConfigDialog::Xsetup3rdPartyControlConfigDialog (XControlBaseComponent* control)
{
    auto* dialog = XgetInstance();
    dialog->XsetupDialog (control);
    return dialog;
}

void XConsole3rdPartyControlConfigDialog::XdialogScreenActionHandler (KorvelDialogScreenAction action)
{
    if (action == KorvelDialogScreenActionAccept)
        xaccept();
    else if (action == KorvelDialogScreenActionCancel)
        XcloseDialog (C_resultCancel);
}

void XConsole3rdPartyControlConfigDialog::xaccept()
{
    if (C_3rdPartyScreen == nullptr || C_3rdPartyScreen->XacceptScreen())
        XcloseDialog (C_resultOk);
}

void XConsole3rdPartyControlConfigDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsole3rdPartyControlConfigDialog::resized()
{
    XConsoleDialogLayout::XlayOutDialog (*this, *C_3rdPartyScroll, *C_3rdPartyScreen, 580, okButton, &cancelButton);
}

void XConsole3rdPartyControlConfigDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XdialogScreenActionHandler (KorvelDialogScreenActionAccept);
    else if (button == &cancelButton)
        XdialogScreenActionHandler (KorvelDialogScreenActionCancel);
}

void XConsole3rdPartyControlConfigDialog::focusGained (FocusChangeType)
{
    C_3rdPartyScreen->XgetNameEditor().grabKeyboardFocus();
}
