#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPasswordDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPasswordScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FakeProjectContainer.h"
#include "XConsoleSettingsTestSupport.h"
#include <deque>
#include <optional>

namespace XConsoleProjectPasswordDialogTest
{
    using namespace XConsoleSettingsTest;

    // Answers the masked entries from a script (an empty optional is Cancel) and the other boxes
    // with `answer`, keeping one line per box asked.
    class XPasswordResponder : public XWidgetTest::XScriptedResponder
    {
    public:
        bool XrespondToStringInput (const String& title, const String& message, String& value, bool password) override
        {
            asked.add ("entry " + title + ": " + message + (password ? " (masked)" : "") + (value.isEmpty() ? "" : " [prefilled]"));
            if (entries.empty())
                return false;
            const auto next = entries.front();
            entries.pop_front();
            if (! next.has_value())
                return false;
            value = *next;
            return true;
        }

        bool XrespondToMessageBox (KorvelMessageBoxKind kind, const String& text) override
        {
            if (kind != KorvelMessageBoxStringInput)
                asked.add (String (kind == KorvelMessageBoxWarning ? "warning " : kind == KorvelMessageBoxInfo ? "info " : "question ") + text);
            return XScriptedResponder::XrespondToMessageBox (kind, text);
        }

        std::deque<std::optional<String>> entries;
        StringArray asked;
    };

    class XPasswordTest : public XConsoleSettingsFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleSettingsFixture::SetUp();
            if (IsSkipped())
                return;
            XMessageBox::XsetResponder (&passwords);
        }

        void TearDown() override
        {
            if (auto* dialog = XConsoleProjectPasswordDialog::XgetInstance())
                dialog->XdeactivateDialog();
            XConsoleSettingsFixture::TearDown();
            XDialogManager::XcleanupDialogs();
        }

        XConsoleProjectPasswordScreen& screen()    { return *XConsoleProjectPasswordDialog::C_passwordScreen; }

        void xopen (XProjectContainer* of)
        {
            recorder.calls.clear();
            auto* dialog = XConsoleProjectPasswordDialog::XgetInstance();
            dialog->XsetupDialog (of);
            xshow (*dialog, "Project Password");
        }

        // Presses the button with the entries scripted; returns what was asked, joined by "|".
        String xpress (Button& button, std::initializer_list<std::optional<String>> entries)
        {
            passwords.entries.assign (entries.begin(), entries.end());
            passwords.asked.clear();
            xclick (button);
            EXPECT_TRUE (passwords.entries.empty()) << "entries left unasked";
            return passwords.asked.joinIntoString ("|");
        }

        static String xmessage (int id)    { return XLiteral::XgetString (id); }

        String xenter()       { return "entry Change Password: " + xmessage (130) + " (masked)"; }
        String xnew()         { return "entry Change Password: " + xmessage (131) + " (masked)"; }
        String xreEnter()     { return "entry Change Password: " + xmessage (132) + " (masked)"; }

        XPasswordResponder passwords;
        korveltest::FakeProjectContainer project;
    };
}

using namespace XConsoleProjectPasswordDialogTest;

// The key is 101 h + c over the code points, modulo 2^64, as signed decimal text.
TEST_F (XPasswordTest, TheHashRunsOverCodePoints)
{
    struct Case { const char* utf8; const char* key; };
    const Case cases[] = {
        { "", "0" }, { "abc", "999494" }, { "\xc3\xa9", "233" }, { "Z\xc3\xbcrich\xe2\x82\xac", "98197330976428" },
        { "aaaaaaaaaaaa", "-4647371501432861484" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XConsoleProjectPasswordScreen::XhashPassword (String::fromUTF8 (c.utf8)), c.key) << c.utf8;
}

// A project without a password: the text says so, Clear is disabled, adding asks for the new
// password twice and stores its hash; the screen then offers the change.
TEST_F (XPasswordTest, AddingAPasswordStoresItsHash)
{
    xopen (&project);
    auto& clear = screen().XgetClearButton();
    auto& change = screen().XgetChangeButton();
    EXPECT_EQ (change.getButtonText(), "Add Password");
    EXPECT_FALSE (clear.isEnabled());
    EXPECT_EQ (screen().getHeight(), 75);
    EXPECT_EQ (screen().getWidth(), XConsoleProjectPasswordDialog::C_initialWidth - 4 - 20);

    // The group frame in its colour, the buttons at their places.
    auto& dialog = *XConsoleProjectPasswordDialog::XgetInstance();
    const auto shot = xscreenshot ("project-password-none");
    EXPECT_EQ (xpixel (shot, screen(), { 120, 10 }), XGUIConstant::C_dialogScreenGroupBoxColour.getARGB());
    // Inside the frame, left of the text, which starts at x 75 and is written dark on the light
    // screen.
    EXPECT_EQ (xpixel (shot, screen(), { 40, 40 }), XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
    const auto text = GuiTestSupport::darkestPixelIn (shot, screen().localAreaToGlobal (Rectangle<int> (75, 30, 150, 20)));
    EXPECT_LT (text.getPerceivedBrightness(), 0.5f) << text.toDisplayString (true);
    EXPECT_EQ (change.getBounds(), Rectangle<int> (screen().getWidth() - 160, 30, 90, 25));
    EXPECT_EQ (clear.getBounds(), Rectangle<int> (screen().getWidth() - 250, 30, 90, 25));

    XLogCapture log (XLogLevelDebug);
    EXPECT_EQ (xpress (change, { String ("Secret-1"), String ("Secret-1") }),
               xnew() + "|" + xreEnter() + "|info " + xmessage (133));
    EXPECT_EQ (project.XgetProjectKey(), XConsoleProjectPasswordScreen::XhashPassword ("Secret-1"));
    EXPECT_EQ (change.getButtonText(), "Change Password");
    EXPECT_TRUE (clear.isEnabled());
    EXPECT_TRUE (screen().XhasPassword());
    EXPECT_FALSE (log.XgetText().contains ("Secret-1"));

    xclick (dialog.XgetOkButton());
    EXPECT_EQ (xresult(), XConsoleProjectPasswordDialog::C_okResult);
    EXPECT_TRUE (xdialogClosed());
}

// The current password is checked first: only the exact text passes; another case, an empty
// entry and Cancel change nothing.
TEST_F (XPasswordTest, AChangeAsksForTheCurrentPasswordFirst)
{
    project.XsetProjectKey (XConsoleProjectPasswordScreen::XhashPassword ("Stage"));
    xopen (&project);
    auto& change = screen().XgetChangeButton();
    EXPECT_EQ (change.getButtonText(), "Change Password");
    const String key = project.XgetProjectKey();

    XLogCapture log (XLogLevelDebug);
    struct Refusal { const char* what; std::initializer_list<std::optional<String>> entries; String asked; };
    const Refusal refusals[] = {
        { "another case", { String ("stage") }, xenter() + "|warning " + xmessage (47) },
        { "empty", { String() }, xenter() + "|warning " + xmessage (47) },
        { "cancelled", { std::nullopt }, xenter() },
        { "cancelled new entry", { String ("Stage"), std::nullopt }, xenter() + "|" + xnew() },
        { "differing case", { String ("Stage"), String ("Hall"), String ("hall") }, xenter() + "|" + xnew() + "|" + xreEnter() + "|info " + xmessage (46) },
        // An empty new password would lock the project for good.
        { "empty twice", { String ("Stage"), String(), String() }, xenter() + "|" + xnew() + "|" + xreEnter() + "|info " + xmessage (46) },
    };
    for (const auto& refusal : refusals)
    {
        SCOPED_TRACE (refusal.what);
        EXPECT_EQ (xpress (change, refusal.entries), refusal.asked);
        EXPECT_EQ (project.XgetProjectKey(), key);
    }

    EXPECT_EQ (xpress (change, { String ("Stage"), String ("Hall"), String ("Hall") }),
               xenter() + "|" + xnew() + "|" + xreEnter() + "|info " + xmessage (133));
    EXPECT_EQ (project.XgetProjectKey(), XConsoleProjectPasswordScreen::XhashPassword ("Hall"));
    for (const char* secret : { "Stage", "stage", "Hall", "hall" })
        EXPECT_FALSE (log.XgetText().contains (secret)) << secret;
}

// Clearing checks the password and asks; Yes empties the key, and adding again asks only for
// the new password twice.
TEST_F (XPasswordTest, ClearingEmptiesTheKey)
{
    project.XsetProjectKey (XConsoleProjectPasswordScreen::XhashPassword ("abc"));
    xopen (&project);
    auto& clear = screen().XgetClearButton();
    EXPECT_EQ (project.XgetProjectKey(), "999494");

    passwords.answer = false;
    EXPECT_EQ (xpress (clear, { String ("abc") }), xenter() + "|question " + xmessage (48));
    EXPECT_EQ (project.XgetProjectKey(), "999494");
    EXPECT_EQ (xpress (clear, { String ("ABC") }), xenter() + "|warning " + xmessage (47));

    passwords.answer = true;
    EXPECT_EQ (xpress (clear, { String ("abc") }), xenter() + "|question " + xmessage (48) + "|info " + xmessage (134));
    EXPECT_EQ (project.XgetProjectKey(), "");
    EXPECT_FALSE (clear.isEnabled());
    EXPECT_EQ (screen().XgetChangeButton().getButtonText(), "Add Password");
    EXPECT_FALSE (screen().XhasPassword());

    EXPECT_EQ (xpress (screen().XgetChangeButton(), { String::fromUTF8 ("\xc3\xa9"), String::fromUTF8 ("\xc3\xa9") }).upToFirstOccurrenceOf ("|info", false, false),
               xnew() + "|" + xreEnter());
    EXPECT_EQ (project.XgetProjectKey(), "233");

    ASSERT_TRUE (xcloseButton (*XConsoleProjectPasswordDialog::XgetInstance()));
    EXPECT_EQ (xresult(), 1);
}

// Without a project the screen holds no buttons and is 10 high; deactivation forgets the project.
TEST_F (XPasswordTest, WithoutAProjectThereIsNothingToSet)
{
    auto* dialog = XConsoleProjectPasswordDialog::XgetInstance();
    dialog->XsetupDialog (&project);
    EXPECT_EQ (screen().XgetClearButton().getParentComponent(), &screen());
    dialog->XdeactivateDialog();
    EXPECT_EQ (screen().XgetProject(), nullptr);
    EXPECT_EQ (dialog->XgetProject(), nullptr);
    EXPECT_TRUE (screen().XhasProject());

    xopen (nullptr);
    EXPECT_FALSE (screen().XhasProject());
    EXPECT_EQ (screen().getHeight(), 10);
    EXPECT_EQ (screen().XgetClearButton().getParentComponent(), nullptr);
    EXPECT_EQ (screen().XgetChangeButton().getParentComponent(), nullptr);
    xclick (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), 0);
}
