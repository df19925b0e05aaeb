#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "support/GuiDisplayPreparation.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

/*  A dialog shown in a modal window until its first paint: the selection dialog, filled with ten
    options, shown through XModalDialog, against the baseline of the same content launched bare
    with juce::DialogWindow::LaunchOptions (same title bar, escape and resize choices), measured
    alternately in the same run; goal: within 1.2 times the baseline. Needs the display of
    scripts/with-xvfb; without one the benchmarks skip. */
namespace
{
    // Sees the first paint of the dialog it covers: a transparent child that takes no input.
    class XFirstPaintProbe : public Component
    {
    public:
        XFirstPaintProbe()                    { setInterceptsMouseClicks (false, false); }
        void paint (Graphics&) override       { painted = true; }
        bool painted = false;
    };

    XAsyncUserSelectionDialog& xdialog()
    {
        auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
        dialog->XsetDialogDefaultSize();
        StringArray options;
        for (int i = 0; i < 10; ++i)
            options.add ("Firmware 1." + String (i));
        dialog->XsetOptionList ("Choose a firmware version", options, 3);
        return *dialog;
    }

    // Pumps the message loop until the condition holds (at most two seconds); false on time-out.
    bool xpumpUntil (const std::function<bool()>& condition)
    {
        const auto end = Time::getMillisecondCounter() + 2000;
        while (! condition())
        {
            if (Time::getMillisecondCounter() > end)
                return false;
            MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        return true;
    }

    // Shows the dialog with the launcher, returns the seconds until its first paint, then closes
    // the window and waits until it is gone.
    double xsecondsToFirstPaint (XAsyncUserSelectionDialog& dialog, const std::function<void()>& launch, bool& ok)
    {
        XFirstPaintProbe probe;
        probe.setBounds (dialog.getLocalBounds());
        dialog.addAndMakeVisible (probe);

        const auto start = std::chrono::steady_clock::now();
        launch();
        ok = xpumpUntil ([&probe] { return probe.painted; }) && ok;
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        if (auto* window = dialog.findParentComponentOfClass<DialogWindow>())
            window->exitModalState (1);
        // The window deletes itself after its modal state has ended, and lets go of the dialog then.
        ok = xpumpUntil ([&dialog] { return dialog.getParentComponent() == nullptr; }) && ok;
        dialog.removeChildComponent (&probe);
        return seconds;
    }

    void xshowWithModalDialog (XAsyncUserSelectionDialog& dialog)
    {
        XModalDialog::XdisplayModalDialog (&dialog, "Select", false, true, 1);
    }

    void xshowBare (XAsyncUserSelectionDialog& dialog)
    {
        DialogWindow::LaunchOptions options;
        options.dialogTitle = "Select";
        options.dialogBackgroundColour = LookAndFeel::getDefaultLookAndFeel().findColour (ResizableWindow::backgroundColourId);
        options.content.setNonOwned (&dialog);
        options.escapeKeyTriggersCloseButton = true;
        options.useNativeTitleBar = true;
        options.resizable = false;
        options.useBottomRightCornerResizer = false;
        options.launchAsync();
        dialog.grabKeyboardFocus();
    }
}

// The baseline alone: the bare launch until the first paint.
static void BM_DialogBareLaunchFirstPaint (benchmark::State& state)
{
    if (! GuiTestSupport::hasDisplay())
    {
        state.SkipWithError ("no display: run under scripts/with-xvfb");
        return;
    }
    auto& dialog = xdialog();
    bool ok = true;
    for (auto _ : state)
    {
        const auto seconds = xsecondsToFirstPaint (dialog, [&dialog] { xshowBare (dialog); }, ok);
        state.SetIterationTime (seconds);
    }
    if (! ok)
        state.SkipWithError ("a window was not painted or did not close in time");
    XAsyncUserSelectionDialog::XclearInstance();
}
BENCHMARK (BM_DialogBareLaunchFirstPaint)->UseManualTime()->Unit (benchmark::kMillisecond);

// Through XModalDialog (goal: baseline_ratio at most 1.2).
static void BM_DialogModalDialogFirstPaint (benchmark::State& state)
{
    if (! GuiTestSupport::hasDisplay())
    {
        state.SkipWithError ("no display: run under scripts/with-xvfb");
        return;
    }
    auto& dialog = xdialog();
    double measuredSeconds = 0, baselineSeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        const auto seconds = xsecondsToFirstPaint (dialog, [&dialog] { xshowWithModalDialog (dialog); }, ok);
        measuredSeconds += seconds;
        state.SetIterationTime (seconds);
        baselineSeconds += xsecondsToFirstPaint (dialog, [&dialog] { xshowBare (dialog); }, ok);
    }
    if (! ok)
        state.SkipWithError ("a window was not painted or did not close in time");
    state.counters["baseline_ratio"] = baselineSeconds > 0 ? measuredSeconds / baselineSeconds : 0.0;
    XAsyncUserSelectionDialog::XclearInstance();
}
BENCHMARK (BM_DialogModalDialogFirstPaint)->UseManualTime()->Unit (benchmark::kMillisecond);
