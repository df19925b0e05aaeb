#include "XDeviceSetupWallPlateTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupBluetoothScreen.h"

// The Bluetooth page of a wall plate in a dialog on the display, bound to an entry on a real
// proxy that talks to a fake unit: what it shows of the unit, the switches that act at once,
// Apply's sends in their order without the message thread waiting, and the name check.
using namespace XDeviceSetupWallPlateTest;

namespace
{
    class BluetoothPageTest : public XWallPlateFixture
    {
    protected:
        void SetUp() override
        {
            XWallPlateFixture::SetUp();
            xhold ({ { "/CPU/BT/Enable", "1" }, { "/CPU/BT/Pairing", "0" }, { "/CPU/BT/LED", "1" }, { "/CPU/BT/PIN", "0" },
                     { "/CPU/BT/ConnectionMode", "0" }, { "/CPU/BT/SupportedProfile", "2" }, { "/CPU/BT/BroadcastName", "Lobby" },
                     { "/CPU/BT/PinCode", "1234" } });
        }

        // The page shown and bound to a "QVD-IO-BT" unit; online, it has read the unit.
        void xopen (bool online = true)
        {
            auto& device = xmakeDevice ("QVD-IO-BT", online);
            xshowPage (page, 560, 330);
            page.XactivateScreen (&device);
            if (online)
                ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return page.XgetNameEditor().getText() == "Lobby"; }));
        }

        // Types into the field as a user does and presses the key, with no message delivered
        // between them.
        void xtypeAndPress (TextEditor& field, const String& text, const KeyPress& key)
        {
            xfocusSettled (field);
            field.selectAll();
            auto& window = *field.getTopLevelComponent();
            if (text.isEmpty())
                GuiTestSupport::pressKey (window, KeyPress (KeyPress::backspaceKey));
            else
                GuiTestSupport::typeText (window, text);
            GuiTestSupport::pressKey (window, key);
            GuiTestSupport::pumpPosted();
        }

        static void xpress (Button& button)
        {
            GuiTestSupport::click (button);
            GuiTestSupport::pumpPosted();
        }

        XDeviceSetupBluetoothScreen page;
    };
}

//==============================================================================
// Bluetooth on, pairing off, LED on, PIN off: blue, grey, blue, grey, with their texts; the fields
// disabled in their field colour until Modify; the radio click turns the radio off on the unit.
TEST_F (BluetoothPageTest, ShowsTheUnitsSwitchesAndTheRadioClickActsAtOnce)
{
    xopen();
    EXPECT_EQ (page.getHeight(), XDeviceSetupBluetoothScreen::C_screenHeight);
    EXPECT_EQ (page.XgetRadioButton().getButtonText(), "Radio Enabled");
    EXPECT_EQ (page.XgetPairingButton().getButtonText(), "Pairing Button Disabled");
    EXPECT_EQ (page.XgetLEDButton().getButtonText(), "Bluetooth LED Enabled");
    EXPECT_EQ (page.XgetPINButton().getButtonText(), "PIN Code Disabled");
    EXPECT_EQ (page.XgetConnectionModeBox().getText(), "Manual - Always require pairing button press");
    EXPECT_EQ (page.XgetBridgingModeBox().getText(), "HFP + A2DP + AVRCP");
    EXPECT_EQ (page.XgetPINEditor().getText(), "1234");
    EXPECT_TRUE (page.XgetModifyButton().isVisible());
    EXPECT_FALSE (page.XgetApplyButton().isVisible() || page.XgetCancelButton().isVisible());
    EXPECT_FALSE (page.XgetPINButton().isEnabled());

    auto& name = page.XgetNameEditor();
    const Point<int> nameField (name.getRight() - 6, name.getY() + name.getHeight() / 2);
    const auto shown = xscreenshotPixels (page, "bluetooth-page", {
        { 20, 5 }, { 50, 150 }, xinside (page.XgetRadioButton()), xinside (page.XgetPairingButton()),
        xinside (page.XgetLEDButton()), xinside (page.XgetPINButton()), nameField });
    EXPECT_EQ (shown[0], 0xFFBFC6CDu);
    EXPECT_EQ (shown[1], 0xFFDDDDDDu);
    EXPECT_TRUE (xisBlue (shown[2])) << String::toHexString (shown[2]);
    EXPECT_TRUE (xisGrey (shown[3])) << String::toHexString (shown[3]);
    EXPECT_TRUE (xisBlue (shown[4])) << String::toHexString (shown[4]);
    EXPECT_TRUE (xisGrey (shown[5])) << String::toHexString (shown[5]);
    EXPECT_EQ (shown[6], 0xFFAAAAAAu);

    xpress (page.XgetRadioButton());
    EXPECT_EQ (page.XgetRadioButton().getButtonText(), "Radio Disabled");
    ASSERT_TRUE (xwaitForSets (1));
    EXPECT_EQ (xtakeSets(), (std::vector<std::string> { "/CPU/BT/Enable=0" }));

    xpress (page.XgetModifyButton());
    EXPECT_TRUE (page.XisModifying());
    EXPECT_TRUE (page.XgetPINButton().isEnabled());
    const auto editing = xscreenshotPixels (page, "bluetooth-page-modify", { xinside (page.XgetRadioButton()), nameField });
    EXPECT_TRUE (xisGrey (editing[0])) << String::toHexString (editing[0]);
    EXPECT_EQ (editing[1], 0xFFEDEDEDu);
}

// Offline, the switches, the commands and Modify do nothing and nothing is queued.
TEST_F (BluetoothPageTest, OfflineTheClicksSendNothing)
{
    xopen (false);
    for (auto* button : { &page.XgetRadioButton(), &page.XgetClearPairingButton(), &page.XgetDisconnectButton(), &page.XgetModifyButton() })
        xpress (*button);

    EXPECT_FALSE (proxy->XisPinned());
    EXPECT_EQ (page.XgetRadioButton().getButtonText(), "Radio Disabled");   // the entry's record is empty: all off
    EXPECT_FALSE (page.XisModifying());
    GuiTestSupport::pumpMessages (200);
    EXPECT_TRUE (xtakeSets().empty());
}

// Apply against a unit that answers each request after 2 s: the click returns at once, the
// message thread keeps delivering messages while the unit has not answered, and the unit gets
// the settings in their order, ending with ConfigApply.
TEST_F (BluetoothPageTest, ApplySendsInOrderOnAWorkerWhileTheMessageThreadStaysResponsive)
{
    xopen();
    xpress (page.XgetModifyButton());
    page.XgetNameEditor().setText ("Hall", false);
    page.XgetConnectionModeBox().setSelectedId (2);
    page.XgetBridgingModeBox().setSelectedId (1);
    page.XgetPINEditor().setText ("4321", false);
    xpress (page.XgetPINButton());
    EXPECT_EQ (page.XgetPINButton().getButtonText(), "PIN Code Enabled");

    delayMs = 2000;
    xpress (page.XgetApplyButton());
    EXPECT_FALSE (page.XisModifying());

    std::atomic<bool> delivered { false };
    int repliesThen = -1;
    MessageManager::callAsync ([&] { repliesThen = replies.load(); delivered = true; });
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return delivered.load(); }));
    EXPECT_EQ (repliesThen, 0);

    ASSERT_TRUE (xwaitForSets (6, 30000));
    EXPECT_EQ (xtakeSets(), (std::vector<std::string> { "/CPU/BT/BroadcastName=Hall", "/CPU/BT/ConnectionMode=1",
                                                        "/CPU/BT/SupportedProfile=0", "/CPU/BT/PinCode=4321", "/CPU/BT/PIN=1",
                                                        "/CPU/BT/ConfigApply=1" }));
    EXPECT_EQ (page.XgetStoredName(), "Hall");
}

// The name check: 32 characters pass; 33 and an empty name give their warnings and the stored
// name back, on Return in either editor and on Apply, which then sends nothing and stays in the
// modify mode.
TEST_F (BluetoothPageTest, NameCheckOnReturnAndOnApply)
{
    xopen();
    xpress (page.XgetModifyButton());
    const String thirtyTwo = String::repeatedString ("n", 32), thirtyThree = thirtyTwo + "n";
    const String tooLong ("Bluetooth .name cannot be more than 32 characters"), empty ("Bluetooth name cannot be empty.");

    xtypeAndPress (page.XgetNameEditor(), thirtyTwo, KeyPress (KeyPress::returnKey));
    EXPECT_EQ (page.XgetNameEditor().getText(), thirtyTwo);
    EXPECT_TRUE (responder.texts.isEmpty());

    xtypeAndPress (page.XgetNameEditor(), thirtyThree, KeyPress (KeyPress::returnKey));
    EXPECT_EQ (responder.texts, StringArray (tooLong));
    EXPECT_EQ (page.XgetNameEditor().getText(), "Lobby");

    page.XgetNameEditor().setText ("", false);
    xtypeAndPress (page.XgetPINEditor(), "99", KeyPress (KeyPress::returnKey));
    EXPECT_EQ (responder.texts[1], empty);
    EXPECT_EQ (page.XgetNameEditor().getText(), "Lobby");

    // Apply with a refused name, no editor focused (a focus loss would run the check first):
    // one warning, nothing sent.
    Component::unfocusAllComponents();
    GuiTestSupport::pumpPosted();
    for (const auto& refused : { thirtyThree, String() })
    {
        SCOPED_TRACE (refused.length());
        responder.texts.clear();
        page.XgetNameEditor().setText (refused, false);
        xpress (page.XgetApplyButton());
        ASSERT_EQ (responder.texts.size(), 1);
        EXPECT_EQ (responder.texts[0], refused.isEmpty() ? empty : tooLong);
        EXPECT_TRUE (page.XisModifying());
        EXPECT_EQ (page.XgetNameEditor().getText(), "Lobby");
    }

    EXPECT_FALSE (proxy->XisPinned());
    GuiTestSupport::pumpMessages (200);
    EXPECT_TRUE (xtakeSets().empty());
}
