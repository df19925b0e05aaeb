#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XProjectTitleBar.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XSystemSetting.h"

namespace
{
    const XTitleBar::XOnlineTexts C_projectOnlineTexts { 175, 174, 12, 11, 313, 312 };
    constexpr int C_closeProjectTooltip = 20;
}

XProjectTitleBar::XProjectTitleBar()
{
    closeButton = xmakeImageButton (KorvelTitleBarClose, C_closeProjectTooltip);
    saveButton = xmakeImageButton (KorvelTitleBarSave, C_buttonTooltip[KorvelTitleBarSave]);
    muteButton = xmakeImageButton (KorvelTitleBarMute, C_buttonTooltip[KorvelTitleBarMute]);
    unmuteButton = xmakeImageButton (KorvelTitleBarUnmute, C_buttonTooltip[KorvelTitleBarUnmute]);
    tileButton = xmakeImageButton (KorvelTitleBarTile, C_buttonTooltip[KorvelTitleBarTile]);
    resumeTileButton = xmakeImageButton (KorvelTitleBarResumeFromTile, C_buttonTooltip[KorvelTitleBarResumeFromTile]);
    if (closeButton != nullptr)
        addAndMakeVisible (*closeButton);

    presetComboBox.addItem (XLabelText::XgetLabel (316), C_noPresetItemID);
    presetComboBox.setSelectedId (C_noPresetItemID, sendNotificationAsync);
    presetComboBox.addListener (this);
    addAndMakeVisible (presetComboBox);

    xsetUpStateLabel (stateLabel, 312);
    addAndMakeVisible (stateLabel);

    onlineButton.addListener (this);
    if (! XSystemSetting::XgetInstance()->noNetworkMode)
        addAndMakeVisible (onlineButton);
}

XProjectTitleBar::~XProjectTitleBar()
{
    presetComboBox.removeListener (this);
    onlineButton.removeListener (this);
}

void XProjectTitleBar::XsetOnlineState (bool isOnline)
{
    online = isOnline;
    xsetOnlineLook (onlineButton, stateLabel, online, C_projectOnlineTexts);
    repaint();
}

void XProjectTitleBar::XsetPresetItems (String** items, unsigned short preset)
{
    auto isPresent = [items] (int index) { return items != nullptr && items[index] != nullptr && items[index]->isNotEmpty(); };

    presetComboBox.removeListener (this);
    presetComboBox.clear (sendNotificationAsync);

    bool anyPreset = false;
    for (int index = 0; index < C_presetSlots && ! anyPreset; ++index)
        anyPreset = isPresent (index);

    if (anyPreset)
    {
        presetComboBox.addItem (XLabelText::XgetLabel (317), C_noPresetItemID);
        for (int index = 0; index < C_presetSlots; ++index)
            if (isPresent (index))
                presetComboBox.addItem ("(" + String (index + 1) + ") - " + *items[index], index + 1);
        presetComboBox.setSelectedId (preset + 1, sendNotificationAsync);
        currentPreset = preset;
    }
    else
    {
        presetComboBox.addItem (XLabelText::XgetLabel (316), C_noPresetItemID);
        presetComboBox.setSelectedId (C_noPresetItemID, sendNotificationAsync);
        currentPreset = C_noPresetList;
    }

    presetComboBox.addListener (this);
}

void XProjectTitleBar::XsetCurrentPresetNumber (unsigned short preset)
{
    presetComboBox.setSelectedId (preset + 1, sendNotificationAsync);
}

void XProjectTitleBar::XclearCurrentPresetSelection()
{
    presetComboBox.setSelectedId (C_noPresetItemID, sendNotificationAsync);
}

void XProjectTitleBar::comboBoxChanged (ComboBox* box)
{
    const int id = box->getSelectedId();
    if (id == currentPreset + 1)
        return;

    currentPreset = static_cast<unsigned short> (id - 1);
    repaint();
    xcallListeners ([id] (XTitleBarListener& listener) { listener.XtitleComboBoxActionHandler (id); });
}

ImageButton* XProjectTitleBar::xpartOf (KorvelTitleBarButtons kind) const
{
    switch (kind)
    {
        case KorvelTitleBarClose:           return closeButton.get();
        case KorvelTitleBarSave:            return saveButton.get();
        case KorvelTitleBarTile:            return tileButton.get();
        case KorvelTitleBarResumeFromTile:  return resumeTileButton.get();
        case KorvelTitleBarMute:            return muteButton.get();
        case KorvelTitleBarUnmute:          return unmuteButton.get();
        default:                            return nullptr;
    }
}

Button* XProjectTitleBar::XgetPartButton (KorvelTitleBarButtons kind) const
{
    return kind == KorvelTitleBarOnline ? const_cast<TextButton*> (&onlineButton) : static_cast<Button*> (xpartOf (kind));
}

void XProjectTitleBar::xshowPart (KorvelTitleBarButtons kind)
{
    if (auto* button = xpartOf (kind))
    {
        if (button->getParentComponent() != this)
            addAndMakeVisible (*button);
        else
            button->setVisible (true);
    }
}

void XProjectTitleBar::xremovePart (KorvelTitleBarButtons kind)
{
    if (auto* button = xpartOf (kind); button != nullptr && button->getParentComponent() == this)
        removeChildComponent (button);
}

void XProjectTitleBar::XshowButton (KorvelTitleBarButtons kind)
{
    // Tile and resume-from-tile, mute and unmute take turns in one place.
    switch (kind)
    {
        case KorvelTitleBarSave:            xshowPart (kind); break;
        case KorvelTitleBarTile:            XhideButton (KorvelTitleBarResumeFromTile); xshowPart (kind); break;
        case KorvelTitleBarResumeFromTile:  XhideButton (KorvelTitleBarTile); xshowPart (kind); break;
        case KorvelTitleBarMute:            XhideButton (KorvelTitleBarUnmute); xshowPart (kind); break;
        case KorvelTitleBarUnmute:          XhideButton (KorvelTitleBarMute); xshowPart (kind); break;
        default:                            break;
    }
    resized();
}

void XProjectTitleBar::XhideButton (KorvelTitleBarButtons kind)
{
    switch (kind)
    {
        case KorvelTitleBarSave:
        case KorvelTitleBarTile:
        case KorvelTitleBarResumeFromTile:
        case KorvelTitleBarMute:
        case KorvelTitleBarUnmute:
            xremovePart (kind);
            break;
        default:
            break;
    }
    resized();
}

void XProjectTitleBar::buttonClicked (Button* button)
{
    for (const auto kind : { KorvelTitleBarClose, KorvelTitleBarSave, KorvelTitleBarTile, KorvelTitleBarResumeFromTile,
                             KorvelTitleBarMute, KorvelTitleBarUnmute, KorvelTitleBarOnline })
    {
        if (button != nullptr && XgetPartButton (kind) == button)
        {
            const int number = kind;
            xcallListeners ([number] (XTitleBarListener& listener) { listener.XtitleButtonActionHandler (number); });
            return;
        }
    }
    XTitleBar::buttonClicked (button);
}

void XProjectTitleBar::resized()
{
    const int w = getWidth(), h = getHeight(), m = xgetFieldMargin();

    if (closeButton != nullptr)
        closeButton->setBounds (w - 17, 2, 15, 15);

    int x = w - 19;
    for (auto* button : { saveButton.get(), tileButton.get(), resumeTileButton.get() })
    {
        if (button != nullptr && button->getParentComponent() == this && button->isVisible())
        {
            x -= 25;
            button->setBounds (x, 2, 25, 25);
        }
    }

    for (auto* button : { muteButton.get(), unmuteButton.get() })
        if (button != nullptr)
            button->setBounds ((w + 120) / 2 + 5, 5, 20, 20);

    onlineButton.setBounds ((w - 120) / 2, (h - 20) / 2, 120, 20);
    presetComboBox.setBounds (w - m - 160, (h - 20) / 2, 150, 20);
    stateLabel.setBounds (10, 5, m - 20, h - 10);
    xlayoutPanelSlider();
}

void XProjectTitleBar::paint (Graphics& g)
{
    const int w = getWidth(), h = getHeight(), m = xgetFieldMargin();
    xpaintOnlineField (g, online);

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (Colours::grey);
    g.drawText (XLabelText::XgetLabel (298), m + 10, 2, 50, 25, Justification::centredRight, true);

    g.setColour (Colours::darkgrey);
    String title (XgetTitleName());
    if (XSystemSetting::XgetInstance()->SUPER_USER)
        title << " (Super User Mode)";
    g.drawText (title, m + 60, 2, jmax (0, (w - 130 - m) / 2 - 50), 25, Justification::centredLeft, true);

    g.drawText (XLabelText::XgetLabel (currentPreset == C_noActivePreset ? 315 : 314),
                (w + 120) / 2, (h - 20) / 2, jmax (0, (w - 120) / 2 - m - 170), 20, Justification::centredRight, true);

    xpaintZoomCaption (g);
}
