#include "ControlBindingEndToEndSupport.h"
#include "KorvelDataModel/XControlGraphTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A graph control against the fake Taldor processor in the peer namespace, through the real DSP
// proxy manager, value proxies and Taldor service: a band's value dragged by the user goes out as
// the processor's "Set" of that band's parameter, and the processor's pushed "Update" of it comes
// back to the band and the graph's view.

using namespace ControlBindingEndToEnd;

namespace
{
    // The gain of the graph's one band: module MIXE2E 3, module type 2, the whole module
    // (channel 255), band 0, parameter 2.
    const std::string C_bandGainTarget = "/DSP/MIXE2E/3/2/255/0/2";

    class ControlGraphEndToEndTest : public ControlBindingEndToEndTest
    {
    protected:
        void TearDown() override
        {
            // The base waits for the sweep of the graph's proxies with the controls'.
            graphs.clear();
            ControlBindingEndToEndTest::TearDown();
        }

        // A graph read from its element as a page reads it, connected online to the processor as
        // the page display connects it, its view listening.
        XControlGraphTest::XTestGraph& connectGraph (const String& children)
        {
            graphs.push_back (XControlGraphTest::xreadGraph (XControlGraphTest::xgraphElement (children)));
            auto& graph = *graphs.back();
            graph.XaddParameterModifiedListener (&graphView);
            graph.XaddControlComponentListener (&graphView);
            graph.XconnectOnlineDSPProxyMode ((int64) C_processor, nullptr);
            return graph;
        }

        XControlGraphTest::XRecordingGraphView graphView;
        std::vector<std::unique_ptr<XControlGraphTest::XTestGraph>> graphs;
    };
}

//==============================================================================
TEST_F (ControlGraphEndToEndTest, ABandIsWrittenToTheProcessorAndFollowsItsPushedValue)
{
    auto& graph = connectGraph (xaddress (2, 2)
                                + XControlGraphTest::xgraphChild (0, "GRAPH_GAIN_PARAM_ID=\"2\" GRAPH_NUM_BAND=\"1\"", "MIXE2E"));
    ASSERT_EQ (graph.graphProxies[0][0].size(), 1);
    auto* proxy = dynamic_cast<XDSPKorvelProxy*> (graph.graphProxies[0][0][0]);
    ASSERT_NE (proxy, nullptr);
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    EXPECT_FALSE (graph.XisOnline()) << "no value is confirmed yet";

    // The user's band value goes out as the processor's "Set" of the band's parameter.
    ASSERT_TRUE (graph.XupdateGraphNetworkDSPValue (0, 0, 0, 370));
    ASSERT_TRUE (pumpUntil ([&] { return sent ("Set", C_bandGainTarget).size() == 1; }, C_waitMs));
    EXPECT_EQ (sent ("Set", C_bandGainTarget), (std::vector<std::string> { "370" }));
    EXPECT_EQ (graph.XgetUIRawValue (0, 0, 0), 370);

    // A level control opens the processor's update connection by subscribing; the processor
    // then pushes the band's gain.
    auto& level = connect ({}, xaddress (1, 1));
    level.XsubscribeTaldorDSPValueUpdate (true);
    ASSERT_TRUE (device.waitFor ("Subscribe", device.updatePort(), 1, C_waitMs));
    ASSERT_TRUE (pumpUntil ([&] { return device.openUpdateConnections() == 1; }, C_waitMs));
    ASSERT_TRUE (pumpUntil ([&] { return proxy->XgetProxyState() == XDSPProxy::XDSPProxyStateIdle; }, C_waitMs));

    graphView.changes.clear();
    graphView.calls.clear();
    ASSERT_EQ (device.pushToUpdateConnections (TaldorWire::frame ("Update", { { C_bandGainTarget, "512" } })), 1);
    ASSERT_TRUE (pumpUntil ([&] { return graph.XgetUIRawValue (0, 0, 0) == 512 && graph.XisOnline(); }, C_waitMs));

    EXPECT_EQ (graph.XgetDisplayString (0, 0, 0), "512");
    EXPECT_EQ (graphView.typesOf (&graph), std::vector<int> { 0 });
    EXPECT_EQ (graphView.of (&graph), std::vector<std::string> { "online true" });
}
