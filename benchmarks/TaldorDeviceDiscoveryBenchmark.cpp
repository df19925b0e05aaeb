#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"

#include "DeviceDiscoveryBenchmarkSupport.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <ctime>
#include <fstream>
#include <map>
#include <unistd.h>
#include <vector>

// The Taldor device proxy manager under a site of 500 devices: their proxies are made from
// device information first, then every simulated second (the manager's clock) brings one
// heartbeat of each device through the manager's filter and online count and one network tick
// of each proxy. Measured: the CPU time per tick,
// beside the same loop over a plain std::map of status words and countdowns (the baseline), and
// the memory after 1 and after 10 simulated minutes (heap in use, resident size, table sizes),
// which must not grow.
namespace
{
constexpr int C_devices = 500;
constexpr int64 C_firstDeviceID = 0x001C2B100000ll;
constexpr const char* C_model = "BenchTaldor";

void xloadDefinitions()   { devicediscoverybench::loadDefinitions (C_model, "BENCHTALDOR_MODEL", 300014, true); }

struct Memory
{
    double heapKB = 0, residentKB = 0;
    int proxies = 0, heartbeats = 0, retired = 0;
};

Memory xmemory (XTaldorDeviceProxyManager* manager)
{
    return { devicediscoverybench::heapInUseKB(), devicediscoverybench::residentKB(), manager->XgetNumberOfProxies(), manager->XgetNumberOfHeartbeatEntries(),
             manager->XgetNumberOfRetiredProxies() };
}
}

static void BM_TaldorDeviceDiscoveryHeartbeats (benchmark::State& state)
{
    static ScopedJuceInitialiser_GUI framework;
    const auto savedLevel = XLogger::C_CurrentLogLevel.load();
    XLogger::C_CurrentLogLevel = 0;   // the plain proxies log every unknown going-online command
    xloadDefinitions();

    XTaldorDeviceProxyManager::XclearInstance();
    int64 simulatedMs = 0;
    const auto savedSettings = XTaldorDeviceProxyManager::C_settings;
    XTaldorDeviceProxyManager::C_settings.clock = [&simulatedMs] { return simulatedMs; };
    auto* manager = XTaldorDeviceProxyManager::XgetInstance();

    // The proxies, made from device information on the message thread.
    std::vector<XTaldorDeviceProxy*> proxies;
    for (int device = 0; device < C_devices; ++device)
    {
        const int64 id = C_firstDeviceID + device;
        XTaldorDeviceID record;
        record.XsetDeviceID ((unsigned long long) id);
        record.XsetDeviceName ("Unit " + String (device));
        record.XsetDeviceModelName (C_model);
        manager->XDeviceInfoReceived ((unsigned long long) id, &record, true, false);
        proxies.push_back (manager->XgetTaldorDeviceProxy (id));
    }

    MessageManager::getInstance()->runDispatchLoopUntil (200);

    if (manager->XgetNumberOfProxies() != C_devices)
    {
        state.SkipWithError ("the manager did not make every proxy");
        return;
    }

    // One simulated second: a heartbeat of every device, then the tick of every proxy.
    const auto managerSecond = [&]
    {
        simulatedMs += 1000;

        for (int device = 0; device < C_devices; ++device)
        {
            bool skip = false, isNew = false, check = false;
            const auto id = (unsigned long long) (C_firstDeviceID + device);
            manager->XDeviceHeartBeatReceived (id, skip, isNew, check);

            if (! skip)
                manager->XupdateDeviceOnlineCount (id, 0);
        }

        for (auto* proxy : proxies)
            proxy->XtimerCallback();
    };

    std::map<int64, std::pair<unsigned int, int>> plain;
    const auto plainSecond = [&]
    {
        for (int device = 0; device < C_devices; ++device)
            plain[C_firstDeviceID + device] = { 0u, 3 };

        for (auto& entry : plain)
            benchmark::DoNotOptimize (--entry.second.second);
    };

    Memory afterOne, afterTen;
    devicediscoverybench::runTenMinutes (state, managerSecond, plainSecond, [manager] { return xmemory (manager); }, afterOne, afterTen);

    int online = 0;
    for (auto* proxy : proxies)
        online += proxy->XgetProxyOnlineStatus() ? 1 : 0;

    state.counters["proxies_10min"] = afterTen.proxies;
    state.counters["heartbeat_entries_10min"] = afterTen.heartbeats;
    state.counters["retired_10min"] = afterTen.retired;
    state.counters["online_10min"] = online;

    XTaldorDeviceProxyManager::XclearInstance();
    XTaldorDeviceProxyManager::C_settings = savedSettings;
    XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
    XLogger::C_CurrentLogLevel = savedLevel;
}
BENCHMARK (BM_TaldorDeviceDiscoveryHeartbeats)->Iterations (1)->Unit (benchmark::kMillisecond);
