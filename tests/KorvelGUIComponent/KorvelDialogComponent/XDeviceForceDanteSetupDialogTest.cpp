#include "XConsoleDialogTestSupport.h"
#include "XDeviceSetupScreenHost.h"
#include "KorvelNetwork/CabrelonRequestTestSupport.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceForceDanteSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupForceDanteNetworkScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonCPUMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDeviceInfoMessage.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XUtility.h"
#include "support/RecordingDanteEntry.h"

// The forced-Dante setup dialog and its Dante network page, on the registry entry of a Cabrelon
// unit whose proxy talks to a fake unit in the peer namespace: what Apply sends is read back
// from the frames the fake received.

using namespace korveltest;

namespace
{
    using XForceDanteKind = XDeviceForceDanteSetupDialog::XScreenKind;
    using XDeviceSetupTest::XScreenHost;

    // The unit's own addresses and those of its primary Dante port as it reports them.
    const unsigned char C_unitDante1IP[4] { 192, 168, 10, 20 }, C_unitDante1Mask[4] { 255, 255, 255, 0 },
                        C_unitDante1Gateway[4] { 192, 168, 10, 1 };

    String xforceDanteDotted (const unsigned char* address)    { return XUtility::XconvertIpAddressToString (address); }

    // One network set-up the fake received: the unit's own settings and the two Dante ports as
    // "ip mask gateway dhcp".
    struct XReceivedSetup
    {
        String own, port1, port2;
    };

    class XForceDanteTest : public XConsoleDialogTest::XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            ASSERT_TRUE (PeerNetwork::available());
            rig = std::make_unique<cabrelonrequests::DeviceRig> ([this] (const FakeCabrelonDevice::Frame& frame) { return xanswer (frame); });
            ASSERT_TRUE (rig->device.isOpen());
        }

        void TearDown() override
        {
            XConsoleDialogFixture::TearDown();
            XDeviceForceDanteSetupDialog::XclearInstance();
            host.reset();
            page.reset();
            xreleaseUnit();
            rig.reset();
        }

        // Every CPU request over TCP is answered as taken.
        FakeCabrelonDevice::Reply xanswer (const FakeCabrelonDevice::Frame& frame)
        {
            if (! frame.overTcp || frame.bytes.size() < 25)
                return {};
            const auto command = cabrelonCommandOf (frame.bytes);
            const CabrelonFrameHeader header { 1, rig->device.mac(), cabrelonSourceOf (frame.bytes), 1, 0 };
            FakeCabrelonDevice::Reply reply;
            reply.frames.push_back (cabrelonFrame (header, cabrelonCpuPayload ((uint16_t) (command | 0x8000))));
            return reply;
        }

        // The registry-style entry of the fake unit, with its primary Dante port as above.
        XCabrelonPhysicalDevice& xbindUnit (bool online = true)
        {
            xreleaseUnit();
            auto& record = rig->record;
            const unsigned char ip[4] { 10, 77, 0, 2 }, mask[4] { 255, 255, 255, 0 }, gateway[4] { 10, 77, 0, 254 };
            record.XsetDeviceIP (ip);
            record.XsetDeviceSubnetMask (mask);
            record.XsetDeviceGateway (gateway);
            record.XsetDeviceName ("Stage Rack");
            record.XsetDeviceModelName ("CAB-880");
            record.XsetDeviceDante1IP (C_unitDante1IP);
            record.XsetDeviceDante1SubnetMask (C_unitDante1Mask);
            record.XsetDeviceDante1Gateway (C_unitDante1Gateway);
            record.XsetDeviceDHCPEnabled (false);
            record.XsetDeviceDante1DHCPEnabled (false);
            proxy = std::make_unique<XCabrelonDeviceProxy> (&record);
            proxy->XobjectInitialize();
            proxy->XsetProxyOnlineStatus (online);
            entry = std::make_unique<XCabrelonPhysicalDevice> (proxy.get());
            GuiTestSupport::pumpPosted();
            return *entry;
        }

        void xreleaseUnit()
        {
            entry.reset();
            if (proxy != nullptr)
                EXPECT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! proxy->XisPinned(); }));
            proxy.reset();
        }

        // The page alone, activated with the device and shown in a scroll window of a modal window
        // as the dialog's tab shows it (576 wide: a dialog of 600).
        XDeviceSetupForceDanteNetworkScreen& xshowPage (XPhysicalDevice* device)
        {
            host.reset();
            page = std::make_unique<XDeviceSetupForceDanteNetworkScreen>();
            page->setSize (576, page->getHeight());
            if (device != nullptr)
                page->XactivateScreen (device);
            host = std::make_unique<XScreenHost> (*page, 600, 400);
            xshow (*host, "Dante Network Setup");
            return *page;
        }

        // The network set-ups the fake received, once `count` have come (bounded wait).
        std::vector<XReceivedSetup> xreceivedSetups (size_t count)
        {
            std::vector<XReceivedSetup> found;
            GuiTestSupport::pumpUntil ([&]
            {
                found.clear();
                for (const auto& frame : rig->device.frames())
                {
                    if (! frame.overTcp || cabrelonCommandOf (frame.bytes) != CPU_ETHERNET_SETUP)
                        continue;
                    std::vector<unsigned char> bytes (frame.bytes.begin(), frame.bytes.end());
                    XCabrelonCPUEthernetInfoMessage message;
                    unsigned short offset = 0;
                    if (! message.XinitializeMessage (&offset, bytes.data(), (unsigned int) bytes.size()))
                        continue;
                    unsigned char ip[4], gateway[4], mask[4], dhcp = 9;
                    XReceivedSetup setup;
                    auto text = [&] { return xforceDanteDotted (ip) + " " + xforceDanteDotted (mask) + " " + xforceDanteDotted (gateway) + " " + String ((int) dhcp); };
                    message.XreadDeviceIpSetup (ip, gateway, mask, &dhcp);
                    setup.own = text();
                    message.XreadDante1IpSetup (ip, gateway, mask, &dhcp);
                    setup.port1 = text();
                    message.XreadDante2IpSetup (ip, gateway, mask, &dhcp);
                    setup.port2 = text();
                    found.push_back (setup);
                }
                return found.size() >= count;
            }, count == 0 ? 300 : korveltest::C_faultWaitMs);
            return found;
        }

        XDeviceForceDanteSetupDialog& xdialog()    { return *XDeviceForceDanteSetupDialog::XgetInstance(); }

        // A real X click on the tab's button.
        bool xclickTab (int index)
        {
            auto* button = xdialog().getTabbedButtonBar().getTabButton (index);
            if (button == nullptr || ! button->isShowing())
                return false;
            return GuiTestSupport::xdotoolClickAt (button->getScreenBounds().getCentre())
                   && GuiTestSupport::pumpUntil ([this, index] { return xdialog().getCurrentTabIndex() == index; });
        }

        std::vector<XPhysicalDevice*> xbindings()
        {
            std::vector<XPhysicalDevice*> bound;
            for (int kind = 0; kind < XDeviceForceDanteSetupDialog::screenCount; ++kind)
                bound.push_back (xdialog().XgetScreen ((XForceDanteKind) kind).XgetDevice());
            return bound;
        }

        std::vector<XPhysicalDevice*> xonly (XForceDanteKind kind, XPhysicalDevice* device)
        {
            std::vector<XPhysicalDevice*> bound (XDeviceForceDanteSetupDialog::screenCount, nullptr);
            bound[kind] = device;
            return bound;
        }

        std::unique_ptr<cabrelonrequests::DeviceRig> rig;
        std::unique_ptr<XCabrelonDeviceProxy> proxy;
        std::unique_ptr<XCabrelonPhysicalDevice> entry;
        std::unique_ptr<XDeviceSetupForceDanteNetworkScreen> page;
        std::unique_ptr<XScreenHost> host;
    };
}

//==============================================================================
// The page shows the primary Dante port as the unit reports it, greyed; an offline unit leaves
// "Change Network Configuration" disabled, an online one opens the fields with it.
TEST_F (XForceDanteTest, ThePageShowsThePrimaryPortAndChangeFollowsTheOnlineState)
{
    for (const bool online : { false, true })
    {
        SCOPED_TRACE (online ? "online" : "offline");
        auto& unit = xbindUnit (online);
        auto& screen = xshowPage (&unit);

        EXPECT_TRUE (screen.XisShown());
        EXPECT_EQ (screen.getHeight(), XDeviceSetupForceDanteNetworkScreen::C_shownHeight);
        EXPECT_EQ (screen.XgetGroupTop(), 80);
        EXPECT_EQ (screen.XgetIPEditor().getText(), "192.168.10.20");
        EXPECT_EQ (screen.XgetSubnetMaskEditor().getText(), "255.255.255.0");
        EXPECT_EQ (screen.XgetGatewayEditor().getText(), "192.168.10.1");
        EXPECT_FALSE (screen.XgetDHCPToggle().getToggleState());
        // col = (576 - 265) / 2 = 155: the fields 150 wide from x 195, one row each 25 apart.
        EXPECT_EQ (screen.XgetIPEditor().getBounds(), Rectangle<int> (195, 125, 150, 20));
        EXPECT_EQ (screen.XgetDHCPToggle().getBounds(), Rectangle<int> (195, 200, 150, 20));
        EXPECT_EQ (screen.XgetChangeButton().getBounds(), Rectangle<int> (213, 225, 150, 25));
        EXPECT_FALSE (screen.XgetIPEditor().isEnabled() || screen.XgetDHCPToggle().isEnabled());
        EXPECT_TRUE (screen.XgetChangeButton().isVisible());
        EXPECT_EQ (screen.XgetChangeButton().isEnabled(), online);
        EXPECT_FALSE (screen.XgetApplyButton().isVisible() || screen.XgetCancelButton().isVisible());

        if (online)
        {
            xpress (screen.XgetChangeButton());
            EXPECT_TRUE (screen.XisEditing());
            EXPECT_TRUE (screen.XgetIPEditor().isEnabled() && screen.XgetDHCPToggle().isEnabled());
            EXPECT_FALSE (screen.XgetChangeButton().isVisible());
            EXPECT_EQ (screen.XgetApplyButton().getBounds(), Rectangle<int> (158, 225, 80, 25));
            EXPECT_EQ (screen.XgetCancelButton().getBounds(), Rectangle<int> (338, 225, 80, 25));

            // DHCP on closes the addresses, off opens them again.
            xpress (screen.XgetDHCPToggle());
            EXPECT_FALSE (screen.XgetIPEditor().isEnabled());
            xpress (screen.XgetDHCPToggle());
            EXPECT_TRUE (screen.XgetIPEditor().isEnabled());

            // Cancel shows the unit's values again.
            screen.XgetGatewayEditor().setText ("1.2.3.4", dontSendNotification);
            xpress (screen.XgetCancelButton());
            EXPECT_FALSE (screen.XisEditing());
            EXPECT_EQ (screen.XgetGatewayEditor().getText(), "192.168.10.1");
            EXPECT_TRUE (screen.XgetChangeButton().isVisible());
        }

        screen.XdeActivateScreen();
        XConsoleDialogFixture::TearDown();
        XConsoleDialogFixture::SetUp();
    }
    EXPECT_TRUE (xreceivedSetups (0).empty()) << "looking and cancelling send nothing";
}

// Return on an address with a part above 255 warns and puts the unit's address back; a valid
// text is only taken into the setting.
TEST_F (XForceDanteTest, ReturnOnAnAddressOutOfRangeWarnsAndRestoresTheUnitsValue)
{
    auto& screen = xshowPage (&xbindUnit());
    xpress (screen.XgetChangeButton());

    xtype (screen.XgetIPEditor(), "192.168.1.300");
    EXPECT_EQ (responder.texts, StringArray ("Invalid IP address format. Please retry."));
    EXPECT_EQ (screen.XgetIPEditor().getText(), "192.168.10.20");
    EXPECT_EQ (xforceDanteDotted (screen.XgetSetting().ip.data()), "192.168.10.20");

    responder.texts.clear();
    xtype (screen.XgetGatewayEditor(), "192.168.10.254");
    EXPECT_TRUE (responder.texts.isEmpty());
    EXPECT_EQ (xforceDanteDotted (screen.XgetSetting().gateway.data()), "192.168.10.254");
    EXPECT_TRUE (xreceivedSetups (0).empty());
}

// Apply, answered Ok: the unit receives its own settings unchanged, Dante port 1 as edited and
// port 2 as 0.0.0.0 with DHCP on; then the restart advice. Answered Cancel: nothing is sent and
// the edited text stays until the next refresh.
TEST_F (XForceDanteTest, ApplySendsPortOneAsEditedAndPortTwoClearedThenTheRestartAdvice)
{
    auto& screen = xshowPage (&xbindUnit());

    responder.answer = false;
    xpress (screen.XgetChangeButton());
    xtype (screen.XgetIPEditor(), "192.168.10.77");
    xpress (screen.XgetApplyButton());
    EXPECT_EQ (responder.texts, StringArray ("Setting IP address for Dante Device :\nDo you want to proceed?"));
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_EQ (screen.XgetIPEditor().getText(), "192.168.10.77");
    EXPECT_TRUE (xreceivedSetups (0).empty());

    responder.answer = true;
    responder.texts.clear();
    xpress (screen.XgetChangeButton());
    xtype (screen.XgetIPEditor(), "192.168.10.77");
    xtype (screen.XgetSubnetMaskEditor(), "255.255.0.0");
    xpress (screen.XgetApplyButton());

    const auto received = xreceivedSetups (1);
    ASSERT_EQ (received.size(), 1u);
    EXPECT_EQ (received[0].own, "10.77.0.2 255.255.255.0 10.77.0.254 0");
    EXPECT_EQ (received[0].port1, "192.168.10.77 255.255.0.0 192.168.10.1 0");
    EXPECT_EQ (received[0].port2, "0.0.0.0 0.0.0.0 0.0.0.0 1");
    ASSERT_EQ (responder.texts.size(), 2);
    EXPECT_EQ (responder.texts[1], XLiteral::XgetString (231));
    EXPECT_TRUE (responder.texts[1].startsWith ("Dante Network configuration successful."));
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_TRUE (screen.XgetChangeButton().isVisible());
    EXPECT_FALSE (screen.XgetApplyButton().isVisible());
}

// Apply stops at a field that does not parse: that field shows the unit's value, nothing is
// sent, and the page leaves editing.
TEST_F (XForceDanteTest, ApplyStopsAtAFieldThatDoesNotParse)
{
    auto& screen = xshowPage (&xbindUnit());
    xpress (screen.XgetChangeButton());
    screen.XgetIPEditor().setText ("10.9.9.9", dontSendNotification);
    screen.XgetSubnetMaskEditor().setText ("255.255.0", dontSendNotification);
    xpress (screen.XgetApplyButton());

    ASSERT_EQ (responder.texts.size(), 2);
    EXPECT_EQ (responder.texts[1], "Invalid IP address format. Please retry.");
    EXPECT_EQ (screen.XgetSubnetMaskEditor().getText(), "255.255.255.0");
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_TRUE (xreceivedSetups (0).empty()) << "a half-typed address set was sent";
}

// A unit outside the Cabrelon family gets nothing and no message after the question.
TEST_F (XForceDanteTest, AnotherFamilyGetsNothing)
{
    auto record = RecordingDanteEntry::record (0x0A0B0C0D0E0FLL, "Dante Box", 2, 2);
    XDanteDeviceProxy danteProxy (record.get());
    danteProxy.XsetProxyOnlineStatus (true);
    XDantePhysicalDevice dante (&danteProxy);

    auto& screen = xshowPage (&dante);
    xpress (screen.XgetChangeButton());
    xpress (screen.XgetApplyButton());
    EXPECT_EQ (responder.texts.size(), 1) << "only the question";
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_TRUE (xreceivedSetups (0).empty());
    screen.XdeActivateScreen();
}

// Without a device the page is 80 high and shows only the red explanation; with one, the group
// frame follows at 80. Checked on a screenshot.
TEST_F (XForceDanteTest, TheExplanationIsRedAndWithoutADeviceIsAllThereIs)
{
    auto countRed = [] (const std::vector<uint32>& pixels)
    {
        return std::count_if (pixels.begin(), pixels.end(), [] (uint32 p)
        {
            const auto c = Colour (p);
            return c.getRed() > 200 && c.getGreen() < 90 && c.getBlue() < 90;
        });
    };
    auto explanationRow = [this] (const String& name)
    {
        std::vector<Point<int>> row;
        for (int y = 22; y < 68; y += 2)
            for (int x = 60; x < 516; x += 3)
                row.push_back ({ x, y });
        const auto image = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot (name));
        std::vector<uint32> pixels;
        for (auto p : row)
        {
            const auto onScreen = page->localPointToGlobal (p);
            pixels.push_back (GuiTestSupport::pixelAt (image, onScreen.x, onScreen.y));
        }
        return pixels;
    };

    auto& empty = xshowPage (nullptr);
    EXPECT_FALSE (empty.XisShown());
    EXPECT_EQ (empty.getHeight(), 80);
    EXPECT_FALSE (empty.XgetIPEditor().isVisible() || empty.XgetChangeButton().isVisible());
    EXPECT_GT (countRed (explanationRow ("force-dante-page-empty")), 20) << "the explanation is drawn in red";
    const auto below = xscreenshotPixels (empty, "force-dante-page-empty-below", { { 50, 79 }, { 300, 75 } });
    EXPECT_EQ (below[0], XGUIConstant::C_dialogScreenBackgroundColour.getARGB()) << "no group frame without a device";

    XConsoleDialogFixture::TearDown();
    XConsoleDialogFixture::SetUp();
    auto& shown = xshowPage (&xbindUnit());
    EXPECT_GT (countRed (explanationRow ("force-dante-page-shown")), 20);
    const auto frame = xscreenshotPixels (shown, "force-dante-page-frame", { { 50, 150 }, { 300, 80 } });
    EXPECT_EQ (frame[0], 0xFFDDDDDDu);
    EXPECT_EQ (frame[1], 0xFFDDDDDDu);
    shown.XdeActivateScreen();
}

//==============================================================================
// The dialog: five fixed tabs; the binding moves with the tab (real clicks), Done lets go and
// ends with 0; a deleted unit is forgotten.
TEST_F (XForceDanteTest, TheDialogMovesTheBindingWithTheTabAndDoneLetsGo)
{
    EXPECT_EQ (xdialog().getTabNames(), StringArray ("General", "Network", "Device Option Configuration", "Resource Usage",
                                                     "Dante Network Setup"));
    EXPECT_EQ (xdialog().XgetActiveTabIndex(), -1);
    EXPECT_EQ (xbindings(), std::vector<XPhysicalDevice*> (XDeviceForceDanteSetupDialog::screenCount, nullptr));

    auto& unit = xbindUnit();
    xdialog().XsetupDevice (&unit);
    EXPECT_EQ (xbindings(), xonly (XDeviceForceDanteSetupDialog::generalScreen, &unit));
    xshow (xdialog(), XLabelText::XgetLabel (216));

    ASSERT_TRUE (xclickTab (4));
    EXPECT_EQ (xbindings(), xonly (XDeviceForceDanteSetupDialog::danteNetworkScreen, &unit));
    auto& dantePage = dynamic_cast<XDeviceSetupForceDanteNetworkScreen&> (xdialog().XgetScreen (XDeviceForceDanteSetupDialog::danteNetworkScreen));
    xpress (dantePage.XgetChangeButton());
    ASSERT_TRUE (dantePage.XisEditing());

    // Back to the general tab: the Dante page leaves editing and lets go.
    ASSERT_TRUE (xclickTab (0));
    EXPECT_FALSE (dantePage.XisEditing());
    EXPECT_EQ (xbindings(), xonly (XDeviceForceDanteSetupDialog::generalScreen, &unit));

    const auto done = xdialog().XgetDoneButton().getScreenBounds().getCentre();
    ASSERT_TRUE (GuiTestSupport::xdotoolClickAt (done));
    EXPECT_EQ (xresult(), 0);
    EXPECT_TRUE (xdialogClosed());
    EXPECT_EQ (xbindings(), std::vector<XPhysicalDevice*> (XDeviceForceDanteSetupDialog::screenCount, nullptr));
    EXPECT_EQ (xdialog().XgetDevice(), nullptr);
    EXPECT_EQ (xdialog().XgetActiveTabIndex(), -1);

    // A unit deleted while set up is forgotten: later tab changes bind nothing.
    xdialog().XsetupDevice (&unit);
    xreleaseUnit();
    EXPECT_EQ (xdialog().XgetDevice(), nullptr);
    xdialog().setCurrentTabIndex (4);
    xdialog().setCurrentTabIndex (1);
    EXPECT_EQ (xbindings(), std::vector<XPhysicalDevice*> (XDeviceForceDanteSetupDialog::screenCount, nullptr));
}

// Every screen is 20 narrower than the dialog's inner width, but never below 480.
TEST_F (XForceDanteTest, TheDialogsScreensTakeItsWidth)
{
    EXPECT_EQ (xdialog().getBounds(), Rectangle<int> (0, 0, 600, 460));
    EXPECT_EQ (xdialog().getTabBarDepth(), 25);
    const struct { int width, screenWidth; } rows[] = { { 600, 576 }, { 504, 480 }, { 460, 480 }, { 700, 676 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.width);
        xdialog().setSize (row.width, 460);
        EXPECT_EQ (xdialog().XgetDoneButton().getBounds(), Rectangle<int> ((row.width - 4 - 70) / 2, 416, 70, 30));
        for (int kind = 0; kind < XDeviceForceDanteSetupDialog::screenCount; ++kind)
        {
            EXPECT_EQ (xdialog().XgetScreen ((XForceDanteKind) kind).getWidth(), row.screenWidth);
            EXPECT_EQ (xdialog().XgetScroll ((XForceDanteKind) kind).getBounds().getWidth(), row.width - 4);
            EXPECT_EQ (xdialog().XgetScroll ((XForceDanteKind) kind).getHeight(), 460 - 4 - 75);
        }
    }
}
