/*
 * Drives the GUI view classes with real data models, hand-built mouse events and software
 * snapshots, then checks bounds, pixels, logged errors and the requests the views send out. The
 * fixture's helpers wire each view the way the tests need it: model into view, view into a
 * container, and a recording listener on the view's outgoing side. A test changes the model or
 * calls the view, then reads the result back from the view, the model or the listener's ordered
 * request names. Model change messages arrive through the message loop, so tests that depend on
 * them have to pump it. The drag flag and drag list are static and shared by all views, which is
 * why the fixture resets them around tests.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XDragableComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIDragableComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUINamedComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIRectangle.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIClock.h"
#include "KorvelID/XLogCapture.h"
#include "support/GuiTestSupport.h"
#include "support/GuiViewTestSupport.h"
#include "support/TestWaits.h"
#include <gtest/gtest.h>
#include <memory>

using namespace GuiViewTestSupport;

namespace
{
    // A draggable view that records what reaches its hooks and how often it refreshes.
    class XProbeView : public XGUIDragableComponent
    {
    public:
        using XGUIDragableComponent::XGUIDragableComponent;

        // Hook names are kept in call order, so a joined string checks both which hooks ran and
        // their sequence.
        StringArray hooks;
        int refreshes = 0;
        int obtains = 0;
        int popups = 0;
        // While this is false the view reports that it has no popup to show.
        bool offerPopup = false;

        // The counters forward to the base class, so a probe still takes over the model's values
        // like an ordinary view.
        void XrefreshGUIObject() override          { ++refreshes; XGUIDragableComponent::XrefreshGUIObject(); }
        void XobtainDataFromModel() override       { ++obtains; XGUIDragableComponent::XobtainDataFromModel(); }
        // Counts each request for a menu, including those it declines. The return value tells the
        // caller whether the menu has anything to show, so the item is added in exactly the case
        // that returns true.
        bool XpreparePopup (PopupMenu* menu) override
        {
            ++popups;
            if (offerPopup)
                menu->addItem (90, "item");
            return offerPopup;
        }

        // Unlike the two counters above, these overrides do not call the base class: a press that
        // reaches the control is recorded and has no further effect here.
        void xcontrolMouseDown (const MouseEvent&) override          { hooks.add ("controlDown"); }
        void xcontrolMouseUp (const MouseEvent&) override            { hooks.add ("controlUp"); }
        void xcontrolMouseDoubleClick (const MouseEvent&) override   { hooks.add ("controlDoubleClick"); }
        // The spelling has to match the virtual method of the base class, otherwise override would
        // not compile.
        void xcontrolMosueDrag (const MouseEvent&) override          { hooks.add ("controlDrag"); }
        void xeditMouseDoubleClick (const MouseEvent&) override      { hooks.add ("editDoubleClick"); }

        int xpaintCursor() const      { return paintCursor; }
        // Sets the field without asking for a repaint, so a test has to take its snapshot after
        // this call.
        void xsetBaseColour (Colour c) { baseColour = c; }
    };

    // Icon and name position are set in the constructor, so they are in place before
    // XobjectInitialize and the first paint.
    class XProbeNamedView : public XGUINamedComponent
    {
    public:
        XProbeNamedView (XComponent* model, Image icon, int position) : XGUINamedComponent (model)
        {
            image = icon;
            namePosition = position;
        }
        int xpaintCursor() const    { return paintCursor; }
    };

    Image xsolidImage (int w, int h, Colour colour)
    {
        // The false leaves the new pixels uninitialised. That is fine here because the next call
        // overwrites the whole image.
        Image image (Image::ARGB, w, h, false);
        image.clear (image.getBounds(), colour);
        return image;
    }

    // A page holding views as a container does: the views' parent object is the container, the
    // page registers as their edit listener, and the views are children of an on-screen component.
    class XViewFixture : public ::testing::Test
    {
    protected:
        // The drag state is static and would otherwise carry over from an earlier test, where a
        // flag left on makes a new drag be ignored.
        void SetUp() override
        {
            XGUIConstant::XinitializeConstant();
            XGUIDragableComponent::C_draggingComponent = false;
            XGUIDragableComponent::C_draggingComponents.clear();
            page.setSize (400, 300);
        }

        // Runs after the test body's local views are gone. A test may end in mid-drag, so the flag
        // is dropped here; the list is emptied by the next SetUp.
        void TearDown() override
        {
            XGUIDragableComponent::C_draggingComponent = false;
        }

        // A model with geometry and colours as a panel file gives them.
        std::unique_ptr<XDragableComponent> xmodel (int x, int y, int w, int h,
                                                    const char* body = "black", const char* border = "darkslategrey")
        {
            auto model = std::make_unique<XDragableComponent>();
            // EXPECT_TRUE is used because the ASSERT macros return without a value and cannot be
            // used in a function that returns one. A failed load is therefore reported, but the
            // test goes on with the model.
            EXPECT_TRUE (loadAttributes (*model, { { "COMP_ID", 7 }, { "X", x }, { "Y", y }, { "WIDTH", w }, { "HEIGHT", h },
                                                   { "COMP_COLOR", body }, { "BORDER_COLOR", border }, { "TEXT_COLOR", "white" } }));
            return model;
        }

        // A view of the model placed in `container` (an editor or a plain container).
        std::unique_ptr<XProbeView> xview (XComponent* model, XComponent& container, KorvelGUIOperatingMode mode = KorvelGUIEditingMode)
        {
            // The caller owns the view; the page only holds it as a child, and a JUCE component
            // removes itself from its parent when it is destroyed. Tests declare the model before
            // the view, so at the end of a test the view goes first unless the test resets the
            // model on purpose.
            auto view = std::make_unique<XProbeView> (model);
            // The parent object is the container in the model sense and separate from the JUCE
            // parent, which is the page. Passing the editor or the plain container here decides
            // whether a selected view gets thumbs.
            view->xreParentObject (&container);
            view->XobjectInitialize();
            // The listener is already registered when a test receives the view, so a test that
            // adds it again is adding a duplicate.
            view->XaddGUIComponentEditListener (&listener);
            view->XinstantiateGUIChildObject();
            view->XsetGUIOperatingMode (mode, true);
            page.addAndMakeVisible (view.get());
            return view;
        }

        // Page, containers and listener are fixture members, so they outlive the views that a test
        // body creates and that point to them.
        Component page;
        XTestContainer display;
        XTestEditor editor;
        XRecordingViewListener listener;
    };
}

//==============================================================================
// Binding, initialisation and model messages.

TEST_F (XViewFixture, AViewWithoutModelInitialisesAndAnswersPropertyRequestsWithoutTouchingAnything)
{
    XProbeView view (nullptr);
    view.XobjectInitialize();
    view.XinstantiateGUIChildObject();

    XPropertyDataList list;
    var value (5);
    // Loading properties reports success even with no model, whereas updating one reports failure.
    EXPECT_TRUE (view.XloadPropertyAttributes (list, true, true));
    EXPECT_FALSE (view.XupdatePropertyAttributes (KorvelPropertyID {}, value));
    // With no model to supply a geometry the view stands at the origin with the minimum size of 10
    // by 10.
    EXPECT_EQ (view.getBounds(), Rectangle<int> (0, 0, 10, 10));
    EXPECT_EQ (view.XgetGUIOperatingMode(), KorvelGUIEditingMode);
    EXPECT_TRUE (view.XisSupportDragAndDrop());
    EXPECT_TRUE (view.isVisible());
    EXPECT_EQ (GuiTestSupport::pixelAt (GuiTestSupport::snapshot (view), 5, 5), 0x00000000u);   // draws nothing
}

TEST_F (XViewFixture, AViewOutlivesItsModelUnboundAndThenIgnoresChangesAndPaints)
{
    auto model = xmodel (10, 20, 100, 50);
    auto view = xview (model.get(), display);
    ASSERT_EQ (view->XgetDataModel(), model.get());

    // Queues a change message without delivering it, so the model is destroyed while its message
    // is still waiting.
    model->XinvokeDataModelUpdatedCallback();   // pending when the model goes
    model.reset();

    EXPECT_EQ (view->XgetDataModel(), nullptr);
    // The count is taken after the model is gone, so that only a refresh caused by the leftover
    // message could raise it.
    const int refreshesBefore = view->refreshes;
    GuiTestSupport::pumpMessages (50);
    EXPECT_EQ (view->refreshes, refreshesBefore);   // the model's pending message died with it

    // Calls the handler directly, past the message loop. The view must cope with having no model
    // and keep its last bounds, here 10, 20, 100, 50.
    view->changeListenerCallback (nullptr);         // a late call reads nothing of a model
    EXPECT_EQ (view->getBounds(), Rectangle<int> (10, 20, 100, 50));
    const auto image = GuiTestSupport::snapshot (*view);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 50, 25), 0x00000000u);

    XPropertyDataList list;
    EXPECT_TRUE (view->XloadPropertyAttributes (list, true, true));
}

TEST_F (XViewFixture, TheViewCarriesItsModelsComponentIDAndForgetsOnlyItsOwnModel)
{
    auto model = xmodel (0, 0, 50, 50);
    // Both models carry component ID 7, so the handler cannot tell them apart by ID; it has to
    // compare the pointers.
    auto other = xmodel (0, 0, 50, 50);
    auto view = xview (model.get(), display);

    EXPECT_EQ (view->XgetComponentID(), 7);
    view->XcomponentDestroyedHandler (other.get());
    EXPECT_EQ (view->XgetDataModel(), model.get());
    view->XcomponentDestroyedHandler (model.get());
    EXPECT_EQ (view->XgetDataModel(), nullptr);
}

TEST_F (XViewFixture, SeveralChangeMessagesBeforeTheMessageLoopRunsGiveOneRefresh)
{
    auto model = xmodel (10, 20, 100, 50);
    auto view = xview (model.get(), display);
    // Setting up the view may already have refreshed it, so the test counts from this baseline and
    // not from zero.
    const int before = view->refreshes;

    model->XsetComponentSizeAndPosition (30, 40, 120, 60);
    // Five further notifications on top of the geometry change. They must merge into one pending
    // message, and the single refresh must show the final geometry.
    for (int i = 0; i < 5; ++i)
        model->XinvokeDataModelUpdatedCallback();
    EXPECT_EQ (view->refreshes, before);   // asynchronous

    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return view->refreshes > before; }, korveltest::C_faultWaitMs));
    // The wait above ends at the first refresh. Pumping a little longer gives a wrongly queued
    // second one the chance to arrive before the exact count is checked.
    GuiTestSupport::pumpMessages (50);
    EXPECT_EQ (view->refreshes, before + 1);
    EXPECT_EQ (view->getBounds(), Rectangle<int> (30, 40, 120, 60));
}

TEST_F (XViewFixture, CloneAndUnknownPopupActionsAreLoggedAndDismissalIsSilent)
{
    auto model = xmodel (0, 0, 50, 50);
    auto view = xview (model.get(), display);
    XLogCapture log;

    view->XobjectClone (nullptr, false);
    // JUCE reports 0 when a popup menu is dismissed without a choice, so this value must not be
    // treated as an unknown action.
    view->XperformPopupAction (0);
    view->XperformPopupAction (3);

    EXPECT_EQ (log.XcountErrorLines ("XGUIComponent::XobjectClone: Does NOT support object clone for GUI Component!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=3"), 1);
    // One line in total for two calls: action 3 was logged and action 0 left no trace.
    EXPECT_EQ (log.XcountLinesContaining ("XperformPopupAction"), 1);
}

TEST_F (XViewFixture, AnEditListenerIsKeptOnceAndNullIsRefused)
{
    auto model = xmodel (0, 0, 50, 50);
    auto view = xview (model.get(), display);
    // The fixture has registered this listener already. If the second registration were stored
    // too, one select would be recorded twice.
    view->XaddGUIComponentEditListener (&listener);
    view->XaddGUIComponentEditListener (nullptr);

    view->XtriggerContainerSelect();
    EXPECT_EQ (listener.count ("singleSelect"), 1);

    // One removal is enough even though the listener was added twice, which again shows that it
    // was stored once.
    view->XremoveGUIComponentEditListener (&listener);
    view->XtriggerContainerSelect();
    EXPECT_EQ (listener.count ("singleSelect"), 1);
}

TEST_F (XViewFixture, EveryTriggerSendsItsRequestWithTheViewItself)
{
    auto model = xmodel (0, 0, 50, 50);
    auto view = xview (model.get(), display);

    view->XtriggerContainerAutoSelectNewComponent (true);
    view->XtriggerContainerMultiObjectUndo (false);
    view->XtriggerContainerSelect();
    view->XtriggerContainerToggleSelect();
    view->XtriggerContainerStartMultipleSelect();
    view->XtriggerContainerMulitpleSelect();
    view->XtriggerContainerEndMultipleSelect();
    view->XtriggerContainerDeSelect();

    EXPECT_EQ (listener.names().joinIntoString (","),
               "autoSelect,multiObjectUndo,singleSelect,toggleSelect,startSelect,multipleSelect,endSelect,deSelect");
    // The recorder keeps the boolean argument as a number: true became 1 for autoSelect, false
    // became 0 for multiObjectUndo.
    EXPECT_EQ (listener.requests[0].values[0], 1);
    EXPECT_EQ (listener.requests[1].values[0], 0);
    // These indexes are singleSelect, toggleSelect, multipleSelect and deSelect in the sequence
    // above. The cast converts the view to the pointer type the recorder stores.
    for (int i : { 2, 3, 5, 7 })
        EXPECT_EQ (listener.requests[(size_t) i].view, static_cast<XBaseObject*> (view.get()));
}

//==============================================================================
// Geometry.

TEST_F (XViewFixture, AModelWidthBelowTheMinimumIsRaisedAndWrittenBack)
{
    // The width of 4 is below the minimum of 10, while the height of 30 is kept. The correction
    // already happens while the view is being set up.
    auto model = xmodel (5, 6, 4, 30);
    auto view = xview (model.get(), display);

    EXPECT_EQ (model->XgetComponentWidth(), 10);
    EXPECT_EQ (view->getBounds(), Rectangle<int> (5, 6, 10, 30));

    // Width 2 becomes 10, but height 500 is accepted although the page is only 300 high: the page
    // size sets no upper limit. View fields, model and bounds must agree afterwards.
    view->XsetComponentSize (2, 500);
    int w = 0, h = 0;
    view->XgetComponentGUISize (w, h);
    EXPECT_EQ (Point<int> (w, h), Point<int> (10, 500));
    EXPECT_EQ (model->XgetComponentHeight(), 500);
    EXPECT_EQ (view->getHeight(), 500);
}

TEST_F (XViewFixture, ColourNamesOfTheModelBecomeColours)
{
    struct Case { const char* body; const char* border; uint32 bodyArgb; uint32 borderArgb; };
    // The names are matched without regard to case. Each transparent name, and an empty border
    // name, gives zero in all four channels, even transparentWhite. An unknown name falls back to
    // opaque black for the body and to dark slate grey for the border.
    const Case cases[] {
        { "Transparent", "TRANSPARENTBLACK", 0x00000000, 0x00000000 },
        { "transparentWhite", "", 0x00000000, 0x00000000 },
        { "red", "blue", 0xffff0000, 0xff0000ff },
        { "no such colour", "neither", 0xff000000, 0xff2f4f4f },   // the defaults
    };
    for (const auto& c : cases)
    {
        // Each case gets a fresh model and view, so no colour can remain from the case before.
        auto model = xmodel (0, 0, 50, 50, c.body, c.border);
        auto view = xview (model.get(), display);
        EXPECT_EQ (view->XgetBodyColour().getARGB(), c.bodyArgb) << c.body;
        EXPECT_EQ (view->XgetBorderColour().getARGB(), c.borderArgb) << c.border;
    }
}

TEST_F (XViewFixture, SettersWithoutAModelKeepTheValuesButLeaveTheBoundsAndLog)
{
    auto model = xmodel (5, 6, 40, 30);
    auto view = xview (model.get(), display);
    model.reset();
    XLogCapture log;

    // The view stores the new values in its own fields and logs the missing model, but does not
    // apply them to its bounds.
    view->XsetComponentPosition (50, 60);
    view->XsetComponentSize (70, 80);
    // This getter asks the model, so without one it gives 0 and not the 50 just stored.
    // XgetComponentGUIPositionSize below reads the view's own fields and does return 50.
    EXPECT_EQ (view->XgetComponentX(), 0);
    view->XupdateSizePositionToDataModel();

    int x = 0, y = 0, w = 0, h = 0;
    view->XgetComponentGUIPositionSize (x, y, w, h);
    EXPECT_EQ (Rectangle<int> (x, y, w, h), Rectangle<int> (50, 60, 70, 80));
    EXPECT_EQ (view->getBounds(), Rectangle<int> (5, 6, 40, 30));
    EXPECT_EQ (log.XcountErrorLines ("XGUISizableComponent->XsetComponentPosition : Null data model"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGUISizableComponent->XsetComponentSize : Null data model"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGUISizableComponent->XgetComponentX : Null data model"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGUIComponent->XupdateSizePositionToDataModel : Null data model"), 1);
}

TEST_F (XViewFixture, MoveAndResizeFollowStartPlusDeltaAndMarkTheModelOnlyWhenSomethingChanged)
{
    auto model = xmodel (10, 10, 100, 50);
    auto view = xview (model.get(), editor);

    // A move that ends where it started: not modified, geometry still written back.
    view->XstartMoveResize();
    EXPECT_TRUE (view->XisMoving());
    // Deltas count from the geometry at the start of the move, not from the previous drag. After
    // (5, 5) a delta of (0, 0) therefore brings the view back to 10, 10, and the move counts as no
    // change.
    view->XdragMoveResize (5, 5, 0, 0, true);
    view->XdragMoveResize (0, 0, 0, 0, true);
    // Puts a different geometry into the model behind the view's back, so the check below can tell
    // a real write-back from a model that was simply left alone.
    model->XsetComponentSizeAndPosition (0, 0, 1, 1);   // what the view writes back must win
    view->XendMoveResize();
    EXPECT_FALSE (model->XisModified());
    EXPECT_FALSE (view->XisMoving());
    EXPECT_EQ (Rectangle<int> (model->XgetComponentX(), model->XgetComponentY(), model->XgetComponentWidth(), model->XgetComponentHeight()),
               Rectangle<int> (10, 10, 100, 50));

    // A top-left drag past the minimum moves the view without shrinking it further.
    view->XstartMoveResize();
    // With the last argument false the call must leave the view where it is. The same deltas are
    // then sent with true, so the difference comes from that argument alone.
    view->XdragMoveResize (95, 45, -95, -45, false);
    EXPECT_EQ (view->getBounds(), Rectangle<int> (10, 10, 100, 50));   // apply false: nothing
    view->XdragMoveResize (95, 45, -95, -45, true);
    view->XendMoveResize();
    // The size would be 100 - 95 = 5 by 50 - 45 = 5 and is raised to 10 by 10. The position still
    // takes the full delta: 10 + 95 = 105 and 10 + 45 = 55.
    EXPECT_EQ (view->getBounds(), Rectangle<int> (105, 55, 10, 10));
    EXPECT_TRUE (model->XisModified());
    EXPECT_EQ (model->XgetComponentWidth(), 10);
}

TEST_F (XViewFixture, GroupLimitsAreWidenedByEachView)
{
    auto a = xmodel (10, 20, 100, 50);
    auto b = xmodel (200, 5, 30, 300);
    auto va = xview (a.get(), editor);
    auto vb = xview (b.get(), editor);

    // The starting values are the opposite extremes of a 400 by 300 page, so the first view
    // replaces them and later views can only widen the result.
    int minX = 400, minY = 300, maxX = 0, maxY = 0, growW = 0, growH = 0, shrinkW = -400, shrinkH = -300;
    va->XcalculateBoundingBox (minX, minY, maxX, maxY, growW, growH, shrinkW, shrinkH);
    vb->XcalculateBoundingBox (minX, minY, maxX, maxY, growW, growH, shrinkW, shrinkH);

    // The box runs from the smallest left and top (10 and 5) to the largest right and bottom (200
    // + 30 = 230 and 5 + 300 = 305). Growth keeps the larger value: 2970 comes from the view 30
    // wide, 2950 from the view 50 high. Shrinking keeps the value nearest zero, measured to the
    // minimum of 10: 10 - 30 = -20 for the width and 10 - 50 = -40 for the height.
    EXPECT_EQ (std::vector<int> ({ minX, minY, maxX, maxY, growW, growH, shrinkW, shrinkH }),
               std::vector<int> ({ 10, 5, 230, 305, 2970, 2950, -20, -40 }));
}

TEST_F (XViewFixture, RectangleSelectionTakesContainedViewsAndTouchingOnesUnlessContainedOnly)
{
    auto model = xmodel (100, 100, 50, 40);   // right edge 150, bottom edge 140
    auto view = xview (model.get(), display);

    struct Case { int left, top, right, bottom; bool containedOnly; bool hit; };
    // Edges count as x + width and y + height and are inclusive, so a selection starting at 150
    // still touches a view whose last pixel column is 149. A selection lying wholly inside the
    // view also counts as touching it.
    const Case cases[] {
        { 90, 90, 160, 150, false, true },    // contains it
        { 90, 90, 160, 150, true, true },
        { 150, 90, 200, 150, false, true },   // touches only the right edge
        { 150, 90, 200, 150, true, false },
        { 151, 90, 200, 150, false, false },  // one pixel off
        { 120, 141, 130, 160, false, false }, // below
        { 120, 140, 130, 160, false, true },  // touches the bottom edge
        { 110, 110, 120, 120, false, true },  // inside the view
    };
    for (const auto& c : cases)
    {
        listener.clear();
        EXPECT_EQ (view->XcheckMultipleSelect (c.left, c.top, c.right, c.bottom, c.containedOnly), c.hit)
            << c.left << "," << c.top << "," << c.right << "," << c.bottom;
        // The check does more than answer: on a hit the view itself sends one multipleSelect
        // request, and on a miss it sends none.
        EXPECT_EQ (listener.count ("multipleSelect"), c.hit ? 1 : 0);
    }
}

//==============================================================================
// Thumbs.

TEST_F (XViewFixture, ASelectedViewGetsFourRedThumbsOnlyInAnEditor)
{
    auto model = xmodel (20, 30, 100, 50);
    // This view is in editing mode too, since that is the helper's default. It gets no thumbs
    // because its container is not an editor, yet its cursor still changes when it is selected.
    auto runTime = xview (model.get(), display);
    runTime->XsetSelectState (true);
    EXPECT_EQ (runTime->XgetResizeThumb (0), nullptr);
    EXPECT_EQ (runTime->getMouseCursor(), MouseCursor (MouseCursor::UpDownLeftRightResizeCursor));

    auto edited = xview (model.get(), editor);
    edited->XsetSelectState (true);
    // The thumbs are children of the editor's display and not of the view. The display needs a
    // size of its own before it can be drawn into a snapshot.
    editor.display.setSize (400, 300);
    ASSERT_EQ (editor.display.getNumChildComponents(), 4);
    // Thumbs are 8 by 8 and lie inside the view's corners: 20 + 100 - 8 = 112 and 30 + 50 - 8 =
    // 72. The order is top-left, top-right, bottom-left, bottom-right, and the index doubles as
    // the thumb type.
    const Point<int> corners[] { { 20, 30 }, { 112, 30 }, { 20, 72 }, { 112, 72 } };
    for (int i = 0; i < 4; ++i)
    {
        auto* thumb = edited->XgetResizeThumb (i);
        ASSERT_NE (thumb, nullptr);
        EXPECT_EQ (thumb->getParentComponent(), &editor.display);
        EXPECT_EQ (thumb->XgetThumbType(), (KorvelThumbType) i);
        EXPECT_EQ (thumb->getDrawableBounds().toNearestInt(), Rectangle<int> (corners[i].x, corners[i].y, 8, 8));
    }

    // On the editor's display the thumbs are red, the rest untouched.
    const auto image = editor.display.createComponentSnapshot (editor.display.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 116, 76), 0xffff0000u);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 24, 34), 0xffff0000u);
    // This point lies within the view's rectangle, but the view itself is a child of the page, so
    // nothing is drawn here on the editor's display.
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 60, 50), 0x00000000u);

    // Moving hides them, the end shows them at the new corners; deselecting deletes them.
    edited->XstartMoveResize();
    EXPECT_FALSE (edited->XgetResizeThumb (3)->isVisible());
    edited->XdragMoveResize (10, 0, 20, 0, true);
    edited->XendMoveResize();
    EXPECT_TRUE (edited->XgetResizeThumb (3)->isVisible());
    // The view now starts at x = 30 and is 120 wide, so the thumb moves to 30 + 120 - 8 = 142. Its
    // y stays 72 because neither the top nor the height changed.
    EXPECT_EQ (edited->XgetResizeThumb (3)->getDrawableBounds().toNearestInt(), Rectangle<int> (142, 72, 8, 8));
    // Thumb pointers fetched earlier are invalid after this call, because deselecting deletes the
    // thumbs.
    edited->XsetSelectState (false);
    EXPECT_EQ (editor.display.getNumChildComponents(), 0);
    EXPECT_EQ (edited->getMouseCursor(), MouseCursor (MouseCursor::NormalCursor));
}

TEST_F (XViewFixture, ThumbDragsBecomeDeltasByCorner)
{
    auto model = xmodel (20, 30, 100, 50);
    auto view = xview (model.get(), editor);
    view->XsetSelectState (true);

    struct Case { int corner; int dx, dy, dw, dh; };
    // All corners get the same mouse movement of (20, 5). An edge on the dragged side moves the
    // position and takes the same amount off the size, so the opposite edge stays put: top-left
    // gives +20, +5 and -20, -5. On the bottom-right corner only the size changes.
    const Case cases[] {
        { 3, 0, 0, 20, 5 },       // bottom-right
        { 0, 20, 5, -20, -5 },    // top-left
        { 1, 0, 5, 20, -5 },      // top-right
        { 2, 20, 0, -20, 5 },     // bottom-left
    };
    for (const auto& c : cases)
    {
        listener.clear();
        auto* thumb = view->XgetResizeThumb (c.corner);
        ASSERT_NE (thumb, nullptr);
        // The press point is the middle of the thumb in its own coordinates. It is passed again as
        // the press position of the later events, so the drag distance comes out as exactly (20,
        // 5).
        const auto at = thumb->getDrawableBounds().getCentre().toInt();
        thumb->mouseDown (mouseEventOn (*thumb, at, leftButton(), at));
        thumb->mouseDrag (mouseEventOn (*thumb, at + Point<int> (20, 5), leftButton(), at));
        thumb->mouseUp (mouseEventOn (*thumb, at + Point<int> (20, 5), leftButton(), at));
        // A right press must not start another resize; the request list below would otherwise end
        // with a second startMoveResize.
        thumb->mouseDown (mouseEventOn (*thumb, at, rightButton(), at));   // ignored

        ASSERT_EQ (listener.names().joinIntoString (","), "startMoveResize,drag,endMoveResize") << c.corner;
        const auto& drag = listener.requests[1];
        EXPECT_EQ (std::vector<int> (drag.values, drag.values + 4), std::vector<int> ({ c.dx, c.dy, c.dw, c.dh })) << c.corner;
    }
}

TEST_F (XViewFixture, ThumbDistancesAreTruncatedAndOtherKindsAreRefused)
{
    auto model = xmodel (20, 30, 100, 50);
    auto view = xview (model.get(), editor);
    XLogCapture log;

    // Truncation goes towards zero on both sides: 3.9 becomes 3 and -3.9 becomes -3, where
    // rounding down would have given -4.
    view->XperformThumbAction (KorvelThumbBottomRight, KorvelThumbActionDrag, 3.9, -3.9, -1);
    // The two refused calls fail for different reasons, the first on the thumb type and the second
    // on the action value. Each logs its own message and sends no request.
    view->XperformThumbAction (KorvelThumbMove, KorvelThumbActionDrag, 5.0, 5.0, -1);
    view->XperformThumbAction (KorvelThumbBottomRight, (KorvelThumbAction) 7, 5.0, 5.0, -1);

    ASSERT_EQ (listener.names().joinIntoString (","), "drag");
    EXPECT_EQ (std::vector<int> (listener.requests[0].values, listener.requests[0].values + 4), std::vector<int> ({ 0, 0, 3, -3 }));
    EXPECT_EQ (log.XcountErrorLines ("XGUISizableComponent->XperformThumbAction : Invalid Thumb type:6"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGUISizableComponent->XperformThumbAction : Invalid Thumb action:7"), 1);
}

TEST_F (XViewFixture, TheOutlineRectangleMovesByDeltasFromItsStart)
{
    XGUIRectangle outline;
    EXPECT_EQ (outline.getStrokeFill().colour.getARGB(), 0xffff0000u);
    EXPECT_EQ (outline.getStrokeType().getStrokeThickness(), 2.0f);

    outline.XsetRectangleSizePosition (10, 20, 30, 40);
    outline.XstartMoveResize();
    outline.XdragMoveResize (5, 6, 7, 8, false);
    EXPECT_EQ (outline.getRectangle().getBoundingBox().toNearestInt(), Rectangle<int> (10, 20, 30, 40));   // not applied
    // Start plus delta for all four values: 10 + 5, 20 + 6, 30 + 7 and 40 + 8 give 15, 26, 37 and
    // 48. The earlier call with false left nothing behind that could be added in.
    outline.XdragMoveResize (5, 6, 7, 8, true);
    int x, y, w, h;
    outline.XgetRectangleSizePosition (x, y, w, h);
    EXPECT_EQ (Rectangle<int> (x, y, w, h), Rectangle<int> (15, 26, 37, 48));
    outline.XendMoveResize();
    // A new start takes the current rectangle as its base, so a delta of 1 gives 16, 27, 38, 49
    // and not 11, 21, 31, 41.
    outline.XstartMoveResize();
    outline.XdragMoveResize (1, 1, 1, 1, true);
    outline.XgetRectangleSizePosition (x, y, w, h);
    EXPECT_EQ (Rectangle<int> (x, y, w, h), Rectangle<int> (16, 27, 38, 49));
}

//==============================================================================
// Painting.

TEST_F (XViewFixture, PaintShowsBodyBorderAndSelectionFrame)
{
    auto model = xmodel (0, 0, 200, 100, "black", "blue");
    auto view = xview (model.get(), display);
    // The base colour differs from the model's black on purpose: a green pixel shows that the body
    // is filled from this field.
    view->xsetBaseColour (Colour (0xff00ff00));

    auto image = GuiTestSupport::snapshot (*view);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 100, 50), 0xff00ff00u);   // base colour body
    // The 1-pixel border along x = 1 straddles two pixel columns: blue blended half into the body.
    const auto border = Colour (GuiTestSupport::pixelAt (image, 1, 50));
    // An even mix of blue and green puts both channels near 0x80. The wide limits allow for small
    // differences in anti-aliasing while still ruling out pure body colour.
    EXPECT_GT (border.getBlue(), 0x60);
    EXPECT_LT (border.getGreen(), 0xa0);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 3, 50), 0xff00ff00u);

    view->XsetPresetHighlightState (true);
    image = GuiTestSupport::snapshot (*view);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 1, 50), 0xffff0000u);     // red frame, no border
    // The highlight is still on at this point, so both states compete for the frame and selection
    // must take precedence.
    view->XsetSelectState (true);
    image = GuiTestSupport::snapshot (*view);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 1, 50), 0xffffa500u);     // orange wins
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 100, 50), 0xff00ff00u);
}

TEST_F (XViewFixture, APartialRepaintInsideTheBodyFillsOnlyTheClip)
{
    auto model = xmodel (0, 0, 200, 100, "black", "blue");
    auto view = xview (model.get(), display);
    view->xsetBaseColour (Colour (0xff00ff00));
    view->XsetSelectState (true);

    // The image starts fully transparent, so any pixel that paint leaves alone reads as zero.
    Image image (Image::ARGB, 200, 100, true);
    {
        // The graphics context ends with this block, before the pixels are read. The clip covers x
        // 95 to 104 and y 45 to 54, so 94 is the first column to its left, and the selection frame
        // at x = 1 lies far outside.
        Graphics g (image);
        g.reduceClipRegion (95, 45, 10, 10);
        view->paint (g);
    }
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 100, 50), 0xff00ff00u);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 94, 50), 0x00000000u);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 1, 50), 0x00000000u);
}

TEST_F (XViewFixture, NamedViewPlacesIconsAndNameStrip)
{
    auto model = std::make_unique<XNamedComponent>();
    // The transparent border keeps the outer pixels free of a frame colour, since the second case
    // checks a pixel at x = 0.
    ASSERT_TRUE (loadAttributes (*model, { { "X", 0 }, { "Y", 0 }, { "WIDTH", 100 }, { "HEIGHT", 60 }, { "NAME", "Gain" },
                                          { "COMP_COLOR", "red" }, { "BORDER_COLOR", "transparent" }, { "F_SIZE", 10 } }));

    struct Case { int viewWidth; int iconSize; int position; Rectangle<int> icon; int cursorAfter; Point<int> stripPixel; };
    // In the first case the icon is centred at (100 - 10) / 2 = 45 and ends at y 13, then the
    // strip adds 15. In the second the icon is wider than the view, so it shrinks to 20 - 2 = 18
    // and goes below the strip; the cursor ends at 50, past the icon's last row, 35. In the third
    // the strip stands at the left, so the cursor stays at 13.
    const Case cases[] {
        { 100, 10, 1, { 45, 3, 10, 10 }, 13 + 15, { 5, 20 } },   // small icon centred; strip from y 13
        { 20, 30, 1, { 1, 18, 18, 18 }, 2 + 15 + 33, { 10, 3 } },// large icon scaled below the strip
        { 100, 10, 2, { 45, 3, 10, 10 }, 13, { 10, 40 } },       // left strip: cursor not advanced for it
    };
    for (const auto& c : cases)
    {
        // The model is shared by the cases and resized before the view is built, so each new view
        // picks up its width during initialisation.
        model->XsetComponentSize (c.viewWidth, 60);
        XProbeNamedView view (model.get(), xsolidImage (c.iconSize, c.iconSize, Colour (0xff0000ff)), c.position);
        view.XobjectInitialize();
        view.XinstantiateGUIChildObject();

        const auto image = GuiTestSupport::snapshot (view);
        EXPECT_EQ (view.xpaintCursor(), c.cursorAfter) << c.viewWidth << "/" << c.position;
        // A JUCE rectangle's bottom-right point lies just outside it. One pixel is therefore
        // subtracted to reach the last icon pixel, while the loop below uses the point as it is
        // for the first pixel beyond.
        for (auto corner : { c.icon.getTopLeft(), c.icon.getBottomRight() - Point<int> (1, 1) })
            EXPECT_EQ (GuiTestSupport::pixelAt (image, corner.x, corner.y), 0xff0000ffu) << corner.toString();
        for (auto outside : { c.icon.getTopLeft() - Point<int> (1, 0), c.icon.getBottomRight() })
            EXPECT_NE (GuiTestSupport::pixelAt (image, outside.x, outside.y), 0xff0000ffu) << outside.toString();
        EXPECT_EQ (GuiTestSupport::pixelAt (image, c.stripPixel.x, c.stripPixel.y), 0xffff0000u);
    }

    // Without a model both the getter and the setter must log their own message and return
    // normally.
    XGUINamedComponent unbound (nullptr);
    XLogCapture log;
    EXPECT_EQ (unbound.XgetComponentName(), String());
    unbound.XsetName ("x");
    EXPECT_EQ (log.XcountErrorLines ("XGUINamedComponent::XgetComponentName : Null data model"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGUINamedComponent->XsetName : Null data model"), 1);
}

TEST_F (XViewFixture, AMovingNamedViewDrawsTheStripButNoIcon)
{
    auto model = std::make_unique<XNamedComponent>();
    ASSERT_TRUE (loadAttributes (*model, { { "WIDTH", 100 }, { "HEIGHT", 60 }, { "NAME", "Gain" }, { "COMP_COLOR", "red" } }));
    XProbeNamedView view (model.get(), xsolidImage (10, 10, Colour (0xff0000ff)), 1);
    view.xreParentObject (&display);
    view.XobjectInitialize();
    view.XinstantiateGUIChildObject();
    // From here on the view counts as moving, which changes what paint draws even though no drag
    // has been sent.
    view.XstartMoveResize();

    const auto image = GuiTestSupport::snapshot (view);
    // This point would fall inside the icon, which at rest covers x 45 to 54 and y 3 to 12. With
    // the icon left out the strip moves up to y 2, so the point checked next is already strip
    // colour.
    EXPECT_NE (GuiTestSupport::pixelAt (image, 50, 8), 0xff0000ffu);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 5, 8), 0xffff0000u);   // strip from y 2
}

//==============================================================================
// Mouse routing of the draggable view.

TEST_F (XViewFixture, EditingMousePressesSelectOrToggleThenStartAMove)
{
    auto model = xmodel (10, 10, 100, 50);
    auto view = xview (model.get(), editor);

    view->mouseDown (mouseEventOn (*view, { 5, 5 }, leftButton()));
    // Pressed at (5, 5) and dragged to (12, 9), which must arrive as the position delta (7, 4)
    // with no change in size.
    view->mouseDrag (mouseEventOn (*view, { 12, 9 }, leftButton(), { 5, 5 }));
    view->mouseUp (mouseEventOn (*view, { 12, 9 }, leftButton(), { 5, 5 }));
    // Ctrl swaps singleSelect for toggleSelect, and the press still starts a move in either case.
    view->mouseDown (mouseEventOn (*view, { 5, 5 }, leftButton (ModifierKeys::ctrlModifier)));
    view->mouseDoubleClick (mouseEventOn (*view, { 5, 5 }, leftButton(), { 5, 5 }, 2));

    EXPECT_EQ (listener.names().joinIntoString (","),
               "singleSelect,startMoveResize,drag,endMoveResize,toggleSelect,startMoveResize,doubleClick");
    EXPECT_EQ (std::vector<int> (listener.requests[2].values, listener.requests[2].values + 4), std::vector<int> ({ 7, 4, 0, 0 }));
    // In editing mode the view's own double click goes to the listener as a request and does not
    // reach the edit hook. A double click passed through XperformControlThumbAction does reach it.
    EXPECT_TRUE (view->hooks.isEmpty());
}

TEST_F (XViewFixture, RunTimePressReachesTheControlAndAsksForFocusOnceCtrlTogglesInstead)
{
    auto model = xmodel (10, 10, 100, 50);
    auto view = xview (model.get(), display, KorvelGUIRunTimeMode);

    view->mouseDown (mouseEventOn (*view, { 5, 5 }, leftButton()));
    view->mouseDrag (mouseEventOn (*view, { 9, 5 }, leftButton(), { 5, 5 }));
    view->mouseUp (mouseEventOn (*view, { 9, 5 }, leftButton(), { 5, 5 }));
    view->mouseDoubleClick (mouseEventOn (*view, { 5, 5 }, leftButton(), { 5, 5 }, 2));
    EXPECT_EQ (view->hooks.joinIntoString (","), "controlDown,controlDrag,controlUp,controlDoubleClick");
    // Press, drag, release and double click together ask for focus once, and none of them sends a
    // select or move request.
    EXPECT_EQ (listener.names().joinIntoString (","), "gainFocus");

    listener.clear();
    view->hooks.clear();
    // Ctrl turns the same press into an editing gesture: it toggles the selection and starts a
    // move, and neither press nor release gets to the control.
    view->mouseDown (mouseEventOn (*view, { 5, 5 }, leftButton (ModifierKeys::ctrlModifier)));
    view->mouseUp (mouseEventOn (*view, { 5, 5 }, leftButton (ModifierKeys::ctrlModifier)));
    EXPECT_EQ (listener.names().joinIntoString (","), "toggleSelect,startMoveResize,endMoveResize");
    EXPECT_TRUE (view->hooks.isEmpty());
}

TEST_F (XViewFixture, RunTimeRightClickOnASelectedViewOpensThePopupOnceAndSkipsTheControl)
{
    auto model = xmodel (10, 10, 100, 50);
    auto view = xview (model.get(), display, KorvelGUIRunTimeMode);
    view->XsetSelectState (true);
    view->offerPopup = true;

    view->mouseDown (mouseEventOn (*view, { 5, 5 }, rightButton()));
    view->mouseUp (mouseEventOn (*view, { 5, 5 }, rightButton()));

    // Press and release both carry the right button, but the menu may be prepared for only one of
    // them.
    EXPECT_EQ (view->popups, 1);
    EXPECT_TRUE (view->hooks.isEmpty());
    EXPECT_EQ (listener.names().joinIntoString (","), "singleSelect");
    // The menu runs asynchronously and is still open. Closing it and pumping the loop lets its
    // result be delivered while the view still exists.
    PopupMenu::dismissAllActiveMenus();
    GuiTestSupport::pumpMessages (50);

    // Unselected, the right press is the control's.
    view->XsetSelectState (false);
    // The popup needs a selected view. Without the selection XpreparePopup is not even asked,
    // although offerPopup is still true, so the count stays at 1.
    view->mouseDown (mouseEventOn (*view, { 5, 5 }, rightButton()));
    EXPECT_EQ (view->hooks.joinIntoString (","), "controlDown");
    EXPECT_EQ (view->popups, 1);
}

TEST_F (XViewFixture, PopupCallbackReachesTheViewAndANullViewIsIgnored)
{
    auto model = xmodel (10, 10, 100, 50);
    auto view = xview (model.get(), display);
    XLogCapture log;
    XGUISizableComponent::XpopupMenuCallback (4, view.get());
    // A menu can outlive the view it was opened for, so a null view has to be accepted. The single
    // log line below comes from the call before this one.
    XGUISizableComponent::XpopupMenuCallback (4, nullptr);
    EXPECT_EQ (log.XcountErrorLines ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=4"), 1);
}

TEST_F (XViewFixture, ControlThumbActionsFollowTheMode)
{
    auto model = xmodel (10, 10, 100, 50);
    auto view = xview (model.get(), editor);
    const auto press = mouseEventOn (*view, { 5, 5 }, leftButton());
    const auto drag = mouseEventOn (*view, { 15, 8 }, leftButton(), { 5, 5 });

    view->XperformControlThumbAction (KorvelControlThumbActionPress, press);
    view->XperformControlThumbAction (KorvelControlThumbActionDrag, drag);   // editing: a move
    view->XperformControlThumbAction (KorvelControlThumbActionRelease, press);
    // In editing mode this calls the edit hook and sends the listener nothing, while in run-time
    // mode the same action sends a doubleClick request.
    view->XperformControlThumbAction (KorvelControlThumbActionDoubleClick, press);
    // A value outside the known actions adds neither a request nor a hook call.
    view->XperformControlThumbAction ((KorvelControlSelectThumbAction) 9, press);
    EXPECT_EQ (listener.names().joinIntoString (","), "singleSelect,startMoveResize,drag,endMoveResize");
    EXPECT_EQ (view->hooks.joinIntoString (","), "editDoubleClick");
    EXPECT_FALSE (XGUIDragableComponent::C_draggingComponent);

    listener.clear();
    view->XsetGUIOperatingMode (KorvelGUIRunTimeMode, true);
    view->XperformControlThumbAction (KorvelControlThumbActionDoubleClick, press);
    // The same event that gave a drag request above now starts a drag and drop: the view asks for
    // its parent to be selected and sets the shared flag.
    view->XperformControlThumbAction (KorvelControlThumbActionDrag, drag);   // run-time: drag and drop
    EXPECT_EQ (listener.names().joinIntoString (","), "doubleClick,parentSelected");
    EXPECT_TRUE (XGUIDragableComponent::C_draggingComponent);
    // The release has to clear the shared flag, because while it is set no view can start another
    // drag.
    view->XperformControlThumbAction (KorvelControlThumbActionRelease, press);
    EXPECT_FALSE (XGUIDragableComponent::C_draggingComponent);
}

//==============================================================================
// Drag and drop of views.

TEST_F (XViewFixture, ASecondDragBeforeTheReleaseDoesNothing)
{
    auto modelA = xmodel (10, 10, 100, 50);
    auto modelB = xmodel (10, 100, 100, 50);
    auto a = xview (modelA.get(), display, KorvelGUIRunTimeMode);
    auto b = xview (modelB.get(), display, KorvelGUIRunTimeMode);
    // The recorder's selected list stands for the container's selection, and it is how b joins the
    // drag that a starts. The dragged view comes first in the drag list.
    listener.selected.add (b.get());   // b is selected too

    const auto ctrlDrag = [] (XProbeView& v) { v.mouseDrag (mouseEventOn (v, { 20, 5 }, leftButton (ModifierKeys::ctrlModifier), { 5, 5 })); };
    ctrlDrag (*a);
    ASSERT_TRUE (XGUIDragableComponent::C_draggingComponent);
    EXPECT_EQ (XGUIDragableComponent::C_draggingComponents, (Array<XBaseObject*> { a.get(), b.get() }));

    // If this drag were accepted, parentSelected would be sent a second time. An unchanged list
    // and a count of 1 show that it was dropped.
    ctrlDrag (*b);   // ignored while the first runs
    EXPECT_EQ (XGUIDragableComponent::C_draggingComponents, (Array<XBaseObject*> { a.get(), b.get() }));
    EXPECT_EQ (listener.count ("parentSelected"), 1);
    EXPECT_TRUE (a->hooks.isEmpty());

    // The drag was started by a, but the flag is shared, so a release on b ends it as well.
    b->mouseUp (mouseEventOn (*b, { 20, 5 }, leftButton (ModifierKeys::ctrlModifier)));   // any release ends it
    EXPECT_FALSE (XGUIDragableComponent::C_draggingComponent);
    // With the selection empty, the new list must hold b alone. That also shows that a new drag
    // rebuilds the list and does not add to the old one.
    listener.selected.clear();
    ctrlDrag (*b);
    EXPECT_EQ (XGUIDragableComponent::C_draggingComponents, (Array<XBaseObject*> { b.get() }));
}

TEST_F (XViewFixture, AViewDeletedDuringADragLeavesTheDragList)
{
    auto modelA = xmodel (10, 10, 100, 50);
    auto modelB = xmodel (10, 100, 100, 50);
    auto a = xview (modelA.get(), display, KorvelGUIRunTimeMode);
    auto b = xview (modelB.get(), display, KorvelGUIRunTimeMode);
    listener.selected.add (b.get());
    a->mouseDrag (mouseEventOn (*a, { 20, 5 }, leftButton (ModifierKeys::ctrlModifier), { 5, 5 }));
    ASSERT_EQ (XGUIDragableComponent::C_draggingComponents.size(), 2);

    // The address is kept for comparison only and is not dereferenced after the view is gone. It
    // is stored as the list's element type, so the search compares like with like.
    XBaseObject* const deleted = b.get();
    b.reset();   // a reload deletes the page's views while the finger is still down
    EXPECT_FALSE (XGUIDragableComponent::C_draggingComponents.contains (deleted));
    // The other view stays in the list, so the drag goes on with what is left.
    EXPECT_EQ (XGUIDragableComponent::C_draggingComponents, (Array<XBaseObject*> { a.get() }));
}

TEST_F (XViewFixture, EditingDragOfAViewIsAMoveRequestNotADragAndDrop)
{
    auto model = xmodel (10, 10, 100, 50);
    auto view = xview (model.get(), editor);
    // The same Ctrl drag starts a drag and drop on a run-time view. No press came first, so the
    // drag is the single request recorded.
    view->mouseDrag (mouseEventOn (*view, { 20, 5 }, leftButton (ModifierKeys::ctrlModifier), { 5, 5 }));
    EXPECT_FALSE (XGUIDragableComponent::C_draggingComponent);
    EXPECT_EQ (listener.names().joinIntoString (","), "drag");
}

//==============================================================================

TEST (XGUIClockTest, ATestCounterReplacesTheMillisecondCounterUntilCleared)
{
    uint32 now = 123456;
    // The function captures now by reference, so changing the variable moves the clock. It must be
    // cleared before the test returns, or later calls would read a variable that no longer exists.
    XGUIClock::XsetMillisecondCounterFunction ([&now] { return now; });
    EXPECT_EQ (XGUIClock::XgetMillisecondCounter(), 123456u);
    now += 2000;
    EXPECT_EQ (XGUIClock::XgetMillisecondCounter(), 125456u);

    // An empty function switches back to the real counter.
    XGUIClock::XsetMillisecondCounterFunction ({});
    const auto real = Time::getMillisecondCounter();
    // The clock cannot be compared for equality, as time passes between the calls. It is held
    // between a reading taken before and one taken after, with 5 ms of slack on both sides.
    EXPECT_LE (real - 5, XGUIClock::XgetMillisecondCounter());
    EXPECT_GE (Time::getMillisecondCounter() + 5, XGUIClock::XgetMillisecondCounter());
}
