/*
 * Shows the Bluetooth settings of a wall plate and sends the user's changes to it. Changes take
 * two paths: the radio, pairing and LED switches and the two commands are sent on the click, while
 * the name, both modes and the PIN are edited in a modify mode and sent together by Apply. Members
 * such as `enabled`, `name` and `pinEnabled` hold the state being shown, and xupdateBluetoothInfo
 * refreshes them on activation, on Cancel and when the device's status flags change. `modifying`
 * decides which fields and buttons can be used.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupBluetoothScreen.h"

#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupWallPlateParts.h"
#include "KorvelUtility/XSystemSetting.h"

namespace
{
    using Parts = XDeviceSetupWallPlateParts;
    using S = XTaldorQvdIOSetting;

    const Colour C_btSwitchOnColour = Colours::blue;
    const String C_btNamePrefix ("Bluetooth ");
    const String C_btRadioPrefix ("Radio ");
    const String C_btPairingPrefix ("Pairing Button ");
    const String C_btLedPrefix ("Bluetooth LED ");
    const String C_btPinPrefix ("PIN Code ");

    // Layout: the frames and captions of the page and where its widgets sit.
    constexpr int C_btOuterTop = 10, C_btOuterHeight = 280, C_btMarginX = 50;
    // The inner frame spans y 50 to 190 and so encloses the rows that belong to the modify mode,
    // from the name at 55 to the action buttons ending at 180. The radio switch above it and the
    // pairing, LED and command rows below it work outside that mode.
    constexpr int C_btModifyAreaX = 70, C_btModifyAreaTop = 50, C_btModifyAreaWidthLess = 170, C_btModifyAreaHeight = 140;
    constexpr int C_btTitleX = 55, C_btTitleWidth = 400, C_btTitleHeight = 15;
    constexpr int C_btCaptionX = 75, C_btCaptionWidth = 120, C_btCaptionHeight = 20;
    constexpr int C_btFieldX = 195, C_btFieldWidth = 265, C_btFieldHeight = 18, C_btSwitchWidth = 100;
    constexpr int C_btRadioY = 30, C_btNameY = 55, C_btConnectionY = 80, C_btBridgingY = 105, C_btPinY = 130;
    // The PIN editor starts 10 after its switch (195 + 100 + 10) and ends at 460, level with the
    // wider fields (195 + 265).
    constexpr int C_btPinEditorX = 305, C_btPinEditorWidth = 155;
    constexpr int C_btActionY = 160, C_btActionWidth = 100, C_btActionHeight = 20;
    // Modify spans 225 to 325 and overlaps both Cancel (155 to 255) and Apply (295 to 395). This
    // works because Modify is never visible together with the other two.
    constexpr int C_btCancelX = 155, C_btModifyX = 225, C_btApplyX = 295;
    constexpr int C_btPairingY = 205, C_btLedY = 230, C_btCommandY = 255, C_btCommandWidth = 130, C_btDisconnectX = 330;
}

XDeviceSetupBluetoothScreen::XDeviceSetupBluetoothScreen()
{
    for (auto* button : { &radioButton, &pairingButton, &ledButton, &pinButton, &clearPairingButton, &disconnectButton,
                          &modifyButton, &applyButton, &cancelButton })
        button->addListener (this);

    clearPairingButton.setButtonText (XLabelText::XgetLabel (C_clearPairingLabelID));
    disconnectButton.setButtonText (XLabelText::XgetLabel (C_disconnectLabelID));
    modifyButton.setButtonText (XLabelText::XgetLabel (Parts::C_modifyConfigLabelID));
    applyButton.setButtonText (XLabelText::XgetLabel (Parts::C_applyLabelID));
    cancelButton.setButtonText (XLabelText::XgetLabel (Parts::C_cancelLabelID));

    for (auto* editor : { &nameEditor, &pinEditor })
    {
        editor->setFont (Font (XLookAndFeel::C_fontSizeLarge));
        editor->addListener (this);
    }

    // A ComboBox keeps ID 0 for "nothing selected", so the IDs are the values plus 1: value 0 has
    // ID 1. Code that reads a box subtracts 1 again and gets -1 when nothing is selected. The item
    // order must stay that of the name table.
    for (int value = 0; value < (int) std::size (XSystemSetting::C_bluetoothConnectModeName); ++value)
        connectionModeBox.addItem (XSystemSetting::C_bluetoothConnectModeName[value], value + 1);

    for (int value = 0; value < (int) std::size (XSystemSetting::C_bluetoothProfileName); ++value)
        bridgingModeBox.addItem (XSystemSetting::C_bluetoothProfileName[value], value + 1);

    connectionModeBox.addListener (this);
    bridgingModeBox.addListener (this);
    // Gives the four switches their texts from the members' initial values, before a device is
    // bound.
    xshowSwitches();
}

XDeviceSetupBluetoothScreen::~XDeviceSetupBluetoothScreen()
{
    nameEditor.removeListener (this);
    pinEditor.removeListener (this);
}

void XDeviceSetupBluetoothScreen::XactivateScreen (XPhysicalDevice* newDevice)
{
    XDeviceSetupScreen::XactivateScreen (newDevice);
    auto* wallPlate = Parts::XwallPlateOf (device);

    if (wallPlate == nullptr)
        return;

    // An activation starts outside the modify mode, even if the screen was left in the middle of
    // an edit.
    modifying = false;

    for (auto* widget : std::initializer_list<Component*> { &radioButton, &nameEditor, &pairingButton, &connectionModeBox, &ledButton,
                                                            &bridgingModeBox, &pinButton, &pinEditor, &clearPairingButton,
                                                            &disconnectButton, &modifyButton })
        addAndMakeVisible (widget);

    // Added hidden; xupdateBluetoothModifyState below decides when these two replace the modify
    // button.
    addChildComponent (applyButton);
    addChildComponent (cancelButton);

    // The read is requested from an online device only. The page is filled right after from what
    // the wall plate object gives, and filled again when a status flag change is reported.
    if (wallPlate->XisDeviceOnline())
        wallPlate->XreadDeviceBluetoothInfo();

    xupdateBluetoothInfo();
    xupdateBluetoothModifyState();
    setBounds (0, 0, getWidth(), C_screenHeight);
}

void XDeviceSetupBluetoothScreen::XdeActivateScreen()
{
    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupBluetoothScreen::XdeviceStatusFlagChangedHandler (XComponent*)
{
    xupdateBluetoothInfo();
    repaint();
}

void XDeviceSetupBluetoothScreen::xupdateBluetoothInfo()
{
    auto* wallPlate = Parts::XwallPlateOf (device);

    if (wallPlate == nullptr)
        return;

    // What the device does not give keeps the value the screen shows.
    String pinCode = pinEditor.getText();
    // The code and both modes have no member of their own, so the widgets supply their starting
    // values; the switches and the name start from their members. A box without a selection
    // supplies -1.
    auto mode = (KorvelBluetoothConnectMode) (connectionModeBox.getSelectedId() - 1);
    auto profile = (KorvelBluetoothProfile) (bridgingModeBox.getSelectedId() - 1);
    wallPlate->XgetPhysicalDeviceBluetoothInfo (enabled, name, pairing, led, mode, profile, pinEnabled, pinCode);

    xshowSwitches();
    // Set without notification, as this text comes from the device and not from the user.
    nameEditor.setText (name, false);
    pinEditor.setText (pinCode, false);
    Parts::XselectValue (connectionModeBox, (int64) mode);
    Parts::XselectValue (bridgingModeBox, (int64) profile);
}

// Redraws the four switches from their flags and sends nothing. Code that changes a flag has to
// call it, or the button keeps showing the old state.
void XDeviceSetupBluetoothScreen::xshowSwitches()
{
    Parts::XshowSwitch (radioButton, C_btRadioPrefix, enabled, C_btSwitchOnColour);
    Parts::XshowSwitch (pairingButton, C_btPairingPrefix, pairing, C_btSwitchOnColour);
    Parts::XshowSwitch (ledButton, C_btLedPrefix, led, C_btSwitchOnColour);
    Parts::XshowSwitch (pinButton, C_btPinPrefix, pinEnabled, C_btSwitchOnColour);
}

void XDeviceSetupBluetoothScreen::xupdateBluetoothModifyState()
{
    Parts::XsetFieldEnabled (nameEditor, modifying);
    Parts::XsetFieldEnabled (connectionModeBox, modifying);
    Parts::XsetFieldEnabled (bridgingModeBox, modifying);
    Parts::XsetFieldEnabled (pinEditor, modifying);
    // The PIN switch follows the modify mode, unlike the other three, because its value goes out
    // with Apply.
    pinButton.setEnabled (modifying);
    applyButton.setVisible (modifying);
    cancelButton.setVisible (modifying);
    modifyButton.setVisible (! modifying);

    // These act at once and stay enabled in both modes. Clicks on them without a reachable wall
    // plate are ignored in buttonClicked.
    for (auto* button : { &radioButton, &pairingButton, &ledButton, &clearPairingButton, &disconnectButton })
        button->setEnabled (true);
}

bool XDeviceSetupBluetoothScreen::xcheckBluetoothName()
{
    // The stored `name` is handed over as the text to return to, so it must still be the last
    // accepted name here; xapply replaces it after this check.
    return Parts::XcheckName (nameEditor, C_btNamePrefix, name);
}

void XDeviceSetupBluetoothScreen::buttonClicked (Button* button)
{
    // Looked up anew for each click, since the device may have gone offline since the last one.
    auto* wallPlate = Parts::XreachableWallPlateOf (device);

    const auto flip = [&] (bool& flag, S setting)
    {
        // The flag turns before the device has answered: with the radio on, a click shows it off
        // and sends BTEnable with false. The next xupdateBluetoothInfo replaces the flag with
        // whatever the device gives.
        flag = ! flag;
        xshowSwitches();
        Parts::XsendInOneJob (wallPlate, { { setting, flag } });
    };

    // Apply and Cancel are tested ahead of the branch for a missing wall plate, so the modify mode
    // can be left while the device is offline.
    if (button == &applyButton)
        xapply();
    else if (button == &cancelButton)
    {
        // Cancel sends nothing. With a reachable wall plate the fields and the PIN switch are
        // filled again from its data.
        modifying = false;

        if (wallPlate != nullptr)
            xupdateBluetoothInfo();

        xupdateBluetoothModifyState();
    }
    else if (wallPlate == nullptr)
    {
        // Offline or no wall plate: the switches, commands and the modify button do nothing.
    }
    else if (button == &radioButton)
        flip (enabled, S::BTEnable);
    else if (button == &pairingButton)
        flip (pairing, S::BTPairing);
    else if (button == &ledButton)
        flip (led, S::BTLEDEnable);
    else if (button == &pinButton)
    {
        // Sent with Apply.
        pinEnabled = ! pinEnabled;
        // The switch shows the new choice, but the device does not get it until xapply adds
        // BTPINEnable to its list.
        xshowSwitches();
    }
    else if (button == &clearPairingButton)
        Parts::XsendInOneJob (wallPlate, { { S::BTClearPairing, {} } });
    else if (button == &disconnectButton)
        Parts::XsendInOneJob (wallPlate, { { S::BTDisconnect, {} } });
    else if (button == &modifyButton)
    {
        // Opens the fields with the values already on screen; nothing is read from or sent to the
        // device.
        modifying = true;
        xupdateBluetoothModifyState();
    }

    repaint();
}

void XDeviceSetupBluetoothScreen::xapply()
{
    // A name the check refuses is never sent: the page stays in the modify mode with the stored
    // name back in its editor.
    if (! xcheckBluetoothName())
        return;

    // The mode ends before the device is looked up, so Apply closes the edit even when no wall
    // plate is reachable; in that case nothing is sent and `name` keeps its old value.
    modifying = false;
    xupdateBluetoothModifyState();
    auto* wallPlate = Parts::XreachableWallPlateOf (device);

    if (wallPlate == nullptr)
        return;

    // Stored from here on as the name that later checks return to.
    name = nameEditor.getText();
    XTaldorQvdIOSends sends { { S::BTBroadcastName, name } };

    // A box without a selection gives -1 and its setting is left out of the list. The first entry
    // has ID 1, gives 0 and is sent.
    if (const int mode = connectionModeBox.getSelectedId() - 1; mode >= 0)
        sends.push_back ({ S::BTConnectionMode, mode });

    if (const int profile = bridgingModeBox.getSelectedId() - 1; profile >= 0)
        sends.push_back ({ S::BTSupportedProfile, profile });

    sends.push_back ({ S::BTPINCode, pinEditor.getText() });
    sends.push_back ({ S::BTPINEnable, pinEnabled });
    // Stays last, behind the settings it follows; a new setting belongs above this line. Like the
    // clear and disconnect commands it carries an empty value.
    sends.push_back ({ S::BTConfigApply, {} });
    // The whole list goes out as one job instead of one per setting. It is moved away, so `sends`
    // must not be used afterwards.
    Parts::XsendInOneJob (wallPlate, std::move (sends));
}

// Return, Escape and loss of focus all run the name check, and its result is not needed here. The
// PIN editor has the same listener, so leaving it checks the name as well; the PIN itself is not
// checked.
void XDeviceSetupBluetoothScreen::textEditorReturnKeyPressed (TextEditor&)  { xcheckBluetoothName(); }
void XDeviceSetupBluetoothScreen::textEditorEscapeKeyPressed (TextEditor&)  { xcheckBluetoothName(); }
void XDeviceSetupBluetoothScreen::textEditorFocusLost (TextEditor&)         { xcheckBluetoothName(); }

void XDeviceSetupBluetoothScreen::paint (Graphics& g)
{
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    const int width = getWidth();
    // The frames are the part that follows the width: at 600 the outer one is 500 wide and the
    // inner one 600 - 170 = 430, from x 70 to 500.
    Parts::XdrawGroupBox (g, { C_btMarginX, C_btOuterTop, width - 2 * C_btMarginX, C_btOuterHeight });
    Parts::XdrawGroupBox (g, { C_btModifyAreaX, C_btModifyAreaTop, width - C_btModifyAreaWidthLess, C_btModifyAreaHeight });
    Parts::XdrawGroupTitle (g, XLabelText::XgetLabel (C_titleLabelID), { C_btTitleX, C_btOuterTop, C_btTitleWidth, C_btTitleHeight });
    // Three rows get a painted caption. The switches and commands carry theirs in the button text.
    Parts::XdrawCaption (g, XLabelText::XgetLabel (C_nameCaptionLabelID), { C_btCaptionX, C_btNameY, C_btCaptionWidth, C_btCaptionHeight });
    Parts::XdrawCaption (g, XLabelText::XgetLabel (C_connectionModeCaptionLabelID),
                         { C_btCaptionX, C_btConnectionY, C_btCaptionWidth, C_btCaptionHeight });
    Parts::XdrawCaption (g, XLabelText::XgetLabel (C_bridgingModeCaptionLabelID),
                         { C_btCaptionX, C_btBridgingY, C_btCaptionWidth, C_btCaptionHeight });
}

void XDeviceSetupBluetoothScreen::resized()
{
    // Widgets have fixed places that ignore the width. A row moved here must also be moved in
    // paint, which uses the same constants for the captions and frames.
    radioButton.setBounds (C_btFieldX, C_btRadioY, C_btSwitchWidth, C_btFieldHeight);
    nameEditor.setBounds (C_btFieldX, C_btNameY, C_btFieldWidth, C_btFieldHeight);
    connectionModeBox.setBounds (C_btFieldX, C_btConnectionY, C_btFieldWidth, C_btFieldHeight);
    bridgingModeBox.setBounds (C_btFieldX, C_btBridgingY, C_btFieldWidth, C_btFieldHeight);
    pinButton.setBounds (C_btFieldX, C_btPinY, C_btSwitchWidth, C_btFieldHeight);
    pinEditor.setBounds (C_btPinEditorX, C_btPinY, C_btPinEditorWidth, C_btFieldHeight);
    cancelButton.setBounds (C_btCancelX, C_btActionY, C_btActionWidth, C_btActionHeight);
    modifyButton.setBounds (C_btModifyX, C_btActionY, C_btActionWidth, C_btActionHeight);
    applyButton.setBounds (C_btApplyX, C_btActionY, C_btActionWidth, C_btActionHeight);
    pairingButton.setBounds (C_btFieldX, C_btPairingY, C_btFieldWidth, C_btFieldHeight);
    ledButton.setBounds (C_btFieldX, C_btLedY, C_btFieldWidth, C_btFieldHeight);
    clearPairingButton.setBounds (C_btFieldX, C_btCommandY, C_btCommandWidth, C_btFieldHeight);
    disconnectButton.setBounds (C_btDisconnectX, C_btCommandY, C_btCommandWidth, C_btFieldHeight);
}
