/*
 * Shows the stored editing and font choices, previews a new font and hands it to the settings on
 * request. XactivateScreen() copies the settings into the controls silently; user actions come
 * back through comboBoxChanged() and buttonClicked(). The simplify choice is written at once,
 * whereas font and size stay in the lists until the apply button is pressed. After applying or
 * restoring, the page is activated again, so that it shows what the settings really hold.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceEditingScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"

namespace
{
    // Ids for XLabelText; the preview text below is looked up in XLiteral instead, so the two sets
    // of numbers must not be mixed.
    constexpr int C_editingLabelEditingGroup = 378, C_editingLabelFontGroup = 413, C_editingLabelSimplify = 383, C_editingLabelFont = 414,
                  C_editingLabelFontSize = 415, C_editingLabelApply = 419, C_editingLabelRestore = 420;
    constexpr int C_editingMessagePreview = 127;
    constexpr int C_editingTitleWidth = 400;
}

// Values and names are parallel tables, and list item ids are the index + 1, since a ComboBox
// reserves id 0 for "nothing selected". A stored 10 is index 1, so it has item id 2 and label 388.
// Reordering one table means reordering the other.
const int XConsolePreferenceEditingScreen::C_simpleEditGUINum[C_simpleEditChoiceCount] = { 5, 10, 0 };
const int XConsolePreferenceEditingScreen::C_simpleEditGUIName[C_simpleEditChoiceCount] = { 387, 388, 386 };
// Runs parallel to C_fontSizeName in the same way: KorvelGUIFontSizeNormal is index 3, item id 4
// and label 866.
const KorvelGUIFontSize XConsolePreferenceEditingScreen::C_fontSizeNum[C_fontSizeChoiceCount] = {
    KorvelGUIFontSizeHuge, KorvelGUIFontSizeExtraLarge, KorvelGUIFontSizeLarge,
    KorvelGUIFontSizeNormal, KorvelGUIFontSizeMedium, KorvelGUIFontSizeSmall
};
const int XConsolePreferenceEditingScreen::C_fontSizeName[C_fontSizeChoiceCount] = { 865, 425, 416, 866, 417, 418 };

XConsolePreferenceEditingScreen::XConsolePreferenceEditingScreen()
    : applyButton (XLabelText::XgetLabel (C_editingLabelApply)),
      restoreButton (XLabelText::XgetLabel (C_editingLabelRestore))
{
    auto* settings = XSystemSetting::XgetInstance();
    XConsoleDialogLayout::XsetupFieldLabel (simplifyCaption, XLabelText::XgetLabel (C_editingLabelSimplify));
    XConsoleDialogLayout::XsetupFieldLabel (fontCaption, XLabelText::XgetLabel (C_editingLabelFont));
    XConsoleDialogLayout::XsetupFieldLabel (fontSizeCaption, XLabelText::XgetLabel (C_editingLabelFontSize));
    XConsoleDialogLayout::XsetupFieldLabel (preview, XLiteral::XgetString (C_editingMessagePreview));
    preview.setJustificationType (Justification::centredLeft);

    for (auto* list : { &simplifyList, &fontList, &fontSizeList })
        XConsoleDialogLayout::XsetupList (*list, Justification::centredRight);

    // Only the items are filled in here; the simplify and size selections are made by
    // XactivateScreen().
    for (int i = 0; i < C_simpleEditChoiceCount; ++i)
        simplifyList.addItem (XLabelText::XgetLabel (C_simpleEditGUIName[i]), i + 1);
    const auto& fonts = settings->XgetSystemFonts();
    for (int i = 0; i < fonts.size(); ++i)
        fontList.addItem (fonts[i], i + 1);
    // indexOf() gives -1 for a font that is not installed, and the list then starts without a
    // selection.
    const int current = fonts.indexOf (settings->XgetCurrentFontName());
    if (current >= 0)
        fontList.setSelectedId (current + 1, dontSendNotification);
    for (int i = 0; i < C_fontSizeChoiceCount; ++i)
        fontSizeList.addItem (XLabelText::XgetLabel (C_fontSizeName[i]), i + 1);

    // Nothing has been chosen yet, so there is nothing to apply until comboBoxChanged() finds a
    // difference.
    applyButton.setEnabled (false);
    for (auto* list : { &simplifyList, &fontList, &fontSizeList })
        list->addListener (this);
    applyButton.addListener (this);
    restoreButton.addListener (this);

    for (Component* child : std::initializer_list<Component*> { &simplifyCaption, &fontCaption, &fontSizeCaption, &preview,
                                                                &simplifyList, &fontList, &fontSizeList, &applyButton,
                                                                &restoreButton })
        addAndMakeVisible (child);
}

XConsolePreferenceEditingScreen::~XConsolePreferenceEditingScreen()
{
    for (auto* list : { &simplifyList, &fontList, &fontSizeList })
        list->removeListener (this);
    applyButton.removeListener (this);
    restoreButton.removeListener (this);
}

void XConsolePreferenceEditingScreen::XactivateScreen()
{
    auto* settings = XSystemSetting::XgetInstance();
    // A stored value outside the table matches no entry and leaves the selection as it was.
    for (int i = 0; i < C_simpleEditChoiceCount; ++i)
        if (C_simpleEditGUINum[i] == settings->CONSOLE_EDITING_SIMPLIFY_COUNT)
            simplifyList.setSelectedId (i + 1, dontSendNotification);

    // Both values are read from the settings, so a font choice that was never applied is dropped
    // when the page is shown again.
    const String fontName = settings->XgetCurrentFontName();
    const KorvelGUIFontSize size = settings->XgetCurrentFontSize();
    // A name that is not in the list is shown without a selected item.
    fontList.setText (fontName, dontSendNotification);
    for (int i = 0; i < C_fontSizeChoiceCount; ++i)
        if (C_fontSizeNum[i] == size)
            fontSizeList.setSelectedId (i + 1, dontSendNotification);

    fontChangePending = false;
    xshowPreview (fontName, size);
    setBounds (0, 0, getWidth(), C_editingTop + 270);
}

KorvelGUIFontSize XConsolePreferenceEditingScreen::xchosenSize (KorvelGUIFontSize otherwise) const
{
    const int id = fontSizeList.getSelectedId();
    // The JUCE range check accepts 0 as well, which would index the table at -1; hence the extra
    // test. Id 6 gives KorvelGUIFontSizeSmall, id 0 gives the fallback.
    return isPositiveAndNotGreaterThan (id, C_fontSizeChoiceCount) && id > 0 ? C_fontSizeNum[id - 1] : otherwise;
}

void XConsolePreferenceEditingScreen::xshowPreview (const String& fontName, KorvelGUIFontSize size)
{
    // The font is set on the preview label alone; the settings and the rest of the interface stay
    // untouched.
    preview.setFont (Font (fontName, XLookAndFeel::XperviewLargeFontSize (size), Font::plain));
}

void XConsolePreferenceEditingScreen::comboBoxChanged (ComboBox* list)
{
    auto* settings = XSystemSetting::XgetInstance();
    if (list == &simplifyList)
    {
        const int id = simplifyList.getSelectedId();
        // Choosing the stored value again returns early, so it does not mark the settings as
        // modified and cause a needless write.
        if (id <= 0 || id > C_simpleEditChoiceCount || C_simpleEditGUINum[id - 1] == settings->CONSOLE_EDITING_SIMPLIFY_COUNT)
            return;
        settings->CONSOLE_EDITING_SIMPLIFY_COUNT = C_simpleEditGUINum[id - 1];
        settings->settingsModified = true;
        return;
    }
    if (list != &fontList && list != &fontSizeList)
        return;

    const String name = fontList.getText();
    // With no size selected the stored size stands in, so a missing selection does not count as a
    // change.
    const KorvelGUIFontSize size = xchosenSize (settings->XgetCurrentFontSize());
    // Either difference is enough, and picking both stored values again takes the pending state
    // back.
    fontChangePending = name != settings->XgetCurrentFontName() || size != settings->XgetCurrentFontSize();
    applyButton.setEnabled (fontChangePending);
    xshowPreview (name, size);
}

void XConsolePreferenceEditingScreen::buttonClicked (Button* button)
{
    auto* settings = XSystemSetting::XgetInstance();
    if (button == &applyButton)
    {
        // Both settings operations refuse without a look-and-feel and for an unchanged value.
        const String name = fontList.getText();
        if (settings->lookAndFeel != nullptr && name.isNotEmpty() && name != settings->XgetCurrentFontName())
            settings->XsetCurrentFontName (name);
        // Without a selected size the stored one is left alone and just the name is applied.
        if (fontSizeList.getSelectedId() > 0)
        {
            // The current size is asked for again here because the name may just have been set.
            const KorvelGUIFontSize size = xchosenSize (settings->XgetCurrentFontSize());
            if (size != settings->XgetCurrentFontSize())
                settings->XsetCurrentFontScaleFactor (size);
        }
        XactivateScreen();
    }
    else if (button == &restoreButton && settings->lookAndFeel != nullptr)
    {
        // The settings pick the replacement values themselves; activating the page afterwards
        // brings them into the lists and the preview.
        settings->XrestoreSystemPerferredFontAndSize();
        XactivateScreen();
    }
}

void XConsolePreferenceEditingScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    const int w = getWidth();
    XConsoleDialogLayout::XpaintGroup (g, w, C_editingTop, 55, XLabelText::XgetLabel (C_editingLabelEditingGroup), C_editingTitleWidth);
    XConsoleDialogLayout::XpaintGroup (g, w, C_fontTop, 165, XLabelText::XgetLabel (C_editingLabelFontGroup), C_editingTitleWidth);
    g.setColour (Colours::black);
    // Shrinking by half a pixel puts the one-pixel outline on pixel centres, so it is drawn sharp.
    // The frame must match the preview label in resized(), which lies 5 pixels inside it on the
    // left and right.
    g.drawRoundedRectangle (Rectangle<int> (190, 145, w - 340, 80).toFloat().reduced (0.5f), 5.0f, 1.0f);
}

void XConsolePreferenceEditingScreen::resized()
{
    // Rows start 20 pixels below their group's top (30 from C_editingTop, 95 from C_fontTop) but
    // are plain numbers, so moving a group means moving its rows too. At width 556 the font list
    // spans 190 to 406 and the buttons 416 to 486, flush with the right end of the simplify list.
    const int w = getWidth();
    simplifyCaption.setBounds (70, 30, 120, 20);
    simplifyList.setBounds (190, 30, w - 260, 20);
    fontCaption.setBounds (70, 95, 120, 20);
    fontList.setBounds (190, 95, w - 340, 20);
    restoreButton.setBounds (w - 140, 95, 70, 20);
    fontSizeCaption.setBounds (70, 120, 120, 20);
    fontSizeList.setBounds (190, 120, w - 340, 20);
    applyButton.setBounds (w - 140, 145, 70, 20);
    preview.setBounds (195, 145, w - 350, 80);
}
