/*
 * Drives the network configuration dialog through its list, password and confirm screens, with
 * fake processors standing in for the devices. Opening the dialog makes each fake record a fetch
 * request; the test then writes the answer with deliver() and calls the list screen's
 * timerCallback() by hand, so no search depends on real time. Outcomes are read from the recorded
 * listener calls, the reload flag and the panel file in a temporary data folder. The dialog
 * instance, the processor source, the data folder setting and the log level are shared by the
 * whole process, so SetUp() and TearDown() have to mirror each other.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigConfirmScreen.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "support/GuiTestSupport.h"
#include "PalvetDialogTestSupport.h"
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace
{
    using PalvetDialogTest::XResults;
    using PalvetDialogTest::xsaveScreenshot;
    using PalvetDialogTest::countPixels;

    // One controller design as a processor's controller configuration holds it; the password
    // attribute is left out when `password` is null.
    String xdesign (const String& name, const char* password, int pages = 1)
    {
        String text = "<TALDOR_CONTROL_DEVICE DEF_ID=\"701003\" COMP_ID=\"1\" NAME=\"" + name + "\"";
        // Null and "" are different inputs: null writes no attribute, while "" writes
        // LOAD_PASSWORD="", a design that has the attribute but demands nothing. Name and password
        // go into the XML unescaped, so they must hold no quotes, ampersands or angle brackets.
        if (password != nullptr)
            text << " LOAD_PASSWORD=\"" << password << "\"";
        text << ">";
        // COMP_ID counts from 1. One panel takes more than 100 characters, so the 400 pages of the
        // failed-write test give a text of over 40,000.
        for (int page = 1; page <= pages; ++page)
            text << "<TALDOR_PANEL DEF_ID=\"130020\" COMP_ID=\"" << page << "\" NAME=\"" << name << " page " << page
                 << "\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\" BG_COLOR=\"steelblue\"></TALDOR_PANEL>";
        return text + "</TALDOR_CONTROL_DEVICE>";
    }

    String xconfiguration (const String& designs)
    {
        // The inner text is not checked, so a test can pass "" for a well-formed file without
        // designs, or a tag that is cut off for a broken one.
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"3\"/>" + designs + "</KORVEL>";
    }

    /*  A Taldor DSP processor proxy that holds a controller configuration and answers the fetch
        (command 38) as the real one does, by writing the file through a temporary name, but
        only when the test delivers it. */
    class XFakeConfigProcessor : public XTaldorDSPDeviceProxy
    {
    public:
        XFakeConfigProcessor (const XTaldorDeviceID& record, bool holdsConfiguration) : XTaldorDSPDeviceProxy (&record)
        {
            // The search asks only processors with this flag set; with false, the refresh test
            // expects no request at all.
            hasPalvetConfigFile = holdsConfiguration;
        }

        // Only records the call and reports success, leaving the disk alone, so the fetch stays
        // pending until the test calls deliver(). Argument 0 is the path the file is wanted at.
        bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, const XProxyCommandArguments& arguments) override
        {
            requests.push_back ({ (int) mode, (int) command, arguments[0].toString() });
            return true;
        }

        // Writes the configuration where the last fetch asked for it.
        void deliver (const String& content)
        {
            // back() on an empty vector is undefined, so a fetch must have been asked for first. A
            // failed ASSERT leaves only this function; the calling test goes on.
            ASSERT_FALSE (requests.empty());
            ASSERT_TRUE (XUtility::XwriteFileThroughTemp (File (requests.back().path), [&content] (FileOutputStream& stream)
            {
                // Written as UTF-8 without a byte order mark, and the null line ending keeps the
                // line breaks as they are in the text.
                return stream.writeText (content, false, false, nullptr);
            }));
        }

        struct Request { int mode, command; String path; };
        std::vector<Request> requests;
    };

    /*  The network configuration dialog as the root component shows it (an 800 × 480 window,
        dialog ID 2), with the processors given by the test, the definitions loaded so that a
        design can be read into a controller device, and the data folder of the test's own. */
    class PalvetNetworkConfigDialogTest : public testing::Test
    {
    protected:
        // Loaded once for the suite rather than per test; SetUp() stops a test whose definitions
        // did not load.
        static void SetUpTestSuite()       { definitions = std::make_unique<XCardTest::XEmbeddedDefinitions>(); }
        static void TearDownTestSuite()    { definitions.reset(); }

        void SetUp() override
        {
            ASSERT_TRUE (definitions->loaded);
            auto* s = XSystemSetting::XgetInstance();
            // The old folder and log level are read before they are overwritten, because
            // TearDown() puts these values back.
            savedFolder = s->systemDataFolder.XgetCopy();
            // An unused name gives each test its own empty folder, so a panel file or fetched copy
            // from an earlier run cannot be mistaken for a result.
            dataFolder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("network-config", "");
            ASSERT_TRUE (dataFolder.createDirectory());
            s->systemDataFolder = dataFolder.getFullPathName();
            savedLevel = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = (int) XLogLevelNone;

            // The order matters: index 0 is "Hall DSP" and index 1 is "Stage DSP", and the index
            // decides the item IDs in the design list. The device IDs must differ too, since they
            // name the fetched files.
            addProcessor (0x001C2B3A4958ll, "Hall DSP");
            addProcessor (0x001C2B3A4959ll, "Stage DSP");
            // The vector is read at each call, not copied here, so a test may replace the
            // processors and press Refresh. The lambda holds this fixture, which is why TearDown()
            // has to reset the source.
            PalvetNetworkConfigScreen::C_processorSource = [this] (std::vector<XDeviceProxyPin>& list)
            {
                for (auto& processor : processors)
                    list.emplace_back (processor.get());
            };

            window.setBounds (0, 0, 800, 480);
            // Without a display the window never reaches the desktop and isShowing() stays false.
            // Tests that use press() therefore begin by requiring a display, while the others call
            // buttonClicked() or timerCallback() directly.
            if (GuiTestSupport::hasDisplay())
            {
                window.addToDesktop (ComponentPeer::windowIsTemporary);
                window.setVisible (true);
            }
            dialog = PalvetNetworkConfigDialog::XgetInstance();
            // This ID comes back as the first number of each recorded call: { 2, 1 } is dialog 2
            // ending with result 1.
            dialog->XsetDialogID (2);
            dialog->XaddDialogButtonListener (&results);
            window.addAndMakeVisible (dialog);
            dialog->setBounds (window.getLocalBounds());
        }

        void TearDown() override
        {
            // The dialog is taken out of the window while the pointer is still good, then its
            // instance is cleared. The source is reset before the processors it reads are
            // destroyed, and the folder is deleted only after the setting points elsewhere again.
            window.removeChildComponent (dialog);
            PalvetNetworkConfigDialog::XclearInstance();
            window.removeFromDesktop();
            PalvetNetworkConfigScreen::C_processorSource = nullptr;
            processors.clear();
            XLogger::C_CurrentLogLevel = savedLevel;
            XSystemSetting::XgetInstance()->systemDataFolder = savedFolder;
            dataFolder.deleteRecursively();
        }

        // The reference stays valid when more processors are added, because the vector holds
        // pointers and the objects do not move. It ends with processors.clear().
        XFakeConfigProcessor& addProcessor (int64 id, const String& name, bool holds = true)
        {
            XTaldorDeviceID record;
            record.XsetDeviceID ((unsigned long long) id);
            record.XsetDeviceName (name);
            record.XsetDeviceModelName ("Taldor-X8");
            processors.push_back (std::make_unique<XFakeConfigProcessor> (record, holds));
            return *processors.back();
        }

        // Opens the dialog (a new search), delivers the files and lets one tick find them.
        void openWith (const String& hall, const String& stage)
        {
            // Opening comes first because deliver() answers the last recorded request. With both
            // files in place a single tick ends the search. The files go to processors 0 and 1, so
            // both must exist and hold a configuration.
            dialog->XloadDialogData();
            processors[0]->deliver (hall);
            processors[1]->deliver (stage);
            list().timerCallback();
            ASSERT_FALSE (list().XisSearching());
        }

        PalvetNetworkConfigScreen& list()           { return *PalvetNetworkConfigDialog::C_networkConfigScreen; }
        PalvetConfigConfirmScreen& password()       { return *PalvetNetworkConfigDialog::C_passwordScreen; }
        PalvetNetworkConfigConfirmScreen& confirm() { return *PalvetNetworkConfigDialog::C_confirmScreen; }
        File panelFile() const                      { return dataFolder.getChildFile ("ControlPanelConfig.xml"); }

        void press (Button& button)
        {
            // A button that is hidden or off the desktop fails here under its own text instead of
            // being clicked where no user could reach it.
            ASSERT_TRUE (button.isShowing()) << button.getButtonText();
            GuiTestSupport::click (button);
        }

        void typePassword (const String& text)
        {
            // The false suppresses the field's change notice, so pressing OK is what triggers the
            // check.
            password().XgetPasswordField().setText (text, false);
            press (password().XgetOkButton());
        }

        // Which of the three screens shows: "list", "password", "confirm" or "none".
        String showing()
        {
            // The list is judged by the scroll window around it, the other two by the screens
            // themselves. isVisible() reads a component's own flag, so this works without a
            // display. The first match wins, and "none" means all three are hidden.
            if (PalvetNetworkConfigDialog::C_networkConfigScroll->isVisible())
                return "list";
            if (password().isVisible())
                return "password";
            return confirm().isVisible() ? "confirm" : "none";
        }

        // The design names of the installed panel file, with its header's file type.
        StringArray installedDesigns (String& type)
        {
            String error;
            const auto root = XXMLReader::XparseFile (panelFile(), error);
            StringArray names;
            // A missing or unreadable panel file gives an empty list and leaves `type` untouched,
            // so a comparison with the expected names fails rather than crashes.
            if (root == nullptr)
                return names;
            if (auto* header = root->getChildByName ("KORVEL_HEADER"))
                type = header->getStringAttribute ("XML_TYPE");
            for (auto* device : root->getChildWithTagNameIterator ("TALDOR_CONTROL_DEVICE"))
                names.add (device->getStringAttribute ("NAME"));
            return names;
        }

        static inline std::unique_ptr<XCardTest::XEmbeddedDefinitions> definitions;
        std::vector<std::unique_ptr<XFakeConfigProcessor>> processors;
        Component window;
        // Not owned here: the instance belongs to the dialog class and is ended by
        // XclearInstance().
        PalvetNetworkConfigDialog* dialog = nullptr;
        XResults results;
        File dataFolder;
        String savedFolder;
        int savedLevel = 0;
    };
}

TEST_F (PalvetNetworkConfigDialogTest, EveryDesignIsListedUnderItsProcessorWithItemIDsOneTwoAndOneThousandOne)
{
    PALVET_REQUIRE_DISPLAY();
    openWith (xconfiguration (xdesign ("Lobby", nullptr) + xdesign ("Stage Left", "7")), xconfiguration (xdesign ("Bar", nullptr)));

    auto& designs = list().XgetDesignList();
    ASSERT_EQ (designs.getNumItems(), 3);
    // The item ID is processor index × 1000 + design index + 1: "Stage Left" is 0 × 1000 + 1 + 1 =
    // 2, and "Bar" is 1 × 1000 + 0 + 1 = 1001.
    const std::pair<int, const char*> expected[] = { { 1, "Hall DSP - Lobby" }, { 2, "Hall DSP - Stage Left" }, { 1001, "Stage DSP - Bar" } };
    for (int index = 0; index < 3; ++index)
    {
        EXPECT_EQ (designs.getItemId (index), expected[index].first);
        EXPECT_EQ (designs.getItemText (index), expected[index].second);
    }
    // The first design of the first processor is preselected, so OK works without a choice.
    EXPECT_EQ (designs.getSelectedId(), 1);
    for (Component* shown : { (Component*) &list().XgetRefreshButton(), (Component*) &list().XgetListCaption(), (Component*) &designs })
        EXPECT_TRUE (shown->isShowing());

    // Each processor was asked once, on a worker, for its file in the data folder.
    for (size_t index = 0; index < 2; ++index)
    {
        ASSERT_EQ (processors[index]->requests.size(), 1u);
        const auto& request = processors[index]->requests[0];
        EXPECT_EQ (request.mode, (int) XProxyProcessingModeAsynchronous);
        EXPECT_EQ (request.command, 38);
        // The device ID in the name keeps the copies of two processors apart in the one folder.
        EXPECT_EQ (File (request.path), dataFolder.getChildFile (String (processors[index]->XgetDeviceID()) + "PalvetConfig.xml"));
    }
}

TEST_F (PalvetNetworkConfigDialogTest, APasswordDesignAsksForItsLoadPasswordAWrongOneEmptiesTheFieldTheRightOneInstalls)
{
    PALVET_REQUIRE_DISPLAY();
    openWith (xconfiguration (xdesign ("Lobby", nullptr) + xdesign ("Stage Left", "7")), xconfiguration (xdesign ("Bar", nullptr)));
    list().XgetDesignList().setSelectedId (2);
    press (list().XgetOkButton());

    // Item ID 2 is split back into zero-based indexes: processor 0 and design 1.
    EXPECT_EQ (list().XgetChosenProcessor(), 0);
    EXPECT_EQ (list().XgetChosenDesign(), 1);
    EXPECT_EQ (showing(), "password");
    EXPECT_EQ (password().XgetMessageLabel().getText(), "Password required to apply panel design.");
    EXPECT_TRUE (password().XgetPasswordField().isVisible());

    typePassword ("8");
    EXPECT_EQ (showing(), "password");
    EXPECT_EQ (password().XgetMessageLabel().getText(), "Incorrect password");
    // The emptied field makes the next attempt start afresh instead of adding to the wrong text.
    EXPECT_TRUE (password().XgetPassword().isEmpty());

    typePassword ("7");
    EXPECT_EQ (showing(), "confirm");
    // The right password only leads on to the question; nothing is written until YES is pressed.
    EXPECT_FALSE (panelFile().exists());

    press (confirm().XgetYesButton());
    String type;
    EXPECT_EQ (installedDesigns (type), StringArray ("Stage Left"));
    EXPECT_EQ (type, "3");
    EXPECT_TRUE (dialog->XneedReloadConfig());
    // One call for the whole run: passing from screen to screen reports nothing to the listener,
    // only the end does.
    EXPECT_EQ (results.calls, (std::vector<std::pair<int, int>> { { 2, 1 } }));
    EXPECT_EQ (showing(), "list");
}

TEST_F (PalvetNetworkConfigDialogTest, TheSecondProcessorsDesignWithoutPasswordGoesStraightToTheQuestionAndInstallsWhateverTheFieldHolds)
{
    PALVET_REQUIRE_DISPLAY();
    openWith (xconfiguration (xdesign ("Lobby", "1")), xconfiguration (xdesign ("Bar", nullptr)));
    // "Bar" has no password, so this text must neither bring up the password screen nor block the
    // installation.
    password().XgetPasswordField().setText ("left over", false);
    list().XgetDesignList().setSelectedId (1001);
    press (list().XgetOkButton());

    EXPECT_EQ (list().XgetChosenProcessor(), 1);
    EXPECT_EQ (list().XgetChosenDesign(), 0);
    EXPECT_EQ (showing(), "confirm");
    EXPECT_TRUE (list().XgetApplyMessage().contains ("\"Bar\" from DSP device \"Stage DSP\""));

    press (confirm().XgetYesButton());
    String type;
    EXPECT_EQ (installedDesigns (type), StringArray ("Bar"));
    EXPECT_TRUE (dialog->XneedReloadConfig());
}

TEST_F (PalvetNetworkConfigDialogTest, CancelOnEachScreenEndsWithZeroBackOnTheListAndInstallsNothing)
{
    PALVET_REQUIRE_DISPLAY();
    openWith (xconfiguration (xdesign ("Lobby", "1")), xconfiguration (xdesign ("Bar", nullptr)));

    for (int screen = 0; screen < 3; ++screen)
    {
        SCOPED_TRACE (screen);
        results.calls.clear();
        // Design 1 has a password, so OK leads to the password screen in round 1. Design 1001 has
        // none, so round 2 reaches the confirm screen. Round 0 cancels on the list without
        // pressing OK.
        list().XgetDesignList().setSelectedId (screen == 2 ? 1001 : 1);
        if (screen > 0)
            press (list().XgetOkButton());
        EXPECT_EQ (showing(), screen == 0 ? "list" : screen == 1 ? "password" : "confirm");

        press (screen == 0 ? list().XgetCancelButton() : screen == 1 ? password().XgetCancelButton() : confirm().XgetCancelButton());
        EXPECT_EQ (results.calls, (std::vector<std::pair<int, int>> { { 2, 0 } }));
        // Being back on the list is also what lets the next round start without reopening the
        // dialog.
        EXPECT_EQ (showing(), "list");
    }
    EXPECT_FALSE (panelFile().exists());
    EXPECT_FALSE (dialog->XneedReloadConfig());
}

TEST_F (PalvetNetworkConfigDialogTest, AFailedWriteLeavesThePanelFileAndTheReloadFlagAsTheyWereAndStillEndsWithOne)
{
    PALVET_REQUIRE_DISPLAY();
    // A design far larger than the write buffer, so the write fails inside the device's own part.
    openWith (xconfiguration (xdesign ("Lobby", nullptr, 400)), xconfiguration (xdesign ("Bar", nullptr)));
    const String running = "<?xml version=\"1.0\"?><KORVEL><TALDOR_CONTROL_DEVICE NAME=\"Running\"/></KORVEL>";
    // A recognisable old file: if the failed write touched it, the comparison below would show it.
    ASSERT_TRUE (panelFile().replaceWithText (running));

    list().XgetDesignList().setSelectedId (1);
    press (list().XgetOkButton());
    ASSERT_EQ (showing(), "confirm");

    // Files of this process may grow no larger than 4 KiB while YES is pressed: the disk is full.
    rlimit savedLimit {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &savedLimit), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write call fails with an error instead, and the dialog has to handle that.
    const auto savedHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = savedLimit;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);
    press (confirm().XgetYesButton());
    // The limit goes back before the signal handler; in the other order an oversized write in
    // between could end the process. Both are restored before the checks, which may write output
    // themselves.
    setrlimit (RLIMIT_FSIZE, &savedLimit);
    std::signal (SIGXFSZ, savedHandler);

    EXPECT_EQ (panelFile().loadFileAsString(), running);
    EXPECT_FALSE (dialog->XneedReloadConfig());
    // Result 1 tells that the question was answered with YES, not that the file was written. Only
    // the reload flag tells the two apart.
    EXPECT_EQ (results.calls, (std::vector<std::pair<int, int>> { { 2, 1 } }));
    EXPECT_EQ (showing(), "list");

    // The same design installs once the disk has room again.
    list().XgetDesignList().setSelectedId (1);
    press (list().XgetOkButton());
    press (confirm().XgetYesButton());
    String type;
    EXPECT_EQ (installedDesigns (type), StringArray ("Lobby"));
    EXPECT_TRUE (dialog->XneedReloadConfig());
}

TEST_F (PalvetNetworkConfigDialogTest, ADesignWhoseNameChangedOnDiskFailsThePasswordCheckAndTheInstall)
{
    openWith (xconfiguration (xdesign ("Lobby", "1") + xdesign ("Stage Left", "")), xconfiguration (""));
    list().XgetDesignList().setSelectedId (2);
    // Called directly instead of through press(), so this test needs no display.
    list().buttonClicked (&list().XgetOkButton());
    // The chosen design has an empty LOAD_PASSWORD, and then any text passes.
    EXPECT_TRUE (list().XcheckPassword ("anything"));

    // Replaces the local copy at the same path. The design at index 1 still has an empty password
    // but another name, so a refusal below can only come from the file being read again and the
    // name compared.
    processors[0]->deliver (xconfiguration (xdesign ("Lobby", "1") + xdesign ("Renamed", "")));
    EXPECT_FALSE (list().XcheckPassword (""));
    EXPECT_FALSE (list().XapplyPalvetConfig (""));
    EXPECT_FALSE (panelFile().exists());
    EXPECT_FALSE (list().XneedReloadConfig());
}

TEST_F (PalvetNetworkConfigDialogTest, WithTheFirstProcessorListingNothingNoDesignIsSelectedAndOkWaitsForAChoice)
{
    PALVET_REQUIRE_DISPLAY();
    struct Case { const char* name; String hall; };
    // A well-formed file without designs, one cut off inside a tag, and one of zero length. Each
    // still ends the search in openWith(): the file being there counts, not what it holds.
    for (const Case& c : { Case { "no designs", xconfiguration ("<OTHER NAME=\"x\"/>") }, Case { "malformed", "<KORVEL><TALDOR_CONTROL_DEVICE NAME=\"A\"" },
                           Case { "empty", "" } })
    {
        SCOPED_TRACE (c.name);
        results.calls.clear();
        openWith (c.hall, xconfiguration (xdesign ("Bar", nullptr)));

        ASSERT_EQ (list().XgetDesignList().getNumItems(), 1);
        // The ID follows the processor, not the position in the list: the only entry is still
        // 1001. ID 1 does not exist here, so the preselection finds nothing and the selected ID is
        // 0.
        EXPECT_EQ (list().XgetDesignList().getItemId (0), 1001);
        EXPECT_EQ (list().XgetDesignList().getSelectedId(), 0);

        press (list().XgetOkButton());
        EXPECT_EQ (showing(), "list");
        // -1 means no choice was made; 0 would be the first processor.
        EXPECT_EQ (list().XgetChosenProcessor(), -1);
        EXPECT_TRUE (results.calls.empty());
    }
}

TEST_F (PalvetNetworkConfigDialogTest, WithoutAProcessorOfferingAConfigurationNoSearchStartsAndTheEmptyListShowsAtOnce)
{
    PALVET_REQUIRE_DISPLAY();
    openWith (xconfiguration (xdesign ("Lobby", nullptr)), xconfiguration (xdesign ("Bar", nullptr)));
    // Starting from two entries makes the later count of 0 proof that Refresh cleared the list.
    ASSERT_EQ (list().XgetDesignList().getNumItems(), 2);

    // The source lambda sees the changed vector at the next search, which then finds just one
    // processor, and that one has no configuration.
    processors.clear();
    addProcessor (0x001C2B3A4960ll, "Quiet DSP", false);
    press (list().XgetRefreshButton());

    EXPECT_FALSE (list().XisSearching());
    EXPECT_EQ (list().XgetDesignList().getNumItems(), 0);
    EXPECT_TRUE (processors[0]->requests.empty());
    for (Component* shown : { (Component*) &list().XgetRefreshButton(), (Component*) &list().XgetListCaption(),
                              (Component*) &list().XgetDesignList() })
        EXPECT_TRUE (shown->isShowing());
    press (list().XgetOkButton());
    EXPECT_TRUE (results.calls.empty());
}

TEST_F (PalvetNetworkConfigDialogTest, TheSearchWaitsForEveryFileUpTo120TicksAndNeverTakesAFileStillBeingWritten)
{
    dialog->XloadDialogData();
    EXPECT_TRUE (list().XisSearching());
    // During a search the button is taken out of its parent, not merely hidden.
    EXPECT_EQ (list().XgetRefreshButton().getParentComponent(), nullptr);
    processors[0]->deliver (xconfiguration (xdesign ("Lobby", nullptr)));
    // The second fetch has begun writing, under its temporary name.
    const File partial = File (processors[1]->requests.back().path).getSiblingFile ("temp_" + File (processors[1]->requests.back().path).getFileName());
    // The text breaks off inside a tag and lies beside the final path under the "temp_" name. If
    // the search took it for the finished file, it would end too early.
    ASSERT_TRUE (partial.replaceWithText (xconfiguration ("<TALDOR_CONTROL_DEVICE NAME=\"Ba")));

    // These C_maxTicks calls leave the search running and the next one ends it: the limit has to
    // be passed, not just reached.
    for (int tick = 0; tick < PalvetNetworkConfigScreen::C_maxTicks; ++tick)
        list().timerCallback();
    EXPECT_TRUE (list().XisSearching());
    EXPECT_TRUE (list().isTimerRunning());

    list().timerCallback();
    EXPECT_FALSE (list().XisSearching());
    EXPECT_FALSE (list().isTimerRunning());
    // On giving up, the files that did arrive are listed, and the missing one is left out without
    // holding up the rest.
    ASSERT_EQ (list().XgetDesignList().getNumItems(), 1);
    EXPECT_EQ (list().XgetDesignList().getItemText (0), "Hall DSP - Lobby");
}

TEST_F (PalvetNetworkConfigDialogTest, RefreshDeletesTheLocalCopiesAndFetchesEveryFileAgain)
{
    openWith (xconfiguration (xdesign ("Lobby", nullptr)), xconfiguration (xdesign ("Bar", nullptr)));
    const File hall (processors[0]->requests.back().path);
    ASSERT_TRUE (hall.existsAsFile());

    list().buttonClicked (&list().XgetRefreshButton());
    // The old copy has to go before the new fetch is answered; otherwise the next tick would find
    // it and end the search with stale designs.
    EXPECT_FALSE (hall.exists());
    EXPECT_TRUE (list().XisSearching());
    // One request from opening the dialog and one from Refresh.
    EXPECT_EQ (processors[0]->requests.size(), 2u);
    EXPECT_EQ (processors[1]->requests.size(), 2u);
    // The old list is out of sight until the new one is built.
    EXPECT_EQ (list().XgetDesignList().getParentComponent(), nullptr);
}

TEST_F (PalvetNetworkConfigDialogTest, WhileSearchingTheScreenShowsTheRefreshPictureAndLookingForTaldorInTheCaptionColour)
{
    PALVET_REQUIRE_DISPLAY();
    // 800 × 480 is landscape: the left 520 pixels hold the text, 60 high from y 0.4·480 + 7 + 110.
    const Rectangle<int> textBox (0, (int) (0.4 * 480 + 7) + 110, 520, 60);
    // The picture is centred in the left 520 pixels: x is (520 - 80) / 2 = 220, and y is 192 + 7 =
    // 199. The text box starts 110 lower, at 309, and ends at 369.
    const Rectangle<int> pictureBox ((520 - 80) / 2, (int) (0.4 * 480 + 7), 80, 80);

    dialog->XloadDialogData();
    const auto searching = GuiTestSupport::snapshot (*dialog);
    xsaveScreenshot (searching, "network-config-searching.png");
    EXPECT_GT (countPixels (searching, textBox, PalvetBaseScreen::C_captionColour), 20);
    // The box has 80 × 80 = 6400 pixels; more than 50 of them must count as something other than
    // 0, so that something was drawn there.
    EXPECT_GT (pictureBox.getWidth() * pictureBox.getHeight() - countPixels (searching, pictureBox, 0), 50);

    processors[0]->deliver (xconfiguration (xdesign ("Lobby", nullptr)));
    processors[1]->deliver (xconfiguration (xdesign ("Bar", nullptr)));
    list().timerCallback();
    const auto listed = GuiTestSupport::snapshot (*dialog);
    xsaveScreenshot (listed, "network-config-listed.png");

    // Below the design list, where the lower half of the text stood, nothing is left of it.
    const auto belowList = textBox.withTop (list().XgetDesignList().getBottom() + 1);
    // If the list reached the bottom of the text box, the area would be empty and the count of 0
    // below would prove nothing.
    ASSERT_FALSE (belowList.isEmpty());
    EXPECT_EQ (countPixels (listed, belowList, PalvetBaseScreen::C_captionColour), 0);
}
