#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialogParts.h"

class XDeviceSetupScreen;
class XPhysicalDevice;
class XScrollWindow;

/*  The setup dialog of a Cabrelon-family device whose Dante interface no Dante device on the
    network answers for: the device's general, network, option-card and resource tabs, and a
    "Dante Network Setup" tab that writes a network configuration to the Dante primary interface
    through the device itself. The five tabs are fixed; only the screen of the current tab is
    bound to the device, and the binding moves with the tab. Done lets go of the device and ends
    the dialog with 0. A device the registry deletes meanwhile is forgotten (its screen lets go
    of it by itself). The screens and their scroll windows are made once and serve every device
    set up afterwards. Message thread only. */
class XDeviceForceDanteSetupDialog : public XBaseDialog,
                                     public TabbedComponent,
                                     public Button::Listener,
                                     public XSingletonDialog<XDeviceForceDanteSetupDialog>
{
public:
    XDeviceForceDanteSetupDialog();
    ~XDeviceForceDanteSetupDialog() override;

    // Holds the device and binds the current tab's screen to it. Null forgets the device.
    void XsetupDevice (XPhysicalDevice* device);
    // Lets go of the device: the current tab's screen is unbound.
    void XdeactivateDialog();

    void currentTabChanged (int newCurrentTabIndex, const String& newCurrentTabName) override;
    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    // The screens in tab order.
    enum XScreenKind { generalScreen, networkScreen, cardConfigScreen, resourceScreen, danteNetworkScreen, screenCount };

    XDeviceSetupScreen& XgetScreen (XScreenKind kind) const noexcept    { return *screens[kind]; }
    XScrollWindow& XgetScroll (XScreenKind kind) const noexcept         { return *scrolls[kind]; }
    XPhysicalDevice* XgetDevice() const noexcept                        { return watch.XgetDevice(); }
    int XgetActiveTabIndex() const noexcept                             { return activeTabIndex; }
    TextButton& XgetDoneButton() noexcept                               { return doneButton; }

    static constexpr int C_doneResult = XDeviceSetupTabLayout::C_doneResult;

private:
    // The screen of a tab index; null for any index outside the five tabs.
    XDeviceSetupScreen* xscreenOfTab (int tabIndex) const noexcept;
    XDeviceSetupTabBinding::XScreenOf xscreenOf() const;

    XSetupDeviceWatch watch;
    TextButton doneButton;
    int activeTabIndex = -1;
    std::unique_ptr<XDeviceSetupScreen> screens[screenCount];
    std::unique_ptr<XScrollWindow> scrolls[screenCount];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceForceDanteSetupDialog)
};
