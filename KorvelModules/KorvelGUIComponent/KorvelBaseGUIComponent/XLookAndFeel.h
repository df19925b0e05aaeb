#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLanguage.h"

// The font-size setting of the user interface, stored per language by the settings.
enum KorvelGUIFontSize : int
{
    KorvelGUIFontSizeHuge = 0,        // factor 1.3
    KorvelGUIFontSizeNormal = 1,      // factor 1.0
    KorvelGUIFontSizeMedium = 2,      // factor 0.9
    KorvelGUIFontSizeSmall = 3,       // factor 0.8
    KorvelGUIFontSizeExtraLarge = 4,  // factor 1.2
    KorvelGUIFontSizeLarge = 5        // factor 1.1
};

// The application-wide look of every screen that has no look of its own. It keeps the colours
// of LookAndFeel_V3 and decides the fonts: the typeface per user-interface language, the first
// installed one of a fixed list, and one class-wide scale factor behind six shared font heights.
class XLookAndFeel : public LookAndFeel_V3
{
public:
    XLookAndFeel();
    // With the given list as the installed typefaces instead of the computer's.
    explicit XLookAndFeel (const StringArray& installedFontNames);

    // Picks the first installed preferred font of the current language and applies it with its
    // font-size setting. False, with nothing changed, when none is installed.
    bool XpickPerferredFonts();

    // Makes `name` the user-interface typeface when it is installed (exact comparison).
    bool XsetDefaultFontTypeFaceName (const String& name);

    // Stores the setting and recomputes the shared heights; a setting outside 0 to 5 keeps the
    // previous factor.
    void XsetFontScaleFactor (KorvelGUIFontSize size);

    static float XgetFontScaleFactor() { return C_fontScaleFactor; }

    // The large font height that a setting would give, without applying it; 13.5 for a value
    // outside 0 to 5. The preference dialog shows its sample text in it.
    static float XperviewLargeFontSize (KorvelGUIFontSize size);

    const StringArray& XgetSystemFontNames() const { return systemFontNames; }
    const String& XgetCurrentFontName() const { return currentFontName; }
    KorvelGUIFontSize XgetCurrentFontSize() const { return currentFontSize; }

    // Candidates per language, tried left to right: three macOS fonts, then the Debian fonts
    // that the install step brings, so that a match is found on both. The framework reads only
    // single-font files, so the Chinese rows end with Droid Sans Fallback (a .ttf) after
    // WenQuanYi Micro Hei (a font collection); an empty name is no candidate.
    static constexpr int C_preferredFontCount = 5;
    static const char* const C_preferredFonts[C_languageCount][C_preferredFontCount];
    static const KorvelGUIFontSize C_preferredFontSize[C_languageCount][C_preferredFontCount];

    // Shared by every look and view of the process; the heights are their bases times the factor.
    static float C_fontScaleFactor;
    static float C_fontSizeHuge;
    static float C_fontSizeTitle;
    static float C_fontSizeLarge;
    static float C_fontSizeMedium;
    static float C_fontSizeSmall;
    static float C_fontSizeTinny;

    // Fonts follow the scale factor and use the default typeface, i.e. the chosen font.
    Font getTextButtonFont (TextButton&, int buttonHeight) override;
    Font getPopupMenuFont() override;
    int getMenuBarItemWidth (MenuBarComponent&, int itemIndex, const String& itemText) override;
    Font getMenuBarFont (MenuBarComponent&, int itemIndex, const String& itemText) override;
    Font getComboBoxFont (ComboBox&) override;

    static constexpr int C_minimumMenuBarItemWidth = 40;

private:
    static float xscaleFactorOf (KorvelGUIFontSize size, float otherwise);

    StringArray systemFontNames;
    String currentFontName;
    KorvelGUIFontSize currentFontSize = KorvelGUIFontSizeNormal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLookAndFeel)
};
