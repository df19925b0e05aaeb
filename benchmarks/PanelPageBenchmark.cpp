#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

/*  Reading a panel file as the controller reads its pages: 20 Palvet controller pages of 200
    drawing elements each, every page with a 1 MiB background picture in memory-block text form,
    in one file. Each page element is made into a page through the factory and read with its
    elements and its picture. Against the baseline of parsing the same file with the system's XML
    reader alone, measured alternately in the same run; goal: within 3 times the baseline. */
namespace
{
    constexpr int C_pageCount = 20;
    constexpr int C_elementsPerPage = 200;
    constexpr size_t C_pictureBytes = 1024 * 1024;
    constexpr KorvelObjectID C_controllerPageID = 130020;

    double xpanelSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // The panel file, written once per run into a temporary file. It is built in a stream: a
    // string that grows by appending measures its whole length at each append, which made the
    // 28 MB file take most of a minute.
    struct XPanelFile
    {
        XPanelFile()
        {
            Random random (20261216);
            MemoryBlock picture (C_pictureBytes);
            MemoryOutputStream text (C_pageCount * (C_pictureBytes * 4 / 3 + 256 * C_elementsPerPage + 1024));
            text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KORVEL>\n<KORVEL_HEADER XML_TYPE=\"3\"/>\n";

            // Elements that every drawing kind reads: labels, rectangles, lines and ellipses.
            const KorvelObjectID kinds[] = { 112100, 112102, 112103, 112104 };

            for (int page = 0; page < C_pageCount; ++page)
            {
                random.fillBitsRandomly (picture.getData(), picture.getSize());
                text << "<TALDOR_PANEL DEF_ID=\"130020\" COMP_ID=\"" << (page + 1) << "\" NAME=\"Page " << (page + 1)
                     << "\" CONTAINER_WIDTH=\"1024\" CONTAINER_HEIGHT=\"768\" BG_IMAGE=\"background" << page
                     << ".png\" BG_IMAGE_DATA=\"" << XPictureData::XencodeMemoryBlock (picture) << "\">\n";

                for (int element = 0; element < C_elementsPerPage; ++element)
                    text << "<COMPONENT DEF_ID=\"" << (int) kinds[element % 4] << "\" COMP_ID=\"" << (element + 1)
                         << "\" DISPLAY_ORDER=\"" << element << "\" X=\"" << (element % 20) * 50
                         << "\" Y=\"" << (element / 20) * 70 << "\" WIDTH=\"48\" HEIGHT=\"30\" COMP_COLOR=\"steelblue\""
                         << " BORDER_COLOR=\"white\" TEXT_COLOR=\"black\" F_SIZE=\"14\"></COMPONENT>\n";

                text << "</TALDOR_PANEL>\n";
            }

            text << "</KORVEL>\n";
            file = File::createTempFile ("panel-benchmark.xml");
            file.replaceWithData (text.getData(), text.getDataSize());
        }

        ~XPanelFile()    { file.deleteFile(); }

        File file;
    };

    const XPanelFile& xpanelFile()
    {
        static const XPanelFile panel;
        return panel;
    }

    struct XPanelQuietLog
    {
        XPanelQuietLog() : level (XLogger::C_CurrentLogLevel.load())    { XLogger::C_CurrentLogLevel = XLogLevelNone; }
        ~XPanelQuietLog()                                                { XLogger::C_CurrentLogLevel = level; }
        int level;
    };

    std::unique_ptr<XmlElement> xparse()
    {
        String error;
        auto root = XXMLReader::XparseFile (xpanelFile().file, error);
        jassert (root != nullptr);
        return root;
    }

    // The pages of the file, each read through the factory as the controller device reads them;
    // the number of elements they hold.
    int xreadPages (std::vector<std::unique_ptr<XBaseObject>>& pages)
    {
        const auto root = xparse();
        int elements = 0;

        for (auto* element : root->getChildWithTagNameIterator ("TALDOR_PANEL"))
        {
            std::unique_ptr<XBaseObject> page (XBaseObject::XcreateObject (C_controllerPageID, nullptr, nullptr));
            if (page == nullptr || ! page->XloadXML (element))
                return -1;
            elements += dynamic_cast<XBaseContainer&> (*page).XgetNumberOfChild();
            pages.push_back (std::move (page));
        }

        return elements;
    }
}

// The baseline alone: the file parsed by the system's XML reader.
static void BM_PanelFileBareParse (benchmark::State& state)
{
    xpanelFile();
    for (auto _ : state)
        benchmark::DoNotOptimize (xparse());
}
BENCHMARK (BM_PanelFileBareParse)->Unit (benchmark::kMillisecond);

// The pages read from the file (goal: baseline_ratio at most 3). Counter "elements": the drawing
// elements the pages hold afterwards (4,000).
static void BM_PanelFilePagesRead (benchmark::State& state)
{
    XPanelQuietLog quiet;
    xpanelFile();
    double measuredSeconds = 0, baselineSeconds = 0;
    int elements = 0;

    for (auto _ : state)
    {
        std::vector<std::unique_ptr<XBaseObject>> pages;
        measuredSeconds += xpanelSecondsOf ([&] { elements = xreadPages (pages); });

        state.PauseTiming();
        pages.clear();
        baselineSeconds += xpanelSecondsOf ([&] { benchmark::DoNotOptimize (xparse()); });
        state.ResumeTiming();
    }

    state.counters["elements"] = elements;
    state.counters["baseline_ratio"] = measuredSeconds / baselineSeconds;
}
BENCHMARK (BM_PanelFilePagesRead)->Unit (benchmark::kMillisecond);
