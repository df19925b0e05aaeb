#pragma once

#include "KorvelJuceCoreHeader.h"

// The end of the network layer for the whole process, in one fixed order: the services that
// run threads of their own, then the network tick (its timer and watchdog), then the clean-up
// manager, which retires what the others handed it last. Every program calls it once, on the
// message thread, after its own clients and servers have stopped and before the framework's
// shut-down (the end of its ScopedJuceInitialiser_GUI or JUCEApplication): the tick's timer
// and the clean-up thread must not outlive the framework's timer and message machinery, nor run
// during static destruction. No network thread of the layer runs after it returns; the tick and
// the clean-up are not made again (a later hand-over is retired on the caller's thread).
class XNetworkShutdown
{
public:
    XNetworkShutdown() = delete;

    static void XshutdownNetwork();

    // True once XshutdownNetwork has run.
    static bool XisShutDown();
};
