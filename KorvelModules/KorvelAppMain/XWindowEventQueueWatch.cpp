// This source reaches the X connection under JUCE's windows: it sees JUCE's X declarations (as
// JUCE's own GUI modules do) and the event loop's hook for a descriptor that has input, and so
// is compiled without the precompiled header, which lacks both. Xlib's names (Time, Font,
// Drawable) meet JUCE's once the project's headers take in namespace juce, so the module comes
// first and JUCE's names are written in full here.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include "KorvelAppMain/XWindowEventQueueWatch.h"

XWindowEventQueueWatch::XWindowEventQueueWatch()
{
    startTimer (C_checkIntervalMs);
}

XWindowEventQueueWatch::~XWindowEventQueueWatch()
{
    stopTimer();
}

bool XWindowEventQueueWatch::XdispatchQueuedEvents()
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || ! windowSystem->isX11Available())
        return false;

    auto* display = windowSystem->getDisplay();
    if (display == nullptr)
        return false;

    int connection = -1;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // Counts what Xlib holds, after a read of the socket that does not wait: what a readable
        // socket would have brought is handled now too, in order with what waited.
        if (juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAfterReading) <= 0)
            return false;
        connection = juce::X11Symbols::getInstance()->xConnectionNumber (display);
    }

    // The handler that JUCE registered for the connection's socket; it takes every event Xlib
    // holds, one by one, until none is left.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
    return true;
}

void XWindowEventQueueWatch::timerCallback()
{
    XdispatchQueuedEvents();
}
