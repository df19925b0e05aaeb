/*
 * Each benchmark creates its look on the stack and passes it to paintScreen, which builds one
 * WidgetScreen and repaints it into the same image on every iteration. The widgets are given no
 * look of their own, so they take the screen's through the parent chain. The look must outlive the
 * screen, which holds because the screen is local to the called function.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"

#include <benchmark/benchmark.h>

// The paint of a touch screen of 50 widgets under the touch look, beside the same screen under
// the framework's LookAndFeel_V3 (the baseline). Both render with the software renderer into
// one preallocated image, so only the painting is measured.
namespace
{
    class WidgetScreen : public Component
    {
    public:
        explicit WidgetScreen (LookAndFeel& look)
        {
            setLookAndFeel (&look);
            // Gives 17 buttons, 17 toggles and 16 combo boxes in turn; toggles alternate between
            // off and on (1 off, 4 on).
            for (int index = 0; index < C_widgetCount; ++index)
            {
                std::unique_ptr<Component> widget;
                switch (index % 3)
                {
                    case 0:
                        widget = std::make_unique<TextButton> ("Button " + String (index));
                        break;
                    case 1:
                    {
                        auto toggle = std::make_unique<ToggleButton> ("Toggle " + String (index));
                        toggle->setToggleState (index % 2 == 0, dontSendNotification);
                        widget = std::move (toggle);
                        break;
                    }
                    default:
                    {
                        auto combo = std::make_unique<ComboBox>();
                        combo->addItemList ({ "Choice " + String (index), "Other" }, 1);
                        // Item IDs count up from 1, because 0 means no selection; 1 is therefore
                        // the "Choice" entry.
                        combo->setSelectedId (1, dontSendNotification);
                        widget = std::move (combo);
                        break;
                    }
                }
                // Disables 8 of the 50 (0, 7, ... 49), so disabled drawing is measured too.
                widget->setEnabled (index % 7 != 0);
                addAndMakeVisible (*widget);
                widgets.push_back (std::move (widget));
            }
            // Must follow the loop: setSize calls resized(), which places only the widgets already
            // in the vector.
            setSize (5 * C_cellWidth, 10 * C_cellHeight);
        }

        ~WidgetScreen() override    { setLookAndFeel (nullptr); }

        // The opaque fill covers the previous pass, so each iteration paints over the same
        // background.
        void paint (Graphics& g) override    { g.fillAll (Colours::black); }

        void resized() override
        {
            // Fills rows of five with a 5 pixel margin: index 7 is column 2, row 1, at (405, 65),
            // sized 190 x 50.
            for (size_t index = 0; index < widgets.size(); ++index)
                widgets[index]->setBounds (static_cast<int> (index % 5) * C_cellWidth + 5, static_cast<int> (index / 5) * C_cellHeight + 5,
                                           C_cellWidth - 10, C_cellHeight - 10);
        }

        static constexpr int C_widgetCount = 50;
        static constexpr int C_cellWidth = 200;
        static constexpr int C_cellHeight = 60;

    private:
        // Owns the widgets, as addAndMakeVisible takes no ownership.
        std::vector<std::unique_ptr<Component>> widgets;
    };

    void paintScreen (benchmark::State& state, LookAndFeel& look)
    {
        WidgetScreen screen (look);
        Image image (Image::ARGB, screen.getWidth(), screen.getHeight(), true, SoftwareImageType());

        for (auto _ : state)
        {
            Graphics g (image);
            // Paints the screen and its children directly, without a window.
            screen.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (1, 1));
        }
    }

    void BM_PaintScreen_LookAndFeelV3Baseline (benchmark::State& state)
    {
        LookAndFeel_V3 look;
        paintScreen (state, look);
    }

    void BM_PaintScreen_PalvetLookAndFeel (benchmark::State& state)
    {
        PalvetLookAndFeel look;
        paintScreen (state, look);
    }
}

BENCHMARK (BM_PaintScreen_LookAndFeelV3Baseline)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PaintScreen_PalvetLookAndFeel)->Unit (benchmark::kMillisecond);
