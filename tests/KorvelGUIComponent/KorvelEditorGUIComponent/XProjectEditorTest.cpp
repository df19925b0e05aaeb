#include "XPageEditorTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigDialog.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XProjectEditor.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FakeProjectContainer.h"

/*  The project editor: devices and system components dropped into the system view, the device
    option dialog of a configurable model, the default child of a pasted device, and the online
    operations it passes to the project. */
namespace XProjectEditorTest
{
    using XPageEditorTest::XPageEditorFixture;

    constexpr KorvelObjectID C_projectID = 130001;
    constexpr unsigned int C_configurableModelID = 701020;   // IO cards configurable
    constexpr unsigned int C_fixedCardModelID = 701022;      // not configurable
    constexpr unsigned int C_systemSpeakerID = 70001;
    constexpr KorvelObjectID C_scriptedProjectID = 6169001;

    using korveltest::XScriptedProject;

    class XProjectEditorTest : public XPageEditorFixture
    {
    protected:
        void SetUp() override
        {
            XPageEditorFixture::SetUp();
            if (IsSkipped())
                return;
            XBaseObject::XsetTestObjectMaker (&xmakeProjectTestObject);
        }

        void TearDown() override
        {
            XPageEditorFixture::TearDown();
            XDeviceCardConfigDialog::XclearInstance();
            XBaseObject::XsetTestObjectMaker (nullptr);
        }

        static XBaseObject* xmakeProjectTestObject (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
        {
            return id == C_scriptedProjectID ? new XScriptedProject() : nullptr;
        }

        XProjectContainer& xproject()
        {
            auto& project = xmakeModel<XProjectContainer> (C_projectID);
            project.XsetContainerSize (680, 480);
            return project;
        }

        // The project's editor as the factory makes it for the project (the project panel asks).
        XProjectEditor& xprojectEditor (XProjectContainer& project)
        {
            return xshowEditor<XProjectEditor> (XBaseObject::XcreateObject (C_projectEditorID, nullptr, static_cast<XBaseObject*> (&project)));
        }
        static constexpr KorvelObjectID C_projectEditorID = 220000;

        // The dialog window on the desktop that shows this title, or null.
        static DialogWindow* xdialogTitled (const String& title)
        {
            for (int i = 0; i < Desktop::getInstance().getNumComponents(); ++i)
                if (auto* dialog = dynamic_cast<DialogWindow*> (Desktop::getInstance().getComponent (i)))
                    if (dialog->getName() == title && dialog->isShowing())
                        return dialog;
            return nullptr;
        }
    };

    // A configurable model opens "Device Option Configuration" for the placed device; another
    // model opens nothing. Both land on the grid where they were dropped, one near the edge
    // pulled back inside.
    TEST_F (XProjectEditorTest, ADroppedDeviceIsPlacedAndAConfigurableOneOpensTheOptionDialog)
    {
        // `edge`: the device passes the right edge and lands flush with it.
        struct Case { unsigned int model; Point<int> drop; bool dialog; bool edge; };
        const Case cases[] { { C_fixedCardModelID, { 57, 123 }, false, false }, { C_configurableModelID, { 200, 40 }, true, false },
                             { C_fixedCardModelID, { 683, 127 }, false, true } };
        auto& project = xproject();
        auto& editor = xprojectEditor (project);
        const String title = XLabelText::XgetLabel (674);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (c.model) + " at " + c.drop.toString());
            const int before = project.XgetNumberOfChild();
            // (The document grows as devices come; the edge is where it stands at the drop.)
            const int width = project.XgetContainerWidth();
            ASSERT_LT (c.drop.x, width);
            ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragSystemDevice, xdefinition (c.model), editor, c.drop));
            ASSERT_EQ (project.XgetNumberOfChild(), before + 1);

            auto* device = dynamic_cast<XTaldorDSPDevice*> (project.XgetAllChildrenArray().getLast());
            ASSERT_NE (device, nullptr);
            const auto area = xarea (device);
            EXPECT_EQ (area.getPosition(), Point<int> (c.edge ? xsnap (width - area.getWidth()) : xsnap (c.drop.x), xsnap (c.drop.y)));
            EXPECT_GT (device->XgetNumberOfChild(), 0);   // its schematic
            // Named after its model (made unique in the project).
            EXPECT_TRUE (device->XgetComponentName().startsWith (xdefinition (c.model)->XgetDefinitionDescription()))
                << device->XgetComponentName();

            auto* dialog = xdialogTitled (title);
            EXPECT_EQ (dialog != nullptr, c.dialog);
            if (dialog != nullptr)
            {
                GuiTestSupport::screenshot ("project-editor-option-dialog");
                EXPECT_EQ (dialog->getContentComponent(), XDeviceCardConfigDialog::XgetInstance());
                GuiTestSupport::click (XDeviceCardConfigDialog::XgetInstance()->XgetOkButton());
                EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return xdialogTitled (title) == nullptr; }));
            }
        }
    }

    // What is prepared before it enters the project: a device without a child gets its default
    // one, a device with one keeps it; a system component is placed too.
    TEST_F (XProjectEditorTest, APastedDeviceWithoutAChildGetsItsDefaultChild)
    {
        auto& project = xproject();
        auto& editor = xprojectEditor (project);

        auto* bare = dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (C_fixedCardModelID, &project, nullptr));
        ASSERT_NE (bare, nullptr);
        ASSERT_EQ (bare->XgetNumberOfChild(), 0);
        ASSERT_TRUE (editor.XdropOrPasteComponentToContainer (bare));
        EXPECT_EQ (bare->XgetNumberOfChild(), 1);
        EXPECT_NE (dynamic_cast<XSchematicContainer*> (bare->XgetAllChildrenArray().getFirst()), nullptr);

        auto* withChild = dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (C_fixedCardModelID, &project, nullptr));
        ASSERT_NE (withChild, nullptr);
        auto* own = withChild->XcreateDefaultChild();
        ASSERT_NE (own, nullptr);
        ASSERT_TRUE (editor.XdropOrPasteComponentToContainer (withChild));
        EXPECT_EQ (withChild->XgetNumberOfChild(), 1);
        EXPECT_EQ (withChild->XgetAllChildrenArray().getFirst(), own);

        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragSystemComponent, xdefinition (C_systemSpeakerID), editor, { 300, 300 }));
        EXPECT_EQ (project.XgetAllChildrenArray().getLast()->XgetObjectID(), (KorvelObjectID) C_systemSpeakerID);

        EXPECT_FALSE (editor.XdropOrPasteComponentToContainer (nullptr));
    }

    // Drags taken: devices, system components and IO points being wired, only while editing; an
    // IO point released over the project changes nothing.
    TEST_F (XProjectEditorTest, DevicesSystemComponentsAndWiresAreTakenWhileEditing)
    {
        auto& project = xproject();
        auto& editor = xprojectEditor (project);
        auto details = [this] (XDragAndDropType type, void* object = nullptr)
        {
            XDragAndDropData::Ptr payload (new XDragAndDropData (type));
            payload->XsetDataObjectPtr (object);
            return DragAndDropTarget::SourceDetails (var (payload.get()), &window, { 40, 40 });
        };
        for (int type = 0; type <= 15; ++type)
            EXPECT_EQ (editor.isInterestedInDragSource (details (type)), type == 1 || type == 2 || type == 8) << type;

        Array<XBaseObject*> points;
        editor.itemDropped (details (XDragAndDropData::C_dragIOLink, &points));
        // A device definition under another type is no device drop.
        editor.itemDropped (details (XDragAndDropData::C_dragSystemComponent, xdefinition (C_fixedCardModelID)));
        EXPECT_EQ (project.XgetNumberOfChild(), 0);

        editor.XsetEditingState (false);
        EXPECT_FALSE (editor.isInterestedInDragSource (details (1)));
        editor.itemDropped (details (XDragAndDropData::C_dragSystemDevice, xdefinition (C_fixedCardModelID)));
        EXPECT_EQ (project.XgetNumberOfChild(), 0);
    }

    // The online operations go to the project unchanged; a failing check always leaves status 2;
    // without a project the three that can report add message 14.
    TEST_F (XProjectEditorTest, OnlineOperationsGoToTheProject)
    {
        auto& project = xmakeModel<XScriptedProject> (C_scriptedProjectID);
        auto& editor = xshowEditor<XProjectEditor> (XBaseObject::XcreateObject (220000, nullptr, static_cast<XBaseObject*> (&project)));
        ASSERT_EQ (editor.XgetDataModelContainerObject(), static_cast<XBaseContainer*> (&project));

        Array<XBaseDevice*> devices;
        Array<String> names, units;
        Array<bool> mapped, online, selected, load, backup, reach;
        Array<KorvelDSPNetlistModifiedType> modified;
        Array<XPhysicalDevice*> physical;
        String backupMessage, message;
        bool backupAllowed = false, push = true;

        for (bool answer : { true, false })
        {
            SCOPED_TRACE (answer ? "succeeding" : "failing");
            project.answer = answer;
            project.calls.clear();
            KorvelResultStatus status = KorvelResultStatusOK;
            message.clear();
            EXPECT_EQ (editor.XprojectGoOnlinePreProcessingCheck (devices, names, mapped, units, online, selected, modified, load, backup,
                                                                  backupMessage, backupAllowed, message, status), answer);
            EXPECT_EQ (status, answer ? KorvelResultStatusOK : KorvelResultStatusError);
            EXPECT_EQ (message, String ("checked"));
            EXPECT_EQ (editor.XprojectGoOnline (physical, devices, reach, selected, modified, load, push, message), answer);
            EXPECT_EQ (editor.XprojectGoOnlineSuccessPostProcessing (status, message), answer);
            EXPECT_EQ (editor.XprojectGoOffline (status, message), answer);
            EXPECT_EQ (editor.XprojectGoOfflineSuccessPostProcessing (true, status, message), answer);
            EXPECT_EQ (project.calls, StringArray ({ "check", "online 1", "online done", "offline", "offline done 1" }));
        }
        EXPECT_EQ (editor.XgetProjectPreset(), project.XgetProjectPresetContainer());

        // An editor of something that is no project.
        auto& other = xmakeModel<XSchematicContainer> (130005);
        auto& lost = xshowEditor<XProjectEditor> (XBaseObject::XcreateObject (220000, nullptr, static_cast<XBaseObject*> (&other)));
        const String missing = "\n" + XLiteral::XgetString (14);
        KorvelResultStatus status = KorvelResultStatusOK;
        message = "before";
        EXPECT_FALSE (lost.XprojectGoOnlinePreProcessingCheck (devices, names, mapped, units, online, selected, modified, load, backup,
                                                               backupMessage, backupAllowed, message, status));
        EXPECT_EQ (message, "before" + missing);
        EXPECT_EQ (status, KorvelResultStatusError);
        status = KorvelResultStatusOK;
        message = "before";
        EXPECT_FALSE (lost.XprojectGoOnline (physical, devices, reach, selected, modified, load, push, message));
        EXPECT_EQ (message, "before" + missing);
        EXPECT_EQ (status, KorvelResultStatusOK);
        message = "before";
        EXPECT_FALSE (lost.XprojectGoOffline (status, message));
        EXPECT_EQ (message, "before" + missing);
        EXPECT_EQ (status, KorvelResultStatusError);
        message = "before";
        EXPECT_FALSE (lost.XprojectGoOnlineSuccessPostProcessing (status, message));
        EXPECT_FALSE (lost.XprojectGoOfflineSuccessPostProcessing (false, status, message));
        EXPECT_FALSE (lost.XprojectActivatePreset (true, 3));
        EXPECT_EQ (message, String ("before"));
        EXPECT_EQ (lost.XgetProjectPreset(), nullptr);
    }

    // An editor destroyed while the option dialog of its dropped device is up: the dialog goes
    // with it and no result reaches the dead editor.
    TEST_F (XProjectEditorTest, AnEditorDestroyedWithItsOptionDialogUpClosesIt)
    {
        auto& project = xproject();
        auto& editor = xprojectEditor (project);
        const String title = XLabelText::XgetLabel (674);
        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragSystemDevice, xdefinition (C_configurableModelID), editor, { 100, 100 }));
        ASSERT_NE (xdialogTitled (title), nullptr);

        editors.clear();
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return xdialogTitled (title) == nullptr; }));
        // A later result of that dialog ID reaches nobody that is gone.
        XModalDialog::XdialogExitCallback (XDeviceCardConfigDialog::C_okResult, 2);
        EXPECT_EQ (project.XgetNumberOfChild(), 1);
    }

    // The project's change messages reach the editor's own component part; the minimum size only
    // grows the project.
    TEST_F (XProjectEditorTest, TheEditorFollowsTheProjectAndSetsItsMinimumSize)
    {
        auto& project = xproject();
        auto& editor = xprojectEditor (project);
        auto& part = static_cast<XComponent&> (editor);
        ASSERT_FALSE (part.XisModified());
        project.sendChangeMessage();
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return part.XisModified(); }));

        struct Step { int width, height, expectedWidth, expectedHeight; };
        for (const auto& s : { Step { 1500, 900, 1500, 900 }, Step { 800, 1200, 1500, 1200 }, Step { 100, 100, 1500, 1200 } })
        {
            editor.XsetEditingProjectMinimumSize (s.width, s.height);
            EXPECT_EQ (project.XgetContainerWidth(), s.expectedWidth) << s.width;
            EXPECT_EQ (project.XgetContainerHeight(), s.expectedHeight) << s.height;
        }

        // Activating a preset of a project without processors: every one (none) succeeded.
        EXPECT_TRUE (editor.XprojectActivatePreset (false, 3));
    }
}
