/*
 * Drags leaves from the component library with the real pointer onto a page editor and checks what
 * the page holds afterwards. One helper puts the panel in a second window, another turns a path of
 * item names into a screen point, and the test drags from that point to a fixed spot in the
 * editor. Both cases share one page and one editor, so each compares with the child count taken
 * just before its own drag. An accepted drop is judged by the new child, a refused one by the text
 * recorded in boxes.
 */
#include "XPageEditorTestSupport.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelUtility/XLiteral.h"

/*  The palette as the designer meets it: the component library panel over the program's own
    tables, a leaf dragged out of it by the real pointer onto a page editor. */
namespace XComponentSelectionDropTest
{
    using XPageEditorTest::XPageEditorFixture;

    class XComponentSelectionDropTest : public XPageEditorFixture
    {
    protected:
        // The component library in a window right of the editor's, showing that tree.
        XComponentSelectionPanel& xlibrary (KorvelSelectionPanelTreeItems tree)
        {
            // The host window does not own the panel: addAndMakeVisible with a pointer only links
            // it in.
            auto& host = xwindow ({ 900, 30, 300, 600 });
            auto* panel = XComponentSelectionPanel::XgetInstance();
            host.addAndMakeVisible (panel);
            panel->setBounds (0, 0, 300, 600);
            panel->XsetSelectionTree (tree);
            // The message loop has to run before the rows are laid out and painted, and only then
            // can xrow ask for positions.
            GuiTestSupport::pumpMessages (30);
            return *panel;
        }

        // The screen position of a row of the palette's tree, opened and scrolled into view.
        static Point<int> xrow (XComponentSelectionPanel& panel, const StringArray& path)
        {
            auto* view = GuiTestSupport::findChild<TreeView> (panel.XgetSelectionDisplay());
            TreeViewItem* item = view != nullptr ? view->getRootItem() : nullptr;
            for (auto& name : path)
            {
                // Each name is sought only among the direct children of the item found for the
                // name before it. A name that is missing leaves item null, and the remaining
                // rounds then pass through without touching it.
                TreeViewItem* next = nullptr;
                for (int i = 0; item != nullptr && i < item->getNumSubItems() && next == nullptr; ++i)
                {
                    auto* child = item->getSubItem (i);
                    auto* branch = dynamic_cast<XTreeBranchItem*> (child);
                    auto* leaf = dynamic_cast<XTreeLeafItem*> (child);
                    if ((branch != nullptr && branch->XgetItemName() == name) || (leaf != nullptr && leaf->XgetItemName() == name))
                        next = child;
                }
                item = next;
                if (item != nullptr)
                    item->setOpen (true);
            }
            // A missing tree view also ends here, since item started as null then, so view can be
            // used below without a check of its own.
            if (item == nullptr)
                return {};
            // Scrolling comes before the position is read, because getItemPosition (true) is
            // relative to the visible part of the view and changes with the scroll offset.
            view->scrollToKeepItemVisible (item);
            GuiTestSupport::pumpMessages (20);
            const auto area = item->getItemPosition (true);
            return view->localPointToGlobal (Point<int> (area.getX() + 30, area.getCentreY()));
        }
    };

    TEST_F (XComponentSelectionDropTest, APaletteLeafDraggedOntoAPageBecomesItsControl)
    {
        struct Case
        {
            StringArray path;
            unsigned int definition;
            bool added;
        };
        const Case cases[] {
            { { "Sliders", "Vertical Slider" }, 112001, true },
            // A Taldor-only control on a page that cannot hold one: refused, naming it.
            { { "Control", "Response Graph" }, 112010, false },
        };

        auto& page = xpage (false);
        auto& editor = xshowEditorOf<XControlPanelEditor> (page);
        auto& library = xlibrary (KorvelSelectionTreePanelControls);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.path.joinIntoString (" > "));
            const int before = page.XgetNumberOfChild();
            // The record is emptied for each case, so that the count of one text below covers this
            // drag alone.
            boxes.kinds.clear();
            boxes.texts.clear();

            const auto from = xrow (library, c.path);
            // The empty point is how xrow reports that it found no such row; dragging from it
            // would press at the corner of the screen.
            ASSERT_NE (from, Point<int>());
            ASSERT_TRUE (xdrag (from, editor.localPointToGlobal (Point<int> (57, 123))));

            if (c.added)
            {
                ASSERT_EQ (page.XgetNumberOfChild(), before + 1);
                auto* made = page.XgetAllChildrenArray().getLast();
                EXPECT_EQ (made->XgetObjectID(), (KorvelObjectID) c.definition);
                // The drop at 57, 123 has to give 50, 120. Rounding to the nearest ten would give
                // 60, 120, so the check tells a snap downwards from both that and the raw point.
                EXPECT_EQ (xarea (made).getPosition(), Point<int> (50, 120));
                EXPECT_TRUE (boxes.kinds.isEmpty());
                GuiTestSupport::screenshot ("palette-leaf-dropped-on-page");
            }
            else
            {
                EXPECT_EQ (page.XgetNumberOfChild(), before);
                ASSERT_EQ (boxes.texts.size(), 1);
                // The whole message is compared: text 226, an empty line, then the description of
                // the refused definition on a line of its own behind a dash.
                EXPECT_EQ (boxes.texts[0], XLiteral::XgetString (226) + "\n\n    - " + xdefinition (c.definition)->XgetDefinitionDescription());
            }
        }
    }
}
