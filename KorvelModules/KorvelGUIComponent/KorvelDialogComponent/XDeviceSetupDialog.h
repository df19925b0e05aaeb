#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XTabbedDeviceSetupDialog.h"

/*  Reads and changes the settings of one device of the network. Three tabs are always there
    (general, network, device options); a fourth depends on the device's model (Bluetooth, USB,
    amplifier, or else the resource usage). Each tab shows one screen in a scroll window; only the
    screen of the current tab is bound to the device, and the binding moves with the tab. Done
    lets go of the device and ends the dialog with 0; the window's own close leaves the shown
    screen bound until the next XsetupDevice. A device that the registry deletes meanwhile is
    forgotten, so no later tab change binds a screen to it. The screens and their scroll windows
    are made once and serve every device set up afterwards. Message thread only. */
class XDeviceSetupDialog : public XTabbedDeviceSetupDialog,
                           public XSingletonDialog<XDeviceSetupDialog>
{
public:
    XDeviceSetupDialog();

    // Rebuilds the tabs for the device's model and binds the first tab's screen to it. Null
    // forgets the device and leaves tabs and screens as they are.
    void XsetupDevice (XPhysicalDevice* device);

    // The screens in tab order of their kinds: general, network, card, resource, Bluetooth, USB,
    // amplifier.
    enum XScreenKind { generalScreen, networkScreen, cardConfigScreen, resourceScreen, bluetoothScreen, usbScreen,
                       delfaAmpScreen, screenCount };

    // The screen kind and tab title of the fourth tab for a model name, compared exactly: the
    // Bluetooth, USB and amplifier models have their own, every other model the resource usage.
    static std::pair<XScreenKind, String> XgetModelTab (const String& model);
    // A new screen of the kind.
    static std::unique_ptr<XDeviceSetupScreen> XmakeScreen (XScreenKind kind);

    XDeviceSetupScreen& XgetScreen (XScreenKind kind) const noexcept    { return xscreen (kind); }
    XScrollWindow& XgetScroll (XScreenKind kind) const noexcept         { return xscroll (kind); }
    // The screen of the fourth tab; null before the first device.
    XDeviceSetupScreen* XgetExtraScreen() const noexcept                { return extraScreen; }

private:
    // The screen a tab index shows: 0 general, 1 network, 2 card, 3 the model's screen; null
    // for any other index.
    XDeviceSetupScreen* xscreenOfTab (int tabIndex) const noexcept override;

    XDeviceSetupScreen* extraScreen = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupDialog)
};
