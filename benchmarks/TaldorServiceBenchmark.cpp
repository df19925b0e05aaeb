// The Taldor service's cost of 500 devices that heartbeat once a second: one iteration feeds 500
// distinct heartbeat datagrams (one simulated second) through the service's datagram handler,
// with a listener that knows every device, as the device proxy manager does. The baseline reads
// the same datagrams only (the message parsed, every segment read). Compare the CPU time per
// iteration: it is also the share of one core that 500 devices take (per second of wall time).
//   scripts/netns-run build/benchmarks/korvel_benchmarks --benchmark_filter=TaldorService

#include "KorvelJuceHeader.h"

#include "TaldorServiceBenchmarkSupport.h"

#include <benchmark/benchmark.h>
#include <map>
#include <mutex>
#include <vector>

namespace
{
    constexpr int C_devices = 500;

    using taldorservicebench::Heartbeat;

    // One heartbeat per device, each from the address it names.
    const std::vector<Heartbeat>& heartbeats()
    {
        static const std::vector<Heartbeat> all = []
        {
            std::vector<Heartbeat> list;

            for (int index = 0; index < C_devices; ++index)
                list.push_back (taldorservicebench::makeHeartbeat (String::formatted ("02-00-00-00-%02X-%02X", index / 256, index % 256),
                                                                   taldorservicebench::siteAddress (index), "Taldor-X8"));

            return list;
        }();

        return all;
    }

    // Knows every device: no new device, no information request; restarts its countdown.
    class KnownDevices : public XTaldorDeviceServiceListener
    {
    public:
        void XDeviceHeartBeatReceived (unsigned long long, unsigned int, bool& skip, bool& newDevice, bool& request) override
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
        auto& service = taldorservicebench::startedService();
        KnownDevices listener;
        service.XaddDeviceServiceListener (&listener);
        auto all = heartbeats();

        for (auto _ : state)
            for (auto& heartbeat : all)
                service.XudpMessageFromHandler (heartbeat.datagram, (unsigned int) heartbeat.datagram.getSize(),
                                                heartbeat.source, nullptr);

        service.XremoveDeviceServiceListener (&listener);
        state.SetItemsProcessed ((int64_t) state.iterations() * C_devices);
        state.counters["devices_known"] = (double) listener.known();
    }
}

BENCHMARK (TaldorServiceHeartbeatParseBaseline);
BENCHMARK (TaldorServiceHeartbeatsOf500Devices);
