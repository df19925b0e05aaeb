#include "XPanelTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelUtility/XXMLReader.h"

namespace XEditorPanelTest
{
    using namespace XPanelTest;

    constexpr KorvelObjectID C_toggleButtonID = 112005;
    constexpr KorvelObjectID C_processorID = 701022;

    class XEditorPanelTest : public XPanelFixture
    {
    protected:
        // A page with one toggle button on it, and the page editor the fixture keeps.
        struct XPageWithButton
        {
            XControlPanelContainer* page = nullptr;
            XBaseEditor* editor = nullptr;
        };

        XPageWithButton xpageWithButton (int width, int height)
        {
            XPageWithButton made;
            made.page = &xpage (false, width, height);
            xaddChild (*made.page, C_toggleButtonID, { 20, 20, 60, 40 });
            made.editor = &xmakeEditor (C_pageEditorID, *made.page);
            return made;
        }

        // A Taldor processor under a project, with its schematic (which holds the fixed modules).
        XTaldorDSPDevice* xprocessor()
        {
            auto& project = xmakeModel<XProjectContainer> (XEditorTest::C_projectID);
            auto* device = dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (C_processorID, &project, nullptr));
            if (device == nullptr)
                return nullptr;
            project.XaddChild (device);
            if (device->XcreateDefaultChild() == nullptr)
                return nullptr;
            return device;
        }

        XSchematicContainer* xprocessorSchematic()
        {
            auto* device = xprocessor();
            return device != nullptr ? dynamic_cast<XSchematicContainer*> (device->XgetAllChildrenArray().getFirst()) : nullptr;
        }

        // Maps a device as a project file does: its own attributes read back with a mapped ID.
        static bool xmap (XBaseDevice& device, int64 mappedID)
        {
            auto* object = dynamic_cast<XBaseObject*> (&device);
            if (object == nullptr)
                return false;
            const File file (File::createTempFile ("mapped.xml"));
            {
                FileOutputStream stream (file);
                if (! stream.openedOk() || ! object->XupdateXML (&stream, false, false, false))
                    return false;
            }
            String error;
            auto element = XXMLReader::XparseText (file.loadFileAsString(), error);
            file.deleteFile();
            if (element == nullptr)
                return false;
            element->setAttribute ("MAPPED_DEVICE_ID", String (mappedID));
            return object->XloadXMLAttribute (element.get()) && (int64) device.XgetMappedDeviceID() == mappedID;
        }

        // The screen point of a position in the editor shown by a panel.
        static Point<int> xinEditor (XBaseEditor& editor, Point<int> local)    { return editor.localPointToGlobal (local); }
    };
}

using namespace XEditorPanelTest;

// Hosting: the editor enters the content at its container's size; the same editor again changes
// nothing; a second editor releases the first (out of the content, its selection cleared, no
// longer heard) without deleting it.
TEST_F (XEditorPanelTest, HostingTheSameEditorTwiceAndASecond)
{
    auto first = xpageWithButton (400, 300);
    auto second = xpageWithButton (500, 350);
    auto& panel = xaddChildPanel<XNonOwningEditorPanel> ({ 20, 30, 600, 420 });
    panel.xsetOwnsEditor (false);

    panel.XsetEditor (first.editor);
    GuiTestSupport::pumpMessages (20);
    ASSERT_EQ (panel.XgetEditor(), first.editor);
    EXPECT_EQ (first.editor->getParentComponent(), panel.XgetContentComponent());
    EXPECT_EQ (panel.XgetContentComponent()->getBounds(), Rectangle<int> (0, 0, 400, 300));
    EXPECT_EQ (panel.XgetTitleBar()->XgetSlider() != nullptr && panel.XgetTitleBar()->XgetSlider()->isVisible(),
               first.editor->XisSupportScaling());

    panel.XsetEditor (first.editor);
    GuiTestSupport::pumpMessages (10);
    EXPECT_EQ (panel.XgetEditor(), first.editor);
    EXPECT_EQ (panel.XgetContentComponent()->getNumChildComponents(), 1);
    EXPECT_EQ (first.editor->getParentComponent(), panel.XgetContentComponent());

    auto* button = first.editor->XgetChildComponent (first.page->XgetAllChildrenArray().getFirst()->XgetComponentID());
    auto* buttonView = dynamic_cast<Component*> (button);
    ASSERT_NE (buttonView, nullptr);
    ASSERT_TRUE (xclick (buttonView->localPointToGlobal (buttonView->getLocalBounds().getCentre())));
    ASSERT_EQ (first.editor->XgetNumberOfSelectedComponents(), 1);

    panel.XsetEditor (second.editor);
    GuiTestSupport::pumpMessages (10);
    EXPECT_EQ (panel.XgetEditor(), second.editor);
    EXPECT_EQ (first.editor->getParentComponent(), nullptr);
    EXPECT_EQ (first.editor->XgetNumberOfSelectedComponents(), 0);
    EXPECT_EQ (panel.XgetContentComponent()->getBounds(), Rectangle<int> (0, 0, 500, 350));

    // The first editor's size reports no longer reach the panel; the second's do.
    first.page->XsetContainerSize (900, 800);
    EXPECT_EQ (panel.XgetContentComponent()->getBounds(), Rectangle<int> (0, 0, 500, 350));
    second.page->XsetContainerSize (520, 360);
    EXPECT_EQ (panel.XgetContentComponent()->getBounds(), Rectangle<int> (0, 0, 520, 360));

    panel.XclearEditor();
    EXPECT_EQ (panel.XgetEditor(), nullptr);
    EXPECT_EQ (second.editor->getParentComponent(), nullptr);
}

// A panel that does not own its editor leaves every registration with it when it goes: the
// editor's change messages, selection reports and size reports reach nothing afterwards (the
// sanitizer run catches any use of the freed panel).
TEST_F (XEditorPanelTest, ADestroyedPanelLeavesItsEditorWithoutRegistrations)
{
    auto kept = xpageWithButton (400, 300);
    auto* panel = new XNonOwningEditorPanel (parentPanel.get());
    parentPanel->addAndMakeVisible (panel);
    panel->xsetOwnsEditor (false);
    panel->XsetSizeAndPosition (20, 30, 600, 420);
    panel->XsetEditor (kept.editor);
    GuiTestSupport::pumpMessages (10);
    ASSERT_EQ (kept.editor->getParentComponent(), panel->XgetContentComponent());

    delete panel;
    EXPECT_EQ (kept.editor->getParentComponent(), nullptr) << "the editor is taken out of the panel";

    kept.editor->sendSynchronousChangeMessage();
    kept.page->XsetContainerSize (450, 320);
    auto& host = xwindow ({ C_windowX, C_windowY + C_windowHeight + C_windowGap, 460, 330 });
    host.addAndMakeVisible (kept.editor);
    kept.editor->setTopLeftPosition (0, 0);
    GuiTestSupport::pumpMessages (20);
    auto* view = dynamic_cast<Component*> (kept.editor->XgetChildComponent (kept.page->XgetAllChildrenArray().getFirst()->XgetComponentID()));
    ASSERT_NE (view, nullptr);
    ASSERT_TRUE (xclick (view->localPointToGlobal (view->getLocalBounds().getCentre())));
    EXPECT_EQ (kept.editor->XgetNumberOfSelectedComponents(), 1);
    EXPECT_TRUE (parentListener.lines.isEmpty()) << parentListener.lines.joinIntoString (", ");
    host.removeChildComponent (kept.editor);
}

// A listener may delete a top-level panel from its close handler, pressed by a real click: the
// title bar and the panel stop calling at once. The listener added last is called first.
TEST_F (XEditorPanelTest, AListenerMayDeleteThePanelOnClose)
{
    struct Case { const char* deleter; StringArray expected; };
    const Case cases[] = {
        { "first", { "second close", "first close" } },
        { "second", { "second close" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.deleter);
        auto& host = xwindow ({ C_windowX + 100, C_windowY + 100, 400, 300 });
        auto panel = std::make_unique<XEditorPanel> (nullptr);
        panel->setBounds (0, 0, 400, 300);
        host.addAndMakeVisible (panel.get());
        StringArray journal;
        XRecordingPanelListener first ("first"), second ("second");
        first.journal = &journal;
        second.journal = &journal;
        auto& deleter = String (c.deleter) == "first" ? first : second;
        deleter.onClose = [&panel] (Component*) { panel.reset(); };
        panel->XaddPanelListener (&first);
        panel->XaddPanelListener (&second);
        GuiTestSupport::pumpMessages (20);

        ASSERT_TRUE (xclickTitleButton (*panel, KorvelTitleBarClose));
        GuiTestSupport::pumpMessages (20);
        EXPECT_EQ (panel, nullptr);
        EXPECT_EQ (journal, c.expected);
    }
}

// Closing a child hides it and lowers the open-child count, which never goes below 0; a child's
// selection and preset requests reach the owner of the top-level panel unchanged.
TEST_F (XEditorPanelTest, ChildRequestsGoUpAndCloseHides)
{
    auto& child = xaddChildPanel ({ 40, 40, 300, 200 });
    child.XaddPanelListener (parentPanel.get());
    for (int press = 0; press < 2; ++press)
    {
        child.XshowPanel();
        ASSERT_TRUE (xclickTitleButton (child, KorvelTitleBarClose));
        EXPECT_TRUE (child.XisPanelHidden());
        EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), 0);
    }

    parentListener.xclear();
    child.XdisplaySelectedRequest (nullptr);
    child.XdisplayPresetModifiedRequest (12);
    EXPECT_EQ (parentListener.lines, StringArray ({ "selected", "preset 12" }));
    EXPECT_EQ (parentListener.panels[0], &child) << "the child itself is named";
}

// Title buttons of an editor panel: save clears the editor's modified flag after telling the
// listeners; mute and unmute are logged on a child and ignored on a top-level panel.
TEST_F (XEditorPanelTest, SaveMuteAndUnmute)
{
    auto& page = xpage (false, 400, 300);
    auto& child = xaddChildPanel ({ 40, 40, 300, 200 });
    XRecordingPanelListener childListener;
    child.XaddPanelListener (&childListener);
    auto& editor = xhostEditor (C_pageEditorID, page, &child);
    editor.XsetModifiedState (true);
    child.XtitleButtonActionHandler (KorvelTitleBarSave);
    EXPECT_EQ (childListener.lines, StringArray ({ "save" }));
    EXPECT_FALSE (editor.XisModified());

    struct Case { XBaseTitleBarPanel* panel; int button; int lines; };
    const Case cases[] = {
        { &child, KorvelTitleBarMute, 1 }, { &child, KorvelTitleBarUnmute, 1 },
        { parentPanel.get(), KorvelTitleBarMute, 0 }, { parentPanel.get(), KorvelTitleBarUnmute, 0 },
        { &child, KorvelTitleBarDeviceResource, 0 },
    };
    for (const auto& c : cases)
    {
        auto& log = xcaptureLog (XLogLevelError);
        c.panel->XtitleButtonActionHandler (c.button);
        EXPECT_EQ (log.XcountLinesContaining ("XEditorPanel::XtitleButtonActionHandler: Unexpected title bar button ID:" + String (c.button)),
                   c.lines) << c.button;
        EXPECT_EQ (log.XcountLinesContaining ("Unexpected title bar button"), c.lines) << c.button;
    }
    EXPECT_FALSE (child.XisPanelHidden());
}

// A schematic editor's panel: run-time mode shows the device-resource button (whose click asks for
// the processing-load view), puts the editor into run-time mode with editing off and colours the
// bar; editing mode hides the button again.
TEST_F (XEditorPanelTest, OperatingModeOfASchematicEditorPanel)
{
    auto* schematic = xprocessorSchematic();
    ASSERT_NE (schematic, nullptr);
    auto& child = xaddChildPanel ({ 20, 20, 640, 440 });
    auto& editor = xhostEditor<XSchematicEditor> (XEditorTest::C_schematicEditorID, *schematic, &child);
    XRecordingEditorListener requests;
    editor.XaddEditorListener (&requests);
    auto* bar = child.XgetTitleBar();

    struct Case { KorvelGUIOperatingMode mode; bool buttonShown; uint32 colour; };
    const Case cases[] = {
        { KorvelGUIRunTimeMode, true, 0xffd06060 },
        { KorvelGUIEditingMode, false, 0xff606060 },
        { KorvelGUIRunTimeMode, true, 0xffd06060 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.mode);
        child.XsetPanelOperatingMode (c.mode, 77, nullptr);
        GuiTestSupport::pumpMessages (10);
        auto* button = bar->XgetButton (KorvelTitleBarDeviceResource);
        EXPECT_EQ (button != nullptr && button->isVisible(), c.buttonShown);
        EXPECT_EQ (editor.XgetGUIContainerMode(), c.mode);
        EXPECT_EQ (editor.XgetEditingState(), c.mode == KorvelGUIEditingMode);
        EXPECT_EQ (bar->XgetTitleBarColour().getARGB(), c.colour);
        EXPECT_EQ (child.XgetPanelOperatingMode(), c.mode);
    }

    requests.xclear();
    ASSERT_TRUE (xclickTitleButton (child, KorvelTitleBarDeviceResource));
    EXPECT_EQ (requests.xlinesStartingWith ("edit mips").size(), 1) << requests.lines.joinIntoString (", ");
    editor.XremoveEditorListener (&requests);
}

// A child editor panel of a device is bound to that device in every mode change, whatever device
// the parent is given; the parent passes its own binding only to what is bound to nothing.
TEST_F (XEditorPanelTest, AChildOfADeviceKeepsTheDeviceBinding)
{
    auto* device = xprocessor();
    ASSERT_NE (device, nullptr);
    ASSERT_TRUE (xmap (*device, 4242));
    auto& page = xpage (false, 400, 300);
    xhostEditor (C_pageEditorID, page);
    parentPanel->XeditContainerRequest (9, KorvelContainerComponentHeldByDevice, device, 0);
    auto* child = parentPanel->XgetChildEditorPanel (XEditorPanel::C_heldByDeviceKeyOffset + 9);
    ASSERT_NE (child, nullptr);

    struct Case { KorvelGUIOperatingMode mode; int64 parentDevice; };
    const Case cases[] = { { KorvelGUIRunTimeMode, 999 }, { KorvelGUIEditingMode, 555 }, { KorvelGUIRunTimeMode, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String ((int) c.mode) + " " + String (c.parentDevice));
        parentPanel->XsetPanelOperatingMode (c.mode, c.parentDevice, nullptr);
        EXPECT_EQ (parentPanel->XgetPanelOperatingDeviceID(), c.parentDevice);
        EXPECT_EQ (child->XgetPanelOperatingMode(), c.mode);
        EXPECT_EQ (child->XgetPanelOperatingDeviceID(), 4242);
        EXPECT_EQ (child->XgetPanelOperatingParameterID(), device->XgetGenericControlDeviceParameter());
    }
}

// Zoom: the editor takes the scale and the content its container's size at that scale, the view
// position kept; a size report from the editor resizes the content unless it is that size already.
TEST_F (XEditorPanelTest, ZoomAndSizeReportsSizeTheContent)
{
    auto& page = xpage (false, 800, 600);
    auto& editor = xhostEditor (C_pageEditorID, page);
    auto* content = parentPanel->XgetContentComponent();
    EXPECT_EQ (content->getLocalBounds(), Rectangle<int> (0, 0, 800, 600));

    parentPanel->XgetScrollWindow()->setViewPosition (40, 30);
    parentPanel->XsetContentZoomScale (0.5f);
    GuiTestSupport::pumpMessages (20);
    EXPECT_FLOAT_EQ (editor.getTransform().mat00, 0.5f);
    EXPECT_EQ (content->getLocalBounds(), Rectangle<int> (0, 0, 400, 300));
    double scale = 0;
    parentPanel->XgetZoomScale (scale);
    EXPECT_DOUBLE_EQ (scale, 0.5);

    parentPanel->XsetContentZoomScale (1.0f);
    parentPanel->XgetScrollWindow()->setViewPosition (40, 30);
    parentPanel->XeditorResized (1000, 700);
    EXPECT_EQ (content->getLocalBounds(), Rectangle<int> (0, 0, 1000, 700));
    EXPECT_EQ (parentPanel->XgetScrollWindow()->getViewPosition(), Point<int> (40, 30));
}

// Selecting another panel clears the editor's selection; every child hears which panel is selected.
TEST_F (XEditorPanelTest, SelectionPassesDownAndClearsTheEditor)
{
    auto shown = xpageWithButton (400, 300);
    auto& panel = xaddChildPanel<XNonOwningEditorPanel> ({ 20, 30, 600, 420 });
    panel.xsetOwnsEditor (false);
    panel.XsetEditor (shown.editor);
    GuiTestSupport::pumpMessages (20);
    auto* view = dynamic_cast<Component*> (shown.editor->XgetChildComponent (shown.page->XgetAllChildrenArray().getFirst()->XgetComponentID()));
    ASSERT_NE (view, nullptr);
    ASSERT_TRUE (xclick (view->localPointToGlobal (view->getLocalBounds().getCentre())));
    ASSERT_EQ (shown.editor->XgetNumberOfSelectedComponents(), 1);

    panel.XsetPanelSelected (&panel);
    EXPECT_TRUE (panel.XisSelected());
    EXPECT_EQ (shown.editor->XgetNumberOfSelectedComponents(), 1);
    panel.XsetPanelSelected (parentPanel.get());
    EXPECT_FALSE (panel.XisSelected());
    EXPECT_EQ (shown.editor->XgetNumberOfSelectedComponents(), 0);
    panel.XclearEditor();
}

// A drag position reported by the editor near an edge of the visible area scrolls 20 pixels that
// way while there is content further on; at the content's end nothing scrolls. Positions are in
// the editor's own coordinates, taken at the panel's zoom.
TEST_F (XEditorPanelTest, DragPositionsNearTheEdgesScroll)
{
    auto& page = xpage (false, 1400, 1000);
    xhostEditor (C_pageEditorID, page);
    auto* window = parentPanel->XgetScrollWindow();
    const int w = window->getViewWidth(), h = window->getViewHeight();

    struct Case { double zoom; Point<int> view; Point<int> pointer; Point<int> expected; };
    const Case cases[] = {
        { 1.0, { 0, 200 }, { w - 10, 200 + h / 2 }, { 20, 200 } },             // right edge
        { 1.0, { 300, 200 }, { 300 + w - 10, 200 + h / 2 }, { 320, 200 } },
        { 1.0, { 1400 - w, 200 }, { 1400 - 10, 200 + h / 2 }, { 1400 - w, 200 } },   // at the end
        { 1.0, { 300, 200 }, { 310, 200 + h / 2 }, { 280, 200 } },              // left edge
        { 1.0, { 0, 200 }, { 10, 200 + h / 2 }, { 0, 200 } },                   // nothing further left
        { 1.0, { 300, 200 }, { 300 + w / 2, 205 }, { 300, 180 } },              // top edge
        { 1.0, { 300, 200 }, { 300 + w / 2, 200 + h - 5 }, { 300, 220 } },      // bottom edge
        { 1.0, { 300, 200 }, { 300 + w / 2, 200 + h / 2 }, { 300, 200 } },      // middle
        { 0.4, { 0, 0 }, { (w - 10) * 5 / 2, 100 }, { 0, 0 } },                 // the content fits at 0.4
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pointer.toString() + " from " + c.view.toString() + " at " + String (c.zoom));
        parentPanel->XsetContentZoomScale ((float) c.zoom);
        GuiTestSupport::pumpMessages (10);
        window->setViewPosition (c.view);
        ASSERT_EQ (window->getViewPosition(), c.view);
        // At 0.4 a point of the editor lies at 0.4 times its place in the content.
        parentPanel->XeditorDragAndDropMousePosition (c.pointer.x, c.pointer.y);
        EXPECT_EQ (window->getViewPosition(), c.expected);
    }
}

// The same with real X input: a palette leaf dragged over the page editor to 10 pixels from the
// visible area's right edge scrolls right in steps of 20 (one per drag event), at the content's
// end it does not; released back over the palette, nothing is dropped.
TEST_F (XEditorPanelTest, ARealDragNearTheRightEdgeScrolls)
{
    auto& page = xpage (false, 1400, 1000);
    auto& editor = xhostEditor (C_pageEditorID, page);
    editor.XsetEditingState (true);
    editor.XsetSupportDragAndDrop (true);
    auto* window = parentPanel->XgetScrollWindow();
    int dataObject = 0;
    auto& leaves = xleafSource();
    leaves.xaddLeaf ("Dial", XDragAndDropData::C_dragPanelControl, &dataObject);
    GuiTestSupport::pumpMessages (30);

    const int end = 1400 - window->getViewWidth();
    for (const int start : { 0, end })
    {
        SCOPED_TRACE (start);
        window->setViewPosition (start, 200);
        GuiTestSupport::pumpMessages (10);
        const auto viewport = window->getScreenBounds();
        const Point<int> middle = viewport.getCentre();
        const Point<int> nearRight (viewport.getX() + window->getViewWidth() - 10, middle.y);

        ASSERT_TRUE (xmoveTo (leaves.xleafCentre (0)));
        GuiTestSupport::pumpMessages (20);
        ASSERT_TRUE (GuiTestSupport::runXdotool ({ "mousedown", "1" }));
        GuiTestSupport::pumpMessages (20);
        for (int step = 1; step <= 5; ++step)
        {
            ASSERT_TRUE (xmoveTo (leaves.xleafCentre (0) + (middle - leaves.xleafCentre (0)) * step / 5));
            GuiTestSupport::pumpMessages (30);
        }
        EXPECT_EQ (window->getViewPositionX(), start) << "nothing scrolls in the middle";
        ASSERT_TRUE (xmoveTo (nearRight));
        GuiTestSupport::pumpMessages (40);
        const int moved = window->getViewPositionX() - start;
        if (start == end)
            EXPECT_EQ (moved, 0);
        else
            EXPECT_TRUE (moved > 0 && moved % 20 == 0) << moved;
        EXPECT_EQ (window->getViewPositionY(), 200);
        ASSERT_TRUE (xmoveTo (leaves.xleafCentre (0)));
        GuiTestSupport::pumpMessages (30);
        ASSERT_TRUE (GuiTestSupport::runXdotool ({ "mouseup", "1" }));
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&leaves] { return leaves.dragsEnded == leaves.dragsStarted; }));
    }
    EXPECT_EQ (page.XgetNumberOfChild(), 0) << "nothing was dropped";
}

// The remove request looks for a panel of each kind and logs at level 4 when none matched.
TEST_F (XEditorPanelTest, RemovingAComponentWithoutPanelsIsLogged)
{
    auto& log = xcaptureLog (XLogLevelDebug);
    parentPanel->XeditComponentRemoveRequest (7);
    EXPECT_EQ (log.XcountLinesContaining ("XEditorPanel::XeditComponentRemoveRequest: component editing panel not found. ID:7"), 1);
    bool opened = true;
    parentPanel->XcheckDSPCTLParameterEditorOpenedRequest (7, opened);
    EXPECT_FALSE (opened);
    EXPECT_FALSE (parentPanel->XdeleteChildEditorPanel (7));
    EXPECT_FALSE (parentPanel->XdeleteChildControlPanel (7));
    EXPECT_FALSE (parentPanel->XdeleteChildDeviceControlPanel (7));
}
