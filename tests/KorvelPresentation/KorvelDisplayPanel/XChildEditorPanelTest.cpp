#include "XPanelTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XContainerEditingAttributes.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelPresentation/KorvelDisplayPanel/XMultiPageEditorPanel.h"

namespace XChildEditorPanelTest
{
    using namespace XPanelTest;

    constexpr KorvelObjectID C_scheduleListID = 78102;

    // A page that answers with a panel type of the test's choosing: its own editor for any type
    // but 1, none for 1.
    class XAnsweringPage : public XControlPanelContainer
    {
    public:
        explicit XAnsweringPage (int typeToAnswer) : answer (typeToAnswer) {}

        bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override
        {
            if (answer != (int) KorvelEditingPanelMultiPage && ! XControlPanelContainer::XcreateObjectEditor (owner, panelType, editors))
                return false;
            panelType = static_cast<KorvelEditingPanelType> (answer);
            return true;
        }

        const int answer;
    };

    class XChildEditorPanelTest : public XPanelFixture
    {
    protected:
        void SetUp() override
        {
            XPanelFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            auto& shown = xpage (false, 600, 400);
            xhostEditor (C_pageEditorID, shown);
            ASSERT_NE (parentPanel->XgetEditor(), nullptr);
        }

        static Rectangle<int> xsize (XBaseTitleBarPanel& panel)
        {
            int width = 0, height = 0;
            panel.XgetSize (width, height);
            return { 0, 0, width, height };
        }
    };
}

using namespace XChildEditorPanelTest;

//==============================================================================
// A container without editing attributes opens a panel of its size plus 20 by its height, each at
// most 400, at scale 1.0; the attributes made for it hold that; a second request for the same
// component and kind shows the same panel and counts it again.
TEST_F (XChildEditorPanelTest, ANewPanelTakesTheContainersSizeUpTo400)
{
    struct Case { int width, height; Rectangle<int> expected; };
    const Case cases[] = { { 1000, 300, { 0, 0, 400, 300 } }, { 350, 500, { 0, 0, 370, 400 } }, { 100, 80, { 0, 0, 120, 80 } } };

    unsigned short id = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.width) + " x " + String (c.height));
        auto& page = xpage (false, c.width, c.height);
        page.XsetName ("Page " + String (id));
        const int before = parentPanel->XgetNumberOfChildPanels();
        parentPanel->XeditContainerRequest (id, KorvelContainerComponentOwn, &page, 0);

        auto* panel = parentPanel->XgetChildEditorPanel (id);
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (xsize (*panel), c.expected);
        double scale = 0.0;
        panel->XgetZoomScale (scale);
        EXPECT_EQ (scale, 1.0);
        auto* attributes = page.XgetEditingAttributes();
        ASSERT_NE (attributes, nullptr);
        EXPECT_EQ (Rectangle<int> (0, 0, attributes->width, attributes->height), c.expected);
        EXPECT_EQ (panel->XgetEditingComponentAttributePtr(), attributes);
        EXPECT_EQ (panel->XgetTitleBar()->XgetTitleName(), page.XgetComponentName());
        EXPECT_EQ (panel->XgetParentPanel(), parentPanel.get());
        EXPECT_NE (panel->XgetEditor(), nullptr);
        EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), before + 1);

        parentPanel->XeditContainerRequest (id, KorvelContainerComponentOwn, &page, 0);
        EXPECT_EQ (parentPanel->XgetChildEditorPanel (id), panel);
        EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), before + 2);
        ++id;
    }
    xscreenshot ("child-editor-panels");
}

// The project schedule and the control-logic schematic are titled by what they are, whatever
// their names; the key is the kind times 65536 plus the component ID.
TEST_F (XChildEditorPanelTest, TheProjectListsAreTitledByWhatTheyAre)
{
    auto& schedule = xmakeModel<XBaseContainer> (C_scheduleListID);
    auto& controller = xmakeContainer (C_controlSchematicID, 500, 300);

    struct Case { unsigned short id; KorvelContainerComponentType kind; XBaseContainer* container; const char* title; };
    const Case cases[] = { { 65535, KorvelContainerComponentOwn, &schedule, "Project Schedule Editor" },
                           { 65534, KorvelContainerComponentOwn, &controller, "Project Controller Editor" },
                           { 65534, KorvelContainerComponentHeldByDevice, &controller, "Project Controller Editor" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        parentPanel->XeditContainerRequest (c.id, c.kind, c.container, 0);
        auto* panel = parentPanel->XgetChildEditorPanel ((unsigned int) c.kind * 65536u + c.id);
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->XgetTitleBar()->XgetTitleName(), String (c.title));
    }
    EXPECT_NE (parentPanel->XgetChildEditorPanel (65534), parentPanel->XgetChildEditorPanel (65536u + 65534));
}

// The panel type the container answers: 1 gives a multi-page panel even without editors; a type
// outside 0 to 4 is logged and leaves nothing behind.
TEST_F (XChildEditorPanelTest, ThePanelTypeDecidesThePanel)
{
    struct Case { int type; bool made; bool multiPage; int invalidLines; };
    const Case cases[] = { { 0, true, false, 0 }, { 1, true, true, 0 }, { 3, true, false, 0 }, { 9, false, false, 1 }, { -1, false, false, 1 } };

    unsigned short id = 100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        XAnsweringPage page (c.type);
        page.XsetContainerSize (300, 200);
        auto& captured = xcaptureLog (XLogLevelError);
        const int before = parentPanel->XgetNumberOfChildPanels();

        parentPanel->XeditContainerRequest (id, KorvelContainerComponentOwn, &page, 0);
        auto* panel = parentPanel->XgetChildEditorPanel (id);
        EXPECT_EQ (panel != nullptr, c.made);
        EXPECT_EQ (dynamic_cast<XMultiPageEditorPanel*> (panel) != nullptr, c.multiPage);
        EXPECT_EQ (captured.XcountLinesContaining ("XEditorPanel::XcreateChildEditorPanel: Invalid panelType"), c.invalidLines);
        EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), before + (c.made ? 1 : 0));
        // The panel goes before the page it shows.
        parentPanel->XeditComponentRemoveRequest (id);
        EXPECT_EQ (parentPanel->XgetChildEditorPanel (id), nullptr);
        ++id;
    }

    // Without a container: the level-1 line and nothing else.
    auto& captured = xcaptureLog (XLogLevelError);
    parentPanel->XeditContainerRequest (200, KorvelContainerComponentOwn, nullptr, 0);
    EXPECT_EQ (captured.XcountLinesContaining ("XEditorPanel::XeditContainerRequest: Cannot edit child container component."), 1);
    EXPECT_EQ (parentPanel->XgetChildEditorPanel (200), nullptr);
}
