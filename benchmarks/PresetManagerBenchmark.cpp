#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePresetManagerDialog.h"
#include "KorvelUtility/XLogger.h"
#include "support/FakeProjectContainer.h"
#include <benchmark/benchmark.h>
#include <array>
#include <chrono>
#include <memory>

/*  The preset manager made and set up on a project with all 200 presets, until its first paint
    (the dialog painted whole into an image of its size), against a bare framework component
    made with the same 200 rows of controls (number label, name field, toggle, three buttons) in
    a viewport, filled with the same texts and painted the same way; measured alternately in the
    same run. Goal: at most 1.3 times the bare component. */
namespace XPresetManagerBench
{
    constexpr int C_rows = 200;

    double xsecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // The bare rows: the same controls at the same places, no model behind them.
    class XBareRows : public Component
    {
    public:
        XBareRows()
        {
            for (int r = 0; r < C_rows; ++r)
            {
                auto& row = rows[(size_t) r];
                const int y = 35 + 25 * r;
                row.number.setText ("Preset " + String (r + 1) + " :", dontSendNotification);
                row.number.setFont (Font (XLookAndFeel::C_fontSizeLarge));
                row.number.setBounds (50, y, 70, 20);
                row.name.setFont (Font (XLookAndFeel::C_fontSizeLarge));
                row.name.setText ("Preset " + String (r + 1), false);
                row.name.setBounds (125, y, 300, 20);
                row.mute.setToggleState (true, dontSendNotification);
                row.mute.setBounds (460, y, 30, 20);
                row.details.setButtonText ("Details");
                row.details.setBounds (495, y, 40, 17);
                row.copy.setButtonText ("Copy to");
                row.copy.setBounds (538, y, 40, 17);
                row.remove.setButtonText ("Delete");
                row.remove.setBounds (581, y, 40, 17);
                for (auto* control : std::initializer_list<Component*> { &row.number, &row.name, &row.mute, &row.details, &row.copy, &row.remove })
                    addAndMakeVisible (control);
            }
            setSize (650, 5050);
        }

        void paint (Graphics& g) override    { g.fillAll (Colours::lightgrey); }

    private:
        struct XRow
        {
            Label number;
            TextEditor name;
            ToggleButton mute;
            TextButton details, copy, remove;
        };
        std::array<XRow, C_rows> rows;
    };

    class XBareDialog : public Component
    {
    public:
        XBareDialog()
        {
            viewport.setViewedComponent (&content, false);
            addAndMakeVisible (viewport);
            done.setButtonText ("Done");
            addAndMakeVisible (done);
            setSize (670, 400);
        }
        void resized() override
        {
            viewport.setBounds (0, 0, getWidth() - 4, getHeight() - 54);
            done.setBounds ((getWidth() - 74) / 2, getHeight() - 44, 70, 30);
        }

    private:
        XBareRows content;
        Viewport viewport;
        TextButton done;
    };

    struct XBench
    {
        XBench()
        {
            level = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            XGUIConstant::XinitializeConstant();
            presets.reset (dynamic_cast<XProjectPresetContainer*> (XBaseObject::XcreateObject (78100, nullptr, nullptr)));
            for (int id = 0; id < C_rows && presets != nullptr; ++id)
                presets->XaddProjectPresetData ((uint16) id, "Preset " + String (id + 1), true);
            image = Image (Image::ARGB, 670, 400, true, SoftwareImageType());
        }

        ~XBench()
        {
            XConsolePresetManagerDialog::XclearInstance();
            XLogger::C_CurrentLogLevel = level;
        }

        void xmanager()
        {
            XConsolePresetManagerDialog::XclearInstance();
            auto* dialog = XConsolePresetManagerDialog::XgetInstance();
            dialog->XsetupDialog (&project, presets.get());
            Graphics g (image);
            dialog->paintEntireComponent (g, true);
            dialog->XdeactivateDialog();
        }

        void xbaseline()
        {
            XBareDialog bare;
            Graphics g (image);
            bare.paintEntireComponent (g, true);
        }

        int level = 0;
        korveltest::FakeProjectContainer project;
        std::unique_ptr<XProjectPresetContainer> presets;
        Image image;
    };
}

// The bare component with the same 200 rows: the baseline.
static void BM_PresetManagerBareRows (benchmark::State& state)
{
    XPresetManagerBench::XBench bench;
    for (auto _ : state)
    {
        bench.xbaseline();
        benchmark::DoNotOptimize (bench.image.getPixelAt (1, 1));
    }
}
BENCHMARK (BM_PresetManagerBareRows)->Unit (benchmark::kMillisecond);

// The preset manager made, set up on 200 presets and painted once. "baseline_ratio" is its time
// over the bare rows measured alternately in the same run (goal: at most 1.3).
static void BM_PresetManagerSetUpToFirstPaint (benchmark::State& state)
{
    XPresetManagerBench::XBench bench;
    double manager = 0, baseline = 0;
    for (auto _ : state)
    {
        manager += XPresetManagerBench::xsecondsOf ([&] { bench.xmanager(); });
        state.PauseTiming();
        baseline += XPresetManagerBench::xsecondsOf ([&] { bench.xbaseline(); });
        state.ResumeTiming();
    }
    state.counters["presets"] = bench.presets != nullptr ? (double) bench.presets->XgetNumberOfChild() : 0.0;
    state.counters["baseline_ratio"] = baseline > 0 ? manager / baseline : 0.0;
}
BENCHMARK (BM_PresetManagerSetUpToFirstPaint)->Unit (benchmark::kMillisecond);
