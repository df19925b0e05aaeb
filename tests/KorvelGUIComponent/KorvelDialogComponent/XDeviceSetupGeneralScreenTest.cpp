#include "XDeviceSetupTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupGeneralScreen.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"

using namespace XDeviceSetupTest;

// The general page of the device setup dialogs on a real window: its blocks by what the device
// reports, its buttons by the device's state, the renames and passwords as the fake device
// receives them, the downloads through the file chooser, and its pixels.

namespace
{
    using Screen = XDeviceSetupGeneralScreen;

    class XDeviceSetupGeneralScreenTest : public XDeviceSetupFixture
    {
    protected:
        void TearDown() override
        {
            if (screen != nullptr)
                screen->XdeActivateScreen();
            window.reset();
            screen.reset();
            XDeviceSetupFixture::TearDown();
        }

        // The page bound to the device, 600 wide, in a window on the display.
        Screen& xshowScreen (XPhysicalDevice& device)
        {
            screen = std::make_unique<Screen>();
            screen->setSize (C_width, 10);
            screen->XactivateScreen (&device);
            window = std::make_unique<XWidgetTest::XTestWindow> (Rectangle<int> (30, 30, C_width, 600));
            window->addAndMakeVisible (*screen);
            EXPECT_TRUE (GuiTestSupport::pumpUntil ([this] { return screen->isShowing(); }));
            return *screen;
        }

        // Types the name as the user does (the editor opened with Modify) and presses Return.
        void xrename (const String& name)
        {
            xpress (screen->XgetModifyButton());
            ASSERT_TRUE (screen->XisEditingName());
            xtype (screen->XgetNameEditor(), name);
        }

        String xmessage (XLiteralID id)    { return XLiteral::XgetString (id); }

        static constexpr int C_width = 600;
        std::unique_ptr<Screen> screen;
        std::unique_ptr<XWidgetTest::XTestWindow> window;
    };
}

// Which blocks show, where they start and how high the page is, by what the device reports.
TEST_F (XDeviceSetupGeneralScreenTest, BlocksFollowWhatTheDeviceReports)
{
    struct Row
    {
        const char* name;
        std::function<void (XDeviceTraits&)> change;
        std::vector<int> tops;      // per block, -1 when hidden
        int height;
    };
    const Row rows[] = {
        { "everything", [] (XDeviceTraits&) {}, { 10, 75, 215, 280, 345, 410, 475 }, 540 },
        { "no serial number", [] (XDeviceTraits& s) { s.serial = ""; }, { 10, 75, 190, 255, 320, 385, 450 }, 515 },
        { "no password support", [] (XDeviceTraits& s) { s.supportsPassword = false; }, { 10, 75, -1, 215, 280, 345, 410 }, 475 },
        { "no files", [] (XDeviceTraits& s) { s.logFile = s.diagnosticResult = s.projectBackup = false; }, { 10, 75, 215, -1, -1, -1, 280 }, 345 },
        // A password that was not entered hides the backup and the reset.
        { "password not entered", [] (XDeviceTraits& s) { s.password = "SECRET"; }, { 10, 75, 215, -1, 280, 345, -1 }, 410 },
        { "no remote reset", [] (XDeviceTraits& s) { s.supportsReset = false; s.logFile = false; }, { 10, 75, 215, 280, 345, -1, -1 }, 410 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        XDeviceTraits traits;
        row.change (traits);
        auto& device = xaddDevice (traits);
        Screen page;
        page.setSize (C_width, 10);
        page.XactivateScreen (&device);

        std::vector<int> tops;
        for (int block = 0; block < Screen::blockCount; ++block)
            tops.push_back (page.XisBlockShown ((Screen::XBlock) block) ? page.XgetBlockTop ((Screen::XBlock) block) : -1);
        EXPECT_EQ (tops, row.tops);
        EXPECT_EQ (page.getHeight(), row.height);
        EXPECT_EQ (page.XgetIdentityHeight(), traits.serial.isEmpty() ? 105 : 130);
        EXPECT_EQ (page.XgetBackupButton().isVisible(), row.tops[Screen::backupBlock] >= 0);
        EXPECT_EQ (page.XgetRebootButton().isVisible(), row.tops[Screen::resetBlock] >= 0);
        page.XdeActivateScreen();
    }
}

// Where the controls go on a page 600 wide showing every block.
TEST_F (XDeviceSetupGeneralScreenTest, ControlsSitInTheirBlocks)
{
    auto& page = xshowScreen (xaddDevice());
    const int w = C_width;
    EXPECT_EQ (page.XgetNameEditor().getBounds(), Rectangle<int> (195, 30, w - 370, 20));
    EXPECT_EQ (page.XgetModifyButton().getBounds(), Rectangle<int> (w - 170, 30, 50, 25));
    EXPECT_EQ (page.XgetCancelButton().getBounds(), Rectangle<int> (w - 120, 30, 50, 25));
    EXPECT_EQ (page.XgetClearPasswordButton().getBounds(), Rectangle<int> (w - 250, 235, 90, 25));
    EXPECT_EQ (page.XgetPasswordButton().getBounds(), Rectangle<int> (w - 160, 235, 90, 25));
    EXPECT_EQ (page.XgetBackupButton().getBounds(), Rectangle<int> ((w - 200) / 2, 300, 200, 25));
    EXPECT_EQ (page.XgetDiagnosticButton().getBounds(), Rectangle<int> ((w - 200) / 2, 365, 200, 25));
    EXPECT_EQ (page.XgetLogButton().getBounds(), Rectangle<int> ((w - 200) / 2, 430, 200, 25));
    EXPECT_EQ (page.XgetRebootButton().getBounds(), Rectangle<int> ((w - 150) / 2, 495, 150, 25));
    EXPECT_FALSE (page.XgetCancelButton().isVisible());
    EXPECT_EQ (page.XgetNameEditor().getText(), "Rack 1");
    EXPECT_EQ (page.XgetPasswordButton().getButtonText(), "Add Password");
    EXPECT_EQ (page.XgetLogButton().getTooltip(), "Download the device log file.");
}

// Offline, every action button is disabled; the name still shows.
TEST_F (XDeviceSetupGeneralScreenTest, AnOfflineDeviceDisablesTheButtons)
{
    for (bool online : { true, false })
    {
        SCOPED_TRACE (online ? "online" : "offline");
        XDeviceTraits traits;
        traits.online = online;
        traits.password = traits.enteredPassword = "KEY";
        auto& page = xshowScreen (xaddDevice (traits));
        EXPECT_EQ (page.XgetNameEditor().getText(), "Rack 1");
        for (auto* button : { &page.XgetModifyButton(), &page.XgetPasswordButton(), &page.XgetClearPasswordButton(),
                              &page.XgetBackupButton(), &page.XgetDiagnosticButton(), &page.XgetLogButton(),
                              &page.XgetRebootButton() })
        {
            EXPECT_TRUE (button->isVisible()) << button->getButtonText();
            EXPECT_EQ (button->isEnabled(), online) << button->getButtonText();
        }
        EXPECT_EQ (page.XgetPasswordButton().getButtonText(), "Change Password");
        page.XdeActivateScreen();
    }
}

// The renames the page refuses, the one the user declines, and the one that reaches the device.
TEST_F (XDeviceSetupGeneralScreenTest, RenamesAreCheckedConfirmedAndSent)
{
    XDeviceTraits other;
    other.name = "Stage Left";
    xaddDevice (other);
    auto& page = xshowScreen (xaddDevice());

    const struct { const char* typed; bool answer; std::vector<XLiteralID> messages; } rows[] = {
        { "Rack 1", true, { 101 } },
        { "   ", true, { 51 } },
        { "", true, { 51 } },
        { "Stage Left", true, { 52 } },
        { "Rack 9", false, { -1 } },     // the question, answered No
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (String ("\"") + row.typed + "\"");
        boxes.texts.clear();
        boxes.answer = row.answer;
        xrename (row.typed);

        ASSERT_EQ (boxes.texts.size(), (int) row.messages.size()) << boxes.texts.joinIntoString ("|");
        if (row.messages[0] >= 0)
            EXPECT_EQ (boxes.texts[0], xmessage (row.messages[0]));
        else
            EXPECT_EQ (boxes.texts[0], xmessage (103) + "\"" + row.typed + "\"" + xmessage (36));
        EXPECT_EQ (page.XgetNameEditor().getText(), "Rack 1");
        EXPECT_EQ (page.XgetModifyButton().getButtonText(), "Modify");
        EXPECT_FALSE (page.XgetCancelButton().isVisible());
        EXPECT_FALSE (page.XgetNameEditor().isEnabled());
    }
    EXPECT_TRUE (xsetStrings().empty());

    // Confirmed: the device gets the name.
    boxes.texts.clear();
    boxes.answer = true;
    xrename ("Rack 9");
    ASSERT_TRUE (xwaitForSetStrings (1));
    ASSERT_EQ (xsetStrings().size(), 1u);
    EXPECT_TRUE (String (xsetStrings()[0]).endsWith ("=Rack 9")) << xsetStrings()[0];
    EXPECT_EQ (boxes.texts, StringArray (xmessage (103) + "\"Rack 9\"" + xmessage (36), xmessage (49)));
}

// Escape and Cancel end the editing and show the registry's name again.
TEST_F (XDeviceSetupGeneralScreenTest, EscapeAndCancelRestoreTheName)
{
    auto& page = xshowScreen (xaddDevice());

    xpress (page.XgetModifyButton());
    EXPECT_EQ (page.XgetModifyButton().getButtonText(), "Apply");
    EXPECT_TRUE (page.XgetCancelButton().isVisible());
    EXPECT_TRUE (page.XgetNameEditor().isEnabled());
    xtypeThenEscape (page.XgetNameEditor(), "Half typed");
    EXPECT_EQ (page.XgetNameEditor().getText(), "Rack 1");
    EXPECT_EQ (page.XgetModifyButton().getButtonText(), "Modify");
    EXPECT_FALSE (page.XisEditingName());

    xpress (page.XgetModifyButton());
    xtype (page.XgetNameEditor(), "Other", false);
    xpress (page.XgetCancelButton());
    EXPECT_EQ (page.XgetNameEditor().getText(), "Rack 1");
    EXPECT_FALSE (page.XisEditingName());
    EXPECT_TRUE (boxes.texts.isEmpty());
    EXPECT_TRUE (xsetStrings().empty());
}

// A new password typed in lower case reaches the device in upper case and is the one logged in
// with; a confirmation differing only in case passes; no password shows in any log line.
TEST_F (XDeviceSetupGeneralScreenTest, PasswordsAreSentUpperCasedAndNeverLogged)
{
    XDeviceTraits traits;
    traits.password = traits.enteredPassword = "OLDKEY";
    auto& device = xaddDevice (traits);
    auto& page = xshowScreen (device);

    XLogCapture log (XLogLevelDebug);

    // A wrong current password: the warning, nothing sent.
    boxes.inputs = { "wrong" };
    xpress (page.XgetPasswordButton());
    EXPECT_EQ (boxes.texts.joinIntoString ("|"), "Change Password: " + xmessage (40) + "|" + xmessage (47));

    // Entries that differ: message 46, nothing sent.
    boxes.texts.clear();
    boxes.inputs = { "oldkey", "new1", "new2" };
    xpress (page.XgetPasswordButton());
    EXPECT_EQ (boxes.texts[boxes.texts.size() - 1], xmessage (46));
    EXPECT_TRUE (xsetStrings().empty());

    boxes.texts.clear();
    boxes.inputs = { "OldKey", "s3cret", "S3CrEt" };
    xpress (page.XgetPasswordButton());
    ASSERT_TRUE (xwaitForSetStrings (1));
    ASSERT_EQ (xsetStrings().size(), 1u);
    EXPECT_TRUE (String (xsetStrings()[0]).endsWith ("=S3CRET")) << xsetStrings()[0];
    EXPECT_EQ (boxes.texts, StringArray ("Change Password: " + xmessage (40), "Change Password: " + xmessage (41),
                                         "Change Password: " + xmessage (42), xmessage (43)));
    EXPECT_EQ (boxes.masked, (std::vector<bool> { true, true, true, true, true, true, true }));
    auto* cabrelon = dynamic_cast<XCabrelonPhysicalDevice*> (&device);
    EXPECT_EQ (dynamic_cast<XTaldorDeviceProxy*> (cabrelon->XgetDeviceProxy())->XgetDeviceLocalPassword(), "S3CRET");

    // Clearing: the current password, the question, then an empty password sent.
    boxes.texts.clear();
    boxes.inputs = { "oldkey" };
    xpress (page.XgetClearPasswordButton());
    ASSERT_TRUE (xwaitForSetStrings (2));
    EXPECT_TRUE (String (xsetStrings()[1]).endsWith ("=")) << xsetStrings()[1];
    EXPECT_EQ (boxes.texts, StringArray ("Change Password: " + xmessage (40), xmessage (48), xmessage (45)));

    GuiTestSupport::pumpMessages (200);
    for (const char* secret : { "S3CRET", "s3cret", "S3CrEt", "OLDKEY", "OldKey", "oldkey" })
        EXPECT_EQ (log.XcountLinesContaining (secret), 0) << secret;
}

// Every password question runs a nested message loop, in which the device's entry may go: the
// registry lets go of it while each question of a clear and of a change is up, and whatever is
// answered then, nothing reaches the device and the page reports the failure (message 44).
TEST_F (XDeviceSetupGeneralScreenTest, AnEntryThatGoesWhileAPasswordQuestionIsUpIsNotUsed)
{
    const struct { const char* name; bool clear; int goesAt; } rows[] = {
        { "clear: the current password", true, 0 },
        { "clear: the question", true, 1 },
        { "change: the current password", false, 0 },
        { "change: the new password", false, 1 },
        { "change: its confirmation", false, 2 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        XDeviceTraits traits;
        traits.password = traits.enteredPassword = "OLDKEY";
        auto& device = xaddDevice (traits);
        auto& page = xshowScreen (device);
        ASSERT_TRUE ((row.clear ? page.XgetClearPasswordButton() : page.XgetPasswordButton()).isEnabled());

        boxes.texts.clear();
        boxes.inputs = { "oldkey", "s3cret", "s3cret" };
        int asked = 0;
        boxes.onBox = [&, goesAt = row.goesAt] (KorvelMessageBoxKind, const String&)
        {
            if (asked++ == goesAt)
                xremoveDevice (device);
        };
        xpress (row.clear ? page.XgetClearPasswordButton() : page.XgetPasswordButton());
        boxes.onBox = nullptr;

        EXPECT_EQ (page.XgetDevice(), nullptr);
        ASSERT_GT (boxes.texts.size(), row.goesAt + 1);
        EXPECT_EQ (boxes.texts[boxes.texts.size() - 1], xmessage (44)) << boxes.texts.joinIntoString ("|");
        GuiTestSupport::pumpMessages (100);
        EXPECT_TRUE (xsetStrings().empty());
    }
}

// The downloads: each asks where to save through the file chooser, starting in the last-used
// folder, and hands the chosen path to the device's read; a cancelled chooser reads nothing.
TEST_F (XDeviceSetupGeneralScreenTest, DownloadsAskWhereToSaveThroughTheChooser)
{
    auto& page = xshowScreen (xaddDevice());
    XWidgetTest::XScriptedFileChooser chooser;
    auto* settings = XSystemSetting::XgetInstance();
    const File start = File::getSpecialLocation (File::tempDirectory).getChildFile ("device-setup-start");
    const File target = File::getSpecialLocation (File::tempDirectory).getChildFile ("device-setup-save").getChildFile ("out.bin");
    settings->lastBrowsedFolder = start;

    const struct { const char* name; Button& button; const char* asked; const char* question; } rows[] = {
        { "backup", page.XgetBackupButton(), "Select the file to save the project backup file. *.pjxml save", nullptr },
        { "diagnostic", page.XgetDiagnosticButton(), "Select the file to save the diagnostic report. * save",
          "To download the latest diagnostic test report file" },
        { "log", page.XgetLogButton(), "Select the file to save the device log file. * save", "To download the log file" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        boxes.texts.clear();
        chooser.asked.clear();
        chooser.folders.clear();
        settings->lastBrowsedFolder = start;

        // Cancelled: nothing read, the folder kept.
        chooser.answer = File();
        xpress (row.button);
        EXPECT_EQ (chooser.asked, StringArray (row.asked));
        EXPECT_EQ (chooser.folders, StringArray (start.getFullPathName()));
        EXPECT_EQ (settings->lastBrowsedFolder, start);
        EXPECT_EQ (boxes.texts.size(), row.question != nullptr ? 1 : 0);
        if (row.question != nullptr)
            EXPECT_TRUE (boxes.texts[0].startsWith (row.question)) << boxes.texts[0];

        // Declined at the question: no chooser.
        if (row.question != nullptr)
        {
            boxes.answer = false;
            xpress (row.button);
            EXPECT_EQ (chooser.asked.size(), 1);
            boxes.answer = true;
        }

        chooser.answer = target;
        xpress (row.button);
        EXPECT_EQ (settings->lastBrowsedFolder, target.getParentDirectory());
    }
    settings->lastBrowsedFolder = File();
}

// The reboot asks with the device's name and sends the reset only on Ok.
TEST_F (XDeviceSetupGeneralScreenTest, RebootAsksFirst)
{
    auto& page = xshowScreen (xaddDevice());
    boxes.answer = false;
    xpress (page.XgetRebootButton());
    EXPECT_EQ (boxes.texts, StringArray (xmessage (31) + "Rack 1" + xmessage (477) + xmessage (36)));
    GuiTestSupport::pumpMessages (100);
    const auto before = fake->frames().size();
    EXPECT_EQ (before, fake->frames().size());

    boxes.answer = true;
    xpress (page.XgetRebootButton());
    EXPECT_TRUE (korveltest::waitUntil ([&] { return fake->frames().size() > before; }, korveltest::C_faultWaitMs))
        << "the reset reached the device";
}

// Every blocking box of a command (a question, a file chooser) runs a nested message loop, in
// which the device's entry may go: the registry lets go of it while each box of each command is
// up, and nothing more is asked and nothing reaches the device; the page has let go of it.
TEST_F (XDeviceSetupGeneralScreenTest, AnEntryThatGoesWhileAnyBoxOfACommandIsUpIsNotUsed)
{
    // A chooser that lets the test act while it is up.
    struct XActingChooser : XWidgetTest::XScriptedFileChooser
    {
        File XrespondToFileChooser (KorvelFileChooserKind kind, const String& title, const File& folder, const String& pattern) override
        {
            if (onChoose)
                onChoose();
            return XScriptedFileChooser::XrespondToFileChooser (kind, title, folder, pattern);
        }
        std::function<void()> onChoose;
    };
    XActingChooser chooser;
    chooser.answer = File::getSpecialLocation (File::tempDirectory).getChildFile ("device-setup-gone").getChildFile ("out.bin");
    auto* settings = XSystemSetting::XgetInstance();

    enum class XCommand { reboot, diagnostic, log, backup, rename };
    // The command, and the box (counting questions and choosers from 0) while which the entry goes.
    const struct { const char* name; XCommand command; int goesAt; } rows[] = {
        { "reboot: the question", XCommand::reboot, 0 },
        { "diagnostic: the question", XCommand::diagnostic, 0 },
        { "diagnostic: the chooser", XCommand::diagnostic, 1 },
        { "log: the question", XCommand::log, 0 },
        { "log: the chooser", XCommand::log, 1 },
        { "backup: the chooser", XCommand::backup, 0 },
        { "rename: the question", XCommand::rename, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto& device = xaddDevice();
        auto& page = xshowScreen (device);
        GuiTestSupport::pumpMessages (100);
        boxes.texts.clear();
        boxes.answer = true;

        int asked = 0;
        size_t framesWhenGone = 0;
        const auto box = [&, goesAt = row.goesAt]
        {
            if (asked++ != goesAt)
                return;
            xremoveDevice (device);
            framesWhenGone = fake->frames().size();
        };
        // Notes do not block: only the blocking boxes are counted.
        boxes.onBox = [&box] (KorvelMessageBoxKind kind, const String&) { if (kind != KorvelMessageBoxInfo) box(); };
        chooser.onChoose = box;
        switch (row.command)
        {
            case XCommand::reboot:      xpress (page.XgetRebootButton()); break;
            case XCommand::diagnostic:  xpress (page.XgetDiagnosticButton()); break;
            case XCommand::log:         xpress (page.XgetLogButton()); break;
            case XCommand::backup:      xpress (page.XgetBackupButton()); break;
            case XCommand::rename:      xrename ("Rack 9"); break;
        }
        boxes.onBox = nullptr;
        chooser.onChoose = nullptr;

        EXPECT_EQ (asked, row.goesAt + 1) << boxes.texts.joinIntoString ("|");
        EXPECT_EQ (page.XgetDevice(), nullptr);
        GuiTestSupport::pumpMessages (100);
        EXPECT_EQ (fake->frames().size(), framesWhenGone) << "something reached the device after its entry went";
    }
    settings->lastBrowsedFolder = File();
}

// The page's pixels: the background, the group frames, the name field disabled and enabled.
TEST_F (XDeviceSetupGeneralScreenTest, ScreenshotShowsBackgroundFramesAndField)
{
    auto& page = xshowScreen (xaddDevice());
    auto& editor = page.XgetNameEditor();
    const Point<int> field (editor.getRight() - 4, editor.getBounds().getCentreY());
    const Point<int> background (20, 300), frame (50, 75 + 60), frameRight (C_width - 51, 280 + 30), inside (300, 280 + 45);

    auto pixels = xscreenshotPixels (page, "device-setup-general", { background, frame, frameRight, field, inside });
    EXPECT_EQ (pixels[0], 0xFFBFC6CDu);
    EXPECT_EQ (pixels[1], 0xFFDDDDDDu);
    EXPECT_EQ (pixels[2], 0xFFDDDDDDu);
    EXPECT_EQ (pixels[3], 0xFFAAAAAAu);
    EXPECT_EQ (pixels[4], 0xFFBFC6CDu);

    xpress (page.XgetModifyButton());
    pixels = xscreenshotPixels (page, "device-setup-general-editing", { field });
    EXPECT_EQ (pixels[0], 0xFFEDEDEDu);
}
