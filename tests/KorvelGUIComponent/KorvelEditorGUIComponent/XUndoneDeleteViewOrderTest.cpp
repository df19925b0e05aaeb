#include "XPageEditorTestSupport.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingRectangleComponent.h"
#include <map>

/*  A delete undone in the page editor shows each shape back in its place among the others: its
    view is stacked where its model's display order puts it, not on top of every other view,
    and the page's display orders say the same. Three filled rectangles overlap, drawn from the
    orders 30 20 10 of a page written with gaps; the screen shows at each overlap the colour of
    the one drawn last. */
namespace XUndoneDeleteViewOrderTest
{
    using XPageEditorTest::XPageEditorFixture;

    constexpr KorvelObjectID C_rectangleID = 112102;

    struct XShape
    {
        const char* name;
        Rectangle<int> area;
        const char* colour;
        uint32 argb;
        int order;
    };

    // "A" is drawn last, "C" first; each pair overlaps, and all three at (200, 160).
    const XShape C_shapes[] = {
        { "A", { 100, 100, 120, 80 }, "Red", 0xffff0000u, 30 },
        { "B", { 140, 120, 120, 80 }, "Lime", 0xff00ff00u, 20 },
        { "C", { 180, 140, 120, 80 }, "Blue", 0xff0000ffu, 10 },
    };

    // Where all three overlap, A and B, B and C, and C alone; away from the thumbs that a
    // selected shape shows at its edges.
    const Point<int> C_probes[] = { { 200, 160 }, { 165, 135 }, { 235, 185 }, { 285, 205 } };

    class XUndoneDeleteViewOrder : public XPageEditorFixture
    {
    protected:
        // The page with the three shapes, filled, at their orders, and nothing to undo.
        XControlPanelContainer& xshapesPage()
        {
            auto& page = xpage (false);
            for (const auto& shape : C_shapes)
            {
                auto& model = xaddChild<XDrawingRectangleComponent> (page, C_rectangleID, shape.area);
                var colour (String (shape.colour)), filled (true);
                model.XupdatePropertyAttributes (KorvelPropertyObjectColor, colour);
                model.XupdatePropertyAttributes (KorvelPropertyBorderColor, colour);
                model.XupdatePropertyAttributes (XDrawingComponent::C_fillAreaProperty, filled);
                model.XsetDisplayOrder (shape.order);
                shapes[shape.name] = &model;
            }
            page.XclearUndoBuffer();
            return page;
        }

        // The shapes' names in the order their views are stacked in the editor, bottom first.
        String xstacked (XControlPanelEditor& editor)
        {
            StringArray names;
            for (auto* component : editor.getChildren())
                for (const auto& [name, model] : shapes)
                    if (component == dynamic_cast<Component*> (xviewOf (editor, *model)))
                        names.add (name);
            return names.joinIntoString (" ");
        }

        // The shapes' names in the page's display order.
        String xdisplayed (XBaseContainer& page)
        {
            StringArray names;
            int order = 0;
            while (auto* child = page.XgetNextOrderedObject (order))
                for (const auto& [name, model] : shapes)
                    if (child == model)
                        names.add (name);
            return names.joinIntoString (" ");
        }

        // The colour the screen shows at each probe: of the last shape, in this order, that holds it.
        static uint32 xexpectedAt (Point<int> probe, const StringArray& order)
        {
            uint32 shown = 0;
            for (const auto& name : order)
                for (const auto& shape : C_shapes)
                    if (name == shape.name && shape.area.contains (probe))
                        shown = shape.argb;
            return shown;
        }

        std::map<String, XDrawingRectangleComponent*> shapes;
    };

    // Deletes by the Delete key and undoes by ctrl+z, one shape or several at once, and once
    // more after an undo: the views stack as before the delete, the screen shows it, and the
    // page's orders say it.
    TEST_F (XUndoneDeleteViewOrder, AnUndoneDeleteStacksEachViewInItsFormerPlace)
    {
        struct Case { const char* what; std::vector<const char*> deleted; int rounds; };
        const Case cases[] = {
            { "the middle one", { "B" }, 1 },
            { "the one drawn last", { "A" }, 1 },
            { "the one drawn first", { "C" }, 1 },
            { "two at once", { "A", "C" }, 1 },
            { "all three at once", { "B", "A", "C" }, 1 },
            { "the middle one, undone, deleted and undone again", { "B" }, 2 },
        };

        const StringArray before ("C", "B", "A");
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            shapes.clear();
            auto& page = xshapesPage();
            auto& editor = xshowEditorOf<XControlPanelEditor> (page);
            ASSERT_EQ (xstacked (editor), before.joinIntoString (" "));

            for (int round = 0; round < c.rounds; ++round)
            {
                std::vector<XBaseObject*> doomed;
                for (const char* name : c.deleted)
                    doomed.push_back (shapes[name]);
                editor.XclearAllComponentSelection();
                for (auto* model : doomed)
                    editor.XguiComponentMultipleSelectRequestHandler (xviewOf (editor, *model));
                xkey (editor, "Delete");
                ASSERT_EQ (page.XgetNumberOfChild(), 3 - (int) c.deleted.size());
                xkey (editor, "ctrl+z");
                ASSERT_EQ (page.XgetNumberOfChild(), 3);
            }

            EXPECT_EQ (xstacked (editor), before.joinIntoString (" "));
            EXPECT_EQ (xdisplayed (page), before.joinIntoString (" "));

            // (The undo leaves what it put back selected, tinted: the plain colours are checked.)
            editor.XclearAllComponentSelection();
            const Image screen = GuiTestSupport::loadScreenshot (
                GuiTestSupport::screenshot ("undone-delete-" + String (&c - cases)));
            ASSERT_TRUE (screen.isValid());
            for (const auto& probe : C_probes)
            {
                const uint32 expected = xexpectedAt (probe, before);
                ASSERT_NE (expected, 0u) << probe.toString();
                EXPECT_TRUE (xsameColour (xpixelOf (screen, editor, probe), expected))
                    << "at " << probe.toString() << ": " << String::toHexString ((int) xpixelOf (screen, editor, probe))
                    << ", not " << String::toHexString ((int) expected);
            }

            editors.clear();
        }
    }
}
