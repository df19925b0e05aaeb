#include "XSiteListTestSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIDragableComponent.h"
#include "KorvelID/XLogCapture.h"

/*  The 3rd-party control list editor as the designer meets it: its list sized to its entries and
    the panel's minimum, control views dragged with Ctrl held by the real pointer out of a page
    shown at run time becoming entries, and what it refuses, told in one box. */
namespace XSM3rdPartyControlEditorTest
{
    using XSiteListTest::XSiteListFixture;
    using XSiteListTest::XAddress;

    constexpr unsigned int C_toggleButtonID = 112005;
    constexpr unsigned int C_graphID = 112010;           // Taldor-only

    class XSM3rdPartyControlEditorTest : public XSiteListFixture
    {
    protected:
        void SetUp() override
        {
            XSiteListFixture::SetUp();
            if (IsSkipped())
                return;
            auto& shown = xproject();
            shown.modules[{ 1, 5 }] = "Gain1";
            shown.parameters[{ 1, 5, 3 }] = "Level";
        }

        // A control on a page, bound to a Cabrelon parameter, with a precision.
        XControlBaseComponent& xcontrol (XBaseContainer& page, unsigned int id, Rectangle<int> area, const XAddress& address,
                                         unsigned char moduleType = 0)
        {
            auto& control = xaddChild<XControlBaseComponent> (page, id, area);
            auto* parameter = new XDSPKorvelParameterID();
            xsetAddress (*parameter, address);
            parameter->XsetDSPModType (moduleType);
            if (! control.XaddDSPParameter (parameter))
                delete parameter;
            return control;
        }

        // The page's views selected in its editor, shown at run time (editing off), and dragged
        // with Ctrl held from the first onto the list editor.
        bool xdragControls (XBaseContainer& page, XBaseEditor& target)
        {
            auto& source = xshowEditorOf<XControlPanelEditor> (page, &xwindow ({ 10, 520, 640, 260 }));
            source.XsetEditingState (false);
            for (auto* view : source.XgetAllChildrenArray())
                source.XguiComponentMultipleSelectRequestHandler (view);
            auto* first = dynamic_cast<Component*> (source.XgetChildComponent (page.XgetAllChildrenArray()[0]->XgetComponentID()));
            return first != nullptr
                && xdrag (first->localPointToGlobal (Point<int> (10, 10)), target.localPointToGlobal (Point<int> (400, 300)), 8, { "ctrl" });
        }

        StringArray xnames()
        {
            StringArray names;
            for (auto* child : xcontrols().XgetAllChildrenArray())
                names.add (dynamic_cast<XNamedComponent*> (child)->XgetComponentName());
            return names;
        }

        static String xline (unsigned int definitionID)
        {
            return "\n\n    - " + xdefinition (definitionID)->XgetDefinitionDescription() + "\n";
        }
    };

    // The list's size follows its entries (22 a row under 110 of frame), never below the minimum
    // height; a table's report sizes the list; a wrapped negative minimum is held to 8192.
    TEST_F (XSM3rdPartyControlEditorTest, TheListIsSizedToItsEntriesAndTheMinimum)
    {
        auto& editor = xshowListEditor<XSM3rdPartyControlEditor> (xcontrols());
        const auto size = [this] { return Point<int> (xcontrols().XgetContainerWidth(), xcontrols().XgetContainerHeight()); };
        EXPECT_EQ (size(), Point<int> (950, 400));
        EXPECT_EQ (editor.XgetTable().getBounds(), Rectangle<int> (0, 0, 950, 110));
        EXPECT_EQ (editor.getBounds(), Rectangle<int> (0, 0, 950, 400));

        for (int i = 0; i < 20; ++i)
            xaddControl ("C" + String (i), { 1, 5, (unsigned char) i, 0, 3 });
        editor.XadjustContinerHeight();
        EXPECT_EQ (size(), Point<int> (950, 550));
        EXPECT_EQ (editor.XgetTable().getBounds(), Rectangle<int> (0, 0, 950, 550));

        editor.XlistResized (800, 300);
        EXPECT_EQ (size(), Point<int> (800, 400));
        EXPECT_EQ (editor.XgetTable().getBounds(), Rectangle<int> (0, 0, 800, 300));

        editor.XsetMinHeight (0xFFFFFFD4u);
        EXPECT_EQ (editor.XgetMinHeight(), 8192u);
        EXPECT_EQ (size(), Point<int> (950, 8192));
        editor.XsetMinHeight (0);
        EXPECT_EQ (size(), Point<int> (950, 550));
    }

    // Three controls dragged from a page at run time become three entries named module_parameter_
    // channel with the controls' parameters and precisions; the table shows them at once and the
    // dragged views are deselected.
    TEST_F (XSM3rdPartyControlEditorTest, ControlViewsDraggedOntoTheListBecomeEntries)
    {
        auto& editor = xshowListEditor<XSM3rdPartyControlEditor> (xcontrols(), { 10, 10, 960, 500 });
        auto& page = xpage (false, 640, 260);
        Array<XControlBaseComponent*> controls;
        for (int channel = 0; channel < 3; ++channel)
            controls.add (&xcontrol (page, C_toggleButtonID, { 20 + 100 * channel, 20, 60, 40 }, { 1, 5, (unsigned char) channel, 0, 3 }));

        ASSERT_TRUE (xdragControls (page, editor));
        EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");
        ASSERT_EQ (xnames(), StringArray ({ "Gain1_Level_1", "Gain1_Level_2", "Gain1_Level_3" }));
        for (int i = 0; i < 3; ++i)
        {
            auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (xcontrols().XgetAllChildrenArray()[i]);
            EXPECT_EQ (entry->XgetPrecision(), controls[i]->XgetPrecision());
            EXPECT_EQ (entry->XgetParameterIDObject()->XgetDSPChannelID(), i);
            EXPECT_EQ (entry->XgetParameterIDObject()->XgetDeviceProjectPermID(), 1);
            EXPECT_NE (entry->XgetComponentID(), 0);
        }
        EXPECT_EQ (editor.XgetTable().XgetNumberOfRows(), 3);
        EXPECT_EQ (editor.XgetTable().XgetRowEntry (1)->XgetComponentName(), "Gain1_Level_2");
        EXPECT_EQ (page.XgetNumberOfChild(), 3);
        EXPECT_TRUE (xcontrols().XisModified());
        GuiTestSupport::screenshot ("third-party-editor-controls-dropped");
    }

    // What is refused is told in one box: Taldor-only controls under one heading, then each
    // reason of the list once; the others are added.
    TEST_F (XSM3rdPartyControlEditorTest, RefusedControlsAreToldTogetherInOneBox)
    {
        struct Control { unsigned int id; XAddress address; unsigned char moduleType; };
        struct Case { const char* what; std::vector<Control> controls; bool presentAlready; StringArray added; String box; };
        const XAddress gain { 1, 5, 0, 0, 3 };
        const XAddress other { 1, 5, 1, 0, 3 };
        const String tail = "\n" + XLiteral::XgetString (227);
        const Case cases[] {
            { "one Taldor-only", { { C_graphID, gain, 0 } }, false, {}, XLiteral::XgetString (226) + xline (C_graphID) + tail },
            { "two Taldor-only", { { C_graphID, gain, 0 }, { C_graphID, other, 0 } }, false, {},
              XLiteral::XgetString (226) + xline (C_graphID) + xline (C_graphID) + tail },
            { "already listed", { { C_toggleButtonID, gain, 0 } }, true, { "Present" }, XLiteral::XgetString (271) + tail },
            { "a status value", { { C_toggleButtonID, gain, 1 }, { C_toggleButtonID, other, 0 } }, false, { "Gain1_Level_2" },
              XLiteral::XgetString (270) + tail },
            { "Taldor-only and already listed", { { C_graphID, other, 0 }, { C_toggleButtonID, gain, 0 } }, true, { "Present" },
              XLiteral::XgetString (226) + xline (C_graphID) + XLiteral::XgetString (271) + tail },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            thirdPartyList.reset();
            if (c.presentAlready)
                xaddControl ("Present", gain);
            auto& editor = xshowListEditor<XSM3rdPartyControlEditor> (xcontrols(), { 10, 10, 960, 500 });
            auto& page = xpage (false, 640, 260);
            int x = 20;
            for (const auto& control : c.controls)
            {
                xcontrol (page, control.id, { x, 20, 60, 40 }, control.address, control.moduleType);
                x += 100;
            }
            boxes.texts.clear();
            ASSERT_TRUE (xdragControls (page, editor));
            EXPECT_EQ (xnames(), c.added);
            ASSERT_EQ (boxes.texts.size(), 1);
            EXPECT_EQ (boxes.texts[0], c.box);
            editors.clear();
            windows.clear();
        }
    }

    // Nothing is taken while editing is off, nor a palette leaf; a 3rd-party list in no project,
    // or another container, shows no table; a null component is logged.
    TEST_F (XSM3rdPartyControlEditorTest, WhatTheEditorDoesNotTake)
    {
        auto& editor = xshowListEditor<XSM3rdPartyControlEditor> (xcontrols(), { 10, 10, 960, 500 });
        auto& page = xpage (false, 640, 260);
        xcontrol (page, C_toggleButtonID, { 20, 20, 60, 40 }, { 1, 5, 0, 0, 3 });
        editor.XsetEditingState (false);
        ASSERT_TRUE (xdragControls (page, editor));
        EXPECT_EQ (xcontrols().XgetNumberOfChild(), 0);
        editor.XsetEditingState (true);
        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragPanelControl, xdefinition (C_toggleButtonID), editor, { 400, 300 }));
        EXPECT_EQ (xcontrols().XgetNumberOfChild(), 0);

        auto& stray = xmakeModel<XProjectThirdPartyControlContainer> (XProjectThirdPartyControlContainer::C_objectID);
        auto& onStray = xmakeEditor<XSM3rdPartyControlEditor> (XProjectThirdPartyControlContainer::C_editorObjectID, stray);
        EXPECT_EQ (onStray.XgetTable().getParentComponent(), nullptr);
        EXPECT_EQ (Point<int> (stray.XgetContainerWidth(), stray.XgetContainerHeight()), Point<int> (950, 400));
        auto& onOther = xmakeEditor<XSM3rdPartyControlEditor> (XProjectThirdPartyControlContainer::C_editorObjectID, xschedules());
        EXPECT_EQ (onOther.XgetTable().getParentComponent(), nullptr);
        onOther.XsetMinHeight (600);
        EXPECT_NE (xschedules().XgetContainerHeight(), 600);

        XLogCapture log;
        EXPECT_FALSE (editor.XdropOrPasteComponentToContainer (nullptr));
        EXPECT_EQ (log.XcountLinesContaining ("XSM3rdPartyControlEditor::XdropOrPasteComponentToContainer: Null object or container"), 1);
    }
}
