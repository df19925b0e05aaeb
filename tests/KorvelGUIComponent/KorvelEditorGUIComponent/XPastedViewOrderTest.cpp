#include "XShapeStackTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlSchematicEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"

/*  A paste shows each copy where the container's display order puts it: the copy keeps its
    source's order, so it lies just above its source and under every shape drawn above that,
    in the page or schematic the file and the controller draw, and now on the editor's screen
    too. Before, the editor stacked the copy's view on top of every view until the page was
    opened again. The designer's own gestures: a click on a shape, ctrl-clicks on more,
    ctrl+c and ctrl+v, as real X input. */
namespace XPastedViewOrderTest
{
    using namespace XShapeStackTest;

    constexpr KorvelObjectID C_schematicID = 130005;
    constexpr KorvelObjectID C_controlSchematicID = 130022;
    // A scattered selection or a single shape lands this far right of and below its source.
    constexpr int C_pasteStep = 20;

    class XPastedViewOrder : public XShapeStackFixture
    {
    protected:
        // A point inside each shape where no other of the three lies: the designer's click there
        // picks that shape.
        static Point<int> xpointOnlyIn (const String& name)
        {
            if (name == "A") return { 110, 110 };
            if (name == "B") return { 250, 125 };
            return { 285, 205 };
        }

        // The editor's container of each kind, sized like a page, with the three shapes.
        XBaseContainer& xcontainer (KorvelObjectID kind)
        {
            if (kind == XPageEditorTest::C_pageID)
                return xshapesPage();

            auto& container = xmakeModel<XBaseContainer> (kind);
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (&container))
                schematic->XsetDSPDeviceType (KorvelDSPTypeTaldor, 2);
            container.XsetContainerSize (640, 400);
            xaddShapes (container);
            return container;
        }

        // Names the children that the paste added after the shapes they copy ("C" gives "C'"),
        // found by their place: their source's, moved by the paste's step.
        void xnamePasted (XBaseContainer& container, const std::vector<const char*>& copied)
        {
            for (const char* source : copied)
            {
                const String name = String (source) + "'";
                areas[name] = areas.at (source).translated (C_pasteStep, C_pasteStep);
                colours[name] = colours.at (source);
            }
            xnameByPlace (container);
        }

        // Saves the page, opens it again in a fresh editor and checks that the file holds the
        // named shapes in this order (bottom first), and the screen shows them so.
        void xexpectSavedAndReopened (XTaldorControlPanelContainer& page, const String& after, const String& screenshotName)
        {
            const File folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("pasted-order", "");
            ASSERT_TRUE (folder.createDirectory());
            const File file = folder.getChildFile ("Page.xml");
            ASSERT_TRUE (page.XsavePanelXML (file));
            editors.clear();

            auto* read = dynamic_cast<XTaldorControlPanelContainer*> (&xpage (false));
            ASSERT_NE (read, nullptr);
            ASSERT_TRUE (read->XloadPanelXML (file));
            folder.deleteRecursively();
            const StringArray order = StringArray::fromTokens (after, false);
            xnameByPlace (*read);
            ASSERT_EQ ((int) shapes.size(), order.size());
            EXPECT_EQ (xdisplayed (*read), after);

            auto& reopened = xshowEditorOf<XBaseEditor> (*read);
            EXPECT_EQ (xstacked (reopened), after);
            xexpectColours (reopened, screenshotName, order, xprobes());
        }

        // Only the three shapes are named again.
        void xforgetCopies()
        {
            for (auto it = areas.begin(); it != areas.end();)
                it = it->first.endsWithChar ('\'') ? areas.erase (it) : std::next (it);
        }

        // Only these shapes are named: the others are gone.
        void xforget (const StringArray& gone)
        {
            for (const auto& name : gone)
                areas.erase (name);
        }

        // Every child of the container under the name of the shape that lies where it lies.
        void xnameByPlace (XBaseContainer& container)
        {
            shapes.clear();
            for (auto* child : container.XgetAllChildrenArray())
                for (const auto& [name, area] : areas)
                    if (xarea (child) == area)
                        shapes[name] = dynamic_cast<XSizableComponent*> (child);
        }

        // Points every 10 pixels over the shapes and their copies, away from their edges (where
        // anti-aliasing mixes colours): every overlap is among them.
        std::vector<Point<int>> xprobes() const
        {
            std::vector<Point<int>> probes;
            for (int y = 95; y < 280; y += 10)
                for (int x = 95; x < 360; x += 10)
                {
                    const Point<int> probe { x, y };
                    bool inside = false, nearEdge = false;
                    for (const auto& [name, area] : areas)
                    {
                        inside = inside || area.contains (probe);
                        nearEdge = nearEdge || (area.expanded (3).contains (probe) && ! area.reduced (3).contains (probe));
                    }
                    if (inside && ! nearEdge)
                        probes.push_back (probe);
                }
            return probes;
        }
    };

    // Copies and pastes one shape or two in each editor that pastes views: the copies' views
    // stack as the container's orders say, and the screen shows it at every overlap; the page
    // saved and opened again shows the same.
    TEST_F (XPastedViewOrder, APastedViewIsStackedWhereItsModelsOrderPutsIt)
    {
        struct Case
        {
            const char* what;
            KorvelObjectID container;
            std::vector<const char*> copied;    // clicked, then ctrl-clicked
            const char* after;                  // bottom first
        };
        const Case cases[] = {
            { "the page, the one drawn first", XPageEditorTest::C_pageID, { "C" }, "C C' B A" },
            { "the page, the middle one", XPageEditorTest::C_pageID, { "B" }, "C B B' A" },
            { "the page, the ones drawn first and last", XPageEditorTest::C_pageID, { "A", "C" }, "C C' B A A'" },
            { "the schematic, the one drawn first", C_schematicID, { "C" }, "C C' B A" },
            { "the control-logic schematic, the one drawn first", C_controlSchematicID, { "C" }, "C C' B A" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const String index (&c - cases);
            xforgetCopies();
            auto& container = xcontainer (c.container);
            auto& editor = xshowEditorOf<XBaseEditor> (container);
            ASSERT_EQ (xstacked (editor), "C B A");

            for (size_t i = 0; i < c.copied.size(); ++i)
                ASSERT_TRUE (xclick (xonScreen (editor, xpointOnlyIn (c.copied[i])), i == 0 ? StringArray() : StringArray ("ctrl")));
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return editor.XgetSelectedComponents().size() == (int) c.copied.size(); }));
            xkey (editor, "ctrl+c");
            xkey (editor, "ctrl+v");
            ASSERT_EQ (container.XgetNumberOfChild(), 3 + (int) c.copied.size());

            xnamePasted (container, c.copied);
            ASSERT_EQ ((int) shapes.size(), 3 + (int) c.copied.size());
            EXPECT_EQ (xdisplayed (container), String (c.after));
            EXPECT_EQ (xstacked (editor), String (c.after));

            // (The paste leaves the copies selected, tinted: the plain colours are checked.)
            editor.XclearAllComponentSelection();
            const StringArray order = StringArray::fromTokens (c.after, false);
            xexpectColours (editor, "pasted-" + index, order, xprobes());

            if (auto* page = dynamic_cast<XTaldorControlPanelContainer*> (&container))
                xexpectSavedAndReopened (*page, c.after, "pasted-" + index + "-reopened");

            editors.clear();
        }
    }
}

namespace XPastedViewOrderTest
{
    // A move undone puts the shape back where it was, not another stacking: the orders of a
    // page written with gaps (30 20 10) are renumbered by the edits after the move (a delete and
    // its undo, a paste and its undo), and the move's record still held the old number, which
    // stood above every renumbered one: the shape moved back went on top in the page its file
    // and the controller draw, under the others in the editor. Each step by the designer's keys.
    TEST_F (XPastedViewOrder, AnUndoneMoveLeavesTheShapeInItsPlaceAmongTheOthers)
    {
        struct Case { const char* what; std::vector<const char*> keysBetween; };
        const Case cases[] = {
            { "a delete of another shape and its undo after the move", { "Delete", "ctrl+z" } },
            { "a copy and paste and its undo after the move", { "ctrl+c", "ctrl+v", "ctrl+z" } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            xforgetCopies();
            auto& page = xshapesPage();
            auto& editor = xshowEditorOf<XBaseEditor> (page);

            ASSERT_TRUE (xclick (xonScreen (editor, xpointOnlyIn ("C"))));
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return editor.XgetSelectedComponents().size() == 1; }));
            xkey (editor, "Right");
            ASSERT_EQ (xarea (shapes["C"]), C_shapes[2].area.translated (10, 0));

            ASSERT_TRUE (xclick (xonScreen (editor, xpointOnlyIn ("B"))));
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return editor.XgetSelectedComponents().size() == 1; }));
            for (const char* key : c.keysBetween)
                xkey (editor, key);
            ASSERT_EQ (page.XgetNumberOfChild(), 3);

            xkey (editor, "ctrl+z");
            ASSERT_EQ (xarea (shapes["C"]), C_shapes[2].area);

            EXPECT_EQ (xdisplayed (page), "C B A");
            EXPECT_EQ (xstacked (editor), "C B A");
            editor.XclearAllComponentSelection();
            xexpectColours (editor, "undone-move-" + String (&c - cases), StringArray ("C", "B", "A"), xprobes());
            editors.clear();
        }
    }
}

namespace XPastedViewOrderTest
{
    // A copy pasted again lands just above its source too, however the container's orders were
    // renumbered since the copy: by the paste before it, by an undone paste, by a delete of
    // another shape. The copy buffer's clone still held the order its source had when copied (10
    // of 30 20 10), which after the renumbering stood above every other: the second copy went on
    // top in the page, its file and the editor. Each step by the designer's keys, in the page
    // editor and the schematic editors; the blue copy is seen under the lime and the red where it
    // overlaps them, and the page saved and opened again shows the same.
    TEST_F (XPastedViewOrder, EveryPasteOfACopyLandsJustAboveItsSource)
    {
        struct Case
        {
            const char* what;
            KorvelObjectID container;
            std::vector<const char*> keys;      // after the click on C and ctrl+c; "B" clicks B
            StringArray gone;                   // the shapes the keys delete
            int lastStep;                       // how far right and down the last paste lands
            const char* after;                  // bottom first; C' and C'' the copies at 20 and 40
        };
        const Case cases[] = {
            { "the page, pasted twice", XPageEditorTest::C_pageID, { "ctrl+v", "ctrl+v" }, {}, 2 * C_pasteStep, "C C'' C' B A" },
            { "the page, pasted, the paste undone, pasted again", XPageEditorTest::C_pageID, { "ctrl+v", "ctrl+z", "ctrl+v" }, {},
              2 * C_pasteStep, "C C'' B A" },
            { "the page, another shape deleted, then pasted", XPageEditorTest::C_pageID, { "B", "Delete", "ctrl+v" }, StringArray ("B"),
              C_pasteStep, "C C' A" },
            { "the schematic, pasted twice", C_schematicID, { "ctrl+v", "ctrl+v" }, {}, 2 * C_pasteStep, "C C'' C' B A" },
            { "the control-logic schematic, pasted twice", C_controlSchematicID, { "ctrl+v", "ctrl+v" }, {}, 2 * C_pasteStep,
              "C C'' C' B A" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const String index (&c - cases);
            xforgetCopies();
            areas["B"] = C_shapes[1].area;
            auto& page = xcontainer (c.container);
            auto& editor = xshowEditorOf<XBaseEditor> (page);
            ASSERT_EQ (xstacked (editor), "C B A");

            ASSERT_TRUE (xclick (xonScreen (editor, xpointOnlyIn ("C"))));
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return editor.XgetSelectedComponents().size() == 1; }));
            xkey (editor, "ctrl+c");
            for (const char* key : c.keys)
            {
                if (String (key) != "B")
                {
                    xkey (editor, key);
                    continue;
                }
                ASSERT_TRUE (xclick (xonScreen (editor, xpointOnlyIn (key))));
                ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return editor.XgetSelectedComponents().size() == 1; }));
            }

            const StringArray order = StringArray::fromTokens (c.after, false);
            ASSERT_EQ (page.XgetNumberOfChild(), order.size());
            xforget (c.gone);
            for (int step = C_pasteStep; step <= c.lastStep; step += C_pasteStep)
            {
                const String name = "C" + String::repeatedString ("'", step / C_pasteStep);
                if (order.contains (name))
                {
                    areas[name] = areas.at ("C").translated (step, step);
                    colours[name] = colours.at ("C");
                }
            }
            xnameByPlace (page);
            ASSERT_EQ ((int) shapes.size(), order.size());
            EXPECT_EQ (xdisplayed (page), String (c.after));
            EXPECT_EQ (xstacked (editor), String (c.after));

            editor.XclearAllComponentSelection();
            xexpectColours (editor, "pasted-again-" + index, order, xprobes());

            if (auto* saved = dynamic_cast<XTaldorControlPanelContainer*> (&page))
                xexpectSavedAndReopened (*saved, c.after, "pasted-again-" + index + "-reopened");
            editors.clear();
        }
    }
}
