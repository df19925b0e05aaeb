#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTaldorDeviceGUIComponent.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XTooltips.h"

namespace XNVTaldorTile
{
    constexpr const char* C_logPrefix = "XNVTaldorDSPDeviceGUIComponent->";
    constexpr int C_labelOpenConfiguration = 570, C_labelReloadSettings = 978, C_labelExport = 250, C_labelRecovery = 753,
                  C_labelSourceTitle = 750, C_labelFromFileSystem = 747;
    constexpr int C_messageFirmwareWarning = 207, C_messageReload = 489;
    constexpr int C_tipReload = 225;
}

XNVTaldorDSPDeviceGUIComponent::XNVTaldorDSPDeviceGUIComponent (XComponent* model)
    : XNVTaldorDeviceGUIComponent (model)
{
    if (xgetDeviceAs<XTaldorDSPPhysicalDevice>() == nullptr)
        return;

    openConfigurationButton.setButtonText (XLabelText::XgetLabel (XNVTaldorTile::C_labelOpenConfiguration));
    openConfigurationButton.setEnabled (false);
    openConfigurationButton.addListener (this);
    addAndMakeVisible (openConfigurationButton);
}

XNVTaldorDSPDeviceGUIComponent::~XNVTaldorDSPDeviceGUIComponent()
{
    openConfigurationButton.removeListener (this);
}

void XNVTaldorDSPDeviceGUIComponent::xupdateUIButtonState()
{
    XNVTaldorDeviceGUIComponent::xupdateUIButtonState();
    if (auto* device = xgetDeviceAs<XTaldorDSPPhysicalDevice>())
        xapplyOpenButtonRule (openConfigurationButton, *device);
}

void XNVTaldorDSPDeviceGUIComponent::XsetSelectState (bool state)
{
    XNVTaldorDeviceGUIComponent::XsetSelectState (state);
    xupdateUIButtonState();
}

void XNVTaldorDSPDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (XComponent* device, bool online)
{
    XNVTaldorDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (device, online);
    xupdateUIButtonState();
}

void XNVTaldorDSPDeviceGUIComponent::XdeviceReadyStatusChangedHandler (XComponent* device, KorvelDeviceReadyStatus status)
{
    XNVTaldorDeviceGUIComponent::XdeviceReadyStatusChangedHandler (device, status);
    xupdateUIButtonState();
}

void XNVTaldorDSPDeviceGUIComponent::resized()
{
    XNVTaldorDeviceGUIComponent::resized();
    if (xgetDeviceAs<XTaldorDSPPhysicalDevice>() != nullptr)
        xplaceOpenButton (openConfigurationButton);
}

void XNVTaldorDSPDeviceGUIComponent::buttonClicked (Button* button)
{
    if (button == &openConfigurationButton)
    {
        if (auto* device = xgetDeviceAs<XTaldorDSPPhysicalDevice>())
            xrequestOpenControl (device, false);
        return;
    }
    XNVTaldorDeviceGUIComponent::buttonClicked (button);
}

//==============================================================================
bool XNVTaldorDSPDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    using namespace XNVTaldorTile;
    if (menu == nullptr)
        return false;

    if (auto* device = xgetDeviceAs<XTaldorDSPPhysicalDevice>())
    {
        if (device->XisDeviceRecoveryInProgress())
        {
            menu->addItem (C_itemRecovery, XLabelText::XgetLabel (C_labelRecovery), device->XisDeviceOnline());
            return true;
        }
        menu->addItem (C_itemExport, XLabelText::XgetLabel (C_labelExport),
                       device->XisDeviceOnline() && device->XisDeviceReady() == KorvelDeviceReadyStatusReady);
        menu->addSeparator();
    }
    return XNVTaldorDeviceGUIComponent::XpreparePopup (menu);
}

void XNVTaldorDSPDeviceGUIComponent::xstartUpdate (int kind, bool confirm, bool offerFileSystem)
{
    using namespace XNVTaldorTile;
    firmwareUpgradeType = kind;
    if (xgetDeviceAs<XTaldorPhysicalDevice>() == nullptr)
        return;
    if (confirm && ! xconfirm ({ XLiteral::XgetString (C_messageFirmwareWarning) }))
        return;

    // The version choice is filled as the selection dialog expects it but not shown: the file
    // system is the only source, chosen at once.
    StringArray options;
    if (offerFileSystem)
        options.add (XLabelText::XgetLabel (C_labelFromFileSystem));
    XAsyncUserSelectionDialog::XgetInstance()->XsetOptionList (XLabelText::XgetLabel (C_labelSourceTitle), options, 0);
    XmodalDialogResultCallback (C_sourceDialogID, 0);
}

void XNVTaldorDSPDeviceGUIComponent::XperformPopupAction (int id)
{
    using namespace XNVTaldorTile;
    auto* taldor = xgetDeviceAs<XTaldorPhysicalDevice>();
    switch (id)
    {
        case C_itemFirmwareUpdate:  xstartUpdate (KorvelTaldorFWUpgradeCPUAndMainBoard, true, true); return;
        case C_itemIOCardsAll:      xstartUpdate (KorvelTaldorFWUpgradeAllIOCards, false, true); return;
        case C_itemIOCardSingle:
        case C_itemFrontPanel:      xstartUpdate (KorvelTaldorFWUpgradeFrontPanel, false, false); return;
        case C_itemMute:
        case C_itemUnmute:
            if (taldor != nullptr)
                xmuteDevice (id == C_itemMute);
            return;
        case C_itemExport:
            if (auto* dsp = xgetDeviceAs<XTaldorDSPPhysicalDevice>())
                xexportDesignToChosenFile ([dsp] (File& file) { return dsp->XexportDeviceSchamaticAndPresetToFile (file); });
            return;
        case C_itemRecovery:
            if (taldor != nullptr)
                xrecoverFromChosenFile (*taldor, KorvelFirmwareTypeTaldor,
                                        String (C_logPrefix) + "XperformPopupAction Cannot locate firmware recovery file: ");
            return;
        default:
            XNVTaldorDeviceGUIComponent::XperformPopupAction (id);
            return;
    }
}

void XNVTaldorDSPDeviceGUIComponent::XmodalDialogResultCallback (int dialogID, int choice)
{
    using namespace XNVTaldorTile;
    XModalDialog::XremoveDialogResultListener (this);
    if (dialogID != C_sourceDialogID || choice == 1)
        return;

    auto* device = xgetDeviceAs<XCabrelonPhysicalDevice>();
    if (device == nullptr)
        return;

    const String pattern = firmwareUpgradeType == KorvelTaldorFWUpgradeFrontPanel || firmwareUpgradeType == KorvelTaldorFWUpgradeMainBoard
                               ? "*.xfw" : "*.zip";
    xupgradeFromChosenFile (*device, device->XgetDeviceFirmwareType(), firmwareUpgradeType, pattern,
                            String (C_logPrefix) + "XmodalDialogResultCallback Cannot locate firmware file: ");
}

//==============================================================================
void XNVTaldorQvdIODeviceGUIComponent::XperformPopupAction (int id)
{
    if (id == C_itemRecoveryBoot)
    {
        if (auto* device = xgetDeviceAs<XTaldorQvdIOPhysicalDevice>())
            device->XbootDeviceIntoRecoveryMode();
        return;
    }
    XNVTaldorDSPDeviceGUIComponent::XperformPopupAction (id);
}

void XNVTaldorQvdIODeviceGUIComponent::xupdateDeviceLocalStatusFlag (unsigned int w)
{
    XNVTaldorDSPDeviceGUIComponent::xupdateDeviceLocalStatusFlag (w);
    xupdateUIButtonState();
}

void XNVTaldorQvdIODeviceGUIComponent::xupdateUIButtonState()
{
    using namespace XNVTaldorTile;
    XNVTaldorDSPDeviceGUIComponent::xupdateUIButtonState();

    auto* device = xgetDeviceAs<XTaldorQvdIOPhysicalDevice>();
    if (device == nullptr)
        return;

    // The unit's settings differ from this version's (local bit 0x80): the button reloads them.
    if ((deviceLocalStatusFlag & C_localSettingsDiffer) != 0 && deviceLocalStatusFlag != C_unsetWord && device->XgetDeviceOnline())
    {
        openConfigurationButton.setButtonText (XLabelText::XgetLabel (C_labelReloadSettings));
        openConfigurationButton.setTooltip (XTooltips::XgetString (C_tipReload));
    }
    else
    {
        openConfigurationButton.setButtonText (XLabelText::XgetLabel (C_labelOpenConfiguration));
    }
}

void XNVTaldorQvdIODeviceGUIComponent::buttonClicked (Button* button)
{
    using namespace XNVTaldorTile;
    auto* device = xgetDeviceAs<XTaldorQvdIOPhysicalDevice>();
    if (button != &openConfigurationButton || device == nullptr)
    {
        XNVTaldorDSPDeviceGUIComponent::buttonClicked (button);
        return;
    }

    if ((deviceLocalStatusFlag & C_localSettingsDiffer) == 0 || deviceLocalStatusFlag == C_unsetWord)
        xrequestOpenControl (device, true);
    else if (xconfirm ({ XLiteral::XgetString (C_messageReload) }))
        device->XperformClearAllUserData();
}
