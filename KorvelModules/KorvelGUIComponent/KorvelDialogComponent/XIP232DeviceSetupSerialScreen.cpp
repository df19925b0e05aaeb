#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupSerialScreen.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XIP232PhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupParts.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    constexpr int C_modeThroughTCP = 1;
    constexpr int C_modeSerial = 3;
    constexpr unsigned int C_baudRates[] = { 600, 1200, 2400, 9600, 14400, 19200, 38400, 56000, 57600, 115200 };
    const char* const C_dataSizeNames[] = { "5 bits", "6 bits", "7 bits", "8 bits" };

    struct XNamedID { const char* name; int id; };
    const XNamedID C_stopBits[] = { { "1 stop bit", 1 }, { "2 stop bits", 5 } };
    const XNamedID C_parities[] = { { "None", 1 }, { "Odd", 9 }, { "Even", 25 }, { "Mark", 41 }, { "Clear", 57 } };

    // The item of the ID selected without notification, or no selection when no item has it.
    void xselect (ComboBox& list, int id)
    {
        if (list.indexOfItemId (id) >= 0)
            list.setSelectedId (id, dontSendNotification);
        else
            list.setSelectedId (0, dontSendNotification);
    }
}

XIP232DeviceSetupSerialScreen::XIP232DeviceSetupSerialScreen()
    : modifyButton (XLabelText::XgetLabel (615)),
      applyButton (XLabelText::XgetLabel (225)),
      cancelButton (XLabelText::XgetLabel (80))
{
    modeList.addItem (XLabelText::XgetLabel (613), C_modeSerial + 1);
    modeList.addItem (XLabelText::XgetLabel (614), C_modeThroughTCP + 1);
    for (auto rate : C_baudRates)
        baudRateList.addItem (String (rate), (int) rate + 1);
    for (int size = 0; size < 4; ++size)
        dataSizeList.addItem (C_dataSizeNames[size], size + 1);
    for (auto& stop : C_stopBits)
        stopBitList.addItem (stop.name, stop.id);
    for (auto& parity : C_parities)
        parityList.addItem (parity.name, parity.id);

    for (auto* list : { &modeList, &baudRateList, &dataSizeList, &stopBitList, &parityList })
        list->addListener (this);
    for (auto* field : { &targetIPField, &targetPortField })
    {
        field->setMultiLine (false);
        field->setFont (Font (XLookAndFeel::C_fontSizeLarge));
        field->addListener (this);
    }
    for (auto* button : { &modifyButton, &applyButton, &cancelButton })
        button->addListener (this);
}

XIP232DeviceSetupSerialScreen::~XIP232DeviceSetupSerialScreen()
{
    for (auto* list : { &modeList, &baudRateList, &dataSizeList, &stopBitList, &parityList })
        list->removeListener (this);
    for (auto* field : { &targetIPField, &targetPortField })
        field->removeListener (this);
    for (auto* button : { &modifyButton, &applyButton, &cancelButton })
        button->removeListener (this);
}

unsigned char XIP232DeviceSetupSerialScreen::XlineParameterOf (int dataSizeID, int stopBitID, int parityID, unsigned char kept)
{
    // Each part from its list, or from the kept byte when its list has no selection.
    const int dataBits = dataSizeID > 0 ? dataSizeID - 1 : (kept & 0x03);
    const int stopBits = stopBitID > 0 ? stopBitID - 1 : (kept & 0x04);
    const int parity = parityID > 0 ? parityID - 1 : (kept & 0x38);
    return (unsigned char) (dataBits + stopBits + parity);
}

void XIP232DeviceSetupSerialScreen::XactivateScreen (XPhysicalDevice* newDevice)
{
    if (newDevice != nullptr)
        XDeviceSetupScreen::XactivateScreen (newDevice);
    else
        XDeviceSetupScreen::XdeActivateScreen();
    workingRecord = XIP232DeviceSetupParts::XcopyAdapterRecord (device);

    editing = false;
    xupdateDataFromProxy();

    modeGroupShown = serialGroupShown = device != nullptr;
    targetGroupShown = device != nullptr && mode == C_modeThroughTCP;
    XIP232DeviceSetupParts::XshowChild (*this, modeList, modeGroupShown);
    for (auto* list : { &baudRateList, &dataSizeList, &stopBitList, &parityList })
        XIP232DeviceSetupParts::XshowChild (*this, *list, serialGroupShown);
    for (auto* field : { &targetIPField, &targetPortField })
        XIP232DeviceSetupParts::XshowChild (*this, *field, targetGroupShown);

    XIP232DeviceSetupParts::XshowChild (*this, modifyButton, true);
    XIP232DeviceSetupParts::XshowChild (*this, applyButton, false);
    XIP232DeviceSetupParts::XshowChild (*this, cancelButton, false);

    xsetEditorEnableState (false);
    setBounds (0, 0, getWidth(), device != nullptr ? C_activeHeight : 165);
}

void XIP232DeviceSetupSerialScreen::XdeActivateScreen()
{
    XDeviceSetupScreen::XdeActivateScreen();
    workingRecord = nullptr;
}

void XIP232DeviceSetupSerialScreen::xupdateDataFromProxy()
{
    auto* adapter = XIP232DeviceSetupParts::XasAdapter (device);
    if (editing || adapter == nullptr)
        return;

    mode = adapter->XgetDeviceOperatingMode();
    baudRate = adapter->XgetDeviceBaudRate();
    lineParameter = adapter->XgetDeviceCommParam();
    const auto target = adapter->XgetDeviceTargetIP();
    memcpy (targetIP, target.data(), 4);
    targetPort = adapter->XgetDeviceTargetPort();

    xselect (modeList, mode + 1);
    // A rate too large for an item ID has no item.
    xselect (baudRateList, baudRate < 0x7fffffffu ? (int) baudRate + 1 : 0);
    xselect (dataSizeList, (lineParameter & 3) + 1);
    xselect (stopBitList, (lineParameter & 4) | 1);
    xselect (parityList, (lineParameter & 0x38) | 1);
    targetIPField.setText (XUtility::XconvertIpAddressToString (targetIP), false);
    targetPortField.setText (String (targetPort), false);
}

void XIP232DeviceSetupSerialScreen::xsetEditorEnableState (bool enable)
{
    auto* adapter = XIP232DeviceSetupParts::XasAdapter (device);
    if (adapter == nullptr)
        return;

    const bool online = adapter->XisDeviceOnline();
    modeGroupShown = serialGroupShown = true;
    targetGroupShown = mode == C_modeThroughTCP;
    for (auto* field : { &targetIPField, &targetPortField })
        XIP232DeviceSetupParts::XshowChild (*this, *field, targetGroupShown);

    XIP232DeviceSetupParts::XshowChild (*this, modifyButton, ! editing);
    modifyButton.setEnabled (! editing && online);
    XIP232DeviceSetupParts::XshowChild (*this, applyButton, editing);
    XIP232DeviceSetupParts::XshowChild (*this, cancelButton, editing);

    for (auto* list : { &modeList, &baudRateList, &dataSizeList, &stopBitList, &parityList })
        XIP232DeviceSetupParts::XsetFieldEnabled (*list, enable);
    for (auto* field : { &targetIPField, &targetPortField })
        XIP232DeviceSetupParts::XsetFieldEnabled (*field, enable);

    modeGroupTop = 10;
    serialGroupTop = 125;
    targetGroupTop = targetGroupShown ? 265 : 0;
    buttonRowTop = targetGroupShown ? 355 : 265;
    resized();
    repaint();
}

void XIP232DeviceSetupSerialScreen::comboBoxChanged (ComboBox* list)
{
    if (list != &modeList || modeList.getSelectedId() <= 0)
        return;
    mode = (unsigned char) (modeList.getSelectedId() - 1);
    xsetEditorEnableState (true);
}

bool XIP232DeviceSetupSerialScreen::xtakeTargetField (TextEditor& field)
{
    auto* adapter = XIP232DeviceSetupParts::XasAdapter (device);
    if (adapter == nullptr)
        return true;

    if (&field == &targetPortField)
    {
        if (const auto typed = XIP232DeviceSetupParts::XparsePort (field.getText()))
        {
            targetPort = *typed;
            return true;
        }
        field.setText (String (targetPort), false);
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (53));
        return false;
    }

    unsigned char typed[4];
    if (XUtility::XconvertStringToIPAddress (field.getText(), typed))
    {
        memcpy (targetIP, typed, 4);
        return true;
    }
    const auto current = adapter->XgetDeviceTargetIP();
    memcpy (targetIP, current.data(), 4);
    field.setText (XUtility::XconvertIpAddressToString (targetIP), false);
    XMessageBox::XshowWarningMessage (XLiteral::XgetString (53));
    return false;
}

bool XIP232DeviceSetupSerialScreen::xobtainSettingFromUI()
{
    auto* adapter = XIP232DeviceSetupParts::XasAdapter (device);

    // A list without a selection keeps the adapter's value: an empty list reads as ID 0, whose
    // value (ID - 1) is no mode, rate or line setting.
    const int modeID = modeList.getSelectedId();
    const int baudID = baudRateList.getSelectedId();
    const unsigned char reportedMode = adapter != nullptr ? adapter->XgetDeviceOperatingMode() : mode;
    const unsigned int reportedBaud = adapter != nullptr ? adapter->XgetDeviceBaudRate() : baudRate;
    const unsigned char reportedLine = adapter != nullptr ? adapter->XgetDeviceCommParam() : lineParameter;
    mode = modeID > 0 ? (unsigned char) (modeID - 1) : reportedMode;
    baudRate = baudID > 0 ? (unsigned int) (baudID - 1) : reportedBaud;
    lineParameter = XlineParameterOf (dataSizeList.getSelectedId(), stopBitList.getSelectedId(), parityList.getSelectedId(), reportedLine);

    if (mode == C_modeThroughTCP && adapter != nullptr)
        return xtakeTargetField (targetIPField) && xtakeTargetField (targetPortField);

    if (mode != C_modeThroughTCP)
    {
        memset (targetIP, 0, sizeof (targetIP));
        targetPort = 0;
    }
    return true;
}

void XIP232DeviceSetupSerialScreen::xshowIdle()
{
    editing = false;
    xsetEditorEnableState (false);
}

void XIP232DeviceSetupSerialScreen::buttonClicked (Button* button)
{
    if (button == &modifyButton)
    {
        editing = true;
        xsetEditorEnableState (true);
        modeList.grabKeyboardFocus();
    }
    else if (button == &applyButton)
    {
        auto* adapter = XIP232DeviceSetupParts::XasAdapter (device);
        const bool taken = adapter != nullptr && xobtainSettingFromUI();
        // The idle state before the boxes, which run message loops of their own.
        xshowIdle();
        if (taken && workingRecord != nullptr)
        {
            workingRecord->XsetMode (mode);
            workingRecord->XsetBaudRate (baudRate);
            workingRecord->XsetCommParam (lineParameter);
            workingRecord->XsetTargetIP (targetIP);
            workingRecord->XsetTargetPort (targetPort);
            // The adapter is told; whether it took the settings shows in its next report.
            const auto showAdapter = [this]
            {
                if (editing)
                    return;
                xupdateDataFromProxy();
                xsetEditorEnableState (false);
            };
            if (! configuration.Xsend (*adapter, *workingRecord, [showAdapter] (bool taken) { if (! taken) showAdapter(); }))
            {
                showAdapter();
                XMessageBox::XshowInfoMessage (XLiteral::XgetString (55));
            }
        }
    }
    else if (button == &cancelButton)
    {
        editing = false;
        xupdateDataFromProxy();
        xshowIdle();
    }
    repaint();
}

void XIP232DeviceSetupSerialScreen::textEditorReturnKeyPressed (TextEditor& field)
{
    xtakeTargetField (field);
}

void XIP232DeviceSetupSerialScreen::resized()
{
    const int width = getWidth();
    const int fieldWidth = width - 265;
    if (modeGroupShown)
        modeList.setBounds (195, modeGroupTop + 20, fieldWidth, 20);
    if (serialGroupShown)
    {
        int y = serialGroupTop + 20;
        for (auto* list : { &baudRateList, &dataSizeList, &stopBitList, &parityList })
        {
            list->setBounds (195, y, fieldWidth, 20);
            y += 25;
        }
    }
    if (targetGroupShown)
    {
        targetIPField.setBounds (195, targetGroupTop + 20, fieldWidth, 20);
        targetPortField.setBounds (195, targetGroupTop + 45, fieldWidth, 20);
    }
    modifyButton.setBounds ((width - 150) / 2, buttonRowTop + 20, 150, 25);
    applyButton.setBounds (width / 2 - 130, buttonRowTop + 20, 80, 25);
    cancelButton.setBounds (width / 2 + 50, buttonRowTop + 20, 80, 25);
}

void XIP232DeviceSetupSerialScreen::paint (Graphics& g)
{
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    const int width = getWidth();
    if (modeGroupShown)
    {
        XConsoleDialogLayout::XpaintGroup (g, width, modeGroupTop, 105, XLabelText::XgetLabel (606), 400);
        XIP232DeviceSetupParts::XpaintCaption (g, XLabelText::XgetLabel (606), modeGroupTop + 20);
        const int description = mode == C_modeThroughTCP ? 206 : mode == C_modeSerial ? 205 : 0;
        if (description != 0)
            g.drawFittedText (XLiteral::XgetString (description), 195, modeGroupTop + 45, width - 265, 60,
                              Justification::centredLeft, 4);
    }
    if (serialGroupShown)
    {
        XConsoleDialogLayout::XpaintGroup (g, width, serialGroupTop, 130, XLabelText::XgetLabel (605), 400);
        const int captions[] = { 607, 608, 609, 610 };
        for (int row = 0; row < 4; ++row)
            XIP232DeviceSetupParts::XpaintCaption (g, XLabelText::XgetLabel (captions[row]), serialGroupTop + 20 + 25 * row);
    }
    if (targetGroupShown)
    {
        XConsoleDialogLayout::XpaintGroup (g, width, targetGroupTop, 80, XLabelText::XgetLabel (611), 400);
        XIP232DeviceSetupParts::XpaintCaption (g, XLabelText::XgetLabel (616), targetGroupTop + 20);
        XIP232DeviceSetupParts::XpaintCaption (g, XLabelText::XgetLabel (612), targetGroupTop + 45);
    }
}
