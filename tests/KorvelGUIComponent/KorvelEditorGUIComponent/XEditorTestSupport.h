#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelContainer/XUndoableContainer.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XSchematicViewTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDocumentDataDialog.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorListener.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XPaletteSettings.h"
#include "KorvelGUIComponent/XValueViewTestSupport.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeLeafItem.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/GuiTestSupport.h"
#include <functional>
#include <memory>
#include <vector>

/*  The host of the editor tests: editors made by the object factory over real containers, shown
    in real windows on the Xvfb display, driven by real X input.

    - XEditorFixture (over the schematic view fixture: its xdotool helpers xdrag/xclick/xmoveTo,
      screenshots and xpixel, the message-box responder `boxes`) makes containers and editors by
      object ID (xmakeContainer, xmakeEditor), shows one editor in the fixture's window
      (xshowEditor) or two side by side in a second window (xshowSideBySide), and restores the
      settings, the edition, the side panels, the modal-dialog listeners and the filter clock that
      a test may change.
    - XRecordingEditorListener writes down every request an editor makes to its host, one line each.
    - XLeafDragSource is a minimal palette: a window with a tree of leaves that drag a payload of
      a given drag type and data object, as the palette's leaves do.
    - XEditorDefinitions loads the program's own definition tables (the designer's library mode)
      for one suite and cleans them up after it.

    Message thread only. */
namespace XEditorTest
{
    // Object IDs of the real containers and of the editors the factory makes for them.
    constexpr KorvelObjectID C_projectID = 130001;
    constexpr KorvelObjectID C_pcPageID = 130003;
    constexpr KorvelObjectID C_miniPageID = 130004;
    constexpr KorvelObjectID C_schematicID = 130005;
    constexpr KorvelObjectID C_taldorPageID = 130020;
    constexpr KorvelObjectID C_controlSchematicID = 130022;
    constexpr KorvelObjectID C_vawenPageID = 130023;
    constexpr KorvelObjectID C_canPageID = 130024;
    constexpr KorvelObjectID C_luaDriverID = 130026;
    constexpr KorvelObjectID C_projectEditorID = 220000;
    constexpr KorvelObjectID C_schematicEditorID = 220001;
    constexpr KorvelObjectID C_pageEditorID = 220008;
    constexpr KorvelObjectID C_miniEditorID = 220005;
    constexpr KorvelObjectID C_canEditorID = 220019;
    constexpr KorvelObjectID C_controlSchematicEditorID = 220017;
    constexpr KorvelObjectID C_vawenEditorID = 220018;

    // Every request of an editor to its host, one line each ("edit container 12 0 1", ...).
    class XRecordingEditorListener : public XEditorListener
    {
    public:
        void XeditContainerRequest (unsigned short id, KorvelContainerComponentType kind, XBaseContainer* container, int flag) override
        {
            xadd ("edit container " + String (id) + " " + String ((int) kind) + " " + String (flag), container);
        }
        void XdestroyContainerEditorRequest (unsigned short id, XBaseContainer* container) override
        {
            xadd ("destroy container " + String (id), container);
        }
        void XeditDSPParameterRequest (unsigned short id, XDSPModuleComponent* module) override
        {
            xadd ("edit dsp " + String (id), module);
        }
        void XeditAWDSPParameterRequest (unsigned short id, XAWDSPModuleComponent* module) override
        {
            xadd ("edit awdsp " + String (id), module);
        }
        void XeditSimpleDSPDeviceParameterRequest (unsigned short id, XBaseDevice* device, const String& name,
                                                   XDSPModuleComponent* module) override
        {
            xadd ("edit simple " + String (id) + " " + name, device, module);
        }
        void XeditDSPMicPreParameterRequest (unsigned short id, const String& name, XDSPModuleComponent* first,
                                             XDSPModuleComponent* second, XDSPModuleComponent* third) override
        {
            xadd ("edit micpre " + String (id) + " " + name, first, second, third);
        }
        void XeditSystemMIPsRequest (unsigned short id, XDSPModuleComponent* system, XDSPModuleComponent* secondCore) override
        {
            xadd ("edit mips " + String (id), system, secondCore);
        }
        void XdestroyDSPCTLParameterEditorRequest (unsigned short id) override    { xadd ("destroy parameter editor " + String (id)); }
        void XcheckDSPCTLParameterEditorOpenedRequest (unsigned short id, bool& opened) override
        {
            xadd ("check parameter editor " + String (id));
            opened = opened || editorOpen;
        }
        void XeditCTLParameterRequest (unsigned short id, XCTLModuleComponent* module) override
        {
            xadd ("edit ctl " + String (id), module);
        }
        void XeditDeviceControlContainerRequest (unsigned short id, XBaseDevice* device) override
        {
            xadd ("edit device " + String (id), device);
        }
        void XdestroyDeviceControlContainerRequest (unsigned short id, XBaseDevice* device) override
        {
            xadd ("destroy device " + String (id), device);
        }
        void XeditComponentRemoveRequest (unsigned short id) override    { xadd ("removed " + String (id)); }
        void XeditorResized (int width, int height) override             { xadd ("resized " + String (width) + " " + String (height)); }
        void XeditorDragAndDropMousePosition (int x, int y) override      { xadd ("drag at " + String (x) + " " + String (y)); }

        // The lines that start with `prefix`.
        StringArray xlinesStartingWith (const String& prefix) const
        {
            StringArray found;
            for (auto& line : lines)
                if (line.startsWith (prefix))
                    found.add (line);
            return found;
        }

        void xclear()
        {
            lines.clear();
            objects.clear();
        }

        StringArray lines;
        // The objects each line named (the container, module, device ...), in order, as untyped
        // pointers; one entry per line, null where the line named none.
        std::vector<std::vector<const void*>> objects;
        // The answer to the open check.
        bool editorOpen = false;

    private:
        void xadd (const String& line, const void* a = nullptr, const void* b = nullptr, const void* c = nullptr)
        {
            lines.add (line);
            objects.push_back ({ a, b, c });
        }
    };

    // A window with a tree of leaves; dragging a leaf carries its drag type and data object, as a
    // palette leaf does (a disabled leaf drags type 0).
    class XLeafDragSource : public Component,
                            public DragAndDropContainer
    {
    public:
        XLeafDragSource()
        {
            tree.setRootItem (&root);
            tree.setRootItemVisible (false);
            tree.setIndentSize (0);
            addAndMakeVisible (tree);
            root.setOpen (true);
        }

        ~XLeafDragSource() override
        {
            tree.setRootItem (nullptr);
        }

        // A leaf named `name` at the end of the list; returns it.
        XTreeLeafItem& xaddLeaf (const String& name, XDragAndDropType type, void* dataObject, bool enabled = true)
        {
            auto* leaf = new XTreeLeafItem (type, 0);
            leaf->XsetItemName (name);
            leaf->XsetDataObject (dataObject);
            leaf->XsetEnabled (enabled);
            root.addSubItem (leaf);
            return *leaf;
        }

        // Shows the window at a screen rectangle.
        void xshowAt (Rectangle<int> screen)
        {
            setOpaque (true);
            setBounds (screen);
            addToDesktop (0);
            setVisible (true);
            GuiTestSupport::pumpMessages (20);
        }

        // The screen position of the middle of leaf `row`.
        Point<int> xleafCentre (int row)
        {
            auto* item = root.getSubItem (row);
            const auto area = item != nullptr ? item->getItemPosition (true) : Rectangle<int>();
            return tree.localPointToGlobal (area.getCentre());
        }

        void resized() override    { tree.setBounds (getLocalBounds()); }
        void paint (Graphics& g) override    { g.fillAll (Colours::white); }
        // Each drag that leaves a leaf, and each that ended (dropped or not; the end arrives after
        // the button's release, through the message loop).
        void dragOperationStarted (const DragAndDropTarget::SourceDetails&) override    { ++dragsStarted; }
        void dragOperationEnded (const DragAndDropTarget::SourceDetails&) override      { ++dragsEnded; }

        TreeView tree;
        int dragsStarted = 0;
        int dragsEnded = 0;

    private:
        // An open root that holds the leaves.
        class XRoot : public TreeViewItem
        {
        public:
            bool mightContainSubItems() override    { return true; }
        };
        XRoot root;
    };

    // The program's definition tables (the designer's library mode) for one suite.
    class XEditorDefinitions
    {
    public:
        XEditorDefinitions() : embedded (std::make_unique<XCardTest::XEmbeddedDefinitions>()) {}
        bool xloaded() const noexcept    { return embedded != nullptr && embedded->loaded; }

    private:
        std::unique_ptr<XCardTest::XEmbeddedDefinitions> embedded;
    };

    class XEditorFixture : public XSchematicViewTest::XSchematicViewFixture
    {
    protected:
        void SetUp() override
        {
            XSchematicViewTest::XSchematicViewFixture::SetUp();
            auto* settings = XSystemSetting::XgetInstance();
            savedSimplifyCount = settings->CONSOLE_EDITING_SIMPLIFY_COUNT;
            savedPalette = std::make_unique<XComponentSelectionTest::XPaletteSettings>();
            // The copy buffer is the process's: each test starts and ends without copies.
            XBaseEditor::XcleanupEditorSystem();
        }

        void TearDown() override
        {
            XMouseMoveEventFilter::XgetInstance()->XsetTimerSource (nullptr);
            GuiTestSupport::closeModalComponents();
            XConsoleDocumentDataDialog::XclearInstance();
            for (auto& editor : editors)
                if (editor != nullptr)
                    editor->XclearAllComponentSelection();
            editors.clear();
            secondWindow.reset();
            leafSource.reset();
            models.clear();
            XBaseEditor::XcleanupEditorSystem();
            // The side panels go with the editors; the palette writes its open branches into the
            // settings as it goes, which are restored after it.
            XObjectPropertyPanel::XclearInstance();
            XComponentSelectionPanel::XclearInstance();
            auto* settings = XSystemSetting::XgetInstance();
            settings->CONSOLE_EDITING_SIMPLIFY_COUNT = savedSimplifyCount;
            if (savedPalette != nullptr)
                savedPalette->xrestore();
            XSchematicViewTest::XSchematicViewFixture::TearDown();
        }

        //==============================================================================
        // Containers and editors.

        // A model object made by the factory and owned by the fixture (a container the editors
        // show, a device that holds one); `parent` is the object root of its future parent.
        template <typename Kind = XBaseObject>
        Kind& xmakeModel (KorvelObjectID id, XBaseObject* parent = nullptr)
        {
            auto made = std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (id, parent, nullptr));
            auto* kind = dynamic_cast<Kind*> (made.get());
            if (kind == nullptr)
                throw std::runtime_error ("the factory made no object " + std::to_string (id) + " of the wanted kind");
            models.push_back (std::move (made));
            return *kind;
        }

        // A container made by the factory and sized; owned by the fixture.
        template <typename Container = XBaseContainer>
        Container& xmakeContainer (KorvelObjectID id, int width = C_windowWidth, int height = C_windowHeight)
        {
            auto& container = xmakeModel<Container> (id);
            container.XsetContainerSize (width, height);
            return container;
        }

        // A child made by the factory and added to a container (as the panel file's reader adds
        // it), placed and sized when sizable; owned by the container.
        template <typename Model = XComponent>
        Model& xaddChild (XBaseContainer& container, KorvelObjectID id, Rectangle<int> area = {}, const String& name = {})
        {
            auto* made = XBaseObject::XcreateObject (id, dynamic_cast<XBaseObject*> (&container), nullptr);
            auto* model = dynamic_cast<Model*> (made);
            if (model == nullptr)
            {
                delete made;
                throw std::runtime_error ("the factory made no child " + std::to_string (id) + " of the wanted kind");
            }
            if (name.isNotEmpty())
                if (auto* named = dynamic_cast<XNamedComponent*> (made))
                    named->XsetName (name);
            if (auto* sizable = dynamic_cast<XSizableComponent*> (made); sizable != nullptr && ! area.isEmpty())
            {
                sizable->XsetComponentPosition (area.getX(), area.getY());
                sizable->XsetComponentSize (area.getWidth(), area.getHeight());
            }
            container.XaddChild (made);
            return *model;
        }

        // The editor the factory makes under `editorID` for the container, kept by the fixture
        // (not shown yet).
        template <typename Editor = XBaseEditor>
        Editor& xmakeEditor (KorvelObjectID editorID, XBaseContainer& container)
        {
            auto* made = XBaseObject::XcreateObject (editorID, nullptr, dynamic_cast<XBaseObject*> (&container));
            auto* editor = dynamic_cast<Editor*> (made);
            if (editor == nullptr)
            {
                delete made;
                throw std::runtime_error ("the factory made no editor " + std::to_string (editorID) + " of the wanted kind");
            }
            editors.emplace_back (editor);
            return *editor;
        }

        // Shows an editor in the fixture's window at the window's full size and builds its views.
        template <typename Editor>
        Editor& xshow (Editor& editor, Rectangle<int> area = { 0, 0, C_windowWidth, C_windowHeight })
        {
            editor.setBounds (area);
            window.addAndMakeVisible (editor);
            editor.XinstantiateContainerGUIComponent();
            GuiTestSupport::pumpMessages (20);
            return editor;
        }

        // Two editors side by side: the first in the fixture's window, the second in a window of
        // its own just right of it (narrower, so that both fit on the screen). A first editor
        // shown already stays as it is.
        void xshowSideBySide (XBaseEditor& first, XBaseEditor& second)
        {
            if (first.getParentComponent() == nullptr)
                xshow (first);
            secondWindow = std::make_unique<Component>();
            secondWindow->setOpaque (true);
            secondWindow->setBounds (C_windowX + C_windowWidth + C_windowGap, C_windowY, C_secondWindowWidth, C_windowHeight);
            secondWindow->addToDesktop (0);
            secondWindow->setVisible (true);
            second.setBounds (0, 0, C_secondWindowWidth, C_windowHeight);
            secondWindow->addAndMakeVisible (second);
            second.XinstantiateContainerGUIComponent();
            GuiTestSupport::pumpMessages (30);
        }

        // The palette stand-in in a window below the fixture's window.
        XLeafDragSource& xleafSource()
        {
            if (leafSource == nullptr)
            {
                leafSource = std::make_unique<XLeafDragSource>();
                leafSource->xshowAt ({ C_windowX, C_windowY + C_windowHeight + C_windowGap, C_leafSourceWidth, C_leafSourceHeight });
            }
            return *leafSource;
        }

        // The screen position of a point in an editor's own coordinates.
        static Point<int> xonScreen (Component& editor, Point<int> local)    { return editor.localPointToGlobal (local); }

        // The view of a model in an editor.
        template <typename View = XGUISizableComponent>
        static View* xviewOf (XBaseEditor& editor, XBaseObject& model)
        {
            return dynamic_cast<View*> (editor.XgetChildComponent (model.XgetComponentID()));
        }

        // The pixel of a screenshot at a point in an editor's own coordinates.
        static uint32 xpixelOf (const Image& screen, Component& editor, Point<int> local)
        {
            const auto at = editor.localPointToGlobal (local);
            return GuiTestSupport::pixelAt (screen, at.x, at.y);
        }

        // The editor's grid tile at a point in its own coordinates (tiled from its origin).
        static uint32 xtilePixel (Point<int> local, bool blackTile = false)
        {
            const auto& tile = blackTile ? XGUIConstant::C_editorTileBlackImageData : XGUIConstant::C_editorTileImageData;
            return tile.isValid() ? tile.getPixelAt (local.x % tile.getWidth(), local.y % tile.getHeight()).getARGB() : 0u;
        }

        // The points of an area (every `step` pixels) whose screen pixel is not the grid tile.
        static int xpointsOffGrid (const Image& screen, Component& editor, Rectangle<int> area, int step = 3)
        {
            int off = 0;
            for (int y = area.getY(); y < area.getBottom(); y += step)
                for (int x = area.getX(); x < area.getRight(); x += step)
                    if (! xsameColour (xpixelOf (screen, editor, { x, y }), xtilePixel ({ x, y })))
                        ++off;
            return off;
        }

        // Two screen colours alike within a small tolerance (the screen is 24-bit).
        static bool xsameColour (uint32 a, uint32 b, int tolerance = 3)
        {
            const Colour p (a), q (b);
            return std::abs (p.getRed() - q.getRed()) <= tolerance && std::abs (p.getGreen() - q.getGreen()) <= tolerance
                && std::abs (p.getBlue() - q.getBlue()) <= tolerance;
        }

        // The undo steps recorded by an undoable container (-1 for none).
        static int xundoSteps (XBaseContainer& container)
        {
            auto* undoable = dynamic_cast<XUndoableContainer*> (&container);
            return undoable != nullptr ? undoable->XgetUndoStepCount() : -1;
        }

        // Selects the views of the models, in order, as the designer's ctrl-clicks do.
        static void xselect (XBaseEditor& target, std::initializer_list<XBaseObject*> models)
        {
            target.XclearAllComponentSelection();
            for (auto* model : models)
                target.XguiComponentMultipleSelectRequestHandler (xviewOf (target, *model));
        }

        // Counts the key presses that reach a component; it takes none of them (the component's
        // own keyPressed runs right after it, in the same dispatch).
        struct XKeyCounter : public KeyListener
        {
            bool keyPressed (const KeyPress&, Component*) override
            {
                ++presses;
                return false;
            }
            int presses = 0;
        };

        // A key on the editor as the designer types it (the editor takes the keyboard first);
        // returns once the editor has handled it.
        void xkey (XBaseEditor& target, const String& key)
        {
            ASSERT_TRUE (GuiTestSupport::takeFocus (target));
            XKeyCounter counter;
            target.addKeyListener (&counter);
            const bool sent = GuiTestSupport::xdotoolKey (*target.getTopLevelComponent(), key);
            const bool handled = sent && GuiTestSupport::pumpUntil ([&counter] { return counter.presses > 0; });
            target.removeKeyListener (&counter);
            ASSERT_TRUE (sent);
            ASSERT_TRUE (handled) << "the key " << key << " never reached the editor";
            // What the key left for later (a repaint, a view made) is handled too.
            ASSERT_TRUE (GuiTestSupport::pumpPosted());
        }

        // The filter's events are delivered when the test says so (xfire), not on a timer.
        void xuseFilterClock()    { XMouseMoveEventFilter::XgetInstance()->XsetTimerSource (&filterClock); }

        // The warning boxes shown so far (texts).
        StringArray xwarnings() const
        {
            StringArray found;
            for (int i = 0; i < boxes.kinds.size(); ++i)
                if (boxes.kinds[i] == (int) KorvelMessageBoxWarning)
                    found.add (boxes.texts[i]);
            return found;
        }

        static constexpr int C_windowGap = 10;
        static constexpr int C_secondWindowWidth = 500;
        static constexpr int C_leafSourceWidth = 200;
        static constexpr int C_leafSourceHeight = 160;

        XValueViewTest::XFilterClock filterClock;
        std::vector<std::unique_ptr<XBaseObject>> models;
        std::vector<std::unique_ptr<XBaseEditor>> editors;
        std::unique_ptr<Component> secondWindow;
        std::unique_ptr<XLeafDragSource> leafSource;

    private:
        int savedSimplifyCount = 0;
        std::unique_ptr<XComponentSelectionTest::XPaletteSettings> savedPalette;
    };
}
