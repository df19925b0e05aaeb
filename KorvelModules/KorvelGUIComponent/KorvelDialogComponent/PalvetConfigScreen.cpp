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
    // The column of the settings pages: 350 wide, or 0.9 of the area when that is narrower.
    int xcolumnWidth (int area)    { return jmin (350, (int) (0.9 * area)); }
}

//==============================================================================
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

    XControlConfigScreen::XfillLanguageBox (languageCombo);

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

    XControlConfigScreen::XfillAddressBox (ipCombo, settings->LAST_USED_IP);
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
    XChoiceTables::XfillChoiceBoxes (offlineCombo, dspSyncCombo, pollingCombo, readModeCombo);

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
    XChoiceTables::XselectStoredChoices (offlineCombo, dspSyncCombo, pollingCombo, readModeCombo);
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
