/*
 * Tests a block view built over real model points, mostly with exact pixel positions. A test adds
 * one or more block models, calls xshowEditor to get their views, and fetches a view with
 * xblockView. It then drives the view directly, through simulated clicks and drags, or through
 * changes to the model. Results are read back from point bounds, the editor's selection, captured
 * log lines, link routes and rendered snapshots. Points sit on a 10 pixel pitch from y 35 in the
 * default layout and on a 13 pixel pitch in the sized styles, and most expected numbers follow
 * from these two.
 */
#include "XSchematicViewTestSupport.h"

using namespace XSchematicViewTest;

// The block view over real model points: its point views, layout, labels, selection, hit tests,
// lane searches and rebuilds, in a real editor window.
class XGUIConnectivityComponentTest : public XSchematicViewFixture
{
protected:
    XTestBlockView& xblockView (XTestBlockModel& model)
    {
        // Fails by exception, because a reference cannot stand for a missing view.
        auto* view = xview<XTestBlockView> (model);
        if (view == nullptr)
            throw std::runtime_error ("no block view");
        return *view;
    }
};

// The minimum height is 35 + (n + 1) x 10 rounded up to a multiple of 10, where n is the larger of
// the two point counts.
TEST_F (XGUIConnectivityComponentTest, MinimumSizeFollowsThePointCountsRoundedUpToTheGrid)
{
    struct Case { int inputs; int outputs; int minimumHeight; };
    const Case cases[] = {
        { 8, 4, 130 },    // 35 + 9 x 10 = 125, rounded up
        { 9, 4, 140 },    // 35 + 10 x 10 = 135, rounded up
        { 2, 12, 170 },   // the taller side decides: 35 + 13 x 10 = 165
        { 0, 0, -1 },     // no points: the base minimum
    };
    // The models are collected first so that one editor shows all four blocks at once.
    std::vector<XTestBlockModel*> models;
    int left = 10;
    for (const auto& c : cases)
    {
        // The requested height of 20 is below every expected minimum with points, so the views
        // must have grown for the height check further down to pass.
        models.push_back (&xaddBlock ({ left, 10, 60, 20 }, xpoints (c.inputs, KorvelIOBehaviorInput), xpoints (c.outputs, KorvelIOBehaviorOutput)));
        left += 80;
    }
    xshowEditor();

    for (size_t i = 0; i < models.size(); ++i)
    {
        auto& view = xblockView (*models[i]);
        // A negative table value selects the base minimum, which is read from the view because it
        // is not a fixed number here.
        const int expected = cases[i].minimumHeight < 0 ? view.baseMinimumHeight + view.extraHeight : cases[i].minimumHeight;
        EXPECT_EQ (view.XgetMinimumHeight(), expected) << cases[i].inputs << " inputs, " << cases[i].outputs << " outputs";
        EXPECT_GE (view.getHeight(), expected);
        EXPECT_EQ (view.XgetNumberOfInputs(), cases[i].inputs);
        EXPECT_EQ (view.XgetNumberOfOutputs(), cases[i].outputs);
    }
}

TEST_F (XGUIConnectivityComponentTest, PointsSitInTheirColumnsAndAnswerTheLinkAnchors)
{
    auto& model = xaddBlock ({ 100, 50, 120, 100 }, xpoints (3, KorvelIOBehaviorInput), xpoints (2, KorvelIOBehaviorOutput));
    xshowEditor();
    auto& view = xblockView (model);
    EXPECT_EQ (view.XgetLabelColour().getARGB(), 0xFFFFFFFFu);   // module blocks label in white

    // Inputs at (3, 35 + 10k), outputs at (W - 15 - 3, 35 + 10k), each a child of the block.
    for (int k = 0; k < 3; ++k)
    {
        auto* point = view.XgetInputGUIPointObject (k);
        ASSERT_NE (point, nullptr);
        EXPECT_EQ (point->getBounds(), Rectangle<int> (3, 35 + 10 * k, 15, 10));
        EXPECT_EQ (point->getParentComponent(), &view);
        // The point view must refer to the model's own point at the same index, not merely to an
        // equal one.
        EXPECT_EQ (point->XgetDataModel(), model.XgetInputPoint (k));
    }
    auto* second = view.XgetOutputGUIPointObject (1);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getBounds(), Rectangle<int> (120 - 15 - 3, 45, 15, 10));
    // An index past the end and a negative index both answer null, which callers have to expect.
    EXPECT_EQ (view.XgetOutputGUIPointObject (2), nullptr);
    EXPECT_EQ (view.XgetInputGUIPointObject (-1), nullptr);

    int x = -1, y = -1;
    ASSERT_TRUE (view.XgetInputPointContainerPosition (2, x, y));
    // The input anchor is the point's left edge and its bottom edge. Point 2 lies at y 35 + 20 =
    // 55 in the block and is 10 high, so the container y is 50 + 55 + 10 = 115.
    EXPECT_EQ (Point<int> (x, y), Point<int> (100 + 3, 50 + 55 + 10));
    ASSERT_TRUE (view.XgetOutputPointContainerPosition (1, x, y));
    // The output anchor lies 8 pixels beyond the point's right edge: 100 + 102 + 15 + 8 = 225. The
    // start position checked next is the point's top left corner, 202 and 95.
    EXPECT_EQ (Point<int> (x, y), Point<int> (100 + 102 + 15 + 8, 50 + 45 + 10));
    ASSERT_TRUE (view.XgetOutputPointContainerStartPosition (1, x, y));
    EXPECT_EQ (Point<int> (x, y), Point<int> (100 + 102, 50 + 45));

    // A missing index is logged with the index and leaves the arguments alone.
    XLogCapture log;
    // Recognisable values are stored first, so that any write by the failing call would show.
    x = 7;
    y = 8;
    EXPECT_FALSE (view.XgetOutputPointContainerPosition (2, x, y));
    EXPECT_EQ (Point<int> (x, y), Point<int> (7, 8));
    // Index 3 is one past the last of the three inputs. It is rejected before the null link
    // matters, and the log names both the index and the number of points.
    EXPECT_FALSE (view.XconnectInputPoint (3, nullptr));
    EXPECT_EQ (log.XcountErrorLines ("XGUIConnectivityComponent::XgetOutputPointContainerPosition: Error getting Output Point index:2"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGUIConnectivityComponent::XconnectInputPoint: Error conencting Input Point index:3 Available points:3"), 1);
}

// In the band style a row is found by arithmetic from the start offset, not from the bounds of the
// point views. Row k covers y 10 + 13k to 22 + 13k, so 22 is still row 0, 23 is row 1 and 61 is
// the last pixel of row 3.
TEST_F (XGUIConnectivityComponentTest, HitTestsByPositionWorkOnlyInTheGridBandStyle)
{
    auto& model = xaddBlock ({ 20, 20, 200, 200 }, xpoints (4, KorvelIOBehaviorInput), xpoints (3, KorvelIOBehaviorOutput));
    xshowEditor();
    auto& view = xblockView (model);

    // Styles 0 to 2 answer nothing wherever the position lies.
    for (auto style : { KorvelGUIIOBehaviorOwnSize, KorvelGUIIOBehaviorTallPoint, KorvelGUIIOBehaviorWidePoint })
    {
        view.guiIOBehavior = style;
        EXPECT_EQ (view.XgetInputPointAtPosition (5, 40), nullptr) << (int) style;
        EXPECT_EQ (view.XgetOutputPointAtPosition (10, 5), nullptr) << (int) style;
    }

    view.guiIOBehavior = KorvelGUIIOBehaviorGridBand;
    // The offset counts at once for hit tests. No layout is run here, so the point views keep
    // their earlier bounds.
    view.XsetIOStartPosition (10, 10);
    struct Case { int y; int row; };
    for (const auto& c : { Case { 9, -1 }, { 10, 0 }, { 22, 0 }, { 23, 1 }, { 61, 3 }, { 62, -1 } })
    {
        auto* expected = c.row < 0 ? nullptr : view.XgetInputGUIPointObject (c.row);
        // Inputs are found by y alone. The x of 999 lies far outside the block to prove that it is
        // ignored.
        EXPECT_EQ (view.XgetInputPointAtPosition (999, c.y), expected) << "y " << c.y;
    }
    // Outputs by x alone, in 13-pixel columns from start x.
    EXPECT_EQ (view.XgetOutputPointAtPosition (10 + 13 * 2 + 12, 999), view.XgetOutputGUIPointObject (2));
    EXPECT_EQ (view.XgetOutputPointAtPosition (10 + 13 * 3 + 1, 0), nullptr);
}

// A search starts at the block's own edge when given -1, and otherwise one pixel past the given
// position. It rounds down to the grid of 10 and steps away from the block. For inputs, 125
// becomes 124, then 120, then 110. For outputs, 400 becomes 401, then 400, then 410.
TEST_F (XGUIConnectivityComponentTest, LaneSearchesStartBesideTheBlockAndNeverGoNegativeOnTheInputSide)
{
    auto& nearEdge = xaddBlock ({ 0, 0, 100, 100 }, xpoints (4, KorvelIOBehaviorInput), xpoints (2, KorvelIOBehaviorOutput));
    auto& inside = xaddBlock ({ 300, 200, 100, 100 }, xpoints (4, KorvelIOBehaviorInput), xpoints (2, KorvelIOBehaviorOutput));
    xshowEditor();
    auto& edge = xblockView (nearEdge);
    auto& middle = xblockView (inside);

    // With no link at the block, the first probe is free.
    EXPECT_EQ (edge.XgetNextInputVerticalPosition (-1), 0);         // g(0 - 40) would be -40
    EXPECT_EQ (edge.XgetNextInputVerticalPositionLeft (-1), 0);
    EXPECT_EQ (edge.XgetNextInputHorizontalPositionAbove (-1), 0);
    EXPECT_EQ (middle.XgetNextInputVerticalPosition (-1), 260);     // g(300 - 4 x 10)
    EXPECT_EQ (middle.XgetNextInputVerticalPosition (125), 110);    // g(124) - 10
    EXPECT_EQ (middle.XgetNextInputVerticalPositionLeft (-1), 290);
    EXPECT_EQ (middle.XgetNextInputHorizontalPositionBelow (-1), 310);
    EXPECT_EQ (middle.XgetNextOutputVerticalPosition (400), 410);   // g(401) + 10
    EXPECT_EQ (middle.XgetNextOutputVerticalPositionRight (-1), 410);
    EXPECT_EQ (middle.XgetNextOutputHorizontalPositionAbove (-1), 190);
    EXPECT_EQ (middle.XgetNextOutputHorizontalPositionBelow (215), 220);  // g(216) + 10
    // A search reserves nothing: the lanes it has just answered still count as unused until a link
    // runs there.
    EXPECT_FALSE (middle.XinputVerticalPositionUsed (260));
    EXPECT_FALSE (middle.XoutputHorizontalPositionUsed (190));
}

// Selecting the block sends one request for each of its 2 + 3 points, and the editor's list must
// agree with the number sent.
TEST_F (XGUIConnectivityComponentTest, SelectingABlockSelectsItsPointsOnceAndDeselectingReleasesEach)
{
    auto& model = xaddBlock ({ 20, 20, 120, 100 }, xpoints (2, KorvelIOBehaviorInput), xpoints (3, KorvelIOBehaviorOutput));
    xshowEditor();
    auto& view = xblockView (model);
    GuiViewTestSupport::XRecordingViewListener recorder;
    view.XaddGUIComponentEditListener (&recorder);

    view.XsetSelectState (true);
    EXPECT_EQ (recorder.count ("ioMultipleSelect"), 5);
    EXPECT_EQ (editor->XgetNumberOfSelectedIOs(), 5);
    recorder.clear();
    // Repeating the current state must stay silent, otherwise the editor would be asked to add the
    // same points twice.
    view.XsetSelectState (true);   // no change: nothing sent
    EXPECT_TRUE (recorder.requests.empty());
    view.XsetSelectState (false);
    EXPECT_EQ (recorder.count ("ioDeSelect"), 5);
    EXPECT_EQ (editor->XgetNumberOfSelectedIOs(), 0);
    // The recorder lives on the stack and the view outlives it, so it has to be taken off before
    // the test ends.
    view.XremoveGUIComponentEditListener (&recorder);

    XLogCapture log;
    Array<XGUIIO*> out;
    // The value 3 is a behavior this method does not accept. It logs the value and leaves the
    // array empty.
    view.XgetSelectedIOPointInfo (static_cast<KorvelIOBehavior> (3), out);
    EXPECT_TRUE (out.isEmpty());
    EXPECT_EQ (log.XcountErrorLines ("XGUIConnectivityComponent::XgetSelectedIOPointInfo: Error invalid IO Behavior :3"), 1);
}

TEST_F (XGUIConnectivityComponentTest, PointRequestsReachTheEditorThroughTheBlock)
{
    auto& model = xaddBlock ({ 20, 20, 120, 100 }, xpoints (3, KorvelIOBehaviorInput), {});
    xshowEditor();
    auto& view = xblockView (model);
    auto* first = view.XgetInputGUIPointObject (0);
    auto* third = view.XgetInputGUIPointObject (2);
    ASSERT_NE (third, nullptr);

    // Real clicks: a plain click selects one point, Ctrl adds another, Ctrl again takes it away.
    ASSERT_TRUE (xclickPoint (*first));
    EXPECT_TRUE (first->XisSelected());
    ASSERT_TRUE (xclickPoint (*third, { "ctrl" }));
    // The editor lists points in the order they were selected.
    EXPECT_EQ (editor->xselectedIOs(), Array<XGUIIO*> ({ first, third }));
    ASSERT_TRUE (xclickPoint (*first, { "ctrl" }));
    EXPECT_EQ (editor->xselectedIOs(), Array<XGUIIO*> ({ third }));
    EXPECT_FALSE (first->XisSelected());

    // The drag offsets of the selected points of a column count from the first selected one.
    ASSERT_TRUE (xclickPoint (*first, { "ctrl" }));
    Array<XGUIIO*> dragged;
    view.XgetSelectedIOPointInfo (KorvelIOBehaviorInput, dragged);
    // The result follows the column order, first then third, although the third was selected
    // earlier.
    EXPECT_EQ (dragged, Array<XGUIIO*> ({ first, third }));
    // The offset is counted in rows from the first selected point: index 2 - index 0 = 2. The
    // unselected point between them still counts.
    EXPECT_EQ (third->XgetIOIDPtr()->XgetDragOffset(), 2);
}

TEST_F (XGUIConnectivityComponentTest, WhileMovingThePointsHideAndTheLabelsAreNotPainted)
{
    auto& model = xaddBlock ({ 30, 30, 160, 100 }, xpoints (3, KorvelIOBehaviorInput), xpoints (1, KorvelIOBehaviorOutput), "Mover");
    xshowEditor();
    auto& view = xblockView (model);

    // Takes a new snapshot at each call, so the same count can be compared before, during and
    // after the move.
    const auto labelInk = [&view]
    {
        // Count label pixels (white) in the input label box of the first row.
        const auto image = GuiTestSupport::snapshot (view);
        int ink = 0;
        // The box begins at x 18, where the point view ends (3 + 15), and covers the first row at
        // y 35 with one pixel more above.
        for (int px = 18; px < 60; ++px)
            for (int py = 34; py < 44; ++py)
                ink += (GuiTestSupport::pixelAt (image, px, py) & 0x00FFFFFFu) == 0x00FFFFFFu ? 1 : 0;
        return ink;
    };
    const int shown = labelInk();
    EXPECT_GT (shown, 0);

    view.XstartMoveResize();
    EXPECT_FALSE (view.XgetInputGUIPointObject (0)->isVisible());
    EXPECT_EQ (labelInk(), 0);
    xscreenshot ("block-moving");
    view.XendMoveResize();
    EXPECT_TRUE (view.XgetInputGUIPointObject (0)->isVisible());
    // The exact count from before the move must return, which shows that the labels are painted
    // again just as they were.
    EXPECT_EQ (labelInk(), shown);
    xscreenshot ("block-labels");
}

// Removing a point must reuse the remaining point views and links. The test therefore keeps their
// pointers and compares identity afterwards, since rebuilt views could look right and still have
// lost their links.
TEST_F (XGUIConnectivityComponentTest, DeletingTheSecondOfFourInputsKeepsTheOtherViewsAndTheirLinks)
{
    auto& source = xaddBlock ({ 20, 20, 100, 100 }, {}, xpoints (4, KorvelIOBehaviorOutput), "Source");
    auto& target = xaddBlock ({ 300, 20, 100, 100 }, xpoints (4, KorvelIOBehaviorInput), {}, "Target");
    xshowEditor();
    auto& sourceView = xblockView (source);
    auto& targetView = xblockView (target);

    // Four real links, made by dragging output k onto input k.
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE (xdragPoint (*sourceView.XgetOutputGUIPointObject (k), *targetView.XgetInputGUIPointObject (k)));
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE (target.XgetInputPoint (k)->XisConnected()) << k;

    // After the removal, entry 1 of both arrays belongs to the deleted input and must not be used
    // again. The checks below touch entries 0, 2 and 3 only.
    Array<XGUIIO*> before;
    Array<XGUILink*> links;
    for (int k = 0; k < 4; ++k)
    {
        before.add (targetView.XgetInputGUIPointObject (k));
        links.add (before[k]->XgetInputLink());
        ASSERT_NE (links[k], nullptr) << k;
    }
    // Taken before the removal, because index 2 names a different point afterwards.
    auto* thirdModel = target.XgetInputPoint (2);

    target.xremoveInput (1);
    // The view follows the model through the message loop, so messages are pumped until the count
    // changes. The assertion after it catches a wait that ended without the change.
    GuiTestSupport::pumpUntil ([&] { return targetView.XgetNumberOfInputs() == 3; });
    ASSERT_EQ (targetView.XgetNumberOfInputs(), 3);
    EXPECT_EQ (targetView.XgetInputGUIPointObject (0), before[0]);
    EXPECT_EQ (targetView.XgetInputGUIPointObject (1), before[2]);
    EXPECT_EQ (targetView.XgetInputGUIPointObject (2), before[3]);
    EXPECT_EQ (targetView.XgetInputGUIPointObject (1)->XgetDataModel(), thirdModel);
    EXPECT_EQ (targetView.XgetInputGUIPointObject (1)->getY(), 45);   // moved up one row
    for (int k : { 0, 1, 2 })
        EXPECT_EQ (targetView.XgetInputGUIPointObject (k)->XgetInputLink(), links[k == 0 ? 0 : k + 1]) << k;
    // The moved points' links end where their points now stand.
    int x = 0, y = 0;
    ASSERT_TRUE (targetView.XgetInputPointContainerPosition (1, x, y));
    // Link ends are rounded down to the grid. With the block at y 20 the anchor is 20 + 45 + 10 =
    // 75, and the link ends at 70.
    EXPECT_EQ (links[2]->XgetEndY(), y / 10 * 10);

    // The model keeps the links of the others; the deleted point's link is gone from its source.
    EXPECT_TRUE (target.XgetInputPoint (0)->XisConnected());
    EXPECT_TRUE (target.XgetInputPoint (1)->XisConnected());
    EXPECT_TRUE (target.XgetInputPoint (2)->XisConnected());
    // The outputs do not shift: output 1 stays in place without a link, and output 3 keeps its
    // link to the input that is now at index 2.
    EXPECT_FALSE (source.XgetOutputPoint (1)->XisConnected());
    EXPECT_EQ (sourceView.XgetOutputGUIPointObject (1)->XgetOutputLinks().size(), 0);
    EXPECT_EQ (sourceView.XgetOutputGUIPointObject (3)->XgetOutputLinks().size(), 1);
}

TEST_F (XGUIConnectivityComponentTest, ALaneSearchProbesAtMost32LanesAndThenAnswersThePosition320Beyond)
{
    // 33 links from the outputs of one block to inputs that lie lower: each routes with two bends
    // on the next free vertical lane beside the source, so the lanes 170 to 490 fill up.
    constexpr int links = 33;
    auto& source = xaddBlock ({ 20, 20, 120, 400 }, {}, xpoints (links, KorvelIOBehaviorOutput), "Source");
    auto& target = xaddBlock ({ 560, 30, 120, 400 }, xpoints (links, KorvelIOBehaviorInput), {}, "Target");
    xshowEditor();
    auto& sourceView = xblockView (source);
    // The links are created in the model, and the views must build their own link objects from
    // that without any dragging.
    for (int i = 0; i < links; ++i)
        ASSERT_NE (source.XgetOutputPoint (i)->XcreateNewOutputLink (source.XgetComponentID(), i, target.XgetComponentID(), i), nullptr);

    Array<int> lanes;
    for (int i = 0; i < links; ++i)
    {
        auto* view = sourceView.XgetOutputGUIPointObject (i);
        ASSERT_EQ (view->XgetOutputLinks().size(), 1) << i;
        auto* link = view->XgetOutputLinks().getFirst();
        // With two bends the route has a single vertical piece, and the x of its first bend is the
        // lane it occupies.
        ASSERT_EQ (link->XgetNumberOfPoints(), 2) << i;
        lanes.add (link->XgetPointX (0));
    }
    // Which link takes which lane is left open. Only the range, and below it the full use of the
    // range, is checked.
    lanes.sort();
    EXPECT_EQ (lanes.getFirst(), 170);
    EXPECT_EQ (lanes.getLast(), 490);
    for (int lane = 170; lane <= 490; lane += 10)
        EXPECT_TRUE (sourceView.XoutputVerticalPositionUsed (lane)) << lane;

    // From 160 the search starts at 170; all 32 probed lanes are taken: 170 + 320.
    EXPECT_EQ (sourceView.XgetNextOutputVerticalPosition (160), 490);
    // From 480 the first probe is 490, which is taken, and the second one, 500, is free.
    EXPECT_EQ (sourceView.XgetNextOutputVerticalPosition (480), 500);
}

TEST_F (XGUIConnectivityComponentTest, PhysicalPointsAreMarkedAndTheirLabelsDrawnInLime)
{
    auto& model = xaddBlock ({ 30, 30, 200, 120 }, xpoints (3, KorvelIOBehaviorInput), xpoints (3, KorvelIOBehaviorOutput), "IO");
    for (int i = 0; i < 3; ++i)
    {
        // Wide letters give enough pixels in the full text colour for the exact colour comparison
        // below.
        model.XgetInputPoint (i)->XsetPointLabel ("MMMMMM");
        model.XgetOutputPoint (i)->XsetPointLabel ("MMMMMM");
    }
    xshowEditor();
    auto& view = xblockView (model);

    // Count lime and white pixels in each input label row.
    const auto inkOfRow = [&view] (int row, uint32 colour)
    {
        const auto image = GuiTestSupport::snapshot (view);
        int ink = 0;
        // The columns stop at 96, short of the middle of the 200 wide block, so output labels are
        // not counted.
        for (int px = 18; px < 97; ++px)
            for (int py = 35 + 10 * row - 1; py < 35 + 10 * row + 9; ++py)
                ink += GuiTestSupport::pixelAt (image, px, py) == colour ? 1 : 0;
        return ink;
    };
    EXPECT_EQ (inkOfRow (0, 0xFF00FF00u), 0);
    EXPECT_GT (inkOfRow (0, 0xFFFFFFFFu), 0);

    // The count marks rows from the top, so 2 covers rows 0 and 1 while row 2 must stay white. It
    // is a plain field, hence the explicit repaint.
    view.numberOfPhysicalInputs = 2;
    view.repaint();
    EXPECT_GT (inkOfRow (0, 0xFF00FF00u), 0);
    EXPECT_GT (inkOfRow (1, 0xFF00FF00u), 0);
    EXPECT_EQ (inkOfRow (2, 0xFF00FF00u), 0);
    EXPECT_GT (inkOfRow (2, 0xFFFFFFFFu), 0);
    xscreenshot ("block-physical-marking");

    // The marking itself: a grey band at alpha 0.5 from x = 3 + 15 on, over the first rows.
    const auto image = GuiTestSupport::snapshot (view);
    // The sample lies in the first row and to the right of the label box counted above. The same
    // pixel is read again with the marking turned off.
    const auto band = GuiTestSupport::pixelAt (image, 100, 37);
    view.numberOfPhysicalInputs = 0;
    const auto plain = GuiTestSupport::pixelAt (GuiTestSupport::snapshot (view), 100, 37);
    EXPECT_NE (band, plain);
}

// The last argument of XcheckMultipleSelect chooses the rule: false takes what the band crosses,
// true takes only what it encloses. The first two calls use the same band, so their different
// results come from that argument alone.
TEST_F (XGUIConnectivityComponentTest, ARubberBandAcrossTheBlockTakesEveryPointAndAWindowOnlyThePointsItEncloses)
{
    auto& model = xaddBlock ({ 100, 100, 120, 100 }, xpoints (2, KorvelIOBehaviorInput), {}, "Band");
    xshowEditor();
    auto& view = xblockView (model);
    auto* first = view.XgetInputGUIPointObject (0);   // at (103, 135) to (118, 145) in the editor

    // Crossing: a band whose edges lie within the block takes the block and with it every point.
    EXPECT_TRUE (view.XcheckMultipleSelect (110, 130, 125, 140, false));
    EXPECT_TRUE (first->XisSelected());
    EXPECT_TRUE (view.XgetInputGUIPointObject (1)->XisSelected());
    // The points selected by the crossing band have to be released, or the checks for the window
    // would start from a selected state.
    editor->XclearAllComponentSelection();

    // Window: the block is not enclosed; a point is taken only when it lies wholly inside.
    EXPECT_FALSE (view.XcheckMultipleSelect (110, 130, 125, 140, true));
    EXPECT_FALSE (first->XisSelected());
    // This window exceeds the first point by one pixel on each side. The second point reaches from
    // y 145 to 155 and is cut at 146. The call returns true for a point alone, without the block.
    EXPECT_TRUE (view.XcheckMultipleSelect (102, 134, 119, 146, true));
    EXPECT_TRUE (first->XisSelected());
    EXPECT_FALSE (view.XgetInputGUIPointObject (1)->XisSelected());
}

// Sized styles place points 13 pixels apart with 12 pixels of thickness, so the second one starts
// at 10 + 13 = 23. Bands run from the block's edge and end 10 pixels short of the far side: 200 -
// 10 = 190 wide and 150 - 10 = 140 high. Bottom rows and right columns measure their offset from
// the far edge: 150 - 20 - 3 = 127 and 200 - 20 - 3 = 177.
TEST_F (XGUIConnectivityComponentTest, SubclassLayoutsRowsBandsAndSizedPointsAsTheRoutingGridsUseThem)
{
    using C = XGUIConnectivityComponent;
    struct Case
    {
        const char* what;
        XBlockLayout layout;
        int inputs, outputs;
        Rectangle<int> firstInput, secondInput, firstOutput, secondOutput;   // empty: no view
    };
    // A block of 200 x 150.
    const Case cases[] = {
        { "connection grid", { C::C_arrangementBands, C::C_arrangementBands, 10, 10, KorvelGUIIOBehaviorGridBand }, 3, 4,
          { 0, 10, 190, 12 }, { 0, 23, 190, 12 }, { 10, 0, 12, 140 }, { 23, 0, 12, 140 } },
        { "transmitter strip", { C::C_arrangementNone, C::C_arrangementBottomRow, 10, 3, KorvelGUIIOBehaviorTallPoint }, 2, 4,
          {}, {}, { 10, 150 - 20 - 3, 12, 20 }, { 23, 127, 12, 20 } },
        { "receiver strip", { C::C_arrangementRightColumn, C::C_arrangementNone, 3, 10, KorvelGUIIOBehaviorWidePoint }, 4, 2,
          { 200 - 20 - 3, 10, 20, 12 }, { 177, 23, 20, 12 }, {}, {} },
        { "top row", { C::C_arrangementTopRow, C::C_arrangementNone, 5, 4, KorvelGUIIOBehaviorOwnSize }, 3, 0,
          { 5, 4, 15, 10 }, { 15, 4, 15, 10 }, {}, {} },
    };

    for (const auto& c : cases)
    {
        // The layout has to be in place before the block is added and shown, since the new view
        // takes it up from here.
        xnextBlockLayout() = c.layout;
        auto& model = xaddBlock ({ 20, 20, 200, 150 }, xpoints (c.inputs, KorvelIOBehaviorInput), xpoints (c.outputs, KorvelIOBehaviorOutput));
        xshowEditor();
        auto& view = xblockView (model);
        // A side arranged as none has no point views even though the model has points. The null
        // pointer becomes an empty rectangle, which matches the {} entries of the table.
        const auto boundsOf = [] (XGUIIO* point) { return point != nullptr ? point->getBounds() : Rectangle<int>(); };
        EXPECT_EQ (boundsOf (view.XgetInputGUIPointObject (0)), c.firstInput) << c.what;
        EXPECT_EQ (boundsOf (view.XgetInputGUIPointObject (1)), c.secondInput) << c.what;
        EXPECT_EQ (boundsOf (view.XgetOutputGUIPointObject (0)), c.firstOutput) << c.what;
        EXPECT_EQ (boundsOf (view.XgetOutputGUIPointObject (1)), c.secondOutput) << c.what;
        editor.reset();
        container.reset();
    }

    // New start offsets take effect at the next layout.
    xnextBlockLayout() = cases[2].layout;
    auto& model = xaddBlock ({ 20, 20, 200, 150 }, xpoints (2, KorvelIOBehaviorInput), {});
    xshowEditor();
    auto& view = xblockView (model);
    view.XsetIOStartPosition (7, 30);
    // The new offsets are stored but move nothing yet, so the old bounds still hold until
    // resized() runs.
    EXPECT_EQ (view.XgetInputGUIPointObject (1)->getBounds(), Rectangle<int> (177, 23, 20, 12));
    view.resized();
    // The offset 7 is taken from the right edge, giving x 173, and the second row lies at 30 + 13
    // = 43.
    EXPECT_EQ (view.XgetInputGUIPointObject (1)->getBounds(), Rectangle<int> (200 - 20 - 7, 43, 20, 12));
    // With a sized style the minimum height counts 13 pixels a point: 10 + 3 x 13 = 49, rounded up.
    EXPECT_EQ (view.XgetMinimumHeight(), jmax (view.baseMinimumHeight, 50) + view.extraHeight);
}
