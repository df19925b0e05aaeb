/*
 * Exercises two side panels in a real desktop window, with real pointer input, layout checks and
 * pixels read back from screenshots. The checks on what the panels share loop over a small table
 * holding one entry per panel, and the last two tests cover what is particular to each panel. The
 * panels are single instances reached through static getters, so a panel outlives the test body
 * unless it is cleared; the fixture's teardown clears whatever a test leaves behind. Positions are
 * worked out in panel coordinates and turned into screen coordinates just before a click, a drag
 * or a pixel lookup.
 */
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "../../KorvelGUIComponent/KorvelEditorGUIComponent/XComponentSelectionTestSupport.h"
#include "../../KorvelGUIComponent/KorvelBaseGUIComponent/XSchematicViewTestSupport.h"

namespace XSidePanelsTest
{
    using namespace XComponentSelectionTest;

    // Real X clicks and drags, the pointer possibly already on the spot.
    struct XRealInput : XSchematicViewTest::XSchematicViewFixture
    {
        using XSchematicViewFixture::xdrag;
        using XSchematicViewFixture::xclick;
    };

    // Hears the panels' resize reports.
    class XResizeRecorder : public XTopLevelPanelResizeListener
    {
    public:
        // Adds one entry per report, so comparing the whole array checks both how many reports
        // came and which panel they named.
        void XtopLevelPanelResizedHandler (KorvelTopLevelPanelType type) override    { types.add ((int) type); }
        Array<int> types;
    };

    // A white window, so that what a panel leaves unpainted shows white.
    class XWhiteWindow : public Component
    {
    public:
        void paint (Graphics& g) override    { g.fillAll (Colours::white); }
    };

    // What differs between the two side panels as the tests see it: how one is made, got and
    // cleared, and where its frame puts things.
    struct XPanelKind
    {
        // Used only to label failures, because both panels run inside the same test body.
        String name;
        // Hands out the single instance; repeated calls give the same panel until `clear` has run.
        std::function<XSidePanelFrame* ()> get;
        std::function<XSidePanelFrame* ()> existing;
        std::function<void ()> clear;
        // The value the panel passes to its resize listeners; it also keeps the two panels'
        // screenshot names apart.
        KorvelTopLevelPanelType type;
        // True when the panel is resized at its right edge and its left edge stays put. The arrow
        // button sits on the same side as the border, and the title takes the rest of the row.
        bool borderOnRight;
        XLabelTextID title;
    };

    // The order is relied on: the last two tests take entry 0 as the component library and entry 1
    // as the property panel and cast the result to that class.
    inline std::vector<XPanelKind> xpanelKinds()
    {
        return {
            { "component library", [] { return XComponentSelectionPanel::XgetInstance(); },
              [] { return XComponentSelectionPanel::XgetExistingInstance(); }, [] { XComponentSelectionPanel::XclearInstance(); },
              KorvelTopLevelComponentSelectionPanel, true, 238 },
            { "object property", [] { return XObjectPropertyPanel::XgetInstance(); },
              [] { return XObjectPropertyPanel::XgetExistingInstance(); }, [] { XObjectPropertyPanel::XclearInstance(); },
              KorvelTopLevelObjectPropertyPanel, false, 239 },
        };
    }

    /*  A side panel in a real window at a known place, over the palette's test tables. */
    class XSidePanelsTest : public XPaletteFixture
    {
    protected:
        void SetUp() override
        {
            // Comes first, so the display requirement is met before the fixture or the window is
            // set up.
            PALVET_REQUIRE_DISPLAY();
            XPaletteFixture::SetUp();
            // Opaque promises that paint() covers the whole area, which the white fill does. It is
            // set before addToDesktop so that the native window is created without transparency.
            window.setOpaque (true);
            window.setBounds (C_windowX, C_windowY, C_windowWidth, C_windowHeight);
            // Style 0 asks for no title bar or frame, so the content starts exactly at the window
            // position and the screen coordinates in the tests hold.
            window.addToDesktop (0);
            window.setVisible (true);
        }

        void TearDown() override
        {
            // Also covers a test that stopped at a failed ASSERT before its own clear. Clearing a
            // panel that does not exist is allowed, so both kinds can be cleared whichever one the
            // test used. The panels go while their parent window is still there.
            for (auto& kind : xpanelKinds())
                kind.clear();
            window.removeFromDesktop();
            XPaletteFixture::TearDown();
            // Lets messages still queued from the closed window run now instead of during the next
            // test.
            GuiTestSupport::pumpMessages (10);
        }

        // The panel of that kind, placed in the window.
        XSidePanelFrame& xplace (const XPanelKind& kind, Rectangle<int> bounds)
        {
            // The window only becomes the parent and does not own the panel; `clear` is what ends
            // it. The returned reference must not be used after that.
            auto* panel = kind.get();
            window.addAndMakeVisible (panel);
            panel->setBounds (bounds);
            // Gives the window time to show the panel at its new place before real input or a
            // screenshot depends on it.
            GuiTestSupport::pumpMessages (30);
            return *panel;
        }

        // Looks at direct children only, with `local` in the panel's coordinates, and returns the
        // first visible match from back to front. Filtering by type matters: the border component
        // spans the whole panel and would otherwise match at any point.
        template <class Child>
        static Child* xchildAt (Component& panel, Point<int> local)
        {
            for (auto* child : panel.getChildren())
                if (auto* match = dynamic_cast<Child*> (child); match != nullptr && child->isVisible() && child->getBounds().contains (local))
                    return match;
            return nullptr;
        }

        // Finds the notice by its text and also finds it while hidden. Null therefore means that
        // there is no such label, which the tests keep apart from one that is merely invisible.
        static Label* xnotice (Component& panel)
        {
            return GuiTestSupport::findChild<Label> (panel, [] (Label& label) { return label.getText() == XLabelText::XgetLabel (274); });
        }

        static Label* xtitle (Component& panel, XLabelTextID title)
        {
            return GuiTestSupport::findChild<Label> (panel, [title] (Label& label) { return label.getText() == XLabelText::XgetLabel (title); });
        }

        // The window has room for the largest layouts used: a panel at x 300 dragged to the
        // maximum width of 350 ends at 650 of 760, and the tallest panel takes 480 of 500.
        static constexpr int C_windowX = 40;
        static constexpr int C_windowY = 30;
        static constexpr int C_windowWidth = 760;
        static constexpr int C_windowHeight = 500;

        XWhiteWindow window;
    };
}

using namespace XSidePanelsTest;

//==============================================================================
TEST_F (XSidePanelsTest, DraggingTheBorderKeepsTheWidthBetween100And350)
{
    for (auto& kind : xpanelKinds())
    {
        SCOPED_TRACE (kind.name);
        auto& panel = xplace (kind, { 300, 0, 200, 400 });
        // Worked out afresh at each call, since the border moves with every drag. The point lies
        // one or two pixels inside the panel so that the press lands on the resize border.
        const auto edge = [&panel, &kind] {
            return panel.localPointToGlobal (Point<int> (kind.borderOnRight ? panel.getWidth() - 2 : 1, 200));
        };
        // Outwards far past the maximum, then inwards far past the minimum.
        const int outwards = kind.borderOnRight ? 300 : -280;
        // From a width of 200, the right border would reach 200 + 300 = 500 and the left one 200 +
        // 280 = 480, so both must stop at 350.
        ASSERT_TRUE (XRealInput::xdrag (edge(), edge() + Point<int> (outwards, 0)));
        EXPECT_EQ (panel.getWidth(), 350);
        // The edge opposite the border must not move: the left edge stays at 300, or the right
        // edge at 300 + 200 = 500.
        EXPECT_EQ (kind.borderOnRight ? panel.getX() : panel.getRight(), kind.borderOnRight ? 300 : 500);
        // Dragging back from 350 would leave 50 or 70, both under the minimum of 100.
        ASSERT_TRUE (XRealInput::xdrag (edge(), edge() - Point<int> (outwards, 0)));
        EXPECT_EQ (panel.getWidth(), 100);
        EXPECT_EQ (kind.borderOnRight ? panel.getX() : panel.getRight(), kind.borderOnRight ? 300 : 500);
        GuiTestSupport::screenshot ("side-panel-narrowest-" + String ((int) kind.type));
        // Takes this panel out of the window before the next kind is placed at the same spot.
        kind.clear();
    }
}

TEST_F (XSidePanelsTest, TheFrameLaysOutItsTitleRowAndReportsEveryLayout)
{
    for (auto& kind : xpanelKinds())
    {
        SCOPED_TRACE (kind.name);
        XResizeRecorder recorder;
        // Fetched directly instead of through xplace, so that the recorder is listening before the
        // first setBounds.
        auto* panel = kind.get();
        panel->XaddPanelResizeListener (&recorder);
        // Adding the same listener again must not double the reports; the single entry expected
        // below proves it.
        panel->XaddPanelResizeListener (&recorder);
        window.addAndMakeVisible (panel);
        panel->setBounds (100, 0, 240, 400);
        // Array<int> (x) is an array holding the one element x, not an array of x elements.
        EXPECT_EQ (recorder.types, Array<int> ((int) kind.type));

        const int w = 240, h = 400;
        auto* title = xtitle (*panel, kind.title);
        ASSERT_NE (title, nullptr);
        // The 20-pixel arrow takes one end of the title row, leaving 220 of the 240 for the title.
        // The title starts at 0 when the border is on the right and at 20 when it is on the left.
        EXPECT_EQ (title->getBounds(), kind.borderOnRight ? Rectangle<int> (0, 0, w - 20, 20) : Rectangle<int> (20, 0, w - 20, 20));
        auto* arrow = xchildAt<ImageButton> (*panel, kind.borderOnRight ? Point<int> (w - 10, 10) : Point<int> (10, 10));
        ASSERT_NE (arrow, nullptr);
        EXPECT_EQ (arrow->getBounds().getWidth(), 20);
        // The border component covers the entire panel, but JUCE lets it take the mouse only along
        // its border, so the controls inside still get their clicks.
        EXPECT_EQ (GuiTestSupport::findChild<ResizableBorderComponent> (*panel)->getBounds(), Rectangle<int> (0, 0, w, h));

        const Image screen = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("side-panel-" + String ((int) kind.type)));
        ASSERT_TRUE (screen.isValid());
        const auto origin = panel->localPointToGlobal (Point<int>());
        // The title row's grey, and the arrow drawn where the frame puts it.
        EXPECT_EQ (GuiTestSupport::pixelAt (screen, origin.x + w / 2, origin.y + 2), 0xff828282u);
        // Searches the inner 16 by 16 pixels of the button and stops at the first one that is not
        // the row's grey, so the test does not depend on the arrow's exact shape.
        bool arrowDrawn = false;
        for (int x = 2; x < 18 && ! arrowDrawn; ++x)
            for (int y = 2; y < 18 && ! arrowDrawn; ++y)
                arrowDrawn = GuiTestSupport::pixelAt (screen, origin.x + arrow->getX() + x, origin.y + y) != 0xff828282u;
        EXPECT_TRUE (arrowDrawn);
        // The recorder is local to this pass of the loop, so it is taken off the panel before it
        // goes out of scope.
        panel->XremovePanelResizeListener (&recorder);
        kind.clear();
    }
}

TEST_F (XSidePanelsTest, MinimisingTwiceTellsTheListenersOnceAndTheStripRestores)
{
    for (auto& kind : xpanelKinds())
    {
        SCOPED_TRACE (kind.name);
        auto& panel = xplace (kind, { 200, 0, 240, 400 });
        // Added after the panel was placed, so the report of that first layout is not counted
        // here.
        XResizeRecorder recorder;
        panel.XaddPanelResizeListener (&recorder);

        panel.XsetMinimizedState (true);
        // Setting the state it already has must change nothing and send no second report.
        panel.XsetMinimizedState (true);
        EXPECT_TRUE (panel.XgetMinimizedState());
        EXPECT_EQ (recorder.types, Array<int> ((int) kind.type));
        auto* strip = GuiTestSupport::findChild<XClickableLabel> (panel);
        ASSERT_NE (strip, nullptr);
        EXPECT_TRUE (strip->isVisible());
        // The strip fills all that lies below the 20-pixel title row: 400 - 20 = 380.
        EXPECT_EQ (strip->getBounds(), Rectangle<int> (0, 20, 240, 380));
        auto* turned = GuiTestSupport::findChild<XRotatableLabel> (panel);
        ASSERT_NE (turned, nullptr);
        EXPECT_TRUE (turned->isVisible());
        EXPECT_EQ (turned->XgetLabelText(), XLabelText::XgetLabel (kind.title));

        // A real click on the strip below the title row restores.
        ASSERT_TRUE (XRealInput::xclick (panel.localPointToGlobal (Point<int> (120, 200))));
        // Real input arrives through the message loop, so the new state has to be waited for.
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&panel] { return ! panel.XgetMinimizedState(); }));
        EXPECT_FALSE (strip->isVisible());
        EXPECT_EQ (recorder.types, Array<int> ((int) kind.type, (int) kind.type));
        // Already restored by the click, so the count stays at two: one minimise and one restore.
        panel.XsetMinimizedState (false);
        EXPECT_EQ (recorder.types.size(), 2);

        // The arrow buttons minimise and restore.
        const Point<int> arrowAt = kind.borderOnRight ? Point<int> (230, 10) : Point<int> (10, 10);
        ASSERT_TRUE (XRealInput::xclick (panel.localPointToGlobal (arrowAt)));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&panel] { return panel.XgetMinimizedState(); }));
        GuiTestSupport::screenshot ("side-panel-minimised-" + String ((int) kind.type));
        // The same point works in both states, because the arrow keeps its place when the panel is
        // minimised. The pointer is already there for this second click.
        ASSERT_TRUE (XRealInput::xclick (panel.localPointToGlobal (arrowAt)));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&panel] { return ! panel.XgetMinimizedState(); }));
        // The two earlier reports plus one for each arrow click.
        EXPECT_EQ (recorder.types.size(), 4);
        panel.XremovePanelResizeListener (&recorder);
        kind.clear();
    }
}

TEST_F (XSidePanelsTest, TheOnlineNoticeFollowsTheModeAndTheMinimisedState)
{
    for (auto& kind : xpanelKinds())
    {
        SCOPED_TRACE (kind.name);
        auto& panel = xplace (kind, { 200, 0, 240, 400 });
        // In the starting mode the notice does not exist at all; it is not just hidden.
        EXPECT_EQ (xnotice (panel), nullptr);

        // Takes a new screenshot at each call and reads one pixel 10 above the panel's bottom
        // edge, well inside the area the notice covers. It gives 0 if the screenshot cannot be
        // loaded.
        const auto noticePixel = [&panel] {
            const Image screen = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("side-panel-notice"));
            const auto at = panel.localPointToGlobal (Point<int> (120, 390));
            return screen.isValid() ? GuiTestSupport::pixelAt (screen, at.x, at.y) : 0u;
        };
        // Taken before the mode changes, as the reference for both the darkening and the exact
        // return to the old colour at the end.
        const uint32 plain = noticePixel();

        panel.XsetPanelOperatingMode (KorvelGUIRunTimeMode);
        auto* notice = xnotice (panel);
        ASSERT_NE (notice, nullptr);
        EXPECT_TRUE (notice->isVisible());
        // JUCE draws the last child on top, so this index means the notice lies over all the
        // panel's other children.
        EXPECT_EQ (panel.getIndexOfChildComponent (notice), panel.getNumChildComponents() - 1);
        // The notice starts below the title row and leaves 3 pixels free on the border's side: 240
        // - 3 = 237 wide, or 234 + 3 from the left.
        EXPECT_EQ (notice->getBounds(), kind.borderOnRight ? Rectangle<int> (0, 20, 237, 380) : Rectangle<int> (3, 20, 234, 380));
        // The notice darkens what lies under it.
        const Colour covered (noticePixel());
        EXPECT_LT (covered.getBrightness(), Colour (plain).getBrightness() * 0.6f);

        panel.XsetMinimizedState (true);
        EXPECT_FALSE (notice->isVisible());
        panel.XsetMinimizedState (false);
        EXPECT_TRUE (notice->isVisible());

        // Going online while minimised keeps the notice hidden until the panel is restored.
        panel.XsetPanelOperatingMode (KorvelGUIEditingMode);
        // Leaving run-time mode drops the notice, so the `notice` pointer is not used after this
        // point and later checks look the label up again.
        EXPECT_EQ (xnotice (panel), nullptr);
        panel.XsetMinimizedState (true);
        panel.XsetPanelOperatingMode (KorvelGUIRunTimeMode);
        EXPECT_FALSE (xnotice (panel)->isVisible());
        panel.XsetMinimizedState (false);
        EXPECT_TRUE (xnotice (panel)->isVisible());
        panel.XsetPanelOperatingMode (KorvelGUIEditingMode);
        EXPECT_EQ (noticePixel(), plain);
        kind.clear();
    }
}

TEST_F (XSidePanelsTest, TheComponentLibraryPassesThePaletteThroughAndSavesItsOpenBranches)
{
    // Nothing to clear before the first panel.
    XComponentSelectionPanel::XclearInstance();
    EXPECT_EQ (XComponentSelectionPanel::XgetExistingInstance(), nullptr);

    // The temporary table lives until the end of this statement, which is enough because xplace
    // keeps nothing of the entry. A reference cast throws if the panel is of another class.
    auto& panel = dynamic_cast<XComponentSelectionPanel&> (xplace (xpanelKinds()[0], { 0, 0, 260, 480 }));
    EXPECT_EQ (XComponentSelectionPanel::XgetExistingInstance(), &panel);
    EXPECT_EQ (XComponentSelectionPanel::XgetInstance(), &panel);
    auto& palette = panel.XgetSelectionDisplay();
    EXPECT_EQ (palette.getBounds(), Rectangle<int> (0, 20, 260, 460));

    panel.XsetSelectionTree ((KorvelSelectionPanelTreeItems) 1);
    EXPECT_EQ (xname (xroot (palette)->getSubItem (0)), "Devices");
    panel.XsetProjectType (3);
    EXPECT_EQ (palette.XgetProjectType(), 3);

    // Online, the palette's tree is hidden under the notice.
    panel.XsetPanelOperatingMode (KorvelGUIRunTimeMode);
    EXPECT_FALSE (xtreeView (palette)->isVisible());
    panel.XsetPanelOperatingMode (KorvelGUIEditingMode);
    EXPECT_TRUE (xtreeView (palette)->isVisible());

    // Clearing saves the open branches; the next panel opens them again.
    xfind (xroot (palette), { "Devices", "Acme" })->setOpen (true);
    // One branch is opened and another closed, so that the saved text and the next panel show both
    // changes.
    xfind (xroot (palette), { "Other System Components" })->setOpen (false);
    XComponentSelectionPanel::XclearInstance();
    EXPECT_EQ (XComponentSelectionPanel::XgetExistingInstance(), nullptr);
    // Only open branches are listed, each with its full path, and children come before their
    // parent. The branch just closed is therefore missing.
    EXPECT_EQ (XSystemSetting::XgetInstance()->SYSTEM_CABRELON_BRAND_TREE, String ("(Devices->Korvel)(Devices->Acme)(Devices)"));

    // The earlier `panel` and `palette` references ended with the clear, so everything is reached
    // through the new instance. It is never put in the window, as the tree can be checked without
    // being shown; teardown clears it.
    auto* next = XComponentSelectionPanel::XgetInstance();
    next->XsetSelectionTree ((KorvelSelectionPanelTreeItems) 1);
    auto* root = xroot (next->XgetSelectionDisplay());
    EXPECT_TRUE (xfind (root, { "Devices", "Acme" })->isOpen());
    EXPECT_FALSE (xfind (root, { "Devices", "Shure" })->isOpen());
    EXPECT_FALSE (xfind (root, { "Other System Components" })->isOpen());

    // A rebuild passed through keeps the tree as it is filed.
    next->XreConstructDeviceTree (false);
    // The root is fetched again after the rebuild instead of reusing `root`.
    EXPECT_TRUE (xdump (xroot (next->XgetSelectionDisplay())).contains ("Devices > Korvel > Amplifiers > Amp One"));
}

TEST_F (XSidePanelsTest, ThePropertyPanelShowsTheGridInItsScrollWindowBelowTheTitle)
{
    XObjectPropertyPanel::XclearInstance();
    EXPECT_EQ (XObjectPropertyPanel::XgetExistingInstance(), nullptr);

    auto& panel = dynamic_cast<XObjectPropertyPanel&> (xplace (xpanelKinds()[1], { 300, 0, 260, 480 }));
    EXPECT_EQ (XObjectPropertyPanel::XgetExistingInstance(), &panel);
    auto* scroll = GuiTestSupport::findChild<XScrollWindow> (panel);
    ASSERT_NE (scroll, nullptr);
    EXPECT_EQ (scroll->getBounds(), Rectangle<int> (0, 20, 260, 460));
    ASSERT_NE (panel.XgetPropertyDisplay(), nullptr);
    // The grid is what the scroll window views, so it scrolls while the title row stays in place.
    EXPECT_EQ (scroll->getViewedComponent(), panel.XgetPropertyDisplay());

    // Null lists of every kind load an empty grid.
    panel.XloadPropertyPanel (nullptr, static_cast<Array<XGUISizableComponent*>*> (nullptr), true, true);
    // The cast picks the overload, since a bare nullptr would fit each of these pointer types. No
    // result is checked: the calls only have to get through a null list.
    panel.XloadPropertyPanel (nullptr, static_cast<Array<XGUILink*>*> (nullptr), true, true);
    panel.XloadPropertyPanel (nullptr, static_cast<Array<XGUIIO*>*> (nullptr), true, true);
    panel.XloadPropertyPanel (nullptr, static_cast<XBaseEditor*> (nullptr), true, true);
    // Lets work queued by the loads run while the panel still exists.
    GuiTestSupport::pumpMessages (20);

    XObjectPropertyPanel::XclearInstance();
    EXPECT_EQ (XObjectPropertyPanel::XgetExistingInstance(), nullptr);
}
