#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XMouseMoveEventFilter.h"

/*  The drag of a handle (a slider knob, a graph point) through the shared mouse-move filter:
    the first movement of a drag reaches the handle at once, later ones at most every 40 ms,
    always the newest, as distances from the press.

    Two things the bare filter leaves to each handle are kept here once:
    - at release the movement still waiting in the filter is delivered before the drag ends, so
      the value ends where the finger ended and not one period short of it;
    - a handle deleted during a drag (its view reloaded or rebuilt) leaves the filter's listeners
      in its destructor, so the filter never calls a deleted object.

    The receiver gets every movement through its own XmouseFilterEventHandler, with event type 3
    (a thumb drag) and the two distances. Message thread only. */
class XFilteredThumbDrag : private XMouseFilterEventListener
{
public:
    explicit XFilteredThumbDrag (XMouseFilterEventListener& receiver);
    ~XFilteredThumbDrag() override;

    // A press: joins the filter's listeners; the next movement is the first of the drag.
    void XbeginDrag();

    // A movement of the drag, measured from the press. Ignored outside a drag.
    void XmoveDrag (int distanceX, int distanceY);

    // A release: drops the filter's waiting event and leaves the filter, then hands the receiver
    // the movement that was still waiting, if any. Nothing happens outside a drag.
    void XendDrag();

    // Leaves the filter without delivering anything (the handle stops taking input).
    void XcancelDrag();

    bool XisDragging() const noexcept           { return dragging; }

    static constexpr KorvelMouseEventType C_thumbDragEvent = 3;

private:
    void XmouseFilterEventHandler (KorvelMouseEventType type, int value1, int value2, int value3, int value4) override;
    void xleaveFilter();

    XMouseFilterEventListener& receiver;
    bool dragging = false;
    bool firstMovement = false;
    bool waiting = false;
    int waitingX = 0;
    int waitingY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XFilteredThumbDrag)
};
