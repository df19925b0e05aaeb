#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XBaseProxy.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <cmath>

const String XBaseProxy::C_actionText[XBaseProxy::C_actionCount] =
{
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P"
};

//==============================================================================
XProxyCommandArguments::XProxyCommandArguments (std::initializer_list<var> list)
    : count ((int) list.size())
{
    int index = 0;

    for (const auto& value : list)
    {
        if (index >= C_maxArguments)
            break;

        values[(size_t) index++] = value;
    }
}

const var& XProxyCommandArguments::operator[] (int index) const noexcept
{
    static const var none;

    if (index < 0 || index >= jmin (count, C_maxArguments))
        return none;

    return values[(size_t) index];
}

//==============================================================================
XBaseProxy::XBaseProxy() = default;

XBaseProxy::~XBaseProxy() = default;

void XBaseProxy::XobjectInitialize()
{
    onlineStatus = false;
    XBaseObject::XobjectInitialize();
}

void XBaseProxy::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLogLevelError, "XBaseProxy::XobjectClone: Does NOT support object clone for Proxy!");
}

void XBaseProxy::XpreppareProxyObjectForAsyncProcessing()
{
}

void XBaseProxy::XfinishProxyObjectForAsyncProcessing()
{
}

void XBaseProxy::XcommandQueued()
{
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command,
                                        const XProxyCommandArguments& arguments)
{
    if (mode != XProxyProcessingModeAsynchronous && mode != XProxyProcessingModeSynchronous)
    {
        XLogger::Xlog (XLogLevelError, "XBaseProxy->XprocessRemoteCommand: Invalid proxy command mode! command operation aborted!");
        return false;
    }

    if (! arguments.XisValid())
    {
        XLogger::Xlog (XLogLevelError, "XBaseProxy->XprocessRemoteCommand: Invalid number of argument :"
                                       + String (arguments.XgetCount()) + " command operation aborted!");
        return false;
    }

    if (mode == XProxyProcessingModeSynchronous)
    {
        // The handler gets its own copies, as a queued command does.
        const XProxyCommandArguments copies (arguments);
        return XperformRemoteCommand (command, copies);
    }

    if (! XProxyProcessorPool::XqueueProxyCommand (this, command, arguments))
    {
        XLogger::Xlog (XLogLevelError, "XBaseProxy->XprocessRemoteCommand: Cannot create processor. command operation aborted!");
        return false;
    }

    return true;
}

bool XBaseProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    XLogger::Xlog (XLogLevelError, "XBaseProxy->XperformRemoteCommand: unknown command with " + String (arguments.XgetCount())
                                   + " argument :" + String ((int) command));
    return false;
}

bool XBaseProxy::XsetProxyOnlineStatus (bool online)
{
    return onlineStatus.exchange (online) != online;
}

void XBaseProxy::XrequestStop() noexcept
{
    stopRequested = true;
    stopSignal.signal();
}

void XBaseProxy::XclearStopRequest() noexcept
{
    stopRequested = false;
    stopSignal.reset();

    // A request that came meanwhile stays.
    if (stopRequested.load())
        stopSignal.signal();
}

bool XBaseProxy::XisStopRequested() const noexcept
{
    return stopRequested.load() || Thread::currentThreadShouldExit();
}

bool XBaseProxy::XwaitUnlessStopped (int milliseconds) const
{
    // A thread's exit request has no event of its own here: a wait on a thread of the framework
    // looks at it every few milliseconds.
    constexpr int C_exitLookMs = 20;
    const bool onThread = Thread::getCurrentThread() != nullptr;
    const auto end = Time::getMillisecondCounterHiRes() + jmax (0, milliseconds);

    for (;;)
    {
        if (XisStopRequested())
            return false;

        const auto left = end - Time::getMillisecondCounterHiRes();

        if (left <= 0)
            return true;

        stopSignal.wait ((int) std::ceil (onThread ? jmin ((double) C_exitLookMs, left) : left));
    }
}

void XBaseProxy::XsendChangedMesssage()
{
    sendChangeMessage();
}

void XBaseProxy::XsendActionMessage (XProxyActionType action)
{
    if ((int) action < 0 || (int) action >= C_actionCount)
    {
        XLogger::Xlog (XLogLevelError, "XBaseProxy->XsendActionMessage: Invalid action code " + String ((int) action));
        return;
    }

    sendActionMessage (C_actionText[(int) action]);
}

void XBaseProxy::XsendActionMessage (XProxyActionType action, int n)
{
    if ((int) action < 0 || (int) action >= C_actionCount)
    {
        XLogger::Xlog (XLogLevelError, "XBaseProxy->XsendActionMessage: Invalid action code " + String ((int) action));
        return;
    }

    sendActionMessage (XUtility::XconstructActionEventString (C_actionText[(int) action], n));
}
