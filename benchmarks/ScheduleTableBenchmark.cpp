#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectScheduleComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerTable.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "KorvelUtility/XLogger.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

/*  A site master's schedule of 500 entries in the schedule table: one refresh (the list re-read
    from the container, sized and every row's cells rebuilt or updated) until painted, against a
    bare table list box of 500 rows whose model makes the same cells (eleven combo cells, a name
    cell and a delete button per row, the same lists) and paints the same text columns, refreshed
    and painted the same way (the baseline, measured alternately in the same run; goal: at most
    1.5 times). */
namespace
{
    constexpr int C_scheduleEntries = 500;
    constexpr int C_scheduleColumns = 16;
    constexpr int C_scheduleRowHeight = 22;
    constexpr int C_scheduleHeaderHeight = 28;
    constexpr int C_scheduleTableTop = 80;
    constexpr uint16 C_schedulePresetID = 200;

    double xscheduleSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // The column widths of the schedule table.
    constexpr int C_scheduleColumnWidths[C_scheduleColumns] = { 40, 100, 40, 100, 60, 60, 60, 60, 60, 100, 60, 60, 60, 60, 60, 40 };

    //==============================================================================
    // The baseline: a table list box whose model makes the same cells with the same lists and
    // values, without a schedule behind them.
    class XBareScheduleScreen : public XBaseTableScreen
    {
    public:
        XBareScheduleScreen()
        {
            for (int column = 1; column <= C_scheduleColumns; ++column)
                table.getHeader().addColumn (String (column), column, C_scheduleColumnWidths[column - 1]);
            table.setModel (this);
            table.setOutlineThickness (1);
            addAndMakeVisible (table);
            names.ensureStorageAllocated (C_scheduleEntries);
            for (int row = 0; row < C_scheduleEntries; ++row)
                names.add ("Schedule_" + String (row + 1));
        }

        ~XBareScheduleScreen() override    { table.setModel (nullptr); }

        void xrefresh()
        {
            setBounds (0, 0, XSchedulerTable::C_listWidth, C_scheduleRowHeight * C_scheduleEntries + 110);
            table.setBounds (0, C_scheduleTableTop, XSchedulerTable::C_listWidth,
                             C_scheduleRowHeight * C_scheduleEntries + C_scheduleHeaderHeight + 2);
            table.updateContent();
            table.repaint();
        }

        int getNumRows() override    { return C_scheduleEntries; }

        void paintRowBackground (Graphics& g, int row, int, int, bool selected) override
        {
            if (selected)
                g.fillAll (Colours::lightblue);
            else if (row % 2 == 1)
                g.fillAll (Colour (238, 238, 238));
        }

        void paintCell (Graphics& g, int row, int column, int width, int height, bool) override
        {
            g.setColour (Colours::grey);
            g.drawLine (0.0f, (float) height, (float) width, (float) height);
            g.drawLine ((float) width, 0.0f, (float) width, (float) height);
            const String text = column == 1 ? String (row + 1) : column == 3 ? String (C_schedulePresetID + 1) : String ("Last Power Off Value");
            g.drawText (text, 2, 0, width - 4, height, column == 1 ? Justification::centred : Justification::centredLeft, true);
        }

        Component* refreshComponentForCell (int row, int column, bool, Component* existing) override
        {
            if (column >= 5 && column <= 15)
            {
                auto* combo = dynamic_cast<XComboBoxTableComponent*> (existing);
                if (combo == nullptr)
                {
                    delete existing;
                    combo = new XComboBoxTableComponent (row, column, this);
                    const int kind = column == 10 ? 5 : column - (column > 10 ? 11 : 5);
                    switch (kind)
                    {
                        case 0:  combo->XsetOptions (XSchedulerTable::C_yearList, XSchedulerTable::C_yearID, 51); break;
                        case 1:  combo->XsetOptions (XSchedulerTable::C_monthList, XSchedulerTable::C_monthID, 13); break;
                        case 2:  combo->XsetOptions (XSchedulerTable::C_dayList, XSchedulerTable::C_dayID, 32); break;
                        case 3:  combo->XsetOptions (XSchedulerTable::C_hourList, XSchedulerTable::C_hourID, 25); break;
                        case 4:  combo->XsetOptions (XSchedulerTable::C_minList, XSchedulerTable::C_minID, 61); break;
                        default: combo->XsetOptions (XSchedulerTable::C_recurringList, XSchedulerTable::C_recurringID, 5); break;
                    }
                }
                combo->setEnabled (column < 11 || row % 2 == 1);
                combo->XsetValue (column == 5 || column == 11 ? 2025 : column == 10 ? 1 + row % 2 : 1 + row % 12);
                return combo;
            }
            if (column == 2)
            {
                auto* name = dynamic_cast<XTextEditorTableComponent*> (existing);
                if (name == nullptr)
                {
                    delete existing;
                    name = new XTextEditorTableComponent (row, column, this);
                }
                String text (names[row]);
                name->XsetEditorText (text);
                return name;
            }
            if (column == 16)
            {
                if (auto* button = dynamic_cast<XButtonTableComponent*> (existing))
                    return button;
                delete existing;
                return new XButtonTableComponent (row, column, this, "Delete", 0);
            }
            delete existing;
            return nullptr;
        }

        TableListBox table;
        StringArray names;
    };

    //==============================================================================
    struct XScheduleBench
    {
        XScheduleBench()
        {
            XGUIConstant::XinitializeConstant();
            XLogger::C_CurrentLogLevel = (int) XLogLevelError;
            auto* list = project.XgetProjectScheduleContainer();
            const int64 start = Time (2025, 5, 10, 8, 30, 0, 0, true).toMilliseconds();
            for (int i = 0; i < C_scheduleEntries; ++i)
            {
                auto* entry = dynamic_cast<XProjectScheduleComponent*> (
                    XBaseObject::XcreateObject (XProjectScheduleComponent::C_objectID, dynamic_cast<XBaseObject*> (list), nullptr));
                if (entry == nullptr)
                    continue;
                entry->XsetName ("Schedule_" + String (i + 1));
                // The preset recalled at the last power-off: named without a preset list to search.
                entry->XsetPresetID (C_schedulePresetID);
                entry->XsetDateTime (start + (int64) i * 3600 * 1000);
                entry->XsetRecurringType (i % 2 == 0 ? KorvelScheduleOneTime : KorvelScheduleDaily);
                list->XaddChild (entry);
            }
            table.XactivateScreen (&project, list);
            // The cells exist before the timing: each refresh updates them, as after the first.
            xrefreshTable();
            bare.xrefresh();
            xpaint (bare);
        }

        ~XScheduleBench()
        {
            table.XdeActivateScreen();
        }

        void xrefreshTable()
        {
            table.XupdateScreen();
            xpaint (table);
        }

        void xrefreshBaseline()
        {
            bare.xrefresh();
            xpaint (bare);
        }

        void xpaint (Component& screen)
        {
            if (image.getWidth() != screen.getWidth() || image.getHeight() != screen.getHeight())
                image = Image (Image::ARGB, jmax (1, screen.getWidth()), jmax (1, screen.getHeight()), true);
            Graphics g (image);
            screen.paintEntireComponent (g, true);
        }

        // The cell widgets of the box per row, on average.
        static double xcellsPerRow (TableListBox& box)
        {
            int cells = 0;
            for (int row = 0; row < C_scheduleEntries; ++row)
                for (int column = 1; column <= C_scheduleColumns; ++column)
                    cells += dynamic_cast<XBaseTableComponent*> (box.getCellComponent (column, row)) != nullptr ? 1 : 0;
            return (double) cells / C_scheduleEntries;
        }

        XProjectContainer project;
        XSchedulerTable table;
        XBareScheduleScreen bare;
        Image image;
    };
}

// The bare table list box of 500 rows with the same cells, refreshed and painted: the baseline.
static void BM_RefreshBareScheduleRows (benchmark::State& state)
{
    XScheduleBench bench;
    for (auto _ : state)
    {
        bench.xrefreshBaseline();
        benchmark::DoNotOptimize (bench.image.getPixelAt (1, 1));
    }
    state.counters["cells_per_row"] = XScheduleBench::xcellsPerRow (bench.bare.table);
}
BENCHMARK (BM_RefreshBareScheduleRows)->Unit (benchmark::kMillisecond);

// Refreshing the schedule table of 500 entries until painted. "baseline_ratio" is its time over
// the bare table's refresh and paint measured alternately in the same run (goal: at most 1.5);
// "cells_per_row" counts the cell widgets a row holds (13: eleven combos, the name, the button).
static void BM_RefreshScheduleTable (benchmark::State& state)
{
    XScheduleBench bench;
    double table = 0, baseline = 0;
    for (auto _ : state)
    {
        table += xscheduleSecondsOf ([&] { bench.xrefreshTable(); });
        state.PauseTiming();
        baseline += xscheduleSecondsOf ([&] { bench.xrefreshBaseline(); });
        state.ResumeTiming();
    }
    state.counters["rows"] = (double) bench.table.getNumRows();
    state.counters["cells_per_row"] = XScheduleBench::xcellsPerRow (bench.table.XgetTableListBox());
    state.counters["baseline_ratio"] = baseline > 0 ? table / baseline : 0.0;
}
BENCHMARK (BM_RefreshScheduleTable)->Unit (benchmark::kMillisecond);
