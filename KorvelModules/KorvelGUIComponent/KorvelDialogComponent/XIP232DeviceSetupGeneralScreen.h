#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

/*  The "General" tab of the IP-to-RS232 adapter setup dialog: the adapter's name in a field that
    "Modify" opens for editing, and its MAC address, model and firmware version.

    Nothing renames an adapter: its entry offers no such operation and its configuration message
    carries no name. A new name that passes the checks is therefore asked about and then refused
    with "Operation not supported by this device type.", and the field shows the adapter's name
    again; the user never reads a name as taken that the adapter does not have. */
class XIP232DeviceSetupGeneralScreen : public XDeviceSetupScreen,
                                       public TextEditor::Listener
{
public:
    XIP232DeviceSetupGeneralScreen();
    ~XIP232DeviceSetupGeneralScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void changeListenerCallback (ChangeBroadcaster* source) override;
    void buttonClicked (Button* button) override;
    void paint (Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;

    // For the dialog's tests.
    bool XisEditing() const noexcept            { return editing; }
    TextEditor& XgetNameField() noexcept        { return nameField; }
    TextButton& XgetModifyButton() noexcept     { return modifyButton; }
    TextButton& XgetCancelButton() noexcept     { return cancelButton; }
    int XgetIdentityGroupTop() const noexcept   { return identityGroupTop; }

private:
    // Ends the editing with the typed name: false when it is refused (a message tells why) or
    // cannot be given to the adapter.
    bool xapplyNameChange();
    // Ends the editing and shows the adapter's name again.
    void xcancelNameChange();
    // Applies the name; a refusal cancels.
    void xtakeName();
    // The field disabled on the disabled colour, the button "Modify", no Cancel.
    void xshowIdle();

    bool nameGroupShown = false;
    bool identityGroupShown = false;
    int nameGroupTop = 0;
    int identityGroupTop = 0;
    bool editing = false;

    XTextEditor nameField;
    TextButton cancelButton;
    TextButton modifyButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XIP232DeviceSetupGeneralScreen)
};
