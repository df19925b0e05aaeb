/*
 * Builds one schematic in memory, shows it in a real editor and rebuilds the same picture from
 * plain components, then times painting and dragging on both sides. XSchematicBench holds
 * everything: its constructor makes the project, blocks and wires, then the editor, and last the
 * bare copy, which needs the corners the editor's link views have routed. Both sides paint into
 * one shared image by a direct call, so no window or message loop takes part. Each benchmark
 * builds its own bench before its loop, which keeps that cost out of the timing. The ratio
 * counters come from separate clock readings, while the benchmark's own time is paused around the
 * baseline.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XSchematicViewTestSupport.h"
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPModuleComponent.h"
#include "KorvelUtility/XLogger.h"
#include "support/FakeProjectContainer.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

/*  A DSP schematic of 200 gain blocks of 8 inputs and 8 outputs joined by 1,000 wires, shown in
    the schematic editor, against bare framework components that draw the same rectangles, names,
    pin glyphs, labels and polylines (the baseline, measured alternately in the same run):
    - painting the whole editor (goal: at most twice the bare painting);
    - one delivered drag of 50 selected blocks with their wires until painted, against moving 50
      bare components, rebuilding 1,000 bare paths and painting (goal: at most three times). */
namespace
{
    // Keep this a multiple of C_schematicColumns: the row count is an integer division (200 / 20 =
    // 10), so a partly filled last row would lie outside the container and the editor.
    constexpr int C_schematicBlocks = 200;
    constexpr int C_schematicPins = 8;
    constexpr int C_schematicWires = 1000;
    // Must not exceed the number of blocks made, because xdragBaseline indexes the bare blocks up
    // to this count without a check.
    constexpr int C_schematicDragged = 50;
    constexpr int C_schematicColumns = 20;
    constexpr int C_schematicPitchX = 160;
    constexpr int C_schematicPitchY = 170;
    constexpr int C_schematicBlockWidth = 100;
    constexpr int C_schematicBlockHeight = 130;
    constexpr KorvelObjectID C_schematicGainID = 5;
    // The maker installed by the XSchematicBench constructor answers to this ID alone, and the
    // project is created through it, so both places must use the same constant.
    constexpr KorvelObjectID C_schematicProjectID = 6167401;

    // Wall time in seconds on a clock that never runs backwards. It is read apart from the
    // benchmark's own timer, so it also works while that timer is paused.
    double xschematicSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    //==============================================================================
    // The bare baseline: a block that draws what a module block draws, pins and wires as
    // components of their own as the views are.
    class XBarePin : public Component
    {
    public:
        XBarePin (const Path* glyph, Colour colour) : shape (glyph), fill (colour)    { setSize (15, 10); }
        void paint (Graphics& g) override
        {
            g.setColour (fill);
            if (shape != nullptr)
                g.fillPath (*shape);
        }
        // Borrowed, not owned: the pins of a kind share one glyph, which must outlive them. A null
        // glyph is allowed and leaves the pin blank.
        const Path* shape;
        Colour fill;
    };

    // The pins are kept inputs first, then outputs, so output i sits at index inputs.size() + i.
    // The constructor and resized both rely on that order.
    class XBareBlock : public Component
    {
    public:
        XBareBlock (const String& blockName, const StringArray& inputLabels, const StringArray& outputLabels)
            : title (blockName), inputs (inputLabels), outputs (outputLabels)
        {
            for (int i = 0; i < inputs.size(); ++i)
                pins.push_back (std::make_unique<XBarePin> (XGUIConstant::C_audioInputPath, XGUIConstant::C_localIOConnectedColour));
            for (int i = 0; i < outputs.size(); ++i)
                pins.push_back (std::make_unique<XBarePin> (XGUIConstant::C_audioOutputPath, XGUIConstant::C_localIOConnectedColour));
            for (auto& pin : pins)
                addAndMakeVisible (*pin);
        }

        // Runs when the block first gets its size, after the constructor has added the pins; a
        // later move without a size change does not come here. At a width of 100 the inputs start
        // at x 3 and the outputs at 82. A pin is 15 wide, so both sides keep a margin of 3. Rows
        // are 10 apart, the height of a pin, and the eighth ends at y 115.
        void resized() override
        {
            for (int i = 0; i < inputs.size(); ++i)
                pins[(size_t) i]->setTopLeftPosition (3, 35 + 10 * i);
            for (int i = 0; i < outputs.size(); ++i)
                pins[(size_t) (inputs.size() + i)]->setTopLeftPosition (getWidth() - 18, 35 + 10 * i);
        }

        void paint (Graphics& g) override
        {
            const auto area = getLocalBounds().toFloat();
            g.setColour (XGUIConstant::C_dspModuleDefaultBaseColour);
            g.fillRoundedRectangle (area, 5.0f);
            // The outline is drawn half a pixel inside the bounds, since a stroke lies centred on
            // its line and the outer half would otherwise be clipped.
            g.setColour (Colours::black);
            g.drawRoundedRectangle (area.reduced (0.5f), 5.0f, 1.0f);
            g.setColour (Colours::lightgrey);
            g.fillRoundedRectangle (3.0f, 2.0f, (float) getWidth() - 6.0f, 15.0f, 5.0f);
            g.setColour (Colours::black);
            g.drawText (title, 3, 2, getWidth() - 6, 15, Justification::centred, true);
            // Set after the title is drawn, so the small font applies to the pin labels and not to
            // the title.
            g.setFont (Font (XLookAndFeel::C_fontSizeSmall));
            g.setColour (Colours::white);
            // The labels fill the space between the pins: at a width of 100 an input label runs
            // from x 18, where its pin ends, to 47, and an output label from 50 to 79, three
            // pixels short of its pin.
            for (int i = 0; i < inputs.size(); ++i)
                g.drawText (inputs[i], 18, 34 + 10 * i, getWidth() / 2 - 21, 10, Justification::centredLeft, true);
            for (int i = 0; i < outputs.size(); ++i)
                g.drawText (outputs[i], getWidth() / 2, 34 + 10 * i, getWidth() / 2 - 21, 10, Justification::centredRight, true);
        }

        String title;
        StringArray inputs, outputs;
        std::vector<std::unique_ptr<XBarePin>> pins;
    };

    // A wire: a polyline through its corners, stroked, in a component over its bounds.
    class XBareWire : public Component
    {
    public:
        void setCorners (const Array<Point<float>>& newCorners)
        {
            corners = newCorners;
            rebuild();
        }

        // The corners stay in the parent's coordinates, and the path is a copy shifted to the
        // component's own origin. Two pixels are added on each side because a straight wire has
        // bounds without height or width and would have no area to paint in. A wire from (120, 65)
        // to (180, 65) gets bounds of 64 by 4 at (118, 63) and is drawn from (2, 2) to (62, 2).
        void rebuild()
        {
            Path line;
            line.startNewSubPath (corners.getFirst());
            for (int i = 1; i < corners.size(); ++i)
                line.lineTo (corners[i]);
            const auto bounds = line.getBounds().getSmallestIntegerContainer().expanded (2);
            path = line;
            path.applyTransform (AffineTransform::translation ((float) -bounds.getX(), (float) -bounds.getY()));
            setBounds (bounds);
        }

        // Replaces the two ends and leaves the corners between them, so nothing is routed again.
        // It expects at least two corners, which xbuildBaseline provides by adding a start and an
        // end to each wire.
        void move (Point<float> start, Point<float> end)
        {
            corners.set (0, start);
            corners.set (corners.size() - 1, end);
            rebuild();
        }

        bool hitTest (int, int) override    { return false; }
        void paint (Graphics& g) override
        {
            g.setColour (XGUIConstant::C_localLinkColour);
            g.strokePath (path, PathStrokeType (1.0f));
        }

        Array<Point<float>> corners;
        Path path;
    };

    //==============================================================================
    struct XSchematicBench
    {
        XSchematicBench()
        {
            // The level is saved before it is changed, so that the destructor can put it back for
            // the benchmarks that follow in the same process.
            level = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            // Must come before xbuildBaseline: the bare pins take their glyph pointers and colours
            // from these constants when they are constructed.
            XGUIConstant::XinitializeConstant();
            XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeController);
            // Installed before the project is created, since that call depends on it. Any other
            // ID, the gain block's included, gets a null pointer from this maker.
            XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&) -> XBaseObject*
            {
                if (id != C_schematicProjectID)
                    return nullptr;
                auto* made = new korveltest::FakeProjectContainer();
                made->XinitContainerChecker (true, true);
                return made;
            });

            project.reset (dynamic_cast<korveltest::FakeProjectContainer*> (XBaseObject::XcreateObject (C_schematicProjectID, nullptr, nullptr)));
            if (project == nullptr)
                throw std::runtime_error ("no project made");
            const int rows = C_schematicBlocks / C_schematicColumns;
            project->XsetContainerSize (C_schematicColumns * C_schematicPitchX, rows * C_schematicPitchY);

            for (int b = 0; b < C_schematicBlocks; ++b)
            {
                auto* made = XBaseObject::XcreateObject (C_schematicGainID, project.get(), nullptr);
                auto* module = dynamic_cast<XDSPModuleComponent*> (made);
                // An object of another type is deleted and its place in the grid stays empty, so
                // modules may hold fewer entries than C_schematicBlocks. The wiring below
                // therefore counts with modules.size().
                if (module == nullptr)
                {
                    delete made;
                    continue;
                }
                module->XsetName ("Gain " + String (b + 1));
                // Fills the grid row by row: block 45 is in column 5 of row 2, at x 820 and y 360.
                // The pitch leaves gaps of 60 pixels across and 40 down between blocks.
                module->XsetComponentPosition (20 + (b % C_schematicColumns) * C_schematicPitchX, 20 + (b / C_schematicColumns) * C_schematicPitchY);
                module->XsetComponentSize (C_schematicBlockWidth, C_schematicBlockHeight);
                module->XsetNumberOfInGroup (C_schematicPins);
                project->XaddChild (made);
                modules.push_back (module);
            }

            // Wire w joins output w / blocks of block w % blocks to the same input of the next
            // block: every input takes at most one wire.
            for (int w = 0; w < C_schematicWires && ! modules.empty(); ++w)
            {
                // With 200 blocks, wire 450 leaves output 2 of block 50 for input 2 of block 51,
                // and wires from block 199 wrap round to block 0. The 1,000 wires use pins 0 to 4
                // of each block.
                const int from = w % (int) modules.size();
                const int pin = (w / (int) modules.size()) % C_schematicPins;
                auto* source = modules[(size_t) from];
                auto* dest = modules[(size_t) ((from + 1) % (int) modules.size())];
                if (auto* point = source->XgetOutputPoint (pin))
                    if (point->XcreateNewOutputLink (source->XgetComponentID(), pin, dest->XgetComponentID(), pin) != nullptr)
                        ++wires;
            }

            // The editor is made once the project is complete, so its views are created in one go
            // from the finished blocks and links.
            editor = std::make_unique<XSchematicViewTest::XSchematicTestEditor> (project.get());
            editor->setBounds (0, 0, C_schematicColumns * C_schematicPitchX, rows * C_schematicPitchY);
            editor->XinstantiateContainerGUIComponent();
            // A software image keeps its pixels in main memory, so both sides are drawn by the
            // same software renderer whatever the machine's graphics support.
            image = Image (Image::ARGB, editor->getWidth(), editor->getHeight(), true, SoftwareImageType());

            xbuildBaseline();
        }

        ~XSchematicBench()
        {
            // The order matters: the views go before the data model they show, and the project
            // goes before the maker that made it is removed.
            editor.reset();
            project.reset();
            XBaseObject::XsetTestObjectMaker (nullptr);
            XLogger::C_CurrentLogLevel = level;
        }

        // The views of the first blocks selected, as a rubber band leaves them.
        void xselectDragged()
        {
            // The start and end calls bracket the whole set. The first 50 blocks are rows 0 and 1
            // and half of row 2; a block without a view is passed over.
            editor->XguiStartSelectRequestHandler();
            for (int b = 0; b < C_schematicDragged && b < (int) modules.size(); ++b)
                if (auto* view = editor->XgetChildComponent (modules[(size_t) b]->XgetComponentID()))
                    editor->XguiComponentMultipleSelectRequestHandler (view);
            editor->XguiEndSelectRequestHandler();
        }

        int xlinkViews() const
        {
            int count = 0;
            for (int i = 0; i < editor->getNumChildComponents(); ++i)
                count += dynamic_cast<XGUILink*> (editor->getChildComponent (i)) != nullptr ? 1 : 0;
            return count;
        }

        void xpaintEditor()
        {
            // Paints over what the image already holds, without clearing it. The baseline does the
            // same in the same image, so the two differ only in the components painted.
            Graphics g (image);
            editor->paintEntireComponent (g, true);
        }

        void xpaintBaseline()
        {
            Graphics g (image);
            bare.paintEntireComponent (g, true);
        }

        // One drag step delivered to the editor, as a view's mouse drag reports it, then painted.
        void xdragEditor (int step)
        {
            // Each step is a complete gesture with its own start and end, so the work done at both
            // is part of the measured time.
            editor->XguiComponentStartMoveResizeRequestHandler();
            editor->XguiComponentDragRequestHandler (step, step, 0, 0);
            editor->XguiComponentEndMoveResizeRequestHandler();
            xpaintEditor();
        }

        void xdragBaseline (int step)
        {
            for (int b = 0; b < C_schematicDragged; ++b)
                bareBlocks[(size_t) b]->setTopLeftPosition (bareBlocks[(size_t) b]->getPosition() + Point<int> (step, step));
            // Every wire is rebuilt, moved or not. In the full schematic only 255 of the 1,000
            // touch a dragged block: those leaving blocks 0 to 49 and block 199, five each.
            for (size_t w = 0; w < bareWires.size(); ++w)
            {
                auto& wire = *bareWires[w];
                const auto& ends = bareEnds[w];
                const auto start = bareBlocks[(size_t) ends.source]->getPosition().toFloat() + Point<float> ((float) C_schematicBlockWidth, 45.0f + 10.0f * (float) ends.pin);
                const auto end = bareBlocks[(size_t) ends.dest]->getPosition().toFloat() + Point<float> (0.0f, 45.0f + 10.0f * (float) ends.pin);
                wire.move (start, end);
            }
            xpaintBaseline();
        }

        void xbuildBaseline()
        {
            bare.setBounds (editor->getLocalBounds());
            // Bare blocks are added in the order of modules, so one index means the same block in
            // both lists. The wire ends found by xindexOf depend on this.
            for (auto* module : modules)
            {
                StringArray inputs, outputs;
                for (int i = 0; i < module->XgetNumberOfInputConnection(); ++i)
                    inputs.add (module->XgetInputPoint (i)->XgetPointLabel());
                for (int i = 0; i < module->XgetNumberOfOutputConnection(); ++i)
                    outputs.add (module->XgetOutputPoint (i)->XgetPointLabel());
                auto block = std::make_unique<XBareBlock> (module->XgetComponentName(), inputs, outputs);
                block->setBounds (module->XgetComponentX(), module->XgetComponentY(), module->XgetComponentWidth(), module->XgetComponentHeight());
                bare.addAndMakeVisible (*block);
                bareBlocks.push_back (std::move (block));
            }
            // The same wires, through the corners that the link views routed.
            for (int i = 0; i < editor->getNumChildComponents(); ++i)
                if (auto* link = dynamic_cast<XGUILink*> (editor->getChildComponent (i)))
                {
                    Array<Point<float>> corners;
                    corners.add ({ (float) link->XgetStartX(), (float) link->XgetStartY() });
                    for (int p = 0; p < link->XgetNumberOfPoints(); ++p)
                        corners.add ({ (float) link->XgetPointX (p), (float) link->XgetPointY (p) });
                    corners.add ({ (float) link->XgetEndX(), (float) link->XgetEndY() });
                    auto wire = std::make_unique<XBareWire>();
                    wire->setCorners (corners);
                    bare.addAndMakeVisible (*wire);
                    bareWires.push_back (std::move (wire));

                    auto* sourceView = link->XgetSourceComponentView();
                    auto* destView = link->XgetDestComponentView();
                    bareEnds.push_back ({ xindexOf (sourceView), xindexOf (destView), link->XgetLinkBehavior() == 0 ? 0 : 0 });
                }
            // The pin follows from the wire's position by the arithmetic that wired the blocks:
            // wire 450 of 200 blocks gets pin 2. This holds as long as the link views are listed
            // in the order in which their wires were made.
            for (size_t w = 0; w < bareEnds.size(); ++w)
                bareEnds[w].pin = (int) (w / modules.size()) % C_schematicPins;
        }

        int xindexOf (XGUIConnectivityComponent* view) const
        {
            // A linear search that runs only while the baseline is built, outside the timing. A
            // null view or an unknown block gives index 0, so the result is a valid index whenever
            // there are blocks.
            for (size_t b = 0; b < modules.size(); ++b)
                if (view != nullptr && view->XgetDataModel() == modules[b])
                    return (int) b;
            return 0;
        }

        struct XEnds
        {
            int source, dest, pin;
        };

        int level = 0;
        std::unique_ptr<korveltest::FakeProjectContainer> project;
        // Borrowed pointers to the project's children, not deleted here; they must not be used
        // once the project is reset.
        std::vector<XDSPModuleComponent*> modules;
        int wires = 0;
        std::unique_ptr<XSchematicViewTest::XSchematicTestEditor> editor;
        Image image;
        // Declared before its blocks and wires, so these are destroyed first and each leaves its
        // parent while that still exists.
        Component bare;
        std::vector<std::unique_ptr<XBareBlock>> bareBlocks;
        std::vector<std::unique_ptr<XBareWire>> bareWires;
        std::vector<XEnds> bareEnds;
    };
}

// The bare components painting the same blocks, pins, labels and wires: the baseline.
static void BM_PaintSchematicBareComponents (benchmark::State& state)
{
    // The editor is built here too, although it is not painted, because the bare wires copy its
    // routes.
    XSchematicBench bench;
    for (auto _ : state)
    {
        bench.xpaintBaseline();
        benchmark::DoNotOptimize (bench.image.getPixelAt (1, 1));
    }
    state.counters["wires"] = (double) bench.bareWires.size();
}
BENCHMARK (BM_PaintSchematicBareComponents)->Unit (benchmark::kMillisecond);

// Painting the schematic editor with 200 blocks and 1,000 wires. "baseline_ratio" is its time
// over the bare painting measured alternately in the same run (goal: at most 2); "wires" counts
// the wire views shown (1,000).
static void BM_PaintSchematicEditor (benchmark::State& state)
{
    XSchematicBench bench;
    double views = 0, baseline = 0;
    for (auto _ : state)
    {
        views += xschematicSecondsOf ([&] { bench.xpaintEditor(); });
        // Pausing keeps the baseline out of the reported time, which covers the editor alone.
        // Alternating the two in one loop lets a change in machine load affect both sides of the
        // ratio.
        state.PauseTiming();
        baseline += xschematicSecondsOf ([&] { bench.xpaintBaseline(); });
        state.ResumeTiming();
    }
    state.counters["blocks"] = (double) bench.modules.size();
    state.counters["wires"] = (double) bench.xlinkViews();
    // Without measured baseline time the ratio is reported as 0 instead of dividing by zero.
    state.counters["baseline_ratio"] = baseline > 0 ? views / baseline : 0.0;
}
BENCHMARK (BM_PaintSchematicEditor)->Unit (benchmark::kMillisecond);

// One drag step of 50 selected blocks with their wires, delivered to the editor and painted.
// "baseline_ratio" is its time over moving 50 bare blocks, rebuilding the 1,000 bare wire paths
// and painting them, measured alternately in the same run (goal: at most 3).
static void BM_DragFiftySchematicBlocks (benchmark::State& state)
{
    XSchematicBench bench;
    // Selected once: the steps that follow all act on this selection, and the "selected" counter
    // reads it after the loop.
    bench.xselectDragged();
    // One step first, outside the timing: the dragged block and its first wire's start move.
    auto* first = dynamic_cast<XGUISizableComponent*> (bench.editor->XgetChildComponent (bench.modules.front()->XgetComponentID()));
    auto* out = first != nullptr ? dynamic_cast<XGUIConnectivityComponent*> (first)->XgetOutputGUIPointObject (0) : nullptr;
    auto* wire = out != nullptr && ! out->XgetOutputLinks().isEmpty() ? out->XgetOutputLinks()[0] : nullptr;
    // Positions are read before the step, so the two counters show how far the drag really moved a
    // block and its wire. A value of 0 means nothing moved or no view was found.
    const int blockBefore = first != nullptr ? first->getX() : 0;
    const int wireBefore = wire != nullptr ? wire->XgetStartX() : 0;
    bench.xdragEditor (10);
    state.counters["block_moved_px"] = first != nullptr ? first->getX() - blockBefore : 0;
    state.counters["wire_moved_px"] = wire != nullptr ? wire->XgetStartX() - wireBefore : 0;
    // Takes the trial step back, so the timed steps begin from the layout that the bare copy was
    // built from.
    bench.xdragEditor (-10);
    double views = 0, baseline = 0;
    int step = 10;
    for (auto _ : state)
    {
        views += xschematicSecondsOf ([&] { bench.xdragEditor (step); });
        state.PauseTiming();
        baseline += xschematicSecondsOf ([&] { bench.xdragBaseline (step); });
        // The sign changes after both sides have used the step, so editor and baseline make the
        // same move. Going 10 forward and 10 back keeps the blocks from drifting out of the image
        // over many iterations.
        step = -step;
        state.ResumeTiming();
    }
    state.counters["selected"] = (double) bench.editor->XgetNumberOfSelectedComponents();
    state.counters["baseline_ratio"] = baseline > 0 ? views / baseline : 0.0;
}
BENCHMARK (BM_DragFiftySchematicBlocks)->Unit (benchmark::kMillisecond);
