#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XBaseProxy.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"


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

void XBaseProxy::XqueuedCommandNotRun (XProxyCommandType)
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
        // The handler gets its own copies, as a queued command does, and the requests it makes
        // end at the proxy's stop, as a queued command's do.
        const XProxyCommandArguments copies (arguments);
        const XStopToken::XScope scope (stop);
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
    stop.XrequestStop();
}

void XBaseProxy::XclearStopRequest() noexcept
{
    stop.XclearStop();
}

bool XBaseProxy::XisStopRequested() const noexcept
{
    return stop.XisStopRequested() || XStopToken::XcurrentIsStopped() || Thread::currentThreadShouldExit();
}

bool XBaseProxy::XwaitUnlessStopped (int milliseconds) const
{
    const XStopToken::XScope scope (stop);
    return XStopToken::XsleepUnlessStopped (milliseconds);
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
