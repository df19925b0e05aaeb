#include "KorvelUtility/KorvelGUIUtility/XAsyncUserInputDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogFrame.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    constexpr juce_wchar passwordBullet = 0x2022;
}

XAsyncUserInputDialog::XAsyncUserInputDialog()
    : fontSize ((int) XLookAndFeel::C_fontSizeTitle),
      okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80))
{
    prompt.setJustificationType (Justification::centredLeft);
    prompt.setColour (Label::textColourId, XDialogFrame::C_frameColour);
    textField.setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    applyFont();
    okButton.addListener (this);
    cancelButton.addListener (this);
    textField.addListener (this);

    addAndMakeVisible (prompt);
    addAndMakeVisible (textField);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setBounds (0, 0, width, height);
}

void XAsyncUserInputDialog::applyFont()
{
    prompt.setFont (Font ((float) fontSize));
    textField.setFont (Font ((float) fontSize));
}

void XAsyncUserInputDialog::XsetDialogDefaultSize()
{
    XsetDialogSize (400, 200, 25, (int) XLookAndFeel::C_fontSizeTitle);
}

void XAsyncUserInputDialog::XsetDialogSize (int newWidth, int newHeight, int newItemHeight, int newFontSize)
{
    width = newWidth;
    height = newHeight;
    itemHeight = newItemHeight;
    fontSize = newFontSize;
    applyFont();
    setBounds (0, 0, width, height);
}

void XAsyncUserInputDialog::XsetInputValue (const String& promptText, const String& initialText, bool password)
{
    userInput = initialText;
    prompt.setText (promptText, dontSendNotification);
    textField.setText (initialText, false);
    textField.setPasswordCharacter (password ? passwordBullet : 0);
}

void XAsyncUserInputDialog::paint (Graphics& g)
{
    XDialogFrame::XpaintFrame (g, getWidth(), getHeight());
}

void XAsyncUserInputDialog::resized()
{
    XDialogFrame::XlayoutQuestion (prompt, textField, okButton, cancelButton, getWidth(), getHeight(), itemHeight);
}

void XAsyncUserInputDialog::mouseDown (const MouseEvent&)
{
    unfocusAllComponents();
}

void XAsyncUserInputDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
    {
        unfocusAllComponents();
        userInput = textField.getText();
        XcloseDialog (0);
    }
    else if (button == &cancelButton)
    {
        unfocusAllComponents();
        userInput = String();
        XcloseDialog (1);
    }
}

void XAsyncUserInputDialog::textEditorReturnKeyPressed (TextEditor&)
{
    userInput = textField.getText();
    unfocusAllComponents();
    XcloseDialog (0);
}

void XAsyncUserInputDialog::textEditorEscapeKeyPressed (TextEditor&)
{
    userInput = String();
    XcloseDialog (1);
}
