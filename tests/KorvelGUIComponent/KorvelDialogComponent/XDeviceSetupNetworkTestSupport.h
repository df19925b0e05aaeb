#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupNetworkScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XNetworkInterfaceSelectionDialog.h"
#include "KorvelNetwork/KorvelTaldorProtocol/XTaldorMessage.h"
#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreenHost.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include "support/FakeTaldorPeers.h"
#include "support/LoopStatisticProcessorProxy.h"
#include "support/PeerNetwork.h"

#include <memory>
#include <thread>

/*  The network page of the device setup dialogs as a user meets it: in a scroll window of a
    modal window on the display, bound to the registry entry of a Taldor unit whose proxy talks,
    through the Taldor service, to a fake unit in the peer namespace on the protocol's ports. */
namespace XDeviceSetupNetworkTest
{
    using namespace korveltest;

    using XDeviceSetupTest::XScreenHost;

    // The host is 700 by 700, and a setup dialog of 700 pixels gives its pages 676.
    constexpr int C_hostWidth = 700, C_hostHeight = 700, C_screenWidth = 676;

    class XNetworkScreenFixture : public XConsoleDialogTest::XConsoleDialogFixture
    {
    protected:
        enum class XUnitKind { processor, wallPlate };

        void SetUp() override
        {
            XConsoleDialogFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;

            ASSERT_TRUE (PeerNetwork::available());
            fixedPorts = std::make_unique<FixedPortsLock>();
            ASSERT_TRUE (fixedPorts->isHeld());
            unit = std::make_unique<FakeTaldorDevice>();
            ASSERT_TRUE (unit->isListening());
            // The service starts and stops as the controller's workers do it, off the message thread.
            std::thread ([this] { running = std::make_unique<taldordevice::RunningService> (control, taldordevice::ServiceOptions { true, false }); }).join();
            ASSERT_TRUE (running->started);

            savedHosts = XSystemSetting::XgetInstance()->hostIPList.XgetCopy();
            screen = std::make_unique<XDeviceSetupNetworkScreen>();
            screen->setSize (C_screenWidth, 10);
        }

        void TearDown() override
        {
            if (screen != nullptr)
                screen->XdeActivateScreen();
            XConsoleDialogFixture::TearDown();
            host.reset();
            screen.reset();
            xreleaseDevice();
            XNetworkInterfaceSelectionDialog::XclearInstance();
            XSystemSetting::XgetInstance()->hostIPList = savedHosts;
            std::thread ([this] { running.reset(); }).join();
            unit.reset();
            fixedPorts.reset();
        }

        // A model with the given features.
        static XTaldorDeviceDefinition::Ptr xdefinition (bool clock, bool networkTest, bool setNetwork)
        {
            auto flag = [] (bool on) { return on ? "TRUE" : "FALSE"; };
            String error;
            const auto element = XXMLReader::XparseText (String ("<DEFINITION ID=\"707010\" NAME=\"TALDOR-DSP\" DESC=\"Test\" "
                                                                 "MANUFACTURER=\"Korvel\" CHECK_CLOCK=\"") + flag (clock)
                                                         + "\" NET_TEST=\"" + flag (networkTest) + "\" SET_NET=\"" + flag (setNetwork)
                                                         + "\"/>", error);
            EXPECT_NE (element, nullptr) << error;
            XTaldorDeviceDefinition::Ptr made (new XTaldorDeviceDefinition());
            if (element != nullptr)
                made->XloadXML (element.get());
            return made;
        }

        // The fake unit's record as its heartbeat gives it, with the settings the page reads.
        std::unique_ptr<XTaldorDeviceID> xunitRecord (bool dhcp = false, const String& timeZone = {})
        {
            auto made = std::make_unique<XTaldorDeviceID>();
            unsigned char mac[6] = {}, ip[4] = {}, mask[4] = {}, gateway[4] = {}, dns[4] = { 10, 77, 0, 53 };
            XUtility::XconvertStringToMacAddress (unit->settings().mac, mac);
            XUtility::XconvertStringToIPAddress (String (unit->settings().ip), ip);
            XUtility::XconvertStringToIPAddress (String (unit->settings().subnet), mask);
            XUtility::XconvertStringToIPAddress (String (unit->settings().gateway), gateway);
            made->XsetDeviceMac (mac);
            made->XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (mac));
            made->XsetDeviceIP (ip);
            made->XsetDeviceSubnetMask (mask);
            made->XsetDeviceGateway (gateway);
            made->XsetDeviceDHCPEnabled (dhcp);
            made->XsetDeviceDNSIP (dns);
            made->XsetDeviceTimeZone (timeZone);
            made->XsetDeviceName ("Rack 1");
            made->XsetDeviceModelName ("TALDOR-DSP");
            made->XsetDeviceVersion ("4.2.0");
            made->XsetControlPort ((unsigned int) unit->controlPort());
            made->XsetUpdatePort ((unsigned int) unit->updatePort());
            return made;
        }

        // The registry entry of the fake unit, online, of the kind and model given.
        void xbindUnit (XUnitKind kind, std::unique_ptr<XTaldorDeviceID> unitRecord, XTaldorDeviceDefinition::Ptr model)
        {
            xreleaseDevice();
            record = std::move (unitRecord);
            if (kind == XUnitKind::processor)
            {
                auto made = std::make_unique<LoopStatisticProcessorProxy> (record.get());
                processor = made.get();
                proxy = std::move (made);
                entry = std::make_unique<XTaldorDSPPhysicalDevice> (proxy.get());
            }
            else
            {
                processor = nullptr;
                proxy = std::make_unique<XTaldorDeviceProxy> (record.get());
                entry = std::make_unique<XTaldorPhysicalDevice> (proxy.get());
            }
            proxy->XsetDeviceDefinitionCache (model.get());
            proxy->XsetProxyOnlineStatus (true);
            GuiTestSupport::pumpPosted();
        }

        // A Taldor processor with every feature of the page.
        void xbindProcessor (bool dhcp = false, const String& timeZone = {})
        {
            xbindUnit (XUnitKind::processor, xunitRecord (dhcp, timeZone), xdefinition (true, true, true));
        }

        // Activates the page with the entry and shows it in its modal window.
        void xshowScreen()
        {
            screen->XactivateScreen (entry.get());
            host = std::make_unique<XScreenHost> (*screen, C_hostWidth, C_hostHeight);
            xshow (*host, "Network");
        }

        // Lets go of the entry, then of its proxy once no worker runs a command of it.
        void xreleaseDevice()
        {
            entry.reset();
            if (proxy != nullptr)
                EXPECT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! proxy->XisPinned(); }));
            proxy.reset();
            processor = nullptr;
        }

        void xsetHostInterfaces (const StringArray& addresses)
        {
            XSystemSetting::XgetInstance()->hostIPList = addresses;
        }

        // The frames of one command word that reached the unit's control port.
        std::vector<TaldorFrame> xcontrolFrames (const std::string& word) const
        {
            std::vector<TaldorFrame> found;
            for (const auto& frame : unit->frames())
                if (! frame.datagram && frame.localPort == unit->controlPort() && frame.command == word)
                    found.push_back (frame);
            return found;
        }

        // Waits (bounded) until the unit has received `times` frames of the word on the port, the
        // message loop running meanwhile (the page's timer and notices keep coming).
        bool xwaitForFrames (const std::string& word, int port, int times)
        {
            return GuiTestSupport::pumpUntil ([&] { return unit->count (word, port) >= times; });
        }

        static std::string xtarget (KorvelSystemTargetID id)
        {
            return XTaldorMessage::XgetSystemTarget (id).toStdString();
        }

        std::unique_ptr<FixedPortsLock> fixedPorts;
        std::unique_ptr<FakeTaldorDevice> unit;
        taldordevice::RecordingControlListener control;
        std::unique_ptr<taldordevice::RunningService> running;

        std::unique_ptr<XTaldorDeviceID> record;
        std::unique_ptr<XTaldorDeviceProxy> proxy;
        LoopStatisticProcessorProxy* processor = nullptr;
        std::unique_ptr<XPhysicalDevice> entry;

        std::unique_ptr<XDeviceSetupNetworkScreen> screen;
        std::unique_ptr<XScreenHost> host;
        StringArray savedHosts;
    };
}
