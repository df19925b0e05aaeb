#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVDeviceGUIComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"

/*  The network-view tile of a Cabrelon-family device: the tile base with the family's device
    commands in its context menu (log-in and log-out, setup, mute, front-panel flashing, clearing
    user data, clock synchronisation, firmware update, reboot, re-synchronisation, reconnection of
    remote devices), the firmware-update flow with its file chooser, the clock and firmware
    icons of the local status word, a lock picture, and a veil while the device's firmware is
    being updated. Every command first checks that the model is of the family and does nothing
    of its own otherwise. Message thread only. */
class XNVCabrelonDeviceGUIComponent : public XNVDeviceGUIComponent,
                                      public XModalDialogResultListener
{
public:
    explicit XNVCabrelonDeviceGUIComponent (XComponent* model);
    ~XNVCabrelonDeviceGUIComponent() override;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    void resized() override;
    void xupdateDeviceLocalStatusFlag (unsigned int localWord) override;

    // The firmware-update flow (dialog 3, any result but 1); the tile never registers itself:
    // "Firmware update" calls it directly.
    void XmodalDialogResultCallback (int dialogID, int result) override;
    // The tile's tooltip (and in derived tiles their buttons) from log-in and readiness.
    virtual void xupdateUIButtonState();

    // The clock check of "Synchronize Device Clock" for an online device that supports it: asks
    // before setting the clock and rebooting; nothing when the clock is in order. The display
    // runs it on every tile when the user asks to synchronise all clocks.
    void XsynchroniseDeviceClock();

    bool XisFirmwareUpgradingShown() const noexcept    { return firmwareUpgrading; }

    // Menu items.
    static constexpr int C_itemLogin = 1;
    static constexpr int C_itemLogout = 2;
    static constexpr int C_itemFirmwareUpdate = 4;
    static constexpr int C_itemIOCardsAll = 5;
    static constexpr int C_itemIOCardSingle = 6;
    static constexpr int C_itemFrontPanel = 7;
    static constexpr int C_itemMute = 8;
    static constexpr int C_itemUnmute = 9;
    static constexpr int C_itemFlash = 10;
    static constexpr int C_itemStopFlash = 11;
    static constexpr int C_itemExport = 12;
    static constexpr int C_itemClearUserData = 13;
    static constexpr int C_itemReboot = 14;
    static constexpr int C_itemUSBRecovery = 16;
    static constexpr int C_itemSynchroniseClock = 17;
    static constexpr int C_itemRecovery = 18;
    static constexpr int C_itemResynchronise = 21;
    static constexpr int C_itemReconnect = 22;
    static constexpr int C_itemRecoveryBoot = 23;

    static constexpr int C_firmwareDialogID = 3;

protected:
    // The mute and unmute confirmations and commands the processor tiles share.
    void xmuteDevice (bool mute);
    // The name of the device for the message boxes.
    String xdeviceName() const;
    // The processors' "Open Device Configuration" rule: enabled exactly for an online, ready,
    // logged-in processor whose firmware is supported; the tooltip names the first reason.
    static void xapplyOpenButtonRule (TextButton& button, const XCabrelonPhysicalDevice& device);

    bool firmwareUpgrading = false;

private:
    void xlogin();
    void xlogout();
    void xsynchroniseClock();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVCabrelonDeviceGUIComponent)
};

/*  The tile of a Cabrelon DSP processor: the Cabrelon tile with the "Open Device Configuration"
    button (enabled only for an online, ready, logged-in processor whose firmware is supported),
    mute and unmute, and the export of the processor's design. */
class XNVCabrelonDSPDeviceGUIComponent : public XNVCabrelonDeviceGUIComponent
{
public:
    explicit XNVCabrelonDSPDeviceGUIComponent (XComponent* model);
    ~XNVCabrelonDSPDeviceGUIComponent() override;

    void XsetSelectState (bool state) override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void resized() override;
    void XdeviceOnlineStatusChangedHandler (XComponent* device, bool online) override;
    void XdeviceReadyStatusChangedHandler (XComponent* device, KorvelDeviceReadyStatus status) override;
    void buttonClicked (Button* button) override;
    void xupdateUIButtonState() override;

    TextButton& XgetOpenConfigurationButton() noexcept     { return openConfigurationButton; }

private:
    TextButton openConfigurationButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVCabrelonDSPDeviceGUIComponent)
};

// The tiles of the Cabrelon panels and site manager: the Cabrelon tile under a class of their
// own, so that each kind of device has its own tile.
class XNVCabrelonMiniDeviceGUIComponent : public XNVCabrelonDeviceGUIComponent
{
public:
    using XNVCabrelonDeviceGUIComponent::XNVCabrelonDeviceGUIComponent;
private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVCabrelonMiniDeviceGUIComponent)
};

class XNVCabrelonTouchDeviceGUIComponent : public XNVCabrelonDeviceGUIComponent
{
public:
    using XNVCabrelonDeviceGUIComponent::XNVCabrelonDeviceGUIComponent;
private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVCabrelonTouchDeviceGUIComponent)
};

class XNVCabrelonPCDeviceGUIComponent : public XNVCabrelonDeviceGUIComponent
{
public:
    using XNVCabrelonDeviceGUIComponent::XNVCabrelonDeviceGUIComponent;
private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVCabrelonPCDeviceGUIComponent)
};

class XNVCabrelonSMDeviceGUIComponent : public XNVCabrelonDeviceGUIComponent
{
public:
    using XNVCabrelonDeviceGUIComponent::XNVCabrelonDeviceGUIComponent;
private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVCabrelonSMDeviceGUIComponent)
};
