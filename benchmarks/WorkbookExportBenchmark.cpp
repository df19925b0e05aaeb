/*
 * Times the bill-of-materials export and dialog against baselines that do only the unavoidable
 * part of the work. Both fixtures build their lines with xline, but XBench passes them straight to
 * the workbook writer, while XDialogBench puts them in a project whose components file them
 * through XfillBOMList. The order of calls matters in both: a pack reads the work folder an export
 * has left, and the bare table is filled with texts read back from a dialog already set up. Each
 * fixture touches a process-wide singleton, the system settings or the dialog, and puts that right
 * in its destructor.
 */
#include "KorvelJuceHeader.h"
#include "ProjectBenchmarkSupport.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleBOMDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XMSExcelBOMDocWriter.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include <benchmark/benchmark.h>
#include <chrono>

/*  The bill of materials of 1,000 lines (250 devices of four inputs, every line on a cable):
    - exported as a workbook (prepare, 1,000 equipment and 1,000 cable rows, generate) against
      packing the same finished work folder with the zip writer alone (goal: at most 2x);
    - shown in the bill-of-materials dialog, from its setup to its first paint into an image,
      against a bare table list box of the same size painting the same texts (goal: 1.3x).
    Each pair is measured alternately in one run; "baseline_ratio" is the first over the second. */
namespace XWorkbookExportBench
{
    // Must stay a multiple of C_linesPerDevice: the fixtures create C_lines / C_linesPerDevice
    // devices in integer division, so 1000 / 4 gives 250 devices, but 1002 would still give 250
    // and only 1000 lines.
    constexpr int C_lines = 1000;
    constexpr int C_linesPerDevice = 4;

    // Sums kept with this clock are separate from the benchmark's own timer, so work done while
    // that timer is paused can still be measured.
    double xsecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // Both arguments count from 0. The ampersand here and the angle brackets in the description
    // are characters XML reserves, so the rows include text that cannot stand verbatim in a
    // workbook's XML.
    XBOMData xline (int device, int input)
    {
        XBOMData line;
        line.deviceName = "Amplifier " + String (device);
        line.manufacturer = "Acme & Sons";
        line.model = "A-" + String (300 + device % 7);
        line.deviceOptions = device % 3 == 0 ? "Dante, AES" : "";
        line.inputConnection = "Input " + String (input + 1) + "(XLR)";
        // Runs from 1 to 1000 without gaps or repeats: device 0, input 0 gives 1, and device 249,
        // input 3 gives 249 * 4 + 3 + 1 = 1000.
        line.cableNumber = device * C_linesPerDevice + input + 1;
        line.wireType = "Cat5e";
        line.cableID = "C-" + String (line.cableNumber);
        line.cableLength = String (5 + input) + "m";
        line.cableDescription = "Stage <left>";
        return line;
    }

    // A system component that files its four lines, as a device with four connected inputs
    // does: copies of texts the model holds.
    class XFourInputComponent : public XSystemComponent
    {
    public:
        explicit XFourInputComponent (int number)
        {
            for (int input = 0; input < C_linesPerDevice; ++input)
                lines.push_back (xline (number, input));
        }

        // The count rises once per component, not per line, so the four lines of a device share
        // one equipment number. The list receives raw pointers and this component keeps none of
        // them.
        void XfillBOMList (XBOMData* entry, bool, bool& added, Array<XBOMData*>& list, bool, int& mainCount, int&) override
        {
            ++mainCount;
            for (size_t input = 0; input < lines.size(); ++input)
            {
                // The caller's entry takes the first line; only the other three are allocated
                // here.
                auto* line = input == 0 ? entry : new XBOMData();
                *line = lines[input];
                // Has to follow the copy above, which overwrites the whole entry, its equipment
                // number included.
                line->equipmentNumber = mainCount;
                list.add (line);
            }
            added = true;
        }

        std::vector<XBOMData> lines;
    };

    struct XBench
    {
        XBench()
        {
            folder.createDirectory();
            // The old value is taken before the setting is redirected to the scratch folder, as
            // the destructor needs it to restore the setting.
            saved = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
            XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
            for (int device = 0; device < C_lines / C_linesPerDevice; ++device)
                for (int input = 0; input < C_linesPerDevice; ++input)
                    lines.push_back (xline (device, input));
        }

        ~XBench()
        {
            // Restored before the folder is deleted, so the setting does not name a directory that
            // is gone.
            XSystemSetting::XgetInstance()->systemDataFolder = saved;
            folder.deleteRecursively();
        }

        // Writes one equipment row and one cable row per line, between a prepare and a generate
        // that name the same work folder. A failed prepare ends the export before a row is added.
        bool xexportWorkbook()
        {
            if (! XMSExcelBOMDocWriter::XprepareBOMTempDocument ("BOM_Excel_xlsx", "BOM_Excel_temp", "Hall", "Acme", "Ann"))
                return false;
            for (size_t i = 0; i < lines.size(); ++i)
            {
                const auto& line = lines[i];
                // Only the first line of a device shows the device columns. Index 4 starts the
                // second device and is written in full; indexes 5 to 7 get a single space in those
                // columns.
                const bool first = i % C_linesPerDevice == 0;
                XMSExcelBOMDocWriter::XaddBOMEquipmentRow (first ? String (line.equipmentNumber) : " ", first ? line.deviceName : " ",
                                                           first ? line.manufacturer : " ", first ? line.model : " ",
                                                           first && line.deviceOptions.isNotEmpty() ? line.deviceOptions : " ",
                                                           line.inputConnection, "Cable " + String (line.cableNumber));
                XMSExcelBOMDocWriter::XaddBOMCableRow (line.cableNumber, line.wireType, line.cableID, line.cableLength,
                                                       line.cableDescription);
            }
            return XMSExcelBOMDocWriter::XgenerateBOMExcelFile (folder.getChildFile ("bom.xlsx").getFullPathName(), "BOM_Excel_temp");
        }

        // Needs an earlier xexportWorkbook, whose work folder it packs. The result goes to a file
        // name of its own, so it does not replace the exported workbook.
        bool xzipFolder()
        {
            return XUtility::XgenerateDirectoryZipFile (folder.getChildFile ("zip.xlsx").getFullPathName(),
                                                        XMSExcelDocWriter::XgetTempFolder ("BOM_Excel_temp"));
        }

        File folder { File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet_workbook_bench", "") };
        String saved;
        std::vector<XBOMData> lines;
    };

    // The bare table: the same eleven columns and texts, painted by a plain model.
    class XBareModel : public TableListBoxModel
    {
    public:
        int getNumRows() override    { return (int) rows.size(); }
        void paintRowBackground (Graphics& g, int row, int, int, bool) override
        {
            if ((row & 1) != 0)
                g.fillAll (Colour (0xffeeeeee));
        }
        void paintCell (Graphics& g, int row, int column, int width, int height, bool) override
        {
            g.setColour (Colours::grey);
            g.drawLine (0.0f, (float) height, (float) width, (float) height);
            g.drawLine ((float) width, 0.0f, (float) width, (float) height);
            // Column ids start at 1, as a JUCE table header does not accept 0 as an id, while the
            // texts are indexed from 0.
            g.drawText (rows[(size_t) row][column - 1], 2, 0, width - 4, height, Justification::centredLeft, true);
        }
        std::vector<StringArray> rows;
    };

    struct XDialogBench
    {
        XDialogBench()
        {
            XGUIConstant::XinitializeConstant();
            project = korvelbench::xnewBenchProject();
            for (int device = 0; device < C_lines / C_linesPerDevice; ++device)
                project->XaddChild (new XFourInputComponent (device));

            // Names and widths come from the dialog's own table, so the bare one lays out the same
            // columns.
            for (int column = 1; column <= XConsoleBOMScreen::C_columnCount; ++column)
                bare.getHeader().addColumn (XConsoleBOMDialog::XgetInstance()->XgetScreen().XgetTable().getHeader().getColumnName (column),
                                            column, XConsoleBOMDialog::XgetInstance()->XgetScreen().XgetTable().getHeader().getColumnWidth (column));
            // This set-up serves only to read the cell texts the dialog shows, and it also leaves
            // the dialog instance created before the first timed paint.
            XConsoleBOMDialog::XgetInstance()->XsetupDialog (project.get());
            auto& screen = XConsoleBOMDialog::XgetInstance()->XgetScreen();
            for (int row = 0; row < screen.getNumRows(); ++row)
            {
                StringArray texts;
                for (int column = 1; column <= XConsoleBOMScreen::C_columnCount; ++column)
                    texts.add (screen.XgetCellText (row, column));
                model.rows.push_back (texts);
            }
            XConsoleBOMDialog::XgetInstance()->XdeactivateDialog();
            bare.setModel (&model);
            bare.setBounds (screen.XgetTable().getBounds());
        }

        ~XDialogBench()
        {
            // The dialog was given a raw pointer to the project, so it is cleared here while the
            // project member still exists.
            XConsoleBOMDialog::XclearInstance();
            bare.setModel (nullptr);
        }

        void xfirstPaint()
        {
            auto* dialog = XConsoleBOMDialog::XgetInstance();
            dialog->XsetupDialog (project.get());
            // The image covers the whole dialog, so everything in it besides the table counts
            // towards its time.
            Image image (Image::ARGB, dialog->getWidth(), dialog->getHeight(), true);
            Graphics g (image);
            dialog->paintEntireComponent (g, true);
            // Reading a pixel makes the painting's result used, so the compiler cannot drop it.
            benchmark::DoNotOptimize (image.getPixelAt (1, 1));
        }

        void xbarePaint()
        {
            bare.updateContent();
            Image image (Image::ARGB, bare.getWidth(), bare.getHeight(), true);
            Graphics g (image);
            bare.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (1, 1));
        }

        std::unique_ptr<XProjectContainer> project;
        // Declared before the table that points to it, so it is destroyed after that table.
        XBareModel model;
        TableListBox bare;
    };
}

// Packing the finished work folder of a 1,000-line export with the zip writer alone: the baseline.
static void BM_WorkbookZipFolderOnly (benchmark::State& state)
{
    XWorkbookExportBench::XBench bench;
    // One export outside the timed loop produces the folder that each iteration then packs.
    if (! bench.xexportWorkbook())
    {
        state.SkipWithError ("the workbook template did not prepare");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize (bench.xzipFolder());
}
BENCHMARK (BM_WorkbookZipFolderOnly)->Unit (benchmark::kMillisecond);

// The whole export of 1,000 bill-of-materials lines. "baseline_ratio" is its time over packing
// the same folder, measured alternately (goal: at most 2).
static void BM_WorkbookExport1000Lines (benchmark::State& state)
{
    XWorkbookExportBench::XBench bench;
    double workbook = 0, baseline = 0;
    for (auto _ : state)
    {
        bool written = false;
        workbook += XWorkbookExportBench::xsecondsOf ([&] { written = bench.xexportWorkbook(); });
        if (! written)
        {
            state.SkipWithError ("the workbook was not written");
            return;
        }
        // The pack is kept out of the reported time but still enters the ratio through its own
        // clock. Running it straight after each export lets a change in machine load fall on both.
        state.PauseTiming();
        baseline += XWorkbookExportBench::xsecondsOf ([&] { bench.xzipFolder(); });
        state.ResumeTiming();
    }
    // A ratio of sums, not a mean of ratios: exports of 30 and 50 ms over packs of 20 ms each give
    // 80 / 40 = 2.
    state.counters["baseline_ratio"] = baseline > 0 ? workbook / baseline : 0.0;
}
BENCHMARK (BM_WorkbookExport1000Lines)->Unit (benchmark::kMillisecond);

// The bill-of-materials dialog set up with 1,000 lines and painted once. "baseline_ratio" is its
// time over a bare table list box painting the same texts, measured alternately (goal: 1.3).
static void BM_BOMDialogFirstPaint1000Lines (benchmark::State& state)
{
    XWorkbookExportBench::XDialogBench bench;
    double dialog = 0, baseline = 0;
    for (auto _ : state)
    {
        dialog += XWorkbookExportBench::xsecondsOf ([&] { bench.xfirstPaint(); });
        state.PauseTiming();
        baseline += XWorkbookExportBench::xsecondsOf ([&] { bench.xbarePaint(); });
        state.ResumeTiming();
    }
    state.counters["baseline_ratio"] = baseline > 0 ? dialog / baseline : 0.0;
    // Taken from the rows the dialog reported, not from C_lines, so it shows how many lines were
    // really listed.
    state.counters["lines"] = (double) bench.model.rows.size();
}
BENCHMARK (BM_BOMDialogFirstPaint1000Lines)->Unit (benchmark::kMillisecond);
