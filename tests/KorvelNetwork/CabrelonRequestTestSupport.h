#pragma once

// What the tests of the Cabrelon request engine and of the segmented transfers share: a fake
// device in the peer namespace (10.77.0.2, ports the system chooses there), the service's
// clients started against it with their default reply budget, and a listener that records the
// progress reports.

#include "NetworkTestSupport.h"
#include "support/FakeCabrelonPeers.h"
#include "support/PeerNetwork.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelID/XCabrelonDeviceID.h"

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace korveltest
{
    namespace cabrelonrequests
    {
        struct Progress
        {
            unsigned long long deviceID = 0;
            bool first = false, last = false;
            std::string text;
            double fraction = -1.0;
        };

        class ProgressListener : public XCabrelonDeviceServiceListener
        {
        public:
            void XDeviceLocalProgressUpdate (unsigned long long deviceID, bool first, bool last, const String& text,
                                             double fraction) override
            {
                std::lock_guard<std::mutex> guard (lock);
                recorded.push_back ({ deviceID, first, last, text.toStdString(), fraction });
            }

            void XDeviceHeartBeatReceived (unsigned long long, unsigned short) override {}
            void XDeviceInfoReceived (unsigned long long, XDeviceID*, bool) override {}
            void XDevicePresetRecalled (unsigned long long) override {}
            void XDeviceNetlistRenewed (unsigned long long) override {}
            void XConfigReLoadReceived() override {}
            void XAndroidFirmwareLoadReceived() override {}
            void XDeviceFlashActionReceived (bool) override {}
            void XDeviceUDPTestResultReceived (unsigned long long) override {}

            std::vector<Progress> reports() const
            {
                std::lock_guard<std::mutex> guard (lock);
                return recorded;
            }

        private:
            mutable std::mutex lock;
            std::vector<Progress> recorded;
        };

        // The service's clients against a fake device in the peer namespace; the service's
        // servers stay closed. The device record names the fake's address and MAC.
        class DeviceRig
        {
        public:
            explicit DeviceRig (FakeCabrelonDevice::Responder responder)
                : saved (XCabrelonService::C_settings),
                  device (settingsInPeerNamespace(), std::move (responder))
            {
                XCabrelonService::C_settings.tcpPort = device.tcpPort();
                const unsigned char ip[4] { 10, 77, 0, 2 };
                record.XsetDeviceIP (ip);
                record.XsetDeviceMac (device.mac().data());
                record.XsetDeviceID (idOf (device.mac()));
                service.XaddDeviceServiceListener (&progress);
                service.XstartClient();
            }

            ~DeviceRig()
            {
                service.XstopClient();
                service.XremoveDeviceServiceListener (&progress);
                XCabrelonService::C_settings = saved;
            }

            // Runs the function and gives the milliseconds it took.
            template <typename Function>
            static double timed (Function&& function)
            {
                const auto start = std::chrono::steady_clock::now();
                function();
                return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
            }

            static unsigned long long idOf (const CabrelonMac& mac)
            {
                unsigned long long id = 0;
                for (auto byte : mac)
                    id = (id << 8) | byte;
                return id;
            }

            XCabrelonService& service = *XCabrelonService::XgetInstance();

        private:
            static FakeCabrelonDeviceSettings settingsInPeerNamespace()
            {
                FakeCabrelonDeviceSettings settings;
                settings.address = PeerNetwork::C_peerAddress;
                settings.tcpPort = 0;
                settings.udpPort = 0;
                settings.enterNamespace = &PeerNetwork::enterOnThisThread;
                return settings;
            }

            XCabrelonServiceSettings saved;

        public:
            FakeCabrelonDevice device;
            XCabrelonDeviceID record;
            ProgressListener progress;
        };
    }
}
