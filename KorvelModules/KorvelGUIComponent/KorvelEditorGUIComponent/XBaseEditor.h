#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIRectangle.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorListener.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"

class XBaseDevice;
class XProjectContainer;
class XSizableComponent;

/*  The base of every designer editor: the editable display of one model container. Beyond the
    selectable display it keeps the process-wide copy buffer (copy, and paste with offsets, clamping,
    fresh component IDs and rebuilt links), moves and resizes the selection (clamped to the
    container, snapped to 10 pixels, coalesced through the mouse-move filter, as outlines for large
    selections, one undo step per gesture), deletes and restacks, answers keys and its popup menu,
    asks its host (XEditorListener) to open the child editor that fits a double-clicked object, and
    keeps the property panel and the palette in step with the selection. The subclasses decide what
    may be dropped and how a dropped or pasted object enters their container.

    The views find an editor by this class: the component over all views, in container coordinates,
    to which the resize thumbs of selected views are added, is XgetEditorDisplayComponent (the
    editor itself unless a host says otherwise).

    "The container" is the shown model container (XgetDataModelContainerObject), never the display
    itself; without one every operation quietly does nothing. Message thread only. */
class XBaseEditor : public XSelectableDisplay,
                    public DragAndDropTarget
{
public:
    explicit XBaseEditor (XBaseContainer* container);
    ~XBaseEditor() override;

    virtual Component* XgetEditorDisplayComponent()    { return this; }

    //==============================================================================
    // Added virtual operations, in slot order.

    // Editing on: edits are accepted; the grid shows while editing and drag and drop is supported.
    virtual void XsetEditingState (bool editing);
    // Adds a dropped or pasted component to the container: the subclasses' placement rules. False,
    // and the component left to the caller, when the container has no component ID left for it.
    virtual bool XdropOrPasteComponentToContainer (XSizableComponent* component);

    //==============================================================================
    // The container's own properties when nothing is selected (a named container only).
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    // Drag-and-drop target: the base accepts nothing and only reports the drag position.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;

    // Every key is consumed.
    bool keyPressed (const KeyPress& key) override;

    //==============================================================================
    // Overrides of the display, in its slot order.
    void XinstantiateContainerGUIComponent() override;
    void XsetSupportDragAndDrop (bool supported) override;
    bool XprepareDisplayPopup (PopupMenu* menu) override;
    void XperformDisplayPopupAction (int id) override;
    void XguiEndSelectRequestHandler() override;
    void XguiComponentDoubleClickRequestHandler (XBaseObject* view) override;
    void XguiComponentSpecialActionRequestHandler (XBaseObject* object, KorvelGUIAction action) override;
    void XguiComponentDestroyChildEditorRequestHandler (XBaseObject* view) override;
    void XguiComponentCheckChildEditorOpenedHandler (XBaseObject* view, bool& opened) override;
    void XguiComponentStartMoveResizeRequestHandler() override;
    void XguiComponentEndMoveResizeRequestHandler() override;
    void XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh) override;
    void XguiComponentDeleteRequestHandler() override;
    void XguiComponentCopyRequestHandler() override;
    void XguiComponentPasteRequestHandler() override;
    void XguiComponentMoveToTopRequestHandler() override;
    void XguiComponentMoveToBackRequestHandler() override;
    void XmouseFilterEventHandler (KorvelMouseEventType type, int value1, int value2, int value3, int value4) override;
    void XcontainerSizeChangedHandler (int width, int height) override;
    void mouseUp (const MouseEvent& event) override;

    //==============================================================================
    // Listeners (each at most once, not owned).
    void XaddEditorListener (XEditorListener* listener);
    void XremoveEditorListener (XEditorListener* listener);

    // The project holding the edited container, looked up at construction; null when none.
    XProjectContainer* XgetEditingProject() const noexcept    { return editingProject; }
    bool XisSupportScaling() const noexcept                    { return supportScaling; }
    bool XgetEditingState() const noexcept                     { return editingState; }

    // The modified state of a named container; false otherwise.
    bool XisContentModified();
    // Marks a named container (and its parents) modified.
    void XsetContentModified();
    void XupdatePropertyEditorForContainer();

    // Copy: the selected components' clones replace the copy buffer; paste: the buffer's clones
    // enter the container as one undo step.
    void XcopySelectedDataModelComponents();
    void XpasteSelectedDataModelComponents();
    // The container accepts the component's allowed-container mask.
    bool XallowPasteComponents (XSizableComponent* component);

    // Preset highlights of the module and processor views; preset 1000 clears every highlight.
    void XsetEditorComponentPresetHighlightState (unsigned short presetID);
    void XsetEditorComponent3rdPartyControlConfigHighlightState();

    // Deletes the copy buffer's clones: once at shut-down, before the definitions go.
    static void XcleanupEditorSystem();
    // The clones the last copy made (for hosts and tests); owned by the class.
    static const Array<XSizableComponent*>& XgetGlobalCopyBuffer() noexcept    { return C_globalCopyBuffer; }

    //==============================================================================
    // Popup items and their labels.
    static constexpr int C_popupPasteID = 44;
    static constexpr int C_popupUndoID = 45;
    static constexpr int C_pasteLabelID = 88;
    static constexpr int C_undoLabelID = 526;
    // Paste offsets: a single or scattered group, the gap right of a column, the gap below a row.
    static constexpr int C_pasteOffset = 20;
    static constexpr int C_columnPasteGap = 70;
    static constexpr int C_rowPasteGap = 10;
    // One arrow-key step.
    static constexpr int C_arrowStep = 10;
    // Some clones were refused; the links between pasted objects could not all be rebuilt.
    static constexpr int C_pasteRefusedMessageID = 159;
    static constexpr int C_pasteLinksMessageID = 160;
    // The preset number that clears every preset highlight.
    static constexpr unsigned short C_noPresetHighlight = 1000;
    // The filter's event kind of a move/resize step.
    static constexpr KorvelMouseEventType C_moveResizeEvent = 1;
    // The special actions of the processors' system-view cards and what they open.
    static constexpr KorvelGUIAction C_actionScheduleList = 1;
    static constexpr KorvelGUIAction C_actionControlSchematic = 2;
    static constexpr KorvelGUIAction C_actionControllerPanel = 3;
    static constexpr KorvelGUIAction C_actionControllerInProcessor = 4;
    static constexpr KorvelGUIAction C_actionCANController = 5;
    // The IDs under which the host keys the project's schedule list and control schematic.
    static constexpr unsigned short C_scheduleListEditorID = 65535;
    static constexpr unsigned short C_controlSchematicEditorID = 65534;

protected:
    // Loads the property panel with the selection (or the editor) and shows the container's
    // palette tree.
    void xupdatePropertyEditor (bool editing);
    void xcalculateSeletedBoundingBox();
    void xpushSelectedComponentsToUndoBuffer();
    static void xclearGlobalCopyBuffer();
    // Calls every editor listener, the one registered last first.
    void xcallEditorListeners (const std::function<void (XEditorListener&)>& call);

    bool editingState = true;
    bool supportScaling = false;
    XProjectContainer* editingProject = nullptr;
    OwnedArray<XGUIRectangle> dragOutlines;
    bool outlineMode = false;
    // The deltas of the last drag step applied.
    int lastDeltaX = 0;
    int lastDeltaY = 0;
    int lastDeltaWidth = 0;
    int lastDeltaHeight = 0;
    // The selection bounds taken at the start of every move/resize.
    int selectionMinX = 0;
    int selectionMinY = 0;
    int selectionMaxRight = 0;
    int selectionMaxBottom = 0;
    int widthGrowLimit = 0;
    int heightGrowLimit = 0;
    int widthShrinkLimit = 0;
    int heightShrinkLimit = 0;
    int boundsContainerWidth = 0;
    int boundsContainerHeight = 0;
    // 0 idle, 1 a move/resize began and nothing is recorded yet, 2 its undo entries are recorded.
    int moveResizeUndoState = 0;

    static Array<XSizableComponent*> C_globalCopyBuffer;
    static int C_nextPasteOffset;

private:
    // Where a paste goes: the offset, then the right and bottom edges of the copied group.
    struct XPasteOffset
    {
        int dx = 0;
        int dy = 0;
        int maxRight = 0;
        int maxBottom = 0;
    };
    XPasteOffset xmeasurePasteOffset (int containerWidth, int containerHeight) const;
    // One arrow-key step of the selection, as a move/resize of its own.
    void xstepSelection (int keyCode);
    void xrestackSelection (bool toFront);
    // The model of a sizable view and the view's component ID; null for any other object.
    static XComponent* xviewModel (XBaseObject* object, unsigned short& id);
    // A Dante or generic device, whose editor is its own control panel; null otherwise.
    static XBaseDevice* xcontrolPanelDevice (XComponent* model);
    // Asks the host to open an editor for the container (nothing for none).
    void xrequestContainerEditor (unsigned short id, KorvelContainerComponentType kind, XBaseContainer* container, int flag);
    // Sets the preset (or 3rd-party) highlight of every module and processor view from `test`
    // over its model; other views keep theirs.
    template <typename Test>
    void xsetHighlights (bool preset, Test&& test);
    // The view's model is an editable sizable component.
    static bool xisMovable (const XGUISizableComponent& view);
    Array<XGUILink*> xendLinksNotSelected() const;

    Array<XEditorListener*> editorListeners;
    // The editor that loaded the property panel last: the grid holds its views.
    static XBaseEditor* C_propertyPanelOwner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBaseEditor)
};
