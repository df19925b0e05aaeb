#include "XShapeStackTestSupport.h"

/*  A delete undone in the page editor shows each shape back in its place among the others: its
    view is stacked where its model's display order puts it, not on top of every other view,
    and the page's display orders say the same. */
namespace XUndoneDeleteViewOrderTest
{
    using namespace XShapeStackTest;

    class XUndoneDeleteViewOrder : public XShapeStackFixture
    {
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
            xexpectColours (editor, "undone-delete-" + String (&c - cases), before,
                            std::vector<Point<int>> (std::begin (C_probes), std::end (C_probes)));

            editors.clear();
        }
    }
}
