#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupChannelScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"
#include "KorvelUtility/XLogger.h"
#include "support/RecordingDanteEntry.h"

#include <benchmark/benchmark.h>
#include <array>
#include <chrono>
#include <memory>

/*  The Dante channel page activated for a unit of 128 receive and 128 transmit channels (its 512
    row children added and placed, their texts set from the unit's tables, the page's height set),
    beside the baseline: a bare component adding and placing the same 512 children (two text
    editors, a label and a button a row) with the same texts. Before each measured step both take
    their rows down (the page by an activation for a unit without channels) and the texts change,
    so neither keeps what it showed. Measured alternately in the same run; goal: baseline_ratio
    within 1.5. No display needed: nothing is on screen. */
namespace
{
    constexpr int C_channelBenchRows = XDanteDeviceSetupChannelScreen::C_maxRows;
    constexpr int C_channelBenchWidth = 900;

    // A Dante unit whose entry hands out tables of the benchmark's and the counts it is given.
    struct XChannelBenchUnit
    {
        XChannelBenchUnit()
        {
            entry->tables = &tables;
            proxy->removeAllActionListeners();
            device = std::make_unique<XDanteConnectionDetailDevice> (entry.get());
        }

        // Texts of this round: each differs from the round before.
        void xname (int round)
        {
            const String suffix = " #" + String (round);
            for (int row = 0; row < C_channelBenchRows; ++row)
            {
                tables.receiveNames.channels[(size_t) row] = "Input " + String (row + 1) + suffix;
                tables.transmitNames.channels[(size_t) row] = "Output " + String (row + 1) + suffix;
                tables.transmitLabels.channels[(size_t) row] = "Label " + String (row + 1) + suffix;
            }
        }

        void xsetCounts (int count)
        {
            entry->inputs = count;
            entry->outputs = count;
        }

        korveltest::DanteChannelTables tables;
        std::unique_ptr<XDanteDeviceID> record = korveltest::RecordingDanteEntry::record (0x001DC10000B0ll, "Bench", 0, 0);
        std::unique_ptr<XDanteDeviceProxy> proxy = std::make_unique<XDanteDeviceProxy> (record.get());
        std::unique_ptr<korveltest::RecordingDanteEntry> entry = std::make_unique<korveltest::RecordingDanteEntry> (proxy.get());
        std::unique_ptr<XDanteConnectionDetailDevice> device;
    };

    // The same children, added by hand to a plain component.
    class XBareChannelRows : public Component
    {
    public:
        XBareChannelRows()
        {
            for (auto& button : mutes)
                button.setButtonText ("Mute");
        }

        void xclear()    { removeAllChildren(); }

        void xbuild (const korveltest::DanteChannelTables& tables)
        {
            const int w = C_channelBenchWidth, left = (int) (0.4 * w), col = ((int) (0.6 * w) - 160) / 2;
            for (int row = 0; row < C_channelBenchRows; ++row)
            {
                const int y = 95 + 23 * row;
                const auto r = (size_t) row;
                receive[r].setText (tables.receiveNames.channels[r], false);
                receive[r].setBounds (90, y, left - 120, 20);
                addAndMakeVisible (receive[r]);
                labels[r].setText (tables.transmitLabels.channels[r], false);
                labels[r].setBounds (left + col + 100, y, col, 20);
                addAndMakeVisible (labels[r]);
                names[r].setText (tables.transmitNames.channels[r], dontSendNotification);
                names[r].setBounds (left + 90, y, col, 20);
                addAndMakeVisible (names[r]);
                mutes[r].setButtonText ("Mute");
                mutes[r].setBounds (w - 60, y, 40, 20);
                addAndMakeVisible (mutes[r]);
            }
            setBounds (0, 0, w, C_channelBenchRows * 23 + 115);
        }

    private:
        std::array<XTextEditor, C_channelBenchRows> receive, labels;
        std::array<Label, C_channelBenchRows> names;
        std::array<TextButton, C_channelBenchRows> mutes;
    };

    template <typename Function>
    double xchannelBenchSeconds (Function&& function)
    {
        const auto start = std::chrono::steady_clock::now();
        function();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }
}

// The baseline alone.
static void BM_DanteChannelBareComponentRows (benchmark::State& state)
{
    XGUIConstant::XinitializeConstant();
    XChannelBenchUnit unit;
    XBareChannelRows bare;
    int round = 0;
    for (auto _ : state)
    {
        bare.xclear();
        unit.xname (++round);
        state.SetIterationTime (xchannelBenchSeconds ([&] { bare.xbuild (unit.tables); }));
    }
}
BENCHMARK (BM_DanteChannelBareComponentRows)->UseManualTime()->Unit (benchmark::kMillisecond);

// The channel page (goal: baseline_ratio at most 1.5).
static void BM_DanteChannelPage128And128 (benchmark::State& state)
{
    XGUIConstant::XinitializeConstant();
    const int level = XLogger::C_CurrentLogLevel.load();
    XLogger::C_CurrentLogLevel = (int) XLogLevelNone;

    XChannelBenchUnit unit;
    XBareChannelRows bare;
    XDanteDeviceSetupChannelScreen page;
    page.setSize (C_channelBenchWidth, 10);
    double measured = 0, baseline = 0;
    bool ok = true;
    int round = 0;
    for (auto _ : state)
    {
        unit.xsetCounts (0);
        page.XactivateScreen (unit.device.get(), true);
        unit.xname (++round);
        unit.xsetCounts (C_channelBenchRows);

        const auto seconds = xchannelBenchSeconds ([&] { page.XactivateScreen (unit.device.get(), true); });
        ok = ok && page.XgetReceiveRowsShown() == C_channelBenchRows && page.XgetTransmitRowsShown() == C_channelBenchRows
             && page.getHeight() == C_channelBenchRows * 23 + 115
             && page.XgetTransmitNameLabel (127).getText() == unit.tables.transmitNames.channels[127];
        measured += seconds;
        state.SetIterationTime (seconds);

        bare.xclear();
        baseline += xchannelBenchSeconds ([&] { bare.xbuild (unit.tables); });
    }
    page.XdeActivateScreen();
    XLogger::C_CurrentLogLevel = level;
    if (! ok)
        state.SkipWithError ("the page did not show every channel");
    state.counters["baseline_ratio"] = baseline > 0 ? measured / baseline : 0.0;
}
BENCHMARK (BM_DanteChannelPage128And128)->UseManualTime()->Unit (benchmark::kMillisecond);
