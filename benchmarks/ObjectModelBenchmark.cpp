/*
 * Generates one large XML text and times parsing it, loading it into objects and saving those
 * objects again. Loading goes through the object factory, so each benchmark that loads first
 * installs a maker for the two small classes defined here. The text is built once and shared by
 * all four benchmarks. Since a load parses the text itself, the last benchmark times a separate
 * parse beside it to show how much the object building adds.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"
#include "KorvelUtility/XXMLUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include <benchmark/benchmark.h>
#include <chrono>

/*  Loading and saving a document of 10,000 components through the factory, against the system's
    XML reader parsing the same text alone. Goal: loading within 1.5 times the parse. */
namespace
{
    constexpr KorvelObjectID C_leafID = 6200001;
    constexpr KorvelObjectID C_documentID = 6200010;
    constexpr int C_componentCount = 10000;

    const String C_tags[] = { "COMPONENT" };

    class XBenchLeaf : public XNamedComponent
    {
    public:
        // The opening tag is written without its closing bracket, so the base call in between must
        // complete it. The && chain stops at the first write that fails.
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            return XXMLUtility::XappendText (s, "\n<COMPONENT") && XNamedComponent::XupdateXML (s, a, b, c)
                && XXMLUtility::XappendText (s, "\n</COMPONENT>");
        }
    };

    class XBenchDocument : public XDocumentContainer
    {
    public:
        XBenchDocument()    { allowedChildTags = C_tags; allowedChildTagCount = 1; }
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            return XXMLUtility::XappendText (s, "\n<DOCUMENT") && XDocumentContainer::XupdateXML (s, a, b, c)
                && XXMLUtility::XappendText (s, "\n</DOCUMENT>");
        }
    };

    void xinstallClasses()
    {
        XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID id, const void*, KorvelObjectID&, bool& names, bool& ids) -> XBaseObject*
        {
            if (id == C_leafID)
                return new XBenchLeaf();
            if (id == C_documentID)
            {
                names = ids = true;
                return new XBenchDocument();
            }
            return nullptr;
        });
    }

    // A saved document of 10,000 named components, as the writers lay it out.
    const String& xdocumentText()
    {
        // Built on first use and kept for the life of the program, so the returned reference stays
        // valid and only the first caller pays for building it.
        static const String text = []
        {
            String body;
            // Reserves 2,200,000 bytes at once, so that appending the elements needs few or no
            // reallocations.
            body.preallocateBytes (static_cast<size_t> (C_componentCount) * 220);
            body << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n<DOCUMENT DEF_ID=\"" << C_documentID
                 << "\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" CONTAINER_WIDTH=\"3000\""
                    " CONTAINER_HEIGHT=\"2000\" NAME=\"Panel\">";
            // Components lie on a grid 20 units apart: index 250 gives X = 50 * 20 = 1000 and Y =
            // 2 * 20 = 40. COMP_ID counts from 1, DISPLAY_ORDER from 0.
            for (int index = 1; index <= C_componentCount; ++index)
                body << "\n<COMPONENT DEF_ID=\"" << C_leafID << "\" COMP_ID=\"" << index << "\" DISPLAY_ORDER=\"" << (index - 1)
                     << "\" X=\"" << (index % 100) * 20 << "\" Y=\"" << (index / 100) * 20
                     << "\" WIDTH=\"100\" HEIGHT=\"50\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\""
                        " NAME=\"Dial-" << index << "\">\n</COMPONENT>";
            body << "\n</DOCUMENT></KORVEL>";
            return body;
        }();
        return text;
    }

    // Needs xinstallClasses to have run, as its maker supplies the document. element belongs to
    // root, so root has to live until XloadXML is done; freeing it on return is part of a timed
    // load. Null means that the parse or the load failed.
    std::unique_ptr<XBaseObject> xloadDocument (const String& text)
    {
        String error;
        auto root = XXMLReader::XparseText (text, error);
        if (root == nullptr)
            return nullptr;
        auto* element = root->getChildByName ("DOCUMENT");
        std::unique_ptr<XBaseObject> document (XBaseObject::XcreateObject (C_documentID, nullptr, nullptr));
        if (! document->XloadXML (element))
            return nullptr;
        return document;
    }
}

static void BM_ParseOnly (benchmark::State& state)
{
    const String& text = xdocumentText();
    String error;
    for (auto _ : state)
        benchmark::DoNotOptimize (XXMLReader::XparseText (text, error));
}
BENCHMARK (BM_ParseOnly)->Unit (benchmark::kMillisecond);

static void BM_LoadDocument (benchmark::State& state)
{
    xinstallClasses();
    const String& text = xdocumentText();
    for (auto _ : state)
    {
        auto document = xloadDocument (text);
        if (document == nullptr)
            state.SkipWithError ("the document did not load");

        // Destroying the 10,000 components is kept out of the load time.
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_LoadDocument)->Unit (benchmark::kMillisecond);

static void BM_SaveDocument (benchmark::State& state)
{
    xinstallClasses();
    // Loaded once before the loop, so only writing is timed. Each iteration writes to the same
    // path, and the file is removed at the end.
    auto document = xloadDocument (xdocumentText());
    const File target = File::getSpecialLocation (File::tempDirectory).getChildFile ("ObjectModelBenchmark.xml");
    for (auto _ : state)
        if (! XXMLUtility::XwriteXMLFile (target, KorvelXMLTypeControlPanel,
                                          [&document] (FileOutputStream& stream) { return document->XupdateXML (&stream, false, false, false); }))
            state.SkipWithError ("the document was not saved");
    target.deleteFile();
}
BENCHMARK (BM_SaveDocument)->Unit (benchmark::kMillisecond);

// Parse alone and the whole load, measured alternately on the same text; the counter
// "loadToParse" is their ratio (goal: at most 1.5).
static void BM_LoadToParseRatio (benchmark::State& state)
{
    xinstallClasses();
    const String& text = xdocumentText();
    using Clock = std::chrono::steady_clock;
    double parseSeconds = 0, loadSeconds = 0;

    for (auto _ : state)
    {
        auto start = Clock::now();
        String error;
        // The parsed tree is a temporary that is freed before the clock is read again, so its
        // destruction counts here just as it does in the load.
        benchmark::DoNotOptimize (XXMLReader::XparseText (text, error));
        parseSeconds += std::chrono::duration<double> (Clock::now() - start).count();

        start = Clock::now();
        auto document = xloadDocument (text);
        loadSeconds += std::chrono::duration<double> (Clock::now() - start).count();

        state.PauseTiming();
        auto* container = dynamic_cast<XBaseContainer*> (document.get());
        // container points into document, so the count is read before the reset. A null document
        // gives a null container and counts as not loaded.
        const bool loaded = container != nullptr && container->XgetNumberOfChild() == C_componentCount;
        document.reset();
        state.ResumeTiming();
        if (! loaded)
            return state.SkipWithError ("the document did not load all its components");
    }

    // The load contains a parse of its own: parses of 40 ms and loads of 60 ms give 1.5, which
    // leaves about 20 ms for building the objects.
    state.counters["loadToParse"] = parseSeconds > 0 ? loadSeconds / parseSeconds : 0;
}
BENCHMARK (BM_LoadToParseRatio)->Unit (benchmark::kMillisecond);
