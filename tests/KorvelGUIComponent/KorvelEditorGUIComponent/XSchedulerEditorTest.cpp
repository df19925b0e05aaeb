#include "XSiteListTestSupport.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectPreset.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelID/XLogCapture.h"

/*  The schedule editor as the designer meets it: its list sized to its schedules and the panel's
    minimum, project presets dragged by the real pointer out of the component library onto it
    becoming schedules, and the drags, pastes and containers it refuses. */
namespace XSchedulerEditorTest
{
    using XSiteListTest::XSiteListFixture;

    class XSchedulerEditorTest : public XSiteListFixture
    {
    protected:
        // The component library right of the editor, showing the project's presets.
        XComponentSelectionPanel& xlibrary()
        {
            auto& host = xwindow ({ 1080, 30, 190, 400 });
            auto* panel = XComponentSelectionPanel::XgetInstance();
            host.addAndMakeVisible (panel);
            panel->setBounds (0, 0, 190, 400);
            panel->XsetProjectPreset (xproject().XgetProjectPresetContainer());
            panel->XsetSelectionTree (KorvelSelectionTreeProjectPresets);
            GuiTestSupport::pumpMessages (30);
            return *panel;
        }

        // The screen position of the library's preset leaf with this name.
        static Point<int> xpresetLeaf (XComponentSelectionPanel& panel, const String& name)
        {
            auto* view = GuiTestSupport::findChild<TreeView> (panel.XgetSelectionDisplay());
            auto* root = view != nullptr ? view->getRootItem() : nullptr;
            for (int i = 0; root != nullptr && i < root->getNumSubItems(); ++i)
                if (auto* leaf = dynamic_cast<XTreeLeafItem*> (root->getSubItem (i)); leaf != nullptr && leaf->XgetItemName() == name)
                {
                    const auto area = leaf->getItemPosition (true);
                    return view->localPointToGlobal (Point<int> (area.getX() + 20, area.getCentreY()));
                }
            return {};
        }

        static Point<int> xcontainerSize (XBaseContainer& list)
        {
            return { list.XgetContainerWidth(), list.XgetContainerHeight() };
        }
    };

    // The list's size follows its schedules (22 a row under 110 of frame) and never goes below the
    // minimum height; the editor takes the list's size; a minimum a panel lower than its title bar
    // asks for (a wrapped negative figure) is held to 8192.
    TEST_F (XSchedulerEditorTest, TheListIsSizedToItsSchedulesAndTheMinimum)
    {
        struct Case { const char* what; int schedules; unsigned int minimum; Point<int> list; int table; unsigned int held; };
        const Case cases[] {
            { "empty, default minimum", 0, 0, { 1050, 400 }, 110, 400 },
            { "fifteen", 15, 400, { 1050, 440 }, 440, 400 },
            { "fourteen under 420", 14, 420, { 1050, 420 }, 418, 420 },
            { "a wrapped negative minimum", 1, 0xFFFFFFD4u, { 1050, 8192 }, 132, 8192 },
            { "a minimum of 0", 2, 0u, { 1050, 154 }, 154, 0 },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            project.reset();
            for (int i = 0; i < c.schedules; ++i)
                xaddSchedule ("S" + String (i), 1, xlocal (2026, 1, 1, 9, i));
            auto& editor = xshowListEditor<XSchedulerEditor> (xschedules());
            if (c.minimum != 0 || c.schedules > 0)
                editor.XsetMinHeight (c.minimum);
            GuiTestSupport::pumpMessages (20);
            EXPECT_EQ (editor.XgetMinHeight(), c.held);
            EXPECT_EQ (xcontainerSize (xschedules()), c.list);
            EXPECT_EQ (editor.getBounds(), Rectangle<int> (0, 0, c.list.x, c.list.y));
            EXPECT_EQ (editor.XgetTable().getBounds(), Rectangle<int> (0, 0, 1050, c.table));
            EXPECT_TRUE (editor.XgetTable().isVisible());
            EXPECT_EQ (editor.XgetTable().XgetNumberOfRows(), c.schedules);
            editors.clear();
            windows.clear();
        }

        // A refresh of the table after the list grew sizes the list through the editor.
        auto& editor = xshowListEditor<XSchedulerEditor> (xschedules());
        for (int i = 0; i < 20; ++i)
            xaddSchedule ("T" + String (i), 1, xlocal (2027, 1, 1, 9, i));
        editor.XgetTable().XupdateScreen();
        EXPECT_EQ (xcontainerSize (xschedules()), Point<int> (1050, 22 * 22 + 110));
        editor.XlistResized (1050, 300);
        EXPECT_EQ (xcontainerSize (xschedules()), Point<int> (1050, 400));
        EXPECT_EQ (editor.XgetTable().getBounds(), Rectangle<int> (0, 0, 1050, 300));
    }

    // Presets dragged out of the library: each drop makes a one-time schedule of that preset,
    // starting (and ending) at the drop, named Schedule_1 or the first free number, whatever the
    // case of the names in use; the table shows it at once.
    TEST_F (XSchedulerEditorTest, PresetsDroppedFromTheLibraryBecomeSchedules)
    {
        auto* presets = xproject().XgetProjectPresetContainer();
        ASSERT_TRUE (presets->XaddProjectPresetData (4, "Morning", false));
        ASSERT_TRUE (presets->XaddProjectPresetData (7, "Evening", false));
        struct Case { const char* preset; uint16 id; StringArray existing; StringArray names; };
        const Case cases[] {
            { "Morning", 4, {}, { "Schedule_1" } },
            { "Evening", 7, { "Schedule_1" }, { "Schedule_1", "Schedule_2" } },
            { "Morning", 4, { "SCHEDULE_1" }, { "SCHEDULE_1", "Schedule_2" } },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (c.preset) + " after " + c.existing.joinIntoString (","));
            project.reset();
            presets = xproject().XgetProjectPresetContainer();
            ASSERT_TRUE (presets->XaddProjectPresetData (4, "Morning", false));
            ASSERT_TRUE (presets->XaddProjectPresetData (7, "Evening", false));
            for (auto& name : c.existing)
                xaddSchedule (name, 1, xlocal (2026, 1, 1, 9, 0));
            auto& editor = xshowListEditor<XSchedulerEditor> (xschedules(), { 10, 10, 1060, 500 });
            auto& library = xlibrary();
            const auto from = xpresetLeaf (library, c.preset);
            ASSERT_NE (from, Point<int>());

            const int64 before = Time::currentTimeMillis();
            ASSERT_TRUE (xdrag (from, editor.localPointToGlobal (Point<int> (500, 300))));
            const int64 after = Time::currentTimeMillis();

            StringArray names;
            for (auto* child : xschedules().XgetAllChildrenArray())
                names.add (dynamic_cast<XNamedComponent*> (child)->XgetComponentName());
            EXPECT_EQ (names, c.names);
            auto* made = dynamic_cast<XProjectScheduleComponent*> (xschedules().XgetAllChildrenArray().getLast());
            ASSERT_NE (made, nullptr);
            EXPECT_EQ (made->XgetPresetID(), c.id);
            EXPECT_EQ (made->XgetRecurringType(), KorvelScheduleOneTime);
            EXPECT_EQ (made->XgetDateTime(), made->XgetEndDateTime());
            EXPECT_GE (made->XgetDateTime(), before);
            EXPECT_LE (made->XgetDateTime(), after);
            EXPECT_NE (made->XgetComponentID(), 0);
            EXPECT_TRUE (xschedules().XisModified());
            EXPECT_EQ (editor.XgetTable().XgetNumberOfRows(), names.size());
            EXPECT_EQ (xcontainerSize (xschedules()), Point<int> (1050, 400));
            EXPECT_TRUE (editor.hasKeyboardFocus (true));
            GuiTestSupport::screenshot ("scheduler-editor-preset-drop");

            editors.clear();
            windows.clear();
            XComponentSelectionPanel::XclearInstance();
        }
    }

    // What the editor does not take: a drag of another kind (a module leaf), a preset while
    // editing or drag and drop is off, a paste of copied page controls.
    TEST_F (XSchedulerEditorTest, OtherDragsAndPastesAddNothing)
    {
        auto* presets = xproject().XgetProjectPresetContainer();
        ASSERT_TRUE (presets->XaddProjectPresetData (4, "Morning", false));
        auto& editor = xshowListEditor<XSchedulerEditor> (xschedules(), { 10, 10, 1060, 500 });

        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragDSPModule, xdefinition (5), editor, { 500, 300 }));
        EXPECT_EQ (xschedules().XgetNumberOfChild(), 0);

        struct Case { const char* what; bool editing, dragAndDrop; };
        for (const auto& c : { Case { "editing off", false, true }, Case { "drag and drop off", true, false } })
        {
            SCOPED_TRACE (c.what);
            editor.XsetEditingState (c.editing);
            editor.XsetSupportDragAndDrop (c.dragAndDrop);
            ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragProjectPreset, presets->XgetProjectPreset (4), editor, { 500, 300 }));
            EXPECT_EQ (xschedules().XgetNumberOfChild(), 0);
        }
        editor.XsetEditingState (true);
        editor.XsetSupportDragAndDrop (true);
        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragProjectPreset, presets->XgetProjectPreset (4), editor, { 500, 300 }));
        EXPECT_EQ (xschedules().XgetNumberOfChild(), 1);

        // Page controls in the copy buffer: the list takes none of them.
        auto& page = xpage (false);
        xaddChild (page, 112005, { 20, 20, 60, 40 });
        auto& pageEditor = xshowEditorOf<XControlPanelEditor> (page, &xwindow ({ 10, 520, 640, 260 }));
        pageEditor.XguiComponentMultipleSelectRequestHandler (pageEditor.XgetAllChildrenArray()[0]);
        pageEditor.XcopySelectedDataModelComponents();
        ASSERT_EQ (XBaseEditor::XgetGlobalCopyBuffer().size(), 1);
        editor.XpasteSelectedDataModelComponents();
        EXPECT_EQ (xschedules().XgetNumberOfChild(), 1);
        EXPECT_EQ (editor.XgetTable().XgetNumberOfRows(), 1);
    }

    // An editor over a container of another kind shows nothing and ignores drops and list sizes;
    // one over a schedule list in no project shows no table and takes no drop, but still sizes the
    // list to its schedules.
    TEST_F (XSchedulerEditorTest, OutsideAProjectOrOverAnotherContainerNothingIsShown)
    {
        auto& stray = xmakeModel<XProjectScheduleContainer> (XProjectScheduleContainer::C_objectID);
        auto& other = xcontrols();
        other.XsetContainerSize (300, 200);
        auto& onStray = xmakeEditor<XSchedulerEditor> (XProjectScheduleContainer::C_editorObjectID, stray);
        auto& onOther = xmakeEditor<XSchedulerEditor> (XProjectScheduleContainer::C_editorObjectID, other);
        xshow (onStray, { 0, 0, 700, 250 });
        xshow (onOther, { 0, 250, 700, 250 });

        EXPECT_EQ (onStray.XgetTable().getParentComponent(), nullptr);
        EXPECT_EQ (onOther.XgetTable().getParentComponent(), nullptr);
        EXPECT_EQ (xcontainerSize (stray), Point<int> (1050, 400));
        EXPECT_EQ (xcontainerSize (other), Point<int> (300, 200));
        onOther.XlistResized (1050, 500);
        onOther.XsetMinHeight (600);
        EXPECT_EQ (xcontainerSize (other), Point<int> (300, 200));

        XProjectPreset preset;
        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragProjectPreset, &preset, onStray, { 100, 100 }));
        EXPECT_EQ (stray.XgetNumberOfChild(), 0);

        XLogCapture log;
        EXPECT_FALSE (onStray.XdropOrPasteComponentToContainer (nullptr));
        EXPECT_EQ (log.XcountLinesContaining ("XSchedulerEditor::XdropOrPasteComponentToContainer: Null object or container"), 1);
    }
}
