#include "KorvelJuceHeader.h"
#include "../tests/KorvelDataModel/XDanteRoutingSupport.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelUtility/XLogger.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

/*  The Dante routing container with 32 units of 64 receive and 64 transmit channels, every
    receive channel subscribed: adding the devices (which draws the 2,048 links), and one reported
    subscription change per receive channel (each moves its link). Both against the baseline of
    making the same 2,048 links with XIO::XcreateNewOutputLink directly, measured alternately in
    the same run; goal: each within 10 times the baseline. */
namespace
{
    constexpr int C_routingUnits = 32;
    constexpr int C_routingChannels = 64;

    String xunitName (int unit)          { return "Dev" + String (unit).paddedLeft ('0', 2); }
    String xchannelName (int channel)    { return "Ch" + String (channel + 1).paddedLeft ('0', 2); }

    // The transmit channel that receive channel `channel` of `unit` takes in the given round:
    // round 0 from the next unit's same channel, round 1 from the unit after that, one channel on.
    struct XSource { int unit, channel; };
    XSource xsourceOf (int unit, int channel, int round)
    {
        return round == 0 ? XSource { (unit + 1) % C_routingUnits, channel }
                          : XSource { (unit + 2) % C_routingUnits, (channel + 1) % C_routingChannels };
    }

    double xsecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    struct XRoutingSetUp
    {
        XRoutingSetUp()
        {
            for (int unit = 0; unit < C_routingUnits; ++unit)
            {
                units.push_back (std::make_unique<XDanteRouting::XUnit> (0x001DC1100000ll + unit, xunitName (unit),
                                                                          C_routingChannels, C_routingChannels));
                for (int channel = 0; channel < C_routingChannels; ++channel)
                    units.back()->xnameTransmit (channel, xchannelName (channel));
            }
        }

        void xsubscribeAll (int round)
        {
            for (int unit = 0; unit < C_routingUnits; ++unit)
                for (int channel = 0; channel < C_routingChannels; ++channel)
                    xsubscribe (unit, channel, round);
        }

        void xsubscribe (int unit, int channel, int round)
        {
            const auto source = xsourceOf (unit, channel, round);
            units[(size_t) unit]->xsubscribe (channel, xchannelName (source.channel) + "@" + xunitName (source.unit));
        }

        // A fresh container and one device per unit, not yet added.
        std::vector<std::unique_ptr<XDanteConnectionDetailDevice>> xmakeDevices()
        {
            container = std::make_unique<XDanteConnectionDetailContainer>();
            std::vector<std::unique_ptr<XDanteConnectionDetailDevice>> devices;
            for (auto& unit : units)
                devices.push_back (unit->xmakeDevice (*container));
            return devices;
        }

        void xaddAll (std::vector<std::unique_ptr<XDanteConnectionDetailDevice>>& devices)
        {
            added.clear();
            for (auto& device : devices)
            {
                container->XaddChild (device.get());
                added.push_back (device.release());
            }
        }

        // The baseline: the links of round 0 made directly on the transmit points.
        static int xlinkDirectly (const std::vector<XDanteConnectionDetailDevice*>& devices)
        {
            int made = 0;
            for (int unit = 0; unit < C_routingUnits; ++unit)
                for (int channel = 0; channel < C_routingChannels; ++channel)
                {
                    const auto source = xsourceOf (unit, channel, 0);
                    auto* from = devices[(size_t) source.unit];
                    made += from->XgetOutputPoint (source.channel)->XcreateNewOutputLink (from->XgetComponentID(), source.channel,
                                                                                         devices[(size_t) unit]->XgetComponentID(),
                                                                                         channel) != nullptr ? 1 : 0;
                }
            return made;
        }

        // Links the container holds.
        int xlinkCount() const
        {
            int links = 0;
            for (auto* child : container->XgetAllChildrenArray())
                if (auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (child))
                    for (int channel = 0; channel < device->XgetNumberOfOutputConnection(); ++channel)
                        links += device->XgetOutputPoint (channel)->XgetOutputLinks().size();
            return links;
        }

        // One timing of the baseline: a container of unsubscribed devices, then the direct links.
        double xtimeBaseline()
        {
            xclearSubscriptions();
            auto devices = xmakeDevices();
            xaddAll (devices);
            const double seconds = xsecondsOf ([&] { benchmark::DoNotOptimize (xlinkDirectly (added)); });
            container.reset();
            return seconds;
        }

        void xclearSubscriptions()
        {
            for (auto& unit : units)
                unit->tables.receiveConnections.channels.fill ({});
        }

        XDanteRouting::XEmbeddedTables tables;
        std::vector<std::unique_ptr<XDanteRouting::XUnit>> units;
        // Its devices leave the units' entries before the units go.
        std::unique_ptr<XDanteConnectionDetailContainer> container;
        std::vector<XDanteConnectionDetailDevice*> added;   // owned by the container, in unit order
    };

    // Quiet while an instance lives: adding a device writes an error-level line.
    struct XQuietLog
    {
        XQuietLog() : level (XLogger::C_CurrentLogLevel.load())    { XLogger::C_CurrentLogLevel = XLogLevelNone; }
        ~XQuietLog()                                                { XLogger::C_CurrentLogLevel = level; }
        int level;
    };

    using XRoutingStep = std::function<void (XRoutingSetUp&, std::vector<std::unique_ptr<XDanteConnectionDetailDevice>>& made)>;

    // Per iteration, the devices of the subscribed units made, `prepare` untimed, `measured` timed,
    // then the baseline timed apart. Counters: "links" the container holds after `measured`
    // (2,048), "baseline_ratio" the time of `measured` over the baseline's.
    void xrunBesideBaseline (benchmark::State& state, const XRoutingStep& prepare, const XRoutingStep& measured)
    {
        XQuietLog quiet;
        XRoutingSetUp setUp;
        double measuredSeconds = 0, baselineSeconds = 0;
        int links = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            setUp.xsubscribeAll (0);
            auto devices = setUp.xmakeDevices();
            prepare (setUp, devices);
            state.ResumeTiming();

            measuredSeconds += xsecondsOf ([&] { measured (setUp, devices); });

            state.PauseTiming();
            links = setUp.xlinkCount();
            setUp.container.reset();
            baselineSeconds += setUp.xtimeBaseline();
            state.ResumeTiming();
        }
        state.counters["links"] = links;
        state.counters["baseline_ratio"] = measuredSeconds / baselineSeconds;
    }
}

// The baseline alone: 2,048 links made directly.
static void BM_DanteRoutingDirectLinks (benchmark::State& state)
{
    XQuietLog quiet;
    XRoutingSetUp setUp;
    for (auto _ : state)
    {
        state.PauseTiming();
        setUp.xclearSubscriptions();
        auto devices = setUp.xmakeDevices();
        setUp.xaddAll (devices);
        state.ResumeTiming();

        benchmark::DoNotOptimize (XRoutingSetUp::xlinkDirectly (setUp.added));

        state.PauseTiming();
        state.counters["links"] = setUp.xlinkCount();
        setUp.container.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_DanteRoutingDirectLinks)->Unit (benchmark::kMillisecond);

// Adding the 32 subscribed devices, which draws the links (goal: baseline_ratio at most 10).
static void BM_DanteRoutingAddSubscribedDevices (benchmark::State& state)
{
    xrunBesideBaseline (state, [] (auto&, auto&) {}, [] (XRoutingSetUp& setUp, auto& devices) { setUp.xaddAll (devices); });
}
BENCHMARK (BM_DanteRoutingAddSubscribedDevices)->Unit (benchmark::kMillisecond);

// One subscription change reported per receive channel (2,048), each moving its link to another
// unit's channel (goal: baseline_ratio at most 10).
static void BM_DanteRoutingSubscriptionChanges (benchmark::State& state)
{
    xrunBesideBaseline (state, [] (XRoutingSetUp& setUp, auto& devices) { setUp.xaddAll (devices); },
                        [] (XRoutingSetUp& setUp, auto&)
    {
        for (int unit = 0; unit < C_routingUnits; ++unit)
            for (int channel = 0; channel < C_routingChannels; ++channel)
            {
                setUp.xsubscribe (unit, channel, 1);
                setUp.container->XdanteConnectionInputModifiedHandler (KorvelDanteReceiveConnectionChanged,
                                                                      setUp.added[(size_t) unit], channel);
            }
    });
}
BENCHMARK (BM_DanteRoutingSubscriptionChanges)->Unit (benchmark::kMillisecond);

