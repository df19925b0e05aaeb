#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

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
{
    const Colour navy (0xff001141);
    const Colour blue (0xff002d9c);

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
    setColour (ScrollBar::thumbColourId, Colour (0xff0043ce));

    const int language = XSystemSetting::XgetInstance()->XgetLanguage();
    const StringArray installed (Font::findAllTypefaceNames());

    for (int index = 0; index < C_preferredFontCount; ++index)
    {
        const String name (C_preferredFonts[language][index]);
        if (name.isEmpty() || ! installed.contains (name))
            continue;

        XLogger::Xlog (XLogLevelInfo, "PalvetLookAndFeel::PalvetLookAndFeel: Pick preferred font for language :"
                                          + String (language) + " Font name :" + name);
        currentFontName = name;
        setDefaultSansSerifTypefaceName (name);
        break;
    }
}

Font PalvetLookAndFeel::xmakeFont (float height) const
{
    if (currentFontName.isEmpty())
        return Font (height, Font::plain);
    return Font (currentFontName, height, Font::plain);
}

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

Font PalvetLookAndFeel::getLabelFont (Label&)
{
    return xmakeFont (C_fontHeight);
}
