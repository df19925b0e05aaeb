/*
 * Keeps an edited copy of the unit's network settings, `values` and `dhcp`, between the live
 * detail device and the widgets. While `editing` is false, each detail update flows from the
 * device through that copy into the fields; Change sets the flag, which stops this flow so that
 * typing is not overwritten. Apply runs the other way: it asks the user, parses every field into
 * the copy, validates every interface and only then sends, by one of two routes. Activation has to
 * come first, since it attaches the device, sets the interface count and fixes the section tops
 * that painting and layout both use.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupNetworkScreen.h"

#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    constexpr int C_danteNetworkLabelChange = 228, C_danteNetworkLabelApply = 225, C_danteNetworkLabelCancel = 80;
    constexpr int C_danteNetworkLabelReset = 357, C_danteNetworkLabelInterface = 168;
    constexpr int C_danteNetworkTitleInterfaces = 187, C_danteNetworkTitleStatistics = 358;
    // Row captions of the interfaces box (MAC, address, mask, gateway, DHCP) and of the statistics.
    constexpr int C_danteNetworkRowCaptions[] = { 21, 22, 231, 232, 233 };
    constexpr int C_danteNetworkTxCaption = 355, C_danteNetworkRxCaption = 356;

    // These ids are looked up through `XLiteral`, the ones above through `XLabelText`, so an equal
    // number does not mean an equal text: 231 is the done message here and a row caption there.
    constexpr XLiteralID C_danteNetworkProceed = 36, C_danteNetworkRefused = 55, C_danteNetworkBadAddress = 53;
    constexpr XLiteralID C_danteNetworkQuestion = 108, C_danteNetworkDone = 231;

    // Offsets from the interfaces box's top: the heading, the rows, the buttons.
    constexpr int C_danteNetworkHeadingOffset = 10, C_danteNetworkFirstRowOffset = 40, C_danteNetworkRowPitch = 25;
    // Follows from the rows: five captions at a pitch of 25 from offset 40 end at 40 + 5 * 25 =
    // 165, so another row would have to move the buttons and enlarge the box.
    constexpr int C_danteNetworkButtonsOffset = 165;
    // Offsets from the statistics box's top.
    constexpr int C_danteNetworkTxOffset = 20, C_danteNetworkRxOffset = 45, C_danteNetworkResetOffset = 70;
    constexpr int C_danteNetworkChangeWidth = 150, C_danteNetworkApplyWidth = 80, C_danteNetworkResetWidth = 150;
    constexpr int C_danteNetworkTitleWidth = 400;

    String danteNetworkLabel (int id)            { return XLabelText::XgetLabel (id); }
    String danteNetworkMessage (XLiteralID id)   { return XLiteral::XgetString (id); }
}

// Children are added hidden, because which of them show depends on the device and its interface
// count, known only at activation. The listeners registered here last as long as the page and are
// removed in the destructor.
XDanteDeviceSetupNetworkScreen::XDanteDeviceSetupNetworkScreen()
{
    for (auto& interfaceFields : fields)
        for (auto& field : interfaceFields)
        {
            field.setFont (Font (XLookAndFeel::C_fontSizeLarge));
            field.addListener (this);
            addChildComponent (field);
        }
    for (auto& toggle : dhcpToggles)
    {
        toggle.addListener (this);
        addChildComponent (toggle);
    }

    const std::pair<TextButton*, int> buttons[] = { { &changeButton, C_danteNetworkLabelChange },
                                                    { &applyButton, C_danteNetworkLabelApply },
                                                    { &cancelButton, C_danteNetworkLabelCancel },
                                                    { &resetButton, C_danteNetworkLabelReset } };
    for (const auto& [button, caption] : buttons)
    {
        button->setButtonText (danteNetworkLabel (caption));
        button->addListener (this);
        addChildComponent (*button);
    }
}

XDanteDeviceSetupNetworkScreen::~XDanteDeviceSetupNetworkScreen()
{
    // The page's own registrations go first; the base then leaves the device's other lists.
    if (device != nullptr)
    {
        // Leaves the device without a pointer to this page and without a statistics query started
        // on its behalf, should the page be destroyed while still attached.
        device->XremoveDanteDetailListener (this);
        device->XenableDanteIfstatPeriodicQuery (false);
    }
    for (auto& interfaceFields : fields)
        for (auto& field : interfaceFields)
            field.removeListener (this);
    for (auto& toggle : dhcpToggles)
        toggle.removeListener (this);
    for (auto* button : { &changeButton, &applyButton, &cancelButton, &resetButton })
        button->removeListener (this);
}

// Also used to move from one device to another, so it rebuilds everything that depends on the
// device: the edited copy, visibility, section positions and the page height. A null device gives
// an empty page with both sections hidden.
void XDanteDeviceSetupNetworkScreen::XactivateScreen (XDanteConnectionDetailDevice* newDevice, bool standAlone)
{
    // Has to precede the base call, after which `device` is the new one and the old registration
    // could no longer be reached through it.
    if (device != nullptr)
        device->XremoveDanteDetailListener (this);
    XDanteDeviceSetupScreen::XactivateScreen (newDevice, standAlone);
    // Cleared before the load below, which does nothing while editing; a page left in the middle
    // of an edit would otherwise show the previous values.
    editing = false;

    const bool attached = device != nullptr;
    interfacesShown = statisticsShown = attached;
    // The count indexes arrays of `C_maxInterfaces` elements throughout this class, so whatever
    // the unit reports is held to 0 to 2 here, and later loops rely on that.
    interfaceCount = attached ? jlimit (0, C_maxInterfaces, device->XgetDanteNumOfInterface()) : 0;

    xupdateNetworkDataFromProxy();
    // Runs over both columns and not just `interfaceCount`, so that a second column left from a
    // previous unit is hidden when the new one has a single interface.
    for (int i = 0; i < C_maxInterfaces; ++i)
    {
        const bool shown = interfacesShown && i < interfaceCount;
        for (auto& field : fields[(size_t) i])
            field.setVisible (shown);
        dhcpToggles[(size_t) i].setVisible (shown);
        if (shown)
            xsetNetworkEditorEnableState (i, false);
    }

    // Stacks the shown sections. With a device the interfaces start at 10, the statistics at 10 +
    // 215 = 225, and the page is 225 + 115 = 340 high; without one both tops are 10 and so is the
    // height.
    int y = C_firstSectionTop;
    interfacesTop = y;
    if (interfacesShown)
    {
        xshowEditButtons (false);
        y += C_interfacesAdvance;
    }
    else
    {
        changeButton.setVisible (false);
        applyButton.setVisible (false);
        cancelButton.setVisible (false);
    }

    statisticsTop = y;
    resetButton.setVisible (statisticsShown);
    if (statisticsShown)
        y += C_statisticsAdvance;

    setBounds (0, 0, getWidth(), y);
    // `setBounds` calls `resized` only when the size changes. A new device often gives the same
    // height but may have another interface count, so the layout is run explicitly.
    resized();
    repaint();

    if (attached)
    {
        // Registration follows the load and the layout, so the first update meets a page whose
        // count and positions already belong to this device.
        device->XaddDanteDetailListener (this);
        device->XenableDanteIfstatPeriodicQuery (true);
    }
}

void XDanteDeviceSetupNetworkScreen::XdeActivateScreen()
{
    // A device that is going away is not called any more; only the page's own state is reset then.
    // The base call comes last, so that the page leaves its lists while `device` still names the
    // unit it registered with.
    if (device != nullptr && ! XisDeviceGoing())
    {
        device->XremoveDanteDetailListener (this);
        device->XenableDanteIfstatPeriodicQuery (false);
    }
    editing = false;
    XDanteDeviceSetupScreen::XdeActivateScreen();
}

// Reads the device each time and not the edited copy, which lets the callers restore a rejected
// field or tell whether an edit differs from the unit.
XDanteDeviceSetupNetworkScreen::XAddress XDanteDeviceSetupNetworkScreen::xdeviceValue (int interface, XField field) const
{
    if (device == nullptr)
        return {};
    std::optional<XDeviceIPv4Address> value;
    switch (field)
    {
        case addressField:  value = device->XgetDanteDeviceIp (interface); break;
        case maskField:     value = device->XgetDanteDeviceSubnetMask (interface); break;
        case gatewayField:  value = device->XgetDanteDeviceGateway (interface); break;
        default:            break;
    }
    return value.value_or (XAddress {});
}

void XDanteDeviceSetupNetworkScreen::xupdateNetworkDataFromProxy()
{
    // The guard that protects typing: detail updates keep arriving during an edit, and each would
    // otherwise replace the user's text. Code that wants a reload has to clear `editing` first.
    if (editing || device == nullptr)
        return;

    for (int i = 0; i < interfaceCount; ++i)
    {
        for (int f = 0; f < fieldCount; ++f)
        {
            auto& value = values[(size_t) i][(size_t) f];
            value = xdeviceValue (i, (XField) f);
            // The false argument keeps the text change from being announced to the listeners, as
            // this is a load and not user input.
            fields[(size_t) i][(size_t) f].setText (XUtility::XconvertIpAddressToString (value.data()), false);
        }
        dhcp[(size_t) i] = device->XgetDanteDeviceDHCP (i);
        // Without `dontSendNotification` the toggle would call `buttonClicked`, which enables the
        // interface's fields although no edit is under way.
        dhcpToggles[(size_t) i].setToggleState (dhcp[(size_t) i], dontSendNotification);
    }
}

// The repaint is needed besides the reload because the MAC addresses and the statistics are not
// widgets: `paint` reads them from the device.
void XDanteDeviceSetupNetworkScreen::XdanteDeviceDetailUpdatedHandler()
{
    xupdateNetworkDataFromProxy();
    repaint();
}

void XDanteDeviceSetupNetworkScreen::changeListenerCallback (ChangeBroadcaster*)
{
    xupdateNetworkDataFromProxy();
}

// The DHCP toggle follows `enable` alone, while the address fields also need DHCP to be off. With
// `enable` true and DHCP on, the fields stay locked but the toggle can still be clicked to release
// them. It reads `dhcp`, so callers update that first.
void XDanteDeviceSetupNetworkScreen::xsetNetworkEditorEnableState (int interface, bool enable)
{
    if (interface < 0 || interface >= C_maxInterfaces)
        return;
    dhcpToggles[(size_t) interface].setEnabled (enable);
    const bool fieldsEnabled = enable && ! dhcp[(size_t) interface];
    for (auto& field : fields[(size_t) interface])
    {
        field.setEnabled (fieldsEnabled);
        field.setColour (TextEditor::backgroundColourId,
                         fieldsEnabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    }
}

void XDanteDeviceSetupNetworkScreen::xshowEditButtons (bool editingNow)
{
    changeButton.setVisible (! editingNow);
    applyButton.setVisible (editingNow);
    cancelButton.setVisible (editingNow);
}

// Locks the fields and swaps the buttons but reloads nothing: text that was typed stays until the
// next load. It uses no device, so `xapply` can call it even when the device went away during the
// question.
void XDanteDeviceSetupNetworkScreen::xleaveEditing()
{
    editing = false;
    for (int i = 0; i < interfaceCount; ++i)
        xsetNetworkEditorEnableState (i, false);
    xshowEditButtons (false);
}

bool XDanteDeviceSetupNetworkScreen::xreadField (int interface, XField field)
{
    auto& editor = fields[(size_t) interface][(size_t) field];
    auto& value = values[(size_t) interface][(size_t) field];
    // The parser writes straight into the edited value, so the failure path below assigns that
    // value again as well as the text, and nothing of a failed parse is kept.
    if (XUtility::XconvertStringToIPAddress (editor.getText(), value.data()))
        return true;

    XMessageBox::XshowWarningMessage (danteNetworkMessage (C_danteNetworkBadAddress));
    value = xdeviceValue (interface, field);
    editor.setText (XUtility::XconvertIpAddressToString (value.data()), false);
    return false;
}

// Stops at the first bad field, so the user gets one warning at a time; fields read before it keep
// their new edited values. The fields of an interface on DHCP are parsed too, and must therefore
// hold readable addresses.
bool XDanteDeviceSetupNetworkScreen::xobtainNetworkSettingFromUI()
{
    if (device == nullptr)
        return false;

    for (int i = 0; i < interfaceCount; ++i)
    {
        for (int f = 0; f < fieldCount; ++f)
            if (! xreadField (i, (XField) f))
                return false;
        dhcp[(size_t) i] = dhcpToggles[(size_t) i].getToggleState();
    }
    return true;
}

// Return checks the one field at once. The result can be ignored because `xreadField` has already
// warned and restored the text; a field left without Return is read at Apply.
void XDanteDeviceSetupNetworkScreen::textEditorReturnKeyPressed (TextEditor& editor)
{
    for (int i = 0; i < C_maxInterfaces; ++i)
        for (int f = 0; f < fieldCount; ++f)
            if (&fields[(size_t) i][(size_t) f] == &editor)
            {
                xreadField (i, (XField) f);
                return;
            }
}

void XDanteDeviceSetupNetworkScreen::buttonClicked (Button* button)
{
    if (device == nullptr)
        return;

    for (int i = 0; i < interfaceCount; ++i)
        if (button == &dhcpToggles[(size_t) i])
        {
            // The edited flag has to be stored before the next call, which decides from `dhcp`
            // whether the address fields open. Toggles are enabled only during an edit, hence the
            // fixed `true`.
            dhcp[(size_t) i] = dhcpToggles[(size_t) i].getToggleState();
            xsetNetworkEditorEnableState (i, true);
        }

    if (button == &changeButton)
    {
        // Set before anything else so that no later update can overwrite the fields once they are
        // open.
        editing = true;
        for (int i = 0; i < interfaceCount; ++i)
            xsetNetworkEditorEnableState (i, true);
        if (interfaceCount > 0)
            fields[0][addressField].grabKeyboardFocus();
        xshowEditButtons (true);
    }
    else if (button == &cancelButton)
    {
        // The order matters: the reload is skipped while `editing` is true, so the flag is cleared
        // first, and only then do the unit's values replace the typed ones.
        editing = false;
        xupdateNetworkDataFromProxy();
        xleaveEditing();
    }
    else if (button == &resetButton)
    {
        device->XsendDeviceIfstatClearError();
    }
    else if (button == &applyButton)
    {
        xapply();
    }

    repaint();
}

// Nothing is sent until the user has agreed, every field has parsed and every interface has passed
// validation. A failed parse or validation returns with the page still in editing, so the entries
// can be corrected and applied again.
void XDanteDeviceSetupNetworkScreen::xapply()
{
    const String question = danteNetworkMessage (C_danteNetworkQuestion) + device->XgetDanteDeviceName()
                            + danteNetworkMessage (C_danteNetworkProceed);
    bool confirmed = false;
    // Two answers come out of one question: `confirmed` is the user's choice, the return value
    // tells whether the device is still attached afterwards. Both are checked before `device` is
    // used again, since it can go while the question is open.
    const bool stillAttached = xaskAboutDevice ([&] { return confirmed = XMessageBox::XshowOkCancelMessage (question); });
    if (! confirmed)
    {
        xleaveEditing();
        return;
    }
    if (! stillAttached)
        return;

    device->XenableDanteIfstatPeriodicQuery (false);

    // A field that does not parse stops here: sending values the user did not type would move
    // the unit somewhere nobody asked for. The screen stays in editing.
    if (! xobtainNetworkSettingFromUI())
        return;

    // Checks all interfaces in a pass of its own before sending; were it merged with the sending,
    // a bad second interface would be noticed after the first had already been changed.
    for (int i = 0; i < interfaceCount; ++i)
    {
        const auto& v = values[(size_t) i];
        String reason;
        if (! XUtility::XvalidateEthernetSetup (v[addressField].data(), v[gatewayField].data(), v[maskField].data(),
                                                dhcp[(size_t) i], reason))
        {
            XMessageBox::XshowWarningMessage (reason);
            return;
        }
    }

    XPhysicalDevice* unit = nullptr;
    // `unit` is filled in by the call in the condition, which is evaluated before the cast. A unit
    // that is not such a device, or whose object is not of the expected class, gives null and
    // takes the route of separate interfaces.
    auto* cabrelon = device->XisCabrelonBasedDenteDevice (unit) ? dynamic_cast<XCabrelonPhysicalDevice*> (unit) : nullptr;
    if (cabrelon != nullptr)
        xsendToCabrelon (*cabrelon);
    else
        xsendInterfaces();

    xleaveEditing();
}

void XDanteDeviceSetupNetworkScreen::xsendToCabrelon (XCabrelonPhysicalDevice& cabrelon)
{
    // The command always carries two ports; a unit of one interface gets no address on the
    // second and leaves it to DHCP.
    XAddress second[fieldCount] {};
    bool secondDHCP = true;
    if (interfaceCount > 1)
    {
        for (int f = 0; f < fieldCount; ++f)
            second[f] = values[1][(size_t) f];
        secondDHCP = dhcp[1];
    }
    const auto& first = values[0];

    if (cabrelon.XsetDeviceDanteEthernet (first[addressField].data(), first[maskField].data(), first[gatewayField].data(), dhcp[0],
                                          second[addressField].data(), second[maskField].data(), second[gatewayField].data(),
                                          secondDHCP))
    {
        XMessageBox::XshowInfoMessage (danteNetworkMessage (C_danteNetworkDone));
        // Comes after the message, and only when the settings were taken; a refusal leaves the
        // connection as it is.
        cabrelon.XcleanupAndDisconnectDevice();
    }
    else
    {
        XMessageBox::XshowInfoMessage (danteNetworkMessage (C_danteNetworkRefused));
    }
}

void XDanteDeviceSetupNetworkScreen::xsendInterfaces()
{
    bool sent = false, refused = false;
    for (int i = 0; i < interfaceCount; ++i)
    {
        const auto& v = values[(size_t) i];
        // Compares with what the unit reports now, so a value changed and then typed back counts
        // as unchanged. If only the second interface's mask was edited, the first is skipped and a
        // single request goes out.
        const bool unchanged = XUtility::XisSameIPAddress (v[addressField].data(), xdeviceValue (i, addressField).data())
                            && XUtility::XisSameIPAddress (v[maskField].data(), xdeviceValue (i, maskField).data())
                            && XUtility::XisSameIPAddress (v[gatewayField].data(), xdeviceValue (i, gatewayField).data())
                            && dhcp[(size_t) i] == device->XgetDanteDeviceDHCP (i);
        if (unchanged)
            continue;

        // With DHCP on, only the switch to dynamic is sent and the typed addresses are left out;
        // otherwise the addresses go as integers. Each result is recorded in `sent` or `refused`,
        // so one refusal among two requests is reported as a refusal, and with nothing changed no
        // message appears.
        const bool taken = dhcp[(size_t) i]
            ? device->XconfigDeviceInterfaceDynamic (i)
            : device->XconfigDeviceInterfaceStatic (i, (int) XUtility::XconvertIpAddressToInt (v[addressField].data()),
                                                    (int) XUtility::XconvertIpAddressToInt (v[maskField].data()), 0,
                                                    (int) XUtility::XconvertIpAddressToInt (v[gatewayField].data()));
        (taken ? sent : refused) = true;
    }

    // Success only when the unit took what was sent; a refusal is told as such.
    if (refused)
        XMessageBox::XshowInfoMessage (danteNetworkMessage (C_danteNetworkRefused));
    else if (sent)
        XMessageBox::XshowInfoMessage (danteNetworkMessage (C_danteNetworkDone));
}

// The division drops the remainder: 999 gives "999Kbps", 1000 gives "1Mbps" and 2500 gives
// "2Mbps".
String XDanteDeviceSetupNetworkScreen::XformatUtilisation (unsigned int value)
{
    return value < 1000 ? String (value) + "Kbps" : String (value / 1000) + "Mbps";
}

// Draws what is not a widget: boxes, captions, MAC addresses and statistics. Columns come from the
// same `xcolumnWidth` and offsets as in `resized`, so the drawn text lines up with the fields; a
// change to one has to be made in the other.
void XDanteDeviceSetupNetworkScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    const int w = getWidth();
    const int c = xcolumnWidth();
    using Grid = XDeviceSetupScreen;

    if (interfacesShown)
        XConsoleDialogLayout::XpaintGroup (g, w, interfacesTop, C_interfacesBoxHeight,
                                           danteNetworkLabel (C_danteNetworkTitleInterfaces), C_danteNetworkTitleWidth);
    if (statisticsShown)
        XConsoleDialogLayout::XpaintGroup (g, w, statisticsTop, C_statisticsBoxHeight,
                                           danteNetworkLabel (C_danteNetworkTitleStatistics), C_danteNetworkTitleWidth);

    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);

    if (interfacesShown)
    {
        for (int i = 0; i < interfaceCount; ++i)
            g.drawText (danteNetworkLabel (C_danteNetworkLabelInterface) + String (i + 1), C_columnX + i * c,
                        interfacesTop + C_danteNetworkHeadingOffset, c - C_columnGap, Grid::C_rowHeight, Justification::centred, true);
        // The captions fill rows 0 to 4 in the order MAC, address, mask, gateway, DHCP. `resized`
        // puts field `f` in row `f + 1`, so the caption order has to follow `XField`.
        int y = interfacesTop + C_danteNetworkFirstRowOffset;
        for (const int caption : C_danteNetworkRowCaptions)
        {
            g.drawText (danteNetworkLabel (caption), Grid::C_captionX, y, Grid::C_captionWidth, Grid::C_rowHeight,
                        Justification::centredLeft, true);
            y += C_danteNetworkRowPitch;
        }
    }
    if (statisticsShown)
    {
        g.drawText (danteNetworkLabel (C_danteNetworkTxCaption), Grid::C_captionX, statisticsTop + C_danteNetworkTxOffset,
                    Grid::C_captionWidth, Grid::C_rowHeight, Justification::centredLeft, true);
        g.drawText (danteNetworkLabel (C_danteNetworkRxCaption), Grid::C_captionX, statisticsTop + C_danteNetworkRxOffset,
                    Grid::C_captionWidth, Grid::C_rowHeight, Justification::centredLeft, true);
    }

    if (device == nullptr)
        return;

    for (int i = 0; i < interfaceCount; ++i)
    {
        const int x = C_columnX + i * c;
        if (interfacesShown)
        {
            // Stays empty when the unit gives no address, which leaves the cell blank.
            String mac;
            if (const auto address = device->XgetDanteDeviceMac (i))
                mac = XUtility::XconvertMacAddressToString (address->data());
            g.drawText (mac, x, interfacesTop + C_danteNetworkFirstRowOffset, c - C_columnGap, Grid::C_rowHeight,
                        Justification::centredLeft, true);
        }
        if (statisticsShown)
        {
            const String tx = XformatUtilisation ((unsigned int) device->XgetDanteInterfaceTxUtil (i)) + "  Error: "
                            + String (device->XgetDanteInterfaceTxError (i));
            const String rx = XformatUtilisation ((unsigned int) device->XgetDanteInterfaceRxUtil (i)) + "  Error : "
                            + String (device->XgetDanteInterfaceRxError (i));
            g.drawText (tx, x, statisticsTop + C_danteNetworkTxOffset, c - C_columnGap, Grid::C_rowHeight, Justification::centredLeft, true);
            g.drawText (rx, x, statisticsTop + C_danteNetworkRxOffset, c - C_columnGap, Grid::C_rowHeight, Justification::centredLeft, true);
        }
    }
}

// Can return early without placing the reset button, because both sections are shown or hidden
// together.
void XDanteDeviceSetupNetworkScreen::resized()
{
    if (! interfacesShown)
        return;

    using Grid = XDeviceSetupScreen;
    const int w = getWidth();
    const int c = xcolumnWidth();
    const int y = interfacesTop;

    for (int i = 0; i < interfaceCount; ++i)
    {
        // For a width of 665 the column width is (665 - 265) / 2 = 200, so the columns start at
        // 195 and 395 and each field is 195 wide, leaving the gap of 5.
        const int x = C_columnX + i * c;
        // Row 0 belongs to the painted MAC address, hence `f + 1`. With the section top at 10, the
        // fields lie at 75, 100 and 125 and the DHCP toggle follows at 150.
        for (int f = 0; f < fieldCount; ++f)
            fields[(size_t) i][(size_t) f].setBounds (x, y + C_danteNetworkFirstRowOffset + (f + 1) * C_danteNetworkRowPitch,
                                                      c - C_columnGap, Grid::C_rowHeight);
        dhcpToggles[(size_t) i].setBounds (x, y + C_danteNetworkFirstRowOffset + (fieldCount + 1) * C_danteNetworkRowPitch,
                                           c - C_columnGap, Grid::C_rowHeight);
    }

    changeButton.setBounds ((w - C_danteNetworkChangeWidth) / 2, y + C_danteNetworkButtonsOffset, C_danteNetworkChangeWidth,
                            Grid::C_buttonHeight);
    // Apply covers w / 2 - 130 to w / 2 - 50 and Cancel w / 2 + 50 to w / 2 + 130, so the pair is
    // centred. They share the row of the Change button, which is hidden while they show.
    applyButton.setBounds (w / 2 - 130, y + C_danteNetworkButtonsOffset, C_danteNetworkApplyWidth, Grid::C_buttonHeight);
    cancelButton.setBounds (w / 2 + 50, y + C_danteNetworkButtonsOffset, C_danteNetworkApplyWidth, Grid::C_buttonHeight);
    resetButton.setBounds ((w - C_danteNetworkResetWidth) / 2, statisticsTop + C_danteNetworkResetOffset, C_danteNetworkResetWidth,
                           Grid::C_rowHeight);
}
