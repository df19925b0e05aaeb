#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetBaseScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlConfigScreen.h"

/*  The basic page of the settings dialog: the language (the languages the edition offers), this
    controller's device name, its IP address (the host's addresses and the stored one) and its
    stored MAC address. The page only shows and hands out the choices; the dialog stores them. */
class PalvetConfigScreen : public PalvetBaseScreen,
                           public Slider::Listener
{
public:
    PalvetConfigScreen();
    ~PalvetConfigScreen() override;

    // Fills the page from the settings: the language at index LANGUAGE, the own device's name,
    // the host's addresses with LAST_USED_IP selected (added last when the host lacks it), and
    // LAST_USED_MAC.
    void XloadDialogData();
    // The selected item IDs (language number + 1), 0 when none.
    int XgetLanguageSelectedID() const      { return languageCombo.getSelectedId(); }
    String XgetIpAddress() const            { return ipCombo.getText(); }
    void XsetScreenWidth (int width);

    ComboBox& XgetLanguageCombo() noexcept  { return languageCombo; }
    ComboBox& XgetIpCombo() noexcept        { return ipCombo; }
    Label& XgetDeviceNameLabel() noexcept   { return deviceNameValue; }
    Label& XgetMacLabel() noexcept          { return macValue; }

    void resized() override;
    void xrepositionScreenElement (int height, int reserve, int& bottom) override;
    void buttonClicked (Button*) override {}
    void sliderValueChanged (Slider*) override {}

private:
    int pageWidth = 480;
    int pageHeight = 260;
    Label languageCaption, deviceNameCaption, ipCaption, macCaption;
    ComboBox languageCombo;
    Label deviceNameValue;
    ComboBox ipCombo;
    Label macValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetConfigScreen)
};

/*  The advanced page: device offline detection interval, DSP parameter read mode, DSP re-sync
    interval and device polling interval, each with a help button (actions 8 to 11). */
class PalvetConfigAdvanceScreen : public PalvetBaseScreen
{
public:
    PalvetConfigAdvanceScreen();
    ~PalvetConfigAdvanceScreen() override;

    // Each interval combo selects the first choice at least as long as the stored value and
    // keeps its selection when none is; the read mode follows FULL_PARAM_READ.
    void XloadDialogData();
    int XgetToranceSelectedID() const                   { return offlineCombo.getSelectedId(); }
    int XgetPeriodicDSPSyncSelectedID() const           { return dspSyncCombo.getSelectedId(); }
    int Xget3rdPartyPeriodicSyncSelectedID() const      { return pollingCombo.getSelectedId(); }
    bool XgetFullRead() const                           { return readModeCombo.getSelectedId() == 2; }
    void XsetScreenWidth (int width);

    ComboBox& XgetOfflineCombo() noexcept               { return offlineCombo; }
    ComboBox& XgetDSPSyncCombo() noexcept               { return dspSyncCombo; }
    ComboBox& XgetPollingCombo() noexcept               { return pollingCombo; }
    ComboBox& XgetReadModeCombo() noexcept              { return readModeCombo; }
    // 0 offline detection, 1 DSP re-sync, 2 device polling, 3 read mode.
    Button& XgetHelpButton (int index) noexcept;

    void resized() override;
    void xrepositionScreenElement (int height, int reserve, int& bottom) override;
    void buttonClicked (Button* button) override;

    // The choices map through the tables of the designer's advanced page (one copy of them).
    using XChoiceTables = XControlConfigAdvanceScreen;

private:
    int pageWidth = 480;
    int pageHeight = 260;
    Label offlineCaption;
    ImageButton offlineHelp;
    Label dspSyncCaption;
    ImageButton dspSyncHelp;
    Label pollingCaption;
    ImageButton pollingHelp;
    Label readModeCaption;
    ImageButton readModeHelp;
    ComboBox offlineCombo, dspSyncCombo, pollingCombo, readModeCombo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetConfigAdvanceScreen)
};

/*  The help page of one advanced setting: its caption as title, the help text in a framed box,
    and OK (action 12). */
class PalvetConfigHelpScreen : public PalvetBaseScreen
{
public:
    PalvetConfigHelpScreen();
    ~PalvetConfigHelpScreen() override;

    void XsetMessages (const String& title, const String& text);
    void XsetScreenWidth (int width);

    Label& XgetTitleLabel() noexcept        { return titleLabel; }
    Label& XgetTextLabel() noexcept         { return textLabel; }
    Button& XgetOkButton() noexcept         { return okButton; }
    // Where the text box is painted, in the page's coordinates.
    Rectangle<int> XgetTextBoxBounds() const;

    void paint (Graphics& g) override;
    void resized() override;
    void xrepositionScreenElement (int height, int reserve, int& bottom) override;
    void buttonClicked (Button* button) override;

    static constexpr uint32 C_boxFillColour = 0xff001141;
    static constexpr uint32 C_boxOutlineColour = 0xff0043ce;

private:
    // The column's width and left edge for the page's width and the window height.
    void xcolumn (int& x, int& column) const;

    int pageWidth = 480;
    int pageHeight = 260;
    int windowHeight = 260;
    Label titleLabel;
    Label textLabel;
    TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetConfigHelpScreen)
};
