#include "KorvelJuceHeader.h"
#include "XControlGraphFixture.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XDSPKorvelParameterID.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The graph control's values against recording proxies and a real module: the user's band value
// out, the proxies' and the module's values back to the bands and the graph views, the online
// state over all graph proxies, the remaps and the editing attributes kept with the module.

using namespace XControlGraphTest;

namespace
{
    constexpr long long C_graphDevice = 0x001C2B000042ll;
    using XGraphViewCalls = std::vector<std::string>;
    using XGraphTypes = std::vector<int>;
}

//==============================================================================
// Online: a band's value goes to its own proxy, once while unchanged unless forced, with the
// proxy's own write interval; the user's change tells no view.
TEST_F (XControlGraphFixture, OnlineABandValueIsWrittenThroughItsProxy)
{
    auto& graph = read (xmixedGraph());
    graph.XconnectOnlineDSPProxyMode (C_graphDevice, nullptr);
    auto* band2 = proxyOf (graph, 0, 0, 2);
    ASSERT_NE (band2, nullptr);
    EXPECT_NE (band2, proxyOf (graph, 0, 0, 1));
    EXPECT_EQ (graph.expandedParameters[0][0][2]->XgetDevicePhysicalID(), (unsigned long long) C_graphDevice);
    view.changes.clear();

    EXPECT_TRUE (graph.XupdateGraphNetworkDSPValue (0, 0, 2, -60));
    EXPECT_TRUE (graph.XupdateGraphNetworkDSPValue (0, 0, 2, -60));
    ASSERT_EQ (band2->writes.size(), 1u);
    EXPECT_EQ (band2->writes[0].value, var (-60));
    EXPECT_FALSE (band2->writes[0].force);
    EXPECT_EQ (band2->writes[0].interval, -1) << "the two-argument form";
    EXPECT_EQ (graph.XgetDisplayString (0, 0, 2), "-6.0dB");

    graph.writeUnchanged = true;
    EXPECT_TRUE (graph.XupdateGraphNetworkDSPValue (0, 0, 2, -60));
    ASSERT_EQ (band2->writes.size(), 2u);
    EXPECT_TRUE (band2->writes[1].force);
    EXPECT_TRUE (proxyOf (graph, 0, 0, 1)->writes.empty());
    EXPECT_TRUE (view.changes.empty());
}

// A proxy's message updates the band of its address and tells the views that type; filter design
// types share one proxy over their bands, and its message updates band 0 only.
TEST_F (XControlGraphFixture, AProxyMessageUpdatesTheFirstBandOfItsKey)
{
    auto& graph = read (xmixedGraph());
    graph.XconnectOnlineDSPProxyMode (C_graphDevice, nullptr);
    view.changes.clear();

    auto* gain3 = proxyOf (graph, 0, 0, 3);
    gain3->xreport (45, true, true);
    graph.changeListenerCallback (gain3);
    EXPECT_EQ (graph.XgetUIRawValue (0, 0, 3), 45);
    EXPECT_EQ (graph.XgetDisplayString (0, 0, 3), "4.5dB");
    EXPECT_EQ (view.typesOf (&graph), XGraphTypes { 0 });

    auto* taps = proxyOf (graph, 8, 8, 0);
    ASSERT_NE (taps, nullptr);
    EXPECT_EQ (proxyOf (graph, 8, 8, 2), taps) << "one parameter, one proxy";
    EXPECT_EQ (taps->XgetReferenceCount(), 3);
    taps->xreport (256, true, true);
    graph.changeListenerCallback (taps);
    EXPECT_EQ (graph.XgetUIRawValue (8, 8)[0], 256);
    EXPECT_EQ (graph.XgetUIRawValue (8, 8)[1], 0);
    EXPECT_EQ (graph.XgetUIRawValue (8, 8)[2], 0);
    EXPECT_EQ (view.typesOf (&graph), (XGraphTypes { 0, 8 }));

    // A real number from the device is taken as a whole number within the int range.
    gain3->xreport (1.0e12, true, true);
    graph.changeListenerCallback (gain3);
    EXPECT_EQ (graph.XgetUIRawValue (0, 0, 3), 2147483647);
    gain3->xreport (-7.0, true, true);
    graph.changeListenerCallback (gain3);
    EXPECT_EQ (graph.XgetUIRawValue (0, 0, 3), -7);
    view.changes.erase (view.changes.end() - 2, view.changes.end());

    // The same value again is no change: no view is told.
    graph.changeListenerCallback (taps);
    EXPECT_EQ (view.typesOf (&graph), (XGraphTypes { 0, 8 }));

    // The coefficient slot takes byte blocks.
    auto* coefficients = proxyOf (graph, 9, 11, 0);
    const MemoryBlock block ("\x10\x20", 2);
    coefficients->xreport (var (block), true, true);
    graph.changeListenerCallback (coefficients);
    EXPECT_EQ (graph.XgetUIValueBinaryData (9, 11, 0), block);
    EXPECT_EQ (view.typesOf (&graph).back(), 9);
}

// Band 0 of the two parametric types is one parameter: its value goes to the first type in walk
// order. A new band count expands the types again, and a new band takes its own proxy's value.
TEST_F (XControlGraphFixture, AKeyOfTwoTypesGoesToTheFirstAlsoAfterTheBandsChange)
{
    auto& graph = read (xmixedGraph());
    graph.XconnectOnlineDSPProxyMode (C_graphDevice, nullptr);
    view.changes.clear();

    auto* shared = proxyOf (graph, 1, 0, 0);
    ASSERT_NE (shared, nullptr);
    ASSERT_EQ (shared, proxyOf (graph, 0, 0, 0)) << "one parameter, one proxy";
    shared->xreport (30, true, true);
    graph.changeListenerCallback (shared);
    EXPECT_EQ (graph.XgetUIRawValue (0, 0, 0), 30);
    EXPECT_EQ (graph.XgetUIRawValue (1, 0, 0), 0);
    EXPECT_EQ (view.typesOf (&graph), XGraphTypes { 0 });

    graph.XsetNumberOfFrequencyBand (6);
    graph.XconnectOnlineDSPProxyMode (C_graphDevice, nullptr);
    auto* gain5 = proxyOf (graph, 0, 0, 5);
    ASSERT_NE (gain5, nullptr);
    gain5->xreport (55, true, true);
    graph.changeListenerCallback (gain5);
    EXPECT_EQ (graph.XgetUIRawValue (0, 0, 5), 55);
    EXPECT_EQ (view.typesOf (&graph).back(), 0);
}

// Every expanded address's proxy, in turn: its value goes to the first band, in walk order, of
// its key and to no other, and the view hears of that band's type; a band that is not the first
// of its key keeps its value.
TEST_F (XControlGraphFixture, EveryProxysValueGoesToTheFirstBandOfItsKey)
{
    auto& graph = read (xmixedGraph());
    graph.XsetNumberOfFrequencyBand (8);
    graph.XconnectOnlineDSPProxyMode (C_graphDevice, nullptr);

    struct XBand
    {
        int t, s, b, key;
    };
    std::vector<XBand> bands;
    for (int t = 0; t < XControlGraphComponent::C_graphTypeCount; ++t)
        for (int s = 0; s < XControlGraphComponent::C_slotCount; ++s)
            for (int b = 0; b < graph.expandedParameters[t][s].size(); ++b)
                if (s != XControlGraphComponent::C_binarySlot)
                    bands.push_back ({ t, s, b, graph.expandedParameters[t][s][b]->XgenerateParamKey() });
    ASSERT_GT (bands.size(), 60u);

    int value = 1000;
    for (const auto& band : bands)
    {
        const auto& first = *std::find_if (bands.begin(), bands.end(), [&] (const XBand& other) { return other.key == band.key; });
        auto* proxy = proxyOf (graph, band.t, band.s, band.b);
        ASSERT_NE (proxy, nullptr) << band.t << "/" << band.s << "/" << band.b;
        view.changes.clear();
        proxy->xreport (++value, true, true);
        graph.changeListenerCallback (proxy);
        EXPECT_EQ (graph.XgetUIRawValue (first.t, first.s, first.b), value) << band.t << "/" << band.s << "/" << band.b;
        EXPECT_EQ (view.typesOf (&graph), XGraphTypes { first.t }) << band.t << "/" << band.s << "/" << band.b;
    }
    for (const auto& band : bands)
    {
        const auto& first = *std::find_if (bands.begin(), bands.end(), [&] (const XBand& other) { return other.key == band.key; });
        if (&first != &band)
            EXPECT_EQ (graph.XgetUIRawValue (band.t, band.s, band.b), 0) << band.t << "/" << band.s << "/" << band.b;
    }
}

// The graph is online only while every graph proxy is online and confirmed.
TEST_F (XControlGraphFixture, OnlineOnlyWhenEveryGraphProxyIsOnlineAndValidated)
{
    auto& graph = read (xgraphElement (xtemplateChild() + xgraphChild (0, C_parametric + " GRAPH_NUM_BAND=\"1\"")));
    graph.XconnectOnlineDSPProxyMode (C_graphDevice, nullptr);
    // The graph's proxies: gain, frequency, bandwidth and bypass of band 0.
    std::vector<XControlBaseTest::XRecordingProxy*> mine;
    for (int slot : { 0, 1, 2, 5 })
        mine.push_back (proxyOf (graph, 0, slot, 0));
    ASSERT_EQ (std::count (mine.begin(), mine.end(), nullptr), 0);
    for (size_t i = 1; i < mine.size(); ++i)
        mine[i]->xreport (1, true, true);

    // All but the first confirmed: the remap ends offline.
    graph.XconnectOnlineDSPProxyMode (C_graphDevice, nullptr);
    EXPECT_FALSE (graph.XisOnline());
    EXPECT_EQ (view.of (&graph).back(), "online false");

    mine[1]->xreport (2, true, true);
    graph.changeListenerCallback (mine[1]);
    EXPECT_FALSE (graph.XisOnline()) << "a confirmed proxy's message is not enough";

    view.calls.clear();
    mine[0]->xreport (3, true, true);
    graph.changeListenerCallback (mine[0]);
    EXPECT_TRUE (graph.XisOnline());
    EXPECT_EQ (view.of (&graph), XGraphViewCalls { "online true" });

    mine[2]->xreport (4, false, true);
    graph.changeListenerCallback (mine[2]);
    EXPECT_FALSE (graph.XisOnline());

    // Offline, a proxy's message is only logged.
    graph.XconnectOfflineDataValueMode (nullptr);
    XLogCapture log;
    mine[2]->xreport (5, true, true);
    graph.changeListenerCallback (mine[2]);
    EXPECT_EQ (log.XcountErrorLines ("XControlGraphComponent::changeListenerCallback: Received DSP proxy update while NOT in online mode!"), 1);
    EXPECT_NE (graph.XgetUIRawValue (0, 5, 0), 5);
}

// A remap that cannot obtain every proxy lets go of the ones it got, goes offline and tells the
// views, as every control does.
TEST_F (XControlGraphFixture, ARemapThatCannotObtainEveryProxyReleasesThemAndGoesOffline)
{
    auto& graph = read (xgraphElement (xtemplateChild() + xgraphChild (0, C_parametric + " GRAPH_NUM_BAND=\"2\"")));
    graph.XconnectOnlineDSPProxyMode (C_graphDevice, nullptr);
    for (auto* proxy : proxies)
        proxy->xreport (1, true, true);
    graph.XconnectOnlineDSPProxyMode (C_graphDevice, nullptr);
    ASSERT_TRUE (graph.XisOnline());

    refuseProxyNumber = proxiesAsked + 3;
    view.calls.clear();
    const auto before = proxies.size();
    XLogCapture log;
    graph.XconnectOnlineDSPProxyMode (C_graphDevice + 1, nullptr);

    EXPECT_EQ (log.XcountErrorLines ("XControlGraphComponent::xremapAllDSPProxyToNewDevice: Cannot obtain DSP Proxy"), 1);
    for (auto& slot : graph.graphProxies[0])
        EXPECT_TRUE (slot.isEmpty());
    ASSERT_EQ (proxies.size(), before + 2);
    for (size_t i = before; i < proxies.size(); ++i)
        EXPECT_EQ (proxies[i]->XgetReferenceCount(), 0) << "an obtained proxy is still held";
    EXPECT_FALSE (graph.XisOnline());
    EXPECT_EQ (view.of (&graph), (XGraphViewCalls { "online false", "online false" }));

    // The same without a device.
    refuseProxyNumber = proxiesAsked + 1;
    XLogCapture again;
    EXPECT_FALSE (graph.xremapAllDSPProxy());
    EXPECT_EQ (again.XcountErrorLines ("XControlGraphComponent::xremapAllDSPProxy: Cannot obtain DSP Proxy"), 1);
}

//==============================================================================
// Offline: the module's values fill every band, a user's band value is stored under its own key,
// and the other graphs of the module follow.
TEST_F (XControlGraphFixture, OfflineTheBandsFollowTheModule)
{
    auto& module = makeModule();
    auto& graph = read (xmixedGraph());
    auto& other = read (xmixedGraph());

    var seven (70);
    ASSERT_TRUE (module.XsetCurrentValue ((unsigned int) graph.expandedParameters[0][1][3]->XgenerateParamKey(), seven));
    view.changes.clear();
    graph.XconnectOfflineDataValueMode (&module);
    other.XconnectOfflineDataValueMode (&module);
    EXPECT_EQ (graph.XgetUIRawValue (0, 1, 3), 70);
    EXPECT_EQ (graph.XgetDisplayString (0, 1, 3), "70Hz");
    EXPECT_EQ (view.typesOf (&graph), XGraphTypes { 10 });
    EXPECT_EQ (view.of (&graph).back(), "online true");

    view.changes.clear();
    EXPECT_TRUE (graph.XupdateGraphNetworkDSPValue (0, 0, 2, 35));
    EXPECT_EQ (moduleValue (graph, 0, 0, 2), var (35));
    EXPECT_EQ (moduleValue (graph, 0, 0, 1), var (0));
    EXPECT_EQ (other.XgetUIRawValue (0, 0, 2), 35);
    EXPECT_EQ (view.typesOf (&other), XGraphTypes { 0 });
    EXPECT_EQ (view.typesOf (&graph), XGraphTypes {}) << "its own value came back unchanged";

    // The module's band count reaches the graph, which reads every band again.
    view.changes.clear();
    other.XnumOfFrequencyBandUpdatedHandler (2);
    EXPECT_EQ (other.counts()[0], 2);
    EXPECT_EQ (other.expandedParameters[0][0].size(), 2);
    EXPECT_EQ (other.XgetUIRawValue (0, 0, 2), 0) << "a band no longer expanded is cleared";
    EXPECT_EQ (view.typesOf (&other), XGraphTypes { 10 });

    // Online, the module's change is only logged.
    graph.XconnectOnlineDSPProxyMode (C_graphDevice, nullptr);
    XLogCapture log;
    graph.XcurrentValueUpdatedHandler (0, true);
    EXPECT_EQ (log.XcountErrorLines ("XControlGraphComponent::XcurrentValueUpdatedHandler: Received data update while NOT in offline mode!"), 1);
}

// A band value that reaches neither a module nor a device is not taken: false, the band keeps
// what it had, as every control does.
TEST_F (XControlGraphFixture, ABandValueThatGoesNowhereIsRefused)
{
    auto& graph = read (xmixedGraph());
    graph.XconnectOfflineDataValueMode (nullptr);
    {
        XLogCapture log;
        EXPECT_FALSE (graph.XupdateGraphNetworkDSPValue (0, 0, 1, 12));
        EXPECT_EQ (log.XcountErrorLines ("XControlGraphComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode"), 1);
        EXPECT_EQ (graph.XgetUIRawValue (0, 0, 1), 0);
    }

    // With a module, a band beyond the expanded ones has no address to store under.
    auto& module = makeModule();
    graph.XconnectOfflineDataValueMode (&module);
    {
        XLogCapture log;
        EXPECT_FALSE (graph.XupdateGraphNetworkDSPValue (0, 0, 6, 12));
        EXPECT_EQ (log.XcountErrorLines ("XControlGraphComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode"), 1);
        EXPECT_EQ (graph.XgetUIRawValue (0, 0, 6), 0);
    }

    graph.XconnectOnlineDSPProxyMode (C_graphDevice, nullptr);
    graph.dataValueMode = 5;
    XLogCapture log;
    EXPECT_FALSE (graph.XupdateGraphNetworkDSPValue (0, 0, 1, 12));
    EXPECT_EQ (log.XcountErrorLines ("XControlGraphComponent->XupdateNetworkDSPValue: Invalid Data Value Mode"), 1);
    EXPECT_EQ (graph.XgetUIRawValue (0, 0, 1), 0);
    EXPECT_TRUE (proxyOf (graph, 0, 0, 1)->writes.empty());
}

//==============================================================================
// The graph's range and switches live with the offline module; online they read and store
// nothing.
TEST_F (XControlGraphFixture, EditingAttributesAreKeptWithTheOfflineModule)
{
    auto& module = makeModule();
    auto& graph = read (xmixedGraph());
    graph.XconnectOnlineDSPProxyMode (C_graphDevice, nullptr);

    double maximum = 1.0, minimum = -1.0;
    KorvelBooleanAttribute magnitude = (KorvelBooleanAttribute) 2, phase = (KorvelBooleanAttribute) 2;
    graph.XsetGraphEditingAttributes (20.0, -20.0, (KorvelBooleanAttribute) 1, (KorvelBooleanAttribute) 1);
    graph.XgetGraphEditingAttributes (maximum, minimum, magnitude, phase);
    EXPECT_EQ (maximum, 1.0);
    EXPECT_EQ (minimum, -1.0);
    EXPECT_EQ (module.XgetEditingAttributes(), nullptr);

    graph.XconnectOfflineDataValueMode (&module);
    graph.XgetGraphEditingAttributes (maximum, minimum, magnitude, phase);
    EXPECT_EQ (maximum, 1.0) << "the module has no attributes yet";

    const int before = module.modifiedCalls;
    graph.XsetGraphEditingAttributes (50.0, -50.0, (KorvelBooleanAttribute) 2, (KorvelBooleanAttribute) 1);
    graph.XgetGraphEditingAttributes (maximum, minimum, magnitude, phase);
    EXPECT_EQ (maximum, 50.0);
    EXPECT_EQ (minimum, -50.0);
    EXPECT_EQ ((int) magnitude, 2);
    EXPECT_EQ ((int) phase, 1);
    EXPECT_EQ (module.modifiedCalls, before + 1);

    graph.XsetGraphEditingAttributes (50.0, -50.0, (KorvelBooleanAttribute) 2, (KorvelBooleanAttribute) 1);
    EXPECT_EQ (module.modifiedCalls, before + 1) << "unchanged attributes do not mark the module";
}
