#pragma once

// What the tests of the Cabrelon device proxy manager share: a small definition library of
// device models (each naming its proxy class through its device-model entry), records of
// units, a listener that records added and removed proxies, and the manager made fresh for a
// test and cleared afterwards with its settings put back.

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/NetworkTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XProxyListener.h"
#include "support/DeviceModelLibrary.h"
#include "support/FakeCabrelonPeers.h"
#include "support/MessageDispatch.h"
#include "support/PeerNetwork.h"

#include <gtest/gtest.h>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace korveltest
{
    namespace cabrelonmanager
    {
        // Models: two of the plain Cabrelon device proxy, one whose device-model entry names
        // no proxy class.
        constexpr const char* C_modelA = "TestCab-A";
        constexpr const char* C_modelB = "TestCab-B";
        constexpr const char* C_modelWithoutClass = "TestCab-X";
        constexpr const char* C_unknownModel = "TestCab-Unknown";

        // The definitions for the duration of a test.
        class DeviceDefinitions : public DeviceModelLibrary
        {
        public:
            DeviceDefinitions()
                : DeviceModelLibrary (
                      "<DEFINITION ID=\"246101\" NAME=\"TESTCAB_A_MODEL\" BOOT_ID=\"0x6101\" CPU_FW=\"1_0_0\" PROXY_ID=\"300001\" NV_GUI=\"400001\"/>"
                      "<DEFINITION ID=\"246102\" NAME=\"TESTCAB_B_MODEL\" BOOT_ID=\"0x6102\" CPU_FW=\"1_0_0\" PROXY_ID=\"300001\" NV_GUI=\"400001\"/>"
                      "<DEFINITION ID=\"246103\" NAME=\"TESTCAB_X_MODEL\" BOOT_ID=\"0x6103\" CPU_FW=\"1_0_0\" PROXY_ID=\"0\"/>",
                      { { 706101, C_modelA, "0x6101" }, { 706102, C_modelB, "0x6102" }, { 706103, C_modelWithoutClass, "0x6103" } })
            {
            }
        };

        inline std::unique_ptr<XCabrelonDeviceID> record (int64 deviceID, const String& name, const String& model,
                                                          const String& address = "10.77.0.2")
        {
            auto unit = std::make_unique<XCabrelonDeviceID>();
            unit->XsetDeviceID ((unsigned long long) deviceID);
            unit->XsetDeviceName (name);
            unit->XsetDeviceModelName (model);
            unsigned char ip[4] = {};
            XUtility::XconvertStringToIPAddress (address, ip);
            unit->XsetDeviceIP (ip);
            unsigned char mac[6] = {};
            for (int index = 0; index < 6; ++index)
                mac[index] = (unsigned char) ((uint64) deviceID >> (40 - 8 * index));
            unit->XsetDeviceMac (mac);
            return unit;
        }

        // Records what the manager tells its listeners, as "added <id>" and "removed <id>".
        class RecordingProxyListener : public XProxyListener
        {
        public:
            void XproxyAddedHandler (XBaseProxy* proxy) override     { note ("added", proxy); }
            void XproxyRemovedHandler (XBaseProxy* proxy) override   { note ("removed", proxy); }
            void XproxyUpdatedHandler (XBaseProxy* proxy) override   { note ("updated", proxy); }

            std::vector<std::string> events() const
            {
                std::lock_guard<std::mutex> guard (lock);
                return list;
            }

            void clear()
            {
                std::lock_guard<std::mutex> guard (lock);
                list.clear();
            }

        private:
            void note (const char* what, XBaseProxy* proxy)
            {
                auto* device = dynamic_cast<XDeviceProxy*> (proxy);
                std::lock_guard<std::mutex> guard (lock);
                list.push_back (std::string (what) + " " + (device != nullptr ? std::to_string (device->XgetDeviceID()) : "?"));
            }

            mutable std::mutex lock;
            std::vector<std::string> list;
        };

        // The manager of one test: made fresh, with the test's settings, both listeners added;
        // cleared afterwards (its proxies deleted) and the settings put back.
        class ManagerScope
        {
        public:
            ManagerScope() : saved (XCabrelonDeviceProxyManager::C_settings)
            {
                XCabrelonDeviceProxyManager::XclearInstance();
                manager = XCabrelonDeviceProxyManager::XgetInstance().get();
                manager->XaddCabrelonProxyAddedListener (&listener);
                manager->XaddCabrelonProxyRemovedListener (&listener);
            }

            ~ManagerScope()
            {
                XCabrelonDeviceProxyManager::XclearInstance();
                XCabrelonDeviceProxyManager::C_settings = saved;
            }

            XCabrelonDeviceProxyManager* operator->() const    { return manager; }

            XCabrelonDeviceProxyManager* manager = nullptr;
            RecordingProxyListener listener;

        private:
            XCabrelonDeviceProxyManagerSettings saved;
        };

        // A fake device in the peer namespace on the UDP port the service uses for the devices
        // (replies go there too), bound to no address so that broadcasts reach it.
        inline FakeCabrelonDeviceSettings peerDeviceSettings (int udpPort, const CabrelonMac& mac)
        {
            FakeCabrelonDeviceSettings settings;
            settings.address = "0.0.0.0";
            settings.tcpPort = 0;
            settings.udpPort = udpPort;
            settings.replyUdpPort = udpPort;
            settings.mac = mac;
            settings.enterNamespace = &PeerNetwork::enterOnThisThread;
            return settings;
        }

        // Runs the message loop until the condition holds or the time is up.
        inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
        {
            const auto end = Time::getMillisecondCounterHiRes() + timeoutMs;

            while (! condition())
            {
                if (Time::getMillisecondCounterHiRes() >= end)
                    return false;

                korveltest::dispatchMessages (5);
            }

            return true;
        }
    }
}
