#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XIP232PhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupDialog.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelDataModel/XPhysicalDeviceManagerTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232ConfigurationWatch.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ConfigMessage.h"
#include "KorvelNetwork/IP232SideTestSupport.h"
#include "KorvelNetwork/KorvelNetworkService/XIP232Service.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxyManager.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XUtility.h"
#include "XConsoleDialogTestSupport.h"
#include "support/FakePeers.h"
#include "support/PeerNetwork.h"
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

using namespace XConsoleDialogTest;
using namespace korveltest;

namespace XIP232DeviceSetupDialogTest
{
    constexpr unsigned long long C_adapterID = 0x0090E8000031ull;
    const unsigned char C_adapterMac[6] = { 0x00, 0x90, 0xE8, 0x00, 0x00, 0x31 };

    struct XAdapterValues
    {
        const char* ip = "192.168.1.20";
        const char* mask = "255.255.255.0";
        const char* gateway = "192.168.1.1";
        unsigned short port = 5000;
        unsigned char mode = 3;
        unsigned int baudRate = 9600;
        unsigned char line = 0x1B;
        const char* target = "10.0.0.5";
        unsigned short targetPort = 4001;
    };

    // An adapter as the network view hands it to the dialog: its proxy with the record it
    // reported, and the registry entry bound to that proxy.
    struct XAdapter
    {
        // `gateway` false: the entry is bound to a proxy that is no adapter's, which cannot send a
        // configuration.
        explicit XAdapter (const XAdapterValues& values = {}, bool online = true, const String& name = "Gateway 1",
                           unsigned long long id = C_adapterID, bool gateway = true)
        {
            XIP232DeviceID record;
            record.XsetDeviceID (id);
            record.XsetDeviceMac (C_adapterMac);
            record.XsetDeviceName (name);
            record.XsetVersionStatus (0x12);
            unsigned char bytes[4];
            XUtility::XconvertStringToIPAddress (values.ip, bytes);
            record.XsetDeviceIP (bytes);
            XUtility::XconvertStringToIPAddress (values.mask, bytes);
            record.XsetDeviceSubnetMask (bytes);
            XUtility::XconvertStringToIPAddress (values.gateway, bytes);
            record.XsetDeviceGateway (bytes);
            record.XsetDevicePort (values.port);
            record.XsetMode (values.mode);
            record.XsetBaudRate (values.baudRate);
            record.XsetCommParam (values.line);
            XUtility::XconvertStringToIPAddress (values.target, bytes);
            record.XsetTargetIP (bytes);
            record.XsetTargetPort (values.targetPort);

            if (gateway)
                proxy = std::make_unique<XIP232DeviceProxy> (&record);
            else
                proxy = std::make_unique<XDeviceProxy> (&record);
            proxy->XsetProxyOnlineStatus (online);
            entry = std::make_unique<XIP232PhysicalDevice> (proxy.get());
        }

        ~XAdapter()
        {
            entry.reset();
            // A configuration still on a worker holds the proxy.
            waitUntil ([this] { return proxy->XgetPinCount() == 0; }, C_faultWaitMs);
        }

        std::unique_ptr<XDeviceProxy> proxy;
        std::unique_ptr<XIP232PhysicalDevice> entry;
    };

    // The IP232 service's sending side and a fake adapter on a port of the test's own.
    struct XAdapterOnTheWire
    {
        XAdapterOnTheWire() : saved (XIP232Service::C_settings)
        {
            XIP232Service::C_settings.port = pickFreeUdpPort();
            XIP232Service::XgetInstance()->XstartClient();
            adapter = std::make_unique<FakeIP232Adapter> (XIP232Service::C_settings.port, std::vector<unsigned char> {});
        }

        ~XAdapterOnTheWire()
        {
            XIP232Service::XgetInstance()->XstopClient();
            XIP232Service::C_settings = saved;
        }

        // The configuration datagrams so far, after waiting for `count` of them.
        std::vector<std::string> xconfigurations (size_t count)
        {
            GuiTestSupport::pumpUntil ([&] { return adapter->configurations().size() >= count; }, C_faultWaitMs);
            return adapter->configurations();
        }

        XIP232ServiceSettings saved;
        std::unique_ptr<FakeIP232Adapter> adapter;
    };

    // The fields of a configuration datagram: addresses reversed, numbers low byte first.
    String xaddressAt (const std::string& datagram, size_t offset)
    {
        unsigned char bytes[4];
        for (size_t i = 0; i < 4; ++i)
            bytes[i] = (unsigned char) datagram[offset + 3 - i];
        return XUtility::XconvertIpAddressToString (bytes);
    }

    unsigned int xnumberAt (const std::string& datagram, size_t offset, int size)
    {
        unsigned int value = 0;
        for (int i = size; --i >= 0;)
            value = (value << 8) | (unsigned char) datagram[offset + (size_t) i];
        return value;
    }

    class XIP232DialogTest : public XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogFixture::SetUp();
            if (IsSkipped())
                return;
            dialog = XIP232DeviceSetupDialog::XgetInstance();
        }

        void TearDown() override
        {
            XConsoleDialogFixture::TearDown();
            if (dialog != nullptr)
                dialog->XdeactivateDialog();
            XIP232DeviceSetupDialog::XclearInstance();
            XPhysicalDeviceManager::XclearInstance();
        }

        // Binds the adapter, chooses the tab and shows the dialog as the adapter's tile does.
        void xopen (XPhysicalDevice* device, int tab = 0)
        {
            dialog->setCurrentTabIndex (tab);
            dialog->XsetupDevice (device);
            xshow (*dialog, XLabelText::XgetLabel (216));
        }

        // Clicks the button and waits for what the click posted.
        void xclick (Button& button)    { xpress (button); }

        String xtexts()
        {
            auto joined = responder.texts.joinIntoString ("|");
            responder.texts.clear();
            return joined;
        }

        XIP232DeviceSetupDialog* dialog = nullptr;
    };
    //==========================================================================
    /*  An adapter in the peer namespace on the adapters' fixed port, found by the real IP232
        service on that port here and filed by the real proxy manager in the registry: the entry
        the dialog is opened on is the one the adapter's reports update. The adapter either
        applies every configuration that names its MAC (its later replies report the new
        settings) or ignores them all. */
    class XIP232LiveAdapterTest : public XIP232DialogTest
    {
    protected:
        void SetUp() override
        {
            XIP232DialogTest::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            ASSERT_TRUE (korveltest::PeerNetwork::available());
            fixedPorts = std::make_unique<FixedPortsLock>();
            ASSERT_TRUE (fixedPorts->isHeld());
            ASSERT_EQ (XIP232Service::C_settings.port, 1500) << "the adapters' fixed port";
            savedNoNetwork = XSystemSetting::XgetInstance()->noNetworkMode;
            XSystemSetting::XgetInstance()->noNetworkMode = false;
            savedWait = XIP232ConfigurationWatch::C_replyWaitMs;
            XPhysicalDeviceManager::XclearInstance();
            korveltest::registry::clearManagers();
        }

        void TearDown() override
        {
            XIP232DialogTest::TearDown();
            if (service != nullptr)
            {
                XIP232DeviceProxyManager::XgetInstance()->XstopService();
                XPhysicalDeviceManager::XclearInstance();
                korveltest::registry::clearManagers();
                std::thread ([this]
                {
                    service->XstopService();
                    service->XstopClient();
                }).join();
            }
            adapter.reset();
            XIP232ConfigurationWatch::C_replyWaitMs = savedWait;
            XSystemSetting::XgetInstance()->noNetworkMode = savedNoNetwork;
            fixedPorts.reset();
        }

        // Starts the adapter and the controller's side; the registry's entry of the adapter, or
        // null when none came.
        XIP232PhysicalDevice* xfindAdapter (bool takesConfigurations)
        {
            auto state = std::make_shared<XIP232DeviceID>();
            state->XsetDeviceID (C_adapterID);
            state->XsetDeviceMac (C_adapterMac);
            state->XsetVersionStatus (0x12);
            const unsigned char ip[4] = { 10, 77, 0, 2 }, mask[4] = { 255, 255, 255, 0 }, gateway[4] = { 10, 77, 0, 1 };
            state->XsetDeviceIP (ip);
            state->XsetDeviceSubnetMask (mask);
            state->XsetDeviceGateway (gateway);
            state->XsetDevicePort (5000);
            state->XsetMode (3);
            state->XsetBaudRate (9600);
            state->XsetCommParam (3);

            FakeIP232Adapter::TakeConfiguration take;
            if (takesConfigurations)
                take = [state] (const std::string& bytes)
                {
                    std::string datagram (bytes);
                    XIP232ConfigMessage configuration;
                    unsigned short offset = 0;
                    if (! configuration.XinitializeMessage (&offset, reinterpret_cast<unsigned char*> (datagram.data()), (unsigned int) datagram.size())
                        || datagram.compare (0, 6, reinterpret_cast<const char*> (C_adapterMac), 6) != 0)
                        return std::vector<unsigned char> {};
                    configuration.XreadMessage (state.get());
                    return ip232ReplyOf (*state);
                };
            const auto first = ip232ReplyOf (*state);
            if (! korveltest::PeerNetwork::run ([&] { adapter = std::make_unique<FakeIP232Adapter> (1500, first, take); }) || adapter == nullptr)
                return nullptr;

            std::thread ([this]
            {
                auto* started = XIP232Service::XgetInstance();
                started->XstartClient();
                if (started->XstartService (&own))
                    service = started;
                else
                    started->XstopClient();
            }).join();
            if (service == nullptr)
                return nullptr;
            XPhysicalDeviceManager::XgetInstance()->XstartService (false);
            XIP232DeviceProxyManager::XgetInstance()->XstartService();

            service->xsendDiscoveryMessage();
            // The entry is filed before its proxy has seen the adapter online, and the network
            // screen enables its change button only for an adapter online when it is shown: the
            // user opens the dialog on an adapter that is online.
            XPhysicalDevice* filed = nullptr;
            GuiTestSupport::pumpUntil ([&]
            {
                filed = XPhysicalDeviceManager::XgetInstance()->XgetDevice ((int64) C_adapterID);
                return filed != nullptr && filed->XisDeviceOnline();
            });
            return dynamic_cast<XIP232PhysicalDevice*> (filed);
        }

        // The dialog opened on the network screen of the adapter's entry; null when no entry came.
        XIP232DeviceSetupNetworkScreen* xopenNetworkScreen (bool takesConfigurations)
        {
            entry = xfindAdapter (takesConfigurations);
            if (entry == nullptr)
                return nullptr;
            xopen (entry, 1);
            return &dialog->XgetNetworkScreen();
        }

        // Waits until the responder was told `text`.
        bool xtold (const String& text, int timeoutMs = C_faultWaitMs)
        {
            return GuiTestSupport::pumpUntil ([&] { return responder.texts.contains (text); }, timeoutMs);
        }

        std::unique_ptr<FixedPortsLock> fixedPorts;
        std::unique_ptr<FakeIP232Adapter> adapter;
        XIP232PhysicalDevice* entry = nullptr;
        XIP232Service* service = nullptr;
        XIP232DeviceID own;
        bool savedNoNetwork = false;
        int savedWait = 0;
    };
}

using namespace XIP232DeviceSetupDialogTest;

//==============================================================================
TEST_F (XIP232DialogTest, TabsPassTheBindingOnAndDoneLetsGo)
{
    EXPECT_EQ (dialog->getNumTabs(), 3);
    EXPECT_EQ (dialog->getTabNames().joinIntoString ("|"), "General|Network|Serial Interface");
    EXPECT_EQ (dialog->XgetActiveTabIndex(), -1);
    EXPECT_EQ (dialog->getTabBarDepth(), 25);

    // Without a device nothing is activated, and tab changes do nothing.
    dialog->XsetupDevice (nullptr);
    dialog->setCurrentTabIndex (1);
    EXPECT_EQ (dialog->XgetActiveTabIndex(), -1);
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ (dialog->XgetScreen (tab)->XgetDevice(), nullptr);

    XAdapter adapter;
    xopen (adapter.entry.get(), 0);
    EXPECT_EQ (dialog->XgetActiveTabIndex(), 0);
    EXPECT_EQ (dialog->XgetGeneralScreen().XgetDevice(), adapter.entry.get());

    // Widths: 600 gives every screen 576; below 504 every screen is 480 wide.
    EXPECT_EQ (dialog->XgetSerialScreen().getWidth(), 576);
    dialog->setSize (503, 500);
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ (dialog->XgetScreen (tab)->getWidth(), 480);
    dialog->setSize (600, 500);

    struct Step { int tab; const char* bound; };
    const Step steps[] = { { 2, "serial" }, { 1, "network" }, { 0, "general" } };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.bound);
        GuiTestSupport::click (*dialog->getTabbedButtonBar().getTabButton (step.tab));
        GuiTestSupport::pumpPosted();
        EXPECT_EQ (dialog->XgetActiveTabIndex(), step.tab);
        for (int tab = 0; tab < 3; ++tab)
            EXPECT_EQ (dialog->XgetScreen (tab)->XgetDevice(), tab == step.tab ? adapter.entry.get() : nullptr);
    }

    // The dialog's outline and the Done button below the screens.
    const auto pixels = xscreenshotPixels (*dialog, "ip232-dialog-general", { { 0, 250 }, { 300, 475 } });
    EXPECT_EQ (pixels[0], Colours::grey.getARGB());
    EXPECT_EQ (dialog->XgetDoneButton().getBounds(), Rectangle<int> (263, 456, 70, 30));

    // A real click on Done. The pointer leaves first: a synchronous move to where the pointer
    // already is (a repeated run) would wait for a motion that never comes.
    ASSERT_TRUE (GuiTestSupport::runXdotool ({ "mousemove", "0", "0" }));
    ASSERT_TRUE (GuiTestSupport::xdotoolClickAt (dialog->XgetDoneButton().getScreenBounds().getCentre()));
    EXPECT_EQ (xresult(), 0);
    EXPECT_TRUE (xdialogClosed());
    EXPECT_EQ (dialog->XgetDevice(), nullptr);
    EXPECT_EQ (dialog->XgetActiveTabIndex(), -1);
    EXPECT_EQ (dialog->XgetGeneralScreen().XgetDevice(), nullptr);
}

TEST_F (XIP232DialogTest, ClosingTheWindowKeepsTheScreenBoundUntilTheNextSetUp)
{
    struct Close
    {
        const char* name;
        std::function<bool (XIP232DeviceSetupDialog&)> close;
    };
    const Close closes[] = {
        { "close button", [] (XIP232DeviceSetupDialog& d) { return xcloseButton (d); } },
        { "real Escape", [] (XIP232DeviceSetupDialog& d) { return xrealEscape (d.XgetDoneButton()); } },
    };
    for (const auto& close : closes)
    {
        SCOPED_TRACE (close.name);
        recorder.calls.clear();
        XAdapter first, second ({}, true, "Gateway 2", C_adapterID + 1);
        xopen (first.entry.get(), 1);
        ASSERT_TRUE (close.close (*dialog));
        EXPECT_EQ (xresult(), 1);
        EXPECT_TRUE (xdialogClosed());
        EXPECT_EQ (dialog->XgetNetworkScreen().XgetDevice(), first.entry.get());

        // The next set-up binds the new adapter in place of the first.
        dialog->XsetupDevice (second.entry.get());
        EXPECT_EQ (dialog->XgetNetworkScreen().XgetDevice(), second.entry.get());

        // An adapter that goes while bound: the screen and the dialog forget it, and a later tab
        // change binds nothing.
        second.entry.reset();
        EXPECT_EQ (dialog->XgetNetworkScreen().XgetDevice(), nullptr);
        EXPECT_EQ (dialog->XgetDevice(), nullptr);
        dialog->setCurrentTabIndex (2);
        EXPECT_EQ (dialog->XgetSerialScreen().XgetDevice(), nullptr);
        dialog->XdeactivateDialog();
    }
}

//==============================================================================
// After the program's end there is no registry to check a new name against: the screen asks
// nothing, shows nothing, renames nothing and makes no registry nobody clears. In a process of
// its own: the end holds for the rest of the process.
TEST_F (XIP232DialogTest, AfterTheEndANewNameIsNeitherCheckedNorAskedAbout)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    XAdapter adapter;
    xopen (adapter.entry.get(), 0);
    auto& screen = dialog->XgetGeneralScreen();

    EXPECT_EXIT ({
        XLogger::C_CurrentLogLevel = (int) XLogLevelNone;
        XPhysicalDeviceManager::XclearInstance (XAfterClear::noneEver);
        responder.answer = true;
        xclick (screen.XgetModifyButton());
        xtype (screen.XgetNameField(), "Hall Gateway");
        const auto texts = xtexts();
        const bool unchanged = adapter.entry->XgetDeviceName() == "Gateway 1";
        const bool none = XPhysicalDeviceManager::XgetInstance() == nullptr;

        if (texts.isNotEmpty() || ! unchanged || ! none)
            std::fprintf (stderr, "boxes: [%s], renamed: %d, a registry after the end: %d\n", texts.toRawUTF8(), (int) ! unchanged, (int) ! none);

        std::fflush (nullptr);
        std::_Exit (texts.isEmpty() && unchanged && none ? 0 : 1);
    }, ::testing::ExitedWithCode (0), "");
}

TEST_F (XIP232DialogTest, GeneralScreenRefusesEveryNameItCannotGiveTheAdapter)
{
    // Another adapter of the registry bears "Stage Gateway".
    XAdapter other ({}, true, "Stage Gateway", C_adapterID + 7);
    XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (other.proxy.get());
    // The registry now listens to that adapter's proxy and holds an entry bound to it: the
    // registry goes first, before the proxy does at the end of this test.
    struct XRegistryFirst
    {
        ~XRegistryFirst()    { XPhysicalDeviceManager::XclearInstance(); }
    } registryFirst;
    ASSERT_FALSE (XPhysicalDeviceManager::XgetInstance()->XcheckAvailableDeviceName ("Stage Gateway"));

    XAdapter adapter;
    xopen (adapter.entry.get(), 0);
    auto& screen = dialog->XgetGeneralScreen();
    EXPECT_EQ (screen.getHeight(), 190);
    EXPECT_EQ (screen.XgetNameField().getText(), "Gateway 1");
    EXPECT_FALSE (screen.XgetNameField().isEnabled());
    EXPECT_TRUE (screen.XgetModifyButton().isEnabled());
    EXPECT_EQ (screen.XgetModifyButton().getBounds(), Rectangle<int> (406, 30, 50, 25));

    struct Entry
    {
        const char* typed;
        bool answer;
        String messages;
    };
    const String question = XLiteral::XgetString (103) + "\"Hall Gateway\"" + XLiteral::XgetString (36);
    const Entry entries[] = {
        { "Gateway 1", true, XLiteral::XgetString (101) },
        { "   ", true, XLiteral::XgetString (51) },
        { "Stage Gateway", true, XLiteral::XgetString (52) },
        // Asked, and refused whatever the answer: nothing renames an adapter.
        { "Hall Gateway", true, question + "|" + XLiteral::XgetString (327) },
        { "Hall Gateway", false, question },
    };
    for (const auto& entry : entries)
    {
        SCOPED_TRACE (entry.typed);
        responder.answer = entry.answer;
        xclick (screen.XgetModifyButton());
        ASSERT_TRUE (screen.XisEditing());
        EXPECT_EQ (screen.XgetModifyButton().getButtonText(), "Apply");
        EXPECT_TRUE (screen.XgetCancelButton().isShowing());
        xtype (screen.XgetNameField(), entry.typed);
        EXPECT_EQ (xtexts(), entry.messages);
        EXPECT_FALSE (screen.XisEditing());
        EXPECT_EQ (screen.XgetNameField().getText(), "Gateway 1");
        EXPECT_FALSE (screen.XgetNameField().isEnabled());
        EXPECT_EQ (screen.XgetModifyButton().getButtonText(), "Modify");
        EXPECT_FALSE (screen.XgetCancelButton().isShowing());
    }

    // Escape and Cancel drop the entry without a word.
    xclick (screen.XgetModifyButton());
    xtypeThenEscape (screen.XgetNameField(), "Foyer");
    xclick (screen.XgetModifyButton());
    screen.XgetNameField().setText ("Lobby");
    xclick (screen.XgetCancelButton());
    EXPECT_EQ (xtexts(), "");
    EXPECT_EQ (screen.XgetNameField().getText(), "Gateway 1");
    EXPECT_EQ (adapter.entry->XgetDeviceName(), "Gateway 1");

    // The identity group draws its box beside the screen's background.
    const auto pixels = xscreenshotPixels (screen, "ip232-general", { { 20, 100 }, { 50, 120 } });
    EXPECT_EQ (pixels[0], XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
    EXPECT_NE (pixels[1], XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
}

TEST_F (XIP232DialogTest, AnOfflineAdapterShowsItsSettingsWithoutChangeButtons)
{
    XAdapter adapter ({}, false);
    xopen (adapter.entry.get(), 0);
    EXPECT_FALSE (dialog->XgetGeneralScreen().XgetModifyButton().isEnabled());
    EXPECT_EQ (dialog->XgetGeneralScreen().XgetNameField().getText(), "Gateway 1");

    dialog->setCurrentTabIndex (1);
    EXPECT_FALSE (dialog->XgetNetworkScreen().XgetChangeButton().isEnabled());
    EXPECT_EQ (dialog->XgetNetworkScreen().XgetIPField().getText(), "192.168.1.20");
    EXPECT_EQ (dialog->XgetNetworkScreen().getHeight(), 175);

    dialog->setCurrentTabIndex (2);
    EXPECT_FALSE (dialog->XgetSerialScreen().XgetModifyButton().isEnabled());
    EXPECT_EQ (dialog->XgetSerialScreen().getHeight(), 420);
}

//==============================================================================
TEST_F (XIP232DialogTest, NetworkFieldsRefuseWhatIsNoAddressOrPortAndApplySendsTheConfiguration)
{
    XAdapterOnTheWire wire;
    XAdapter adapter;
    xopen (adapter.entry.get(), 1);
    auto& screen = dialog->XgetNetworkScreen();
    ASSERT_NE (screen.XgetWorkingRecord(), nullptr);
    EXPECT_EQ (screen.XgetPortField().getText(), "5000");
    EXPECT_EQ (screen.XgetSubnetMaskField().getText(), "255.255.255.0");
    EXPECT_FALSE (screen.XgetIPField().isEnabled());

    xclick (screen.XgetChangeButton());
    ASSERT_TRUE (screen.XisEditing());
    EXPECT_TRUE (screen.XgetIPField().isEnabled());
    EXPECT_FALSE (screen.XgetChangeButton().isShowing());
    EXPECT_TRUE (screen.XgetApplyButton().isShowing());

    struct Entry
    {
        const char* typed;
        bool refused;
        const char* shown;
    };
    const Entry ports[] = {
        { "0", true, "5000" }, { "-1", true, "5000" }, { "65536", true, "5000" },
        { "1", false, "1" }, { "65535", false, "65535" },
    };
    for (const auto& port : ports)
    {
        SCOPED_TRACE (port.typed);
        xtype (screen.XgetPortField(), port.typed);
        EXPECT_EQ (xtexts(), port.refused ? XLiteral::XgetString (53) : String());
        EXPECT_EQ (screen.XgetPortField().getText(), port.shown);
    }
    EXPECT_EQ (screen.XgetStoredPort(), 65535);

    const Entry addresses[] = {
        { "1.2.3", true, "192.168.1.20" }, { "192.168.1.256", true, "192.168.1.20" }, { "192.168.1.30", false, "192.168.1.30" },
    };
    for (const auto& address : addresses)
    {
        SCOPED_TRACE (address.typed);
        xtype (screen.XgetIPField(), address.typed);
        EXPECT_EQ (xtexts(), address.refused ? XLiteral::XgetString (53) : String());
        EXPECT_EQ (screen.XgetIPField().getText(), address.shown);
    }

    // Return in the gateway field stores it and sends nothing.
    xtype (screen.XgetGatewayField(), "192.168.1.254");
    EXPECT_EQ (screen.XgetStoredGateway(), "192.168.1.254");
    EXPECT_TRUE (screen.XisEditing());
    GuiTestSupport::pumpMessages (100);
    EXPECT_TRUE (wire.adapter->configurations().empty());

    xclick (screen.XgetApplyButton());
    // Sent: whether the adapter took it shows in its next report.
    EXPECT_EQ (xtexts(), XIP232ConfigurationWatch::C_sentText);
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_FALSE (screen.XgetIPField().isEnabled());
    EXPECT_TRUE (screen.XgetChangeButton().isShowing());
    EXPECT_FALSE (screen.XgetApplyButton().isShowing());

    const auto sent = wire.xconfigurations (1);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].substr (0, 6), std::string (reinterpret_cast<const char*> (C_adapterMac), 6));
    EXPECT_EQ (xaddressAt (sent[0], 18), "192.168.1.30");
    EXPECT_EQ (xnumberAt (sent[0], 22, 2), 65535u);
    EXPECT_EQ (xaddressAt (sent[0], 24), "192.168.1.254");
    EXPECT_EQ (xaddressAt (sent[0], 36), "255.255.255.0");
    // The serial settings stay as the adapter reported them.
    EXPECT_EQ ((int) (unsigned char) sent[0][28], 3);
    EXPECT_EQ (xnumberAt (sent[0], 29, 3), 9600u);
    EXPECT_EQ (xaddressAt (sent[0], 12), "10.0.0.5");

    // A refused field on Apply ends the editing and sends nothing.
    xclick (screen.XgetChangeButton());
    xtype (screen.XgetSubnetMaskField(), "255.255.0", false);
    xclick (screen.XgetApplyButton());
    EXPECT_EQ (xtexts(), XLiteral::XgetString (53));
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_EQ (screen.XgetSubnetMaskField().getText(), "255.255.255.0");
    GuiTestSupport::pumpMessages (100);
    EXPECT_EQ (wire.adapter->configurations().size(), 1u);

}

TEST_F (XIP232DialogTest, AConfigurationThatCannotBeHandedOverIsReportedAsAFailure)
{
    // The entry's proxy is no adapter's: nothing can send the configuration.
    XAdapter adapter ({}, true, "Gateway 1", C_adapterID, false);
    for (int tab : { 1, 2 })
    {
        SCOPED_TRACE (tab);
        dialog->setCurrentTabIndex (tab);
        dialog->XsetupDevice (adapter.entry.get());
        auto* screen = dialog->XgetScreen (tab);
        auto& change = tab == 1 ? (Button&) dialog->XgetNetworkScreen().XgetChangeButton() : dialog->XgetSerialScreen().XgetModifyButton();
        auto& apply = tab == 1 ? (Button&) dialog->XgetNetworkScreen().XgetApplyButton() : dialog->XgetSerialScreen().XgetApplyButton();
        if (tab == 1)
        {
            xshow (*dialog, XLabelText::XgetLabel (216));
            ASSERT_NE (dialog->XgetNetworkScreen().XgetWorkingRecord(), nullptr);
        }
        xclick (change);
        // Such an entry answers the defaults of an adapter without a record: port 0, target port 0.
        if (tab == 1)
        {
            dialog->XgetNetworkScreen().XgetIPField().setText ("192.168.1.40");
            dialog->XgetNetworkScreen().XgetPortField().setText ("5000");
        }
        else
        {
            dialog->XgetSerialScreen().XgetBaudRateList().setSelectedId (1201, sendNotificationSync);
            dialog->XgetSerialScreen().XgetTargetPortField().setText ("4001");
        }
        xclick (apply);
        EXPECT_EQ (xtexts(), XLiteral::XgetString (55));
        // The fields show the adapter's values again.
        if (tab == 1)
            EXPECT_EQ (dialog->XgetNetworkScreen().XgetIPField().getText(), "192.168.1.20");
        else
            EXPECT_EQ (dialog->XgetSerialScreen().XgetBaudRateList().getText(), "600");
        EXPECT_EQ (screen->XgetDevice(), adapter.entry.get());
    }
}

TEST_F (XIP232DialogTest, NetworkFieldsFollowTheAdapterWhileIdleOnly)
{
    XAdapter adapter;
    xopen (adapter.entry.get(), 1);
    auto& screen = dialog->XgetNetworkScreen();

    auto report = [&] (const char* ip)
    {
        XIP232DeviceID newer;
        newer.XcopyFromIDObject (adapter.entry->XgetDeviceIDObj().get(), false);
        unsigned char bytes[4];
        XUtility::XconvertStringToIPAddress (ip, bytes);
        newer.XsetDeviceIP (bytes);
        adapter.proxy->XcheckAndUpdateDeviceID (&newer);
        adapter.proxy->XsendChangedMesssage();
    };

    report ("192.168.1.21");
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return screen.XgetIPField().getText() == "192.168.1.21"; }));

    xclick (screen.XgetChangeButton());
    screen.XgetIPField().setText ("192.168.1.99");
    report ("192.168.1.22");
    GuiTestSupport::pumpMessages (100);
    EXPECT_EQ (screen.XgetIPField().getText(), "192.168.1.99");

    xclick (screen.XgetCancelButton());
    EXPECT_EQ (screen.XgetIPField().getText(), "192.168.1.22");
}

//==============================================================================
TEST_F (XIP232DialogTest, SerialScreenShowsTheAdaptersSettingsAsItsItems)
{
    struct Case
    {
        const char* name;
        unsigned char mode;
        unsigned int baudRate;
        unsigned char line;
        const char* items;
        bool targetShown;
    };
    const Case cases[] = {
        { "serial, 9600, 8E1", 3, 9600, 0x1B, "Controlling equipment with RS232/RS485|9600|8 bits|1 stop bit|Even", false },
        { "through TCP, 115200, 5N2", 1, 115200, 0x04, "Controlling ethernet equipment through TCP|115200|5 bits|2 stop bits|None", true },
        // Values without an item leave their list without a selection.
        { "4800 baud", 3, 4800, 0x3B, "Controlling equipment with RS232/RS485||8 bits|1 stop bit|Clear", false },
        { "mode 2, stick pattern 0x30", 2, 600, 0x30, "|600|5 bits|1 stop bit|", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XAdapterValues values;
        values.mode = c.mode;
        values.baudRate = c.baudRate;
        values.line = c.line;
        XAdapter adapter (values);
        dialog->setCurrentTabIndex (2);
        dialog->XsetupDevice (adapter.entry.get());
        auto& screen = dialog->XgetSerialScreen();
        StringArray items;
        for (auto* list : { &screen.XgetModeList(), &screen.XgetBaudRateList(), &screen.XgetDataSizeList(),
                            &screen.XgetStopBitList(), &screen.XgetParityList() })
            items.add (list->getText());
        EXPECT_EQ (items.joinIntoString ("|"), c.items);
        EXPECT_EQ (screen.XisTargetGroupShown(), c.targetShown);
        EXPECT_EQ (screen.XgetTargetIPField().isVisible(), c.targetShown);
        EXPECT_EQ (screen.XgetButtonRowTop(), c.targetShown ? 355 : 265);
        EXPECT_EQ (screen.getHeight(), 420);
        EXPECT_FALSE (screen.XgetModeList().isEnabled());
        dialog->XdeactivateDialog();
    }
}

TEST_F (XIP232DialogTest, SerialApplySendsTheChosenLineAndTarget)
{
    XAdapterOnTheWire wire;
    XAdapter adapter;
    xopen (adapter.entry.get(), 2);
    auto& screen = dialog->XgetSerialScreen();
    EXPECT_EQ (screen.XgetModifyButton().getBounds(), Rectangle<int> (213, 285, 150, 25));

    // Choosing the TCP mode while editing shows the target group at once.
    xclick (screen.XgetModifyButton());
    ASSERT_TRUE (screen.XisEditing());
    EXPECT_TRUE (screen.XgetModeList().isEnabled());
    screen.XgetModeList().setSelectedId (2, sendNotificationSync);
    EXPECT_TRUE (screen.XisTargetGroupShown());
    EXPECT_EQ (screen.XgetButtonRowTop(), 355);
    EXPECT_EQ (screen.XgetApplyButton().getY(), 375);
    EXPECT_EQ (screen.getHeight(), 420);
    EXPECT_TRUE (screen.XgetTargetPortField().isEnabled());

    const auto pixels = xscreenshotPixels (screen, "ip232-serial-target", { { 40, 300 }, { 50, 300 } });
    EXPECT_EQ (pixels[0], XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
    EXPECT_NE (pixels[1], XGUIConstant::C_dialogScreenBackgroundColour.getARGB());

    // A refused target ends the editing and sends nothing.
    xtype (screen.XgetTargetPortField(), "70000", false);
    xclick (screen.XgetApplyButton());
    EXPECT_EQ (xtexts(), XLiteral::XgetString (53));
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_EQ (screen.XgetTargetPortField().getText(), "4001");

    struct Case
    {
        const char* name;
        int modeID, baudID, dataID, stopID, parityID;
        const char* target;
        const char* targetPort;
        unsigned int mode, baudRate, line;
        const char* sentTarget;
        unsigned int sentPort;
    };
    const Case cases[] = {
        { "7 bits, 2 stop bits, odd", 4, 19201, 3, 5, 9, "10.0.0.9", "4100", 3, 19200, 14, "0.0.0.0", 0 },
        { "through TCP", 2, 115201, 4, 1, 1, "10.0.0.9", "4100", 1, 115200, 3, "10.0.0.9", 4100 },
    };
    size_t count = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        xclick (screen.XgetModifyButton());
        screen.XgetModeList().setSelectedId (c.modeID, sendNotificationSync);
        screen.XgetBaudRateList().setSelectedId (c.baudID, sendNotificationSync);
        screen.XgetDataSizeList().setSelectedId (c.dataID, sendNotificationSync);
        screen.XgetStopBitList().setSelectedId (c.stopID, sendNotificationSync);
        screen.XgetParityList().setSelectedId (c.parityID, sendNotificationSync);
        if (screen.XisTargetGroupShown())
        {
            xtype (screen.XgetTargetIPField(), c.target);
            xtype (screen.XgetTargetPortField(), c.targetPort);
        }
        xclick (screen.XgetApplyButton());
        EXPECT_EQ (xtexts(), XIP232ConfigurationWatch::C_sentText);
        const auto sent = wire.xconfigurations (++count);
        ASSERT_EQ (sent.size(), count);
        const auto& bytes = sent.back();
        EXPECT_EQ ((unsigned int) (unsigned char) bytes[28], c.mode);
        EXPECT_EQ (xnumberAt (bytes, 29, 3), c.baudRate);
        EXPECT_EQ ((unsigned int) (unsigned char) bytes[32], c.line);
        EXPECT_EQ (xaddressAt (bytes, 12), c.sentTarget);
        EXPECT_EQ (xnumberAt (bytes, 16, 2), c.sentPort);
        // The network settings stay as the adapter reported them.
        EXPECT_EQ (xaddressAt (bytes, 18), "192.168.1.20");
        EXPECT_EQ (xnumberAt (bytes, 22, 2), 5000u);
    }
}

TEST_F (XIP232DialogTest, SerialListsWithoutASelectionKeepTheAdaptersValues)
{
    XAdapterOnTheWire wire;
    XAdapterValues values;
    values.baudRate = 4800;
    values.line = 0x3B;   // 8 bits, 1 stop bit, parity pattern 0x38 ("Clear")
    values.mode = 2;      // no item
    XAdapter adapter (values);
    xopen (adapter.entry.get(), 2);
    auto& screen = dialog->XgetSerialScreen();
    EXPECT_EQ (screen.XgetBaudRateList().getSelectedId(), 0);
    EXPECT_EQ (screen.XgetModeList().getSelectedId(), 0);

    xclick (screen.XgetModifyButton());
    screen.XgetDataSizeList().setSelectedId (3, sendNotificationSync);
    xclick (screen.XgetApplyButton());
    const auto sent = wire.xconfigurations (1);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ ((unsigned int) (unsigned char) sent[0][28], 2u);
    EXPECT_EQ (xnumberAt (sent[0], 29, 3), 4800u);
    EXPECT_EQ ((unsigned int) (unsigned char) sent[0][32], 0x3Au);

    // Leaving the tab while editing and coming back shows the adapter's values, idle.
    xclick (screen.XgetModifyButton());
    screen.XgetBaudRateList().setSelectedId (601, sendNotificationSync);
    dialog->setCurrentTabIndex (0);
    EXPECT_EQ (screen.XgetDevice(), nullptr);
    EXPECT_EQ (screen.XgetWorkingRecord(), nullptr);
    dialog->setCurrentTabIndex (2);
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_EQ (screen.XgetBaudRateList().getSelectedId(), 0);
    EXPECT_TRUE (screen.XgetModifyButton().isShowing());
}

//==============================================================================
// A configuration has no answer of its own: Apply tells the user it is sent, and the success only
// once the adapter's reply to the discovery that follows it shows the new settings; the entry and
// the fields then show them too.
TEST_F (XIP232LiveAdapterTest, SuccessIsToldOnlyOnceTheAdaptersReplyShowsTheNewSettings)
{
    auto* network = xopenNetworkScreen (true);
    ASSERT_NE (network, nullptr) << "the adapter's report gave no entry";
    auto& screen = *network;
    ASSERT_EQ (screen.XgetIPField().getText(), "10.77.0.2");
    ASSERT_TRUE (screen.XgetChangeButton().isEnabled());

    xclick (screen.XgetChangeButton());
    xtype (screen.XgetIPField(), "10.77.0.9");
    xtype (screen.XgetPortField(), "5001");
    responder.texts.clear();
    xclick (screen.XgetApplyButton());
    // The click is handled once its messages are delivered, which a slow run may take a while to do.
    ASSERT_TRUE (xtold (XIP232ConfigurationWatch::C_sentText)) << responder.texts.joinIntoString ("|");

    ASSERT_TRUE (xtold (XLiteral::XgetString (54))) << responder.texts.joinIntoString ("|");
    EXPECT_EQ (responder.texts, StringArray (XIP232ConfigurationWatch::C_sentText, XLiteral::XgetString (54)));
    EXPECT_FALSE (screen.XgetConfigurationWatch().XisWatching());
    const auto shown = entry->XgetDeviceIp();
    ASSERT_TRUE (shown.has_value());
    EXPECT_EQ (XUtility::XconvertIpAddressToString (shown->data()), "10.77.0.9");
    EXPECT_EQ (entry->XgetDevicePort(), 5001);
    EXPECT_EQ (screen.XgetIPField().getText(), "10.77.0.9");
    EXPECT_EQ (adapter->configurations().size(), 1u);

    // The serial screen the same way: its new line reaches the adapter and comes back.
    dialog->setCurrentTabIndex (2);
    auto& serial = dialog->XgetSerialScreen();
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return serial.isShowing(); }));
    xclick (serial.XgetModifyButton());
    serial.XgetBaudRateList().setSelectedId (19201, sendNotificationSync);
    responder.texts.clear();
    xclick (serial.XgetApplyButton());
    // The click is handled once its messages are delivered, which a slow run may take a while to do.
    ASSERT_TRUE (xtold (XIP232ConfigurationWatch::C_sentText)) << responder.texts.joinIntoString ("|");
    ASSERT_TRUE (xtold (XLiteral::XgetString (54))) << responder.texts.joinIntoString ("|");
    EXPECT_EQ (entry->XgetDeviceBaudRate(), 19200u);
}

// An adapter that never takes the configuration: Apply tells the user it is sent, and when no
// reply shows the new settings in time, the failure; the fields show the adapter's values again.
TEST_F (XIP232LiveAdapterTest, AnAdapterThatNeverShowsTheSettingsIsReportedAsAFailure)
{
    XIP232ConfigurationWatch::C_replyWaitMs = 1500;
    auto* network = xopenNetworkScreen (false);
    ASSERT_NE (network, nullptr) << "the adapter's report gave no entry";
    auto& screen = *network;

    xclick (screen.XgetChangeButton());
    xtype (screen.XgetIPField(), "10.77.0.9");
    responder.texts.clear();
    const auto applied = Time::getMillisecondCounter();
    xclick (screen.XgetApplyButton());
    // The click is handled once its messages are delivered, which a slow run may take a while to do.
    ASSERT_TRUE (xtold (XIP232ConfigurationWatch::C_sentText)) << responder.texts.joinIntoString ("|");
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return adapter->configurations().size() == 1 && adapter->discoveryCount() >= 2; }))
        << "the configuration and the discovery after it reached the adapter";

    ASSERT_TRUE (xtold (XLiteral::XgetString (55)));
    EXPECT_GE (Time::getMillisecondCounter() - applied, (uint32) XIP232ConfigurationWatch::C_replyWaitMs) << "told before the wait ended";
    EXPECT_EQ (responder.texts, StringArray (XIP232ConfigurationWatch::C_sentText, XLiteral::XgetString (55)));
    EXPECT_EQ (screen.XgetIPField().getText(), "10.77.0.2");
    const auto shown = entry->XgetDeviceIp();
    ASSERT_TRUE (shown.has_value());
    EXPECT_EQ (XUtility::XconvertIpAddressToString (shown->data()), "10.77.0.2");
}

// The settings the adapter last reported, applied again (Change, then Apply with nothing edited):
// the record before the send already shows them, so only a report that came after the send can
// tell. A silent adapter leaves the wait to run out in the failure; one that answers the discovery
// after the send (taking the configuration or not, it reports these settings) is a success.
TEST_F (XIP232LiveAdapterTest, SettingsAlreadyReportedAreASuccessOnlyOnceAReportAfterTheSendShowsThem)
{
    XIP232ConfigurationWatch::C_replyWaitMs = 1500;
    auto* network = xopenNetworkScreen (false);
    ASSERT_NE (network, nullptr) << "the adapter's report gave no entry";
    auto& screen = *network;
    ASSERT_EQ (screen.XgetIPField().getText(), "10.77.0.2");

    struct Case
    {
        const char* name;
        bool answering;
        XLiteralID told;
    };
    const Case cases[] = {
        { "nothing answers", false, 55 },
        { "the adapter answers", true, 54 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        adapter->setAnswering (c.answering);
        const auto discoveries = adapter->discoveryCount();
        const auto configurations = adapter->configurations().size();
        xclick (screen.XgetChangeButton());
        responder.texts.clear();
        xclick (screen.XgetApplyButton());
        EXPECT_EQ (responder.texts, StringArray (XIP232ConfigurationWatch::C_sentText));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&]
        {
            return adapter->configurations().size() == configurations + 1 && adapter->discoveryCount() > discoveries;
        })) << "the configuration and the discovery after it reached the adapter";

        ASSERT_TRUE (xtold (XLiteral::XgetString (c.told))) << responder.texts.joinIntoString ("|");
        EXPECT_EQ (responder.texts, StringArray (XIP232ConfigurationWatch::C_sentText, XLiteral::XgetString (c.told)));
        EXPECT_FALSE (screen.XgetConfigurationWatch().XisWatching());
        EXPECT_EQ (screen.XgetIPField().getText(), "10.77.0.2");
    }
}
