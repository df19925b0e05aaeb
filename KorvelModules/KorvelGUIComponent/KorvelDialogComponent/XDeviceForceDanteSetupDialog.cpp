#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceForceDanteSetupDialog.h"

#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupForceDanteNetworkScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    // The Done label and each tab's title, in tab order.
    constexpr XLabelTextID C_forceDanteDoneLabel = 219;
    constexpr XLabelTextID C_forceDanteTabLabels[] = { 214, 215, 674, 102, 187 };
}

XDeviceForceDanteSetupDialog::XDeviceForceDanteSetupDialog()
    : TabbedComponent (TabbedButtonBar::TabsAtTop)
{
    // The device's own four screens are the device setup dialog's kinds of the same order.
    for (int kind = 0; kind < danteNetworkScreen; ++kind)
        screens[kind] = XDeviceSetupDialog::XmakeScreen ((XDeviceSetupDialog::XScreenKind) kind);
    screens[danteNetworkScreen] = std::make_unique<XDeviceSetupForceDanteNetworkScreen>();

    doneButton.setButtonText (XLabelText::XgetLabel (C_forceDanteDoneLabel));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    for (int kind = 0; kind < screenCount; ++kind)
    {
        scrolls[kind] = std::make_unique<XScrollWindow>();
        scrolls[kind]->setViewedComponent (screens[kind].get(), false);
    }
    // Only once every scroll window exists: adding a tab lays the dialog out. Without a device
    // the tab changes bind nothing.
    for (int kind = 0; kind < screenCount; ++kind)
        addTab (XLabelText::XgetLabel (C_forceDanteTabLabels[kind]), XGUIConstant::C_dialogScreenBackgroundColour,
                scrolls[kind].get(), false);

    setTabBarDepth (XDeviceSetupTabLayout::C_tabBarDepth);
    setBounds (0, 0, XDeviceSetupTabLayout::C_initialWidth, XDeviceSetupTabLayout::C_initialHeight);
}

XDeviceForceDanteSetupDialog::~XDeviceForceDanteSetupDialog()
{
    watch.Xwatch (nullptr);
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

XDeviceSetupTabBinding::XScreenOf XDeviceForceDanteSetupDialog::xscreenOf() const
{
    return [this] (int tabIndex) { return xscreenOfTab (tabIndex); };
}

XDeviceSetupScreen* XDeviceForceDanteSetupDialog::xscreenOfTab (int tabIndex) const noexcept
{
    return isPositiveAndBelow (tabIndex, (int) screenCount) ? screens[tabIndex].get() : nullptr;
}

void XDeviceForceDanteSetupDialog::XsetupDevice (XPhysicalDevice* newDevice)
{
    watch.Xwatch (newDevice);
    if (watch.XgetDevice() == nullptr)
        return;

    XDeviceSetupTabBinding::XbindTab (watch, activeTabIndex, getCurrentTabIndex(), xscreenOf());
}

void XDeviceForceDanteSetupDialog::XdeactivateDialog()
{
    XDeviceSetupTabBinding::XletGo (watch, activeTabIndex, getCurrentTabIndex(), xscreenOf());
}

void XDeviceForceDanteSetupDialog::currentTabChanged (int newCurrentTabIndex, const String&)
{
    doneButton.toFront (false);
    XDeviceSetupTabBinding::XmoveBinding (watch, activeTabIndex, newCurrentTabIndex, xscreenOf());
}

void XDeviceForceDanteSetupDialog::paint (Graphics& g)
{
    XDeviceSetupTabLayout::Xpaint (*this, g);
}

void XDeviceForceDanteSetupDialog::resized()
{
    TabbedComponent::resized();
    XDeviceSetupTabLayout::XlayOutDone (*this, doneButton);
    for (int kind = 0; kind < screenCount; ++kind)
        XDeviceSetupTabLayout::XlayOutTab (*this, *scrolls[kind], *screens[kind]);
}

void XDeviceForceDanteSetupDialog::buttonClicked (Button* button)
{
    if (button != &doneButton)
        return;

    XdeactivateDialog();
    XcloseDialog (C_doneResult);
}
