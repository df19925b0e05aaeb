#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNewPresetDialog.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

XConsoleNewPresetDialog::XConsoleNewPresetDialog()
    : muteToggle (XLabelText::XgetLabel (300)),
      okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80))
{
    heading.setJustificationType (Justification::centred);
    heading.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    heading.setColour (Label::textColourId, Colours::black);

    numberCaption.setText (XLabelText::XgetLabel (301), dontSendNotification);
    nameCaption.setText (XLabelText::XgetLabel (302), dontSendNotification);
    for (auto* caption : { &numberCaption, &nameCaption })
    {
        caption->setJustificationType (Justification::centredLeft);
        caption->setFont (Font (XLookAndFeel::C_fontSizeLarge));
        caption->setColour (Label::textColourId, XGUIConstant::C_dialogScreenLabelColour);
    }

    numberBox.setColour (ComboBox::textColourId, Colours::black);
    nameEditor.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    nameEditor.setColour (TextEditor::textColourId, Colours::black);
    nameEditor.addListener (this);
    muteToggle.setToggleState (false, dontSendNotification);
    okButton.addListener (this);
    cancelButton.addListener (this);

    for (Component* child : std::initializer_list<Component*> { &heading, &numberCaption, &numberBox, &nameCaption,
                                                                &nameEditor, &muteToggle, &okButton, &cancelButton })
        addAndMakeVisible (child);
    setSize (480, 260);
}

XConsoleNewPresetDialog::~XConsoleNewPresetDialog()
{
    nameEditor.removeListener (this);
}

void XConsoleNewPresetDialog::XsetupDialog (XProjectPresetContainer* presets, unsigned int slotCount, const String& text)
{
    if (presets == nullptr)
        return;

    presetList = presets;
    slots = jmin (slotCount, (unsigned int) XProjectPresetContainer::C_maxNumberOfPresets);
    heading.setText (text, dontSendNotification);
    nameEditor.clear();
    numberBox.clear (dontSendNotification);

    for (int number = 1; number <= (int) slots; ++number)
        if (xisFreeSlot (number - 1))
            numberBox.addItem (String (number), number);

    // With no free number nothing is selected, and the proposal reads "Preset 0".
    if (numberBox.getNumItems() > 0)
        numberBox.setSelectedItemIndex (0, dontSendNotification);
    nameEditor.setText ("Preset " + String (numberBox.getSelectedId()), false);
}

void XConsoleNewPresetDialog::XdeactivateDialog()
{
    heading.setText ({}, dontSendNotification);
    presetList = nullptr;
    nameEditor.clear();
    numberBox.clear (dontSendNotification);
    muteToggle.setToggleState (false, dontSendNotification);
}

bool XConsoleNewPresetDialog::xisFreeSlot (int presetID) const
{
    if (presetList == nullptr || presetID < 0 || presetID >= (int) slots)
        return false;
    const auto* names = presetList->XgetPresetNamePointers();
    return names == nullptr || (*names)[presetID].isEmpty();
}

void XConsoleNewPresetDialog::xaccept()
{
    if (presetList == nullptr)
    {
        XcloseDialog (C_cancelResult);
        return;
    }

    // No selection gives 65535, which no slot has.
    const auto presetID = (uint16) (numberBox.getSelectedId() - 1);
    const auto name = nameEditor.getText();

    if (! xisFreeSlot (presetID))
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (86));
        return;
    }
    if (name.isEmpty())
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (87));
        return;
    }
    if (const auto* names = presetList->XgetPresetNamePointers(); names != nullptr && names->contains (name, false))
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (88));
        nameEditor.clear();
        return;
    }

    // The list keeps whether the devices recall the preset without muting: the opposite of the
    // toggle, which asks for muting.
    if (presetList->XaddProjectPresetData (presetID, name, ! muteToggle.getToggleState()))
    {
        XcloseDialog ((int) presetID);
        return;
    }
    XMessageBox::XshowWarningMessage (XLiteral::XgetString (89));
    XcloseDialog (C_cancelResult);
}

void XConsoleNewPresetDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        xaccept();
    else if (button == &cancelButton)
        XcloseDialog (C_cancelResult);
}

void XConsoleNewPresetDialog::textEditorReturnKeyPressed (TextEditor& editor)
{
    if (&editor == &nameEditor)
        xaccept();
}

void XConsoleNewPresetDialog::paint (Graphics& g)
{
    g.setColour (Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XConsoleNewPresetDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int a = jmin (w - 40, 400);
    const int x = (w - a) / 2;
    heading.setBounds (x, 20, a, 25);
    numberCaption.setBounds (x, 50, a, 20);
    numberBox.setBounds (x, 75, a, 20);
    nameCaption.setBounds (x, 100, a, 20);
    nameEditor.setBounds (x, 125, a, 20);
    muteToggle.setBounds (x, 165, a, 20);
    okButton.setBounds (w / 2 - 110, h - 40, 70, 30);
    cancelButton.setBounds (w / 2 + 40, h - 40, 70, 30);
}
