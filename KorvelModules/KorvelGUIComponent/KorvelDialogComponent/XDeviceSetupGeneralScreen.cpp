#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupGeneralScreen.h"

#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XTooltips.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    // Label rows.
    constexpr int C_labelCancel = 80, C_labelModify = 220, C_labelApply = 225, C_labelClearPassword = 222;
    constexpr int C_labelChangePassword = 223, C_labelAddPassword = 224, C_labelDiagnostic = 786;
    constexpr int C_labelBackup = 822, C_labelLog = 980, C_labelReboot = 218;
    constexpr int C_labelDiagnosticChooser = 787, C_labelBackupChooser = 823, C_labelLogChooser = 991;
    constexpr int C_labelNameCaption = 188, C_labelSerial = 957, C_labelMac = 21, C_labelModel = 23, C_labelFirmware = 192;
    // Block titles, top to bottom.
    constexpr int C_blockTitles[XDeviceSetupGeneralScreen::blockCount] = { 131, 196, 217, 820, 821, 979, 198 };

    // Tooltip rows.
    constexpr int C_tooltipDiagnostic = 178, C_tooltipBackup = 186, C_tooltipLog = 226;

    // Message rows.
    constexpr XLiteralID C_rebootQuestion = 31, C_rebootNote = 477, C_proceedQuestion = 36;
    constexpr XLiteralID C_diagnosticQuestion = 354, C_logQuestion = 497;
    constexpr XLiteralID C_sameName = 101, C_blankName = 51, C_usedName = 52, C_renameQuestion = 103;
    constexpr XLiteralID C_renamed = 49, C_renameFailed = 50;
    constexpr XLiteralID C_enterPassword = 40, C_enterNewPassword = 41, C_confirmPassword = 42;
    constexpr XLiteralID C_passwordSet = 43, C_passwordFailed = 44, C_passwordCleared = 45, C_passwordMismatch = 46;
    constexpr XLiteralID C_wrongPassword = 47, C_clearQuestion = 48;
    constexpr XLiteralID C_hasPasswordText = 39, C_noPasswordText = 38;

    const char* const C_anyFilePattern = "*";
    const char* const C_backupFilePattern = "*.pjxml";

    // Sizes of the controls.
    constexpr int C_nameBlockAdvance = 65;
    constexpr int C_smallButtonWidth = 50, C_passwordButtonWidth = 90;
    constexpr int C_downloadButtonWidth = 200, C_rebootButtonWidth = 150;
    constexpr int C_titleWidth = 400, C_titleHeight = 15;

    String message (XLiteralID id)    { return XLiteral::XgetString (id); }
    String label (int id)             { return XLabelText::XgetLabel (id); }
}

XDeviceSetupGeneralScreen::XDeviceSetupGeneralScreen()
{
    nameEditor.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    nameEditor.setEnabled (false);
    nameEditor.setColour (TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    addChildComponent (nameEditor);

    const struct { TextButton& button; int caption; int tooltip; } buttons[] = {
        { cancelButton, C_labelCancel, -1 },
        { modifyButton, C_labelModify, -1 },
        { clearPasswordButton, C_labelClearPassword, -1 },
        { passwordButton, C_labelAddPassword, -1 },
        { diagnosticButton, C_labelDiagnostic, C_tooltipDiagnostic },
        { backupButton, C_labelBackup, C_tooltipBackup },
        { logButton, C_labelLog, C_tooltipLog },
        { rebootButton, C_labelReboot, -1 },
    };
    for (const auto& entry : buttons)
    {
        entry.button.setButtonText (label (entry.caption));
        if (entry.tooltip >= 0)
            entry.button.setTooltip (XTooltips::XgetString (entry.tooltip));
        entry.button.addListener (this);
        addChildComponent (entry.button);
    }
}

XDeviceSetupGeneralScreen::~XDeviceSetupGeneralScreen()
{
    nameEditor.removeListener (this);
    for (auto* button : { &cancelButton, &modifyButton, &clearPasswordButton, &passwordButton, &diagnosticButton,
                          &backupButton, &logButton, &rebootButton })
        button->removeListener (this);
}

XCabrelonPhysicalDevice* XDeviceSetupGeneralScreen::xcabrelon() const
{
    return dynamic_cast<XCabrelonPhysicalDevice*> (device);
}

void XDeviceSetupGeneralScreen::xshowButton (Button& button, bool shown, bool enabled)
{
    button.setVisible (shown);
    button.setEnabled (shown && enabled);
}

void XDeviceSetupGeneralScreen::XactivateScreen (XPhysicalDevice* newDevice)
{
    XDeviceSetupScreen::XactivateScreen (newDevice);

    // A rename left open for the previous device must not carry over to this one.
    xendNameEditing();

    auto* cabrelon = xcabrelon();
    auto* dsp = dynamic_cast<XTaldorDSPPhysicalDevice*> (device);
    auto* taldor = dynamic_cast<XTaldorPhysicalDevice*> (device);
    const bool bound = device != nullptr;
    const bool passwordValid = cabrelon != nullptr && cabrelon->XisDevicePasswordValid();

    blockShown[nameBlock] = bound;
    blockShown[identityBlock] = bound;
    blockShown[securityBlock] = cabrelon != nullptr && cabrelon->XisSupportPassword();
    blockShown[backupBlock] = dsp != nullptr && dsp->XhasProjectBackupFile() && passwordValid;
    blockShown[diagnosticBlock] = dsp != nullptr && dsp->XhasDiagnosticResult();
    blockShown[logBlock] = taldor != nullptr && taldor->XhasLogfile();
    blockShown[resetBlock] = cabrelon != nullptr && cabrelon->XisSupportRemoteReset() && passwordValid;
    const bool online = bound && device->XisDeviceOnline();

    int y = C_firstBlockTop;

    blockTop[nameBlock] = y;
    nameEditor.setVisible (blockShown[nameBlock]);
    xrestoreDeviceName();
    xshowButton (modifyButton, blockShown[nameBlock], online && passwordValid);
    cancelButton.setVisible (false);
    if (blockShown[nameBlock])
        y += C_nameBlockAdvance;

    blockTop[identityBlock] = y;
    serialShown = bound && device->XgetDeviceSerialNumber().isNotEmpty();
    identityHeight = serialShown ? C_identityHeightWithSerial : C_identityHeightWithoutSerial;
    if (blockShown[identityBlock])
        y += identityHeight + C_blockGap;

    blockTop[securityBlock] = y;
    hasPassword = cabrelon != nullptr && cabrelon->XisDeviceHasPassword();
    passwordButton.setButtonText (label (hasPassword ? C_labelChangePassword : C_labelAddPassword));
    xshowButton (passwordButton, blockShown[securityBlock], online);
    xshowButton (clearPasswordButton, blockShown[securityBlock], online && hasPassword);
    if (blockShown[securityBlock])
        y += C_plainBlockHeight + C_blockGap;

    const std::pair<XBlock, Button*> actions[] = { { backupBlock, &backupButton }, { diagnosticBlock, &diagnosticButton },
                                                    { logBlock, &logButton }, { resetBlock, &rebootButton } };
    for (const auto& [block, button] : actions)
    {
        blockTop[block] = y;
        xshowButton (*button, blockShown[block], online);
        if (blockShown[block])
            y += C_plainBlockHeight + C_blockGap;
    }

    setBounds (0, 0, getWidth(), y);
    resized();
    repaint();
}

void XDeviceSetupGeneralScreen::XdeActivateScreen()
{
    xcancelNameChange();
    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupGeneralScreen::changeListenerCallback (ChangeBroadcaster* source)
{
    XDeviceSetupScreen::changeListenerCallback (source);
    repaint();
}

int XDeviceSetupGeneralScreen::xblockHeight (int block) const noexcept
{
    return block == identityBlock ? identityHeight : C_plainBlockHeight;
}

void XDeviceSetupGeneralScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    const int w = getWidth();

    for (int block = 0; block < blockCount; ++block)
    {
        if (! blockShown[block])
            continue;
        const int top = blockTop[block];
        XConsoleDialogLayout::XpaintGroupFrame (g, { C_blockX, top, w - 2 * C_blockX, xblockHeight (block) });
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (label (C_blockTitles[block]), C_titleX, top + 2, C_titleWidth, C_titleHeight, Justification::centredLeft, true);
    }

    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));

    if (blockShown[nameBlock])
        g.drawText (label (C_labelNameCaption), C_captionX, blockTop[nameBlock] + C_rowOffset, C_captionWidth, C_rowHeight,
                    Justification::centredLeft, true);

    if (blockShown[identityBlock])
    {
        const bool bound = device != nullptr;
        int rowY = blockTop[identityBlock] + C_rowOffset;
        const auto row = [&] (int caption, const String& value)
        {
            g.drawText (label (caption), C_captionX, rowY, C_captionWidth, C_rowHeight, Justification::centredLeft, true);
            if (bound)
                g.drawText (value, C_valueX, rowY, w - 265, C_rowHeight, Justification::centredLeft, true);
            rowY += C_rowPitch;
        };

        String serial, mac, model, firmware;
        if (bound)
        {
            serial = device->XgetDeviceSerialNumber();
            if (const auto address = device->XgetDeviceMac())
                mac = XUtility::XconvertMacAddressToString (address->data());
            model = device->XgetDeviceModelDescription();
            firmware = device->XgetDeviceFullVersionString();
        }
        if (serialShown)
            row (C_labelSerial, serial);
        row (C_labelMac, mac);
        row (C_labelModel, model);
        row (C_labelFirmware, firmware);
    }

    if (blockShown[securityBlock] && device != nullptr)
        g.drawText (message (hasPassword ? C_hasPasswordText : C_noPasswordText), C_captionX, blockTop[securityBlock] + C_rowOffset,
                    w - 325, C_rowHeight, Justification::centredLeft, true);
}

void XDeviceSetupGeneralScreen::resized()
{
    const int w = getWidth();

    if (blockShown[nameBlock])
    {
        const int y = blockTop[nameBlock] + C_rowOffset;
        nameEditor.setBounds (C_valueX, y, w - 370, C_rowHeight);
        modifyButton.setBounds (w - 170, y, C_smallButtonWidth, C_buttonHeight);
        cancelButton.setBounds (w - 120, y, C_smallButtonWidth, C_buttonHeight);
    }
    if (blockShown[securityBlock])
    {
        const int y = blockTop[securityBlock] + C_rowOffset;
        clearPasswordButton.setBounds (w - 250, y, C_passwordButtonWidth, C_buttonHeight);
        passwordButton.setBounds (w - 160, y, C_passwordButtonWidth, C_buttonHeight);
    }

    const std::tuple<XBlock, Button*, int> actions[] = { { backupBlock, &backupButton, C_downloadButtonWidth },
                                                          { diagnosticBlock, &diagnosticButton, C_downloadButtonWidth },
                                                          { logBlock, &logButton, C_downloadButtonWidth },
                                                          { resetBlock, &rebootButton, C_rebootButtonWidth } };
    for (const auto& [block, button, width] : actions)
        if (blockShown[block])
            button->setBounds ((w - width) / 2, blockTop[block] + C_rowOffset, width, C_buttonHeight);
}

void XDeviceSetupGeneralScreen::buttonClicked (Button* button)
{
    if (button == &rebootButton)
        xreboot();
    else if (button == &diagnosticButton)
        xdownloadDiagnostic();
    else if (button == &logButton)
        xdownloadLog();
    else if (button == &backupButton)
        xdownloadBackup();
    else if (button == &modifyButton)
    {
        if (editingName)
        {
            if (! xapplyNameChange())
                xcancelNameChange();
        }
        else
        {
            xstartNameEditing();
        }
    }
    else if (button == &cancelButton)
        xcancelNameChange();
    else if (button == &clearPasswordButton)
        xclearPassword();
    else if (button == &passwordButton)
        xchangePassword();
}

void XDeviceSetupGeneralScreen::textEditorReturnKeyPressed (TextEditor&)
{
    if (! xapplyNameChange())
        xcancelNameChange();
}

void XDeviceSetupGeneralScreen::textEditorEscapeKeyPressed (TextEditor&)
{
    xcancelNameChange();
}

//==============================================================================
void XDeviceSetupGeneralScreen::xreboot()
{
    auto* cabrelon = xcabrelon();
    if (cabrelon == nullptr)
        return;

    const String question = message (C_rebootQuestion) + cabrelon->XgetDeviceName() + message (C_rebootNote) + message (C_proceedQuestion);
    if (xaskAboutDevice ([&question] { return XMessageBox::XshowOkCancelMessage (question); }))
        cabrelon->XremoteResetDevice();
}

String XDeviceSetupGeneralScreen::xchooseSaveFile (const String& title, const String& pattern)
{
    auto* settings = XSystemSetting::XgetInstance();
    const File chosen = XFileChooserBox::XbrowseForFileToSave (title, settings->lastBrowsedFolder, pattern);
    const String path = chosen.getFullPathName();
    if (path.isEmpty())
        return {};

    settings->lastBrowsedFolder = chosen.getParentDirectory();
    return path;
}

// Each download asks its question and chooses its file through the screen's guarded boxes: the
// boxes and the chooser run a nested message loop, in which the device may be let go.
void XDeviceSetupGeneralScreen::xdownloadDiagnostic()
{
    auto* dsp = dynamic_cast<XTaldorDSPPhysicalDevice*> (device);
    if (dsp == nullptr || ! xaskAboutDevice ([] { return XMessageBox::XshowOkCancelMessage (message (C_diagnosticQuestion)); }))
        return;

    String path;
    if (xaskAboutDevice ([&path] { return (path = xchooseSaveFile (label (C_labelDiagnosticChooser), C_anyFilePattern)).isNotEmpty(); }))
        dsp->XreadDiagnosticResult (path);
}

void XDeviceSetupGeneralScreen::xdownloadLog()
{
    auto* taldor = dynamic_cast<XTaldorPhysicalDevice*> (device);
    if (taldor == nullptr || ! xaskAboutDevice ([] { return XMessageBox::XshowOkCancelMessage (message (C_logQuestion)); }))
        return;

    String path;
    if (xaskAboutDevice ([&path] { return (path = xchooseSaveFile (label (C_labelLogChooser), C_anyFilePattern)).isNotEmpty(); }))
        taldor->XreadLogfile (path);
}

void XDeviceSetupGeneralScreen::xdownloadBackup()
{
    auto* dsp = dynamic_cast<XTaldorDSPPhysicalDevice*> (device);
    if (dsp == nullptr)
        return;

    String path;
    if (xaskAboutDevice ([&path] { return (path = xchooseSaveFile (label (C_labelBackupChooser), C_backupFilePattern)).isNotEmpty(); }))
        dsp->XreadProjectBackupFile (path);
}

//==============================================================================
void XDeviceSetupGeneralScreen::xstartNameEditing()
{
    editingName = true;
    modifyButton.setButtonText (label (C_labelApply));
    nameEditor.setEnabled (true);
    nameEditor.setColour (TextEditor::backgroundColourId, XGUIConstant::C_fieldEnabledColour);
    nameEditor.addListener (this);
    cancelButton.setVisible (true);
    cancelButton.setEnabled (true);
    nameEditor.grabKeyboardFocus();
}

void XDeviceSetupGeneralScreen::xendNameEditing()
{
    editingName = false;
    nameEditor.removeListener (this);
    nameEditor.setEnabled (false);
    nameEditor.setColour (TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    modifyButton.setButtonText (label (C_labelModify));
    cancelButton.setVisible (false);
}

void XDeviceSetupGeneralScreen::xrestoreDeviceName()
{
    nameEditor.setText (device != nullptr ? device->XgetDeviceName() : String(), false);
}

bool XDeviceSetupGeneralScreen::xapplyNameChange()
{
    editingName = false;
    nameEditor.removeListener (this);

    auto* cabrelon = xcabrelon();
    if (cabrelon == nullptr)
        return false;

    const String current = cabrelon->XgetDeviceName();
    const String wanted = nameEditor.getText();
    bool renamed = false;

    if (wanted == current)
    {
        XMessageBox::XshowWarningMessage (message (C_sameName));
        return false;
    }
    if (XUtility::XisEmptyString (wanted))
    {
        XMessageBox::XshowWarningMessage (message (C_blankName));
        xrestoreDeviceName();
        return false;
    }
    bool available = false;
    {
        // After the program's end there is no registry to check the name against: nothing is
        // renamed, and nothing asked.
        const auto registry = XPhysicalDeviceManager::XgetInstance();
        if (registry == nullptr)
            return false;
        available = registry->XcheckAvailableDeviceName (wanted);
    }
    if (! available)
    {
        XMessageBox::XshowWarningMessage (message (C_usedName));
        xrestoreDeviceName();
        return false;
    }

    bool confirmed = false;
    const bool stillBound = xaskAboutDevice ([&]
    {
        confirmed = XMessageBox::XshowYesNoMessage (message (C_renameQuestion) + "\"" + wanted + "\"" + message (C_proceedQuestion));
        return confirmed;
    });
    if (confirmed)
    {
        if (stillBound && cabrelon->XsetDeviceName (wanted))
        {
            XMessageBox::XshowInfoMessage (message (C_renamed));
            renamed = true;
        }
        else
        {
            XMessageBox::XshowInfoMessage (message (C_renameFailed));
            xrestoreDeviceName();
        }
    }

    xendNameEditing();
    return renamed;
}

void XDeviceSetupGeneralScreen::xcancelNameChange()
{
    xendNameEditing();
    xrestoreDeviceName();
}

//==============================================================================
bool XDeviceSetupGeneralScreen::xcheckCurrentPassword (XCabrelonPhysicalDevice& cabrelon)
{
    String entered;
    bool answered = false;
    const bool stillBound = xaskAboutDevice ([&]
    {
        answered = XMessageBox::XgetUserStringInput (label (C_labelChangePassword), message (C_enterPassword), entered, true);
        return answered;
    });
    if (! answered)
        return false;
    if (! stillBound)
    {
        XMessageBox::XshowInfoMessage (message (C_passwordFailed));
        return false;
    }
    if (entered.toUpperCase() != cabrelon.XgetDevicePassword())
    {
        XMessageBox::XshowWarningMessage (message (C_wrongPassword));
        return false;
    }
    return true;
}

void XDeviceSetupGeneralScreen::xsendPassword (XCabrelonPhysicalDevice& cabrelon, const String& password, int successMessage)
{
    // The questions before ran nested message loops, in which the device may have been let go.
    const bool sent = device == &cabrelon && cabrelon.XsetDevicePassword (password) && cabrelon.XloginToDevice (password, true);
    XMessageBox::XshowInfoMessage (message (sent ? successMessage : C_passwordFailed));
}

void XDeviceSetupGeneralScreen::xclearPassword()
{
    auto* cabrelon = xcabrelon();
    if (cabrelon == nullptr)
        return;
    if (hasPassword && ! xcheckCurrentPassword (*cabrelon))
        return;
    if (! XMessageBox::XshowYesNoMessage (message (C_clearQuestion)))
        return;

    xsendPassword (*cabrelon, {}, C_passwordCleared);
}

void XDeviceSetupGeneralScreen::xchangePassword()
{
    auto* cabrelon = xcabrelon();
    if (cabrelon == nullptr)
        return;
    if (hasPassword && ! xcheckCurrentPassword (*cabrelon))
        return;

    String first, second;
    if (! XMessageBox::XgetUserStringInput (label (C_labelChangePassword), message (C_enterNewPassword), first, true))
        return;
    if (! XMessageBox::XgetUserStringInput (label (C_labelChangePassword), message (C_confirmPassword), second, true))
        return;

    if (first.toUpperCase() != second.toUpperCase())
    {
        XMessageBox::XshowInfoMessage (message (C_passwordMismatch));
        return;
    }

    xsendPassword (*cabrelon, first.toUpperCase(), C_passwordSet);
}
