#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericControlDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericControlScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

XConsoleGenericControlDialog::XConsoleGenericControlDialog()
    : okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80))
{
    C_genericScreen = new XConsoleGenericControlScreen();
    C_genericScroll = new XScrollWindow();
    C_genericScroll->setViewedComponent (C_genericScreen, false);
    addAndMakeVisible (C_genericScroll);
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setSize (845, 610);
}

XConsoleGenericControlDialog::~XConsoleGenericControlDialog()
{
    C_genericScroll->setViewedComponent (nullptr, false);
    delete std::exchange (C_genericScreen, nullptr);
    delete std::exchange (C_genericScroll, nullptr);
}

void XConsoleGenericControlDialog::XsetupDialog (XControlBaseComponent* newControl, XDSPGenericParameterID* id)
{
    control = newControl;
    controlParamID = id;
    C_genericScreen->XactivateScreen (newControl, id);
}

void XConsoleGenericControlDialog::XdeactivateDialog()
{
    C_genericScreen->XdeActivateScreen();
    control = nullptr;
    controlParamID = nullptr;
}

Component* XConsoleGenericControlDialog::XsetupGenericControlDialog (XControlBaseComponent* control, XDSPGenericParameterID* id)
{
    auto* dialog = XgetInstance();
    dialog->XsetupDialog (control, id);
    return dialog;
}

void XConsoleGenericControlDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleGenericControlDialog::resized()
{
    XConsoleDialogLayout::XlayOutDialog (*this, *C_genericScroll, *C_genericScreen, 825, okButton, &cancelButton);
}

void XConsoleGenericControlDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
    {
        C_genericScreen->XacceptScreen();
        XcloseDialog (C_resultOk);
    }
    else if (button == &cancelButton)
    {
        XcloseDialog (C_resultCancel);
    }
}
