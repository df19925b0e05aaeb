/*
 * Draws a handle and turns left-button events into XperformThumbAction calls on its owner, which
 * decides what a gesture does. A gesture arrives there as a press, then drags, then a release,
 * with the thumb's type and data. The owner is a plain pointer that has to outlive the thumb; with
 * a null owner the mouse events are dropped.
 */
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIThumb.h"

namespace
{
    MouseCursor xcursorOfType (KorvelThumbType type)
    {
        switch (type)
        {
            case KorvelThumbTopLeft:      return MouseCursor::TopLeftCornerResizeCursor;
            case KorvelThumbTopRight:     return MouseCursor::TopRightCornerResizeCursor;
            case KorvelThumbBottomLeft:   return MouseCursor::BottomLeftCornerResizeCursor;
            case KorvelThumbBottomRight:  return MouseCursor::BottomRightCornerResizeCursor;
            case KorvelThumbHorizontal:   return MouseCursor::LeftRightResizeCursor;
            case KorvelThumbVertical:     return MouseCursor::UpDownResizeCursor;
            case KorvelThumbMove:         return MouseCursor::UpDownLeftRightResizeCursor;
            case KorvelThumbPointer:      return MouseCursor::PointingHandCursor;
            default:                      return MouseCursor::ParentCursor;   // the control thumbs
        }
    }
}

XGUIThumb::XGUIThumb (KorvelThumbType type, Colour fillColour, int thumbWidth, int thumbHeight, XGUIComponent* thumbOwner)
    : thumbType (type), owner (thumbOwner), colour (fillColour), width (thumbWidth), height (thumbHeight)
{
    setFill (colour);
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (true, true);
    setRectangle (Parallelogram<float> (Rectangle<float> (0.0f, 0.0f, (float) width, (float) height)));
    setMouseCursor (xcursorOfType (type));
}

// Builds the rectangle anew from the size kept at construction. An 8 by 8 thumb moved to (40, 25)
// covers 40 to 48 across and 25 to 33 down.
void XGUIThumb::XsetPosition (int newX, int newY)
{
    setRectangle (Parallelogram<float> (Rectangle<float> ((float) newX, (float) newY, (float) width, (float) height)));
}

void XGUIThumb::mouseDown (const MouseEvent& event)
{
    if (owner != nullptr && event.mods.isLeftButtonDown())
        owner->XperformThumbAction (thumbType, KorvelThumbActionPress, 0.0, 0.0, thumbData);
}

void XGUIThumb::mouseDrag (const MouseEvent& event)
{
    // The distances run from the point of the press, not from the previous drag event, so summing
    // them over several events would count movement twice.
    if (owner != nullptr && event.mods.isLeftButtonDown())
        owner->XperformThumbAction (thumbType, KorvelThumbActionDrag,
                                    (double) event.getDistanceFromDragStartX(),
                                    (double) event.getDistanceFromDragStartY(), thumbData);
}

void XGUIThumb::mouseUp (const MouseEvent& event)
{
    // The modifiers of a mouse-up still contain the button just released, so this test holds for
    // the left button.
    if (owner != nullptr && event.mods.isLeftButtonDown())
        owner->XperformThumbAction (thumbType, KorvelThumbActionRelease, 0.0, 0.0, thumbData);
}
