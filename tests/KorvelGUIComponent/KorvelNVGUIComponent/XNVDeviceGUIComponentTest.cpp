#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "fuzz/NetworkViewTileSection.h"

namespace XNVTileBaseTest
{
    using namespace XNVTileTest;
    using XPart = XNVDeviceGUIComponent::XPart;

    constexpr KorvelObjectID C_baseTileID = 410000;

    class XNVDeviceGUIComponentTest : public XTileFixture
    {
    protected:
        // A Cabrelon DSP unit (flash-capable unless told otherwise) under the base tile.
        XNVDeviceGUIComponent& xbaseTile (bool online = true, StringArray features = { "FLASH" })
        {
            unit = &xaddUnit<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (0x0250C2000001ull, "Rack 1", xmodelOf (features), online);
            auto& tile = xshowTile (*unit, { 10, 10 }, C_tileWidth, C_tileHeight, C_baseTileID);
            tile.XobtainDataFromModel();
            return tile;
        }

        static String xtooltipOf (Component* part)
        {
            auto* client = dynamic_cast<SettableTooltipClient*> (part);
            return client != nullptr ? client->getTooltip() : String ("<none>");
        }

        static String xlabelText (Component* part)
        {
            auto* label = dynamic_cast<Label*> (part);
            return label != nullptr ? label->getText() : String ("<none>");
        }

        XPhysicalDevice* unit = nullptr;
    };

    // Both words start unset, so the first read applies even 0; the same word again neither
    // changes nor lays out anything.
    TEST_F (XNVDeviceGUIComponentTest, AWordAppliedTwiceLaysOutOnceAndTheFirstIsAlwaysApplied)
    {
        unit = &xaddUnit<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (0x0250C2000001ull, "Rack 1", xmodelOf ({ "FLASH" }), true);
        {
            // Straight from the factory, before any notice reached it.
            std::unique_ptr<XBaseObject> fresh (XBaseObject::XcreateObject (C_baseTileID, nullptr, static_cast<const XBaseObject*> (unit)));
            auto* made = dynamic_cast<XNVDeviceGUIComponent*> (fresh.get());
            ASSERT_NE (made, nullptr);
            EXPECT_EQ (made->XgetAppliedStatusFlag(), XNVDeviceGUIComponent::C_unsetWord);
            EXPECT_EQ (made->XgetAppliedLocalStatusFlag(), XNVDeviceGUIComponent::C_unsetWord);
            EXPECT_FALSE (made->XisUsingModelPosition());
            EXPECT_FALSE (made->XisUsingModelSize());
        }
        auto& tile = xshowTile (*unit, { 10, 10 }, C_tileWidth, C_tileHeight, C_baseTileID);

        const int before = tile.XgetLayoutCount();
        tile.xupdateDeviceStatusFlag (0);
        EXPECT_EQ (tile.XgetAppliedStatusFlag(), 0u);
        EXPECT_EQ (tile.XgetLayoutCount(), before + 1);
        tile.xupdateDeviceStatusFlag (0);
        EXPECT_EQ (tile.XgetLayoutCount(), before + 1);

        xsetStatus (*unit, 0x4);
        EXPECT_TRUE (tile.XisPartShown (XPart::muteIcon));
        const int afterMute = tile.XgetLayoutCount();
        EXPECT_EQ (afterMute, before + 2);
        // The proxy announces the same word again: the tile reads it and does nothing.
        xproxy (*unit).XupdateDeviceIDStatusFlag (KorvelDeviceStatusMute, true);
        GuiTestSupport::pumpPosted();
        EXPECT_EQ (tile.XgetLayoutCount(), afterMute);
    }

    // Identify: a flash-capable Cabrelon unit shows the button until its front panel flashes;
    // the "Flashing" overlay then covers the whole tile. A unit without flash never shows it.
    TEST_F (XNVDeviceGUIComponentTest, FlashingCoversTheTileAndHidesIdentifyUntilItStops)
    {
        auto& tile = xbaseTile();
        auto& identify = tile.XgetIdentifyButton();
        EXPECT_EQ (identify.getParentComponent(), &tile);
        EXPECT_EQ (identify.getBounds(), Rectangle<int> (270, 130, 40, 20));
        EXPECT_EQ (identify.getButtonText(), "Identify");

        xsetStatus (*unit, 0x2);
        ASSERT_TRUE (tile.XisPartShown (XPart::flashingOverlay));
        EXPECT_EQ (tile.XgetPart (XPart::flashingOverlay)->getBounds(), Rectangle<int> (0, 0, 320, 160));
        EXPECT_EQ (xlabelText (tile.XgetPart (XPart::flashingOverlay)), "Flashing");
        EXPECT_EQ (identify.getParentComponent(), nullptr);

        xsetStatus (*unit, 0);
        EXPECT_FALSE (tile.XisPartShown (XPart::flashingOverlay));
        EXPECT_EQ (identify.getParentComponent(), &tile);

        // The button press asks the display to locate this unit.
        GuiTestSupport::click (identify);
        GuiTestSupport::pumpMessages (20);
        ASSERT_EQ (listener.requests, StringArray ({ "locate" }));
        EXPECT_EQ (listener.objects[0], static_cast<XBaseObject*> (unit));
    }

    TEST_F (XNVDeviceGUIComponentTest, AUnitWithoutFlashNeverShowsIdentify)
    {
        auto& tile = xbaseTile (true, {});
        EXPECT_EQ (tile.XgetIdentifyButton().getParentComponent(), nullptr);
        xsetStatus (*unit, 0x4);
        EXPECT_EQ (tile.XgetIdentifyButton().getParentComponent(), nullptr);
    }

    // The amplifier faults: one warning icon and one error icon, each listing its lines in the
    // fixed order, each line ending in a newline.
    TEST_F (XNVDeviceGUIComponentTest, AmplifierFaultsListTheirLinesOnOneIconEach)
    {
        auto& tile = xbaseTile();
        struct Case { unsigned int word; const char* warning; const char* shutdown; };
        const Case cases[] = {
            { 0x4000 | 0x80000, "Amp DC voltage fault\nAmp over temp warning\n", nullptr },
            { 0x40000, nullptr, "Amp over temp fault. Shutdown!\n" },
            { 0x100000 | 0x40000 | 0x20000 | 0x8000, "Amp over current fault\nAmp under voltage fault\n",
              "Amp over temp fault. Shutdown!\nAmp fault shutdown\n" },
            { 0x10000, "Amp over voltage fault\n", nullptr },
            { 0, nullptr, nullptr },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (String::toHexString ((int) c.word));
            xsetStatus (*unit, c.word);
            EXPECT_EQ (tile.XisPartShown (XPart::ampWarningIcon), c.warning != nullptr);
            EXPECT_EQ (tile.XisPartShown (XPart::ampShutdownIcon), c.shutdown != nullptr);
            if (c.warning != nullptr)
                EXPECT_EQ (xtooltipOf (tile.XgetPart (XPart::ampWarningIcon)), c.warning);
            if (c.shutdown != nullptr)
                EXPECT_EQ (xtooltipOf (tile.XgetPart (XPart::ampShutdownIcon)), c.shutdown);
        }
    }

    // A failed load (local 0x40) outranks "Loading ..." until a word without it arrives.
    TEST_F (XNVDeviceGUIComponentTest, LoadErrorAndLoadingFollowTheTwoWords)
    {
        auto& tile = xbaseTile();
        auto load = [&tile] { return tile.XisPartShown (XPart::loadStatusLabel) ? xlabelText (tile.XgetPart (XPart::loadStatusLabel)) : String(); };

        xsetLocalStatus (*unit, 0x40);
        EXPECT_EQ (load(), "Config. Load Error");
        EXPECT_EQ (xtooltipOf (tile.XgetPart (XPart::loadStatusLabel)), "Config loading error. Please retry loading to config to device.");
        // A change of the status word hides it, with and without the loading bit.
        xsetStatus (*unit, 0x20);
        EXPECT_EQ (load(), "");
        xsetLocalStatus (*unit, 0x40 | 0x4);
        EXPECT_EQ (load(), "Config. Load Error");
        xsetStatus (*unit, 0x4);
        EXPECT_EQ (load(), "");

        // Loading alone, then a local change without the error bit hides it.
        xsetLocalStatus (*unit, 0);
        xsetStatus (*unit, 0x20);
        EXPECT_EQ (load(), "Loading ...");
        EXPECT_EQ (xtooltipOf (tile.XgetPart (XPart::loadStatusLabel)), "Loading configuration to device. Please wait...");
        xsetLocalStatus (*unit, 0x4);
        EXPECT_EQ (load(), "");
    }

    // Readiness 2: "IP Issue" when the unit is in none of the host's subnets, else "TCP Error";
    // 3 "No Data"; 1 and 0 remove the label.
    TEST_F (XNVDeviceGUIComponentTest, ReadinessLabelFollowsTheHostSubnets)
    {
        auto& tile = xbaseTile();
        struct Case { StringArray hosts; KorvelDeviceReadyStatus status; const char* text; const char* tooltipStart; };
        const Case cases[] = {
            { { "192.168.1.5" }, KorvelDeviceReadyStatusFailed, "IP Issue", "Detected TCP Connection error. Detected device network address" },
            { { "192.168.1.5", "10.77.0.1" }, KorvelDeviceReadyStatusFailed, "TCP Error", "Detected TCP Connection error. Not able" },
            { {}, KorvelDeviceReadyStatusWaitingForProject, "No Data", "Device does not have configuration data" },
            { {}, KorvelDeviceReadyStatusReady, nullptr, nullptr },
            { { "10.77.0.1" }, KorvelDeviceReadyStatusFailed, "TCP Error", "Detected TCP Connection error. Not able" },
            { {}, KorvelDeviceReadyStatusNotSet, nullptr, nullptr },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.hosts.joinIntoString (",") + " " + String ((int) c.status));
            XSystemSetting::XgetInstance()->hostIPList = c.hosts;
            tile.XdeviceReadyStatusChangedHandler (unit, c.status);
            EXPECT_EQ (tile.XisPartShown (XPart::readyStatusLabel), c.text != nullptr);
            if (c.text == nullptr)
                continue;
            EXPECT_EQ (xlabelText (tile.XgetPart (XPart::readyStatusLabel)), c.text);
            EXPECT_TRUE (xtooltipOf (tile.XgetPart (XPart::readyStatusLabel)).startsWith (c.tooltipStart));
            EXPECT_EQ (tile.XgetPart (XPart::readyStatusLabel)->getBounds(), Rectangle<int> (6, 19, 61, 13));
        }

        // Through the unit's own notice as well.
        XSystemSetting::XgetInstance()->hostIPList = StringArray ({ "172.16.0.1" });
        xsetReady (*unit, KorvelDeviceReadyStatusFailed);
        EXPECT_EQ (xlabelText (tile.XgetPart (XPart::readyStatusLabel)), "IP Issue");
    }

    // The standard 320 x 160 tile: status labels at x 200, y 19; the icon row at y 123 from x 8,
    // hidden icons taking no room; the progress bar 280 wide; Identify at (270, 130).
    TEST_F (XNVDeviceGUIComponentTest, StandardTileLayout)
    {
        auto& tile = xbaseTile();
        xsetStatus (*unit, 0x4 | 0x2000 | 0x1000 | 0x1);
        ASSERT_TRUE (tile.XisPartShown (XPart::muteIcon));
        ASSERT_TRUE (tile.XisPartShown (XPart::firmwareUpgradeFailedIcon));
        EXPECT_EQ (tile.XgetPart (XPart::muteIcon)->getBounds(), Rectangle<int> (8, 123, 30, 30));
        EXPECT_EQ (tile.XgetPart (XPart::firmwareUpgradeFailedIcon)->getBounds(), Rectangle<int> (38, 123, 30, 30));
        EXPECT_EQ (tile.XgetPart (XPart::samplingRateErrorLabel)->getBounds(), Rectangle<int> (200, 19, 96, 13));
        EXPECT_EQ (xlabelText (tile.XgetPart (XPart::samplingRateErrorLabel)), "Sampling Rate Error");
        EXPECT_EQ (tile.XgetPart (XPart::busyIcon)->getBounds(), Rectangle<int> (110, 30, 100, 100));

        // Without mute the warning icon moves to x 8.
        xsetStatus (*unit, 0x2000);
        EXPECT_FALSE (tile.XisPartShown (XPart::muteIcon));
        EXPECT_EQ (tile.XgetPart (XPart::firmwareUpgradeFailedIcon)->getBounds().getX(), 8);

        xsetLocalStatus (*unit, 0x1);
        ASSERT_TRUE (tile.XisPartShown (XPart::progressBar));
        EXPECT_EQ (tile.XgetPart (XPart::progressBar)->getBounds(), Rectangle<int> (37, 2, 280, 15));
        xsetLocalStatus (*unit, 0);
        EXPECT_FALSE (tile.XisPartShown (XPart::progressBar));

        xsetStatus (*unit, 0x800);
        EXPECT_EQ (xlabelText (tile.XgetPart (XPart::recoveryOverlay)), "FW Recovery");
        EXPECT_EQ (tile.XgetPart (XPart::recoveryOverlay)->getBounds(), Rectangle<int> (0, 0, 320, 160));
    }

    // The progress bar follows the running action's reports, which replace the record without
    // changing the local word.
    TEST_F (XNVDeviceGUIComponentTest, ProgressBarFollowsTheReportsOfTheRunningAction)
    {
        auto& tile = xbaseTile();
        auto& proxy = xproxy (*unit);
        xsetLocalStatus (*unit, 0x1);
        ASSERT_TRUE (proxy.XupdateDeviceIDLocalProgress (true, false, "Uploading", 0.25));
        GuiTestSupport::pumpPosted();
        auto* bar = dynamic_cast<ProgressBar*> (tile.XgetPart (XPart::progressBar));
        ASSERT_NE (bar, nullptr);
        ASSERT_TRUE (tile.XisPartShown (XPart::progressBar));
        const double first = unit->XgetDeviceIDObj()->XgetDeviceCurrentProgress();
        EXPECT_DOUBLE_EQ (tile.XgetProgressValue(), first);
        ASSERT_TRUE (proxy.XupdateDeviceIDLocalProgress (false, false, "Uploading", 0.75));
        GuiTestSupport::pumpPosted();
        const double second = unit->XgetDeviceIDObj()->XgetDeviceCurrentProgress();
        ASSERT_NE (first, second) << "the proxy reported no progress";
        // The bar reads the tile's value while it paints: the value follows each report.
        EXPECT_DOUBLE_EQ (tile.XgetProgressValue(), second);
        EXPECT_TRUE (tile.XisPartShown (XPart::progressBar));
    }

    // An entry without an identity record never shows the progress bar; a view without a
    // physical device paints nothing, is offline, has ID 0 and always offers the removal.
    TEST_F (XNVDeviceGUIComponentTest, WithoutRecordOrDeviceTheTileFallsBackSafely)
    {
        XPhysicalDevice recordless (nullptr);
        recordless.XobjectInitialize();
        auto& tile = xshowTile (recordless, { 10, 10 }, C_tileWidth, C_tileHeight, C_baseTileID);
        tile.xupdateDeviceLocalStatusFlag (0x1);
        EXPECT_EQ (tile.XgetPart (XPart::progressBar), nullptr);
        EXPECT_FALSE (tile.XisDeviceOnline());
        EXPECT_EQ (tile.XgetDeviceID(), 0);

        std::unique_ptr<XBaseObject> orphan (XBaseObject::XcreateObject (C_baseTileID, nullptr, nullptr));
        auto* empty = dynamic_cast<XNVDeviceGUIComponent*> (orphan.get());
        ASSERT_NE (empty, nullptr);
        empty->setBounds (0, 0, C_tileWidth, C_tileHeight);
        EXPECT_EQ (empty->XgetDeviceID(), 0);
        EXPECT_FALSE (empty->XisDeviceOnline());
        const auto rows = xprepareMenu (*empty);
        ASSERT_NE (xfindRow (rows, 15), nullptr);
        EXPECT_EQ (xfindRow (rows, 15)->text, "Remove Device From Zazurazo");
        Image pixels (Image::ARGB, C_tileWidth, C_tileHeight, true);
        Graphics g (pixels);
        empty->paintEntireComponent (g, false);
        int painted = 0;
        for (int y = 0; y < C_tileHeight; y += 4)
            for (int x = 0; x < C_tileWidth; x += 4)
                painted += pixels.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
        EXPECT_EQ (painted, 0);
        tiles.pop_back();
    }

    // The menu: the removal only while the unit is offline; a real right click opens it; the
    // removal is a request to the display, which may delete the tile inside it.
    TEST_F (XNVDeviceGUIComponentTest, RemovalIsOfferedOfflineAndTheDisplayMayDeleteTheTileInsideIt)
    {
        auto& tile = xbaseTile (true);
        bool shown = false;
        EXPECT_TRUE (xprepareMenu (tile, &shown).empty());
        EXPECT_TRUE (shown);

        xsetOnline (*unit, false);
        // The separator in front is dropped by the framework, the menu being empty before it.
        EXPECT_EQ (xmenuText (tile).joinIntoString ("|"), "Remove Device From Zazurazo #15");
        EXPECT_EQ (xrightClickMenuRows (tile), 1);

        // The display takes the tile away inside the request.
        listener.onDelete = [this] (XBaseObject* object) { xdeleteTile (*dynamic_cast<XNVDeviceGUIComponent*> (object)); };
        XNVDeviceGUIComponent* gone = &tile;
        xchoose (tile, 15);
        EXPECT_EQ (listener.requests, StringArray ({ "delete" }));
        EXPECT_EQ (listener.objects[0], static_cast<XBaseObject*> (gone));
        EXPECT_TRUE (tiles.empty());
    }

    // Other items reach the view base, which logs them; a double click runs item 3.
    TEST_F (XNVDeviceGUIComponentTest, UnknownItemsAndTheDoubleClickAreLoggedByTheViewBase)
    {
        auto& tile = xbaseTile();
        struct XDoubleClicks : MouseListener
        {
            void mouseDoubleClick (const MouseEvent&) override    { ++count; }
            int count = 0;
        } clicks;
        tile.addMouseListener (&clicks, false);
        XLogCapture log;
        tile.XperformPopupAction (7);
        GuiTestSupport::runXdotool ({ "mousemove", "--sync", String (tile.getScreenX() + 150), String (tile.getScreenY() + 100) });
        GuiTestSupport::runXdotool ({ "click", "--repeat", "2", "--delay", "80", "1" });
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return clicks.count > 0; }));
        tile.removeMouseListener (&clicks);
        EXPECT_EQ (log.XcountErrorLines ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=7"), 1);
        EXPECT_GE (log.XcountErrorLines ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=3"), 1);
    }

    // The pixels the tile fixes: the body colour, the online badge green and red at (5, 3), the
    // "Flashing" overlay, the warning icon at x 8.
    TEST_F (XNVDeviceGUIComponentTest, ScreenshotShowsBodyBadgeOverlayAndIcon)
    {
        auto& tile = xbaseTile();
        auto& offlineUnit = xaddUnit<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (0x0250C2000002ull, "Rack 2", xmodelOf ({}), false);
        auto& offline = xshowTile (offlineUnit, { 350, 10 }, C_tileWidth, C_tileHeight, C_baseTileID);
        offline.XobtainDataFromModel();
        xsetStatus (offlineUnit, 0x2000);
        auto& flashingUnit = xaddUnit<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (0x0250C2000003ull, "Rack 3", xmodelOf ({ "FLASH" }), true);
        auto& flashing = xshowTile (flashingUnit, { 10, 200 }, C_tileWidth, C_tileHeight, C_baseTileID);
        flashing.XobtainDataFromModel();
        xsetStatus (flashingUnit, 0x2);

        const auto file = GuiTestSupport::screenshot ("nv-tile-base");
        const auto screen = GuiTestSupport::loadScreenshot (file);
        ASSERT_TRUE (screen.isValid()) << file.getFullPathName();

        auto near = [] (Colour a, Colour b, int tolerance) { return xnearColour (a, b, tolerance); };
        // The body, below the detail rows and left of the icon row.
        EXPECT_TRUE (near (xscreenPixel (screen, tile, { 300, 110 }), Colour (C_bodyColour), 2))
            << xscreenPixel (screen, tile, { 300, 110 }).toDisplayString (true);
        EXPECT_TRUE (near (xscreenPixel (screen, tile, { 33, 9 }), Colours::green, 10)) << "online badge " << xscreenPixel (screen, tile, { 33, 9 }).toDisplayString (true);
        EXPECT_TRUE (near (xscreenPixel (screen, offline, { 33, 9 }), Colours::red, 10)) << "offline badge " << xscreenPixel (screen, offline, { 33, 9 }).toDisplayString (true);

        // The warning icon at x 8 of the icon row: orange ink inside it, the body left of it.
        bool warningInk = false;
        for (int x = 8; x < 38 && ! warningInk; ++x)
            warningInk = near (xscreenPixel (screen, offline, { x, 123 + 20 }), Colour (0xFFFB8C00), 30);
        EXPECT_TRUE (warningInk);
        EXPECT_TRUE (near (xscreenPixel (screen, offline, { 6, 140 }), Colour (C_bodyColour), 2));

        // The overlay: black at alpha 0.5 over the body, lime text in its middle row.
        const auto expected = Colour (C_bodyColour).overlaidWith (Colours::black.withAlpha (0.5f));
        EXPECT_TRUE (near (xscreenPixel (screen, flashing, { 300, 110 }), expected, 3))
            << xscreenPixel (screen, flashing, { 300, 110 }).toDisplayString (true);
        int lime = 0;
        for (int x = 100; x < 220; ++x)
            for (int y = 70; y < 90; ++y)
                lime += near (xscreenPixel (screen, flashing, { x, y }), Colours::lime, 40) ? 1 : 0;
        EXPECT_GT (lime, 20);
    }

    // The fuzz target's tile section over inputs that reach each step kind: every status word
    // (all bits, none), every readiness, both tile kinds, the progress reports and the paint.
    TEST_F (XNVDeviceGUIComponentTest, TheFuzzSectionHoldsItsChecksOnEveryStepKind)
    {
        const std::vector<std::vector<uint8_t>> inputs = {
            {},
            { 0xFF, 0x01, 3, 0x0F, 20, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF, 0xFF, 2, 2, 3, 4, 6, 0, 0, 0, 0, 0, 5, 1, 128, 6 },
            { 0x00, 0x00, 1, 0x0C, 12, 0, 0x02, 0, 0, 0, 3, 0, 0x00, 0, 0, 0, 3, 1, 0x41, 0, 0, 0, 2, 3, 2, 0, 2, 1, 6, 4 },
            { 0x01, 0x00, 4, 0x05, 30, 1, 0x01, 0, 0, 0, 5, 0, 200, 5, 1, 0, 6, 0, 0x22, 0x10, 0x0C, 0, 3, 6, 1, 0x40, 0, 0, 0, 6 },
        };
        for (const auto& bytes : inputs)
        {
            XFuzzByteReader input (bytes.data(), bytes.size());
            NetworkViewTileSection::xrun (input);
        }
    }
}
