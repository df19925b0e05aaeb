#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// What the device discovery benchmarks share: the thread's CPU time, the memory in use, one
// device model of the benchmark's own whose definition names a proxy class, and the site of
// devices whose heartbeats go through a manager beside a plain map.
namespace devicediscoverybench
{
inline double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1e-9;
}

inline double heapInUseKB()
{
    return (double) mallinfo2().uordblks / 1024.0;
}

inline double residentKB()
{
    long pages = 0, resident = 0;
    std::ifstream ("/proc/self/statm") >> pages >> resident;
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / 1024.0;
}

inline std::string& deviceModelTable()
{
    static std::string table;
    return table;
}

inline const char* provideTable (const char* name, int& size)
{
    if (String (name) != "KorvelDeviceModelComponentConf_xml")
    {
        size = 0;
        return nullptr;
    }

    size = (int) deviceModelTable().size();
    return deviceModelTable().c_str();
}

// The model `model` (with the table's own model `tableModel`), its proxy class `proxyID`;
// `withProxyInDefinition` also names it in the device definition.
inline void loadDefinitions (const String& model, const String& tableModel, int proxyID, bool withProxyInDefinition)
{
    deviceModelTable() =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n"
        "  <KORVEL_HEADER XML_TYPE=\"4\" XML_MOD_TIME=\"10/29/2010 1:07:23 AM\"/>\n"
        "  <LIBRARY><DEFINITION ID=\"246201\" NAME=\"" + tableModel.toStdString() + "\" BOOT_ID=\"0x6201\" CPU_FW=\"1_0_0\" PROXY_ID=\""
        + std::to_string (proxyID) + "\"/></LIBRARY>\n"
        "</KORVEL>\n";

    XObjectDefinitionLibrary::XsetResourceProvider (&provideTable);
    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    libraries->XinitLibraries (KorvelLibraryModeDeviceModel);
    XObjectDefinitionLibrary::XsetResourceProvider (nullptr);

    String error;
    const auto proxy = withProxyInDefinition ? " PROXY_ID=\"" + String (proxyID) + "\"" : String();
    const auto element = XXMLReader::XparseText ("<DEFINITION ID=\"706201\" NAME=\"" + model + "\" BOOT_ID=\"0x6201\"" + proxy + "/>", error);
    auto* definition = new XTaldorDeviceDefinition();
    const auto id = definition->XloadXML (element.get());
    libraries->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice, id, definition);
}

// What a discovery benchmark runs in: the log quiet (the plain proxies log every unknown
// going-online command) and the model's definitions loaded (see loadDefinitions), both put back
// when it ends.
class DiscoveryScope
{
public:
    DiscoveryScope (const String& model, const String& tableModel, int proxyID, bool withProxyInDefinition)
        : savedLevel (XLogger::C_CurrentLogLevel.load())
    {
        XLogger::C_CurrentLogLevel = 0;
        loadDefinitions (model, tableModel, proxyID, withProxyInDefinition);
    }

    ~DiscoveryScope()
    {
        XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
        XLogger::C_CurrentLogLevel = savedLevel;
    }

private:
    const int savedLevel;
};

// The memory and the manager's table sizes at one moment.
struct SiteMemory
{
    double heapKB = 0, residentKB = 0;
    int proxies = 0, entries = 0, retired = 0;
};

// Ten simulated minutes of `managerSecond` beside `plainSecond` (the baseline), the message
// thread's deliveries once a minute, `measure` taken after 1 and after 10 minutes; the shared
// counters reported.
template <typename ManagerSecond, typename PlainSecond, typename Measure>
void runTenMinutes (benchmark::State& state, ManagerSecond&& managerSecond, PlainSecond&& plainSecond, Measure&& measure,
                    SiteMemory& afterOne, SiteMemory& afterTen)
{
    double managerSeconds = 0, plainSeconds = 0;
    int ticks = 0;

    for (auto _ : state)
    {
        for (int minute = 1; minute <= 10; ++minute)
        {
            for (int tick = 0; tick < 60; ++tick, ++ticks)
            {
                const double start = threadCpuSeconds();
                managerSecond();
                const double middle = threadCpuSeconds();
                plainSecond();
                plainSeconds += threadCpuSeconds() - middle;
                managerSeconds += middle - start;
            }

            MessageManager::getInstance()->runDispatchLoopUntil (1);

            if (minute == 1)
                afterOne = measure();
        }

        afterTen = measure();
    }

    state.counters["cpu_us_per_tick"] = 1e6 * managerSeconds / ticks;
    state.counters["baseline_us_per_tick"] = 1e6 * plainSeconds / ticks;
    state.counters["tick_to_baseline"] = plainSeconds > 0 ? managerSeconds / plainSeconds : 0;
    state.counters["heap_kb_1min"] = afterOne.heapKB;
    state.counters["heap_kb_10min"] = afterTen.heapKB;
    state.counters["rss_kb_1min"] = afterOne.residentKB;
    state.counters["rss_kb_10min"] = afterTen.residentKB;
    state.counters["heap_growth_kb"] = afterTen.heapKB - afterOne.heapKB;
}

// The site: its units, with consecutive IDs from the first.
constexpr int C_siteDevices = 500;
constexpr int64 C_firstSiteDeviceID = 0x001C2B100000ll;

// A site of C_siteDevices units with consecutive IDs, named "Unit <n>", of `model`:
// their proxies made from device information of type `Record` (`inform (id, record)`, on the
// message thread) and found by `find (id)`; then ten simulated minutes (runTenMinutes), each
// second `beginSecond()`, `heartbeat (id)` of every unit and the tick of every proxy, beside the
// same loop over a plain std::map of status words and countdowns. Reported besides: the
// manager's proxies, its table by device ID (`entries()`, as `entriesName`), its retired proxies
// and the proxies online after ten minutes.
template <typename Record, typename Manager, typename Inform, typename Find, typename BeginSecond, typename Heartbeat, typename Entries>
void runSite (benchmark::State& state, Manager& manager, const String& model, Inform&& inform, Find&& find,
              BeginSecond&& beginSecond, Heartbeat&& heartbeat, const char* entriesName, Entries&& entries)
{
    constexpr int devices = C_siteDevices;
    constexpr int64 firstID = C_firstSiteDeviceID;
    std::vector<decltype (find (firstID))> proxies;

    for (int device = 0; device < devices; ++device)
    {
        const int64 id = firstID + device;
        Record record;
        record.XsetDeviceID ((unsigned long long) id);
        record.XsetDeviceName ("Unit " + String (device));
        record.XsetDeviceModelName (model);
        inform (id, record);
        proxies.push_back (find (id));
    }

    MessageManager::getInstance()->runDispatchLoopUntil (200);

    if (manager.XgetNumberOfProxies() != devices)
    {
        state.SkipWithError ("the manager did not make every proxy");
        return;
    }

    const auto managerSecond = [&]
    {
        beginSecond();

        for (int device = 0; device < devices; ++device)
            heartbeat ((unsigned long long) (firstID + device));

        for (auto* proxy : proxies)
            proxy->XtimerCallback();
    };

    std::map<int64, std::pair<unsigned int, int>> plain;
    const auto plainSecond = [&]
    {
        for (int device = 0; device < devices; ++device)
            plain[firstID + device] = { 0u, 3 };

        for (auto& entry : plain)
            benchmark::DoNotOptimize (--entry.second.second);
    };

    const auto measure = [&]
    {
        return SiteMemory { heapInUseKB(), residentKB(), manager.XgetNumberOfProxies(), entries(), manager.XgetNumberOfRetiredProxies() };
    };

    SiteMemory afterOne, afterTen;
    runTenMinutes (state, managerSecond, plainSecond, measure, afterOne, afterTen);

    int online = 0;
    for (auto* proxy : proxies)
        online += proxy->XgetProxyOnlineStatus() ? 1 : 0;

    state.counters["proxies_10min"] = afterTen.proxies;
    state.counters[entriesName] = afterTen.entries;
    state.counters["retired_10min"] = afterTen.retired;
    state.counters["online_10min"] = online;
}
}
