#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceListener.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XCabrelonPhysicalDevice;

/*  Follows a USB firmware transfer or recovery step of one Cabrelon- or Taldor-family device:
    the component being handled (by recovery type), the device's USB status text and progress,
    and the outcome with the next step when the device reports completion or failure. Its one
    button offers to abort while a transfer runs (the dialog then stays open, whatever the
    answer) and ends the dialog with 0 when none runs. The transfer itself is the device's.

    The device's registry entry calls the status handler on the message thread. A device that
    goes away while bound is forgotten. Message thread only. */
class XConsoleDeviceUSBUpgradeDialog : public XBaseDialog,
                                       public XPhysicalDeviceStatusListener,
                                       public Component,
                                       public Button::Listener,
                                       public XSingletonDialog<XConsoleDeviceUSBUpgradeDialog>
{
public:
    XConsoleDeviceUSBUpgradeDialog();
    ~XConsoleDeviceUSBUpgradeDialog() override;

    // Binds the device (or none) and the type; with a device, shows its state at once.
    void XsetupDialog (XCabrelonPhysicalDevice* device, int recoveryType);

    // The title and the outcome message of a recovery type.
    static String XgetTitle (int recoveryType);
    static String XgetOutcome (int recoveryType);

    XCabrelonPhysicalDevice* XgetDevice() const noexcept    { return device; }
    double XgetProgress() const noexcept                    { return progress; }
    Label& XgetTitleLabel() noexcept                        { return title; }
    Label& XgetStatusLabel() noexcept                       { return status; }
    ProgressBar& XgetProgressBar() noexcept                 { return progressBar; }
    TextButton& XgetButton() noexcept                       { return button; }

    static constexpr int C_result = 0;

    void XdeviceUSBStatusChangedHandler (XComponent* component, bool completed, bool failed) override;
    void XdeviceDestroyedHandler (XComponent* component) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    void xunbind();

    XCabrelonPhysicalDevice* device = nullptr;
    int recoveryType = 0;
    double progress = 0.0;
    Label title, status;
    ProgressBar progressBar { progress };
    TextButton button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleDeviceUSBUpgradeDialog)
};
