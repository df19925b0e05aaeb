#include "XPageEditorTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XControlDefinition.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelControl/XControlPresetButtonComponent.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectPreset.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIDragableComponent.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLiteral.h"

/*  What a page editor takes: controls from the palette, placed components dragged from another
    page, project presets; where they land; what a page without Taldor support refuses. */
namespace XControlPanelEditorTest
{
    using XPageEditorTest::XPageEditorFixture;

    constexpr unsigned int C_toggleButtonID = 112005;
    constexpr unsigned int C_graphID = 112010;           // Taldor-only
    constexpr unsigned int C_presetUpdateID = 112015;    // Taldor-only
    constexpr unsigned int C_thirdPartyButtonID = 115000;
    constexpr unsigned int C_genericButtonID = 116000;

    class XControlPanelEditorTest : public XPageEditorFixture
    {
    protected:
        // The refusal line of one object under message 226.
        static String xrefused (unsigned int definitionID)
        {
            return "\n\n    - " + xdefinition (definitionID)->XgetDefinitionDescription();
        }

        // Binds a control to an address of a processor of this family.
        static void xbind (XControlBaseComponent& control, KorvelDSPType family)
        {
            auto* address = new XDSPKorvelParameterID();
            address->XsetDSPDeviceType (family);
            if (! control.XaddDSPParameter (address))
                delete address;
        }

        // A button on a page bound to an address of a processor of this family.
        XControlBaseComponent& xboundButton (XBaseContainer& page, Rectangle<int> area, KorvelDSPType family)
        {
            auto& button = xaddChild<XControlBaseComponent> (page, C_toggleButtonID, area);
            xbind (button, family);
            return button;
        }
    };

    // Each palette drop: the kind of payload, the definition, whether the page takes Taldor
    // elements; whether a control is added and the text of the box shown otherwise.
    TEST_F (XControlPanelEditorTest, PaletteDropsAreAddedOrRefusedWithTheObjectsDescription)
    {
        struct Case
        {
            XDragAndDropType type;
            unsigned int definition;
            bool taldorPage;
            bool added;
            int parameters;   // of the new control
        };
        const Case cases[] {
            { XDragAndDropData::C_dragPanelControl, C_toggleButtonID, false, true, 0 },
            { XDragAndDropData::C_dragPanelControl, C_graphID, false, false, 0 },
            { XDragAndDropData::C_dragPanelControl, C_graphID, true, true, 0 },
            { XDragAndDropData::C_dragThirdPartyControl, C_thirdPartyButtonID, false, false, 0 },
            { XDragAndDropData::C_dragThirdPartyControl, C_thirdPartyButtonID, true, true, 1 },
            { XDragAndDropData::C_dragGenericControl, C_genericButtonID, false, false, 0 },
            { XDragAndDropData::C_dragGenericControl, C_genericButtonID, true, true, 1 },
            { XDragAndDropData::C_dragLuaUIControl, C_genericButtonID, false, false, 0 },
            { XDragAndDropData::C_dragLuaUIControl, C_genericButtonID, true, true, 1 },
        };

        auto& host = xwindow ({ 40, 30, 700, 500 });
        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (c.type) + " " + String (c.definition) + (c.taldorPage ? " Taldor page" : " plain page"));
            auto& page = xpage (c.taldorPage);
            auto& editor = xshowEditorOf<XControlPanelEditor> (page, &host);
            boxes.kinds.clear();
            boxes.texts.clear();

            ASSERT_TRUE (xdragLeaf (c.type, xdefinition (c.definition), editor, { 57, 123 }));

            ASSERT_EQ (page.XgetNumberOfChild(), c.added ? 1 : 0);
            if (c.added)
            {
                auto* made = page.XgetAllChildrenArray().getFirst();
                EXPECT_EQ (made->XgetObjectID(), (KorvelObjectID) c.definition);
                EXPECT_EQ (xarea (made).getPosition(), Point<int> (50, 120));
                EXPECT_TRUE (boxes.kinds.isEmpty());
                if (auto* control = dynamic_cast<XControlBaseComponent*> (made))
                    EXPECT_EQ (control->XgetNumberOfDSPParameters(), c.parameters);
                // The new view is selected and the editor took the keyboard focus.
                EXPECT_EQ (editor.XgetNumberOfSelectedComponents(), 1);
            }
            else
            {
                ASSERT_EQ (boxes.kinds.size(), 1);
                EXPECT_EQ (boxes.kinds[0], (int) KorvelMessageBoxWarning);
                EXPECT_EQ (boxes.texts[0], XLiteral::XgetString (226) + xrefused (c.definition));
            }
            editors.clear();
        }
    }

    // The placement rule: a drop or paste passing the right or bottom edge lands flush with it on
    // the grid; one larger than the page ends at a negative position; one inside keeps its place.
    TEST_F (XControlPanelEditorTest, PlacementPullsBackInsideThePageOntoTheGrid)
    {
        struct Case { Rectangle<int> offered; Point<int> placed; };
        const Case cases[] {
            { { 57, 123, 80, 40 }, { 57, 123 } },        // inside: not moved, not snapped
            { { 600, 100, 80, 40 }, { 560, 100 } },      // 640 - 80
            { { 600, 377, 75, 45 }, { 560, 350 } },      // 565 → 560, 355 → 350
            { { 10, 390, 80, 40 }, { 10, 360 } },
            { { 30, 20, 705, 40 }, { -60, 20 } },        // wider than the page: 640 - 705 = -65 → -60
        };
        auto& page = xpage (false);
        auto& editor = xshowEditorOf<XControlPanelEditor> (page);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.offered.toString());
            auto* made = XBaseObject::XcreateObject (C_toggleButtonID, &page, nullptr);
            auto* sizable = dynamic_cast<XSizableComponent*> (made);
            ASSERT_NE (sizable, nullptr);
            sizable->XsetComponentPosition (c.offered.getX(), c.offered.getY());
            sizable->XsetComponentSize (c.offered.getWidth(), c.offered.getHeight());
            ASSERT_TRUE (editor.XdropOrPasteComponentToContainer (sizable));
            EXPECT_EQ (xarea (made).getPosition(), c.placed);
            EXPECT_TRUE (page.XgetAllChildrenArray().contains (made));
        }

        // Nothing to place: logged and refused.
        EXPECT_FALSE (editor.XdropOrPasteComponentToContainer (nullptr));

        // A page without Taldor support refuses Taldor-only and Taldor-bound controls silently.
        const int before = page.XgetNumberOfChild();
        std::unique_ptr<XBaseObject> graph (XBaseObject::XcreateObject (C_graphID, &page, nullptr));
        EXPECT_FALSE (editor.XdropOrPasteComponentToContainer (dynamic_cast<XSizableComponent*> (graph.get())));
        std::unique_ptr<XBaseObject> bound (XBaseObject::XcreateObject (C_toggleButtonID, &page, nullptr));
        auto* boundControl = dynamic_cast<XControlBaseComponent*> (bound.get());
        ASSERT_NE (boundControl, nullptr);
        xbind (*boundControl, KorvelDSPTypeTaldor);
        EXPECT_FALSE (editor.XdropOrPasteComponentToContainer (boundControl));
        EXPECT_EQ (page.XgetNumberOfChild(), before);
        EXPECT_TRUE (boxes.kinds.isEmpty());
    }

    // Three placed components dragged from a page running in another editor (Ctrl held): the
    // group keeps its spacing, pulled back so that its right edge meets the page's; the dragged
    // components stay where they are.
    TEST_F (XControlPanelEditorTest, PlacedComponentsAreCopiedAsAGroupInsideThePage)
    {
        auto& sourcePage = xpage (true, 400, 200);
        const Rectangle<int> areas[] { { 20, 20, 100, 40 }, { 120, 60, 100, 40 }, { 220, 20, 100, 40 } };
        for (auto area : areas)
            xaddChild (sourcePage, C_toggleButtonID, area);

        auto& source = xshowEditorOf<XControlPanelEditor> (sourcePage, &xwindow ({ 20, 560, 400, 200 }));
        auto& targetPage = xpage (true, 800, 480);
        auto& target = xshowEditorOf<XControlPanelEditor> (targetPage, &xwindow ({ 440, 30, 800, 480 }));
        window.setVisible (false);

        source.XsetEditingState (false);
        for (auto* view : source.XgetAllChildrenArray())
            source.XguiComponentMultipleSelectRequestHandler (view);
        ASSERT_EQ (source.XgetNumberOfSelectedComponents(), 3);

        auto* first = dynamic_cast<Component*> (source.XgetChildComponent (sourcePage.XgetAllChildrenArray()[0]->XgetComponentID()));
        ASSERT_NE (first, nullptr);
        ASSERT_TRUE (xdrag (first->localPointToGlobal (Point<int> (50, 20)), target.localPointToGlobal (Point<int> (700, 104)), 8, { "ctrl" }));

        ASSERT_EQ (targetPage.XgetNumberOfChild(), 3);
        Array<Point<int>> placed;
        for (auto* child : targetPage.XgetAllChildrenArray())
            placed.add (xarea (child).getPosition());
        // 800 - 300 = 500 for the group's left edge; the drop's y (104 → 100) for its top.
        EXPECT_EQ (placed, Array<Point<int>> ({ Point<int> (500, 100), Point<int> (600, 140), Point<int> (700, 100) }));

        EXPECT_EQ (sourcePage.XgetNumberOfChild(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (xarea (sourcePage.XgetAllChildrenArray()[i]), areas[i]);
        // The copies are new components with their own IDs.
        for (auto* child : targetPage.XgetAllChildrenArray())
            EXPECT_NE (child->XgetComponentID(), 0);
        EXPECT_EQ (source.XgetNumberOfSelectedComponents(), 0);
        EXPECT_EQ (target.XgetNumberOfSelectedComponents(), 3);
        GuiTestSupport::screenshot ("control-panel-editor-group-drop");
    }

    // A page without Taldor support: a Taldor-bound control in the drag refuses the whole drop
    // (340); Taldor-only components are listed in one box (226 … 227) and the others copied.
    TEST_F (XControlPanelEditorTest, APageWithoutTaldorSupportRefusesTaldorComponentsOfADrag)
    {
        struct Case
        {
            const char* name;
            bool withBoundControl;
            int copied;
        };
        for (const auto& c : { Case { "bound", true, 0 }, Case { "only", false, 1 } })
        {
            SCOPED_TRACE (c.name);
            auto& sourcePage = xpage (true, 400, 200);
            xaddChild (sourcePage, C_toggleButtonID, { 20, 20, 60, 40 });
            if (c.withBoundControl)
                xboundButton (sourcePage, { 100, 20, 60, 40 }, KorvelDSPTypeTaldor);
            xaddChild (sourcePage, C_graphID, { 180, 20, 60, 40 });
            xaddChild (sourcePage, C_presetUpdateID, { 260, 20, 60, 40 });

            auto& source = xshowEditorOf<XControlPanelEditor> (sourcePage, &xwindow ({ 20, 560, 400, 200 }));
            auto& targetPage = xpage (false, 640, 400);
            auto& target = xshowEditorOf<XControlPanelEditor> (targetPage, &xwindow ({ 440, 30, 640, 400 }));
            window.setVisible (false);
            boxes.kinds.clear();
            boxes.texts.clear();

            source.XsetEditingState (false);
            for (auto* view : source.XgetAllChildrenArray())
                source.XguiComponentMultipleSelectRequestHandler (view);
            auto* first = dynamic_cast<Component*> (source.XgetChildComponent (sourcePage.XgetAllChildrenArray()[0]->XgetComponentID()));
            ASSERT_NE (first, nullptr);
            ASSERT_TRUE (xdrag (first->localPointToGlobal (Point<int> (30, 20)), target.localPointToGlobal (Point<int> (100, 100)), 8, { "ctrl" }));

            EXPECT_EQ (targetPage.XgetNumberOfChild(), c.copied);
            ASSERT_EQ (boxes.texts.size(), 1);
            EXPECT_EQ (boxes.kinds[0], (int) KorvelMessageBoxWarning);
            if (c.withBoundControl)
                EXPECT_EQ (boxes.texts[0], XLiteral::XgetString (340));
            else
                EXPECT_EQ (boxes.texts[0], XLiteral::XgetString (226) + xrefused (C_graphID) + "\n" + xrefused (C_presetUpdateID) + "\n\n"
                                               + XLiteral::XgetString (227));
            EXPECT_EQ (sourcePage.XgetNumberOfChild(), c.withBoundControl ? 4 : 3);

            editors.clear();
            windows.clear();
        }
    }

    // A dropped preset becomes a preset button with the preset's ID and name, bound to the
    // processor's own preset recall for every device.
    TEST_F (XControlPanelEditorTest, ADroppedPresetBecomesAPresetButton)
    {
        auto& page = xpage (false);
        auto& editor = xshowEditorOf<XControlPanelEditor> (page);
        XProjectPreset preset;
        const auto element = XModelTest::xparse ("<PROJECT_PRESET ID=\"7\" NAME=\"Evening\"/>");
        ASSERT_TRUE (element != nullptr && preset.XloadXMLAttribute (element.get()));

        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragProjectPreset, &preset, editor, { 215, 98 }));

        ASSERT_EQ (page.XgetNumberOfChild(), 1);
        auto* button = dynamic_cast<XControlPresetButtonComponent*> (page.XgetAllChildrenArray().getFirst());
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (xarea (button).getPosition(), Point<int> (210, 90));
        EXPECT_EQ (button->XgetPresetID(), 7);
        EXPECT_EQ (button->XgetPresetName(), String ("Evening"));
        EXPECT_TRUE (button->XisControlToAllDevices());
        ASSERT_EQ (button->XgetNumberOfDSPParameters(), 1);
        auto* address = dynamic_cast<XDSPKorvelParameterID*> (button->XgetFirstControlParamID());
        ASSERT_NE (address, nullptr);
        EXPECT_EQ (address->XgetDeviceProjectPermID(), 0);
        EXPECT_EQ (address->XgetModulePermID(), 1);
        EXPECT_EQ (address->XgetModuleDefinitionName(), String ("CPU____0"));
        EXPECT_EQ ((int) address->XgetDSPModType(), 7);
        EXPECT_EQ ((int) address->XgetDSPChannelID(), 255);
        EXPECT_EQ ((int) address->XgetDSPAuxID(), 0);
        EXPECT_EQ ((int) address->XgetDSPParamID(), 0);
    }

    // What the editor accepts: the six drag types, only while editing and taking drops.
    TEST_F (XControlPanelEditorTest, OnlyTheSixDragTypesAreTakenAndOnlyWhileEditing)
    {
        auto& page = xpage (true);
        auto& editor = xshowEditorOf<XControlPanelEditor> (page);
        Array<XBaseObject*> views;
        auto details = [&] (XDragAndDropType type)
        {
            XDragAndDropData::Ptr payload (new XDragAndDropData (type));
            payload->XsetDataObjectPtr (&views);
            return DragAndDropTarget::SourceDetails (var (payload.get()), &window, {});
        };
        const Array<int> taken { 6, 7, 11, 12, 13, 14 };
        for (int type = 0; type <= 15; ++type)
        {
            EXPECT_EQ (editor.isInterestedInDragSource (details (type)), taken.contains (type)) << type;
        }
        EXPECT_FALSE (editor.isInterestedInDragSource (DragAndDropTarget::SourceDetails (var ("text"), &window, {})));

        editor.XsetEditingState (false);
        EXPECT_FALSE (editor.isInterestedInDragSource (details (6)));
        editor.XsetEditingState (true);
        editor.XsetSupportDragAndDrop (false);
        EXPECT_FALSE (editor.isInterestedInDragSource (details (6)));

        // A drop while not editing adds nothing, as does a payload without a data object.
        editor.XsetSupportDragAndDrop (true);
        editor.XsetEditingState (false);
        XDragAndDropData::Ptr payload (new XDragAndDropData (XDragAndDropData::C_dragPanelControl));
        payload->XsetDataObjectPtr (xdefinition (C_toggleButtonID));
        editor.itemDropped (DragAndDropTarget::SourceDetails (var (payload.get()), &window, { 20, 20 }));
        editor.XsetEditingState (true);
        XDragAndDropData::Ptr empty (new XDragAndDropData (XDragAndDropData::C_dragPanelControl));
        editor.itemDropped (DragAndDropTarget::SourceDetails (var (empty.get()), &window, { 20, 20 }));
        EXPECT_EQ (page.XgetNumberOfChild(), 0);
    }
}
