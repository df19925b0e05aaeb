#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XTabbedDeviceSetupDialog.h"

/*  The setup dialog of a Cabrelon-family device whose Dante interface no Dante device on the
    network answers for: the device's general, network, option-card and resource tabs, and a
    "Dante Network Setup" tab that writes a network configuration to the Dante primary interface
    through the device itself. The five tabs are fixed; only the screen of the current tab is
    bound to the device, and the binding moves with the tab. Done lets go of the device and ends
    the dialog with 0. A device the registry deletes meanwhile is forgotten (its screen lets go
    of it by itself). The screens and their scroll windows are made once and serve every device
    set up afterwards. Message thread only. */
class XDeviceForceDanteSetupDialog : public XTabbedDeviceSetupDialog,
                                     public XSingletonDialog<XDeviceForceDanteSetupDialog>
{
public:
    XDeviceForceDanteSetupDialog();

    // Holds the device and binds the current tab's screen to it. Null forgets the device.
    void XsetupDevice (XPhysicalDevice* device);

    // The screens in tab order.
    enum XScreenKind { generalScreen, networkScreen, cardConfigScreen, resourceScreen, danteNetworkScreen, screenCount };

    XDeviceSetupScreen& XgetScreen (XScreenKind kind) const noexcept    { return xscreen (kind); }
    XScrollWindow& XgetScroll (XScreenKind kind) const noexcept         { return xscroll (kind); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceForceDanteSetupDialog)
};
