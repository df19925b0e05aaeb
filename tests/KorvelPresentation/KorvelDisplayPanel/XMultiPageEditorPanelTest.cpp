/*
 * Checks how the multi-page panel picks, deletes and reorders pages, passes its operating mode on,
 * and lays out its page list, including the CAN form of that list. The recurring rule is that the
 * container's display order, the list's rows and the panel's editors give the same sequence, while
 * current index, selected row and shown page name the same entry. Input arrives as real clicks and
 * drags at screen positions, so the tests pump messages or wait for a condition before they check
 * its effect. The delete and drag tests walk through a table, with a new server and panel for each
 * case.
 */
#include "XMultiPagePanelTestSupport.h"

namespace XMultiPageEditorPanelTest
{
    using namespace XMultiPagePanelTest;

    class XMultiPageEditorPanelTest : public XMultiPagePanelFixture
    {
    };
}

using namespace XMultiPageEditorPanelTest;

//==============================================================================
TEST_F (XMultiPageEditorPanelTest, ShowsTheFirstPageAndTheOneTheUserPicks)
{
    auto& server = xmakeWebServer ({ "Lobby", "Hall", "Stage" });
    auto& panel = xshowPanel (server);

    EXPECT_EQ (xlistNames (panel), StringArray ({ "Lobby", "Hall", "Stage" }));
    EXPECT_EQ (xeditorPageNames (panel), StringArray ({ "Lobby", "Hall", "Stage" }));
    EXPECT_EQ (panel.XgetCurrentPageIndex(), 0);
    EXPECT_EQ (xshownPageName (panel), "Lobby");
    EXPECT_EQ (xselectedRow (panel), 0);
    EXPECT_EQ (panel.XgetPageContainer(), &server);

    // Row 2 is clicked on the screen rather than selected by a call, so the whole way from the
    // mouse through the list to the panel is covered.
    ASSERT_TRUE (xclick (xentryScreen (panel, 2)));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&panel] { return panel.XgetCurrentPageIndex() == 2; }));
    EXPECT_EQ (xshownPageName (panel), "Stage");
    // The editor shown is the page editor itself, held by the panel, not a copy.
    EXPECT_EQ (dynamic_cast<XBaseObject*> (panel.XgetEditor()), panel.XgetPageEditors()[2]);
}

TEST_F (XMultiPageEditorPanelTest, DeletingAPageAsksAndThenSelectsThePageBefore)
{
    struct Case
    {
        const char* what;
        StringArray pages;
        int current;
        bool answer;
        StringArray remaining;
        int expectedIndex;
        String expectedShown;
    };
    const Case cases[] = {
        { "the middle", { "A", "B", "C" }, 1, true, { "A", "C" }, 0, "A" },
        { "the first", { "A", "B", "C" }, 0, true, { "B", "C" }, 0, "B" },
        { "the last", { "A", "B", "C" }, 2, true, { "A", "B" }, 1, "B" },
        { "the only page", { "A" }, 0, true, {}, -1, "<none>" },
        { "answered No", { "A", "B", "C" }, 1, false, { "A", "B", "C" }, 1, "B" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& server = xmakeWebServer (c.pages);
        auto& panel = xshowPanel (server);
        panel.XgetPageSelectionDisplay().XselectPageItem (c.current);
        ASSERT_EQ (panel.XgetCurrentPageIndex(), c.current);
        // Cleared after the setup, so that at the end the flag matches the answer: set by a
        // deletion after Yes, untouched after No.
        server.XsetModifiedState (false);
        boxes.texts.clear();
        // Has to be in place before the click, because the box is answered as soon as it comes up.
        boxes.answer = c.answer;

        ASSERT_TRUE (xclickButton (panel.XgetPageSelectionDisplay().XgetDeleteButton()));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! boxes.texts.isEmpty(); }));

        // The name is taken from the case and not from the server, where the page may already be
        // gone by now.
        EXPECT_EQ (boxes.texts[0], XLiteral::XgetString (120) + c.pages[c.current]);
        EXPECT_EQ (xpageNamesByOrder (server), c.remaining);
        EXPECT_EQ (xlistNames (panel), c.remaining);
        EXPECT_EQ (xeditorPageNames (panel), c.remaining);
        EXPECT_EQ (panel.XgetCurrentPageIndex(), c.expectedIndex);
        EXPECT_EQ (xshownPageName (panel), c.expectedShown);
        EXPECT_EQ (server.XisModified(), c.answer);
        xdeletePanel (panel);
    }
}

TEST_F (XMultiPageEditorPanelTest, DraggingAPageEntryMovesThatPageAndItsEditor)
{
    struct Case
    {
        const char* what;
        int current;
        int dragged;
        int dropRow;         // dropped on the upper part of this row; -1: below the last entry
        StringArray order;
        int selected;
    };
    // A drop row counts positions before the dragged page is taken out. Moving down therefore
    // loses one place, while moving up does not: P3 dropped at row 1 ends at index 1. In each case
    // the dragged page ends up selected, even if another one was current, and a drop below the
    // last entry leaves the order alone.
    const Case cases[] = {
        // The first page dropped before the fourth: inserted at position 3, its editor at 2.
        { "current page 0 to position 3", 0, 0, 3, { "P1", "P2", "P0", "P3" }, 2 },
        { "page 3 to position 1 while page 0 is current", 0, 3, 1, { "P0", "P3", "P1", "P2" }, 1 },
        { "after the last entry", 0, 0, -1, { "P0", "P1", "P2", "P3" }, 0 },
        { "onto its own place", 1, 1, 1, { "P0", "P1", "P2", "P3" }, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& server = xmakeWebServer ({ "P0", "P1", "P2", "P3" });
        auto& panel = xshowPanel (server);
        panel.XgetPageSelectionDisplay().XselectPageItem (c.current);
        // Row -1 has no entry to aim at, so the point is put three item heights below the last
        // entry, index 3, which is past the end of the list.
        const auto to = c.dropRow >= 0 ? xentryScreen (panel, c.dropRow, true)
                                       : xentryScreen (panel, 3) + Point<int> (0, 3 * XTreeLeafItem::C_itemHeight);

        ASSERT_TRUE (xdrag (xentryScreen (panel, c.dragged), to));
        // A fixed pause instead of a wait for a condition, since two of the cases expect no change
        // and would give nothing to wait for.
        GuiTestSupport::pumpMessages (60);

        EXPECT_EQ (xpageNamesByOrder (server), c.order);
        EXPECT_EQ (xlistNames (panel), c.order);
        EXPECT_EQ (xeditorPageNames (panel), c.order);
        EXPECT_EQ (xselectedRow (panel), c.selected);
        EXPECT_EQ (panel.XgetCurrentPageIndex(), c.selected);
        // Looks the name up in the expected order, so the editor in view is checked against the
        // selected row and not just against its index.
        EXPECT_EQ (xshownPageName (panel), c.order[c.selected]);
        xdeletePanel (panel);
    }
}

TEST_F (XMultiPageEditorPanelTest, AnEntryFromAnotherPanelsListChangesNothing)
{
    auto& mine = xmakeWebServer ({ "A", "B", "C" });
    auto& theirs = xmakeWebServer ({ "X", "Y" });
    auto& panel = xshowPanel (mine);
    // The second panel gets a window of its own, so both lists are on the screen together and an
    // entry can be dragged from one to the other.
    auto& other = xshowPanel (theirs, &xotherWindow(), { 0, 0, C_otherWindowWidth, C_windowHeight });
    mine.XsetModifiedState (false);

    // The upper part of row 2 is a place where the panel takes its own entries, so a refusal here
    // can only come from where the entry started.
    ASSERT_TRUE (xdrag (xentryScreen (other, 0), xentryScreen (panel, 2, true)));
    GuiTestSupport::pumpMessages (60);

    EXPECT_EQ (xpageNamesByOrder (mine), StringArray ({ "A", "B", "C" }));
    EXPECT_EQ (xeditorPageNames (panel), StringArray ({ "A", "B", "C" }));
    // The source is checked too: a refused drop must not take the page out of the list it came
    // from.
    EXPECT_EQ (xpageNamesByOrder (theirs), StringArray ({ "X", "Y" }));
    EXPECT_EQ (xeditorPageNames (other), StringArray ({ "X", "Y" }));
    EXPECT_FALSE (mine.XisModified());
}

TEST_F (XMultiPageEditorPanelTest, EditorsHandedOverInArrayOrderFollowTheDisplayOrder)
{
    // The array holds B (display order 1) before A (0), as a file saved after a reorder reads.
    auto& controller = xmakeCANController();
    // Added in reverse, so array position and display order disagree for both panels. Pairing
    // editors with rows by array position would show B's editor under A's row.
    xaddCANPanel (controller, "B", 1, 1);
    xaddCANPanel (controller, "A", 0, 0);
    auto& panel = xshowPanel (controller);

    // A CAN panel's name carries its bus ID.
    EXPECT_EQ (xlistNames (panel), StringArray ({ "A (ID:0)", "B (ID:1)" }));
    EXPECT_EQ (xeditorPageNames (panel), StringArray ({ "A (ID:0)", "B (ID:1)" }));
    EXPECT_EQ (xshownPageName (panel), "A (ID:0)");

    boxes.answer = true;
    // Row 0 is selected, which is A, although A is second in the array. A deletion that went by
    // array position would remove B instead.
    ASSERT_TRUE (xclickButton (panel.XgetPageSelectionDisplay().XgetDeleteButton()));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return xpageNamesByOrder (controller).size() == 1; }));
    EXPECT_EQ (xpageNamesByOrder (controller), StringArray ({ "B (ID:1)" }));
    // With nothing before the deleted page, the one that moves up to index 0 is shown.
    EXPECT_EQ (xshownPageName (panel), "B (ID:1)");
}

TEST_F (XMultiPageEditorPanelTest, RunTimeModeDisablesTheListButtonsAndPassesTheModeToEveryPage)
{
    auto& server = xmakeWebServer ({ "A", "B", "C" });
    auto& panel = xshowPanel (server);
    auto& list = panel.XgetPageSelectionDisplay();

    panel.XsetPanelOperatingMode (KorvelGUIRunTimeMode, 0, nullptr);
    for (auto* button : { list.XgetAddButton(), list.XgetDeleteButton(), list.XgetRenameButton(), list.XgetResizeButton() })
        EXPECT_FALSE (button->isEnabled());
    // Starts at 1 because page 0 is the one in view; the mode also has to reach the editors that
    // are not shown.
    for (int i = 1; i < 3; ++i)
    {
        auto* editor = dynamic_cast<XBaseEditor*> (panel.XgetPageEditors()[i]);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->XgetGUIContainerMode(), KorvelGUIRunTimeMode);
        EXPECT_FALSE (editor->XgetEditingState());
    }

    // A click on Delete asks nothing and removes nothing.
    boxes.texts.clear();
    // The click itself still counts as done on a disabled button; what must be missing is its
    // effect.
    ASSERT_TRUE (xclickButton (list.XgetDeleteButton()));
    EXPECT_TRUE (boxes.texts.isEmpty());
    EXPECT_EQ (xpageNamesByOrder (server).size(), 3);

    // Going back has to undo both parts, the disabled buttons and the mode of every page, this
    // time with page 0 included in the loop.
    panel.XsetPanelOperatingMode (KorvelGUIEditingMode, 0, nullptr);
    for (auto* button : { list.XgetAddButton(), list.XgetDeleteButton(), list.XgetRenameButton(), list.XgetResizeButton() })
        EXPECT_TRUE (button->isEnabled());
    for (auto* object : panel.XgetPageEditors())
    {
        auto* editor = dynamic_cast<XBaseEditor*> (object);
        EXPECT_EQ (editor->XgetGUIContainerMode(), KorvelGUIEditingMode);
        EXPECT_TRUE (editor->XgetEditingState());
    }
}

TEST_F (XMultiPageEditorPanelTest, ThePageListMinimisesAndComesBackAtTheWidthTheUserGaveIt)
{
    auto& server = xmakeWebServer ({ "A", "B" });
    auto& panel = xshowPanel (server);
    auto& list = panel.XgetPageSelectionDisplay();
    const int bar = panel.XgetTitleBarHeight();
    auto* content = panel.XgetScrollWindow();
    ASSERT_NE (content, nullptr);

    // The editor's area starts where the list ends and takes the rest of the panel.
    const auto contentBeside = [&] (int listWidth)
    {
        EXPECT_EQ (list.getWidth(), listWidth);
        EXPECT_EQ (content->getX(), list.getRight());
        EXPECT_EQ (content->getRight(), panel.getWidth() - 2);
    };
    // The list keeps 2 pixels free on the left, below the title bar and at the bottom. With a bar
    // of 30 in a panel 500 high it would start at 32, be 466 high and end at 498.
    EXPECT_EQ (list.getBounds(), Rectangle<int> (2, bar + 2, 140, panel.getHeight() - bar - 4));
    contentBeside (140);

    // The user widens the list by its grip.
    const auto grip = list.localPointToGlobal (Point<int> (list.getWidth() - 2, list.getHeight() - 40));
    // Dragging the grip 40 pixels to the right turns the width of 140 into 180.
    ASSERT_TRUE (xdrag (grip, grip + Point<int> (40, 0), 4));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&list] { return list.getWidth() == 180; }));
    contentBeside (180);

    struct Step
    {
        const char* what;
        Button* button;
        int listWidth;
    };
    // The order matters: restoring is only possible after minimising, and it has to bring back the
    // user's 180 and not the initial 140.
    const Step steps[] = {
        { "minimise", list.XgetMinimiseButton(), 20 },
        { "restore", list.XgetRestoreButton(), 180 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        ASSERT_TRUE (xclickButton (step.button));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return list.getWidth() == step.listWidth; }));
        contentBeside (step.listWidth);
    }

    // The minimised strip on the screen: the turned title's grey over the list's place, the
    // editor's surface right of it.
    ASSERT_TRUE (xclickButton (list.XgetMinimiseButton()));
    // The picture is taken only after the list has reached its narrow width; an earlier one could
    // still show the wide list.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&list] { return list.getWidth() == 20; }));
    const auto screen = xscreenshot ("multi-page-list-minimised");
    ASSERT_TRUE (screen.isValid());
    // x = 8 lies inside the 20 pixel strip. The point is converted to screen coordinates because
    // the screenshot is read in those.
    const auto strip = list.localPointToGlobal (Point<int> (8, 60));
    EXPECT_EQ (GuiTestSupport::pixelAt (screen, strip.x, strip.y), XGUIConstant::C_objectSelectionTitleBackgroundColour.getARGB());
    // x = 60 is 40 pixels past the strip but was inside the list at 180. The list's background
    // colour here would mean that its old area was never repainted.
    const auto beyond = list.localPointToGlobal (Point<int> (60, 60));
    EXPECT_NE (GuiTestSupport::pixelAt (screen, beyond.x, beyond.y), XGUIConstant::C_objectSelectionBackgroundColour.getARGB());
}

TEST_F (XMultiPageEditorPanelTest, ACANControllersListHasNoArrowsAndItsOwnButtonNames)
{
    auto& controller = xmakeCANController();
    xaddCANPanel (controller, "Lobby", 0);
    auto& panel = xshowPanel (controller);
    auto& list = panel.XgetPageSelectionDisplay();

    EXPECT_FALSE (list.XgetMinimiseButton()->isVisible());
    EXPECT_FALSE (list.XgetResizeButton()->isVisible());
    EXPECT_EQ (list.XgetAddButton()->getButtonText(), "New Panel");
    EXPECT_EQ (list.XgetDeleteButton()->getButtonText(), "Delete");
    EXPECT_EQ (list.XgetRenameButton()->getButtonText(), "Settings");
    // With no arrows shown above it, the Add button starts at the very top of its parent.
    EXPECT_EQ (list.XgetAddButton()->getBounds().getHeight(), 40);
    EXPECT_EQ (list.XgetAddButton()->getY(), 0);
}
