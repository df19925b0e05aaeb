#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupNetworkScreen.h"

#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XNetworkInterfaceSelectionDialog.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XTooltips.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    // Rows and columns of the grid every setup page uses.
    constexpr int C_frameX = 50;

    // Rows below a block's top.
    constexpr int C_row1 = 20, C_row2 = 45, C_row3 = 70, C_row4 = 95, C_row5 = 120, C_row6 = 145;
    constexpr int C_networkButtonsRow = 145;
    constexpr int C_timeButtonsRow = 170;
    // The chart's label row and the line its bars stand on, below the block's top.
    constexpr int C_chartLabelRow = 210;
    constexpr int C_chartBaseLine = 209;
    constexpr int C_chartShareRow = 194;

    constexpr int C_changeButtonWidth = 150, C_applyButtonWidth = 80;
    constexpr int C_testButtonWidth = 100;

    constexpr XLiteralID C_invalidAddressMessage = 53;
    constexpr XLiteralID C_ipSetupDoneMessage = 54;
    constexpr XLiteralID C_sendFailedMessage = 55;
    constexpr XLiteralID C_noTestMessage = 59;
    constexpr XLiteralID C_noInterfaceChosenMessage = 365;
    constexpr XLiteralID C_chooseInterfaceMessage = 366;
    constexpr XLiteralID C_timeZoneDoneMessage = 486;
    constexpr XTooltipsID C_clockNotSynchronisedTooltip = 31;
    constexpr XTooltipsID C_noNetworkSetupTooltip = 177;
    constexpr XLabelTextID C_interfaceDialogTitle = 206;

    String statisticCaption (bool running)
    {
        return XLabelText::XgetLabel (running ? 771 : 770) + XLabelText::XgetLabel (772);
    }
}

//==============================================================================
XDeviceSetupNetworkScreen::XDeviceSetupNetworkScreen()
{
    const Font large (XLookAndFeel::C_fontSizeLarge);

    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor, &networkDNSEditor, &timeDNSEditor, &customZoneEditor })
    {
        editor->setFont (large);
        editor->setColour (TextEditor::textColourId, Colours::black);
        editor->addListener (this);
        addChildComponent (editor);
    }

    for (int index = 0; index < XTimeZone::C_timeZoneCount; ++index)
        timeZoneBox.addItem (XTimeZone::XgetTimeZoneName (index), index + 1);
    timeZoneBox.addListener (this);
    addChildComponent (timeZoneBox);

    daylightSavingToggle.setEnabled (false);

    const std::pair<TextButton*, XLabelTextID> captions[] = {
        { &changeNetworkButton, 228 }, { &networkApplyButton, 225 }, { &networkCancelButton, 80 },
        { &changeTimeButton, 691 }, { &timeApplyButton, 225 }, { &timeCancelButton, 80 },
        { &tcpTestButton, 226 }, { &udpTestButton, 227 }
    };
    for (auto& [button, label] : captions)
        button->setButtonText (XLabelText::XgetLabel (label));
    statisticButton.setButtonText (statisticCaption (false));

    for (Button* button : std::initializer_list<Button*> { &dhcpToggle, &ntpToggle, &daylightSavingToggle, &changeNetworkButton,
                                                           &networkApplyButton, &networkCancelButton, &changeTimeButton,
                                                           &timeApplyButton, &timeCancelButton, &tcpTestButton,
                                                           &udpTestButton, &statisticButton })
    {
        button->addListener (this);
        addChildComponent (button);
    }
}

XDeviceSetupNetworkScreen::~XDeviceSetupNetworkScreen()
{
    // The base destructor only lets go of the device: the loop test, the proxy's messages and
    // the timer end here first, so none outlives the screen.
    xstopDeviceWork();
    if (listeningForResult)
        XModalDialog::XremoveDialogResultListener (this);
}

//==============================================================================
XCabrelonPhysicalDevice* XDeviceSetupNetworkScreen::xgetCabrelonDevice() const
{
    return dynamic_cast<XCabrelonPhysicalDevice*> (device);
}

void XDeviceSetupNetworkScreen::XactivateScreen (XPhysicalDevice* newDevice)
{
    // A loop test of a device bound before ends before that device is let go.
    xstopStatistic();
    XDeviceSetupScreen::XactivateScreen (newDevice);

    auto* cabrelon = xgetCabrelonDevice();
    taldorDevice = dynamic_cast<XTaldorPhysicalDevice*> (device) != nullptr;

    if (processorProxy != nullptr)
        processorProxy->removeActionListener (this);
    processorProxy = device != nullptr ? dynamic_cast<XTaldorDSPDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
    if (processorProxy != nullptr)
        processorProxy->addActionListener (this);

    editingNetwork = editingTime = false;
    networkShown = cabrelon != nullptr;
    testShown = cabrelon != nullptr && cabrelon->XisSupportNetworkTest();
    timeShown = cabrelon != nullptr && cabrelon->XisSupportOnlineCheckClock();
    networkSettingAllowed = cabrelon != nullptr && cabrelon->XisSupportSetNetwork();
    const bool online = device != nullptr && device->XisDeviceOnline();

    // A device bound before may have left working values of its own.
    working = {};
    int y = C_firstTop;

    networkTop = y;
    if (networkShown)
    {
        y += C_networkBlockHeight;
        for (Component* field : std::initializer_list<Component*> { &ipEditor, &maskEditor, &gatewayEditor, &dhcpToggle })
            field->setVisible (true);
        networkDNSEditor.setVisible (taldorDevice);
        xupdateNetworkDataFromProxy();
        xsetNetworkEditorEnableState (false);
        changeNetworkButton.setVisible (true);
        changeNetworkButton.setEnabled (online && networkSettingAllowed);
        changeNetworkButton.setTooltip (networkSettingAllowed ? String() : XTooltips::XgetString (C_noNetworkSetupTooltip));
    }
    else
    {
        for (Component* field : std::initializer_list<Component*> { &ipEditor, &maskEditor, &gatewayEditor, &dhcpToggle,
                                                                    &networkDNSEditor, &changeNetworkButton })
            field->setVisible (false);
    }
    networkApplyButton.setVisible (false);
    networkCancelButton.setVisible (false);

    timeTop = y;
    if (timeShown)
    {
        y += C_timeBlockHeight;
        timeDNSEditor.setVisible (! taldorDevice);
        for (Component* field : std::initializer_list<Component*> { &ntpToggle, &timeZoneBox, &customZoneEditor, &daylightSavingToggle })
            field->setVisible (true);
        xupdateTimeDataFromProxy();
        xsetTimeEditorEnableState (false);
        changeTimeButton.setVisible (true);
        changeTimeButton.setEnabled (online);
    }
    else
    {
        for (Component* field : std::initializer_list<Component*> { &timeDNSEditor, &ntpToggle, &timeZoneBox, &customZoneEditor,
                                                                    &daylightSavingToggle, &changeTimeButton })
            field->setVisible (false);
    }
    timeApplyButton.setVisible (false);
    timeCancelButton.setVisible (false);

    testTop = y;
    statisticRunning = false;
    xshowStatisticCaption();
    for (auto* button : { &tcpTestButton, &udpTestButton, &statisticButton })
    {
        button->setVisible (testShown);
        button->setEnabled (online);
    }
    if (testShown)
        y += C_testBlockHeight;

    startTimer (C_clockPeriodMs);
    setBounds (0, 0, getWidth(), y);
    resized();
    repaint();
}

void XDeviceSetupNetworkScreen::XdeActivateScreen()
{
    xstopDeviceWork();
}

void XDeviceSetupNetworkScreen::xstopDeviceWork()
{
    // A running loop test is stopped while the device is still bound: the proxy would otherwise
    // keep sending test datagrams for a screen that is gone.
    xstopStatistic();
    XDeviceSetupScreen::XdeActivateScreen();

    if (processorProxy != nullptr)
        processorProxy->removeActionListener (this);
    processorProxy = nullptr;
    stopTimer();
}

//==============================================================================
XDeviceSetupNetworkScreen::XAddress XDeviceSetupNetworkScreen::xdeviceAddress (XAddressField field) const
{
    std::optional<XDeviceIPv4Address> value;

    if (device != nullptr)
    {
        switch (field)
        {
            case XAddressField::ip:          value = device->XgetDeviceIp(); break;
            case XAddressField::subnetMask:  value = device->XgetDeviceSubnetMask(); break;
            case XAddressField::gateway:     value = device->XgetDeviceGateway(); break;
            case XAddressField::dns:
                if (auto* cabrelon = xgetCabrelonDevice())
                    value = cabrelon->XgetDeviceDNSIP();
                break;
        }
    }

    return value.has_value() ? XAddress (*value) : XAddress {};
}

XDeviceSetupNetworkScreen::XAddress& XDeviceSetupNetworkScreen::xworkingAddress (XAddressField field)
{
    switch (field)
    {
        case XAddressField::ip:          return working.ip;
        case XAddressField::subnetMask:  return working.subnetMask;
        case XAddressField::gateway:     return working.gateway;
        case XAddressField::dns:         break;
    }
    return working.dns;
}

void XDeviceSetupNetworkScreen::XshowAddress (TextEditor& editor, const XAddress& address)
{
    editor.setText (XUtility::XconvertIpAddressToString (address.data()), dontSendNotification);
}

bool XDeviceSetupNetworkScreen::XreadAddress (TextEditor& editor, XAddress& target, const XAddress& fallback)
{
    XAddress parsed {};

    if (XUtility::XconvertStringToIPAddress (editor.getText(), parsed.data()))
    {
        target = parsed;
        return true;
    }

    XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_invalidAddressMessage));
    target = fallback;
    XshowAddress (editor, target);
    return false;
}

bool XDeviceSetupNetworkScreen::xreadAddressEditor (TextEditor& editor, XAddressField field)
{
    return XreadAddress (editor, xworkingAddress (field), xdeviceAddress (field));
}

void XDeviceSetupNetworkScreen::XsetFieldColour (Component& field, bool enabled)
{
    const auto colour = enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour;
    field.setColour (TextEditor::backgroundColourId, colour);
    field.setColour (ComboBox::backgroundColourId, colour);
    field.repaint();
}

//==============================================================================
void XDeviceSetupNetworkScreen::xupdateNetworkDataFromProxy()
{
    if (editingNetwork || xgetCabrelonDevice() == nullptr)
        return;

    working.ip = xdeviceAddress (XAddressField::ip);
    working.subnetMask = xdeviceAddress (XAddressField::subnetMask);
    working.gateway = xdeviceAddress (XAddressField::gateway);
    working.dhcp = device->XgetDeviceDHCPEnableFlag();

    XshowAddress (ipEditor, working.ip);
    XshowAddress (maskEditor, working.subnetMask);
    XshowAddress (gatewayEditor, working.gateway);
    dhcpToggle.setToggleState (working.dhcp, dontSendNotification);

    if (taldorDevice && xgetCabrelonDevice()->XgetDeviceDNSIP().has_value())
    {
        working.dns = xdeviceAddress (XAddressField::dns);
        XshowAddress (networkDNSEditor, working.dns);
    }
}

void XDeviceSetupNetworkScreen::xsetNetworkEditorEnableState (bool editing)
{
    const bool addressesOpen = editing && ! working.dhcp;
    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor })
    {
        editor->setEnabled (addressesOpen);
        XsetFieldColour (*editor, addressesOpen);
    }

    dhcpToggle.setEnabled (editing);
    networkDNSEditor.setEnabled (editing);
    XsetFieldColour (networkDNSEditor, editing);
}

void XDeviceSetupNetworkScreen::xupdateTimeDataFromProxy()
{
    auto* cabrelon = xgetCabrelonDevice();
    if (editingTime || cabrelon == nullptr)
        return;

    if (! taldorDevice)
        working.dns = xdeviceAddress (XAddressField::dns);

    working.ntp = cabrelon->XgetDeviceNTPEnabled();

    // A zone text the table does not hold selects the custom row and stays the working value,
    // so that a later Apply with the custom row sends the device's own zone again, not an
    // empty one.
    const auto deviceZone = cabrelon->XgetDeviceTimeZone();
    xtakeTimeZoneRow (XTimeZone::XgetTimeZoneIndexByValue (deviceZone), deviceZone);

    if (! taldorDevice)
        XshowAddress (timeDNSEditor, working.dns);

    ntpToggle.setToggleState (working.ntp, dontSendNotification);
    // The custom editor is filled before the box's notice arrives: the notice takes a custom
    // zone's value from it.
    customZoneEditor.setText (working.timeZoneValue, dontSendNotification);
    timeZoneBox.setSelectedId (working.timeZoneIndex + 1, sendNotificationAsync);
    daylightSavingToggle.setToggleState (working.daylightSaving, dontSendNotification);
}

void XDeviceSetupNetworkScreen::xsetTimeEditorEnableState (bool editing)
{
    timeDNSEditor.setEnabled (editing);
    XsetFieldColour (timeDNSEditor, editing);
    ntpToggle.setEnabled (editing);
    timeZoneBox.setEnabled (editing);
    XsetFieldColour (timeZoneBox, editing);

    const bool customOpen = editing && working.timeZoneIndex == 0;
    customZoneEditor.setEnabled (customOpen);
    XsetFieldColour (customZoneEditor, customOpen);

    daylightSavingToggle.setEnabled (false);
}

void XDeviceSetupNetworkScreen::xtakeTimeZoneRow (int row, const String& customValue)
{
    working.timeZoneIndex = jlimit (0, XTimeZone::C_timeZoneCount - 1, row);
    const bool custom = working.timeZoneIndex == 0;
    working.timeZoneValue = custom ? customValue : XTimeZone::XgetTimeZoneValue (working.timeZoneIndex);
    working.daylightSaving = ! custom && XTimeZone::XisTimeZoneHasDLT (working.timeZoneIndex);
}

bool XDeviceSetupNetworkScreen::xobtainNetworkSettingFromUI()
{
    if (xgetCabrelonDevice() != nullptr)
    {
        if (! xreadAddressEditor (ipEditor, XAddressField::ip)
            || ! xreadAddressEditor (maskEditor, XAddressField::subnetMask)
            || ! xreadAddressEditor (gatewayEditor, XAddressField::gateway))
            return false;
    }

    working.dhcp = dhcpToggle.getToggleState();

    if (taldorDevice && ! xreadAddressEditor (networkDNSEditor, XAddressField::dns))
        return false;

    return true;
}

bool XDeviceSetupNetworkScreen::xobtainTimeSettingFromUI()
{
    if (xgetCabrelonDevice() != nullptr && ! taldorDevice && ! xreadAddressEditor (timeDNSEditor, XAddressField::dns))
        return false;

    working.ntp = ntpToggle.getToggleState();
    xtakeTimeZoneRow (timeZoneBox.getSelectedId() - 1, customZoneEditor.getText());
    return true;
}

//==============================================================================
void XDeviceSetupNetworkScreen::changeListenerCallback (ChangeBroadcaster*)
{
    xupdateNetworkDataFromProxy();
    xupdateTimeDataFromProxy();
}

void XDeviceSetupNetworkScreen::actionListenerCallback (const String& message)
{
    // Only the clock letter: the processor has answered a clock read.
    if (message == XBaseProxy::C_actionText[XProxyActionClock])
        repaint();
}

void XDeviceSetupNetworkScreen::timerCallback()
{
    if (processorProxy != nullptr)
        processorProxy->XprocessRemoteCommand (XProxyProcessingModeAsynchronous,
                                               (XProxyCommandType) XTaldorDeviceCommandReadClock, {});
}

void XDeviceSetupNetworkScreen::textEditorReturnKeyPressed (TextEditor& editor)
{
    if (xgetCabrelonDevice() == nullptr)
        return;

    if (&editor == &ipEditor)                   xreadAddressEditor (editor, XAddressField::ip);
    else if (&editor == &maskEditor)            xreadAddressEditor (editor, XAddressField::subnetMask);
    else if (&editor == &gatewayEditor)         xreadAddressEditor (editor, XAddressField::gateway);
    else if (&editor == &networkDNSEditor
             || &editor == &timeDNSEditor)      xreadAddressEditor (editor, XAddressField::dns);
}

void XDeviceSetupNetworkScreen::comboBoxChanged (ComboBox* box)
{
    if (box != &timeZoneBox)
        return;

    xtakeTimeZoneRow (timeZoneBox.getSelectedId() - 1, customZoneEditor.getText());
    if (working.timeZoneIndex != 0)
        customZoneEditor.setText (working.timeZoneValue, dontSendNotification);

    daylightSavingToggle.setToggleState (working.daylightSaving, dontSendNotification);
    xsetTimeEditorEnableState (editingTime);
}

//==============================================================================
void XDeviceSetupNetworkScreen::buttonClicked (Button* button)
{
    if (button == &dhcpToggle)
    {
        working.dhcp = dhcpToggle.getToggleState();
        xsetNetworkEditorEnableState (true);
    }
    else if (button == &changeNetworkButton)
    {
        xbeginNetworkEditing();
    }
    else if (button == &networkApplyButton)
    {
        xapplyNetworkSetting();
        // A refused setting keeps the block in editing, without a repaint.
        if (editingNetwork)
            return;
    }
    else if (button == &networkCancelButton)
    {
        xleaveNetworkEditing (true);
    }
    else if (button == &changeTimeButton)
    {
        xbeginTimeEditing();
    }
    else if (button == &timeApplyButton)
    {
        xapplyTimeSetting();
    }
    else if (button == &timeCancelButton)
    {
        xleaveTimeEditing (true);
    }
    else if (button == &tcpTestButton)
    {
        if (auto* cabrelon = xgetCabrelonDevice())
            cabrelon->XperformTCPTest();
    }
    else if (button == &udpTestButton)
    {
        if (auto* cabrelon = xgetCabrelonDevice())
            cabrelon->XperformUDPTest();
    }
    else if (button == &statisticButton)
    {
        if (! xtoggleStatistic())
            return;
    }
    else
    {
        return;
    }

    repaint();
}

void XDeviceSetupNetworkScreen::xshowEditingButtons (bool editing, bool shown, Button& change, Button& apply, Button& cancel)
{
    // While a block is edited its change button gives way to Apply and Cancel, and no test runs.
    change.setVisible (shown && ! editing);
    apply.setVisible (editing);
    cancel.setVisible (editing);
    for (auto* button : { &tcpTestButton, &udpTestButton, &statisticButton })
        button->setEnabled (! editing);
}

void XDeviceSetupNetworkScreen::xbeginNetworkEditing()
{
    editingNetwork = true;
    xsetNetworkEditorEnableState (true);
    ipEditor.grabKeyboardFocus();
    xshowEditingButtons (true, networkShown, changeNetworkButton, networkApplyButton, networkCancelButton);
}

void XDeviceSetupNetworkScreen::xapplyNetworkSetting()
{
    bool refresh = false;

    if (auto* cabrelon = xgetCabrelonDevice(); cabrelon != nullptr && xobtainNetworkSettingFromUI())
    {
        String problem;
        if (! XUtility::XvalidateEthernetSetup (working.ip.data(), working.gateway.data(), working.subnetMask.data(),
                                                working.dhcp, problem))
        {
            XMessageBox::XshowWarningMessage (problem);
            return;
        }

        // Units outside the Taldor family edit their DNS server in the time block: the unit's
        // own one goes with the address set.
        const bool sent = cabrelon->XsetDeviceEthernet (working.ip.data(), working.subnetMask.data(), working.gateway.data(),
                                                        working.dhcp, taldorDevice ? working.dns.data() : nullptr);
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (sent ? C_ipSetupDoneMessage : C_sendFailedMessage));
        refresh = ! sent;
    }

    xleaveNetworkEditing (refresh);
}

void XDeviceSetupNetworkScreen::xleaveNetworkEditing (bool refresh)
{
    editingNetwork = false;
    if (refresh)
        xupdateNetworkDataFromProxy();
    xsetNetworkEditorEnableState (false);
    xshowEditingButtons (false, networkShown, changeNetworkButton, networkApplyButton, networkCancelButton);
}

void XDeviceSetupNetworkScreen::xbeginTimeEditing()
{
    editingTime = true;
    xsetTimeEditorEnableState (true);
    if (! taldorDevice)
        timeDNSEditor.grabKeyboardFocus();
    xshowEditingButtons (true, timeShown, changeTimeButton, timeApplyButton, timeCancelButton);
}

void XDeviceSetupNetworkScreen::xapplyTimeSetting()
{
    bool refresh = false;

    if (auto* cabrelon = xgetCabrelonDevice(); cabrelon != nullptr && xobtainTimeSettingFromUI())
    {
        bool sent = taldorDevice || cabrelon->XsetDeviceDNS (working.dns.data());

        if (sent)
        {
            sent = cabrelon->XsetTimeZone (working.ntp, working.timeZoneValue);
            XMessageBox::XshowInfoMessage (XLiteral::XgetString (sent ? C_timeZoneDoneMessage : C_sendFailedMessage));
        }
        else
        {
            XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_sendFailedMessage));
        }
        refresh = ! sent;
    }

    xleaveTimeEditing (refresh);
}

void XDeviceSetupNetworkScreen::xleaveTimeEditing (bool refresh)
{
    editingTime = false;
    if (refresh)
        xupdateTimeDataFromProxy();
    xsetTimeEditorEnableState (false);
    xshowEditingButtons (false, timeShown, changeTimeButton, timeApplyButton, timeCancelButton);
}

//==============================================================================
bool XDeviceSetupNetworkScreen::xtoggleStatistic()
{
    if (statisticRunning)
    {
        xstopStatistic();
    }
    else
    {
        interfaceList = XSystemSetting::XgetInstance()->hostIPList.XgetCopy();

        if (interfaceList.isEmpty())
            return false;

        if (interfaceList.size() == 1)
        {
            xstartStatistic (interfaceList[0]);
        }
        else
        {
            auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
            dialog->XsetSelectionStringArray (XLiteral::XgetString (C_chooseInterfaceMessage), interfaceList);
            XModalDialog::XaddDialogResultListener (this);
            listeningForResult = true;
            XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (C_interfaceDialogTitle), true, false,
                                               C_interfaceDialogID);
        }
    }

    xshowStatisticCaption();
    return true;
}

void XDeviceSetupNetworkScreen::xstartStatistic (const String& interfaceAddress)
{
    if (auto* cabrelon = xgetCabrelonDevice())
    {
        statisticRunning = true;
        String chosen (interfaceAddress);
        cabrelon->XperformUDPLoopTestStart (chosen);
    }
}

void XDeviceSetupNetworkScreen::xstopStatistic()
{
    if (! statisticRunning)
        return;

    statisticRunning = false;
    xshowStatisticCaption();

    if (auto* cabrelon = xgetCabrelonDevice())
    {
        cabrelon->XperformUDPLoopTestStop();
    }
    else if (device != nullptr)
    {
        // The entry is being destroyed (only its base is left): its proxy outlives it, and the
        // test runs there.
        if (auto* proxy = dynamic_cast<XCabrelonDeviceProxy*> (device->XgetDeviceProxy()))
            proxy->XprocessRemoteCommand (XProxyProcessingModeAsynchronous,
                                          (XProxyCommandType) XCabrelonDeviceCommandUDPLoopStop, {});
    }
}

void XDeviceSetupNetworkScreen::xshowStatisticCaption()
{
    statisticButton.setButtonText (statisticCaption (statisticRunning));
}

void XDeviceSetupNetworkScreen::XmodalDialogResultCallback (int dialogID, int result)
{
    // Other dialogs' ends are not this screen's: it keeps listening for its own choice.
    if (dialogID != C_interfaceDialogID || ! listeningForResult)
        return;

    XModalDialog::XremoveDialogResultListener (this);
    listeningForResult = false;

    if (result <= 0 || result > interfaceList.size())
    {
        XMessageBox::XshowOkCancelMessage (XLiteral::XgetString (C_noInterfaceChosenMessage));
        return;
    }

    xstartStatistic (interfaceList[result - 1]);
    xshowStatisticCaption();
    repaint();
}

//==============================================================================
void XDeviceSetupNetworkScreen::resized()
{
    const int width = getWidth();
    const int fieldWidth = width - C_fieldMargin;
    const int changeX = (width - C_changeButtonWidth) / 2;
    const int applyX = width / 2 - 130;
    const int cancelX = width / 2 + 50;

    auto field = [fieldWidth] (Component& c, int y)    { c.setBounds (C_fieldX, y, fieldWidth, C_rowHeight); };

    const int n = networkTop;
    field (ipEditor, n + C_row1);
    field (maskEditor, n + C_row2);
    field (gatewayEditor, n + C_row3);
    field (dhcpToggle, n + C_row4);
    field (networkDNSEditor, n + C_row5);
    changeNetworkButton.setBounds (changeX, n + C_networkButtonsRow, C_changeButtonWidth, C_buttonHeight);
    networkApplyButton.setBounds (applyX, n + C_networkButtonsRow, C_applyButtonWidth, C_buttonHeight);
    networkCancelButton.setBounds (cancelX, n + C_networkButtonsRow, C_applyButtonWidth, C_buttonHeight);

    const int t = timeTop;
    field (timeDNSEditor, t + C_row2);
    field (ntpToggle, t + C_row3);
    field (timeZoneBox, t + C_row4);
    field (customZoneEditor, t + C_row5);
    field (daylightSavingToggle, t + C_row6);
    changeTimeButton.setBounds (changeX, t + C_timeButtonsRow, C_changeButtonWidth, C_buttonHeight);
    timeApplyButton.setBounds (applyX, t + C_timeButtonsRow, C_applyButtonWidth, C_buttonHeight);
    timeCancelButton.setBounds (cancelX, t + C_timeButtonsRow, C_applyButtonWidth, C_buttonHeight);

    const int s = testTop;
    tcpTestButton.setBounds (C_captionX, s + C_row1, C_testButtonWidth, C_rowHeight);
    udpTestButton.setBounds (C_captionX, s + C_row2, C_testButtonWidth, C_rowHeight);
    statisticButton.setBounds (C_captionX, s + C_row3, C_testButtonWidth, C_rowHeight);
}

//==============================================================================
int XDeviceSetupNetworkScreen::XgetChartBarHeight (int64 count, int64 total) noexcept
{
    if (total <= 0 || count <= 0)
        return 0;

    // Counts come from the device: a count beyond the total is held to the chart's top.
    const int64 height = count >= total ? (int64) C_chartBarMaximum : count * C_chartBarMaximum / total;
    return (int) jlimit ((int64) 0, (int64) C_chartBarMaximum, height);
}

bool XDeviceSetupNetworkScreen::XisChartShareShown (int64 count, int64 total) noexcept
{
    return total > 0 && count > 0;
}

String XDeviceSetupNetworkScreen::XgetChartShareText (int64 count, int64 total)
{
    if (! XisChartShareShown (count, total))
        return {};

    // In 64 bits a count times 100 cannot overflow for any count a device can report.
    const double share = (double) count * 100.0 / (double) total;
    return String::formatted ("%.1f", share) + "%";
}

void XDeviceSetupNetworkScreen::paint (Graphics& g)
{
    const int width = getWidth();
    const int frameWidth = width - 2 * C_frameX;
    const int valueWidth = width - C_fieldMargin;

    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    struct Block { bool shown; int top; int height; XLabelTextID title; };
    const Block blocks[] = { { networkShown, networkTop, C_networkBlockHeight, 229 },
                             { timeShown, timeTop, C_timeBlockHeight, 685 },
                             { testShown, testTop, C_testBlockHeight, 230 } };

    for (const auto& block : blocks)
    {
        if (! block.shown)
            continue;
        XConsoleDialogLayout::XpaintGroupFrame (g, { C_frameX, block.top, frameWidth, block.height - C_blockFrameGap });
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (XLabelText::XgetLabel (block.title), C_titleX, block.top + 2, 400, 15, Justification::centredLeft, true);
    }

    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    // A caption longer than its column is narrowed to fit, as the screens' caption labels are,
    // and cut only beyond that.
    auto caption = [&g] (XLabelTextID label, int y)
    {
        g.drawFittedText (XLabelText::XgetLabel (label), C_captionX, y, C_captionWidth, C_rowHeight, Justification::centredLeft, 1);
    };

    if (networkShown)
    {
        caption (22, networkTop + C_row1);
        caption (231, networkTop + C_row2);
        caption (232, networkTop + C_row3);
        caption (233, networkTop + C_row4);
        if (taldorDevice)
            caption (686, networkTop + C_row5);
    }

    if (timeShown)
    {
        if (processorProxy != nullptr)
            caption (350, timeTop + C_row1);
        if (! taldorDevice)
            caption (686, timeTop + C_row2);
        caption (687, timeTop + C_row3);
        caption (688, timeTop + C_row4);
        caption (689, timeTop + C_row5);
        caption (690, timeTop + C_row6);
    }

    if (device == nullptr)
        return;

    if (timeShown && processorProxy != nullptr)
        xpaintClock (g, valueWidth);

    if (testShown)
        xpaintTestBlock (g, width);
}

void XDeviceSetupNetworkScreen::xpaintClock (Graphics& g, int valueWidth)
{
    const auto clock = processorProxy->XgetDeviceClock();
    // Nothing read yet: no value rather than a warning about a clock not yet seen.
    if (clock.isEmpty())
        return;

    bool ahead = false;
    String text = clock;
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    if (XUtility::XvalidateTimeWithSystemClock (clock, ahead))
    {
        g.setColour (XGUIConstant::C_dialogScreenTextColour);
    }
    else
    {
        g.setColour (Colours::red);
        text << " (" << XTooltips::XgetString (C_clockNotSynchronisedTooltip) << ")";
    }
    g.drawText (text, C_fieldX, timeTop + C_row1, valueWidth, C_rowHeight, Justification::centredLeft, true);
}

void XDeviceSetupNetworkScreen::xpaintTestBlock (Graphics& g, int width)
{
    const int valueWidth = width - C_fieldMargin;
    auto* cabrelon = xgetCabrelonDevice();

    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    const auto tcp = cabrelon != nullptr ? (XLiteralID) cabrelon->XgetDeviceTCPTestStatusMessage() : C_noTestMessage;
    const auto udp = cabrelon != nullptr ? (XLiteralID) cabrelon->XgetDeviceUDPTestStatusMessage() : C_noTestMessage;
    g.drawText (XLiteral::XgetString (tcp), C_fieldX, testTop + C_row1, valueWidth, C_rowHeight, Justification::centredLeft, true);
    g.drawText (XLiteral::XgetString (udp), C_fieldX, testTop + C_row2, valueWidth, C_rowHeight, Justification::centredLeft, true);

    int counts[C_chartColumns] = {};
    int64 total = 0;

    if (statisticRunning && cabrelon != nullptr)
    {
        int sent = 0, failed = 0;
        if (const auto buckets = cabrelon->XgetUDPLoopTestStatistic (sent, failed))
        {
            static_assert (std::tuple_size<std::decay_t<decltype (*buckets)>>::value == C_chartColumns, "one column per bucket");
            std::copy (buckets->begin(), buckets->end(), counts);
            total = sent;
            const auto line = XLabelText::XgetLabel (767) + String (sent) + "      " + XLabelText::XgetLabel (768) + " : " + String (failed);
            g.drawText (line, C_fieldX, testTop + C_row3, valueWidth, C_rowHeight, Justification::centredLeft, true);
        }
    }

    xpaintChart (g, width, counts, total);
}

void XDeviceSetupNetworkScreen::xpaintChart (Graphics& g, int width, const int* counts, int64 total)
{
    const int valueWidth = width - C_fieldMargin;
    const int top = testTop;

    g.setColour (Colours::white);
    g.fillRect (C_fieldX, top + C_chartTop, valueWidth, C_chartHeight);
    g.setColour (Colours::black);
    g.drawRect (C_fieldX, top + C_chartTop, valueWidth, C_chartHeight, 1);

    g.setFont (Font (XLookAndFeel::C_fontSizeSmall));
    g.drawText (XLabelText::XgetLabel (769), C_captionX, top + C_chartLabelRow, C_captionWidth, C_rowHeight,
                Justification::centredRight, true);

    const int column = valueWidth / C_chartColumns;
    if (column <= 0)
        return;

    for (int i = 0; i < C_chartColumns; ++i)
    {
        const int x = C_fieldX + i * column;
        const bool failedColumn = i == C_chartColumns - 1;
        g.setColour (failedColumn ? Colours::red : Colours::black);
        const auto label = failedColumn ? XLabelText::XgetLabel (768) : String (XCabrelonDeviceProxy::C_udpResponseTime[i]);
        g.drawText (label, x, top + C_chartLabelRow, column, C_rowHeight, Justification::centred, true);

        if (! XisChartShareShown (counts[i], total))
            continue;

        const int height = XgetChartBarHeight (counts[i], total);
        const auto colour = i >= C_chartFirstRedColumn ? Colours::red : Colours::lightblue;
        g.setColour (colour);
        if (column > 2 && height > 0)
            g.fillRect (x + 1, top + C_chartBaseLine - height, column - 2, height);
        g.drawText (XgetChartShareText (counts[i], total), x + 1, top + C_chartShareRow - height, column, C_rowHeight,
                    Justification::centred, true);
    }
}
