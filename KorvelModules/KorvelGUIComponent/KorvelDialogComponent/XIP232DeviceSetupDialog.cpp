#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupDialog.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/XLabelText.h"

XIP232DeviceSetupDialog::XIP232DeviceSetupDialog()
    : TabbedComponent (TabbedButtonBar::TabsAtTop)
{
    doneButton.setButtonText (XLabelText::XgetLabel (219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    generalScroll.setViewedComponent (&generalScreen, false);
    networkScroll.setViewedComponent (&networkScreen, false);
    serialScroll.setViewedComponent (&serialScreen, false);

    const int labels[] = { 214, 215, 605 };
    for (int tab = 0; tab < 3; ++tab)
        addTab (XLabelText::XgetLabel (labels[tab]), XGUIConstant::C_dialogScreenBackgroundColour, &XgetScrollWindow (tab), false);

    setTabBarDepth (C_tabBarDepth);
    setBounds (0, 0, 600, 500);
}

XIP232DeviceSetupDialog::~XIP232DeviceSetupDialog()
{
    XdeactivateDialog();
    clearTabs();
    for (int tab = 0; tab < 3; ++tab)
        XgetScrollWindow (tab).setViewedComponent (nullptr, false);
}

XDeviceSetupScreen* XIP232DeviceSetupDialog::XgetScreen (int tab) noexcept
{
    switch (tab)
    {
        case 0:  return &generalScreen;
        case 1:  return &networkScreen;
        case 2:  return &serialScreen;
        default: return nullptr;
    }
}

void XIP232DeviceSetupDialog::XsetupDevice (XPhysicalDevice* newDevice)
{
    if (newDevice != device)
    {
        xforgetDevice();
        device = newDevice;
        if (device != nullptr)
            device->XaddOnlineStatusChangedListener (this);
    }
    if (device == nullptr)
        return;

    activeTabIndex = getCurrentTabIndex();
    if (auto* screen = XgetScreen (activeTabIndex))
        screen->XactivateScreen (device);
}

void XIP232DeviceSetupDialog::XdeactivateDialog()
{
    if (auto* screen = XgetScreen (getCurrentTabIndex()))
        screen->XdeActivateScreen();
    activeTabIndex = -1;
    xforgetDevice();
}

void XIP232DeviceSetupDialog::xforgetDevice()
{
    if (device != nullptr)
        device->XremoveOnlineStatusChangedListener (this);
    device = nullptr;
}

void XIP232DeviceSetupDialog::XdeviceDestroyedHandler (XComponent* destroyed)
{
    // The screen bound to it lets go by itself; the dialog only has to forget it.
    if (destroyed != nullptr && destroyed == device)
    {
        device = nullptr;
        activeTabIndex = -1;
    }
}

void XIP232DeviceSetupDialog::currentTabChanged (int newIndex, const String&)
{
    if (device == nullptr)
        return;

    if (auto* previous = XgetScreen (activeTabIndex))
        previous->XdeActivateScreen();
    activeTabIndex = newIndex;
    if (auto* screen = XgetScreen (newIndex))
        screen->XactivateScreen (device);
}

void XIP232DeviceSetupDialog::resized()
{
    TabbedComponent::resized();

    const int w = getWidth() - 4;
    const int h = getHeight() - 4;
    doneButton.setBounds ((w - 70) / 2, h - 40, 70, 30);
    const int screenWidth = w < 500 ? 480 : w - 20;
    for (int tab = 0; tab < 3; ++tab)
    {
        XgetScrollWindow (tab).setSize (w, h - 75);
        auto* screen = XgetScreen (tab);
        screen->setSize (screenWidth, screen->getHeight());
    }
}

void XIP232DeviceSetupDialog::paint (Graphics& g)
{
    TabbedComponent::paint (g);
    g.setColour (Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XIP232DeviceSetupDialog::buttonClicked (Button* button)
{
    if (button != &doneButton)
        return;
    XdeactivateDialog();
    XcloseDialog (0);
}
