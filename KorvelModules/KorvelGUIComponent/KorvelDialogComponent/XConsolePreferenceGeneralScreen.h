#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"

/*  The "General" page of the preferences: the region and the user-interface language (each as
    the edition offers them), the version and the data folder, the switches "Skip Dante
    Configuration", "Display Startup Dialog" and "Advance Management", and the device offline
    detection and polling intervals. Every choice goes straight into the settings and marks them
    changed; an equal choice changes nothing. The advance-management switch lives for this run
    only: it decides whether device menus offer the boot into recovery mode. Message thread only. */
class XConsolePreferenceGeneralScreen : public Component,
                                        public ComboBox::Listener,
                                        public Button::Listener
{
public:
    XConsolePreferenceGeneralScreen();
    ~XConsolePreferenceGeneralScreen() override;

    // Shows the settings without notifying any list or switch, and takes its height (405).
    void XactivateScreen();

    // Which regions and languages each edition offers, by edition and index.
    static const bool C_regionOEMSupport[XOem::C_oemCount][XSystemSetting::C_regionCount];
    static const bool C_languageOEMSupport[XOem::C_oemCount][C_languageCount];
    // Whether the current edition offers the region or language (false outside the tables).
    static bool XisRegionOffered (int region);
    static bool XisLanguageOffered (int language);

    static constexpr int C_offlineChoiceCount = 3;
    static const int C_offlineToranceTime[C_offlineChoiceCount];
    static const int C_offlineToranceName[C_offlineChoiceCount];
    static constexpr int C_syncChoiceCount = 7;
    static const int C_3rdPartySyncTime[C_syncChoiceCount];
    static const int C_3rdPartySyncName[C_syncChoiceCount];

    static constexpr int C_generalTop = 10;
    static constexpr int C_networkTop = 275;

    ComboBox& XgetRegionList() noexcept          { return regionList; }
    ComboBox& XgetLanguageList() noexcept        { return languageList; }
    ComboBox& XgetOfflineList() noexcept         { return offlineList; }
    ComboBox& XgetPollingList() noexcept         { return pollingList; }
    ToggleButton& XgetDanteSwitch() noexcept     { return danteSwitch; }
    ToggleButton& XgetStartUpSwitch() noexcept   { return startUpSwitch; }
    ToggleButton& XgetAdvanceSwitch() noexcept   { return advanceSwitch; }
    Label& XgetDanteNote() noexcept              { return danteNote; }
    Label& XgetRestartNote() noexcept            { return restartNote; }
    Label& XgetVersionText() noexcept            { return versionText; }
    Label& XgetDataFolderText() noexcept         { return dataFolderText; }

    void paint (Graphics& g) override;
    void resized() override;
    void comboBoxChanged (ComboBox* list) override;
    void buttonClicked (Button* button) override;

private:
    // Stores the value in the setting and marks the settings changed when it differs.
    static void xstore (int& setting, int value);

    Label restartNote;
    Label regionCaption, languageCaption, versionCaption, dataFolderCaption, danteCaption;
    Label danteNote;
    Label startUpCaption, advanceCaption, offlineCaption, pollingCaption;
    ComboBox regionList, languageList;
    Label versionText, dataFolderText;
    ToggleButton danteSwitch, startUpSwitch, advanceSwitch;
    ComboBox offlineList, pollingList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsolePreferenceGeneralScreen)
};
