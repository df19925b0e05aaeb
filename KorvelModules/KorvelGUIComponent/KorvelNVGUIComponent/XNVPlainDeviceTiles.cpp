#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVPlainDeviceTiles.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XBellaforteDSPPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XIP232PhysicalDevice.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XTooltips.h"

namespace XNVPlainTile
{
    constexpr int C_labelSetup = 29, C_labelDanteSetupTitle = 185, C_labelSetupTitle = 216, C_labelOpenConfiguration = 570;
    constexpr int C_tipNotOnline = 0, C_tipNotReady = 1, C_tipOpen = 4;

    // "Device Setup..." above the base entries.
    inline void xaddSetupItem (PopupMenu& menu)
    {
        menu.addItem (XNVDeviceGUIComponent::C_itemSetup, XLabelText::XgetLabel (C_labelSetup), true);
        menu.addSeparator();
    }
}

//==============================================================================
bool XNVDanteDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    if (menu == nullptr)
        return false;
    XNVPlainTile::xaddSetupItem (*menu);
    return XNVDeviceGUIComponent::XpreparePopup (menu);
}

void XNVDanteDeviceGUIComponent::XperformPopupAction (int id)
{
    if (id != C_itemSetup)
    {
        XNVDeviceGUIComponent::XperformPopupAction (id);
        return;
    }
    xshowSetupDialog (*XDanteDeviceSetupDialog::XgetInstance(), static_cast<XPhysicalDevice*> (xgetDeviceAs<XDantePhysicalDevice>()),
                      XNVPlainTile::C_labelDanteSetupTitle, &XDanteDeviceSetupDialog::XsetupPhysicalDevice);
}

//==============================================================================
bool XNVIP232DeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    if (menu == nullptr)
        return false;
    XNVPlainTile::xaddSetupItem (*menu);
    return XNVDeviceGUIComponent::XpreparePopup (menu);
}

void XNVIP232DeviceGUIComponent::XperformPopupAction (int id)
{
    if (id != C_itemSetup)
    {
        XNVDeviceGUIComponent::XperformPopupAction (id);
        return;
    }
    xshowSetupDialog (*XIP232DeviceSetupDialog::XgetInstance(), static_cast<XPhysicalDevice*> (xgetDeviceAs<XIP232PhysicalDevice>()),
                      XNVPlainTile::C_labelSetupTitle, &XIP232DeviceSetupDialog::XsetupDevice);
}

//==============================================================================
XNVBellaforteDSPDeviceGUIComponent::XNVBellaforteDSPDeviceGUIComponent (XComponent* model)
    : XNVDeviceGUIComponent (model)
{
    if (xgetDeviceAs<XBellaforteDSPPhysicalDevice>() == nullptr)
        return;

    openConfigurationButton.setButtonText (XLabelText::XgetLabel (XNVPlainTile::C_labelOpenConfiguration));
    openConfigurationButton.setEnabled (false);
    openConfigurationButton.addListener (this);
    addAndMakeVisible (openConfigurationButton);
}

XNVBellaforteDSPDeviceGUIComponent::~XNVBellaforteDSPDeviceGUIComponent()
{
    openConfigurationButton.removeListener (this);
}

void XNVBellaforteDSPDeviceGUIComponent::xupdateUIButtonState()
{
    using namespace XNVPlainTile;
    auto* device = xgetDeviceAs<XBellaforteDSPPhysicalDevice>();
    if (device == nullptr)
        return;

    const bool online = device->XgetDeviceOnline();
    const bool ready = device->XisDeviceReady() == KorvelDeviceReadyStatusReady;
    openConfigurationButton.setEnabled (online && ready);
    openConfigurationButton.setTooltip (XTooltips::XgetString (! online ? C_tipNotOnline : ! ready ? C_tipNotReady : C_tipOpen));
}

void XNVBellaforteDSPDeviceGUIComponent::XsetSelectState (bool state)
{
    XNVDeviceGUIComponent::XsetSelectState (state);
    xupdateUIButtonState();
}

void XNVBellaforteDSPDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (XComponent* device, bool online)
{
    XNVDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (device, online);
    xupdateUIButtonState();
}

void XNVBellaforteDSPDeviceGUIComponent::XdeviceReadyStatusChangedHandler (XComponent* device, KorvelDeviceReadyStatus status)
{
    XNVDeviceGUIComponent::XdeviceReadyStatusChangedHandler (device, status);
    xupdateUIButtonState();
}

void XNVBellaforteDSPDeviceGUIComponent::resized()
{
    XNVDeviceGUIComponent::resized();
    if (xgetDeviceAs<XBellaforteDSPPhysicalDevice>() != nullptr)
        xplaceOpenButton (openConfigurationButton);
}

void XNVBellaforteDSPDeviceGUIComponent::buttonClicked (Button* button)
{
    if (button != &openConfigurationButton)
    {
        XNVDeviceGUIComponent::buttonClicked (button);
        return;
    }
    if (auto* device = xgetDeviceAs<XBellaforteDSPPhysicalDevice>())
        xrequestOpenControl (device, false);
}
