#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyButtonBoxes.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"

XBooleanCheckBox::XBooleanCheckBox()
{
    toggleButton.onClick = [this] { xacceptInput (&toggleButton); };
}

void XBooleanCheckBox::XsetButtonText (const String& on, const String& off)
{
    onText = on;
    offText = off;
}

void XBooleanCheckBox::XsetValue (bool newValue)
{
    if (newValue == value && ! XisDiffering())
        return;

    value = newValue;
    toggleButton.setToggleState (value, dontSendNotification);
    toggleButton.setButtonText (value ? onText : offText);
}

void XBooleanCheckBox::xacceptInput (ToggleButton* button)
{
    const bool state = button->getToggleState();
    if (state == value)
        return;

    value = state;
    toggleButton.setButtonText (value ? onText : offText);
    var reported (value);
    xinvokeCallback (reported);
}

//==============================================================================
XFileSelectionBox::XFileSelectionBox()
{
    editor.setEnabled (false);
    editor.setReadOnly (true);
    editor.setColour (TextEditor::backgroundColourId, C_enabledBackgroundColour);
    browseButton.setButtonText (XLabelText::XgetLabel (651));
    clearButton.setButtonText (XLabelText::XgetLabel (35));
    browseButton.onClick = [this] { xbrowse(); };
    clearButton.onClick = [this] { xclear(); };
    container.addAndMakeVisible (editor);
    container.addAndMakeVisible (browseButton);
    container.addAndMakeVisible (clearButton);
}

XFileSelectionBox::~XFileSelectionBox() = default;

void XFileSelectionBox::xlayout()
{
    const int w = container.getWidth(), h = container.getHeight();
    const int buttonWidth = (w - 30) / 2;
    editor.setBounds (0, 0, w, h / 2);
    browseButton.setBounds (30, h / 2 + 1, buttonWidth, h / 2 - 1);
    clearButton.setBounds (w - buttonWidth, h / 2 + 1, buttonWidth, h / 2 - 1);
}

void XFileSelectionBox::XsetTextValue (const String& path)
{
    if (XisDiffering())
    {
        XsetMultipleDataValue();
        return;
    }
    if (path != value || value == C_multipleDataMarker)
    {
        value = path;
        editor.setText (value, false);
    }
}

void XFileSelectionBox::XsetMultipleDataValue()
{
    value = C_multipleDataMarker;
    editor.setText (value, false);
}

void XFileSelectionBox::XsetEnable (bool enabled)
{
    editor.setColour (TextEditor::backgroundColourId, enabled ? C_enabledBackgroundColour : C_disabledBackgroundColour);
    browseButton.setEnabled (enabled);
    clearButton.setEnabled (enabled);
}

void XFileSelectionBox::xbrowse()
{
    auto* settings = XSystemSetting::XgetInstance();
    const File chosen = XFileChooserBox::XbrowseForFileToOpen (XLiteral::XgetString (7), settings->lastBrowsedFolder, "*.png");
    if (chosen == File())
        return;

    settings->lastBrowsedFolder = chosen.getParentDirectory();
    if (! chosen.existsAsFile())
        return;

    const String path = chosen.getFullPathName();
    if (path == C_multipleDataMarker || path == value)
        return;

    value = path;
    editor.setText (value, false);
    var reported (path);
    xinvokeCallback (reported);
}

void XFileSelectionBox::xclear()
{
    value = String();
    editor.clear();
    var reported (value);
    xinvokeCallback (reported);
}

//==============================================================================
XBaseActionButton::XBaseActionButton()
{
    button.onClick = [this]
    {
        var reported (caption);
        xinvokeCallback (reported);
    };
}

void XBaseActionButton::XsetValue (const String& newCaption)
{
    caption = newCaption;
    button.setButtonText (caption);
}

void XBaseActionButton::XsetEnable (bool enabled)
{
    button.setEnabled (enabled);
    button.setColour (TextButton::buttonColourId, enabled ? C_enabledBackgroundColour : C_disabledBackgroundColour);
}

//==============================================================================
XBaseActionList::XBaseActionList()
{
    for (int row = 0; row < C_maximumRows; ++row)
    {
        auto& button = deleteButtons[row];
        button.setButtonText (XLabelText::XgetLabel (89));
        button.setColour (TextButton::buttonColourId, Colours::pink);
        button.onClick = [this, row]
        {
            var reported (row);
            xinvokeCallback (reported);
        };
    }
}

void XBaseActionList::XsetValue (Array<var>* newItems)
{
    items = newItems;
    itemCount = items != nullptr ? items->size() : 0;

    for (int row = 0; row < C_maximumRows; ++row)
    {
        auto& button = deleteButtons[row];
        if (row < itemCount)
            addAndMakeVisible (button);
        else
            removeChildComponent (&button);

        const bool locked = row == 0 && xisOnlyItemLocked();
        button.setEnabled (! locked);
        button.setColour (TextButton::buttonColourId, locked ? C_disabledBackgroundColour : Colours::pink);
    }
    resized();
    repaint();
}

void XBaseActionList::XsetEnable (bool enabled)
{
    const bool active = enabled && ! xisOnlyItemLocked();
    for (auto& button : deleteButtons)
    {
        button.setEnabled (active);
        button.setColour (TextButton::buttonColourId, active ? Colours::pink : C_disabledBackgroundColour);
    }
}

void XBaseActionList::XsetMultipleDataValue()
{
    items = nullptr;
    itemCount = 0;
    repaint();
}

void XBaseActionList::resized()
{
    const int w = getWidth();
    for (int row = 0; row < jmin (itemCount, C_maximumRows); ++row)
        deleteButtons[row].setBounds (w - 32, 18 + 35 * row, 30, 18);
}

void XBaseActionList::paint (Graphics& g)
{
    if (items == nullptr)
        return;

    const int w = getWidth();
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    const int rows = jmin (itemCount, items->size(), C_maximumRows);
    for (int row = 0; row < rows; ++row)
    {
        const int y = 18 + 35 * row;
        g.setColour (C_disabledBackgroundColour);
        g.fillRect (2, y, w - 36, 28);
        g.setColour (Colours::black);
        g.drawFittedText (items->getReference (row).toString(), 2, y, w - 36, 18, Justification::centredLeft, 2);
    }
}

//==============================================================================
XBasePercentageBar::XBasePercentageBar()
    : text ("0"), progressBar (std::make_unique<ProgressBar> (progress))
{
    progressBar->setTextToDisplay (text);
    progressBar->setColour (ProgressBar::foregroundColourId, Colours::grey);
}

void XBasePercentageBar::XsetPercentageThreshold (double warning, double alarm)
{
    warningThreshold = warning;
    alarmThreshold = alarm;
}

void XBasePercentageBar::XsetPercentageValue (double percent)
{
    text = String::formatted ("%4.2f", percent) + "%";
    progressBar->setTextToDisplay (text);
    progress = percent / 100.0 >= 1.0 ? 0.9999 : percent / 100.0;

    Colour colour (Colours::grey);
    if (alarmThreshold > 0.0 && progress >= alarmThreshold)
        colour = Colours::red;
    else if (warningThreshold > 0.0 && progress >= warningThreshold)
        colour = Colours::yellow;
    progressBar->setColour (ProgressBar::foregroundColourId, colour);
}

void XBasePercentageBar::XsetEnable (bool enabled)
{
    progressBar->setEnabled (enabled);
    progressBar->setColour (TextEditor::backgroundColourId, enabled ? C_enabledBackgroundColour : C_disabledBackgroundColour);
}
