/*
 * Builds a project full of device objects, lets a schematic editor make their views, and times the
 * painting of that editor into an in-memory image against plain JUCE components drawing the same
 * content. XBench holds the whole scene: its constructor makes the definitions, units, project,
 * devices, editor and image in that order, and copies the bare cards from the finished views last.
 * The benchmark functions each build one XBench outside the timed loop, then call its paint
 * methods, which share the one image. The counters they report show whether the scene was built in
 * full, without which the timings mean little.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/XBellaforteDSPDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceCardTestSupport.h"
#include "KorvelUtility/XLogger.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

/*  A system view of 100 device cards of 16 inputs and 16 outputs each (Bellaforte processors of
    the designer tables, half of them mapped to registered units), painted whole, against bare
    framework components that draw the same fills, frames, name strips, pictures, pins, point
    labels and mapping lines (the baseline, measured alternately in the same run). Goal: the
    cards cost at most twice the bare painting. */
namespace XDeviceCardPaintBench
{
    constexpr int C_cards = 100;
    constexpr int C_sidePoints = 16;
    constexpr int C_columns = 10;
    // The pitch exceeds the card size, leaving gaps of 40 across and 20 down, so neighbouring
    // cards do not overlap. Raising the card size past the pitch would change what is painted.
    constexpr int C_pitchX = 200;
    constexpr int C_pitchY = 240;
    constexpr int C_cardWidth = 160;
    constexpr int C_cardHeight = 220;
    constexpr KorvelObjectID C_processorID = 701500;
    constexpr uint64 C_firstUnitID = 0x0000BB000001ull;

    // Wall-clock time of one call, in seconds, on a monotonic clock, so an adjustment of the
    // system time cannot distort it.
    double xsecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    //==============================================================================
    // The bare baseline: a card that draws what a device card draws, its pins as components of
    // their own as the point views are.
    class XBarePin : public Component
    {
    public:
        explicit XBarePin (Rectangle<int> area)    { setBounds (area); }
        void paint (Graphics& g) override
        {
            g.setColour (Colour (0xFFFF0000));
            g.fillRect (getLocalBounds());
        }
    };

    class XBareCard : public Component
    {
    public:
        XBareCard (const String& cardName, const Image& cardPicture, const StringArray& inputLabels,
                   const StringArray& outputLabels, const String& mappingLine, Colour lineColour, Colour bodyColour,
                   const Array<Rectangle<int>>& pinAreas)
            : title (cardName), picture (cardPicture), inputs (inputLabels), outputs (outputLabels),
              line (mappingLine), lineInk (lineColour), body (bodyColour)
        {
            // The pins are held by pointer because a JUCE component cannot be copied or moved.
            // addAndMakeVisible does not take ownership, so the vector must keep them alive as
            // long as the card shows them.
            for (const auto& area : pinAreas)
                pins.push_back (std::make_unique<XBarePin> (area));
            for (auto& pin : pins)
                addAndMakeVisible (*pin);
        }

        void paint (Graphics& g) override
        {
            const auto area = getLocalBounds().toFloat();
            g.setColour (body);
            g.fillRoundedRectangle (area, 5.0f);
            g.setColour (Colours::black);
            g.drawRoundedRectangle (area.reduced (1.0f), 3.0f, 1.0f);
            g.fillRoundedRectangle (3.0f, 2.0f, (float) getWidth() - 6.0f, 15.0f, 5.0f);
            g.setColour (Colours::white);
            g.drawText (title, 3, 2, getWidth() - 6, 15, Justification::centred, true);
            // A device without a picture resource arrives here with an invalid Image and simply
            // gets no picture.
            if (picture.isValid())
                g.drawImageAt (picture, (getWidth() - picture.getWidth()) / 2, 20);
            g.setFont (Font (XLookAndFeel::C_fontSizeSmall));
            g.setColour (Colours::black);
            // Rows are 10 high from y = 34, so the sixteenth label ends at 34 + 10 * 16 = 194,
            // above the mapping line, which starts at 205 on a card 220 high. At a width of 160
            // the inputs take x from 18 to 77 and the outputs 80 to 139, so the two columns stay
            // apart.
            for (int i = 0; i < inputs.size(); ++i)
                g.drawText (inputs[i], 18, 34 + 10 * i, getWidth() / 2 - 21, 10, Justification::centredLeft, true);
            for (int i = 0; i < outputs.size(); ++i)
                g.drawText (outputs[i], getWidth() / 2, 34 + 10 * i, getWidth() / 2 - 21, 10, Justification::centredRight, true);
            g.setColour (lineInk);
            g.drawText (line, 0, getHeight() - 15, getWidth(), 15, Justification::centred, true);
        }

        String title;
        Image picture;
        StringArray inputs, outputs;
        String line;
        Colour lineInk, body;
        std::vector<std::unique_ptr<XBarePin>> pins;
    };

    //==============================================================================
    struct XBench
    {
        // The order matters: the definitions must be loaded and revised before a device is created
        // from them, a unit registered before a device is mapped to it, and the views instantiated
        // before the baseline is copied from them.
        XBench()
        {
            // The level is global to the process, so it is kept here for the destructor to put
            // back; logging during painting would otherwise count in the timings.
            level = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            XGUIConstant::XinitializeConstant();
            tables = std::make_unique<XDeviceCardTest::XDesignerTables>();
            StringPairArray revision;
            revision.set ("CONF_MAP", "TRUE");
            revision.set ("PHYSICAL_MODEL", "BF-8");
            XDeviceCardTest::xreviseDeviceDefinition (C_processorID, revision);
            units = std::make_unique<XDeviceCardTest::XCardRegistry>();

            project = std::make_unique<korveltest::FakeProjectContainer>();
            project->XinitContainerChecker (true, true);
            const int rows = C_cards / C_columns;
            project->XsetContainerSize (C_columns * C_pitchX, rows * C_pitchY);

            for (int c = 0; c < C_cards; ++c)
            {
                auto* made = XBaseObject::XcreateObject (C_processorID, project.get(), nullptr);
                auto* device = dynamic_cast<XBellaforteDSPDevice*> (made);
                // The cast gives null both when nothing was created and when the object is of
                // another class; deleting a null pointer does nothing, so both cases end here. The
                // scene then has a card fewer, which the "cards" counter shows.
                if (device == nullptr)
                {
                    delete made;
                    continue;
                }
                device->XsetName ("Processor " + String (c + 1));
                // Cards fill row by row. Card 99 is in column 9 of row 9, at x = 20 + 1800 = 1820
                // and y = 10 + 2160 = 2170; it ends at 1980 by 2390, inside the container of 2000
                // by 2400.
                device->XsetComponentPosition (20 + (c % C_columns) * C_pitchX, 10 + (c / C_columns) * C_pitchY);
                device->XsetComponentSize (C_cardWidth, C_cardHeight);
                device->XsetNumberOfInputConnection (C_sidePoints);
                device->XsetNumberOfOutputConnection (C_sidePoints);
                // Even indexes are mapped, 0 to 98, which makes 50 of the 100. Adding the index to
                // the first ID gives each unit an ID of its own.
                if (c % 2 == 0)
                {
                    const uint64 unit = C_firstUnitID + (uint64) c;
                    units->xaddBellaforte (unit, "Unit " + String (c), "BF-8");
                    device->XmapPhysicalDevice ((int64) unit);
                }
                project->XaddChild (made);
                devices.push_back (device);
            }

            editor = std::make_unique<XSchematicViewTest::XSchematicTestEditor> (project.get());
            editor->setBounds (0, 0, C_columns * C_pitchX, rows * C_pitchY);
            editor->XinstantiateContainerGUIComponent();
            // A software image keeps the pixels in ordinary memory whatever the platform's native
            // image type is, so both sides are drawn by JUCE's software renderer.
            image = Image (Image::ARGB, editor->getWidth(), editor->getHeight(), true, SoftwareImageType());
            xbuildBaseline();
        }

        ~XBench()
        {
            // The editor goes first because it was built on a raw pointer to the project, and the
            // project goes before the units and tables its devices were made with. The log level
            // comes back last, so the teardown is quiet too.
            editor.reset();
            project.reset();
            units.reset();
            tables.reset();
            XLogger::C_CurrentLogLevel = level;
        }

        // Null when the editor has no view for the device or the view is of another class; callers
        // skip such a device.
        XDeviceGUIComponent* xcardOf (XBellaforteDSPDevice& device) const
        {
            return dynamic_cast<XDeviceGUIComponent*> (editor->XgetChildComponent (device.XgetComponentID()));
        }

        // Points shown on the cards (32 a card when all were built).
        int xpointViews() const
        {
            int count = 0;
            for (auto* device : devices)
                if (auto* card = xcardOf (*device))
                    count += card->XgetNumberOfInputs() + card->XgetNumberOfOutputs();
            return count;
        }

        void xpaintCards()
        {
            // paintEntireComponent draws the component with all its visible children straight into
            // the image, so no window is needed.
            Graphics g (image);
            editor->paintEntireComponent (g, true);
        }

        void xpaintBaseline()
        {
            Graphics g (image);
            bare.paintEntireComponent (g, true);
        }

        // The same cards from what the card views show: name, picture, labels, pin places and
        // the mapping line.
        void xbuildBaseline()
        {
            bare.setBounds (editor->getLocalBounds());
            for (auto* device : devices)
            {
                auto* card = xcardOf (*device);
                if (card == nullptr)
                    continue;
                StringArray inputs, outputs;
                Array<Rectangle<int>> pinAreas;
                // A missing point is skipped, so labels and pins hold just the points that exist.
                // Input and output pins share one array, as they are painted alike.
                for (int i = 0; i < card->XgetNumberOfInputs(); ++i)
                    if (auto* point = card->XgetInputGUIPointObject (i))
                    {
                        inputs.add (point->XgetPointLabel());
                        pinAreas.add (point->getBounds());
                    }
                for (int i = 0; i < card->XgetNumberOfOutputs(); ++i)
                    if (auto* point = card->XgetOutputGUIPointObject (i))
                    {
                        outputs.add (point->XgetPointLabel());
                        pinAreas.add (point->getBounds());
                    }
                const bool mapped = device->XisDeviceMappedAndConnected();
                int size = 0;
                const char* data = BinaryData::getNamedResource (device->XgetDeviceImageName().toRawUTF8(), size);
                // An unknown resource name gives null data and so an empty picture. ImageCache
                // hands cards with the same picture one decoded image instead of decoding it for
                // each card.
                const auto picture = data != nullptr ? ImageCache::getFromMemory (data, size) : Image();
                // The MAC address is read only in the mapped branch, since the pointer is
                // dereferenced there. An unmapped body is given an alpha of 0.6, so its fill has
                // to be blended with what lies beneath.
                auto bareCard = std::make_unique<XBareCard> (
                    device->XgetComponentName(), picture, inputs, outputs,
                    "Mac : " + (mapped ? XUtility::XconvertMacAddressToString (device->XgetDeviceMac()->data()) : String ("Not Mapped")),
                    mapped ? XDeviceGUIComponent::C_mappedLineColour : XDeviceGUIComponent::C_unmappedLineColour,
                    mapped ? XGUIConstant::C_deviceDefaultBaseColour
                           : XGUIConnectivityComponent::XcolourWithAlpha (XGUIConstant::C_deviceMappableBaseColour, 0.6f),
                    pinAreas);
                bareCard->setBounds (card->getBounds());
                bare.addAndMakeVisible (*bareCard);
                bareCards.push_back (std::move (bareCard));
            }
        }

        int level = 0;
        std::unique_ptr<XDeviceCardTest::XDesignerTables> tables;
        std::unique_ptr<XDeviceCardTest::XCardRegistry> units;
        std::unique_ptr<korveltest::FakeProjectContainer> project;
        // Plain pointers to devices that were handed to the project; they are not deleted through
        // this list and must not be used once the project is reset.
        std::vector<XBellaforteDSPDevice*> devices;
        std::unique_ptr<XSchematicViewTest::XSchematicTestEditor> editor;
        Image image;
        // Declared before bareCards, so the cards are destroyed first and detach themselves from a
        // parent that still exists.
        Component bare;
        std::vector<std::unique_ptr<XBareCard>> bareCards;
    };
}

// The bare components painting the same fills, frames, texts and pins: the baseline.
static void BM_PaintDeviceCardsBareComponents (benchmark::State& state)
{
    XDeviceCardPaintBench::XBench bench;
    for (auto _ : state)
    {
        bench.xpaintBaseline();
        // Reading a pixel makes the painted result count as used, so the work cannot be optimised
        // away.
        benchmark::DoNotOptimize (bench.image.getPixelAt (1, 1));
    }
    state.counters["cards"] = (double) bench.bareCards.size();
}
BENCHMARK (BM_PaintDeviceCardsBareComponents)->Unit (benchmark::kMillisecond);

// Painting the system view of 100 device cards with 32 points each. "baseline_ratio" is its time
// over the bare painting measured alternately in the same run (goal: at most 2); "cards" and
// "points" count the card and point views shown (100 and 3,200), "mapped" the cards mapped (50).
static void BM_PaintDeviceCards (benchmark::State& state)
{
    XDeviceCardPaintBench::XBench bench;
    double cards = 0, baseline = 0;
    for (auto _ : state)
    {
        cards += XDeviceCardPaintBench::xsecondsOf ([&] { bench.xpaintCards(); });
        // The baseline runs with the benchmark's timer paused, so the reported time covers the
        // device cards alone; its own duration comes from xsecondsOf. Alternating the two in each
        // iteration lets a slow spell of the machine fall on both.
        state.PauseTiming();
        baseline += XDeviceCardPaintBench::xsecondsOf ([&] { bench.xpaintBaseline(); });
        state.ResumeTiming();
    }
    // Each bare card stands for a card view that was found, so this falls below 100 when a device
    // or its view was not made.
    state.counters["cards"] = (double) bench.bareCards.size();
    state.counters["points"] = (double) bench.xpointViews();
    state.counters["mapped"] = (double) std::count_if (bench.devices.begin(), bench.devices.end(),
                                                        [] (XBellaforteDSPDevice* d) { return d->XisDeviceMappedAndConnected(); });
    // A ratio of the summed times, not a mean of ratios: 30 ms of cards over 20 ms of baseline
    // gives 1.5. A baseline of zero reports 0 instead of dividing by it.
    state.counters["baseline_ratio"] = baseline > 0 ? cards / baseline : 0.0;
}
BENCHMARK (BM_PaintDeviceCards)->Unit (benchmark::kMillisecond);
