#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupDialog.h"

#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupChannelScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupGeneralScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupNetworkScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    constexpr int C_danteDialogLabelDone = 219;
    // The tab titles in page order: general, network, configuration, channels.
    constexpr int C_danteDialogTabTitles[XDanteDeviceSetupDialog::pageCount] = { 186, 187, 354, 190 };
}

/*  Forgets the live device when it is destroyed while the dialog holds it. */
class XDanteDeviceSetupDialog::XLiveDeviceWatch : public XComponentDestroyedListener
{
public:
    explicit XLiveDeviceWatch (XDanteDeviceSetupDialog& ownerDialog) : owner (ownerDialog) {}

    void XcomponentDestroyedHandler (XBaseObject* component) override
    {
        // Called from the device's base destructor: only its component part is left, so the
        // comparison is made on that part.
        if (watched != nullptr && component == static_cast<XBaseObject*> (watched))
        {
            watched = nullptr;
            owner.liveDevice = nullptr;
        }
    }

    void xwatch (XDanteConnectionDetailDevice* device)
    {
        if (watched != nullptr)
            watched->XremoveComponentDestroyedListener (this);
        watched = device;
        if (watched != nullptr)
            watched->XaddComponentDestroyedListener (this);
    }

private:
    XDanteDeviceSetupDialog& owner;
    XComponent* watched = nullptr;
};

XDanteDeviceSetupDialog::XDanteDeviceSetupDialog()
    : TabbedComponent (TabbedButtonBar::TabsAtTop),
      watch (std::make_unique<XLiveDeviceWatch> (*this))
{
    screens[generalPage] = std::make_unique<XDanteDeviceSetupGeneralScreen>();
    scrolls[generalPage] = std::make_unique<XScrollWindow>();
    screens[networkPage] = std::make_unique<XDanteDeviceSetupNetworkScreen>();
    scrolls[networkPage] = std::make_unique<XScrollWindow>();
    screens[configPage] = std::make_unique<XDanteDeviceSetupConfigScreen>();
    scrolls[configPage] = std::make_unique<XScrollWindow>();
    screens[channelPage] = std::make_unique<XDanteDeviceSetupChannelScreen>();
    scrolls[channelPage] = std::make_unique<XScrollWindow>();
    for (int page = 0; page < pageCount; ++page)
        scrolls[page]->setViewedComponent (screens[page].get(), false);

    // On the tabbed component itself, so that it floats over the pages.
    doneButton.setButtonText (XLabelText::XgetLabel (C_danteDialogLabelDone));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    // Adding the first tab selects it while no device is set: that change attaches nothing.
    for (int page = 0; page < pageCount; ++page)
        addTab (XLabelText::XgetLabel (C_danteDialogTabTitles[page]), XGUIConstant::C_dialogScreenBackgroundColour,
                scrolls[page].get(), false);

    setTabBarDepth (C_tabBarDepth);
    setBounds (0, 0, C_initialWidth, C_initialHeight);
}

XDanteDeviceSetupDialog::~XDanteDeviceSetupDialog()
{
    // A page still attached (the window closed without Done) lets go before anything goes.
    for (auto& screen : screens)
        screen->XdeActivateScreen();
    xwatchLive (nullptr);
    doneButton.removeListener (this);
    // The tabs do not own their scroll windows; they go before the pages they show.
    clearTabs();
    for (int page = 0; page < pageCount; ++page)
    {
        scrolls[page]->setViewedComponent (nullptr, false);
        screens[page].reset();
        scrolls[page].reset();
    }
    ownedDevice.reset();
}

XDanteDeviceSetupScreen* XDanteDeviceSetupDialog::xscreenOfTab (int tabIndex) const noexcept
{
    return tabIndex >= 0 && tabIndex < pageCount ? screens[tabIndex].get() : nullptr;
}

XDanteConnectionDetailDevice* XDanteDeviceSetupDialog::XgetDevice() const noexcept
{
    return liveDevice != nullptr ? liveDevice : ownedDevice.get();
}

void XDanteDeviceSetupDialog::xwatchLive (XDanteConnectionDetailDevice* device)
{
    liveDevice = device;
    watch->xwatch (device);
}

void XDanteDeviceSetupDialog::xletGo (XDanteConnectionDetailDevice* outgoing)
{
    if (outgoing == nullptr)
        return;
    // A page still holding the device (the window was closed without Done) lets go while the
    // device is whole, so that it can also stop what it started on the device.
    for (auto& screen : screens)
        if (screen->XgetDevice() == outgoing)
            screen->XdeActivateScreen();
}

void XDanteDeviceSetupDialog::xreleaseOwned()
{
    xletGo (ownedDevice.get());
    ownedDevice.reset();
}

void XDanteDeviceSetupDialog::xactivateCurrent()
{
    activeTabIndex = getCurrentTabIndex();
    if (auto* screen = xscreenOfTab (activeTabIndex))
        screen->XactivateScreen (XgetDevice(), true);
}

void XDanteDeviceSetupDialog::XsetupDanteDevice (XDanteConnectionDetailDevice* device)
{
    if (device != liveDevice)
        xletGo (liveDevice);
    xwatchLive (device);
    physicalDevice = nullptr;
    xreleaseOwned();

    if (device != nullptr)
        xactivateCurrent();
}

void XDanteDeviceSetupDialog::XsetupPhysicalDevice (XPhysicalDevice* physical)
{
    xletGo (liveDevice);
    xwatchLive (nullptr);
    physicalDevice = physical;

    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_detailDeviceObjectID, nullptr, physical));
    auto* built = dynamic_cast<XDanteConnectionDetailDevice*> (made.get());
    if (built != nullptr)
        made.release();

    // The previous owned device goes once the pages have let go of it.
    xreleaseOwned();
    ownedDevice.reset (built);

    if (ownedDevice != nullptr)
        xactivateCurrent();
}

void XDanteDeviceSetupDialog::XdeactivateDialog()
{
    if (auto* screen = xscreenOfTab (getCurrentTabIndex()))
        screen->XdeActivateScreen();
    activeTabIndex = -1;
    xwatchLive (nullptr);
    physicalDevice = nullptr;
    xreleaseOwned();
}

void XDanteDeviceSetupDialog::currentTabChanged (int newCurrentTabIndex, const String&)
{
    doneButton.toFront (false);
    auto* device = XgetDevice();
    if (device == nullptr)
        return;

    if (auto* previous = xscreenOfTab (activeTabIndex))
        previous->XdeActivateScreen();

    activeTabIndex = newCurrentTabIndex;
    if (auto* screen = xscreenOfTab (activeTabIndex))
        screen->XactivateScreen (device, true);
}

void XDanteDeviceSetupDialog::paint (Graphics& g)
{
    TabbedComponent::paint (g);
    g.setColour (Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XDanteDeviceSetupDialog::resized()
{
    TabbedComponent::resized();

    const int w = getWidth() - 4;
    const int h = getHeight() - 4;
    doneButton.setBounds ((w - C_doneWidth) / 2, h - C_doneBottomGap, C_doneWidth, C_doneHeight);

    const int screenWidth = w >= C_narrowWidth ? w - C_screenMargin : C_narrowScreenWidth;
    for (int page = 0; page < pageCount; ++page)
    {
        scrolls[page]->setSize (w, h - C_scrollHeightLoss);
        screens[page]->setSize (screenWidth, screens[page]->getHeight());
    }
}

void XDanteDeviceSetupDialog::buttonClicked (Button* button)
{
    if (button != &doneButton)
        return;

    XdeactivateDialog();
    XcloseDialog (C_doneResult);
}
