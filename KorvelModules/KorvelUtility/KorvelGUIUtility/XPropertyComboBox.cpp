#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyComboBox.h"
#include "KorvelUtility/XUtility.h"

XBaseComboBox::XBaseComboBox()
{
    comboBox.addListener (this);
}

XBaseComboBox::~XBaseComboBox()
{
    comboBox.removeListener (this);
}

void XBaseComboBox::XsetOptions (const StringArray& texts, const Array<int>& ids)
{
    if (texts == optionTexts && ids == optionIDs)
        return;

    comboBox.clear (dontSendNotification);
    optionTexts = texts;
    optionIDs = ids;
    comboBox.addItem (C_multipleDataMarker, C_noValue);
    for (int option = 0; option < optionTexts.size(); ++option)
        comboBox.addItem (optionTexts[option], optionIDs[option]);
    comboBox.setItemEnabled (C_noValue, false);
    rememberedIndex = 0;
    xoptionsChanged();
}

void XBaseComboBox::xselectItem (int itemIndex)
{
    rememberedIndex = itemIndex;
    comboBox.setSelectedItemIndex (itemIndex, sendNotificationAsync);
}

void XBaseComboBox::XsetSelectedIndex (int itemIndex)
{
    if (XisDiffering())
        XsetMultipleDataValue();
    else if (itemIndex != rememberedIndex)
        xselectItem (itemIndex);
}

void XBaseComboBox::XsetMultipleDataValue()
{
    xselectItem (0);
}

void XBaseComboBox::XsetEnable (bool enabled)
{
    comboBox.setEnabled (enabled);
    comboBox.setColour (ComboBox::backgroundColourId, enabled ? C_enabledBackgroundColour : C_disabledBackgroundColour);
}

bool XBaseComboBox::xskipValue (bool sameAsLast)
{
    if (XisDiffering())
    {
        XsetMultipleDataValue();
        return true;
    }
    return sameAsLast && rememberedIndex != 0;
}

int XBaseComboBox::xselectedOption() const
{
    const int itemIndex = comboBox.getSelectedItemIndex();
    return itemIndex >= 1 && itemIndex <= optionTexts.size() ? itemIndex - 1 : -1;
}

void XBaseComboBox::comboBoxChanged (ComboBox*)
{
    const int itemIndex = comboBox.getSelectedItemIndex();
    if (itemIndex <= 0 || itemIndex == rememberedIndex)
        return;

    rememberedIndex = itemIndex;
    xacceptInput (comboBox);
}

//==============================================================================
void XNumberComboBox::XsetValue (int id)
{
    if (xskipValue (id == lastID))
        return;

    lastID = id;
    const int option = optionIDs.indexOf (id);
    if (option >= 0)
        xselectItem (option + 1);
}

void XNumberComboBox::xacceptInput (ComboBox&)
{
    const int option = xselectedOption();
    if (option < 0 || ! isPositiveAndBelow (option, optionIDs.size()))
        return;

    const int id = optionIDs.getUnchecked (option);
    if (id == C_noValue || (id == lastID && ! XisDiffering()))
        return;

    lastID = id;
    var value (id);
    xinvokeCallback (value);
}

//==============================================================================
void XStringComboBox::XsetValue (String& text)
{
    if (xskipValue (text == lastText))
        return;

    lastText = text;
    xselectItem (optionTexts.indexOf (text) + 1);   // the marker when no option has the text
}

void XBaseComboBox::xacceptOptionText (String& lastText)
{
    const int option = xselectedOption();
    if (option < 0)
        return;

    const String text = optionTexts[option];
    if (text == C_multipleDataMarker || (text == lastText && ! XisDiffering()))
        return;

    lastText = text;
    var value (text);
    xinvokeCallback (value);
}

//==============================================================================
const StringArray XBooleanComboBox::C_booleanString { "True", "False" };
const Array<int> XBooleanComboBox::C_booleanID { 1, 2 };

XBooleanComboBox::XBooleanComboBox()
{
    XsetOptions (C_booleanString, C_booleanID);
    xselectItem (2);
}

void XBooleanComboBox::XsetValue (bool value)
{
    if (xskipValue (value == lastValue))
        return;

    lastValue = value;
    xselectItem (value ? 1 : 2);
}

void XBooleanComboBox::xacceptInput (ComboBox& box)
{
    const int option = xselectedOption();
    if (option < 0)
        return;

    const bool value = box.getSelectedItemIndex() == 1;
    if (optionTexts[option] == C_multipleDataMarker || (value == lastValue && ! XisDiffering()))
        return;

    lastValue = value;
    var reported (value);
    xinvokeCallback (reported);
}

//==============================================================================
// The colour table is constant data, so these copies are complete whenever they are built.
const StringArray XColorComboBox::C_colourString (XUtility::C_colourNameString, XUtility::C_colourCount);
const Array<int> XColorComboBox::C_colourID (XUtility::C_colourID, XUtility::C_colourCount);

XColorComboBox::XColorComboBox()
{
    XsetOptions (C_colourString, C_colourID);
}

void XColorComboBox::xoptionsChanged()
{
    // The same items again, each with a swatch; names that are no standard colour show black.
    auto* menu = comboBox.getRootMenu();
    menu->clear();
    menu->addItem (C_noValue, C_multipleDataMarker, false);
    for (int option = 0; option < optionTexts.size(); ++option)
    {
        PopupMenu::Item item (optionTexts[option]);
        item.itemID = optionIDs[option];
        item.image = std::make_unique<XColourThumb> (Colours::findColourForName (optionTexts[option], Colours::black), 350, 150);
        menu->addItem (std::move (item));
    }
}

void XColorComboBox::XsetValue (String& text)
{
    if (xskipValue (text == lastText))
        return;

    lastText = text;
    const int option = optionTexts.indexOf (text, true);
    if (option >= 0)
        xselectItem (option + 1);
}

XColourThumb::XColourThumb (Colour colour, int width, int height)
{
    setRectangle (Parallelogram<float> (Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height))));
    setFill (colour);
}
