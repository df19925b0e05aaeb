#include "XMultiPagePanelTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectThirdPartyControlContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonSMDevice.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSM3rdPartyControlEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerEditor.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XSiteManagerEditorPanel.h"

namespace XSiteManagerEditorPanelTest
{
    using namespace XMultiPagePanelTest;

    class XSiteManagerEditorPanelTest : public XMultiPagePanelFixture
    {
    protected:
        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            panels.clear();
            siteManagers.clear();
            XMultiPagePanelFixture::TearDown();
        }

        // A site manager with its three lists, whose web server holds pages of these names.
        XCabrelonSMDevice& xmakeSiteManager (const StringArray& webPages)
        {
            auto device = std::make_unique<XCabrelonSMDevice>();
            device->XcreateDefaultChild();
            auto* web = device->XgetWebServerContainer();
            // The default child's own first page goes; the test's pages come in its place.
            while (web != nullptr && web->XgetNumberOfChild() > 0)
                web->XremoveChild (web->XgetAllChildrenArray().getFirst());
            for (const auto& name : webPages)
                if (auto* page = dynamic_cast<XControlPanelWebContainer*> (web->XcreateDefaultChild()))
                    page->XreplaceName (name);
            siteManagers.push_back (std::move (device));
            return *siteManagers.back();
        }

        // The site-manager panel over the device's editors, as the editor panel makes it.
        XSiteManagerEditorPanel& xshowSiteManager (XCabrelonSMDevice& device, KorvelTitleBarTypes titleType = KorvelTitleBarStandard,
                                                   Rectangle<int> area = { 0, 0, C_windowWidth, C_windowHeight },
                                                   Component* host = nullptr)
        {
            auto& panel = xaddPanel<XSiteManagerEditorPanel> (host, area, titleType);
            auto editors = xmakeEditors (device);
            panel.XsetSiteManagerEditors (&xowner(), editors, &device);
            GuiTestSupport::pumpMessages (30);
            return panel;
        }

        static KorvelSelectionPanelTreeItems xpaletteTree()
        {
            return XComponentSelectionPanel::XgetInstance()->XgetSelectionDisplay().XgetSelectionTree();
        }

        // A real click on a tab of the strip.
        static bool xclickTab (XSiteManagerEditorPanel& panel, int tab)
        {
            auto* button = panel.XgetTabSelectionBar()->getTabbedButtonBar().getTabButton (tab);
            return button != nullptr && xclickButton (button);
        }

        std::vector<std::unique_ptr<XCabrelonSMDevice>> siteManagers;
    };
}

using namespace XSiteManagerEditorPanelTest;

//==============================================================================
TEST_F (XSiteManagerEditorPanelTest, EachTabShowsItsEditorAndItsPalette)
{
    auto& device = xmakeSiteManager ({ "Home", "Rooms" });
    auto& panel = xshowSiteManager (device);
    ASSERT_NE (panel.XgetSchedulerEditor(), nullptr);
    ASSERT_NE (panel.XgetThirdPartyControlEditor(), nullptr);
    auto& list = panel.XgetPageSelectionDisplay();
    EXPECT_EQ (panel.XgetCurrentTab(), 0);
    EXPECT_EQ (xlistNames (panel), StringArray ({ "Home", "Rooms" }));
    EXPECT_EQ (xshownPageName (panel), "Home");
    EXPECT_EQ (panel.XgetPageContainer(), device.XgetWebServerContainer());

    // The second web page, then a narrower list, so that both must come back.
    panel.XgetPageSelectionDisplay().XselectPageItem (1);
    const auto grip = list.localPointToGlobal (Point<int> (list.getWidth() - 2, list.getHeight() - 40));
    ASSERT_TRUE (xdrag (grip, grip + Point<int> (-30, 0), 4));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&list] { return list.getWidth() == 110; }));

    struct Step
    {
        const char* what;
        std::function<void()> action;
        int tab;
        XBaseEditor* shown;
        bool listShown;
        int listWidth;
        KorvelSelectionPanelTreeItems tree;
    };
    auto* scheduler = panel.XgetSchedulerEditor();
    auto* thirdParty = panel.XgetThirdPartyControlEditor();
    auto* rooms = dynamic_cast<XBaseEditor*> (panel.XgetPageEditors()[1]);
    const Step steps[] = {
        { "click tab 1", [&] { ASSERT_TRUE (xclickTab (panel, 1)); }, 1, scheduler, false, 0, KorvelSelectionTreeProjectPresets },
        // A re-selection is not reported by the strip: the panel is told directly, as the Part has it.
        { "tab 1 again", [&] { XComponentSelectionPanel::XgetInstance()->XsetSelectionTree (KorvelSelectionTreeDSPModules);
                               panel.XtitleBarSelectionChanged (1, {}); },
          1, scheduler, false, 0, KorvelSelectionTreeProjectPresets },
        { "click tab 2", [&] { ASSERT_TRUE (xclickTab (panel, 2)); }, 2, thirdParty, false, 0, KorvelSelectionTreeNone },
        { "click tab 0", [&] { ASSERT_TRUE (xclickTab (panel, 0)); }, 0, rooms, true, 110, KorvelSelectionTreePanelControls },
        { "minimise, click tab 2", [&] { ASSERT_TRUE (xclickButton (list.XgetMinimiseButton())); ASSERT_TRUE (xclickTab (panel, 2)); },
          2, thirdParty, false, 0, KorvelSelectionTreeNone },
        { "click tab 0 while minimised", [&] { ASSERT_TRUE (xclickTab (panel, 0)); }, 0, rooms, true, 20, KorvelSelectionTreePanelControls },
        { "an unknown tab", [&] { panel.XtitleBarSelectionChanged (3, {}); }, 0, rooms, true, 20, KorvelSelectionTreePanelControls },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.action();
        GuiTestSupport::pumpMessages (30);
        EXPECT_EQ (panel.XgetCurrentTab(), step.tab);
        EXPECT_EQ (panel.XgetEditor(), step.shown);
        EXPECT_EQ (list.isVisible(), step.listShown);
        if (step.listShown)
            EXPECT_EQ (list.getWidth(), step.listWidth);
        EXPECT_EQ (xpaletteTree(), step.tree);
    }
    EXPECT_EQ (panel.XgetCurrentPageIndex(), 1);
}

TEST_F (XSiteManagerEditorPanelTest, TheListEditorsFillTheContentAreaBelowTheTabStrip)
{
    struct Case
    {
        const char* what;
        KorvelTitleBarTypes titleType;
        int height;
        unsigned int minimum;
    };
    const Case cases[] = {
        { "600 high under a 30-pixel bar", KorvelTitleBarProject, 600, 541 },
        { "450 high under a 15-pixel bar", KorvelTitleBarStandard, 450, 406 },
        // Lower than its bar and strips: nothing below zero reaches the editor.
        { "50 high under a 30-pixel bar", KorvelTitleBarProject, 50, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& device = xmakeSiteManager ({ "Home" });
        // A window as high as the panel: a panel is held inside its window.
        Component host;
        host.setOpaque (true);
        host.setBounds (C_windowX, C_windowY, C_windowWidth, 620);
        host.addToDesktop (0);
        host.setVisible (true);
        auto& panel = xshowSiteManager (device, c.titleType, { 0, 0, C_windowWidth, c.height }, &host);
        ASSERT_EQ (panel.getHeight(), c.height);
        panel.XtitleBarSelectionChanged (1, {});
        auto* scheduler = dynamic_cast<XSchedulerEditor*> (panel.XgetSchedulerEditor());
        ASSERT_NE (scheduler, nullptr);
        EXPECT_EQ (scheduler->XgetMinHeight(), c.minimum);

        panel.XtitleBarSelectionChanged (2, {});
        auto* thirdParty = dynamic_cast<XSM3rdPartyControlEditor*> (panel.XgetThirdPartyControlEditor());
        ASSERT_NE (thirdParty, nullptr);
        EXPECT_EQ (thirdParty->XgetMinHeight(), c.minimum);

        const int bar = panel.XgetTitleBarHeight();
        EXPECT_EQ (panel.XgetTabSelectionBar()->getBounds(), Rectangle<int> (2, bar + 2, panel.getWidth() - 4, 25));
        xdeletePanel (panel);
    }
}

TEST_F (XSiteManagerEditorPanelTest, TheTabStripAndThePageListSitUnderTheTitleBar)
{
    auto& device = xmakeSiteManager ({ "Home" });
    auto& panel = xshowSiteManager (device);
    const int bar = panel.XgetTitleBarHeight();
    EXPECT_EQ (panel.XgetTabSelectionBar()->getBounds(), Rectangle<int> (2, bar + 2, panel.getWidth() - 4, 25));
    EXPECT_EQ (panel.XgetPageSelectionDisplay().getBounds(), Rectangle<int> (2, bar + 25 + 2, 140, panel.getHeight() - bar - 25 - 4));

    const auto screen = xscreenshot ("site-manager-tabs");
    ASSERT_TRUE (screen.isValid());
    // The page list's background below its entries, under the strip.
    const auto inList = panel.XgetPageSelectionDisplay().localPointToGlobal (Point<int> (60, 300));
    EXPECT_EQ (GuiTestSupport::pixelAt (screen, inList.x, inList.y), XGUIConstant::C_objectSelectionBackgroundColour.getARGB());
}

TEST_F (XSiteManagerEditorPanelTest, ASiteManagerWithoutWebPagesStillShowsItsLists)
{
    auto& device = xmakeSiteManager ({});
    auto& panel = xshowSiteManager (device);
    EXPECT_EQ (panel.XgetPageSelectionDisplay().XgetNumberOfPageItems(), 0);
    EXPECT_EQ (panel.XgetEditor(), nullptr);

    panel.XtitleBarSelectionChanged (1, {});
    EXPECT_EQ (panel.XgetEditor(), panel.XgetSchedulerEditor());
    panel.XtitleBarSelectionChanged (2, {});
    EXPECT_EQ (panel.XgetEditor(), panel.XgetThirdPartyControlEditor());
    panel.XtitleBarSelectionChanged (0, {});
    EXPECT_EQ (panel.XgetEditor(), nullptr);
    EXPECT_TRUE (panel.XgetPageSelectionDisplay().isVisible());
}

TEST_F (XSiteManagerEditorPanelTest, AWrongContainerOrAMissingEditorIsLogged)
{
    // Not a site manager: nothing is taken.
    {
        auto& server = xmakeWebServer ({ "A" });
        auto& wrong = xaddPanel<XSiteManagerEditorPanel>();
        auto editors = xmakeEditors (server);
        XLogCapture log (XLogLevelDebug);
        wrong.XsetSiteManagerEditors (&xowner(), editors, &server);
        EXPECT_EQ (log.XcountErrorLines ("XSiteManagerEditorPanel::XsetSiteManagerEditors. Invalid container object! Abort."), 1);
        EXPECT_TRUE (wrong.XgetPageEditors().isEmpty());
        EXPECT_EQ (wrong.XgetSchedulerEditor(), nullptr);
        xdeletePanel (wrong);
    }

    // Without the scheduler's editor: the web pages work, its tab keeps the page shown.
    auto& device = xmakeSiteManager ({ "Home" });
    auto& panel = xaddPanel<XSiteManagerEditorPanel>();
    auto editors = xmakeEditors (device);
    for (auto* editor : editors)
        if (dynamic_cast<XSchedulerEditor*> (editor) != nullptr)
        {
            editors.removeFirstMatchingValue (editor);
            delete editor;
            break;
        }
    XLogCapture log (XLogLevelDebug);
    panel.XsetSiteManagerEditors (&xowner(), editors, &device);
    EXPECT_EQ (log.XcountErrorLines ("XSiteManagerEditorPanel::XsetSiteManagerEditors. Not all editors are available! Abort."), 1);
    EXPECT_EQ (xshownPageName (panel), "Home");
    EXPECT_NE (panel.XgetThirdPartyControlEditor(), nullptr);

    auto* shown = panel.XgetEditor();
    panel.XtitleBarSelectionChanged (1, {});
    EXPECT_EQ (panel.XgetEditor(), shown);
    EXPECT_FALSE (panel.XgetPageSelectionDisplay().isVisible());
    EXPECT_EQ (xpaletteTree(), KorvelSelectionTreeProjectPresets);
}

TEST_F (XSiteManagerEditorPanelTest, EveryEditorFollowsTheOperatingModeShownOrNot)
{
    auto& device = xmakeSiteManager ({ "Home", "Rooms" });
    auto& panel = xshowSiteManager (device);
    auto* home = dynamic_cast<XBaseEditor*> (panel.XgetPageEditors()[0]);
    const auto modes = [&]
    {
        StringArray states;
        for (auto* editor : { home, dynamic_cast<XBaseEditor*> (panel.XgetPageEditors()[1]), panel.XgetSchedulerEditor(),
                              panel.XgetThirdPartyControlEditor() })
            states.add (String ((int) editor->XgetGUIContainerMode()) + (editor->XgetEditingState() ? "e" : "-"));
        return states.joinIntoString (" ");
    };

    struct Step
    {
        const char* what;
        int tab;
        KorvelGUIOperatingMode mode;
        const char* expected;    // home, rooms, scheduler, 3rd party
    };
    const Step steps[] = {
        { "run-time on the web-page tab", 0, KorvelGUIRunTimeMode, "1- 1- 1- 1-" },
        { "editing on the scheduler tab", 1, KorvelGUIEditingMode, "0e 0e 0e 0e" },
        { "run-time on the 3rd-party tab", 2, KorvelGUIRunTimeMode, "1- 1- 1- 1-" },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        panel.XtitleBarSelectionChanged (step.tab, {});
        panel.XsetPanelOperatingMode (step.mode, 0, nullptr);
        EXPECT_EQ (modes(), step.expected);
    }
}

TEST_F (XSiteManagerEditorPanelTest, ASecondSetOfEditorsReplacesTheListEditors)
{
    auto& device = xmakeSiteManager ({ "Home" });
    auto& panel = xshowSiteManager (device);
    panel.XtitleBarSelectionChanged (1, {});

    auto editors = xmakeEditors (device);
    panel.XsetSiteManagerEditors (&xowner(), editors, &device);

    EXPECT_TRUE (editors.contains (dynamic_cast<XBaseObject*> (panel.XgetSchedulerEditor())));
    EXPECT_TRUE (editors.contains (dynamic_cast<XBaseObject*> (panel.XgetThirdPartyControlEditor())));
    // The scheduler's tab stays on the new scheduler editor.
    EXPECT_EQ (panel.XgetCurrentTab(), 1);
    EXPECT_EQ (panel.XgetEditor(), panel.XgetSchedulerEditor());
    EXPECT_EQ (xlistNames (panel), StringArray ({ "Home" }));
}
