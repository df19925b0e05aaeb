#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectThirdPartyControlContainer.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSM3rdPartyControlEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerEditor.h"
#include "../../KorvelID/XLogCapture.h"
#include <gtest/gtest.h>

namespace XListEditorFactoryTest
{
    // A list container, the editor kind its own editor request must make, and the panel type.
    struct XListCase
    {
        const char* name;
        KorvelObjectID containerID;
        KorvelObjectID editorID;
        KorvelEditingPanelType panelType;
        std::function<bool (XBaseObject*)> isExpectedEditor;
    };
}

// The schedule list and the 3rd-party list each ask the factory for their editor through their
// own editor request: the real editor class is made, it shows that very container, and nothing is
// logged as not yet implemented.
TEST (XListEditorFactory, EachListGetsItsOwnEditorShowingIt)
{
    using namespace XListEditorFactoryTest;
    const XListCase cases[] = {
        { "schedule", XProjectScheduleContainer::C_objectID, 220015, KorvelEditingPanelSchedule,
          [] (XBaseObject* o) { return dynamic_cast<XSchedulerEditor*> (o) != nullptr; } },
        { "3rd-party", XProjectThirdPartyControlContainer::C_objectID, 220014, KorvelEditingPanelSingle,
          [] (XBaseObject* o) { return dynamic_cast<XSM3rdPartyControlEditor*> (o) != nullptr; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XLogCapture log;
        std::unique_ptr<XBaseObject> list (XBaseObject::XcreateObject (c.containerID, nullptr, nullptr));
        auto* container = dynamic_cast<XBaseContainer*> (list.get());
        ASSERT_NE (container, nullptr);

        KorvelEditingPanelType type = KorvelEditingPanelControlSchematic;
        Array<XBaseObject*> editors;
        ASSERT_TRUE (container->XcreateObjectEditor (nullptr, type, editors));
        ASSERT_EQ (editors.size(), 1);
        std::unique_ptr<XBaseObject> editor (editors[0]);

        EXPECT_EQ (type, c.panelType);
        EXPECT_TRUE (c.isExpectedEditor (editor.get()));
        EXPECT_EQ (editor->XgetObjectID(), c.editorID);
        auto* display = dynamic_cast<XSelectableDisplay*> (editor.get());
        ASSERT_NE (display, nullptr);
        EXPECT_EQ (display->XgetDataModelContainerObject(), container);
        EXPECT_EQ (log.XcountLinesContaining ("Not Yet Implemented"), 0) << log.XgetText();
    }
}
