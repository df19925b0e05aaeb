#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTestSupport.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVCabrelonDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialog.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonSMDeviceProxy.h"

namespace XNVCabrelonTileTest
{
    using namespace XNVTileTest;
    using XPart = XNVDeviceGUIComponent::XPart;

    constexpr uint64 C_unitID = 0x0250C2000011ull;

    class XNVCabrelonTileFixture : public XTileFixture
    {
    protected:
        void TearDown() override
        {
            XTileFixture::TearDown();
            XDeviceSetupDialog::XclearInstance();
        }

        // A Cabrelon DSP unit with the features and firmware type, optionally password-protected.
        XNVCabrelonDSPDeviceGUIComponent& xdspTile (const StringArray& features, const String& firmware = {}, bool online = true,
                                                    const String& password = {})
        {
            unit = &xaddUnit<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (C_unitID, "Rack 1", xmodelOf (features, firmware), online,
                                                                          [password] (XCabrelonDeviceID& r) { r.XsetDevicePassword (password); });
            auto& tile = xshowTile<XNVCabrelonDSPDeviceGUIComponent> (*unit);
            tile.XobtainDataFromModel();
            return tile;
        }

        static String xmenu (XGUIComponent& tile)    { return xmenuText (tile).joinIntoString ("|"); }

        XPhysicalDevice* unit = nullptr;
    };

    // Each Cabrelon kind gets its own tile from the factory, through the ID its entry names.
    TEST_F (XNVCabrelonTileFixture, EachKindOfUnitGetsItsOwnTile)
    {
        auto model = xmodelOf ({});
        auto& dsp = xaddUnit<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (0x0250C2000021ull, "DSP", model);
        auto& mini = xaddUnit<XCabrelonMiniDeviceProxy, XCabrelonDeviceID> (0x0250C2000022ull, "Mini", model);
        auto& touch = xaddUnit<XCabrelonTouchDeviceProxy, XCabrelonDeviceID> (0x0250C2000023ull, "Touch", model);
        auto& pc = xaddUnit<XCabrelonPCDeviceProxy, XCabrelonDeviceID> (0x0250C2000024ull, "PC", model);
        auto& sm = xaddUnit<XCabrelonSMDeviceProxy, XCabrelonDeviceID> (0x0250C2000025ull, "SM", model);
        struct Case { XPhysicalDevice* unit; int id; std::function<bool (XBaseObject*)> is; };
        const Case cases[] = {
            { &dsp, 410002, [] (XBaseObject* o) { return dynamic_cast<XNVCabrelonDSPDeviceGUIComponent*> (o) != nullptr; } },
            { &mini, 410003, [] (XBaseObject* o) { return dynamic_cast<XNVCabrelonMiniDeviceGUIComponent*> (o) != nullptr; } },
            { &touch, 410004, [] (XBaseObject* o) { return dynamic_cast<XNVCabrelonTouchDeviceGUIComponent*> (o) != nullptr; } },
            { &pc, 410005, [] (XBaseObject* o) { return dynamic_cast<XNVCabrelonPCDeviceGUIComponent*> (o) != nullptr; } },
            { &sm, 410006, [] (XBaseObject* o) { return dynamic_cast<XNVCabrelonSMDeviceGUIComponent*> (o) != nullptr; } },
        };
        XLogCapture log;
        for (const auto& c : cases)
        {
            EXPECT_EQ (c.unit->XgetNetworkViewGUIObjectID(), c.id);
            std::unique_ptr<XBaseObject> tile (XBaseObject::XcreateObject (c.id, nullptr, static_cast<const XBaseObject*> (c.unit)));
            EXPECT_TRUE (c.is (tile.get())) << c.id;
            EXPECT_EQ (dynamic_cast<XGUIComponent*> (tile.get())->XgetDataModel(), static_cast<XComponent*> (c.unit));
        }
        std::unique_ptr<XBaseObject> plain (XBaseObject::XcreateObject (410001, nullptr, static_cast<const XBaseObject*> (&dsp)));
        EXPECT_NE (dynamic_cast<XNVCabrelonDeviceGUIComponent*> (plain.get()), nullptr);
        EXPECT_FALSE (log.XgetText().contains ("Not Yet Implemented"));
    }

    // The menu as the features, the state and the settings flag build it.
    TEST_F (XNVCabrelonTileFixture, MenuFollowsFeaturesAndState)
    {
        struct Case
        {
            const char* what;
            StringArray features;
            const char* firmware;
            bool online;
            const char* password;
            bool recoveryEntry;
            const char* menu;
        };
        const Case cases[] = {
            { "bare, online", {}, "", true, "", false,
              "Export Device Design to File ... #12 [disabled]|---|Device Setup... #3|---" },
            { "locked, online", {}, "", true, "ABC", false,
              "Export Device Design to File ... #12 [disabled]|---|Login to Device #1|Logout from Device #2 [disabled]|---|Device Setup... #3|---" },
            { "mute and flash", { "MUTE", "FLASH" }, "", true, "", false,
              "Export Device Design to File ... #12 [disabled]|---|Device Setup... #3|---|Mute Device #8|UnMute Device #9 [disabled]|---"
              "|Flash Front Panel #10|Stop Front Panel Flashing #11 [disabled]|---" },
            { "offline, image firmware", { "FWUPGRADE" }, "Cabrelon_img", false, "", false,
              "Export Device Design to File ... #12 [disabled]|---|Device Setup... #3|---|Firmware update #4 [disabled]"
              "|USB Firmware Recovery #16|---|Remove Device From Zazurazo #15" },
            { "upgrades, clear, reboot", { "FWUPGRADE", "FPFWUPGRADE", "IOFWUPGRADE", "CLEAR_DATA", "REMOTE_RST" }, "Cabrelon_zip", true, "", false,
              "Export Device Design to File ... #12 [disabled]|---|Device Setup... #3|---|Clear All User Data #13|---|Firmware update #4"
              "|Front Panel BIOS Upgrade #7|I/O Card Update (All) #5|I/O Card Update (Single) #6|---|Reboot Device #14|---" },
            // Only the Taldor units report board recovery (tested with their tiles).
            { "recovery boot on, a Cabrelon unit", { "PEBAR_RECOVERY" }, "", true, "", true,
              "Export Device Design to File ... #12 [disabled]|---|Device Setup... #3|---" },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            xsetAdvanceManagement (c.recoveryEntry);
            auto& tile = xdspTile (c.features, c.firmware, c.online, c.password);
            EXPECT_EQ (xmenu (tile), c.menu);
            tiles.clear();
            units.reset();
        }
    }

    // A ready, online unit enables the export; readiness 2 adds the re-synchronisation, which
    // marks the unit offline.
    TEST_F (XNVCabrelonTileFixture, ReadinessEnablesExportAndOffersResynchronisation)
    {
        auto& tile = xdspTile ({});
        xsetReady (*unit, KorvelDeviceReadyStatusReady);
        EXPECT_TRUE (xmenu (tile).startsWith ("Export Device Design to File ... #12|---"));
        xsetReady (*unit, KorvelDeviceReadyStatusFailed);
        EXPECT_TRUE (xmenu (tile).contains ("|Re-synchronize device data #21|---")) << xmenu (tile);
        xchoose (tile, 21);
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! unit->XgetDeviceOnline(); }));
    }

    // Log-in with the unit's password through the string box; a wrong one is refused with
    // message 47 and the locked tooltip stays.
    TEST_F (XNVCabrelonTileFixture, LoginWithTheUnitsPasswordUnlocksTheTile)
    {
        auto& tile = xdspTile ({}, {}, true, "ABC");
        tile.xupdateUIButtonState();
        EXPECT_EQ (tile.getTooltip(), "Device is Locked, please login to device before you can access it.");
        EXPECT_EQ (tile.XgetOpenConfigurationButton().getTooltip(), "Device not Ready.");

        boxes.stringAnswer = "wrong";
        xchoose (tile, 1);
        EXPECT_EQ (boxes.texts.joinIntoString ("|"), "Change Password|Please enter the device password.|Invalid Password. Please retry.");
        EXPECT_EQ (tile.getTooltip(), "Device is Locked, please login to device before you can access it.");

        boxes.texts.clear();
        boxes.stringAnswer = "abc";     // the tile sends it in upper case
        xchoose (tile, 1);
        EXPECT_EQ (boxes.texts.joinIntoString ("|"), "Change Password|Please enter the device password.");
        EXPECT_EQ (tile.getTooltip(), "Successfully login to device already");
        EXPECT_TRUE (xmenu (tile).contains ("Login to Device #1 [disabled]|Logout from Device #2|"));

        // Log-out asks first; on OK the password is dropped and the tile is locked again.
        boxes.texts.clear();
        xchoose (tile, 2);
        EXPECT_EQ (boxes.texts.joinIntoString ("|"), "Are you sure you want to logout from device?");
        EXPECT_EQ (tile.getTooltip(), "Device is Locked, please login to device before you can access it.");
    }

    // The lock picture in the bottom right corner follows the log-in: the closed padlock while
    // locked, the open one once logged in; none without a password.
    TEST_F (XNVCabrelonTileFixture, LockPictureFollowsTheLogin)
    {
        auto& tile = xdspTile ({}, {}, true, "ABC");
        auto yellowAt = [this, &tile] (Point<int> at)
        {
            const auto image = xsnapshot();
            const auto p = tile.getPosition() + at;
            return Colour (image.getPixelAt (p.x, p.y));
        };
        // The closed padlock's body is yellow, the open one's green (the drawings of the icons).
        const Point<int> body (C_tileWidth - 5 - 110 + 35, C_tileHeight - 5 - 110 + 80);
        EXPECT_TRUE (xnearColour (yellowAt (body), Colour (0xFFFDD835), 25)) << yellowAt (body).toDisplayString (true);
        boxes.stringAnswer = "ABC";
        xchoose (tile, 1);
        tile.repaint();
        EXPECT_TRUE (xnearColour (yellowAt (body), Colour (0xFF43A047), 25)) << yellowAt (body).toDisplayString (true);
    }

    // The clock icons of a unit that checks its clock, the firmware icons, and the clock
    // synchronisation that asks before setting the clock and rebooting.
    TEST_F (XNVCabrelonTileFixture, ClockAndFirmwareIconsAndTheClockSynchronisation)
    {
        auto& tile = xdspTile ({ "CHECK_CLOCK" });
        xsetLocalStatus (*unit, 0x2);
        EXPECT_TRUE (tile.XisPartShown (XPart::clockErrorIcon));
        EXPECT_FALSE (tile.XisPartShown (XPart::clockOkIcon));
        EXPECT_EQ (dynamic_cast<SettableTooltipClient*> (tile.XgetPart (XPart::clockErrorIcon))->getTooltip(), "Clock not synchronized");
        EXPECT_TRUE (xmenu (tile).contains ("Synchronize Device Clock #17")) << xmenu (tile);
        EXPECT_EQ (tile.XgetPart (XPart::clockErrorIcon)->getBounds(), Rectangle<int> (8, 123, 30, 30));

        boxes.answer = false;
        tile.XsynchroniseDeviceClock();
        ASSERT_EQ (boxes.texts.size(), 1);
        EXPECT_TRUE (boxes.texts[0].startsWith ("Detected Device Clock is different from computer system clock."));
        EXPECT_TRUE (boxes.texts[0].contains ("for device : Rack 1 -> "));
        EXPECT_TRUE (boxes.texts[0].endsWith ("Are you sure you want to proceed?"));

        // Clock in order: the icons swap, and neither the item nor the public call asks anything.
        xsetLocalStatus (*unit, 0x4 | 0x8);
        EXPECT_TRUE (tile.XisPartShown (XPart::clockOkIcon));
        EXPECT_FALSE (tile.XisPartShown (XPart::clockErrorIcon));
        EXPECT_TRUE (tile.XisPartShown (XPart::firmwareOutdatedIcon));
        EXPECT_TRUE (tile.XisPartShown (XPart::firmwareIncompatibleIcon));
        EXPECT_EQ (tile.XgetPart (XPart::firmwareOutdatedIcon)->getX(), 38);
        EXPECT_EQ (tile.XgetPart (XPart::firmwareIncompatibleIcon)->getX(), 68);
        tile.XsynchroniseDeviceClock();
        xchoose (tile, 17);
        EXPECT_EQ (boxes.texts.size(), 1);

        // Offline: the public call does nothing, whatever the clock says.
        xsetLocalStatus (*unit, 0x2);
        xsetOnline (*unit, false);
        tile.XsynchroniseDeviceClock();
        EXPECT_EQ (boxes.texts.size(), 1);
    }

    // The firmware update by firmware type: a confirmation, then the chooser with the type's
    // pattern (none for types 0, 4 and above), starting in and then following the browse folder.
    TEST_F (XNVCabrelonTileFixture, FirmwareUpdateChoosesTheFileByFirmwareType)
    {
        const File folder = File::createTempFile ("nv-firmware");
        folder.createDirectory();
        XSystemSetting::XgetInstance()->lastBrowsedFolder = folder;
        struct Case { const char* firmware; const char* pattern; const char* log; };
        const Case cases[] = {
            { "Cabrelon_img", "*.img", nullptr },
            { "Cabrelon_zip", "*.zip", nullptr },
            { "Android_zip", "*.zip", nullptr },
            { "", nullptr, "XNVCabrelonDeviceGUIComponent->XmodalDialogResultCallback FW Type NONE. Skip operation" },
            { "Taldor_xfw", nullptr, "XNVCabrelonDeviceGUIComponent->XmodalDialogResultCallback Invalid firmware type. Skip operation" },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.firmware);
            auto& tile = xdspTile ({ "FWUPGRADE" }, c.firmware);
            chooser.asked.clear();
            boxes.texts.clear();
            const File missing = folder.getChildFile ("sub").getChildFile ("none.bin");
            chooser.answer = missing;
            XLogCapture log (XLogLevelDebug);
            xchoose (tile, 4);
            ASSERT_GE (boxes.texts.size(), 1);
            EXPECT_TRUE (boxes.texts[0].startsWith ("A firmware upgrade will ERASE ALL DATA on the device."));
            if (c.pattern != nullptr)
            {
                ASSERT_EQ (chooser.asked.size(), 1);
                EXPECT_EQ (chooser.asked[0], String ((int) KorvelFileChooserOpen) + "|Please select the firmware file to upgrade to|"
                                                 + folder.getFullPathName() + "|" + c.pattern);
                EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, missing.getParentDirectory());
                EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XNVCabrelonDeviceGUIComponent->XmodalDialogResultCallback Cannot locate firmware file: "
                                                                + missing.getFullPathName()), 1);
            }
            else
            {
                EXPECT_TRUE (chooser.asked.isEmpty());
                EXPECT_EQ (log.XcountLines (XLogLevelDebug, c.log), 1);
            }
            XSystemSetting::XgetInstance()->lastBrowsedFolder = folder;
            tiles.clear();
            units.reset();
        }

        // Cancelled at the warning: no chooser.
        auto& tile = xdspTile ({ "FWUPGRADE" }, "Cabrelon_img");
        chooser.asked.clear();
        boxes.answer = false;
        xchoose (tile, 4);
        EXPECT_TRUE (chooser.asked.isEmpty());
        // Other dialogs and a cancelled result end the flow at once.
        boxes.answer = true;
        tile.XmodalDialogResultCallback (2, 0);
        tile.XmodalDialogResultCallback (3, 1);
        EXPECT_TRUE (chooser.asked.isEmpty());
        folder.deleteRecursively();
    }

    // A refused upgrade shows the unit's own reason: an offline unit refuses any file.
    TEST_F (XNVCabrelonTileFixture, ARefusedUpgradeShowsTheUnitsReason)
    {
        auto& tile = xdspTile ({ "FWUPGRADE" }, "Android_zip", false);
        const File file = File::createTempFile (".zip");
        file.replaceWithText ("not a package");
        chooser.answer = file;
        xchoose (tile, 4);
        ASSERT_EQ (boxes.kinds.size(), 2);
        EXPECT_EQ (boxes.kinds[1], (int) KorvelMessageBoxWarning);
        EXPECT_FALSE (boxes.texts[1].isEmpty());
        EXPECT_FALSE (boxes.texts[1].contains ("After Upgrade Complete"));
        file.deleteFile();
    }

    // The DSP tile's button: the first reason that applies, enabled only when none does; a
    // click asks the display to open the processor at the tile's position.
    TEST_F (XNVCabrelonTileFixture, OpenConfigurationButtonFollowsTheFirstReason)
    {
        auto& tile = xdspTile ({}, {}, false);
        auto& button = tile.XgetOpenConfigurationButton();
        EXPECT_EQ (button.getParentComponent(), &tile);
        EXPECT_EQ (button.getBounds(), Rectangle<int> (60, 130, 200, 20));
        EXPECT_EQ (button.getButtonText(), "Open Device Configuration");
        EXPECT_FALSE (button.isEnabled());

        struct Step { std::function<void()> change; bool enabled; const char* tooltip; };
        const Step steps[] = {
            { [&] { tile.XsetSelectState (false); }, false, "Device not Online." },
            { [&] { xsetOnline (*unit, true); }, false, "Device not Ready." },
            { [&] { xsetLocalStatus (*unit, 0x8); xsetReady (*unit, KorvelDeviceReadyStatusReady); }, false,
              "Does not support this firmware version." },
            { [&] { xsetLocalStatus (*unit, 0x4); tile.XsetSelectState (true); }, true, "Open device to control the DSP modules" },
        };
        for (const auto& step : steps)
        {
            step.change();
            EXPECT_EQ (button.isEnabled(), step.enabled) << step.tooltip;
            EXPECT_EQ (button.getTooltip(), step.tooltip);
        }

        tile.XsetComponentPosition (30, 200);
        GuiTestSupport::click (button);
        GuiTestSupport::pumpMessages (20);
        EXPECT_EQ (listener.requests, StringArray ({ "open 30 200" }));
        EXPECT_EQ (listener.objects[0], static_cast<XBaseObject*> (unit));
    }

    // Mute and unmute ask first with the unit's name; the export writes through the chooser
    // and tells how it went.
    TEST_F (XNVCabrelonTileFixture, MuteAsksWithTheNameAndExportReportsTheResult)
    {
        auto& tile = xdspTile ({ "MUTE" });
        boxes.answer = false;
        xchoose (tile, 8);
        xchoose (tile, 9);
        EXPECT_EQ (boxes.texts, StringArray ({ "Will mute device: Rack 1\nDo you want to proceed?",
                                               "Will unmute device: Rack 1\nDo you want to proceed?" }));

        boxes.texts.clear();
        const File target = File::createTempFile (".sxml");
        chooser.answer = target;
        xchoose (tile, 12);
        ASSERT_EQ (chooser.asked.size(), 1);
        EXPECT_TRUE (chooser.asked[0].startsWith (String ((int) KorvelFileChooserSave) + "|Please select the file to save design to.|"));
        EXPECT_TRUE (chooser.asked[0].endsWith ("|*.sxml"));
        // A processor that reported no design cannot be exported.
        EXPECT_EQ (boxes.texts, StringArray ({ "Error saving device design to file. Please retry." }));
        EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, target.getParentDirectory());
    }

    // While the unit reports a firmware update, the tile is veiled in white with the red text;
    // the next model read after it stops takes the veil away.
    TEST_F (XNVCabrelonTileFixture, FirmwareUpdateVeilsTheTile)
    {
        auto& tile = xdspTile ({});
        auto bodyAt = [this, &tile]
        {
            const auto image = xsnapshot();
            return Colour (image.getPixelAt (tile.getX() + 300, tile.getY() + 110));
        };
        EXPECT_TRUE (xnearColour (bodyAt(), Colour (C_bodyColour), 2));

        auto record = [this] (bool upgrading)
        {
            XCabrelonDeviceID changed;
            changed.XsetDeviceID (C_unitID);
            changed.XsetDeviceName ("Rack 1");
            changed.XsetDeviceModelName ("NVTEST");
            changed.XsetDeviceUpgrading (upgrading);
            xproxy (*unit).XupdateDeviceID (&changed);
        };
        record (true);
        tile.XobtainDataFromModel();
        EXPECT_TRUE (tile.XisFirmwareUpgradingShown());
        const auto veiled = Colour (C_bodyColour).overlaidWith (Colours::white.withAlpha (0.7f));
        EXPECT_TRUE (xnearColour (bodyAt(), veiled, 3)) << bodyAt().toDisplayString (true);
        int red = 0;
        const auto image = xsnapshot();
        for (int y = 40; y < 120; ++y)
            for (int x = 20; x < 300; ++x)
                red += xnearColour (Colour (image.getPixelAt (tile.getX() + x, tile.getY() + y)), Colours::red, 40) ? 1 : 0;
        EXPECT_GT (red, 50);

        record (false);
        tile.XobtainDataFromModel();
        EXPECT_FALSE (tile.XisFirmwareUpgradingShown());
        EXPECT_TRUE (xnearColour (bodyAt(), Colour (C_bodyColour), 2));
    }

    // A real right click opens the menu the tile prepares.
    TEST_F (XNVCabrelonTileFixture, RightClickOpensTheMenuTheTilePrepares)
    {
        auto& tile = xdspTile ({ "MUTE", "FLASH" });
        const auto prepared = xprepareMenu (tile);
        const int expected = (int) prepared.size() - (prepared.back().separator ? 1 : 0);
        // The framework shows no separator at the menu's end.
        EXPECT_EQ (xrightClickMenuRows (tile), expected);
    }

    // A double click runs item 3: the setup dialog of a unit without Dante, titled "Device Setup".
    TEST_F (XNVCabrelonTileFixture, DoubleClickOpensTheDeviceSetup)
    {
        auto& tile = xdspTile ({});
        GuiTestSupport::runXdotool ({ "mousemove", "--sync", String (tile.getScreenX() + 150), String (tile.getScreenY() + 100) });
        GuiTestSupport::runXdotool ({ "click", "--repeat", "2", "--delay", "80", "1" });
        auto title = []
        {
            auto* modal = ModalComponentManager::getInstance()->getModalComponent (0);
            auto* window = modal != nullptr ? dynamic_cast<DocumentWindow*> (modal->getTopLevelComponent()) : nullptr;
            return window != nullptr ? window->getName() : String();
        };
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&title] { return title() == "Device Setup"; })) << title();
        GuiTestSupport::closeModalComponents();
    }
}
