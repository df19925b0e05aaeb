#include "KorvelJuceHeader.h"
#include "../tests/KorvelDataModel/XSystemViewSupport.h"
#include "KorvelUtility/XLogger.h"
#include <benchmark/benchmark.h>
#include <chrono>

/*  Loading a system view of 200 components and 2,000 cables from its text and re-connecting every
    cable, against JUCE's XmlDocument parsing the same text alone. The load may cost at most three
    times the bare parse. */
namespace
{
    constexpr int C_componentCount = 200;
    constexpr int C_cableCount = 2000;

    struct XSystemViewSetUp
    {
        XSystemViewSetUp()
        {
            XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
                                              { return XSystemView::xmakeView (id); });
            ids = XSystemView::xloadSystemDefinitions();
            text = XSystemView::xgenerateView (C_componentCount, C_cableCount);
        }
        ~XSystemViewSetUp()
        {
            for (auto id : ids)
                XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibrarySystemComponent, id);
            XBaseObject::XsetTestObjectMaker (nullptr);
        }

        Array<unsigned int> ids;
        String text;
    };

    // Parses, builds every component, port and cable, and re-connects the cables; the number of
    // connected cables.
    int xloadView (const String& text)
    {
        String error;
        auto root = XXMLReader::XparseText (text, error);
        auto view = XSystemView::xnewView();
        if (root == nullptr || view == nullptr || ! view->XloadXML (root.get()))
            return -1;

        int connected = 0;
        for (auto* child : view->XgetAllChildrenArray())
            if (auto* unit = dynamic_cast<XSystemComponent*> (child))
                for (int i = 0; i < unit->XgetNumberOfInputConnection(); ++i)
                    connected += unit->XgetInputPoint (i)->XgetInputLink() != nullptr ? 1 : 0;
        return connected;
    }

    int xparseView (const String& text)
    {
        XmlDocument document (text);
        auto root = document.getDocumentElement();
        return root != nullptr ? root->getNumChildElements() : -1;
    }

    double xsecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }
}

// The bare parse of the view's text by JUCE's XmlDocument: the baseline.
static void BM_ParseSystemViewWithXmlDocument (benchmark::State& state)
{
    XSystemViewSetUp setUp;
    for (auto _ : state)
        benchmark::DoNotOptimize (xparseView (setUp.text));
    state.counters["bytes"] = setUp.text.getNumBytesAsUTF8();
}
BENCHMARK (BM_ParseSystemViewWithXmlDocument)->Unit (benchmark::kMillisecond);

// The whole load with re-connection. The counter "xmldocument_ratio" is its time over the bare parse,
// measured alternately in the same run (goal: at most 3); "connected" must be 2,000.
static void BM_LoadSystemView (benchmark::State& state)
{
    XSystemViewSetUp setUp;
    const int level = XLogger::C_CurrentLogLevel.load();
    XLogger::C_CurrentLogLevel = XLogLevelNone;

    double load = 0, parse = 0;
    int connected = 0;
    for (auto _ : state)
    {
        load += xsecondsOf ([&] { connected = xloadView (setUp.text); });
        state.PauseTiming();
        parse += xsecondsOf ([&] { benchmark::DoNotOptimize (xparseView (setUp.text)); });
        state.ResumeTiming();
    }

    XLogger::C_CurrentLogLevel = level;
    state.counters["connected"] = connected;
    state.counters["xmldocument_ratio"] = load / parse;
}
BENCHMARK (BM_LoadSystemView)->Unit (benchmark::kMillisecond);
