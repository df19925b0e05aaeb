#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceForceDanteSetupDialog.h"

#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupForceDanteNetworkScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    // Each tab's title, in tab order.
    constexpr XLabelTextID C_forceDanteTabLabels[] = { 214, 215, 674, 102, 187 };

    // The device's own four screens are the device setup dialog's kinds of the same order.
    std::vector<std::unique_ptr<XDeviceSetupScreen>> xmakeForceDanteScreens()
    {
        std::vector<std::unique_ptr<XDeviceSetupScreen>> made;
        for (int kind = 0; kind < XDeviceForceDanteSetupDialog::danteNetworkScreen; ++kind)
            made.push_back (XDeviceSetupDialog::XmakeScreen ((XDeviceSetupDialog::XScreenKind) kind));
        made.push_back (std::make_unique<XDeviceSetupForceDanteNetworkScreen>());
        return made;
    }
}

XDeviceForceDanteSetupDialog::XDeviceForceDanteSetupDialog()
    : XTabbedDeviceSetupDialog (xmakeForceDanteScreens())
{
    // Only once every scroll window exists: adding a tab lays the dialog out. Without a device
    // the tab changes bind nothing.
    for (int kind = 0; kind < screenCount; ++kind)
        addTab (XLabelText::XgetLabel (C_forceDanteTabLabels[kind]), XGUIConstant::C_dialogScreenBackgroundColour,
                &xscroll (kind), false);

    setTabBarDepth (XDeviceSetupTabLayout::C_tabBarDepth);
    setBounds (0, 0, XDeviceSetupTabLayout::C_initialWidth, XDeviceSetupTabLayout::C_initialHeight);
}

void XDeviceForceDanteSetupDialog::XsetupDevice (XPhysicalDevice* newDevice)
{
    if (xwatch (newDevice))
        xbindCurrentTab();
}
