#include "XPageEditorTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLIOModuleComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlSchematicEditor.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLabelText.h"

/*  The control-logic schematic editor: blocks and system components from the palette, and one
    control dragged from a running page that becomes an IO block bound to its parameter. */
namespace XControlSchematicEditorTest
{
    using XPageEditorTest::XPageEditorFixture;

    constexpr KorvelObjectID C_controlSchematicID = 130022;
    constexpr unsigned int C_toggleButtonID = 112005;
    constexpr unsigned int C_systemSpeakerID = 70001;
    constexpr unsigned int C_logicBlockID = 800000;

    class XControlSchematicEditorTest : public XPageEditorFixture
    {
    protected:
        XControlSchematicContainer& xschematic()
        {
            auto& schematic = xmakeModel<XControlSchematicContainer> (C_controlSchematicID);
            schematic.XsetContainerSize (800, 480);
            return schematic;
        }

        // A button bound to each of these parameters of a module (by definition name).
        XControlBaseComponent& xcontrol (XBaseContainer& page, Rectangle<int> area, const String& module, std::initializer_list<int> parameters)
        {
            auto& control = xaddChild<XControlBaseComponent> (page, C_toggleButtonID, area);
            for (int parameter : parameters)
            {
                auto* address = new XDSPKorvelParameterID();
                address->XsetModulePermID (3);
                address->XsetModuleDefinitionName (module);
                address->XsetDSPParamID ((unsigned char) parameter);
                if (! control.XaddDSPParameter (address))
                    delete address;
            }
            return control;
        }

        // The page running in an editor of its own window, the schematic's editor in another.
        XControlPanelEditor& xsource (XControlPanelContainer& page)
        {
            auto& source = xshowEditorOf<XControlPanelEditor> (page, &xwindow ({ 20, 560, 400, 200 }));
            source.XsetEditingState (false);
            // Their device reports them online, as a running processor would: an offline control
            // keeps every touch under its cover.
            for (auto* child : source.XgetAllChildrenArray())
                if (auto* view = dynamic_cast<XGUIControlComponent*> (child))
                    view->XcontrolComponentOnlineStatusChangedHandler (view->XgetControlModel(), true);
            return source;
        }

        XControlSchematicEditor& xtarget (XControlSchematicContainer& schematic)
        {
            window.setVisible (false);
            return xshowEditorOf<XControlSchematicEditor> (schematic, &xwindow ({ 440, 30, 800, 480 }));
        }

        bool xctrlDrag (XControlPanelEditor& source, XBaseObject& control, Component& target, Point<int> to)
        {
            auto* view = dynamic_cast<Component*> (source.XgetChildComponent (control.XgetComponentID()));
            return view != nullptr && xdrag (view->localPointToGlobal (Point<int> (10, 10)), target.localPointToGlobal (to), 8, { "ctrl" });
        }
    };

    // The block for a control: binary data gives the binary block whatever the range, a range one
    // wide the logic block, any other the numeric block; named "Device Element", bound to a copy
    // of the control's address with the control's description name.
    TEST_F (XControlSchematicEditorTest, ADraggedControlBecomesABoundIOBlock)
    {
        struct Case { const char* module; int parameter; KorvelObjectID block; };
        const Case cases[] { { "AEC48_20", 0, 800000 }, { "AEC48_20", 1, 800001 }, { "FIRCUST0", 6, 800006 } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (c.module) + " " + String (c.parameter));
            auto& page = xpage (false, 400, 200);
            auto& control = xcontrol (page, { 20, 20, 60, 40 }, c.module, { c.parameter });
            ASSERT_EQ (control.XgetNumberOfDSPParameters(), 1);
            auto& schematic = xschematic();
            auto& source = xsource (page);
            auto& target = xtarget (schematic);

            ASSERT_TRUE (xctrlDrag (source, control, target, { 333, 127 }));

            ASSERT_EQ (schematic.XgetNumberOfChild(), 1);
            auto* block = dynamic_cast<XCTLIOModuleComponent*> (schematic.XgetAllChildrenArray().getFirst());
            ASSERT_NE (block, nullptr);
            EXPECT_EQ (block->XgetObjectID(), c.block);
            EXPECT_EQ (block->XgetComponentName(), XLabelText::XgetLabel (132));
            EXPECT_EQ (xarea (block).getPosition(), Point<int> (330, 120));
            if (c.block == C_logicBlockID)
            {
                auto* bound = block->XgetDSPParameterID();
                ASSERT_NE (bound, nullptr);
                EXPECT_NE (bound, control.XgetFirstControlParamID());
                EXPECT_EQ (bound->XgetModuleDefinitionName(), String (c.module));
                EXPECT_EQ ((int) bound->XgetDSPParamID(), c.parameter);
                EXPECT_TRUE (control.XgetFirstControlParamDescriptionName().isNotEmpty());
                EXPECT_EQ (bound->XgetParameterDescriptionName(), control.XgetFirstControlParamDescriptionName());
            }
            // The control stays on its page.
            EXPECT_EQ (page.XgetNumberOfChild(), 1);
            EXPECT_EQ (target.XgetNumberOfSelectedComponents(), 1);
            editors.clear();
            windows.clear();
        }
    }

    // Two controls at once are not taken; a control bound to no parameter or to two drops nothing.
    TEST_F (XControlSchematicEditorTest, OnlyOneControlWithOneParameterMakesABlock)
    {
        auto& page = xpage (false, 400, 200);
        auto& first = xcontrol (page, { 20, 20, 60, 40 }, "AEC48_20", { 0 });
        xcontrol (page, { 120, 20, 60, 40 }, "AEC48_20", { 0 });
        auto& unbound = xcontrol (page, { 20, 100, 60, 40 }, "AEC48_20", {});
        auto& twice = xcontrol (page, { 120, 100, 60, 40 }, "AEC48_20", { 0, 2 });
        ASSERT_EQ (twice.XgetNumberOfDSPParameters(), 2);
        auto& schematic = xschematic();
        auto& source = xsource (page);
        auto& target = xtarget (schematic);

        source.XguiComponentMultipleSelectRequestHandler (source.XgetChildComponent (page.XgetAllChildrenArray()[1]->XgetComponentID()));
        ASSERT_TRUE (xctrlDrag (source, first, target, { 300, 100 }));
        EXPECT_EQ (schematic.XgetNumberOfChild(), 0);

        source.XclearAllComponentSelection();
        for (auto* control : { static_cast<XBaseObject*> (&unbound), static_cast<XBaseObject*> (&twice) })
        {
            ASSERT_TRUE (xctrlDrag (source, *control, target, { 300, 100 }));
            EXPECT_EQ (schematic.XgetNumberOfChild(), 0);
            source.XclearAllComponentSelection();
        }
    }

    // Blocks and system components from the palette, pulled back inside near the edge; what the
    // editor takes, and nothing while not editing.
    TEST_F (XControlSchematicEditorTest, PaletteBlocksArePlacedInsideTheDocument)
    {
        auto& schematic = xschematic();
        auto& editor = xshowEditorOf<XControlSchematicEditor> (schematic);

        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragControlLogicBlock, xdefinition (C_logicBlockID), editor, { 57, 123 }));
        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragSystemComponent, xdefinition (C_systemSpeakerID), editor, { 200, 300 }));
        ASSERT_EQ (schematic.XgetNumberOfChild(), 2);
        EXPECT_EQ (xarea (schematic.XgetAllChildrenArray()[0]).getPosition(), Point<int> (50, 120));
        EXPECT_EQ (schematic.XgetAllChildrenArray()[1]->XgetObjectID(), (KorvelObjectID) C_systemSpeakerID);

        // Placing near the corner: flush with the edges, on the grid; the block's points rebuilt.
        auto* corner = dynamic_cast<XCTLIOModuleComponent*> (XBaseObject::XcreateObject (C_logicBlockID, &schematic, nullptr));
        ASSERT_NE (corner, nullptr);
        // (The document keeps its minimum size.)
        const int width = schematic.XgetContainerWidth(), height = schematic.XgetContainerHeight();
        corner->XsetComponentPosition (width - 5, height - 7);
        corner->XsetComponentSize (85, 43);
        ASSERT_TRUE (editor.XdropOrPasteComponentToContainer (corner));
        EXPECT_EQ (xarea (corner).getPosition(), Point<int> (xsnap (width - 85), xsnap (height - 43)));
        EXPECT_GT (corner->XgetNumberOfInputConnection() + corner->XgetNumberOfOutputConnection(), 0);

        Array<XBaseObject*> one { corner }, two { corner, corner };
        auto details = [this] (XDragAndDropType type, void* object)
        {
            XDragAndDropData::Ptr payload (new XDragAndDropData (type));
            payload->XsetDataObjectPtr (object);
            return DragAndDropTarget::SourceDetails (var (payload.get()), &window, {});
        };
        for (int type = 0; type <= 15; ++type)
            EXPECT_EQ (editor.isInterestedInDragSource (details (type, &one)), type == 2 || type == 5 || type == 7 || type == 8) << type;
        EXPECT_FALSE (editor.isInterestedInDragSource (details (7, &two)));
        editor.XsetEditingState (false);
        EXPECT_FALSE (editor.isInterestedInDragSource (details (5, xdefinition (C_logicBlockID))));
        editor.itemDropped (details (5, xdefinition (C_logicBlockID)));
        EXPECT_EQ (schematic.XgetNumberOfChild(), 3);
    }
}
