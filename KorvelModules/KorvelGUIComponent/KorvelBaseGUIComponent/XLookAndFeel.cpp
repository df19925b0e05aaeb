#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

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

float XLookAndFeel::C_fontScaleFactor = 1.0f;
float XLookAndFeel::C_fontSizeHuge = 30.0f;
float XLookAndFeel::C_fontSizeTitle = 18.0f;
float XLookAndFeel::C_fontSizeLarge = 15.0f;
float XLookAndFeel::C_fontSizeMedium = 12.0f;
float XLookAndFeel::C_fontSizeSmall = 11.0f;
float XLookAndFeel::C_fontSizeTinny = 10.0f;

XLookAndFeel::XLookAndFeel()
    : systemFontNames (Font::findAllTypefaceNames())
{
    if (! XpickPerferredFonts())
        XLogger::Xlog (XLogLevelWarning, "XLookAndFeel::XLookAndFeel: Preferred font not found. Use system default font");
}

bool XLookAndFeel::XpickPerferredFonts()
{
    const int language = XSystemSetting::XgetInstance()->XgetLanguage();

    for (int index = 0; index < C_preferredFontCount; ++index)
    {
        const String name (C_preferredFonts[language][index]);
        if (name.isEmpty() || ! systemFontNames.contains (name))
            continue;

        XLogger::Xlog (XLogLevelInfo, "XLookAndFeel::xpickPerferredFonts: Pick preferred font for language :"
                                          + String (language) + " Font name :" + name);
        currentFontName = name;
        XsetFontScaleFactor (C_preferredFontSize[language][index]);
        setDefaultSansSerifTypefaceName (name);
        return true;
    }

    return false;
}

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

void XLookAndFeel::XsetFontScaleFactor (KorvelGUIFontSize size)
{
    static constexpr float factors[] = { 1.3f, 1.0f, 0.9f, 0.8f, 1.2f, 1.1f };

    currentFontSize = size;
    if (size >= 0 && size < static_cast<int> (std::size (factors)))
        C_fontScaleFactor = factors[size];

    C_fontSizeHuge = 30.0f * C_fontScaleFactor;
    C_fontSizeTitle = 18.0f * C_fontScaleFactor;
    C_fontSizeLarge = 15.0f * C_fontScaleFactor;
    C_fontSizeMedium = 12.0f * C_fontScaleFactor;
    C_fontSizeSmall = 11.0f * C_fontScaleFactor;
    C_fontSizeTinny = 10.0f * C_fontScaleFactor;
}
