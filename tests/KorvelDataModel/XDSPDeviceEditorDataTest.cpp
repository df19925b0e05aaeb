#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"

// The schematic editor of a processor device is handed the schematic as its object root, as
// the schematic hands itself to its editor: the factory reads the creation data of an editor
// as an XBaseObject, and a schematic's object part does not lie at the address of its
// container part.
namespace
{
    constexpr KorvelObjectID C_editorCabrelonModelID = 700000;

    // The creation data of every schematic editor the factory is asked for.
    std::vector<const void*> editorData;

    XBaseObject* xrecordEditor (KorvelObjectID id, const void* data, KorvelObjectID&, bool&, bool&)
    {
        if (id != XSchematicContainer::C_schematicEditorObjectID)
            return nullptr;
        editorData.push_back (data);
        return new XModelTest::XTestPage();
    }
}

TEST (XDSPDeviceEditorData, TheSchematicEditorGetsTheSchematicAsItsObjectRoot)
{
    XTaldorDSPDeviceTest::Models models;
    XTaldorDSPDeviceTest::Models::file (C_editorCabrelonModelID, "CHILD=\"cab_schematic_xml\" DSP_D_TYPE=\"0\"");
    korveltest::FakeSchematicMaker schematics;
    korveltest::FakeProjectContainer project;
    project.XinitContainerChecker (true, true);

    for (const auto id : { XTaldorDSPDeviceTest::C_plainProcessorID, C_editorCabrelonModelID })
    {
        SCOPED_TRACE (id);
        // The editor recorder below replaces the schematic stand-in of the previous round.
        schematics.add (XSchematicContainer::C_schematicContainerObjectID, [&schematics] { return new korveltest::FakeSchematicContainer (schematics.journal); });
        auto* device = XBaseObject::XcreateObject (id, &project, nullptr);
        ASSERT_NE (device, nullptr);
        project.XaddChild (device);
        auto* container = dynamic_cast<XBaseContainer*> (device);
        ASSERT_NE (container, nullptr);
        auto* child = XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, device, nullptr);
        auto* schematic = dynamic_cast<XSchematicContainer*> (child);
        ASSERT_NE (schematic, nullptr);
        container->XaddChild (child);

        XBaseObject::XsetTestObjectMaker (&xrecordEditor, { XSchematicContainer::C_schematicEditorObjectID });
        editorData.clear();
        KorvelEditingPanelType panel = KorvelEditingPanelMultiPage;
        Array<XBaseObject*> editors;
        EXPECT_TRUE (container->XcreateObjectEditor (&project, panel, editors));
        std::unique_ptr<XBaseObject> forChild (container->XcreateObjectEditorForChild (&project, child));
        for (auto* editor : editors)
            delete editor;

        // What the schematic itself hands its editor, asked last.
        editors.clear();
        EXPECT_TRUE (schematic->XcreateObjectEditor (&project, panel, editors));
        for (auto* editor : editors)
            delete editor;
        ASSERT_EQ (editorData.size(), 3u);
        const void* root = static_cast<const XBaseObject*> (schematic);
        EXPECT_EQ (editorData[2], root);
        EXPECT_EQ (editorData[0], root) << "the device's editor";
        EXPECT_EQ (editorData[1], root) << "the editor for the device's child";
    }
}
