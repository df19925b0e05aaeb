#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialog.h"

#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupBluetoothScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupCardConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDelfaAmpScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupGeneralScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupNetworkScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupResourceScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupUSBScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    constexpr int C_labelGeneral = 214, C_labelNetwork = 215, C_labelCardConfig = 674;
    constexpr int C_labelBluetooth = 962, C_labelResourceUsage = 102;
    const char* const C_usbTabTitle = "USB Config";
    const char* const C_ampTabTitle = "Amp Config";

    // The models with a fourth tab of their own, compared exactly; every other model shows the
    // resource usage.
    const char* const C_bluetoothModel = "QVD-IO-BT";
    const char* const C_usbModel = "QVD-IO-USB";
    const char* const C_ampModel = "DELFA-AMP";

    // The tab index of each always-present screen, and of the model's screen.
    constexpr int C_generalTab = 0, C_networkTab = 1, C_cardConfigTab = 2, C_extraTab = 3;

    // Every kind's screen, in the kinds' order.
    std::vector<std::unique_ptr<XDeviceSetupScreen>> xmakeEveryScreen()
    {
        std::vector<std::unique_ptr<XDeviceSetupScreen>> made;
        for (int kind = 0; kind < XDeviceSetupDialog::screenCount; ++kind)
            made.push_back (XDeviceSetupDialog::XmakeScreen ((XDeviceSetupDialog::XScreenKind) kind));
        return made;
    }
}

XDeviceSetupDialog::XDeviceSetupDialog()
    : XTabbedDeviceSetupDialog (xmakeEveryScreen())
{
    setTabBarDepth (XDeviceSetupTabLayout::C_tabBarDepth);
    setBounds (0, 0, XDeviceSetupTabLayout::C_initialWidth, XDeviceSetupTabLayout::C_initialHeight);
}

XDeviceSetupScreen* XDeviceSetupDialog::xscreenOfTab (int tabIndex) const noexcept
{
    switch (tabIndex)
    {
        case C_generalTab:      return &xscreen (generalScreen);
        case C_networkTab:      return &xscreen (networkScreen);
        case C_cardConfigTab:   return &xscreen (cardConfigScreen);
        case C_extraTab:        return extraScreen;
        default:                return nullptr;
    }
}

std::unique_ptr<XDeviceSetupScreen> XDeviceSetupDialog::XmakeScreen (XScreenKind kind)
{
    switch (kind)
    {
        case generalScreen:     return std::make_unique<XDeviceSetupGeneralScreen>();
        case networkScreen:     return std::make_unique<XDeviceSetupNetworkScreen>();
        case cardConfigScreen:  return std::make_unique<XDeviceSetupCardConfigScreen>();
        case bluetoothScreen:   return std::make_unique<XDeviceSetupBluetoothScreen>();
        case usbScreen:         return std::make_unique<XDeviceSetupUSBScreen>();
        case delfaAmpScreen:    return std::make_unique<XDeviceSetupDelfaAmpScreen>();
        case resourceScreen:
        case screenCount:       break;
    }
    return std::make_unique<XDeviceSetupResourceScreen>();
}

std::pair<XDeviceSetupDialog::XScreenKind, String> XDeviceSetupDialog::XgetModelTab (const String& model)
{
    if (model == C_bluetoothModel)  return { bluetoothScreen, XLabelText::XgetLabel (C_labelBluetooth) };
    if (model == C_usbModel)        return { usbScreen, C_usbTabTitle };
    if (model == C_ampModel)        return { delfaAmpScreen, C_ampTabTitle };
    return { resourceScreen, XLabelText::XgetLabel (C_labelResourceUsage) };
}

void XDeviceSetupDialog::XsetupDevice (XPhysicalDevice* newDevice)
{
    if (! xwatch (newDevice))
        return;

    // Clearing reports the change to no tab, which lets go of the previous tab's screen.
    clearTabs();

    const auto background = XGUIConstant::C_dialogScreenBackgroundColour;
    addTab (XLabelText::XgetLabel (C_labelGeneral), background, &xscroll (generalScreen), false);
    addTab (XLabelText::XgetLabel (C_labelNetwork), background, &xscroll (networkScreen), false);
    addTab (XLabelText::XgetLabel (C_labelCardConfig), background, &xscroll (cardConfigScreen), false);

    const auto [extraKind, extraTitle] = XgetModelTab (XgetDevice()->XgetDeviceModel());
    addTab (extraTitle, background, &xscroll (extraKind), false);
    extraScreen = &xscreen (extraKind);

    // Adding the first tab selected it and bound its screen already; binding it again with the
    // same device leaves it registered once.
    xbindCurrentTab();
}
