/*
 * Fills the JUCE colour table, picks one installed typeface for the current language, and draws
 * buttons, toggles, text editors and combo boxes with one shared rounded outline. The constructor
 * makes the choice and stores the font name; the font getters later build their fonts from that
 * name through xmakeFont. The drawing methods end in xdrawOutline, so corner size and line
 * thickness agree from widget to widget. Menu items and the body of the combo box are still
 * painted by the JUCE base looks.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

// The row is the language number and the column is the order of preference, so the rows must stay
// in the order of the language values. Empty strings pad the shorter rows to five entries.
const char* const PalvetLookAndFeel::C_preferredFonts[C_languageCount][C_preferredFontCount] = {
    { "Avenir", "Arial Unicode MS", "Arial", "DejaVu Sans", "" },
    { "Arial Unicode MS", "Hiraqino Sans GB", "Hannotate SC", "WenQuanYi Micro Hei", "Droid Sans Fallback" },
    { "Arial Unicode MS", "Hiraqino Sans GB", "Hannotate SC", "WenQuanYi Micro Hei", "Droid Sans Fallback" },
    { "Arial", "Courier New", "Times New Roman", "DejaVu Sans", "" },
    { "Arial", "Times New Roman", "Courier", "DejaVu Sans", "" },
    { "Arial", "Times New Roman", "Courier", "DejaVu Sans", "" },
    { "Arial", "Times New Roman", "Courier", "DejaVu Sans", "" }
};

PalvetLookAndFeel::PalvetLookAndFeel()
    : PalvetLookAndFeel (Font::findAllTypefaceNames())
{
}

PalvetLookAndFeel::PalvetLookAndFeel (const StringArray& installed)
{
    const Colour navy (C_fillColour);
    const Colour blue (C_accentColour);

    // These entries serve components that have no colour of their own for the id; a single widget
    // can still differ through its own setColour.
    setColour (ComboBox::backgroundColourId, Colours::black);
    setColour (ComboBox::outlineColourId, Colours::black);
    setColour (ComboBox::focusedOutlineColourId, Colours::black);
    setColour (ComboBox::arrowColourId, blue);
    setColour (ComboBox::textColourId, Colours::white);
    setColour (PopupMenu::backgroundColourId, navy);
    setColour (PopupMenu::textColourId, Colours::white);
    setColour (TextButton::buttonColourId, navy);
    setColour (TextButton::textColourOnId, Colours::white);
    setColour (TextButton::textColourOffId, Colours::white);
    setColour (TextEditor::backgroundColourId, Colours::black);
    setColour (TextEditor::outlineColourId, Colours::black);
    setColour (TextEditor::focusedOutlineColourId, Colours::black);
    setColour (TextEditor::highlightColourId, Colours::white);
    setColour (TextEditor::highlightedTextColourId, blue);
    setColour (TextEditor::textColourId, Colours::white);
    setColour (CaretComponent::caretColourId, Colours::white);
    setColour (ToggleButton::tickColourId, Colours::white);
    setColour (ToggleButton::textColourId, Colours::white);
    setColour (Slider::thumbColourId, blue);
    setColour (Slider::trackColourId, navy);
    setColour (ScrollBar::thumbColourId, Colour (C_outlineColour));

    // The value is used directly as the row of the font table, so it has to lie between 0 and
    // C_languageCount - 1.
    const int language = XSystemSetting::XgetInstance()->XgetLanguage();

    for (int index = 0; index < C_preferredFontCount; ++index)
    {
        const String name (C_preferredFonts[language][index]);
        // Names must match exactly, including case. With only Arial and DejaVu Sans installed,
        // language 0 passes over Avenir and Arial Unicode MS and picks Arial at index 2.
        if (name.isEmpty() || ! installed.contains (name))
            continue;

        XLogger::Xlog (XLogLevelInfo, "PalvetLookAndFeel::PalvetLookAndFeel: Pick preferred font for language :"
                                          + String (language) + " Font name :" + name);
        currentFontName = name;
        setDefaultSansSerifTypefaceName (name);
        // The first match wins. When no candidate is installed the loop runs out and
        // currentFontName stays empty, which is the state xmakeFont tests for.
        break;
    }
}

Font PalvetLookAndFeel::xmakeFont (float height) const
{
    // Without a picked name the font keeps JUCE's default typeface, at the same height and in the
    // same plain style.
    if (currentFontName.isEmpty())
        return Font (height, Font::plain);
    return Font (currentFontName, height, Font::plain);
}

void PalvetLookAndFeel::xdrawOutline (Graphics& g, int width, int height, Colour colour) const
{
    g.setColour (colour);
    // The stroke is centred on the edge of the rectangle: at a thickness of 2, one pixel lies
    // inside the given size and one outside it, where the component's clipping normally cuts it
    // off.
    g.drawRoundedRectangle (Rectangle<int> (width, height).toFloat(), C_cornerSize, C_outlineThickness);
}

void PalvetLookAndFeel::drawButtonBackground (Graphics& g, Button& button, const Colour& backgroundColour, bool, bool)
{
    // The fill comes before the outline, since it would otherwise cover the inner half of the
    // line.
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), C_cornerSize);
    xdrawOutline (g, button.getWidth(), button.getHeight(), Colour (C_outlineColour));
}

void PalvetLookAndFeel::drawToggleButton (Graphics& g, ToggleButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds();
    g.setColour (button.getToggleState() ? Colour (C_fillColour) : Colours::black);
    g.fillRoundedRectangle (bounds.toFloat(), C_cornerSize);
    xdrawOutline (g, bounds.getWidth(), bounds.getHeight(), Colour (C_outlineColour));

    // The context's current font at the touch height: the default typeface, not the picked one.
    g.setColour (button.isEnabled() ? Colours::white : Colours::darkgrey);
    g.setFont (C_fontHeight);
    g.drawText (button.getButtonText(), bounds, Justification::centred, true);
}

// Paints nothing, which keeps the base look's tick box away; drawToggleButton shows the state by
// its fill colour instead.
void PalvetLookAndFeel::drawTickBox (Graphics&, Component&, float, float, float, float, bool, bool, bool, bool)
{
}

void PalvetLookAndFeel::drawTextEditorOutline (Graphics& g, int width, int height, TextEditor& editor)
{
    // Keyboard focus makes no difference here. A disabled editor gets no outline at all, whereas a
    // disabled combo box keeps one in C_disabledOutlineColour.
    if (editor.isEnabled())
        xdrawOutline (g, width, height, Colour (C_outlineColour));
}

void PalvetLookAndFeel::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area, bool isSeparator, bool isActive,
                                           bool isHighlighted, bool, bool hasSubMenu, const String& text,
                                           const String& shortcutKeyText, const Drawable* icon, const Colour* textColour)
{
    LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, false, hasSubMenu, text,
                                       shortcutKeyText, icon, textColour);
}

void PalvetLookAndFeel::drawComboBox (Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                                      int buttonW, int buttonH, ComboBox& box)
{
    // The base look fills the whole box with the background colour, so the outline has to be drawn
    // after it.
    LookAndFeel_V3::drawComboBox (g, width, height, isButtonDown, buttonX, buttonY, buttonW, buttonH, box);
    xdrawOutline (g, width, height, Colour (box.isEnabled() ? C_outlineColour : C_disabledOutlineColour));
}

void PalvetLookAndFeel::positionComboBoxText (ComboBox& box, Label& label)
{
    const int height = box.getHeight();
    // A box of 200 by 40 gives the label x 40 and width 120. When the box is narrower than twice
    // its height the width comes out negative, and JUCE treats that as 0.
    label.setBounds (height, 0, box.getWidth() - 2 * height, height);
    label.setFont (getComboBoxFont (box));
}

// The button height is ignored, so the text does not shrink in a low button.
Font PalvetLookAndFeel::getTextButtonFont (TextButton&, int)
{
    return xmakeFont (C_fontHeight);
}

Font PalvetLookAndFeel::getPopupMenuFont()
{
    return xmakeFont (C_fontHeight);
}

Font PalvetLookAndFeel::getComboBoxFont (ComboBox&)
{
    return xmakeFont (C_fontHeight);
}

// The label's own font is ignored, so Label::setFont does not change the text drawn through this
// look. The derived label looks replace just this getter; their buttons and menus keep
// C_fontHeight.
Font PalvetLookAndFeel::getLabelFont (Label&)
{
    return xmakeFont (C_fontHeight);
}
