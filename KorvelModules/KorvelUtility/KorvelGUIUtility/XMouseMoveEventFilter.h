#pragma once

#include "KorvelJuceHeader.h"

/*  The kind of a filtered event. The filter gives it no meaning; 0 is no event. The callers use
    1 for a component being moved (positions in its container), 2 for a selection rectangle
    (start point and drag distance) and 3 for a thumb drag (distance in x and y, then 0, 0). */
using KorvelMouseEventType = int;

class XMouseFilterEventListener
{
public:
    virtual ~XMouseFilterEventListener() = default;

    virtual void XmouseFilterEventHandler (KorvelMouseEventType type, int value1, int value2, int value3, int value4) = 0;
};

/*  Starts and stops the filter's one-shot period. By default the filter's own message-thread
    timer; tests put a manual clock in its place and fire the period themselves. */
class XMouseFilterTimerSource
{
public:
    virtual ~XMouseFilterTimerSource() = default;

    virtual void XstartFilterTimer (int intervalMs) = 0;
    virtual void XstopFilterTimer() = 0;
};

/*  Coalesces the mouse events of a drag: only the latest pending event is kept and handed to the
    listeners 40 ms after the first event of a burst, so moving, repainting and sending values run
    at most once per period whatever the rate of the mouse. A view registers only while it is
    being dragged: every listener receives every delivered event. */
class XMouseMoveEventFilter : public Timer
{
public:
    static XMouseMoveEventFilter* XgetInstance();
    static void XclearInstance();

    // A listener is added once; null is ignored.
    void XaddMouseEventListener (XMouseFilterEventListener* listener);
    void XremoveMouseEventListener (XMouseFilterEventListener* listener);

    void XaddEvent (KorvelMouseEventType type, int value1, int value2, int value3, int value4);
    void XclearEvents();

    // Null restores the filter's own timer. Not owned; it must outlive its use. A running
    // period is stopped first.
    void XsetTimerSource (XMouseFilterTimerSource* source);

    void timerCallback() override;

    static constexpr int C_filterIntervalMs = 40;

    static KorvelMouseEventType C_mouseEventType;

private:
    XMouseMoveEventFilter() = default;
    ~XMouseMoveEventFilter() override;

    void xstartPeriod();
    void xstopPeriod();

    bool pending = false;
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
    int value4 = 0;
    ListenerList<XMouseFilterEventListener> listeners;
    CriticalSection lock;
    XMouseFilterTimerSource* timerSource = nullptr;

    static XMouseMoveEventFilter* C_Singleton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XMouseMoveEventFilter)
};
