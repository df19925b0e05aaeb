/*
 * Drives the settings singleton through start-up, save, load, font choice, lists and thread use,
 * and checks both its fields and the exact text of Settings.xml. The fixture sets the singleton's
 * values and owned objects aside, points its data folder at a fresh temporary one and puts the
 * state back afterwards, because the tests change one shared object. A typical test applies the
 * built-in defaults, changes fields or writes a file by hand, saves or loads, and compares. Before
 * a reload the defaults are applied again, so that a value can only come back through the file.
 * The last two tests use the singleton from several threads at once.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XTooltips.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

// Lets a test make the next XgetInstance the first use of the singleton again.
struct XSystemSettingTestAccess
{
    // Clears the flag that marks the singleton as set up, so that the next XgetInstance applies
    // the defaults again. Call it while no other thread uses the singleton, as the thread test
    // does before it starts its threads.
    static void forgetInitialization() { XSystemSetting::C_classInitialized = false; }
};

namespace
{
    // Every value of the settings singleton, so that a test can change anything and put it back.
    struct SettingsValues
    {
        // These plain members have no initial values. They hold something meaningful only after
        // copy has filled them, so copying out of the singleton has to come before copying back.
        bool liveBrowserEnabled, settingsModified, SUPER_USER, SUPPORT_MODE, noNetworkMode, DISPLAY_STARTUP,
            advanceManagement, SKIP_DANTE, LOG_TO_FILE, LOG_DSP_DEBUG, nativeControlStringEnabled, ADVANCE_PROPERTY,
            FULL_PARAM_READ;
        int LANGUAGE, REGION, LAST_CONTROL_WIDTH, LAST_CONTROL_HEIGTH, EULA_VERSIOIN, CONSOLE_EDITING_SIMPLIFY_COUNT,
            OFFLINE_TORANCE, DSP_PERIODIC_READ, DSP_3RD_PARTY_PERIODIC_READ, LOG_FILE_MAX_BYTES;
        String systemDataFolder, userDataFolder, applicationName, applicationTitle, softwareVersion, LAST_USED_IP,
            LAST_USED_MAC, SYSTEM_CABRELON_BRAND_TREE, SYSTEM_CABRELON_TYPE_TREE, DSP_TREE, CTL_TREE, CONTROL_TREE,
            luaDriverListVersion;
        String recentProjects[XSystemSetting::C_recentProjectCount];
        // One font name and one size step for each language, under the language's number. LANGUAGE
        // decides which pair is the current one.
        String SELECTED_FONT_[C_languageCount];
        KorvelGUIFontSize FONT_SIZE_[C_languageCount];
        StringArray hostIPList;
        Array<uint32> locallyInstalledLuaDriverIDs;
        File lastBrowsedFolder;

        // Copies field by field by name, so the same code serves both directions, and the two
        // types need not declare a field alike as long as one can be assigned to the other. A
        // field added to the struct must be added to the list below as well, or a test's change to
        // it would outlive the test.
        template <typename From, typename To>
        static void copy (From& from, To& to)
        {
// The semicolon is part of the macro, which is why the uses below stand side by side without
// separators.
#define KORVEL_COPY(field) to.field = from.field;
            KORVEL_COPY (liveBrowserEnabled) KORVEL_COPY (settingsModified) KORVEL_COPY (SUPER_USER)
            KORVEL_COPY (SUPPORT_MODE) KORVEL_COPY (noNetworkMode) KORVEL_COPY (DISPLAY_STARTUP)
            KORVEL_COPY (advanceManagement) KORVEL_COPY (SKIP_DANTE) KORVEL_COPY (LOG_TO_FILE)
            KORVEL_COPY (LOG_DSP_DEBUG) KORVEL_COPY (nativeControlStringEnabled) KORVEL_COPY (ADVANCE_PROPERTY)
            KORVEL_COPY (FULL_PARAM_READ) KORVEL_COPY (LANGUAGE) KORVEL_COPY (REGION)
            KORVEL_COPY (LAST_CONTROL_WIDTH) KORVEL_COPY (LAST_CONTROL_HEIGTH) KORVEL_COPY (EULA_VERSIOIN)
            KORVEL_COPY (CONSOLE_EDITING_SIMPLIFY_COUNT) KORVEL_COPY (OFFLINE_TORANCE)
            KORVEL_COPY (DSP_PERIODIC_READ) KORVEL_COPY (DSP_3RD_PARTY_PERIODIC_READ) KORVEL_COPY (LOG_FILE_MAX_BYTES)
            KORVEL_COPY (systemDataFolder) KORVEL_COPY (userDataFolder) KORVEL_COPY (applicationName)
            KORVEL_COPY (applicationTitle) KORVEL_COPY (softwareVersion) KORVEL_COPY (LAST_USED_IP)
            KORVEL_COPY (LAST_USED_MAC) KORVEL_COPY (SYSTEM_CABRELON_BRAND_TREE)
            KORVEL_COPY (SYSTEM_CABRELON_TYPE_TREE) KORVEL_COPY (DSP_TREE) KORVEL_COPY (CTL_TREE)
            KORVEL_COPY (CONTROL_TREE) KORVEL_COPY (luaDriverListVersion) KORVEL_COPY (hostIPList)
            KORVEL_COPY (locallyInstalledLuaDriverIDs) KORVEL_COPY (lastBrowsedFolder)
#undef KORVEL_COPY
            for (int i = 0; i < XSystemSetting::C_recentProjectCount; ++i)
                to.recentProjects[i] = from.recentProjects[i];
            // The fonts have their own loop because their count is that of the languages, not that
            // of the recent projects.
            for (int i = 0; i < C_languageCount; ++i)
            {
                to.SELECTED_FONT_[i] = from.SELECTED_FONT_[i];
                to.FONT_SIZE_[i] = from.FONT_SIZE_[i];
            }
        }
    };

    // Takes the singleton's values and owned objects aside for the test and puts them back after
    // it, together with the edition, the text-table language and the shared font heights.
    class XSystemSettingTest : public ::testing::Test
    {
    protected:
        // The values are copied before anything is changed. A failed assertion further down leaves
        // SetUp early, but GoogleTest still runs TearDown, which then needs complete saved values
        // to put back.
        void SetUp() override
        {
            settings = XSystemSetting::XgetInstance();
            SettingsValues::copy (*settings, saved);
            // Moving the pointers out leaves null in the singleton, so a test starts without a
            // device or look-and-feels, and whatever it creates there is destroyed when TearDown
            // moves the saved objects back.
            savedDevice = std::move (settings->systemDevice);
            savedLookAndFeel = std::move (settings->lookAndFeel);
            savedPanel = std::move (settings->panelLookAndFeel);
            savedSmall = std::move (settings->smallLabelLookAndFeel);
            savedMedium = std::move (settings->mediumLabelLookAndFeel);
            savedLarge = std::move (settings->largeLabelLookAndFeel);
            savedOem = XOem::XgetOem();
            savedLogLevel = XLogger::C_CurrentLogLevel;
            // The order matters: TearDown puts the heights back by index, from 0 for the scale
            // factor to 6 for C_fontSizeTinny.
            savedHeights = { XLookAndFeel::C_fontScaleFactor, XLookAndFeel::C_fontSizeHuge, XLookAndFeel::C_fontSizeTitle,
                             XLookAndFeel::C_fontSizeLarge, XLookAndFeel::C_fontSizeMedium, XLookAndFeel::C_fontSizeSmall,
                             XLookAndFeel::C_fontSizeTinny };

            // A name that does not exist yet keeps files left by an earlier run out of the test.
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-settings", "");
            ASSERT_TRUE (folder.createDirectory().wasOk());
            settingsFile = folder.getChildFile ("Settings.xml");
            // From here on saves and loads work in the temporary folder. This must follow the copy
            // above, or TearDown would put the temporary path back as if it were the original one.
            settings->systemDataFolder = folder.getFullPathName();
            settings->LOG_TO_FILE = false;
        }

        // Undoes SetUp. The values go first because the language calls below read the restored
        // LANGUAGE through XgetLanguage.
        void TearDown() override
        {
            SettingsValues::copy (saved, *settings);
            settings->systemDevice = std::move (savedDevice);
            settings->lookAndFeel = std::move (savedLookAndFeel);
            settings->panelLookAndFeel = std::move (savedPanel);
            settings->smallLabelLookAndFeel = std::move (savedSmall);
            settings->mediumLabelLookAndFeel = std::move (savedMedium);
            settings->largeLabelLookAndFeel = std::move (savedLarge);
            XOem::XsetOem (savedOem);
            XLogger::C_CurrentLogLevel = savedLogLevel;
            // The three text tables are told their language separately from the settings, so
            // restoring LANGUAGE alone would leave them in the language a test has chosen.
            XLiteral::XsetLanguage (settings->XgetLanguage());
            XLabelText::XsetLanguage (settings->XgetLanguage());
            XTooltips::XsetLanguage (settings->XgetLanguage());
            // The heights are static and shared by all look-and-feels, so a font step chosen in
            // one test would otherwise still be in force in the next.
            XLookAndFeel::C_fontScaleFactor = savedHeights[0];
            XLookAndFeel::C_fontSizeHuge = savedHeights[1];
            XLookAndFeel::C_fontSizeTitle = savedHeights[2];
            XLookAndFeel::C_fontSizeLarge = savedHeights[3];
            XLookAndFeel::C_fontSizeMedium = savedHeights[4];
            XLookAndFeel::C_fontSizeSmall = savedHeights[5];
            XLookAndFeel::C_fontSizeTinny = savedHeights[6];
            folder.deleteRecursively();
        }

        // The built-in defaults, as at the first use of the singleton, in the test's folder.
        void applyDefaults()
        {
            // The initialization gives the singleton its built-in values again, so the test's
            // folder has to be set after it, not before. It also drops the owned systemDevice, as
            // DefaultsAndStaticTables checks.
            XSystemSetting::XsingletonInitialization();
            settings->systemDataFolder = folder.getFullPathName();
        }

        // Writes a file with one settings element that carries the given attributes. They go in as
        // they are, so the caller must escape them. An assertion that fails in here ends this
        // helper only, not the test that called it.
        void writeSettingsElement (const String& attributes)
        {
            ASSERT_TRUE (settingsFile.replaceWithText (
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n"
                "  <KORVEL_HEADER XML_TYPE=\"4\"></KORVEL_HEADER>\n<SYSTEM_SETTINGS " + attributes
                + ">\n</SYSTEM_SETTINGS>\n</KORVEL>"));
        }

        // A file that cannot be read gives an empty string, so a test that looks for the absence
        // of some text first checks that the file was written.
        String fileText() const { return settingsFile.loadFileAsString(); }

        // Points to the singleton and does not own it.
        XSystemSetting* settings = nullptr;
        SettingsValues saved;
        std::unique_ptr<XDeviceID> savedDevice;
        std::unique_ptr<XLookAndFeel> savedLookAndFeel;
        std::unique_ptr<PalvetLookAndFeel> savedPanel;
        std::unique_ptr<PalvetSmallLabelLookAndFeel> savedSmall;
        std::unique_ptr<PalvetMediumLabelLookAndFeel> savedMedium;
        std::unique_ptr<PalvetLargeLabelLookAndFeel> savedLarge;
        // The start values here and below are placeholders until SetUp stores the real ones.
        KorvelOemID savedOem = KorvelOemKorvel;
        int savedLogLevel = 1;
        std::array<float, 7> savedHeights {};
        File folder, settingsFile;
    };
}

//==============================================================================
TEST_F (XSystemSettingTest, DefaultsAreWrittenExactly)
{
    // The defaults come first and the edition after them, since the edition appears in the header:
    // KorvelOemKorvel is written as XML_OEM_ID 0.
    applyDefaults();
    XOem::XsetOem (KorvelOemKorvel);
    // Set so that the check after the save shows that a successful save clears the flag.
    settings->settingsModified = true;

    ASSERT_TRUE (settings->XsaveSystemXML());

    // Shows which settings are written even at their defaults, such as LANGUAGE 0 and the empty
    // LAST_USED_IP, and which are left out, such as SUPER_USER while false, the window size, the
    // fonts and the empty recent entries.
    const String expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<KORVEL>\n"
        "  <KORVEL_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"TaldorConsole\" XML_APP_VERSION=\"4.6.0\" XML_OEM_ID=\"0\"></KORVEL_HEADER>\n"
        "<SYSTEM_SETTINGS LANGUAGE=\"0\" REGION=\"1\" DISPLAY_STARTUP=\"TRUE\" LAST_USED_IP=\"\" LAST_USED_MAC=\"\""
        " CONSOLE_EDITING_SIMPLIFY_COUNT=\"0\" OFFLINE_TORANCE=\"3\" FULL_PARAM_READ=\"TRUE\" DSP_PERIODIC_READ=\"0\""
        " DSP_3RD_PARTY_PERIODIC_READ=\"5\">\n"
        "</SYSTEM_SETTINGS>\n"
        "</KORVEL>";

    // The bytes are compared instead of parsed XML, so the spacing, the line ends and the missing
    // newline after the last tag count too.
    MemoryBlock bytes;
    ASSERT_TRUE (settingsFile.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), expected);
    EXPECT_FALSE (settings->settingsModified);
    EXPECT_EQ (korveltest::tempsBeside (folder.getChildFile ("Settings.xml")), StringArray());
}

// Gives the settings values that differ from the defaults and compares the whole element, which
// fixes the order of the attributes as well as their text. The order of the assignments has no
// influence: CTL_TREE is set before CONTROL_TREE here but written after it.
TEST_F (XSystemSettingTest, EverySettingIsWrittenInTableOrder)
{
    applyDefaults();
    XOem::XsetOem (KorvelOemKorvel);
    settings->LANGUAGE = 3;
    settings->REGION = 7;
    settings->SUPER_USER = settings->SUPPORT_MODE = settings->SKIP_DANTE = true;
    settings->LOG_TO_FILE = settings->LOG_DSP_DEBUG = settings->ADVANCE_PROPERTY = true;
    // A false flag is written by leaving its attribute out, so neither name appears in the
    // expected text. The load reads a missing flag as false, which is how these two come back
    // although their built-in default is true.
    settings->DISPLAY_STARTUP = settings->FULL_PARAM_READ = false;
    settings->LAST_USED_IP = "10.77.0.2";
    settings->LAST_USED_MAC = "00-11-22-33-44-55";
    settings->LAST_CONTROL_WIDTH = 1024;
    settings->LAST_CONTROL_HEIGTH = -600;
    settings->EULA_VERSIOIN = 1;
    settings->CONSOLE_EDITING_SIMPLIFY_COUNT = 12;
    settings->OFFLINE_TORANCE = 0;
    settings->DSP_PERIODIC_READ = 30;
    settings->DSP_3RD_PARTY_PERIODIC_READ = 0;
    settings->SELECTED_FONT_[1] = "WenQuanYi Micro Hei";
    settings->FONT_SIZE_[1] = KorvelGUIFontSizeMedium;
    settings->FONT_SIZE_[2] = KorvelGUIFontSizeHuge;  // no font chosen: not written
    settings->SELECTED_FONT_[6] = "Arial";
    settings->FONT_SIZE_[6] = KorvelGUIFontSizeLarge;
    // Recent entries keep their own numbers. With only 0 and 4 filled, RECENT_0 and RECENT_4 are
    // written and nothing stands for the empty ones between them.
    settings->recentProjects[0] = "/p/a.xml";
    settings->recentProjects[4] = "/p/b.xml";
    settings->SYSTEM_CABRELON_BRAND_TREE = "b";
    settings->SYSTEM_CABRELON_TYPE_TREE = "t";
    settings->DSP_TREE = "d";
    settings->CTL_TREE = "l";
    settings->CONTROL_TREE = "c";

    ASSERT_TRUE (settings->XsaveSystemXML());

    // Keeps the text from the element's own line to the end of the file, so the header plays no
    // part in this comparison.
    const String element = fileText().fromFirstOccurrenceOf ("\n<SYSTEM_SETTINGS", true, false);
    EXPECT_EQ (element,
               "\n<SYSTEM_SETTINGS LANGUAGE=\"3\" REGION=\"7\" SUPER_USER=\"TRUE\" SUPPORT_MODE=\"TRUE\""
               " SKIP_DANTE=\"TRUE\" LOG_TO_FILE=\"TRUE\" LOG_DSP_DEBUG=\"TRUE\" LAST_USED_IP=\"10.77.0.2\""
               " LAST_USED_MAC=\"00-11-22-33-44-55\" LAST_CONTROL_WIDTH=\"1024\" LAST_CONTROL_HEIGTH=\"-600\""
               " EULA_VERSIOIN=\"1\" CONSOLE_EDITING_SIMPLIFY_COUNT=\"12\" OFFLINE_TORANCE=\"0\""
               " DSP_PERIODIC_READ=\"30\" DSP_3RD_PARTY_PERIODIC_READ=\"0\""
               " SELECTED_FONT_1=\"WenQuanYi Micro Hei\" FONT_SIZE_1=\"2\" SELECTED_FONT_6=\"Arial\" FONT_SIZE_6=\"5\""
               " RECENT_0=\"/p/a.xml\" RECENT_4=\"/p/b.xml\" ADVANCE_PROPERTY=\"TRUE\""
               " SYSTEM_CABRELON_BRAND_TREE=\"b\" SYSTEM_CABRELON_TYPE_TREE=\"t\" DSP_TREE=\"d\" CONTROL_TREE=\"c\""
               " CTL_TREE=\"l\">\n</SYSTEM_SETTINGS>\n</KORVEL>");

    // And everything written comes back.
    SettingsValues written;
    // Keeps what was saved, because applyDefaults overwrites the singleton before the load.
    SettingsValues::copy (*settings, written);
    applyDefaults();
    ASSERT_TRUE (settings->XloadSystemXML());
    EXPECT_EQ (settings->LANGUAGE, 3);
    EXPECT_EQ (settings->REGION, 7);
    EXPECT_EQ (settings->LAST_CONTROL_HEIGTH, -600);
    // The huge step set above had no font name and was not written, so the load gives the normal
    // step.
    EXPECT_EQ (settings->FONT_SIZE_[2], KorvelGUIFontSizeNormal);
    for (int i = 0; i < XSystemSetting::C_recentProjectCount; ++i)
        EXPECT_EQ (settings->recentProjects[i], written.recentProjects[i]) << i;
    EXPECT_EQ (settings->CTL_TREE, "l");
    EXPECT_EQ (settings->CONTROL_TREE, "c");
    EXPECT_FALSE (settings->DISPLAY_STARTUP);
    EXPECT_TRUE (settings->LOG_DSP_DEBUG);
}

// Hand-written attributes show how the load reads text that the save would not produce: blanks,
// signs, trailing letters, other spellings of TRUE, and empty values.
TEST_F (XSystemSettingTest, LoadReadsChangedValuesByTheReadingRules)
{
    applyDefaults();
    writeSettingsElement ("LANGUAGE=\" 5\" REGION=\"+6\" SUPER_USER=\"TRUE\" SUPPORT_MODE=\"TRUE\" DISPLAY_STARTUP=\"FALSE\""
                          " SKIP_DANTE=\"TRUE\" LOG_TO_FILE=\"true\" LOG_DSP_DEBUG=\"True\" LAST_USED_IP=\"192.168.0.9\""
                          " LAST_USED_MAC=\"aa:bb:cc:dd:ee:ff\" LAST_CONTROL_WIDTH=\"1024px\" LAST_CONTROL_HEIGTH=\"600\""
                          " EULA_VERSIOIN=\"1\" CONSOLE_EDITING_SIMPLIFY_COUNT=\"-4\" OFFLINE_TORANCE=\"abc\""
                          " FULL_PARAM_READ=\"TRUE\" DSP_PERIODIC_READ=\"60\" DSP_3RD_PARTY_PERIODIC_READ=\"\""
                          " FONT_SIZE_0=\"4\" SELECTED_FONT_5=\"Courier\" RECENT_0=\"/a b/p.xml\" RECENT_9=\"/z.xml\""
                          " ADVANCE_PROPERTY=\"TRUE\" DSP_TREE=\"DSP|Mixer\" CTL_TREE=\"CTL\"");

    // Set before the load so that the last check can tell a load that leaves the flag alone from
    // one that clears it.
    settings->settingsModified = true;
    ASSERT_TRUE (settings->XloadSystemXML());

    // Numbers are read from their leading part: a blank or a plus sign in front is accepted, so \"
    // 5\" gives 5 and \"+6\" gives 6, and reading ends at the first other character, so \"1024px\"
    // gives 1024 further down.
    EXPECT_EQ (settings->LANGUAGE, 5);
    EXPECT_EQ (settings->REGION, 6);
    EXPECT_TRUE (settings->SUPER_USER);
    EXPECT_TRUE (settings->SUPPORT_MODE);
    EXPECT_FALSE (settings->DISPLAY_STARTUP);
    EXPECT_TRUE (settings->SKIP_DANTE);
    // Flags are compared with their case: \"true\" and \"True\" both read as false, and only the
    // spelling TRUE sets a flag here.
    EXPECT_FALSE (settings->LOG_TO_FILE);
    EXPECT_FALSE (settings->LOG_DSP_DEBUG);
    EXPECT_EQ (settings->LAST_USED_IP, "192.168.0.9");
    EXPECT_EQ (settings->LAST_USED_MAC, "aa:bb:cc:dd:ee:ff");
    EXPECT_EQ (settings->LAST_CONTROL_WIDTH, 1024);
    EXPECT_EQ (settings->LAST_CONTROL_HEIGTH, 600);
    EXPECT_EQ (settings->EULA_VERSIOIN, 1);
    EXPECT_EQ (settings->CONSOLE_EDITING_SIMPLIFY_COUNT, -4);
    // Text without a number reads as 0. The default of 3 applies only when the attribute is
    // missing, as MissingAttributesTakeTheFileDefaults shows.
    EXPECT_EQ (settings->OFFLINE_TORANCE, 0);
    EXPECT_TRUE (settings->FULL_PARAM_READ);
    EXPECT_EQ (settings->DSP_PERIODIC_READ, 60);
    // An attribute that is present but empty counts as 0 too, not as the 5 that a missing one
    // gives.
    EXPECT_EQ (settings->DSP_3RD_PARTY_PERIODIC_READ, 0);
    // The load takes name and step independently: language 0 gets a step without a name, and
    // language 5 a name with the normal step. The save is stricter and writes no step without a
    // name.
    EXPECT_EQ (settings->FONT_SIZE_[0], KorvelGUIFontSizeExtraLarge);
    EXPECT_EQ (settings->SELECTED_FONT_[0], "");
    EXPECT_EQ (settings->FONT_SIZE_[5], KorvelGUIFontSizeNormal);
    EXPECT_EQ (settings->SELECTED_FONT_[5], "Courier");
    EXPECT_EQ (settings->recentProjects[0], "/a b/p.xml");
    EXPECT_EQ (settings->recentProjects[1], "");
    EXPECT_EQ (settings->recentProjects[9], "/z.xml");
    EXPECT_TRUE (settings->ADVANCE_PROPERTY);
    EXPECT_EQ (settings->DSP_TREE, "DSP|Mixer");
    EXPECT_EQ (settings->CTL_TREE, "CTL");
    EXPECT_EQ (settings->CONTROL_TREE, "");
    // The load itself leaves the modified flag to its caller.
    EXPECT_TRUE (settings->settingsModified);
}

// A missing attribute has a default of its own, which is not always the built-in one: REGION
// becomes 0 instead of 1, and DISPLAY_STARTUP and FULL_PARAM_READ become false instead of true,
// while OFFLINE_TORANCE is 3 in both cases.
TEST_F (XSystemSettingTest, MissingAttributesTakeTheFileDefaults)
{
    applyDefaults();
    // Old values are put in first, since the load must replace them and not merely fill in what
    // the file names.
    settings->LAST_USED_IP = "1.2.3.4";
    settings->recentProjects[2] = "/old.xml";
    settings->SELECTED_FONT_[0] = "Arial";
    settings->FONT_SIZE_[0] = KorvelGUIFontSizeSmall;
    writeSettingsElement ("");

    ASSERT_TRUE (settings->XloadSystemXML());
    EXPECT_EQ (settings->LANGUAGE, 0);
    EXPECT_EQ (settings->REGION, 0);
    EXPECT_FALSE (settings->DISPLAY_STARTUP);
    EXPECT_FALSE (settings->FULL_PARAM_READ);
    EXPECT_EQ (settings->OFFLINE_TORANCE, 3);
    EXPECT_EQ (settings->DSP_3RD_PARTY_PERIODIC_READ, 5);
    EXPECT_EQ (settings->LAST_USED_IP, "");
    EXPECT_EQ (settings->recentProjects[2], "");
    for (int language = 0; language < C_languageCount; ++language)
    {
        EXPECT_EQ (settings->FONT_SIZE_[language], KorvelGUIFontSizeNormal);
        EXPECT_EQ (settings->SELECTED_FONT_[language], "");
    }
}

TEST_F (XSystemSettingTest, UnusableFilesLeaveEverySettingAsItWas)
{
    // A null content means that there is no file, which is the ordinary state before the first
    // save and is not logged. An empty file does exist, so it counts as unusable and is logged.
    const struct { const char* name; const char* content; bool logged; } cases[] = {
        { "no file", nullptr, false },
        { "not well-formed", "<KORVEL><SYSTEM_SETTINGS LANGUAGE=\"3\"></KORVEL>", true },
        { "no settings element", "<KORVEL><OTHER LANGUAGE=\"3\"/></KORVEL>", true },
        { "empty file", "", true },
    };

    for (const auto& c : cases)
    {
        applyDefaults();
        if (c.content != nullptr)
            ASSERT_TRUE (settingsFile.replaceWithText (c.content));
        else
            settingsFile.deleteFile();

        ::testing::internal::CaptureStderr();
        EXPECT_FALSE (settings->XloadSystemXML()) << c.name;
        const String output = ::testing::internal::GetCapturedStderr();

        // Two of the files name LANGUAGE 3, so a load that took values before it found the file
        // unusable would show up here. REGION 1 and the two true flags also tell untouched
        // settings from a load with all attributes missing, which would give 0 and false.
        EXPECT_EQ (settings->LANGUAGE, 0) << c.name;
        EXPECT_EQ (settings->REGION, 1) << c.name;
        EXPECT_TRUE (settings->DISPLAY_STARTUP) << c.name;
        EXPECT_TRUE (settings->FULL_PARAM_READ) << c.name;
        EXPECT_EQ (output.contains ("*ERROR  * XSystemSetting::XloadSystemXML:"), c.logged) << c.name << ": " << output;
    }
}

TEST_F (XSystemSettingTest, OutOfRangeLanguageAndRegionFallBackToTheDefaults)
{
    // Languages 0 to 6 and regions 0 to 7 are accepted. Each value falls back on its own: in the
    // last case language 2 stays while region -3 becomes 1.
    const struct { const char* language; const char* region; int expectedLanguage; int expectedRegion; } cases[] = {
        { "0", "0", 0, 0 },
        { "6", "7", 6, 7 },
        { "7", "8", 0, 1 },
        { "-1", "-1", 0, 1 },
        { "99999", "12", 0, 1 },
        { "2", "-3", 2, 1 },
    };

    for (const auto& c : cases)
    {
        applyDefaults();
        writeSettingsElement (String ("LANGUAGE=\"") + c.language + "\" REGION=\"" + c.region + "\"");

        ::testing::internal::CaptureStderr();
        ASSERT_TRUE (settings->XloadSystemXML());
        const String output = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ (settings->LANGUAGE, c.expectedLanguage) << c.language;
        EXPECT_EQ (settings->REGION, c.expectedRegion) << c.region;
        // A message is expected exactly when a loaded value differs from the number in the file.
        // For \"7\" and \"8\" the settings hold 0 and 1, so one must appear; for \"6\" and \"7\"
        // nothing changed and none may.
        const bool clamped = settings->LANGUAGE != atoi (c.language) || settings->REGION != atoi (c.region);
        EXPECT_EQ (output.contains ("out of range"), clamped) << output;
    }
}

// LANGUAGE is set directly here, past the range check of the load, because the look-ups use it as
// an index and have to cope with any number by themselves. For numbers out of range they answer
// with the entries of English, index 0.
TEST_F (XSystemSettingTest, LanguageLookUpsStayInsideTheirTables)
{
    applyDefaults();
    settings->SELECTED_FONT_[0] = "English font";
    settings->FONT_SIZE_[0] = KorvelGUIFontSizeSmall;

    for (int language : { -1, 7, 1000 })
    {
        settings->LANGUAGE = language;
        EXPECT_EQ (settings->XgetLanguage(), XLanguageEnglish) << language;
        EXPECT_EQ (settings->XgetCurrentFontName(), "English font") << language;
        EXPECT_EQ (settings->XgetCurrentFontSize(), KorvelGUIFontSizeSmall) << language;

        // The look-and-feels read the language too.
        XLookAndFeel lookAndFeel;
        PalvetLookAndFeel panel;
        // Works out the expected name by the rule under test: the first preferred English font
        // that is installed, or an empty name when none is.
        const String firstEnglish = [&]
        {
            for (auto* name : XLookAndFeel::C_preferredFonts[XLanguageEnglish])
                if (lookAndFeel.XgetSystemFontNames().contains (name))
                    return String (name);
            return String();
        }();
        EXPECT_EQ (lookAndFeel.XgetCurrentFontName(), firstEnglish) << language;
        EXPECT_EQ (panel.XgetCurrentFontName(), "DejaVu Sans") << language;
    }
}

TEST_F (XSystemSettingTest, EveryTextIsEscapedAndReadBack)
{
    applyDefaults();
    // Holds the five characters that XML escapes, and also text that already looks escaped. The
    // ampersand of that \"&amp;\" must be escaped again, to \"&amp;amp;\", or the load would give
    // back a bare \"&\". The different endings added below would reveal a value that ended up
    // under the wrong name.
    const String awkward ("a\"b&c<d>'e &amp;");
    settings->LAST_USED_IP = awkward + "ip";
    settings->LAST_USED_MAC = awkward + "mac";
    settings->SELECTED_FONT_[4] = awkward + "font";
    settings->recentProjects[0] = awkward + "recent";
    settings->SYSTEM_CABRELON_BRAND_TREE = awkward + "brand";
    settings->SYSTEM_CABRELON_TYPE_TREE = awkward + "type";
    settings->DSP_TREE = awkward + "dsp";
    settings->CONTROL_TREE = awkward + "control";
    settings->CTL_TREE = awkward + "ctl";

    ASSERT_TRUE (settings->XsaveSystemXML());
    EXPECT_TRUE (fileText().contains (" LAST_USED_IP=\"a&quot;b&amp;c&lt;d&gt;&apos;e &amp;amp;ip\"")) << fileText();
    EXPECT_TRUE (fileText().contains (" CTL_TREE=\"a&quot;b&amp;c&lt;d&gt;&apos;e &amp;amp;ctl\"")) << fileText();

    // The texts as they were set, for comparison after applyDefaults has cleared the singleton.
    SettingsValues written;
    SettingsValues::copy (*settings, written);
    applyDefaults();
    ASSERT_TRUE (settings->XloadSystemXML());

    EXPECT_EQ (settings->LAST_USED_IP, written.LAST_USED_IP);
    EXPECT_EQ (settings->LAST_USED_MAC, written.LAST_USED_MAC);
    EXPECT_EQ (settings->SELECTED_FONT_[4], written.SELECTED_FONT_[4]);
    EXPECT_EQ (settings->recentProjects[0], written.recentProjects[0]);
    EXPECT_EQ (settings->SYSTEM_CABRELON_BRAND_TREE, written.SYSTEM_CABRELON_BRAND_TREE);
    EXPECT_EQ (settings->SYSTEM_CABRELON_TYPE_TREE, written.SYSTEM_CABRELON_TYPE_TREE);
    EXPECT_EQ (settings->DSP_TREE, written.DSP_TREE);
    EXPECT_EQ (settings->CONTROL_TREE, written.CONTROL_TREE);
    EXPECT_EQ (settings->CTL_TREE, written.CTL_TREE);
}

// A save that fails must leave the old file whole, keep the change marked as unsaved and leave no
// temporary file behind.
TEST_F (XSystemSettingTest, FailedSaveKeepsTheOldFileAndIsLogged)
{
    applyDefaults();
    settings->REGION = 4;
    ASSERT_TRUE (settings->XsaveSystemXML());
    const String before = fileText();

    // A temporary file that cannot be made (a process that may open no more files) makes the
    // save fail before the target is touched; the settings are looked at in that process.
    settings->REGION = 5;
    settings->settingsModified = true;

    ::testing::internal::CaptureStderr();
    // The flag is tested inside the lambda because it runs in another process, whose settings are
    // a copy of their own. The result 1 means that the save failed and settingsModified was still
    // set, so that the change still counts as unsaved.
    EXPECT_EQ (korveltest::withoutFreeDescriptor ([this] { return ! settings->XsaveSystemXML() && settings->settingsModified; }), 1);
    const String output = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE (output.contains ("*ERROR  * XSystemSetting::XsaveSystemXML: Cannot write ")) << output;
    // The file still holds REGION 4 from the first save, not the 5 that could not be written.
    EXPECT_EQ (fileText(), before);
    EXPECT_EQ (korveltest::tempsBeside (folder.getChildFile ("Settings.xml")), StringArray());

    // A data folder that does not exist fails the same way.
    settings->systemDataFolder = folder.getChildFile ("missing").getFullPathName();
    ::testing::internal::CaptureStderr();
    // The save does not create a missing data folder; creating folders is left to the start-up.
    EXPECT_FALSE (settings->XsaveSystemXML());
    EXPECT_TRUE (String (::testing::internal::GetCapturedStderr()).contains ("XSystemSetting::XsaveSystemXML"));
}

TEST_F (XSystemSettingTest, LeftoverTemporaryFileIsReplacedAndIgnoredByTheLoad)
{
    applyDefaults();
    const File temp = folder.getChildFile ("temp_Settings.xml");
    ASSERT_TRUE (temp.replaceWithText ("<KORVEL><SYSTEM_SETTINGS LANGUAGE=\"4\"/></KORVEL>"));

    // A leftover of the name earlier versions used is neither taken for the save's own
    // temporary file nor touched while it is fresh.
    settings->LANGUAGE = 2;
    // The leftover names language 4 and the settings hold 2, so the two files can be told apart.
    ASSERT_TRUE (settings->XsaveSystemXML());
    EXPECT_EQ (korveltest::tempsBeside (temp), StringArray ("temp_Settings.xml"));

    // The leftover is now no XML at all, so a load that turned to it would fail. Success with
    // language 2 shows that Settings.xml was read.
    ASSERT_TRUE (temp.replaceWithText ("half written"));
    applyDefaults();
    ASSERT_TRUE (settings->XloadSystemXML());
    EXPECT_EQ (settings->LANGUAGE, 2);
}

//==============================================================================
TEST_F (XSystemSettingTest, StartUpCreatesTheDataFoldersOnTheFirstRunOnly)
{
    applyDefaults();
    const String name ("PalvetStartUpTest");
    // The start-up chooses the data folder itself, below the application support folder and not in
    // the fixture's temporary folder. The test therefore deletes it before and after, and the
    // first call really finds nothing.
    const File dataFolder = XSystemSetting::XgetApplicationSupportFolder().getChildFile (name);
    dataFolder.deleteRecursively();

    // The result tells a first run: true when the data folder had to be made, false when it was
    // there already. The third argument ends up in nativeControlStringEnabled and the fourth in
    // liveBrowserEnabled.
    EXPECT_TRUE (settings->XinitializeApplication (name, "PALVET CONTROLLER", false, true));

    EXPECT_EQ (settings->systemDataFolder, dataFolder.getFullPathName());
    EXPECT_EQ (settings->userDataFolder, dataFolder.getFullPathName());
    EXPECT_EQ (settings->applicationName, name);
    EXPECT_EQ (settings->applicationTitle, "PALVET CONTROLLER");
    EXPECT_FALSE (settings->nativeControlStringEnabled);
    EXPECT_TRUE (settings->liveBrowserEnabled);
    for (auto* sub : { "FirmwareCache", "DSPDesignTemplate", "LuaDriverCache" })
        EXPECT_TRUE (dataFolder.getChildFile (sub).isDirectory()) << sub;
    // No settings file yet: the defaults stay, and nothing is written by the start-up.
    EXPECT_FALSE (dataFolder.getChildFile ("Settings.xml").exists());
    EXPECT_EQ (settings->REGION, 1);
    EXPECT_TRUE (settings->DISPLAY_STARTUP);
    EXPECT_NE (settings->lookAndFeel, nullptr);
    EXPECT_NE (settings->panelLookAndFeel, nullptr);
    EXPECT_NE (settings->smallLabelLookAndFeel, nullptr);
    EXPECT_NE (settings->mediumLabelLookAndFeel, nullptr);
    EXPECT_NE (settings->largeLabelLookAndFeel, nullptr);
    EXPECT_FALSE (settings->XgetSystemFonts().isEmpty());
    EXPECT_EQ (XLabelText::XgetLabel (569), "Company :");

    // The second start finds the folder and loads what the first one saved.
    settings->EULA_VERSIOIN = 1;
    settings->LANGUAGE = XLanguageItalian;
    ASSERT_TRUE (settings->XsaveSystemXML());
    // Besides clearing the values this points systemDataFolder back at the fixture's folder. The
    // second start has to set the folder again before it loads, or it would not find the file.
    applyDefaults();
    // Removing one subfolder shows that a later start makes missing ones again while still
    // reporting that it is not the first run.
    dataFolder.getChildFile ("LuaDriverCache").deleteRecursively();

    EXPECT_FALSE (settings->XinitializeApplication (name, "PALVET CONTROLLER", true, false));
    EXPECT_EQ (settings->EULA_VERSIOIN, 1);
    EXPECT_EQ (settings->LANGUAGE, XLanguageItalian);
    EXPECT_FALSE (settings->settingsModified);
    EXPECT_TRUE (settings->nativeControlStringEnabled);
    EXPECT_TRUE (dataFolder.getChildFile ("LuaDriverCache").isDirectory());
    // The label table now answers in Italian, where the row has an Italian text.
    EXPECT_EQ (XLabelText::XgetLabel (569), "Firma : ");
    dataFolder.deleteRecursively();
}

TEST_F (XSystemSettingTest, TheDataFolderFollowsXdgConfigHomeThenTheHomeConfigFolder)
{
    applyDefaults();
    // Read before the loop changes the variable. The environment belongs to the whole process, so
    // later tests would see the change.
    const String saved = SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const File home = File::getSpecialLocation (File::userHomeDirectory);
    const File elsewhere = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-xdg", "");
    // The first case proves something only if its folder differs from the fallback in the home
    // folder.
    ASSERT_NE (elsewhere.getFullPathName(), home.getChildFile (".config").getFullPathName());

    struct Case { bool set; String value; File expected; };
    const Case cases[] = {
        { true, elsewhere.getFullPathName(), elsewhere },            // an absolute path is taken as it is
        { true, "relative/config", home.getChildFile (".config") },  // a relative one is ignored
        { true, "", home.getChildFile (".config") },                 // empty: the home folder's .config
        { false, {}, home.getChildFile (".config") },                // unset
    };
    const String name ("PalvetXdgTest");
    for (const auto& c : cases)
    {
        // Only for the messages of failed checks, where an unset variable would otherwise look
        // like an empty one.
        const String value = c.set ? c.value : String ("(unset)");
        if (c.set)
            setenv ("XDG_CONFIG_HOME", c.value.toRawUTF8(), 1);
        else
            unsetenv ("XDG_CONFIG_HOME");

        EXPECT_EQ (XSystemSetting::XgetApplicationSupportFolder().getFullPathName(), c.expected.getFullPathName()) << value;
        const File dataFolder = c.expected.getChildFile (name);
        dataFolder.deleteRecursively();
        // The folder is checked through the start-up too, since that is where the rule takes
        // effect: the subfolders must be made below the expected place.
        settings->XinitializeApplication (name, "PALVET CONTROLLER", false, true);
        EXPECT_EQ (settings->systemDataFolder, dataFolder.getFullPathName()) << value;
        EXPECT_TRUE (dataFolder.getChildFile ("FirmwareCache").isDirectory()) << value;
        dataFolder.deleteRecursively();
        // The start-up has changed the singleton, so the next case begins from the defaults again.
        applyDefaults();
    }
    // A variable that was not set before comes back as an empty one, which leads to the same
    // folder, as the last two cases show.
    setenv ("XDG_CONFIG_HOME", saved.toRawUTF8(), 1);
    elsewhere.deleteRecursively();
}

// The font is chosen at the first start, and chosen again when the stored one is not installed. In
// the second case the stored size step is kept, because it is the user's choice and does not
// depend on the font.
TEST_F (XSystemSettingTest, StartUpChoosesAndKeepsTheFontOfTheLanguage)
{
    applyDefaults();
    const String name ("PalvetFontTest");
    const File dataFolder = XSystemSetting::XgetApplicationSupportFolder().getChildFile (name);
    dataFolder.deleteRecursively();

    // No font stored: the preferred one is picked and stored with its step.
    settings->XinitializeApplication (name, "T", false, true);
    const StringArray installed = settings->XgetSystemFonts();
    String expected;
    int expectedIndex = -1;
    // Repeats the choice the start-up has to make: the first installed font in the preferred list
    // of language 0. The loop ends at the first match, and its index also picks the size step that
    // belongs to that font.
    for (int i = 0; i < XLookAndFeel::C_preferredFontCount && expected.isEmpty(); ++i)
        if (installed.contains (XLookAndFeel::C_preferredFonts[0][i]))
        {
            expected = XLookAndFeel::C_preferredFonts[0][i];
            expectedIndex = i;
        }
    ASSERT_TRUE (expected.isNotEmpty()) << "the install step brings DejaVu Sans";
    EXPECT_EQ (settings->SELECTED_FONT_[0], expected);
    EXPECT_EQ (settings->FONT_SIZE_[0], XLookAndFeel::C_preferredFontSize[0][expectedIndex]);
    // Storing the automatic choice does not count as a change by the user.
    EXPECT_FALSE (settings->settingsModified);

    // A stored font that is not installed falls back to the preferred one; its step stays.
    settings->SELECTED_FONT_[0] = "No Such Font";
    settings->FONT_SIZE_[0] = KorvelGUIFontSizeSmall;
    ASSERT_TRUE (settings->XsaveSystemXML());
    // Clears name and step in memory, so the next start has to take the missing font and the small
    // step from the file.
    applyDefaults();
    settings->XinitializeApplication (name, "T", false, true);
    EXPECT_EQ (settings->SELECTED_FONT_[0], expected);
    EXPECT_EQ (settings->FONT_SIZE_[0], KorvelGUIFontSizeSmall);
    // The step must reach the look-and-feel as well as the settings, and through it the shared
    // heights checked next.
    EXPECT_EQ (settings->lookAndFeel->XgetCurrentFontSize(), KorvelGUIFontSizeSmall);
    EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeLarge, 12.0f);
    dataFolder.deleteRecursively();
}

// Both setters report whether something changed, and settingsModified follows that result: a
// refused or repeated value returns false and leaves the flag alone.
TEST_F (XSystemSettingTest, FontSetters)
{
    applyDefaults();
    EXPECT_TRUE (settings->XgetSystemFonts().isEmpty());  // no look-and-feel yet
    EXPECT_FALSE (settings->XsetCurrentFontName ("DejaVu Sans"));
    EXPECT_FALSE (settings->XsetCurrentFontScaleFactor (KorvelGUIFontSizeSmall));

    // From here on the setters have a look-and-feel to pass the font to; without one they refused
    // above.
    settings->lookAndFeel = std::make_unique<XLookAndFeel>();
    settings->SELECTED_FONT_[0] = "DejaVu Sans";
    settings->settingsModified = false;

    // An empty name is refused, and the name already in use is no change.
    EXPECT_FALSE (settings->XsetCurrentFontName (""));
    EXPECT_FALSE (settings->XsetCurrentFontName ("DejaVu Sans"));
    EXPECT_FALSE (settings->settingsModified);

    EXPECT_TRUE (settings->XsetCurrentFontName ("DejaVu Serif"));
    EXPECT_EQ (settings->XgetCurrentFontName(), "DejaVu Serif");
    // The name has to arrive in two places: the settings, which are saved, and the look-and-feel,
    // which draws with it.
    EXPECT_EQ (settings->lookAndFeel->XgetCurrentFontName(), "DejaVu Serif");
    EXPECT_TRUE (settings->settingsModified);

    settings->settingsModified = false;
    // Normal is the step already in force after the defaults, so this is no change.
    EXPECT_FALSE (settings->XsetCurrentFontScaleFactor (KorvelGUIFontSizeNormal));
    EXPECT_FALSE (settings->settingsModified);
    EXPECT_TRUE (settings->XsetCurrentFontScaleFactor (KorvelGUIFontSizeHuge));
    EXPECT_EQ (settings->XgetCurrentFontSize(), KorvelGUIFontSizeHuge);
    EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeHuge, 39.0f);
    EXPECT_TRUE (settings->settingsModified);

    // Cleared so that the last check shows that restoring the preferred font marks the settings as
    // changed by itself.
    settings->settingsModified = false;
    settings->XrestoreSystemPerferredFontAndSize();
    EXPECT_EQ (settings->XgetCurrentFontName(), settings->lookAndFeel->XgetCurrentFontName());
    EXPECT_EQ (settings->XgetCurrentFontSize(), settings->lookAndFeel->XgetCurrentFontSize());
    EXPECT_NE (settings->XgetCurrentFontName(), "DejaVu Serif");
    EXPECT_TRUE (settings->settingsModified);
}

//==============================================================================
TEST_F (XSystemSettingTest, RecentProjectList)
{
    // The used path moves to the front and the entries that stood before it move down by one. For
    // \"p3\" the entries p0 to p2 move down and p4 to p9 stay where they are. A new path moves all
    // of them and pushes p9 out, since the list has a fixed length.
    const struct { const char* name; const char* path; std::vector<String> expected; } cases[] = {
        { "fourth entry", "p3", { "p3", "p0", "p1", "p2", "p4", "p5", "p6", "p7", "p8", "p9" } },
        { "new path", "new", { "new", "p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8" } },
        { "first entry", "p0", { "p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9" } },
        { "last entry", "p9", { "p9", "p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8" } },
    };

    for (const auto& c : cases)
    {
        applyDefaults();
        for (int i = 0; i < XSystemSetting::C_recentProjectCount; ++i)
            settings->recentProjects[i] = "p" + String (i);
        // With the file gone, the text found below can only come from the save made by this call.
        settingsFile.deleteFile();

        settings->XupdateRecentProjectList (c.path);

        for (int i = 0; i < XSystemSetting::C_recentProjectCount; ++i)
            EXPECT_EQ (settings->recentProjects[i], c.expected[(size_t) i]) << c.name << " entry " << i;
        // Saved at once, so the flag is clear again.
        EXPECT_TRUE (fileText().contains (String (" RECENT_0=\"") + c.expected[0] + "\"")) << c.name;
        EXPECT_FALSE (settings->settingsModified) << c.name;
    }

    // Into a list that is still empty.
    applyDefaults();
    settings->XupdateRecentProjectList ("/only.xml");
    EXPECT_EQ (settings->recentProjects[0], "/only.xml");
    EXPECT_EQ (settings->recentProjects[1], "");
}

// The list of driver IDs keeps the order in which they were added and holds each ID once: the
// second 7 changes nothing. The largest 32-bit value is an ordinary ID.
TEST_F (XSystemSettingTest, LocallyInstalledLuaDrivers)
{
    applyDefaults();
    settings->XaddLocallyInstalledLuaDriverID (7);
    settings->XaddLocallyInstalledLuaDriverID (3);
    settings->XaddLocallyInstalledLuaDriverID (7);
    settings->XaddLocallyInstalledLuaDriverID (0xffffffffu);
    EXPECT_EQ (settings->locallyInstalledLuaDriverIDs, Array<uint32> ({ 7, 3, 0xffffffffu }));

    // The call adds to the caller's list instead of replacing it. 3 and 42 stay in front, 7 and
    // the largest ID are appended, and 3 does not appear twice.
    Array<uint32> list { 3, 42 };
    settings->XgetListOfLocallyInstalledLuaDriverID (list);
    EXPECT_EQ (list, Array<uint32> ({ 3, 42, 7, 0xffffffffu }));

    settings->XremoveLocallyInstalledLuaDriverID (3);
    EXPECT_EQ (settings->locallyInstalledLuaDriverIDs, Array<uint32> ({ 7, 0xffffffffu }));

    // Removing an unknown ID still counts as a change and saves the file.
    settingsFile.deleteFile();
    settings->XremoveLocallyInstalledLuaDriverID (99);
    EXPECT_TRUE (settingsFile.existsAsFile());
    EXPECT_FALSE (settings->settingsModified);
    // The list itself is not part of the file.
    EXPECT_FALSE (fileText().contains ("4294967295"));
}

// The clean-up releases what the singleton owns but not the singleton. Its pointer stays valid and
// its values stay, so code that runs late can still read settings.
TEST_F (XSystemSettingTest, CleanUpDeletesOwnedObjectsAndKeepsValues)
{
    applyDefaults();
    settings->systemDevice = std::make_unique<XDeviceID>();
    settings->lookAndFeel = std::make_unique<XLookAndFeel>();
    settings->panelLookAndFeel = std::make_unique<PalvetLookAndFeel>();
    settings->REGION = 6;

    XSystemSetting::XsingletonCleanup();

    // Asking for the instance again must not count as a first use: the defaults would turn REGION
    // back into 1, and it is still 6 below.
    EXPECT_EQ (XSystemSetting::XgetInstance(), settings);
    EXPECT_EQ (settings->systemDevice, nullptr);
    EXPECT_EQ (settings->lookAndFeel, nullptr);
    EXPECT_EQ (settings->panelLookAndFeel, nullptr);
    EXPECT_EQ (settings->REGION, 6);
    EXPECT_TRUE (settings->XgetSystemFonts().isEmpty());
}

TEST_F (XSystemSettingTest, DefaultsAndStaticTables)
{
    // Put in place before the defaults are applied, to show that the initialization drops an
    // existing device.
    settings->systemDevice = std::make_unique<XDeviceID>();
    applyDefaults();
    EXPECT_EQ (settings->systemDevice, nullptr);
    EXPECT_EQ (settings->softwareVersion, "4.6.0");
    EXPECT_EQ (settings->OFFLINE_TORANCE, 3);
    EXPECT_EQ (settings->DSP_3RD_PARTY_PERIODIC_READ, 5);
    EXPECT_EQ (settings->lastBrowsedFolder, File::getSpecialLocation (File::userHomeDirectory));

    EXPECT_EQ (XSystemSetting::C_languageName[1], "Simplify Chinese");
    EXPECT_EQ (XSystemSetting::C_regionName[7], "Others");
    EXPECT_EQ (XSystemSetting::C_usbConnectionTypeName[2], "Line In/Out");
    EXPECT_TRUE (XSystemSetting::C_swReleaseNote.startsWith ("Version 4.6.0"));
}

// Unlike OFFLINE_TORANCE, which is written at its default too, this bound appears in the file only
// when it differs from C_defaultLogFileMaxBytes.
TEST_F (XSystemSettingTest, LogFileBoundIsASettingWrittenOnlyWhenChanged)
{
    applyDefaults();
    EXPECT_EQ (settings->LOG_FILE_MAX_BYTES, XSystemSetting::C_defaultLogFileMaxBytes);
    ASSERT_TRUE (settings->XsaveSystemXML());
    EXPECT_FALSE (fileText().contains ("LOG_FILE_MAX_BYTES"));

    settings->LOG_FILE_MAX_BYTES = 4096;
    ASSERT_TRUE (settings->XsaveSystemXML());
    EXPECT_TRUE (fileText().contains (" LOG_FILE_MAX_BYTES=\"4096\"")) << fileText();
    applyDefaults();
    ASSERT_TRUE (settings->XloadSystemXML());
    EXPECT_EQ (settings->LOG_FILE_MAX_BYTES, 4096);

    // Anything that is not a size reads as the default.
    const struct { const char* attribute; int bound; } cases[] = {
        { "LOG_FILE_MAX_BYTES=\"2000\"", 2000 },
        { "LOG_FILE_MAX_BYTES=\"0\"", XSystemSetting::C_defaultLogFileMaxBytes },
        { "LOG_FILE_MAX_BYTES=\"-5\"", XSystemSetting::C_defaultLogFileMaxBytes },
        { "LOG_FILE_MAX_BYTES=\"many\"", XSystemSetting::C_defaultLogFileMaxBytes },
        { "", XSystemSetting::C_defaultLogFileMaxBytes },
    };
    for (const auto& c : cases)
    {
        // A value that none of the cases expects, so the load has to set the bound every time,
        // even when the attribute is missing.
        settings->LOG_FILE_MAX_BYTES = 1;
        writeSettingsElement (c.attribute);
        ::testing::internal::CaptureStderr();
        // The captured text is thrown away, since this test makes no statement about what is
        // logged.
        ASSERT_TRUE (settings->XloadSystemXML()) << c.attribute;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ (settings->LOG_FILE_MAX_BYTES, c.bound) << c.attribute;
    }
}

// An unreadable file may still hold settings that somebody can rescue by hand. The save therefore
// replaces it only after a copy has been put aside, and fails when that is impossible.
TEST_F (XSystemSettingTest, UnreadableSettingsFileWithoutABackupIsNeverOverwritten)
{
    const char* const unreadable = "<KORVEL><SYSTEM_SETTINGS LANGUAGE=\"3\"></KORVEL>";
    // The names a backup can take, with the numbers 1 to 3 appended to the full file name, as in
    // Settings.xml_Backup_1.
    auto backup = [this] (int n) { return File (settingsFile.getFullPathName() + "_Backup_" + String (n)); };

    // Every backup name is taken by a folder that holds a file, so no backup can be made.
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE (backup (n).getChildFile ("inside").create().wasOk());

    applyDefaults();
    ASSERT_TRUE (settingsFile.replaceWithText (unreadable));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE (settings->XloadSystemXML());
    // The settings in memory are usable defaults, yet the save must refuse, because writing them
    // would destroy the only copy of the old text.
    EXPECT_FALSE (settings->XsaveSystemXML());
    const String output = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ (fileText(), unreadable);
    EXPECT_TRUE (output.contains ("cannot be backed up; it is not overwritten")) << output;

    // Once a backup can be made, the save makes it first and then replaces the file.
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE (backup (n).deleteRecursively());
    // The refusal is not final: the same call tries the backup again and succeeds now that the
    // names are free. The old text goes to number 1 and the file gets the defaults.
    ASSERT_TRUE (settings->XsaveSystemXML());
    EXPECT_EQ (backup (1).loadFileAsString(), unreadable);
    EXPECT_TRUE (fileText().contains ("<SYSTEM_SETTINGS LANGUAGE=\"0\""));
}

// Checks that a thread arriving during the first use waits until the defaults are in place. The
// moment of overlap is a matter of chance, so it is tried in 20 rounds.
TEST_F (XSystemSettingTest, FirstUseFromManyThreadsAppliesTheDefaultsOnceBeforeAnyoneReads)
{
    constexpr int threadCount = 8;

    for (int round = 0; round < 20; ++round)
    {
        // A marker: a thread that got the instance too early would read 99 here instead of the
        // default 3.
        settings->OFFLINE_TORANCE = 99;  // not the default
        XSystemSettingTestAccess::forgetInitialization();

        std::atomic<int> ready { 0 };
        std::atomic<bool> go { false };
        // Each thread writes only the element with its own number, so the vectors need no lock.
        // They are read after the threads have been joined.
        std::vector<XSystemSetting*> instances (threadCount, nullptr);
        std::vector<int> tolerances (threadCount, -1);
        std::vector<std::thread> threads;

        for (int t = 0; t < threadCount; ++t)
            threads.emplace_back ([&, t]
            {
                // Each thread reports in and then waits for the common start. Without this the
                // first thread could finish the initialization before the last one had even been
                // created.
                ++ready;
                while (! go)
                    std::this_thread::yield();
                instances[(size_t) t] = XSystemSetting::XgetInstance();
                tolerances[(size_t) t] = instances[(size_t) t]->OFFLINE_TORANCE;
            });

        while (ready < threadCount)
            std::this_thread::yield();
        go = true;
        for (auto& thread : threads)
            thread.join();

        for (int t = 0; t < threadCount; ++t)
        {
            EXPECT_EQ (instances[(size_t) t], settings) << "round " << round;
            EXPECT_EQ (tolerances[(size_t) t], 3) << "round " << round << ": read before the defaults were applied";
        }
    }
}

TEST_F (XSystemSettingTest, FieldsThatOtherThreadsReadChangeSafelyWhileTheyRead)
{
    // The network and log threads read these while the message thread changes them.
    const String folders[2] = { folder.getFullPathName(), folder.getChildFile ("other").getFullPathName() };
    // An empty and a filled list, so that a half-changed one would match neither.
    const StringArray hosts[2] = { StringArray(), StringArray ({ "10.77.0.1", "10.77.0.2" }) };

    std::atomic<bool> running { true };
    std::atomic<int> wrong { 0 }, reads { 0 };
    std::vector<std::thread> readers;

    for (int t = 0; t < 4; ++t)
        readers.emplace_back ([&]
        {
            while (running)
            {
                // Each field is read on its own, and a change may fall between two reads. The
                // check below therefore compares each field only with its own permitted values and
                // expects no matching pairs.
                const StringArray hostList = settings->hostIPList;
                const String dataFolder = settings->systemDataFolder;
                const bool toFile = settings->LOG_TO_FILE;
                const int bound = settings->LOG_FILE_MAX_BYTES;

                if ((hostList != hosts[0] && hostList != hosts[1])
                    || (dataFolder != folders[0] && dataFolder != folders[1]) || (toFile && bound <= 0))
                    ++wrong;
                ++reads;
            }
        });

    // At least 2000 changes, and on until the readers have read a good number of times.
    for (int i = 0; i < 2000 || (reads < 1000 && i < 2000000); ++i)
    {
        // The index alternates between the two values, so nearly every round changes the list and
        // the folder under the readers.
        settings->hostIPList = hosts[i % 2];
        settings->systemDataFolder = folders[i % 2];
        settings->LOG_FILE_MAX_BYTES = 1000 + i;
    }
    // The readers refer to local variables of this test, so they must be told to stop and be
    // joined before it returns.
    running = false;
    for (auto& reader : readers)
        reader.join();

    EXPECT_EQ (wrong.load(), 0);
    // Without a single completed read, the zero count of wrong values would prove nothing.
    EXPECT_GT (reads.load(), 0);
}
