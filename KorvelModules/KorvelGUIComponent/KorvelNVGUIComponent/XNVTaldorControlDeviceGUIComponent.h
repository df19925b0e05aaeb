#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVDeviceGUIComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"

/*  The tile of a Taldor control panel or of a panel running this controller: the tile base
    with a menu of the panel's device commands and a firmware update of its own. A model outside
    the Cabrelon family makes every menu action do nothing at all. Message thread only. */
class XNVTaldorControlDeviceGUIComponent : public XNVDeviceGUIComponent,
                                           public XModalDialogResultListener
{
public:
    explicit XNVTaldorControlDeviceGUIComponent (XComponent* model);
    ~XNVTaldorControlDeviceGUIComponent() override;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    // The firmware-file step (dialog 3, the file system chosen).
    void XmodalDialogResultCallback (int dialogID, int choice) override;

    static constexpr int C_itemLogin = 1;
    static constexpr int C_itemLogout = 2;
    static constexpr int C_itemFirmwareUpdate = 4;
    static constexpr int C_itemMute = 8;
    static constexpr int C_itemUnmute = 9;
    static constexpr int C_itemFlash = 10;
    static constexpr int C_itemStopFlash = 11;
    static constexpr int C_itemClearUserData = 13;
    static constexpr int C_itemReboot = 14;
    static constexpr int C_itemRecovery = 18;
    static constexpr int C_itemReconnect = 22;
    static constexpr int C_itemRecoveryBoot = 23;
    static constexpr int C_firmwareDialogID = 3;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVTaldorControlDeviceGUIComponent)
};

/*  The tile of a Vawen wall-panel controller (and of its Qvd Merla kind): the control tile with
    the firmware recovery, the boot into recovery mode, and a veil while its firmware is being
    updated. While the unit reports a recovery in progress its menu holds that one entry. */
class XNVVawenDeviceGUIComponent : public XNVTaldorControlDeviceGUIComponent
{
public:
    using XNVTaldorControlDeviceGUIComponent::XNVTaldorControlDeviceGUIComponent;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;

    bool XisFirmwareUpgradingShown() const noexcept    { return firmwareUpgrading; }

private:
    bool firmwareUpgrading = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVVawenDeviceGUIComponent)
};
