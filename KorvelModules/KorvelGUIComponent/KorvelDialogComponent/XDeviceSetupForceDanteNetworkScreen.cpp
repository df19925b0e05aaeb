#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupForceDanteNetworkScreen.h"

#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupNetworkScreen.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

namespace
{
    // Labels and messages of the forced-Dante network page.
    constexpr XLabelTextID C_forceDanteExplanationLabel = 654, C_forceDanteGroupLabel = 187, C_forceDanteInterfaceLabel = 168;
    constexpr XLabelTextID C_forceDanteCaptionLabels[] = { 22, 231, 232, 233 };
    constexpr XLabelTextID C_forceDanteChangeLabel = 228, C_forceDanteApplyLabel = 225, C_forceDanteCancelLabel = 80;
    constexpr XLiteralID C_forceDanteQuestionStart = 108, C_forceDanteQuestionEnd = 36;
    constexpr XLiteralID C_forceDanteDoneMessage = 231, C_forceDanteFailedMessage = 55;

    // Rows below the group top: the column title, the four fields, the buttons.
    constexpr int C_forceDanteTitleRow = 20, C_forceDanteFirstRow = 45, C_forceDanteRowPitch = 25, C_forceDanteButtonRow = 145;
    constexpr int C_forceDanteGroupTitleWidth = 400;
    constexpr int C_forceDanteChangeWidth = 150, C_forceDanteApplyWidth = 80;
    constexpr int C_forceDanteApplyLeft = 130, C_forceDanteCancelRight = 50;
}

const XDeviceSetupForceDanteNetworkScreen::XAddress XDeviceSetupForceDanteNetworkScreen::C_emptyIP {};

XDeviceSetupForceDanteNetworkScreen::XDeviceSetupForceDanteNetworkScreen()
{
    const Font large (XLookAndFeel::C_fontSizeLarge);
    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor })
    {
        editor->setFont (large);
        editor->setColour (TextEditor::textColourId, Colours::black);
        editor->addListener (this);
        addChildComponent (editor);
    }

    changeButton.setButtonText (XLabelText::XgetLabel (C_forceDanteChangeLabel));
    applyButton.setButtonText (XLabelText::XgetLabel (C_forceDanteApplyLabel));
    cancelButton.setButtonText (XLabelText::XgetLabel (C_forceDanteCancelLabel));
    for (Button* button : std::initializer_list<Button*> { &dhcpToggle, &changeButton, &applyButton, &cancelButton })
    {
        button->addListener (this);
        addChildComponent (button);
    }

    // Until a device is shown the page holds only its explanation.
    setSize (getWidth(), C_emptyHeight);
}

XDeviceSetupForceDanteNetworkScreen::~XDeviceSetupForceDanteNetworkScreen()
{
    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor })
        editor->removeListener (this);
}

//==============================================================================
void XDeviceSetupForceDanteNetworkScreen::XactivateScreen (XPhysicalDevice* newDevice)
{
    XDeviceSetupScreen::XactivateScreen (newDevice);
    editing = false;
    shown = device != nullptr;
    const bool online = shown && device->XisDeviceOnline();

    int height = C_emptyHeight;
    if (shown)
    {
        xupdateNetworkDataFromProxy();
        for (Component* field : std::initializer_list<Component*> { &ipEditor, &maskEditor, &gatewayEditor, &dhcpToggle })
            field->setVisible (true);
        xsetNetworkEditorEnableState (false);
        groupTop = C_shownGroupTop;
        changeButton.setVisible (true);
        changeButton.setEnabled (online);
        height = C_shownHeight;
    }
    else
    {
        for (Component* field : std::initializer_list<Component*> { &ipEditor, &maskEditor, &gatewayEditor, &dhcpToggle, &changeButton })
            field->setVisible (false);
    }

    applyButton.setVisible (false);
    cancelButton.setVisible (false);
    setBounds (0, 0, getWidth(), height);
    resized();
    repaint();
}

void XDeviceSetupForceDanteNetworkScreen::XdeActivateScreen()
{
    editing = false;
    XDeviceSetupScreen::XdeActivateScreen();
}

//==============================================================================
XDeviceSetupForceDanteNetworkScreen::XAddress XDeviceSetupForceDanteNetworkScreen::xdeviceAddress (XField field) const
{
    std::optional<XDeviceIPv4Address> value;
    if (device != nullptr)
    {
        switch (field)
        {
            case XField::ip:            value = device->XgetDanteDeviceIp (0); break;
            case XField::subnetMask:    value = device->XgetDanteDeviceSubnetMask (0); break;
            case XField::gateway:       value = device->XgetDanteDeviceGateway (0); break;
        }
    }
    return value.has_value() ? XAddress (*value) : XAddress {};
}

XDeviceSetupForceDanteNetworkScreen::XAddress& XDeviceSetupForceDanteNetworkScreen::xsettingAddress (XField field)
{
    switch (field)
    {
        case XField::subnetMask:    return setting.subnetMask;
        case XField::gateway:       return setting.gateway;
        case XField::ip:            break;
    }
    return setting.ip;
}

bool XDeviceSetupForceDanteNetworkScreen::xreadField (TextEditor& editor, XField field)
{
    return XDeviceSetupNetworkScreen::XreadAddress (editor, xsettingAddress (field), xdeviceAddress (field));
}

void XDeviceSetupForceDanteNetworkScreen::xupdateNetworkDataFromProxy()
{
    if (editing || device == nullptr)
        return;

    setting.ip = xdeviceAddress (XField::ip);
    setting.subnetMask = xdeviceAddress (XField::subnetMask);
    setting.gateway = xdeviceAddress (XField::gateway);
    setting.dhcp = device->XgetDanteDeviceDHCP (0);

    XDeviceSetupNetworkScreen::XshowAddress (ipEditor, setting.ip);
    XDeviceSetupNetworkScreen::XshowAddress (maskEditor, setting.subnetMask);
    XDeviceSetupNetworkScreen::XshowAddress (gatewayEditor, setting.gateway);
    dhcpToggle.setToggleState (setting.dhcp, dontSendNotification);
}

void XDeviceSetupForceDanteNetworkScreen::xsetNetworkEditorEnableState (bool editingNow)
{
    const bool addressesOpen = editingNow && ! setting.dhcp;
    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor })
    {
        editor->setEnabled (addressesOpen);
        XDeviceSetupNetworkScreen::XsetFieldColour (*editor, addressesOpen);
    }
    dhcpToggle.setEnabled (editingNow);
}

bool XDeviceSetupForceDanteNetworkScreen::xobtainNetworkSettingFromUI()
{
    if (! xreadField (ipEditor, XField::ip)
        || ! xreadField (maskEditor, XField::subnetMask)
        || ! xreadField (gatewayEditor, XField::gateway))
        return false;

    setting.dhcp = dhcpToggle.getToggleState();
    return true;
}

//==============================================================================
void XDeviceSetupForceDanteNetworkScreen::changeListenerCallback (ChangeBroadcaster*)
{
    xupdateNetworkDataFromProxy();
}

void XDeviceSetupForceDanteNetworkScreen::XdanteDeviceDetailUpdatedHandler()
{
    xupdateNetworkDataFromProxy();
    repaint();
}

void XDeviceSetupForceDanteNetworkScreen::textEditorReturnKeyPressed (TextEditor& editor)
{
    if (device == nullptr)
        return;

    if (&editor == &ipEditor)               xreadField (editor, XField::ip);
    else if (&editor == &maskEditor)        xreadField (editor, XField::subnetMask);
    else if (&editor == &gatewayEditor)     xreadField (editor, XField::gateway);
}

void XDeviceSetupForceDanteNetworkScreen::buttonClicked (Button* button)
{
    if (button == &dhcpToggle)
    {
        setting.dhcp = dhcpToggle.getToggleState();
        xsetNetworkEditorEnableState (true);
    }
    else if (button == &changeButton)
    {
        xbeginEditing();
    }
    else if (button == &applyButton)
    {
        xapply();
    }
    else if (button == &cancelButton)
    {
        editing = false;
        xupdateNetworkDataFromProxy();
        xleaveEditing();
    }
    else
    {
        return;
    }

    repaint();
}

void XDeviceSetupForceDanteNetworkScreen::xbeginEditing()
{
    editing = true;
    xsetNetworkEditorEnableState (true);
    ipEditor.grabKeyboardFocus();
    changeButton.setVisible (false);
    applyButton.setVisible (true);
    cancelButton.setVisible (true);
}

void XDeviceSetupForceDanteNetworkScreen::xapply()
{
    // The page may have let go of its device while the question was open.
    const String question = XLiteral::XgetString (C_forceDanteQuestionStart)
                            + (device != nullptr ? device->XgetDanteDeviceName() : String())
                            + XLiteral::XgetString (C_forceDanteQuestionEnd);

    // A field that does not parse is put back to the device's value and nothing is sent: the
    // user sees the warning and can start again, rather than have a half-typed address set.
    if (xaskAboutDevice ([&question] { return XMessageBox::XshowOkCancelMessage (question); }) && xobtainNetworkSettingFromUI())
    {
        if (auto* cabrelon = dynamic_cast<XCabrelonPhysicalDevice*> (device))
        {
            // The primary interface as edited, the secondary cleared to 0.0.0.0 with DHCP on.
            const bool sent = cabrelon->XsetDeviceDanteEthernet (setting.ip.data(), setting.subnetMask.data(), setting.gateway.data(),
                                                                 setting.dhcp, C_emptyIP.data(), C_emptyIP.data(), C_emptyIP.data(), true);
            if (sent)
            {
                XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_forceDanteDoneMessage));
                // The device may have gone with the box open.
                if (device != nullptr)
                    device->XcleanupAndDisconnectDevice();
            }
            else
            {
                XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_forceDanteFailedMessage));
            }
        }
    }

    editing = false;
    xleaveEditing();
}

void XDeviceSetupForceDanteNetworkScreen::xleaveEditing()
{
    xsetNetworkEditorEnableState (false);
    changeButton.setVisible (shown);
    applyButton.setVisible (false);
    cancelButton.setVisible (false);
}

//==============================================================================
void XDeviceSetupForceDanteNetworkScreen::paint (Graphics& g)
{
    const int width = getWidth();
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (Colours::red);
    g.drawFittedText (XLabelText::XgetLabel (C_forceDanteExplanationLabel), 50, C_explanationTop, width - 100, C_explanationHeight,
                      Justification::centred, C_explanationLines);

    if (! shown)
        return;

    XConsoleDialogLayout::XpaintGroup (g, width, groupTop, C_groupHeight, XLabelText::XgetLabel (C_forceDanteGroupLabel),
                                       C_forceDanteGroupTitleWidth);

    const int column = (width - C_fieldMargin) / 2;
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.drawText (XLabelText::XgetLabel (C_forceDanteInterfaceLabel) + "1", C_fieldX, groupTop + C_forceDanteTitleRow, column - 5,
                C_rowHeight, Justification::centred, true);

    int y = groupTop + C_forceDanteFirstRow;
    for (auto label : C_forceDanteCaptionLabels)
    {
        g.drawText (XLabelText::XgetLabel (label), C_captionX, y, C_captionWidth, C_rowHeight, Justification::centredLeft, true);
        y += C_forceDanteRowPitch;
    }
}

void XDeviceSetupForceDanteNetworkScreen::resized()
{
    if (! shown)
        return;

    const int width = getWidth();
    const int column = (width - C_fieldMargin) / 2;
    int y = groupTop + C_forceDanteFirstRow;
    for (Component* field : std::initializer_list<Component*> { &ipEditor, &maskEditor, &gatewayEditor, &dhcpToggle })
    {
        field->setBounds (C_fieldX, y, column - 5, C_rowHeight);
        y += C_forceDanteRowPitch;
    }

    const int buttons = groupTop + C_forceDanteButtonRow;
    changeButton.setBounds ((width - C_forceDanteChangeWidth) / 2, buttons, C_forceDanteChangeWidth, C_buttonHeight);
    applyButton.setBounds (width / 2 - C_forceDanteApplyLeft, buttons, C_forceDanteApplyWidth, C_buttonHeight);
    cancelButton.setBounds (width / 2 + C_forceDanteCancelRight, buttons, C_forceDanteApplyWidth, C_buttonHeight);
}
