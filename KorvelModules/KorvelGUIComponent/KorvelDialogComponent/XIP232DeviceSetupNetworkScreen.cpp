#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupNetworkScreen.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XIP232PhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupParts.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

XIP232DeviceSetupNetworkScreen::XIP232DeviceSetupNetworkScreen()
    : changeButton (XLabelText::XgetLabel (228)),
      applyButton (XLabelText::XgetLabel (225)),
      cancelButton (XLabelText::XgetLabel (80))
{
    for (auto* field : { &ipField, &portField, &subnetMaskField, &gatewayField })
    {
        field->setMultiLine (false);
        field->setFont (Font (XLookAndFeel::C_fontSizeLarge));
        field->addListener (this);
    }
    for (auto* button : { &changeButton, &applyButton, &cancelButton })
        button->addListener (this);
}

XIP232DeviceSetupNetworkScreen::~XIP232DeviceSetupNetworkScreen()
{
    for (auto* field : { &ipField, &portField, &subnetMaskField, &gatewayField })
        field->removeListener (this);
    for (auto* button : { &changeButton, &applyButton, &cancelButton })
        button->removeListener (this);
}

String XIP232DeviceSetupNetworkScreen::XgetStoredGateway() const
{
    return XUtility::XconvertIpAddressToString (gateway);
}

void XIP232DeviceSetupNetworkScreen::XactivateScreen (XPhysicalDevice* newDevice)
{
    XDeviceSetupScreen::XactivateScreen (newDevice);
    workingRecord = XIP232DeviceSetupParts::XcopyAdapterRecord (device);

    editing = false;
    shown = XIP232DeviceSetupParts::XasAdapter (device) != nullptr;
    const bool online = device != nullptr && device->XisDeviceOnline();
    int height = 10;

    for (auto* field : { &ipField, &portField, &subnetMaskField, &gatewayField })
        XIP232DeviceSetupParts::XshowChild (*this, *field, shown);
    XIP232DeviceSetupParts::XshowChild (*this, changeButton, shown);
    if (shown)
    {
        groupTop = 10;
        xupdateNetworkDataFromProxy();
        xsetNetworkEditorEnableState (false);
        changeButton.setEnabled (online);
        height = groupTop + 165;
    }

    XIP232DeviceSetupParts::XshowChild (*this, applyButton, false);
    XIP232DeviceSetupParts::XshowChild (*this, cancelButton, false);
    setBounds (0, 0, getWidth(), height);
    resized();
    repaint();
}

void XIP232DeviceSetupNetworkScreen::XdeActivateScreen()
{
    XDeviceSetupScreen::XdeActivateScreen();
    workingRecord = nullptr;
}

void XIP232DeviceSetupNetworkScreen::xupdateNetworkDataFromProxy()
{
    auto* adapter = XIP232DeviceSetupParts::XasAdapter (device);
    if (editing || adapter == nullptr)
        return;

    XIP232DeviceSetupParts::XcopyAddress (adapter->XgetDeviceIp(), ip);
    XIP232DeviceSetupParts::XcopyAddress (adapter->XgetDeviceSubnetMask(), subnetMask);
    XIP232DeviceSetupParts::XcopyAddress (adapter->XgetDeviceGateway(), gateway);
    port = adapter->XgetDevicePort();

    ipField.setText (XUtility::XconvertIpAddressToString (ip), false);
    portField.setText (String (port), false);
    subnetMaskField.setText (XUtility::XconvertIpAddressToString (subnetMask), false);
    gatewayField.setText (XUtility::XconvertIpAddressToString (gateway), false);
}

void XIP232DeviceSetupNetworkScreen::xsetNetworkEditorEnableState (bool enable)
{
    for (auto* field : { &ipField, &portField, &subnetMaskField, &gatewayField })
        XIP232DeviceSetupParts::XsetFieldEnabled (*field, enable);
}

void XIP232DeviceSetupNetworkScreen::changeListenerCallback (ChangeBroadcaster* source)
{
    XDeviceSetupScreen::changeListenerCallback (source);
    xupdateNetworkDataFromProxy();
}

bool XIP232DeviceSetupNetworkScreen::xtakeField (TextEditor& field)
{
    auto* adapter = XIP232DeviceSetupParts::XasAdapter (device);
    if (adapter == nullptr)
        return true;

    if (&field == &portField)
    {
        if (const auto typed = XIP232DeviceSetupParts::XparsePort (field.getText()))
        {
            port = *typed;
            return true;
        }
        field.setText (String (port), false);
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (53));
        return false;
    }

    unsigned char* stored = &field == &ipField ? ip : &field == &subnetMaskField ? subnetMask : gateway;
    unsigned char typed[4];
    if (XUtility::XconvertStringToIPAddress (field.getText(), typed))
    {
        memcpy (stored, typed, 4);
        return true;
    }

    // The adapter's current value, not the last stored one.
    const auto current = &field == &ipField ? adapter->XgetDeviceIp()
                       : &field == &subnetMaskField ? adapter->XgetDeviceSubnetMask() : adapter->XgetDeviceGateway();
    XIP232DeviceSetupParts::XcopyAddress (current, stored);
    field.setText (XUtility::XconvertIpAddressToString (stored), false);
    XMessageBox::XshowWarningMessage (XLiteral::XgetString (53));
    return false;
}

bool XIP232DeviceSetupNetworkScreen::xobtainNetworkSettingFromUI()
{
    for (auto* field : { &ipField, &portField, &subnetMaskField, &gatewayField })
        if (! xtakeField (*field))
            return false;
    return true;
}

void XIP232DeviceSetupNetworkScreen::xshowIdle()
{
    editing = false;
    xsetNetworkEditorEnableState (false);
    XIP232DeviceSetupParts::XshowChild (*this, changeButton, true);
    XIP232DeviceSetupParts::XshowChild (*this, applyButton, false);
    XIP232DeviceSetupParts::XshowChild (*this, cancelButton, false);
}

void XIP232DeviceSetupNetworkScreen::buttonClicked (Button* button)
{
    if (button == &changeButton)
    {
        editing = true;
        xsetNetworkEditorEnableState (true);
        XIP232DeviceSetupParts::XshowChild (*this, changeButton, false);
        XIP232DeviceSetupParts::XshowChild (*this, applyButton, true);
        XIP232DeviceSetupParts::XshowChild (*this, cancelButton, true);
        ipField.grabKeyboardFocus();
    }
    else if (button == &applyButton)
    {
        auto* adapter = XIP232DeviceSetupParts::XasAdapter (device);
        bool refill = false;
        // The idle state first: the boxes below run message loops of their own.
        xshowIdle();
        if (adapter != nullptr && xobtainNetworkSettingFromUI() && workingRecord != nullptr)
        {
            workingRecord->XsetDeviceIP (ip);
            workingRecord->XsetDeviceSubnetMask (subnetMask);
            workingRecord->XsetDeviceGateway (gateway);
            workingRecord->XsetDevicePort (port);
            // The adapter is told; whether it took the settings shows in its next report.
            if (! configuration.Xsend (*adapter, *workingRecord, [this] (bool taken) { if (! taken) xupdateNetworkDataFromProxy(); }))
            {
                refill = true;
                XMessageBox::XshowInfoMessage (XLiteral::XgetString (55));
            }
        }
        if (refill)
            xupdateNetworkDataFromProxy();
    }
    else if (button == &cancelButton)
    {
        editing = false;
        xupdateNetworkDataFromProxy();
        xshowIdle();
    }
    resized();
    repaint();
}

void XIP232DeviceSetupNetworkScreen::textEditorReturnKeyPressed (TextEditor& field)
{
    xtakeField (field);
}

void XIP232DeviceSetupNetworkScreen::resized()
{
    if (! shown)
        return;
    const int width = getWidth();
    int y = groupTop + 20;
    for (auto* field : { &ipField, &portField, &subnetMaskField, &gatewayField })
    {
        field->setBounds (195, y, width - 265, 20);
        y += 25;
    }
    changeButton.setBounds ((width - 150) / 2, groupTop + 120, 150, 25);
    applyButton.setBounds (width / 2 - 130, groupTop + 120, 80, 25);
    cancelButton.setBounds (width / 2 + 50, groupTop + 120, 80, 25);
}

void XIP232DeviceSetupNetworkScreen::paint (Graphics& g)
{
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());
    if (! shown)
        return;

    XConsoleDialogLayout::XpaintGroup (g, getWidth(), groupTop, 155, XLabelText::XgetLabel (604), 400);
    const int captions[] = { 22, 612, 231, 232 };
    for (int row = 0; row < 4; ++row)
        XIP232DeviceSetupParts::XpaintCaption (g, XLabelText::XgetLabel (captions[row]), groupTop + 20 + 25 * row);
}
