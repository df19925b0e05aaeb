// The Taldor service's cost of 500 devices that heartbeat once a second: one iteration feeds 500
// distinct heartbeat datagrams (one simulated second) through the service's datagram handler,
// with a listener that knows every device, as the device proxy manager does. The baseline reads
// the same datagrams only (the message parsed, every segment read). Compare the CPU time per
// iteration: it is also the share of one core that 500 devices take (per second of wall time).
//   scripts/netns-run build/benchmarks/korvel_benchmarks --benchmark_filter=TaldorService

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XUtility.h"

#include <benchmark/benchmark.h>
#include <map>
#include <mutex>
#include <vector>

namespace
{
    constexpr int C_devices = 500;

    struct XHeartbeat
    {
        MemoryBlock datagram;
        XDatagramSource source;
    };

    // One heartbeat per device, each from the address it names.
    const std::vector<XHeartbeat>& heartbeats()
    {
        static const std::vector<XHeartbeat> all = []
        {
            std::vector<XHeartbeat> list;

            for (int index = 0; index < C_devices; ++index)
            {
                const String mac = String::formatted ("02-00-00-00-%02X-%02X", index / 256, index % 256);
                const String ip = "10.77." + String (1 + index / 250) + "." + String (1 + index % 250);

                XTaldorStringMessage message;
                const auto command = KorvelTaldorCommandHeartBeat;
                message.XinitializeMessage (command);
                message.XaddStringSystemSegment (command, KorvelSystemTargetIntSrcMac, mac);
                message.XaddStringSystemSegment (command, KorvelSystemTargetIntDestMac, XTaldorMessage::C_systemBroadcastMacString);
                message.XaddStringSystemSegment (command, KorvelSystemTargetSysCtrlPort, "19150");
                message.XaddStringSystemSegment (command, KorvelSystemTargetSysStatus, "0");
                message.XaddStringSystemSegment (command, KorvelSystemTargetSysIp, ip);
                message.XaddStringSystemSegment (command, KorvelSystemTargetDevModel, "Taldor-X8");
                message.XaddStringSystemSegment (command, KorvelSystemTargetSysGateway, "10.77.0.254");
                message.XaddStringSystemSegment (command, KorvelSystemTargetSysSubnet, "255.255.0.0");
                message.XaddStringSystemSegment (command, KorvelSystemTargetSysDhcp, "0");

                uint32 length = 0;
                const auto* frame = message.XgetOutgoingMessageBuffer (length);
                list.push_back ({ MemoryBlock (frame, length), { ip, 19153 } });
            }

            return list;
        }();

        return all;
    }

    // Knows every device: no new device, no information request; restarts its countdown.
    class KnownDevices : public XTaldorDeviceServiceListener
    {
    public:
        void XDeviceHeartBeatReceived (unsigned long long, bool& skip, bool& newDevice, bool& request) override
        {
            skip = newDevice = request = false;
        }

        void XupdateDeviceOnlineCount (unsigned long long deviceID, unsigned int) override
        {
            const std::lock_guard<std::mutex> guard (lock);
            countdowns[deviceID] = 3;
        }

        void XNewDeviceHeartBeatReceived (unsigned long long, const String&, const String&, const String&, const String&, bool) override {}
        void XUpdateDeviceIPConfigAfterFailed (unsigned long long, const String&, const String&, const String&, bool) override {}
        void XDeviceLocalProgressUpdate (unsigned long long, bool, bool, const String&, double) override {}
        void XDeviceInfoReceived (unsigned long long, XDeviceID*, bool, bool) override {}
        void XDevicePresetRecalled (unsigned long long) override {}
        void XDeviceNetlistRenewed (unsigned long long) override {}
        void XConfigReLoadReceived() override {}
        void XAndroidFirmwareLoadReceived() override {}
        void XDeviceFlashActionReceived (bool) override {}
        void XDeviceUDPTestResultReceived (unsigned long long) override {}
        void XDeviceCheckDSPAllowUpdate (unsigned long long) override {}

        size_t known()
        {
            const std::lock_guard<std::mutex> guard (lock);
            return countdowns.size();
        }

    private:
        std::mutex lock;
        std::map<unsigned long long, int> countdowns;
    };

    // The service started once with this program's identity, its servers off.
    KnownDevices& startedService()
    {
        static auto* const service = XTaldorService::XgetInstance();
        static XTaldorDeviceID identity;
        static KnownDevices listener;

        static const bool started = [&]
        {
            unsigned char mac[6] = { 0x02, 0x11, 0x22, 0x33, 0x44, 0x55 };
            unsigned char ip[4] = { 10, 77, 0, 1 };
            identity.XsetDeviceMac (mac);
            identity.XsetDeviceIP (ip);

            XTaldorService::C_settings.discoveryPort = 0;
            Array<int> failed;
            service->XstartService (&identity, false, false, false, false, failed);
            service->XaddDeviceServiceListener (&listener);
            return true;
        }();

        ignoreUnused (started, service);
        return listener;
    }

    void TaldorServiceHeartbeatParseBaseline (benchmark::State& state)
    {
        const auto& all = heartbeats();
        XTaldorStringMessage message;

        for (auto _ : state)
        {
            for (const auto& heartbeat : all)
            {
                message.XinterpretMessageBuffer (static_cast<const unsigned char*> (heartbeat.datagram.getData()),
                                                 (uint32) heartbeat.datagram.getSize());
                const unsigned char* target = nullptr;
                const unsigned char* value = nullptr;
                uint32 targetLength = 0, valueLength = 0;

                while (message.XinterpretNextSegment (target, targetLength, value, valueLength))
                    benchmark::DoNotOptimize (value);
            }
        }

        state.SetItemsProcessed ((int64_t) state.iterations() * C_devices);
    }

    void TaldorServiceHeartbeatsOf500Devices (benchmark::State& state)
    {
        auto& listener = startedService();
        auto* service = XTaldorService::XgetInstance();
        auto all = heartbeats();

        for (auto _ : state)
            for (auto& heartbeat : all)
                service->XudpMessageFromHandler (heartbeat.datagram, (unsigned int) heartbeat.datagram.getSize(),
                                                 heartbeat.source, nullptr);

        state.SetItemsProcessed ((int64_t) state.iterations() * C_devices);
        state.counters["devices_known"] = (double) listener.known();
    }
}

BENCHMARK (TaldorServiceHeartbeatParseBaseline);
BENCHMARK (TaldorServiceHeartbeatsOf500Devices);
