/*
 * Shows small pages, described as XML attributes and child elements, in a selectable display and
 * checks that views, selection and display orders stay in step with the page's model. Input is
 * given as synthetic mouse events or as direct calls to the request handlers, and the outcome is
 * read from the views, the model, the listener's recorded reports and the captured log. The
 * fixture holds the pages and displays; tables that need a fresh display per row clear the list at
 * the end of the row. Fake links, IO points and card views stand in where a real schematic would
 * be needed. Dragging passes through a shared move filter whose clock the tests can fire by hand.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingInactiveComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDisplayTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLogger.h"
#include <gtest/gtest.h>
#include <limits>

namespace XSelectableDisplayTests
{
    using namespace XDisplayTest;

    // Also given to the factory by the tests that add a control while the display is already
    // shown.
    constexpr KorvelObjectID C_buttonID = 112005;
    constexpr KorvelObjectID C_labelID = 112100;

    // A display whose band selects enclosed views only, whatever the drag direction.
    class XUndirectedDisplay : public XSelectableDisplay
    {
    public:
        // With the flag off, a band drawn upwards takes A alone on the three-button page, where
        // the ordinary display would also take B, which it merely touches.
        explicit XUndirectedDisplay (XBaseContainer* container) : XSelectableDisplay (container)
        {
            directionSensitiveBand = false;
        }
    };

    // A display whose grid the test darkens, as the designer's dark pages do.
    class XDarkableDisplay : public XSelectableDisplay
    {
    public:
        using XSelectableDisplay::XSelectableDisplay;
        // Sets the flag and asks for no repaint; the background test takes a new snapshot
        // afterwards, and that paints the display again.
        void xsetDarkGrid (bool dark)    { darkGrid = dark; }
    };

    // Receives the wheel events that a display passes on.
    class XWheelParent : public Component
    {
    public:
        // Counts the event and ends it here: the base version, which would hand it on to the next
        // parent, is not called.
        void mouseWheelMove (const MouseEvent&, const MouseWheelDetails&) override    { ++wheels; }
        int wheels = 0;
    };

    // Each test builds its page first and then opens a display on it, so the views come from
    // children that are already there; the tests that add children later do so on purpose.
    class XSelectableDisplayTest : public XDisplayFixture
    {
    protected:
        // A page with three buttons: A and B side by side at the top, C far below them.
        XTaldorControlPanelContainer& xthreeButtons()
        {
            // The arguments of a button are its component ID, its display order and its area. B
            // therefore covers x from 100 to 140, and the band test cuts through it at 120.
            return xpage ("CONTAINER_WIDTH=\"400\" CONTAINER_HEIGHT=\"240\"",
                          xbutton (1, 0, { 20, 20, 40, 40 }) + xbutton (2, 1, { 100, 20, 40, 40 })
                              + xbutton (3, 2, { 300, 180, 40, 40 }));
        }

        XSelectableDisplay& xeditor (XBaseContainer& container)
        {
            // The display is handed over to the fixture, so the reference returned stays good
            // until the fixture's list of displays is cleared.
            return xshowDisplay (std::make_unique<XSelectableDisplay> (&container), &container);
        }

        // The component IDs of the selected views, in selection order.
        static Array<int> xselected (XSelectableDisplay& display)
        {
            // The order is that in which the views were selected, not their display order, so
            // comparisons with this list check the sequence too.
            Array<int> ids;
            for (auto* view : display.XgetSelectedComponents())
                ids.add (view->XgetComponentID());
            return ids;
        }
    };

    // The file lists the children as 7, 9, 5 with orders 1, 3, 0, so neither file order nor ID
    // order explains the expected 5, 7, 9 alone: the display orders do, with the missing 2
    // skipped.
    TEST_F (XSelectableDisplayTest, ViewsAreBuiltInDisplayOrderPastAnyGapAndSitWhereTheirModelsSay)
    {
        auto& model = xpage ("CONTAINER_WIDTH=\"400\" CONTAINER_HEIGHT=\"240\"",
                             xbutton (7, 1, { 100, 30, 50, 40 }) + xbutton (9, 3, { 200, 30, 50, 40 })
                                 + xbutton (5, 0, { 10, 20, 60, 40 }));
        // Makes sure the page was read whole, so that a missing view below is the display's doing.
        ASSERT_EQ (model.XgetNumberOfChild(), 3);
        auto& display = xeditor (model);

        // Orders 0, 1, 3: the child behind the gap gets its view too, last; the orders stay.
        EXPECT_EQ (xviewIDs (display), Array<int> ({ 5, 7, 9 }));
        // Closing the gap would turn this 3 into a 2; opening a page must not change its data.
        EXPECT_EQ (model.XgetChildComponent (9)->XgetDisplayOrder(), 3);
        EXPECT_EQ (display.getBounds(), Rectangle<int> (0, 0, 400, 240));
        // The views are followed through their pointers below, so a missing one has to stop the
        // test here.
        ASSERT_NE (xview (display, 5), nullptr);
        EXPECT_EQ (xview (display, 5)->getBounds(), Rectangle<int> (10, 20, 60, 40));
        EXPECT_EQ (xview (display, 7)->getBounds(), Rectangle<int> (100, 30, 50, 40));
        ASSERT_NE (xview (display, 9), nullptr);
        EXPECT_EQ (xview (display, 9)->getBounds(), Rectangle<int> (200, 30, 50, 40));
        EXPECT_EQ (xview (display, 7)->getParentComponent(), &display);
        EXPECT_EQ (xview (display, 9)->getParentComponent(), &display);
        EXPECT_EQ (display.XgetViewsInDataModelOrder(), Array<XBaseObject*> ({ xview (display, 5), xview (display, 7), xview (display, 9) }));

        // The views report to the display: a touch on one in editing mode selects it.
        GuiTestSupport::click (*xview (display, 7));
        // Messages are pumped so that whatever the click has posted is handled before the
        // selection is read.
        GuiTestSupport::pumpMessages (20);
        EXPECT_EQ (xselected (display), Array<int> ({ 7 }));
        EXPECT_TRUE (listener.reports.contains ("selected")) << listener.reports.joinIntoString ("|");

        // The display's own order lookup follows the models' orders, one order at a time.
        int counter = 0;
        // Each call looks for the model whose order equals the counter and then moves the counter
        // on. Counters 0 and 1 find views 5 and 7; counter 2 finds no model and gives null
        // although view 9 is still to come, and the counter ends at 3. A null therefore does not
        // mean the end of the list.
        EXPECT_EQ (display.XgetNextDateModelOrderedObject (counter), xview (display, 5));
        EXPECT_EQ (display.XgetNextDateModelOrderedObject (counter), xview (display, 7));
        EXPECT_EQ (display.XgetNextDateModelOrderedObject (counter), nullptr);
        EXPECT_EQ (counter, 3);
    }

    // Changes are made to the model, and the display has to follow without being asked to rebuild:
    // add, remove, resize and clear.
    TEST_F (XSelectableDisplayTest, TheDisplayFollowsChildrenAddedToAndRemovedFromTheContainer)
    {
        auto& model = xthreeButtons();
        auto& display = xeditor (model);
        // The mode is switched before the button is added, since the test is about a new view
        // taking over the mode the display has at that moment.
        display.XsetGUIContainerMode (KorvelGUIRunTimeMode);

        // A control added to the page gets its view at once, in the display's mode.
        auto* added = XBaseObject::XcreateObject (C_buttonID, &model, nullptr);
        ASSERT_NE (added, nullptr);
        // Size and position are set before the model joins the page, because the view is made in
        // that very step and takes its bounds from the model.
        dynamic_cast<XSizableComponent*> (added)->XsetComponentSizeAndPosition (200, 100, 70, 30);
        model.XaddChild (added);
        // The ID is read back instead of being assumed; the page's own buttons already hold 1 to
        // 3.
        const int addedID = added->XgetComponentID();
        auto* view = xview (display, addedID);
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (view->XgetDataModel(), dynamic_cast<XComponent*> (added));
        EXPECT_EQ (view->XgetGUIOperatingMode(), KorvelGUIRunTimeMode);
        EXPECT_EQ (view->getParentComponent(), &display);
        EXPECT_EQ (view->getBounds(), Rectangle<int> (200, 100, 70, 30));

        // A selected view whose model goes is deselected and deleted with it.
        display.XguiComponentMultipleSelectRequestHandler (view);
        display.XguiComponentMultipleSelectRequestHandler (xview (display, 1));
        ASSERT_EQ (display.XgetNumberOfSelectedComponents(), 2);
        model.XremoveChild ((unsigned short) addedID);
        // The view is deleted along with its model, so the old pointer must not be used from here
        // on; the lookup by ID is.
        EXPECT_EQ (xview (display, addedID), nullptr);
        EXPECT_EQ (xselected (display), Array<int> ({ 1 }));
        EXPECT_EQ (display.getNumChildComponents(), 3);

        // The container's size is the display's.
        model.XsetContainerSize (500, 300);
        // The size is set on the model and arrives at the display, whose origin stays at 0, 0.
        EXPECT_EQ (display.getBounds(), Rectangle<int> (0, 0, 500, 300));

        // Clearing empties the page through the model: every model and view goes.
        display.XclearAllComponents();
        // Three lists have to be empty: the model's children, the display's own child list and the
        // components on the screen. The selection is checked too, as it would otherwise hold
        // deleted views.
        EXPECT_EQ (model.XgetNumberOfChild(), 0);
        EXPECT_EQ (display.XgetNumberOfChild(), 0);
        EXPECT_EQ (display.getNumChildComponents(), 0);
        EXPECT_EQ (display.XgetNumberOfSelectedComponents(), 0);
    }

    // The longer of the two distances picks the axis and its sign the direction; the drag counts
    // once that distance reaches 50 pixels.
    TEST_F (XSelectableDisplayTest, AReleaseInSwipeModeReportsTheDirectionOfTheLongerDistance)
    {
        auto& model = xpage ("CONTAINER_WIDTH=\"400\" CONTAINER_HEIGHT=\"240\"");
        auto& display = xeditor (model);
        display.XsetSupportSwipeMode (true);

        // A null expectation stands for no report at all.
        struct Case { Point<int> distance; const char* expected; };
        // For 60, 20 only the longer distance has to reach the limit, so the short 20 does no
        // harm. For 50, -50 both reach it and tie, vertical wins, and the negative y makes it up.
        const Case cases[] = {
            { { 49, 49 }, nullptr },          // too short both ways
            { { -49, 49 }, nullptr },
            { { 60, 20 }, "swipe 3" },        // right
            { { -60, 20 }, "swipe 2" },       // left
            { { 20, 60 }, "swipe 1" },        // down
            { { 20, -60 }, "swipe 0" },       // up
            { { 50, -50 }, "swipe 0" },       // a tie counts as vertical
            { { -50, 50 }, "swipe 1" },
            { { 0, 50 }, "swipe 1" },         // 50 is far enough
        };

        for (const auto& c : cases)
        {
            listener.reports.clear();
            // The middle of the page, so the longest drag of the table, 60 pixels either way,
            // still ends on it.
            const Point<int> from (200, 120);
            xdrag (display, from, from + c.distance);
            if (c.expected == nullptr)
                EXPECT_TRUE (listener.reports.isEmpty()) << c.distance.toString() << ": " << listener.reports.joinIntoString ("|");
            else
                EXPECT_EQ (listener.reports, StringArray (c.expected)) << c.distance.toString();
            // No rubber band is shown while swiping.
            EXPECT_EQ (display.getNumChildComponents(), 0);
        }

        // Only the left button swipes.
        listener.reports.clear();
        // The same drag with the left button would be long enough and give "swipe 3".
        xdrag (display, { 200, 120 }, { 300, 120 }, GuiViewTestSupport::rightButton());
        EXPECT_TRUE (listener.reports.isEmpty()) << listener.reports.joinIntoString ("|");
    }

    // Swipe mode changes which component a touch finds: labels let it through to the display,
    // while controls keep theirs.
    TEST_F (XSelectableDisplayTest, InSwipeModeATouchOnALabelOfARunningPageReachesTheDisplay)
    {
        auto& model = xpage ("CONTAINER_WIDTH=\"400\" CONTAINER_HEIGHT=\"240\"",
                             xchild (C_labelID, 1, 0, { 20, 20, 120, 40 }, "NAME=\"Title\"") + xbutton (2, 1, { 200, 20, 60, 40 }));
        // The label covers x from 20 to 140 and the button x from 200 to 260, so 60, 40 probes the
        // one and 230, 40 the other.
        auto& display = xcontrolDisplay (model);
        auto* label = xview<XGUIDrawingInactiveComponent> (display, 1);
        ASSERT_NE (label, nullptr);
        auto* touched = display.getComponentAt (60, 40);
        // The hit may be a component inside the label, so either the label or a descendant of it
        // will do.
        EXPECT_TRUE (touched == label || label->isParentOf (touched));

        display.XsetSupportSwipeMode (true);
        // The display itself has to be the hit, since the mouse events of a swipe go to the
        // component found at the press.
        EXPECT_EQ (display.getComponentAt (60, 40), &display) << typeid (*display.getComponentAt (60, 40)).name();
        // A control still takes its touches.
        EXPECT_NE (display.getComponentAt (230, 40), &display);
        // So a swipe that starts on the label is the display's.
        listener.reports.clear();
        xdrag (display, { 60, 40 }, { 200, 40 });
        EXPECT_EQ (listener.reports, StringArray ("swipe 3"));

        // Letting touches through belongs to the mode and is not left behind in the label: with
        // the mode off the label is found again.
        display.XsetSupportSwipeMode (false);
        touched = display.getComponentAt (60, 40);
        EXPECT_TRUE (touched == label || label->isParentOf (touched));
    }

    // The vertical direction of the drag selects the rule. Drawn down, a view must lie wholly in
    // the band; drawn up, touching it is enough, unless the display is not direction-sensitive.
    TEST_F (XSelectableDisplayTest, ABandSelectsEnclosedViewsWhenDrawnDownAndTouchedViewsWhenDrawnUp)
    {
        // The band from (10, 10) to (120, 70) holds A wholly and B in part; C lies outside.
        struct Case { const char* name; bool directional; Point<int> from, to; Array<int> expected; };
        // A spans 20 to 60 both ways and lies inside each large band; B spans x from 100 to 140
        // and sticks out past 120. The two rows with the horizontal direction turned round give
        // the same results as the first two, so left or right has no say.
        const Case cases[] = {
            { "down", true, { 10, 10 }, { 120, 70 }, { 1 } },
            { "up", true, { 120, 70 }, { 10, 10 }, { 1, 2 } },
            { "up, left to right", true, { 10, 70 }, { 120, 10 }, { 1, 2 } },
            { "down, right to left", true, { 120, 10 }, { 10, 70 }, { 1 } },
            { "up, not direction-sensitive", false, { 120, 70 }, { 10, 10 }, { 1 } },
            { "nine pixels wide", true, { 10, 10 }, { 19, 300 }, {} },
            { "nine pixels high", true, { 10, 10 }, { 400, 19 }, {} },
        };

        for (const auto& c : cases)
        {
            auto& model = xthreeButtons();
            // A fresh page and display for each row, so no row inherits a selection.
            auto& display = c.directional ? xeditor (model)
                                          : xshowDisplay (std::make_unique<XUndirectedDisplay> (&model), &model);
            // An earlier selection is always dropped.
            display.XguiComponentMultipleSelectRequestHandler (xview (display, 3));
            listener.reports.clear();

            xdrag (display, c.from, c.to);
            EXPECT_EQ (xselected (display), c.expected) << c.name;
            // Exactly one report for each band, even where it ends with nothing selected.
            EXPECT_EQ (listener.reports, StringArray ("selected")) << c.name;
            EXPECT_FALSE (xview (display, 3)->XisSelected()) << c.name;
            // Closes this row's display before the next row builds its page.
            displays.clear();
        }
    }

    // Calls the mouse handlers one by one instead of playing a whole drag, so the state between
    // press, filter delivery and release can be seen.
    TEST_F (XSelectableDisplayTest, TheRubberBandFollowsTheFilteredDragAndGoesAtTheRelease)
    {
        auto& model = xthreeButtons();
        auto& display = xeditor (model);
        const Point<int> from (150, 100);

        display.mouseDown (GuiViewTestSupport::mouseEventOn (display, from, GuiViewTestSupport::leftButton(), from));
        // Three buttons and the band, which is added last and so has index 3.
        ASSERT_EQ (display.getNumChildComponents(), 4);
        auto* band = dynamic_cast<XGUIRectangle*> (display.getChildComponent (3));
        ASSERT_NE (band, nullptr);

        // Two drags in one filter period: only the newer one moves the band.
        display.mouseDrag (GuiViewTestSupport::mouseEventOn (display, { 170, 110 }, GuiViewTestSupport::leftButton(), from));
        display.mouseDrag (GuiViewTestSupport::mouseEventOn (display, { 190, 160 }, GuiViewTestSupport::leftButton(), from));
        int x = 0, y = 0, w = 0, h = 0;
        band->XgetRectangleSizePosition (x, y, w, h);
        // The drags are waiting in the filter; until its clock fires, the band keeps the 1 by 1
        // size it got at the press.
        EXPECT_EQ (Rectangle<int> (x, y, w, h), Rectangle<int> (150, 100, 1, 1));
        // Delivers the waiting event. Only the newer position, 190, 160, comes through, and from
        // the press at 150, 100 that makes 40 by 60; the older one would have made 20 by 10.
        filterClock.xfire();
        band->XgetRectangleSizePosition (x, y, w, h);
        EXPECT_EQ (Rectangle<int> (x, y, w, h), Rectangle<int> (150, 100, 40, 60));

        // Drawn in blue on the display.
        GuiTestSupport::pumpMessages (20);
        const auto image = display.createComponentSnapshot (display.getLocalBounds(), true, 1.0f);
        // Accepts a range instead of pure blue, since drawing may blend the line with its
        // surroundings.
        const auto blueAt = [&image] (int px, int py)
        {
            const auto c = image.getPixelAt (px, py);
            return c.getAlpha() > 100 && c.getBlue() > 200 && c.getRed() < 60 && c.getGreen() < 60;
        };
        // The top edge between the corners, and nothing inside the band.
        EXPECT_TRUE (blueAt (170, 99) || blueAt (170, 100)) << xhex (image.getPixelAt (170, 100));
        // 170, 130 is well inside the band, which covers 150 to 190 and 100 to 160: it is an
        // outline, not a filled area.
        EXPECT_FALSE (blueAt (170, 130));

        display.mouseUp (GuiViewTestSupport::mouseEventOn (display, { 190, 160 }, GuiViewTestSupport::leftButton(), from));
        // The band is off the display again. The test still reads its rectangle below, so it
        // counts on the object being kept and not deleted at the release.
        EXPECT_EQ (display.getNumChildComponents(), 3);
        // The display no longer hears the filter: a late delivery changes nothing.
        XMouseMoveEventFilter::XgetInstance()->XaddEvent (2, 0, 0, 5, 5);
        // The filter is one instance for the whole program, so a display that stayed registered
        // would go on getting events after its drag. The position 5, 5 would then have changed the
        // rectangle.
        filterClock.xfire();
        band->XgetRectangleSizePosition (x, y, w, h);
        EXPECT_EQ (Rectangle<int> (x, y, w, h), Rectangle<int> (150, 100, 40, 60));
    }

    // Views, IO points and links each have a selection list of their own and a family of request
    // handlers; the handlers differ in whether they notify the listener and whether they log an
    // object of the wrong kind.
    TEST_F (XSelectableDisplayTest, SelectionRulesForViewsIOPointsAndLinks)
    {
        auto& model = xthreeButtons();
        auto& display = xeditor (model);
        auto* a = xview (display, 1);
        auto* b = xview (display, 2);

        // Single-select: the view alone, with one notice; again: nothing at all.
        display.XguiComponentMultipleSelectRequestHandler (b);
        // Clears what the setup may have reported, so that the single notice below is the
        // single-select's own.
        listener.reports.clear();
        display.XguiComponentSingleSelectRequestHandler (a);
        EXPECT_EQ (xselected (display), Array<int> ({ 1 }));
        EXPECT_FALSE (b->XisSelected());
        EXPECT_EQ (listener.reports, StringArray ("selected"));
        display.XguiComponentMultipleSelectRequestHandler (b);
        listener.reports.clear();
        // A is already one of two selected views. The single-select then leaves the group as it is
        // and does not reduce it to A, so a press on a member of a group keeps the group.
        display.XguiComponentSingleSelectRequestHandler (a);
        EXPECT_EQ (xselected (display), Array<int> ({ 1, 2 }));
        EXPECT_TRUE (listener.reports.isEmpty());

        // Toggle notifies; multiple-select does not; deselect drops.
        display.XguiComponentToggleSelectRequestHandler (a);
        EXPECT_EQ (xselected (display), Array<int> ({ 2 }));
        EXPECT_FALSE (a->XisSelected());
        EXPECT_EQ (listener.reports, StringArray ("selected"));
        display.XguiComponentDeSelectRequestHandler (b);
        // B was the last one left, so the list is empty now; A went with the toggle.
        EXPECT_EQ (display.XgetNumberOfSelectedComponents(), 0);
        EXPECT_FALSE (b->XisSelected());

        // IO points and links keep their own selections under the same rules.
        XFakeIO io;
        // The IO point and the link are local objects and the display only points to them, so both
        // have to be out of its selections before the test ends: the link by the clear handler,
        // the IO point by the final clear.
        XFakeLink link;
        display.XguiIOToggleSelectRequestHandler (&io);
        EXPECT_TRUE (io.XisSelected());
        EXPECT_EQ (display.XgetNumberOfSelectedIOs(), 1);
        {
            // The capture covers this block alone, so its emptiness speaks for the two calls in
            // it.
            XLogCapture log;
            display.XguiLinkMultipleSelectRequestHandler (&link);
            display.XguiLinkMultipleSelectRequestHandler (&link);   // already selected: stays, nothing logged
            EXPECT_TRUE (log.XgetText().isEmpty()) << log.XgetText();
        }
        EXPECT_TRUE (link.XisSelected());
        EXPECT_EQ (display.XgetNumberOfSelectedLinks(), 1);
        // Takes the link off the list and nothing more, unlike a deselect, which also resets the
        // view's state.
        display.XguiComponentClearLinkSelectionHandler (&link);
        EXPECT_EQ (display.XgetNumberOfSelectedLinks(), 0);
        EXPECT_TRUE (link.XisSelected());   // clearing leaves the view's own state

        // Wrong kinds: logged by the multiple, toggle and deselect handlers, ignored by the others.
        {
            XLogCapture log;
            display.XguiIOToggleSelectRequestHandler (a);
            display.XguiComponentMultipleSelectRequestHandler (&io);
            display.XguiLinkDeSelectRequestHandler (&io);
            display.XguiLinkStartEndSelectRequestHandler (a);
            display.XguiComponentSingleSelectRequestHandler (&io);
            display.XguiIOSingleSelectRequestHandler (&link);
            display.XguiComponentClearSelectionHandler (&link);
            EXPECT_EQ (log.XcountErrorLines ("XBaseEditor::XguiIOToggleSelectRequestHandler: Trying to handle non-GUI object. Skipped!"), 1);
            EXPECT_EQ (log.XcountErrorLines ("XBaseEditor::XguiComponentMultipleSelectRequestHandler: Trying to handle non-GUI object. Skipped!"), 1);
            EXPECT_EQ (log.XcountErrorLines ("XBaseEditor::XguiLinkDeSelectRequestHandler: Trying to handle non-GUI object. Skipped!"), 1);
            EXPECT_EQ (log.XcountErrorLines ("XBaseEditor::XguiLinkStartEndSelectRequestHandler: Trying to handle non-GUI object. Skipped!"), 1);
            // Seven wrong calls were made and four lines are named above, so a total of four shows
            // that the other three stayed silent.
            EXPECT_EQ (log.XcountLinesContaining ("Trying to handle non-GUI object"), 4);
        }

        // The parent-selected request appends the selected views that the caller does not hold.
        display.XguiComponentMultipleSelectRequestHandler (a);
        display.XguiComponentMultipleSelectRequestHandler (b);
        Array<XBaseObject*> views { b };
        // The selection is A, B and the caller already holds B. The caller's entry stays in front,
        // A is appended and B is not entered twice.
        display.XguiComponentParentSelectedComponentRequestHandler (views);
        EXPECT_EQ (views, Array<XBaseObject*> ({ b, a }));

        // Deselecting all clears every kind.
        display.XclearAllComponentSelection();
        EXPECT_FALSE (a->XisSelected());
        EXPECT_FALSE (io.XisSelected());
        EXPECT_EQ (display.XgetNumberOfSelectedIOs(), 0);
    }

    // A link view becomes a child component on the screen but does not enter the display's own
    // list of children, which holds the views of the page's models.
    TEST_F (XSelectableDisplayTest, LinkViewsAreShownNotFiledAndComeSelectedWhileAnUndoPutsObjectsBack)
    {
        auto& model = xthreeButtons();
        auto& display = xeditor (model);
        XFakeLink link;

        display.XaddChild (&link);
        EXPECT_EQ (link.getParentComponent(), &display);
        // Still the three buttons: the link is seen by JUCE as a child but not counted here.
        EXPECT_EQ (display.XgetNumberOfChild(), 3);   // not filed
        EXPECT_TRUE (link.points.isEmpty());
        display.XremoveChild (&link);
        // Removing detaches the link and must not delete it, as the test owns it.
        EXPECT_EQ (link.getParentComponent(), nullptr);

        // During an undo, what comes back is selected, links with all their points.
        display.XguiComponentMultipleSelectRequestHandler (xview (display, 3));
        // Starting the undo drops the present selection, here C, so that at the end the selection
        // consists of what the undo brought back.
        display.XcontainerUndoOperationStart();
        EXPECT_EQ (display.XgetNumberOfSelectedComponents(), 0);
        display.XaddChild (&link);
        // Outside an undo the same call left this list empty; now the link has been told to select
        // itself and its start and end points.
        EXPECT_EQ (link.points, StringArray ({ "all 1", "start 1", "end 1" }));
        EXPECT_EQ (display.XgetNumberOfSelectedLinks(), 1);
        auto* added = XBaseObject::XcreateObject (C_buttonID, &model, nullptr);
        // The button comes in through the model, as in a real undo, and its view is selected as
        // soon as it is made.
        model.XaddChild (added);
        EXPECT_EQ (xselected (display), Array<int> ({ added->XgetComponentID() }));
        // Ends the state in which arrivals are selected; without this call the next button would
        // be selected as well.
        display.XcontainerUndoOperationEnd();

        auto* later = XBaseObject::XcreateObject (C_buttonID, &model, nullptr);
        model.XaddChild (later);
        // Still the one view from the undo: the later button got its view without being selected.
        EXPECT_EQ (display.XgetNumberOfSelectedComponents(), 1);
        // The link is a local object, so it leaves the display before it is destroyed.
        display.XremoveChild (&link);

        // Anything else is refused with a log line.
        XLogCapture log;
        XFakeIO io;
        // An IO point is neither a view of a model nor a link, so adding and removing it both have
        // to do nothing but log.
        display.XaddChild (&io);
        display.XremoveChild (&io);
        EXPECT_EQ (io.getParentComponent(), nullptr);
        EXPECT_EQ (log.XcountErrorLines ("XBaseEditor::XaddChild: Invalid GUI component type to add! Skipped!"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XBaseEditor::XremoveChild: Invalid GUI component type to remove! Skipped!"), 1);
    }

    // A preset request goes through the selected views in the order of their selection and picks
    // those whose kind takes part; the listener hears of the preset once, however many views were
    // reached.
    TEST_F (XSelectableDisplayTest, PresetsGoToTheSelectedModuleAndDeviceViewsAndTheListenersHearOfThem)
    {
        auto& model = xthreeButtons();
        auto& display = xeditor (model);
        // All the fake views write into this one list, so it shows the order of the calls across
        // them.
        StringArray journal;
        auto* module = new XFakeModuleView (journal, "module");
        auto* cabrelon = new XFakeCabrelonView (journal, "cabrelon");
        auto* taldor = new XFakeTaldorView (journal, "taldor");
        auto* console = new XFakeConsoleCardView (journal, "console");
        auto* plain = new XFakeConnectivityView (journal, "plain");
        for (auto* view : std::initializer_list<XGUISizableComponent*> { module, cabrelon, taldor, console, plain })
            display.XaddChild (view);   // the display owns them now

        // Selected in another order than they were added, so that the journal can tell the two
        // orders apart.
        display.XguiComponentMultipleSelectRequestHandler (taldor);
        display.XguiComponentMultipleSelectRequestHandler (plain);
        display.XguiComponentMultipleSelectRequestHandler (module);
        display.XguiComponentMultipleSelectRequestHandler (console);
        display.XguiComponentMultipleSelectRequestHandler (cabrelon);
        listener.reports.clear();

        // A copy reaches every card of the Cabrelon family, the console's included.
        display.XguiComponentCopyValueToPresetRequestHandler (7);
        // The order of selection, with "plain" left out although it is selected: it is neither a
        // module nor a card.
        EXPECT_EQ (journal, StringArray ({ "taldor copy 7", "module copy 7", "console copy 7", "cabrelon copy 7" }));
        EXPECT_EQ (listener.reports, StringArray ("preset 7"));

        // A removal only the processor cards and the modules.
        journal.clear();
        listener.reports.clear();
        // With the module out of the selection, the journal shows what the request does to the
        // cards; the console card, which took the copy, takes no part in the removal.
        display.XguiComponentDeSelectRequestHandler (module);
        display.XguiComponentRemovePresetRequestHandler (9);
        EXPECT_EQ (journal, StringArray ({ "taldor remove 9", "cabrelon remove 9" }));
        EXPECT_EQ (listener.reports, StringArray ("preset 9"));
    }

    // One view is made to fail its reconnection. The display has to name it in the log, return
    // false and go on working.
    TEST_F (XSelectableDisplayTest, AFailedLinkReconnectionIsLoggedWithTheViewAndReportedFalse)
    {
        auto& model = xpage ("CONTAINER_WIDTH=\"400\" CONTAINER_HEIGHT=\"240\"");
        auto& display = xshowDisplay (std::make_unique<XSelectableDisplay> (&model), &model, false);
        StringArray journal;
        auto* good = new XFakeConnectivityView (journal, "good");
        auto* bad = new XFakeConnectivityView (journal, "bad");
        bad->reconnects = false;
        display.XaddChild (good);
        display.XaddChild (bad);

        // The log level is shared by the whole program, so it is saved here and put back before
        // the checks.
        const auto saved = XLogger::C_CurrentLogLevel.load();
        XLogger::C_CurrentLogLevel = XLogLevelWarning;
        XLogCapture log;
        EXPECT_FALSE (display.XreConnectGUIChildComponentLinks());
        // Building the page's views runs the reconnection a second time. Its result is not
        // returned there, so the failure shows up as one extra summary line.
        display.XinstantiateContainerGUIComponent();
        XLogger::C_CurrentLogLevel = saved;

        // Two passes of two views: both are asked each time, whatever the pass before gave.
        EXPECT_EQ (journal, StringArray ({ "good reconnect", "bad reconnect", "good reconnect", "bad reconnect" }));
        // One error for each pass, and none for the good view, whose ID the text would not match.
        EXPECT_EQ (log.XcountErrorLines ("XSelectableDisplay::XreConnectGUIChildComponentLinks: Error connecting component ID:"
                                         + String (bad->XgetComponentID()) + " Component Name:"), 2);
        EXPECT_EQ (log.XcountLinesContaining ("XSelectableDisplay::XinstantiateContainerGUIComponent: Cannot re-connect some links!"), 1);

        bad->reconnects = true;
        // No failure is remembered: once the view reconnects, the next pass succeeds.
        EXPECT_TRUE (display.XreConnectGUIChildComponentLinks());
    }

    // The parent counts what reaches it, so each row tells apart three outcomes: a zoom report, an
    // event passed on, or neither.
    TEST_F (XSelectableDisplayTest, ControlWheelAsksForZoomStepsAndEverythingElseGoesToTheParent)
    {
        auto& model = xpage ("CONTAINER_WIDTH=\"400\" CONTAINER_HEIGHT=\"240\"");
        auto& display = xeditor (model);
        XWheelParent parent;
        parent.setSize (400, 240);
        // Adding does not hand over ownership: the display still belongs to the fixture, and the
        // parent is just a local object around it.
        parent.addAndMakeVisible (display);

        struct Case { int mods; float deltaY; bool inertial; const char* report; int passedOn; };
        // The step follows the sign alone: 0.5 gives 0.01 and -0.2 gives -0.01, so the size of the
        // turn does not matter. The inertial row expects neither a zoom nor a wheel event at the
        // parent: the display swallows it.
        const Case cases[] = {
            { ModifierKeys::ctrlModifier, 0.5f, false, "zoom 0.01", 0 },
            { ModifierKeys::commandModifier, -0.2f, false, "zoom -0.01", 0 },
            { ModifierKeys::ctrlModifier, 0.0f, false, nullptr, 1 },   // no vertical step: the parent scrolls
            { 0, 0.5f, false, nullptr, 1 },
            { ModifierKeys::ctrlModifier, 0.5f, true, nullptr, 0 },    // inertial: ignored
        };

        for (const auto& c : cases)
        {
            listener.reports.clear();
            parent.wheels = 0;
            // Zeroes every field, so the horizontal step and the other flags cannot influence a
            // row.
            MouseWheelDetails wheel {};
            wheel.deltaY = c.deltaY;
            wheel.isInertial = c.inertial;
            display.mouseWheelMove (GuiViewTestSupport::mouseEventOn (display, { 50, 50 }, ModifierKeys (c.mods)), wheel);
            EXPECT_EQ (listener.reports, c.report != nullptr ? StringArray (c.report) : StringArray()) << c.mods << " " << c.deltaY;
            EXPECT_EQ (parent.wheels, c.passedOn) << c.mods << " " << c.deltaY;
        }
        // Takes the display back out before the local parent is destroyed.
        parent.removeChildComponent (&display);
    }

    // The rows fix a precedence: printing comes before the grid, the grid before the colour, and
    // with none of them nothing is painted. The grid counts in editing mode alone.
    TEST_F (XSelectableDisplayTest, TheBackgroundIsTheGridOrTheColourAndPrintingShowsAWhiteSheet)
    {
        auto& model = xpage ("CONTAINER_WIDTH=\"400\" CONTAINER_HEIGHT=\"240\"");
        auto& display = xshowDisplay (std::make_unique<XDarkableDisplay> (&model), &model);
        const auto& tile = XGUIConstant::C_editorTileImageData;
        const auto& darkTile = XGUIConstant::C_editorTileBlackImageData;
        ASSERT_TRUE (tile.isValid() && darkTile.isValid());
        // Far enough from the edges to hit the sheet itself when printing, where the corner probe
        // hits its surroundings.
        const Point<int> probe (37, 23);

        struct Case { const char* name; bool grid; bool dark; bool colour; bool printing; KorvelGUIOperatingMode mode; };
        const Case cases[] = {
            { "nothing", false, false, false, false, KorvelGUIEditingMode },
            { "grid", true, false, true, false, KorvelGUIEditingMode },
            { "dark grid", true, true, false, false, KorvelGUIEditingMode },
            { "colour", false, false, true, false, KorvelGUIEditingMode },
            { "grid at run time gives the colour", true, false, true, false, KorvelGUIRunTimeMode },
            { "printing", true, false, true, true, KorvelGUIEditingMode },
        };

        for (const auto& c : cases)
        {
            // The same display serves every row, so all the settings are written each time, the
            // ones that are off included; otherwise a row would inherit from the one before.
            display.XsetShowGrid (c.grid);
            display.XsetPrintingMode (c.printing);
            display.XsetGUIContainerMode (c.mode);
            if (c.colour)
                display.XsetBackgroundColour (Colours::red);
            else
                display.XclearBackgroundColour();
            display.xsetDarkGrid (c.dark);

            const auto image = display.createComponentSnapshot (display.getLocalBounds(), true, 1.0f);
            const Colour at = image.getPixelAt (probe.x, probe.y);
            const Colour corner = image.getPixelAt (2, 2);

            if (c.printing)
            {
                EXPECT_EQ (at, Colours::white) << c.name << " " << xhex (at);
                // The white sheet does not reach the corner: 2, 2 lies in the grey around it.
                EXPECT_EQ (corner, Colours::grey) << c.name << " " << xhex (corner);
            }
            else if (c.grid && c.mode == KorvelGUIEditingMode)
            {
                const auto& shown = c.dark ? darkTile : tile;
                // The tile repeats from the display's origin, so the remainder gives the matching
                // pixel: a tile 20 pixels wide would put column 37 on its column 17.
                const Colour expected = shown.getPixelAt (probe.x % shown.getWidth(), probe.y % shown.getHeight());
                // Compared with a small tolerance, since drawing the tile may round its colours.
                EXPECT_TRUE (xnear (at, expected, 2)) << c.name << " " << xhex (at) << " " << xhex (expected);
            }
            else if (c.colour)
            {
                EXPECT_EQ (at, Colours::red) << c.name << " " << xhex (at);
            }
            else
            {
                // Fully transparent: the display paints no background of its own and whatever lies
                // behind it shows through.
                EXPECT_EQ (at.getAlpha(), 0) << c.name << " " << xhex (at);
            }
        }
    }

    // Views and models each store a display order. The test changes them through the display and
    // checks that the two stay equal and free of ties.
    TEST_F (XSelectableDisplayTest, OrdersOfViewsAndModelsMoveTogether)
    {
        auto& model = xthreeButtons();
        auto& display = xeditor (model);
        // Reads the order from the model; the view's own copy is checked separately where it
        // matters.
        auto order = [&] (int id) { return xview (display, id)->XgetDataModel()->XgetDisplayOrder(); };

        // Insert C at 0: the others move one up, view and model alike.
        display.XinsertDateModelChildDisplayOrder (xview (display, 3), 0);
        EXPECT_EQ (order (3), 0);
        EXPECT_EQ (order (1), 1);
        EXPECT_EQ (order (2), 2);
        EXPECT_EQ (xview (display, 2)->XgetDisplayOrder(), 2);

        // A view that is not on the display still makes room but takes no order itself.
        XFakeIO stranger;
        // Orders from 1 on move up, so A goes from 1 to 2 and B from 2 to 3. The place at 1 stays
        // empty, because the IO point is no child of the display.
        display.XinsertDateModelChildDisplayOrder (&stranger, 1);
        EXPECT_EQ (order (3), 0);
        EXPECT_EQ (order (1), 2);
        EXPECT_EQ (order (2), 3);

        // Renumbering closes the gap in the same sequence.
        display.XreArrangeDataModelChildDisplayOrder();
        EXPECT_EQ (order (3), 0);
        EXPECT_EQ (order (1), 1);
        EXPECT_EQ (order (2), 2);

        // A model at the top of the int range cannot move up: A inserted at B's order there
        // still goes before B, and no order ties or wraps.
        constexpr int top = std::numeric_limits<int>::max();
        // View and model are set together, as they have to agree before the insertion.
        xview (display, 2)->XsetDisplayOrder (top);
        xview (display, 2)->XgetDataModel()->XsetDisplayOrder (top);
        // Making room in the plain way would need top + 1, which an int cannot hold.
        display.XinsertDateModelChildDisplayOrder (xview (display, 1), top);
        // Only the sequence C, A, B is asked for, not the exact numbers, so the display is free in
        // how it renumbers; the check against 0 rules out a wrapped, negative order.
        EXPECT_LT (order (3), order (1));
        EXPECT_LT (order (1), order (2));
        EXPECT_GE (order (3), 0);
        EXPECT_EQ (xview (display, 2)->XgetDisplayOrder(), order (2));
    }

    // Covers the display's behaviour at its edges: a container without a name of its own, no
    // container at all, and popup results that mean nothing to it.
    TEST_F (XSelectableDisplayTest, NamesAndPopupOfTheDisplay)
    {
        auto& model = xpage ("CONTAINER_WIDTH=\"400\" CONTAINER_HEIGHT=\"240\"");
        auto& display = xeditor (model);
        EXPECT_EQ (display.XgetDataModelContainerName(), "Main");
        EXPECT_EQ (display.XgetDataModelContainerObject(), &model);

        XPlainContainer plain;
        // The container is declared first, so it outlives the display that points to it.
        XSelectableDisplay other (&plain);
        EXPECT_EQ (other.XgetDataModelContainerName(), "No Name");
        // A display without a container is allowed; the calls that follow have to cope with the
        // null pointer.
        XSelectableDisplay none (nullptr);
        EXPECT_EQ (none.XgetDataModelContainerName(), "No Name");
        int w = -1, h = -1;
        none.XupdateGUIPanelSizeFromContainer (w, h);
        // With no container to ask, the caller's numbers are left alone and not set to 0.
        EXPECT_EQ (w, -1);
        // Neither building nor clearing has a model to work on; both must simply return.
        none.XinstantiateContainerGUIComponent();
        none.XclearAllComponents();

        PopupMenu menu;
        // False tells the caller that this display has no popup to offer.
        EXPECT_FALSE (display.XprepareDisplayPopup (&menu));
        XLogCapture log;
        // JUCE gives 0 for a menu closed without a choice, so that call must be silent. An unknown
        // ID is logged, and a null display, one that has gone before the menu closed, is ignored.
        XSelectableDisplay::XpopupMenuCallback (0, &display);
        XSelectableDisplay::XpopupMenuCallback (12, &display);
        XSelectableDisplay::XpopupMenuCallback (12, nullptr);
        EXPECT_EQ (log.XcountErrorLines ("XGUIComponent->XperformDisplayPopupAction : Invalid Popup menu action ID=12"), 1);
        // One line in total for three callbacks, so neither the 0 nor the null display reached the
        // action.
        EXPECT_EQ (log.XcountLinesContaining ("XperformDisplayPopupAction"), 1);
    }
}
