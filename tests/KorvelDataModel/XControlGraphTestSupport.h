#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlGraphComponent.h"
#include "XControlBaseTestKind.h"
#include <memory>
#include <string>
#include <utility>
#include <vector>

/*  The graph control as the tests reach it: its expanded addresses, proxies and key sets opened
    up, its elements written as a page file holds them, and a graph view that records what it is
    told. */
namespace XControlGraphTest
{
    // The factory's ID of the graph control.
    constexpr KorvelObjectID C_graphObjectID = 112010;

    class XTestGraph : public XControlGraphComponent
    {
    public:
        XTestGraph()
        {
            XreMapObjectID (C_graphObjectID);
            XobjectInitialize();
        }

        using XControlGraphComponent::bandCounts;
        using XControlGraphComponent::expandedParameters;
        using XControlGraphComponent::graphProxies;
        using XControlGraphComponent::graphKeySets;
        using XControlGraphComponent::xgetGraphControlID;
        using XControlGraphComponent::parameterList;
        using XControlGraphComponent::dataValueMode;
        using XControlGraphComponent::writeUnchanged;

        // The ten band counts as a vector, for comparing.
        std::vector<int> counts() const
        {
            unsigned char raw[C_graphTypeCount] {};
            XgetNumberOfEQBand (raw);
            return std::vector<int> (std::begin (raw), std::end (raw));
        }

        // The aux IDs of the expanded addresses of (t, s), in band order.
        std::vector<int> auxes (int t, int s) const
        {
            std::vector<int> found;
            for (auto* address : expandedParameters[t][s])
                found.push_back (address->XgetDSPAuxID());
            return found;
        }
    };

    // A GRAPH_CONTROL child: the type, module and the attributes given.
    inline String xgraphChild (int type, const String& attributes, const String& module = "GRAPHEQ", int moduleID = 3)
    {
        return "<GRAPH_CONTROL GRAPH_TYPE=\"" + String (type) + "\" GRAPH_MODULE_ID=\"" + String (moduleID)
             + "\" GRAPH_MODULE_DEF_NAME=\"" + module + "\" " + attributes + "/>";
    }

    // The template address of a graph: a module parameter of the processor in the module type.
    inline String xtemplateChild (const String& module = "GRAPHEQ", int moduleType = 2, int projectDevice = 0)
    {
        return "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"" + module + "\" MID=\"3\" MT=\"" + String (moduleType) + "\" C=\"0\" A=\"0\" P=\"10\""
             + (projectDevice != 0 ? " DEVICE_PERM_ID=\"" + String (projectDevice) + "\"" : String()) + "/>";
    }

    // A graph's COMPONENT element, as a page file holds it.
    inline String xgraphElement (const String& children, const String& attributes = {})
    {
        return "<COMPONENT DEF_ID=\"" + String (C_graphObjectID) + "\" COMP_ID=\"7\" " + attributes + ">" + children + "</COMPONENT>";
    }

    // A graph read from its element; the read's result is the expected one.
    inline std::unique_ptr<XTestGraph> xreadGraph (const String& element, bool expected = true)
    {
        auto graph = std::make_unique<XTestGraph>();
        auto parsed = XControlBaseTest::xparseControlElement (element);
        if (parsed != nullptr)
            EXPECT_EQ (graph->XloadXML (parsed.get()), expected) << element;
        return graph;
    }

    // A graph view: the graph types it was told of, and the control listener's calls.
    struct XRecordingGraphView : public XControlGraphComponentListener, public XControlBaseTest::XRecordingControlListener
    {
        void XcontrolGraphComponentValueChangedHandler (XBaseObject* control, KorvelControlGraphType type) override
        {
            changes.push_back ({ control, (int) type });
        }

        // The types told about the control, in order.
        std::vector<int> typesOf (const XBaseObject* control) const
        {
            std::vector<int> found;
            for (const auto& [caller, type] : changes)
                if (caller == control)
                    found.push_back (type);
            return found;
        }

        std::vector<std::pair<const XBaseObject*, int>> changes;
    };
}
