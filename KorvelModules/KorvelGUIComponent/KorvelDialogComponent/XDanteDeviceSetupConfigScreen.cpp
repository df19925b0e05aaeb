#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupConfigScreen.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"

namespace
{
    using XGrid = XDeviceSetupScreen;

    constexpr XLabelTextID C_danteConfigGroupLabelID = 197;       // "Device Configuration"
    constexpr XLabelTextID C_danteRateCaptionLabelID = 200;       // "Sampling Rate :"
    constexpr XLabelTextID C_danteEncodingCaptionLabelID = 201;   // "Encoding :"
    constexpr XLabelTextID C_danteLatencyCaptionLabelID = 202;    // "Network Latency :"
    constexpr XLabelTextID C_danteClockStateLabelID = 359;        // "Clock State :"
    constexpr XLabelTextID C_dantePreferredCaptionLabelID = 360;  // "Preferred Master :"
    constexpr XLabelTextID C_dantePreferredLabelID = 361;         // "Preferred Master"
    constexpr XLabelTextID C_danteLatencyGroupLabelID = 364;      // "Unicast Latency"
    constexpr XLabelTextID C_danteClockGroupLabelID = 365;        // "Clock Status"
    constexpr XLabelTextID C_danteFirstLatencyLabelID = 366;      // "150 usec : ..." to "5 msec : Safe Value"

    constexpr XLiteralID C_danteNoRateLiteralID = 106;            // "Does not support Sampling Rate Configuration"
    constexpr XLiteralID C_danteNoEncodingLiteralID = 107;        // "Does not support Encoding Configuration"
    constexpr XLiteralID C_danteNotSupportedLiteralID = 327;      // "Operation not supported by this device type."

    // Running layout: the page starts 10 down; each group takes its frame and a gap.
    constexpr int C_danteConfigFirstY = 10;
    constexpr int C_danteSettingsStep = 90, C_danteSettingsHeight = 80;
    constexpr int C_danteClockStep = 115, C_danteClockHeight = 105;
    constexpr int C_danteLatencyStep = 165, C_danteLatencyHeight = 155;
    constexpr int C_danteGroupTitleWidth = 400;

    // Rows inside the groups, below the group's top.
    constexpr int C_danteFirstRowY = 20, C_danteSecondRowY = 45, C_dantePreferredRowY = 70;
    constexpr int C_danteStatusX = 215;
    constexpr int C_danteLatencyRowStep = 20;

    // The latency a unit's minimum of 0 stands for, and the unit's encoding shown as raw.
    constexpr unsigned long long C_danteUnknownMinimumLatency = 200;
    constexpr unsigned long long C_danteRawEncoding = 4864;
    constexpr int C_danteSyncClockState = 6;
    constexpr int C_danteLockedServoState = 3;

    // Latency sent for each option; an option stands for the latencies up to its own.
    constexpr unsigned long long C_danteLatencies[XDanteDeviceSetupConfigScreen::C_latencyOptionCount] = {
        150, 250, 500, 1000, 2000, 5000
    };
}

XDanteDeviceSetupConfigScreen::XDanteDeviceSetupConfigScreen()
{
    samplingRateBox.addListener (this);
    encodingBox.addListener (this);

    preferredMasterButton.setButtonText (XLabelText::XgetLabel (C_dantePreferredLabelID));

    for (int option = 0; option < C_latencyOptionCount; ++option)
    {
        auto& button = latencyButtons[(size_t) option];
        button.setButtonText (XLabelText::XgetLabel (C_danteFirstLatencyLabelID + option));
        button.setRadioGroupId (C_latencyRadioGroup, sendNotification);
        // The options always report to the page; a click without a device sends nothing.
        button.addListener (this);
    }
}

XDanteDeviceSetupConfigScreen::~XDanteDeviceSetupConfigScreen()
{
    XdeActivateScreen();
}

//==============================================================================
String XDanteDeviceSetupConfigScreen::XformatSamplingRate (unsigned long long rate)
{
    return String ((uint64) rate);
}

String XDanteDeviceSetupConfigScreen::XformatEncoding (unsigned long long encoding)
{
    return encoding == C_danteRawEncoding ? String ("RAW 32") : "PCM" + String ((uint64) encoding);
}

int XDanteDeviceSetupConfigScreen::XgetLatencyOptionFor (unsigned long long latency) noexcept
{
    for (int option = 0; option < C_latencyOptionCount - 1; ++option)
        if (latency <= C_danteLatencies[option])
            return option;

    return C_latencyOptionCount - 1;
}

bool XDanteDeviceSetupConfigScreen::XisLatencyOptionAllowed (int option, unsigned long long minimumLatency) noexcept
{
    if (option < 0 || option >= C_latencyOptionCount)
        return false;

    const auto minimum = minimumLatency == 0 ? C_danteUnknownMinimumLatency : minimumLatency;
    return minimum <= C_danteLatencies[option];
}

unsigned long long XDanteDeviceSetupConfigScreen::XgetLatencyOfOption (int option) noexcept
{
    return option >= 0 && option < C_latencyOptionCount ? C_danteLatencies[option] : 0;
}

//==============================================================================
void XDanteDeviceSetupConfigScreen::XactivateScreen (XDanteConnectionDetailDevice* newDevice, bool standAlone)
{
    if (device != nullptr)
        device->XremoveDanteDetailListener (this);

    XDanteDeviceSetupScreen::XactivateScreen (newDevice, standAlone);

    const bool held = device != nullptr;
    settingsShown = clockShown = latencyShown = held;
    interfaceCount = held ? device->XgetDanteNumOfInterface() : 0;

    int y = C_danteConfigFirstY;

    if (settingsShown)
    {
        xfillList (samplingRateBox, availableRates, device->XgetDanteDeviceAvailableSRate(), device->XgetDanteDeviceSRate(),
                   C_danteNoRateLiteralID, &XformatSamplingRate);
        xfillList (encodingBox, availableEncodings, device->XgetDanteDeviceAvailabeEnc(), device->XgetDanteDeviceEnc(),
                   C_danteNoEncodingLiteralID, &XformatEncoding);
        addAndMakeVisible (samplingRateBox);
        addAndMakeVisible (encodingBox);
        settingsTop = y;
        y += C_danteSettingsStep;
    }

    if (clockShown)
    {
        clockTop = y;
        y += C_danteClockStep;
        addAndMakeVisible (preferredMasterButton);
        xshowPreferredMaster();
        preferredMasterButton.addListener (this);
    }
    else
    {
        removeChildComponent (&preferredMasterButton);
        preferredMasterButton.setVisible (false);
    }

    for (auto& button : latencyButtons)
    {
        if (latencyShown)
        {
            addAndMakeVisible (button);
        }
        else
        {
            removeChildComponent (&button);
            button.setVisible (false);
        }
    }

    if (latencyShown)
    {
        latencyTop = y;
        y += C_danteLatencyStep;
        xshowLatency();
    }

    const auto before = getBounds();
    setBounds (0, 0, getWidth(), y);
    if (getBounds() == before)
        resized();
    repaint();

    if (device != nullptr)
        device->XaddDanteDetailListener (this);
}

void XDanteDeviceSetupConfigScreen::XdeActivateScreen()
{
    if (device != nullptr && ! XisDeviceGoing())
        device->XremoveDanteDetailListener (this);

    if (clockShown)
        preferredMasterButton.removeListener (this);

    XDanteDeviceSetupScreen::XdeActivateScreen();
}

void XDanteDeviceSetupConfigScreen::xfillList (ComboBox& box, Array<unsigned long long>& held,
                                               const Array<unsigned long long>& available, unsigned long long current,
                                               int unsupportedLiteral, String (*format) (unsigned long long))
{
    held = available;
    if (held.size() > C_maxListedValues)
    {
        XLogger::Xlog (XLogLevelWarning, "XDanteDeviceSetupConfigScreen: the unit offers " + String (held.size())
                                             + " values, the first " + String (C_maxListedValues) + " are listed");
        held.removeRange (C_maxListedValues, held.size() - C_maxListedValues);
    }

    // The change this posts arrives with the unit's value selected, which sends nothing.
    box.clear (sendNotificationAsync);

    if (held.isEmpty())
    {
        box.addItem (current == 0 ? XLiteral::XgetString (unsupportedLiteral) : format (current), C_placeholderItemID);
        box.setSelectedId (C_placeholderItemID, dontSendNotification);
        return;
    }

    for (int i = 0; i < held.size(); ++i)
        box.addItem (format (held.getUnchecked (i)), i + 1);

    xselectValue (box, held, current);
}

void XDanteDeviceSetupConfigScreen::xselectValue (ComboBox& box, const Array<unsigned long long>& held, unsigned long long current)
{
    if (box.getNumItems() == 1 && box.getItemId (0) == C_placeholderItemID)
    {
        box.setSelectedId (C_placeholderItemID, dontSendNotification);
        return;
    }

    const int position = held.indexOf (current);
    box.setSelectedId (position >= 0 ? position + 1 : 0, dontSendNotification);
}

void XDanteDeviceSetupConfigScreen::xshowPreferredMaster()
{
    if (device != nullptr)
        preferredMasterButton.setToggleState (device->XgetDanteDeviceClockPreferredMaster(), dontSendNotification);
}

void XDanteDeviceSetupConfigScreen::xshowLatency()
{
    if (device == nullptr)
        return;

    const auto current = device->XgetDanteDeviceUnicastLatency();
    const auto minimum = device->XgetDanteDeviceLatencyMin();
    latencyButtons[(size_t) XgetLatencyOptionFor (current)].setToggleState (true, dontSendNotification);
    for (int option = 0; option < C_latencyOptionCount; ++option)
        latencyButtons[(size_t) option].setEnabled (XisLatencyOptionAllowed (option, minimum));
}

//==============================================================================
void XDanteDeviceSetupConfigScreen::XdanteDeviceDetailUpdatedHandler()
{
    if (device == nullptr)
        return;

    xshowPreferredMaster();
    xshowLatency();
    repaint();
}

void XDanteDeviceSetupConfigScreen::changeListenerCallback (ChangeBroadcaster* source)
{
    XDanteDeviceSetupScreen::changeListenerCallback (source);
    repaint();
}

void XDanteDeviceSetupConfigScreen::xwarnRefused()
{
    XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_danteNotSupportedLiteralID));
}

void XDanteDeviceSetupConfigScreen::comboBoxChanged (ComboBox* box)
{
    if (box == &samplingRateBox)
        xchooseFromList (samplingRateBox, true);
    else if (box == &encodingBox)
        xchooseFromList (encodingBox, false);
}

void XDanteDeviceSetupConfigScreen::xchooseFromList (ComboBox& box, bool rates)
{
    if (device == nullptr)
        return;

    const int id = box.getSelectedId();
    const auto& held = rates ? availableRates : availableEncodings;
    const int position = id - 1;
    if (id == C_placeholderItemID || position < 0 || position >= held.size())
        return;

    const auto chosen = held.getUnchecked (position);
    const auto current = rates ? device->XgetDanteDeviceSRate() : device->XgetDanteDeviceEnc();
    if (chosen == current)
        return;

    const bool taken = rates ? device->XconfigDeviceSamplingRate (chosen) : device->XconfigDeviceEncodingFormat (chosen);
    if (taken)
        return;

    // The list shows what the unit still has; the warning comes last, as its loop may end the page.
    xselectValue (box, held, current);
    xwarnRefused();
}

void XDanteDeviceSetupConfigScreen::buttonClicked (Button* button)
{
    XDanteDeviceSetupScreen::buttonClicked (button);
    if (device == nullptr)
        return;

    if (button == &preferredMasterButton)
    {
        if (! device->XconfigDeviceClockingPerferredMaster (preferredMasterButton.getToggleState()))
        {
            xshowPreferredMaster();
            xwarnRefused();
        }
        return;
    }

    for (int option = 0; option < C_latencyOptionCount; ++option)
    {
        auto& latency = latencyButtons[(size_t) option];
        if (button != &latency)
            continue;

        // The option the radio group switched off sends nothing.
        if (! latency.getToggleState())
            return;

        if (! device->XconfigDeviceUnicastPerformance (C_danteLatencies[option], device->XgetDanteDeviceLatencyFPP()))
        {
            xshowLatency();
            xwarnRefused();
        }
        return;
    }
}

//==============================================================================
String XDanteDeviceSetupConfigScreen::XgetClockStatusText() const
{
    if (device == nullptr)
        return {};

    // A unit has at most two Dante interfaces, whatever count it reports.
    const int interfaces = jlimit (0, XDanteDeviceProxy::C_maxInterfaces, interfaceCount);
    for (int i = 0; i < interfaces; ++i)
        if (device->XgetDanteDeviceClockState (i) == C_danteSyncClockState)
            return "SYNC";

    return device->XgetDanteDeviceClockServoStateName();
}

bool XDanteDeviceSetupConfigScreen::XisClockLampLit() const
{
    return device != nullptr
        && (XgetClockStatusText() == "SYNC" || device->XgetDanteDeviceClockServoState() == C_danteLockedServoState);
}

void XDanteDeviceSetupConfigScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    const int w = getWidth();
    const int fieldWidth = w - XGrid::C_fieldMargin;
    const auto caption = [&g] (XLabelTextID id, int y)
    {
        g.setColour (XGUIConstant::C_dialogScreenTextColour);
        g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
        g.drawText (XLabelText::XgetLabel (id), XGrid::C_captionX, y, XGrid::C_captionWidth, XGrid::C_rowHeight,
                    Justification::centredLeft, true);
    };

    if (settingsShown)
    {
        XConsoleDialogLayout::XpaintGroup (g, w, settingsTop, C_danteSettingsHeight, XLabelText::XgetLabel (C_danteConfigGroupLabelID),
                                           C_danteGroupTitleWidth);
        caption (C_danteRateCaptionLabelID, settingsTop + C_danteFirstRowY);
        caption (C_danteEncodingCaptionLabelID, settingsTop + C_danteSecondRowY);
    }

    if (clockShown)
    {
        XConsoleDialogLayout::XpaintGroup (g, w, clockTop, C_danteClockHeight, XLabelText::XgetLabel (C_danteClockGroupLabelID),
                                           C_danteGroupTitleWidth);
        caption (C_danteClockStateLabelID, clockTop + C_danteFirstRowY);
        caption (C_dantePreferredCaptionLabelID, clockTop + C_dantePreferredRowY);

        if (device != nullptr)
        {
            const String status = XgetClockStatusText();
            String interfaces = status;
            if (interfaceCount == 1)
                interfaces = "Primary: " + device->XgetDanteDeviceClockStateName (0);
            else if (interfaceCount >= 2)
                interfaces = "Primary: " + device->XgetDanteDeviceClockStateName (0) + "    Secondary: "
                           + device->XgetDanteDeviceClockStateName (1);

            g.setColour (XGUIConstant::C_dialogScreenTextColour);
            g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
            g.drawText (status, C_danteStatusX, clockTop + C_danteFirstRowY, fieldWidth, XGrid::C_rowHeight,
                        Justification::centredLeft, true);
            g.drawText (interfaces, XGrid::C_fieldX, clockTop + C_danteSecondRowY, fieldWidth, XGrid::C_rowHeight,
                        Justification::centredLeft, true);

            g.setColour (XisClockLampLit() ? Colours::lime : Colours::yellow);
            g.fillRoundedRectangle ((float) XGrid::C_fieldX, (float) (clockTop + C_clockLampOffset), (float) C_clockLampSize,
                                    (float) C_clockLampSize, 5.0f);
        }
    }

    if (latencyShown)
    {
        XConsoleDialogLayout::XpaintGroup (g, w, latencyTop, C_danteLatencyHeight, XLabelText::XgetLabel (C_danteLatencyGroupLabelID),
                                           C_danteGroupTitleWidth);
        caption (C_danteLatencyCaptionLabelID, latencyTop + C_danteFirstRowY);
    }
}

void XDanteDeviceSetupConfigScreen::resized()
{
    const int fieldWidth = jmax (0, getWidth() - XGrid::C_fieldMargin);
    const auto place = [fieldWidth] (Component& control, int y)
    {
        control.setBounds (XGrid::C_fieldX, y, fieldWidth, XGrid::C_rowHeight);
    };

    if (settingsShown)
    {
        place (samplingRateBox, settingsTop + C_danteFirstRowY);
        place (encodingBox, settingsTop + C_danteSecondRowY);
    }

    if (clockShown)
        place (preferredMasterButton, clockTop + C_dantePreferredRowY);

    if (latencyShown)
        for (int option = 0; option < C_latencyOptionCount; ++option)
            place (latencyButtons[(size_t) option], latencyTop + C_danteFirstRowY + C_danteLatencyRowStep * option);
}
