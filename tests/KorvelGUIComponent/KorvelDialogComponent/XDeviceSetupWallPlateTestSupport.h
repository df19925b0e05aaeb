#pragma once

#include "KorvelGUIUtility/XWidgetTestSupport.h"
#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIODeviceProxy.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreenHost.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "support/FakeTaldorPeers.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/*  The wall-plate setup pages as a user meets them: the page in a scroll window of a plain dialog
    shown through XModalDialog, bound to a registry entry on a real wall-plate proxy that talks to
    a fake Taldor unit at 127.0.0.1 over the real Taldor service. The unit keeps its settings by
    target: a "Set" or "SetStr" stores the value (after the reply delay, when one is set), a "Get"
    or "GetStr" answers the values it holds. */
namespace XDeviceSetupWallPlateTest
{
    using namespace korveltest;

    using XPageHost = XDeviceSetupTest::XScreenHost;

    class XWallPlateFixture : public XWidgetTest::XModalDialogFixture
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            XWidgetTest::XModalDialogFixture::SetUp();

            unit = std::make_unique<FakeTaldorDevice> (localTaldorDeviceSettings());
            ASSERT_TRUE (unit->isListening());
            unit->setResponder ([this] (const TaldorFrame& request, std::string& reply) { return xanswer (request, reply); });
            running = std::make_unique<taldordevice::RunningService> (control, taldordevice::ServiceOptions { false, false });
            ASSERT_TRUE (running->started);
        }

        void TearDown() override
        {
            XWidgetTest::XModalDialogFixture::TearDown();
            host.reset();
            entry.reset();
            if (proxy != nullptr)
            {
                delayMs = 0;
                EXPECT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! proxy->XisPinned(); }, 30000));
                proxy.reset();
            }
            {
                // The service's threads end here, after every page and window is gone.
                const XMessageThreadCheck::XAllowedWait ending ("the wall-plate tests' service shut-down");
                running.reset();
            }
            if (unit != nullptr)
                unit->stop();
            unit.reset();
        }

        // The unit holds these values (targets as the protocol names them).
        void xhold (std::initializer_list<std::pair<const std::string, std::string>> values)
        {
            std::lock_guard<std::mutex> guard (lock);
            for (const auto& value : values)
                held[value.first] = value.second;
        }

        std::string xheld (const std::string& target)
        {
            std::lock_guard<std::mutex> guard (lock);
            return held[target];
        }

        // The registry entry of a unit of the model on a wall-plate proxy, online or not.
        XTaldorQvdIOPhysicalDevice& xmakeDevice (const String& model, bool online = true)
        {
            XTaldorDeviceID record;
            unsigned char mac[6] = {}, ip[4] = { 127, 0, 0, 1 };
            XUtility::XconvertStringToMacAddress (unit->settings().mac, mac);
            record.XsetDeviceMac (mac);
            record.XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (mac));
            record.XsetDeviceIP (ip);
            record.XsetDeviceName ("Wall 1");
            record.XsetDeviceModelName (model);
            record.XsetDeviceVersion ("4.6.0");
            record.XsetControlPort ((unsigned int) unit->controlPort());
            record.XsetUpdatePort ((unsigned int) unit->updatePort());
            proxy = std::make_unique<XTaldorQvdIODeviceProxy> (&record);
            proxy->XsetDeviceDefinitionCache (nullptr);
            entry = std::make_unique<XTaldorQvdIOPhysicalDevice> (proxy.get());
            // Online by the flag alone: the unit's going-online check is not what these tests are about.
            if (online)
                proxy->XsetProxyOnlineStatus (true);
            GuiTestSupport::pumpPosted();
            return *entry;
        }

        // Shows the page in a dialog of the width; the page is activated by the test.
        void xshowPage (Component& page, int width, int height)
        {
            page.setSize (width, page.getHeight() > 0 ? page.getHeight() : height);
            host = std::make_unique<XPageHost> (page, width, height);
            xshow (*host, "Device Setup");
        }

        // The "Set" and "SetStr" frames the unit received since the last call, as
        // "target=value", in order of arrival.
        std::vector<std::string> xtakeSets()
        {
            std::vector<std::string> found;
            const auto all = unit->frames();
            for (size_t index = seen; index < all.size(); ++index)
            {
                const auto& frame = all[index];
                if (frame.command != "Set" && frame.command != "SetStr")
                    continue;
                const auto kind = frame.command == "SetStr" ? TaldorWire::Kind::string : TaldorWire::Kind::numeric;
                for (const auto& segment : TaldorWire::segmentsOf (frame.bytes, kind))
                    found.push_back (segment.target + "=" + segment.value);
            }
            seen = all.size();
            return found;
        }

        // Waits (bounded) until the unit has received this many "Set"/"SetStr" frames in all.
        bool xwaitForSets (int count, int timeoutMs = korveltest::C_faultWaitMs)
        {
            return GuiTestSupport::pumpUntil ([&]
            {
                return unit->count ("Set") + unit->count ("SetStr") >= count;
            }, timeoutMs);
        }

        int xreads (const std::string& target)
        {
            int found = 0;
            for (const auto& frame : unit->frames())
                if ((frame.command == "Get" || frame.command == "GetStr") && frame.bytes.find (target) != std::string::npos)
                    ++found;
            return found;
        }

        // A switch button's fill as shown on the display, judged by its hue: the button's look
        // shades its colour, so the exact value is not fixed.
        static bool xisBlue (uint32 argb)    { const Colour c (argb); return c.getBlue() > c.getRed() + 120 && c.getBlue() > c.getGreen() + 120; }
        static bool xisGreen (uint32 argb)   { const Colour c (argb); return c.getGreen() > c.getRed() + 60 && c.getGreen() > c.getBlue() + 60; }
        static bool xisGrey (uint32 argb)
        {
            const Colour c (argb);
            return std::abs (c.getRed() - c.getGreen()) < 12 && std::abs (c.getGreen() - c.getBlue()) < 12 && c.getRed() > 60 && c.getRed() < 200;
        }

        // A point inside a child, in the page's coordinates, left of centre (no text there).
        static Point<int> xinside (Component& child, int dx = 6)
        {
            return child.getBounds().getPosition() + Point<int> (dx, child.getHeight() / 2);
        }

        std::atomic<int> delayMs { 0 };
        std::atomic<int> replies { 0 };
        std::unique_ptr<FakeTaldorDevice> unit;
        taldordevice::RecordingControlListener control;
        std::unique_ptr<taldordevice::RunningService> running;
        std::unique_ptr<XTaldorQvdIODeviceProxy> proxy;
        std::unique_ptr<XTaldorQvdIOPhysicalDevice> entry;
        std::unique_ptr<XPageHost> host;

    private:
        bool xanswer (const TaldorFrame& request, std::string& reply)
        {
            const bool set = request.command == "Set" || request.command == "SetStr";
            const bool get = request.command == "Get" || request.command == "GetStr";
            if (! set && ! get)
                return false;

            const auto kind = request.command.back() == 'r' ? TaldorWire::Kind::string : TaldorWire::Kind::numeric;
            auto segments = TaldorWire::segmentsOf (request.bytes, kind);

            if (set)
            {
                if (const int wait = delayMs.load(); wait > 0)
                    std::this_thread::sleep_for (std::chrono::milliseconds (wait));
                {
                    std::lock_guard<std::mutex> guard (lock);
                    for (const auto& segment : segments)
                        held[segment.target] = segment.value;
                }
                ++replies;
                reply = TaldorWire::frame ("Ok");
                return true;
            }

            {
                std::lock_guard<std::mutex> guard (lock);
                for (auto& segment : segments)
                    segment.value = held.count (segment.target) != 0 ? held[segment.target] : (kind == TaldorWire::Kind::string ? "" : "0");
            }
            reply = TaldorWire::frame ("Ok", segments, kind);
            return true;
        }

        std::mutex lock;
        std::map<std::string, std::string> held;
        size_t seen = 0;
    };
}
