#include "XPageEditorTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelUtility/XXMLReader.h"
#include <map>

/*  A schematic opened in its editor shows every module it holds, whatever gaps, repeats or
    offsets its display orders have: the views come in ascending display order (equal orders in
    the order of the schematic's list), and the orders stay as the file gave them. Before, the
    editor asked for order 0, 1, 2 ... in turn and stopped at the first order that no module had:
    a schematic written with orders from 10, as builds before the renumbering wrote the default
    templates, showed nothing at all. */
namespace XSchematicEditorDisplayOrderTest
{
    using XPageEditorTest::XPageEditorFixture;

    constexpr KorvelObjectID C_schematicID = 130005;
    constexpr KorvelObjectID C_projectID = 130001;
    constexpr KorvelObjectID C_gainID = 5;

    class XSchematicEditorDisplayOrder : public XPageEditorFixture
    {
    protected:
        // The editor's views by the component IDs of their models, which must be children of
        // the schematic; in the order of the editor's list.
        static Array<int> xviewsOf (XSchematicEditor& editor, XBaseContainer& schematic)
        {
            Array<int> ids;
            for (auto* object : editor.XgetAllChildrenArray())
                if (auto* view = dynamic_cast<XGUIComponent*> (object))
                    if (auto* model = view->XgetDataModel(); model != nullptr && schematic.XgetAllChildrenArray().contains (model))
                        ids.add (model->XgetComponentID());
            return ids;
        }

        // The view shows its model on the screen: shown, inside the editor where the model says.
        static void xexpectShownWhereItsModelSays (XSchematicEditor& editor, int componentID)
        {
            SCOPED_TRACE ("view of " + String (componentID));
            auto* view = dynamic_cast<XGUIComponent*> (editor.XgetChildComponent ((unsigned short) componentID));
            ASSERT_NE (view, nullptr);
            EXPECT_TRUE (view->isShowing());
            EXPECT_EQ (view->getParentComponent(), &editor);
            EXPECT_EQ (view->getBounds(), xarea (view->XgetDataModel()));
        }
    };

    // Four modules whose orders have a gap at the start, in the middle, at the end, repeats, or
    // none: each gets its view, in ascending order, and no model's order changes.
    TEST_F (XSchematicEditorDisplayOrder, EveryModuleGetsItsViewWhateverGapsTheOrdersHave)
    {
        // The orders of modules 1 to 4, and the modules in the order their views come.
        struct Row { const char* what; int orders[4]; int views[4]; };
        const Row rows[] = {
            { "no gap", { 0, 1, 2, 3 }, { 1, 2, 3, 4 } },
            { "a gap at the start", { 3, 4, 5, 6 }, { 1, 2, 3, 4 } },
            { "a gap in the middle", { 0, 6, 1, 7 }, { 1, 3, 2, 4 } },
            { "a gap at the end", { 2, 1, 0, 9 }, { 3, 2, 1, 4 } },
            { "repeated orders", { 1, 0, 1, 0 }, { 2, 4, 1, 3 } },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.what);
            auto& schematic = xmakeModel<XSchematicContainer> (C_schematicID);
            schematic.XsetDSPDeviceType (KorvelDSPTypeTaldor, 2);
            schematic.XsetContainerSize (680, 480);

            std::map<int, int> orderOf;
            for (int i = 0; i < 4; ++i)
            {
                auto* module = dynamic_cast<XDSPModuleComponent*> (XBaseObject::XcreateObject (C_gainID, &schematic, nullptr));
                ASSERT_NE (module, nullptr);
                module->XsetComponentPosition (20 + 150 * i, 40 + 30 * i);
                module->XsetComponentID ((unsigned short) (i + 1));
                module->XsetDisplayOrder (row.orders[i]);
                schematic.XaddChild (module);
                orderOf[i + 1] = row.orders[i];
            }

            auto& editor = xshowEditorOf<XSchematicEditor> (schematic);
            EXPECT_EQ (xviewsOf (editor, schematic), Array<int> (row.views, 4));
            for (int id = 1; id <= 4; ++id)
            {
                xexpectShownWhereItsModelSays (editor, id);
                EXPECT_EQ (schematic.XgetChildComponent ((unsigned short) id)->XgetDisplayOrder(), orderOf[id]) << "the file's order stays";
            }

            // On the screen: each module's block is drawn where its model lies.
            const Image screen = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("schematic-orders-" + String (&row - rows)));
            ASSERT_TRUE (screen.isValid());
            for (int id = 1; id <= 4; ++id)
            {
                auto* view = dynamic_cast<Component*> (editor.XgetChildComponent ((unsigned short) id));
                if (view == nullptr)
                    continue;    // reported above, and the next rows still run
                const Image own = view->createComponentSnapshot (view->getLocalBounds());
                const Point<int> probe (view->getWidth() / 2, 10);
                const auto at = view->localPointToGlobal (probe);
                EXPECT_EQ (GuiTestSupport::pixelAt (screen, at.x, at.y), own.getPixelAt (probe.x, probe.y).getARGB()) << "module " << id;
            }
        }
    }

    // The project the program's own model wrote with its schematic's orders from 10: its first
    // processor's schematic opens with a view for every one of its modules (none before).
    TEST_F (XSchematicEditorDisplayOrder, AProjectWrittenWithOrdersFromTenShowsEveryModule)
    {
        const File file (String (PALVET_FUZZ_CORPUS_DIR) + "/project_file/taldor_dsp_presets_schedules.xml");
        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();

        // The modules and their orders as the file gives them.
        String error;
        const auto root = XXMLReader::XparseFile (file, error);
        ASSERT_NE (root, nullptr) << error;
        auto* schematicElement = root->getChildByName ("PROJECT")->getChildByName ("TALDOR_DSP_DEVICE")->getChildByName ("SCHEMATIC");
        ASSERT_NE (schematicElement, nullptr);
        std::map<int, int> fileOrders;
        for (auto* module : schematicElement->getChildWithTagNameIterator ("COMPONENT"))
            fileOrders[module->getIntAttribute ("COMP_ID")] = module->getIntAttribute ("DISPLAY_ORDER");
        ASSERT_EQ (fileOrders.size(), 14u);
        ASSERT_EQ (fileOrders.begin()->second, 10);

        auto& project = xmakeModel<XProjectContainer> (C_projectID);
        String message;
        ASSERT_TRUE (project.XloadProjectXML (file, message)) << message;
        auto* device = dynamic_cast<XBaseContainer*> (project.XgetChildComponent (1));
        ASSERT_NE (device, nullptr);
        auto* schematic = dynamic_cast<XSchematicContainer*> (device->XgetAllChildrenArray().getFirst());
        ASSERT_NE (schematic, nullptr);

        auto& editor = xshowEditorOf<XSchematicEditor> (*schematic);
        const Array<int> shown = xviewsOf (editor, *schematic);
        for (const auto& [id, order] : fileOrders)
        {
            EXPECT_TRUE (shown.contains (id)) << "module " << id << " has no view";
            xexpectShownWhereItsModelSays (editor, id);
            EXPECT_EQ (schematic->XgetChildComponent ((unsigned short) id)->XgetDisplayOrder(), order);
        }

        // In ascending order of the models' display orders.
        int last = -1;
        for (int id : shown)
        {
            const int order = schematic->XgetChildComponent ((unsigned short) id)->XgetDisplayOrder();
            EXPECT_GE (order, last) << "module " << id;
            last = order;
        }
        GuiTestSupport::screenshot ("schematic-orders-from-ten");
    }
}
