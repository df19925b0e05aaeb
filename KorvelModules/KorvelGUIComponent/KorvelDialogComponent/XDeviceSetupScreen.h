#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceListener.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBoundDeviceBoxes.h"

class XPhysicalDevice;

/*  The base of every page of a device setup dialog: a component bound to one registry entry at a
    time. While bound it listens to the entry's change messages (the entry's data was updated) and
    to its status notices (online state, status flags, network test results), and repaints on the
    latter; it lets go of the entry by itself when the entry is destroyed. The hosting dialog binds
    a screen only while its tab is the current one.

    Subclasses call the base XactivateScreen first and then fill themselves from the device, and
    call the base XdeActivateScreen from their own. Message thread only: the entry delivers its
    notices there. */
class XDeviceSetupScreen : public XPhysicalDeviceStatusListener,
                           public Component,
                           public ChangeListener,
                           public Button::Listener
{
public:
    XDeviceSetupScreen() = default;
    // Lets go of the device through the base XdeActivateScreen: a subclass's own work has to be
    // stopped by the subclass's destructor, which runs first.
    ~XDeviceSetupScreen() override;

    void XdeviceOnlineStatusChangedHandler (XComponent* device, bool online) override;
    void XdeviceStatusFlagChangedHandler (XComponent* device) override;
    void XdeviceLocalStatusFlagChangedHandler (XComponent* device) override;
    void XdeviceNetworkTestResultChangedHandler (XComponent* device) override;
    // Unbinds through the most derived XdeActivateScreen when `device` is the bound entry.
    void XdeviceDestroyedHandler (XComponent* device) override;

    // Binds the screen to `device` (never null), first letting go of a device bound before.
    // Activating again with the bound device leaves the screen registered once.
    virtual void XactivateScreen (XPhysicalDevice* device);
    // Lets go of the bound device, if any.
    virtual void XdeActivateScreen();

    void changeListenerCallback (ChangeBroadcaster* source) override;
    void buttonClicked (Button* button) override;

    XPhysicalDevice* XgetDevice() const noexcept    { return device; }

    // The grid every setup page is laid out on: group titles at x 55, row captions at x 75 and
    // 120 wide, inputs from x 195 to 265 short of the page's width, rows and buttons 20 and 25 high.
    static constexpr int C_titleX = 55, C_captionX = 75, C_captionWidth = 120, C_fieldX = 195, C_fieldMargin = 265;
    static constexpr int C_rowHeight = 20, C_buttonHeight = 25;

protected:
    // A blocking box about the bound device (XBoundDeviceBoxes): true only when `ask` answers true
    // and the screen is still bound to the device it was bound to when asked.
    bool xaskAboutDevice (const std::function<bool()>& ask)    { return XBoundDeviceBoxes::XaskAbout (device, ask); }
    // A warning about the bound device: true when the screen is still bound to it afterwards.
    bool xwarnAboutDevice (const String& text)                 { return XBoundDeviceBoxes::XwarnAbout (device, text); }

    XPhysicalDevice* device = nullptr;

private:
    void xunbind();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupScreen)
};
