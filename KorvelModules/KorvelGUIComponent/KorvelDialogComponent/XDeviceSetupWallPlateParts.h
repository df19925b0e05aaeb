#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIOSettings.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"

class XPhysicalDevice;
class XTaldorQvdIOPhysicalDevice;

/*  What the Bluetooth, USB and amplifier setup screens of the wall-plate I/O devices share: which
    bound entry they can talk to, their switch buttons, the field colours of their modify modes,
    the name check and the drawing of their group boxes and captions. Message thread only. */
struct XDeviceSetupWallPlateParts
{
    // The entry as a wall-plate I/O device, or null.
    static XTaldorQvdIOPhysicalDevice* XwallPlateOf (XPhysicalDevice* device);
    // The entry as a wall-plate I/O device that is online, or null: the one a screen sends to.
    static XTaldorQvdIOPhysicalDevice* XreachableWallPlateOf (XPhysicalDevice* device);

    // Hands one action's sends, in order, to one job on a worker of the device's proxy (the
    // message thread never waits for a reply); the result is not looked at, as a failed send is
    // not reported on the screens. Nothing without a device.
    static void XsendInOneJob (XTaldorQvdIOPhysicalDevice* device, XTaldorQvdIOSends sends);

    // A switch button: the prefix followed by label 940 "Enabled" or 941 "Disabled", filled with
    // `onColour` when on and grey when off, its texts white.
    static void XshowSwitch (TextButton& button, const String& prefix, bool on, Colour onColour);

    // An editor or box of a modify mode: enabled or not, with the field colour that says so.
    static void XsetFieldEnabled (TextEditor& field, bool enabled);
    static void XsetFieldEnabled (ComboBox& field, bool enabled);

    // The name check of the screens: 1 to 32 characters pass; an empty or longer text gives the
    // warning `prefix` + message 490 or 491 and puts `storedName` back into the editor without a
    // notification. True when the text passed.
    static bool XcheckName (TextEditor& editor, const String& prefix, const String& storedName);

    // Selects item ID value + 1 without a notification when the box has that item; otherwise no
    // item is selected (a value the box does not know shows no choice).
    static void XselectValue (ComboBox& box, int64 value);

    // Drawing: a group frame (corner 5, line 1), a group title in the medium font and a caption
    // in the large font, left-aligned, in the dialog screens' colours.
    static void XdrawGroupBox (Graphics& g, Rectangle<int> area);
    static void XdrawGroupTitle (Graphics& g, const String& text, Rectangle<int> area);
    static void XdrawCaption (Graphics& g, const String& text, Rectangle<int> area,
                              Justification justification = Justification::centredLeft);

    static constexpr int C_maxNameLength = 32;
    static constexpr XLabelTextID C_enabledLabelID = 940;
    static constexpr XLabelTextID C_disabledLabelID = 941;
    static constexpr XLabelTextID C_modifyConfigLabelID = 615;
    static constexpr XLabelTextID C_modifyLabelID = 220;
    static constexpr XLabelTextID C_applyLabelID = 225;
    static constexpr XLabelTextID C_cancelLabelID = 80;
    static constexpr XLiteralID C_emptyNameMessageID = 490;
    static constexpr XLiteralID C_longNameMessageID = 491;
};
