#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupScreen.h"

#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"

XDanteDeviceSetupScreen::~XDanteDeviceSetupScreen()
{
    xdetach();
}

void XDanteDeviceSetupScreen::XcomponentDestroyedHandler (XBaseObject* component)
{
    // The device calls this from its base destructor, when only its component part is left.
    if (attached != nullptr && component == static_cast<XBaseObject*> (attached))
    {
        const ScopedValueSetter<bool> going (deviceGoing, true);
        XdeActivateScreen();
    }
}

void XDanteDeviceSetupScreen::XactivateScreen (XDanteConnectionDetailDevice* newDevice, bool)
{
    jassert (newDevice != nullptr);
    xdetach();

    device = newDevice;
    if (device == nullptr)
        return;

    attached = device;
    attached->XaddComponentDestroyedListener (this);
    attached->addChangeListener (this);
}

void XDanteDeviceSetupScreen::XdeActivateScreen()
{
    xdetach();
}

void XDanteDeviceSetupScreen::xdetach()
{
    if (attached == nullptr)
        return;

    attached->removeChangeListener (this);
    attached->XremoveComponentDestroyedListener (this);
    attached = nullptr;
    device = nullptr;
}

void XDanteDeviceSetupScreen::changeListenerCallback (ChangeBroadcaster*) {}
void XDanteDeviceSetupScreen::buttonClicked (Button*) {}
