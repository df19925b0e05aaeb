#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogFrame.h"
#include "KorvelUtility/XLabelText.h"

XAsyncUserSelectionDialog::XAsyncUserSelectionDialog()
    : fontSize ((int) XLookAndFeel::C_fontSizeTitle),
      okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80))
{
    prompt.setJustificationType (Justification::centredLeft);
    prompt.setFont (Font ((float) fontSize));
    prompt.setColour (Label::textColourId, XDialogFrame::C_frameColour);
    options.setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    okButton.addListener (this);
    cancelButton.addListener (this);

    addAndMakeVisible (prompt);
    addAndMakeVisible (options);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setBounds (0, 0, width, height);
}

void XAsyncUserSelectionDialog::XsetDialogDefaultSize()
{
    XsetDialogSize (400, 200, 25, (int) XLookAndFeel::C_fontSizeTitle);
}

void XAsyncUserSelectionDialog::XsetDialogSize (int newWidth, int newHeight, int newItemHeight, int newFontSize)
{
    width = newWidth;
    height = newHeight;
    itemHeight = newItemHeight;
    fontSize = newFontSize;
    prompt.setFont (Font ((float) fontSize));
    setBounds (0, 0, width, height);
}

void XAsyncUserSelectionDialog::XsetOptionList (const String& promptText, const StringArray& optionTexts, int index)
{
    prompt.setText (promptText, dontSendNotification);

    options.clear (dontSendNotification);
    for (int i = 0; i < optionTexts.size(); ++i)
        options.addItem (optionTexts[i], i + 1);

    if (index >= 0 && index < optionTexts.size())
    {
        selectedIndex = index;
        options.setSelectedItemIndex (index, dontSendNotification);
    }
    else
    {
        selectedIndex = -1;
    }
}

void XAsyncUserSelectionDialog::paint (Graphics& g)
{
    XDialogFrame::XpaintFrame (g, getWidth(), getHeight());
}

void XAsyncUserSelectionDialog::resized()
{
    XDialogFrame::XlayoutQuestion (prompt, options, okButton, cancelButton, getWidth(), getHeight(), itemHeight);
}

void XAsyncUserSelectionDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
    {
        selectedIndex = options.getSelectedItemIndex();
        XcloseDialog (0);
    }
    else if (button == &cancelButton)
    {
        selectedIndex = -1;
        XcloseDialog (1);
    }
}
