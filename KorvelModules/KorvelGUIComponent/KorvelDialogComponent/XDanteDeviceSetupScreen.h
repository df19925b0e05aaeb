#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBoundDeviceBoxes.h"

class XDanteConnectionDetailDevice;

/*  The base of the pages of the Dante setup dialogs: a component attached to one live Dante
    detail device at a time. While attached it listens to the device's change messages and to its
    destruction, and lets go of a device that is being destroyed. `standAlone` tells a page
    whether the device is set up as a Dante device of its own (true) or as the built-in Dante
    module of another device (false).

    Subclasses call the base XactivateScreen first and then fill themselves from the device, and
    call the base XdeActivateScreen from their own. A page destroyed while attached leaves the
    device's lists. Message thread only. */
class XDanteDeviceSetupScreen : public XComponentDestroyedListener,
                                public Component,
                                public ChangeListener,
                                public Button::Listener
{
public:
    XDanteDeviceSetupScreen() = default;
    // Lets go of the device through the base XdeActivateScreen: a subclass's own work has to be
    // stopped by the subclass's destructor, which runs first.
    ~XDanteDeviceSetupScreen() override;

    // Lets go through the most derived XdeActivateScreen when `component` is the attached device.
    void XcomponentDestroyedHandler (XBaseObject* component) override;
    // Attaches the page to `device` (never null), first letting go of a device attached before.
    // Activating again with the attached device leaves the page registered once.
    virtual void XactivateScreen (XDanteConnectionDetailDevice* device, bool standAlone);
    // Lets go of the attached device, if any.
    virtual void XdeActivateScreen();

    void changeListenerCallback (ChangeBroadcaster* source) override;
    void buttonClicked (Button* button) override;

    XDanteConnectionDetailDevice* XgetDevice() const noexcept    { return device; }

protected:
    // True while the page lets go of a device that is being destroyed: the device's base
    // destructor calls it, when the device's own lists (its Dante detail listeners, its unit)
    // are gone already. A page's XdeActivateScreen then calls nothing on the device.
    bool XisDeviceGoing() const noexcept    { return deviceGoing; }

    // A blocking box about the attached device (XBoundDeviceBoxes): true only when `ask` answers
    // true and the page is still attached to the device it was attached to when asked.
    bool xaskAboutDevice (const std::function<bool()>& ask)    { return XBoundDeviceBoxes::XaskAbout (device, ask); }
    // A warning about the attached device: true when the page is still attached to it afterwards.
    bool xwarnAboutDevice (const String& text)                 { return XBoundDeviceBoxes::XwarnAbout (device, text); }

    XDanteConnectionDetailDevice* device = nullptr;

private:
    void xdetach();

    // The same device as the component whose lists hold this page: during the device's
    // destruction only this part of it is left to reach.
    XComponent* attached = nullptr;
    bool deviceGoing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDeviceSetupScreen)
};
