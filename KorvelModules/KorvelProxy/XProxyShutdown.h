#pragma once

// The end of the proxy layer for the whole process, in one fixed order: the worker pool, the
// device proxy managers, the DSP proxy manager and the Lua driver manager, each cleared for good
// (XAfterClear::noneEver). A call that reaches one of the managers afterwards (a device proxy's
// command on a worker that outlived the pool, a value proxy's look-up) finds none and does
// nothing; none is made again. The controller calls it once, on the message thread, after its
// services have stopped and before the network layer's end; a further call, also one at the same
// time, returns once the first one's end is done and does nothing more.
class XProxyShutdown
{
public:
    XProxyShutdown() = delete;

    static void XshutdownProxies();
};
