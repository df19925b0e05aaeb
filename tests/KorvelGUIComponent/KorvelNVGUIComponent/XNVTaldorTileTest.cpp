#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTestSupport.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTaldorDeviceGUIComponent.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIODeviceProxy.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"

namespace XNVTaldorTileTest
{
    using namespace XNVTileTest;

    constexpr uint64 C_processorID = 0x0250C3000001ull, C_wallPlateID = 0x0250C3000002ull;

    class XNVTaldorTileFixture : public XTileFixture
    {
    protected:
        void TearDown() override
        {
            XTileFixture::TearDown();
            XAsyncUserSelectionDialog::XclearInstance();
        }

        using XRecordFill = std::function<void (XTaldorDeviceID&)>;

        XNVTaldorDSPDeviceGUIComponent& xprocessorTile (const StringArray& features, bool online = true, const XRecordFill& fill = {},
                                                        const String& firmware = "Taldor_xfw")
        {
            unit = &xaddUnit<XTaldorDSPDeviceProxy, XTaldorDeviceID> (C_processorID, "Rack 1", xmodelOf (features, firmware), online, fill);
            auto& tile = xshowTile<XNVTaldorDSPDeviceGUIComponent> (*unit);
            tile.XobtainDataFromModel();
            return tile;
        }

        XNVTaldorQvdIODeviceGUIComponent& xwallPlateTile (const StringArray& features, bool online = true, const XRecordFill& fill = {})
        {
            unit = &xaddUnit<XTaldorQvdIODeviceProxy, XTaldorDeviceID> (C_wallPlateID, "Wall 1", xmodelOf (features, "Taldor_xfw"), online, fill);
            auto& tile = xshowTile<XNVTaldorQvdIODeviceGUIComponent> (*unit);
            tile.XobtainDataFromModel();
            return tile;
        }

        static String xmenu (XGUIComponent& tile)    { return xmenuText (tile).joinIntoString ("|"); }

        XPhysicalDevice* unit = nullptr;
    };

    TEST_F (XNVTaldorTileFixture, ProcessorAndWallPlateGetTheirTiles)
    {
        XLogCapture log;
        auto& processor = xprocessorTile ({});
        EXPECT_EQ (unit->XgetNetworkViewGUIObjectID(), 410008);
        EXPECT_EQ (processor.XgetOpenConfigurationButton().getParentComponent(), &processor);
        auto& wallPlate = xwallPlateTile ({});
        EXPECT_EQ (unit->XgetNetworkViewGUIObjectID(), 410012);
        EXPECT_EQ (wallPlate.XgetOpenConfigurationButton().getBounds(), Rectangle<int> (60, 130, 200, 20));
        EXPECT_FALSE (log.XgetText().contains ("Not Yet Implemented"));

        // A tile of another model has no button on screen.
        auto& other = xaddUnit<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (0x0250C3000009ull, "Cab", xmodelOf ({}));
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (410008, nullptr, static_cast<const XBaseObject*> (&other)));
        auto* foreign = dynamic_cast<XNVTaldorDSPDeviceGUIComponent*> (made.get());
        ASSERT_NE (foreign, nullptr);
        EXPECT_EQ (foreign->XgetOpenConfigurationButton().getParentComponent(), nullptr);
    }

    // A processor in firmware recovery: the menu has exactly the recovery entry, disabled while
    // the unit is offline.
    TEST_F (XNVTaldorTileFixture, ARecoveringProcessorOffersOnlyTheRecovery)
    {
        auto& tile = xprocessorTile ({ "FWUPGRADE", "MUTE", "FLASH" });
        xsetStatus (*unit, 0x800);
        EXPECT_EQ (xmenu (tile), "Firmware Recovery #18");
        EXPECT_EQ (xrightClickMenuRows (tile), 1);
        xsetOnline (*unit, false);
        EXPECT_EQ (xmenu (tile), "Firmware Recovery #18 [disabled]");

        xsetStatus (*unit, 0);
        EXPECT_TRUE (xmenu (tile).startsWith ("Export Device Design to File ... #12 [disabled]|---|Device Setup... #3|"));
    }

    // The update entries: the kind they choose, the confirmation of the full update only, and
    // the pattern of the chooser that follows at once.
    TEST_F (XNVTaldorTileFixture, UpdateEntriesChooseKindAndPattern)
    {
        auto& tile = xprocessorTile ({ "FWUPGRADE", "FPFWUPGRADE", "IOFWUPGRADE" });
        struct Case { int item; int kind; bool asks; const char* pattern; };
        const Case cases[] = {
            { 4, 2, true, "*.zip" },
            { 5, 7, false, "*.zip" },
            { 6, 3, false, "*.xfw" },
            { 7, 3, false, "*.xfw" },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.item);
            boxes.texts.clear();
            chooser.asked.clear();
            xchoose (tile, c.item);
            EXPECT_EQ (tile.XgetFirmwareUpgradeType(), c.kind);
            EXPECT_EQ (boxes.texts.size(), c.asks ? 1 : 0);
            ASSERT_EQ (chooser.asked.size(), 1);
            EXPECT_TRUE (chooser.asked[0].startsWith (String ((int) KorvelFileChooserOpen) + "|Please select the firmware file to upgrade to|"));
            EXPECT_TRUE (chooser.asked[0].endsWith (String ("|") + c.pattern));
        }

        // Cancelled at the warning: the kind is set and nothing else happens.
        xchoose (tile, 5);
        boxes.answer = false;
        chooser.asked.clear();
        xchoose (tile, 4);
        EXPECT_EQ (tile.XgetFirmwareUpgradeType(), 2);
        EXPECT_TRUE (chooser.asked.isEmpty());
    }

    // A chosen file that does not exist is logged; one the unit refuses shows its reason.
    TEST_F (XNVTaldorTileFixture, MissingAndRefusedFirmwareFiles)
    {
        auto& tile = xprocessorTile ({ "IOFWUPGRADE" }, false);
        const File missing = File::getSpecialLocation (File::tempDirectory).getChildFile ("nv-none").getChildFile ("card.xfw");
        chooser.answer = missing;
        {
            XLogCapture log (XLogLevelDebug);
            xchoose (tile, 6);
            EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XNVTaldorDSPDeviceGUIComponent->XmodalDialogResultCallback Cannot locate firmware file: "
                                                            + missing.getFullPathName()), 1);
        }
        EXPECT_TRUE (boxes.texts.isEmpty());

        const File file = File::createTempFile (".xfw");
        file.replaceWithText ("not an image");
        chooser.answer = file;
        xchoose (tile, 6);
        ASSERT_EQ (boxes.kinds.size(), 1);
        EXPECT_EQ (boxes.kinds[0], (int) KorvelMessageBoxWarning);
        // The box holds the unit's own answer to that file.
        String reason;
        File again = file;
        EXPECT_FALSE (dynamic_cast<XCabrelonPhysicalDevice&> (*unit).XperformDeviceFirmwareUpgrade (
            KorvelFirmwareTypeTaldor, KorvelTaldorFWUpgradeFrontPanel, again, reason));
        EXPECT_EQ (boxes.texts[0], reason);
        EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, file.getParentDirectory());
        file.deleteFile();
    }

    // The recovery: the erase warning, the "*.xfw" chooser, the unit's refusal in a box.
    TEST_F (XNVTaldorTileFixture, RecoveryWarnsChoosesAndShowsARefusal)
    {
        auto& tile = xprocessorTile ({}, false);
        boxes.answer = false;
        xchoose (tile, 18);
        ASSERT_EQ (boxes.texts.size(), 1);
        EXPECT_TRUE (boxes.texts[0].startsWith ("--- WARNING ---"));
        EXPECT_TRUE (boxes.texts[0].contains ("Performing Firmware Recovery to device. It will erase all data on the device."));
        EXPECT_TRUE (chooser.asked.isEmpty());

        boxes.answer = true;
        boxes.texts.clear();
        boxes.kinds.clear();
        const File file = File::createTempFile (".xfw");
        file.replaceWithText ("not an image");
        chooser.answer = file;
        xchoose (tile, 18);
        ASSERT_EQ (chooser.asked.size(), 1);
        EXPECT_TRUE (chooser.asked[0].endsWith ("|*.xfw"));
        ASSERT_EQ (boxes.texts.size(), 2) << boxes.texts.joinIntoString ("|");
        EXPECT_EQ (boxes.kinds[1], (int) KorvelMessageBoxWarning) << boxes.texts.joinIntoString ("|");
        String reason;
        File again = file;
        EXPECT_FALSE (dynamic_cast<XCabrelonPhysicalDevice&> (*unit).XperformDeviceNetworkRecovery (KorvelFirmwareTypeTaldor, again, reason));
        EXPECT_EQ (boxes.texts[1], reason);
        file.deleteFile();
    }

    // The processor button: unsupported firmware, then not logged in, each named.
    TEST_F (XNVTaldorTileFixture, ProcessorButtonNamesFirmwareThenLogin)
    {
        auto& tile = xprocessorTile ({}, true, [] (XTaldorDeviceID& r) { r.XsetDevicePassword ("ABC"); });
        auto& button = tile.XgetOpenConfigurationButton();
        xsetLocalStatus (*unit, 0x8);
        xsetReady (*unit, KorvelDeviceReadyStatusReady);
        EXPECT_FALSE (button.isEnabled());
        EXPECT_EQ (button.getTooltip(), "Does not support this firmware version.");
        xsetLocalStatus (*unit, 0);
        tile.XsetSelectState (false);
        EXPECT_FALSE (button.isEnabled());
        EXPECT_EQ (button.getTooltip(), "Device not login.");

        GuiTestSupport::click (button);
        GuiTestSupport::pumpMessages (20);
        EXPECT_TRUE (listener.requests.isEmpty()) << "a disabled button asks nothing";
    }

    // Export: the save chooser, then the unit's result.
    TEST_F (XNVTaldorTileFixture, ExportAsksForTheFileAndReportsAFailure)
    {
        auto& tile = xprocessorTile ({});
        const File target = File::createTempFile (".sxml");
        chooser.answer = target;
        const File folder = XSystemSetting::XgetInstance()->lastBrowsedFolder;
        xchoose (tile, 12);
        ASSERT_EQ (chooser.asked.size(), 1);
        EXPECT_EQ (chooser.asked[0], String ((int) KorvelFileChooserSave) + "|Please select the file to save design to.|"
                                         + folder.getFullPathName() + "|*.sxml");
        EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, target.getParentDirectory());
        EXPECT_EQ (boxes.texts, StringArray ({ "Error saving device design to file. Please retry." }));
    }

    // The wall plate: settings that differ (local 0x80) turn the button into the reload while
    // online; a click then asks and clears the unit's data; without the bit it asks the display
    // for the simple open.
    TEST_F (XNVTaldorTileFixture, WallPlateReloadsDifferingSettings)
    {
        auto& tile = xwallPlateTile ({});
        auto& button = tile.XgetOpenConfigurationButton();
        xsetReady (*unit, KorvelDeviceReadyStatusReady);
        xsetLocalStatus (*unit, 0x80);
        EXPECT_EQ (button.getButtonText(), "Reload Device Settings");
        EXPECT_TRUE (button.getTooltip().startsWith ("Detected that the device setting is different from this version of software"));
        EXPECT_TRUE (button.isEnabled());

        boxes.answer = false;
        GuiTestSupport::click (button);
        GuiTestSupport::pumpMessages (20);
        EXPECT_EQ (boxes.texts, StringArray ({ "Are you sure you want to reload setting to device?" }));
        EXPECT_TRUE (listener.requests.isEmpty());

        xsetLocalStatus (*unit, 0);
        EXPECT_EQ (button.getButtonText(), "Open Device Configuration");
        tile.XsetComponentPosition (20, 30);
        GuiTestSupport::click (button);
        GuiTestSupport::pumpMessages (20);
        EXPECT_EQ (listener.requests, StringArray ({ "simple open 20 30" }));

        // Offline with the bit set: the ordinary text, disabled with the offline reason.
        xsetLocalStatus (*unit, 0x80);
        xsetOnline (*unit, false);
        EXPECT_EQ (button.getButtonText(), "Open Device Configuration");
        EXPECT_FALSE (button.isEnabled());
        EXPECT_EQ (button.getTooltip(), "Device not Online.");
    }

    // The reload question runs a nested message loop, in which the unit's entry may go, and the
    // display's tile with it: both happen while the question is up, and an Ok then clears nothing.
    TEST_F (XNVTaldorTileFixture, AnEntryThatGoesWhileTheReloadQuestionIsUpIsNotUsed)
    {
        for (const bool tileGoesToo : { false, true })
        {
            SCOPED_TRACE (tileGoesToo ? "the tile goes too" : "the tile stays");
            const uint64 id = C_wallPlateID + (tileGoesToo ? 0x20 : 0x10);
            unit = &xaddUnit<XTaldorQvdIODeviceProxy, XTaldorDeviceID> (id, "Wall " + String ((int) tileGoesToo + 2), xmodelOf ({}, "Taldor_xfw"));
            auto& tile = xshowTile<XNVTaldorQvdIODeviceGUIComponent> (*unit);
            tile.XobtainDataFromModel();
            xsetReady (*unit, KorvelDeviceReadyStatusReady);
            xsetLocalStatus (*unit, 0x80);
            auto& button = tile.XgetOpenConfigurationButton();
            ASSERT_EQ (button.getButtonText(), "Reload Device Settings");

            boxes.texts.clear();
            boxes.answer = true;
            boxes.onBox = [&] (KorvelMessageBoxKind, const String&)
            {
                xunits().xremoveUnit (id);
                if (tileGoesToo)
                    xdeleteTile (tile);
            };
            GuiTestSupport::click (button);
            GuiTestSupport::pumpMessages (20);
            boxes.onBox = nullptr;

            EXPECT_EQ (boxes.texts, StringArray ({ "Are you sure you want to reload setting to device?" }));
            EXPECT_EQ (tiles.size(), tileGoesToo ? 0u : 1u);
            if (! tileGoesToo)
                EXPECT_EQ (tile.XgetDataModel(), nullptr);
            tiles.clear();
        }
    }

    // The recovery boot: offered for units that support it once the preference is on; the
    // wall plate boots without asking, the processor leaves it as an invalid action.
    TEST_F (XNVTaldorTileFixture, RecoveryBootFollowsThePreferenceAndActsOnTheWallPlateOnly)
    {
        const XRecordFill pebar = [] (XTaldorDeviceID& r) { r.XsetDeviceSupportPebarRecovery (true); };
        auto& processor = xprocessorTile ({ "PEBAR_RECOVERY" }, true, pebar);
        EXPECT_FALSE (xmenu (processor).contains ("Boot device into Recovery mode"));
        xsetAdvanceManagement (true);
        EXPECT_TRUE (xmenu (processor).contains ("|---|Boot device into Recovery mode #23")) << xmenu (processor);
        {
            XLogCapture log;
            xchoose (processor, 23);
            EXPECT_EQ (log.XcountErrorLines ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=23"), 1);
        }

        auto& wallPlate = xwallPlateTile ({ "PEBAR_RECOVERY" }, true, pebar);
        EXPECT_TRUE (xmenu (wallPlate).contains ("Boot device into Recovery mode #23"));
        XLogCapture log;
        xchoose (wallPlate, 23);
        EXPECT_TRUE (boxes.texts.isEmpty());
        EXPECT_EQ (log.XcountErrorLines ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=23"), 0);
    }
}

//==============================================================================
// A live processor: the entry's proxy talks through the real Taldor service to a fake unit on
// the protocol's ports; the tile's Identify, carried out as the display does it, reaches the
// unit as a command on its control port.
namespace XNVTaldorLiveTileTest
{
    using namespace XNVTileTest;

    using XNVTaldorLiveTileFixture = XLiveProcessorFixture;

    TEST_F (XNVTaldorLiveTileFixture, IdentifyOnALiveProcessorReachesTheUnit)
    {
        auto& tile = xshowTile<XNVTaldorDSPDeviceGUIComponent> (*entry);
        tile.XobtainDataFromModel();
        auto& identify = tile.XgetIdentifyButton();
        ASSERT_EQ (identify.getParentComponent(), &tile) << "a flash-capable unit that is not flashing";

        // The display answers the locate request by flashing the tile's unit.
        listener.onLocate = [&tile] (XBaseObject* device) { tile.XsetDeviceFlashingState (device); };
        const int before = xcontrolFrames();
        ASSERT_TRUE (GuiTestSupport::xdotoolClickAt (identify.getScreenBounds().getCentre()));
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! listener.requests.isEmpty(); }));
        EXPECT_EQ (listener.requests, StringArray ({ "locate" }));
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return xcontrolFrames() > before; }))
            << "no command reached the unit's control port";
    }
}
