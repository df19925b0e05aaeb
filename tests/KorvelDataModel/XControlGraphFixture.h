#pragma once

#include "KorvelJuceHeader.h"
#include "XControlGraphTestSupport.h"
#include "XModuleValueTestSupport.h"
#include "XRecordingValueProxy.h"
#include "KorvelDataModel/KorvelDSP/XDSPComponentEditingAttributes.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

/*  The graph tests' module definition, graph elements and fixture: graphs read from their
    elements, recording proxies made through the proxy manager's maker seam (nothing leaves the
    process when a graph goes online), and a module of the definition for offline mode. */
namespace XControlGraphTest
{
    constexpr KorvelObjectID C_graphModuleID = 6100910;
    // The factory's row of a DSP module's editing attributes.
    constexpr KorvelObjectID C_dspEditingAttributesID = 231002;

    // Parameters 10 to 13 per band (aux); the filter-design parameters 0, 1, 3, 4 and 6 once per
    // module.
    inline const char* const C_graphModuleDefinition =
        "<DEFINITION ID=\"6100910\" NAME=\"GRAPHEQ\">"
        "<DSP_PARAMETER ID=\"0\" NAME=\"FIRTYPE\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"3\" D_STEP=\"1\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"TAPS\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"512\" D_STEP=\"1\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"FIRFREQ\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"20\" D_MAX=\"20000\" D_STEP=\"1\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"WINDOW\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"5\" D_STEP=\"1\"/>"
        "<DSP_PARAMETER ID=\"6\" NAME=\"COEFF\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"0\" D_STEP=\"1\"/>"
        "<DSP_PARAMETER ID=\"10\" NAME=\"GAIN\" MODTYPE=\"2\" DUPLICATE_POLICY=\"AUX\" D_MIN=\"-240\" D_MAX=\"240\" D_STEP=\"1\" PRECISION=\"1\" UNIT=\"dB\"/>"
        "<DSP_PARAMETER ID=\"11\" NAME=\"FREQ\" MODTYPE=\"2\" DUPLICATE_POLICY=\"AUX\" D_MIN=\"20\" D_MAX=\"20000\" D_STEP=\"1\" UNIT=\"Hz\"/>"
        "<DSP_PARAMETER ID=\"12\" NAME=\"BW\" MODTYPE=\"2\" DUPLICATE_POLICY=\"AUX\" D_MIN=\"1\" D_MAX=\"400\" D_STEP=\"1\" PRECISION=\"2\"/>"
        "<DSP_PARAMETER ID=\"13\" NAME=\"BYPASS\" MODTYPE=\"2\" DUPLICATE_POLICY=\"AUX\" D_MIN=\"0\" D_MAX=\"1\" D_STEP=\"1\"/>"
        "</DEFINITION>";

    // The parametric slots of types 0 to 2.
    inline const String C_parametric = "GRAPH_GAIN_PARAM_ID=\"10\" GRAPH_FREQ_PARAM_ID=\"11\" GRAPH_BAND_PARAM_ID=\"12\" GRAPH_BYPASS_PARAM_ID=\"13\"";

    // Bindings of types 0 (four bands), 1, 5, 7, 8 and 9 (three bands each) on the template.
    inline String xmixedGraph()
    {
        return xgraphElement (xtemplateChild() + xgraphChild (0, C_parametric + " GRAPH_NUM_BAND=\"4\"")
                              + xgraphChild (1, C_parametric + " GRAPH_NUM_BAND=\"1\"")
                              + xgraphChild (5, "GRAPH_FREQ_PARAM_ID=\"11\" GRAPH_SLOPE_PARAM_ID=\"12\" GRAPH_BYPASS_PARAM_ID=\"13\" GRAPH_TYPE_PARAM_ID=\"0\"")
                              + xgraphChild (7, "GRAPH_GAIN_PARAM_ID=\"10\" GRAPH_BYPASS_PARAM_ID=\"13\" GRAPH_NUM_BAND=\"10\"")
                              + xgraphChild (8, "GRAPH_NUM_BAND=\"3\"") + xgraphChild (9, "GRAPH_NUM_BAND=\"3\""));
    }

    // A module of the definition whose editing attributes are a DSP module's; it counts the
    // times it was marked modified.
    class XGraphModule : public XModuleValueTest::XTestModule
    {
    public:
        XComponentEditingAttributes* XcreateEditingAttributes() override    { return xobtainEditingAttributes (C_dspEditingAttributesID); }
        void XpropagateParentModifiedState (bool modified) override
        {
            modifiedCalls += modified ? 1 : 0;
            XModuleValueTest::XTestModule::XpropagateParentModifiedState (modified);
        }
        int modifiedCalls = 0;
    };

    inline XBaseObject* xmakeGraphModule (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
    {
        return id == C_graphModuleID ? new XGraphModule() : nullptr;
    }

    class XControlGraphFixture : public XControlBaseTest::XDefinitionFixture
    {
    protected:
        XControlGraphFixture() : XDefinitionFixture (C_graphModuleDefinition, C_graphModuleID) {}

        void SetUp() override
        {
            XDefinitionFixture::SetUp();
            XBaseObject::XsetTestObjectMaker (&xmakeGraphModule);
            XControlBaseTest::xinstallRecordingProxyMaker (proxies, proxiesAsked, refuseProxyNumber);
        }

        void TearDown() override
        {
            // The graphs let their proxies go before the manager deletes them.
            graphs.clear();
            module.reset();
            XDSPProxyManager::XclearInstance();
            XDSPProxyManager::XsetTestProxyMaker ({});
            XDefinitionFixture::TearDown();
        }

        XTestGraph& read (const String& element, bool expected = true)
        {
            graphs.push_back (xreadGraph (element, expected));
            graphs.back()->XaddParameterModifiedListener (&view);
            graphs.back()->XaddControlComponentListener (&view);
            return *graphs.back();
        }

        // The module of the definition with eight bands of values.
        XGraphModule& makeModule()
        {
            module.reset (dynamic_cast<XGraphModule*> (XBaseObject::XcreateObject (C_graphModuleID, nullptr, nullptr)));
            EXPECT_NE (module, nullptr);
            EXPECT_TRUE (module->XsetAuxCountForTest (8));
            return *module;
        }

        // The module's value under the key of the expanded address (t, s, b).
        var moduleValue (XTestGraph& graph, int t, int s, int b)
        {
            var value;
            auto* address = graph.expandedParameters[t][s][b];
            EXPECT_TRUE (address != nullptr && module->XgetCurrentValue ((unsigned int) address->XgenerateParamKey(), value));
            return value;
        }

        static XControlBaseTest::XRecordingProxy* proxyOf (XTestGraph& graph, int t, int s, int b)
        {
            return dynamic_cast<XControlBaseTest::XRecordingProxy*> (graph.graphProxies[t][s][b]);
        }

        std::vector<std::unique_ptr<XTestGraph>> graphs;
        std::unique_ptr<XGraphModule> module;
        std::vector<XControlBaseTest::XRecordingProxy*> proxies;
        XRecordingGraphView view;
        int proxiesAsked = 0;
        int refuseProxyNumber = 0;
    };
}
