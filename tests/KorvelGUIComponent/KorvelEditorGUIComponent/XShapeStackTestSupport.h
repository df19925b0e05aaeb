#pragma once

#include "XPageEditorTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingRectangleComponent.h"
#include <map>
#include <vector>

/*  Three filled rectangles that overlap, in any editor's container, drawn from the display
    orders 30 20 10 of a container written with gaps: "A" (red) is drawn last, "C" (blue) first;
    each pair overlaps, and all three at (200, 160). The screen shows at each point the colour of
    the shape drawn last there, so the colours at the overlaps tell how the editor stacks the
    views; the container's orders tell how the file and the controller draw them.

    Message thread only. */
namespace XShapeStackTest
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

    inline const XShape C_shapes[] = {
        { "A", { 100, 100, 120, 80 }, "Red", 0xffff0000u, 30 },
        { "B", { 140, 120, 120, 80 }, "Lime", 0xff00ff00u, 20 },
        { "C", { 180, 140, 120, 80 }, "Blue", 0xff0000ffu, 10 },
    };

    // Where all three overlap, A and B, B and C, and C alone; away from the thumbs that a
    // selected shape shows at its edges.
    inline const Point<int> C_probes[] = { { 200, 160 }, { 165, 135 }, { 235, 185 }, { 285, 205 } };

    class XShapeStackFixture : public XPageEditorFixture
    {
    protected:
        // The three shapes, filled, at their orders, added to the container (as its file's
        // reader adds them), and nothing to undo.
        void xaddShapes (XBaseContainer& container)
        {
            shapes.clear();
            for (const auto& shape : C_shapes)
            {
                auto& model = xaddChild<XDrawingRectangleComponent> (container, C_rectangleID, shape.area);
                var colour (String (shape.colour)), filled (true);
                model.XupdatePropertyAttributes (KorvelPropertyObjectColor, colour);
                model.XupdatePropertyAttributes (KorvelPropertyBorderColor, colour);
                model.XupdatePropertyAttributes (XDrawingComponent::C_fillAreaProperty, filled);
                model.XsetDisplayOrder (shape.order);
                shapes[shape.name] = &model;
            }
            if (auto* undoable = dynamic_cast<XUndoableContainer*> (&container))
                undoable->XclearUndoBuffer();
        }

        // A page with the three shapes.
        XControlPanelContainer& xshapesPage()
        {
            auto& page = xpage (false);
            xaddShapes (page);
            return page;
        }

        // The named shapes' names in the order their views are stacked in the editor, bottom first.
        String xstacked (XBaseEditor& editor)
        {
            StringArray names;
            for (auto* component : editor.getChildren())
                for (const auto& [name, model] : shapes)
                    if (component == dynamic_cast<Component*> (xviewOf (editor, *model)))
                        names.add (name);
            return names.joinIntoString (" ");
        }

        // The named shapes' names in the container's display order (the order its file and the
        // controller draw them in), whatever gaps the orders have.
        String xdisplayed (XBaseContainer& container)
        {
            StringArray names;
            for (auto* child : XDisplayOrder::XgetChildrenInDisplayOrder (container))
                for (const auto& [name, model] : shapes)
                    if (child == model)
                        names.add (name);
            return names.joinIntoString (" ");
        }

        // The colour the screen shows at a point: of the last shape, in this order (bottom
        // first), that holds it; 0 where none does.
        uint32 xexpectedAt (Point<int> probe, const StringArray& order) const
        {
            uint32 shown = 0;
            for (const auto& name : order)
                if (const auto found = areas.find (name); found != areas.end() && found->second.contains (probe))
                    shown = colours.at (name);
            return shown;
        }

        // Checks the screen at each probe against the shapes stacked in `order` (bottom first).
        void xexpectColours (XBaseEditor& editor, const String& screenshotName, const StringArray& order,
                             const std::vector<Point<int>>& probes)
        {
            const Image screen = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot (screenshotName));
            ASSERT_TRUE (screen.isValid());
            for (const auto& probe : probes)
            {
                const uint32 expected = xexpectedAt (probe, order);
                ASSERT_NE (expected, 0u) << probe.toString();
                const uint32 shown = xpixelOf (screen, editor, probe);
                EXPECT_TRUE (xsameColour (shown, expected))
                    << screenshotName << " at " << probe.toString() << ": " << String::toHexString ((int) shown)
                    << ", not " << String::toHexString ((int) expected);
            }
        }

        // The named shapes: the three, and what a test names besides (a pasted copy).
        std::map<String, XSizableComponent*> shapes;
        // Where each named shape lies and its colour, for the expected screen.
        std::map<String, Rectangle<int>> areas { { "A", C_shapes[0].area }, { "B", C_shapes[1].area }, { "C", C_shapes[2].area } };
        std::map<String, uint32> colours { { "A", C_shapes[0].argb }, { "B", C_shapes[1].argb }, { "C", C_shapes[2].argb } };
    };
}
