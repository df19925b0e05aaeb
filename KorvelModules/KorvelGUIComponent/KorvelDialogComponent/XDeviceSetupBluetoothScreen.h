#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelUtility/XLabelText.h"

/*  The "Bluetooth Configuration" page of the device setup dialogs for a wall-plate I/O device of
    the Bluetooth model. Three kinds of change: the radio, pairing-button and LED switches act at
    once; the broadcast name, the two modes, the PIN code and the PIN requirement are edited in a
    modify mode and sent together by Apply; clearing the pairing history and disconnecting the
    host are commands. Only an online wall-plate entry is sent anything.

    Every action's sends go, in their order, to one job on a worker of the device's proxy: the
    message thread never waits for the unit's replies, and their results are not looked at (the
    next fill from the device shows what it holds). Apply checks the name first and sends nothing
    when the check refuses it. Message thread only. */
class XDeviceSetupBluetoothScreen : public XDeviceSetupScreen,
                                    public TextEditor::Listener,
                                    public ComboBox::Listener
{
public:
    XDeviceSetupBluetoothScreen();
    ~XDeviceSetupBluetoothScreen() override;

    // A fill from the device (a finished Bluetooth read among them), also in the modify mode.
    void XdeviceStatusFlagChangedHandler (XComponent* device) override;
    // For a wall-plate entry: the modify mode off, the widgets shown, a read started when the
    // unit is online, the fill from its last known settings and the height of the page.
    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;
    void buttonClicked (Button* button) override;

    void paint (Graphics& g) override;
    void resized() override;
    // Return, Escape and focus loss in either editor run the name check on the name editor.
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;
    // The boxes are read by Apply.
    void comboBoxChanged (ComboBox*) override {}

    // For the dialogs' tests and the fuzz target: the widgets and state as shown.
    TextButton& XgetRadioButton() noexcept             { return radioButton; }
    TextButton& XgetPairingButton() noexcept           { return pairingButton; }
    TextButton& XgetLEDButton() noexcept               { return ledButton; }
    TextButton& XgetPINButton() noexcept               { return pinButton; }
    TextButton& XgetClearPairingButton() noexcept      { return clearPairingButton; }
    TextButton& XgetDisconnectButton() noexcept        { return disconnectButton; }
    TextButton& XgetModifyButton() noexcept            { return modifyButton; }
    TextButton& XgetApplyButton() noexcept             { return applyButton; }
    TextButton& XgetCancelButton() noexcept            { return cancelButton; }
    TextEditor& XgetNameEditor() noexcept              { return nameEditor; }
    TextEditor& XgetPINEditor() noexcept               { return pinEditor; }
    ComboBox& XgetConnectionModeBox() noexcept         { return connectionModeBox; }
    ComboBox& XgetBridgingModeBox() noexcept           { return bridgingModeBox; }
    bool XisModifying() const noexcept                 { return modifying; }
    const String& XgetStoredName() const noexcept      { return name; }

    static constexpr int C_screenHeight = 310;
    static constexpr XLabelTextID C_titleLabelID = 962;
    static constexpr XLabelTextID C_clearPairingLabelID = 963;
    static constexpr XLabelTextID C_disconnectLabelID = 964;
    static constexpr XLabelTextID C_nameCaptionLabelID = 966;
    static constexpr XLabelTextID C_connectionModeCaptionLabelID = 968;
    static constexpr XLabelTextID C_bridgingModeCaptionLabelID = 970;

private:
    void xupdateBluetoothInfo();
    void xupdateBluetoothModifyState();
    bool xcheckBluetoothName();
    void xshowSwitches();
    void xapply();

    TextButton radioButton;
    TextEditor nameEditor;
    TextButton pairingButton;
    ComboBox connectionModeBox;
    TextButton ledButton;
    ComboBox bridgingModeBox;
    TextButton pinButton;
    TextEditor pinEditor;
    TextButton clearPairingButton;
    TextButton disconnectButton;
    TextButton modifyButton;
    TextButton applyButton;
    TextButton cancelButton;

    String name;
    bool enabled = false;
    bool pairing = false;
    bool led = false;
    bool pinEnabled = false;
    bool modifying = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupBluetoothScreen)
};
