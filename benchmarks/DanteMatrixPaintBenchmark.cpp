#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XDanteRoutingSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteDetailConnectionEditor.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemDanteConnectionDetailIO.h"
#include "KorvelUtility/XLogger.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

/*  The Dante routing matrix of 16 devices with 64 receive and 64 transmit channels each (2,048
    stripes over one matrix of 13,760 x 13,760 pixels), laid out and painted into the area a
    1,600 x 1,200 window shows of it, against one bare component that paints the same stripes
    into the same area (the baseline, measured alternately in the same run). Goal: the matrix
    costs at most 1.5 times the bare painting. */
namespace XDanteMatrixPaintBench
{
    constexpr int C_devices = 16;
    constexpr int C_channels = 64;
    constexpr int C_shownWidth = 1600, C_shownHeight = 1200;

    double xsecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // Lays the stripes out from the channel counts as the matrix does and fills each.
    class XBareMatrix : public Component
    {
    public:
        void xlayout (const std::vector<int>& inputs, const std::vector<int>& outputs)
        {
            rows.clear();
            columns.clear();
            int x = 0, y = 0;
            std::vector<Point<int>> corners;
            for (size_t d = 0; d < inputs.size(); ++d)
            {
                corners.push_back ({ x + 10, y + 10 });
                x += XDanteDetailConnectionEditor::XblockSize (outputs[d]);
                y += XDanteDetailConnectionEditor::XblockSize (inputs[d]);
            }
            for (size_t d = 0; d < inputs.size(); ++d)
            {
                for (int j = 0; j < inputs[d]; ++j)
                    rows.add ({ 0, corners[d].y + 13 * j, x - 10, 12 });
                for (int i = 0; i < outputs[d]; ++i)
                    columns.add ({ corners[d].x + 13 * i, 0, 12, y - 10 });
            }
            setSize (x, y);
        }

        void paint (Graphics& g) override
        {
            const auto colour = XGUISystemDanteConnectionDetailIO::XgetStripeColour();
            g.setColour (colour);
            for (const auto& r : rows)
                g.fillRect (r);
            for (const auto& c : columns)
                g.fillRect (c);
        }

        Array<Rectangle<int>> rows, columns;
    };

    struct XBench
    {
        XBench()
        {
            level = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            XGUIConstant::XinitializeConstant();
            tables = std::make_unique<XDanteRouting::XEmbeddedTables>();
            container = std::make_unique<XDanteConnectionDetailContainer>();
            editor = std::make_unique<XDanteDetailConnectionEditor> (container.get());
            for (int d = 0; d < C_devices; ++d)
            {
                units.push_back (std::make_unique<XDanteRouting::XUnit> (0x001DC1BE0000ll + d, "Unit" + String (d + 1), C_channels, C_channels));
                units.back()->xaddDevice (*container);
                inputs.push_back (C_channels);
                outputs.push_back (C_channels);
            }
            image = Image (Image::ARGB, C_shownWidth, C_shownHeight, true, SoftwareImageType());
        }

        ~XBench()
        {
            editor.reset();
            container.reset();
            units.clear();
            tables.reset();
            XLogger::C_CurrentLogLevel = level;
        }

        int xstripes() const
        {
            int count = 0;
            for (auto* object : editor->XgetAllChildrenArray())
                if (auto* view = dynamic_cast<XGUIConnectivityComponent*> (object))
                    count += view->XgetNumberOfInputs() + view->XgetNumberOfOutputs();
            return count;
        }

        void xmatrix()
        {
            editor->xlayoutDetailChild();
            Graphics g (image);
            g.reduceClipRegion (0, 0, C_shownWidth, C_shownHeight);
            editor->paintEntireComponent (g, true);
        }

        void xbaseline()
        {
            bare.xlayout (inputs, outputs);
            Graphics g (image);
            g.reduceClipRegion (0, 0, C_shownWidth, C_shownHeight);
            bare.paintEntireComponent (g, true);
        }

        int level = 0;
        std::unique_ptr<XDanteRouting::XEmbeddedTables> tables;
        std::vector<std::unique_ptr<XDanteRouting::XUnit>> units;
        std::unique_ptr<XDanteConnectionDetailContainer> container;
        std::unique_ptr<XDanteDetailConnectionEditor> editor;
        std::vector<int> inputs, outputs;
        XBareMatrix bare;
        Image image;
    };
}

// The bare component laying out and painting the same stripes: the baseline.
static void BM_DanteMatrixBareStripes (benchmark::State& state)
{
    XDanteMatrixPaintBench::XBench bench;
    for (auto _ : state)
    {
        bench.xbaseline();
        benchmark::DoNotOptimize (bench.image.getPixelAt (1, 1));
    }
    state.counters["stripes"] = (double) (bench.bare.rows.size() + bench.bare.columns.size());
}
BENCHMARK (BM_DanteMatrixBareStripes)->Unit (benchmark::kMillisecond);

// Laying out and painting the matrix of 16 devices of 64 + 64 channels. "baseline_ratio" is its
// time over the bare stripes measured alternately in the same run (goal: at most 1.5);
// "stripes" counts the point views of the matrix (2,048), "width" the matrix's width (13,760).
static void BM_DanteMatrixLayoutAndPaint (benchmark::State& state)
{
    XDanteMatrixPaintBench::XBench bench;
    double matrix = 0, baseline = 0;
    for (auto _ : state)
    {
        matrix += XDanteMatrixPaintBench::xsecondsOf ([&] { bench.xmatrix(); });
        state.PauseTiming();
        baseline += XDanteMatrixPaintBench::xsecondsOf ([&] { bench.xbaseline(); });
        state.ResumeTiming();
    }
    state.counters["stripes"] = (double) bench.xstripes();
    state.counters["width"] = (double) bench.editor->getWidth();
    state.counters["baseline_ratio"] = baseline > 0 ? matrix / baseline : 0.0;
}
BENCHMARK (BM_DanteMatrixLayoutAndPaint)->Unit (benchmark::kMillisecond);
