// The device list file while 200 units are found between two network ticks, each unit's report a
// message of its own on the message thread, as the registry keeps the list now (each unit marks
// it changed; the tick hands a copy to the list's writer thread), against the same 200 units each
// followed by a whole write of the list on the message thread (XupdateSystemDeviceList: how every
// change was written before; the baseline, in the same run). Both lists read back with all 200.
// Counters: "writes", "megabytes" and "stall_ms" (the message thread's longest stall,
// MessageThreadStallProbe.h) of the tick's way, the same of the baseline ("baseline_..."), and
// "stall_baseline_to_tick", "writes_baseline_to_tick".
//   scripts/netns-run build/benchmarks/korvel_benchmarks --benchmark_filter=DeviceList

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XPhysicalDeviceManagerTestSupport.h"
#include "KorvelUtility/XLogger.h"
#include "MessageThreadStallProbe.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace
{
    constexpr int C_units = 200;
    constexpr uint64 C_firstUnit = 0x001234002000ull;
    constexpr uint32 C_waitMs = 60000;

    struct XListRun
    {
        int writes = 0;
        double megabytes = 0.0;
        double stallMs = 0.0;
        bool whole = false;
    };

    int64 xlistSize()
    {
        return jmax ((int64) 0, XPhysicalDeviceManager::XgetDeviceListFile().getSize());
    }

    bool xlistHoldsEveryUnit()
    {
        MemoryBlock bytes;
        if (! XPhysicalDeviceManager::XgetDeviceListFile().loadFileAsData (bytes))
            return false;
        std::vector<XPhysicalDeviceManager::XStoredDevice> records;
        String error;
        if (! XPhysicalDeviceManager::XreadDeviceList (bytes.getData(), bytes.getSize(), records, error))
            return false;
        std::set<uint64> ids;
        for (const auto& stored : records)
            ids.insert (stored.record->XgetDeviceID());
        return ids.size() == (size_t) C_units && *ids.begin() == C_firstUnit && *ids.rbegin() == C_firstUnit + C_units - 1;
    }

    XListRun xfindUnits (bool writeEachChange)
    {
        // Every write's file size as the next write (or the end) finds it: the bytes written.
        std::mutex lock;
        std::vector<int64> sizesBefore;
        XPhysicalDeviceManager::C_settings.beforeListWrite = [&]
        {
            const std::lock_guard<std::mutex> guard (lock);
            sizesBefore.push_back (xlistSize());
        };

        XListRun run;
        {
            korveltest::registry::RegistryScope registry (true);
            registry->XflushDeviceList();
            {
                const std::lock_guard<std::mutex> guard (lock);
                sizesBefore.clear();
            }

            // Each unit's report posts the next one's, so that the probe's pings run between them
            // as they would between reports that arrive one by one; the tick comes after the last.
            auto found = std::make_shared<std::atomic<int>> (0);
            auto next = std::make_shared<std::function<void (int)>>();
            *next = [found, next, writeEachChange] (int unit)
            {
                if (unit == C_units)
                {
                    XPhysicalDeviceManager::XgetInstance()->XtimerCallback();
                    ++*found;
                    *next = nullptr;
                    return;
                }
                korveltest::registry::addCabrelon (C_firstUnit + (uint64) unit, "Unit " + String (unit),
                                                   korveltest::registry::C_dspModelA);
                if (writeEachChange)
                    XPhysicalDeviceManager::XgetInstance()->XupdateSystemDeviceList();
                ++*found;
                MessageManager::callAsync ([next, unit] { if (*next) (*next) (unit + 1); });
            };
            XMessageThreadStallProbe probe;
            probe.Xstart();
            MessageManager::callAsync ([next] { (*next) (0); });

            const auto end = Time::getMillisecondCounter() + C_waitMs;
            while (found->load() < C_units + 1 && Time::getMillisecondCounter() < end)
                MessageManager::getInstance()->runDispatchLoopUntil (5);
            // The writer's thread finishes while the message thread goes on.
            MessageManager::getInstance()->runDispatchLoopUntil (20);
            run.stallMs = probe.Xstop();

            registry->XflushDeviceList();
            run.whole = found->load() == C_units + 1 && registry->XgetNumberOfDevices() == C_units && xlistHoldsEveryUnit();

            const std::lock_guard<std::mutex> guard (lock);
            run.writes = (int) sizesBefore.size();
            int64 bytes = xlistSize();
            for (size_t index = 1; index < sizesBefore.size(); ++index)
                bytes += sizesBefore[index];
            run.megabytes = (double) bytes / 1.0e6;
        }

        XPhysicalDeviceManager::C_settings.beforeListWrite = nullptr;
        return run;
    }
}

static void BM_DeviceList_200UnitsFoundInOneTick (benchmark::State& state)
{
    const int level = XLogger::C_CurrentLogLevel.load();
    XLogger::C_CurrentLogLevel = XLogLevelNone;

    XListRun tick, baseline;
    for (auto _ : state)
    {
        baseline = xfindUnits (true);
        tick = xfindUnits (false);
        if (! baseline.whole || ! tick.whole)
        {
            state.SkipWithError (! tick.whole ? "the tick's list does not hold every unit" : "the baseline's list does not hold every unit");
            break;
        }
    }
    XLogger::C_CurrentLogLevel = level;

    state.counters["writes"] = tick.writes;
    state.counters["megabytes"] = tick.megabytes;
    state.counters["stall_ms"] = tick.stallMs;
    state.counters["baseline_writes"] = baseline.writes;
    state.counters["baseline_megabytes"] = baseline.megabytes;
    state.counters["baseline_stall_ms"] = baseline.stallMs;
    state.counters["stall_baseline_to_tick"] = tick.stallMs > 0.0 ? baseline.stallMs / tick.stallMs : 0.0;
    state.counters["writes_baseline_to_tick"] = tick.writes > 0 ? (double) baseline.writes / tick.writes : 0.0;
}
BENCHMARK (BM_DeviceList_200UnitsFoundInOneTick)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();
