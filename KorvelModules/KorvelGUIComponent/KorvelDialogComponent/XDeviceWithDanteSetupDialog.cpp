/*
 * Shows one device through eight tabs, four working on the device itself and four on a Dante
 * detail device built for it. The constructor makes all screens and scroll windows once;
 * XsetupDevice then builds the detail device and the tabs, and from there each tab change runs
 * through currentTabChanged, which unbinds one screen and binds the next. Binding needs both a
 * watched device and a detail device, while unbinding needs neither and so still works once the
 * device is gone. activeTabIndex records which tab's screen is bound, with -1 for none.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceWithDanteSetupDialog.h"

#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupChannelScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupGeneralScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupNetworkScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    constexpr XLabelTextID C_withDanteDoneLabel = 219;
    // The titles of the device's first three tabs and of the four Dante tabs, in tab order.
    constexpr XLabelTextID C_withDanteDeviceTabLabels[] = { 214, 215, 674 };
    // Shares its index with XDanteScreenKind, because XsetupDevice takes the title and the scroll
    // window with the same number. Kind 2, for example, pairs label 354 with danteConfigScreen on
    // tab 6. A reordering has to be made in both places.
    constexpr XLabelTextID C_withDanteDanteTabLabels[] = { 186, 187, 354, 190 };
    // The device's tab whose screen follows the model.
    constexpr int C_withDanteModelTab = 3;
}

// No tab exists after construction, as the titles and the fourth screen depend on a device;
// XsetupDevice adds them.
XDeviceWithDanteSetupDialog::XDeviceWithDanteSetupDialog()
    : TabbedComponent (TabbedButtonBar::TabsAtTop),
      watch ([this] { xdeviceDestroyed(); })
{
    for (int kind = 0; kind < C_deviceScreenCount; ++kind)
    {
        deviceScreens[kind] = XDeviceSetupDialog::XmakeScreen ((XDeviceScreenKind) kind);
        deviceScrolls[kind] = std::make_unique<XScrollWindow>();
        // The false keeps ownership with deviceScreens, so the scroll window does not delete the
        // screen it shows.
        deviceScrolls[kind]->setViewedComponent (deviceScreens[kind].get(), false);
    }

    danteScreens[danteGeneralScreen] = std::make_unique<XDanteDeviceSetupGeneralScreen>();
    danteScreens[danteNetworkScreen] = std::make_unique<XDanteDeviceSetupNetworkScreen>();
    danteScreens[danteConfigScreen] = std::make_unique<XDanteDeviceSetupConfigScreen>();
    danteScreens[danteChannelScreen] = std::make_unique<XDanteDeviceSetupChannelScreen>();
    for (int kind = 0; kind < danteScreenCount; ++kind)
    {
        danteScrolls[kind] = std::make_unique<XScrollWindow>();
        danteScrolls[kind]->setViewedComponent (danteScreens[kind].get(), false);
    }

    doneButton.setButtonText (XLabelText::XgetLabel (C_withDanteDoneLabel));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    // Setting the depth and the bounds can both run resized(), which dereferences every screen and
    // scroll window, so these calls come after both arrays are filled.
    setTabBarDepth (XDeviceSetupTabLayout::C_tabBarDepth);
    setBounds (0, 0, XDeviceSetupTabLayout::C_initialWidth, XDeviceSetupTabLayout::C_initialHeight);
}

XDeviceWithDanteSetupDialog::~XDeviceWithDanteSetupDialog()
{
    // With no device watched, the tab change that clearTabs reports further down returns early in
    // currentTabChanged, so no screen is bound during the teardown.
    watch.Xwatch (nullptr);
    doneButton.removeListener (this);
    // The tabs do not own their scroll windows; they go before the screens they show. The
    // screens let go of their devices as they go, the detail device last.
    clearTabs();
    for (int kind = 0; kind < C_deviceScreenCount; ++kind)
    {
        // The window is emptied before its screen is deleted, so that it does not go on pointing
        // at a deleted component.
        deviceScrolls[kind]->setViewedComponent (nullptr, false);
        deviceScreens[kind].reset();
        deviceScrolls[kind].reset();
    }
    for (int kind = 0; kind < danteScreenCount; ++kind)
    {
        danteScrolls[kind]->setViewedComponent (nullptr, false);
        danteScreens[kind].reset();
        danteScrolls[kind].reset();
    }
    danteDetail.reset();
}

//==============================================================================
XDeviceSetupScreen* XDeviceWithDanteSetupDialog::xdeviceScreenOfTab (int tabIndex) const noexcept
{
    if (tabIndex == C_withDanteModelTab)
        return modelScreen;
    // The first three screen kinds double as tab indices. An index outside them, such as -1 for no
    // tab, gives null.
    return isPositiveAndBelow (tabIndex, (int) std::size (C_withDanteDeviceTabLabels)) ? deviceScreens[tabIndex].get() : nullptr;
}

XDanteDeviceSetupScreen* XDeviceWithDanteSetupDialog::xdanteScreenOfTab (int tabIndex) const noexcept
{
    // Tab 6 gives kind 2, the configuration screen; tab 2 gives -2 and is refused. C_firstDanteTab
    // has to equal the number of tabs added before the Dante ones.
    const int kind = tabIndex - C_firstDanteTab;
    return isPositiveAndBelow (kind, (int) danteScreenCount) ? danteScreens[kind].get() : nullptr;
}

void XDeviceWithDanteSetupDialog::xdeactivateTab (int tabIndex)
{
    if (auto* screen = xdeviceScreenOfTab (tabIndex))
        screen->XdeActivateScreen();
    else if (auto* danteScreen = xdanteScreenOfTab (tabIndex))
        danteScreen->XdeActivateScreen();
}

void XDeviceWithDanteSetupDialog::xactivateTab (int tabIndex)
{
    auto* device = watch.XgetDevice();
    if (device == nullptr || danteDetail == nullptr)
        return;

    if (auto* screen = xdeviceScreenOfTab (tabIndex))
        screen->XactivateScreen (device);
    else if (auto* danteScreen = xdanteScreenOfTab (tabIndex))
        danteScreen->XactivateScreen (danteDetail.get(), false);
}

//==============================================================================
void XDeviceWithDanteSetupDialog::XsetupDevice (XPhysicalDevice* newDevice)
{
    watch.Xwatch (newDevice);
    auto* device = watch.XgetDevice();

    // The new detail device replaces the previous one; a Dante screen still bound to that one
    // lets go of it as it is deleted.
    std::unique_ptr<XDanteConnectionDetailDevice> made;
    if (device != nullptr)
    {
        // The device travels as an untyped pointer, so whatever reads it must cast it back to
        // XPhysicalDevice, the static type it has here.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_danteDetailObjectID, nullptr, static_cast<const void*> (device)));
        if (auto* detail = dynamic_cast<XDanteConnectionDetailDevice*> (object.get()))
        {
            // Ownership moves only after the cast has succeeded. An object of another type stays
            // with `object`, is deleted at the end of the block and leaves `made` null.
            object.release();
            made.reset (detail);
        }
    }
    danteDetail = std::move (made);

    if (device == nullptr || danteDetail == nullptr)
        return;

    // Clearing reports the change to no tab, which lets go of the previous tab's screen.
    clearTabs();

    const auto background = XGUIConstant::C_dialogScreenBackgroundColour;
    for (int tab = 0; tab < (int) std::size (C_withDanteDeviceTabLabels); ++tab)
        addTab (XLabelText::XgetLabel (C_withDanteDeviceTabLabels[tab]), background, deviceScrolls[tab].get(), false);

    // Until this point the pointer must keep the previous model's screen, since clearTabs lets go
    // of the fourth tab through it.
    modelScreen = nullptr;
    // The model picks both the title and which of the ready-made screens serves the fourth tab.
    const auto [modelKind, modelTitle] = XDeviceSetupDialog::XgetModelTab (device->XgetDeviceModel());
    addTab (modelTitle, background, deviceScrolls[modelKind].get(), false);
    modelScreen = deviceScreens[modelKind].get();

    for (int kind = 0; kind < danteScreenCount; ++kind)
        addTab (XLabelText::XgetLabel (C_withDanteDanteTabLabels[kind]), background, danteScrolls[kind].get(), false);

    // Adding the first tab selected it and bound its screen already; binding it again with the
    // same device leaves it registered once.
    activeTabIndex = getCurrentTabIndex();
    xactivateTab (activeTabIndex);
}

void XDeviceWithDanteSetupDialog::XdeactivateDialog()
{
    // The screen lets go first, while the device and the detail device it is bound to still exist.
    xdeactivateTab (getCurrentTabIndex());
    activeTabIndex = -1;
    watch.Xwatch (nullptr);
    danteDetail.reset();
}

void XDeviceWithDanteSetupDialog::xdeviceDestroyed()
{
    // The device's screens let go of it by themselves; a Dante screen still holds the detail
    // device, whose unit is now gone.
    xdeactivateTab (activeTabIndex);
    // With -1 a later xdeactivateTab finds no screen and does nothing. The detail device is not
    // deleted here; it stays until the next set-up, XdeactivateDialog or the destructor.
    activeTabIndex = -1;
}

void XDeviceWithDanteSetupDialog::currentTabChanged (int newCurrentTabIndex, const String&)
{
    // Done before the early return, so that the button stays above the newly shown tab content
    // even when no device is set. The false leaves the keyboard focus where it is.
    doneButton.toFront (false);
    if (watch.XgetDevice() == nullptr || danteDetail == nullptr)
        return;

    // The tab bar has already moved on to the new index, so the tab to let go of can only be taken
    // from activeTabIndex.
    xdeactivateTab (activeTabIndex);
    activeTabIndex = newCurrentTabIndex;
    xactivateTab (activeTabIndex);
}

void XDeviceWithDanteSetupDialog::paint (Graphics& g)
{
    XDeviceSetupTabLayout::Xpaint (*this, g);
}

void XDeviceWithDanteSetupDialog::resized()
{
    TabbedComponent::resized();
    XDeviceSetupTabLayout::XlayOutDone (*this, doneButton);
    // Screens of tabs that are not showing are laid out too, so a later tab change finds them at
    // the right size.
    for (int kind = 0; kind < C_deviceScreenCount; ++kind)
        XDeviceSetupTabLayout::XlayOutTab (*this, *deviceScrolls[kind], *deviceScreens[kind]);
    for (int kind = 0; kind < danteScreenCount; ++kind)
        XDeviceSetupTabLayout::XlayOutTab (*this, *danteScrolls[kind], *danteScreens[kind]);
}

TabBarButton* XDeviceWithDanteSetupDialog::createTabButton (const String& tabName, int)
{
    // The tab bar takes ownership of the returned button.
    return new XDeviceSetupTabButton (tabName, getTabbedButtonBar());
}

void XDeviceWithDanteSetupDialog::buttonClicked (Button* button)
{
    if (button != &doneButton)
        return;

    XdeactivateDialog();
    XcloseDialog (C_doneResult);
}
