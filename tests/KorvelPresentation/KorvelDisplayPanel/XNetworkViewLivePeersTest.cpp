#include "KorvelPresentation/KorvelDisplayPanel/XNetworkViewTestSupport.h"
#include "KorvelDataModel/XPhysicalDeviceManagerTestSupport.h"
#include "KorvelNetwork/CabrelonSideTestSupport.h"
#include "KorvelNetwork/IP232SideTestSupport.h"
#include "KorvelNetwork/KorvelNetworkService/XIP232Service.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelPresentation/KorvelDisplayPanel/XNetworkViewPanel.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVPlainDeviceTiles.h"
#include "support/DeviceModelLibrary.h"
#include "support/FakeCabrelonPeers.h"
#include "support/FakePeers.h"

#include <cstring>
#include <thread>

/*  The network view fed by units in the peer namespace: a Cabrelon DSP processor and an
    IP-to-RS232 adapter, each a fake on its protocol's fixed ports, found by the real services
    (on the fixed ports of the test namespace) and filed by the real proxy managers in the
    registry, whose entries the display shows as tiles. */
namespace XNetworkViewLivePeersTest
{
    using namespace XNetworkViewTest;
    using korveltest::CabrelonMac;
    using korveltest::FakeCabrelonDevice;
    namespace PeerNetwork = korveltest::PeerNetwork;

    const CabrelonMac C_unitMac { 0x00, 0x1C, 0x2B, 0x41, 0x42, 0x43 };
    const CabrelonMac C_everybody { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    constexpr const char* C_unitModel = "NVLiveDSP";
    constexpr const char* C_unitName = "Stage Rack";

    // A flash-capable Cabrelon DSP model (proxy 300002), so that its tile offers Identify.
    class XLiveModels : public korveltest::DeviceModelLibrary
    {
    public:
        XLiveModels()
            : DeviceModelLibrary ("<DEFINITION ID=\"246301\" NAME=\"NV_LIVE_DSP\" BOOT_ID=\"0x6301\" CPU_FW=\"1_0_0\" "
                                  "PROXY_ID=\"300002\" NV_GUI=\"400002\"/>",
                                  { { 706301, C_unitModel, "0x6301" } })
        {
            // The unit's model as the library files it, flash-capable.
            auto* definition = new XTaldorDeviceDefinition();
            const auto element = XDefinitionTest::xparse (String ("<DEFINITION ID=\"706301\" NAME=\"") + C_unitModel + "\" DESC=\""
                                                          + C_unitModel + " unit\" BOOT_ID=\"0x6301\" FLASH=\"TRUE\"/>");
            const auto read = definition->XloadXML (element.get());
            EXPECT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice, read, definition));
        }
    };

    // The device information (0x800E) of the unit: model at 2, MAC at 114, address at 120 and
    // name at 132 of its 1024-byte block, broadcast from the unit.
    std::string xdeviceInformation()
    {
        std::string block (1024, '\0');
        block.replace (2, std::strlen (C_unitModel), C_unitModel);
        std::copy (C_unitMac.begin(), C_unitMac.end(), block.begin() + 114);
        const unsigned char ip[4] = { 10, 77, 0, 2 };
        std::copy (ip, ip + 4, block.begin() + 120);
        block.replace (132, std::strlen (C_unitName), C_unitName);
        return korveltest::cabrelonFrame ({ 2, C_unitMac, C_everybody, 1, 0 }, korveltest::cabrelonCpuPayload (0x800E, 0, 0, block));
    }

    // The registry hears of the real proxy managers (made fresh for the test), and the panel
    // holds the display over it.
    class XLivePeersFixture : public XDisplayFixture
    {
    protected:
        void SetUp() override
        {
            XDisplayFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            ASSERT_TRUE (PeerNetwork::available());
            fixedPorts = std::make_unique<korveltest::FixedPortsLock>();
            ASSERT_TRUE (fixedPorts->isHeld());
            savedNoNetwork = XSystemSetting::XgetInstance()->noNetworkMode;
            XSystemSetting::XgetInstance()->noNetworkMode = false;
            xunits();
            korveltest::registry::clearManagers();
            definitions = std::make_unique<XLiveModels>();
        }

        void TearDown() override
        {
            if (panel != nullptr)
                panel->XclearDisplay();
            panel.reset();
            // The panel's scroll window owned the display.
            display.release();
            // The registry goes before the proxy managers: it still listens to their proxies.
            XPhysicalDeviceManager::XclearInstance();
            korveltest::registry::clearManagers();
            XDisplayFixture::TearDown();
            definitions.reset();
            XSystemSetting::XgetInstance()->noNetworkMode = savedNoNetwork;
            // The fixed ports stay held until the fixture itself goes: the fixtures below end
            // their fake units (which hold those ports in the peer namespace) after this, and a
            // test waiting for the lock would otherwise find a port still bound.
        }

        // The panel 880 wide (its refresh button inside the host window) over the display.
        XNetworkViewPanel& xmakePanel()
        {
            xmakeDisplay();
            viewport.setViewedComponent (nullptr, false);
            panel = std::make_unique<XNetworkViewPanel>();
            panel->setBounds (0, 0, 880, 540);
            host->addAndMakeVisible (panel.get());
            panel->XsetDisplay (display.get());
            XPhysicalDeviceManager::XgetInstance()->XstartService (false);
            GuiTestSupport::pumpMessages (10);
            return *panel;
        }

        std::unique_ptr<korveltest::FixedPortsLock> fixedPorts;
        std::unique_ptr<XLiveModels> definitions;
        std::unique_ptr<XNetworkViewPanel> panel;
        bool savedNoNetwork = false;
    };

    //==============================================================================
    // A Cabrelon DSP unit: the fake answers the service's device-information request with its
    // information, and answers every request over TCP with its code | 0x8000.
    class XLiveCabrelonFixture : public XLivePeersFixture
    {
    protected:
        void SetUp() override
        {
            XLivePeersFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            korveltest::FakeCabrelonDeviceSettings settings;
            settings.mac = C_unitMac;
            settings.enterNamespace = &PeerNetwork::enterOnThisThread;
            unit = std::make_unique<FakeCabrelonDevice> (settings, [] (const FakeCabrelonDevice::Frame& frame)
            {
                FakeCabrelonDevice::Reply reply;
                const auto command = korveltest::cabrelonCommandOf (frame.bytes);
                if (! frame.overTcp && command == 0x000E)
                    reply.frames.push_back (xdeviceInformation());
                else if (frame.overTcp && frame.bytes.size() > 20)
                    reply.frames.push_back (korveltest::cabrelonFrame ({ 1, C_unitMac, korveltest::cabrelonSourceOf (frame.bytes), 1, 0 },
                                                                       korveltest::cabrelonCpuPayload ((uint16_t) (command | 0x8000))));
                return reply;
            });
            ASSERT_TRUE (unit->isOpen());
            ASSERT_EQ (unit->udpPort(), 10002);
            // The service starts and stops as the controller's workers do it, off the message thread.
            std::thread ([this] { running = std::make_unique<korveltest::cabrelonside::RunningCabrelonService> (
                                      korveltest::cabrelonside::RunningCabrelonService::Options { false, 10002, 10001, nullptr }); }).join();
            ASSERT_TRUE (running->started);
            XCabrelonDeviceProxyManager::XgetInstance()->XstartService (KorvelDSPDeviceProxyBehaviourPartialRead);
        }

        void TearDown() override
        {
            if (running != nullptr)
                XCabrelonDeviceProxyManager::XgetInstance()->XstopService();
            XLivePeersFixture::TearDown();
            if (running != nullptr)
                std::thread ([this] { running.reset(); }).join();
            unit.reset();
        }

        std::vector<std::string> xframesOf (uint16_t command, bool overTcp) const
        {
            std::vector<std::string> found;
            for (const auto& frame : unit->frames())
                if (frame.overTcp == overTcp && korveltest::cabrelonCommandOf (frame.bytes) == command)
                    found.push_back (frame.bytes);
            return found;
        }

        std::unique_ptr<FakeCabrelonDevice> unit;
        std::unique_ptr<korveltest::cabrelonside::RunningCabrelonService> running;
    };

    // The refresh button (a real click) broadcasts the device-information request; the unit's
    // answer makes its proxy, its registry entry and its tile; Identify on the tile (a real
    // click) makes the unit flash its front panel.
    TEST_F (XLiveCabrelonFixture, RefreshFindsTheUnitWhoseTileIdentifiesIt)
    {
        auto& shown = xmakePanel();
        ASSERT_NE (shown.XgetRefreshButton(), nullptr);
        ASSERT_TRUE (display->XgetTiles().isEmpty());

        ASSERT_TRUE (GuiTestSupport::xdotoolClickAt (shown.XgetRefreshButton()->getScreenBounds().getCentre()));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! xframesOf (0x000E, false).empty(); }))
            << "the refresh sent no device-information request to the unit";
        // A UDP CPU frame from the controller's own MAC to everybody: command 0x000E, preset 0, number 0.
        const auto expected = korveltest::cabrelonFrame ({ 2, korveltest::cabrelonside::C_ownMac, C_everybody, 1, 0 },
                                                         korveltest::cabrelonCpuPayload (0x000E));
        EXPECT_EQ (String::toHexString (xframesOf (0x000E, false)[0].data(), (int) xframesOf (0x000E, false)[0].size()),
                   String::toHexString (expected.data(), (int) expected.size()));

        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return display->XgetTiles().size() == 1; }))
            << "the unit's answer gave no tile";
        auto* tile = display->XgetTiles()[0];
        const auto unitID = (int64) korveltest::cabrelonside::idOf (C_unitMac);
        auto* filed = XPhysicalDeviceManager::XgetInstance()->XgetDevice (unitID);
        ASSERT_NE (filed, nullptr);
        EXPECT_EQ (tile->XgetDataModel(), static_cast<XComponent*> (filed));
        EXPECT_NE (dynamic_cast<XCabrelonPhysicalDevice*> (filed), nullptr);
        EXPECT_EQ (tile->XgetComponentName(), C_unitName);
        // The entry is filed first and marked online as the proxy takes the answer in: on a
        // loaded machine the tile may show it for a moment before that.
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return tile->XisDeviceOnline(); }));
        EXPECT_EQ (tile->getPosition(), Point<int> (20, 35));

        // The tile shows nothing of the status words until the unit reports them: its heartbeat
        // (0x8000, the status word in the payload-number field) says it is muted.
        auto& identify = tile->XgetIdentifyButton();
        EXPECT_EQ (identify.getParentComponent(), nullptr);
        ASSERT_TRUE (unit->sendDatagram (PeerNetwork::C_controllerAddress, 10002,
                                         korveltest::cabrelonFrame ({ 2, C_unitMac, C_everybody, 1, 0 },
                                                                    korveltest::cabrelonCpuPayload (0x8000, 0, (uint16_t) KorvelDeviceStatusMute))));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return identify.getParentComponent() == tile && identify.isShowing(); }))
            << "a flash-capable unit that is not flashing offers Identify";
        ASSERT_TRUE (GuiTestSupport::xdotoolClickAt (identify.getScreenBounds().getCentre()));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! xframesOf (0x000D, true).empty(); }))
            << "Identify sent no front-panel flash request to the unit";
        const auto flash = xframesOf (0x000D, true)[0];
        // Over TCP from the controller's MAC to the unit's: a CPU frame, front-panel flash
        // (0x000D), preset 0, number 0, then the switch byte 1 (on).
        const auto wanted = korveltest::cabrelonFrame ({ 1, korveltest::cabrelonside::C_ownMac, C_unitMac, 1, 0 },
                                                       korveltest::cabrelonCpuPayload (0x000D, 0, 0, std::string (1, '\x01')));
        EXPECT_EQ (String::toHexString (flash.data(), (int) flash.size()), String::toHexString (wanted.data(), (int) wanted.size()));
    }

    //==============================================================================
    // An IP-to-RS232 adapter in the peer namespace on the adapters' port, answering the IP232
    // service's discovery with its report; the registry files it and the display shows its tile
    // with the adapter's name and address.
    class XLiveAdapterFixture : public XLivePeersFixture
    {
    protected:
        void TearDown() override
        {
            if (service != nullptr)
                XIP232DeviceProxyManager::XgetInstance()->XstopService();
            XLivePeersFixture::TearDown();
            if (service != nullptr)
                std::thread ([this]
                {
                    service->XstopService();
                    EXPECT_TRUE (XNetworkIO::XstopThread (service, 3000));
                    service->XstopClient();
                }).join();
            adapter.reset();
        }

        std::vector<unsigned char> xreport()
        {
            XIP232DeviceID record;
            record.XsetDeviceID (C_adapterID);
            record.XsetDeviceMac (C_adapterMac);
            unsigned char bytes[4] = { 10, 77, 0, 2 };
            record.XsetDeviceIP (bytes);
            const unsigned char mask[4] = { 255, 255, 255, 0 };
            record.XsetDeviceSubnetMask (mask);
            record.XsetDevicePort (5000);
            record.XsetMode (1);
            record.XsetBaudRate (9600);
            record.XsetVersionStatus (0x12);
            return korveltest::ip232ReplyOf (record);
        }

        static constexpr unsigned long long C_adapterID = 0x0090E8000041ull;
        const unsigned char C_adapterMac[6] = { 0x00, 0x90, 0xE8, 0x00, 0x00, 0x41 };
        std::unique_ptr<korveltest::FakeIP232Adapter> adapter;
        XIP232Service* service = nullptr;
        XIP232DeviceID own;
    };

    TEST_F (XLiveAdapterFixture, DiscoveredAdapterGetsATileWithItsNameAndAddress)
    {
        const int port = XIP232Service::C_settings.port;
        ASSERT_EQ (port, 1500) << "the adapters' fixed port";
        const auto report = xreport();
        ASSERT_TRUE (PeerNetwork::run ([&] { adapter = std::make_unique<korveltest::FakeIP232Adapter> (port, report); }));
        ASSERT_NE (adapter, nullptr);
        std::thread ([this]
        {
            service = XIP232Service::XgetInstance();
            service->XstartClient();
            EXPECT_TRUE (service->XstartService (&own));
        }).join();
        xmakePanel();
        XIP232DeviceProxyManager::XgetInstance()->XstartService();

        service->xsendDiscoveryMessage();
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return adapter->discoveryCount() > 0; }))
            << "the discovery did not reach the adapter";
        // The discovery: the 40 bytes "0123456789" four times, broadcast to the adapters' port.
        EXPECT_EQ (adapter->datagrams()[0].bytes, "0123456789012345678901234567890123456789");
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return display->XgetTiles().size() == 1; }))
            << "the adapter's report gave no tile";

        auto* tile = dynamic_cast<XNVIP232DeviceGUIComponent*> (display->XgetTiles()[0]);
        ASSERT_NE (tile, nullptr);
        auto* filed = XPhysicalDeviceManager::XgetInstance()->XgetDevice ((int64) C_adapterID);
        ASSERT_NE (filed, nullptr);
        EXPECT_EQ (tile->XgetDataModel(), static_cast<XComponent*> (filed));
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return tile->XisDeviceOnline(); }));
        // The report carries no name: an adapter is known by its record's default, "NET-232".
        EXPECT_EQ (tile->XgetComponentName(), "NET-232");
        const auto ip = filed->XgetDeviceIp();
        ASSERT_TRUE (ip.has_value());
        EXPECT_EQ (XUtility::XconvertIpAddressToString (ip->data()), "10.77.0.2") << "the address the tile shows";

        // On the screen: the tile's body and its online badge.
        const auto file = GuiTestSupport::screenshot ("nv-live-ip232");
        const auto screen = GuiTestSupport::loadScreenshot (file);
        ASSERT_TRUE (screen.isValid()) << file.getFullPathName();
        const auto body = xscreenPixel (screen, *tile, { 300, 110 });
        EXPECT_TRUE (xnearColour (body, Colour (C_bodyColour), 2)) << body.toDisplayString (true);
        const auto badge = xscreenPixel (screen, *tile, { 33, 9 });
        EXPECT_TRUE (xnearColour (badge, Colours::green, 10)) << "online badge " << badge.toDisplayString (true);
    }
}
