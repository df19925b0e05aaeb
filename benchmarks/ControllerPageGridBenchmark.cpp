#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlScreenSelectDialog.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelUtility/XLogger.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>

/*  The page-selection grid: 16 page displays of 800 x 480 (each over a colour of its own with a
    dozen labelled children) turned into the grid of pictures at a fifth of their size, with the
    name labels and thumbs, and laid out for a 780-pixel screen; against taking a snapshot of each
    of the same displays (the baseline, measured alternately in the same run). Goal: the grid
    costs at most 1.5 times the snapshots. */
namespace XControllerPageGridBench
{
    constexpr int C_pages = 16;
    constexpr int C_width = 800, C_height = 480;
    constexpr int C_childrenPerPage = 12;

    double xsecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    struct XBench
    {
        XBench()
        {
            level = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            XGUIConstant::XinitializeConstant();

            for (int i = 0; i < C_pages; ++i)
            {
                auto* page = pages.add (new XControlPanelContainer());
                page->XsetName ("Page " + String (i + 1));
                auto* display = displays.add (new XControlDisplay (page));
                display->setSize (C_width, C_height);
                display->XsetBackgroundColour (Colour::fromHSV ((float) i / C_pages, 0.6f, 0.8f, 1.0f));
                for (int c = 0; c < C_childrenPerPage; ++c)
                {
                    auto* label = labels.add (new Label ({}, "Zone " + String (c + 1)));
                    label->setColour (Label::backgroundColourId, Colours::darkslategrey);
                    label->setColour (Label::textColourId, Colours::white);
                    label->setBounds (20 + (c % 4) * 190, 40 + (c / 4) * 140, 170, 100);
                    display->addAndMakeVisible (label);
                }
                pointers.add (display);
            }
            owner = std::make_unique<XGUISizableComponent> (nullptr);
            screen = std::make_unique<XControlScreenSelectScreen>();
        }

        ~XBench()
        {
            screen.reset();
            pointers.clear();
            labels.clear();
            displays.clear();
            pages.clear();
            XLogger::C_CurrentLogLevel = level;
        }

        void xbuildGrid()
        {
            // Each filling replaces the whole grid, as each showing of the dialog does.
            screen->XsetScreensSelection (owner.get(), &pointers, C_width, C_height);
            screen->XsetScreenWidth (780);
        }

        void xsnapshots()
        {
            for (auto* display : pointers)
                snapshot = display->createComponentSnapshot (display->getLocalBounds(), true, 1.0f);
        }

        int level = 0;
        OwnedArray<XControlPanelContainer> pages;
        OwnedArray<XControlDisplay> displays;
        OwnedArray<Label> labels;
        Array<XControlDisplay*> pointers;
        std::unique_ptr<XGUISizableComponent> owner;
        std::unique_ptr<XControlScreenSelectScreen> screen;
        Image snapshot;
    };
}

// A snapshot of each of the 16 displays: the baseline.
static void BM_ControllerPageSnapshots (benchmark::State& state)
{
    XControllerPageGridBench::XBench bench;
    for (auto _ : state)
    {
        bench.xsnapshots();
        benchmark::DoNotOptimize (bench.snapshot.getPixelAt (1, 1));
    }
    state.counters["pages"] = (double) bench.pointers.size();
}
BENCHMARK (BM_ControllerPageSnapshots)->Unit (benchmark::kMillisecond);

// The grid of the 16 pages. "baseline_ratio" is its time over the snapshots measured alternately
// in the same run (goal: at most 1.5); "pictures" counts the grid's pictures (16).
static void BM_ControllerPageGrid (benchmark::State& state)
{
    XControllerPageGridBench::XBench bench;
    double grid = 0, baseline = 0;
    int pictures = 0;
    for (auto _ : state)
    {
        grid += XControllerPageGridBench::xsecondsOf ([&] { bench.xbuildGrid(); });
        pictures = bench.screen->XgetGrid().XgetCount();
        state.PauseTiming();
        baseline += XControllerPageGridBench::xsecondsOf ([&] { bench.xsnapshots(); });
        state.ResumeTiming();
    }
    state.counters["pictures"] = (double) pictures;
    state.counters["baseline_ratio"] = baseline > 0 ? grid / baseline : 0.0;
}
BENCHMARK (BM_ControllerPageGrid)->Unit (benchmark::kMillisecond);
