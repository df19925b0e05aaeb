#include "KorvelUtility/KorvelGUIUtility/XMouseMoveEventFilter.h"

XMouseMoveEventFilter* XMouseMoveEventFilter::C_Singleton = nullptr;
KorvelMouseEventType XMouseMoveEventFilter::C_mouseEventType = 0;

XMouseMoveEventFilter* XMouseMoveEventFilter::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XMouseMoveEventFilter();
    return C_Singleton;
}

void XMouseMoveEventFilter::XclearInstance()
{
    if (C_Singleton != nullptr)
    {
        delete C_Singleton;
        C_Singleton = nullptr;
    }
}

XMouseMoveEventFilter::~XMouseMoveEventFilter()
{
    xstopPeriod();
    stopTimer();
}

void XMouseMoveEventFilter::XaddMouseEventListener (XMouseFilterEventListener* listener)
{
    listeners.add (listener);
}

void XMouseMoveEventFilter::XremoveMouseEventListener (XMouseFilterEventListener* listener)
{
    listeners.remove (listener);
}

void XMouseMoveEventFilter::XaddEvent (KorvelMouseEventType type, int v1, int v2, int v3, int v4)
{
    const ScopedLock sl (lock);
    C_mouseEventType = type;
    value1 = v1;
    value2 = v2;
    value3 = v3;
    value4 = v4;

    // A pending burst keeps the period that its first event started.
    if (! pending)
    {
        pending = true;
        xstartPeriod();
    }
}

void XMouseMoveEventFilter::XclearEvents()
{
    const ScopedLock sl (lock);
    C_mouseEventType = 0;
    pending = false;
    value1 = value2 = value3 = value4 = 0;
    xstopPeriod();
}

void XMouseMoveEventFilter::XsetTimerSource (XMouseFilterTimerSource* source)
{
    const ScopedLock sl (lock);
    xstopPeriod();
    timerSource = source;
    if (pending)
        xstartPeriod();
}

void XMouseMoveEventFilter::timerCallback()
{
    // One shot per started period.
    xstopPeriod();

    bool wasPending = false;
    KorvelMouseEventType type = 0;
    int v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    {
        const ScopedLock sl (lock);
        wasPending = pending;
        type = C_mouseEventType;
        v1 = value1;
        v2 = value2;
        v3 = value3;
        v4 = value4;
        pending = false;
    }

    // Outside the lock: a handler may add or clear events, which then start a new period.
    if (wasPending)
        listeners.call ([=] (XMouseFilterEventListener& l) { l.XmouseFilterEventHandler (type, v1, v2, v3, v4); });
}

void XMouseMoveEventFilter::xstartPeriod()
{
    if (timerSource != nullptr)
        timerSource->XstartFilterTimer (C_filterIntervalMs);
    else
        startTimer (C_filterIntervalMs);
}

void XMouseMoveEventFilter::xstopPeriod()
{
    if (timerSource != nullptr)
        timerSource->XstopFilterTimer();
    else
        stopTimer();
}
