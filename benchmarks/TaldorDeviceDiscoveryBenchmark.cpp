#include "KorvelJuceHeader.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"

#include "DeviceDiscoveryBenchmarkSupport.h"

#include <benchmark/benchmark.h>

// The Taldor device proxy manager under a site of devices (see runSite), on a clock of the
// benchmark's own: each simulated second one heartbeat of each device goes through the
// manager's 100 ms filter and then its online count. Its heartbeat times must stay one a device.
static constexpr const char* C_model = "BenchTaldor";

static void BM_TaldorDeviceDiscoveryHeartbeats (benchmark::State& state)
{
    const devicediscoverybench::DiscoveryScope scope (C_model, "BENCHTALDOR_MODEL", 300014, true);
    XTaldorDeviceProxyManager::XclearInstance();
    int64 simulatedMs = 0;
    const auto savedSettings = XTaldorDeviceProxyManager::C_settings;
    XTaldorDeviceProxyManager::C_settings.clock = [&simulatedMs] { return simulatedMs; };
    auto* manager = XTaldorDeviceProxyManager::XgetInstance();

    devicediscoverybench::runSite<XTaldorDeviceID> (state, *manager, C_model,
        [manager] (int64 id, XTaldorDeviceID& record) { manager->XDeviceInfoReceived ((unsigned long long) id, &record, true, false); },
        [manager] (int64 id) { return manager->XgetTaldorDeviceProxy (id); },
        [&simulatedMs] { simulatedMs += 1000; },
        [manager] (unsigned long long id)
        {
            bool skip = false, isNew = false, check = false;
            manager->XDeviceHeartBeatReceived (id, skip, isNew, check);

            if (! skip)
                manager->XupdateDeviceOnlineCount (id, 0);
        },
        "heartbeat_entries_10min", [manager] { return manager->XgetNumberOfHeartbeatEntries(); });

    XTaldorDeviceProxyManager::XclearInstance();
    XTaldorDeviceProxyManager::C_settings = savedSettings;
}
BENCHMARK (BM_TaldorDeviceDiscoveryHeartbeats)->Iterations (1)->Unit (benchmark::kMillisecond);
