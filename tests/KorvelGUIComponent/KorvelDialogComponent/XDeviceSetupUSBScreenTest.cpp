#include "XDeviceSetupWallPlateTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupUSBScreen.h"

// The USB page of a wall plate in a dialog on the display, bound to an entry on a real proxy that
// talks to a fake unit: what it shows, the port switch, Apply's sends and read-back, and the name
// check.
using namespace XDeviceSetupWallPlateTest;

namespace
{
    class USBPageTest : public XWallPlateFixture
    {
    protected:
        void SetUp() override
        {
            XWallPlateFixture::SetUp();
            xhold ({ { "/CPU/USB/Enable", "1" }, { "/CPU/USB/ID", "2" }, { "/CPU/USB/Name", "Desk" } });
        }

        void xopen (bool online = true)
        {
            auto& device = xmakeDevice ("QVD-IO-USB", online);
            xshowPage (page, 560, 200);
            page.XactivateScreen (&device);
            if (online)
                ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return page.XgetNameEditor().getText() == "Desk"; }));
        }

        static void xpress (Button& button)
        {
            GuiTestSupport::click (button);
            GuiTestSupport::pumpPosted();
        }

        XDeviceSetupUSBScreen page;
    };
}

//==============================================================================
// Port on, a name and type 2: "USB port Enabled" in green, the name, "Line In/Out", the fields
// disabled; the port click turns the port off on the unit and the button grey.
TEST_F (USBPageTest, ShowsTheUnitsSettingsAndThePortClickActsAtOnce)
{
    xopen();
    EXPECT_EQ (page.getHeight(), XDeviceSetupUSBScreen::C_screenHeight);
    EXPECT_EQ (page.XgetUSBPortButton().getButtonText(), "USB port Enabled");
    EXPECT_EQ (page.XgetConnectionTypeBox().getText(), "Line In/Out");
    EXPECT_FALSE (page.XgetNameEditor().isEnabled() || page.XgetConnectionTypeBox().isEnabled());

    auto& name = page.XgetNameEditor();
    const Point<int> nameField (name.getRight() - 6, name.getY() + name.getHeight() / 2);
    const auto shown = xscreenshotPixels (page, "usb-page", { { 20, 5 }, { 50, 100 }, xinside (page.XgetUSBPortButton()), nameField });
    EXPECT_EQ (shown[0], 0xFFBFC6CDu);
    EXPECT_EQ (shown[1], 0xFFDDDDDDu);
    EXPECT_TRUE (xisGreen (shown[2])) << String::toHexString (shown[2]);
    EXPECT_EQ (shown[3], 0xFFAAAAAAu);

    xpress (page.XgetUSBPortButton());
    EXPECT_EQ (page.XgetUSBPortButton().getButtonText(), "USB port Disabled");
    ASSERT_TRUE (xwaitForSets (1));
    EXPECT_EQ (xtakeSets(), (std::vector<std::string> { "/CPU/USB/Enable=0" }));
    const auto off = xscreenshotPixels (page, "usb-page-port-off", { xinside (page.XgetUSBPortButton()) });
    EXPECT_TRUE (xisGrey (off[0])) << String::toHexString (off[0]);
}

// Apply sends the name, the type and ConfigApply in order and reads the settings back: the stored
// name changes only with the read-back. Offline, the port and Modify do nothing.
TEST_F (USBPageTest, ApplySendsInOrderAndReadsBack)
{
    xopen();
    xpress (page.XgetModifyButton());
    EXPECT_TRUE (page.XisModifying() && page.XgetNameEditor().isEnabled());
    page.XgetNameEditor().setText ("Desk 2", false);
    page.XgetConnectionTypeBox().setSelectedId (2);
    const int readsBefore = xreads ("/CPU/USB/Name");

    xpress (page.XgetApplyButton());
    EXPECT_FALSE (page.XisModifying());
    ASSERT_TRUE (xwaitForSets (3));
    EXPECT_EQ (xtakeSets(), (std::vector<std::string> { "/CPU/USB/Name=Desk 2", "/CPU/USB/ID=1", "/CPU/USB/ConfigApply=1" }));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return page.XgetStoredName() == "Desk 2"; }));
    EXPECT_GT (xreads ("/CPU/USB/Name"), readsBefore);
    EXPECT_EQ (page.XgetConnectionTypeBox().getText(), "Speakerphone: Enabled Computer AEC");
}

TEST_F (USBPageTest, OfflineThePortAndModifyDoNothing)
{
    xopen (false);
    xpress (page.XgetUSBPortButton());
    xpress (page.XgetModifyButton());
    EXPECT_EQ (page.XgetUSBPortButton().getButtonText(), "USB port Disabled");
    EXPECT_FALSE (page.XisModifying());
    EXPECT_FALSE (proxy->XisPinned());
    GuiTestSupport::pumpMessages (200);
    EXPECT_TRUE (xtakeSets().empty());
}

// A name of 33 characters gives the over-long warning on Return and the stored name back; Apply
// with a refused name sends nothing and stays in the modify mode; an empty name on focus loss
// gives the empty-name warning.
TEST_F (USBPageTest, NameCheck)
{
    xopen();
    xpress (page.XgetModifyButton());
    auto& name = page.XgetNameEditor();
    const String thirtyThree = String::repeatedString ("u", 33);

    xfocusSettled (name);
    name.selectAll();
    GuiTestSupport::typeText (*name.getTopLevelComponent(), thirtyThree);
    GuiTestSupport::pressKey (*name.getTopLevelComponent(), KeyPress (KeyPress::returnKey));
    GuiTestSupport::pumpPosted();
    EXPECT_EQ (responder.texts, StringArray ("USB .name cannot be more than 32 characters"));
    EXPECT_EQ (name.getText(), "Desk");

    name.setText ("", false);
    Component::unfocusAllComponents();
    GuiTestSupport::pumpPosted();
    EXPECT_EQ (responder.texts[1], "USB name cannot be empty.");
    EXPECT_EQ (name.getText(), "Desk");

    responder.texts.clear();
    name.setText (thirtyThree, false);
    xpress (page.XgetApplyButton());
    EXPECT_EQ (responder.texts, StringArray ("USB .name cannot be more than 32 characters"));
    EXPECT_TRUE (page.XisModifying());
    EXPECT_FALSE (proxy->XisPinned());
    GuiTestSupport::pumpMessages (200);
    EXPECT_TRUE (xtakeSets().empty());
}
