#pragma once

#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupScreen.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionListener.h"

#include <array>

class XCabrelonPhysicalDevice;

/*  The network page of the Dante setup dialogs: for each Dante interface of the unit (at most
    two) its MAC, address, subnet mask, gateway and DHCP state, which the user can change and send
    to the unit, and below them the interfaces' traffic and error counts, which follow the unit's
    periodic statistics while the page is shown.

    A unit that is a Dante module of a Cabrelon device takes both ports at once through the
    device's own network settings; any other unit takes each changed interface on its own. Success
    is reported only when the unit took the settings. An address the unit does not give (the
    device no longer mapped) reads as 0.0.0.0. Message thread only. */
class XDanteDeviceSetupNetworkScreen : public XDanteDeviceSetupScreen,
                                       public XDanteDetailListener,
                                       public TextEditor::Listener
{
public:
    XDanteDeviceSetupNetworkScreen();
    ~XDanteDeviceSetupNetworkScreen() override;

    void XactivateScreen (XDanteConnectionDetailDevice* device, bool standAlone) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (ChangeBroadcaster* source) override;
    void buttonClicked (Button* button) override;
    void XdanteDeviceDetailUpdatedHandler() override;
    void paint (Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;

    // Loads the interfaces' values from the unit into the fields (nothing while editing).
    void xupdateNetworkDataFromProxy();
    void xsetNetworkEditorEnableState (int interface, bool enable);
    // Parses every field of every interface into the edited values; at the first field that does
    // not parse the user is warned, that field goes back to the unit's value, and false is given.
    bool xobtainNetworkSettingFromUI();

    // A utilisation as the page shows it: below 1000 in Kbps, otherwise whole Mbps.
    static String XformatUtilisation (unsigned int value);

    static constexpr int C_maxInterfaces = 2;
    using XAddress = std::array<unsigned char, 4>;
    enum XField { addressField, maskField, gatewayField, fieldCount };

    bool XisInterfacesSectionShown() const noexcept            { return interfacesShown; }
    bool XisStatisticsSectionShown() const noexcept            { return statisticsShown; }
    int XgetInterfacesTop() const noexcept                     { return interfacesTop; }
    int XgetStatisticsTop() const noexcept                     { return statisticsTop; }
    int XgetInterfaceCount() const noexcept                    { return interfaceCount; }
    bool XisEditing() const noexcept                           { return editing; }
    const XAddress& XgetEditedValue (int interface, XField field) const noexcept   { return values[(size_t) interface][(size_t) field]; }
    bool XgetEditedDHCP (int interface) const noexcept         { return dhcp[(size_t) interface]; }

    TextEditor& XgetField (int interface, XField field) noexcept   { return fields[(size_t) interface][(size_t) field]; }
    ToggleButton& XgetDHCPToggle (int interface) noexcept          { return dhcpToggles[(size_t) interface]; }
    TextButton& XgetChangeButton() noexcept                    { return changeButton; }
    TextButton& XgetApplyButton() noexcept                     { return applyButton; }
    TextButton& XgetCancelButton() noexcept                    { return cancelButton; }
    TextButton& XgetResetButton() noexcept                     { return resetButton; }

    static constexpr int C_firstSectionTop = 10;
    static constexpr int C_interfacesAdvance = 215, C_statisticsAdvance = 115;
    static constexpr int C_interfacesBoxHeight = 205, C_statisticsBoxHeight = 105;
    static constexpr int C_columnX = 195, C_columnMargin = 265, C_columnGap = 5;

private:
    // The unit's current value of a field, 0.0.0.0 when it gives none.
    XAddress xdeviceValue (int interface, XField field) const;
    // The field's text into its edited value; false (the user warned, the field and value set
    // back to the unit's) when it does not parse.
    bool xreadField (int interface, XField field);
    void xshowEditButtons (bool editingNow);
    void xleaveEditing();
    void xapply();
    // Both ports at once through the Cabrelon device's own settings.
    void xsendToCabrelon (XCabrelonPhysicalDevice& cabrelon);
    // Each changed interface on its own.
    void xsendInterfaces();
    int xcolumnWidth() const noexcept    { return (getWidth() - C_columnMargin) / 2; }

    std::array<std::array<TextEditor, fieldCount>, C_maxInterfaces> fields;
    std::array<ToggleButton, C_maxInterfaces> dhcpToggles;
    TextButton changeButton, applyButton, cancelButton, resetButton;

    std::array<std::array<XAddress, fieldCount>, C_maxInterfaces> values {};
    std::array<bool, C_maxInterfaces> dhcp {};
    bool interfacesShown = false, statisticsShown = false;
    int interfacesTop = 0, statisticsTop = 0;
    int interfaceCount = 0;
    bool editing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDeviceSetupNetworkScreen)
};
