/*
 * Turns the keys, popup choices and view requests that reach a container's display into changes of
 * its data model, with the current selection as the common input. Copy clones the selected models
 * into a buffer shared by all editors, and paste builds new objects from those clones. A move or
 * resize is a gesture: the start registers with the mouse filter, drag requests are limited,
 * snapped and handed to it, the events it returns record the undo step and move the views, and the
 * end cleans up. Requests to open or close other editors go out through the editor listeners.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XSizableComponent.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XUndoableContainer.h"
#include "KorvelDataModel/KorvelAWDSP/XAWDSPModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XCANControllerContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelDataModel/KorvelDevice/XBellaforteDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XDanteDevice.h"
#include "KorvelDataModel/KorvelDevice/XGenericDevice.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorQvdIODevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XGUISchematicViews.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include <memory>
#include <vector>

// Owns the clones and is shared by all editors, so that what is copied in one container can be
// pasted into another. It is filled and emptied together with copySources, which is matched to it
// by index.
Array<XSizableComponent*> XBaseEditor::C_globalCopyBuffer;
// The number of offset steps the next paste keeps from the copied place: 1 after a copy and one
// more after each paste, so that repeated pastes fan out instead of covering each other.
int XBaseEditor::C_nextPasteOffset = 1;

namespace
{
    /*  The object a clone of the copy buffer was made from, for as long as it lives. A paste
        stacks each copy just above its source's current place: the order the clone took at the
        copy is renumbered away by the next paste, delete or undo in that container. */
    class XCopySource : private XComponentDestroyedListener
    {
    public:
        explicit XCopySource (XSizableComponent& model) : source (&model)
        {
            // The model's destruction call clears the pointer, so that a paste made after the
            // source was deleted does not follow it.
            model.XaddComponentDestroyedListener (this);
        }

        ~XCopySource() override
        {
            // A destroyed source has already cleared the pointer, and then there is no
            // registration left to end.
            if (source != nullptr)
                source->XremoveComponentDestroyedListener (this);
        }

        // The source while it is a child of `container`; null when it is gone or elsewhere
        // (removed, held only by an undo step, or another container's).
        XBaseObject* XgetIn (XBaseContainer& container) const
        {
            // Asked afresh at each paste, since the source may have left its container since the
            // copy, or the paste may go into a different container.
            return source != nullptr && container.XgetAllChildrenArray().contains (source) ? source : nullptr;
        }

    private:
        void XcomponentDestroyedHandler (XBaseObject*) override { source = nullptr; }

        XSizableComponent* source;

        // A copy would hold the pointer without being registered for the destruction call, and the
        // pointer could outlive the source.
        JUCE_DECLARE_NON_COPYABLE (XCopySource)
    };

    // The source of each clone of the copy buffer, at the clone's index.
    std::vector<std::unique_ptr<XCopySource>> copySources;
}
// The editor that loaded the property panel last. The panel keeps pointers into that editor, so
// its destructor, and no other editor's, has to empty the panel.
XBaseEditor* XBaseEditor::C_propertyPanelOwner = nullptr;

XBaseEditor::XBaseEditor (XBaseContainer* container)
    : XSelectableDisplay (container)
{
    // JUCE sends key presses to the component that holds the focus; this lets the editor take it,
    // and mouseUp asks for it.
    setWantsKeyboardFocus (true);
    XsetBackgroundColour (XGUIConstant::C_editorColour);
    XsetShowGrid (true);

    // A container that is not also an XComponent leaves editingProject at its initial value.
    if (auto* component = dynamic_cast<XComponent*> (container))
        editingProject = dynamic_cast<XProjectContainer*> (component->XgetContainerProject());
}

XBaseEditor::~XBaseEditor()
{
    // The grid holds the views (or this editor) it was loaded with: it must not outlive them.
    if (C_propertyPanelOwner == this)
    {
        C_propertyPanelOwner = nullptr;
        // The panel may not exist at this point, hence the test. The cast names the overload for a
        // list of views, which a bare nullptr would not tell apart from the others.
        if (auto* panel = XObjectPropertyPanel::XgetExistingInstance())
            panel->XloadPropertyPanel (nullptr, static_cast<Array<XGUISizableComponent*>*> (nullptr), false, false);
    }

    // Outlines are children of this component; they go before the component does.
    for (auto* outline : dragOutlines)
        removeChildComponent (outline);
    dragOutlines.clear();
}

//==============================================================================
void XBaseEditor::XsetEditingState (bool editing)
{
    editingState = editing;
    // The grid shows while editing and drag and drop are both on; XsetSupportDragAndDrop applies
    // the same rule when the other half changes.
    XsetShowGrid (editing && supportsDragAndDrop);
}

void XBaseEditor::XsetSupportDragAndDrop (bool supported)
{
    XSelectableDisplay::XsetSupportDragAndDrop (supported);
    XsetShowGrid (editingState && supported);
}

bool XBaseEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    // On false the component has not been added and stays the caller's to delete, as the paste
    // does. On true it has gone into the container.
    if (shownContainer == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XBaseEditor::XdropOrPasteComponentToContainer: Errro data Model Container is NULL");
        return false;
    }

    // Asked before the add, so that a container with no ID left is not changed at all.
    if (! shownContainer->XhasFreeComponentID())
    {
        XLogger::Xlog (XLogLevelError, "XBaseEditor::XdropOrPasteComponentToContainer: No component ID left in the container");
        return false;
    }

    shownContainer->XaddChild (component);
    return true;
}

//==============================================================================
bool XBaseEditor::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (auto* named = dynamic_cast<XNamedContainer*> (shownContainer))
        return named->XloadPropertyAttributes (list, editing, movable);
    // A container that is not an XNamedContainer adds nothing to the list, yet the answer is true;
    // the update below answers false in the same case.
    return true;
}

bool XBaseEditor::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (auto* named = dynamic_cast<XNamedContainer*> (shownContainer))
        return named->XupdatePropertyAttributes (id, value);
    return false;
}

bool XBaseEditor::isInterestedInDragSource (const SourceDetails&)
{
    // Refuses all drags, so JUCE does not call the drop methods below unless a derived class
    // answers otherwise.
    return false;
}

void XBaseEditor::itemDropped (const SourceDetails&)
{
}

void XBaseEditor::itemDragMove (const SourceDetails& details)
{
    // JUCE gives this position relative to the target component, so the listeners receive editor
    // coordinates.
    const auto at = details.localPosition;
    xcallEditorListeners ([at] (XEditorListener& l) { l.XeditorDragAndDropMousePosition (at.x, at.y); });
}

//==============================================================================
bool XBaseEditor::keyPressed (const KeyPress& key)
{
    // Escape comes before the editing check, so a selection can be cleared outside editing too.
    // Every path returns true, so a key that reaches this method is not passed on to the parent
    // components, even when it does nothing here.
    if (key == KeyPress::escapeKey)
    {
        XclearAllComponentSelection();
        return true;
    }

    if (! editingState)
        return true;

    // Comparing the bare code ignores the modifiers, so Shift with Delete deletes as well. The
    // Escape test above compares the KeyPress itself and matches only without modifiers.
    const int code = key.getKeyCode();

    if (code == KeyPress::deleteKey || code == KeyPress::backspaceKey)
    {
        XguiComponentDeleteRequestHandler();
        return true;
    }

    if (code == KeyPress::upKey || code == KeyPress::downKey || code == KeyPress::leftKey || code == KeyPress::rightKey)
    {
        xstepSelection (code);
        return true;
    }

    // Exactly the command modifier is accepted (Ctrl on Windows and Linux, Cmd on macOS): with
    // Shift held as well, Z does not undo. The mouse-button flags are dropped first, so that a
    // held button does not spoil the comparison.
    if (key.getModifiers().withoutMouseButtons() != ModifierKeys (ModifierKeys::commandModifier))
        return true;

    // Folding to upper case lets one comparison serve both forms of a letter's code.
    const auto letter = CharacterFunctions::toUpperCase ((juce_wchar) code);
    if (letter == 'C')
        XcopySelectedDataModelComponents();
    else if (letter == 'V')
        XpasteSelectedDataModelComponents();
    else if (letter == 'X')
    {
        // The copy must come first: it clones the models through the selected views, and the
        // delete takes both away.
        XcopySelectedDataModelComponents();
        XguiComponentDeleteRequestHandler();
    }
    else if (letter == 'Z')
    {
        if (auto* undoable = dynamic_cast<XUndoableContainer*> (shownContainer))
            undoable->XperformUndoAction();
    }

    return true;
}

// One arrow key press is a whole gesture: start, a single event, end. It bypasses
// XguiComponentDragRequestHandler, so the tests here stand in for the limits applied there. A step
// that would cross an edge is dropped, not shortened: if the step were 5, a selection with its top
// at 3 would not move up.
void XBaseEditor::xstepSelection (int keyCode)
{
    // Must run before the tests below: it measures the selection bounds they read and sets the
    // undo state without which the event handler would return at once.
    XguiComponentStartMoveResizeRequestHandler();

    int dx = 0;
    int dy = 0;
    bool inside = false;
    if (keyCode == KeyPress::upKey)
    {
        dy = -C_arrowStep;
        inside = selectionMinY - C_arrowStep >= 0;
    }
    else if (keyCode == KeyPress::downKey)
    {
        dy = C_arrowStep;
        inside = selectionMaxBottom + C_arrowStep <= boundsContainerHeight;
    }
    else if (keyCode == KeyPress::leftKey)
    {
        dx = -C_arrowStep;
        inside = selectionMinX - C_arrowStep >= 0;
    }
    else
    {
        dx = C_arrowStep;
        inside = selectionMaxRight + C_arrowStep <= boundsContainerWidth;
    }

    // Called directly instead of through the filter, so that the views have moved before the end
    // below closes the gesture.
    if (inside && shownContainer != nullptr)
        XmouseFilterEventHandler (C_moveResizeEvent, dx, dy, 0, 0);

    // Runs even when no step was made, because the start has already prepared the views and
    // registered with the filter.
    XguiComponentEndMoveResizeRequestHandler();
}

//==============================================================================
void XBaseEditor::XinstantiateContainerGUIComponent()
{
    XSelectableDisplay::XinstantiateContainerGUIComponent();
    // Loaded after the base call, so that the panel gets the selection as it stands once the views
    // have been made.
    xupdatePropertyEditor (editingState);
}

bool XBaseEditor::XprepareDisplayPopup (PopupMenu* menu)
{
    if (menu == nullptr)
        return false;

    if (editingState)
    {
        auto* undoable = dynamic_cast<XUndoableContainer*> (shownContainer);
        // The last argument enables the item: with an empty copy buffer, or nothing to undo, the
        // entry is shown greyed out instead of being left out.
        menu->addItem (C_popupPasteID, XLabelText::XgetLabel (C_pasteLabelID), ! C_globalCopyBuffer.isEmpty());
        menu->addSeparator();
        menu->addItem (C_popupUndoID, XLabelText::XgetLabel (C_undoLabelID), undoable != nullptr && ! undoable->XisUndoBufferEmpty());
    }

    XSelectableDisplay::XprepareDisplayPopup (menu);
    return true;
}

void XBaseEditor::XperformDisplayPopupAction (int id)
{
    // The two IDs added by this class are handled here; the rest go to the base, which adds its
    // own entries to the same menu.
    if (id == C_popupPasteID)
        XguiComponentPasteRequestHandler();
    else if (id == C_popupUndoID)
    {
        if (auto* undoable = dynamic_cast<XUndoableContainer*> (shownContainer))
            undoable->XperformUndoAction();
    }
    else
        XSelectableDisplay::XperformDisplayPopupAction (id);
}

void XBaseEditor::XguiEndSelectRequestHandler()
{
    xupdatePropertyEditor (editingState);
}

void XBaseEditor::XguiComponentCopyRequestHandler()
{
    XcopySelectedDataModelComponents();
}

void XBaseEditor::XguiComponentPasteRequestHandler()
{
    XpasteSelectedDataModelComponents();
}

void XBaseEditor::XcontainerSizeChangedHandler (int width, int height)
{
    XSelectableDisplay::XcontainerSizeChangedHandler (width, height);
    xcallEditorListeners ([width, height] (XEditorListener& l) { l.XeditorResized (width, height); });
}

void XBaseEditor::mouseUp (const MouseEvent& event)
{
    XSelectableDisplay::mouseUp (event);
    // The base call may have changed the selection, so the panel is loaded after it.
    xupdatePropertyEditor (editingState);
    // In JUCE a component that is not showing cannot take the keyboard focus, and asking for it
    // trips an assertion in debug builds.
    if (isShowing())
        grabKeyboardFocus();
}

//==============================================================================
void XBaseEditor::XaddEditorListener (XEditorListener* listener)
{
    // Held once, so that a listener registered twice is still called once for each event and one
    // removal is enough.
    if (listener != nullptr)
        editorListeners.addIfNotAlreadyThere (listener);
}

void XBaseEditor::XremoveEditorListener (XEditorListener* listener)
{
    editorListeners.removeAllInstancesOf (listener);
}

// Walks a copy of the list and checks each entry against the live list before calling it, so a
// listener removed by an earlier call is skipped and one added meanwhile waits for the next event.
// With A, B and C registered in that order, C is called first; if it removes B, the next call goes
// to A.
void XBaseEditor::xcallEditorListeners (const std::function<void (XEditorListener&)>& call)
{
    // The one registered last first; a listener may remove itself meanwhile.
    const auto listeners = editorListeners;
    for (int i = listeners.size(); --i >= 0;)
        if (editorListeners.contains (listeners.getUnchecked (i)))
            call (*listeners.getUnchecked (i));
}

bool XBaseEditor::XisContentModified()
{
    // The modified state lives in XNamedContainer; another kind of container, or none, counts as
    // unmodified.
    if (auto* named = dynamic_cast<XNamedContainer*> (shownContainer))
        return named->XisModified();
    return false;
}

void XBaseEditor::XsetContentModified()
{
    if (auto* named = dynamic_cast<XNamedContainer*> (shownContainer))
        named->XpropagateParentModifiedState (true);
}

void XBaseEditor::XupdatePropertyEditorForContainer()
{
    xupdatePropertyEditor (editingState);
}

bool XBaseEditor::XallowPasteComponents (XSizableComponent* component)
{
    // The component supplies the mask of containers it may go into, and the shown container judges
    // it. Without either of them the paste is refused.
    if (component == nullptr || shownContainer == nullptr)
        return false;
    return shownContainer->XallowComponentPaste (component->XgetAllowedContainerMask());
}

// The first selection that is not empty wins: views, then links, then IOs. With two views and a
// link selected, the panel gets the views. With nothing selected it gets this editor, whose
// XloadPropertyAttributes answers for the container.
void XBaseEditor::xupdatePropertyEditor (bool editing)
{
    auto* panel = XObjectPropertyPanel::XgetInstance();
    auto* palette = XComponentSelectionPanel::XgetInstance();
    auto* undoable = dynamic_cast<XUndoableContainer*> (shownContainer);

    if (! selectedViews.isEmpty())
        panel->XloadPropertyPanel (undoable, &selectedViews, editing, supportsDragAndDrop);
    else if (! selectedLinks.isEmpty())
        panel->XloadPropertyPanel (undoable, &selectedLinks, editing, supportsDragAndDrop);
    else if (! selectedIOs.isEmpty())
        panel->XloadPropertyPanel (undoable, &selectedIOs, editing, supportsDragAndDrop);
    else
        panel->XloadPropertyPanel (undoable, this, editing, supportsDragAndDrop);
    // The last editor to load the panel takes over the duty of emptying it in its destructor.
    C_propertyPanelOwner = this;

    // Without a shown container the palette is not told to change its tree.
    if (shownContainer != nullptr)
        palette->XsetSelectionTree (shownContainer->XgetComponentTreeType());
}

//==============================================================================
// The copy buffer.

void XBaseEditor::xclearGlobalCopyBuffer()
{
    // The clones were made without a parent container, so this buffer is their owner and must
    // delete them.
    for (auto* clone : C_globalCopyBuffer)
        delete clone;
    C_globalCopyBuffer.clear();
    // Emptied along with the clones to keep the indices matched; each entry's destructor also ends
    // its registration with its source.
    copySources.clear();
}

// The buffer is static and no editor's destructor empties it, so this call is what frees the last
// clones when the editors are no longer needed.
void XBaseEditor::XcleanupEditorSystem()
{
    xclearGlobalCopyBuffer();
}

void XBaseEditor::XcopySelectedDataModelComponents()
{
    // The old buffer goes even when nothing in the selection can be copied; a paste after that
    // does nothing.
    xclearGlobalCopyBuffer();
    C_nextPasteOffset = 1;

    for (auto* view : selectedViews)
    {
        auto* model = dynamic_cast<XSizableComponent*> (view->XgetDataModel());
        if (model == nullptr || ! model->XallowCopy())
            continue;

        // Made without a parent, so that the clone stands outside all containers. The result can
        // be null or of another kind; it is then deleted, which does nothing for null, and the
        // view is skipped.
        auto* made = XBaseObject::XcreateObject (model->XgetObjectID(), nullptr, nullptr);
        auto* clone = dynamic_cast<XSizableComponent*> (made);
        if (clone == nullptr)
        {
            delete made;
            continue;
        }

        model->XobjectClone (clone, true);
        if (auto* modelContainer = dynamic_cast<XBaseContainer*> (model))
            if (auto* cloneContainer = dynamic_cast<XBaseContainer*> (clone))
                modelContainer->XcontainerClone (cloneContainer);
        // Done on the clone, so the model that was copied keeps its own configuration.
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (clone))
            module->XcleanupUnnecessary3rdPartyConfig();

        // The clone and its source are added as a pair: the paste looks a source up by the clone's
        // index, so nothing may skip between these two steps.
        C_globalCopyBuffer.add (clone);
        copySources.push_back (std::make_unique<XCopySource> (*model));
    }
}

// Picks the direction from the layout of the clones: a column is pasted beside itself, a row below
// itself and other layouts diagonally. A single clone is a column and a row at once, so it goes
// diagonally. A negative dx or dy tells the caller that the group's right or bottom edge already
// lies beyond the container.
XBaseEditor::XPasteOffset XBaseEditor::xmeasurePasteOffset (int containerWidth, int containerHeight) const
{
    int columnX = -1;
    int rowY = -1;
    int maxWidth = 0;
    int maxHeight = 0;
    int maxRight = 0;
    int maxBottom = 0;
    bool sameColumn = true;
    bool sameRow = true;

    for (auto* clone : C_globalCopyBuffer)
    {
        int x = 0, y = 0, w = 0, h = 0;
        clone->XgetComponentDimension (x, y, w, h);

        if (columnX <= 0 || columnX == x)
        {
            columnX = x;
            maxWidth = jmax (maxWidth, w);
        }
        else
            sameColumn = false;

        if (rowY <= 0 || rowY == y)
        {
            rowY = y;
            maxHeight = jmax (maxHeight, h);
        }
        else
            sameRow = false;

        // The far edges take in each clone, in line or not, because the limits below must hold for
        // the whole group.
        maxRight = jmax (maxRight, x + w);
        maxBottom = jmax (maxBottom, y + h);
    }

    const int n = C_nextPasteOffset;
    XPasteOffset offset;
    // Two clones at (40, 10) and (40, 60), the wider one 30 wide, form a column: dx is n times 30
    // plus the gap and dy stays at its default, so the second paste lands twice as far to the
    // right as the first.
    if (sameColumn && ! sameRow)
        offset.dx = n * (maxWidth + C_columnPasteGap);
    else if (sameRow && ! sameColumn)
        offset.dy = n * (maxHeight + C_rowPasteGap);
    else
        offset.dx = offset.dy = n * C_pasteOffset;

    // In a container 500 wide, a group ending at 480 with a dx of 40 is held back to 20 and ends
    // at the edge. A group ending at 530 gets -30.
    if (maxRight + offset.dx > containerWidth)
        offset.dx = containerWidth - maxRight;
    if (maxBottom + offset.dy > containerHeight)
        offset.dy = containerHeight - maxBottom;

    offset.maxRight = maxRight;
    offset.maxBottom = maxBottom;
    return offset;
}

// Makes a new object from each clone, adds it to the shown container and reconnects the links once
// all copies are in. A clone that cannot be pasted is skipped and the others go on. The clones
// stay in the buffer, so the same copy can be pasted again.
void XBaseEditor::XpasteSelectedDataModelComponents()
{
    if (C_globalCopyBuffer.isEmpty() || shownContainer == nullptr)
        return;

    // The old selection is cleared and automatic selection switched on before the first copy is
    // added, so that the copies end up as the selection.
    XclearAllComponentSelection();
    XguiAutoSelectNewlyCreatedComponentRequestHandler (true);
    auto* undoable = dynamic_cast<XUndoableContainer*> (shownContainer);
    // Groups all that the paste adds into one undo step. The early return lies above this line, so
    // each start meets its stop at the end.
    if (undoable != nullptr)
        undoable->XpushUndoBufferMultiObjectStart();

    auto offset = xmeasurePasteOffset (shownContainer->XgetContainerWidth(), shownContainer->XgetContainerHeight());

    // A group that does not fit stays where it was copied; a container that grows takes it.
    if (offset.dx < 0)
    {
        // For a group ending at 530 in a container 500 wide, dx came back as -30: it becomes 0,
        // and an expandable container is widened to 530.
        offset.dx = 0;
        if (offset.maxRight > shownContainer->XgetContainerWidth() && shownContainer->XisContainerSizeAutoExpandable())
            shownContainer->XsetContainerSize (offset.maxRight, shownContainer->XgetContainerHeight());
    }
    // The width is read again in this block, since the one above may just have enlarged it.
    if (offset.dy < 0)
    {
        offset.dy = 0;
        if (offset.maxBottom > shownContainer->XgetContainerHeight() && shownContainer->XisContainerSizeAutoExpandable())
            shownContainer->XsetContainerSize (shownContainer->XgetContainerWidth(), offset.maxBottom);
    }

    auto* containerObject = dynamic_cast<XBaseObject*> (shownContainer);
    bool allPasted = true;
    bool linksComplete = true;
    // These four arrays run in parallel: entry i holds a clone, its copy and the IDs of both,
    // which is how a link to an old ID finds the new one. They can be shorter than the buffer,
    // since refused and unconnectable objects are left out.
    Array<XConnectivityComponent*> clones;
    Array<XConnectivityComponent*> pasted;
    Array<unsigned short> cloneIDs;
    Array<unsigned short> pastedIDs;

    for (int index = 0; index < C_globalCopyBuffer.size(); ++index)
    {
        auto* clone = C_globalCopyBuffer.getUnchecked (index);
        // Asked for each clone, because the container shown now may be of another kind than the
        // one copied from and may take some of the group but not the rest.
        if (! clone->XisEditable() || ! XallowPasteComponents (clone))
        {
            allPasted = false;
            continue;
        }

        // A new object goes into the container, not the clone, which the buffer still owns and
        // needs for further pastes.
        auto* made = XBaseObject::XcreateObject (clone->XgetObjectID(), containerObject, nullptr);
        auto* component = dynamic_cast<XSizableComponent*> (made);
        if (component == nullptr)
        {
            delete made;
            allPasted = false;
            continue;
        }

        clone->XobjectClone (component, true);
        // Links taken over from the clone are dropped here; the second loop makes them again
        // between the copies.
        if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (component))
            connectivity->XdisconnectComponent();
        if (auto* cloneContainer = dynamic_cast<XBaseContainer*> (clone))
            if (auto* newContainer = dynamic_cast<XBaseContainer*> (component))
                cloneContainer->XcontainerClone (newContainer);
        // Cleared so that the copy does not join the container under the clone's ID. The ID it
        // really has is read after the add.
        component->XsetComponentID (0);
        int x = 0, y = 0, w = 0, h = 0;
        component->XgetComponentDimension (x, y, w, h);
        // All copies get the same offset, so the group keeps its arrangement.
        component->XsetComponentPosition (x + offset.dx, y + offset.dy);

        // Just above its source where that still stands in this container (the re-sort below
        // puts the copy, added after it, next above it); otherwise the clone's own order.
        if (auto* source = copySources[static_cast<size_t> (index)]->XgetIn (*shownContainer))
            component->XsetDisplayOrder (source->XgetDisplayOrder());

        // Place and stacking order are settled before the container receives the component. If it
        // is refused it is still owned here, hence the delete.
        if (! XdropOrPasteComponentToContainer (component))
        {
            delete component;
            allPasted = false;
            continue;
        }

        // Recorded after the add succeeded, so that a refused copy is not offered as the far end
        // of a link.
        auto* cloneLinks = dynamic_cast<XConnectivityComponent*> (clone);
        auto* newLinks = dynamic_cast<XConnectivityComponent*> (component);
        if (cloneLinks != nullptr && newLinks != nullptr)
        {
            clones.add (cloneLinks);
            pasted.add (newLinks);
            cloneIDs.add (clone->XgetComponentID());
            pastedIDs.add (component->XgetComponentID());
        }
    }

    // This needs a pass of its own: if the first clone links to the third, the third copy has no
    // ID until the loop above has finished.
    for (int i = 0; i < pasted.size(); ++i)
        if (! pasted.getUnchecked (i)->XreConnectComponentLinksFromPastedObjects (clones.getUnchecked (i), cloneIDs, pastedIDs,
                                                                                   offset.dx, offset.dy))
            linksComplete = false;

    // Counts even if some clones were refused, so that the next paste moves on by a step.
    ++C_nextPasteOffset;
    // A copy that took its source's order, say 3, ties with it until this call gives both their
    // final places.
    shownContainer->XreArrangeChildDisplayOrder();

    // At most one message appears, and refused objects take precedence over incomplete links.
    if (! allPasted)
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_pasteRefusedMessageID));
    else if (! linksComplete)
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_pasteLinksMessageID));

    if (undoable != nullptr)
        undoable->XstopUndoBufferMultiObject();
    // Must be switched off again, or components created later by other means would be selected as
    // well.
    XguiAutoSelectNewlyCreatedComponentRequestHandler (false);
    xupdatePropertyEditor (editingState);
}

//==============================================================================
// Move and resize.

bool XBaseEditor::xisMovable (const XGUISizableComponent& view)
{
    // The model decides. A view whose model is not editable can be part of the selection, but the
    // start, the drag and the end of a gesture all leave it where it is.
    auto* model = dynamic_cast<XSizableComponent*> (view.XgetDataModel());
    return model != nullptr && model->XisEditable();
}

Array<XGUILink*> XBaseEditor::xendLinksNotSelected() const
{
    // A link can be selected and also be attached to a selected view. Leaving those out keeps the
    // start, the undo record and the end from handling one link twice: with A and B selected, and
    // B and C attached, the result is C.
    Array<XGUILink*> links;
    for (auto* link : linksWithSelectedEnd)
        if (! selectedLinks.contains (link))
            links.add (link);
    return links;
}

void XBaseEditor::XguiComponentStartMoveResizeRequestHandler()
{
    // The state is 0 with no gesture, 1 once started and 2 when the undo step is recorded. A
    // repeated start must not set 2 back to 1, or the same gesture would record a second step.
    if (moveResizeUndoState == 0)
        moveResizeUndoState = 1;

    // Above this many views the drag shows outlines instead. With a count of 20, 20 views are
    // dragged as they are and 21 as outlines; 0 or less switches the outlines off.
    const int simplifyCount = XSystemSetting::XgetInstance()->CONSOLE_EDITING_SIMPLIFY_COUNT;
    outlineMode = simplifyCount > 0 && selectedViews.size() > simplifyCount;

    for (auto* link : selectedLinks)
        link->XstartMoveResize();
    for (auto* link : xendLinksNotSelected())
        link->XstartMoveResize();
    for (auto* io : selectedIOs)
        io->XstartMoveResize();

    for (auto* view : selectedViews)
    {
        if (outlineMode)
        {
            // One outline is made for each selected view, movable or not, so that outline j
            // belongs to view j in the drag and end handlers. Skipping a view here would shift all
            // the later pairs.
            auto* outline = dragOutlines.add (new XGUIRectangle());
            outline->XsetRectangleSizePosition (view->getX(), view->getY(), view->getWidth(), view->getHeight());
            outline->XstartMoveResize();
            addAndMakeVisible (outline);
        }

        if (xisMovable (*view))
        {
            // Hidden until the end handler shows it again; a view that cannot be moved stays
            // visible.
            if (outlineMode)
                view->setVisible (false);
            view->XstartMoveResize();
        }
    }

    // Measured once for the whole gesture: the drag limits count from where the selection stood at
    // the start, so measuring again midway would apply the movement twice.
    xcalculateSeletedBoundingBox();
    XMouseMoveEventFilter::XgetInstance()->XaddMouseEventListener (this);
    hearsMouseFilter = true;
}

void XBaseEditor::xcalculateSeletedBoundingBox()
{
    if (shownContainer == nullptr)
        return;

    // The minimums start at the far edges and the maximums at 0, so that the first view pulls them
    // to its own bounds and later ones widen them. The grow limits start at 0: unless a view or
    // link raises them, the selection cannot grow.
    boundsContainerWidth = shownContainer->XgetContainerWidth();
    boundsContainerHeight = shownContainer->XgetContainerHeight();
    selectionMinX = boundsContainerWidth;
    selectionMinY = boundsContainerHeight;
    selectionMaxRight = 0;
    selectionMaxBottom = 0;
    widthGrowLimit = 0;
    heightGrowLimit = 0;
    widthShrinkLimit = -boundsContainerWidth;
    heightShrinkLimit = -boundsContainerHeight;

    const auto widen = [this] (XGUIComponent& view)
    {
        view.XcalculateBoundingBox (selectionMinX, selectionMinY, selectionMaxRight, selectionMaxBottom,
                                    widthGrowLimit, heightGrowLimit, widthShrinkLimit, heightShrinkLimit);
    };
    for (auto* view : selectedViews)
        widen (*view);
    for (auto* link : selectedLinks)
        widen (*link);
}

void XBaseEditor::XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh)
{
    // The distances count from the start of the gesture, not from the last event: a dx of 30
    // followed by one of 45 leaves the selection 45 from its first place, not 75.
    if (! editingState || ! supportsDragAndDrop)
        return;

    const int W = boundsContainerWidth;
    const int H = boundsContainerHeight;

    // With the selection reaching from 30 to 130 in a container 500 wide, a dx of -50 becomes -30
    // and a dx of 400 becomes 370.
    if (dx < 0 && selectionMinX + dx < 0)
        dx = -selectionMinX;
    else if (dx > 0 && selectionMaxRight + dx > W)
        dx = W - selectionMaxRight;

    if (dy < 0 && selectionMinY + dy < 0)
        dy = -selectionMinY;
    else if (dy > 0 && selectionMaxBottom + dy > H)
        dy = H - selectionMaxBottom;

    // Whatever the direction, the selection may not become wider or taller than the container: the
    // same 100 wide selection asked to grow by 450 grows by 400.
    if (dw > 0 && (selectionMaxRight - selectionMinX) + dw > W)
        dw = W - selectionMaxRight + selectionMinX;
    if (dh > 0 && (selectionMaxBottom - selectionMinY) + dh > H)
        dh = H - selectionMaxBottom + selectionMinY;

    // With dx at 0 the left edge stays and the growth runs to the right, so it must end at the
    // container's edge: a dw of 400 becomes 370. When the left edge moves too, this limit does not
    // apply.
    if (dw > 0 && selectionMaxRight + dw > W && dx == 0)
        dw = W - selectionMaxRight;
    if (dh > 0 && selectionMaxBottom + dh > H && dy == 0)
        dh = H - selectionMaxBottom;

    // The limits gathered from the views and links come after the container's. With a grow limit
    // of 50 a dw of 80 becomes 50; the shrink limit is negative, so at -60 a dw of -90 becomes
    // -60.
    dw = jmax (widthShrinkLimit, jmin (dw, widthGrowLimit));
    dh = jmax (heightShrinkLimit, jmin (dh, heightGrowLimit));

    // Snapped before the comparison below, so that pointer movement that gives the same grid step
    // again sends no event.
    XUtility::XsnapToLowerGrid (dx, dy, dw, dh);

    if (dx == lastDeltaX && dy == lastDeltaY && dw == lastDeltaWidth && dh == lastDeltaHeight)
        return;

    // Nothing moves here: the filter passes the event to XmouseFilterEventHandler, which moves the
    // views and stores the values compared above.
    XMouseMoveEventFilter::XgetInstance()->XaddEvent (C_moveResizeEvent, dx, dy, dw, dh);
}

void XBaseEditor::XmouseFilterEventHandler (KorvelMouseEventType type, int value1, int value2, int value3, int value4)
{
    if (type != C_moveResizeEvent)
    {
        XSelectableDisplay::XmouseFilterEventHandler (type, value1, value2, value3, value4);
        return;
    }

    // Only between the start and the end of a gesture.
    if (moveResizeUndoState == 0)
        return;

    // The undo step is recorded at the first movement and before a view changes. A click without a
    // drag therefore leaves no step behind, and the models are recorded with their old geometry.
    if (moveResizeUndoState == 1)
    {
        moveResizeUndoState = 2;
        xpushSelectedComponentsToUndoBuffer();
    }

    lastDeltaX = value1;
    lastDeltaY = value2;
    lastDeltaWidth = value3;
    lastDeltaHeight = value4;

    for (int j = 0; j < selectedViews.size(); ++j)
    {
        auto* view = selectedViews.getUnchecked (j);
        // Both are driven in outline mode: the outline is what the user sees, and the hidden view
        // has reached its new place by the time it is shown again. JUCE arrays answer null for an
        // index out of range, hence the test.
        if (outlineMode)
            if (auto* outline = dragOutlines[j])
                outline->XdragMoveResize (value1, value2, value3, value4, true);
        if (xisMovable (*view))
            view->XdragMoveResize (value1, value2, value3, value4, true);
    }

    // The last argument is false for a selected link that also has an end on a selected view. Such
    // links, and those attached without being selected, are handled by the loop below, once the
    // views have moved.
    for (auto* link : selectedLinks)
        link->XdragMoveResize (value1, value2, value3, value4, ! linksWithSelectedEnd.contains (link));
    for (auto* link : linksWithSelectedEnd)
        link->XdragStartEndPosition();
}

void XBaseEditor::xpushSelectedComponentsToUndoBuffer()
{
    auto* undoable = dynamic_cast<XUndoableContainer*> (shownContainer);
    if (undoable == nullptr || (selectedViews.isEmpty() && selectedLinks.isEmpty() && linksWithSelectedEnd.isEmpty()))
        return;

    // Reached when there is something selected or attached, so that no empty step is left in the
    // undo buffer.
    undoable->XpushUndoBufferMultiObjectStart();
    const auto record = [undoable] (XGUIComponent& view)
    {
        if (auto* model = view.XgetDataModel())
            undoable->XpushUndoBuffer (KorvelUndoActionModify, model);
    };
    for (auto* link : selectedLinks)
        record (*link);
    // Links attached to a selected view change with it although they are not selected, so an undo
    // has to restore them too.
    for (auto* link : xendLinksNotSelected())
        record (*link);
    for (auto* view : selectedViews)
        record (*view);
    undoable->XstopUndoBufferMultiObject();
}

void XBaseEditor::XguiComponentEndMoveResizeRequestHandler()
{
    // Reset first, so that an event still delivered by the filter from here on is ignored.
    moveResizeUndoState = 0;

    for (int j = 0; j < selectedViews.size(); ++j)
    {
        auto* view = selectedViews.getUnchecked (j);
        if (outlineMode)
            if (auto* outline = dragOutlines[j])
            {
                outline->XendMoveResize();
                removeChildComponent (outline);
            }
        if (xisMovable (*view))
        {
            if (outlineMode)
                view->setVisible (true);
            view->XendMoveResize();
        }
    }

    for (auto* link : selectedLinks)
        link->XendMoveResize();
    for (auto* link : xendLinksNotSelected())
        link->XendMoveResize();

    // Catches outlines the loop above did not reach, as when the selection became shorter during
    // the gesture. Removing a component that is no longer a child does nothing in JUCE.
    for (auto* outline : dragOutlines)
        removeChildComponent (outline);
    dragOutlines.clear();
    // Zero stands for no movement. Without this reset, a next gesture that began with the same
    // distances as this one ended with would have its first request dropped as a repeat.
    lastDeltaX = lastDeltaY = lastDeltaWidth = lastDeltaHeight = 0;
    outlineMode = false;
    xupdatePropertyEditor (editingState);
    XMouseMoveEventFilter::XgetInstance()->XremoveMouseEventListener (this);
    hearsMouseFilter = false;
}

//==============================================================================
// Delete and restacking.

void XBaseEditor::XguiComponentDeleteRequestHandler()
{
    if (! editingState || ! supportsDragAndDrop || shownContainer == nullptr)
        return;

    auto* undoable = dynamic_cast<XUndoableContainer*> (shownContainer);
    // The links and the components go into one undo step, so a single undo brings the whole
    // deletion back.
    if (undoable != nullptr)
        undoable->XpushUndoBufferMultiObjectStart();

    // The loop runs over a copy because deletions shorten the live list; a view is touched only
    // while the live list still holds it.
    const auto links = selectedLinks;
    for (auto* link : links)
    {
        // Each deletion may take other link views with it.
        if (! selectedLinks.contains (link))
            continue;
        // Taken out beforehand, so that this list does not keep a pointer to a link view that
        // disappears with its link.
        linksWithSelectedEnd.removeAllInstancesOf (link);
        link->XdeleteLinkFromDataModel();
    }
    selectedLinks.clear();

    const auto views = selectedViews;
    for (auto* view : views)
    {
        if (! selectedViews.contains (view))
            continue;
        // A model that is not editable or refuses deletion stays in the container and merely loses
        // its selection below.
        auto* model = view->XgetDataModel();
        if (model == nullptr || ! model->XisEditable() || ! model->XallowDelete())
            continue;

        // The ID is read and the view leaves the selection before the child is removed, because
        // the view may be gone after that. The listeners, told last, get just the ID.
        const auto id = view->XgetComponentID();
        selectedViews.removeAllInstancesOf (view);
        shownContainer->XremoveChild (id);
        xcallEditorListeners ([id] (XEditorListener& l) { l.XeditComponentRemoveRequest (id); });
    }

    XclearAllComponentSelection();
    if (undoable != nullptr)
        undoable->XstopUndoBufferMultiObject();
}

void XBaseEditor::xrestackSelection (bool toFront)
{
    if (! editingState || ! supportsDragAndDrop || shownContainer == nullptr)
        return;

    // Views are restacked in selection order: with A and then B selected, B ends on top when sent
    // to the front and lowest when sent to the back.
    for (auto* view : selectedViews)
    {
        const auto id = view->XgetComponentID();
        if (toFront)
        {
            shownContainer->XinsertChildDisplayOrderToLast (id);
            // The argument is JUCE's request for keyboard focus; false leaves the focus where it
            // is.
            view->toFront (false);
        }
        else
        {
            shownContainer->XinsertChildDisplayOrder (id, 0);
            view->toBack();
        }
    }

    shownContainer->XreArrangeChildDisplayOrder();
    XsetContentModified();
}

void XBaseEditor::XguiComponentMoveToTopRequestHandler()
{
    xrestackSelection (true);
}

void XBaseEditor::XguiComponentMoveToBackRequestHandler()
{
    xrestackSelection (false);
}

//==============================================================================
// Requests to the host.

XComponent* XBaseEditor::xviewModel (XBaseObject* object, unsigned short& id)
{
    // The ID is written only when the object is a view, so callers set it to 0 beforehand. The
    // returned model can be null even for a view.
    auto* view = dynamic_cast<XGUISizableComponent*> (object);
    if (view == nullptr)
        return nullptr;
    id = view->XgetComponentID();
    return view->XgetDataModel();
}

XBaseDevice* XBaseEditor::xcontrolPanelDevice (XComponent* model)
{
    // Null means that the model gets no device control editor. Opening and closing both ask here,
    // so a Dante or generic device is closed by the counterpart of the request that opened it.
    if (dynamic_cast<XDanteDevice*> (model) == nullptr && dynamic_cast<XGenericDevice*> (model) == nullptr)
        return nullptr;
    return dynamic_cast<XBaseDevice*> (model);
}

void XBaseEditor::XguiComponentDoubleClickRequestHandler (XBaseObject* object)
{
    // The casts below are tried in order and the first match decides: containers, then IO cards,
    // then the module kinds. A model that fits none of them opens nothing.
    unsigned short id = 0;
    auto* model = xviewModel (object, id);
    if (model == nullptr)
        return;

    if (auto* container = dynamic_cast<XBaseContainer*> (model))
    {
        if (auto* device = xcontrolPanelDevice (model))
        {
            xcallEditorListeners ([id, device] (XEditorListener& l) { l.XeditDeviceControlContainerRequest (id, device); });
            return;
        }

        // The wall plate and the Bellaforte processor: their first system module's simple editor.
        XDSPModuleComponent* first = nullptr;
        // XgetSystemModules fills in three modules, but for these devices only the first is used.
        XDSPModuleComponent* second = nullptr;
        XDSPModuleComponent* third = nullptr;
        bool simpleDevice = true;
        if (auto* wallPlate = dynamic_cast<XTaldorQvdIODevice*> (model))
            wallPlate->XgetSystemModules (first, second, third);
        else if (auto* bellaforte = dynamic_cast<XBellaforteDSPDevice*> (model))
            bellaforte->XgetSystemModules (first, second, third);
        else
            simpleDevice = false;

        if (simpleDevice)
        {
            auto* device = dynamic_cast<XBaseDevice*> (model);
            if (first != nullptr && device != nullptr)
            {
                auto* named = dynamic_cast<XNamedComponent*> (model);
                const String name = named != nullptr ? named->XgetComponentName() : String();
                xcallEditorListeners ([id, device, name, first] (XEditorListener& l)
                                      { l.XeditSimpleDSPDeviceParameterRequest (id, device, name, first); });
            }
            // Returns even when there was no first module, so that such a device does not fall
            // through to the general container request below.
            return;
        }

        xcallEditorListeners ([id, container] (XEditorListener& l)
                              { l.XeditContainerRequest (id, KorvelContainerComponentOwn, container, 0); });
        return;
    }

    if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (model))
    {
        XDSPCompilableComponent* hardware = nullptr;
        XDSPCompilableComponent* system = nullptr;
        XDSPCompilableComponent* cpu = nullptr;
        // All three modules have to be present, although the request carries two of them; if one
        // is missing the double click does nothing.
        card->XgetSystemModules (hardware, system, cpu);
        if (hardware == nullptr || system == nullptr || cpu == nullptr)
            return;

        // A trigger card edits its processor's CPU module, any other card its hardware module.
        const bool trigger = dynamic_cast<XDSPTriggerActionIOCardComponent*> (card) != nullptr;
        XDSPModuleComponent* first = trigger ? static_cast<XDSPModuleComponent*> (cpu) : hardware;
        XDSPModuleComponent* second = system;
        const auto cardID = card->XgetComponentID();
        const String name = card->XgetObjectDefinitionName();
        xcallEditorListeners ([cardID, name, card, first, second] (XEditorListener& l)
                              { l.XeditDSPMicPreParameterRequest (cardID, name, card, first, second); });
        return;
    }

    if (auto* module = dynamic_cast<XDSPModuleComponent*> (model))
    {
        const auto moduleID = module->XgetComponentID();
        xcallEditorListeners ([moduleID, module] (XEditorListener& l) { l.XeditDSPParameterRequest (moduleID, module); });
    }
    else if (auto* block = dynamic_cast<XCTLModuleComponent*> (model))
    {
        const auto blockID = block->XgetComponentID();
        xcallEditorListeners ([blockID, block] (XEditorListener& l) { l.XeditCTLParameterRequest (blockID, block); });
    }
    else if (auto* variable = dynamic_cast<XAWDSPModuleComponent*> (model))
    {
        const auto moduleID = variable->XgetComponentID();
        xcallEditorListeners ([moduleID, variable] (XEditorListener& l) { l.XeditAWDSPParameterRequest (moduleID, variable); });
    }
}

void XBaseEditor::xrequestContainerEditor (unsigned short id, KorvelContainerComponentType kind, XBaseContainer* container, int flag)
{
    // Accepts null, so that callers can pass on what a getter returned without testing it
    // themselves.
    if (container != nullptr)
        xcallEditorListeners ([=] (XEditorListener& l) { l.XeditContainerRequest (id, kind, container, flag); });
}

void XBaseEditor::XguiComponentSpecialActionRequestHandler (XBaseObject* object, KorvelGUIAction action)
{
    // The object is either a view or the control device itself. This branch returns in all cases,
    // so the two controller actions below are not reached from a view.
    if (auto* view = dynamic_cast<XGUISizableComponent*> (object))
    {
        auto* model = dynamic_cast<XSizableComponent*> (view->XgetDataModel());
        if (model == nullptr)
            return;

        auto* project = dynamic_cast<XProjectContainer*> (model->XgetContainerProject());
        // The schedule list and the control schematic use fixed editor IDs instead of the clicked
        // component's, so clicks on different components of a project ask for the same editor.
        if (action == C_actionScheduleList && project != nullptr)
            xrequestContainerEditor (C_scheduleListEditorID, KorvelContainerComponentOwn, project->XgetProjectScheduleContainer(), 0);
        else if (action == C_actionControlSchematic && project != nullptr)
            xrequestContainerEditor (C_controlSchematicEditorID, KorvelContainerComponentOwn,
                                     project->XgetProjectControlSchematicContainer(), 1);
        else if (action == C_actionCANController)
            if (auto* processor = dynamic_cast<XTaldorDSPDevice*> (model))
                xrequestContainerEditor (processor->XgetComponentID(), KorvelContainerComponentHeldByDevice,
                                         processor->XgetAssociatedCANControllerContainer(), 0);
        return;
    }

    auto* controller = dynamic_cast<XTaldorControlDevice*> (object);
    if (controller == nullptr)
        return;

    // A controller inside a processor is requested under the processor's ID. The held-by-device
    // kind tells that request apart from the one for the processor's own container, which carries
    // the same ID.
    if (action == C_actionControllerPanel)
        xrequestContainerEditor (controller->XgetComponentID(), KorvelContainerComponentOwn, controller, 0);
    else if (action == C_actionControllerInProcessor)
        if (auto* processor = dynamic_cast<XTaldorDSPDevice*> (controller->XgetParent()))
            xrequestContainerEditor (processor->XgetComponentID(), KorvelContainerComponentHeldByDevice, controller, 0);
}

void XBaseEditor::XguiComponentDestroyChildEditorRequestHandler (XBaseObject* object)
{
    unsigned short id = 0;
    auto* model = xviewModel (object, id);
    if (model == nullptr)
        return;

    if (auto* container = dynamic_cast<XBaseContainer*> (model))
    {
        if (auto* device = xcontrolPanelDevice (model))
            xcallEditorListeners ([id, device] (XEditorListener& l) { l.XdestroyDeviceControlContainerRequest (id, device); });
        else
            xcallEditorListeners ([id, container] (XEditorListener& l) { l.XdestroyContainerEditorRequest (id, container); });
        return;
    }

    // DSP and CTL modules share one closing request, which needs just the module's ID.
    if (dynamic_cast<XDSPModuleComponent*> (model) != nullptr || dynamic_cast<XCTLModuleComponent*> (model) != nullptr)
    {
        const auto moduleID = model->XgetComponentID();
        xcallEditorListeners ([moduleID] (XEditorListener& l) { l.XdestroyDSPCTLParameterEditorRequest (moduleID); });
    }
}

void XBaseEditor::XguiComponentCheckChildEditorOpenedHandler (XBaseObject* object, bool& opened)
{
    // Set before the checks, so that the answer is false for other kinds of object and when no
    // listener responds. Listeners answer through the reference.
    opened = false;
    unsigned short id = 0;
    auto* model = xviewModel (object, id);
    // This also catches a null model, since a dynamic_cast of null gives null; the model is not
    // used before this test.
    if (dynamic_cast<XDSPModuleComponent*> (model) == nullptr && dynamic_cast<XCTLModuleComponent*> (model) == nullptr)
        return;

    const auto moduleID = model->XgetComponentID();
    xcallEditorListeners ([moduleID, &opened] (XEditorListener& l) { l.XcheckDSPCTLParameterEditorOpenedRequest (moduleID, opened); });
}

//==============================================================================
// Highlights.

template <typename Test>
void XBaseEditor::xsetHighlights (bool preset, Test&& test)
{
    for (auto* object : XgetAllChildrenArray())
    {
        auto* view = dynamic_cast<XGUIComponent*> (object);
        if (view == nullptr)
            continue;

        auto* model = view->XgetDataModel();
        // Each view of a handled kind gets a state, true or false, so a highlight left by an
        // earlier call is switched off again. A model that does not match its view's kind gives
        // false.
        bool state = false;
        // A Taldor processor card is also a Cabrelon card: the processor kinds are asked first.
        if (dynamic_cast<XGUIDSPModuleComponent*> (view) != nullptr)
        {
            auto* module = dynamic_cast<XDSPModuleComponent*> (model);
            state = module != nullptr && test (*module);
        }
        else if (dynamic_cast<XCabrelonDSPDeviceGUIComponent*> (view) != nullptr)
        {
            auto* device = dynamic_cast<XCabrelonDSPDevice*> (model);
            state = device != nullptr && test (*device);
        }
        else if (dynamic_cast<XTaldorDSPDeviceGUIComponent*> (view) != nullptr)
        {
            auto* device = dynamic_cast<XTaldorDSPDevice*> (model);
            state = device != nullptr && test (*device);
        }
        else if (dynamic_cast<XCabrelonDeviceGUIComponent*> (view) != nullptr)
        {
            auto* device = dynamic_cast<XOzkConsoleDevice*> (model);
            state = device != nullptr && test (*device);
        }
        else
            continue;

        // Sets one of the two highlights and leaves the other as it is.
        if (preset)
            view->XsetPresetHighlightState (state);
        else
            view->Xset3rdPartyControlHighlightState (state);
    }
}

void XBaseEditor::XsetEditorComponentPresetHighlightState (unsigned short presetID)
{
    // C_noPresetHighlight fails the test for each model, so passing it clears all the preset
    // highlights.
    xsetHighlights (true, [presetID] (auto& model) { return presetID != C_noPresetHighlight && model.XhasPresetDefined (presetID); });
}

void XBaseEditor::XsetEditorComponent3rdPartyControlConfigHighlightState()
{
    // The generic lambda is compiled once for each model type the loop casts to, so those types
    // need the method but no common base class for it.
    xsetHighlights (false, [] (auto& model) { return model.Xhas3rdPartyConfigDefined(); });
}
