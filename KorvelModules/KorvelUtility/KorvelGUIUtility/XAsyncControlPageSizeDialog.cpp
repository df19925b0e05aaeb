#include "KorvelUtility/KorvelGUIUtility/XAsyncControlPageSizeDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogFrame.h"
#include "KorvelUtility/XLabelText.h"

XAsyncControlPageSizeDialog::XAsyncControlPageSizeDialog()
    : okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80))
{
    const Font large (XLookAndFeel::C_fontSizeLarge);
    title.setText (XLabelText::XgetLabel (423), dontSendNotification);
    title.setJustificationType (Justification::centredLeft);
    widthCaption.setText (XLabelText::XgetLabel (118) + " :", dontSendNotification);
    heightCaption.setText (XLabelText::XgetLabel (119) + " :", dontSendNotification);
    for (auto* label : { &title, &widthCaption, &heightCaption })
    {
        label->setFont (large);
        label->setColour (Label::textColourId, XDialogFrame::C_frameColour);
    }
    widthCaption.setJustificationType (Justification::centredRight);
    heightCaption.setJustificationType (Justification::centredRight);

    sizeList.setJustificationType (Justification::centred);
    sizeList.setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    // Dark text on the light input colours, whatever the look's own text colour.
    sizeList.setColour (ComboBox::textColourId, XGUIConstant::C_dialogScreenTextColour);
    sizeList.addListener (this);
    for (auto* field : { &widthField, &heightField })
    {
        field->setFont (large);
        field->setColour (TextEditor::textColourId, XGUIConstant::C_dialogScreenTextColour);
        field->addListener (this);
    }
    okButton.addListener (this);
    cancelButton.addListener (this);

    for (Component* child : std::initializer_list<Component*> { &title, &widthCaption, &heightCaption, &sizeList,
                                                                &widthField, &heightField, &okButton, &cancelButton })
        addAndMakeVisible (child);
    xsetFieldsEnabled (false);
    setBounds (0, 0, width, height);
}

XAsyncControlPageSizeDialog::~XAsyncControlPageSizeDialog()
{
    sizeList.removeListener (this);
    widthField.removeListener (this);
    heightField.removeListener (this);
}

void XAsyncControlPageSizeDialog::XsetDialogDefaultSize()
{
    XsetDialogSize (400, 180, 0, 0);
}

void XAsyncControlPageSizeDialog::XsetDialogSize (int newWidth, int newHeight, int, int)
{
    width = newWidth;
    height = newHeight;
    setBounds (0, 0, width, height);
}

void XAsyncControlPageSizeDialog::XsetupDialog (int currentWidth, int currentHeight, int count, const String* names,
                                                const int* widths, const int* heights, bool customAllowed)
{
    presetCount = count;
    presetWidths = widths;
    presetHeights = heights;
    resultWidth = currentWidth;
    resultHeight = currentHeight;

    bool fieldsEnabled = true;
    if (presetCount >= 1 || ! customAllowed)
    {
        // Clearing sends one deferred change, which settles the fields once more after setup.
        sizeList.clear (sendNotificationAsync);
        for (int i = 0; i < presetCount && names != nullptr; ++i)
            sizeList.addItem (names[i], i + 1);
        if (customAllowed)
            sizeList.addItem (XLabelText::XgetLabel (424), C_customItemID);

        int match = 0;
        for (int i = 0; i < presetCount && widths != nullptr && heights != nullptr && match == 0; ++i)
            if (widths[i] == currentWidth && heights[i] == currentHeight)
                match = i + 1;

        if (match != 0)
        {
            sizeList.setSelectedId (match, dontSendNotification);
            fieldsEnabled = false;
        }
        else if (customAllowed)
        {
            sizeList.setSelectedId (C_customItemID, dontSendNotification);
        }
        else
        {
            fieldsEnabled = false;
        }
    }

    xshowResultSize();
    xsetFieldsEnabled (fieldsEnabled);
}

void XAsyncControlPageSizeDialog::XgetResultScreenSize (int& resultW, int& resultH) const noexcept
{
    resultW = resultWidth;
    resultH = resultHeight;
}

bool XAsyncControlPageSizeDialog::XisValidPageSize (const String& text, int& value)
{
    if (text.isEmpty() || ! text.containsOnly ("0123456789"))
        return false;

    // Digit by digit, so that a long text cannot overflow.
    int number = 0;
    for (auto c : text)
    {
        number = number * 10 + (int) (c - '0');
        if (number > C_maxPageSize)
            return false;
    }
    if (number < C_minPageSize)
        return false;
    value = number;
    return true;
}

void XAsyncControlPageSizeDialog::xshowResultSize()
{
    widthField.setText (String (resultWidth), false);
    heightField.setText (String (resultHeight), false);
}

void XAsyncControlPageSizeDialog::xsetFieldsEnabled (bool enabled)
{
    const auto colour = enabled ? XGUIConstant::C_dialogEditorBackgroundColour
                                : XGUIConstant::C_dialogEditorDisabledBackgroundColour;
    for (auto* field : { &widthField, &heightField })
    {
        field->setEnabled (enabled);
        field->setColour (TextEditor::backgroundColourId, colour);
    }
}

void XAsyncControlPageSizeDialog::comboBoxChanged (ComboBox*)
{
    const int id = sizeList.getSelectedId();
    bool enabled = false;
    if (id == C_customItemID)
    {
        enabled = true;
    }
    else if (id >= 1 && id <= presetCount && presetWidths != nullptr && presetHeights != nullptr)
    {
        resultWidth = presetWidths[id - 1];
        resultHeight = presetHeights[id - 1];
    }
    xshowResultSize();
    xsetFieldsEnabled (enabled);
}

void XAsyncControlPageSizeDialog::xtakeTypedSize (TextEditor& editor)
{
    int value = 0;
    if (XisValidPageSize (editor.getText(), value))
        (&editor == &widthField ? resultWidth : resultHeight) = value;
    // An invalid entry is replaced by the last valid one.
    editor.setText (String (&editor == &widthField ? resultWidth : resultHeight), false);
}

void XAsyncControlPageSizeDialog::textEditorReturnKeyPressed (TextEditor& editor)
{
    xtakeTypedSize (editor);
}

void XAsyncControlPageSizeDialog::textEditorFocusLost (TextEditor& editor)
{
    xtakeTypedSize (editor);
}

void XAsyncControlPageSizeDialog::textEditorEscapeKeyPressed (TextEditor& editor)
{
    editor.setText (String (&editor == &widthField ? resultWidth : resultHeight), false);
}

void XAsyncControlPageSizeDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
    {
        XcloseDialog (0);
    }
    else if (button == &cancelButton)
    {
        resultWidth = resultHeight = 0;
        XcloseDialog (1);
    }
}

void XAsyncControlPageSizeDialog::paint (Graphics& g)
{
    XDialogFrame::XpaintFrame (g, getWidth(), getHeight());
}

void XAsyncControlPageSizeDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The content column of the common dialogs.
    const auto column = XDialogFrame::XgetPromptBounds (w, h, 20);
    const int c = column.getWidth();
    const int x = column.getX();
    const int q = c / 4;
    title.setBounds (x, 20, c, 20);
    sizeList.setBounds (x, 45, c, 20);
    widthCaption.setBounds (x, 85, q, 20);
    widthField.setBounds (x + q, 85, q, 20);
    heightCaption.setBounds (x + 2 * q, 85, q, 20);
    heightField.setBounds (x + 3 * q, 85, q, 20);
    okButton.setBounds (XDialogFrame::XgetOkButtonBounds (w, h));
    cancelButton.setBounds (XDialogFrame::XgetCancelButtonBounds (w, h));
}
