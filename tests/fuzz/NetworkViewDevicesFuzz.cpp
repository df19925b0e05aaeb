#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVDeviceGUIComponent.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelPresentation/KorvelDisplayPanel/XNetworkViewDisplay.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "FuzzByteReader.h"
#include "FuzzCheck.h"
#include "FuzzGUI.h"
#include "NetworkViewTileSection.h"
#include "DanteRoutingViewsSection.h"
#include <memory>
#include <vector>

/*  What the registry's units and the host's settings may put into the network view. The first
    byte picks the section:
    - 0: a tile of a Cabrelon DSP unit from the bytes (status and local words, readiness, firmware
      type, progress), updated, laid out and painted (NetworkViewTileSection.h).
    - 1: the display: host interface texts for the caption, up to 24 units whose tiles take sizes
      from the bytes, the host's size, then a bounded list of selection, removal, Dante-pairing and
      resize steps. After each step the caption names every interface, the tiles follow the row
      rules, the display is as large as the rows need, and the selection holds only tiles of the
      display, each selected and in order.
    - 2: the Dante routing views (DanteRoutingViewsSection.h): channel counts from -1 to 1000,
      subscription texts with and without "@", interface, clock and servo states.
    No crash, no sanitizer report, no message box. */
namespace
{
    constexpr int C_maxUnits = 24;
    constexpr int C_maxSteps = 64;
    constexpr int C_maxInterfaces = 4;
    constexpr int C_maxTileSide = 2000;

    class XSilentResponder : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override    { return false; }
    };

    String xtextFrom (XFuzzByteReader& input, int maxLength)
    {
        String text;
        const int length = input.xbyte() % (maxLength + 1);
        for (int i = 0; i < length; ++i)
            text << (juce_wchar) (32 + input.xbyte() % 95);
        return text;
    }

    // The rows: a tile follows the one before in its row when it fits left of the host's width
    // less 45, otherwise it starts a row at x 20 below the row before (the first row below 35,
    // or at 20 when the very first tile does not fit); the display takes the host's size less 5,
    // or the rows' height and 25 less width when the rows need more height than the host has.
    void xcheckLayout (XNetworkViewDisplay& display, int parentWidth, int parentHeight)
    {
        int x = 20, y = 35, rowBottom = 20;
        for (auto* tile : display.XgetTiles())
        {
            const auto bounds = tile->getBounds();
            const int w = bounds.getWidth(), h = bounds.getHeight();
            if (x + w + 20 > parentWidth - 25)
            {
                x = 20;
                y = rowBottom;
                rowBottom = 0;
            }
            xcheck (bounds.getPosition() == Point<int> (x, y));
            x += w + 15;
            rowBottom = jmax (rowBottom, y + h + 10);
        }
        const auto expected = rowBottom > parentHeight ? Rectangle<int> (0, 0, jmax (0, parentWidth - 25), rowBottom)
                                                       : Rectangle<int> (0, 0, jmax (0, parentWidth - 5), jmax (0, parentHeight - 5));
        xcheck (display.getBounds() == expected);
    }

    void xcheckSelection (XNetworkViewDisplay& display)
    {
        const auto tiles = display.XgetTiles();
        const auto& selected = display.XgetSelectedTiles();
        Array<long long> ids;
        display.XgetSelectedDeviceList (ids);
        xcheck (ids.size() == selected.size());
        for (int i = 0; i < selected.size(); ++i)
        {
            xcheck (tiles.contains (selected[i]));
            xcheck (selected[i]->XisSelected());
            xcheck (ids[i] == (long long) selected[i]->XgetDeviceID());
            xcheck (selected.indexOf (selected[i]) == i);
        }
        for (auto* tile : tiles)
            xcheck (tile->XisSelected() == selected.contains (tile));
    }

    void xrunDisplay (XFuzzByteReader& input)
    {
        auto* settings = XSystemSetting::XgetInstance();
        const auto savedHosts = settings->hostIPList.XgetCopy();
        StringArray hosts;
        const int interfaces = input.xbyte() % (C_maxInterfaces + 1);
        for (int i = 0; i < interfaces; ++i)
            hosts.add (xtextFrom (input, 20));
        settings->hostIPList = hosts;

        // The units, offline (a unit the display asks about is never sent anything).
        const int unitCount = input.xbyte() % (C_maxUnits + 1);
        std::vector<std::unique_ptr<XCabrelonDeviceID>> records;
        std::vector<std::unique_ptr<XCabrelonDSPDeviceProxy>> proxies;
        std::vector<std::unique_ptr<XCabrelonDSPPhysicalDevice>> entries;
        for (int u = 0; u < unitCount; ++u)
        {
            auto record = std::make_unique<XCabrelonDeviceID>();
            record->XsetDeviceID (0x0250C2100000ull + (uint64) u);
            record->XsetDeviceName ("Unit " + String (u));
            auto proxy = std::make_unique<XCabrelonDSPDeviceProxy> (record.get());
            proxy->XobjectInitialize();
            auto entry = std::make_unique<XCabrelonDSPPhysicalDevice> (proxy.get());
            entry->XobjectInitialize();
            records.push_back (std::move (record));
            proxies.push_back (std::move (proxy));
            entries.push_back (std::move (entry));
        }

        {
            XNetworkViewDisplay display;
            String expected;
            for (const auto& host : hosts)
                expected << "  [" << host << "]";
            if (expected.isEmpty())
                expected = "No interface detected.";
            xcheck (display.XgetInterfaceLabel().getText() == XLabelText::XgetLabel (176) + expected);

            int parentWidth = (int) (input.xnumber (2) % 4000), parentHeight = (int) (input.xnumber (2) % 4000);
            display.XsetParentSize (parentWidth, parentHeight);
            for (auto& entry : entries)
            {
                display.XdeviceAddedHandler (entry.get());
                if (auto* tile = display.XgetTiles().getLast(); tile != nullptr && (input.xbyte() & 1) != 0)
                    tile->XsetComponentSize ((int) (input.xnumber (2) % C_maxTileSide), (int) (input.xnumber (2) % C_maxTileSide));
            }
            display.xlayoutChild();
            xcheck (display.XgetTiles().size() <= (int) entries.size());
            xcheckLayout (display, parentWidth, parentHeight);

            std::vector<bool> removed (entries.size(), false);
            const int steps = input.xbyte() % (C_maxSteps + 1);
            for (int step = 0; step < steps; ++step)
            {
                const auto tiles = display.XgetTiles();
                const int pick = input.xbyte();
                XNVDeviceGUIComponent* tile = tiles.isEmpty() ? nullptr : tiles[pick % tiles.size()];
                switch (input.xbyte() % 8)
                {
                    case 0: display.XguiComponentSingleSelectRequestHandler (tile); break;
                    case 1: display.XguiComponentToggleSelectRequestHandler (tile); break;
                    case 2: display.XguiComponentDeSelectRequestHandler (tile); break;
                    case 3: display.XguiComponentClearSelectionHandler (tile); break;
                    case 4:
                    {
                        const size_t index = entries.empty() ? 0 : (size_t) pick % entries.size();
                        if (! entries.empty() && ! removed[index])
                        {
                            display.XdeviceRemovedHandler (entries[index].get());
                            removed[index] = true;
                            for (auto* left : display.XgetTiles())
                                xcheck (left->XgetDataModel() != static_cast<XComponent*> (entries[index].get()));
                        }
                        break;
                    }
                    case 5: display.XdeviceDanteAddedHandler (nullptr); break;
                    case 6:
                        parentWidth = (int) (input.xnumber (2) % 4000);
                        parentHeight = (int) (input.xnumber (2) % 4000);
                        display.XsetParentSize (parentWidth, parentHeight);
                        break;
                    default:
                        // An online unit's delete request changes nothing; an offline one asks a
                        // registry that does not know it, which refuses (a silent box here).
                        display.XnvComponentDeleteRequestHandler (tile);
                        break;
                }
                xcheckSelection (display);
                xcheckLayout (display, parentWidth, parentHeight);
            }
        }

        // Posted deletions and the Dante refresh go with the display.
        MessageManager::getInstance()->runDispatchLoopUntil (1);
        entries.clear();
        proxies.clear();
        settings->hostIPList = savedHosts;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xstartViewsOnce();
    static XSilentResponder responder;
    XMessageBox::XsetResponder (&responder);
    const int level = XLogger::C_CurrentLogLevel.load();
    XLogger::C_CurrentLogLevel = XLogLevelNone;

    XFuzzByteReader input (data, size);
    switch (input.xbyte() % 3)
    {
        case 0:  NetworkViewTileSection::xrun (input); break;
        case 1:  xrunDisplay (input); break;
        default: XDanteRoutingViewsSection::XrunSection (input); break;
    }

    XLogger::C_CurrentLogLevel = level;
    XMessageBox::XsetResponder (nullptr);
    return 0;
}
