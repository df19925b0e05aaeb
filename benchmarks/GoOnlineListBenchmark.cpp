#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGoOnlineScreen.h"
#include "KorvelUtility/XLabelText.h"

#include <benchmark/benchmark.h>
#include <chrono>

/*  The go-online list of 200 devices built by the list screen (the caller's arrays to rows of
    name, physical name, toggle and remark, with the backup note), beside the baseline: a bare
    component adding and placing the same 600 labels and 200 toggles with the same texts and
    fonts. Both take down the previous list first, as a new set-up does. Measured alternately in
    the same run; goal: baseline_ratio within 1.5. No display needed: nothing is on screen. */
namespace
{
    constexpr int C_deviceCount = 200;

    struct XCaller
    {
        XCaller()
        {
            for (int i = 0; i < C_deviceCount; ++i)
            {
                names.add ("Project device " + String (i));
                physical.add ("Unit " + String (i));
                mapped.add (true);
                online.add (i % 5 != 0);
                selected.add (true);
                load.add (i % 3 != 0);
                masters.add (false);
                results.add (i % 2 == 0 ? KorvelDSPNetlistModified : KorvelDSPNetlistUnchanged);
            }
        }

        Array<String> names, physical;
        Array<bool> mapped, online, selected, load, masters;
        Array<KorvelDSPNetlistModifiedType> results;
        bool skipDante = false;
    };

    // The same widgets, added by hand to a plain component.
    class XBareList : public Component
    {
    public:
        void xbuild (const XCaller& caller)
        {
            labels.clear();
            toggles.clear();
            const Font large (XLookAndFeel::C_fontSizeLarge);
            int y = 225;
            for (int i = 0; i < C_deviceCount; ++i)
            {
                const String texts[] = { caller.names[i], caller.physical[i], XLabelText::XgetLabel (733) };
                const int xs[] = { 50, 200, 520 };
                const int widths[] = { 150, 150, 330 };
                for (int column = 0; column < 3; ++column)
                {
                    auto* label = labels.add (new Label());
                    label->setFont (large);
                    label->setJustificationType (Justification::centredLeft);
                    label->setColour (Label::textColourId, Colour (0xff555555));
                    label->setText (texts[column], dontSendNotification);
                    label->setBounds (xs[column], y, widths[column], 20);
                    addAndMakeVisible (label);
                }
                auto* toggle = toggles.add (new ToggleButton());
                toggle->setToggleState (true, dontSendNotification);
                toggle->setBounds (430, y, 100, 20);
                addAndMakeVisible (toggle);
                y += 25;
            }
            setBounds (0, 0, 850, y);
        }

    private:
        OwnedArray<Label> labels;
        OwnedArray<ToggleButton> toggles;
    };

    void xsetup (XConsoleGoOnlineScreen& screen, XCaller& caller)
    {
        screen.XactivateScreen (&caller.names, &caller.mapped, &caller.physical, &caller.online, &caller.selected, &caller.load,
                                &caller.skipDante, &caller.masters, "Backup note", false, &caller.results);
    }

    template <typename Function>
    double xseconds (Function&& function)
    {
        const auto start = std::chrono::steady_clock::now();
        function();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }
}

// The baseline alone.
static void BM_GoOnlineBareComponentRows (benchmark::State& state)
{
    XGUIConstant::XinitializeConstant();
    XCaller caller;
    XBareList bare;
    for (auto _ : state)
        state.SetIterationTime (xseconds ([&] { bare.xbuild (caller); }));
}
BENCHMARK (BM_GoOnlineBareComponentRows)->UseManualTime()->Unit (benchmark::kMillisecond);

// The list screen (goal: baseline_ratio at most 1.5).
static void BM_GoOnlineListOf200Devices (benchmark::State& state)
{
    XGUIConstant::XinitializeConstant();
    XCaller caller;
    XBareList bare;
    XConsoleGoOnlineScreen screen;
    double measured = 0, baseline = 0;
    bool ok = true;
    for (auto _ : state)
    {
        const auto seconds = xseconds ([&] { xsetup (screen, caller); });
        ok = ok && screen.XgetRowCount() == C_deviceCount && screen.getHeight() == 225 + 25 * C_deviceCount;
        measured += seconds;
        state.SetIterationTime (seconds);
        baseline += xseconds ([&] { bare.xbuild (caller); });
    }
    screen.XreleaseCaller();
    if (! ok)
        state.SkipWithError ("the list did not hold every device");
    state.counters["baseline_ratio"] = baseline > 0 ? measured / baseline : 0.0;
}
BENCHMARK (BM_GoOnlineListOf200Devices)->UseManualTime()->Unit (benchmark::kMillisecond);
