#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelControl/XControlPresetButtonComponent.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

// Closing a real project whose controller pages hold preset buttons. The buttons listen to the
// project's preset list, and the project's and the pages' undo histories keep what was taken out
// of them: whatever road led to the close, every button goes while the list it listens to is
// still there, and nothing is read after its end (the sanitizer build reports any such read).
namespace
{
    constexpr KorvelObjectID C_presetButtonID = 112012;
    constexpr uint16 C_eveningPreset = 7;

    // Writes down, in order, the components whose end it is told of.
    class XEndWitness : public XComponentDestroyedListener
    {
    public:
        void XcomponentDestroyedHandler (XBaseObject* component) override    { ended.add (component); }

        void watch (XComponent& component)    { component.XaddComponentDestroyedListener (this); }

        Array<XBaseObject*> ended;
    };

    // A project with one controller, whose first page holds one preset button of preset 7.
    struct XClosingProject
    {
        std::unique_ptr<XProjectContainer> project;
        XProjectPresetContainer* presets = nullptr;
        XTaldorControlDevice* controller = nullptr;
        XControlPanelContainer* page = nullptr;
        XControlPresetButtonComponent* button = nullptr;
    };

    class XProjectClose : public ::testing::Test
    {
    protected:
        static std::unique_ptr<XProjectContainer> xnewProject()
        {
            return std::unique_ptr<XProjectContainer> (dynamic_cast<XProjectContainer*> (
                XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
        }

        // The preset button a dropped preset makes, placed on the page as the page editor places it.
        static XControlPresetButtonComponent* xdropPresetButton (XControlPanelContainer& page, uint16 presetID, const String& name)
        {
            auto* button = dynamic_cast<XControlPresetButtonComponent*> (
                XBaseObject::XcreateObject (C_presetButtonID, dynamic_cast<XBaseObject*> (&page), nullptr));
            if (button == nullptr)
                return nullptr;
            button->XsetPresetID (presetID);
            button->XsetPresetName (name);
            page.XaddChild (button);
            return button;
        }

        XClosingProject xmakeProject()
        {
            XClosingProject made;
            made.project = xnewProject();
            if (made.project == nullptr)
                return made;

            made.presets = made.project->XgetProjectPresetContainer();
            if (made.presets == nullptr || ! made.presets->XaddProjectPresetData (C_eveningPreset, "Evening", false))
                return made;

            made.controller = dynamic_cast<XTaldorControlDevice*> (
                XBaseObject::XcreateObject (XTaldorControlDevice::C_defaultObjectID, made.project.get(), nullptr));
            if (made.controller == nullptr)
                return made;
            made.project->XaddChild (made.controller);

            made.page = dynamic_cast<XControlPanelContainer*> (made.controller->XcreateDefaultChild());
            if (made.page != nullptr)
                made.button = xdropPresetButton (*made.page, C_eveningPreset, "Evening");
            return made;
        }

        // Every preset button below the project's controllers, on their pages.
        static Array<XControlPresetButtonComponent*> xbuttonsOf (XProjectContainer& project)
        {
            Array<XControlPresetButtonComponent*> buttons;
            for (auto* child : project.XgetAllChildrenArray())
                if (auto* device = dynamic_cast<XTaldorControlDevice*> (child))
                    for (auto* page : device->XgetAllChildrenArray())
                        if (auto* container = dynamic_cast<XBaseContainer*> (page))
                            for (auto* control : container->XgetAllChildrenArray())
                                if (auto* button = dynamic_cast<XControlPresetButtonComponent*> (control))
                                    buttons.add (button);
            return buttons;
        }

        // Deletes the project and checks that each watched button ended before its preset list.
        static void xcloseAndCheck (std::unique_ptr<XProjectContainer> project, const Array<XControlPresetButtonComponent*>& buttons,
                                    const std::string& road)
        {
            ASSERT_NE (project, nullptr) << road;
            auto* presets = project->XgetProjectPresetContainer();
            ASSERT_NE (presets, nullptr) << road;
            ASSERT_FALSE (buttons.isEmpty()) << road;

            XEndWitness witness;
            witness.watch (*presets);
            for (auto* button : buttons)
                witness.watch (*button);

            project.reset();

            const int listEnd = witness.ended.indexOf (presets);
            ASSERT_GE (listEnd, 0) << road << ": the preset list never ended";
            for (auto* button : buttons)
            {
                const int buttonEnd = witness.ended.indexOf (button);
                EXPECT_GE (buttonEnd, 0) << road << ": a preset button outlived its project";
                EXPECT_LT (buttonEnd, listEnd) << road << ": a preset button ended after the preset list it listens to";
            }
        }

        XCardTest::XEmbeddedDefinitions definitions;
        XTaldorDSPDeviceTest::DataFolder data;
        XModelTest::XScriptedResponder boxes;
    };
}

//==============================================================================
// Each road to the close of a project that holds a preset button, and what the button still
// holds onto then: its page, its page's undo history, its project's undo history.
TEST_F (XProjectClose, EveryRoadToTheCloseOfAProjectWithAPresetButtonEndsTheButtonBeforeItsPresetList)
{
    ASSERT_TRUE (definitions.loaded);

    struct Road
    {
        const char* name;
        std::function<void (XClosingProject&)> before;
    };

    const Road roads[] = {
        { "a plain close", [] (XClosingProject&) {} },
        { "the button deleted from its page (the page's undo keeps it)",
          [] (XClosingProject& p) { p.page->XremoveChild (p.button); } },
        { "the controller deleted from the project (the project's undo keeps it)",
          [] (XClosingProject& p) { p.project->XremoveChild (p.controller); } },
        { "the button's preset removed", [] (XClosingProject& p) { ASSERT_TRUE (p.presets->XremoveProjectPresetData (C_eveningPreset)); } },
        { "the button moved (the page's undo keeps a copy of it)",
          [] (XClosingProject& p)
          {
              p.page->XpushUndoBufferStart();
              p.page->XpushUndoBuffer (KorvelUndoActionModify, p.button);
              p.button->XsetComponentPosition (100, 60);
          } },
    };

    for (const auto& road : roads)
    {
        auto made = xmakeProject();
        ASSERT_NE (made.button, nullptr) << road.name;
        // The button follows the project's presets: it is one of the list's listeners.
        made.presets->XmodifyProjectPresetName (C_eveningPreset, "Night");
        EXPECT_EQ (made.button->XgetPresetName(), String ("Night")) << road.name;

        auto* button = made.button;
        road.before (made);
        xcloseAndCheck (std::move (made.project), { button }, road.name);
    }
}

// Undoing the drop takes the button away while the list lives; the close after it is clean too.
TEST_F (XProjectClose, UndoingTheDropLeavesNothingThatOutlivesTheList)
{
    ASSERT_TRUE (definitions.loaded);
    auto made = xmakeProject();
    ASSERT_NE (made.button, nullptr);

    XEndWitness witness;
    witness.watch (*made.button);
    made.page->XperformUndoAction();
    EXPECT_EQ (made.page->XgetNumberOfChild(), 0);
    EXPECT_EQ (witness.ended.size(), 1);

    // A second button keeps the check meaningful: it stays on the page until the close.
    auto* second = xdropPresetButton (*made.page, C_eveningPreset, "Evening");
    ASSERT_NE (second, nullptr);
    xcloseAndCheck (std::move (made.project), { second }, "after undoing the drop");
}

// A project saved and opened again: its buttons register with the new project's list when they
// are read. Opening a second file over it (a read adds to what the project holds) doubles them.
TEST_F (XProjectClose, AProjectReadFromAFileClosesCleanlyAlsoAfterASecondFileWasReadIntoIt)
{
    ASSERT_TRUE (definitions.loaded);
    auto made = xmakeProject();
    ASSERT_NE (made.button, nullptr);

    const File saved = data.file ("Hall.xml");
    ASSERT_TRUE (made.project->XsaveProjectXML (saved)) << boxes.texts.joinIntoString ("\n");
    xcloseAndCheck (std::move (made.project), { made.button }, "the saved project");

    auto reopened = xnewProject();
    ASSERT_NE (reopened, nullptr);
    String message;
    ASSERT_TRUE (reopened->XloadProjectXML (saved.getFullPathName(), message)) << message;
    auto buttons = xbuttonsOf (*reopened);
    ASSERT_EQ (buttons.size(), 1);
    // The read button follows the new project's presets.
    ASSERT_TRUE (reopened->XgetProjectPresetContainer()->XmodifyProjectPresetName (C_eveningPreset, "Late"));
    EXPECT_EQ (buttons[0]->XgetPresetName(), String ("Late"));

    ASSERT_TRUE (reopened->XloadProjectXML (saved.getFullPathName(), message)) << message;
    buttons = xbuttonsOf (*reopened);
    EXPECT_EQ (buttons.size(), 2);
    xcloseAndCheck (std::move (reopened), buttons, "a project read twice from its file");
}
