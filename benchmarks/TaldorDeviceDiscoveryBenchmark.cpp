#include "KorvelJuceHeader.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"

#include "KorvelUtility/XUtility.h"

#include "DeviceDiscoveryBenchmarkSupport.h"
#include "TaldorServiceBenchmarkSupport.h"

#include <benchmark/benchmark.h>
#include <map>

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
    auto manager = XTaldorDeviceProxyManager::XgetInstance().get();

    devicediscoverybench::runSite<XTaldorDeviceID> (state, *manager, C_model,
        [manager] (int64 id, XTaldorDeviceID& record) { manager->XDeviceInfoReceived ((unsigned long long) id, &record, true, false); },
        [manager] (int64 id) { return manager->XgetTaldorDeviceProxy (id); },
        [&simulatedMs] { simulatedMs += 1000; },
        [manager] (unsigned long long id)
        {
            bool skip = false, isNew = false, check = false;
            manager->XDeviceHeartBeatReceived (id, 0, skip, isNew, check);

            if (! skip)
                manager->XupdateDeviceOnlineCount (id, 0);
        },
        "heartbeat_entries_10min", [manager] { return manager->XgetNumberOfHeartbeatEntries(); });

    XTaldorDeviceProxyManager::XclearInstance();
    XTaldorDeviceProxyManager::C_settings = savedSettings;
}
BENCHMARK (BM_TaldorDeviceDiscoveryHeartbeats)->Iterations (1)->Unit (benchmark::kMillisecond);

// The same site with each heartbeat sent as the unit sends it, through the Taldor service's
// datagram handler: parsed, checked against the address it came from, and handed to the manager
// as its device listener. The difference to the benchmark above is the service's share.
static void BM_TaldorDeviceDiscoveryHeartbeatsThroughService (benchmark::State& state)
{
    const devicediscoverybench::DiscoveryScope scope (C_model, "BENCHTALDOR_MODEL", 300014, true);
    auto& service = taldorservicebench::startedService();
    XTaldorDeviceProxyManager::XclearInstance();
    int64 simulatedMs = 0;
    const auto savedSettings = XTaldorDeviceProxyManager::C_settings;
    XTaldorDeviceProxyManager::C_settings.clock = [&simulatedMs] { return simulatedMs; };
    auto manager = XTaldorDeviceProxyManager::XgetInstance().get();
    manager->XstartService (KorvelDSPDeviceProxyBehaviourPartialRead, KorvelTaldorDeviceProxyModeController);

    std::map<unsigned long long, taldorservicebench::Heartbeat> heartbeats;

    for (int device = 0; device < devicediscoverybench::C_siteDevices; ++device)
    {
        const auto id = devicediscoverybench::C_firstSiteDeviceID + device;
        unsigned char mac[6] = {};
        XUtility::XconvertCorrectIDToMacAddress (id, mac);
        heartbeats[(unsigned long long) id] = taldorservicebench::makeHeartbeat (XUtility::XconvertMacAddressToString (mac),
                                                                                 taldorservicebench::siteAddress (device), C_model);
    }

    int handled = 0;
    devicediscoverybench::runSite<XTaldorDeviceID> (state, *manager, C_model,
        [manager] (int64 id, XTaldorDeviceID& record) { manager->XDeviceInfoReceived ((unsigned long long) id, &record, true, false); },
        [manager] (int64 id) { return manager->XgetTaldorDeviceProxy (id); },
        [&simulatedMs] { simulatedMs += 1000; },
        [&service, &heartbeats, &handled] (unsigned long long id)
        {
            auto& heartbeat = heartbeats[id];
            service.XudpMessageFromHandler (heartbeat.datagram, (unsigned int) heartbeat.datagram.getSize(), heartbeat.source, nullptr);
            ++handled;
        },
        "heartbeat_entries_10min", [manager] { return manager->XgetNumberOfHeartbeatEntries(); });

    state.counters["heartbeats_sent"] = handled;
    manager->XstopService();
    XTaldorDeviceProxyManager::XclearInstance();
    XTaldorDeviceProxyManager::C_settings = savedSettings;
}
BENCHMARK (BM_TaldorDeviceDiscoveryHeartbeatsThroughService)->Iterations (1)->Unit (benchmark::kMillisecond);
