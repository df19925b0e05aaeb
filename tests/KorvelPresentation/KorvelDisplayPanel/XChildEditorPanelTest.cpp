#include "XPanelTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XContainerEditingAttributes.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelPresentation/KorvelDisplayPanel/XMultiPageEditorPanel.h"
#include "KorvelUtility/XSystemSetting.h"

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

    // A processor whose architecture the test decides, over a schematic of its own.
    class XArchitectureProcessor : public XTaldorDSPDevice
    {
    public:
        explicit XArchitectureProcessor (bool fixedToUse) : fixed (fixedToUse) {}
        bool XisDeviceFixedArchitecture() override    { return fixed; }
        const bool fixed;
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

        // A child editor panel opened by a request for a new page under `id`, placed at `area`.
        XEditorPanel& xopenChild (unsigned short id, Rectangle<int> area)
        {
            auto& page = xpage (false, 300, 200);
            page.XsetName ("Page " + String (id));
            parentPanel->XeditContainerRequest (id, KorvelContainerComponentOwn, &page, 0);
            auto* panel = parentPanel->XgetChildEditorPanel (id);
            if (panel == nullptr)
                throw std::runtime_error ("no child panel");
            panel->XsetSizeAndPosition (area.getX(), area.getY(), area.getWidth(), area.getHeight());
            GuiTestSupport::pumpMessages (10);
            return *panel;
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

// Closing a child by its button hides it and lowers the open-child count; shown again by a new
// request it counts again and its close lowers the count again; a close while hidden never takes
// the count below 0.
TEST_F (XChildEditorPanelTest, CloseLowersTheOpenCountNeverBelowZero)
{
    auto& page = xpage (false, 300, 200);
    ASSERT_EQ (parentPanel->XgetNumberOfChildPanels(), 0);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        parentPanel->XeditContainerRequest (20, KorvelContainerComponentOwn, &page, 0);
        auto* panel = parentPanel->XgetChildEditorPanel (20);
        ASSERT_NE (panel, nullptr);
        GuiTestSupport::pumpMessages (20);
        ASSERT_TRUE (panel->XisPanelVisible());
        EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), 1);
        ASSERT_TRUE (xclickTitleButton (*panel, KorvelTitleBarClose));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([panel] { return panel->XisPanelHidden(); }));
        EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), 0);
        EXPECT_EQ (parentPanel->XgetChildEditorPanel (20), panel) << "hidden, not deleted";
    }

    // Another close of the hidden panel (its listener told again) leaves the count at 0.
    parentPanel->XpanelCloseHandler (parentPanel->XgetChildEditorPanel (20));
    EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), 0);
    parentPanel->XeditComponentRemoveRequest (20);
}

// The open children tile in the order of their places (top to bottom, then left to right), as
// many tiles as children are open; leaving the tiles gives each its own bounds back. A closed
// child takes no tile. With more than four open none tiles, and each says so.
TEST_F (XChildEditorPanelTest, OpenChildrenTileInTheOrderOfTheirPlaces)
{
    // The area the top-level panel gives: 696 x 481 under its 15-pixel bar.
    const Rectangle<int> right (300, 20, 200, 150), low (10, 200, 200, 150), left (10, 20, 200, 150);
    auto& first = xopenChild (1, right);
    auto& second = xopenChild (2, low);
    auto& third = xopenChild (3, left);
    ASSERT_EQ (parentPanel->XgetNumberOfChildPanels(), 3);

    auto& captured = xcaptureLog (XLogLevelError);
    parentPanel->XtileOpenedChildPanels();
    EXPECT_TRUE (captured.XgetText().isEmpty()) << captured.XgetText();
    EXPECT_EQ (third.getBounds(), Rectangle<int> (2, 17, 232, 481));
    EXPECT_EQ (first.getBounds(), Rectangle<int> (234, 17, 232, 481));
    EXPECT_EQ (second.getBounds(), Rectangle<int> (466, 17, 232, 481));
    for (auto* panel : { &first, &second, &third })
        EXPECT_TRUE (panel->XisTiled());
    xscreenshot ("child-panels-tiled-in-three-columns");

    parentPanel->XresumeTileOpenedChildPanels();
    EXPECT_EQ (first.getBounds(), right);
    EXPECT_EQ (second.getBounds(), low);
    EXPECT_EQ (third.getBounds(), left);
    for (auto* panel : { &first, &second, &third })
        EXPECT_FALSE (panel->XisTiled());

    // Five open: every one refuses.
    auto& fourth = xopenChild (4, { 300, 250, 200, 150 });
    auto& fifth = xopenChild (5, { 100, 300, 200, 150 });
    ASSERT_EQ (parentPanel->XgetNumberOfChildPanels(), 5);
    auto& refusals = xcaptureLog (XLogLevelError);
    parentPanel->XtileOpenedChildPanels();
    EXPECT_EQ (refusals.XcountLinesContaining ("XBaseTitleBarPanel::XtilePanel: Invalid tile position"), 5);
    for (auto* panel : { &first, &second, &third, &fourth, &fifth })
        EXPECT_FALSE (panel->XisTiled());
    EXPECT_EQ (first.getBounds(), right);

    // One closed: the four still open take the quarters, the closed one stays as it was.
    ASSERT_TRUE (xclickTitleButton (fifth, KorvelTitleBarClose));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&fifth] { return fifth.XisPanelHidden(); }));
    ASSERT_EQ (parentPanel->XgetNumberOfChildPanels(), 4);
    parentPanel->XtileOpenedChildPanels();
    EXPECT_EQ (third.getBounds(), Rectangle<int> (2, 17, 348, 240));
    EXPECT_EQ (first.getBounds(), Rectangle<int> (350, 17, 348, 240));
    EXPECT_EQ (second.getBounds(), Rectangle<int> (2, 257, 348, 240));
    EXPECT_EQ (fourth.getBounds(), Rectangle<int> (350, 257, 348, 240));
    EXPECT_FALSE (fifth.XisTiled());
    parentPanel->XresumeTileOpenedChildPanels();

    for (unsigned short id = 1; id <= 5; ++id)
        parentPanel->XeditComponentRemoveRequest (id);
}

// The schematic editor of a device of fixed architecture takes no dropped module unless the
// super-user setting is on; a device without fixed architecture always takes them. The module is
// dragged out of a palette by the real pointer.
TEST_F (XChildEditorPanelTest, AFixedArchitectureTakesDropsOnlyForASuperUser)
{
    struct Case { bool fixed; bool superUser; bool takes; };
    const Case cases[] = { { true, false, false }, { true, true, true }, { false, false, true }, { false, true, true } };

    unsigned short id = 30;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.fixed ? "fixed" : "free") + (c.superUser ? ", super user" : ""));
        XSystemSetting::XgetInstance()->SUPER_USER = c.superUser;
        auto device = std::make_unique<XArchitectureProcessor> (c.fixed);
        auto* schematic = dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (C_schematicID, device.get(), nullptr));
        ASSERT_NE (schematic, nullptr);
        schematic->XsetDSPDeviceType (KorvelDSPTypeTaldor, 2);
        schematic->XsetContainerSize (360, 300);
        device->XaddChild (schematic);

        parentPanel->XeditContainerRequest (id, KorvelContainerComponentOwn, device.get(), 0);
        auto* panel = parentPanel->XgetChildEditorPanel (id);
        ASSERT_NE (panel, nullptr);
        auto* editor = dynamic_cast<XSchematicEditor*> (panel->XgetEditor());
        ASSERT_NE (editor, nullptr);
        panel->toFront (false);
        GuiTestSupport::pumpMessages (20);

        const auto gains = [schematic]
        {
            int count = 0;
            for (auto* child : schematic->XgetAllChildrenArray())
                count += child->XgetObjectID() == 5 ? 1 : 0;
            return count;
        };
        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragDSPModule, xdefinition (5), *editor, { 100, 100 }));
        GuiTestSupport::pumpMessages (20);
        EXPECT_EQ (gains(), c.takes ? 1 : 0);

        // The panel goes before the device it shows.
        parentPanel->XeditComponentRemoveRequest (id);
        ASSERT_EQ (parentPanel->XgetChildEditorPanel (id), nullptr);
        ++id;
    }
}
