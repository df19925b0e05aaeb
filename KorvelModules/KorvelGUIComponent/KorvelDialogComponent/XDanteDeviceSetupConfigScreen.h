#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionListener.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupScreen.h"

#include <array>

/*  The "Dante Config" page of the Dante setup dialogs: the device-wide settings of one Dante unit
    (sampling rate, encoding, the clock's preferred-master flag, the unicast latency) and the live
    clock status of its Dante interfaces. Every choice is sent at once through the attached detail
    device; a choice the unit refuses goes back to the unit's value and the user is told that the
    device type does not support the operation. The clock and latency controls follow the unit's
    detail updates; the two lists are rebuilt only when the page is activated.

    The page reads at most the two Dante interfaces a unit has and lists at most C_maxListedValues
    rates or encodings, whatever the unit reports. Message thread only. */
class XDanteDeviceSetupConfigScreen : public XDanteDeviceSetupScreen,
                                      public XDanteDetailListener,
                                      public ComboBox::Listener
{
public:
    XDanteDeviceSetupConfigScreen();
    ~XDanteDeviceSetupConfigScreen() override;

    // Fills the groups from `device` and sets the page's height; without a device the page is
    // 10 pixels high and shows no group.
    void XactivateScreen (XDanteConnectionDetailDevice* device, bool standAlone) override;
    void XdeActivateScreen() override;

    // The unit's details changed: the preferred-master toggle and the latency options follow it.
    void XdanteDeviceDetailUpdatedHandler() override;
    void changeListenerCallback (ChangeBroadcaster* source) override;
    void buttonClicked (Button* button) override;
    void comboBoxChanged (ComboBox* box) override;

    void paint (Graphics& g) override;
    void resized() override;

    //==============================================================================
    // The text of a rate or an encoding as the lists show it.
    static String XformatSamplingRate (unsigned long long rate);
    static String XformatEncoding (unsigned long long encoding);
    // The latency option (0 to 5) that stands for a unit's current latency in microseconds.
    static int XgetLatencyOptionFor (unsigned long long latency) noexcept;
    // Whether the option is offered to a unit with this minimum latency (0 counts as 200).
    static bool XisLatencyOptionAllowed (int option, unsigned long long minimumLatency) noexcept;
    static unsigned long long XgetLatencyOfOption (int option) noexcept;

    // The clock status text as painted ("SYNC" when an interface is in sync), and whether its
    // lamp is lime rather than yellow.
    String XgetClockStatusText() const;
    bool XisClockLampLit() const;

    // For the tests and the fuzz target: the controls and the groups as laid out.
    ComboBox& XgetSamplingRateBox() noexcept                { return samplingRateBox; }
    ComboBox& XgetEncodingBox() noexcept                    { return encodingBox; }
    ToggleButton& XgetPreferredMasterButton() noexcept      { return preferredMasterButton; }
    ToggleButton& XgetLatencyButton (int option)            { return latencyButtons[(size_t) option]; }
    bool XisSettingsGroupShown() const noexcept             { return settingsShown; }
    bool XisClockGroupShown() const noexcept                { return clockShown; }
    bool XisLatencyGroupShown() const noexcept              { return latencyShown; }
    int XgetSettingsTop() const noexcept                    { return settingsTop; }
    int XgetClockTop() const noexcept                       { return clockTop; }
    int XgetLatencyTop() const noexcept                     { return latencyTop; }
    int XgetInterfaceCount() const noexcept                 { return interfaceCount; }

    static constexpr int C_placeholderItemID = 99999;
    static constexpr int C_latencyRadioGroup = 1234;
    static constexpr int C_latencyOptionCount = 6;
    static constexpr int C_maxListedValues = 64;
    static constexpr int C_clockLampSize = 15;
    static constexpr int C_clockLampOffset = 23;            // below the clock group's top

private:
    void xfillList (ComboBox& box, Array<unsigned long long>& held, const Array<unsigned long long>& available,
                    unsigned long long current, int unsupportedLiteral, String (*format) (unsigned long long));
    static void xselectValue (ComboBox& box, const Array<unsigned long long>& held, unsigned long long current);
    void xchooseFromList (ComboBox& box, bool rates);
    void xshowPreferredMaster();
    void xshowLatency();
    static void xwarnRefused();

    bool settingsShown = false, clockShown = false, latencyShown = false;
    int settingsTop = 0, clockTop = 0, latencyTop = 0;
    int interfaceCount = 0;
    Array<unsigned long long> availableRates, availableEncodings;

    ComboBox samplingRateBox, encodingBox;
    ToggleButton preferredMasterButton;
    std::array<ToggleButton, C_latencyOptionCount> latencyButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDeviceSetupConfigScreen)
};
