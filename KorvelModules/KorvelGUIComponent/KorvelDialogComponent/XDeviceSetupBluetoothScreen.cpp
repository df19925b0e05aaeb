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

    const Colour C_switchOnColour = Colours::blue;
    const String C_namePrefix ("Bluetooth ");
    const String C_radioPrefix ("Radio ");
    const String C_pairingPrefix ("Pairing Button ");
    const String C_ledPrefix ("Bluetooth LED ");
    const String C_pinPrefix ("PIN Code ");

    // Layout: the frames and captions of the page and where its widgets sit.
    constexpr int C_outerTop = 10, C_outerHeight = 280, C_marginX = 50;
    constexpr int C_modifyAreaX = 70, C_modifyAreaTop = 50, C_modifyAreaWidthLess = 170, C_modifyAreaHeight = 140;
    constexpr int C_titleX = 55, C_titleWidth = 400, C_titleHeight = 15;
    constexpr int C_captionX = 75, C_captionWidth = 120, C_captionHeight = 20;
    constexpr int C_fieldX = 195, C_fieldWidth = 265, C_fieldHeight = 18, C_switchWidth = 100;
    constexpr int C_radioY = 30, C_nameY = 55, C_connectionY = 80, C_bridgingY = 105, C_pinY = 130;
    constexpr int C_pinEditorX = 305, C_pinEditorWidth = 155;
    constexpr int C_actionY = 160, C_actionWidth = 100, C_actionHeight = 20;
    constexpr int C_cancelX = 155, C_modifyX = 225, C_applyX = 295;
    constexpr int C_pairingY = 205, C_ledY = 230, C_commandY = 255, C_commandWidth = 130, C_disconnectX = 330;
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

    for (int value = 0; value < (int) std::size (XSystemSetting::C_bluetoothConnectModeName); ++value)
        connectionModeBox.addItem (XSystemSetting::C_bluetoothConnectModeName[value], value + 1);

    for (int value = 0; value < (int) std::size (XSystemSetting::C_bluetoothProfileName); ++value)
        bridgingModeBox.addItem (XSystemSetting::C_bluetoothProfileName[value], value + 1);

    connectionModeBox.addListener (this);
    bridgingModeBox.addListener (this);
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

    modifying = false;

    for (auto* widget : std::initializer_list<Component*> { &radioButton, &nameEditor, &pairingButton, &connectionModeBox, &ledButton,
                                                            &bridgingModeBox, &pinButton, &pinEditor, &clearPairingButton,
                                                            &disconnectButton, &modifyButton })
        addAndMakeVisible (widget);

    addChildComponent (applyButton);
    addChildComponent (cancelButton);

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
    auto mode = (KorvelBluetoothConnectMode) (connectionModeBox.getSelectedId() - 1);
    auto profile = (KorvelBluetoothProfile) (bridgingModeBox.getSelectedId() - 1);
    wallPlate->XgetPhysicalDeviceBluetoothInfo (enabled, name, pairing, led, mode, profile, pinEnabled, pinCode);

    xshowSwitches();
    nameEditor.setText (name, false);
    pinEditor.setText (pinCode, false);
    Parts::XselectValue (connectionModeBox, (int64) mode);
    Parts::XselectValue (bridgingModeBox, (int64) profile);
}

void XDeviceSetupBluetoothScreen::xshowSwitches()
{
    Parts::XshowSwitch (radioButton, C_radioPrefix, enabled, C_switchOnColour);
    Parts::XshowSwitch (pairingButton, C_pairingPrefix, pairing, C_switchOnColour);
    Parts::XshowSwitch (ledButton, C_ledPrefix, led, C_switchOnColour);
    Parts::XshowSwitch (pinButton, C_pinPrefix, pinEnabled, C_switchOnColour);
}

void XDeviceSetupBluetoothScreen::xupdateBluetoothModifyState()
{
    Parts::XsetFieldEnabled (nameEditor, modifying);
    Parts::XsetFieldEnabled (connectionModeBox, modifying);
    Parts::XsetFieldEnabled (bridgingModeBox, modifying);
    Parts::XsetFieldEnabled (pinEditor, modifying);
    pinButton.setEnabled (modifying);
    applyButton.setVisible (modifying);
    cancelButton.setVisible (modifying);
    modifyButton.setVisible (! modifying);

    for (auto* button : { &radioButton, &pairingButton, &ledButton, &clearPairingButton, &disconnectButton })
        button->setEnabled (true);
}

bool XDeviceSetupBluetoothScreen::xcheckBluetoothName()
{
    return Parts::XcheckName (nameEditor, C_namePrefix, name);
}

void XDeviceSetupBluetoothScreen::buttonClicked (Button* button)
{
    auto* wallPlate = Parts::XreachableWallPlateOf (device);

    const auto flip = [&] (bool& flag, S setting)
    {
        flag = ! flag;
        xshowSwitches();
        Parts::XsendInOneJob (wallPlate, { { setting, flag } });
    };

    if (button == &applyButton)
        xapply();
    else if (button == &cancelButton)
    {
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
        xshowSwitches();
    }
    else if (button == &clearPairingButton)
        Parts::XsendInOneJob (wallPlate, { { S::BTClearPairing, {} } });
    else if (button == &disconnectButton)
        Parts::XsendInOneJob (wallPlate, { { S::BTDisconnect, {} } });
    else if (button == &modifyButton)
    {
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

    modifying = false;
    xupdateBluetoothModifyState();
    auto* wallPlate = Parts::XreachableWallPlateOf (device);

    if (wallPlate == nullptr)
        return;

    name = nameEditor.getText();
    XTaldorQvdIOSends sends { { S::BTBroadcastName, name } };

    if (const int mode = connectionModeBox.getSelectedId() - 1; mode >= 0)
        sends.push_back ({ S::BTConnectionMode, mode });

    if (const int profile = bridgingModeBox.getSelectedId() - 1; profile >= 0)
        sends.push_back ({ S::BTSupportedProfile, profile });

    sends.push_back ({ S::BTPINCode, pinEditor.getText() });
    sends.push_back ({ S::BTPINEnable, pinEnabled });
    sends.push_back ({ S::BTConfigApply, {} });
    Parts::XsendInOneJob (wallPlate, std::move (sends));
}

void XDeviceSetupBluetoothScreen::textEditorReturnKeyPressed (TextEditor&)  { xcheckBluetoothName(); }
void XDeviceSetupBluetoothScreen::textEditorEscapeKeyPressed (TextEditor&)  { xcheckBluetoothName(); }
void XDeviceSetupBluetoothScreen::textEditorFocusLost (TextEditor&)         { xcheckBluetoothName(); }

void XDeviceSetupBluetoothScreen::paint (Graphics& g)
{
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    const int width = getWidth();
    Parts::XdrawGroupBox (g, { C_marginX, C_outerTop, width - 2 * C_marginX, C_outerHeight });
    Parts::XdrawGroupBox (g, { C_modifyAreaX, C_modifyAreaTop, width - C_modifyAreaWidthLess, C_modifyAreaHeight });
    Parts::XdrawGroupTitle (g, XLabelText::XgetLabel (C_titleLabelID), { C_titleX, C_outerTop, C_titleWidth, C_titleHeight });
    Parts::XdrawCaption (g, XLabelText::XgetLabel (C_nameCaptionLabelID), { C_captionX, C_nameY, C_captionWidth, C_captionHeight });
    Parts::XdrawCaption (g, XLabelText::XgetLabel (C_connectionModeCaptionLabelID),
                         { C_captionX, C_connectionY, C_captionWidth, C_captionHeight });
    Parts::XdrawCaption (g, XLabelText::XgetLabel (C_bridgingModeCaptionLabelID),
                         { C_captionX, C_bridgingY, C_captionWidth, C_captionHeight });
}

void XDeviceSetupBluetoothScreen::resized()
{
    radioButton.setBounds (C_fieldX, C_radioY, C_switchWidth, C_fieldHeight);
    nameEditor.setBounds (C_fieldX, C_nameY, C_fieldWidth, C_fieldHeight);
    connectionModeBox.setBounds (C_fieldX, C_connectionY, C_fieldWidth, C_fieldHeight);
    bridgingModeBox.setBounds (C_fieldX, C_bridgingY, C_fieldWidth, C_fieldHeight);
    pinButton.setBounds (C_fieldX, C_pinY, C_switchWidth, C_fieldHeight);
    pinEditor.setBounds (C_pinEditorX, C_pinY, C_pinEditorWidth, C_fieldHeight);
    cancelButton.setBounds (C_cancelX, C_actionY, C_actionWidth, C_actionHeight);
    modifyButton.setBounds (C_modifyX, C_actionY, C_actionWidth, C_actionHeight);
    applyButton.setBounds (C_applyX, C_actionY, C_actionWidth, C_actionHeight);
    pairingButton.setBounds (C_fieldX, C_pairingY, C_fieldWidth, C_fieldHeight);
    ledButton.setBounds (C_fieldX, C_ledY, C_fieldWidth, C_fieldHeight);
    clearPairingButton.setBounds (C_fieldX, C_commandY, C_commandWidth, C_fieldHeight);
    disconnectButton.setBounds (C_disconnectX, C_commandY, C_commandWidth, C_fieldHeight);
}
