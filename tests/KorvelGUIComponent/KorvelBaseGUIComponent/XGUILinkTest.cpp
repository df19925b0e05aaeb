#include "XSchematicViewTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLiteral.h"
#include <set>

using namespace XSchematicViewTest;

/*  The link view as the designer meets it: links made by real X drags between the points of test
    blocks in the schematic test editor, moved, bent, split, joined, selected by rubber bands and
    turned into wire tags; asserted through the model link (type, ends, bends) and at the pixels
    of screenshots. */
namespace
{
    // A test block whose model refuses a link that would close a signal loop: the new link's
    // source must not be reachable downstream of its destination.
    constexpr KorvelObjectID C_loopBlockID = 6167011;

    class XLoopBlockModel : public XTestBlockModel
    {
    public:
        bool XcheckLinkLoop (XComponent* target, bool, int) override
        {
            std::set<XComponent*> seen;
            Array<XConnectivityComponent*> waiting { this };
            while (! waiting.isEmpty())
            {
                auto* block = waiting.removeAndReturn (0);
                if (block == target)
                    return false;
                if (! seen.insert (block).second)
                    continue;
                for (int i = 0; i < block->XgetNumberOfOutputConnection(); ++i)
                    if (auto* point = block->XgetOutputPoint (i))
                        for (auto* link : point->XgetOutputLinks())
                            if (auto* next = link->XgetDestinationComponent())
                                waiting.add (next);
            }
            return true;
        }
    };

    std::vector<Point<int>> xbendsOf (const XLink& link)
    {
        std::vector<Point<int>> bends;
        for (int i = 0; i < link.XgetNumberOfPoints(); ++i)
            bends.push_back ({ link.XgetPointsX()[i], link.XgetPointsY()[i] });
        return bends;
    }

    constexpr uint32 C_red = 0xFFFF0000;
    constexpr uint32 C_firebrick = 0xFFB22222;

    bool xisDark (uint32 argb)
    {
        const Colour c (argb);
        return c.getRed() < 0xA0 && c.getGreen() < 0xA0 && c.getBlue() < 0xA0;
    }
}

class XGUILinkTest : public XSchematicViewFixture
{
protected:
    void SetUp() override
    {
        XSchematicViewFixture::SetUp();
        xextraMaker() = [] (KorvelObjectID id, const void*, KorvelObjectID& gui, bool&, bool&) -> XBaseObject*
        {
            if (id != C_loopBlockID)
                return nullptr;
            gui = C_blockViewID;
            return new XLoopBlockModel();
        };
    }

    // Source block A with outputs and destination block B with inputs: an output anchor of A at
    // (100, 50 + 10 n) and an input anchor of B at (300, bY + 45 + 10 n).
    void xaddBlocks (int outputs, int inputs, int bY = 5, KorvelObjectID id = C_blockID)
    {
        a = &xaddModel<XTestBlockModel> (id, { 15, 5, 80, 60 }, "A");
        a->xsetPoints (xpoints (1, KorvelIOBehaviorInput), xpoints (outputs, KorvelIOBehaviorOutput));
        b = &xaddModel<XTestBlockModel> (id, { 297, bY, 80, 60 }, "B");
        b->xsetPoints (xpoints (inputs, KorvelIOBehaviorInput), xpoints (1, KorvelIOBehaviorOutput));
    }

    // The editor on white, so that the black wires show in screenshots.
    XSchematicTestEditor& xshowEditor()
    {
        auto& shown = XSchematicViewFixture::xshowEditor();
        shown.XsetBackgroundColour (Colours::white);
        shown.repaint();
        GuiTestSupport::pumpMessages (10);
        return shown;
    }

    XGUIIO& xoutput (XTestBlockModel& block, int index)   { return *xview (block)->XgetOutputGUIPointObject (index); }
    XGUIIO& xinput (XTestBlockModel& block, int index)    { return *xview (block)->XgetInputGUIPointObject (index); }

    // The pointer away from the editor first: a move to where the pointer already is never ends.
    static void xparkPointer()
    {
        GuiTestSupport::runXdotool ({ "mousemove", "2", "2" });
        GuiTestSupport::pumpMessages (10);
    }

    static bool xdragAt (Point<int> from, Point<int> to, int steps = 6)
    {
        xparkPointer();
        return xdrag (from, to, steps);
    }

    static bool xclickAt (Point<int> at)
    {
        xparkPointer();
        return xclick (at);
    }

    // A link made by a real drag from a source point to a destination point; its view.
    XGUILink* xconnect (XGUIIO& from, XGUIIO& to)
    {
        EXPECT_TRUE (xdragAt (xscreenCentre (from), xscreenCentre (to)));
        const auto& links = from.XgetOutputLinks();
        return links.isEmpty() ? nullptr : links.getLast();
    }

    // Blocks A and B and a link made by a drag from A's first output to B's first input.
    XGUILink* xlinkBetweenBlocks (int bY = 5, KorvelObjectID id = C_blockID)
    {
        xaddBlocks (1, 1, bY, id);
        xshowEditor();
        return xconnect (xoutput (*a, 0), xinput (*b, 0));
    }

    static XLink& xmodel (XGUILink& link)      { return *dynamic_cast<XLink*> (link.XgetDataModel()); }

    Point<int> xonScreen (Point<int> inEditor)  { return editor->localPointToGlobal (inEditor); }

    // A block dragged by its body with the mouse.
    void xmoveBlock (XTestBlockModel& block, Point<int> by)
    {
        auto& view = *xview (block);
        const auto from = xscreen (view, { view.getWidth() / 2, view.getHeight() - 8 });
        ASSERT_TRUE (xdragAt (from, from + by));
    }

    // Replaces a link's route through its model, as a document loaded with it would give it.
    static void xsetRoute (XGUILink& link, std::vector<Point<int>> bends)
    {
        auto& model = xmodel (link);
        model.XsetLinkType (XGUILinkRoute::XtypeOfBends ((int) bends.size()));
        for (int i = 0; i < (int) bends.size(); ++i)
            model.XsetPoints (i, bends[(size_t) i].x, bends[(size_t) i].y);
        model.XsetLinkPositioned (true);
        link.XobtainDataFromModel();
        link.XupdatePathPosition();
    }

    XTestBlockModel* a = nullptr;
    XTestBlockModel* b = nullptr;
};

TEST_F (XGUILinkTest, ALevelLinkIsStraightTakesTwoBendsWhenItsEndsPartAndTheSameBendsAgainAfterBeingLevel)
{
    auto* link = xlinkBetweenBlocks();
    ASSERT_NE (link, nullptr);
    auto& model = xmodel (*link);
    EXPECT_TRUE (a->XgetOutputPoint (0)->XisConnected());
    EXPECT_TRUE (b->XgetInputPoint (0)->XisConnected());
    EXPECT_EQ (link->XgetDestComponentView(), xview (*b));
    EXPECT_EQ (model.XgetLinkType(), KorvelLinkTypeStraight);
    EXPECT_EQ (Point<int> (model.XgetLinkStartX(), model.XgetLinkStartY()), Point<int> (100, 50));
    EXPECT_EQ (Point<int> (model.XgetLinkEndX(), model.XgetLinkEndY()), Point<int> (300, 50));
    EXPECT_EQ (model.XgetNumberOfPoints(), 0);
    EXPECT_TRUE (model.XisLinkPositioned());

    const std::vector<Point<int>> twoBends { { 130, 50 }, { 130, 90 } };
    struct Step { const char* what; int dy; int type; std::vector<Point<int>> bends; };
    const Step steps[] = {
        { "destination 40 down: the first free lane at least 20 right of the start", 40, KorvelLinkTypeTwoPoints, twoBends },
        { "level again: straight", -40, KorvelLinkTypeStraight, {} },
        { "down again: the same bends", 40, KorvelLinkTypeTwoPoints, twoBends },
    };
    for (const auto& step : steps)
    {
        xmoveBlock (*b, { 0, step.dy });
        EXPECT_EQ (model.XgetLinkType(), step.type) << step.what;
        EXPECT_EQ (xbendsOf (model), step.bends) << step.what;
        EXPECT_EQ (link->XgetEndY(), model.XgetLinkEndY()) << step.what;
    }
    EXPECT_EQ (model.XgetLinkEndY(), 90);
    xscreenshot ("XGUILink_two_bends");
}

TEST_F (XGUILinkTest, ADestinationLeftOfTheOutputIsReachedAroundWithFourBends)
{
    a = &xaddBlock ({ 300, 200, 80, 60 }, {}, xpoints (1, KorvelIOBehaviorOutput), "A");
    b = &xaddBlock ({ 40, 40, 80, 60 }, xpoints (1, KorvelIOBehaviorInput), {}, "B");
    xshowEditor();
    auto* link = xconnect (xoutput (*a, 0), xinput (*b, 0));
    ASSERT_NE (link, nullptr);
    auto& model = xmodel (*link);
    ASSERT_EQ (model.XgetLinkType(), KorvelLinkTypeFourPoints);
    const auto bends = xbendsOf (model);
    ASSERT_EQ (bends.size(), 4u);
    const int sx = model.XgetLinkStartX(), sy = model.XgetLinkStartY(), ex = model.XgetLinkEndX(), ey = model.XgetLinkEndY();
    // Out to a lane at least 20 right of the start, along a lane above the source (the
    // destination is higher), into the destination from a lane left of it.
    EXPECT_GE (bends[0].x, sx + 20);
    EXPECT_EQ (bends[0], Point<int> (bends[1].x, sy));
    EXPECT_LT (bends[1].y, 200);
    EXPECT_EQ (bends[2].y, bends[1].y);
    EXPECT_LT (bends[2].x, ex);
    EXPECT_EQ (bends[3], Point<int> (bends[2].x, ey));
    xscreenshot ("XGUILink_around");
}

TEST_F (XGUILinkTest, AnInOutLinkTakesItsLaneLeftOfItsStart)
{
    a = &xaddBlock ({ 297, 5, 80, 60 }, xpoints (1, KorvelIOBehaviorInOut), {}, "A");
    b = &xaddBlock ({ 497, 45, 80, 60 }, xpoints (1, KorvelIOBehaviorInput), {}, "B");
    xshowEditor();
    ASSERT_TRUE (xdragAt (xscreenCentre (xinput (*a, 0)), xscreenCentre (xinput (*b, 0))));
    const auto& links = xinput (*a, 0).XgetInOutSourceLinks();
    ASSERT_EQ (links.size(), 1);
    auto& model = xmodel (*links[0]);
    EXPECT_EQ (model.XgetLinkBehavior(), KorvelLinkBehaviorInOut);
    EXPECT_EQ (Point<int> (model.XgetLinkStartX(), model.XgetLinkStartY()), Point<int> (300, 50));
    ASSERT_EQ (model.XgetLinkType(), KorvelLinkTypeTwoPoints);
    const auto bends = xbendsOf (model);
    EXPECT_LE (bends[0].x, 300 - 20);
    EXPECT_EQ (bends[0], Point<int> (bends[1].x, 50));
    EXPECT_EQ (bends[1].y, model.XgetLinkEndY());
}

TEST_F (XGUILinkTest, APressNearABendTakesItAndTheDocumentIsModifiedOnlyWhenACoordinateChanged)
{
    auto* link = xlinkBetweenBlocks (45);
    ASSERT_NE (link, nullptr);
    auto& model = xmodel (*link);
    ASSERT_EQ (xbendsOf (model), (std::vector<Point<int>> { { 130, 50 }, { 130, 90 } }));
    editor->XclearAllComponentSelection();

    // 5 pixels above bend 1, on the vertical segment: the bend (and its partner) follow the drag.
    model.XsetModifiedState (false);
    ASSERT_TRUE (xdragAt (xonScreen ({ 130, 85 }), xonScreen ({ 160, 85 })));
    EXPECT_TRUE (link->XisPointSelected (1));
    EXPECT_FALSE (link->XisPointSelected (0));
    EXPECT_EQ (xbendsOf (model), (std::vector<Point<int>> { { 160, 50 }, { 160, 90 } }));
    EXPECT_EQ (model.XgetLinkType(), KorvelLinkTypeTwoPoints);
    EXPECT_TRUE (model.XisModified());
    EXPECT_FALSE (XGUILink::C_splittingLink);

    // A press and release in place changes no coordinate.
    model.XsetModifiedState (false);
    ASSERT_TRUE (xclickAt (xonScreen ({ 160, 85 })));
    EXPECT_FALSE (model.XisModified());
    EXPECT_EQ (xbendsOf (model), (std::vector<Point<int>> { { 160, 50 }, { 160, 90 } }));
}

TEST_F (XGUILinkTest, APressBesideASegmentAndASixPixelDragSplitsIt)
{
    auto* link = xlinkBetweenBlocks();
    ASSERT_NE (link, nullptr);
    auto& model = xmodel (*link);
    ASSERT_EQ (model.XgetLinkType(), KorvelLinkTypeStraight);
    editor->XclearAllComponentSelection();

    ASSERT_TRUE (xdragAt (xonScreen ({ 200, 53 }), xonScreen ({ 206, 59 }), 1));
    EXPECT_EQ (model.XgetLinkType(), KorvelLinkTypeFourPoints);
    EXPECT_EQ (xbendsOf (model), (std::vector<Point<int>> { { 200, 50 }, { 200, 60 }, { 210, 60 }, { 210, 50 } }));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (link->XisPointSelected (i), i == 2) << i;
    ASSERT_NE (link->XgetThumb (2), nullptr);
    EXPECT_TRUE (link->XgetThumb (2)->isVisible());
    EXPECT_FALSE (link->XgetThumb (1)->isVisible());
    xscreenshot ("XGUILink_split");
}

TEST_F (XGUILinkTest, SixBendsNeverSplitAndThreeBendsOnALineJoinWithTheStoredTypeFollowing)
{
    auto* link = xlinkBetweenBlocks (45);
    ASSERT_NE (link, nullptr);
    auto& model = xmodel (*link);
    const std::vector<Point<int>> six { { 150, 50 }, { 150, 100 }, { 200, 100 }, { 200, 150 }, { 250, 150 }, { 250, 90 } };
    xsetRoute (*link, six);
    editor->XclearAllComponentSelection();

    // A press on the first vertical segment and a long drag: no split.
    ASSERT_TRUE (xdragAt (xonScreen ({ 150, 75 }), xonScreen ({ 190, 75 }), 2));
    EXPECT_EQ (model.XgetLinkType(), KorvelLinkTypeSixPoints);
    EXPECT_EQ (xbendsOf (model), six);

    // Bend 3 dragged up onto the level of bends 1 and 2: bends 2 and 3 go.
    editor->XclearAllComponentSelection();
    ASSERT_TRUE (xdragAt (xonScreen ({ 200, 150 }), xonScreen ({ 200, 100 })));
    EXPECT_EQ (model.XgetLinkType(), KorvelLinkTypeFourPoints);
    EXPECT_EQ (xbendsOf (model), (std::vector<Point<int>> { { 150, 50 }, { 150, 100 }, { 250, 100 }, { 250, 90 } }));
    EXPECT_EQ (link->XgetNumberOfPoints(), 4);

    // A route whose bends all lie on the level of both ends becomes straight.
    xmoveBlock (*b, { 0, -40 });
    editor->XclearAllComponentSelection();
    xsetRoute (*link, { { 150, 50 }, { 150, 80 }, { 250, 80 }, { 250, 50 } });
    ASSERT_TRUE (xdragAt (xonScreen ({ 150, 80 }), xonScreen ({ 150, 50 })));
    EXPECT_EQ (model.XgetLinkType(), KorvelLinkTypeStraight);
    EXPECT_EQ (model.XgetNumberOfPoints(), 0);
}

TEST_F (XGUILinkTest, ACrossingBandTakesALinkItCrossesAndAWindowBandOnlyALinkInsideIt)
{
    auto* link = xlinkBetweenBlocks();
    ASSERT_NE (link, nullptr);

    struct Band { const char* what; Point<int> from, to; bool taken; };
    const Band bands[] = {
        { "upwards across the line: crossing", { 200, 80 }, { 230, 30 }, true },
        { "downwards across the line: window", { 200, 30 }, { 230, 80 }, false },
        { "downwards around both ends: window", { 98, 38 }, { 310, 70 }, true },
    };
    for (const auto& band : bands)
    {
        editor->XclearAllComponentSelection();
        ASSERT_FALSE (link->XisSelected());
        ASSERT_TRUE (xdragAt (xonScreen (band.from), xonScreen (band.to)));
        EXPECT_EQ (link->XisSelected(), band.taken) << band.what;
        EXPECT_EQ (editor->xselectedLinks().contains (link), band.taken) << band.what;
    }
}

TEST_F (XGUILinkTest, AWireTagTakesItsNameFromTheDesignerRefusesAUsedNameAndShowsStubsAndLabels)
{
    xaddBlocks (2, 2);
    xshowEditor();
    auto* first = xconnect (xoutput (*a, 0), xinput (*b, 0));
    auto* second = xconnect (xoutput (*a, 1), xinput (*b, 1));
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    auto& model = xmodel (*first);
    auto& secondModel = xmodel (*second);

    // The only selected link offers the tag item; the name comes from the string box.
    editor->XclearAllComponentSelection();
    first->XtriggerContainerSelect();
    PopupMenu menu;
    ASSERT_TRUE (first->XpreparePopup (&menu));
    Array<int> items;
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID != 0)
            items.add (it.getItem().itemID);
    EXPECT_EQ (items, (Array<int> { 110, 40 }));

    boxes.stringAnswer = "Bus A";
    first->XperformPopupAction (110);
    GuiTestSupport::pumpMessages (30);
    EXPECT_TRUE (model.XisWireTag());
    EXPECT_EQ (model.XgetWireTagName(), "Bus A");
    EXPECT_TRUE (boxes.texts.contains (XLiteral::XgetString (430) + "|" + XLiteral::XgetString (431)));
    ASSERT_NE (first->XgetStartTagLabel(), nullptr);
    ASSERT_NE (first->XgetEndTagLabel(), nullptr);
    EXPECT_EQ (first->XgetStartTagLabel()->getBounds(), Rectangle<int> (110, 45, 50, 10));
    EXPECT_EQ (first->XgetEndTagLabel()->getBounds(), Rectangle<int> (240, 45, 50, 10));
    EXPECT_EQ (first->XgetStartTagLabel()->getText(), "Bus A");

    const auto selected = xscreenshot ("XGUILink_wire_tag_selected");
    EXPECT_EQ (xpixel (selected, { 112, 46 }), C_red);
    EXPECT_EQ (xpixel (selected, { 288, 53 }), C_red);
    EXPECT_TRUE (xisDark (xpixel (selected, { 105, 50 })));      // the start stub
    EXPECT_TRUE (xisDark (xpixel (selected, { 295, 50 })));      // the end stub
    EXPECT_FALSE (xisDark (xpixel (selected, { 200, 50 })));     // nothing between them

    editor->XclearAllComponentSelection();
    const auto plain = xscreenshot ("XGUILink_wire_tag");
    EXPECT_EQ (xpixel (plain, { 112, 46 }), C_firebrick);

    // The second link may not take the same name: a warning, and it stays a wire.
    second->XtriggerContainerSelect();
    boxes.texts.clear();
    second->XperformPopupAction (110);
    GuiTestSupport::pumpMessages (20);
    EXPECT_FALSE (secondModel.XisWireTag());
    EXPECT_TRUE (boxes.texts.contains ("\"Bus A\" " + XLiteral::XgetString (432)));

    // The name row of the grid answers what happened.
    boxes.stringAnswer = "Bus C";
    second->XperformPopupAction (110);
    GuiTestSupport::pumpMessages (20);
    ASSERT_TRUE (secondModel.XisWireTag());
    var used ("Bus C"), free ("Bus B");
    EXPECT_FALSE (first->XupdatePropertyAttributes (XLink::C_tagNameProperty, used));
    EXPECT_EQ (model.XgetWireTagName(), "Bus A");
    EXPECT_TRUE (first->XupdatePropertyAttributes (XLink::C_tagNameProperty, free));
    EXPECT_EQ (model.XgetWireTagName(), "Bus B");

    // Back to a whole wire: the labels go.
    first->XperformPopupAction (111);
    GuiTestSupport::pumpMessages (30);
    EXPECT_FALSE (model.XisWireTag());
    EXPECT_EQ (first->XgetStartTagLabel(), nullptr);
    EXPECT_EQ (first->XgetEndTagLabel(), nullptr);
    const auto whole = xscreenshot ("XGUILink_wire_again");
    EXPECT_TRUE (xisDark (xpixel (whole, { 200, 50 })));
}

TEST_F (XGUILinkTest, ADropThatClosesALoopCreatesNothingAndShowsTheLoopRedWhileTheBoxIsUp)
{
    auto* link = xlinkBetweenBlocks (5, C_loopBlockID);
    ASSERT_NE (link, nullptr);
    editor->XclearAllComponentSelection();

    Image whileUp;
    boxes.onBox = [&] (KorvelMessageBoxKind, const String&) { whileUp = xscreenshot ("XGUILink_loop"); };
    ASSERT_TRUE (xdragAt (xscreenCentre (xoutput (*b, 0)), xscreenCentre (xinput (*a, 0))));

    EXPECT_TRUE (boxes.texts.contains (XLiteral::XgetString (163)));
    EXPECT_FALSE (b->XgetOutputPoint (0)->XisConnected());
    EXPECT_FALSE (a->XgetInputPoint (0)->XisConnected());
    ASSERT_TRUE (whileUp.isValid());
    // Red, 4 pixels: the rows from 2 above the line to 1 below it.
    for (int y : { 48, 49, 50, 51 })
        EXPECT_EQ (xpixel (whileUp, { 200, y }), C_red) << y;
    EXPECT_NE (xpixel (whileUp, { 200, 46 }), C_red);

    // Shown normally again once the box is answered.
    EXPECT_EQ (link->getStrokeFill().colour, Colour (0xFF000000));
    EXPECT_EQ (link->getStrokeType().getStrokeThickness(), 1.0f);
}

TEST_F (XGUILinkTest, ALinkWhoseDestinationIsGoneLogsItOnReconnecting)
{
    xaddBlocks (1, 1);
    ASSERT_NE (a->XgetOutputPoint (0)->XcreateNewOutputLink (a->XgetComponentID(), 0, 99, 0), nullptr);
    XLogCapture log (XLogLevelError);
    xshowEditor();
    EXPECT_EQ (log.XcountErrorLines ("XGUILink::XreConnectGUILinks: Destination Component Not found for ID :99"), 1);
    const auto& links = xoutput (*a, 0).XgetOutputLinks();
    ASSERT_EQ (links.size(), 1);
    EXPECT_EQ (links[0]->XgetDestComponentView(), nullptr);
}

TEST_F (XGUILinkTest, CallsTheLinkDoesNotTakeAreLoggedAndChangeNothing)
{
    auto* link = xlinkBetweenBlocks();
    ASSERT_NE (link, nullptr);
    const auto before = xbendsOf (xmodel (*link));

    XLogCapture log (XLogLevelError);
    link->XperformThumbAction (KorvelThumbMove, (KorvelThumbAction) 7, 10.0, 10.0, 0);
    link->XtriggerContainerAutoSelectNewComponent (true);
    link->XtriggerContainerMultiObjectUndo (true);
    link->XobjectClone (nullptr, false);
    EXPECT_EQ (log.XcountErrorLines ("XGUILink->XperformThumbAction : Invalid Thumb action:7"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGUILink::XtriggerContainerAutoSelectNewComponent: Should not be called. Programming error!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGUILink::XtriggerContainerMultiObjectUndo: Should not be called. Programming error!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGUILink::XobjectClone: Does NOT support object clone for GUI Link!"), 1);
    EXPECT_EQ (xbendsOf (xmodel (*link)), before);
}

TEST_F (XGUILinkTest, ARightPressOpensTheMenuAndItsDeleteDeletesTheWholeSelection)
{
    xaddBlocks (2, 2);
    xshowEditor();
    auto* first = xconnect (xoutput (*a, 0), xinput (*b, 0));
    auto* second = xconnect (xoutput (*a, 1), xinput (*b, 1));
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    // A right press on the line selects it alone and shows its menu.
    xparkPointer();
    ASSERT_TRUE (xmoveTo (xonScreen ({ 200, 50 })));
    ASSERT_TRUE (GuiTestSupport::runXdotool ({ "click", "3" }));
    GuiTestSupport::pumpMessages (40);
    EXPECT_EQ (editor->xselectedLinks(), (Array<XGUILink*> { first }));
    EXPECT_TRUE (PopupMenu::dismissAllActiveMenus());
    GuiTestSupport::pumpMessages (20);

    // Delete (item 40) asks the editor, which deletes every selected link through the model.
    second->XtriggerContainerToggleSelect();
    ASSERT_EQ (editor->xselectedLinks().size(), 2);
    first->XperformPopupAction (40);
    GuiTestSupport::pumpMessages (20);
    EXPECT_EQ (editor->deleteRequests, 1);
    EXPECT_FALSE (a->XgetOutputPoint (0)->XisConnected());
    EXPECT_FALSE (a->XgetOutputPoint (1)->XisConnected());
    EXPECT_FALSE (b->XgetInputPoint (1)->XisConnected());
    EXPECT_TRUE (xoutput (*a, 0).XgetOutputLinks().isEmpty());
}

TEST_F (XGUILinkTest, ALoadedLinkKeepsItsStoredRouteAndOneNeverRoutedRoutesItselfAndStoresIt)
{
    xaddBlocks (3, 3, 45);
    const auto sourceID = a->XgetComponentID(), destID = b->XgetComponentID();
    auto* stored = a->XgetOutputPoint (0)->XcreateNewOutputLink (sourceID, 0, destID, 0);
    auto* never = a->XgetOutputPoint (1)->XcreateNewOutputLink (sourceID, 1, destID, 1);
    auto* unknown = a->XgetOutputPoint (2)->XcreateNewOutputLink (sourceID, 2, destID, 2);
    ASSERT_NE (stored, nullptr);
    ASSERT_NE (never, nullptr);
    ASSERT_NE (unknown, nullptr);

    // As a document holds them: a route with two bends, none, and a type no route has.
    stored->XsetStartPoint (100, 50);
    stored->XsetEndPoint (300, 90);
    stored->XsetLinkType (KorvelLinkTypeTwoPoints);
    stored->XsetPoints (0, 200, 50);
    stored->XsetPoints (1, 200, 90);
    stored->XsetLinkPositioned (true);
    unknown->XsetLinkType (9);
    unknown->XsetPoints (0, 170, 40);
    unknown->XsetLinkPositioned (true);

    xshowEditor();
    EXPECT_EQ (stored->XgetLinkType(), KorvelLinkTypeTwoPoints);
    EXPECT_EQ (xbendsOf (*stored), (std::vector<Point<int>> { { 200, 50 }, { 200, 90 } }));
    for (auto* routed : { never, unknown })
    {
        EXPECT_EQ (routed->XgetLinkType(), KorvelLinkTypeTwoPoints);
        EXPECT_TRUE (routed->XisLinkPositioned());
        const auto bends = xbendsOf (*routed);
        ASSERT_EQ (bends.size(), 2u);
        EXPECT_EQ (bends[0].y, routed->XgetLinkStartY());
        EXPECT_EQ (bends[1].y, routed->XgetLinkEndY());
        EXPECT_GE (bends[0].x, routed->XgetLinkStartX() + 20);
    }
    // Two links never share a lane.
    EXPECT_NE (never->XgetPointsX()[0], unknown->XgetPointsX()[0]);
    xscreenshot ("XGUILink_loaded");
}
