#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XSystemSetting.h"
#include <gtest/gtest.h>

// The designer look with the installed fonts given by the test, so that the macOS candidates of
// the tables can be found.
namespace
{
    class XLookAndFeelFontListTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            settings = XSystemSetting::XgetInstance();
            savedLanguage = settings->LANGUAGE;
            savedFactor = XLookAndFeel::C_fontScaleFactor;
        }

        void TearDown() override
        {
            settings->LANGUAGE = savedLanguage;
            // An unknown setting recomputes the shared heights from the restored factor.
            XLookAndFeel::C_fontScaleFactor = savedFactor;
            XLookAndFeel (StringArray()).XsetFontScaleFactor (static_cast<KorvelGUIFontSize> (-1));
        }

        static std::array<float, 6> heights()
        {
            return { XLookAndFeel::C_fontSizeHuge, XLookAndFeel::C_fontSizeTitle, XLookAndFeel::C_fontSizeLarge,
                     XLookAndFeel::C_fontSizeMedium, XLookAndFeel::C_fontSizeSmall, XLookAndFeel::C_fontSizeTinny };
        }

        XSystemSetting* settings = nullptr;
        int savedLanguage = 0;
        float savedFactor = 1.0f;
    };
}

TEST_F (XLookAndFeelFontListTest, PreferredFontOfEachLanguageSetsItsScale)
{
    const struct
    {
        int language;
        StringArray installed;
        const char* font;
        KorvelGUIFontSize size;
        std::array<float, 6> heights;
        float popupMenu;
    } cases[] = {
        { XLanguageEnglish, { "Arial", "Arial Unicode MS" }, "Arial Unicode MS", KorvelGUIFontSizeNormal,
          { 30.0f, 18.0f, 15.0f, 12.0f, 11.0f, 10.0f }, 17.0f },
        { XLanguageSimplifiedChinese, { "Hannotate SC" }, "Hannotate SC", KorvelGUIFontSizeHuge,
          { 39.0f, 23.4f, 19.5f, 15.6f, 14.3f, 13.0f }, 22.1f },
        { XLanguageGerman, { "Courier New", "Times New Roman" }, "Courier New", KorvelGUIFontSizeMedium,
          { 27.0f, 16.2f, 13.5f, 10.8f, 9.9f, 9.0f }, 15.3f },
    };

    for (const auto& c : cases)
    {
        settings->LANGUAGE = c.language;
        XLookAndFeel lookAndFeel (c.installed);
        EXPECT_EQ (lookAndFeel.XgetCurrentFontName(), c.font) << c.language;
        EXPECT_EQ (lookAndFeel.XgetCurrentFontSize(), c.size) << c.language;
        const auto actual = heights();
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_FLOAT_EQ (actual[i], c.heights[i]) << "language " << c.language << " height " << i;
        EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), c.popupMenu) << c.language;
    }
}

TEST_F (XLookAndFeelFontListTest, NamesDifferingInCaseAreNotInstalledFonts)
{
    settings->LANGUAGE = XLanguageEnglish;
    XLookAndFeel::C_fontScaleFactor = 1.0f;
    XLookAndFeel lookAndFeel (StringArray { "arial unicode ms", "ARIAL", "Times new roman" });

    EXPECT_TRUE (lookAndFeel.XgetCurrentFontName().isEmpty());
    EXPECT_EQ (lookAndFeel.XgetCurrentFontSize(), KorvelGUIFontSizeNormal);
    EXPECT_FLOAT_EQ (XLookAndFeel::XgetFontScaleFactor(), 1.0f);
    EXPECT_FALSE (lookAndFeel.XpickPerferredFonts());
    EXPECT_FALSE (lookAndFeel.XsetDefaultFontTypeFaceName ("Arial"));
    EXPECT_TRUE (lookAndFeel.XsetDefaultFontTypeFaceName ("ARIAL"));
    EXPECT_EQ (lookAndFeel.XgetCurrentFontName(), "ARIAL");
}

TEST_F (XLookAndFeelFontListTest, PreviewGivesTheLargeHeightWithoutApplyingIt)
{
    XLookAndFeel lookAndFeel (StringArray {});
    lookAndFeel.XsetFontScaleFactor (KorvelGUIFontSizeSmall);

    const struct { int size; float large; } cases[] = {
        { 0, 19.5f }, { 1, 15.0f }, { 2, 13.5f }, { 3, 12.0f }, { 4, 18.0f }, { 5, 16.5f }, { 6, 13.5f }, { -1, 13.5f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (XLookAndFeel::XperviewLargeFontSize (static_cast<KorvelGUIFontSize> (c.size)), c.large) << c.size;

    EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeLarge, 12.0f);
    EXPECT_EQ (lookAndFeel.XgetCurrentFontSize(), KorvelGUIFontSizeSmall);
}

TEST_F (XLookAndFeelFontListTest, WidgetFontsFollowTheScale)
{
    XLookAndFeel lookAndFeel (StringArray {});
    lookAndFeel.XsetFontScaleFactor (KorvelGUIFontSizeHuge);

    ComboBox combo;
    combo.setSize (100, 30);
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (combo).getHeight(), 30.0f * 0.8f * 1.3f);
    EXPECT_FALSE (lookAndFeel.getComboBoxFont (combo).isBold());

    // The inherited button font for the scaled height: 20 × 1.3 = 26, of which 0.6, at most 15.
    TextButton button ("b");
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 20).getHeight(), 15.0f);
    lookAndFeel.XsetFontScaleFactor (KorvelGUIFontSizeSmall);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 20).getHeight(), 16 * 0.6f);

    MenuBarComponent menuBar;
    menuBar.setSize (300, 20);
    EXPECT_FLOAT_EQ (lookAndFeel.getMenuBarFont (menuBar, 0, "File").getHeight(), 20.0f * 0.7f * 0.8f);
}

TEST_F (XLookAndFeelFontListTest, MenuBarItemsAreAtLeastFortyPixelsWide)
{
    XLookAndFeel lookAndFeel (StringArray {});
    lookAndFeel.XsetFontScaleFactor (KorvelGUIFontSizeNormal);
    MenuBarComponent menuBar;
    menuBar.setSize (400, 10);

    EXPECT_EQ (lookAndFeel.getMenuBarItemWidth (menuBar, 0, ""), 40);
    EXPECT_EQ (lookAndFeel.getMenuBarItemWidth (menuBar, 0, "I"), 40);

    const String wide ("A rather long menu title");
    const int inherited = lookAndFeel.getMenuBarFont (menuBar, 0, wide).getStringWidth (wide) + menuBar.getHeight();
    ASSERT_GT (inherited, 40);
    EXPECT_EQ (lookAndFeel.getMenuBarItemWidth (menuBar, 0, wide), inherited);
}

TEST_F (XLookAndFeelFontListTest, TouchLookPicksItsOwnCandidates)
{
    settings->LANGUAGE = XLanguageEnglish;
    const StringArray installed { "Arial Unicode MS", "Avenir" };
    XLookAndFeel designer (installed);
    PalvetLookAndFeel touch (installed);
    PalvetSmallLabelLookAndFeel small (installed);

    EXPECT_EQ (designer.XgetCurrentFontName(), "Arial Unicode MS");
    EXPECT_EQ (touch.XgetCurrentFontName(), "Avenir");
    EXPECT_EQ (small.XgetCurrentFontName(), "Avenir");
    Label label;
    EXPECT_EQ (small.getLabelFont (label).getTypefaceName(), "Avenir");
    EXPECT_FLOAT_EQ (small.getLabelFont (label).getHeight(), 20.0f);

    PalvetLookAndFeel nothingInstalled (StringArray { "avenir" });
    EXPECT_TRUE (nothingInstalled.XgetCurrentFontName().isEmpty());
}
