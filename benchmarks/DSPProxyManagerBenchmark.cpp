#include "KorvelJuceHeader.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XDSPKorvelProxy.h"
#include "KorvelID/XDSPKorvelParameterID.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

// The DSP proxy manager under a panel's load: 10,000 Taldor parameter proxies with a user each,
// on 500 devices, fed 1,000 device values per second from a service thread through the
// manager's Taldor handler. Measured: the delay from the handler call to the proxy's change
// listener on the message thread (p50, p99), beside the bare change-message round trip from the
// same thread at the same rate (the baseline); the manager's CPU time per second of wall time
// (the handler calls on the service thread plus one tick per second on the message thread); and
// one sweep over 10,000 unused proxies, beside deleting the same proxies without the registry.
namespace
{
constexpr int C_devices = 500;
constexpr int C_perDevice = 20;
constexpr int C_proxies = C_devices * C_perDevice;
constexpr int C_updatesPerSecond = 1000;
constexpr int C_seconds = 3;

using Clock = std::chrono::steady_clock;

double xthreadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1e-9;
}

double xnowMs()
{
    return std::chrono::duration<double, std::milli> (Clock::now().time_since_epoch()).count();
}

std::unique_ptr<XDSPKorvelParameterID> xaddress (int device, int parameter)
{
    auto address = std::make_unique<XDSPKorvelParameterID>();
    address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
    address->XdecodeParameterFromControlString ("/DSP/Mix" + String (device) + "/" + String (parameter + 1) + "/2/0/0/"
                                                + String (parameter % 100));
    address->XsetDevicePhysicalID ((unsigned long long) (0x001C2B000000ll + device));
    address->XregenerateProxyKey();
    return address;
}

// Records, on the message thread, the delay from the moment a value was handed over to the
// moment the listener of its broadcaster was called.
struct DelayRecorder : public ChangeListener
{
    explicit DelayRecorder (const std::vector<ChangeBroadcaster*>& broadcasters) : sentAtMs ((size_t) broadcasters.size())
    {
        for (size_t index = 0; index < broadcasters.size(); ++index)
        {
            indexOf[broadcasters[index]] = index;
            broadcasters[index]->addChangeListener (this);
        }
    }

    void changeListenerCallback (ChangeBroadcaster* source) override
    {
        const auto found = indexOf.find (source);
        if (found == indexOf.end())
            return;

        const double sent = sentAtMs[found->second].exchange (0.0);
        if (sent > 0.0)
            delaysMs.push_back (xnowMs() - sent);
    }

    double percentile (double fraction)
    {
        if (delaysMs.empty())
            return 0.0;

        std::sort (delaysMs.begin(), delaysMs.end());
        return delaysMs[std::min (delaysMs.size() - 1, (size_t) (fraction * (double) delaysMs.size()))];
    }

    std::unordered_map<ChangeBroadcaster*, size_t> indexOf;
    std::vector<std::atomic<double>> sentAtMs;
    std::vector<double> delaysMs;
};

struct RunFigures
{
    double p50 = 0, p99 = 0, serviceCpuSeconds = 0, tickCpuSeconds = 0, wallSeconds = 0;
    size_t delivered = 0;
};

// Feeds one value per millisecond from a thread of its own while the message loop runs here;
// once a second the tick runs on the message thread (with the clean-up flag set, so it looks at
// every proxy). `deliver` hands value n to broadcaster `index`.
RunFigures xfeed (DelayRecorder& recorder, int count, bool tick, const std::function<void (int index, int n)>& deliver)
{
    RunFigures figures;
    std::atomic<bool> done { false };
    const auto start = Clock::now();

    std::thread service ([&]
    {
        for (int n = 0; n < C_updatesPerSecond * C_seconds; ++n)
        {
            std::this_thread::sleep_until (start + std::chrono::microseconds (n * 1000000 / C_updatesPerSecond));
            // Spread over devices and parameters, each proxy at most once per run.
            const int index = (int) (((long long) n * 7919) % count);
            recorder.sentAtMs[(size_t) index] = xnowMs();
            const double cpu = xthreadCpuSeconds();
            deliver (index, n + 1);
            figures.serviceCpuSeconds += xthreadCpuSeconds() - cpu;
        }
        done = true;
    });

    int ticks = 0;
    while (! done.load() || Clock::now() < start + std::chrono::seconds (C_seconds) + std::chrono::milliseconds (200))
    {
        MessageManager::getInstance()->runDispatchLoopUntil (5);

        if (tick && Clock::now() >= start + std::chrono::seconds (ticks + 1))
        {
            ++ticks;
            XDSPProxy::C_needDSPProxyCleanup = true;
            const double cpu = xthreadCpuSeconds();
            XDSPProxyManager::XgetInstance()->XtimerCallback();
            figures.tickCpuSeconds += xthreadCpuSeconds() - cpu;
        }
    }

    service.join();
    figures.wallSeconds = std::chrono::duration<double> (Clock::now() - start).count();
    figures.delivered = recorder.delaysMs.size();
    figures.p50 = recorder.percentile (0.50);
    figures.p99 = recorder.percentile (0.99);
    return figures;
}
} // namespace

static void BM_DSPProxyManagerDeviceUpdates (benchmark::State& state)
{

    for (auto _ : state)
    {
        XDSPProxyManager::XclearInstance();
        auto manager = XDSPProxyManager::XgetInstance().get();

        std::vector<std::unique_ptr<XDSPKorvelParameterID>> addresses;
        std::vector<XDSPProxy*> proxies;
        std::vector<ChangeBroadcaster*> broadcasters;

        for (int device = 0; device < C_devices; ++device)
            for (int parameter = 0; parameter < C_perDevice; ++parameter)
            {
                addresses.push_back (xaddress (device, parameter));
                auto* proxy = manager->XgetDSPProxyObject ((long long) addresses.back()->XgetDevicePhysicalID(), addresses.back().get());
                proxy->XaddReference();
                proxies.push_back (proxy);
                broadcasters.push_back (proxy);
            }

        // The baseline: the bare change message from the same thread at the same rate.
        std::vector<std::unique_ptr<ChangeBroadcaster>> plain;
        std::vector<ChangeBroadcaster*> plainPointers;
        for (int index = 0; index < C_proxies; ++index)
        {
            plain.push_back (std::make_unique<ChangeBroadcaster>());
            plainPointers.push_back (plain.back().get());
        }

        DelayRecorder baselineRecorder (plainPointers);
        const auto baseline = xfeed (baselineRecorder, C_proxies, false, [&] (int index, int)
        {
            plain[(size_t) index]->sendChangeMessage();
        });

        DelayRecorder recorder (broadcasters);
        const auto run = xfeed (recorder, C_proxies, true, [&] (int index, int n)
        {
            manager->XDSPTaldorDataUpdated ((long long) addresses[(size_t) index]->XgetDevicePhysicalID(),
                                            addresses[(size_t) index]->XgenerateProxyKey(), String (n));
        });

        for (auto* broadcaster : plainPointers)
            broadcaster->removeChangeListener (&baselineRecorder);
        for (auto* broadcaster : broadcasters)
            broadcaster->removeChangeListener (&recorder);
        for (auto* proxy : proxies)
            proxy->XremoveReference();

        XDSPProxyManager::XclearInstance();

        state.counters["p50_ms"] = run.p50;
        state.counters["p99_ms"] = run.p99;
        state.counters["baseline_p50_ms"] = baseline.p50;
        state.counters["baseline_p99_ms"] = baseline.p99;
        state.counters["p99_to_baseline_p99"] = baseline.p99 > 0 ? run.p99 / baseline.p99 : 0;
        state.counters["delivered"] = (double) run.delivered;
        state.counters["manager_cpu_percent"] = 100.0 * (run.serviceCpuSeconds + run.tickCpuSeconds) / run.wallSeconds;
        state.counters["tick_cpu_percent"] = 100.0 * run.tickCpuSeconds / run.wallSeconds;
        state.counters["baseline_cpu_percent"] = 100.0 * baseline.serviceCpuSeconds / baseline.wallSeconds;
    }
}
BENCHMARK (BM_DSPProxyManagerDeviceUpdates)->Iterations (1)->Unit (benchmark::kMillisecond);

// One sweep over 10,000 proxies nobody uses (500 devices), beside deleting the same number of
// proxies made the same way without the registry.
static void BM_DSPProxyManagerSweep (benchmark::State& state)
{
    double sweepSeconds = 0, deleteSeconds = 0;

    for (auto _ : state)
    {
        XDSPProxyManager::XclearInstance();
        auto manager = XDSPProxyManager::XgetInstance().get();
        std::vector<std::unique_ptr<XDSPKorvelParameterID>> addresses;

        for (int device = 0; device < C_devices; ++device)
            for (int parameter = 0; parameter < C_perDevice; ++parameter)
            {
                addresses.push_back (xaddress (device, parameter));
                manager->XgetDSPProxyObject ((long long) addresses.back()->XgetDevicePhysicalID(), addresses.back().get());
            }

        XDSPProxy::C_needDSPProxyCleanup = true;
        auto start = Clock::now();
        manager->XtimerCallback();
        sweepSeconds += std::chrono::duration<double> (Clock::now() - start).count();

        if (manager->XgetNumberOfDevices() != 0)
            state.SkipWithError ("the sweep left proxies behind");

        std::vector<std::unique_ptr<XBaseObject>> plain;
        for (const auto& address : addresses)
        {
            plain.emplace_back (XBaseObject::XcreateObject (XDSPProxyManager::C_korvelProxyObjectID, nullptr, nullptr));
            dynamic_cast<XDSPProxy*> (plain.back().get())->XinitializeDSPProxyObject (address.get());
        }

        start = Clock::now();
        plain.clear();
        deleteSeconds += std::chrono::duration<double> (Clock::now() - start).count();
        XDSPProxyManager::XclearInstance();
    }

    const auto iterations = (double) std::max<int64_t> (1, state.iterations());
    state.counters["sweep_ms"] = 1000.0 * sweepSeconds / iterations;
    state.counters["plain_delete_ms"] = 1000.0 * deleteSeconds / iterations;
    state.counters["sweep_to_plain_delete"] = deleteSeconds > 0 ? sweepSeconds / deleteSeconds : 0;
}
BENCHMARK (BM_DSPProxyManagerSweep)->Iterations (5)->Unit (benchmark::kMillisecond);
