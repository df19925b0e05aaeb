#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceUSBUpgradeDialog.h"

#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBoundDeviceBoxes.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

namespace
{
    constexpr int C_biosUpdateLabel = 975;
    constexpr int C_firmwareRecoveryLabel = 678;
    constexpr int C_upgradedMessage = 319;

    // The component each recovery type handles, as its title and its outcome name it: the
    // prefix of the title, whether label 975 (else 678) follows it, and the prefix of message 319.
    struct XComponentText
    {
        const char* titlePrefix;
        bool biosUpdate;
        const char* outcomePrefix;
    };

    const XComponentText* xcomponentOf (int type)
    {
        static const XComponentText texts[] = {
            { nullptr, false, nullptr },                                        // 0: label 678, message 255
            { "Cabrelon Diagnostic firmware ", false, "Cabrelon Diagnostic " }, // 1: title alone
            { "Taldor Main Board ", true, "Taldor Main Board " },
            { "Taldor CPU Board ", false, nullptr },                            // 3: message 320
            { "Taldor I/O Board ", true, "Taldor I/O Board " },
            { "Taldor VH Front Panel ", true, "Taldor VH Front Panel " },
            { "Booting recovery mode", false, nullptr },                        // 6 to 8: boot messages
            { "Booting (Quick Test) diagnostic mode", false, nullptr },
            { "Booting (Full Test) diagnostic mode", false, nullptr },
            { "Merla ", true, "Merla " },
            { "Kwo BT ", true, "Kwo BT " },
            { "Kwo USB ", true, "Kwo USB " },
            { "Kwo XLR ", true, "Kwo XLR " },
            { "Delfa Amp ", true, "Delfa Amp " },
        };
        return type >= 0 && type < (int) std::size (texts) ? &texts[type] : nullptr;
    }
}

XConsoleDeviceUSBUpgradeDialog::XConsoleDeviceUSBUpgradeDialog()
{
    title.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    title.setJustificationType (Justification::centred);
    title.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    title.setText (XLabelText::XgetLabel (C_firmwareRecoveryLabel), dontSendNotification);
    status.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    status.setJustificationType (Justification::centred);
    status.setColour (Label::textColourId, Colours::red);
    progressBar.setColour (ProgressBar::foregroundColourId, Colours::grey);
    button.setButtonText (XLabelText::XgetLabel (79));
    button.addListener (this);
    for (auto* child : std::initializer_list<Component*> { &title, &status, &progressBar, &button })
        addAndMakeVisible (child);
    setSize (500, 250);
}

XConsoleDeviceUSBUpgradeDialog::~XConsoleDeviceUSBUpgradeDialog()
{
    xunbind();
}

void XConsoleDeviceUSBUpgradeDialog::xunbind()
{
    if (device != nullptr)
        device->XremoveOnlineStatusChangedListener (this);
    device = nullptr;
}

String XConsoleDeviceUSBUpgradeDialog::XgetTitle (int type)
{
    if (type == 0)
        return XLabelText::XgetLabel (C_firmwareRecoveryLabel);
    if (type == 1 || (type >= 6 && type <= 8))
        return xcomponentOf (type)->titlePrefix;
    if (auto* component = xcomponentOf (type))
        return component->titlePrefix + XLabelText::XgetLabel (component->biosUpdate ? C_biosUpdateLabel : C_firmwareRecoveryLabel);
    return "Unknown component";
}

String XConsoleDeviceUSBUpgradeDialog::XgetOutcome (int type)
{
    switch (type)
    {
        case 0:  return XLiteral::XgetString (255);
        case 3:  return XLiteral::XgetString (320);
        case 6:  return "Recovery boot " + XLiteral::XgetString (332);
        case 7:  return "Quick Diagnostic boot " + XLiteral::XgetString (334);
        case 8:  return "Full Diagnostic boot " + XLiteral::XgetString (334);
        default: break;
    }
    if (auto* component = xcomponentOf (type))
        return component->outcomePrefix + XLiteral::XgetString (C_upgradedMessage);
    return "Unknown Component " + XLiteral::XgetString (334);
}

void XConsoleDeviceUSBUpgradeDialog::XsetupDialog (XCabrelonPhysicalDevice* deviceToWatch, int type)
{
    xunbind();
    device = deviceToWatch;
    recoveryType = type;
    if (device != nullptr)
    {
        device->XaddOnlineStatusChangedListener (this);
        XdeviceUSBStatusChangedHandler (device, false, false);
    }
    title.setText (XgetTitle (type), dontSendNotification);
}

void XConsoleDeviceUSBUpgradeDialog::XdeviceUSBStatusChangedHandler (XComponent*, bool completed, bool failed)
{
    // The bound device is read, whichever component reported.
    if (device == nullptr)
        return;

    progress = device->XgetDeviceUSBUpgradeProgress();
    status.setText (device->XgetDeviceUSBUpgradeStatusMessage(), dontSendNotification);
    button.setButtonText (XLabelText::XgetLabel (completed || failed ? 79 : 80));
    progressBar.repaint();

    if (completed)
        XMessageBox::XshowInfoMessage (XgetOutcome (recoveryType));
    else if (failed)
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (256));
}

void XConsoleDeviceUSBUpgradeDialog::XdeviceDestroyedHandler (XComponent* component)
{
    if (device != nullptr && component == device)
        device = nullptr;
}

void XConsoleDeviceUSBUpgradeDialog::resized()
{
    const int w = getWidth() - 4;
    const int h = getHeight() - 4;
    title.setBounds (70, 20, w - 140, 20);
    status.setBounds (70, 70, w - 140, 20);
    progressBar.setBounds (70, 95, w - 140, 20);
    button.setBounds ((w - 70) / 2, h - 40, 70, 30);
}

void XConsoleDeviceUSBUpgradeDialog::buttonClicked (Button*)
{
    if (device != nullptr)
    {
        if (device->XisUSBFirmwareUpgradeInProgress())
        {
            // Only an offer to abort: the device reports how the transfer ends. The question runs
            // a nested message loop, in which the device may have been let go or replaced.
            if (XBoundDeviceBoxes::XaskAbout (device, [] { return XMessageBox::XshowOkCancelMessage (XLiteral::XgetString (246)); }))
                device->XcancelDeviceUSBFirmwareRecovery();
            return;
        }
        device->XcancelDeviceUSBFirmwareRecovery();
        xunbind();
    }
    XcloseDialog (C_result);
}
