/*
 * Decides which device entry a wall-plate setup screen may talk to, passes that screen's sends on,
 * and puts device state into its widgets. The two lookups answer null for an entry that does not
 * fit, and XsendInOneJob accepts that null, so a lookup's result can be handed straight to it. The
 * switch, field and box helpers change only the widget they are given, and the name check can also
 * show a warning. No state is kept between calls.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupWallPlateParts.h"

#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XMessageBox.h"

XTaldorQvdIOPhysicalDevice* XDeviceSetupWallPlateParts::XwallPlateOf (XPhysicalDevice* device)
{
    return dynamic_cast<XTaldorQvdIOPhysicalDevice*> (device);
}

XTaldorQvdIOPhysicalDevice* XDeviceSetupWallPlateParts::XreachableWallPlateOf (XPhysicalDevice* device)
{
    auto* wallPlate = XwallPlateOf (device);
    // The null test comes first because the online state is read through the pointer. An offline
    // wall plate gives null just as a device of another type does, so a caller cannot tell the two
    // apart from this result.
    return wallPlate != nullptr && wallPlate->XisDeviceOnline() ? wallPlate : nullptr;
}

void XDeviceSetupWallPlateParts::XsendInOneJob (XTaldorQvdIOPhysicalDevice* device, XTaldorQvdIOSends sends)
{
    if (device != nullptr)
        device->XsendPhysicalDeviceSettings (std::move (sends));
}

void XDeviceSetupWallPlateParts::XshowSwitch (TextButton& button, const String& prefix, bool on, Colour onColour)
{
    button.setButtonText (prefix + XLabelText::XgetLabel (on ? C_enabledLabelID : C_disabledLabelID));
    button.setColour (TextButton::buttonColourId, on ? onColour : Colours::grey);
    // The button's toggle state is not touched here, so the text colours of both toggle states are
    // set and the text stays white in either.
    button.setColour (TextButton::textColourOffId, Colours::white);
    button.setColour (TextButton::textColourOnId, Colours::white);
}

void XDeviceSetupWallPlateParts::XsetFieldEnabled (TextEditor& field, bool enabled)
{
    field.setEnabled (enabled);
    field.setColour (TextEditor::backgroundColourId,
                     enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    field.repaint();
}

// The background colour ID belongs to the widget class, so the box needs its own overload and
// cannot share the editor's.
void XDeviceSetupWallPlateParts::XsetFieldEnabled (ComboBox& field, bool enabled)
{
    field.setEnabled (enabled);
    field.setColour (ComboBox::backgroundColourId,
                     enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    field.repaint();
}

bool XDeviceSetupWallPlateParts::XcheckName (TextEditor& editor, const String& prefix, const String& storedName)
{
    const auto text = editor.getText();

    // The length counts characters, not bytes: 32 pass and 33 are refused.
    if (text.isNotEmpty() && text.length() <= C_maxNameLength)
        return true;

    XMessageBox::XshowWarningMessage (prefix + XLiteral::XgetString (text.isEmpty() ? C_emptyNameMessageID : C_longNameMessageID));
    editor.setText (storedName, false);
    return false;
}

void XDeviceSetupWallPlateParts::XselectValue (ComboBox& box, int64 value)
{
    const int64 itemID = value + 1;
    // The range tests run on the 64-bit value before it is narrowed to int, so a huge value cannot
    // wrap onto a valid ID. They also expect the box's IDs to run from 1 without gaps. With three
    // items, value 2 becomes ID 3 and is selected, while value 3 becomes ID 4 and value -1 becomes
    // ID 0, which both clear the selection.
    const bool known = itemID > 0 && itemID <= box.getNumItems() && box.indexOfItemId ((int) itemID) >= 0;
    box.setSelectedId (known ? (int) itemID : 0, dontSendNotification);
}

void XDeviceSetupWallPlateParts::XdrawGroupBox (Graphics& g, Rectangle<int> area)
{
    XConsoleDialogLayout::XpaintGroupFrame (g, area);
}

void XDeviceSetupWallPlateParts::XdrawGroupTitle (Graphics& g, const String& text, Rectangle<int> area)
{
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.drawText (text, area, Justification::centredLeft, true);
}

void XDeviceSetupWallPlateParts::XdrawCaption (Graphics& g, const String& text, Rectangle<int> area, Justification justification)
{
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.drawText (text, area, justification, true);
}
