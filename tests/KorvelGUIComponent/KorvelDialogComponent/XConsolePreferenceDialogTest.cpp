#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceDebugScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceEditingScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceGeneralScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleSettingsFile.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "XConsoleSettingsTestSupport.h"

namespace XConsolePreferenceDialogTest
{
    using namespace XConsoleSettingsTest;

    /*  The preferences as the designer shows them: in a modal window, loaded before, its tabs,
        switches and "Done" clicked with real X input, its lists chosen as their menus do. */
    class XPreferenceTest : public XConsoleSettingsFixture
    {
    protected:
        void TearDown() override
        {
            XConsoleSettingsFixture::TearDown();
            XConsolePreferenceDialog::XclearInstance();
            settingsLook.reset();
        }

        XConsolePreferenceDialog& xopen()
        {
            recorder.calls.clear();
            responder.texts.clear();
            auto* dialog = XConsolePreferenceDialog::XgetInstance();
            dialog->XloadDialogData();
            xshow (*dialog, "Preferences");
            return *dialog;
        }

        // A real click on the tab's button, then on "Done": the dialog ends with 0.
        void xclickTab (XConsolePreferenceDialog& dialog, int index)
        {
            auto* button = dialog.getTabbedButtonBar().getTabButton (index);
            ASSERT_NE (button, nullptr);
            xclick (*button);
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&dialog, index] { return dialog.XgetCurrentTab() == index; }));
        }

        void xdone (XConsolePreferenceDialog& dialog)
        {
            xclick (dialog.XgetDoneButton());
            EXPECT_EQ (xresult(), XConsolePreferenceDialog::C_doneResult);
            EXPECT_TRUE (xdialogClosed());
        }

        XConsolePreferenceGeneralScreen& general()    { return *XConsolePreferenceDialog::C_generalScreen; }
        XConsolePreferenceEditingScreen& editing()    { return *XConsolePreferenceDialog::C_editingScreen; }
        XConsolePreferenceDebugScreen& debug()        { return *XConsolePreferenceDialog::C_debugScreen; }

        // A look-and-feel of the settings that knows two installed fonts, at the normal size.
        void xgiveLookAndFeel()
        {
            auto* s = XSystemSetting::XgetInstance();
            settingsLook = std::make_unique<XSettingsLook> (s);
            s->SELECTED_FONT_[0] = "DejaVu Sans";
            s->FONT_SIZE_[0] = KorvelGUIFontSizeNormal;
        }

        // Lends the settings a look-and-feel for the test and takes it back, with the shared
        // font scale put back to normal.
        struct XSettingsLook
        {
            explicit XSettingsLook (XSystemSetting* s) : settings (s)
            {
                saved = std::move (settings->lookAndFeel);
                settings->lookAndFeel = std::make_unique<XLookAndFeel> (StringArray ({ "DejaVu Sans", "DejaVu Serif" }));
                settings->lookAndFeel->XsetDefaultFontTypeFaceName ("DejaVu Sans");
            }
            ~XSettingsLook()
            {
                if (settings->lookAndFeel != nullptr)
                    settings->lookAndFeel->XsetFontScaleFactor (KorvelGUIFontSizeNormal);
                settings->lookAndFeel = std::move (saved);
            }
            XSystemSetting* settings;
            std::unique_ptr<XLookAndFeel> saved;
        };
        std::unique_ptr<XSettingsLook> settingsLook;
    };
}

using namespace XConsolePreferenceDialogTest;

// Which regions and languages each edition lists, in index order, named from the settings.
TEST_F (XPreferenceTest, TheListsOfferWhatTheEditionOffers)
{
    struct Case { KorvelOemID edition; const char* regions; const char* languages; };
    const char* threeLanguages = "English=1 Simplify Chinese=2 Traditional Chinese=3";
    const Case cases[] = {
        { KorvelOemKorvel, "Europe=2 North_America=3 South_America=4 Africa=5 Asia_Pacific=6 China=7 Others=8",
          "English=1 Simplify Chinese=2 Traditional Chinese=3 German=4 French=6 Spanish=7" },
        { KorvelOemOrrin, "North_America=3 China=7 Others=8", threeLanguages },
        { KorvelOemQuiller, "China=7", threeLanguages }, { KorvelOemWUB, "China=7", threeLanguages },
        { KorvelOemTolbrae, "China=7", threeLanguages }, { KorvelOemBrenaudio, "China=7", threeLanguages },
        { KorvelOemPelma, "China=7", threeLanguages }, { KorvelOemHanvel, "China=7", threeLanguages },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.edition);
        XOem::XsetOem (c.edition);
        XConsolePreferenceGeneralScreen screen;
        EXPECT_EQ (xitems (screen.XgetRegionList()), c.regions);
        EXPECT_EQ (xitems (screen.XgetLanguageList()), c.languages);
    }
    XConsolePreferenceGeneralScreen screen;
    EXPECT_EQ (xitems (screen.XgetOfflineList()), "3 seconds=1 6 seconds=2 12 seconds=3");
    EXPECT_EQ (xitems (screen.XgetPollingList()),
               "Disable=1 5 Seconds=2 10 Seconds=3 30 Seconds=4 1 Minute=5 2 Minutes=6 5 Minutes=7");
}

// Activation shows the settings without storing anything: an unoffered region leaves no
// selection, a value between two choices selects the next one up, one above all keeps the last.
TEST_F (XPreferenceTest, ActivationShowsTheStoredValuesAndStoresNothing)
{
    auto* s = XSystemSetting::XgetInstance();
    XOem::XsetOem (KorvelOemQuiller);
    s->REGION = 1;
    s->LANGUAGE = 2;
    s->OFFLINE_TORANCE = 4;
    s->DSP_3RD_PARTY_PERIODIC_READ = 0;
    s->softwareVersion = "4.6.1";
    auto& dialog = xopen();
    EXPECT_EQ (general().XgetRegionList().getSelectedId(), 0);
    EXPECT_EQ (general().XgetLanguageList().getText(), "Traditional Chinese");
    EXPECT_EQ (general().XgetOfflineList().getText(), "6 seconds");
    EXPECT_EQ (general().XgetPollingList().getText(), "Disable");
    EXPECT_EQ (general().XgetVersionText().getText(), "4.6.1");
    EXPECT_EQ (general().XgetDataFolderText().getText(), dataFolder.getFullPathName());
    EXPECT_EQ (general().getHeight(), 405);
    EXPECT_EQ (general().getWidth(), XConsolePreferenceDialog::C_initialWidth - 24);

    // The grey frame around the dialog and the group box of "General".
    const auto shot = xscreenshot ("preferences-general");
    EXPECT_EQ (xpixel (shot, dialog, { 0, dialog.getHeight() / 2 }), Colours::grey.getARGB());
    EXPECT_EQ (xpixel (shot, general(), { 200, XConsolePreferenceGeneralScreen::C_generalTop }),
               XGUIConstant::C_dialogScreenGroupBoxColour.getARGB());
    EXPECT_GT (xredPixels (shot, general(), general().XgetRestartNote().getBounds()), 20);

    xdone (dialog);
    EXPECT_EQ (s->REGION, 1);
    EXPECT_EQ (s->OFFLINE_TORANCE, 4);
    EXPECT_FALSE (xsettingsFile().exists());

    s->OFFLINE_TORANCE = 20;
    s->DSP_3RD_PARTY_PERIODIC_READ = 301;
    s->SKIP_DANTE = true;
    xopen();
    EXPECT_EQ (general().XgetOfflineList().getText(), "6 seconds");
    EXPECT_EQ (general().XgetPollingList().getText(), "Disable");
    // A stored "Skip Dante Configuration" shows its switch on and the red note.
    EXPECT_TRUE (general().XgetDanteSwitch().getToggleState());
    EXPECT_TRUE (general().XgetDanteNote().isVisible());
    EXPECT_FALSE (s->settingsModified);
}

// Each list stores its value only when it differs; "Done" writes only after a change.
TEST_F (XPreferenceTest, ChoicesAreStoredAtOnceAndDoneWritesOnlyWhenChanged)
{
    auto* s = XSystemSetting::XgetInstance();
    XOem::XsetOem (KorvelOemQuiller);
    s->REGION = 1;
    s->OFFLINE_TORANCE = 3;
    s->DSP_3RD_PARTY_PERIODIC_READ = 5;

    auto& dialog = xopen();
    xchoose (general().XgetOfflineList(), 1);
    xchoose (general().XgetPollingList(), 2);
    EXPECT_FALSE (s->settingsModified);
    xdone (dialog);
    EXPECT_FALSE (xsettingsFile().exists());

    struct Choice { ComboBox& (XConsolePreferenceGeneralScreen::*list)(); int item; int* setting; int stored; };
    const Choice choices[] = {
        { &XConsolePreferenceGeneralScreen::XgetRegionList, 7, &s->REGION, 6 },
        { &XConsolePreferenceGeneralScreen::XgetLanguageList, 2, &s->LANGUAGE, 1 },
        { &XConsolePreferenceGeneralScreen::XgetOfflineList, 3, &s->OFFLINE_TORANCE, 12 },
        { &XConsolePreferenceGeneralScreen::XgetPollingList, 7, &s->DSP_3RD_PARTY_PERIODIC_READ, 300 },
    };
    xopen();
    for (const auto& choice : choices)
    {
        s->settingsModified = false;
        xchoose ((general().*choice.list)(), choice.item);
        EXPECT_EQ (*choice.setting, choice.stored);
        EXPECT_TRUE (s->settingsModified);
    }
    xdone (*XConsolePreferenceDialog::XgetInstance());
    EXPECT_FALSE (s->settingsModified);
    EXPECT_EQ (xsavedAttribute ("REGION"), "6");
    EXPECT_EQ (xsavedAttribute ("LANGUAGE"), "1");
    EXPECT_EQ (xsavedAttribute ("OFFLINE_TORANCE"), "12");
    EXPECT_EQ (xsavedAttribute ("DSP_3RD_PARTY_PERIODIC_READ"), "300");
}

// The switches store at once; the red Dante note follows its switch on screen; the
// advance-management switch marks the settings changed but is never written.
TEST_F (XPreferenceTest, SwitchesStoreAtOnceAndTheDanteNoteFollowsItsSwitch)
{
    auto* s = XSystemSetting::XgetInstance();
    s->SKIP_DANTE = false;
    s->DISPLAY_STARTUP = true;
    s->advanceManagement = false;
    xopen();
    auto& note = general().XgetDanteNote();
    EXPECT_FALSE (note.isVisible());

    xclick (general().XgetDanteSwitch());
    EXPECT_TRUE (s->SKIP_DANTE);
    EXPECT_TRUE (s->settingsModified);
    EXPECT_TRUE (note.isVisible());
    EXPECT_GT (xredPixels (xscreenshot ("preferences-dante-note-shown"), general(), note.getBounds()), 20);

    xclick (general().XgetDanteSwitch());
    EXPECT_FALSE (s->SKIP_DANTE);
    EXPECT_FALSE (note.isVisible());
    EXPECT_EQ (xredPixels (xscreenshot ("preferences-dante-note-hidden"), general(), note.getBounds()), 0);

    xclick (general().XgetStartUpSwitch());
    EXPECT_FALSE (s->DISPLAY_STARTUP);
    xdone (*XConsolePreferenceDialog::XgetInstance());
    EXPECT_EQ (xsavedFlag ("DISPLAY_STARTUP"), "FALSE");
    EXPECT_EQ (xsavedFlag ("SKIP_DANTE"), "FALSE");
    const auto written = xsettingsFile().loadFileAsString();

    xopen();
    xclick (general().XgetAdvanceSwitch());
    EXPECT_TRUE (s->advanceManagement);
    EXPECT_TRUE (s->settingsModified);
    xdone (*XConsolePreferenceDialog::XgetInstance());
    // Written again, with nothing of the switch in it.
    EXPECT_FALSE (s->settingsModified);
    EXPECT_EQ (xsettingsFile().loadFileAsString(), written);
    xopen();
    EXPECT_TRUE (general().XgetAdvanceSwitch().getToggleState());
}

// A settings file that cannot be written is told to the user; the settings stay marked changed
// and the next "Done" writes them.
TEST_F (XPreferenceTest, AFailedWriteWarnsAndTheNextDoneWritesAgain)
{
    auto* s = XSystemSetting::XgetInstance();
    s->OFFLINE_TORANCE = 3;
    xmakeDataFolderUnwritable();
    const auto target = File (s->systemDataFolder.XgetCopy()).getChildFile (XSystemSetting::C_settingsFileName);
    xopen();
    xchoose (general().XgetOfflineList(), 2);
    {
        XLogCapture log;
        xdone (*XConsolePreferenceDialog::XgetInstance());
    }
    ASSERT_EQ (responder.kinds.size(), 1u);
    EXPECT_EQ (responder.kinds[0], KorvelMessageBoxWarning);
    EXPECT_EQ (responder.texts[0], String (XConsoleSettingsFile::C_saveFailedText) + "\n\n" + target.getFullPathName());
    EXPECT_TRUE (s->settingsModified);

    xrestoreDataFolder();
    xopen();
    xdone (*XConsolePreferenceDialog::XgetInstance());
    EXPECT_TRUE (responder.texts.isEmpty());
    EXPECT_FALSE (s->settingsModified);
    EXPECT_EQ (xsavedAttribute ("OFFLINE_TORANCE"), "6");
}

// The tabs activate their screens; the window's close button ends the dialog without writing.
TEST_F (XPreferenceTest, TabsActivateTheirScreensAndTheCloseButtonWritesNothing)
{
    auto& dialog = xopen();
    EXPECT_EQ (dialog.getTabNames(), StringArray ({ "General", "Look & Feel", "Debug Info" }));
    xclickTab (dialog, XConsolePreferenceDialog::C_editingTab);
    EXPECT_EQ (editing().getHeight(), 280);
    EXPECT_TRUE (editing().isShowing());
    xclickTab (dialog, XConsolePreferenceDialog::C_debugTab);
    EXPECT_EQ (debug().getHeight(), 495);
    EXPECT_TRUE (debug().isShowing());

    const auto shot = xscreenshot ("preferences-debug");
    EXPECT_EQ (xpixel (shot, debug(), { 200, XConsolePreferenceDebugScreen::C_releaseNoteTop }),
               XGUIConstant::C_dialogScreenGroupBoxColour.getARGB());
    EXPECT_GT (xredPixels (shot, debug(), debug().XgetWarning().getBounds()), 20);

    XSystemSetting::XgetInstance()->LOG_DSP_DEBUG = false;
    xclick (debug().XgetDSPDebugSwitch());
    EXPECT_TRUE (XSystemSetting::XgetInstance()->LOG_DSP_DEBUG);
    ASSERT_TRUE (xcloseButton (dialog));
    EXPECT_EQ (xresult(), 1);
    EXPECT_TRUE (xdialogClosed());
    EXPECT_FALSE (xsettingsFile().exists());
    EXPECT_TRUE (XSystemSetting::XgetInstance()->settingsModified);

    // Opened again it shows the last tab; its "Done" writes what changed.
    auto& again = xopen();
    EXPECT_EQ (again.XgetCurrentTab(), XConsolePreferenceDialog::C_debugTab);
    xdone (again);
    EXPECT_EQ (xsavedFlag ("LOG_DSP_DEBUG"), "TRUE");
}

// The preview follows the size chosen; "Apply Font" is enabled exactly while the choice differs
// from the stored font and size, and applies both.
TEST_F (XPreferenceTest, TheFontChoiceIsPreviewedAndAppliedOnlyByApplyFont)
{
    xgiveLookAndFeel();
    auto* s = XSystemSetting::XgetInstance();
    auto& dialog = xopen();
    xclickTab (dialog, XConsolePreferenceDialog::C_editingTab);
    auto& screen = editing();
    EXPECT_EQ (screen.XgetFontList().getText(), "DejaVu Sans");
    EXPECT_EQ (screen.XgetFontSizeList().getText(), "Normal");
    EXPECT_FLOAT_EQ (screen.XgetPreview().getFont().getHeight(), 15.0f);
    EXPECT_FALSE (screen.XgetApplyButton().isEnabled());

    xchoose (screen.XgetFontSizeList(), 1);
    EXPECT_FLOAT_EQ (screen.XgetPreview().getFont().getHeight(), 19.5f);
    EXPECT_TRUE (screen.XgetApplyButton().isEnabled());
    xchoose (screen.XgetFontSizeList(), 4);
    EXPECT_FALSE (screen.XgetApplyButton().isEnabled());

    xchoose (screen.XgetFontList(), 2);
    EXPECT_TRUE (screen.XgetApplyButton().isEnabled());
    EXPECT_EQ (screen.XgetPreview().getFont().getTypefaceName(), "DejaVu Serif");
    xchoose (screen.XgetFontList(), 1);
    EXPECT_FALSE (screen.XgetApplyButton().isEnabled());
    EXPECT_FALSE (screen.XisFontChangePending());
    EXPECT_FALSE (s->settingsModified);

    xchoose (screen.XgetFontList(), 2);
    xchoose (screen.XgetFontSizeList(), 1);
    xclick (screen.XgetApplyButton());
    EXPECT_EQ (s->SELECTED_FONT_[0], "DejaVu Serif");
    EXPECT_EQ (s->FONT_SIZE_[0], KorvelGUIFontSizeHuge);
    EXPECT_EQ (s->lookAndFeel->XgetCurrentFontName(), "DejaVu Serif");
    EXPECT_TRUE (s->settingsModified);
    EXPECT_FALSE (screen.XisFontChangePending());
    EXPECT_FLOAT_EQ (screen.XgetPreview().getFont().getHeight(), 19.5f);

    // Applying the stored font and size again changes nothing.
    s->settingsModified = false;
    screen.XgetApplyButton().setEnabled (true);
    xclick (screen.XgetApplyButton());
    EXPECT_FALSE (s->settingsModified);

    // "Restore Default" takes the language's preferred font and its size.
    xclick (screen.XgetRestoreButton());
    EXPECT_EQ (s->SELECTED_FONT_[0], s->lookAndFeel->XgetCurrentFontName());
    EXPECT_TRUE (s->settingsModified);
    EXPECT_EQ (screen.XgetFontList().getText(), s->SELECTED_FONT_[0]);
    xdone (dialog);
    EXPECT_EQ (xsavedAttribute ("SELECTED_FONT_0"), s->SELECTED_FONT_[0]);
}

// Without a look-and-feel neither button changes anything; an unknown simplification count
// selects nothing and stays until the user picks an item.
TEST_F (XPreferenceTest, WithoutALookAndFeelTheFontButtonsDoNothing)
{
    auto* s = XSystemSetting::XgetInstance();
    settingsLook = std::make_unique<XSettingsLook> (s);
    auto saved = std::move (s->lookAndFeel);
    s->SELECTED_FONT_[0] = "DejaVu Sans";
    s->FONT_SIZE_[0] = KorvelGUIFontSizeNormal;
    s->CONSOLE_EDITING_SIMPLIFY_COUNT = 7;

    auto& dialog = xopen();
    xclickTab (dialog, XConsolePreferenceDialog::C_editingTab);
    auto& screen = editing();
    EXPECT_EQ (screen.XgetSimplifyList().getSelectedId(), 0);
    xchoose (screen.XgetFontSizeList(), 1);
    xclick (screen.XgetApplyButton());
    xclick (screen.XgetRestoreButton());
    EXPECT_EQ (s->SELECTED_FONT_[0], "DejaVu Sans");
    EXPECT_EQ (s->FONT_SIZE_[0], KorvelGUIFontSizeNormal);
    EXPECT_EQ (s->CONSOLE_EDITING_SIMPLIFY_COUNT, 7);
    EXPECT_FALSE (s->settingsModified);

    xchoose (screen.XgetSimplifyList(), 2);
    EXPECT_EQ (s->CONSOLE_EDITING_SIMPLIFY_COUNT, 10);
    EXPECT_TRUE (s->settingsModified);
    s->lookAndFeel = std::move (saved);
}

// The log level lasts for the run without touching the settings; the log file text names the
// file in the data folder.
TEST_F (XPreferenceTest, TheDebugScreenSetsTheLogLevelForThisRun)
{
    XLogger::C_CurrentLogLevel = (int) XLogLevelError;
    auto& dialog = xopen();
    xclickTab (dialog, XConsolePreferenceDialog::C_debugTab);
    auto& screen = debug();
    GuiTestSupport::pumpPosted();
    EXPECT_EQ (screen.XgetLevelList().getText(), "Log Error Only");
    EXPECT_EQ (XLogger::C_CurrentLogLevel.load(), (int) XLogLevelError);
    EXPECT_EQ (screen.XgetLogFileText().getText(), dataFolder.getFullPathName() + "/TaldorSystem.log");
    EXPECT_FALSE (XSystemSetting::XgetInstance()->settingsModified);

    {
        XLogCapture log;
        XLogger::Xlog (XLogLevelDebug, "before the choice");
        xchoose (screen.XgetLevelList(), 5);
        XLogger::Xlog (XLogLevelDebug, "after the choice");
        EXPECT_EQ (log.XcountLines (XLogLevelDebug, "before the choice"), 0);
        EXPECT_EQ (log.XcountLines (XLogLevelDebug, "after the choice"), 1);
    }
    EXPECT_EQ (XLogger::C_CurrentLogLevel.load(), (int) XLogLevelDebug);
    EXPECT_FALSE (XSystemSetting::XgetInstance()->settingsModified);

    {
        XLogCapture log;
        xchoose (screen.XgetLevelList(), 1);
        XLogger::Xlog (XLogLevelError, "an error");
        EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0);
    }

    // The tuning level is not offered: nothing is selected.
    XLogger::C_CurrentLogLevel = (int) XLogLevelTuning;
    screen.XactivateScreen();
    GuiTestSupport::pumpPosted();
    EXPECT_EQ (screen.XgetLevelList().getSelectedId(), 0);
    EXPECT_EQ (XLogger::C_CurrentLogLevel.load(), (int) XLogLevelTuning);

    // A narrower screen lays the release notes out taller, and the viewer scrolls over them.
    const int wide = screen.XgetReleaseNoteText().getHeight();
    screen.setSize (430, screen.getHeight());
    EXPECT_GT (screen.XgetReleaseNoteText().getHeight(), wide);
    EXPECT_EQ (screen.XgetReleaseNoteText().getWidth(), 430 - 160);
    EXPECT_GT (screen.XgetReleaseNoteText().getHeight(), screen.XgetReleaseNoteViewer().getHeight());
    XLogger::C_CurrentLogLevel = (int) XLogLevelError;
    xdone (dialog);
}

// The registry deletes the dialog with its screens.
TEST_F (XPreferenceTest, TheRegistryDeletesTheDialogAndItsScreens)
{
    XConsolePreferenceDialog::XgetInstance();
    ASSERT_NE (XConsolePreferenceDialog::C_generalScreen, nullptr);
    XDialogManager::XcleanupDialogs();
    EXPECT_EQ (XConsolePreferenceDialog::C_generalScreen, nullptr);
    EXPECT_EQ (XConsolePreferenceDialog::C_debugScroll, nullptr);
    XDialogManager::XcleanupDialogs();
}
