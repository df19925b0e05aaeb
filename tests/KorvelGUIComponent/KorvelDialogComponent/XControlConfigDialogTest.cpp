#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlConfirmScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XNetworkInterfaceProvider.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include "XConsoleDialogTestSupport.h"
#include "PalvetDialogTestSupport.h"
#include <gtest/gtest.h>

// The designer's controller settings dialog in a modal window: the pages filled from the
// settings, the choices stored through the shared tables, the settings file written by "Ok" only,
// and a file that cannot be written reported.

namespace
{
    using PalvetDialogTest::countPixels;

    // The host's interfaces as the test sets them (the system leaves the loopback out).
    class XScriptedHost : public XNetworkInterfaceProvider
    {
    public:
        Array<IPAddress> XgetIPv4Addresses() override                { return addresses; }
        Array<MACAddress> XgetMacAddresses() override                { return {}; }

        Array<IPAddress> addresses { IPAddress ("127.0.0.1"), IPAddress ("10.77.0.1"), IPAddress ("192.0.2.7") };
    };

    class XControlConfigDialogTest : public XConsoleDialogTest::XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::SetUp();
            if (IsSkipped())
                return;
            auto* s = XSystemSetting::XgetInstance();
            saved = { s->LANGUAGE, s->OFFLINE_TORANCE, s->DSP_PERIODIC_READ, s->DSP_3RD_PARTY_PERIODIC_READ, s->FULL_PARAM_READ,
                      s->LAST_USED_IP, s->LAST_USED_MAC, s->systemDataFolder.XgetCopy() };
            savedEdition = XOem::XgetOem();
            dataFolder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("control-settings", "");
            ASSERT_TRUE (dataFolder.createDirectory());
            s->systemDataFolder = dataFolder.getFullPathName();
            s->LANGUAGE = 0;
            s->OFFLINE_TORANCE = 3;
            s->DSP_PERIODIC_READ = 60;
            s->DSP_3RD_PARTY_PERIODIC_READ = 5;
            s->FULL_PARAM_READ = true;
            s->LAST_USED_IP = "10.77.0.1";
            s->LAST_USED_MAC = "00-1C-2B-3A-49-58";
            host = std::make_shared<XScriptedHost>();
            XNetworkInterfaceProvider::XsetInstance (host);
            savedLevel = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = (int) XLogLevelNone;
        }

        void TearDown() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::TearDown();
            XControlConfigDialog::XclearInstance();
            XNetworkInterfaceProvider::XclearInstance();
            XLogger::C_CurrentLogLevel = savedLevel;
            XOem::XsetOem (savedEdition);
            auto* s = XSystemSetting::XgetInstance();
            s->LANGUAGE = saved.language;
            s->OFFLINE_TORANCE = saved.offline;
            s->DSP_PERIODIC_READ = saved.dspRead;
            s->DSP_3RD_PARTY_PERIODIC_READ = saved.polling;
            s->FULL_PARAM_READ = saved.fullRead;
            s->LAST_USED_IP = saved.ip;
            s->LAST_USED_MAC = saved.mac;
            if (saved.folder.isNotEmpty())
                s->systemDataFolder = saved.folder;
            dataFolder.deleteRecursively();
        }

        // A new dialog, loaded from the settings and shown as its opener does.
        XControlConfigDialog& open()
        {
            XControlConfigDialog::XclearInstance();
            auto* dialog = XControlConfigDialog::XgetInstance();
            dialog->XloadDialogData();
            xshow (*dialog, "Controller Settings");
            return *dialog;
        }

        static XControlConfigScreen& basic()             { return *XControlConfigDialog::C_configScreen; }
        static XControlConfigAdvanceScreen& advanced()   { return *XControlConfigDialog::C_configAdvanceScreen; }
        File settingsFile() const                        { return dataFolder.getChildFile (XSystemSetting::C_settingsFileName); }

        struct Saved
        {
            int language, offline, dspRead, polling;
            bool fullRead;
            String ip, mac, folder;
        } saved {};

        std::shared_ptr<XScriptedHost> host;
        KorvelOemID savedEdition {};
        File dataFolder;
        int savedLevel = 0;
    };
}

//==============================================================================
// Each interval box selects the first choice at least as long as the stored seconds; a value
// above every choice leaves the selection the box had.
TEST_F (XControlConfigDialogTest, IntervalBoxesSelectTheFirstChoiceAtLeastAsLongAsTheStoredSeconds)
{
    const struct Row
    {
        int row;
        int* setting;
        int stored;
        const char* shown;   // null: the earlier selection stays
    } rows[] = {
        { 0, &XSystemSetting::XgetInstance()->OFFLINE_TORANCE, 4, "6 seconds" },
        { 0, &XSystemSetting::XgetInstance()->OFFLINE_TORANCE, 20, nullptr },
        { 1, &XSystemSetting::XgetInstance()->DSP_PERIODIC_READ, 0, "Disable" },
        { 1, &XSystemSetting::XgetInstance()->DSP_PERIODIC_READ, 45, "1 Minute" },
        { 1, &XSystemSetting::XgetInstance()->DSP_PERIODIC_READ, 301, nullptr },
        { 2, &XSystemSetting::XgetInstance()->DSP_3RD_PARTY_PERIODIC_READ, 11, "30 Seconds" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (String (row.row) + " " + String (row.stored));
        *row.setting = 3;
        auto& dialog = open();
        auto& box = advanced().XgetChoiceBox (row.row);
        const String before = box.getText();
        *row.setting = row.stored;
        dialog.XloadDialogData();
        EXPECT_EQ (box.getText(), row.shown != nullptr ? String (row.shown) : before);
        GuiTestSupport::closeModalComponents();
    }

    EXPECT_EQ (advanced().XgetChoiceBox (3).getText(), XLabelText::XgetLabel (669));
    XSystemSetting::XgetInstance()->FULL_PARAM_READ = false;
    advanced().XloadDialogData();
    EXPECT_FALSE (advanced().XgetFullRead());
}

// Editions 1 to 7 offer three languages, edition 0 all seven; a stored language the edition
// lacks selects nothing, and "Ok" then keeps it. A stored address the host lacks is listed last.
TEST_F (XControlConfigDialogTest, TheLanguagesFollowTheEditionAndAForeignAddressIsListedLast)
{
    for (int edition = 0; edition < XOem::C_oemCount; ++edition)
    {
        XOem::XsetOem ((KorvelOemID) edition);
        XControlConfigScreen page;
        EXPECT_EQ (page.XgetLanguageBox().getNumItems(), edition == 0 ? 7 : 3) << edition;
        EXPECT_EQ (page.XgetLanguageBox().getItemText (2), String ("Traditional Chinese"));
    }

    XOem::XsetOem ((KorvelOemID) 3);
    auto* s = XSystemSetting::XgetInstance();
    s->LANGUAGE = 4;
    s->LAST_USED_IP = "10.0.0.9";
    open();
    EXPECT_EQ (basic().XgetLanguageSelectedID(), 0);
    EXPECT_EQ (basic().XgetAddressBox().getNumItems(), 3);
    EXPECT_EQ (basic().XgetAddressBox().getItemText (0), String ("10.77.0.1"));
    EXPECT_EQ (basic().XgetAddressBox().getItemText (2), String ("10.0.0.9"));
    EXPECT_EQ (basic().XgetAddressBox().getSelectedId(), 3);
    EXPECT_EQ (basic().XgetMacLabel().getText(), String ("00-1C-2B-3A-49-58"));

    xpress (XControlConfigDialog::XgetInstance()->XgetOkButton());
    EXPECT_EQ (xresult(), 1);
    EXPECT_EQ (s->LANGUAGE, 4);
    EXPECT_EQ (s->LAST_USED_IP, String ("10.0.0.9"));
}

// "Cancel" after changes on both pages stores nothing and writes no file; "Ok" without a change
// writes the file; "Ok" after changes stores the seconds of the chosen items.
TEST_F (XControlConfigDialogTest, CancelWritesNothingAndOkWritesTheFileWithOrWithoutChanges)
{
    auto* s = XSystemSetting::XgetInstance();
    auto& dialog = open();
    basic().XgetAddressBox().setSelectedId (2);
    xpress (dialog.XgetAdvancedButton());
    EXPECT_FALSE (dialog.XisBasicPageShown());
    advanced().XgetChoiceBox (0).setSelectedId (3);
    xpress (dialog.XgetCancelButton());
    EXPECT_EQ (xresult(), 0);
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_EQ (s->OFFLINE_TORANCE, 3);
    EXPECT_EQ (s->LAST_USED_IP, String ("10.77.0.1"));
    EXPECT_TRUE (dialog.XisBasicPageShown());

    recorder.calls.clear();
    open();
    xpress (XControlConfigDialog::XgetInstance()->XgetOkButton());
    EXPECT_EQ (xresult(), 1);
    EXPECT_TRUE (settingsFile().existsAsFile());
    EXPECT_EQ (s->DSP_PERIODIC_READ, 60);
    EXPECT_TRUE (s->FULL_PARAM_READ);

    recorder.calls.clear();
    open();
    advanced().XgetChoiceBox (0).setSelectedId (3);
    advanced().XgetChoiceBox (1).setSelectedId (7);
    advanced().XgetChoiceBox (2).setSelectedId (1);
    advanced().XgetChoiceBox (3).setSelectedId (1);
    basic().XgetAddressBox().setSelectedId (2);
    xpress (XControlConfigDialog::XgetInstance()->XgetOkButton());
    EXPECT_EQ (xresult(), 1);
    EXPECT_EQ (s->OFFLINE_TORANCE, 12);
    EXPECT_EQ (s->DSP_PERIODIC_READ, 300);
    EXPECT_EQ (s->DSP_3RD_PARTY_PERIODIC_READ, 0);
    EXPECT_FALSE (s->FULL_PARAM_READ);
    EXPECT_EQ (s->LAST_USED_IP, String ("192.0.2.7"));
    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("192.0.2.7"));
}

// A settings file that cannot be written is reported with a warning and the dialog stays open;
// the next "Ok", with the folder usable again, writes it and ends with 1.
TEST_F (XControlConfigDialogTest, ASettingsFileThatCannotBeWrittenWarnsAndOkWritesItAgain)
{
    auto* s = XSystemSetting::XgetInstance();
    auto& dialog = open();

    // The data folder lies under a plain file: nothing can be written there.
    const File blocker = dataFolder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file"));
    s->systemDataFolder = blocker.getChildFile ("data").getFullPathName();
    xpress (dialog.XgetOkButton());
    ASSERT_EQ (responder.kinds.size(), 1u);
    EXPECT_EQ (responder.kinds[0], KorvelMessageBoxWarning);
    EXPECT_TRUE (responder.texts[0].contains (XSystemSetting::C_settingsFileName));
    EXPECT_TRUE (dialog.isShowing());
    EXPECT_TRUE (recorder.calls.empty());

    s->systemDataFolder = dataFolder.getFullPathName();
    xpress (dialog.XgetOkButton());
    EXPECT_EQ (xresult(), 1);
    EXPECT_TRUE (settingsFile().existsAsFile());
    EXPECT_EQ (responder.kinds.size(), 1u);
}

// The layout: rows at x0 = (W - 450)/2 + 20 with 290-wide controls for W above 450, the
// advanced rows 68 apart with the description under the box; the red reminder along the bottom;
// the page switch buttons in one place, one shown at a time; the close button ends with 0.
TEST_F (XControlConfigDialogTest, PagesLayOutInTheirColumnsUnderTheRedReminder)
{
    auto& dialog = open();
    const int w = dialog.getWidth(), h = dialog.getHeight();
    EXPECT_EQ (w, 480);
    EXPECT_EQ (h, 260);
    EXPECT_EQ (XControlConfigDialog::C_configScroll->getBounds(), Rectangle<int> (0, 0, 480, 165));
    EXPECT_EQ (basic().getHeight(), XControlConfigScreen::C_baseHeight);
    EXPECT_EQ (basic().XgetNameLabel (2).getBounds(), Rectangle<int> (35, 80, 120, 25));
    EXPECT_EQ (basic().XgetAddressBox().getBounds(), Rectangle<int> (155, 80, 290, 25));
    EXPECT_EQ (advanced().XgetDescriptionLabel (1).getBounds(), Rectangle<int> (155, 68 + 47, 290, 38));
    EXPECT_EQ (dialog.XgetAdvancedButton().getBounds(), Rectangle<int> (140, 165, 200, 30));
    EXPECT_EQ (dialog.XgetMessageLabel().getText(), XLiteral::XgetString (25));

    const auto image = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("control-settings-basic"));
    const auto note = dialog.XgetMessageLabel().getScreenBounds();
    EXPECT_GT (countPixels (image, note, 0xffff0000), 20) << "the reminder is not red";
    EXPECT_EQ (countPixels (image, dialog.XgetAdvancedButton().getScreenBounds(), 0xffff0000), 0);

    xpress (dialog.XgetAdvancedButton());
    EXPECT_TRUE (XControlConfigDialog::C_configAdvanceScroll->isVisible());
    EXPECT_FALSE (XControlConfigDialog::C_configScroll->isVisible());
    EXPECT_TRUE (dialog.XgetBasicButton().isVisible());
    EXPECT_FALSE (dialog.XgetAdvancedButton().isVisible());
    GuiTestSupport::screenshot ("control-settings-advanced");
    xpress (dialog.XgetBasicButton());
    EXPECT_TRUE (dialog.XisBasicPageShown());

    dialog.XshowConfirmScreen (true);
    EXPECT_TRUE (XControlConfigDialog::C_confirmScreen->isVisible());
    EXPECT_FALSE (dialog.XgetOkButton().isVisible());
    dialog.XshowConfirmScreen (false);

    ASSERT_TRUE (xcloseButton (dialog));
    EXPECT_TRUE (xdialogClosed());
    EXPECT_EQ (xresult(), 0);
    EXPECT_FALSE (settingsFile().exists());
}
