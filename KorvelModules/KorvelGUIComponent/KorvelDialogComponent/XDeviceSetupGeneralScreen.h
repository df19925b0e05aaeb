#pragma once

#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

class XCabrelonPhysicalDevice;

/*  The "General" page of the device setup dialogs: the device's name, identity and password state
    in framed blocks, and the actions its family offers (rename, add, change or clear the password,
    download the project backup, the diagnostic report or the log file into a local file, reboot).
    Which blocks show, the password state and which buttons are enabled are decided when the page
    is bound to a device; the device's later change messages only repaint it.

    Every request to the device is queued on its proxy (nothing here waits for the network); new
    passwords are sent upper-cased and never logged. Message thread only. */
class XDeviceSetupGeneralScreen : public XDeviceSetupScreen,
                                  public TextEditor::Listener
{
public:
    XDeviceSetupGeneralScreen();
    ~XDeviceSetupGeneralScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (ChangeBroadcaster* source) override;
    void buttonClicked (Button* button) override;

    void paint (Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;

    // Checks the edited name and, once the user confirms, asks the device to take it. True only
    // when the rename request was handed to the device's proxy; editing ends either way.
    bool xapplyNameChange();
    // Ends editing and shows the device's name again.
    void xcancelNameChange();

    // The blocks, top to bottom.
    enum XBlock { nameBlock, identityBlock, securityBlock, backupBlock, diagnosticBlock, logBlock, resetBlock, blockCount };

    bool XisBlockShown (XBlock block) const noexcept       { return blockShown[block]; }
    int XgetBlockTop (XBlock block) const noexcept         { return blockTop[block]; }
    int XgetIdentityHeight() const noexcept                { return identityHeight; }
    bool XisEditingName() const noexcept                   { return editingName; }

    TextEditor& XgetNameEditor() noexcept                  { return nameEditor; }
    TextButton& XgetCancelButton() noexcept                { return cancelButton; }
    TextButton& XgetModifyButton() noexcept                { return modifyButton; }
    TextButton& XgetClearPasswordButton() noexcept         { return clearPasswordButton; }
    TextButton& XgetPasswordButton() noexcept              { return passwordButton; }
    TextButton& XgetDiagnosticButton() noexcept            { return diagnosticButton; }
    TextButton& XgetBackupButton() noexcept                { return backupButton; }
    TextButton& XgetLogButton() noexcept                   { return logButton; }
    TextButton& XgetRebootButton() noexcept                { return rebootButton; }

    static constexpr int C_firstBlockTop = 10;
    static constexpr int C_blockGap = 10;
    static constexpr int C_plainBlockHeight = 55;
    static constexpr int C_identityHeightWithSerial = 130;
    static constexpr int C_identityHeightWithoutSerial = 105;
    static constexpr int C_blockX = 50;
    static constexpr int C_captionX = 75;
    static constexpr int C_valueX = 195;
    static constexpr int C_rowOffset = 20;
    static constexpr int C_rowPitch = 25;

private:
    // The device as the Cabrelon family's entry, or null.
    XCabrelonPhysicalDevice* xcabrelon() const;
    void xshowButton (Button& button, bool shown, bool enabled);
    void xendNameEditing();
    void xrestoreDeviceName();
    // The block's box height.
    int xblockHeight (int block) const noexcept;

    void xreboot();
    void xdownloadDiagnostic();
    void xdownloadLog();
    void xdownloadBackup();
    void xstartNameEditing();
    void xclearPassword();
    void xchangePassword();
    // Asks for the current password and compares it, case-blind, with the one the registry holds.
    bool xcheckCurrentPassword (XCabrelonPhysicalDevice& cabrelon);
    // Sets the password (empty clears it) and logs in with it; the message of the outcome.
    void xsendPassword (XCabrelonPhysicalDevice& cabrelon, const String& password, int successMessage);
    // Asks for the file to save into; the chosen path, or empty when nothing was chosen (the
    // last-used folder then stays as it was).
    static String xchooseSaveFile (const String& title, const String& pattern);

    TextEditor nameEditor;
    TextButton cancelButton, modifyButton, clearPasswordButton, passwordButton;
    TextButton diagnosticButton, backupButton, logButton, rebootButton;

    bool blockShown[blockCount] {};
    int blockTop[blockCount] {};
    bool serialShown = false;
    int identityHeight = 0;
    bool hasPassword = false;
    bool editingName = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupGeneralScreen)
};
