#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTestSupport.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTaldorControlDeviceGUIComponent.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XQvdMerlaDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"

namespace XNVControlVawenTileTest
{
    using namespace XNVTileTest;

    constexpr uint64 C_panelID = 0x0250C5000001ull, C_vawenID = 0x0250C5000002ull;

    // Both builders overwrite unit and use a fixed device ID. A test that builds the same kind of
    // tile repeatedly therefore empties tiles and units between rounds, and must not use the
    // earlier tile reference or unit pointer after that.
    class XNVControlVawenTileFixture : public XTileFixture
    {
    protected:
        void TearDown() override
        {
            // The base teardown runs first, and the shared selection dialog is dropped after it,
            // so that no dialog instance carries over into the next test.
            XTileFixture::TearDown();
            XAsyncUserSelectionDialog::XclearInstance();
        }

        using XRecordFill = std::function<void (XTaldorDeviceID&)>;

        // The fill callback sets record fields that the feature list does not cover, such as a
        // password. The explicit model read before the return means that a test sees the tile with
        // its data already applied.
        XNVTaldorControlDeviceGUIComponent& xpanelTile (const StringArray& features, const String& firmware = {}, bool online = true,
                                                        const XRecordFill& fill = {})
        {
            unit = &xaddUnit<XPalvetDeviceProxy, XTaldorDeviceID> (C_panelID, "Panel 1", xmodelOf (features, firmware), online, fill);
            auto& tile = xshowTile<XNVTaldorControlDeviceGUIComponent> (*unit);
            tile.XobtainDataFromModel();
            return tile;
        }

        // The firmware name is fixed here, because the Vawen tests vary the features and the
        // status word, not the update type.
        XNVVawenDeviceGUIComponent& xvawenTile (const StringArray& features, bool online = true, const XRecordFill& fill = {})
        {
            unit = &xaddUnit<XVawenDeviceProxy, XTaldorDeviceID> (C_vawenID, "Vawen 1", xmodelOf (features, "Taldor_xfw"), online, fill);
            auto& tile = xshowTile<XNVVawenDeviceGUIComponent> (*unit);
            tile.XobtainDataFromModel();
            return tile;
        }

        // Puts the whole menu into one string, so a single comparison covers order, item IDs,
        // disabled marks and separators. For example, "Reboot Device #14 [disabled]" is item 14,
        // greyed out.
        static String xmenu (XGUIComponent& tile)    { return xmenuText (tile).joinIntoString ("|"); }

        // Null until a builder runs; the units collection owns the object.
        XPhysicalDevice* unit = nullptr;
    };

    // The control units (Taldor control panels and Palvet panels) share one tile, the Vawen
    // units (with the Qvd Merla kind) another.
    TEST_F (XNVControlVawenTileFixture, ControlAndVawenUnitsGetTheirTiles)
    {
        auto model = xmodelOf ({});
        // Opened before the units and tiles are created, so the check at the end also covers
        // messages logged while they are constructed.
        XLogCapture log;
        auto& control = xaddUnit<XTaldorControlDeviceProxy, XTaldorDeviceID> (0x0250C5000011ull, "Control", model);
        auto& palvet = xaddUnit<XPalvetDeviceProxy, XTaldorDeviceID> (0x0250C5000012ull, "Palvet", model);
        auto& vawen = xaddUnit<XVawenDeviceProxy, XTaldorDeviceID> (0x0250C5000013ull, "Vawen", model);
        auto& merla = xaddUnit<XQvdMerlaDeviceProxy, XTaldorDeviceID> (0x0250C5000014ull, "Merla", model);
        for (auto* entry : { &control, &palvet })
        {
            EXPECT_EQ (entry->XgetNetworkViewGUIObjectID(), 410009);
            // The factory hands over a raw pointer that the caller must free. Building by number
            // checks that the ID the proxy reports really leads to the expected tile class.
            std::unique_ptr<XBaseObject> tile (XBaseObject::XcreateObject (410009, nullptr, static_cast<const XBaseObject*> (entry)));
            EXPECT_NE (dynamic_cast<XNVTaldorControlDeviceGUIComponent*> (tile.get()), nullptr);
            EXPECT_EQ (dynamic_cast<XNVVawenDeviceGUIComponent*> (tile.get()), nullptr);
        }
        for (auto* entry : { &vawen, &merla })
        {
            EXPECT_EQ (entry->XgetNetworkViewGUIObjectID(), 410011);
            std::unique_ptr<XBaseObject> tile (XBaseObject::XcreateObject (410011, nullptr, static_cast<const XBaseObject*> (entry)));
            EXPECT_NE (dynamic_cast<XNVVawenDeviceGUIComponent*> (tile.get()), nullptr);
        }
        EXPECT_FALSE (log.XgetText().contains ("Not Yet Implemented"));
    }

    TEST_F (XNVControlVawenTileFixture, MenuFollowsFeaturesStateAndThePreference)
    {
        struct Case
        {
            const char* what;
            StringArray features;
            bool online;
            bool wan;
            // Value for the advanced management preference, which together with the unit's
            // features decides whether item 23 is listed.
            bool recoveryEntry;
            const char* menu;
        };
        // Separators at the end of a menu stay in the expected text, as the trailing "---" shows.
        // The last two rows both have PEBAR_RECOVERY and differ in the preference: item 23 is
        // missing with it off and present with it on.
        const Case cases[] = {
            { "no password support", { "FLASH" }, true, false, false,
              "Device Setup... #3|---|Flash Front Panel #10|Stop Front Panel Flashing #11 [disabled]|---" },
            { "offline WAN unit", { "FWUPGRADE", "REMOTE_RST" }, false, true, false,
              "Device Setup... #3|---|Firmware update #4 [disabled]|---|Re-connect to Wan device #22|---|Reboot Device #14 [disabled]|---"
              "|Remove Device From Zazurazo #15" },
            { "clear, mute, recovery boot off", { "CLEAR_DATA", "MUTE", "PEBAR_RECOVERY" }, true, false, false,
              "Device Setup... #3|---|Mute Device #8|UnMute Device #9 [disabled]|---|Clear All User Data #13|---" },
            { "recovery boot on", { "PEBAR_RECOVERY" }, true, false, true,
              "Device Setup... #3|---|Boot device into Recovery mode #23" },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            xsetAdvanceManagement (c.recoveryEntry);
            // Recovery support is switched on in the record for every case, so a missing item 23
            // comes from the feature list or the preference and not from the record.
            auto& tile = xpanelTile (c.features, {}, c.online, [] (XTaldorDeviceID& r) { r.XsetDeviceSupportPebarRecovery (true); });
            if (c.wan)
            {
                // The WAN mark is set through the proxy after the tile exists, so the posted
                // notice has to be delivered before the menu is read.
                xproxy (*unit).XsetDeviceAsWanBased (true);
                GuiTestSupport::pumpPosted();
            }
            EXPECT_EQ (xmenu (tile), c.menu);
            // Tiles go before the units they display, and the next round can then add a unit with
            // the same ID.
            tiles.clear();
            units.reset();
        }

        // A password-protected unit lists log-in and log-out first; they only log here.
        auto& tile = xpanelTile ({}, {}, true, [] (XTaldorDeviceID& r) { r.XsetDevicePassword ("ABC"); });
        // Compares the start of the menu alone, since the preference is still on from the last
        // case and later rows are not the subject here.
        EXPECT_TRUE (xmenu (tile).startsWith ("Login to Device #1|Logout from Device #2 [disabled]|---|Device Setup... #3")) << xmenu (tile);
        XLogCapture log (XLogLevelDebug);
        xchoose (tile, 1);
        EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XNVTaldorControlDeviceGUIComponent->XperformPopupAction ID pressed : 1"), 1);
        EXPECT_TRUE (boxes.texts.isEmpty());
    }

    // The firmware update by type: 0 ends logged, 1 "*.img", 3 "*.zip" with the touch-panel
    // notice after a started upgrade, above 4 logged.
    TEST_F (XNVControlVawenTileFixture, FirmwareUpdateByType)
    {
        // Exactly one of pattern and log is set: a pattern means that the chooser must open with
        // it, a null pattern means that the update ends with that log line.
        struct Case { const char* firmware; const char* pattern; const char* log; };
        const Case cases[] = {
            { "", nullptr, "XNVTaldorControlDeviceGUIComponent->XmodalDialogResultCallback FW Type NONE. Skip operation" },
            { "Cabrelon_img", "*.img", nullptr },
            { "Cabrelon_zip", "*.zip", nullptr },
            { "Android_zip", "*.zip", nullptr },
            { "Taldor_xfw", "*.zip", nullptr },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.firmware);
            auto& tile = xpanelTile ({ "FWUPGRADE" }, c.firmware);
            // The recorded questions pile up across rounds, so they are emptied to let the counts
            // below refer to this round alone.
            chooser.asked.clear();
            boxes.texts.clear();
            // An empty File acts as a cancelled chooser, so no upgrade starts and the erase
            // warning stays the single box.
            chooser.answer = File();
            XLogCapture log (XLogLevelDebug);
            xchoose (tile, 4);
            // The warning is expected for the empty firmware name too, so the type is judged after
            // the user has confirmed.
            ASSERT_EQ (boxes.texts.size(), 1);
            EXPECT_TRUE (boxes.texts[0].startsWith ("A firmware upgrade will ERASE ALL DATA on the device."));
            if (c.pattern != nullptr)
            {
                ASSERT_EQ (chooser.asked.size(), 1);
                EXPECT_TRUE (chooser.asked[0].endsWith (String ("|") + c.pattern)) << chooser.asked[0];
            }
            else
            {
                EXPECT_TRUE (chooser.asked.isEmpty());
                EXPECT_EQ (log.XcountLines (XLogLevelDebug, c.log), 1);
            }
            tiles.clear();
            units.reset();
        }

        // An Android package that the unit takes: the touch-panel notice follows.
        auto& tile = xpanelTile ({ "FWUPGRADE" }, "Android_zip");
        const File package = File::createTempFile (".zip");
        package.replaceWithText ("PK package body 000001");
        chooser.answer = package;
        boxes.texts.clear();
        // Texts and kinds are read by the same index, so both must start empty: entry 0 is then
        // the erase warning and entry 1 the outcome.
        boxes.kinds.clear();
        xchoose (tile, 4);
        String reason;
        File again = package;
        // Runs the same upgrade directly on the unit to learn whether it takes this package and,
        // if not, the reason. The test thus accepts either outcome but requires the tile's second
        // box to match it. This relies on the second attempt ending like the first.
        const bool taken = dynamic_cast<XCabrelonPhysicalDevice&> (*unit).XperformDeviceFirmwareUpgrade (
            KorvelFirmwareTypePalvetController, KorvelTaldorFWUpgradeCPU, again, reason);
        ASSERT_EQ (boxes.texts.size(), 2) << boxes.texts.joinIntoString ("|");
        if (taken)
        {
            EXPECT_EQ (boxes.kinds[1], (int) KorvelMessageBoxInfo);
            EXPECT_EQ (boxes.texts[1], "After Upgrade Complete, Please also follow instruction on Touch Panel to activate the upgrade.");
        }
        else
        {
            EXPECT_EQ (boxes.kinds[1], (int) KorvelMessageBoxWarning);
            EXPECT_EQ (boxes.texts[1], reason);
        }
        package.deleteFile();
    }

    // "Reboot Device" logs its item before it asks, in three parts with the name; "Flash Front
    // Panel" asks nothing.
    TEST_F (XNVControlVawenTileFixture, RebootLogsThenAsksAndFlashAsksNothing)
    {
        auto& tile = xpanelTile ({ "REMOTE_RST", "FLASH", "CLEAR_DATA" });
        // Declines every question, so the reboot and the clearing stop at their boxes.
        boxes.answer = false;
        {
            XLogCapture log (XLogLevelDebug);
            xchoose (tile, 14);
            // The line is there although the reboot was declined, so logging does not depend on
            // the answer.
            EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XNVTaldorControlDeviceGUIComponent->XperformPopupAction ID pressed : 14"), 1);
        }
        EXPECT_EQ (boxes.texts, StringArray ({ "This will remotely reboot the device : Panel 1\nIt will not affect any user data or Ethernet "
                                               "settings.\n\nDo you want to proceed?" }));
        xchoose (tile, 10);
        xchoose (tile, 11);
        // Still the one box from the reboot, so neither starting nor stopping the flashing added a
        // question.
        EXPECT_EQ (boxes.texts.size(), 1);
        xchoose (tile, 13);
        // If the second box were missing, StringArray would give an empty string for index 1 and
        // the comparison would fail without a crash.
        EXPECT_EQ (boxes.texts[1], "Will clear all user data for device: Panel 1\nDo you want to proceed?");
    }

    // A model outside the Cabrelon family: no action at all, not even the base's removal.
    TEST_F (XNVControlVawenTileFixture, AForeignModelDoesNothing)
    {
        auto* bellaforte = xunits().xaddBellaforte (0x0250C5000021ull, "Bella", "BELLAFORTE", false);
        ASSERT_NE (bellaforte, nullptr);
        // The tile ID is passed explicitly to put the control tile on a unit of another family.
        auto& tile = xshowTile<XNVTaldorControlDeviceGUIComponent> (*bellaforte, { 10, 10 }, C_tileWidth, C_tileHeight, 410009);
        EXPECT_EQ (xmenu (tile), "Device Setup... #3|---|Remove Device From Zazurazo #15");
        XLogCapture log;
        xchoose (tile, 15);
        // Item 7 is not in the menu. The base tile logs it as an invalid ID, so the empty log
        // below shows that the choice never got that far.
        xchoose (tile, 7);
        EXPECT_TRUE (listener.requests.isEmpty());
        EXPECT_TRUE (log.XgetText().isEmpty());
    }

    // The Vawen unit: a running firmware update veils the tile; the next model read after it
    // stops removes the veil. In recovery the menu holds the recovery alone, which passes the
    // board firmware type.
    TEST_F (XNVControlVawenTileFixture, VawenVeilAndRecovery)
    {
        // The Taldor unit reports a running update in its status word (bit 0x40); the entry's
        // change message makes the tile read its model.
        auto& tile = xvawenTile ({});
        // Takes a new snapshot on each call, because the colour changes between calls. The point
        // (300, 110) lies on plain body colour and is offset by the tile's position in the window.
        auto bodyAt = [this, &tile]
        {
            const auto image = xsnapshot();
            return Colour (image.getPixelAt (tile.getX() + 300, tile.getY() + 110));
        };
        EXPECT_TRUE (xnearColour (bodyAt(), Colour (C_bodyColour), 2));
        xsetStatus (*unit, XTaldorDeviceProxy::C_statusUpgrading);
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&tile] { return tile.XisFirmwareUpgradingShown(); }));
        // White at alpha 0.7 leaves about 0.3 of each body channel and adds about 178 of 255; the
        // tolerance of 3 absorbs rounding in the blend.
        EXPECT_TRUE (xnearColour (bodyAt(), Colour (C_bodyColour).overlaidWith (Colours::white.withAlpha (0.7f)), 3))
            << bodyAt().toDisplayString (true);
        int red = 0;
        const auto image = xsnapshot();
        for (int y = 40; y < 120; ++y)
            for (int x = 20; x < 300; ++x)
                red += xnearColour (Colour (image.getPixelAt (tile.getX() + x, tile.getY() + y)), Colours::red, 40) ? 1 : 0;
        // Counts red ink in a 280 by 80 area drawn with the veil. The low threshold proves that
        // something red is there without depending on exact font rendering.
        EXPECT_GT (red, 50);

        xsetStatus (*unit, 0);
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&tile] { return ! tile.XisFirmwareUpgradingShown(); }));
        EXPECT_TRUE (xnearColour (bodyAt(), Colour (C_bodyColour), 2));

        xsetStatus (*unit, 0x800);
        EXPECT_EQ (xmenu (tile), "Firmware Recovery #18");
        const File file = File::createTempFile (".xfw");
        // Content that the unit refuses, so the recovery fails and gives a reason to compare.
        file.replaceWithText ("not a board image");
        chooser.answer = file;
        xchoose (tile, 18);
        ASSERT_EQ (boxes.texts.size(), 2);
        EXPECT_TRUE (boxes.texts[0].startsWith ("--- WARNING ---"));
        String reason;
        File again = file;
        // Repeats the recovery directly with the board type and expects the tile's second box to
        // show the same reason.
        EXPECT_FALSE (dynamic_cast<XCabrelonPhysicalDevice&> (*unit).XperformDeviceNetworkRecovery (KorvelFirmwareTypePebar, again, reason));
        EXPECT_EQ (boxes.texts[1], reason);
        file.deleteFile();

        // The boot into recovery mode asks nothing.
        boxes.texts.clear();
        // Chosen by ID while the recovery bit is still set, although the menu read above lists
        // item 18 alone.
        xchoose (tile, 23);
        EXPECT_TRUE (boxes.texts.isEmpty());
    }
}
