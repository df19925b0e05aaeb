/*
 * Implements the two settings pages and the static steps that fill their boxes, select the stored
 * values and write choices back to XSystemSetting. Both pages build on the helpers in
 * XControlConfigParts, which set up labels and boxes and compute the shared columns and the
 * vertical centring. Choices travel as combo box item IDs, one above the table position, so that 0
 * is left to mean "nothing selected". Nothing here writes the settings file: the store functions
 * change the settings object in memory, and saving is up to the caller. A page is laid out through
 * XsetScreenWidth, which needs its parent to have its height already.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlConfigScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

// Named rather than anonymous: the sources are compiled in batches, where file-local helpers of
// the same name would meet.
namespace XControlConfigParts
{
    // Clicks pass through the label to whatever lies behind it. With `dark` false the text keeps
    // the colour of the look and feel, which sets the values apart from the grey row names.
    void xsetUpLabel (Label& label, const String& text, float fontSize, Justification justification, bool dark)
    {
        label.setText (text, dontSendNotification);
        label.setFont (Font (fontSize));
        label.setJustificationType (justification);
        label.setInterceptsMouseClicks (false, false);
        if (dark)
            label.setColour (Label::textColourId, Colours::darkgrey);
    }

    void xsetUpBox (ComboBox& box)
    {
        box.setJustificationType (Justification::centredRight);
        box.setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    }

    // `count` is deduced from the table, so the loop always fits its length. IDs start at 1
    // because JUCE does not accept 0 as an item ID. Clearing first lets a box be filled again
    // without doubling its items.
    template <size_t count>
    void xfillBox (ComboBox& box, const int (&labelIDs)[count])
    {
        box.clear (dontSendNotification);
        for (size_t index = 0; index < count; ++index)
            box.addItem (XLabelText::XgetLabel (labelIDs[index]), (int) index + 1);
    }

    // Selects the first choice whose seconds are at least the stored value; keeps the selection
    // when no choice is long enough.
    template <size_t count>
    void xselectAtLeast (ComboBox& box, const int (&seconds)[count], int stored)
    {
        // The first hit is the shortest sufficient choice only because the tables ascend. With {
        // 0, 5, 10, 30, ... } a stored 7 passes over 0 and 5 and selects 10, item ID 3; a stored
        // 400 exceeds the last entry, 300, and selects nothing.
        for (size_t index = 0; index < count; ++index)
        {
            if (seconds[index] >= stored)
            {
                box.setSelectedId ((int) index + 1, dontSendNotification);
                return;
            }
        }
    }

    // The columns both pages share: the left edge of the rows and the width of the controls.
    void xcolumns (int width, int& x0, int& controlWidth)
    {
        // Below 450 the controls shrink with the page; above it a block 450 wide is centred. The
        // two formulas meet at 450 with a left edge of 20 and a control width of 290. A width of
        // 480 gives 35 and 290, a width of 400 gives 20 and 240.
        x0 = width <= 450 ? 20 : (width - 450) / 2 + 20;
        controlWidth = width <= 450 ? width - 160 : 290;
    }

    // The content height and top offset of a page in a parent of the height: the rows sit in
    // the vertical middle of a parent taller than the page needs.
    void xcontentHeight (int parentHeight, int baseHeight, int& contentHeight, int& topOffset)
    {
        // For a base height of 220, a parent of 165 gives a content height of 220 that has to
        // scroll, with offset 0; a parent of 400 gives 400 with offset 90.
        if (parentHeight <= baseHeight)
        {
            contentHeight = baseHeight;
            topOffset = 0;
        }
        else
        {
            contentHeight = parentHeight;
            topOffset = (parentHeight - baseHeight) / 2;
        }
    }
}


//==============================================================================
const uint8 XControlConfigScreen::C_languageOEMSupport[C_editionCount][C_languageCount] = {
    { 1, 1, 1, 1, 1, 1, 1 },
    { 1, 1, 1, 0, 0, 0, 0 },
    { 1, 1, 1, 0, 0, 0, 0 },
    { 1, 1, 1, 0, 0, 0, 0 },
    { 1, 1, 1, 0, 0, 0, 0 },
    { 1, 1, 1, 0, 0, 0, 0 },
    { 1, 1, 1, 0, 0, 0, 0 },
    { 1, 1, 1, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 0, 0, 0 }
};

XControlConfigScreen::XControlConfigScreen()
{
    const float large = XLookAndFeel::C_fontSizeLarge;
    XControlConfigParts::xsetUpLabel (languageName, XLabelText::XgetLabel (209), large, Justification::centredRight, true);
    XControlConfigParts::xsetUpLabel (deviceName, XLabelText::XgetLabel (188), large, Justification::centredRight, true);
    XControlConfigParts::xsetUpLabel (addressName, XLabelText::XgetLabel (210), large, Justification::centredRight, true);
    XControlConfigParts::xsetUpLabel (macName, XLabelText::XgetLabel (211), large, Justification::centredRight, true);
    XControlConfigParts::xsetUpLabel (deviceNameValue, {}, large, Justification::centredRight, false);
    XControlConfigParts::xsetUpLabel (macValue, {}, large, Justification::centredRight, false);
    XControlConfigParts::xsetUpBox (languageBox);
    XControlConfigParts::xsetUpBox (addressBox);
    // Filled once here, so loading only has to select an item. The address box is rebuilt at each
    // load instead.
    XfillLanguageBox (languageBox);

    for (Component* child : { (Component*) &languageName, (Component*) &languageBox, (Component*) &deviceName,
                              (Component*) &deviceNameValue, (Component*) &addressName, (Component*) &addressBox,
                              (Component*) &macName, (Component*) &macValue })
        addAndMakeVisible (child);
}

XControlConfigScreen::~XControlConfigScreen() = default;

Label& XControlConfigScreen::XgetNameLabel (int row) noexcept
{
    // An out-of-range row is clamped and not rejected: -1 gives the language label, 9 the MAC
    // label.
    Label* labels[] = { &languageName, &deviceName, &addressName, &macName };
    return *labels[jlimit (0, 3, row)];
}

void XControlConfigScreen::XfillLanguageBox (ComboBox& box)
{
    box.clear (dontSendNotification);
    // An edition number outside the table is caught before the table is indexed and leaves the box
    // empty, as does a table row of zeros. A row that starts 1, 1, 1, 0 yields three items with
    // IDs 1 to 3.
    const int edition = (int) XOem::XgetOem();
    for (int language = 0; language < C_languageCount; ++language)
        if (isPositiveAndBelow (edition, C_editionCount) && C_languageOEMSupport[edition][language] != 0)
            box.addItem (XSystemSetting::C_languageName[language], language + 1);
}

void XControlConfigScreen::XfillAddressBox (ComboBox& box, const String& stored)
{
    StringArray addresses;
    XUtility::XgetSystemFilteredIPAddressList (addresses);
    box.clear (dontSendNotification);
    for (int index = 0; index < addresses.size(); ++index)
        box.addItem (addresses[index], index + 1);

    // indexOf gives -1 for an address the host lacks. With two host addresses, a stored one at
    // index 1 selects ID 2, while an unknown one is appended and selected as ID 3.
    const int found = addresses.indexOf (stored);
    if (found >= 0)
    {
        box.setSelectedId (found + 1, dontSendNotification);
    }
    else if (stored.isNotEmpty())
    {
        // A combo box takes no empty item: an empty stored address leaves no selection.
        box.addItem (stored, addresses.size() + 1);
        box.setSelectedId (addresses.size() + 1, dontSendNotification);
    }
}

void XControlConfigScreen::XstoreBasicChoices (int languageSelectedID, const String& address)
{
    auto* settings = XSystemSetting::XgetInstance();
    // No selection arrives as ID 0 and becomes -1, which leaves LANGUAGE alone. The address has no
    // such guard: an empty one replaces the stored address.
    const int language = languageSelectedID - 1;
    if (language >= 0 && language != settings->LANGUAGE)
        settings->LANGUAGE = language;

    if (address != settings->LAST_USED_IP)
        settings->LAST_USED_IP = address;
}

void XControlConfigScreen::XloadDialogData()
{
    auto* settings = XSystemSetting::XgetInstance();
    // Selects by position, while XstoreBasicChoices reads the item ID. The two agree because the
    // languages offered in each row of C_languageOEMSupport come first and without gaps; a row
    // such as 1, 0, 1 would select the wrong language here. A LANGUAGE beyond the items leaves no
    // selection, so storing keeps the setting.
    languageBox.setSelectedItemIndex (settings->LANGUAGE, dontSendNotification);
    deviceNameValue.setText (settings->systemDevice != nullptr ? settings->systemDevice->XgetDeviceName() : String(),
                             dontSendNotification);
    XfillAddressBox (addressBox, settings->LAST_USED_IP);
    macValue.setText (settings->LAST_USED_MAC, dontSendNotification);
}

void XControlConfigScreen::XsetScreenWidth (int width)
{
    pageWidth = width;
    // Computes contentHeight and topOffset, so it has to come before setBounds and resized(),
    // which use them.
    xlayoutScreen();
    setBounds (0, 0, pageWidth, contentHeight);
    // setBounds calls resized() only when the size changes; the direct call places the rows in the
    // other case too.
    resized();
}

void XControlConfigScreen::xlayoutScreen()
{
    // The page has to sit in its scroll window by now: without a parent, JUCE's getParentHeight()
    // reports the height of the screen area.
    XControlConfigParts::xcontentHeight (getParentHeight(), C_baseHeight, contentHeight, topOffset);
}

void XControlConfigScreen::resized()
{
    int x0 = 0, controlWidth = 0;
    XControlConfigParts::xcolumns (pageWidth, x0, controlWidth);

    const std::pair<Component*, Component*> rows[] = { { &languageName, &languageBox },
                                                       { &deviceName, &deviceNameValue },
                                                       { &addressName, &addressBox },
                                                       { &macName, &macValue } };
    for (int i = 0; i < 4; ++i)
    {
        // With offset 0 the rows start at 20, 50, 80 and 110, and the last ends at 135, well
        // inside the base height of 220.
        const int y = topOffset + 30 * i + 20;
        rows[i].first->setBounds (x0, y, 120, 25);
        rows[i].second->setBounds (x0 + 120, y, controlWidth, 25);
    }
}

//==============================================================================
const int XControlConfigAdvanceScreen::C_offlineToranceTime[3] = { 3, 6, 12 };
// Runs parallel to the table of seconds above: the text at a position names the seconds at the
// same position. An entry added to, removed from or moved in one table needs the same change in
// the other, or a box would store a different interval from the one it shows.
const int XControlConfigAdvanceScreen::C_offlineToranceName[3] = { 266, 267, 268 };
// Has to stay in ascending order, since xselectAtLeast stops at the first entry that is long
// enough.
const int XControlConfigAdvanceScreen::C_periodicDSPDataSyncTime[7] = { 0, 5, 10, 30, 60, 120, 300 };
const int XControlConfigAdvanceScreen::C_periodicDSPDataSyncName[7] = { 269, 508, 507, 479, 270, 271, 272 };
const int XControlConfigAdvanceScreen::C_periodic3rdPartyDataSyncTime[7] = { 0, 5, 10, 30, 60, 120, 300 };
const int XControlConfigAdvanceScreen::C_periodic3rdPartyDataSyncName[7] = { 269, 508, 507, 479, 270, 271, 272 };
// The order carries meaning: the second text stands for full reading, because XgetFullRead tests
// for item ID 2 and XselectStoredChoices sets it.
const int XControlConfigAdvanceScreen::C_fullReadDesc[2] = { 668, 669 };

XControlConfigAdvanceScreen::XControlConfigAdvanceScreen()
{
    const int nameIDs[] = { 265, 273, 534, 667 };
    const int descriptionIDs[] = { 670, 671, 672, 673 };
    for (int row = 0; row < 4; ++row)
    {
        XControlConfigParts::xsetUpLabel (names[row], XLabelText::XgetLabel (nameIDs[row]), XLookAndFeel::C_fontSizeLarge, Justification::centredRight, true);
        XControlConfigParts::xsetUpLabel (descriptions[row], XLabelText::XgetLabel (descriptionIDs[row]), XLookAndFeel::C_fontSizeMedium,
                     Justification::topLeft, true);
        XControlConfigParts::xsetUpBox (XgetChoiceBox (row));
        addAndMakeVisible (names[row]);
        addAndMakeVisible (XgetChoiceBox (row));
        addAndMakeVisible (descriptions[row]);
    }
    // Fills the boxes but selects nothing; until XloadDialogData runs, the ID getters return 0 and
    // XgetFullRead returns false.
    XfillChoiceBoxes (offlineBox, dspSyncBox, pollingBox, readModeBox);
}

XControlConfigAdvanceScreen::~XControlConfigAdvanceScreen() = default;

ComboBox& XControlConfigAdvanceScreen::XgetChoiceBox (int row) noexcept
{
    // This row order also governs the label IDs in the constructor and the placing in resized(),
    // so the three have to change together. A row outside 0 to 3 is clamped to the nearest end.
    ComboBox* boxes[] = { &offlineBox, &dspSyncBox, &pollingBox, &readModeBox };
    return *boxes[jlimit (0, 3, row)];
}

Label& XControlConfigAdvanceScreen::XgetNameLabel (int row) noexcept           { return names[jlimit (0, 3, row)]; }
Label& XControlConfigAdvanceScreen::XgetDescriptionLabel (int row) noexcept    { return descriptions[jlimit (0, 3, row)]; }

void XControlConfigAdvanceScreen::XfillChoiceBoxes (ComboBox& offline, ComboBox& dspSync, ComboBox& polling, ComboBox& readMode)
{
    XControlConfigParts::xfillBox (offline, C_offlineToranceName);
    XControlConfigParts::xfillBox (dspSync, C_periodicDSPDataSyncName);
    XControlConfigParts::xfillBox (polling, C_periodic3rdPartyDataSyncName);
    XControlConfigParts::xfillBox (readMode, C_fullReadDesc);
}

void XControlConfigAdvanceScreen::XselectStoredChoices (ComboBox& offline, ComboBox& dspSync, ComboBox& polling, ComboBox& readMode)
{
    auto* settings = XSystemSetting::XgetInstance();
    // A stored value between two choices is rounded up, and storing the page makes that permanent:
    // an OFFLINE_TORANCE of 4 selects 6, which "Ok" then writes. A stored 20 exceeds 12, so a
    // fresh box stays unselected and the setting survives.
    XControlConfigParts::xselectAtLeast (offline, C_offlineToranceTime, settings->OFFLINE_TORANCE);
    XControlConfigParts::xselectAtLeast (dspSync, C_periodicDSPDataSyncTime, settings->DSP_PERIODIC_READ);
    XControlConfigParts::xselectAtLeast (polling, C_periodic3rdPartyDataSyncTime, settings->DSP_3RD_PARTY_PERIODIC_READ);
    readMode.setSelectedId (settings->FULL_PARAM_READ ? 2 : 1, dontSendNotification);
}

void XControlConfigAdvanceScreen::XstoreChoices (int offlineSelectedID, int dspSyncSelectedID, int pollingSelectedID, bool fullRead)
{
    auto* settings = XSystemSetting::XgetInstance();
    // Each entry pairs the chosen seconds with the address of the setting they belong to, so that
    // one loop applies the same check to the three intervals.
    const std::pair<int, int*> intervals[] = {
        { XchoiceSeconds (C_offlineToranceTime, offlineSelectedID), &settings->OFFLINE_TORANCE },
        { XchoiceSeconds (C_periodicDSPDataSyncTime, dspSyncSelectedID), &settings->DSP_PERIODIC_READ },
        { XchoiceSeconds (C_periodic3rdPartyDataSyncTime, pollingSelectedID), &settings->DSP_3RD_PARTY_PERIODIC_READ } };
    // The test is `>= 0` because 0 seconds is a real choice in two of the tables: item ID 1 stores
    // 0, while ID 0 yields -1 and is skipped.
    for (const auto& [seconds, key] : intervals)
        if (seconds >= 0)
            *key = seconds;

    // Stored without a check, since a bool cannot express "nothing selected"; an empty read mode
    // box arrives here as false.
    settings->FULL_PARAM_READ = fullRead;
}

void XControlConfigAdvanceScreen::XloadDialogData()
{
    XselectStoredChoices (offlineBox, dspSyncBox, pollingBox, readModeBox);
}

void XControlConfigAdvanceScreen::XsetScreenWidth (int width)
{
    pageWidth = width;
    // Same order as on the basic page: the height and offset first, then the bounds, then the
    // rows.
    xlayoutScreen();
    setBounds (0, 0, pageWidth, contentHeight);
    resized();
}

void XControlConfigAdvanceScreen::xlayoutScreen()
{
    XControlConfigParts::xcontentHeight (getParentHeight(), C_baseHeight, contentHeight, topOffset);
}

void XControlConfigAdvanceScreen::resized()
{
    int x0 = 0, controlWidth = 0;
    XControlConfigParts::xcolumns (pageWidth, x0, controlWidth);

    for (int i = 0; i < 4; ++i)
    {
        // Four rows of 68 plus the top margin of 20 make up the base height of 292, so changing
        // the row step means changing C_baseHeight as well. In a parent 400 high the offset is 54
        // and the first row starts at 74.
        const int y = topOffset + 68 * i + 20;
        names[i].setBounds (x0, y, 120, 25);
        XgetChoiceBox (i).setBounds (x0 + 120, y, controlWidth, 25);
        // The text starts 2 below the box and ends at y + 65, which leaves 3 before the next row.
        descriptions[i].setBounds (x0 + 120, y + 27, controlWidth, 38);
    }
}
