#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlConfirmScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"

XControlConfirmScreen::XControlConfirmScreen()
    : applyButton (XLabelText::XgetLabel (225)),
      cancelButton (XLabelText::XgetLabel (80))
{
    messageLabel.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    messageLabel.setJustificationType (Justification::centred);

    passwordLabel.setText (XLabelText::XgetLabel (838), dontSendNotification);
    passwordLabel.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    passwordLabel.setJustificationType (Justification::centred);
    passwordLabel.setColour (Label::textColourId, Colours::red);

    passwordEditor.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    passwordEditor.setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    passwordEditor.setPasswordCharacter (C_passwordCharacter);
    passwordEditor.addListener (this);

    applyButton.addListener (this);
    cancelButton.addListener (this);

    addAndMakeVisible (messageLabel);
    addChildComponent (passwordLabel);
    addChildComponent (passwordEditor);
    addAndMakeVisible (applyButton);
    addAndMakeVisible (cancelButton);
}

XControlConfirmScreen::~XControlConfirmScreen()
{
    passwordEditor.removeListener (this);
}

void XControlConfirmScreen::XsetMessage (const String& text, bool needed)
{
    messageLabel.setText (text, dontSendNotification);
    passwordEditor.clear();
    passwordNeeded = needed;
    passwordLabel.setVisible (needed);
    passwordEditor.setVisible (needed);
    resized();
}

void XControlConfirmScreen::buttonClicked (Button* button)
{
    if (button == &applyButton)
        xsendScreenAction (KorvelDialogScreenActionAccept);
    else if (button == &cancelButton)
        xsendScreenAction (KorvelDialogScreenActionCancel);
}

void XControlConfirmScreen::textEditorReturnKeyPressed (TextEditor&)
{
    xsendScreenAction (KorvelDialogScreenActionAccept);
}

void XControlConfirmScreen::textEditorEscapeKeyPressed (TextEditor&)
{
    xsendScreenAction (KorvelDialogScreenActionCancel);
}

void XControlConfirmScreen::xsendScreenAction (KorvelDialogScreenAction action)
{
    screenListeners.call ([action] (XDialogScreenListener& listener) { listener.XdialogScreenActionHandler (action); });
}

void XControlConfirmScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XControlConfirmScreen::resized()
{
    const int w = getWidth(), h = getHeight();
    if (passwordNeeded)
    {
        const int d = h / 2;
        messageLabel.setBounds (30, 30, w - 60, d - 110);
        passwordLabel.setBounds (30, d - 80, w - 60, 20);
        passwordEditor.setBounds ((w - 250) / 2, d - 55, 250, 20);
    }
    else
    {
        messageLabel.setBounds (30, 80, w - 60, h - 130);
    }
    applyButton.setBounds (w / 2 - 140, h - 100, 100, 30);
    cancelButton.setBounds (w / 2 + 40, h - 100, 100, 30);
}
