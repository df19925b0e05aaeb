#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleWanDeviceDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "support/TicksFromTheTest.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/TaldorDeviceTestSupport.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FakeTaldorPeers.h"
#include "support/PeerNetwork.h"
#include "XConsoleDialogTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace XConsoleDialogTest;

/*  The remote device dialog against a fake Taldor processor in the peer namespace on the
    protocol's fixed ports, with the Taldor service on the fixed ports here and the Taldor device
    proxy manager listening to it, as in the designer. */
namespace XConsoleWanDeviceDialogTest
{
    namespace PeerNetwork = korveltest::PeerNetwork;
    using korveltest::FakeTaldorDevice;
    using korveltest::FakeTaldorDeviceSettings;
    using korveltest::TaldorFrame;

    // Shown as six upper-case hexadecimal pairs separated by hyphens.
    constexpr const char* C_unitMac = "00-1C-2B-3A-4D-5E";
    constexpr const char* C_unitMacShown = C_unitMac;
    // Nothing listens there: the query is refused at once.
    constexpr const char* C_silentAddress = "127.0.0.1";
    constexpr int C_slowAnswerMs = 1500;

    class XWanDeviceTest : public XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogFixture::SetUp();
            if (IsSkipped())
                return;
            ASSERT_TRUE (PeerNetwork::available());
            ASSERT_TRUE (ports.isHeld());
            ASSERT_TRUE (definitions.loaded);

            XTaldorDeviceProxyManager::XclearInstance();

            FakeTaldorDeviceSettings config;
            config.model = korveltest::taldormodels::C_modelCards;
            config.mac = C_unitMac;
            config.name = "Remote Rack";
            unit = std::make_unique<FakeTaldorDevice> (config);
            ASSERT_TRUE (unit->isListening());
            // The answer waits while `slow` is set (on the fake's connection thread).
            unit->setResponder ([this] (const TaldorFrame& request, std::string& reply)
            {
                if (request.command != "DevInfo" || ! slow.load())
                    return false;
                std::this_thread::sleep_for (std::chrono::milliseconds (C_slowAnswerMs));
                reply = unit->deviceInformationReply();
                return true;
            });
            unsigned char mac[6] = {};
            XUtility::XconvertStringToMacAddress (C_unitMac, mac);
            unitID = (uint64) XUtility::XconvertMacAddressToID (mac);

            korveltest::taldordevice::ServiceOptions options;
            options.fixedPorts = true;
            options.serversEnabled = false;
            options.ownIP = PeerNetwork::C_controllerAddress;
            running = std::make_unique<korveltest::taldordevice::RunningService> (control, options);
            ASSERT_TRUE (running->started);

            manager = XTaldorDeviceProxyManager::XgetInstance().get();
            manager->XstartService (KorvelDSPDeviceProxyBehaviourFullRead, KorvelTaldorDeviceProxyModeController);

            dialog = XConsoleWanDeviceDialog::XgetInstance();
            screen = XConsoleWanDeviceDialog::XgetScreen();
        }

        void TearDown() override
        {
            XConsoleDialogFixture::TearDown();
            // The dialog (and the proxies its queries pin) before the service they query.
            XDialogManager::XcleanupDialogs();
            EXPECT_EQ (XConsoleWanDeviceDialog::XgetScreen(), nullptr);
            const XMessageThreadCheck::XAllowedWait ending ("the remote device tests' service shut-down");
            if (manager != nullptr)
                manager->XstopService();
            XTaldorDeviceProxyManager::XclearInstance();
            running.reset();
            if (unit != nullptr)
                unit->stop();
            unit.reset();
        }

        void xopen()
        {
            dialog->XsetupDialog();
            XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (929), true, false, C_dialogID);
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return dialog->isShowing(); }));
            GuiTestSupport::pumpMessages (50);
            recorder.calls.clear();
            responder.texts.clear();
        }

        void xsearch (const String& address)
        {
            xtype (screen->XgetAddressField(), address, false);
            xpress (screen->XgetSearchButton());
        }

        String xshown() const
        {
            return screen->XgetMacValue().getText() + "|" + screen->XgetNameValue().getText() + "|" + screen->XgetModelValue().getText();
        }

        // The answered query's connection, closed by the screen, leaves the client's pool with
        // the client's tick (the network tick is the test's here).
        bool xqueryConnectionGone()
        {
            const auto client = running->service.xgetControlClient();
            return client != nullptr && GuiTestSupport::pumpUntil ([&]
            {
                client->XtimerCallback();
                return ! client->XcheckTCPConnectionExists (XConsoleWanDeviceScreen::C_queryDeviceID, PeerNetwork::C_peerAddress, 19150);
            });
        }

        int xinformationRequests() const    { return unit->count ("DevInfo", 19150); }

        korveltest::FixedPortsLock ports;
        korveltest::taldormodels::TaldorDefinitions definitions;
        korveltest::taldordevice::RecordingControlListener control;
        std::unique_ptr<korveltest::taldordevice::RunningService> running;
        std::unique_ptr<FakeTaldorDevice> unit;
        std::atomic<bool> slow { false };
        uint64 unitID = 0;
        korveltest::TicksFromTheTest ticksFromTheTest;   // the network tick comes from the test only
        XTaldorDeviceProxyManager* manager = nullptr;
        XConsoleWanDeviceDialog* dialog = nullptr;
        XConsoleWanDeviceScreen* screen = nullptr;
    };
}

using namespace XConsoleWanDeviceDialogTest;

// Activation shows the prompt with empty values; the layout is the fixed one; an address that is
// not four decimal parts 0 to 255 is refused with messages 394 and 235, empties the field, asks
// nothing and leaves Search enabled and Connect disabled.
TEST_F (XWanDeviceTest, RefusedAddressesAskNothing)
{
    xopen();
    EXPECT_EQ (dialog->getWidth(), 600);
    EXPECT_EQ (screen->getBounds(), Rectangle<int> (0, 0, dialog->getWidth() - 4, dialog->getHeight() - 4));
    EXPECT_EQ (screen->XgetAddressField().getBounds(), Rectangle<int> (225, 100, 220, 20));
    EXPECT_EQ (screen->XgetSearchButton().getBounds(), Rectangle<int> (455, 95, 70, 30));
    const int x = (screen->getWidth() - 60) / 2;
    EXPECT_EQ (screen->XgetConnectButton().getBounds(), Rectangle<int> (x - 70, screen->getHeight() - 35, 70, 30));
    EXPECT_EQ (screen->XgetCancelButton().getBounds(), Rectangle<int> (x + 60, screen->getHeight() - 35, 70, 30));
    EXPECT_EQ (screen->XgetMessageLabel().getText(), "Please enter the IP address of remote device.");
    EXPECT_EQ (xshown(), "||");
    EXPECT_TRUE (screen->XgetSearchButton().isEnabled());
    EXPECT_FALSE (screen->XgetConnectButton().isEnabled());

    const auto shot = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("wan-device-prompt"));
    ASSERT_TRUE (shot.isValid());
    const auto background = dialog->localPointToGlobal (Point<int> (10, 250));
    EXPECT_EQ (GuiTestSupport::pixelAt (shot, background.x, background.y), XGUIConstant::C_dialogScreenBackgroundColour.getARGB());

    for (const char* entry : { "192.168.1.300", "10.0.0", "a.b.c.d", "" })
    {
        SCOPED_TRACE (entry);
        responder.texts.clear();
        xsearch (entry);
        EXPECT_EQ (responder.texts.joinIntoString ("|"), XLiteral::XgetString (394) + XLiteral::XgetString (235));
        EXPECT_EQ (screen->XgetAddressField().getText(), "");
        EXPECT_TRUE (screen->XgetSearchButton().isEnabled());
        EXPECT_FALSE (screen->XgetConnectButton().isEnabled());
        EXPECT_EQ (screen->XgetProxy(), nullptr);
    }
    EXPECT_EQ (xinformationRequests(), 0);
}

// An address where nothing answers: six zero pairs, empty name and model, message 455, Connect
// disabled. The processor's address: its MAC upper-case, its name and model, message 454,
// Connect enabled; Connect asks once more under its own ID, ends the dialog with 0, and the
// processor is then filed by the manager as a wide-area device.
TEST_F (XWanDeviceTest, ASearchShowsTheProcessorAndConnectFilesItAsAWideAreaDevice)
{
    xopen();
    {
        XLogCapture log;
        xsearch (C_silentAddress);
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return screen->XgetMessageLabel().getText() == XLiteral::XgetString (455); }));
        EXPECT_EQ (log.XcountErrorLines ("XTaldorService::XsendWanDeviceInfoQueryRequest: Error getting device info from device"), 1);
    }
    EXPECT_EQ (xshown(), "00-00-00-00-00-00||");
    EXPECT_EQ (screen->XgetFoundDeviceID(), 0u);
    EXPECT_FALSE (screen->XgetConnectButton().isEnabled());
    EXPECT_TRUE (screen->XgetSearchButton().isEnabled());
    xpress (screen->XgetConnectButton());
    EXPECT_TRUE (recorder.calls.empty());

    // Typed, then searched by a real click of the X server.
    xtype (screen->XgetAddressField(), PeerNetwork::C_peerAddress, false);
    ASSERT_TRUE (xrealClick (screen->XgetSearchButton()));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return screen->XgetMessageLabel().getText() == XLiteral::XgetString (454); }));
    EXPECT_EQ (xshown(), String (C_unitMacShown) + "|Remote Rack|" + korveltest::taldormodels::C_modelCards);
    EXPECT_EQ (screen->XgetFoundDeviceID(), unitID);
    EXPECT_TRUE (screen->XgetConnectButton().isEnabled());
    EXPECT_EQ (xinformationRequests(), 1);
    // The query's proxy only asked: nothing is filed yet.
    EXPECT_EQ (manager->XgetTaldorDeviceProxy ((int64) unitID), nullptr);

    const auto shot = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("wan-device-found"));
    ASSERT_TRUE (shot.isValid());
    // The message is drawn in red: some pixel of its line is pure enough red.
    bool redSeen = false;
    const auto line = screen->XgetMessageLabel().getScreenBounds();
    for (int y = line.getY(); y < line.getBottom() && ! redSeen; ++y)
        for (int px = line.getX(); px < line.getRight() && ! redSeen; ++px)
        {
            const Colour colour (GuiTestSupport::pixelAt (shot, px, y));
            redSeen = colour.getRed() > 0xc0 && colour.getGreen() < 0x40 && colour.getBlue() < 0x40;
        }
    EXPECT_TRUE (redSeen);

    // A refused address takes Connect away (the field no longer names the device found)...
    responder.texts.clear();
    xsearch ("a.b.c.d");
    EXPECT_EQ (responder.texts.size(), 1);
    EXPECT_FALSE (screen->XgetConnectButton().isEnabled());
    // ... and so does a new search until its answer.
    ASSERT_TRUE (xqueryConnectionGone());
    slow = true;
    xsearch (PeerNetwork::C_peerAddress);
    ASSERT_TRUE (unit->waitFor ("DevInfo", 19150, 2, korveltest::C_faultWaitMs));
    EXPECT_FALSE (screen->XgetConnectButton().isEnabled());
    EXPECT_FALSE (screen->XgetSearchButton().isEnabled());
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return screen->XgetSearchButton().isEnabled(); }));
    EXPECT_EQ (screen->XgetMessageLabel().getText(), XLiteral::XgetString (454));
    EXPECT_TRUE (screen->XgetConnectButton().isEnabled());
    slow = false;

    ASSERT_TRUE (xrealClick (screen->XgetConnectButton()));
    EXPECT_EQ (xresult(), XConsoleWanDeviceDialog::C_connectResult);
    EXPECT_TRUE (xdialogClosed());
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return manager->XgetTaldorDeviceProxy ((int64) unitID) != nullptr; }));
    auto* filed = manager->XgetTaldorDeviceProxy ((int64) unitID);
    EXPECT_TRUE (filed->XisWanBasedDevice());
    EXPECT_EQ (filed->XgetDeviceName(), "Remote Rack");
    EXPECT_EQ (xinformationRequests(), 3);

    // Shown again: the prompt, empty values, Connect disabled; the window's close request ends
    // it as Cancel does.
    xopen();
    EXPECT_EQ (screen->XgetMessageLabel().getText(), "Please enter the IP address of remote device.");
    EXPECT_EQ (xshown(), "||");
    EXPECT_FALSE (screen->XgetConnectButton().isEnabled());
    ASSERT_TRUE (xcloseButton (*dialog));
    EXPECT_EQ (xresult(), XConsoleWanDeviceDialog::C_cancelResult);
    EXPECT_TRUE (xdialogClosed());
}

// Cancel while the query runs ends the dialog with -1; the late answer still fills the hidden
// screen. A new search then replaces the proxy whose query may still run: the replaced proxy is
// kept aside while its worker pins it and deleted once it is free.
TEST_F (XWanDeviceTest, CancelDuringASearchLeavesTheQueryToFillTheHiddenScreen)
{
    slow = true;
    xopen();
    xsearch (PeerNetwork::C_peerAddress);
    ASSERT_TRUE (unit->waitFor ("DevInfo", 19150, 1, korveltest::C_faultWaitMs));
    // Neither Search nor Connect while the query runs.
    EXPECT_FALSE (screen->XgetSearchButton().isEnabled());
    EXPECT_FALSE (screen->XgetConnectButton().isEnabled());
    xpress (screen->XgetCancelButton());
    EXPECT_EQ (xresult(), XConsoleWanDeviceDialog::C_cancelResult);
    EXPECT_TRUE (xdialogClosed());
    EXPECT_FALSE (dialog->isShowing());
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return screen->XgetMessageLabel().getText() == XLiteral::XgetString (454); }));
    EXPECT_EQ (screen->XgetMacValue().getText(), C_unitMacShown);
    ASSERT_TRUE (xqueryConnectionGone());

    // Reopened, a search runs (its proxy pinned by the slow answer); cancelled and reopened
    // again, a second search replaces that proxy.
    xopen();
    xsearch (PeerNetwork::C_peerAddress);
    ASSERT_TRUE (unit->waitFor ("DevInfo", 19150, 2, korveltest::C_faultWaitMs));
    auto* first = screen->XgetProxy();
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (first->XisPinned());
    xpress (screen->XgetCancelButton());
    EXPECT_TRUE (xdialogClosed());
    xopen();
    xsearch (PeerNetwork::C_peerAddress);
    EXPECT_NE (screen->XgetProxy(), first);
    EXPECT_EQ (screen->XgetNumberOfKeptProxies(), 1);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return screen->XgetMessageLabel().getText() == XLiteral::XgetString (454); },
                                            korveltest::C_faultWaitMs));
    // Both answers are in: the next set-up sweeps the kept proxy away.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this]
    {
        dialog->XsetupDialog();
        return screen->XgetNumberOfKeptProxies() == 0;
    }));
}
