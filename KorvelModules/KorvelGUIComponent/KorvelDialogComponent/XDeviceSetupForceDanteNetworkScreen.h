#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionListener.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

#include <array>

/*  The "Dante Network Setup" page of the forced-Dante setup dialog: for a Cabrelon-family device
    that reports a Dante interface which no Dante device on the network answers for, it shows the
    primary Dante interface's address, subnet mask, gateway and DHCP flag as the device itself
    reports them, and writes new ones through the device ("Change Network Configuration", then
    Apply). The secondary interface is sent as 0.0.0.0 with DHCP on. A red explanation of why the
    page exists is always shown; without a device it is all the page shows.

    Idle, the fields are greyed and follow the device's change messages; while editing they are
    left alone. Message thread only; the settings are queued on the device's proxy, and the only
    answer the page gets is whether the proxy took them. */
class XDeviceSetupForceDanteNetworkScreen : public XDeviceSetupScreen,
                                            public XDanteDetailListener,
                                            public TextEditor::Listener
{
public:
    using XAddress = std::array<unsigned char, 4>;

    XDeviceSetupForceDanteNetworkScreen();
    ~XDeviceSetupForceDanteNetworkScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (ChangeBroadcaster* source) override;
    void buttonClicked (Button* button) override;
    // Refreshes from the device and repaints (the page does not register for it itself).
    void XdanteDeviceDetailUpdatedHandler() override;
    void paint (Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;

    //==============================================================================
    // The settings being edited.
    struct XSetting
    {
        XAddress ip {}, subnetMask {}, gateway {};
        bool dhcp = false;
    };

    const XSetting& XgetSetting() const noexcept        { return setting; }
    bool XisShown() const noexcept                      { return shown; }
    bool XisEditing() const noexcept                    { return editing; }
    int XgetGroupTop() const noexcept                   { return groupTop; }
    TextEditor& XgetIPEditor() noexcept                 { return ipEditor; }
    TextEditor& XgetSubnetMaskEditor() noexcept         { return maskEditor; }
    TextEditor& XgetGatewayEditor() noexcept            { return gatewayEditor; }
    ToggleButton& XgetDHCPToggle() noexcept             { return dhcpToggle; }
    TextButton& XgetChangeButton() noexcept             { return changeButton; }
    TextButton& XgetApplyButton() noexcept              { return applyButton; }
    TextButton& XgetCancelButton() noexcept             { return cancelButton; }

    // The page's heights with and without a device, the group top before and after a device
    // was shown, and the group's height.
    static constexpr int C_shownHeight = 270, C_emptyHeight = 80;
    static constexpr int C_initialGroupTop = 70, C_shownGroupTop = 80;
    static constexpr int C_groupHeight = 180;
    // The red explanation's box: (50, 20, W - 100, 50), at most this many lines.
    static constexpr int C_explanationTop = 20, C_explanationHeight = 50, C_explanationLines = 10;

    // The secondary Dante interface as sent: 0.0.0.0 with DHCP on.
    static const XAddress C_emptyIP;

private:
    enum class XField { ip, subnetMask, gateway };

    XAddress xdeviceAddress (XField field) const;
    XAddress& xsettingAddress (XField field);
    bool xreadField (TextEditor& editor, XField field);

    void xupdateNetworkDataFromProxy();
    void xsetNetworkEditorEnableState (bool editingNow);
    // IP address, mask and gateway in that order; false at the first that does not parse.
    bool xobtainNetworkSettingFromUI();

    void xbeginEditing();
    void xapply();
    // Back to idle: "Change Network Configuration" shown again, Apply and Cancel gone.
    void xleaveEditing();

    bool shown = false;
    int groupTop = C_initialGroupTop;
    bool editing = false;

    TextEditor ipEditor, maskEditor, gatewayEditor;
    ToggleButton dhcpToggle;
    TextButton changeButton, applyButton, cancelButton;
    XSetting setting;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupForceDanteNetworkScreen)
};
