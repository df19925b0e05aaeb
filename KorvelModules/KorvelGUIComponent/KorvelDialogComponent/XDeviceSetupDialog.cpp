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
    constexpr int C_labelDone = 219, C_labelGeneral = 214, C_labelNetwork = 215, C_labelCardConfig = 674;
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
}

/*  Forgets the device when the registry deletes it while the dialog still holds it, so that a
    later tab change never binds a screen to a deleted entry (the screens let go of it themselves). */
class XDeviceSetupDialog::XDeviceWatch : public XPhysicalDeviceStatusListener
{
public:
    explicit XDeviceWatch (XDeviceSetupDialog& ownerDialog) : owner (ownerDialog) {}

    void XdeviceDestroyedHandler (XComponent* destroyed) override
    {
        if (destroyed != nullptr && destroyed == owner.device)
            owner.device = nullptr;
    }

private:
    XDeviceSetupDialog& owner;
};

XDeviceSetupDialog::XDeviceSetupDialog()
    : TabbedComponent (TabbedButtonBar::TabsAtTop),
      watch (std::make_unique<XDeviceWatch> (*this))
{
    screens[generalScreen] = std::make_unique<XDeviceSetupGeneralScreen>();
    screens[networkScreen] = std::make_unique<XDeviceSetupNetworkScreen>();
    screens[cardConfigScreen] = std::make_unique<XDeviceSetupCardConfigScreen>();
    screens[resourceScreen] = std::make_unique<XDeviceSetupResourceScreen>();
    screens[bluetoothScreen] = std::make_unique<XDeviceSetupBluetoothScreen>();
    screens[usbScreen] = std::make_unique<XDeviceSetupUSBScreen>();
    screens[delfaAmpScreen] = std::make_unique<XDeviceSetupDelfaAmpScreen>();
    for (int kind = 0; kind < screenCount; ++kind)
    {
        scrolls[kind] = std::make_unique<XScrollWindow>();
        scrolls[kind]->setViewedComponent (screens[kind].get(), false);
    }

    doneButton.setButtonText (XLabelText::XgetLabel (C_labelDone));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    setTabBarDepth (C_tabBarDepth);
    setBounds (0, 0, C_initialWidth, C_initialHeight);
}

XDeviceSetupDialog::~XDeviceSetupDialog()
{
    xwatch (nullptr);
    doneButton.removeListener (this);
    // The tabs do not own their scroll windows; they go before the screens they show.
    clearTabs();
    for (int kind = 0; kind < screenCount; ++kind)
    {
        scrolls[kind]->setViewedComponent (nullptr, false);
        screens[kind].reset();
        scrolls[kind].reset();
    }
}

void XDeviceSetupDialog::xwatch (XPhysicalDevice* newDevice)
{
    if (device != nullptr)
        device->XremoveOnlineStatusChangedListener (watch.get());
    device = newDevice;
    if (device != nullptr)
        device->XaddOnlineStatusChangedListener (watch.get());
}

XDeviceSetupScreen* XDeviceSetupDialog::xscreenOfTab (int tabIndex) const noexcept
{
    switch (tabIndex)
    {
        case C_generalTab:      return screens[generalScreen].get();
        case C_networkTab:      return screens[networkScreen].get();
        case C_cardConfigTab:   return screens[cardConfigScreen].get();
        case C_extraTab:        return extraScreen;
        default:                return nullptr;
    }
}

void XDeviceSetupDialog::XsetupDevice (XPhysicalDevice* newDevice)
{
    xwatch (newDevice);
    if (device == nullptr)
        return;

    // Clearing reports the change to no tab, which lets go of the previous tab's screen.
    clearTabs();

    const auto background = XGUIConstant::C_dialogScreenBackgroundColour;
    addTab (XLabelText::XgetLabel (C_labelGeneral), background, scrolls[generalScreen].get(), false);
    addTab (XLabelText::XgetLabel (C_labelNetwork), background, scrolls[networkScreen].get(), false);
    addTab (XLabelText::XgetLabel (C_labelCardConfig), background, scrolls[cardConfigScreen].get(), false);

    const String model = device->XgetDeviceModel();
    XScreenKind extraKind = resourceScreen;
    String extraTitle = XLabelText::XgetLabel (C_labelResourceUsage);
    if (model == C_bluetoothModel)
    {
        extraKind = bluetoothScreen;
        extraTitle = XLabelText::XgetLabel (C_labelBluetooth);
    }
    else if (model == C_usbModel)
    {
        extraKind = usbScreen;
        extraTitle = C_usbTabTitle;
    }
    else if (model == C_ampModel)
    {
        extraKind = delfaAmpScreen;
        extraTitle = C_ampTabTitle;
    }
    addTab (extraTitle, background, scrolls[extraKind].get(), false);
    extraScreen = screens[extraKind].get();

    // Adding the first tab selected it and bound its screen already; binding it again with the
    // same device leaves it registered once.
    activeTabIndex = getCurrentTabIndex();
    if (auto* screen = xscreenOfTab (activeTabIndex))
        screen->XactivateScreen (device);
}

void XDeviceSetupDialog::XdeactivateDialog()
{
    if (auto* screen = xscreenOfTab (getCurrentTabIndex()))
        screen->XdeActivateScreen();
    activeTabIndex = -1;
    xwatch (nullptr);
}

void XDeviceSetupDialog::currentTabChanged (int newCurrentTabIndex, const String&)
{
    doneButton.toFront (false);
    if (device == nullptr)
        return;

    if (auto* previous = xscreenOfTab (activeTabIndex))
        previous->XdeActivateScreen();

    activeTabIndex = newCurrentTabIndex;
    if (auto* screen = xscreenOfTab (activeTabIndex))
        screen->XactivateScreen (device);
}

void XDeviceSetupDialog::paint (Graphics& g)
{
    TabbedComponent::paint (g);
    g.setColour (Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XDeviceSetupDialog::resized()
{
    TabbedComponent::resized();

    const int w = getWidth() - 4;
    const int h = getHeight() - 4;
    doneButton.setBounds ((w - C_doneWidth) / 2, h - C_doneBottomGap, C_doneWidth, C_doneHeight);

    const int screenWidth = w >= C_narrowWidth ? w - C_screenMargin : C_narrowScreenWidth;
    for (int kind = 0; kind < screenCount; ++kind)
    {
        scrolls[kind]->setSize (w, h - C_scrollHeightLoss);
        screens[kind]->setSize (screenWidth, screens[kind]->getHeight());
    }
}

void XDeviceSetupDialog::buttonClicked (Button* button)
{
    if (button != &doneButton)
        return;

    XdeactivateDialog();
    XcloseDialog (C_doneResult);
}
