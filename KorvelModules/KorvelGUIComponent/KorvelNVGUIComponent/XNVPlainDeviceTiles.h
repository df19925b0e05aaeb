#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVDeviceGUIComponent.h"

/*  The network-view tiles of the devices outside the Cabrelon family: a Dante unit and an
    IP-to-RS232 adapter, whose menus open their setup dialogs, and a Bellaforte processor, whose
    button asks the display to open its control. A model of another class than the tile expects
    gives the setup dialogs a null device and never shows the Bellaforte button. */

// The tile of a Dante unit.
class XNVDanteDeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    using XNVDeviceGUIComponent::XNVDeviceGUIComponent;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVDanteDeviceGUIComponent)
};

// The tile of an IP-to-RS232 adapter.
class XNVIP232DeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    using XNVDeviceGUIComponent::XNVDeviceGUIComponent;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVIP232DeviceGUIComponent)
};

// The tile of a Bellaforte DSP processor: an "Open Device Configuration" button, enabled for an
// online, ready processor.
class XNVBellaforteDSPDeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    explicit XNVBellaforteDSPDeviceGUIComponent (XComponent* model);
    ~XNVBellaforteDSPDeviceGUIComponent() override;

    void XsetSelectState (bool state) override;
    void resized() override;
    void XdeviceOnlineStatusChangedHandler (XComponent* device, bool online) override;
    void XdeviceReadyStatusChangedHandler (XComponent* device, KorvelDeviceReadyStatus status) override;
    void buttonClicked (Button* button) override;
    virtual void xupdateUIButtonState();

    TextButton& XgetOpenConfigurationButton() noexcept     { return openConfigurationButton; }

private:
    TextButton openConfigurationButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVBellaforteDSPDeviceGUIComponent)
};
