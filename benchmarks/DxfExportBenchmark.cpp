#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingEllipseComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLabelComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLineComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingRectangleComponent.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>

/*  The DXF export of a drawing document holding 1,000 objects (filled and open rectangles,
    ellipses, lines and labels), into a file through its temporary file and rename, against
    writing the same lines, each a line feed and its text, through a bare FileOutputStream with
    the same buffer (the baseline, measured alternately in the same run). Goal: the export costs
    at most 1.5 times the bare writing. */
namespace XDxfExportBench
{
    constexpr int C_objects = 1000;

    double xsecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    class XBenchDocument : public XDocumentContainer
    {
    public:
        XBenchDocument()    { childPrintable = true; }
    };

    struct XBench
    {
        XBench()
        {
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("dxfbench", "");
            folder.createDirectory();
            target = folder.getChildFile ("plan.dxf");
            bareFile = folder.getChildFile ("bare.dxf");

            for (int i = 0; i < C_objects; ++i)
            {
                XSizableComponent* object = nullptr;
                switch (i % 5)
                {
                    case 0:  { auto* r = new XDrawingRectangleComponent(); r->XsetFillArea (true); object = r; break; }
                    case 1:  object = new XDrawingRectangleComponent(); break;
                    case 2:  { auto* e = new XDrawingEllipseComponent(); e->XsetFillArea (i % 2 == 0); object = e; break; }
                    case 3:  object = new XDrawingLineComponent(); break;
                    default: { auto* l = new XDrawingLabelComponent(); l->XsetLabelText ("Label " + String (i)); object = l; break; }
                }
                object->xreParentObject (&document);
                object->XsetComponentSizeAndPosition (10 + (i % 40) * 70, 10 + (i / 40) * 50, 60, 30);
                document.XaddChild (object);
            }
            document.XsetContainerSize (3000, 1400);
            containers.add (&document);

            xexport();
            lines.addTokens (target.loadFileAsString().substring (1), "\n", "");
        }

        ~XBench()    { folder.deleteRecursively(); }

        bool xexport()    { return XDxfDocWriter::XgetInstance()->XsaveDXF (containers, target); }

        // The same lines through a bare stream.
        void xwriteBare()
        {
            bareFile.deleteFile();
            FileOutputStream out (bareFile, 32768);
            for (const auto& line : lines)
            {
                out.write ("\n", 1);
                out.write (line.toRawUTF8(), line.getNumBytesAsUTF8());
            }
            out.flush();
        }

        File folder, target, bareFile;
        XBenchDocument document;
        Array<XBaseContainer*> containers;
        StringArray lines;
    };
}

// Writing the export's lines through a bare file stream: the baseline.
static void BM_DxfBareLines (benchmark::State& state)
{
    XDxfExportBench::XBench bench;
    for (auto _ : state)
        bench.xwriteBare();
    state.counters["lines"] = (double) bench.lines.size();
}
BENCHMARK (BM_DxfBareLines)->Unit (benchmark::kMillisecond);

// The DXF export of 1,000 objects. "baseline_ratio" is its time over the bare writing measured
// alternately in the same run (goal: at most 1.5); "objects" counts the drawn objects and
// "lines" the lines of the file.
static void BM_DxfExport (benchmark::State& state)
{
    XDxfExportBench::XBench bench;
    double exported = 0, baseline = 0;
    bool written = true;
    for (auto _ : state)
    {
        exported += XDxfExportBench::xsecondsOf ([&] { written = bench.xexport() && written; });
        state.PauseTiming();
        baseline += XDxfExportBench::xsecondsOf ([&] { bench.xwriteBare(); });
        state.ResumeTiming();
    }
    if (! written)
        state.SkipWithError ("the export failed");
    state.counters["objects"] = (double) XDxfExportBench::C_objects;
    state.counters["lines"] = (double) bench.lines.size();
    state.counters["baseline_ratio"] = baseline > 0 ? exported / baseline : 0.0;
}
BENCHMARK (BM_DxfExport)->Unit (benchmark::kMillisecond);
