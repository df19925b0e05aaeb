#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceListener.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupGeneralScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupNetworkScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupSerialScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"

class XPhysicalDevice;

/*  The setup dialog of an IP-to-RS232 adapter, opened from the adapter's tile in the network
    view: tabs "General", "Network" and "Serial Interface", each a screen in a scroll window, and
    "Done". Only the current tab's screen is bound to the adapter; a tab change passes the binding
    on. Done lets go of the adapter and ends the dialog with 0; closing the window otherwise
    leaves the current screen bound until the next set-up.

    The dialog also listens for its adapter's destruction and then forgets it, so that a tab
    chosen after the adapter went never binds a screen to what is gone. Message thread only. */
class XIP232DeviceSetupDialog : public XBaseDialog,
                                public TabbedComponent,
                                public Button::Listener,
                                public XPhysicalDeviceStatusListener,
                                public XSingletonDialog<XIP232DeviceSetupDialog>
{
public:
    XIP232DeviceSetupDialog();
    ~XIP232DeviceSetupDialog() override;

    // Binds the device (none: nothing is activated) and activates the current tab's screen.
    void XsetupDevice (XPhysicalDevice* device);
    // Deactivates the current tab's screen and forgets the device.
    void XdeactivateDialog();

    void currentTabChanged (int newIndex, const String& newName) override;
    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    void XdeviceDestroyedHandler (XComponent* device) override;

    // For the tests.
    XPhysicalDevice* XgetDevice() const noexcept                 { return device; }
    int XgetActiveTabIndex() const noexcept                      { return activeTabIndex; }
    TextButton& XgetDoneButton() noexcept                        { return doneButton; }
    XIP232DeviceSetupGeneralScreen& XgetGeneralScreen() noexcept { return generalScreen; }
    XIP232DeviceSetupNetworkScreen& XgetNetworkScreen() noexcept { return networkScreen; }
    XIP232DeviceSetupSerialScreen& XgetSerialScreen() noexcept   { return serialScreen; }
    XScrollWindow& XgetScrollWindow (int tab) noexcept           { return tab == 0 ? generalScroll : tab == 1 ? networkScroll : serialScroll; }
    // The screen of a tab index, null outside 0 to 2.
    XDeviceSetupScreen* XgetScreen (int tab) noexcept;

    static constexpr int C_tabBarDepth = 25;

private:
    // Stops hearing of the device's destruction and forgets it.
    void xforgetDevice();

    XPhysicalDevice* device = nullptr;
    TextButton doneButton;
    int activeTabIndex = -1;

    // Each screen goes before its scroll window.
    XScrollWindow generalScroll, networkScroll, serialScroll;
    XIP232DeviceSetupGeneralScreen generalScreen;
    XIP232DeviceSetupNetworkScreen networkScreen;
    XIP232DeviceSetupSerialScreen serialScreen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XIP232DeviceSetupDialog)
};
