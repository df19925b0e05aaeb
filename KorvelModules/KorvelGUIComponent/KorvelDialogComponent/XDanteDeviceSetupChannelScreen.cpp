#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupChannelScreen.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"

namespace
{
    constexpr XLabelTextID C_channelLabelCaptionID = 112;        // "Label"
    constexpr XLabelTextID C_channelNameCaptionID = 114;         // "Name"
    constexpr XLabelTextID C_channelInputCaptionID = 284;        // "Input "
    constexpr XLabelTextID C_channelOutputCaptionID = 285;       // "Output "
    constexpr XLabelTextID C_channelReceiveTitleID = 286;        // "Receive Channels"
    constexpr XLabelTextID C_channelTransmitTitleID = 287;       // "Transmit Channels"
    constexpr XLabelTextID C_channelMuteLabelID = 288;           // "Mute"
    constexpr XLabelTextID C_channelUnmuteLabelID = 289;         // "UnMute"
    constexpr XLabelTextID C_channelMuteAllLabelID = 290;        // "Mute All Channels"
    constexpr XLabelTextID C_channelUnmuteAllLabelID = 291;      // "UnMute All Channels"
    constexpr XLiteralID C_channelNotSupportedLiteralID = 327;   // "Operation not supported by this device type."

    // Layout: two frames splitting the page 40 : 60, the column headers and the rows below them.
    constexpr int C_channelFrameInset = 10;
    constexpr int C_channelHeaderY = 75;
    constexpr int C_channelCaptionX = 20, C_channelCaptionWidth = 60;
    constexpr int C_channelReceiveFieldX = 90;
    constexpr int C_channelRowHeight = 20;
    constexpr int C_channelMuteWidth = 40, C_channelMuteRightGap = 60;
    constexpr int C_channelAllWidth = 100, C_channelAllRightGap = 120, C_channelMuteAllY = 30, C_channelUnmuteAllY = 50;

    const char* const C_channelInputHandler = "XDanteDeviceSetupChannelScreen::XdanteConnectionInputModifiedHandler";
    const char* const C_channelOutputHandler = "XDanteDeviceSetupChannelScreen::XdanteConnectionOutputModifiedHandler";

    // The page's two halves at width w: the receive side up to `left`, the transmit side after it.
    struct XChannelColumns
    {
        explicit XChannelColumns (int w) : left ((int) (0.4 * w)), right ((int) (0.6 * w)), col ((right - 160) / 2) {}
        const int left, right, col;
    };
}

XDanteDeviceSetupChannelScreen::XDanteDeviceSetupChannelScreen()
{
    for (int row = 0; row < C_maxRows; ++row)
    {
        receiveNames[(size_t) row].XsetPropertyID (C_receiveNameFirstID + row);
        receiveNames[(size_t) row].XaddPropertyBoxListener (this);
        transmitLabels[(size_t) row].XsetPropertyID (C_transmitLabelFirstID + row);
        transmitLabels[(size_t) row].XaddPropertyBoxListener (this);

        auto& name = transmitNames[(size_t) row];
        name.setEditable (false);
        name.setJustificationType (Justification::centredRight);
        name.setColour (Label::backgroundColourId, XGUIConstant::C_dialogEditorDisabledBackgroundColour);

        auto& mute = muteButtons[(size_t) row];
        mute.setButtonText (XLabelText::XgetLabel (C_channelMuteLabelID));
        mute.addListener (this);
    }

    muteAllButton.setButtonText (XLabelText::XgetLabel (C_channelMuteAllLabelID));
    muteAllButton.addListener (this);
    unmuteAllButton.setButtonText (XLabelText::XgetLabel (C_channelUnmuteAllLabelID));
    unmuteAllButton.addListener (this);
}

XDanteDeviceSetupChannelScreen::~XDanteDeviceSetupChannelScreen()
{
    XdeActivateScreen();
}

//==============================================================================
int XDanteDeviceSetupChannelScreen::xrowsFor (int count, const char* side)
{
    if (count > C_maxRows)
        XLogger::Xlog (XLogLevelWarning, "XDanteDeviceSetupChannelScreen::XactivateScreen: " + String (count) + " " + side
                                             + " channels, the first " + String (C_maxRows) + " are shown");

    return jlimit (0, C_maxRows, count);
}

bool XDanteDeviceSetupChannelScreen::xhasRow (int channel, const char* handler)
{
    if (channel >= C_maxRows)
    {
        XLogger::Xlog (XLogLevelError, String (handler) + ": channel number too large:" + String (channel));
        return false;
    }
    if (channel < 0)
    {
        XLogger::Xlog (XLogLevelError, String (handler) + ": channel number negative:" + String (channel));
        return false;
    }
    return true;
}

void XDanteDeviceSetupChannelScreen::XactivateScreen (XDanteConnectionDetailDevice* newDevice, bool standAlone)
{
    if (device != nullptr)
        device->XremoveDanteConnectionListener (this);

    XDanteDeviceSetupScreen::XactivateScreen (newDevice, standAlone);
    if (device == nullptr)
        return;

    const int receiveCount = xrowsFor (device->XgetDanteNumOfInput(), "receive");
    const int transmitCount = xrowsFor (device->XgetDanteNumOfOutput(), "transmit");

    if (receiveCount != receiveRows)
        xshowReceiveRows (receiveCount);
    if (transmitCount != transmitRows)
        xshowTransmitRows (transmitCount);

    for (auto* all : { &muteAllButton, &unmuteAllButton })
    {
        if (transmitRows > 0)
            addAndMakeVisible (all);
        else
            removeChildComponent (all);
    }

    // The tables hold C_maxRows entries; the rows shown never pass them.
    if (const auto* names = device->XgetDanteReceiveChannelNames())
        for (int row = 0; row < receiveRows; ++row)
            receiveNames[(size_t) row].XsetValue ((*names)[(size_t) row]);

    const auto* names = device->XgetDanteTransmitChannelNames();
    const auto* labels = device->XgetDanteTransmitChannelLabels();
    const auto* muted = device->XgetDanteTransmitChannelMuteStates();
    if (names != nullptr && labels != nullptr && muted != nullptr)
        for (int row = 0; row < transmitRows; ++row)
        {
            transmitLabels[(size_t) row].XsetValue ((*labels)[(size_t) row]);
            transmitNames[(size_t) row].setText ((*names)[(size_t) row], dontSendNotification);
            xshowMuteState (row, (*muted)[(size_t) row]);
        }

    const auto before = getBounds();
    setBounds (0, 0, getWidth(), jmax (receiveRows, transmitRows) * C_rowStep + C_heightBelowRows);
    if (getBounds() == before)
        resized();
    repaint();

    device->XaddDanteConnectionListener (this);
}

void XDanteDeviceSetupChannelScreen::XdeActivateScreen()
{
    if (device != nullptr && ! XisDeviceGoing())
        device->XremoveDanteConnectionListener (this);

    XDanteDeviceSetupScreen::XdeActivateScreen();
}

void XDanteDeviceSetupChannelScreen::xshowReceiveRows (int count)
{
    for (int row = 0; row < C_maxRows; ++row)
    {
        auto* field = receiveNames[(size_t) row].XgetPropertyUI();
        if (row < count)
            addAndMakeVisible (field);
        else if (row < receiveRows)
            removeChildComponent (field);
    }
    receiveRows = count;
}

void XDanteDeviceSetupChannelScreen::xshowTransmitRows (int count)
{
    for (int row = 0; row < C_maxRows; ++row)
    {
        Component* parts[] = { transmitLabels[(size_t) row].XgetPropertyUI(), &transmitNames[(size_t) row], &muteButtons[(size_t) row] };
        for (auto* part : parts)
        {
            if (row < count)
                addAndMakeVisible (part);
            else if (row < transmitRows)
                removeChildComponent (part);
        }
    }
    transmitRows = count;
}

void XDanteDeviceSetupChannelScreen::xshowMuteState (int row, bool muted)
{
    muteButtons[(size_t) row].setButtonText (XLabelText::XgetLabel (muted ? C_channelUnmuteLabelID : C_channelMuteLabelID));
}

bool XDanteDeviceSetupChannelScreen::xcurrentMuteState (int row) const
{
    if (const auto* muted = device->XgetDanteTransmitChannelMuteStates())
        return (*muted)[(size_t) row];

    return device->XgetDanteTransmitChannelMuteState (row);
}

//==============================================================================
void XDanteDeviceSetupChannelScreen::XdanteConnectionInputModifiedHandler (KorvelDanteConnectionChangeType type,
                                                                           XBaseDevice* source, int channel)
{
    if (! xhasRow (channel, C_channelInputHandler) || device == nullptr || source == nullptr)
        return;

    if (type == KorvelDanteReceiveNameChanged || type == KorvelDanteReceiveNameConfirmed)
        receiveNames[(size_t) channel].XsetValue (source->XgetDanteReceiveChannelName (channel));
}

void XDanteDeviceSetupChannelScreen::XdanteConnectionOutputModifiedHandler (KorvelDanteConnectionChangeType type,
                                                                            XBaseDevice* source, int channel)
{
    if (! xhasRow (channel, C_channelOutputHandler) || device == nullptr || source == nullptr)
        return;

    switch (type)
    {
        case KorvelDanteTransmitNameChanged:
        case KorvelDanteTransmitNameConfirmed:
            transmitNames[(size_t) channel].setText (source->XgetDanteTransmitChannelName (channel), dontSendNotification);
            break;
        case KorvelDanteTransmitLabelChanged:
        case KorvelDanteTransmitLabelConfirmed:
            transmitLabels[(size_t) channel].XsetValue (source->XgetDanteTransmitChannelLabel (channel));
            break;
        case KorvelDanteTransmitMuteChanged:
        case KorvelDanteTransmitMuteConfirmed:
            xshowMuteState (channel, source->XgetDanteTransmitChannelMuteState (channel));
            break;
        default:
            break;
    }
}

void XDanteDeviceSetupChannelScreen::xwarnRefused()
{
    XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_channelNotSupportedLiteralID));
}

void XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler (int propertyID, var& value)
{
    const int receiveRow = propertyID - C_receiveNameFirstID;
    const int transmitRow = propertyID - C_transmitLabelFirstID;
    const String text = value.toString();

    if (receiveRow >= 0 && receiveRow < C_maxRows)
    {
        if (device == nullptr || device->XconfigSetDeviceReceiveChannelName ((unsigned int) receiveRow, text))
            return;

        receiveNames[(size_t) receiveRow].XsetValue (device->XgetDanteReceiveChannelName (receiveRow));
        xwarnRefused();
    }
    else if (transmitRow >= 0 && transmitRow < C_maxRows)
    {
        if (device == nullptr || device->XconfigSetDeviceTransmitChannelLabel ((unsigned int) transmitRow, text))
            return;

        transmitLabels[(size_t) transmitRow].XsetValue (device->XgetDanteTransmitChannelLabel (transmitRow));
        xwarnRefused();
    }
    else
    {
        XLogger::Xlog (XLogLevelError, "XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler: Invalid Property ID:" + String (propertyID));
    }
}

void XDanteDeviceSetupChannelScreen::xmuteAll (bool muted)
{
    // A unit that refuses one channel refuses the operation: the rest are not asked.
    for (int row = 0; row < transmitRows; ++row)
        if (! device->XconfigSetDeviceTransmitChannelMute ((unsigned int) row, muted))
        {
            xwarnRefused();
            return;
        }
}

void XDanteDeviceSetupChannelScreen::buttonClicked (Button* button)
{
    XDanteDeviceSetupScreen::buttonClicked (button);
    if (device == nullptr)
        return;

    if (button == &muteAllButton || button == &unmuteAllButton)
    {
        xmuteAll (button == &muteAllButton);
        return;
    }

    for (int row = 0; row < C_maxRows; ++row)
        if (button == &muteButtons[(size_t) row])
        {
            // The text changes when the unit reports the new state; a refusal leaves it as it is.
            if (! device->XconfigSetDeviceTransmitChannelMute ((unsigned int) row, ! xcurrentMuteState (row)))
                xwarnRefused();
            return;
        }
}

void XDanteDeviceSetupChannelScreen::changeListenerCallback (ChangeBroadcaster* source)
{
    XDanteDeviceSetupScreen::changeListenerCallback (source);
    repaint();
}

//==============================================================================
void XDanteDeviceSetupChannelScreen::paint (Graphics& g)
{
    if (device == nullptr)
        return;

    const int w = getWidth(), h = getHeight();
    const XChannelColumns columns (w);
    const int left = columns.left, right = columns.right, col = columns.col;
    const int inset = C_channelFrameInset;

    XConsoleDialogLayout::XpaintGroupFrame (g, { inset, inset, left - 2 * inset, h - 2 * inset });
    XConsoleDialogLayout::XpaintGroupFrame (g, { left + inset, inset, right - 2 * inset, h - 2 * inset });

    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    const auto text = [&g] (const String& s, int x, int y, int width, Justification justification)
    {
        g.drawText (s, x, y, width, C_channelRowHeight, justification, true);
    };

    text (XLabelText::XgetLabel (C_channelReceiveTitleID), 2 * inset, inset, left - 4 * inset, Justification::centred);
    text (XLabelText::XgetLabel (C_channelTransmitTitleID), left + 2 * inset, inset, right - 4 * inset, Justification::centred);

    const String& name = XLabelText::XgetLabel (C_channelNameCaptionID);
    text (name, 80, C_channelHeaderY, left - 120, Justification::centred);
    text (name, left + 80, C_channelHeaderY, col, Justification::centred);
    text (XLabelText::XgetLabel (C_channelLabelCaptionID), left + col + 100, C_channelHeaderY, col, Justification::centred);

    const String& input = XLabelText::XgetLabel (C_channelInputCaptionID);
    const String& output = XLabelText::XgetLabel (C_channelOutputCaptionID);
    for (int row = 0; row < receiveRows; ++row)
        text (input + String (row + 1), C_channelCaptionX, C_firstRowY + C_rowStep * row, C_channelCaptionWidth,
              Justification::centredRight);
    for (int row = 0; row < transmitRows; ++row)
        text (output + String (row + 1), left + C_channelCaptionX, C_firstRowY + C_rowStep * row, C_channelCaptionWidth,
              Justification::centredRight);
}

void XDanteDeviceSetupChannelScreen::resized()
{
    const int w = getWidth();
    const XChannelColumns columns (w);
    const int left = columns.left, col = jmax (0, columns.col);

    for (int row = 0; row < receiveRows; ++row)
        receiveNames[(size_t) row].XgetPropertyUI()->setBounds (C_channelReceiveFieldX, C_firstRowY + C_rowStep * row,
                                                                 jmax (0, left - 120), C_channelRowHeight);

    for (int row = 0; row < transmitRows; ++row)
    {
        const int y = C_firstRowY + C_rowStep * row;
        transmitNames[(size_t) row].setBounds (left + 90, y, col, C_channelRowHeight);
        transmitLabels[(size_t) row].XgetPropertyUI()->setBounds (left + col + 100, y, col, C_channelRowHeight);
        muteButtons[(size_t) row].setBounds (w - C_channelMuteRightGap, y, C_channelMuteWidth, C_channelRowHeight);
    }

    muteAllButton.setBounds (w - C_channelAllRightGap, C_channelMuteAllY, C_channelAllWidth, C_channelRowHeight);
    unmuteAllButton.setBounds (w - C_channelAllRightGap, C_channelUnmuteAllY, C_channelAllWidth, C_channelRowHeight);
}
