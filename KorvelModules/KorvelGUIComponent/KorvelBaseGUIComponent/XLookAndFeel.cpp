/*
 * Chooses the interface typeface from the current language and the installed fonts, then scales
 * the shared font heights to suit it. Construction runs the choice once, so the language setting
 * has to be in place before a look is created. The scale factor and heights are static: a change
 * made through one look reaches the others, and the font overrides at the end read the factor each
 * time they are called. Text sized earlier keeps its height until its font is set again.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

// A name and its size setting stand at the same row and column of the two tables, so an edit to
// one needs the matching edit in the other. Row 0, column 1 pairs Arial with the medium setting,
// which is factor 0.9.
const char* const XLookAndFeel::C_preferredFonts[C_languageCount][C_preferredFontCount] = {
    { "Arial Unicode MS", "Arial", "Times New Roman", "DejaVu Sans", "" },
    { "Arial Unicode MS", "Hiraqino Sans GB", "Hannotate SC", "WenQuanYi Micro Hei", "Droid Sans Fallback" },
    { "Arial Unicode MS", "Hiraqino Sans GB", "Hannotate SC", "WenQuanYi Micro Hei", "Droid Sans Fallback" },
    { "Arial", "Courier New", "Times New Roman", "DejaVu Sans", "" },
    { "Arial", "Times New Roman", "Courier", "DejaVu Sans", "" },
    { "Arial", "Times New Roman", "Courier", "DejaVu Sans", "" },
    { "Arial", "Times New Roman", "Courier", "DejaVu Sans", "" }
};

// The Debian fonts run wide, like Arial and Hiragino: they take the same step.
const KorvelGUIFontSize XLookAndFeel::C_preferredFontSize[C_languageCount][C_preferredFontCount] = {
    { KorvelGUIFontSizeNormal, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium },
    { KorvelGUIFontSizeNormal, KorvelGUIFontSizeMedium, KorvelGUIFontSizeHuge, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium },
    { KorvelGUIFontSizeNormal, KorvelGUIFontSizeMedium, KorvelGUIFontSizeHuge, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium },
    { KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium },
    { KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium },
    { KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium },
    { KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium, KorvelGUIFontSizeMedium }
};

// These start values match factor 1.0, so the heights can be used before a look has been
// constructed.
float XLookAndFeel::C_fontScaleFactor = 1.0f;
float XLookAndFeel::C_fontSizeHuge = 30.0f;
float XLookAndFeel::C_fontSizeTitle = 18.0f;
float XLookAndFeel::C_fontSizeLarge = 15.0f;
float XLookAndFeel::C_fontSizeMedium = 12.0f;
float XLookAndFeel::C_fontSizeSmall = 11.0f;
float XLookAndFeel::C_fontSizeTinny = 10.0f;

XLookAndFeel::XLookAndFeel()
    : XLookAndFeel (Font::findAllTypefaceNames())
{
}

// When no candidate is installed, the current font name stays empty, the size setting stays normal
// and the static factor keeps whatever value it had.
XLookAndFeel::XLookAndFeel (const StringArray& installedFontNames)
    : systemFontNames (installedFontNames)
{
    if (! XpickPerferredFonts())
        XLogger::Xlog (XLogLevelWarning, "XLookAndFeel::XLookAndFeel: Preferred font not found. Use system default font");
}

bool XLookAndFeel::XpickPerferredFonts()
{
    // The language number is the row in both tables and must lie below C_languageCount.
    const int language = XSystemSetting::XgetInstance()->XgetLanguage();

    for (int index = 0; index < C_preferredFontCount; ++index)
    {
        const String name (C_preferredFonts[language][index]);
        if (name.isEmpty() || ! systemFontNames.contains (name))
            continue;

        XLogger::Xlog (XLogLevelInfo, "XLookAndFeel::xpickPerferredFonts: Pick preferred font for language :"
                                          + String (language) + " Font name :" + name);
        currentFontName = name;
        // The size step belongs to the font just found: the same language gets factor 1.0 with the
        // font in column 0 of its row but may get 0.9 with the next.
        XsetFontScaleFactor (C_preferredFontSize[language][index]);
        setDefaultSansSerifTypefaceName (name);
        return true;
    }

    return false;
}

// Changes the typeface only. The scale factor stays as it was, so a caller that wants another size
// has to call XsetFontScaleFactor as well.
bool XLookAndFeel::XsetDefaultFontTypeFaceName (const String& name)
{
    if (! systemFontNames.contains (name))
        return false;

    XLogger::Xlog (XLogLevelInfo, "XLookAndFeel::XsetDefaultFontTypeFaceName: Switching font for language :"
                                      + String (XSystemSetting::XgetInstance()->XgetLanguage()) + " Font name :" + name);
    currentFontName = name;
    setDefaultSansSerifTypefaceName (name);
    return true;
}

float XLookAndFeel::xscaleFactorOf (KorvelGUIFontSize size, float otherwise)
{
    // Indexed by the value of KorvelGUIFontSize, whose order is not by size: entry 0 is the
    // largest factor and entry 4 is 1.2. Reordering the enum means reordering this array.
    static constexpr float factors[] = { 1.3f, 1.0f, 0.9f, 0.8f, 1.2f, 1.1f };
    return isPositiveAndBelow (static_cast<int> (size), static_cast<int> (std::size (factors))) ? factors[size] : otherwise;
}

float XLookAndFeel::XperviewLargeFontSize (KorvelGUIFontSize size)
{
    return 15.0f * xscaleFactorOf (size, 0.9f);
}

void XLookAndFeel::XsetFontScaleFactor (KorvelGUIFontSize size)
{
    currentFontSize = size;
    // Passing the present factor as the fallback is what keeps it for a setting outside the table.
    // currentFontSize has taken the new value even then.
    C_fontScaleFactor = xscaleFactorOf (size, C_fontScaleFactor);

    // Computed from the fixed bases, not from the present heights, so repeated calls do not
    // compound. With factor 1.1 the title height is 19.8, however often it is set.
    C_fontSizeHuge = 30.0f * C_fontScaleFactor;
    C_fontSizeTitle = 18.0f * C_fontScaleFactor;
    C_fontSizeLarge = 15.0f * C_fontScaleFactor;
    C_fontSizeMedium = 12.0f * C_fontScaleFactor;
    C_fontSizeSmall = 11.0f * C_fontScaleFactor;
    C_fontSizeTinny = 10.0f * C_fontScaleFactor;
}

Font XLookAndFeel::getTextButtonFont (TextButton& button, int buttonHeight)
{
    // Scales the height handed to the base class, which derives the font from it. The result is
    // cut to whole pixels: 25 at factor 0.9 is 22.5 and becomes 22.
    return LookAndFeel_V3::getTextButtonFont (button, static_cast<int> (static_cast<float> (buttonHeight) * C_fontScaleFactor));
}

Font XLookAndFeel::getPopupMenuFont()
{
    return Font (17.0f * C_fontScaleFactor, Font::plain);
}

int XLookAndFeel::getMenuBarItemWidth (MenuBarComponent& menuBar, int itemIndex, const String& itemText)
{
    return jmax (C_minimumMenuBarItemWidth, LookAndFeel_V3::getMenuBarItemWidth (menuBar, itemIndex, itemText));
}

Font XLookAndFeel::getMenuBarFont (MenuBarComponent& menuBar, int, const String&)
{
    // The font follows the height of the bar: 24 pixels at factor 0.9 give 24 * 0.7 * 0.9 = 15.12.
    return Font (static_cast<float> (menuBar.getHeight()) * 0.7f * C_fontScaleFactor, Font::plain);
}

Font XLookAndFeel::getComboBoxFont (ComboBox& box)
{
    return Font (static_cast<float> (box.getHeight()) * 0.8f * C_fontScaleFactor, Font::plain);
}
