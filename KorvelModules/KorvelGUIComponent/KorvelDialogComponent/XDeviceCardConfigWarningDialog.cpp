#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigWarningDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardScreenParts.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"

namespace
{
    constexpr XLiteralID C_mismatchMessageID = 263;     // "A card configuration mismatch exists.\nThis could result in unexpected I/O behavior"
}

XDeviceCardConfigWarningDialog::XDeviceCardConfigWarningDialog()
{
    warningScroll.XsetScrollBar (true, false);
    warningScroll.setViewedComponent (&warningScreen, false);
    addAndMakeVisible (warningScroll);

    mismatchLabel.setText (XLiteral::XgetString (C_mismatchMessageID), dontSendNotification);
    mismatchLabel.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    mismatchLabel.setColour (Label::textColourId, Colours::red);
    mismatchLabel.setJustificationType (Justification::centred);
    addAndMakeVisible (mismatchLabel);

    okButton.setButtonText (XLabelText::XgetLabel (XDeviceCardScreenParts::C_okLabelID));
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    setSize (C_dialogWidth, C_dialogHeight);
}

XDeviceCardConfigWarningDialog::~XDeviceCardConfigWarningDialog()
{
    okButton.removeListener (this);
    warningScroll.setViewedComponent (nullptr, false);
}

void XDeviceCardConfigWarningDialog::XsetupDialog (XTaldorDevice* device, XTaldorPhysicalDevice* physical)
{
    warningScreen.setSize (getWidth(), warningScreen.getHeight());
    warningScreen.XactivateScreen (device, physical);
}

void XDeviceCardConfigWarningDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XDeviceCardConfigWarningDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    warningScroll.setBounds (0, 0, w, h - C_bottomAreaHeight);
    warningScreen.setSize (w, warningScreen.getHeight());
    mismatchLabel.setBounds (20, h - C_bottomAreaHeight, w - 40, 60);
    okButton.setBounds ((w - C_buttonWidth) / 2, h - C_buttonAreaHeight, C_buttonWidth, C_buttonHeight);
}

void XDeviceCardConfigWarningDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (C_okResult);
}
