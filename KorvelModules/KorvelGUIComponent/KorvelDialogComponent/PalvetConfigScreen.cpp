#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XPalvetScreenParts.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    template <size_t count>
    void xfillCombo (ComboBox& combo, const int (&labelIDs)[count])
    {
        for (size_t index = 0; index < count; ++index)
            combo.addItem (XLabelText::XgetLabel (labelIDs[index]), (int) index + 1);
    }

    // Selects the first choice whose seconds are at least the stored value; keeps the
    // selection when no choice is long enough.
    template <size_t count>
    void xselectAtLeast (ComboBox& combo, const int (&seconds)[count], int stored)
    {
        for (size_t index = 0; index < count; ++index)
        {
            if (seconds[index] >= stored)
            {
                combo.setSelectedId ((int) index + 1, dontSendNotification);
                return;
            }
        }
    }

    // The column of the settings pages: 350 wide, or 0.9 of the area when that is narrower.
    int xcolumnWidth (int area)    { return jmin (350, (int) (0.9 * area)); }
}

//==============================================================================
const uint8 PalvetConfigScreen::C_languageOEMSupport[C_editionCount][C_languageCount] = {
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

PalvetConfigScreen::PalvetConfigScreen()
{
    auto* settings = XSystemSetting::XgetInstance();
    auto* small = settings->smallLabelLookAndFeel.get();
    auto* large = settings->largeLabelLookAndFeel.get();
    XPalvetScreenParts::XsetUpLabel (languageCaption, XLabelText::XgetLabel (209), small, C_captionColour, Justification::centred);
    XPalvetScreenParts::XsetUpLabel (deviceNameCaption, XLabelText::XgetLabel (188), small, C_captionColour, Justification::centred);
    XPalvetScreenParts::XsetUpLabel (ipCaption, XLabelText::XgetLabel (210), small, C_captionColour, Justification::centred);
    XPalvetScreenParts::XsetUpLabel (macCaption, XLabelText::XgetLabel (211), small, C_captionColour, Justification::centred);
    XPalvetScreenParts::XsetUpCombo (languageCombo);
    XPalvetScreenParts::XsetUpLabel (deviceNameValue, {}, large, C_valueColour, Justification::centredTop);
    XPalvetScreenParts::XsetUpCombo (ipCombo);
    XPalvetScreenParts::XsetUpLabel (macValue, {}, large, C_valueColour, Justification::centredTop);

    const int edition = (int) XOem::XgetOem();
    for (int language = 0; language < C_languageCount; ++language)
        if (isPositiveAndBelow (edition, C_editionCount) && C_languageOEMSupport[edition][language] != 0)
            languageCombo.addItem (XSystemSetting::C_languageName[language], language + 1);

    for (Component* child : { (Component*) &languageCaption, (Component*) &deviceNameCaption, (Component*) &ipCaption,
                              (Component*) &macCaption, (Component*) &languageCombo, (Component*) &deviceNameValue,
                              (Component*) &ipCombo, (Component*) &macValue })
        addAndMakeVisible (child);
}

PalvetConfigScreen::~PalvetConfigScreen()
{
    XPalvetScreenParts::XclearLooks ({ &languageCaption, &deviceNameCaption, &ipCaption, &macCaption, &languageCombo, &deviceNameValue,
                   &ipCombo, &macValue });
}

void PalvetConfigScreen::XloadDialogData()
{
    auto* settings = XSystemSetting::XgetInstance();
    languageCombo.setSelectedItemIndex (settings->LANGUAGE, dontSendNotification);
    deviceNameValue.setText (settings->systemDevice != nullptr ? settings->systemDevice->XgetDeviceName() : String(),
                             dontSendNotification);

    StringArray addresses;
    XUtility::XgetSystemFilteredIPAddressList (addresses);
    ipCombo.clear (dontSendNotification);
    for (int index = 0; index < addresses.size(); ++index)
        ipCombo.addItem (addresses[index], index + 1);

    const String stored = settings->LAST_USED_IP;
    const int found = addresses.indexOf (stored);
    if (found >= 0)
    {
        ipCombo.setSelectedId (found + 1, dontSendNotification);
    }
    else
    {
        // A combo box takes no empty item: an empty stored address leaves no selection.
        if (stored.isNotEmpty())
            ipCombo.addItem (stored, addresses.size() + 1);
        ipCombo.setSelectedItemIndex (addresses.size(), dontSendNotification);
    }

    macValue.setText (settings->LAST_USED_MAC, dontSendNotification);
}

void PalvetConfigScreen::XsetScreenWidth (int width)
{
    pageWidth = width;
    setBounds (0, 0, pageWidth, pageHeight);
}

void PalvetConfigScreen::xrepositionScreenElement (int height, int reserve, int& bottom)
{
    pageHeight = xlayoutScreenHeight (height, reserve, 2, 2, 30, bottom);
    setBounds (0, 0, pageWidth, pageHeight);
    resized();
}

void PalvetConfigScreen::resized()
{
    const int column = xcolumnWidth (pageWidth);
    const int x = (pageWidth - column) / 2;
    int y = topMargin;

    const std::pair<Component*, Component*> rows[] = { { &languageCaption, &languageCombo },
                                                       { &deviceNameCaption, &deviceNameValue },
                                                       { &ipCaption, &ipCombo },
                                                       { &macCaption, &macValue } };
    for (const auto& [caption, control] : rows)
    {
        caption->setBounds (x, y, column, 25);
        y += captionGap + 25;
        const int controlHeight = dynamic_cast<ComboBox*> (control) != nullptr ? 55 : 40;
        control->setBounds (x, y, column, controlHeight);
        y += rowGap + controlHeight;
    }
}

//==============================================================================
const int PalvetConfigAdvanceScreen::C_offlineToranceTime[3] = { 3, 6, 12 };
const int PalvetConfigAdvanceScreen::C_offlineToranceName[3] = { 266, 267, 268 };
const int PalvetConfigAdvanceScreen::C_periodicDSPDataSyncTime[7] = { 0, 5, 10, 30, 60, 120, 300 };
const int PalvetConfigAdvanceScreen::C_periodicDSPDataSyncName[7] = { 269, 508, 507, 479, 270, 271, 272 };
const int PalvetConfigAdvanceScreen::C_periodic3rdPartyDataSyncTime[7] = { 0, 5, 10, 30, 60, 120, 300 };
const int PalvetConfigAdvanceScreen::C_periodic3rdPartyDataSyncName[7] = { 269, 508, 507, 479, 270, 271, 272 };
const int PalvetConfigAdvanceScreen::C_fullReadDesc[2] = { 668, 669 };

PalvetConfigAdvanceScreen::PalvetConfigAdvanceScreen()
{
    auto* small = XSystemSetting::XgetInstance()->smallLabelLookAndFeel.get();
    XPalvetScreenParts::XsetUpLabel (offlineCaption, XLabelText::XgetLabel (265), small, C_captionColour, Justification::centred);
    XPalvetScreenParts::XsetUpLabel (dspSyncCaption, XLabelText::XgetLabel (273), small, C_captionColour, Justification::centred);
    XPalvetScreenParts::XsetUpLabel (pollingCaption, XLabelText::XgetLabel (534), small, C_captionColour, Justification::centred);
    XPalvetScreenParts::XsetUpLabel (readModeCaption, XLabelText::XgetLabel (667), small, C_captionColour, Justification::centred);

    for (auto* help : { &offlineHelp, &dspSyncHelp, &pollingHelp, &readModeHelp })
    {
        help->setImages (false, true, true, helpImage, 1.0f, {}, helpImage, 0.8f, {}, helpImage, 0.8f, {});
        help->addListener (this);
    }

    for (auto* combo : { &offlineCombo, &dspSyncCombo, &pollingCombo, &readModeCombo })
        XPalvetScreenParts::XsetUpCombo (*combo);
    xfillCombo (offlineCombo, C_offlineToranceName);
    xfillCombo (dspSyncCombo, C_periodicDSPDataSyncName);
    xfillCombo (pollingCombo, C_periodic3rdPartyDataSyncName);
    xfillCombo (readModeCombo, C_fullReadDesc);

    for (Component* child : { (Component*) &offlineCaption, (Component*) &offlineHelp, (Component*) &dspSyncCaption,
                              (Component*) &dspSyncHelp, (Component*) &pollingCaption, (Component*) &pollingHelp,
                              (Component*) &readModeCaption, (Component*) &readModeHelp, (Component*) &offlineCombo,
                              (Component*) &dspSyncCombo, (Component*) &pollingCombo, (Component*) &readModeCombo })
        addAndMakeVisible (child);
}

PalvetConfigAdvanceScreen::~PalvetConfigAdvanceScreen()
{
    XPalvetScreenParts::XclearLooks ({ &offlineCaption, &dspSyncCaption, &pollingCaption, &readModeCaption, &offlineCombo, &dspSyncCombo,
                   &pollingCombo, &readModeCombo });
}

Button& PalvetConfigAdvanceScreen::XgetHelpButton (int index) noexcept
{
    ImageButton* buttons[] = { &offlineHelp, &dspSyncHelp, &pollingHelp, &readModeHelp };
    return *buttons[jlimit (0, 3, index)];
}

void PalvetConfigAdvanceScreen::XloadDialogData()
{
    auto* settings = XSystemSetting::XgetInstance();
    xselectAtLeast (offlineCombo, C_offlineToranceTime, settings->OFFLINE_TORANCE);
    xselectAtLeast (dspSyncCombo, C_periodicDSPDataSyncTime, settings->DSP_PERIODIC_READ);
    xselectAtLeast (pollingCombo, C_periodic3rdPartyDataSyncTime, settings->DSP_3RD_PARTY_PERIODIC_READ);
    readModeCombo.setSelectedId (settings->FULL_PARAM_READ ? 2 : 1, dontSendNotification);
}

void PalvetConfigAdvanceScreen::XsetScreenWidth (int width)
{
    pageWidth = width;
    setBounds (0, 0, pageWidth, pageHeight);
}

void PalvetConfigAdvanceScreen::xrepositionScreenElement (int height, int reserve, int& bottom)
{
    pageHeight = xlayoutScreenHeight (height, reserve, 0, 4, 0, bottom);
    setBounds (0, 0, pageWidth, pageHeight);
    resized();
}

void PalvetConfigAdvanceScreen::resized()
{
    const int column = xcolumnWidth (pageWidth);
    const int x = (pageWidth - column) / 2;
    int y = topMargin;

    struct Row { Label* caption; Button* help; ComboBox* combo; };
    const Row rows[] = { { &offlineCaption, &offlineHelp, &offlineCombo },
                         { &readModeCaption, &readModeHelp, &readModeCombo },
                         { &dspSyncCaption, &dspSyncHelp, &dspSyncCombo },
                         { &pollingCaption, &pollingHelp, &pollingCombo } };
    for (const auto& row : rows)
    {
        row.caption->setBounds (x + 30, y, column - 60, 25);
        row.help->setBounds (x + column - 30, y - 3, 30, 30);
        y += captionGap + 25;
        row.combo->setBounds (x, y, column, 55);
        y += rowGap + 55;
    }
}

void PalvetConfigAdvanceScreen::buttonClicked (Button* button)
{
    if (button == &offlineHelp)
        xsendScreenAction (KorvelDialogScreenActionHelp1);
    else if (button == &dspSyncHelp)
        xsendScreenAction (KorvelDialogScreenActionHelp2);
    else if (button == &pollingHelp)
        xsendScreenAction (KorvelDialogScreenActionHelp3);
    else if (button == &readModeHelp)
        xsendScreenAction (KorvelDialogScreenActionHelp4);
}

//==============================================================================
PalvetConfigHelpScreen::PalvetConfigHelpScreen()
{
    auto* settings = XSystemSetting::XgetInstance();
    XPalvetScreenParts::XsetUpLabel (titleLabel, {}, settings->smallLabelLookAndFeel.get(), C_captionColour, Justification::centred);
    XPalvetScreenParts::XsetUpLabel (textLabel, {}, settings->mediumLabelLookAndFeel.get(), C_valueColour, Justification::centred);
    XPalvetScreenParts::XsetUpButton (okButton, 943, this);

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (textLabel);
    addAndMakeVisible (okButton);
}

PalvetConfigHelpScreen::~PalvetConfigHelpScreen()
{
    XPalvetScreenParts::XclearLooks ({ &titleLabel, &textLabel, &okButton });
}

void PalvetConfigHelpScreen::XsetMessages (const String& title, const String& text)
{
    titleLabel.setText (title, dontSendNotification);
    textLabel.setText (text, dontSendNotification);
}

void PalvetConfigHelpScreen::XsetScreenWidth (int width)
{
    pageWidth = width;
    setBounds (0, 0, pageWidth, pageHeight);
}

void PalvetConfigHelpScreen::xrepositionScreenElement (int height, int reserve, int& bottom)
{
    windowHeight = height;
    pageHeight = xlayoutScreenHeight (height, reserve, 4, 0, 0, bottom);
    setBounds (0, 0, pageWidth, pageHeight);
    resized();
}

void PalvetConfigHelpScreen::xcolumn (int& x, int& column) const
{
    const int area = pageWidth > windowHeight ? pageWidth * 13 / 20 : pageWidth;
    column = xcolumnWidth (area);
    x = (area - column) / 2;
}

Rectangle<int> PalvetConfigHelpScreen::XgetTextBoxBounds() const
{
    int x = 0, column = 0;
    xcolumn (x, column);
    return { x, topMargin + captionGap + 25, column, 250 };
}

void PalvetConfigHelpScreen::resized()
{
    int x = 0, column = 0;
    xcolumn (x, column);
    int y = topMargin;
    titleLabel.setBounds (x + 30, y, column - 60, 25);
    y += captionGap + 25;
    textLabel.setBounds (x, y, column, 250);

    if (pageWidth > windowHeight)
    {
        const int left = pageWidth * 13 / 20, right = pageWidth * 7 / 20;
        const int buttonWidth = (int) (0.9 * right);
        okButton.setBounds (left + (right - buttonWidth) / 2, (windowHeight - 55) / 2, buttonWidth, 55);
    }
    else
    {
        okButton.setBounds (x, y + captionGap + 250, column, 55);
    }
}

void PalvetConfigHelpScreen::paint (Graphics& g)
{
    XWorkAreaWindow::paint (g);

    int x = 0, column = 0;
    xcolumn (x, column);
    if (helpImage.isValid())
        g.drawImage (helpImage, Rectangle<int> (x + column - 30, topMargin - 3, 30, 30).toFloat(), RectanglePlacement::centred);

    const auto box = XgetTextBoxBounds().toFloat();
    g.setColour (Colour (C_boxFillColour));
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (Colour (C_boxOutlineColour));
    g.drawRoundedRectangle (box, 10.0f, 2.0f);
}

void PalvetConfigHelpScreen::buttonClicked (Button* button)
{
    if (button == &okButton)
        xsendScreenAction (KorvelDialogScreenActionHelpReturn);
}
