#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlNetworkConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlConfirmScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlNetworkConfigScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

XScrollWindow* XControlNetworkConfigDialog::C_networkConfigScroll = nullptr;
XControlNetworkConfigScreen* XControlNetworkConfigDialog::C_networkConfigScreen = nullptr;
XControlConfirmScreen* XControlNetworkConfigDialog::C_confirmScreen = nullptr;

XControlNetworkConfigDialog::XControlNetworkConfigDialog()
    : okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80))
{
    C_networkConfigScreen = new XControlNetworkConfigScreen();
    C_networkConfigScreen->XaddScreenListener (this);
    C_networkConfigScroll = new XScrollWindow();
    C_networkConfigScroll->XsetScrollBar (true, false);
    C_networkConfigScroll->XshowVerticalScrollBarInAllPlatform (true);
    C_networkConfigScroll->XsetScrollBarThickness (C_scrollBarThickness);
    C_networkConfigScroll->setViewedComponent (C_networkConfigScreen, false);

    C_confirmScreen = new XControlConfirmScreen();
    C_confirmScreen->XaddScreenListener (this);

    okButton.addListener (this);
    cancelButton.addListener (this);

    addAndMakeVisible (C_networkConfigScroll);
    addChildComponent (C_confirmScreen);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setSize (480, 260);
}

XControlNetworkConfigDialog::~XControlNetworkConfigDialog()
{
    C_networkConfigScroll->setViewedComponent (nullptr, false);
    C_networkConfigScreen->XremoveScreenListener (this);
    C_confirmScreen->XremoveScreenListener (this);
    removeAllChildren();
    delete std::exchange (C_confirmScreen, nullptr);
    delete std::exchange (C_networkConfigScreen, nullptr);
    delete std::exchange (C_networkConfigScroll, nullptr);
}

void XControlNetworkConfigDialog::XloadDialogData()
{
    if (C_networkConfigScreen != nullptr)
        C_networkConfigScreen->XloadDialogData();
}

bool XControlNetworkConfigDialog::XneedReloadConfig() const
{
    return C_networkConfigScreen != nullptr && C_networkConfigScreen->XneedReloadConfig();
}

void XControlNetworkConfigDialog::XshowConfigScreen (bool show)
{
    C_networkConfigScroll->setVisible (show);
    C_confirmScreen->setVisible (! show);
    okButton.setVisible (show);
    cancelButton.setVisible (show);
}

void XControlNetworkConfigDialog::XdialogScreenActionHandler (KorvelDialogScreenAction action)
{
    switch (action)
    {
        case KorvelDialogScreenActionChoose:
            C_confirmScreen->XsetMessage (C_networkConfigScreen->XgetApplyMessage(), C_networkConfigScreen->XgetApplyPassword().isNotEmpty());
            XshowConfigScreen (false);
            break;

        case KorvelDialogScreenActionAccept:
            // Whatever the outcome, the dialog ends with "Ok"'s result: the opener learns of a
            // new panel file through XneedReloadConfig alone.
            C_networkConfigScreen->XapplyPalvetConfig (C_confirmScreen->XgetPassword());
            XshowConfigScreen (true);
            XcloseDialog (C_resultOk);
            break;

        case KorvelDialogScreenActionCancel:
            XshowConfigScreen (true);
            break;

        default:
            break;
    }
}

void XControlNetworkConfigDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (C_resultOk);
    else if (button == &cancelButton)
        XcloseDialog (C_resultCancel);
}

void XControlNetworkConfigDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    C_networkConfigScroll->setSize (w, h - 80);
    C_networkConfigScreen->XsetScreenWidth (w);
    C_confirmScreen->setBounds (0, 0, w, h);
    okButton.setBounds (w / 2 - 110, h - 40, 70, 30);
    cancelButton.setBounds (w / 2 + 40, h - 40, 70, 30);
}
