#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

/*  The "USB Config" page of the device setup dialogs for a wall-plate I/O device of the USB model:
    the USB audio port switch, which acts at once, and the name the USB host sees and the
    connection type, edited in a modify mode and sent by Apply, which then reads the settings back.
    Only an online wall-plate entry is sent anything.

    Every action's sends (Apply's read-back after them) go, in their order, to one job on a worker
    of the device's proxy: the message thread never waits for the unit's replies, and their
    results are not looked at. Apply checks the name first and sends nothing when the check refuses
    it. Message thread only. */
class XDeviceSetupUSBScreen : public XDeviceSetupScreen,
                              public TextEditor::Listener,
                              public ComboBox::Listener
{
public:
    XDeviceSetupUSBScreen();
    ~XDeviceSetupUSBScreen() override;

    // A fill from the device (a finished USB read among them), also in the modify mode.
    void XdeviceStatusFlagChangedHandler (XComponent* device) override;
    // For a wall-plate entry: the modify mode off, the widgets shown, a read started when the
    // unit is online, the fill from its last known settings and the height of the page.
    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;
    void buttonClicked (Button* button) override;

    void paint (Graphics& g) override;
    void resized() override;
    // Return, Escape and focus loss in the name editor run the name check.
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;
    // The box is read by Apply.
    void comboBoxChanged (ComboBox*) override {}

    // For the dialogs' tests and the fuzz target: the widgets and state as shown.
    TextEditor& XgetNameEditor() noexcept              { return nameEditor; }
    ComboBox& XgetConnectionTypeBox() noexcept         { return connectionTypeBox; }
    TextButton& XgetUSBPortButton() noexcept           { return usbPortButton; }
    TextButton& XgetModifyButton() noexcept            { return modifyButton; }
    TextButton& XgetApplyButton() noexcept             { return applyButton; }
    TextButton& XgetCancelButton() noexcept            { return cancelButton; }
    bool XisModifying() const noexcept                 { return modifying; }
    const String& XgetStoredName() const noexcept      { return name; }

    static constexpr int C_screenHeight = 185;

private:
    void xupdateUSBInfo();
    void xupdateUSBModifyState();
    bool xcheckUSBName();
    void xapply();

    TextEditor nameEditor;
    ComboBox connectionTypeBox;
    TextButton usbPortButton;
    TextButton modifyButton;
    TextButton applyButton;
    TextButton cancelButton;

    String name;
    bool enabled = false;
    bool modifying = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupUSBScreen)
};
