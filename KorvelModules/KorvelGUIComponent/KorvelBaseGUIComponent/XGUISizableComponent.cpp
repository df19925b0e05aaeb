/*
 * Keeps a rectangle in step between a model, the view's own copy and the component's bounds, and
 * draws and edits it. Setters store the clamped values in the view first, then write them to the
 * model and take the bounds back from it, or use the view's copy directly when the position is not
 * the model's. Mouse and thumb input goes out to the edit listeners as requests. A move or resize
 * comes back as start, drag and end calls, where every drag is measured from the geometry saved at
 * the start. Selection creates the thumbs and deselection deletes them.
 */
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelUtility/XLogger.h"

namespace
{
    bool xisTransparentName (const String& name)
    {
        return name.isEmpty() || name.equalsIgnoreCase ("transparentBlack")
            || name.equalsIgnoreCase ("transparentWhite") || name.equalsIgnoreCase ("transparent");
    }

    // An empty or transparent name gives a transparent colour, which paint skips for the border;
    // only a name that is neither transparent nor known gives the fallback.
    Colour xcolourFromName (const String& name, Colour fallback)
    {
        if (xisTransparentName (name))
            return Colours::transparentBlack;

        return Colours::findColourForName (name, fallback);
    }

    // Compares whole colours, so only these two exact values count: another colour with zero alpha
    // is still handed to the drawing calls.
    bool xisInvisible (Colour colour)
    {
        return colour == Colours::transparentBlack || colour == Colours::transparentWhite;
    }

    const MouseCursor::StandardCursorType C_sizableSelectedCursor = MouseCursor::UpDownLeftRightResizeCursor;
}

XGUISizableComponent::XGUISizableComponent (XComponent* model)
    : XGUIComponent (model),
      useModelPosition (model != nullptr),
      useModelSize (model != nullptr)
{
}

XGUISizableComponent::~XGUISizableComponent()
{
    // The thumbs are children of the editor's display component but are owned here and were given
    // a pointer to this view, so they must go before the view does.
    xsetThumbVisible (false);
}

XSizableComponent* XGUISizableComponent::xgetSizableModel() const noexcept
{
    return dynamic_cast<XSizableComponent*> (XgetDataModel());
}

XGUIThumb* XGUISizableComponent::XgetResizeThumb (int corner) const noexcept
{
    // Corners outside 0 to 3 give null, the same answer as a thumb that is not shown.
    return isPositiveAndBelow (corner, 4) ? thumbs[corner].get() : nullptr;
}

//==============================================================================
void XGUISizableComponent::XobjectInitialize()
{
    setEnabled (true);
    setVisible (true);

    // These colours stay in force without a sizable model. With one, body, border and text are
    // replaced further down, while the base and gradient colours keep their defaults.
    bodyColour = XGUIConstant::C_componentDefaultBodyColour;
    borderColour = XGUIConstant::C_componentDefaultBorderColour;
    textColour = XGUIConstant::C_componentDefaultTextColour;
    startX = startY = startWidth = startHeight = 0;
    moving = false;
    // Raises a limit below 10 but keeps a larger one set at construction. This must come before
    // the geometry is read, since the clamps below use both minimums.
    minimumWidth = jmax (minimumWidth, 10);
    minimumHeight = jmax (minimumHeight, 10);
    mappable = false;
    gradient = false;
    baseColour = XGUIConstant::C_componentDefaultBaseColour;
    gradientSideColour = XGUIConstant::C_componentDefaultGradientSideColour;

    if (auto* model = xgetSizableModel())
    {
        x = model->XgetComponentX();
        y = model->XgetComponentY();
        width = xclampWidth (model->XgetComponentWidth());
        height = xclampHeight (model->XgetComponentHeight());

        // The clamp may have enlarged the size, so the model is brought into line. With a minimum
        // of 10, a stored width of 4 becomes 10 in the view and then in the model.
        if (width != model->XgetComponentWidth() || height != model->XgetComponentHeight())
            XupdateSizePositionToDataModel();

        xobtainColoursFromModel();
    }
    else
    {
        x = y = 0;
        width = minimumWidth;
        height = minimumHeight;
    }

    xsetThumbVisible (false);
    XGUIComponent::XobjectInitialize();
}

void XGUISizableComponent::xobtainColoursFromModel()
{
    auto* model = xgetSizableModel();
    if (model == nullptr)
        return;

    String body, border, text;
    model->XgetComponentColourName (body, border, text);
    bodyColour = xcolourFromName (body, XGUIConstant::C_componentDefaultBodyColour);
    borderColour = xcolourFromName (border, XGUIConstant::C_componentDefaultBorderColour);
    textColour = xcolourFromName (text, XGUIConstant::C_componentDefaultTextColour);
}

// Refreshes only the parts that the two flags assign to the model; the other values stay the
// view's own. The clamp runs in both cases, because the minimums may have grown since the size was
// last set. The component's bounds are not touched here, so a caller that needs them updated must
// set them afterwards, as XinstantiateGUIChildObject does.
void XGUISizableComponent::XobtainDataFromModel()
{
    if (auto* model = xgetSizableModel())
    {
        if (useModelSize)
        {
            width = model->XgetComponentWidth();
            height = model->XgetComponentHeight();
        }

        if (useModelPosition)
        {
            x = model->XgetComponentX();
            y = model->XgetComponentY();
        }

        width = xclampWidth (width);
        height = xclampHeight (height);
        xobtainColoursFromModel();

        if (useModelSize && (width != model->XgetComponentWidth() || height != model->XgetComponentHeight()))
            XupdateSizePositionToDataModel();
    }

    XGUIComponent::XobtainDataFromModel();
}

void XGUISizableComponent::XupdateToDataModel()
{
    if (auto* model = xgetSizableModel())
        model->XsetComponentSizeAndPosition (x, y, width, height);

    XGUIComponent::XupdateToDataModel();
}

//==============================================================================
// Geometry.

void XGUISizableComponent::xsetBoundsFromModel()
{
    // Needs a sizable model: the pointer is used unchecked, and xapplyGeometry calls this only
    // after its own null test.
    auto* model = xgetSizableModel();
    setBounds (model->XgetComponentX(), model->XgetComponentY(),
               xclampWidth (model->XgetComponentWidth()), xclampHeight (model->XgetComponentHeight()));
}

// The position flag alone decides the route, for size changes too. Callers must store the new
// values in the members beforehand, because both the write function and the direct route read them
// from there.
bool XGUISizableComponent::xapplyGeometry (const char* operation, const std::function<void (XSizableComponent&)>& write)
{
    if (! useModelPosition)
    {
        setBounds (x, y, xclampWidth (width), xclampHeight (height));
        return true;
    }

    auto* model = xgetSizableModel();
    if (model == nullptr)
    {
        XLogger::Xlog (XLogLevelError, String ("XGUISizableComponent->") + operation + " : Null data model");
        return false;
    }

    write (*model);
    // Bounds come from a fresh read of the model, so they show what it accepted rather than what
    // was requested.
    xsetBoundsFromModel();
    return true;
}

// The read function supplies any clamping, so a missing model gives a plain 0 even for a width or
// height, below the usual minimum.
int XGUISizableComponent::xreadGeometry (bool fromModel, int own, const char* operation,
                                         const std::function<int (XSizableComponent&)>& read)
{
    if (! fromModel)
        return own;

    if (auto* model = xgetSizableModel())
        return read (*model);

    XLogger::Xlog (XLogLevelError, String ("XGUISizableComponent->") + operation + " : Null data model");
    return 0;
}

void XGUISizableComponent::XsetComponentPosition (int newX, int newY)
{
    x = newX;
    y = newY;

    // Thumbs sit on the editor's display component, not inside this view, so they do not follow
    // its bounds and have to be moved separately.
    if (xapplyGeometry ("XsetComponentPosition", [this] (XSizableComponent& m) { m.XsetComponentPosition (x, y); })
        && XisSelected())
        xupdateThumbPosition();
}

void XGUISizableComponent::XsetComponentX (int newX)    { XsetComponentPosition (newX, y); }
void XGUISizableComponent::XsetComponentY (int newY)    { XsetComponentPosition (x, newY); }

void XGUISizableComponent::XsetComponentSize (int newWidth, int newHeight)
{
    // The other dimension passes through the clamp as well when only one is changed through
    // XsetComponentWidth or XsetComponentHeight.
    width = xclampWidth (newWidth);
    height = xclampHeight (newHeight);
    xapplyGeometry ("XsetComponentSize", [this] (XSizableComponent& m) { m.XsetComponentSize (width, height); });
}

void XGUISizableComponent::XsetComponentWidth (int newWidth)     { XsetComponentSize (newWidth, height); }
void XGUISizableComponent::XsetComponentHeight (int newHeight)   { XsetComponentSize (width, newHeight); }

void XGUISizableComponent::XsetComponentSizeAndPosition (int newX, int newY, int newWidth, int newHeight)
{
    x = newX;
    y = newY;
    width = xclampWidth (newWidth);
    height = xclampHeight (newHeight);
    xapplyGeometry ("XsetComponentSizeAndPosition",
                    [this] (XSizableComponent& m) { m.XsetComponentSizeAndPosition (x, y, width, height); });
}

int XGUISizableComponent::XgetComponentX()
{
    return xreadGeometry (useModelPosition, x, "XgetComponentX", [] (XSizableComponent& m) { return m.XgetComponentX(); });
}

int XGUISizableComponent::XgetComponentY()
{
    return xreadGeometry (useModelPosition, y, "XgetComponentY", [] (XSizableComponent& m) { return m.XgetComponentY(); });
}

int XGUISizableComponent::XgetComponentWidth()
{
    return xreadGeometry (useModelSize, width, "XgetComponentWidth",
                          [this] (XSizableComponent& m) { return xclampWidth (m.XgetComponentWidth()); });
}

int XGUISizableComponent::XgetComponentHeight()
{
    return xreadGeometry (useModelSize, height, "XgetComponentHeight",
                          [this] (XSizableComponent& m) { return xclampHeight (m.XgetComponentHeight()); });
}

void XGUISizableComponent::XobtainSizePositionFromDataModel()
{
    auto* model = xgetSizableModel();
    if (model == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGUIComponent->XobtainSizePositionFromDataModel : Null data model");
        return;
    }

    // Takes position and size whatever the two flags say, and unlike XobtainDataFromModel also
    // sets the bounds and leaves the colours alone.
    x = model->XgetComponentX();
    y = model->XgetComponentY();
    width = xclampWidth (model->XgetComponentWidth());
    height = xclampHeight (model->XgetComponentHeight());
    setBounds (x, y, width, height);
}

void XGUISizableComponent::XupdateSizePositionToDataModel()
{
    auto* model = xgetSizableModel();
    if (model == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGUIComponent->XupdateSizePositionToDataModel : Null data model");
        return;
    }

    model->XsetComponentSizeAndPosition (x, y, xclampWidth (width), xclampHeight (height));
}

//==============================================================================
// View protocol.

void XGUISizableComponent::XinstantiateGUIChildObject()
{
    // The model must be read first, because the bounds are then set from the view's own copy.
    XobtainDataFromModel();
    setBounds (x, y, width, height);
}

void XGUISizableComponent::XunInstantiateGUIChildObject()
{
    xsetThumbVisible (false);
}

void XGUISizableComponent::XrefreshGUIObject()
{
    // Works from the view's own copy without reading the model, so changed model data has to be
    // fetched beforehand.
    setBounds (x, y, width, height);
    xupdateThumbPosition();
    repaint();
}

XComponent* XGUISizableComponent::XgetGUIContainerComponent()
{
    // The container is looked up on first need and then kept. A parent of another kind leaves the
    // pointer null, so the next call tries again.
    if (guiContainer == nullptr)
        guiContainer = dynamic_cast<XComponent*> (XgetParent());

    return guiContainer;
}

void XGUISizableComponent::XsetSelectState (bool state)
{
    // Repeated calls with the same state stop here; otherwise each one would delete and rebuild
    // the four thumbs.
    if (state == XisSelected())
        return;

    XGUIComponent::XsetSelectState (state);
    xsetThumbVisible (state);
    setMouseCursor (state ? MouseCursor (C_sizableSelectedCursor) : MouseCursor (MouseCursor::NormalCursor));
    repaint();
}

void XGUISizableComponent::XsetPresetHighlightState (bool state)
{
    if (state == XisPresetHighlighted())
        return;

    XGUIComponent::XsetPresetHighlightState (state);
    repaint();
}

void XGUISizableComponent::Xset3rdPartyControlHighlightState (bool state)
{
    if (state == Xis3rdPartyControlHighlighted())
        return;

    XGUIComponent::Xset3rdPartyControlHighlightState (state);
    repaint();
}

void XGUISizableComponent::XtriggerContainerAutoSelectNewComponent (bool autoSelect)
{
    xcallEditListeners ([autoSelect] (XGUIComponentListener& l) { l.XguiAutoSelectNewlyCreatedComponentRequestHandler (autoSelect); });
}

void XGUISizableComponent::XtriggerContainerMultiObjectUndo (bool openGroup)
{
    xcallEditListeners ([openGroup] (XGUIComponentListener& l) { l.XguiContainerMultiObjectUndo (openGroup); });
}

void XGUISizableComponent::XtriggerContainerSelect()
{
    xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiComponentSingleSelectRequestHandler (this); });
}

void XGUISizableComponent::XtriggerContainerToggleSelect()
{
    xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiComponentToggleSelectRequestHandler (this); });
}

void XGUISizableComponent::XtriggerContainerStartMultipleSelect()
{
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
}

void XGUISizableComponent::XtriggerContainerMulitpleSelect()
{
    xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiComponentMultipleSelectRequestHandler (this); });
}

void XGUISizableComponent::XtriggerContainerEndMultipleSelect()
{
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
}

void XGUISizableComponent::XtriggerContainerDeSelect()
{
    xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiComponentDeSelectRequestHandler (this); });
}

// Tests a selection rectangle against the view's own copy, and on a hit also asks the container to
// add this view to the selection. The caller must pass left <= right and top <= bottom.
bool XGUISizableComponent::XcheckMultipleSelect (int left, int top, int right, int bottom, bool containedOnly)
{
    const int rightEdge = x + width;
    const int bottomEdge = y + height;
    bool hit = left <= x && right >= rightEdge && top <= y && bottom >= bottomEdge;

    if (! hit && ! containedOnly)
    {
        const auto within = [] (int value, int low, int high) { return value >= low && value <= high; };
        // Partial overlap: one side of the selection lies within the view's span and the other
        // axis overlaps. For a view over x 10 to 50 and y 20 to 50, a selection over x 0 to 30 and
        // y 0 to 100 hits, because 30 is within 10 to 50. Edges that merely touch count too.
        hit = ((within (left, x, rightEdge) || within (right, x, rightEdge)) && top <= bottomEdge && bottom >= y)
           || ((within (top, y, bottomEdge) || within (bottom, y, bottomEdge)) && left <= rightEdge && right >= x);
    }

    if (hit)
        XtriggerContainerMulitpleSelect();

    return hit;
}

void XGUISizableComponent::XcalculateBoundingBox (int& minX, int& minY, int& maxX, int& maxY,
                                                  int& growWidth, int& growHeight, int& shrinkWidth, int& shrinkHeight)
{
    minX = jmin (minX, x);
    minY = jmin (minY, y);
    maxX = jmax (maxX, x + width);
    maxY = jmax (maxY, y + height);
    growWidth = jmax (growWidth, maximumWidth - width);
    growHeight = jmax (growHeight, maximumHeight - height);
    // The shrink limits are negative or zero, and the one nearest zero wins. With a minimum of 10,
    // widths of 40 and 25 give -30 and -15; -15 is kept, so neither view would go below its
    // minimum.
    shrinkWidth = jmax (shrinkWidth, minimumWidth - width);
    shrinkHeight = jmax (shrinkHeight, minimumHeight - height);
}

void XGUISizableComponent::XstartMoveResize()
{
    // The getters read the model where it holds the geometry, so the drag starts from the stored
    // values rather than from a stale copy.
    startX = XgetComponentX();
    startY = XgetComponentY();
    startWidth = XgetComponentWidth();
    startHeight = XgetComponentHeight();
    // The thumbs are only hidden, not deleted, so that XendMoveResize can show the same ones
    // again.
    xhideShowThumbs (false);
    moving = true;
}

void XGUISizableComponent::XdragMoveResize (int dx, int dy, int dw, int dh, bool apply)
{
    // Always start plus total delta, so successive calls do not add up: from x 50, deltas of 5 and
    // then 12 end at 62. Without apply nothing changes in this view.
    if (apply)
        XsetComponentSizeAndPosition (startX + dx, startY + dy, startWidth + dw, startHeight + dh);
}

void XGUISizableComponent::XendMoveResize()
{
    // The comparison needs the start values, so it comes before they are cleared. A press and
    // release without movement does not report the model as modified.
    if (auto* model = xgetSizableModel())
        if (x != startX || y != startY || width != startWidth || height != startHeight)
            model->XpropagateParentModifiedState (true);

    // XGUINamedComponent::paint leaves the icon out while this is set, so clearing it brings the
    // icon back with the repaint below.
    moving = false;
    startX = startY = startWidth = startHeight = 0;
    xhideShowThumbs (true);
    xupdateThumbPosition();
    repaint();
    XupdateToDataModel();
}

// Turns a thumb's input into the same start, drag and end requests that the mouse handlers send,
// so the container can resize every selected view and not just this one.
void XGUISizableComponent::XperformThumbAction (KorvelThumbType type, KorvelThumbAction action, double dx, double dy, int)
{
    switch (action)
    {
        case KorvelThumbActionPress:
            xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
            return;

        case KorvelThumbActionRelease:
            xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
            return;

        case KorvelThumbActionDrag:
        {
            // The casts cut towards zero: 3.7 becomes 3 and -3.7 becomes -3.
            const int ix = (int) dx;
            const int iy = (int) dy;
            int deltas[4] {};

            switch (type)
            {
                // A corner that moves the left or top edge changes position and size by opposite
                // amounts, which keeps the far edge still. Dragging the top-left thumb by 10, 4
                // gives deltas 10, 4, -10, -4.
                case KorvelThumbTopLeft:      deltas[0] = ix; deltas[1] = iy; deltas[2] = -ix; deltas[3] = -iy; break;
                case KorvelThumbTopRight:     deltas[1] = iy; deltas[2] = ix;  deltas[3] = -iy; break;
                case KorvelThumbBottomLeft:   deltas[0] = ix; deltas[2] = -ix; deltas[3] = iy;  break;
                case KorvelThumbBottomRight:  deltas[2] = ix; deltas[3] = iy; break;
                default:
                    XLogger::Xlog (XLogLevelError, "XGUISizableComponent->XperformThumbAction : Invalid Thumb type:" + String ((int) type));
                    return;
            }

            xcallEditListeners ([&deltas] (XGUIComponentListener& l)
                                { l.XguiComponentDragRequestHandler (deltas[0], deltas[1], deltas[2], deltas[3]); });
            return;
        }

        default:
            XLogger::Xlog (XLogLevelError, "XGUISizableComponent->XperformThumbAction : Invalid Thumb action:" + String ((int) action));
            return;
    }
}

void XGUISizableComponent::XperformControlThumbAction (KorvelControlSelectThumbAction, const MouseEvent&) {}

bool XGUISizableComponent::xisModifierHeld (const MouseEvent& event) noexcept
{
    return event.mods.isCtrlDown() || event.mods.isCommandDown();
}

void XGUISizableComponent::XpopupMenuCallback (int result, XGUISizableComponent* view)
{
    // The view is null when it was deleted while the menu was open.
    if (view != nullptr)
        view->XperformPopupAction (result);
}

//==============================================================================
// Thumbs: only while the view is selected inside an editor.

Component* XGUISizableComponent::xgetThumbHost()
{
    // A container that is not an editor gives null, and xsetThumbVisible then creates no thumbs.
    if (auto* editor = dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent()))
        return editor->XgetEditorDisplayComponent();

    return nullptr;
}

void XGUISizableComponent::xsetThumbVisible (bool visible)
{
    if (! visible)
    {
        for (auto& thumb : thumbs)
            thumb.reset();   // a component leaves its parent when deleted
        return;
    }

    auto* host = xgetThumbHost();
    if (host == nullptr)
        return;

    // This order must match the corner positions in xupdateThumbPosition and the order promised by
    // XgetResizeThumb.
    const KorvelThumbType types[4] { KorvelThumbTopLeft, KorvelThumbTopRight, KorvelThumbBottomLeft, KorvelThumbBottomRight };
    for (int corner = 0; corner < 4; ++corner)
    {
        thumbs[corner].reset();
        thumbs[corner] = std::make_unique<XGUIThumb> (types[corner], Colour (0xffff0000), C_thumbSize, C_thumbSize, this);
        // Adding a child by pointer does not pass ownership to the host; the unique pointers in
        // this view keep it.
        host->addAndMakeVisible (thumbs[corner].get());
    }

    xupdateThumbPosition();
}

void XGUISizableComponent::xhideShowThumbs (bool visible)
{
    for (auto& thumb : thumbs)
        if (thumb != nullptr)
            thumb->setVisible (visible);
}

void XGUISizableComponent::xupdateThumbPosition()
{
    // Right and bottom thumbs are set back by their own size to stay inside the outline. A view at
    // 100, 50 of size 60 by 40 has them at x 152 and y 82.
    const Point<int> corners[4] { { x, y }, { x + width - C_thumbSize, y },
                                  { x, y + height - C_thumbSize }, { x + width - C_thumbSize, y + height - C_thumbSize } };

    for (int corner = 0; corner < 4; ++corner)
        if (thumbs[corner] != nullptr)
            thumbs[corner]->XsetPosition (corners[corner].x, corners[corner].y);
}

//==============================================================================
// Painting and mouse input.

void XGUISizableComponent::paint (Graphics& g)
{
    auto* model = xgetSizableModel();
    if (model == nullptr)
        return;

    // Subclasses that call this paint first place their content from this cursor, so it must start
    // from 0 on each pass.
    paintCursor = 0;

    int w = width;
    int h = height;
    if (useModelSize)
    {
        w = xclampWidth (model->XgetComponentWidth());
        h = xclampHeight (model->XgetComponentHeight());
    }

    const auto clip = g.getClipBounds();
    const int cx = clip.getX(), cy = clip.getY(), cw = clip.getWidth(), ch = clip.getHeight();
    // The rounded shape matters only when the area being redrawn reaches a 5 pixel corner square.
    // In a view 100 by 60, a clip from 20, 20 to 50, 50 reaches none and takes the plain fill; one
    // reaching past x 95 and y 55 does.
    const bool touchesCorner = (cx < C_cornerSize && cy < C_cornerSize)
                            || (cx < C_cornerSize && cy + ch > h - C_cornerSize)
                            || (cx + cw > w - C_cornerSize && cy < C_cornerSize)
                            || (cx + cw > w - C_cornerSize && cy + ch > h - C_cornerSize);

    if (! xisInvisible (baseColour))
    {
        // The gradient is radial: it runs from the base colour at the centre to the side colour at
        // the bottom-left corner, 50, 30 to 0, 60 in a view 100 by 60.
        if (gradient)
            g.setGradientFill (ColourGradient (baseColour, (float) (w / 2), (float) (h / 2),
                                               gradientSideColour, 0.0f, (float) h, true));
        else
            g.setColour (baseColour);

        if (touchesCorner)
            g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, (float) C_cornerSize);
        else
            g.fillRect (clip);
    }

    if (touchesCorner && (XisSelected() || XisPresetHighlighted()))
    {
        // Selection takes precedence over the preset highlight when both are set. The thick
        // outline replaces the normal border, hence the early return.
        g.setColour (XisSelected() ? Colour (0xffffa500) : Colour (0xffff0000));
        g.drawRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, (float) C_cornerSize, 5.0f);
        return;
    }

    const bool touchesEdge = cx <= 0 || cy <= 0 || cx + cw >= w || cy + ch >= h;
    if (! xisInvisible (borderColour) && (touchesCorner || touchesEdge))
    {
        g.setColour (borderColour);
        // Inset by one pixel so that the line stays inside the view's bounds.
        g.drawRoundedRectangle (1.0f, 1.0f, (float) (w - 2), (float) (h - 2), 3.0f, 1.0f);
    }
}

void XGUISizableComponent::resized() {}

void XGUISizableComponent::mouseDown (const MouseEvent& event)
{
    // Tested before the left button, so a press with the right button held selects and may open a
    // menu but never starts a move.
    if (event.mods.isRightButtonDown())
    {
        XtriggerContainerSelect();

        PopupMenu menu;
        // The menu opens only if XpreparePopup agrees. It runs asynchronously, so the result
        // arrives later in XpopupMenuCallback, after this handler has returned.
        if (XpreparePopup (&menu))
            menu.showMenuAsync (PopupMenu::Options(), ModalCallbackFunction::forComponent (XpopupMenuCallback, this));
        return;
    }

    if (! event.mods.isLeftButtonDown())
        return;

    if (xisModifierHeld (event))
        XtriggerContainerToggleSelect();
    else
        XtriggerContainerSelect();

    // Sent after the selection request, because the container starts the move on the views
    // selected at that moment.
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
}

void XGUISizableComponent::mouseUp (const MouseEvent& event)
{
    // In a mouse-up event the modifiers still include the button just released, so this matches
    // the end of a left press.
    if (event.mods.isLeftButtonDown())
        xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
}

void XGUISizableComponent::mouseDoubleClick (const MouseEvent&)
{
    xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiComponentDoubleClickRequestHandler (this); });
}

void XGUISizableComponent::mouseDrag (const MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    // Distances are measured from the press, which is what XdragMoveResize expects. The two zeros
    // leave the size alone.
    const int dx = event.getDistanceFromDragStartX();
    const int dy = event.getDistanceFromDragStartY();
    xcallEditListeners ([dx, dy] (XGUIComponentListener& l) { l.XguiComponentDragRequestHandler (dx, dy, 0, 0); });
}
