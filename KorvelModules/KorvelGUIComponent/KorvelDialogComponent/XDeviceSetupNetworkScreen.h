#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"
#include "KorvelUtility/XTimeZone.h"

#include <array>

class XCabrelonPhysicalDevice;
class XTaldorDSPDeviceProxy;

/*  The "Network" page of the device setup dialogs. For a device of the Cabrelon family (the
    Taldor units included) it shows three blocks, each only where the device supports it:

    - "Control Network": IP address, subnet mask, gateway, DHCP and, for Taldor units, the DNS
      server; changed after "Change Network Configuration", checked and sent by Apply;
    - "DNS and Time Zone": the processor's clock (Taldor processors, read once a second), the
      DNS server of units outside the Taldor family, network time, the time zone, a custom zone
      value and the zone's daylight-saving flag; changed after "Change Time Configuration";
    - "Connectivity Test": the TCP and UDP test results and the UDP loop statistic with its
      response-time chart.

    The screen keeps a working copy of the settings, filled from the device and from the
    editors; while a block is being edited the device's updates leave that block alone.

    Message thread only. Every command to the device is queued on its proxy's workers; the
    results come back as the device's notices and the processor proxy's clock letter ("o").
    Deactivation and destruction stop a running loop test (before the device is let go), the
    proxy's action messages and the clock timer. */
class XDeviceSetupNetworkScreen : public XDeviceSetupScreen,
                                  public XModalDialogResultListener,
                                  public TextEditor::Listener,
                                  public ComboBox::Listener,
                                  public ActionListener,
                                  public Timer
{
public:
    using XAddress = std::array<unsigned char, 4>;

    // The screen's copy of the device's settings.
    struct XWorkingSetting
    {
        XAddress ip {}, subnetMask {}, gateway {}, dns {};
        bool dhcp = false;
        bool ntp = false;
        KorvelTimeZoneIndex timeZoneIndex = 0;
        String timeZoneValue;
        bool daylightSaving = false;
    };

    XDeviceSetupNetworkScreen();
    ~XDeviceSetupNetworkScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;

    void XmodalDialogResultCallback (int dialogID, int result) override;
    void paint (Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void comboBoxChanged (ComboBox* box) override;
    void actionListenerCallback (const String& message) override;
    void timerCallback() override;
    void changeListenerCallback (ChangeBroadcaster* source) override;
    void buttonClicked (Button* button) override;

    //==============================================================================
    // What the page shows and holds, for its hosts and tests.
    const XWorkingSetting& XgetWorkingSetting() const noexcept    { return working; }
    bool XisNetworkBlockShown() const noexcept    { return networkShown; }
    bool XisTimeBlockShown() const noexcept       { return timeShown; }
    bool XisTestBlockShown() const noexcept       { return testShown; }
    int XgetNetworkTop() const noexcept           { return networkTop; }
    int XgetTimeTop() const noexcept              { return timeTop; }
    int XgetTestTop() const noexcept              { return testTop; }
    bool XisEditingNetwork() const noexcept       { return editingNetwork; }
    bool XisEditingTime() const noexcept          { return editingTime; }
    bool XisStatisticRunning() const noexcept     { return statisticRunning; }
    const StringArray& XgetInterfaceList() const noexcept    { return interfaceList; }
    XTaldorDSPDeviceProxy* XgetProcessorProxy() const noexcept    { return processorProxy; }

    TextEditor& XgetIPEditor() noexcept               { return ipEditor; }
    TextEditor& XgetSubnetMaskEditor() noexcept       { return maskEditor; }
    TextEditor& XgetGatewayEditor() noexcept          { return gatewayEditor; }
    TextEditor& XgetNetworkDNSEditor() noexcept       { return networkDNSEditor; }
    ToggleButton& XgetDHCPToggle() noexcept           { return dhcpToggle; }
    TextButton& XgetChangeNetworkButton() noexcept    { return changeNetworkButton; }
    TextButton& XgetNetworkApplyButton() noexcept     { return networkApplyButton; }
    TextButton& XgetNetworkCancelButton() noexcept    { return networkCancelButton; }
    TextEditor& XgetTimeDNSEditor() noexcept          { return timeDNSEditor; }
    ToggleButton& XgetNTPToggle() noexcept            { return ntpToggle; }
    ComboBox& XgetTimeZoneBox() noexcept              { return timeZoneBox; }
    TextEditor& XgetCustomZoneEditor() noexcept       { return customZoneEditor; }
    ToggleButton& XgetDaylightSavingToggle() noexcept { return daylightSavingToggle; }
    TextButton& XgetChangeTimeButton() noexcept       { return changeTimeButton; }
    TextButton& XgetTimeApplyButton() noexcept        { return timeApplyButton; }
    TextButton& XgetTimeCancelButton() noexcept       { return timeCancelButton; }
    TextButton& XgetTCPTestButton() noexcept          { return tcpTestButton; }
    TextButton& XgetUDPTestButton() noexcept          { return udpTestButton; }
    TextButton& XgetStatisticButton() noexcept        { return statisticButton; }

    //==============================================================================
    // Block heights as laid out (the frame drawn inside is 10 pixels shorter) and the first top.
    static constexpr int C_firstTop = 10;
    static constexpr int C_networkBlockHeight = 190;
    static constexpr int C_timeBlockHeight = 215;
    static constexpr int C_testBlockHeight = 250;
    static constexpr int C_blockFrameGap = 10;
    static constexpr int C_clockPeriodMs = 1000;
    // The dialog ID of the interface choice.
    static constexpr int C_interfaceDialogID = 1;
    // The chart: its top below the block top, its height, the tallest bar and the column count.
    static constexpr int C_chartTop = 95;
    static constexpr int C_chartHeight = 115;
    static constexpr int C_chartBarMaximum = 98;
    static constexpr int C_chartColumns = 13;
    // Bars from this column on are red: the slowest answers and the failed ones.
    static constexpr int C_chartFirstRedColumn = 10;

    // The bar height and share of a column: none (height 0, share shown false) without a
    // positive total; the height is held to 0..C_chartBarMaximum whatever the counts are.
    static int XgetChartBarHeight (int64 count, int64 total) noexcept;
    static bool XisChartShareShown (int64 count, int64 total) noexcept;
    static String XgetChartShareText (int64 count, int64 total);

    // The address as dotted text in the editor, without a notice.
    static void XshowAddress (TextEditor& editor, const XAddress& address);
    // Parses the editor into `target`; a text that is no dotted address of four numbers 0 to 255
    // shows warning 53 and puts `fallback` (the device's value) into `target` and the editor.
    static bool XreadAddress (TextEditor& editor, XAddress& target, const XAddress& fallback);
    // An editable field's background: enabled or disabled colour.
    static void XsetFieldColour (Component& field, bool enabled);

private:
    enum class XAddressField { ip, subnetMask, gateway, dns };

    XCabrelonPhysicalDevice* xgetCabrelonDevice() const;
    // The device's value of the field; 0.0.0.0 when the device reports none.
    XAddress xdeviceAddress (XAddressField field) const;
    XAddress& xworkingAddress (XAddressField field);
    // Parses the editor into the working field; on a text that is no address: warning 53, the
    // device's value back into the field and the editor, and false.
    bool xreadAddressEditor (TextEditor& editor, XAddressField field);

    void xupdateNetworkDataFromProxy();
    void xsetNetworkEditorEnableState (bool editing);
    void xupdateTimeDataFromProxy();
    void xsetTimeEditorEnableState (bool editing);
    bool xobtainNetworkSettingFromUI();
    bool xobtainTimeSettingFromUI();

    void xbeginNetworkEditing();
    void xapplyNetworkSetting();
    void xleaveNetworkEditing (bool refresh);
    void xbeginTimeEditing();
    void xapplyTimeSetting();
    void xleaveTimeEditing (bool refresh);
    void xshowEditingButtons (bool editing, bool shown, Button& change, Button& apply, Button& cancel);
    // The row (held to the table) becomes the working zone: a custom row takes the given value.
    void xtakeTimeZoneRow (int row, const String& customValue);
    // False when nothing happened (no host address): the click then ends without a repaint.
    bool xtoggleStatistic();
    void xstartStatistic (const String& interfaceAddress);
    // Stops a running loop test on the device, also while the entry is being destroyed.
    void xstopStatistic();
    void xshowStatisticCaption();
    // The work that must end before the device is let go or the screen is destroyed.
    void xstopDeviceWork();

    void xpaintClock (Graphics& g, int width);
    void xpaintTestBlock (Graphics& g, int width);
    void xpaintChart (Graphics& g, int width, const int* counts, int64 total);


    // Block state.
    bool networkShown = false, timeShown = false, testShown = false;
    int networkTop = C_firstTop, timeTop = C_firstTop, testTop = C_firstTop;
    bool taldorDevice = false;
    bool networkSettingAllowed = false;
    bool editingNetwork = false, editingTime = false;
    bool statisticRunning = false;
    bool listeningForResult = false;

    XWorkingSetting working;
    StringArray interfaceList;
    // Not owned; set while the bound device is a Taldor processor (its proxy outlives the entry).
    XTaldorDSPDeviceProxy* processorProxy = nullptr;

    TextEditor ipEditor, maskEditor, gatewayEditor, networkDNSEditor;
    ToggleButton dhcpToggle;
    TextButton changeNetworkButton, networkApplyButton, networkCancelButton;
    TextEditor timeDNSEditor;
    ToggleButton ntpToggle;
    ComboBox timeZoneBox;
    TextEditor customZoneEditor;
    ToggleButton daylightSavingToggle;
    TextButton changeTimeButton, timeApplyButton, timeCancelButton;
    TextButton tcpTestButton, udpTestButton, statisticButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupNetworkScreen)
};
