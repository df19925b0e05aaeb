#pragma once

// What the tests of this program's Taldor device side share: listeners that record what the
// service tells them, and the service running with an own identity on free ports (or on the
// fixed ones, for the tests across the two namespaces).

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "NetworkTestSupport.h"
#include "support/FakeTaldorPeers.h"
#include "support/PeerNetwork.h"

#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korveltest
{
    namespace taldordevice
    {
        constexpr const char* C_ownMac = "02-AA-BB-CC-DD-EE";
        constexpr const char* C_peerMac = "02-11-22-33-44-55";
        constexpr unsigned long long C_peerID = 0x021122334455ull;
        constexpr unsigned long long C_ownID = 0x02AABBCCDDEEull;

        inline std::string esc()                          { return std::string (1, '\x1b'); }
        inline std::string okReply()                      { return esc() + "Ok \r"; }
        inline std::string errorReply (int code)          { return esc() + "Error /Int/Error:" + std::to_string (code) + "\r"; }

        inline std::string stringFrame (const std::string& word, const std::vector<TaldorWire::Segment>& segments)
        {
            return TaldorWire::frame (word, segments, TaldorWire::Kind::string);
        }

        // One call of the control-command listener, as recorded.
        struct ControlCall
        {
            std::string operation;   // "target", "update", "info", "upload", "download", "delete", "reset",
                                     // "ethernet", "detected", "disconnected", "clear", "group"
            int command = 0;
            int connectionID = -1;
            std::string target;      // the target, or the path of a file request
            std::string value;       // the value; "ip gateway subnet dns dhcp" of a network setup
            std::vector<uint32> range;
            std::vector<unsigned long long> deviceIDs;
            std::thread::id thread;
        };

        // Records every call; the result code it leaves in the replies is set by the test.
        class RecordingControlListener : public XTaldorControlCommandListener
        {
        public:
            std::atomic<int> resultCode { 0 };

            void XProcessTCPCommandTarget (KorvelTaldorCommandID command, const unsigned char* target, uint32 targetLength,
                                           const unsigned char* value, uint32 valueLength, XTaldorMessage& reply) override
            {
                record ({ "target", command, -1, text (target, targetLength), text (value, valueLength) });
                reply.XsetMessageResultCode ((KorvelMessageResultCode) resultCode.load());
            }

            void XProcessFileInfoRequest (const unsigned char* target, uint32 targetLength, XTaldorMessage& reply) override
            {
                fileRequest ("info", target, targetLength, nullptr, 0, nullptr, reply);
            }

            void XProcessFileUploadRequest (const unsigned char* path, uint32 pathLength, const unsigned char* data,
                                            uint32 dataLength, const uint32* range, XTaldorMessage& reply) override
            {
                fileRequest ("upload", path, pathLength, data, dataLength, range, reply);
            }

            void XProcessFileDownloadRequest (const unsigned char* path, uint32 pathLength, const unsigned char* data,
                                              uint32 dataLength, const uint32* range, XTaldorMessage& reply) override
            {
                fileRequest ("download", path, pathLength, data, dataLength, range, reply);
            }

            void XProcessFileDeleteRequest (const unsigned char* target, uint32 targetLength, XTaldorMessage& reply) override
            {
                fileRequest ("delete", target, targetLength, nullptr, 0, nullptr, reply);
            }

            void XProcessDeviceReset() override   { record ({ "reset" }); }

            void XProcessDeviceEthernetSetup (const unsigned char* ip, const unsigned char* gateway, const unsigned char* subnet,
                                              bool dhcp, const unsigned char* dns) override
            {
                const auto dotted = [] (const unsigned char* bytes) { return XUtility::XconvertIpAddressToString (bytes).toStdString(); };
                record ({ "ethernet", 0, -1, {}, dotted (ip) + " " + dotted (gateway) + " " + dotted (subnet) + " "
                                                   + dotted (dns) + " " + (dhcp ? "1" : "0") });
            }

            void XUpdateTCPConnectionDetected (int connectionID) override       { record ({ "detected", 0, connectionID }); }
            void XUpdateTCPConnectionDisconnected (int connectionID) override   { record ({ "disconnected", 0, connectionID }); }
            void XClearAllGroupDeviceRequest() override                          { record ({ "clear" }); }

            void XUpdateGroupDeviceRequest (const unsigned long long* deviceIDs, uint32 count) override
            {
                ControlCall call { "group" };
                call.deviceIDs.assign (deviceIDs, deviceIDs + count);
                record (call);
            }

            void XProcessUpdateTCPCommandTarget (int connectionID, KorvelTaldorCommandID command, const unsigned char* target,
                                                 uint32 targetLength, const unsigned char* value, uint32 valueLength) override
            {
                record ({ "update", command, connectionID, text (target, targetLength), text (value, valueLength) });
            }

            std::vector<ControlCall> calls() const
            {
                std::lock_guard<std::mutex> guard (lock);
                return recorded;
            }

            std::vector<ControlCall> callsOf (const std::string& operation) const
            {
                std::vector<ControlCall> found;

                for (const auto& call : calls())
                    if (call.operation == operation)
                        found.push_back (call);

                return found;
            }

            int count (const std::string& operation) const   { return (int) callsOf (operation).size(); }

            bool waitFor (const std::string& operation, int times, int timeoutMs) const
            {
                return waitUntil ([&] { return count (operation) >= times; }, timeoutMs);
            }

            void clear()
            {
                std::lock_guard<std::mutex> guard (lock);
                recorded.clear();
            }

        private:
            static std::string text (const unsigned char* bytes, uint32 length)
            {
                return bytes == nullptr ? std::string() : std::string (reinterpret_cast<const char*> (bytes), length);
            }

            void fileRequest (const char* operation, const unsigned char* path, uint32 pathLength, const unsigned char* data,
                              uint32 dataLength, const uint32* range, XTaldorMessage& reply)
            {
                ControlCall call { operation, 0, -1, text (path, pathLength), text (data, dataLength) };

                if (range != nullptr)
                    call.range.assign (range, range + 3);

                record (call);
                reply.XsetMessageResultCode ((KorvelMessageResultCode) resultCode.load());
            }

            void record (ControlCall call)
            {
                call.thread = std::this_thread::get_id();
                std::lock_guard<std::mutex> guard (lock);
                recorded.push_back (std::move (call));
            }

            mutable std::mutex lock;
            std::vector<ControlCall> recorded;
        };

        // Records the UDP test results; the other device events are not asked for here.
        class RecordingDeviceListener : public XTaldorDeviceServiceListener
        {
        public:
            void XDeviceHeartBeatReceived (unsigned long long, unsigned int, bool&, bool&, bool&) override {}
            void XNewDeviceHeartBeatReceived (unsigned long long, const String&, const String&, const String&,
                                              const String&, bool) override {}
            void XUpdateDeviceIPConfigAfterFailed (unsigned long long, const String&, const String&, const String&,
                                                   bool) override {}
            void XupdateDeviceOnlineCount (unsigned long long, unsigned int) override {}
            void XDeviceLocalProgressUpdate (unsigned long long, bool, bool, const String&, double) override {}
            void XDeviceInfoReceived (unsigned long long, XDeviceID*, bool, bool) override {}
            void XDevicePresetRecalled (unsigned long long) override {}
            void XDeviceNetlistRenewed (unsigned long long) override {}
            void XConfigReLoadReceived() override {}
            void XAndroidFirmwareLoadReceived() override {}
            void XDeviceFlashActionReceived (bool) override {}
            void XDeviceCheckDSPAllowUpdate (unsigned long long) override {}

            void XDeviceUDPTestResultReceived (unsigned long long deviceID) override
            {
                std::lock_guard<std::mutex> guard (lock);
                testResults.push_back (deviceID);
            }

            std::vector<unsigned long long> results() const
            {
                std::lock_guard<std::mutex> guard (lock);
                return testResults;
            }

        private:
            mutable std::mutex lock;
            std::vector<unsigned long long> testResults;
        };

        struct ServiceOptions
        {
            bool fixedPorts = false;        // the protocol's ports (tests across the namespaces)
            bool serversEnabled = true;
            std::string ownIP = "127.0.0.1";
            bool requestDeviceInfo = false; // ask a heartbeat's device for its information
        };

        // The service started as the controller starts it (heartbeats off: the tests send what
        // they need), with the listeners registered; stopped, and the settings put back, at the end.
        class RunningService
        {
        public:
            explicit RunningService (RecordingControlListener& controlListener, ServiceOptions options = {},
                                     RecordingDeviceListener* deviceListener = nullptr)
                : control (controlListener), device (deviceListener), saved (XTaldorService::C_settings)
            {
                auto& settings = XTaldorService::C_settings;

                if (! options.fixedPorts)
                {
                    settings.controlPort = pickFreeTcpPort();
                    settings.updatePort = pickFreeTcpPort();
                    settings.groupPort = pickFreeTcpPort();
                    settings.discoveryPort = pickFreeUdpPort();
                }

                settings.resetDelayMs = 300;
                settings.serverStopWaitMs = 10000;
                settings.groupThreadStopWaitMs = 10000;

                auto* systemSettings = XSystemSetting::XgetInstance();
                const auto folder = XSystemSetting::XgetApplicationSupportFolder().getChildFile ("TaldorControl");
                folder.createDirectory();
                systemSettings->systemDataFolder = folder.getFullPathName();
                savedTolerance = systemSettings->OFFLINE_TORANCE;
                systemSettings->OFFLINE_TORANCE = 3;

                unsigned char mac[6] = {}, ip[4] = {}, subnet[4] = { 255, 255, 255, 0 }, gateway[4] = {};
                XUtility::XconvertStringToMacAddress (C_ownMac, mac);
                XUtility::XconvertStringToIPAddress (String (options.ownIP), ip);
                XUtility::XconvertStringToIPAddress ("10.77.0.254", gateway);
                own.XsetDeviceMac (mac);
                own.XsetDeviceID (C_ownID);
                own.XsetDeviceIP (ip);
                own.XsetDeviceSubnetMask (subnet);
                own.XsetDeviceGateway (gateway);
                own.XsetDeviceModelName ("Palvet Controller");
                own.XsetDeviceName ("Lobby Panel");
                own.XsetDeviceVersion ("1.0.0");

                service.XaddControlCommandListener (&control);

                if (device != nullptr)
                    service.XaddDeviceServiceListener (device);

                service.XstartClient();
                started = service.XstartService (&own, options.serversEnabled, options.requestDeviceInfo, false, false, failedPorts);
            }

            ~RunningService()
            {
                service.XstopService();
                service.XstopClient();
                service.XremoveControlCommandListener (&control);

                if (device != nullptr)
                    service.XremoveDeviceServiceListener (device);

                XTaldorService::C_settings = saved;
                XSystemSetting::XgetInstance()->OFFLINE_TORANCE = savedTolerance;
            }

            std::string address() const   { return "127.0.0.1"; }
            int controlPort() const       { return XTaldorService::C_settings.controlPort; }
            int updatePort() const        { return XTaldorService::C_settings.updatePort; }
            int groupPort() const         { return XTaldorService::C_settings.groupPort; }
            int discoveryPort() const     { return XTaldorService::C_settings.discoveryPort; }
            std::string dataFolder() const
            {
                return XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy().toStdString();
            }

            XTaldorService& service = *XTaldorService::XgetInstance();
            XTaldorDeviceID own;
            Array<int> failedPorts;
            bool started = false;

        private:
            RecordingControlListener& control;
            RecordingDeviceListener* device;
            XTaldorServiceSettings saved;
            int savedTolerance = 3;

            RunningService (const RunningService&) = delete;
            RunningService& operator= (const RunningService&) = delete;
        };

        // A heartbeat of the device with the MAC, naming the IP address as its own.
        inline std::string heartbeat (const std::string& mac, const std::string& ip)
        {
            return stringFrame ("HeartBeat", { { "/Int/SrcMac", mac }, { "/Int/DestMac", "00-00-00-00-00-00" },
                                               { "/Sys/CtrlPort", "19150" }, { "/Sys/Status", "0" }, { "/Sys/Ip", ip },
                                               { "/Dev/Model", "Taldor-X8" }, { "/Sys/Gateway", "10.77.0.254" },
                                               { "/Sys/Subnet", "255.255.255.0" }, { "/Sys/Dhcp", "0" } });
        }
    }
}
