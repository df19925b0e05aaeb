#pragma once

// The one way a test runs the message loop.

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"

namespace korveltest
{
    // Runs the message loop for the given time. What it dispatches (posted calls, timers,
    // component and window events) is the program's own event handling, which never waits on the
    // network: the check is on for the dispatch's length even where the test body around it may
    // block, so a callback that blocks fails its test.
    inline void dispatchMessages (int milliseconds)
    {
        const XMessageThreadCheck::XCheckedStretch checked;
        MessageManager::getInstance()->runDispatchLoopUntil (jmax (1, milliseconds));
    }
}
