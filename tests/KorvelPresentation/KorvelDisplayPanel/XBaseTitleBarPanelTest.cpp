/*
 * Exercises title-bar panels inside a live top-level panel, partly by direct calls and partly by
 * real mouse input, then compares bounds, logs, listener calls and screenshot pixels with worked
 * figures. Most tests walk a table of cases, with SCOPED_TRACE naming the failing row. The cases
 * share the fixture's parentPanel, whose size fixes the limits for tiling, dragging and
 * maximising, so expected numbers follow from that size. Input and repaints arrive through the
 * message loop, which is why messages are pumped between an action and the check that depends on
 * it. Editing attributes are plain locals that a panel points to, so their lifetime matters
 * wherever a panel outlives a loop pass.
 */
#include "XPanelTestSupport.h"
#include "KorvelUtility/KorvelGUIUtility/XLuaEditorTitleBar.h"
#include "KorvelUtility/KorvelGUIUtility/XProjectTitleBar.h"
#include <cmath>
#include <limits>

namespace XBaseTitleBarPanelTest
{
    using namespace XPanelTest;

    // Child bounds in these tests are in parentPanel's coordinates. Its 2-pixel outline and
    // 15-pixel bar put the top-left corner of the child area at (2, 17), which is where the 2s and
    // 17s in the expected rectangles come from.
    class XBaseTitleBarPanelTest : public XPanelFixture
    {
    protected:
        // Gives the top-level panel the size that leaves its children an area of width x height
        // under its 15-pixel bar.
        void xsetChildArea (int width, int height)
        {
            // The 4 is the 2-pixel outline on both sides. An area of 600 x 400 therefore needs a
            // parent of 604 x 419.
            parentPanel->setBounds (0, 0, width + 4, height + 15 + 4);
            GuiTestSupport::pumpMessages (5);
        }

        static bool xnear (uint32 pixel, Colour expected, int tolerance = 4)
        {
            // The channels are 8-bit values that promote to int before the subtraction, so a
            // negative difference reaches std::abs intact. The tolerance applies to each channel
            // separately, and alpha is not compared.
            const Colour got (pixel);
            return std::abs (got.getRed() - expected.getRed()) <= tolerance
                && std::abs (got.getGreen() - expected.getGreen()) <= tolerance
                && std::abs (got.getBlue() - expected.getBlue()) <= tolerance;
        }

        static String xdescribe (uint32 pixel)    { return Colour (pixel).toDisplayString (false); }
    };

    // These two greys are what the screenshot probes look for: the outline is far darker than the
    // content, so a tolerance of 4 cannot confuse them.
    const Colour C_outline = Colours::darkgrey;
    const Colour C_contentBackground { 0xffcdcdcd };
}

using namespace XBaseTitleBarPanelTest;

// Each title-bar type: the bar made, its height, the zoom scale without a bar, and tiling refused
// for a panel without a bar even inside a parent.
TEST_F (XBaseTitleBarPanelTest, TheTitleBarTypes)
{
    struct Case { int type; int height; const char* bar; };
    // The values 5 and -1 stand for types outside the ones that make a bar. They must give a null
    // bar and a height of 0 instead of falling back to the standard bar.
    const Case cases[] = { { 0, 15, "standard" }, { 1, 30, "project" }, { 2, 30, "lua" }, { 5, 0, "none" }, { -1, 0, "none" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        auto& panel = xaddChildPanel<XBaseTitleBarPanel> ({ 20, 40, 300, 200 }, nullptr, static_cast<KorvelTitleBarTypes> (c.type));
        EXPECT_EQ (panel.XgetTitleBarHeight(), c.height);
        const String bar (c.bar);
        auto* titleBar = panel.XgetTitleBar();
        // Comparing two booleans checks both directions at once: a bar that is missing and a bar
        // that should not be there both fail. The casts below work the same way, and a null bar
        // casts to null.
        EXPECT_EQ (titleBar == nullptr, bar == "none");
        EXPECT_EQ (dynamic_cast<XProjectTitleBar*> (titleBar) != nullptr, bar == "project");
        EXPECT_EQ (dynamic_cast<XLuaEditorTitleBar*> (titleBar) != nullptr, bar == "lua");
        EXPECT_FALSE (panel.XisPanelHidden()) << "a new panel starts shown";
        if (titleBar == nullptr)
        {
            // Starts at 0 so that the expected 1.0 can only come from the call, which has no
            // slider to read when there is no bar.
            double scale = 0;
            panel.XgetZoomScale (scale);
            EXPECT_EQ (scale, 1.0);
            auto& log = xcaptureLog (XLogLevelError);
            panel.XtilePanel (2, 1);
            // The panel does have a parent here, yet the refusal uses the top-level wording, so
            // the missing bar is enough to be treated as top level.
            EXPECT_EQ (log.XcountLinesContaining ("XBaseTitleBarPanel::XtilePanel: Cannot perform tile for top level"), 1);
            EXPECT_FALSE (panel.XisTiled());
        }
        else if (bar == "standard")
        {
            EXPECT_NE (titleBar->XgetButton (KorvelTitleBarClose), nullptr);
            EXPECT_NE (titleBar->XgetButton (KorvelTitleBarMaximize), nullptr) << "a child panel can be maximised";
        }
    }
}

// Refused tile requests log their line and change nothing; a valid one places the tile.
TEST_F (XBaseTitleBarPanelTest, TileRequests)
{
    xsetChildArea (600, 400);
    struct Case { int count; int position; const char* line; Rectangle<int> bounds; };
    // Positions count from 1, and a count of 2, 3 or 4 is accepted. With a 600 x 400 area, 4/3 is
    // the first tile of the second row, at y = 17 + 200 = 217; 3/3 is the last of three 200-pixel
    // columns, at x = 2 + 400 = 402; 2/2 is the right half, at x = 2 + 300 = 302.
    const Case cases[] = {
        { 5, 1, "Invalid tile position", {} },
        { 3, 4, "Invalid tile position", {} },
        { 1, 1, "Invalid tile position", {} },
        { 4, 0, "Invalid tile position", {} },
        { 4, 3, nullptr, { 2, 217, 300, 200 } },
        { 3, 3, nullptr, { 402, 17, 200, 400 } },
        { 2, 2, nullptr, { 302, 17, 300, 400 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.count) + "/" + String (c.position));
        auto& panel = xaddChildPanel ({ 50, 60, 200, 150 });
        // Captured anew for every case, after the panel is made, so the count of 1 and the empty
        // text below speak for this one request.
        auto& log = xcaptureLog (XLogLevelError);
        panel.XtilePanel (c.count, c.position);
        if (c.line != nullptr)
        {
            EXPECT_EQ (log.XcountLinesContaining (String ("XBaseTitleBarPanel::XtilePanel: ") + c.line), 1);
            EXPECT_FALSE (panel.XisTiled());
            EXPECT_EQ (panel.getBounds(), Rectangle<int> (50, 60, 200, 150));
        }
        else
        {
            EXPECT_TRUE (log.XgetText().isEmpty()) << log.XgetText();
            EXPECT_TRUE (panel.XisTiled());
            EXPECT_EQ (panel.getBounds(), c.bounds);
            // Tiling changes the bar as well as the bounds: the close button is hidden while tiled
            // and must be visible again after XresumeTilePanel.
            EXPECT_FALSE (panel.XgetTitleBar()->XgetButton (KorvelTitleBarClose)->isVisible()) << "tiled: no close";
            panel.XresumeTilePanel();
            EXPECT_EQ (panel.getBounds(), Rectangle<int> (50, 60, 200, 150)) << "the normal bounds come back";
            EXPECT_TRUE (panel.XgetTitleBar()->XgetButton (KorvelTitleBarClose)->isVisible());
        }
    }

    // Maximised and top-level panels refuse too.
    auto& maximised = xaddChildPanel ({ 50, 60, 200, 150 });
    maximised.XmaximizePanel();
    // One capture serves both refusals because their wording differs: the maximised child is
    // refused for its state, the parent for being top level.
    auto& log = xcaptureLog (XLogLevelError);
    maximised.XtilePanel (2, 1);
    parentPanel->XtilePanel (2, 1);
    EXPECT_EQ (log.XcountLinesContaining ("XBaseTitleBarPanel::XtilePanel: Cannot go to tile mode when in maximized state"), 1);
    EXPECT_EQ (log.XcountLinesContaining ("XBaseTitleBarPanel::XtilePanel: Cannot perform tile for top level"), 1);
    EXPECT_FALSE (maximised.XisTiled());
    EXPECT_FALSE (parentPanel->XisTiled());
}

// Four panels tiled 4/1 ... 4/4 cover the area in two rows of two: on screen the 2-pixel dark grey
// outlines of neighbours meet without overlap, with the content's grey either side.
TEST_F (XBaseTitleBarPanelTest, FourTilesMeetWithoutOverlap)
{
    xsetChildArea (600, 400);
    Array<XEditorPanel*> tiles;
    for (int i = 0; i < 4; ++i)
        tiles.add (&xaddChildPanel ({ 30 * i, 20 + 30 * i, 200, 150 }));
    for (int i = 0; i < 4; ++i)
        tiles[i]->XtilePanel (4, i + 1);
    GuiTestSupport::pumpMessages (20);

    EXPECT_EQ (tiles[0]->getBounds(), Rectangle<int> (2, 17, 300, 200));
    EXPECT_EQ (tiles[1]->getBounds(), Rectangle<int> (302, 17, 300, 200));
    EXPECT_EQ (tiles[2]->getBounds(), Rectangle<int> (2, 217, 300, 200));
    EXPECT_EQ (tiles[3]->getBounds(), Rectangle<int> (302, 217, 300, 200));

    const auto screen = xscreenshot ("XBaseTitleBarPanel_FourTiles");
    ASSERT_TRUE (screen.isValid());
    // Across the vertical seam at a content row, then across the horizontal seam at a column.
    struct Probe { Point<int> at; bool outline; };
    // The first tile covers x from 2 to 301, so its right outline is 300 and 301, and its
    // neighbour's left outline is 302 and 303. That makes a dark band of exactly four pixels, with
    // content at 299 and 304. The horizontal seam does the same at y = 215 to 218. The last row
    // probes the fourth tile's interior and its right outline, which ends at x = 601.
    const Probe probes[] = {
        { { 299, 100 }, false }, { { 300, 100 }, true }, { { 301, 100 }, true }, { { 302, 100 }, true }, { { 303, 100 }, true },
        { { 304, 100 }, false },
        { { 100, 214 }, false }, { { 100, 215 }, true }, { { 100, 216 }, true }, { { 100, 217 }, true }, { { 100, 218 }, true },
        { { 400, 300 }, false }, { { 600, 300 }, true }, { { 601, 300 }, true },
    };
    for (const auto& p : probes)
    {
        // Probe points are relative to the panel passed in, here the parent, so they can be read
        // straight against the tile bounds above.
        const auto pixel = xpanelPixel (screen, *parentPanel, p.at);
        EXPECT_TRUE (xnear (pixel, p.outline ? C_outline : C_contentBackground))
            << p.at.toString() << " is " << xdescribe (pixel) << (p.outline ? " (outline expected)" : " (content expected)");
    }
}

// Real title-bar drags: 10-pixel steps toward zero, stops at the left edge and under the parent's
// bar, and at the far sides; a top-level panel ignores drags. Each drag writes the position into
// the editing attributes (mode 0).
TEST_F (XBaseTitleBarPanelTest, TitleDragsMoveInTenPixelSteps)
{
    struct Case { int dx; int dy; Point<int> expected; };
    // The drag distance is cut to whole tens toward zero: 17 gives 10, -17 gives -10, and 9 gives
    // no move. The limits then apply: -130 would put x at -30, which stops at 0, while y stops at
    // 17, just under the parent's bar.
    const Case cases[] = {
        { 17, 0, { 110, 100 } }, { -17, 0, { 90, 100 } }, { 0, 17, { 100, 110 } }, { 0, -17, { 100, 90 } },
        { 9, 9, { 100, 100 } }, { -130, 0, { 0, 100 } }, { 0, -130, { 100, 17 } },
        // area 696 x 481 under a 15-pixel bar: x stops at 696 + 2 - 200, y at 15 + 481 + 2 - 150
        { 600, 0, { 498, 100 } }, { 0, 400, { 100, 348 } },
    };

    XComponentEditingAttributes attributes;
    auto& panel = xaddChildPanel ({ 100, 100, 200, 150 });
    panel.XsetEditingComponentAttributePtr (&attributes);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.dx) + ", " + String (c.dy));
        // Puts the panel back at its start, since drags would otherwise add up and the expected
        // positions assume (100, 100).
        panel.XsetSizeAndPosition (100, 100, 200, 150);
        ASSERT_TRUE (xdragTitle (panel, c.dx, c.dy));
        EXPECT_EQ (panel.getPosition(), c.expected);
        EXPECT_EQ (panel.getWidth(), 200);
        int x = -1, y = -1;
        panel.XgetPosition (x, y);
        // The position is checked in three places, the component, the panel's own getter and the
        // editing attributes, because all three must agree after a drag.
        EXPECT_EQ (Point<int> (x, y), c.expected);
        EXPECT_EQ (Point<int> (attributes.x, attributes.y), c.expected);
        EXPECT_TRUE (panel.XgetScrollWindow()->isVisible()) << "the content is back after the drag";
    }

    const auto before = parentPanel->getBounds();
    ASSERT_TRUE (xdragTitle (*parentPanel, 40, 30));
    EXPECT_EQ (parentPanel->getBounds(), before) << "a top-level panel stays";
}

// While a drag is under way the content is hidden and the panel shows as a 70 % pink block over
// what lies behind it.
TEST_F (XBaseTitleBarPanelTest, MidDragThePanelIsATranslucentPinkBlock)
{
    auto& panel = xaddChildPanel ({ 100, 100, 200, 150 });
    const auto from = xtitleScreenPoint (panel);
    ASSERT_TRUE (xmoveTo (from));
    GuiTestSupport::pumpMessages (20);
    ASSERT_TRUE (GuiTestSupport::runXdotool ({ "mousedown", "1" }));
    GuiTestSupport::pumpMessages (20);
    // Four steps of 5 pixels add up to 20 both ways, a whole number of 10-pixel moves, so the
    // panel must reach (120, 120) with the button still down.
    for (int step = 1; step <= 4; ++step)
    {
        ASSERT_TRUE (xmoveTo (from + Point<int> (5 * step, 5 * step)));
        GuiTestSupport::pumpMessages (20);
    }
    // The moves come back as window events at their own pace, so the test waits for the position
    // before it allows time for the repaint and takes the screenshot.
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&panel] { return panel.getPosition() == Point<int> (120, 120); }));
    GuiTestSupport::pumpMessages (60);
    const auto screen = xscreenshot ("XBaseTitleBarPanel_MidDrag");
    // The button is released before the screenshot is checked; a failed ASSERT returns from the
    // test and would otherwise leave the mouse pressed for whatever runs next.
    ASSERT_TRUE (GuiTestSupport::runXdotool ({ "mouseup", "1" }));
    GuiTestSupport::pumpMessages (20);

    ASSERT_TRUE (screen.isValid());
    // Seventy per cent pink over the content grey gives roughly (240, 196, 204). Plain grey has a
    // red of 205 and solid pink one of 255, so neither passes with a tolerance of 4.
    const auto pink = C_contentBackground.interpolatedWith (Colours::pink, 0.7f);
    for (const auto at : { Point<int> (20, 60), Point<int> (150, 120), Point<int> (190, 140) })
    {
        const auto pixel = xpanelPixel (screen, panel, at);
        EXPECT_TRUE (xnear (pixel, pink)) << at.toString() << " is " << xdescribe (pixel);
    }
    EXPECT_TRUE (panel.XgetScrollWindow()->isVisible());
}

// XsetSizeAndPosition keeps the panel inside its parent's area, as wide as it can be.
TEST_F (XBaseTitleBarPanelTest, SizeAndPositionKeepThePanelInItsArea)
{
    struct Case { int areaWidth; Rectangle<int> asked; Rectangle<int> expected; };
    // The width is first limited to the area but not below 120, then the position is pulled back.
    // Asking for 300 at x = 500 in a 400 area gives x = 400 - 300 = 100. In a 100-wide area the
    // minimum of 120 wins and x becomes 100 - 120 = -20. Height works alike: 900 becomes 400 at y
    // = 0. Unlike the far limits of a drag, these leave out the outline and bar offsets.
    const Case cases[] = {
        { 400, { 500, 0, 300, 100 }, { 100, 0, 300, 100 } },
        { 400, { 500, 0, 500, 100 }, { 0, 0, 400, 100 } },
        { 100, { 500, 0, 300, 100 }, { -20, 0, 120, 100 } },
        { 400, { 20, 30, 200, 100 }, { 20, 30, 200, 100 } },
        { 400, { 20, 350, 200, 100 }, { 20, 300, 200, 100 } },
        { 400, { 20, 30, 200, 900 }, { 20, 0, 200, 400 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.areaWidth) + " " + c.asked.toString());
        xsetChildArea (c.areaWidth, 400);
        auto& panel = xaddChildPanel();
        panel.XsetSizeAndPosition (c.asked.getX(), c.asked.getY(), c.asked.getWidth(), c.asked.getHeight());
        EXPECT_EQ (panel.getBounds(), c.expected);
        // The normal bounds must hold the adjusted rectangle and not the requested one, because
        // they are the bounds kept for a panel in its ordinary state.
        EXPECT_EQ (panel.XgetNormalBounds(), c.expected);
    }
}

// Maximise and restore by real clicks; hiding a maximised panel restores it, with its
// maximise button back.
TEST_F (XBaseTitleBarPanelTest, MaximiseRestoreAndHideWhileMaximised)
{
    auto& panel = xaddChildPanel ({ 100, 100, 200, 150 });
    ASSERT_TRUE (xclickTitleButton (panel, KorvelTitleBarMaximize));
    EXPECT_TRUE (panel.XisMaximized());
    // The maximised panel fills the child area: 696 x 481 starting at (2, 17).
    EXPECT_EQ (panel.getBounds(), Rectangle<int> (2, 17, 696, 481));
    int w = 0, h = 0;
    panel.XgetSize (w, h);
    EXPECT_EQ (Point<int> (w, h), Point<int> (696, 481));

    ASSERT_TRUE (xclickTitleButton (panel, KorvelTitleBarResumeWindow));
    EXPECT_FALSE (panel.XisMaximized());
    EXPECT_EQ (panel.getBounds(), Rectangle<int> (100, 100, 200, 150));

    ASSERT_TRUE (xclickTitleButton (panel, KorvelTitleBarMaximize));
    ASSERT_TRUE (panel.XisMaximized());
    // Hidden straight from the maximised state, with no restore click in between, so hiding itself
    // has to bring back the earlier bounds and swap the two buttons.
    panel.XhidePanel();
    EXPECT_TRUE (panel.XisPanelHidden());
    EXPECT_FALSE (panel.XisPanelVisible());
    EXPECT_FALSE (panel.XisMaximized());
    EXPECT_EQ (panel.getBounds(), Rectangle<int> (100, 100, 200, 150));
    EXPECT_TRUE (panel.XgetTitleBar()->XgetButton (KorvelTitleBarMaximize)->isVisible());
    EXPECT_FALSE (panel.XgetTitleBar()->XgetButton (KorvelTitleBarResumeWindow)->isVisible());

    panel.XshowPanel();
    EXPECT_TRUE (panel.XisPanelVisible());
    EXPECT_TRUE (panel.XisSelected()) << "a panel shown again is selected";
}

// In mode 1 moves, resizes, drags and zoom leave the editing attributes and the content's modified
// flag alone; in mode 0 each writes the attributes and marks the content modified.
TEST_F (XBaseTitleBarPanelTest, OnlyEditingModeWritesTheAttributes)
{
    struct Operation { const char* name; std::function<void (XEditorPanel&)> run; };
    // The operations cover separate routes to the attributes: direct calls, a real title drag and
    // the zoom. The 27-pixel drag moves the panel by 20, and the zoom changes the scale alone.
    const Operation operations[] = {
        { "move and size", [] (XEditorPanel& p) { p.XsetSizeAndPosition (150, 120, 260, 180); } },
        { "move", [] (XEditorPanel& p) { p.XsetPosition (160, 130); } },
        { "drag", [] (XEditorPanel& p) { xdragTitle (p, 27, 0); } },
        { "zoom", [] (XEditorPanel& p) { p.XsetContentZoomScale (0.5f); GuiTestSupport::pumpMessages (10); } },
    };

    for (const auto mode : { KorvelGUIRunTimeMode, KorvelGUIEditingMode })
    {
        for (const auto& operation : operations)
        {
            SCOPED_TRACE (String (operation.name) + " in mode " + String ((int) mode));
            auto& page = xpage (false, 400, 300);
            XComponentEditingAttributes attributes;
            auto& panel = xaddChildPanel ({ 100, 100, 200, 150 });
            auto& editor = xhostEditor (C_pageEditorID, page, &panel);
            panel.XsetEditingComponentAttributePtr (&attributes);
            panel.XsetPanelOperatingMode (mode, 0, nullptr);
            // Hosting the editor and setting the mode may touch the flags or the attributes, so
            // everything is reset after the setup and just before the operation. Whatever differs
            // afterwards is the operation's doing.
            editor.XsetModifiedState (false);
            page.XsetModifiedState (false);
            attributes.x = attributes.y = attributes.width = attributes.height = 0;
            attributes.scale = 1.0;

            operation.run (panel);
            GuiTestSupport::pumpMessages (10);
            // Zeros and a scale of 1.0 act as markers for "not written"; the operations all lead
            // to other values, so one changed field is enough to show a write.
            const bool written = attributes.x != 0 || attributes.y != 0 || attributes.width != 0 || attributes.scale != 1.0;
            EXPECT_EQ (written, mode == KorvelGUIEditingMode);
            EXPECT_EQ (editor.XisContentModified(), mode == KorvelGUIEditingMode);
            // The attributes end with this pass of the loop, so the panel must let go of its
            // pointer first.
            panel.XsetEditingComponentAttributePtr (nullptr);
        }
    }
}

// Panels sort top to bottom, then left to right; null compares equal.
TEST_F (XBaseTitleBarPanelTest, PanelsSortByPosition)
{
    struct Case { Point<int> a; Point<int> b; int expected; };
    // The second pair shows that the vertical position decides first: (300, 20) comes before (10,
    // 40) although it lies further right. The horizontal position counts only when the vertical
    // ones are equal.
    const Case cases[] = {
        { { 10, 20 }, { 10, 40 }, -1 }, { { 300, 20 }, { 10, 40 }, -1 }, { { 10, 40 }, { 300, 20 }, 1 },
        { { 10, 40 }, { 20, 40 }, -1 }, { { 20, 40 }, { 10, 40 }, 1 }, { { 30, 40 }, { 30, 40 }, 0 },
    };
    // At 150 x 100 the panels fit at every position in the table, so keeping them inside the
    // parent does not shift the values being compared.
    auto& a = xaddChildPanel ({ 0, 20, 150, 100 });
    auto& b = xaddChildPanel ({ 0, 20, 150, 100 });
    for (const auto& c : cases)
    {
        a.XsetPosition (c.a.x, c.a.y);
        b.XsetPosition (c.b.x, c.b.y);
        EXPECT_EQ (XPanelPositionComparator::compareElements (&a, &b), c.expected) << c.a.toString() << " / " << c.b.toString();
    }
    EXPECT_EQ (XPanelPositionComparator::compareElements (nullptr, &b), 0);
    EXPECT_EQ (XPanelPositionComparator::compareElements (&a, nullptr), 0);
}

// The base's buttons: close and save go to every listener, the one added last first; maximise and
// restore act; any other button is logged.
TEST_F (XBaseTitleBarPanelTest, TitleButtonsReachTheListenersLastAddedFirst)
{
    auto& panel = xaddChildPanel<XBaseTitleBarPanel> ({ 100, 100, 200, 150 });
    // Both listeners write to one journal, which makes the order between them visible; separate
    // lists would show only what each received.
    StringArray journal;
    XRecordingPanelListener first ("first"), second ("second");
    first.journal = &journal;
    second.journal = &journal;
    panel.XaddPanelListener (&first);
    panel.XaddPanelListener (&second);
    // Adding a listener a second time neither duplicates it nor moves it: the journal holds one
    // "first" entry per event, still after "second". Adding null must leave the list unchanged
    // too.
    panel.XaddPanelListener (&first);
    panel.XaddPanelListener (nullptr);

    ASSERT_TRUE (xclickTitleButton (panel, KorvelTitleBarClose));
    panel.XtitleButtonActionHandler (KorvelTitleBarSave);
    panel.XdisplayPresetModifiedRequest (7);
    panel.XdisplaySelectedRequest (nullptr);
    EXPECT_EQ (journal, StringArray ({ "second close", "first close", "second save", "first save", "second preset 7",
                                       "first preset 7", "second selected", "first selected" }));
    EXPECT_EQ (first.panels[0], &panel);

    panel.XremovePanelListener (&second);
    journal.clear();
    auto& log = xcaptureLog (XLogLevelError);
    // The tile button is not handled by the base, so it is logged and reaches no listener; the
    // journal below holds just the close that follows it.
    panel.XtitleButtonActionHandler (KorvelTitleBarTile);
    panel.XtitleButtonActionHandler (KorvelTitleBarClose);
    EXPECT_EQ (log.XcountLinesContaining ("XBaseTitleBarPanel::XtitleButtonActionHandler: Unexpected title bar button ID:4"), 1);
    EXPECT_EQ (journal, StringArray ({ "first close" }));
}

// The zoom slider follows the content scale and the displays' zoom steps, held to 0.3 ... 1.0.
TEST_F (XBaseTitleBarPanelTest, ZoomFollowsTheSliderRange)
{
    auto& panel = xaddChildPanel ({ 100, 100, 200, 150 });
    struct Case { std::function<void ()> run; double expected; };
    // The cases run in order on one panel and build on each other: 0.5, then 0.5 + 0.25 = 0.75,
    // then 1.75 held to 1.0, then 0.1 raised to 0.3. The NaN case starts from 0.3, so its 1.0
    // shows a reset and not a value left in place.
    const Case cases[] = {
        { [&panel] { panel.XsetContentZoomScale (0.5f); }, 0.5 },
        { [&panel] { panel.XdisplayZoomChangeRequest (0.25f); }, 0.75 },
        { [&panel] { panel.XdisplayZoomChangeRequest (1.0f); }, 1.0 },
        { [&panel] { panel.XsetContentZoomScale (0.1f); }, 0.3 },
        { [&panel] { panel.XsetContentZoomScale (std::numeric_limits<float>::quiet_NaN()); }, 1.0 },
        { [&panel] { panel.XdisplayZoomChangeRequest (std::numeric_limits<float>::infinity()); }, 1.0 },
    };
    for (const auto& c : cases)
    {
        c.run();
        GuiTestSupport::pumpMessages (10);
        double scale = 0;
        panel.XgetZoomScale (scale);
        EXPECT_DOUBLE_EQ (scale, c.expected);
    }
}

// A scale read from editing attributes: none or no number reads 1.0, others are held to 0.3 ... 1.0.
TEST_F (XBaseTitleBarPanelTest, AttributeScalesAreHeldToTheSliderRange)
{
    struct Case { double stored; double expected; };
    // Finite values are clamped, so -4.0 gives 0.3 and 1e300 gives 1.0. Values that are not finite
    // count as no scale at all, which is why negative infinity gives 1.0 and not the lower limit.
    const Case cases[] = {
        { 0.5, 0.5 }, { 1.0, 1.0 }, { 0.3, 0.3 }, { 0.0, 0.3 }, { -4.0, 0.3 }, { 1.5, 1.0 }, { 1e300, 1.0 },
        { std::numeric_limits<double>::quiet_NaN(), 1.0 }, { std::numeric_limits<double>::infinity(), 1.0 },
        { -std::numeric_limits<double>::infinity(), 1.0 },
    };
    EXPECT_EQ (XBaseTitleBarPanel::XgetAttributeZoomScale (nullptr), 1.0);
    for (const auto& c : cases)
    {
        XComponentEditingAttributes attributes;
        attributes.scale = c.stored;
        EXPECT_EQ (XBaseTitleBarPanel::XgetAttributeZoomScale (&attributes), c.expected) << c.stored;
    }
}

// Placement figures read from a project file may be anything: the panel still lands inside its
// parent at least 120 x 50, and the zoomed content keeps a finite size.
TEST_F (XBaseTitleBarPanelTest, AttributesFromAFileOfAnyValueKeepThePanelInside)
{
    constexpr int big = std::numeric_limits<int>::max();
    constexpr int small = std::numeric_limits<int>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { int x, y, width, height; double scale; };
    // The extreme integers would overflow a plain x + width or a subtraction of the same kind. The
    // last row is smaller than the minimum and close to the far corner, so the panel has to grow
    // and then move back to stay inside.
    const Case cases[] = {
        { big, big, big, big, nan }, { small, small, small, small, 1e300 }, { -1, -1, -1, -1, -1e300 },
        { 0, 0, 0, 0, 0.0 }, { big, 10, 200, big, std::numeric_limits<double>::infinity() }, { 100, 50, 300, 200, 0.5 },
        { 690, 470, 10, 10, 0.3 },
    };

    auto& page = xpage (false, 800, 600);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.x) + " " + String (c.y) + " " + String (c.width) + " " + String (c.height) + " " + String (c.scale));
        XComponentEditingAttributes attributes;
        attributes.x = c.x;
        attributes.y = c.y;
        attributes.width = c.width;
        attributes.height = c.height;
        attributes.scale = c.scale;

        auto& panel = xaddChildPanel();
        auto& editor = xhostEditor (C_pageEditorID, page, &panel);
        panel.XsetEditingComponentAttributePtr (&attributes);
        panel.XsetSizeAndPosition (attributes.x, attributes.y, attributes.width, attributes.height);
        // The scale passes through XgetAttributeZoomScale before the cast: a double such as 1e300
        // does not fit in a float, while the held range of 0.3 to 1.0 does.
        panel.XsetContentZoomScale (static_cast<float> (XBaseTitleBarPanel::XgetAttributeZoomScale (&attributes)));
        panel.XupdateEditorZoomFactor();
        // The drag handlers are called directly because no real pointer could deliver distances
        // this large. Start, event and end keep the order of a real drag.
        panel.XtitleDragStartHandler();
        panel.XtitleDragEventHandler (big, small);
        panel.XtitleDragEndHandler();
        GuiTestSupport::pumpMessages (10);

        // Checked against the parent's whole local bounds, outline and bar included, as a placed
        // panel may start at 0 and not at (2, 17).
        EXPECT_TRUE (parentPanel->getLocalBounds().contains (panel.getBounds())) << panel.getBounds().toString();
        EXPECT_GE (panel.getWidth(), XBaseTitleBarPanel::C_minimumWidth);
        EXPECT_GE (panel.getHeight(), XBaseTitleBarPanel::C_minimumHeight);
        const auto content = panel.XgetContentComponent()->getBounds();
        EXPECT_GE (content.getWidth(), 0);
        // The page is 800 wide and the scale is at most 1.0, so the zoomed content can never be
        // wider than 800.
        EXPECT_LE (content.getWidth(), 800);
        const auto transform = editor.getTransform();
        // The horizontal factor of the editor's transform is the scale actually applied, so a NaN
        // or an unclamped value that slipped through the earlier calls would show here.
        EXPECT_TRUE (std::isfinite (transform.mat00) && transform.mat00 >= 0.3f && transform.mat00 <= 1.0f) << transform.mat00;
        panel.XsetEditingComponentAttributePtr (nullptr);
    }
}
