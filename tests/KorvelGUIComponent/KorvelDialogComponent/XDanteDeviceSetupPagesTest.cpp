#include "XDanteDeviceSetupTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupGeneralScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupNetworkScreen.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelNetwork/CabrelonRequestTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"

using namespace XDanteSetupTest;

// The general and network pages of the Dante setup dialogs in a scroll window of a modal window,
// attached to a detail device of a Dante unit fed through its proxy's updates; the commands are
// read back from the unit's entry, and what the user is told from the answered boxes.

namespace
{
    constexpr int C_danteHostSize = 700, C_dantePageWidth = 676;
    const String C_warning ("0 "), C_yesNo ("2 "), C_okCancel ("1 "), C_info ("3 ");

    template <typename Page>
    class XDantePageTest : public XDanteSetupFixture
    {
    protected:
        void SetUp() override
        {
            XDanteSetupFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            page.setSize (C_dantePageWidth, 10);
        }

        void TearDown() override
        {
            page.XdeActivateScreen();
            XDanteSetupFixture::TearDown();
            host.reset();
        }

        // Activates the page on the device and shows it in a modal window.
        void xshowOn (XDanteConnectionDetailDevice& device, bool standAlone = true)
        {
            page.XactivateScreen (&device, standAlone);
            if (host == nullptr)
            {
                host = std::make_unique<XDeviceSetupTest::XScreenHost> (page, C_danteHostSize, C_danteHostSize);
                xshow (*host, "Dante");
            }
            unit.xentry().take();
            xboxes();
        }

        // The colours of the page's pixels inside `area` (page coordinates), from a screenshot.
        std::vector<Colour> xcolours (const String& name, Rectangle<int> area)
        {
            const auto image = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot (name));
            std::vector<Colour> found;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto onScreen = page.localPointToGlobal (Point<int> (x, y));
                    found.push_back (Colour (GuiTestSupport::pixelAt (image, onScreen.x, onScreen.y)));
                }
            return found;
        }

        XDanteUnit unit { 0x001DC1000051ll, "Stagebox", 2,
                          { { "192.168.1.20", "255.255.255.0", "192.168.1.1", false, 999, 3, 1500, 4 } } };
        Page page;
        std::unique_ptr<XDeviceSetupTest::XScreenHost> host;
    };

    using XDanteGeneralPageTest = XDantePageTest<XDanteDeviceSetupGeneralScreen>;
    using XDanteNetworkPageTest = XDantePageTest<XDanteDeviceSetupNetworkScreen>;

    StringArray xlist (std::initializer_list<String> texts)    { return StringArray (texts.begin(), (int) texts.size()); }

    bool xisDanteSetupRed (Colour c)    { return c.getRed() > 200 && c.getGreen() < 80 && c.getBlue() < 80; }
}

//==============================================================================
TEST_F (XDanteGeneralPageTest, TheSectionsFollowTheDeviceAndWhetherItStandsAlone)
{
    auto& device = *unit.detail;
    xshowOn (device);
    EXPECT_EQ (page.getHeight(), 380);
    EXPECT_EQ (page.XgetSectionTop (XDanteDeviceSetupGeneralScreen::identitySection), 75);
    EXPECT_EQ (page.XgetSectionTop (XDanteDeviceSetupGeneralScreen::resetSection), 315);
    EXPECT_EQ (page.XgetNameEditor().getText(), "Stagebox");
    EXPECT_FALSE (page.XgetNameEditor().isEnabled());
    EXPECT_TRUE (page.XgetModifyButton().isVisible());
    EXPECT_EQ (page.XgetModifyButton().getButtonText(), "Modify");
    EXPECT_TRUE (page.XgetSoftResetButton().isVisible());
    EXPECT_TRUE (page.XgetIdentifyButton().isVisible());
    EXPECT_EQ (page.XgetIdentifyButton().getBounds(), Rectangle<int> (195, 75 + 170, 200, 25));
    const Rectangle<int> fixedName (C_dantePageWidth - 170, 30, 100, 20);
    for (const auto& colour : xcolours ("dante-general-standalone", fixedName))
        EXPECT_FALSE (xisDanteSetupRed (colour));

    // Serving another device's Dante module: the name is fixed (in red), no soft reset, and the
    // reset box tells why by the capability bit.
    for (const unsigned int capability : { 2u, 0u })
    {
        SCOPED_TRACE (capability);
        unit.xproxy().XdeviceVersionUpdate ("DIO-2", "4.1.0", "3.2.1", capability);
        GuiTestSupport::pumpPosted();
        xshowOn (device, false);
        EXPECT_EQ (page.getHeight(), 380);
        EXPECT_FALSE (page.XgetModifyButton().isVisible());
        EXPECT_FALSE (page.XgetSoftResetButton().isVisible());
        EXPECT_FALSE (page.XisNameChangeAllowed());
        const auto colours = xcolours ("dante-general-fixed-" + String (capability), fixedName);
        EXPECT_TRUE (std::any_of (colours.begin(), colours.end(), xisDanteSetupRed)) << "\"Fixed Dante Name.\" in red";
    }

    // Stand-alone without the capability bit: Modify, but no soft reset.
    xshowOn (device, true);
    EXPECT_TRUE (page.XgetModifyButton().isVisible());
    EXPECT_FALSE (page.XgetSoftResetButton().isVisible());
}

TEST_F (XDanteGeneralPageTest, ARenameIsCheckedThenSentAndTheUnitsAnswerDecides)
{
    auto& device = *unit.detail;
    xshowOn (device);
    const String question = xmessage (99) + "\"Stagebox\"" + xmessage (100);

    const struct { const char* typed; bool taken; StringArray boxes; std::vector<String> sent; const char* shown; } rows[] = {
        { "Stagebox", true, { C_warning + xmessage (101) }, {}, "Stagebox" },
        { "Stage Box", true, { C_warning + xmessage (102) + " " }, {}, "Stagebox" },
        { "Mix_\xc3\xbc_1", true, { C_warning + xmessage (102) + String::fromUTF8 ("_\xc3\xbc_") }, {}, "Stagebox" },
        { "", true, { C_warning + xmessage (51) }, {}, "Stagebox" },
        { "Front-2", true, { C_yesNo + question + "\"Front-2\"" + xmessage (36) }, { "XconfigSetDeviceName 'Front-2'" }, "Front-2" },
        { "Front-3", false, { C_yesNo + question + "\"Front-3\"" + xmessage (36), C_warning + xmessage (327) },
          { "XconfigSetDeviceName 'Front-3'" }, "Stagebox" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.typed);
        unit.xentry().answer = row.taken;
        xpress (page.XgetModifyButton());
        ASSERT_TRUE (page.XisEditingName());
        EXPECT_EQ (page.XgetModifyButton().getButtonText(), "Apply");
        EXPECT_TRUE (page.XgetCancelButton().isVisible());
        xtype (page.XgetNameEditor(), String::fromUTF8 (row.typed));

        EXPECT_EQ (xboxes(), row.boxes);
        EXPECT_EQ (unit.xentry().take(), row.sent);
        EXPECT_FALSE (page.XisEditingName());
        EXPECT_FALSE (page.XgetNameEditor().isEnabled());
        EXPECT_EQ (page.XgetNameEditor().getText(), String::fromUTF8 (row.shown));
        EXPECT_EQ (page.XgetModifyButton().getButtonText(), "Modify");
        EXPECT_FALSE (page.XgetCancelButton().isVisible());
        page.XactivateScreen (&device, true);
    }

    // Declined: nothing sent, the old name back.
    responder.answer = false;
    xpress (page.XgetModifyButton());
    xtype (page.XgetNameEditor(), "Other");
    EXPECT_EQ (xboxes().size(), 1);
    EXPECT_TRUE (unit.xentry().take().empty());
    EXPECT_EQ (page.XgetNameEditor().getText(), "Stagebox");
}

TEST_F (XDanteGeneralPageTest, ATabSwitchDuringARenameShowsTheDevicesNameAgain)
{
    auto& device = *unit.detail;
    xshowOn (device);
    xpress (page.XgetModifyButton());
    xtypeThenEscape (page.XgetNameEditor(), "Half");
    EXPECT_EQ (page.XgetNameEditor().getText(), "Stagebox") << "Escape restores the name";

    xpress (page.XgetModifyButton());
    page.XgetNameEditor().setText ("Halfway", false);
    page.XdeActivateScreen();
    page.XactivateScreen (&device, true);
    EXPECT_EQ (page.XgetNameEditor().getText(), "Stagebox");
    EXPECT_FALSE (page.XgetNameEditor().isEnabled());
    EXPECT_EQ (page.XgetModifyButton().getButtonText(), "Modify");
    EXPECT_FALSE (page.XgetCancelButton().isVisible());
    EXPECT_TRUE (xboxes().isEmpty());
}

TEST_F (XDanteGeneralPageTest, IdentifyAndSoftResetReportSentOnlyWhenTheUnitTookThem)
{
    xshowOn (*unit.detail);
    const String resetQuestion = C_yesNo + xmessage (104) + "\"Stagebox\"";
    for (const bool taken : { true, false })
    {
        SCOPED_TRACE (taken);
        unit.xentry().answer = taken;
        xpress (page.XgetIdentifyButton());
        EXPECT_EQ (xboxes(), StringArray (taken ? C_info + xmessage (222) : C_warning + xmessage (327)));
        xpress (page.XgetSoftResetButton());
        EXPECT_EQ (xboxes(), xlist ({ resetQuestion, taken ? C_info + xmessage (105) : C_warning + xmessage (327) }));
        EXPECT_EQ (unit.xentry().take(), (std::vector<String> { "XsendDeviceIdentify", "XsendDeviceSoftReset" }));
    }

    // Declined: nothing sent.
    responder.answer = false;
    xpress (page.XgetSoftResetButton());
    EXPECT_EQ (xboxes(), StringArray (resetQuestion));
    EXPECT_TRUE (unit.xentry().take().empty());

    // The real proxy, which no Dante control component backs, refuses both.
    XDanteUnit plain { 0x001DC1000052ll, "Plain", 2, { { "10.0.0.2", "255.0.0.0", "10.0.0.1" } } };
    XDanteDeviceProxy& proxy = plain.xproxy();
    XPhysicalDevice realEntry (&proxy);
    auto real = std::unique_ptr<XDanteConnectionDetailDevice> (dynamic_cast<XDanteConnectionDetailDevice*> (
        XBaseObject::XcreateObject (XDanteRouting::C_detailDeviceID, nullptr, &realEntry)));
    ASSERT_NE (real, nullptr);
    page.XactivateScreen (real.get(), true);
    xpress (page.XgetIdentifyButton());
    EXPECT_EQ (xboxes(), StringArray (C_warning + xmessage (327)));
    page.XdeActivateScreen();
}

//==============================================================================
TEST_F (XDanteNetworkPageTest, OneInterfaceShowsOneColumnAndItsStatistics)
{
    xshowOn (*unit.detail);
    EXPECT_EQ (page.getHeight(), 340);
    EXPECT_EQ (page.XgetInterfaceCount(), 1);
    EXPECT_EQ (page.XgetStatisticsTop(), 225);
    const int c = (C_dantePageWidth - 265) / 2;
    EXPECT_EQ (page.XgetField (0, XDanteDeviceSetupNetworkScreen::addressField).getBounds(), Rectangle<int> (195, 75, c - 5, 20));
    EXPECT_EQ (page.XgetField (0, XDanteDeviceSetupNetworkScreen::addressField).getText(), "192.168.1.20");
    EXPECT_EQ (page.XgetField (0, XDanteDeviceSetupNetworkScreen::gatewayField).getText(), "192.168.1.1");
    EXPECT_FALSE (page.XgetField (0, XDanteDeviceSetupNetworkScreen::maskField).isEnabled());
    for (int f = 0; f < XDanteDeviceSetupNetworkScreen::fieldCount; ++f)
        EXPECT_FALSE (page.XgetField (1, (XDanteDeviceSetupNetworkScreen::XField) f).isVisible());
    EXPECT_FALSE (page.XgetDHCPToggle (1).isVisible());
    EXPECT_TRUE (page.XgetChangeButton().isVisible());
    EXPECT_FALSE (page.XgetApplyButton().isVisible());
    EXPECT_EQ (unit.xproxy().XisIfstatPeriodicQueryEnabled(), false) << "the recording entry keeps the query to itself";

    // The second column stays the dialog's background where its statistics would be drawn.
    const Rectangle<int> secondColumn (195 + c, 225 + 20, c - 5, 20);
    for (const auto& colour : xcolours ("dante-network-one-interface", secondColumn))
        EXPECT_EQ (colour.getARGB(), XGUIConstant::C_dialogScreenBackgroundColour.getARGB());

    for (const auto& [value, text] : { std::pair<unsigned int, const char*> { 999, "999Kbps" }, { 1000, "1Mbps" }, { 1500, "1Mbps" },
                                       { 0, "0Kbps" }, { 4294967295u, "4294967Mbps" } })
        EXPECT_EQ (XDanteDeviceSetupNetworkScreen::XformatUtilisation (value), text);
}

TEST_F (XDanteNetworkPageTest, ApplyChecksTheFieldsAndSendsOnlyWhatChanged)
{
    auto& device = *unit.detail;
    using F = XDanteDeviceSetupNetworkScreen;
    const String question = C_okCancel + xmessage (108) + "Stagebox" + xmessage (36);
    const std::vector<String> none;

    const struct
    {
        const char* name;
        const char* address; const char* mask; const char* gateway; bool dhcp; bool taken;
        StringArray boxes; std::vector<String> sent; bool editingAfter;
    } rows[] = {
        { "other segment", "192.168.1.10", "255.255.255.0", "192.168.2.1", false, true, { question, C_warning + xmessage (352) }, none, true },
        { "zero address", "0.0.0.0", "255.255.255.0", "192.168.1.1", false, true, { question, C_warning + xmessage (351) }, none, true },
        { "bad field", "192.168.1.300", "255.255.255.0", "192.168.1.1", false, true, { question, C_warning + xmessage (53) }, none, true },
        { "same segment", "192.168.1.10", "255.255.255.0", "192.168.1.1", false, true, { question, C_info + xmessage (231) },
          { "XconfigDeviceInterfaceStatic 0 " + String ((int) 0xC0A8010A) + " " + String ((int) 0xFFFFFF00) + " 0 " + String ((int) 0xC0A80101) },
          false },
        { "DHCP with zeros", "0.0.0.0", "0.0.0.0", "0.0.0.0", true, true, { question, C_info + xmessage (231) },
          { "XconfigDeviceInterfaceDynamic 0" }, false },
        { "unchanged", "192.168.1.20", "255.255.255.0", "192.168.1.1", false, true, { question }, none, false },
        { "refused", "192.168.1.11", "255.255.255.0", "192.168.1.1", false, false, { question, C_info + xmessage (55) },
          { "XconfigDeviceInterfaceStatic 0 " + String ((int) 0xC0A8010B) + " " + String ((int) 0xFFFFFF00) + " 0 " + String ((int) 0xC0A80101) },
          false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        xshowOn (device);
        unit.xentry().answer = row.taken;
        xpress (page.XgetChangeButton());
        ASSERT_TRUE (page.XisEditing());
        EXPECT_TRUE (page.XgetApplyButton().isVisible());
        if (row.dhcp)
        {
            xpress (page.XgetDHCPToggle (0));
            EXPECT_FALSE (page.XgetField (0, F::addressField).isEnabled()) << "DHCP on disables the fields at once";
        }
        page.XgetField (0, F::addressField).setText (row.address, false);
        page.XgetField (0, F::maskField).setText (row.mask, false);
        page.XgetField (0, F::gatewayField).setText (row.gateway, false);
        xpress (page.XgetApplyButton());

        EXPECT_EQ (xboxes(), row.boxes);
        auto sent = unit.xentry().take();
        sent.erase (std::remove (sent.begin(), sent.end(), String ("XenableDanteIfstatPeriodicQuery false")), sent.end());
        EXPECT_EQ (sent, row.sent);
        EXPECT_EQ (page.XisEditing(), row.editingAfter);
        EXPECT_EQ (page.XgetApplyButton().isVisible(), row.editingAfter);
        EXPECT_EQ (page.XgetChangeButton().isVisible(), ! row.editingAfter);
        if (String (row.name) == "bad field")
            EXPECT_EQ (page.XgetField (0, F::addressField).getText(), "192.168.1.20") << "the field goes back to the unit's value";
        page.XdeActivateScreen();
    }
}

TEST_F (XDanteNetworkPageTest, ReturnInAFieldParsesItAndAnUnmappedDeviceReadsAsZeros)
{
    using F = XDanteDeviceSetupNetworkScreen;
    auto& device = *unit.detail;
    xshowOn (device);
    xpress (page.XgetChangeButton());
    xtype (page.XgetField (0, F::maskField), "255.255.0.0");
    EXPECT_EQ (page.XgetEditedValue (0, F::maskField), (F::XAddress { 255, 255, 0, 0 }));
    xtype (page.XgetField (0, F::maskField), "255.255");
    EXPECT_EQ (xboxes(), StringArray (C_warning + xmessage (53)));
    EXPECT_EQ (page.XgetField (0, F::maskField).getText(), "255.255.255.0");
    EXPECT_TRUE (unit.xentry().take().empty());

    device.XunMapPhysicalDevice();
    xpress (page.XgetCancelButton());
    EXPECT_EQ (page.XgetField (0, F::addressField).getText(), "0.0.0.0");
    EXPECT_EQ (page.XgetEditedValue (0, F::gatewayField), (F::XAddress {}));
    page.repaint();
    GuiTestSupport::pumpPosted();
}

// A Dante module of a Cabrelon device takes both ports through the device's own network
// settings, over the Cabrelon service to a fake unit; then the success and the disconnect.
TEST_F (XDanteNetworkPageTest, ACabrelonBasedUnitSendsBothPortsToTheDevice)
{
    ASSERT_TRUE (korveltest::PeerNetwork::available());
    using namespace korveltest::cabrelonrequests;
    DeviceRig rig ([&rig] (const korveltest::FakeCabrelonDevice::Frame& frame)
    {
        korveltest::FakeCabrelonDevice::Reply reply;
        if (frame.overTcp && frame.bytes.size() >= 25)
        {
            const korveltest::CabrelonFrameHeader header { 1, rig.device.mac(), korveltest::cabrelonSourceOf (frame.bytes), 1, 0 };
            reply.frames.push_back (korveltest::cabrelonFrame (header, korveltest::cabrelonCpuPayload (
                (uint16_t) (korveltest::cabrelonCommandOf (frame.bytes) | 0x8000), 0, 0, {})));
        }
        return reply;
    });
    ASSERT_TRUE (rig.device.isOpen());
    XCabrelonDeviceProxy cabrelonProxy (&rig.record);
    cabrelonProxy.XobjectInitialize();

    using F = XDanteDeviceSetupNetworkScreen;
    struct Case { const char* name; int interfaces; std::string secondPort; };
    const Case cases[] = { { "two interfaces", 2, std::string ("\x0A\x02\x00\x05" "\x0A\x02\x00\x01" "\xFF\xFF\x00\x00" "\x00", 13) },
                           { "one interface, the second port left to DHCP", 1, std::string (12, '\0') + "\x01" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<XInterfaceSpec> ports { { "192.168.1.20", "255.255.255.0", "192.168.1.1" },
                                            { "10.2.0.5", "255.255.0.0", "10.2.0.1" } };
        ports.resize ((size_t) c.interfaces);
        XDanteUnit module { 0x001DC1000061ll, "Module", 2, ports };
        korveltest::RecordingEntry<XCabrelonPhysicalDevice> entry (&cabrelonProxy);
        entry.XsetDanteAuxDeviceProxy (&module.xproxy());
        auto device = std::unique_ptr<XDanteConnectionDetailDevice> (dynamic_cast<XDanteConnectionDetailDevice*> (
            XBaseObject::XcreateObject (XDanteRouting::C_detailDeviceID, nullptr, &entry)));
        ASSERT_NE (device, nullptr);
        XPhysicalDevice* found = nullptr;
        ASSERT_TRUE (device->XisCabrelonBasedDenteDevice (found));
        rig.device.clearFrames();

        xshowOn (*device);
        xpress (page.XgetChangeButton());
        page.XgetField (0, F::addressField).setText ("192.168.1.30", false);
        xpress (page.XgetApplyButton());

        std::string request;
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&]
        {
            for (const auto& frame : rig.device.frames())
                if (frame.overTcp && korveltest::cabrelonCommandOf (frame.bytes) == 0x000C)
                    request = frame.bytes;
            return ! request.empty();
        }));
        ASSERT_EQ (request.size(), 65u);
        // Port 1 as edited: address, gateway, mask, DHCP; port 2 as the page holds it.
        EXPECT_EQ (request.substr (25 + 13, 13), std::string ("\xC0\xA8\x01\x1E" "\xC0\xA8\x01\x01" "\xFF\xFF\xFF\x00" "\x00", 13));
        EXPECT_EQ (request.substr (25 + 26, 13), c.secondPort);
        EXPECT_EQ (xboxes(), xlist ({ C_okCancel + xmessage (108) + "Module" + xmessage (36), C_info + xmessage (231) }));
        EXPECT_EQ (entry.take(), (std::vector<String> { "XenableDanteIfstatPeriodicQuery true", "XenableDanteIfstatPeriodicQuery false",
                                                        "XcleanupAndDisconnectDevice" }));
        page.XdeActivateScreen();
        entry.XsetDanteAuxDeviceProxy (nullptr);
        GuiTestSupport::pumpPosted();
    }

    // A Cabrelon entry that lost its proxy cannot take the settings: message 55, no disconnect.
    XDanteUnit module { 0x001DC1000062ll, "Module", 2, { { "192.168.1.20", "255.255.255.0", "192.168.1.1" } } };
    korveltest::RecordingEntry<XCabrelonPhysicalDevice> lost (nullptr);
    lost.XsetDanteAuxDeviceProxy (&module.xproxy());
    auto device = std::unique_ptr<XDanteConnectionDetailDevice> (dynamic_cast<XDanteConnectionDetailDevice*> (
        XBaseObject::XcreateObject (XDanteRouting::C_detailDeviceID, nullptr, &lost)));
    ASSERT_NE (device, nullptr);
    XPhysicalDevice* found = nullptr;
    ASSERT_TRUE (device->XisCabrelonBasedDenteDevice (found));
    xshowOn (*device);
    xpress (page.XgetChangeButton());
    xpress (page.XgetApplyButton());
    EXPECT_EQ (xboxes(), xlist ({ C_okCancel + xmessage (108) + "Module" + xmessage (36), C_info + xmessage (55) }));
    EXPECT_EQ (lost.take(), (std::vector<String> { "XenableDanteIfstatPeriodicQuery true", "XenableDanteIfstatPeriodicQuery false" }));
    page.XdeActivateScreen();
    lost.XsetDanteAuxDeviceProxy (nullptr);
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! cabrelonProxy.XisPinned(); }));
}
