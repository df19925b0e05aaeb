#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XSizableComponent.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelDataModel/KorvelContainer/XUndoableContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingInactiveComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XGUISchematicViews.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include <limits>

namespace
{
    // The four selection rules that views, IO points and links share.
    enum XSelectRule
    {
        XSelectSingle,
        XSelectMultiple,
        XSelectToggle,
        XSelectDeselect
    };

    constexpr KorvelMouseEventType C_bandEvent = 2;

    const String C_noName ("No Name");
}

XSelectableDisplay::XSelectableDisplay (XBaseContainer* container)
    : shownContainer (container)
{
    rubberBand.XsetColourAndThickness (Colours::blue, 1.0f);

    if (shownContainer != nullptr)
    {
        shownContainer->XaddChildAddedListener (this);
        shownContainer->XaddChildRemovedListener (this);
        XBaseContainer::XsetContainerSize (shownContainer->XgetContainerWidth(), shownContainer->XgetContainerHeight());
    }
}

XSelectableDisplay::~XSelectableDisplay()
{
    // Only while a gesture runs: at shut-down the filter may be gone already.
    if (hearsMouseFilter)
        XMouseMoveEventFilter::XgetInstance()->XremoveMouseEventListener (this);

    if (shownContainer != nullptr)
    {
        shownContainer->XremoveChildAddedListener (this);
        shownContainer->XremoveChildRemovedListener (this);
    }

    // The views go while the display is still whole: a view that calls its edit listeners or
    // reads its parent component on the way out must find them.
    XclearAllComponentSelection();
    linksWithSelectedEnd.clear();
    XBaseContainer::XclearContainer();
}

//==============================================================================
XGUISizableComponent* XSelectableDisplay::xcreateViewFor (XBaseObject* child)
{
    auto* made = child->XcreateGUIObject (static_cast<XComponent*> (this));
    if (made == nullptr)
        return nullptr;

    if (auto* view = dynamic_cast<XGUISizableComponent*> (made))
        return view;

    // Only sizable views are filed and owned; a view of another kind made for a child would be
    // lost, so it is not taken.
    XLogger::Xlog (XLogLevelError, "XBaseEditor::XaddChild: Invalid GUI component type to add! Skipped!");
    delete made;
    return nullptr;
}

void XSelectableDisplay::XinstantiateContainerGUIComponent()
{
    if (shownContainer == nullptr)
        return;

    // Every child gets its view, whatever gaps its container's display orders have.
    for (auto* child : XDisplayOrder::XgetChildrenInDisplayOrder (*shownContainer))
    {
        auto* view = xcreateViewFor (child);
        if (view == nullptr)
            continue;

        XaddChild (view);
        view->XinstantiateGUIChildObject();
        view->XobtainSizePositionFromDataModel();
    }

    if (! XreConnectGUIChildComponentLinks())
        XLogger::Xlog (XLogLevelWarning, "XSelectableDisplay::XinstantiateContainerGUIComponent: Cannot re-connect some links!");
}

bool XSelectableDisplay::XreConnectGUIChildComponentLinks()
{
    bool result = true;
    const Array<XBaseObject*> views (XgetAllChildrenArray());

    for (auto* object : views)
    {
        auto* view = dynamic_cast<XGUIConnectivityComponent*> (object);
        if (view == nullptr || view->XreConnectGUIComponentLinks())
            continue;

        String name;
        if (auto* named = dynamic_cast<XNamedComponent*> (view->XgetDataModel()))
            name = named->XgetComponentName();

        XLogger::Xlog (XLogLevelError, "XSelectableDisplay::XreConnectGUIChildComponentLinks: Error connecting component ID:"
                                           + String (view->XgetComponentID()) + " Component Name:" + name);
        result = false;
    }

    return result;
}

void XSelectableDisplay::XclearAllComponents()
{
    if (shownContainer == nullptr)
        return;

    const Array<XBaseObject*> views (XgetAllChildrenArray());
    XclearAllComponentSelection();

    // Each removal deletes the model and, through the child-removed notice, its view.
    for (auto* object : views)
        if (auto* view = dynamic_cast<XGUISizableComponent*> (object))
            shownContainer->XremoveChild (view->XgetComponentID());
}

//==============================================================================
void XSelectableDisplay::XsetBackgroundColour (const Colour& colour)
{
    backgroundColour = colour;
    hasBackgroundColour = true;
}

void XSelectableDisplay::XclearBackgroundColour()
{
    hasBackgroundColour = false;
}

void XSelectableDisplay::XsetShowGrid (bool show)
{
    showGrid = show;
}

void XSelectableDisplay::XsetPrintingMode (bool isPrinting)
{
    printing = isPrinting;
}

void XSelectableDisplay::XsetSupportDragAndDrop (bool supported)
{
    supportsDragAndDrop = supported;
}

void XSelectableDisplay::XsetSupportSwipeMode (bool swipe)
{
    swipeMode = swipe;

    // A swipe that starts on a label or a picture must reach the display.
    for (auto* object : XgetAllChildrenArray())
        if (auto* passive = dynamic_cast<XGUIDrawingInactiveComponent*> (object))
            passive->setInterceptsMouseClicks (! swipe, swipe);
}

void XSelectableDisplay::XsetGUIContainerMode (KorvelGUIOperatingMode mode)
{
    containerMode = mode;

    for (auto* object : XgetAllChildrenArray())
        if (auto* view = dynamic_cast<XGUIComponent*> (object))
            view->XsetGUIOperatingMode (mode, supportsDragAndDrop);

    repaint();
}

void XSelectableDisplay::XsetZoomScale (float scale)
{
    setTransform (AffineTransform::scale (scale));
}

//==============================================================================
void XSelectableDisplay::XsetContainerSize (int newWidth, int newHeight)
{
    XBaseContainer::XsetContainerSize (newWidth, newHeight);
    setSize (newWidth, newHeight);
}

void XSelectableDisplay::XupdateGUIPanelSizeFromContainer (int& outWidth, int& outHeight)
{
    if (shownContainer == nullptr)
        return;

    outWidth = shownContainer->XgetContainerWidth();
    outHeight = shownContainer->XgetContainerHeight();
    setBounds (0, 0, outWidth, outHeight);
}

String XSelectableDisplay::XgetDataModelContainerName() const
{
    if (auto* named = dynamic_cast<XNamedComponent*> (shownContainer))
        return named->XgetComponentName();

    return C_noName;
}

//==============================================================================
void XSelectableDisplay::XclearAllComponentSelection()
{
    for (auto* view : selectedViews)
        view->XsetSelectState (false);
    for (auto* io : selectedIOs)
        io->XsetSelectState (false);
    for (auto* link : selectedLinks)
        link->XsetSelectState (false);

    selectedViews.clear();
    selectedIOs.clear();
    selectedLinks.clear();
    linksWithSelectedEnd.clear();
}

void XSelectableDisplay::xnotifyDisplaySelected()
{
    xcallDisplayListeners ([this] (XSelectableDisplayListener& l) { l.XdisplaySelectedRequest (this); });
}

void XSelectableDisplay::xcallDisplayListeners (const std::function<void (XSelectableDisplayListener&)>& call)
{
    XUtility::XcallListenersOnCopy (displayListeners, call);
}

template <typename ViewClass>
void XSelectableDisplay::xselect (Array<ViewClass*>& selection, XBaseObject* object, int rule, const char* handler)
{
    auto* view = dynamic_cast<ViewClass*> (object);
    if (view == nullptr)
    {
        if (rule != XSelectSingle)
            XLogger::Xlog (XLogLevelError, String ("XBaseEditor::") + handler + ": Trying to handle non-GUI object. Skipped!");
        return;
    }

    const bool isSelected = selection.contains (view);

    switch (rule)
    {
        case XSelectSingle:
            if (isSelected)
                return;
            XclearAllComponentSelection();
            view->XsetSelectState (true);
            selection.add (view);
            xnotifyDisplaySelected();
            break;

        case XSelectMultiple:
            if (! isSelected)
            {
                view->XsetSelectState (true);
                selection.add (view);
            }
            break;

        case XSelectToggle:
            view->XsetSelectState (! isSelected);
            if (isSelected)
                selection.removeAllInstancesOf (view);
            else
                selection.add (view);
            xnotifyDisplaySelected();
            break;

        case XSelectDeselect:
            if (isSelected)
            {
                view->XsetSelectState (false);
                selection.removeAllInstancesOf (view);
            }
            break;

        default:
            break;
    }
}

void XSelectableDisplay::XguiComponentDeSelectRequestHandler (XBaseObject* view)
{
    xselect (selectedViews, view, XSelectDeselect, "XguiComponentDeSelectRequestHandler");
}

void XSelectableDisplay::XguiComponentSingleSelectRequestHandler (XBaseObject* view)
{
    xselect (selectedViews, view, XSelectSingle, "XguiComponentSingleSelectRequestHandler");
}

void XSelectableDisplay::XguiComponentMultipleSelectRequestHandler (XBaseObject* view)
{
    xselect (selectedViews, view, XSelectMultiple, "XguiComponentMultipleSelectRequestHandler");
}

void XSelectableDisplay::XguiComponentToggleSelectRequestHandler (XBaseObject* view)
{
    xselect (selectedViews, view, XSelectToggle, "XguiComponentToggleSelectRequestHandler");
}

void XSelectableDisplay::XguiIODeSelectRequestHandler (XBaseObject* view)
{
    xselect (selectedIOs, view, XSelectDeselect, "XguiIODeSelectRequestHandler");
}

void XSelectableDisplay::XguiIOSingleSelectRequestHandler (XBaseObject* view)
{
    xselect (selectedIOs, view, XSelectSingle, "XguiIOSingleSelectRequestHandler");
}

void XSelectableDisplay::XguiIOMultipleSelectRequestHandler (XBaseObject* view)
{
    xselect (selectedIOs, view, XSelectMultiple, "XguiIOMultipleSelectRequestHandler");
}

void XSelectableDisplay::XguiIOToggleSelectRequestHandler (XBaseObject* view)
{
    xselect (selectedIOs, view, XSelectToggle, "XguiIOToggleSelectRequestHandler");
}

void XSelectableDisplay::XguiLinkDeSelectRequestHandler (XBaseObject* view)
{
    xselect (selectedLinks, view, XSelectDeselect, "XguiLinkDeSelectRequestHandler");
}

void XSelectableDisplay::XguiLinkSingleSelectRequestHandler (XBaseObject* view)
{
    xselect (selectedLinks, view, XSelectSingle, "XguiLinkSingleSelectRequestHandler");
}

void XSelectableDisplay::XguiLinkMultipleSelectRequestHandler (XBaseObject* view)
{
    xselect (selectedLinks, view, XSelectMultiple, "XguiLinkMultipleSelectRequestHandler");
}

void XSelectableDisplay::XguiLinkToggleSelectRequestHandler (XBaseObject* view)
{
    xselect (selectedLinks, view, XSelectToggle, "XguiLinkToggleSelectRequestHandler");
}

void XSelectableDisplay::XguiLinkStartEndSelectRequestHandler (XBaseObject* view)
{
    if (auto* link = dynamic_cast<XGUILink*> (view))
        linksWithSelectedEnd.addIfNotAlreadyThere (link);
    else
        XLogger::Xlog (XLogLevelError, "XBaseEditor::XguiLinkStartEndSelectRequestHandler: Trying to handle non-GUI object. Skipped!");
}

void XSelectableDisplay::XguiLinkStartEndDeSelectRequestHandler (XBaseObject* view)
{
    if (auto* link = dynamic_cast<XGUILink*> (view))
        linksWithSelectedEnd.removeAllInstancesOf (link);
    else
        XLogger::Xlog (XLogLevelError, "XBaseEditor::XguiLinkStartEndDeSelectRequestHandler: Trying to handle non-GUI object. Skipped!");
}

void XSelectableDisplay::XguiComponentClearSelectionHandler (XBaseObject* view)
{
    if (auto* sizable = dynamic_cast<XGUISizableComponent*> (view))
        selectedViews.removeAllInstancesOf (sizable);
}

void XSelectableDisplay::XguiComponentClearIOSelectionHandler (XBaseObject* view)
{
    if (auto* io = dynamic_cast<XGUIIO*> (view))
        selectedIOs.removeAllInstancesOf (io);
}

void XSelectableDisplay::XguiComponentClearLinkSelectionHandler (XBaseObject* view)
{
    if (auto* link = dynamic_cast<XGUILink*> (view))
    {
        selectedLinks.removeAllInstancesOf (link);
        linksWithSelectedEnd.removeAllInstancesOf (link);
    }
}

void XSelectableDisplay::XguiComponentGainFocusRequestHandler()
{
    xnotifyDisplaySelected();
}

void XSelectableDisplay::XguiComponentParentSelectedComponentRequestHandler (Array<XBaseObject*>& views)
{
    for (auto* view : selectedViews)
        views.addIfNotAlreadyThere (view);
}

void XSelectableDisplay::XguiComponentParentContainerRepaintRequestHandler()
{
    repaint();
}

void XSelectableDisplay::XguiAutoSelectNewlyCreatedComponentRequestHandler (bool select)
{
    autoSelect = select;
}

void XSelectableDisplay::XguiContainerMultiObjectUndo (bool openGroup)
{
    if (auto* undoable = dynamic_cast<XUndoableContainer*> (shownContainer))
    {
        if (openGroup)
            undoable->XpushUndoBufferMultiObjectStart();
        else
            undoable->XstopUndoBufferMultiObject();
    }
}

void XSelectableDisplay::XguiComponentCheckChildEditorOpenedHandler (XBaseObject*, bool& opened)
{
    opened = false;
}

void XSelectableDisplay::XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject*, int, int, XBaseObject*& found)
{
    found = nullptr;
}

// The editing requests: a display only selects; the designer's editors move, copy and delete.
void XSelectableDisplay::XguiStartSelectRequestHandler() {}
void XSelectableDisplay::XguiEndSelectRequestHandler() {}
void XSelectableDisplay::XguiComponentDoubleClickRequestHandler (XBaseObject*) {}
void XSelectableDisplay::XguiComponentSpecialActionRequestHandler (XBaseObject*, KorvelGUIAction) {}
void XSelectableDisplay::XguiComponentDestroyChildEditorRequestHandler (XBaseObject*) {}
void XSelectableDisplay::XguiComponentStartMoveResizeRequestHandler() {}
void XSelectableDisplay::XguiComponentEndMoveResizeRequestHandler() {}
void XSelectableDisplay::XguiComponentDragRequestHandler (int, int, int, int) {}
void XSelectableDisplay::XguiComponentDeleteRequestHandler() {}
void XSelectableDisplay::XguiComponentCopyRequestHandler() {}
void XSelectableDisplay::XguiComponentPasteRequestHandler() {}
void XSelectableDisplay::XguiComponentMoveToTopRequestHandler() {}
void XSelectableDisplay::XguiComponentMoveToBackRequestHandler() {}
void XSelectableDisplay::XguiComponentDanteConnectionRequestHandler (XBaseObject*, int, int) {}

//==============================================================================
void XSelectableDisplay::xapplyPresetToSelection (unsigned short preset, bool copy)
{
    // Module views first: a module view may also be a device's child kind of view. A copy
    // reaches every Cabrelon-family card (the Taldor processor card among them); a removal only
    // the processor cards, whose devices keep presets.
    const auto apply = [preset, copy] (auto& view) { return copy ? view.XcopyValueToPreset (preset) : view.XremovePreset (preset); };

    const auto views = selectedViews;
    for (auto* view : views)
    {
        if (auto* module = dynamic_cast<XGUIDSPModuleComponent*> (view))
            apply (*module);
        else if (auto* control = dynamic_cast<XGUIControlComponent*> (view))
            apply (*control);
        else if (copy)
        {
            if (auto* card = dynamic_cast<XCabrelonDeviceGUIComponent*> (view))
                card->XcopyValueToPreset (preset);
        }
        else if (auto* cabrelon = dynamic_cast<XCabrelonDSPDeviceGUIComponent*> (view))
            cabrelon->XremovePreset (preset);
        else if (auto* taldor = dynamic_cast<XTaldorDSPDeviceGUIComponent*> (view))
            taldor->XremovePreset (preset);
    }

    xcallDisplayListeners ([preset] (XSelectableDisplayListener& l) { l.XdisplayPresetModifiedRequest (preset); });
}

void XSelectableDisplay::XguiComponentCopyValueToPresetRequestHandler (unsigned short preset)
{
    xapplyPresetToSelection (preset, true);
}

void XSelectableDisplay::XguiComponentRemovePresetRequestHandler (unsigned short preset)
{
    xapplyPresetToSelection (preset, false);
}

//==============================================================================
XBaseObject* XSelectableDisplay::XgetNextDateModelOrderedObject (int& counter)
{
    const int wanted = counter++;

    for (auto* object : XgetAllChildrenArray())
        if (auto* view = dynamic_cast<XGUIComponent*> (object))
            if (auto* model = view->XgetDataModel(); model != nullptr && model->XgetDisplayOrder() == wanted)
                return view;

    return nullptr;
}

Array<XBaseObject*> XSelectableDisplay::XgetViewsInDataModelOrder()
{
    Array<XBaseObject*> views;
    for (auto* object : XgetAllChildrenArray())
        if (auto* view = dynamic_cast<XGUIComponent*> (object); view != nullptr && view->XgetDataModel() != nullptr)
            views.add (object);

    return XDisplayOrder::XsortByDisplayOrder (views, [] (XBaseObject* object)
    {
        return dynamic_cast<XGUIComponent*> (object)->XgetDataModel()->XgetDisplayOrder();
    });
}

void XSelectableDisplay::XreArrangeDataModelChildDisplayOrder()
{
    // The views take their models' orders, the container renumbers them 0 .. n-1 keeping that
    // sequence (and sets its last used order to n-1), and the models take the new numbers back.
    for (auto* object : XgetAllChildrenArray())
        if (auto* view = dynamic_cast<XGUIComponent*> (object))
            if (auto* model = view->XgetDataModel())
                view->XsetDisplayOrder (model->XgetDisplayOrder());

    XreArrangeChildDisplayOrder();

    for (auto* object : XgetAllChildrenArray())
        if (auto* view = dynamic_cast<XGUIComponent*> (object))
            if (auto* model = view->XgetDataModel())
                model->XsetDisplayOrder (view->XgetDisplayOrder());
}

void XSelectableDisplay::XinsertDateModelChildDisplayOrder (XBaseObject* target, int order)
{
    const auto setOrder = [] (XGUIComponent& view, int newOrder)
    {
        view.XsetDisplayOrder (newOrder);
        if (auto* model = view.XgetDataModel())
            model->XsetDisplayOrder (newOrder);
    };

    bool targetIsChild = false;
    bool atTop = false;
    Array<XGUIComponent*> movers;
    for (auto* object : XgetAllChildrenArray())
    {
        auto* view = dynamic_cast<XGUIComponent*> (object);
        if (view == nullptr)
            continue;

        if (object == target)
        {
            targetIsChild = true;
            continue;
        }

        if (auto* model = view->XgetDataModel(); model != nullptr && model->XgetDisplayOrder() >= order)
        {
            movers.add (view);
            atTop = atTop || model->XgetDisplayOrder() == std::numeric_limits<int>::max();
        }
    }

    // A model at the top of the range cannot move up: the orders are renumbered from 0 first,
    // and the target takes the place of the first one that moves.
    if (atTop)
    {
        XreArrangeDataModelChildDisplayOrder();
        order = std::numeric_limits<int>::max();
        for (auto* view : movers)
            order = jmin (order, view->XgetDataModel()->XgetDisplayOrder());
    }

    for (auto* view : movers)
        setOrder (*view, XDisplayOrder::XnextOrder (view->XgetDataModel()->XgetDisplayOrder()));

    if (targetIsChild)
        setOrder (*dynamic_cast<XGUIComponent*> (target), order);
}

//==============================================================================
void XSelectableDisplay::XaddDisplaySelectedListener (XSelectableDisplayListener* listener)
{
    if (listener != nullptr)
        displayListeners.addIfNotAlreadyThere (listener);
}

void XSelectableDisplay::XremoveDisplaySelectedListener (XSelectableDisplayListener* listener)
{
    displayListeners.removeAllInstancesOf (listener);
}

void XSelectableDisplay::XpopupMenuCallback (int result, XSelectableDisplay* display)
{
    if (display != nullptr)
        display->XperformDisplayPopupAction (result);
}

bool XSelectableDisplay::XprepareDisplayPopup (PopupMenu*)
{
    return false;
}

void XSelectableDisplay::XperformDisplayPopupAction (int id)
{
    if (id != 0)
        XLogger::Xlog (XLogLevelError, "XGUIComponent->XperformDisplayPopupAction : Invalid Popup menu action ID=" + String (id));
}

//==============================================================================
void XSelectableDisplay::XaddChild (XBaseObject* child)
{
    if (auto* view = dynamic_cast<XGUISizableComponent*> (child))
    {
        XBaseContainer::XaddChild (view);
        addAndMakeVisible (view);
        view->XaddGUIComponentEditListener (this);
        if (autoSelect)
            XguiComponentMultipleSelectRequestHandler (view);
        return;
    }

    if (auto* link = dynamic_cast<XGUILink*> (child))
    {
        if (! showLinkViews)
            return;

        addAndMakeVisible (link);
        link->XaddGUIComponentEditListener (this);
        if (autoSelect)
        {
            link->XselectAllPoints (true);
            link->XselectStartPoint (true);
            link->XselectEndPoint (true);
            XguiLinkMultipleSelectRequestHandler (link);
        }
        return;
    }

    XLogger::Xlog (XLogLevelError, "XBaseEditor::XaddChild: Invalid GUI component type to add! Skipped!");
}

void XSelectableDisplay::XremoveChild (XBaseObject* child)
{
    if (auto* view = dynamic_cast<XGUISizableComponent*> (child))
    {
        // A deleted view must not stay in the selection.
        selectedViews.removeAllInstancesOf (view);
        removeChildComponent (view);
        view->XremoveGUIComponentEditListener (this);
        XBaseContainer::XremoveChild (view);
        return;
    }

    if (auto* link = dynamic_cast<XGUILink*> (child))
    {
        if (! showLinkViews)
            return;

        selectedLinks.removeAllInstancesOf (link);
        linksWithSelectedEnd.removeAllInstancesOf (link);
        removeChildComponent (link);
        link->XremoveGUIComponentEditListener (this);
        return;
    }

    XLogger::Xlog (XLogLevelError, "XBaseEditor::XremoveChild: Invalid GUI component type to remove! Skipped!");
}

//==============================================================================
void XSelectableDisplay::XchildAddedHandler (XBaseObject* child)
{
    if (dynamic_cast<XSizableComponent*> (child) == nullptr)
        return;

    auto* view = xcreateViewFor (child);
    if (view == nullptr)
        return;

    // Whatever adds the child (a paste, an undone delete, a drop), its view stands where the
    // child's display order puts it among the others, as the file and the controller draw them.
    XaddChild (view);
    xstackByDisplayOrder (*view, *child);
    view->XsetGUIOperatingMode (containerMode, supportsDragAndDrop);
    view->XinstantiateGUIChildObject();
}

void XSelectableDisplay::xstackByDisplayOrder (Component& view, XBaseObject& model)
{
    if (shownContainer == nullptr)
        return;

    // The view of a model in the shown container, when it has one on the screen.
    const auto shownViewOf = [this, &view] (XBaseObject* other) -> Component*
    {
        auto* found = dynamic_cast<Component*> (XgetChildComponent (other->XgetComponentID()));
        auto* guiView = dynamic_cast<XGUIComponent*> (found);
        return found != nullptr && found != &view && guiView != nullptr && guiView->XgetDataModel() == other
                   && found->getParentComponent() == this ? found : nullptr;
    };

    // Just behind the view of the next model in the sequence; at the top of the sequence, just
    // in front of the view of the one before it.
    const auto sequence = XDisplayOrder::XgetChildrenInDisplayOrder (*shownContainer);
    const int place = sequence.indexOf (&model);
    if (place < 0)
        return;

    for (int above = place + 1; above < sequence.size(); ++above)
    {
        if (auto* next = shownViewOf (sequence[above]))
        {
            view.toBehind (next);
            return;
        }
    }

    for (int below = place; --below >= 0;)
    {
        if (auto* previous = shownViewOf (sequence[below]))
        {
            if (auto* overPrevious = getChildComponent (getIndexOfChildComponent (previous) + 1); overPrevious != nullptr && overPrevious != &view)
                view.toBehind (overPrevious);
            return;
        }
    }
}

void XSelectableDisplay::XchildRemovedHandler (XBaseObject* child)
{
    if (dynamic_cast<XComponent*> (child) == nullptr)
        return;

    auto* view = dynamic_cast<XGUIComponent*> (XgetChildComponent (child->XgetComponentID()));
    if (view == nullptr)
        return;

    XguiComponentDeSelectRequestHandler (view);
    view->XunInstantiateGUIChildObject();
    if (dynamic_cast<XGUISizableComponent*> (view) != nullptr)
        view->XdisconnectGUIComponent();
    XremoveChild (view);
}

void XSelectableDisplay::XcontainerSizeChangedHandler (int width, int height)
{
    setBounds (0, 0, width, height);
}

void XSelectableDisplay::XcontainerBackgroundChangedHandler (String&, String&)
{
}

void XSelectableDisplay::XcontainerUndoOperationStart()
{
    // The objects an undo puts back come back selected.
    XclearAllComponentSelection();
    autoSelect = true;
}

void XSelectableDisplay::XcontainerUndoOperationEnd()
{
    autoSelect = false;
}

//==============================================================================
void XSelectableDisplay::paint (Graphics& g)
{
    if (showGrid && containerMode == KorvelGUIEditingMode && ! printing)
    {
        const auto& tile = darkGrid ? XGUIConstant::C_editorTileBlackImageData : XGUIConstant::C_editorTileImageData;
        if (tile.isValid())
        {
            g.setTiledImageFill (tile, 0, 0, 1.0f);
            g.fillRect (g.getClipBounds());
        }
    }
    else if (hasBackgroundColour && ! printing)
    {
        g.setColour (backgroundColour);
        g.fillRect (g.getClipBounds());
    }

    if (printing && shownContainer != nullptr)
    {
        g.fillAll (Colours::white);
        g.setColour (Colours::grey);
        g.drawRect (0, 0, shownContainer->XgetContainerWidth(), shownContainer->XgetContainerHeight(), 5);
    }
}

void XSelectableDisplay::mouseDown (const MouseEvent& event)
{
    XMouseMoveEventFilter::XgetInstance()->XaddMouseEventListener (this);
    hearsMouseFilter = true;

    if (event.mods.isRightButtonDown())
    {
        PopupMenu menu;
        if (XprepareDisplayPopup (&menu))
            menu.showMenuAsync (PopupMenu::Options(), ModalCallbackFunction::forComponent (XpopupMenuCallback, this));
        return;
    }

    if (! event.mods.isLeftButtonDown())
        return;

    pressX = event.x;
    pressY = event.y;

    if (! swipeMode)
    {
        rubberBand.XsetRectangleSizePosition (pressX, pressY, 1, 1);
        addAndMakeVisible (rubberBand);
        rubberBand.toFront (false);
    }
}

void XSelectableDisplay::mouseDrag (const MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    XMouseMoveEventFilter::XgetInstance()->XaddEvent (C_bandEvent, pressX, pressY,
                                                     event.getDistanceFromDragStartX(), event.getDistanceFromDragStartY());
}

void XSelectableDisplay::XmouseFilterEventHandler (KorvelMouseEventType type, int value1, int value2, int value3, int value4)
{
    if (type == C_bandEvent)
        rubberBand.XsetRectangleSizePosition (value1, value2, value3, value4);
}

int XSelectableDisplay::xswipeFor (int dx, int dy) noexcept
{
    if (-C_swipeThreshold < dx && dx < C_swipeThreshold && -C_swipeThreshold < dy && dy < C_swipeThreshold)
        return -1;

    // A tie counts as vertical.
    if (std::abs (dx) > std::abs (dy))
        return dx > 0 ? KorvelSwipeRight : KorvelSwipeLeft;

    return dy > 0 ? KorvelSwipeDown : KorvelSwipeUp;
}

void XSelectableDisplay::mouseUp (const MouseEvent& event)
{
    XMouseMoveEventFilter::XgetInstance()->XremoveMouseEventListener (this);
    hearsMouseFilter = false;

    if (! event.mods.isLeftButtonDown())
        return;

    const int dx = event.getDistanceFromDragStartX();
    const int dy = event.getDistanceFromDragStartY();

    if (swipeMode)
    {
        const int swipe = xswipeFor (dx, dy);
        if (swipe >= 0)
            xcallDisplayListeners ([swipe] (XSelectableDisplayListener& l) { l.XdisplaySwipeRequest ((KorvelSwipeType) swipe); });
        return;
    }

    removeChildComponent (&rubberBand);
    XclearAllComponentSelection();

    if (std::abs (dx) >= C_bandThreshold && std::abs (dy) >= C_bandThreshold)
    {
        const int left = jmin (pressX, pressX + dx);
        const int top = jmin (pressY, pressY + dy);
        const int right = jmax (pressX, pressX + dx);
        const int bottom = jmax (pressY, pressY + dy);
        // Dragged downwards: only views wholly inside; upwards: every view the band touches.
        const bool enclose = ! directionSensitiveBand || dy > 0;

        const Array<XBaseObject*> views (XgetAllChildrenArray());
        for (auto* object : views)
            if (auto* view = dynamic_cast<XGUIComponent*> (object))
                view->XcheckMultipleSelect (left, top, right, bottom, enclose);
    }

    xnotifyDisplaySelected();
}

void XSelectableDisplay::mouseWheelMove (const MouseEvent& event, const MouseWheelDetails& wheel)
{
    if (wheel.isInertial)
        return;

    if ((event.mods.isCommandDown() || event.mods.isCtrlDown()) && wheel.deltaY != 0.0f)
    {
        const float step = wheel.deltaY > 0.0f ? C_zoomStep : -C_zoomStep;
        xcallDisplayListeners ([step] (XSelectableDisplayListener& l) { l.XdisplayZoomChangeRequest (step); });
        return;
    }

    Component::mouseWheelMove (event, wheel);
}

void XSelectableDisplay::buttonClicked (Button*)
{
}
