#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <ctime>
#include <fstream>
#include <map>
#include <unistd.h>
#include <vector>

// The Cabrelon device proxy manager under a site of 500 devices: their proxies are made from
// device information first, then every simulated second brings one heartbeat of each device
// through the manager and one network tick of each proxy. Measured: the CPU time per tick,
// beside the same loop over a plain std::map of status words and countdowns (the baseline), and
// the memory after 1 and after 10 simulated minutes (heap in use, resident size, table sizes),
// which must not grow.
namespace
{
constexpr int C_devices = 500;
constexpr int C_ticksPerMinute = 60;
constexpr int64 C_firstDeviceID = 0x001C2B100000ll;
constexpr const char* C_model = "BenchCab";

double xthreadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1e-9;
}

double xheapInUseKB()
{
    return (double) mallinfo2().uordblks / 1024.0;
}

double xresidentKB()
{
    long pages = 0, resident = 0;
    std::ifstream ("/proc/self/statm") >> pages >> resident;
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / 1024.0;
}

const char* xprovideTable (const char* name, int& size)
{
    static const std::string table =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n"
        "  <KORVEL_HEADER XML_TYPE=\"4\" XML_MOD_TIME=\"10/29/2010 1:07:23 AM\"/>\n"
        "  <LIBRARY><DEFINITION ID=\"246201\" NAME=\"BENCHCAB_MODEL\" BOOT_ID=\"0x6201\" CPU_FW=\"1_0_0\" PROXY_ID=\"300001\"/></LIBRARY>\n"
        "</KORVEL>\n";

    if (String (name) != "KorvelDeviceModelComponentConf_xml")
    {
        size = 0;
        return nullptr;
    }

    size = (int) table.size();
    return table.c_str();
}

// One device model whose proxy class is the plain Cabrelon device proxy.
void xloadDefinitions()
{
    XObjectDefinitionLibrary::XsetResourceProvider (&xprovideTable);
    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    libraries->XinitLibraries (KorvelLibraryModeDeviceModel);
    XObjectDefinitionLibrary::XsetResourceProvider (nullptr);

    String error;
    const auto element = XXMLReader::XparseText ("<DEFINITION ID=\"706201\" NAME=\"" + String (C_model) + "\" BOOT_ID=\"0x6201\"/>", error);
    auto* definition = new XTaldorDeviceDefinition();
    const auto id = definition->XloadXML (element.get());
    libraries->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice, id, definition);
}

struct Memory
{
    double heapKB = 0, residentKB = 0;
    int proxies = 0, missed = 0, retired = 0;
};

Memory xmemory (XCabrelonDeviceProxyManager* manager)
{
    return { xheapInUseKB(), xresidentKB(), manager->XgetNumberOfProxies(), manager->XgetNumberOfMissedHeartbeatDevices(),
             manager->XgetNumberOfRetiredProxies() };
}
}

static void BM_CabrelonDeviceDiscoveryHeartbeats (benchmark::State& state)
{
    static ScopedJuceInitialiser_GUI framework;
    const auto savedLevel = XLogger::C_CurrentLogLevel.load();
    XLogger::C_CurrentLogLevel = 0;   // the plain proxies log every unknown going-online command
    xloadDefinitions();

    XCabrelonDeviceProxyManager::XclearInstance();
    auto* manager = XCabrelonDeviceProxyManager::XgetInstance();

    // The proxies, made from device information on the message thread.
    std::vector<XCabrelonDeviceProxy*> proxies;
    for (int device = 0; device < C_devices; ++device)
    {
        const int64 id = C_firstDeviceID + device;
        XCabrelonDeviceID record;
        record.XsetDeviceID ((unsigned long long) id);
        record.XsetDeviceName ("Unit " + String (device));
        record.XsetDeviceModelName (C_model);
        manager->XDeviceInfoReceived ((unsigned long long) id, &record, true);
        proxies.push_back (manager->XgetCabrelonDeviceProxy (id));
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
        for (int device = 0; device < C_devices; ++device)
            manager->XDeviceHeartBeatReceived ((unsigned long long) (C_firstDeviceID + device), 0);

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

    double managerSeconds = 0, plainSeconds = 0;
    Memory afterOne, afterTen;
    int ticks = 0;

    for (auto _ : state)
    {
        for (int minute = 1; minute <= 10; ++minute)
        {
            for (int tick = 0; tick < C_ticksPerMinute; ++tick, ++ticks)
            {
                const double start = xthreadCpuSeconds();
                managerSecond();
                const double middle = xthreadCpuSeconds();
                plainSecond();
                plainSeconds += xthreadCpuSeconds() - middle;
                managerSeconds += middle - start;
            }

            // The changes posted to the message thread are delivered once a minute.
            MessageManager::getInstance()->runDispatchLoopUntil (1);

            if (minute == 1)
                afterOne = xmemory (manager);
        }

        afterTen = xmemory (manager);
    }

    int online = 0;
    for (auto* proxy : proxies)
        online += proxy->XgetProxyOnlineStatus() ? 1 : 0;

    state.counters["cpu_us_per_tick"] = 1e6 * managerSeconds / ticks;
    state.counters["baseline_us_per_tick"] = 1e6 * plainSeconds / ticks;
    state.counters["tick_to_baseline"] = plainSeconds > 0 ? managerSeconds / plainSeconds : 0;
    state.counters["heap_kb_1min"] = afterOne.heapKB;
    state.counters["heap_kb_10min"] = afterTen.heapKB;
    state.counters["rss_kb_1min"] = afterOne.residentKB;
    state.counters["rss_kb_10min"] = afterTen.residentKB;
    state.counters["heap_growth_kb"] = afterTen.heapKB - afterOne.heapKB;
    state.counters["proxies_10min"] = afterTen.proxies;
    state.counters["missed_ids_10min"] = afterTen.missed;
    state.counters["retired_10min"] = afterTen.retired;
    state.counters["online_10min"] = online;

    XCabrelonDeviceProxyManager::XclearInstance();
    XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
    XLogger::C_CurrentLogLevel = savedLevel;
}
BENCHMARK (BM_CabrelonDeviceDiscoveryHeartbeats)->Iterations (1)->Unit (benchmark::kMillisecond);
