#include "KorvelGUIComponent/KorvelDialogComponent/XControlExitDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"

XControlExitDialog::XControlExitDialog()
    : okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80))
{
    messageLabel.setJustificationType (Justification::centred);
    messageLabel.setColour (Label::textColourId, Colours::black);
    messageLabel.setFont (Font (XLookAndFeel::C_fontSizeTitle, Font::plain));
    messageLabel.setText (XLiteral::XgetString (17), dontSendNotification);
    messageLabel.setInterceptsMouseClicks (false, false);

    okButton.addListener (this);
    cancelButton.addListener (this);

    addAndMakeVisible (messageLabel);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setSize (480, 260);
}

XControlExitDialog::~XControlExitDialog() = default;

void XControlExitDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    messageLabel.setBounds (0, h / 2, w, 30);
    okButton.setBounds (w / 2 - 110, h - 40, 70, 30);
    cancelButton.setBounds (w / 2 + 40, h - 40, 70, 30);
}

void XControlExitDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (C_resultExit);
    else if (button == &cancelButton)
        XcloseDialog (C_resultStay);
}
