#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVCabrelonDeviceGUIComponent.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceForceDanteSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceWithDanteSetupDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XTooltips.h"
#include "KorvelUtility/XUtility.h"

namespace XNVCabrelonTile
{
    constexpr const char* C_logPrefix = "XNVCabrelonDeviceGUIComponent->";

    // Labels of the menu.
    constexpr int C_labelLogin = 27, C_labelLogout = 28, C_labelSetup = 29, C_labelFirmware = 30, C_labelMute = 31,
                  C_labelUnmute = 32, C_labelFlash = 33, C_labelStopFlash = 34, C_labelClearData = 36, C_labelReboot = 37,
                  C_labelExport = 250, C_labelOpenConfiguration = 570, C_labelUSBRecovery = 678, C_labelClock = 684,
                  C_labelRecoveryBoot = 765, C_labelResynchronise = 783, C_labelReconnect = 931, C_labelIOAll = 985,
                  C_labelIOSingle = 986, C_labelPasswordTitle = 223, C_labelSetupTitle = 216;
    constexpr const char* C_textFrontPanel = "Front Panel BIOS Upgrade";

    // Messages.
    constexpr int C_messageAskPassword = 40, C_messageBadPassword = 47, C_messageLogout = 62, C_messageMute = 32,
                  C_messageUnmute = 33, C_messageProceed = 36, C_messageFirmwareWarning = 207, C_messageClock = 397,
                  C_messageClockWarning = 398;

    // Tooltips.
    constexpr int C_tipNotOnline = 0, C_tipNotReady = 1, C_tipFirmware = 2, C_tipNotLogin = 3, C_tipOpen = 4,
                  C_tipLocked = 26, C_tipLoggedIn = 32, C_tipClockOk = 30, C_tipClockError = 31, C_tipOutdated = 24,
                  C_tipIncompatible = 25;
}

XNVCabrelonDeviceGUIComponent::XNVCabrelonDeviceGUIComponent (XComponent* model)
    : XNVDeviceGUIComponent (model)
{
}

XNVCabrelonDeviceGUIComponent::~XNVCabrelonDeviceGUIComponent()
{
    XModalDialog::XremoveDialogResultListener (this);
}

String XNVCabrelonDeviceGUIComponent::xdeviceName() const
{
    auto* device = xgetPhysicalDevice();
    return device != nullptr ? device->XgetDeviceName() : String();
}

//==============================================================================
void XNVCabrelonDeviceGUIComponent::XobtainDataFromModel()
{
    if (auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>())
        firmwareUpgrading = device->XisFirmwareUpgrading();
    XNVDeviceGUIComponent::XobtainDataFromModel();
}

void XNVCabrelonDeviceGUIComponent::xupdateDeviceLocalStatusFlag (unsigned int w)
{
    if (w == deviceLocalStatusFlag)
        return;
    XNVDeviceGUIComponent::xupdateDeviceLocalStatusFlag (w);

    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    if (device == nullptr)
        return;

    using namespace XNVCabrelonTile;
    if (device->XisSupportOnlineCheckClock())
    {
        if ((w & C_localClockError) != 0)
        {
            xshowChild (&xicon (clockErrorIcon, XGUIConstant::C_deviceClockErrorImageData, XTooltips::XgetString (C_tipClockError)));
            xhideChild (clockOkIcon.get());
        }
        else
        {
            xshowChild (&xicon (clockOkIcon, XGUIConstant::C_deviceClockOKImageData, XTooltips::XgetString (C_tipClockOk)));
            xhideChild (clockErrorIcon.get());
        }
    }

    if ((w & C_localFirmwareOutdated) != 0)
        xshowChild (&xicon (firmwareOutdatedIcon, XGUIConstant::C_warningIconImageData, XTooltips::XgetString (C_tipOutdated)));
    else
        xhideChild (firmwareOutdatedIcon.get());

    if ((w & C_localFirmwareIncompatible) != 0)
        xshowChild (&xicon (firmwareIncompatibleIcon, XGUIConstant::C_errorIconImageData, XTooltips::XgetString (C_tipIncompatible)));
    else
        xhideChild (firmwareIncompatibleIcon.get());

    resized();
}

void XNVCabrelonDeviceGUIComponent::xupdateUIButtonState()
{
    using namespace XNVCabrelonTile;
    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    if (device == nullptr)
        return;

    if (device->XisDeviceHasPassword())
        setTooltip (XTooltips::XgetString (device->XisDevicePasswordValid() ? C_tipLoggedIn : C_tipLocked));
    else
        setTooltip ({});
}

void XNVCabrelonDeviceGUIComponent::resized()
{
    XNVDeviceGUIComponent::resized();
}

//==============================================================================
bool XNVCabrelonDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    using namespace XNVCabrelonTile;
    if (menu == nullptr)
        return false;

    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    const auto has = [device] (bool (XCabrelonPhysicalDevice::*query)() const) { return device != nullptr && (device->*query)(); };
    const bool online = device != nullptr && device->XgetDeviceOnline();
    const bool clearData = has (&XCabrelonPhysicalDevice::XisSupportClearAllUserData);
    const bool firmware = has (&XCabrelonPhysicalDevice::XisSupportFWUpgrade);
    bool clockAhead = false;
    const bool clockError = device != nullptr && device->XisSupportOnlineCheckClock() && device->XisDeviceRTCError (clockAhead);

    xaddDeviceCommandItems (*menu, device, online);
    if (clearData)
        menu->addItem (C_itemClearUserData, XLabelText::XgetLabel (C_labelClearData), online);
    if (clockError)
        menu->addItem (C_itemSynchroniseClock, XLabelText::XgetLabel (C_labelClock), online);
    if (firmware)
    {
        menu->addSeparator();
        menu->addItem (C_itemFirmwareUpdate, XLabelText::XgetLabel (C_labelFirmware), online);
    }
    if (has (&XCabrelonPhysicalDevice::XisSupportFPFWUpgrade))
        menu->addItem (C_itemFrontPanel, C_textFrontPanel, online);
    if (has (&XCabrelonPhysicalDevice::XisSupportIOFWUpgrade))
    {
        menu->addItem (C_itemIOCardsAll, XLabelText::XgetLabel (C_labelIOAll), online);
        menu->addItem (C_itemIOCardSingle, XLabelText::XgetLabel (C_labelIOSingle), online);
    }
    if (has (&XCabrelonPhysicalDevice::XisSupportPebarRecovery) && XSystemSetting::XgetInstance()->advanceManagement)
    {
        menu->addSeparator();
        menu->addItem (C_itemRecoveryBoot, XLabelText::XgetLabel (C_labelRecoveryBoot), online);
    }
    if (firmware && ! online && device->XgetDeviceFirmwareType() == KorvelFirmwareTypeCabrelonMain)
        menu->addItem (C_itemUSBRecovery, XLabelText::XgetLabel (C_labelUSBRecovery), true);
    if (clearData || firmware)
        menu->addSeparator();
    if (online && device->XisDeviceReady() == KorvelDeviceReadyStatusFailed)
    {
        menu->addItem (C_itemResynchronise, XLabelText::XgetLabel (C_labelResynchronise), true);
        menu->addSeparator();
    }
    xaddRemoteAndRebootItems (*menu, device, online);
    XNVDeviceGUIComponent::XpreparePopup (menu);
    return true;
}

void XNVCabrelonDeviceGUIComponent::XperformPopupAction (int id)
{
    using namespace XNVCabrelonTile;
    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    const bool handled = id == C_itemLogin || id == C_itemLogout || id == C_itemSetup || id == C_itemFirmwareUpdate
                         || id == C_itemFlash || id == C_itemStopFlash || id == C_itemExport || id == C_itemClearUserData
                         || id == C_itemReboot || id == C_itemUSBRecovery || id == C_itemSynchroniseClock
                         || id == C_itemResynchronise || id == C_itemReconnect;
    if (! handled)
    {
        XNVDeviceGUIComponent::XperformPopupAction (id);
        return;
    }
    if (device == nullptr)
        return;

    switch (id)
    {
        case C_itemLogin:           xlogin(); break;
        case C_itemLogout:          xlogout(); break;
        case C_itemSetup:
            if (device->XhasDanteProxy())
                xshowSetupDialog (*XDeviceWithDanteSetupDialog::XgetInstance(), static_cast<XPhysicalDevice*> (device), C_labelSetupTitle,
                                  &XDeviceWithDanteSetupDialog::XsetupDevice);
            else if (device->XisDanteDefined())
                xshowSetupDialog (*XDeviceForceDanteSetupDialog::XgetInstance(), static_cast<XPhysicalDevice*> (device), C_labelSetupTitle,
                                  &XDeviceForceDanteSetupDialog::XsetupDevice);
            else
                xshowSetupDialog (*XDeviceSetupDialog::XgetInstance(), static_cast<XPhysicalDevice*> (device), C_labelSetupTitle,
                                  &XDeviceSetupDialog::XsetupDevice);
            break;
        case C_itemFirmwareUpdate:
            if (xconfirm ({ XLiteral::XgetString (C_messageFirmwareWarning) }))
                XmodalDialogResultCallback (C_firmwareDialogID, 0);
            break;
        case C_itemFlash:           device->XflashDeviceFrontPanel (true); break;
        case C_itemStopFlash:       device->XflashDeviceFrontPanel (false); break;
        case C_itemExport:
            XLogger::Xlog (XLogLevelDebug, String (C_logPrefix) + "XperformPopupAction ID pressed : " + String (id));
            break;
        case C_itemClearUserData:   xconfirmClearUserData (*device); break;
        case C_itemReboot:          xconfirmReboot (*device, C_logPrefix); break;
        case C_itemSynchroniseClock: xsynchroniseClock(); break;
        case C_itemResynchronise:   device->XmarkDeviceOffline(); break;
        case C_itemReconnect:       device->XreconnectWanDevice(); break;
        default:                    break;   // "USB Firmware Recovery" does nothing here
    }
}

void XNVCabrelonDeviceGUIComponent::xlogin()
{
    using namespace XNVCabrelonTile;
    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    String password;
    if (device == nullptr
        || ! xaskAboutDevice ([&password]
               {
                   return XMessageBox::XgetUserStringInput (XLabelText::XgetLabel (C_labelPasswordTitle),
                                                            XLiteral::XgetString (C_messageAskPassword), password, true);
               }))
        return;

    if (! device->XloginToDevice (password.toUpperCase(), false)
        && ! xwarnAboutDevice (XLiteral::XgetString (C_messageBadPassword)))
        return;
    xupdateUIButtonState();
    repaint();
}

void XNVCabrelonDeviceGUIComponent::xlogout()
{
    using namespace XNVCabrelonTile;
    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    if (device == nullptr || ! xconfirm ({ XLiteral::XgetString (C_messageLogout) }))
        return;
    device->XloginToDevice ({}, false);
    xupdateUIButtonState();
    repaint();
}

void XNVCabrelonDeviceGUIComponent::xmuteDevice (bool mute)
{
    using namespace XNVCabrelonTile;
    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    if (device == nullptr)
        return;
    if (xconfirm ({ XLiteral::XgetString (mute ? C_messageMute : C_messageUnmute), xdeviceName(), XLiteral::XgetString (C_messageProceed) }))
        device->XmuteDevice (mute);
}

void XNVCabrelonDeviceGUIComponent::xsynchroniseClock()
{
    using namespace XNVCabrelonTile;
    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    bool clockAhead = false;
    if (device == nullptr || ! device->XisDeviceRTCError (clockAhead))
        return;

    if (xconfirm ({ XLiteral::XgetString (C_messageClock), xdeviceName(), " -> ", XUtility::XgetSystemClock(),
                    XLiteral::XgetString (C_messageClockWarning) }))
    {
        device->XsynchroniseDeviceClock();
        device->XremoteResetDevice();
    }
}

void XNVCabrelonDeviceGUIComponent::XsynchroniseDeviceClock()
{
    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    if (device != nullptr && device->XgetDeviceOnline() && device->XisSupportOnlineCheckClock())
        xsynchroniseClock();
}

void XNVCabrelonDeviceGUIComponent::XmodalDialogResultCallback (int dialogID, int result)
{
    using namespace XNVCabrelonTile;
    XModalDialog::XremoveDialogResultListener (this);
    if (dialogID != C_firmwareDialogID || result == 1)
        return;

    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    if (device == nullptr)
        return;

    const int type = device->XgetDeviceFirmwareType();
    const String prefix = String (C_logPrefix) + "XmodalDialogResultCallback ";
    String pattern;
    switch (type)
    {
        case 1:  pattern = "*.img"; break;
        case 2:
        case 3:  pattern = "*.zip"; break;
        case 0:  XLogger::Xlog (XLogLevelDebug, prefix + "FW Type NONE. Skip operation"); return;
        case 4:  XLogger::Xlog (XLogLevelDebug, prefix + "Invalid firmware type. Skip operation"); return;
        default: XLogger::Xlog (XLogLevelDebug, prefix + "Unknow fw type : " + String (type)); return;
    }
    xupgradeFromChosenFile (*device, type, KorvelTaldorFWUpgradeCPU, pattern, prefix + "Cannot locate firmware file: ");
}

//==============================================================================
void XNVCabrelonDeviceGUIComponent::paint (Graphics& g)
{
    using namespace XNVCabrelonTile;
    XNVDeviceGUIComponent::paint (g);

    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    if (device == nullptr)
        return;

    const int w = XgetComponentWidth();
    const int h = XgetComponentHeight();
    if (device->XisDeviceHasPassword())
    {
        const bool valid = device->XisDevicePasswordValid();
        const Image& picture = valid ? XGUIConstant::C_unlockImageData : XGUIConstant::C_lockImageData;
        if (picture.isValid())
            g.drawImageAt (picture, w - picture.getWidth() - 5, h - picture.getHeight() - 5);
    }

    if (firmwareUpgrading)
        xpaintFirmwareVeil (g);
}

//==============================================================================
XNVCabrelonDSPDeviceGUIComponent::XNVCabrelonDSPDeviceGUIComponent (XComponent* model)
    : XNVCabrelonDeviceGUIComponent (model)
{
    openConfigurationButton.setButtonText (XLabelText::XgetLabel (XNVCabrelonTile::C_labelOpenConfiguration));
    openConfigurationButton.setEnabled (false);
    openConfigurationButton.addListener (this);
    addAndMakeVisible (openConfigurationButton);
}

XNVCabrelonDSPDeviceGUIComponent::~XNVCabrelonDSPDeviceGUIComponent()
{
    openConfigurationButton.removeListener (this);
}

void XNVCabrelonDeviceGUIComponent::xapplyOpenButtonRule (TextButton& button, const XCabrelonPhysicalDevice& device)
{
    using namespace XNVCabrelonTile;
    const bool online = device.XgetDeviceOnline();
    const bool ready = device.XisDeviceReady() == KorvelDeviceReadyStatusReady;
    const bool firmware = device.XgetDeviceFirmwareStatus() != 0;
    const bool login = device.XisDevicePasswordValid();
    button.setEnabled (online && ready && firmware && login);
    button.setTooltip (XTooltips::XgetString (! online ? C_tipNotOnline : ! ready ? C_tipNotReady
                                              : ! firmware ? C_tipFirmware : ! login ? C_tipNotLogin : C_tipOpen));
}

void XNVCabrelonDSPDeviceGUIComponent::XsetSelectState (bool state)
{
    XNVCabrelonDeviceGUIComponent::XsetSelectState (state);
    xupdateUIButtonState();
}

void XNVCabrelonDSPDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (XComponent* device, bool online)
{
    XNVCabrelonDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (device, online);
    xupdateUIButtonState();
}

void XNVCabrelonDSPDeviceGUIComponent::XdeviceReadyStatusChangedHandler (XComponent* device, KorvelDeviceReadyStatus status)
{
    XNVCabrelonDeviceGUIComponent::XdeviceReadyStatusChangedHandler (device, status);
    xupdateUIButtonState();
}

void XNVCabrelonDSPDeviceGUIComponent::resized()
{
    XNVCabrelonDeviceGUIComponent::resized();
    if (xgetDeviceAs<XCabrelonDSPPhysicalDevice>() != nullptr)
        xplaceOpenButton (openConfigurationButton);
}

void XNVCabrelonDSPDeviceGUIComponent::xupdateUIButtonState()
{
    using namespace XNVCabrelonTile;
    XNVCabrelonDeviceGUIComponent::xupdateUIButtonState();

    auto* device = xgetDeviceAs<XCabrelonDSPPhysicalDevice>();
    if (device == nullptr)
        return;

    xapplyOpenButtonRule (openConfigurationButton, *device);
}

bool XNVCabrelonDSPDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    using namespace XNVCabrelonTile;
    if (menu == nullptr)
        return false;
    if (auto* device = xgetDeviceAs<XCabrelonDSPPhysicalDevice>())
    {
        menu->addItem (C_itemExport, XLabelText::XgetLabel (C_labelExport),
                       device->XisDeviceOnline() && device->XisDeviceReady() == KorvelDeviceReadyStatusReady);
        menu->addSeparator();
    }
    return XNVCabrelonDeviceGUIComponent::XpreparePopup (menu);
}

void XNVCabrelonDSPDeviceGUIComponent::XperformPopupAction (int id)
{
    if ((id == C_itemMute || id == C_itemUnmute) && xgetDeviceAs<XCabrelonPhysicalDevice>() != nullptr)
    {
        xmuteDevice (id == C_itemMute);
        return;
    }
    if (id == C_itemExport)
        if (auto* device = xgetDeviceAs<XCabrelonDSPPhysicalDevice>())
        {
            xexportDesignToChosenFile ([device] (File& file) { return device->XexportDeviceSchamaticAndPresetToFile (file); });
            return;
        }
    XNVCabrelonDeviceGUIComponent::XperformPopupAction (id);
}

void XNVCabrelonDSPDeviceGUIComponent::buttonClicked (Button* button)
{
    if (button == &openConfigurationButton)
    {
        if (auto* device = xgetDeviceAs<XCabrelonDSPPhysicalDevice>())
            xrequestOpenControl (device, false);
        return;
    }
    XNVCabrelonDeviceGUIComponent::buttonClicked (button);
}
