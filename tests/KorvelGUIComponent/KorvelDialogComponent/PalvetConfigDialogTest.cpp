/*
 * Drives the settings dialog from stored settings to the screen and back: a test sets values in
 * the shared settings object, open() builds a new dialog that loads them, and the buttons pressed
 * decide what is stored, saved to the file and reported. The settings, the network provider and
 * the log level are shared by the whole process, so SetUp replaces them before the first open()
 * and TearDown puts them back or clears them once the dialog is gone. Display states 0, 1 and 2
 * stand for the basic, the advanced and a help page.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XNetworkInterfaceProvider.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XLogger.h"
#include "support/GuiTestSupport.h"
#include "PalvetDialogTestSupport.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    using PalvetDialogTest::XResults;
    using PalvetDialogTest::xsaveScreenshot;
    using PalvetDialogTest::countPixels;

    // A host with two addresses of the test network (the loopback is filtered out by the system).
    class XTwoAddressHost : public XNetworkInterfaceProvider
    {
    public:
        Array<IPAddress> XgetIPv4Addresses() override
        {
            return { IPAddress ("127.0.0.1"), IPAddress ("10.77.0.1"), IPAddress ("10.77.0.2") };
        }
        Array<MACAddress> XgetMacAddresses() override    { return { MACAddress ("00-1c-2b-3a-49-58") }; }
    };

    /*  The settings dialog as the root component shows it: a child of an 800 × 480 window on the
        display, dialog ID 1, with the settings' values saved before and put back after, the data
        folder in a folder of the test's own and the host's addresses given by the test. */
    class PalvetConfigDialogTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            auto* s = XSystemSetting::XgetInstance();
            // The values go into Saved in the order its fields are declared. The first four are
            // plain ints, so a swapped pair would still compile and TearDown would put the wrong
            // values back. This comes before the assertion below because gtest runs TearDown even
            // when SetUp fails.
            saved = { s->LANGUAGE, s->OFFLINE_TORANCE, s->DSP_PERIODIC_READ, s->DSP_3RD_PARTY_PERIODIC_READ, s->FULL_PARAM_READ,
                      s->LAST_USED_IP, s->LAST_USED_MAC, s->systemDataFolder.XgetCopy() };
            dataFolder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("settings-dialog", "");
            ASSERT_TRUE (dataFolder.createDirectory());
            // OK writes the settings file into this folder, so pointing it at the test's own keeps
            // the real settings file untouched. The folder is new, so it holds no settings file
            // until a test saves one.
            s->systemDataFolder = dataFolder.getFullPathName();
            s->LANGUAGE = 0;
            s->OFFLINE_TORANCE = 3;
            s->DSP_PERIODIC_READ = 0;
            s->DSP_3RD_PARTY_PERIODIC_READ = 5;
            s->FULL_PARAM_READ = true;
            s->LAST_USED_IP = "10.77.0.2";
            s->LAST_USED_MAC = "00-1C-2B-3A-49-58";
            // Has to be in place before open(), since the dialog's address list is filled from the
            // provider.
            XNetworkInterfaceProvider::XsetInstance (std::make_shared<XTwoAddressHost>());
            savedLevel = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = (int) XLogLevelNone;

            window.setBounds (0, 0, 800, 480);
            // SetUp runs before the display check in the test body, so without a display it still
            // has to get through; the window then stays off the desktop.
            if (GuiTestSupport::hasDisplay())
            {
                window.addToDesktop (ComponentPeer::windowIsTemporary);
                window.setVisible (true);
            }
            open();
        }

        void TearDown() override
        {
            // The dialog goes first, while the window, the provider and the test's settings it was
            // filled from are still there. The data folder is deleted last, after the settings
            // point back to the old one.
            close();
            window.removeFromDesktop();
            XNetworkInterfaceProvider::XclearInstance();
            XLogger::C_CurrentLogLevel = savedLevel;
            auto* s = XSystemSetting::XgetInstance();
            s->LANGUAGE = saved.language;
            s->OFFLINE_TORANCE = saved.offline;
            s->DSP_PERIODIC_READ = saved.dspRead;
            s->DSP_3RD_PARTY_PERIODIC_READ = saved.polling;
            s->FULL_PARAM_READ = saved.fullRead;
            s->LAST_USED_IP = saved.ip;
            s->LAST_USED_MAC = saved.mac;
            s->systemDataFolder = saved.folder;
            dataFolder.deleteRecursively();
        }

        // Puts a new dialog up, filled from the settings, as the root component does.
        void open()
        {
            // Dropping the old dialog first makes XgetInstance build a new one, so nothing chosen
            // but not stored carries over from the last showing.
            close();
            dialog = PalvetConfigDialog::XgetInstance();
            dialog->XsetDialogID (1);
            dialog->XaddDialogButtonListener (&results);
            window.addAndMakeVisible (dialog);
            dialog->setBounds (window.getLocalBounds());
            // The settings are read here, so a test that changes one must do so before it calls
            // open().
            dialog->XloadDialogData();
        }

        void close()
        {
            // The first open() gets here with no dialog yet. Later the window must give up its
            // child before XclearInstance deletes it, as the window does not own it.
            if (dialog != nullptr)
                window.removeChildComponent (dialog);
            PalvetConfigDialog::XclearInstance();
            // The singleton is gone, so the old pointer must not be used by the next close().
            dialog = nullptr;
        }

        // This and advanced() read the static pointers at each call, so after open() they give the
        // screens of the new dialog. A reference kept from before would not follow.
        PalvetConfigScreen& basic()             { return *PalvetConfigDialog::C_configScreen; }
        PalvetConfigAdvanceScreen& advanced()   { return *PalvetConfigDialog::C_configAdvanceScreen; }
        File settingsFile() const               { return dataFolder.getChildFile (XSystemSetting::C_settingsFileName); }

        // The attribute as the saved settings file holds it; "(missing)" without the attribute or the file.
        String savedAttribute (const String& name) const
        {
            String error;
            const auto root = XXMLReader::XparseFile (settingsFile(), error);
            // A file that is absent or can't be parsed gives a null root, which ends in the same
            // "(missing)" as an absent attribute. That text also tells an absent attribute from
            // one stored empty.
            auto* element = root != nullptr ? root->getChildByName (XSystemSetting::C_settingsElementName) : nullptr;
            return element != nullptr ? element->getStringAttribute (name, "(missing)") : String ("(missing)");
        }

        void press (Button& button)
        {
            // A button is showing only if it and all its parents are visible, so this also fails
            // for a button on a page that is not up. The failure ends press(), and the click is
            // not made.
            ASSERT_TRUE (button.isShowing()) << button.getButtonText();
            GuiTestSupport::click (button);
        }

        struct Saved
        {
            int language, offline, dspRead, polling;
            bool fullRead;
            String ip, mac, folder;
        } saved {};

        Component window;
        PalvetConfigDialog* dialog = nullptr;
        XResults results;
        File dataFolder;
        int savedLevel = 0;
    };
}

TEST_F (PalvetConfigDialogTest, AStoredOfflineIntervalSelectsTheFirstChoiceAtLeastAsLongAndOkStoresThatChoice)
{
    PALVET_REQUIRE_DISPLAY();
    struct Case { int stored; const char* shown; int afterOk; };
    // A stored 4 has no choice of its own, so the next longer one, 6, is shown and then stored by
    // OK. 0 lies below the shortest choice and becomes 3. 20 is longer than every choice: nothing
    // is selected, and OK leaves the 20 as it is.
    const Case cases[] = { { 4, "6 seconds", 6 }, { 3, "3 seconds", 3 }, { 7, "12 seconds", 12 },
                           { 0, "3 seconds", 3 }, { 20, "", 20 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        XSystemSetting::XgetInstance()->OFFLINE_TORANCE = c.stored;
        // Without this the attribute checked below could come from the save of the case before.
        // The calls are cleared for the same reason, so that exactly one report is expected in
        // each case.
        settingsFile().deleteFile();
        results.calls.clear();
        open();

        EXPECT_EQ (advanced().XgetOfflineCombo().getText(), c.shown);
        press (dialog->XgetOkButton());

        EXPECT_EQ (XSystemSetting::XgetInstance()->OFFLINE_TORANCE, c.afterOk);
        EXPECT_EQ (savedAttribute ("OFFLINE_TORANCE"), String (c.afterOk));
        // The pair is the dialog ID given in open() and the result, which is 1 for OK; Cancel
        // reports 0.
        EXPECT_EQ (results.calls, (std::vector<std::pair<int, int>> { { 1, 1 } }));
    }
}

TEST_F (PalvetConfigDialogTest, TheOtherAdvancedChoicesShowTheStoredValuesAndOkStoresTheUsersChoices)
{
    PALVET_REQUIRE_DISPLAY();
    // These are the values set in SetUp: 0 reads as "Disable", 5 as "5 Seconds" and true as "All
    // Parameters".
    EXPECT_EQ (advanced().XgetDSPSyncCombo().getText(), "Disable");
    EXPECT_EQ (advanced().XgetPollingCombo().getText(), "5 Seconds");
    EXPECT_EQ (advanced().XgetReadModeCombo().getText(), "All Parameters");

    press (dialog->XgetAdvancedButton());
    advanced().XgetDSPSyncCombo().setSelectedId (7);       // "5 Minutes"
    advanced().XgetPollingCombo().setSelectedId (5);       // "1 Minute"
    advanced().XgetReadModeCombo().setSelectedId (1);      // "Panel-Defined"
    press (dialog->XgetOkButton());

    const auto* s = XSystemSetting::XgetInstance();
    // The choices are stored in seconds: 5 minutes are 5 x 60 = 300 and 1 minute is 60.
    EXPECT_EQ (s->DSP_PERIODIC_READ, 300);
    EXPECT_EQ (s->DSP_3RD_PARTY_PERIODIC_READ, 60);
    EXPECT_FALSE (s->FULL_PARAM_READ);
    EXPECT_EQ (savedAttribute ("DSP_PERIODIC_READ"), "300");
    // A false value leaves no attribute in the file. "(missing)" would also come back without a
    // file, but the 300 read just before shows that the file was written.
    EXPECT_EQ (savedAttribute ("FULL_PARAM_READ"), "(missing)");
}

TEST_F (PalvetConfigDialogTest, TheBasicPageShowsTheLanguageNameAndAddressesAndOkStoresTheChosenOnes)
{
    PALVET_REQUIRE_DISPLAY();
    // The stored language counts from 0 and the combo's item IDs from 1, because a JUCE ComboBox
    // keeps ID 0 for no selection. A stored 3 is therefore item 4, and choosing item 6 below
    // stores 5.
    XSystemSetting::XgetInstance()->LANGUAGE = 3;
    open();

    EXPECT_EQ (basic().XgetLanguageCombo().getNumItems(), 7);
    EXPECT_EQ (basic().XgetLanguageCombo().getText(), "German");
    // The provider gives three addresses; the loopback is left out, so ID 1 below is 10.77.0.1.
    EXPECT_EQ (basic().XgetIpCombo().getNumItems(), 2);
    EXPECT_EQ (basic().XgetIpCombo().getText(), "10.77.0.2");
    EXPECT_EQ (basic().XgetMacLabel().getText(), "00-1C-2B-3A-49-58");

    basic().XgetLanguageCombo().setSelectedId (6);         // "French"
    basic().XgetIpCombo().setSelectedId (1);
    press (dialog->XgetOkButton());

    EXPECT_EQ (XSystemSetting::XgetInstance()->LANGUAGE, 5);
    EXPECT_EQ (XSystemSetting::XgetInstance()->LAST_USED_IP, "10.77.0.1");
    EXPECT_EQ (savedAttribute ("LAST_USED_IP"), "10.77.0.1");
}

TEST_F (PalvetConfigDialogTest, AStoredAddressTheHostLacksIsListedLastAndKeptAndAnEmptyOneAddsNothing)
{
    PALVET_REQUIRE_DISPLAY();
    struct Case { const char* stored; int items; const char* shown; };
    // The unknown address is added after the host's two, which makes three items with index 2
    // selected. The empty one adds no item and selects none, for which the combo gives index -1.
    // OK must keep the stored text in both cases.
    for (const Case& c : { Case { "10.77.0.9", 3, "10.77.0.9" }, Case { "", 2, "" } })
    {
        SCOPED_TRACE (c.stored);
        XSystemSetting::XgetInstance()->LAST_USED_IP = c.stored;
        open();

        EXPECT_EQ (basic().XgetIpCombo().getNumItems(), c.items);
        EXPECT_EQ (basic().XgetIpCombo().getText(), c.shown);
        EXPECT_EQ (basic().XgetIpCombo().getSelectedItemIndex(), c.items == 3 ? 2 : -1);
        press (dialog->XgetOkButton());
        EXPECT_EQ (XSystemSetting::XgetInstance()->LAST_USED_IP, c.stored);
    }
}

TEST_F (PalvetConfigDialogTest, CancelStoresAndSavesNothingOkSavesEvenWithoutAChange)
{
    PALVET_REQUIRE_DISPLAY();
    // A changed choice must be pending here, or the unchanged setting after Cancel would prove
    // nothing.
    advanced().XgetOfflineCombo().setSelectedId (3);
    press (dialog->XgetCancelButton());

    EXPECT_EQ (XSystemSetting::XgetInstance()->OFFLINE_TORANCE, 3);
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_EQ (results.calls, (std::vector<std::pair<int, int>> { { 1, 0 } }));

    // The new dialog is filled from the settings again, so OK saves the stored 3 and not the
    // choice that was cancelled.
    open();
    press (dialog->XgetOkButton());
    EXPECT_TRUE (settingsFile().existsAsFile());
    EXPECT_EQ (savedAttribute ("OFFLINE_TORANCE"), "3");
}

TEST_F (PalvetConfigDialogTest, AHelpPageReplacesTheButtonsAndItsOkBringsTheAdvancedPageBack)
{
    PALVET_REQUIRE_DISPLAY();
    press (dialog->XgetAdvancedButton());
    EXPECT_EQ (dialog->XgetDisplayState(), 1);
    EXPECT_TRUE (PalvetConfigDialog::C_configAdvanceScroll->isVisible());
    EXPECT_FALSE (PalvetConfigDialog::C_configScroll->isVisible());
    EXPECT_TRUE (dialog->XgetBasicButton().isVisible());

    press (advanced().XgetHelpButton (1));                  // DSP re-sync

    auto& help = *PalvetConfigDialog::C_helpScreen;
    EXPECT_EQ (dialog->XgetDisplayState(), 2);
    EXPECT_TRUE (help.isVisible());
    EXPECT_EQ (help.XgetTitleLabel().getText(), "DSP Re-sync Interval:");
    EXPECT_TRUE (help.XgetTextLabel().getText().startsWith ("Set interval to re-synchronize"));
    // The casts give the list one element type, which a braced list in a range-for needs; the
    // components are of different classes.
    for (Component* hidden : { (Component*) &dialog->XgetOkButton(), (Component*) &dialog->XgetCancelButton(),
                               (Component*) &dialog->XgetHeading(), (Component*) &dialog->XgetBasicButton(),
                               (Component*) PalvetConfigDialog::C_configAdvanceScroll })
        EXPECT_FALSE (hidden->isVisible());

    // The help text sits in a dark blue box outlined in lighter blue; the title in the caption colour.
    const auto shot = GuiTestSupport::snapshot (*dialog);
    // The box is relative to the help screen, while the picture is taken of the whole dialog, so
    // it is moved by the help screen's place in the dialog.
    const auto box = help.XgetTextBoxBounds().translated (help.getX(), help.getY());
    xsaveScreenshot (shot, "settings-help-page.png");
    // Three pixels in from the left edge is past the outline and still in the plain fill. The next
    // check uses getBottom() - 1, the last row inside the box, because getBottom() is one past it.
    EXPECT_EQ (GuiTestSupport::pixelAt (shot, box.getX() + 3, box.getCentreY()), PalvetConfigHelpScreen::C_boxFillColour);
    EXPECT_EQ (GuiTestSupport::pixelAt (shot, box.getCentreX(), box.getBottom() - 1), PalvetConfigHelpScreen::C_boxOutlineColour);

    press (help.XgetOkButton());
    // Back to 1 and not 0: help returns to the page it was opened from.
    EXPECT_EQ (dialog->XgetDisplayState(), 1);
    EXPECT_FALSE (help.isVisible());
    for (Component* shown : { (Component*) &dialog->XgetOkButton(), (Component*) &dialog->XgetCancelButton(),
                              (Component*) &dialog->XgetHeading(), (Component*) &dialog->XgetBasicButton(),
                              (Component*) PalvetConfigDialog::C_configAdvanceScroll })
        EXPECT_TRUE (shown->isVisible());
}

TEST_F (PalvetConfigDialogTest, TheDialogReopensOnTheBasicPageAfterOkOrCancel)
{
    PALVET_REQUIRE_DISPLAY();
    // Both passes use the same dialog with no open() between them, so the second can press the
    // advanced button only because OK brought the basic page back.
    for (bool ok : { true, false })
    {
        press (dialog->XgetAdvancedButton());
        press (ok ? dialog->XgetOkButton() : dialog->XgetCancelButton());
        EXPECT_EQ (dialog->XgetDisplayState(), 0);
        EXPECT_TRUE (PalvetConfigDialog::C_configScroll->isVisible());
        EXPECT_FALSE (PalvetConfigDialog::C_configAdvanceScroll->isVisible());
        EXPECT_TRUE (dialog->XgetAdvancedButton().isVisible());
        EXPECT_FALSE (dialog->XgetBasicButton().isVisible());
    }
}

TEST_F (PalvetConfigDialogTest, LandscapePutsThePagesLeftAndTheButtonsInTheRightColumnPortraitBelow)
{
    PALVET_REQUIRE_DISPLAY();
    // 800 × 480: pages in the left 520, buttons 252 wide at x 534 from y 112.
    EXPECT_EQ (PalvetConfigDialog::C_configScroll->getBounds(), Rectangle<int> (0, 0, 520, 480));
    // The right column starts at 520 and has margins of 14, so x is 534 and the width 280 - 28 =
    // 252. The buttons are 55 high with 15 between them: 112, 182 and 252. The heading follows 20
    // below the last one, at 252 + 55 + 20 = 327.
    EXPECT_EQ (dialog->XgetAdvancedButton().getBounds(), Rectangle<int> (534, 112, 252, 55));
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), Rectangle<int> (534, 182, 252, 55));
    EXPECT_EQ (dialog->XgetCancelButton().getBounds(), Rectangle<int> (534, 252, 252, 55));
    EXPECT_EQ (dialog->XgetHeading().getBounds(), Rectangle<int> (534, 327, 252, 60));

    // The captions and the heading are drawn in the caption colour.
    const auto shot = GuiTestSupport::snapshot (*dialog);
    xsaveScreenshot (shot, "settings-basic-page.png");
    auto captionColoured = [&shot] (Rectangle<int> area)    { return countPixels (shot, area, PalvetBaseScreen::C_captionColour); };
    EXPECT_GT (captionColoured (dialog->XgetHeading().getBounds()), 20);
    // Counts on a caption being the first child the basic page adds; a change in that order would
    // make this measure another component.
    const auto caption = basic().getChildComponent (0)->getBounds();
    EXPECT_GT (captionColoured (caption), 10);
    // The language combo has none of the caption colour, so the counts above come from the
    // captions and not from colour spread over the page.
    EXPECT_EQ (captionColoured (basic().XgetLanguageCombo().getBounds()), 0);

    // 480 × 800: the pages keep 170 free below (bottom = 170 + half · 1.2), the buttons stand there.
    dialog->setBounds (0, 0, 480, 800);
    // Taken from the page's height, so the button checks follow the layout: the first button
    // starts right where the page ends.
    const int bottom = 800 - PalvetConfigDialog::C_configScroll->getHeight();
    EXPECT_GE (bottom, 170);
    EXPECT_EQ (dialog->XgetAdvancedButton().getBounds(), Rectangle<int> (65, 800 - bottom, 350, 55));
    // The second row starts 65 below the first, a button of 55 and a gap of 10. OK and Cancel
    // share the width of the button above: 168 + 14 + 168 = 350, centred by x = (480 - 350) / 2 =
    // 65.
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), Rectangle<int> (65, 865 - bottom, 168, 55));
    EXPECT_EQ (dialog->XgetCancelButton().getBounds(), Rectangle<int> (65 + 168 + 14, 865 - bottom, 168, 55));
}
