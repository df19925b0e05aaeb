#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionListener.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyInputBox.h"

#include <array>

/*  The "Dante Channel Setup" page of the Dante setup dialogs: the receive channels of one Dante
    unit with their editable names on the left, its transmit channels with their fixed names,
    editable labels and a mute button each on the right, and two buttons that mute or unmute
    every transmit channel. Edits are sent at once through the attached detail device; what the
    page shows comes back through the device's connection notifications. A command the unit
    refuses puts the row back to the unit's value and tells the user that the device type does
    not support the operation.

    The page has C_maxRows rows a side, standing for channels 0 to 127, as the unit's channel
    tables hold that many entries: a unit reporting more channels shows and is read for its first
    C_maxRows only (logged), and a notification for a channel past them is logged and dropped.
    The rows shown persist between activations and are laid again only when a count changes.
    Message thread only. */
class XDanteDeviceSetupChannelScreen : public XDanteDeviceSetupScreen,
                                       public XDanteConnectionListener,
                                       public XPropertyInputBoxListener
{
public:
    XDanteDeviceSetupChannelScreen();
    ~XDanteDeviceSetupChannelScreen() override;

    // Shows the unit's channels and sets the page's height; without a device nothing changes.
    void XactivateScreen (XDanteConnectionDetailDevice* device, bool standAlone) override;
    void XdeActivateScreen() override;

    void XdanteConnectionInputModifiedHandler (KorvelDanteConnectionChangeType type, XBaseDevice* device, int channel) override;
    void XdanteConnectionOutputModifiedHandler (KorvelDanteConnectionChangeType type, XBaseDevice* device, int channel) override;
    // A receive name (IDs 1001 on) or a transmit label (IDs 2001 on) the user committed.
    void XpropertyDataChangedHandler (int propertyID, var& value) override;

    void buttonClicked (Button* button) override;
    void changeListenerCallback (ChangeBroadcaster* source) override;
    void paint (Graphics& g) override;
    void resized() override;

    static constexpr int C_maxRows = 128;
    static constexpr int C_receiveNameFirstID = 1001;
    static constexpr int C_transmitLabelFirstID = 2001;
    static constexpr int C_rowStep = 23;
    static constexpr int C_firstRowY = 95;
    static constexpr int C_heightBelowRows = 115;

    // For the tests, the fuzz target and the benchmark: the rows and buttons as shown.
    int XgetReceiveRowsShown() const noexcept                   { return receiveRows; }
    int XgetTransmitRowsShown() const noexcept                  { return transmitRows; }
    XStringInputTextBox& XgetReceiveNameBox (int row)           { return receiveNames[(size_t) row]; }
    XStringInputTextBox& XgetTransmitLabelBox (int row)         { return transmitLabels[(size_t) row]; }
    Label& XgetTransmitNameLabel (int row)                      { return transmitNames[(size_t) row]; }
    TextButton& XgetMuteButton (int row)                        { return muteButtons[(size_t) row]; }
    TextButton& XgetMuteAllButton() noexcept                    { return muteAllButton; }
    TextButton& XgetUnmuteAllButton() noexcept                  { return unmuteAllButton; }

private:
    // The channel count of one side as rows: 0 to C_maxRows, a larger count logged.
    static int xrowsFor (int count, const char* side);
    // Whether a notified channel has a row; a channel past the rows is logged under `handler`.
    static bool xhasRow (int channel, const char* handler);
    void xshowReceiveRows (int count);
    void xshowTransmitRows (int count);
    void xshowMuteState (int row, bool muted);
    bool xcurrentMuteState (int row) const;
    void xmuteAll (bool muted);
    static void xwarnRefused();

    std::array<XStringInputTextBox, C_maxRows> receiveNames;
    std::array<XStringInputTextBox, C_maxRows> transmitLabels;
    std::array<Label, C_maxRows> transmitNames;
    std::array<TextButton, C_maxRows> muteButtons;
    TextButton muteAllButton, unmuteAllButton;
    int receiveRows = 0, transmitRows = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDeviceSetupChannelScreen)
};
