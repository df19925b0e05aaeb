#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialogParts.h"

class XDanteConnectionDetailDevice;
class XDanteDeviceSetupScreen;
class XDeviceSetupScreen;
class XPhysicalDevice;
class XScrollWindow;

/*  The setup dialog of a Taldor or Cabrelon device that carries a Dante interface: the device's
    own tabs (general, network, device options and the model's tab, as the device setup dialog
    has them) followed by four Dante tabs (general, network, configuration, channels) that work
    on a live Dante detail device the dialog builds for the device and owns.

    Only the screen of the current tab is bound, and the previous one always lets go before the
    next is bound. Done lets go of the device and the detail device and ends the dialog with 0.
    A device the registry deletes meanwhile is let go at once: the current screen is unbound and
    later tab changes bind nothing until the next set-up. The screens and their scroll windows
    are made once and serve every device set up afterwards. Message thread only. */
class XDeviceWithDanteSetupDialog : public XBaseDialog,
                                    public TabbedComponent,
                                    public Button::Listener,
                                    public XSingletonDialog<XDeviceWithDanteSetupDialog>
{
public:
    XDeviceWithDanteSetupDialog();
    ~XDeviceWithDanteSetupDialog() override;

    // Builds a detail device for `device` (the previous one is deleted), rebuilds the tabs for
    // the device's model and binds the first tab's screen. Null, or no detail device made,
    // leaves the tabs as they are.
    void XsetupDevice (XPhysicalDevice* device);
    // Unbinds the current tab's screen, forgets the device and deletes the detail device.
    void XdeactivateDialog();

    void currentTabChanged (int newCurrentTabIndex, const String& newCurrentTabName) override;
    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    // Eight tabs share the bar: each asks for the width its title needs on two lines.
    TabBarButton* createTabButton (const String& tabName, int tabIndex) override;

    using XDeviceScreenKind = XDeviceSetupDialog::XScreenKind;
    static constexpr int C_deviceScreenCount = XDeviceSetupDialog::screenCount;
    // The Dante screens in tab order (tabs 4 to 7).
    enum XDanteScreenKind { danteGeneralScreen, danteNetworkScreen, danteConfigScreen, danteChannelScreen, danteScreenCount };

    XDeviceSetupScreen& XgetScreen (XDeviceScreenKind kind) const noexcept       { return *deviceScreens[kind]; }
    XDanteDeviceSetupScreen& XgetDanteScreen (XDanteScreenKind kind) const noexcept { return *danteScreens[kind]; }
    XScrollWindow& XgetScroll (XDeviceScreenKind kind) const noexcept            { return *deviceScrolls[kind]; }
    XScrollWindow& XgetDanteScroll (XDanteScreenKind kind) const noexcept        { return *danteScrolls[kind]; }
    XPhysicalDevice* XgetDevice() const noexcept                                 { return watch.XgetDevice(); }
    XDanteConnectionDetailDevice* XgetDanteDetail() const noexcept               { return danteDetail.get(); }
    // The screen of the fourth tab; null before the first device.
    XDeviceSetupScreen* XgetModelScreen() const noexcept                         { return modelScreen; }
    int XgetActiveTabIndex() const noexcept                                      { return activeTabIndex; }
    TextButton& XgetDoneButton() noexcept                                        { return doneButton; }

    static constexpr int C_doneResult = XDeviceSetupTabLayout::C_doneResult;
    // The object factory's row of the Dante detail device.
    static constexpr int C_danteDetailObjectID = 702000;
    // The first Dante tab; the device's tabs come before it.
    static constexpr int C_firstDanteTab = 4;

private:
    void xdeactivateTab (int tabIndex);
    void xactivateTab (int tabIndex);
    XDeviceSetupScreen* xdeviceScreenOfTab (int tabIndex) const noexcept;
    XDanteDeviceSetupScreen* xdanteScreenOfTab (int tabIndex) const noexcept;
    // The device is being deleted: the current screen lets go and no tab binds until the next set-up.
    void xdeviceDestroyed();

    XSetupDeviceWatch watch;
    XDeviceSetupScreen* modelScreen = nullptr;
    std::unique_ptr<XDanteConnectionDetailDevice> danteDetail;
    TextButton doneButton;
    int activeTabIndex = -1;
    std::unique_ptr<XDeviceSetupScreen> deviceScreens[C_deviceScreenCount];
    std::unique_ptr<XScrollWindow> deviceScrolls[C_deviceScreenCount];
    std::unique_ptr<XDanteDeviceSetupScreen> danteScreens[danteScreenCount];
    std::unique_ptr<XScrollWindow> danteScrolls[danteScreenCount];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceWithDanteSetupDialog)
};
