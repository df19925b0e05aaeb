#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XTitleBar.h"

/*  The bar of the project panel: project name, the go-online button with the design or online
    state beside it, the active-preset combo box, and the save, tile and mute buttons, which are
    made at once and added or removed as the panel asks. It reports no selection or drags. */
class XProjectTitleBar : public XTitleBar,
                         public ComboBox::Listener
{
public:
    XProjectTitleBar();
    ~XProjectTitleBar() override;

    void XsetOnlineState (bool online);
    bool XisOnline() const noexcept    { return online; }

    // items[0] to items[199]: the preset names, null or empty where there is none.
    void XsetPresetItems (String** items, unsigned short currentPreset);
    void XsetCurrentPresetNumber (unsigned short preset);
    void XclearCurrentPresetSelection();
    unsigned short XgetCurrentPresetNumber() const noexcept    { return currentPreset; }

    void XshowButton (KorvelTitleBarButtons kind) override;
    void XhideButton (KorvelTitleBarButtons kind) override;

    void mouseDown (const MouseEvent&) override {}
    void mouseDrag (const MouseEvent&) override {}
    void mouseUp (const MouseEvent&) override {}
    void paint (Graphics&) override;
    void resized() override;
    void buttonClicked (Button*) override;
    void comboBoxChanged (ComboBox*) override;

    static constexpr int C_presetSlots = 200;
    static constexpr int C_noPresetItemID = 201;
    static constexpr unsigned short C_noPresetList = 1000;
    static constexpr unsigned short C_noActivePreset = 200;

    // The parts, for the panel's tests.
    ComboBox& XgetPresetComboBox() noexcept    { return presetComboBox; }
    TextButton& XgetOnlineButton() noexcept    { return onlineButton; }
    Label& XgetStateLabel() noexcept           { return stateLabel; }
    Button* XgetPartButton (KorvelTitleBarButtons kind) const;

private:
    ImageButton* xpartOf (KorvelTitleBarButtons kind) const;
    void xshowPart (KorvelTitleBarButtons kind);
    void xremovePart (KorvelTitleBarButtons kind);

    std::unique_ptr<ImageButton> closeButton, saveButton, muteButton, unmuteButton, tileButton, resumeTileButton;
    TextButton onlineButton;
    Label stateLabel;
    ComboBox presetComboBox;
    bool online = false;
    unsigned short currentPreset = C_noPresetList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProjectTitleBar)
};
