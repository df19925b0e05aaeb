/*
 * Relays a handle's drag distances to its receiver, the first directly and later ones through the
 * shared filter. XbeginDrag opens the drag, XmoveDrag feeds it, and XendDrag or XcancelDrag closes
 * it. The flag waiting tells whether the newest distances still have to reach the receiver.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XFilteredThumbDrag.h"

XFilteredThumbDrag::XFilteredThumbDrag (XMouseFilterEventListener& owner)
    : receiver (owner)
{
}

XFilteredThumbDrag::~XFilteredThumbDrag()
{
    if (dragging)
        xleaveFilter();
}

void XFilteredThumbDrag::XbeginDrag()
{
    // A second press without a release restarts the drag instead of registering twice.
    if (dragging)
        xleaveFilter();

    XMouseMoveEventFilter::XgetInstance()->XaddMouseEventListener (this);
    dragging = true;
    firstMovement = true;
    waiting = false;
}

void XFilteredThumbDrag::XmoveDrag (int distanceX, int distanceY)
{
    if (! dragging)
        return;

    if (firstMovement)
    {
        firstMovement = false;
        receiver.XmouseFilterEventHandler (C_thumbDragEvent, distanceX, distanceY, 0, 0);
        return;
    }

    waiting = true;
    waitingX = distanceX;
    waitingY = distanceY;
    XMouseMoveEventFilter::XgetInstance()->XaddEvent (C_thumbDragEvent, distanceX, distanceY, 0, 0);
}

void XFilteredThumbDrag::XendDrag()
{
    if (! dragging)
        return;

    // Copied first because xleaveFilter clears the flag. The receiver is called last, when the
    // drag is already closed: after quick movements to 5, 9 and 12, it gets 12 here unless the
    // filter delivered it.
    const bool deliver = waiting;
    const int x = waitingX;
    const int y = waitingY;
    xleaveFilter();

    if (deliver)
        receiver.XmouseFilterEventHandler (C_thumbDragEvent, x, y, 0, 0);
}

void XFilteredThumbDrag::XcancelDrag()
{
    if (dragging)
        xleaveFilter();
}

void XFilteredThumbDrag::XmouseFilterEventHandler (KorvelMouseEventType type, int value1, int value2, int value3, int value4)
{
    // Cleared before the receiver runs, so XendDrag does not deliver the same movement again.
    if (type == C_thumbDragEvent)
        waiting = false;
    receiver.XmouseFilterEventHandler (type, value1, value2, value3, value4);
}

void XFilteredThumbDrag::xleaveFilter()
{
    auto* filter = XMouseMoveEventFilter::XgetInstance();
    // A waiting event is this drag's own: only the dragged handle is registered at a time.
    filter->XclearEvents();
    filter->XremoveMouseEventListener (this);
    dragging = false;
    firstMovement = false;
    waiting = false;
}
