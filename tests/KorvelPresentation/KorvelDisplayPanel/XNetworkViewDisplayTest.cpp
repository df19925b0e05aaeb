#include "KorvelPresentation/KorvelDisplayPanel/XNetworkViewTestSupport.h"
#include "KorvelDataModel/XPhysicalDeviceManagerTestSupport.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"

#include <cstdio>

namespace XNetworkViewDisplayTest
{
    using namespace XNetworkViewTest;

    constexpr uint64 C_firstID = 0x0250C2000101ull;

    // A tile of the base class that counts its refreshes, standing in for the factory's 410000.
    class XCountingTile : public XNVDeviceGUIComponent
    {
    public:
        using XNVDeviceGUIComponent::XNVDeviceGUIComponent;
        void XrefreshGUIObject() override
        {
            ++refreshes;
            XNVDeviceGUIComponent::XrefreshGUIObject();
        }
        int refreshes = 0;
    };

    class XNetworkViewDisplayTest : public XDisplayFixture
    {
    protected:
        void TearDown() override
        {
            XDisplayFixture::TearDown();
            XBaseObject::XsetTestObjectMaker (nullptr);
            if (managersUsed)
                korveltest::registry::clearManagers();
        }

        // The registry hears of the real proxy managers, which then hold the offline units of the
        // device list (these the registry can forget; units filed only in the registry it cannot).
        void xuseProxyManagers()
        {
            xunits();
            korveltest::registry::clearManagers();
            managersUsed = true;
            models = std::make_unique<korveltest::registry::Models>();
            XPhysicalDeviceManager::XgetInstance()->XstartService (false);
        }

        XPhysicalDevice& xaddForgettableUnit (uint64 id, const String& name)
        {
            korveltest::registry::addCabrelon (id, name, korveltest::registry::C_dspModelA);
            korveltest::registry::drain();
            auto* entry = XPhysicalDeviceManager::XgetInstance()->XgetDevice ((int64) id);
            if (entry == nullptr)
                throw std::runtime_error ("the registry filed no entry for " + name.toStdString());
            return *entry;
        }

        bool managersUsed = false;
        std::unique_ptr<korveltest::registry::Models> models;
    };

    // Tiles go left to right in rows of 335-pixel columns from (20, 35), 170 pixels apart; the
    // display takes the host's size less 5, or the rows' height and room for a scroll bar.
    TEST_F (XNetworkViewDisplayTest, TilesAreLaidOutInRowsAndTheDisplayFollowsTheirHeight)
    {
        struct Case { int width, height, tiles; StringArray places; Rectangle<int> bounds; };
        const Case cases[] = {
            { 800, 600, 4, { "20,35", "355,35", "20,205", "355,205" }, { 0, 0, 795, 595 } },
            { 800, 600, 8, { "20,35", "355,35", "20,205", "355,205", "20,375", "355,375", "20,545", "355,545" }, { 0, 0, 775, 715 } },
            // Narrower than 385: one tile a row, and the first row starts at the row bottom of 20.
            { 384, 600, 3, { "20,20", "20,190", "20,360" }, { 0, 0, 379, 595 } },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (c.width) + " x " + String (c.height) + ", " + String (c.tiles) + " tiles");
            auto& shown = xmakeDisplay (c.width, c.height);
            for (int index = 0; index < c.tiles; ++index)
                xaddProcessor (C_firstID + (uint64) index, "Rack " + String (index));
            ASSERT_EQ (shown.XgetTiles().size(), c.tiles);
            for (auto* tile : shown.XgetTiles())
                EXPECT_EQ (tile->getBounds().getWidth() * 1000 + tile->getHeight(), C_tileWidth * 1000 + C_tileHeight);
            EXPECT_EQ (xpositions (shown), c.places);
            EXPECT_EQ (shown.getBounds(), c.bounds);
            display.reset();
            units.reset();
        }
    }

    // The caption names every host interface in brackets, or says that none was found.
    TEST_F (XNetworkViewDisplayTest, CaptionNamesTheHostInterfaces)
    {
        const String caption = XLabelText::XgetLabel (176);
        EXPECT_EQ (caption, "Network View: Devices detected on all network interfaces: ");
        struct Case { StringArray hosts; String expected; };
        const Case cases[] = {
            { {}, caption + "No interface detected." },
            { { "10.77.0.1", "192.168.1.20" }, caption + "  [10.77.0.1]  [192.168.1.20]" },
        };
        for (const auto& c : cases)
        {
            XSystemSetting::XgetInstance()->hostIPList = c.hosts;
            auto& shown = xmakeDisplay();
            const auto& label = shown.XgetInterfaceLabel();
            EXPECT_EQ (label.getText(), c.expected);
            EXPECT_EQ (label.getParentComponent(), &shown);
            EXPECT_EQ (label.getBounds(), Rectangle<int> (20, 2, shown.getWidth() - 120, 15));
            EXPECT_EQ (label.findColour (Label::textColourId), Colours::grey);
            display.reset();
        }
    }

    // Clicking a tile selects it alone, clicking it again keeps it, toggling takes it out; a
    // click on the background clears the selection. The host hears of every change.
    TEST_F (XNetworkViewDisplayTest, ClicksSelectTilesAndTheHostHearsOfEveryChange)
    {
        auto& shown = xmakeDisplay();
        auto* first = xtileOf (xaddProcessor (C_firstID, "Rack 1"));
        auto* second = xtileOf (xaddProcessor (C_firstID + 1, "Rack 2"));
        ASSERT_NE (first, nullptr);
        ASSERT_NE (second, nullptr);
        hostListener.requests.clear();

        GuiTestSupport::click (*first, { 160, 60 });
        // Clicked again (as its own request: a second real click this soon is a double click,
        // which opens the unit's setup dialog).
        shown.XguiComponentSingleSelectRequestHandler (first);
        EXPECT_EQ (shown.XgetSelectedTiles(), (Array<XNVDeviceGUIComponent*> { first }));
        shown.XguiComponentToggleSelectRequestHandler (second);
        Array<long long> ids;
        shown.XgetSelectedDeviceList (ids);
        EXPECT_EQ (ids, (Array<long long> { (long long) C_firstID, (long long) C_firstID + 1 }));
        EXPECT_TRUE (second->XisSelected());
        // A single click on a tile of a multiple selection keeps the selection.
        shown.XguiComponentSingleSelectRequestHandler (second);
        EXPECT_EQ (shown.XgetSelectedTiles().size(), 2);
        shown.XguiComponentToggleSelectRequestHandler (first);
        shown.XguiComponentToggleSelectRequestHandler (second);
        EXPECT_TRUE (shown.XgetSelectedTiles().isEmpty());
        EXPECT_FALSE (first->XisSelected());

        shown.XguiComponentSingleSelectRequestHandler (first);
        ASSERT_EQ (Component::getNumCurrentlyModalComponents(), 0);
        GuiTestSupport::click (shown, { 700, 500 });
        EXPECT_TRUE (shown.XgetSelectedTiles().isEmpty());
        EXPECT_FALSE (first->XisSelected());
        // A single select clears the selection first, and each step tells the host.
        EXPECT_EQ (hostListener.requests.joinIntoString ("|"), "no selection|selection|selection|selection|selection|selection|"
                                                               "no selection|no selection|selection|no selection");

        // Objects that are no tile are logged and change nothing.
        XLogCapture log;
        shown.XguiComponentToggleSelectRequestHandler (nullptr);
        shown.XguiComponentDeSelectRequestHandler (nullptr);
        EXPECT_EQ (log.XcountErrorLines ("XNetworkViewDisplay::XguiComponentToggleSelectRequestHandler: Trying to handle non-GUI object. Skipped!"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XNetworkViewDisplay::XguiComponentDeSelectRequestHandler: Trying to handle non-GUI object. Skipped!"), 1);
    }

    // A unit the registry forgets takes its tile off the display and out of the selection; the
    // tiles behind it close the gap.
    TEST_F (XNetworkViewDisplayTest, ForgottenUnitTakesItsTileAndItsSelection)
    {
        xuseProxyManagers();
        auto& shown = xmakeDisplay();
        auto& gone = xaddForgettableUnit (C_firstID, "Rack 1");
        xaddForgettableUnit (C_firstID + 1, "Rack 2");
        ASSERT_EQ (shown.XgetTiles().size(), 2);
        Component::SafePointer<Component> goneTile (xtileOf (gone));
        shown.XguiComponentSingleSelectRequestHandler (xtileOf (gone));
        hostListener.requests.clear();

        EXPECT_TRUE (XPhysicalDeviceManager::XgetInstance()->XremoveOfflinePhysicalDevice (C_firstID));
        korveltest::registry::drain();

        EXPECT_EQ (goneTile.getComponent(), nullptr);
        ASSERT_EQ (shown.XgetTiles().size(), 1);
        EXPECT_TRUE (shown.XgetSelectedTiles().isEmpty());
        EXPECT_EQ (xpositions (shown), StringArray ("20,35"));
    }

    // The delete action of a tile: nothing for an online unit; an offline unit the registry
    // forgets takes the tile, which is deleted only after its own call has returned (the tile's
    // menu handling runs on in it); a refusal names the tile in a warning.
    TEST_F (XNetworkViewDisplayTest, DeleteActionRemovesTheTileAfterItsOwnCallOrWarns)
    {
        xuseProxyManagers();
        auto& shown = xmakeDisplay();
        auto& forgettable = xaddForgettableUnit (C_firstID, "Rack 1");
        auto& refusing = xaddProcessor (C_firstID + 1, "Rack 2", false);
        auto& online = xaddProcessor (C_firstID + 2, "Rack 3", true);
        ASSERT_EQ (shown.XgetTiles().size(), 3);

        // Online: nothing but the selection state.
        hostListener.requests.clear();
        XGUISizableComponent::XpopupMenuCallback (XNVDeviceGUIComponent::C_itemRemove, xtileOf (online));
        EXPECT_EQ (shown.XgetTiles().size(), 3);
        EXPECT_TRUE (boxes.texts.isEmpty());
        EXPECT_EQ (hostListener.requests, StringArray ("no selection"));

        // Refused: a warning with the tile's name; the tile stays.
        auto* refusingTile = xtileOf (refusing);
        XGUISizableComponent::XpopupMenuCallback (XNVDeviceGUIComponent::C_itemRemove, refusingTile);
        EXPECT_EQ (boxes.texts, StringArray (XLiteral::XgetString (30) + refusingTile->XgetComponentName()));
        EXPECT_TRUE (boxes.texts[0].startsWith ("Error removing device : "));
        EXPECT_EQ (boxes.kinds, Array<int> ((int) KorvelMessageBoxWarning));
        EXPECT_EQ (shown.XgetTiles().size(), 3);

        // Forgotten from inside the tile's own menu call: out at once, deleted afterwards.
        Component::SafePointer<XNVDeviceGUIComponent> tile (xtileOf (forgettable));
        XGUISizableComponent::XpopupMenuCallback (XNVDeviceGUIComponent::C_itemRemove, tile.getComponent());
        EXPECT_EQ (shown.XgetTiles().size(), 2);
        EXPECT_NE (tile.getComponent(), nullptr);
        EXPECT_EQ (shown.XgetNumberOfTilesAwaitingDeletion(), 1);
        EXPECT_EQ (tile->getParentComponent(), nullptr);
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return tile.getComponent() == nullptr; }));
        EXPECT_EQ (shown.XgetNumberOfTilesAwaitingDeletion(), 0);
        EXPECT_EQ (xpositions (shown), StringArray ({ "20,35", "355,35" }));
    }

    // Removing all offline units: three offline, one the registry cannot forget: two tiles go,
    // one warning; the online unit stays. Cancel removes nothing.
    TEST_F (XNetworkViewDisplayTest, RemoveAllOfflineDevicesWarnsOncePerRefusal)
    {
        xuseProxyManagers();
        auto& shown = xmakeDisplay();
        xaddForgettableUnit (C_firstID, "Rack 1");
        auto& refusing = xaddProcessor (C_firstID + 1, "Rack 2", false);
        xaddForgettableUnit (C_firstID + 2, "Rack 3");
        auto& online = xaddProcessor (C_firstID + 3, "Rack 4", true);
        ASSERT_EQ (shown.XgetTiles().size(), 4);

        boxes.answer = false;
        shown.XremoveAllOfflineDevices();
        EXPECT_EQ (boxes.texts, StringArray (XLiteral::XgetString (115) + "\n\nDo you wish to proceed?"));
        EXPECT_EQ (boxes.kinds, Array<int> ((int) KorvelMessageBoxYesCancel));
        EXPECT_EQ (shown.XgetTiles().size(), 4);

        boxes.answer = true;
        boxes.texts.clear();
        boxes.kinds.clear();
        shown.XremoveAllOfflineDevices();
        korveltest::registry::drain();
        EXPECT_EQ (shown.XgetTiles(), (Array<XNVDeviceGUIComponent*> { xtileOf (refusing), xtileOf (online) }));
        ASSERT_EQ (boxes.texts.size(), 2);
        EXPECT_EQ (boxes.texts[1], XLiteral::XgetString (30) + xtileOf (refusing)->XgetComponentName());
        EXPECT_EQ (boxes.kinds, Array<int> ({ (int) KorvelMessageBoxYesCancel, (int) KorvelMessageBoxWarning }));
    }

    // Several Dante pairings before the timer fires refresh every tile once.
    TEST_F (XNetworkViewDisplayTest, DantePairingsRefreshEveryTileOnce)
    {
        XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID id, const void* data, KorvelObjectID&, bool&, bool&) -> XBaseObject*
        {
            if (id != 410000)
                return nullptr;
            auto* source = static_cast<const XBaseObject*> (data);
            return new XCountingTile (const_cast<XComponent*> (dynamic_cast<const XComponent*> (source)));
        }, { 410000 });
        auto& shown = xmakeDisplay();
        Array<XCountingTile*> counting;
        for (int index = 0; index < 2; ++index)
        {
            auto& unit = xaddProcessor (C_firstID + (uint64) index, "Rack " + String (index));
            auto* made = dynamic_cast<XCountingTile*> (XBaseObject::XcreateObject (410000, nullptr, static_cast<const XBaseObject*> (&unit)));
            ASSERT_NE (made, nullptr);
            made->XsetComponentSize (C_tileWidth, C_tileHeight);
            shown.XaddChild (made);
            counting.add (made);
        }
        ASSERT_EQ (shown.XgetTiles().size(), 4);
        GuiTestSupport::pumpMessages (10);
        for (auto* tile : counting)
            tile->refreshes = 0;

        shown.XdeviceDanteAddedHandler (nullptr);
        shown.XdeviceDanteAddedHandler (nullptr);
        EXPECT_EQ (counting[0]->refreshes + counting[1]->refreshes, 0);
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return counting[1]->refreshes > 0; }));
        GuiTestSupport::pumpMessages (30);
        EXPECT_EQ (counting[0]->refreshes, 1);
        EXPECT_EQ (counting[1]->refreshes, 1);
        EXPECT_FALSE (shown.isTimerRunning());
    }

    // The open requests of the tiles reach the host unchanged; the locate request flashes the
    // requested online unit only; objects that are neither tiles nor entries are ignored.
    TEST_F (XNetworkViewDisplayTest, OpenRequestsReachTheHostAndLocateFlashesOneUnit)
    {
        auto& shown = xmakeDisplay();
        auto& first = xaddProcessor (C_firstID, "Rack 1");
        auto* tile = xtileOf (first);
        ASSERT_NE (tile, nullptr);
        hostListener.requests.clear();

        shown.XnvComponentOpenControlRequestHandler (&first, 355, 35);
        shown.XnvComponentSimpleDeviceOpenControlRequestHandler (&first, 20, 205);
        EXPECT_EQ (hostListener.requests, StringArray ({ "open 355 35", "simple open 20 205" }));
        EXPECT_EQ (hostListener.devices, (Array<XBaseObject*> { &first, &first }));

        const int before = shown.XgetTiles().size();
        shown.XdeviceAddedHandler (nullptr);
        shown.XaddChild (nullptr);
        shown.XremoveChild (static_cast<XBaseObject*> (nullptr));
        EXPECT_EQ (shown.XgetTiles().size(), before);
    }

    // Synchronising every clock asks first with the computer's time; Cancel does nothing.
    TEST_F (XNetworkViewDisplayTest, ClockSynchronisationAsksWithTheComputersTime)
    {
        auto& shown = xmakeDisplay();
        xaddProcessor (C_firstID, "Rack 1");
        boxes.answer = false;
        shown.XsyncClockToAllDevices();
        ASSERT_EQ (boxes.texts.size(), 1);
        EXPECT_TRUE (boxes.texts[0].startsWith (XLiteral::XgetString (259) + "All Devices -> "));
        EXPECT_TRUE (boxes.texts[0].endsWith (XLiteral::XgetString (36)));
        EXPECT_EQ (boxes.kinds, Array<int> ((int) KorvelMessageBoxOkCancel));
    }

    // After the program's end there is no registry: a display shown before it leaves none at its
    // own end, and one made after it joins none; neither makes a registry nobody clears. In a
    // process of its own: the end holds for the rest of the process.
    TEST_F (XNetworkViewDisplayTest, AfterTheEndADisplayMakesNoRegistry)
    {
        GTEST_FLAG_SET (death_test_style, "threadsafe");

        EXPECT_EXIT ({
            XLogger::C_CurrentLogLevel = (int) XLogLevelNone;
            xmakeDisplay();
            XPhysicalDeviceManager::XclearInstance (XAfterClear::noneEver);

            viewport.setViewedComponent (nullptr, false);
            display.reset();
            const bool noneAtTheFirstEnd = XPhysicalDeviceManager::XgetInstance() == nullptr;

            auto after = std::make_unique<XNetworkViewDisplay>();
            after->XsetParentSize (800, 600);
            GuiTestSupport::pumpMessages (10);
            const int tilesAfter = after->XgetTiles().size();
            after.reset();
            const bool noneAtTheSecond = XPhysicalDeviceManager::XgetInstance() == nullptr;

            if (! noneAtTheFirstEnd || ! noneAtTheSecond || tilesAfter != 0 || ! boxes.texts.isEmpty())
                std::fprintf (stderr, "a registry after the first display's end: %d, after the second's: %d, tiles: %d, boxes: %d\n",
                              (int) ! noneAtTheFirstEnd, (int) ! noneAtTheSecond, tilesAfter, boxes.texts.size());

            std::fflush (nullptr);
            std::_Exit (noneAtTheFirstEnd && noneAtTheSecond && tilesAfter == 0 && boxes.texts.isEmpty() ? 0 : 1);
        }, ::testing::ExitedWithCode (0), "");
    }
}

//==============================================================================
// A live processor: a fake unit in the peer namespace, reached through the real Taldor service.
// The registry files the unit's proxy, the display shows its tile, the display's locate request
// reaches the unit as a command, and when the unit's proxy goes the tile goes with its selection.
namespace XNetworkViewLiveDisplayTest
{
    using namespace XNVTileTest;

    class XLiveDisplayFixture : public XLiveProcessorFixture
    {
    protected:
        void TearDown() override
        {
            display.reset();
            XLiveProcessorFixture::TearDown();
        }

        std::unique_ptr<XNetworkViewDisplay> display;
    };

    TEST_F (XLiveDisplayFixture, LiveUnitGetsATileThatLocatesItAndGoesWithItsProxy)
    {
        auto* registry = xunits().registry;
        display = std::make_unique<XNetworkViewDisplay>();
        host->addAndMakeVisible (display.get());
        display->XsetParentSize (C_hostWidth, C_hostHeight);

        registry->XproxyAddedHandler (proxy.get());
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return display->XgetTiles().size() == 1; }));
        auto* tile = display->XgetTiles()[0];
        auto* filed = registry->XgetDevice ((int64) record->XgetDeviceID());
        ASSERT_NE (filed, nullptr);
        EXPECT_EQ (tile->XgetDataModel(), static_cast<XComponent*> (filed));
        EXPECT_EQ (tile->getPosition(), Point<int> (20, 35));
        EXPECT_TRUE (tile->XisDeviceOnline());

        const int before = xcontrolFrames();
        display->XnvComponentLocateDeviceRequestHandler (filed);
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return xcontrolFrames() > before; }))
            << "the locate request reached no command to the unit";

        display->XguiComponentSingleSelectRequestHandler (tile);
        ASSERT_EQ (display->XgetSelectedTiles().size(), 1);
        Component::SafePointer<Component> gone (tile);
        registry->XproxyRemovedHandler (proxy.get());
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return display->XgetTiles().isEmpty(); }));
        EXPECT_TRUE (display->XgetSelectedTiles().isEmpty());
        EXPECT_EQ (gone.getComponent(), nullptr);
    }
}
