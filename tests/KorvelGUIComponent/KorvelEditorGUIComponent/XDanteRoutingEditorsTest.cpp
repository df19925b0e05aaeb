#include "XDanteRoutingTestSupport.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"

using namespace XDanteRoutingTest;

namespace XDanteRoutingEditorsHelpers
{
    // Records the overview's reorder notices.
    class XReorderCounter : public XDanteConnectionPanelListener
    {
    public:
        void XdanteDeviceReorderedHandler() override    { ++count; }
        int count = 0;
    };

    // The Dante names of an editor's views in display order.
    StringArray xorder (XSelectableDisplay& editor)
    {
        StringArray names;
        XDanteRoutingEditing::XforEachRoutingView (editor, [&names] (XDanteConnectionDetailDeviceGUIComponent& view)
        {
            names.add (view.XgetDanteDeviceName());
        });
        return names;
    }
}

using namespace XDanteRoutingEditorsHelpers;

class XDanteRoutingEditorsTest : public XRoutingFixture {};

//==============================================================================
TEST_F (XDanteRoutingEditorsTest, TheMatrixGivesEachDeviceItsBlockOnTheDiagonal)
{
    auto& editor = xmatrix();
    auto* a = xadd (xunit ("A", 8, 8));
    auto* b = xadd (xunit ("B", 2, 16));

    EXPECT_EQ (editor.getWidth(), 370);
    EXPECT_EQ (editor.getHeight(), 180);
    auto* viewA = xviewOf<XDVDanteDetailGUIComponent> (editor, a);
    auto* viewB = xviewOf<XDVDanteDetailGUIComponent> (editor, b);
    ASSERT_NE (viewA, nullptr);
    ASSERT_NE (viewB, nullptr);
    for (auto* view : { viewA, viewB })
        EXPECT_EQ (view->getBounds(), Rectangle<int> (0, 0, 370, 180));
    EXPECT_EQ (Point<int> (viewA->XgetIOStartX(), viewA->XgetIOStartY()), Point<int> (10, 10));
    EXPECT_EQ (Point<int> (viewB->XgetIOStartX(), viewB->XgetIOStartY()), Point<int> (140, 140));

    // The views draw their notices when painted.
    xsnapshotWindow();
    ASSERT_NE (viewB->XgetSameDeviceNotice(), nullptr);
    EXPECT_EQ (viewB->XgetSameDeviceNotice()->getBounds(), Rectangle<int> (140, 140, 208, 26));
    EXPECT_EQ (viewB->XgetSameDeviceNotice()->getText(), "Cannot connect to same device.");

    // Rows and columns span the matrix from the device's corner.
    EXPECT_EQ (xpoint (viewB, false, 1)->getBounds(), Rectangle<int> (0, 153, 360, 12));
    EXPECT_EQ (xpoint (viewA, true, 7)->getBounds(), Rectangle<int> (101, 0, 12, 170));

    // A device without channels still takes a 50 x 50 block.
    xadd (xunit ("C", 0, 0));
    EXPECT_EQ (editor.getWidth(), 420);
    EXPECT_EQ (editor.getHeight(), 230);
    EXPECT_EQ (xviewOf<XDVDanteDetailGUIComponent> (editor, a)->getWidth(), 420);
}

TEST_F (XDanteRoutingEditorsTest, LocateFindsTheCrossingColumnOfAnotherDeviceOnly)
{
    auto& editor = xmatrix();
    auto* a = xadd (xunit ("A", 8, 8));
    auto* b = xadd (xunit ("B", 2, 16));
    xadd (xunit ("C", 4, 4));
    auto* viewA = xviewOf<XDVDanteDetailGUIComponent> (editor, a);
    auto* viewB = xviewOf<XDVDanteDetailGUIComponent> (editor, b);
    auto* row = xpoint (viewA, false, 3);
    ASSERT_NE (row, nullptr);
    const int rowY = 10 + 13 * 3 + 5;

    struct Case { const char* name; int x; XGUIIO* expected; };
    const Case cases[] = {
        { "B's column 0", 140, viewB->XgetOutputGUIPointObject (0) },
        { "B's column 5, middle", 140 + 13 * 5 + 6, viewB->XgetOutputGUIPointObject (5) },
        { "B's column 15, last pixel", 140 + 13 * 15 + 11, viewB->XgetOutputGUIPointObject (15) },
        { "A's own columns", 20, nullptr },
        { "the gap after B's last column", 140 + 13 * 16 + 5, nullptr },
    };
    for (const auto& c : cases)
    {
        XBaseObject* found = reinterpret_cast<XBaseObject*> (&editor);
        editor.XguiComponentDanteLocateIOObjectRequestHandler (row, c.x, rowY, found);
        EXPECT_EQ (found, static_cast<XBaseObject*> (c.expected)) << c.name;
    }

    // A point of the wrong class is logged and finds nothing.
    XLogCapture log;
    XBaseObject* found = row;
    editor.XguiComponentDanteLocateIOObjectRequestHandler (viewA, 150, rowY, found);
    EXPECT_EQ (found, nullptr);
    EXPECT_EQ (log.XcountErrorLines ("XDanteDetailConnectionEditor::XguiComponentDanteLocateIOObjectRequestHandler: invalid IO object. Skipped!"), 1);
}

TEST_F (XDanteRoutingEditorsTest, StripsLineUpAtTheEditorsHeldExtent)
{
    struct Case { const char* name; bool row; int extent; int expectedExtent; };
    for (const Case c : { Case { "transmitters, 700 high", true, 700, 600 }, Case { "transmitters, 30 high", true, 30, 50 },
                          Case { "receivers, 700 wide", false, 700, 600 } })
    {
        SCOPED_TRACE (c.name);
        transmitters.reset();
        receivers.reset();
        container = std::make_unique<XDanteConnectionDetailContainer>();
        XBaseEditor& editor = c.row ? static_cast<XBaseEditor&> (xtransmitters()) : static_cast<XBaseEditor&> (xreceivers());
        editor.setSize (c.row ? 300 : c.extent, c.row ? c.extent : 300);
        auto* a = xadd (xunit ("A", 2, 2));
        auto* b = xadd (xunit ("B", 2, 2));

        auto* stripA = xviewOf<XDanteConnectionDetailDeviceGUIComponent> (editor, a);
        auto* stripB = xviewOf<XDanteConnectionDetailDeviceGUIComponent> (editor, b);
        ASSERT_NE (stripA, nullptr);
        ASSERT_NE (stripB, nullptr);
        if (c.row)
        {
            EXPECT_EQ (stripA->getBounds(), Rectangle<int> (0, 0, 250, c.expectedExtent));
            EXPECT_EQ (stripB->getBounds(), Rectangle<int> (250, 0, 250, c.expectedExtent));
            EXPECT_EQ (editor.getBounds().getWidth(), 520);
            EXPECT_EQ (editor.getBounds().getHeight(), c.expectedExtent);
        }
        else
        {
            EXPECT_EQ (stripA->getBounds(), Rectangle<int> (0, 0, c.expectedExtent, 120));
            EXPECT_EQ (stripB->getBounds(), Rectangle<int> (0, 120, c.expectedExtent, 120));
            EXPECT_EQ (editor.getWidth(), c.expectedExtent);
            EXPECT_EQ (editor.getHeight(), 260);
        }
    }
}

TEST_F (XDanteRoutingEditorsTest, OverviewStacksTilesAndFollowsTheScrollHeight)
{
    auto& editor = xoverview();
    XReorderCounter reordered;
    editor.XaddReorderedListener (&reordered);
    Array<XDanteConnectionDetailDevice*> devices;
    for (auto name : { "A", "B", "C" })
        devices.add (xadd (xunit (name, 2, 2)));

    int y = 10;
    for (auto* device : devices)
    {
        auto* tile = xviewOf<XDVDanteOverviewGUIComponent> (editor, device);
        ASSERT_NE (tile, nullptr);
        EXPECT_EQ (tile->getBounds(), Rectangle<int> (5, y, 270, 120));
        y += 140;
    }
    EXPECT_EQ (editor.getWidth(), 320);
    EXPECT_EQ (editor.getHeight(), 430);

    // The scroll height counts from the next layout that changes the height.
    const int heard = reordered.count;
    editor.XsetScorllAreaHeight (700);
    editor.XguiComponentParentContainerRepaintRequestHandler();
    EXPECT_EQ (editor.getHeight(), 430);
    EXPECT_EQ (reordered.count, heard + 1);
    xadd (xunit ("D", 2, 2));
    EXPECT_EQ (editor.getHeight(), 700);

    // A change broadcast by a device lays the editor out again and tells the host.
    const int before = reordered.count;
    devices[1]->sendSynchronousChangeMessage();
    EXPECT_EQ (reordered.count, before + 1);
    editor.XremoveReorderedListener (&reordered);
}

// The tiles are stacked by their devices' display orders, every one of them whatever gaps the
// orders have (before, the layout stopped at the first order no device had and left the tiles
// past it where they were, over others).
TEST_F (XDanteRoutingEditorsTest, OverviewStacksEveryTilePastAnyGapInTheOrders)
{
    auto& editor = xoverview();
    Array<XDanteConnectionDetailDevice*> devices;
    for (auto name : { "A", "B", "C" })
        devices.add (xadd (xunit (name, 2, 2)));

    devices[0]->XsetDisplayOrder (4);
    devices[1]->XsetDisplayOrder (0);
    devices[2]->XsetDisplayOrder (9);
    editor.XguiComponentParentContainerRepaintRequestHandler();

    EXPECT_EQ (xorder (editor), StringArray ({ "B", "A", "C" }));
    int y = 10;
    for (int index : { 1, 0, 2 })
    {
        auto* tile = xviewOf<XDVDanteOverviewGUIComponent> (editor, devices[index]);
        ASSERT_NE (tile, nullptr);
        EXPECT_EQ (tile->getBounds(), Rectangle<int> (5, y, 270, 120)) << index;
        y += 140;
    }
    EXPECT_EQ (devices[2]->XgetDisplayOrder(), 9) << "the orders stay";
}

TEST_F (XDanteRoutingEditorsTest, SelectingATileDrawsOneLineToEachPartner)
{
    auto& editor = xoverview();
    auto& s = xunit ("S", 4, 4);
    auto& b = xunit ("B", 4, 4);
    auto& c = xunit ("C", 4, 4);
    auto& d = xunit ("D", 4, 4);
    xsubscribe (s, 0, "B-t1@B");
    xsubscribe (s, 1, "B-t2@B");
    xsubscribe (c, 2, "S-t1@S");
    xsubscribe (d, 0, "X-t1@X");
    Array<XDVDanteOverviewGUIComponent*> tiles;
    for (auto* unit : { &s, &b, &c, &d })
        tiles.add (xviewOf<XDVDanteOverviewGUIComponent> (editor, xadd (*unit)));
    for (auto* tile : tiles)
        ASSERT_NE (tile, nullptr);

    // A real click on S's tile.
    GuiTestSupport::click (*tiles[0], { 100, 60 });
    GuiTestSupport::pumpMessages (20);
    EXPECT_EQ (editor.XgetSelectedTile(), tiles[0]);
    ASSERT_EQ (editor.XgetRelationLines().size(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (tiles[i]->XisHighlighted(), i < 3) << i;

    // The line to B runs right of the tiles from S's mark to B's mark.
    const auto bounds = editor.XgetRelationLines()[0]->getDrawableBounds();
    EXPECT_NEAR (bounds.getX(), 5 + 266, 1.0);
    EXPECT_NEAR (bounds.getRight(), 5 + 285, 1.0);
    EXPECT_NEAR (bounds.getY(), 10 + 50, 1.0);
    EXPECT_NEAR (bounds.getBottom(), 150 + 50, 1.0);

    // Escape takes the frame off but keeps the selection and its lines; a click shows it again.
    EXPECT_TRUE (editor.keyPressed (KeyPress (KeyPress::escapeKey)));
    EXPECT_FALSE (tiles[0]->XisSelected());
    EXPECT_EQ (editor.XgetSelectedTile(), tiles[0]);
    EXPECT_EQ (editor.XgetRelationLines().size(), 2);
    GuiTestSupport::click (*tiles[0], { 100, 60 });
    GuiTestSupport::pumpMessages (20);
    EXPECT_TRUE (tiles[0]->XisSelected());
    EXPECT_EQ (editor.XgetRelationLines().size(), 2);

    // Selecting B: S is its only partner; C loses its mark.
    GuiTestSupport::click (*tiles[1], { 100, 60 });
    GuiTestSupport::pumpMessages (20);
    EXPECT_EQ (editor.XgetSelectedTile(), tiles[1]);
    EXPECT_EQ (editor.XgetRelationLines().size(), 1);
    EXPECT_FALSE (tiles[2]->XisHighlighted());
    EXPECT_FALSE (tiles[0]->XisSelected());

    // A click beside the tiles clears the selection and the lines; the partner stays lit.
    GuiTestSupport::click (editor, { 300, editor.getHeight() - 5 });
    GuiTestSupport::pumpMessages (20);
    EXPECT_EQ (editor.XgetSelectedTile(), nullptr);
    EXPECT_EQ (editor.XgetRelationLines().size(), 0);
    EXPECT_FALSE (tiles[1]->XisHighlighted());
    EXPECT_TRUE (tiles[0]->XisHighlighted());

    // A rubber band selects nothing; deselecting a tile that is not selected is logged.
    editor.XguiComponentMultipleSelectRequestHandler (tiles[3]);
    EXPECT_EQ (editor.XgetSelectedTile(), nullptr);
    XLogCapture log;
    editor.XguiComponentDeSelectRequestHandler (tiles[3]);
    EXPECT_EQ (log.XcountErrorLines ("XDanteOverviewEditor::XguiComponentDeSelectRequestHandler: Trying to handle non selected object. Skipped!"), 1);
}

TEST_F (XDanteRoutingEditorsTest, ADropOnAnUpperHalfReordersEveryEditor)
{
    auto& editor = xoverview();
    auto& matrixEditor = xmatrix();
    auto* a = xadd (xunit ("A", 2, 2));
    xadd (xunit ("B", 2, 2));
    auto* c = xadd (xunit ("C", 2, 2));
    ASSERT_EQ (xorder (editor), StringArray ({ "A", "B", "C" }));
    auto* tileA = xviewOf<XDVDanteOverviewGUIComponent> (editor, a);
    auto* tileC = xviewOf<XDVDanteOverviewGUIComponent> (editor, c);

    XDragAndDropData::Ptr payload (new XDragAndDropData (XDragAndDropData::C_dragDanteDevice));
    payload->XsetDataObjectPtr (tileC);
    const DragAndDropTarget::SourceDetails upper (var (payload.get()), tileC, { 100, 20 });

    // Onto itself: refused, no marker.
    EXPECT_FALSE (tileC->isInterestedInDragSource (upper));
    EXPECT_FALSE (tileC->XisDropAbove() || tileC->XisDropBelow());

    EXPECT_TRUE (tileA->isInterestedInDragSource (upper));
    EXPECT_TRUE (tileA->XisDropAbove());
    tileA->itemDropped (upper);
    EXPECT_FALSE (tileA->XisDropAbove() || tileA->XisDropBelow());

    EXPECT_EQ (xorder (editor), StringArray ({ "C", "A", "B" }));
    EXPECT_EQ (xviewOf<XDVDanteOverviewGUIComponent> (editor, c)->getY(), 10);
    matrixEditor.xlayoutDetailChild();
    EXPECT_EQ (xorder (matrixEditor), StringArray ({ "C", "A", "B" }));
    EXPECT_EQ (xviewOf<XDVDanteDetailGUIComponent> (matrixEditor, c)->XgetIOStartX(), 10);

    // Another drag type is not taken.
    XDragAndDropData::Ptr other (new XDragAndDropData (XDragAndDropData::C_dragSystemDevice));
    other->XsetDataObjectPtr (tileC);
    EXPECT_FALSE (tileA->isInterestedInDragSource (DragAndDropTarget::SourceDetails (var (other.get()), tileC, { 100, 90 })));
}
