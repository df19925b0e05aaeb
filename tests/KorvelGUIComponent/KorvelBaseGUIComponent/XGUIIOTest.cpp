#include "XSchematicViewTestSupport.h"

using namespace XSchematicViewTest;

namespace
{
    // Writes down the index of each point of a block at which the model made a link.
    class XCreationOrder : public XIOListener
    {
    public:
        XCreationOrder (Array<int>& journal, int pointIndex) : order (journal), index (pointIndex) {}
        void XIONewOutputSourceLinkCreatedHandler (XLink*, unsigned short, int, unsigned short, int) override    { order.add (index); }
        void XIONewInputAndOutputSourceLinkCreatedHandler (XLink*, unsigned short, int, unsigned short, int) override { order.add (index); }
        void XIOOutputSourceLinkDeletedHandler (XLink*) override {}
        void XIOInputAndOutputSourceLinkDeletedHandler (XLink*) override {}
        void XIOClearDanteConnectionName() override {}
        void XIOAddDanteConnectionName (const String&) override {}

        Array<int>& order;
        const int index;
    };

    // The destination indexes of the model links that start at each output of a block, as
    // "output>input" texts.
    StringArray xlinksOf (XTestBlockModel& block)
    {
        StringArray links;
        for (int i = 0; i < block.XgetNumberOfOutputConnection(); ++i)
            for (auto* link : block.XgetOutputPoint (i)->XgetOutputLinks())
                links.add (String (i) + ">" + String (link->XgetDestIndex()));
        return links;
    }

    StringArray xconnectedInputs (XTestBlockModel& block)
    {
        StringArray connected;
        for (int i = 0; i < block.XgetNumberOfInputConnection(); ++i)
            if (block.XgetInputPoint (i)->XisConnected())
                connected.add (String (i));
        return connected;
    }
}

// The IO point view as the designer meets it: links made by real X drags, checked in the model.
class XGUIIOTest : public XSchematicViewFixture
{
protected:
    XGUIConnectivityComponent& xblockView (XTestBlockModel& model)
    {
        auto* view = xview (model);
        if (view == nullptr)
            throw std::runtime_error ("no block view");
        return *view;
    }

    XGUIIO& xout (XTestBlockModel& model, int index)    { return *xblockView (model).XgetOutputGUIPointObject (index); }
    XGUIIO& xin (XTestBlockModel& model, int index)     { return *xblockView (model).XgetInputGUIPointObject (index); }
};

TEST_F (XGUIIOTest, SelectedOutputsLandOnTheInputsAtTheirOffsetsOrNotAtAll)
{
    auto& source = xaddBlock ({ 20, 20, 120, 160 }, {}, xpoints (6, KorvelIOBehaviorOutput), "Source");
    auto& wide = xaddBlock ({ 350, 20, 120, 160 }, xpoints (11, KorvelIOBehaviorInput), {}, "Wide");
    auto& narrow = xaddBlock ({ 520, 20, 120, 160 }, xpoints (10, KorvelIOBehaviorInput), {}, "Narrow");
    xshowEditor();

    // Outputs 2, 3 and 5 selected (offsets 0, 1 and 3), dragged by output 2 onto input 7.
    ASSERT_TRUE (xclickPoint (xout (source, 2)));
    ASSERT_TRUE (xclickPoint (xout (source, 3), { "ctrl" }));
    ASSERT_TRUE (xclickPoint (xout (source, 5), { "ctrl" }));
    ASSERT_EQ (editor->XgetNumberOfSelectedIOs(), 3);
    ASSERT_TRUE (xdragPoint (xout (source, 2), xin (wide, 7)));

    EXPECT_EQ (xconnectedInputs (wide), StringArray ({ "7", "8", "10" }));
    EXPECT_EQ (xlinksOf (source), StringArray ({ "2>7", "3>8", "5>10" }));
    EXPECT_EQ (xout (source, 2).XgetOutputLinks().size(), 1);   // the source point holds the link's view
    EXPECT_FALSE (XGUIIO::C_draggingIO);
    for (int i = 0; i < 11; ++i)
        EXPECT_FALSE (xin (wide, i).XisShowingAllowDrop()) << i;

    // The same group onto a block without input 10: the whole group is refused.
    ASSERT_TRUE (xdragPoint (xout (source, 2), xin (narrow, 7)));
    EXPECT_TRUE (xconnectedInputs (narrow).isEmpty());
    EXPECT_EQ (xlinksOf (source), StringArray ({ "2>7", "3>8", "5>10" }));
}

TEST_F (XGUIIOTest, DropsThatCannotBeWiredCreateNothing)
{
    auto& a = xaddBlock ({ 20, 20, 120, 100 }, xpoints (2, KorvelIOBehaviorInput), xpoints (2, KorvelIOBehaviorOutput), "A");
    auto& b = xaddBlock ({ 300, 20, 120, 100 }, xpoints (2, KorvelIOBehaviorInput), xpoints (2, KorvelIOBehaviorOutput), "B");
    auto& other = xaddBlock ({ 300, 250, 120, 100 }, xpoints (2, KorvelIOBehaviorInput, 3), {}, "Other type");
    xshowEditor();

    struct Case { const char* what; XGUIIO* from; XGUIIO* to; bool wires; };
    const Case cases[] = {
        { "same block", &xout (a, 0), &xin (a, 1), false },
        { "output to output", &xout (a, 0), &xout (b, 1), false },
        { "input to input", &xin (a, 0), &xin (b, 1), false },
        { "other IO type", &xout (a, 1), &xin (other, 0), false },
        { "output to input", &xout (a, 0), &xin (b, 0), true },
        { "onto an input already connected", &xout (a, 1), &xin (b, 0), false },
    };
    for (const auto& c : cases)
    {
        const auto before = xlinksOf (a).size() + xlinksOf (b).size();
        ASSERT_TRUE (xclickPoint (*c.from)) << c.what;
        ASSERT_TRUE (xdragPoint (*c.from, *c.to)) << c.what;
        const auto after = xlinksOf (a).size() + xlinksOf (b).size();
        EXPECT_EQ (after - before, c.wires ? 1 : 0) << c.what;
        EXPECT_FALSE (c.to->XisShowingAllowDrop()) << c.what;
    }
    EXPECT_EQ (xlinksOf (a), StringArray ("0>0"));
    EXPECT_TRUE (xconnectedInputs (other).isEmpty());
}

TEST_F (XGUIIOTest, ADropBelowTheFirstDraggedPointWiresFromTheLastAndAboveFromTheFirst)
{
    struct Case { int sourceY; int targetY; Array<int> order; };
    const Case cases[] = {
        { 20, 250, { 3, 2 } },    // the input lies lower: from the last dragged point to the first
        { 250, 20, { 2, 3 } },    // the input lies higher: from the first to the last
    };
    for (const auto& c : cases)
    {
        auto& source = xaddBlock ({ 20, c.sourceY, 120, 100 }, {}, xpoints (4, KorvelIOBehaviorOutput), "Source");
        auto& target = xaddBlock ({ 350, c.targetY, 120, 100 }, xpoints (4, KorvelIOBehaviorInput), {}, "Target");
        xshowEditor();

        Array<int> order;
        std::vector<std::unique_ptr<XCreationOrder>> listeners;
        for (int i = 0; i < 4; ++i)
        {
            listeners.push_back (std::make_unique<XCreationOrder> (order, i));
            source.XgetOutputPoint (i)->XaddIOListener (listeners.back().get());
        }

        ASSERT_TRUE (xclickPoint (xout (source, 2)));
        ASSERT_TRUE (xclickPoint (xout (source, 3), { "ctrl" }));
        ASSERT_TRUE (xdragPoint (xout (source, 2), xin (target, 0)));
        EXPECT_EQ (order, c.order) << "source y " << c.sourceY << ", target y " << c.targetY;
        EXPECT_EQ (xlinksOf (source), StringArray ({ "2>0", "3>1" }));

        for (int i = 0; i < 4; ++i)
            source.XgetOutputPoint (i)->XremoveIOListener (listeners[(size_t) i].get());
        editor.reset();
        container.reset();
    }
}

TEST_F (XGUIIOTest, ADropThatClosesASignalLoopIsRefusedWithTheWarning)
{
    auto& a = xaddBlock ({ 20, 20, 120, 100 }, xpoints (1, KorvelIOBehaviorInput), xpoints (1, KorvelIOBehaviorOutput), "A");
    auto& b = xaddBlock ({ 300, 20, 120, 100 }, xpoints (1, KorvelIOBehaviorInput), xpoints (1, KorvelIOBehaviorOutput), "B");
    xshowEditor();
    ASSERT_TRUE (xdragPoint (xout (a, 0), xin (b, 0)));
    ASSERT_EQ (xlinksOf (a), StringArray ("0>0"));

    // B's output back onto A's input would close the loop A -> B -> A.
    // The link A -> B runs level at y 60 from x 140 to 300 (its anchors snapped to the grid).
    const Point<int> onLink (220, 60), besideLink (220, 58);   // 4 pixels wide: rows 58 to 61
    bool boxWhileLoop = false;
    uint32 duringOn = 0, duringBeside = 0;
    boxes.onBox = [&] (KorvelMessageBoxKind kind, const String&)
    {
        boxWhileLoop = kind == KorvelMessageBoxWarning;
        // The display may lag behind a loaded machine: wait (bounded) for the red line to show.
        GuiTestSupport::pumpUntil ([&]
        {
            const auto shot = xscreenshot ("signal-loop-warning");
            duringOn = xpixel (shot, onLink);
            duringBeside = xpixel (shot, besideLink);
            return duringOn == 0xFFFF0000u && duringBeside == 0xFFFF0000u;
        }, 3000);
    };
    ASSERT_TRUE (xdragPoint (xout (b, 0), xin (a, 0)));
    EXPECT_TRUE (boxWhileLoop);
    // While the box is up the loop's link is drawn red and 4 pixels wide; afterwards normally.
    EXPECT_EQ (duringOn, 0xFFFF0000u);
    EXPECT_EQ (duringBeside, 0xFFFF0000u);
    uint32 afterOn = 0, afterBeside = 0;
    GuiTestSupport::pumpUntil ([&]
    {
        const auto after = xscreenshot ("signal-loop-after");
        afterOn = xpixel (after, onLink);
        afterBeside = xpixel (after, besideLink);
        return afterOn != 0xFFFF0000u && afterBeside != 0xFFFF0000u;
    }, 3000);
    EXPECT_NE (afterOn, 0xFFFF0000u);
    EXPECT_NE (afterBeside, 0xFFFF0000u);
    EXPECT_EQ (boxes.texts, StringArray (XLiteral::XgetString (163)));
    EXPECT_EQ (XLiteral::XgetString (163), "Signal loop has been detected.  Cannot add in such link.");
    EXPECT_TRUE (xlinksOf (b).isEmpty());
    EXPECT_FALSE (a.XgetInputPoint (0)->XisConnected());
    EXPECT_EQ (xlinksOf (a), StringArray ("0>0"));
}

TEST_F (XGUIIOTest, APointWithoutModelAnswersTheDefaultsAndHoldsLinksByTheRules)
{
    XGUIIO bare (nullptr);
    unsigned short id = 9;
    int index = 9;
    bare.XgetIOConnectivityInfo (id, index);
    EXPECT_EQ (id, 0);
    EXPECT_EQ (index, 0);
    EXPECT_EQ (bare.XgetPointIndex(), 0);
    EXPECT_TRUE (bare.XgetPointLabel().isEmpty());
    EXPECT_EQ (bare.XgetIOBehavior(), 99);
    EXPECT_EQ (bare.XgetIOIDPtr(), nullptr);
    EXPECT_EQ (bare.getBounds(), Rectangle<int> (0, 0, 15, 10));

    // The hit area includes the right and bottom edges.
    EXPECT_TRUE (bare.hitTest (15, 10));
    EXPECT_FALSE (bare.hitTest (16, 5));
    EXPECT_FALSE (bare.hitTest (-1, 5));

    // Link lists: repeats are kept once, a link not held is refused, a wrong input link still
    // clears the input. The links are the point's only while the test holds them.
    auto first = std::make_unique<XGUILink> (nullptr);
    auto second = std::make_unique<XGUILink> (nullptr);
    XLogCapture log (XLogLevelWarning);
    EXPECT_TRUE (bare.XaddOutputLink (first.get()));
    EXPECT_TRUE (bare.XaddOutputLink (first.get()));
    EXPECT_EQ (bare.XgetOutputLinks().size(), 1);
    EXPECT_FALSE (bare.XremoveOutputLink (second.get()));
    EXPECT_TRUE (bare.XremoveOutputLink (first.get()));
    EXPECT_TRUE (bare.XaddInputLink (first.get()));
    EXPECT_TRUE (bare.XaddInputLink (second.get()));
    EXPECT_EQ (bare.XgetInputLink(), first.get());
    EXPECT_TRUE (bare.XisInputConnected());
    EXPECT_TRUE (bare.XremoveInputLink (second.get()));
    EXPECT_EQ (bare.XgetInputLink(), nullptr);
    EXPECT_FALSE (bare.XremoveInOutDestLink (first.get()));
    EXPECT_EQ (log.XcountLines (XLogLevelWarning, "XGUIIO::XaddOutputLink: IO point already has the link added"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGUIIO::XremoveOutputLink: Cannot remove output link"), 1);
    EXPECT_EQ (log.XcountLines (XLogLevelWarning, "XGUIIO::XaddInputLink: Adding input link to IO points that already has input connected"), 1);
    EXPECT_EQ (log.XcountLines (XLogLevelWarning, "XGUIIO::XremoveInputLink: Link object does not match."), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGUIIO::XremoveInOutDestLink: Cannot remove input and output link"), 1);
}

TEST_F (XGUIIOTest, DeletingABlockTakesEveryLinkAtItsPointsOffTheEditorWhicheverEndItIs)
{
    for (bool deleteSource : { false, true })
    {
        auto& a = xaddBlock ({ 20, 20, 120, 100 }, {}, xpoints (1, KorvelIOBehaviorOutput), "A");
        auto& b = xaddBlock ({ 300, 20, 120, 100 }, xpoints (1, KorvelIOBehaviorInput), {}, "B");
        xshowEditor();
        ASSERT_TRUE (xdragPoint (xout (a, 0), xin (b, 0)));
        const auto linkViews = [this]
        {
            int count = 0;
            for (auto* child : editor->getChildren())
                count += dynamic_cast<XGUILink*> (child) != nullptr ? 1 : 0;
            return count;
        };
        ASSERT_EQ (linkViews(), 1);
        ASSERT_EQ (editor->XgetNumberOfSelectedLinks(), 1);   // a new link comes selected

        auto& survivor = deleteSource ? b : a;
        xcontainer().XremoveChild (deleteSource ? static_cast<XBaseObject*> (&a) : static_cast<XBaseObject*> (&b));
        GuiTestSupport::pumpMessages (20);

        EXPECT_EQ (linkViews(), 0) << (deleteSource ? "source deleted" : "destination deleted");
        EXPECT_EQ (editor->XgetNumberOfSelectedLinks(), 0);
        auto& view = xblockView (survivor);
        auto* point = deleteSource ? view.XgetInputGUIPointObject (0) : view.XgetOutputGUIPointObject (0);
        ASSERT_NE (point, nullptr);
        EXPECT_TRUE (point->XgetOutputLinks().isEmpty());
        EXPECT_EQ (point->XgetInputLink(), nullptr);
        editor.reset();
        container.reset();
    }
}

TEST_F (XGUIIOTest, ALinkDeletedThroughTheModelLeavesTheEditorAndItsSelection)
{
    auto& a = xaddBlock ({ 20, 20, 120, 100 }, {}, xpoints (1, KorvelIOBehaviorOutput), "A");
    auto& b = xaddBlock ({ 300, 20, 120, 100 }, xpoints (1, KorvelIOBehaviorInput), {}, "B");
    xshowEditor();
    ASSERT_TRUE (xdragPoint (xout (a, 0), xin (b, 0)));
    ASSERT_EQ (editor->XgetNumberOfSelectedLinks(), 1);
    auto* link = xout (a, 0).XgetOutputLinks().getFirst();
    ASSERT_NE (link, nullptr);
    ASSERT_EQ (link->getParentComponent(), editor.get());

    // The editor's delete asks the link, the link its source point, the point the model; the
    // model's report takes the view away, out of the editor's selection too.
    editor->XguiComponentDeleteRequestHandler();
    EXPECT_FALSE (a.XgetOutputPoint (0)->XisConnected());
    EXPECT_FALSE (b.XgetInputPoint (0)->XisConnected());
    EXPECT_TRUE (xout (a, 0).XgetOutputLinks().isEmpty());
    EXPECT_EQ (xin (b, 0).XgetInputLink(), nullptr);
    EXPECT_EQ (editor->XgetNumberOfSelectedLinks(), 0);
    EXPECT_TRUE (editor->xlinksWithSelectedEnd().isEmpty());
    for (auto* child : editor->getChildren())
        EXPECT_EQ (dynamic_cast<XGUILink*> (child), nullptr);
}

// A window over a pin that takes no clicks, as JUCE shows a refused drop's drag image snapping
// back over its source, takes a press there from everyone: a drag from that pin starts once the
// window has gone, and links.
TEST_F (XGUIIOTest, ADragFromUnderAClickThroughWindowStartsOnceTheWindowHasGone)
{
    auto& a = xaddBlock ({ 20, 20, 120, 100 }, {}, xpoints (1, KorvelIOBehaviorOutput), "A");
    auto& b = xaddBlock ({ 300, 20, 120, 100 }, xpoints (1, KorvelIOBehaviorInput), {}, "B");
    xshowEditor();
    auto& from = xout (a, 0);

    // Made as JUCE makes a drag image's window: on the desktop, on top, taking no clicks.
    auto cover = std::make_shared<std::unique_ptr<Component>> (std::make_unique<Component>());
    auto& window = **cover;
    window.setInterceptsMouseClicks (false, false);
    window.setAlwaysOnTop (true);
    window.setBounds (Rectangle<int> (30, 20).withCentre (xscreenCentre (from)));
    window.addToDesktop (ComponentPeer::windowIgnoresMouseClicks | ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    ASSERT_EQ (xclickThroughWindowAt (xscreenCentre (from)), &window);
    GuiTestSupport::runLater (1500, [cover] { cover->reset(); });

    ASSERT_TRUE (xdragPoint (from, xin (b, 0)));
    EXPECT_EQ (*cover, nullptr);
    EXPECT_EQ (xlinksOf (a), StringArray ("0>0"));
    EXPECT_EQ (xconnectedInputs (b), StringArray ("0"));
}
