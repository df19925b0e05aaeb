#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"

XDeviceSetupScreen::~XDeviceSetupScreen()
{
    xunbind();
}

void XDeviceSetupScreen::XdeviceOnlineStatusChangedHandler (XComponent*, bool)    { repaint(); }
void XDeviceSetupScreen::XdeviceStatusFlagChangedHandler (XComponent*)            { repaint(); }
void XDeviceSetupScreen::XdeviceLocalStatusFlagChangedHandler (XComponent*)       { repaint(); }
void XDeviceSetupScreen::XdeviceNetworkTestResultChangedHandler (XComponent*)     { repaint(); }

void XDeviceSetupScreen::XdeviceDestroyedHandler (XComponent* destroyed)
{
    if (destroyed != nullptr && destroyed == device)
        XdeActivateScreen();
}

void XDeviceSetupScreen::XactivateScreen (XPhysicalDevice* newDevice)
{
    jassert (newDevice != nullptr);
    xunbind();

    device = newDevice;
    if (device == nullptr)
        return;

    device->addChangeListener (this);
    device->XaddOnlineStatusChangedListener (this);
}

void XDeviceSetupScreen::XdeActivateScreen()
{
    xunbind();
}

void XDeviceSetupScreen::xunbind()
{
    if (device == nullptr)
        return;

    device->removeChangeListener (this);
    device->XremoveOnlineStatusChangedListener (this);
    device = nullptr;
}

void XDeviceSetupScreen::changeListenerCallback (ChangeBroadcaster*) {}
void XDeviceSetupScreen::buttonClicked (Button*) {}
