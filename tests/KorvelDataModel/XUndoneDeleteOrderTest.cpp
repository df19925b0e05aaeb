#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"

#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <memory>

// An undone delete gives the child back its place among the others, as the user saw it: in the
// walk of the project's children by display order, and in the project file written after it and
// read back. The removal renumbers the others; the child's own old order, given back as it was,
// stood above all of them when the file's orders had gaps (30 20 10), started above 0 or reached
// the top of the range.
namespace
{
    constexpr int C_top = std::numeric_limits<int>::max();

    class XUndoneDeleteOrder : public ::testing::Test
    {
    protected:
        // A real project of controllers named "1", "2", ... with these display orders, in this
        // order of its child list, and nothing to undo yet.
        std::unique_ptr<XProjectContainer> xproject (std::initializer_list<int> orders)
        {
            std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (
                XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
            if (project == nullptr)
                return project;

            int name = 1;
            for (int order : orders)
            {
                auto* controller = dynamic_cast<XTaldorControlDevice*> (
                    XBaseObject::XcreateObject (XTaldorControlDevice::C_defaultObjectID, project.get(), nullptr));
                if (controller == nullptr)
                    return nullptr;
                controller->XsetName (String (name++));
                controller->XsetComponentPosition (40 * name, 30);
                controller->XsetDisplayOrder (order);
                project->XaddChild (controller);
            }
            project->XclearUndoBuffer();
            return project;
        }

        // The children's names in the walk by display order (from 0 up to the first order
        // that no child has).
        static String xwalk (XBaseContainer& container)
        {
            StringArray names;
            int order = 0;
            while (auto* child = container.XgetNextOrderedObject (order))
                names.add (dynamic_cast<XNamedComponent*> (child)->XgetComponentName());
            return names.joinIntoString (" ");
        }

        // Every child, in ascending display order, whatever gaps the orders have.
        static String xsequence (XBaseContainer& container)
        {
            auto children = container.XgetAllChildrenArray();
            std::stable_sort (children.begin(), children.end(),
                              [] (XBaseObject* a, XBaseObject* b) { return a->XgetDisplayOrder() < b->XgetDisplayOrder(); });
            StringArray names;
            for (auto* child : children)
                names.add (dynamic_cast<XNamedComponent*> (child)->XgetComponentName());
            return names.joinIntoString (" ");
        }

        static XBaseObject* xnamed (XBaseContainer& container, const String& name)
        {
            for (auto* child : container.XgetAllChildrenArray())
                if (dynamic_cast<XNamedComponent*> (child)->XgetComponentName() == name)
                    return child;
            return nullptr;
        }

        // The walk of the project written to a file and read into a new project.
        String xwalkReadBack (XProjectContainer& project)
        {
            const File file = data.file ("Order.xml");
            if (! project.XsaveProjectXML (file))
                return "(not written)";
            std::unique_ptr<XProjectContainer> read (dynamic_cast<XProjectContainer*> (
                XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
            String message;
            if (read == nullptr || ! read->XloadProjectXML (file, message))
                return "(not read: " + message + ")";
            return xwalk (*read);
        }

        XCardTest::XEmbeddedDefinitions definitions;
        XTaldorDSPDeviceTest::DataFolder data;
        XModelTest::XScriptedResponder boxes;
    };
}

// The removal of one child or of several in one step, each undone once; the walk after the undo
// is the sequence before the delete, in the model, and in the file read back.
TEST_F (XUndoneDeleteOrder, AnUndoneDeleteGivesEachChildBackItsPlaceAmongTheOthers)
{
    ASSERT_TRUE (definitions.loaded);

    struct Case { const char* what; std::initializer_list<int> orders; std::initializer_list<const char*> removed; };
    const Case cases[] = {
        { "orders 30 20 10, the middle one", { 30, 20, 10 }, { "2" } },
        { "orders 0 10 20 30, the second", { 0, 10, 20, 30 }, { "2" } },
        { "orders at the top of the range, the middle one", { C_top, C_top - 1, C_top - 2 }, { "2" } },
        { "orders 2 1 0, the middle one", { 2, 1, 0 }, { "2" } },
        { "orders 0 1 2 3, the last drawn", { 0, 1, 2, 3 }, { "4" } },
        { "orders 5 15 25 35, the first drawn", { 5, 15, 25, 35 }, { "1" } },
        { "orders 40 10 30 20, three at once", { 40, 10, 30, 20 }, { "1", "4", "2" } },
        { "orders 7 3 9 1 5, every other one at once", { 7, 3, 9, 1, 5 }, { "2", "5" } },
        { "orders 10 20 30, all three at once", { 10, 20, 30 }, { "3", "1", "2" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto project = xproject (c.orders);
        ASSERT_NE (project, nullptr);
        const String before = xsequence (*project);

        project->XpushUndoBufferMultiObjectStart();
        for (const char* name : c.removed)
            project->XremoveChild (xnamed (*project, name));
        project->XstopUndoBufferMultiObject();
        ASSERT_EQ (project->XgetNumberOfChild(), (int) (c.orders.size() - c.removed.size()));

        project->XperformUndoAction();
        EXPECT_EQ (xwalk (*project), before);
        EXPECT_EQ (xwalkReadBack (*project), before);
    }
}

// Edits that come between: an undo, the same delete made again and undone again; a child sent
// to the front or to the back before the delete; a delete undone while a later step is undone
// first.
TEST_F (XUndoneDeleteOrder, TheUndoneDeleteKeepsItsPlaceAfterOtherEditsAndUndos)
{
    ASSERT_TRUE (definitions.loaded);

    struct Case { const char* what; std::function<void (XProjectContainer&)> edits; const char* walk; };
    const auto remove = [this] (XProjectContainer& project, const char* name) { project.XremoveChild (xnamed (project, name)); };
    const Case cases[] = {
        { "deleted, undone, deleted again and undone again",
          [&] (XProjectContainer& p) { remove (p, "2"); p.XperformUndoAction(); remove (p, "2"); p.XperformUndoAction(); },
          "3 2 1" },
        { "two deletes, each undone",
          [&] (XProjectContainer& p) { remove (p, "2"); remove (p, "3"); p.XperformUndoAction(); p.XperformUndoAction(); },
          "3 2 1" },
        { "sent to the front, then another deleted and undone",
          [&] (XProjectContainer& p) {
              p.XinsertChildDisplayOrderToLast (xnamed (p, "3"));
              p.XreArrangeChildDisplayOrder();
              remove (p, "1");
              p.XperformUndoAction(); },
          "2 1 3" },
        { "sent to the back, then deleted and undone",
          [&] (XProjectContainer& p) {
              p.XinsertChildDisplayOrder (xnamed (p, "1"), 0);
              p.XreArrangeChildDisplayOrder();
              remove (p, "1");
              p.XperformUndoAction(); },
          "1 3 2" },
        { "sent to the front without a renumbering, then the one below deleted and undone",
          [&] (XProjectContainer& p) {
              p.XinsertChildDisplayOrderToLast (xnamed (p, "2"));
              remove (p, "1");
              p.XperformUndoAction(); },
          "3 1 2" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto project = xproject ({ 30, 20, 10 });
        ASSERT_NE (project, nullptr);
        ASSERT_EQ (xsequence (*project), String ("3 2 1"));

        c.edits (*project);
        EXPECT_EQ (xwalk (*project), String (c.walk));
        EXPECT_EQ (xwalkReadBack (*project), String (c.walk));
    }
}
