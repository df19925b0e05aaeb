#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVCabrelonDeviceGUIComponent.h"

// The tile of a Taldor-family device: the Cabrelon tile under its own class name, the base of
// the processor tiles.
class XNVTaldorDeviceGUIComponent : public XNVCabrelonDeviceGUIComponent
{
public:
    using XNVCabrelonDeviceGUIComponent::XNVCabrelonDeviceGUIComponent;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVTaldorDeviceGUIComponent)
};

/*  The tile of a Taldor DSP processor: the "Open Device Configuration" button, the export of
    the processor's design, firmware and I/O-card updates from a file (the update entry chooses
    the kind of update, the firmware-file step the file) and the firmware recovery. While the
    processor reports a recovery in progress its menu holds that one entry. */
class XNVTaldorDSPDeviceGUIComponent : public XNVTaldorDeviceGUIComponent
{
public:
    explicit XNVTaldorDSPDeviceGUIComponent (XComponent* model);
    ~XNVTaldorDSPDeviceGUIComponent() override;

    void XsetSelectState (bool state) override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void resized() override;
    void XdeviceOnlineStatusChangedHandler (XComponent* device, bool online) override;
    void XdeviceReadyStatusChangedHandler (XComponent* device, KorvelDeviceReadyStatus status) override;
    void buttonClicked (Button* button) override;
    // The firmware-file step of an update (dialog 1, the file system chosen).
    void XmodalDialogResultCallback (int dialogID, int choice) override;
    void xupdateUIButtonState() override;

    TextButton& XgetOpenConfigurationButton() noexcept     { return openConfigurationButton; }
    int XgetFirmwareUpgradeType() const noexcept           { return firmwareUpgradeType; }

    static constexpr int C_sourceDialogID = 1;

protected:
    TextButton openConfigurationButton;
    // The kind of update the last update entry chose (2 firmware, 3 one I/O card or the front
    // panel, 7 all I/O cards); meaningless before the first.
    int firmwareUpgradeType = 0;

private:
    // The update entries: the kind, the selection dialog's list (never shown), then the step.
    void xstartUpdate (int kind, bool confirm, bool offerFileSystem);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVTaldorDSPDeviceGUIComponent)
};

/*  The tile of a Taldor wall-plate I/O device: the processor tile whose button reloads the
    unit's settings instead while the unit reports settings that differ from this version of
    the software (local bit 0x80), and that boots the unit into recovery mode. */
class XNVTaldorQvdIODeviceGUIComponent : public XNVTaldorDSPDeviceGUIComponent
{
public:
    using XNVTaldorDSPDeviceGUIComponent::XNVTaldorDSPDeviceGUIComponent;

    void XperformPopupAction (int id) override;
    void buttonClicked (Button* button) override;
    void xupdateDeviceLocalStatusFlag (unsigned int localWord) override;
    void xupdateUIButtonState() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVTaldorQvdIODeviceGUIComponent)
};
