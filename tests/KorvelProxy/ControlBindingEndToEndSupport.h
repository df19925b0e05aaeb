#pragma once

#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "KorvelDataModel/XControlBaseTestKind.h"
#include "KorvelDataModel/XDSPTestDefinitions.h"
#include "ValueProxyTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/XDSPKorvelProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "support/FakeTaldorPeers.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/*  Panel controls against a fake Taldor processor in the peer namespace, through the real DSP
    proxy manager, value proxies and Taldor service: the processor online as its heartbeat and
    device information file it, controls read from their elements and connected online to it
    as a page connects them, and the frames the processor received. */
namespace ControlBindingEndToEnd
{
    using namespace korveltest;
    using namespace korveltest::taldordevice;

    using Kind = TaldorWire::Kind;

    constexpr unsigned long long C_processor = 0x001C2B3A4958ull;   // the fake device's MAC
    constexpr KorvelObjectID C_moduleID = 6100906;
    constexpr int C_waitMs = korveltest::C_faultWaitMs;

    // GAIN is written by the user; LEVEL and METER are pushed by the processor (module type 1).
    const char* const C_definition =
        "<DEFINITION ID=\"6100906\" NAME=\"MIXE2E\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"LEVEL\" MODTYPE=\"1\" D_MIN=\"-1000\" D_MAX=\"1000\" D_STEP=\"1\" PRECISION=\"1\" UNIT=\"dB\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"GAIN\" MODTYPE=\"2\" D_MIN=\"0\" D_MAX=\"1000\" D_STEP=\"1\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"METER\" MODTYPE=\"1\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"1\"/>"
        "</DEFINITION>";

    const std::string C_gainTarget = "/DSP/MIXE2E/3/2/0/0/2";
    const std::string C_levelTarget = "/DSP/MIXE2E/3/1/0/0/1";
    const std::string C_meterTarget = "/DSP/MIXE2E/3/1/0/0/3";

    // An address element of the module's parameter in the module type.
    inline String xaddress (int moduleType, int parameter)
    {
        return "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"MIXE2E\" MID=\"3\" MT=\"" + String (moduleType) + "\" C=\"0\" A=\"0\" P=\""
             + String (parameter) + "\"/>";
    }

    class ControlBindingEndToEndTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (PeerNetwork::available());
            ASSERT_TRUE (portsLock.isHeld());
            ASSERT_TRUE (device.isListening());
            XDSPTest::xinstallDSPDefinition (C_definition);
            XBaseObject::XsetTestObjectMaker (&XControlBaseTest::xmakeTestKind);

            XDSPProxyManager::XclearInstance();
            manager = XDSPProxyManager::XgetInstance().get();
            running = std::make_unique<RunningService> (control, ServiceOptions { false, false });
            ASSERT_TRUE (running->started);
            manager->XstartService();

            // The processor as its heartbeat and device information file it: online.
            auto record = std::make_shared<XTaldorDeviceID>();
            unsigned char mac[6] = {}, ip[4] = {};
            XUtility::XconvertStringToMacAddress (device.settings().mac, mac);
            XUtility::XconvertStringToIPAddress (String (device.settings().ip), ip);
            record->XsetDeviceMac (mac);
            record->XsetDeviceID (C_processor);
            record->XsetDeviceIP (ip);
            record->XsetControlPort ((unsigned int) device.controlPort());
            record->XsetUpdatePort ((unsigned int) device.updatePort());
            ASSERT_TRUE (XTaldorDeviceProxyManager::XgetInstance()->XregisterDeviceIDObj (record, true));

            // From here the test acts as a page does, on the message thread from its events: the
            // controls' connects, writes and subscriptions may not block there.
            asAPage.emplace();
        }

        void TearDown() override
        {
            for (auto& one : controls)
                one->XsubscribeTaldorDSPValueUpdate (false);
            controls.clear();

            // With no control left the processor's proxies are the sweep's, which deletes each
            // on a network tick once its last command (the withdrawal just queued among them)
            // has ended: the services stop only after that. The proxies are not looked at here,
            // as any of them may be gone by the next look.
            EXPECT_TRUE (pumpUntil ([&] { return manager == nullptr || manager->XgetNumberOfProxies ((long long) C_processor) == 0; },
                                    C_waitMs))
                << "a proxy of the processor is still in use";

            // The services stop as at the program's end, which may wait.
            asAPage.reset();
            if (manager != nullptr)
                manager->XstopService();
            XDSPProxyManager::XclearInstance();
            running.reset();
            XTaldorDeviceProxyManager::XclearInstance();
            XBaseObject::XsetTestObjectMaker (nullptr);
            XDSPTest::xremoveDSPDefinition (C_moduleID);
        }

        // A control read from its element as a page reads it, connected online to the processor
        // as the page display connects it, its view listening.
        XControlBaseTest::XTestControlKind& connect (const String& attributes, const String& addresses)
        {
            auto element = XControlBaseTest::xparseControlElement (XControlBaseTest::xcontrolElement (attributes, addresses));
            auto made = std::make_unique<XControlBaseTest::XTestControlKind>();
            EXPECT_TRUE (element != nullptr && made->XloadXML (element.get()));
            made->XaddControlComponentListener (&view);
            made->XconnectOnlineDSPProxyMode ((int64) C_processor, nullptr);
            controls.push_back (std::move (made));
            return *controls.back();
        }

        // The values of the command's frames on the control port for the target, in order.
        std::vector<std::string> sent (const std::string& command, const std::string& target) const
        {
            std::vector<std::string> values;
            for (const auto& frame : device.frames())
                if (! frame.datagram && frame.command == command && frame.localPort == device.controlPort())
                    for (const auto& segment : TaldorWire::segmentsOf (frame.bytes, Kind::numeric))
                        if (segment.target == target)
                            values.push_back (segment.value);
            return values;
        }

        std::vector<std::string> subscribed() const
        {
            std::vector<std::string> targets;
            for (const auto& frame : device.frames())
                if (frame.command == "Subscribe" && frame.localPort == device.updatePort())
                    for (const auto& segment : TaldorWire::segmentsOf (frame.bytes, Kind::numeric))
                        targets.push_back (segment.target);
            return targets;
        }

        FixedPortsLock portsLock;
        FakeTaldorDevice device;
        RecordingControlListener control;
        std::unique_ptr<RunningService> running;
        XDSPProxyManager* manager = nullptr;
        XControlBaseTest::XRecordingControlListener view;
        std::vector<std::unique_ptr<XControlBaseTest::XTestControlKind>> controls;
        std::optional<XMessageThreadCheck::XCheckedStretch> asAPage;
    };
}

