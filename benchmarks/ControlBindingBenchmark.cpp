#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelControl/XControlGraphComponent.h"
#include "KorvelDataModel/KorvelControl/XControlGraphComponentListener.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelUtility/XXMLReader.h"
#include "BenchmarkRun.h"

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
// baseline, which takes the value as the controls do; goal: update_to_baseline at most 2.5); and
// the delay from the hand-over on the service thread to that last listener (p50, p99). The panel
// has more listeners than proxies (two controls per level parameter, each with a view), so a
// second baseline has the same fan-out: one bare listener for each control bound to the proxy.
// Its ratio shows how much of the cost is the binding, the first's how much is also the fan-out.
// The three sides are fed in turn, in rounds of a fifth of a second, so that a shared machine's
// load weighs on them alike.
//
// Two panels: argument 0 holds controls of the base kind alone; argument 1 the kinds a page holds
// (dials, meters, LEDs and buttons in turn) and, beside them, two response graphs per processor,
// each with eight bands of gain, whose band parameters get their share of the updates.
namespace
{
constexpr int C_bindProcessors = 10;
constexpr int C_bindParametersPerProcessor = 50;
constexpr int C_bindParameters = C_bindProcessors * C_bindParametersPerProcessor;
constexpr int C_bindControlsPerParameter = 2;
constexpr int C_bindGraphsPerProcessor = 2;
constexpr int C_bindBandsPerGraph = 8;
constexpr int C_bindUpdatesPerSecond = 1000;
constexpr int C_bindSeconds = 3;
// Each side's seconds of updates, fed in rounds of a fifth of a second taken in turn; a shortest
// run (the test suite's) feeds three rounds.
constexpr int C_bindRounds = 15;
constexpr int C_bindRoundUpdates = C_bindUpdatesPerSecond * C_bindSeconds / C_bindRounds;
int xbindRounds()    { return benchrun::isShortest() ? 3 : C_bindRounds; }
constexpr KorvelObjectID C_bindDefinitionID = 6109001;

// The kinds of the mixed panel, in turn: dial, meter, LED, button.
constexpr KorvelObjectID C_bindMixedKinds[] = { 112000, 112003, 112006, 112005 };
constexpr KorvelObjectID C_bindGraphKind = 112010;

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

long long xbindDevice (int processor)
{
    return 0x001C2B100000ll + processor;
}

// A parameter the updates go to: its processor and its address below the module.
struct XBindTarget
{
    int processor = 0;
    String address;     // "channel/aux/parameter"
};

XDSPKorvelParameterID* xbindAddress (const XBindTarget& target)
{
    auto* address = new XDSPKorvelParameterID();
    address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
    address->XdecodeParameterFromControlString ("/DSP/BENCHMIX/1/2/" + target.address);
    address->XsetDevicePhysicalID ((unsigned long long) xbindDevice (target.processor));
    address->XregenerateProxyKey();
    return address;
}

// The level parameters (two controls each) and, for the mixed panel, the graphs' band gains: a
// graph's bands are the whole module's (channel 255), band b, of its gain parameter.
std::vector<XBindTarget> xbindTargets (bool withGraphs)
{
    std::vector<XBindTarget> targets;
    for (int index = 0; index < C_bindParameters; ++index)
        targets.push_back ({ index / C_bindParametersPerProcessor, "0/0/" + String (index % C_bindParametersPerProcessor + 1) });

    if (withGraphs)
        for (int processor = 0; processor < C_bindProcessors; ++processor)
            for (int graph = 0; graph < C_bindGraphsPerProcessor; ++graph)
                for (int band = 0; band < C_bindBandsPerGraph; ++band)
                    targets.push_back ({ processor, "255/" + String (band) + "/" + String (graph + 1) });
    return targets;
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

// The message thread delivers one change message at a time: the listeners that follow a proxy's
// stamp belong to that proxy's update.
struct XBindRecords
{
    explicit XBindRecords (int proxies) : sentNs ((size_t) proxies)
    {
        records.reserve ((size_t) (C_bindUpdatesPerSecond * C_bindSeconds * 2));
    }

    // A change message of the proxy begins (the first of its listeners).
    void begin (int proxy)
    {
        const auto now = xbindNowNs();
        const auto sent = sentNs[(size_t) proxy].exchange (0);
        current = sent == 0 ? -1 : (int) records.size();
        if (sent != 0)
            records.push_back ({ sent, now, now });
    }

    // A listener of the current change message is done.
    void end()
    {
        if (current >= 0)
            records[(size_t) current].endNs = xbindNowNs();
    }

    std::vector<std::atomic<int64>> sentNs;
    int current = -1;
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

// The baseline: a listener that takes the proxy's value and nothing else, the way the controls
// take it: it listens to proxies alone, so the source is its proxy without a look at the type,
// and an int is read without the proxy's lock (any other value as a copy under it).
struct XBindBareListener : public ChangeListener
{
    explicit XBindBareListener (XBindRecords& r) : records (r) {}
    void changeListenerCallback (ChangeBroadcaster* source) override
    {
        auto* proxy = static_cast<XDSPProxy*> (source);
        int number = 0;
        if (proxy->XgetProxyIntValue (number))
            last = number;
        else
            last = proxy->XgetProxyDSPValue();
        records.end();
    }
    XBindRecords& records;
    var last;
};

// A control's view: reads the value text the control shows; a graph's view reads the band values
// of the type that changed, and, as the program's graph view does, those of every type set up
// when the graph names any type.
struct XBindView : public XControlComponentListener, public XControlGraphComponentListener
{
    explicit XBindView (XBindRecords& r) : records (r) {}
    void XcontrolComponentOnlineStatusChangedHandler (XBaseObject*, bool) override    { records.end(); }
    void XcontrolComponentValueChangedHandler (XBaseObject* control) override
    {
        shown = static_cast<XControlBaseComponent*> (control)->XgetDisplayString().length();
        records.end();
    }
    void XcontrolGraphComponentValueChangedHandler (XBaseObject* control, KorvelControlGraphType type) override
    {
        auto* graph = static_cast<XControlGraphComponent*> (control);
        if (type != XControlGraphComponent::C_anyGraphType)
        {
            xreadBands (*graph, (int) type, C_bindBandsPerGraph);
        }
        else
        {
            bool available[XControlGraphComponent::C_graphTypeCount] {};
            graph->XgetAvailableGraphType (available);
            unsigned char bands[XControlGraphComponent::C_graphTypeCount] {};
            graph->XgetNumberOfEQBand (bands);
            for (int t = 0; t < XControlGraphComponent::C_graphTypeCount; ++t)
                if (available[t])
                    xreadBands (*graph, t, bands[t]);
        }
        records.end();
    }
    void xreadBands (const XControlGraphComponent& graph, int type, int bands)
    {
        for (int band = 0; band < bands; ++band)
            shown += graph.XgetUIRawValue (type, XControlGraphID::SlotGain, band);
    }
    XBindRecords& records;
    int shown = 0;
};

// The feeder's copies of the addresses, and the proxies with a reference of this run, every one
// online with a confirmed value.
struct XBindProxies
{
    explicit XBindProxies (const std::vector<XBindTarget>& targets)
    {
        XDSPProxyManager::XclearInstance();
        auto manager = XDSPProxyManager::XgetInstance().get();
        for (const auto& target : targets)
        {
            addresses.emplace_back (xbindAddress (target));
            devices.push_back (xbindDevice (target.processor));
            auto* proxy = manager->XgetDSPProxyObject (devices.back(), addresses.back().get());
            proxy->XaddReference();
            proxies.push_back (proxy);
        }
        for (size_t index = 0; index < addresses.size(); ++index)
            manager->XDSPTaldorDataUpdated (devices[index], addresses[index]->XgenerateProxyKey(), "0");
        MessageManager::getInstance()->runDispatchLoopUntil (200);
    }

    ~XBindProxies()
    {
        for (auto* proxy : proxies)
            proxy->XremoveReference();
        XDSPProxyManager::XclearInstance();
    }

    int size() const    { return (int) proxies.size(); }

    std::vector<std::unique_ptr<XDSPKorvelParameterID>> addresses;
    std::vector<long long> devices;
    std::vector<XDSPProxy*> proxies;
};

// The panel, connected as a page display connects it: two controls per level parameter, each with
// its view; for the mixed panel the controls are made by the object factory as a page file's
// kinds, and the graphs are read from their elements as a page reads them.
struct XBindPanel
{
    XBindPanel (XBindRecords& records, bool mixed) : view (records)
    {
        for (int index = 0; index < C_bindParameters; ++index)
        {
            const XBindTarget target { index / C_bindParametersPerProcessor, "0/0/" + String (index % C_bindParametersPerProcessor + 1) };
            for (int copy = 0; copy < C_bindControlsPerParameter; ++copy)
            {
                const int serial = index * C_bindControlsPerParameter + copy;
                auto control = mixed ? xmakeKind (C_bindMixedKinds[serial % (int) std::size (C_bindMixedKinds)])
                                     : std::unique_ptr<XControlBaseComponent> (new XBenchControl());
                if (control == nullptr)
                    return;
                control->XaddDSPParameter (xbindAddress (target));
                control->XaddControlComponentListener (&view);
                control->XconnectOnlineDSPProxyMode (xbindDevice (target.processor), nullptr);
                controls.push_back (std::move (control));
            }
        }

        if (mixed)
            for (int processor = 0; processor < C_bindProcessors; ++processor)
                for (int graph = 0; graph < C_bindGraphsPerProcessor; ++graph)
                    if (! xaddGraph (processor, graph + 1))
                        return;
        complete = true;
    }

    static std::unique_ptr<XControlBaseComponent> xmakeKind (KorvelObjectID kind)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (kind, nullptr, nullptr));
        if (dynamic_cast<XControlBaseComponent*> (made.get()) == nullptr)
            return {};
        return std::unique_ptr<XControlBaseComponent> (static_cast<XControlBaseComponent*> (made.release()));
    }

    bool xaddGraph (int processor, int gainParameter)
    {
        const String text = "<COMPONENT DEF_ID=\"" + String (C_bindGraphKind) + "\" COMP_ID=\"" + String (controls.size() + 1) + "\">"
                          + "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"BENCHMIX\" MID=\"1\" MT=\"2\" C=\"0\" A=\"0\" P=\"" + String (gainParameter) + "\"/>"
                          + "<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"1\" GRAPH_MODULE_DEF_NAME=\"BENCHMIX\" GRAPH_GAIN_PARAM_ID=\""
                          + String (gainParameter) + "\" GRAPH_NUM_BAND=\"" + String (C_bindBandsPerGraph) + "\"/></COMPONENT>";
        String error;
        const auto element = XXMLReader::XparseText (text, error);
        auto control = xmakeKind (C_bindGraphKind);
        auto* graph = dynamic_cast<XControlGraphComponent*> (control.get());
        if (element == nullptr || graph == nullptr || ! graph->XloadXML (element.get()))
            return false;

        graph->XaddParameterModifiedListener (&view);
        graph->XaddControlComponentListener (&view);
        graph->XconnectOnlineDSPProxyMode (xbindDevice (processor), nullptr);
        controls.push_back (std::move (control));
        return true;
    }

    XBindView view;
    std::vector<std::unique_ptr<XControlBaseComponent>> controls;
    bool complete = false;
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
// runs here, `updates` values in all; value n + base to proxy (n * 7919) mod count.
void xbindFeed (const XBindProxies& proxies, XBindRecords& records, int base, int updates)
{
    auto manager = XDSPProxyManager::XgetInstance().get();
    std::atomic<bool> done { false };
    const auto start = BindClock::now();
    const int count = proxies.size();

    std::thread service ([&]
    {
        for (int n = 0; n < updates; ++n)
        {
            std::this_thread::sleep_until (start + std::chrono::microseconds ((int64) n * 1000000 / C_bindUpdatesPerSecond));
            const int index = (int) (((long long) n * 7919) % count);
            records.sentNs[(size_t) index] = xbindNowNs();
            manager->XDSPTaldorDataUpdated (proxies.devices[(size_t) index], proxies.addresses[(size_t) index]->XgenerateProxyKey(),
                                            String (base + n));
        }
        done = true;
    });

    const auto last = start + std::chrono::microseconds ((int64) updates * 1000000 / C_bindUpdatesPerSecond);
    while (! done.load() || BindClock::now() < last + std::chrono::milliseconds (100))
        MessageManager::getInstance()->runDispatchLoopUntil (5);
    service.join();

    // The window is over: what the listeners hear after it (a panel made or let go before the
    // next window) belongs to no update.
    records.current = -1;
}

// The figures of the records from `first` on.
XBindFigures xbindFigures (const XBindRecords& records, size_t first = 0)
{
    std::vector<double> busyUs, delayMs;
    double total = 0;
    for (size_t index = first; index < records.records.size(); ++index)
    {
        const auto& record = records.records[index];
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

// The controls of the panel bound to a proxy: two per level parameter, one graph per band gain.
int xbindUsers (int proxyIndex)
{
    return proxyIndex < C_bindParameters ? C_bindControlsPerParameter : 1;
}

// Every proxy is held by this run and by each control bound to it, and by nothing else: the
// controls share the proxies the feeder updates.
bool xbindShared (const XBindProxies& proxies)
{
    for (int index = 0; index < proxies.size(); ++index)
        if (proxies.proxies[(size_t) index]->XgetReferenceCount() != 1 + xbindUsers (index))
            return false;
    return true;
}

// A baseline's bare listeners on every proxy, each proxy's stamp (unless `stamped` is false) called
// first: `perControl` gives a proxy one bare listener for each control bound to it, otherwise one.
struct XBindBareSet
{
    XBindBareSet (XBindProxies& p, XBindRecords& records, bool perControl, bool stamped = true) : proxies (p)
    {
        for (int index = 0; index < proxies.size(); ++index)
        {
            auto* proxy = proxies.proxies[(size_t) index];
            for (int copy = 0; copy < (perControl ? xbindUsers (index) : 1); ++copy)
            {
                listeners.push_back (std::make_unique<XBindBareListener> (records));
                proxy->addChangeListener (listeners.back().get());
                added.emplace_back (proxy, listeners.back().get());
            }
            if (! stamped)
                continue;
            stamps.push_back (std::make_unique<XBindStamp> (records, index));
            proxy->addChangeListener (stamps.back().get());
            added.emplace_back (proxy, stamps.back().get());
        }
    }

    ~XBindBareSet()
    {
        for (auto& [proxy, listener] : added)
            proxy->removeChangeListener (listener);
    }

    size_t size() const    { return listeners.size(); }

    XBindProxies& proxies;
    std::vector<std::unique_ptr<XBindBareListener>> listeners;
    std::vector<std::unique_ptr<XBindStamp>> stamps;
    std::vector<std::pair<XDSPProxy*, ChangeListener*>> added;
};
} // namespace

static void BM_ControlBindingDeviceUpdates (benchmark::State& state)
{
    const bool mixed = state.range (0) != 0;
    if (! xinstallBindDefinition())
    {
        state.SkipWithError ("the module definition did not load");
        return;
    }

    double load[3] = {};
    getloadavg (load, 3);

    for (auto _ : state)
    {
        XBindProxies proxies (xbindTargets (mixed));

        // The three sides are fed in turn, a short window each, round after round, so that a
        // shared machine's load weighs on them alike: the baseline (one bare listener per proxy),
        // the same fan-out as the panel's (one bare listener for each control bound to the
        // proxy), and the panel. Each round starts with another side.
        XBindRecords bareRecords (proxies.size()), fanOutRecords (proxies.size()), controlRecords (proxies.size());
        size_t fanOutListeners = 0;
        bool ready = true;
        std::vector<double> roundRatios;
        for (int round = 0; round < xbindRounds(); ++round)
        {
            const size_t bareStart = bareRecords.records.size(), panelStart = controlRecords.records.size();
            for (int turn = 0; turn < 3; ++turn)
            {
                const int side = (round + turn) % 3;
                const int base = 1 + side * 1000000 + round * 10000;
                if (side == 0)
                {
                    XBindBareSet bare (proxies, bareRecords, false);
                    xbindFeed (proxies, bareRecords, base, C_bindRoundUpdates);
                }
                else if (side == 1)
                {
                    XBindBareSet bare (proxies, fanOutRecords, true);
                    fanOutListeners = bare.size();
                    xbindFeed (proxies, fanOutRecords, base, C_bindRoundUpdates);
                }
                else
                {
                    auto panel = std::make_unique<XBindPanel> (controlRecords, mixed);
                    std::vector<std::unique_ptr<XBindStamp>> stamps;
                    for (int index = 0; index < proxies.size(); ++index)
                    {
                        stamps.push_back (std::make_unique<XBindStamp> (controlRecords, index));
                        proxies.proxies[(size_t) index]->addChangeListener (stamps.back().get());
                    }

                    ready = ready && panel->complete && xbindShared (proxies);
                    xbindFeed (proxies, controlRecords, base, C_bindRoundUpdates);

                    for (int index = 0; index < proxies.size(); ++index)
                        proxies.proxies[(size_t) index]->removeChangeListener (stamps[(size_t) index].get());
                }
            }

            const auto roundBare = xbindFigures (bareRecords, bareStart);
            const auto roundPanel = xbindFigures (controlRecords, panelStart);
            if (roundBare.meanBusyUs > 0)
                roundRatios.push_back (roundPanel.meanBusyUs / roundBare.meanBusyUs);
        }

        const auto baseline = xbindFigures (bareRecords);
        const auto fanOut = xbindFigures (fanOutRecords);
        const auto run = xbindFigures (controlRecords);
        std::sort (roundRatios.begin(), roundRatios.end());

        if (! ready)
            state.SkipWithError ("the panel was not made, or its controls do not share the fed proxies");

        state.counters["controls"] = (double) (C_bindParameters * C_bindControlsPerParameter + (mixed ? C_bindProcessors * C_bindGraphsPerProcessor : 0));
        state.counters["proxies"] = (double) proxies.size();
        state.counters["update_us"] = run.meanBusyUs;
        state.counters["baseline_update_us"] = baseline.meanBusyUs;
        state.counters["update_to_baseline"] = baseline.meanBusyUs > 0 ? run.meanBusyUs / baseline.meanBusyUs : 0;
        // The rounds' own ratios of the means: their median, and their spread (highest less lowest).
        state.counters["round_update_to_baseline_p50"] = roundRatios.empty() ? 0 : roundRatios[roundRatios.size() / 2];
        state.counters["round_update_to_baseline_spread"] = roundRatios.empty() ? 0 : roundRatios.back() - roundRatios.front();
        // The medians: on a loaded machine a preempted message thread weighs on the means.
        state.counters["update_p50_us"] = run.p50BusyUs;
        state.counters["baseline_update_p50_us"] = baseline.p50BusyUs;
        state.counters["update_p50_to_baseline"] = baseline.p50BusyUs > 0 ? run.p50BusyUs / baseline.p50BusyUs : 0;
        state.counters["fan_out_listeners"] = (double) fanOutListeners;
        state.counters["fan_out_update_us"] = fanOut.meanBusyUs;
        state.counters["update_to_fan_out"] = fanOut.meanBusyUs > 0 ? run.meanBusyUs / fanOut.meanBusyUs : 0;
        state.counters["fan_out_update_p50_us"] = fanOut.p50BusyUs;
        state.counters["update_p50_to_fan_out"] = fanOut.p50BusyUs > 0 ? run.p50BusyUs / fanOut.p50BusyUs : 0;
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
BENCHMARK (BM_ControlBindingDeviceUpdates)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// The same panels with the service thread and the message loop taken out: on the message thread,
// each update sets a proxy's value and calls its listeners at once. Only the listener calls are
// timed, so the figures are the listeners' own cost without the scheduler's noise.
namespace
{
constexpr int C_bindDirectUpdates = 50000;

double xbindDirectUs (const XBindProxies& proxies, int base)
{
    int64 total = 0;
    for (int n = 0; n < C_bindDirectUpdates; ++n)
    {
        auto* proxy = proxies.proxies[(size_t) (((long long) n * 7919) % (long long) proxies.size())];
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
    const bool mixed = state.range (0) != 0;
    if (! xinstallBindDefinition())
    {
        state.SkipWithError ("the module definition did not load");
        return;
    }

    for (auto _ : state)
    {
        XBindProxies proxies (xbindTargets (mixed));

        XBindRecords unused (proxies.size());
        XBindBareListener bare (unused);
        for (auto* proxy : proxies.proxies)
            proxy->addChangeListener (&bare);
        const double baselineUs = xbindDirectUs (proxies, 1);
        for (auto* proxy : proxies.proxies)
            proxy->removeChangeListener (&bare);
        double fanOutUs = 0;
        {
            XBindBareSet fanOut (proxies, unused, true, false);
            fanOutUs = xbindDirectUs (proxies, 500000);
        }

        auto panel = std::make_unique<XBindPanel> (unused, mixed);
        const bool ready = panel->complete && xbindShared (proxies);
        const double controlsUs = xbindDirectUs (proxies, 1000000);
        panel.reset();

        if (! ready)
            state.SkipWithError ("the panel was not made, or its controls do not share the fed proxies");

        state.counters["update_us"] = controlsUs;
        state.counters["baseline_update_us"] = baselineUs;
        state.counters["update_to_baseline"] = baselineUs > 0 ? controlsUs / baselineUs : 0;
        state.counters["fan_out_update_us"] = fanOutUs;
        state.counters["update_to_fan_out"] = fanOutUs > 0 ? controlsUs / fanOutUs : 0;
    }

    XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryDSP, (unsigned int) C_bindDefinitionID);
}
BENCHMARK (BM_ControlBindingListenerCost)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
