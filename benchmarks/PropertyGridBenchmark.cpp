/*
 * Times a reload and repaint of a property grid against plain JUCE widgets laid out from that same
 * grid. Building an XPropertyGridBench turns generated XML into a page, the page into a display,
 * and the display's child views into the selection that the grid loads. Only then can the baseline
 * be built, because it copies row names, bounds and data out of the loaded grid. After that the
 * two sides share nothing but the image they paint into, and each benchmark repeats its load and
 * paint steps on a bench built before its timed loop.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XObjectPropertyDisplay.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyButtonBoxes.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyComboBox.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyInputBox.h"
#include "KorvelUtility/XLogger.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

/*  The property grid loaded with 50 selected control views of a panel page (buttons, dials, LEDs
    and meters read from their elements) and painted, against a bare component that puts the same
    values into as many framework labels, text editors, combo boxes and toggles, placed where the
    grid places its rows, and paints them (the baseline, measured alternately in the same run).
    Goal: at most twice the baseline. */
namespace
{
    constexpr int C_gridControls = 50;
    constexpr int C_gridWidth = 400;
    constexpr int C_gridHeight = 800;
    // The page's XML in the constructor spells this ID out again as its DEF_ID, so the two have to
    // change together.
    constexpr KorvelObjectID C_gridPageID = 130020;
    // The controls take these in turn by index modulo 4: control 0 gets 112005, control 1 gets
    // 112000 and control 4 starts over. With 50 controls the first two IDs are used 13 times and
    // the last two 12 times.
    constexpr KorvelObjectID C_gridControlIDs[] = { 112005, 112000, 112006, 112003 };

    // Uses the steady clock, so an adjustment of the system time during a run cannot distort the
    // sum or make it negative.
    double xgridSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    //==============================================================================
    // One row of the baseline: a label and the framework widget of the row's kind, with the
    // value the grid shows.
    struct XBareRow
    {
        Label label;
        // Set for each row by xbuildBaseline. The widget's concrete type is the only record of the
        // row's kind, and xfill finds it again by casting.
        std::unique_ptr<Component> input;
        String name, text;
        // Stays 0 for rows without a combo box; JUCE uses 0 for no selection.
        int selectedID = 0;
        bool on = false;
        Rectangle<int> labelBounds, inputBounds;
    };

    // Paints only the background and the group outlines itself; the labels and inputs are child
    // components, which paintEntireComponent draws on top. It never asks the grid for anything, so
    // the cost of finding values stays out of the baseline.
    class XBareGrid : public Component
    {
    public:
        void paint (Graphics& g) override
        {
            g.fillAll (XGUIConstant::C_propertyPanelBackgroundColour);
            g.setColour (XGUIConstant::C_propertyPanelGroupBoxColour);
            for (const auto& box : groupBoxes)
                g.drawRoundedRectangle (box.toFloat(), 5.0f, 2.0f);
        }

        // What a load of the grid does for its shown rows, with the values known.
        void xfill()
        {
            for (auto& row : rows)
            {
                // Texts and states are set without notifications, so no listener work enters the
                // measured time.
                row->label.setText (row->name, dontSendNotification);
                row->label.setBounds (row->labelBounds);
                if (auto* editor = dynamic_cast<TextEditor*> (row->input.get()))
                    editor->setText (row->text, false);
                else if (auto* combo = dynamic_cast<ComboBox*> (row->input.get()))
                    combo->setSelectedId (row->selectedID, dontSendNotification);
                else if (auto* toggle = dynamic_cast<ToggleButton*> (row->input.get()))
                    toggle->setToggleState (row->on, dontSendNotification);
                // Dereferenced without a check: a row must have its input before it is added to
                // the list.
                row->input->setBounds (row->inputBounds);
            }
        }

        // Held by pointer because the label inside each row is registered as a child component, so
        // its address must not change when the vector grows.
        std::vector<std::unique_ptr<XBareRow>> rows;
        Array<Rectangle<int>> groupBoxes;
    };

    //==============================================================================
    class XPropertyGridBench
    {
    public:
        XPropertyGridBench()
        {
            // Kept so that the destructor can put the process-wide log level back for whatever
            // runs after this bench.
            level = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            XGUIConstant::XinitializeConstant();
            definitions = std::make_unique<XCardTest::XEmbeddedDefinitions>();

            String children;
            // Lays the controls out ten to a row. Control 49 lands at x = 10 + 9 * 70 = 640 and y
            // = 10 + 4 * 80 = 330, so with its 60 by 60 size it still fits the 800 by 480 page.
            // COMP_ID counts from 1, DISPLAY_ORDER from 0.
            for (int c = 0; c < C_gridControls; ++c)
            {
                const auto id = C_gridControlIDs[c % (int) std::size (C_gridControlIDs)];
                children << "<COMPONENT DEF_ID=\"" << String (id) << "\" COMP_ID=\"" << String (c + 1) << "\" DISPLAY_ORDER=\"" << String (c)
                         << "\" X=\"" << String (10 + (c % 10) * 70) << "\" Y=\"" << String (10 + (c / 10) * 80)
                         << "\" WIDTH=\"60\" HEIGHT=\"60\" NAME=\"Control " << String (c + 1) << "\"/>";
            }
            // The cast gives null if the created object is of another type, which the check below
            // turns into an exception along with unparsable or unloadable XML.
            page.reset (dynamic_cast<XTaldorControlPanelContainer*> (XBaseObject::XcreateObject (C_gridPageID, nullptr, nullptr)));
            const auto element = XModelTest::xparse ("<TALDOR_PANEL DEF_ID=\"130020\" NAME=\"Main\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\">"
                                                     + children + "</TALDOR_PANEL>");
            if (page == nullptr || element == nullptr || ! page->XloadXML (element.get()))
                throw std::runtime_error ("no page of controls");

            display = std::make_unique<XControlDisplay> (page.get());
            display->setBounds (0, 0, 800, 480);
            display->XinstantiateContainerGUIComponent();
            // Collects the views once they have been instantiated; children of other types are
            // passed over. The pointers stay owned by the display side, so they are valid only
            // while the display lives.
            for (int i = 0; i < display->getNumChildComponents(); ++i)
                if (auto* view = dynamic_cast<XGUISizableComponent*> (display->getChildComponent (i)))
                    views.add (view);

            grid = std::make_unique<XObjectPropertyDisplay>();
            grid->XsetSize (C_gridWidth, C_gridHeight);
            // Has to come before xbuildBaseline, which reads the rows this load shows. It also
            // means that the timed loads are reloads of a grid that already holds the selection.
            xloadGrid();
            xbuildBaseline();
            // One software image, tall enough for either side and at least one pixel high, so both
            // are rendered in memory by the same renderer and no window is needed.
            image = Image (Image::ARGB, C_gridWidth, jmax (1, grid->getHeight(), bare.getHeight()), true, SoftwareImageType());
        }

        ~XPropertyGridBench()
        {
            // Goes from user to used: the grid was given the views and the page, and the display
            // was built on the page. Resetting them here, not leaving it to the members' own
            // destruction, keeps the teardown under the silenced log level.
            grid.reset();
            display.reset();
            page.reset();
            definitions.reset();
            XLogger::C_CurrentLogLevel = level;
        }

        void xloadGrid()
        {
            grid->XloadPropertyPanel (page.get(), &views, true, false);
        }

        void xloadAndPaintGrid()
        {
            xloadGrid();
            Graphics g (image);
            // Draws the component and its children straight into the image; the true makes JUCE
            // ignore the component's own alpha level.
            grid->paintEntireComponent (g, true);
        }

        void xfillAndPaintBaseline()
        {
            bare.xfill();
            Graphics g (image);
            bare.paintEntireComponent (g, true);
        }

        int xshownRows() const
        {
            // Asks the grid afresh, so the count reflects the latest load and not the rows copied
            // for the baseline.
            int shown = 0;
            for (int row = 0; row < XObjectPropertyDisplay::C_propertyCount; ++row)
                shown += grid->XisRowShown (row) ? 1 : 0;
            return shown;
        }

        // The rows the grid shows, with their values, kinds and places, as bare widgets.
        void xbuildBaseline()
        {
            using D = XObjectPropertyDisplay;
            bare.setBounds (grid->getBounds());
            for (int row = 0; row < D::C_propertyCount; ++row)
            {
                // Hidden rows get no bare widget, so the baseline carries only what the grid
                // displays.
                if (! grid->XisRowShown (row))
                    continue;
                auto bareRow = std::make_unique<XBareRow>();
                bareRow->name = D::C_PropertyName[row];
                bareRow->label.setFont (Font (XLookAndFeel::C_fontSizeMedium, Font::plain));
                bareRow->label.setJustificationType (Justification::centredRight);
                bareRow->label.setTooltip (D::C_PropertyTooltip[row]);
                bareRow->labelBounds = grid->XgetPropertyLabel (row)->getBounds();
                auto* box = grid->XgetPropertyBox (row);
                bareRow->inputBounds = box->XgetPropertyUI()->getBounds();
                // The row index doubles as the property ID. The cast is there because the list is
                // handed out as const while the lookup is made on a non-const reference.
                const auto& data = const_cast<XPropertyDataList&> (grid->XgetPropertyList()).XgetPropertyDataObject ((KorvelPropertyID) row);
                if (auto* combo = dynamic_cast<XBaseComboBox*> (box))
                {
                    auto input = std::make_unique<ComboBox>();
                    const auto& texts = combo->XgetOptionTexts();
                    // Item IDs start at 1 because JUCE reserves 0 for no selection.
                    for (int i = 0; i < texts.size(); ++i)
                        input->addItem (texts[i], i + 1);
                    bareRow->selectedID = jmax (0, combo->XgetComboBox().getSelectedItemIndex());
                    bareRow->input = std::move (input);
                }
                else if (dynamic_cast<XBooleanCheckBox*> (box) != nullptr)
                {
                    bareRow->input = std::make_unique<ToggleButton>();
                    bareRow->on = (bool) data.value;
                }
                else
                {
                    // Any box that is neither a combo box nor a check box is represented by a text
                    // editor showing its value as a string.
                    bareRow->input = std::make_unique<TextEditor>();
                    bareRow->text = data.value.toString();
                }
                // Registered before the row moves into the vector; moving the unique_ptr leaves
                // the row object where it is, so the child pointers stay good.
                bare.addAndMakeVisible (bareRow->label);
                bare.addAndMakeVisible (*bareRow->input);
                bare.rows.push_back (std::move (bareRow));
            }
            // Stacks an outline per shown group. A group of height 100 gives a box from y = 3 to
            // 127, and the next starts at 133, leaving a gap of 6 pixels.
            int y = 3;
            for (int group = 0; group < D::C_groupCount; ++group)
                if (grid->XisGroupShown (group))
                {
                    bare.groupBoxes.add ({ 5, y, C_gridWidth - 10, grid->XgetGroupHeight (group) + 24 });
                    y += grid->XgetGroupHeight (group) + 30;
                }
        }

        int level = 0;
        std::unique_ptr<XCardTest::XEmbeddedDefinitions> definitions;
        std::unique_ptr<XTaldorControlPanelContainer> page;
        std::unique_ptr<XControlDisplay> display;
        // Not owned; passed by address to each load.
        Array<XGUISizableComponent*> views;
        std::unique_ptr<XObjectPropertyDisplay> grid;
        XBareGrid bare;
        Image image;
    };
}

// The bare widgets taking the same values and painting: the baseline.
static void BM_PropertyGridBareWidgets (benchmark::State& state)
{
    XPropertyGridBench bench;
    for (auto _ : state)
    {
        bench.xfillAndPaintBaseline();
        // Reading a pixel back gives the optimiser a visible use of the painted image.
        benchmark::DoNotOptimize (bench.image.getPixelAt (1, 1));
    }
    state.counters["rows"] = (double) bench.bare.rows.size();
}
BENCHMARK (BM_PropertyGridBareWidgets)->Unit (benchmark::kMillisecond);

// Loading 50 selected control views into the property grid and painting it. "baseline_ratio" is
// its time over the bare widgets measured alternately in the same run (goal: at most 2);
// "selected" counts the views loaded and "rows" the rows shown.
static void BM_PropertyGridLoadFiftyControls (benchmark::State& state)
{
    XPropertyGridBench bench;
    double grid = 0, baseline = 0;
    for (auto _ : state)
    {
        // Timed twice over: by the framework for the reported time and by this sum for the ratio.
        // The baseline runs while the framework's timer is paused, so it affects only the ratio.
        grid += xgridSecondsOf ([&] { bench.xloadAndPaintGrid(); });
        state.PauseTiming();
        baseline += xgridSecondsOf ([&] { bench.xfillAndPaintBaseline(); });
        state.ResumeTiming();
    }
    // Counts the views actually collected, not C_gridControls, so a control that produced no
    // sizable view shows up as a number below 50.
    state.counters["selected"] = (double) bench.views.size();
    state.counters["rows"] = (double) bench.xshownRows();
    // Reports 0 instead of dividing by zero when no baseline time was gathered.
    state.counters["baseline_ratio"] = baseline > 0 ? grid / baseline : 0.0;
}
BENCHMARK (BM_PropertyGridLoadFiftyControls)->Unit (benchmark::kMillisecond);
