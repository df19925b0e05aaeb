/*
 * Tests how the look-and-feel classes choose their font and its heights. XLookAndFeel keeps the
 * scale factor and six heights in static members, so a change made through one object outlives it;
 * the fixture therefore saves these values and the language setting before a test and writes them
 * back afterwards. The tests go through the scale steps, the font picked for a language, the
 * change of typeface by name, and the touch looks, whose heights do not follow the shared ones.
 * The font tests need the named fonts installed on the machine.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XSystemSetting.h"
#include <gtest/gtest.h>

namespace
{
    // Restores the language and the shared font heights that the looks change.
    class XLookAndFeelTest : public ::testing::Test
    {
    protected:
        // Runs before the body of each test, so the values saved here are those from before the
        // test builds its first look.
        void SetUp() override
        {
            settings = XSystemSetting::XgetInstance();
            savedLanguage = settings->LANGUAGE;
            // Slot 0 is the factor and slots 1 to 6 are the heights from huge to tinny. TearDown
            // reads the slots by number, so a change of order here must be made there too.
            saved = { XLookAndFeel::C_fontScaleFactor, XLookAndFeel::C_fontSizeHuge, XLookAndFeel::C_fontSizeTitle,
                      XLookAndFeel::C_fontSizeLarge, XLookAndFeel::C_fontSizeMedium, XLookAndFeel::C_fontSizeSmall,
                      XLookAndFeel::C_fontSizeTinny };
        }

        // GoogleTest also calls this after a failed ASSERT in the test body, so a test that stops
        // early does not pass its language or heights on to the next one.
        void TearDown() override
        {
            settings->LANGUAGE = savedLanguage;
            XLookAndFeel::C_fontScaleFactor = saved[0];
            XLookAndFeel::C_fontSizeHuge = saved[1];
            XLookAndFeel::C_fontSizeTitle = saved[2];
            XLookAndFeel::C_fontSizeLarge = saved[3];
            XLookAndFeel::C_fontSizeMedium = saved[4];
            XLookAndFeel::C_fontSizeSmall = saved[5];
            XLookAndFeel::C_fontSizeTinny = saved[6];
        }

        // Same order as the height columns of the scale table, without the factor: index 0 here is
        // slot 1 of the saved values.
        static std::array<float, 6> heights()
        {
            return { XLookAndFeel::C_fontSizeHuge, XLookAndFeel::C_fontSizeTitle, XLookAndFeel::C_fontSizeLarge,
                     XLookAndFeel::C_fontSizeMedium, XLookAndFeel::C_fontSizeSmall, XLookAndFeel::C_fontSizeTinny };
        }

        XSystemSetting* settings = nullptr;
        int savedLanguage = 0;
        std::array<float, 7> saved {};
    };
}

// The rows run in order on one object, and the last two depend on it: steps 7 and -1 keep the
// factor 1.1 that step 5 has just set.
TEST_F (XLookAndFeelTest, FontScaleStepsSetTheSharedHeights)
{
    XLookAndFeel lookAndFeel;

    // Each height is its value at factor 1.0 times the factor of the row: for step 2, 30 * 0.9 =
    // 27 and 18 * 0.9 = 16.2.
    const struct { int step; float factor; std::array<float, 6> heights; } cases[] = {
        { 0, 1.3f, { 39.0f, 23.4f, 19.5f, 15.6f, 14.3f, 13.0f } },
        { 1, 1.0f, { 30.0f, 18.0f, 15.0f, 12.0f, 11.0f, 10.0f } },
        { 2, 0.9f, { 27.0f, 16.2f, 13.5f, 10.8f, 9.9f, 9.0f } },
        { 3, 0.8f, { 24.0f, 14.4f, 12.0f, 9.6f, 8.8f, 8.0f } },
        { 4, 1.2f, { 36.0f, 21.6f, 18.0f, 14.4f, 13.2f, 12.0f } },
        { 5, 1.1f, { 33.0f, 19.8f, 16.5f, 13.2f, 12.1f, 11.0f } },
        { 7, 1.1f, { 33.0f, 19.8f, 16.5f, 13.2f, 12.1f, 11.0f } },   // unknown step: factor kept
        { -1, 1.1f, { 33.0f, 19.8f, 16.5f, 13.2f, 12.1f, 11.0f } },
    };

    for (const auto& c : cases)
    {
        lookAndFeel.XsetFontScaleFactor (static_cast<KorvelGUIFontSize> (c.step));
        // An unknown step is still stored and reported, although it leaves the factor alone.
        EXPECT_EQ (lookAndFeel.XgetCurrentFontSize(), c.step);
        EXPECT_FLOAT_EQ (XLookAndFeel::XgetFontScaleFactor(), c.factor) << c.step;
        const auto actual = heights();
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_FLOAT_EQ (actual[i], c.heights[i]) << "step " << c.step << " height " << i;
    }
}

TEST_F (XLookAndFeelTest, PreferredFontPerLanguageFindsTheDebianFonts)
{
    // The install step brings DejaVu Sans and, for Chinese, Droid Sans Fallback (WenQuanYi Micro
    // Hei comes as a font collection, which the framework does not list); no macOS candidate is here.
    const struct { int language; const char* font; KorvelGUIFontSize size; } cases[] = {
        { XLanguageEnglish, "DejaVu Sans", KorvelGUIFontSizeMedium },
        { XLanguageSimplifiedChinese, "Droid Sans Fallback", KorvelGUIFontSizeMedium },
        { XLanguageTraditionalChinese, "Droid Sans Fallback", KorvelGUIFontSizeMedium },
        { XLanguageGerman, "DejaVu Sans", KorvelGUIFontSizeMedium },
        { XLanguageSpanish, "DejaVu Sans", KorvelGUIFontSizeMedium },
    };

    for (const auto& c : cases)
    {
        // Must come before the look is built: the font is already chosen when the constructor
        // returns.
        settings->LANGUAGE = c.language;
        XLookAndFeel lookAndFeel;
        // Ends the test here if the font is absent, so that a gap in the setup is not reported as
        // a wrong choice of font.
        ASSERT_TRUE (lookAndFeel.XgetSystemFontNames().contains (c.font)) << c.font << " is not installed";
        EXPECT_EQ (lookAndFeel.XgetCurrentFontName(), c.font) << c.language;
        EXPECT_EQ (lookAndFeel.XgetCurrentFontSize(), c.size) << c.language;
        // This Font names no typeface, so the answer shows the look's default one.
        EXPECT_EQ (lookAndFeel.getTypefaceForFont (Font (12.0f))->getName(), c.font);
        EXPECT_TRUE (lookAndFeel.XpickPerferredFonts());

        PalvetLookAndFeel panel;
        EXPECT_EQ (panel.XgetCurrentFontName(), c.font) << c.language;
    }
}

// A name must match exactly: lower case or a trailing blank is enough for a refusal, which returns
// false and keeps the current font.
TEST_F (XLookAndFeelTest, SetDefaultTypefaceNeedsAnInstalledName)
{
    settings->LANGUAGE = XLanguageEnglish;
    XLookAndFeel lookAndFeel;
    const String before = lookAndFeel.XgetCurrentFontName();

    for (auto* name : { "dejavu sans", "DejaVu Sans ", "No Such Font", "" })
    {
        EXPECT_FALSE (lookAndFeel.XsetDefaultFontTypeFaceName (name)) << name;
        EXPECT_EQ (lookAndFeel.XgetCurrentFontName(), before);
    }

    EXPECT_TRUE (lookAndFeel.XsetDefaultFontTypeFaceName ("DejaVu Serif"));
    EXPECT_EQ (lookAndFeel.XgetCurrentFontName(), "DejaVu Serif");
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (Font (12.0f))->getName(), "DejaVu Serif");
    // The step is not touched by a change of typeface.
    EXPECT_EQ (lookAndFeel.XgetCurrentFontSize(), KorvelGUIFontSizeMedium);
}

TEST_F (XLookAndFeelTest, TouchLooksHaveFixedHeightsInTheirFont)
{
    settings->LANGUAGE = XLanguageEnglish;
    Label label;

    PalvetLookAndFeel base;
    PalvetSmallLabelLookAndFeel small;
    PalvetMediumLabelLookAndFeel medium;
    PalvetLargeLabelLookAndFeel large;

    // The looks are held as base pointers, so getLabelFont is reached by virtual dispatch. Only
    // the label height differs between them; the popup menu font stays at 28.
    const struct { PalvetLookAndFeel* look; float height; } cases[] = {
        { &base, 28.0f }, { &small, 20.0f }, { &medium, 24.0f }, { &large, 28.0f },
    };
    for (const auto& c : cases)
    {
        const Font font = c.look->getLabelFont (label);
        EXPECT_FLOAT_EQ (font.getHeight(), c.height);
        EXPECT_EQ (font.getTypefaceName(), "DejaVu Sans");
        EXPECT_FLOAT_EQ (c.look->getPopupMenuFont().getHeight(), 28.0f);
    }

    // The touch scheme; the shared heights are not used.
    EXPECT_EQ (base.findColour (TextButton::buttonColourId), Colour (0xff001141));
    EXPECT_EQ (base.findColour (ScrollBar::thumbColourId), Colour (0xff0043ce));
    EXPECT_EQ (small.findColour (ComboBox::arrowColourId), Colour (0xff002d9c));
}
