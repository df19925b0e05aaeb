#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelUtility/XXMLReader.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

// What the device discovery benchmarks share: the thread's CPU time, the memory in use, and one
// device model of the benchmark's own whose definition names a proxy class.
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

// Ten simulated minutes of `managerSecond` beside `plainSecond` (the baseline), the message
// thread's deliveries once a minute, `measure` taken after 1 and after 10 minutes; the shared
// counters reported.
template <typename Memory, typename ManagerSecond, typename PlainSecond, typename Measure>
void runTenMinutes (benchmark::State& state, ManagerSecond&& managerSecond, PlainSecond&& plainSecond, Measure&& measure,
                    Memory& afterOne, Memory& afterTen)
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
}

