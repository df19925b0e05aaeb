#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigConfirmScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XSystemSetting.h"

PalvetConfigConfirmScreen::PalvetConfigConfirmScreen()
    : okButton (XLabelText::XgetLabel (943)),
      cancelButton (XLabelText::XgetLabel (944))
{
    auto* settings = XSystemSetting::XgetInstance();

    okButton.setLookAndFeel (settings->panelLookAndFeel.get());
    okButton.addListener (this);
    cancelButton.setLookAndFeel (settings->panelLookAndFeel.get());
    cancelButton.addListener (this);

    passwordField.setFont (Font (C_passwordFontHeight, Font::plain));
    passwordField.setJustification (Justification::centredBottom);
    passwordField.setPasswordCharacter (C_passwordCharacter);
    passwordField.setLookAndFeel (settings->panelLookAndFeel.get());
    passwordField.addListener (this);

    messageLabel.setJustificationType (Justification::centred);
    messageLabel.setLookAndFeel (settings->mediumLabelLookAndFeel.get());
    messageLabel.setColour (Label::textColourId, Colour (C_captionColour));
    messageLabel.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (passwordField);
    addAndMakeVisible (messageLabel);
}

PalvetConfigConfirmScreen::~PalvetConfigConfirmScreen()
{
    passwordField.removeListener (this);
    okButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
    passwordField.setLookAndFeel (nullptr);
    messageLabel.setLookAndFeel (nullptr);
}

void PalvetConfigConfirmScreen::XsetMessage (String message, bool wanted)
{
    passwordWanted = wanted;
    messageLabel.setText (message, dontSendNotification);
    passwordField.clear();
    passwordField.setVisible (wanted);
    resized();
}

String PalvetConfigConfirmScreen::XgetPassword() const
{
    return passwordField.getText();
}

void PalvetConfigConfirmScreen::paint (Graphics& g)
{
    XWorkAreaWindow::paint (g);
}

void PalvetConfigConfirmScreen::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const bool landscape = w > h;

    const int area = landscape ? w * 13 / 20 : w;
    const int column = jmin (350, (int) (0.9 * area));
    const int x = (area - column) / 2;
    int y = (int) (0.25 * h);

    messageLabel.setBounds (x, y, column, 25);
    if (passwordWanted)
    {
        passwordField.setBounds (x, y + 40, column, 40);
        y += 40;
    }

    if (landscape)
    {
        const int right = w * 7 / 20;
        const int buttonWidth = (int) (0.9 * right);
        const int bx = area + (right - buttonWidth) / 2;
        okButton.setBounds (bx, y, buttonWidth, 55);
        cancelButton.setBounds (bx, y + 65, buttonWidth, 55);
    }
    else
    {
        // The buttons keep their width when the column is narrower than 350.
        const int yb = (int) (0.7 * h);
        okButton.setBounds (x, yb, 168, 55);
        cancelButton.setBounds (x + 182, yb, 168, 55);
    }
}

void PalvetConfigConfirmScreen::buttonClicked (Button* button)
{
    if (button == &okButton)
        xsendScreenAction (KorvelDialogScreenActionConfirm);
    else if (button == &cancelButton)
        xsendScreenAction (KorvelDialogScreenActionCancel);
}

void PalvetConfigConfirmScreen::textEditorTextChanged (TextEditor&)
{
}

void PalvetConfigConfirmScreen::textEditorReturnKeyPressed (TextEditor&)
{
    xsendScreenAction (KorvelDialogScreenActionConfirm);
}

void PalvetConfigConfirmScreen::textEditorEscapeKeyPressed (TextEditor&)
{
    xsendScreenAction (KorvelDialogScreenActionCancel);
}

void PalvetConfigConfirmScreen::textEditorFocusLost (TextEditor&)
{
}
