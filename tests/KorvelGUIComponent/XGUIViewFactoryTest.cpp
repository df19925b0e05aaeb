/*
 * Checks that models created by number produce the right kind of view, and that view and model can
 * be destroyed in either order. A table pairs each model ID with a predicate on the view's dynamic
 * type, and the first test walks it: create the model, ask it for its view, then check type,
 * binding and log text. The second test takes one dial and deletes the model while the view is
 * still alive. Both tests hold model and view in unique_ptrs, so the raw pointers cast from them
 * are only borrowed.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlButtonComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlCANControlComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlCTLTextBoxComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlCTLTextEditorComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlDialComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlGraphComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlLedComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlMeterComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlMiniControlComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlPresetButtonComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlPresetUpdateComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlTextBoxComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlVawenComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingEllipseComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingImageComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingLabelComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingLineComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingPageButtonComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingRectangleComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingWebBrowserComponent.h"
#include "KorvelGUIComponent/XControlViewTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include <functional>
#include <gtest/gtest.h>

namespace XViewFactoryTest
{
    // Accepts View and anything derived from it, and yields false for a null pointer because
    // dynamic_cast of null is null. A row that must reject derived classes needs a typeid
    // comparison instead: a log-out view would pass xis<XGUIDrawingPageButtonComponent>.
    template <typename View>
    bool xis (const XBaseObject* view)
    {
        return dynamic_cast<const View*> (view) != nullptr;
    }

    // One table row. To cover a further kind of view, add a row; the test loop needs no change.
    struct XViewRow
    {
        KorvelObjectID modelID;
        const char* viewName;
        // A std::function so that a row can hold either an instance of xis or a lambda. The typeid
        // lambdas dereference their argument, so call this only with a non-null view.
        std::function<bool (const XBaseObject*)> isView;
    };

    // One model of every view row; the page buttons' kinds are told apart by their exact class,
    // since the log-out views derive from the page button view.
    const XViewRow C_rows[] = {
        { 112000, "dial", xis<XGUIControlDialComponent> },
        { 116001, "dial (touch panel)", xis<XGUIControlDialComponent> },
        { 112003, "meter", xis<XGUIControlMeterComponent> },
        { 112005, "button", xis<XGUIControlButtonComponent> },
        { 112006, "LED", xis<XGUIControlLedComponent> },
        { 112010, "graph", xis<XGUIControlGraphComponent> },
        { 112012, "preset button", xis<XGUIControlPresetButtonComponent> },
        { 112015, "preset update", xis<XGUIControlPresetUpdateComponent> },
        { 112016, "page button", [] (const XBaseObject* v) { return typeid (*v) == typeid (XGUIDrawingPageButtonComponent); } },
        { 112022, "page log-out button", [] (const XBaseObject* v) { return typeid (*v) == typeid (XGUIDrawingPageLogoutButtonComponent); } },
        { 112023, "panel log-out button", [] (const XBaseObject* v) { return typeid (*v) == typeid (XGUIDrawingPanelLogoutButtonComponent); } },
        { 112100, "label", xis<XGUIDrawingLabelComponent> },
        { 70010, "label (schematic)", xis<XGUIDrawingLabelComponent> },
        { 112101, "image", xis<XGUIDrawingImageComponent> },
        { 112102, "rectangle", xis<XGUIDrawingRectangleComponent> },
        { 112103, "line", xis<XGUIDrawingLineComponent> },
        { 112104, "ellipse", xis<XGUIDrawingEllipseComponent> },
        { 112105, "web browser", xis<XGUIDrawingWebBrowserComponent> },
        { 113000, "mini button", xis<XGUIControlMiniButtonComponent> },
        { 113001, "mini dial", xis<XGUIControlMiniDialComponent> },
        { 113003, "Vawen key", xis<XGUIControlVawenComponent> },
        { 113004, "CAN button", xis<XGUIControlCANButtonComponent> },
        { 113005, "CAN dial", xis<XGUIControlCANDialComponent> },
        { 116004, "text box", xis<XGUIControlTextBoxComponent> },
        { 116005, "control-logic text box", xis<XGUIControlCTLTextBoxComponent> },
        { 116006, "control-logic script editor", xis<XGUIControlCTLTextEditorComponent> },
    };

    // Adds nothing to the shared fixture; the separate class gives these tests their own suite
    // name.
    class XGUIViewFactoryTest : public XControlViewTest::XControlViewFixture {};

    // Every control and drawing element gets its own view from the object table, bound to the
    // model it was asked for and initialised; nothing is logged as not built.
    TEST_F (XGUIViewFactoryTest, EveryControlAndDrawingElementMakesItsOwnViewBoundToIt)
    {
        for (const auto& row : C_rows)
        {
            // Adds the row's name to any failure message in this pass, since all rows share the
            // same assertion lines.
            SCOPED_TRACE (row.viewName);
            // Declared before the model and view are made, so that the check further down covers
            // messages from both creations.
            XLogCapture log;

            // The model is declared before the view, so if an assertion returns early the view is
            // still destroyed first.
            std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (row.modelID, nullptr, nullptr));
            // A fatal failure leaves the whole test, so the rows after a failing one are not run.
            ASSERT_NE (model, nullptr);
            std::unique_ptr<XBaseObject> view (model->XcreateGUIObject (nullptr));
            ASSERT_NE (view, nullptr);

            EXPECT_TRUE (row.isView (view.get()));
            auto* guiView = dynamic_cast<XGUIComponent*> (view.get());
            ASSERT_NE (guiView, nullptr);
            // Two nulls would compare equal here; the cast of the model is proved non-null by the
            // last check of the pass.
            EXPECT_EQ (guiView->XgetDataModel(), dynamic_cast<XComponent*> (model.get()));
            EXPECT_FALSE (log.XgetText().contains ("Not Yet Implemented"));

            // The view outlives nothing here: deleting the view first leaves the model unharmed.
            view.reset();
            EXPECT_NE (dynamic_cast<XComponent*> (model.get()), nullptr);
        }
    }

    // A model deleted before its view leaves the view unbound rather than dangling.
    TEST_F (XGUIViewFactoryTest, AViewMadeByTheTableOutlivesItsModelUnbound)
    {
        std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (112000, nullptr, nullptr));
        ASSERT_NE (model, nullptr);
        std::unique_ptr<XBaseObject> view (model->XcreateGUIObject (nullptr));
        // A null view also casts to null, so the assertion below covers both a missing view and
        // one of the wrong type.
        auto* guiView = dynamic_cast<XGUIComponent*> (view.get());
        ASSERT_NE (guiView, nullptr);

        // Destroys the model early; guiView stays valid because the view unique_ptr still owns its
        // object.
        model.reset();
        EXPECT_EQ (guiView->XgetDataModel(), nullptr);
        // There is no expectation on the result: the call only has to return normally with no
        // model bound.
        guiView->XrefreshGUIObject();
    }
}
