/*
 * Turns presses and drags on a band's handle into actions on the graph view, and draws the handle.
 * The press records which part is held and how fine the drag is; movements then pass through the
 * filter member, which calls back XmouseFilterEventHandler, and that reports them to the graph
 * view. The handle does not move itself during a drag: its place changes only through XsetPosition
 * and XsetSidePercentage. The pressed, side-drag and fineness state lasts until the release or
 * XcancelDrag, and painting reads it too.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlGraphThumb.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlGraphComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLogger.h"

XControlGraphThumb::XControlGraphThumb (KorvelGraphThumbType type, XGUIComponent* parent, bool nonControllable,
                                        KorvelControlGraphType graph, unsigned char bandIndex)
    : thumbType (type), graphType (graph), band (bandIndex), parentView (parent), notControllable (nonControllable)
{
    // The two pass filters are labelled by kind and other bands by number, counted from 1: band
    // index 0 reads "1".
    if (graph == KorvelControlGraphTypeHighPass)
        label = "HP";
    else if (graph == KorvelControlGraphTypeLowPass)
        label = "LP";
    else
        label = String ((int) bandIndex + 1);

    setBufferedToImage (true);
    setInterceptsMouseClicks (true, true);
    xapplyCursor ("XControlGraphThumb->XControlGraphThumb: Invalid thumb type!");
}

XControlGraphThumb::~XControlGraphThumb() = default;

bool XControlGraphThumb::xhasSideHandles (KorvelGraphThumbType type) noexcept
{
    return type == KorvelGraphThumbGainFrequencyBandwidth || type == KorvelGraphThumbFrequencyAngle
        || type == KorvelGraphThumbFrequencyBandwidth;
}

XGUIControlGraphComponent* XControlGraphThumb::xgetGraph() const
{
    return dynamic_cast<XGUIControlGraphComponent*> (parentView);
}

void XControlGraphThumb::xapplyCursor (const char* invalidTypeMessage)
{
    if (notControllable)
    {
        if (XGUIConstant::C_customStopCursorPtr != nullptr)
            setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
        return;
    }

    switch (thumbType)
    {
        case KorvelGraphThumbGain:
            setMouseCursor (MouseCursor::UpDownResizeCursor);
            break;
        case KorvelGraphThumbFrequency:
        case KorvelGraphThumbFrequencyAngle:
        case KorvelGraphThumbFrequencyBandwidth:
            setMouseCursor (MouseCursor::LeftRightResizeCursor);
            break;
        case KorvelGraphThumbGainFrequency:
        case KorvelGraphThumbGainFrequencyBandwidth:
            setMouseCursor (MouseCursor::UpDownLeftRightResizeCursor);
            break;
        default:
            XLogger::Xlog (XLogLevelError, invalidTypeMessage);
            break;
    }
}

//==============================================================================
void XControlGraphThumb::XsetPosition (int newX, int newY)
{
    if (newX == centreX && newY == centreY && ! refreshPending)
        return;

    centreX = newX;
    centreY = newY;
    // The bounds are built around the centre, so a change of width does not shift the handle:
    // centred at x = 150 it starts at 130 when 40 wide and at 50 when 200 wide.
    setBounds (centreX - thumbWidth / 2, centreY - thumbHeight / 2, thumbWidth, thumbHeight);
    refreshPending = false;
}

void XControlGraphThumb::XsetSelectedState (bool selected)
{
    if (selected == selectedState)
        return;

    selectedState = selected;
    thumbWidth = selected ? (xhasSideHandles (thumbType) ? C_selectedSideWidth : C_selectedWidth) : C_defaultSize;
    // Only the width changed here, not the centre; without this flag XsetPosition would return
    // early and keep the old bounds.
    refreshPending = true;
    XsetPosition (centreX, centreY);
    repaint();
}

void XControlGraphThumb::XsetSidePercentage (double fraction)
{
    if (! xhasSideHandles (thumbType) || fraction == sideFraction)
        return;

    // The fraction is kept as given, but the pixel distance is limited before the cast, because
    // converting an out-of-range double to int is undefined. A fraction of 0.5 gives 55 * 0.5 + 30
    // = 57.5, stored as 57; NaN is placed like 0, at 30.
    sideFraction = fraction;
    // The drag keeps the fraction within 0 ... 100; a model value may not be.
    sideDistance = (int) jlimit (-1.0e6, 1.0e6, C_sideTravel * (std::isnan (fraction) ? 0.0 : fraction) + C_sideOffset);
    repaint();
}

void XControlGraphThumb::XsetNonControllable (bool nonControllable)
{
    notControllable = nonControllable;
    // xapplyCursor may set nothing (no stop cursor, or an unknown type); the reset keeps the
    // cursor of the previous state from staying on in those cases.
    setMouseCursor (MouseCursor::NormalCursor);
    xapplyCursor ("XControlGraphThumb::XsetNonControllable: Invalid thumb type!");
}

void XControlGraphThumb::XcancelDrag()
{
    drag.XcancelDrag();

    // mouseDrag and mouseUp both test pressed, so clearing it is what silences the rest of this
    // press; the graph view gets no release action for it.
    if (pressed)
    {
        pressed = false;
        sideDragging = false;
        fineFactor = 1;
        repaint();
    }
}

//==============================================================================
bool XControlGraphThumb::xisWithin (int localX, int localY, int centreOffsetX, int radius) const noexcept
{
    // Measured from the component's centre shifted sideways: an offset of sideDistance tests the
    // right side handle, -sideDistance the left one. A point exactly on the radius is outside.
    const double dx = localX - (getWidth() / 2 + centreOffsetX);
    const double dy = localY - getHeight() / 2;
    return std::sqrt (dx * dx + dy * dy) < radius;
}

bool XControlGraphThumb::hitTest (int localX, int localY)
{
    if (! selectedState)
        return xisWithin (localX, localY, 0, getHeight() / 2);

    // The bounds of a selected side-handle kind are 200 by 40, but only the circles count as hits,
    // so the gaps between them do not catch clicks meant for what lies beneath.
    if (xisWithin (localX, localY, 0, C_handleRadius))
        return true;

    return xhasSideHandles (thumbType)
        && (xisWithin (localX, localY, sideDistance, C_handleRadius) || xisWithin (localX, localY, -sideDistance, C_handleRadius));
}

void XControlGraphThumb::mouseDown (const MouseEvent& event)
{
    auto* graph = xgetGraph();
    if (notControllable || graph == nullptr)
        return;

    // A press with Ctrl or Command selects the graph view as a press on its cover would.
    if (event.mods.isCommandDown() || event.mods.isCtrlDown())
    {
        graph->XperformControlThumbAction (KorvelControlThumbActionPress, event.getEventRelativeTo (graph));
        return;
    }

    const int clicks = event.getNumberOfClicks();
    fineFactor = clicks > 1 ? 8 * (clicks - 1) : 1;

    if (event.mods.isLeftButtonDown())
    {
        drag.XbeginDrag();

        const int localX = event.getPosition().x, localY = event.getPosition().y;
        sideDragging = false;

        // The centre is tested first and wins where circles overlap: at a side distance of 30, a
        // press 15 pixels from the centre lies in both. Only a centre press is reported to the
        // graph view; a side press just records where it began.
        if (! xhasSideHandles (thumbType) || xisWithin (localX, localY, 0, C_handleRadius))
        {
            graph->XperformControlThumbAction (KorvelThumbActionPress, thumbType, graphType, band, centreX, centreY);
        }
        else if (xisWithin (localX, localY, sideDistance, C_handleRadius) || xisWithin (localX, localY, -sideDistance, C_handleRadius))
        {
            sideDragging = true;
            rightHandle = xisWithin (localX, localY, sideDistance, C_handleRadius);
            // Movements arrive as distances from the press, so they need a fixed start;
            // sideDistance itself can change while the drag runs.
            sideDragStart = sideDistance;
        }

        pressed = true;
        toFront (true);
    }

    repaint();
}

void XControlGraphThumb::mouseDrag (const MouseEvent& event)
{
    if (! pressed || ! event.mods.isLeftButtonDown() || xgetGraph() == nullptr)
        return;

    drag.XmoveDrag (event.getDistanceFromDragStartX(), event.getDistanceFromDragStartY());
}

void XControlGraphThumb::XmouseFilterEventHandler (KorvelMouseEventType, int dx, int dy, int, int)
{
    auto* graph = xgetGraph();
    if (graph == nullptr)
        return;

    if (sideDragging)
    {
        // The sign is turned for the left handle, so pulling either handle outwards raises the
        // fraction. From a start distance of 30, 44 pixels outwards give 44 / 55 = 0.8, or 5.5 /
        // 55 = 0.1 after a double click.
        const double moved = dx / (double) fineFactor * (rightHandle ? 1.0 : -1.0);
        const double fraction = jlimit (0.0, 100.0, (sideDragStart + moved - C_sideOffset) / C_sideTravel);
        graph->XperformControlSideDrag (thumbType, graphType, band, fraction);
        return;
    }

    graph->XperformControlThumbAction (KorvelThumbActionDrag, thumbType, graphType, band, dx / (double) fineFactor,
                                       dy / (double) fineFactor);
}

void XControlGraphThumb::mouseUp (const MouseEvent& event)
{
    auto* graph = xgetGraph();
    if (! pressed || ! event.mods.isLeftButtonDown() || graph == nullptr)
        return;

    // The movement still waiting in the filter comes first, so the band ends where the finger did.
    drag.XendDrag();
    graph->XperformControlThumbAction (KorvelThumbActionRelease, thumbType, graphType, band, 0.0, 0.0);

    // Cleared only after XendDrag, whose last movement still runs through
    // XmouseFilterEventHandler. With sideDragging and fineFactor reset earlier, the end of a side
    // drag would be reported as a full-speed drag of the centre.
    pressed = false;
    sideDragging = false;
    fineFactor = 1;
    repaint();
}

//==============================================================================
void XControlGraphThumb::paint (Graphics& g)
{
    const float cx = (float) (getWidth() / 2);
    const float cy = (float) (getHeight() / 2);
    const float s = (float) sideDistance;

    if (selectedState)
    {
        const Colour press = fineFactor == 1 ? XGUIConstant::C_controlButtonPressedCoverColour
                           : fineFactor > 8  ? XGUIConstant::C_controlButtonPressedCoverColour4x
                                             : XGUIConstant::C_controlButtonPressedCoverColour2x;
        const Colour lime = Colours::lime.withAlpha (0.7f);

        // The press tint marks the part being dragged, the centre or the side handles, while the
        // other part stays lime.
        g.setColour (! pressed || sideDragging ? lime : press);
        g.fillEllipse (cx - 20, cy - 20, 40, 40);

        if (xhasSideHandles (thumbType))
        {
            g.setColour (pressed && sideDragging ? press : lime);
            // Drawn with a radius of 10 but hit with C_handleRadius, 20, so the touch area is
            // larger than the visible dot.
            g.fillEllipse (cx + s - 10, cy - 10, 20, 20);
            g.fillEllipse (cx - s - 10, cy - 10, 20, 20);
            g.setColour (Colours::white.withAlpha (pressed ? 0.5f : 0.7f));
            // Runs from the side handle's inner edge to the edge of the centre circle. At a
            // distance of 50 it is 20 pixels long; at 30 both ends meet at cx - 20.
            g.drawLine (cx - s + 10, cy, cx - 20, cy);
            g.drawLine (cx + 20, cy, cx + s - 10, cy);
        }

        g.setColour (Colours::darkgreen);
        if (thumbType == KorvelGraphThumbGain || thumbType == KorvelGraphThumbGainFrequency
            || thumbType == KorvelGraphThumbGainFrequencyBandwidth)
        {
            g.drawLine (cx - 4, cy - 10, cx, cy - 14);
            g.drawLine (cx + 4, cy - 10, cx, cy - 14);
            g.drawLine (cx - 4, cy + 10, cx, cy + 14);
            g.drawLine (cx + 4, cy + 10, cx, cy + 14);
        }
        if (thumbType != KorvelGraphThumbGain)
        {
            g.drawLine (cx - 14, cy, cx - 10, cy - 4);
            g.drawLine (cx - 14, cy, cx - 10, cy + 4);
            g.drawLine (cx + 14, cy, cx + 10, cy - 4);
            g.drawLine (cx + 14, cy, cx + 10, cy + 4);
        }

        if (xhasSideHandles (thumbType))
        {
            const String word = thumbType == KorvelGraphThumbFrequencyAngle ? "Angle" : "Bandwidth";
            g.setColour (Colours::lightgrey);
            g.setFont (XLookAndFeel::C_fontSizeTinny);
            g.drawText (word, Rectangle<float> (cx - s - 20, cy + 10, 40, 10), Justification::centred, true);
            g.drawText (word, Rectangle<float> (cx + s - 20, cy + 10, 40, 10), Justification::centred, true);
        }
    }
    else
    {
        g.setColour (Colours::white.withAlpha (0.2f));
        g.fillEllipse (cx - 20, cy - 20, 40, 40);
        g.setColour (Colours::lightgrey);
        g.fillEllipse (cx - 8, cy - 8, 16, 16);
    }

    g.setColour (Colours::red);
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.drawText (label, Rectangle<float> (cx - 15, cy - 10, 30, 20), Justification::centred, true);
}
