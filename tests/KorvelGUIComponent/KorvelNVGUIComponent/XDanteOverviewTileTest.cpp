#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteRoutingTestSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XSchematicViewTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupDialog.h"
#include "KorvelGUIComponent/XPopupMenuTestSupport.h"

using namespace XDanteRoutingTest;

class XDanteOverviewTileTest : public XRoutingFixture {};

TEST_F (XDanteOverviewTileTest, TheTileShowsBodyLampAndRelationMark)
{
    struct Case { const char* name; int clockState; int servo; bool lime; };
    for (const Case c : { Case { "interface in sync", 6, 2, true }, Case { "servo locked", 1, 3, true },
                          Case { "neither", 1, 2, false } })
    {
        SCOPED_TRACE (c.name);
        overview.reset();
        container = std::make_unique<XDanteConnectionDetailContainer>();
        auto& editor = xoverview();
        auto& unit = xunit ("A", 2, 2);
        unit.record->XsetDanteNumOfInterface (1);
        unit.proxy->XdeviceInterfaceOnlineStatusUpdate (0, true, 1000);
        unit.proxy->XdeviceClockingStateUpdate (0, (KorvelDanteClockState) c.clockState);
        unit.proxy->XdeviceClockingDetailUpdate ((KorvelDanteClockServoState) c.servo, false, 0, 0, 0);
        auto* device = xadd (unit);
        auto* tile = xviewOf<XDVDanteOverviewGUIComponent> (editor, device);
        ASSERT_NE (tile, nullptr);

        auto image = GuiTestSupport::snapshot (*tile);
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 40, 112), 0xff57578eu);
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 68 + 6, 96 + 6), c.lime ? 0xff00ff00u : 0xffffff00u);
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 264, 50), 0xff000000u);

        tile->XsetHighlight (true);
        image = GuiTestSupport::snapshot (*tile);
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 264, 50), 0xff008000u);
    }
}

TEST_F (XDanteOverviewTileTest, ThePopupOffersOnlyTheDanteSetup)
{
    auto& editor = xoverview();
    auto* device = xadd (xunit ("A", 2, 2));
    auto* tile = xviewOf<XDVDanteOverviewGUIComponent> (editor, device);
    ASSERT_NE (tile, nullptr);
    PopupMenu menu;
    EXPECT_TRUE (tile->XpreparePopup (&menu));
    PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().itemID, 30);
    EXPECT_EQ (items.getItem().text, "Dante Device Setup");
    EXPECT_FALSE (items.next());

    // Another item does nothing; the device's detail report repaints the tile.
    tile->XperformPopupAction (31);
    GuiTestSupport::pumpMessages (20);
    EXPECT_EQ (Component::getCurrentlyModalComponent(), nullptr);
    device->XdeviceDanteDeviceDetailChangedHandler();

    // Item 30 opens the Dante device set-up for the tile's device, as a dialog of that title.
    tile->XperformPopupAction (30);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return Component::getCurrentlyModalComponent() != nullptr; }));
    auto* modal = dynamic_cast<DocumentWindow*> (Component::getCurrentlyModalComponent());
    ASSERT_NE (modal, nullptr);
    EXPECT_EQ (modal->getName(), "Dante Device Setup");
    EXPECT_TRUE (modal->isResizable());
    EXPECT_EQ (modal->getContentComponent(), static_cast<Component*> (XDanteDeviceSetupDialog::XgetInstance()));
    GuiTestSupport::closeModalComponents();
    GuiTestSupport::pumpMessages (20);
    XDanteDeviceSetupDialog::XclearInstance();
}

// A real right click on the tile opens a menu of one row, the Dante set-up; that row, pressed
// in the open menu, opens the set-up dialog, which only item 30 does.
TEST_F (XDanteOverviewTileTest, ARealRightClickOpensAMenuOfTheDanteSetupAlone)
{
    auto& editor = xoverview();
    auto* device = xadd (xunit ("A", 2, 2));
    auto* tile = xviewOf<XDVDanteOverviewGUIComponent> (editor, device);
    ASSERT_NE (tile, nullptr);

    ASSERT_TRUE (XPopupMenuTest::xrightClickOpensMenu (tile->localPointToGlobal (Point<int> (100, 60))));
    GuiTestSupport::pumpMessages (40);
    ASSERT_EQ (XPopupMenuTest::xmenuRows(), 1);
    auto* row = XPopupMenuTest::xopenMenuWindow()->getChildComponent (0);
    ASSERT_NE (row, nullptr);
    auto* handler = row->getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getTitle(), "Dante Device Setup");

    // Pressed as the menu's own row is pressed; the menu passes its item on to the tile.
    ASSERT_TRUE (handler->getActions().invoke (AccessibilityActionType::press));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return dynamic_cast<DocumentWindow*> (Component::getCurrentlyModalComponent()) != nullptr; }));
    EXPECT_EQ (XPopupMenuTest::xopenMenuWindow(), nullptr);
    auto* modal = dynamic_cast<DocumentWindow*> (Component::getCurrentlyModalComponent());
    EXPECT_EQ (modal->getName(), "Dante Device Setup");
    EXPECT_EQ (modal->getContentComponent(), static_cast<Component*> (XDanteDeviceSetupDialog::XgetInstance()));
    GuiTestSupport::closeModalComponents();
    GuiTestSupport::pumpMessages (20);
    XDanteDeviceSetupDialog::XclearInstance();
}

namespace XDanteOverviewTileHelpers
{
    // The schematic tests' real X drag (xdotool, waiting for JUCE at each step).
    struct XRealDrag : XSchematicViewTest::XSchematicViewFixture
    {
        using XSchematicViewTest::XSchematicViewFixture::xdrag;
    };
}

// A tile dragged with the real pointer onto the upper half of the first tile goes first, in the
// overview and in the matrix over the same devices.
TEST_F (XDanteOverviewTileTest, ARealDragOntoAnUpperHalfPutsTheDeviceBefore)
{
    auto& editor = xoverview();
    auto& matrixEditor = xmatrix();
    matrixEditor.setTopLeftPosition (400, 0);
    auto* a = xadd (xunit ("A", 2, 2));
    xadd (xunit ("B", 2, 2));
    auto* c = xadd (xunit ("C", 2, 2));
    auto* tileA = xviewOf<XDVDanteOverviewGUIComponent> (editor, a);
    auto* tileC = xviewOf<XDVDanteOverviewGUIComponent> (editor, c);
    ASSERT_NE (tileA, nullptr);
    ASSERT_NE (tileC, nullptr);

    ASSERT_TRUE (XDanteOverviewTileHelpers::XRealDrag::xdrag (tileC->localPointToGlobal (Point<int> (100, 60)),
                                                               tileA->localPointToGlobal (Point<int> (100, 25))));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return tileC->getY() == 10; }));
    EXPECT_EQ (tileA->getY(), 150);
    EXPECT_FALSE (tileA->XisDropAbove() || tileA->XisDropBelow());
    EXPECT_EQ (c->XgetDisplayOrder(), 0);
    EXPECT_EQ (a->XgetDisplayOrder(), 1);
    matrixEditor.xlayoutDetailChild();
    EXPECT_EQ (xviewOf<XDVDanteDetailGUIComponent> (matrixEditor, c)->XgetIOStartX(), 10);
}
