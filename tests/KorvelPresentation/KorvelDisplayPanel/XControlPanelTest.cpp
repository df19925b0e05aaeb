#include "XPanelTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageButtonComponent.h"
#include "KorvelPresentation/KorvelDisplayPanel/XControlPanel.h"

namespace XControlPanelTest
{
    using namespace XPanelTest;

    constexpr KorvelObjectID C_pageButtonID = 112016;

    class XControlPanelTest : public XPanelFixture
    {
    protected:
        // A control panel (of either kind, made with the default title bar) inside the top-level
        // panel at `area`, kept by the fixture.
        template <typename Panel>
        Panel& xaddControlPanel (Rectangle<int> area)
        {
            auto made = std::make_unique<Panel> (parentPanel.get());
            auto& panel = *made;
            parentPanel->addAndMakeVisible (made.get());
            children.push_back (std::move (made));
            panel.XsetSizeAndPosition (area.getX(), area.getY(), area.getWidth(), area.getHeight());
            GuiTestSupport::pumpMessages (10);
            return panel;
        }

        // A page of the given size and name, shown by a fresh run-time display (not owned by the
        // fixture: a panel takes it).
        XControlDisplay* xdisplayOf (const String& name, int width, int height, XControlPanelContainer** pageOut = nullptr)
        {
            auto& page = xpage (false, width, height);
            page.XsetName (name);
            if (pageOut != nullptr)
                *pageOut = &page;
            return dynamic_cast<XControlDisplay*> (page.XcreateControlDisplay (nullptr));
        }

        // A multi-page panel with pages "Main", "Second" and "Third" (a page button on Main naming
        // `buttonTarget` when one is given).
        XMultiPageControlPanel& xthreePagePanel (const String& buttonTarget = {})
        {
            auto& panel = xaddControlPanel<XMultiPageControlPanel> ({ 20, 40, 500, 400 });
            Array<XBaseObject*> displays;
            StringArray names { "Main", "Second", "Third" };
            for (const auto& name : names)
            {
                XControlPanelContainer* page = nullptr;
                auto* display = xdisplayOf (name, 400, 300, &page);
                if (name == "Main" && buttonTarget.isNotEmpty())
                {
                    auto& button = xaddChild<XDrawingPageButtonComponent> (*page, C_pageButtonID, { 20, 20, 120, 40 }, "Go");
                    button.XsetPageName (buttonTarget);
                }
                displays.add (display);
            }
            panel.XsetMultiPagePanels (nullptr, displays, names);
            GuiTestSupport::pumpMessages (10);
            return panel;
        }
    };
}

using namespace XControlPanelTest;

//==============================================================================
TEST_F (XControlPanelTest, AnEmptyPageListLogsTheInvalidPageAndShowsNothing)
{
    auto& panel = xaddControlPanel<XMultiPageControlPanel> ({ 20, 40, 300, 200 });
    auto& captured = xcaptureLog (XLogLevelError);
    Array<XBaseObject*> none;
    StringArray names;
    panel.XsetMultiPagePanels (nullptr, none, names);

    EXPECT_EQ (captured.XcountLinesContaining ("XMultiPageControlPanel->xchangePage: Invalid Page Number0"), 1);
    EXPECT_EQ (panel.XgetDisplay(), nullptr);
    EXPECT_EQ (panel.XgetCurrentPageIndex(), -1);
    EXPECT_EQ (panel.XgetNumberOfPages(), 0);
}

// Page requests by name, in any letter case, from the first page that carries it; others change
// nothing. The page button of the shown page is pressed with a real click.
TEST_F (XControlPanelTest, APageButtonFindsItsPageInAnyCase)
{
    auto& panel = xthreePagePanel ("second");
    ASSERT_EQ (panel.XgetNumberOfPages(), 3);
    ASSERT_EQ (panel.XgetCurrentPageIndex(), 0);
    auto* main = panel.XgetDisplay();
    ASSERT_NE (main, nullptr);
    EXPECT_EQ (main->getParentComponent(), panel.XgetContentComponent());

    // The button's view on the shown page, clicked on screen.
    const auto target = main->localPointToGlobal (Point<int> (80, 40));
    ASSERT_TRUE (xclick (target));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return panel.XgetCurrentPageIndex() == 1; }));
    auto* second = panel.XgetDisplay();
    ASSERT_NE (second, nullptr);
    EXPECT_NE (second, main);
    EXPECT_EQ (second->XgetDataModelContainerName(), String ("Second"));
    EXPECT_EQ (second->getParentComponent(), panel.XgetContentComponent());
    EXPECT_EQ (main->getParentComponent(), nullptr) << "the page shown before is taken out, not deleted";

    struct Case { const char* name; int page; };
    for (const Case c : { Case { "THIRD", 2 }, Case { "main", 0 }, Case { "Fourth", 0 }, Case { "", 0 } })
    {
        panel.XpageChangeRequestHandler (c.name);
        EXPECT_EQ (panel.XgetCurrentPageIndex(), c.page) << c.name;
    }
}

// Run-time mode with no device detaches the pages; with a device every page is associated and only
// the shown page of a visible panel subscribes to the device's values.
TEST_F (XControlPanelTest, OnlyTheShownPageSubscribesWhileOnline)
{
    auto& panel = xthreePagePanel();
    Array<XControlDisplay*> pages;
    for (int i = 0; i < 3; ++i)
    {
        panel.XpageChangeRequestHandler (StringArray { "Main", "Second", "Third" }[i]);
        pages.add (panel.XgetDisplay());
    }
    panel.XpageChangeRequestHandler ("Second");

    struct Case { KorvelGUIOperatingMode mode; int64 device; bool hidden; bool shownSubscribed; };
    const Case cases[] = {
        { KorvelGUIRunTimeMode, 0x1234, false, true },
        { KorvelGUIRunTimeMode, 0, false, false },
        { KorvelGUIRunTimeMode, 0x1234, true, false },
        { KorvelGUIEditingMode, 0x1234, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String ((int) c.mode) + " " + String (c.device) + (c.hidden ? " hidden" : ""));
        if (c.hidden)
            panel.XhidePanel();
        else
            panel.XshowPanel();
        panel.XsetPanelOperatingMode (c.mode, c.device, nullptr);
        EXPECT_EQ (pages[1]->XgetTaldorSubscriptionState(), c.shownSubscribed);
        EXPECT_FALSE (pages[0]->XgetTaldorSubscriptionState());
        EXPECT_FALSE (pages[2]->XgetTaldorSubscriptionState());
    }
}

// A zoom of 1.5 sizes the content to the page times 1.5 and keeps the scroll position.
TEST_F (XControlPanelTest, ZoomSizesTheContentAndKeepsTheScrollPosition)
{
    auto& panel = xaddControlPanel<XControlPanel> ({ 20, 40, 400, 300 });
    panel.XsetDisplay (xdisplayOf ("Wide", 800, 480));
    panel.XsetContentZoomScale (1.0f);
    GuiTestSupport::pumpMessages (10);
    auto* scroll = panel.XgetScrollWindow();
    ASSERT_NE (scroll, nullptr);
    scroll->setViewPosition (100, 60);
    const auto before = scroll->getViewPosition();

    panel.XsetContentZoomScale (1.5f);
    GuiTestSupport::pumpMessages (10);
    EXPECT_EQ (panel.XgetContentComponent()->getWidth(), 1200);
    EXPECT_EQ (panel.XgetContentComponent()->getHeight(), 720);
    EXPECT_EQ (scroll->getViewPosition(), before);

    // A scale that is no positive number leaves the page at its own size.
    for (const float bad : { 0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        panel.XsetContentZoomScale (bad);
        GuiTestSupport::pumpMessages (5);
        EXPECT_EQ (panel.XgetContentComponent()->getWidth(), 800) << bad;
        EXPECT_EQ (panel.XgetContentComponent()->getHeight(), 480) << bad;
    }

    xscreenshot ("control-panel-zoom");
}

// Giving the shown display again keeps it alive and shown; another one replaces (and, when the
// panel owns it, deletes) it.
TEST_F (XControlPanelTest, TheShownDisplayGivenAgainStays)
{
    auto& panel = xaddControlPanel<XControlPanel> ({ 20, 40, 400, 300 });
    auto* first = xdisplayOf ("First", 300, 200);
    panel.XsetDisplay (first);
    Component::SafePointer<Component> watch (first);
    const int views = first->getNumChildComponents();

    panel.XsetDisplay (first);
    ASSERT_NE (watch.getComponent(), nullptr);
    EXPECT_EQ (panel.XgetDisplay(), first);
    EXPECT_EQ (first->getParentComponent(), panel.XgetContentComponent());
    EXPECT_TRUE (first->isVisible());
    EXPECT_EQ (first->getNumChildComponents(), views) << "its views are not built twice";

    panel.XsetDisplay (xdisplayOf ("Second", 300, 200));
    EXPECT_EQ (watch.getComponent(), nullptr) << "an owned display let go is deleted";
    EXPECT_EQ (panel.XgetDisplay()->XgetDataModelContainerName(), String ("Second"));

    panel.XclearDisplay();
    EXPECT_EQ (panel.XgetDisplay(), nullptr);
    EXPECT_EQ (panel.XgetContentComponent()->getNumChildComponents(), 0);
}
