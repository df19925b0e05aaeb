#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelContainer/XContainerListener.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponentListener.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIRectangle.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUISelectionOwner.h"
#include "KorvelUtility/KorvelGUIUtility/XMouseMoveEventFilter.h"

class XGUIIO;
class XGUILink;
class XGUISizableComponent;

// The direction of a swipe gesture on a display in swipe mode.
enum KorvelSwipeType : int
{
    KorvelSwipeUp = 0,
    KorvelSwipeDown = 1,
    KorvelSwipeLeft = 2,
    KorvelSwipeRight = 3
};

// The side panel of the designer's window that reports a change of its size.
enum KorvelTopLevelPanelType : int
{
    KorvelTopLevelComponentSelectionPanel = 0,
    KorvelTopLevelObjectPropertyPanel = 1,
    KorvelTopLevelPageListPanel = 2
};

class XSelectableDisplay;

// The owner of a display hears of it here. Message thread only.
class XSelectableDisplayListener
{
public:
    virtual ~XSelectableDisplayListener() = default;

    // The display was selected (touched, or its selection changed); the argument is the display.
    virtual void XdisplaySelectedRequest (XBaseContainer* display) = 0;
    // A preset was copied into or removed from the selected views.
    virtual void XdisplayPresetModifiedRequest (unsigned short preset) = 0;
    virtual void XdisplaySwipeRequest (KorvelSwipeType swipe) = 0;
    // +0.01 or -0.01.
    virtual void XdisplayZoomChangeRequest (float step) = 0;
};

// The designer's multi-page panels hear of resized side panels here; no display calls it.
class XTopLevelPanelResizeListener
{
public:
    virtual ~XTopLevelPanelResizeListener() = default;

    virtual void XtopLevelPanelResizedHandler (KorvelTopLevelPanelType type) = 0;
};

/*  Shows one model container as a surface of views: one view per child in the container's
    display order (plus the link views between IO points), kept in step with the container as
    children come and go. It holds the selection of views, IO points and links, paints a plain
    colour or a tiled grid behind the views, and turns pointer input into rubber-band selection,
    swipes and zoom steps, which it reports to its listeners.

    The display is a container itself: its sizable views are filed in it under their models'
    component IDs and it owns and deletes them; link views are only shown, never filed. It never
    owns the shown container, which must outlive it. The run-time page display and the designer's
    editors derive from it; the editors override the editing handlers that do nothing here.

    Message thread only. */
class XSelectableDisplay : public XBaseContainer,
                           public XComponent,
                           public XGUIComponentListener,
                           public XMouseFilterEventListener,
                           public XContainerListener,
                           public Component,
                           public Button::Listener,
                           public DragAndDropContainer,
                           public XGUISelectionOwner
{
public:
    // Starts following the container (may be null) and takes its size as the display's own.
    explicit XSelectableDisplay (XBaseContainer* container);
    ~XSelectableDisplay() override;

    //==============================================================================
    // Building and clearing.

    // Makes one view per child in display order (a gap in the orders ends it), then reconnects
    // the links. Called once by the owner; nothing without a shown container.
    virtual void XinstantiateContainerGUIComponent();
    // Removes every child with a view from the shown container, which deletes the models and so
    // the views. Empties a page before it is discarded.
    void XclearAllComponents();
    // False when some link view could not be reconnected (each failure is logged).
    bool XreConnectGUIChildComponentLinks();

    //==============================================================================
    // Appearance and modes.
    void XsetBackgroundColour (const Colour& colour);
    void XclearBackgroundColour();
    void XsetShowGrid (bool show);
    void XsetPrintingMode (bool printing);
    virtual void XsetSupportDragAndDrop (bool supported);
    // Passive drawing elements present now let touches through to the display while swiping.
    void XsetSupportSwipeMode (bool swipe);
    virtual void XsetGUIContainerMode (KorvelGUIOperatingMode mode);
    KorvelGUIOperatingMode XgetGUIContainerMode() const noexcept   { return containerMode; }
    void XsetZoomScale (float scale);

    //==============================================================================
    // Size.
    void XsetContainerSize (int newWidth, int newHeight) override;
    // Takes the shown container's size as the display's bounds; nothing without a container.
    void XupdateGUIPanelSizeFromContainer (int& outWidth, int& outHeight);

    //==============================================================================
    // The shown container.
    XBaseContainer* XgetDataModelContainerObject() const noexcept  { return shownContainer; }
    // Its name when it is a named component, else "No Name".
    String XgetDataModelContainerName() const;

    //==============================================================================
    // Selection.
    int XgetNumberOfSelectedComponents() const noexcept override    { return selectedViews.size(); }
    int XgetNumberOfSelectedIOs() const noexcept           { return selectedIOs.size(); }
    int XgetNumberOfSelectedLinks() const noexcept         { return selectedLinks.size(); }
    const Array<XGUISizableComponent*>& XgetSelectedComponents() const noexcept { return selectedViews; }
    void XclearAllComponentSelection();

    //==============================================================================
    // Display order of the views, kept equal to their models'.
    XBaseObject* XgetNextDateModelOrderedObject (int& counter);
    // Every child view that has a model, in ascending order of its model's display order (equal
    // orders in the order of the views), whatever gaps the orders have.
    Array<XBaseObject*> XgetViewsInDataModelOrder();
    void XreArrangeDataModelChildDisplayOrder();
    void XinsertDateModelChildDisplayOrder (XBaseObject* view, int order);

    //==============================================================================
    // Listeners (held once, not owned).
    void XaddDisplaySelectedListener (XSelectableDisplayListener* listener);
    void XremoveDisplaySelectedListener (XSelectableDisplayListener* listener);

    //==============================================================================
    // The right-press popup menu; the display itself offers none.
    static void XpopupMenuCallback (int result, XSelectableDisplay* display);
    virtual bool XprepareDisplayPopup (PopupMenu* menu);
    virtual void XperformDisplayPopupAction (int id);

    //==============================================================================
    // The display's own container: views only.
    void XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    using XBaseContainer::XremoveChild;

    //==============================================================================
    // What the views ask (XGUIComponentListener).
    void XguiAutoSelectNewlyCreatedComponentRequestHandler (bool autoSelect) override;
    void XguiContainerMultiObjectUndo (bool openGroup) override;
    void XguiStartSelectRequestHandler() override;
    void XguiEndSelectRequestHandler() override;
    void XguiComponentDeSelectRequestHandler (XBaseObject* view) override;
    void XguiComponentSingleSelectRequestHandler (XBaseObject* view) override;
    void XguiComponentMultipleSelectRequestHandler (XBaseObject* view) override;
    void XguiComponentToggleSelectRequestHandler (XBaseObject* view) override;
    void XguiIODeSelectRequestHandler (XBaseObject* view) override;
    void XguiIOSingleSelectRequestHandler (XBaseObject* view) override;
    void XguiIOMultipleSelectRequestHandler (XBaseObject* view) override;
    void XguiIOToggleSelectRequestHandler (XBaseObject* view) override;
    void XguiLinkDeSelectRequestHandler (XBaseObject* view) override;
    void XguiLinkSingleSelectRequestHandler (XBaseObject* view) override;
    void XguiLinkMultipleSelectRequestHandler (XBaseObject* view) override;
    void XguiLinkToggleSelectRequestHandler (XBaseObject* view) override;
    void XguiLinkStartEndSelectRequestHandler (XBaseObject* view) override;
    void XguiLinkStartEndDeSelectRequestHandler (XBaseObject* view) override;
    void XguiComponentDoubleClickRequestHandler (XBaseObject* view) override;
    void XguiComponentSpecialActionRequestHandler (XBaseObject* view, KorvelGUIAction action) override;
    void XguiComponentDestroyChildEditorRequestHandler (XBaseObject* view) override;
    void XguiComponentCheckChildEditorOpenedHandler (XBaseObject* view, bool& opened) override;
    void XguiComponentClearSelectionHandler (XBaseObject* view) override;
    void XguiComponentClearIOSelectionHandler (XBaseObject* view) override;
    void XguiComponentClearLinkSelectionHandler (XBaseObject* view) override;
    void XguiComponentDanteConnectionRequestHandler (XBaseObject* view, int first, int second) override;
    void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject* view, int first, int second,
                                                         XBaseObject*& found) override;
    void XguiComponentParentContainerRepaintRequestHandler() override;
    void XguiComponentParentSelectedComponentRequestHandler (Array<XBaseObject*>& views) override;
    void XguiComponentGainFocusRequestHandler() override;
    void XguiComponentStartMoveResizeRequestHandler() override;
    void XguiComponentEndMoveResizeRequestHandler() override;
    void XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh) override;
    void XguiComponentDeleteRequestHandler() override;
    void XguiComponentCopyRequestHandler() override;
    void XguiComponentPasteRequestHandler() override;
    void XguiComponentMoveToTopRequestHandler() override;
    void XguiComponentMoveToBackRequestHandler() override;
    void XguiComponentCopyValueToPresetRequestHandler (unsigned short preset) override;
    void XguiComponentRemovePresetRequestHandler (unsigned short preset) override;

    //==============================================================================
    // The filtered drag of the rubber band.
    void XmouseFilterEventHandler (KorvelMouseEventType type, int value1, int value2, int value3, int value4) override;

    //==============================================================================
    // Following the shown container.
    void XchildAddedHandler (XBaseObject* child) override;
    void XchildRemovedHandler (XBaseObject* child) override;
    void XcontainerSizeChangedHandler (int width, int height) override;
    void XcontainerBackgroundChangedHandler (String& colour, String& image) override;
    void XcontainerUndoOperationStart() override;
    void XcontainerUndoOperationEnd() override;

    //==============================================================================
    void paint (Graphics& g) override;
    void mouseDown (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;
    void mouseUp (const MouseEvent& event) override;
    void mouseWheelMove (const MouseEvent& event, const MouseWheelDetails& wheel) override;
    // The display has no buttons of its own; editors that add some handle them.
    void buttonClicked (Button* button) override;

    // Swipes shorter than this in both directions are ignored.
    static constexpr int C_swipeThreshold = 50;
    // Band selections narrower or lower than this select nothing.
    static constexpr int C_bandThreshold = 10;
    static constexpr float C_zoomStep = 0.01f;

protected:
    // The view of a child of the shown container, with the display as its parent; null when the
    // child has none.
    XGUISizableComponent* xcreateViewFor (XBaseObject* child);
    // Stacks a view among the others as its model stands in the shown container's display
    // sequence: a child put back by an undo or pasted next to its source goes among the others,
    // not on top of them.
    void xstackByDisplayOrder (Component& view, XBaseObject& model);
    void xnotifyDisplaySelected();
    void xcallDisplayListeners (const std::function<void (XSelectableDisplayListener&)>& call);
    // The swipe of a release at this distance from the press, or -1 for none.
    static int xswipeFor (int dx, int dy) noexcept;

    XBaseContainer* shownContainer = nullptr;
    KorvelGUIOperatingMode containerMode = KorvelGUIEditingMode;
    bool printing = false;
    bool supportsDragAndDrop = true;
    bool swipeMode = false;
    bool autoSelect = false;
    bool showLinkViews = true;
    Array<XGUISizableComponent*> selectedViews;
    Array<XGUIIO*> selectedIOs;
    Array<XGUILink*> selectedLinks;
    Array<XGUILink*> linksWithSelectedEnd;
    bool showGrid = false;
    bool darkGrid = false;
    bool hasBackgroundColour = false;
    Colour backgroundColour { 0x00000000 };
    bool directionSensitiveBand = true;
    XGUIRectangle rubberBand;
    int pressX = 0;
    int pressY = 0;
    Array<XSelectableDisplayListener*> displayListeners;
    bool hearsMouseFilter = false;   // between a press and its release

private:
    // Applies one of the four selection rules (single, multiple, toggle, deselect) to a view of
    // one kind; the logged name is the handler's.
    template <typename ViewClass>
    void xselect (Array<ViewClass*>& selection, XBaseObject* object, int rule, const char* handler);
    void xapplyPresetToSelection (unsigned short preset, bool copy);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSelectableDisplay)
};
