#pragma once

#include "KorvelJuceHeader.h"
#include <functional>

/*  The time source of the views whose behaviour depends on elapsed time (button repeat, meter
    peak hold and the like). By default it is juce's millisecond counter; a test sets its own
    function so that it can move time forward exactly, and calls the view's timer callback itself
    instead of waiting. Message thread only. */
class XGUIClock
{
public:
    XGUIClock() = delete;

    // Milliseconds of the replacement function when one is set, else juce::Time::getMillisecondCounter().
    static uint32 XgetMillisecondCounter();

    // Test seam: an empty function restores the default counter.
    static void XsetMillisecondCounterFunction (std::function<uint32()> function);
};
