#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardScreenParts.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/XLabelText.h"

XDeviceCardConfigDialog::XDeviceCardConfigDialog()
{
    configScroll.XsetScrollBar (true, false);
    configScroll.setViewedComponent (&configScreen, false);
    addAndMakeVisible (configScroll);

    okButton.setButtonText (XLabelText::XgetLabel (XDeviceCardScreenParts::C_okLabelID));
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    setSize (C_dialogWidth, C_dialogHeight);
}

XDeviceCardConfigDialog::~XDeviceCardConfigDialog()
{
    okButton.removeListener (this);
    configScroll.setViewedComponent (nullptr, false);
}

void XDeviceCardConfigDialog::XsetupDialog (XTaldorDevice* device)
{
    configScreen.setSize (getWidth(), configScreen.getHeight());
    configScreen.XactivateScreen (device);
}

void XDeviceCardConfigDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XDeviceCardConfigDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    configScroll.setBounds (0, 0, w, h - C_buttonAreaHeight);
    configScreen.setSize (w, configScreen.getHeight());
    okButton.setBounds ((w - C_buttonWidth) / 2, h - C_buttonAreaHeight, C_buttonWidth, C_buttonHeight);
}

void XDeviceCardConfigDialog::buttonClicked (Button* button)
{
    if (button != &okButton)
        return;

    configScreen.XacceptScreen();
    XcloseDialog (C_okResult);
}
