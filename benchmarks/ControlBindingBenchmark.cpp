#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelUtility/XXMLReader.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

// A panel under a processor's load: 1,000 controls bound to 500 parameters of 10 processors (two
// controls per parameter, each with a listening view), fed 1,000 device values per second from a
// service thread through the DSP proxy manager and the parameters' value proxies. Measured on the
// message thread: the time per update from the proxy's change message to the last control
// listener, beside the same updates delivered to one bare listener per proxy in the same run (the
// baseline); and the delay from the hand-over on the service thread to that last listener (p50,
// p99).
namespace
{
constexpr int C_bindProcessors = 10;
constexpr int C_bindParametersPerProcessor = 50;
constexpr int C_bindParameters = C_bindProcessors * C_bindParametersPerProcessor;
constexpr int C_bindControlsPerParameter = 2;
constexpr int C_bindUpdatesPerSecond = 1000;
constexpr int C_bindSeconds = 3;
constexpr KorvelObjectID C_bindDefinitionID = 6109001;

using BindClock = std::chrono::steady_clock;

int64 xbindNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds> (BindClock::now().time_since_epoch()).count();
}

// The module of the bound parameters: 50 levels of -100.0 to 100.0 dB.
bool xinstallBindDefinition()
{
    String text = "<DEFINITION ID=\"" + String (C_bindDefinitionID) + "\" NAME=\"BENCHMIX\">";
    for (int parameter = 1; parameter <= C_bindParametersPerProcessor; ++parameter)
        text << "<DSP_PARAMETER ID=\"" << parameter << "\" NAME=\"L" << parameter
             << "\" MODTYPE=\"2\" D_MIN=\"-1000\" D_MAX=\"1000\" D_STEP=\"1\" PRECISION=\"1\" UNIT=\"dB\"/>";
    text << "</DEFINITION>";

    String error;
    auto element = XXMLReader::XparseText (text, error);
    XObjectDefinition::Ptr definition (new XDSPModuleDefinition());
    return element != nullptr && definition->XloadXML (element.get()) != 0
        && XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryDSP, (unsigned int) C_bindDefinitionID,
                                                                         definition);
}

long long xbindDevice (int parameterIndex)
{
    return 0x001C2B100000ll + parameterIndex / C_bindParametersPerProcessor;
}

XDSPKorvelParameterID* xbindAddress (int parameterIndex)
{
    auto* address = new XDSPKorvelParameterID();
    address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
    address->XdecodeParameterFromControlString ("/DSP/BENCHMIX/1/2/0/0/" + String (parameterIndex % C_bindParametersPerProcessor + 1));
    address->XsetDevicePhysicalID ((unsigned long long) xbindDevice (parameterIndex));
    address->XregenerateProxyKey();
    return address;
}

class XBenchControl : public XControlBaseComponent
{
public:
    XBenchControl()    { XobjectInitialize(); }
};

// One update as the message thread saw it: handed over, change message begun, last listener done.
struct XBindRecord
{
    int64 sentNs = 0, startNs = 0, endNs = 0;
};

struct XBindRecords
{
    explicit XBindRecords (int proxies) : sentNs ((size_t) proxies), current ((size_t) proxies, -1)
    {
        records.reserve ((size_t) (C_bindUpdatesPerSecond * C_bindSeconds * 2));
    }

    // A change message of the proxy begins (the first of its listeners).
    void begin (int proxy)
    {
        const auto now = xbindNowNs();
        const auto sent = sentNs[(size_t) proxy].exchange (0);
        if (sent == 0)
        {
            current[(size_t) proxy] = -1;
            return;
        }
        current[(size_t) proxy] = (int) records.size();
        records.push_back ({ sent, now, now });
    }

    // A listener of the proxy's message is done.
    void end (int proxy)
    {
        const int index = current[(size_t) proxy];
        if (index >= 0)
            records[(size_t) index].endNs = xbindNowNs();
    }

    std::vector<std::atomic<int64>> sentNs;
    std::vector<int> current;
    std::vector<XBindRecord> records;
};

// Called first of a proxy's listeners (added last).
struct XBindStamp : public ChangeListener
{
    XBindStamp (XBindRecords& r, int i) : records (r), index (i) {}
    void changeListenerCallback (ChangeBroadcaster*) override    { records.begin (index); }
    XBindRecords& records;
    int index;
};

// The baseline: a listener that takes the proxy's value and nothing else.
struct XBindBareListener : public ChangeListener
{
    XBindBareListener (XBindRecords& r, int i) : records (r), index (i) {}
    void changeListenerCallback (ChangeBroadcaster* source) override
    {
        if (auto* proxy = dynamic_cast<XDSPProxy*> (source))
            last = proxy->XgetProxyDSPValue();
        records.end (index);
    }
    XBindRecords& records;
    int index;
    var last;
};

// A control's view: reads the value text the control shows.
struct XBindView : public XControlComponentListener
{
    XBindView (XBindRecords& r, int i) : records (r), index (i) {}
    void XcontrolComponentOnlineStatusChangedHandler (XBaseObject*, bool) override    { records.end (index); }
    void XcontrolComponentValueChangedHandler (XBaseObject* control) override
    {
        shown = static_cast<XControlBaseComponent*> (control)->XgetDisplayString().length();
        records.end (index);
    }
    XBindRecords& records;
    int index;
    int shown = 0;
};

// The feeder's copies of the addresses, and the proxies with a reference of this run, every one
// online with a confirmed value.
struct XBindProxies
{
    XBindProxies()
    {
        XDSPProxyManager::XclearInstance();
        auto* manager = XDSPProxyManager::XgetInstance();
        for (int index = 0; index < C_bindParameters; ++index)
        {
            addresses.emplace_back (xbindAddress (index));
            auto* proxy = manager->XgetDSPProxyObject (xbindDevice (index), addresses.back().get());
            proxy->XaddReference();
            proxies.push_back (proxy);
        }
        for (int index = 0; index < C_bindParameters; ++index)
            manager->XDSPTaldorDataUpdated (xbindDevice (index), addresses[(size_t) index]->XgenerateProxyKey(), "0");
        MessageManager::getInstance()->runDispatchLoopUntil (200);
    }

    ~XBindProxies()
    {
        for (auto* proxy : proxies)
            proxy->XremoveReference();
        XDSPProxyManager::XclearInstance();
    }

    std::vector<std::unique_ptr<XDSPKorvelParameterID>> addresses;
    std::vector<XDSPProxy*> proxies;
};

// The panel: two controls per parameter, each with its view, connected as a page display
// connects them.
struct XBindControls
{
    explicit XBindControls (XBindRecords& records)
    {
        for (int index = 0; index < C_bindParameters; ++index)
        {
            for (int copy = 0; copy < C_bindControlsPerParameter; ++copy)
            {
                controls.push_back (std::make_unique<XBenchControl>());
                controls.back()->XaddDSPParameter (xbindAddress (index));
                views.push_back (std::make_unique<XBindView> (records, index));
                controls.back()->XaddControlComponentListener (views.back().get());
                controls.back()->XconnectOnlineDSPProxyMode (xbindDevice (index), nullptr);
            }
        }
    }

    std::vector<std::unique_ptr<XBenchControl>> controls;
    std::vector<std::unique_ptr<XBindView>> views;
};

struct XBindFigures
{
    double meanBusyUs = 0, p50BusyUs = 0, p99BusyUs = 0, p50DelayMs = 0, p99DelayMs = 0;
    size_t updates = 0;
};

double xbindPercentile (std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return values[std::min (values.size() - 1, (size_t) (fraction * (double) values.size()))];
}

// Feeds one value per millisecond to the proxies from a service thread while the message loop
// runs here; value n + base to proxy (n * 7919) mod count.
XBindFigures xbindFeed (XBindRecords& records, const std::vector<std::unique_ptr<XDSPKorvelParameterID>>& addresses, int base)
{
    auto* manager = XDSPProxyManager::XgetInstance();
    std::atomic<bool> done { false };
    const auto start = BindClock::now();
    const int count = (int) addresses.size();

    std::thread service ([&]
    {
        for (int n = 0; n < C_bindUpdatesPerSecond * C_bindSeconds; ++n)
        {
            std::this_thread::sleep_until (start + std::chrono::microseconds ((int64) n * 1000000 / C_bindUpdatesPerSecond));
            const int index = (int) (((long long) n * 7919) % count);
            records.sentNs[(size_t) index] = xbindNowNs();
            manager->XDSPTaldorDataUpdated ((long long) addresses[(size_t) index]->XgetDevicePhysicalID(),
                                            addresses[(size_t) index]->XgenerateProxyKey(), String (base + n));
        }
        done = true;
    });

    while (! done.load() || BindClock::now() < start + std::chrono::seconds (C_bindSeconds) + std::chrono::milliseconds (200))
        MessageManager::getInstance()->runDispatchLoopUntil (5);
    service.join();

    std::vector<double> busyUs, delayMs;
    double total = 0;
    for (const auto& record : records.records)
    {
        busyUs.push_back ((double) (record.endNs - record.startNs) / 1000.0);
        delayMs.push_back ((double) (record.endNs - record.sentNs) / 1.0e6);
        total += busyUs.back();
    }

    XBindFigures figures;
    figures.updates = busyUs.size();
    figures.meanBusyUs = busyUs.empty() ? 0.0 : total / (double) busyUs.size();
    figures.p50BusyUs = xbindPercentile (busyUs, 0.50);
    figures.p99BusyUs = xbindPercentile (busyUs, 0.99);
    figures.p50DelayMs = xbindPercentile (delayMs, 0.50);
    figures.p99DelayMs = xbindPercentile (delayMs, 0.99);
    return figures;
}
} // namespace

static void BM_ControlBindingDeviceUpdates (benchmark::State& state)
{
    if (! xinstallBindDefinition())
    {
        state.SkipWithError ("the module definition did not load");
        return;
    }

    double load[3] = {};
    getloadavg (load, 3);

    for (auto _ : state)
    {
        XBindProxies panel;
        const auto& addresses = panel.addresses;
        const auto& proxies = panel.proxies;

        // The baseline: one bare listener per proxy.
        XBindRecords bareRecords (C_bindParameters);
        std::vector<std::unique_ptr<XBindBareListener>> bare;
        std::vector<std::unique_ptr<XBindStamp>> bareStamps;
        for (int index = 0; index < C_bindParameters; ++index)
        {
            bare.push_back (std::make_unique<XBindBareListener> (bareRecords, index));
            proxies[(size_t) index]->addChangeListener (bare.back().get());
            bareStamps.push_back (std::make_unique<XBindStamp> (bareRecords, index));
            proxies[(size_t) index]->addChangeListener (bareStamps.back().get());
        }
        const auto baseline = xbindFeed (bareRecords, addresses, 1);
        for (int index = 0; index < C_bindParameters; ++index)
        {
            proxies[(size_t) index]->removeChangeListener (bare[(size_t) index].get());
            proxies[(size_t) index]->removeChangeListener (bareStamps[(size_t) index].get());
        }

        XBindRecords controlRecords (C_bindParameters);
        XBindControls panelControls (controlRecords);
        std::vector<std::unique_ptr<XBindStamp>> stamps;
        for (int index = 0; index < C_bindParameters; ++index)
        {
            stamps.push_back (std::make_unique<XBindStamp> (controlRecords, index));
            proxies[(size_t) index]->addChangeListener (stamps.back().get());
        }

        bool shared = true;
        for (int index = 0; index < C_bindParameters; ++index)
            shared = shared && proxies[(size_t) index]->XgetReferenceCount() == 1 + C_bindControlsPerParameter;

        const auto run = xbindFeed (controlRecords, addresses, 100000);

        for (int index = 0; index < C_bindParameters; ++index)
            proxies[(size_t) index]->removeChangeListener (stamps[(size_t) index].get());
        panelControls.controls.clear();

        if (! shared)
            state.SkipWithError ("the controls of a parameter do not share its proxy");

        state.counters["update_us"] = run.meanBusyUs;
        state.counters["baseline_update_us"] = baseline.meanBusyUs;
        state.counters["update_to_baseline"] = baseline.meanBusyUs > 0 ? run.meanBusyUs / baseline.meanBusyUs : 0;
        // The medians: on a loaded machine a preempted message thread weighs on the means.
        state.counters["update_p50_us"] = run.p50BusyUs;
        state.counters["baseline_update_p50_us"] = baseline.p50BusyUs;
        state.counters["update_p50_to_baseline"] = baseline.p50BusyUs > 0 ? run.p50BusyUs / baseline.p50BusyUs : 0;
        state.counters["update_p99_us"] = run.p99BusyUs;
        state.counters["baseline_update_p99_us"] = baseline.p99BusyUs;
        state.counters["delay_p50_ms"] = run.p50DelayMs;
        state.counters["delay_p99_ms"] = run.p99DelayMs;
        state.counters["baseline_delay_p99_ms"] = baseline.p99DelayMs;
        state.counters["updates"] = (double) run.updates;
        state.counters["baseline_updates"] = (double) baseline.updates;
        state.counters["load_1min"] = load[0];
    }

    XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryDSP, (unsigned int) C_bindDefinitionID);
}
BENCHMARK (BM_ControlBindingDeviceUpdates)->Iterations (1)->Unit (benchmark::kMillisecond);

// The same panel with the service thread and the message loop taken out: on the message thread,
// each update sets a proxy's value and calls its listeners at once. Only the listener calls are
// timed, so the figures are the listeners' own cost without the scheduler's noise.
namespace
{
constexpr int C_bindDirectUpdates = 50000;

double xbindDirectUs (const std::vector<XDSPProxy*>& proxies, int base)
{
    int64 total = 0;
    for (int n = 0; n < C_bindDirectUpdates; ++n)
    {
        auto* proxy = proxies[(size_t) (((long long) n * 7919) % (long long) proxies.size())];
        var value (base + n);
        proxy->XupdateUIObject (value);
        const auto start = xbindNowNs();
        proxy->sendSynchronousChangeMessage();
        total += xbindNowNs() - start;

        // The change messages the value updates posted are delivered outside the timing, a few
        // at a time: JUCE's queue pops from its front, so a long one costs quadratic time.
        if (n % 250 == 249)
            MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    MessageManager::getInstance()->runDispatchLoopUntil (20);
    return (double) total / 1000.0 / (double) C_bindDirectUpdates;
}
} // namespace

static void BM_ControlBindingListenerCost (benchmark::State& state)
{
    if (! xinstallBindDefinition())
    {
        state.SkipWithError ("the module definition did not load");
        return;
    }

    for (auto _ : state)
    {
        XBindProxies panel;
        const auto& proxies = panel.proxies;

        XBindRecords unused (C_bindParameters);
        std::vector<std::unique_ptr<XBindBareListener>> bare;
        for (int index = 0; index < C_bindParameters; ++index)
        {
            bare.push_back (std::make_unique<XBindBareListener> (unused, index));
            proxies[(size_t) index]->addChangeListener (bare.back().get());
        }
        const double baselineUs = xbindDirectUs (proxies, 1);
        for (int index = 0; index < C_bindParameters; ++index)
            proxies[(size_t) index]->removeChangeListener (bare[(size_t) index].get());

        XBindControls panelControls (unused);
        const double controlsUs = xbindDirectUs (proxies, 1000000);

        panelControls.controls.clear();

        state.counters["update_us"] = controlsUs;
        state.counters["baseline_update_us"] = baselineUs;
        state.counters["update_to_baseline"] = baselineUs > 0 ? controlsUs / baselineUs : 0;
    }

    XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryDSP, (unsigned int) C_bindDefinitionID);
}
BENCHMARK (BM_ControlBindingListenerCost)->Iterations (1)->Unit (benchmark::kMillisecond);
