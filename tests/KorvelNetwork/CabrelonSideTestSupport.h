#pragma once

// What the tests of the Cabrelon device commands and of the panel side share: listeners that
// record what the service tells them, and the service started for one test with its settings,
// data folder and received loads put back afterwards.

#include "NetworkTestSupport.h"
#include "support/FakeCabrelonPeers.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XSystemSetting.h"

#include <mutex>
#include <string>
#include <vector>

namespace korveltest
{
    namespace cabrelonside
    {
        const CabrelonMac C_ownMac { 0x00, 0x1C, 0x2B, 0x01, 0x02, 0x03 };
        const CabrelonMac C_requesterMac { 0x00, 0x1C, 0x2B, 0x7A, 0x7B, 0x7C };

        inline unsigned long long idOf (const CabrelonMac& mac)
        {
            unsigned long long id = 0;
            for (auto byte : mac)
                id = (id << 8) | byte;
            return id;
        }

        struct DSPUpdate
        {
            unsigned long long deviceID = 0;
            std::string module;
            unsigned short permanentID = 0;
            unsigned char channel = 0;
            unsigned char parameter = 0;
            int value = 0;
        };

        class RecordingDSPListener : public XCabrelonDSPServiceListener
        {
        public:
            void XDSPCabrelonDataUpdated (unsigned long long deviceID, XDSPKorvelParameterID* parameter, int value) override
            {
                std::lock_guard<std::mutex> guard (lock);
                recorded.push_back ({ deviceID, parameter->XgetModuleDefinitionName().toStdString(), parameter->XgetModulePermID(),
                                      parameter->XgetDSPChannelID(), parameter->XgetDSPParamID(), value });
            }

            void XDSPQueryInterestedInDevice (unsigned long long, bool& isInterested) override
            {
                if (interested)
                    isInterested = true;
            }

            std::vector<DSPUpdate> updates() const
            {
                std::lock_guard<std::mutex> guard (lock);
                return recorded;
            }

            std::atomic<bool> interested { true };

        private:
            mutable std::mutex lock;
            std::vector<DSPUpdate> recorded;
        };

        class RecordingDeviceListener : public XCabrelonDeviceServiceListener
        {
        public:
            void XDeviceHeartBeatReceived (unsigned long long, unsigned short) override {}
            void XDeviceLocalProgressUpdate (unsigned long long, bool, bool, const String&, double) override {}
            void XDeviceInfoReceived (unsigned long long, XDeviceID*, bool) override {}
            void XDevicePresetRecalled (unsigned long long) override {}
            void XDeviceNetlistRenewed (unsigned long long) override {}
            void XConfigReLoadReceived() override                { ++configReloads; }
            void XAndroidFirmwareLoadReceived() override         { ++firmwareLoads; }
            void XDeviceFlashActionReceived (bool on) override   { std::lock_guard<std::mutex> guard (lock); flashes.push_back (on); }
            void XDeviceUDPTestResultReceived (unsigned long long) override {}

            std::vector<bool> flashActions() const   { std::lock_guard<std::mutex> guard (lock); return flashes; }

            std::atomic<int> configReloads { 0 };
            std::atomic<int> firmwareLoads { 0 };

        private:
            mutable std::mutex lock;
            std::vector<bool> flashes;
        };

        // The service started for one test: on free ports unless told otherwise, its own identity
        // C_ownMac, a fresh data folder, both listeners registered and no received load open.
        class RunningCabrelonService
        {
        public:
            struct Options
            {
                bool tcpServer = false;
                int deviceUdpPort = 0;      // the devices' UDP port (0: a free one)
                int deviceTcpPort = 0;      // the devices' request port (0: a free one)
                XDeviceID* identity = nullptr;  // the service's own identity (null: `own`)
            };

            explicit RunningCabrelonService (Options options) : saved (XCabrelonService::C_settings)
            {
                auto& settings = XCabrelonService::C_settings;
                settings.tcpPort = options.deviceTcpPort != 0 ? options.deviceTcpPort : pickFreeTcpPort();
                settings.udpPort = options.deviceUdpPort != 0 ? options.deviceUdpPort : pickFreeUdpPort();
                settings.dspBroadcastPort = pickFreeUdpPort();
                settings.udpSecondPort = pickFreeUdpPort();
                settings.serverStopWaitMs = 10000;
                settings.tcpClient.replyBudgetMs = 5000;

                auto* systemSettings = XSystemSetting::XgetInstance();
                savedFolder = systemSettings->systemDataFolder;
                const auto folder = XSystemSetting::XgetApplicationSupportFolder().getChildFile ("TaldorControl");
                folder.deleteRecursively();
                folder.createDirectory();
                systemSettings->systemDataFolder = folder.getFullPathName();

                own.XsetDeviceMac (C_ownMac.data());
                own.XsetDeviceID (idOf (C_ownMac));
                own.XsetDeviceName ("Lobby Panel");
                own.XsetDeviceModelName ("Palvet Controller");

                closeReceivedLoads();
                service.XaddDSPServiceListener (&dsp);
                service.XaddDeviceServiceListener (&device);
                service.XstartClient();
                Array<int> failedPorts;
                started = service.XstartService (options.identity != nullptr ? options.identity : &own, options.tcpServer,
                                                 false, failedPorts);
            }

            ~RunningCabrelonService()
            {
                service.XstopService();
                service.XstopClient();
                service.XremoveDSPServiceListener (&dsp);
                service.XremoveDeviceServiceListener (&device);
                // The identity ends with this object: no later frame may take it as its source.
                XCabrelonMessage::XsetSystemDevice (nullptr);
                closeReceivedLoads();
                XCabrelonService::C_settings = saved;
                XSystemSetting::XgetInstance()->systemDataFolder = savedFolder;
            }

            // Every received load is abandoned, so that no test finds one another left open.
            void closeReceivedLoads()
            {
                const auto limit = XCabrelonService::C_settings.receivedLoadAbandonMs;
                XCabrelonService::C_settings.receivedLoadAbandonMs = 0;
                service.xabandonIdleReceivedLoads();
                XCabrelonService::C_settings.receivedLoadAbandonMs = limit;
            }

            File dataFolder() const   { return File (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy()); }
            int tcpPort() const       { return XCabrelonService::C_settings.tcpPort; }

            XCabrelonService& service = *XCabrelonService::XgetInstance();
            XCabrelonDeviceID own;
            RecordingDSPListener dsp;
            RecordingDeviceListener device;
            bool started = false;

        private:
            XCabrelonServiceSettings saved;
            String savedFolder;
        };
    }
}
