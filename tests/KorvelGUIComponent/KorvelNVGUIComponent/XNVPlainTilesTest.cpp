/*
 * Checks the network view tiles of the Dante, IP232 and Bellaforte devices through what a user can
 * see or trigger. Each test adds units to the fixture's unit collection, shows tiles on them, then
 * changes the unit or acts on the tile. Results are read back from menu text, button state, the
 * title of the modal window, the log and the requests recorded by the listener. The setup dialogs
 * are reached through static instances that outlive a single test, so they are cleared after each
 * one.
 */
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTestSupport.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVPlainDeviceTiles.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupDialog.h"

namespace XNVPlainTilesTest
{
    using namespace XNVTileTest;

    class XNVPlainTilesFixture : public XTileFixture
    {
    protected:
        void TearDown() override
        {
            // The base fixture is torn down first and the dialog instances are dropped last, so a
            // dialog opened by one test is not carried into the next.
            XTileFixture::TearDown();
            XDanteDeviceSetupDialog::XclearInstance();
            XIP232DeviceSetupDialog::XclearInstance();
        }

        // Joining the rows lets one comparison check their text, order and number: "Device
        // Setup... #3|---" is an entry with ID 3 followed by a separator.
        static String xmenu (XGUIComponent& tile)    { return xmenuText (tile).joinIntoString ("|"); }

        // The title of the modal window on the screen, or empty.
        static String xmodalTitle()
        {
            // Index 0 is the most recently shown modal component. It may be content inside a
            // window, so the title is taken from its top-level parent. With nothing modal yet the
            // result is empty, which lets callers poll this while a dialog is still opening.
            auto* modal = ModalComponentManager::getInstance()->getModalComponent (0);
            auto* window = modal != nullptr ? dynamic_cast<DocumentWindow*> (modal->getTopLevelComponent()) : nullptr;
            return window != nullptr ? window->getName() : String();
        }
    };

    TEST_F (XNVPlainTilesFixture, EachFamilyGetsItsTile)
    {
        // The capture starts before any unit or tile exists, so the check for "Not Yet
        // Implemented" covers their creation too.
        XLogCapture log;
        auto* dante = xunits().xaddDante (0x0250C4000001ull, "Stage-Box", 16, 16);
        auto* adapter = xunits().xaddIP232 (0x0250C4000002ull, "Serial 1");
        auto* bellaforte = xunits().xaddBellaforte (0x0250C4000003ull, "Bella 1", "BELLAFORTE");
        ASSERT_TRUE (dante != nullptr && adapter != nullptr && bellaforte != nullptr);
        EXPECT_EQ (dante->XgetNetworkViewGUIObjectID(), 410007);
        EXPECT_EQ (adapter->XgetNetworkViewGUIObjectID(), 410010);
        EXPECT_EQ (bellaforte->XgetNetworkViewGUIObjectID(), 410013);
        xshowTile<XNVDanteDeviceGUIComponent> (*dante);
        xshowTile<XNVIP232DeviceGUIComponent> (*adapter, { 350, 10 });
        auto& bella = xshowTile<XNVBellaforteDSPDeviceGUIComponent> (*bellaforte, { 10, 200 });
        EXPECT_EQ (bella.XgetOpenConfigurationButton().getParentComponent(), &bella);
        EXPECT_FALSE (log.XgetText().contains ("Not Yet Implemented"));

        // On another model the Bellaforte tile shows no button.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (410013, nullptr, static_cast<const XBaseObject*> (dante)));
        // The object is created by the Bellaforte tile's ID but given the Dante unit as its model.
        // The cast yields null both when nothing was made and when another type was, so the
        // assertion below covers both.
        auto* foreign = dynamic_cast<XNVBellaforteDSPDeviceGUIComponent*> (made.get());
        ASSERT_NE (foreign, nullptr);
        EXPECT_EQ (foreign->XgetOpenConfigurationButton().getParentComponent(), nullptr);
    }

    // "Device Setup..." always, the base's removal only offline; the Bellaforte tile adds nothing.
    TEST_F (XNVPlainTilesFixture, MenusOfferSetupAndTheRemovalOffline)
    {
        // The last argument is the online state. Dante and Bellaforte start offline and the
        // adapter online, so only the first two menus may hold the removal entry.
        auto* dante = xunits().xaddDante (0x0250C4000001ull, "Stage-Box", 16, 16, false);
        auto* adapter = xunits().xaddIP232 (0x0250C4000002ull, "Serial 1", true);
        auto* bellaforte = xunits().xaddBellaforte (0x0250C4000003ull, "Bella 1", "BELLAFORTE", false);
        auto& danteTile = xshowTile<XNVDanteDeviceGUIComponent> (*dante);
        auto& adapterTile = xshowTile<XNVIP232DeviceGUIComponent> (*adapter, { 350, 10 });
        auto& bellaTile = xshowTile<XNVBellaforteDSPDeviceGUIComponent> (*bellaforte, { 10, 200 });
        EXPECT_EQ (xmenu (danteTile), "Device Setup... #3|---|Remove Device From Zazurazo #15");
        // The separator stays even though no removal entry follows it.
        EXPECT_EQ (xmenu (adapterTile), "Device Setup... #3|---");
        EXPECT_EQ (xmenu (bellaTile), "Remove Device From Zazurazo #15");
        // The separator counts as a row: setup, separator, removal.
        EXPECT_EQ (xrightClickMenuRows (danteTile), 3);
    }

    // A double click on the Dante tile opens the Dante setup; on the Bellaforte tile it is an
    // invalid action of the view base.
    TEST_F (XNVPlainTilesFixture, DoubleClickOpensDanteSetupAndIsInvalidOnBellaforte)
    {
        auto* dante = xunits().xaddDante (0x0250C4000001ull, "Stage-Box", 16, 16);
        auto* bellaforte = xunits().xaddBellaforte (0x0250C4000003ull, "Bella 1", "BELLAFORTE");
        auto& danteTile = xshowTile<XNVDanteDeviceGUIComponent> (*dante);
        auto& bellaTile = xshowTile<XNVBellaforteDSPDeviceGUIComponent> (*bellaforte, { 350, 10 });

        GuiTestSupport::runXdotool ({ "mousemove", "--sync", String (danteTile.getScreenX() + 150), String (danteTile.getScreenY() + 100) });
        // Real clicks 80 ms apart, close enough to be taken as one double click.
        GuiTestSupport::runXdotool ({ "click", "--repeat", "2", "--delay", "80", "1" });
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([] { return xmodalTitle() == "Dante Device Setup"; })) << xmodalTitle();
        GuiTestSupport::closeModalComponents();

        XLogCapture log;
        // The handler is called directly with a click count of 2, so the log can be read straight
        // afterwards. The ID=3 in the expected error is the ID of "Device Setup..." in the menus:
        // the double click ends in that same action, which this tile does not handle.
        bellaTile.mouseDoubleClick (MouseEvent (Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                &bellaTile, &bellaTile, Time::getCurrentTime(), {}, Time::getCurrentTime(), 2, false));
        EXPECT_EQ (log.XcountErrorLines ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=3"), 1);
    }

    // The IP232 setup: the adapter's dialog titled "Device Setup".
    TEST_F (XNVPlainTilesFixture, IP232SetupOpensItsDialog)
    {
        auto* adapter = xunits().xaddIP232 (0x0250C4000002ull, "Serial 1");
        auto& tile = xshowTile<XNVIP232DeviceGUIComponent> (*adapter);
        // 3 is the entry's ID, not its row.
        xchoose (tile, 3);
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([] { return xmodalTitle() == "Device Setup"; })) << xmodalTitle();
        GuiTestSupport::closeModalComponents();
    }

    // The Bellaforte button on a 400-pixel tile: x 60, 280 wide, 30 above the bottom; disabled
    // until the processor is online and ready, then a click asks for its control.
    TEST_F (XNVPlainTilesFixture, BellaforteButtonOnAWideTile)
    {
        auto* bellaforte = xunits().xaddBellaforte (0x0250C4000003ull, "Bella 1", "BELLAFORTE", false);
        auto& tile = xshowTile<XNVBellaforteDSPDeviceGUIComponent> (*bellaforte, { 10, 10 }, C_wideTileWidth, C_tileHeight);
        auto& button = tile.XgetOpenConfigurationButton();
        // The side margins are equal: 400 - 60 - 280 leaves 60 on the right.
        EXPECT_EQ (button.getBounds(), Rectangle<int> (60, 130, 280, 20));
        EXPECT_EQ (button.getButtonText(), "Open Device Configuration");
        EXPECT_FALSE (button.isEnabled());
        EXPECT_TRUE (button.getTooltip().isEmpty()) << "disabled until the first event";

        tile.XsetSelectState (false);
        EXPECT_EQ (button.getTooltip(), "Device not Online.");
        // The button follows the unit from here without another call on the tile. Being offline is
        // reported before not being ready, so each change uncovers the next reason.
        xsetOnline (*bellaforte, true);
        EXPECT_FALSE (button.isEnabled());
        EXPECT_EQ (button.getTooltip(), "Device not Ready.");
        xsetReady (*bellaforte, KorvelDeviceReadyStatusReady);
        EXPECT_TRUE (button.isEnabled());
        EXPECT_EQ (button.getTooltip(), "Open device to control the DSP modules");

        // The position differs from the 10, 10 the tile was shown at, so "open 40 50" proves that
        // the request carries the values set here.
        tile.XsetComponentPosition (40, 50);
        GuiTestSupport::click (button);
        GuiTestSupport::pumpMessages (20);
        EXPECT_EQ (listener.requests, StringArray ({ "open 40 50" }));
        // The request names the unit behind the tile, not the tile itself.
        EXPECT_EQ (listener.objects[0], static_cast<XBaseObject*> (bellaforte));

        // The Identify button does what the base does.
        tile.buttonClicked (&tile.XgetIdentifyButton());
        // The list was not cleared, so the earlier open request still comes first.
        EXPECT_EQ (listener.requests, StringArray ({ "open 40 50", "locate" }));
    }
}
