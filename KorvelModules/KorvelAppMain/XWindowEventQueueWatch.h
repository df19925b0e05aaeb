#pragma once

#include "KorvelJuceHeader.h"

// Hands the window system's input to the windows when it already waits inside the process.
//
// JUCE reads the X connection only when its socket becomes readable. Every other Xlib call on the
// message thread that waits for a reply (the pointer position that a tooltip window reads every
// 123 ms, a window's minimised state behind isShowing, the wait for a shared-memory repaint to
// complete) reads whatever events have arrived into Xlib's own queue on the way. The socket is then
// empty again, so those events, a touch's release or a close request among them, are not seen
// until some later event arrives on the socket, which on a touch screen may be never.
//
// While one of these exists, a timer on the message thread looks at the X connection's queue and,
// when events wait there, runs the same handler that a readable socket runs. Make one for the
// life of the application, before its windows; it does nothing where there is no X display.
// Message thread only.
class XWindowEventQueueWatch : private Timer
{
public:
    // The longest an event that waits in the queue stays unhandled: one frame of JUCE's own
    // repaint timer.
    static constexpr int C_checkIntervalMs = 10;

    XWindowEventQueueWatch();
    ~XWindowEventQueueWatch() override;

    // Runs the window system's event handler when events wait in the X connection's queue (read
    // from its socket without waiting); true when it ran. The timer calls it every interval.
    bool XdispatchQueuedEvents();

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (XWindowEventQueueWatch)
};
