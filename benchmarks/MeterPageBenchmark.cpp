#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlMeterComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlMeterComponent.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

/*  A full page of 32 peak meters of 32 LEDs on the display, each updated by its device once per
    frame (a level that moves a few segments, and a new value text), painted through the window's
    peer as the screen shows it. The baseline in the same run: 32 plain components of the same
    sizes, each repainted whole every frame. A frame's CPU time times 50 is the CPU share at 50
    updates a second; goal: within 2 times the baseline's. */
namespace
{
    constexpr int C_meterCount = 32;
    constexpr int C_meterWidth = 36;
    constexpr int C_meterHeight = 300;
    constexpr int C_columns = 16;

    // A meter whose device reports values the way a proxy hands them over.
    class XBenchmarkMeter : public XControlMeterComponent
    {
    public:
        XBenchmarkMeter()
        {
            XreMapObjectID (112003);
            XobjectInitialize();
        }

        void xdeviceValue (int raw)
        {
            uiRawValue = raw;
            uiValueWithCorrectDecimal = raw * 0.5 - 40.0;
            displayString = String (uiValueWithCorrectDecimal, 1) + " dB";
            controlListeners.call ([this] (XControlComponentListener& listener) { listener.XcontrolComponentValueChangedHandler (this); });
        }
    };

    // The paints of the page's components, counted to know that a frame reached the screen.
    int C_paints = 0;

    // The baseline: a component that fills itself.
    class XPlainComponent : public Component
    {
    public:
        void paint (Graphics& g) override
        {
            ++C_paints;
            g.fillAll (Colour (0xff003232));
        }
    };

    class XCountedMeter : public XGUIControlMeterComponent
    {
    public:
        using XGUIControlMeterComponent::XGUIControlMeterComponent;

        void paint (Graphics& g) override
        {
            ++C_paints;
            XGUIControlMeterComponent::paint (g);
        }
    };

    class XPage : public Component
    {
    public:
        XPage()
        {
            setOpaque (true);
            setSize (C_columns * (C_meterWidth + 4), 2 * (C_meterHeight + 4));
            addToDesktop (0);
            setVisible (true);
            // The window is mapped before the first frame, as a page is before it updates.
            MessageManager::getInstance()->runDispatchLoopUntil (200);
        }

        ~XPage() override    { removeFromDesktop(); }

        void paint (Graphics& g) override    { g.fillAll (Colours::black); }

        static Rectangle<int> xcell (int index)
        {
            return { (index % C_columns) * (C_meterWidth + 4), (index / C_columns) * (C_meterHeight + 4), C_meterWidth, C_meterHeight };
        }

        /*  Paints what is waiting, through the peer, as the next frame on screen: until every
            component has painted once. The window system acknowledges each shared-memory paint
            through the message loop, and the peer paints nothing while one is unacknowledged, so
            the loop runs between tries (bounded). */
        void xframe (int components = C_meterCount)
        {
            const int target = C_paints + components;
            auto* peer = getPeer();
            for (int attempt = 0; peer != nullptr && attempt < 200 && C_paints < target; ++attempt)
            {
                peer->performAnyPendingRepaintsNow();
                if (C_paints < target)
                    MessageManager::getInstance()->runDispatchLoopUntil (1);
            }
        }
    };

    // A level per meter and frame that moves like programme material.
    int xlevelOf (int meter, int64 frame)
    {
        const double phase = (double) frame * 0.21 + meter * 0.7;
        return jlimit (0, 160, (int) (90.0 + 50.0 * std::sin (phase) + 15.0 * std::sin (phase * 3.7)));
    }

    void xreportFrame (benchmark::State& state, int64 frames)
    {
        // Rates are per CPU second: the frames one core could paint in a second, and the CPU
        // seconds per frame × 50 frames a second as a percentage of one core.
        state.counters["frames_per_cpu_s"] = benchmark::Counter ((double) frames, benchmark::Counter::kIsRate);
        state.counters["cpu_pct_at_50Hz"] = benchmark::Counter ((double) frames / (50.0 * 100.0),
                                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void BM_MeterPage_PlainComponentsBaseline (benchmark::State& state)
    {
        XPage page;
        std::vector<std::unique_ptr<XPlainComponent>> plain;
        for (int index = 0; index < C_meterCount; ++index)
        {
            plain.push_back (std::make_unique<XPlainComponent>());
            plain.back()->setBounds (XPage::xcell (index));
            page.addAndMakeVisible (*plain.back());
        }
        page.xframe();

        int64 frames = 0;
        for (auto _ : state)
        {
            for (auto& component : plain)
                component->repaint();
            page.xframe();
            ++frames;
        }
        xreportFrame (state, frames);
    }

    void BM_MeterPage_32MetersOf32Leds (benchmark::State& state)
    {
        XCardTest::XEmbeddedDefinitions definitions;
        XGUIConstant::XinitializeConstant();
        XPage page;
        std::vector<std::unique_ptr<XBenchmarkMeter>> models;
        std::vector<std::unique_ptr<XCountedMeter>> meters;

        for (int index = 0; index < C_meterCount; ++index)
        {
            auto model = std::make_unique<XBenchmarkMeter>();
            const auto cell = XPage::xcell (index);
            XmlElement element ("COMPONENT");
            element.setAttribute ("DEF_ID", 112003);
            element.setAttribute ("X", cell.getX());
            element.setAttribute ("Y", cell.getY());
            element.setAttribute ("WIDTH", cell.getWidth());
            element.setAttribute ("HEIGHT", cell.getHeight());
            element.setAttribute ("F_SIZE", 11);
            element.setAttribute ("COMP_COLOR", "black");
            element.setAttribute ("TEXT_COLOR", "white");
            element.setAttribute ("METER_TYPE", 3);
            element.setAttribute ("NUM_LED", 32);
            element.setAttribute ("MAX", 160);
            element.setAttribute ("MIN", 0);
            model->XloadXML (&element);

            auto view = std::make_unique<XCountedMeter> (model.get());
            view->XobjectInitialize();
            page.addAndMakeVisible (*view);
            view->XsetGUIOperatingMode (KorvelGUIRunTimeMode, false);
            view->XobtainDataFromModel();
            view->XrefreshGUIObject();
            view->XinstantiateGUIChildObject();
            view->XcontrolComponentOnlineStatusChangedHandler (model.get(), true);
            models.push_back (std::move (model));
            meters.push_back (std::move (view));
        }
        page.xframe();

        int64 frames = 0;
        std::vector<int> shown ((size_t) C_meterCount, -1);
        for (auto _ : state)
        {
            // Every meter whose value changed paints once in the frame.
            int changed = 0;
            for (int index = 0; index < C_meterCount; ++index)
            {
                const int level = xlevelOf (index, frames);
                changed += level != shown[(size_t) index] ? 1 : 0;
                shown[(size_t) index] = level;
                models[(size_t) index]->xdeviceValue (level);
            }
            page.xframe (changed);
            ++frames;
        }
        xreportFrame (state, frames);

        meters.clear();
        models.clear();
    }
}

BENCHMARK (BM_MeterPage_PlainComponentsBaseline)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MeterPage_32MetersOf32Leds)->Unit (benchmark::kMicrosecond);
