#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTaldorControlDeviceGUIComponent.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

namespace XNVControlTile
{
    constexpr const char* C_logPrefix = "XNVTaldorControlDeviceGUIComponent->";
    constexpr int C_labelLogin = 27, C_labelLogout = 28, C_labelSetup = 29, C_labelFirmware = 30, C_labelMute = 31,
                  C_labelUnmute = 32, C_labelFlash = 33, C_labelStopFlash = 34, C_labelClearData = 36, C_labelReboot = 37,
                  C_labelRecovery = 753, C_labelRecoveryBoot = 765, C_labelReconnect = 931, C_labelSetupTitle = 216,
                  C_labelSourceTitle = 750, C_labelFromFileSystem = 747;
    constexpr int C_messageFirmwareWarning = 207;
}

XNVTaldorControlDeviceGUIComponent::XNVTaldorControlDeviceGUIComponent (XComponent* model)
    : XNVDeviceGUIComponent (model)
{
}

XNVTaldorControlDeviceGUIComponent::~XNVTaldorControlDeviceGUIComponent()
{
    XModalDialog::XremoveDialogResultListener (this);
}

bool XNVTaldorControlDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    using namespace XNVControlTile;
    if (menu == nullptr)
        return false;

    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    const auto has = [device] (bool (XCabrelonPhysicalDevice::*query)() const) { return device != nullptr && (device->*query)(); };
    const bool online = device != nullptr && device->XgetDeviceOnline();
    const bool clearData = has (&XCabrelonPhysicalDevice::XisSupportClearAllUserData);
    const bool firmware = has (&XCabrelonPhysicalDevice::XisSupportFWUpgrade);

    xaddDeviceCommandItems (*menu, device, online);
    if (clearData)
        menu->addItem (C_itemClearUserData, XLabelText::XgetLabel (C_labelClearData), online);
    if (firmware)
        menu->addItem (C_itemFirmwareUpdate, XLabelText::XgetLabel (C_labelFirmware), online);
    if (has (&XCabrelonPhysicalDevice::XisSupportPebarRecovery) && XSystemSetting::XgetInstance()->advanceManagement)
    {
        menu->addSeparator();
        menu->addItem (C_itemRecoveryBoot, XLabelText::XgetLabel (C_labelRecoveryBoot), online);
    }
    if (clearData || firmware)
        menu->addSeparator();
    xaddRemoteAndRebootItems (*menu, device, online);
    XNVDeviceGUIComponent::XpreparePopup (menu);
    return true;
}

void XNVTaldorControlDeviceGUIComponent::XperformPopupAction (int id)
{
    using namespace XNVControlTile;
    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    if (device == nullptr)
        return;

    switch (id)
    {
        case C_itemLogin:
        case C_itemLogout:
            XLogger::Xlog (XLogLevelDebug, String (C_logPrefix) + "XperformPopupAction ID pressed : " + String (id));
            return;
        case C_itemSetup:
            xshowSetupDialog (*XDeviceSetupDialog::XgetInstance(), static_cast<XPhysicalDevice*> (device), C_labelSetupTitle,
                              &XDeviceSetupDialog::XsetupDevice);
            return;
        case C_itemFirmwareUpdate:
            if (xconfirm ({ XLiteral::XgetString (C_messageFirmwareWarning) }))
            {
                // The version choice is filled but not shown: the file system is the only source.
                XAsyncUserSelectionDialog::XgetInstance()->XsetOptionList (XLabelText::XgetLabel (C_labelSourceTitle),
                                                                           { XLabelText::XgetLabel (C_labelFromFileSystem) }, 0);
                XmodalDialogResultCallback (C_firmwareDialogID, 0);
            }
            return;
        case C_itemFlash:           device->XflashDeviceFrontPanel (true); return;
        case C_itemStopFlash:       device->XflashDeviceFrontPanel (false); return;
        case C_itemClearUserData:   xconfirmClearUserData (*device); return;
        case C_itemReboot:          xconfirmReboot (*device, C_logPrefix); return;
        case C_itemReconnect:       device->XreconnectWanDevice(); return;
        default:                    XNVDeviceGUIComponent::XperformPopupAction (id); return;
    }
}

void XNVTaldorControlDeviceGUIComponent::XmodalDialogResultCallback (int dialogID, int choice)
{
    using namespace XNVControlTile;
    XModalDialog::XremoveDialogResultListener (this);
    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    if (dialogID != C_firmwareDialogID || choice == 1 || device == nullptr)
        return;

    const int type = device->XgetDeviceFirmwareType();
    const String prefix = String (C_logPrefix) + "XmodalDialogResultCallback ";
    if (type > KorvelFirmwareTypeTaldor)
    {
        XLogger::Xlog (XLogLevelDebug, prefix + "Unknow fw type : " + String (type));
        return;
    }
    if (type == KorvelFirmwareTypeNone)
    {
        XLogger::Xlog (XLogLevelDebug, prefix + "FW Type NONE. Skip operation");
        return;
    }
    xupgradeFromChosenFile (*device, type, KorvelTaldorFWUpgradeCPU, type == KorvelFirmwareTypeCabrelonMain ? "*.img" : "*.zip",
                            prefix + "Cannot locate firmware file: ");
}

//==============================================================================
void XNVVawenDeviceGUIComponent::XobtainDataFromModel()
{
    if (auto* device = xgetDeviceAs<XVawenPhysicalDevice>())
        firmwareUpgrading = device->XisFirmwareUpgrading();
    XNVTaldorControlDeviceGUIComponent::XobtainDataFromModel();
}

void XNVVawenDeviceGUIComponent::paint (Graphics& g)
{
    XNVTaldorControlDeviceGUIComponent::paint (g);
    if (firmwareUpgrading && xgetDeviceAs<XVawenPhysicalDevice>() != nullptr)
        xpaintFirmwareVeil (g);
}

bool XNVVawenDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    using namespace XNVControlTile;
    if (menu == nullptr)
        return false;
    auto* device = xgetDeviceAs<XVawenPhysicalDevice>();
    if (device != nullptr && device->XisDeviceRecoveryInProgress())
    {
        menu->addItem (C_itemRecovery, XLabelText::XgetLabel (C_labelRecovery), device->XisDeviceOnline());
        return true;
    }
    return XNVTaldorControlDeviceGUIComponent::XpreparePopup (menu);
}

void XNVVawenDeviceGUIComponent::XperformPopupAction (int id)
{
    auto* device = xgetDeviceAs<XVawenPhysicalDevice>();
    if (device == nullptr)
        return;

    if (id == C_itemRecovery)
        xrecoverFromChosenFile (*device, KorvelFirmwareTypePebar,
                                "XNVVawenDeviceGUIComponent::XperformPopupAction Cannot locate firmware recovery file: ");
    else if (id == C_itemRecoveryBoot)
        device->XbootDeviceIntoRecoveryMode();
    else
        XNVTaldorControlDeviceGUIComponent::XperformPopupAction (id);
}
