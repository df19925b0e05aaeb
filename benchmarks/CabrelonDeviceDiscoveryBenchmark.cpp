#include "KorvelJuceHeader.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"

#include "DeviceDiscoveryBenchmarkSupport.h"

#include <benchmark/benchmark.h>

// The Cabrelon device proxy manager under a site of devices (see runSite): each simulated
// second one heartbeat of each device goes through the manager's missed-heartbeat check. The
// heap and the tables must not grow between the first and the tenth minute.
static constexpr const char* C_model = "BenchCab";

static void BM_CabrelonDeviceDiscoveryHeartbeats (benchmark::State& state)
{
    const devicediscoverybench::DiscoveryScope scope (C_model, "BENCHCAB_MODEL", 300001, false);
    XCabrelonDeviceProxyManager::XclearInstance();
    auto manager = XCabrelonDeviceProxyManager::XgetInstance().get();

    devicediscoverybench::runSite<XCabrelonDeviceID> (state, *manager, C_model,
        [manager] (int64 id, XCabrelonDeviceID& record) { manager->XDeviceInfoReceived ((unsigned long long) id, &record, true); },
        [manager] (int64 id) { return manager->XgetCabrelonDeviceProxy (id); },
        [] {},
        [manager] (unsigned long long id) { manager->XDeviceHeartBeatReceived (id, 0); },
        "missed_ids_10min", [manager] { return manager->XgetNumberOfMissedHeartbeatDevices(); });

    XCabrelonDeviceProxyManager::XclearInstance();
}
BENCHMARK (BM_CabrelonDeviceDiscoveryHeartbeats)->Iterations (1)->Unit (benchmark::kMillisecond);
