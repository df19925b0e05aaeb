#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceCardTestSupport.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVDeviceGUIComponent.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "BenchmarkRun.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

/*  The network view's tiles: 1,000 tiles of Cabrelon processors with mixed status and local status
    words (icons, labels, overlays and progress bars shown), each painted whole into an image of
    its size, against 1,000 bare framework components that paint the same rectangles, images and
    texts, with a plain child for every child the tile shows (the baseline, measured alternately
    in the same run). Goal: the tiles cost at most twice the bare painting. */
namespace XNetworkViewPaintBench
{
    constexpr int C_tiles = 1000;
    // A shortest run (the test suite's) paints a tenth of them: filing a unit rewrites the
    // registry's device list, so that the set-up of 1,000 takes most of half a minute.
    int xtileCount()    { return benchrun::isShortest() ? C_tiles / 10 : C_tiles; }
    constexpr int C_tileWidth = 320, C_tileHeight = 160;
    constexpr uint64 C_firstUnitID = 0x0250C3000001ull;
    constexpr int C_rowHeight = 15;

    // Status words and local words the tiles cycle through: quiet, busy, flashing, muted,
    // loading, recovery, sampling-rate error, upgrade failed; progress, clock error, firmware
    // outdated and incompatible, load error.
    constexpr unsigned int C_statusWords[] = { 0x0, 0x1, 0x2, 0x4, 0x20, 0x800, 0x1000, 0x2000, 0x4 | 0x1000 };
    // Tile t takes status entry t % 9 and local entry t % 8. As 9 and 8 share no factor, the same
    // pair of entries recurs only after 72 tiles; tile 9, for instance, takes status entry 0 with
    // local entry 1.
    constexpr unsigned int C_localWords[] = { 0x0, 0x1, 0x2, 0x4, 0x8, 0x40, 0x0, 0x2 | 0x4 };

    double xsecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // A plain child painting what one child of the tile shows.
    class XBareChild : public Component
    {
    public:
        XBareChild (Image picture, String label, Colour fill, Colour ink)
            : image (std::move (picture)), text (std::move (label)), background (fill), textColour (ink) {}

        void paint (Graphics& g) override
        {
            if (! background.isTransparent())
                g.fillAll (background);
            if (image.isValid())
                g.drawImage (image, getLocalBounds().toFloat(), RectanglePlacement::centred);
            if (text.isNotEmpty())
            {
                g.setColour (textColour);
                g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
                g.drawText (text, getLocalBounds(), Justification::centred, true);
            }
        }

        Image image;
        String text;
        Colour background, textColour;
    };

    // A bare tile: name strip, body, picture, the five identity rows and the online badge.
    class XBareTile : public Component
    {
    public:
        XBareTile (const String& tileName, const Image& tilePicture, const StringArray& rowValues, bool isOnline)
            : name (tileName), picture (tilePicture), values (rowValues), online (isOnline)
        {
            // The captions are looked up here, so that painting does no lookup. There must be
            // five, in the order of the five values, because paint indexes both lists by row.
            for (const int id : { 21, 22, 23, 24, 381 })
                captions.add (XLabelText::XgetLabel (id));
        }

        void paint (Graphics& g) override
        {
            const int w = getWidth(), h = getHeight();
            g.setColour (Colours::black);
            g.fillRoundedRectangle (3.0f, 2.0f, (float) w - 6.0f, 15.0f, 5.0f);
            g.setColour (Colours::white);
            g.drawText (name, 3, 2, w - 6, 15, Justification::centred, true);
            // The body begins where the 15-pixel name strip ends, at 2 + 15. A picture 60 pixels
            // high moves the first row to 17 + 66 = 83, and the fifth row then ends at 158, which
            // is also the lower edge of the body in a tile 160 high.
            int top = 17;
            g.setColour (Colour (XNVTileBody));
            g.fillRoundedRectangle (3.0f, (float) top, (float) (w - 6), (float) (h - top - 2), 5.0f);
            if (picture.isValid())
            {
                g.drawImageAt (picture, (w - picture.getWidth() - 6) / 2, top + 3);
                top += picture.getHeight() + 6;
            }
            // Set after the name is drawn, so the name uses the context's default font while the
            // rows and the badge use this one.
            g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
            for (int row = 0; row < 5; ++row)
            {
                const int y = top + row * C_rowHeight;
                g.setColour (Colours::lightgrey);
                g.drawText (captions[row], 3, y, 90, C_rowHeight, Justification::centredRight, true);
                g.setColour (Colours::white);
                g.drawText (values[row], 98, y, w - 97, C_rowHeight, Justification::centredLeft, true);
            }
            g.setColour (online ? Colours::green : Colours::red);
            g.fillRoundedRectangle (5.0f, 3.0f, 30.0f, 13.0f, 5.0f);
            g.setColour (Colours::white);
            g.drawText (online ? "ON" : "OFF", 6, 3, 26, 13, Justification::centred, false);
        }

        static constexpr uint32 XNVTileBody = 0xFF57578E;
        String name;
        Image picture;
        StringArray values, captions;
        bool online;
        std::vector<std::unique_ptr<XBareChild>> children;
    };

    // A text that fails to parse gives a definition as its constructor leaves it, so the returned
    // pointer is never null.
    XTaldorDeviceDefinition::Ptr xmodel()
    {
        String error;
        const auto element = XXMLReader::XparseText ("<DEFINITION ID=\"700000\" NAME=\"NVBENCH\" DESC=\"Bench Processor\" "
                                                     "MANUFACTURER=\"Korvel\" IMAGE=\"device_cab_dsp_png\" FLASH=\"TRUE\" MUTE=\"TRUE\" "
                                                     "CHECK_CLOCK=\"TRUE\" FWTYPE=\"Cabrelon_img\"/>", error);
        XTaldorDeviceDefinition::Ptr made (new XTaldorDeviceDefinition());
        if (element != nullptr)
            made->XloadXML (element.get());
        return made;
    }

    struct XBench
    {
        // The log level is global state: it is saved and changed before units are registered, and
        // the destructor puts it back for benchmarks that run later.
        XBench()
        {
            level = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            XGUIConstant::XinitializeConstant();
            units = std::make_unique<XDeviceCardTest::XCardRegistry>();
            model = xmodel();

            for (int t = 0; t < xtileCount(); ++t)
            {
                const uint64 id = C_firstUnitID + (uint64) t;
                auto* entry = units->xaddUnit<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (id, "Rack " + String (t + 1), "NVBENCH",
                                                                                          t % 7 != 0, [] (XCabrelonDeviceID& record)
                {
                    const unsigned char ip[4] = { 10, 77, 0, 2 }, mask[4] = { 255, 255, 255, 0 };
                    record.XsetDeviceIP (ip);
                    record.XsetDeviceSubnetMask (mask);
                    record.XsetDeviceVersion ("4.2.0");
                });
                // A unit or tile that cannot be made is left out of both lists, so tiles and
                // bareTiles keep equal lengths and matching indexes, though the count can then
                // fall below xtileCount().
                if (entry == nullptr)
                    continue;
                // Only a raw pointer is handed over here; the model member keeps the definition
                // alive for as long as the units exist.
                if (auto* proxy = dynamic_cast<XCabrelonDeviceProxy*> (units->xproxyOf (id)))
                    proxy->XsetDeviceDefinitionCache (model.get());
                auto* made = XBaseObject::XcreateObject (entry->XgetNetworkViewGUIObjectID(), nullptr, static_cast<const XBaseObject*> (entry));
                auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (made);
                // The created object belongs to this code until a unique_ptr takes it, so one of
                // another type has to be deleted here; deleting null does nothing.
                if (tile == nullptr)
                {
                    delete made;
                    continue;
                }
                tiles.emplace_back (tile);
                tile->XsetComponentSizeAndPosition (0, 0, C_tileWidth, C_tileHeight);
                // Size and both words come before xaddBareTile, which copies the children's
                // bounds, texts and visibility as they are at that moment.
                tile->xupdateDeviceStatusFlag (C_statusWords[(size_t) t % std::size (C_statusWords)]);
                tile->xupdateDeviceLocalStatusFlag (C_localWords[(size_t) t % std::size (C_localWords)]);
                xaddBareTile (*tile, *entry);
            }
            // One software image serves the tiles of both kinds, so both are rendered by the CPU
            // into the same memory.
            image = Image (Image::ARGB, C_tileWidth, C_tileHeight, true, SoftwareImageType());
        }

        // Tiles go before the registry whose entries they were made from. Resetting units by hand
        // also puts it before model, which the reverse order of member destruction would release
        // first. The log level returns last, so teardown still runs at the changed one.
        ~XBench()
        {
            tiles.clear();
            bareTiles.clear();
            units.reset();
            XLogger::C_CurrentLogLevel = level;
        }

        // The bare tile of the tile: the same rows, and a plain child for each child it shows.
        void xaddBareTile (XNVDeviceGUIComponent& tile, XPhysicalDevice& device)
        {
            const auto mac = device.XgetDeviceMac();
            const auto ip = device.XgetDeviceIp();
            // Five values in the order of XBareTile's captions. The parentheses around the second
            // conditional are needed because + binds more tightly than the conditional operator;
            // the suffix is added even when there is no address.
            const StringArray values { mac.has_value() ? XUtility::XconvertMacAddressToString (mac->data()) : String(),
                                       (ip.has_value() ? XUtility::XconvertIpAddressToString (ip->data()) : String()) + " (FIXED IP)",
                                       device.XgetDeviceModelDescription(), device.XgetDeviceVendor(), device.XgetDeviceVersionString() };
            int size = 0;
            // An unknown resource name gives null, and the bare tile then paints no picture.
            // ImageCache hands out the same decoded image for the same data, so tiles with one
            // picture need not decode it each time.
            const char* data = BinaryData::getNamedResource (device.XgetDeviceImageName().toRawUTF8(), size);
            auto bare = std::make_unique<XBareTile> (tile.XgetComponentName(), data != nullptr ? ImageCache::getFromMemory (data, size) : Image(),
                                                     values, device.XgetDeviceOnline());
            bare->setBounds (0, 0, C_tileWidth, C_tileHeight);
            for (auto* child : tile.getChildren())
            {
                if (! child->isVisible())
                    continue;
                Image picture;
                String text;
                Colour fill = Colours::transparentBlack, ink = Colours::white;
                if (auto* icon = dynamic_cast<ImageComponent*> (child))
                    picture = icon->getImage();
                else if (auto* label = dynamic_cast<Label*> (child))
                {
                    text = label->getText();
                    fill = label->findColour (Label::backgroundColourId);
                    ink = label->findColour (Label::textColourId);
                }
                else if (auto* button = dynamic_cast<Button*> (child))
                {
                    text = button->getButtonText();
                    fill = Colours::darkgrey;
                }
                else
                    fill = Colours::grey;
                auto plain = std::make_unique<XBareChild> (picture, text, fill, ink);
                plain->setBounds (child->getBounds());
                bare->addAndMakeVisible (*plain);
                bare->children.push_back (std::move (plain));
            }
            bareTiles.push_back (std::move (bare));
        }

        void xpaintTiles()
        {
            for (auto& tile : tiles)
            {
                // A new context for each tile starts with the default font, colour and clip, so no
                // tile inherits another's state.
                Graphics g (image);
                tile->paintEntireComponent (g, true);
            }
        }

        void xpaintBaseline()
        {
            for (auto& bare : bareTiles)
            {
                Graphics g (image);
                bare->paintEntireComponent (g, true);
            }
        }

        int xshownChildren() const
        {
            int count = 0;
            for (const auto& bare : bareTiles)
                count += (int) bare->children.size();
            return count;
        }

        int level = 0;
        std::unique_ptr<XDeviceCardTest::XCardRegistry> units;
        XTaldorDeviceDefinition::Ptr model;
        std::vector<std::unique_ptr<XNVDeviceGUIComponent>> tiles;
        std::vector<std::unique_ptr<XBareTile>> bareTiles;
        Image image;
    };
}

// The bare components painting the same rectangles, images and texts: the baseline.
static void BM_PaintNetworkViewBareComponents (benchmark::State& state)
{
    XNetworkViewPaintBench::XBench bench;
    for (auto _ : state)
    {
        bench.xpaintBaseline();
        benchmark::DoNotOptimize (bench.image.getPixelAt (1, 1));
    }
    state.counters["tiles"] = (double) bench.bareTiles.size();
}
BENCHMARK (BM_PaintNetworkViewBareComponents)->Unit (benchmark::kMillisecond);

// Painting 1,000 network-view tiles with mixed status words. "baseline_ratio" is its time over
// the bare painting measured alternately in the same run (goal: at most 2); "tiles" counts the
// tiles painted (1,000), "children" the icons, labels, overlays and bars they show.
static void BM_PaintNetworkViewTiles (benchmark::State& state)
{
    XNetworkViewPaintBench::XBench bench;
    double tiles = 0, baseline = 0;
    for (auto _ : state)
    {
        // Tiles and baseline take turns within each iteration, so a change in machine load touches
        // both sums. The benchmark's own timer is paused for the baseline, and its reported time
        // therefore covers the tiles alone.
        tiles += XNetworkViewPaintBench::xsecondsOf ([&] { bench.xpaintTiles(); });
        state.PauseTiming();
        baseline += XNetworkViewPaintBench::xsecondsOf ([&] { bench.xpaintBaseline(); });
        state.ResumeTiming();
    }
    state.counters["tiles"] = (double) bench.tiles.size();
    state.counters["children"] = (double) bench.xshownChildren();
    // Divides the sums over all iterations: 30 ms against 20 ms gives 1.5. Without a measured
    // baseline it stays 0 rather than dividing by zero.
    state.counters["baseline_ratio"] = baseline > 0 ? tiles / baseline : 0.0;
}
BENCHMARK (BM_PaintNetworkViewTiles)->Unit (benchmark::kMillisecond);
