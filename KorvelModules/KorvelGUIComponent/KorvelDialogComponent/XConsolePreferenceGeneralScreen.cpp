/*
 * Presents region, language, start-up and network settings and writes each change straight back to
 * the shared settings object. The constructor fills the lists according to the current edition,
 * and XactivateScreen() later selects the stored values without notifications. User changes arrive
 * in comboBoxChanged(), which stores through xstore(), or in buttonClicked(), which sets the flags
 * directly. Both raise settingsModified, the mark the dialog checks before it writes the file.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceGeneralScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"

namespace
{
    // Ids for XLabelText, while the two message ids below belong to XLiteral.
    constexpr int C_generalLabelGeneral = 214, C_generalLabelNetwork = 215, C_generalLabelRegion = 380, C_generalLabelLanguage = 209,
                  C_generalLabelVersion = 381, C_generalLabelDataFolder = 382, C_generalLabelSkipDante = 850, C_generalLabelStartUp = 514,
                  C_generalLabelOffline = 265, C_generalLabelPolling = 534;
    constexpr int C_generalMessageRestart = 25, C_generalMessageDante = 409;
    constexpr int C_generalTitleWidth = 400;

    // Selects the first choice whose seconds reach the stored value; above the last the
    // selection stays as it was.
    void xselectAtLeast (ComboBox& list, const int* seconds, int count, int stored)
    {
        // Relies on the table rising from left to right. With 3, 6, 12 a stored 4 selects the
        // second item and a stored 13 selects nothing new; in the polling table a stored 45
        // selects the entry for 60.
        for (int i = 0; i < count; ++i)
            if (seconds[i] >= stored)
            {
                // Sent without notification, so a stored value between two choices is shown
                // rounded up but is not itself overwritten.
                list.setSelectedId (i + 1, dontSendNotification);
                return;
            }
    }
}

// Edition 0 offers every region but "All" and every language but Italian; edition 1 North
// America, China and Others; the others China alone. Both with English and the two Chinese.
const bool XConsolePreferenceGeneralScreen::C_regionOEMSupport[XOem::C_oemCount][XSystemSetting::C_regionCount] = {
    { false, true, true, true, true, true, true, true },
    { false, false, true, false, false, false, true, true },
    { false, false, false, false, false, false, true, false },
    { false, false, false, false, false, false, true, false },
    { false, false, false, false, false, false, true, false },
    { false, false, false, false, false, false, true, false },
    { false, false, false, false, false, false, true, false },
    { false, false, false, false, false, false, true, false }
};

// Rows are editions and columns are language indices, as stored in LANGUAGE. If C_oemCount grows
// and no row is added, C++ fills the new row with false, and that edition would offer nothing; the
// same holds for the region table.
const bool XConsolePreferenceGeneralScreen::C_languageOEMSupport[XOem::C_oemCount][C_languageCount] = {
    { true, true, true, true, false, true, true },
    { true, true, true, false, false, false, false },
    { true, true, true, false, false, false, false },
    { true, true, true, false, false, false, false },
    { true, true, true, false, false, false, false },
    { true, true, true, false, false, false, false },
    { true, true, true, false, false, false, false },
    { true, true, true, false, false, false, false }
};

// Each time table runs parallel to its name table, and the item id is the index + 1: 6 seconds is
// index 1, label 267 and item id 2.
const int XConsolePreferenceGeneralScreen::C_offlineToranceTime[C_offlineChoiceCount] = { 3, 6, 12 };
const int XConsolePreferenceGeneralScreen::C_offlineToranceName[C_offlineChoiceCount] = { 266, 267, 268 };
// Must stay in ascending order for xselectAtLeast(), with the names in the same order.
const int XConsolePreferenceGeneralScreen::C_3rdPartySyncTime[C_syncChoiceCount] = { 0, 5, 10, 30, 60, 120, 300 };
const int XConsolePreferenceGeneralScreen::C_3rdPartySyncName[C_syncChoiceCount] = { 269, 508, 507, 479, 270, 271, 272 };

// Both indices are checked before the table is read, and && stops at the first failure, so a
// negative or too large region simply gives false. In edition 1, region 2 is offered and region 1
// is not.
bool XConsolePreferenceGeneralScreen::XisRegionOffered (int region)
{
    const int edition = (int) XOem::XgetOem();
    return isPositiveAndBelow (edition, XOem::C_oemCount) && isPositiveAndBelow (region, XSystemSetting::C_regionCount)
           && C_regionOEMSupport[edition][region];
}

// Works like XisRegionOffered(), on the language table: index 4 is refused in edition 0, and
// indices from 3 up are refused in the other editions.
bool XConsolePreferenceGeneralScreen::XisLanguageOffered (int language)
{
    const int edition = (int) XOem::XgetOem();
    return isPositiveAndBelow (edition, XOem::C_oemCount) && isPositiveAndBelow (language, C_languageCount)
           && C_languageOEMSupport[edition][language];
}

XConsolePreferenceGeneralScreen::XConsolePreferenceGeneralScreen()
{
    XConsoleDialogLayout::XsetupNote (restartNote, XLiteral::XgetString (C_generalMessageRestart), Justification::centred);
    XConsoleDialogLayout::XsetupNote (danteNote, XLiteral::XgetString (C_generalMessageDante), Justification::centredLeft);

    // Pairs each caption with its text so that one loop can set them all up. The advance
    // management caption is a literal and does not go through the label table.
    const std::pair<Label*, String> captions[] = {
        { &regionCaption, XLabelText::XgetLabel (C_generalLabelRegion) },
        { &languageCaption, XLabelText::XgetLabel (C_generalLabelLanguage) },
        { &versionCaption, XLabelText::XgetLabel (C_generalLabelVersion) },
        { &dataFolderCaption, XLabelText::XgetLabel (C_generalLabelDataFolder) },
        { &danteCaption, XLabelText::XgetLabel (C_generalLabelSkipDante) },
        { &startUpCaption, XLabelText::XgetLabel (C_generalLabelStartUp) },
        { &advanceCaption, "Advance Management" },
        { &offlineCaption, XLabelText::XgetLabel (C_generalLabelOffline) },
        { &pollingCaption, XLabelText::XgetLabel (C_generalLabelPolling) },
    };
    for (const auto& caption : captions)
        XConsoleDialogLayout::XsetupFieldLabel (*caption.first, caption.second);

    // These two only display values, so they let mouse clicks pass through.
    for (auto* text : { &versionText, &dataFolderText })
    {
        text->setFont (Font (XLookAndFeel::C_fontSizeLarge));
        text->setJustificationType (Justification::centredRight);
        text->setInterceptsMouseClicks (false, false);
    }

    for (auto* list : { &regionList, &languageList, &offlineList, &pollingList })
        XConsoleDialogLayout::XsetupList (*list, Justification::centredRight);

    // The item id comes from the region number, not from the position in the list, so it stays
    // valid when regions are left out. Edition 1 gets the ids 3, 7 and 8, and id - 1 is the region
    // to store.
    for (int region = 0; region < XSystemSetting::C_regionCount; ++region)
        if (XisRegionOffered (region))
            regionList.addItem (XSystemSetting::C_regionName[region], region + 1);
    // Ids follow the language number in the same way; edition 0 has no id 5.
    for (int language = 0; language < C_languageCount; ++language)
        if (XisLanguageOffered (language))
            languageList.addItem (XSystemSetting::C_languageName[language], language + 1);
    for (int i = 0; i < C_offlineChoiceCount; ++i)
        offlineList.addItem (XLabelText::XgetLabel (C_offlineToranceName[i]), i + 1);
    for (int i = 0; i < C_syncChoiceCount; ++i)
        pollingList.addItem (XLabelText::XgetLabel (C_3rdPartySyncName[i]), i + 1);

    // Listeners are attached after the lists have been filled, so filling them cannot reach
    // comboBoxChanged().
    for (auto* list : { &regionList, &languageList, &offlineList, &pollingList })
        list->addListener (this);
    for (auto* button : { &danteSwitch, &startUpSwitch, &advanceSwitch })
        button->addListener (this);

    for (Component* child : std::initializer_list<Component*> {
             &restartNote, &regionCaption, &languageCaption, &versionCaption, &dataFolderCaption, &danteCaption,
             &danteNote, &startUpCaption, &advanceCaption, &offlineCaption, &pollingCaption, &regionList,
             &languageList, &versionText, &dataFolderText, &danteSwitch, &startUpSwitch, &advanceSwitch,
             &offlineList, &pollingList })
        addAndMakeVisible (child);
    // Has to follow the loop above, which makes every child visible. The note appears once
    // SKIP_DANTE is set.
    danteNote.setVisible (false);
}

XConsolePreferenceGeneralScreen::~XConsolePreferenceGeneralScreen()
{
    for (auto* list : { &regionList, &languageList, &offlineList, &pollingList })
        list->removeListener (this);
    for (auto* button : { &danteSwitch, &startUpSwitch, &advanceSwitch })
        button->removeListener (this);
}

void XConsolePreferenceGeneralScreen::XactivateScreen()
{
    auto* settings = XSystemSetting::XgetInstance();
    // A stored value the edition does not offer leaves its list without a selection.
    regionList.setSelectedId (settings->REGION + 1, dontSendNotification);
    // For example, LANGUAGE 3 in edition 1 asks for id 4, which that list lacks; the stored value
    // itself stays unchanged.
    languageList.setSelectedId (settings->LANGUAGE + 1, dontSendNotification);

    versionText.setText (settings->softwareVersion, dontSendNotification);
    dataFolderText.setText (settings->systemDataFolder.XgetCopy(), dontSendNotification);

    // A notification here would run buttonClicked() and mark the settings as modified merely
    // because the page was shown. That is also why the note's visibility is set separately on the
    // next line.
    danteSwitch.setToggleState (settings->SKIP_DANTE, dontSendNotification);
    danteNote.setVisible (settings->SKIP_DANTE);
    startUpSwitch.setToggleState (settings->DISPLAY_STARTUP, dontSendNotification);
    advanceSwitch.setToggleState (settings->advanceManagement, dontSendNotification);

    xselectAtLeast (offlineList, C_offlineToranceTime, C_offlineChoiceCount, settings->OFFLINE_TORANCE);
    xselectAtLeast (pollingList, C_3rdPartySyncTime, C_syncChoiceCount, settings->DSP_3RD_PARTY_PERIODIC_READ);

    // Keeps the width that the dialog's resized() gave the page and sets the height to 275 + 130 =
    // 405.
    setBounds (0, 0, getWidth(), C_networkTop + 130);
}

// Takes a reference to the field inside the settings object, so one routine serves all four lists.
// The comparison keeps settingsModified untouched when the same value is chosen again.
void XConsolePreferenceGeneralScreen::xstore (int& setting, int value)
{
    if (setting == value)
        return;
    setting = value;
    XSystemSetting::XgetInstance()->settingsModified = true;
}

void XConsolePreferenceGeneralScreen::comboBoxChanged (ComboBox* list)
{
    // Id 0 means that no item is selected; going on would store region or language -1.
    const int id = list->getSelectedId();
    if (id <= 0)
        return;

    auto* settings = XSystemSetting::XgetInstance();
    // Region and language are the item id less 1, while the two time lists translate the id
    // through their tables, with the upper bound checked first. Polling item 4 reads index 3 and
    // stores 30.
    if (list == &regionList)
        xstore (settings->REGION, id - 1);
    else if (list == &languageList)
        xstore (settings->LANGUAGE, id - 1);
    else if (list == &offlineList && id <= C_offlineChoiceCount)
        xstore (settings->OFFLINE_TORANCE, C_offlineToranceTime[id - 1]);
    else if (list == &pollingList && id <= C_syncChoiceCount)
        xstore (settings->DSP_3RD_PARTY_PERIODIC_READ, C_3rdPartySyncTime[id - 1]);
}

void XConsolePreferenceGeneralScreen::buttonClicked (Button* button)
{
    auto* settings = XSystemSetting::XgetInstance();
    // JUCE flips a toggle button before it calls its listeners, so this is already the new state.
    const bool on = button->getToggleState();
    if (button == &danteSwitch)
    {
        // The note follows the switch at once, without waiting for the next activation.
        settings->SKIP_DANTE = on;
        danteNote.setVisible (on);
    }
    else if (button == &startUpSwitch)
        settings->DISPLAY_STARTUP = on;
    else if (button == &advanceSwitch)
        settings->advanceManagement = on;
    else
        return;
    // Reached for all three switches, advance management included; a button that is none of them
    // has returned above and marks nothing.
    settings->settingsModified = true;
}

void XConsolePreferenceGeneralScreen::paint (Graphics& g)
{
    // The background is filled first, because the group frames are painted over it and the child
    // controls on top of both.
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    const int w = getWidth();
    XConsoleDialogLayout::XpaintGroup (g, w, C_generalTop, 255, XLabelText::XgetLabel (C_generalLabelGeneral), C_generalTitleWidth);
    XConsoleDialogLayout::XpaintGroup (g, w, C_networkTop, 80, XLabelText::XgetLabel (C_generalLabelNetwork), C_generalTitleWidth);
}

void XConsolePreferenceGeneralScreen::resized()
{
    const int w = getWidth();
    // Caption rows are 25 pixels apart, and the network rows begin 20 below C_networkTop. The y
    // values are repeated for the controls further down, so a row has to be moved in both places.
    const std::pair<Label*, int> rows[] = {
        { &regionCaption, 30 }, { &languageCaption, 55 }, { &versionCaption, 80 }, { &dataFolderCaption, 105 },
        { &danteCaption, 130 }, { &startUpCaption, 155 }, { &advanceCaption, 180 },
        { &offlineCaption, 295 }, { &pollingCaption, 320 },
    };
    for (const auto& row : rows)
        row.first->setBounds (70, row.second, 120, 20);

    // Lists keep a margin of 70 on the right: at width 556 they are 296 wide and end at 486, and
    // at the narrowest page width of 430 they are 170 wide.
    regionList.setBounds (190, 30, w - 260, 20);
    languageList.setBounds (190, 55, w - 260, 20);
    versionText.setBounds (190, 80, w - 260, 20);
    dataFolderText.setBounds (190, 105, w - 260, 20);
    danteSwitch.setBounds (190, 130, 30, 20);
    // Shares the row with its switch, starting 10 pixels after it and ending at the same right
    // edge as the lists.
    danteNote.setBounds (230, 130, w - 300, 20);
    startUpSwitch.setBounds (190, 155, 30, 20);
    advanceSwitch.setBounds (190, 180, 30, 20);
    restartNote.setBounds (70, 205, w - 140, 20);
    offlineList.setBounds (190, 295, w - 260, 20);
    pollingList.setBounds (190, 320, w - 260, 20);
}
