#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogScreenListener.h"
#include "KorvelUtility/KorvelGUIUtility/XWorkAreaWindow.h"
#include "KorvelUtility/XLanguage.h"

/*  The basic page of the controller settings: the user-interface language (the languages the
    edition offers), the controller's own device name, its IP address (the host's addresses and
    the stored one) and its stored MAC address. The page shows and hands out the choices; the
    dialog stores them.

    The filling and storing steps are static, so that the controller's own settings screens
    offer the same choices and store them the same way. Message thread only. */
class XControlConfigScreen : public XWorkAreaWindow,
                             public Button::Listener,
                             public Slider::Listener
{
public:
    XControlConfigScreen();
    ~XControlConfigScreen() override;

    void XaddScreenListener (XDialogScreenListener* listener)       { screenListeners.add (listener); }
    void XremoveScreenListener (XDialogScreenListener* listener)    { screenListeners.remove (listener); }

    // Fills the page from the settings: the language at index LANGUAGE, the own device's name,
    // the host's addresses with LAST_USED_IP selected (added last when the host lacks it), and
    // LAST_USED_MAC.
    void XloadDialogData();
    // The item ID selected in the language box (language number + 1), 0 when none.
    int XgetLanguageSelectedID() const      { return languageBox.getSelectedId(); }
    String XgetIpAddress() const            { return addressBox.getText(); }
    void XsetScreenWidth (int width);
    void xlayoutScreen();

    int XgetContentHeight() const noexcept  { return contentHeight; }
    int XgetTopOffset() const noexcept      { return topOffset; }
    ComboBox& XgetLanguageBox() noexcept    { return languageBox; }
    ComboBox& XgetAddressBox() noexcept     { return addressBox; }
    Label& XgetDeviceNameLabel() noexcept   { return deviceNameValue; }
    Label& XgetMacLabel() noexcept          { return macValue; }
    Label& XgetNameLabel (int row) noexcept;

    void resized() override;
    void buttonClicked (Button*) override {}
    void sliderValueChanged (Slider*) override {}

    //==============================================================================
    // One language item per language the current edition offers, item ID language number + 1.
    static void XfillLanguageBox (ComboBox& box);
    // The host's IPv4 addresses (item IDs from 1) and the stored one selected; a stored address
    // the host lacks is added last, an empty one adds nothing and leaves no selection.
    static void XfillAddressBox (ComboBox& box, const String& stored);
    // Stores the language (selected item ID - 1, when it names one and differs) and the address
    // (when it differs) in the settings.
    static void XstoreBasicChoices (int languageSelectedID, const String& address);

    // Which languages each edition offers (1 = offered), by edition and language number.
    static constexpr int C_editionCount = 9;
    static const uint8 C_languageOEMSupport[C_editionCount][C_languageCount];

    static constexpr int C_baseHeight = 220;

private:
    ListenerList<XDialogScreenListener> screenListeners;
    int pageWidth = 480;
    int contentHeight = 260;
    int topOffset = 0;
    Label languageName, deviceName, addressName, macName;
    ComboBox languageBox;
    Label deviceNameValue;
    ComboBox addressBox;
    Label macValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlConfigScreen)
};

/*  The advanced page: the device offline detection interval, the DSP re-sync interval, the device
    polling interval and the DSP parameter read mode, each with a description under its box. The
    choice tables are the one copy the controller's own advanced screen maps through as well. */
class XControlConfigAdvanceScreen : public XWorkAreaWindow
{
public:
    XControlConfigAdvanceScreen();
    ~XControlConfigAdvanceScreen() override;

    // Each interval box selects the first choice at least as long as the stored value and keeps
    // its selection when none is; the read mode follows FULL_PARAM_READ.
    void XloadDialogData();
    int XgetToranceSelectedID() const                   { return offlineBox.getSelectedId(); }
    int XgetPeriodicDSPSyncSelectedID() const           { return dspSyncBox.getSelectedId(); }
    int Xget3rdPartyPeriodicSyncSelectedID() const      { return pollingBox.getSelectedId(); }
    bool XgetFullRead() const                           { return readModeBox.getSelectedId() == 2; }
    void XsetScreenWidth (int width);
    void xlayoutScreen();

    int XgetContentHeight() const noexcept  { return contentHeight; }
    int XgetTopOffset() const noexcept      { return topOffset; }
    // 0 offline detection, 1 DSP re-sync, 2 device polling, 3 read mode.
    ComboBox& XgetChoiceBox (int row) noexcept;
    Label& XgetNameLabel (int row) noexcept;
    Label& XgetDescriptionLabel (int row) noexcept;

    void resized() override;

    //==============================================================================
    static const int C_offlineToranceTime[3];
    static const int C_offlineToranceName[3];
    static const int C_periodicDSPDataSyncTime[7];
    static const int C_periodicDSPDataSyncName[7];
    static const int C_periodic3rdPartyDataSyncTime[7];
    static const int C_periodic3rdPartyDataSyncName[7];
    static const int C_fullReadDesc[2];

    // The boxes of the four choices filled with their texts (item ID = position + 1).
    static void XfillChoiceBoxes (ComboBox& offline, ComboBox& dspSync, ComboBox& polling, ComboBox& readMode);
    // The boxes set from the settings as XloadDialogData describes.
    static void XselectStoredChoices (ComboBox& offline, ComboBox& dspSync, ComboBox& polling, ComboBox& readMode);
    // Stores the seconds of each selected interval (a box without a valid selection leaves its
    // setting) and the read mode in the settings.
    static void XstoreChoices (int offlineSelectedID, int dspSyncSelectedID, int pollingSelectedID, bool fullRead);

    // The seconds of the choice the item ID names, or -1 when the ID names none.
    template <size_t count>
    static int XchoiceSeconds (const int (&table)[count], int selectedID)
    {
        return isPositiveAndBelow (selectedID - 1, (int) count) ? table[selectedID - 1] : -1;
    }

    static constexpr int C_baseHeight = 292;

private:
    int pageWidth = 480;
    int contentHeight = 260;
    int topOffset = 0;
    Label names[4];
    ComboBox offlineBox, dspSyncBox, pollingBox, readModeBox;
    Label descriptions[4];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlConfigAdvanceScreen)
};
